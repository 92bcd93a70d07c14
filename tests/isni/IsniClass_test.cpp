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

}  // namespace
}  // namespace quillmark::isni
