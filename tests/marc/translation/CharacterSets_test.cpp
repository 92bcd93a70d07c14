// The census of a record's bytes and the set letters.
#include "marc/translation/CharacterSets.h"

#include <gtest/gtest.h>

#include <string>

namespace quillmark::translation {
namespace {

// Checks how the census picks a set letter from the octets of a record, and which letters may be
// declared. Records are built with 24 filler digits in front, because the census skips that many
// leader octets and counts only what follows. The value of leader position 9 is passed separately,
// so the filler never has to carry it.
std::string Record(std::string_view body) { return std::string(24, '0') + std::string(body); }

TEST(CharacterizeCharacterSetTest, DecidesByRule) {
    // An escape changes the verdict in different ways: 0xC1 goes from Y to O, 0xBE from X to O,
    // and 0xD1 from V to X. Illegal octets are appended in decimal, so 0x1C and 0x91 are listed as
    // 28 and 145. The row with a zero octet passes its length, since the string would otherwise
    // end at that octet.
    struct Case {
        const char* name;
        std::string body;
        char leader09;
        std::string want;
    } const cases[] = {
        {"leader says UTF-8", "\xC1\xD1\x1B", 'a', "U"},
        {"ascii", "abc\x1E\x1F", ' ', "M"},
        {"ansel special with escape", "\xC1\x1B", ' ', "O"},
        {"ansel special alone", "\xC1", ' ', "Y"},
        {"ansel special with V byte", "\xC1\xD1", ' ', "V"},
        {"0xBE alone", "\xBE", ' ', "X"},
        {"0xBE with escape", "\xBE\x1B", ' ', "O"},
        {"V byte alone", "\xD1", ' ', "V"},
        {"V byte with escape", "\xD1\x1B", ' ', "X"},
        // 0xC7 and 0xC8 are eszett and euro in MARC-8: "Straße" and a price in euro.
        {"eszett and euro alone", "Stra\xC7" "e 5 \xC8", ' ', "M"},
        {"eszett with escape", "Stra\xC7" "e \x1B(N", ' ', "M"},
        {"eszett with ansel copyright", "Stra\xC7" "e \xC3" "1999", ' ', "Y"},
        {"eszett with ansel special and escape", "\xC7\xC3\x1B", ' ', "O"},
        {"eszett with V byte", "\xC7\xD1", ' ', "V"},
        {"euro with 0xBE", "\xC8\xBE", ' ', "X"},
        {"illegal bytes listed", "abc\x1C\x91", ' ', "M Illegal character(s): 28 145"},
        {"octets at the edges of ASCII text", "\x1C\x1D\x7E\x7F", ' ', "M Illegal character(s): 28 127"},
        {"the first and the last octet", std::string("\0\xFF", 2), ' ', "M Illegal character(s): 0 255"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CharacterizeCharacterSet(Record(c.body), c.leader09), c.want) << c.name;
    }
}

TEST(CharacterizeCharacterSetTest, LeaderBytesAreNotCounted) {
    std::string rec = Record("abc");
    // The same octet in the body would give V, so M shows that the leader was skipped.
    rec[5] = '\xD1';
    EXPECT_EQ(CharacterizeCharacterSet(rec, ' '), "M");
    EXPECT_EQ(CharacterizeCharacterSet("", ' '), "M");
}

// Each octet counts wherever it stands in a long record, among ASCII text, the
// delimiter and terminators, as it counts alone.
TEST(CharacterizeCharacterSetTest, EveryOctetCountsWhereverItStands) {
    const std::string text = "The title /\x1F" "cby someone.\x1E\x1D";
    // An int is needed here, as an eight-bit counter would wrap before reaching 256 and never end
    // the loop.
    for (int octet = 0; octet < 256; ++octet) {
        // The expected value comes from the function itself, so this test proves only that
        // position and neighbours don't matter; the letters themselves are checked in the table
        // above.
        const std::string alone = CharacterizeCharacterSet(Record(std::string(1, static_cast<char>(octet))), ' ');
        // The bound is inclusive so that the octet is also tried after the last terminator.
        for (std::size_t at = 0; at <= text.size(); ++at) {
            std::string body = text;
            body.insert(at, 1, static_cast<char>(octet));
            ASSERT_EQ(CharacterizeCharacterSet(Record(body), ' '), alone) << "octet " << octet << " at " << at;
        }
    }
}

TEST(IsDeclarableCharacterSetTest, Letters) {
    for (char c : std::string("VOMUL")) EXPECT_TRUE(IsDeclarableCharacterSet(c));
    // X and Y are census results that cannot be declared, and the lower-case u shows that case
    // matters.
    for (char c : std::string("uYX ")) EXPECT_FALSE(IsDeclarableCharacterSet(c));
}

}  // namespace
}  // namespace quillmark::translation
