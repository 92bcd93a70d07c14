// Substitution of one UTF-8 character by a plainer equivalent: precomposed Latin
// letters by base letter and combining marks, typographic characters by plain
// text, private-use ideographs by unified ones.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quillmark::marc8 {

struct SubstitutionRow {
    char32_t ucs;
    std::string_view replacement;  // UTF-8 octets; may be empty (soft hyphen)
};

struct PrivateUseRow {
    char32_t key;
    char32_t value;
};

std::span<const SubstitutionRow> SubstitutionRows();
std::span<const PrivateUseRow> PrivateUseRows();

// The replacement of the first character of utf8 when it is a handled letter or
// typographic character, or of utf8 when it is exactly one private-use character
// of the table; nothing when no rule covers it (an argument under two octets
// included).
std::optional<std::string> SubstituteCharacter(std::string_view utf8);

}  // namespace quillmark::marc8
