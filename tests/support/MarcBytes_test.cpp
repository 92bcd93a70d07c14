// The shared byte constants, the record builder, and what a failed comparison
// of octets prints.
#include "support/MarcBytes.h"

#include <gtest/gtest.h>

#include <string>

namespace quillmark::testing_support {
namespace {

// Each constant is compared with a whole literal, so a constant of the wrong length fails here as
// well as one with the wrong octet.
TEST(MarcBytes, ConstantsAreTheIso2709AndMarc8Octets) {
    EXPECT_EQ(kD, "\x1F");
    EXPECT_EQ(kFt, "\x1E");
    EXPECT_EQ(kRt, "\x1D");
    EXPECT_EQ(kEsc, "\x1B");
}

// The length 00040 is 24 octets of leader, 12 of directory entry, 1 field terminator, 2 for "x"
// and its terminator, and 1 record terminator. The base address 00037 is the first three of these
// added up. The entry reads tag 001, length 0002 (the terminator counts), start 00000.
TEST(MarcBytes, MakeRecordWritesLeaderDirectoryAndTerminators) {
    EXPECT_PRED_FORMAT2(SameBytes, MakeRecord({{"001", "x"}}),
                        "00040nam a2200037 a 4500" "001000200000" + kFt + "x" + kFt + kRt);
}

TEST(MarcBytes, SameBytesPassesOnEqualOctets) {
    EXPECT_TRUE(SameBytes("a", "b", "ab" + kD + "c", "ab" + kD + "c"));
    EXPECT_PRED_FORMAT2(SameBytes, "", "");
}

TEST(MarcBytes, SameBytesShowsBothFromTheFirstDifferenceWithSpecialOctetsNamed) {
    // The texts are joined with + because a hexadecimal escape takes in the hex digits after it:
    // "\x1Fb" would be one escape, not a delimiter and a "b".
    const std::string actual = "a" + kD + "b" + kEsc + "(N" + kFt + kRt;
    const std::string expected = "a" + kD + "b" + kEsc + "(B" + kFt + kRt;
    const ::testing::AssertionResult r = SameBytes("actual", "expected", actual, expected);
    ASSERT_FALSE(r);
    EXPECT_STREQ(r.message(),
                 "actual and expected differ at offset 5 (lengths 8 and 8)\n"
                 "  actual: 4e FT RT\n"
                 "  expected: 42 FT RT");
}

// The shorter text is a prefix of the longer, so the mismatch is at its end, offset 2.
TEST(MarcBytes, SameBytesSaysWhereTheShorterEnds) {
    const ::testing::AssertionResult r = SameBytes("got", "want", "ab", "ab" + kRt);
    ASSERT_FALSE(r);
    EXPECT_STREQ(r.message(),
                 "got and want differ at offset 2 (lengths 2 and 3)\n"
                 "  got: (ends here)\n"
                 "  want: RT");
}

TEST(MarcBytes, SameBytesShowsAtMostALineOfOctets) {
    const std::string longer(40, 'x');
    const ::testing::AssertionResult r = SameBytes("got", "want", "", longer);
    ASSERT_FALSE(r);
    std::string shown;
    // Blanks stand between octets, so the first has none before it.
    for (int i = 0; i < 32; ++i) shown += i == 0 ? "78" : " 78";
    EXPECT_STREQ(r.message(), ("got and want differ at offset 0 (lengths 0 and 40)\n"
                               "  got: (ends here)\n"
                               "  want: " + shown + " ...").c_str());
}

}  // namespace
}  // namespace quillmark::testing_support
