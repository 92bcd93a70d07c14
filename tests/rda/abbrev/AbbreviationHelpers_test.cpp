// The shared helpers of the abbreviation expansion: replacing without regard to
// case, missing blanks, counts, roman numerals, parentheses and the report list.
#include "rda/abbrev/AbbreviationHelpers.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>

#include "marc/Utf8MarcRecordClass.h"
#include "rda/AddFieldsErrorList.h"

namespace quillmark::rda {
namespace {

TEST(ReplaceAllText, ReplacesEveryOccurrenceWhateverItsCase) {
    Utf8MarcRecordClass r;
    std::string t = "CA.1:50, ca.1:20";
    ReplaceAllText(t, "ca.1", "ca. 1", r);
    EXPECT_EQ(t, "ca. 1:50, ca. 1:20");
    // A match made by a replacement and the text before it is found again.
    t = "aab";
    // The first replacement turns "aab" into "ab", which is a new match, and the second leaves
    // "b".
    ReplaceAllText(t, "ab", "b", r);
    EXPECT_EQ(t, "b");
}

TEST(ReplaceAllText, EndsWhenTheReplacementHoldsTheSearchText) {
    Utf8MarcRecordClass r;
    std::string t = "p. 1, P. 2";
    // The replacement pp. itself holds p., so searching again inside the inserted text would never
    // end. A match that begins before that text, as in "aab" above, may still be taken.
    ReplaceAllText(t, "p.", "pp.", r);
    EXPECT_EQ(t, "pp. 1, pp. 2");
    t = "abc";
    ReplaceAllText(t, "", "x", r);
    EXPECT_EQ(t, "abc");
}

TEST(CaselessText, PhrasesInTurnSeeTheTextEarlierOnesLeft) {
    // "RY LE" and its letter y are in the text only once the first phrase is replaced.
    Utf8MarcRecordClass r;
    // Order matters: p.l. becomes "preliminary leaves", then "leaves, 2" becomes "leaves; 2", and
    // RY LE now matches across the two words to give "preliminary-leaves". The last phrase finds
    // nothing.
    const std::pair<const char*, const char*> phrases[] = {
        {"P.L.", "preliminary leaves"}, {"leaves, 2", "leaves; 2"}, {"RY LE", "ry-le"}, {"b&w", "black and white"}};
    std::string t = "xii p.l., 24 p.";
    std::string each = t;
    {
        // The block ends the object's life before t is read, so the check sees the text after its
        // destructor has run.
        CaselessText text(t);
        for (const auto& [search, replacement] : phrases) text.ReplaceAll(search, replacement, r);
    }
    for (const auto& [search, replacement] : phrases) ReplaceAllText(each, search, replacement, r);
    EXPECT_EQ(t, "xii preliminary-leaves; 24 p.");
    EXPECT_EQ(each, t);
}

TEST(InsertMissingSpaces, PutsBlanksWhereCataloguePunctuationWantsThem) {
    Utf8MarcRecordClass r;
    // A colon between digits and a decimal point stay closed up, while a:b is opened. Ordinals
    // hold together only when no letter follows: 2nd stays, 2ndx becomes "2 ndx".
    const std::pair<const char*, const char*> cases[] = {
        {"23cm", "23 cm"},
        {"ill.,maps", "ill. ,maps"},
        {"xii p.(some col.)", "xii p. (some col.)"},
        {"...", ". . ."},
        {"p. 1-5", "p. 1-5"},
        {"(23 cm.)", "(23 cm.)"},
        {"p.1-5", "p. 1-5"},
        {"[4]p.", "[4] p."},
        {"ill.;24 cm", "ill.; 24 cm"},
        {"a:b", "a: b"},
        // A number is never split.
        {"6.5 cm", "6.5 cm"},
        {"1 sound disc (40:00)", "1 sound disc (40:00)"},
        {"2nd ed.", "2nd ed."},
        {"21st", "21st"},
        {"3rd.", "3rd."},
        {"4th", "4th"},
        {"2ndx", "2 ndx"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(InsertMissingSpaces(in, r), out) << in;
}

TEST(GrammaticalNumberOfCount, ReadsSingularPluralOrNoCount) {
    Utf8MarcRecordClass r;
    struct Case {
        const char* preceding;
        const char* word;
        long start;
        long expected;
    };
    // 0 means no count, 1 singular and more than 1 plural. When neither text gives a count, the
    // result keeps the value it came with, so maps after col. stays at 0 or 2. Standing alone, v.
    // and l. read as roman numerals and so as plural. Halves go to the even number: 2.5 gives 2
    // and 3.5 gives 4.
    const Case cases[] = {
        {"", "3", 0, 3},
        {"2 v. in", "1", 0, 1},
        {"xii, [4],", "1", 0, 2},
        {"xii", "p.", 0, 2},
        {"i", "p.", 0, 1},
        {"col.", "maps", 0, 0},
        {"col.", "maps", 2, 2},
        {"", "99999999999", 0, 17},
        {"", "v.", 0, 2},
        {"", "l.", 0, 2},
        {"", "I", 0, 1},
        {"", "23p.", 0, 23},
        {"", "1-3", 0, 1},
        {"", "2.5", 0, 2},
        {"", "3.5", 0, 4},
        {"24,", "leaves", 0, 2},
        {"24", "leaves", 0, 2},
        {"", "p-i", 0, 1},
        {"", "p-ii", 0, 2},
        {"abc", "1", 0, 1},
        {"x", "1", 0, 1},
        {"a x", "1", 0, 2},
        // Blanks around the text before the word, or after its hyphen, do not count.
        {" 24, ", "leaves", 0, 2},
        {"  (i)  ", "p.", 0, 1},
        {"xii ", "p.", 0, 2},
        {"3 ,", "p.", 0, 0},
        {"", "p- ii ", 0, 2},
    };
    for (const Case& c : cases) {
        long result = c.start;
        GrammaticalNumberOfCount(result, c.preceding, c.word, r);
        EXPECT_EQ(result, c.expected) << '"' << c.preceding << "\" \"" << c.word << '"';
    }
}

// The order of the letters is not checked, so the word civil passes. Blanks and a full stop at the
// ends are ignored, but a letter must remain, and a hyphen or an inner blank refuses the text.
TEST(IsRomanNumeral, AcceptsTheLettersInAnyOrder) {
    for (const char* yes : {"xii.", " iv ", "MCMXC", "MIX", "civil"}) EXPECT_TRUE(IsRomanNumeral(yes)) << yes;
    for (const char* no : {"", "...", "x1", "iii-iv", "xiv p"}) EXPECT_FALSE(IsRomanNumeral(no)) << no;
}

TEST(FirstFoundPosition, TakesTheEarlierFind) {
    EXPECT_EQ(FirstFoundPosition(0, 0), 0);
    EXPECT_EQ(FirstFoundPosition(5, 0), 5);
    // Since 0 means not found, a plain minimum would wrongly prefer it to the find at 7.
    EXPECT_EQ(FirstFoundPosition(0, 7), 7);
    EXPECT_EQ(FirstFoundPosition(9, 4), 4);
}

// Positions count from 1: in "a (b) c" the c is at 7. A closing parenthesis after the position
// with no opening one before it, as in "a b) c", still counts as inside.
TEST(IsOutsideParentheses, LooksOnBothSides) {
    EXPECT_TRUE(IsOutsideParentheses("a (b) c", 7));
    EXPECT_FALSE(IsOutsideParentheses("a (b c) d", 5));
    EXPECT_TRUE(IsOutsideParentheses("a b c", 3));
    EXPECT_FALSE(IsOutsideParentheses("a b) c", 2));
    EXPECT_TRUE(IsOutsideParentheses("(a) b (c)", 5));
}

TEST(ReportChannel, ListGrowsByTenAndFileGetsOneLine) {
    ResetErrorList();
    // Channel -1 sends a report to the shared list, 0 drops it, and a stream gets the line. Ten
    // entries fill the first block, so the eleventh raises the capacity to 20.
    for (int i = 0; i < 10; ++i) ReportChannel(-1).Report("300", "a", "m", "line");
    EXPECT_EQ(TheAddFieldsErrorList().Capacity(), 10);
    ReportChannel(-1).Report("255", "b", "unrecognized abbreviation: xyz.", "line");
    EXPECT_EQ(TheAddFieldsErrorList().Count(), 11);
    EXPECT_EQ(TheAddFieldsErrorList().Capacity(), 20);
    EXPECT_EQ(TheAddFieldsErrorList().Entry(11).Tag, "255");
    EXPECT_EQ(TheAddFieldsErrorList().Entry(11).SubfieldCode, "b");
    ReportChannel(0).Report("300", "a", "m", "line");
    EXPECT_EQ(TheAddFieldsErrorList().Count(), 11);
    std::ostringstream file;
    ReportChannel(file).Report("300", "a", "m", "id\tUNREC\tw");
    EXPECT_EQ(file.str(), "id\tUNREC\tw\n");
    EXPECT_EQ(TheAddFieldsErrorList().Count(), 11);
    ResetErrorList();
}

}  // namespace
}  // namespace quillmark::rda
