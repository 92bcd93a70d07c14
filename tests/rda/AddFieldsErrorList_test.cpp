// The message list of the RDA changes: numbering from 1, growth, reset and truncation.
#include "rda/AddFieldsErrorList.h"

#include <gtest/gtest.h>

namespace quillmark::rda {
namespace {

// An index outside 1 to Count() is no error here: positions 0 and 2 both give back an entry with
// an empty message.
TEST(AddFieldsErrorList, StartsEmptyAndNumbersEntriesFromOne) {
    AddFieldsErrorList list;
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Capacity(), 0);
    EXPECT_EQ(list.Selection(), 0);
    list.Append("300", "a", "first");
    EXPECT_EQ(list.Count(), 1);
    // Storage comes with the first append, ten places at once, so the capacity of 0 above belongs
    // to a list not yet written to.
    EXPECT_EQ(list.Capacity(), 10);
    EXPECT_EQ(list.Entry(1).Tag, "300");
    EXPECT_EQ(list.Entry(1).SubfieldCode, "a");
    EXPECT_EQ(list.Entry(1).Message, "first");
    EXPECT_EQ(list.Entry(0).Message, "");
    EXPECT_EQ(list.Entry(2).Message, "");
}

TEST(AddFieldsErrorList, EleventhAppendGrowsByTenAndKeepsTheFirstTen) {
    AddFieldsErrorList list;
    // Each message carries its own number, so an entry lost, doubled or shifted while the storage
    // grows would show in the loop below.
    for (int i = 1; i <= 11; ++i) list.Append("5" + std::to_string(i), "", "m" + std::to_string(i));
    EXPECT_EQ(list.Count(), 11);
    EXPECT_EQ(list.Capacity(), 20);
    for (int i = 1; i <= 11; ++i) EXPECT_EQ(list.Entry(i).Message, "m" + std::to_string(i));
}

TEST(AddFieldsErrorList, ResetAndTruncateKeepStorageAndLaterAppendsOverwrite) {
    AddFieldsErrorList list;
    list.Append("245", "a", "one");
    list.Append("245", "b", "two");
    list.Append("245", "c", "three");
    // Set before the list is shortened, so the last check can show that neither Truncate nor Reset
    // touches the selection, even when it points past the end.
    list.Selection(2);
    list.Truncate(1);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Entry(2).Message, "");  // beyond the count
    // With the count at 1 this lands in place 2, which still held "245" and "two" in storage.
    list.Append("260", "c", "new");
    EXPECT_EQ(list.Entry(2).Tag, "260");
    EXPECT_EQ(list.Entry(2).Message, "new");
    list.Truncate(5);  // never lengthens the list
    EXPECT_EQ(list.Count(), 2);
    // A negative length counts as 0 and empties the list.
    list.Truncate(-3);
    EXPECT_EQ(list.Count(), 0);
    list.Reset();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Capacity(), 10);
    EXPECT_EQ(list.Selection(), 2);
}

TEST(AddFieldsErrorList, ProcessListIsSharedByTheShorthands) {
    // The list outlives a single test, so it is emptied first; otherwise entries left by other
    // code in the process would spoil the counts.
    ResetErrorList();
    AppendToErrorList("300", "", "x");
    AppendToErrorList("300", "", "y");
    EXPECT_EQ(TheAddFieldsErrorList().Count(), 2);
    TruncateErrorList(1);
    EXPECT_EQ(TheAddFieldsErrorList().Count(), 1);
    EXPECT_EQ(TheAddFieldsErrorList().Entry(1).Message, "x");
    ResetErrorList();
    EXPECT_EQ(TheAddFieldsErrorList().Count(), 0);
}

}  // namespace
}  // namespace quillmark::rda
