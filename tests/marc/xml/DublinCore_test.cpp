// Dublin Core out: the oai_dc record and the RDF/XML description of a record.
#include <gtest/gtest.h>

#include <string>

#include "XmlTestSupport.h"
#include "marc/RecordTestSupport.h"
#include "marc/Utf8MarcRecordClass.h"

namespace quillmark {
namespace {

using namespace testing_support;

// Builds one bibliographic record in a fixture and checks the two Dublin Core documents
// XMLRecordOut makes from it: code 4 gives the oai_dc record, code 2 the RDF/XML description. The
// tests look for fragments in the returned string, so they pin the wording of elements and, where
// fragments are joined by line ends, their order. The last test hands the output to outside tools,
// which must be installed for it to pass.
bool Has(const std::string& doc, const std::string& part) { return doc.find(part) != std::string::npos; }
std::size_t Count(const std::string& doc, const std::string& part) {
    std::size_t n = 0;
    // The search resumes one character after the start of the last hit, so overlapping occurrences
    // would be counted too.
    for (std::size_t at = doc.find(part); at != std::string::npos; at = doc.find(part, at + 1)) ++n;
    return n;
}

class DublinCoreTest : public ::testing::Test {
protected:
    // Runs before each test, so a field that one test adds to r is not seen by the next.
    void SetUp() override {
        r.NewRecord("a", "m");
        std::string f008(40, ' ');
        // Both replacements put in as many characters as they take out, which keeps the 008 at its
        // 40 positions: the year at 7 to 10, the language at 35 to 37.
        f008.replace(7, 4, "2001");
        f008.replace(35, 3, "eng");
        r.FldAdd("008", "", f008);
        r.FldAdd("001", "", "R&D 1");
        r.FldAdd("020", "  ", Marc("$a0-19-852663-6 (pbk.)"));
        // Twelve digits fit neither the 10 nor the 13 digit ISBN, so this value must not turn up
        // as an identifier.
        r.FldAdd("020", "  ", Marc("$a123456789012"));
        // The first $a holds three codes run together and must be cut every three letters: eng,
        // fre, spa. The $2 names the code list and is no language.
        r.FldAdd("041", "0 ", Marc("$aengfrespa$bger$2iso639-2"));
        r.FldAdd("082", "04", Marc("$a636.7$222"));
        r.FldAdd("245", "10", Marc("$6880-01$aCats :$ba life /$cby Ann."));
        r.FldAdd("260", "  ", Marc("$aLondon :$bCat Press,$bDog Press,$c2001."));
        r.FldAdd("300", "  ", Marc("$a200 p."));
        r.FldAdd("540", "  ", Marc("$aFree & open"));
        r.FldAdd("546", "  ", Marc("$aIn English"));
        r.FldAdd("650", " 0", Marc("$aDogs$xTraining$zFrance"));
        r.FldAdd("630", "00", Marc("$aDogs$xTraining$zFrance"));
        // A name field without a name: it holds only a relator code, so no contributor element may
        // come of it.
        r.FldAdd("700", "1 ", Marc("$4aut"));
    }
    Utf8MarcRecordClass r;
};

TEST_F(DublinCoreTest, OaiRecord) {
    const std::string doc = r.XMLRecordOut(4);
    EXPECT_TRUE(doc.ends_with("\r\n</oai_dc:dc>"));
    EXPECT_TRUE(Has(doc, "<dc:title>Cats : a life / by Ann.</dc:title>"));
    EXPECT_TRUE(Has(doc, "<dc:identifier>R&amp;D 1</dc:identifier>"));
    // The hyphens and the "(pbk.)" after the number are dropped: 0-19-852663-6 becomes 0198526636.
    EXPECT_TRUE(Has(doc, "<dc:identifier>URN:ISBN:0198526636</dc:identifier>"));
    EXPECT_FALSE(Has(doc, "123456789012"));
    EXPECT_TRUE(Has(doc, "<dc:subject>636.7</dc:subject>"));
    EXPECT_TRUE(Has(doc, "<dc:subject>Dogs -- Training -- France</dc:subject>"));
    EXPECT_TRUE(Has(doc, "<dc:subject>Dogs -- Training-- France</dc:subject>"));
    // The 540 is written twice in this format, as rights and as description. The RDF form leaves
    // it out altogether.
    EXPECT_TRUE(Has(doc, "<dc:rights>Free &amp; open</dc:rights>"));
    EXPECT_TRUE(Has(doc, "<dc:description>Free &amp; open</dc:description>"));
    // The place gets a publisher element of its own, while the two $b share the next one.
    EXPECT_TRUE(Has(doc, "<dc:publisher>London :</dc:publisher>\r\n<dc:publisher>Cat Press, Dog Press,</dc:publisher>"));
    EXPECT_TRUE(Has(doc, "<dc:date>2001.</dc:date>"));
    EXPECT_FALSE(Has(doc, "<dc:date>2001</dc:date>"));  // the 260 $c stands for the 008 date
    EXPECT_TRUE(Has(doc, "<dc:type>Text data</dc:type>"));
    EXPECT_TRUE(Has(doc, "<dc:format>200 p.</dc:format>"));
    // Languages: the 546, then the codes of the 041 (not its $2), then the 008.
    EXPECT_TRUE(Has(doc, "<dc:language>In English</dc:language>\r\n<dc:language>eng</dc:language>\r\n"
                         "<dc:language>fre</dc:language>\r\n<dc:language>spa</dc:language>\r\n"
                         "<dc:language>ger</dc:language>\r\n<dc:language>eng</dc:language>\r\n</oai_dc:dc>"));
    // Cutting the $2 text "iso639-2" like the language codes would give "iso" first.
    EXPECT_FALSE(Has(doc, ">iso<"));
    EXPECT_FALSE(Has(doc, "dc:contributor"));
    // The title must start at $a; the $6 before it only links to another field.
    EXPECT_FALSE(Has(doc, "880-01"));
}

TEST_F(DublinCoreTest, RdfDescription) {
    const std::string doc = r.XMLRecordOut(2);
    EXPECT_TRUE(Has(doc, "<!DOCTYPE rdf:RDF PUBLIC \"-//DUBLIN CORE//DCMES DTD 2001 11 28//EN\""));
    EXPECT_EQ(Count(doc, "<rdf:Description>"), 4u);  // the record, the 082, the 650 and the 630
    EXPECT_TRUE(Has(doc, "<dc:subject><rdf:Description><dcq:subjectQualifier>class</dcq:subjectQualifier>"
                         "<rdf:value>636.7</rdf:value></rdf:Description></dc:subject>"));
    EXPECT_TRUE(Has(doc, "<dcq:subjectQualifier>topical</dcq:subjectQualifier>"
                         "<rdf:value>Dogs -- Training -- France</rdf:value>"));
    EXPECT_FALSE(Has(doc, "dc:rights"));
    EXPECT_FALSE(Has(doc, "Free &amp; open"));
    EXPECT_FALSE(Has(doc, "dc:identifier"));
    // This form takes the date from the 008, so it has no full stop, unlike the "2001." that the
    // OAI form takes from the 260.
    EXPECT_TRUE(Has(doc, "<dc:date>2001</dc:date>"));
    EXPECT_TRUE(doc.ends_with("</rdf:Description>\r\n</rdf:RDF>"));
}

// An authority record has no Dublin Core form: both codes return an empty string, not an empty
// document.
TEST_F(DublinCoreTest, OnlyBibliographicRecords) {
    Utf8MarcRecordClass a;
    a.NewRecord("z", "");
    EXPECT_EQ(a.XMLRecordOut(2), "");
    EXPECT_EQ(a.XMLRecordOut(4), "");
}

TEST_F(DublinCoreTest, ValidOaiAndParsableRdf) {
    // U+0001 is not allowed in XML 1.0 and a lone 0xE2 is broken UTF-8. Either one copied through
    // would make the document unreadable to a parser.
    r.FldAdd("500", "  ", Marc("$aHostile \x01 & \xE2 text"));
    ASSERT_TRUE(SchemaCheckReady());
    EXPECT_EQ(SchemaProblems(r.XMLRecordOut(4), "oai_dc.xsd"), "");
    const auto records = RealRecords("rda_examples_10.mrc");
    ASSERT_FALSE(records.empty());
    for (const std::string& text : records) {
        Utf8MarcRecordClass real;
        real.MarcRecordIn(text);
        // Authority records give an empty string for code 4, which would fail the schema check, so
        // they are passed over.
        if (real.MarcRecordFormat() == "A") continue;
        EXPECT_EQ(SchemaProblems(real.XMLRecordOut(4), "oai_dc.xsd"), "");
    }
    ASSERT_TRUE(Installed("rapper"));
    const std::string file = WriteTemp("dc.rdf", r.XMLRecordOut(2));
    // N-Triples puts one statement on a line, so the title can be found as the full property
    // address followed by its literal, whatever prefixes the RDF used.
    const CommandResult parsed = RunCommand("rapper -q -i rdfxml -o ntriples " + file);
    EXPECT_EQ(parsed.status, 0) << parsed.output;
    EXPECT_TRUE(Has(parsed.output, "<http://purl.org/dc/elements/1.1/title> \"Cats : a life / by Ann.\""))
        << parsed.output;
}

}  // namespace
}  // namespace quillmark
