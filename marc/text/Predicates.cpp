// The MARC-8 answers of the character predicates, from the octet value.
#include "marc/text/Predicates.h"

#include "marc/text/Marc8Escape.h"
#include "marc/text/Marc8Letters.h"

namespace quillmark::text {
namespace {

constexpr std::string_view kDigits = "0123456789";
constexpr std::string_view kVoyagerSuperscripts = "\xC0\xC1\xC2\xC3\xC4\xC5\xC6\xC7\xC8\xC9\xCA\xCB\xCC\xCD";
constexpr std::string_view kVoyagerSubscripts = "\xD0\xD1\xD2\xD3\xD4\xD5\xD6\xD7\xD8\xD9\xDA\xDB\xDC\xDD";

bool FirstIn(std::string_view c, std::string_view list) {
    return !c.empty() && list.find(c.front()) != std::string_view::npos;
}

// Position of c as a whole in the digit list, then (in the "V" convention, the
// only one with single-octet superscripts and subscripts) in the superscripts and
// the subscripts; 0 when it is in none.
long DigitPlace(std::string_view c, char characterSet) {
    if (const long k = vb::InStr(kDigits, c)) return k;
    if (characterSet != 'V') return 0;
    if (const long k = vb::InStr(kVoyagerSuperscripts, c)) return k;
    return vb::InStr(kVoyagerSubscripts, c);
}

bool In(unsigned char b, unsigned lo, unsigned hi) { return b >= lo && b <= hi; }

}  // namespace

bool Marc8CharIsAlpha(std::string_view c) { return Marc8CharIsUpper(c) || Marc8CharIsLower(c); }

bool Marc8CharIsUpper(std::string_view c) { return FirstIn(c, kMarc8Capital) || FirstIn(c, kMarc8SpecialCapitals); }

bool Marc8CharIsLower(std::string_view c) { return FirstIn(c, kMarc8Small) || FirstIn(c, kMarc8SpecialSmalls); }

bool Marc8CharIsNumeric(std::string_view c, int& value, char characterSet) {
    if (c.empty()) return false;
    long k = DigitPlace(c.substr(0, 1), characterSet);
    if (k < 1 || k > 10) {
        // An escape and its one-octet set designation may stand before the digit.
        if (static_cast<unsigned char>(c.front()) != kEscape || c.size() <= 2) return false;
        k = DigitPlace(c.substr(2), characterSet);
        if (k < 1 || k > 10) return false;
    }
    // The place in a list is one more than the digit it holds.
    if (value != kNoValueWanted) value = static_cast<int>(k - 1);
    return true;
}

std::string Marc8CharCategory(std::string_view c, char characterSetIn) {
    if (c.empty()) return "Cc";
    const unsigned char b = static_cast<unsigned char>(c.front());
    if (b == 0x1B || b == 0x1D || b == 0x1E || b == 0x1F) return "Cc";
    if (b == 0x20) return "Zs";
    if (b == 0x22 || b == 0x27) return "Pi";
    if (b == 0x28 || b == 0x3C || b == 0x5B || b == 0x7B) return "Ps";
    if (b == 0x29 || b == 0x3E || b == 0x5D || b == 0x7D) return "Pe";
    if (b == 0x2D) return "Pd";
    if (In(b, 0x30, 0x39) || In(b, 0xD0, 0xD9)) return "Nd";
    // Colon and semicolon are punctuation, 0xDA-0xDF the signs of the subscript
    // digits, and 0xE0-0xE3 combining diacritics like the rest of 0xE0-0xFE.
    if (b == 0x3A || b == 0x3B || In(b, 0xDA, 0xDF)) return "Po";
    if (In(b, 0xE0, 0xE3)) return "Mn";
    if (In(b, 0x41, 0x5A) || In(b, 0xA1, 0xA6) || b == 0xAC || b == 0xAD) return "Lu";
    if (In(b, 0x61, 0x7A) || b == 0x91 || b == 0xA0 || b == 0xAF || In(b, 0xB1, 0xB6) || b == 0xBA ||
        In(b, 0xBC, 0xBF)) {
        return "Ll";
    }
    if (In(b, 0xC0, 0xC6)) return characterSetIn == 'V' ? "Nd" : "Po";
    if (In(b, 0xC7, 0xC9)) return "Nd";
    if (In(b, 0xE4, 0xFF)) return "Mn";
    return "Po";
}

}  // namespace quillmark::text
