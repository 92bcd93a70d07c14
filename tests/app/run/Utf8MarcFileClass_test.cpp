// Reading a file of MARC records: ISO 2709 with rubbish and wrong lengths,
// the segmented layout and MARCXML framing.
#include "app/run/Utf8MarcFileClass.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "support/ConfigDir.h"

namespace quillmark {
namespace {

using testing_support::WriteFile;

// A record of the given length (at least 26) with its terminator last.
std::string Record(int length, char fill) {
    std::string r(static_cast<std::size_t>(length), fill);
    char head[6];
    std::snprintf(head, sizeof head, "%05d", length);
    r.replace(0, 5, head);
    r.back() = '\x1D';
    return r;
}

std::vector<std::string> ReadAll(Utf8MarcFileClass& f) {
    std::vector<std::string> out;
    std::string r;
    while (f.ReadNextRecord(r)) out.push_back(r);
    return out;
}

class MarcFileTest : public testing_support::ConfigDirTest {
protected:
    std::string Path(const std::string& name, const std::string& content) {
        WriteFile(dir_ / name, content);
        return (dir_ / name).string();
    }
};

TEST_F(MarcFileTest, IsoRecordsWithByteOrderMarkAndRubbishBetween) {
    const std::string a = Record(40, 'a'), b = Record(30, 'b');
    Utf8MarcFileClass f;
    f.OpenFile(Path("x.mrc", "\xEF\xBB\xBF" + a + "\r\n  " + b + "\n"));
    EXPECT_FALSE(f.FileIsSegmented());
    EXPECT_EQ(ReadAll(f), (std::vector<std::string>{a, b}));
    EXPECT_EQ(f.RecordIndex(), 2);
    EXPECT_TRUE(f.EndOfFile());
}

TEST_F(MarcFileTest, EarlyTerminatorCutsAndCarriesTheRest) {
    // States 60 octets but ends after 30: the record is cut and renumbered; what
    // follows begins the next record.
    std::string first = Record(30, 'a');
    first.replace(0, 5, "00060");
    const std::string second = Record(30, 'b');
    Utf8MarcFileClass f;
    f.OpenFile(Path("x.mrc", first + second));
    const auto records = ReadAll(f);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0], Record(30, 'a'));
    EXPECT_EQ(records[1], second);
}

TEST_F(MarcFileTest, LastRecordCutShortIsNotHandedOutButKept) {
    const std::string a = Record(40, 'a');
    Utf8MarcFileClass f;
    f.OpenFile(Path("x.mrc", a + Record(40, 'b').substr(0, 30)));
    EXPECT_EQ(ReadAll(f), std::vector<std::string>{a});
    // What was dropped is there for the caller to account for.
    EXPECT_EQ(f.DroppedAtEnd(), Record(40, 'b').substr(0, 30));
    // Line ends after the last record are nothing dropped.
    f.OpenFile(Path("y.mrc", a + "\r\n"));
    EXPECT_EQ(ReadAll(f), std::vector<std::string>{a});
    EXPECT_EQ(f.DroppedAtEnd(), "");
}

TEST_F(MarcFileTest, LastRecordStatingMoreThanTheFileHoldsIsHandedOutToItsTerminator) {
    std::string last = Record(30, 'b');
    last.replace(0, 5, "00060");
    Utf8MarcFileClass f;
    f.OpenFile(Path("x.mrc", Record(40, 'a') + last + "\r\n"));
    EXPECT_EQ(ReadAll(f), (std::vector<std::string>{Record(40, 'a'), Record(30, 'b')}));
    EXPECT_EQ(f.DroppedAtEnd(), "");
}

TEST_F(MarcFileTest, ShortOrMissingFileGivesNoRecords) {
    Utf8MarcFileClass f;
    f.OpenFile(Path("short.mrc", "00010abc"));
    EXPECT_TRUE(f.EndOfFile());
    EXPECT_TRUE(ReadAll(f).empty());
    f.OpenFile((dir_ / "absent.mrc").string());
    EXPECT_TRUE(ReadAll(f).empty());
}

TEST_F(MarcFileTest, SegmentedRecordsJoinTheirSegments) {
    const std::string a = Record(40, 'a'), b = Record(28, 'b');
    // a in segments 1, 2, 3 (the last padded); b whole in a segment coded 0.
    const std::string segmented = "1" + std::string("0015") + a.substr(0, 10) + "2" + "0025" + a.substr(10, 20) +
                                  "3" + "0018" + a.substr(30) + "xxx" + " 0" + "0033" + b;
    Utf8MarcFileClass f;
    f.OpenFile(Path("seg.mrc", segmented));
    EXPECT_TRUE(f.FileIsSegmented());
    EXPECT_EQ(ReadAll(f), (std::vector<std::string>{a, b}));
}

TEST_F(MarcFileTest, MarcXmlElementsAreFramed) {
    const std::string xml =
        "<?xml version=\"1.0\"?>\n<collection><marc:record xmlns:marc=\"x\"><leader>a</leader></marc:record>\n"
        "<record><leader>b</leader></record>\n<record xmlns=\"y\"><leader>c</leader></record>";
    Utf8MarcFileClass f;
    f.OpenFile(Path("x.xml", xml));
    EXPECT_TRUE(f.FileIsMarcXml());
    // A record element with attributes is framed too, not passed over.
    EXPECT_EQ(ReadAll(f), (std::vector<std::string>{"<marc:record>xmlns:marc=\"x\"><leader>a</leader></marc:record>",
                                                    "<record><leader>b</leader></record>",
                                                    "<record>xmlns=\"y\"><leader>c</leader></record>"}));
}

TEST_F(MarcFileTest, CharacterSetVerdictKeepsThePosition) {
    std::string utf8 = Record(40, 'c');
    utf8[9] = 'a';
    const std::string plain = Record(40, 'a');
    Utf8MarcFileClass f;
    f.OpenFile(Path("x.mrc", plain + utf8 + plain));
    std::string r;
    ASSERT_TRUE(f.ReadNextRecord(r));
    EXPECT_EQ(f.CharacterizeCharacterSet(), "U");
    ASSERT_TRUE(f.ReadNextRecord(r));
    EXPECT_EQ(r, utf8);
}

}  // namespace
}  // namespace quillmark
