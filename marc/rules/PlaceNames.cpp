// Place-name abbreviations of qualifiers and the jurisdiction words.
#include "marc/rules/PlaceNames.h"

namespace quillmark::rules {
namespace {

using enum PlaceKind;

// Resolves the abbreviated or variant name of a larger place to its full name and kind, and tells
// words for a sort of jurisdiction from place names. A lookup narrows this constant table to one
// letter group and then compares whole texts, so a spaced and a closed-up form such as "N Y" and
// "NY" each need a row of their own. Rows with an empty full name, "D C", "DC" and "QUEBEC", can
// only be told apart by their kind. The jurisdiction test uses its own words and does not consult
// the table.
constexpr PlaceEntry kPlaces[] = {
    {"A C T", "Australian Capital Territory", Australian},
    {"ACT", "Australian Capital Territory", Australian},
    {"ALA", "Alabama", Ordinary},
    {"ALTA", "Alberta", Ordinary},
    {"ARIZ", "Arizona", Ordinary},
    {"ARK", "Arkansas", Ordinary},
    {"B C", "British Columbia", Ordinary},
    {"BC", "British Columbia", Ordinary},
    {"CAL", "California", Ordinary},
    {"CALIF", "California", Ordinary},
    {"COLO", "Colorado", Ordinary},
    {"CONN", "Connecticut", Ordinary},
    {"D C", "", DistrictOfColumbia},
    {"DC", "", DistrictOfColumbia},
    {"DEL", "Delaware", Ordinary},
    {"FLA", "Florida", Ordinary},
    {"GA", "Georgia", Ordinary},
    {"ILL", "Illinois", Ordinary},
    {"IND", "Indiana", Ordinary},
    {"KAN", "Kansas", Ordinary},
    {"KY", "Kentucky", Ordinary},
    {"LA", "Louisiana", Ordinary},
    {"ME", "Maine", Ordinary},
    {"MAN", "Manitoba", Ordinary},
    {"MD", "Maryland", Ordinary},
    {"MASS", "Massachusetts", Ordinary},
    {"MICH", "Michigan", Ordinary},
    {"MINN", "Minnesota", Ordinary},
    {"MISS", "Mississippi", Ordinary},
    {"MO", "Missouri", Ordinary},
    {"MONT", "Montana", Ordinary},
    {"NEB", "Nebraska", Ordinary},
    {"NEV", "Nevada", Ordinary},
    {"N B", "New Brunswick", Ordinary},
    {"NB", "New Brunswick", Ordinary},
    {"N H", "New Hampshire", Ordinary},
    {"NH", "New Hampshire", Ordinary},
    {"N J", "New Jersey", Ordinary},
    {"NJ", "New Jersey", Ordinary},
    {"N L", "Newfoundland and Labrador", Ordinary},
    {"NL", "Newfoundland and Labrador", Ordinary},
    {"N M", "New Mexico", Ordinary},
    {"NM", "New Mexico", Ordinary},
    {"N Y", "New York (State)", Ordinary},
    {"NY", "New York (State)", Ordinary},
    {"NEW YORK STATE", "New York (State)", Ordinary},
    {"N Z", "New Zealand", Ordinary},
    {"NZ", "New Zealand", Ordinary},
    {"NFLD", "Newfoundland", Ordinary},
    {"N C", "North Carolina", Ordinary},
    {"NC", "North Carolina", Ordinary},
    {"N D", "North Dakota", Ordinary},
    {"ND", "North Dakota", Ordinary},
    {"N S", "Nova Scotia", Ordinary},
    {"NS", "Nova Scotia", Ordinary},
    {"N S W", "New South Wales", Australian},
    {"NSW", "New South Wales", Australian},
    {"N T", "Northern Territory", Australian},
    {"N W T", "Northwest Territories", Ordinary},
    {"NWT", "Northwest Territories", Ordinary},
    {"OKLA", "Oklahoma", Ordinary},
    {"ONT", "Ontario", Ordinary},
    {"OR", "Oregon", Ordinary},
    {"PA", "Pennsylvania", Ordinary},
    {"P E I", "Prince Edward Island", Ordinary},
    {"PEI", "Prince Edward Island", Ordinary},
    {"P R", "Puerto Rico", Ordinary},
    {"PR", "Puerto Rico", Ordinary},
    {"QLD", "Queensland", Australian},
    {"QUEBEC", "", Quebec},
    {"R I", "Rhode Island", Ordinary},
    {"RI", "Rhode Island", Ordinary},
    {"RUSSIA", "Russia (Federation)", Ordinary},
    {"S AUST", "South Australia", Australian},
    {"SAUST", "South Australia", Australian},
    {"SASK", "Saskatchewan", Ordinary},
    {"S C", "South Carolina", Ordinary},
    {"SC", "South Carolina", Ordinary},
    {"S D", "South Dakota", Ordinary},
    {"SD", "South Dakota", Ordinary},
    {"T H", "Hawaii", Ordinary},
    {"TAS", "Tasmania", Australian},
    {"TENN", "Tennessee", Ordinary},
    {"TEX", "Texas", Ordinary},
    {"U S", "United States", Ordinary},
    {"VT", "Vermont", Ordinary},
    {"V I", "Virgin Islands", Ordinary},
    {"VI", "Virgin Islands", Ordinary},
    {"VA", "Virginia", Ordinary},
    {"VIC", "Victoria", Australian},
    {"WASH", "Washington (State)", Ordinary},
    {"W A", "Western Australia", Australian},
    {"WA", "Western Australia", Australian},
    {"W VA", "West Virginia", Ordinary},
    {"WVA", "West Virginia", Ordinary},
    {"WIS", "Wisconsin", Ordinary},
    {"WYO", "Wyoming", Ordinary},
    {"YUKON", "Yukon", Ordinary},
    {"YUKON TERRITORY", "Yukon", Ordinary},
};

// The letter groups of the lookup: A-D, E-I, J-L, M, N, O-R, S-U, V-Z.
int LetterGroup(char c) {
    // The tests run in ascending order, so each one relies on those before it having failed: 'F'
    // fails the first and gives 1. There is no range check here; a character below 'A' would land
    // in group 0 and one above 'Z' in group 7.
    if (c <= 'D') return 0;
    if (c <= 'I') return 1;
    if (c <= 'L') return 2;
    if (c == 'M') return 3;
    if (c == 'N') return 4;
    if (c <= 'R') return 5;
    if (c <= 'U') return 6;
    return 7;
}

}  // namespace

const PlaceEntry* FindPlaceEntry(char firstLetter, std::string_view compared) {
    // Turns away lower-case letters, digits and blanks before they can be given a group by mere
    // character order. An empty text has no row to match.
    if (firstLetter < 'A' || firstLetter > 'Z' || compared.empty()) return nullptr;
    const int group = LetterGroup(firstLetter);
    for (const PlaceEntry& e : kPlaces) {
        // The filter works by group, not by letter. With 'S', the text "TEX" still finds Texas,
        // because S and T share group 6; with 'N' (group 4) the same text gives null, although the
        // row exists.
        if (LetterGroup(e.compared.front()) != group) continue;
        // The result points into the constant table, so it stays valid for the whole run and the
        // caller must not free it. Should two rows share a comparison form, the earlier one wins.
        if (e.compared == compared) return &e;
    }
    return nullptr;
}

bool IsJurisdictionWord(std::string_view compared) {
    // These match anywhere in the text, so "UNITED KINGDOM" and "GRAND DUCHY" both count.
    for (std::string_view part : {"KINGDOM", "EXTINCT", "DUCHY"})
        if (compared.find(part) != std::string_view::npos) return true;
    // These must be the whole text: "LAKE" counts but "LAKE CITY" does not, which is also why
    // "TOWNSHIP" is listed beside "TOWN".
    for (std::string_view word : {"LAKE", "TOWN", "TOWNSHIP", "REGION", "STATE", "DEMOCRATIC REPUBLIC"})
        if (compared == word) return true;
    return false;
}

}  // namespace quillmark::rules
