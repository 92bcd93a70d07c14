// The current character of the character object: writing one form, reading all.
#include "chars/Utf8CharClass.h"

#include "platform/Error.h"

#include <gtest/gtest.h>

#include <string>

#include "support/Utf8Text.h"

namespace quillmark {
namespace {

using testing_support::Utf8Of;

// Builds the expected UCS form by arithmetic, without calling the class under test. U+1F600 leaves
// 0xF600 above 0x10000, which splits into 61 and 512 and gives the units D83D and DE00. A
// surrogate passed in would be written out as it stands.
std::string Utf16BeOf(char32_t cp) {
    std::string s;
    auto unit = [&](unsigned u) {
        s += static_cast<char>(u / 256);
        s += static_cast<char>(u % 256);
    };
    if (cp < 0x10000) {
        unit(cp);
    } else {
        unit(0xD800 + (cp - 0x10000) / 1024);
        unit(0xDC00 + (cp - 0x10000) % 1024);
    }
    return s;
}

// The loop variable is unsigned so that octets above 0x7F do not count as negative. "\xC3\xA9"
// gives 0xC3 * 256 + 0xA9 = 0xC3A9, and four octets need more than a signed 32-bit result.
std::int64_t BigEndian(const std::string& s) {
    std::int64_t n = 0;
    for (unsigned char c : s) n = n * 256 + c;
    return n;
}

// One object is used for the whole range, so anything left over from the previous character would
// show up in the next. ASSERT ends the test at the first mismatch instead of reporting up to a
// million of them.
TEST(Utf8CharFormsTest, EveryScalarValueRoundTripsBetweenUtf8AndUcs) {
    Utf8CharClass c;
    for (std::uint32_t cp = 0; cp <= 0x10FFFF; ++cp) {
        // Surrogates are not scalar values and have no well-formed UTF-8; their handling is tested
        // separately.
        if (cp >= 0xD800 && cp <= 0xDFFF) continue;
        const std::string utf8 = Utf8Of(cp);
        const std::string ucs = Utf16BeOf(cp);
        c.Utf8Char(utf8);
        ASSERT_EQ(c.UcsChar(), ucs) << std::hex << cp;
        ASSERT_EQ(c.Utf8CharAsc(), BigEndian(utf8)) << std::hex << cp;
        ASSERT_EQ(c.Utf8CharOctets(), static_cast<int>(utf8.size())) << std::hex << cp;
        ASSERT_EQ(Utf8CharClass::Ucs2Utf8(ucs), utf8) << std::hex << cp;
        ASSERT_EQ(Utf8CharClass::UcsNumericToUtf8(cp), utf8) << std::hex << cp;
        // From here the object is written through its UCS form, and the UTF-8 form has to follow.
        c.UcsChar(ucs);
        ASSERT_EQ(c.Utf8Char(), utf8) << std::hex << cp;
        ASSERT_EQ(c.UcsChar(), ucs) << std::hex << cp;
    }
}

// The hex text has four digits up to U+FFFF and eight above, where it spells a surrogate pair. The
// list therefore holds both sides of that border, 0xFFFF and 0x10000.
TEST(Utf8CharFormsTest, HexTextOfTheUcsFormReadsBackToTheSameCharacter) {
    Utf8CharClass c;
    for (std::uint32_t cp : {0x0U, 0x41U, 0xE9U, 0x7FFU, 0x20ACU, 0xFFFFU, 0x10000U, 0x1F600U, 0x10FFFFU}) {
        c.Utf8Char(Utf8Of(cp));
        const std::string hex = c.UcsHex();
        Utf8CharClass back;
        back.UcsHex(hex);
        EXPECT_EQ(back.Utf8Char(), Utf8Of(cp)) << hex;
        EXPECT_EQ(Utf8CharClass::UcsHex2Utf8(hex), Utf8Of(cp)) << hex;
    }
}

TEST(Utf8CharFormsTest, WritingTextKeepsItsFirstCharacter) {
    struct Case {
        std::string written, kept, ucsHex, utf8Hex;
        std::int64_t asc;
        // The count comes from the lead octet and not from the length of the kept text, so the two
        // may differ.
        int octets;
    };
    const Case cases[] = {
        {"A\xC3\xA9", "A", "0041", "41", 0x41, 1},
        {"\xC3\xA9" "A", "\xC3\xA9", "00E9", "C3A9", 0xC3A9, 2},
        {"\xE2\x82\xAC", "\xE2\x82\xAC", "20AC", "E282AC", 0xE282AC, 3},
        {"\xF0\x9F\x98\x80xyz", "\xF0\x9F\x98\x80", "D83DDE00", "F09F9880", 0xF09F9880, 4},
        // A lone lead octet keeps the count it announces and reads as its own value.
        {"\xC3", "\xC3", "00C3", "C3", 0xC3, 2},
        {"\xA9", "\xA9", "00A9", "A9", 0xA9, 1},
        {std::string(1, '\0'), std::string(1, '\0'), "0000", "00", 0, 1},
    };
    for (const auto& k : cases) {
        Utf8CharClass c;
        c.Utf8Char(k.written);
        EXPECT_EQ(c.Utf8Char(), k.kept) << k.utf8Hex;
        EXPECT_EQ(c.UcsHex(), k.ucsHex) << k.utf8Hex;
        EXPECT_EQ(c.Utf8CharHex(), k.utf8Hex);
        EXPECT_EQ(c.Utf8CharAsc(), k.asc) << k.utf8Hex;
        EXPECT_EQ(c.Utf8CharOctets(), k.octets) << k.utf8Hex;
    }
}

// The octet count stays at the 3 of the euro sign although every other form is cleared. A loop
// that steps by this count must therefore test for the end of its text itself and not wait for a
// count of zero.
TEST(Utf8CharFormsTest, EmptyTextClearsTheCharacterButKeepsTheStep) {
    Utf8CharClass c;
    c.Utf8Char("\xE2\x82\xAC");
    c.Utf8Char("");
    EXPECT_EQ(c.Utf8Char(), "");
    EXPECT_EQ(c.UcsChar(), "");
    EXPECT_EQ(c.UcsHex(), "");
    EXPECT_EQ(c.Utf8CharHex(), "");
    EXPECT_EQ(c.Utf8CharAsc(), 0);
    EXPECT_EQ(c.Utf8CharOctets(), 3);
}

// One or three octets leave the character untouched, while the empty text, being of even length,
// clears it. Six octets are accepted, but only their first unit is kept.
TEST(Utf8CharFormsTest, UcsWritesOfOddLengthKeepTheOldForm) {
    Utf8CharClass c;
    // The length is given because the text starts with a zero octet, at which a plain literal
    // would end.
    c.UcsChar(std::string("\x00\xE9", 2));
    c.UcsChar("abc");
    EXPECT_EQ(c.UcsHex(), "00E9");
    EXPECT_EQ(c.Utf8Char(), "\xC3\xA9");
    c.UcsChar("x");
    EXPECT_EQ(c.UcsHex(), "00E9");
    c.UcsChar(std::string("\x20\xAC\x00\x41\x00\x42", 6));
    EXPECT_EQ(c.UcsHex(), "20AC");
    EXPECT_EQ(c.Utf8Char(), "\xE2\x82\xAC");
    c.UcsChar("");
    EXPECT_EQ(c.Utf8Char(), "");
}

// The replacement goes into both forms: the UCS hex reads FFFD and not the surrogate that was
// written.
TEST(Utf8CharFormsTest, SurrogatesAreRefusedAsUReplacementCharacter) {
    Utf8CharClass c;
    c.UcsChar("\xD8\x3D");  // a lone high surrogate
    EXPECT_EQ(c.Utf8Char(), "\xEF\xBF\xBD");
    EXPECT_EQ(c.UcsHex(), "FFFD");
    // Four octets are read as one surrogate pair, so two ordinary units are refused instead of
    // being cut down to the first.
    c.UcsChar(std::string("\x00\x41\x00\x42", 4));  // two units that are no pair
    EXPECT_EQ(c.Utf8Char(), "\xEF\xBF\xBD");
    c.UcsHex("DC00");
    EXPECT_EQ(c.Utf8Char(), "\xEF\xBF\xBD");
}

TEST(Utf8CharFormsTest, Utf8CharAscWritesTheOctetsOfTheInteger) {
    Utf8CharClass c;
    c.Utf8CharAsc(0xE282AC);
    EXPECT_EQ(c.Utf8Char(), "\xE2\x82\xAC");
    EXPECT_EQ(c.UcsHex(), "20AC");
    c.Utf8CharAsc(0xC3A9);
    EXPECT_EQ(c.UcsHex(), "00E9");
    // Zero writes one NUL octet, not the empty text. Since an empty character also reads as 0, the
    // integer alone cannot tell the two apart.
    c.Utf8CharAsc(0);
    EXPECT_EQ(c.Utf8Char(), std::string(1, '\0'));
}

// The accepted range is 0 to 0xFFFFFF. Reading can return more than can be written back: a
// four-octet character reads as 0xF09F9880, and writing that same number raises error 5.
TEST(Utf8CharFormsTest, Utf8CharAscRefusesIntegersBeyondThreeOctets) {
    Utf8CharClass c;
    c.Utf8Char("\xC3\xA9");
    for (std::int64_t bad : {std::int64_t{-1}, std::int64_t{0x1000000}, std::int64_t{0xF09F9880}}) {
        try {
            c.Utf8CharAsc(bad);
            ADD_FAILURE() << bad;
        } catch (const Error& e) {
            EXPECT_EQ(e.Number(), 5);
        }
        // The check happens before anything is stored, so a refused write leaves the old character
        // in place.
        EXPECT_EQ(c.Utf8Char(), "\xC3\xA9");
    }
}

TEST(Utf8CharFormsTest, NonRomanStartsAtGreekButSparesScriptsAndLigatureHalves) {
    struct Case {
        std::uint32_t cp;
        bool nonRoman;
    };
    // The values sit on the borders: 036F against 0370, 209F against 20A0, and FE23 against FE24.
    // The exempt stretches are the superscripts and subscripts from 2070 to 209F and the ligature
    // halves from FE20 to FE23.
    const Case cases[] = {
        {0x00E9, false}, {0x0300, false}, {0x036F, false}, {0x2075, false}, {0x2070, false}, {0x209F, false},
        {0xFE21, false}, {0xFE20, false}, {0xFE23, false}, {0x0370, true},  {0x0391, true},  {0x2013, true},
        {0x20A0, true},  {0x4E00, true},  {0xFE24, true},  {0x1F600, true},
    };
    for (const auto& k : cases) {
        Utf8CharClass c;
        c.Utf8Char(Utf8Of(k.cp));
        EXPECT_EQ(c.Utf8CharNonRoman(), k.nonRoman) << std::hex << k.cp;
    }
    Utf8CharClass empty;
    EXPECT_FALSE(empty.Utf8CharNonRoman());
}

// Spaces around the value are dropped, but a tab is not, so "\tP" falls to "V". After that the
// first letter decides in either case, and whatever is not P, the empty text included, becomes
// "V".
TEST(Utf8CharFormsTest, NormalizationSchemeStoresPOrV) {
    struct Case {
        const char* written;
        const char* stored;
    };
    const Case cases[] = {{" p ", "P"}, {"P", "P"}, {"v", "V"}, {"Q", "V"}, {"", "V"}, {"\tP", "V"}, {"Pq", "P"}};
    Utf8CharClass c;
    EXPECT_EQ(c.NormalizationScheme(), "V");
    for (const auto& k : cases) {
        c.NormalizationScheme(k.written);
        EXPECT_EQ(c.NormalizationScheme(), k.stored) << '"' << k.written << '"';
    }
}

TEST(Utf8CharFormsTest, WalkingTextStepsOneCharacterAtATime) {
    const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z";
    Utf8CharClass c;
    std::string hexes;
    // The step is taken after the body has written the character at pos, so the count belongs to
    // that character. Here pos runs through 0, 1, 3, 6 and 10 and ends at 11, the size of the
    // text.
    for (std::size_t pos = 0; pos < text.size(); pos += static_cast<std::size_t>(c.Utf8CharOctets())) {
        c.Utf8Char(std::string_view(text).substr(pos));
        hexes += c.UcsHex() + " ";
    }
    EXPECT_EQ(hexes, "0061 00E9 20AC D83DDE00 007A ");
}

}  // namespace
}  // namespace quillmark
