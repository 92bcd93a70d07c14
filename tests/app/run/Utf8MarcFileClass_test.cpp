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

TEST_F(MarcFileTest, MarcXmlRecordElementsAreReadByTheXmlParser) {
    // No declaration, a prefix bound to the slim namespace, the default namespace,
    // a comment that holds a record element, and a record in another namespace.
    const std::string xml =
        "<collection xmlns:m=\"http://www.loc.gov/MARC21/slim\">\n"
        "<m:record type=\"Bibliographic\"><m:leader>a</m:leader></m:record>\n"
        "<!-- <m:record><m:leader>hidden</m:leader></m:record> -->\n"
        "<record xmlns=\"http://www.loc.gov/MARC21/slim\"><leader>b</leader></record>\n"
        "<o:record xmlns:o=\"urn:other\"><o:leader>c</o:leader></o:record></collection>";
    Utf8MarcFileClass f;
    f.OpenFile(Path("x.xml", xml));
    EXPECT_TRUE(f.FileIsMarcXml());
    EXPECT_EQ(ReadAll(f), (std::vector<std::string>{"<record><leader>a</leader></record>",
                                                    "<record><leader>b</leader></record>"}));
    EXPECT_EQ(f.XmlFault(), "");
}

TEST_F(MarcFileTest, MarcXmlThatStopsBeingWellFormedKeepsTheRecordsBeforeTheFault) {
    const std::string record = "<record><leader>00000nam a2200000 a 4500</leader></record>";
    Utf8MarcFileClass f;
    f.OpenFile(Path("x.xml", "<collection>\n" + record + "\n" + record + "\n<record><leader>x</lead></record>"));
    EXPECT_EQ(ReadAll(f), (std::vector<std::string>{record, record}));
    EXPECT_NE(f.XmlFault().find("line 4, column"), std::string::npos) << f.XmlFault();
    // The record element the fault cut short is there for the caller to account for.
    EXPECT_EQ(f.DroppedAtEnd(), "<record><leader>x");
}

// A stated length that does not end on the record's terminator: the reader
// finds the next record at the next terminator that five digits follow, as
// yaz-marcdump does, and every record is read once.
TEST_F(MarcFileTest, ReaderKeepsStepAfterAWrongLength) {
    const std::string a = Record(40, 'a'), b = Record(30, 'b'), c = Record(35, 'c');
    std::string shortBy5 = Record(50, 'd');
    shortBy5.replace(0, 5, "00045");
    std::string longBy5 = Record(50, 'e');
    longBy5.replace(0, 5, "00055");
    const struct {
        const char* name;
        std::string file;
        std::vector<std::string> records;
    } cases[] = {
        {"length five short, in the middle", a + shortBy5 + b + c, {a, shortBy5, b, c}},
        {"length five short, first", shortBy5 + a + b, {shortBy5, a, b}},
        {"length five short, last", a + shortBy5, {a, shortBy5}},
        // Renumbered to where its terminator is, as any early terminator is.
        {"length five long", a + longBy5 + b, {a, Record(50, 'e'), b}},
        // Five stray digits make a record of 12345 octets: cut at the first
        // terminator, the records after it keep their step.  Before the first
        // record they look like a segment's header, but no segment follows.
        {"five stray digits first", "12345" + a + b + c, {"00045" + a, b, c}},
        {"five stray digits between", a + "12345" + b + c, {a, "00035" + b, c}},
        // Past the stated length, a terminator that no length follows is inside
        // the damaged record.
        {"terminator inside", a + shortBy5.substr(0, 47) + "\x1Dzz" + shortBy5.substr(47) + b,
         {a, shortBy5.substr(0, 47) + "\x1Dzz" + shortBy5.substr(47), b}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Utf8MarcFileClass f;
        f.OpenFile(Path("x.mrc", c.file));
        EXPECT_EQ(ReadAll(f), c.records);
        EXPECT_EQ(f.DroppedAtEnd(), "");
    }
}

TEST_F(MarcFileTest, OctetsThatFrameNoRecordArePassedOverInBoundedMemory) {
    // A long run of digits and letters with no terminator: no record, a count
    // of the octets passed over, only the first of them kept.
    std::string junk;
    for (int i = 0; i < 30'000; ++i) junk += "12345abc";
    const std::string a = Record(40, 'a');
    Utf8MarcFileClass f;
    f.OpenFile(Path("x.mrc", junk + "\x1D" + a));
    std::string r;
    ASSERT_TRUE(f.ReadNextRecord(r));
    EXPECT_EQ(r, junk.substr(200'000) + "\x1D");
    EXPECT_EQ(f.PassedOverCount(), 200'000u);
    EXPECT_EQ(f.PassedOver(), junk.substr(0, Utf8MarcFileClass::kPassedOverKept));
    ASSERT_TRUE(f.ReadNextRecord(r));
    EXPECT_EQ(r, a);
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
