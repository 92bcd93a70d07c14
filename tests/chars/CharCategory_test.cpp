// General categories and digit values of the system's own table.
#include "chars/CharCategory.h"
#include "chars/Utf8CharClass.h"
#include "chars/Utf8Codec.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace quillmark {
namespace {

// Checks the two-letter category that Utf8CharClass reports for a character, and the digit value
// derived from its place in a block. The category tests take one rule of the table each, and an
// empty code means that the character has no category. Other tests walk CategoryRuns directly for
// order, totals and digit coverage. Caching is tested by comparing addresses of the returned
// string, so those checks depend on Utf8CharCategory returning a reference.
struct Case {
    char32_t cp;
    const char* code;
};

void ExpectCategories(const char* rule, std::initializer_list<Case> cases) {
    for (const auto& k : cases) {
        Utf8CharClass c;
        c.Utf8CharAsc(utf8::IntegerOf(k.cp));  // also reaches the surrogates' three-octet forms
        EXPECT_EQ(c.Utf8CharCategory(), k.code) << rule << ": U+" << std::hex << static_cast<unsigned>(k.cp);
    }
}

// The expected codes are those of this table and not of current Unicode: 0x200B is Zs here, where
// Unicode now has Cf.
TEST(CharCategoryTest, AssignedCharactersTakeTheirUnicodeCategory) {
    ExpectCategories("assigned", {{0x0000, "Cc"}, {0x0080, "Cc"}, {0x009F, "Cc"}, {0x0041, "Lu"}, {0x00E9, "Ll"},
                                  {0x00D7, "Sm"}, {0x00B7, "Po"}, {0x00AB, "Pi"}, {0x00BB, "Pf"}, {0x0488, "Me"},
                                  {0x1F88, "Lt"}, {0x2000, "Zs"}, {0x200B, "Zs"}, {0x2028, "Zl"}, {0x2029, "Zp"},
                                  {0x3007, "Nl"}, {0xD7A3, "Lo"}, {0xD800, "Cs"}, {0xE000, "Co"}, {0xF8FF, "Co"},
                                  {0xFA2D, "Lo"}, {0xFD3E, "Ps"}, {0xFEFF, "Cf"}, {0xFFF9, "Cf"}, {0xFFFB, "Cf"}});
}

// ZZ takes the place of the Unicode category, so 0xFF10 is not Nd and 0x3000 is not Zs. Code that
// looks for digits or blanks by category will not find these.
TEST(CharCategoryTest, CompatibilityCharactersAreZZ) {
    ExpectCategories("compatibility", {{0x00A0, "ZZ"}, {0x00A8, "ZZ"}, {0x00AA, "ZZ"}, {0x00AF, "ZZ"}, {0x00B2, "ZZ"},
                                       {0x00B3, "ZZ"}, {0x00B4, "ZZ"}, {0x00B5, "ZZ"}, {0x01C5, "ZZ"}, {0x2007, "ZZ"},
                                       {0x3000, "ZZ"}, {0xFF10, "ZZ"}, {0xFCFF, "ZZ"}, {0xFD00, "ZZ"}});
}

// Two of these do carry a code. 0x2900 is So here, although Unicode itself gives it Sm.
TEST(CharCategoryTest, CharactersAddedAfterUnicode30AreUnassigned) {
    ExpectCategories("added later", {{0x0220, ""}, {0x2047, ""}, {0x1700, ""}, {0x034F, "Mn"}, {0x2900, "So"}});
}

TEST(CharCategoryTest, Unicode30CategoriesOverride) {
    ExpectCategories("3.0 category", {{0x06DD, "Me"}, {0x0B83, "Mc"}, {0x16EE, "No"}, {0x16F0, "No"}, {0x17D7, "Po"},
                                      {0x17DC, "Po"}, {0x180B, "Cf"}, {0x180D, "Cf"}});
}

// A gap takes the code found on both sides: 0x9FA6 lies between Lo ideographs and Lo syllables.
// 0x0221 stays empty because 0x021F before it is Ll and 0x0222 after it is Lu.
TEST(CharCategoryTest, GapsBetweenEqualNeighboursAreFilled) {
    ExpectCategories("filled", {{0x0221, ""},  {0x0234, "Ll"}, {0x038B, "Lu"}, {0x2A00, "So"},
                                {0x2E7F, "So"}, {0x4DC0, "Lo"}, {0x9FA6, "Lo"}, {0x0B84, ""}});
    // Equal neighbours are not always enough: 0x0AD5 lies between 0x0AD0 and 0x0AE0, both Lo, and
    // still has no code.
    ExpectCategories("left empty", {{0x0AD5, ""}, {0x0B50, ""}, {0xD7A4, ""}, {0xFFFE, ""}});
}

// These values stand whatever the other rules give. 0xFA6A and 0xFA6B mark the edge of the Lo
// range, and 0xFFFD stays empty although Unicode has it as So.
TEST(CharCategoryTest, FinalOverrides) {
    ExpectCategories("override", {{0x0BE6, "Nd"}, {0xFA2E, "Lo"}, {0xFA6A, "Lo"}, {0xFA6B, ""}, {0xFFFC, ""}, {0xFFFD, ""}});
}

TEST(CharCategoryTest, EmptyFourOctetAndStrayOctetsGiveNoCodeButTheEmptyCharacterIsCc) {
    Utf8CharClass c;
    EXPECT_EQ(c.Utf8CharCategory(), "Cc");
    for (std::string octets : {std::string("\xF0\x9F\x98\x80"), std::string("\x80"), std::string("\xFF"),
                               std::string("\xC1\x81"), std::string("\xF4\x8F\xBF\xBF")}) {
        c.Utf8Char(octets);
        EXPECT_EQ(c.Utf8CharCategory(), "") << utf8::HexOfOctets(octets);
    }
    c.Utf8Char("");
    EXPECT_EQ(c.Utf8CharCategory(), "Cc");
    // The lookup goes by the packed integer and does not check the form of the octets: 0xE97465
    // falls between 0xE4B880 (0x4E00) and 0xE9BEA5 (0x9FA5).
    c.Utf8Char("\xE9\x74\x65");  // ill-formed, but inside the run of CJK ideographs
    EXPECT_EQ(c.Utf8CharCategory(), "Lo");
}

// Octets, hexadecimal code and packed integer are three ways to set the character, and each must
// discard the code kept for the previous one.
TEST(CharCategoryTest, CategoryIsCachedUntilTheCharacterChanges) {
    Utf8CharClass c;
    c.Utf8Char("A");
    const std::string& first = c.Utf8CharCategory();
    EXPECT_EQ(&first, &c.Utf8CharCategory());
    EXPECT_EQ(c.Utf8CharCategory(), "Lu");
    c.UcsHex("00E9");
    EXPECT_EQ(c.Utf8CharCategory(), "Ll");
    c.Utf8CharAsc(0x30);
    EXPECT_EQ(c.Utf8CharCategory(), "Nd");
}

TEST(CharCategoryTest, TableHasTheStatedSizes) {
    std::map<std::string, long> counts;
    long coded = 0;
    char32_t previousLast = 0;
    bool first = true;
    for (const auto& run : chars::CategoryRuns()) {
        ASSERT_LE(run.first, run.last);
        // The first run starts at 0, which is not greater than the initial previousLast, so the
        // order check begins with the second run.
        if (!first) {
            ASSERT_GT(run.first, previousLast);
        }
        first = false;
        previousLast = run.last;
        // Both ends belong to the run, hence the 1: a run from 0x30 to 0x39 holds 10 characters.
        counts[run.code] += run.last - run.first + 1;
        coded += run.last - run.first + 1;
    }
    EXPECT_EQ(chars::CategoryRuns().size(), 1276u);
    EXPECT_EQ(coded, 60387);
    // This has to come before the lookups below, since indexing the map with an absent code would
    // add it and change the size.
    EXPECT_EQ(counts.size(), 30u);
    EXPECT_EQ(counts["Lo"], 43322);
    EXPECT_EQ(counts["ZZ"], 2172);
    EXPECT_EQ(counts["Ll"], 779);
    EXPECT_EQ(counts["Lu"], 638);
    EXPECT_EQ(counts["Nd"], 189);
    EXPECT_EQ(counts["Zp"], 1);
}

// A non-digit also gives 0, so the value alone does not show that a character is a digit. The
// block of 0x1369 has no zero character, so its first digit counts as 1 and 0x1371 as 9.
TEST(CharCategoryTest, DigitValuesCountFromTheZeroOfTheirBlock) {
    struct Digit {
        char32_t cp;
        int value;
    };
    const Digit cases[] = {{0x0030, 0}, {0x0039, 9}, {0x0669, 9}, {0x09E7, 1}, {0x0BE6, 0}, {0x0BE7, 1}, {0x0C6F, 9},
                           {0x1369, 1}, {0x1371, 9}, {0x1819, 9}, {0xFF10, 0}, {0x00B2, 0}, {0x0041, 0}, {0x1F600, 0}};
    for (const auto& k : cases) {
        Utf8CharClass c;
        EXPECT_EQ(c.Utf8CharVal(utf8::Encode(k.cp)), k.value) << std::hex << static_cast<unsigned>(k.cp);
    }
}

TEST(CharCategoryTest, EveryDigitOfTheTableLiesInADigitBlock) {
    long digits = 0;
    for (const auto& run : chars::CategoryRuns()) {
        if (std::string_view(run.code) != "Nd") continue;
        for (char32_t cp = run.first; cp <= run.last; ++cp, ++digits) {
            const int value = chars::DigitValueOf(utf8::IntegerOf(cp));
            EXPECT_TRUE(value >= 0 && value <= 9) << std::hex << static_cast<unsigned>(cp);
        }
    }
    // Without this total the test would pass even if no run were Nd and the loop checked nothing.
    EXPECT_EQ(digits, 189);
}

TEST(CharCategoryTest, DigitValueSetsTheCharacterOnlyWhenItDiffers) {
    Utf8CharClass c;
    c.Utf8Char("7");
    const std::string& cached = c.Utf8CharCategory();
    EXPECT_EQ(c.Utf8CharVal("7"), 7);
    // Asking for the value of the character already set must leave the cached category in place.
    EXPECT_EQ(&cached, &c.Utf8CharCategory());
    EXPECT_EQ(c.Utf8CharVal("\xD9\xA3"), 3);
    EXPECT_EQ(c.Utf8Char(), "\xD9\xA3");
    // An empty argument is a character like any other: it becomes the current one and does not
    // mean "use the one that is set".
    EXPECT_EQ(c.Utf8CharVal(""), 0);
    EXPECT_EQ(c.Utf8Char(), "");
}

}  // namespace
}  // namespace quillmark
