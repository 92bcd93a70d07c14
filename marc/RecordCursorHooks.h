// What the record's cursor, access and adding members need of the record's other
// services (normalization, order rules, options), gathered in one place so those
// members stay thin and the services can be swapped in as they come.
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
