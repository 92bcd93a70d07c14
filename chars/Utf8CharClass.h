// One current character, held as UTF-8 octets and as a UCS code point, with its
// conversions, category, case forms, comparison form, the MARC control and
// special characters, and the MARC-8 character sets.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quillmark {

class Utf8CharClass {
public:
    Utf8CharClass();

    // ===== Character model: forms, conversions, special characters, category,
    // ===== case mapping, comparison form.

    // The current character.  Writing one form derives the others; reading never
    // changes the character.
    const std::string& Utf8Char() const { return utf8_; }
    void Utf8Char(std::string_view vNewValue);
    const std::string& UcsChar() const { return ucs_; }
    void UcsChar(std::string_view vNewValue);
    std::string UcsHex() const;
    void UcsHex(std::string_view vNewValue);
    std::int64_t Utf8CharAsc() const { return asc_; }
    // Takes 0 to 0xFFFFFF; anything else throws error 5 and keeps the character.
    void Utf8CharAsc(std::int64_t vNewValue);
    std::string Utf8CharHex() const;
    bool Utf8CharNonRoman() const;
    const std::string& NormalizationScheme() const { return scheme_; }
    void NormalizationScheme(std::string_view vNewValue);

    // Octets announced by the first octet of sChar; for "" the count of the
    // current character, which is how a walker steps through text.
    int Utf8CharOctets(std::string_view sChar = {}) const;

    // Conversions of given values; they never touch the current character.  Every
    // code point converts in full; surrogates and values beyond U+10FFFF give U+FFFD
    // (the digit rules of UcsHex2Utf8 are in chars/Utf8Codec.h).
    static std::string Ucs2Utf8(std::string_view sUcsCharacter);
    static std::string Utf82Ucs(std::string_view sUtf8Character);
    static std::int64_t Utf8Asc(std::string_view sUtf8Character);
    static std::string UcsHex2Utf8(std::string_view sInput);
    static std::string UcsNumericToUtf8(std::int64_t lInputValue);
    static long Utf8CharFindFirstOctet(std::string_view text, long lPtr);
    static std::string Char2Hex(std::string_view sChar);
    static std::string Hex2Char(std::string_view sString);

    // The structural characters and the MARC-8 special characters, diacritics,
    // Greek symbols, superscripts and subscripts, each in both encodings.  Members
    // taking sCharacterSet give the single byte of the "V" convention for exactly
    // "V" (and script l's byte of the "O" convention for "O"), else standard MARC-8.
#define QM_STRUCTURAL(name, marc8, ucs) \
    static std::string Marc##name();    \
    static std::string Utf8##name();
#define QM_SPECIAL(name, marc8, ucs) \
    static std::string Marc8##name(); \
    static std::string Utf8##name();
#define QM_SPECIAL_SET(name, marc8, v, o, ucs)                    \
    static std::string Marc8##name(std::string_view sCharacterSet = {}); \
    static std::string Utf8##name();
#define QM_SCRIPT(name, c, supV, subV, supUcs, subUcs)                            \
    static std::string Marc8Superscript##name(std::string_view sCharacterSet = {}); \
    static std::string Utf8Superscript##name();                                     \
    static std::string Marc8Subscript##name(std::string_view sCharacterSet = {});   \
    static std::string Utf8Subscript##name();
#define QM_UTF8_ONLY(name, ucs) static std::string Utf8##name();
#include "chars/MarcCharacters.def"

    // The general category code of the current character ("ZZ" for a compatibility
    // character, "" for a code point the system's table does not hold); cached
    // until the character changes.
    const std::string& Utf8CharCategory() const;
    // The value 0-9 of a decimal digit, 0 for anything else; makes sChar the current
    // character first when it differs from it.
    int Utf8CharVal(std::string_view sChar);

    // The lower- and upper-case partner of the current character, or the character
    // itself when the case tables do not list it.  Never longer than the character,
    // and the character stays current.
    std::string Utf8CharLCase() const;
    std::string Utf8CharUCase() const;

    // The comparison form of the current character: empty, one blank, the character
    // itself or a replacement of at most three octets.  sScheme "P" (exactly) keeps
    // the commercial at; the object's own scheme "P" keeps the subfield delimiter.
    std::string Utf8CharNorm(std::string_view sScheme = "V") const;

    // ===== end of character model =====

    // ===== MARC-8 character sets, EACC, substitution, entity references,
    // ===== compatibility decomposition.

    // One MARC-8 character (one byte, three for EACC) of the set that the table code
    // or escape designation names, as UTF-8 under the record's character-set letter.
    // Without a mapping: bCharacterError set, sUtf8Character empty, bChanged clear.
    static void TranslateMarc2Utf8OneCharacter(std::string_view sCharacterSetIn,
                                               std::string_view sTableDesignation,
                                               std::string_view sMarc8Character,
                                               std::string& sUtf8Character, bool& bChanged,
                                               bool& bCharacterError);
    // Makes a MARC-8 byte the current character: one character is a byte of the
    // Latin set under "V"; otherwise letter, table code and byte, one character each.
    // A byte with no mapping leaves the current character as it was.
    void Marc8Char(std::string_view vNewValue);
    // One UTF-8 character as MARC-8 bytes and the table code of their set, under the
    // character-set letter of the text being written ("V" and "O" have their own
    // rows). On error sTableName is "1", bChanged keeps its value, and sMarc8Character
    // is emptied when the first octet is 7F or above and kept otherwise.
    static void TranslateUtf82MarcOneCharacter(std::string_view sCharacterSetOut,
                                               std::string& sTableName,
                                               std::string_view sUtf8Character,
                                               std::string& sMarc8Character, bool& bChanged,
                                               bool& bCharacterError);
    // The table code of the MARC-8 set that holds the current character ("1", "3",
    // "5", "6", "7", "8"), or "?".
    std::string Utf8CharCategoryMarc8() const;

    // A plainer replacement for the first character of sInputChar (a precomposed
    // Latin letter, a typographic character) or for a private-use ideograph: True
    // with the replacement in sReturnChar, else False with a copy of sInputChar. An
    // argument of two octets or more makes its first character the current one.
    bool SubstituteUtf8Char(std::string_view sInputChar, std::string& sReturnChar);
    // A MARC-8 string in the Latin sets as UTF-8 in one pass, combining marks moved
    // after their base letter; only the letter "V" changes a byte.
    static std::string Marc82Utf8(std::string_view sMarc8, std::string_view sInputCharacterSet);
    // One whole character reference ("&amp;", "&#233;", "&#xE9;", "&xE9;"): True
    // with its text in sReplacement, else False with sReplacement empty. A
    // hexadecimal reference also makes its character the current one.
    bool TranslateEntityReference(std::string_view sCandidate, std::string& sReplacement);

    // ===== end of MARC-8 character sets =====

private:
    // ----- state of the character model -----
    // Sets the UTF-8 form (and the integer and octet count) without deriving the UCS form.
    void SetUtf8Form(std::string_view value);

    std::string utf8_;
    std::string ucs_;
    std::int64_t asc_ = 0;
    int octets_ = 0;
    mutable std::string category_;
    mutable bool categoryValid_ = false;
    std::string scheme_ = "V";

    // ----- state of the MARC-8 character sets -----
    // The compatibility decomposition of one character (the argument when it has
    // none); kept for the class's completeness, nothing calls it.
    static std::string CompatibilityDecomposition(std::string_view sCharacter);
};

}  // namespace quillmark
