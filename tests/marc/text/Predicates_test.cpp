// Character predicates in both encodings.
#include "marc/text/Predicates.h"

#include <gtest/gtest.h>

#include <string>

#include "FakeChars.h"

namespace quillmark::text {
namespace {

std::string B(unsigned b) { return std::string(1, static_cast<char>(b)); }
const TextContext kUtf8{true, 'U', 'U', {}};
const TextContext kMarc8{false, 'M', 'M', {}};
// Differs from kMarc8 by its set letters alone, so a different answer for the same octet comes
// from the set.
const TextContext kVoyager{false, 'V', 'V', {}};

// UTF-8 characters are judged by the category table, which leaves out characters such as U+10400,
// and MARC-8 octets by lists. A combining mark is no letter in either encoding, and neither is
// empty text.
TEST(PredicatesTest, LettersByCategoryOrOctetLists) {
    testing::FakeChars chars;
    EXPECT_TRUE(CharIsAlpha("\xC3\xA9", kUtf8, chars));
    EXPECT_TRUE(CharIsAlpha("\xE4\xB8\x80", kUtf8, chars));
    EXPECT_FALSE(CharIsAlpha("5", kUtf8, chars));
    EXPECT_FALSE(CharIsAlpha("\xCC\x81", kUtf8, chars));
    EXPECT_FALSE(CharIsAlpha("", kUtf8, chars));
    EXPECT_TRUE(CharIsUpper("\xC3\x89", kUtf8, chars));
    EXPECT_FALSE(CharIsUpper("\xF0\x90\x90\x80", kUtf8, chars));  // not in the table: no capital
    EXPECT_TRUE(CharIsLower("\xC3\x9F", kUtf8, chars));
    EXPECT_FALSE(CharIsLower("\xC3\x89", kUtf8, chars));
    EXPECT_TRUE(CharIsUpper(B(0xA2), kMarc8, chars));
    EXPECT_TRUE(CharIsLower(B(0xB2), kMarc8, chars));
    EXPECT_FALSE(CharIsAlpha(B(0xE2), kMarc8, chars));
    EXPECT_FALSE(CharIsAlpha(B(0xB7), kMarc8, chars));
    // Not lower case here, although CharCategory gives "Ll" for the same octet below; the two
    // answers come apart for this octet.
    EXPECT_FALSE(CharIsLower(B(0xBA), kMarc8, chars));
    EXPECT_FALSE(CharIsAlpha("", kMarc8, chars));
}

// The value parameter works both ways: what it holds on entry tells whether a value is wanted. It
// is reset to 0 before most checks so that a digit found in it must come from the call that
// follows.
TEST(PredicatesTest, CharIsNumericGivesTheDigitValue) {
    testing::FakeChars chars;
    int v = 0;
    EXPECT_TRUE(CharIsNumeric("7", v, kUtf8, chars));
    EXPECT_EQ(v, 7);
    v = 0;
    EXPECT_TRUE(CharIsNumeric("7", v, kMarc8, chars));
    EXPECT_EQ(v, 7);
    // With this value on entry the answer is still true, but the variable is left as it was.
    v = kNoValueWanted;
    EXPECT_TRUE(CharIsNumeric("7", v, kMarc8, chars));
    EXPECT_EQ(v, kNoValueWanted);
    v = 0;
    EXPECT_TRUE(CharIsNumeric("\xD9\xA3", v, kUtf8, chars));
    EXPECT_EQ(v, 3);
    EXPECT_FALSE(CharIsNumeric("\xC2\xB2", v, kUtf8, chars));
    v = 0;
    // The low half of the octet is the digit: 0xC5 gives 5 and 0xD9 gives 9. 0xCA would give 10
    // and is refused.
    EXPECT_TRUE(CharIsNumeric(B(0xC5), v, kVoyager, chars));
    EXPECT_EQ(v, 5);
    EXPECT_TRUE(CharIsNumeric(B(0xD9), v, kVoyager, chars));
    EXPECT_EQ(v, 9);
    EXPECT_FALSE(CharIsNumeric(B(0xCA), v, kVoyager, chars));
    // In standard MARC-8 0xC3 is the copyright sign, not a superscript three.
    EXPECT_FALSE(CharIsNumeric(B(0xC3), v, kMarc8, chars));
    v = 0;
    // A digit right after its opening escape is accepted, but the same text with the closing
    // escape behind it is not, nor is an escape alone.
    EXPECT_TRUE(CharIsNumeric("\x1Bp5", v, kMarc8, chars));
    EXPECT_EQ(v, 5);
    EXPECT_FALSE(CharIsNumeric("\x1Bp5\x1Bs", v, kMarc8, chars));
    EXPECT_FALSE(CharIsNumeric("\x1B", v, kMarc8, chars));
    EXPECT_FALSE(CharIsNumeric("", v, kMarc8, chars));
}

// Empty text passes here because no character fails, whereas CharIsNumeric refuses it. The
// Arabic-Indic digits are tested in UTF-8 alone, where they are single characters.
TEST(PredicatesTest, StringIsNumericAllowsListedCharacters) {
    testing::FakeChars chars;
    for (const TextContext& ctx : {kUtf8, kMarc8}) {
        EXPECT_TRUE(StringIsNumeric("1999", "", ctx, chars));
        EXPECT_TRUE(StringIsNumeric("1999-", "-", ctx, chars));
        EXPECT_FALSE(StringIsNumeric("19a9", "", ctx, chars));
        EXPECT_TRUE(StringIsNumeric("", "", ctx, chars));
    }
    EXPECT_TRUE(StringIsNumeric("\xD9\xA1\xD9\xA9", "", kUtf8, chars));
}

TEST(PredicatesTest, CharCategoryByEncoding) {
    testing::FakeChars chars;
    struct Case { std::string c; const TextContext* ctx; const char* want; };
    // Set 'M' with 'V' as the last letter: 0xC3 is then a digit ("Nd"), where plain MARC-8 gives
    // "Po", so the last letter takes part in the choice.
    const TextContext marc8FromVoyager{false, 'M', 'V', {}};
    // Empty text gives "Cc" in both encodings. In UTF-8, "ZZ" and an empty category are different
    // answers: U+00B2 gets the first, and U+10400, which the table lacks, the second.
    const Case cases[] = {
        {"A", &kMarc8, "Lu"}, {" ", &kMarc8, "Zs"}, {"(", &kMarc8, "Ps"}, {B(0xE4), &kMarc8, "Mn"},
        {B(0xC3), &marc8FromVoyager, "Nd"}, {B(0xC3), &kMarc8, "Po"}, {B(0xC8), &kMarc8, "Nd"},
        {B(0x1C), &kMarc8, "Po"}, {"", &kMarc8, "Cc"}, {":", &kMarc8, "Po"}, {B(0xE0), &kMarc8, "Mn"},
        {B(0xDA), &kMarc8, "Po"}, {B(0xD3), &kMarc8, "Nd"}, {B(0xBA), &kMarc8, "Ll"}, {"", &kUtf8, "Cc"},
        {"\xC2\xB2", &kUtf8, "ZZ"}, {"\xF0\x90\x90\x80", &kUtf8, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(CharCategory(c.c, *c.ctx, chars), c.want) << c.c;
}

// Marks follow their letter in UTF-8 and precede it in MARC-8, yet "e" is found in both. Text made
// of marks alone gives an empty result.
TEST(PredicatesTest, LastNondiacriticCharacterPassesOverMarks) {
    testing::FakeChars chars;
    EXPECT_EQ(LastNondiacriticCharacter("e\xCC\x81", kUtf8, chars), "e");
    EXPECT_EQ(LastNondiacriticCharacter("\xCC\x81", kUtf8, chars), "");
    EXPECT_EQ(LastNondiacriticCharacter("\xCC\x81\xCC\x82", kUtf8, chars), "");
    EXPECT_EQ(LastNondiacriticCharacter("", kUtf8, chars), "");
    // U+20DD, an enclosing mark, is not passed over and is itself the result.
    EXPECT_EQ(LastNondiacriticCharacter("a\xE2\x83\x9D", kUtf8, chars), "\xE2\x83\x9D");
    EXPECT_EQ(LastNondiacriticCharacter(B(0xE2) + "e", kMarc8, chars), "e");
}

}  // namespace
}  // namespace quillmark::text
