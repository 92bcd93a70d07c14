// A lenient reader of MARCXML text: records with their leader, control fields
// and data fields, found by element name in the MARC 21 slim namespace (or with
// the "marc:" or "marcxml:" prefix, or no prefix).  Comments, CDATA sections,
// processing instructions, a DOCTYPE, self-closing elements, single or double
// quotes and blanks around "=" are all read; elements without what they need
// (a tag, a code, an end) are passed over.  No entity is expanded, no DTD or
// other file is read: element texts come back as written, with references in
// place and the content of CDATA sections escaped, for the record's own
// character-reference decoding.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quillmark::xml {

struct MarcXmlSubfield {
    char code = ' ';
    std::string text;
};

struct MarcXmlField {
    std::string tag;
    bool control = false;
    char ind1 = ' ';
    char ind2 = ' ';
    std::string data;  // control fields
    std::vector<MarcXmlSubfield> subfields;
};

struct MarcXmlRecord {
    bool hasLeader = false;
    std::string leader;
    std::vector<MarcXmlField> fields;  // in document order
    std::size_t begin = 0;              // octet range of the record element in the text
    std::size_t end = 0;
};

// Every record of the text, in order.  Leader and fields outside any record
// element count as one record.
std::vector<MarcXmlRecord> ReadMarcXml(std::string_view text);

// Each record of a MARCXML document as a document of its own, with the
// namespace declarations of the whole document, so that each can be given to
// the record's XmlRecordIn in turn.
std::vector<std::string> SplitMarcXmlRecords(std::string_view text);

}  // namespace quillmark::xml
