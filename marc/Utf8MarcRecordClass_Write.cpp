// Writing the record as ISO 2709, with the recast of its dissertation notes when
// the record's option asks for it.
#include <string>

#include "marc/CharacterTables.h"
#include "marc/FieldText.h"
#include "marc/Iso2709.h"
#include "marc/ThesisNoteHook.h"
#include "marc/Utf8MarcRecordClass.h"
#include "platform/Error.h"

namespace quillmark {

std::string Utf8MarcRecordClass::MarcRecordOut() {
    // Written with a wrong nonfiling count, the record would file under other text.
    if (!nonfilingRefusal_.empty()) throw Error(ErrorCode::NonfilingCountUnwritable, "MarcClass", nonfilingRefusal_);
    const int remembered = cursor_.FldPointer;
    // Output files, before images and database updates carry no change the user
    // switched off: the notes are recast only under the record's option.
    if (RdaReCast502Fields()) RecastAll502Fields();
    if (fields_.FieldCount == 0 || fields_.FirstFieldIndex == kNoIndex) {
        FldPointer(remembered);
        return {};
    }
    // One writer for every record the object writes: its storage stays.
    iso2709::Writer& writer = writer_;
    writer.Clear();
    try {
        int i = fields_.FirstFieldIndex;
        for (int steps = 0; fields_.IsField(i) && steps < fields_.FieldCount; ++steps) {
            const FieldRecord& f = fields_[i];
            i = f.NextField;
            if (f.Deleted) continue;
            // A field whose text is empty is left out, as the writer leaves out one
            // for which nothing is appended.
            const bool control = IsControlTag(f.Tag) || f.IsControlField;
            writer.AddFieldWith(f.Tag, control ? std::string_view{} : std::string_view(f.Indicators),
                                [&f](OctetBuffer& data) { AppendFieldText(f, data); });
        }
    } catch (...) {
        FldPointer(remembered);
        throw;
    }
    FldPointer(remembered);
    if (utf8Mode_) chartables::ReplaceRightHalfRings(writer.Data());
    std::string record = writer.Finish(leader_);
    // Fields in a record the reader refuses as too short would be lost on the next
    // load.  (A record left without fields is written bare, leader and terminators.)
    const bool holdsFields = record.size() > iso2709::kLeaderLength + 2;
    if (holdsFields && record.size() < iso2709::kMinRecordLength) {
        throw Error(ErrorCode::RecordTooShort, "MarcClass",
                    "The record is " + std::to_string(record.size()) + " octets long; a MARC record has at least " +
                        std::to_string(iso2709::kMinRecordLength) +
                        ", and a shorter one does not load again: the record is not written");
    }
    iso2709::Writer::SetFinalLeader(leader_);
    return record;
}

bool Utf8MarcRecordClass::WritesEveryField() const {
    for (int i = 0; i < fields_.FieldCount; ++i) {
        if (!fields_[i].Deleted && FieldTextIsEmpty(fields_[i])) return false;
    }
    return true;
}

int Utf8MarcRecordClass::ParseThesisNote(const std::string& sIncomingWhole502Field,
                                         const std::string& sDateFrom008_07, std::string& sReturnedDegreeType,
                                         std::string& sReturnedInstitution, std::string& sReturnedDate,
                                         std::string& sReturnedMiscellaneous, bool bUppercaseDegreeType) {
    ThesisNoteParts parts;
    const ThesisNoteParser parser = GetThesisNoteParser();
    const int code = parser == nullptr
                         ? -1
                         : parser(*this, sIncomingWhole502Field, sDateFrom008_07, parts, bUppercaseDegreeType);
    sReturnedDegreeType = parts.Degree;
    sReturnedInstitution = parts.Institution;
    sReturnedDate = parts.Date;
    sReturnedMiscellaneous = parts.Miscellaneous;
    return code;
}

void Utf8MarcRecordClass::RecastAll502Fields() {
    if (fields_.FieldCount < 1 || fields_.FirstFieldIndex == kNoIndex) return;
    // Recasting may rewrite a field into a new slot at the end of the array; the
    // walk follows the list as it was, and the new slot is never a 502 to recast.
    std::vector<int> notes;
    int i = fields_.FirstFieldIndex;
    for (int steps = 0; fields_.IsField(i) && steps < fields_.FieldCount; ++steps) {
        if (!fields_[i].Deleted && fields_[i].Tag == "502") notes.push_back(i);
        i = fields_[i].NextField;
    }
    for (const int note : notes) {
        if (fields_[note].Deleted) continue;
        FldPointer(note);
        RecastCurrent502Field();
    }
    FldPointer(kNoIndex);
}

void Utf8MarcRecordClass::RecastCurrent502Field() {
    const std::string note = FldText();
    std::string degree, institution, date, miscellaneous;
    if (ParseThesisNote(note, Get008Value(7, 4), degree, institution, date, miscellaneous, false) != 1) return;
    ThesisNoteParts parts{degree, institution, date, miscellaneous};
    const std::string text = ThesisNoteFieldText(parts);
    FldText(text);
}

}  // namespace quillmark
