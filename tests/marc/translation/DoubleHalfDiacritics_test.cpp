// Half marks and double-width marks of the ligature and the double tilde.
#include "marc/translation/DoubleHalfDiacritics.h"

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

}  // namespace
}  // namespace quillmark::translation
