// The text of a stored field: delimiter, code and text of each live subfield in
// list order, or the data alone for a control field.
#pragma once

#include <string>
#include <string_view>

#include "marc/FieldList.h"
#include "marc/OctetBuffer.h"
#include "marc/SubfieldDelimiter.h"

namespace quillmark {

// True when the tag names a control field (its first two characters are "00").
// Inline: the load and the writer ask it of every field.
inline bool IsControlTag(std::string_view tag) { return tag.size() >= 2 && tag[0] == '0' && tag[1] == '0'; }

// Whether the tag is the three-character tag given, compared in place: the load
// asks this of every field, and a call to compare three characters costs more
// than comparing them.
inline bool TagIs(std::string_view tag, const char (&wanted)[4]) {
    return tag.size() == 3 && tag[0] == wanted[0] && tag[1] == wanted[1] && tag[2] == wanted[2];
}

// True when a subfield may keep `code` as it is: one character, neither a blank
// nor a field or record terminator (written as a code, a terminator would end
// the field or record there for every reader).  Any other code is stored as "9".
inline bool IsUsableSubfieldCode(std::string_view code) {
    return code.size() == 1 && code[0] != ' ' && code[0] != '\x1E' && code[0] != '\x1D';
}

// True when a subfield keeps the blanks around its text as it is stored beside
// another: an LCCN's and an authority $0's blanks are part of the number.
bool SubfieldKeepsItsBlanks(std::string_view tag, std::string_view recordFormat, std::string_view code);

// The field text.  A control field (by its tag) gives the text of its first
// subfield, deleted or not.  A link outside the subfield array gives "".
std::string FieldText(const FieldRecord& field);

// Whether FieldText(field) would equal `text`, found without building it.
bool FieldTextEquals(const FieldRecord& field, std::string_view text);

// Appends FieldText(field) to `out`, without building it apart.
void AppendFieldText(const FieldRecord& field, std::string& out);
void AppendFieldText(const FieldRecord& field, OctetBuffer& out);

// Whether FieldText(field) would be empty, found without building it.
bool FieldTextIsEmpty(const FieldRecord& field);
// Whether FieldText(field) would hold no octet above 0x7F, found without building it.
bool FieldTextIsPlainAscii(const FieldRecord& field);

// Calls visit(subfield) for each live subfield in list order, as FieldText takes
// them; false when the list is damaged (FieldText then gives "").
template <typename Visit>
bool VisitLiveSubfields(const FieldRecord& field, Visit visit) {
    int i = field.FirstSubfield;
    for (int steps = 0; i != kNoIndex; ++steps) {
        if (!IsSubfieldSlot(field, i) || steps > field.SubfieldCount) return false;
        const SubfieldRecord& sf = field.Subfields[static_cast<std::size_t>(i)];
        if (!sf.Deleted) visit(sf);
        i = sf.NextSubfield;
    }
    return true;
}

// Whether `all` answers true for every piece of FieldText(field) (a data field's
// delimiters, codes and texts in turn), found without building it.
bool FieldTextPiecesAll(const FieldRecord& field, bool (*all)(std::string_view piece));

// FieldText of a field with a control tag, without a copy: its first subfield's
// text, deleted or not, or "".
std::string_view ControlFieldData(const FieldRecord& field);

// As FieldText, taking only subfields whose code occurs in `codes`.
std::string FieldTextLimited(const FieldRecord& field, std::string_view codes);

}  // namespace quillmark
