// What every entry of the abbreviation expansion shares: where reports of text it
// cannot account for go, and the small text helpers for words, counts and marks.
#pragma once

#include <bitset>
#include <iosfwd>
#include <string>
#include <string_view>

#include "chars/Utf8Codec.h"
#include "platform/AsciiDigit.h"

namespace quillmark {
class Utf8MarcRecordClass;
}

namespace quillmark::rda {

// Where an entry sends a report {tag, subfield code, message}: a negative channel
// appends it to the record's error list (AddFieldsErrorList), 0 drops it, and a
// report file receives one tab-separated line instead.
class ReportChannel {
public:
    // -1 (the list) is what the bibliographic changes pass; 0 makes no report.
    // A positive number names a report file only through the stream form.
    ReportChannel(int channel = -1) : channel_(channel) {}  // NOLINT: a channel is a number
    explicit ReportChannel(std::ostream& file) : channel_(1), file_(&file) {}

    bool ToList() const { return channel_ < 0; }
    std::ostream* File() const { return channel_ > 0 ? file_ : nullptr; }

    // Appends {tag, code, message} to the list when the channel is the list, and
    // writes fileLine (without its line end) when it is a file.
    void Report(std::string_view tag, std::string_view subfieldCode, std::string_view message,
                std::string_view fileLine) const;

private:
    int channel_;
    std::ostream* file_ = nullptr;
};

// Character tests of the expansion, which reads its texts octet by octet.
// Whether c is one of the characters of set; the absent character 0 never is.
inline bool OneOf(char c, std::string_view set) { return c != '\0' && set.find(c) != std::string_view::npos; }
// The octet at a 1-based position; 0 past either end.
inline char At(std::string_view s, long p) { return static_cast<char>(utf8::OctetAt(s, p)); }
// The text without its leading and trailing blanks, as vb::Trim leaves it, read in place.
[[nodiscard]] std::string_view TrimmedBlanks(std::string_view s);

// Takes the closing marks (";", ":", "=", blank, ",") off the end of text and
// returns them in their order.
std::string TakeTrailingMarks(std::string& text);

// Takes the marks that open a word (any of "<>'([{)]}.: ") into lead and those
// that close it (any of closing, or ").") into trail; word keeps what lies between.
void SplitWordMarks(std::string& word, std::string& lead, std::string& trail, std::string_view closing);

// Whether a language of cataloguing lets an entry expand: empty or exactly "eng".
inline bool ExpandsLanguage(std::string_view language) { return language.empty() || language == "eng"; }

// Replaces every occurrence of search (ASCII letters without regard to case) by
// replacement, searching again from the first character after each replacement.
// An empty search changes nothing; a replacement that itself holds the search
// text is put in once per occurrence, left to right, so the call always ends.
void ReplaceAllText(std::string& text, std::string_view search, std::string_view replacement,
                    const Utf8MarcRecordClass& record);

// A text in which many phrases are replaced in turn as ReplaceAllText does, its
// ASCII upper case made once and again only after a replacement, not for each
// phrase sought.  Nothing else may change the text while this object lives.
class CaselessText {
public:
    explicit CaselessText(std::string& text);
    void ReplaceAll(std::string_view search, std::string_view replacement, const Utf8MarcRecordClass& record);

private:
    void Upper();  // upper_ and present_ made again from text_

    std::string& text_;
    std::string upper_;
    std::bitset<256> present_;  // the octets of upper_
    std::string key_;
};

// Puts the blanks that catalogue punctuation wants where the text has none
// ("23cm" -> "23 cm", "p.1-5" -> "p. 1-5", "xii p.(col.)" -> "xii p. (col.)").
// A number is never split: "6.5", "40:00" and ordinals such as "2nd" stay whole.
std::string InsertMissingSpaces(std::string_view text, const Utf8MarcRecordClass& record);

// Whether word is a count, and whether singular (result 1) or plural (any other
// non-zero result).  The caller sets result to 0 first; a word that is no count
// leaves it as it was.
void GrammaticalNumberOfCount(long& result, std::string_view precedingText, std::string_view word,
                              const Utf8MarcRecordClass& record);

// Letters I, V, X, L, C, D, M (either case) and full stops only, at least one letter.
bool IsRomanNumeral(std::string_view text);

// The earlier of two search results, where 0 means not found.
long FirstFoundPosition(long first, long second);

// Whether a 1-based position stands outside a pair of parentheses.
bool IsOutsideParentheses(std::string_view text, long position);

}  // namespace quillmark::rda
