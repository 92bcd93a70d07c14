// The record's comparison forms of texts and fields, its scheme letter and the
// removal of nonfiling characters.
#include "marc/Utf8MarcRecordClass.h"
#include "marc/text/FieldNorm.h"
#include "marc/text/Normalize.h"
#include "platform/Error.h"

namespace quillmark {

// Builds the forms in which texts and fields are compared, and strips nonfiling parts, by passing
// the arguments on to the text services with the record's context and character object. The scheme
// letter lives in two places, the record and its character object, and the NormalizationScheme
// setter writes both. The three FldNorm methods share one helper that reads the field under the
// cursor and sends it through NormalizeWholeField with a scheme letter of their own.
std::string Utf8MarcRecordClass::NormString(std::string_view sCharacterString, bool bTrim, std::string_view sScheme) {
    return text::NormString(sCharacterString, bTrim, sScheme, TextContext(), CharObject());
}

std::string Utf8MarcRecordClass::NormStringNaco(std::string_view sCharacterString, bool bTrim, std::string_view sScheme,
                                                std::string_view sRecordFormat, std::string_view sTag,
                                                std::string_view sSfdCode) {
    return text::NormStringNaco(sCharacterString, bTrim, sScheme, sRecordFormat, sTag, sSfdCode, TextContext(),
                                CharObject());
}

// Takes no context, so the record's set letters are not passed along; the character object is the
// one source of encoding state here.
std::string Utf8MarcRecordClass::RemoveDiacritics(std::string_view sIn) {
    return text::RemoveDiacritics(sIn, CharObject());
}

void Utf8MarcRecordClass::NormalizationScheme(std::string_view vNewValue) {
    // Checked before it is stored, so a refused letter cannot poison later calls.
    const std::string letter = text::ValidNormalizationScheme(vNewValue);
    // An empty result is the validator's refusal. Throwing here leaves both stored letters as they
    // were.
    if (letter.empty()) {
        throw Error(ErrorCode::InvalidPropertyValue, "MarcClass", "Invalid value for NormalizationScheme property");
    }
    // What is stored is the validator's result and not the raw argument. Both holders must get the
    // same letter, or the record and its character object would disagree about the scheme.
    normalizationScheme_ = letter;
    CharObject().NormalizationScheme(letter);
}

std::string Utf8MarcRecordClass::NormalizeWholeField(std::string_view sNormalizationScheme,
                                                     std::string_view sMarcFormat, std::string_view sTag,
                                                     std::string_view sIndicators, std::string_view sInputText,
                                                     std::string& sReturnedSubfieldsOfInterestButNotNormalized) {
    // The character object's scheme is switched for the call and put back after
    // it, also when the call throws.
    return text::NormalizeWholeField(sNormalizationScheme, sMarcFormat, sTag, sIndicators, sInputText,
                                     sReturnedSubfieldsOfInterestButNotNormalized, TextContext(), CharObject());
}

namespace {

std::string CurrentFieldForm(Utf8MarcRecordClass& r, const FieldList& fields, int pointer, std::string_view scheme,
                             const std::string& format) {
    // A pointer that names no field gives an empty form, and no scheme is switched.
    if (!fields.IsField(pointer)) return {};
    const FieldRecord& f = fields[pointer];
    // Receives the subfields reported as not normalized and is then dropped; a caller that needs
    // them has to call NormalizeWholeField itself.
    std::string returned;
    // Tag and indicators come from the list entry but the text comes through the field cursor.
    // They belong together because the callers pass cursor_.FldPointer; another index would pair
    // one field's tag with another field's text.
    return r.NormalizeWholeField(scheme, format, f.Tag, f.Indicators, r.FldText(), returned);
}

}  // namespace

// The letter is fixed in the method, so normalizationScheme_ is not what selects this form.
std::string Utf8MarcRecordClass::FldNorm() {
    return CurrentFieldForm(*this, fields_, cursor_.FldPointer, "V", marcRecordFormat_);
}

std::string Utf8MarcRecordClass::FldNormNaco() {
    return CurrentFieldForm(*this, fields_, cursor_.FldPointer, "P", marcRecordFormat_);
}

std::string Utf8MarcRecordClass::FldNormNacoAlmost() {
    return CurrentFieldForm(*this, fields_, cursor_.FldPointer, "Q", marcRecordFormat_);
}

std::string Utf8MarcRecordClass::ListSubfieldsForNormalization(std::string_view sFormat, std::string_view sTag) const {
    return text::ListSubfieldsForNormalization(sFormat, sTag);
}

// sIndicators is a reference, so the service can hand back altered indicators beside the returned
// text. The field itself is a view and stays unchanged.
std::string Utf8MarcRecordClass::RemoveNonfilingCharacters(std::string_view sRecordType, std::string_view sTag,
                                                           std::string& sIndicators, std::string_view sField,
                                                           bool bUppercaseFirstWord) {
    return text::RemoveNonfilingCharacters(sRecordType, sTag, sIndicators, sField, bUppercaseFirstWord, TextContext(),
                                           CharObject());
}

// Works on the caller's string in place, so a caller that still needs the full text must keep a
// copy.
bool Utf8MarcRecordClass::RemoveNonfilingZone(std::string& sTextIn) {
    return text::RemoveNonfilingZone(sTextIn, TextContext(), CharObject());
}

std::string Utf8MarcRecordClass::GenerateNacoFormFromRaw(std::string_view sTag, std::string_view sField) {
    return text::GenerateNacoFormFromRaw(sTag, sField, TextContext(), CharObject());
}

bool Utf8MarcRecordClass::RemoveTextFromFront(std::string_view sTextToRemove, std::string& sTextFromWhichToRemove,
                                              bool bRemoveAdditionalNulls) {
    return text::RemoveTextFromFront(sTextToRemove, sTextFromWhichToRemove, bRemoveAdditionalNulls, TextContext(),
                                     CharObject());
}

}  // namespace quillmark
