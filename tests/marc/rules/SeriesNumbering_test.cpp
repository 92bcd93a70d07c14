// Series numbering: the patterns of a numbering and the caption vocabulary.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "marc/Utf8MarcRecordClass.h"
#include "marc/rules/SeriesVocabulary.h"

namespace quillmark {
namespace {

// Words are split at any run of white space, so doubled blanks in a list don't add to the count.
int WordCount(std::string_view list) {
    std::istringstream in{std::string(list)};
    int n = 0;
    for (std::string word; in >> word;) ++n;
    return n;
}

// This pattern works on the normalized, upper-case text. New-series wording and "etc." are left
// out, and numbers become "0", with neighbouring ones merged: "no. 12, 13 etc." gives "NO 0". A
// lone "v." gives "R" because V by itself reads as a roman numeral.
TEST(SeriesPatternTest, PatternOneFromTheComparisonForm) {
    Utf8MarcRecordClass r;
    const std::pair<const char*, const char*> cases[] = {
        {"n.F., v. 12 etc.", "V 0"}, {"no. 12, 13 etc.", "NO 0"}, {"new ser., v. 3", "V 0"},
        {"", ""},                    {".,;", ""},                 {"xiv", "R"},
        {"XIV", "R"},                {"v.", "R"},                 {"12 etc. etc.", "0"},
        {"Bd. 3, Heft 2", "BD 0 HEFT 0"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(r.ReduceSeriesNumberingToPattern1(in), out) << in;
    // Read after all the reductions, so a scheme that they switched to and left behind would show
    // here.
    EXPECT_EQ(r.NormalizationScheme(), "V");
}

// Here case and inner punctuation survive, so "Bd. 3, Heft 2" keeps its comma. A range or a
// decimal counts as one number, a single capital becomes "A", and only a roman numeral in capitals
// becomes "R": "xiv" stays as it is.
TEST(SeriesPatternTest, PatternTwoAsWritten) {
    const std::pair<const char*, const char*> cases[] = {
        {"v. 1-4", "v. 0"},          {"no. 12.3", "no. 0"},          {"Bd. 3, Heft 2", "Bd. 0, Heft 0"},
        {"pt. B", "pt. A"},          {"Heft 2a", "Heft 0a"},          {"v. 12A.", "v. 0A"},
        {"N.F. v. 12", "v. 0"},      {"NEW SER. no. 4 ETC.", "no. 0"}, {"XIV", "R"},
        {"xiv", "xiv"},              {"", ""},                        {"B", "A"},
        {"v. 3, etc.", "v. 0"},
    };
    for (const char* set : {"U", "M"}) {
        Utf8MarcRecordClass r;
        r.CharacterSetOut(set);
        for (const auto& [in, out] : cases) EXPECT_EQ(r.ReduceSeriesNumberingToPattern2(in), out) << set << " " << in;
    }
    // Digits of other scripts count as digits in a UTF-8 record.
    Utf8MarcRecordClass r;
    // The octets are two Arabic-Indic digits of two octets each; together they make one number and
    // so one "0".
    EXPECT_EQ(r.ReduceSeriesNumberingToPattern2("v. \xD9\xA3\xD9\xA4"), "v. 0");
    // A capital of several octets is one character.
    EXPECT_EQ(r.ReduceSeriesNumberingToPattern2("t. \xC3\x89"), "t. A");
}

// The totals guard the word lists against an entry lost or added by accident. A deliberate change
// to the vocabulary has to change them too.
TEST(SeriesVocabularyTest, ListsAsBuilt) {
    EXPECT_EQ(WordCount(rules::kCaptionTexts[0]) + WordCount(rules::kCaptionTexts[1]) +
                  WordCount(rules::kCaptionTexts[2]) + WordCount(rules::kCaptionTexts[3]) +
                  WordCount(rules::kCaptionTexts[4]),
              413);
    EXPECT_EQ(rules::kSeriesPunctuationCharacters.size(), 20u + 1u + 14u);
    int abbreviations = 0;
    // Each abbreviation in the list is marked by one asterisk, so counting asterisks counts
    // abbreviations.
    for (char c : rules::CaptionAbbreviations()) abbreviations += c == '*';
    EXPECT_EQ(abbreviations, 57);  // 56 of the list, and ZESZ of ZESZYT
    EXPECT_TRUE(rules::InWordList(rules::kSeriesNewWords, "NEUE"));
    EXPECT_TRUE(rules::InWordList(rules::kCounterWords, "SATSU"));
    EXPECT_FALSE(rules::InWordList(rules::kArticles, "AND"));
    EXPECT_EQ(rules::AbbreviationOf(rules::CaptionAbbreviations(), "VOLUME"), "V");
    EXPECT_EQ(rules::AbbreviationOf(rules::CaptionAbbreviations(), "NR"), "NO");
    // Looking up a word that is already the short form gives an empty string, not the word itself.
    EXPECT_EQ(rules::AbbreviationOf(rules::CaptionAbbreviations(), "V"), "");
    EXPECT_EQ(rules::AbbreviationOf(rules::kWordAbbreviations, "SUPPL"), "SUP");

    Utf8MarcRecordClass r;
    // The lists are not built with the record; BuildSeriesNumberLists must run before they are
    // read from it.
    EXPECT_FALSE(r.SeriesListsBuilt());
    r.BuildSeriesNumberLists();
    EXPECT_TRUE(r.SeriesListsBuilt());
    EXPECT_EQ(r.SeriesBreakMarker(), " \x1F ");
    // These three octets are the UTF-8 form of superscript zero, which must come first in the
    // list.
    EXPECT_EQ(r.SuperscriptDigits().substr(0, 3), "\xE2\x81\xB0");
    EXPECT_NE(r.SeriesCaptionWords().find("  "), std::string::npos);  // the empty word is a caption word
    EXPECT_TRUE(rules::InWordList(r.SeriesCaptionWords(), "ZESZYT"));
    EXPECT_EQ(r.SeriesLeadingCharacters(), r.SeriesPunctuationCharacters() + "[](){}<>=:");
}

// New-series phrases of several languages come down to "NEW SER" and known captions to their short
// form, while chapter captions vanish. Numbers are not padded at this stage: "Heft 2, Teil 1"
// gives "HFT 2 T 1".
TEST(SeriesVocabularyTest, CaptionWordsNormalized) {
    Utf8MarcRecordClass r;
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"tome", "T"},
        {"V", "V"},
        {"Serie nueva", "NEW SER"},
        {"Nuova collana", "NEW SER"},
        {"Nouvelle s\xC3\xA9rie", "NEW SER"},
        {"Neue Folge", "NEW SER"},
        {"Series", "SER"},
        {"Band", "BD"},
        {"Chapter", ""},
        {"Kapitel", ""},
        {"NS 3", "NEW SER 3"},
        {"Heft 2, Teil 1", "HFT 2 T 1"},
        {"Zeszyt 4", "ZESZ 4"},
        {"Session 4", "SESS 4"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(r.NormalizeCaptionWords(in, false), out) << in;
    // With the flag set, "Heft" stays a full word, where the same caption is shortened to "HFT"
    // above.
    EXPECT_EQ(r.NormalizeCaptionWords("Heft", true), "HEFT");
}

}  // namespace
}  // namespace quillmark
