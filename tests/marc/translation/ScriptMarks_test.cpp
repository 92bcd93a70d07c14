// Marks on the letter they belong to, in every script and every field, and the
// MARC-8 designations read as other MARC-8 readers read them: one table of MARC-8
// octets and the UTF-8 characters they stand for, read and written.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "marc/Utf8MarcRecordClass.h"
#include "marc/translation/CombiningMarks.h"
#include "support/MarcBytes.h"

namespace quillmark {
namespace {

using testing_support::kD;
using testing_support::kEsc;
using testing_support::MakeRecord;
using testing_support::SameBytes;

enum class Way { Both, Read, Write };

struct Case {
    const char* what;
    std::string marc8;  // the subfield's text in MARC-8
    std::string utf8;   // the same text in UTF-8
    Way way = Way::Both;
};

const std::string kHebrew = kEsc + "(2";
const std::string kArabic = kEsc + "(3";
const std::string kGreek = kEsc + "(S";
const std::string kCyrillic = kEsc + "(N";
const std::string kAscii = kEsc + "(B";

const std::vector<Case>& Cases() {
    static const std::vector<Case> cases{
        // Hebrew points and Arabic vowels precede their letter in MARC-8.
        {"sheva on alef", kHebrew + "\x47\x60" + kAscii, "\xD7\x90\xD6\xB0"},
        {"shalom: qamats and shin dot on shin, holam on vav",
         kHebrew + "\x41\x4D\x79\x6C\x45\x65\x6D" + kAscii,
         "\xD7\xA9\xD6\xB8\xD7\x81\xD7\x9C\xD7\x95\xD6\xB9\xD7\x9D"},
        {"shadda on feh", kArabic + "\x71\x61" + kAscii, "\xD9\x81\xD9\x91"},
        // The Greek set's marks, in any field; dasia too.
        {"tonos on alpha", kGreek + "\x22\x41" + kAscii, "\xCE\x91\xCC\x81"},
        {"precomposed alpha with tonos", kGreek + "\x22\x41" + kAscii, "\xCE\x86", Way::Write},
        {"dasia on alpha", kGreek + "\x26\x61" + kAscii, "\xCE\xB1\xCC\x94"},
        {"alpha with dasia and perispomeni", kGreek + "\x26\x24\x61" + kAscii, "\xCE\xB1\xCC\x94\xCD\x82"},
        {"precomposed alpha with dasia and perispomeni", kGreek + "\x26\x24\x61" + kAscii, "\xE1\xBC\x87",
         Way::Write},
        {"a Greek word with eta with tonos", kGreek + "\x46\x6E\x6E\x6A\x70\x6C\x6D\x22\x6A" + kAscii,
         "\xCE\x95\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD\xCE\xB9\xCE\xBA\xCE\xAE", Way::Write},
        // G1 stays ANSEL whatever G0 holds; only a G1 escape changes it.
        {"ANSEL acute after a Cyrillic G0", kCyrillic + "\xE2\x41" + kAscii, "\xD0\xB0\xCC\x81", Way::Read},
        {"ESC ) ! E designates ANSEL to G1", kEsc + ")!E\xE2" "a", "a\xCC\x81", Way::Read},
        {"ESC ) E, the shorthand, read as ESC ) ! E", kEsc + ")E\xE2" "a", "a\xCC\x81", Way::Read},
        // The zero width joiner in an Arabic run, with ANSEL or Extended Arabic in G1.
        {"joiner with ANSEL in G1", kArabic + "\x41\x8D\x42" + kAscii, "\xD8\xA1\xE2\x80\x8D\xD8\xA2", Way::Read},
        {"joiner with Extended Arabic in G1", kArabic + kEsc + ")4\x41\x8D\xA1" + kAscii,
         "\xD8\xA1\xE2\x80\x8D\xDB\xBD", Way::Read},
        // Vietnamese: the horn joins its u or o, the tone mark goes before it.
        {"Nguoi with horn letters", "Ng\xBD\xE1\xBCi", "Ng\xC6\xB0\xC6\xA1\xCC\x80i"},
        {"Nguoi with combining horns", "Ng\xBD\xE1\xBCi", "Ngu\xCC\x9Bo\xCC\x9B\xCC\x80i", Way::Write},
        {"horn after the tone mark", "\xE1\xBC", "o\xCC\x80\xCC\x9B", Way::Write},
        // ß is 0xC7 in MARC-8.
        {"sharp s", "Stra\xC7" "e", "Stra\xC3\x9F" "e"},
        // NUL is the same octet in MARC-8 and UTF-8, in any set, and a base for marks.
        {"NUL", std::string("a\0b", 3), std::string("a\0b", 3)},
        {"NUL in a Cyrillic run", kCyrillic + std::string("A\0B", 3) + kAscii, std::string("\xD0\xB0\0\xD0\xB1", 5),
         Way::Read},
        {"acute on NUL", std::string("\xE2\0", 2), std::string("\0\xCC\x81", 3)},
    };
    return cases;
}

TEST(ScriptMarksTest, EachCaseReadsAndWritesInA500AndAn880) {
    for (const Case& c : Cases()) {
        for (const std::string tag : {"500", "880"}) {
            SCOPED_TRACE(std::string(c.what) + " in a " + tag);
            Utf8MarcRecordClass record;
            if (c.way != Way::Write) {
                std::string indicators = "  ", field = kD + "a" + c.marc8;
                bool changed = false, error = false;
                record.TranslateMarc2Utf8OneField("a", tag, indicators, field, changed, error);
                EXPECT_PRED_FORMAT2(SameBytes, field, kD + "a" + c.utf8);
                EXPECT_FALSE(error);
            }
            if (c.way != Way::Read) {
                record.CharacterSetOut("M");
                std::string codes, field = kD + "a" + c.utf8;
                bool changed = false, error = false;
                record.TranslateUtf82MarcOneField(codes, tag, field, changed, error);
                EXPECT_PRED_FORMAT2(SameBytes, field, kD + "a" + c.marc8);
                EXPECT_FALSE(error);
            }
        }
    }
}

// A record loaded in MARC-8 and brought into UTF-8.
std::string LoadedInUtf8(const std::string& marc8Field, std::vector<LoadWarning>* warnings = nullptr) {
    Utf8MarcRecordClass record;
    record.MarcRecordIn(MakeRecord({{"001", "1"}, {"500", "  " + kD + "a" + marc8Field}},
                                   testing_support::kMarc8Leader));
    if (warnings != nullptr) *warnings = record.LoadWarnings();
    record.FldFindFirst("500");
    return record.FldText();
}

// Every character of two and three octets is asked as its code point: the marks of
// U+03xx, the Hebrew points, the Arabic vowels and U+FB1E, U+FE20-FE23 have their
// class, the letters beside them none; octets that are no character have none.
TEST(ScriptMarksTest, TheClassOfAMarkIsThatOfItsCodePoint) {
    int marks = 0;
    for (char32_t cp = 0x80; cp <= 0xFFFF; ++cp) {
        if (cp >= 0xD800 && cp <= 0xDFFF) continue;
        const std::string utf8 = translation::CodePointToUtf8(cp);
        const auto lead = static_cast<unsigned char>(utf8[0]);
        const bool asked = utf8.size() == 2 ? lead == 0xCC || lead == 0xCD || lead == 0xD6 || lead == 0xD7 || lead == 0xD9
                                            : lead == 0xEF;
        const int expected = asked ? translation::MarkClassOfCodePoint(cp) : -1;
        ASSERT_EQ(translation::MarkClassOfUtf8(utf8), expected) << "U+" << std::hex << static_cast<unsigned>(cp);
        marks += expected >= 0 ? 1 : 0;
    }
    EXPECT_GT(marks, 50);
    EXPECT_GE(translation::MarkClassOfUtf8("\xD6\xB0"), 0);   // sheva
    EXPECT_GE(translation::MarkClassOfUtf8("\xD9\x8E"), 0);   // fatha
    EXPECT_EQ(translation::MarkClassOfUtf8("\xD7\x90"), -1);  // alef
    EXPECT_EQ(translation::MarkClassOfUtf8("\xD8\xA7"), -1);  // Arabic alef
    for (const std::string damaged : {"\xCC", "\xCC\x41", "\xD9\xC0", "\xEF\xB8", "\xEF\xB8\x41"}) {
        EXPECT_EQ(translation::MarkClassOfUtf8(damaged), -1) << testing::PrintToString(damaged);
    }
}

TEST(ScriptMarksTest, TheShorthandEscapeIsReadWithAWarning) {
    std::vector<LoadWarning> warnings;
    EXPECT_PRED_FORMAT2(SameBytes, LoadedInUtf8(kEsc + ")E\xE2" "a", &warnings), kD + "aa\xCC\x81");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].Kind, LoadWarningKind::AnselShorthandDesignation);
    EXPECT_PRED_FORMAT2(SameBytes, LoadedInUtf8(kEsc + ")!E\xE2" "a", &warnings), kD + "aa\xCC\x81");
    EXPECT_TRUE(warnings.empty());
}

// A record loaded in UTF-8, written in its own set or in MARC-8.
struct Written {
    std::string field;  // the 500 as written
    std::string record;
};

Written LoadAndWrite(const std::string& utf8Field, const std::string& out) {
    Utf8MarcRecordClass record;
    record.MarcRecordIn(MakeRecord({{"001", "1"}, {"500", "  " + kD + "a" + utf8Field}}));
    if (out != "U") record.CharacterSetOut(out);
    Written w;
    record.FldFindFirst("500");
    w.field = record.FldText();
    w.record = record.MarcRecordOut();
    return w;
}

TEST(ScriptMarksTest, SharpSStaysOnLoad) {
    EXPECT_PRED_FORMAT2(SameBytes, LoadAndWrite("Stra\xC3\x9F" "e der Sonne", "U").field,
                        kD + "aStra\xC3\x9F" "e der Sonne");
    EXPECT_PRED_FORMAT2(SameBytes, LoadAndWrite("Stra\xC3\x9F" "e der Sonne", "M").field,
                        kD + "aStra\xC7" "e der Sonne");
    // The substitution's other rows stay.
    EXPECT_PRED_FORMAT2(SameBytes, LoadAndWrite("\xE2\x80\x9Fquoted\xE2\x80\x9D", "U").field, kD + "a\"quoted\"");
}

TEST(ScriptMarksTest, ADoubleWidthMarkKeepsTheBlanksOfItsField) {
    EXPECT_PRED_FORMAT2(SameBytes, LoadAndWrite("i\xCD\xA1" "a   R", "U").field,
                        kD + "ai\xEF\xB8\xA0" "a\xEF\xB8\xA1   R");
}

TEST(ScriptMarksTest, ADoubleWidthMarkWithNoLetterAfterItEndsItsSubfield) {
    // x, double inverted breve, acute; then $b: the right half stays in $a.
    EXPECT_PRED_FORMAT2(SameBytes, LoadAndWrite("x\xCD\xA1\xCC\x81" + kD + "bt", "U").field,
                        kD + "ax\xEF\xB8\xA0\xCC\x81\xEF\xB8\xA1" + kD + "bt");
}

TEST(ScriptMarksTest, Field066NamesTheSubscriptSuperscriptAndScriptSets) {
    Utf8MarcRecordClass record;
    record.MarcRecordIn(MakeRecord({{"001", "1"},
                                    {"500", "  " + kD + "aH\xE2\x82\x82O, m\xC2\xB2"},
                                    {"880", "  " + kD + "6500-01" + kD + "a\xD7\x90"}}));
    record.CharacterSetOut("M");
    ASSERT_TRUE(record.FldFindFirst("066"));
    EXPECT_PRED_FORMAT2(SameBytes, record.FldText(), kD + "cb" + kD + "cp" + kD + "c(2");
}

// The run's road for a MARC-8 record: loaded into UTF-8, written in MARC-8.
TEST(ScriptMarksTest, ANulStaysOneOctetFromMarc8ThroughUtf8ToMarc8) {
    const std::string field = "  " + kD + "a" + std::string("x\0y", 3);
    Utf8MarcRecordClass record;
    record.MarcRecordIn(MakeRecord({{"001", "1"}, {"500", field}}, testing_support::kMarc8Leader));
    record.CharacterSetOut("M");
    EXPECT_PRED_FORMAT2(SameBytes, record.MarcRecordOut(),
                        MakeRecord({{"001", "1"}, {"500", field}}, testing_support::kMarc8Leader));
}

TEST(ScriptMarksTest, PointedHebrewRoundTripsThroughMarc8) {
    const std::string shalom = "\xD7\xA9\xD6\xB8\xD7\x81\xD7\x9C\xD7\x95\xD6\xB9\xD7\x9D";
    const Written m = LoadAndWrite(shalom, "M");
    Utf8MarcRecordClass again;
    again.MarcRecordIn(m.record);
    again.CharacterSetOut("U");
    again.FldFindFirst("500");
    EXPECT_PRED_FORMAT2(SameBytes, again.FldText(), kD + "a" + shalom);
}

}  // namespace
}  // namespace quillmark
