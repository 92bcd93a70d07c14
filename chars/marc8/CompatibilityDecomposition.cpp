// Compatibility decomposition table and lookup.
#include "chars/marc8/CompatibilityDecomposition.h"

#include <algorithm>

namespace quillmark::marc8 {

#include "chars/marc8/generated/CompatibilityTable.inc"

// The known bands hold 85, 294, 531, 273, 271, 320 and 416 rows; one more is the
// capital eth.
static_assert(std::size(kDecompositionRows) == 2190 + 1);

std::span<const DecompositionRow> DecompositionRows() { return kDecompositionRows; }

std::string_view DecompositionOfKey(std::uint32_t key) {
    const std::span<const DecompositionRow> rows = kDecompositionRows;
    const auto it = std::lower_bound(rows.begin(), rows.end(), key,
                                     [](const DecompositionRow& r, std::uint32_t k) { return r.key < k; });
    if (it == rows.end() || it->key != key) {
        return {};
    }
    return it->replacement;
}

std::string CompatibilityDecompose(std::string_view character) {
    const std::string_view last = character.substr(character.size() - std::min<std::size_t>(character.size(), 4));
    std::uint64_t key = 0;
    for (const char c : last) {
        key = (key << 8) | static_cast<unsigned char>(c);
    }
    // Every key of the table fits 31 bits; larger keys (four-octet characters) have none.
    if (key > 0x7FFFFFFF) {
        return std::string(character);
    }
    const std::string_view replacement = DecompositionOfKey(static_cast<std::uint32_t>(key));
    return std::string(replacement.empty() ? character : replacement);
}

}  // namespace quillmark::marc8
