// The character-set letters of a record object and the census of a record's
// bytes that guesses which MARC-8 byte convention (or UTF-8) it is written in.
#pragma once

#include <string>
#include <string_view>

namespace quillmark::translation {

// True for the letters `CharacterSetIn` accepts: "V", "O", "M", "U" and "L".
bool IsDeclarableCharacterSet(char letter);

// 005, 006, 007 or 008: the coded fields no translation of the record touches.
bool IsFixedLengthTag(std::string_view tag);

// The census: "U" when leader/09 is "a"; otherwise "M", "O", "V", "Y" (fits "M" and
// "V") or "X" (fits "O" and "V") from the bytes after the 24-character leader,
// followed by " Illegal character(s): " and the decimal codes of the bytes that
// no convention allows.
std::string CharacterizeCharacterSet(std::string_view record, char leader09);

}  // namespace quillmark::translation
