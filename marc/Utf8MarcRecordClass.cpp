// Construction and destruction of the record object.
#include "marc/Utf8MarcRecordClass.h"

namespace quillmark {

Utf8MarcRecordClass::Utf8MarcRecordClass() = default;
Utf8MarcRecordClass::~Utf8MarcRecordClass() = default;

}  // namespace quillmark
