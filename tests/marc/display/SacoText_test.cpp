// Field text as a SACO proposal and as plain ASCII, from MARC-8 and UTF-8
// records, and the field and subfield display kinds that use them.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "marc/Utf8MarcRecordClass.h"
#include "marc/RecordTestSupport.h"

namespace quillmark {
namespace {

using testing_support::Marc;

struct Row {
    std::string in;
    std::string saco;
    std::string plain;
};

void Check(const char* set, const std::vector<Row>& rows) {
    Utf8MarcRecordClass r;
    r.CharacterSetOut(set);
    for (const Row& row : rows) {
        EXPECT_EQ(r.Marc2SacoProposal(row.in), row.saco) << set << " saco " << row.in;
        EXPECT_EQ(r.Marc2PlainText(row.in), row.plain) << set << " plain " << row.in;
    }
}

TEST(SacoTextTest, MarcEightBytes) {
    Check("M", {
                   {"", "", ""},
                   {"Dvor\xE9" "ak", "Dvor{(}hacek{)}ak", "Dvorak"},
                   {"\xA1odz", "{(}slash L{)}odz", "Lodz"},
                   {"(Firm)", "{(}Firm{)}", "(Firm)"},
                   {"45\xA7", "45min.", "45'"},
                   {"x\xA7", "x{(}miagkii znak{)}", "x'"},
                   {"\xA7", "{(}miagkii znak{)}", "'"},
                   {"\xC0", "deg.", "deg."},
                   // The symbols of the SACO column are written as UTF-8, never as
                   // raw Windows-1252 bytes.
                   {"\xC3 1990", "\xC2\xA9 1990", "(c) 1990"},
                   {"a \xAB b", "a \xC2\xB1 b", "a +/- b"},
                   // The script l is written with both its brackets.
                   {"\xC1", "{(}l{)}", "l"},
                   {"a  b", "a b", "a b"},
               });
    Check("V", {
                   {"45\xC0", "45deg.", "450"},
                   {"\xC0", "0", "0"},
                   {"\xC2", "2", "2"},
                   {"\xBE", "beta", "beta"},
               });
}

TEST(SacoTextTest, SubfieldDelimitersInTheProposal) {
    Utf8MarcRecordClass r;
    r.CharacterSetOut("M");
    EXPECT_EQ(r.Marc2SacoProposal(Marc("$aDvor\xE9" "ak")), "Dvor{(}hacek{)}ak");
    EXPECT_EQ(r.Marc2SacoProposal(Marc("$aSmith$bJr.")), "Smith $b Jr.");
    EXPECT_EQ(r.Marc2SacoProposal(Marc("$bSmith")), "$b Smith");
}

TEST(SacoTextTest, Utf8ReducedToLatinMarcEight) {
    Check("U", {
                   {"", "", ""},
                   {"e\xCC\x81", "{(}acute{)}e", "e"},
                   // A precomposed letter is decomposed, not lost.
                   {"Caf\xC3\xA9", "Caf{(}acute{)}e", "Cafe"},
                   {"\xC5\x81\xC3\xB3" "d\xC5\xBA", "{(}slash L{)}{(}acute{)}od{(}acute{)}z", "Lodz"},
                   {"\xC2\xB2", "2", "2"},
                   {"\xCE\xB2", "beta", "beta"},
                   {"\xC2\xA9 1990", "\xC2\xA9 1990", "(c) 1990"},
                   // Other scripts and the right-to-left mark are dropped.
                   {"ab\xD0\xB4\xD7\x90\xD8\xA7\xE4\xB8\xAD" "c\xE2\x80\x8F", "abc", "abc"},
                   // A mark of a dropped character goes with it.
                   {"a\xD0\xB4\xCC\x81", "a", "a"},
                   {"\xCC\x81" "a", "{(}acute{)}a", "a"},
               });
    // The record's mark buffer is empty again afterwards.
    Utf8MarcRecordClass r;
    r.Marc2SacoProposal("\xCC\x81");
    EXPECT_EQ(r.FlushCombiningMarks(), "");
}

TEST(SacoTextTest, DisplayKindsFourElevenAndSeven) {
    Utf8MarcRecordClass r;
    r.FldAdd("150", " 0", Marc("$aDvor\xC3\xA1k (Firm)$0n123$wabc$xHistory"));
    r.FldFindFirst("150");
    EXPECT_EQ(r.FldTextFormatted(4, false, 10, "x", ""), "Dvor(acute)ak (Firm) $x History");
    EXPECT_LT(r.SfdPointer(), 0);  // the walk leaves no current subfield

    r.SfdFindFirst("a");
    EXPECT_EQ(r.SfdTextFormatted(7), "Dvorak (Firm)");
    EXPECT_EQ(r.SfdTextFormatted(4), "Dvor(acute)ak (Firm) $x History");

    r.FldAdd("100", "1 ", Marc("$aDvor\xCC\x8C" "ak"));
    r.FldFindFirst("100");
    EXPECT_EQ(r.FldTextFormatted(11, false, 10, "", ""), "\\u8225?a Dvor<-hacek->ak");
    EXPECT_EQ(r.FldTextFormatted(11, true, 10, "", "").rfind("{\\rtf1", 0), 0u);
}

}  // namespace
}  // namespace quillmark
