// The catalogue of structural and special characters, built from one table.
#include "chars/Utf8CharClass.h"

#include "chars/Utf8Codec.h"

namespace quillmark {
namespace {

// Expands the character table into the static members that the class header declares from the same
// table, so one row yields both declaration and definition. MARC-8 members return their bytes
// directly, or go through ForSet where the result depends on the character set; UTF-8 members
// encode a code point on each call. No current character is read or changed.
constexpr char kEsc = '\x1B';

// The "V" convention gives these characters single bytes of their own; the exact
// letter counts, so "v" and "" read as standard MARC-8.
std::string ForSet(std::string_view set, std::string_view standard, int vByte, int oByte) {
    if (set == "V") return std::string(1, static_cast<char>(vByte));
    // Zero marks a character without a byte under "O"; it falls through to the standard form
    // instead of giving a NUL octet.
    if (oByte != 0 && set == "O") return std::string(1, static_cast<char>(oByte));
    return std::string(standard);
}

// For 'p' and '2' the octets are 1B 70 32 1B 73. The closing ESC s returns to ASCII; without it
// the text after the character would still be read in the script set.
std::string Escaped(char setFinal, char c) { return {kEsc, setFinal, c, kEsc, 's'}; }

}  // namespace

#define QM_STRUCTURAL(name, marc8, ucs)                                     \
    std::string Utf8CharClass::Marc##name() { return marc8; }                 \
    std::string Utf8CharClass::Utf8##name() { return utf8::Encode(ucs); }
#define QM_SPECIAL(name, marc8, ucs)                                        \
    std::string Utf8CharClass::Marc8##name() { return marc8; }                \
    std::string Utf8CharClass::Utf8##name() { return utf8::Encode(ucs); }
#define QM_SPECIAL_SET(name, marc8, v, o, ucs)                                \
    std::string Utf8CharClass::Marc8##name(std::string_view sCharacterSet) {  \
        return ForSet(sCharacterSet, marc8, v, o);                            \
    }                                                                         \
    std::string Utf8CharClass::Utf8##name() { return utf8::Encode(ucs); }
// The final 0 leaves "O" without a byte here, so only "V" shortens a script character.
#define QM_SCRIPT(name, c, supV, subV, supUcs, subUcs)                                  \
    std::string Utf8CharClass::Marc8Superscript##name(std::string_view sCharacterSet) { \
        return ForSet(sCharacterSet, Escaped('p', c), supV, 0);                         \
    }                                                                                   \
    std::string Utf8CharClass::Utf8Superscript##name() { return utf8::Encode(supUcs); } \
    std::string Utf8CharClass::Marc8Subscript##name(std::string_view sCharacterSet) {   \
        return ForSet(sCharacterSet, Escaped('b', c), subV, 0);                         \
    }                                                                                   \
    std::string Utf8CharClass::Utf8Subscript##name() { return utf8::Encode(subUcs); }
#define QM_UTF8_ONLY(name, ucs) \
    std::string Utf8CharClass::Utf8##name() { return utf8::Encode(ucs); }
#include "chars/MarcCharacters.def"

}  // namespace quillmark
