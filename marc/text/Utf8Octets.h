// Octet-level facts about UTF-8 text that the text services step by: how many
// octets a lead octet announces, continuation octets, and the code point that the
// octets of one character give when decoded by bit position.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quillmark::text {

// The octet count that a lead octet announces: 2 for 0xC0-0xDF, 3 for 0xE0-0xEF,
// 4 for 0xF0-0xFF, 1 for every other octet (continuation octets included).
constexpr long LeadOctetCount(unsigned char b) {
    if ((b & 0xC0) != 0xC0) return 1;
    if ((b & 0x20) == 0) return 2;
    return (b & 0x10) ? 4 : 3;
}

constexpr bool IsContinuationOctet(unsigned char b) { return (b & 0xC0) == 0x80; }

// The octet at 1-based position pos, as an unsigned value (0 past either end).
inline unsigned char OctetAt(std::string_view s, long pos) {
    if (pos < 1 || static_cast<std::size_t>(pos) > s.size()) return 0;
    return static_cast<unsigned char>(s[static_cast<std::size_t>(pos) - 1]);
}

// The octet count of the character that begins at 1-based position pos: the
// announced count, or 0 past the end.
inline long CharOctetsAt(std::string_view s, long pos) {
    if (pos < 1 || static_cast<std::size_t>(pos) > s.size()) return 0;
    return LeadOctetCount(OctetAt(s, pos));
}

// The octets of the character that begins at pos: as many as its lead octet
// announces, fewer when the text ends first.
inline std::string_view CharAt(std::string_view s, long pos) {
    if (pos < 1 || static_cast<std::size_t>(pos) > s.size()) return {};
    const auto start = static_cast<std::size_t>(pos) - 1;
    return s.substr(start, static_cast<std::size_t>(LeadOctetCount(OctetAt(s, pos))));
}

// The code point of one character's octets, decoded by bit position alone (the
// marker bits are not checked); one octet reads as its own value.
inline std::uint32_t DecodeCodePoint(std::string_view c) {
    auto o = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(c[i])); };
    switch (c.size()) {
        case 0: return 0;
        case 1: return o(0);
        case 2: return ((o(0) & 0x1F) << 6) | (o(1) & 0x3F);
        case 3: return ((o(0) & 0x0F) << 12) | ((o(1) & 0x3F) << 6) | (o(2) & 0x3F);
        default:
            return ((o(0) & 0x07) << 18) | ((o(1) & 0x3F) << 12) | ((o(2) & 0x3F) << 6) | (o(3) & 0x3F);
    }
}

// The UTF-8 integer of one character: its octets read as one big-endian number.
inline std::uint64_t Utf8Integer(std::string_view c) {
    std::uint64_t v = 0;
    for (unsigned char b : c) v = (v << 8) | b;
    return v;
}

}  // namespace quillmark::text
