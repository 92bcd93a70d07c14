// Constant character tables of the record: case pairs, signs, the MARC-8
// combining marks with their UTF-8 forms and combining classes, the runs of the
// "V" convention and the OCLC screen font.  The same in every record object.
#pragma once

#include <cstring>
#include <span>
#include <string_view>

#include "marc/SubfieldDelimiter.h"

namespace quillmark::chartables {

// ----- Letters and signs -----
inline constexpr std::string_view kLowerCaseLetters = "abcdefghijklmnopqrstuvwxyz";
inline constexpr std::string_view kUpperCaseLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
// L with stroke, O with stroke, D with stroke, thorn, AE, OE, O with hook, U with hook;
// the n-th upper-case byte pairs with the n-th lower-case byte.
inline constexpr std::string_view kMarc8UpperSpecialLetters = "\xA1\xA2\xA3\xA4\xA5\xA6\xAC\xAD";
inline constexpr std::string_view kMarc8LowerSpecialLetters = "\xB1\xB2\xB3\xB4\xB5\xB6\xBC\xBD";
inline constexpr std::string_view kCurrencySigns = "$\xB9";   // dollar, pound
inline constexpr std::string_view kSignCharacters = "+-=\xAB";  // plus-minus last

// ----- Single characters -----
inline constexpr std::string_view kSubfield6Marker = "\x1F" "6";
inline constexpr std::string_view kUtf8RightHalfRing = "\xCA\xBE";      // U+02BE
inline constexpr std::string_view kUtf8ModifierApostrophe = "\xCA\xBC";  // U+02BC
static_assert(kUtf8RightHalfRing[0] == kUtf8ModifierApostrophe[0]);

// Every U+02BE of UTF-8 text made U+02BC, which stands for it in the records this
// system writes, in place: both take two octets with the same first one, so the
// text keeps its length and every octet after them its place.
inline void ReplaceRightHalfRings(std::span<char> text) {
    char* at = text.data();
    char* const end = at + text.size();
    while (at != end) {
        at = static_cast<char*>(std::memchr(at, kUtf8RightHalfRing[0], static_cast<std::size_t>(end - at)));
        if (at == nullptr) return;
        ++at;
        if (at != end && *at == kUtf8RightHalfRing[1]) *at++ = kUtf8ModifierApostrophe[1];
    }
}
inline constexpr char kQuoteCharacter = '"';
// Bytes the per-byte comparison forms of MARC-8 text test for and return as they are.
inline constexpr std::string_view kNormalizerBytes =
    "\xA1\xA2\xA3\xA4\xA5\xA6\xAC\xAD\xAF\xBE\xBF\xC0\xC1\xC2\xC3\xC4\xC5\xC6\xCA\xCB\xCC\xCD\xB9\xBA\xA9{";
inline constexpr int kNormalizerCodes[] = {192, 194, 195, 196, 197, 198};

// ----- Runs of the "V" convention of MARC-8 -----
inline constexpr std::string_view kVSetGreekLetters = "\xAF\xBE\xBF";  // alpha, beta, gamma
inline constexpr std::string_view kVSetSuperscripts = "\xC0\xC1\xC2\xC3\xC4\xC5\xC6\xC7\xC8\xC9\xCA\xCB\xCC\xCD";
inline constexpr std::string_view kVSetSubscripts = "\xD0\xD1\xD2\xD3\xD4\xD5\xD6\xD7\xD8\xD9\xDA\xDB\xDC\xDD";

// ----- Combining marks -----
struct DiacriticMark {
    const char* name;       // as the character object names it (Marc8<name>, Utf8<name>)
    unsigned char marc8;    // the MARC-8 byte
    char32_t codePoint;     // the code point of the UTF-8 form
    const char* utf8;       // the UTF-8 octets
    int combiningClass;     // canonical combining class
};

// The 29 MARC-8 marks in the order of their bytes.  The two halves of the double
// tilde (FA, FB) carry class 230, the class Unicode gives U+FE22 and U+FE23 and
// the one that matches their place among the marks above.
inline constexpr DiacriticMark kDiacriticMarks[] = {
    {"QuestionPseudo", 0xE0, 0x0309, "\xCC\x89", 230},
    {"Grave", 0xE1, 0x0300, "\xCC\x80", 230},
    {"Acute", 0xE2, 0x0301, "\xCC\x81", 230},
    {"Circumflex", 0xE3, 0x0302, "\xCC\x82", 230},
    {"Tilde", 0xE4, 0x0303, "\xCC\x83", 230},
    {"Macron", 0xE5, 0x0304, "\xCC\x84", 230},
    {"Breve", 0xE6, 0x0306, "\xCC\x86", 230},
    {"DotAbove", 0xE7, 0x0307, "\xCC\x87", 230},
    {"Umlaut", 0xE8, 0x0308, "\xCC\x88", 230},
    {"Hacek", 0xE9, 0x030C, "\xCC\x8C", 230},
    {"Angstrom", 0xEA, 0x030A, "\xCC\x8A", 230},
    {"LigatureLeft", 0xEB, 0xFE20, "\xEF\xB8\xA0", 230},
    {"LigatureRight", 0xEC, 0xFE21, "\xEF\xB8\xA1", 230},
    {"CommaHighOffCenter", 0xED, 0x0315, "\xCC\x95", 232},
    {"AcuteDouble", 0xEE, 0x030B, "\xCC\x8B", 230},
    {"Candrabindu", 0xEF, 0x0310, "\xCC\x90", 230},
    {"Cedilla", 0xF0, 0x0327, "\xCC\xA7", 202},
    {"HookRight", 0xF1, 0x0328, "\xCC\xA8", 202},
    {"DotBelow", 0xF2, 0x0323, "\xCC\xA3", 220},
    {"DotBelowDouble", 0xF3, 0x0324, "\xCC\xA4", 220},
    {"CircleBelow", 0xF4, 0x0325, "\xCC\xA5", 220},
    {"UnderscoreDouble", 0xF5, 0x0333, "\xCC\xB3", 220},
    {"Underscore", 0xF6, 0x0332, "\xCC\xB2", 220},
    {"HookLeft", 0xF7, 0x0326, "\xCC\xA6", 220},
    {"CedillaRight", 0xF8, 0x031C, "\xCC\x9C", 220},
    {"Upadhmaniya", 0xF9, 0x032E, "\xCC\xAE", 220},
    {"TildeDoubleLeft", 0xFA, 0xFE22, "\xEF\xB8\xA2", 230},
    {"TildeDoubleRight", 0xFB, 0xFE23, "\xEF\xB8\xA3", 230},
    {"CommaHighCentered", 0xFE, 0x0313, "\xCC\x93", 230},
};
inline constexpr std::string_view kMarc8Diacritics = "\xE0\xE1\xE2\xE3\xE4\xE5\xE6\xE7\xE8\xE9\xEA\xEB\xEC\xED\xEE\xEF\xF0\xF1\xF2\xF3\xF4\xF5\xF6\xF7\xF8\xF9\xFA\xFB\xFE";
inline constexpr std::string_view kMarc8DiacriticsAbove = "\xE2\xEE\xEA\xE6\xEF\xE3\xFE\xED\xE7\xE1\xE9\xEB\xEC\xE5\xE0\xE4\xFA\xFB\xE8";
inline constexpr std::string_view kMarc8DiacriticsBelow = "\xF0\xF8\xF4\xF2\xF3\xF7\xF1\xF6\xF5\xF9";
inline constexpr std::string_view kUtf8DiacriticsAbove =
    "\xCC\x81\xCC\x8B\xCC\x8A\xCC\x86\xCC\x90\xCC\x82\xCC\x93\xCC\x95\xCC\x87\xCC\x80\xCC\x8C\xEF\xB8\xA0\xEF\xB8\xA1\xCC\x84\xCC\x89\xCC\x83\xEF\xB8\xA2\xEF\xB8\xA3\xCC\x88\xCD\x82\xCD\x83\xCD\x84";
inline constexpr std::string_view kUtf8DiacriticsBelow =
    "\xCC\xA7\xCC\x9C\xCC\xA5\xCC\xA3\xCC\xA4\xCC\xA6\xCC\xA8\xCC\xB2\xCC\xB3\xCC\xAE\xCD\x85";
inline constexpr std::string_view kMarc8CombiningClasses =
    "\xE0" "230\xE1" "230\xE2" "230\xE3" "230\xE4" "230\xE5" "230\xE6" "230\xE7" "230\xE8" "230\xE9" "230\xEA" "230\xEB" "230\xEC" "230\xED" "232\xEE" "230\xEF" "230\xF0" "202\xF1" "202\xF2" "220\xF3" "220\xF4" "220\xF5" "220\xF6" "220\xF7" "220\xF8" "220\xF9" "220\xFA" "230\xFB" "230\xFE" "230";
inline constexpr std::string_view kUtf8CombiningClasses =
    "\xCC\x89" "230\xCC\x80" "230\xCC\x81" "230\xCC\x82" "230\xCC\x83" "230\xCC\x84" "230\xCC\x86" "230\xCC\x87" "230\xCC\x88" "230\xCC\x8C" "230\xCC\x8A" "230\xEF\xB8\xA0" "230\xEF\xB8\xA1" "230\xCC\x95" "232\xCC\x8B" "230\xCC\x90" "230\xCC\xA7" "202\xCC\xA8" "202\xCC\xA3" "220\xCC\xA4" "220\xCC\xA5" "220\xCC\xB3" "220\xCC\xB2" "220\xCC\xA6" "220\xCC\x9C" "220\xCC\xAE" "220\xEF\xB8\xA2" "230\xEF\xB8\xA3" "230\xCC\x93" "230\xCD\x82" "230\xCD\x83" "230\xCD\x84" "230\xCD\x85" "220";

// The class of a mark in one of the combining-class strings (each mark followed
// by its class in three digits): the three digits, or "" when the mark is absent.
std::string_view CombiningClassIn(std::string_view table, std::string_view mark);

// ----- OCLC screen font -----
// Entries of a "V" character, its replacement and one blank.
inline constexpr std::string_view kOclcScreenFontLabels =
    "\xAF[alpha] \xBE[beta] \xBF[gamma] \x92(p) \x93(c) \x94# \x95? \x96! \x90\x80 ";
// Used in pairs by position: the n-th character of one stands for the n-th of the other.
inline constexpr std::string_view kOclcScreenFontMarcCharacters =
    "\xAF\xBE\xBF\xD1\xD2\xD3\xD4\xD5\xD6\xD7\xD8\xD9\xD0\xDA\xDB\xDC\xDD"
    "\xC1\xC2\xC3\xC4\xC5\xC6\xC7\xC8\xC9\xC0\xCA\xCB\xCC\xCD\xA0\x1F|";
inline constexpr std::string_view kOclcScreenFontCharacters =
    "\xC1\xC2\xC4\x91\x92\x93\x94\x95\x96\x97\x98\x99\x90\x9D\x9C\x9A\x9B"
    "\x81\x82\x83\x84\x85\x86\x87\x88\x89\x80\x8C\x8D\x8A\x8B\xBE\xDF\xFC";
inline constexpr char kOclcScreenFontDelimiter = '\xDF';

}  // namespace quillmark::chartables
