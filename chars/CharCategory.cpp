// Lookup in the generated table of category runs and in the digit blocks.
#include "chars/CharCategory.h"

#include "chars/Utf8Codec.h"

#include <algorithm>
#include <array>

namespace quillmark::chars {
namespace {

constexpr CategoryRun kRuns[] = {
#include "chars/generated/unicode_categories.inc"
};

// The runs of decimal digits; a digit's value is its distance from the block's zero.
struct DigitBlock {
    char32_t first;
    char32_t last;
    int firstValue;
};
constexpr DigitBlock kDigitBlocks[] = {
    {0x0030, 0x0039, 0}, {0x0660, 0x0669, 0}, {0x06F0, 0x06F9, 0}, {0x0966, 0x096F, 0}, {0x09E6, 0x09EF, 0},
    {0x0A66, 0x0A6F, 0}, {0x0AE6, 0x0AEF, 0}, {0x0B66, 0x0B6F, 0}, {0x0BE6, 0x0BEF, 0}, {0x0C66, 0x0C6F, 0},
    {0x0CE6, 0x0CEF, 0}, {0x0D66, 0x0D6F, 0}, {0x0E50, 0x0E59, 0}, {0x0ED0, 0x0ED9, 0}, {0x0F20, 0x0F29, 0},
    {0x1040, 0x1049, 0}, {0x1369, 0x1371, 1},  // Ethiopic has no zero
    {0x17E0, 0x17E9, 0}, {0x1810, 0x1819, 0},
};

bool InEncodedRange(std::int64_t n) {
    using utf8::IntegerOf;
    return (n >= 0 && n <= IntegerOf(0x7F)) || (n >= IntegerOf(0x80) && n <= IntegerOf(0x7FF)) ||
           (n >= IntegerOf(0x800) && n <= IntegerOf(0xFFFF));
}

}  // namespace

std::span<const CategoryRun> CategoryRuns() { return kRuns; }

std::string_view CategoryOf(std::int64_t utf8Integer) {
    if (!InEncodedRange(utf8Integer)) return {};
    const auto* run = std::lower_bound(std::begin(kRuns), std::end(kRuns), utf8Integer,
                                       [](const CategoryRun& r, std::int64_t n) { return utf8::IntegerOf(r.last) < n; });
    if (run == std::end(kRuns) || utf8::IntegerOf(run->first) > utf8Integer) return {};
    return {run->code, 2};
}

int DigitValueOf(std::int64_t utf8Integer) {
    for (const auto& block : kDigitBlocks) {
        const std::int64_t first = utf8::IntegerOf(block.first);
        if (utf8Integer >= first && utf8Integer <= utf8::IntegerOf(block.last)) {
            return block.firstValue + static_cast<int>(utf8Integer - first);
        }
    }
    return -1;
}

}  // namespace quillmark::chars
