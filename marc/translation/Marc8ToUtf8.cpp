// MARC-8 field text to UTF-8.
#include "marc/translation/Marc8ToUtf8.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>

#include "chars/OctetWords.h"
#include "chars/marc8/Utf8Octets.h"
#include "marc/FieldText.h"
#include "marc/SubfieldDelimiter.h"
#include "marc/text/Marc8Escape.h"
#include "marc/translation/CombiningMarks.h"
#include "marc/translation/DoubleHalfDiacritics.h"
#include "platform/AsciiDigit.h"

namespace quillmark::translation {
namespace {

constexpr char kEsc = '\x1B';
constexpr std::string_view kRlm = "\xE2\x80\x8F";  // U+200F
constexpr std::string_view kLre = "\xE2\x80\xAA";  // U+202A
constexpr std::string_view kPdf = "\xE2\x80\xAC";  // U+202C

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return c - 'A' + 10;
}

void AppendHex(std::string& out, std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        out.push_back(kDigits[b >> 4]);
        out.push_back(kDigits[b & 0x0F]);
    }
}

void AppendMarker(std::string& out, std::string_view bytes) {
    out += kUntranslatableMarker;
    AppendHex(out, bytes);
    out.push_back(']');
}

// The UTF-8 form of a referenced code point, or empty when the reference must
// stay as text: surrogates, values past U+10FFFF, and the NUL and the three
// structural characters of ISO 2709, which would break the record apart.
std::string ReferencedCharacter(char32_t cp) {
    if (cp == 0 || (cp >= 0x1D && cp <= 0x1F)) return {};
    return CodePointToUtf8(cp);
}

// Reads 1 to 6 hexadecimal digits at `i`; returns their count (0 when there are
// none or more than six) and the value.
std::size_t ReadHexDigits(std::string_view s, std::size_t i, char32_t& value) {
    std::size_t n = 0;
    value = 0;
    while (i + n < s.size() && IsHexDigit(s[i + n])) {
        if (n == 6) return 0;
        value = (value << 4) | static_cast<char32_t>(HexValue(s[i + n]));
        ++n;
    }
    return n;
}

// The subfield delimiter and the field terminator: structure in every set.
bool IsSetBoundary(char c) { return c == kSubfieldDelimiter || c == '\x1E'; }

// The first delimiter or field terminator of `text` at or after `from`.
std::size_t FindSetBoundary(std::string_view text, std::size_t from = 0) {
    for (std::size_t i = from; i < text.size(); ++i) {
        if (IsSetBoundary(text[i])) return i;
    }
    return std::string_view::npos;
}

// What a text begins with that no set can hold: a delimiter with its code, or a
// field terminator; 0 for anything else.
std::size_t BoundaryLengthAtStart(std::string_view text) {
    if (text.empty()) return 0;
    if (text[0] == kSubfieldDelimiter) return std::min<std::size_t>(2, text.size());
    return text[0] == '\x1E' ? 1 : 0;
}

// A set's code as the segmentation names it ("s", "(N", "$1", ")!E"): three octets
// at most, held without a string, since codes are compared and copied at every
// escape sequence and every subfield.
class SetCode {
public:
    SetCode() = default;
    SetCode(std::string_view code) : size_(static_cast<std::uint8_t>(std::min(code.size(), kCapacity))) {
        std::copy_n(code.data(), size_, octets_.data());
    }
    SetCode(const char* code) : SetCode(std::string_view(code)) {}
    // A lead of one or two octets and the octet at `k` of `text`, when there is one.
    SetCode(std::string_view lead, std::string_view text, std::size_t k) : SetCode(lead) {
        if (k < text.size() && size_ < kCapacity) octets_[size_++] = text[k];
    }
    [[nodiscard]] std::string_view View() const { return {octets_.data(), size_}; }
    // The octets past the size are zero: two codes are compared as one word.
    bool operator==(const SetCode& other) const {
        std::uint32_t mine = 0, theirs = 0;
        std::memcpy(&mine, octets_.data(), kCapacity);
        std::memcpy(&theirs, other.octets_.data(), kCapacity);
        return size_ == other.size_ && mine == theirs;
    }

private:
    static constexpr std::size_t kCapacity = 4;
    std::array<char, kCapacity> octets_{};
    std::uint8_t size_ = 0;
};

std::size_t FirstCharLength(std::string_view s) {
    if (s.empty()) return 0;
    const auto n = static_cast<std::size_t>(Utf8LeadLength(static_cast<unsigned char>(s[0])));
    return std::min(n, s.size());
}

// One set in force, resolved once for every run of text read in it: its reader,
// when the lookup has one.
struct SetInForce {
    SetCode code;
    std::optional<marc8::Marc8SetReader> reader;
    // What each octet reads as, when the translation keeps readings.
    const Marc8SetReadings* readings = nullptr;
};

// The set designated as G0 or as G1, with the one designated before it: text
// switches back and forth between a script and the default set at each subfield,
// and neither is resolved again.
class SetSlot {
public:
    // Whether the set in force changed.
    bool Designate(const Marc8CharacterLookup& lookup, std::string_view convention, const SetCode& code,
                   Marc8ToUtf8Storage* kept) {
        if (held_ > 0 && sets_[current_].code == code) return false;
        current_ = 1 - current_;
        SetInForce& set = sets_[current_];
        if (held_ < 2 || set.code != code) {
            set.code = code;
            set.reader = lookup.Marc2Utf8SetReader(convention, code.View());
            set.readings = kept != nullptr && set.reader ? kept->ReadingsOf(*set.reader) : nullptr;
            held_ = std::min(held_ + 1, 2);
        }
        return true;
    }
    const SetInForce& Current() const { return sets_[current_]; }

private:
    std::array<SetInForce, 2> sets_;
    std::size_t current_ = 0;
    int held_ = 0;  // how many of the two are resolved
};

// The G0 and G1 sets in force for the runs of one field.
class SetsInForce {
public:
    // With `kept`, the sets' readings are taken from it (and kept in it).
    SetsInForce(const Marc8CharacterLookup& lookup, std::string_view convention,
                Marc8ToUtf8Storage* kept = nullptr)
        : lookup_(lookup), convention_(convention), kept_(kept) {}

    void Designate(const SetCode& g0, const SetCode& g1) {
        if (g0_.Designate(lookup_, convention_, g0, kept_)) {
            const std::string_view code = g0.View();
            eastAsian_ = code == "$1" || code == "$,1";
            asciiG0_ = !eastAsian_ && (code == "s" || code == "(B");
        }
        g1_.Designate(lookup_, convention_, g1, kept_);
    }

    const Marc8CharacterLookup& Lookup() const { return lookup_; }
    std::string_view Convention() const { return convention_; }
    bool EastAsian() const { return eastAsian_; }
    bool AsciiG0() const { return asciiG0_; }
    const SetInForce& G0() const { return g0_.Current(); }
    const SetInForce& G1() const { return g1_.Current(); }

private:
    const Marc8CharacterLookup& lookup_;
    std::string_view convention_;
    Marc8ToUtf8Storage* kept_;
    bool eastAsian_ = false;
    bool asciiG0_ = false;
    SetSlot g0_, g1_;
};

// One run of text read in the sets in force, appended to `out`.  `changed` and
// `error` are only ever set.  `marks` is empty on entry and on return: it holds
// the marks waiting for their base.
void TranslateRun(const SetsInForce& sets, std::string_view in, std::string& out, bool& changed, bool& error,
                  MarkBuffer& marks) {
    const bool eastAsian = sets.EastAsian();
    const std::size_t width = eastAsian ? 3 : 1;
    std::string_view leftover;
    if (eastAsian && in.size() % 3 != 0) {
        leftover = in.substr(in.size() - in.size() % 3);
        in = in.substr(0, in.size() - in.size() % 3);
    }
    const bool asciiG0 = sets.AsciiG0();
    std::string asked;  // a character's octets from a lookup without a reader
    char octets[4];
    std::size_t i = 0;
    while (i < in.size()) {
        const auto b = static_cast<unsigned char>(in[i]);
        if (b == '&') {
            if (const std::size_t n = Marc8ReferenceLength(in, i)) {
                char32_t cp = 0;
                ReadHexDigits(in, i + 3, cp);
                // The referenced character is the base of the marks before it.
                out += ReferencedCharacter(cp);
                marks.FlushInto(out);
                changed = true;
                i += n;
                continue;
            }
        }
        if (i + width > in.size()) {
            // A reference shifted the three-byte grid: the rest cannot be read.
            leftover = in.substr(i);
            break;
        }
        if (b == 0 && !eastAsian) {
            // NUL is the same octet in every set of one octet a character and in
            // UTF-8: it stays one character, a base for the marks before it.
            out.push_back('\0');
            marks.FlushInto(out);
            ++i;
            continue;
        }
        if (asciiG0 && Marc8OctetStandsForItself(b)) {
            // Printable ASCII and the structural characters stand for themselves in
            // the default G0 set: no lookup, and nothing to report.  With no marks
            // waiting for a base, a stretch of them is copied at once.
            if (marks.Empty()) {
                std::size_t j = i + 1;
                // Eight octets at a time while all of them stand for themselves.
                while (in.size() - j >= 8) {
                    const std::uint64_t word = octets::EightAt(in.data() + j);
                    if (octets::AnyOutside(word, 0x1D) || octets::AnyEqual(word, '&')) break;
                    j += 8;
                }
                while (j < in.size() && Marc8OctetStandsForItself(static_cast<unsigned char>(in[j]))) ++j;
                out.append(in.data() + i, j - i);
                i = j;
                continue;
            }
            if (b == kSubfieldDelimiter) {
                marks.FlushInto(out);  // marks without a base stay in their subfield
                out.push_back(kSubfieldDelimiter);
            } else {
                out.push_back(static_cast<char>(b));
                marks.FlushInto(out);
            }
            ++i;
            continue;
        }
        const SetInForce& set = (eastAsian || b < 0x80) ? sets.G0() : sets.G1();
        if (!eastAsian && set.readings != nullptr) {
            // A set of one octet a character with its readings at hand: the
            // characters of a run, one look-up and one append each, until an octet
            // that asks for more (a mark, a delimiter, an octet another way reads).
            const Marc8OctetReading* reading = &set.readings->octets[b];
            if (reading->kind == Marc8OctetReading::kCharacter) {
                const auto& g0 = sets.G0().readings;
                const auto& g1 = sets.G1().readings;
                bool runChanged = false;
                for (;;) {
                    runChanged = runChanged || reading->changed;
                    for (std::uint8_t k = 0; k < reading->size; ++k) out.push_back(reading->utf8[k]);
                    marks.FlushInto(out);
                    if (++i == in.size()) break;
                    const auto next = static_cast<unsigned char>(in[i]);
                    if (next == '&' || next == 0 || (asciiG0 && Marc8OctetStandsForItself(next))) break;
                    const Marc8SetReadings* nextReadings = next < 0x80 ? g0 : g1;
                    if (nextReadings == nullptr) break;
                    reading = &nextReadings->octets[next];
                    if (reading->kind != Marc8OctetReading::kCharacter) break;
                }
                changed = changed || runChanged;
                continue;
            }
            if (reading->kind == Marc8OctetReading::kMark) {
                // A mark precedes the letter it modifies in MARC-8: it waits for it.
                marks.PushUtf8(std::string_view(reading->utf8, reading->size), reading->markClass);
                changed = true;
                ++i;
                continue;
            }
        }
        const std::string_view ch = in.substr(i, width);
        bool charChanged = false, charError = false;
        std::string_view utf8;
        if (set.reader) {
            const char32_t cp = eastAsian ? set.reader->ReadEacc(b, static_cast<unsigned char>(in[i + 1]),
                                                                 static_cast<unsigned char>(in[i + 2]))
                                          : set.reader->Read(b);
            charError = cp == marc8::kNoMarc8Character;
            if (!charError) {
                utf8 = std::string_view(octets, marc8::EncodeScalarInto(cp, octets));
                // A character changed when its octets are not the bytes looked up.
                charChanged = eastAsian ? utf8 != ch : !(cp < 0x80 && cp == set.reader->Looked(b));
            }
        } else {
            sets.Lookup().TranslateMarc2Utf8OneCharacter(sets.Convention(), set.code.View(), ch, asked, charChanged,
                                                         charError);
            utf8 = asked;
        }
        if (charError) {
            error = true;
            AppendMarker(out, ch);
        } else {
            changed = changed || charChanged;
            if (utf8.size() == 1 && utf8[0] == kSubfieldDelimiter) {
                marks.FlushInto(out);
                out.push_back(kSubfieldDelimiter);
            } else if (MarkClassOfUtf8(utf8) >= 0) {
                // A mark precedes the letter it modifies in MARC-8, in every set
                // and every field: it follows that letter in UTF-8.
                marks.PushUtf8(utf8);
                changed = true;
            } else {
                // A character is one to four octets: put one at a time rather than
                // through a copy of a few octets.
                for (const char octet : utf8) out.push_back(octet);
                marks.FlushInto(out);
            }
        }
        i += width;
    }
    marks.FlushInto(out);
    if (!leftover.empty()) AppendMarker(out, leftover);
}

}  // namespace

std::size_t Marc8ReferenceLength(std::string_view text, std::size_t i) {
    if (i + 2 >= text.size() || text[i] != '&' || text[i + 1] != '#' || text[i + 2] != 'x') return 0;
    char32_t cp = 0;
    const std::size_t n = ReadHexDigits(text, i + 3, cp);
    if (n == 0 || i + 3 + n >= text.size() || text[i + 3 + n] != ';') return 0;
    return ReferencedCharacter(cp).empty() ? 0 : 3 + n + 1;
}

std::size_t AdjustDesignationCode(std::string& code, char c3) {
    if (code == "$," || code == "$-" || code == "$)") {
        code = (code == "$," ? std::string("$") : std::string("$)"));
        if (c3 != '\0') code.push_back(c3);
        return 4;
    }
    if (code == "(B" || code == ")B") code = "s";
    return 3;
}

void TranslateMarc2Utf8OneFieldFindBreakAdjustCode(std::string& code, long escPosition,
                                                   std::string& remaining) {
    if (escPosition < 1 || static_cast<std::size_t>(escPosition) > remaining.size()) return;
    const std::size_t at = static_cast<std::size_t>(escPosition) - 1;
    const char c3 = at + 3 < remaining.size() ? remaining[at + 3] : '\0';
    const std::size_t length = AdjustDesignationCode(code, c3);
    remaining.erase(at, std::min(length, remaining.size() - at));
}

namespace {

// NextCharacterSetSegment with the segment a view of the text, not a copy.
std::string_view CutSegment(std::string_view& remaining, const SetCode& currentG0, const SetCode& currentG1,
                            SetCode& nextG0, SetCode& nextG1) {
    std::string_view segment;
    const bool defaultSets = currentG0 == "s" && currentG1 == "s";
    if (!defaultSets && !remaining.empty() && IsSetBoundary(remaining[0])) {
        // A delimiter or a field terminator is one in every set: the sets in force
        // end right before it, whatever an escape sequence designated.
        nextG0 = "s";
        nextG1 = "s";
        return segment;
    }
    const std::size_t esc = remaining.find(kEsc);
    if (esc != std::string_view::npos) {
        const std::string_view before = remaining.substr(0, esc);
        const std::size_t from = BoundaryLengthAtStart(before);
        const std::size_t delimiter = FindSetBoundary(before, from);
        if (delimiter != std::string_view::npos) {
            // Sets fall back to the defaults at a subfield boundary.
            segment = before.substr(0, delimiter);
            remaining.remove_prefix(delimiter);
            nextG0 = "s";
            nextG1 = "s";
        } else {
            segment = before;
            remaining.remove_prefix(esc);
            // An escape sequence cut short by the end of the text reads as far as it
            // goes: a code takes only the characters there are.
            auto has = [&](std::size_t k, char c) { return k < remaining.size() && remaining[k] == c; };
            auto code = [&](std::string_view lead, std::size_t k) { return SetCode(lead, remaining, k); };
            std::size_t removed = 3;
            if (has(1, 's') || has(1, 'p') || has(1, 'b') || has(1, 'g')) {
                nextG0 = remaining.substr(1, 1);
                removed = 2;
            } else if ((has(1, '(') || has(1, ')')) && has(2, '!')) {
                if (has(1, ')') && has(3, 'E')) {
                    // ANSEL into G1: the default G1 set.
                    nextG1 = "s";
                } else {
                    (remaining[1] == '(' ? nextG0 : nextG1) = code(remaining.substr(1, 2), 3);
                }
                removed = 4;
            } else if (has(1, '$')) {
                // A multibyte set designated as G0 leaves G1 as it is, and the other
                // way round.
                if (has(2, ',')) {
                    // ESC $ , F designates the multibyte set F as G0, as ESC $ F does.
                    nextG0 = code("$", 3);
                    removed = 4;
                } else if (has(2, ')') || has(2, '-')) {
                    nextG1 = code("$)", 3);
                    removed = 4;
                } else {
                    nextG0 = code("$", 2);
                }
            } else if (has(1, '(') || has(1, ')')) {
                // "(B" and ")B" designate ASCII, the default set; ")E", the
                // shorthand of ")!E" that other readers take, designates ANSEL.
                SetCode& next = remaining[1] == '(' ? nextG0 : nextG1;
                next = has(2, 'B') || (has(1, ')') && has(2, 'E')) ? SetCode("s") : code(remaining.substr(1, 1), 2);
            } else {
                nextG0 = code(remaining.substr(1, std::min<std::size_t>(1, remaining.size() - 1)), 2);
            }
            remaining.remove_prefix(std::min(removed, remaining.size()));
        }
    } else if (!defaultSets) {
        const std::size_t delimiter = FindSetBoundary(remaining);
        if (delimiter != std::string_view::npos) {
            segment = remaining.substr(0, delimiter);
            remaining.remove_prefix(delimiter);
            nextG0 = "s";
            nextG1 = "s";
        } else {
            segment = remaining;
            remaining = {};
        }
    } else {
        segment = remaining;
        remaining = {};
    }
    // A G0 escape changes only G0: G1 stays what was last designated to it.
    return segment;
}

}  // namespace

void NextCharacterSetSegment(std::string_view& remaining, std::string& segment,
                             const std::string& currentG0, const std::string& currentG1,
                             std::string& nextG0, std::string& nextG1) {
    SetCode g0(nextG0), g1(nextG1);
    segment.assign(CutSegment(remaining, SetCode(currentG0), SetCode(currentG1), g0, g1));
    nextG0.assign(g0.View());
    nextG1.assign(g1.View());
}

void TranslateMarc2Utf8Text(const Marc8CharacterLookup& lookup, std::string_view convention,
                            const std::string& g0, const std::string& g1, std::string_view /*tag*/,
                            std::string& text, bool& changed, bool& error) {
    if (text.empty()) {
        changed = false;
        return;
    }
    SetsInForce sets(lookup, convention);
    sets.Designate(SetCode(g0), SetCode(g1));
    std::string out;
    out.reserve(text.size() + text.size() / 2);
    MarkBuffer marks;
    TranslateRun(sets, text, out, changed, error, marks);
    text = std::move(out);
}

void TranslateMarc2Utf8HexNotation(std::string& out) {
    if (out.find("&#") == std::string::npos) return;
    for (long p = static_cast<long>(out.size()) - 3; p >= 1; --p) {
        const std::size_t at = static_cast<std::size_t>(p - 1);
        if (out[at] != '&' || out[at + 1] != '#') continue;
        const char c = out[at + 2];
        if (c >= '0' && c <= '9') {
            const std::size_t semi = out.find(';', at + 2);
            if (semi == std::string::npos) continue;
            const std::size_t digits = semi - (at + 2);
            if (digits < 1 || digits > 7) continue;
            char32_t cp = 0;
            bool allDigits = true;
            for (std::size_t k = at + 2; k < semi; ++k) {
                if (out[k] < '0' || out[k] > '9') allDigits = false;
                else cp = cp * 10 + static_cast<char32_t>(out[k] - '0');
            }
            if (!allDigits) continue;
            const std::string ch = ReferencedCharacter(cp);
            if (!ch.empty()) out.replace(at, semi - at + 1, ch);
        } else if (c == 'x' || c == 'X') {
            const std::size_t start = at + 3;
            char32_t cp = 0;
            const std::size_t n = ReadHexDigits(out, start, cp);
            if (n == 0) continue;
            std::size_t length;
            if (start + n < out.size() && out[start + n] == ';') {
                length = 3 + n + 1;
            } else if (out.find(';', start) == std::string::npos) {
                length = 3 + n;  // the character after the digits stays
            } else {
                continue;
            }
            const std::string ch = ReferencedCharacter(cp);
            if (!ch.empty()) out.replace(at, length, ch);
        }
    }
}

std::string TranslateMarc2Utf8OneFieldLcPattern(std::string_view tag, std::string_view in,
                                                bool utf8Mode) {
    std::string out(in);
    if (tag != "880" || out.size() < 2) return out;
    bool rightToLeft = false;
    for (std::size_t i = 0; i < in.size(); i += FirstCharLength(in.substr(i))) {
        const char32_t cp = DecodeUtf8(in.substr(i));
        if ((cp >= 0x05D0 && cp <= 0x05F4) || (cp >= 0x0600 && cp <= 0x06FF)) {
            rightToLeft = true;
            break;
        }
    }
    if (!rightToLeft) return out;
    const std::string_view rlm = utf8Mode ? kRlm : std::string_view();
    auto has = [&](std::size_t at, std::string_view what) {
        return !what.empty() && out.compare(at, what.size(), what) == 0;
    };
    for (std::size_t p = out.size() - 1; p-- > 0;) {
        if (out[p] != kSubfieldDelimiter) continue;
        const std::size_t next = out.find(kSubfieldDelimiter, p + 1);
        if (next != std::string::npos && !rlm.empty() &&
            !(next >= rlm.size() && has(next - rlm.size(), rlm))) {
            out.insert(next, rlm);
        }
        if (out[p + 1] != '6') {
            // After the whole code character, so that a code that is no ASCII
            // letter is not split.
            const std::size_t afterCode = p + 1 + FirstCharLength(std::string_view(out).substr(p + 1));
            if (!rlm.empty() && !has(afterCode, rlm)) out.insert(afterCode, rlm);
            continue;
        }
        if (out.compare(p + 1, 4, "6260") != 0) continue;
        const std::size_t c = out.find("\x1F" "c");
        if (c == std::string::npos) continue;
        // Just after the code, and after the RLM there when the $c has one yet (a
        // $c before the $6 gets its RLM later, in front of the LRE).
        std::size_t lreAt = c + 2;
        if (has(lreAt, rlm)) lreAt += rlm.size();
        if (!has(lreAt, kLre)) out.insert(lreAt, kLre);
        // The $c text, from after its code to the next delimiter or the end.
        const std::size_t begin = c + 2;
        std::size_t end = out.find(kSubfieldDelimiter, begin);
        if (end == std::string::npos) end = out.size();
        const std::string_view sub(out.data() + begin, end - begin);
        // Its last two characters.
        std::size_t tail = sub.size();
        for (int k = 0; k < 2 && tail > 0; ++k) {
            --tail;
            while (tail > 0 && (static_cast<unsigned char>(sub[tail]) & 0xC0) == 0x80) --tail;
        }
        const std::string_view last2 = sub.substr(tail);
        if (last2.find(kPdf) != std::string_view::npos) {
            if (last2.size() == 1 + kPdf.size() && last2[0] == '.' && last2.substr(1) == kPdf) {
                out.replace(begin + tail, last2.size(), std::string(kPdf) + ".");
            }
        } else if (!sub.empty() && sub.back() == '.') {
            out.insert(end - 1, kPdf);
        } else {
            out.insert(end, kPdf);
        }
    }
    return out;
}

std::string Hex2CharString(std::string_view in) {
    std::string digits(in);
    if (digits.size() % 2 != 0) digits.insert(0, 1, '0');
    std::string out;
    for (std::size_t i = 0; i + 1 < digits.size(); i += 2) {
        // Hexadecimal digits of either case; anything else reads as F.
        auto nibble = [](char c) { return IsHexDigit(c) ? HexValue(c) : 15; };
        out.push_back(static_cast<char>(nibble(digits[i]) * 16 + nibble(digits[i + 1])));
    }
    return out;
}

int NonfilingIndicatorPosition(std::string_view format, std::string_view tag) {
    // Asked of every field a translation looks at: the tags compared in place.
    auto is = [tag](const char (&wanted)[4]) { return TagIs(tag, wanted); };
    if (format == "A") return (is("130") || is("430") || is("530")) ? 2 : 0;
    if (format == "H") return 0;
    if (is("130") || is("430") || is("630") || is("730")) return 1;
    if (is("222") || is("240") || is("242") || is("243") || is("245") || is("440") || is("830")) return 2;
    return 0;
}

bool RecountsNonfilingCharacters(std::string_view format, std::string_view tag, std::string_view indicators) {
    return NonfilingCharacterCount(format, tag, indicators) > 0;
}

std::size_t NonfilingCharacterCount(std::string_view format, std::string_view tag, std::string_view indicators) {
    const int position = NonfilingIndicatorPosition(format, tag);
    if (position <= 0 || static_cast<int>(indicators.size()) < position) return 0;
    const char indicator = indicators[static_cast<std::size_t>(position - 1)];
    return IsAsciiDigit(indicator) ? static_cast<std::size_t>(indicator - '0') : 0;
}

namespace {

// The length of the character reference at `i` that a field's translation reads
// as one character: the hexadecimal form, or "&#", one to seven decimal digits
// and ";"; 0 when none starts there.
std::size_t ReferenceLengthAt(std::string_view text, std::size_t i) {
    if (const std::size_t n = Marc8ReferenceLength(text, i)) return n;
    if (i + 3 >= text.size() || text[i] != '&' || text[i + 1] != '#') return 0;
    char32_t cp = 0;
    std::size_t k = i + 2;
    for (; k < text.size() && k - (i + 2) < 7 && IsAsciiDigit(text[k]); ++k)
        cp = cp * 10 + static_cast<char32_t>(text[k] - '0');
    if (k == i + 2 || k >= text.size() || text[k] != ';' || ReferencedCharacter(cp).empty()) return 0;
    return k + 1 - i;
}

// Walks MARC-8 text character by character as a nonfiling count counts it: `visit`
// is called with the offset and octets of each character, escape sequences passed
// over with their sets applied; it returns false to stop.  A delimiter ends the
// sets in force.
template <typename Visit>
void WalkMarc8Characters(std::string_view body, Visit visit) {
    text::Marc8Sets sets;
    for (std::size_t at = 0; at < body.size();) {
        const auto octet = static_cast<unsigned char>(body[at]);
        if (octet == text::kEscape) {
            const auto n = static_cast<std::size_t>(text::Marc8EscapeLength(body, static_cast<long>(at) + 1));
            text::ApplyMarc8Escape(body.substr(at, n), sets);
            at += n;
            continue;
        }
        if (body[at] == kSubfieldDelimiter) sets = {};
        const auto n = static_cast<std::size_t>(text::Marc8CharacterOctets(body, static_cast<long>(at) + 1, sets));
        if (!visit(at, n)) return;
        at += n;
    }
}

}  // namespace

std::size_t Marc8NonfilingOctets(std::string_view body, std::size_t characters) {
    std::size_t counted = 0, end = 0;
    WalkMarc8Characters(body, [&](std::size_t at, std::size_t n) {
        if (counted == characters) return false;
        ++counted;
        end = at + n;
        return true;
    });
    return end + (characters - counted);
}

std::size_t Marc8CharactersIn(std::string_view body, std::size_t octets) {
    std::size_t counted = 0;
    WalkMarc8Characters(body, [&](std::size_t at, std::size_t n) {
        if (at + n > octets) return false;
        ++counted;
        return true;
    });
    return counted + (octets > body.size() ? octets - body.size() : 0);
}

std::size_t Utf8NonfilingCount(const Marc8CharacterLookup& lookup, std::string_view convention,
                               std::string_view body, std::size_t count) {
    const std::size_t octets = Marc8NonfilingOctets(body, count);
    const std::size_t beyond = octets > body.size() ? octets - body.size() : 0;
    std::size_t end = octets - beyond;
    for (std::size_t i = 0; i < end; ++i) {
        const std::size_t n = ReferenceLengthAt(body, i);
        if (i + n > end) {
            end = i;  // a reference the count cuts belongs to the text after it
            break;
        }
        if (n > 0) i += n - 1;
    }
    // Combining marks belong to the character after them.
    while (end > 0 && static_cast<unsigned char>(body[end - 1]) >= 0xE0) --end;
    const std::string_view part = body.substr(0, end);
    // A count past the end of the text keeps its excess, unless something left the part.
    const std::size_t excess = end == octets - beyond ? beyond : 0;
    if (Marc8TextStandsForItself(part)) return end + excess;
    // Read as the field is read (a holdings record has no nonfiling count to
    // recount), after a delimiter and code.
    Marc8ToUtf8Settings settings;
    settings.convention = convention;
    std::string indicators = "  ", field = "\x1F" "a";
    field += part;
    bool changed = false, error = false;
    TranslateMarc2Utf8OneField(lookup, settings, "H", "500", indicators, field, changed, error);
    std::size_t characters = excess;
    for (const char c : std::string_view(field).substr(2)) {
        characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;  // a lead octet: a character
    }
    return characters;
}

std::optional<std::size_t> Marc8NonfilingCount(const Marc8CharacterLookup& lookup, std::string_view convention,
                                                std::string_view body, std::size_t utf8Count, std::size_t most) {
    // Octets that stand for themselves are a character each, in both.
    if (utf8Count <= body.size() && Marc8TextStandsForItself(body.substr(0, utf8Count))) {
        return utf8Count <= most ? std::optional<std::size_t>(utf8Count) : std::nullopt;
    }
    for (std::size_t count = 0; count <= most; ++count) {
        if (Utf8NonfilingCount(lookup, convention, body, count) >= utf8Count) return count;
    }
    return std::nullopt;
}

Marc8SetReadings::Marc8SetReadings(const marc8::Marc8SetReader& setReader) : reader(setReader) {
    // Each octet as a run's character-by-character reading reads it.
    for (std::size_t b = 0; b < octets.size(); ++b) {
        Marc8OctetReading& reading = octets[b];
        const char32_t cp = reader.Read(static_cast<std::uint8_t>(b));
        if (cp == marc8::kNoMarc8Character) continue;
        reading.size = static_cast<std::uint8_t>(marc8::EncodeScalarInto(cp, reading.utf8));
        const std::string_view utf8(reading.utf8, reading.size);
        reading.changed = !(cp < 0x80 && cp == reader.Looked(static_cast<std::uint8_t>(b)));
        const int markClass = MarkClassOfUtf8(utf8);
        reading.kind = utf8.size() == 1 && utf8[0] == kSubfieldDelimiter ? Marc8OctetReading::kDelimiter
                       : markClass >= 0                                 ? Marc8OctetReading::kMark
                                                                         : Marc8OctetReading::kCharacter;
        reading.markClass = static_cast<std::int16_t>(markClass);
    }
}

const Marc8SetReadings* Marc8ToUtf8Storage::ReadingsOf(const marc8::Marc8SetReader& reader) {
    for (const auto& kept : readings) {
        if (kept->reader == reader) return kept.get();
    }
    if (readings.size() >= kMaxReadings) return nullptr;
    return readings.emplace_back(std::make_unique<const Marc8SetReadings>(reader)).get();
}

namespace {

// One field, working in `storage`; the sets' readings are kept in `kept`, when
// there is one.
void TranslateField(const Marc8CharacterLookup& lookup, const Marc8ToUtf8Settings& settings,
                    std::string_view format, std::string_view tag, std::string& indicators, std::string& field,
                    bool& changed, bool& error, Marc8ToUtf8Storage& storage, Marc8ToUtf8Storage* kept);

}  // namespace

void TranslateMarc2Utf8OneField(const Marc8CharacterLookup& lookup,
                                const Marc8ToUtf8Settings& settings, std::string_view format,
                                std::string_view tag, std::string& indicators, std::string& field,
                                bool& changed, bool& error) {
    // A field alone: reading every octet of its sets would cost more than it saves.
    Marc8ToUtf8Storage storage;
    TranslateField(lookup, settings, format, tag, indicators, field, changed, error, storage, nullptr);
}

void TranslateMarc2Utf8OneField(const Marc8CharacterLookup& lookup, const Marc8ToUtf8Settings& settings,
                                std::string_view format, std::string_view tag, std::string& indicators,
                                std::string& field, bool& changed, bool& error, Marc8ToUtf8Storage& storage) {
    TranslateField(lookup, settings, format, tag, indicators, field, changed, error, storage, &storage);
}

namespace {

void TranslateField(const Marc8CharacterLookup& lookup, const Marc8ToUtf8Settings& settings,
                    std::string_view format, std::string_view tag, std::string& indicators, std::string& field,
                    bool& changed, bool& error, Marc8ToUtf8Storage& storage, Marc8ToUtf8Storage* kept) {
    const std::string_view text = field;
    const std::size_t n = NonfilingCharacterCount(format, tag, indicators);
    const bool recounted = n > 0;
    if (recounted) {
        const int position = NonfilingIndicatorPosition(format, tag);
        // The count in UTF-8 of what the MARC-8 characters counted read as: combining
        // bytes at the end leave the nonfiling part with the character after them,
        // and a character reference in it is one character.
        const std::string_view body = std::string_view(field).substr(std::min<std::size_t>(2, field.size()));
        const std::size_t characters = Utf8NonfilingCount(lookup, settings.convention, body, n);
        if (characters < n) indicators[static_cast<std::size_t>(position - 1)] = static_cast<char>('0' + characters);
    }

    // Printable ASCII and the structural characters, without an escape or a
    // character reference, stand for themselves in the default sets: the field is
    // its own translation.
    if (!recounted && Marc8TextStandsForItself(text)) {
        return;
    }

    SetsInForce sets(lookup, settings.convention, kept);
    SetCode g0("s"), g1("s"), nextG0 = g0, nextG1 = g1;
    std::string& result = storage.result;
    std::string& carried = storage.carried;
    std::string& trailing = storage.trailing;
    result.clear();
    carried.clear();
    storage.marks.Clear();  // a translation cut short by an exception may have left some
    result.reserve(text.size() + text.size() / 2);
    std::string_view remaining = text;
    std::string_view segment = CutSegment(remaining, g0, g1, nextG0, nextG1);
    for (;;) {
        trailing.clear();
        if (g1 == "s") {
            // Marks at the end of a segment belong to the first character after the
            // escape sequence.
            std::size_t end = segment.size();
            while (end > 0 && IsMarc8MarkByte(static_cast<unsigned char>(segment[end - 1]))) --end;
            if (end < segment.size()) {
                MarkBuffer buffer;
                for (std::size_t k = end; k < segment.size(); ++k) {
                    const auto* mark = Marc8Mark(static_cast<unsigned char>(segment[k]));
                    buffer.PushUtf8(CodePointToUtf8(mark->codePoint));
                }
                buffer.FlushInto(trailing);
                segment = segment.substr(0, end);
            }
        }
        // The segment's translation is appended to the result as one run.
        const std::size_t runStart = result.size();
        if (!segment.empty()) {
            bool runChanged = false;
            sets.Designate(g0, g1);
            TranslateRun(sets, segment, result, runChanged, error, storage.marks);
        }
        if (!carried.empty()) {
            if (result.size() == runStart) {
                // Nothing to carry the marks: they wait for the next segment.
                trailing.insert(0, carried);
            } else {
                result.insert(runStart + FirstCharLength(std::string_view(result).substr(runStart)), carried);
            }
            carried.clear();
        }
        if (const std::string_view run = std::string_view(result).substr(runStart);
            HoldsMarksToAdjust(run, settings.useDoubleWidthDiacritics)) {
            std::string adjusted = AdjustDoubleHalfDiacritics(run, settings.useDoubleWidthDiacritics);
            result.replace(runStart, std::string::npos, adjusted);
        }
        if (remaining.empty()) {
            result += trailing;
            break;
        }
        g0 = nextG0;
        g1 = nextG1;
        carried.swap(trailing);
        segment = CutSegment(remaining, g0, g1, nextG0, nextG1);
    }
    if (result.find("&#") != std::string::npos) TranslateMarc2Utf8HexNotation(result);
    if (settings.useLcPattern) {
        result = TranslateMarc2Utf8OneFieldLcPattern(tag, result, settings.utf8Mode);
    }
    if (recounted || result != field) {
        changed = true;
        // The field's old text leaves its storage for the next field's translation.
        field.swap(result);
    }
}

}  // namespace

}  // namespace quillmark::translation
