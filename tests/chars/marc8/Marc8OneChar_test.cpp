// One character between MARC-8 and UTF-8: designations and their shifts, the
// letter conventions, and the set that can hold a character.
#include "chars/marc8/Marc8OneChar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chars/marc8/Marc8Sets.h"
#include "support/Utf8Text.h"

namespace quillmark::marc8 {
namespace {

std::string U(char32_t cp) { return testing_support::Utf8Of(cp); }
// Builds a one-octet string from a number. B(0x00) has length one, whereas a string built from the
// literal "\0" would be empty.
std::string B(int byte) { return std::string(1, static_cast<char>(byte)); }

// An empty utf8 selects the error branch of the check, so a row can't describe a successful read
// that yields no text.
struct ReadCase {
    std::string letter;
    std::string designation;
    std::string marc8;
    std::string utf8;  // empty: no mapping
    // The rows measure change against the byte after the designation's shift, not the byte passed
    // in. Under ")2" the byte 0xA1 moves to 0x21 and reads as "!", which counts as unchanged;
    // under "(Q" the byte 0x20 moves to 0xA0 and reads as a blank, which counts as changed.
    bool changed;
};

void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << '"' << c.letter << "\" \"" << c.designation << "\" ";
    testing_support::PrintOctets(c.marc8, os);
}

void CheckReadOneCharacter(const ReadCase& param) {
    const auto& c = param;
    const auto r = TranslateMarc8CharToUtf8(c.letter, c.designation, c.marc8);
    // On error the text must be empty and the changed flag false, whatever the row says in its
    // last column.
    if (c.utf8.empty()) {
        EXPECT_TRUE(r.error);
        EXPECT_EQ(r.utf8, "");
        EXPECT_FALSE(r.changed);
    } else {
        EXPECT_FALSE(r.error);
        EXPECT_EQ(r.utf8, c.utf8);
        EXPECT_EQ(r.changed, c.changed);
    }
}

// Placed in the utf8 column, this sends a row to the error branch of CheckReadOneCharacter.
const std::string kNone;

// The letter picks between conventions for the same byte: 0xC7 is sharp s under "M" but
// superscript seven under "V", and 0xC0 is the degree sign under "O" but superscript zero under
// "V". With "(!E" the byte 0x21 moves up to 0xA1 and reads as U+0141, while 0xA1 itself is already
// in the upper half and stays. 0x20 would move to 0xA0, which has no character under "M". Empty
// input and the two-byte "AB" are refused.
TEST(ReadOneCharacter, Latin) {
    for (const ReadCase& param : std::vector<ReadCase>{
        ReadCase{"M", "1", "A", "A", false},
        ReadCase{"M", "s", "A", "A", false},
        ReadCase{"M", "(B", "~", "~", false},
        ReadCase{"M", "1", B(0xE1), U(0x0300), true},
        ReadCase{"M", "1", B(0x1B), B(0x1B), false},
        ReadCase{"M", "1", B(0x1D), B(0x1D), false},
        ReadCase{"M", "1", B(0x1F), B(0x1F), false},
        ReadCase{"M", "1", B(0x00), kNone, false},
        ReadCase{"M", "1", B(0x1C), kNone, false},
        ReadCase{"M", "1", B(0x7F), kNone, false},
        ReadCase{"M", "1", B(0x88), U(0x0098), true},
        ReadCase{"M", "1", B(0x89), U(0x009C), true},
        ReadCase{"M", "1", B(0x8D), U(0x200D), true},
        ReadCase{"M", "1", B(0x8E), U(0x200C), true},
        ReadCase{"M", "1", B(0xC9), U(0x2079), true},
        ReadCase{"V", "1", B(0xC9), U(0x2079), true},
        ReadCase{"O", "1", B(0xC0), U(0x00B0), true},
        ReadCase{"V", "1", B(0xC0), U(0x2070), true},
        ReadCase{"V", "1", B(0x93), U(0x00A9), true},
        ReadCase{"M", "1", B(0x93), kNone, false},
        ReadCase{"M", "1", B(0xBE), U(0x2113), true},
        ReadCase{"V", "1", B(0xBE), U(0x03B2), true},
        ReadCase{"M", "1", B(0xBB), kNone, false},
        ReadCase{"M", "1", B(0xC7), U(0x00DF), true},
        ReadCase{"V", "1", B(0xC7), U(0x2077), true},
        ReadCase{"M", "1", B(0xC8), U(0x20AC), true},
        ReadCase{"V", "1", B(0xA0), U(0x2113), true},
        ReadCase{"M", "1", B(0xA0), kNone, false},
        ReadCase{"M", "1", B(0xEB), U(0xFE20), true},
        ReadCase{"M", "1", B(0xEC), U(0xFE21), true},
        ReadCase{"M", "1", B(0xFA), U(0xFE22), true},
        ReadCase{"M", "1", B(0xFB), U(0xFE23), true},
        ReadCase{"M", ")!E", B(0xA1), U(0x0141), true},
        ReadCase{"M", "(!E", B(0x21), U(0x0141), true},
        ReadCase{"M", "(!E", B(0xA1), U(0x0141), true},
        ReadCase{"M", "(!E", B(0x20), kNone, false},
        ReadCase{"M", "(!E", B(0x7F), kNone, false},
        ReadCase{"M", "1", "", kNone, false},
        ReadCase{"M", "1", "AB", kNone, false}}) {
        SCOPED_TRACE(testing::PrintToString(param));
        CheckReadOneCharacter(param);
    }
}

// A shift can lose characters as well as find them: "7" reads 0x8E as U+200C, but ")3" moves that
// byte down to 0x0E, which has no mapping. With ")N" the two bytes 0xC1 0xC2 read as the first
// alone, unlike "AB" in the Latin set. The sets "9" and "$1" take three bytes for a character, so
// two bytes fail, yet a single blank under "9" passes unchanged.
TEST(ReadOneCharacter, OtherSets) {
    for (const ReadCase& param : std::vector<ReadCase>{
        ReadCase{"M", "4", B(0x39), U(0x2079), true},
        ReadCase{"M", "p", B(0x39), U(0x2079), true},
        ReadCase{"M", "3", B(0x39), U(0x2089), true},
        ReadCase{"M", "4", B(0x20), kNone, false},
        ReadCase{"M", "2", B(0x64), kNone, false},
        ReadCase{"M", "g", B(0x61), U(0x03B1), true},
        ReadCase{"M", "5", B(0x39), "9", false},
        ReadCase{"M", "5", B(0x60), U(0x05D0), true},
        ReadCase{"M", ")2", B(0xE0), U(0x05D0), true},
        ReadCase{"M", ")2", B(0xA1), "!", false},
        ReadCase{"M", "5", B(0xE0), kNone, false},
        ReadCase{"M", "6", B(0x41), U(0x0430), true},
        ReadCase{"M", "(N", B(0x41), U(0x0430), true},
        ReadCase{"M", ")N", B(0xC1), U(0x0430), true},
        ReadCase{"M", ")N", std::string("\xC1\xC2"), U(0x0430), true},
        ReadCase{"M", ":", B(0xC4), U(0x0451), true},
        ReadCase{"M", "(Q", B(0x44), U(0x0451), true},
        ReadCase{"M", ":", B(0x44), kNone, false},
        ReadCase{"M", ":", B(0xA0), " ", true},
        ReadCase{"M", "(Q", B(0x20), " ", true},
        ReadCase{"M", "(Q", B(0x5B), "[", true},
        ReadCase{"M", "7", B(0x8E), U(0x200C), true},
        ReadCase{"M", ")3", B(0x8E), kNone, false},
        ReadCase{"M", ";", B(0xF3), U(0x06CB), true},
        ReadCase{"M", ";", B(0xFD), U(0x0306), true},
        ReadCase{"M", ";", B(0x8D), U(0x200D), true},  // the zero width joiner, as in ANSEL
        ReadCase{"M", "(4", B(0x0E), U(0x200C), true},
        ReadCase{"M", "8", B(0x7E), U(0x03E1), true},
        ReadCase{"M", "8", B(0x5E), U(0x03E0), true},
        ReadCase{"M", "8", B(0x20), " ", false},
        ReadCase{"M", "8", B(0x43), kNone, false},
        ReadCase{"M", "9", " ", " ", false},
        ReadCase{"M", "9", "\x21\x30\x21", U(0x4E00), true},
        ReadCase{"M", "$1", "\x21\x75\x59", U(0x212C4), true},
        ReadCase{"M", "$1", "\x21\x30", kNone, false},
        ReadCase{"M", "$,1", "A", kNone, false},
        ReadCase{"M", "", "A", kNone, false},
        ReadCase{"M", "S", "A", kNone, false}}) {
        SCOPED_TRACE(testing::PrintToString(param));
        CheckReadOneCharacter(param);
    }
}

struct WriteCase {
    std::string letter;
    std::string utf8;
    std::string marc8;  // empty with error set: no MARC-8 form
    // Ignored when error is set, because the check then expects table code "1"; such rows leave it
    // empty.
    std::string table;
    bool error;
};

void PrintTo(const WriteCase& c, std::ostream* os) {
    *os << '"' << c.letter << "\" ";
    testing_support::PrintOctets(c.utf8, os);
}

void CheckWriteOneCharacter(const WriteCase& param) {
    const auto& c = param;
    const auto r = TranslateUtf8CharToMarc8(c.letter, c.utf8);
    EXPECT_EQ(r.error, c.error);
    // A failed write still reports a table code, that of the basic set, so callers can't tell
    // failure from the code and have to look at the error flag.
    EXPECT_EQ(r.tableCode, c.error ? "1" : c.table);
    // The bytes of a failed write are not compared here; what becomes of them is the subject of
    // the clearOnError test below.
    if (!c.error) {
        EXPECT_EQ(r.marc8, c.marc8);
        // For writing, the flag is a plain comparison of output and input. U+200F gives no bytes
        // and no error, and so still counts as changed.
        EXPECT_EQ(r.changed, r.marc8 != c.utf8);
    }
}

// The letter can change the byte or the whole set. U+2113 is 0xC1 under "M", 0xA0 under "V" and
// 0xBE under "O", while U+00B2 goes to set "4" under "M" and "O" but stays in the Latin set under
// "V". Where several sets read a character, one is preferred: U+0306 goes to the Latin set
// although ";" also reads it. Precomposed U+00E9 is refused, not decomposed, and so are the
// truncated "\xC3" and the overlong "\xC0\x81".
TEST(WriteOneCharacter, EverySetAndLetter) {
    for (const WriteCase& param : std::vector<WriteCase>{
        WriteCase{"M", "A", "A", "1", false},
        WriteCase{"M", " ", " ", "1", false},
        WriteCase{"M", "~", "~", "1", false},
        WriteCase{"M", B(0x1B), B(0x1B), "1", false},
        WriteCase{"M", B(0x1F), B(0x1F), "1", false},
        WriteCase{"M", B(0x09), "", "", true},
        WriteCase{"M", B(0x7F), "", "", true},
        WriteCase{"M", "", "", "", true},
        WriteCase{"M", U(0x200F), "", "1", false},
        WriteCase{"M", U(0x200E), "", "1", false},
        WriteCase{"M", U(0x00E9), "", "", true},
        WriteCase{"M", U(0x0301), B(0xE2), "1", false},
        WriteCase{"M", U(0x2113), B(0xC1), "1", false},
        WriteCase{"V", U(0x2113), B(0xA0), "1", false},
        WriteCase{"O", U(0x2113), B(0xBE), "1", false},
        WriteCase{"M", U(0x00B2), B(0x32), "4", false},
        WriteCase{"O", U(0x00B2), B(0x32), "4", false},
        WriteCase{"V", U(0x00B2), B(0xC2), "1", false},
        WriteCase{"V", U(0x00A9), B(0x93), "1", false},
        WriteCase{"M", U(0x00A9), B(0xC3), "1", false},
        WriteCase{"M", U(0x2079), B(0x39), "4", false},
        WriteCase{"M", U(0x2089), B(0x39), "3", false},
        WriteCase{"M", U(0x03E1), B(0x7E), "8", false},
        WriteCase{"M", U(0x046A), B(0xF3), ":", false},
        WriteCase{"M", U(0x0451), B(0xC4), ":", false},
        WriteCase{"M", U(0x0430), B(0x41), "6", false},
        WriteCase{"M", U(0x0686), B(0xB1), ";", false},
        WriteCase{"M", U(0x05D0), B(0x60), "5", false},
        WriteCase{"M", U(0x201C), B(0x7A), "7", false},
        WriteCase{"M", U(0x0306), B(0xE6), "1", false},
        WriteCase{"M", U(0x03B1), B(0x61), "8", false},
        WriteCase{"V", U(0x03B1), B(0xAF), "1", false},
        WriteCase{"M", U(0x02BE), B(0xAE), "1", false},
        WriteCase{"M", U(0x2020), B(0xBB), "1", false},
        WriteCase{"M", U(0x00DF), B(0xC7), "1", false},
        WriteCase{"M", U(0x20AC), B(0xC8), "1", false},
        WriteCase{"V", U(0x00DF), "", "", true},
        WriteCase{"V", U(0x20AC), "", "", true},
        WriteCase{"M", U(0x3000), "\x21\x23\x20", "9", false},
        WriteCase{"M", U(0x4E00), "\x21\x30\x21", "9", false},
        WriteCase{"M", U(0x22C4D), "\x22\x33\x39", "9", false},
        WriteCase{"M", U(0x22C4), "", "", true},
        WriteCase{"M", U(0x1F600), "", "", true},
        WriteCase{"M", "\xC3", "", "", true},
        WriteCase{"M", "\xC0\x81", "", "", true}}) {
        SCOPED_TRACE(testing::PrintToString(param));
        CheckWriteOneCharacter(param);
    }
}

// All four inputs fail, but the flag separates them by their first octet. U+00E9 starts with 0xC3
// and 0x7F is the boundary itself, so both set it; the tab at 0x09 and the empty string do not.
TEST(WriteOneCharacter, ErrorEmptiesTheBytesOnlyFromOctet7FUp) {
    EXPECT_TRUE(TranslateUtf8CharToMarc8("M", U(0x00E9)).clearOnError);
    EXPECT_TRUE(TranslateUtf8CharToMarc8("M", B(0x7F)).clearOnError);
    EXPECT_FALSE(TranslateUtf8CharToMarc8("M", B(0x09)).clearOnError);
    EXPECT_FALSE(TranslateUtf8CharToMarc8("M", "").clearOnError);
}

// Sharp s and the euro sign written under "V" must not come back as superscripts.
TEST(WriteOneCharacter, VConventionNeverTurnsSharpSOrEuroIntoSuperscripts) {
    // Under "V" the bytes 0xC7 and 0xC8 belong to superscripts seven and eight, so writing these
    // two characters with their "M" bytes would change the text on the way back.
    for (char32_t cp : {U'\u00DF', U'\u20AC'}) {
        const auto written = TranslateUtf8CharToMarc8("V", U(cp));
        // Either a refusal or a faithful round trip meets this rule. The table of write cases is
        // stricter and expects the refusal.
        if (!written.error) {
            const auto read = TranslateMarc8CharToUtf8("V", written.tableCode, written.marc8);
            EXPECT_EQ(read.utf8, U(cp));
        }
    }
}

// The shift depends on whether the half named by the designation matches the half the set's table
// uses. "(" reads from the lower half and ")" from the upper: the Hebrew table lies low, so ")2"
// shifts down; Extended Cyrillic lies high, so "(Q" shifts up and ")Q" needs no shift.
TEST(Marc8Designation, NamesEverySetWithItsShift) {
    struct Case {
        std::string text;
        Marc8Set set;
        Marc8Shift shift;
    };
    const std::vector<Case> cases{
        {"1", Marc8Set::Latin, Marc8Shift::None},       {"(!E", Marc8Set::Latin, Marc8Shift::Up},
        {")2", Marc8Set::Hebrew, Marc8Shift::Down},     {"(Q", Marc8Set::ExtendedCyrillic, Marc8Shift::Up},
        {")Q", Marc8Set::ExtendedCyrillic, Marc8Shift::None}, {"(4", Marc8Set::ExtendedArabic, Marc8Shift::Up},
        {")S", Marc8Set::Greek, Marc8Shift::Down},      {"$1", Marc8Set::Eacc, Marc8Shift::None}};
    for (const auto& c : cases) {
        const auto d = LookupMarc8Designation(c.text);
        // Stops the test before the dereferences below, which would be undefined on an empty
        // optional.
        ASSERT_TRUE(d) << c.text;
        EXPECT_EQ(d->set, c.set) << c.text;
        EXPECT_EQ(d->shift, c.shift) << c.text;
    }
    // Matching is exact: a lower-case final letter, a doubled code and a final letter without its
    // intermediate are all unknown.
    for (const char* unknown : {"", "$,1", "(b", "11", "B"}) {
        EXPECT_FALSE(LookupMarc8Designation(unknown)) << unknown;
    }
    // The codes returned here are the same characters that a written result reports as its
    // tableCode.
    EXPECT_EQ(Marc8TableCode(Marc8Set::ExtendedArabic), ';');
    EXPECT_EQ(Marc8TableCode(Marc8Set::Eacc), '9');
}

// The category is coarser than the set a character is written in, and the two must not be
// interchanged. U+2079 is written in set "4" but has category '3', and U+0451 is written in ":"
// but has category '6'. The tab has category '1' although writing it fails. A '?' marks a code
// point on none of the lists, as U+FE24 just after the listed U+FE23.
TEST(Marc8Category, ClassifiesByCodePointLists) {
    const std::vector<std::pair<char32_t, char>> cases{
        {U'A', '1'},      {0x09, '1'},      {0x00E9, '?'},   {0x00C6, '1'},   {0x0301, '1'},
        {0x0314, '?'},    {0x2079, '3'},    {0x2089, '3'},   {0x00B9, '1'},   {0x0425, '6'},
        {0x0451, '6'},    {0x0460, '?'},    {0x06CA, '7'},   {0x060C, '?'},   {0x03B6, '8'},
        {0x03E1, '8'},    {0x0386, '?'},    {0xFB1E, '5'},   {0x4E00, '?'},   {0x1F600, '?'},
        {0xFE23, '1'},    {0xFE24, '?'},    {0x00A0, '?'}};
    for (const auto& [cp, code] : cases) {
        // The cast makes the stream print a number; inserting a char32_t into a narrow stream
        // prints no character and is rejected outright from C++20 on.
        EXPECT_EQ(Marc8CategoryOfCodePoint(cp), code) << std::hex << static_cast<unsigned>(cp);
    }
}

}  // namespace
}  // namespace quillmark::marc8
