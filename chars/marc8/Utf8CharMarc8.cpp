// The MARC-8 members of the character object: thin forwards to chars/marc8.
#include "chars/Utf8CharClass.h"
#include "chars/marc8/CompatibilityDecomposition.h"
#include "chars/marc8/EntityReference.h"
#include "chars/marc8/Marc8OneChar.h"
#include "chars/marc8/Marc8Sets.h"
#include "chars/marc8/Marc8String.h"
#include "chars/marc8/Substitution.h"
#include "chars/marc8/Utf8Octets.h"

namespace quillmark {

// Connects the character object to the marc8 functions, unpacking their results into output
// parameters and return values. Marc8Char, SubstituteUtf8Char and TranslateEntityReference can
// also replace the object's current character through the Utf8Char setter, while the other members
// here only compute a result.
void Utf8CharClass::TranslateMarc2Utf8OneCharacter(std::string_view sCharacterSetIn,
                                                   std::string_view sTableDesignation,
                                                   std::string_view sMarc8Character,
                                                   std::string& sUtf8Character, bool& bChanged,
                                                   bool& bCharacterError) {
    auto result = marc8::TranslateMarc8CharToUtf8(sCharacterSetIn, sTableDesignation, sMarc8Character);
    sUtf8Character = std::move(result.utf8);
    bChanged = result.changed;
    bCharacterError = result.error;
}

void Utf8CharClass::Marc8Char(std::string_view vNewValue) {
    std::string_view letter = marc8::kLetterV;
    std::string_view designation = "1";
    std::string_view byte = vNewValue;
    // A lone octet is read under kLetterV with designation "1". Any other length is split by
    // position: "M1a" gives letter M, designation 1 and byte a. Octets past the third are ignored,
    // and missing ones become empty views.
    if (vNewValue.size() != 1) {
        letter = vNewValue.substr(0, 1);
        designation = vNewValue.size() > 1 ? vNewValue.substr(1, 1) : std::string_view{};
        byte = vNewValue.size() > 2 ? vNewValue.substr(2, 1) : std::string_view{};
    }
    const auto result = marc8::TranslateMarc8CharToUtf8(letter, designation, byte);
    // On an error the current character stays as it was.
    if (!result.error) {
        // Every form follows the new character, the UCS form included.
        Utf8Char(result.utf8);
    }
}

void Utf8CharClass::TranslateUtf82MarcOneCharacter(std::string_view sCharacterSetOut,
                                                   std::string& sTableName,
                                                   std::string_view sUtf8Character,
                                                   std::string& sMarc8Character, bool& bChanged,
                                                   bool& bCharacterError) {
    auto result = marc8::TranslateUtf8CharToMarc8(sCharacterSetOut, sUtf8Character);
    sTableName = std::move(result.tableCode);
    bCharacterError = result.error;
    // The table name and error flag are set on every call. On an error bChanged keeps the caller's
    // value, and so does sMarc8Character unless clearOnError asks for it to be emptied.
    if (!result.error) {
        sMarc8Character = std::move(result.marc8);
        bChanged = result.changed;
    } else if (result.clearOnError) {
        sMarc8Character.clear();
    }
}

std::string Utf8CharClass::Utf8CharCategoryMarc8() const {
    if (Utf8CharAsc() < 128) {
        return "1";
    }
    const auto decoded = marc8::DecodeUtf8(Utf8Char());
    // Text that does not decode strictly gets the category "?".
    return std::string(1, decoded ? marc8::Marc8CategoryOfCodePoint(decoded->codePoint) : '?');
}

bool Utf8CharClass::SubstituteUtf8Char(std::string_view sInputChar, std::string& sReturnChar) {
    std::string input(sInputChar);  // sInputChar may view sReturnChar
    auto replacement = marc8::SubstituteCharacter(input);
    // The object takes on the input even when no replacement is found; an input under two octets
    // leaves the current character alone.
    if (input.size() >= 2) {
        Utf8Char(input);
    }
    if (!replacement) {
        // Without a replacement the caller gets the input back unchanged, along with false.
        sReturnChar = std::move(input);
        return false;
    }
    sReturnChar = std::move(*replacement);
    return true;
}

std::string Utf8CharClass::Marc82Utf8(std::string_view sMarc8, std::string_view sInputCharacterSet) {
    return marc8::SimpleMarc8ToUtf8(sMarc8, sInputCharacterSet);
}

bool Utf8CharClass::TranslateEntityReference(std::string_view sCandidate, std::string& sReplacement) {
    auto result = marc8::TranslateEntity(sCandidate);
    // Cleared only after the translation, because sCandidate may view this string; on failure it
    // stays empty.
    sReplacement.clear();
    if (!result) {
        return false;
    }
    // Only a hexadecimal reference becomes the current character. This must come before the move
    // below, which gives the text away.
    if (result->hexadecimal) {
        Utf8Char(result->text);
    }
    sReplacement = std::move(result->text);
    return true;
}

std::string Utf8CharClass::CompatibilityDecomposition(std::string_view sCharacter) {
    return marc8::CompatibilityDecompose(sCharacter);
}

}  // namespace quillmark
