// What the record's cursor, access and adding members need of the record's other
// services (normalization, order rules and their reports, options, character
// sets), gathered in one place so those members stay thin.
#pragma once

#include <string>
#include <string_view>

#include "marc/RecordCursor.h"
#include "marc/Utf8MarcRecordClass.h"

namespace quillmark {

class RecordCursorHooks : public CursorHooks {
public:
    explicit RecordCursorHooks(Utf8MarcRecordClass& record) : r_(record) {}

    void FieldBecameCurrent(const FieldRecord& field) override;
    std::string CurrentFieldNorm() override;
    std::string ComparisonForm(std::string_view text) override;

    // The record's storage, for the members defined outside the class file.
    static FieldList& Fields(Utf8MarcRecordClass& r) { return r.fields_; }
    static CursorState& State(Utf8MarcRecordClass& r) { return r.cursor_; }

    // NormString(text, trim, scheme) of the text services.
    static std::string NormString(Utf8MarcRecordClass& r, std::string_view text, bool trim,
                                  std::string_view scheme);
    // NormStringNaco(text, True, "P", format, tag, code).
    static std::string NormStringNaco(Utf8MarcRecordClass& r, std::string_view text, std::string_view tag,
                                      std::string_view code);
    // The subfield codes that count when the field is normalized.
    static std::string ListSubfieldsForNormalization(Utf8MarcRecordClass& r, std::string_view tag);

    // Assigning CharacterSetOut, which translates a loaded or started record.
    static void AssignCharacterSetOut(Utf8MarcRecordClass& r, const std::string& value);

    // Gives a control field's data subfield its text and the cached forms of it.
    static void SetControlData(Utf8MarcRecordClass& r, FieldRecord& field, SubfieldRecord& data,
                               const std::string& text);

    // ----- order rules and their switches and reports
    static void LoadSubfieldOrderRuleForField(Utf8MarcRecordClass& r, const std::string& tag);
    static std::string BuildFieldOrderKey(Utf8MarcRecordClass& r, const std::string& tag,
                                          const std::string& indicators, const std::string& text);
    struct OrderPlace {
        int Position = 1;
        int Kind = 2;
        std::string PartCodes;
    };
    static OrderPlace FindSubfieldOrderRule(Utf8MarcRecordClass& r, const std::string& code, bool tPrecedes);
    // The place stored with the subfield at `index` of the field, or for one a load
    // built straight into its slot, the place the rule of the field's tag gives it
    // after the subfields of the slots before it (as that load stored them); the
    // record's current rule stays as it was.
    static OrderPlace SubfieldOrderPlaceOf(Utf8MarcRecordClass& r, const FieldRecord& field, int index);
    static int CompareSubfieldOrder(Utf8MarcRecordClass& r, const FieldRecord& field, int index);
    // The PairLinkedFields flag of the record's format group.
    static bool PairLinkedFields(Utf8MarcRecordClass& r);
    // The sort method of the authority field-order rule numbered by the key's first
    // three characters (0 when there is no such rule).
    static int AuthorityRuleMethod(Utf8MarcRecordClass& r, const std::string& sortKey);
    static bool TestFieldOrder(Utf8MarcRecordClass& r);
    static bool TestSubfieldOrder(Utf8MarcRecordClass& r);
    static bool MakeNoChange(Utf8MarcRecordClass& r);
    static bool PreserveLeadingNumericSubfields(Utf8MarcRecordClass& r);
    static void NoteMarcRecordModified(Utf8MarcRecordClass& r);
    static void NoteFldsOutOfOrder(Utf8MarcRecordClass& r);
    // A subfield out of order: shifted (moved) or only reported.  The field's tag
    // joins FldsWithSfdsOutOfOrder; `trim` strips the list's edge blanks after.
    static void NoteSubfieldOutOfOrder(Utf8MarcRecordClass& r, const std::string& tag, bool moved, bool trim);

    // ----- options
    static bool RemoveDuplicateOclcNumbers(Utf8MarcRecordClass& r);
    static bool RemoveOclcAlphabeticPrefix(Utf8MarcRecordClass& r);
    static bool OclcNumbersHaveLeadingZeroes(Utf8MarcRecordClass& r);
    static bool ForceInvalidIndicatorValues(Utf8MarcRecordClass& r);
    static std::string Nuc(Utf8MarcRecordClass& r);
    static std::string NucSearchText(Utf8MarcRecordClass& r);

    // ----- text services
    static std::string RemoveNonfilingCharacters(Utf8MarcRecordClass& r, const std::string& format,
                                                 const std::string& tag, std::string indicators,
                                                 const std::string& text);
    static std::string Format(Utf8MarcRecordClass& r) { return r.marcRecordFormat_; }
    static std::string LeaderOf(Utf8MarcRecordClass& r) { return r.leader_; }
    static bool& SplittingField(Utf8MarcRecordClass& r) { return r.splittingField_; }
    static bool& SubfieldShiftNested(Utf8MarcRecordClass& r) { return r.subfieldShiftNested_; }
    // The roads of loads and rewrites that tests switch off to compare a fast road
    // with the plain one (every loaded field added by FldAdd, every rewritten field
    // split afresh).
    static void UseTestPolicy(Utf8MarcRecordClass& r, const RecordTestPolicy& policy) {
        r.EditSettings().TestPolicy = policy;
    }

    // The record's private rewriting and OCLC members, for the editing members
    // built elsewhere and for tests.
    static void ReplaceCurrentField(Utf8MarcRecordClass& r, const std::string& tag, const std::string& indicators,
                                    const std::string& text) {
        r.ReplaceCurrentField(tag, indicators, text);
    }
    static bool NormalizeOclcNumber(Utf8MarcRecordClass& r, const std::string& text, std::string& normalized) {
        return r.NormalizeOclcNumber(text, normalized);
    }

    // A subfield just stored: its comparison forms are made by `road` from `source`
    // (empty: from its Text) when first read, under the record's settings of now.
    static void NoteFormsToMake(Utf8MarcRecordClass& r, SubfieldRecord& sf, SubfieldFormsRoad road,
                                std::string_view source = {});
    // Make the comparison form, and the NACO form, noted and still to be made.  Each
    // is made only when first read: most readers want the comparison form alone.
    static void MakeNormForm(Utf8MarcRecordClass& r, const FieldRecord& field, SubfieldRecord& sf);
    static void MakeNacoForm(Utf8MarcRecordClass& r, const FieldRecord& field, SubfieldRecord& sf);
    // Makes both forms that are still to be made.
    static void MakeForms(Utf8MarcRecordClass& r, const FieldRecord& field, SubfieldRecord& sf) {
        if (sf.FormsRoad != kFormsMade) MakeNacoForm(r, field, sf);
    }
    static const std::string& NormTextOf(Utf8MarcRecordClass& r, const FieldRecord& field, SubfieldRecord& sf) {
        if (sf.FormsRoad != kFormsMade && (sf.FormsRoad & kFormsNacoOnly) == 0) MakeNormForm(r, field, sf);
        return sf.NormText;
    }
    static const std::string& NacoTextOf(Utf8MarcRecordClass& r, const FieldRecord& field, SubfieldRecord& sf) {
        if (sf.FormsRoad != kFormsMade) MakeNacoForm(r, field, sf);
        return sf.NacoText;
    }
    const std::string& SubfieldNorm(const FieldRecord& field, SubfieldRecord& sf) override {
        return NormTextOf(r_, field, sf);
    }

private:
    Utf8MarcRecordClass& r_;
};

// A cursor over the record, with its hooks alive for the call.
template <typename F>
auto WithCursor(Utf8MarcRecordClass& r, F f) {
    RecordCursorHooks hooks(r);
    RecordCursor cursor(RecordCursorHooks::Fields(r), RecordCursorHooks::State(r), hooks);
    return f(cursor);
}

}  // namespace quillmark
