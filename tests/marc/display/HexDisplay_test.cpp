// Hexadecimal and UTF-16 displays of field text, and the way back.
#include <gtest/gtest.h>

#include "marc/Utf8MarcRecordClass.h"
#include "support/MarcBytes.h"

namespace quillmark {
namespace {

using testing_support::kD;

struct Displays : ::testing::Test {
    Utf8MarcRecordClass utf8;
    Utf8MarcRecordClass marc8;
    void SetUp() override { marc8.CharacterSetOut("M"); }
};

TEST_F(Displays, EmptyAndPlainAsciiAndDelimiters) {
    for (Utf8MarcRecordClass* r : {&utf8, &marc8}) {
        EXPECT_EQ(r->Marc2HexDisplay(""), "");
        EXPECT_EQ(r->Marc2Utf16Display(""), "");
        EXPECT_EQ(r->Marc2HexDisplay(" Plain ~text!"), " Plain ~text!");
        EXPECT_EQ(r->Marc2HexDisplay(kD + "aAbc " + kD + "bDef"), "|aAbc |bDef");
        EXPECT_EQ(r->Marc2Utf16Display(kD + "aAbc " + kD + "bDef"), "|aAbc |bDef");
    }
}

TEST_F(Displays, Utf8ShowsOctetsOfCharactersAndKeepsControlOctets) {
    EXPECT_EQ(utf8.Marc2HexDisplay("caf\xC3\xA9"), "caf\\&HC3\\&HA9");
    // The literal is split because "\x1Bb" would be read as one longer hexadecimal escape.
    EXPECT_EQ(utf8.Marc2HexDisplay("a\x1B" "b"), "a\x1B" "b");
    // A character cut off by the end: the octets present.
    EXPECT_EQ(utf8.Marc2HexDisplay("x\xE9\xBE"), "x\\&HE9\\&HBE");
    EXPECT_EQ(utf8.Marc2Utf16Display("caf\xC3\xA9"), "caf[U+00E9]");
    // U+1F600 lies above U+FFFF, so its two surrogates D83D and DE00 stand together in one pair of
    // brackets.
    EXPECT_EQ(utf8.Marc2Utf16Display("\xF0\x9F\x98\x80"), "[U+D83DDE00]");
}

TEST_F(Displays, Marc8ShowsControlAndHighOctets) {
    EXPECT_EQ(marc8.Marc2HexDisplay("\xE2" "e"), "\\&HE2e");
    // MARC-8 shows 1B as a notation where UTF-8 copies it; 7F is copied here too.
    EXPECT_EQ(marc8.Marc2HexDisplay("a\x1B" "b\x7F"), "a\\&H1Bb\x7F");
    EXPECT_EQ(marc8.Marc2Utf16Display("\xE2" "e"), "\\&HE2e");
}

TEST_F(Displays, BackToMarcTextReadsDigitsInEitherCase) {
    EXPECT_EQ(utf8.HexDisplay2Marc("\\&HC3\\&HA9"), "\xC3\xA9");
    EXPECT_EQ(utf8.HexDisplay2Marc("|a\\&H41"), kD + "aA");
    EXPECT_EQ(utf8.HexDisplay2Marc("\\&Hc3"), "\xC3");
    // 7C is the bar, and a decoded bar becomes a delimiter just as a typed one does.
    EXPECT_EQ(utf8.HexDisplay2Marc("\\&H7C"), kD);
    EXPECT_EQ(utf8.HexDisplay2Marc("ab\\&H"), "ab");
    // A decoded backslash that starts a notation is decoded again.
    EXPECT_EQ(utf8.HexDisplay2Marc("\\&H5C&H41"), "A");
}

TEST_F(Displays, BackToMarcTextNeverMakesTerminators) {
    // 1E and 1D end fields and records, so decoding them would split the record. Their notations
    // stay as text, while the 41 after them is still decoded to A.
    EXPECT_EQ(utf8.HexDisplay2Marc("a\\&H1Eb\\&H1D\\&H41"), "a\\&H1Eb\\&H1DA");
}

TEST_F(Displays, HexDisplayRoundTripsTextWithoutBars) {
    const std::string text = kD + "aStra\xC3\x9F" "e " + kD + "b\xE4\xB8\xAD\x1B";
    // A bar in the source would come back as a delimiter, so this text has none.
    EXPECT_EQ(utf8.HexDisplay2Marc(utf8.Marc2HexDisplay(text)), text);
}

}  // namespace
}  // namespace quillmark
