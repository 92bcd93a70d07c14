// Storing subfields beside the current one, and shifting them.
#include <gtest/gtest.h>

#include "RecordTestSupport.h"
#include "marc/RecordCursorHooks.h"

namespace quillmark {
namespace {

using testing_support::Marc;
using testing_support::Shown;

// These tests build a field with FldAdd, which makes it current, place the subfield cursor, then
// insert or shift and compare the field's text with "$" shown for the delimiter. Where text is not
// enough, this helper reads the stored field itself: its subfields sit in an array of slots
// chained by index, with -1 ending the chain. It needs a current field, and the tests ask for it
// anew after a change instead of keeping the reference.
const FieldRecord& CurrentField(Utf8MarcRecordClass& r) { return RecordCursorHooks::Fields(r)[r.FldPointer()]; }

TEST(RecordSubfieldInsertTest, FirstSubfieldOfAnEmptyField) {
    Utf8MarcRecordClass r;
    r.FldAdd("500", "  ", "");
    r.SfdInsertAfter("a", "Note");
    const FieldRecord& f = CurrentField(r);
    EXPECT_EQ(f.FirstSubfield, 0);
    EXPECT_EQ(f.LastSubfield, 0);
    // Capacity is the highest slot index, not a count: 5 means slots 0 to 5, room for six
    // subfields.
    EXPECT_EQ(f.SubfieldCapacity, 5);
    EXPECT_EQ(r.SfdPointer(), 0);
    EXPECT_TRUE(r.FldChanged());
}

TEST(RecordSubfieldInsertTest, SeventhSubfieldGrowsTheArray) {
    Utf8MarcRecordClass r;
    r.FldAdd("500", "  ", Marc("$a1$b2$c3$d4$e5$f6"));
    EXPECT_EQ(CurrentField(r).SubfieldCapacity, 5);
    // Six subfields fill slots 0 to 5, so the seventh needs slot 6 and the array grows by five, to
    // 10.
    r.SfdAdd("g", "7");
    EXPECT_EQ(CurrentField(r).SubfieldCapacity, 10);
    EXPECT_EQ(Shown(r.FldText()), "$a1$b2$c3$d4$e5$f6$g7");
}

TEST(RecordSubfieldInsertTest, RefusedInsertions) {
    Utf8MarcRecordClass r;
    // With no field in the record the call has nothing to act on and simply returns; the control
    // field below refuses a subfield in the same quiet way.
    r.SfdInsertAfter("a", "no field");
    r.FldAdd("001", "", "123");
    r.SfdInsertAfter("a", "control");
    EXPECT_EQ(r.FldText(), "123");
    r.FldAdd("500", "  ", Marc("$aNote"));
    // Empty text is refused on either side of the current subfield, and so is an empty code two
    // lines on.
    r.SfdInsertAfter("b", "");
    r.SfdInsertBefore("b", "");
    r.SfdInsertAfter("", "text");
    EXPECT_EQ(Shown(r.FldText()), "$aNote");
    r.FldAdd("853", "20", Marc("$81"));
    // Field 853 does take an empty subfield, but only through SfdInsertAfter; SfdInsertBefore with
    // the same arguments adds nothing.
    r.SfdInsertAfter("a", "");
    EXPECT_EQ(Shown(r.FldText()), "$81$a");
    r.SfdInsertBefore("a", "");
    EXPECT_EQ(Shown(r.FldText()), "$81$a");
}

TEST(RecordSubfieldInsertTest, BlanksKeptWhereTheyArePartOfTheData) {
    Utf8MarcRecordClass r;
    r.FldAdd("010", "  ", Marc("$a  85012345 "));
    // In 010 the outer blanks belong to the number and stay, whereas the 245 below has them
    // trimmed.
    r.SfdInsertAfter("z", " 86000001 ");
    EXPECT_EQ(r.SfdText(), " 86000001 ");
    r.FldAdd("245", "10", Marc("$aTitle"));
    r.SfdInsertAfter("b", "  sub  ");
    EXPECT_EQ(r.SfdText(), "sub");
    r.SfdInsertAfter("0", " (x) ");
    EXPECT_EQ(r.SfdText(), "(x)");

    Utf8MarcRecordClass a;
    // The "z" at leader position 06 makes this an authority record, where $0 keeps its blanks; the
    // same code was trimmed in the record above.
    a.Leader("00000nz   2200000n  4500");
    a.FldAdd("100", "1 ", Marc("$aName"));
    a.SfdInsertAfter("0", " (DLC)n 123 ");
    EXPECT_EQ(a.SfdText(), " (DLC)n 123 ");
}

TEST(RecordSubfieldInsertTest, BeforeAndAfterTheCurrentSubfield) {
    Utf8MarcRecordClass r;
    r.FldAdd("245", "10", Marc("$aOne$cThree"));
    r.SfdMoveFirst(true);
    r.SfdInsertAfter("b", "Two");
    EXPECT_EQ(r.SfdText(), "Two");
    // The subfield just inserted is the current one, so $x lands before "Two" and not before
    // "One".
    r.SfdInsertBefore("x", "Between");
    EXPECT_EQ(Shown(r.FldText()), "$aOne$xBetween$bTwo$cThree");
    r.SfdMoveFirst(true);
    r.SfdInsertBefore("6", "880-01");
    EXPECT_EQ(Shown(r.FldText()), "$6880-01$aOne$xBetween$bTwo$cThree");
}

TEST(RecordSubfieldInsertTest, WithoutCurrentSubfieldInsertionKeepsTheListWhole) {
    Utf8MarcRecordClass r;
    r.IgnoreSfdOrder(true);
    r.FldAdd("245", "10", Marc("$aOne$bTwo"));
    // With -1 there is no current subfield: inserting before then means the front of the field,
    // and inserting after means its end.
    r.SfdPointer(-1);
    r.SfdInsertBefore("x", "Front");
    EXPECT_EQ(Shown(r.FldText()), "$xFront$aOne$bTwo");
    r.SfdPointer(-1);
    r.SfdInsertAfter("y", "End");
    EXPECT_EQ(Shown(r.FldText()), "$xFront$aOne$bTwo$yEnd");
    const FieldRecord& f = CurrentField(r);
    int count = 0;
    // Walks backwards from the last subfield, so a wrong back link shows up here: $x, $a, $b and
    // $y must give 4.
    for (int i = f.LastSubfield; i != -1; i = f.Subfields[static_cast<std::size_t>(i)].PrevSubfield) ++count;
    EXPECT_EQ(count, 4);
}

TEST(RecordSubfieldInsertTest, ShiftsExchangeNeighbours) {
    Utf8MarcRecordClass r;
    r.IgnoreSfdOrder(true);
    r.FldAdd("245", "10", Marc("$aOne$bTwo$cThree"));
    r.SfdMoveFirst(true);
    // A shift past either end does nothing. Elsewhere the cursor travels with the moved subfield,
    // as the SfdText checks show.
    r.SfdShiftLeft();
    EXPECT_EQ(Shown(r.FldText()), "$aOne$bTwo$cThree");
    r.SfdShiftRight();
    EXPECT_EQ(Shown(r.FldText()), "$bTwo$aOne$cThree");
    EXPECT_EQ(r.SfdText(), "One");
    r.SfdMoveLast(true);
    r.SfdShiftRight();
    EXPECT_EQ(Shown(r.FldText()), "$bTwo$aOne$cThree");
    r.SfdShiftLeft();
    EXPECT_EQ(Shown(r.FldText()), "$bTwo$cThree$aOne");
    EXPECT_EQ(r.SfdText(), "Three");
}

TEST(RecordSubfieldInsertTest, ShiftThatBreaksTheRuleIsUndone) {
    Utf8MarcRecordClass r;
    r.FldAdd("245", "10", Marc("$aTitle$bSub$cBy"));
    r.SfdMoveFirst(true);
    // The shift would put $b ahead of $a, which the rule for 245 forbids, so the old order returns
    // with "Title" still current.
    r.SfdShiftRight();
    EXPECT_EQ(Shown(r.FldText()), "$aTitle$bSub$cBy");
    EXPECT_EQ(r.SfdText(), "Title");
    // The nesting mark must be down again after an undone shift as well as after one that holds.
    EXPECT_FALSE(RecordCursorHooks::SubfieldShiftNested(r));
    r.SfdMoveLast(true);
    r.SfdShiftLeft();  // $b and $c may stand in any order
    EXPECT_EQ(Shown(r.FldText()), "$aTitle$cBy$bSub");
    EXPECT_FALSE(RecordCursorHooks::SubfieldShiftNested(r));
}

TEST(RecordSubfieldInsertTest, SubfieldsOutOfOrderAreMovedAndReported) {
    Utf8MarcRecordClass r;
    r.FldAdd("245", "10", Marc("$bSub$cBy$aTitle"));
    EXPECT_EQ(Shown(r.FldText()), "$aTitle$bSub$cBy");
    EXPECT_TRUE(r.SfdOrderChanged());
    // Moving the subfields mends the disorder, so only the change is flagged, while the tag stays
    // listed for the report.
    EXPECT_FALSE(r.SubfieldsOutOfOrder());
    EXPECT_EQ(r.FldsWithSfdsOutOfOrder(), "245");
    EXPECT_EQ(r.SfdText(), "Title");  // the placed subfield stays current
}

TEST(RecordSubfieldInsertTest, WithMakeNoChangeDisorderIsOnlyReportedOnce) {
    Utf8MarcRecordClass r;
    r.MakeNoChange(true);
    // Both $a and $6 arrive too late here, yet the tag is listed once and the text is left as
    // given.
    r.FldAdd("245", "10", Marc("$bSub$aTitle$6880-01"));
    EXPECT_EQ(Shown(r.FldText()), "$bSub$aTitle$6880-01");
    EXPECT_TRUE(r.SubfieldsOutOfOrder());
    EXPECT_FALSE(r.SfdOrderChanged());
    EXPECT_EQ(r.FldsWithSfdsOutOfOrder(), "245");
}

TEST(RecordSubfieldInsertTest, IgnoredSubfieldOrderKeepsArrivalOrder) {
    Utf8MarcRecordClass r;
    r.IgnoreSfdOrder(true);
    r.FldAdd("245", "10", Marc("$bSub$aTitle"));
    EXPECT_EQ(Shown(r.FldText()), "$bSub$aTitle");
    // With the order ignored, neither flag is raised, although $b stands before $a.
    EXPECT_FALSE(r.SubfieldsOutOfOrder() || r.SfdOrderChanged());
}

TEST(RecordSubfieldInsertTest, MisplacedSubfieldWIsMovedWithoutReport) {
    Utf8MarcRecordClass r;
    r.Leader("00000nz   2200000n  4500");
    r.FldAdd("450", "  ", Marc("$aName"));
    // In this authority record $w belongs before $a. It is moved there, but unlike the 245 case
    // neither the flags nor the list of tags mention it.
    r.SfdAdd("w", "nnaa");
    EXPECT_EQ(Shown(r.FldText()), "$wnnaa$aName");
    EXPECT_FALSE(r.SfdOrderChanged() || r.SubfieldsOutOfOrder());
    EXPECT_EQ(r.FldsWithSfdsOutOfOrder(), "");
}

}  // namespace
}  // namespace quillmark
