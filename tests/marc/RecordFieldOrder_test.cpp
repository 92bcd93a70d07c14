// Where FldAdd places a field among those already present, and what it reports.
#include <gtest/gtest.h>

#include "RecordTestSupport.h"
#include "marc/RecordCursorHooks.h"

namespace quillmark {
namespace {

using testing_support::Fields;
using testing_support::Marc;
using testing_support::Shown;
using Lines = std::vector<std::string>;

class RecordFieldOrderTest : public ::testing::Test {
protected:
    RecordFieldOrderTest() { r.SetDefaultFldOrderBib(); }
    Utf8MarcRecordClass r;
};

TEST_F(RecordFieldOrderTest, FieldsArrivingInOrderSetNoFlag) {
    r.FldAdd("100", "1 ", Marc("$aA"));
    r.FldAdd("245", "10", Marc("$aT"));
    r.FldAdd("650", " 0", Marc("$aS"));
    EXPECT_FALSE(r.MarcRecordModified() || r.FldsOutOfOrder());
}

TEST_F(RecordFieldOrderTest, EarlierFieldMovesBeforeLaterOnes) {
    r.FldAdd("245", "10", Marc("$aT"));
    r.FldAdd("700", "1 ", Marc("$aB"));
    r.FldAdd("650", " 0", Marc("$aS"));
    EXPECT_EQ(r.FldTag(), "650");  // the moved field is current
    EXPECT_EQ(Fields(r), (Lines{"245 10 $aT", "650  0 $aS", "700 1  $aB"}));
    EXPECT_TRUE(r.MarcRecordModified());
    EXPECT_FALSE(r.FldsOutOfOrder());
    r.FldAdd("100", "1 ", Marc("$aA"));  // before the first field
    EXPECT_EQ(Fields(r).front(), "100 1  $aA");
}

TEST_F(RecordFieldOrderTest, MakeNoChangeLeavesItLastAndReports) {
    r.MakeNoChange(true);
    r.FldAdd("700", "1 ", Marc("$aB"));
    r.FldAdd("650", " 0", Marc("$aS"));
    EXPECT_EQ(Fields(r), (Lines{"700 1  $aB", "650  0 $aS"}));
    EXPECT_TRUE(r.FldsOutOfOrder());
    EXPECT_FALSE(r.MarcRecordModified());
}

TEST_F(RecordFieldOrderTest, EqualKeysKeepArrivalOrderUnlessForcedFirst) {
    r.FldAdd("500", "  ", Marc("$aOne"));
    r.FldAdd("500", "  ", Marc("$aTwo"));
    r.FldAdd("500", "  ", Marc("$aZero"), true);
    EXPECT_EQ(Fields(r), (Lines{"500    $aZero", "500    $aOne", "500    $aTwo"}));
    r.FldAdd("999", "  ", Marc("$aLast"), true);
    EXPECT_EQ(Fields(r).back(), "999    $aLast");
}

TEST_F(RecordFieldOrderTest, LeadingSixKeepsThePlaceButTakesTheSubKey) {
    r.FldAdd("245", "10", Marc("$aT"));
    r.FldAdd("500", "  ", Marc("$aNote"));
    r.FldMoveFirst(true);
    r.SfdAdd("6", "880-01");
    const FieldRecord& f = RecordCursorHooks::Fields(r)[r.FldPointer()];
    EXPECT_EQ(Shown(f.SortSubKey), "$6001");
    EXPECT_EQ(Fields(r), (Lines{"245 10 $6880-01$aT", "500    $aNote"}));
}

TEST_F(RecordFieldOrderTest, PairedEightEightyFollowsItsField) {
    r.FldAdd("100", "1 ", Marc("$6880-01$aName"));
    r.FldAdd("245", "10", Marc("$6880-02$aTitle"));
    r.FldAdd("880", "10", Marc("$6245-02$aTitle in script"));
    r.FldAdd("880", "1 ", Marc("$6100-01$aName in script"));
    EXPECT_EQ(Fields(r), (Lines{"100 1  $6880-01$aName", "880 1  $6100-01$aName in script",
                                "245 10 $6880-02$aTitle", "880 10 $6245-02$aTitle in script"}));
}

TEST_F(RecordFieldOrderTest, ReplacingMovesTheFieldWhenItsKeyNoLongerFits) {
    r.FldAdd("100", "1 ", Marc("$aA"));
    r.FldAdd("245", "10", Marc("$aT"));
    r.FldAdd("650", " 0", Marc("$aS"));
    const int before = r.FldPointer();
    RecordCursorHooks::ReplaceCurrentField(r, "110", "2 ", Marc("$aCorp"));
    EXPECT_NE(r.FldPointer(), before);
    EXPECT_EQ(r.FldTag(), "110");
    EXPECT_EQ(Fields(r), (Lines{"100 1  $aA", "110 2  $aCorp", "245 10 $aT"}));
}

TEST_F(RecordFieldOrderTest, DuplicateOclcNumberDeletesTheLaterFieldAndKeepsTheCallersSearch) {
    r.RemoveDuplicateOclcNumbers(true);
    r.FldAdd("035", "  ", Marc("$a(OCoLC)ocm00012345"));
    r.FldAdd("245", "10", Marc("$aT"));
    r.FldAdd("650", " 0", Marc("$aS"));
    ASSERT_TRUE(r.FldFindFirst("245"));
    r.FldAdd("035", "  ", Marc("$aocm00012345"));
    EXPECT_TRUE(r.FldDeleted());
    EXPECT_EQ(Fields(r).size(), 3u);
    r.FldFindFirst("035");
    const std::string kept = r.FldText();
    // A caller's walk goes on with its own pattern.
    ASSERT_TRUE(r.FldFindFirst("245 650"));
    r.FldAdd("035", "  ", Marc("$a(OCoLC)12345"));
    EXPECT_TRUE(r.FldDeleted());
    EXPECT_TRUE(r.FldFindNext(""));  // still "245 650", not "035"
    EXPECT_EQ(r.FldTag(), "245");
    EXPECT_TRUE(r.FldFindNext(""));
    EXPECT_EQ(r.FldTag(), "650");
    r.FldFindFirst("035");
    EXPECT_EQ(r.FldText(), kept);
}

}  // namespace
}  // namespace quillmark

namespace quillmark {
namespace {

TEST(RecordLocalFiveTest, LocalSubfieldFiveAddsTheFieldAnew) {
    Utf8MarcRecordClass r;
    r.Leader("00000nz   2200000n  4500");
    r.SetDefaultFldOrderAuth();
    r.Nuc("DLC");
    r.FldAdd("642", "  ", Marc("$a1$5XX"));
    r.FldAdd("642", "  ", Marc("$a2"));
    const int before = r.FldPointer();
    r.SfdAdd("5", "DLC");
    EXPECT_NE(r.FldPointer(), before);
    EXPECT_EQ(Shown(r.FldText()), "$a2$5DLC");
    r.FldPointer(before);
    EXPECT_TRUE(r.FldDeleted());
    EXPECT_EQ(Fields(r).size(), 2u);
}

TEST(RecordLocalFiveTest, OtherInstitutionsOrNoNucAddNothingAnew) {
    Utf8MarcRecordClass r;
    r.Leader("00000nz   2200000n  4500");
    r.SetDefaultFldOrderAuth();
    r.FldAdd("642", "  ", Marc("$a2"));
    const int at = r.FldPointer();
    r.SfdAdd("5", "DLC");
    EXPECT_EQ(r.FldPointer(), at);
    r.Nuc("DLC");
    r.SfdAdd("5", "XX");
    EXPECT_EQ(r.FldPointer(), at);
    EXPECT_EQ(Shown(r.FldText()), "$a2$5DLC$5XX");
}

}  // namespace
}  // namespace quillmark
