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

}  // namespace quillmark::translation
