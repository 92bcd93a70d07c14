// MARC-8 field text to UTF-8.
#include "marc/translation/Marc8ToUtf8.h"

#include <algorithm>

#include "marc/FieldText.h"
#include "marc/SubfieldDelimiter.h"
#include "marc/translation/CombiningMarks.h"
#include "marc/translation/DoubleHalfDiacritics.h"
#include "platform/VbString.h"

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
constexpr std::string_view kSetBoundaries = "\x1F\x1E";
bool IsSetBoundary(char c) { return c == kSubfieldDelimiter || c == '\x1E'; }

// What a text begins with that no set can hold: a delimiter with its code, or a
// field terminator; 0 for anything else.
std::size_t BoundaryLengthAtStart(std::string_view text) {
    if (text.empty()) return 0;
    if (text[0] == kSubfieldDelimiter) return std::min<std::size_t>(2, text.size());
    return text[0] == '\x1E' ? 1 : 0;
}

std::string AdjustCode(std::string code) {
    AdjustDesignationCode(code, '\0');
    return code;
}

bool IsLatinMarkSet(const std::string& code) {
    return code == "1" || code == "2" || code == "3" || code == "4" || code == "s" ||
           code == "g" || code == "b" || code == "p";
}

std::size_t FirstCharLength(std::string_view s) {
    if (s.empty()) return 0;
    const auto n = static_cast<std::size_t>(Utf8LeadLength(static_cast<unsigned char>(s[0])));
    return std::min(n, s.size());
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

void NextCharacterSetSegment(std::string_view& remaining, std::string& segment,
                             const std::string& currentG0, const std::string& currentG1,
                             std::string& nextG0, std::string& nextG1) {
    const bool defaultSets = currentG0 == "s" && currentG1 == "s";
    if (!defaultSets && !remaining.empty() && IsSetBoundary(remaining[0])) {
        // A delimiter or a field terminator is one in every set: the sets in force
        // end right before it, whatever an escape sequence designated.
        segment.clear();
        nextG0 = "s";
        nextG1 = "s";
        return;
    }
    const std::size_t esc = remaining.find(kEsc);
    if (esc != std::string_view::npos) {
        const std::string_view before = remaining.substr(0, esc);
        const std::size_t from = BoundaryLengthAtStart(before);
        const std::size_t delimiter =
            from < before.size() ? before.find_first_of(kSetBoundaries, from) : std::string_view::npos;
        if (delimiter != std::string_view::npos) {
            // Sets fall back to the defaults at a subfield boundary.
            segment.assign(before.substr(0, delimiter));
            remaining.remove_prefix(delimiter);
            nextG0 = "s";
            nextG1 = "s";
        } else {
            segment.assign(before);
            remaining.remove_prefix(esc);
            // An escape sequence cut short by the end of the text reads as far as it goes.
            auto at = [&](std::size_t k) -> std::string {
                return k < remaining.size() ? std::string(1, remaining[k]) : std::string();
            };
            const std::string c1 = at(1), c2 = at(2), c3 = at(3);
            std::size_t removed = 3;
            if (c1 == "s" || c1 == "p" || c1 == "b" || c1 == "g") {
                nextG0 = c1;
                removed = 2;
            } else if ((c1 == "(" || c1 == ")") && c2 == "!") {
                (c1 == "(" ? nextG0 : nextG1) = c1 + c2 + c3;
                removed = 4;
            } else if (c1 == "$") {
                if (c2 == ",") {
                    // ESC $ , F designates the multibyte set F as G0, as ESC $ F does.
                    nextG0 = "$" + c3;
                    nextG1 = nextG0;
                    removed = 4;
                } else if (c2 == ")" || c2 == "-") {
                    // A multibyte G1 set: G0 stays as it is.
                    nextG1 = "$)" + c3;
                    removed = 4;
                } else {
                    nextG0 = "$" + c2;
                    nextG1 = nextG0;
                }
            } else if (c1 == "(") {
                nextG0 = AdjustCode("(" + c2);
            } else if (c1 == ")") {
                nextG1 = AdjustCode(")" + c2);
            } else {
                nextG0 = AdjustCode(c1 + c2);
            }
            remaining.remove_prefix(std::min(removed, remaining.size()));
        }
    } else if (!defaultSets) {
        const std::size_t delimiter = remaining.find_first_of(kSetBoundaries);
        if (delimiter != std::string_view::npos) {
            segment.assign(remaining.substr(0, delimiter));
            remaining.remove_prefix(delimiter);
            nextG0 = "s";
            nextG1 = "s";
        } else {
            segment.assign(remaining);
            remaining = {};
        }
    } else {
        segment.assign(remaining);
        remaining = {};
    }
    if (nextG0 != currentG0 && nextG1 == currentG1) {
        if (nextG0 == "(2" || nextG0 == "(S") {
            nextG1 = ")!E";
        } else if (nextG0 == "(N") {
            nextG1 = ")Q";
        } else if (nextG0 == "(3") {
            nextG1 = ")4";
        } else {
            nextG1 = "s";
        }
    }
}

void TranslateMarc2Utf8Text(const Marc8CharacterLookup& lookup, std::string_view convention,
                            const std::string& g0, const std::string& g1, std::string_view tag,
                            std::string& text, bool& changed, bool& error) {
    if (text.empty()) {
        changed = false;
        return;
    }
    const bool eastAsian = g0 == "$1" || g0 == "$,1";
    const std::size_t width = eastAsian ? 3 : 1;
    std::string_view in = text;
    std::string_view leftover;
    if (eastAsian && in.size() % 3 != 0) {
        leftover = in.substr(in.size() - in.size() % 3);
        in = in.substr(0, in.size() - in.size() % 3);
    }
    const bool is880 = tag == "880";
    const bool asciiG0 = !eastAsian && (g0 == "s" || g0 == "(B");
    MarkBuffer marks;
    std::string out;
    out.reserve(text.size() + text.size() / 2);
    std::string utf8;
    std::size_t i = 0;
    while (i < in.size()) {
        const auto b = static_cast<unsigned char>(in[i]);
        if (b == '&') {
            if (const std::size_t n = Marc8ReferenceLength(in, i)) {
                char32_t cp = 0;
                ReadHexDigits(in, i + 3, cp);
                // The referenced character is the base of the marks before it.
                out += ReferencedCharacter(cp);
                out += marks.Flush();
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
        if (asciiG0 && b >= 0x1D && b <= 0x7E && b != '&') {
            // Printable ASCII and the structural characters stand for themselves in
            // the default G0 set: no lookup, and nothing to report.
            if (b == kSubfieldDelimiter) {
                out += marks.Flush();  // marks without a base stay in their subfield
                out.push_back(kSubfieldDelimiter);
            } else {
                out.push_back(static_cast<char>(b));
                out += marks.Flush();
            }
            ++i;
            continue;
        }
        const std::string_view ch = in.substr(i, width);
        const std::string& code = (eastAsian || b < 0x80) ? g0 : g1;
        bool charChanged = false, charError = false;
        lookup.TranslateMarc2Utf8OneCharacter(convention, code, ch, utf8, charChanged, charError);
        if (charError) {
            error = true;
            AppendMarker(out, ch);
        } else {
            changed = changed || charChanged;
            if (utf8.size() == 1 && utf8[0] == kSubfieldDelimiter) {
                out += marks.Flush();
                out += utf8;
            } else if ((eastAsian || is880 || IsLatinMarkSet(code)) && Utf8Mark(utf8) != nullptr) {
                marks.PushUtf8(utf8);
                changed = true;
            } else {
                out += utf8;
                out += marks.Flush();
            }
        }
        i += width;
    }
    out += marks.Flush();
    if (!leftover.empty()) AppendMarker(out, leftover);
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
    const int position = NonfilingIndicatorPosition(format, tag);
    if (position <= 0 || static_cast<int>(indicators.size()) < position) return false;
    const char indicator = indicators[static_cast<std::size_t>(position - 1)];
    return indicator > '0' && indicator <= '9';
}

void TranslateMarc2Utf8OneField(const Marc8CharacterLookup& lookup,
                                const Marc8ToUtf8Settings& settings, std::string_view format,
                                std::string_view tag, std::string& indicators, std::string& field,
                                bool& changed, bool& error) {
    std::string text = field;
    const bool recounted = RecountsNonfilingCharacters(format, tag, indicators);
    if (recounted) {
        const int position = NonfilingIndicatorPosition(format, tag);
        const long n = indicators[static_cast<std::size_t>(position - 1)] - '0';
        const std::string head = vb::Mid(text, 1, 2);
        std::string nonfiling = vb::Mid(text, 3, n);
        std::string rest = vb::Mid(text, 3 + n);
        // Combining bytes belong to the character after them: they leave the
        // nonfiling part together with it.
        while (!nonfiling.empty() && static_cast<unsigned char>(nonfiling.back()) >= 0xE0) {
            rest.insert(rest.begin(), nonfiling.back());
            nonfiling.pop_back();
        }
        if (static_cast<long>(nonfiling.size()) < n) {
            indicators[static_cast<std::size_t>(position - 1)] = static_cast<char>('0' + nonfiling.size());
        }
        text = head + nonfiling + rest;
    }

    // Printable ASCII and the structural characters, without an escape or a
    // character reference, stand for themselves in the default sets: the field is
    // its own translation.
    if (!recounted && Marc8TextStandsForItself(text)) {
        return;
    }

    std::string g0 = "s", g1 = "s", nextG0 = g0, nextG1 = g1;
    std::string result, segment, carried;
    result.reserve(text.size() + text.size() / 2);
    std::string_view remaining = text;
    NextCharacterSetSegment(remaining, segment, g0, g1, nextG0, nextG1);
    for (;;) {
        std::string trailing;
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
                trailing = buffer.Flush();
                segment.resize(end);
            }
        }
        bool segmentChanged = false, segmentError = false;
        TranslateMarc2Utf8Text(lookup, settings.convention, g0, g1, tag, segment, segmentChanged,
                               segmentError);
        error = error || segmentError;
        if (!carried.empty()) {
            if (segment.empty()) {
                // Nothing to carry the marks: they wait for the next segment.
                trailing = carried + trailing;
            } else {
                segment.insert(FirstCharLength(segment), carried);
            }
            carried.clear();
        }
        result += AdjustDoubleHalfDiacritics(segment, settings.useDoubleWidthDiacritics);
        if (remaining.empty()) {
            result += trailing;
            break;
        }
        g0 = nextG0;
        g1 = nextG1;
        carried = std::move(trailing);
        NextCharacterSetSegment(remaining, segment, g0, g1, nextG0, nextG1);
    }
    if (result.find("&#") != std::string::npos) TranslateMarc2Utf8HexNotation(result);
    if (settings.useLcPattern) {
        result = TranslateMarc2Utf8OneFieldLcPattern(tag, result, settings.utf8Mode);
    }
    if (recounted || result != field) {
        changed = true;
        field = std::move(result);
    }
}

}  // namespace quillmark::translation
