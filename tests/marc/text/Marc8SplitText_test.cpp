// Text services that cut MARC-8 text into pieces (words, sentences, subfields,
// the nonfiling part) read each piece in the sets in force where it begins:
// letters of a Cyrillic run in a later piece keep their octets, and escape
// sequences are no nonfiling characters.
#include <gtest/gtest.h>

#include <string>

#include "marc/Utf8MarcRecordClass.h"

namespace quillmark {
namespace {

#define D "\x1F"
#define ESC "\x1B"

class Marc8PiecesTest : public ::testing::Test {
protected:
    void SetUp() override { r.CharacterSetOut("M"); }
    Utf8MarcRecordClass r;
};

TEST_F(Marc8PiecesTest, TitleCaseLeavesLaterWordsOfAScriptRun) {
    // Cyrillic letters stand at the octets of ASCII letters.
    EXPECT_EQ(r.SafeTitleCase(ESC "(Nabc def" ESC "(B ghi", "*OF*"), ESC "(Nabc def" ESC "(B Ghi");
    EXPECT_EQ(r.SafeTitleCase("x " ESC "(Nl'abc" ESC "(B", "*OF*"), "X " ESC "(Nl'abc" ESC "(B");
}

TEST_F(Marc8PiecesTest, SentenceCaseLeavesLaterSentencesOfAScriptRun) {
    EXPECT_EQ(r.SafeSentenceCase(ESC "(Nabc. def" ESC "(B. ghi"), ESC "(Nabc. def" ESC "(B. Ghi");
}

TEST_F(Marc8PiecesTest, NonfilingCountSkipsEscapesAndKeepsTheSets) {
    std::string indicators = "14";
    EXPECT_EQ(r.RemoveNonfilingCharacters("B", "245", indicators, D "a" ESC "(NThe bxyz" ESC "(B", true),
              D "a" ESC "(Nbxyz" ESC "(B");
    EXPECT_EQ(indicators, "10");
    // An escape inside the nonfiling part is kept for the text after it.
    indicators = "13";
    EXPECT_EQ(r.RemoveNonfilingCharacters("B", "245", indicators, D "aL'" ESC "(NAbc", true),
              D "a" ESC "(Nbc");
    // An EACC character is one character of three octets.
    indicators = "12";
    EXPECT_EQ(r.RemoveNonfilingCharacters("B", "245", indicators, D "a" ESC "$1!0!!0\"x", false),
              D "a" ESC "$1x");
}

TEST_F(Marc8PiecesTest, FieldFormsReadEachSubfieldInItsSets) {
    // The run opened in $a goes on in $b: its octets are no Latin letters.
    const std::string field = D "a" ESC "(Nabc" D "bdef" ESC "(B";
    std::string returned;
    const std::string form = r.NormalizeWholeField("V", "A", "150", "  ", field, returned);
    EXPECT_EQ(form.find("DEF"), std::string::npos) << form;
    EXPECT_NE(form.find("def"), std::string::npos) << form;
    EXPECT_EQ(returned, field);
    const std::string naco = r.GenerateNacoFormFromRaw("150", field);
    EXPECT_EQ(naco.find("DEF"), std::string::npos) << naco;
    // After the comma of a name.
    const std::string name = r.NormalizeWholeField("P", "A", "100", "1 ", D "a" ESC "(Nab, cd" ESC "(B", returned);
    EXPECT_EQ(name.find("CD"), std::string::npos) << name;
    // Latin subfields are not affected.
    EXPECT_EQ(r.NormalizeWholeField("V", "A", "150", "  ", D "aabc" D "bdef", returned), "ABC DEF");
}

}  // namespace
}  // namespace quillmark
