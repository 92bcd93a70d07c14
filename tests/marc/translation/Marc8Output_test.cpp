// MARC-8 written from UTF-8 reads back as the same characters, through our
// reader and through yaz-iconv: sets designated for one run are undone before
// Latin text goes on, marks stay inside their subfield, the byte conventions
// touch only default-set text, and the 880 passes keep characters whole.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "marc/Utf8MarcRecordClass.h"
#include "marc/translation/ByteConventions.h"
#include "marc/translation/Marc8TablesLookup.h"
#include "marc/translation/Marc8ToUtf8.h"
#include "marc/translation/Utf8ToMarc8.h"
#include "support/MarcBytes.h"

namespace quillmark::translation {
namespace {

using testing_support::kD;
using testing_support::kEsc;
using testing_support::SameBytes;

const std::string kAcute = "\xCC\x81";
const std::string kYo = "\xD1\x91";          // CYRILLIC SMALL LETTER IO (extended Cyrillic)
const std::string kUkrI = "\xD1\x96";        // CYRILLIC SMALL LETTER BYELORUSSIAN-UKRAINIAN I
const std::string kCyrZhe = "\xD0\xB6";      // basic Cyrillic
const std::string kPeh = "\xD9\xBE";         // ARABIC LETTER PEH (extended Arabic)
const std::string kArAlef = "\xD8\xA7", kArBeh = "\xD8\xA8";
const std::string kAlef = "\xD7\x90";
const std::string kCopyright = "\xC2\xA9", kPound = "\xC2\xA3", kDegree = "\xC2\xB0";

std::string ToMarc8(std::string text, std::string_view tag = "245", std::string_view convention = "M") {
    std::string codes;
    bool changed = false, error = false;
    TranslateUtf82MarcOneField(Marc8Tables(), convention, codes, tag, text, changed, error);
    return text;
}

std::string ToUtf8(std::string text, std::string_view tag = "245") {
    Marc8ToUtf8Settings settings;
    std::string indicators = "  ";
    bool changed = false, error = false;
    TranslateMarc2Utf8OneField(Marc8Tables(), settings, "a", tag, indicators, text, changed, error);
    return text;
}

// Whether yaz-iconv, which reads the text back, is installed.
bool YazAvailable() { return std::system("command -v yaz-iconv >/dev/null 2>&1") == 0; }

std::string YazToUtf8(const std::string& marc8) {
    const std::string in = ::testing::TempDir() + "/m8out_in.bin";
    const std::string out = ::testing::TempDir() + "/m8out_out.bin";
    {
        std::ofstream f(in, std::ios::binary);
        f << marc8;
    }
    const std::string command = "yaz-iconv -f marc8 -t utf-8 '" + in + "' > '" + out + "'";
    if (std::system(command.c_str()) != 0) return "(yaz-iconv failed)";
    std::ifstream f(out, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// Texts that mix every script with ANSEL marks and signs inside one subfield.
const std::string kMixed[] = {
    kD + "a" + kYo + " Cafe" + kAcute,                                  // extended Cyrillic, then a mark
    kD + "a" + kYo + kUkrI + " x" + kCopyright,                         // two extended Cyrillic letters
    kD + "a" + kCyrZhe + kYo + kCyrZhe + " e" + kAcute + kPound,        // basic and extended Cyrillic
    kD + "a" + kArAlef + kPeh + kArBeh + " " + kCopyright + "2010",     // basic and extended Arabic
    kD + "a" + kPeh + " " + kDegree + " e" + kAcute,
    kD + "a" + kAlef + " e" + kAcute + " \xCE\x91 \xE2\x82\x82 \xC2\xB2 \xE4\xB8\x80 e" + kAcute,
};

TEST(Marc8OutputTest, ExtendedCyrillicAndArabicLeaveG1ToAnsel) {
    for (const std::string& text : kMixed) {
        const std::string marc8 = ToMarc8(text);
        // Nothing but ANSEL is ever designated into G1.
        EXPECT_EQ(marc8.find(kEsc + ")"), std::string::npos) << marc8;
        EXPECT_EQ(ToUtf8(marc8), text) << marc8;
    }
    EXPECT_PRED_FORMAT2(SameBytes, ToMarc8(kD + "a" + kYo + " Cafe" + kAcute), kD + "a" + kEsc + "(QD" + kEsc + "(B Caf\xE2" "e");
}

TEST(Marc8OutputTest, Field880EndingInCopyrightReadsBack) {
    const std::string text = kD + "6245-01/(3/r" + kD + "a" + kArAlef + kPeh + " " + kCopyright + "2010";
    EXPECT_EQ(ToUtf8(ToMarc8(text, "880"), "880"), text);
}

TEST(Marc8OutputTest, YazReadsBackWhatWeWrite) {
    ASSERT_TRUE(YazAvailable()) << "yaz-iconv is missing (Debian package yaz)";
    for (const std::string& text : kMixed) {
        const std::string marc8 = ToMarc8(text);
        // yaz reads the subfield text; the delimiter and code are ASCII either way.
        EXPECT_EQ(YazToUtf8(marc8), text) << marc8;
    }
}

TEST(Marc8OutputTest, MarkAtSubfieldStartStaysAfterTheCode) {
    EXPECT_PRED_FORMAT2(SameBytes, ToMarc8(kD + "a" + kAcute + "bc"), kD + "a\xE2" "bc");
    EXPECT_PRED_FORMAT2(SameBytes, ToMarc8(kD + "ax" + kD + "b" + kAcute + "y"), kD + "ax" + kD + "b\xE2y");
    EXPECT_PRED_FORMAT2(SameBytes, ToMarc8(kD + "a" + kAcute + kCyrZhe), kD + "a\xE2" + kEsc + "(NV" + kEsc + "(B");
    // Marks after their base still go in front of it, inside the subfield.
    EXPECT_EQ(ToUtf8(ToMarc8(kD + "ab" + kAcute + "c")), kD + "ab" + kAcute + "c");
}

// A pause between two Arabic runs joins them only when each of its characters
// reads back as itself in the Arabic set.
TEST(Marc8OutputTest, ArabicPauseReadsBackUnchanged) {
    const std::string texts[] = {
        kD + "6245-01" + kD + "a" + kArAlef + " ?" + kArBeh,
        kD + "6245-01" + kD + "a" + kArAlef + " ," + kArBeh,
        kD + "6245-01" + kD + "a" + kArAlef + " % " + kArBeh,
        kD + "6245-01" + kD + "a" + kArAlef + " 19, " + kArBeh,
        kD + "6245-01" + kD + "a" + kArAlef + " ?",
        kD + "6245-01" + kD + "a" + kArAlef + " 12?",
        kD + "6245-01" + kD + "a" + kArAlef + " - " + kArBeh,
    };
    for (const std::string& text : texts) {
        const std::string marc8 = ToMarc8(text, "880");
        const std::string back = ToUtf8(marc8, "880");
        EXPECT_EQ(back.substr(back.find(kD + "a")), text.substr(text.find(kD + "a"))) << marc8;
    }
    // A blank and a hyphen read the same in the Arabic set: they stay in the run.
    EXPECT_PRED_FORMAT2(SameBytes, ToMarc8(kD + "a" + kArAlef + " - " + kArBeh, "880"), kD + "a" + kEsc + "(3G - H" + kEsc + "(B");
}

TEST(Marc8OutputTest, ByteConventionKeepsTheEscapeThatEndsAScriptRun) {
    struct Case {
        const char* name;
        std::string in, out;
    };
    const Case cases[] = {
        {"cyrillic", "a" + kEsc + "(NAB" + kEsc + "(Bc\xC3", "a" + kEsc + "(NAB" + kEsc + "(Bc\x93"},
        {"hebrew", kEsc + "(2`" + kEsc + "sx", kEsc + "(2`" + kEsc + "sx"},
        {"arabic", kEsc + "(3G" + kEsc + "(B\xC5", kEsc + "(3G" + kEsc + "(B\x95"},
        {"east asian", kEsc + "$1!0!" + kEsc + "(Bz", kEsc + "$1!0!" + kEsc + "(Bz"},
        {"superscript escape still goes", kEsc + "p1" + kEsc + "sx", "\xC1x"},
    };
    for (const char* direction : {"M2V", "O2V"}) {
        ByteTranslationTable table;
        table.SetUp(direction);
        for (const Case& c : cases) {
            std::string text = c.in;
            bool changed = false;
            table.TranslateTextByTable(text, changed);
            EXPECT_PRED_FORMAT2(SameBytes, text, c.out) << direction << " " << c.name;
        }
    }
}

TEST(Marc8OutputTest, ByteTablesLeaveG1ScriptRunsAlone) {
    ByteTranslationTable table;
    table.SetUp("V2M");
    struct Case {
        const char* name;
        std::string in, out;
    };
    const Case cases[] = {
        {"extended cyrillic", kEsc + ")Q\xC4\xC6", kEsc + ")Q\xC4\xC6"},
        {"extended arabic", "x" + kEsc + ")4\xC4", "x" + kEsc + ")4\xC4"},
        {"ansel again after ESC )!E", kEsc + ")Q\xC4" + kEsc + ")!E\x93", kEsc + ")Q\xC4" + kEsc + ")!E\xC3"},
        {"a new subfield is ansel", kEsc + ")Q\xC4" + kD + "b\x93", kEsc + ")Q\xC4" + kD + "b\xC3"},
        {"superscript inside a subscript run", kEsc + "b1\xC2" "2", kEsc + "b1" + kEsc + "p2" + kEsc + "s" + kEsc + "b2"},
    };
    for (const Case& c : cases) {
        std::string text = c.in;
        bool changed = false;
        table.TranslateTextByTable(text, changed);
        EXPECT_PRED_FORMAT2(SameBytes, text, c.out) << c.name;
    }
    table.SetUp("M2V");
    std::string text = kEsc + ")Q\xC4\xC0" + kEsc + "(B\xC0";
    bool changed = false;
    table.TranslateTextByTable(text, changed);
    EXPECT_PRED_FORMAT2(SameBytes, text, kEsc + ")Q\xC4\xC0" + kEsc + "(B\xC0");
    std::string field880 = kD + "a" + kEsc + ")Q\xC4" + kEsc + "(B\xC3" + kD + "b\xC3";
    table.Translate880FieldBySegments(field880, changed);
    EXPECT_PRED_FORMAT2(SameBytes, field880, kD + "a" + kEsc + ")Q\xC4" + kEsc + "(B\xC3" + kD + "b\x93");
}

TEST(Marc8OutputTest, DirectionalMarksStandBetweenCharacters) {
    const std::string rlm = "\xE2\x80\x8F", lre = "\xE2\x80\xAA", pdf = "\xE2\x80\xAC";
    // A $c before the $6 that links it to a 260.
    const std::string in = kD + "c\xC3\x98" + kAlef + kD + "6260-01";
    const std::string out = TranslateMarc2Utf8OneFieldLcPattern("880", in, true);
    EXPECT_EQ(out, kD + "c" + rlm + lre + "\xC3\x98" + kAlef + pdf + rlm + kD + "6260-01");
}

TEST(Marc8OutputTest, Hex2CharStringReadsEitherCase) {
    EXPECT_EQ(Hex2CharString("4a"), "J");
    EXPECT_EQ(Hex2CharString("4A6b"), "Jk");
    EXPECT_EQ(Hex2CharString("f"), "\x0F");
}

}  // namespace
}  // namespace quillmark::translation

namespace quillmark {
namespace {

using testing_support::kD;
using testing_support::kEsc;

TEST(Marc8OutputRecordTest, MarcOutputAfterUlcClearsThePattern) {
    Utf8MarcRecordClass r;
    r.CharacterSetOut("ULC");
    r.CharacterSetOut("M");
    EXPECT_FALSE(r.UlcFlag());
}

TEST(Marc8OutputRecordTest, EscapeCodeIsAdjustedAndRemoved) {
    Utf8MarcRecordClass r;
    struct Case {
        std::string code, remaining;
        long position;
        std::string wantCode, wantRemaining;
    };
    const Case cases[] = {
        {"(B", "ab" + kEsc + "(Bcd", 3, "s", "abcd"},
        {")B", kEsc + ")Bx", 1, "s", "x"},
        {"(N", kEsc + "(NA", 1, "(N", "A"},
        {"$,", kEsc + "$,1!0!", 1, "$1", "!0!"},
        {"$)", kEsc + "$)1x", 1, "$)1", "x"},
    };
    for (Case c : cases) {
        r.TranslateMarc2Utf8OneFieldFindBreakAdjustCode(c.code, c.position, c.remaining);
        EXPECT_EQ(c.code, c.wantCode);
        EXPECT_EQ(c.remaining, c.wantRemaining);
    }
    std::string a, b, text = "x", ind = "  ";
    bool changed = false, error = false;
    r.ZZZ_TranslateMarc2Utf8OneField_Save("A", "100", ind, text, changed, error);
    r.ZZZ_TranslateMarc2Utf8OneFieldFindBreak_Save(a, b, ind, text);
    EXPECT_EQ(text, "x");
    EXPECT_FALSE(changed || error);
}

}  // namespace
}  // namespace quillmark
