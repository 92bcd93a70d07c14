// Decomposition of UTF-8 text as records arrive.
#include "marc/translation/Decomposition.h"

#include <algorithm>
#include <bitset>

#include "chars/marc8/Substitution.h"
#include "marc/translation/CombiningMarks.h"
#include "marc/translation/DoubleHalfDiacritics.h"
#include "marc/translation/WindowsText.h"

namespace quillmark::translation {
namespace {

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

std::string CollapseBlanks(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        if (c == ' ' && !out.empty() && out.back() == ' ') continue;
        out.push_back(c);
    }
    return out;
}

}  // namespace

std::string DecomposeUnicodeCharactersInString(std::string_view field, bool& changed,
                                               const CharacterSubstitution& substitute) {
    changed = false;
    std::string text(field);
    if (text.empty()) return text;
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
            changed = true;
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
                if (next < text.size()) {
                    afterNext = std::min(text.size(),
                                         next + static_cast<std::size_t>(Utf8LeadLength(
                                                    static_cast<unsigned char>(text[next]))));
                }
                text.insert(afterNext, tilde ? kUtf8TildeDoubleRight : kUtf8LigatureRight);
                text.replace(p, n, tilde ? kUtf8TildeDoubleLeft : kUtf8LigatureLeft);
                changed = true;
            } else if (complete) {
                std::string replacement;
                if (substitute && substitute(ch, replacement)) {
                    text.replace(p, n, replacement);
                    changed = true;
                }
            }
        }
        end = p;
    }
    return changed ? CollapseBlanks(text) : text;
}

bool SubstitutionReplaces(std::string_view ch) {
    // Every row of the tables is a character of the Basic Multilingual Plane but a
    // few beyond it, which the tables are asked about.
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
    // A well-formed character of two or three octets, decoded as the tables' strict
    // decoding reads it; anything else is asked of the tables.
    const auto octet = [ch](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(ch[i])); };
    char32_t cp = 0;
    if (ch.size() == 2 && octet(0) >= 0xC2 && octet(0) <= 0xDF && IsContinuation(octet(1))) {
        cp = ((octet(0) & 0x1F) << 6) | (octet(1) & 0x3F);
    } else if (ch.size() == 3 && (octet(0) & 0xF0) == 0xE0 && IsContinuation(octet(1)) && IsContinuation(octet(2))) {
        cp = ((octet(0) & 0x0F) << 12) | ((octet(1) & 0x3F) << 6) | (octet(2) & 0x3F);
        if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF)) return false;  // overlong, or a surrogate
    } else {
        return marc8::SubstituteCharacter(ch).has_value();
    }
    return replaced.test(cp);
}

bool DecompositionLeavesAsItIs(std::string_view text, bool (*substituted)(std::string_view),
                               std::string_view& first) {
    first = {};
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        // Text read from the end finds the same characters as read from the front
        // only when each is whole.
        if (lead < 0xC0 || lead > 0xF7) return false;
        const std::size_t n = static_cast<std::size_t>(Utf8LeadLength(lead));
        if (i + n > text.size()) return false;
        for (std::size_t k = 1; k < n; ++k) {
            if (!IsContinuation(static_cast<unsigned char>(text[i + k]))) return false;
        }
        const std::string_view ch = text.substr(i, n);
        if (ch == kUtf8DoubleWidthTilde || ch == kUtf8DoubleWidthLigature || substituted(ch)) return false;
        if (first.empty()) first = ch;
        i += n;
    }
    return true;
}

}  // namespace quillmark::translation
