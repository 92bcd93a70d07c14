// The MARC-8 members of the character object: the by-reference conventions its
// callers rely on, and the current character that Marc8Char sets.
#include "chars/Utf8CharClass.h"

#include <gtest/gtest.h>

#include <string>

namespace quillmark {
namespace {

// Checks the MARC-8 side of Utf8CharClass: setting the current character from a MARC-8 byte, the
// two static translators with their output parameters, and the category of the current character.
// Failing input matters as much as good input here, since some outputs are reset on an error and
// others keep what the caller put in. The variables are therefore filled with telling values
// before the calls.
TEST(Marc8Char, SingleByteIsLatinUnderV) {
    Utf8CharClass c;
    c.Marc8Char("\xA1");
    EXPECT_EQ(c.Utf8Char(), "\xC5\x81");  // U+0141
    c.Marc8Char("\xC1");
    EXPECT_EQ(c.Utf8Char(), "\xC2\xB9");  // superscript one under "V"
}

TEST(Marc8Char, UpdatesEveryFormOfTheCharacter) {
    Utf8CharClass c;
    c.Utf8Char("A");
    // The set letter, the table and the byte come in one string: byte 7E of table 8 under "M".
    c.Marc8Char("M8\x7E");
    EXPECT_EQ(c.Utf8Char(), "\xCF\xA1");  // U+03E1
    EXPECT_EQ(c.UcsHex(), "03E1");
    EXPECT_EQ(c.UcsChar(), std::string("\x03\xE1"));
    // The UTF-8 octets read as one number, CF times 256 plus A1.
    EXPECT_EQ(c.Utf8CharAsc(), 0xCFA1);
}

TEST(Marc8Char, ByteWithoutMappingLeavesTheCharacter) {
    Utf8CharClass c;
    c.Utf8Char("Z");
    c.Marc8Char("M5\x4F");
    EXPECT_EQ(c.Utf8Char(), "Z");
    // None of these three inputs yields a character, so "Z" stays current in each of its forms.
    c.Marc8Char("");
    c.Marc8Char("M1");      // no byte
    c.Marc8Char("MZ\x41");  // no such table
    EXPECT_EQ(c.Utf8Char(), "Z");
    EXPECT_EQ(c.UcsHex(), "005A");
}

TEST(TranslateMarc2Utf8OneCharacter, SetsAllThreeOutputs) {
    std::string utf8 = "stale";
    bool changed = true;
    bool error = true;
    Utf8CharClass::TranslateMarc2Utf8OneCharacter("M", "1", "\xE1", utf8, changed, error);
    EXPECT_EQ(utf8, "\xCC\x80");
    EXPECT_TRUE(changed);
    EXPECT_FALSE(error);
    // The outputs still hold the values of the call before, so this shows that a failure clears
    // the text and the changed flag.
    Utf8CharClass::TranslateMarc2Utf8OneCharacter("M", "5", "\xE0", utf8, changed, error);
    EXPECT_EQ(utf8, "");
    EXPECT_FALSE(changed);
    EXPECT_TRUE(error);
}

TEST(TranslateUtf82MarcOneCharacter, OverwritesTableAndKeepsCallerValuesOnError) {
    std::string table = "5";
    std::string marc8 = "keep";
    bool changed = true;
    bool error = false;
    Utf8CharClass::TranslateUtf82MarcOneCharacter("M", table, "A", marc8, changed, error);
    EXPECT_EQ(table, "1");
    EXPECT_EQ(marc8, "A");
    EXPECT_FALSE(changed);

    marc8 = "keep";
    // Set to true again because the call above made it false; otherwise a kept value could not be
    // told from a cleared one.
    changed = true;
    Utf8CharClass::TranslateUtf82MarcOneCharacter("M", table, "\t", marc8, changed, error);
    EXPECT_TRUE(error);
    EXPECT_EQ(marc8, "keep");
    EXPECT_TRUE(changed);

    // A table other than "1" shows that the failing call resets it. Unlike the tab above, this
    // character also empties the MARC-8 text.
    table = "7";
    Utf8CharClass::TranslateUtf82MarcOneCharacter("M", table, "\xC3\xA9", marc8, changed, error);
    EXPECT_TRUE(error);
    EXPECT_EQ(marc8, "");
    EXPECT_EQ(table, "1");

    // The error flag is still true from the call before and must be cleared by this one.
    Utf8CharClass::TranslateUtf82MarcOneCharacter("M", table, "\xD1\x91", marc8, changed, error);
    EXPECT_FALSE(error);
    EXPECT_EQ(marc8, "\xC4");
    EXPECT_EQ(table, ":");
    EXPECT_TRUE(changed);
}

TEST(Utf8CharCategoryMarc8, ClassifiesTheCurrentCharacter) {
    Utf8CharClass c;
    EXPECT_EQ(c.Utf8CharCategoryMarc8(), "1");  // no character
    c.Utf8Char("\t");
    EXPECT_EQ(c.Utf8CharCategoryMarc8(), "1");
    c.Utf8Char("\xC3\xA9");
    EXPECT_EQ(c.Utf8CharCategoryMarc8(), "?");
    c.Utf8Char("\xE2\x81\xB9");  // U+2079
    EXPECT_EQ(c.Utf8CharCategoryMarc8(), "3");
    c.Utf8Char("\xEF\xAC\x9E");  // U+FB1E
    EXPECT_EQ(c.Utf8CharCategoryMarc8(), "5");
    c.Utf8Char("\xF0\x9F\x98\x80");
    EXPECT_EQ(c.Utf8CharCategoryMarc8(), "?");
}

}  // namespace
}  // namespace quillmark
