// The subfield delimiter of MARC 21 field text (ISO 2709's unit separator, 0x1F):
// the one definition that every part of the record code uses.
#pragma once

namespace quillmark {

inline constexpr char kSubfieldDelimiter = '\x1F';

}  // namespace quillmark
