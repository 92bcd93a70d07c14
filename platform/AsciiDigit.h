// The one test for an ASCII digit that the record code uses wherever MARC 21 asks for
// the digits 0 to 9 (never a digit of another script).
#pragma once

#include <string_view>

namespace quillmark {

[[nodiscard]] constexpr bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// A subfield code that is one digit: a control subfield such as $6 (linkage) or $8.
[[nodiscard]] constexpr bool IsDigitCode(std::string_view code) { return code.size() == 1 && IsAsciiDigit(code[0]); }

}  // namespace quillmark
