// MARC-8 field text to UTF-8: segment cutting and set designations, combining
// marks, references, markers, nonfiling recount and the 880 directional marks.
#include "marc/translation/Marc8ToUtf8.h"

#include <gtest/gtest.h>

#include <string>

#include "marc/translation/FakeMarc8Lookup.h"

namespace quillmark::translation {
namespace {

using testing::FakeMarc8Lookup;

#define D "\x1F"
#define ESC "\x1B"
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
        {"greek symbols", "x" ESC "gab", "x", "g", "s", "ab"},
        {"subscript", "x" ESC "b2", "x", "b", "s", "2"},
        {"cyrillic G0 sets G1", "x" ESC "(NAB", "x", "(N", ")Q", "AB"},
        {"hebrew G0 sets G1 ansel", "x" ESC "(2`", "x", "(2", ")!E", "`"},
        {"arabic G0 sets G1", "x" ESC "(3G", "x", "(3", ")4", "G"},
        {"G1 only", "x" ESC ")2a", "x", "s", ")2", "a"},
        {"ansel G1 four chars", "x" ESC ")!Eb", "x", "s", ")!E", "b"},
        {"ascii return", "x" ESC "(Bq", "x", "s", "s", "q"},
        {"eacc", "x" ESC "$1!0!", "x", "$1", "$1", "!0!"},
        {"eacc with comma", "x" ESC "$,1!0!", "x", "$1", "$1", "!0!"},
        {"delimiter before escape", D "ab" D "cd" ESC "(NA", D "ab", "s", "s", D "cd" ESC "(NA"},
        {"escape cut short", "x" ESC "(", "x", "(", ")Q", ""},
        {"lone escape at end", "x" ESC, "x", "", "s", ""},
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
    std::string_view remaining = "AB" D "bcd";
    std::string segment, g0 = "(N", g1 = ")Q";
    NextCharacterSetSegment(remaining, segment, "(N", ")Q", g0, g1);
    EXPECT_EQ(segment, "AB");
    EXPECT_EQ(g0, "s");
    EXPECT_EQ(g1, "s");
    EXPECT_EQ(remaining, D "bcd");
}

// A delimiter or a field terminator is one in every set: sets not the defaults
// end right before it, an escape sequence after it or not.
TEST(NextCharacterSetSegmentTest, DelimiterEndsTheSetsInForce) {
    struct Case {
        const char* name;
        std::string in, g0, g1;  // text and codes in force
        std::string segment, rest;
    } const cases[] = {
        {"subscript at a delimiter", D "n1", "b", "s", "", D "n1"},
        {"subscript at a delimiter before an escape", D "n1" ESC "s", "b", "s", "", D "n1" ESC "s"},
        {"G1 script at a delimiter", D "b\xC1", "s", ")Q", "", D "b\xC1"},
        {"G1 script up to a delimiter", "\xC1" D "b\xC1", "s", ")Q", "\xC1", D "b\xC1"},
        {"field terminator", "\x1E" "1", "p", "s", "", "\x1E" "1"},
        {"terminator inside a run", "1\x1E" "2", "p", "s", "1", "\x1E" "2"},
    };
    for (const auto& c : cases) {
        std::string_view remaining = c.in;
        std::string segment, g0 = c.g0, g1 = c.g1;
        NextCharacterSetSegment(remaining, segment, c.g0, c.g1, g0, g1);
        EXPECT_EQ(segment, c.segment) << c.name;
        EXPECT_EQ(g0, "s") << c.name;
        EXPECT_EQ(g1, "s") << c.name;
        EXPECT_EQ(remaining, c.rest) << c.name;
    }
}

struct FieldCase {
    const char* name;
    std::string marc8;
    std::string utf8;
};

TEST(TranslateMarc2Utf8OneFieldTest, TranslatesByRule) {
    const FieldCase cases[] = {
        {"ascii unchanged", D "aabc", D "aabc"},
        {"mark after base", D "a\xE2" "e", D "ae" + kAcute},
        {"two marks of one class keep their order", D "aa\xE1\xE2" "e", D "aae" + kGrave + kAcute},
        {"class 202 before 230", D "a\xE2\xF0" "c", D "ac" + kCedilla + kAcute},
        {"cedilla first stays first", D "a\xF0\xE2" "c", D "ac" + kCedilla + kAcute},
        {"two below marks keep their order", D "a\xF2\xF6" "d", D "ad" + kDotBelow + kUnderscore},
        {"mark at end kept", D "ab\xE2", D "ab" + kAcute},
        {"marks before escape go to next letter", D "a\xE2" ESC "(NA" ESC "s",
         D "a\xD0\xB0" + kAcute},
        {"trailing marks keep their order", D "a\xE1\xE2" ESC "(NA" ESC "s",
         D "a\xD0\xB0" + kGrave + kAcute},
        {"cyrillic then ascii subfield", D "a" ESC "(NAB" D "bxy" ESC "s",
         D "a\xD0\xB0\xD0\xB1" D "bxy"},
        {"hebrew", D "a" ESC "(2`a" ESC "(B.", D "a\xD7\x90\xD7\x91."},
        {"subscript", D "aH" ESC "b2" ESC "sO", D "aH\xE2\x82\x82O"},
        {"superscript", D "ax" ESC "p2" ESC "s", D "ax\xC2\xB2"},
        {"greek symbols", D "a" ESC "gab" ESC "s", D "a\xCE\xB1\xCE\xB2"},
        {"ansel G1", D "a" ESC ")!E\xA5", D "a\xC3\x86"},
        {"eacc", D "a" ESC "$1!0!!0\"" ESC "(B", D "a\xE4\xB8\x80\xE4\xB8\x81"},
        {"eacc leftover byte marked", D "a" ESC "$1!0!!0\"!" ESC "(B",
         D "a\xE4\xB8\x80\xE4\xB8\x81[MARC+21]"},
        {"untranslatable byte marked", D "a\x80z", D "a[MARC+80]z"},
        {"unknown set marks its bytes", D "a" ESC "(ZAB" D "bz", D "a[MARC+41][MARC+42]" D "bz"},
        {"hex reference", D "a&#x41;&#xe9;", D "aA\xC3\xA9"},
        {"six-digit reference", D "a&#x1f600;", D "a\xF0\x9F\x98\x80"},
        {"reference takes marks after it", D "a\xE2&#x41;", D "aA" + kAcute},
        {"reference needs its semicolon", D "a&#xyz ;", D "a&#xyz ;"},
        {"seven hex digits are no reference", D "a&#x1234567;", D "a&#x1234567;"},
        {"surrogate stays text", D "a&#xd800;", D "a&#xd800;"},
        {"delimiter reference stays text", D "a&#x1f;", D "a&#x1f;"},
        {"decimal reference", D "a&#65;", D "aA"},
        {"decimal reference above the basic plane", D "a&#128512;", D "a\xF0\x9F\x98\x80"},
        {"upper-case X without semicolon", D "a&#X263A b", D "a\xE2\x98\xBA b"},
        {"script small l in M", D "a\xC1", D "a\xE2\x84\x93"},
        // A set in force at a delimiter ends there, as yaz-marcdump reads it.
        {"subscript not closed before a delimiter", D "ax" ESC "b" D "n2", D "ax" D "n2"},
        {"subscript closed after the next subfield", D "ax" ESC "b2" D "n2" ESC "s", D "ax\xE2\x82\x82" D "n2"},
        {"greek symbols not closed", D "a" ESC "ga" D "bab", D "a\xCE\xB1" D "bab"},
        {"G1 script not closed", D "a" ESC ")Q\xC1" D "b\xC7", D "a\xD1\x97" D "b\xC3\x9F"},
    };
    for (const auto& c : cases) EXPECT_EQ(Field(c.marc8), c.utf8) << c.name;
}

TEST(TranslateMarc2Utf8OneFieldTest, ConventionDecidesSpecials) {
    EXPECT_EQ(Field(D "a\xBE", "245", "O"), D "a\xE2\x84\x93");
    EXPECT_EQ(Field(D "a\xA0", "245", "V"), D "a\xE2\x84\x93");
}

TEST(TranslateMarc2Utf8OneFieldTest, FlagsReportChangeAndError) {
    FakeMarc8Lookup lookup;
    Marc8ToUtf8Settings settings;
    std::string ind = "  ", field = D "aabc";
    bool changed = false, error = false;
    TranslateMarc2Utf8OneField(lookup, settings, "a", "500", ind, field, changed, error);
    EXPECT_FALSE(changed);
    EXPECT_FALSE(error);
    field = D "a\x80z";
    TranslateMarc2Utf8OneField(lookup, settings, "a", "500", ind, field, changed, error);
    EXPECT_TRUE(changed);
    EXPECT_TRUE(error);
}

TEST(TranslateMarc2Utf8OneFieldTest, NonfilingCountDropsMarksThatMoveOut) {
    FakeMarc8Lookup lookup;
    Marc8ToUtf8Settings settings;
    std::string ind = "13", field = D "aL'\xE2" "ecole";
    bool changed = false, error = false;
    TranslateMarc2Utf8OneField(lookup, settings, "a", "245", ind, field, changed, error);
    EXPECT_EQ(ind, "12");
    EXPECT_EQ(field, D "aL'e" + kAcute + "cole");
    EXPECT_TRUE(changed);

    ind = "10";
    field = D "aL'\xE2" "ecole";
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
    std::string ind = "10", field = D "a" + all;
    bool changed = false, error = false;
    TranslateMarc2Utf8OneField(lookup, settings, "a", "245", ind, field, changed, error);
    EXPECT_EQ(field, D "a" + all);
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
    const std::string in = D "6245-01" D "a\xD7\x90" D "b\xD7\x91";
    EXPECT_EQ(TranslateMarc2Utf8OneFieldLcPattern("880", in, true),
              D "6245-01" + rlm + D "a" + rlm + "\xD7\x90" + rlm + D "b" + rlm + "\xD7\x91");
    EXPECT_EQ(TranslateMarc2Utf8OneFieldLcPattern("245", in, true), in);
    const std::string cyrillic = D "6245-01" D "a\xD0\xB0";
    EXPECT_EQ(TranslateMarc2Utf8OneFieldLcPattern("880", cyrillic, true), cyrillic);
    EXPECT_EQ(TranslateMarc2Utf8OneFieldLcPattern("880", "", true), "");
    // A code that is no ASCII letter is not split by the mark.
    EXPECT_EQ(TranslateMarc2Utf8OneFieldLcPattern("880", D "\xE2\x81\xBE\xD7\x90", true),
              D "\xE2\x81\xBE" + rlm + "\xD7\x90");
}

TEST(Hex2CharStringTest, PairsBecomeBytes) {
    EXPECT_EQ(Hex2CharString("4142"), "AB");
    EXPECT_EQ(Hex2CharString("141"), std::string("\x01" "A"));
    EXPECT_EQ(Hex2CharString(""), "");
}

}  // namespace
}  // namespace quillmark::translation
