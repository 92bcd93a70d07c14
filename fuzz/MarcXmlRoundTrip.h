// The MARCXML round-trip check shared by the fuzz target and the MARCXML tests: a
// record read from MARCXML and written again as MARCXML reads back to the same
// fields, and its other XML documents hold no control character XML cannot take.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "marc/Utf8MarcRecordClass.h"

namespace quillmark::xml_round_trip {

// Each field's tag and text, in the record's order.
inline std::string FieldTexts(Utf8MarcRecordClass& r) {
    std::string out;
    for (r.FldMoveTop(); r.FldMoveNext(true);) out += r.FldTag() + r.FldText() + "\n";
    return out;
}

// What the record holds, whatever order the order rules gave its fields and
// subfields: each field's tag and its subfields sorted, the fields sorted.
inline std::string Content(Utf8MarcRecordClass& r) {
    std::vector<std::string> fields;
    for (r.FldMoveTop(); r.FldMoveNext(true);) {
        const std::string whole = r.FldText();
        std::vector<std::string_view> parts;
        std::string_view text = whole;
        for (std::size_t at; (at = text.find('\x1F', 1)) != std::string_view::npos; text.remove_prefix(at))
            parts.push_back(text.substr(0, at));
        parts.push_back(text);
        std::sort(parts.begin(), parts.end());
        std::string field = r.FldTag();
        for (std::string_view p : parts) field += p;
        fields.push_back(std::move(field));
    }
    std::sort(fields.begin(), fields.end());
    std::string out;
    for (const std::string& f : fields) out += f + "\n";
    return out;
}

// Empty when `text` reads as described above (or holds no record); else what
// went wrong.
inline std::string Check(const std::string& text) {
    Utf8MarcRecordClass r;
    r.XmlRecordIn(text);
    // A text without a record leaves the record empty; written out it is a
    // blank record, which reads back with the default 005 and 008.
    if (r.Leader().empty()) return {};
    const std::string document = r.XMLRecordOut(0);
    Utf8MarcRecordClass back;
    back.XmlRecordIn(document);
    // Text that was no UTF-8 is written as U+FFFD and reads back as that.
    if (document.find("\xEF\xBF\xBD") == std::string::npos) {
        if (back.MarcRecordFormat() == r.MarcRecordFormat()) {
            if (FieldTexts(back) != FieldTexts(r))
                return "read back, the fields differ:\n" + FieldTexts(r) + "---\n" + FieldTexts(back);
        } else {
            // The leader is written as the schema takes it, so a record type the
            // schema refuses (leader/06 not a letter or digit) reads back as
            // another kind of record, whose field and subfield order rules may
            // place fields and subfields otherwise than the first read did.
            // Nothing is lost, and read with the leader it was written with, the
            // record stays as it is.
            if (Content(back) != Content(r))
                return "read back as another kind of record, the content differs:\n" + Content(r) + "---\n" +
                       Content(back);
            Utf8MarcRecordClass again;
            again.XmlRecordIn(back.XMLRecordOut(0));
            if (FieldTexts(again) != FieldTexts(back))
                return "read back twice, the fields differ:\n" + FieldTexts(back) + "---\n" + FieldTexts(again);
        }
    }
    // The other documents of the record hold no control character XML cannot take.
    for (long form : {1L, 2L, 4L, 5L}) {
        for (const char c : r.XMLRecordOut(form)) {
            if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r')
                return "document " + std::to_string(form) + " holds control character " +
                       std::to_string(static_cast<int>(c));
        }
    }
    return {};
}

}  // namespace quillmark::xml_round_trip
