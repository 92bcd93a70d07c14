// Character entity references: named ("&amp;"), decimal ("&#8211;") and
// hexadecimal ("&#x2013;", "&x2013;") references to UTF-8.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quillmark::marc8 {

struct EntityRow {
    std::string_view name;
    std::string_view replacement;  // UTF-8 octets; may be empty
    int kind;  // 1: the HTML 4.01 character; 2: letter and combining mark; 3: substitute
};

struct Html401Entity {
    std::string_view name;
    char32_t ucs;
};

// The named references, in name order.
std::span<const EntityRow> EntityRows();
// The HTML 4.01 entity set, for comparison.
std::span<const Html401Entity> Html401Entities();

struct EntityResult {
    std::string text;
    bool hexadecimal = false;  // a hexadecimal reference: text is the character referred to
};

// The text a whole reference (from "&" to ";", nothing around it) stands for;
// nothing when it is not a recognised reference. Numeric references give any
// character U+0001-U+10FFFF but the surrogates and the MARC structure characters
// 1D, 1E and 1F; no digits, other characters among them, or a larger value give
// nothing.
std::optional<EntityResult> TranslateEntity(std::string_view candidate);

}  // namespace quillmark::marc8
