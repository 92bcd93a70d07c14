// Expansion of abbreviated relator terms ($e, and $j of meetings) in name
// headings, from the table "RdaSubfieldEAbbreviations.txt".
#pragma once

#include <functional>
#include <map>
#include <string>

namespace quillmark {
class Utf8MarcRecordClass;
}

namespace quillmark::rda {

// The relator terms of one configuration folder: comparison form -> term to write
// ("x:term" writes term under code x).  The object of the RDA changes holds one, so
// each profile's folder gives its own terms.
struct RelatorTermTable {
    bool Loaded = false;
    bool Opened = false;  // whether the file of the folder could be opened
    std::string Folder;   // the folder the table was read for
    std::map<std::string, std::string, std::less<>> Terms;
};

// Reads folder + "RdaSubfieldEAbbreviations.txt" into the table unless it was read
// for that folder already; false when the file cannot be opened (the table is then
// empty, and every term is reported as not recognised).
bool LoadSubfieldEAbbreviations(RelatorTermTable& table, const std::string& folder, Utf8MarcRecordClass& record);

// Rewrites the relator terms of the record's name headings from the table of the
// folder and reports what it cannot handle in the message list.
void ExpandRelatorTerms(Utf8MarcRecordClass& record, const std::string& folder, RelatorTermTable& table);

}  // namespace quillmark::rda
