// A file of MARC records read one record at a time: ISO 2709 records one after
// another, the segmented layout, or MARCXML from which each record element is
// framed; and the character set of the records of the whole file.
#pragma once

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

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
    // before the record it handed out (or before the end of the file), and the
    // offset in the file of the first of them; empty when there were none.
    const std::string& PassedOver() const { return passedOver_; }
    std::uint64_t PassedOverAt() const { return passedOverAt_; }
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
    void PassOver(std::uint64_t offset, std::string_view octets);
    // The octets before the first digit of the carried text are no record.
    void PassOverCarriedOctetsBeforeADigit();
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
    std::string carried_;
    std::string droppedAtEnd_;
    std::string passedOver_;
    std::uint64_t passedOverAt_ = 0;
    std::uint64_t consumed_ = 0;  // octets read from the file since it was opened
    std::unique_ptr<Utf8MarcRecordClass> record_;
};

}  // namespace quillmark
