// Eight octets of text tested at once, for the loops that pass over runs of plain
// ASCII: each test answers for the whole word, exactly.
#pragma once

#include <cstdint>
#include <cstring>

namespace quillmark::octets {

inline constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
inline constexpr std::uint64_t kHighs = 0x8080808080808080ULL;

// The eight octets from `at` as one word.
inline std::uint64_t EightAt(const char* at) {
    std::uint64_t w;
    std::memcpy(&w, at, sizeof w);
    return w;
}

// Whether an octet of `w` lies outside `low` to 0x7E (`low` at most 0x80).
inline bool AnyOutside(std::uint64_t w, unsigned char low) {
    // Subtracting `low` from every octet borrows into the high bit of one below it;
    // adding one reaches the high bit of 0x7F; an octet above it has the bit already.
    return ((((w - low * kOnes) & ~w) | (w + kOnes) | w) & kHighs) != 0;
}

// Whether an octet of `w` is `c`.
inline bool AnyEqual(std::uint64_t w, unsigned char c) {
    // That octet becomes zero, and only a zero octet borrows into its high bit here.
    const std::uint64_t x = w ^ (kOnes * c);
    return ((x - kOnes) & ~x & kHighs) != 0;
}

// Whether an octet of `w` is above 0x7F.
inline bool AnyHigh(std::uint64_t w) { return (w & kHighs) != 0; }

}  // namespace quillmark::octets
