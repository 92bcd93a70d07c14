// The record's field and subfield cursors and searches; the walking itself is
// RecordCursor's.
#include "marc/RecordCursorHooks.h"
#include "marc/TagPattern.h"
#include "marc/Utf8MarcRecordClass.h"

namespace quillmark {

// Wraps one RecordCursor call in a lambda and hands it with this record to WithCursor, whose
// result the calling method can return. The argument is written as a bare member call, such as
// FldMoveNext(b), because the macro puts the lambda's own parameter in front of it. Capturing by
// reference lets that call use the enclosing method's parameters.
#define QM_CURSOR(call) WithCursor(*this, [&](RecordCursor& cur) { return cur.call; })

int Utf8MarcRecordClass::FldPointer() const { return cursor_.FldPointer; }
// Goes through SetFldPointer instead of writing cursor_.FldPointer, so positioning by index takes
// the same route as the moves.
void Utf8MarcRecordClass::FldPointer(int vNewValue) { QM_CURSOR(SetFldPointer(vNewValue)); }
bool Utf8MarcRecordClass::FldWasFound() const { return cursor_.FldWasFound; }
bool Utf8MarcRecordClass::FldMoveFirst(bool b) { return QM_CURSOR(FldMoveFirst(b)); }
bool Utf8MarcRecordClass::FldMoveNext(bool b) { return QM_CURSOR(FldMoveNext(b)); }
bool Utf8MarcRecordClass::FldMovePrev(bool b) { return QM_CURSOR(FldMovePrev(b)); }
bool Utf8MarcRecordClass::FldMoveLast(bool b) { return QM_CURSOR(FldMoveLast(b)); }
bool Utf8MarcRecordClass::FldMoveTop() { return QM_CURSOR(FldMoveTop()); }
bool Utf8MarcRecordClass::FldMoveBottom() { return QM_CURSOR(FldMoveBottom()); }
bool Utf8MarcRecordClass::FldPassNext() { return QM_CURSOR(FldPassNext()); }
// With no field at the pointer the result is an empty view, and fields_ is not indexed at all.
// Otherwise the view refers to the tag held in the field, so copy it before that field is changed
// or removed.
std::string_view Utf8MarcRecordClass::FldPassedTag() const {
    return fields_.IsField(cursor_.FldPointer) ? std::string_view(fields_[cursor_.FldPointer].Tag) : std::string_view();
}
void Utf8MarcRecordClass::FldMakeCurrent() { QM_CURSOR(FldMakeCurrent()); }
std::string Utf8MarcRecordClass::FldNextTag() { return QM_CURSOR(FldNextTag()); }
std::string Utf8MarcRecordClass::FldPrevTag() { return QM_CURSOR(FldPrevTag()); }
// FldShiftDown compares this result with kNoIndex to learn that no field follows, before it moves
// the cursor.
int Utf8MarcRecordClass::NextFieldIndex() { return QM_CURSOR(NextFieldIndex()); }
int Utf8MarcRecordClass::PrevFieldIndex() { return QM_CURSOR(PrevFieldIndex()); }

// The length is ignored: passing 1 or 3 gives the same answer. The namespace qualifier in the call
// is needed because the plain name would find this three-argument member and hide the free
// function.
bool Utf8MarcRecordClass::TagCompare(const std::string& sTagWantedOrListOfTags, const std::string& sComparisonTag,
                                     int iTagWantedLength) const {
    (void)iTagWantedLength;  // an item matches over its own length
    return quillmark::TagCompare(sTagWantedOrListOfTags, sComparisonTag);
}

bool Utf8MarcRecordClass::FldFindFirst(const std::string& t, const std::string& x) { return QM_CURSOR(FldFindFirst(t, x)); }
bool Utf8MarcRecordClass::FldFindNext(const std::string& t, const std::string& x) { return QM_CURSOR(FldFindNext(t, x)); }
bool Utf8MarcRecordClass::FldFindPrev(const std::string& t, const std::string& x) { return QM_CURSOR(FldFindPrev(t, x)); }
bool Utf8MarcRecordClass::FldFindLast(const std::string& t, const std::string& x) { return QM_CURSOR(FldFindLast(t, x)); }
bool Utf8MarcRecordClass::FldTestFirst(const std::string& t) { return QM_CURSOR(FldTestFirst(t)); }
bool Utf8MarcRecordClass::FldTestNext(const std::string& t) { return QM_CURSOR(FldTestNext(t)); }
bool Utf8MarcRecordClass::FldTestPrev(const std::string& t) { return QM_CURSOR(FldTestPrev(t)); }
bool Utf8MarcRecordClass::FldTestLast(const std::string& t) { return QM_CURSOR(FldTestLast(t)); }

int Utf8MarcRecordClass::SfdPointer() const { return cursor_.SfdPointer; }
// As with the field pointer, the new position is handed to the cursor and not stored here
// directly.
void Utf8MarcRecordClass::SfdPointer(int vNewValue) { QM_CURSOR(SetSfdPointer(vNewValue)); }
bool Utf8MarcRecordClass::SfdWasFound() const { return cursor_.SfdWasFound; }
bool Utf8MarcRecordClass::SfdMoveFirst(bool b) { return QM_CURSOR(SfdMoveFirst(b)); }
bool Utf8MarcRecordClass::SfdMoveLast(bool b) { return QM_CURSOR(SfdMoveLast(b)); }
bool Utf8MarcRecordClass::SfdMoveNext(bool b) { return QM_CURSOR(SfdMoveNext(b)); }
bool Utf8MarcRecordClass::SfdMovePrev(bool b) { return QM_CURSOR(SfdMovePrev(b)); }
bool Utf8MarcRecordClass::SfdMoveTop() { return QM_CURSOR(SfdMoveTop()); }
bool Utf8MarcRecordClass::SfdMoveBottom() { return QM_CURSOR(SfdMoveBottom()); }
int Utf8MarcRecordClass::NextSubfieldIndex() { return QM_CURSOR(NextSubfieldIndex()); }
int Utf8MarcRecordClass::PrevSubfieldIndex() { return QM_CURSOR(PrevSubfieldIndex()); }

bool Utf8MarcRecordClass::SfdFindFirst(const std::string& c, const std::string& x) { return QM_CURSOR(SfdFindFirst(c, x)); }
bool Utf8MarcRecordClass::SfdFindNext(const std::string& c, const std::string& x) { return QM_CURSOR(SfdFindNext(c, x)); }
bool Utf8MarcRecordClass::SfdFindLast(const std::string& c, const std::string& x) { return QM_CURSOR(SfdFindLast(c, x)); }
// The lower-case spelling differs from its siblings and C++ names are case-sensitive, so callers
// must use it exactly; the call still lands on the cursor's SfdFindPrev.
bool Utf8MarcRecordClass::Sfdfindprev(const std::string& c, const std::string& x) { return QM_CURSOR(SfdFindPrev(c, x)); }
bool Utf8MarcRecordClass::SfdTestFirst(const std::string& c) { return QM_CURSOR(SfdTestFirst(c)); }
bool Utf8MarcRecordClass::SfdTestNext(const std::string& c) { return QM_CURSOR(SfdTestNext(c)); }
bool Utf8MarcRecordClass::SfdTestPrev(const std::string& c) { return QM_CURSOR(SfdTestPrev(c)); }

#undef QM_CURSOR

}  // namespace quillmark
