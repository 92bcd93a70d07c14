// The MADS document of an authority record: its frame, the headings of each
// kind, references, linking entries, identifiers and record information.
#include <gtest/gtest.h>

#include <string>

#include "marc/RecordTestSupport.h"
#include "marc/Utf8MarcRecordClass.h"

namespace quillmark {
namespace {

using namespace testing_support;

// Builds small authority records and compares the MADS text that XMLRecordOut(1) returns for them.
// Authority fills a record from a list of fields, and AuthorityBlock cuts the heading out of the
// finished document so that heading cases need not repeat the frame. The other tests search the
// whole document, because they also check where references, identifiers and record information
// stand. Comparisons are exact down to tabs and line ends, so a change of layout breaks them as
// surely as a change of content.
bool Has(const std::string& doc, const std::string& part) { return doc.find(part) != std::string::npos; }

// An authority record with an 008 whose position 11 is given, and the fields.
void Authority(Utf8MarcRecordClass& r, char f008_11,
               std::initializer_list<std::tuple<const char*, const char*, std::string>> fields) {
    // NewRecord may bring its own 005 and 008. They are removed so that the 008 built below is the
    // one the output is made from and no unexpected field takes part.
    r.NewRecord("z", "n");
    for (const char* tag : {"005", "008"})
        if (r.FldFindFirst(tag)) r.FldDelete();
    // The 008 is 40 blanks with two parts filled in. Positions 0 to 5 come back as the creation
    // date 790101, and position 11 helps to choose the authority name: for a topic 'a' gives
    // "lcsh", 's' gives "sears" and 'z' gives none.
    std::string f008(40, ' ');
    f008.replace(0, 6, "790101");
    f008[11] = f008_11;
    r.FldAdd("008", "", f008);
    // Fields go in after the 008 and in the order listed. Marc turns the readable $ notation into
    // field text first.
    for (const auto& [tag, ind, text] : fields) r.FldAdd(tag, ind, Marc(text));
}

// Returns the text between the authority tags without the line ends next to them. The 13 skipped
// characters are the 11 of "<authority>" and its CR and LF.
std::string AuthorityBlock(Utf8MarcRecordClass& r) {
    const std::string doc = r.XMLRecordOut(1);
    const std::size_t start = doc.find("<authority>\r\n");
    const std::size_t end = doc.find("\r\n\t\t</authority>");
    // Both positions are checked before the subtraction. A document without the frame gives an
    // empty string, so the comparison in the test fails instead of substr throwing.
    if (start == std::string::npos || end == std::string::npos) return {};
    return doc.substr(start + 13, end - start - 13);
}

TEST(MadsTest, DocumentFrameNamesTheMadsSchema) {
    Utf8MarcRecordClass r;
    // The 040 stands before the 001 and 003 on purpose of no order: the record information below
    // follows the order of its own elements, not that of the fields.
    Authority(r, 'a', {{"040", "  ", "$aDLC$beng"}, {"001", "", "n 79021164"}, {"003", "", "DLC"},
                             {"150", "  ", "$aCats"}});
    const std::string doc = r.XMLRecordOut(1);
    EXPECT_TRUE(doc.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\" ?> \r\n"
                                "<madsCollection xmlns:xlink=\"http://www.w3.org/1999/xlink\"\r\n"
                                "     xmlns=\"http://www.loc.gov/mads/v2\"\r\n"
                                "     xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"\r\n"
                                "     xsi:schemaLocation=\"http://www.loc.gov/mads/v2 "
                                "http://www.loc.gov/standards/mads/mads.xsd\">\r\n\t<mads>\r\n"
                                "\t\t<authority>\r\n<topic authority=\"lcsh\">Cats</topic>\r\n\t\t</authority>"))
        << doc;
    EXPECT_TRUE(doc.ends_with("\t\t<recordInfo>\r\n"
                              "\t\t\t<recordContentSource authority=\"marcorg\">DLC</recordContentSource>\r\n"
                              "\t\t\t<recordCreationDate encoding=\"marc\">790101</recordCreationDate>\r\n"
                              "\t\t\t<recordIdentifier source=\"DLC\">n 79021164</recordIdentifier>\r\n"
                              "\t\t\t<languageOfCataloging><languageTerm authority=\"iso639-2b\">eng</languageTerm>"
                              "</languageOfCataloging>\r\n\t\t</recordInfo>\r\n\t</mads>\r\n</madsCollection>"));
    // For an authority record codes 3 and 5 give the same MADS document as 1, while the two Dublin
    // Core codes, 2 and 4, give nothing.
    EXPECT_EQ(r.XMLRecordOut(3), doc);
    EXPECT_EQ(r.XMLRecordOut(5), doc);
    EXPECT_EQ(r.XMLRecordOut(2), "");
    EXPECT_EQ(r.XMLRecordOut(4), "");
}

// Each case gives one heading field and the exact elements it must become. With 'a' in the 008,
// names, titles, places and periods are marked "naf", topics and genres "lcsh". The mark goes on
// the main heading and not on its subdivisions, which is why a 151 with only $z has none.
TEST(MadsTest, Headings) {
    struct Case {
        char f008_11;
        const char* tag;
        const char* ind;
        std::string text;
        std::string expected;
    };
    // The first indicator of a 100 decides the type of its name part: 0 is given, 3 is family and
    // 1 has no type. Subdivisions leave in a fixed order, not as typed: the 150 with $z$x$v$y
    // comes out as genre, topic, temporal, geographic.
    const Case cases[] = {
        {'a', "100", "1 ", "$aSmith, John,$d1900-1980",
         "<name type=\"personal\" authority=\"naf\"><namePart>Smith, John,</namePart><namePart type=\"date\">"
         "1900-1980</namePart></name>"},
        {'a', "100", "0 ", "$aAnn,$cSaint", "<name type=\"personal\" authority=\"naf\"><namePart type=\"given\">Ann,"
                                            "</namePart><namePart type=\"termsOfAddress\">Saint</namePart></name>"},
        {'a', "100", "3 ", "$aSmith family", "<name type=\"personal\" authority=\"naf\"><namePart type=\"family\">"
                                             "Smith family</namePart></name>"},
        // The title and its parts stand together in one titleInfo.
        {'a', "100", "1 ", "$aBach, Johann Sebastian,$d1685-1750.$tCantatas,$nBWV 140",
         "<name type=\"personal\" authority=\"naf\"><namePart>Bach, Johann Sebastian,</namePart><namePart type=\"date\">"
         "1685-1750.</namePart></name><titleInfo><title>Cantatas,</title><partNumber>BWV 140</partNumber></titleInfo>"},
        {'a', "110", "2 ", "$aAgency.$bOffice.$bBranch.",
         "<name type=\"corporate\" authority=\"naf\"><namePart>Agency.</namePart><namePart>Office.</namePart>"
         "<namePart>Branch.</namePart></name>"},
        {'a', "111", "2 ", "$aConference$n(2nd :$d1990)",
         "<name type=\"conference\" authority=\"naf\"><namePart>Conference (2nd : 1990)</namePart></name>"
         "<titleInfo><partNumber>(2nd : 1990)</partNumber></titleInfo>"},
        {'a', "130", " 0", "$aBible.$pN.T.", "<titleInfo authority=\"naf\"><title>Bible.</title><partName>N.T.</partName>"
                                              "</titleInfo>"},
        {'a', "150", "  ", "$aCats$zFrance$xBehavior$vJuvenile literature$y20th century",
         "<topic authority=\"lcsh\">Cats</topic><genre>Juvenile literature</genre><topic>Behavior</topic>"
         "<temporal>20th century</temporal><geographic>France</geographic>"},
        {'s', "150", "  ", "$aCats", "<topic authority=\"sears\">Cats</topic>"},
        {'z', "150", "  ", "$aCats", "<topic>Cats</topic>"},
        {'a', "148", "  ", "$a1900-1999", "<temporal authority=\"naf\">1900-1999</temporal>"},
        {'a', "151", "  ", "$zSpain", "<geographic>Spain</geographic>"},
        {'a', "151", "  ", "$aParis$aLutetia", "<geographic authority=\"naf\">Paris Lutetia</geographic>"},
        {'a', "155", "  ", "$aDrama", "<genre authority=\"lcsh\">Drama</genre>"},
        // A subdivision record: the schema wants a heading, so its subdivisions are it.
        {'a', "180", "  ", "$xHistory$y20th century", "<topic>History</topic><temporal>20th century</temporal>"},
    };
    for (const Case& c : cases) {
        // A new record for each case keeps the fields of one heading out of the next.
        Utf8MarcRecordClass r;
    Authority(r, c.f008_11, {{c.tag, c.ind, c.text}});
        EXPECT_EQ(AuthorityBlock(r), c.expected) << c.tag << " " << c.text;
    }
    Utf8MarcRecordClass fast;
    // The 'z' in the 008 alone would leave the topic without an authority, as in the table above,
    // so the name must come from the 040 $f. It goes into an attribute, hence the escaped
    // ampersand.
    Authority(fast, 'z', {{"040", "  ", "$aXX$ffast & co"}, {"150", "  ", "$aCats"}});
    EXPECT_EQ(AuthorityBlock(fast), "<topic authority=\"fast &amp; co\">Cats</topic>");
    // With no heading field at all an empty topic is still written, so the authority element is
    // never left without a child.
    Utf8MarcRecordClass none;
    Authority(none, 'a', {});
    EXPECT_EQ(AuthorityBlock(none), "<topic></topic>");
}

// A name heading with a subdivision counts as a subject and is marked "lcsh" instead of "naf". The
// test for this must read the 1XX itself, not whichever field happens to be current.
TEST(MadsTest, SubjectTestLooksAtTheHeadingNotTheCursor) {
    Utf8MarcRecordClass r;
    Authority(r, 'a', {{"100", "1 ", "$aSmith, John"}, {"400", "1 ", "$aSmith, J.$xCorrespondence"}});
    const std::string before = r.XMLRecordOut(1);
    // Makes the 400 current, which has an $x. If the subject test read the current field, the
    // authority would turn to "lcsh" and the second document would differ from the first.
    r.FldFindFirst("400");
    EXPECT_EQ(r.XMLRecordOut(1), before);
    EXPECT_TRUE(Has(before, "<name type=\"personal\" authority=\"naf\">"));
    Utf8MarcRecordClass subject;
    // Here the $v is in the 100 itself, so the mark does change.
    Authority(subject, 'a', {{"100", "1 ", "$aSmith, John$vCorrespondence"}});
    EXPECT_TRUE(Has(subject.XMLRecordOut(1), "<name type=\"personal\" authority=\"lcsh\">"));
}

// The $w of a reference sets its type: "g" gives broader, "d" gives acronym, an empty $w gives
// equivalent and no $w gives other. For a linking entry the second indicator names the source: 0
// means "lcsh", 7 takes the name from $2, and the 750 with 4 is left out.
TEST(MadsTest, ReferencesAndLinkingEntries) {
    Utf8MarcRecordClass r;
    Authority(r, 'a', {{"150", "  ", "$aCats"},
                             {"450", "  ", "$wd$aFelines"},
                             {"450", "  ", "$aHouse cats"},
                             {"550", "  ", "$wg$aAnimals"},
                             {"550", "  ", "$w$aMoggies"},
                             {"550", "  ", "$aPets"},
                             {"580", "  ", "$xNo heading"},
                             {"750", " 0", "$aCats$xBehavior"},
                             {"750", " 4", "$aNo source"},
                             {"748", " 0", "$aNot taken"},
                             {"751", " 7", "$aParis$2local"}});
    const std::string doc = r.XMLRecordOut(1);
    // The 450 fields come first in the record but last here: 5XX references are written first,
    // then 7XX links, then 4XX variants. References carry no authority, and in a link only the
    // main heading does, not its subdivision.
    EXPECT_TRUE(Has(doc, "\t\t</authority>\r\n"
                         "\t\t<related type=\"broader\">\r\n<topic>Animals</topic>\r\n\t\t</related>\r\n"
                         "\t\t<related type=\"equivalent\">\r\n<topic>Moggies</topic>\r\n\t\t</related>\r\n"
                         "\t\t<related type=\"other\">\r\n<topic>Pets</topic>\r\n\t\t</related>\r\n"
                         "\t\t<related >\r\n<topic authority=\"lcsh\">Cats</topic><topic>Behavior</topic>\r\n"
                         "\t\t</related>\r\n"
                         "\t\t<related >\r\n<geographic authority=\"local\">Paris</geographic>\r\n\t\t</related>\r\n"
                         "\t\t<variant type=\"acronym\">\r\n<topic>Felines</topic>\r\n\t\t</variant>\r\n"
                         "\t\t<variant type=\"other\">\r\n<topic>House cats</topic>\r\n\t\t</variant>\r\n"))
        << doc;
    // The three fields left out each lack something different: the 580 has only a subdivision, the
    // 750 has no named source, and the 748 is a tag that is not used for links.
    EXPECT_FALSE(Has(doc, "No heading"));
    EXPECT_FALSE(Has(doc, "No source"));
    EXPECT_FALSE(Has(doc, "Not taken"));
}

TEST(MadsTest, Identifiers) {
    Utf8MarcRecordClass withLccn;
    // The presence of an 010 is enough to keep the 035 out, even though its only subfield is a $z,
    // which gives no identifier itself. The record therefore ends up with none.
    Authority(withLccn, 'a', {{"010", "  ", "$zn 1"}, {"035", "  ", "$a(DNLM)123"}, {"100", "1 ", "$aA"}});
    EXPECT_FALSE(Has(withLccn.XMLRecordOut(1), "<identifier"));
    Utf8MarcRecordClass dnlm;
    // Without an 010 the 035 fields are searched for a "(DNLM)" number. The "(OCoLC)" one is
    // passed over and the first match wins, so 456 does not appear. The 022 has only a $z and adds
    // nothing.
    Authority(dnlm, 'a', {{"035", "  ", "$a(OCoLC)1"},
                                {"035", "  ", "$a(DNLM)123"},
                                {"035", "  ", "$a(DNLM)456"},
                                {"020", "  ", "$a0-19-1"},
                                {"022", "  ", "$z1"},
                                {"100", "1 ", "$aA"}});
    // The expected text runs from the end of the authority to the start of the record information,
    // so any further identifier between them would fail the test.
    EXPECT_TRUE(Has(dnlm.XMLRecordOut(1), "\t\t</authority>\r\n\t\t\t<identifier type=\"dnlm\">(DNLM)123</identifier>"
                                          "\r\n\t\t\t<identifier type=\"isbn\">0-19-1</identifier>\r\n\t\t<recordInfo>"));
    Utf8MarcRecordClass lccn;
    Authority(lccn, 'a', {{"010", "  ", "$an  79021164"}, {"100", "1 ", "$aA"}});
    // The two blanks inside the number are kept as they stand in the field.
    EXPECT_TRUE(Has(lccn.XMLRecordOut(1), "<identifier type=\"lccn\">n  79021164</identifier>"));
    // Without an 040 $a the record information starts with the creation date.
    EXPECT_TRUE(Has(lccn.XMLRecordOut(1), "<recordInfo>\r\n<recordCreationDate encoding=\"marc\">790101"));
}

}  // namespace
}  // namespace quillmark
