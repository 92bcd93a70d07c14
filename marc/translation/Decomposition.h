// Decomposition of UTF-8 text as records arrive: precomposed letters into base
// letter and mark, the double-width marks into half pairs, and stray
// Windows-1252 bytes (not valid UTF-8) into their decomposed UTF-8 form.
#pragma once

#include <string>
#include <string_view>

#include "marc/FieldList.h"

namespace quillmark::translation {

// Each whole character of more than one octet but the double-width marks is
// replaced as the substitution tables say (marc8::SubstituteCharacter).
// `changed` is cleared first and set when anything changed; then runs of blanks
// are collapsed to one.  `lastLookedUp`, when given, receives the last character
// looked up in the tables (the walk goes from the end: the first such character
// of the text), or is left as it was when none was.
std::string DecomposeUnicodeCharactersInString(std::string_view field, bool& changed,
                                               std::string* lastLookedUp = nullptr);

// Whether the substitution tables replace one character of more than one octet:
// what marc8::SubstituteCharacter(ch) answers, read for a character of two or
// three octets from one bit per character of the Basic Multilingual Plane.
bool SubstitutionReplaces(std::string_view ch);

// Whether DecomposeUnicodeCharactersInString leaves `text` as it is, settled in one
// forward pass with no copy: every octet above 0x7F belongs to a lead octet
// (0xC0-0xF7) and the continuation octets it announces, and no character is a
// double-width mark or one the tables replace (one table of the Basic
// Multilingual Plane marks both).  `first` is then the first character of more
// than one octet (the last one the decomposition looks up), or empty.  False
// settles nothing: the decomposition is to be run.
bool DecompositionLeavesAsItIs(std::string_view text, std::string_view& first);

// As DecompositionLeavesAsItIs for FieldText(field), read piece by piece (codes
// and texts in turn) without building it: a character cut between two pieces
// settles nothing.  A damaged subfield list builds no text, which is left as it is.
bool DecompositionLeavesFieldAsItIs(const FieldRecord& field, std::string_view& first);

}  // namespace quillmark::translation
