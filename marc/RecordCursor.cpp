// Placing, moving and searching the field and subfield cursors.
#include "marc/RecordCursor.h"

#include "marc/TagPattern.h"
#include "platform/MessagePump.h"
#include "platform/VbString.h"

namespace quillmark {

FieldRecord* RecordCursor::CurrentField() {
    return fields_.IsField(s_.FldPointer) ? &fields_[s_.FldPointer] : nullptr;
}

// The stored slot number has meaning only together with the current field, so it is tested against
// that field on each call; null when there is no current field or the slot is not one of its
// subfields.
SubfieldRecord* RecordCursor::CurrentSubfield() {
    FieldRecord* f = CurrentField();
    if (f == nullptr || !IsSubfieldSlot(*f, s_.SfdPointer)) return nullptr;
    return &f->Subfields[static_cast<std::size_t>(s_.SfdPointer)];
}

// ===== field cursor

void RecordCursor::SetFldPointer(int value) {
    PlaceFldPointer(value);
    // The hook runs after the placement, so by then the cursor and its subfield pointer already
    // stand on the new field. A value that is no field ends the current one without a call.
    if (fields_.IsField(value)) hooks_.FieldBecameCurrent(fields_[value]);
}

// Puts the cursor on a field (or on none) without making it current.
void RecordCursor::PlaceFldPointer(int value) {
    if (fields_.IsField(value)) {
        s_.FldPointer = value;
        s_.FldWasFound = true;
        // FldPointer must be set before this call, because SetSfdPointer tests the slot against
        // the current field.
        SetSfdPointer(fields_[value].FirstSubfield);
    } else {
        // The subfield pointer keeps its old value here, but CurrentSubfield gives null as long as
        // there is no current field.
        s_.FldPointer = kNoIndex;
        s_.FldWasFound = false;
    }
}

int RecordCursor::NextFieldIndex() const {
    if (!fields_.IsField(s_.FldPointer)) return kNoIndex;
    const int next = fields_[s_.FldPointer].NextField;
    // A link outside the array ends the walk rather than reading past it.
    return fields_.IsField(next) ? next : kNoIndex;
}

int RecordCursor::PrevFieldIndex() const {
    if (!fields_.IsField(s_.FldPointer)) return kNoIndex;
    const int prev = fields_[s_.FldPointer].PrevField;
    return fields_.IsField(prev) ? prev : kNoIndex;
}

// Looks at the neighbour without moving the cursor. Deleted fields are not passed over, so the tag
// may be that of a deleted field; an empty text also stands for no next field.
std::string RecordCursor::FldNextTag() const {
    const int i = NextFieldIndex();
    return i == kNoIndex ? std::string() : fields_[i].Tag;
}

std::string RecordCursor::FldPrevTag() const {
    const int i = PrevFieldIndex();
    return i == kNoIndex ? std::string() : fields_[i].Tag;
}

void RecordCursor::ClearFieldFlags() {
    s_.FieldAtTop = false;
    s_.FieldAtBottom = false;
    s_.SubfieldAtTop = false;
    s_.SubfieldAtBottom = false;
}

bool RecordCursor::CurrentFieldIsDeleted() {
    const FieldRecord* f = CurrentField();
    return f != nullptr && f->Deleted;
}

void RecordCursor::FieldStep(Direction step) {
    SetFldPointer(step == Direction::Forward ? NextFieldIndex() : PrevFieldIndex());
}

bool RecordCursor::FieldMove(int firstPlacement, Direction step, bool skipDeleted) {
    SetFldPointer(firstPlacement);
    if (skipDeleted) {
        // Each field is passed at most once, so even a damaged list cannot spin.
        for (int guard = 0; guard <= fields_.FieldCount && CurrentFieldIsDeleted(); ++guard) {
            DoEvents();
            FieldStep(step);
        }
        // The loop can run out of turns while still on a deleted field, when damaged links lead
        // round in a circle; that counts as finding nothing.
        if (CurrentFieldIsDeleted()) SetFldPointer(kNoIndex);
    }
    // The flags are cleared after the move, so the callers read them before calling, and
    // FldMoveTop and FldMoveBottom set theirs after the move has returned.
    ClearFieldFlags();
    return s_.FldWasFound;
}

bool RecordCursor::FldMoveFirst(bool skipDeleted) {
    return FieldMove(fields_.FirstFieldIndex, Direction::Forward, skipDeleted);
}

bool RecordCursor::FldMoveNext(bool skipDeleted) {
    // After FldMoveTop the cursor already stands on the first field that is not deleted, yet the
    // next step must deliver that field and not the one after it, so the walk starts again from
    // the head of the list. With field 1 deleted, FldMoveTop stands on 2, and FldMoveNext(true)
    // starts at 1, passes it and gives 2.
    const int first = s_.FieldAtTop ? fields_.FirstFieldIndex : NextFieldIndex();
    return FieldMove(first, Direction::Forward, skipDeleted);
}

bool RecordCursor::FldMovePrev(bool skipDeleted) {
    // The mirror of FldMoveNext: after FldMoveBottom the first step back delivers the last field
    // itself.
    const int first = s_.FieldAtBottom ? fields_.LastFieldIndex : PrevFieldIndex();
    return FieldMove(first, Direction::Backward, skipDeleted);
}

bool RecordCursor::FldMoveLast(bool skipDeleted) {
    return FieldMove(fields_.LastFieldIndex, Direction::Backward, skipDeleted);
}

bool RecordCursor::FldMoveTop() {
    const bool found = FldMoveFirst(true);
    // The flag stays false when no undeleted field exists, so a following FldMoveNext does not
    // start over from the head of the list.
    s_.FieldAtTop = found;
    s_.FieldAtBottom = false;
    s_.SubfieldAtTop = false;
    s_.SubfieldAtBottom = false;
    return found;
}

bool RecordCursor::FldMoveBottom() {
    const bool found = FldMoveLast(true);
    s_.FieldAtBottom = found;
    s_.FieldAtTop = false;
    s_.SubfieldAtTop = false;
    s_.SubfieldAtBottom = false;
    return found;
}

// FldMoveNext(true) for a walk that looks at most fields only by their tags: the
// fields stepped on are not made current (their subfield-order rules are not
// loaded) until FldMakeCurrent.  When the step finds no field, the last field a
// FldMoveNext walk would have made current is made current, so the walk ends
// with the record as that walk leaves it.
bool RecordCursor::FldPassNext() {
    // Kept for the case where the step reaches no field at all: this field is then the last one
    // the walk stood on.
    const int from = s_.FldPointer;
    int lastPlaced = kNoIndex;
    const auto place = [&](int value) {
        PlaceFldPointer(value);
        // A failed placement leaves lastPlaced alone, so at the end of the list it still names the
        // last deleted field passed.
        if (s_.FldWasFound) lastPlaced = value;
    };
    place(s_.FieldAtTop ? fields_.FirstFieldIndex : NextFieldIndex());
    for (int guard = 0; guard <= fields_.FieldCount && CurrentFieldIsDeleted(); ++guard) {
        DoEvents();
        place(NextFieldIndex());
    }
    if (CurrentFieldIsDeleted()) PlaceFldPointer(kNoIndex);
    ClearFieldFlags();
    if (s_.FldWasFound) return true;
    // From field 5 with deleted fields 6 and 7 at the end of the list, the hook gets 7; with
    // nothing after 5 it gets 5. The cursor itself stays on no field either way.
    const int last = lastPlaced != kNoIndex ? lastPlaced : from;
    if (fields_.IsField(last)) hooks_.FieldBecameCurrent(fields_[last]);
    return false;
}

// Completes a step of FldPassNext: call it before using anything the hook sets up for the field.
// It does not move the cursor, and does nothing when there is no current field.
void RecordCursor::FldMakeCurrent() {
    if (FieldRecord* f = CurrentField()) hooks_.FieldBecameCurrent(*f);
}

bool RecordCursor::PrepareFieldSearch(std::string_view tags, std::string_view text, TextRule rule,
                                      bool& applyText) {
    // This clears the top and bottom flags, so a search that depends on them must read them before
    // it calls here.
    ClearFieldFlags();
    // The list kept is already in its search form: a search with the same list
    // again (each FldFindNext of a walk) keeps it.
    if (!tags.empty() && tags != s_.FieldTagList) s_.FieldTagList = PrepareTagPattern(tags);
    // The rules differ in what an empty text means. Replace forgets the earlier text and searches
    // by tag alone. KeepWhenEmpty goes on with the stored text, so a find-next with no arguments
    // repeats the search before it. ApplyOnlyGiven searches by tag alone but leaves the stored
    // text in place, where a later KeepWhenEmpty search picks it up.
    switch (rule) {
        case TextRule::Replace:
            s_.FieldSearchText = text.empty() ? std::string() : hooks_.ComparisonForm(text);
            applyText = !s_.FieldSearchText.empty();
            break;
        case TextRule::KeepWhenEmpty:
            if (!text.empty()) s_.FieldSearchText = hooks_.ComparisonForm(text);
            applyText = !s_.FieldSearchText.empty();
            break;
        case TextRule::ApplyOnlyGiven:
            applyText = !text.empty();
            if (applyText) s_.FieldSearchText = hooks_.ComparisonForm(text);
            break;
    }
    // With no tags given now or earlier there is nothing to search for, and the caller must not
    // start a walk.
    return !s_.FieldTagList.empty();
}

bool RecordCursor::CurrentFieldMatches(bool applyText) {
    const FieldRecord* f = CurrentField();
    if (f == nullptr || f->Deleted || !TagCompare(s_.FieldTagList, f->Tag)) return false;
    if (!applyText) return true;
    // The normalized text is built only for fields whose tag already matched.
    const std::string norm = hooks_.CurrentFieldNorm();
    // A match means that the field begins with the search text, both in comparison form. A field
    // shorter than the search text does not match.
    return norm.compare(0, s_.FieldSearchText.size(), s_.FieldSearchText) == 0 &&
           norm.size() >= s_.FieldSearchText.size();
}

bool RecordCursor::FieldWalk(Direction step, bool testCurrentFirst, bool applyText) {
    // Set by the callers when the cursor stands on a field not yet examined: after a move to
    // either end, or when a top or bottom flag was set.
    if (testCurrentFirst && CurrentFieldMatches(applyText)) return true;
    // Tags are compared in the field list itself: only a field whose tag matches
    // becomes current (with its subfield-order rule), not every field passed.
    // Each field is passed at most once, so even a damaged list cannot spin.
    int at = s_.FldPointer;
    for (int guard = 0; guard <= fields_.FieldCount && fields_.IsField(at); ++guard) {
        const FieldRecord& here = fields_[at];
        // The walk follows its own index and not the cursor, which moves only to fields whose tag
        // matches; the step comes first, so the starting field is not tested in this loop.
        at = step == Direction::Forward ? here.NextField : here.PrevField;
        if (!fields_.IsField(at)) break;
        const FieldRecord& f = fields_[at];
        if (f.Deleted || !TagCompare(s_.FieldTagList, f.Tag)) continue;
        // The field must be current before its text is tested, because CurrentFieldNorm takes no
        // argument and works on the current field.
        SetFldPointer(at);
        ClearFieldFlags();
        if (!applyText || CurrentFieldMatches(applyText)) return true;
    }
    // A search that fails leaves no current field, and so a further FldFindNext or FldFindPrev
    // answers false at once instead of starting over.
    SetFldPointer(kNoIndex);
    ClearFieldFlags();
    return false;
}

bool RecordCursor::FldFindFirst(std::string_view tags, std::string_view text) {
    bool applyText = false;
    if (!PrepareFieldSearch(tags, text, TextRule::Replace, applyText)) {
        // Without a tag list this search and FldFindLast give up the current field, whereas
        // FldFindNext and FldFindPrev leave the cursor where it was.
        SetFldPointer(kNoIndex);
        return false;
    }
    DoEvents();
    if (!FldMoveFirst(true)) return false;
    // The move has just placed the cursor on the first undeleted field, which is itself a
    // candidate.
    return FieldWalk(Direction::Forward, true, applyText);
}

bool RecordCursor::FldFindLast(std::string_view tags, std::string_view text) {
    bool applyText = false;
    if (!PrepareFieldSearch(tags, text, TextRule::ApplyOnlyGiven, applyText)) {
        SetFldPointer(kNoIndex);
        return false;
    }
    if (!FldMoveLast(true)) return false;
    return FieldWalk(Direction::Backward, true, applyText);
}

bool RecordCursor::FldFindNext(std::string_view tags, std::string_view text) {
    // Read before PrepareFieldSearch clears it. When it was set, the current field is tested as
    // well: after FldMoveTop, a search for "650" can find the very first field.
    const bool wasTop = s_.FieldAtTop;
    bool applyText = false;
    if (!PrepareFieldSearch(tags, text, TextRule::KeepWhenEmpty, applyText)) return false;
    if (!s_.FldWasFound && !wasTop) return false;
    return FieldWalk(Direction::Forward, wasTop, applyText);
}

bool RecordCursor::FldFindPrev(std::string_view tags, std::string_view text) {
    const bool wasBottom = s_.FieldAtBottom;
    bool applyText = false;
    if (!PrepareFieldSearch(tags, text, TextRule::KeepWhenEmpty, applyText)) return false;
    if (!s_.FldWasFound && !wasBottom) return false;
    return FieldWalk(Direction::Backward, wasBottom, applyText);
}

template <typename Search>
bool RecordCursor::FieldTest(Search search) {
    const int savedPointer = s_.FldPointer;
    // Copied because the search may write its own tag list over this one; the copy is put back
    // below so that a later FldFindNext without tags continues the earlier search.
    const std::string savedTags = s_.FieldTagList;
    const bool savedFound = s_.FldWasFound;
    // The search's own answer: a search that could not run must not report the
    // found flag of an earlier one.
    const bool found = search() && s_.FldWasFound;
    SetFldPointer(savedPointer);
    s_.FieldTagList = savedTags;
    // Restored after the pointer, since SetFldPointer sets this flag itself.
    s_.FldWasFound = savedFound;
    return found;
}

bool RecordCursor::FldTestFirst(std::string_view tags) {
    return FieldTest([&] { return FldFindFirst(tags, {}); });
}
bool RecordCursor::FldTestNext(std::string_view tags) {
    // The empty text lets the text of an earlier search still apply here and in FldTestPrev, while
    // FldTestFirst and FldTestLast go by the tags alone.
    return FieldTest([&] { return FldFindNext(tags, {}); });
}
bool RecordCursor::FldTestPrev(std::string_view tags) {
    return FieldTest([&] { return FldFindPrev(tags, {}); });
}
bool RecordCursor::FldTestLast(std::string_view tags) {
    return FieldTest([&] { return FldFindLast(tags, {}); });
}

// ===== subfield cursor

void RecordCursor::SetSfdPointer(int value) {
    const FieldRecord* f = CurrentField();
    if (f != nullptr && IsSubfieldSlot(*f, value)) {
        s_.SfdPointer = value;
        s_.SfdWasFound = true;
    } else {
        s_.SfdPointer = kNoIndex;
        s_.SfdWasFound = false;
    }
}

// The link is returned unchecked; SetSfdPointer turns one that is not a slot of the field into no
// subfield.
int RecordCursor::NextSubfieldIndex() {
    const SubfieldRecord* sf = CurrentSubfield();
    return sf == nullptr ? kNoIndex : sf->NextSubfield;
}

int RecordCursor::PrevSubfieldIndex() {
    const SubfieldRecord* sf = CurrentSubfield();
    return sf == nullptr ? kNoIndex : sf->PrevSubfield;
}

bool RecordCursor::SubfieldStep(Direction step, bool skipDeleted) {
    const bool forward = step == Direction::Forward;
    FieldRecord* f = CurrentField();
    if (f == nullptr || CurrentSubfield() == nullptr) {
        SetSfdPointer(kNoIndex);
    } else {
        // Tells whether a step along the links is still needed. With the top flag set, the step
        // delivers the first subfield and stops there unless it is deleted and to be skipped. With
        // subfields a (deleted), b and c, SfdMoveTop stands on b, and SfdMoveNext(true) returns to
        // a, then steps on to b.
        bool ordinary = true;
        if (forward ? s_.SubfieldAtTop : s_.SubfieldAtBottom) {
            SetSfdPointer(forward ? f->FirstSubfield : f->LastSubfield);
            const SubfieldRecord* sf = CurrentSubfield();
            ordinary = skipDeleted && sf != nullptr && sf->Deleted;
        }
        if (ordinary) {
            // Each slot is passed at most once, so even a damaged list cannot spin.
            for (int guard = 0; guard <= f->SubfieldCount + 1; ++guard) {
                DoEvents();
                SetSfdPointer(forward ? NextSubfieldIndex() : PrevSubfieldIndex());
                const SubfieldRecord* sf = CurrentSubfield();
                if (sf == nullptr || !skipDeleted || !sf->Deleted) break;
            }
            const SubfieldRecord* sf = CurrentSubfield();
            // Reached with a deleted subfield when the guard ran out in a damaged list; that
            // counts as no subfield.
            if (skipDeleted && sf != nullptr && sf->Deleted) SetSfdPointer(kNoIndex);
        }
    }
    s_.SubfieldAtTop = false;
    s_.SubfieldAtBottom = false;
    return s_.SfdWasFound;
}

bool RecordCursor::SfdMoveNext(bool skipDeleted) { return SubfieldStep(Direction::Forward, skipDeleted); }
bool RecordCursor::SfdMovePrev(bool skipDeleted) { return SubfieldStep(Direction::Backward, skipDeleted); }

bool RecordCursor::SubfieldEnd(Direction step, bool skipDeleted) {
    // Cleared before SubfieldStep may be called below: with a flag still set, that call would go
    // back to the end of the list before stepping on.
    s_.SubfieldAtTop = false;
    s_.SubfieldAtBottom = false;
    const FieldRecord* f = CurrentField();
    if (f == nullptr) {
        SetSfdPointer(kNoIndex);
        return false;
    }
    const bool forward = step == Direction::Forward;
    SetSfdPointer(forward ? f->FirstSubfield : f->LastSubfield);
    const SubfieldRecord* sf = CurrentSubfield();
    // The end slot may be deleted, and the step then goes inward from it; when there is no slot at
    // all, the step leaves the cursor on none.
    if (skipDeleted && (sf == nullptr || sf->Deleted)) SubfieldStep(step, true);
    s_.SubfieldAtTop = false;
    s_.SubfieldAtBottom = false;
    return s_.SfdWasFound;
}

bool RecordCursor::SfdMoveFirst(bool skipDeleted) { return SubfieldEnd(Direction::Forward, skipDeleted); }
bool RecordCursor::SfdMoveLast(bool skipDeleted) { return SubfieldEnd(Direction::Backward, skipDeleted); }

bool RecordCursor::SfdMoveTop() {
    const bool found = SfdMoveFirst(true);
    s_.SubfieldAtTop = found;
    s_.SubfieldAtBottom = false;
    return found;
}

bool RecordCursor::SfdMoveBottom() {
    const bool found = SfdMoveLast(true);
    s_.SubfieldAtBottom = found;
    s_.SubfieldAtTop = false;
    return found;
}

bool RecordCursor::PrepareSubfieldSearch(std::string_view codes, std::string_view text, bool& applyPrefix,
                                         std::string& prefix) {
    s_.SubfieldAtTop = false;
    s_.SubfieldAtBottom = false;
    if (codes.empty()) {
        // Empty codes repeat the last code list, which needs both a current field and an earlier
        // search that gave codes.
        if (!s_.FldWasFound || s_.SubfieldCodeList.empty()) return false;
    } else {
        s_.SubfieldCodeList = std::string(codes);
    }
    // Unlike the field searches, an empty text does not bring back the earlier one: the search
    // then goes by the codes alone, and the stored text stays untouched.
    prefix = text.empty() ? std::string() : hooks_.ComparisonForm(text);
    applyPrefix = !prefix.empty();
    if (applyPrefix) s_.SubfieldSearchText = prefix;
    return true;
}

bool RecordCursor::CurrentSubfieldMatches(bool applyPrefix, const std::string& prefix) {
    SubfieldRecord* sf = CurrentSubfield();
    // The code list is a plain run of codes, and a subfield matches when its code occurs anywhere
    // in it: "b" is found in "abc".
    if (sf == nullptr || sf->Deleted || vb::InStr(s_.SubfieldCodeList, sf->Code) == 0) return false;
    if (!applyPrefix) return true;
    const std::string& norm = hooks_.SubfieldNorm(*CurrentField(), *sf);
    return norm.size() >= prefix.size() && norm.compare(0, prefix.size(), prefix) == 0;
}

bool RecordCursor::SfdFindFirst(std::string_view codes, std::string_view text) {
    bool apply = false;
    std::string prefix;
    if (!PrepareSubfieldSearch(codes, text, apply, prefix)) return false;
    // The moves pass over deleted subfields and start at the end of the field, so the position of
    // the cursor before the call does not matter.
    for (bool found = SfdMoveFirst(true); found; found = SfdMoveNext(true)) {
        if (CurrentSubfieldMatches(apply, prefix)) return true;
    }
    SetSfdPointer(kNoIndex);
    return false;
}

bool RecordCursor::SfdFindLast(std::string_view codes, std::string_view text) {
    bool apply = false;
    std::string prefix;
    if (!PrepareSubfieldSearch(codes, text, apply, prefix)) return false;
    for (bool found = SfdMoveLast(true); found; found = SfdMovePrev(true)) {
        if (CurrentSubfieldMatches(apply, prefix)) return true;
    }
    SetSfdPointer(kNoIndex);
    return false;
}

bool RecordCursor::SfdFindNext(std::string_view codes, std::string_view text) {
    const bool wasTop = s_.SubfieldAtTop;
    bool apply = false;
    std::string prefix;
    if (!PrepareSubfieldSearch(codes, text, apply, prefix)) return false;
    // PrepareSubfieldSearch has cleared the top flag, so SfdMoveNext would step past the first
    // subfield; after SfdMoveTop it is therefore tested here.
    if (wasTop && CurrentSubfieldMatches(apply, prefix)) return true;
    while (SfdMoveNext(true)) {
        if (CurrentSubfieldMatches(apply, prefix)) return true;
    }
    SetSfdPointer(kNoIndex);
    return false;
}

bool RecordCursor::SfdFindPrev(std::string_view codes, std::string_view text) {
    bool apply = false;
    std::string prefix;
    if (!PrepareSubfieldSearch(codes, text, apply, prefix)) return false;
    while (SfdMovePrev(true)) {
        if (CurrentSubfieldMatches(apply, prefix)) return true;
    }
    SetSfdPointer(kNoIndex);
    return false;
}

template <typename Search>
bool RecordCursor::SubfieldTest(Search search) {
    const int savedPointer = s_.SfdPointer;
    const bool savedFound = s_.SfdWasFound;
    // The search text needs no copy: the tests pass an empty text, which leaves the stored one as
    // it is.
    const std::string savedCodes = s_.SubfieldCodeList;
    const bool found = search() && s_.SfdWasFound;
    SetSfdPointer(savedPointer);
    // As in FieldTest, the flag follows the pointer, because SetSfdPointer works out its own value
    // for it.
    s_.SfdWasFound = savedFound;
    s_.SubfieldCodeList = savedCodes;
    return found;
}

bool RecordCursor::SfdTestFirst(std::string_view codes) {
    return SubfieldTest([&] { return SfdFindFirst(codes, {}); });
}
bool RecordCursor::SfdTestNext(std::string_view codes) {
    return SubfieldTest([&] { return SfdFindNext(codes, {}); });
}
bool RecordCursor::SfdTestPrev(std::string_view codes) {
    return SubfieldTest([&] { return SfdFindPrev(codes, {}); });
}

}  // namespace quillmark
