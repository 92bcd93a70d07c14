// Display text in the Windows-1252 code page.
#include "marc/translation/WindowsDisplay.h"

#include <array>

#include "marc/SubfieldDelimiter.h"
#include "marc/translation/CombiningMarks.h"

namespace quillmark::translation {
namespace {

// The UTF-8 reading finds a row by `mark`, the MARC-8 reading by `marc8`. `bases` decides whether
// Compose is called at all, so each of its letters must also stand in that mark's list there; one
// missing would compose to 0 and be written as a NUL octet.
struct MarkRule {
    char32_t mark;        // the Unicode mark
    unsigned char marc8;  // its MARC-8 byte
    const char* bases;    // the letters it composes with
};

// A mark without a row here, such as U+0304, is never composed and gets the flavour's replacement.
constexpr std::array<MarkRule, 8> kMarks{{
    {0x0300, 0xE1, "AEIOUaeiou"},
    {0x0301, 0xE2, "AEIOUYaeiouy"},
    {0x0302, 0xE3, "AEIOUaeiou"},
    {0x0303, 0xE4, "ANOano"},
    {0x0308, 0xE8, "AEIOUYaeiouy"},
    {0x030A, 0xEA, "Aa"},
    {0x030C, 0xE9, "SZsz"},
    {0x0327, 0xF0, "Cc"},
}};

// The precomposed letter of a base letter and a mark.
char32_t Compose(char32_t mark, char base) {
    // The letters and their composed forms run in parallel, so both must keep the same length and
    // order. For U+0300 and 'e' the letter stands at index 6, and entry 6 of the list is 0xE8.
    auto pick = [&](const char* bases, std::initializer_list<char32_t> letters) -> char32_t {
        const std::string_view b(bases);
        const auto at = b.find(base);
        return at == std::string_view::npos ? 0 : *(letters.begin() + at);
    };
    switch (mark) {
        case 0x0300: return pick("AEIOUaeiou", {0xC0, 0xC8, 0xCC, 0xD2, 0xD9, 0xE0, 0xE8, 0xEC, 0xF2, 0xF9});
        case 0x0301: return pick("AEIOUYaeiouy", {0xC1, 0xC9, 0xCD, 0xD3, 0xDA, 0xDD, 0xE1, 0xE9, 0xED, 0xF3, 0xFA, 0xFD});
        case 0x0302: return pick("AEIOUaeiou", {0xC2, 0xCA, 0xCE, 0xD4, 0xDB, 0xE2, 0xEA, 0xEE, 0xF4, 0xFB});
        case 0x0303: return pick("ANOano", {0xC3, 0xD1, 0xD5, 0xE3, 0xF1, 0xF5});
        case 0x0308: return pick("AEIOUYaeiouy", {0xC4, 0xCB, 0xCF, 0xD6, 0xDC, 0x178, 0xE4, 0xEB, 0xEF, 0xF6, 0xFC, 0xFF});
        case 0x030A: return pick("Aa", {0xC5, 0xE5});
        case 0x030C: return pick("SZsz", {0x160, 0x17D, 0x161, 0x17E});
        case 0x0327: return pick("Cc", {0xC7, 0xE7});
        default: return 0;
    }
}

// The Windows-1252 byte of a precomposed letter.
std::string WindowsByte(char32_t cp) {
    // Five letters beyond Latin-1 have their bytes below 0xA0. For the others code point and byte
    // are the same number, so the cast needs a value of at most 0xFF.
    switch (cp) {
        case 0x160: return "\x8A";
        case 0x17D: return "\x8E";
        case 0x161: return "\x9A";
        case 0x17E: return "\x9E";
        case 0x178: return "\x9F";
        default: return std::string(1, static_cast<char>(cp));
    }
}

// Table 1: single MARC-8 bytes.  The bytes of the "V" layout are read by the
// record's own convention.
std::string Marc8Byte(unsigned char b, std::string_view convention, bool& known) {
    // The convention's own bytes are looked up before the shared ones, because one byte can differ
    // between layouts: 0xC0 is the degree sign in "M" but the digit 0 in "V". `known` is cleared
    // only when the last switch finds nothing either.
    known = true;
    const bool v = convention == "V";
    if (v) {
        switch (b) {
            case 0x90: return "\xB0";
            case 0x91: return "l";
            case 0x92: return "(p)";
            case 0x93: return "\xA9";
            case 0x94: return "#";
            case 0x95: return "\xBF";
            case 0x96: return "\xA1";
            case 0xA0: return "l";
            case 0xAF: return " alpha";
            case 0xBE: return "\xDF";
            case 0xBF: return " gamma ";
            default: break;
        }
        // The low four bits are the digit in both runs, so 0xC7 and 0xD7 both give "7".
        if ((b >= 0xC0 && b <= 0xC9) || (b >= 0xD0 && b <= 0xD9)) return std::string(1, static_cast<char>('0' + (b & 0x0F)));
        switch (b) {
            case 0xCA: case 0xDA: return "+";
            case 0xCB: case 0xDB: return "-";
            case 0xCC: case 0xDC: return "(";
            case 0xCD: case 0xDD: return ")";
            default: break;
        }
    } else {
        switch (b) {
            case 0xC0: return "\xB0";
            // "O" has this l at 0xBE, the other layouts of this branch at 0xC1. The byte that does
            // not apply breaks out, is missing from the shared switch too, and so comes back as
            // not known.
            case 0xC1: if (convention != "O") return "l"; break;
            case 0xBE: if (convention == "O") return "l"; break;
            case 0xC2: return "(p)";
            case 0xC3: return "\xA9";
            case 0xC4: return "#";
            case 0xC5: return "\xBF";
            case 0xC6: return "\xA1";
            case 0xC7: return "\xDF";
            case 0xC8: return "\x80";
            default: break;
        }
    }
    // The combining marks are left out of this switch, so that the caller sees `known` false and
    // can look at the letter that follows.
    switch (b) {
        case 0xA1: return "L";
        case 0xA2: return "\xD8";
        case 0xA3: return "\xD0";
        case 0xA4: return "\xDE";
        case 0xA5: return "\xC6";
        case 0xA6: return "\x8C";
        case 0xA7: return "\x92";
        case 0xA9: return "flat";
        case 0xAA: return "\xAE";
        case 0xAB: return "\xB1";
        case 0xAC: return "O";
        case 0xAD: return "U";
        case 0xAE: return "'";
        case 0xB0: return "'";
        case 0xB1: return "l";
        case 0xB2: return "\xF8";
        case 0xB3: return "d";
        case 0xB4: return "\xFE";
        case 0xB5: return "\xE6";
        case 0xB6: return "\x9C";
        case 0xB7: return "\x94";
        case 0xB8: return "i";
        case 0xB9: return "\xA3";
        case 0xBA: return "\xF0";
        case 0xBC: return "o";
        case 0xBD: return "u";
        default: known = false; return {};
    }
}

// The UTF-8 column keeps to ASCII and Latin-1, so the two can differ: U+0152 is the byte 0x8C in
// the one and "OE" in the other.
struct Special {
    char32_t cp;
    const char* windows;  // flavours 1 and 9
    const char* utf8;     // flavour 2
};

constexpr Special kSpecials[] = {
    {0x00E6, "\xE6", "\xC3\xA6"}, {0x00C6, "\xC6", "\xC3\x86"}, {0x02BC, "'", "'"}, {0x02BB, "'", "'"},
    {0x03B1, "alpha", "alpha"}, {0x03B2, "\xDF", "beta"}, {0x00A3, "\xA3", "\xC2\xA3"},
    {0x00A9, "\xA9", "\xC2\xA9"}, {0x0110, "\xD0", "\xC3\x90"}, {0x0111, "\xF0", "\xC3\xB0"},
    {0x00B0, "\xB0", "\xC2\xB0"}, {0x00A1, "\xA1", "\xC2\xA1"}, {0x266D, "flat", "flat"},
    {0x03B3, "gamma", "gamma"}, {0x0131, "i", "i"}, {0x2113, "l", "l"}, {0x0142, "l", "l"},
    {0x0141, "L", "L"}, {0x02B9, "\x92", "'"}, {0x0152, "\x8C", "OE"}, {0x0153, "\x9C", "oe"},
    {0x01A1, "o", "o"}, {0x01A0, "O", "O"}, {0x00B1, "\xB1", "\xC2\xB1"}, {0x2117, "(p)", "(p)"},
    {0x00BF, "\xBF", "\xC2\xBF"}, {0x00AE, "\xAE", "\xC2\xAE"}, {0x266F, "#", "#"},
    {0x00F8, "\xF8", "\xC3\xB8"}, {0x00D8, "\xD8", "\xC3\x98"}, {0x00FE, "\xFE", "\xC3\xBE"},
    {0x00DE, "\xDE", "\xC3\x9E"}, {0x02BA, "\x94", "\""}, {0x01B0, "u", "u"}, {0x01AF, "U", "U"},
    {0x208A, "+", "+"}, {0x208B, "-", "-"}, {0x208D, "(", "("}, {0x208E, ")", ")"},
    {0x2070, "\xBA", "0"}, {0x00B9, "\xB9", "\xC2\xB9"}, {0x00B2, "\xB2", "\xC2\xB2"},
    {0x00B3, "\xB3", "\xC2\xB3"}, {0x207A, "+", "+"}, {0x207B, "-", "-"}, {0x207D, "(", "("},
    {0x207E, ")", ")"},
};

// `out` is written only when the result is true, so the caller picks its own fallback. Subscript
// digits come by arithmetic: U+2084 gives "4".
bool SpecialOutput(char32_t cp, bool utf8Output, std::string& out) {
    if (cp >= 0x2080 && cp <= 0x2089) {
        out.assign(1, static_cast<char>('0' + (cp - 0x2080)));
        return true;
    }
    // The superscripts 4 to 9 are consecutive, so U+2077 gives "7"; 0 to 3 have scattered code
    // points and stand in kSpecials.
    if (cp >= 0x2074 && cp <= 0x2079) {
        out.assign(1, static_cast<char>('4' + (cp - 0x2074)));
        return true;
    }
    for (const auto& s : kSpecials) {
        if (s.cp == cp) {
            out = utf8Output ? s.utf8 : s.windows;
            return true;
        }
    }
    return false;
}

const MarkRule* MarkByCodePoint(char32_t cp) {
    for (const auto& m : kMarks) {
        if (m.mark == cp) return &m;
    }
    return nullptr;
}

const MarkRule* MarkByByte(unsigned char b) {
    for (const auto& m : kMarks) {
        if (m.marc8 == b) return &m;
    }
    return nullptr;
}

// The delimiter at `p` (0-based) becomes "|", with a blank after its code and
// before it.
void DelimiterRule(std::string& text, std::size_t p) {
    // The blank behind goes in before the one in front, since an insertion at p would shift the
    // code. With "a" before the delimiter and "bc" after it, the text becomes "a|bc", "a|b c" and
    // then "a |b c". Nothing before p moves, which the callers' backward scans rely on.
    text[p] = '|';
    if (p + 2 >= text.size()) {
        text.push_back(' ');
    } else if (text[p + 2] != ' ') {
        text.insert(p + 2, 1, ' ');
    }
    if (p > 0 && text[p - 1] != ' ') text.insert(p, 1, ' ');
}

bool IsLetterFor(const MarkRule& m, char c) { return std::string_view(m.bases).find(c) != std::string_view::npos; }

}  // namespace

std::string Marc2MsoftAscii(std::string_view in, int flavor, bool utf8Mode,
                            std::string_view convention) {
    std::string text(in);
    if (text.empty()) return text;
    // Going from the end to the start, a replacement of any length leaves the positions still to
    // be read in place. A MARC-8 mark stands before its letter, so the letter has already been
    // passed when the mark is reached.
    if (!utf8Mode) {
        // Flavours 2 and 9 show a bullet for a byte without a form, flavour 1 drops it. This
        // reading writes Windows bytes in every flavour, 2 included.
        const std::string replacement = (flavor == 2 || flavor == 9) ? "\x95" : "";
        for (std::size_t p = text.size(); p-- > 0;) {
            const auto b = static_cast<unsigned char>(text[p]);
            if (b == static_cast<unsigned char>(kSubfieldDelimiter)) {
                DelimiterRule(text, p);
                continue;
            }
            if (b < 0x80) continue;
            bool known = false;
            const std::string single = Marc8Byte(b, convention, known);
            if (known) {
                text.replace(p, 1, single);
            } else if (b == 0xF6) {
                text.replace(p, 1, "_");
            } else if (const MarkRule* m = MarkByByte(b)) {
                if (p + 1 < text.size() && IsLetterFor(*m, text[p + 1])) {
                    // Two bytes become one: 0xE2 before 'e' composes to U+00E9 and is written as
                    // 0xE9. Of two marks before a letter the inner one composes; the outer one
                    // then finds a byte that is no base letter and gets the replacement.
                    text.replace(p, 2, WindowsByte(Compose(m->mark, text[p + 1])));
                } else {
                    text.replace(p, 1, replacement);
                }
            } else {
                text.replace(p, 1, replacement);
            }
        }
        return text;
    }

    // UTF-8 reading.  Flavour 2 writes UTF-8, so its stand-in for a character
    // without a form is the bullet U+2022, never a lone Windows byte.
    const bool utf8Output = flavor != 1 && flavor != 9;
    const std::string replacement = flavor == 2 ? "\xE2\x80\xA2" : flavor == 9 ? "\x95" : "";
    // Everything from `end` on is finished output. Each branch must move `end` down to the start
    // of what it handled, or output would be read again and the loop would not finish.
    std::size_t end = text.size();  // one past the current character
    while (end > 0) {
        std::size_t p = end - 1;
        // Three steps back are enough, as a UTF-8 character has at most four octets.
        for (int back = 0; back < 3 && p > 0 && (static_cast<unsigned char>(text[p]) & 0xC0) == 0x80; ++back) --p;
        const auto lead = static_cast<unsigned char>(text[p]);
        const std::size_t n = end - p;
        if (lead < 0x80) {
            p = end - 1;
            if (text[p] == kSubfieldDelimiter) DelimiterRule(text, p);
            end = p;
            continue;
        }
        if (lead < 0xC0 || static_cast<std::size_t>(Utf8LeadLength(lead)) != n) {
            // Not a whole character: the octet stands for nothing.
            p = end - 1;
            // One octet is taken at a time and the rest judged afresh, so a cut-off E2 80 gives
            // two bullets in flavour 2.
            text.replace(p, 1, replacement);
            end = p;
            continue;
        }
        const char32_t cp = DecodeUtf8(std::string_view(text).substr(p, n));
        std::string out;
        if (flavor == 9) {
            // Flavour 9 composes nothing in this reading: a mark becomes the bullet behind its
            // bare letter, and so does a character such as U+00E9 that kSpecials does not list.
            if (!SpecialOutput(cp, false, out)) out = replacement;
            text.replace(p, n, out);
            end = p;
            continue;
        }
        if (const MarkRule* m = MarkByCodePoint(cp)) {
            // In UTF-8 the mark follows its letter, which is still unread at p - 1. Of two marks
            // the one next to the letter composes; the outer one has a continuation octet before
            // it and gets the replacement.
            if (p >= 1 && IsLetterFor(*m, text[p - 1])) {
                const char32_t composed = Compose(cp, text[p - 1]);
                if (!utf8Output) {
                    out = WindowsByte(composed);
                } else if (composed <= 0xFF) {
                    out = CodePointToUtf8(composed);
                } else {
                    // Y with U+0308 composes to U+0178 and comes out as "Y", without a bullet for
                    // the mark.
                    out.assign(1, text[p - 1]);  // outside Latin-1 the letter stays bare
                }
                text.replace(p - 1, n + 1, out);
                // The letter was replaced together with its mark, so the scan goes on before it.
                end = p - 1;
                continue;
            }
            text.replace(p, n, replacement);
        } else if (SpecialOutput(cp, utf8Output, out)) {
            text.replace(p, n, out);
        } else if (cp >= 0xC0 && cp <= 0xFF && cp != 0xD7 && cp != 0xF7) {
            // A precomposed Latin-1 letter (a record whose decomposition was
            // bypassed) is already what the display wants.
            if (!utf8Output) text.replace(p, n, WindowsByte(cp));
        } else {
            // Marks without a row and letters of other scripts end here, as do U+00D7 and U+00F7,
            // which the letter range above shuts out.
            text.replace(p, n, replacement);
        }
        end = p;
    }
    return text;
}

}  // namespace quillmark::translation
