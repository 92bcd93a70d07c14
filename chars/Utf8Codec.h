// Conversions of one character between its UTF-8 octets, its UCS form (big-endian
// UTF-16 in octets), its code point, its hexadecimal texts and the UTF-8 integer.
//
// Every function is total: malformed input is taken by fixed rules and nothing
// reads past the end of its argument.  Code points above U+FFFF convert in full;
// surrogate code points and values above U+10FFFF are refused and give U+FFFD,
// because a lone surrogate or an out-of-range value written into a record would be
// ill-formed UTF-8 that no peer reads back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quillmark::utf8 {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;
inline constexpr char32_t kMaxCodePoint = 0x10FFFF;

constexpr bool IsSurrogate(std::int64_t cp) { return cp >= 0xD800 && cp <= 0xDFFF; }
constexpr bool IsScalarValue(std::int64_t cp) { return cp >= 0 && cp <= kMaxCodePoint && !IsSurrogate(cp); }

// The UTF-8 integer of a code point: its shortest UTF-8 octets read as one
// big-endian number (U+00E9 gives 0xC3A9).  Defined for 0 to U+10FFFF.
constexpr std::int64_t IntegerOf(char32_t cp) {
    if (cp < 0x80) return cp;
    if (cp < 0x800) return ((0xC0 | (cp >> 6)) << 8) | (0x80 | (cp & 0x3F));
    if (cp < 0x10000)
        return (std::int64_t{0xE0 | (cp >> 12)} << 16) | ((0x80 | ((cp >> 6) & 0x3F)) << 8) | (0x80 | (cp & 0x3F));
    return (std::int64_t{0xF0 | (cp >> 18)} << 24) | (std::int64_t{0x80 | ((cp >> 12) & 0x3F)} << 16) |
           ((0x80 | ((cp >> 6) & 0x3F)) << 8) | (0x80 | (cp & 0x3F));
}

// The octet at a 1-based position, as an unsigned value (0 past either end).
inline unsigned char OctetAt(std::string_view s, long pos) {
    if (pos < 1 || static_cast<std::size_t>(pos) > s.size()) return 0;
    return static_cast<unsigned char>(s[static_cast<std::size_t>(pos) - 1]);
}

// Octets announced by a lead octet: 0xC0-0xDF give 2, 0xE0-0xEF 3, 0xF0-0xFF 4,
// every other octet (continuation octets included) 1.
constexpr int OctetCount(unsigned char lead) {
    if ((lead & 0xC0) != 0xC0) return 1;
    if ((lead & 0x20) == 0) return 2;
    return (lead & 0x10) ? 4 : 3;
}

constexpr bool IsContinuationOctet(unsigned char b) { return (b & 0xC0) == 0x80; }

// The code point of one character's octets decoded by bit position alone: the
// marker bits are not checked, one octet reads as its own value, the empty text
// as 0, and octets after the fourth are not read.
constexpr char32_t DecodeByBitPosition(std::string_view c) {
    const auto o = [&](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(c[i])); };
    switch (c.size()) {
    case 0:
        return 0;
    case 1:
        return o(0);
    case 2:
        return ((o(0) & 0x1F) << 6) | (o(1) & 0x3F);
    case 3:
        return ((o(0) & 0x0F) << 12) | ((o(1) & 0x3F) << 6) | (o(2) & 0x3F);
    default:
        return ((o(0) & 0x07) << 18) | ((o(1) & 0x3F) << 12) | ((o(2) & 0x3F) << 6) | (o(3) & 0x3F);
    }
}

// The UTF-8 octets of a scalar value; U+FFFD for a surrogate or a value out of range.
std::string Encode(std::int64_t cp);

// The last four octets of s read as one big-endian number; 0 for the empty string.
std::int64_t Asc(std::string_view s);

// The octets of a UTF-8 integer of at most three octets, most significant first,
// without leading zero octets (0 gives the single octet 0x00).
std::string OctetsOfInteger(std::int64_t n);

// One character's UTF-8 octets to its UCS form; the octets are decoded by bit
// position, so a lone lead or continuation octet reads as the character of its value.
std::string Utf8ToUcs(std::string_view octets);

// A UCS form (2 octets, or 4 for a surrogate pair) to UTF-8 octets.
std::string UcsToUtf8(std::string_view ucs);

// A code point in hexadecimal (either case) to UTF-8 octets.  One to four digits
// name U+0000-U+FFFF (a non-digit ends its pair of digits: "12G4" is U+1200); eight
// digits that are a high and a low surrogate name the character of that pair; any
// other length, or eight digits that are no pair, is the code point itself with
// leading zeros ("01F600").  Surrogates, values above U+10FFFF and non-digits in
// the longer forms give U+FFFD.
std::string HexToUtf8(std::string_view digits);

// Upper-case hexadecimal digits, two per octet.
std::string HexOfOctets(std::string_view octets);

// The 1-based position of the lead octet of the character covering position pos.
long FindFirstOctet(std::string_view text, long pos);

// The first octet as two upper-case hexadecimal digits ("" for "").
std::string Char2Hex(std::string_view s);

// One octet from the last two hexadecimal digits of s ("" for "").
std::string Hex2Char(std::string_view s);

}  // namespace quillmark::utf8
