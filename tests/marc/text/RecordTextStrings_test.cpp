// The record's string helpers reach the text services unchanged.
#include <gtest/gtest.h>

#include "marc/Utf8MarcRecordClass.h"

namespace quillmark {
namespace {

TEST(RecordTextStringsTest, MembersForwardToTheHelpers) {
    Utf8MarcRecordClass r;
    EXPECT_EQ(r.SafeStuff("ABCDE", 2, 2, "xy"), "AxyDE");
    EXPECT_EQ(r.Rat("a.b.c", "."), 4);
    EXPECT_TRUE(r.IsTrue(" yes"));
    EXPECT_FALSE(r.IsTrue("no"));
    std::string sub;
    // The result is the position of the subfield's text, counted from 1: delimiter, "a", "x",
    // delimiter, "b" fill 1 to 5. Literals are split because "a" and "b" are hex digits.
    EXPECT_EQ(r.ExtractSubfield("\x1F" "ax\x1F" "by", "b", sub), 6);
    EXPECT_EQ(sub, "y");
    EXPECT_EQ(r.RemoveDelimiters("\x1F" "ax", "|"), "|ax");
    EXPECT_EQ(r.LeftPadNumber(7, 3, "0"), "007");
}

}  // namespace
}  // namespace quillmark
