// The reader of an XML file of ISNI notifications and records: it cuts the file
// at the end tags of its blocks and hands each accepted block on as one ISNI
// with one LCCN and a status, without an XML parser.
#pragma once

#include <cstddef>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quillmark::isni {

// One pair of an accepted block.
struct IsniNotification {
    std::string Status;  // "assigned", "merge", "error", or a record's status attribute
    std::string LCCN;    // exactly as found
};

class IsniClass {
public:
    // A block may not grow beyond maximumBlockLength octets: a file without end
    // tags is read through in bounded memory, its overlong text counted as one
    // rejected block.
    static constexpr std::size_t kMaximumBlockLength = 64u << 20;
    // The file is read in pieces of this many octets; a tag may be cut across two.
    static constexpr std::size_t kPieceLength = 64u << 10;
    explicit IsniClass(std::size_t maximumBlockLength = kMaximumBlockLength);

    // True when the file exists and was opened for reading.
    bool OpenIsniXmlFile(const std::string& sIsniXmlInputFileName);
    std::string XmlInputFileName() const { return xmlInputFileName_; }

    // 2: a block was accepted; 0: the file ended without a further accepted block
    // and is now closed; 1: no file is open.
    long ReadNextIsniBlock();

    std::string IsniBlockType() const { return isniBlockType_; }
    std::string IsniPlain() const { return isniPlain_; }
    long TotalBlocksExamined() const { return totalBlocksExamined_; }
    long NotificationDataCount() const { return static_cast<long>(notifications_.size()); }
    long NotificationDataIndex() const { return notificationDataIndex_; }
    // 0 to NotificationDataCount() - 1 selects that entry; any other value selects none (-1).
    void NotificationDataIndex(long vNewValue);
    std::string NotificationDataStatus() const;
    std::string NotificationDataLCCN() const;
    std::string IsniDataBlock() const { return isniDataBlock_; }

private:
    // Where one end tag next occurs in the text not yet cut.  What was searched
    // once is not searched again: a cut or a further read resumes the search where
    // it stopped, so each octet of the file is searched about once for each tag.
    class EndTagSearch {
    public:
        explicit EndTagSearch(std::string_view tag) : tag_(tag), searcher_(tag.begin(), tag.end()) {}
        // The first occurrence in text at or after `cut`, or npos when the text
        // holds none (yet).
        std::size_t Find(std::string_view text, std::size_t cut);
        // The first `removed` octets of the text are gone, before a further piece is read.
        void Drop(std::size_t removed);
        void Reset() { found_ = std::string_view::npos, searchedUpTo_ = 0; }

    private:
        std::string_view tag_;
        // XML text holds a "<" every few octets, where a plain search stops to
        // compare; this one skips ahead by up to the tag's length.
        std::boyer_moore_horspool_searcher<std::string_view::const_iterator> searcher_;
        std::size_t found_ = std::string_view::npos;  // the occurrence found last, if any
        std::size_t searchedUpTo_ = 0;  // no occurrence not yet found begins before this
    };

    enum class Cut { kNone, kAccepted, kRejected };
    Cut ExtractNextBlock();
    void ReadPiece();
    void ForgetText();
    bool ParseNotificationBlock(std::string_view block);
    bool ParseRecordBlock(std::string_view block);
    void CloseFile();

    std::size_t maximumBlockLength_;
    std::string xmlInputFileName_;
    std::ifstream file_;
    bool open_ = false;
    bool atEnd_ = false;           // the whole file has been read into the working text
    // Text read; what lies before cut_ has been cut into blocks already and goes
    // only when the next piece is read, so that a cut moves no text.
    std::string working_;
    std::size_t cut_ = 0;
    EndTagSearch notificationEnd_;
    EndTagSearch recordEnd_;
    bool overlong_ = false;        // the current block outgrew kMaximumBlockLength
    std::string isniBlockType_ = "X";
    std::string isniPlain_;
    std::string isniDataBlock_;
    long totalBlocksExamined_ = 0;
    std::vector<IsniNotification> notifications_;
    long notificationDataIndex_ = -1;
};

}  // namespace quillmark::isni
