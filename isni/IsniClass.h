// The reader of an XML file of ISNI notifications and records: it cuts the file
// at the end tags of its blocks and hands each accepted block on as one ISNI
// with one LCCN and a status, without an XML parser.
#pragma once

#include <cstddef>
#include <fstream>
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
    explicit IsniClass(std::size_t maximumBlockLength = kMaximumBlockLength)
        : maximumBlockLength_(maximumBlockLength) {}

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
    enum class Cut { kNone, kAccepted, kRejected };
    Cut ExtractNextBlock();
    bool ParseNotificationBlock(std::string_view block);
    bool ParseRecordBlock(std::string_view block);
    void CloseFile();

    std::size_t maximumBlockLength_;
    std::string xmlInputFileName_;
    std::ifstream file_;
    bool open_ = false;
    bool atEnd_ = false;           // the whole file has been read into the working text
    std::string buffer_;           // the piece of the file read last
    std::string working_;          // text read and not yet cut into a block
    std::size_t searchedUpTo_ = 0; // working_ before this holds no complete end tag
    bool overlong_ = false;        // the current block outgrew kMaximumBlockLength
    std::string isniBlockType_ = "X";
    std::string isniPlain_;
    std::string isniDataBlock_;
    long totalBlocksExamined_ = 0;
    std::vector<IsniNotification> notifications_;
    long notificationDataIndex_ = -1;
};

}  // namespace quillmark::isni
