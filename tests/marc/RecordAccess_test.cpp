// Reading the current field and subfield through the record.
#include <gtest/gtest.h>

#include "RecordTestSupport.h"

namespace quillmark {
namespace {

using testing_support::Fields;
using testing_support::Marc;
using testing_support::Shown;

TEST(RecordAccessTest, NothingCurrentAnswersEmptyOrFalse) {
    Utf8MarcRecordClass r;
    EXPECT_EQ(r.FldText(), "");
    EXPECT_EQ(r.FldTag(), "");
    EXPECT_EQ(r.FldInd(), "");
    // With nothing current, the deleted tests answer true while the other marks answer false, so a
    // caller that skips deleted fields also skips a missing one.
    EXPECT_TRUE(r.FldDeleted());
    EXPECT_FALSE(r.FldChanged());
    EXPECT_FALSE(r.FldBoolean1());
    EXPECT_TRUE(r.SfdDeleted());
    EXPECT_FALSE(r.SfdBoolean1());
    EXPECT_EQ(r.SfdCode(), "");
    // These three calls have no result to compare: the test passes if they return without throwing
    // when no field or subfield is current.
    r.FldDelete();
    r.FldChanged(true);
    r.SfdUndelete();
}

TEST(RecordAccessTest, FieldTextLeavesOutDeletedSubfields) {
    Utf8MarcRecordClass r;
    r.FldAdd("245", "10", Marc("$aOne$bTwo$cThree"));
    // The first move lands on $a and the second on $b, so the delete below takes out the middle
    // subfield.
    r.SfdMoveFirst(true);
    r.SfdMoveNext(true);
    EXPECT_EQ(r.SfdCode(), "b");
    r.SfdDelete(false);
    EXPECT_TRUE(r.SfdDeleted());
    EXPECT_EQ(Shown(r.FldText()), "$aOne$cThree");
    r.SfdUndelete();
    EXPECT_FALSE(r.SfdDeleted());
    EXPECT_EQ(Shown(r.FldText()), "$aOne$bTwo$cThree");
    EXPECT_EQ(r.FldInd1(), "1");
    EXPECT_EQ(r.FldInd2(), "0");
    std::string t, i, x;
    r.FldLoadInfo(t, i, x);
    EXPECT_EQ(t + "|" + i + "|" + Shown(x), "245|10|$aOne$bTwo$cThree");
    // Only the subfields that count for normalization.
    EXPECT_EQ(Shown(r.FldTextNormalizable()), "$aOne$bTwo");
    EXPECT_EQ(r.FldDirectory(), "");
}

TEST(RecordAccessTest, DeletedFieldStaysDeleted) {
    Utf8MarcRecordClass r;
    r.FldAdd("500", "  ", Marc("$aNote"));
    r.FldDelete();
    // Undeleting has no effect on a field, unlike SfdUndelete on a subfield, so FldDelete cannot
    // be taken back this way.
    r.FldUndelete();
    EXPECT_TRUE(r.FldDeleted());
    EXPECT_TRUE(Fields(r).empty());
}

TEST(RecordAccessTest, ClearingChangedMarksLeavesNoCurrentField) {
    Utf8MarcRecordClass r;
    r.FldAdd("100", "1 ", Marc("$aA"));
    r.FldAdd("500", "  ", Marc("$aB"));
    r.FldDelete();
    r.FldChangedClearAll();
    EXPECT_EQ(r.FldPointer(), -1);
    // Passing false visits deleted fields too; with true the next move would never reach the
    // deleted 500, whose mark is tested last.
    r.FldMoveFirst(false);
    EXPECT_FALSE(r.FldChanged());
    r.FldMoveNext(false);
    EXPECT_TRUE(r.FldChanged());  // the deleted field keeps its mark
}

TEST(RecordAccessTest, ControlFieldHasNoIndicators) {
    Utf8MarcRecordClass r;
    r.FldAdd("001", "", "12345");
    EXPECT_EQ(r.FldInd(), "");
    EXPECT_EQ(r.FldInd1(), "");
    EXPECT_TRUE(r.FldIsControl());
    // The data of a control field is held as one subfield with code 9, which is how subfield calls
    // reach it.
    EXPECT_TRUE(r.SfdFindFirst("9"));
    EXPECT_EQ(r.SfdText(), "12345");
}

TEST(RecordAccessTest, CallerMarks) {
    Utf8MarcRecordClass r;
    r.FldAdd("500", "  ", Marc("$aNote$bMore"));
    r.FldBoolean1(true);
    r.FldBoolean2(true);
    EXPECT_TRUE(r.FldBoolean1() && r.FldBoolean2());
    r.SfdBoolean1(true);
    EXPECT_TRUE(r.SfdBoolean1());
    EXPECT_FALSE(r.Sfdboolean2());
    r.Sfdboolean2(true);
    EXPECT_TRUE(r.Sfdboolean2());
}

TEST(RecordAccessTest, AtTopCodeAndTextAreHiddenButFormsAreNot) {
    Utf8MarcRecordClass r;
    r.FldAdd("650", " 0", Marc("$aCats$xHistory"));
    EXPECT_TRUE(r.SfdMoveTop());
    EXPECT_EQ(r.SfdCode(), "");
    EXPECT_EQ(r.SfdText(), "");
    EXPECT_EQ(r.SfdNorm(), "CATS");
    EXPECT_FALSE(r.SfdDeleted());
    // Leaving the top lands on the first subfield, $a, and not on the second: the top is a place
    // before $a even though SfdNorm already answers with the form of $a.
    EXPECT_TRUE(r.SfdMoveNext(true));
    EXPECT_EQ(r.SfdCode(), "a");
    EXPECT_EQ(r.SfdText(), "Cats");
}

TEST(RecordAccessTest, SubfieldTextHelpers) {
    Utf8MarcRecordClass r;
    EXPECT_EQ(Shown(r.SfdDelim("abc")), "$a");
    EXPECT_EQ(Shown(r.SfdDelim("")), "$");
    std::string code = " \x1Fx ";
    // SfdMake also rewrites the code passed to it: blanks and the delimiter are stripped, so "
    // \x1Fx " becomes "x".
    EXPECT_EQ(Shown(r.SfdMake(code, "text")), "$xtext");
    EXPECT_EQ(code, "x");
    code = "yz";
    // The code is cut to its first character, "yz" to "y", even when the empty text makes the
    // result empty.
    EXPECT_EQ(r.SfdMake(code, ""), "");
    EXPECT_EQ(code, "y");
    code = "  ";
    EXPECT_EQ(r.SfdMake(code, "text"), "");
    EXPECT_EQ(code, "");
}

TEST(RecordAccessTest, FieldSearchesThroughTheRecord) {
    Utf8MarcRecordClass r;
    r.FldAdd("100", "1 ", Marc("$aSmith, John"));
    r.FldAdd("650", " 0", Marc("$aCats$xHistory"));
    r.FldAdd("650", " 0", Marc("$aDogs"));
    EXPECT_TRUE(r.FldFindFirst("650", "dogs"));
    EXPECT_EQ(Shown(r.FldText()), "$aDogs");
    // Case and punctuation do not count: "smith john" finds "Smith, John".
    EXPECT_TRUE(r.FldFindFirst("1XX", "smith john"));
    // The text is a prefix of the whole field's form, so "cats hist" runs from $a into $x, while
    // "history" alone fails because it is not at the start.
    EXPECT_TRUE(r.FldFindFirst("650", "cats hist"));
    EXPECT_FALSE(r.FldFindFirst("650", "history"));
    EXPECT_TRUE(r.TagCompare("6XX", "650"));
    // The failed search for "history" left no field current, so there is no next tag to give.
    EXPECT_EQ(r.FldNextTag(), "");
}

}  // namespace
}  // namespace quillmark
