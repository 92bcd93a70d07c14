// Test-side UTF-8 text: fixtures written as code points, and octets shown in hex
// when a case fails.
//
// The encoder is written here from the table of bit patterns rather than taken
// from chars/, so that tests of the project's own encoders compare with an
// independent one.  It expects scalar values (no surrogates, at most U+10FFFF).
#pragma once

#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>

namespace quillmark::testing_support {

// The UTF-8 octets of one code point.
inline std::string Utf8Of(char32_t cp) {
    std::string s;
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (cp >> 18));
        s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return s;
}

// The UTF-8 octets of a run of code points.
inline std::string Utf8Of(std::initializer_list<char32_t> cps) {
    std::string s;
    for (char32_t cp : cps) s += Utf8Of(cp);
    return s;
}

// Each octet in lower-case hexadecimal followed by a blank ("c3 a9 "), for
// PrintTo of parameterised cases whose text would not show in a terminal.
inline void PrintOctets(std::string_view octets, std::ostream* os) {
    const auto flags = os->flags();
    for (unsigned char ch : octets) *os << std::hex << static_cast<int>(ch) << ' ';
    os->flags(flags);
}

}  // namespace quillmark::testing_support
