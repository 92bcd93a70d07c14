// The field translations' one-character lookups over the MARC-8 code tables.
#include "marc/translation/Marc8TablesLookup.h"

#include "chars/marc8/Marc8OneChar.h"

namespace quillmark::translation {

void Marc8TablesLookup::TranslateMarc2Utf8OneCharacter(std::string_view convention,
                                                       std::string_view tableCode,
                                                       std::string_view marc8, std::string& utf8,
                                                       bool& changed, bool& error) const {
    auto result = marc8::TranslateMarc8CharToUtf8(convention, tableCode, marc8);
    changed = result.changed;
    error = result.error;
    if (!error) utf8 = std::move(result.utf8);
}

std::optional<marc8::Marc8SetReader> Marc8TablesLookup::Marc2Utf8SetReader(std::string_view convention,
                                                                           std::string_view tableCode) const {
    return marc8::Marc8SetReader(convention, tableCode);
}

void Marc8TablesLookup::TranslateUtf82MarcOneCharacter(std::string_view convention,
                                                       std::string& tableCode,
                                                       std::string_view utf8, std::string& marc8,
                                                       bool& changed, bool& error) const {
    auto result = marc8::TranslateUtf8CharToMarc8(convention, utf8);
    tableCode = std::move(result.tableCode);
    changed = result.changed;
    error = result.error;
    if (!error) marc8 = std::move(result.marc8);
}

const Marc8CharacterLookup& Marc8Tables() {
    static const Marc8TablesLookup lookup;
    return lookup;
}

}  // namespace quillmark::translation
