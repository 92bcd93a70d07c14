// Lookup in the generated case tables.
#include "chars/CaseMapping.h"

#include "chars/Utf8Codec.h"

#include <algorithm>

namespace quillmark::chars {
namespace {

// Finds the lower or upper case partner of a character by binary search in two generated tables,
// one for each direction. The tables list code points but callers hold UTF-8 integers, so each
// comparison converts the entry first.
constexpr CasePair kLower[] = {
#include "chars/generated/unicode_lower.inc"
};

constexpr CasePair kUpper[] = {
#include "chars/generated/unicode_upper.inc"
};

std::optional<char32_t> Find(std::span<const CasePair> table, std::int64_t utf8Integer) {
    // Entries must ascend by the UTF-8 integer of "from". The search stops at the first entry not
    // below the key, which may be a different character, hence the equality test after it.
    const auto it = std::lower_bound(table.begin(), table.end(), utf8Integer,
                                     [](const CasePair& p, std::int64_t n) { return utf8::IntegerOf(p.from) < n; });
    if (it == table.end() || utf8::IntegerOf(it->from) != utf8Integer) return std::nullopt;
    return it->to;
}

}  // namespace

std::span<const CasePair> LowerCaseTable() { return kLower; }
std::span<const CasePair> UpperCaseTable() { return kUpper; }

std::optional<char32_t> LowerCaseOf(std::int64_t utf8Integer) { return Find(kLower, utf8Integer); }
std::optional<char32_t> UpperCaseOf(std::int64_t utf8Integer) { return Find(kUpper, utf8Integer); }

}  // namespace quillmark::chars
