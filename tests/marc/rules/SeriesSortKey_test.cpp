// The sort key of series numbering: its four modes, the marking of caption
// letters, the assembly of numbering pieces, the dropping of captions that
// repeat the heading, and the filing order of real numberings.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "marc/Utf8MarcRecordClass.h"

namespace quillmark {
namespace {

// The same text that SeriesBreakMarker returns. Its outer blanks keep it apart as a word of its
// own; at the start of a result the leading blank is gone, so expectations there begin with the
// bare control character.
const std::string kMarker = " \x1F ";

// Reorders the arguments so that a case need give only the mode and the numbering. The default
// heading "X" repeats none of the captions used in these tests, so nothing is dropped on account
// of the heading.
std::string Key(Utf8MarcRecordClass& r, long mode, const std::string& v, const std::string& heading = "X",
                const std::string& original = "") {
    return r.NormalizeSeriesNumberForSorting(mode, original, heading, v);
}

// Mode 1 gives the plain comparison form, mode 2 also pads numbers, and mode 3 leaves out what
// introduces the number.
TEST(SeriesSortKeyTest, PlainAndPaddedModes) {
    Utf8MarcRecordClass r;
    EXPECT_EQ(Key(r, 1, " v. 12a "), "V 12A");
    const std::pair<const char*, const char*> padded[] = {
        {"v 007", "V 00000007"},   {"12345678", "12345678"}, {"123456789", "123456789"},
        {"v 3a", "V 00000003 A"},  {"0", "00000000"},        {"", ""},
        {"v.12a", "V 00000012 A"}, {"Bd. 4, T. 2", "BD 00000004 T 00000002"},
    };
    // Numbers are brought to eight digits, so "007" gains five zeros, and a letter joined to a
    // number is set off by a blank. A number of nine digits is kept whole, not cut.
    for (const auto& [in, out] : padded) EXPECT_EQ(Key(r, 2, in), out) << in;
    const std::pair<const char*, const char*> fromFirst[] = {
        {"Heft 12", "00000012"},
        {"Chapter five", "FIVE"},
        {"ch. 3", "00000003"},
        {"no number", "NO NUMBER"},
        {"   ", ""},
        // A caption is a whole word: "Chapters" is no "Chapter" followed by "s".
        {"Chapters five", "CHAPTERS FIVE"},
        {"Chapitre deux", "DEUX"},
    };
    // With a digit present, the key starts at the number: "Heft 12" gives "00000012". Without one,
    // only a chapter caption is removed, and other words stay, as in "NO NUMBER".
    for (const auto& [in, out] : fromFirst) EXPECT_EQ(Key(r, 3, in), out) << in;
    EXPECT_EQ(r.RemoveChapterCaption("CHAPTERS 2"), "CHAPTERS 2");
    EXPECT_EQ(r.RemoveChapterCaption("Kapitel 2"), "2");
    // A mode outside 1 to 4 gives an empty key.
    for (long mode : {0L, 5L, -1L}) EXPECT_EQ(Key(r, mode, "v. 2"), "") << mode;
}

// Mode 4 drops ordinary captions so that only the numbers file, but keeps series wording because
// it separates one sequence from another. An ordinal before a series word changes places with it:
// "3rd ser., v. 2" becomes "SER 00000003 00000002", which brings all numbered series together.
TEST(SeriesSortKeyTest, FullKeyEdgeCases) {
    Utf8MarcRecordClass r;
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"   ", ""},
        {"...", ""},
        {"[v 2]", "00000002"},
        {"v. 2", "00000002"},
        {"12-15", "00000012 00000015"},
        {"no. 3A", "00000003 A"},
        {"Bd. 4", "00000004"},
        {"t. 7", "00000007"},
        {"Heft 2", "00000002"},
        {"new ser., v. 5", "NEW SER 00000005"},
        {"n.s., no. 5", "NEW SER 00000005"},
        {"Neue Folge, Bd. 3", "NEW SER 00000003"},
        {"3rd ser., v. 2", "SER 00000003 00000002"},
        {"2e s\xC3\xA9rie, t. 4", "SER 00000002 00000004"},
        {"hors s\xC3\xA9rie 4", "HORS SER 00000004"},
        {"A-5", "A 00000005"},
        {"12-A", "00000012 A"},
        {"al-Juz' 3", "JUZ 00000003"},
        {"Series", "SER"},
        {"Nouvelle s\xC3\xA9rie", "NEW SER"},
    };
    // One record serves all the cases, so state left over from one numbering would spoil the next.
    for (const auto& [in, out] : cases) EXPECT_EQ(Key(r, 4, in), out) << in;
}

TEST(SeriesSortKeyTest, MultiOctetCharactersAreOneCharacter) {
    // In a UTF-8 record the character pass reads é as one character and the
    // caption letters before it are not taken apart.
    Utf8MarcRecordClass r;
    // Two computed keys are compared, so this checks only that the accent makes no difference,
    // whatever the key is.
    EXPECT_EQ(Key(r, 4, "s\xC3\xA9r. 2, t. 3"), Key(r, 4, "ser. 2, t. 3"));
    // Here the accent is a separate combining character after the E; the word is still recognised
    // as a caption and dropped.
    EXPECT_EQ(Key(r, 4, "E\xCC\x81tude 5"), "00000005");
    // A Cyrillic caption stays whole, in its comparison form, as UTF-8.
    const std::string key = Key(r, 4, "\xD0\xA2\xD0\xBE\xD0\xBC 5");
    // The expected octets are the capitals of the same three letters. The word is not a known
    // caption, so it stays in front of the number.
    EXPECT_EQ(key, "\xD0\xA2\xD0\x9E\xD0\x9C 00000005");
}

// The accent stands before its letter in MARC-8 and after it in UTF-8, so the inputs differ in
// octet order as well as in values, yet must file together.
TEST(SeriesSortKeyTest, MarcEightRecordGivesTheSameKeys) {
    Utf8MarcRecordClass utf8, marc8;
    marc8.CharacterSetOut("M");
    EXPECT_EQ(Key(marc8, 4, "3e s\xE2" "erie, t. 7"), Key(utf8, 4, "3e se\xCC\x81rie, t. 7"));
    EXPECT_EQ(Key(marc8, 4, "v. 12"), "00000012");
}

// A numero sign may be written with a superscript zero, a degree sign, a small o or a colon and r.
// All of them have to end as a dropped caption.
TEST(SeriesSortKeyTest, NumeroMarks) {
    Utf8MarcRecordClass r;
    r.BuildSeriesNumberLists();
    // The marks are asked of the record, after its lists are built, so that the test uses them in
    // the record's own encoding.
    const std::string zero = r.MarcSuperscript0();
    const std::string degree = r.MarcDegree();
    // The letter, an optional full stop and the mark are replaced together by the break marker,
    // and the number after them is left alone.
    EXPECT_EQ(r.NormalizeNumeroMark("N" + zero + " 5", zero), kMarker + " 5");
    EXPECT_EQ(r.NormalizeNumeroMark("n." + degree + " 5", degree), kMarker + " 5");
    // After an 8 the mark is removed, but after a 5 it stays; without a letter N no break marker
    // is written.
    EXPECT_EQ(r.NormalizeNumeroMark("8" + zero, zero), "8");
    EXPECT_EQ(r.NormalizeNumeroMark("5" + zero, zero), "5" + zero);
    EXPECT_EQ(r.NormalizeNumeroMark("v. 5", degree), "v. 5");
    // This variant takes the mark with the number directly behind it, without a blank.
    EXPECT_EQ(r.NormalizeNumeroMarkOneCharacter("N" + degree + "5", degree), kMarker + "5");
    EXPECT_EQ(Key(r, 4, "N" + zero + " 12"), "00000012");
    EXPECT_EQ(Key(r, 4, "N.o 12"), "00000012");
    EXPECT_EQ(Key(r, 4, "n:r 12"), "00000012");
}

// A letter v is replaced by the break marker only where a number follows as its volume number. "v.
// iii" has no digit and stays, and so does the V between two numbers in "2 V 3". Marking the wrong
// V would lose a roman numeral from the key.
TEST(SeriesCaptionLettersTest, VolumeLetters) {
    Utf8MarcRecordClass r;
    const std::pair<const char*, std::string> cases[] = {
        {"v. 3", "\x1F . 3"},
        {"v. iii", "v. iii"},
        {"Vol. 2, v. 3", "Vol. 2, " + kMarker + ". 3"},
        {"A V 5", "A " + kMarker + " 5"},
        {"2 V 3", "2 V 3"},
        {"v3", "\x1F 3"},
        {"vol. v. 3", "vol. v. 3"},
        {"V. 2", "V. 2"},  // a capital V and a full stop at the start: roman five
        {"XIV. V. 2", "XIV. V. 2"},
        {"v", "v"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(r.MarkVolumeAbbreviations(in, true), out) << in;
    // With the last argument false, a V that might be marked is left as written.
    EXPECT_EQ(r.MarkVolumeAbbreviations("V 5", false), "V 5");
}

// The first argument lists the letters that may be taken as captions. A letter that belongs to a
// series phrase, as in "N.F." or "h.s.", must stay, or the phrase could no longer be recognised;
// after an ordinal, "S." is written out as "SER". Unlike v, a letter joined to its number, as in
// "t5", is not marked.
TEST(SeriesCaptionLettersTest, LetterAbbreviations) {
    Utf8MarcRecordClass r;
    const std::pair<const char*, std::string> cases[] = {
        {"t. 2", "\x1F . 2"},
        {"d. 7", "\x1F . 7"},
        {"2 t", "2 t"},
        {"N.F. 5", "N.F. 5"},
        {"h.s. 2", "h.s. 2"},
        {"t5", "t5"},
        {"A. D. 5", "A. D. 5"},
        {"3. S., no. 5", "3.  SER , no. 5"},
        {"Abt. 2, t. 4", "Abt. 2, " + kMarker + ". 4"},
        {"n. ser. 5", "n. ser. 5"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(r.MarkLetterAbbreviations("dfhjnprst", in, true), out) << in;
    // The position counts from one, so 3 is the F. The two lists hold the words accepted before it
    // and the letters accepted in its place: N is in the first and F in the second.
    EXPECT_TRUE(r.IsLetterInSeriesPhrase(3, "N.F. 5", " N NEW ", " F S "));
    EXPECT_TRUE(r.FirstWordIsRomanNumeral("V XIV 5"));
    EXPECT_FALSE(r.FirstWordIsRomanNumeral("Bd. 5"));
    EXPECT_TRUE(r.HasDigit("t. 2"));
    EXPECT_FALSE(r.ContainsDigit("tome"));
}

TEST(SeriesNumberingWordsTest, NumbersWordsAndOrdinals) {
    Utf8MarcRecordClass r;
    // The steps below are called directly, so the lists are built here first; the tests of the
    // whole key leave that to the record.
    r.BuildSeriesNumberLists();
    // The starting key is copied, so each call is independent. Text following the piece comes
    // before text preceding it in the argument list, and both default to a blank.
    auto piece = [&r](const std::string& start, const char* text, bool last, const char* after = " ",
                      const char* before = " ") {
        std::string key = start;
        r.AppendNumberingPiece(key, text, after, before, last);
        return key;
    };
    EXPECT_EQ(piece("", "3RD SER", false), "SER 00000003");
    EXPECT_EQ(piece("", "3RD SER", true), "SER 00000003");
    EXPECT_EQ(piece("", "2E SERIE", true), "SER 00000002");
    EXPECT_EQ(piece("", "1A SER", false), "SER 00000001");
    EXPECT_EQ(piece("", "NOUV SER", true), "NEW SER");
    // "NEW" without a series word is dropped like a caption, whereas "NOUV SER" above is kept as
    // "NEW SER".
    EXPECT_EQ(piece("", "NEW 5", true), "00000005");
    EXPECT_EQ(piece("", "HORS SERIE 4", true), "HORS SER 00000004");
    EXPECT_EQ(piece("", "5A", true), "00000005 A");
    EXPECT_EQ(piece("", "A5", true), "A 00000005");
    // A piece added to a key that already has text is set off by one blank.
    EXPECT_EQ(piece("NEW SER", "5", true), "NEW SER 00000005");
    EXPECT_EQ(piece("", "DAI 5 KAN", false), "00000005");

    EXPECT_EQ(r.RemoveOrdinalSuffixes("2ND  ED", false), "2 ED");
    // With the flag true the ordinal ending next to a series word survives; with false it is
    // removed. The 5A case shows that a plain letter after a number is not taken for an ordinal
    // ending.
    EXPECT_EQ(r.RemoveOrdinalSuffixes("2E SERIE", true), "2E SERIE");
    EXPECT_EQ(r.RemoveOrdinalSuffixes("2E SERIE", false), "2 SERIE");
    EXPECT_EQ(r.RemoveOrdinalSuffixes("5A", true), "5A");
    EXPECT_TRUE(r.IsNextToSeriesWord("ANNEE", ""));
    EXPECT_FALSE(r.IsNextToSeriesWord("S", "N"));

    std::string key = "X";
    std::string digits = "007";
    // The digits are passed by reference and emptied once written, so a caller can go on
    // collecting the next number in the same string. That is why they are set again before the
    // second call.
    r.AppendPaddedNumber(key, digits);
    EXPECT_EQ(key, "X 00000007");
    EXPECT_TRUE(digits.empty());
    digits = "123456789";
    r.AppendPaddedNumber(key, digits);
    EXPECT_EQ(key, "X 00000007 123456789");

    std::string words = " NUOVA SERIE ";
    bool dropped = false, pending = false;
    // The key still holds the numbers from above and has to be cleared, because words are appended
    // to what is there.
    key.clear();
    // The words are emptied as they are used, like the digits above. The last two arguments are
    // variables because the call may change them.
    r.AppendCaptionWords(key, words, false, true, false, dropped, pending);
    EXPECT_EQ(key, "NEW SER");
    EXPECT_TRUE(words.empty());
}

TEST(SeriesHeadingCaptionsTest, RepeatedHeadingWordsGo) {
    Utf8MarcRecordClass r;
    // The key is taken by value, changed in place by the call and returned. The original comes
    // before the heading in the call, but after it in this helper.
    auto drop = [&r](std::string key, const char* heading, const char* original) {
        r.DropCaptionsRepeatingHeading(original, heading, key);
        return key;
    };
    EXPECT_EQ(drop("00000012", "X", ""), "00000012");
    EXPECT_EQ(drop("", "X", ""), "");
    EXPECT_EQ(drop("NEW SER 00000003", "NEW SERIES", ""), "NEW SER 00000003");
    // The caption can match by initials: S, T and P begin the three words of the heading.
    EXPECT_EQ(drop("STP 00001234", "SPECIAL TECHNICAL PUBLICATION", ""), "00001234");
    const char* lecture = "LECTURE NOTES IN PHYSICS";
    EXPECT_EQ(drop("LECTURE NOTES IN PHYSICS 00000012", lecture, ""), "00000012");
    // With the original given, one leading word goes and "NOTES" is left, though that word alone
    // is dropped in the next case. Without the original, the case above loses the whole heading.
    EXPECT_EQ(drop("LECTURE NOTES 00000012", lecture, "Lecture notes in physics"), "NOTES 00000012");
    EXPECT_EQ(drop("NOTES 00000012", lecture, "Lecture notes in physics"), "00000012");
    EXPECT_EQ(drop("ABC DEF 00000001", "", ""), "00000001");
    // IV stays although the heading has a word beginning with those letters.
    EXPECT_EQ(drop("IV 00000002", "STUDIES IN IVORY CARVING", "Studies in ivory carving"), "IV 00000002");
    // Both ways of matching work together: ASTM is a word of the heading, and STP the initials of
    // the words after it.
    EXPECT_EQ(drop("ASTM STP 00001234", "ASTM SPECIAL TECHNICAL PUBLICATION", "ASTM special technical publication"),
              "00001234");
    // A qualifier in the heading set off in a second pass.
    EXPECT_EQ(drop("BR 00000007", "BULLETIN", "Bulletin (Royal Society)"), "00000007");
}

// Real numberings of series statements file in the order a cataloguer expects.
TEST(SeriesSortKeyTest, RealNumberingsFileInOrder) {
    // The list is written in the expected order, and sorting its keys must not move anything.
    // Padding is what puts "v. 100" after "v. 12", and digits sort before letters, so keys that
    // begin with words come last.
    Utf8MarcRecordClass r;
    const std::vector<std::string> ordered = {
        "v. 1", "v. 2", "v. 2a", "no. 3", "no. 3A", "Bd. 4", "t. 9", "v. 10", "v. 12, pt. 1", "v. 12, pt. 2",
        "v. 100", "1998/99", "1999", "2000-2001",
        // Numberings without a number (roman numerals are not valued) file after
        // the numbered ones, by their words.
        "t. XII", "Tome XIII",
    };
    std::vector<std::pair<std::string, std::string>> keys;
    for (const std::string& v : ordered) keys.emplace_back(Key(r, 4, v), v);
    std::vector<std::pair<std::string, std::string>> sorted = keys;
    // Pairs compare by key first and by the written numbering second, so equal keys would fall in
    // the order of their text, not of the list.
    std::stable_sort(sorted.begin(), sorted.end());
    std::vector<std::string> got;
    for (const auto& [key, v] : sorted) got.push_back(v + " => " + key);
    std::vector<std::string> want;
    // Key and numbering are joined so that a failure shows both.
    for (const auto& [key, v] : keys) want.push_back(v + " => " + key);
    EXPECT_EQ(got, want);

    // The same number under different captions or languages has one key.
    for (const char* same : {"Bd. 4", "v. 4", "t. 4", "no. 4", "Heft 4", "vol. 4", "[v. 4]", "Nr. 4"})
        EXPECT_EQ(Key(r, 4, same), "00000004") << same;
    // Parts within volumes, and series of any language.
    const std::vector<std::string> nested = {"Bd. 3, Heft 2", "Bd. 3, Heft 10", "Bd. 4, Heft 1", "Bd. 12"};
    // Neighbours are compared strictly, so two parts with the same key would fail as well.
    // Unpadded, Heft 10 would file before Heft 2.
    for (std::size_t i = 1; i < nested.size(); ++i)
        EXPECT_LT(Key(r, 4, nested[i - 1]), Key(r, 4, nested[i])) << nested[i - 1] << " / " << nested[i];
    EXPECT_EQ(Key(r, 4, "3e s\xC3\xA9r., t. 7"), Key(r, 4, "3rd ser., v. 7"));
    EXPECT_EQ(Key(r, 4, "n.s., no. 5"), Key(r, 4, "new ser., v. 5"));
    EXPECT_EQ(Key(r, 4, "Neue Folge, Bd. 5"), Key(r, 4, "new ser., v. 5"));
    // A new series files after the first series, its volumes in order.
    const std::vector<std::string> series = {"v. 5", "v. 20", "new ser., v. 1", "new ser., v. 5", "new ser., v. 12"};
    // Keys of the first series begin with a digit and those of the new series with "NEW SER", so
    // even "v. 20" files before "new ser., v. 1".
    for (std::size_t i = 1; i < series.size(); ++i)
        EXPECT_LT(Key(r, 4, series[i - 1]), Key(r, 4, series[i])) << series[i - 1] << " / " << series[i];
}

}  // namespace
}  // namespace quillmark
