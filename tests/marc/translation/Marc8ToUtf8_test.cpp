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
using testing_support::kFt;
using testing_support::SameBytes;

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
        // A G0 escape leaves G1 as it was: ANSEL, the default.
        {"cyrillic G0 leaves G1", "x" + kEsc + "(NAB", "x", "(N", "s", "AB"},
        {"hebrew G0 leaves G1", "x" + kEsc + "(2`", "x", "(2", "s", "`"},
        {"arabic G0 leaves G1", "x" + kEsc + "(3G", "x", "(3", "s", "G"},
        {"G1 only", "x" + kEsc + ")2a", "x", "s", ")2", "a"},
        {"ansel G1 four chars", "x" + kEsc + ")!Eb", "x", "s", "s", "b"},
        {"ansel G1 shorthand", "x" + kEsc + ")Eb", "x", "s", "s", "b"},
        {"ascii return", "x" + kEsc + "(Bq", "x", "s", "s", "q"},
        {"eacc", "x" + kEsc + "$1!0!", "x", "$1", "s", "!0!"},
        {"eacc with comma", "x" + kEsc + "$,1!0!", "x", "$1", "s", "!0!"},
        // The segment ends at the delimiter: the escape after it is read with the next one.
        {"delimiter before escape", kD + "ab" + kD + "cd" + kEsc + "(NA", kD + "ab", "s", "s",
         kD + "cd" + kEsc + "(NA"},
        // An intermediate with no final octet names no set; the loop checks this row apart.
        {"escape cut short", "x" + kEsc + "(", "x", "(", "s", ""},
        {"lone escape at end", "x" + kEsc, "x", "", "s", ""},
    };
    for (const auto& c : cases) {
        std::string_view remaining = c.in;
        std::string segment, g0 = "s", g1 = "s";
        if (std::string(c.name) == "escape cut short") {
            // "(" with nothing after it names no set the tables know.
            NextCharacterSetSegment(remaining, segment, "s", "s", g0, g1);
            EXPECT_PRED_FORMAT2(SameBytes, segment, c.segment) << c.name;
            EXPECT_EQ(g0, "(") << c.name;
            EXPECT_PRED_FORMAT2(SameBytes, remaining, c.rest) << c.name;
            continue;
        }
        NextCharacterSetSegment(remaining, segment, "s", "s", g0, g1);
        EXPECT_PRED_FORMAT2(SameBytes, segment, c.segment) << c.name;
        EXPECT_EQ(g0, c.g0) << c.name;
        EXPECT_EQ(g1, c.g1) << c.name;
        EXPECT_PRED_FORMAT2(SameBytes, remaining, c.rest) << c.name;
    }
}

TEST(NextCharacterSetSegmentTest, ScriptRunEndsAtSubfieldWithoutEscape) {
    const std::string text = "AB" + kD + "bcd";
    std::string_view remaining = text;
    std::string segment, g0 = "(N", g1 = ")Q";
    NextCharacterSetSegment(remaining, segment, "(N", ")Q", g0, g1);
    EXPECT_PRED_FORMAT2(SameBytes, segment, "AB");
    EXPECT_EQ(g0, "s");
    EXPECT_EQ(g1, "s");
    EXPECT_PRED_FORMAT2(SameBytes, remaining, kD + "bcd");
}

// A delimiter or a field terminator is one in every set: sets not the defaults
// end right before it, an escape sequence after it or not.
TEST(NextCharacterSetSegmentTest, DelimiterEndsTheSetsInForce) {
    struct Case {
        const char* name;
        std::string in, g0, g1;  // text and codes in force
        std::string segment, rest;
    } const cases[] = {
        {"subscript at a delimiter", kD + "n1", "b", "s", "", kD + "n1"},
        {"subscript at a delimiter before an escape", kD + "n1" + kEsc + "s", "b", "s", "", kD + "n1" + kEsc + "s"},
        {"G1 script at a delimiter", kD + "b\xC1", "s", ")Q", "", kD + "b\xC1"},
        {"G1 script up to a delimiter", "\xC1" + kD + "b\xC1", "s", ")Q", "\xC1", kD + "b\xC1"},
        {"field terminator", kFt + "1", "p", "s", "", kFt + "1"},
        {"terminator inside a run", "1" + kFt + "2", "p", "s", "1", kFt + "2"},
    };
    for (const auto& c : cases) {
        std::string_view remaining = c.in;
        std::string segment, g0 = c.g0, g1 = c.g1;
        NextCharacterSetSegment(remaining, segment, c.g0, c.g1, g0, g1);
        EXPECT_PRED_FORMAT2(SameBytes, segment, c.segment) << c.name;
        EXPECT_EQ(g0, "s") << c.name;
        EXPECT_EQ(g1, "s") << c.name;
        EXPECT_PRED_FORMAT2(SameBytes, remaining, c.rest) << c.name;
    }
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
        // Marks of two classes come out in canonical order whatever order they came in.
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
        // A G0 script run ended by the escape back to ASCII.
        {"hebrew", kD + "a" + kEsc + "(2`a" + kEsc + "(B.", kD + "a\xD7\x90\xD7\x91."},
        // The special sets, each ended by the escape to the default set.
        {"subscript", kD + "aH" + kEsc + "b2" + kEsc + "sO", kD + "aH\xE2\x82\x82O"},
        {"superscript", kD + "ax" + kEsc + "p2" + kEsc + "s", kD + "ax\xC2\xB2"},
        {"greek symbols", kD + "a" + kEsc + "gab" + kEsc + "s", kD + "a\xCE\xB1\xCE\xB2"},
        // ANSEL designated into G1 by name, as the default is.
        {"ansel G1", kD + "a" + kEsc + ")!E\xA5", kD + "a\xC3\x86"},
        // Three octets a character, ended by the escape back to ASCII.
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
        // A surrogate is no character and a delimiter would end the subfield: their references stay.
        {"surrogate stays text", kD + "a&#xd800;", kD + "a&#xd800;"},
        {"delimiter reference stays text", kD + "a&#x1f;", kD + "a&#x1f;"},
        {"decimal reference", kD + "a&#65;", kD + "aA"},
        {"decimal reference above the basic plane", kD + "a&#128512;", kD + "a\xF0\x9F\x98\x80"},
        {"upper-case X without semicolon", kD + "a&#X263A b", kD + "a\xE2\x98\xBA b"},
        // The special of the "M" convention at its own octet.
        {"script small l in M", kD + "a\xC1", kD + "a\xE2\x84\x93"},
        // A set in force at a delimiter ends there, as yaz-marcdump reads it.
        {"subscript not closed before a delimiter", kD + "ax" + kEsc + "b" + kD + "n2", kD + "ax" + kD + "n2"},
        {"subscript closed after the next subfield", kD + "ax" + kEsc + "b2" + kD + "n2" + kEsc + "s",
         kD + "ax\xE2\x82\x82" + kD + "n2"},
        {"greek symbols not closed", kD + "a" + kEsc + "ga" + kD + "bab", kD + "a\xCE\xB1" + kD + "bab"},
        {"G1 script not closed", kD + "a" + kEsc + ")Q\xC1" + kD + "b\xC7", kD + "a\xD1\x97" + kD + "b\xC3\x9F"},
    };
    for (const auto& c : cases) EXPECT_PRED_FORMAT2(SameBytes, Field(c.marc8), c.utf8) << c.name;
}

TEST(TranslateMarc2Utf8OneFieldTest, ConventionDecidesSpecials) {
    EXPECT_PRED_FORMAT2(SameBytes, Field(kD + "a\xBE", "245", "O"), kD + "a\xE2\x84\x93");
    EXPECT_PRED_FORMAT2(SameBytes, Field(kD + "a\xA0", "245", "V"), kD + "a\xE2\x84\x93");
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
    EXPECT_PRED_FORMAT2(SameBytes, field, kD + "aL'e" + kAcute + "cole");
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
        {"a", "245", "14", true},   // the title's second indicator
        {"a", "245", "10", false},  // zero: nothing to recount
        {"a", "245", "1 ", false},  // a blank is no count
        {"a", "245", "19", true},   // the highest count
        {"a", "245", "1", false},   // indicators cut short before the nonfiling one
        {"a", "245", "", false},    // no indicators at all
        {"a", "130", "2 ", true},   // a bibliographic 130 counts in its first indicator
        {"a", "130", " 2", false},  // ... not in its second
        {"A", "130", " 2", true},   // an authority 130 counts in its second
        {"A", "245", "14", false},  // an authority 245 has no nonfiling indicator
        {"H", "245", "14", false},  // nor has a holdings record
        {"a", "500", "14", false},  // a tag without a nonfiling indicator
        {"a", "245", "1a", false},  // a letter is no count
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
    EXPECT_PRED_FORMAT2(SameBytes, field, kD + "a" + all);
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

// A mark goes on the letter after it in every set and every field.
TEST(TranslateMarc2Utf8TextTest, MarksOfEverySetMoveInEveryField) {
    FakeMarc8Lookup lookup;
    for (const char* tag : {"245", "880"}) {
        std::string text = "\xE2\xA5";
        bool changed = false, error = false;
        TranslateMarc2Utf8Text(lookup, "M", "(2", ")!E", tag, text, changed, error);
        EXPECT_PRED_FORMAT2(SameBytes, text, "\xC3\x86" + kAcute) << tag;
    }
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
        EXPECT_PRED_FORMAT2(SameBytes, s, c.utf8) << c.name;
    }
}

TEST(LcPatternTest, MarksHebrew880Subfields) {
    const std::string rlm = "\xE2\x80\x8F";
    const std::string in = kD + "6245-01" + kD + "a\xD7\x90" + kD + "b\xD7\x91";
    EXPECT_PRED_FORMAT2(SameBytes, TranslateMarc2Utf8OneFieldLcPattern("880", in, true),
              kD + "6245-01" + rlm + kD + "a" + rlm + "\xD7\x90" + rlm + kD + "b" + rlm + "\xD7\x91");
    EXPECT_PRED_FORMAT2(SameBytes, TranslateMarc2Utf8OneFieldLcPattern("245", in, true), in);
    const std::string cyrillic = kD + "6245-01" + kD + "a\xD0\xB0";
    EXPECT_PRED_FORMAT2(SameBytes, TranslateMarc2Utf8OneFieldLcPattern("880", cyrillic, true), cyrillic);
    EXPECT_PRED_FORMAT2(SameBytes, TranslateMarc2Utf8OneFieldLcPattern("880", "", true), "");
    // A code that is no ASCII letter is not split by the mark.
    EXPECT_PRED_FORMAT2(SameBytes, TranslateMarc2Utf8OneFieldLcPattern("880", kD + "\xE2\x81\xBE\xD7\x90", true),
              kD + "\xE2\x81\xBE" + rlm + "\xD7\x90");
}

TEST(Hex2CharStringTest, PairsBecomeBytes) {
    EXPECT_PRED_FORMAT2(SameBytes, Hex2CharString("4142"), "AB");
    EXPECT_PRED_FORMAT2(SameBytes, Hex2CharString("141"), "\x01" "A");
    EXPECT_PRED_FORMAT2(SameBytes, Hex2CharString(""), "");
}

}  // namespace
}  // namespace quillmark::translation
