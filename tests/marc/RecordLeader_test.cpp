// The record's leader, format code and fixed fields.
#include <gtest/gtest.h>

#include "RecordTestSupport.h"
#include "marc/RecordClock.h"
#include "platform/Error.h"

namespace quillmark {
namespace {

using testing_support::Marc;

// Fixes the record clock at 1 March 2024 for each test, so dates filled in by the record can be
// compared with constants. The clock installed is a member of the fixture, so the destructor must
// put the previous one back before that member is gone.
class RecordLeaderTest : public ::testing::Test {
protected:
    RecordLeaderTest() : clock_({2024, 3, 1, 10, 0, 0}) { previous_ = SetRecordClock(&clock_); }
    ~RecordLeaderTest() override { SetRecordClock(previous_); }

    FixedRecordClock clock_;
    const RecordClock* previous_ = nullptr;
    Utf8MarcRecordClass r;
};

TEST_F(RecordLeaderTest, NoLeaderBeforeARecordIsStarted) {
    EXPECT_EQ(r.Leader(), "");
    EXPECT_EQ(r.GetLeaderValue(0, 5), "");
    // With no leader, a change has nothing to act on and does not create one.
    r.ChangeLeaderValue(6, "a");
    EXPECT_EQ(r.Leader(), "");
    // A text of five characters is no leader and is ignored, not padded.
    r.Leader("short");
    EXPECT_EQ(r.Leader(), "");
}

TEST_F(RecordLeaderTest, AssignedLeaderNamesTheFormat) {
    r.Leader("00000nam a2200000 a 4500");
    EXPECT_EQ(r.SetFormatCode(), "B");
    EXPECT_EQ(r.GetLeaderValue(6, 2), "am");
    r.ChangeLeaderValue(6, "m");
    EXPECT_EQ(r.SetFormatCode(), "D");
    // The guard refuses a change from a bibliographic type to z, so position 6 still reads m.
    r.ChangeLeaderValue(6, "z");
    EXPECT_EQ(r.GetLeaderValue(6, 1), "m");
    // Level s alone does not make a serial: type m keeps the answer false until position 6 is a
    // again.
    r.ChangeLeaderValue(7, "s");
    EXPECT_FALSE(r.SerialBibliographicRecord());
    r.ChangeLeaderValue(6, "a");
    EXPECT_TRUE(r.SerialBibliographicRecord());
    EXPECT_EQ(r.SetFormatCode(), "S");
    EXPECT_THROW(r.GetLeaderValue(-1, 2), Error);
}

TEST_F(RecordLeaderTest, LeaderAndFormatAgreeWhenTheGuardRefuses) {
    r.Leader("00000nz  a2200000n  4500");
    // The second leader is taken over except for position 6, where z stays. The format must come
    // from the resulting leader, not from the text passed in.
    r.Leader("00123cam a2200000 a 4500");
    EXPECT_EQ(r.Leader(), "00123czm a2200000 a 4500");  // leader/06 kept; 07 has no guard
    EXPECT_EQ(r.SetFormatCode(r.Leader()), "A");
    r.FldAdd("008", "", "x");  // an authority 008: 40 positions
    EXPECT_EQ(r.FldText().size(), 40u);
}

TEST_F(RecordLeaderTest, ChangeSpanningTypeAndLevelNamesTheFormatAgain) {
    r.Leader("00000nam a2200000 a 4500");
    // One call writes positions 5 to 7, so type and level change together.
    r.ChangeLeaderValue(5, "cas");
    EXPECT_EQ(r.GetLeaderValue(5, 3), "cas");
    EXPECT_EQ(r.FldTag(), "");
    r.FldAdd("008", "", "x");
    EXPECT_EQ(r.FldText().size(), 40u);
    Utf8MarcRecordClass h;
    h.Leader("00000nam a2200000 a 4500");
    // Three characters from position 4 reach position 6, which becomes x.
    h.ChangeLeaderValue(4, "nnx");  // passes no family guard, as a change from 05 does
    h.FldAdd("008", "", "x");
    EXPECT_EQ(h.FldText().size(), 32u);  // the format follows the leader: holdings
}

TEST_F(RecordLeaderTest, CodingSchemeOtherThanUnicodeIsBlank) {
    r.Leader("00000nam  2200000 a 4500");
    EXPECT_EQ(r.CharacterSetOut(), "U");
    // The value b is stored as a blank, yet the call still switches the output character set.
    // Assigning the whole leader, which also had a blank here, left it at U.
    r.ChangeLeaderValue(9, "b");
    EXPECT_EQ(r.GetLeaderValue(9, 1), " ");
    EXPECT_EQ(r.CharacterSetOut(), "V");
    r.ChangeLeaderValue(9, "a");
    EXPECT_EQ(r.GetLeaderValue(9, 1), "a");
    EXPECT_EQ(r.CharacterSetOut(), "U");
    r.CharacterSetOut("M");
    r.ChangeLeaderValue(9, "a");  // the same value switches nothing
    EXPECT_EQ(r.CharacterSetOut(), "M");
}

TEST_F(RecordLeaderTest, OO8PositionsThroughTheRecord) {
    EXPECT_EQ(r.Get008Value(0, 6), "");  // no 008
    r.FldAdd("008", "", r.Default008("B", ""));
    // Adding the field sets its change flag, so it is cleared for the later check to show the
    // effect of Change008Value alone.
    r.FldChangedClearAll();
    EXPECT_EQ(r.Get008Value(0, 6), "240301");
    EXPECT_EQ(r.Get008Value(38, 2), " d");
    // Position 39 is the last of 40, so two characters from there run past the end and nothing is
    // returned, not even the one that exists.
    EXPECT_EQ(r.Get008Value(39, 2), "");
    r.Change008Value(35, "eng");
    EXPECT_EQ(r.Get008Value(35, 3), "eng");
    r.FldMoveFirst(true);
    EXPECT_TRUE(r.FldChanged());
    r.SfdMoveFirst(true);
    EXPECT_NE(r.SfdNorm().find("ENG"), std::string::npos);  // cached forms follow the text
    // Positions 38 to 40 would be needed and 40 does not exist, so the whole change is dropped
    // instead of being cut to fit.
    r.Change008Value(38, "abc");
    EXPECT_EQ(r.Get008Value(38, 2), " d");
}

TEST_F(RecordLeaderTest, Default008UsesTheClockForAMissingDate) {
    EXPECT_EQ(r.Default008("W", ""), "240301aaaaaaaa");
    EXPECT_EQ(r.Default008("W", "991231"), "991231aaaaaaaa");
    // A date is used only if it has six characters. Five are treated like none, and the clock
    // gives 240301.
    EXPECT_EQ(r.Default008("W", "99123"), "240301aaaaaaaa");
    EXPECT_EQ(r.Default008("X", "991231"), "");
}

TEST_F(RecordLeaderTest, FixedFieldsAtTheCursor) {
    r.FldAdd("245", "10", Marc("$aTitle"));
    // A 245 has no fixed positions, so reads give an empty text and changes leave the field alone.
    EXPECT_EQ(r.GetFixedField(0, 3), "");
    r.ChangeFixedField(0, 1, "m");
    EXPECT_EQ(r.FldText(), Marc("$aTitle"));
    EXPECT_THROW(r.GetFixedField(-1, 1), Error);

    r.FldAdd("007", "", "");
    r.FldChangedClearAll();
    r.FldFindFirst("007");
    // The first character written to an empty 007 decides its length: m gives 1 + 16 + 6 = 23
    // positions, while r further down gives 11. This filling does not set the change flag.
    r.ChangeFixedField(0, 1, "m");
    EXPECT_EQ(r.FldText(), "m" + std::string(16, ' ') + "||||||");
    EXPECT_FALSE(r.FldChanged());
    r.ChangeFixedField(1, 1, "c");
    EXPECT_EQ(r.GetFixedField(0, 2), "mc");

    r.FldAdd("007", "", "");
    r.ChangeFixedField(0, 1, "r");
    EXPECT_EQ(r.FldText().size(), 11u);
    EXPECT_EQ(r.GetFixedField(0, 1), "r");

    r.FldAdd("006", "", "");
    r.ChangeFixedField(0, 1, "am");
    EXPECT_EQ(r.FldText(), "am" + std::string(17, ' '));
}

TEST_F(RecordLeaderTest, AddedOO8IsPaddedSoItIsNeverEmpty) {
    r.Leader("00000ny   2200000n  4500");
    r.FldAdd("008", "", "");
    // Type y in the leader gives a 008 of 32 positions, already blank when this runs, so position
    // 6 exists: 6 blanks, the 4 and 25 blanks.
    r.ChangeFixedField(6, 1, "4");
    EXPECT_EQ(r.FldText(), std::string(6, ' ') + "4" + std::string(25, ' '));
}

}  // namespace
}  // namespace quillmark
