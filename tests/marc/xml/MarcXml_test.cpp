// MARCXML out and in: the document's layout, escaping and validity, and round
// trips through the record, through yaz-marcdump and over real records.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "XmlTestSupport.h"
#include "fuzz/MarcXmlRoundTrip.h"
#include "marc/RecordClock.h"
#include "marc/RecordTestSupport.h"
#include "marc/Utf8MarcRecordClass.h"
#include "marc/xml/MarcXmlReader.h"
#include "platform/VbString.h"

namespace quillmark {
namespace {

using namespace testing_support;

// A small bibliographic record with hostile texts.
void Build(Utf8MarcRecordClass& r) {
    r.NewRecord("a", "m");
    r.FldAdd("001", "", "R&D <1>");
    r.FldAdd("245", "10", Marc("$aCats :$bR&D <notes> \"q\" 'a' \x1B(N /$cby Ann."));
    r.FldAdd("500", "1 ", Marc("$aTab\there$5DLC"));
    r.FldAdd("650", " 0", Marc("$aDogs$xTraining$zFrance"));
}

// The fields as a sorted list, each with its subfields sorted: reading places
// fields and subfields by the record's order rules, so only their order may
// differ from the record written.
std::vector<std::string> Canonical(Utf8MarcRecordClass& r) {
    std::vector<std::string> out;
    for (std::string f : Fields(r)) {
        const std::size_t first = f.find('$');
        if (first != std::string::npos && f.compare(0, 2, "00") != 0) {
            std::vector<std::string> subfields;
            for (std::size_t at = first; at != std::string::npos;) {
                const std::size_t next = f.find('$', at + 1);
                subfields.push_back(f.substr(at, next == std::string::npos ? std::string::npos : next - at));
                at = next;
            }
            std::sort(subfields.begin(), subfields.end());
            f.erase(first);
            for (const std::string& sf : subfields) f += sf;
        }
        out.push_back(f);
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::string> CanonicalOf(const std::string& iso2709) {
    Utf8MarcRecordClass r;
    r.MarcRecordIn(iso2709);
    return Canonical(r);
}

TEST(MarcXmlTest, DocumentLayout) {
    Utf8MarcRecordClass r;
    Build(r);
    const std::string doc = r.XMLRecordOut(0);
    EXPECT_TRUE(doc.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\" ?> \r\n<marc:collection xmlns:marc="
                                "\"http://www.loc.gov/MARC21/slim\"\r\n     xmlns:xsi="));
    EXPECT_TRUE(doc.ends_with("</marc:datafield>\r\n\t</marc:record>\r\n</marc:collection>"));
    EXPECT_NE(doc.find("\r\n\t\t<marc:controlfield tag=\"001\">R&amp;D &lt;1&gt;</marc:controlfield>"),
              std::string::npos);
    EXPECT_NE(doc.find("<marc:datafield tag=\"245\" ind1=\"1\" ind2=\"0\">\r\n\t\t\t<marc:subfield code=\"a\">Cats "
                       ":</marc:subfield>"),
              std::string::npos);
    EXPECT_NE(doc.find("R&amp;D &lt;notes&gt; &quot;q&quot; &apos;a&apos; \xEF\xBF\xBD(N /"), std::string::npos);
    EXPECT_NE(doc.find("ind1=\"1\" ind2=\" \""), std::string::npos);
    EXPECT_NE(doc.find("<marc:leader>"), std::string::npos);
    EXPECT_EQ(doc.substr(doc.find("<marc:leader>") + 13 + 20, 4), "4500");
}

TEST(MarcXmlTest, DeletedAndEmptyFieldsAreLeftOut) {
    Utf8MarcRecordClass r;
    Build(r);
    r.FldFindFirst("500");
    r.FldDelete();
    r.FldFindFirst("650");
    r.SfdFindFirst("x");
    r.SfdDelete(false);
    r.FldAdd("009", "", "");
    const std::string doc = r.XMLRecordOut(0);
    EXPECT_EQ(doc.find("tag=\"500\""), std::string::npos);
    EXPECT_EQ(doc.find("Training"), std::string::npos);
    // An empty control field is left out, as the ISO 2709 writer leaves it out.
    EXPECT_EQ(doc.find("tag=\"009\""), std::string::npos);
}

TEST(MarcXmlTest, CursorsAndCharacterSetAreGivenBack) {
    Utf8MarcRecordClass r;
    Build(r);
    r.CharacterSetOut("M");
    r.FldFindFirst("650");
    r.SfdFindFirst("x");
    const int field = r.FldPointer(), subfield = r.SfdPointer();
    for (long form : {0L, 1L, 2L, 3L, 4L, 5L, 6L, -1L}) {
        r.XMLRecordOut(form);
        EXPECT_EQ(r.FldPointer(), field) << form;
        EXPECT_EQ(r.SfdPointer(), subfield) << form;
        EXPECT_EQ(r.CharacterSetOut(), "M") << form;
    }
    EXPECT_EQ(r.XMLRecordOut(6), "");
    EXPECT_EQ(r.XMLRecordOut(-1), "");
}

TEST(MarcXmlTest, Marc8RecordIsWrittenInUtf8AndStaysMarc8) {
    Utf8MarcRecordClass r;
    r.CharacterSetOut("M");
    r.NewRecord("a", "m");
    r.FldAdd("245", "10", Marc("$aCaf\xE2" "e \xC0 \xA5"));
    const std::string doc = r.XMLRecordOut(0);
    EXPECT_NE(doc.find(">Cafe\xCC\x81 \xC2\xB0 \xC3\x86</marc:subfield>"), std::string::npos) << doc;
    EXPECT_EQ(r.CharacterSetOut(), "M");
    r.FldFindFirst("245");
    EXPECT_EQ(r.FldText(), Marc("$aCaf\xE2" "e \xC0 \xA5"));
}

TEST(MarcXmlTest, SuperscriptZeroIsWrittenAsDegree) {
    Utf8MarcRecordClass r;
    r.NewRecord("a", "m");
    r.FldAdd("245", "10", Marc("$a10\xE2\x81\xB0"));
    EXPECT_NE(r.XMLRecordOut(0).find("10\xC2\xB0<"), std::string::npos);
}

TEST(MarcXmlTest, DocumentsAreValidAgainstTheSlimSchema) {
    ASSERT_TRUE(SchemaCheckReady());
    Utf8MarcRecordClass r;
    Build(r);
    r.FldAdd("246", "", Marc("$aNo indicators"));
    EXPECT_EQ(SchemaProblems(r.XMLRecordOut(0), "MARC21slim.xsd"), "");
    for (const char* name : {"rda_examples_10.mrc", "lc_authorities_546.mrc"}) {
        const auto records = RealRecords(name);
        ASSERT_FALSE(records.empty()) << name;
        for (std::size_t i = 0; i < records.size() && i < 20; ++i) {
            Utf8MarcRecordClass real;
            real.MarcRecordIn(records[i]);
            EXPECT_EQ(SchemaProblems(real.XMLRecordOut(0), "MARC21slim.xsd"), "") << name << " #" << i;
        }
    }
}

// ---- reading ----

TEST(MarcXmlTest, WrittenRecordReadsBackToTheSameFields) {
    Utf8MarcRecordClass r;
    Build(r);
    Utf8MarcRecordClass back;
    back.XmlRecordIn(r.XMLRecordOut(0));
    std::vector<std::string> expected = Fields(r);
    // What cannot stand in XML comes back as the replacement character.
    for (std::string& f : expected) f = vb::Replace(f, "\x1B", "\xEF\xBF\xBD");
    EXPECT_EQ(Fields(back), expected);
}

TEST(MarcXmlTest, ReaderTakesWhatRealXmlHolds) {
    const std::string text =
        "<?xml version='1.0'?>\n<!-- a comment with <datafield tag=\"999\"> -->\n"
        "<!DOCTYPE collection [ <!ENTITY x \"y\"> ]>\n"
        "<collection xmlns=\"http://www.loc.gov/MARC21/slim\">\n"
        " <record>\n"
        "  <leader>00000cam a2200000 a 4500</leader>\n"
        "  <controlfield tag = '001'>R&amp;D</controlfield>\n"
        "  <datafield ind2='0' tag='245' ind1='1'>\n"
        "   <subfield code='a'><![CDATA[A & B <c>]]></subfield>\n"
        "   <subfield code='b'/>\n"
        "   <subfield code=\"c\">caf&eacute; &#x1F600;\n line</subfield>\n"
        "  </datafield>\n"
        "  <datafield tag='500' ind1=' ' ind2=' '></datafield>\n"
        " </record>\n"
        " <record><leader>00000nz  a2200000n  4500</leader>"
        "<datafield tag='100' ind1='1' ind2=' '><subfield code='a'>Second</subfield></datafield></record>\n"
        "</collection>";
    Utf8MarcRecordClass r;
    r.XmlRecordIn(text);
    r.FldFindFirst("001");
    EXPECT_EQ(r.FldText(), "R&D");
    r.FldFindFirst("245");
    EXPECT_EQ(r.FldInd(), "10");
    // An empty subfield before another is kept, as the ISO 2709 load keeps it.
    EXPECT_EQ(Shown(r.FldText()), "$aA & B <c>$b$ccafe\xCC\x81 \xF0\x9F\x98\x80 line");
    EXPECT_FALSE(r.FldFindFirst("500"));
    EXPECT_FALSE(r.FldFindFirst("999"));
    EXPECT_FALSE(r.FldFindFirst("100"));  // the second record is not merged into the first
    EXPECT_EQ(r.MarcRecordFormat(), "B");

    const std::vector<std::string> split = xml::SplitMarcXmlRecords(text);
    ASSERT_EQ(split.size(), 2u);
    Utf8MarcRecordClass second;
    second.XmlRecordIn(split[1]);
    EXPECT_EQ(second.MarcRecordFormat(), "A");
    ASSERT_TRUE(second.FldFindFirst("100"));
    EXPECT_EQ(Shown(second.FldText()), "$aSecond");
}

// A data field that starts before the control field around it has ended (its
// end tag lost) takes nothing of that control field: each keeps its own.
TEST(MarcXmlTest, ReaderKeepsAControlFieldAndADataFieldStartedInsideIt) {
    const std::vector<xml::MarcXmlRecord> records = xml::ReadMarcXml(
        "<record><leader>00000cam a2200000 a 4500</leader><controlfield tag='001'>abc"
        "<datafield tag='050' ind1='1' ind2=' '></controlfield><subfield code='a'>M1</subfield></datafield>"
        "</record>");
    ASSERT_EQ(records.size(), 1u);
    const std::vector<xml::MarcXmlField>& fields = records[0].fields;
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_TRUE(fields[0].control);
    EXPECT_EQ(fields[0].tag, "001");
    EXPECT_EQ(fields[0].data, "abc");
    EXPECT_FALSE(fields[1].control);
    EXPECT_EQ(fields[1].tag, "050");
    EXPECT_EQ(fields[1].ind1, '1');
    ASSERT_EQ(fields[1].subfields.size(), 1u);
    EXPECT_EQ(fields[1].subfields[0].text, "M1");
}

TEST(MarcXmlTest, ReaderLeavesTheRecordEmptyWithoutALeader) {
    for (const char* text : {"", "<record><controlfield tag='001'>x</controlfield></record>",
                             "<other:record xmlns:other='urn:x'><other:leader>00000cam a2200000 a 4500</other:leader>"
                             "</other:record>"}) {
        Utf8MarcRecordClass r;
        r.XmlRecordIn(text);
        EXPECT_FALSE(r.FldMoveTop()) << text;
    }
}

// Texts the fuzz target found faults with: each passes the fuzz target's check,
// and a record that reads back as the same kind of record reads back to the same
// fields, indicators included, in the same order but for its control fields,
// which the document holds first.
TEST(MarcXmlTest, FuzzFindsReadBackToTheSameFields) {
    const std::filesystem::path dir = std::filesystem::path(QUILLMARK_SOURCE_DIR) / "tests/data/xml/fuzz";
    int seen = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        ++seen;
        const std::string text = ReadFile(entry.path().string());
        EXPECT_EQ(xml_round_trip::Check(text), "") << entry.path();
        Utf8MarcRecordClass r;
        r.XmlRecordIn(text);
        Utf8MarcRecordClass back;
        back.XmlRecordIn(r.XMLRecordOut(0));
        if (back.MarcRecordFormat() == r.MarcRecordFormat()) {
            std::vector<std::string> expected = Fields(r);
            std::stable_partition(expected.begin(), expected.end(),
                                  [](const std::string& f) { return f.starts_with("00"); });
            EXPECT_EQ(Fields(back), expected) << entry.path();
        }
    }
    EXPECT_GT(seen, 0);
}

// A record type the schema does not take is written as "a": read back, the
// record is bibliographic, and holds the same fields.
TEST(MarcXmlTest, RecordTypeTheSchemaRefusesReadsBackBibliographic) {
    const std::string text = "<record><leader>00000n\xC2\xA1m a2200000 a 4500</leader>"
                             "<controlfield tag='001'>id</controlfield>"
                             "<datafield tag='949' ind1=' ' ind2=' '><subfield code='w'>LC</subfield>"
                             "<subfield code='a'>M 1366</subfield><subfield code='i'>300</subfield></datafield>"
                             "</record>";
    Utf8MarcRecordClass r;
    r.XmlRecordIn(text);
    Utf8MarcRecordClass back;
    back.XmlRecordIn(r.XMLRecordOut(0));
    EXPECT_NE(r.MarcRecordFormat(), "B");
    EXPECT_EQ(back.MarcRecordFormat(), "B");
    ASSERT_TRUE(r.FldFindFirst("949"));
    EXPECT_EQ(Shown(r.FldText()), "$wLC$aM 1366$i300");
    ASSERT_TRUE(back.FldFindFirst("949"));
    EXPECT_EQ(Shown(back.FldText()), "$wLC$aM 1366$i300");  // no rule of its own: as given
    EXPECT_EQ(Canonical(back), Canonical(r));
    EXPECT_EQ(xml_round_trip::Check(text), "");
}

TEST(MarcXmlTest, DataFieldUnderAControlTagIsReadAsThatControlField) {
    Utf8MarcRecordClass r;
    r.XmlRecordIn("<record><leader>00000cam a2200000 a 4500</leader>"
                  "<datafield tag='009' ind1=' ' ind2=' '><subfield code='a'>A &amp; </subfield>"
                  "<subfield code='b'>B</subfield></datafield></record>");
    ASSERT_TRUE(r.FldFindFirst("009"));
    EXPECT_EQ(r.FldText(), "A & B");
}

// A control-field element under a data tag is read as that data field, in its
// place among the data fields, as it reads back once written out.
TEST(MarcXmlTest, ControlFieldUnderADataTagIsReadAsThatDataField) {
    const std::string text = "<record><leader>00000cjm a2200000 a 4500</leader>"
                             "<controlfield tag='001'>1</controlfield>"
                             "<controlfield tag='500'>Caf&amp;e  </controlfield>"
                             "<controlfield tag='007'>sd</controlfield>"
                             "<datafield tag='245' ind1='0' ind2='0'><subfield code='a'>Title</subfield></datafield>"
                             "</record>";
    Utf8MarcRecordClass r;
    r.XmlRecordIn(text);
    std::vector<std::string> tags;
    for (const std::string& f : Fields(r)) tags.push_back(f.substr(0, 3));
    EXPECT_EQ(tags, (std::vector<std::string>{"001", "005", "008", "500", "007", "245"}));
    ASSERT_TRUE(r.FldFindFirst("500"));
    EXPECT_EQ(Shown(r.FldText()), "$aCaf&e");
    EXPECT_EQ(xml_round_trip::Check(text), "");
}

TEST(MarcXmlTest, ReaderIntoAMarc8RecordTranslates) {
    Utf8MarcRecordClass r;
    r.CharacterSetOut("M");
    r.XmlRecordIn("<marc:record xmlns:marc='http://www.loc.gov/MARC21/slim'><marc:leader>00000cam a2200000 a "
                  "4500</marc:leader><marc:datafield tag='245' ind1='0' ind2='0'><marc:subfield code='a'>Caf&eacute;"
                  "</marc:subfield></marc:datafield></marc:record>");
    EXPECT_EQ(r.CharacterSetOut(), "M");
    ASSERT_TRUE(r.FldFindFirst("245"));
    EXPECT_EQ(Shown(r.FldText()), "$aCaf\xE2" "e");
}

// The leader is taken as written, as the ISO 2709 load takes it: the record
// status (leader/05) and leader/08 too; only what writing works out (length,
// base address) and the character set the record is read into are not copied.
TEST(MarcXmlTest, LeaderIsTakenAsWritten) {
    const struct {
        const char* written;
        const char* positions5To8;
        const char* positions17To23;
    } cases[] = {
        {"01234dam a2200345 i 4500", "dam ", " i 4500"},
        {"00000cam a2200000 a 4500", "cam ", " a 4500"},
        {"00000ncmaa2200000 a 4500", "ncma", " a 4500"},
        {"00000nz  a2200000n  4500", "nz  ", "n  4500"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        Utf8MarcRecordClass r;
        r.XmlRecordIn(std::string("<record><leader>") + c.written + "</leader></record>");
        EXPECT_EQ(r.Leader().substr(5, 4), c.positions5To8);
        EXPECT_EQ(r.Leader().substr(17, 7), c.positions17To23);
    }
}

TEST(MarcXmlTest, ScrewyDiacriticsAreRepaired) {
    const std::string head = "<record><leader>00000cam a2200000 a 4500</leader><datafield tag='245' ind1='0' "
                             "ind2='0'><subfield code='a'>";
    const std::string tail = "</subfield></datafield></record>";
    Utf8MarcRecordClass r;
    r.XmlRecordInWithScrewyDiacritics(head + "Cafe\xB4" + tail, 1);
    r.FldFindFirst("245");
    EXPECT_EQ(Shown(r.FldText()), "$aCafe\xCC\x81");
    r.XmlRecordInWithScrewyDiacritics(head + "Caf\xE2" "e" + tail, 2);
    r.FldFindFirst("245");
    EXPECT_EQ(Shown(r.FldText()), "$aCaf\xCC\x81" "e");
    r.XmlRecordInWithScrewyDiacritics(head + "Plain" + tail, 3);
    r.FldFindFirst("245");
    EXPECT_EQ(Shown(r.FldText()), "$aPlain");
}

// Each field is read whole and placed as the ISO 2709 load places it: 001 and
// 003 stay before the 005 and 008 of the text, and a data field whose tag the
// record cannot take is left out with a load warning, its subfields in no
// other field.
TEST(MarcXmlTest, FieldsArePlacedAsTheLoadPlacesThem) {
    const std::string text = "<record><leader>00000cam a2200000 a 4500</leader>"
                             "<controlfield tag='001'>id1</controlfield>"
                             "<controlfield tag='003'>DLC</controlfield>"
                             "<controlfield tag='005'>20200101000000.0</controlfield>"
                             "<controlfield tag='008'>" + std::string(40, ' ') + "</controlfield>"
                             "<datafield tag='100' ind1='1' ind2=' '><subfield code='a'>Name.</subfield></datafield>"
                             "<datafield tag='2 4' ind1='1' ind2='0'><subfield code='a'>Lost title</subfield>"
                             "<subfield code='c'>by Name.</subfield></datafield>"
                             "<datafield tag='500' ind1=' ' ind2=' '><subfield code='a'>Note.</subfield></datafield>"
                             "</record>";
    Utf8MarcRecordClass r;
    r.XmlRecordIn(text);
    EXPECT_EQ(Fields(r), (std::vector<std::string>{"001  id1", "003  DLC", "005  20200101000000.0",
                                                   "008  " + std::string(40, ' '), "100 1  $aName.",
                                                   "500    $aNote."}));
    ASSERT_EQ(r.LoadWarnings().size(), 1u);
    EXPECT_EQ(r.LoadWarnings()[0].Kind, LoadWarningKind::TagRefused);
    EXPECT_EQ(r.LoadWarnings()[0].Tag, "2 4");
    EXPECT_EQ(r.LoadWarnings()[0].Offset, kNoLoadOffset);  // no ISO 2709 octets to point at
    EXPECT_TRUE(r.LoadLeftDataOut());
}

// A record is given the 005 and 008 a new record has only where its text lacks
// them; one whose text has both holds nothing made for it, whatever record the
// object read before (a holdings record's 008 has its date entered at 26 too).
TEST(MarcXmlTest, NewRecordDefaultsOnlyWhereTheTextLacksThem) {
    const FixedRecordClock clock({2024, 3, 5, 14, 7, 9});
    const RecordClock* const before = SetRecordClock(&clock);
    const std::string own005 = "19990102030405.0";
    const std::string own008 = "850101s1985    xx            000 0 eng d";
    const struct {
        const char* leader;
        bool has005;
        bool has008;
    } cases[] = {
        {"00000cam a2200000 a 4500", true, true},   {"00000cam a2200000 a 4500", true, false},
        {"00000cam a2200000 a 4500", false, true},  {"00000cam a2200000 a 4500", false, false},
        {"00000nz  a2200000n  4500", true, true},   {"00000nz  a2200000n  4500", false, false},
        {"00000cx  a2200000   4500", true, true},   {"00000cx  a2200000   4500", true, false},
    };
    // The text's 008 is as long as the format's.
    const auto text = [&](const auto& c, std::size_t length008) {
        std::string t = std::string("<record><leader>") + c.leader + "</leader><controlfield tag='001'>id</controlfield>";
        if (c.has005) t += "<controlfield tag='005'>" + own005 + "</controlfield>";
        if (c.has008) t += "<controlfield tag='008'>" + own008.substr(0, length008) + "</controlfield>";
        return t + "<datafield tag='245' ind1='0' ind2='0'><subfield code='a'>T</subfield></datafield></record>";
    };
    // One object reads every case, forwards and then backwards.
    Utf8MarcRecordClass reused;
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            const auto& c = cases[pass == 0 ? i : std::size(cases) - 1 - i];
            Utf8MarcRecordClass fresh;
            fresh.NewRecord(std::string(1, c.leader[6]), std::string(1, c.leader[7]));
            ASSERT_TRUE(fresh.FldFindFirst("005"));
            const std::string made005 = fresh.FldText();
            ASSERT_TRUE(fresh.FldFindFirst("008"));
            const std::string made008 = fresh.FldText();
            const std::string written = text(c, made008.size());
            SCOPED_TRACE(written);
            fresh.XmlRecordIn(written);
            reused.XmlRecordIn(written);
            const std::vector<std::string> expected = {"001  id", "005  " + (c.has005 ? own005 : made005),
                                                       "008  " + (c.has008 ? own008.substr(0, made008.size()) : made008),
                                                       "245 00 $aT"};
            EXPECT_EQ(Fields(fresh), expected);
            EXPECT_EQ(Fields(reused), expected);
            EXPECT_EQ(reused.Leader(), fresh.Leader());
            EXPECT_TRUE(reused.LoadWarnings().empty());
            EXPECT_EQ(reused.MarcRecordOut(), fresh.MarcRecordOut());
        }
    }
    SetRecordClock(before);
}

// The real record whose title is tagged "2 4", as yaz writes it in MARCXML:
// read, it is the record the ISO 2709 load gives, with the same warning.
TEST(MarcXmlTest, RealRecordWithARefusedTagReadsAsItLoads) {
    ASSERT_TRUE(Installed("yaz-marcdump"));
    const auto records = RealRecords("rda_sample_536.mrc");
    ASSERT_GE(records.size(), 19u) << "tests/data/real/rda_sample_536.mrc";
    const std::string iso = records[18];
    const std::string path = WriteTemp("refused-tag.mrc", iso);
    const CommandResult yaz = RunCommand("yaz-marcdump -i marc -o marcxml " + path + " 2>/dev/null");
    ASSERT_EQ(yaz.status, 0);
    ASSERT_NE(yaz.output.find("tag=\"2 4\""), std::string::npos);
    EXPECT_EQ(xml_round_trip::SameAsLoaded(iso, yaz.output, false), "");
    Utf8MarcRecordClass loaded, read;
    loaded.MarcRecordIn(iso);
    read.XmlRecordIn(yaz.output);
    ASSERT_EQ(read.LoadWarnings().size(), 1u);
    EXPECT_EQ(read.LoadWarnings()[0].Kind, LoadWarningKind::TagRefused);
    EXPECT_EQ(read.LoadWarnings()[0].Tag, "2 4");
    ASSERT_EQ(loaded.LoadWarnings().size(), 1u);
    EXPECT_EQ(loaded.LoadWarnings()[0].Kind, LoadWarningKind::TagRefused);
    EXPECT_EQ(loaded.LoadWarnings()[0].Tag, "2 4");
}

// Control fields are written before the data fields whatever the order of the
// field list (a real record holds its 008 after its 020), and the document is
// valid.
TEST(MarcXmlTest, ControlFieldsAreWrittenBeforeDataFields) {
    Utf8MarcRecordClass r;
    r.TestFieldOrder(false);
    r.NewRecord("a", "m");
    r.FldAdd("020", "  ", Marc("$a0634033565"));
    r.FldAdd("001", "", "03-0010237");
    r.FldAdd("245", "00", Marc("$aJazz."));
    r.FldAdd("009", "", "local");
    std::vector<std::string> listed;
    for (const std::string& f : Fields(r)) listed.push_back(f.substr(0, 3));
    ASSERT_EQ(listed, (std::vector<std::string>{"005", "008", "020", "001", "245", "009"}));
    const std::string doc = r.XMLRecordOut(0);
    std::vector<std::string> written;
    for (std::size_t at = doc.find(" tag=\""); at != std::string::npos; at = doc.find(" tag=\"", at + 1))
        written.push_back(doc.substr(at + 6, 3));
    EXPECT_EQ(written, (std::vector<std::string>{"005", "008", "001", "009", "020", "245"}));
    ASSERT_TRUE(SchemaCheckReady());
    EXPECT_EQ(SchemaProblems(doc, "MARC21slim.xsd"), "");
}

// A subfield code the schema refuses is written as "9", the code the load gives
// a code it cannot use; every code the schema takes is written as it is.
TEST(MarcXmlTest, SubfieldCodesTheSchemaRefusesAreWrittenAsNine) {
    struct Case {
        std::string code;
        std::string written;
    };
    const std::vector<Case> cases = {{"|", "9"},  {"@", "9"},      {"\x7F", "9"}, {"\xC3", "9"},
                                     {"\x01", "9"}, {"a", "a"},    {"Z", "Z"},    {"0", "0"},
                                     {"$", "$"},  {"&", "&amp;"}, {"[", "["},    {"\\", "\\"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Utf8MarcRecordClass r;
        r.NewRecord("a", "m");
        r.FldAdd("500", "  ", Marc("$aNote") + "\x1F" + c.code + "text");
        ASSERT_TRUE(r.FldFindFirst("500"));
        ASSERT_TRUE(r.SfdFindFirst(c.code));
        const std::string doc = r.XMLRecordOut(0);
        EXPECT_NE(doc.find("<marc:subfield code=\"" + c.written + "\">text</marc:subfield>"), std::string::npos) << doc;
        ASSERT_TRUE(SchemaCheckReady());
        EXPECT_EQ(SchemaProblems(doc, "MARC21slim.xsd"), "");
    }
}

// Writing any document leaves the record as it was: a MARC-8 record is read in
// UTF-8 for the document without being switched there and back, so a byte that
// no set maps stays that byte.
TEST(MarcXmlTest, WritingXmlLeavesTheRecordAsItWas) {
    Utf8MarcRecordClass source;
    source.CharacterSetOut("M");
    source.NewRecord("a", "m");
    source.FldAdd("001", "", "odd");
    source.FldAdd("245", "10", Marc("$aCaf\xE2" "e \xFF byte /$cby Ann."));
    source.FldAdd("650", " 0", Marc("$aJazz$vScores."));
    const std::string iso = source.MarcRecordOut();
    Utf8MarcRecordClass r;
    r.CharacterSetOut("M");
    r.MarcRecordIn(iso);
    ASSERT_TRUE(r.FldFindFirst("650"));
    ASSERT_TRUE(r.SfdFindFirst("v"));
    const std::vector<std::string> fields = Fields(r);
    std::vector<std::string> warnings;
    for (const LoadWarning& w : r.LoadWarnings()) warnings.push_back(w.Text);
    const bool modified = r.MarcRecordModified();
    const int field = r.FldPointer(), subfield = r.SfdPointer();
    for (long form : {0L, 1L, 2L, 3L, 4L, 5L}) {
        SCOPED_TRACE(form);
        EXPECT_FALSE(r.XMLRecordOut(form).empty());
        EXPECT_EQ(r.FldPointer(), field);
        EXPECT_EQ(r.SfdPointer(), subfield);
        EXPECT_EQ(Fields(r), fields);
        std::vector<std::string> after;
        for (const LoadWarning& w : r.LoadWarnings()) after.push_back(w.Text);
        EXPECT_EQ(after, warnings);
        EXPECT_EQ(r.MarcRecordModified(), modified);
        EXPECT_EQ(r.CharacterSetOut(), "M");
        EXPECT_EQ(r.MarcRecordOut(), iso);
    }
}

// ---- real records and yaz ----

TEST(MarcXmlTest, RealRecordsRoundTrip) {
    bool any = false;
    for (const char* name : {"rda_examples_10.mrc", "lc_authorities_546.mrc", "jazz_1k.mrc"}) {
        const auto records = RealRecords(name);
        for (std::size_t i = 0; i < records.size() && i < 60; ++i) {
            any = true;
            Utf8MarcRecordClass r;
            r.MarcRecordIn(records[i]);
            Utf8MarcRecordClass back;
            back.XmlRecordIn(r.XMLRecordOut(0));
            EXPECT_EQ(Canonical(back), Canonical(r)) << name << " #" << i;
        }
    }
    EXPECT_TRUE(any) << "no real records read";
}

TEST(MarcXmlTest, YazReadsWhatWeWriteAndWeReadWhatYazWrites) {
    ASSERT_TRUE(Installed("yaz-marcdump"));
    bool any = false;
    for (const char* name : {"rda_examples_10.mrc", "jazz_1k.mrc"}) {
        const auto records = RealRecords(name);
        for (std::size_t i = 0; i < records.size() && i < 15; ++i) {
            any = true;
            Utf8MarcRecordClass r;
            r.MarcRecordIn(records[i]);
            const std::vector<std::string> expected = Canonical(r);

            // Ours through yaz to ISO 2709 and back into a record.
            const std::string ours = WriteTemp("ours.xml", r.XMLRecordOut(0));
            const CommandResult toMarc =
                RunCommand("yaz-marcdump -i marcxml -o marc " + ours + " > " + ours + ".mrc");
            ASSERT_EQ(toMarc.status, 0) << toMarc.output;
            EXPECT_EQ(CanonicalOf(ReadFile(ours + ".mrc")), expected) << name << " #" << i;

            // Yaz's MARCXML of the original, MARC-8 translated by yaz, into XmlRecordIn.
            const bool marc8 = records[i].size() > 9 && records[i][9] != 'a';
            const std::string iso = WriteTemp("yaz.mrc", records[i]);
            const CommandResult fromYaz =
                RunCommand(std::string("yaz-marcdump -i marc -o marcxml ") + (marc8 ? "-f MARC-8 -t UTF-8 " : "") + iso);
            ASSERT_EQ(fromYaz.status, 0) << fromYaz.output;
            Utf8MarcRecordClass y;
            y.XmlRecordIn(fromYaz.output);
            EXPECT_EQ(Canonical(y), expected) << name << " #" << i;
        }
    }
    EXPECT_TRUE(any) << "no real records read";
}

}  // namespace
}  // namespace quillmark
