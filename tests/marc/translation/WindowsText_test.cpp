// Typed Windows-1252 text to MARC-8 and to decomposed UTF-8.
#include "marc/translation/WindowsText.h"

#include <gtest/gtest.h>

namespace quillmark::translation {
namespace {

// Converts typed Windows-1252 bytes with MsoftAscii2Marc and compares the exact output bytes. The
// second argument picks the target: true gives UTF-8 with the accent after its letter, false gives
// MARC-8 with the accent before it. The third argument names the MARC-8 convention, so one typed
// sign can need different bytes under "M" and "V".
TEST(MsoftAscii2MarcTest, ByMode) {
    EXPECT_EQ(MsoftAscii2Marc("caf\xE9", true, "U"), "cafe\xCC\x81");
    EXPECT_EQ(MsoftAscii2Marc("caf\xE9", false, "M"), "caf\xE2" "e");
    EXPECT_EQ(MsoftAscii2Marc("\xB0", false, "M"), "\xC0");
    EXPECT_EQ(MsoftAscii2Marc("\xB0", false, "V"), "\x90");
    EXPECT_EQ(MsoftAscii2Marc("\xB2", false, "M"), "\x1Bp2\x1Bs");
    EXPECT_EQ(MsoftAscii2Marc("\xB2", false, "V"), "\xC2");
    // The no-break space and the bullet have no counterpart here and vanish without leaving a
    // blank.
    EXPECT_EQ(MsoftAscii2Marc("a\xA0" "b\x95", false, "M"), "ab");
    EXPECT_EQ(MsoftAscii2Marc("\x80", true, "U"), "euro");
    EXPECT_EQ(MsoftAscii2Marc("\x8A", true, "U"), "S\xCC\x8C");
}

TEST(MsoftAscii2MarcTest, SharpSStaysALetter) {
    EXPECT_EQ(MsoftAscii2Marc("Stra\xDF" "e", true, "U"), "Stra\xC3\x9F" "e");
    EXPECT_EQ(MsoftAscii2Marc("Stra\xDF" "e", false, "M"), "Stra\xC7" "e");
    EXPECT_EQ(MsoftAscii2Marc("Stra\xDF" "e", false, "O"), "Stra\xC7" "e");
    // 0xC7 is a superscript in "V".
    EXPECT_EQ(MsoftAscii2Marc("Stra\xDF" "e", false, "V"), "Stra&#x00df;e");
}

TEST(MsoftAscii2MarcTest, TypedQuotationMarksStayPunctuation) {
    const char* typed = "\x91" "a\x92 \x93" "b\x94";
    EXPECT_EQ(MsoftAscii2Marc(typed, true, "U"), "'a' \"b\"");
    EXPECT_EQ(MsoftAscii2Marc(typed, false, "M"), "'a' \"b\"");
}

}  // namespace
}  // namespace quillmark::translation
