// UTF-8 field text to MARC-8.
#include "marc/translation/Utf8ToMarc8.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "chars/OctetWords.h"
#include "chars/marc8/Marc8Tables.h"
#include "marc/SubfieldDelimiter.h"
#include "marc/translation/CombiningMarks.h"
#include "platform/AsciiDigit.h"

namespace quillmark::translation {
namespace {

constexpr char kEsc = '\x1B';

// Text built from its end towards its start: each piece is copied in front of
// what is there, into room kept free at the front of one buffer (the caller's,
// whose storage is reused from one piece to the next).
class FrontBuilder {
public:
    FrontBuilder(std::string& buffer, std::size_t expected) : buffer_(buffer), start_(expected) {
        buffer_.resize(expected);
    }
    void Prepend(std::string_view piece) {
        if (piece.size() > start_) Grow(piece.size());
        start_ -= piece.size();
        piece.copy(buffer_.data() + start_, piece.size());
    }
    void Prepend(char c) {
        if (start_ == 0) Grow(1);
        buffer_[--start_] = c;
    }
    void PrependEscape(std::string_view designation) {
        Prepend(designation);
        Prepend(kEsc);
    }
    // What has been built; valid until the next Prepend.
    [[nodiscard]] std::string_view Text() const {
        return std::string_view(buffer_).substr(start_);
    }
    // The buffer becomes `head` followed by what has been built.
    void PutHeadInFront(std::string_view head) {
        Prepend(head);
        buffer_.erase(0, start_);
        start_ = 0;
    }

private:
    // Room for at least `needed` octets more at the front: the text moves to the
    // end of a buffer twice as large.
    void Grow(std::size_t needed) {
        const std::size_t used = buffer_.size() - start_;
        const std::size_t size = std::max(buffer_.size() * 2, used + needed + 16);
        std::string larger(size, '\0');
        std::copy(buffer_.begin() + static_cast<std::ptrdiff_t>(start_), buffer_.end(),
                  larger.end() - static_cast<std::ptrdiff_t>(used));
        buffer_.swap(larger);
        start_ = size - used;
    }

    std::string& buffer_;
    std::size_t start_;  // where the text begins; the octets before it are free
};

// Combining marks met while the text is read backwards, held until their base
// is written in front of them: ANSEL's marks and those of the Hebrew, Arabic and
// Greek sets, each with the set its byte belongs to.
class HeldMarks {
public:
    void Push(char table, unsigned char byte, int markClass) {
        const Held mark{table, byte, static_cast<std::int16_t>(markClass)};
        // A letter carries a few marks: they are held without an allocation.
        if (count_ < inline_.size() && spilled_.empty()) {
            inline_[count_++] = mark;
            return;
        }
        if (spilled_.empty()) spilled_.assign(inline_.begin(), inline_.begin() + static_cast<std::ptrdiff_t>(count_));
        spilled_.push_back(mark);
        count_ = 0;
    }
    [[nodiscard]] bool Empty() const { return count_ == 0 && spilled_.empty(); }
    // Writes the marks in front of the text, in order of class and, within a
    // class, in their order in the text, and lets them go.  `current` is the set
    // of the text to the right; `openRun` writes the escape that opens it.  Marks
    // on a Greek letter are written in the Greek set, which holds the grave, the
    // acute, the diaeresis and the smooth breathing as ANSEL does.
    template <class OpenRun>
    void PrependTo(FrontBuilder& out, char& current, char baseTable, OpenRun openRun) {
        Held* first = spilled_.empty() ? inline_.data() : spilled_.data();
        Held* last = first + (spilled_.empty() ? count_ : spilled_.size());
        std::reverse(first, last);
        // An insertion sort: stable, as the order within a class must be, and
        // without the buffer a general stable sort takes.
        for (Held* i = first; i != last; ++i) {
            for (Held* j = i; j != first && j->markClass < (j - 1)->markClass; --j) std::swap(*j, *(j - 1));
        }
        for (Held* it = last; it != first;) {
            --it;
            Held mark = *it;
            if (baseTable == '8' && mark.table == '1') GreekSetMark(mark);
            // ANSEL's marks are written in the Latin set, the others in their own.
            if (mark.table != current) {
                if (current != 0) openRun(current);
                current = mark.table;
            }
            out.Prepend(static_cast<char>(mark.byte));
        }
        count_ = 0;
        spilled_.clear();
    }

private:
    struct Held {
        char table;
        unsigned char byte;
        std::int16_t markClass;
    };
    static void GreekSetMark(Held& mark) {
        static constexpr std::array<std::pair<unsigned char, unsigned char>, 4> kGreek{
            {{0xE1, 0x21}, {0xE2, 0x22}, {0xE8, 0x23}, {0xFE, 0x25}}};
        for (const auto& [ansel, greek] : kGreek) {
            if (mark.byte == ansel) {
                mark.table = '8';
                mark.byte = greek;
            }
        }
    }
    std::array<Held, 8> inline_{};
    std::size_t count_ = 0;
    std::vector<Held> spilled_;  // when a text holds more marks in a row
};

// U+031B COMBINING HORN: MARC-8 holds it only in ANSEL's o and u with horn.
constexpr std::string_view kHorn = "\xCC\x9B";

// Whether a text holds what ComposeForMarc8 changes: a horn, or a letter of the
// Greek blocks (lead octets 0xCE, 0xCF; U+1F00-U+1FFF begins 0xE1 0xBC-0xBF).
bool MayNeedComposing(std::string_view utf8) {
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b == 0xCE || b == 0xCF) return true;
        if (b == 0xCC && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) == 0x9B) return true;
        if (b == 0xE1 && i + 1 < utf8.size() && (static_cast<unsigned char>(utf8[i + 1]) & 0xFC) == 0xBC)
            return true;
    }
    return false;
}

// The text in the forms MARC-8 holds: a precomposed Greek letter becomes its
// letter and marks, which the Greek set holds; a u or o followed by marks among
// which stands a horn becomes ANSEL's u or o with horn followed by the other
// marks, as the precomposed Vietnamese letters are written.
std::string_view ComposeForMarc8(std::string_view utf8, std::string& scratch) {
    if (!MayNeedComposing(utf8)) return utf8;
    scratch.clear();
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(Utf8LeadLength(lead)), utf8.size() - i);
        const std::string_view ch = utf8.substr(i, n);
        i += n;
        if (n > 1) {
            if (const std::string_view parts = marc8::GreekDecomposition(DecodeUtf8(ch)); !parts.empty()) {
                scratch += parts;
                continue;
            }
        }
        const char letter = n == 1 ? ch[0] : '\0';
        if (letter != 'u' && letter != 'o' && letter != 'U' && letter != 'O') {
            scratch += ch;
            continue;
        }
        // The marks that follow the letter; a horn among them joins it.
        std::size_t end = i;
        bool horn = false;
        while (end < utf8.size()) {
            const std::size_t m =
                std::min<std::size_t>(static_cast<std::size_t>(Utf8LeadLength(static_cast<unsigned char>(utf8[end]))),
                                      utf8.size() - end);
            const std::string_view mark = utf8.substr(end, m);
            if (mark == kHorn) horn = true;
            else if (MarkClassOfUtf8(mark) < 0) break;
            end += m;
        }
        if (!horn) {
            scratch += ch;
            continue;
        }
        switch (letter) {
            case 'u': scratch += "\xC6\xB0"; break;  // U+01B0
            case 'o': scratch += "\xC6\xA1"; break;  // U+01A1
            case 'U': scratch += "\xC6\xAF"; break;  // U+01AF
            default: scratch += "\xC6\xA0"; break;   // U+01A0
        }
        bool dropped = false;
        for (std::size_t k = i; k < end;) {
            const std::size_t m = static_cast<std::size_t>(Utf8LeadLength(static_cast<unsigned char>(utf8[k])));
            const std::string_view mark = utf8.substr(k, m);
            if (mark == kHorn && !dropped) dropped = true;
            else scratch += mark;
            k += m;
        }
        i = end;
    }
    return scratch;
}

}  // namespace

std::string NumericCharacterReference(char32_t cp) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (; cp != 0; cp >>= 4) hex.insert(hex.begin(), kDigits[cp & 0x0F]);
    while (hex.size() < 4) hex.insert(hex.begin(), '0');
    return "&#x" + hex + ";";
}

namespace {

void AddCode(std::string& list, const std::string& code) { list += " " + code + " "; }

bool ListHasCode(const std::string& list, const std::string& code) {
    return list.find(" " + code + " ") != std::string::npos;
}

bool OnlyCodes32To63(std::string_view r) {
    return std::all_of(r.begin(), r.end(), [](char c) { return c >= 32 && c <= 63; });
}

// Printable ASCII is its own MARC-8 form in the default Latin set.
bool IsPlainAscii(char c) { return c >= 0x20 && c <= 0x7E; }

// The tables of the extended Cyrillic and Arabic sets, whose bytes lie in the
// high half and which this writer designates into G0.
bool IsG1TableInG0(char code) { return code == ':' || code == ';'; }

// Length of the designation after the ESC at `at` (ESC excluded).
std::size_t DesignationLength(std::string_view s, std::size_t at) {
    if (at + 1 >= s.size()) return 0;
    const char c1 = s[at + 1];
    if (c1 == 's' || c1 == 'p' || c1 == 'b' || c1 == 'g') return 1;
    std::size_t n = ((c1 == '(' || c1 == ')' || c1 == '$') && at + 2 < s.size() &&
                     (s[at + 2] == '!' || s[at + 2] == ',' || s[at + 2] == '-' ||
                      (c1 == '$' && s[at + 2] == ')')))
                        ? 3
                        : 2;
    return std::min(n, s.size() - at - 1);
}

// The designation of a table code, or the code itself when it names no set.
std::string_view DesignationOfTableCode(std::string_view shortCode) {
    if (shortCode.size() != 1) return shortCode;
    switch (shortCode[0]) {
        case '1': return "(B";
        case '3': return "b";
        case '4': return "p";
        case '5': return "(2";
        case '6': return "(N";
        case '7': return "(3";
        case '8': return "(S";
        case '9': return "$1";
        // The extended Cyrillic and Arabic sets are written in G0, as other MARC-8
        // writers do: a G1 designation would stay in force for the ANSEL bytes
        // (marks, signs) that follow, which an escape to ASCII does not undo.
        case ':': return "(Q";
        case ';': return "(4";
        default: return shortCode;
    }
}

}  // namespace

std::string TranslateUtf82MarcShortCodeToLong(std::string_view shortCode) {
    return std::string(DesignationOfTableCode(shortCode));
}

std::string CharacterSetCodesToEscapes(std::string_view codes, std::string_view prefix) {
    std::string out;
    std::size_t start = 0;
    while (start <= codes.size()) {
        std::size_t blank = codes.find(' ', start);
        if (blank == std::string_view::npos) blank = codes.size();
        const std::string_view code = codes.substr(start, blank - start);
        start = blank + 1;
        if (code.empty() || std::string_view("1234sgbp").find(code) != std::string_view::npos)
            continue;
        if (code.size() == 1 && std::string_view("56789").find(code) != std::string_view::npos) {
            out += prefix;
            out += TranslateUtf82MarcShortCodeToLong(code);
        } else if (code.size() == 2) {
            out += prefix;
            out += code;
        }
    }
    return out;
}

void ClassifyEscapeSequenceCharacters(std::string_view text, bool& punctuation, bool& digits,
                                      bool& other) {
    punctuation = digits = other = false;
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 32 && c <= 47) punctuation = true;
        else if (c >= 48 && c <= 63) digits = true;
        else other = true;
    }
}

void AdjustMarc8ScriptEscapes(const Marc8CharacterLookup& lookup, std::string& marc8) {
    std::string out;
    AdjustMarc8ScriptEscapes(lookup, marc8, out);
}

void AdjustMarc8ScriptEscapes(const Marc8CharacterLookup& lookup, std::string& marc8, std::string& out) {
    if (marc8.find(kEsc) == std::string::npos) return;
    if (marc8.find("\x1B(3") == std::string::npos && marc8.find("\x1B(N") == std::string::npos &&
        marc8.find("\x1B(2") == std::string::npos)
        return;
    struct Run {
        std::string_view designation;
        std::string_view text;
    };
    const std::string_view whole = marc8;
    const std::size_t first = whole.find(kEsc);
    out.assign(whole.substr(0, first));
    out.reserve(whole.size() + 8);
    // The escape sequence at `at` with its run; `at` moves to the next escape.
    auto runAt = [whole](std::size_t& at) {
        const std::size_t n = DesignationLength(whole, at);
        const std::size_t textStart = at + 1 + n;
        std::size_t next = whole.find(kEsc, textStart);
        if (next == std::string_view::npos) next = whole.size();
        const Run run{whole.substr(at + 1, n), whole.substr(textStart, next - textStart)};
        at = next;
        return run;
    };
    auto isSinglePause = [](std::string_view r) {
        return r.size() == 1 && std::string_view(",;?%").find(r[0]) != std::string_view::npos;
    };
    // A pause moves into a script run only when each of its characters reads back
    // as itself in that script's set: the Arabic set has its own comma, question
    // mark and digits at the ASCII positions.  The answer for each character of
    // the pauses (codes 32-63) is kept for the set last asked about.
    std::string_view askedSet;
    std::array<signed char, 64> readsItself{};  // 0 not asked, 1 yes, -1 no
    auto readsSame = [&](std::string_view designation, std::string_view pause) {
        if (designation != askedSet) {
            askedSet = designation;
            readsItself.fill(0);
        }
        std::string utf8;
        for (const char c : pause) {
            const auto octet = static_cast<unsigned char>(c);
            signed char* known = octet < readsItself.size() ? &readsItself[octet] : nullptr;
            if (known != nullptr && *known != 0) {
                if (*known < 0) return false;
                continue;
            }
            bool changed = false, error = false;
            utf8.clear();
            lookup.TranslateMarc2Utf8OneCharacter("M", designation, std::string_view(&c, 1), utf8,
                                                  changed, error);
            const bool same = !error && utf8 == std::string_view(&c, 1);
            if (known != nullptr) *known = same ? 1 : -1;
            if (!same) return false;
        }
        return true;
    };
    std::string_view previous;
    std::string carriedTrail;
    std::string joined;
    std::size_t nextAt = first;
    Run following = runAt(nextAt);  // first's escape sequence is always there
    for (bool more = true; more;) {
        const Run current = following;
        const bool hasNext = nextAt < whole.size();
        if (hasNext) following = runAt(nextAt);
        more = hasNext;
        const std::string_view d = current.designation;
        std::string_view r = current.text;
        if (!carriedTrail.empty()) {
            joined = carriedTrail;
            joined += r;
            r = joined;
            carriedTrail.clear();
        }
        bool punctuation, digits, other;
        ClassifyEscapeSequenceCharacters(r, punctuation, digits, other);
        const bool pauseCandidate = d == "(B" && !previous.empty() && OnlyCodes32To63(r);
        const bool arabic = previous == "(3";
        const bool hebrewOrCyrillic = previous == "(2" || previous == "(N";
        // Where the digits of a pause inside Arabic text begin and end.
        const auto digit = std::find_if(r.begin(), r.end(), IsAsciiDigit);
        const std::size_t firstDigit = static_cast<std::size_t>(digit - r.begin());
        const std::size_t lastDigit =
            digit == r.end() ? r.size()
                             : r.size() - 1 -
                                   static_cast<std::size_t>(
                                       std::find_if(r.rbegin(), r.rend(), IsAsciiDigit) - r.rbegin());
        const bool arabicPause = arabic && !(isSinglePause(r) || !punctuation);
        if (pauseCandidate && hasNext && following.designation == previous) {
            bool mergeAsScript = false;
            if (hebrewOrCyrillic) {
                mergeAsScript = !r.empty() && readsSame(previous, r);
            } else if (arabicPause && digits && digit != r.end()) {
                // Digits stay Latin; the pause around them joins the Arabic runs
                // where it reads back the same there.
                const std::string_view lead = r.substr(0, firstDigit);
                const std::string_view trail = r.substr(lastDigit + 1);
                const bool leadMoves = readsSame(previous, lead);
                if (leadMoves) out += lead;
                out += "\x1B(B";
                if (!leadMoves) out += lead;
                out += r.substr(firstDigit, lastDigit - firstDigit + 1);
                if (readsSame(previous, trail)) carriedTrail = trail;
                else out += trail;
                previous = d;
                continue;
            } else if (arabicPause) {
                mergeAsScript = readsSame(previous, r);
            }
            if (mergeAsScript) {
                // The pause stays in the script's set; the escape back is dropped
                // with it.
                out += r;
                out += following.text;
                more = nextAt < whole.size();
                if (more) following = runAt(nextAt);
                continue;
            }
        } else if (pauseCandidate && !hasNext) {
            if (hebrewOrCyrillic && !r.empty() && readsSame(previous, r)) {
                out += r;
                out += "\x1B(B";
                previous = d;
                continue;
            }
            if (arabicPause) {
                const std::size_t keep = (digits && digit != r.end()) ? firstDigit : r.size();
                const std::string_view lead = r.substr(0, keep);
                if (readsSame(previous, lead)) {
                    out += lead;
                    out += "\x1B(B";
                    out += r.substr(keep);
                    previous = d;
                    continue;
                }
            }
        }
        out.push_back(kEsc);
        out += d;
        out += r;
        previous = d;
    }
    // The text given leaves its storage for the next use of `out`.
    marc8.swap(out);
}

namespace {

// The table codes met in a field's pieces, each once, in the order met.  A code
// new to the field is added to the record's list too, unless it is there.
void NoteCodeMet(char code, std::string& recordCodes, std::string& fieldCodes) {
    if (fieldCodes.find(code) != std::string::npos) return;
    fieldCodes.push_back(code);
    const std::string name(1, code);
    if (!ListHasCode(recordCodes, name)) AddCode(recordCodes, name);
}

// Text without its delimiter and code, written after `head` (the delimiter
// and code as written): read from its end, so that each translation is put in
// front of what follows it.
void ConvertTextToMarc8(const Marc8CharacterLookup& lookup, std::string_view convention,
                        std::string_view tag, std::string_view head, std::string_view utf8,
                        std::string& marc8, bool& changed, bool& error, std::string& recordCodes,
                        std::string& fieldCodes) {
    const bool is880 = tag == "880";
    if (!utf8.empty() && std::all_of(utf8.begin(), utf8.end(), IsPlainAscii)) {
        // Copied straight through: every character stays itself in the Latin set,
        // so no mark moves and no escape is needed.
        marc8.assign(head);
        marc8 += utf8;
        if (is880) NoteCodeMet('1', recordCodes, fieldCodes);
        return;
    }
    std::string composed;
    utf8 = ComposeForMarc8(utf8, composed);
    FrontBuilder out(marc8, head.size() + utf8.size() + 16);
    HeldMarks marks;
    char current = 0;  // the set of the text already written (to the right); 0 before any
    char noted = 0;    // the code last noted for an 880
    bool anyEscape = false;
    auto openRun = [&](char code) {
        out.PrependEscape(DesignationOfTableCode(std::string_view(&code, 1)));
        anyEscape = true;
    };
    // The Latin set is in force for what is written next (to the left).
    auto enterLatin = [&] {
        if (current == 0) current = '1';
        if (is880 && noted != '1') {
            noted = '1';
            NoteCodeMet('1', recordCodes, fieldCodes);
        }
        if (current != '1') {
            openRun(current);
            current = '1';
        }
    };
    std::size_t end = utf8.size();
    while (end > 0) {
        if (IsPlainAscii(utf8[end - 1])) {
            // A run of printable ASCII: each character is itself in the Latin set,
            // no mark among them.  Marks held belong in front of its last character.
            std::size_t start = end - 1;
            while (start > 0 && IsPlainAscii(utf8[start - 1])) --start;
            enterLatin();
            out.Prepend(utf8[end - 1]);
            if (!marks.Empty()) marks.PrependTo(out, current, '1', openRun);
            out.Prepend(utf8.substr(start, end - 1 - start));
            end = start;
            continue;
        }
        // The character that ends at `end`: a lead octet with exactly the
        // continuation octets it announces, else the single octet before `end`.
        std::size_t start = end - 1;
        for (int back = 0; back < 3 && start > 0 &&
                           (static_cast<unsigned char>(utf8[start]) & 0xC0) == 0x80;
             ++back)
            --start;
        const auto lead = static_cast<unsigned char>(utf8[start]);
        bool wellFormed = true;
        if (lead < 0x80) {
            start = end - 1;
            wellFormed = (static_cast<unsigned char>(utf8[start]) < 0x80);
        } else if (lead < 0xC0 || static_cast<std::size_t>(Utf8LeadLength(lead)) != end - start) {
            start = end - 1;
            wellFormed = false;
        }
        const std::string_view ch = utf8.substr(start, end - start);
        end = start;

        Marc8Form form;
        form.error = !wellFormed;
        if (wellFormed) {
            form = lookup.Utf8CharacterToMarc8(convention, ch);
            if (!form.error && IsG1TableInG0(form.table) && form.length == 1 &&
                static_cast<unsigned char>(form.bytes[0]) >= 0x80) {
                // Written in G0 (ESC "(Q", ESC "(4"): the byte moves to the low half.
                form.bytes[0] = static_cast<char>(static_cast<unsigned char>(form.bytes[0]) - 0x80);
            }
        }
        std::string reference;
        if (form.error) {
            // MARC-8 cannot hold it: a numeric reference, written in the Latin set
            // so that it is read back as ASCII whatever set stands around it.
            error = true;
            changed = true;
            reference = NumericCharacterReference(wellFormed ? DecodeUtf8(ch) : 0xFFFD);
            form.table = '1';
        } else if (form.length == 1) {
            // A mark of any set is written before the letter it modifies.
            const auto byte = static_cast<unsigned char>(form.bytes[0]);
            const int markClass = form.table == '1' ? (IsMarc8MarkByte(byte) ? Marc8Mark(byte)->combiningClass : -1)
                                                    : MarkClassOfUtf8(ch);
            if (markClass >= 0) {
                marks.Push(form.table, byte, markClass);
                changed = changed || form.changed;
                continue;
            }
        }
        const char code = form.table;
        if (current == 0) current = code;
        if (is880 && !form.error && code != noted) {
            noted = code;
            NoteCodeMet(code, recordCodes, fieldCodes);
        }
        if (code != current) {
            openRun(current);
            current = code;
        }
        out.Prepend(form.error ? std::string_view(reference) : form.Bytes());
        if (!marks.Empty()) marks.PrependTo(out, current, code, openRun);
        changed = changed || form.changed;
    }
    if (!marks.Empty()) {
        // Marks at the start of the text, with no letter before them.
        marks.PrependTo(out, current, current == 0 ? '1' : current, openRun);
    }
    if (current != 0 && current != '1') {
        // A piece that opens in another set than Latin needs its designation too.
        openRun(current);
    }
    out.PutHeadInFront(head);
    if (!anyEscape) return;
    const std::string_view text = std::string_view(marc8).substr(head.size());
    // The piece ends back in the set it started in.
    const std::string_view ret = (is880 || text.find("\x1B$") != std::string_view::npos ||
                                  text.find("\x1B(") != std::string_view::npos)
                                     ? "(B"
                                     : "s";
    const std::size_t last = text.rfind(kEsc);
    if (text.compare(last + 1, ret.size(), ret) != 0) {
        marc8.push_back(kEsc);
        marc8 += ret;
    }
}

}  // namespace

void ConvertUtf8TextToMarc8(const Marc8CharacterLookup& lookup, std::string_view convention,
                            std::string_view tag, std::string_view utf8, std::string& marc8,
                            bool& changed, bool& error, std::string& recordCodes,
                            std::string& fieldCodes) {
    // The delimiter and its code stand apart from the subfield's text: a mark at
    // the start of the text has no base before it and stays after the code, never
    // in front of it, where its byte would become the code.
    if (utf8.size() < 2 || utf8[0] != kSubfieldDelimiter || utf8[1] == kSubfieldDelimiter) {
        ConvertTextToMarc8(lookup, convention, tag, {}, utf8, marc8, changed, error, recordCodes,
                           fieldCodes);
        return;
    }
    const std::size_t codeLength = std::min(
        static_cast<std::size_t>(Utf8LeadLength(static_cast<unsigned char>(utf8[1]))),
        utf8.size() - 1);
    const std::string_view code = utf8.substr(1, codeLength);
    const std::string_view text = utf8.substr(1 + codeLength);
    if (static_cast<unsigned char>(code[0]) < 0x80) {
        ConvertTextToMarc8(lookup, convention, tag, utf8.substr(0, 1 + codeLength), text, marc8,
                           changed, error, recordCodes, fieldCodes);
        return;
    }
    // A code that is no ASCII character is translated on its own.
    std::string head, noCodes;
    ConvertTextToMarc8(lookup, convention, "", std::string_view(&kSubfieldDelimiter, 1), code, head,
                       changed, error, noCodes, noCodes);
    ConvertTextToMarc8(lookup, convention, tag, head, text, marc8, changed, error, recordCodes,
                       fieldCodes);
}

void OwnMarc8Form::Add(std::string_view piece) {
    std::size_t i = 0;
    while (holds_ && i < piece.size()) {
        if (piece.size() - i >= 8) {
            if (!octets::AnyOutside(octets::EightAt(piece.data() + i), 0x20)) {
                // Eight printable octets: no delimiter among them to close an empty subfield.
                beforeLast_ = piece[i + 6];
                last_ = piece[i + 7];
                seen_ += 8;
                i += 8;
                continue;
            }
        }
        AddOctet(piece[i]);
        ++i;
    }
}

namespace {

bool FieldIsOwnMarc8Form(std::string_view tag, std::string_view text) {
    OwnMarc8Form form(tag);
    form.Add(text);
    return form.Holds();
}

}  // namespace

void TranslateUtf82MarcOneField(const Marc8CharacterLookup& lookup, std::string_view convention,
                                std::string& recordCodes, std::string_view tag, std::string& text,
                                bool& changed, bool& error) {
    if (FieldIsOwnMarc8Form(tag, text)) return;
    Utf8ToMarc8Storage storage;
    TranslateUtf82MarcField(lookup, convention, recordCodes, tag, text, changed, error, storage);
}

void TranslateUtf82MarcField(const Marc8CharacterLookup& lookup, std::string_view convention,
                             std::string& recordCodes, std::string_view tag, std::string& text, bool& changed,
                             bool& error, Utf8ToMarc8Storage& storage) {
    std::string& out = storage.out;
    out.clear();
    out.reserve(text.size() + 16);
    std::string& fieldCodes = storage.fieldCodes;
    fieldCodes.clear();
    std::string& piece = storage.piece;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t next;
        if (text[at] != kSubfieldDelimiter) {
            next = text.find(kSubfieldDelimiter, at);
        } else if (at + 1 < text.size() && text[at + 1] == kSubfieldDelimiter) {
            next = at + 1;  // a delimiter without a code stays as it is
        } else {
            next = text.find(kSubfieldDelimiter, at + 2);
            if (next == at + 2) {  // an empty subfield is dropped
                at = next;
                continue;
            }
        }
        if (next == std::string::npos) next = text.size();
        const std::string_view utf8 = std::string_view(text).substr(at, next - at);
        ConvertUtf8TextToMarc8(lookup, convention, tag, utf8, piece, changed, error, recordCodes,
                               fieldCodes);
        if (tag == "880") AdjustMarc8ScriptEscapes(lookup, piece, storage.adjusted);
        out += piece;
        at = next;
    }
    // The script of $6: the first of the field's sets that 066 names.
    const std::size_t scriptAt = fieldCodes.find_first_of("56789");
    const std::size_t six = out.find("\x1F" "6");
    if (scriptAt != std::string::npos && six != std::string::npos) {
        const std::string_view first = DesignationOfTableCode(std::string_view(fieldCodes).substr(scriptAt, 1));
        std::string script = "/" + std::string(first);
        if (first == "(2" || first == "(3") script += "/r";
        const std::size_t valueStart = six + 2;
        std::size_t valueEnd = out.find(kSubfieldDelimiter, valueStart);
        if (valueEnd == std::string::npos) valueEnd = out.size();
        std::size_t keepEnd = valueEnd;
        if (valueStart < valueEnd) {
            const std::size_t slash = out.find('/', valueStart + 1);
            if (slash != std::string::npos && slash < valueEnd) keepEnd = slash;
        }
        out.replace(keepEnd, valueEnd - keepEnd, script);
    }
    // The field's old text leaves its storage for the next field's translation.
    text.swap(out);
}

}  // namespace quillmark::translation
