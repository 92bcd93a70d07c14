// The record services the cursors and adding members reach.  Where a service of
// another part of the record is not in this tree yet, a small stand-in here keeps
// the callers' behaviour for plain ASCII text.
#include "marc/RecordCursorHooks.h"

#include "platform/VbString.h"

namespace quillmark {

namespace {

// Stand-in for the comparison form: ASCII letters in capitals, digits kept,
// other ASCII marks as blanks, runs of blanks collapsed.
std::string AsciiComparisonForm(std::string_view text, bool trim) {
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        char mapped = ' ';
        if (c >= 0x80 || (c >= '0' && c <= '9')) mapped = ch;
        else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) mapped = vb::UCaseChar(ch);
        if (mapped == ' ' && !out.empty() && out.back() == ' ') continue;
        out.push_back(mapped);
    }
    return trim ? vb::Trim(out) : out;
}

}  // namespace

void RecordCursorHooks::FieldBecameCurrent(const FieldRecord& field) {
    r_.LoadSubfieldOrderRuleForField(field.Tag);
}

std::string RecordCursorHooks::CurrentFieldNorm() {
    // The subfields that count for normalization, from the first $a on, each in
    // comparison form, joined by blanks.
    const FieldRecord* f = RecordCursor(r_.fields_, r_.cursor_, *this).CurrentField();
    if (f == nullptr) return {};
    const std::string codes = ListSubfieldsForNormalization(r_, f->Tag);
    std::string out;
    bool fromA = false;
    int guard = 0;
    for (int i = f->FirstSubfield; IsSubfieldSlot(*f, i) && guard <= f->SubfieldCount; ++guard) {
        const SubfieldRecord& sf = f->Subfields[static_cast<std::size_t>(i)];
        i = sf.NextSubfield;
        if (sf.Deleted) continue;
        if (sf.Code == "a") fromA = true;
        if (!fromA || vb::InStr(codes, sf.Code) == 0) continue;
        const std::string norm = NormString(r_, sf.Text, true, "V");
        if (norm.empty()) continue;
        if (!out.empty()) out += ' ';
        out += norm;
    }
    return out;
}

std::string RecordCursorHooks::ComparisonForm(std::string_view text) { return NormString(r_, text, true, "V"); }

std::string RecordCursorHooks::NormString(Utf8MarcRecordClass& r, std::string_view text, bool trim,
                                          std::string_view scheme) {
    (void)r;
    (void)scheme;
    return AsciiComparisonForm(text, trim);
}

std::string RecordCursorHooks::NormStringNaco(Utf8MarcRecordClass& r, std::string_view text,
                                              std::string_view tag, std::string_view code) {
    (void)tag;
    (void)code;
    return NormString(r, text, true, "P");
}

std::string RecordCursorHooks::ListSubfieldsForNormalization(Utf8MarcRecordClass& r, std::string_view tag) {
    (void)r;
    (void)tag;
    return "abcdefghijklmnopqrstuvwxyz";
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
    (void)r;
    (void)format;
    (void)tag;
    (void)indicators;
    return text;
}

}  // namespace quillmark
