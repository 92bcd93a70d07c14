// The byte tables between "M", "O", "V" and typed Windows text.
#include "marc/translation/ByteConventions.h"

#include <gtest/gtest.h>

#include <string>

namespace quillmark::translation {
namespace {

#define ESC "\x1B"
#define D "\x1F"

struct Case {
    const char* name;
    std::string in;
    std::string out;
    bool changed;
};

void Check(std::string_view direction, std::initializer_list<Case> cases) {
    ByteTranslationTable table;
    table.SetUp(direction);
    for (const auto& c : cases) {
        std::string text = c.in;
        bool changed = false;
        table.TranslateTextByTable(text, changed);
        EXPECT_EQ(text, c.out) << direction << ": " << c.name;
        EXPECT_EQ(changed, c.changed) << direction << ": " << c.name;
    }
}

TEST(ByteConventionsTest, VToM) {
    Check("V2M", {
        {"specials and special sets", "\x90\xC2\xD3", "\xC0" ESC "p2" ESC "s" ESC "b3" ESC "s", true},
        {"gamma", "\xBF", ESC "gc" ESC "s", true},
        {"alpha", "\xAF", ESC "ga" ESC "s", true},
        {"script l", "\xA0", "\xC1", true},
        {"ascii", "abc", "abc", false},
        // G1 is ANSEL in a Hebrew run: an escape there would end the run.
        {"superscript after a Hebrew run", ESC "(2ab\xC6", ESC "(2ab&#x2076;", true},
    });
    Check("V2O", {
        {"script l", "\xA0", "\xBE", true},
        {"superscript in a Greek-symbol run before a subfield", D "a" ESC "gb\xC4" D "nx",
         D "a" ESC "gb" ESC "p4" ESC "s" ESC "g" D "nx", true},
    });
}

TEST(ByteConventionsTest, MToV) {
    Check("M2V", {
        {"inverted question mark", "abc\xC5", "abc\x95", true},
        {"superscripts become single bytes", ESC "p12" ESC "sx", "\xC1\xC2x", true},
        {"leading degree too", "\xC0" ESC "p1" ESC "s", "\x90\xC1", true},
        {"cyrillic kept byte for byte", "a" ESC "(NAB" ESC "(Bc\xC1", "a" ESC "(NAB" ESC "(Bc\xA0", true},
        {"greek letter without a V byte keeps its marker", ESC "gad", "\xAF[MARC+64]", true},
        {"marks before an octet of no character stay with the next letter", "\xE2\x90" "a",
         "[MARC+90]\xE2" "a", true},
        {"eszett and euro have no V octet", "Stra\xC7" "e \xC8", "Stra&#x00df;e &#x20ac;", true},
        {"script l read from 0xBE", "x\xBE", "x\xA0", true},
        {"octets of no character keep their marker", "\x90\xA0", "[MARC+90][MARC+A0]", true},
        {"a delimiter ends a superscript run", ESC "p1" D "n2", "\xC1" D "n2", true},
        {"ansel after a Hebrew run", ESC "(2a\xC0", ESC "(2a\x90", true},
        {"script l", "x\xC1", "x\xA0", true},
        {"dropped escape alone is no change", "ab" ESC "s", "ab" ESC "s", false},
        {"escape cut short", "ab" ESC "(", "ab" ESC "(", false},
    });
    Check("O2V", {
        {"script l", "x\xBE", "x\xA0", true},
        {"script l read from 0xC1", "x\xC1\xC7", "x\xA0&#x00df;", true},
    });
}

TEST(ByteConventionsTest, MAndOExchangeScriptSmallL) {
    Check("M2O", {
        {"script l", "x\xC1" ESC "s", "x\xBE" ESC "s", true},
        {"not inside another set", ESC ")Q\xC1", ESC ")Q\xC1", false},
    });
    Check("O2M", {{"script l", "x\xBE", "x\xC1", true}});
}

TEST(ByteConventionsTest, WindowsTextToMarc8) {
    ByteTranslationTable table;
    table.SetUp("L2M");
    std::string text = "caf\xE9 \xB0";
    bool changed = false;
    table.TranslateTextByTable(text, changed, "V");
    EXPECT_EQ(text, "caf\xE2" "e \x90");
    EXPECT_TRUE(changed);
}

TEST(ByteConventionsTest, RepeatedDirectionDoesNotRebuild) {
    ByteTranslationTable table;
    table.SetUp("M2V");
    table.SetUp("M2V");
    EXPECT_EQ(table.Builds(), 1);
    table.SetUp("V2M");
    EXPECT_EQ(table.Builds(), 2);
    EXPECT_EQ(TranslationDirectionName(1), "M2V");
    EXPECT_EQ(TranslationDirectionName(9), "");
}

TEST(ByteConventionsTest, Field880KeepsScriptRunsAndEscapes) {
    ByteTranslationTable table;
    table.SetUp("M2V");
    std::string text = D "a\xC3" ESC "(2`\xC3" ESC "(B\xC3" ESC "p2" ESC "s";
    bool changed = false;
    table.Translate880FieldBySegments(text, changed);
    // G1 stays ANSEL in the Hebrew run: its copyright sign is translated too.
    EXPECT_EQ(text, D "a\x93" ESC "(2`\x93" ESC "(B\x93" ESC "p2" ESC "s");
    EXPECT_TRUE(changed);

    // Latin text after an Arabic run, in a subfield of its own.
    table.SetUp("O2V");
    text = D "6245-01" D "a" ESC "(3AB" D "b\xC6\xBE";
    changed = false;
    table.Translate880FieldBySegments(text, changed);
    EXPECT_EQ(text, D "6245-01" D "a" ESC "(3AB" D "b\x96\xA0");
    EXPECT_TRUE(changed);
}

TEST(ByteConventionsTest, ReplaceAllOccurrencesGoesOnAfterEachReplacement) {
    std::string text = "aaa";
    bool changed = false;
    ReplaceAllOccurrences(text, "a", "aa", changed);
    EXPECT_EQ(text, "aaaaaa");
    EXPECT_TRUE(changed);
}

}  // namespace
}  // namespace quillmark::translation
