// What loading, writing and starting records need of the record's other services
// (options, order reports, character sets), gathered in one place.  Where such a
// service is not in this tree yet, the function here stands in for it with the
// value the record has by default.
#pragma once

#include <string>

namespace quillmark {

class Utf8MarcRecordClass;

namespace io {

// Option RemoveDuplicative035Fields (default on).
bool RemoveDuplicative035Fields(Utf8MarcRecordClass& r);
// Option RdaReCast502Fields (default off).
bool RdaReCast502Fields(Utf8MarcRecordClass& r);
// The blank-separated codes of national authority institutions, in comparison form.
std::string NationalAuthorityInstitutions(Utf8MarcRecordClass& r);
// The CharacterSetIn setting given by the caller (default "U").
std::string CharacterSetInSetting(Utf8MarcRecordClass& r);
// The first letter of the character set a record text is guessed to be in.
std::string CharacterizeCharacterSet(Utf8MarcRecordClass& r, const std::string& record);
// The record is held and written in UTF-8.
bool Utf8Mode(Utf8MarcRecordClass& r);
// The field's sort key from its tag, indicators and text (BuildFieldOrderKey).
std::string FieldOrderKey(Utf8MarcRecordClass& r, const std::string& tag, const std::string& indicators,
                          const std::string& text);
// Order report MarcRecordModified.
void MarkRecordModified(Utf8MarcRecordClass& r);
// Clears the order and change reports a load or new record starts from.
void ClearOrderReports(Utf8MarcRecordClass& r);

}  // namespace io
}  // namespace quillmark
