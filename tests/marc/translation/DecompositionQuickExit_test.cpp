// The one forward pass that settles that the decomposition leaves a text as it is
// must never say so of a text the decomposition changes, and must name the
// character the decomposition hands its substitution last.  Reads
// tests/data/bib_utf8.mrc and tests/data/real/rda_sample_536.mrc.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "chars/marc8/Substitution.h"
#include "chars/marc8/Utf8Octets.h"
#include "marc/translation/Decomposition.h"

namespace quillmark::translation {
namespace {

// The decomposition, and the last character it looked up.
std::string Decomposed(std::string_view text, bool& changed, std::string& last) {
    last.clear();
    return DecomposeUnicodeCharactersInString(text, changed, &last);
}

// Checks one text: when the pass leaves it alone, so does the decomposition.
// Returns what the pass said.
bool ExpectPassKeepsItsPromise(std::string_view text) {
    std::string_view first;
    const bool leftAlone = DecompositionLeavesAsItIs(text, first);
    if (leftAlone) {
        bool changed = true;
        std::string last;
        EXPECT_EQ(Decomposed(text, changed, last), text);
        EXPECT_FALSE(changed) << text;
        EXPECT_EQ(first, last) << text;
    }
    return leftAlone;
}

TEST(DecompositionQuickExit, TheBitsOfTheSubstitutionTablesAnswerAsTheTablesDo) {
    // Every character of two and three octets, then forms the tables' strict
    // decoding refuses: overlong, surrogate, and characters beyond the BMP.
    std::vector<std::string> characters;
    for (char32_t cp = 0x80; cp <= 0xFFFF; ++cp) {
        if (cp >= 0xD800 && cp <= 0xDFFF) continue;
        characters.push_back(marc8::EncodeUtf8(cp));
    }
    for (const char* odd : {"\xC0\x80", "\xC1\xBF", "\xE0\x80\xBF", "\xED\xA0\x80", "\xF0\x9F\x98\x80",
                            "\xF0\xA0\x80\x80", "\xF3\xB0\x80\x80"}) {
        characters.emplace_back(odd);
    }
    std::size_t replaced = 0;
    for (const std::string& ch : characters) {
        const bool expected = marc8::SubstituteCharacter(ch).has_value();
        ASSERT_EQ(SubstitutionReplaces(ch), expected) << testing::PrintToString(ch);
        replaced += expected ? 1 : 0;
    }
    EXPECT_GT(replaced, 400u);
}

TEST(DecompositionQuickExit, RefusesEveryTextTheDecompositionMayChange) {
    struct Case {
        std::string_view text;
        const char* why;
    };
    const Case cases[] = {
        {"abc \xC3\xA9", "a precomposed letter is substituted"},
        {"a\xCD\xA0" "bc", "a double-width tilde is split into halves"},
        {"a\xCD\xA1" "bc", "a double-width ligature is split into halves"},
        {"abc\xE9", "a Windows-1252 byte with no continuation octet"},
        {"\xE2\x80", "a character cut short by the end of the text"},
        {"a\xA9z", "a continuation octet without a lead octet"},
        {"\xC3\xA9\xA9", "one continuation octet too many"},
        {"\xF8\x88\x80\x80\x80", "a lead octet no UTF-8 character has"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::string_view first;
        EXPECT_FALSE(DecompositionLeavesAsItIs(c.text, first));
    }
}

TEST(DecompositionQuickExit, LeavesTextOfOtherScriptsAloneAndNamesItsFirstCharacter) {
    struct Case {
        std::string_view text, first;
    };
    const Case cases[] = {
        {"", ""},
        {"plain ASCII\x1F" "bonly", ""},
        {"\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD7\xA2", "\xD7\xA9"},  // Hebrew
        {"Kniga \xE4\xB8\xAD\xE6\x96\x87", "\xE4\xB8\xAD"},             // CJK after ASCII
        {"e\xCC\x81 and a\xCC\x88", "\xCC\x81"},                         // letters already decomposed
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},                        // beyond the BMP
    };
    for (const Case& c : cases) {
        std::string_view first;
        EXPECT_TRUE(DecompositionLeavesAsItIs(c.text, first)) << c.text;
        EXPECT_EQ(first, c.first) << c.text;
        ExpectPassKeepsItsPromise(c.text);
    }
}

TEST(DecompositionQuickExit, KeepsItsPromiseOnRealRecords) {
    std::size_t leftAlone = 0;
    for (const char* name : {"/tests/data/bib_utf8.mrc", "/tests/data/real/rda_sample_536.mrc"}) {
        std::ifstream in(std::string(QUILLMARK_SOURCE_DIR) + name, std::ios::binary);
        ASSERT_TRUE(in) << name;
        // Fields as the record holds them, cut at the field terminator (the
        // directory and leader read as text too, which does no harm).
        std::string field;
        while (std::getline(in, field, '\x1E')) {
            if (ExpectPassKeepsItsPromise(field)) ++leftAlone;
        }
    }
    EXPECT_GT(leftAlone, 1000u);
}

TEST(DecompositionQuickExit, KeepsItsPromiseOnGeneratedText) {
    // Characters of many pages, marks, double-width marks, blanks and stray octets.
    static const std::array<std::string_view, 16> kPieces{
        "a", " ", "  ", "\x1F" "a", "\xC3\xA9", "\xCC\x81", "\xCD\xA0", "\xCD\xA1", "\xD0\x96",
        "\xD7\x90", "\xD8\xA8", "\xE4\xB8\xAD", "\xE2\x80\x94", "\xEF\xB8\xA0", "\xE9", "\xA9",
    };
    std::mt19937 random(1);
    std::uniform_int_distribution<int> piece(0, kPieces.size() - 1), length(0, 12);
    std::size_t leftAlone = 0;
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        for (int n = length(random); n > 0; --n) text += kPieces[static_cast<std::size_t>(piece(random))];
        if (ExpectPassKeepsItsPromise(text)) ++leftAlone;
    }
    EXPECT_GT(leftAlone, 100u);
}

}  // namespace
}  // namespace quillmark::translation
