// The MARC-8 comparison form: the maps, the fold, escape sequences and truth words.
#include "marc/text/Marc8Normalize.h"

#include <gtest/gtest.h>

#include <string>

#include "support/MarcBytes.h"

namespace quillmark::text {
namespace {

using testing_support::kD;
using testing_support::kEsc;
// The octet is built apart from its neighbours because a hex escape in a literal takes every hex
// digit after it: B(0xE2) + "e" gives two octets, while "\xE2e" would be read as one oversized
// escape.
std::string B(unsigned b) { return std::string(1, static_cast<char>(b)); }

// One row: the text, the letter of the set it is read in, the trim flag and the form wanted. The
// order here is text, set, trim, while NormStringMarc8 takes text, trim, set, so the loops below
// name the members.
struct NormCase {
    std::string text;
    char set;
    bool trim;
    std::string want;
};

// The set decides what an octet means: 0x1E between letters gives a blank under 'V' but vanishes
// under 'M'. A delimiter and the code after it become one blank, so $aSmith$d1900 gives "SMITH
// 1900" once the leading blank is trimmed. The trim flag touches the ends alone: "1950." leaves a
// blank for its period without it, while inner runs of blanks shrink either way. Under 'L' even a
// nonempty text has an empty form.
TEST(Marc8NormalizeTest, NormStringFollowsMapsAndFold) {
    const NormCase cases[] = {
        {"Smith, John, 1900-1950.", 'M', true, "SMITH JOHN 1900 1950"},
        {"Smith, John, 1900-1950.", 'M', false, "SMITH JOHN 1900 1950 "},
        {"Caf" + B(0xE2) + "e", 'M', true, "CAFE"},
        {B(0xA5) + "sop", 'M', true, "AESOP"},
        {B(0xA4) + "orn", 'M', true, "THORN"},
        {"AT&T", 'M', true, "AT&T"},
        {"A+B", 'M', true, "A+B"},
        {"O'Brien", 'M', true, "OBRIEN"},
        {"a_b", 'M', true, "AB"},
        {"a.b", 'M', true, "A B"},
        {kD + "aSmith" + kD + "d1900", 'M', true, "SMITH 1900"},
        {"x" + B(0xC0) + B(0xC3) + "y", 'M', true, "XY"},
        {B(0xC1) + B(0xBE) + B(0xA9), 'M', true, "LL" + B(0xA9)},
        {B(0xB2) + B(0xBC) + B(0xB8), 'O', true, "OOI"},
        {"a" + B(0x90) + "b", 'V', true, "AB"},
        {B(0xA0) + B(0xC3) + B(0xD5), 'V', true, "L35"},
        {"a" + B(0x87) + "b", 'V', true, "A B"},
        {"a" + B(0x1E) + "b", 'V', true, "A B"},
        {"a" + B(0x1E) + "b", 'M', true, "AB"},
        {B(0xAF) + B(0xBE) + B(0xBF), 'V', true, "ABG"},
        {"  many   blanks  ", 'M', false, " MANY BLANKS "},
        {"anything", 'L', true, ""},
        {"", 'M', true, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(NormStringMarc8(c.text, c.trim, c.set), c.want) << c.text << " " << c.set;
}

// An escape that opens a special set does not hide a delimiter after it: ESC g, "a", delimiter,
// "b", "xy" still gives "A XY". A text that ends inside a sequence, after ESC or ESC and "(",
// loses just that rest.
TEST(Marc8NormalizeTest, EscapeSequencesAreReadWhole) {
    const NormCase cases[] = {
        {kEsc + "gab" + kEsc + "sx", 'M', true, "ABX"},
        {kEsc + "gab" + kEsc + "sx", 'V', true, "ABX"},
        {kEsc + "b2", 'M', true, "2"},
        {"A" + kEsc + "b2" + kEsc + "sZ", 'V', true, "A2Z"},
        {kEsc + "(B" + "x", 'M', true, "X"},      // the whole sequence goes, not only its first octet
        {kEsc + "(Bx" + kEsc + "s", 'O', true, "X"},
        {"abc" + kEsc, 'M', true, "ABC"},
        {kEsc + "ga" + kD + "bxy", 'M', true, "A XY"},
        {"ab" + kEsc + "(", 'M', true, "AB"},
    };
    for (const auto& c : cases) EXPECT_EQ(NormStringMarc8(c.text, c.trim, c.set), c.want) << c.text;
}

TEST(Marc8NormalizeTest, NonLatinRunsAreKeptNotFoldedIntoLatin) {
    // Basic Cyrillic in G0: the octets are Cyrillic letters, not Latin ones.
    const std::string cyrillic = kEsc + "(N" + "kniga" + kEsc + "(B";
    // The surviving lower-case "kniga" shows that the run bypassed the fold, which would have made
    // capitals of it.
    const std::string form = NormStringMarc8(cyrillic, true, 'M');
    EXPECT_NE(form, "KNIGA");
    EXPECT_NE(form.find("kniga"), std::string::npos);
    // Two runs that differ in one letter must keep different forms; if runs were dropped, these
    // texts would compare as equal.
    EXPECT_NE(NormStringMarc8(kEsc + "(N" + "abc" + kEsc + "(B", true, 'M'),
              NormStringMarc8(kEsc + "(N" + "abd" + kEsc + "(B", true, 'M'));
    // Latin text after the run is normalized as usual.
    const std::string after = NormStringMarc8(cyrillic + " x.y", true, 'M');
    // Comparing the last three octets leaves open how the run itself is written in the form.
    EXPECT_EQ(after.substr(after.size() - 3), "X Y");
    // EACC in G0 and extended Cyrillic in G1.
    EXPECT_NE(NormStringMarc8(kEsc + "$1" + "!0!" + kEsc + "(B", true, 'M').find("!0!"), std::string::npos);
    // 0xE4 in the result proves it was not read as Latin, since the one octet above ASCII that the
    // fold can give is 0xA9, as the loop over all octets below checks.
    EXPECT_NE(NormStringMarc8(kEsc + ")Q" + B(0xE4) + B(0xC1), true, 'M').find(B(0xE4)), std::string::npos);
}

// The maps give an intermediate octet and the fold the final one. Voyager 0x1E maps to itself and
// ends as a blank, while the MARC-8 map already drops it, which matches the "A B" and "AB" rows
// above.
TEST(Marc8NormalizeTest, MapsGiveTheirTableRows) {
    EXPECT_EQ(NormalizeVoyagerByte(0x1E), B(0x1E));
    EXPECT_EQ(NormalizeVoyagerByte(0xDA), B(0xCA));
    EXPECT_EQ(NormalizeVoyagerByte(0xC9), "9");
    EXPECT_EQ(NormalizeVoyagerByte(0xE2), "");
    EXPECT_EQ(NormalizeVoyagerByte(0x94), B(0xC4));
    EXPECT_EQ(NormalizeMarc8Byte(0x1E), "");
    EXPECT_EQ(NormalizeMarc8Byte(0xB6), "OE");
    EXPECT_EQ(NormalizeMarc8Byte(0xAB), "");
    EXPECT_EQ(NormalizeMarc8Byte(0xC7), "");
    EXPECT_EQ(FoldNormalizedCharacter(0x7B), " ");
    EXPECT_EQ(FoldNormalizedCharacter(0xB9), " ");
    EXPECT_EQ(FoldNormalizedCharacter(0xCB), " ");
    EXPECT_EQ(FoldNormalizedCharacter('#'), "#");
    EXPECT_EQ(FoldNormalizedCharacter(0x7C), "");
    EXPECT_EQ(FoldNormalizedCharacter(0xE5), "");
    // The counter is wider than an octet because an unsigned char would wrap from 255 to 0 and the
    // loop would not end.
    for (unsigned b = 0; b < 256; ++b) {
        // Reading the result as unsigned char lets 0xA9 compare equal; a signed char would hold a
        // negative value. An octet that folds to nothing passes without a check.
        for (unsigned char f : FoldNormalizedCharacter(static_cast<unsigned char>(b))) {
            const bool allowed = (f >= 'A' && f <= 'Z') || (f >= '0' && f <= '9') || f == ' ' || f == '#' ||
                                 f == '&' || f == '+' || f == 0xA9;
            EXPECT_TRUE(allowed) << std::hex << b;
        }
    }
}

// Outer blanks and case do not matter, but the whole word must match: "yess" fails. Among numbers
// "1" and "-1" count as true, "2" does not.
TEST(Marc8NormalizeTest, IsTrueReadsTruthWords) {
    for (const char* yes : {"true", " Yes ", "t", "T", "-1", "1", "Y", "TRUE"}) EXPECT_TRUE(IsTrue(yes)) << yes;
    for (const char* no : {"False", "no", "0", "", "yess", "2"}) EXPECT_FALSE(IsTrue(no)) << no;
}

}  // namespace
}  // namespace quillmark::text
