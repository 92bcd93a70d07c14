// The larger places that qualify place names: abbreviations and the special
// entries for the District of Columbia and the Australian states and territories.
#pragma once

#include <string_view>

namespace quillmark::rules {

enum class PlaceKind { Ordinary, DistrictOfColumbia, Australian, Quebec };

struct PlaceEntry {
    std::string_view compared;  // comparison form of the abbreviation
    std::string_view fullName;  // empty for the District of Columbia and Quebec
    PlaceKind kind;
};

// The entry whose comparison form is `compared`, looked up among the entries in
// the same letter group as `firstLetter` (an upper-case ASCII letter); null when
// none matches.
const PlaceEntry* FindPlaceEntry(char firstLetter, std::string_view compared);

// Whether a comparison form names a kind of jurisdiction rather than a place.
bool IsJurisdictionWord(std::string_view compared);

}  // namespace quillmark::rules
