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

void RecordCursorHooks::FieldBecameCurrent(const FieldRecord& field) { (void)field; }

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

}  // namespace quillmark
