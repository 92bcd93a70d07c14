// Per-octet maps, fold and scan of the MARC-8 comparison form.
#include "marc/text/Marc8Normalize.h"

#include "marc/text/Marc8Escape.h"
#include "marc/text/StringHelpers.h"
#include "marc/text/Utf8Octets.h"
#include "platform/VbString.h"

namespace quillmark::text {
namespace {

// Builds the comparison form of MARC-8 text, in which case and diacritics no longer count.
// ScanMarc8ForComparison walks the octets with its own running copy of the sets in force and sends
// ordinary octets through one of two maps. What a map returns then goes through
// FoldNormalizedCharacter, so a map may emit an intermediate code that only the fold turns into a
// letter. NormStringMarc8 collapses the blanks of the result, and IsTrue compares such a form with
// its words.
bool In(unsigned char b, unsigned lo, unsigned hi) { return b >= lo && b <= hi; }
std::string One(unsigned b) { return std::string(1, static_cast<char>(b)); }

bool IsKeptPunctuation(unsigned char b) {
    return In(b, 0x21, 0x2F) || In(b, 0x3A, 0x40) || In(b, 0x5B, 0x5D) || In(b, 0x7B, 0x7D);
}

}  // namespace

std::string NormalizeVoyagerByte(unsigned char b) {
    if (b == 0x20) return " ";
    if (b <= 0x1F || IsKeptPunctuation(b) || In(b, 0x30, 0x39) || In(b, 0x41, 0x5A)) return One(b);
    if (In(b, 0x5E, 0x60)) return {};
    if (In(b, 0x61, 0x7A)) return One(b - 0x20);
    if (b == 0x87) return One(0x7B);
    if (b == 0x90) return One(0xC0);
    if (In(b, 0x92, 0x96)) return One(b + 0x30);
    // Must follow the tests for 0x87, 0x90 and 0x92-0x96, which lie inside this range and would
    // otherwise be dropped with it.
    if (In(b, 0x7E, 0x9F)) return {};
    if (b == 0xA0) return One(0xC1);
    if (In(b, 0xA1, 0xA6) || In(b, 0xA9, 0xB0) || b == 0xB9 || b == 0xBA || b == 0xBE || b == 0xBF ||
        In(b, 0xCA, 0xCD)) {
        return One(b);
    }
    // Small special letters stand 0x10 above their capitals: 0xB1 becomes 0xA1, which the fold
    // turns into L.
    if (In(b, 0xB1, 0xB6) || b == 0xBC || b == 0xBD || In(b, 0xDA, 0xDD)) return One(b - 0x10);
    if (b == 0xB8) return "I";
    // This range and 0xD0-0xD9 both land on the plain digits, so 0xC2 and 0xD2 each compare as 2.
    if (In(b, 0xC0, 0xC9)) return One(b - 0x90);
    if (In(b, 0xD0, 0xD9)) return One(b - 0xA0);
    return {};  // 0xA7, 0xA8, 0xB7, 0xBB, 0xCE, 0xCF, 0xDE-0xFF
}

std::string NormalizeMarc8Byte(unsigned char b) {
    if (b == 0x20) return " ";
    // The "V" map passes these on and the fold makes them blanks; here they vanish, so a tab
    // between two words joins them.
    if (b <= 0x1F) return {};
    if (IsKeptPunctuation(b) || In(b, 0x30, 0x39) || In(b, 0x41, 0x5A)) return One(b);
    if (In(b, 0x5E, 0x60)) return {};
    if (In(b, 0x61, 0x7A)) return One(b - 0x20);
    if (In(b, 0x7E, 0xA0)) return {};
    switch (b) {
        case 0xA1: case 0xA2: case 0xA3: case 0xAC: case 0xAD: return One(b);
        case 0xB1: case 0xB2: case 0xB3: case 0xBC: case 0xBD: return One(b - 0x10);
        case 0xA4: case 0xB4: return "TH";
        case 0xA5: case 0xB5: return "AE";
        case 0xA6: case 0xB6: return "OE";
        case 0xA9: case 0xAA: case 0xAE: case 0xB0: case 0xB9: case 0xBA: case 0xC0:
        case 0xC2: case 0xC3: case 0xC4: case 0xC5: case 0xC6: return One(b);
        case 0xB8: return "I";
        default: return {};
    }
}

std::string FoldNormalizedCharacter(unsigned char b) {
    if (In(b, 'A', 'Z') || In(b, '0', '9') || b == ' ') return One(b);
    switch (b) {
        case 0xA1: case 0xC1: return "L";
        case 0xA2: case 0xAC: return "O";
        case 0xA3: case 0xBA: return "D";
        case 0xA4: return "TH";
        case 0xA5: return "AE";
        case 0xA6: return "OE";
        case 0xAD: return "U";
        case 0xAF: return "A";
        case 0xBE: return "B";
        case 0xBF: return "G";
        case 0xA9: case '#': case '&': case '+': return One(b);
        // These signs vanish and join their neighbours, while other punctuation reaches the
        // default and becomes a blank: O'NEIL gives ONEIL, but A-B gives A B.
        case 0x27: case 0x5B: case 0x5D: case 0x5E: case 0x5F: case 0x60: case 0x7C: case 0x7E: return {};
        case 0xA7: case 0xA8: case 0xAE: case 0xB0: case 0xB7: case 0xBB: case 0xC0:
        case 0xC2: case 0xC3: case 0xC4: case 0xC5: case 0xC6: return {};
        default: return In(b, 0xE0, 0xFF) ? std::string() : std::string(" ");
    }
}

std::string ScanMarc8ForComparison(std::string_view text, char characterSet, const Marc8Sets& start) {
    const bool voyager = characterSet == 'V';
    if (!voyager && characterSet != 'M' && characterSet != 'O') return {};
    std::string out;
    auto fold = [&](const std::string& mapped) {
        for (unsigned char m : mapped) out += FoldNormalizedCharacter(m);
    };
    Marc8Sets sets = start;
    auto foreign = [&] { return sets.g0 == Marc8G0::Other || sets.g1 == Marc8G1::Other; };
    if (sets.g0 == Marc8G0::Other) out += sets.g0Escape;
    if (sets.g1 == Marc8G1::Other) out += sets.g1Escape;
    const long len = vb::Len(text);
    for (long p = 1; p <= len;) {
        unsigned char b = OctetAt(text, p);
        if (b == kEscape) {
            const long n = Marc8EscapeLength(text, p);
            const std::string seq = vb::Mid(text, p, n);
            // Read before the sequence is applied, because the escape that leaves a non-Latin set
            // must be kept like the one that enters it. An escape from one Latin set to another
            // leaves no trace.
            const bool wasForeign = foreign();
            ApplyMarc8Escape(seq, sets);
            // The form keeps where a run in a non-Latin set begins and ends, so
            // that it cannot equal the form of Latin text.
            if (wasForeign || foreign()) out += seq;
            p += n;
            continue;
        }
        if (b == static_cast<unsigned char>(kSubfieldDelimiter)) {
            out += ' ';
            // Greek symbols end at a delimiter, whereas a set held as Other stays in force in the
            // next subfield.
            if (sets.g0 == Marc8G0::GreekSymbols) sets.g0 = Marc8G0::Ascii;
            p += 2;
            continue;
        }
        ++p;
        if (sets.g0 == Marc8G0::GreekSymbols) {
            // Folded directly, since the standard map would drop 0xAF, 0xBE and 0xBF; the octets
            // abc give ABG.
            if (b == 'a') out += FoldNormalizedCharacter(0xAF);
            else if (b == 'b') out += FoldNormalizedCharacter(0xBE);
            else if (b == 'c') out += FoldNormalizedCharacter(0xBF);
            continue;
        }
        // Each half is tested against its own set: with a foreign G0 and the default G1, 0xE2
        // still goes through the map.
        if ((In(b, 0x21, 0x7E) && sets.g0 == Marc8G0::Other) || (In(b, 0xA1, 0xFE) && sets.g1 == Marc8G1::Other)) {
            out += static_cast<char>(b);
            continue;
        }
        // The maps know this set by its G1 positions, so 0x21 becomes 0xA1 and ends as L.
        if (In(b, 0x21, 0x7E) && sets.g0 == Marc8G0::Ansel) b = static_cast<unsigned char>(b + 0x80);
        if (voyager && b == 0xA0) fold(One(0xC1));
        else if (!voyager && (b == 0xBE || b == 0xC1)) fold(One(0xC1));
        else fold(voyager ? NormalizeVoyagerByte(b) : NormalizeMarc8Byte(b));
    }
    return out;
}

std::string CollapseBlanks(std::string_view text, bool trim) {
    std::string t = RemoveRepeatedCharacters(text, " ");
    return trim ? vb::Trim(t) : t;
}

std::string NormStringMarc8(std::string_view text, bool trim, char characterSet, const Marc8Sets& start) {
    return CollapseBlanks(ScanMarc8ForComparison(text, characterSet, start), trim);
}

bool IsTrue(std::string_view input) {
    const std::string form = NormStringMarc8(input, true, 'M');
    // The form is in capitals and trimmed, so "yes." arrives as YES.
    for (const char* word : {"TRUE", "YES", "Y", "T", "1", "-1"}) {
        if (form == word) return true;
    }
    return false;
}

}  // namespace quillmark::text
