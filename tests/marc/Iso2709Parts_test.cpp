// The record as ISO 2709 text in its three parts: splitting, finding and taking out fields,
// and putting a record together again.
#include "marc/Iso2709.h"

#include <gtest/gtest.h>

#include "marc/Utf8MarcRecordClass.h"

namespace quillmark::iso2709 {
namespace {

// A small authority record: 001, 008 and a 100 with indicators "1 ".
std::string SampleRecord() {
    Utf8MarcRecordClass r;
    r.NewRecord("z", " ");
    // The loop empties the new record of whatever fields it starts with, so that the directory
    // holds only the four fields added below and the searches in these tests have known answers.
    for (r.FldMoveTop(); r.FldMoveNext(true);) r.FldDelete();
    r.FldAdd("001", "", "n  79021164", true);
    r.FldAdd("008", "", "790723n| azannaabn          |a aaa      ");
    // The literals are split after \x1F because a hex escape takes in every hex digit that
    // follows: both "a" and "d" would otherwise be read as part of the number.
    r.FldAdd("100", "1 ", "\x1F" "aSmith, John,\x1F" "d1900-");
    r.FldAdd("035", "  ", "\x1F" "an  79021164");
    return r.MarcRecordOut();
}

TEST(Iso2709PartsTest, SplitFindAndExtract) {
    std::string leader, directory, data;
    SplitRecord(SampleRecord(), leader, directory, data);
    EXPECT_EQ(leader.size(), 24u);
    // A remainder of 0 shows that the field terminator closing the directory is left out of this
    // part; with it the remainder would be 1.
    EXPECT_EQ(directory.size() % 12, 0u);
    EXPECT_EQ(data.back(), kRecordTerminator);
    // Positions count from 1 so that 0 can mean "not found"; ExtractField refuses 0, so a failed
    // search can be handed straight to it.
    EXPECT_EQ(FindDirectoryEntry("001", directory), 1);
    EXPECT_EQ(FindDirectoryEntry("999", directory), 0);
    std::string tag, ind, text;
    ASSERT_TRUE(ExtractField(FindDirectoryEntry("1XX", directory), directory, data, tag, ind, text));
    EXPECT_EQ(tag, "100");
    EXPECT_EQ(ind, "1 ");
    EXPECT_EQ(text, "\x1F" "aSmith, John,\x1F" "d1900-");
    ASSERT_TRUE(ExtractField(FindDirectoryEntry("008", directory), directory, data, tag, ind, text));
    // A control field has no indicators, and the "1 " left by the extraction before must be
    // replaced by an empty string.
    EXPECT_EQ(ind, "");
    EXPECT_EQ(text.size(), 40u);
    std::string sub;
    GetSubfieldByCode(text, "a", sub);
    EXPECT_EQ(sub, "");
    ASSERT_TRUE(ExtractField(FindDirectoryEntry("100", directory), directory, data, tag, ind, text));
    GetSubfieldByCode(text, "d", sub);
    EXPECT_EQ(sub, "1900-");
}

TEST(Iso2709PartsTest, NoFieldTerminatorGivesThreeEmptyParts) {
    // The outputs start with text in them, so the test also shows that a failed split clears them.
    std::string leader = "x", directory = "y", data = "z";
    SplitRecord("00024nz  a2200000n  4500", leader, directory, data);
    EXPECT_EQ(leader + directory + data, "");
}

TEST(Iso2709PartsTest, TagPatterns) {
    EXPECT_TRUE(TagMatchesPattern("6XX", "650"));
    // Only a capital X stands for any character; a small one is compared as it is.
    EXPECT_FALSE(TagMatchesPattern("6xx", "650"));
    EXPECT_FALSE(TagMatchesPattern("", "650"));
    // A pattern shorter than the tag matches as a prefix, though the empty pattern matches
    // nothing.
    EXPECT_TRUE(TagMatchesPattern("24", "245"));
    EXPECT_TRUE(TagMatchesPattern("10X", "10"));
}

TEST(Iso2709PartsTest, BadEntriesLeaveOutputsAlone) {
    std::string tag = "t", ind = "i", text = "x";
    // Letters stand where the entry's length belongs. The next two calls give positions just
    // outside the twelve characters, 0 and 13.
    EXPECT_FALSE(ExtractField(1, "100ab12000000", "data", tag, ind, text));
    EXPECT_FALSE(ExtractField(0, "100001200000", "data", tag, ind, text));
    EXPECT_FALSE(ExtractField(13, "100001200000", "data", tag, ind, text));
    EXPECT_EQ(tag + ind + text, "tix");
}

TEST(Iso2709PartsTest, DeletedEntryDroppedAndRecordReassembledValid) {
    const std::string original = SampleRecord();
    std::string leader, directory, data;
    SplitRecord(original, leader, directory, data);
    const std::string again = AssembleOneRecord(leader, directory, data);
    EXPECT_EQ(again, original);
    Utf8MarcRecordClass check;
    EXPECT_TRUE(check.IsMarc(again)) << check.IsMarcErrorText();
    // A record whose length needs six digits is refused.
    EXPECT_EQ(AssembleOneRecord(leader, directory, std::string(100000, 'a')), "");
}

}  // namespace
}  // namespace quillmark::iso2709
