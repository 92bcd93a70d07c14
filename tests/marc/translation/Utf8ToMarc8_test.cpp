// UTF-8 field text to MARC-8: escapes per set, marks before their base, numeric
// references, 880 script bookkeeping, and round trips through MARC-8.
#include "marc/translation/Utf8ToMarc8.h"

#include <gtest/gtest.h>

#include <string>

#include "marc/translation/FakeMarc8Lookup.h"
#include "marc/translation/Marc8ToUtf8.h"

namespace quillmark::translation {
namespace {

using testing::FakeMarc8Lookup;

#define D "\x1F"
#define ESC "\x1B"
const std::string kAcute = "\xCC\x81", kGrave = "\xCC\x80", kCedilla = "\xCC\xA7",
                  kDotBelow = "\xCC\xA3", kUnderscore = "\xCC\xB2";
const std::string kAlef = "\xD7\x90", kBet = "\xD7\x91", kCyrA = "\xD0\xB0", kCyrB = "\xD0\xB1",
                  kArAlef = "\xD8\xA7", kArBeh = "\xD8\xA8";

std::string ToMarc8(std::string text, std::string_view tag = "245", bool* changed = nullptr,
                    bool* error = nullptr, std::string* codes = nullptr,
                    std::string_view convention = "M") {
    FakeMarc8Lookup lookup;
    std::string recordCodes;
    bool c = false, e = false;
    TranslateUtf82MarcOneField(lookup, convention, recordCodes, tag, text, c, e);
    if (changed) *changed = c;
    if (error) *error = e;
    if (codes) *codes = recordCodes;
    return text;
}

std::string ToUtf8(std::string text, std::string_view tag = "245") {
    FakeMarc8Lookup lookup;
    Marc8ToUtf8Settings settings;
    std::string ind = "  ";
    bool c = false, e = false;
    TranslateMarc2Utf8OneField(lookup, settings, "a", tag, ind, text, c, e);
    return text;
}

struct Case {
    const char* name;
    std::string utf8;
    std::string marc8;
};

TEST(TranslateUtf82MarcOneFieldTest, TranslatesByRule) {
    const Case cases[] = {
        {"ascii unchanged", D "aabc", D "aabc"},
        {"mark before base", D "ae" + kAcute, D "a\xE2" "e"},
        {"cedilla before acute", D "ac" + kCedilla + kAcute, D "a\xF0\xE2" "c"},
        {"two marks of one class keep their order", D "ae" + kGrave + kAcute, D "a\xE1\xE2" "e"},
        {"two below marks keep their order", D "ad" + kDotBelow + kUnderscore, D "a\xF2\xF6" "d"},
        {"subscript", D "aH\xE2\x82\x82O", D "aH" ESC "b2" ESC "(BO"},
        {"subscript at end", D "aH\xE2\x82\x82", D "aH" ESC "b2" ESC "s"},
        {"greek", D "a\xCE\x91", D "a" ESC "(SA" ESC "(B"},
        {"cyrillic", D "a" + kCyrA + kCyrB, D "a" ESC "(NAB" ESC "(B"},
        {"extended cyrillic goes in G0", D "a" + kCyrA + "\xD1\x97", D "a" ESC "(NA" ESC "(QA" ESC "(B"},
        {"eacc", D "a\xE4\xB8\x80", D "a" ESC "$1!0!" ESC "(B"},
        {"unmappable becomes reference", D "a\xE2\x86\x92", D "a&#x2192;"},
        {"reference above the basic plane", D "a\xF0\x9F\x98\x80", D "a&#x1f600;"},
        {"reference inside a script run is bracketed", D "a" + kCyrA + "\xE2\x86\x92" + kCyrB,
         D "a" ESC "(NA" ESC "(B&#x2192;" ESC "(NB" ESC "(B"},
        {"marks before reference", D "a\xE2\x86\x92" + kAcute, D "a\xE2&#x2192;"},
        {"empty subfield dropped", D "a" D "bxy", D "bxy"},
        {"empty subfield between plain ones dropped", D "axy" D "b" D "cz", D "axy" D "cz"},
        {"empty last subfield kept", D "axy" D "b", D "axy" D "b"},
        {"delimiter without a code kept", D D "axy", D D "axy"},
        {"text before the first delimiter kept", "xy" D "az", "xy" D "az"},
        {"plain subfield beside a translated one", D "aabc" D "be" + kAcute, D "aabc" D "b\xE2" "e"},
        {"invalid octet becomes replacement reference", D "a\xC3" "z", D "a&#xfffd;z"},
        {"right-to-left mark dropped", D "ab\xE2\x80\x8F", D "ab"},
    };
    for (const auto& c : cases) EXPECT_EQ(ToMarc8(c.utf8), c.marc8) << c.name;
}

TEST(TranslateUtf82MarcOneFieldTest, FlagsAndPlainAscii) {
    bool changed = true, error = true;
    EXPECT_EQ(ToMarc8(D "aplain", "245", &changed, &error), D "aplain");
    EXPECT_FALSE(changed);
    EXPECT_FALSE(error);
    ToMarc8(D "a\xE2\x86\x92", "245", &changed, &error);
    EXPECT_TRUE(changed);
    EXPECT_TRUE(error);
    ToMarc8(D "ae" + kAcute, "245", &changed, &error);
    EXPECT_TRUE(changed);
    EXPECT_FALSE(error);
}

TEST(TranslateUtf82MarcOneFieldTest, HebrewSubfieldOf880) {
    std::string codes;
    const std::string out =
        ToMarc8(D "6245-01" D "a" + kAlef + " , " + kBet, "880", nullptr, nullptr, &codes);
    EXPECT_EQ(out, D "6245-01/(2/r" D "a" ESC "(2` , a" ESC "(B");
    EXPECT_NE(codes.find(" 5 "), std::string::npos);
}

TEST(TranslateUtf82MarcOneFieldTest, PlainAscii880CountsTheLatinSetOnly) {
    std::string codes;
    EXPECT_EQ(ToMarc8(D "6245-01" D "aabc", "880", nullptr, nullptr, &codes), D "6245-01" D "aabc");
    EXPECT_EQ(codes, " 1 ");
}

TEST(TranslateUtf82MarcOneFieldTest, ScriptCodeOf880IsRewritten) {
    EXPECT_EQ(ToMarc8(D "6245-02/(N" D "a" + kCyrA, "880"), D "6245-02/(N" D "a" ESC "(NA" ESC "(B");
    EXPECT_EQ(ToMarc8(D "6245-03/(3/r" D "a" + kAlef, "880"),
              D "6245-03/(2/r" D "a" ESC "(2`" ESC "(B");
}

TEST(AdjustMarc8ScriptEscapesTest, DigitsStayLatinInArabic) {
    std::string s = D "a" ESC "(3G" ESC "(B 19 " ESC "(3H" ESC "(B";
    AdjustMarc8ScriptEscapes(FakeMarc8Lookup(), s);
    EXPECT_EQ(s, D "a" ESC "(3G " ESC "(B19" ESC "(3 H" ESC "(B");
}

TEST(AdjustMarc8ScriptEscapesTest, SingleCommaAfterArabicStaysLatin) {
    std::string s = D "a" ESC "(3G" ESC "(B,";
    AdjustMarc8ScriptEscapes(FakeMarc8Lookup(), s);
    EXPECT_EQ(s, D "a" ESC "(3G" ESC "(B,");
}

TEST(AdjustMarc8ScriptEscapesTest, PunctuationStaysInHebrew) {
    std::string s = D "a" ESC "(2`" ESC "(B , " ESC "(2a" ESC "(B.";
    AdjustMarc8ScriptEscapes(FakeMarc8Lookup(), s);
    EXPECT_EQ(s, D "a" ESC "(2` , a." ESC "(B");
}

TEST(CharacterSetCodesToEscapesTest, OnlyNonLatinSets) {
    EXPECT_EQ(CharacterSetCodesToEscapes("1 5 7 :", "/"), "/(2/(3");
    EXPECT_EQ(CharacterSetCodesToEscapes("", "/"), "");
    EXPECT_EQ(CharacterSetCodesToEscapes(" 6  9 ", D "c"), D "c(N" D "c$1");
}

TEST(TranslateUtf82MarcShortCodeToLongTest, Table) {
    EXPECT_EQ(TranslateUtf82MarcShortCodeToLong("1"), "(B");
    EXPECT_EQ(TranslateUtf82MarcShortCodeToLong(":"), "(Q");
    EXPECT_EQ(TranslateUtf82MarcShortCodeToLong(";"), "(4");
    EXPECT_EQ(TranslateUtf82MarcShortCodeToLong("9"), "$1");
    EXPECT_EQ(TranslateUtf82MarcShortCodeToLong("x"), "x");
}

// U -> M -> U changes nothing, for text in each set and with marks in every order.
TEST(RoundTripTest, Utf8ThroughMarc8IsUnchanged) {
    const std::string texts[] = {
        D "aplain text" D "bmore",
        D "ae" + kGrave + kAcute + "x",
        D "ac" + kCedilla + kAcute,
        D "ad" + kDotBelow + kUnderscore + kAcute,
        D "a\xC3\x86" "sthetics \xC2\xA9 \xC3\x9F",
        D "aH\xE2\x82\x82O x\xC2\xB2\xC2\xB3",
        D "a\xCE\xB1 " + std::string("\xCE\x91"),
        D "a" + kCyrA + kCyrB + " x " + kCyrB + "\xD1\x97",
        D "a" + kAlef + kBet + " 1",
        D "a" + kArAlef + kArBeh + "\xDA\xBE",
        D "a\xE4\xB8\x80\xE4\xB8\x81 z",
        D "a" + kCyrA + "\xE2\x86\x92" + kCyrB,
        D "a\xE2\x86\x92" + kAcute + " \xF0\x9F\x98\x80",
        D "a\xE2\x84\x93",
        D "ab" + kAcute,
    };
    for (const auto& t : texts) {
        EXPECT_EQ(ToUtf8(ToMarc8(t)), t) << ToMarc8(t);
    }
}

}  // namespace
}  // namespace quillmark::translation
