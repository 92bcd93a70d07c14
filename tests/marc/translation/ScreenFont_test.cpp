// Field texts to and from the OCLC screen font, and the whole-record byte-table
// passes that nothing in the program runs on its own.
#include "marc/translation/ScreenFont.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "marc/Iso2709.h"
#include "marc/RecordTestSupport.h"
#include "marc/Utf8MarcRecordClass.h"
#include "support/MarcBytes.h"

namespace quillmark {
namespace {

using testing_support::Fields;

using testing_support::kEsc;
using testing_support::MakeRecord;
// Macros and not constants, so that they join with the string literals beside them. The join also
// ends the hex escape: written in one literal, the E of "Emile" would be read as a further digit
// of the octet.
#define ACUTE "\xE2"    // above the letter
#define GRAVE "\xE1"    // above the letter
#define CEDILLA "\xF0"  // below the letter

// Both tables share this row. The first converts marc and expects screen, the second converts
// screen and expects marc.
struct ScreenFontCase {
    const char* name;
    std::string set;   // CharacterSetOut
    std::string marc;  // text in that set
    std::string screen;
};

// Marks move from before their letter to after it. In AboveMarksBeforeOthers, cedilla, acute, c
// gives c, acute, cedilla; two marks of one group swap, so acute, grave, e gives e, grave, acute.
// Marks with no letter after them stay as they are. Under "U" and "L" the text passes through
// whole, delimiter included.
const std::vector<ScreenFontCase> kToScreenFont = {
    {"MarkFollowsItsLetter", "M", ACUTE "Emile", "E" ACUTE "mile"},
    {"MarkInsideAWord", "M", "Ecole d" ACUTE "ete", "Ecole de" ACUTE "te"},
    {"AboveMarksBeforeOthers", "M", "a" CEDILLA ACUTE "c", "ac" ACUTE CEDILLA},
    {"MarksOfOneGroupReversed", "M", "a" ACUTE GRAVE "e", "ae" GRAVE ACUTE},
    {"MarkBeforeALabelFollowsItsLetter", "V", "x" ACUTE "\xC1" "y", "x\x81" ACUTE "y"},
    {"DelimiterAndFill", "V", "\x1F" "a|", "\xDF" "a|"},
    {"LabelsForSymbols", "M", "\xC3 1990 \xC0", "(c) 1990 \x80"},
    {"EscapedSetsThroughV", "M", "H" + kEsc + "b2" + kEsc + "sO x" + kEsc + "p2" + kEsc + "s", "H\x92O x\x82"},
    {"GreekLabel", "M", kEsc + "ga" + kEsc + "s", "[alpha]"},
    {"ScriptSmallLFromO", "O", "\xBE", "\xBE"},
    {"ScriptSmallLFromM", "M", "\xC1", "\xBE"},
    {"Utf8Unchanged", "U", "\xC3\xA9\x1F" "a" ACUTE, "\xC3\xA9\x1F" "a" ACUTE},
    {"WindowsTextUnchanged", "L", "caf\xE9\x1F" "a", "caf\xE9\x1F" "a"},
    {"Empty", "M", "", ""},
    {"OnlyMarks", "V", ACUTE CEDILLA, ACUTE CEDILLA},
};

// No record is loaded: the conversion depends only on the text and the output set, and a new
// object for each row keeps one row's set from reaching the next.
TEST(ScreenFontTest, Marc2OclcScreenFont) {
    for (const auto& c : kToScreenFont) {
        Utf8MarcRecordClass r;
        r.CharacterSetOut(c.set);
        EXPECT_EQ(r.Marc2OclcScreenFont(c.marc), c.screen) << c.name;
    }
}

// Not the first table turned round. Marks of one group keep their screen order here, so acute,
// grave, e sent to the screen font and back returns as grave, acute, e. The octet 0xBE shows how
// the output set decides the result: 0xBE under "O", 0xC1 under "M", and 0xA0 under "U".
const std::vector<ScreenFontCase> kFromScreenFont = {
    {"MarkGoesBeforeItsLetter", "M", ACUTE "Emile", "E" ACUTE "mile"},
    {"MarksKeepTheirScreenOrderInAGroup", "M", "a" GRAVE ACUTE "e", "ae" GRAVE ACUTE},
    // Before a plain letter the other marks come first; before a special character
    // the marks above do.
    {"OtherMarksFirstBeforeALetter", "M", "a" CEDILLA ACUTE "c", "ac" ACUTE CEDILLA},
    {"AboveMarksFirstBeforeASpecialByte", "V", "a" ACUTE CEDILLA "\xC1", "a\x81" ACUTE CEDILLA},
    {"DelimiterAndSubscript", "M", "\x1F" "aH" + kEsc + "b2" + kEsc + "sO", "\xDF" "aH\x92O"},
    {"AlifMark", "V", "\xAE" "a", "\x02" "a"},
    {"MarksLeftAtTheStart", "V", ACUTE, ACUTE},
    {"ScriptSmallLToO", "O", "\xBE", "\xBE"},
    {"ScriptSmallLToM", "M", "\xC1", "\xBE"},
    {"Utf8LeftInV", "U", "\xA0", "\xBE"},
};

TEST(ScreenFontTest, OclcScreenFont2Marc) {
    for (const auto& c : kFromScreenFont) {
        Utf8MarcRecordClass r;
        r.CharacterSetOut(c.set);
        EXPECT_EQ(r.OclcScreenFont2Marc(c.screen), c.marc) << c.name;
    }
}

// An empty label does not mean that the byte stays as it is on the screen: 0xC1 has none, yet the
// first table turns it into 0x81 under "V".
TEST(ScreenFontTest, LabelsOfVBytes) {
    EXPECT_EQ(translation::OclcScreenFontLabel(0xBF), "[gamma]");
    EXPECT_EQ(translation::OclcScreenFontLabel(0x96), "!");
    EXPECT_EQ(translation::OclcScreenFontLabel(0x90), "\x80");
    EXPECT_EQ(translation::OclcScreenFontLabel(0xC1), "");
    EXPECT_EQ(translation::OclcScreenFontLabel(' '), "");
}

// Both sets are "M", so loading leaves the octets as they are for the passes under test. The
// fields differ on purpose: 500 and 880 hold escapes, while 504 has a special octet and no escape.
void LoadMarc8Record(Utf8MarcRecordClass& r) {
    r.CharacterSetIn("M");
    r.CharacterSetOut("M");
    r.MarcRecordIn(MakeRecord({{"001", "x"},
                               {"500", "  \x1F" "a\xC3 x" + kEsc + "p2" + kEsc + "s"},
                               {"504", "  \x1F" "a\xC1 plain"},
                               {"880", "  \x1F" "6245-01" + kEsc + "(NA" + kEsc + "s\xC1"}},
                              testing_support::kMarc8Leader));
}

TEST(ScreenFontTest, TranslateEscapedFieldsLeavesFieldsWithoutEscapes) {
    Utf8MarcRecordClass r;
    LoadMarc8Record(r);
    r.SetUpTranslation(1);  // to "V"
    r.TranslateEscapedFields();
    EXPECT_TRUE(r.MarcRecordTranslated());
    // The 0xC1 in 504 stays because its field has no escape, while the same octet in 880 becomes
    // 0xA0. In 500 the whole escaped superscript shrinks to the one octet 0xC2. The Cyrillic run
    // in 880 keeps its escapes.
    const std::vector<std::string> want = {"001  x", "500    $a\x93 x\xC2",
                                           "504    $a\xC1 plain",
                                           "880    $6245-01" + kEsc + "(NA" + kEsc + "s\xA0"};
    EXPECT_EQ(Fields(r), want);
}

TEST(ScreenFontTest, TranslateAllFieldsResumingOnErrorTranslatesEveryDataField) {
    Utf8MarcRecordClass r;
    LoadMarc8Record(r);
    r.SetUpTranslation(1);
    r.TranslateAllFieldsResumingOnError();
    EXPECT_TRUE(r.MarcRecordTranslated());
    // Only 504 differs from the result of the escaped-fields pass: its 0xC1 is now 0xA0 as well.
    const std::vector<std::string> want = {"001  x", "500    $a\x93 x\xC2",
                                           "504    $a\xA0 plain",
                                           "880    $6245-01" + kEsc + "(NA" + kEsc + "s\xA0"};
    EXPECT_EQ(Fields(r), want);
}

}  // namespace
}  // namespace quillmark
