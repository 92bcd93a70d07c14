// Decoding of the character references in a text taken from XML or HTML: the
// HTML 4.01 names with XML's "apos" (accented letters decomposed, typographic
// characters as plain ASCII) and, when asked, numeric references.
#pragma once

#include <string>
#include <string_view>

namespace quillmark::xml {

struct XmlEntity {
    std::string_view name;
    std::string_view replacement;
};

struct XmlEntityDecimal {
    long number;
    std::string_view replacement;
};

// The replacement of a reference name ("eacute", "#233"), or null when the name
// is not in the table.
const std::string_view* EntityReplacement(std::string_view name);

// The text with its references decoded from right to left, the UTF-8 no-break
// space as a blank and carriage returns and line feeds removed.  With
// `numeric`, references outside the table are read as decimal ("&#233;") or
// hexadecimal ("&#xE9;", "&xE9;") code points; a reference to a surrogate, to a
// value beyond U+10FFFF, to NUL or to a C0 control other than TAB, LF and CR
// (the MARC delimiter and terminators among them) stays as it is written.
std::string DecodeCharacterReferences(std::string_view text, bool numeric);

}  // namespace quillmark::xml
