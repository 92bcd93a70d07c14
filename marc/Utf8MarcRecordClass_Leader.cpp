// The record's leader, its format code and the 006, 007 and 008 fixed fields.
#include "marc/FixedFields.h"
#include "marc/Leader.h"
#include "marc/RecordClock.h"
#include "marc/RecordCursorHooks.h"
#include "marc/Utf8MarcRecordClass.h"
#include "platform/VbString.h"

namespace quillmark {

namespace {

// Leader positions that the setter passes one by one through ChangeLeaderValue; the other
// positions are copied from the new value as they come.
constexpr int kLeaderPositionsAssigned[] = {5, 6, 7, 8, 9, 17, 18, 19};

std::string Today() { return FormatYyMmDd(CurrentRecordClock().Now()); }

// The data subfield of a control field, nullptr when it has none.
SubfieldRecord* DataSubfield(FieldRecord& field) {
    // The slot is tested before the cast, because FirstSubfield need not name a slot and would
    // then index outside Subfields.
    if (!IsSubfieldSlot(field, field.FirstSubfield)) return nullptr;
    return &field.Subfields[static_cast<std::size_t>(field.FirstSubfield)];
}

}  // namespace

std::string Utf8MarcRecordClass::Leader() const { return leader_; }

// Replaces the whole leader. A value shorter than leader::kLength is ignored, and the stored
// leader stays as it was.
void Utf8MarcRecordClass::Leader(const std::string& vNewValue) {
    if (vNewValue.size() < static_cast<std::size_t>(leader::kLength)) return;
    if (leader_.size() < static_cast<std::size_t>(leader::kLength)) {
        // Nothing to guard yet: the value becomes the leader and names the format.
        leader_ = vNewValue;
        marcRecordFormat_ = SetFormatCode();
        return;
    }
    for (const int p : kLeaderPositionsAssigned) {
        // One character at a time, so that a refusal at one position does not hold back the
        // others, and leader/09 arrives as a change starting at 9, which is what switches the
        // character set.
        ChangeLeaderValue(p, vNewValue.substr(static_cast<std::size_t>(p), 1));
    }
    // The positions above keep what their guards allowed, so that the stored
    // leader and the format code derived from it always agree.
    const std::string settled = leader_;
    // The whole value is taken first for the positions outside the list, then the settled
    // characters are put back over it. A leader/09 that ChangeLeaderValue turned into a blank thus
    // stays blank, whatever vNewValue holds there.
    leader_ = vNewValue;
    for (const int p : kLeaderPositionsAssigned) {
        leader_[static_cast<std::size_t>(p)] = settled[static_cast<std::size_t>(p)];
    }
}

std::string Utf8MarcRecordClass::GetLeaderValue(int MarcLeaderPosition, int MarcLeaderLength) {
    return leader::GetValue(leader_, MarcLeaderPosition, MarcLeaderLength);
}

void Utf8MarcRecordClass::ChangeLeaderValue(int iStartingPosition, const std::string& sNewLeaderValue) {
    // Read before the change, so that writing the same character again does not assign the
    // character set anew.
    const char before09 = leader_.size() > 9 ? leader_[9] : ' ';
    if (!leader::ChangeValue(leader_, iStartingPosition, sNewLeaderValue)) return;
    if (iStartingPosition == 9 && leader_[9] != before09) {
        if (leader_[9] == 'a') {
            RecordCursorHooks::AssignCharacterSetOut(*this, "U");
        } else {
            // Whatever was accepted here other than 'a' is stored as a blank.
            leader_[9] = ' ';
            RecordCursorHooks::AssignCharacterSetOut(*this, outputSetForBlankLeader09_);
        }
    }
    // Any change that reaches leader/06 or /07 names the format again, so that the
    // leader and the format code never disagree.
    const int end = iStartingPosition + static_cast<int>(sNewLeaderValue.size());
    // Two characters from position 5 give end 7 and reach leader/06; one character gives end 6 and
    // does not.
    if (iStartingPosition <= 7 && end > 6) marcRecordFormat_ = SetFormatCode();
}

// A range outside the 008 or a record without an 008 gives an empty string; an 008 index that
// names no field, or a field without data, gives blanks of the length asked for.
std::string Utf8MarcRecordClass::Get008Value(int Marc008Position, int Marc008Length) {
    if (Marc008Position < 0 || Marc008Length <= 0 || Marc008Position + Marc008Length > fixed::k008Bound) return {};
    if (fields_.Field008Index == kNoIndex) return {};
    if (!fields_.IsField(fields_.Field008Index)) return vb::Space(Marc008Length);
    const SubfieldRecord* data = DataSubfield(fields_[fields_.Field008Index]);
    if (data == nullptr) return vb::Space(Marc008Length);
    return fixed::Get008Value(data->Text, Marc008Position, Marc008Length);
}

void Utf8MarcRecordClass::Change008Value(int iStartingPosition, const std::string& sNew008Value) {
    if (!fields_.IsField(fields_.Field008Index)) return;
    FieldRecord& field = fields_[fields_.Field008Index];
    SubfieldRecord* data = DataSubfield(field);
    if (data == nullptr) return;
    // The change is tried on a copy, so a refused one leaves the field and its Changed mark alone.
    std::string text = data->Text;
    if (!fixed::Change008Value(text, iStartingPosition, sNew008Value)) return;
    RecordCursorHooks::SetControlData(*this, field, *data, text);
    field.Changed = true;
}

std::string Utf8MarcRecordClass::GetFixedField(int iMarcStartingPosition, int iLength) {
    // Negative arguments are answered from an empty text before the current field is looked at, so
    // its tag plays no part.
    if (iMarcStartingPosition < 0 || iLength < 0) return fixed::GetValue({}, iMarcStartingPosition, iLength);
    if (!fixed::IsFixedFieldTag(FldTag())) return {};
    return fixed::GetValue(FldText(), iMarcStartingPosition, iLength);
}

// Works on the current field. A field without a data subfield counts as empty text, and the
// subfield is made only once the change is accepted, so a refusal leaves no empty subfield behind.
void Utf8MarcRecordClass::ChangeFixedField(int iMarcStartingPosition, int iLength, const std::string& sNewValue) {
    if (!fields_.IsField(cursor_.FldPointer) || iMarcStartingPosition < 0 || iLength < 1) return;
    FieldRecord& field = fields_[cursor_.FldPointer];
    if (!fixed::IsFixedFieldTag(field.Tag)) return;
    SubfieldRecord* data = DataSubfield(field);
    std::string text = data == nullptr ? std::string() : data->Text;
    if (!fixed::ChangeValue(text, field.Tag, iMarcStartingPosition, iLength, sNewValue, marcRecordFormat_, Today())) {
        return;
    }
    if (data == nullptr) {
        // An empty fixed field gets its data subfield now.
        const int i = NewSubfieldSlot(field);
        if (i == kNoIndex) return;
        data = &field.Subfields[static_cast<std::size_t>(i)];
        data->Code = "9";
        // DataSubfield starts from FirstSubfield, so a slot left out of the chain would not be
        // found by later reads.
        LinkSubfieldAtEnd(field, i);
    }
    RecordCursorHooks::SetControlData(*this, field, *data, text);
}

std::string Utf8MarcRecordClass::Default008(const std::string& sSingleCharacterMarcFormatCode,
                                            const std::string& sSuppliedDateOfCreation) {
    // Only the length is tested: "240105" is used as given, while "2024-01-05" has ten characters
    // and gives way to today's date.
    const std::string date = sSuppliedDateOfCreation.size() == 6 ? sSuppliedDateOfCreation : Today();
    return fixed::Default008(sSingleCharacterMarcFormatCode, date);
}

// An empty argument stands for the stored leader. The code is only returned; callers assign
// marcRecordFormat_ themselves.
std::string Utf8MarcRecordClass::SetFormatCode(const std::string& sMarcLeader) {
    return leader::FormatCode(sMarcLeader.empty() ? leader_ : sMarcLeader);
}

bool Utf8MarcRecordClass::SerialBibliographicRecord(const std::string& sLeader) {
    return leader::SerialBibliographicRecord(sLeader.empty() ? leader_ : sLeader);
}

}  // namespace quillmark
