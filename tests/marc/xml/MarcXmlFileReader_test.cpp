// The record elements of MARCXML documents as other systems write them, read
// by the XML parser: declarations, prefixes, encodings, entities, comments and
// CDATA, and documents that stop being well-formed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "marc/Utf8MarcRecordClass.h"
#include "marc/xml/MarcXmlReader.h"

namespace quillmark::xml {
namespace {

struct Read {
    std::vector<std::string> records;
    std::string fault;
    std::string cut;
};

Read ReadDocument(std::string_view document) {
    MarcXmlFileReader reader(document, MarcXmlFileReader::InMemory{});
    Read out;
    std::string record;
    while (reader.Next(record)) out.records.push_back(record);
    out.fault = reader.Fault();
    out.cut = reader.CutRecord();
    return out;
}

constexpr std::string_view kSlim = "http://www.loc.gov/MARC21/slim";
const std::string kLeader = "<leader>00000nam a2200000 a 4500</leader>";

// One record element whose 245 $a holds the text.
std::string Record(std::string_view prefix, std::string_view title) {
    const std::string p = prefix.empty() ? std::string() : std::string(prefix) + ":";
    return "<" + p + "record><" + p + "leader>00000nam a2200000 a 4500</" + p + "leader><" + p +
           "datafield tag=\"245\" ind1=\"1\" ind2=\"0\"><" + p + "subfield code=\"a\">" + std::string(title) + "</" +
           p + "subfield></" + p + "datafield></" + p + "record>";
}

// The record element as the reader hands it on.
std::string Framed(std::string_view title) {
    return "<record>" + kLeader + "<datafield tag=\"245\" ind1=\"1\" ind2=\"0\"><subfield code=\"a\">" +
           std::string(title) + "</subfield></datafield></record>";
}

TEST(MarcXmlFileReaderTest, ReadsRecordElementsAsOtherSystemsWriteThem) {
    const std::string ns = std::string(kSlim);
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
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Read read = ReadDocument(c.document);
        EXPECT_EQ(read.records, c.records);
        EXPECT_EQ(read.fault, "");
    }
}

TEST(MarcXmlFileReaderTest, ReadsUtf16WithItsByteOrderMark) {
    const std::string utf8 = "<collection>" + Record("", "Rhen\xC3\xA9") + "</collection>";
    std::string utf16 = "\xFF\xFE";
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto o = static_cast<unsigned char>(utf8[i]);
        if (o == 0xC3) {  // é: U+00E9
            utf16 += '\xE9';
            utf16 += '\0';
            ++i;
            continue;
        }
        utf16 += static_cast<char>(o);
        utf16 += '\0';
    }
    const Read read = ReadDocument(utf16);
    EXPECT_EQ(read.records, std::vector<std::string>{Framed("Rhen\xC3\xA9")});
    EXPECT_EQ(read.fault, "");
}

TEST(MarcXmlFileReaderTest, AFaultKeepsTheRecordsBeforeItAndNamesItsPlace) {
    const std::string document =
        "<collection>\n" + Record("", "A") + "\n" + Record("", "B") + "\n<record>" + kLeader + "<datafield tag=\"245\">"
        "<subfield code=\"a\">C</datafield>\n</record></collection>";
    const Read read = ReadDocument(document);
    EXPECT_EQ(read.records, (std::vector<std::string>{Framed("A"), Framed("B")}));
    EXPECT_EQ(read.fault.rfind("line 4, column ", 0), 0u) << read.fault;
    EXPECT_NE(read.fault.find("mismatch"), std::string::npos) << read.fault;
    EXPECT_EQ(read.cut, "<record>" + kLeader + "<datafield tag=\"245\"><subfield code=\"a\">C");
}

// The reader reads the document it is given and no other file: an external
// entity is left unread (its reference gives no text).
TEST(MarcXmlFileReaderTest, NoExternalEntityIsRead) {
    const Read read = ReadDocument("<!DOCTYPE collection [<!ENTITY ext SYSTEM \"/etc/passwd\">]><collection>" +
                                   Record("", "&ext;") + "</collection>");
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
    EXPECT_EQ(r.FldText(), "\x1F" "a<x> & y");
    // The leader is taken as written: leader/05 "c" stays.
    EXPECT_EQ(r.Leader().substr(5, 4), "cam ");
}

}  // namespace
}  // namespace quillmark::xml
