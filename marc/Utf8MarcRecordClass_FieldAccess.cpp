// Reading the current field and subfield, and their deleted, changed and caller
// marks.
#include "marc/FieldText.h"
#include "marc/RecordCursorHooks.h"
#include "marc/Utf8MarcRecordClass.h"
#include "platform/MessagePump.h"
#include "platform/VbString.h"

namespace quillmark {

namespace {

// Looked up again on each call, so the pointer holds for the cursor's present place. It can be
// nullptr, and the readers below each choose what that means.
FieldRecord* Current(Utf8MarcRecordClass& r) {
    return WithCursor(r, [](RecordCursor& c) { return c.CurrentField(); });
}

// The current subfield, nullptr also while the cursor stands before the first one
// when `hiddenAtTop`.
SubfieldRecord* CurrentSub(Utf8MarcRecordClass& r, bool hiddenAtTop = false) {
    if (hiddenAtTop && RecordCursorHooks::State(r).SubfieldAtTop) return nullptr;
    return WithCursor(r, [](RecordCursor& c) { return c.CurrentSubfield(); });
}

}  // namespace

// ===== the current field

std::string Utf8MarcRecordClass::FldText() {
    const FieldRecord* f = Current(*this);
    return f == nullptr ? std::string() : FieldText(*f);
}

std::string Utf8MarcRecordClass::FldTag() {
    const FieldRecord* f = Current(*this);
    return f == nullptr ? std::string() : f->Tag;
}

// Empty for a control field, whether its tag or its flag says so. ReplaceCurrentField takes the
// indicators from here when it is given no tag.
std::string Utf8MarcRecordClass::FldInd() {
    const FieldRecord* f = Current(*this);
    if (f == nullptr || IsControlTag(f->Tag) || f->IsControlField) return {};
    return f->Indicators;
}

std::string Utf8MarcRecordClass::FldInd1() {
    const FieldRecord* f = Current(*this);
    if (f == nullptr || f->IsControlField) return {};
    // Mid counts from 1: indicators "14" give "1" here and "4" in FldInd2.
    return vb::Mid(f->Indicators, 1, 1);
}

std::string Utf8MarcRecordClass::FldInd2() {
    const FieldRecord* f = Current(*this);
    if (f == nullptr || f->IsControlField) return {};
    return vb::Mid(f->Indicators, 2, 1);
}

// SfdAdd holds a control field's data as one subfield coded "9", so the subfield code alone does
// not tell it from a data field with a $9.
bool Utf8MarcRecordClass::FldIsControl() {
    const FieldRecord* f = Current(*this);
    return f != nullptr && f->IsControlField;
}

std::string Utf8MarcRecordClass::FldDirectory() {
    const FieldRecord* f = Current(*this);
    return f == nullptr ? std::string() : f->DirectoryEntry;
}

void Utf8MarcRecordClass::FldLoadInfo(std::string& sTag, std::string& sIndicators, std::string& sField) {
    // The three reads must see the same field, so nothing may move the cursor between them. With
    // no current field all three come back empty.
    sTag = FldTag();
    sIndicators = FldInd();
    sField = FldText();
}

void Utf8MarcRecordClass::FldGetInfo(std::string& sTag, std::string& sIndicators, std::string& sField) {
    FldLoadInfo(sTag, sIndicators, sField);
}

std::string Utf8MarcRecordClass::FldTextNormalizable() {
    const FieldRecord* f = Current(*this);
    if (f == nullptr) return {};
    // The tag picks which subfields go into the text.
    return FieldTextLimited(*f, RecordCursorHooks::ListSubfieldsForNormalization(*this, f->Tag));
}

void Utf8MarcRecordClass::FldLoadInfoNormalizable(std::string& sTag, std::string& sIndicators, std::string& sField) {
    sTag = FldTag();
    sIndicators = FldInd();
    sField = FldTextNormalizable();
}

void Utf8MarcRecordClass::FldDelete() {
    FieldRecord* f = Current(*this);
    if (f == nullptr) return;
    // The field is marked but stays linked, and the cursor stays on it, so a walk over the list
    // has to test Deleted itself. SfdAdd and ReplaceCurrentField delete a field this way before
    // FldAdd puts its content back in another place.
    f->Deleted = true;
    // A deleted 008 is no longer the record's 008: the next one added must become
    // a live field rather than change the dead one.
    if (fields_.Field008Index == cursor_.FldPointer) fields_.Field008Index = kNoIndex;
}

bool Utf8MarcRecordClass::FldDeleted() {
    const FieldRecord* f = Current(*this);
    // No current field reads as deleted, so a caller that skips deleted fields skips this case
    // too.
    return f == nullptr || f->Deleted;
}

void Utf8MarcRecordClass::FldUndelete() {}

bool Utf8MarcRecordClass::FldChanged() {
    const FieldRecord* f = Current(*this);
    // FldAdd sets the mark on a new field, which therefore reads as changed until the mark is
    // cleared.
    return f != nullptr && f->Changed;
}

void Utf8MarcRecordClass::FldChanged(bool vNewValue) {
    if (FieldRecord* f = Current(*this)) f->Changed = vNewValue;
}

void Utf8MarcRecordClass::FldChangedClearAll() {
    // Each live field's mark cleared in the list itself; the cursor then moves on
    // from the last live field, as a walk with FldMoveNext through every field
    // leaves it.  A list that does not end where its last live field stands is
    // walked field by field.
    int lastLive = kNoIndex;
    // The step count ends the walk after FieldCount fields even if the links form a loop.
    for (int i = fields_.FirstFieldIndex, steps = 0; fields_.IsField(i) && steps < fields_.FieldCount; ++steps) {
        if (!fields_[i].Deleted) {
            fields_[i].Changed = false;
            lastLive = i;
        }
        i = fields_[i].NextField;
    }
    DoEvents();
    // With no live field the first test fails before the cursor is moved. If live fields 0 and 1
    // are followed by a deleted 2 and the move lands on 2, the pointer differs from 1 and the walk
    // below runs.
    if (lastLive != kNoIndex && FldMoveLast(true) && FldPointer() == lastLive) {
        FldMoveNext(true);
        return;
    }
    FldMoveTop();
    while (FldMoveNext(true)) {
        // Fetched anew in each round, because the move has changed the current field.
        FieldRecord* f = Current(*this);
        if (f != nullptr && !f->Deleted) f->Changed = false;
        DoEvents();
    }
}

bool Utf8MarcRecordClass::FldBoolean1() {
    const FieldRecord* f = Current(*this);
    return f != nullptr && f->Boolean1;
}

// Sets the caller's mark alone: Changed is left as it was.
void Utf8MarcRecordClass::FldBoolean1(bool vNewValue) {
    if (FieldRecord* f = Current(*this)) f->Boolean1 = vNewValue;
}

bool Utf8MarcRecordClass::FldBoolean2() {
    const FieldRecord* f = Current(*this);
    return f != nullptr && f->Boolean2;
}

void Utf8MarcRecordClass::FldBoolean2(bool vNewValue) {
    if (FieldRecord* f = Current(*this)) f->Boolean2 = vNewValue;
}

// ===== the current subfield

std::string Utf8MarcRecordClass::SfdCode() {
    // Code and text are hidden while the cursor stands before the first subfield. The comparison
    // forms, the deleted mark and the booleans below do not ask for that.
    const SubfieldRecord* s = CurrentSub(*this, true);
    return s == nullptr ? std::string() : s->Code;
}

std::string Utf8MarcRecordClass::SfdText() {
    const SubfieldRecord* s = CurrentSub(*this, true);
    return s == nullptr ? std::string() : s->Text;
}

std::string Utf8MarcRecordClass::SfdNorm() {
    SubfieldRecord* s = CurrentSub(*this);
    // Adding a subfield just notes which comparison forms to make; they are made when first read,
    // which is why the subfield is passed on as one that can be written to.
    return s == nullptr ? std::string() : RecordCursorHooks::NormTextOf(*this, fields_[cursor_.FldPointer], *s);
}

std::string Utf8MarcRecordClass::SfdNormNaco() {
    SubfieldRecord* s = CurrentSub(*this);
    return s == nullptr ? std::string() : RecordCursorHooks::NacoTextOf(*this, fields_[cursor_.FldPointer], *s);
}

bool Utf8MarcRecordClass::SfdDeleted() {
    const SubfieldRecord* s = CurrentSub(*this);
    return s == nullptr || s->Deleted;
}

void Utf8MarcRecordClass::SfdUndelete() {
    SubfieldRecord* s = CurrentSub(*this);
    // A live subfield returns here, so that its field is not marked as changed for nothing.
    if (s == nullptr || !s->Deleted) return;
    s->Deleted = false;
    Current(*this)->Changed = true;
}

bool Utf8MarcRecordClass::SfdBoolean1() {
    const SubfieldRecord* s = CurrentSub(*this);
    return s != nullptr && s->Boolean1;
}

void Utf8MarcRecordClass::SfdBoolean1(bool vNewValue) {
    // SetSubfieldTextsInPlace sets both marks of a subfield back to false, so they do not outlast
    // that kind of rewrite.
    if (SubfieldRecord* s = CurrentSub(*this)) s->Boolean1 = vNewValue;
}

bool Utf8MarcRecordClass::Sfdboolean2() {
    const SubfieldRecord* s = CurrentSub(*this);
    return s != nullptr && s->Boolean2;
}

void Utf8MarcRecordClass::Sfdboolean2(bool vNewValue) {
    if (SubfieldRecord* s = CurrentSub(*this)) s->Boolean2 = vNewValue;
}

std::string Utf8MarcRecordClass::SfdDelim(const std::string& sSubfieldCode) {
    // Code "ab" gives the delimiter and "a"; an empty code gives the delimiter alone.
    return std::string(1, kSubfieldDelimiter) + vb::Left(sSubfieldCode, 1);
}

// The caller's code is rewritten as well: it comes back trimmed and cut to one octet.
std::string Utf8MarcRecordClass::SfdMake(std::string& sSubfieldCode, const std::string& sSubfieldText) {
    sSubfieldCode = vb::Trim(sSubfieldCode);
    if (sSubfieldCode.empty()) return {};
    if (sSubfieldCode.size() > 1) {
        // Both "ab" and a delimiter followed by "a" become "a".
        sSubfieldCode = sSubfieldCode[0] == kSubfieldDelimiter ? sSubfieldCode.substr(1, 1) : sSubfieldCode.substr(0, 1);
    }
    // Tested after the code was cut down, so the caller gets the short code even when no subfield
    // is made. The text itself is not trimmed.
    if (sSubfieldText.empty()) return {};
    return std::string(1, kSubfieldDelimiter) + sSubfieldCode + sSubfieldText;
}

}  // namespace quillmark
