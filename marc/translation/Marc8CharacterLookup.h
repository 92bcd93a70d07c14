// The one-character MARC-8 <-> UTF-8 lookups that the field translations are
// written against, so that they can be tried on a small stand-in table as well
// as on the character object's full MARC-8 tables.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "chars/marc8/Marc8OneChar.h"

namespace quillmark::translation {

// The MARC-8 form of one UTF-8 character, held without a string: up to three
// bytes (none for a character that is dropped) and the code of its table.
struct Marc8Form {
    char table = '1';
    std::uint8_t length = 0;
    std::array<char, 3> bytes{};
    bool changed = false;
    bool error = false;  // no MARC-8 form; the bytes are not to be used

    [[nodiscard]] std::string_view Bytes() const { return {bytes.data(), length}; }
};

class Marc8CharacterLookup {
public:
    virtual ~Marc8CharacterLookup() = default;

    // One MARC-8 character (one byte, or three in the East Asian set) of byte
    // convention "M", "O" or "V" read in the set named by `tableCode`.  Both flags
    // are cleared first; on error `utf8` is not to be used.
    virtual void TranslateMarc2Utf8OneCharacter(std::string_view convention,
                                                std::string_view tableCode,
                                                std::string_view marc8, std::string& utf8,
                                                bool& changed, bool& error) const = 0;

    // The set named by `tableCode` resolved once, when this lookup reads the
    // MARC-8 tables themselves, so that a run of that set is read without asking
    // per character; nothing for a lookup that answers character by character.
    virtual std::optional<marc8::Marc8SetReader> Marc2Utf8SetReader(std::string_view /*convention*/,
                                                                    std::string_view /*tableCode*/) const {
        return std::nullopt;
    }

    // One UTF-8 character into output convention "M", "O", "V" or "L": the MARC-8
    // form and the code of its table ("1" Latin, "3" subscripts, "4" superscripts,
    // "5" Hebrew, "6" Cyrillic, ":" extended Cyrillic, "7" Arabic, ";" extended
    // Arabic, "8" Greek, "9" East Asian).
    virtual void TranslateUtf82MarcOneCharacter(std::string_view convention,
                                                std::string& tableCode,
                                                std::string_view utf8, std::string& marc8,
                                                bool& changed, bool& error) const = 0;

    // The same lookup as TranslateUtf82MarcOneCharacter, answered in a Marc8Form;
    // the field translation asks it for every character it writes.  Tables that
    // can answer without strings override it.
    [[nodiscard]] virtual Marc8Form Utf8CharacterToMarc8(std::string_view convention,
                                                         std::string_view utf8) const {
        std::string tableCode, marc8;
        Marc8Form form;
        TranslateUtf82MarcOneCharacter(convention, tableCode, utf8, marc8, form.changed, form.error);
        if (form.error) return form;
        form.table = tableCode.empty() ? '1' : tableCode[0];
        form.length = static_cast<std::uint8_t>(std::min(marc8.size(), form.bytes.size()));
        marc8.copy(form.bytes.data(), form.length);
        return form;
    }
};

}  // namespace quillmark::translation
