// The record's constant character tables.
#include "marc/CharacterTables.h"

#include <gtest/gtest.h>

namespace quillmark::chartables {
namespace {

// Builds the expected octets from the code point by arithmetic, so the table strings are checked
// against something other than themselves. Handles one to three octets, so it holds only up to
// 0xFFFF. Example: 0x342 gives 0xC0 | 0x0D = 0xCD, then 0x80 | 0x02 = 0x82.
std::string Utf8Of(char32_t cp) {
    std::string out;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
    return out;
}

TEST(CharacterTables, SpecialLettersPairByPosition) {
    ASSERT_EQ(kMarc8UpperSpecialLetters.size(), 8u);
    ASSERT_EQ(kMarc8LowerSpecialLetters.size(), 8u);
    for (std::size_t i = 0; i < 8; ++i) {
        // The casts matter because plain char may be signed, and octets above 0x7F would then
        // compare as negative numbers.
        EXPECT_EQ(static_cast<unsigned char>(kMarc8LowerSpecialLetters[i]),
                  static_cast<unsigned char>(kMarc8UpperSpecialLetters[i]) + 0x10);
    }
}

TEST(CharacterTables, MarksAreConsistentWithTheirDerivedStrings) {
    ASSERT_EQ(std::size(kDiacriticMarks), 29u);
    ASSERT_EQ(kMarc8Diacritics.size(), 29u);
    for (std::size_t i = 0; i < std::size(kDiacriticMarks); ++i) {
        // Position ties the tables together: octet i of kMarc8Diacritics must belong to row i of
        // kDiacriticMarks, so a mark added to one has to go in at the same place in the other.
        const auto& m = kDiacriticMarks[i];
        EXPECT_EQ(static_cast<unsigned char>(kMarc8Diacritics[i]), m.marc8) << m.name;
        EXPECT_EQ(std::string(m.utf8), Utf8Of(m.codePoint)) << m.name;
        // The class comes back as decimal text, not a number, hence the to_string on the expected
        // side.
        EXPECT_EQ(CombiningClassIn(kMarc8CombiningClasses, std::string(1, static_cast<char>(m.marc8))),
                  std::to_string(m.combiningClass))
            << m.name;
        EXPECT_EQ(CombiningClassIn(kUtf8CombiningClasses, m.utf8), std::to_string(m.combiningClass)) << m.name;
    }
    // A MARC-8 mark is one octet, so these sizes count marks directly and the two groups must add
    // up to the 29 rows.
    EXPECT_EQ(kMarc8DiacriticsAbove.size() + kMarc8DiacriticsBelow.size(), 29u);
}

TEST(CharacterTables, EdgeValues) {
    EXPECT_EQ(CombiningClassIn(kMarc8CombiningClasses, "\xF0"), "202");  // cedilla
    EXPECT_EQ(CombiningClassIn(kMarc8CombiningClasses, "\xED"), "232");  // comma high off centre
    EXPECT_EQ(CombiningClassIn(kMarc8CombiningClasses, "\xFA"), "230");  // double tilde, left half
    // A character that is not a mark gives empty text rather than a class of "0".
    EXPECT_EQ(CombiningClassIn(kMarc8CombiningClasses, "A"), "");
    EXPECT_EQ(kUtf8DiacriticsAbove.substr(kUtf8DiacriticsAbove.size() - 6), Utf8Of(0x342) + Utf8Of(0x343) + Utf8Of(0x344));
    EXPECT_EQ(kUtf8DiacriticsBelow.substr(kUtf8DiacriticsBelow.size() - 2), Utf8Of(0x345));
    // 19 marks at two octets make 38, the four longer ones add one octet each for 42, and the
    // three code points checked above at the end of the string add 6, for 48.
    EXPECT_EQ(kUtf8DiacriticsAbove.size(), 19u * 2 + 4 + 3 * 2);  // four marks of three octets
    EXPECT_EQ(kOclcScreenFontMarcCharacters.size(), 34u);
    EXPECT_EQ(kOclcScreenFontCharacters.size(), 34u);
    EXPECT_EQ(kOclcScreenFontMarcCharacters[32], kSubfieldDelimiter);
    EXPECT_EQ(kOclcScreenFontCharacters[32], kOclcScreenFontDelimiter);
}

TEST(CharacterTables, ScreenFontLabels) {
    auto label = [](char c) {
        // A label runs from just after its character to the next space. For the last label find
        // returns npos and substr cuts the length at the end of the string. A character that is
        // absent would yield the whole string, which fails the comparison.
        const auto at = kOclcScreenFontLabels.find(c);
        const auto end = kOclcScreenFontLabels.find(' ', at);
        return std::string(kOclcScreenFontLabels.substr(at + 1, end - at - 1));
    };
    EXPECT_EQ(label('\xAF'), "[alpha]");
    EXPECT_EQ(label('\x90'), "\x80");
}

}  // namespace
}  // namespace quillmark::chartables
