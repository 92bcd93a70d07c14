// Character references decoded for RTF text: the table of names and numbers,
// end marks, line ends, and numeric references when asked for.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "marc/Utf8MarcRecordClass.h"

namespace quillmark {
namespace {

TEST(CharacterReferencesTest, TableNamesAndEndMarks) {
    Utf8MarcRecordClass r;
    const std::pair<const char*, const char*> cases[] = {
        {"&amp;lt;", "&lt;"},  // a produced "&" is not read again
        {"AT & T", "AT & T"},
        {"AT&T", "AT&T"},
        {"&eacute;", "e\xCC\x81"},
        {"&#233;", "e\xCC\x81"},
        {"&Igrave;", "I\xCC\x80"},
        {"&eacute rest", "e\xCC\x81 rest"},
        {"A&nbsp B", "A  B"},
        {"x &amp", "x &"},
        {"a\r\nb", "ab"},
        {"\xC2\xA0", "\xC2\xA0"},
        {"&ETH;", "\xC4\x90"},
        {"&mdash;&frac12;&shy;", "--1/2"},
        {"&euro; &Alpha;", "&euro; &Alpha;"},
        {"&;", "&;"},
        {"&", "&"},
        // The bullet and the prime are their own characters.
        {"&bull;", "\xE2\x80\xA2"},
        {"&prime;", "\xE2\x80\xB2"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(r.XmlUnconditionTextForRTF(in, false), out) << in;
    EXPECT_EQ(r.XmlUnconditionTextForRTF("&euro; &Alpha;", true), "&euro; &Alpha;");
}

// The Latin-1 signs are the record's own special characters.
TEST(CharacterReferencesTest, SignsAreTheRecordsSpecialCharacters) {
    Utf8MarcRecordClass r;
    EXPECT_EQ(r.MarcRegistered(), "\xC2\xAE");
    EXPECT_EQ(r.MarcPlusMinus(), "\xC2\xB1");
    EXPECT_EQ(r.XmlUnconditionTextForRTF("&copy;&reg;&plusmn;&deg;", false),
              r.MarcCopyright() + r.MarcRegistered() + r.MarcPlusMinus() + r.MarcDegree());
    r.CharacterSetOut("M");
    EXPECT_EQ(r.MarcRegistered(), "\xAA");
    EXPECT_EQ(r.MarcPlusMinus(), "\xAB");
}

TEST(CharacterReferencesTest, NumericReferencesWhenAsked) {
    Utf8MarcRecordClass r;
    for (const char* in : {"&#65;", "&#x41;", "&x41;", "&#220;"})
        EXPECT_EQ(r.XmlUnconditionTextForRTF(in, false), in) << in;
    const std::pair<const char*, const char*> cases[] = {
        {"&#65;", "A"},
        {"&#x41;", "A"},
        {"&#X41;", "A"},
        {"&x41;", "A"},
        {"&xi;", "\xCE\xBE"},  // a name of the table before a hexadecimal number
        {"&#220;", "\xC3\x9C"},
        {"&#;", ""},
        {"&#x;", ""},
        {"&#10;", "\n"},
        {"&#12z;", "&#12z;"},
        // Code points above U+FFFF are read whole.
        {"&#128512;", "\xF0\x9F\x98\x80"},
        {"&#x1F600;", "\xF0\x9F\x98\x80"},
        // No surrogate, nothing beyond U+10FFFF, no number that overflows, and
        // no delimiter or terminator into field text.
        {"&#xD800;", "&#xD800;"},
        {"&#x110000;", "&#x110000;"},
        {"&#99999999999999999999;", "&#99999999999999999999;"},
        {"&#31;", "&#31;"},
        {"&#x1E;", "&#x1E;"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(r.XmlUnconditionTextForRTF(in, true), out) << in;
}

TEST(CharacterReferencesTest, OtherTextUnchanged) {
    Utf8MarcRecordClass r;
    r.CharacterSetOut("M");
    EXPECT_EQ(r.XmlUnconditionTextForRTF("a&eacute;\r\nb", true), "a&eacute;\r\nb");
}

}  // namespace
}  // namespace quillmark
