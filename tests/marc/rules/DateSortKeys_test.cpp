// Roman numerals against an independent model, date phrases, and the sort keys
// of dates and chronological subdivisions checked as orderings, decoded back,
// and against the worked examples.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "marc/Utf8MarcRecordClass.h"
#include "support/MarcBytes.h"

namespace quillmark {
namespace {

using testing_support::kD;

// ----- Roman numerals -----

// Every accepted spelling of a value, built from written-out place tables.
std::vector<std::string> ModelSpellings(int value) {
    // The index is the decimal digit, with an empty string for 0. The first row writes 4 and 9 by
    // subtraction, the second by repetition; all other digits are the same in both.
    static const char* const kUnits[2][10] = {
        {"", "I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX"},
        {"", "I", "II", "III", "IIII", "V", "VI", "VII", "VIII", "VIIII"}};
    static const char* const kTens[2][10] = {
        {"", "X", "XX", "XXX", "XL", "L", "LX", "LXX", "LXXX", "XC"},
        {"", "X", "XX", "XXX", "XXXX", "L", "LX", "LXX", "LXXX", "LXXXX"}};
    static const char* const kHundreds[2][10] = {
        {"", "C", "CC", "CCC", "CD", "D", "DC", "DCC", "DCCC", "CM"},
        {"", "C", "CC", "CCC", "CCCC", "D", "DC", "DCC", "DCCC", "DCCCC"}};
    // A set, because the two rows agree except at 4 and 9: 15 comes out eight times as XV and is
    // kept once, while 1944 has eight different spellings.
    std::set<std::string> out;
    // Thousands have no subtractive form here, so 8999 simply starts with eight Ms.
    const std::string thousands(static_cast<std::size_t>(value / 1000), 'M');
    // The row is chosen separately for each place, so mixed spellings such as XCVIIII for 99
    // belong to the model too.
    for (int h = 0; h < 2; ++h)
        for (int t = 0; t < 2; ++t)
            for (int u = 0; u < 2; ++u)
                out.insert(thousands + kHundreds[h][value % 1000 / 100] + kTens[t][value % 100 / 10] +
                           kUnits[u][value % 10]);
    return {out.begin(), out.end()};
}

TEST(RomanNumeralTest, EverySpellingOfEveryValueIsAccepted) {
    Utf8MarcRecordClass r;
    for (int v = 1; v <= 3999; ++v) {
        for (const std::string& s : ModelSpellings(v)) {
            ASSERT_TRUE(r.IsThisARomanNumeral(s)) << s;
            ASSERT_EQ(r.RomanNumberValue(s), v) << s;
        }
    }
}

TEST(RomanNumeralTest, RandomTextIsAcceptedOnlyWhenItSpellsItsValue) {
    std::map<std::string, int> model;
    // The random texts have at most eight letters. Eight Ms make 8000, so no such text can spell
    // 9000 or more and the model holds every numeral they could hit.
    for (int v = 1; v <= 8999; ++v) {
        for (const std::string& s : ModelSpellings(v)) model[s] = v;
    }
    Utf8MarcRecordClass r;
    // A fixed seed gives the same texts on each run, so a failure can be repeated.
    std::mt19937 random(20261216);
    const std::string letters = "IVXLCDM";
    for (int i = 0; i < 20000; ++i) {
        std::string s;
        const int length = 1 + static_cast<int>(random() % 8);
        for (int k = 0; k < length; ++k) s.push_back(letters[random() % letters.size()]);
        const auto found = model.find(s);
        // Checks both directions: a spelling in the model must be accepted, and any other text
        // refused.
        EXPECT_EQ(r.IsThisARomanNumeral(s), found != model.end()) << s;
        // The value is compared only for texts in the model, because RomanNumberValue also returns
        // numbers for malformed numerals.
        if (found != model.end()) {
            EXPECT_EQ(r.RomanNumberValue(s), found->second) << s;
        }
    }
}

TEST(RomanNumeralTest, WorkedExamples) {
    Utf8MarcRecordClass r;
    for (const char* yes : {"XIV", "MCMXCIX", "IIII", "VIIII", "XXXX", "LXXXX", "DCCCC", "MDCCCCLXXXXVIIII",
                            "MMMMMM", "V", "M", "XCVIIII", "LXXXXIX"}) {
        EXPECT_TRUE(r.IsThisARomanNumeral(yes)) << yes;
    }
    // Lowercase, blanks and punctuation are refused as well as bad letter order; nothing is
    // trimmed or folded first.
    for (const char* no : {"IIX", "VV", "IC", "IM", "xiv", " XIV", "XIV.", "", "   ", "X1", "ABC"}) {
        EXPECT_FALSE(r.IsThisARomanNumeral(no)) << no;
    }
    // RomanNumberValue does not validate. It passes over the blank in "X V", and takes smaller
    // letters before a larger one away from it: IIX is 10 - 1 - 1 = 8 and IC is 100 - 1 = 99.
    // Lowercase letters add nothing.
    EXPECT_EQ(r.RomanNumberValue("X V"), 15);
    EXPECT_EQ(r.RomanNumberValue("IIX"), 8);
    EXPECT_EQ(r.RomanNumberValue("IC"), 99);
    EXPECT_EQ(r.RomanNumberValue("xiv"), 0);
    EXPECT_EQ(r.RomanNumberValue(""), 0);
}

// ----- date phrases -----

TEST(DatePhraseTest, EraMarkersAndTheirCommas) {
    Utf8MarcRecordClass r;
    struct Case {
        std::string in, out;
        bool bc, ad;
    };
    // The AD flag can be set without a marker: in "4 B.C.-65" the year after B.C. belongs to the
    // common era, while in "500-400 B.C." the marker covers both years. Only the comma before the
    // first marker is removed, so "400, B.C." keeps its own.
    const Case cases[] = {
        {"4 B.C.-65 A.D.", "4 B.C.-65 A.D.", true, true},
        {"1900-1950", "1900-1950", false, false},
        {"500 B.C.E.", "500 B.C.E.", true, true},
        {"500, B.C.", "500 B.C.", true, false},
        {"500,B.C.", "500 B.C.", true, false},
        {"500, B.C., 400, B.C.", "500 B.C., 400, B.C.", true, false},
        {"500, BC", "500 BC", true, false},
        {"1500,A.D.", "1500 A.D.", false, true},
        {"4 B.C.-65", "4 B.C.-65", true, true},
        {"500-400 B.C.", "500-400 B.C.", true, false},
    };
    for (const Case& c : cases) {
        std::string text = c.in;
        // Both flags start as the opposite of what is expected, so a flag that FindEraMarkers left
        // unset would fail the row.
        bool bc = !c.bc, ad = !c.ad;
        r.FindEraMarkers(text, bc, ad);
        EXPECT_EQ(text, c.out) << c.in;
        EXPECT_EQ(bc, c.bc) << c.in;
        EXPECT_EQ(ad, c.ad) << c.in;
    }
}

TEST(DatePhraseTest, QualifiersMonthsYears) {
    Utf8MarcRecordClass r;
    const std::pair<const char*, const char*> qualifiers[] = {
        {"CA. 1900-1950", "1900-1950"}, {"FL. 1200", "1200"}, {"ACTIVE 1900", "1900"},
        {"[1900]-1980.", "1900-1980"},  {"500 B.C.E.", "500"}, {"1500 A.D.", "1500"},
        {"()", ""},                     {"CA.", ""},
    };
    for (const auto& [in, out] : qualifiers) EXPECT_EQ(r.RemoveDateQualifiers(in), out) << in;

    // The number is the offset of the T in TO, 12 in the first text. A year with a leading zero is
    // refused, and so is a TO at offset 0.
    EXPECT_TRUE(r.IsYearAfterTo("EARLY WORKS TO 1800", 12));
    EXPECT_FALSE(r.IsYearAfterTo(" TO 0800", 1));
    EXPECT_FALSE(r.IsYearAfterTo("TO 1800", 0));

    // The second argument is output. It starts with a dummy value so that the checks below can see
    // it overwritten.
    std::string month = "xx";
    for (const char* yes : {"JAN.", "JANUARY 5", "JAN. 5, 1950", "MAY", "SEPT 5"}) {
        EXPECT_TRUE(r.IsThisAMonthName(yes, month)) << yes;
    }
    // On success the argument receives what follows the month name, here the day.
    EXPECT_TRUE(r.IsThisAMonthName("DEC. 12", month));
    EXPECT_EQ(month, "12");
    // On failure the argument must be emptied; it still holds "12" from the call above when this
    // loop starts.
    for (const char* no : {"JANU", "MAYOR", "SEPT", "SPRING"}) {
        EXPECT_FALSE(r.IsThisAMonthName(no, month)) << no;
        EXPECT_EQ(month, "") << no;
    }

    // The result runs from the date to the end of the text, so "ed." stays. The loop below has the
    // texts that come back whole.
    EXPECT_EQ(r.FindDateInString("Rev. ed. 1950-1960 ed."), "1950-1960 ed.");
    for (const char* same : {"1066 and all that", "0123 vol.", "19th cent.", "abc"}) {
        EXPECT_EQ(r.FindDateInString(same), same);
    }
}

// ----- sort keys -----

TEST(DateSortKeyTest, WorkedExamplesOfPersonalDates) {
    Utf8MarcRecordClass r;
    // A common-era key is the first year, 00, D, then 9999 minus the last year and 00: 1980 gives
    // 8019 and 1990 gives 8009, so the later death sorts first. An open span gets 9999 and sorts
    // last. A year before Christ is counted down from 99999 behind four zeros, so 500 B.C. gives
    // 99499 and earlier years sort first.
    const std::pair<const char*, const char*> cases[] = {
        {"1900-1980", "190000D801900"},        {"1900-1990", "190000D800900"},
        {"1900-", "190000D999900"},            {"b. 1900", "190000D809900"},
        {"d. 1980", "198000D801900"},          {"ca. 1900-1950", "190000D804900"},
        {"fl. 1200", "120000D879900"},         {"18th cent.", "170000D820000"},
        {"1900 Jan. 5-1980", "19000105D801900"}, {"1900 Spring", "19000000D80990000"},
        {"500 B.C.", "00009949900D0000050000"}, {"4 B.C.-65 A.D.", "00009999500C993400"},
        {"", "000100D999900"},
    };
    for (const auto& [in, key] : cases) EXPECT_EQ(r.SfdSortingFormD(in), key) << in;
    // Two digits for the month and two for the day, with 00 for whichever is not recognized: MARCH
    // has no day, SPRING is no month.
    const std::pair<const char*, const char*> extensions[] = {
        {"JAN 5", "0105"}, {"DEC. 12TH", "1212"}, {"MARCH", "0300"}, {"SPRING 15", "0015"}, {"", ""}};
    for (const auto& [in, ext] : extensions) EXPECT_EQ(r.SfdSortingFormDExtension(in), ext) << in;
}

TEST(DateSortKeyTest, WorkedExamplesOfSubdivisions) {
    Utf8MarcRecordClass r;
    // Unlike personal dates, these keys have no 00 after the years, and an open end counts as
    // 9999, giving D0000. A century spans its first to last year: the 20th gives 1900 and 9999 -
    // 1999 = 8000. With "to" or "before" the start is all zeros and the marker is C. Text without
    // a date is only put in capitals.
    const std::pair<const char*, const char*> cases[] = {
        {"1939-1945", "1939D8054"},
        {"1945-", "1945D0000"},
        {"20th century", "1900D8000"},
        {"Early 20th century", "1900D8000"},
        {"1st century", "0001D9900"},
        {"18th-19th centuries", "1700D8100"},
        {"18th and 19th centuries", "1700D8100"},
        {"18th & 19th centuries", "1700D8100"},
        {"18th to 19th centuries", "1700D8100"},
        {"1st-2nd centuries", "0001D9800"},
        {"5th century B.C.", "00009500D00000400"},
        {"5th-4th centuries B.C.", "00000499D00000300"},
        {"Early works to 1800", "00000000C8199"},
        {"To 1500", "00000000C8499"},
        {"Before 1500", "00000000C8499"},
        {"Occupation, 1940-1945", "1940D8054"},
        {"Siege of 1683", "1683D8316"},
        {"1965 (Jan. 5)", "1965E0105D8034"},
        {"Middle Ages", "MIDDLE AGES"},
        {"High Middle Ages", "HIGH MIDDLE AGES"},
        {"", ""},
    };
    for (const auto& [in, key] : cases) EXPECT_EQ(r.SfdSortingFormY(in), key) << in;
}

// The earlier year of a span keeps all its digits; counted down before Christ, and
// in centuries past the hundredth, a year keeps its last four.
TEST(DateSortKeyTest, LongYearsAndLateCenturies) {
    Utf8MarcRecordClass r;
    // The 101st century starts in 10000, whose last four digits are 0000, and ends in 10099, where
    // 9999 - 99 gives 9900.
    const std::pair<const char*, const char*> cases[] = {
        {"12345-1999", "12345D8000"},
        {"12345-67890", "12345D3210"},
        {"12345 B.C.", "00002346D00001234"},
        {"100th century", "9900D0000"},
        {"101st century", "0000D9900"},
        {"150th century", "4900D5000"},
        {"150th-151st centuries", "4900D5100"},
    };
    for (const auto& [in, key] : cases) EXPECT_EQ(r.SfdSortingFormY(in), key) << in;
}

// Decodes a personal-date key into its two years (negative before Christ; the
// open end as 9999).
std::pair<int, int> DecodeD(const std::string& key) {
    // The length is needed as well as the zeros, because a span that crosses into the common era
    // also starts with 0000 but has 18 characters. In the 22-character form the first year is
    // counted down from 99999 and the second stands as it is.
    if (key.rfind("0000", 0) == 0 && key.size() == 22) {  // wholly before Christ
        return {-(99999 - std::stoi(key.substr(4, 5))), -std::stoi(key.substr(12, 8))};
    }
    // C marks the crossing span, whose end is counted down from 9999: "4 B.C.-65 A.D." holds 99995
    // and 9934, which decode to -4 and 65.
    if (key.find('C') != std::string::npos) {
        return {-(99999 - std::stoi(key.substr(4, 5))), 9999 - std::stoi(key.substr(12, 4))};
    }
    // These offsets fit keys without a month and day, where D is the seventh character. An open
    // end is stored as 9999 and so decodes to 0.
    return {std::stoi(key.substr(0, 4)), 9999 - std::stoi(key.substr(7, 4))};
}

TEST(DateSortKeyTest, PersonalDatesSortAndDecode) {
    Utf8MarcRecordClass r;
    // In the order the keys must sort: before Christ first, earliest first; then
    // birth ascending; for one birth the later death first; open spans last.
    const std::vector<std::pair<std::string, std::pair<int, int>>> ordered = {
        {"500-450 B.C.", {-500, -450}}, {"100-50 B.C.", {-100, -50}}, {"4 B.C.-65 A.D.", {-4, 65}},
        {"1850-1930", {1850, 1930}},    {"1900-1990", {1900, 1990}},  {"1900-1980", {1900, 1980}},
        {"1900-", {1900, 0}},           {"1901-1950", {1901, 1950}},
    };
    std::vector<std::string> keys;
    for (const auto& [text, years] : ordered) {
        const std::string key = r.SfdSortingFormD(text);
        keys.push_back(key);
        // Decoding checks each key on its own; the ordering check after the loop could pass with
        // wrong years that happened to ascend.
        EXPECT_EQ(DecodeD(key), years) << text << " " << key;
    }
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
}

TEST(DateSortKeyTest, SubdivisionsSortAndDecode) {
    Utf8MarcRecordClass r;
    // An open end is the latest year, so it comes first among spans of one start.
    const std::vector<std::string> ordered = {"To 1500", "500-400 B.C.", "1500-1600", "1900-", "1900-1999", "1900-1950"};
    std::vector<std::string> keys;
    for (const auto& text : ordered) keys.push_back(r.SfdSortingFormY(text));
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end())) << keys[0] << " " << keys[1] << " " << keys[2];
    // A span of the common era decodes back to its years.
    const std::string key = r.SfdSortingFormY("1914-1918");
    // D is the fifth character here, so the end is read from offset 5: 1918 is stored as 8081.
    EXPECT_EQ(std::stoi(key.substr(0, 4)), 1914);
    EXPECT_EQ(9999 - std::stoi(key.substr(5, 4)), 1918);
}

// Keys are digits and marker letters only, never with a minus sign, whatever
// the numbers in the text.
TEST(DateSortKeyTest, OutOfRangeNumbersGiveNoNegativeKeys) {
    Utf8MarcRecordClass r;
    // The texts include years past 9999, where a plain subtraction from 9999 would go below zero,
    // numbers too long for a 64-bit integer, and a 0th century, which would start before year 0.
    for (const char* text : {"Early century", "0th century", "12345-67890 B.C.", "12345 B.C.", "99999999999999999999-1",
                             "150th century", "150th-151st centuries", "0th-2nd centuries B.C.",
                             "To 99999999999999999999999", "123456789012345678901234567890 century"}) {
        for (const std::string& key : {r.SfdSortingFormY(text), r.SfdSortingFormD(text)}) {
            EXPECT_EQ(key.find('-'), std::string::npos) << text << " " << key;
        }
    }
    // With no number in front of "century" there is nothing to compute, and the text itself
    // becomes the key.
    EXPECT_EQ(r.SfdSortingFormY("Early century"), "EARLY CENTURY");
}

TEST(DateSortKeyTest, SubdivisionKeyReadsItsArgumentNotTheCurrentSubfield) {
    Utf8MarcRecordClass r;
    r.NewRecord("a", "m");
    // The field has a date in $a and parentheses in $y, either of which would show up in the key
    // if the cursor were read instead of the argument.
    r.FldAdd("650", " 0", kD + "aWorld War, 1939-1945" + kD + "yAB (CD)", false);
    ASSERT_TRUE(r.SfdFindFirst("a"));
    EXPECT_EQ(r.SfdSortingFormY("1965 (Jan. 5)"), "1965E0105D8034");
}

TEST(SubfieldSortingFormTest, ByCodeAtTheCursors) {
    Utf8MarcRecordClass r;
    // With no field and no current subfield the result is empty.
    EXPECT_EQ(r.SfdSortingForm(true), "");
    r.NewRecord("a", "m");
    r.FldAdd("600", "10", kD + "aVan Dyke, Anthony," + kD + "d1599-1641" + kD + "xPortraits" + kD + "y17th century", false);
    ASSERT_TRUE(r.SfdFindFirst("a"));
    // With true the name prefix is joined to the next word, with false the blank stays. The comma
    // at the end is dropped either way, the inner one kept.
    EXPECT_EQ(r.SfdSortingForm(true), "VANDYKE, ANTHONY");
    EXPECT_EQ(r.SfdSortingForm(false), "VAN DYKE, ANTHONY");
    ASSERT_TRUE(r.SfdFindFirst("d"));
    // The code under the cursor picks the form: $d goes by the personal-date key, where 9999 -
    // 1641 = 8358, and $y below by the subdivision key.
    EXPECT_EQ(r.SfdSortingForm(true), "159900D835800");
    ASSERT_TRUE(r.SfdFindFirst("y"));
    EXPECT_EQ(r.SfdSortingForm(true), "1600D8300");
    ASSERT_TRUE(r.SfdFindFirst("x"));
    // $x has no date form, so it must equal the NACO normalization taken at the same cursor.
    EXPECT_EQ(r.SfdSortingForm(true), r.SfdNormNaco());
    // The search for $a that follows finds the new field's text, so FldAdd has made the 610
    // current.
    r.FldAdd("610", "20", kD + "aUnited States (Army)", false);
    ASSERT_TRUE(r.SfdFindFirst("a"));
    EXPECT_EQ(r.SfdSortingForm(false), "UNITED STATES (ARMY");
}

}  // namespace
}  // namespace quillmark
