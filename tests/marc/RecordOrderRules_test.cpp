// The record's order rules: construction, configuration folder, preparation of
// each format group, summaries and the subfield-order dumps.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "marc/RecordCursorHooks.h"
#include "marc/Utf8MarcRecordClass.h"
#include "support/ConfigDir.h"

namespace quillmark {
namespace {

namespace fs = std::filesystem;

// Each test drives a fresh record through its order-rule setters or a configuration folder, in
// some cases completes a format group with PrepareOrderTables, and reads the outcome back.
// SummarizeFieldOrderInstructions gives the field rules as text, one range per line, and SfdMax
// follows the number of subfield rules: 0 once cleared, 2 for two rules read. The path ends in a
// slash so that tests can append a folder name directly.
const std::string kCfg = std::string(QUILLMARK_SOURCE_DIR) + "/tests/data/cfg/";

// Adds nothing to its base, which supplies dir_, the folder the dump tests write under.
class RecordOrderRulesTest : public testing_support::ConfigDirTest {};

TEST_F(RecordOrderRulesTest, NewObjectKeepsArrivalOrderAndBuiltInSubfieldRules) {
    Utf8MarcRecordClass r;
    EXPECT_EQ(r.SummarizeFieldOrderInstructions("A"), "000-999 in generic order");
    EXPECT_EQ(r.SummarizeFieldOrderInstructions("B"), "000-999 in generic order");
    EXPECT_EQ(r.SummarizeFieldOrderInstructions("H"), "000-999 in generic order");
    // A code without a field-order table gives an empty summary, unlike a table that holds only
    // the generic range.
    EXPECT_EQ(r.SummarizeFieldOrderInstructions("Z"), "");
    EXPECT_EQ(r.SummarizeFieldOrderInstructions("M"), "");
    EXPECT_EQ(r.SfdMax(), 168);
    r.PrepareOrderTables("B");
    // Preparation appends its 001-999 catch-all even though the 000-999 range already covers those
    // tags, so the summary grows to two lines.
    EXPECT_EQ(r.SummarizeFieldOrderInstructions("B"), "000-999 in generic order\r\n001-999 in generic order");
    EXPECT_EQ(r.SfdMax(), 169);  // completed with the catch-all rule
}

TEST_F(RecordOrderRulesTest, DefaultInstallersAndSortingIndicator) {
    Utf8MarcRecordClass r;
    r.SetDefaultFldOrderHold();
    EXPECT_EQ(r.SummarizeFieldOrderInstructions("H"), "001-852 by tag\r\n853-869 in generic order\r\n870-999 by tag");
    r.ClearFldOrder("H");
    // The table was cleared just before, so this one range makes up the whole summary; without
    // that, the holdings defaults would still be listed.
    r.SetFldOrder("H", "001", "999", 11);
    EXPECT_EQ(r.SummarizeFieldOrderInstructions("H"), "001-999 by first indicator");
    // Leading blanks are skipped and one digit is kept, so " 7x" is stored as "7". A value with no
    // digit to offer, "x" or empty, becomes "9", while "0" is a value in its own right.
    for (auto [value, stored] : {std::pair{" 7x", "7"}, std::pair{"x", "9"}, std::pair{"", "9"}, std::pair{"0", "0"}}) {
        r.SortingIndicatorFor653Field(value);
        EXPECT_EQ(r.SortingIndicatorFor653Field(), stored) << value;
    }
}

TEST_F(RecordOrderRulesTest, FolderReadsFilesFoundWithoutRegardToCase) {
    Utf8MarcRecordClass r;
    r.FldOrderFolder(kCfg + "mixed");
    EXPECT_EQ(r.FldOrderFolder(), kCfg + "mixed/");
    EXPECT_EQ(r.SummarizeFieldOrderInstructions("B"),
              "001-099 by tag\r\n100-199 by tag\r\n600-655 by second indicator\r\n700-799 by LCRI 21.30J\r\n"
              "900-999 in generic order\r\n001-999 in generic order");
    EXPECT_EQ(r.SummarizeFieldOrderInstructions("A"),
              "001-009 by tag\r\n010-099 by tag\r\n100-199 by tag\r\n400-499 in reference order\r\n"
              "500-599 in reference order\r\n700-799 by second indicator\r\n800-899 in generic order\r\n"
              "001-999 in generic order");
    EXPECT_EQ(r.SummarizeFieldOrderInstructions("H"), "001-999 in generic order");  // no holdings file
    EXPECT_EQ(r.SfdMax(), 2);  // 245 (read twice, kept once) and 100
}

TEST_F(RecordOrderRulesTest, SameFolderAgainReadsNothing) {
    Utf8MarcRecordClass r;
    r.FldOrderFolder(kCfg + "mixed");
    // Serves as a marker: the built-in table starts with 001-399, the folder's with 001-099, so a
    // second reading of the folder would show in the summary.
    r.SetDefaultFldOrderBib();
    // The trailing slash makes no difference, since the stored name already carries one; the empty
    // name on the next line leaves the folder as it was.
    r.FldOrderFolder(kCfg + "mixed/");
    r.FldOrderFolder("");
    EXPECT_EQ(r.SummarizeFieldOrderInstructions("B").substr(0, 14), "001-399 by tag");
    EXPECT_EQ(r.FldOrderFolder(), kCfg + "mixed/");
}

TEST_F(RecordOrderRulesTest, MixedFilePreparesEveryGroupItMeets) {
    Utf8MarcRecordClass r;
    r.FldOrderFolder(kCfg + "mixed");
    r.PrepareOrderTables("B");  // a bibliographic record comes first
    r.PrepareOrderTables("A");  // then an authority record of the same file
    r.PrepareOrderTables("H");
    // Two rules from the folder plus one catch-all make 3. Completing the same group a second time
    // would make 4.
    EXPECT_EQ(r.SfdMax(), 3);   // bibliographic rules completed once
    const std::string authority = r.SummarizeFieldOrderInstructions("A");
    EXPECT_EQ(authority.substr(authority.size() - 24), "001-999 in generic order");
    EXPECT_EQ(r.SummarizeFieldOrderInstructions("H"), "001-999 in generic order");
    r.PrepareOrderTables("U");  // same group as "B": already prepared
    EXPECT_EQ(r.SfdMax(), 3);
}

TEST_F(RecordOrderRulesTest, GroupChangedBeforeAnotherGroupIsPreparedStillGetsPrepared) {
    Utf8MarcRecordClass r;
    r.PrepareOrderTables("A");
    r.PrepareOrderTables("B");
    // Clearing must undo the prepared state of this group alone, and preparing "B" next must not
    // mark "A" as done; otherwise the last call would leave the authority table empty.
    r.ClearFldOrder("A");       // the authority table changes ...
    r.PrepareOrderTables("B");  // ... a bibliographic record is loaded first ...
    r.PrepareOrderTables("A");  // ... and the authority record still finds its rules
    EXPECT_EQ(r.SummarizeFieldOrderInstructions("A").substr(0, 33), "001-399 by tag\r\n400-499 in refere");
}

TEST_F(RecordOrderRulesTest, EmptyTablesGetBuiltInsWhenPrepared) {
    Utf8MarcRecordClass r;
    r.ClearFldOrder("B");
    r.ClearSfdOrder("B");
    EXPECT_EQ(r.SfdMax(), 0);
    r.PrepareOrderTables("B");
    EXPECT_EQ(r.SummarizeFieldOrderInstructions("B").substr(0, 14), "001-399 by tag");
    EXPECT_EQ(r.SfdMax(), 168);  // built-ins installed that way are not completed
}

TEST_F(RecordOrderRulesTest, SubfieldOrderDumpsNumberedInDebugFolder) {
    Utf8MarcRecordClass r;
    // The folder does not exist yet at this point; it is enough that it does when FldOrderFolder
    // writes the dumps.
    r.DebugFilePath((dir_ / "dumps").string());
    fs::create_directories(dir_ / "dumps");
    r.FldOrderFolder(kCfg + "mixed");
    for (const char* n : {"001", "002", "003"}) {
        EXPECT_TRUE(fs::exists(dir_ / "dumps" / (std::string("MarcRecordDebug.SetSfdOrderFromFile.") + n + ".txt")))
            << n;
    }
    const std::string text =
        testing_support::ReadFile(dir_ / "dumps" / "MarcRecordDebug.SetSfdOrderFromFile.001.txt");
    // The heading is 28 asterisks and a line end of two characters, which makes the 30 compared.
    EXPECT_EQ(text.substr(0, 30), std::string(28, '*') + "\r\n");
    EXPECT_NE(text.find("Read section SubfieldOrder from "), std::string::npos);
    // Lines are dumped as they arrived: 24=6ab appears here although the rules kept from this
    // folder are those for 245 and 100.
    EXPECT_NE(text.find("BibSup.CFG\r\nReceived:\r\n245=6a{#bcfghknps}\r\n24=6ab\r\n"), std::string::npos);
    EXPECT_TRUE(r.DebugOn());
}

TEST_F(RecordOrderRulesTest, DumpsGoToHomeFolderWithoutDebugFolder) {
    const char* home = std::getenv("HOME");
    // The value is copied because setenv may invalidate the pointer from getenv. Afterwards the
    // pointer serves only to tell an unset variable from a set one.
    const std::string savedHome = home ? home : "";
    fs::create_directories(dir_ / "home");
    ::setenv("HOME", (dir_ / "home").c_str(), 1);
    Utf8MarcRecordClass r;
    r.DebugOn(true);
    r.FldOrderFolder(kCfg + "mixed");
    // HOME is put back before the expectation, so later tests in the same process find the
    // environment unchanged whatever the result.
    if (home) ::setenv("HOME", savedHome.c_str(), 1);
    else ::unsetenv("HOME");
    EXPECT_TRUE(fs::exists(dir_ / "home" / "MarcRecordDebug.SetSfdOrderFromFile.003.txt"));
}

TEST_F(RecordOrderRulesTest, UnwritableDumpFolderSwitchesDebugOff) {
    Utf8MarcRecordClass r;
    // None of these nested folders is created, so the first dump cannot be written. That costs the
    // record its debug setting but not its rules.
    r.DebugFilePath((dir_ / "no" / "such" / "folder").string());
    r.FldOrderFolder(kCfg + "mixed");
    EXPECT_FALSE(r.DebugOn());
    EXPECT_EQ(r.SfdMax(), 2);  // the section was read all the same
}

TEST_F(RecordOrderRulesTest, TablesStayWhileTheRecordHoldsFields) {
    Utf8MarcRecordClass r;
    auto& fields = RecordCursorHooks::Fields(r);
    fields.Reset();
    // One empty slot linked into the list is enough for the record to count as holding fields, and
    // no load is needed to get there.
    fields.LinkAtEnd(fields.NewSlot());
    r.SetDefaultFldOrderBib();
    r.ClearFldOrder("A");
    r.SetFldOrder("H", "001", "999", 6);
    r.FldOrderFolder(kCfg + "mixed");
    r.SetSfdOrder("B", "245", "6a");
    EXPECT_EQ(r.SummarizeFieldOrderInstructions("B"), "000-999 in generic order");
    EXPECT_EQ(r.SummarizeFieldOrderInstructions("A"), "000-999 in generic order");
    EXPECT_EQ(r.SummarizeFieldOrderInstructions("H"), "000-999 in generic order");
    // The refused folder is not remembered either, so the name stays empty along with the
    // unchanged tables.
    EXPECT_EQ(r.FldOrderFolder(), "");
    EXPECT_EQ(r.SfdMax(), 168);
    r.ClearSfdOrder("B");  // the one change that still acts
    EXPECT_EQ(r.SfdMax(), 0);
}

}  // namespace
}  // namespace quillmark
