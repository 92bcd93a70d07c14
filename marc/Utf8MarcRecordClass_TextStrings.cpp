// The record's string helpers: thin forwarders to the text services.
#include "marc/Utf8MarcRecordClass.h"
#include "marc/text/Marc8Normalize.h"
#include "marc/text/StringHelpers.h"

namespace quillmark {

// Offers string helpers whose work is done in the text services. Most of them depend on their
// arguments alone, while those that count in characters also pass Utf8Mode(), since the same
// octets can make a different number of characters in each encoding. TextContext() gathers the
// record's encoding state into the small value that the case, normalization and substitution
// methods hand to their services.
std::string Utf8MarcRecordClass::SafeStuff(std::string_view sOriginalText, long lStartingPositionInOctets,
                                           long iLengthToRemoveInOctets, std::string_view sReplacementText) const {
    // Start and length count octets here. A letter of two octets therefore needs a length of 2,
    // where SafeMid on a UTF-8 record takes it as 1.
    return text::SafeStuff(sOriginalText, lStartingPositionInOctets, iLengthToRemoveInOctets, sReplacementText);
}

std::string Utf8MarcRecordClass::ReplaceCharacters(std::string_view sIn, std::string_view sCharacterToRemove,
                                                   std::string_view sReplacementCharacter,
                                                   bool bReplaceMultipleSpacesWithSingle) const {
    return text::ReplaceCharacters(sIn, sCharacterToRemove, sReplacementCharacter, bReplaceMultipleSpacesWithSingle);
}

std::string Utf8MarcRecordClass::RemoveRepeatedCharacters(std::string_view sOriginalString,
                                                          std::string_view sSingleCharToRemoveIfMultiple) const {
    return text::RemoveRepeatedCharacters(sOriginalString, sSingleCharToRemoveIfMultiple);
}

std::string Utf8MarcRecordClass::RemoveSpaces(std::string_view sText) const { return text::RemoveSpaces(sText); }

std::string Utf8MarcRecordClass::RemoveLeadingCharacter(std::string_view sOriginalString,
                                                        std::string_view sCharacterToRemove) const {
    return text::RemoveLeadingCharacter(sOriginalString, sCharacterToRemove);
}

std::string Utf8MarcRecordClass::RemoveTrailingCharacter(std::string_view sOriginalString,
                                                         std::string_view sCharacterToRemove) const {
    return text::RemoveTrailingCharacter(sOriginalString, sCharacterToRemove);
}

long Utf8MarcRecordClass::Rat(std::string_view sSourceString, std::string_view sStringToFind) const {
    return text::Rat(sSourceString, sStringToFind);
}

long Utf8MarcRecordClass::RatExtended(std::string_view sSourceString, std::string_view sStringToFind,
                                      long ComparisonType) const {
    return text::RatExtended(sSourceString, sStringToFind, ComparisonType);
}

std::string Utf8MarcRecordClass::LeftPad(std::string_view sIn, long iFinishedLengthInOctets,
                                         std::string_view sPaddingCharacter) const {
    // The finished length is in octets too: a UTF-8 text with two-octet letters reaches it with
    // fewer visible characters than the number suggests.
    return text::LeftPad(sIn, iFinishedLengthInOctets, sPaddingCharacter);
}

std::string Utf8MarcRecordClass::LeftPadNumber(long lIn, long iFinishedLengthInOctets,
                                               std::string_view sPaddingCharacter) const {
    return text::LeftPadNumber(lIn, iFinishedLengthInOctets, sPaddingCharacter);
}

std::string Utf8MarcRecordClass::AddSpacesAroundDelimiters(std::string_view sInputMarcString) const {
    return text::AddSpacesAroundDelimiters(sInputMarcString);
}

std::string Utf8MarcRecordClass::RemoveSpacesAroundDelimiters(std::string_view sText) const {
    return text::RemoveSpacesAroundDelimiters(sText);
}

std::string Utf8MarcRecordClass::RemoveDelimiters(std::string_view sMarcText, std::string_view sDelimiterReplacement,
                                                  std::string_view sAlternateDelimiter) const {
    return text::RemoveDelimiters(sMarcText, sDelimiterReplacement, sAlternateDelimiter);
}

long Utf8MarcRecordClass::ExtractSubfield(std::string_view sOriginalField, std::string_view sSubfieldCodeWithoutDelimiter,
                                          std::string& sReturnedSubfieldText, long lStartingPosition) const {
    // The subfield's text comes back through the reference, apart from the number returned, so a
    // caller has two results to read.
    return text::ExtractSubfield(sOriginalField, sSubfieldCodeWithoutDelimiter, sReturnedSubfieldText,
                                 lStartingPosition);
}

bool Utf8MarcRecordClass::IsTrue(std::string_view sInput) const { return text::IsTrue(sInput); }

// Returns a snapshot by value. It does not follow later changes of mode or set, so it is built for
// each call and should not be kept across a change of either.
text::TextContext Utf8MarcRecordClass::TextContext() const {
    const std::string out = CharacterSetOut();
    const std::string in = CharacterSetIn();
    // Calling front() on an empty string is undefined, so an unset set becomes 'U'; otherwise the
    // first letter alone is used. The outgoing letter comes before the incoming one, and as both
    // are of one type, swapping them would still compile and silently exchange the sets.
    return {Utf8Mode(), out.empty() ? 'U' : out.front(), in.empty() ? 'U' : in.front(), {}};
}

long Utf8MarcRecordClass::LengthInCharacters(std::string_view sString) const {
    return text::LengthInCharacters(sString, Utf8Mode());
}

long Utf8MarcRecordClass::SafeLen(std::string_view sString) const {
    // Makes the same call as LengthInCharacters, so a change to how one counts has to be made in
    // the other.
    return text::LengthInCharacters(sString, Utf8Mode());
}

std::string Utf8MarcRecordClass::SafeMid(std::string_view sSourceString, long lStart, long lLengthInCharacters,
                                         bool bStartIsGivenInUtf8CharactersNotOctets) const {
    // The flag decides the unit of the start alone; the length is in characters either way. If a
    // UTF-8 text begins with a two-octet letter, its second character lies one character but two
    // octets after the start.
    return text::SafeMid(sSourceString, lStart, lLengthInCharacters, bStartIsGivenInUtf8CharactersNotOctets,
                         Utf8Mode());
}

std::string Utf8MarcRecordClass::SafeRight(std::string_view sSourceString, long lLengthInCharacters) const {
    // The mode is needed to find where characters begin: counting back by octets in UTF-8 text
    // could cut a character in half.
    return text::SafeRight(sSourceString, lLengthInCharacters, Utf8Mode());
}

long Utf8MarcRecordClass::CLCL(std::string_view sString1, std::string_view sString2, long /*lMaximumLength*/) const {
    return text::CLCL(sString1, sString2, Utf8Mode());
}

}  // namespace quillmark
