// Delimiter splitting, hexadecimal text, OCLC numbers and folder joining.
#include "platform/Utilities.h"

#include <gtest/gtest.h>

#include "platform/Paths.h"

namespace quillmark {
namespace {

// Tables of inputs and expected results for the text helpers: splitting a list, turning bytes into
// hexadecimal and back, rewriting OCLC control numbers and joining folder names. The splitter
// works through its arguments, taking one piece off the front of the text per call, so callers
// loop until the text is empty. The other helpers return their result.
TEST(SplitAtDelimiter, Cases) {
    struct Case {
        const char* text;
        const char* delimiter;
        const char* piece;
        const char* rest;
    };
    const Case cases[] = {
        {"a,b,c", ",", "a", "b,c"}, {"abc", ",", "abc", ""}, {",x", ",", "", "x"},
        {"a//b", "//", "a", "b"},   {"", ",", "", ""},
        {"abc", "", "abc", ""},  // an empty delimiter is never found, so loops end
    };
    for (const auto& c : cases) {
        // The piece starts as junk so that ",x" proves it is overwritten even when the first piece
        // is empty.
        std::string text = c.text, piece = "junk";
        SplitAtDelimiter(text, piece, c.delimiter);
        EXPECT_EQ(piece, c.piece) << c.text;
        EXPECT_EQ(text, c.rest) << c.text;
    }
}

TEST(SplitAtDelimiter, LoopOverListEndsForEveryDelimiter) {
    for (const char* delimiter : {"", ",", " "}) {
        std::string text = "a b,c";
        int rounds = 0;
        std::string piece;
        // The limit of ten makes a splitter that does not shorten the text fail the test instead
        // of hanging it.
        while (!text.empty() && rounds < 10) {
            SplitAtDelimiter(text, piece, delimiter);
            ++rounds;
        }
        EXPECT_LT(rounds, 10) << '"' << delimiter << '"';
    }
}

TEST(HexText, DigitValuesInEitherCase) {
    EXPECT_EQ(HexDigitValue('0'), 0);
    EXPECT_EQ(HexDigitValue('9'), 9);
    EXPECT_EQ(HexDigitValue('a'), 10);
    EXPECT_EQ(HexDigitValue('F'), 15);
    // Most of these sit directly beside a valid range, such as "/" before "0", ":" after "9" and
    // "@" before "A", so a bound wrong by one shows up.
    for (char c : {'G', 'g', '/', ':', '@', '`', ' '}) EXPECT_EQ(HexDigitValue(c), -1) << c;
}

TEST(HexText, BothWays) {
    EXPECT_EQ(HexToText("414243"), "ABC");
    EXPECT_EQ(HexToText("4a"), "J");
    EXPECT_EQ(HexToText("4"), std::string(1, '\x04'));
    // Digits are read up to the first invalid one, so "4G" gives byte 4 and "G4" gives byte 0; the
    // pair still makes one byte.
    EXPECT_EQ(HexToText("4G"), std::string(1, '\x04'));
    EXPECT_EQ(HexToText("G4"), std::string(1, '\0'));
    EXPECT_EQ(HexToText(""), "");
    EXPECT_EQ(TextToHex("ABC"), "414243");
    EXPECT_EQ(TextToHex("\n"), "0A");
    EXPECT_EQ(TextToHex("\xff"), "FF");
    const std::string all = [] {
        std::string s;
        for (int c = 0; c < 256; ++c) s.push_back(static_cast<char>(c));
        return s;
    }();
    // All 256 values make the round trip, including NUL and the bytes that are negative where char
    // is signed.
    EXPECT_EQ(HexToText(TextToHex(all)), all);
}

TEST(FormatOclcControlNumber, Cases) {
    struct Case {
        const char* text;
        bool pad, prefix, ocolc;
        const char* expected;
    };
    // Leading zeros are dropped first, then the digits counted: up to eight give "ocm", nine
    // "ocn", more "on". Padding fills up to eight digits, so 42 becomes 00000042 and nine digits
    // stay as they are. Text with another prefix in parentheses, or with no digits but zeros,
    // comes back unchanged.
    const Case cases[] = {
        {"(OCoLC)ocm01234567", false, false, false, "1234567"},
        {"(OCoLC)ocm01234567", true, true, false, "ocm01234567"},
        {"(OCoLC)ocm01234567", true, true, true, "(OCoLC)ocm01234567"},
        {"(OCoLC)123456789", false, true, false, "ocn123456789"},
        {"(OCoLC)1234567890", false, true, false, "on1234567890"},
        {"(DLC)12345", true, true, true, "(DLC)12345"},
        {")12345", false, true, false, "ocm12345"},
        {"(OCoLC)000", true, true, true, "(OCoLC)000"},
        {"(OCoLC)ocm", true, true, true, "(OCoLC)ocm"},
        {"(OCoLC)", true, true, true, "(OCoLC)"},
        {"(ocolc)42", true, false, false, "00000042"},
        {"123456789", true, false, false, "123456789"},
        // Past the 19 digits a 64-bit number holds, the count of digits still decides.
        {"(OCoLC)123456789012345678901234", false, true, true, "(OCoLC)on123456789012345678901234"},
        {"(OCoLC)000000000000000000000000042", true, true, false, "ocm00000042"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatOclcControlNumber(c.text, c.pad, c.prefix, c.ocolc), c.expected) << c.text;
    }
}

TEST(Paths, JoinAndTrailingSeparator) {
    // The separator added follows the style already used in the folder, a backslash here and a
    // slash for "/etc/q".
    EXPECT_EQ(JoinPath("C:\\Cfg", "MarcRecordClass.INI"), "C:\\Cfg\\MarcRecordClass.INI");
    EXPECT_EQ(JoinPath("/etc/q/", "a.ini"), "/etc/q/a.ini");
    EXPECT_EQ(JoinPath("/etc/q", "a.ini"), "/etc/q/a.ini");
    // An empty folder adds no separator, since "/a.ini" would point at the root instead.
    EXPECT_EQ(JoinPath("", "a.ini"), "a.ini");
    EXPECT_EQ(EnsureTrailingSeparator("D:\\Dumps"), "D:\\Dumps\\");
    EXPECT_EQ(EnsureTrailingSeparator("/tmp/dumps"), "/tmp/dumps/");
    EXPECT_EQ(EnsureTrailingSeparator("/tmp/dumps/"), "/tmp/dumps/");
    EXPECT_EQ(EnsureTrailingSeparator(""), "");
    EXPECT_EQ(NativePath("C:\\a\\b"), "C:/a/b");
}

}  // namespace
}  // namespace quillmark
