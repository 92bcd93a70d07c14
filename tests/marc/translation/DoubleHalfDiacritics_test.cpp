// Half marks and double-width marks of the ligature and the double tilde.
#include "marc/translation/DoubleHalfDiacritics.h"

#include "marc/translation/Decomposition.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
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

TEST(AdjustDoubleHalfDiacriticsTest, TheMarksLookedForAreTheOnesEachSwitchAdjusts) {
    struct Case {
        std::string text;
        bool split, join;  // HoldsMarksToAdjust without and with double-width marks
        const char* why;
    };
    const Case cases[] = {
        {"t" + W + "s", true, true, "a double-width mark is split, and decomposed again when joined"},
        {"n" + WT + "g", true, true, "the double-width tilde too"},
        {"t" + L + "s" + R, false, true, "a left half is joined, never split"},
        {"n" + TL + "g" + TR, false, true, "the tilde's left half too"},
        {"t" + R + "s" + TR, false, false, "right halves alone are left to their left halves"},
        {"\xCD\xB5 \xCF\x80 \xEF\xBC\x8C \xEF\xB8\xA4", false, false,
         "other characters that begin with the marks' lead octets"},
        {"\xCD", false, false, "a lead octet at the end"},
        {"abc\xCD\xA1", true, true, "a mark at the end of a text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(HoldsMarksToAdjust(c.text, false), c.split);
        EXPECT_EQ(HoldsMarksToAdjust(c.text, true), c.join);
    }
}

// Without a mark to adjust, the adjustment gives any text back as it is.
TEST(AdjustDoubleHalfDiacriticsTest, ATextWithNoMarkToAdjustComesBackAsItIs) {
    const std::array<std::string, 14> pieces{"a", " ", "\x1F" "b", L, R, TL, TR, W, WT, kAcute,
                                             "\xCD\xB5", "\xEF\xBC\x8C", "\xCD", "\xEF\xB8"};
    std::mt19937 random(7);
    std::uniform_int_distribution<std::size_t> piece(0, pieces.size() - 1), length(0, 10);
    std::size_t adjusted = 0;
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        for (std::size_t n = length(random); n > 0; --n) text += pieces[piece(random)];
        for (const bool useDoubleWidth : {false, true}) {
            if (HoldsMarksToAdjust(text, useDoubleWidth)) {
                ++adjusted;
            } else {
                EXPECT_EQ(AdjustDoubleHalfDiacritics(text, useDoubleWidth), text) << useDoubleWidth;
            }
        }
    }
    EXPECT_GT(adjusted, 1000u);
}

}  // namespace
}  // namespace quillmark::translation
