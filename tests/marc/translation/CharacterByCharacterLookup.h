// The MARC-8 tables asked one character at a time through their string lookups
// alone, with no set reader and no string-free form: the field translations then
// take their general road for every character, which their quicker roads are held to.
#pragma once

#include <string>
#include <string_view>

#include "marc/translation/Marc8TablesLookup.h"

namespace quillmark::translation::testing {

class CharacterByCharacterLookup final : public Marc8CharacterLookup {
public:
    void TranslateMarc2Utf8OneCharacter(std::string_view convention, std::string_view tableCode,
                                        std::string_view marc8, std::string& utf8, bool& changed,
                                        bool& error) const override {
        Marc8Tables().TranslateMarc2Utf8OneCharacter(convention, tableCode, marc8, utf8, changed, error);
    }
    void TranslateUtf82MarcOneCharacter(std::string_view convention, std::string& tableCode,
                                        std::string_view utf8, std::string& marc8, bool& changed,
                                        bool& error) const override {
        Marc8Tables().TranslateUtf82MarcOneCharacter(convention, tableCode, utf8, marc8, changed, error);
    }
};

}  // namespace quillmark::translation::testing
