// The record's character predicates and case changes in its own encoding.
#include "marc/Utf8MarcRecordClass.h"
#include "marc/text/CaseChange.h"
#include "marc/text/Predicates.h"

namespace quillmark {

// Answers questions about characters and strings and changes their case by handing each call to
// the text services along with the record's encoding state. That state is a TextContext() built
// anew for the call and the record's character object, so a result follows the encoding settings
// in force at that moment. SafeUCase and SafeLCase part from this pattern: they test Utf8Mode()
// first and build a context only when it is false.
bool Utf8MarcRecordClass::CharIsNumeric(std::string_view sInChar, int& iReturnValue) {
    // iReturnValue goes on by reference, so what it holds after the call, also after a false
    // result, is what the service left there.
    return text::CharIsNumeric(sInChar, iReturnValue, TextContext(), CharObject());
}

bool Utf8MarcRecordClass::CharIsAlpha(std::string_view sInChar) {
    return text::CharIsAlpha(sInChar, TextContext(), CharObject());
}

bool Utf8MarcRecordClass::CharIsUpper(std::string_view sInChar) {
    return text::CharIsUpper(sInChar, TextContext(), CharObject());
}

bool Utf8MarcRecordClass::CharIsLower(std::string_view sInChar) {
    return text::CharIsLower(sInChar, TextContext(), CharObject());
}

bool Utf8MarcRecordClass::StringIsNumeric(std::string_view sInString, std::string_view sAdditionalAllowedCharacters) {
    return text::StringIsNumeric(sInString, sAdditionalAllowedCharacters, TextContext(), CharObject());
}

std::string Utf8MarcRecordClass::CharCategory(std::string_view sChar) {
    return text::CharCategory(sChar, TextContext(), CharObject());
}

std::string Utf8MarcRecordClass::LastNondiacriticCharacter(std::string_view sMarcString) {
    return text::LastNondiacriticCharacter(sMarcString, TextContext(), CharObject());
}

// UTF-8 text changes case by its characters alone: the character sets, which only
// MARC-8 text needs, are not gathered for it.
std::string Utf8MarcRecordClass::SafeUCase(std::string_view sSourceString) {
    if (Utf8Mode()) return text::ChangeCaseUtf8(sSourceString, text::CaseChange::Upper, CharObject());
    return text::SafeUCase(sSourceString, TextContext(), CharObject());
}

// Splits on the mode as SafeUCase does. A change to the test in one belongs in the other too, or
// the two directions would treat the same text by different rules.
std::string Utf8MarcRecordClass::SafeLCase(std::string_view sSourceString) {
    if (Utf8Mode()) return text::ChangeCaseUtf8(sSourceString, text::CaseChange::Lower, CharObject());
    return text::SafeLCase(sSourceString, TextContext(), CharObject());
}

std::string Utf8MarcRecordClass::UCaseFirstWord(std::string_view sString, bool bUppercaseAtHyphens) {
    return text::UCaseFirstWord(sString, bUppercaseAtHyphens, TextContext(), CharObject());
}

std::string Utf8MarcRecordClass::LCaseFirstWord(std::string_view sString) {
    return text::LCaseFirstWord(sString, TextContext(), CharObject());
}

// Has no branch for UTF-8: the context carries the mode flag to the service instead.
std::string Utf8MarcRecordClass::SafeTitleCase(std::string_view sSourceString,
                                               std::string_view sWordsNotToBeUppercased) {
    return text::SafeTitleCase(sSourceString, sWordsNotToBeUppercased, TextContext(), CharObject());
}

std::string Utf8MarcRecordClass::SafeSentenceCase(std::string_view sSourceString) {
    return text::SafeSentenceCase(sSourceString, TextContext(), CharObject());
}

}  // namespace quillmark
