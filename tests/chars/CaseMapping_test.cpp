// The character model's case tables.
#include "chars/CaseMapping.h"
#include "chars/Utf8CharClass.h"
#include "chars/Utf8Codec.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace quillmark {
namespace {

// Looks up the lower and upper forms of hand-picked characters through Utf8CharClass, then checks
// properties that must hold for every entry of the two tables. ExpectCases sets a character from
// its octets and asks for both forms, comparing them with UTF-8 strings. The table loops go around
// the class and read LowerCaseTable and UpperCaseTable directly. A change to a table therefore has
// to agree with the samples, the lists of one-way characters and the entry counts together.
std::string U(char32_t cp) { return utf8::Encode(cp); }

// Both results are stated for each character, so one with no mapping in a direction repeats itself
// there, as 0x00B5 does for lower.
struct Case {
    char32_t from;
    std::string lower, upper;  // expected results
};

void ExpectCases(const char* rule, std::initializer_list<Case> cases) {
    for (const auto& k : cases) {
        // A new object for each case keeps the state of one character from reaching the next.
        Utf8CharClass c;
        c.Utf8Char(U(k.from));
        EXPECT_EQ(c.Utf8CharLCase(), k.lower) << rule << ": U+" << std::hex << static_cast<unsigned>(k.from);
        EXPECT_EQ(c.Utf8CharUCase(), k.upper) << rule << ": U+" << std::hex << static_cast<unsigned>(k.from);
    }
}

// Most pairs are entered from both ends and must give the same two results. Where Unicode's full
// mapping would be a sequence, the table has one character: 0x1F80 goes up to 0x1F88.
TEST(CaseMappingTest, PairsMapBothWays) {
    ExpectCases("pairs", {{0x0049, "i", "I"},
                          {0x0069, "i", "I"},
                          {0x00C0, "\xC3\xA0", "\xC3\x80"},
                          {0x00E0, "\xC3\xA0", "\xC3\x80"},
                          {0x00FF, "\xC3\xBF", "\xC5\xB8"},
                          {0x0178, "\xC3\xBF", "\xC5\xB8"},
                          {0x03A3, U(0x03C3), U(0x03A3)},
                          {0x0410, U(0x0430), U(0x0410)},
                          {0x0400, U(0x0450), U(0x0400)},
                          {0x0531, U(0x0561), U(0x0531)},
                          {0x1E00, U(0x1E01), U(0x1E00)},
                          {0x1F80, U(0x1F80), U(0x1F88)},
                          {0x1FB3, U(0x1FB3), U(0x1FBC)},
                          {0x1FBC, U(0x1FB3), U(0x1FBC)},
                          {0x216B, U(0x217B), U(0x216B)},
                          {0x24B6, U(0x24D0), U(0x24B6)},
                          {0xFF21, U(0xFF41), U(0xFF21)},
                          {0x0253, U(0x0253), U(0x0181)},
                          {0x0181, U(0x0253), U(0x0181)}});
}

// The upper form here belongs to another pair, so lowering it does not lead back: 0x03C2 goes up
// to 0x03A3, which goes down to 0x03C3. Letters such as 0x01C5 stand between the two cases and
// differ from both of their results.
TEST(CaseMappingTest, OneWayMappings) {
    ExpectCases("one way", {{0x00B5, U(0x00B5), U(0x039C)},
                            {0x03C2, U(0x03C2), U(0x03A3)},
                            {0x03F2, U(0x03F2), U(0x03A3)},  // not to U+03F9
                            {0x0345, U(0x0345), U(0x0399)},
                            {0x1E9B, U(0x1E9B), U(0x1E60)},
                            {0x01C5, U(0x01C6), U(0x01C4)},
                            {0x01C8, U(0x01C9), U(0x01C7)},
                            {0x01CB, U(0x01CC), U(0x01CA)},
                            {0x01F2, U(0x01F3), U(0x01F1)},
                            {0x01C4, U(0x01C6), U(0x01C4)},
                            {0x01C6, U(0x01C6), U(0x01C4)}});
}

// The mapped character can take fewer octets than its source: 0x212A has three and its lower form
// "k" has one. Code that maps text in place cannot assume equal lengths.
TEST(CaseMappingTest, ShorterResults) {
    ExpectCases("shorter", {{0x0130, "i", U(0x0130)},
                            {0x0131, U(0x0131), "I"},
                            {0x017F, U(0x017F), "S"},
                            {0x1FBE, U(0x1FBE), "\xCE\x99"},
                            {0x2126, "\xCF\x89", U(0x2126)},
                            {0x212A, "k", U(0x212A)},
                            {0x212B, "\xC3\xA5", U(0x212B)}});
    // No mapping may grow, so text mapped character by character fits in the space it had before.
    for (auto table : {chars::LowerCaseTable(), chars::UpperCaseTable()}) {
        for (const auto& p : table) EXPECT_LE(U(p.to).size(), U(p.from).size()) << std::hex << unsigned(p.from);
    }
}

// A character without an entry is its own lower and upper form, even where Unicode pairs it with
// another: 0x10400 and 0x10428 both stay as they are.
TEST(CaseMappingTest, CharactersOutsideTheTablesComeBackUnchanged) {
    ExpectCases("unlisted", {{0x00DF, U(0x00DF), U(0x00DF)},
                             {0x00D7, U(0x00D7), U(0x00D7)},
                             {0x1E9E, U(0x1E9E), U(0x1E9E)},
                             {0x2C00, U(0x2C00), U(0x2C00)},
                             {0x10A0, U(0x10A0), U(0x10A0)},
                             {0x0220, U(0x0220), U(0x0220)},
                             {0x019E, U(0x019E), U(0x019E)},
                             {0x0250, U(0x0250), U(0x0250)},
                             {0x04CF, U(0x04CF), U(0x04CF)},
                             {0x10400, U(0x10400), U(0x10400)},
                             {0x10428, U(0x10428), U(0x10428)}});
    // An object that was never given a character answers with empty forms.
    Utf8CharClass c;
    EXPECT_EQ(c.Utf8CharLCase(), "");
    EXPECT_EQ(c.Utf8CharUCase(), "");
    // Plain two-octet arithmetic would turn C1 81 into 0x41. The octets must come back as they
    // are, neither read as "A" nor lowered to "a".
    c.Utf8Char("\xC1\x81");  // overlong A
    EXPECT_EQ(c.Utf8CharLCase(), "\xC1\x81");
    EXPECT_EQ(c.Utf8CharUCase(), "\xC1\x81");
}

TEST(CaseMappingTest, ReadingACaseFormLeavesTheCharacterCurrent) {
    Utf8CharClass c;
    // 0x0130 suits this test because its lower form is shorter: if the lookup replaced the current
    // character, the octet count would fall from 2 to 1.
    c.Utf8Char("\xC4\xB0");
    const std::string category = c.Utf8CharCategory();
    EXPECT_EQ(c.Utf8CharLCase(), "i");
    EXPECT_EQ(c.Utf8CharUCase(), "\xC4\xB0");
    EXPECT_EQ(c.Utf8Char(), "\xC4\xB0");
    EXPECT_EQ(c.Utf8CharOctets(), 2);
    // The integer form is the octets packed with the first one highest, so C4 B0 reads as 0xC4B0
    // and not as the code point 0x0130.
    EXPECT_EQ(c.Utf8CharAsc(), 0xC4B0);
    EXPECT_EQ(c.Utf8CharCategory(), category);
}

// The tables undo each other everywhere but for the characters that Unicode maps
// one way only.
TEST(CaseMappingTest, TablesAreInversesExceptForTheOneWayCharacters) {
    const std::set<char32_t> notLowerThenUpper = {0x0130, 0x01C5, 0x01C8, 0x01CB, 0x01F2, 0x2126, 0x212A, 0x212B};
    const std::set<char32_t> notUpperThenLower = {0x00B5, 0x0131, 0x017F, 0x01C5, 0x01C8, 0x01CB, 0x01F2, 0x0345,
                                                  0x1FBE, 0x03C2, 0x03F2, 0x03D0, 0x03D1, 0x03D5, 0x03D6, 0x03F0,
                                                  0x03F1, 0x1E9B};
    std::set<char32_t> foundLU, foundUL;
    for (const auto& p : chars::LowerCaseTable()) {
        // The lookups take packed octets, hence IntegerOf, and give no value for an unlisted
        // character, which then stands for itself. For 0x0130 the way is "i", then "I", which is
        // not the start, so it is collected.
        const auto back = chars::UpperCaseOf(utf8::IntegerOf(p.to));
        if (back.value_or(p.to) != p.from) foundLU.insert(p.from);
    }
    for (const auto& p : chars::UpperCaseTable()) {
        const auto back = chars::LowerCaseOf(utf8::IntegerOf(p.to));
        if (back.value_or(p.to) != p.from) foundUL.insert(p.from);
    }
    // Comparing whole sets catches a new one-way entry as well as a listed character that has
    // begun to map back.
    EXPECT_EQ(foundLU, notLowerThenUpper);
    EXPECT_EQ(foundUL, notUpperThenLower);
}

// The sizes fit the sets above: 696 less 8 one-way characters and 706 less 18 both leave 688
// entries that undo each other.
TEST(CaseMappingTest, TablesHaveTheStatedSizes) {
    EXPECT_EQ(chars::LowerCaseTable().size(), 696u);
    EXPECT_EQ(chars::UpperCaseTable().size(), 706u);
}

}  // namespace
}  // namespace quillmark
