// The record's filing form of its current field; the work is in marc/rules/FieldSortingForm.h.
#include "marc/Utf8MarcRecordClass.h"
#include "marc/rules/FieldSortingForm.h"

namespace quillmark {

std::string Utf8MarcRecordClass::FldSortingForm(bool bIncludeRedundantSubfieldC) {
    return rules::FieldSortingForm(*this, bIncludeRedundantSubfieldC);
}

}  // namespace quillmark
