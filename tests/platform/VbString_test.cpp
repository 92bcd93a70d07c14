// The 1-based string helpers against a table of edge cases per helper.
#include "platform/VbString.h"

#include <gtest/gtest.h>

#include <string>

namespace quillmark::vb {
namespace {

// Runs each string helper over edge cases where counting from 1, clamping and empty input matter.
// Positions start at 1 and 0 means not found, while out-of-range starts and counts are clamped or
// give an empty result instead of an error. Case changes and trimming work on bytes, so UTF-8 text
// passes through them unharmed.
struct MidCase {
    const char* s;
    long start;
    long length;
    const char* want;
};

// A start below 1 counts as 1 without shortening the length, so start 0 with length 2 gives "ab".
// A length of -1 means up to the end.
TEST(VbStringTest, MidClampsStartAndLength) {
    const MidCase cases[] = {
        {"abcdef", 1, 3, "abc"},  {"abcdef", 4, -1, "def"}, {"abcdef", 6, 5, "f"},
        {"abcdef", 7, 1, ""},     {"abcdef", 0, 2, "ab"},   {"abcdef", -5, -1, "abcdef"},
        {"abcdef", 2, 0, ""},     {"", 1, 1, ""},           {"abc", 3, 100, "c"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Mid(c.s, c.start, c.length), c.want) << c.s << " " << c.start << " " << c.length;
        // The view variant must agree with the copying one on every row.
        EXPECT_EQ(MidView(c.s, c.start, c.length), c.want) << c.s << " " << c.start << " " << c.length;
    }
}

TEST(VbStringTest, LeftAndRightClampCount) {
    EXPECT_EQ(Left("abc", 2), "ab");
    EXPECT_EQ(Left("abc", 0), "");
    EXPECT_EQ(Left("abc", -1), "");
    EXPECT_EQ(Left("abc", 9), "abc");
    EXPECT_EQ(Right("abc", 2), "bc");
    EXPECT_EQ(Right("abc", 0), "");
    EXPECT_EQ(Right("abc", 9), "abc");
}

// Serves both search directions, although InStr takes the start first and InStrRev takes it last.
struct InStrCase {
    long start;
    const char* s;
    const char* find;
    long want;
};

// An empty search text is found at the start itself, up to one place past the end: 4 in "abc"
// gives 4, but 5 gives 0. Empty text gives 0 even then.
TEST(VbStringTest, InStrFindsFromStartWithEmptyFindRule) {
    const InStrCase cases[] = {
        {1, "abcabc", "bc", 2}, {3, "abcabc", "bc", 5}, {6, "abcabc", "bc", 0},
        {0, "abc", "a", 1},     {1, "abc", "", 1},      {3, "abc", "", 3},
        {4, "abc", "", 4},      {5, "abc", "", 0},      {1, "", "", 0},
        {1, "", "a", 0},        {1, "ab", "abc", 0},    {9, "abc", "a", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(InStr(c.start, c.s, c.find), c.want) << c.start << " '" << c.s << "' '" << c.find << "'";
    }
    EXPECT_EQ(InStr("hello", "l"), 3);
}

// The whole match must end at or before the start: "bc" in "abcabc" from 5 gives 2, because the
// later one covers 5 and 6. A start of -1 means the end, and one past the end finds nothing.
TEST(VbStringTest, InStrRevFindsLastBeginningAtOrBeforeStart) {
    const InStrCase cases[] = {
        {-1, "abcabc", "bc", 5}, {5, "abcabc", "bc", 2}, {6, "abcabc", "bc", 5},
        {1, "abcabc", "bc", 0},  {-1, "abc", "", 3},     {2, "abc", "", 2},
        {4, "abc", "a", 0},      {-1, "", "a", 0},       {-1, "a", "abc", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(InStrRev(c.s, c.find, c.start), c.want) << c.start << " '" << c.s << "' '" << c.find << "'";
    }
}

TEST(VbStringTest, TrimRemovesBlanksOnly) {
    EXPECT_EQ(Trim("  a b  "), "a b");
    // Tabs are not blanks here and stay.
    EXPECT_EQ(Trim("\ta\t"), "\ta\t");
    EXPECT_EQ(LTrim("  a "), "a ");
    EXPECT_EQ(RTrim(" a  "), " a");
    EXPECT_EQ(Trim("   "), "");
}

TEST(VbStringTest, CaseChangesAsciiLettersOnly) {
    EXPECT_EQ(UCase("abc\xC3\xA9z1"), "ABC\xC3\xA9Z1");
    EXPECT_EQ(LCase("ABC\xC3\x89Z1"), "abc\xC3\x89z1");
}

TEST(VbStringTest, EqualsIgnoringCaseFoldsAsciiLettersOnly) {
    EXPECT_TRUE(EqualsIgnoringCase("Booleans", "bOOLEANS"));
    // The two accented letters also differ only by the case bit in their last byte, so folding
    // every byte would wrongly match them.
    EXPECT_FALSE(EqualsIgnoringCase("\xC3\xA9", "\xC3\x89"));
    EXPECT_FALSE(EqualsIgnoringCase("key", "keys"));
    EXPECT_FALSE(EqualsIgnoringCase("@", "`"));  // 0x40 and 0x60 differ by the case bit but are no letters
}

// Blanks inside the number are skipped and reading stops at the first character that does not fit.
// D works as an exponent mark like E, an exponent without digits is ignored, and leading zeros do
// not mean octal.
TEST(VbStringTest, ValReadsTheLeadingNumber) {
    const struct {
        const char* s;
        double want;
    } cases[] = {
        {"123", 123},      {" 1 2 3", 123}, {"12abc", 12},  {"-4.5", -4.5}, {"1.5E2", 150},
        {"&HFF", 255},     {"&o17", 15},    {"abc", 0},     {"", 0},        {".5", 0.5},
        {"2e", 2},         {"+7", 7},       {"1D3x", 1000}, {"0012", 12},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(Val(c.s), c.want) << c.s;
}

TEST(VbStringTest, ReplaceNeverRescansOrLoops) {
    // Each "a" of the original is replaced once; searching the inserted text again would not end.
    EXPECT_EQ(Replace("aaa", "a", "aa"), "aaaaaa");
    EXPECT_EQ(Replace("abc", "", "x"), "abc");
    EXPECT_EQ(Replace("a-b-c", "-", ""), "abc");
    EXPECT_EQ(Space(3), "   ");
    // A negative count gives an empty string.
    EXPECT_EQ(String(-1, 'x'), "");
}

}  // namespace
}  // namespace quillmark::vb
