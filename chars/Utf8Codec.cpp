// Conversions of one character between its forms; the rules are in Utf8Codec.h.
#include "chars/Utf8Codec.h"

#include <algorithm>

#include "platform/Utilities.h"

namespace quillmark::utf8 {
namespace {

bool AllHex(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return HexDigitValue(c) >= 0; });
}

unsigned Unit(std::string_view ucs, std::size_t at) {
    return (static_cast<unsigned char>(ucs[at]) << 8) | static_cast<unsigned char>(ucs[at + 1]);
}

void AppendUnit(std::string& out, unsigned unit) {
    out.push_back(static_cast<char>((unit >> 8) & 0xFF));
    out.push_back(static_cast<char>(unit & 0xFF));
}

std::string UcsOfCodePoint(std::int64_t cp) {
    std::string out;
    if (!IsScalarValue(cp)) cp = kReplacementCharacter;
    if (cp < 0x10000) {
        AppendUnit(out, static_cast<unsigned>(cp));
    } else {
        const auto v = static_cast<unsigned>(cp - 0x10000);
        AppendUnit(out, 0xD800 | (v >> 10));
        AppendUnit(out, 0xDC00 | (v & 0x3FF));
    }
    return out;
}

}  // namespace

std::string Encode(std::int64_t cp) {
    if (!IsScalarValue(cp)) cp = kReplacementCharacter;
    std::string out;
    const auto c = static_cast<std::uint32_t>(cp);
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
    return out;
}

std::int64_t Asc(std::string_view s) {
    if (s.size() > 4) s = s.substr(s.size() - 4);
    std::int64_t n = 0;
    for (char c : s) n = (n << 8) | static_cast<unsigned char>(c);
    return n;
}

std::string OctetsOfInteger(std::int64_t n) {
    std::string out;
    if (n >= 0x10000) out.push_back(static_cast<char>((n >> 16) & 0xFF));
    if (n >= 0x100) out.push_back(static_cast<char>((n >> 8) & 0xFF));
    out.push_back(static_cast<char>(n & 0xFF));
    return out;
}

std::string Utf8ToUcs(std::string_view octets) {
    if (octets.empty()) return {};
    if (octets.size() > 4) return std::string(octets.substr(0, 1));
    const char32_t cp = DecodeByBitPosition(octets);
    // A surrogate written as three octets and a value above U+10FFFF are not
    // characters (UcsOfCodePoint gives U+FFFD for them); nor is a four-octet
    // overlong form, which would otherwise pass as a character below U+10000.
    if (octets.size() == 4 && cp < 0x10000) return UcsOfCodePoint(kReplacementCharacter);
    return UcsOfCodePoint(cp);
}

std::string UcsToUtf8(std::string_view ucs) {
    if (ucs.size() == 2) return Encode(Unit(ucs, 0));
    if (ucs.size() == 4) {
        const unsigned high = Unit(ucs, 0);
        const unsigned low = Unit(ucs, 2);
        // Only a high surrogate followed by a low one names a character; anything
        // else decoded by bit position would be some unrelated character.
        if (high < 0xD800 || high > 0xDBFF || low < 0xDC00 || low > 0xDFFF) return Encode(kReplacementCharacter);
        return Encode(0x10000 + ((static_cast<std::int64_t>(high) & 0x3FF) << 10) + (low & 0x3FF));
    }
    return std::string(ucs.substr(0, 2));
}

std::string HexToUtf8(std::string_view digits) {
    const std::size_t n = digits.size();
    if (n == 0) return {};
    if (n <= 4) {
        // Up to four digits name a UCS-2 unit, read as if zeros stood before them.
        std::string padded(4 - n, '0');
        padded.append(digits);
        return UcsToUtf8(HexToText(padded));
    }
    if (!AllHex(digits)) return Encode(kReplacementCharacter);
    if (n == 8) {
        // Eight digits are a surrogate pair, high unit first, as the UCS form's own
        // hexadecimal text gives it; other eight-digit values are code points.
        const std::string ucs = HexToText(digits);
        const unsigned high = Unit(ucs, 0);
        const unsigned low = Unit(ucs, 2);
        if (high >= 0xD800 && high <= 0xDBFF && low >= 0xDC00 && low <= 0xDFFF) return UcsToUtf8(ucs);
    }
    // Any other length is a code point with as many leading zeros as the writer
    // chose (character references give "01F600").
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string_view::npos) return Encode(0);
    if (n - first > 6) return Encode(kReplacementCharacter);
    std::int64_t cp = 0;
    for (char c : digits.substr(first)) cp = cp * 16 + HexDigitValue(c);
    return Encode(cp);
}

std::string HexOfOctets(std::string_view octets) { return TextToHex(octets); }

long FindFirstOctet(std::string_view text, long pos) {
    if (text.empty()) return 0;
    if (pos == 0 || pos == 1) return 1;
    if (pos < 0) return pos;
    pos = std::min(pos, static_cast<long>(text.size()));
    while (pos >= 2 && IsContinuationOctet(OctetAt(text, pos))) --pos;
    return pos;
}

std::string Char2Hex(std::string_view s) {
    if (s.empty()) return {};
    return HexOfOctets(s.substr(0, 1));
}

std::string Hex2Char(std::string_view s) {
    if (s.empty()) return {};
    const std::string_view last2 = s.size() == 1 ? s : s.substr(s.size() - 2);
    // Anything that is not a hexadecimal digit reads as F.
    const auto digit = [](char c) {
        const int v = HexDigitValue(c);
        return v < 0 ? 15 : v;
    };
    const int high = last2.size() == 1 ? 0 : digit(last2[0]);
    const int low = digit(last2.back());
    return std::string(1, static_cast<char>(high * 16 + low));
}

}  // namespace quillmark::utf8
