// Vernacular scripts and right-to-left characters in UTF-8 text.
#include "marc/text/Vernacular.h"

#include <gtest/gtest.h>

#include <string>

#include "support/Utf8Text.h"

namespace quillmark::text {
namespace {

// Builds short UTF-8 strings from code points and checks whether they hold vernacular script,
// which script letters they yield and whether they hold right-to-left characters.
// VernacularDataCharacterize adds its letters to a string the caller passes in, so what that
// string holds beforehand affects the result.
std::string U(char32_t cp) { return testing_support::Utf8Of(cp); }

TEST(VernacularTest, LatinPunctuationAndMarcSymbolsAreNotVernacular) {
    for (unsigned cp : {0x41u, 0xE9u, 0x0301u, 0x036Fu, 0x2013u, 0x20ACu, 0x2113u, 0x2117u, 0x266Du, 0x266Fu,
                        0xFE20u, 0xFE23u, 0x0142u}) {
        EXPECT_FALSE(VernacularDataPresent("a" + U(cp) + "b")) << std::hex << cp;
    }
    EXPECT_FALSE(VernacularDataPresent(""));
}

TEST(VernacularTest, ScriptLettersFollowTheRanges) {
    struct Case { unsigned cp; const char* letters; };
    // Several rows sit on range edges: U+036F is not vernacular in the test above, yet U+0370
    // gives G, and U+FFCD gives J where U+FFCE gives Z.
    const Case cases[] = {
        {0x0370, "G"}, {0x0416, "R"}, {0x05D0, "H"}, {0x0627, "A"}, {0xAC00, "K"}, {0xD7AE, "K"},
        {0xFF71, "J"}, {0xFFCD, "J"}, {0xFFCE, "Z"}, {0x20000, "C"}, {0x0531, "Z"}, {0x0915, "Z"},
        {0x1E00, "Z"}, {0x2192, "Z"}, {0xE000, "Z"}, {0xFEFF, "Z"}, {0xFFFD, "Z"}, {0x1F600, "Z"},
        {0x4E00, "C"}, {0x3042, "J"},
    };
    for (const auto& c : cases) {
        std::string scripts;
        EXPECT_TRUE(VernacularDataCharacterize(U(c.cp), scripts)) << std::hex << c.cp;
        EXPECT_EQ(scripts, c.letters) << std::hex << c.cp;
    }
}

TEST(VernacularTest, ScriptListKeepsFirstAppearanceOrder) {
    std::string scripts;
    // The second Greek letter adds nothing, so G, R, G is reported as "GR".
    EXPECT_TRUE(VernacularDataCharacterize(U(0x03B1) + U(0x0436) + U(0x03B2), scripts));
    EXPECT_EQ(scripts, "GR");
    // Letters already present keep their place and are not repeated: U+3042 appends J, then U+4E00
    // finds C already there.
    scripts = "C";
    EXPECT_TRUE(VernacularDataCharacterize(U(0x3042) + U(0x4E00), scripts));
    EXPECT_EQ(scripts, "CJ");
    scripts = "X";
    EXPECT_FALSE(VernacularDataCharacterize("", scripts));
    EXPECT_EQ(scripts, "X");
}

TEST(VernacularTest, CharacterCutOffByTheEndIsNotRead) {
    // Lead octets whose continuation octets are missing: no read past the end.
    for (const std::string& s : {std::string("\xCD"), std::string("a\xE2\x82"), std::string("\xEF"),
                                std::string("\xF0\x9F\x98"), std::string("\xD7")}) {
        // 0xD7 is the lead octet of Hebrew letters such as U+05D0, so judging by the lead alone
        // would wrongly report right-to-left text.
        EXPECT_FALSE(VernacularDataPresent(s));
        EXPECT_FALSE(ContainsRightToLeftCharacters(s));
    }
}

TEST(VernacularTest, RightToLeftLettersAndMarks) {
    EXPECT_TRUE(ContainsRightToLeftCharacters("a" + U(0x05D0)));
    EXPECT_TRUE(ContainsRightToLeftCharacters(U(0x0627)));
    // U+200E is the left-to-right mark, yet it counts here just as the override U+202E does;
    // U+202C, which ends an override, does not.
    EXPECT_TRUE(ContainsRightToLeftCharacters(U(0x200E)));
    EXPECT_TRUE(ContainsRightToLeftCharacters(U(0x202E)));
    EXPECT_FALSE(ContainsRightToLeftCharacters(U(0x202C)));
    EXPECT_FALSE(ContainsRightToLeftCharacters(U(0x0416) + "abc"));
    EXPECT_FALSE(ContainsRightToLeftCharacters(""));
}

}  // namespace
}  // namespace quillmark::text
