// The ligature and the double tilde that span two letters: as two half marks
// (U+FE20/FE21, U+FE22/FE23) or as one double-width mark (U+0361, U+0360).
#pragma once

#include <string>
#include <string_view>

namespace quillmark::translation {

inline constexpr std::string_view kUtf8LigatureLeft = "\xEF\xB8\xA0";       // U+FE20
inline constexpr std::string_view kUtf8LigatureRight = "\xEF\xB8\xA1";      // U+FE21
inline constexpr std::string_view kUtf8TildeDoubleLeft = "\xEF\xB8\xA2";    // U+FE22
inline constexpr std::string_view kUtf8TildeDoubleRight = "\xEF\xB8\xA3";   // U+FE23
inline constexpr std::string_view kUtf8DoubleWidthLigature = "\xCD\xA1";    // U+0361
inline constexpr std::string_view kUtf8DoubleWidthTilde = "\xCD\xA0";       // U+0360

// True when the UTF-8 character at the start of `s` is a nonspacing mark.
bool IsNonspacingMark(std::string_view s);

// With `useDoubleWidth` each pair of halves in one subfield becomes one
// double-width mark; without it each double-width mark becomes a pair of halves,
// the right half after the letter that follows the mark (past that letter's own
// marks).  Texts shorter than five octets come back unchanged.
std::string AdjustDoubleHalfDiacritics(std::string_view in, bool useDoubleWidth);

// Whether AdjustDoubleHalfDiacritics(text, useDoubleWidth) may change `text`:
// whether it holds, octet by octet as the adjustment looks for them, a
// double-width mark, or with `useDoubleWidth` a left half as well.  Without one
// the text comes back as it is.
bool HoldsMarksToAdjust(std::string_view text, bool useDoubleWidth);

}  // namespace quillmark::translation
