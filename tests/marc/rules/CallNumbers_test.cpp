// Call numbers: the fixed-column forms the Voyager database stores, shelf order of
// LC numbers, and the test of a holdings location for a real call number.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "marc/RecordTestSupport.h"
#include "marc/Utf8MarcRecordClass.h"
#include "support/MarcBytes.h"

namespace quillmark {
namespace {

using testing_support::kD;
using testing_support::Marc;
using testing_support::Shown;

// Spells out the width of a run of blanks where counting them inside a literal would be
// error-prone.
std::string Blanks(int n) { return std::string(n, ' '); }

struct CallCase {
    const char* number;
    const char* type;
    std::string normalized;
};

// In the LC rows one blank follows the class letters, the whole number is right-aligned in four
// places and decimals follow without their point: QA76.73 gives "QA", a blank, "  76", then "73".
// Types 2, L and N share that layout, 1 and D give the Dewey form with 92 filled to 092, 3 and S
// put a delimiter octet after the stem, and 4 only folds case and blanks.
TEST(CallNumbersTest, NormalizedForms) {
    const CallCase cases[] = {
        {"  abc   def ", "4", "ABC DEF"},
        {"", "1", ""},
        {"", "0", ""},
        {"", "", ""},
        {"813.54 S123b", "1", "813.54 S 123 B"},
        {"92 B123", "D", "092 B 123"},
        {"5 ABC", "1", "005 ABC"},
        {"81.5", "1", "081.5"},
        {"636.7/52", "1", "636.7 / 52"},
        {"5.1 B", "1", "5.1 B"},
        {"QA76.73.C15 S65 1995", "0", "QA   7673          C 15   S 65   1995"},
        {"HD9697.A3 U5123", "L", "HD 9697            A 3   U 5123"},
        {"E184.A1 G43, 1990", "0", "E  184            A 1   G 43 ,   1990"},
        {"qa76.5.b5", "0", "QA   765           B 5"},
        {"QA76.5/B5", "2", "QA   765           B 5"},
        {"KF27 1990", "N", "KF   27       1990"},
        {"QA76.73.C15-C16", "0", "QA   7673          C   15 C 16"},
        {"ML410.B4 A4 v.1-3", "0", "ML  410            B 4   A 4   V .   1    3"},
        {"123 ABC", "0", "123" + Blanks(16) + "ABC"},
        {"QA1234567890123", "0", "QA 1234567890  123"},
        // More than four digits after the first hyphen in a word: no form.
        {"QA76.C15-12345", "0", ""},
        {"Y 4.AG 8/1:105-34", "3",
         "Y" + Blanks(4) + "4" + Blanks(2) + "AG" + Blanks(4) + "8" + Blanks(5) + "1" + Blanks(2) + kD + Blanks(2) +
             "105" + Blanks(3) + "34"},
        {"Y 4.AG 8/1", "S", "Y" + Blanks(4) + "4" + Blanks(2) + "AG" + Blanks(4) + "8" + Blanks(5) + "1  " + kD + " "},
        {"Y 123456:", "3", "Y 3456  " + kD + " "},
        {"", "3", "  " + kD + " "},
    };
    // One record serves all rows, so a form must depend on its two arguments and not on what an
    // earlier call left behind.
    Utf8MarcRecordClass r;
    for (const CallCase& c : cases)
        EXPECT_EQ(Shown(r.NormalizeCallNumber(c.number, c.type)), Shown(c.normalized)) << c.type << " " << c.number;
}

TEST(CallNumbersTest, Marc8DiacriticIsOneCharacter) {
    // The acute (0xE2) before "e" is one byte of its own: it must not swallow the
    // letters after it, as reading it as the lead octet of a UTF-8 character would.
    Utf8MarcRecordClass r;
    // In MARC-8 the mark stands before its letter; in the UTF-8 half below, the combining acute
    // U+0301 follows it.
    r.CharacterSetOut("M");
    // Comparing with the unmarked number checks that the mark adds no column, without fixing the
    // columns themselves.
    EXPECT_EQ(r.NormalizeCallNumber("PQ2605.\xE2" "ELU5", "0"), r.NormalizeCallNumber("PQ2605.ELU5", "0"));
    EXPECT_EQ(r.NormalizeCallNumber("843 B\xE2" "eb", "1"), "843 BEB");
    r.CharacterSetOut("U");
    EXPECT_EQ(r.NormalizeCallNumber("PQ2605.E\xCC\x81" "LU5", "0"), r.NormalizeCallNumber("PQ2605.ELU5", "0"));
    EXPECT_EQ(r.NormalizeCallNumber("843 Be\xCC\x81" "b", "1"), "843 BEB");
}

TEST(CallNumbersTest, LcFormsSortInShelfOrder) {
    // Class numbers run by value, 9 before 76 before 760, but cutters run as decimals: C15 comes
    // before C2, and B3 after B21's neighbour A21 only because B1 ends first.
    const std::vector<std::string> shelf = {
        "E184.A1 G43 1990", "HD9697.A3 U5123", "QA9 .B3",      "QA76",          "QA76.5",
        "QA76.73.C15",      "QA76.73.C15 S65 1995", "QA76.73.C2", "QA76.73.J38", "QA760",
        "QA7600",           "QB1 .A2",          "QB1 .A21",     "QB1 .A3",       "QC1 .B2 1900",
    };
    Utf8MarcRecordClass r;
    // The copy starts in shelf order and the sort is stable, so it changes only if a later entry's
    // key is strictly lower than an earlier one's.
    std::vector<std::string> sorted = shelf;
    std::stable_sort(sorted.begin(), sorted.end(), [&](const std::string& a, const std::string& b) {
        return r.NormalizeCallNumber(a, "0") < r.NormalizeCallNumber(b, "0");
    });
    EXPECT_EQ(sorted, shelf);
}

// A $b location alone is no call number, and $i counts only with more than punctuation: "v. 2"
// passes, ".,;" does not. The answer for a status phrase also varies with the indicators and the
// database prefix, so each row gives all three inputs.
TEST(CallNumbersTest, CallNumberInHoldingsLocation) {
    struct Case {
        const char* indicators;
        const char* field;
        const char* prefix;
        bool result;
    } const cases[] = {
        {"8 ", "$bmain$iv. 2", "RADUR", true},
        {"8 ", "$bmain$i.,;", "RADUR", false},
        {"8 ", "$bmain", "RADUR", false},
        {"0 ", "$hIN PROCESS", "RADUR", true},
        {"8 ", "$hIn process", "RADUR", false},
        {"8 ", "$hYankee collection", "RADUR", false},
        {"8 ", "$hAsk at desk", "RADUR", true},
        {"", "$hOn order", "radur", false},
        {"  ", "$hOn order", "OTHERDB.", true},
        {"8 ", "$h--", "RADUR", false},
    };
    Utf8MarcRecordClass r;
    for (const Case& c : cases)
        EXPECT_EQ(r.TestForCallNumber(c.indicators, Marc(c.field), c.prefix), c.result) << c.field << " " << c.prefix;
}

}  // namespace
}  // namespace quillmark
