// Construction of the record object: its defaults, its options from the record
// options file and its initial order tables.
#include "marc/Utf8MarcRecordClass.h"

namespace quillmark {

Utf8MarcRecordClass::Utf8MarcRecordClass() = default;
Utf8MarcRecordClass::~Utf8MarcRecordClass() = default;

Utf8CharClass& Utf8MarcRecordClass::CharObject() {
    if (!charObject_) charObject_ = std::make_unique<Utf8CharClass>();
    return *charObject_;
}

}  // namespace quillmark
