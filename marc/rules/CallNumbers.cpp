// Normalized call numbers in fixed columns: Dewey, LC/NLM, SuDocs and plain.
#include "marc/rules/CallNumbers.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "marc/text/StringHelpers.h"
#include "platform/MessagePump.h"
#include "platform/VbString.h"

namespace quillmark::rules {
namespace {

// Rewrites a call number into blank-separated groups with many digit runs right-justified, so that
// plain text comparison can put 3 before 12. NormalizeCallNumber picks one of four forms by type
// code: Dewey, SuDocs, LC/NLM or plain. Apart from the plain form, each cuts the text into
// characters of the record's encoding and walks them once from left to right, using what came
// before to decide whether a blank is due. The LC/NLM form alone can fail, and it then yields an
// empty string.
bool IsAsciiDigit(std::string_view c) { return c.size() == 1 && c[0] >= '0' && c[0] <= '9'; }
bool IsAsciiUpper(std::string_view c) { return c.size() == 1 && c[0] >= 'A' && c[0] <= 'Z'; }
bool IsAsciiLower(std::string_view c) { return c.size() == 1 && c[0] >= 'a' && c[0] <= 'z'; }
bool EndsWithBlank(const std::string& s) { return !s.empty() && s.back() == ' '; }
// An empty string also gets a blank. Callers trim the result later or add more text behind it.
void AddBlankUnlessThere(std::string& s) {
    if (!EndsWithBlank(s)) s += ' ';
}

std::string CollapseBlanks(std::string_view s) { return text::RemoveRepeatedCharacters(s, " "); }

// A run of digits right-justified in four columns (only its last four when longer).
std::string FourColumns(std::string_view digits) {
    // "12" becomes "  12" and "12345" becomes "2345". An empty run gives four blanks, which keeps
    // the number column in place for an LC class that has letters but no number.
    if (digits.size() > 4) return std::string(digits.substr(digits.size() - 4));
    return std::string(4 - digits.size(), ' ') + std::string(digits);
}

// The text cut into the characters of the record's encoding.
std::vector<std::string> Characters(std::string_view s, const CallNumberCharacters& chars) {
    std::vector<std::string> out;
    for (std::size_t at = 0; at < s.size();) {
        std::size_t n = chars.length(s, at);
        // A length of zero is taken as one octet, or the loop would never end. The next line clips
        // a character that claims more octets than are left.
        if (n == 0) n = 1;
        n = std::min(n, s.size() - at);
        out.emplace_back(s.substr(at, n));
        at += n;
    }
    return out;
}

// A cursor over the characters. Current may be called only while More is true. Next gives an empty
// string at the end, so comparing it with a blank or a full stop is simply false there and needs
// no extra test.
class Scan {
public:
    Scan(std::vector<std::string> cs) : cs_(std::move(cs)) {}
    bool More() const { return i_ < cs_.size(); }
    const std::string& Current() const { return cs_[i_]; }
    std::string Next() const { return i_ + 1 < cs_.size() ? cs_[i_ + 1] : std::string(); }
    bool HasNext() const { return i_ + 1 < cs_.size(); }
    void Advance() { ++i_; }
    std::size_t Index() const { return i_; }
    void Seek(std::size_t i) { i_ = i; }
    const std::vector<std::string>& All() const { return cs_; }
    // The rest after the current character, joined.
    std::string RestAfter() const {
        std::string r;
        for (std::size_t k = i_ + 1; k < cs_.size(); ++k) r += cs_[k];
        return r;
    }

private:
    std::vector<std::string> cs_;
    std::size_t i_ = 0;
};

// ---------------------------------------------------------------- plain

std::string PlainForm(std::string_view cn, const CallNumberCharacters& chars) {
    return vb::Trim(CollapseBlanks(chars.upper(cn)));
}

// ---------------------------------------------------------------- Dewey

std::string DeweyForm(std::string_view cn, const CallNumberCharacters& chars) {
    const std::vector<std::string> cs = Characters(chars.upper(cn), chars);
    auto isDigit = [&](const std::string& c) { return !c.empty() && chars.category(c) == "Nd"; };
    std::string result;
    // Starting with the first character itself keeps a leading digit from being taken for a change
    // from letter to digit, which would put a blank before it.
    std::string previous = cs.empty() ? std::string() : cs.front();
    for (std::size_t i = 0; i < cs.size(); ++i) {
        DoEvents();
        const std::string& c = cs[i];
        if (isDigit(c)) {
            if (!isDigit(previous)) result += ' ';
            result += c;
            previous = c;
        } else if (chars.category(c) == "Lu") {
            if (isDigit(previous)) result += ' ';
            result += chars.norm(c);
            previous = c;
        } else if (c == " ") {
            AddBlankUnlessThere(result);
            previous = " ";
        } else if (c.size() == 1 && std::string_view("-/;,:[(])").find(c[0]) != std::string_view::npos) {
            result += " " + c + " ";
            previous = " ";
        } else if (c == ".") {
            // A full stop counts as a decimal point only before a digit; elsewhere it becomes a
            // blank. The values put into previous are mere markers: "8" lets the next digit follow
            // the point directly, and "a" makes the next digit start a new group. Surplus blanks
            // are collapsed after the loop.
            if (i + 1 < cs.size() && isDigit(cs[i + 1])) {
                result += isDigit(previous) ? "." : " .";
                previous = "8";
            } else {
                result += ' ';
                previous = "a";
            }
        } else if (result.empty()) {
            previous.clear();
        }
    }
    if (!result.empty() && result.back() == '.') result.pop_back();
    result = vb::Trim(CollapseBlanks(result));

    // The first number gets three digits before its blank or full stop.
    const std::size_t digit = result.find_first_of("0123456789");
    if (digit != std::string::npos) {
        std::size_t end = result.find(' ', digit);
        if (end == std::string::npos) end = result.find('.', digit);
        if (end != std::string::npos) {
            // p is one more than the count of digits before the mark. For "13 A" the blank is at
            // 2, p is 3 and one zero goes in, giving "013 A"; "5 A" gives p = 2 and "005 A". A
            // number that runs to the end of the text has no mark and is left unpadded.
            const std::size_t p = end - digit + 1;
            if (p >= 1 && p <= 3) result.insert(digit, 4 - p, '0');
        }
    }
    return result;
}

// ---------------------------------------------------------------- SuDocs

enum class State { Blank, Letter, Digit, Comma, FullStop };

std::string SuDocsForm(std::string_view cn, const CallNumberCharacters& chars) {
    std::string s = chars.upper(cn);
    // With a colon added, a number that has none is all prefix with an empty stem. The cut is made
    // at the first colon; a later one stays in the stem, where no branch writes it.
    if (s.find(':') == std::string::npos) s += ':';
    const std::size_t colon = s.find(':');
    const std::string prefix = vb::Trim(s.substr(0, colon));
    std::string stem = vb::Trim(s.substr(colon + 1));

    std::string result;
    State state = State::Blank;
    const std::vector<std::string> pcs = Characters(prefix, chars);
    for (std::size_t i = 0; i < pcs.size(); ++i) {
        const std::string& c = pcs[i];
        if (IsAsciiUpper(c) || IsAsciiLower(c)) {
            if (state == State::Digit) result += ' ';
            result += vb::UCase(c);
            state = State::Letter;
        } else if (IsAsciiDigit(c)) {
            if (state == State::Letter) result += ' ';
            std::string run = c;
            while (i + 1 < pcs.size() && IsAsciiDigit(pcs[i + 1])) run += pcs[++i];
            // The whole run is gathered before it is written, because its length decides the
            // padding. The prefix "A 13.2" becomes "A", a blank, "  13", two blanks for the full
            // stop, and "   2".
            result += FourColumns(run);
            state = State::Digit;
        } else if (c == " ") {
            AddBlankUnlessThere(result);
            state = State::Blank;
        } else if (c == "." || c == "/" || c == "-") {
            // Trimming first makes the gap exactly two blanks, whether or not the separator had a
            // blank before it.
            result = vb::Trim(result) + "  ";
            state = State::Blank;
        }
    }
    result = vb::Trim(result) + "  " + kSubfieldDelimiter + " ";
    state = State::Blank;

    stem = vb::Replace(vb::Trim(stem), "  ", " ");
    // Blanks between two digits go, from the end towards the start.
    for (std::size_t i = stem.size(); i-- > 1;) {
        // Working backwards, an erase moves only characters already looked at, so no index is
        // skipped. "1 2 3" becomes "1 23" and then "123".
        if (i + 1 < stem.size() && stem[i] == ' ' && std::isdigit(static_cast<unsigned char>(stem[i - 1])) &&
            std::isdigit(static_cast<unsigned char>(stem[i + 1])))
            stem.erase(i, 1);
    }

    Scan scan(Characters(stem, chars));
    while (scan.More()) {
        const std::string c = scan.Current();
        const std::string next = scan.Next();
        if (IsAsciiUpper(c)) {
            if (state == State::Digit) result += ' ';
            result += c;
            state = State::Letter;
        } else if (c == "v") {
            if (EndsWithBlank(result) && next == ".") {
                result += "v .";
                scan.Advance();
                while (scan.HasNext() && scan.Next() == " ") scan.Advance();
            } else if (EndsWithBlank(result)) {
                result += "V";
            } else {
                result += state == State::Digit ? " V" : "V";
            }
            state = State::Letter;
        } else if (IsAsciiLower(c)) {
            if (state == State::Digit) result += ' ';
            result += vb::UCase(c);
            state = State::Letter;
        } else if (IsAsciiDigit(c)) {
            if (state == State::Letter) result += ' ';
            result += c;
            state = State::Digit;
        } else if (c == " ") {
            AddBlankUnlessThere(result);
            state = State::Blank;
        } else if (c == "/") {
            // What a slash becomes depends on both neighbours. At the end or before a blank it
            // adds nothing. After a digit it becomes a blank, except before a letter: "76/2" gives
            // "76 2" but "76/A" gives "76A", since the state is set to Letter and the letter
            // branch then adds no blank. After a letter it becomes a blank only before a digit.
            if (!scan.HasNext() || next == " ") {
                // nothing
            } else if (state == State::Digit) {
                const std::string rest = vb::Trim(scan.RestAfter());
                if (!rest.empty() && rest[0] >= 'A' && rest[0] <= 'Z') {
                    state = State::Letter;
                } else {
                    result += ' ';
                    state = State::Blank;
                }
            } else if (state == State::Letter) {
                if (IsAsciiDigit(next)) {
                    result += ' ';
                    state = State::Blank;
                }
            }
        } else if (c == ".") {
            result += " .";
            while (scan.HasNext() && scan.Next() == " ") scan.Advance();
            if (scan.HasNext()) {
                const std::string following = scan.Next();
                // The state is set to the kind of the character to come, so that its branch writes
                // it directly behind the full stop. "V. 3" therefore becomes "V .3".
                state = IsAsciiDigit(following)                                 ? State::Digit
                        : IsAsciiUpper(following) || IsAsciiLower(following) ? State::Letter
                                                                               : State::Blank;
            }
        } else if (c == "-") {
            // Digits of the stem are written unpadded, so the group before a hyphen is justified
            // only now, by cutting the result after its last blank. In "76-8" the 76 becomes "
            // 76", then comes one blank, and the run after the hyphen is written as "   8". A
            // group of five or more characters stays whole.
            if (state == State::Digit) {
                const std::size_t r = result.rfind(' ');
                const std::size_t from = r == std::string::npos ? 0 : r + 1;
                if (result.size() - from < 5) result = result.substr(0, from) + FourColumns(result.substr(from));
            }
            result = vb::Trim(result) + " ";
            state = State::Blank;
            std::string run;
            while (scan.HasNext() && IsAsciiDigit(scan.Next())) {
                scan.Advance();
                run += scan.Current();
            }
            if (!run.empty()) {
                result += FourColumns(run);
                state = State::Digit;
            }
        }
        scan.Advance();
    }
    return result;
}

// ---------------------------------------------------------------- LC and NLM

struct LcFailure {};

// Builds the LC/NLM form for one call number. Run lays out the class field and hands what is left
// to ScanRest, which appends to the same result_. Run does not reset the state and hyphen members,
// so each call number needs a new object. The character functions are held by reference and must
// outlive it.
class LcScan {
public:
    LcScan(const CallNumberCharacters& chars) : chars_(chars) {}

    std::string Run(std::string_view cn) {
        std::string s = CollapseBlanks(vb::Trim(cn));
        s = text::RemoveRepeatedCharacters(s, "-");
        s = vb::Trim(chars_.upper(s));
        while (!s.empty() && s.back() == '.') {
            s.pop_back();
            s = vb::Trim(s);
        }

        // Class letters.
        std::vector<std::string> cs = Characters(s, chars_);
        std::size_t i = 0;
        std::string letters;
        while (i < cs.size() && i < 5 && IsUpper(cs[i])) letters += cs[i++];
        // The class field is the letters, a blank and sixteen columns for numbers, or twenty
        // columns when there are no letters. What follows the class thus starts at a fixed
        // distance from the class number, however long that number is.
        const std::size_t width = i > 0 ? i + 17 : 20;
        std::string rest = vb::Trim(Join(cs, i));

        // Class number: up to ten characters.
        cs = Characters(rest, chars_);
        i = 0;
        std::string number;
        long integerLength = 0;
        // looked counts steps, not digits, so a decimal point uses up one of the ten. The point is
        // not written; integerLength remembers where it stood.
        for (std::size_t looked = 0; i < cs.size() && looked < 10; ++looked) {
            if (IsDigit(cs[i])) {
                number += cs[i++];
            } else if (cs[i] == "." && i + 1 < cs.size() && IsDigit(cs[i + 1])) {
                integerLength = static_cast<long>(number.size());
                ++i;
            } else {
                break;
            }
        }
        // The whole part is justified in four columns so that decimals begin in the same column
        // for every such number: "76.9" becomes "  769" and "1376.9" becomes "13769". Without a
        // whole part before a point, a number under five digits is justified as a unit.
        if (integerLength >= 1 && integerLength <= 4) {
            number = std::string(4 - integerLength, ' ') + number;
        } else if (integerLength == 0 && number.size() < 5) {
            number = FourColumns(number);
        }
        std::string field = letters + (letters.empty() ? "" : " ") + number;
        // Ten steps and at most three blanks of padding fit well inside the width, so with ASCII
        // digits this only adds blanks and cuts nothing off.
        field.resize(width, ' ');
        result_ = field;
        rest = vb::Trim(Join(cs, i));

        // A second number stands at the end of the class field.
        cs = Characters(rest, chars_);
        i = 0;
        std::string second;
        while (i < cs.size() && IsDigit(cs[i])) second += cs[i++];
        rest = vb::Trim(Join(cs, i));
        while (!rest.empty() && rest[0] == '-') rest.erase(0, 1);
        if (!second.empty()) {
            // A second number followed by yet another number belongs to the rest and is put back
            // in front of it. Otherwise it is written over the last blanks of the class field: for
            // "QA76.9 1999 .D3" the field ends in "1999 " and the rest is ".D3".
            if (!rest.empty() && IsDigit(Characters(rest, chars_).front())) {
                rest = second + " " + rest;
            } else {
                if (second.size() + 1 > result_.size()) throw LcFailure{};
                result_.replace(result_.size() - second.size() - 1, second.size() + 1, second + " ");
            }
        }
        if (!rest.empty() && rest[0] == '.') rest = vb::Trim(rest.substr(1));

        ScanRest(Characters(rest, chars_));
        return vb::Trim(result_);
    }

private:
    bool IsDigit(const std::string& c) const { return !c.empty() && chars_.category(c) == "Nd"; }
    bool IsUpper(const std::string& c) const { return !c.empty() && chars_.category(c) == "Lu"; }
    static std::string Join(const std::vector<std::string>& cs, std::size_t from) {
        std::string r;
        for (std::size_t k = from; k < cs.size(); ++k) r += cs[k];
        return r;
    }

    // A group of one to three characters after the last blank (or full stop) of
    // the trimmed result, starting with a digit, padded to four columns.
    void PadLastGroup(bool alsoAfterFullStop) {
        // The result stays trimmed even when nothing is padded, so callers must add their own
        // blank afterwards.
        result_ = vb::Trim(result_);
        const std::size_t mark = alsoAfterFullStop ? result_.find_last_of(" .") : result_.rfind(' ');
        if (mark == std::string::npos) return;
        std::size_t from = mark + 1;
        // When the last blank is followed by a full stop and a digit, the padding goes between
        // those two, since the group to be justified begins at the digit.
        if (from < result_.size() && result_[from] == '.' && from + 1 < result_.size() &&
            std::isdigit(static_cast<unsigned char>(result_[from + 1])))
            ++from;
        if (from >= result_.size() || !std::isdigit(static_cast<unsigned char>(result_[from]))) return;
        const std::size_t group = result_.size() - from;
        if (group >= 1 && group <= 3) result_.insert(from, 4 - group, ' ');
    }

    void ScanRest(const std::vector<std::string>& cs) {
        for (std::size_t i = 0; i < cs.size(); ++i) {
            const std::string& raw = cs[i];
            const std::string c = raw.size() == 1 && static_cast<unsigned char>(raw[0]) <= 127 ? vb::UCase(raw)
                                                                                               : chars_.norm(raw);
            if (c.empty()) continue;
            const bool more = i + 1 < cs.size();
            const std::string next = more ? cs[i + 1] : std::string();
            if (c == ",") {
                hyphenMark_ = false;
                // The first comma after a counted hyphen ends the range. It is written directly
                // behind the range, without the blank that other commas get in front, unless it is
                // the last character.
                if (hyphens_ > 0 && !closing_) {
                    closing_ = true;
                    if (more) {
                        if (next == " ") {
                            result_ += ",";
                            state_ = State::Comma;
                        } else {
                            result_ += ", ";
                            state_ = State::Blank;
                        }
                        continue;
                    }
                }
                result_ += EndsWithBlank(result_) ? "," : " ,";
                state_ = State::Comma;
                if (more && next != " ") {
                    result_ += ' ';
                    state_ = State::Blank;
                }
            } else if (c == ")" || c == "]") {
                if (hyphens_ > 0) {
                    result_ += c + " ";
                } else {
                    if (state_ != State::Blank) result_ += ' ';
                    result_ += c + " ";
                }
                state_ = State::Blank;
            } else if (c == "/") {
                if (!hyphenMark_ && !EndsWithBlank(result_)) {
                    result_ += ' ';
                    state_ = State::Blank;
                }
            } else if (c == " ") {
                hyphenMark_ = false;
                // A blank normally widens to exactly three. If three are already there, because
                // the character between two blanks wrote nothing, two more are added.
                if (result_.size() >= 3 && result_.compare(result_.size() - 3, 3, "   ") == 0) {
                    result_ += "  ";
                } else {
                    result_ = vb::Trim(result_) + "   ";
                }
                // The first blank after a counted hyphen also ends the range, and that one gap is
                // two blanks wide instead of three. Later gaps keep their full width because
                // closing_ is then set.
                if (hyphens_ > 0) {
                    if (!closing_) result_.pop_back();
                    closing_ = true;
                }
                state_ = State::Blank;
            } else if (c == ".") {
                hyphenMark_ = false;
                // A full stop has three outcomes. Between digits it stays as a decimal point;
                // before anything but a digit it becomes a blank, so "D3.E4" gives "D 3 E 4";
                // before a digit but not after one it is kept with a blank in front, so "A.5"
                // gives "A .5".
                if (state_ == State::Digit && IsDigit(next)) {
                    result_ += '.';
                } else if (!more || !IsDigit(next)) {
                    if (!EndsWithBlank(result_)) {
                        result_ += ' ';
                        state_ = State::Blank;
                    }
                } else {
                    result_ += EndsWithBlank(result_) ? "." : " .";
                    state_ = State::FullStop;
                }
            } else if (c == "-") {
                Hyphen(cs, i, more, next);
            } else if (IsAsciiDigit(c)) {
                if (state_ == State::Letter) result_ += ' ';
                result_ += c;
                state_ = State::Digit;
            } else if (IsAsciiUpper(c) || IsUpper(raw)) {
                // While hyphenMark_ is set, a letter stays attached to the digits before it: "12A"
                // remains whole after a hyphen, where it would otherwise become "12 A".
                if (state_ == State::Digit && !hyphenMark_) result_ += ' ';
                result_ += c;
                state_ = State::Letter;
            } else {
                if (state_ != State::Blank) result_ += ' ';
                result_ += c + " ";
                state_ = State::Blank;
            }
        }
    }

    void Hyphen(const std::vector<std::string>& cs, std::size_t i, bool more, const std::string& next) {
        hyphenMark_ = true;
        // A hyphen at the end or before a blank opens no range. It is not counted, and only the
        // group before it is justified.
        if (!more || next == " ") {
            PadLastGroup(false);
            AddBlankUnlessThere(result_);
            state_ = State::Blank;
        } else if (closing_) {
            if (!EndsWithBlank(result_)) {
                result_ += ' ';
                state_ = State::Blank;
            }
        } else {
            ++hyphens_;
            if (hyphens_ == 1) {
                // The first counted hyphen justifies the numbers on both sides of it. For "D3-12"
                // the 3 is padded to "   3", one blank follows, and two more blanks make room so
                // that ScanRest writes 12 as "  12". The digits ahead are only counted here,
                // because ScanRest still has to write them.
                PadLastGroup(true);
                result_ += ' ';
                std::size_t digits = 0;
                for (std::size_t k = i + 1; k < cs.size() && IsAsciiDigit(cs[k]); ++k) ++digits;
                if (digits > 4) throw LcFailure{};
                if (digits > 0) result_.append(4 - digits, ' ');
                state_ = State::Blank;
            } else if (hyphens_ == 2) {
                if (state_ == State::Letter) {
                    result_ += ' ';
                    state_ = State::Blank;
                }
            } else if (!EndsWithBlank(result_)) {
                result_ += ' ';
                state_ = State::Blank;
            }
        }
    }

    const CallNumberCharacters& chars_;
    std::string result_;
    State state_ = State::Blank;
    // Counts hyphens that have a character directly behind them, until closing_ is set.
    int hyphens_ = 0;
    // Set by the first comma or blank after a counted hyphen. Hyphens that still join two
    // characters then act as plain blanks.
    bool closing_ = false;
    // True from a hyphen until the next comma, blank or full stop. It holds back the blanks that a
    // slash or a change from digit to letter would bring.
    bool hyphenMark_ = false;
};

}  // namespace

std::string NormalizeCallNumber(std::string_view callNumber, std::string_view type,
                                const CallNumberCharacters& chars) {
    if (type == "1" || type == "D") return DeweyForm(callNumber, chars);
    if (type == "3" || type == "S") return SuDocsForm(callNumber, chars);
    if (type == "0" || type == "L" || type == "2" || type == "N") {
        try {
            // LC and NLM numbers share one scan, on a fresh object each time. A failure gives an
            // empty string, not a partly built form. Type codes not tested here, an empty one
            // included, get the plain form.
            return LcScan(chars).Run(callNumber);
        } catch (const LcFailure&) {
            return {};
        }
    }
    return PlainForm(callNumber, chars);
}

}  // namespace quillmark::rules
