// A whole MARC-8 text to UTF-8 in one pass.
#include "marc/translation/AnselText.h"

#include <optional>

#include "marc/translation/CombiningMarks.h"
#include "marc/translation/Marc8ToUtf8.h"

namespace quillmark::translation {
namespace {

// Turns MARC-8 text into UTF-8, or only reorders or converts its combining marks. The main pass
// holds marks in a buffer until the next character is written, because MARC-8 puts them before
// their base and UTF-8 after it. Escapes split the text into runs: the Greek symbol, subscript and
// superscript sets are mapped here, and other sets go to the field translator. Each entry point
// builds a new text and stores it only when the changed flag is set; the flag is never cleared, so
// a caller can carry it across several texts.
constexpr char kEsc = '\x1B';

// What one byte of 0x80-0xFF gives (0 for nothing).
char32_t AnselByte(unsigned char b, std::string_view convention) {
    // The convention matters only for bytes the shared switch leaves over. A convention other than
    // V, O or M gets the shared characters and nothing else.
    const bool v = convention == "V";
    const bool o = convention == "O";
    const bool m = convention == "M";
    switch (b) {
        case 0x88: return 0x0098;
        case 0x89: return 0x009C;
        case 0x8D: return 0x200D;
        case 0x8E: return 0x200C;
        case 0xA1: return 0x0141;
        case 0xA2: return 0x00D8;
        case 0xA3: return 0x0110;
        case 0xA4: return 0x00DE;
        case 0xA5: return 0x00C6;
        case 0xA6: return 0x0152;
        case 0xA7: return 0x02B9;
        case 0xA8: return 0x00B7;
        case 0xA9: return 0x266D;
        case 0xAA: return 0x00AE;
        case 0xAB: return 0x00B1;
        case 0xAC: return 0x01A0;
        case 0xAD: return 0x01AF;
        case 0xAE: return 0x02BC;
        case 0xB0: return 0x02BB;
        case 0xB1: return 0x0142;
        case 0xB2: return 0x00F8;
        case 0xB3: return 0x0111;
        case 0xB4: return 0x00FE;
        case 0xB5: return 0x00E6;
        case 0xB6: return 0x0153;
        case 0xB7: return 0x02BA;
        case 0xB8: return 0x0131;
        case 0xB9: return 0x00A3;
        case 0xBA: return 0x00F0;
        case 0xBC: return 0x01A1;
        case 0xBD: return 0x01B0;
        default: break;
    }
    if (v) {
        static constexpr char32_t kSuper[] = {0x2070, 0x00B9, 0x00B2, 0x00B3, 0x2074, 0x2075, 0x2076,
                                              0x2077, 0x2078, 0x2079, 0x207A, 0x207B, 0x207D, 0x207E};
        // The array follows the order 0 to 9, plus, minus, opening and closing parenthesis. It
        // skips U+207C, so the code point cannot be computed from the byte: CC is index 12 and
        // gives U+207D.
        if (b >= 0xC0 && b <= 0xCD) return kSuper[b - 0xC0];
        // The subscript digits are contiguous, so D3 gives U+2080 + 3 = U+2083.
        if (b >= 0xD0 && b <= 0xD9) return 0x2080 + (b - 0xD0);
        switch (b) {
            case 0x90: return 0x00B0;
            case 0x92: return 0x2117;
            case 0x93: return 0x00A9;
            case 0x94: return 0x266F;
            case 0x95: return 0x00BF;
            case 0x96: return 0x00A1;
            case 0xA0: return 0x2113;
            case 0xAF: return 0x03B1;
            case 0xBE: return 0x03B2;
            case 0xBF: return 0x03B3;
            case 0xDA: return 0x208A;
            case 0xDB: return 0x208B;
            case 0xDC: return 0x208D;
            case 0xDD: return 0x208E;
            default: return 0;
        }
    }
    // Tested apart from the switch below because M does not share it; under M the byte BE gives 0.
    if (o && b == 0xBE) return 0x2113;
    if (o || m) {
        switch (b) {
            case 0xC0: return 0x00B0;
            case 0xC1: return 0x2113;
            case 0xC2: return 0x2117;
            case 0xC3: return 0x00A9;
            case 0xC4: return 0x266F;
            case 0xC5: return 0x00BF;
            case 0xC6: return 0x00A1;
            // Sharp s and the euro sign, as the MARC-8 tables have them.
            case 0xC7: return 0x00DF;
            case 0xC8: return 0x20AC;
            default: return 0;
        }
    }
    return 0;
}

// Maps one character of a run in the set named by the escape: g for Greek symbols, p for
// superscripts, and the subscript table for anything else, so the caller must pass only g, b or p.
// Both arrays are indexed by the place of the character in kChars and must stay in step with it:
// ')' is at 13 and gives U+207E or U+208E.
char32_t SpecialSetCharacter(char set, char c) {
    if (set == 'g') {
        if (c >= 'a' && c <= 'c') return 0x03B1 + static_cast<char32_t>(c - 'a');
        return 0;
    }
    static constexpr std::string_view kChars = "0123456789+-()";
    static constexpr char32_t kSuper[] = {0x2070, 0x00B9, 0x00B2, 0x00B3, 0x2074, 0x2075, 0x2076,
                                          0x2077, 0x2078, 0x2079, 0x207A, 0x207B, 0x207D, 0x207E};
    static constexpr char32_t kSub[] = {0x2080, 0x2081, 0x2082, 0x2083, 0x2084, 0x2085, 0x2086,
                                        0x2087, 0x2088, 0x2089, 0x208A, 0x208B, 0x208D, 0x208E};
    const auto at = kChars.find(c);
    if (at == std::string_view::npos) return 0;
    return set == 'p' ? kSuper[at] : kSub[at];
}

std::size_t FirstCharLength(std::string_view s) {
    if (s.empty()) return 0;
    // The lead octet may announce more octets than the text holds; the cap keeps the result usable
    // as an insert position. An empty text gives 0.
    return std::min(s.size(), static_cast<std::size_t>(Utf8LeadLength(static_cast<unsigned char>(s[0]))));
}

// In MARC-8 the marks come before the character they belong to: appends the base
// character (none at the end of the text), then the marks held for it.
void PlaceAfterBase(std::string& out, std::string& run, std::optional<char> base, bool& changed) {
    if (base) out.push_back(*base);
    if (run.empty()) return;
    out += run;
    run.clear();
    changed = true;
}

}  // namespace

// Each branch must move i forward. The branches that write a character also flush the marks after
// it, so a mark byte followed by "e" comes out as "e" and then the mark. Plain ASCII leaves the
// changed flag alone, so such a text is not replaced.
void AnselTextToUtf8(const Marc8CharacterLookup& lookup, std::string_view convention,
                     std::string& text, bool& changed) {
    std::string out, marks;
    out.reserve(text.size() + text.size() / 4);
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (IsMarc8MarkByte(b)) {
            // Marks are converted at once but wait in the buffer, so several before one base keep
            // their order.
            marks += CodePointToUtf8(Marc8Mark(b)->codePoint);
            changed = true;
            ++i;
        } else if (b == 0xFC || b == 0xFD || b == 0xFF) {
            // The marks buffer is not flushed here, so marks already waiting still go to the next
            // character.
            changed = true;  // dropped: no lone byte may stay in the UTF-8 text
            ++i;
        } else if (b == static_cast<unsigned char>(kEsc)) {
            if (i + 1 >= text.size()) break;  // an escape at the very end names nothing
            const char c = text[i + 1];
            if (c == 's') {
                i += 2;
                continue;
            }
            // The search starts after the byte that follows the escape, and a run without a later
            // escape reaches the end of the text.
            std::size_t end = text.find(kEsc, i + 2);
            if (end == std::string::npos) end = text.size();
            if (c == 'g' || c == 'b' || c == 'p') {
                for (std::size_t k = i + 2; k < end; ++k) {
                    // A character with no mapping in the set gives 0 and is left out of the
                    // output.
                    if (const char32_t cp = SpecialSetCharacter(c, text[k])) {
                        out += CodePointToUtf8(cp);
                        changed = true;
                    }
                    out += marks;
                    marks.clear();
                }
            } else {
                // Another script's set: read the run as the field translation does,
                // so that the XML output keeps Cyrillic, Hebrew, Arabic, Greek and
                // East Asian text.
                std::string run = text.substr(i, end - i);
                // The run still starts with its escape, which tells the translator which set to
                // read.
                Marc8ToUtf8Settings settings;
                // The translator is handed V, O or M only; any other convention is read as M.
                settings.convention = convention == "V" || convention == "O" ? convention : "M";
                std::string indicators;
                bool runChanged = false, runError = false;
                TranslateMarc2Utf8OneField(lookup, settings, "", "", indicators, run, runChanged,
                                           runError);
                if (!marks.empty()) {
                    // Marks held from before the escape belong to the first character of the run.
                    // If that character became two octets, they go in at offset 2, not inside it.
                    run.insert(FirstCharLength(run), marks);
                    marks.clear();
                }
                out += run;
                changed = true;
            }
            // The next pass starts on the following escape, not past it, so that escape is handled
            // in its own right.
            i = end;
        } else if (b < 0x80) {
            out.push_back(static_cast<char>(b));
            out += marks;
            marks.clear();
            ++i;
        } else {
            // Converted or dropped, a byte of 0x80 or above is a change: left in
            // place it would be a lone byte in the UTF-8 text.
            if (const char32_t cp = AnselByte(b, convention)) out += CodePointToUtf8(cp);
            changed = true;
            out += marks;
            marks.clear();
            ++i;
        }
    }
    // Marks at the end of the text have no base, but they are kept.
    out += marks;
    if (changed) text = std::move(out);
}

// Reorders only: the marks stay single MARC-8 bytes, here any byte from E0 up. The bytes E1 E2 61
// become 61 E1 E2. The cast is needed because char may be signed, and the comparison would then
// fail for these bytes.
void MoveCombiningMarksAfterBase(std::string& text, bool& changed) {
    std::string out, run;
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= 0xE0) {
            run.push_back(c);
            continue;
        }
        PlaceAfterBase(out, run, c, changed);
    }
    // Flushes marks that no base followed; without this call they would be lost from the new text.
    PlaceAfterBase(out, run, std::nullopt, changed);
    if (changed) text = std::move(out);
}

// Does the same move but writes the marks as UTF-8, while base bytes are copied as they stand,
// even those of 80 and above. Escapes are not interpreted, so the result is UTF-8 throughout only
// if the other bytes are ASCII.
void Marc8CombiningMarksToUcs(std::string& text, bool& changed) {
    std::string out, run;
    for (char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (IsMarc8MarkByte(b)) {
            run += CodePointToUtf8(Marc8Mark(b)->codePoint);
            continue;
        }
        if (b == 0xFC || b == 0xFD || b == 0xFF) continue;
        PlaceAfterBase(out, run, c, changed);
    }
    PlaceAfterBase(out, run, std::nullopt, changed);
    if (changed) text = std::move(out);
}

}  // namespace quillmark::translation
