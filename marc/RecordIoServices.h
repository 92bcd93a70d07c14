// What loading a record needs of the character-set services that are not in this
// tree yet; each function stands in for the service with the answer the record
// gives a UTF-8 record.
#pragma once

#include <string>

namespace quillmark {

class Utf8MarcRecordClass;

namespace io {

// The first letter of the character set a record text is guessed to be in:
// "U" when leader/09 is "a", else "M".
std::string CharacterizeCharacterSet(Utf8MarcRecordClass& r, const std::string& record);

}  // namespace io
}  // namespace quillmark
