// Decomposition of UTF-8 text as records arrive: precomposed letters into base
// letter and mark, the double-width marks into half pairs, and stray
// Windows-1252 bytes (not valid UTF-8) into their decomposed UTF-8 form.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace quillmark::translation {

// Gives the replacement of one multi-octet UTF-8 character, or false.
using CharacterSubstitution = std::function<bool(std::string_view, std::string&)>;

// `changed` is cleared first and set when anything changed; then runs of blanks
// are collapsed to one.
std::string DecomposeUnicodeCharactersInString(std::string_view field, bool& changed,
                                               const CharacterSubstitution& substitute);

// Whether the substitution tables replace one character of more than one octet:
// what marc8::SubstituteCharacter(ch) answers, read for a character of two or
// three octets from one bit per character of the Basic Multilingual Plane.
bool SubstitutionReplaces(std::string_view ch);

// Whether DecomposeUnicodeCharactersInString leaves `text` as it is, settled in one
// forward pass with no copy: every octet above 0x7F belongs to a lead octet
// (0xC0-0xF7) and the continuation octets it announces, no character is a
// double-width mark, and `substituted` refuses every character of more than one
// octet.  `first` is then the first such character (the last one the
// decomposition hands to its substitution), or empty.  False settles nothing:
// the decomposition is to be run.
bool DecompositionLeavesAsItIs(std::string_view text, bool (*substituted)(std::string_view),
                               std::string_view& first);

}  // namespace quillmark::translation
