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
        // The degree sign, and a superscript and a subscript digit that "M" writes in their own sets.
        {"specials and special sets", "\x90\xC2\xD3", "\xC0" + kEsc + "p2" + kEsc + "s" + kEsc + "b3" + kEsc + "s",
         true},
        // Greek symbols are single octets in "V" and a set of their own in "M": a letter past
        // the first, and the first.
        {"gamma", "\xBF", kEsc + "gc" + kEsc + "s", true},
        {"alpha", "\xAF", kEsc + "ga" + kEsc + "s", true},
        {"script l", "\xA0", "\xC1", true},
        // No octet of the table: the text is left alone and reported unchanged.
        {"ascii", "abc", "abc", false},
        // G1 is ANSEL in a Hebrew run: an escape there would end the run.
        {"superscript after a Hebrew run", kEsc + "(2ab\xC6", kEsc + "(2ab&#x2076;", true},
    });
    Check("V2O", {
        {"script l", "\xA0", "\xBE", true},
        // The Greek run is taken up again after the superscript, and still ends at the delimiter.
        {"superscript in a Greek-symbol run before a subfield", kD + "a" + kEsc + "gb\xC4" + kD + "nx",
         kD + "a" + kEsc + "gb" + kEsc + "p4" + kEsc + "s" + kEsc + "g" + kD + "nx", true},
    });
}

TEST(ByteConventionsTest, MToV) {
    Check("M2V", {
        // A special of "M" that "V" holds at another octet.
        {"inverted question mark", "abc\xC5", "abc\x95", true},
        {"superscripts become single bytes", kEsc + "p12" + kEsc + "sx", "\xC1\xC2x", true},
        // A special before a set change is translated as well as the run after it.
        {"leading degree too", "\xC0" + kEsc + "p1" + kEsc + "s", "\x90\xC1", true},
        // Octets of a script run are no specials; the ANSEL after the run is translated.
        {"cyrillic kept byte for byte", "a" + kEsc + "(NAB" + kEsc + "(Bc\xC1",
         "a" + kEsc + "(NAB" + kEsc + "(Bc\xA0", true},
        {"greek letter without a V byte keeps its marker", kEsc + "gad", "\xAF[MARC+64]", true},
        {"marks before an octet of no character stay with the next letter", "\xE2\x90" "a",
         "[MARC+90]\xE2" "a", true},
        {"eszett and euro have no V octet", "Stra\xC7" "e \xC8", "Stra&#x00df;e &#x20ac;", true},
        // "M" reads the octet "O" uses for the script small l as that letter too.
        {"script l read from 0xBE", "x\xBE", "x\xA0", true},
        {"octets of no character keep their marker", "\x90\xA0", "[MARC+90][MARC+A0]", true},
        {"a delimiter ends a superscript run", kEsc + "p1" + kD + "n2", "\xC1" + kD + "n2", true},
        // G1 stays ANSEL in a Hebrew run: its degree sign is translated.
        {"ansel after a Hebrew run", kEsc + "(2a\xC0", kEsc + "(2a\x90", true},
        // The script small l at the octet of "M".
        {"script l", "x\xC1", "x\xA0", true},
        // An escape back to the default set, which the translation may leave out, alone changes nothing.
        {"dropped escape alone is no change", "ab" + kEsc + "s", "ab" + kEsc + "s", false},
        // An escape that names no set is kept as it came.
        {"escape cut short", "ab" + kEsc + "(", "ab" + kEsc + "(", false},
    });
    Check("O2V", {
        {"script l", "x\xBE", "x\xA0", true},
        // "O" reads the octet "M" uses for the script small l too, and its eszett has no "V" octet.
        {"script l read from 0xC1", "x\xC1\xC7", "x\xA0&#x00df;", true},
    });
}

TEST(ByteConventionsTest, MAndOExchangeScriptSmallL) {
    Check("M2O", {
        {"script l", "x\xC1" + kEsc + "s", "x\xBE" + kEsc + "s", true},
        // In a Cyrillic G1 run 0xC1 is a Cyrillic letter, not the script small l.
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
    EXPECT_PRED_FORMAT2(SameBytes, text, "caf\xE2" "e \x90");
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
    // G1 stays ANSEL in the Hebrew run: its copyright sign is translated too.
    EXPECT_PRED_FORMAT2(SameBytes, text, kD + "a\x93" + kEsc + "(2`\x93" + kEsc + "(B\x93" + kEsc + "p2" + kEsc + "s");
    EXPECT_TRUE(changed);

    // Latin text after an Arabic run, in a subfield of its own.
    table.SetUp("O2V");
    text = kD + "6245-01" + kD + "a" + kEsc + "(3AB" + kD + "b\xC6\xBE";
    changed = false;
    table.Translate880FieldBySegments(text, changed);
    EXPECT_PRED_FORMAT2(SameBytes, text, kD + "6245-01" + kD + "a" + kEsc + "(3AB" + kD + "b\x96\xA0");
    EXPECT_TRUE(changed);
}

TEST(ByteConventionsTest, ReplaceAllOccurrencesGoesOnAfterEachReplacement) {
    std::string text = "aaa";
    bool changed = false;
    ReplaceAllOccurrences(text, "a", "aa", changed);
    EXPECT_PRED_FORMAT2(SameBytes, text, "aaaaaa");
    EXPECT_TRUE(changed);
}

}  // namespace
}  // namespace quillmark::translation
