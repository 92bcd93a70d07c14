// Half marks and double-width marks of the ligature and the double tilde.
#include "marc/translation/DoubleHalfDiacritics.h"

#include "marc/translation/Decomposition.h"

#include <gtest/gtest.h>

#include <string>

namespace quillmark::translation {
namespace {

const std::string L = "\xEF\xB8\xA0", R = "\xEF\xB8\xA1", TL = "\xEF\xB8\xA2", TR = "\xEF\xB8\xA3",
                  W = "\xCD\xA1", WT = "\xCD\xA0", kAcute = "\xCC\x81";

TEST(AdjustDoubleHalfDiacriticsTest, SwitchOffSplitsDoubleWidthMarks) {
    struct Case { std::string in, out; } const cases[] = {
        {"at" + W + "s", "at" + L + "s" + R},
        {"t" + W + "s" + kAcute, "t" + L + "s" + R + kAcute},
        {"t" + W + kAcute + "s", "t" + L + kAcute + "s" + R},
        {"t" + W + "s n" + WT + "g", "t" + L + "s" + R + " n" + TL + "g" + TR},
        {"abc" + W, "abc" + W},
        {"ab" + W, "ab" + W},  // four octets: unchanged
    };
    for (const auto& c : cases) EXPECT_EQ(AdjustDoubleHalfDiacritics(c.in, false), c.out) << c.in;
}

TEST(AdjustDoubleHalfDiacriticsTest, SwitchOnJoinsHalvesInOneSubfield) {
    EXPECT_EQ(AdjustDoubleHalfDiacritics("t" + L + "s" + R, true), "t" + W + "s");
    EXPECT_EQ(AdjustDoubleHalfDiacritics("n" + TL + "g" + TR + "a", true), "n" + WT + "ga");
    const std::string split = "t" + L + "s\x1F" "b" + R;
    EXPECT_EQ(AdjustDoubleHalfDiacritics(split, true), split);
    const std::string twoLefts = "t" + L + "s" + L + "x" + R;
    EXPECT_EQ(AdjustDoubleHalfDiacritics(twoLefts, true), "t" + L + "s" + W + "x");
}

// Decomposed on load, a double-width mark becomes its halves, the right one after
// the letter that follows the mark, past the marks between, as the switch splits it.
TEST(AdjustDoubleHalfDiacriticsTest, DecompositionPutsTheRightHalfAfterTheNextLetter) {
    struct Case { std::string in, out; } const cases[] = {
        {"n" + WT + "ga", "n" + TL + "g" + TR + "a"},
        {"t" + W + kAcute + "s", "t" + L + kAcute + "s" + R},
        {"t" + W + TL + TL + "s", "t" + L + TL + TL + "s" + R},
        {"x" + W, "x" + L + R},
        {"x" + W + kAcute, "x" + W + kAcute},  // no letter after: it stays whole
    };
    for (const auto& c : cases) {
        bool changed = false;
        EXPECT_EQ(DecomposeUnicodeCharactersInString(c.in, changed), c.out) << c.in;
        EXPECT_EQ(changed, c.out != c.in) << c.in;
    }
    // With the switch on, a load decomposes and joins again: a mark in front of
    // left halves settles at once where the next load leaves it.
    for (const std::string& text : {"a" + TL + WT + TL + TL + "b", "a" + TL + WT + TL + TL}) {
        bool changed = false;
        const std::string once =
            AdjustDoubleHalfDiacritics(DecomposeUnicodeCharactersInString(text, changed), true);
        EXPECT_EQ(AdjustDoubleHalfDiacritics(DecomposeUnicodeCharactersInString(once, changed), true), once)
            << text;
    }
}

}  // namespace
}  // namespace quillmark::translation
