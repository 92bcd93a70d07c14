// The one forward pass that settles that the decomposition leaves a text as it is
// must never say so of a text the decomposition changes, and must name the
// character the decomposition hands its substitution last; read over a stored
// field piece by piece, it must answer as over the field's text.  Reads
// tests/data/bib_utf8.mrc, tests/data/real/rda_sample_536.mrc and
// tests/data/scripts/scripts-40-utf8.mrc.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "chars/marc8/Substitution.h"
#include "chars/marc8/Utf8Octets.h"
#include "marc/FieldText.h"
#include "marc/SubfieldDelimiter.h"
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

// A data field stored as the load stores it: each subfield's code and text,
// from the field's text after its indicators.
FieldRecord StoredField(std::string_view tag, std::string_view text) {
    FieldRecord field;
    field.Tag = tag;
    field.FirstSubfield = field.LastSubfield = kNoIndex;
    field.SubfieldCount = -1;
    if (IsControlTag(tag)) {
        const int slot = NewSubfieldSlot(field);
        field.Subfields[static_cast<std::size_t>(slot)].Text = text;
        LinkSubfieldAtEnd(field, slot);
        return field;
    }
    for (std::size_t at = text.find(kSubfieldDelimiter); at != std::string_view::npos;) {
        const std::size_t next = text.find(kSubfieldDelimiter, at + 1);
        const std::string_view subfield = text.substr(at + 1, next == std::string_view::npos ? next : next - at - 1);
        const int slot = NewSubfieldSlot(field);
        SubfieldRecord& sf = field.Subfields[static_cast<std::size_t>(slot)];
        sf.Code = subfield.substr(0, 1);
        sf.Text = subfield.substr(std::min<std::size_t>(1, subfield.size()));
        LinkSubfieldAtEnd(field, slot);
        at = next;
    }
    return field;
}

// The field pass answers as the pass over the field's text, names the same first
// character, and keeps the promise of that pass.
void ExpectFieldPassAnswersAsTheTextPass(const FieldRecord& field) {
    const std::string text = FieldText(field);
    std::string_view fieldFirst, textFirst;
    const bool leftAlone = DecompositionLeavesFieldAsItIs(field, fieldFirst);
    EXPECT_EQ(leftAlone, DecompositionLeavesAsItIs(text, textFirst)) << text;
    if (leftAlone) {
        EXPECT_EQ(fieldFirst, textFirst) << text;
    }
    ExpectPassKeepsItsPromise(text);
}

TEST(DecompositionQuickExit, TheFieldPassAnswersAsThePassOverTheFieldTextOnRecordsInManyScripts) {
    std::size_t fields = 0;
    for (const char* name : {"/tests/data/bib_utf8.mrc", "/tests/data/real/rda_sample_536.mrc",
                             "/tests/data/scripts/scripts-40-utf8.mrc"}) {
        std::ifstream in(std::string(QUILLMARK_SOURCE_DIR) + name, std::ios::binary);
        ASSERT_TRUE(in) << name;
        std::string record;
        while (std::getline(in, record, '\x1D')) {
            if (record.size() < 24) continue;
            const std::size_t base = std::stoul(record.substr(12, 5));
            for (std::size_t entry = 24; entry + 12 <= base - 1 && record[entry] != '\x1E'; entry += 12) {
                const std::string tag = record.substr(entry, 3);
                const std::size_t length = std::stoul(record.substr(entry + 3, 4));
                const std::size_t start = std::stoul(record.substr(entry + 7, 5));
                if (base + start + length > record.size() || length == 0) continue;
                // The field without its terminator.
                const std::string data = record.substr(base + start, length - 1);
                SCOPED_TRACE(tag + " " + data);
                ExpectFieldPassAnswersAsTheTextPass(StoredField(tag, data));
                ++fields;
            }
        }
    }
    EXPECT_GT(fields, 2000u);
}

TEST(DecompositionQuickExit, TheFieldPassReadsOnlyWhatTheFieldTextHolds) {
    struct Case {
        FieldRecord field;
        bool leftAlone;
        std::string_view first;
        const char* why;
    };
    std::vector<Case> cases;
    cases.push_back({StoredField("245", "10\x1F" "a\xD7\xA9\xD7\x9C \x1F" "b\xD0\x96"), true, "\xD7\xA9",
                     "the first character of more than one octet in the first subfield that has one"});
    cases.push_back({StoredField("245", "10\x1F" "aplain\x1F" "b\xD0\x99"), false, "", "a letter the tables replace"});
    cases.push_back({StoredField("008", "\xC3\xA9t\xC3\xA9"), false, "", "a control field is its data"});
    cases.push_back({StoredField("001", "\xE4\xB8\xAD"), true, "\xE4\xB8\xAD", "a control field left as it is"});
    {
        // A deleted subfield is no part of the text.
        FieldRecord field = StoredField("245", "10\x1F" "aplain\x1F" "b\xC3\xA9");
        field.Subfields[1].Deleted = true;
        cases.push_back({field, true, "", "a deleted subfield is passed by"});
    }
    {
        // A code of two octets that opens a character its text closes.
        FieldRecord field = StoredField("245", "10\x1F" "aplain");
        field.Subfields[0].Code = "\xD7";
        field.Subfields[0].Text = "\xA9rest";
        cases.push_back({field, false, "", "a character cut between the code and the text"});
    }
    {
        FieldRecord field = StoredField("245", "10\x1F" "a\xC3\xA9");
        field.Subfields[0].NextSubfield = 7;  // no such slot
        cases.push_back({field, true, "", "a damaged list builds no text"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::string_view first = "left over";
        EXPECT_EQ(DecompositionLeavesFieldAsItIs(c.field, first), c.leftAlone);
        if (c.leftAlone) {
            EXPECT_EQ(first, c.first);
        }
    }
}

}  // namespace
}  // namespace quillmark::translation
