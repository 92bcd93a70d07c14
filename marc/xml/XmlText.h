// The element writers every XML document of a record shares: quoting, tags, and
// the one escaper through which every text taken from a record passes.
#pragma once

#include <string>
#include <string_view>

namespace quillmark::xml {

// The text between double quotes, nothing escaped.
std::string AddQuotes(std::string_view text);

// "<" + tag + ">" + text + "</" + name + ">", the name being the tag up to its
// first blank (so a tag may carry attributes); the text is placed as it is.
std::string XmlTags(std::string_view tag, std::string_view text);

// The text made safe for an XML document: "<", ">", "&", '"' and "'" as their
// predefined entities, a carriage return as a character reference (so that it
// reads back as itself), and everything XML cannot hold as U+FFFD: octets that
// are not well-formed UTF-8, surrogates, U+FFFE and U+FFFF, and the C0 controls
// other than TAB, LF and CR.
std::string XmlConditionText(std::string_view text);

// The smaller of two positions where 0 means not found: the other one when
// either is 0, 0 only when both are.
long LesserNonZero(long lNumeral1, long lNumeral2);

}  // namespace quillmark::xml
