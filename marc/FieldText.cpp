// Building a field's text from its subfield list.
#include "marc/FieldText.h"

#include <cstring>
#include <optional>

namespace quillmark {

namespace {

std::optional<std::string> Walk(const FieldRecord& field, std::string_view* codes) {
    auto taken = [codes](const SubfieldRecord& sf) {
        return !sf.Deleted &&
               (codes == nullptr || (!sf.Code.empty() && codes->find(sf.Code) != std::string_view::npos));
    };
    // The length first, so that the text is built in one allocation.  A list never
    // holds more entries than slots in use; more means it is damaged.
    std::size_t length = 0;
    int i = field.FirstSubfield;
    for (int steps = 0; i != kNoIndex; ++steps) {
        if (!IsSubfieldSlot(field, i) || steps > field.SubfieldCount) return std::nullopt;
        const SubfieldRecord& sf = field.Subfields[static_cast<std::size_t>(i)];
        if (taken(sf)) length += 1 + sf.Code.size() + sf.Text.size();
        i = sf.NextSubfield;
    }
    std::string out;
    out.reserve(length);
    for (i = field.FirstSubfield; i != kNoIndex;) {
        const SubfieldRecord& sf = field.Subfields[static_cast<std::size_t>(i)];
        if (taken(sf)) {
            out += kSubfieldDelimiter;
            out += sf.Code;
            out += sf.Text;
        }
        i = sf.NextSubfield;
    }
    return out;
}

bool PlainAscii(std::string_view text) {
    unsigned char any = 0;  // every octet's high bit gathered, without a test per octet
    for (const char c : text) any |= static_cast<unsigned char>(c);
    return any < 0x80;
}

}  // namespace

bool SubfieldKeepsItsBlanks(std::string_view tag, std::string_view recordFormat, std::string_view code) {
    return tag == "010" || (recordFormat == "A" && code == "0");
}

std::string_view ControlFieldData(const FieldRecord& field) {
    return IsSubfieldSlot(field, field.FirstSubfield)
               ? std::string_view(field.Subfields[static_cast<std::size_t>(field.FirstSubfield)].Text)
               : std::string_view();
}

std::string FieldText(const FieldRecord& field) {
    if (IsControlTag(field.Tag)) return std::string(ControlFieldData(field));
    return Walk(field, nullptr).value_or(std::string());
}

bool FieldTextEquals(const FieldRecord& field, std::string_view text) {
    if (IsControlTag(field.Tag)) {
        return IsSubfieldSlot(field, field.FirstSubfield)
                   ? field.Subfields[static_cast<std::size_t>(field.FirstSubfield)].Text == text
                   : text.empty();
    }
    std::size_t at = 0;
    int i = field.FirstSubfield;
    for (int steps = 0; i != kNoIndex; ++steps) {
        // A damaged list builds no text: it equals only an empty one.
        if (!IsSubfieldSlot(field, i) || steps > field.SubfieldCount) return text.empty();
        const SubfieldRecord& sf = field.Subfields[static_cast<std::size_t>(i)];
        if (!sf.Deleted) {
            const std::size_t length = 1 + sf.Code.size() + sf.Text.size();
            if (text.size() - at < length) return false;
            // The delimiter, the code (one octet, as a rule) and the data, in place.
            const char* piece = text.data() + at;
            const std::size_t codeSize = sf.Code.size();
            if (piece[0] != kSubfieldDelimiter ||
                (codeSize == 1 ? piece[1] != sf.Code[0] : std::memcmp(piece + 1, sf.Code.data(), codeSize) != 0) ||
                std::memcmp(piece + 1 + codeSize, sf.Text.data(), sf.Text.size()) != 0) {
                return false;
            }
            at += length;
        }
        i = sf.NextSubfield;
    }
    return at == text.size();
}

void AppendFieldText(const FieldRecord& field, std::string& out) {
    if (IsControlTag(field.Tag)) {
        if (IsSubfieldSlot(field, field.FirstSubfield)) {
            out += field.Subfields[static_cast<std::size_t>(field.FirstSubfield)].Text;
        }
        return;
    }
    const std::size_t had = out.size();
    const bool whole = VisitLiveSubfields(field, [&](const SubfieldRecord& sf) {
        // The delimiter and a code of one octet, the usual case, in one step.
        if (sf.Code.size() == 1) {
            const char head[] = {kSubfieldDelimiter, sf.Code.front()};
            out.append(head, sizeof head);
        } else {
            out += kSubfieldDelimiter;
            out += sf.Code;
        }
        out += sf.Text;
    });
    if (!whole) out.resize(had);  // a damaged list builds no text
}

void AppendFieldText(const FieldRecord& field, OctetBuffer& out) {
    if (IsControlTag(field.Tag)) {
        out.Append(ControlFieldData(field));
        return;
    }
    const std::size_t had = out.Size();
    const bool whole = VisitLiveSubfields(field, [&](const SubfieldRecord& sf) {
        // Room for the delimiter, the code and the text at once; a code of one
        // octet, the usual case, without a copy of its own.
        const std::size_t codeSize = sf.Code.size();
        char* at = out.Extend(1 + codeSize + sf.Text.size());
        at[0] = kSubfieldDelimiter;
        if (codeSize == 1) {
            at[1] = sf.Code.front();
        } else {
            CopyOctets(at + 1, sf.Code.data(), codeSize);
        }
        CopyOctets(at + 1 + codeSize, sf.Text.data(), sf.Text.size());
    });
    if (!whole) out.Truncate(had);  // a damaged list builds no text
}

bool FieldTextIsEmpty(const FieldRecord& field) {
    if (IsControlTag(field.Tag)) {
        return !IsSubfieldSlot(field, field.FirstSubfield) ||
               field.Subfields[static_cast<std::size_t>(field.FirstSubfield)].Text.empty();
    }
    bool any = false;
    // Each live subfield gives at least its delimiter.
    return !VisitLiveSubfields(field, [&](const SubfieldRecord&) { any = true; }) || !any;
}

bool FieldTextIsPlainAscii(const FieldRecord& field) {
    if (IsControlTag(field.Tag)) {
        return !IsSubfieldSlot(field, field.FirstSubfield) ||
               PlainAscii(field.Subfields[static_cast<std::size_t>(field.FirstSubfield)].Text);
    }
    bool plain = true;
    return !VisitLiveSubfields(field, [&](const SubfieldRecord& sf) {
        if (plain) plain = PlainAscii(sf.Code) && PlainAscii(sf.Text);
    }) || plain;
}

bool FieldTextPiecesAll(const FieldRecord& field, bool (*all)(std::string_view piece)) {
    if (IsControlTag(field.Tag)) return all(ControlFieldData(field));
    static constexpr char kDelimiter = kSubfieldDelimiter;
    bool every = true;
    // A damaged list builds no text, and "" has no piece to refuse.
    return !VisitLiveSubfields(field, [&](const SubfieldRecord& sf) {
        if (every) every = all(std::string_view(&kDelimiter, 1)) && all(sf.Code) && all(sf.Text);
    }) || every;
}

std::string FieldTextLimited(const FieldRecord& field, std::string_view codes) {
    if (IsControlTag(field.Tag)) return FieldText(field);
    return Walk(field, &codes).value_or(std::string());
}

}  // namespace quillmark
