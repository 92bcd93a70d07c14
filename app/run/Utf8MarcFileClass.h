// A file of MARC records read one record at a time: ISO 2709 records one after
// another, the segmented layout, or MARCXML whose record elements an XML parser
// reads; and the character set of the records of the whole file.
#pragma once

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "marc/xml/MarcXmlReader.h"

namespace quillmark {

class Utf8MarcRecordClass;

class Utf8MarcFileClass {
public:
    Utf8MarcFileClass();
    ~Utf8MarcFileClass();
    Utf8MarcFileClass(const Utf8MarcFileClass&) = delete;
    Utf8MarcFileClass& operator=(const Utf8MarcFileClass&) = delete;

    // Closes any open file, opens this one and decides its layout.  A file that
    // cannot be opened, or holds fewer than 29 octets, leaves the reader closed.
    void OpenFile(std::string_view sMarcFileName, bool bDebug = false);
    bool FileIsSegmented() const { return fileIsSegmented_; }
    bool FileIsMarcXml() const { return marcXml_; }
    bool EndOfFile() const { return endOfFile_; }
    // The next record's text; false (and "") when there is none, the file being
    // closed then.
    bool ReadNextRecord(std::string& sRecord, bool bDebug = false);
    void CloseFile();
    // The text of a record cut short by the end of the file, when the last
    // ReadNextRecord dropped one; empty otherwise.  The reader hands no such
    // record out, so its caller can account for it.
    const std::string& DroppedAtEnd() const { return droppedAtEnd_; }
    // The octets that are no record which the last ReadNextRecord passed over
    // before the record it handed out (or before the end of the file): how many,
    // the first of them (at most kPassedOverKept) and the offset in the file of
    // the first; a count of 0 when there were none.
    static constexpr std::size_t kPassedOverKept = 16;
    std::uint64_t PassedOverCount() const { return passedOverCount_; }
    const std::string& PassedOver() const { return passedOver_; }
    std::uint64_t PassedOverAt() const { return passedOverAt_; }
    // The record element the last ReadNextRecord read from a MARCXML file, as the
    // record's XmlRecordIn reads the text handed out, so that the record can be
    // built from it without reading that text again; null for the other layouts.
    const xml::MarcXmlRecord* XmlRecordRead() const { return marcXml_ ? &xmlRecord_ : nullptr; }
    // Why a MARCXML file stopped being read before its end (the parser's fault
    // with its line and column); empty when it was read to its end.
    const std::string& XmlFault() const;
    // One letter for the records of the open file ("M" with no file open); the
    // reading position is the same afterwards.
    std::string CharacterizeCharacterSet();

    std::string MarcFileName() const { return marcFileName_; }
    void MarcFileName(std::string_view value) { OpenFile(value, false); }
    std::int32_t RecordIndex() const { return recordIndex_; }

    bool UseDoubleWidthDiacritics() const;
    void UseDoubleWidthDiacritics(bool value);

private:
    bool ProbeFileFormat();
    // Whether the first octets of a file (after a byte-order mark) begin a segment
    // of the segmented layout.
    static bool BeginsWithASegment(std::string_view text);
    // Whether the first segment, by its length, ends at the end of the file or
    // where another segment begins; `whole` says the text is the whole file.
    static bool NextSegmentFollows(std::string_view text, bool whole);
    void PassOver(std::uint64_t offset, std::string_view octets);
    bool ReadNextIsoRecord(std::string& sRecord);
    // At least n octets from the reading position in the read-ahead, unless the
    // file ends first; whether there are.
    bool Ahead(std::size_t n);
    // The octets read ahead from the reading position on, and their offset in the file.
    std::string_view Pending() const { return std::string_view(ahead_).substr(aheadAt_); }
    std::uint64_t PendingOffset() const { return consumed_ - (ahead_.size() - aheadAt_); }
    // Takes n octets of the read-ahead as read.
    void Take(std::size_t n);
    // Where a record whose stated length does not end on its terminator ends:
    // after the first terminator from `from` on that five digits follow (or the
    // end of the file); 0 when none does within the largest record.
    std::size_t EndOfDamagedRecord(std::size_t from);
    bool ReadNextSegmentedRecord(std::string& sRecord);
    bool ReadNextXmlRecord(std::string& sRecord);
    // One octet of the file; false at its end.
    bool ReadOctet(char& c);
    // Up to n octets appended to out; false when the file ended first.
    bool ReadOctets(std::size_t n, std::string& out);
    Utf8MarcRecordClass& RecordObject();

    std::string marcFileName_;
    std::ifstream file_;
    std::int32_t recordIndex_ = 0;
    bool endOfFile_ = true;
    bool fileIsSegmented_ = false;
    bool marcXml_ = false;
    bool layoutDecided_ = false;
    // Octets read from the file ahead of the reading position (aheadAt_).
    std::string ahead_;
    std::size_t aheadAt_ = 0;
    std::string droppedAtEnd_;
    std::string passedOver_;
    std::uint64_t passedOverCount_ = 0;
    std::uint64_t passedOverAt_ = 0;
    std::uint64_t consumed_ = 0;  // octets read from the file since it was opened
    std::unique_ptr<Utf8MarcRecordClass> record_;
    // The MARCXML layout's reader, while such a file is open.
    std::unique_ptr<xml::MarcXmlFileReader> xml_;
    xml::MarcXmlRecord xmlRecord_;
    std::string xmlFault_;
};

}  // namespace quillmark
