// The record's standard-number members: index forms, check characters, ISBN conversion.
#include "marc/Utf8MarcRecordClass.h"
#include "marc/rules/StandardNumbers.h"

namespace quillmark {

// The shared rule receives upper-casing as a callback, so that it works through this record's own
// SafeUCase. The callback holds this and is meant for the length of the call only.
std::string Utf8MarcRecordClass::NormalizeStandardNumber(const std::string& sStandardNumberTag,
                                                         const std::string& sStandardNumberText) {
    return rules::NormalizeStandardNumber(sStandardNumberTag, sStandardNumberText,
                                          [this](std::string_view s) { return SafeUCase(s); });
}

bool Utf8MarcRecordClass::CheckISXN(std::string_view sIsbnOrIssn) {
    // Upper-casing is handed in here too, so the check itself needs no knowledge of the record.
    return rules::CheckISXN(sIsbnOrIssn, [this](std::string_view s) { return SafeUCase(s); });
}

// Unlike the two members above, the conversions take no case callback and leave the record
// unchanged.
std::string Utf8MarcRecordClass::ConvertISBN13To10(std::string_view s13CharacterISBN) const {
    return rules::ConvertISBN13To10(s13CharacterISBN);
}

std::string Utf8MarcRecordClass::ConvertISBN10To13(std::string_view s10CharacterISBN) const {
    return rules::ConvertISBN10To13(s10CharacterISBN);
}

// Works in place: sText itself is changed, so callers that still need the full text must copy it
// first.
void Utf8MarcRecordClass::KeepOnlyCharacters(std::string& sText, std::string_view sAllowedCharacters) const {
    rules::KeepOnlyCharacters(sText, sAllowedCharacters);
}

}  // namespace quillmark
