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
    });
    Check("V2O", {{"script l", "\xA0", "\xBE", true}});
}

TEST(ByteConventionsTest, MToV) {
    Check("M2V", {
        {"inverted question mark", "abc\xC5", "abc\x95", true},
        {"superscripts become single bytes", ESC "p12" ESC "sx", "\xC1\xC2x", true},
        {"leading degree too", "\xC0" ESC "p1" ESC "s", "\x90\xC1", true},
        {"cyrillic kept byte for byte", "a" ESC "(NAB" ESC "(Bc\xC1", "a" ESC "(NAB" ESC "(Bc\xA0", true},
        {"greek letter without a V byte is lost", ESC "gad", "\xAF", true},
        {"script l", "x\xC1", "x\xA0", true},
        {"dropped escape alone is no change", "ab" ESC "s", "ab" ESC "s", false},
        {"escape cut short", "ab" ESC "(", "ab" ESC "(", false},
    });
    Check("O2V", {{"script l", "x\xBE", "x\xA0", true}});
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
    EXPECT_EQ(text, D "a\x93" ESC "(2`\xC3" ESC "(B\x93" ESC "p2" ESC "s");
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
