// The record services that loading, writing and new records reach.
#include "marc/RecordIoServices.h"

#include "marc/Utf8MarcRecordClass.h"

namespace quillmark::io {

bool RemoveDuplicative035Fields(Utf8MarcRecordClass& r) {
    (void)r;
    return true;
}

bool RdaReCast502Fields(Utf8MarcRecordClass& r) {
    (void)r;
    return false;
}

std::string NationalAuthorityInstitutions(Utf8MarcRecordClass& r) {
    (void)r;
    return "DLC DNLM CMALG V";
}

std::string CharacterSetInSetting(Utf8MarcRecordClass& r) {
    (void)r;
    return "U";
}

std::string CharacterizeCharacterSet(Utf8MarcRecordClass& r, const std::string& record) {
    (void)r;
    return record.size() > 9 && record[9] == 'a' ? "U" : "M";
}

bool Utf8Mode(Utf8MarcRecordClass& r) {
    (void)r;
    return true;
}

std::string FieldOrderKey(Utf8MarcRecordClass& r, const std::string& tag, const std::string& indicators,
                          const std::string& text) {
    (void)r;
    (void)indicators;
    (void)text;
    return tag;
}

void MarkRecordModified(Utf8MarcRecordClass& r) { (void)r; }

void ClearOrderReports(Utf8MarcRecordClass& r) { (void)r; }

}  // namespace quillmark::io
