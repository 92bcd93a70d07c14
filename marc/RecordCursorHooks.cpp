// The record services the cursors and adding members reach.
#include "marc/RecordCursorHooks.h"

#include "platform/VbString.h"

namespace quillmark {

namespace {

// Sets the record's normalization scheme for one call and puts the old one back.
class SchemeForCall {
public:
    SchemeForCall(Utf8MarcRecordClass& r, std::string_view scheme) : r_(r), saved_(r.NormalizationScheme()) {
        if (scheme != saved_) r_.NormalizationScheme(scheme);
    }
    ~SchemeForCall() {
        if (r_.NormalizationScheme() != saved_) r_.NormalizationScheme(saved_);
    }
    SchemeForCall(const SchemeForCall&) = delete;
    SchemeForCall& operator=(const SchemeForCall&) = delete;

private:
    Utf8MarcRecordClass& r_;
    std::string saved_;
};

}  // namespace

void RecordCursorHooks::FieldBecameCurrent(const FieldRecord& field) {
    r_.LoadSubfieldOrderRuleForField(field.Tag);
}

std::string RecordCursorHooks::CurrentFieldNorm() { return r_.FldNorm(); }

std::string RecordCursorHooks::ComparisonForm(std::string_view text) { return NormString(r_, text, true, "V"); }

std::string RecordCursorHooks::NormString(Utf8MarcRecordClass& r, std::string_view text, bool trim,
                                          std::string_view scheme) {
    // The comparison form follows the record's scheme; it is set for the call so
    // that a cached form is the same whichever road its subfield came by.
    SchemeForCall scope(r, scheme);
    return r.NormString(text, trim, scheme);
}

std::string RecordCursorHooks::NormStringNaco(Utf8MarcRecordClass& r, std::string_view text,
                                              std::string_view tag, std::string_view code) {
    SchemeForCall scope(r, "P");
    return r.NormStringNaco(text, true, "P", r.marcRecordFormat_, tag, code);
}

std::string RecordCursorHooks::ListSubfieldsForNormalization(Utf8MarcRecordClass& r, std::string_view tag) {
    return r.ListSubfieldsForNormalization(r.marcRecordFormat_, tag);
}

void RecordCursorHooks::AssignCharacterSetOut(Utf8MarcRecordClass& r, const std::string& value) {
    r.CharacterSetOut(value);
}

void RecordCursorHooks::SetControlData(Utf8MarcRecordClass& r, FieldRecord& field, SubfieldRecord& data,
                                       const std::string& text) {
    data.Text = text;
    data.NacoText = NormStringNaco(r, text, field.Tag, data.Code);
    data.NormText = NormString(r, text, true, "V");
}

// ----- order rules

void RecordCursorHooks::LoadSubfieldOrderRuleForField(Utf8MarcRecordClass& r, const std::string& tag) {
    r.LoadSubfieldOrderRuleForField(tag);
}

std::string RecordCursorHooks::BuildFieldOrderKey(Utf8MarcRecordClass& r, const std::string& tag,
                                                  const std::string& indicators, const std::string& text) {
    return r.BuildFieldOrderKey(tag, indicators, text);
}

RecordCursorHooks::OrderPlace RecordCursorHooks::FindSubfieldOrderRule(Utf8MarcRecordClass& r,
                                                                       const std::string& code, bool tPrecedes) {
    OrderPlace place;
    int matchCount = 0;
    r.FindSubfieldOrderRule(code, place.Position, place.Kind, place.PartCodes, matchCount, tPrecedes);
    return place;
}

int RecordCursorHooks::CompareSubfieldOrder(Utf8MarcRecordClass& r, const FieldRecord& field, int index) {
    return r.CompareSubfieldOrder(field, index);
}

bool RecordCursorHooks::PairLinkedFields(Utf8MarcRecordClass& r) {
    return r.fieldOrder_.Pairing(r.LoadedGroup()).PairLinkedFields;
}

int RecordCursorHooks::AuthorityRuleMethod(Utf8MarcRecordClass& r, const std::string& sortKey) {
    const auto& table = r.fieldOrder_.Table(FormatGroup::Authority);
    const double number = vb::Val(vb::Left(sortKey, 3));
    if (number < 1 || number > static_cast<double>(table.size())) return 0;
    return table[static_cast<std::size_t>(number) - 1].SortMethod;
}

bool RecordCursorHooks::TestFieldOrder(Utf8MarcRecordClass& r) { return r.TestFieldOrder(); }
bool RecordCursorHooks::TestSubfieldOrder(Utf8MarcRecordClass& r) { return r.TestSubfieldOrder(); }
bool RecordCursorHooks::MakeNoChange(Utf8MarcRecordClass& r) { return r.MakeNoChange(); }
bool RecordCursorHooks::PreserveLeadingNumericSubfields(Utf8MarcRecordClass& r) {
    return r.PreserveLeadingNumericSubfields();
}
void RecordCursorHooks::NoteMarcRecordModified(Utf8MarcRecordClass& r) { r.marcRecordModified_ = true; }
void RecordCursorHooks::NoteFldsOutOfOrder(Utf8MarcRecordClass& r) { r.fldsOutOfOrder_ = true; }

void RecordCursorHooks::NoteSubfieldOutOfOrder(Utf8MarcRecordClass& r, const std::string& tag, bool moved,
                                               bool trim) {
    if (moved) r.sfdOrderChanged_ = true;
    else r.subfieldsOutOfOrder_ = true;
    std::string& list = r.fldsWithSfdsOutOfOrder_;
    if (vb::InStr(list, tag) == 0) list += " " + tag;
    if (trim) list = vb::Trim(list);
}

// ----- options

bool RecordCursorHooks::RemoveDuplicateOclcNumbers(Utf8MarcRecordClass& r) { return r.RemoveDuplicateOclcNumbers(); }
bool RecordCursorHooks::RemoveOclcAlphabeticPrefix(Utf8MarcRecordClass& r) { return r.RemoveOclcAlphabeticPrefix(); }
bool RecordCursorHooks::OclcNumbersHaveLeadingZeroes(Utf8MarcRecordClass& r) {
    return r.OclcNumbersHaveLeadingZeroes();
}
bool RecordCursorHooks::ForceInvalidIndicatorValues(Utf8MarcRecordClass& r) {
    return r.ForceInvalidIndicatorValues();
}
std::string RecordCursorHooks::Nuc(Utf8MarcRecordClass& r) { return r.Nuc(); }
std::string RecordCursorHooks::NucSearchText(Utf8MarcRecordClass& r) { return r.NucSearchText(); }

std::string RecordCursorHooks::RemoveNonfilingCharacters(Utf8MarcRecordClass& r, const std::string& format,
                                                         const std::string& tag, std::string indicators,
                                                         const std::string& text) {
    return r.RemoveNonfilingCharacters(format, tag, indicators, text, true);
}

}  // namespace quillmark
