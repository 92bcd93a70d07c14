// The MODS document of a bibliographic record: its frame and the elements of
// each stretch, the name writers, and the forms the MODS 3.2 schema asks for.
#include <gtest/gtest.h>

#include <string>

#include "marc/RecordTestSupport.h"
#include "marc/Utf8MarcRecordClass.h"

namespace quillmark {
namespace {

using namespace testing_support;

// Plain substring search over the whole document. A match says nothing about where the text
// stands, so the tests prove order, nesting or completeness by putting neighbouring elements, with
// their line ends and tabs, into one expected string. Changing the indentation of the output
// therefore breaks many of these checks.
bool Has(const std::string& doc, const std::string& part) { return doc.find(part) != std::string::npos; }

// Starts from 40 blanks, the length of an 008, and overwrites each text at its offset counted from
// 0: {24, "bi"} fills positions 24 and 25. A text must end by position 39, since a longer one
// would lengthen the field, and an offset above 40 throws std::out_of_range.
std::string Fixed008(std::initializer_list<std::pair<int, std::string>> values) {
    std::string f(40, ' ');
    for (const auto& [at, text] : values) f.replace(static_cast<std::size_t>(at), text.size(), text);
    return f;
}

// A record of the type and level with the fields given as "tag ind text".
using FieldList = std::initializer_list<std::tuple<const char*, const char*, std::string>>;

// NewRecord comes first because it supplies the 005 and 008 that are then removed. A test that
// needs an 008 has to add its own after this call, as OriginInformation does.
void Fill(Utf8MarcRecordClass& r, const char* type, const char* level, FieldList fields) {
    r.NewRecord(type, level);
    // Without the 005 and 008 that a new record is given, so that what a test
    // expects does not depend on the day.
    for (const char* tag : {"005", "008"})
        if (r.FldFindFirst(tag)) r.FldDelete();
    // The fields are added in list order, and some tests depend on it: OriginInformation puts a
    // 260 before the 245 to see it left out.
    for (const auto& [tag, ind, text] : fields) r.FldAdd(tag, ind, Marc(text));
}

// No fields are added, so whatever differs between two of these documents comes from the record
// type and level alone.
std::string ModsOf(const char* type, const char* level) {
    Utf8MarcRecordClass r;
    Fill(r, type, level, {});
    return r.XMLRecordOut(1);
}

TEST(ModsTest, DocumentFrame) {
    Utf8MarcRecordClass r;
    Fill(r, "a", "m", {{"245", "10", "$aCats"}});
    const std::string doc = r.XMLRecordOut(1);
    // The beginning is compared byte for byte, including the blank before the first line end and
    // the CR LF pairs. The title follows directly after the opening of the mods element.
    EXPECT_TRUE(doc.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\" ?> \r\n"
                                "<modsCollection xmlns:xlink=\"http://www.w3.org/1999/xlink\"\r\n"
                                "     xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"\r\n"
                                "     xmlns=\"http://www.loc.gov/mods/v3\"\r\n"
                                "     xsi:schemaLocation=\"http://www.loc.gov/mods/v3 "
                                "http://www.loc.gov/standards/mods/v3/mods-3-2.xsd\">\r\n"
                                "\t<mods>\r\n\t\t<titleInfo><title>Cats</title></titleInfo>"))
        << doc;
    // The document ends at the closing tag, with no line end after it.
    EXPECT_TRUE(doc.ends_with("</recordInfo>\r\n\t</mods>\r\n</modsCollection>"));
    // The argument of XMLRecordOut picks the form. For this record 1 and 3 give the same text and
    // 5 a different one; the later tests use 1 for the plain form and 5 for the one with added
    // labels and roles.
    EXPECT_EQ(r.XMLRecordOut(3), doc);
    EXPECT_NE(r.XMLRecordOut(5), doc);
    Utf8MarcRecordClass holdings;
    // A record of type "x" gives an empty string, not a frame with nothing in it.
    holdings.NewRecord("x", " ");
    EXPECT_EQ(holdings.XMLRecordOut(1), "");
}

TEST(ModsTest, Titles) {
    Utf8MarcRecordClass r;
    // The second indicator 4 of the 245 is the number of characters to skip in sorting, so "The "
    // with its blank goes to nonSort and "cat :" is left as the title. In the 246 fields the
    // second indicator picks the type instead: 1 gives "translated", 3 gives "alternative".
    Fill(r, "a", "m",
                    {{"245", "14", "$aThe cat :$bits life /$n1.$pPart$n2.$cby Ann."},
                     {"246", "31", "$aLe chat"},
                     {"246", "13", "$aCat\tCover title$iSpine title:"},
                     {"240", "10", "$pOnly a part"},
                     {"730", "02", "$aAnalytic"},
                     {"740", "0 ", "$aOther & <more>"}});
    const std::string doc = r.XMLRecordOut(1);
    // $n and $p keep the order of the field, so the second $n comes after the part name instead of
    // joining the first. The $c does not appear here; it belongs to the statement of
    // responsibility note.
    EXPECT_TRUE(Has(doc, "<titleInfo><nonSort>The </nonSort><title>cat :</title><subTitle>its life /</subTitle>"
                         "<partNumber>1.</partNumber><partName>Part</partName><partNumber>2.</partNumber></titleInfo>"))
        << doc;
    EXPECT_TRUE(Has(doc, "<titleInfo type=\"translated\"><title>Le chat</title></titleInfo>"));
    // The $i label replaces the TAB label, and the title keeps no label of its own.
    EXPECT_TRUE(Has(doc, "<titleInfo type=\"alternative\" displayLabel=\"Spine title:\"><title>Cat</title></titleInfo>"));
    // Without an $a there is no empty title element; the part name stands alone.
    EXPECT_TRUE(Has(doc, "<titleInfo type=\"uniform\"><partName>Only a part</partName></titleInfo>"));
    EXPECT_FALSE(Has(doc, "Analytic</title></titleInfo>\r\n\t\t<name"));
    EXPECT_TRUE(Has(doc, "<titleInfo type=\"alternative\"><title>Other &amp; &lt;more&gt;</title></titleInfo>"));
    // Form 5 takes the closing colon and slash off titles and subtitles.
    EXPECT_TRUE(Has(r.XMLRecordOut(5), "<title>cat</title><subTitle>its life</subTitle>"));
}

TEST(ModsTest, NamesTakeTheirRoleFromTheRelatorTerm) {
    Utf8MarcRecordClass r;
    // The fields cover the ways a role is found: $e and $4 on the 100, neither on the 110, and an
    // added entry with a $t, which is a work and not just a name.
    Fill(r, "a", "m",
                    {{"100", "1 ", "$aSmith, John,$d1900-1980,$eauthor.$8" "1.2\\c$4aut$4ill$uUniv. & Co."},
                     {"110", "2 ", "$aAgency.$bOffice.$bBranch.$bDesk."},
                     {"111", "2 ", "$aMeeting$n(2nd :$d1990)"},
                     {"700", "1 ", "$aRoe, Rick."},
                     {"700", "1 ", "$aDoe, Jane.$tA title"},
                     {"711", "2 ", "$aWorkshop"},
                     {"720", "2 ", "$aSomeone"}});
    const std::string doc = r.XMLRecordOut(1);
    // $8 links fields; the role is the $e; relator codes and the affiliation
    // stand where the schema puts them.
    EXPECT_TRUE(Has(doc, "<name type=\"personal\"><namePart>Smith, John,</namePart><namePart type=\"date\">1900-1980,"
                         "</namePart><role><roleTerm type=\"code\" authority=\"marcrelator\">aut</roleTerm>"
                         "<roleTerm type=\"code\" authority=\"marcrelator\">ill</roleTerm></role>"
                         "<affiliation>Univ. &amp; Co.</affiliation>"
                         "<role><roleTerm type=\"text\">author.</roleTerm></role></name>"))
        << doc;
    EXPECT_FALSE(Has(doc, "1.2\\c"));
    // The 110 has no relator term, so the main entry gets the role "Creator". Each $b becomes a
    // name part of its own, in order.
    EXPECT_TRUE(Has(doc, "<name type=\"corporate\"><namePart>Agency.</namePart><namePart>Office.</namePart>"
                         "<namePart>Branch.</namePart><namePart>Desk.</namePart><role><roleTerm type=\"text\">Creator"));
    // For a meeting $a, $n and $d are joined by blanks into one name part: "Meeting", "(2nd :" and
    // "1990)" give "Meeting (2nd : 1990)". The date gets no element of its own, unlike that of a
    // person.
    EXPECT_TRUE(Has(doc, "<name type=\"conference\"><namePart>Meeting (2nd : 1990)</namePart>"));
    // In form 1 an added name without a relator has neither role nor authority; form 5, checked
    // below, gives the same name the "naf" authority and the role "Contributor".
    EXPECT_TRUE(Has(doc, "<name type=\"personal\"><namePart>Roe, Rick.</namePart></name>"));
    // A 700 with a $t is not written as a plain name. RelatedItems shows where it goes: into a
    // constituent related item.
    EXPECT_FALSE(Has(doc, "Doe, Jane.</namePart></name>\r\n"));
    EXPECT_TRUE(Has(doc, "<name type=\"corporate\"><namePart>Workshop</namePart></name>"));
    // A 720 does not say what kind of name it holds, so no type is written; the blank after "name"
    // stays.
    EXPECT_TRUE(Has(doc, "<name ><namePart>Someone</namePart></name>"));
    const std::string labelled = r.XMLRecordOut(5);
    EXPECT_TRUE(Has(labelled, "<name type=\"personal\" authority=\"naf\"><namePart>Roe, Rick.</namePart>"
                              "<role><roleTerm type=\"text\">Contributor</roleTerm></role></name>"));
}

// The name writers append to the string they are given and work on the record's current field, so
// FldFindFirst has to come before each call that reads a field.
TEST(ModsTest, NameWritersOnTheirOwn) {
    Utf8MarcRecordClass r;
    Fill(r, "a", "m", {{"700", "1 ", "$qJ.$dnone"}, {"710", "2 ", "$aCorp."}});
    std::string out = "x";
    r.FldFindFirst("700");
    r.XmlModsAssembleNamePersonal(out, "role", "personal", "\r\n", "naf");
    EXPECT_EQ(out, "x");  // no $a, no name
    r.FldFindFirst("710");
    // An empty role text leaves out the whole role element, and the separator "|" is written in
    // front of the name, not after it.
    r.XmlModsAssembleNameCorporate(out, "", "corporate", "|", "naf");
    EXPECT_EQ(out, "x|<name type=\"corporate\" authority=\"naf\"><namePart>Corp.</namePart></name>");
    out.clear();
    // Here the last argument is finished attribute text with its leading blank, while the two
    // writers above take the bare code "naf" and build the attribute themselves.
    r.XmlModsAssembleNameGeneric(out, "<namePart>P</namePart>", "personal", "", "", " authority=\"local\"");
    EXPECT_EQ(out, "<name type=\"personal\" authority=\"local\"><namePart>P</namePart></name>");
    out.clear();
    // Without name parts nothing is appended, even though another argument holds text.
    r.XmlModsAssembleNameGeneric(out, "", "personal", "r", "", "");
    EXPECT_EQ(out, "");
}

TEST(ModsTest, TypeOfResourceAndGenres) {
    EXPECT_TRUE(Has(ModsOf("j", "m"), "<typeOfResource>sound recording-musical</typeOfResource>"));
    EXPECT_TRUE(Has(ModsOf("i", "m"), "<typeOfResource>sound recording-nonmusical</typeOfResource>"));
    // Type "t" accounts for the manuscript attribute and level "c" for the collection attribute;
    // both can stand on one element.
    EXPECT_TRUE(Has(ModsOf("t", "c"),
                    "<typeOfResource collection=\"yes\" manuscript=\"yes\">text</typeOfResource>"));
    // Type "o" gives no element at all, not an empty one.
    EXPECT_FALSE(Has(ModsOf("o", "c"), "typeOfResource"));

    Utf8MarcRecordClass book;
    Fill(book, "a", "m", {{"655", " 7", "$aDiaries$xEarly works$2local & co"}, {"655", " 4", "$2only"}});
    // Positions 24 and 25 hold two content codes, "b" for bibliography and "i" for index, and each
    // gives a genre. The flags at 29 and 30 and the codes at 33 and 34 give the other four.
    book.FldAdd("008", "", Fixed008({{24, "bi"}, {29, "1"}, {30, "1"}, {33, "f"}, {34, "c"}}));
    const std::string doc = book.XMLRecordOut(1);
    // The genres of the 008 come before those of the 655 fields. Since originInfo follows directly
    // after "Diaries - Early works", the string also proves that the 655 holding only a $2 gives
    // no genre.
    EXPECT_TRUE(Has(doc, "<genre authority=\"marcgt\">bibliography</genre>\r\n\t\t<genre authority=\"marcgt\">index</genre>"
                         "\r\n\t\t<genre authority=\"marcgt\">conference publication</genre>\r\n\t\t<genre authority="
                         "\"marcgt\">festschrift</genre>\r\n\t\t<genre authority=\"marcgt\">novel</genre>\r\n\t\t<genre "
                         "authority=\"marcgt\">biography</genre>\r\n\t\t<genre authority=\"local &amp; co\">Diaries - "
                         "Early works</genre>\r\n\t\t<originInfo>"))
        << doc;

    Utf8MarcRecordClass map;
    Fill(map, "e", "m", {});
    map.FldAdd("007", "", "aj canzn");
    map.FldAdd("007", "", "ar");
    std::string out = "start";
    // The section writer appends to the string and returns the whole of it, "start" included, so
    // the result and the argument must agree. The second 007, "ar", is read as well as the first.
    EXPECT_EQ(map.XmlRecordOutGenreSection(out, "|"),
              "start|<genre authority=\"marcgt\">map</genre>|<genre authority=\"marcgt\">remote sensing image</genre>");
    EXPECT_EQ(out, "start|<genre authority=\"marcgt\">map</genre>|<genre authority=\"marcgt\">remote sensing image</genre>");
}

TEST(ModsTest, OriginInformation) {
    Utf8MarcRecordClass r;
    // The TAB in the 245 $f separates the date from a label that is not written. The 033 has one
    // date more than a range can take, and the 046 has its $k before its $b although the output
    // has them the other way round.
    Fill(r, "a", "m",
                    {{"260", "  ", "$aBefore the title"},
                     {"245", "10", "$aCats$f1900-1950\tLabel"},
                     {"260", "  ", "$aLondon :$bCat & Dog,$bOther,$c2001."},
                     {"033", "2 ", "$a1999$a2000$a2001"},
                     {"046", "  ", "$k1921$b0500"},
                     {"250", "  ", "$a2nd ed."},
                     {"310", "  ", "$bMonthly"}});
    // The text at 6 fills positions 6 to 14: "m" for a range of dates, 1990 as its start and 9999
    // as its end. The country code at 15 is three characters wide, so "fr " keeps its blank in the
    // output.
    r.FldAdd("008", "", Fixed008({{6, "m19909999"}, {15, "fr "}}));
    const std::string doc = r.XMLRecordOut(1);
    // The string runs from the opening to the closing tag, so it also proves what is missing: the
    // second $b of the 260 and the third date of the 033, 2001.
    EXPECT_TRUE(Has(doc, "\t\t<originInfo>\r\n"
                         "\t\t\t<place><placeTerm type=\"code\" authority=\"marccountry\">fr </placeTerm></place>\r\n"
                         "\t\t\t<dateIssued>1900-1950</dateIssued>\r\n"
                         "\t\t\t<place><placeTerm type=\"text\" authority=\"marccountry\">London :</placeTerm></place>\r\n"
                         "\t\t\t<publisher>Cat &amp; Dog,</publisher>\r\n"
                         "\t\t\t<dateIssued>2001.</dateIssued>\r\n"
                         "\t\t\t<dateIssued encoding=\"marc\" point=\"start\">1990</dateIssued>\r\n"
                         "\t\t\t<dateIssued encoding=\"marc\" point=\"end\">9999</dateIssued>\r\n"
                         "\t\t\t<dateCaptured encoding=\"iso8601\" point=\"start\">1999</dateCaptured>\r\n"
                         "\t\t\t<dateCaptured encoding=\"iso8601\" point=\"end\">2000</dateCaptured>\r\n"
                         "\t\t\t<dateIssued encoding=\"marc\" point=\"start\">0500</dateIssued>\r\n"
                         "\t\t\t<dateCreated point=\"start\">1921</dateCreated>\r\n"
                         "\t\t\t<edition>2nd ed.</edition>\r\n"
                         "\t\t\t<issuance>monographic</issuance>\r\n"
                         "\t\t\t<frequency>Monthly</frequency>\r\n"
                         "\t\t</originInfo>"))
        << doc;
    EXPECT_FALSE(Has(doc, "Before the title"));
    // Form 5 marks one key date, the start of the 008 range; the end stays unmarked.
    EXPECT_TRUE(Has(r.XMLRecordOut(5), "<dateIssued keyDate=\"yes\" encoding=\"marc\" point=\"start\">1990</dateIssued>"
                                       "\r\n\t\t\t<dateIssued encoding=\"marc\" point=\"end\">9999</dateIssued>"));

    Utf8MarcRecordClass copyright;
    Fill(copyright, "a", "s", {});
    copyright.FldAdd("008", "", Fixed008({{6, "t    2002"}}));
    const std::string labelled = copyright.XMLRecordOut(5);
    EXPECT_TRUE(Has(labelled, "<copyrightDate keyDate=\"yes\">2002</copyrightDate>")) << labelled;
    EXPECT_TRUE(Has(labelled, "<issuance>continuing</issuance>"));
}

TEST(ModsTest, LanguagesDescriptionAndNotes) {
    Utf8MarcRecordClass r;
    // The 041 codes are cut into pieces of three characters and a shorter rest is dropped: "engfr"
    // gives "eng", "&&&x" gives "&&&", "en-US" gives "en-" and "de" gives nothing.
    Fill(r, "a", "m",
                    {{"041", "0 ", "$aengfr$d&&&x"},
                     {"041", "07", "$aen-US$2rfc3066"},
                     {"041", "07", "$ade$2iso639-3"},
                     {"245", "10", "$aCats$h[text] /$cby Ann\tStatement"},
                     {"300", "  ", "$a200 p. :$bill. ;$c24 cm.$ncondition//Worn & torn$dFacets"},
                     {"500", "  ", "$aIncludes index\tContents"},
                     {"505", "0 ", "$aOne -- Two$uhttp://x.org/toc?a=1&b=2"},
                     {"520", "  ", "$aSummary$u1:2 [x]"},
                     {"530", "  ", "$aAlso available as e-book."},
                     {"511", "0 ", "$aPerformers."},
                     {"521", "  ", "$aAdults."}});
    r.FldAdd("008", "", Fixed008({{22, "e"}, {23, "r"}}));
    const std::string doc = r.XMLRecordOut(1);
    // Codes are cut before they are escaped: no entity is cut apart.
    EXPECT_TRUE(Has(doc, "<languageTerm type=\"code\" authority=\"iso639-2b\">eng</languageTerm></language>\r\n\t\t"
                         "<language><languageTerm type=\"code\" authority=\"iso639-2b\">&amp;&amp;&amp;</languageTerm>"
                         "</language>\r\n\t\t<language><languageTerm type=\"code\" authority=\"rfc3066\">en-"))
        << doc;
    EXPECT_FALSE(Has(doc, ">fr<"));
    EXPECT_FALSE(Has(doc, ">de<"));
    // The $a, $b and $c of the 300 are joined by blanks into one extent. In the $n the text before
    // "//" becomes the note type and the text after it the note.
    EXPECT_TRUE(Has(doc, "<physicalDescription>\r\n\t\t\t<form authority=\"marcform\">print</form>\r\n"
                         "\t\t\t<form authority=\"gmd\">[text] /</form>\r\n"
                         "\t\t\t<extent>200 p. : ill. ; 24 cm.</extent>\r\n"
                         "\t\t\t<note type=\"condition\">Worn &amp; torn</note>\r\n"
                         "\t\t\t<note displayLabel=\"Physical facets\">Facets</note>\r\n\t\t</physicalDescription>"));
    // Links are XLink references; one that is not a URI is written %-encoded.
    EXPECT_TRUE(Has(doc, "<tableOfContents xlink:href=\"http://x.org/toc?a=1&amp;b=2\">One -- Two</tableOfContents>"));
    // "1:2 [x]" cannot be a URI because a scheme must begin with a letter, so the colon, the blank
    // and the brackets are all %-encoded.
    EXPECT_TRUE(Has(doc, "<abstract xlink:href=\"1%3A2%20%5Bx%5D\">Summary</abstract>"));
    // The text of the 521 comes first, then the term for code "e" at position 22 of the 008.
    EXPECT_TRUE(Has(doc, "<targetAudience>Adults.</targetAudience>\r\n\t\t<targetAudience authority=\"marctarget\">adult"));
    // A TAB in the field text splits it into the note and its display label; the 245 $c, "by Ann",
    // takes its label the same way.
    EXPECT_TRUE(Has(doc, "<note displayLabel=\"Contents\">Includes index</note>"));
    EXPECT_TRUE(Has(doc, "<note>Also available as e-book.</note>"));
    EXPECT_TRUE(Has(doc, "<note type=\"performers\">Performers.</note>"));
    EXPECT_TRUE(Has(doc, "<note type=\"statement of responsibility\" displayLabel=\"Statement\">by Ann</note>"));
    const std::string labelled = r.XMLRecordOut(5);
    EXPECT_FALSE(Has(labelled, "Also available as"));
    EXPECT_TRUE(Has(labelled, "<internetMediaType>image</internetMediaType>"));
}

TEST(ModsTest, SubjectsAndClassification) {
    Utf8MarcRecordClass r;
    // In the 082, "$223" is subfield $2 with the value 23, the edition. The 084 has no $2 to name
    // its scheme, and the last check shows that it gives no classification.
    Fill(r, "a", "m",
                    {{"082", "04", "$a813.54$223"},
                     {"084", "  ", "$a12"},
                     {"045", "2 ", "$bd1900$bd1950$bd2000"},
                     {"255", "  ", "$aScale 1:24,000$bTransverse Mercator proj."},
                     {"600", "10", "$aSmith, John,$cSir,$d1900-1980$eauthor$4aut$xBiography"},
                     {"630", "00", "$aBible.$pN.T.$lLatin"},
                     {"650", " 0", "$aCats$xBehavior$vJuvenile literature"},
                     {"650", " 7", "$aCats$2fast"},
                     {"651", " 0", "$aParis$aLyon"},
                     {"653", " 0", "$aone$atwo"}});
    const std::string doc = r.XMLRecordOut(1);
    EXPECT_TRUE(Has(doc, "<subject authority=\"lcsh\"><name type=\"personal\"><namePart>Smith, John,</namePart>"
                         "<namePart type=\"termsOfAddress\">Sir,</namePart><namePart type=\"date\">1900-1980</namePart>"
                         "<role><roleTerm type=\"text\">author</roleTerm></role><role><roleTerm type=\"code\" "
                         "authority=\"marcrelator\">aut</roleTerm></role></name><topic>Biography</topic></subject>"))
        << doc;
    // $p and $l share one part name, joined by a blank.
    EXPECT_TRUE(Has(doc, "<subject authority=\"lcsh\"><titleInfo><title>Bible.</title><partName>N.T. Latin</partName>"
                         "</titleInfo></subject>"));
    // The second indicator 0 stands for lcsh, while 7 takes the authority from the $2, as the
    // "fast" subject shows. A $x becomes a topic and a $v a genre.
    EXPECT_TRUE(Has(doc, "<subject authority=\"lcsh\"><topic>Cats</topic><topic>Behavior</topic>"
                         "<genre>Juvenile literature</genre></subject>"));
    EXPECT_TRUE(Has(doc, "<subject authority=\"fast\"><topic>Cats</topic></subject>"));
    // The subject closes right after "Paris", so a second $a in the 651 does not join it. In the
    // 653 below both $a values share one subject, and its second indicator 0 adds no authority.
    EXPECT_TRUE(Has(doc, "<subject authority=\"lcsh\"><geographic>Paris</geographic></subject>"));
    EXPECT_TRUE(Has(doc, "<subject><topic>one</topic><topic>two</topic></subject>"));
    // The first $b is the start and the second the end, each in its own subject. The leading "d"
    // of the value is kept.
    EXPECT_TRUE(Has(doc, "<subject><temporal encoding=\"iso8601\" point=\"start\">d1900</temporal></subject>\r\n\t\t"
                         "<subject><temporal encoding=\"iso8601\" point=\"end\">d1950</temporal></subject>\r\n"));
    // The scale brings an empty coordinates element with it, and the projection goes into a second
    // subject.
    EXPECT_TRUE(Has(doc, "<subject><cartographics><scale>Scale 1:24,000</scale><coordinates></coordinates>"
                         "</cartographics></subject>\r\n\t\t<subject><cartographics><projection>"));
    EXPECT_TRUE(Has(doc, "<classification authority=\"ddc\" edition=\"23\">813.54</classification>"));
    EXPECT_FALSE(Has(doc, ">12<"));
}

TEST(ModsTest, RelatedItems) {
    Utf8MarcRecordClass r;
    Fill(r, "a", "m",
                    {{"490", "0 ", "$aFirst series$aSecond series ;$v2"},
                     {"490", "1 ", "$aTraced"},
                     {"700", "1 ", "$aDoe, Jane.$tA title.$n1"},
                     {"773", "0 ", "$3Label & co$tHost$gvol. 1$q1:2:3:4:5$9doi:10.1/x"},
                     {"773", "0 ", "$9DOI:10.1/y"},
                     {"776", "08", "$iOnline version:$tCats"},
                     {"856", "42", "$qtext/html"}});
    const std::string doc = r.XMLRecordOut(1);
    // Each $a of the 490 starts a series of its own, and the $v belongs to the $a before it, so
    // only the second series has a part number. A first indicator of 1 marks a traced series,
    // which is left out here.
    EXPECT_TRUE(Has(doc, "<relatedItem type=\"series\"><titleInfo><title>First series</title></titleInfo></relatedItem>"
                         "\r\n\t\t<relatedItem type=\"series\"><titleInfo><title>Second series ;</title>"
                         "<partNumber>2</partNumber></titleInfo></relatedItem>"))
        << doc;
    EXPECT_FALSE(Has(doc, "Traced"));
    // The title comes before the name, and here the name carries authority and role even in form
    // 1, unlike a plain 700.
    EXPECT_TRUE(Has(doc, "<relatedItem type=\"constituent\"><titleInfo><title>A title.</title><partNumber>1</partNumber>"
                         "</titleInfo>\r\n\t\t<name type=\"personal\" authority=\"naf\"><namePart>Doe, Jane.</namePart>"
                         "<role><roleTerm type=\"text\">Contributor</roleTerm></role></name></relatedItem>"));
    // A doi keeps the value after its colon, not the colon.
    EXPECT_TRUE(Has(doc, "<relatedItem type=\"host\" displayLabel=\"Label &amp; co\"><titleInfo><title>Host</title>"
                         "<partNumber>vol. 1</partNumber></titleInfo><identifier type=\"doi\">10.1/x</identifier>"
                         "<part><text>vol. 1</text></part><part><detail level=\"1\"><number>1</number></detail>"
                         "<detail level=\"2\"><number>2</number></detail><detail level=\"3\"><number>3</number></detail>"
                         "<extent><start>4:5</start></extent></part></relatedItem>"));
    // The prefix is matched by case: "DOI:" is not taken for a doi, so the type is "unknown" and
    // the value stays whole.
    EXPECT_TRUE(Has(doc, "<identifier type=\"unknown\">DOI:10.1/y</identifier>"));
    EXPECT_TRUE(Has(doc, "<relatedItem type=\"otherFormat\" displayLabel=\"Online version:\"><titleInfo><title>Cats"));
    // The second indicator 2 makes the 856 a related item, without a type.
    EXPECT_TRUE(Has(doc, "<relatedItem><physicalDescription><internetMediaType>text/html</internetMediaType>"));
}

TEST(ModsTest, IdentifiersLocationsAndRecordInformation) {
    Utf8MarcRecordClass r;
    Fill(r, "a", "m",
                    {{"020", "  ", "$z0-19-1"},
                     {"024", "0 ", "$aUS-1$z9"},
                     {"028", "5 ", "$a1"},
                     {"852", "  ", "$3Main$aLibrary$bStacks"},
                     {"852", "  ", "$aSecond"},
                     {"856", "4 ", "$3Cover$9obj-1"},
                     {"856", "40", "$udoi:10.1000/182$yFull text"},
                     {"856", "40", "$uDOI:10.1/z"},
                     {"506", "  ", "$aOpen."}});
    const std::string doc = r.XMLRecordOut(5);
    // The identifiers of the 856 fields come before those of the 020 and 024. An ISBN that stands
    // only in $z is written as invalid. The location follows the ISRC directly, so neither the $z
    // of the 024 nor the 028 adds an identifier here.
    EXPECT_TRUE(Has(doc, "<identifier displayLabel=\"Object ID\" type=\"local\">obj-1</identifier>\r\n\t\t"
                         "<identifier displayLabel=\"Handle\" type=\"hdl\">http://hdl.handle.net/obj-1</identifier>\r\n"
                         "\t\t<identifier type=\"doi\">10.1000/182</identifier>\r\n"
                         "\t\t<identifier type=\"isbn\" invalid=\"yes\">0-19-1</identifier>\r\n"
                         "\t\t<identifier type=\"isrc\">US-1</identifier>\r\n"
                         "\t\t<location><physicalLocation displayLabel=\"Main\">Library Stacks</physicalLocation>"
                         "</location>\r\n"))
        << doc;
    EXPECT_FALSE(Has(doc, "10.1/z</identifier>"));
    // Only the first 852 gives a location.
    EXPECT_FALSE(Has(doc, "Second"));
    // The first 856 is the primary display even without a link.
    EXPECT_TRUE(Has(doc, "<location><url displayLabel=\"Full text\">doi:10.1000/182</url></location>"));
    EXPECT_FALSE(Has(doc, "usage=\"primary display\">doi"));
    EXPECT_TRUE(Has(doc, "<accessCondition type=\"restrictionOnAccess\">Open.</accessCondition>"));
    // Fill removed the 005 and 008 and none was added, so the creation date is written empty and
    // there is no change date. The language of cataloging belongs to form 5, as the check on form
    // 1 shows.
    EXPECT_TRUE(Has(doc, "\t\t<recordInfo>\r\n<recordCreationDate encoding=\"marc\"></recordCreationDate>\r\n"
                         "\t\t\t<languageOfCataloging><languageTerm authority=\"iso639-2b\">eng</languageTerm>"
                         "</languageOfCataloging>\r\n\t\t</recordInfo>"));
    EXPECT_FALSE(Has(r.XMLRecordOut(1), "languageOfCataloging"));
}

TEST(ModsTest, Marc8RecordGivesUtf8Document) {
    Utf8MarcRecordClass r;
    r.CharacterSetOut("M");
    r.NewRecord("a", "m");
    // In MARC-8 the acute accent E2 stands before its letter, in Unicode the combining accent CC
    // 81 after it. The literal is split because "\xE2e" would be read as one hex escape. The
    // second accent has no letter after it and must end up behind the whole "&amp;", not inside
    // it.
    r.FldAdd("245", "10", Marc("$aCaf\xE2" "e &\xE2"));
    const std::string doc = r.XMLRecordOut(1);
    EXPECT_TRUE(Has(doc, "<title>Cafe\xCC\x81 &amp;\xCC\x81</title>")) << doc;
    // The document is UTF-8 whatever the record's output character set is, and writing it must
    // leave that setting at "M".
    EXPECT_EQ(r.CharacterSetOut(), "M");
}

}  // namespace
}  // namespace quillmark
