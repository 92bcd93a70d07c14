// Allowed fixed-field values from "FfdEdit.cfg", their highlighting, and the
// colour-table entry the highlight uses.
#include "marc/display/FfdEditConfig.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "marc/Utf8MarcRecordClass.h"
#include "support/ConfigDir.h"

namespace quillmark::display {
namespace {

// A lone CR must end a line too, or the whole text would be one line and neither entry would be
// found. Keys are the file's position plus one, so "008 39" is stored under 40 and "000 05" under
// 6 in the table for other tags. In the value list "#" is read as a blank and "|" as "?".
TEST(FfdEditConfigTest, ReadsLinesEndedByLfCrLfOrCr) {
    for (const std::string eol : {"\n", "\r\n", "\r"}) {
        const std::string content = "[Section]" + eol + "# comment" + eol + "x\t008 39\tY\tx\t#cdu|" + eol +
                                    "x\t000 05\tY\tx\tacdnp" + eol;
        const FfdValueTables t = ParseFfdEditConfig(content, false);
        // Stops the test when the entry is missing, since at() would throw on an absent key.
        ASSERT_EQ(t.Values008.count(40), 1u) << "line end " << eol.size();
        EXPECT_EQ(t.Values008.at(40), " cdu?");
        EXPECT_EQ(t.ValuesOther.at(6), "acdnp");
    }
}

// The lowercase "y" line does not count, so "zz" is passed over, "ab" is kept and the later "cd"
// is ignored.
TEST(FfdEditConfigTest, FirstCountingLineForAPositionWins) {
    const FfdValueTables t = ParseFfdEditConfig(
        "x\t008 29\ty\tx\tzz\nx\t008 29\tY\tx\tab\nx\t008 29\tY\tx\tcd\nx\t008 30\tY\n", false);
    EXPECT_EQ(t.Values008.at(30), "ab");
    // A counting line without a value column still makes an entry, with an empty list; that
    // differs from having no entry when values are rendered.
    EXPECT_EQ(t.Values008.at(31), "");
    EXPECT_EQ(t.Values008.size(), 2u);
}

// The restriction takes "d" out of 008 position 40, either while parsing or afterwards. Lifting it
// appends "d" at the end, so " cdu?" comes back as " cu?d": the same values in another order.
TEST(FfdEditConfigTest, NacoRestrictionBeforeAndAfterReading) {
    FfdValueTables t = ParseFfdEditConfig("x\t008 39\tY\tx\t#cdu|\n", true);
    EXPECT_EQ(t.Values008.at(40), " cu?");
    ApplyNacoRestriction(t, false);
    EXPECT_EQ(t.Values008.at(40), " cu?d");
    ApplyNacoRestriction(t, true);
    EXPECT_EQ(t.Values008.at(40), " cu?");
}

TEST(FfdEditConfigTest, ValueRenderedPlainOrHighlighted) {
    const FfdValueTables t = ParseFfdEditConfig("x\t000 05\tY\tx\tacdnp\nx\t008 20\tY\tx\t\n", false);
    // Positions count from 1: the sixth octet of "00000n" is "n", which "acdnp" allows, while "z"
    // below is not listed and gets highlight 19.
    EXPECT_EQ(RenderFixedFieldValue(t, "Rec stat:", "000", "00000n", 6, 1, 19), "Rec stat: n ");
    EXPECT_EQ(RenderFixedFieldValue(t, "Rec stat:", "000", "00000z", 6, 1, 19),
              "Rec stat:\\highlight19  z \\highlight0 ");
    // No entry for the position: never highlighted; an empty list highlights everything.
    EXPECT_EQ(RenderFixedFieldValue(t, "X:", "008", "abcdef", 2, 1, 19), "X: b ");
    // "008 20" is stored under 21, so the value needs at least 21 octets to reach it.
    EXPECT_EQ(RenderFixedFieldValue(t, "X:", "008", std::string(30, 'a'), 21, 1, 19),
              "X:\\highlight19  a \\highlight0 ");
}

// Blanks around the entry are trimmed, but one inside a number rejects it. Each semicolon ends a
// colour in an RTF colour table, so a second colour would shift the numbers that \highlight refers
// to.
TEST(FfdEditConfigTest, ColourEntryMustBeOneRtfColour) {
    EXPECT_EQ(ValidatedColorTableEntry("\\red255\\green0\\blue0;"), "\\red255\\green0\\blue0;");
    EXPECT_EQ(ValidatedColorTableEntry("  \\red255\\green0\\blue0;  "), "\\red255\\green0\\blue0;");
    for (const char* bad : {"\\red255\\green0\\blue0", "\\red255\\green0\\blue0;\\red0\\green0\\blue255;",
                            "\\red25 5\\green0\\blue0;", "\\red\\green\\blue;", "", "\\green0\\red0\\blue00000;"})
        EXPECT_EQ(ValidatedColorTableEntry(bad), "") << bad;
}

using FfdEditFileTest = testing_support::ConfigDirTest;

TEST_F(FfdEditFileTest, RecordReadsTheFileOnceFromItsFieldOrderFolder) {
    testing_support::WriteFile(dir_ / "FfdEdit.cfg", "x\t000 05\tY\tx\tn\n");
    Utf8MarcRecordClass r;
    r.FldOrderFolder(dir_.string() + "/");
    EXPECT_EQ(r.TextFormatted_RtfFfd("S:", "000", "00000z", 6, 1, 20), "S:\\highlight20  z \\highlight0 ");
    // With the file gone, the same record still highlights from the tables it holds, while a fresh
    // record finds no file, has no entries and renders plainly.
    std::filesystem::remove(dir_ / "FfdEdit.cfg");
    EXPECT_EQ(r.TextFormatted_RtfFfd("S:", "000", "00000z", 6, 1, 20), "S:\\highlight20  z \\highlight0 ");
    Utf8MarcRecordClass fresh;
    fresh.FldOrderFolder(dir_.string() + "/");
    EXPECT_EQ(fresh.TextFormatted_RtfFfd("S:", "000", "00000z", 6, 1, 20), "S: z ");
}

}  // namespace
}  // namespace quillmark::display
