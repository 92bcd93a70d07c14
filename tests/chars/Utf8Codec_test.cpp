// Conversions of given values between the forms of a character.
#include "chars/Utf8CharClass.h"
#include "chars/Utf8Codec.h"

#include <gtest/gtest.h>

#include <string>

namespace quillmark {
namespace {

// U+FFFD in UTF-8, the answer the conversions give for values that name no character.
const std::string kReplacement = "\xEF\xBF\xBD";

// Builds texts from numbers, so a zero octet does not end the text as it would in a plain literal.
std::string Octets(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s += static_cast<char>(v);
    return s;
}

TEST(Utf8CodecTest, HexDigitsNameACodePoint) {
    struct Case {
        const char* digits;
        std::string utf8;
    };
    // The number of digits chooses the reading. Up to four digits are read in pairs, so "12G4"
    // gives 12 and 00, which is U+1200. Eight digits are tried as a surrogate pair, yet "0001F600"
    // still counts as a plain code point.
    const Case cases[] = {
        {"", ""},
        {"7", Octets({0x07})},
        {"E9", "\xC3\xA9"},
        {"0E9", "\xC3\xA9"},
        {"00E9", "\xC3\xA9"},
        {"00e9", "\xC3\xA9"},
        {"20ac", "\xE2\x82\xAC"},
        {"FFFF", "\xEF\xBF\xBF"},
        // Non-digits inside four digits end their pair, as the record's hex reading does.
        {"12G4", "\xE1\x88\x80"},
        {"00G1", Octets({0x00})},
        // Eight digits: the surrogate pair of the UCS form's own hexadecimal text.
        {"D83DDE00", "\xF0\x9F\x98\x80"},
        {"d83dde00", "\xF0\x9F\x98\x80"},
        // Other lengths: the code point itself, with any leading zeros.
        {"1F600", "\xF0\x9F\x98\x80"},
        {"01F600", "\xF0\x9F\x98\x80"},
        {"0001F600", "\xF0\x9F\x98\x80"},
        {"000000E9", "\xC3\xA9"},
        {"20AC5", "\xF0\xA0\xAB\x85"},
        {"10FFFF", "\xF4\x8F\xBF\xBF"},
        {"0000000041", "A"},
    };
    for (const auto& k : cases) EXPECT_EQ(Utf8CharClass::UcsHex2Utf8(k.digits), k.utf8) << k.digits;
}

// A non-digit is refused outside the four-digit reading, and a reversed pair such as "DE00D83D" is
// no pair. "1000000000" needs more than 32 bits; a sum kept in 32 bits would wrap round to zero
// and pass for a valid code point.
TEST(Utf8CodecTest, HexDigitsOfNoCharacterGiveTheReplacementCharacter) {
    for (const char* digits : {"D800", "DFFF", "110000", "FFFFFFFF", "D83D0041", "1F60G", "DE00D83D", "1000000000"}) {
        EXPECT_EQ(Utf8CharClass::UcsHex2Utf8(digits), kReplacement) << digits;
    }
}

// The argument is a signed 64-bit number, so negative values arrive as such and must be refused.
// Zero is a real character here and gives one octet, not the empty text.
TEST(Utf8CodecTest, NumericCodePointsCoverAllOfUnicode) {
    EXPECT_EQ(Utf8CharClass::UcsNumericToUtf8(233), "\xC3\xA9");
    EXPECT_EQ(Utf8CharClass::UcsNumericToUtf8(0), Octets({0x00}));
    EXPECT_EQ(Utf8CharClass::UcsNumericToUtf8(65536), "\xF0\x90\x80\x80");
    EXPECT_EQ(Utf8CharClass::UcsNumericToUtf8(0x1F600), "\xF0\x9F\x98\x80");
    for (std::int64_t bad : {std::int64_t{-1}, std::int64_t{0xD800}, std::int64_t{0xDFFF}, std::int64_t{0x110000}}) {
        EXPECT_EQ(Utf8CharClass::UcsNumericToUtf8(bad), kReplacement) << bad;
    }
}

TEST(Utf8CodecTest, Utf8OctetsDecodeByBitPosition) {
    struct Case {
        std::string utf8, ucs;
    };
    // Marker bits are not checked in two-octet forms: C3 41 gives 3 * 64 + 1 = 0xC1. A lone lead
    // octet stands for its own value. Five octets are no character form, and the first octet comes
    // back bare, without the leading zero octet that "A" gets.
    const Case cases[] = {
        {"", ""},
        {"A", Octets({0x00, 0x41})},
        {"\xC3", Octets({0x00, 0xC3})},
        {"\xC1\x81", Octets({0x00, 0x41})},  // overlong: the bits are read all the same
        {"\xC3\x41", Octets({0x00, 0xC1})},
        {"\xE2\x82\xAC", Octets({0x20, 0xAC})},
        {"\xF0\x9F\x98\x80", Octets({0xD8, 0x3D, 0xDE, 0x00})},
        {"\xF4\x8F\xBF\xBF", Octets({0xDB, 0xFF, 0xDF, 0xFF})},
        // A surrogate, an overlong four-octet form and a value beyond U+10FFFF.
        {"\xED\xA0\x80", Octets({0xFF, 0xFD})},
        {"\xF0\x80\x80\x80", Octets({0xFF, 0xFD})},
        {"\xF4\x90\x80\x80", Octets({0xFF, 0xFD})},
        {"\xF7\xBF\xBF\xBF", Octets({0xFF, 0xFD})},
        {"ABCDE", "A"},
    };
    for (const auto& k : cases) EXPECT_EQ(Utf8CharClass::Utf82Ucs(k.utf8), k.ucs) << k.utf8;
}

// The lead octet fixes how many octets are used, so the trailing 0x41 after a complete four-octet
// character has no effect.
TEST(Utf8CodecTest, CodePointByBitPositionReadsAtMostFourOctets) {
    EXPECT_EQ(utf8::DecodeByBitPosition(""), 0u);
    EXPECT_EQ(utf8::DecodeByBitPosition("\xC3"), 0xC3u);
    EXPECT_EQ(utf8::DecodeByBitPosition("\xC3\x41"), 0xC1u);  // marker bits are not checked
    EXPECT_EQ(utf8::DecodeByBitPosition("\xE2\x82\xAC"), 0x20ACu);
    EXPECT_EQ(utf8::DecodeByBitPosition("\xF0\x9F\x98\x80\x41"), 0x1F600u);
}

TEST(Utf8CodecTest, UcsFormsEncodeAsUtf8) {
    struct Case {
        std::string ucs, utf8;
    };
    // The first rows sit where the UTF-8 length changes, at 7F/80 and 7FF/800. Only two or four
    // octets are converted; other lengths come back unconverted and cut to two octets, so "abc"
    // gives "ab". This differs from writing the same text to the object, which ignores odd
    // lengths.
    const Case cases[] = {
        {Octets({0x00, 0x7F}), "\x7F"},
        {Octets({0x00, 0x80}), "\xC2\x80"},
        {Octets({0x07, 0xFF}), "\xDF\xBF"},
        {Octets({0x08, 0x00}), "\xE0\xA0\x80"},
        {Octets({0xDB, 0xFF, 0xDF, 0xFF}), "\xF4\x8F\xBF\xBF"},
        {Octets({0xD8, 0x00}), kReplacement},
        {Octets({0xDC, 0x00, 0xD8, 0x00}), kReplacement},
        {"", ""},
        {"x", "x"},
        {"abc", "ab"},
        {"abcdef", "ab"},
    };
    for (const auto& k : cases) EXPECT_EQ(Utf8CharClass::Ucs2Utf8(k.ucs), k.utf8) << k.utf8;
}

// A longer text loses its front: the "A" before the four-octet character does not reach the
// result.
TEST(Utf8CodecTest, Utf8AscReadsTheLastFourOctets) {
    EXPECT_EQ(Utf8CharClass::Utf8Asc(""), 0);
    EXPECT_EQ(Utf8CharClass::Utf8Asc("A"), 0x41);
    EXPECT_EQ(Utf8CharClass::Utf8Asc("\xC3\xA9"), 0xC3A9);
    EXPECT_EQ(Utf8CharClass::Utf8Asc("\xF0\x9F\x98\x80"), 0xF09F9880);
    EXPECT_EQ(Utf8CharClass::Utf8Asc("A\xF0\x9F\x98\x80"), 0xF09F9880);
}

// Only the lead octet is looked at. Stray continuation octets count 1, so a walk still moves
// forward, and 0xF0 followed by "zz" counts 4 although only three octets exist, so the count may
// point past the end.
TEST(Utf8CodecTest, OctetCountFollowsTheLeadOctet) {
    for (int b = 0; b < 256; ++b) {
        const int expected = b < 0xC0 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        EXPECT_EQ(Utf8CharClass().Utf8CharOctets(std::string(1, static_cast<char>(b)) + "zz"), expected) << b;
    }
}

TEST(Utf8CodecTest, FindFirstOctetStepsBackToTheLeadOctet) {
    // Positions count from 1: A is 1, the two octets of the accented letter are 2 and 3, and B is
    // 4. The literal is split because B would be taken as another hex digit.
    const std::string text = "A\xC3\xA9" "B";
    struct Case {
        long from, found;
    };
    // Zero is treated as the first position and 9 is cut to the last, but a negative position
    // comes back unchanged.
    const Case cases[] = {{0, 1}, {1, 1}, {2, 2}, {3, 2}, {4, 4}, {9, 4}, {-3, -3}};
    for (const auto& k : cases) EXPECT_EQ(Utf8CharClass::Utf8CharFindFirstOctet(text, k.from), k.found) << k.from;
    EXPECT_EQ(Utf8CharClass::Utf8CharFindFirstOctet("", 3), 0);
    // With no lead octet to find, the search stops at the first octet instead of running off the
    // front.
    EXPECT_EQ(Utf8CharClass::Utf8CharFindFirstOctet("\xA9\xA9\xA9", 3), 1);
    EXPECT_EQ(Utf8CharClass::Utf8CharFindFirstOctet("\xF0\x9F\x98\x80", 4), 1);
}

TEST(Utf8CodecTest, HexOfOneOctetAndBack) {
    EXPECT_EQ(Utf8CharClass::Char2Hex("\x0A"), "0A");
    EXPECT_EQ(Utf8CharClass::Char2Hex("\xE9xyz"), "E9");
    EXPECT_EQ(Utf8CharClass::Char2Hex(""), "");
    struct Case {
        const char* digits;
        std::string octet;
    };
    // The last two digits count, so "1E9" gives 0xE9. A character that is no hex digit reads as F:
    // "4G" gives 0x4F.
    const Case cases[] = {{"", ""},          {"4", "\x04"},   {"1E9", "\xE9"},   {"ff", "\xFF"},
                          {"0a", "\x0A"},    {"c3", "\xC3"},  {"GG", "\xFF"},    {"4G", "\x4F"},
                          {"00", Octets({0})}, {"9F", "\x9F"}};
    for (const auto& k : cases) EXPECT_EQ(Utf8CharClass::Hex2Char(k.digits), k.octet) << k.digits;
    for (int b = 0; b < 256; ++b) {
        const std::string octet(1, static_cast<char>(b));
        EXPECT_EQ(Utf8CharClass::Hex2Char(Utf8CharClass::Char2Hex(octet)), octet) << b;
    }
}

}  // namespace
}  // namespace quillmark
