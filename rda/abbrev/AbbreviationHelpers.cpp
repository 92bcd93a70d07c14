// The shared helpers of the abbreviation expansion: replacing without regard to
// case, inserting missing blanks, counts and roman numerals, parentheses.
#include "rda/abbrev/AbbreviationHelpers.h"

#include <cmath>
#include <limits>
#include <ostream>

#include "marc/Utf8MarcRecordClass.h"
#include "platform/VbString.h"
#include "rda/AddFieldsErrorList.h"

namespace quillmark::rda {

namespace {

// Octets above 127 are not letters here, whatever the locale, so parts of UTF-8 characters never
// count.
bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Letters that, after the digits of a number, make it an ordinal ("1st", "22nd").
bool IsOrdinalSuffixAt(std::string_view s, long p) {
    const std::string two = vb::LCase(vb::Mid(s, p, 2));
    if (two != "st" && two != "nd" && two != "rd" && two != "th") return false;
    // A further letter means that a word begins here: in "5three" the "th" is followed by "r", so
    // it is no ordinal.
    return !IsAsciiLetter(At(s, p + 2));
}

}  // namespace

// The result is a view into the caller's text and must not outlive it. Only blanks are removed,
// not tabs or line ends.
std::string_view TrimmedBlanks(std::string_view s) {
    const std::size_t first = s.find_first_not_of(' ');
    // Text of blanks alone leaves here, because substr would throw for npos.
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// The list has precedence over the stream. The stream gets only the ready line, without tag and
// code, and with neither set the message is dropped.
void ReportChannel::Report(std::string_view tag, std::string_view subfieldCode, std::string_view message,
                           std::string_view fileLine) const {
    if (ToList()) {
        AppendToErrorList(std::string(tag), std::string(subfieldCode), std::string(message));
    } else if (std::ostream* f = File()) {
        *f << fileLine << '\n';
    }
}

// Each mark is put in front of those already taken, so text followed by the result is the original
// again: "1 v. ; " gives "1 v." and " ; ".
std::string TakeTrailingMarks(std::string& text) {
    std::string marks;
    while (!text.empty() && OneOf(text.back(), ";:= ,")) {
        marks.insert(0, 1, text.back());
        text.pop_back();
    }
    return marks;
}

// Joining lead, word and trail gives the original word. A word made only of opening marks goes
// wholly into lead. The pair ")." is taken even when closing has neither mark, so "(ill.)." yields
// "ill." with its own point kept.
void SplitWordMarks(std::string& word, std::string& lead, std::string& trail, std::string_view closing) {
    std::size_t opening = 0;
    while (opening < word.size() && OneOf(word[opening], "<>'([{)]}.: ")) ++opening;
    lead = word.substr(0, opening);
    word.erase(0, opening);
    trail.clear();
    while (!word.empty()) {
        if (OneOf(word.back(), closing)) {
            trail.insert(0, 1, word.back());
            word.pop_back();
        } else if (word.ends_with(").")) {
            trail.insert(0, ").");
            word.resize(word.size() - 2);
        } else {
            break;
        }
    }
}

// Keeps a reference, so the caller's string must outlive this object and must not be changed
// elsewhere while it is in use.
CaselessText::CaselessText(std::string& text) : text_(text) { Upper(); }

// Has to run after every change to the text, since ReplaceAll takes its places from upper_ and its
// early exit from present_.
void CaselessText::Upper() {
    upper_ = vb::UCase(text_);
    present_.reset();
    for (const char c : upper_) present_.set(static_cast<unsigned char>(c));
}

void CaselessText::ReplaceAll(std::string_view search, std::string_view replacement,
                              const Utf8MarcRecordClass& record) {
    // An empty search would be found at every place, and the loop would not end.
    if (search.empty()) return;
    // A phrase with an octet that the text lacks is not in it.
    for (const char c : search) {
        if (!present_.test(static_cast<unsigned char>(vb::UCaseChar(c)))) return;
    }
    // Upper case is taken octet by octet, so a place found in the upper-cased text
    // is the place where the text reads the search in any case.
    key_.assign(search);
    for (char& c : key_) c = vb::UCaseChar(c);
    std::size_t at = upper_.find(key_);
    if (at == std::string::npos) return;
    // Searching from the front again after a replacement that holds the search
    // text would find that replacement for ever; such a pair goes left to right.
    const std::string upperReplacement = vb::UCase(replacement);
    const bool selfContaining = upperReplacement.find(key_) != std::string::npos;
    while (at != std::string::npos) {
        const long p = static_cast<long>(at) + 1;
        text_ = record.SafeStuff(text_, p, vb::Len(search), replacement);
        Upper();
        // Starting again at the front also catches matches formed by a replacement: two blanks
        // replaced by one shorten a run of four to one. For "p." to "pp." the search goes on after
        // the new text instead.
        at = upper_.find(key_, selfContaining ? at + replacement.size() : 0);
    }
}

void ReplaceAllText(std::string& text, std::string_view search, std::string_view replacement,
                    const Utf8MarcRecordClass& record) {
    // Builds the upper-cased copy for this one pair; for many pairs on one text, keep a single
    // CaselessText.
    CaselessText(text).ReplaceAll(search, replacement, record);
}

std::string InsertMissingSpaces(std::string_view text, const Utf8MarcRecordClass& record) {
    std::string t(text);
    const long L = vb::Len(text);
    // Goes from right to left, so an inserted blank moves only places already visited, and p and L
    // stay valid for the rest.
    for (long p = L; p >= 1; --p) {
        const char c = At(t, p);
        const bool hasNext = p < L;
        const char n = hasNext ? At(t, p + 1) : '\0';
        if (IsAsciiDigit(c) || c == ')' || c == ']') {
            const char u = vb::UCaseChar(n);
            // "12cm" becomes "12 cm", while the ordinal "22nd" stays whole.
            if (hasNext && u >= 'A' && u <= 'Z') {
                if (IsAsciiDigit(c) && IsOrdinalSuffixAt(t, p + 1)) continue;
                t = record.SafeStuff(t, p + 1, 0, " ");
            }
        } else if (c == '.') {
            if (hasNext && n != ' ' && n != ')' && n != ';' && n != ':') {
                // A decimal point ("6.5 cm") is part of its number.
                if (IsAsciiDigit(At(t, p - 1)) && IsAsciiDigit(n)) continue;
                t = record.SafeStuff(t, p + 1, 0, " ");
            }
        } else if (c == ';' || c == ':') {
            if (hasNext && n != ' ') {
                // A time or a ratio ("40:00", "1:24000") is one number.
                if (c == ':' && IsAsciiDigit(At(t, p - 1)) && IsAsciiDigit(n)) continue;
                t = record.SafeStuff(t, p + 1, 0, " ");
            }
        } else if (c == '(') {
            // A "(" at the very start gets no blank before it.
            if (p > 1 && At(t, p - 1) != ' ') t = record.SafeStuff(t, p, 0, " ");
        }
    }
    return t;
}

void GrammaticalNumberOfCount(long& result, std::string_view precedingText, std::string_view word,
                              const Utf8MarcRecordClass& /*record*/) {
    // Step 1: the leading number of the word, halves to even.
    const double v = std::nearbyint(vb::Val(word));
    long n;
    // Written as a negated range test so that a NaN also takes this branch and is never cast to an
    // integer.
    if (!(v >= static_cast<double>(std::numeric_limits<int32_t>::min()) &&
          v <= static_cast<double>(std::numeric_limits<int32_t>::max()))) {
        n = 17;
    } else {
        n = static_cast<long>(v);
    }
    if (n > 0) {
        // A result of 1 means singular and anything higher plural. When none of the steps finds a
        // number, result keeps the caller's value.
        result = n;
        if (n == 1) {
            // A 1 may be the last of several counts, so the preceding text is read backwards. A
            // digit makes it plural, as in "3, " before "1". Blanks and punctuation are passed
            // over, and any letter other than these five small roman ones ends the search with 1.
            for (long p = vb::Len(precedingText); p >= 1; --p) {
                const char c = At(precedingText, p);
                if (IsAsciiDigit(c)) {
                    result = 2;
                    return;
                }
                if (c == 'i' || c == 'v' || c == 'x' || c == 'l' || c == 'c') {
                    const std::string before = vb::Left(precedingText, p - 1);
                    // A roman letter counts only when a blank, comma or opening bracket stands
                    // somewhere before it; otherwise the search goes on to the left.
                    if (before.find_first_of(" ,[(") != std::string::npos) {
                        result = 2;
                        return;
                    }
                    continue;
                }
                if (IsAsciiLetter(c)) return;
            }
        }
        return;
    }
    // Reached when the word has no leading number above zero.
    if (IsRomanNumeral(word)) {
        result = vb::UCase(word) == "I" ? 1 : 2;
        return;
    }
    std::string_view t = TrimmedBlanks(precedingText);
    // A number just before the word, with or without a comma, as in "12,", makes it plural.
    if (!t.empty() && t.back() == ',' && IsAsciiDigit(At(t, vb::Len(t) - 1))) {
        result = 2;
        return;
    }
    if (!t.empty() && IsAsciiDigit(t.back())) {
        result = 2;
        return;
    }
    // For a word with a hyphen, the part after the first hyphen replaces the preceding text:
    // "v-xii" is judged by "xii" and gives 2.
    if (const std::size_t h = word.find('-'); h != std::string_view::npos) t = TrimmedBlanks(word.substr(h + 1));
    std::string kept;
    for (const char c : t) {
        if (std::string_view("(){}[]<>.,").find(c) == std::string_view::npos) kept.push_back(c);
    }
    // Only a small "i" is singular here; any other numeral gives 2.
    if (IsRomanNumeral(kept)) result = kept == "i" ? 1 : 2;
}

// Tests the letters but not their order, so "iiii" passes and so does "ill.". Points are skipped,
// an inner blank fails, and at least one letter is needed.
bool IsRomanNumeral(std::string_view text) {
    // Blanks are the only octets trimmed, and upper case leaves them as they are.
    bool letter = false;
    for (const char c : TrimmedBlanks(text)) {
        if (c == '.') continue;
        if (std::string_view("IVXLCDM").find(vb::UCaseChar(c)) == std::string_view::npos) return false;
        letter = true;
    }
    return letter;
}

// A 0 means not found, so it must not win as the smaller number; the result is 0 only when both
// are.
long FirstFoundPosition(long first, long second) {
    if (first == 0) return second;
    if (second == 0) return first;
    return first < second ? first : second;
}

// Looks for the nearest parenthesis on each side of the position, whose own character is not read.
// In "a (b) c", place 4 meets "(" on its left and is inside, while place 7 meets ")" there and is
// outside. An opening or closing parenthesis without its partner is enough to count as inside.
bool IsOutsideParentheses(std::string_view text, long position) {
    for (long p = position - 1; p >= 1; --p) {
        const char c = At(text, p);
        if (c == '(') return false;
        if (c == ')') break;
    }
    for (long p = position + 1; p <= vb::Len(text); ++p) {
        const char c = At(text, p);
        if (c == ')') return false;
        if (c == '(') break;
    }
    return true;
}

}  // namespace quillmark::rda
