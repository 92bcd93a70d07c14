// Substitution of uncommon Latin letters (Latin Extended-B, IPA Extensions and
// the letter eng) by plain ones, and abbreviation of U.S. state, Canadian
// province and a few country names as catalogue headings qualify them.
#pragma once

#include <string>
#include <string_view>

#include "marc/text/Normalize.h"
#include "marc/text/TextContext.h"

namespace quillmark::text {

// The plain letters for one code point, or "" when it has none.
std::string_view RegularSubstitute(unsigned codePoint);

// Replaces each character of the table by its one or two plain letters; the
// text is read as UTF-8, so other records get their text back unchanged.
std::string SubstituteRegularCharacters(std::string_view in, const TextContext& ctx);

enum class PlaceKind { Fixed, Congo, Quebec };
struct PlaceName {
    std::string_view name;    // comparison form of the name
    std::string_view result;  // the abbreviation (Fixed, Congo)
    PlaceKind kind;
};
// The row of the table for a comparison form, or nullptr.
const PlaceName* FindPlaceName(std::string_view key);

// The result for a row found; acute is the record's combining acute.
std::string PlaceNameResult(const PlaceName& row, std::string_view in, bool onlyReturnAbbreviations,
                            std::string_view acute, const TextContext& ctx);

template <class Chars>
std::string AbbreviatePlaceName(std::string_view in, bool onlyReturnAbbreviations, std::string_view acute,
                                const TextContext& ctx, Chars& chars) {
    const PlaceName* row = FindPlaceName(NormString(in, true, "V", ctx, chars));
    return row ? PlaceNameResult(*row, in, onlyReturnAbbreviations, acute, ctx) : std::string(in);
}

}  // namespace quillmark::text
