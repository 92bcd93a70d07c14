// Character labels: special characters, diacritics, bidirectional marks and
// Hebrew and Arabic characters written as "<-label->" for display, and read back.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "marc/Utf8MarcRecordClass.h"
#include "marc/text/Utf8Octets.h"
#include "platform/VbString.h"

namespace quillmark {
namespace {

using vb::InStr;
using vb::Mid;

using Getter = std::string (Utf8MarcRecordClass::*)() const;

// Exactly one of ascii and getter is set in each row. EntryForm tests ascii first and otherwise
// calls through getter, so a row with both null would call a null member pointer.
struct LabelEntry {
    const char* ascii;  // the spacing marks, the same in every record
    Getter getter;      // the others, in the record's encoding
    const char* label;
};

using R = Utf8MarcRecordClass;

// Entries 1 to 62 are looked for in both encodings, 63 to 69 in UTF-8 text only.
constexpr int kMarc8Entries = 62;
// The order of the rows carries meaning: both translators stop at kMarc8Entries for MARC-8 text,
// so a new row must go on the right side of that border, and both the count and the array size
// must follow. Labels are compared with their case, which keeps "O hook" and "o hook" apart.
const std::array<LabelEntry, 69> kLabels{{
    {"_", nullptr, "underscore (spacing)"},
    {"~", nullptr, "tilde (spacing)"},
    {"^", nullptr, "circumflex (spacing)"},
    {nullptr, &R::MarcAlif, "alif"},
    {nullptr, &R::MarcAyn, "ayn"},
    {nullptr, &R::MarcMiagkiiZnak, "miagkii znak"},
    {nullptr, &R::MarcTverdiiZnak, "tverdii znak"},
    {nullptr, &R::MarcDotMiddle, "dot middle"},
    {nullptr, &R::MarcFlat, "flat"},
    {nullptr, &R::MarcOHookUpper, "O hook"},
    {nullptr, &R::MarcUHookUpper, "U hook"},
    {nullptr, &R::MarcOSlashUpper, "O slash"},
    {nullptr, &R::MarcLSlashUpper, "L slash"},
    {nullptr, &R::MarcDSlashUpper, "D slash"},
    {nullptr, &R::MarcThornUpper, "Thorn"},
    {nullptr, &R::MarcAEUpper, "AE ligature"},
    {nullptr, &R::MarcOEUpper, "OE ligature"},
    {nullptr, &R::MarcLSlashLower, "l slash"},
    {nullptr, &R::MarcOSlashLower, "o slash"},
    {nullptr, &R::MarcDSlashLower, "d slash"},
    {nullptr, &R::MarcThornLower, "thorn"},
    {nullptr, &R::MarcAELower, "ae ligature"},
    {nullptr, &R::MarcOELower, "oe ligature"},
    {nullptr, &R::MarcIDotless, "i without dot"},
    {nullptr, &R::MarcBritishPound, "pound sterling"},
    {nullptr, &R::MarcEth, "eth"},
    {nullptr, &R::MarcOHookLower, "o hook"},
    {nullptr, &R::MarcUHookLower, "u hook"},
    {nullptr, &R::MarcDegree, "degree"},
    {nullptr, &R::MarcLScript, "l script"},
    {nullptr, &R::MarcSharp, "sharp"},
    {nullptr, &R::MarcQuestionInverted, "? inverted"},
    {nullptr, &R::MarcExclamationInverted, "! inverted"},
    {nullptr, &R::MarcQuestionPseudo, "pseudo question"},
    {nullptr, &R::MarcGrave, "grave"},
    {nullptr, &R::MarcAcute, "acute"},
    {nullptr, &R::MarcCircumflex, "circumflex (non-spacing)"},
    {nullptr, &R::MarcTilde, "tilde (non-spacing)"},
    {nullptr, &R::MarcMacron, "macron"},
    {nullptr, &R::MarcBreve, "breve"},
    {nullptr, &R::MarcDotAbove, "dot above"},
    {nullptr, &R::MarcUmlaut, "umlaut"},
    {nullptr, &R::MarcHacek, "hacek"},
    {nullptr, &R::MarcAngstrom, "angstrom"},
    {nullptr, &R::MarcLigatureLeft, "ligature left half"},
    {nullptr, &R::MarcLigatureRight, "ligature right half"},
    {nullptr, &R::MarcCommaHighOffCenter, "high comma off-center"},
    {nullptr, &R::MarcAcuteDouble, "double acute"},
    {nullptr, &R::MarcCandrabindu, "candrabindu"},
    {nullptr, &R::MarcCedilla, "cedilla"},
    {nullptr, &R::MarcHookRight, "right hook"},
    {nullptr, &R::MarcDotBelow, "dot below"},
    {nullptr, &R::MarcDotBelowDouble, "double dot below"},
    {nullptr, &R::MarcCircleBelow, "circle below"},
    {nullptr, &R::MarcUnderscoreDouble, "double underscore"},
    {nullptr, &R::MarcUnderscore, "underscore (non-spacing)"},
    {nullptr, &R::MarcHookLeft, "left hook"},
    {nullptr, &R::MarcCedillaRight, "inverted cedilla"},
    {nullptr, &R::MarcUpadhmaniya, "upadhmaniya"},
    {nullptr, &R::MarcTildeDoubleLeft, "double tilde left half"},
    {nullptr, &R::MarcTildeDoubleRight, "double tilde right half"},
    {nullptr, &R::MarcCommaHighCentered, "high comma centered"},
    {nullptr, &R::MarcRightToLeftMarker, "RTL"},
    {nullptr, &R::MarcLeftToRightMarker, "LTR"},
    {nullptr, &R::MarcLeftToRightEmbedding, "LTRE"},
    {nullptr, &R::MarcRightToLeftEmbedding, "RTLE"},
    {nullptr, &R::MarcPopDirectionalFormatting, "PDF"},
    {nullptr, &R::MarcLeftToRightOverride, "LTRO"},
    {nullptr, &R::MarcRightToLeftOverride, "RTLO"},
}};

struct HebrewArabicLabel {
    std::uint32_t codePoint;
    const char* label;
};

// Rows must stand in ascending order of codePoint, because HebrewArabicLabelOf finds them by
// binary search; a row out of order could be missed.
constexpr HebrewArabicLabel kHebrewArabicLabels[] = {
#include "marc/display/generated/HebrewArabicLabels.inc"
};

std::string EntryForm(const Utf8MarcRecordClass& r, const LabelEntry& e) {
    return e.ascii != nullptr ? std::string(e.ascii) : (r.*e.getter)();
}

// Both directions build their labels here, so what is written can be recognised when read back:
// "alif" gives "<-alif->".
std::string Wrap(std::string_view label) { return "<-" + std::string(label) + "->"; }

// The label of a code point of the block, or the character's own octets.
std::string HebrewArabicLabelOf(const Utf8CharClass& c, std::uint32_t first, std::uint32_t last) {
    const std::string hex = c.UcsHex();
    // A value that is not four hex digits becomes -1, which lies below every block and so takes
    // the way out for characters without a label.
    const long value = hex.size() == 4 ? std::stol(hex, nullptr, 16) : -1;
    if (value < static_cast<long>(first) || value > static_cast<long>(last)) return c.Utf8Char();
    const auto* end = std::end(kHebrewArabicLabels);
    const auto* it = std::lower_bound(std::begin(kHebrewArabicLabels), end, static_cast<std::uint32_t>(value),
                                      [](const HebrewArabicLabel& l, std::uint32_t v) { return l.codePoint < v; });
    // The search stops at the first row not below the value, which may be the next higher
    // character or the end of the table, so equality has to be checked before the label is used.
    if (it == end || it->codePoint != static_cast<std::uint32_t>(value)) return c.Utf8Char();
    return Wrap(it->label);
}

// For each octet of MARC-8 text, whether it stands in the default sets (basic
// Latin in G0, ANSEL in G1) and is no part of an escape sequence: only there do
// the bytes of the label table mean the special characters and diacritics.  A
// Cyrillic, Hebrew, Arabic or Greek byte, or an octet of an EACC character, is
// left as it is.
std::vector<bool> Marc8DefaultSetOctets(std::string_view s) {
    // Octets start as false and only plain text octets are ever set, so the octets of an escape
    // sequence, and all that follows a sequence cut short by the end of the text, stay unlabelled.
    std::vector<bool> inDefault(s.size(), false);
    bool g0Latin = true;
    bool g1Ansel = true;
    std::size_t i = 0;
    while (i < s.size()) {
        if (s[i] != '\x1B') {
            const auto b = static_cast<unsigned char>(s[i]);
            // The high bit chooses the set: an octet below 0x80 is read through G0, any other
            // through G1, and each half has its own flag.
            inDefault[i] = b < 0x80 ? g0Latin : g1Ansel;
            ++i;
            continue;
        }
        // An escape sequence: ESC, intermediates, the final character.
        std::size_t j = i + 1;
        if (j >= s.size()) break;
        const char c1 = s[j];
        // These escapes are complete after one character and change G0 alone. Only "s" brings back
        // basic Latin; after "g", "b" or "p" an underscore octet is no longer an underscore.
        if (c1 == 'g' || c1 == 'b' || c1 == 'p' || c1 == 's') {
            g0Latin = c1 == 's';
            i = j + 1;
            continue;
        }
        bool multi = false;
        if (c1 == '$') {
            multi = true;
            ++j;
            if (j >= s.size()) break;
        }
        // A multibyte set may be designated without an intermediate, and then it goes to G0. For
        // ESC $ 1 the character after "$" is no designator, so "1" is taken as the final character
        // and g0Latin becomes false.
        char designator = '(';
        if (s[j] == '(' || s[j] == ',' || s[j] == ')' || s[j] == '-') {
            designator = s[j];
            ++j;
            if (j >= s.size()) break;
        } else if (!multi) {
            // Not a designation this text knows: leave the octet unlabelled.
            i = j;
            // Only the ESC is passed over. The character after it is classed in the next turn as
            // ordinary text, under the sets in force before.
            continue;
        }
        const char final = s[j];
        // A multibyte set is never the default, whatever its final character. After ESC ( N, for
        // example, octets below 0x80 are left alone until ESC ( B or ESC s.
        if (designator == '(' || designator == ',')
            g0Latin = !multi && (final == 'B' || final == 's');
        else
            g1Ansel = !multi && final == 'E';
        i = j + 1;
    }
    return inDefault;
}

}  // namespace

std::string Utf8MarcRecordClass::TranslateDiacriticsIntoLabels_OneHebrewCharacter(Utf8CharClass& oChar) const {
    return HebrewArabicLabelOf(oChar, 0x0590, 0x05FF);
}

std::string Utf8MarcRecordClass::TranslateDiacriticsIntoLabels_OneArabicCharacter(Utf8CharClass& oChar) const {
    return HebrewArabicLabelOf(oChar, 0x0600, 0x06FF);
}

// Both encodings are walked from the last character to the first. A label is longer than what it
// replaces, so working backwards keeps the positions still to be visited valid.
std::string Utf8MarcRecordClass::TranslateDiacriticsIntoLabels(std::string_view sText) {
    std::string text(sText);
    if (text.empty()) return text;
    if (!Utf8Mode()) {
        std::vector<std::string> forms;
        for (int k = 0; k < kMarc8Entries; ++k) forms.push_back(EntryForm(*this, kLabels[k]));
        // Computed once from the unchanged text. It stays usable during the loop because
        // replacements touch only positions at or after p, while the octets before p keep their
        // index.
        const std::vector<bool> labelable = Marc8DefaultSetOctets(text);
        for (long p = static_cast<long>(text.size()); p >= 1; --p) {
            if (!labelable[static_cast<std::size_t>(p - 1)]) continue;
            const std::string one = Mid(text, p, 1);
            for (int k = 0; k < kMarc8Entries; ++k) {
                // MARC-8 forms are compared with a single octet, so a form of another length never
                // matches. With "a_b" the match is at p = 2 and the text becomes "a<-underscore
                // (spacing)->b".
                if (forms[k] == one) {
                    text = SafeStuff(text, p, 1, Wrap(kLabels[k].label));
                    break;
                }
            }
        }
        return text;
    }
    std::vector<std::string> forms;
    for (const auto& e : kLabels) forms.push_back(EntryForm(*this, e));
    Utf8CharClass& chars = CharObject();
    long p = static_cast<long>(text.size());
    while (p >= 1) {
        // p may stand on the last octet of a character of several octets; it is moved to the first
        // so that the n octets replaced are the whole character. The decrement at the end of the
        // turn then reaches the last octet of the character before.
        p = Utf8CharClass::Utf8CharFindFirstOctet(text, p);
        // Loading the object comes first in each turn, because the octet count, the hex value and
        // the two one-character members below all read from it.
        chars.Utf8Char(quillmark::text::CharAt(text, p));
        const std::string c = chars.Utf8Char();
        const long n = chars.Utf8CharOctets();
        bool done = false;
        for (std::size_t k = 0; k < kLabels.size(); ++k) {
            // An entry whose form is empty is passed over, so that it cannot match an empty
            // character.
            if (!forms[k].empty() && forms[k] == c) {
                text = SafeStuff(text, p, n, Wrap(kLabels[k].label));
                done = true;
                break;
            }
        }
        if (!done) {
            const std::string hex = chars.UcsHex();
            // The hex values are compared as text, which orders four digits as their numbers do:
            // "05D0" lies between "0590" and "05FF". HebrewArabicLabelOf checks length and range
            // again as numbers.
            if (hex >= "0590" && hex <= "05FF")
                text = SafeStuff(text, p, n, TranslateDiacriticsIntoLabels_OneHebrewCharacter(chars));
            else if (hex >= "0600" && hex <= "06FF")
                text = SafeStuff(text, p, n, TranslateDiacriticsIntoLabels_OneArabicCharacter(chars));
        }
        --p;
    }
    return text;
}

// Any text that equals a label is turned into the character, also where it was typed and did not
// come from TranslateDiacriticsIntoLabels. Unknown labels and an opening "<-" without a closing
// "->" stay as they are.
std::string Utf8MarcRecordClass::TranslateLabelsIntoDiacritics(std::string sText) {
    std::string text = std::move(sText);
    if (text.empty()) return text;
    // Label text -> character.  Groups 1 and 2 in the record's encoding; the
    // bidirectional marks and Hebrew and Arabic characters only where the record's
    // text is UTF-8 (MARC-8 has no form of the marks, and UTF-8 octets would mix
    // encodings in a MARC-8 record): elsewhere those labels stay as written.
    std::vector<std::pair<std::string, std::string>> vocabulary;
    const bool utf8 = Utf8Mode();
    for (std::size_t k = 0; k < kLabels.size(); ++k) {
        if (static_cast<int>(k) >= kMarc8Entries && !utf8) break;
        vocabulary.emplace_back(Wrap(kLabels[k].label), EntryForm(*this, kLabels[k]));
    }
    if (utf8) {
        for (const auto& l : kHebrewArabicLabels)
            vocabulary.emplace_back(Wrap(l.label), Utf8CharClass::UcsNumericToUtf8(l.codePoint));
    }
    const long n = static_cast<long>(text.size());
    // Going backwards handles the innermost opening first and keeps earlier positions valid when
    // the text shrinks.
    for (long i = n; i >= 1; --i) {
        if (Mid(text, i, 2) != "<-") continue;
        const long close = InStr(i, text, "->");
        if (close == 0) continue;
        // The length covers both markers. In "x<-alif->y" the opening is at 2 and the closing at
        // 8, so 8 + 2 - 2 = 8 octets are compared and replaced.
        const long length = close + 2 - i;
        const std::string candidate = Mid(text, i, length);
        for (const auto& [label, character] : vocabulary) {
            if (label == candidate) {
                text = SafeStuff(text, i, length, character);
                break;
            }
        }
    }
    return text;
}

}  // namespace quillmark
