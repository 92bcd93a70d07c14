// Where FldAdd places a field among those already present, and what it reports.
#include <gtest/gtest.h>

#include "RecordTestSupport.h"
#include "marc/Iso2709.h"
#include "marc/RecordCursorHooks.h"

namespace quillmark {
namespace {

using testing_support::Fields;
using testing_support::Marc;
using testing_support::Shown;
using Lines = std::vector<std::string>;

// Each test gets a new fixture, so a new record, and the default bibliographic order is set in the
// constructor before a test adds its first field. The tests then add fields through FldAdd and
// read back list order, cursor and flags. List order is separate from the index FldPointer
// reports, so a field can take an earlier place without the others being renumbered.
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
    // 650 sorts after 245 but before 700, so it goes between them although it came last. That is a
    // departure from arrival order, which is why the record then counts as modified while no field
    // is left out of order.
    r.FldAdd("650", " 0", Marc("$aS"));
    EXPECT_EQ(r.FldTag(), "650");  // the moved field is current
    EXPECT_EQ(Fields(r), (Lines{"245 10 $aT", "650  0 $aS", "700 1  $aB"}));
    EXPECT_TRUE(r.MarcRecordModified());
    EXPECT_FALSE(r.FldsOutOfOrder());
    r.FldAdd("100", "1 ", Marc("$aA"));  // before the first field
    EXPECT_EQ(Fields(r).front(), "100 1  $aA");
}

TEST_F(RecordFieldOrderTest, MakeNoChangeLeavesItLastAndReports) {
    // With this set, the 650 is not moved ahead of the 700. The two flags swap roles compared with
    // the test above: disorder is reported and the record stays unmodified.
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
    // The last argument puts a field ahead of those with an equal key. Without it the 500s would
    // stand One, Two, Zero.
    r.FldAdd("500", "  ", Marc("$aZero"), true);
    EXPECT_EQ(Fields(r), (Lines{"500    $aZero", "500    $aOne", "500    $aTwo"}));
    // The same argument cannot lift a field over smaller keys: 999 still ends up behind every 500.
    r.FldAdd("999", "  ", Marc("$aLast"), true);
    EXPECT_EQ(Fields(r).back(), "999    $aLast");
}

TEST_F(RecordFieldOrderTest, LeadingSixKeepsThePlaceButTakesTheSubKey) {
    r.FldAdd("245", "10", Marc("$aT"));
    r.FldAdd("500", "  ", Marc("$aNote"));
    r.FldMoveFirst(true);
    // The added $6 goes in front of $a. The key built from 880-01 keeps only the occurrence
    // number, widened to three digits, hence 001 after the subfield code.
    r.SfdAdd("6", "880-01");
    const FieldRecord& f = RecordCursorHooks::Fields(r)[r.FldPointer()];
    EXPECT_EQ(Shown(f.SortSubKey), "$6001");
    EXPECT_EQ(Fields(r), (Lines{"245 10 $6880-01$aT", "500    $aNote"}));
}

TEST_F(RecordFieldOrderTest, PairedEightEightyFollowsItsField) {
    r.FldAdd("100", "1 ", Marc("$6880-01$aName"));
    r.FldAdd("245", "10", Marc("$6880-02$aTitle"));
    r.FldAdd("880", "10", Marc("$6245-02$aTitle in script"));
    // An 880 is placed by the tag and number in its $6, not by its own tag. 100-01 puts this one
    // directly behind the 100, ahead of the 245 pair that was already complete.
    r.FldAdd("880", "1 ", Marc("$6100-01$aName in script"));
    EXPECT_EQ(Fields(r), (Lines{"100 1  $6880-01$aName", "880 1  $6100-01$aName in script",
                                "245 10 $6880-02$aTitle", "880 10 $6245-02$aTitle in script"}));
}

TEST_F(RecordFieldOrderTest, ReplacingMovesTheFieldWhenItsKeyNoLongerFits) {
    r.FldAdd("100", "1 ", Marc("$aA"));
    r.FldAdd("245", "10", Marc("$aT"));
    r.FldAdd("650", " 0", Marc("$aS"));
    // This is the index of the 650, the field about to be replaced.
    const int before = r.FldPointer();
    // Key 110 belongs between 100 and 245, so the field cannot stay in last place. The replacement
    // gets another index, which becomes current, and the 650 is gone from the list. Code that held
    // the old index must read FldPointer again.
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
    // The number matches the first 035 although it lacks the (OCoLC) prefix. The new field is
    // still added and made current, but marked deleted, so three fields remain instead of four.
    r.FldAdd("035", "  ", Marc("$aocm00012345"));
    EXPECT_TRUE(r.FldDeleted());
    EXPECT_EQ(Fields(r).size(), 3u);
    r.FldFindFirst("035");
    const std::string kept = r.FldText();
    // A caller's walk goes on with its own pattern.
    ASSERT_TRUE(r.FldFindFirst("245 650"));
    // Here the prefix is present but ocm and the leading zeros are not, and it still counts as the
    // same number.
    r.FldAdd("035", "  ", Marc("$a(OCoLC)12345"));
    EXPECT_TRUE(r.FldDeleted());
    // The empty pattern means the search goes on with the last one. The add left the cursor on the
    // new 035, which sorts before 245, so the walk meets 245 again before it reaches 650.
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
    // The $5 equals the record's Nuc, so the field is not extended in place: a new field with
    // $a2$5DLC becomes current and the one at the old index is deleted. Three fields have been
    // made by then, of which two count.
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
    // No Nuc is set yet, so even DLC is an ordinary subfield and the index stays the same.
    r.SfdAdd("5", "DLC");
    EXPECT_EQ(r.FldPointer(), at);
    r.Nuc("DLC");
    // Now a Nuc is set but XX differs from it, so this $5 is also appended in place, behind the
    // first.
    r.SfdAdd("5", "XX");
    EXPECT_EQ(r.FldPointer(), at);
    EXPECT_EQ(Shown(r.FldText()), "$a2$5DLC$5XX");
}

// A record of plain ASCII loaded from MARC-8 into UTF-8 keeps the keys its load
// made; brought into MARC-8 it must stand as the same record loaded from UTF-8,
// whose fields are all keyed again, stands there, also when a setting the keys
// are made with changed after the load.
TEST(RecordKeysAfterLoadTest, ABroughtIntoMarc8RecordStandsAsOneWhoseFieldsAreAllKeyedAgain) {
    const auto make = [](char leader09) {
        iso2709::Writer w;
        w.AddField("001", "rec1");
        // The literals are split after \x1F because a hex escape takes in every hex digit that
        // follows, and the subfield code a is one.
        w.AddField("245", "10" "\x1F" "aA title");
        w.AddField("650", " 0" "\x1F" "aTopic");
        w.AddField("650", " 7" "\x1F" "aOther topic" "\x1F" "2fast");
        w.AddField("653", "  " "\x1F" "aUncontrolled");
        std::string leader = "00000nam a2200000 a 4500";
        leader[9] = leader09;
        return w.Finish(leader);
    };
    const struct {
        const char* name;
        const char* sorting653;  // set after the load; empty: left as it is
        Lines tags;
    } cases[] = {
        {"nothing changed", "", {"001", "245", "650", "650", "653"}},
        {"653 sorted before the second indicator 7", "1", {"001", "245", "650", "653", "650"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Utf8MarcRecordClass fromMarc8, fromUtf8;
        Lines tags;
        // The order of steps matters: load, then change the setting, then switch to M. Only then
        // were the keys from the load made under the old setting, so the switch has to bring them
        // up to date.
        for (Utf8MarcRecordClass* r : {&fromMarc8, &fromUtf8}) {
            r->SetDefaultFldOrderBib();
            r->MarcRecordIn(make(r == &fromMarc8 ? ' ' : 'a'));
            ASSERT_EQ(r->CharacterSetOut(), "U");
            if (*c.sorting653 != '\0') r->SortingIndicatorFor653Field(c.sorting653);
            r->CharacterSetOut("M");
        }
        // Equal output alone would also pass if both records were ordered wrongly in the same way,
        // so the tags are compared with a fixed list as well.
        EXPECT_EQ(fromMarc8.MarcRecordOut(), fromUtf8.MarcRecordOut());
        for (const std::string& field : Fields(fromMarc8)) tags.push_back(field.substr(0, 3));
        EXPECT_EQ(tags, c.tags);
    }
}

}  // namespace
}  // namespace quillmark
