// The record's two cursors over the linked field and subfield lists: placing
// them, moving in list order, and finding fields by tag pattern and normalized
// text and subfields by code list and comparison-form prefix.
//
// Works on the record's storage and cursor state directly, so tests can drive it
// on hand-made field lists; what it needs of the rest of the record comes
// through CursorHooks.
#pragma once

#include <string>
#include <string_view>

#include "marc/CursorState.h"
#include "marc/FieldList.h"

namespace quillmark {

class CursorHooks {
public:
    virtual ~CursorHooks() = default;
    // A field became current (the record loads the subfield-order rule of its tag).
    virtual void FieldBecameCurrent(const FieldRecord& field) { (void)field; }
    // The whole-field normalized form of the current field.
    virtual std::string CurrentFieldNorm() { return {}; }
    // The comparison form of a search text (trimmed, scheme "V").
    virtual std::string ComparisonForm(std::string_view text) { return std::string(text); }
    // The comparison form of a subfield (made when first asked for).
    virtual const std::string& SubfieldNorm(const FieldRecord& field, SubfieldRecord& sf) {
        (void)field;
        return sf.NormText;
    }
};

class RecordCursor {
public:
    RecordCursor(FieldList& fields, CursorState& state, CursorHooks& hooks)
        : fields_(fields), s_(state), hooks_(hooks) {}

    // The current field and subfield, nullptr when there is none.
    FieldRecord* CurrentField();
    SubfieldRecord* CurrentSubfield();

    // ----- field cursor
    void SetFldPointer(int value);
    int NextFieldIndex() const;
    int PrevFieldIndex() const;
    std::string FldNextTag() const;
    std::string FldPrevTag() const;
    bool FldMoveFirst(bool skipDeleted);
    bool FldMoveNext(bool skipDeleted);
    bool FldMovePrev(bool skipDeleted);
    bool FldMoveLast(bool skipDeleted);
    bool FldMoveTop();
    bool FldMoveBottom();
    bool FldPassNext();
    void FldMakeCurrent();
    bool FldFindFirst(std::string_view tags, std::string_view text);
    bool FldFindNext(std::string_view tags, std::string_view text);
    bool FldFindPrev(std::string_view tags, std::string_view text);
    bool FldFindLast(std::string_view tags, std::string_view text);
    bool FldTestFirst(std::string_view tags);
    bool FldTestNext(std::string_view tags);
    bool FldTestPrev(std::string_view tags);
    bool FldTestLast(std::string_view tags);

    // ----- subfield cursor
    void SetSfdPointer(int value);
    int NextSubfieldIndex();
    int PrevSubfieldIndex();
    bool SfdMoveFirst(bool skipDeleted);
    bool SfdMoveLast(bool skipDeleted);
    bool SfdMoveNext(bool skipDeleted);
    bool SfdMovePrev(bool skipDeleted);
    bool SfdMoveTop();
    bool SfdMoveBottom();
    bool SfdFindFirst(std::string_view codes, std::string_view text);
    bool SfdFindNext(std::string_view codes, std::string_view text);
    bool SfdFindLast(std::string_view codes, std::string_view text);
    bool SfdFindPrev(std::string_view codes, std::string_view text);
    bool SfdTestFirst(std::string_view codes);
    bool SfdTestNext(std::string_view codes);
    bool SfdTestPrev(std::string_view codes);

private:
    enum class Direction { Forward, Backward };
    enum class TextRule { Replace, KeepWhenEmpty, ApplyOnlyGiven };

    void PlaceFldPointer(int value);
    void ClearFieldFlags();
    bool CurrentFieldIsDeleted();
    bool FieldMove(int firstPlacement, Direction step, bool skipDeleted);
    void FieldStep(Direction step);
    bool PrepareFieldSearch(std::string_view tags, std::string_view text, TextRule rule, bool& applyText);
    bool CurrentFieldMatches(bool applyText);
    bool FieldWalk(Direction step, bool testCurrentFirst, bool applyText);
    template <typename Search>
    bool FieldTest(Search search);

    bool SubfieldStep(Direction step, bool skipDeleted);
    bool SubfieldEnd(Direction step, bool skipDeleted);
    bool PrepareSubfieldSearch(std::string_view codes, std::string_view text, bool& applyPrefix,
                               std::string& prefix);
    bool CurrentSubfieldMatches(bool applyPrefix, const std::string& prefix);
    template <typename Search>
    bool SubfieldTest(Search search);

    FieldList& fields_;
    CursorState& s_;
    CursorHooks& hooks_;
};

}  // namespace quillmark
