// The record's tests for vernacular scripts and right-to-left text, the tag an
// 880 field stands for, the $w tests of authority references, and the
// substitution of letters and place names.
#include "marc/Utf8MarcRecordClass.h"
#include "marc/text/Substitute.h"
#include "marc/text/Vernacular.h"
#include "platform/VbString.h"

namespace quillmark {
namespace {

// Calls visit on each subfield of the field in list order (deleted ones too)
// until it returns false; a damaged chain cannot make the walk endless.
template <class Visit>
void ForEachSubfield(const FieldRecord& f, Visit visit) {
    std::size_t steps = 0;
    for (int i = f.FirstSubfield; IsSubfieldSlot(f, i) && steps <= f.Subfields.size(); ++steps) {
        const SubfieldRecord& sf = f.Subfields[static_cast<std::size_t>(i)];
        if (!visit(sf)) return;
        i = sf.NextSubfield;
    }
}

// Whether position pos of a $w, padded on the right with "n", is not "n".
bool ControlPositionSet(std::string_view w, long pos) { return vb::Mid(std::string(w) + "nnnn", pos, 1) != "n"; }

}  // namespace

bool Utf8MarcRecordClass::VernacularDataCharacterize(std::string_view sIn, std::string& sCharacterSetsPresent) const {
    return text::VernacularDataCharacterize(sIn, sCharacterSetsPresent);
}

bool Utf8MarcRecordClass::VernacularDataPresent(std::string_view sIn) const { return text::VernacularDataPresent(sIn); }

bool Utf8MarcRecordClass::FldContainsVernacularData() const {
    if (!fields_.IsField(cursor_.FldPointer)) return false;
    bool found = false;
    ForEachSubfield(fields_[cursor_.FldPointer], [&](const SubfieldRecord& sf) {
        found = !sf.Deleted && text::VernacularDataPresent(sf.Text);
        return !found;
    });
    return found;
}

bool Utf8MarcRecordClass::FldCharacterizeVernacularData(std::string& sCharacterSetsContained) const {
    sCharacterSetsContained.clear();
    if (!fields_.IsField(cursor_.FldPointer)) return false;
    bool found = false;
    std::string working;
    ForEachSubfield(fields_[cursor_.FldPointer], [&](const SubfieldRecord& sf) {
        if (sf.Deleted) return true;
        if (text::VernacularDataCharacterize(sf.Text, working)) found = true;
        for (char letter : working) {
            if (sCharacterSetsContained.find(letter) == std::string::npos) sCharacterSetsContained += letter;
        }
        return true;
    });
    return found;
}

bool Utf8MarcRecordClass::SfdContainsVernacularData() const {
    if (!fields_.IsField(cursor_.FldPointer) || cursor_.SubfieldAtTop) return false;
    const FieldRecord& f = fields_[cursor_.FldPointer];
    if (!IsSubfieldSlot(f, cursor_.SfdPointer)) return false;
    return text::VernacularDataPresent(f.Subfields[static_cast<std::size_t>(cursor_.SfdPointer)].Text);
}

bool Utf8MarcRecordClass::ContainsRightToLeftCharacters(std::string_view sIn) const {
    return text::ContainsRightToLeftCharacters(sIn);
}

std::string Utf8MarcRecordClass::FldTagTrue() const {
    if (!fields_.IsField(cursor_.FldPointer)) return {};
    const FieldRecord& f = fields_[cursor_.FldPointer];
    if (f.Tag != "880") return f.Tag;
    std::string linked = "880";
    ForEachSubfield(f, [&](const SubfieldRecord& sf) {
        if (sf.Code != "6") return true;
        linked = vb::Left(sf.Text, 3);
        return false;
    });
    return linked;
}

bool Utf8MarcRecordClass::FldFormerHeading() const {
    if (marcRecordFormat_ != "A" || !fields_.IsField(cursor_.FldPointer)) return false;
    bool former = false;
    ForEachSubfield(fields_[cursor_.FldPointer], [&](const SubfieldRecord& sf) {
        if (sf.Deleted || sf.Code != "w") return true;
        former = ControlPositionSet(vb::Trim(sf.Text), 3);
        return false;
    });
    return former;
}

namespace {

// The $w found by a subfield search of a 4XX or 5XX field of an authority
// record, with the subfield cursor put back where it stood; false when none.
bool ReferenceControlSubfield(Utf8MarcRecordClass& r, const std::string& format, std::string& w) {
    if (format != "A") return false;
    const std::string tag = r.FldTag();
    if (tag.empty() || (tag.front() != '4' && tag.front() != '5')) return false;
    const int saved = r.SfdPointer();
    const bool found = r.SfdFindFirst("w");
    if (found) w = r.SfdText();
    r.SfdPointer(saved);
    return found;
}

}  // namespace

bool Utf8MarcRecordClass::FldIsFormerHeading() {
    std::string w;
    return ReferenceControlSubfield(*this, marcRecordFormat_, w) && ControlPositionSet(w, 3);
}

bool Utf8MarcRecordClass::FldIsSuppressedReference() {
    std::string w;
    return ReferenceControlSubfield(*this, marcRecordFormat_, w) && ControlPositionSet(w, 4);
}

std::string Utf8MarcRecordClass::SubstituteRegularCharacters(std::string_view sIn) const {
    return text::SubstituteRegularCharacters(sIn, TextContext());
}

std::string Utf8MarcRecordClass::AbbreviatePlaceName(std::string_view sIn, bool bOnlyReturnAbbreviations) {
    return text::AbbreviatePlaceName(sIn, bOnlyReturnAbbreviations, MarcAcute(), TextContext(), CharObject());
}

}  // namespace quillmark
