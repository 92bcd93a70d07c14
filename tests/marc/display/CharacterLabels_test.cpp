// Character labels in both directions: the label table in UTF-8 and MARC-8 text,
// Hebrew and Arabic labels, escape sequences in MARC-8 text, and reading back.
#include <gtest/gtest.h>

#include <string>

#include "chars/Utf8CharClass.h"
#include "marc/Utf8MarcRecordClass.h"

namespace quillmark {
namespace {

std::string U(const char* hex) { return Utf8CharClass::UcsHex2Utf8(hex); }

struct Labels : ::testing::Test {
    Utf8MarcRecordClass utf8;
    Utf8MarcRecordClass marc8;
    Utf8MarcRecordClass marc8V;
    void SetUp() override {
        marc8.CharacterSetOut("M");
        marc8V.CharacterSetOut("V");
    }
};

TEST_F(Labels, Utf8MarksFollowTheirBaseAndSpacingMarksAreLabelled) {
    EXPECT_EQ(utf8.TranslateDiacriticsIntoLabels(""), "");
    EXPECT_EQ(utf8.TranslateDiacriticsIntoLabels("plain text"), "plain text");
    EXPECT_EQ(utf8.TranslateDiacriticsIntoLabels("e" + U("0301")), "e<-acute->");
    EXPECT_EQ(utf8.TranslateDiacriticsIntoLabels("a_b~^"),
              "a<-underscore (spacing)->b<-tilde (spacing)-><-circumflex (spacing)->");
    EXPECT_EQ(utf8.TranslateDiacriticsIntoLabels(U("0142") + "od" + U("00B0")), "<-l slash->od<-degree->");
    EXPECT_EQ(utf8.TranslateDiacriticsIntoLabels("a" + U("200F") + "b" + U("202E")), "a<-RTL->b<-RTLO->");
    // A precomposed letter outside the table is left as it is.
    EXPECT_EQ(utf8.TranslateDiacriticsIntoLabels("caf" + U("00E9")), "caf" + U("00E9"));
}

TEST_F(Labels, HebrewAndArabicLabels) {
    struct Case {
        const char* hex;
        std::string label;
    };
    const Case cases[] = {
        {"05D0", "<-Hebrew letter alef->"},
        {"05F4", "<-Hebrew punctuation gershayim->"},
        {"0591", "<-Hebrew accent etnahta->"},
        {"05B6", "<-Hebrew point sergol->"},
        {"05F0", "<-Hebrew ligature Yiddish double vav->"},
        {"0600", "<-Arabic number sign->"},
        {"060C", "<-Arabic comma->"},
        {"06FF", "<-Arabic letter heh with inverted v->"},
        {"0660", "<-Arabic digit 0->"},
        {"06F0", "<-Arabic digit 0 extended->"},
        {"06F8", "<-Arabic  digit 8 extended->"},
        {"0670", "<-Arabic letter superscirpt alef->"},
        {"0691", "<-Arabic letterr rreh->"},
        {"06B9", "<-Arabic letter noon with dot->"},
        {"0696", "<-Arabic letter reh with dot below and dot above->"},
        {"0697", "<-Arabic letter reh with dot below and dot above->"},
        {"0692", "<-Arabic letter reh with small V->"},
        {"06CE", "<-Arabic letter yeh with small v->"},
        // No label: the character itself.
        {"0590", U("0590")},
        {"05A2", U("05A2")},
        {"0604", U("0604")},
        {"0041", "A"},
        {"0434", U("0434")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf8.TranslateDiacriticsIntoLabels("x" + U(c.hex) + "y"), "x" + c.label + "y") << c.hex;
    }
}

TEST_F(Labels, Marc8MarksStandBeforeTheirBaseAndFollowTheSet) {
    EXPECT_EQ(marc8.TranslateDiacriticsIntoLabels("\xE2" "e"), "<-acute->e");
    EXPECT_EQ(marc8.TranslateDiacriticsIntoLabels("\xC0"), "<-degree->");
    EXPECT_EQ(marc8V.TranslateDiacriticsIntoLabels("\x90"), "<-degree->");
    EXPECT_EQ(marc8V.TranslateDiacriticsIntoLabels("\xC0"), "\xC0");
}

TEST_F(Labels, Marc8TextInOtherSetsIsNotTakenForDiacritics) {
    // Cyrillic in G1 (ESC ) N): 0xE2 is a Cyrillic letter, not an acute; back to
    // ANSEL (ESC ) E) it is the acute again.
    const std::string cyr = "\x1B)N\xE2\x1B)E\xE2" "a";
    EXPECT_EQ(marc8.TranslateDiacriticsIntoLabels(cyr), "\x1B)N\xE2\x1B)E<-acute->a");
    // Hebrew in G0 (ESC ( 2): "^" and "_" there are Hebrew bytes; ESC s returns to ASCII.
    EXPECT_EQ(marc8.TranslateDiacriticsIntoLabels("\x1B(2^_\x1Bs_"), "\x1B(2^_\x1Bs<-underscore (spacing)->");
    // EACC octets (ESC $ 1) are never labelled.
    EXPECT_EQ(marc8.TranslateDiacriticsIntoLabels("\x1B$1!0~\x1B(B~"), "\x1B$1!0~\x1B(B<-tilde (spacing)->");
}

TEST_F(Labels, LabelsReadBack) {
    EXPECT_EQ(utf8.TranslateLabelsIntoDiacritics(""), "");
    EXPECT_EQ(utf8.TranslateLabelsIntoDiacritics("a_b"), "a_b");
    EXPECT_EQ(utf8.TranslateLabelsIntoDiacritics("x<-acute->y"), "x\xCC\x81y");
    EXPECT_EQ(marc8.TranslateLabelsIntoDiacritics("x<-acute->y"), "x\xE2y");
    EXPECT_EQ(utf8.TranslateLabelsIntoDiacritics("<-degree->"), "\xC2\xB0");
    EXPECT_EQ(marc8V.TranslateLabelsIntoDiacritics("<-degree->"), "\x90");
    EXPECT_EQ(marc8.TranslateLabelsIntoDiacritics("<-degree->"), "\xC0");
    for (const char* unchanged : {"<-ACUTE->", "<- acute->", "<-acute", "<->", "<-->", "<-acute <-foo->",
                                  "<-Arabic digit 8 extended->", "<-Arabic letter superscript alef->"}) {
        EXPECT_EQ(utf8.TranslateLabelsIntoDiacritics(unchanged), unchanged);
    }
    EXPECT_EQ(marc8.TranslateLabelsIntoDiacritics("<-underscore (spacing)-><-circumflex (spacing)->"), "_^");
    EXPECT_EQ(utf8.TranslateLabelsIntoDiacritics("a<-RTL->b"), "a\xE2\x80\x8F" "b");
    EXPECT_EQ(utf8.TranslateLabelsIntoDiacritics("<-Hebrew letter alef->"), "\xD7\x90");
    EXPECT_EQ(utf8.TranslateLabelsIntoDiacritics("<-Arabic  digit 8 extended->"), "\xDB\xB8");
    EXPECT_EQ(utf8.TranslateLabelsIntoDiacritics("<-Arabic letter superscirpt alef->"), "\xD9\xB0");
    EXPECT_EQ(utf8.TranslateLabelsIntoDiacritics("<-Arabic letter reh with dot below and dot above->"), "\xDA\x96");
    EXPECT_EQ(utf8.TranslateLabelsIntoDiacritics("<-acute-><-grave->"), "\xCC\x81\xCC\x80");
    EXPECT_EQ(utf8.TranslateLabelsIntoDiacritics("<-<-grave->"), "<-\xCC\x80");
    EXPECT_EQ(utf8.TranslateLabelsIntoDiacritics("<-a<-grave->->"), "<-a\xCC\x80->");
    EXPECT_EQ(utf8.TranslateLabelsIntoDiacritics("<-acute->->"), "\xCC\x81->");
}

TEST_F(Labels, Marc8RecordsGetNoUtf8FromLabels) {
    // MARC-8 has no form of the bidirectional marks, and UTF-8 octets of a Hebrew
    // or Arabic character would mix encodings: such labels stay as written.
    EXPECT_EQ(marc8.TranslateLabelsIntoDiacritics("a<-RTL->b"), "a<-RTL->b");
    EXPECT_EQ(marc8.TranslateLabelsIntoDiacritics("<-Hebrew letter alef->"), "<-Hebrew letter alef->");
}

TEST_F(Labels, EveryLabelledCharacterReadsBack) {
    // Every character of the two blocks and every special character of the table:
    // labelled and read back, each is itself again, except U+0697, which shares
    // its label with U+0696.
    std::string all;
    for (int cp = 0x0590; cp <= 0x06FF; ++cp) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "%04X", cp);
        all += U(hex) + " ";
    }
    for (const char* hex : {"02BC", "02BB", "02B9", "02BA", "00B7", "266D", "01A0", "01AF", "00D8", "0141",
                            "0110", "00DE", "00C6", "0152", "0142", "00F8", "0111", "00FE", "00E6", "0153",
                            "0131", "00A3", "00F0", "01A1", "01B0", "00B0", "2113", "266F", "00BF", "00A1",
                            "0309", "0300", "0301", "0302", "0303", "0304", "0306", "0307", "0308", "030C",
                            "030A", "FE20", "FE21", "0315", "030B", "0310", "0327", "0328", "0323", "0324",
                            "0325", "0333", "0332", "0326", "031C", "032E", "FE22", "FE23", "0313", "200F",
                            "200E", "202A", "202B", "202C", "202D", "202E", "005F", "007E", "005E"}) {
        all += "a" + U(hex);
    }
    const std::string labelled = utf8.TranslateDiacriticsIntoLabels(all);
    EXPECT_NE(labelled.find("<-Hebrew letter tav->"), std::string::npos);
    std::string expected = all;
    const std::string u0697 = U("0697");
    expected.replace(expected.find(u0697), u0697.size(), U("0696"));
    EXPECT_EQ(utf8.TranslateLabelsIntoDiacritics(labelled), expected);

    // MARC-8: every byte of the table.
    std::string bytes;
    for (int b = 0xA1; b <= 0xFE; ++b) bytes += static_cast<char>(b);
    bytes += "_~^";
    EXPECT_EQ(marc8.TranslateLabelsIntoDiacritics(marc8.TranslateDiacriticsIntoLabels(bytes)), bytes);
}

}  // namespace
}  // namespace quillmark
