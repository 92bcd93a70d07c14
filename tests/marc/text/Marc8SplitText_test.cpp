// Text services that cut MARC-8 text into pieces (words, sentences, subfields,
// the nonfiling part) read each piece in the sets in force where it begins:
// letters of a Cyrillic run in a later piece keep their octets, and escape
// sequences are no nonfiling characters.
#include <gtest/gtest.h>

#include <string>

#include "marc/Utf8MarcRecordClass.h"
#include "support/MarcBytes.h"

namespace quillmark {
namespace {

using testing_support::kD;
using testing_support::kEsc;

class Marc8PiecesTest : public ::testing::Test {
protected:
    void SetUp() override { r.CharacterSetOut("M"); }
    Utf8MarcRecordClass r;
};

TEST_F(Marc8PiecesTest, TitleCaseLeavesLaterWordsOfAScriptRun) {
    // Cyrillic letters stand at the octets of ASCII letters.
    EXPECT_EQ(r.SafeTitleCase(kEsc + "(Nabc def" + kEsc + "(B ghi", "*OF*"), kEsc + "(Nabc def" + kEsc + "(B Ghi");
    EXPECT_EQ(r.SafeTitleCase("x " + kEsc + "(Nl'abc" + kEsc + "(B", "*OF*"), "X " + kEsc + "(Nl'abc" + kEsc + "(B");
}

TEST_F(Marc8PiecesTest, SentenceCaseLeavesLaterSentencesOfAScriptRun) {
    EXPECT_EQ(r.SafeSentenceCase(kEsc + "(Nabc. def" + kEsc + "(B. ghi"), kEsc + "(Nabc. def" + kEsc + "(B. Ghi");
}

TEST_F(Marc8PiecesTest, NonfilingCountSkipsEscapesAndKeepsTheSets) {
    std::string indicators = "14";
    EXPECT_EQ(r.RemoveNonfilingCharacters("B", "245", indicators, kD + "a" + kEsc + "(NThe bxyz" + kEsc + "(B", true),
              kD + "a" + kEsc + "(Nbxyz" + kEsc + "(B");
    EXPECT_EQ(indicators, "10");
    // An escape inside the nonfiling part is kept for the text after it.
    indicators = "13";
    EXPECT_EQ(r.RemoveNonfilingCharacters("B", "245", indicators, kD + "aL'" + kEsc + "(NAbc", true),
              kD + "a" + kEsc + "(Nbc");
    // An EACC character is one character of three octets.
    indicators = "12";
    EXPECT_EQ(r.RemoveNonfilingCharacters("B", "245", indicators, kD + "a" + kEsc + "$1!0!!0\"x", false),
              kD + "a" + kEsc + "$1x");
}

TEST_F(Marc8PiecesTest, FieldFormsReadEachSubfieldInItsSets) {
    // The run opened in $a goes on in $b: its octets are no Latin letters.
    const std::string field = kD + "a" + kEsc + "(Nabc" + kD + "bdef" + kEsc + "(B";
    std::string returned;
    const std::string form = r.NormalizeWholeField("V", "A", "150", "  ", field, returned);
    EXPECT_EQ(form.find("DEF"), std::string::npos) << form;
    EXPECT_NE(form.find("def"), std::string::npos) << form;
    EXPECT_EQ(returned, field);
    const std::string naco = r.GenerateNacoFormFromRaw("150", field);
    EXPECT_EQ(naco.find("DEF"), std::string::npos) << naco;
    // After the comma of a name.
    const std::string name = r.NormalizeWholeField("P", "A", "100", "1 ", kD + "a" + kEsc + "(Nab, cd" + kEsc + "(B", returned);
    EXPECT_EQ(name.find("CD"), std::string::npos) << name;
    // Latin subfields are not affected.
    EXPECT_EQ(r.NormalizeWholeField("V", "A", "150", "  ", kD + "aabc" + kD + "bdef", returned), "ABC DEF");
}

}  // namespace
}  // namespace quillmark
