// The record content tests: subfields that normalize to nothing, fields that begin
// with an unexpected subfield, and subfields with a blank code.
#include <string>

#include "marc/ContentTests.h"
#include "marc/FieldText.h"
#include "marc/Utf8MarcRecordClass.h"
#include "platform/VbString.h"

namespace quillmark {

namespace {

// Holds one tag list per record format for the empty-subfield test and runs the content tests.
// That test walks the parsed fields with the record's own cursor, while the other two hand
// marcRecordIn_ to the content functions. An empty stored list means every tag and reads back as
// "*".
std::string ListOrStar(const std::string& list) { return list.empty() ? std::string("*") : list; }
std::string StarOrList(const std::string& value) { return value == "*" ? std::string() : value; }

}  // namespace

std::string Utf8MarcRecordClass::FieldsToTestForEmptySubfieldsAuth() const {
    return ListOrStar(fieldsToTestForEmptySubfieldsAuth_);
}
void Utf8MarcRecordClass::FieldsToTestForEmptySubfieldsAuth(const std::string& vNewValue) {
    fieldsToTestForEmptySubfieldsAuth_ = StarOrList(vNewValue);
}
std::string Utf8MarcRecordClass::FieldsToTestForEmptySubfieldsBib() const {
    return ListOrStar(fieldsToTestForEmptySubfieldsBib_);
}
void Utf8MarcRecordClass::FieldsToTestForEmptySubfieldsBib(const std::string& vNewValue) {
    fieldsToTestForEmptySubfieldsBib_ = StarOrList(vNewValue);
}
std::string Utf8MarcRecordClass::FieldsToTestForEmptySubfieldsHold() const {
    return ListOrStar(fieldsToTestForEmptySubfieldsHold_);
}
void Utf8MarcRecordClass::FieldsToTestForEmptySubfieldsHold(const std::string& vNewValue) {
    fieldsToTestForEmptySubfieldsHold_ = StarOrList(vNewValue);
}

// Clears sReturnMessages first, then adds one line per finding and returns true if there was at
// least one.
bool Utf8MarcRecordClass::TestRecordForEmptySubfields(std::string& sReturnMessages) {
    sReturnMessages.clear();
    // The walk below moves the shared cursor, so the caller's position is kept and put back at the
    // end.
    const int rememberedField = cursor_.FldPointer;
    const int rememberedSubfield = cursor_.SfdPointer;
    // Any format other than "A" or "H" falls back to the bibliographic list.
    const std::string list = marcRecordFormat_ == "A"   ? FieldsToTestForEmptySubfieldsAuth()
                             : marcRecordFormat_ == "H" ? FieldsToTestForEmptySubfieldsHold()
                                                        : FieldsToTestForEmptySubfieldsBib();
    bool found = false;
    FldMoveTop();
    while (FldMoveNext(true)) {
        const std::string tag = FldTag();
        if (FldDeleted() || IsControlTag(tag)) continue;
        // A list shorter than one tag, such as "*", filters nothing out. Otherwise the tag is
        // sought as a substring: "245 700" admits 245 and skips 500.
        if (list.size() >= 3 && vb::InStr(list, tag) == 0) continue;
        // From the subfield the move left current (the field's first), then each
        // live one after it.
        bool more = cursor_.SfdPointer != kNoIndex;
        // A field with no current subfield is reported without a code, as in "245 $ normalizes to
        // nothing", and the loop below is skipped.
        if (!more) {
            content::AddMessageLine(sReturnMessages, tag + " $ normalizes to nothing");
            found = true;
        }
        while (more) {
            if (SfdNorm().empty()) {
                content::AddMessageLine(sReturnMessages, tag + " $" + SfdCode() + " normalizes to nothing");
                found = true;
            }
            more = SfdMoveNext(true);
        }
    }
    // The field is restored first because a subfield index only has meaning within its field.
    FldPointer(rememberedField);
    SfdPointer(rememberedSubfield);
    return found;
}

bool Utf8MarcRecordClass::TestRecordForLeadingSubfield(std::string& sReturnMessages) {
    return content::FindUnexpectedLeadingSubfields(marcRecordIn_, marcRecordFormat_, sReturnMessages);
}

// Unlike the leading-subfield test, this one does not depend on the record format.
bool Utf8MarcRecordClass::TestRecordForBlankSubfieldCodes(std::string& sReturnMessages) {
    return content::FindBlankSubfieldCodes(marcRecordIn_, sReturnMessages);
}

}  // namespace quillmark
