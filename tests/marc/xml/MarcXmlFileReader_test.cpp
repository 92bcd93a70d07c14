// The record elements of MARCXML documents as other systems write them, read
// by the XML parser: declarations, prefixes, encodings, entities, comments and
// CDATA, and documents that stop being well-formed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "XmlTestSupport.h"
#include "marc/Utf8MarcRecordClass.h"
#include "marc/xml/MarcXmlReader.h"

namespace quillmark::xml {
namespace {

// Feeds MARCXML texts to MarcXmlFileReader and compares what it hands on, octet for octet, with
// the plain form the tests build themselves. Record writes an element as a document would hold it,
// ReadDocument drains a reader over that document, and Framed gives the element expected back. The
// later tests go one step further and load the results into Utf8MarcRecordClass, or compare the
// record built from the parser's nodes with the one ReadMarcXml makes from the text. In these
// tests a reader goes through its document once, and its fault is asked for only after Next has
// returned false.
struct Read {
    std::vector<std::string> records;
    std::string fault;
    // The start of the record that was open when the fault struck, without closing tags. It is
    // empty when the fault lies after the collection's end tag, and also when an undeclared prefix
    // is met at the record's own start tag.
    std::string cut;
};

// Next is called until it returns false, which happens both at the end of the document and at a
// fault, so only the fault text tells the two apart. Records read before a fault stay in the
// result.
Read ReadDocument(std::string_view document) {
    // The InMemory tag selects the constructor that takes the document itself; without it the
    // string would be taken as the path of a file to open.
    MarcXmlFileReader reader(document, MarcXmlFileReader::InMemory{});
    Read out;
    std::string record;
    while (reader.Next(record)) out.records.push_back(record);
    out.fault = reader.Fault();
    out.cut = reader.CutRecord();
    return out;
}

// A string_view cannot be joined to string literals with +, so the tests turn it into a
// std::string first.
constexpr std::string_view kSlim = "http://www.loc.gov/MARC21/slim";
// Written without a prefix, so it serves both inside unprefixed documents and in the expected
// output, which carries no prefix either.
const std::string kLeader = "<leader>00000nam a2200000 a 4500</leader>";

// One record element whose 245 $a holds the text.
std::string Record(std::string_view prefix, std::string_view title) {
    // The colon belongs to the prefix: "x" gives "<x:record>", while an empty prefix gives
    // "<record>" and not "<:record>".
    const std::string p = prefix.empty() ? std::string() : std::string(prefix) + ":";
    return "<" + p + "record><" + p + "leader>00000nam a2200000 a 4500</" + p + "leader><" + p +
           "datafield tag=\"245\" ind1=\"1\" ind2=\"0\"><" + p + "subfield code=\"a\">" + std::string(title) + "</" +
           p + "subfield></" + p + "datafield></" + p + "record>";
}

// The record element as the reader hands it on.
std::string Framed(std::string_view title) {
    // The title goes in as it stands, so the caller must pass it escaped the way the reader
    // escapes text: &, < and > as entities, but a double quote as the plain character. Prefixes
    // and namespace declarations of the source do not appear.
    return "<record>" + kLeader + "<datafield tag=\"245\" ind1=\"1\" ind2=\"0\"><subfield code=\"a\">" +
           std::string(title) + "</subfield></datafield></record>";
}

TEST(MarcXmlFileReaderTest, ReadsRecordElementsAsOtherSystemsWriteThem) {
    const std::string ns = std::string(kSlim);
    // Each case pairs a whole document with the exact list of elements expected from it, in
    // document order. An empty list means that the document is well-formed but holds no record the
    // reader accepts.
    const struct {
        const char* name;
        std::string document;
        std::vector<std::string> records;
    } cases[] = {
        // yaz-marcdump writes no XML declaration.
        {"no declaration", "<collection xmlns=\"" + ns + "\">" + Record("", "A") + "</collection>", {Framed("A")}},
        {"any prefix", "<?xml version=\"1.0\"?><x:collection xmlns:x=\"" + ns + "\">" + Record("x", "A") +
                           Record("x", "B") + "</x:collection>",
         {Framed("A"), Framed("B")}},
        {"no namespace", "<collection>" + Record("", "A") + "</collection>", {Framed("A")}},
        {"a record of another namespace is none", "<c xmlns:o=\"urn:other\">" + Record("o", "A") + "</c>", {}},
        {"a comment hides no record and makes none",
         "<collection><!-- " + Record("", "hidden") + " -->" + Record("", "A") + "<!-- <record> -->" +
             Record("", "B") + "</collection>",
         {Framed("A"), Framed("B")}},
        {"CDATA is text", "<collection>" + Record("", "<![CDATA[R&D <record>]]>") + "</collection>",
         {Framed("R&amp;D &lt;record&gt;")}},
        {"processing instructions anywhere",
         "<?xml-stylesheet href=\"a.xsl\"?><collection><?pi x?>" + Record("", "A<?pi y?>") + "</collection>",
         {Framed("A")}},
        {"entities of the internal DTD are expanded",
         "<!DOCTYPE collection [<!ENTITY pub \"Penguin &#38;#38; Co\">]><collection>" + Record("", "&pub;") +
             "</collection>",
         {Framed("Penguin &amp; Co")}},
        {"character references are read", "<collection>" + Record("", "caf&#xE9; &lt;&amp;&gt; &quot;") +
                                                "</collection>",
         {Framed("caf\xC3\xA9 &lt;&amp;&gt; \"")}},
        {"a declared encoding is honoured",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><collection>" + Record("", "caf\xE9") + "</collection>",
         {Framed("caf\xC3\xA9")}},
        {"a self-closing record is a record", "<collection><record/></collection>", {"<record></record>"}},
        {"an entity's elements are read where it is used",
         "<!DOCTYPE collection [<!ENTITY sf \"<subfield code='b'>B</subfield>\">]><collection><record>" + kLeader +
             "<datafield tag=\"245\" ind1=\"1\" ind2=\"0\"><subfield code=\"a\">A</subfield>&sf;</datafield>"
             "</record></collection>",
         {"<record>" + kLeader + "<datafield tag=\"245\" ind1=\"1\" ind2=\"0\"><subfield code=\"a\">A</subfield>"
          "<subfield code=\"b\">B</subfield></datafield></record>"}},
        {"an attribute's default in the DTD",
         "<!DOCTYPE collection [<!ATTLIST subfield code CDATA \"z\">]><collection><record>" + kLeader +
             "<datafield tag=\"245\" ind1=\"1\" ind2=\"0\"><subfield>Z</subfield></datafield></record></collection>",
         {"<record>" + kLeader + "<datafield tag=\"245\" ind1=\"1\" ind2=\"0\"><subfield code=\"z\">Z</subfield>"
          "</datafield></record>"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Read read = ReadDocument(c.document);
        EXPECT_EQ(read.records, c.records);
        // Checked for the case without records too: there the empty list must come from the
        // namespace being passed over, not from a document that failed to parse.
        EXPECT_EQ(read.fault, "");
    }
}

TEST(MarcXmlFileReaderTest, ReadsUtf16WithItsByteOrderMark) {
    const std::string utf8 = "<collection>" + Record("", "Rhen\xC3\xA9") + "</collection>";
    // The little-endian byte order mark. The document has no XML declaration, so these two octets
    // are the only statement of its encoding.
    std::string utf16 = "\xFF\xFE";
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        // Where char is signed, the octet 0xC3 would be -61 and never equal 0xC3 in the comparison
        // below.
        const auto o = static_cast<unsigned char>(utf8[i]);
        // Converts just the one character outside ASCII that the document holds: C3 A9 becomes E9
        // 00. The extra step of i passes over A9, and the loop's own step goes on to the next
        // character. Another character in the title would need its own conversion here.
        if (o == 0xC3) {  // é: U+00E9
            utf16 += '\xE9';
            // Appended as a character, since the literal "\0" would count as an empty string and
            // add nothing.
            utf16 += '\0';
            ++i;
            continue;
        }
        utf16 += static_cast<char>(o);
        utf16 += '\0';
    }
    // The std::string carries its length along, so the zero octets survive. Passed as a C string,
    // the document would end after its first "<".
    const Read read = ReadDocument(utf16);
    EXPECT_EQ(read.records, std::vector<std::string>{Framed("Rhen\xC3\xA9")});
    EXPECT_EQ(read.fault, "");
}

TEST(MarcXmlFileReaderTest, AFaultKeepsTheRecordsBeforeItAndNamesItsPlace) {
    const std::string twoRecords = Record("", "A") + "\n" + Record("", "B") + "\n";
    const struct {
        const char* name;
        std::string document;
        std::string faultStart;  // the place and the start of what the parser says
        std::string cut;
        // Cases that leave this out compare the cut record exactly. For the entity that refers to
        // itself only the start is fixed, so the test does not depend on how much the parser
        // expands before it gives up.
        bool cutGoesOn = false;  // the cut record only starts so
    } cases[] = {
        {"an end tag that does not match",
         "<collection>\n" + twoRecords + "<record>" + kLeader +
             "<datafield tag=\"245\"><subfield code=\"a\">C</datafield>\n</record></collection>",
         "line 4, column ", "<record>" + kLeader + "<datafield tag=\"245\"><subfield code=\"a\">C"},
        {"content after the document's element", "<collection>\n" + twoRecords + "</collection>\n<record>",
         "line 5, column 1: Extra content", ""},
        {"a document that ends inside a record",
         "<collection>\n" + twoRecords + "<record>" + kLeader + "<controlfield tag=\"001\">12",
         "line 4, column ", "<record>" + kLeader + "<controlfield tag=\"001\">12"},
        // Nothing after the first fault is read, though the parser could go on.
        {"an undeclared prefix", "<collection>\n" + twoRecords + Record("m", "C") + Record("", "D") + "</collection>",
         "line 4, column ", ""},
        {"an entity that refers to itself",
         "<!DOCTYPE collection [<!ENTITY a \"x&a;\">]><collection>\n" + twoRecords + "<record><leader>&a;</leader>"
         "</record></collection>",
         "line ", "<record><leader>x", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Read read = ReadDocument(c.document);
        EXPECT_EQ(read.records, (std::vector<std::string>{Framed("A"), Framed("B")}));
        // A search that may only match at position 0: it returns 0 when the fault starts with the
        // expected text and npos otherwise. The rest of the message is left open.
        EXPECT_EQ(read.fault.rfind(c.faultStart, 0), 0u) << read.fault;
        if (c.cutGoesOn) {
            EXPECT_EQ(read.cut.rfind(c.cut, 0), 0u) << read.cut;
        } else {
            EXPECT_EQ(read.cut, c.cut);
        }
    }
    // Relies on the mismatched end tag staying the first case in the table; put new cases after
    // it.
    const Read mismatch = ReadDocument(cases[0].document);
    EXPECT_NE(mismatch.fault.find("mismatch"), std::string::npos) << mismatch.fault;
}

// A text no record can hold is not read into memory to its end.
TEST(MarcXmlFileReaderTest, ATextLongerThanAnyRecordIsAFault) {
    const Read read = ReadDocument("<collection>\n" + Record("", "A") + "\n" +
                                   Record("", std::string(10'000'001, 'x')) + "</collection>");
    EXPECT_EQ(read.records, std::vector<std::string>{Framed("A")});
    // Only the first 100 octets go into a failure message, in case the fault quotes the text. The
    // checks of the cut record below print nothing for the same reason of size.
    EXPECT_EQ(read.fault.rfind("line 3, column ", 0), 0u) << read.fault.substr(0, 100);
    EXPECT_NE(read.fault.find("longer than 10000000 octets"), std::string::npos) << read.fault.substr(0, 100);
    const std::string cutStart =
        "<record>" + kLeader + "<datafield tag=\"245\" ind1=\"1\" ind2=\"0\"><subfield code=\"a\">xxx";
    EXPECT_EQ(read.cut.rfind(cutStart, 0), 0u);
    // The markup in front of the text takes 107 octets, so a cut record holding 10,000,000 octets
    // of text comes to 10,000,107 and stays within this bound.
    EXPECT_LE(read.cut.size(), 10'000'200u);
}

// The parser is given a document in pieces: a document of many records reads
// the same from a file and from memory, and each record as it reads alone.
TEST(MarcXmlFileReaderTest, ALongDocumentReadsAsItsRecordsAlone) {
    std::string document = "<?xml version=\"1.0\"?>\n<marc:collection xmlns:marc=\"" + std::string(kSlim) + "\">\n";
    std::vector<std::string> expected;
    for (int i = 0; i < 3000; ++i) {
        // Titles of every length, some with references, so that pieces end anywhere.
        const std::string title = std::string(static_cast<std::size_t>(i % 97), 'a' + i % 26) + "&amp;" +
                                  std::to_string(i) + (i % 5 == 0 ? "<!-- note -->" : "");
        // With i = 100 the title is "www&amp;100<!-- note -->": 100 % 97 gives three letters, 100
        // % 26 = 22 gives "w", and 100 divides by 5, so a comment follows.
        document += Record("marc", title) + "\n";
        // The same title is read alone, in a document without prefix or namespace, so equality
        // also shows that neither the marc prefix nor the record's position changes the result.
        // at(0) throws if nothing was read, where [0] would be undefined.
        expected.push_back(ReadDocument("<collection>" + Record("", title) + "</collection>").records.at(0));
    }
    document += "</marc:collection>\n";
    // Keeps the test meaningful: if the titles were ever made shorter, a small document might no
    // longer be split into pieces.
    ASSERT_GT(document.size(), 300'000u);
    const Read fromMemory = ReadDocument(document);
    EXPECT_EQ(fromMemory.records, expected);
    EXPECT_EQ(fromMemory.fault, "");

    // Drained by hand because ReadDocument only reads from memory.
    MarcXmlFileReader fromFile(testing_support::WriteTemp("long.xml", document));
    std::vector<std::string> records;
    std::string record;
    while (fromFile.Next(record)) records.push_back(record);
    EXPECT_EQ(records, expected);
    EXPECT_EQ(fromFile.Fault(), "");
}

TEST(MarcXmlFileReaderTest, AFileThatCannotBeOpenedIsAFault) {
    MarcXmlFileReader reader("/nonexistent/folder/records.xml");
    std::string record;
    // Opening fails without an exception from the constructor; the caller learns of it from the
    // first Next, which returns false, and then from Fault.
    EXPECT_FALSE(reader.Next(record));
    EXPECT_EQ(reader.Fault(), "the document cannot be read");
}

// The reader reads the document it is given and no other file: an external
// entity is left unread (its reference gives no text).
TEST(MarcXmlFileReaderTest, NoExternalEntityIsRead) {
    // The entity names a file that Unix systems have, so if it were read, its content would show
    // up in the title.
    const Read read = ReadDocument("<!DOCTYPE collection [<!ENTITY ext SYSTEM \"/etc/passwd\">]><collection>" +
                                   Record("", "&ext;") + "</collection>");
    // The record is still handed on, with an empty subfield a, and is not dropped for its
    // unresolved reference.
    EXPECT_EQ(read.records, std::vector<std::string>{Framed("")});
}

// What is handed on reads, through the record's own XmlRecordIn, as the parser
// read the document: escaped text and attribute values come back as they were.
TEST(MarcXmlFileReaderTest, TextHandedOnReadsBackAsTheParserReadIt) {
    const Read read = ReadDocument(
        "<collection><record><leader>00000cam a2200000 a 4500</leader><controlfield tag=\"001\">R&amp;D</controlfield>"
        "<datafield tag=\"245\" ind1=\"1\" ind2='0'><subfield code=\"a\">&lt;x&gt; &amp; y</subfield></datafield>"
        "</record></collection>");
    ASSERT_EQ(read.records.size(), 1u);
    Utf8MarcRecordClass r;
    r.XmlRecordIn(read.records[0]);
    ASSERT_TRUE(r.FldFindFirst("001"));
    EXPECT_EQ(r.FldText(), "R&D");
    ASSERT_TRUE(r.FldFindFirst("245"));
    EXPECT_EQ(r.FldInd(), "10");
    // The literal is split after \x1F because a hex escape takes all hex digits that follow, and
    // the subfield code "a" is one.
    EXPECT_EQ(r.FldText(), "\x1F" "a<x> & y");
    // The leader is taken as written: leader/05 "c" stays.
    EXPECT_EQ(r.Leader().substr(5, 4), "cam ");
}

// The reader says which subfield texts are plain ASCII as it reads them, with
// or without the element's text: a text of several pieces (references, CDATA)
// is plain only when every piece is.
TEST(MarcXmlFileReaderTest, SubfieldsOfPlainAsciiAreKnownAsSuch) {
    // The characters after decoding decide, not the way they were written: "a&#65;b" reads as
    // "aAb" and is plain, while "R&amp;D" is not, for its ampersand. "~" (0x7E) is the last
    // character that counts. "<x>" is not plain either, although its characters lie within that
    // range.
    const struct {
        const char* written;
        bool plain;
    } cases[] = {
        {"Jazz, 1950-1960 : a history / [by] J. Doe.", true},
        {"", true},
        {"<![CDATA[x]]>y", true},
        {"R&amp;D", false},
        {"&lt;x&gt;", false},
        {"a&#65;b", true},
        {"Caf\xC3\xA9", false},
        {"tab\there", false},
        {"line&#10;", false},
        {"x<![CDATA[&]]>", false},
        {"~}", true},
        {"\x7F", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        const std::string document = "<collection>" + Record("", c.written) + "</collection>";
        for (const bool withText : {false, true}) {
            // A new reader for each pass, since the one before has already moved past the
            // document's only record.
            MarcXmlFileReader reader(document, MarcXmlFileReader::InMemory{});
            MarcXmlRecord read;
            std::string text;
            // A null pointer asks for the record alone; the flag must come out the same whether or
            // not the element's text is built alongside.
            ASSERT_TRUE(reader.Next(read, withText ? &text : nullptr));
            ASSERT_EQ(read.fields.size(), 1u);
            ASSERT_EQ(read.fields[0].subfields.size(), 1u);
            EXPECT_EQ(read.fields[0].subfields[0].plainAscii, c.plain) << read.fields[0].subfields[0].text;
        }
    }
}

// The record built straight from the parser's nodes is, in every case, the
// record ReadMarcXml reads from the element's text, and loads as the text
// loads: the same fields, leader and load warnings.
void ExpectTheNodesReadAsTheText(std::string_view document) {
    // Two readers go through the same document in step, one also producing the text and one not,
    // so that both ways of calling Next are held against ReadMarcXml for the same record.
    MarcXmlFileReader withText(document, MarcXmlFileReader::InMemory{});
    MarcXmlFileReader withoutText(document, MarcXmlFileReader::InMemory{});
    MarcXmlRecord read, readAlone;
    std::string text;
    // Declared outside the loop, so each object is loaded again with one record after another, as
    // a caller reusing its record would do.
    Utf8MarcRecordClass fromNodes, fromText;
    int n = 0;
    while (withText.Next(read, &text)) {
        SCOPED_TRACE("record " + std::to_string(++n) + ": " + text);
        // A failed ASSERT leaves only this function, not the test that called it, so the caller
        // goes on with its next document.
        ASSERT_TRUE(withoutText.Next(readAlone, nullptr));
        const std::vector<MarcXmlRecord> again = ReadMarcXml(text);
        ASSERT_EQ(again.size(), 1u);
        for (const MarcXmlRecord* r : {&read, &readAlone}) {
            EXPECT_EQ(r->hasLeader, again[0].hasLeader);
            EXPECT_EQ(r->leader, again[0].leader);
            EXPECT_EQ(r->fields, again[0].fields);
            // A subfield said to be plain ASCII is, so that nothing in it needed decoding.
            for (const MarcXmlField& f : r->fields) {
                for (const MarcXmlSubfield& sf : f.subfields) {
                    if (!sf.plainAscii) continue;
                    // Holds whether char is signed or not: an octet above 0x7F is either negative
                    // and fails the lower bound, or too large and fails the upper one. This runs
                    // one way only; a text in this range may still be unmarked, as "<x>" is.
                    for (const char c : sf.text) EXPECT_TRUE(c >= 0x20 && c <= 0x7E && c != '&') << sf.text;
                }
            }
        }
        fromNodes.XmlRecordIn(read);
        fromText.XmlRecordIn(text);
        EXPECT_EQ(fromNodes.Leader(), fromText.Leader());
        // Fatal, because the loop below indexes both lists by the length of one.
        ASSERT_EQ(fromNodes.LoadWarnings().size(), fromText.LoadWarnings().size());
        for (std::size_t w = 0; w < fromText.LoadWarnings().size(); ++w) {
            EXPECT_EQ(fromNodes.LoadWarnings()[w].Kind, fromText.LoadWarnings()[w].Kind);
            EXPECT_EQ(fromNodes.LoadWarnings()[w].Text, fromText.LoadWarnings()[w].Text);
        }
        // With an empty leader the ISO 2709 output is not compared; the comparison of the leaders
        // above still requires both sides to agree that there is none.
        if (!fromText.Leader().empty()) {
            EXPECT_EQ(fromNodes.MarcRecordOut(), fromText.MarcRecordOut());
        }
    }
    // The reader without text must stop after the same number of records, or it would have found
    // one the other did not.
    EXPECT_FALSE(withoutText.Next(readAlone, nullptr));
    // Compared with each other and not with "", because a document passed in may end in a fault,
    // as the first one below does inside its last record.
    EXPECT_EQ(withText.Fault(), withoutText.Fault());
}

TEST(MarcXmlFileReaderTest, RecordBuiltFromTheNodesIsTheRecordItsTextReads) {
    // What a text road decodes, drops or refuses, in one document that stops
    // being well-formed inside its last record.
    ExpectTheNodesReadAsTheText(R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE collection [ <!ENTITY who "Sm&#233;th &amp; Co"> ]>
<m:collection xmlns:m="http://www.loc.gov/MARC21/slim">
<!-- <m:record> in a comment -->
<m:record>
  <m:leader>00000cam a2200000 a 4500</m:leader>
  <m:leader>99999nz  a2200000n  4500</m:leader>
  <m:controlfield tag="001">R&amp;D &amp;amp; 1&#13;&#10;</m:controlfield>
  <m:controlfield tag="008">&#13;850101s1985    xx            000 0 eng d</m:controlfield>
  <m:controlfield tag="035">control field under a data tag</m:controlfield>
  <m:controlfield tag="00">short tag</m:controlfield>
  <m:datafield tag="1A0" ind1="1" ind2=" "><m:subfield code="a">refused tag</m:subfield></m:datafield>
  <m:datafield tag="100" ind1="&amp;" ind2="&#160;"><m:subfield code="a">&who;,</m:subfield><m:subfield code="d">&amp;eacute; &amp;#233; x&amp;amp;y &lt;z&gt; "q"</m:subfield></m:datafield>
  <m:datafield tag="245" ind1="10" ind2="&quot;"><m:subfield code="a"><![CDATA[Title & <stuff>]]>&#160;with&#xA0;nbsp&#10;and
 lines&#13;</m:subfield><m:subfield code="!">bad code</m:subfield><m:subfield code="">empty code</m:subfield><m:subfield>no code</m:subfield><m:subfield code="&#x1F;">delimiter</m:subfield><m:subfield code="b">e&#x301;  trailing &#xC2;  </m:subfield></m:datafield>
  <m:datafield tag="246" ind1="1" ind2="3"/>
  <m:datafield tag="247" ind1="1" ind2="3">  </m:datafield>
  <m:datafield tag="500" ind1=" " ind2=" "><m:subfield code="a">nested <m:b>inner</m:b> text<m:subfield code="z">deeper</m:subfield></m:subfield><m:subfield code="a"/><m:leader>in a field</m:leader></m:datafield>
  <m:datafield tag="009" ind1=" " ind2=" "><m:subfield code="a">data field under a control tag</m:subfield><m:subfield code="b">two</m:subfield></m:datafield>
  <m:controlfield tag="007">cr||||</m:controlfield>
  <m:controlfield tag="006"></m:controlfield>
  <m:controlfield tag="003"/>
  <m:datafield ind1=" " ind2=" "><m:subfield code="a">no tag</m:subfield></m:datafield>
  <m:datafield tag="650" ind1=" " ind2="0"><m:subfield code="a">Jazz</m:subfield><m:subfield code="A">Upper</m:subfield><m:subfield code="ab">two letters</m:subfield></m:datafield>
  <other:datafield xmlns:other="urn:x" tag="600"><other:subfield code="a">another namespace</other:subfield></other:datafield>
  <m:subfield code="a">outside a field</m:subfield>
</m:record>
<record xmlns="http://www.loc.gov/MARC21/slim"><leader>00000nz  a22</leader><controlfield tag="001">n123</controlfield><datafield tag="100" ind1="1" ind2=" "><subfield code="a">Doe, Jane</subfield></datafield></record>
<m:record><m:controlfield tag="001">no leader</m:controlfield></m:record>
<m:record/>
<m:record><m:leader/><m:datafield tag="245" ind1="0" ind2="0"><m:subfield code="a">Empty leader</m:subfield></m:datafield></m:record>
<m:record><m:leader>00000ckm a2200000 a 4500</m:leader><m:controlfield tag="001">7</m:controlfield><m:datafield tag="035" ind1=" " ind2=" "><m:subfield code="a"></m:subfield></m:datafield><m:datafield tag="035" ind1=" " ind2=" "><m:subfield code="a">7</m:subfield></m:datafield><m:datafield tag="245" ind1="0" ind2="0"><m:subfield code="a">Only</m:subfield></m:datafield></m:record>
<m:record><m:leader>00000cam a2200000 a 4500</m:leader><m:datafield tag="245" ind1="0" ind2="0"><m:subfield code="a">Cut short
)");
    // Real records, written as MARCXML by the record itself.
    for (const char* file : {"rda_examples_10.mrc", "lc_authorities_546.mrc", "jazz_1k.mrc"}) {
        SCOPED_TRACE(file);
        const std::vector<std::string> records = testing_support::RealRecords(file);
        // Without this an absent or empty file would let the loop below pass with nothing checked.
        ASSERT_FALSE(records.empty());
        Utf8MarcRecordClass r;
        r.CharacterSetOut("U");
        // At most the first 150 records of each file are taken, which bounds the time the larger
        // files cost.
        for (std::size_t i = 0; i < records.size() && i < 150; ++i) {
            r.MarcRecordIn(records[i]);
            // The function takes a string_view; a string returned by value lives until the end of
            // this full expression, so the view stays valid for the whole call.
            ExpectTheNodesReadAsTheText(r.XMLRecordOut(0));
        }
    }
}

}  // namespace
}  // namespace quillmark::xml
