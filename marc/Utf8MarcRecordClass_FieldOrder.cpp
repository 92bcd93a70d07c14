// The record's field-order rules and sort keys, forwarded to the rule tables.
#include "marc/FieldSortKey.h"
#include "marc/Utf8MarcRecordClass.h"
#include "platform/VbString.h"

namespace quillmark {

// Ignored without notice while the record holds fields. Fields keep the sort key they were given
// on insertion, and later insertions compare against it, so rules changed midway would mix keys
// made under different tables.
void Utf8MarcRecordClass::ClearFldOrder(std::string_view sMarcFormat) {
    if (HoldsFields()) return;
    const FormatGroup g = FormatGroupOf(sMarcFormat);
    EditSettings().FieldOrder.Clear(g);
    MarkOrderTablesChanged(g);
}

// Rules must be in place before the first field is added, since the call does nothing afterwards.
// The format name only selects the group; the tag range and method are passed on as given.
void Utf8MarcRecordClass::SetFldOrder(std::string_view sMarcFormat, std::string_view sBeginTag,
                                      std::string_view sEndTag, int iSortMethod) {
    if (HoldsFields()) return;
    EditSettings().FieldOrder.Add(FormatGroupOf(sMarcFormat), sBeginTag, sEndTag, iSortMethod);
}

// Installs the built-in rules for one group and marks only that group as changed, so the tables of
// the other groups stay as they are. The three methods below follow the same steps for their own
// group.
void Utf8MarcRecordClass::SetDefaultFldOrderAuth() {
    if (HoldsFields()) return;
    EditSettings().FieldOrder.InstallBuiltIn(FormatGroup::Authority);
    MarkOrderTablesChanged(FormatGroup::Authority);
}

void Utf8MarcRecordClass::SetDefaultFldOrderBib() {
    if (HoldsFields()) return;
    EditSettings().FieldOrder.InstallBuiltIn(FormatGroup::Bibliographic);
    MarkOrderTablesChanged(FormatGroup::Bibliographic);
}

void Utf8MarcRecordClass::SetDefaultFldOrderHold() {
    if (HoldsFields()) return;
    EditSettings().FieldOrder.InstallBuiltIn(FormatGroup::Holdings);
    MarkOrderTablesChanged(FormatGroup::Holdings);
}

void Utf8MarcRecordClass::SetDefaultFldOrderOther() {
    if (HoldsFields()) return;
    EditSettings().FieldOrder.InstallBuiltIn(FormatGroup::Other);
    MarkOrderTablesChanged(FormatGroup::Other);
}

// Keeps one digit from the trimmed value and falls back to "9": " 12 " gives "1", while "x5" and
// an empty value both give "9". The size test comes first so that first[0] is read only when a
// character exists.
void Utf8MarcRecordClass::SortingIndicatorFor653Field(std::string_view value) {
    const std::string first = vb::Left(vb::Trim(value), 1);
    sortingIndicatorFor653Field_ = (first.size() == 1 && first[0] >= '0' && first[0] <= '9') ? first : "9";
}

int Utf8MarcRecordClass::FieldOrderMethodCode(std::string_view keyword) const {
    return quillmark::FieldOrderMethodCode(keyword);
}

// The group is worked out once, so the table that is read and the table marked as changed are the
// same.
void Utf8MarcRecordClass::ReadFieldOrderSection(std::string_view sMarcFormat, std::string_view file) {
    if (HoldsFields()) return;
    const FormatGroup g = FormatGroupOf(sMarcFormat);
    EditSettings().FieldOrder.ReadFromFile(g, file);
    MarkOrderTablesChanged(g);
}

void Utf8MarcRecordClass::EnsureGenericFieldOrderRule(FormatGroup group) {
    // Asked at every new record: a table that closes with the rule already is left as it is.
    if (FieldOrder().EndsWithGenericRule(group)) return;
    EditSettings().FieldOrder.EnsureGenericRule(group);
}

// An empty table receives the whole built-in set. A table that already has rules keeps them and
// gains at most the generic closing rule.
void Utf8MarcRecordClass::PrepareFieldOrderTable(FormatGroup group) {
    if (FieldOrder().Table(group).empty()) EditSettings().FieldOrder.InstallBuiltIn(group);
    else EnsureGenericFieldOrderRule(group);
}

// Bundles the rules, the loaded group and the record's own sorting values for the free function,
// which has no access to the record. The lambda lends it NormString, and the qualifier picks the
// free function over this member.
std::string Utf8MarcRecordClass::FieldSortKey(int ruleNumber, int method, std::string_view tag,
                                              std::string_view indicators, std::string_view fieldText) {
    const SortKeyContext context{FieldOrder(), LoadedGroup(), sortingIndicatorFor653Field_, nuc_, nucSearchText_,
                                 [this](std::string_view text) { return NormString(text, true, "V"); }};
    return quillmark::FieldSortKey(context, ruleNumber, method, tag, indicators, fieldText);
}

// For callers that have no use for the flag; it goes into a local and is dropped.
std::string Utf8MarcRecordClass::BuildFieldOrderKey(std::string_view tag, std::string_view indicators,
                                                    std::string_view fieldText) {
    bool setFree = false;
    return BuildFieldOrderKey(tag, indicators, fieldText, setFree);
}

std::string Utf8MarcRecordClass::BuildFieldOrderKey(std::string_view tag, std::string_view indicators,
                                                    std::string_view fieldText, bool& setFree) {
    LoadSubfieldOrderRuleForField(tag);
    // Starts true and is cleared by the lambda below, so on return it is true only if the key was
    // built without a call to the normalizer. The caller's earlier value is overwritten.
    setFree = true;
    const SortKeyContext context{FieldOrder(), LoadedGroup(), sortingIndicatorFor653Field_, nuc_, nucSearchText_,
                                 [this, &setFree](std::string_view text) {
                                     setFree = false;
                                     return NormString(text, true, "V");
                                 }};
    return quillmark::BuildFieldOrderKey(context, tag, indicators, fieldText);
}

// Matches one exact capital letter: "b" or "BIB" yields an empty string, and so does any request
// for the Other group.
std::string Utf8MarcRecordClass::SummarizeFieldOrderInstructions(std::string_view sType) const {
    if (sType == "A") return FieldOrder().Summary(FormatGroup::Authority);
    if (sType == "B") return FieldOrder().Summary(FormatGroup::Bibliographic);
    if (sType == "H") return FieldOrder().Summary(FormatGroup::Holdings);
    return "";
}

}  // namespace quillmark
