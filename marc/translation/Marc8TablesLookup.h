// The one-character lookups of the field translations served by the MARC-8 code
// tables of the character model (every set, EACC included).
#pragma once

#include "marc/translation/Marc8CharacterLookup.h"

namespace quillmark::translation {

class Marc8TablesLookup final : public Marc8CharacterLookup {
public:
    void TranslateMarc2Utf8OneCharacter(std::string_view convention, std::string_view tableCode,
                                        std::string_view marc8, std::string& utf8, bool& changed,
                                        bool& error) const override;
    std::optional<marc8::Marc8SetReader> Marc2Utf8SetReader(std::string_view convention,
                                                            std::string_view tableCode) const override;
    void TranslateUtf82MarcOneCharacter(std::string_view convention, std::string& tableCode,
                                        std::string_view utf8, std::string& marc8, bool& changed,
                                        bool& error) const override;
    // Served from tables over the code points built once from the code tables'
    // rows, so that a character costs no search and no string.
    [[nodiscard]] Marc8Form Utf8CharacterToMarc8(std::string_view convention,
                                                 std::string_view utf8) const override;
};

// The one lookup object the record objects share; it holds no state.
const Marc8CharacterLookup& Marc8Tables();

}  // namespace quillmark::translation
