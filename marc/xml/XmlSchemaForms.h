// What the MODS and MADS schemas allow of texts taken from a record: the
// elements that may carry a display label, and links that must be URIs.
#pragma once

#include <string>
#include <string_view>

namespace quillmark::xml {

// Whether the schema lets an element of that name carry the displayLabel attribute.
bool ModsElementTakesDisplayLabel(std::string_view element);
bool MadsElementTakesDisplayLabel(std::string_view element);

// A link text as a URI reference, escaped for an XML document. A text that is
// already a well-formed reference stays as it is (blanks and other characters
// that readers take in a link included); otherwise every octet outside the
// unreserved characters is written as %XX, so nothing of the text is lost.
std::string XmlUriText(std::string_view text);

}  // namespace quillmark::xml
