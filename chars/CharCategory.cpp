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

// The runs of decimal digits; Ethiopic has no zero, so its first digit is worth 1.
struct DigitBlock {
    char32_t first;
    char32_t last;
    int firstValue;
};
constexpr DigitBlock kDigitBlocks[] = {
#include "chars/generated/unicode_digits.inc"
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
