// Item prices in the base currency's form: the currency's delimiter once there
// is a whole unit's worth of digits, "0." before a shorter price.
#include "voyager/ItemPrice.h"

#include <gtest/gtest.h>

namespace quillmark {
namespace {

TEST(ItemPriceTest, DelimiterOnlyBetweenWholeUnitsAndFractionElseZeroAndFullStop) {
    struct Case {
        const char* stored;
        int decimals;
        const char* delimiter;
        const char* shown;
    } cases[] = {
        {"1250", 2, ".", "12.50"}, {"50", 2, ".", ".50"},   {"5", 2, ".", "0.05"},   {"", 2, ".", ""},
        {"1250", 2, ",", "12,50"}, {"50", 2, ",", ",50"},   {"5", 2, ",", "0.05"},   {"0", 2, ",", "0.00"},
        {"1250", 0, ".", "1250"},  {"7", 3, ".", "0.007"},  {"7", 5, ".", "0.00007"}, {"-5", 2, ".", "-0.05"},
        {"-50", 2, ",", "-,50"},   {"123", 3, ",", ",123"},
        {"12a", 2, ".", "12a"},    {"1250", -1, ".", "1250"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatItemPrice(c.stored, c.decimals, c.delimiter), c.shown) << c.stored << " " << c.decimals;
    }
}

}  // namespace
}  // namespace quillmark
