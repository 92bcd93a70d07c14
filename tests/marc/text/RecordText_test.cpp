// The record's text services with the real character object, in UTF-8 and in
// MARC-8 records, and the members that read the record's current field.
#include <gtest/gtest.h>

#include <string>

#include "marc/Utf8MarcRecordClass.h"
#include "platform/Error.h"
#include "support/MarcBytes.h"

namespace quillmark {
namespace {

using testing_support::kD;
// Passed in as the value variable of CharIsNumeric below, to see that it comes back unchanged.
constexpr int kNoValue = -99;
std::string B(unsigned b) { return std::string(1, static_cast<char>(b)); }

// One record goes through the sets in turn, so each block also shows that CharacterSetOut takes
// effect at once for the members called after it.
TEST(RecordTextTest, SpecialCharactersFollowTheRecordsEncoding) {
    Utf8MarcRecordClass r;
    EXPECT_EQ(r.MarcUmlaut(), Utf8CharClass::Utf8Umlaut());
    EXPECT_EQ(r.MarcRightToLeftMarker(), Utf8CharClass::Utf8RightToLeftMarker());
    EXPECT_EQ(r.MarcTverdiiZnak(), Utf8CharClass::Utf8TvyerdiZnak());
    EXPECT_EQ(r.MarcNonSortBegin(), "\xC2\x98");
    EXPECT_EQ(r.MarcNonSortEnd(), "\xC2\x9C");
    // These five are joined into one string so that the same comparison can be repeated after the
    // switch to MARC-8, where they must not change.
    const std::string fixed = r.MarcDelimiter() + r.MarcEndOfField() + r.MarcEndOfRecord() + r.MarcFill() + r.MarcEscape();
    EXPECT_EQ(fixed, "\x1F\x1E\x1D|\x1B");

    r.CharacterSetOut("M");
    EXPECT_EQ(r.MarcUmlaut(), Utf8CharClass::Marc8Umlaut());
    EXPECT_EQ(r.MarcDegree(), Utf8CharClass::Marc8Degree("M"));
    // Standard MARC-8 needs an escape to the superscripts and one back, while Voyager has a single
    // octet for such a digit, as checked for the two below.
    EXPECT_EQ(r.MarcSuperscript1(), "\x1Bp1\x1Bs");
    // Direction marks and double-width marks have no MARC-8 form here, so they come out empty
    // rather than as UTF-8 octets in a MARC-8 record.
    for (const std::string& s : {r.MarcRightToLeftMarker(), r.MarcLeftToRightMarker(), r.MarcLeftToRightEmbedding(),
                                 r.MarcPopDirectionalFormatting(), r.MarcRightToLeftEmbedding(),
                                 r.MarcLeftToRightOverride(), r.MarcRightToLeftOverride(), r.MarcDoubleWidthTilde(),
                                 r.MarcDoubleWidthLigature()}) {
        EXPECT_EQ(s, "");
    }
    EXPECT_EQ(r.MarcNonSortBegin(), B(0x88));
    EXPECT_EQ(r.MarcDelimiter() + r.MarcEndOfField() + r.MarcEndOfRecord() + r.MarcFill() + r.MarcEscape(), fixed);

    r.CharacterSetOut("V");
    EXPECT_EQ(r.MarcDegree(), B(0x90));
    EXPECT_EQ(r.MarcSuperscript2(), B(0xC2));
    EXPECT_EQ(r.MarcAcute(), Utf8CharClass::Marc8Acute());
    // Sets "O" and "L" share some characters with "M": the degree sign and gamma are compared with
    // the "M" forms, while the script l has an octet of its own under "O".
    r.CharacterSetOut("O");
    EXPECT_EQ(r.MarcLScript(), B(0xBE));
    EXPECT_EQ(r.MarcDegree(), Utf8CharClass::Marc8Degree("M"));
    r.CharacterSetOut("L");
    EXPECT_EQ(r.MarcGamma(), Utf8CharClass::Marc8Gamma("M"));
}

// A new record reads its text as UTF-8 until CharacterSetOut says otherwise, so the first checks
// need no setup.
TEST(RecordTextTest, NormStringInBothEncodings) {
    Utf8MarcRecordClass r;
    EXPECT_EQ(r.NormString("Jos\xC3\xA9, Ana", true), "JOSE ANA");
    EXPECT_EQ(r.NormString("Smith, John, 1900-1950.", true), "SMITH JOHN 1900 1950");
    EXPECT_EQ(r.NormStringNaco("Smith, John,", true, "P", "A", "100", "a"), "SMITH, JOHN");
    EXPECT_EQ(r.RemoveDiacritics("e\xCC\x81"), "e");
    r.CharacterSetOut("M");
    EXPECT_EQ(r.NormString("Caf" + B(0xE2) + "e", true), "CAFE");
    EXPECT_TRUE(r.IsTrue("yes"));
    r.CharacterSetOut("L");
    EXPECT_EQ(r.NormString("Jos\xE9", true), "JOSE");  // never the empty form that matches everything
    EXPECT_TRUE(r.IsTrue("True"));
}

// The setter trims blanks and accepts lower case before it checks. "Q" is refused as a stored
// scheme, although the robustness test passes it to NormalizeWholeField directly.
TEST(RecordTextTest, NormalizationSchemeRefusesOtherLettersBeforeStoring) {
    Utf8MarcRecordClass r;
    EXPECT_EQ(r.NormalizationScheme(), "V");
    r.NormalizationScheme("p");
    EXPECT_EQ(r.NormalizationScheme(), "P");
    r.NormalizationScheme(" v ");
    EXPECT_EQ(r.NormalizationScheme(), "V");
    // A plain try block is used because the number and source of the error are checked, not just
    // its type. FAIL leaves the test at once if nothing is thrown.
    try {
        r.NormalizationScheme("Q");
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.Number(), 380);
        EXPECT_EQ(e.Source(), "MarcClass");
    }
    EXPECT_EQ(r.NormalizationScheme(), "V");
    std::string returned;
    // The text may come without any delimiter and is then normalized as it stands.
    EXPECT_EQ(r.NormalizeWholeField("V", "A", "100", "1 ", "Smith, John", returned), "SMITH JOHN");
}

TEST(RecordTextTest, CharacterMembersUseTheRealTables) {
    Utf8MarcRecordClass r;
    EXPECT_TRUE(r.CharIsAlpha("\xE4\xB8\x80"));
    // U+00AA has category "ZZ" in the table, as checked below, so it does not count as a letter.
    EXPECT_FALSE(r.CharIsAlpha("\xC2\xAA"));
    // U+1F88 and U+01C5 are both title-case letters in Unicode, yet the first counts as a capital
    // and the second does not.
    EXPECT_TRUE(r.CharIsUpper("\xE1\xBE\x88"));
    EXPECT_FALSE(r.CharIsUpper("\xC7\x85"));
    int v = 0;
    EXPECT_TRUE(r.CharIsNumeric("\xD9\xA3", v));
    EXPECT_EQ(v, 3);
    EXPECT_EQ(r.CharCategory("\xC2\xAA"), "ZZ");
    EXPECT_EQ(r.LastNondiacriticCharacter("e\xCC\x81"), "e");
    EXPECT_EQ(r.SafeLCase("\xC4\xB0" "B"), "ib");
    // The part after the hyphen is raised as well, but the second word is left alone.
    EXPECT_EQ(r.UCaseFirstWord("jean-paul sartre", true), "Jean-Paul sartre");
    // Words in the starred list keep their case even at the start of the title, so "the" stays
    // lower.
    EXPECT_EQ(r.SafeTitleCase("the history of rome", "*OF*THE*"), "the History of Rome");
    EXPECT_EQ(r.SafeSentenceCase("HELLO WORLD. THIS IS IT."), "Hello world. This is it.");
    EXPECT_EQ(r.LengthInCharacters("A\xC3\xA9\xE2\x82\xAC" "B"), 4);
    // The qualifier in parentheses goes, and the accent is written as a mark after the "e" even
    // though the input had the composed letter.
    EXPECT_EQ(r.AbbreviatePlaceName("Qu\xC3\xA9" "bec (Province)", false), "Que\xCC\x81" "bec");
    EXPECT_EQ(r.SubstituteRegularCharacters("\xC7\x84"), "Dz");
    r.CharacterSetOut("M");
    EXPECT_EQ(r.SafeUCase(B(0xB5) + "on"), B(0xA5) + "ON");
    // The same octets now count one by one: 1 + 2 + 3 + 1 = 7, against 4 characters in UTF-8.
    EXPECT_EQ(r.LengthInCharacters("A\xC3\xA9\xE2\x82\xAC" "B"), 7);
    // The accent is supplied though the input has none, and in MARC-8 it stands before its letter.
    EXPECT_EQ(r.AbbreviatePlaceName("Quebec (Province)", false), "Qu" + B(0xE2) + "ebec");
}

// Without a current field the form is empty; FldAdd makes the new field current. The second
// indicator, 4, skips "The ", and $c does not take part in the form, which leaves "TITLE". The
// indicators read back as "14", so making the forms did not change them.
TEST(RecordTextTest, FieldFormsOfTheCurrentField) {
    Utf8MarcRecordClass r;
    EXPECT_EQ(r.FldNorm(), "");
    r.FldAdd("245", "14", kD + "aThe title /" + kD + "cby X.");
    ASSERT_GE(r.FldPointer(), 0);
    EXPECT_EQ(r.FldNorm(), "TITLE");
    EXPECT_EQ(r.FldNormNaco(), kD + "aTITLE");
    EXPECT_EQ(r.FldInd(), "14");
}

TEST(RecordTextTest, VernacularAndLinkTestsOfTheCurrentField) {
    Utf8MarcRecordClass r;
    // Starts nonempty to show that the call clears it even when there is no current field.
    std::string scripts = "x";
    EXPECT_FALSE(r.FldCharacterizeVernacularData(scripts));
    EXPECT_EQ(scripts, "");
    EXPECT_EQ(r.FldTagTrue(), "");
    // In field 880 the true tag is read from $6, here 245. The field holds one Cyrillic and one
    // Greek letter, which give "R" and "G".
    r.FldAdd("880", "10", kD + "6245-01/(N" + kD + "a\xD0\x96" "abc" + kD + "b\xCE\xB1");
    EXPECT_EQ(r.FldTagTrue(), "245");
    EXPECT_TRUE(r.FldContainsVernacularData());
    EXPECT_TRUE(r.FldCharacterizeVernacularData(scripts));
    EXPECT_EQ(scripts, "RG");
    // The new field becomes the current one, so the answers below are about 650 and no longer
    // about 880.
    r.FldAdd("650", " 0", kD + "aLatin only");
    EXPECT_EQ(r.FldTagTrue(), "650");
    EXPECT_FALSE(r.FldContainsVernacularData());
}

// An authority record (leader/06 "z") for the $w tests.
void MakeAuthority(Utf8MarcRecordClass& r) { r.Leader("00000nz  a2200000n  4500"); }

// The tests read $w by position: "e" in the third place marks a former heading and "b" in the
// fourth a suppressed reference. A $w that is too short or empty gives false. FldFormerHeading
// accepts tag 100 as well, while FldIsFormerHeading turns it down.
TEST(RecordTextTest, ControlSubfieldTestsOfAuthorityReferences) {
    struct Case { const char* tag; std::string w; bool former; bool isFormer; bool suppressed; };
    const Case cases[] = {
        {"400", "nne", true, true, false},  {"400", "nnnb", false, false, true}, {"400", "a", false, false, false},
        {"400", "", false, false, false},   {"100", "nne", true, false, false},
    };
    for (const auto& c : cases) {
        // A fresh record for each row keeps the field and subfield pointer of the row before from
        // affecting it.
        Utf8MarcRecordClass r;
        MakeAuthority(r);
        r.FldAdd(c.tag, "1 ", kD + "w" + c.w + kD + "aDoe, Jane");
        ASSERT_GE(r.FldPointer(), 0);
        r.SfdPointer(1);
        // The pointer is read back and compared after the three tests: they look into $w but must
        // leave the caller's current subfield where it was.
        const int before = r.SfdPointer();
        EXPECT_EQ(r.FldFormerHeading(), c.former) << c.tag << " " << c.w;
        EXPECT_EQ(r.FldIsFormerHeading(), c.isFormer) << c.tag << " " << c.w;
        EXPECT_EQ(r.FldIsSuppressedReference(), c.suppressed) << c.tag << " " << c.w;
        EXPECT_EQ(r.SfdPointer(), before);
    }
    // Without the authority leader the same tag and $w give false from all three tests.
    Utf8MarcRecordClass bib;
    bib.FldAdd("400", "1 ", kD + "wnne" + kD + "aDoe");
    EXPECT_FALSE(bib.FldFormerHeading());
    EXPECT_FALSE(bib.FldIsFormerHeading());
    EXPECT_FALSE(bib.FldIsSuppressedReference());
}

TEST(RecordTextTest, DeletedSubfieldsHoldNoVernacularDataOfTheField) {
    Utf8MarcRecordClass r;
    r.FldAdd("245", "10", kD + "aLatin" + kD + "b\xD0\x96");
    // Makes $b the current subfield, which both the check and the deletion after it act on; ASSERT
    // stops the test if it is not found.
    ASSERT_TRUE(r.SfdFindFirst("b"));
    EXPECT_TRUE(r.SfdContainsVernacularData());
    r.SfdDelete(false);
    std::string scripts;
    // With $b deleted, just the Latin $a counts, and the script list comes back empty.
    EXPECT_FALSE(r.FldContainsVernacularData());
    EXPECT_FALSE(r.FldCharacterizeVernacularData(scripts));
    EXPECT_EQ(scripts, "");
}

// The record's scheme "V" drops the comma in FldNorm, while FldNormNaco keeps it, along with the
// delimiters and codes. The scheme is still "V" afterwards, so the NACO form does not leave the
// record changed.
TEST(RecordTextTest, AuthorityHeadingFormsWithTheRealTables) {
    Utf8MarcRecordClass r;
    MakeAuthority(r);
    r.FldAdd("100", "1 ", kD + "aSmith, John," + kD + "d1900-1950.");
    EXPECT_EQ(r.FldNorm(), "SMITH JOHN 1900 1950");
    EXPECT_EQ(r.FldNormNaco(), kD + "aSMITH, JOHN" + kD + "d1900 1950");
    EXPECT_EQ(r.NormalizationScheme(), "V");
    // The raw form takes its tag and text as arguments. An open date keeps its hyphen, unlike the
    // closed "1900-1950." above.
    EXPECT_EQ(r.GenerateNacoFormFromRaw("100", kD + "aSmith, John" + kD + "d1900-"), kD + "aSMITH, JOHN" + kD + "d1900-");
    std::string t = "The  End";
    // Case is ignored, and both blanks after the word go with it.
    EXPECT_TRUE(r.RemoveTextFromFront("the", t, false));
    EXPECT_EQ(t, "End");
}

TEST(RecordTextTest, PredicatesAndMarksWithTheRealTables) {
    Utf8MarcRecordClass r;
    EXPECT_TRUE(r.CharIsLower("\xC3\x9F"));
    EXPECT_FALSE(r.CharIsLower("\xC3\x89"));
    EXPECT_TRUE(r.CharIsUpper("\xC3\x89"));
    EXPECT_FALSE(r.CharIsAlpha("\xCC\x81"));
    int v = kNoValue;
    EXPECT_FALSE(r.CharIsNumeric("\xC2\xB2", v));
    // U+2163, a Roman numeral, is refused like the superscript two: neither is a decimal digit.
    EXPECT_FALSE(r.CharIsNumeric("\xE2\x85\xA3", v));
    EXPECT_TRUE(r.CharIsNumeric("7", v));
    // Still the starting value after a successful call, since it told CharIsNumeric that no value
    // was wanted.
    EXPECT_EQ(v, kNoValue);
    EXPECT_TRUE(r.StringIsNumeric("\xD9\xA1\xD9\xA9", ""));
    EXPECT_EQ(r.CharCategory("\xF0\x90\x90\x80"), "");
    EXPECT_EQ(r.LastNondiacriticCharacter("a\xE2\x83\x9D"), "\xE2\x83\x9D");
    EXPECT_EQ(r.LastNondiacriticCharacter("\xCC\x81\xCC\x82"), "");
    EXPECT_EQ(r.RemoveDiacritics("a\xCA\xBC" "b\xCA\xB9"), "ab\xCA\xB9");
    // The second character differs, so the result is 2. Read as octets in MARC-8, 0xC3 still
    // agrees and the third octet is the first to differ.
    EXPECT_EQ(r.CLCL("a\xC3\xA9", "a\xC3\xA8"), 2);
    r.CharacterSetOut("M");
    EXPECT_EQ(r.CLCL("a\xC3\xA9", "a\xC3\xA8"), 3);
    EXPECT_TRUE(r.CharIsUpper("\xA2"));
    EXPECT_EQ(r.LastNondiacriticCharacter("\xE2" "e"), "e");
}

}  // namespace
}  // namespace quillmark
