// Starting new records, inserting fields beside the cursor, shifting fields among
// equal keys, and the record content tests through the record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "marc/FieldOrderRules.h"
#include "marc/Iso2709.h"
#include "marc/RecordClock.h"
#include "marc/Utf8MarcRecordClass.h"
#include "support/MarcBytes.h"

namespace quillmark {
namespace {

using testing_support::kD;

// Installs a fixed time as the record clock for as long as the object lives and puts the earlier
// clock back on destruction, so later tests are unaffected. Declare it before the record is
// started, since NewRecord stamps the time into 005 and 008.
class FixedClock {
public:
    // clock_ is declared before previous_, so it is already built when its address is handed to
    // SetRecordClock. The time 2024-03-05 14:07:09 gives "20240305140709.0" in the 005 and
    // "240305" in the 008.
    FixedClock() : clock_({2024, 3, 5, 14, 7, 9}), previous_(SetRecordClock(&clock_)) {}
    ~FixedClock() { SetRecordClock(previous_); }

private:
    FixedRecordClock clock_;
    const RecordClock* previous_;
};

// Walking the list moves the cursor away from where the test had put it, so a test must find its
// field again before the next insert or shift relative to the cursor.
std::vector<std::string> Tags(Utf8MarcRecordClass& r) {
    std::vector<std::string> tags;
    r.FldMoveTop();
    while (r.FldMoveNext(true)) tags.push_back(r.FldTag());
    return tags;
}

TEST(NewRecord, BibliographicRecordHoldsA005AndA008) {
    FixedClock clock;
    Utf8MarcRecordClass r;
    // The two arguments land in leader positions 6 and 7, which gives the "am" in "00000nam".
    r.NewRecord("a", "m");
    EXPECT_EQ(r.Leader(), "00000nam a2200000n  4500");
    EXPECT_EQ(r.MarcRecordFormat(), "B");
    EXPECT_EQ(Tags(r), (std::vector<std::string>{"005", "008"}));
    r.FldFindFirst("005");
    EXPECT_EQ(r.FldText(), "20240305140709.0");
    r.FldFindFirst("008");
    EXPECT_EQ(r.FldText().size(), 40u);
    EXPECT_EQ(r.FldText().substr(0, 7), "240305n");
}

TEST(NewRecord, AuthorityAndHoldings) {
    FixedClock clock;
    Utf8MarcRecordClass r;
    // An authority record has no use for the second argument: "x" is dropped and leader position 7
    // stays blank.
    r.NewRecord("z", "x");
    EXPECT_EQ(r.Leader().substr(6, 2), "z ");
    EXPECT_EQ(r.MarcRecordFormat(), "A");
    EXPECT_TRUE(r.IsAuthority());
    r.NewRecord("y", "");
    EXPECT_EQ(r.MarcRecordFormat(), "H");
    ASSERT_TRUE(r.FldFindFirst("008"));
    EXPECT_EQ(r.FldText().size(), 32u);
    // The holdings 008 carries its date in the last six of its 32 characters, not at the front as
    // the bibliographic one does.
    EXPECT_EQ(r.FldText().substr(26, 6), "240305");
    EXPECT_FALSE(r.IsAuthority());
}

TEST(NewRecord, NothingOfTheLoadedRecordSurvives) {
    Utf8MarcRecordClass r;
    iso2709::Writer w;
    w.AddField("001", "x");
    w.AddField("100", "1 " + kD + "aName");
    // An authority record is loaded first so that the authority flag, the directory and the input
    // text all have something to lose.
    r.MarcRecordIn(w.Finish("00000nz  a2200000n  4500"));
    ASSERT_TRUE(r.IsAuthority());
    ASSERT_FALSE(r.Directory().empty());
    r.NewRecord("a", "m");
    EXPECT_FALSE(r.IsAuthority());
    // The directory and the input text belong to a loaded record, so both are empty although the
    // new record already has fields.
    EXPECT_EQ(r.Directory(), "");
    EXPECT_EQ(r.MarcRecordIn(), "");
    EXPECT_FALSE(r.MarcRecordModified());
    EXPECT_FALSE(r.FldsOutOfOrder());
    std::string lines;
    EXPECT_FALSE(r.TestRecordForBlankSubfieldCodes(lines));
}

// A record ordered by tag: 100, 245, 650, 650.
class InsertTest : public ::testing::Test {
protected:
    // One rule covers 000-999 by tag, so the tag alone is the sort key and the two 650s have equal
    // keys. The insert and shift tests depend on that tie. A refused load fails the ASSERT here,
    // and the test body is then skipped.
    void SetUp() override {
        r.ClearFldOrder("B");
        r.SetFldOrder("B", "000", "999", sortmethod::kTag);
        r.IgnoreSfdOrder(true);
        iso2709::Writer w;
        w.AddField("100", "1 " + kD + "aName");
        w.AddField("245", "10" + kD + "aTitle");
        w.AddField("650", " 0" + kD + "aOne");
        w.AddField("650", " 0" + kD + "aTwo");
        r.MarcRecordIn(w.Finish("00000nam a2200000 a 4500"));
        ASSERT_FALSE(r.MarcRecordIn().empty());
    }
    // Tag and text are joined without indicators, so "650", delimiter, "aOne" tells the two 650s
    // apart. Like Tags, it moves the cursor.
    std::vector<std::string> Texts() {
        std::vector<std::string> out;
        r.FldMoveTop();
        while (r.FldMoveNext(true)) out.push_back(r.FldTag() + r.FldText());
        return out;
    }
    Utf8MarcRecordClass r;
};

TEST_F(InsertTest, AfterTheCursorWhenTheKeyFitsElseInOrder) {
    r.FldFindFirst("245");
    // 500 sorts between 245 and the first 650, so the place right after the cursor is in order.
    // The cursor ends on the new field.
    r.FldInsertAfter("500", "  ", "Note");
    EXPECT_EQ(r.FldTag(), "500");
    EXPECT_EQ(Tags(r), (std::vector<std::string>{"100", "245", "500", "650", "650"}));
    r.FldFindFirst("100");
    // Right after 100 the 504 would stand before 245, so the cursor's place is refused and the
    // field is filed by key, behind 500.
    r.FldInsertAfter("504", "  ", "Bibliography");
    EXPECT_EQ(Tags(r), (std::vector<std::string>{"100", "245", "500", "504", "650", "650"}));
}

TEST_F(InsertTest, BeforeTheCursor) {
    r.FldFindFirst("650");
    r.FldInsertBefore("650", " 0", "Zero");
    // Text given without a delimiter becomes subfield $a. Index 2 is the place right after 100 and
    // 245, ahead of the old first 650.
    EXPECT_EQ(Texts()[2], "650" + kD + "aZero");
    r.FldFindLast("650");
    // A 100 cannot stand before the last 650, so it is filed beside the other 100.
    r.FldInsertBefore("100", "1 ", "Other");
    EXPECT_EQ(Tags(r), (std::vector<std::string>{"100", "100", "245", "650", "650", "650"}));
}

TEST_F(InsertTest, RefusesBadTagsAndIndicators) {
    r.FldFindFirst("245");
    // Too short, too long, and a non-digit: a tag must be exactly three digits. A refused insert
    // leaves the list as it was.
    for (const char* tag : {"50", "5000", "5a0"}) r.FldInsertAfter(tag, "  ", "x");
    r.FldInsertAfter("500", "1", "x");
    r.FldInsertAfter("500", "1x", "x");
    EXPECT_EQ(Tags(r).size(), 4u);
    // Empty indicators are accepted and become two blanks, whereas a single character or a letter
    // was refused above.
    r.FldInsertAfter("500", "", "x");
    EXPECT_EQ(r.FldInd(), "  ");
}

TEST_F(InsertTest, ControlFieldKeepsOnlyItsData) {
    r.FldFindFirst("100");
    // The leading delimiter and subfield code are stripped, because a control field has no
    // subfields.
    r.FldInsertBefore("001", "", kD + "aocm1");
    EXPECT_EQ(r.FldTag(), "001");
    EXPECT_EQ(r.FldText(), "ocm1");
}

TEST_F(InsertTest, WithoutACurrentFieldTheFieldGoesInOrder) {
    r.FldPointer(-1);
    r.FldInsertAfter("500", "  ", "Note");
    EXPECT_EQ(Tags(r), (std::vector<std::string>{"100", "245", "500", "650", "650"}));
    r.FldMoveTop();
    while (r.FldMoveNext(true)) r.FldDelete();
    r.FldPointer(-1);
    r.FldInsertBefore("600", "10", "Person");
    EXPECT_EQ(Tags(r), (std::vector<std::string>{"600"}));
}

TEST_F(InsertTest, ShiftsAmongEqualKeysKeepTheListWhole) {
    r.FldFindLast("650");
    r.FldShiftUp();
    // The cursor follows the shifted field to its new place, so it still reads "Two" and not the
    // field that took its old position.
    EXPECT_EQ(r.FldText(), kD + "aTwo");
    std::vector<std::string> texts = Texts();
    EXPECT_EQ(texts[2], "650" + kD + "aTwo");
    EXPECT_EQ(texts[3], "650" + kD + "aOne");
    // The shifted field may end the list: the writer must still reach every field.
    r.FldFindFirst("650");
    r.FldShiftDown();
    EXPECT_EQ(r.FldText(), kD + "aTwo");
    texts = Texts();
    EXPECT_EQ(texts[3], "650" + kD + "aTwo");
    r.FldMoveLast(true);
    EXPECT_EQ(r.FldText(), kD + "aTwo");
    const std::string out = r.MarcRecordOut();
    EXPECT_EQ(iso2709::ParseDirectory(iso2709::DirectoryOf(out)).size(), 4u);
    // Different keys: nothing moves.
    r.FldFindFirst("245");
    r.FldShiftUp();
    EXPECT_EQ(Tags(r), (std::vector<std::string>{"100", "245", "650", "650"}));
}

// With just two fields, one shift changes both the head and the tail of the list, so both ends are
// checked.
TEST(ShiftAtTheEnds, FirstFieldBecomesSecond) {
    Utf8MarcRecordClass r;
    iso2709::Writer w;
    w.AddField("500", "  " + kD + "aOne");
    w.AddField("500", "  " + kD + "aTwo");
    r.MarcRecordIn(w.Finish("00000nam a2200000 a 4500"));
    r.FldFindLast("500");
    r.FldShiftUp();
    r.FldMoveFirst(true);
    EXPECT_EQ(r.FldText(), kD + "aTwo");
    r.FldMoveLast(true);
    EXPECT_EQ(r.FldText(), kD + "aOne");
}

TEST(ContentTests, EmptySubfieldsUnderTheTagLists) {
    Utf8MarcRecordClass r;
    iso2709::Writer w;
    w.AddField("001", "x");
    w.AddField("100", "1 " + kD + "a..." + kD + "dx");
    w.AddField("400", "1 " + kD + "a-");
    // A field with no subfield at all is reported too, with nothing after the "$" in its line.
    w.AddField("500", "  ");
    r.MarcRecordIn(w.Finish("00000nz  a2200000n  4500"));
    r.FldFindFirst("400");
    // The test has to visit other fields, so both pointers are saved here to check that it puts
    // the cursor back.
    const int field = r.FldPointer();
    const int sub = r.SfdPointer();
    std::string lines;
    EXPECT_TRUE(r.TestRecordForEmptySubfields(lines));
    EXPECT_EQ(lines, "100 $a normalizes to nothing\r\n400 $a normalizes to nothing\r\n500 $ normalizes to nothing");
    EXPECT_EQ(r.FldPointer(), field);
    EXPECT_EQ(r.SfdPointer(), sub);
    // With the list narrowed to 100 and 500, the 400 is no longer reported. The output string is
    // replaced by the call, not appended to. The bibliographic list is separate and stays "*".
    r.FieldsToTestForEmptySubfieldsAuth("100 500");
    EXPECT_TRUE(r.TestRecordForEmptySubfields(lines));
    EXPECT_EQ(lines, "100 $a normalizes to nothing\r\n500 $ normalizes to nothing");
    EXPECT_EQ(r.FieldsToTestForEmptySubfieldsBib(), "*");
    r.FieldsToTestForEmptySubfieldsAuth("*");
    EXPECT_EQ(r.FieldsToTestForEmptySubfieldsAuth(), "*");
    r.FieldsToTestForEmptySubfieldsAuth("");
    EXPECT_EQ(r.FieldsToTestForEmptySubfieldsAuth(), "*");
}

TEST(ContentTests, TextTestsJudgeTheRecordAsLoaded) {
    Utf8MarcRecordClass r;
    iso2709::Writer w;
    w.AddField("001", "x");
    w.AddField("650", " 0" + kD + "bX" + kD + " y");
    r.MarcRecordIn(w.Finish("00000nam a2200000 a 4500"));
    r.FldFindFirst("650");
    // The edit removes both faults from the current field, yet the tests below still report them
    // because they read the text that was loaded.
    r.FldText(kD + "aFixed");
    std::string lines;
    EXPECT_TRUE(r.TestRecordForLeadingSubfield(lines));
    EXPECT_EQ(lines, "650 began with unexpected subfield $b");
    EXPECT_TRUE(r.TestRecordForBlankSubfieldCodes(lines));
    EXPECT_EQ(lines, "650 has 'blank' subfield");
}

}  // namespace
}  // namespace quillmark
