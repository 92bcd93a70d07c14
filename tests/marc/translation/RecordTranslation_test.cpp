// The record object's translation members: they read the record's sets and options.
#include <gtest/gtest.h>

#include <string>

#include "marc/Utf8MarcRecordClass.h"
#include "support/MarcBytes.h"

namespace quillmark {
namespace {

using testing_support::kD;

// The mark 0xE2 stands before its letter in MARC-8 and after it in UTF-8, so 0xE2 e becomes e,
// U+0301. The escape to the Cyrillic set, the octet A and the escape back become the one character
// U+0430.
TEST(RecordTranslationTest, FieldTranslationsUseTheRecordsSets) {
    Utf8MarcRecordClass record;
    std::string ind = "  ", field = kD + "ae\xE2" "e" "\x1B(NA\x1B(B";
    bool changed = false, error = false;
    record.TranslateMarc2Utf8OneField("a", "500", ind, field, changed, error);
    EXPECT_EQ(field, kD + "aee\xCC\x81\xD0\xB0");
    EXPECT_TRUE(changed);

    record.CharacterSetOut("M");
    std::string codes;
    changed = false;
    record.TranslateUtf82MarcOneField(codes, "500", field, changed, error);
    EXPECT_EQ(field, kD + "ae\xE2" "e" "\x1B(NA\x1B(B");
    EXPECT_FALSE(error);
}

// 0xC1 never occurs in valid UTF-8, yet the second answer is "U": with the text unchanged, the
// octet at offset 9 of the leader decides.
TEST(RecordTranslationTest, CensusOfAGivenRecord) {
    Utf8MarcRecordClass record;
    std::string rec(24, '0');
    rec += "abc\xC1";
    EXPECT_EQ(record.CharacterizeCharacterSet(rec), "Y");
    rec[9] = 'a';
    EXPECT_EQ(record.CharacterizeCharacterSet(rec), "U");
}

// The cedilla goes below the letter and has a lower combining class than the two marks above, so
// it comes out first. Acute stays before grave, as pushed. A flush also empties the buffer, or
// marks would leak onto the next letter.
TEST(RecordTranslationTest, MarkBufferKeepsOrderWithinAClass) {
    Utf8MarcRecordClass record;
    record.PushCombiningMark("\xCC\x81");  // acute
    record.PushCombiningMark("\xCC\xA7");  // cedilla
    record.PushCombiningMark("\xCC\x80");  // grave
    EXPECT_EQ(record.FlushCombiningMarks(), "\xCC\xA7\xCC\x81\xCC\x80");
    EXPECT_EQ(record.FlushCombiningMarks(), "");
}

// With no set chosen the output is UTF-8, and the accented letter comes out decomposed.
TEST(RecordTranslationTest, WindowsTextFollowsTheOutputSet) {
    Utf8MarcRecordClass record;
    EXPECT_EQ(record.MsoftAscii2Marc("\xE9"), "e\xCC\x81");
    record.CharacterSetOut("V");
    EXPECT_EQ(record.MsoftAscii2Marc("\xB0"), "\x90");
}

TEST(RecordTranslationTest, OnlyMarc8Characters) {
    Utf8MarcRecordClass record;
    EXPECT_TRUE(record.Utf8TextContainsOnlyMarc8Characters("abc e\xCC\x81"));
    EXPECT_FALSE(record.Utf8TextContainsOnlyMarc8Characters("\xE2\x86\x92"));
}

// Switched off, the one mark U+0361 between t and s is split: U+FE20 after the t, U+FE21 after the
// s. Switched on, the two halves join into U+0361 after the t and nothing follows the s.
TEST(RecordTranslationTest, DoubleWidthSwitch) {
    Utf8MarcRecordClass record;
    EXPECT_FALSE(record.UseDoubleWidthDiacritics());
    EXPECT_EQ(record.AdjustDoubleHalfDiacritics("at\xCD\xA1s"), "at\xEF\xB8\xA0s\xEF\xB8\xA1");
    record.UseDoubleWidthDiacritics(true);
    EXPECT_EQ(record.AdjustDoubleHalfDiacritics("t\xEF\xB8\xA0s\xEF\xB8\xA1"), "t\xCD\xA1s");
}

}  // namespace
}  // namespace quillmark
