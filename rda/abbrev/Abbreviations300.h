// The word table of the physical description (300): each abbreviated word form,
// upper case with its final full stop, and what becomes of it.
#pragma once

#include <span>
#include <string_view>

namespace quillmark::rda {

enum class Outcome300 : unsigned char {
    kKept,          // stays as written
    kStopDropped,   // loses its final full stop
    kStopDroppedIn, // loses its stop in subfield `code` only; reported in any other
    kExpansion,     // becomes `none`
    kByCount,       // becomes `none`, `one` or `many` by the count in force
    kSpecial,       // depends on the subfield or the text before it (ED., COLS. ...)
};

struct Abbreviation300 {
    std::string_view key;
    Outcome300 outcome;
    char code = 0;
    std::string_view none{};
    std::string_view one{};
    std::string_view many{};
};

// Every row, sorted by key.
std::span<const Abbreviation300> Abbreviations300();

// The row of an upper-cased word, or nullptr.
const Abbreviation300* FindAbbreviation300(std::string_view upperCasedWord);

}  // namespace quillmark::rda
