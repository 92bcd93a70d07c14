// The character-set services that loading reaches.
#include "marc/RecordIoServices.h"

#include "marc/Utf8MarcRecordClass.h"

namespace quillmark::io {

std::string CharacterizeCharacterSet(Utf8MarcRecordClass& r, const std::string& record) {
    (void)r;
    return record.size() > 9 && record[9] == 'a' ? "U" : "M";
}

}  // namespace quillmark::io
