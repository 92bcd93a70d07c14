// Character substitution tables and lookup.
#include "chars/marc8/Substitution.h"

#include <algorithm>

#include "chars/marc8/Utf8Octets.h"

namespace quillmark::marc8 {

#include "chars/marc8/generated/SubstitutionTables.inc"

// Finds a plainer equivalent for a UTF-8 character by binary search on its code point, first in
// the substitution rows and then in the private-use rows. Both searches depend on rows in
// ascending key order; a row out of order could be missed.
static_assert(std::size(kSubstitutionRows) == 493 + 2 + 30);
static_assert(std::size(kPrivateUseRows) == 230);

std::span<const SubstitutionRow> SubstitutionRows() { return kSubstitutionRows; }
std::span<const PrivateUseRow> PrivateUseRows() { return kPrivateUseRows; }

std::optional<std::string> SubstituteCharacter(std::string_view utf8) {
    if (utf8.size() < 2) {
        return std::nullopt;
    }
    const auto first = DecodeUtf8(utf8);
    if (!first) {
        return std::nullopt;
    }
    const std::span<const SubstitutionRow> rows = kSubstitutionRows;
    const auto it = std::lower_bound(rows.begin(), rows.end(), first->codePoint,
                                     [](const SubstitutionRow& r, char32_t c) { return r.ucs < c; });
    if (it != rows.end() && it->ucs == first->codePoint) {
        // An empty replacement still counts as a match, so the result is an empty string and not
        // nullopt.
        return std::string(it->replacement);
    }
    // The rows above match the first character whatever follows it; this table applies only when
    // one three-octet character is the whole argument.
    if (utf8.size() == 3 && first->length == 3) {
        const std::span<const PrivateUseRow> pua = kPrivateUseRows;
        const auto p = std::lower_bound(pua.begin(), pua.end(), first->codePoint,
                                        [](const PrivateUseRow& r, char32_t c) { return r.key < c; });
        if (p != pua.end() && p->key == first->codePoint) {
            return EncodeUtf8(p->value);
        }
    }
    return std::nullopt;
}

}  // namespace quillmark::marc8
