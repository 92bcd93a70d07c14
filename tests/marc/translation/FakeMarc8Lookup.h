// A small stand-in for the MARC-8 tables: a few characters of every set, enough
// to drive the field translations through each of their rules.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "marc/translation/CombiningMarks.h"
#include "marc/translation/Marc8CharacterLookup.h"

namespace quillmark::translation::testing {

struct FakeEntry {
    const char* set;       // the G0/G1 code as the cutter gives it
    const char* tableCode; // the code the UTF-8 -> MARC-8 direction reports
    std::string_view marc8;
    char32_t cp;
};

inline constexpr std::array<FakeEntry, 39> kFakeEntries{{
    {"s", "1", "\xA5", 0x00C6},    // AE
    {"s", "1", "\xB5", 0x00E6},    // ae
    {"s", "1", "\xC3", 0x00A9},    // copyright (M, O)
    {"s", "1", "\xC7", 0x00DF},    // sharp s
    {"s", "1", "\xA7", 0x02B9},    // soft sign
    {"b", "3", "2", 0x2082},       // subscript two
    {"b", "3", "(", 0x208D},
    {"p", "4", "2", 0x00B2},       // superscript two
    {"p", "4", "3", 0x00B3},
    {"g", "2", "a", 0x03B1},       // alpha (Greek symbols)
    {"g", "2", "b", 0x03B2},
    {"(N", "6", "A", 0x0430},      // Cyrillic a
    {"(N", "6", "B", 0x0431},      // Cyrillic be
    {"(N", "6", "b", 0x0411},      // Cyrillic Be
    {")Q", ":", "\xC1", 0x0457},   // extended Cyrillic yi (G1)
    {"(2", "5", "`", 0x05D0},      // Hebrew alef
    {"(2", "5", "a", 0x05D1},      // Hebrew bet
    {"(3", "7", "G", 0x0627},      // Arabic alef
    {"(3", "7", "H", 0x0628},      // Arabic beh
    {")4", ";", "\xF4", 0x067E},   // extended Arabic peh (G1)
    {"(S", "8", "A", 0x0391},      // Greek Alpha
    {"(S", "8", "a", 0x03B1},      // Greek alpha (the Greek set's own)
    {"$1", "9", "\x21\x30\x21", 0x4E00},
    {"$1", "9", "\x21\x30\x22", 0x4E01},
    {")!E", "1", "\xA5", 0x00C6},
    {")!E", "1", "\xE2", 0x0301},
    {")!E", "1", "\xF0", 0x0327},
    {"(2", "5", "1", 0x0031},      // digits and blank of the script sets
    {"(3", "7", " ", 0x0020},
    {"(2", "5", " ", 0x0020},
    {"(2", "5", ",", 0x002C},
    {"(2", "5", ".", 0x002E},
    {"(N", "6", " ", 0x0020},
    {"(3", "7", ",", 0x060C},      // the Arabic set's own comma, question mark, digits
    {"(3", "7", "?", 0x061F},
    {"(3", "7", "1", 0x0661},
    {"(3", "7", "9", 0x0669},
    {"(Q", ":", "A", 0x0457},      // extended Cyrillic yi read from G0
    {"(4", ";", "t", 0x067E},      // extended Arabic peh read from G0
}};

class FakeMarc8Lookup : public Marc8CharacterLookup {
public:
    void TranslateMarc2Utf8OneCharacter(std::string_view convention, std::string_view tableCode,
                                        std::string_view marc8, std::string& utf8, bool& changed,
                                        bool& error) const override {
        changed = false;
        error = false;
        const bool latin = tableCode == "s" || tableCode == "1" || tableCode == "(B";
        if (latin && marc8.size() == 1 && static_cast<unsigned char>(marc8[0]) < 0x80) {
            utf8.assign(marc8);
            return;
        }
        if (latin && marc8.size() == 1) {
            const auto b = static_cast<unsigned char>(marc8[0]);
            if (const auto* mark = Marc8Mark(b)) {
                utf8 = CodePointToUtf8(mark->codePoint);
                changed = true;
                return;
            }
            if ((convention == "M" && b == 0xC1) || (convention == "O" && b == 0xBE) ||
                (convention == "V" && b == 0xA0)) {
                utf8 = CodePointToUtf8(0x2113);
                changed = true;
                return;
            }
        }
        for (const auto& e : kFakeEntries) {
            const std::string_view set = e.set;
            const bool sameSet = set == tableCode || (latin && set == "s");
            if (sameSet && e.marc8 == marc8) {
                utf8 = CodePointToUtf8(e.cp);
                changed = utf8 != marc8;
                return;
            }
        }
        error = true;
    }

    void TranslateUtf82MarcOneCharacter(std::string_view convention, std::string& tableCode,
                                        std::string_view utf8, std::string& marc8, bool& changed,
                                        bool& error) const override {
        tableCode = "1";
        changed = false;
        error = false;
        const auto b = static_cast<unsigned char>(utf8[0]);
        if (utf8.size() == 1 && (b >= 0x20 || b == 0x1B || b == 0x1F || b == 0x1E || b == 0x1D) &&
            b < 0x7F) {
            marc8.assign(utf8);
            return;
        }
        const char32_t cp = DecodeUtf8(utf8);
        if (cp == 0x200E || cp == 0x200F) {
            marc8.clear();
            changed = true;
            return;
        }
        for (const auto& m : CombiningMarks()) {
            if (m.marc8 != 0 && m.codePoint == cp) {
                marc8.assign(1, static_cast<char>(m.marc8));
                changed = true;
                return;
            }
        }
        if (cp == 0x2113) {
            marc8 = convention == "V" ? "\xA0" : convention == "O" ? "\xBE" : "\xC1";
            changed = true;
            return;
        }
        for (const auto& e : kFakeEntries) {
            if (e.cp == cp && std::string_view(e.set) != ")!E" &&
                !(cp == 0x03B1 && std::string_view(e.set) == "g")) {
                tableCode = e.tableCode;
                marc8.assign(e.marc8);
                changed = true;
                return;
            }
        }
        error = true;
    }
};

}  // namespace quillmark::translation::testing
