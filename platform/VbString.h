// 1-based string helpers with the classic BASIC rules that the record code is
// written against.  Text is a string of octets; positions and lengths count octets.
//
// Rules (every helper is total: no input throws or reads out of bounds):
//   Mid(s, start[, length])  start < 1 is read as 1; start past the end gives "";
//                            length < 0 (or omitted) means "to the end"; length 0 gives "".
//                            MidView is the same text as a view into s.
//   Left(s, n), Right(s, n)  n <= 0 gives ""; n past the length gives s.
//   InStr([start,] s, find)  1-based position of the first find at or after start, 0 when
//                            none.  start < 1 is read as 1.  s empty gives 0.  find empty
//                            gives start while start <= Len(s) + 1, else 0 (so an empty
//                            find is found at 1 in any non-empty text).
//   InStrRev(s, find[, start]) position of the last find that begins at or before
//                            start - Len(find) + 1; start -1 (default) means Len(s).
//                            s empty gives 0; start > Len(s) gives 0; find empty gives start.
//   Trim, LTrim, RTrim       remove blanks (0x20) only, never tabs or other spaces.
//   UCase, LCase             change ASCII letters only; every other octet stays.
//   Val(s)                   the number at the front of s: blanks, tabs and line feeds are
//                            skipped anywhere; an optional sign, digits with one ".", an
//                            optional exponent (E or D); "&H" hex and "&O" octal; stops at
//                            the first other octet; no number gives 0.
//   Replace(s, find, with)   every find, left to right, without rescanning what was
//                            inserted; an empty find leaves s unchanged.
//   Space(n), String(n, c)   n <= 0 gives "".
//
// Every helper is a query: its result is the only effect, so each is [[nodiscard]]
// and a stray "vb::Trim(s);" does not compile.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace quillmark::vb {

[[nodiscard]] std::string Mid(std::string_view s, long start, long length = -1);
// What Mid returns, as a view into s (valid while s is): for reading without a copy.
[[nodiscard]] std::string_view MidView(std::string_view s, long start, long length = -1);
[[nodiscard]] std::string Left(std::string_view s, long n);
[[nodiscard]] std::string Right(std::string_view s, long n);

[[nodiscard]] long InStr(long start, std::string_view s, std::string_view find);
[[nodiscard]] inline long InStr(std::string_view s, std::string_view find) { return InStr(1, s, find); }
[[nodiscard]] long InStrRev(std::string_view s, std::string_view find, long start = -1);

[[nodiscard]] std::string Trim(std::string_view s);
[[nodiscard]] std::string LTrim(std::string_view s);
[[nodiscard]] std::string RTrim(std::string_view s);

[[nodiscard]] std::string UCase(std::string_view s);
[[nodiscard]] std::string LCase(std::string_view s);
[[nodiscard]] inline char UCaseChar(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
[[nodiscard]] inline char LCaseChar(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }
// Whether a and b are the same text when ASCII letters are taken without regard to case.
[[nodiscard]] inline bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return LCaseChar(x) == LCaseChar(y); });
}

// Whether find occurs in s with ASCII letters taken without regard to case (an
// empty find always does).
[[nodiscard]] inline bool ContainsIgnoringCase(std::string_view s, std::string_view find) {
    return find.empty() || std::search(s.begin(), s.end(), find.begin(), find.end(), [](char x, char y) {
                               return LCaseChar(x) == LCaseChar(y);
                           }) != s.end();
}

[[nodiscard]] double Val(std::string_view s);

[[nodiscard]] std::string Replace(std::string_view s, std::string_view find, std::string_view with);
[[nodiscard]] std::string Space(long n);
[[nodiscard]] std::string String(long n, char c);

[[nodiscard]] inline long Len(std::string_view s) { return static_cast<long>(s.size()); }

}  // namespace quillmark::vb
