// Octet-level facts about UTF-8 text that the text services step by, at 1-based
// positions that may lie past either end of the text.  The octet at a position,
// continuation octets, how many octets a lead octet announces and the code point
// of a character's octets come from chars/Utf8Codec.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "chars/Utf8Codec.h"

namespace quillmark::text {

using utf8::IsContinuationOctet;
using utf8::OctetAt;

// The octet count of the character that begins at 1-based position pos: the
// announced count, or 0 past the end.
inline long CharOctetsAt(std::string_view s, long pos) {
    if (pos < 1 || static_cast<std::size_t>(pos) > s.size()) return 0;
    return utf8::OctetCount(OctetAt(s, pos));
}

// The octets of the character that begins at pos: as many as its lead octet
// announces, fewer when the text ends first.
inline std::string_view CharAt(std::string_view s, long pos) {
    if (pos < 1 || static_cast<std::size_t>(pos) > s.size()) return {};
    const auto start = static_cast<std::size_t>(pos) - 1;
    return s.substr(start, static_cast<std::size_t>(utf8::OctetCount(OctetAt(s, pos))));
}

// The UTF-8 integer of one character: its octets read as one big-endian number.
inline std::uint64_t Utf8Integer(std::string_view c) {
    std::uint64_t v = 0;
    for (unsigned char b : c) v = (v << 8) | b;
    return v;
}

}  // namespace quillmark::text
