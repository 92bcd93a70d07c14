// MARC-8 field text to UTF-8: segment cutting and set designations, combining
// marks, references, markers, nonfiling recount and the 880 directional marks.
#include "marc/translation/Marc8ToUtf8.h"

#include <gtest/gtest.h>

#include <string>

#include "marc/translation/FakeMarc8Lookup.h"
#include "support/MarcBytes.h"

namespace quillmark::translation {
namespace {

using testing::FakeMarc8Lookup;

using testing_support::kD;
using testing_support::kEsc;
const std::string kAcute = "\xCC\x81", kGrave = "\xCC\x80", kCedilla = "\xCC\xA7",
                  kDotBelow = "\xCC\xA3", kUnderscore = "\xCC\xB2";

std::string Field(std::string_view text, std::string_view tag = "245",
                  std::string_view convention = "M", bool* error = nullptr) {
    FakeMarc8Lookup lookup;
    Marc8ToUtf8Settings settings;
    settings.convention = convention;
    std::string indicators = "10", field(text);
    bool changed = false, err = false;
    TranslateMarc2Utf8OneField(lookup, settings, "a", tag, indicators, field, changed, err);
    if (error) *error = err;
    return field;
}

struct SegmentCase {
    const char* name;
    std::string in;
    std::string segment;
    std::string g0, g1;      // codes after the segment
    std::string rest;
};

TEST(NextCharacterSetSegmentTest, ReadsEachEscapeForm) {
    const SegmentCase cases[] = {
        {"ascii", "abc", "abc", "s", "s", ""},
        {"greek symbols", "x" + kEsc + "gab", "x", "g", "s", "ab"},
        {"subscript", "x" + kEsc + "b2", "x", "b", "s", "2"},
        {"cyrillic G0 sets G1", "x" + kEsc + "(NAB", "x", "(N", ")Q", "AB"},
        {"hebrew G0 sets G1 ansel", "x" + kEsc + "(2`", "x", "(2", ")!E", "`"},
        {"arabic G0 sets G1", "x" + kEsc + "(3G", "x", "(3", ")4", "G"},
        {"G1 only", "x" + kEsc + ")2a", "x", "s", ")2", "a"},
        {"ansel G1 four chars", "x" + kEsc + ")!Eb", "x", "s", ")!E", "b"},
        {"ascii return", "x" + kEsc + "(Bq", "x", "s", "s", "q"},
        {"eacc", "x" + kEsc + "$1!0!", "x", "$1", "$1", "!0!"},
        {"eacc with comma", "x" + kEsc + "$,1!0!", "x", "$1", "$1", "!0!"},
        {"delimiter before escape", kD + "ab" + kD + "cd" + kEsc + "(NA", kD + "ab", "s", "s", kD + "cd" + kEsc + "(NA"},
        {"escape cut short", "x" + kEsc + "(", "x", "(", ")Q", ""},
        {"lone escape at end", "x" + kEsc, "x", "", "s", ""},
    };
    for (const auto& c : cases) {
        std::string_view remaining = c.in;
        std::string segment, g0 = "s", g1 = "s";
        if (std::string(c.name) == "escape cut short") {
            // "(" with nothing after it names no set the tables know.
            NextCharacterSetSegment(remaining, segment, "s", "s", g0, g1);
            EXPECT_EQ(segment, c.segment) << c.name;
            EXPECT_EQ(g0, "(") << c.name;
            EXPECT_EQ(remaining, c.rest) << c.name;
            continue;
        }
        NextCharacterSetSegment(remaining, segment, "s", "s", g0, g1);
        EXPECT_EQ(segment, c.segment) << c.name;
        EXPECT_EQ(g0, c.g0) << c.name;
        EXPECT_EQ(g1, c.g1) << c.name;
        EXPECT_EQ(remaining, c.rest) << c.name;
    }
}

TEST(NextCharacterSetSegmentTest, ScriptRunEndsAtSubfieldWithoutEscape) {
    const std::string text = "AB" + kD + "bcd";
    std::string_view remaining = text;
    std::string segment, g0 = "(N", g1 = ")Q";
    NextCharacterSetSegment(remaining, segment, "(N", ")Q", g0, g1);
    EXPECT_EQ(segment, "AB");
    EXPECT_EQ(g0, "s");
    EXPECT_EQ(g1, "s");
    EXPECT_EQ(remaining, kD + "bcd");
}

struct FieldCase {
    const char* name;
    std::string marc8;
    std::string utf8;
};

TEST(TranslateMarc2Utf8OneFieldTest, TranslatesByRule) {
    const FieldCase cases[] = {
        {"ascii unchanged", kD + "aabc", kD + "aabc"},
        {"mark after base", kD + "a\xE2" "e", kD + "ae" + kAcute},
        {"two marks of one class keep their order", kD + "aa\xE1\xE2" "e", kD + "aae" + kGrave + kAcute},
        {"class 202 before 230", kD + "a\xE2\xF0" "c", kD + "ac" + kCedilla + kAcute},
        {"cedilla first stays first", kD + "a\xF0\xE2" "c", kD + "ac" + kCedilla + kAcute},
        {"two below marks keep their order", kD + "a\xF2\xF6" "d", kD + "ad" + kDotBelow + kUnderscore},
        {"mark at end kept", kD + "ab\xE2", kD + "ab" + kAcute},
        {"marks before escape go to next letter", kD + "a\xE2" + kEsc + "(NA" + kEsc + "s",
         kD + "a\xD0\xB0" + kAcute},
        {"trailing marks keep their order", kD + "a\xE1\xE2" + kEsc + "(NA" + kEsc + "s",
         kD + "a\xD0\xB0" + kGrave + kAcute},
        {"cyrillic then ascii subfield", kD + "a" + kEsc + "(NAB" + kD + "bxy" + kEsc + "s",
         kD + "a\xD0\xB0\xD0\xB1" + kD + "bxy"},
        {"hebrew", kD + "a" + kEsc + "(2`a" + kEsc + "(B.", kD + "a\xD7\x90\xD7\x91."},
        {"subscript", kD + "aH" + kEsc + "b2" + kEsc + "sO", kD + "aH\xE2\x82\x82O"},
        {"superscript", kD + "ax" + kEsc + "p2" + kEsc + "s", kD + "ax\xC2\xB2"},
        {"greek symbols", kD + "a" + kEsc + "gab" + kEsc + "s", kD + "a\xCE\xB1\xCE\xB2"},
        {"ansel G1", kD + "a" + kEsc + ")!E\xA5", kD + "a\xC3\x86"},
        {"eacc", kD + "a" + kEsc + "$1!0!!0\"" + kEsc + "(B", kD + "a\xE4\xB8\x80\xE4\xB8\x81"},
        {"eacc leftover byte marked", kD + "a" + kEsc + "$1!0!!0\"!" + kEsc + "(B",
         kD + "a\xE4\xB8\x80\xE4\xB8\x81[MARC+21]"},
        {"untranslatable byte marked", kD + "a\x80z", kD + "a[MARC+80]z"},
        {"unknown set marks its bytes", kD + "a" + kEsc + "(ZAB" + kD + "bz", kD + "a[MARC+41][MARC+42]" + kD + "bz"},
        {"hex reference", kD + "a&#x41;&#xe9;", kD + "aA\xC3\xA9"},
        {"six-digit reference", kD + "a&#x1f600;", kD + "a\xF0\x9F\x98\x80"},
        {"reference takes marks after it", kD + "a\xE2&#x41;", kD + "aA" + kAcute},
        {"reference needs its semicolon", kD + "a&#xyz ;", kD + "a&#xyz ;"},
        {"seven hex digits are no reference", kD + "a&#x1234567;", kD + "a&#x1234567;"},
        {"surrogate stays text", kD + "a&#xd800;", kD + "a&#xd800;"},
        {"delimiter reference stays text", kD + "a&#x1f;", kD + "a&#x1f;"},
        {"decimal reference", kD + "a&#65;", kD + "aA"},
        {"decimal reference above the basic plane", kD + "a&#128512;", kD + "a\xF0\x9F\x98\x80"},
        {"upper-case X without semicolon", kD + "a&#X263A b", kD + "a\xE2\x98\xBA b"},
        {"script small l in M", kD + "a\xC1", kD + "a\xE2\x84\x93"},
    };
    for (const auto& c : cases) EXPECT_EQ(Field(c.marc8), c.utf8) << c.name;
}

TEST(TranslateMarc2Utf8OneFieldTest, ConventionDecidesSpecials) {
    EXPECT_EQ(Field(kD + "a\xBE", "245", "O"), kD + "a\xE2\x84\x93");
    EXPECT_EQ(Field(kD + "a\xA0", "245", "V"), kD + "a\xE2\x84\x93");
}

TEST(TranslateMarc2Utf8OneFieldTest, FlagsReportChangeAndError) {
    FakeMarc8Lookup lookup;
    Marc8ToUtf8Settings settings;
    std::string ind = "  ", field = kD + "aabc";
    bool changed = false, error = false;
    TranslateMarc2Utf8OneField(lookup, settings, "a", "500", ind, field, changed, error);
    EXPECT_FALSE(changed);
    EXPECT_FALSE(error);
    field = kD + "a\x80z";
    TranslateMarc2Utf8OneField(lookup, settings, "a", "500", ind, field, changed, error);
    EXPECT_TRUE(changed);
    EXPECT_TRUE(error);
}

TEST(TranslateMarc2Utf8OneFieldTest, NonfilingCountDropsMarksThatMoveOut) {
    FakeMarc8Lookup lookup;
    Marc8ToUtf8Settings settings;
    std::string ind = "13", field = kD + "aL'\xE2" "ecole";
    bool changed = false, error = false;
    TranslateMarc2Utf8OneField(lookup, settings, "a", "245", ind, field, changed, error);
    EXPECT_EQ(ind, "12");
    EXPECT_EQ(field, kD + "aL'e" + kAcute + "cole");
    EXPECT_TRUE(changed);

    ind = "10";
    field = kD + "aL'\xE2" "ecole";
    TranslateMarc2Utf8OneField(lookup, settings, "a", "245", ind, field, changed, error);
    EXPECT_EQ(ind, "10");
}

TEST(NonfilingIndicatorPositionTest, ByFormatAndTag) {
    EXPECT_EQ(NonfilingIndicatorPosition("A", "130"), 2);
    EXPECT_EQ(NonfilingIndicatorPosition("A", "245"), 0);
    EXPECT_EQ(NonfilingIndicatorPosition("a", "130"), 1);
    EXPECT_EQ(NonfilingIndicatorPosition("a", "245"), 2);
    EXPECT_EQ(NonfilingIndicatorPosition("H", "245"), 0);
}

// Every three-digit tag in every format group answers as the lists of tags with a
// nonfiling indicator say; a tag of another length has none.
TEST(NonfilingIndicatorPositionTest, EveryTagOfEveryFormat) {
    const std::string authority2 = " 130 430 530 ";
    const std::string bibliographic1 = " 130 430 630 730 ";
    const std::string bibliographic2 = " 222 240 242 243 245 440 830 ";
    for (int n = 0; n < 1000; ++n) {
        const std::string tag{static_cast<char>('0' + n / 100), static_cast<char>('0' + n / 10 % 10),
                              static_cast<char>('0' + n % 10)};
        const std::string word = " " + tag + " ";
        SCOPED_TRACE(tag);
        EXPECT_EQ(NonfilingIndicatorPosition("A", tag), authority2.find(word) != std::string::npos ? 2 : 0);
        EXPECT_EQ(NonfilingIndicatorPosition("H", tag), 0);
        const int bibliographic = bibliographic1.find(word) != std::string::npos   ? 1
                                  : bibliographic2.find(word) != std::string::npos ? 2
                                                                                   : 0;
        for (const char* format : {"B", "M", "", "AB"}) EXPECT_EQ(NonfilingIndicatorPosition(format, tag), bibliographic);
    }
    for (const char* tag : {"", "24", "2450", "13", "1300", "245 "}) {
        EXPECT_EQ(NonfilingIndicatorPosition("B", tag), 0) << tag;
        EXPECT_EQ(NonfilingIndicatorPosition("A", tag), 0) << tag;
    }
}

TEST(RecountsNonfilingCharactersTest, ADigitAboveZeroInTheTagsNonfilingIndicator) {
    struct Case {
        const char* format;
        const char* tag;
        const char* indicators;
        bool recounts;
    };
    const Case cases[] = {
        {"a", "245", "14", true},  {"a", "245", "10", false}, {"a", "245", "1 ", false},
        {"a", "245", "19", true},  {"a", "245", "1", false},  {"a", "245", "", false},
        {"a", "130", "2 ", true},  {"a", "130", " 2", false}, {"A", "130", " 2", true},
        {"A", "245", "14", false}, {"H", "245", "14", false}, {"a", "500", "14", false},
        {"a", "245", "1a", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RecountsNonfilingCharacters(c.format, c.tag, c.indicators), c.recounts)
            << c.format << " " << c.tag << " [" << c.indicators << "]";
    }
}

TEST(TranslateMarc2Utf8OneFieldTest, AFieldOfOctetsStandingForThemselvesIsLeftAsItIs) {
    FakeMarc8Lookup lookup;
    Marc8ToUtf8Settings settings;
    std::string all;
    for (int b = 0; b < 256; ++b) {
        if (Marc8OctetStandsForItself(static_cast<unsigned char>(b))) all.push_back(static_cast<char>(b));
    }
    EXPECT_EQ(all.size(), 0x7E - 0x1D);  // 0x1D to 0x7E without "&"
    // A text stands for itself when every octet does, wherever the others stand.
    for (int b = 0; b < 256; ++b) {
        for (std::size_t at : {0u, 5u, 40u}) {
            std::string text(41, 'x');
            text[at] = static_cast<char>(b);
            EXPECT_EQ(Marc8TextStandsForItself(text), Marc8OctetStandsForItself(static_cast<unsigned char>(b))) << b;
        }
    }
    EXPECT_TRUE(Marc8TextStandsForItself(""));
    std::string ind = "10", field = kD + "a" + all;
    bool changed = false, error = false;
    TranslateMarc2Utf8OneField(lookup, settings, "a", "245", ind, field, changed, error);
    EXPECT_EQ(field, kD + "a" + all);
    EXPECT_FALSE(changed);
    // With a nonfiling count to recount, the same text is flagged as changed.
    ind = "14";
    TranslateMarc2Utf8OneField(lookup, settings, "a", "245", ind, field, changed, error);
    EXPECT_EQ(ind, "14");
    EXPECT_TRUE(changed);
}

TEST(TranslateMarc2Utf8TextTest, EmptyTextClearsChanged) {
    FakeMarc8Lookup lookup;
    std::string text;
    bool changed = true, error = false;
    TranslateMarc2Utf8Text(lookup, "M", "s", "s", "245", text, changed, error);
    EXPECT_FALSE(changed);
}

TEST(TranslateMarc2Utf8TextTest, MarksOfScriptSetsStayOutside880) {
    FakeMarc8Lookup lookup;
    std::string text = "\xE2\xA5";
    bool changed = false, error = false;
    TranslateMarc2Utf8Text(lookup, "M", "(2", ")!E", "245", text, changed, error);
    EXPECT_EQ(text, kAcute + "\xC3\x86");
    text = "\xE2\xA5";
    TranslateMarc2Utf8Text(lookup, "M", "(2", ")!E", "880", text, changed, error);
    EXPECT_EQ(text, "\xC3\x86" + kAcute);
}

TEST(TranslateMarc2Utf8HexNotationTest, ResolvesLeftoverReferences) {
    const FieldCase cases[] = {
        {"decimal", "x&#65;y", "xAy"},
        {"decimal not all digits stays", "x&#6a;", "x&#6a;"},
        {"upper X", "&#X41;", "A"},
        {"no semicolon anywhere", "&#x263A b", "\xE2\x98\xBA b"},
        {"semicolon later but not after digits", "&#x26 b;", "&#x26 b;"},
        {"nothing", "plain", "plain"},
    };
    for (const auto& c : cases) {
        std::string s = c.marc8;
        TranslateMarc2Utf8HexNotation(s);
        EXPECT_EQ(s, c.utf8) << c.name;
    }
}

TEST(LcPatternTest, MarksHebrew880Subfields) {
    const std::string rlm = "\xE2\x80\x8F";
    const std::string in = kD + "6245-01" + kD + "a\xD7\x90" + kD + "b\xD7\x91";
    EXPECT_EQ(TranslateMarc2Utf8OneFieldLcPattern("880", in, true),
              kD + "6245-01" + rlm + kD + "a" + rlm + "\xD7\x90" + rlm + kD + "b" + rlm + "\xD7\x91");
    EXPECT_EQ(TranslateMarc2Utf8OneFieldLcPattern("245", in, true), in);
    const std::string cyrillic = kD + "6245-01" + kD + "a\xD0\xB0";
    EXPECT_EQ(TranslateMarc2Utf8OneFieldLcPattern("880", cyrillic, true), cyrillic);
    EXPECT_EQ(TranslateMarc2Utf8OneFieldLcPattern("880", "", true), "");
    // A code that is no ASCII letter is not split by the mark.
    EXPECT_EQ(TranslateMarc2Utf8OneFieldLcPattern("880", kD + "\xE2\x81\xBE\xD7\x90", true),
              kD + "\xE2\x81\xBE" + rlm + "\xD7\x90");
}

TEST(Hex2CharStringTest, PairsBecomeBytes) {
    EXPECT_EQ(Hex2CharString("4142"), "AB");
    EXPECT_EQ(Hex2CharString("141"), std::string("\x01" "A"));
    EXPECT_EQ(Hex2CharString(""), "");
}

}  // namespace
}  // namespace quillmark::translation
