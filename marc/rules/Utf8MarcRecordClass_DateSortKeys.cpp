// The record's Roman-numeral readers, date-phrase readers and the sort keys of
// dates, chronological subdivisions and subfields; the work is done in
// marc/rules/RomanNumerals and marc/rules/DateSortKeys.
#include "marc/Utf8MarcRecordClass.h"
#include "marc/rules/DateSortKeys.h"
#include "marc/rules/RomanNumerals.h"
#include "platform/VbString.h"

namespace quillmark {

namespace {

// The functions hold a reference to the record, so the result must not outlive it. The members
// below build it afresh for a single call and pass it straight on.
rules::DateTextServices DateServices(Utf8MarcRecordClass& r) {
    return {[&r](std::string_view s) { return r.NormString(s, true, "V"); },
            [&r](std::string_view s) { return r.SafeUCase(s); },
            [&r](std::string_view a, std::string_view b) { return r.CLCL(a, b); }};
}

}  // namespace

// No normalizer is handed on here, so the caller has to supply text that is already normalized;
// IsThisARomanNumeral passes one along and can take raw text.
long Utf8MarcRecordClass::RomanNumberValue(std::string_view sNormalizedPutativeRomanNumeral) const {
    return rules::RomanNumberValue(sNormalizedPutativeRomanNumeral);
}

bool Utf8MarcRecordClass::IsThisARomanNumeral(std::string_view sPotentialRomanNumeral) {
    return rules::IsThisARomanNumeral(sPotentialRomanNumeral,
                                      [this](std::string_view s) { return NormString(s, true, "V"); });
}

std::string Utf8MarcRecordClass::RomanThousands(long lValue) const { return rules::RomanThousands(lValue); }
std::string Utf8MarcRecordClass::RomanHundreds(long lValue) const { return rules::RomanHundreds(lValue); }
std::string Utf8MarcRecordClass::RomanHundredsAdditive(long lValue) const { return rules::RomanHundredsAdditive(lValue); }
std::string Utf8MarcRecordClass::RomanTens(long lValue) const { return rules::RomanTens(lValue); }
std::string Utf8MarcRecordClass::RomanTensAdditive(long lValue) const { return rules::RomanTensAdditive(lValue); }
std::string Utf8MarcRecordClass::RomanUnits(long lValue) const { return rules::RomanUnits(lValue); }
std::string Utf8MarcRecordClass::RomanUnitsAdditive(long lValue) const { return rules::RomanUnitsAdditive(lValue); }

void Utf8MarcRecordClass::FindEraMarkers(std::string& sText, bool& bBeforeChrist, bool& bAnnoDomini) const {
    rules::FindEraMarkers(sText, bBeforeChrist, bAnnoDomini);
}

std::string Utf8MarcRecordClass::RemoveDateQualifiers(std::string_view sText) const {
    return rules::RemoveDateQualifiers(sText);
}

bool Utf8MarcRecordClass::IsYearAfterTo(std::string_view sText, long iPosition) const {
    return rules::IsYearAfterTo(sText, iPosition);
}

bool Utf8MarcRecordClass::IsThisAMonthName(std::string_view sText, std::string& sMonthNumber) {
    return rules::IsThisAMonthName(sText, sMonthNumber, DateServices(*this));
}

std::string Utf8MarcRecordClass::FindDateInString(std::string_view sText) const {
    return rules::FindDateInString(sText);
}

std::string Utf8MarcRecordClass::SfdSortingFormD(std::string_view sSfdText) {
    return rules::SfdSortingFormD(sSfdText, DateServices(*this));
}

std::string Utf8MarcRecordClass::SfdSortingFormDExtension(std::string_view sMonthAndDay) {
    return rules::SfdSortingFormDExtension(sMonthAndDay, DateServices(*this));
}

// The text and both era flags are passed by reference, so the caller's own variables carry the
// changes in addition to the returned number.
int Utf8MarcRecordClass::ReducePeriodToYearSpan(std::string& sText, long lLastBlank, bool& bBeforeChrist,
                                                bool& bAnnoDomini) {
    return rules::ReducePeriodToYearSpan(sText, lLastBlank, bBeforeChrist, bAnnoDomini, DateServices(*this));
}

std::string Utf8MarcRecordClass::SfdSortingFormY(std::string_view sSfdText) {
    return rules::SfdSortingFormY(sSfdText, DateServices(*this));
}

std::string Utf8MarcRecordClass::SfdSortingForm(bool bSubfieldComesFromPersonalNameHeading) {
    // Without a current field and subfield the key is empty, and the subfield is not read.
    if (FldPointer() < 0 || SfdPointer() < 0) return {};
    const std::string code = SfdCode();
    // The date readers get the raw text, because they receive the record's normalizer through
    // DateServices and apply it themselves.
    if (code == "d") return SfdSortingFormD(SfdText());
    if (code == "y") return SfdSortingFormY(SfdText());
    const std::string naco = SfdNormNaco();
    if (code != "a") return naco;
    // Positions count from 1 and 0 means not found. With a normalized text of "GARCIA MARQUEZ,
    // GABRIEL" the comma is at 15, so the first 14 characters are joined and the key is
    // "GARCIAMARQUEZ, GABRIEL". The comma and what follows are kept as they are.
    if (const long comma = vb::InStr(naco, ", "); comma > 0 && bSubfieldComesFromPersonalNameHeading) {
        // A surname of several words sorts as one word.
        return RemoveSpaces(vb::Left(naco, comma - 1)) + vb::Mid(naco, comma);
    }
    // Reached for a subfield "a" that is not a personal name or has no comma followed by a blank.
    // The parenthesis is sought in the raw text and the two sides are normalized separately with "
    // (" written between them, so the break before a qualifier stays in the key whatever
    // normalizing does to punctuation. In "Paris (France)" it is at 7, and the sides are "Paris "
    // and "France)".
    const std::string text = SfdText();
    if (const long paren = vb::InStr(text, "(")) {
        return NormString(vb::Left(text, paren - 1), true, "V") + " (" + NormString(vb::Mid(text, paren + 1), true, "V");
    }
    return naco;
}

}  // namespace quillmark
