// The record's place-name members: indirect geographic subdivision and the
// expansion of the larger place in a qualifier.
#include "marc/Utf8MarcRecordClass.h"
#include "marc/rules/PlaceNames.h"
#include "platform/VbString.h"

namespace quillmark {

// Turns "Place (Larger place)" into the larger place followed by the place, each in its own
// subfield z. The text is taken from after the first subfield a, or is the whole heading if there
// is none.
std::string Utf8MarcRecordClass::IndirectSubdivisionForm(const std::string& sHeading) {
    const std::string z = MarcDelimiter() + "z";
    const std::string a = MarcDelimiter() + "a";
    const long at = vb::InStr(sHeading, a);
    const std::string text = vb::Trim(at > 0 ? vb::Mid(sHeading, at + 2) : sHeading);
    const long open = vb::InStr(text, "(");
    if (open == 0) return z + text;

    std::string place = vb::Trim(vb::Left(text, open - 1));
    std::string qualifier = vb::Mid(text, open + 1);
    if (!qualifier.empty() && qualifier.back() == ')') qualifier.pop_back();

    // A qualifier of two parts may hold a kind of jurisdiction and a larger place, in either
    // order. The jurisdiction stays with the place in parentheses and the other part becomes the
    // qualifier to expand. If neither part is a jurisdiction, the qualifier stays whole.
    const long colon = vb::InStr(qualifier, " :");
    if (colon > 0) {
        const std::string first = vb::Trim(vb::Left(qualifier, colon - 1));
        const std::string second = vb::Trim(vb::Mid(qualifier, colon + 2));
        if (IndirectSubdivisionFormIsJurisdiction(NormString(first, true, "V"))) {
            place += " (" + first + ")";
            qualifier = second;
        } else if (IndirectSubdivisionFormIsJurisdiction(NormString(second, true, "V"))) {
            place += " (" + second + ")";
            qualifier = first;
        }
    }
    // Expansion may empty the qualifier and put the full heading back into the place; a single
    // subfield z is then returned.
    ExpandPlaceAbbreviation(qualifier, text, place);
    return qualifier.empty() ? z + place : z + qualifier + z + place;
}

// Changes sZ2, the larger place, and sometimes sField, the smaller one. A name without a table
// entry leaves both untouched.
void Utf8MarcRecordClass::ExpandPlaceAbbreviation(std::string& sZ2, const std::string& sOldField,
                                                   std::string& sField) {
    if (sZ2.empty()) return;
    const char first = vb::UCaseChar(sZ2.front());
    const rules::PlaceEntry* entry = rules::FindPlaceEntry(first, NormString(sZ2, true, "V"));
    if (entry == nullptr) return;
    switch (entry->kind) {
        case rules::PlaceKind::Ordinary:
            sZ2 = entry->fullName;
            break;
        case rules::PlaceKind::Quebec:
            // Québec with its acute in the record's own encoding: the mark
            // follows its letter in UTF-8 and precedes it in MARC-8.
            sZ2 = Utf8Mode() ? "Que" + MarcAcute() + "bec (Province)" : "Qu" + MarcAcute() + "ebec (Province)";
            break;
        case rules::PlaceKind::DistrictOfColumbia:
            // The heading keeps its qualifier in parentheses and stands alone, with no larger
            // place before it.
            sZ2.clear();
            sField = sOldField;
            break;
        case rules::PlaceKind::Australian:
            // Either the full name from the table goes first, or "Australia" does, and then the
            // heading keeps its own qualifier.
            if (australianSubdivisionPractice_) {
                sZ2 = entry->fullName;
            } else {
                sZ2 = "Australia";
                sField = sOldField;
            }
            break;
    }
}

bool Utf8MarcRecordClass::IndirectSubdivisionFormIsJurisdiction(const std::string& sIn) const {
    return rules::IsJurisdictionWord(sIn);
}

}  // namespace quillmark
