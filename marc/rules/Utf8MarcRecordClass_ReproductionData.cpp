// The record's members for the coded data of reproductions (533 $7 and 539).
#include "marc/Utf8MarcRecordClass.h"
#include "marc/rules/ReproductionData.h"

namespace quillmark {

std::string Utf8MarcRecordClass::Convert533Sfd7To539(const std::string& s533Subfield7) const {
    return rules::Convert533Sfd7To539(s533Subfield7);
}

std::string Utf8MarcRecordClass::Convert539To533Sfd7(const std::string& sWhole539Field) const {
    return rules::Convert539To533Sfd7(sWhole539Field);
}

}  // namespace quillmark
