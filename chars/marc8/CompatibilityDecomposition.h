// Compatibility decomposition of one character of the Basic Multilingual Plane:
// presentation forms become the plain characters they stand for.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace quillmark::marc8 {

struct DecompositionRow {
    std::uint32_t key;  // the character's UTF-8 octets read as one big-endian number
    std::string_view replacement;
};

std::span<const DecompositionRow> DecompositionRows();

// The replacement held for a key; empty when there is none.
std::string_view DecompositionOfKey(std::uint32_t key);

// The replacement of the character, looked up by the key of the argument's last
// four octets at most; the argument unchanged when there is none (a character
// beyond the Basic Multilingual Plane included).
std::string CompatibilityDecompose(std::string_view character);

}  // namespace quillmark::marc8
