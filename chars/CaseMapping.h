// The system's fixed case tables: one character to one character, without context,
// for the blocks the cataloguing rules need.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace quillmark::chars {

struct CasePair {
    char32_t from;
    char32_t to;
};

std::span<const CasePair> LowerCaseTable();
std::span<const CasePair> UpperCaseTable();

// The partner of the character whose UTF-8 integer is given; nothing when the table
// does not list it (only shortest well-formed forms are listed).
std::optional<char32_t> LowerCaseOf(std::int64_t utf8Integer);
std::optional<char32_t> UpperCaseOf(std::int64_t utf8Integer);

}  // namespace quillmark::chars
