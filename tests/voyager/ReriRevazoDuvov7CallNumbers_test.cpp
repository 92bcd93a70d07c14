// The Voyager reader's call-number search and call-number types on both test
// databases.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "voyager/ReaderOnEachDatabase.h"

namespace quillmark {
namespace {

using testing_support::ErrorNumberOf;
using Ids = std::vector<std::string>;

// The normalized form expected for "QA76.73.C15 S65" as type 0: the full stops are gone, and
// blanks part letters from digits. The number of blanks matters, since the comparison is exact.
const std::string kLcForm = "QA   7673          C 15   S 65";

// Each test runs once per test database, with a new reader r_ already connected to it. The ids
// expected are the same on both databases.
class CallNumberTest : public testing_support::ReaderOnEachDatabase<> {
protected:
    // Column 1 of every row of the set, sorted (the search asks for no order).
    Ids Column1(std::int16_t set) {
        // This reads the set to its end, so a second call on the same set needs a new search
        // first. The ids are sorted as strings, which is the order the expected lists are written
        // in.
        Ids out;
        while (r_->GetNextRow(set)) out.push_back(r_->CurrentRow(1));
        std::sort(out.begin(), out.end());
        return out;
    }
    // An owner that has none of the Voyager tables.
    std::string EmptyOwner() const { return GetParam().Name == "SQLite" ? "temp." : "public."; }
};

// Names, codes and a name with "7" before it lead to the same one-character code: "LC", "0" and
// "7lcc" all give "0". The "7" does not excuse an unknown name, so "7xyz" is refused like "Q".
TEST_P(CallNumberTest, TypeNamesAndCodes) {
    struct Case {
        const char* value;
        const char* code;  // nullptr: refused
    } cases[] = {
        {"lcc", "0"},  {"0", "0"},        {"LC", "0"},       {"Dewey", "1"},  {"NLM", "2"},
        {"NAL", "n"},  {"National Agricultural Library", "n"}, {"7lcc", "0"}, {"7LCC", "0"},
        {"7xyz", nullptr}, {"CAM MA", "m"}, {"CAM ME", "b"},   {"CAM DE", "g"}, {"CAM", "m"},
        {"Canadian", "c"}, {"all", "*"},  {"*", "*"},        {"other", "8"},  {"Q", nullptr},
        {"", nullptr}, {"c", "c"},        {"L", "0"},        {"d", "1"},      {"local", "x"},
        {"7local", "x"}, {"Medical", "m"}, {"U", "u"},       {"y", "y"},      {"SuDocs", "3"},
    };
    for (const Case& c : cases) {
        // Starting each case from "1" lets a refused value show that it left the property alone.
        r_->CallNumberType("1");
        std::string message;
        int number = ErrorNumberOf([&] { r_->CallNumberType(c.value); }, &message);
        if (c.code == nullptr) {
            EXPECT_EQ(number, 380) << c.value;
            EXPECT_EQ(message, "Invalid value for CallNumberType property");
            EXPECT_EQ(r_->CallNumberType(), "1") << c.value;  // left as it was
        } else {
            EXPECT_EQ(number, 0) << c.value;
            EXPECT_EQ(r_->CallNumberType(), c.code) << c.value;
        }
    }
    // One more than the six built-in types of the next test. Looking the types up leaves no result
    // set current, hence 0 below.
    EXPECT_EQ(r_->CallNumberTypes().size(), 7u);
    EXPECT_EQ(r_->ResultSet(), 0);
}

TEST_P(CallNumberTest, BuiltInTypesWhenTheDatabaseHasNoTable) {
    // Pointing the prefix at an owner without the tables makes the reader fall back on its
    // built-in types. "local" is not among them, so "7local", accepted in the test above, is
    // refused here, while "7sudocs" still gives "3".
    r_->TableNamePrefix(EmptyOwner());
    r_->CallNumberType("cacodoc");
    EXPECT_EQ(r_->CallNumberType(), "c");
    EXPECT_EQ(r_->CallNumberTypes().size(), 6u);
    EXPECT_EQ(ErrorNumberOf([&] { r_->CallNumberType("7local"); }), 380);
    EXPECT_EQ(ErrorNumberOf([&] { r_->CallNumberType("7sudocs"); }), 0);
    EXPECT_EQ(r_->CallNumberType(), "3");
}

TEST_P(CallNumberTest, SearchesOfHoldingsAndTheBibliographicIndex) {
    // The literal is split before the last "b", which would otherwise be read as a further digit
    // of the \xA9 escape.
    const std::string accented = "843 B\xC3\xA9" "b";      // é as one character
    const std::string decomposed = "843 Be\xCC\x81" "b";   // e and a combining acute
    // The flags follow the order of the arguments of SearchCallNumber. A native search compares
    // the number as given, so truncated "QA76.73.C15" also finds 100, under C153; the normalized
    // search keeps to whole parts and finds 110 and 111. With bib set, the ids come from the
    // bibliographic index (18 to 20) instead of the holdings (from 100 on).
    struct Case {
        const char* type;
        std::string number;
        bool truncated, native, trim, bib;
        Ids ids;
    } cases[] = {
        {"LC", "QA76.73.C15 S65", true, false, true, false, {"110", "111"}},
        {"0", "QA76.73.C15", true, false, true, false, {"110", "111"}},
        {"0", "QA76.73.C15 S65 1995", false, false, true, false, {"110"}},
        {"NLM", "QA76.73.C15 S65 1995", false, false, true, false, {"118"}},
        {"*", "QA76.73.C15 S65 1995", false, true, true, false, {"110", "118"}},  // every type
        {"0", "QA76.73.C15", true, true, true, false, {"100", "110", "111"}},  // QA76.73.C153 too
        {"1", accented, false, true, true, false, {"112"}},  // the display form's octets
        {"D", decomposed, false, false, true, false, {"112"}},
        {"1", "813.54 S12", true, false, true, false, {"113"}},
        {"1", "813.54 S12 ", true, false, true, false, {"113"}},
        {"1", "813.54 S12 ", true, false, false, false, {}},  // the final blank is kept: whole words
        {"8", "O'Brien shelf", false, false, true, false, {"114"}},
        {"c", "X 12%", true, false, true, false, {"115"}},  // "%" matches only itself
        {"c", "X 12_", true, false, true, false, {}},
        {"x", "\xC3\x96sterreich 5", false, false, true, false, {"117"}},
        {"0", "QA76.73.C15 S65 1995", false, false, true, true, {"18"}},
        {"2", "QA76.73.C15 S65 1995", false, false, true, true, {"20"}},
        {"1", decomposed, false, false, true, true, {"19"}},
        {"1", accented, false, true, true, true, {"19"}},
        {"0", "...", false, true, true, false, {}},  // searched as given
    };
    for (const Case& c : cases) {
        std::int16_t set = 0;
        // The set goes in as 0 and comes back as the number of the set that was opened, which is
        // what Column1 then reads.
        r_->SearchCallNumber(c.type, c.number, set, c.truncated, c.native, c.trim, c.bib);
        EXPECT_GT(set, 0);
        EXPECT_EQ(Column1(set), c.ids) << c.type << " [" << c.number << "] " << c.native << c.bib;
    }

    std::int16_t set = 0;
    // A native search leaves the number unnormalized, so CallNumberNormalized gives back the
    // accented text itself, while column 4 still holds the stored normalized form, in capitals and
    // without the accent.
    r_->SearchCallNumber("1", accented, set, false, true);
    ASSERT_TRUE(r_->GetNextRow(set));
    EXPECT_EQ(r_->CurrentRow(2), "1");
    EXPECT_EQ(r_->CurrentRow(3), accented);  // decoded from hexadecimal
    EXPECT_EQ(r_->CurrentRow(4), "843 BEB");
    EXPECT_EQ(r_->CallNumberNormalized(), accented);
    r_->SearchCallNumber("1", decomposed, set, false, false, true, true);
    ASSERT_TRUE(r_->GetNextRow(set));
    // From the bibliographic index, column 2 holds "0820" where a holdings search gave the type
    // "1".
    EXPECT_EQ(r_->CurrentRow(2), "0820");
    // The search used the decomposed spelling and column 3 gives the one-character one:
    // normalizing makes the two meet.
    EXPECT_EQ(r_->CurrentRow(3), accented);
    r_->SearchCallNumber("1", "813.54 S12 ", set, true, false, false);
    // With trimming off, the final blank of the number outlasts normalizing.
    EXPECT_EQ(r_->CallNumberNormalized(), "813.54 S 12 ");
    r_->SearchCallNumber("LC", "QA76.73.C15 S65", set);
    EXPECT_EQ(r_->CallNumberNormalized(), kLcForm);
}

TEST_P(CallNumberTest, RepeatedSearchesAndResultSets) {
    std::int16_t set = 0;
    // The options given to a search stay behind as properties, and those left out take their
    // defaults, so trimming reads as true afterwards.
    r_->SearchCallNumber("0", "QA76.73.C15 S65 1995", set, false);
    EXPECT_FALSE(r_->CallNumberIsTruncated());
    EXPECT_TRUE(r_->TrimSpacesFromNormalizedCallNumber());
    EXPECT_EQ(Column1(set), (Ids{"110"}));
    r_->CallNumber("QA76.73.C15 S65");
    r_->CallNumberIsTruncated(true);
    std::int16_t current = -1;
    // With type and number both empty, the three options passed are ignored too: truncation stays
    // true and native false, against the false and true given. The -1 stands for the current
    // result set and is not replaced by its number. Column1 had read that set to its end, and the
    // search fills it again.
    r_->SearchCallNumber("", "", current, false, true, false);  // the properties as they stand
    EXPECT_EQ(current, -1);
    EXPECT_TRUE(r_->CallNumberIsTruncated());
    EXPECT_FALSE(r_->SearchCallNumberNative());
    EXPECT_EQ(r_->ResultSet(), set);
    EXPECT_EQ(Column1(set), (Ids{"110", "111"}));

    r_->CallNumberIsTruncated(false);
    // A number is given this time, so the omitted options do count: truncation goes back to true
    // although it was set to false just before. The empty type keeps "0" from the first search.
    r_->SearchCallNumber("", "QA76.73.C15 S65");  // the options take their defaults
    EXPECT_TRUE(r_->CallNumberIsTruncated());
    EXPECT_EQ(Column1(r_->ResultSet()), (Ids{"110", "111"}));

    ReriRevazoDuvov7 fresh;
    testing_support::UseTestDatabase(fresh, GetParam());
    // A new reader has no current set, so the search opens one and makes it current, and
    // GetNextRow without an argument reads from it.
    fresh.SearchCallNumber("0", "QA76.73.C15 S65 1995");  // set 0 current: a new set
    EXPECT_GT(fresh.ResultSet(), 0);
    EXPECT_TRUE(fresh.GetNextRow());
}

TEST_P(CallNumberTest, Errors) {
    std::string message;
    std::int16_t set = 0;
    // "..." normalizes to nothing, which is an error here, whereas the native search above takes
    // it as given and finds no rows.
    EXPECT_EQ(ErrorNumberOf([&] { r_->SearchCallNumber("0", "...", set); }, &message), vbObjectError + 1024);
    EXPECT_EQ(message, "No (normalized) CallNumber supplied");
    // A second reader is used because r_ has already been given a type and a number. With neither
    // present the missing number is reported first; once it is set, the missing type is, with the
    // next error number.
    ReriRevazoDuvov7 fresh;
    testing_support::UseTestDatabase(fresh, GetParam());
    EXPECT_EQ(ErrorNumberOf([&] { fresh.SearchCallNumber(); }, &message), vbObjectError + 1024);
    EXPECT_EQ(message, "No CallNumber supplied");
    fresh.CallNumber("QA76");
    EXPECT_EQ(ErrorNumberOf([&] { fresh.SearchCallNumber(); }, &message), vbObjectError + 1025);
    EXPECT_EQ(message, "No CallNumberType supplied");
    // An unknown type passed to a search raises the same 380 as setting the property.
    EXPECT_EQ(ErrorNumberOf([&] { fresh.SearchCallNumber("Q", "QA76"); }, &message), 380);
}

INSTANTIATE_TEST_SUITE_P(Databases, CallNumberTest, ::testing::ValuesIn(testing_support::VoyagerTestDatabases()),
                         testing_support::DatabaseName);

}  // namespace
}  // namespace quillmark
