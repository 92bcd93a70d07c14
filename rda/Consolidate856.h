// One public note ($z) per 856 link: the scattered $3, $y and $z of each link and
// the home library's note-only 856 fields merged into it.
#pragma once

#include <string>

namespace quillmark {
class Utf8MarcRecordClass;
}

namespace quillmark::rda {

// host: the base address of the home library's web server ("" for none); links to
// it get the access statement after their note.
void Consolidate856Notes(Utf8MarcRecordClass& record, const std::string& host, const std::string& accessStatement);

// The home library's access statement for its own links.
extern const char* const kHomeLibraryAccessStatement;

}  // namespace quillmark::rda
