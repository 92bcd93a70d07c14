// Expansion of abbreviated relator terms ($e, and $j of meetings) in name
// headings, from the table "RdaSubfieldEAbbreviations.txt".
#pragma once

#include <string>

namespace quillmark {
class Utf8MarcRecordClass;
}

namespace quillmark::rda {

// Reads the table once for the process from folder + "RdaSubfieldEAbbreviations.txt";
// false when it could not be read (the table then stays empty for the process).
bool LoadSubfieldEAbbreviations(const std::string& folder, Utf8MarcRecordClass& record);

// Rewrites the relator terms of the record's name headings and reports what it
// cannot handle in the message list.  Without a table nothing is rewritten, and
// the missing file is reported once.
void ExpandRelatorTerms(Utf8MarcRecordClass& record, const std::string& folder);

}  // namespace quillmark::rda
