// The ISNI file reader: notification and record blocks, what makes a block
// rejected, the last block of a file, malformed and overlong text.
#include "isni/IsniClass.h"

#include <gtest/gtest.h>

#include "support/ConfigDir.h"

namespace quillmark::isni {
namespace {

using testing_support::ConfigDirTest;
using testing_support::WriteFile;

std::string Notification(const std::string& lccn, const std::string& isni, const std::string& type) {
    return "<notification><subSourceIdentifier>" + lccn + "</subSourceIdentifier><isniUnformatted>" + isni +
           "</isniUnformatted><notificationType>" + type + "</notificationType></notification>\n";
}

std::string Record(const std::string& status, const std::string& isni, const std::string& contributors) {
    return "<record><isniStatus><isni status=\"" + status + "\"><isniPlain>" + isni +
           "</isniPlain></isni></isniStatus>" + contributors + "</record>\n";
}

struct Read {
    std::string type;
    std::string isni;
    std::string lccn;
    std::string status;
    bool operator==(const Read&) const = default;
};

void PrintTo(const Read& r, std::ostream* os) { *os << r.type << "|" << r.isni << "|" << r.lccn << "|" << r.status; }

class IsniClassTest : public ConfigDirTest {
protected:
    // Every accepted block of a file, and the final result codes.
    std::vector<Read> ReadAll(const std::string& content) {
        const auto path = dir_ / "isni.xml";
        WriteFile(path, content);
        EXPECT_TRUE(reader.OpenIsniXmlFile(path.string()));
        EXPECT_EQ(reader.XmlInputFileName(), path.string());
        std::vector<Read> out;
        long result;
        while ((result = reader.ReadNextIsniBlock()) == 2) {
            EXPECT_EQ(reader.NotificationDataCount(), 1);
            reader.NotificationDataIndex(0);
            out.push_back({reader.IsniBlockType(), reader.IsniPlain(), reader.NotificationDataLCCN(),
                           reader.NotificationDataStatus()});
        }
        EXPECT_EQ(result, 0);
        EXPECT_EQ(reader.ReadNextIsniBlock(), 1);
        EXPECT_EQ(reader.ReadNextIsniBlock(), 1);
        return out;
    }
    IsniClass reader;
};

TEST_F(IsniClassTest, NotificationsByTheirType) {
    const std::string file = "<?xml version=\"1.0\"?>\n<notifications>\n" +
                             Notification("n79021164", "0000000121032683", "<match/>") +
                             Notification("n 50034328", "0000000081225410", "<error><merge/></error>") +
                             Notification("nb2001012345", "000000011111111X", "<error/>") +
                             Notification("no99000001", "0000000222222222", "<split/>") +
                             Notification("N79021164", "0000000121032683", "<match/>") +
                             Notification("", "0000000121032683", "<match/>") + "</notifications>\n";
    const std::vector<Read> expected = {
        {"N", "0000000121032683", "n79021164", "assigned"},
        {"N", "0000000081225410", "n 50034328", "merge"},
        {"N", "000000011111111X", "nb2001012345", "error"},
    };
    EXPECT_EQ(ReadAll(file), expected);
    EXPECT_EQ(reader.TotalBlocksExamined(), 6);
}

TEST_F(IsniClassTest, RecordsTakeTheIdentifierAfterTheFirstLcContributor) {
    const std::string file =
        "<records>" +
        Record("ASSIGNED", "0000000121032683",
               "<contributor>NUKAT</contributor><localIdentifier>x1</localIdentifier>"
               "<contributor>LC</contributor><other/><contributor>BNF</contributor>"
               "<localIdentifier>n  80126308</localIdentifier>") +
        // No local identifier after the LC contributor.
        Record("ASSIGNED", "0000000222222222", "<localIdentifier>n1</localIdentifier><contributor>LC</contributor>") +
        // The end of the status before its start: malformed, skipped, and reading goes on.
        "<record></isniStatus><isniStatus><isni status=\"ASSIGNED\"><isniPlain>1</isniPlain></record>" +
        Record("provisional", "0000000333333333", "<contributor>LCNAF</contributor><localIdentifier>no2001000001</localIdentifier>") +
        "</records>";
    const std::vector<Read> expected = {
        {"R", "0000000121032683", "n  80126308", "ASSIGNED"},
        {"R", "0000000333333333", "no2001000001", "provisional"},
    };
    EXPECT_EQ(ReadAll(file), expected);
    EXPECT_EQ(reader.TotalBlocksExamined(), 4);
}

TEST_F(IsniClassTest, EmptyIsniIsReadAsGiven) {
    const std::vector<Read> expected = {{"N", "", "n1", "assigned"}};
    EXPECT_EQ(ReadAll(Notification("n1", "", "<match/>")), expected);
}

TEST_F(IsniClassTest, RecordInsideANotificationIsCutOnItsOwn) {
    const std::string file = "<notification><subSourceIdentifier>n5</subSourceIdentifier>" +
                             Record("ASSIGNED", "0000000444444444",
                                    "<contributor>LC</contributor><localIdentifier>n6</localIdentifier>") +
                             "<isniUnformatted>0000000555555555</isniUnformatted>"
                             "<notificationType><match/></notificationType></notification>";
    // The rest of the notification lacks its identifier once the record is cut out.
    const std::vector<Read> expected = {{"R", "0000000444444444", "n6", "ASSIGNED"}};
    EXPECT_EQ(ReadAll(file), expected);
    EXPECT_EQ(reader.TotalBlocksExamined(), 2);
}

TEST_F(IsniClassTest, LastBlockOfTheFileIsRead) {
    // The file ends right after the end tag, in a short last piece.
    const std::string block = Notification("n7", "0000000666666666", "<match/>");
    const std::vector<Read> expected = {{"N", "0000000666666666", "n7", "assigned"}};
    EXPECT_EQ(ReadAll(block.substr(0, block.size() - 1)), expected);
}

TEST_F(IsniClassTest, EmptyFileAndFileWithoutBlocks) {
    EXPECT_TRUE(ReadAll("").empty());
    EXPECT_EQ(reader.TotalBlocksExamined(), 0);
    EXPECT_TRUE(ReadAll("<notifications>no blocks here</notifications>").empty());
}

TEST_F(IsniClassTest, MissingFileAndNoFile) {
    EXPECT_EQ(reader.ReadNextIsniBlock(), 1);
    EXPECT_FALSE(reader.OpenIsniXmlFile((dir_ / "absent.xml").string()));
    EXPECT_EQ(reader.XmlInputFileName(), "");
    EXPECT_EQ(reader.ReadNextIsniBlock(), 1);
    EXPECT_FALSE(reader.OpenIsniXmlFile(dir_.string()));
}

TEST_F(IsniClassTest, IndexSelectsOnlyAnEntryThatExists) {
    ReadAll("");
    const auto path = dir_ / "one.xml";
    WriteFile(path, Notification("n8", "0000000777777777", "<match/>"));
    ASSERT_TRUE(reader.OpenIsniXmlFile(path.string()));
    ASSERT_EQ(reader.ReadNextIsniBlock(), 2);
    EXPECT_EQ(reader.NotificationDataIndex(), -1);
    EXPECT_EQ(reader.NotificationDataLCCN(), "");
    reader.NotificationDataIndex(1);
    EXPECT_EQ(reader.NotificationDataIndex(), -1);
    EXPECT_EQ(reader.NotificationDataStatus(), "");
    reader.NotificationDataIndex(0);
    EXPECT_EQ(reader.NotificationDataStatus(), "assigned");
    EXPECT_NE(reader.IsniDataBlock().find("<notification>"), std::string::npos);
    EXPECT_EQ(reader.IsniDataBlock().find("\n"), std::string::npos);
}

TEST_F(IsniClassTest, TextWithoutEndTagsIsReadInBoundedMemory) {
    // More than one block's worth of text with no end tag, then a good block.
    reader = IsniClass(1u << 20);
    std::string file((1u << 20) + 300000, 'x');
    file += "</notification>" + Notification("n9", "0000000888888888", "<match/>");
    const std::vector<Read> expected = {{"N", "0000000888888888", "n9", "assigned"}};
    EXPECT_EQ(ReadAll(file), expected);
    EXPECT_EQ(reader.TotalBlocksExamined(), 2);
}

TEST_F(IsniClassTest, BlocksAcrossReadBoundariesAreFoundWhole) {
    std::string file;
    std::vector<Read> expected;
    for (int i = 0; i < 3000; ++i) {
        const std::string lccn = "n" + std::to_string(1000000 + i);
        const std::string isni = "000000010" + std::to_string(1000000 + i);
        file += Notification(lccn, isni, "<match/>");
        expected.push_back({"N", isni, lccn, "assigned"});
    }
    EXPECT_EQ(ReadAll(file), expected);
}

// The blocks of each case are written again and again, each copy beginning one
// octet further before the end of a piece of the reader, so that every end tag,
// start tag and value of the blocks is cut across two reads at each of its octets:
// every copy reads the same.
TEST_F(IsniClassTest, BlocksReadTheSameWhereverAPieceEnds) {
    const std::string lcA = "<contributor>LC</contributor><localIdentifier>n1</localIdentifier>";
    const std::string lcB = "<contributor>LC</contributor><localIdentifier>n2</localIdentifier>";
    const Read recordA{"R", "0000000111111111", "n1", "ASSIGNED"};
    const Read recordB{"R", "0000000222222222", "n2", "ASSIGNED"};
    const Read notificationA{"N", "0000000333333333", "n3", "assigned"};
    const Read notificationB{"N", "0000000444444444", "n4", "error"};
    const std::string recA = Record("ASSIGNED", recordA.isni, lcA);
    const std::string recB = Record("ASSIGNED", recordB.isni, lcB);
    const std::string noteA = Notification("n3", notificationA.isni, "<match/>");
    const std::string noteB = Notification("n4", notificationB.isni, "<error/>");
    struct Case {
        const char* name;
        std::string blocks;
        std::vector<Read> expected;
        long examined;
    };
    const Case cases[] = {
        {"records one after another", recA + recB, {recordA, recordB}, 2},
        {"notifications one after another", noteA + noteB, {notificationA, notificationB}, 2},
        // An end tag of each kind found in one search, and both used in turn.
        {"record then notification", recA + noteA + recB, {recordA, notificationA, recordB}, 3},
        {"notification then record", noteA + recA + noteB, {notificationA, recordA, notificationB}, 3},
        // The record's end tag comes first: it is cut out on its own, and the rest of
        // the notification lacks its identifier.
        {"record inside a notification",
         "<notification><subSourceIdentifier>n3</subSourceIdentifier>" + recA +
             "<isniUnformatted>0000000333333333</isniUnformatted><notificationType><match/></notificationType>"
             "</notification>" + recB,
         {recordA, recordB},
         3},
        // Text between blocks that begins like an end tag.
        {"near misses between blocks", recA + "</recor </notificatio </record " + noteA, {recordA, notificationA}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t copies = c.blocks.size() + 2;
        std::string file = "<records>";
        for (std::size_t lead = 0; lead < copies; ++lead) {
            const std::size_t pieceEnd = (lead + 1) * IsniClass::kPieceLength;
            file.append(pieceEnd - lead - file.size(), ' ');
            file += c.blocks;
        }
        const std::vector<Read> read = ReadAll(file);
        ASSERT_EQ(read.size(), copies * c.expected.size());
        for (std::size_t lead = 0; lead < copies; ++lead) {
            SCOPED_TRACE("blocks begin " + std::to_string(lead) + " octets before a piece ends");
            const auto first = read.begin() + static_cast<std::ptrdiff_t>(lead * c.expected.size());
            EXPECT_EQ(std::vector<Read>(first, first + static_cast<std::ptrdiff_t>(c.expected.size())), c.expected);
        }
        EXPECT_EQ(reader.TotalBlocksExamined(), static_cast<long>(copies) * c.examined);
    }
}

// A file whose last block ends just before, at or just after the end of a piece.
TEST_F(IsniClassTest, LastBlockIsReadWhereverThePieceEnds) {
    const std::string block = Record("ASSIGNED", "0000000555555555",
                                     "<contributor>LC</contributor><localIdentifier>n5</localIdentifier>");
    const std::string last = block.substr(0, block.size() - 1);  // without its line feed
    const std::vector<Read> expected = {{"R", "0000000555555555", "n5", "ASSIGNED"}};
    for (std::size_t size = IsniClass::kPieceLength - 2; size <= IsniClass::kPieceLength + last.size(); ++size) {
        SCOPED_TRACE("a file of " + std::to_string(size) + " octets");
        EXPECT_EQ(ReadAll(std::string(size - last.size(), ' ') + last), expected);
    }
}

}  // namespace
}  // namespace quillmark::isni
