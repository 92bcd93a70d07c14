// The caption vocabulary of series numbering: word lists of caption words in
// many languages, their abbreviations, the character sets of a numbering, and
// the normalization of caption words to the abbreviations the sort key uses.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quillmark::rules {

// Word lists: capitals separated by single blanks, a blank at each end.  An
// abbreviation list writes "*" and the abbreviation after the words it stands for.
inline constexpr std::string_view kCaptionLetters = " D F H J N P R S T ";
inline constexpr std::string_view kSeriesNewWords =
    " ALTER ALTERA N NEW NEUE NUEVA NIEUWE NOU NOUV NOUVA NOUVELLE NOVA NOVAIA NUOV NUOVA NUWE NY ";
inline constexpr std::string_view kSeriesWords =
    " COLLANA DIVISION DIZI DIZISI F FG FOL FOLDJDEN FOLJD FOLJDEN FOLGE KOLO P PERIODE RADA REDA REEKS "
    "REIHE REKKE S SARJA SER SERI SERIA SERIE SERIES SERIIA SERIJA SKUPINA ";
inline constexpr std::string_view kHorsWords = " H HORS ";
inline constexpr std::string_view kNewSeriesAbbreviations = " NFBD NS ";
inline constexpr std::string_view kChapterWords = " CHAPTER CHAP KAPITEL KAP ";
inline constexpr std::string_view kOrdinalPrefixWords = " DAI TI DI ";
inline constexpr std::string_view kCounterWords =
    " BU BUNSATSU CHI CHUNG FEN GO HAO HEN KAN KOZA NEN PIEN SATSU SEIJI SETSU SHU SOSHO TSE ZHONG ";
inline constexpr std::string_view kWordAbbreviations =
    " BOOKS *BOOK COMMAND CMND CMD *CD COLLOQUE CONGRESS *CONG SUPPLEMENTO SUPPLEMENTA SUPLEMENTO SUPP SUPPL "
    "SUPPLEMENT SUPPLEMENTBD SUPPLEMENTBAND SUPPLEMENTARY SUPPLEMENTS SUPPLEMENTUM *SUP";
inline constexpr std::string_view kArticles = " A AN THE ";
inline constexpr std::string_view kMinorWords = " & AN AND AT DE E FOR IN OF THE TO ";
inline constexpr std::string_view kWholeNumberPrefixes = "*GANZ *WHOL";

// The five texts of caption words (413 words; "PT" twice).
extern const std::string_view kCaptionTexts[5];
// The ten texts whose concatenation is the list of caption abbreviations.
extern const std::string_view kCaptionAbbreviationTexts[10];

// The bracket and punctuation characters of a numbering (MARC-8 octets among them).
inline constexpr std::string_view kSeriesBracketCharacters = "[](){}<>=:";
extern const std::string_view kSeriesPunctuationCharacters;

// Whether W is a word of the list: " W " occurs in it.
bool InWordList(std::string_view list, std::string_view word);

// The abbreviation that an abbreviation list gives a word: the text after the
// first "*" that follows the word, to the next blank (at most 50 characters);
// "" when the word is not a plain entry of the list.
std::string AbbreviationOf(std::string_view list, std::string_view word);

// Words of a numbering: split at single blanks; a text without a blank is its own
// first and last word, the empty text has the empty word.
std::string FirstWord(std::string_view text);
std::string LastWord(std::string_view text);
std::vector<std::string> Words(std::string_view text);  // no empty words

// Membership of one character (as a text) in a set of characters; the empty
// text, taken beyond the end of a text, is in every set.
inline bool InCharacterSet(std::string_view set, std::string_view character) {
    return character.empty() || set.find(character) != std::string_view::npos;
}
inline constexpr std::string_view kDigits = "0123456789";
inline constexpr std::string_view kCapitals = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
inline constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// All caption abbreviations, the ten texts joined.
const std::string& CaptionAbbreviations();

// The caption words of a numbering as the sort key names them: the comparison
// form (`norm`), new-series phrases as "NEW SER", chapter words dropped, each
// other word by its abbreviation.  With plainOnly, the comparison form alone.
std::string NormalizeCaptionWords(std::string_view text, bool plainOnly,
                                  const std::function<std::string(std::string_view)>& norm);

}  // namespace quillmark::rules
