// The byte tables between "M", "O", "V" and typed Windows text.
#include "marc/translation/ByteConventions.h"

#include <gtest/gtest.h>

#include <string>

#include "support/MarcBytes.h"

namespace quillmark::translation {
namespace {

using testing_support::kD;
using testing_support::kEsc;
using testing_support::SameBytes;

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
        EXPECT_PRED_FORMAT2(SameBytes, text, c.out) << direction << ": " << c.name;
        EXPECT_EQ(changed, c.changed) << direction << ": " << c.name;
    }
}

TEST(ByteConventionsTest, VToM) {
    Check("V2M", {
        {"specials and special sets", "\x90\xC2\xD3", "\xC0" + kEsc + "p2" + kEsc + "s" + kEsc + "b3" + kEsc + "s", true},
        {"gamma", "\xBF", kEsc + "gc" + kEsc + "s", true},
        {"alpha", "\xAF", kEsc + "ga" + kEsc + "s", true},
        {"script l", "\xA0", "\xC1", true},
        {"ascii", "abc", "abc", false},
    });
    Check("V2O", {{"script l", "\xA0", "\xBE", true}});
}

TEST(ByteConventionsTest, MToV) {
    Check("M2V", {
        {"inverted question mark", "abc\xC5", "abc\x95", true},
        {"superscripts become single bytes", kEsc + "p12" + kEsc + "sx", "\xC1\xC2x", true},
        {"leading degree too", "\xC0" + kEsc + "p1" + kEsc + "s", "\x90\xC1", true},
        {"cyrillic kept byte for byte", "a" + kEsc + "(NAB" + kEsc + "(Bc\xC1", "a" + kEsc + "(NAB" + kEsc + "(Bc\xA0", true},
        {"greek letter without a V byte is lost", kEsc + "gad", "\xAF", true},
        {"script l", "x\xC1", "x\xA0", true},
        {"dropped escape alone is no change", "ab" + kEsc + "s", "ab" + kEsc + "s", false},
        {"escape cut short", "ab" + kEsc + "(", "ab" + kEsc + "(", false},
    });
    Check("O2V", {{"script l", "x\xBE", "x\xA0", true}});
}

TEST(ByteConventionsTest, MAndOExchangeScriptSmallL) {
    Check("M2O", {
        {"script l", "x\xC1" + kEsc + "s", "x\xBE" + kEsc + "s", true},
        {"not inside another set", kEsc + ")Q\xC1", kEsc + ")Q\xC1", false},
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
    std::string text = kD + "a\xC3" + kEsc + "(2`\xC3" + kEsc + "(B\xC3" + kEsc + "p2" + kEsc + "s";
    bool changed = false;
    table.Translate880FieldBySegments(text, changed);
    EXPECT_PRED_FORMAT2(SameBytes, text, kD + "a\x93" + kEsc + "(2`\xC3" + kEsc + "(B\x93" + kEsc + "p2" + kEsc + "s");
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
