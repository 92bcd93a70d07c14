// The record elements of a MARCXML document, read by an XML parser one at a
// time; and a lenient reader of the text of one record: records with their leader, control fields
// and data fields, found by element name in the MARC 21 slim namespace (or with
// the "marc:" or "marcxml:" prefix, or no prefix).  Comments, CDATA sections,
// processing instructions, a DOCTYPE, self-closing elements, single or double
// quotes and blanks around "=" are all read; elements without what they need
// (a tag, a code, an end) are passed over.  No entity is expanded, no DTD or
// other file is read: element texts come back as written, with references in
// place and the content of CDATA sections escaped, for the record's own
// character-reference decoding.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quillmark::xml {

struct MarcXmlSubfield {
    char code = ' ';
    std::string text;
    // Known to be printable ASCII without "&", so that nothing in it is decoded;
    // false when not known.  What the subfield holds is its code and text alone.
    bool plainAscii = false;
    bool operator==(const MarcXmlSubfield& other) const { return code == other.code && text == other.text; }
};

struct MarcXmlField {
    std::string tag;
    bool control = false;
    char ind1 = ' ';
    char ind2 = ' ';
    std::string data;  // control fields
    std::vector<MarcXmlSubfield> subfields;
    bool operator==(const MarcXmlField&) const = default;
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

// The record elements of a MARCXML document, one at a time, read by libxml2's
// parser (its SAX interface, given the document a piece at a time), so that a
// file of any size is read in the memory of a piece and a record.  The XML declaration is optional; the document's encoding (UTF-16
// too) is honoured; a record element is any element "record" in the MARC 21
// slim namespace, whatever its prefix, or in no namespace, with its leader,
// control fields, data fields and subfields in the same namespace.  Entities
// of the document's internal DTD are expanded; comments, processing
// instructions and CDATA sections are read as XML has them.  No external
// entity, DTD or other file is read.  Each record is handed on as the text of
// one record element in the unprefixed form the record's XmlRecordIn reads:
// every text and attribute value the parser gives is written back with "&",
// "<", ">" and quotes escaped, so that it reads back as the parser read it.
// It is handed on as well (or only) as the record ReadMarcXml reads from that
// text, built from the parser's nodes as they come, so that a record can be
// built without its text being read again.
class MarcXmlFileReader {
public:
    // A document in a file; the reader opens it at the first Next.
    explicit MarcXmlFileReader(const std::string& path);
    // A document held in memory (the text outlives the reader).
    struct InMemory {};
    MarcXmlFileReader(std::string_view document, InMemory);
    ~MarcXmlFileReader();
    MarcXmlFileReader(const MarcXmlFileReader&) = delete;
    MarcXmlFileReader& operator=(const MarcXmlFileReader&) = delete;

    // The next record element's text; false at the end of the document and at
    // the first fault of any kind, after which the reader reads nothing more:
    // the records completed before the fault are handed on first.
    bool Next(std::string& record);
    // The next record element read straight into the record ReadMarcXml reads
    // from its text, and that text too when `text` is given.
    bool Next(MarcXmlRecord& record, std::string* text);
    // The fault that ended the reading ("line L, column C: what the parser
    // says"); empty when the document was read to its end.
    const std::string& Fault() const { return fault_; }
    // The text read of the record element that the fault cut short; empty
    // when the fault lay outside every record element.
    const std::string& CutRecord() const { return cut_; }

    struct State;

private:
    std::unique_ptr<State> state_;
    std::string fault_;
    std::string cut_;
};

// Each record of a MARCXML document as a document of its own, with the
// namespace declarations of the whole document, so that each can be given to
// the record's XmlRecordIn in turn.
std::vector<std::string> SplitMarcXmlRecords(std::string_view text);

}  // namespace quillmark::xml
