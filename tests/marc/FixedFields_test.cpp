// Default 008s, initial forms of empty fixed fields and their positions.
#include "marc/FixedFields.h"

#include <gtest/gtest.h>

#include "marc/RecordClock.h"
#include "platform/Error.h"

namespace quillmark::fixed {
namespace {

TEST(FixedFieldsTest, Default008OfEachFormat) {
    const struct {
        const char* format;
        std::size_t length;
    } cases[] = {{"A", 40}, {"B", 40}, {"D", 40}, {"F", 40}, {"H", 32}, {"M", 40},
                 {"P", 40}, {"Q", 15}, {"S", 40}, {"U", 32}, {"W", 14}};
    for (const auto& c : cases) {
        const std::string d = Default008(c.format, "240301");
        EXPECT_EQ(d.size(), c.length) << c.format;
        // The six characters of the date passed in fill positions 0 to 5, and the template
        // supplies the rest from position 6.
        EXPECT_EQ(d.substr(0, 6), "240301") << c.format;
        EXPECT_EQ(d.substr(6), Default008Template(c.format).substr(6)) << c.format;
    }
    EXPECT_EQ(Default008("W", "240301"), "240301aaaaaaaa");
    EXPECT_EQ(Default008("B", "240301"), "240301n                      000 0     d");
    EXPECT_EQ(Default008("X", "240301"), "");
    EXPECT_EQ(Default008("", "240301"), "");
}

TEST(FixedFieldsTest, InitialFormsOfEmptyFields) {
    EXPECT_EQ(InitialData("006", "a", "B", "240301"), std::string(18, ' '));
    // The category sets the length, and m also ends in six bars: 17 + 6 = 23 positions. Category a
    // gives 8, while am and A both give 14.
    EXPECT_EQ(InitialData("007", "m", "B", "240301"), std::string(17, ' ') + "||||||");
    EXPECT_EQ(InitialData("007", "a", "B", "240301"), std::string(8, ' '));
    EXPECT_EQ(InitialData("007", "am", "B", "240301"), std::string(14, ' '));
    EXPECT_EQ(InitialData("007", "A", "B", "240301"), std::string(14, ' '));
    // An initial 008 is blank after the date, unlike Default008, which puts an n and zeros there
    // for format B.
    EXPECT_EQ(InitialData("008", "x", "B", "240301"), "240301" + std::string(34, ' '));
    EXPECT_EQ(InitialData("008", "x", "H", "240301").size(), 32u);
    EXPECT_EQ(InitialData("008", "x", "Q", "240301").size(), 15u);
    EXPECT_EQ(InitialData("008", "x", "W", "240301").size(), 14u);
}

TEST(FixedFieldsTest, RemoteSensing007HasElevenPositions) {
    std::string data;
    // On empty data the value itself names the category, so the r written at position 0 also
    // brings the 11 positions.
    EXPECT_TRUE(ChangeValue(data, "007", 0, 1, "r", "B", "240301"));
    EXPECT_EQ(data.size(), 11u);
    EXPECT_EQ(data[0], 'r');
}

TEST(FixedFieldsTest, ChangeValueOnEmptyDataCreatesCategory) {
    std::string m;
    EXPECT_TRUE(ChangeValue(m, "007", 0, 1, "m", "B", "240301"));
    EXPECT_EQ(m, "m" + std::string(16, ' ') + "||||||");
    std::string am;
    EXPECT_TRUE(ChangeValue(am, "007", 0, 1, "am", "B", "240301"));
    // The form for am has 14 blanks, and two characters replace one: 14 - 1 + 2 = 15.
    EXPECT_EQ(am, "am" + std::string(13, ' '));
}

TEST(FixedFieldsTest, ChangeValueBeyondTheDataKeepsOnlyTheInitialForm) {
    std::string d = Default008("B", "240301");
    // 38 + 3 = 41 passes the 40 positions, so the call is refused and the data stays as it was.
    EXPECT_FALSE(ChangeValue(d, "008", 38, 3, "xyz", "B", "240301"));
    EXPECT_EQ(d, Default008("B", "240301"));
    std::string empty;
    // True here means that the data changed: the 18 blanks were created, but "ab" would end at 19
    // and is not written.
    EXPECT_TRUE(ChangeValue(empty, "006", 17, 2, "ab", "B", "240301"));
    EXPECT_EQ(empty, std::string(18, ' '));
    EXPECT_FALSE(ChangeValue(d, "245", 0, 1, "x", "B", "240301"));
    EXPECT_FALSE(ChangeValue(d, "008", -1, 1, "x", "B", "240301"));
    EXPECT_FALSE(ChangeValue(d, "008", 0, 0, "x", "B", "240301"));
}

TEST(FixedFieldsTest, ChangeValueGrowsOrShrinksByTheDifference) {
    std::string d = "abcdef";
    // The length counts the characters taken out, not those put in: "bc" goes and "XYZ" comes, so
    // the data grows by one. An empty value then just removes "aXY".
    EXPECT_TRUE(ChangeValue(d, "006", 1, 2, "XYZ", "B", ""));
    EXPECT_EQ(d, "aXYZdef");
    EXPECT_TRUE(ChangeValue(d, "006", 0, 3, "", "B", ""));
    EXPECT_EQ(d, "Zdef");
}

TEST(FixedFieldsTest, Get008ValueBounds) {
    const std::string d = Default008("B", "240301");
    EXPECT_EQ(Get008Value(d, 38, 2), " d");
    // A range may end exactly at 40. One that ends at 41 gives nothing, not the part that would
    // fit.
    EXPECT_EQ(Get008Value(d, 39, 2), "");
    EXPECT_EQ(Get008Value(d, -1, 2), "");
    EXPECT_EQ(Get008Value(d, 0, 0), "");
    // The limit is the 40 positions, not the data's length: 4 + 6 = 10 is within it, so short data
    // gives what it has.
    EXPECT_EQ(Get008Value("240301", 4, 6), "01");
}

TEST(FixedFieldsTest, Change008ValueBounds) {
    std::string d = Default008("B", "240301");
    EXPECT_TRUE(Change008Value(d, 35, "eng"));
    EXPECT_EQ(d.substr(35, 3), "eng");
    EXPECT_FALSE(Change008Value(d, 38, "abc"));
    EXPECT_FALSE(Change008Value(d, 40, "a"));
    EXPECT_FALSE(Change008Value(d, -1, "a"));
    EXPECT_FALSE(Change008Value(d, 0, ""));
    std::string shortData = "240301";
    // Blanks fill positions 6 and 7 before x goes in at 8, so short data grows to reach the
    // position.
    EXPECT_TRUE(Change008Value(shortData, 8, "x"));
    EXPECT_EQ(shortData, "240301  x");
}

TEST(FixedFieldsTest, GetValueRejectsNegativeArguments) {
    EXPECT_EQ(GetValue("abc", 1, 5), "bc");
    EXPECT_EQ(GetValue("abc", 5, 1), "");
    // A negative argument throws here, where Get008Value answers a negative position with an empty
    // string.
    EXPECT_THROW(GetValue("abc", -1, 1), Error);
    EXPECT_THROW(GetValue("abc", 0, -1), Error);
}

TEST(RecordClockTest, DateEnteredForm) {
    EXPECT_EQ(FormatYyMmDd({2024, 3, 1, 0, 0, 0}), "240301");
    // The year 2000 checks that its two digits keep their leading zero.
    EXPECT_EQ(FormatYyMmDd({2000, 12, 31, 0, 0, 0}), "001231");
    FixedRecordClock clock({2024, 3, 1, 9, 30, 0});
    EXPECT_EQ(FormatYyMmDd(clock.Now()), "240301");
    // The system date changes from day to day, so only its length can be checked.
    EXPECT_EQ(FormatYyMmDd(SystemRecordClock().Now()).size(), 6u);
}

}  // namespace
}  // namespace quillmark::fixed
