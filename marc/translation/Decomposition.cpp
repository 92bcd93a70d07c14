// Decomposition of UTF-8 text as records arrive.
#include "marc/translation/Decomposition.h"

#include <algorithm>
#include <bit>
#include <bitset>
#include <cstdint>
#include <cstring>
#include <optional>

#include "chars/OctetWords.h"
#include "chars/marc8/Substitution.h"
#include "marc/FieldText.h"
#include "marc/translation/CombiningMarks.h"
#include "marc/translation/DoubleHalfDiacritics.h"
#include "marc/translation/WindowsText.h"

namespace quillmark::translation {
namespace {

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

std::string CollapseBlanks(const std::string& s) {
    if (s.find("  ") == std::string::npos) return s;
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        if (c == ' ' && !out.empty() && out.back() == ' ') continue;
        out.push_back(c);
    }
    return out;
}

// One bit for each character of the Basic Multilingual Plane the substitution
// tables replace.  Every row of the tables is such a character but a few beyond
// it, which the tables are asked about.
const std::bitset<0x10000>& ReplacedCharacters() {
    static const std::bitset<0x10000> replaced = [] {
        std::bitset<0x10000> bits;
        for (const marc8::SubstitutionRow& row : marc8::SubstitutionRows()) {
            if (row.ucs <= 0xFFFF) bits.set(row.ucs);
        }
        for (const marc8::PrivateUseRow& row : marc8::PrivateUseRows()) {
            if (row.key <= 0xFFFF) bits.set(row.key);
        }
        return bits;
    }();
    return replaced;
}

// Whether the tables replace the character `ch` of `n` (its lead octet's count,
// two to four) octets, each continuation octet checked: a well-formed character
// of two or three octets, decoded as the tables' strict decoding reads it, is
// answered by its bit; anything else is asked of the tables.
inline bool Replaced(const std::bitset<0x10000>& replaced, std::string_view ch) {
    const auto octet = [ch](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(ch[i])); };
    if (ch.size() == 2 && octet(0) >= 0xC2 && octet(0) <= 0xDF && IsContinuation(octet(1))) {
        return replaced.test(((octet(0) & 0x1F) << 6) | (octet(1) & 0x3F));
    }
    if (ch.size() == 3 && (octet(0) & 0xF0) == 0xE0 && IsContinuation(octet(1)) && IsContinuation(octet(2))) {
        const char32_t cp = ((octet(0) & 0x0F) << 12) | ((octet(1) & 0x3F) << 6) | (octet(2) & 0x3F);
        if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF)) return false;  // overlong, or a surrogate
        return replaced.test(cp);
    }
    return marc8::SubstituteCharacter(ch).has_value();
}

// The characters of two octets (by code point, below U+0800) that stop the quick
// pass: those the tables replace, and the double-width marks U+0360 and U+0361,
// which are split into halves.
const std::bitset<0x800>& StopsOfTwoOctets() {
    static const std::bitset<0x800> stops = [] {
        const std::bitset<0x10000>& replaced = ReplacedCharacters();
        std::bitset<0x800> bits;
        for (std::size_t cp = 0; cp < bits.size(); ++cp) bits[cp] = replaced[cp] || (cp | 1U) == 0x361;
        return bits;
    }();
    return stops;
}

// How many of the eight octets at `at` are ASCII before the first that is not
// (8 when all are).
inline std::size_t AsciiOctetsLeading(const char* at) {
    const std::uint64_t high = octets::EightAt(at) & octets::kHighs;
    if constexpr (std::endian::native == std::endian::little) {
        // The first octet in the text is the lowest of the word.
        return high == 0 ? 8 : static_cast<std::size_t>(std::countr_zero(high)) / 8;
    } else {
        return high == 0 ? 8 : static_cast<std::size_t>(std::countl_zero(high)) / 8;
    }
}

// The quick pass over one text with the table at hand; `first` is set to the
// first character of more than one octet unless it already holds one.
bool LeavesAsItIs(const std::bitset<0x10000>& replaced, std::string_view text, std::string_view& first) {
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    const char* at = begin;
    while (at != end) {
        const unsigned lead = static_cast<unsigned char>(*at);
        if (lead < 0x80) {
            // Runs of ASCII, the bulk of most texts, eight octets at a time; in the
            // eight that end one, the octets before the first high one are skipped
            // at once.
            ++at;
            while (end - at >= 8) {
                const std::size_t ascii = AsciiOctetsLeading(at);
                at += ascii;
                if (ascii < 8) break;
            }
            continue;
        }
        // Text read from the end finds the same characters as read from the front
        // only when each is whole.  Characters of two and three octets, all but a
        // few, are decoded here and answered by their bit.
        const unsigned second = end - at >= 2 ? static_cast<unsigned char>(at[1]) ^ 0x80u : 0x100u;
        if (second > 0x3F) return false;  // no continuation octet after the lead
        std::size_t n = 3;
        if (lead - 0xC2u <= 0xDFu - 0xC2u) {
            const std::bitset<0x800>& stops = StopsOfTwoOctets();
            if (stops[((lead & 0x1Fu) << 6) | second]) return false;
            if (first.empty()) first = std::string_view(at, 2);
            at += 2;
            // The letters of a script of two octets a character (Greek, Cyrillic,
            // Hebrew, Arabic) follow one another: read on through them at once.
            while (end - at >= 2) {
                const unsigned nextLead = static_cast<unsigned char>(at[0]);
                const unsigned nextSecond = static_cast<unsigned char>(at[1]) ^ 0x80u;
                if (nextLead - 0xC2u > 0xDFu - 0xC2u || nextSecond > 0x3F) break;
                if (stops[((nextLead & 0x1Fu) << 6) | nextSecond]) return false;
                at += 2;
            }
            continue;
        }
        if ((lead & 0xF0u) == 0xE0) {
            const unsigned third = end - at >= 3 ? static_cast<unsigned char>(at[2]) ^ 0x80u : 0x100u;
            if (third > 0x3F) return false;
            const unsigned cp = ((lead & 0x0Fu) << 12) | (second << 6) | third;
            // An overlong form or a surrogate is no character the tables hold.
            if (cp >= 0x800 && (cp < 0xD800 || cp > 0xDFFF) && replaced[cp]) return false;
        } else {
            if (lead < 0xC0 || lead > 0xF7) return false;
            n = static_cast<std::size_t>(Utf8LeadLength(static_cast<unsigned char>(lead)));
            if (static_cast<std::size_t>(end - at) < n) return false;
            for (std::size_t k = 2; k < n; ++k) {
                if (!IsContinuation(static_cast<unsigned char>(at[k]))) return false;
            }
            if (Replaced(replaced, std::string_view(at, n))) return false;
        }
        if (first.empty()) first = std::string_view(at, n);
        at += n;
    }
    return true;
}

}  // namespace

std::string DecomposeUnicodeCharactersInString(std::string_view field, bool& changed, std::string* lastLookedUp) {
    changed = false;
    std::string text(field);
    if (text.empty()) return text;
    const std::bitset<0x10000>& replaced = ReplacedCharacters();
    // The last character looked up, kept in place of a string: at most four octets.
    char last[4];
    std::size_t lastSize = 0;
    // Whether a character was replaced: only that collapses the field's runs of
    // blanks, which a double-width mark split into halves leaves as they stand.
    bool replacedAny = false;
    // Walking from the end keeps the positions still to be visited valid.
    std::size_t end = text.size();  // one past the last octet of the current character
    while (end > 0) {
        std::size_t p = end - 1;
        while (p > 0 && IsContinuation(static_cast<unsigned char>(text[p]))) --p;
        const auto lead = static_cast<unsigned char>(text[p]);
        const std::size_t n = static_cast<std::size_t>(Utf8LeadLength(lead));
        const bool stray = n >= 2 && (p + 1 >= text.size() ||
                                      !IsContinuation(static_cast<unsigned char>(text[p + 1])));
        if (stray) {
            // A Windows-1252 byte that slipped into UTF-8 text.
            text.replace(p, 1, MsoftAscii2Marc(std::string_view(text).substr(p, 1), true, "U"));
            changed = replacedAny = true;
        } else if (n >= 2 && p + n <= text.size()) {
            bool complete = true;
            for (std::size_t k = 1; k < n; ++k) {
                if (!IsContinuation(static_cast<unsigned char>(text[p + k]))) complete = false;
            }
            const std::string_view ch = std::string_view(text).substr(p, n);
            if (complete && (ch == kUtf8DoubleWidthTilde || ch == kUtf8DoubleWidthLigature)) {
                const bool tilde = ch == kUtf8DoubleWidthTilde;
                // The right half follows the letter after the mark, past the marks
                // that stand between, as when the record's switch splits the mark:
                // right after such a mark it would sit on the first letter.  Marks
                // with no letter after them leave the mark whole, as the switch does.
                std::size_t next = p + n;
                while (next < text.size() && IsNonspacingMark(std::string_view(text).substr(next))) {
                    next = std::min(text.size(),
                                    next + static_cast<std::size_t>(Utf8LeadLength(static_cast<unsigned char>(text[next]))));
                }
                if (next == text.size() && next != p + n) {
                    end = p;
                    continue;
                }
                std::size_t afterNext = text.size();
                if (next < text.size() && (text[next] == kSubfieldDelimiter || text[next] == '\x1E')) {
                    // No letter after it in its subfield: the right half ends the
                    // subfield, never crossing the delimiter.
                    afterNext = next;
                } else if (next < text.size()) {
                    afterNext = std::min(text.size(),
                                         next + static_cast<std::size_t>(Utf8LeadLength(
                                                    static_cast<unsigned char>(text[next]))));
                }
                text.insert(afterNext, tilde ? kUtf8TildeDoubleRight : kUtf8LigatureRight);
                text.replace(p, n, tilde ? kUtf8TildeDoubleLeft : kUtf8LigatureLeft);
                changed = true;
            } else if (complete) {
                lastSize = std::min(ch.size(), sizeof last);
                std::memcpy(last, ch.data(), lastSize);
                if (Replaced(replaced, ch)) {
                    if (std::optional<std::string> replacement = marc8::SubstituteCharacter(ch)) {
                        text.replace(p, n, *replacement);
                        changed = replacedAny = true;
                    }
                }
            }
        }
        end = p;
    }
    if (lastLookedUp != nullptr && lastSize != 0) lastLookedUp->assign(last, lastSize);
    return replacedAny ? CollapseBlanks(text) : text;
}

bool SubstitutionReplaces(std::string_view ch) { return Replaced(ReplacedCharacters(), ch); }

bool DecompositionLeavesAsItIs(std::string_view text, std::string_view& first) {
    first = {};
    return LeavesAsItIs(ReplacedCharacters(), text, first);
}

bool DecompositionLeavesFieldAsItIs(const FieldRecord& field, std::string_view& first) {
    first = {};
    const std::bitset<0x10000>& replaced = ReplacedCharacters();
    if (IsControlTag(field.Tag)) return LeavesAsItIs(replaced, ControlFieldData(field), first);
    bool leftAsItIs = true;
    const bool listed = VisitLiveSubfields(field, [&](const SubfieldRecord& sf) {
        if (!leftAsItIs) return;
        // A code of one ASCII octet, the usual one, is left as it is.
        const bool asciiCode = sf.Code.size() == 1 && static_cast<unsigned char>(sf.Code[0]) < 0x80;
        leftAsItIs = (asciiCode || LeavesAsItIs(replaced, sf.Code, first)) && LeavesAsItIs(replaced, sf.Text, first);
    });
    if (listed) return leftAsItIs;
    // A damaged list builds no text, which the decomposition leaves as it is.
    first = {};
    return true;
}

}  // namespace quillmark::translation
