// MODS and MADS documents are valid against the schemas they name, for small
// records of every format and heading type, held in UTF-8 and in MARC-8, with
// hostile texts, and for real records.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "XmlTestSupport.h"
#include "marc/RecordTestSupport.h"
#include "marc/Utf8MarcRecordClass.h"

namespace quillmark {
namespace {

using namespace testing_support;

// Texts a record may hold that XML cannot take as they are: markup characters,
// controls, a TAB display label, an escape sequence, a lone MARC-8 diacritic and
// octets that are not UTF-8.
const std::string kHostile = "R&D <b> \"q\" 'a' ]]> \x01\x1B(N \xE2";
const std::string kLabelled = "Tabbed\tLabel & <co>";

// Builds a 40-character 008 field: blanks, then a fixed entry date in positions 0 to 5, then each
// pair written over the blanks at its zero-based offset. {6, "t20012000"} fills positions 6 to 14
// and {15, "nyu"} fills 15 to 17. A later pair wins where two overlap.
std::string Fixed008(std::initializer_list<std::pair<int, std::string>> values) {
    std::string f(40, ' ');
    f.replace(0, 6, "991231");
    // The replaced span is as long as the new text, so the field keeps its 40 characters as long
    // as offset plus length stays within 40. A text running past the end would lengthen the field,
    // and an offset above 40 throws std::out_of_range.
    for (const auto& [at, text] : values) f.replace(static_cast<std::size_t>(at), text.size(), text);
    return f;
}

// Gives a record its control fields and cataloguing source with markup characters even in the
// identifiers: angle brackets and an ampersand in 001, a quote in 003, an ampersand in 040 $f.
// Builders call it after NewRecord. Some samples leave it out on purpose of variety, so records
// without a control number are checked too.
void Common(Utf8MarcRecordClass& r) {
    r.FldAdd("001", "", "ocm<1>&");
    r.FldAdd("003", "", "O\"CoLC");
    r.FldAdd("005", "", "20010203040506.0");
    r.FldAdd("040", "  ", Marc("$aDLC&$beng<$cDLC$fcus&tom"));
}

// One record to try. The builder is run on a fresh record for each character set, so it must
// depend on nothing left over from an earlier run.
struct Sample {
    const char* name;
    // A std::function rather than a plain function pointer, because the authority builders capture
    // their tag, indicators and heading text.
    std::function<void(Utf8MarcRecordClass&)> build;
};

// The list is a function-local static, so it is built on the first call, after kHostile and
// kLabelled have been initialised, and the returned reference stays valid for the rest of the run.
const std::vector<Sample>& Bibliographic() {
    static const std::vector<Sample> samples = {
        {"book",
         [](Utf8MarcRecordClass& r) {
             // These are the MARC codes for record type and bibliographic level: "a" with "m" is a
             // language-material monograph, while the serial below pairs "a" with "s".
             r.NewRecord("a", "m");
             Common(r);
             // Date type "t" takes two dates, here 2001 and 2000. The later offsets fill the coded
             // positions for books, such as audience at 22, contents at 24 and language at 35, so
             // that coded values as well as free text reach the document.
             r.FldAdd("008", "", Fixed008({{6, "t20012000"}, {15, "nyu"}, {22, "j"}, {23, "r"}, {24, "bi"}, {29, "1"},
                                          {30, "1"}, {33, "f"}, {34, "c"}, {35, "eng"}}));
             // kHostile has no dollar sign, so it opens no subfield of its own and can be joined
             // into any of these texts.
             r.FldAdd("010", "  ", Marc("$a  2001012345$z" + kHostile));
             r.FldAdd("020", "  ", Marc("$a0-19-852663-6 (pbk.)$z" + kHostile));
             r.FldAdd("024", "1 ", Marc("$b" + kHostile + "$a0123$z9"));
             r.FldAdd("037", "  ", Marc("$b" + kHostile));
             // Language codes that are not clean three-letter values: markup in $a, the hostile
             // text in $h and broken UTF-8 in $d. The next 041 has second indicator 7, which means
             // that $2 names the source of the code.
             r.FldAdd("041", "1 ", Marc("$aeng&r<$h" + kHostile + "$d\xE2\xE2\xE2zz"));
             r.FldAdd("041", "07", Marc("$aen-US$2rfc3066"));
             r.FldAdd("050", "00", Marc("$aQA76$b.C15 " + kHostile));
             r.FldAdd("082", "04", Marc("$a813.54$2" + kHostile));
             r.FldAdd("084", "  ", Marc("$a12$2" + kHostile));
             r.FldAdd("086", "  ", Marc("$aA 1.2$2" + kHostile));
             r.FldAdd("100", "1 ", Marc("$aSmith, John,$d1900-1980,$eauthor.$4aut$4ill$u" + kHostile + "$9" + kLabelled));
             r.FldAdd("130", "0 ", Marc("$a" + kLabelled + "$n1$p" + kHostile));
             r.FldAdd("245", "14", Marc("$aThe " + kHostile + " :$b" + kLabelled + " /$cby Ann\tResponsibility.$f1900"));
             r.FldAdd("246", "31", Marc("$aOther$i" + kHostile));
             r.FldAdd("250", "  ", Marc("$a2nd ed. " + kHostile));
             r.FldAdd("260", "  ", Marc("$aNew York :$bR&D <Press>,$c2001.$g" + kHostile));
             r.FldAdd("300", "  ", Marc("$a200 p. :$bill. ;$c24 cm.$e1 CD$ncondition//" + kHostile + "$d" + kHostile));
             r.FldAdd("440", " 0", Marc("$a" + kHostile + "$v12"));
             r.FldAdd("490", "0 ", Marc("$aSeries one$aSeries two ;$v2$v3"));
             r.FldAdd("500", "  ", Marc("$a" + kLabelled + "$5" + kHostile));
             // This $u cannot stand as a URI: its scheme would begin with a digit, it has spaces
             // and brackets, and %zz is not a percent escape. Other notes try a space and angle
             // brackets, a missing scheme (":x") and a bare percent sign.
             r.FldAdd("505", "0 ", Marc("$a" + kHostile + "$u1:2 [x] %zz"));
             r.FldAdd("506", "  ", Marc("$a" + kLabelled));
             r.FldAdd("511", "  ", Marc("$a" + kHostile));
             r.FldAdd("520", "  ", Marc("$a" + kLabelled + "$uhttp://x.org/a b?c=<d>&e"));
             r.FldAdd("521", "  ", Marc("$a" + kLabelled));
             r.FldAdd("530", "  ", Marc("$aAlso available as " + kHostile + "$u:x"));
             r.FldAdd("540", "  ", Marc("$a" + kHostile));
             r.FldAdd("600", "17", Marc("$aSmith, J.,$cSir,$d1900-$eauthor$4aut$u" + kHostile + "$x" + kLabelled +
                                        "$2" + kHostile));
             // The repeated $b gives a chain of subordinate units, so a heading can have more than
             // one level below the agency.
             r.FldAdd("610", "20", Marc("$aAgency.$bOffice.$bBranch.$eissuer$4isb$vPeriodicals"));
             r.FldAdd("611", "20", Marc("$aMeeting$n(2nd :$d1990)$4org$zFrance"));
             // A title heading with no $a, only a part name; the one after it has nothing but an
             // empty $x. Both test headings whose usual main text is absent.
             r.FldAdd("630", "00", Marc("$pOnly a part$4aut"));
             r.FldAdd("630", "00", Marc("$x"));
             r.FldAdd("650", " 7", Marc("$aCats$xBehavior$yHistory$zParis$vJuvenile$2" + kHostile));
             r.FldAdd("651", " 0", Marc("$aParis$aLyon"));
             r.FldAdd("653", " 0", Marc("$a" + kHostile + "$a" + kLabelled));
             r.FldAdd("655", " 7", Marc("$a" + kLabelled + "$2" + kHostile));
             r.FldAdd("656", " 7", Marc("$a" + kHostile));
             r.FldAdd("700", "1 ", Marc("$aDoe, Jane$ttitle$n1$p" + kHostile + "$4edt"));
             r.FldAdd("700", "1 ", Marc("$aRoe, Rick,$eeditor.$8" + kHostile));
             r.FldAdd("710", "2 ", Marc("$aCorp.$bUnit$eissuer$4isb"));
             r.FldAdd("711", "2 ", Marc("$aConf$tProceedings$n3"));
             r.FldAdd("720", "2 ", Marc("$aSomeone"));
             r.FldAdd("730", "02", Marc("$a" + kHostile + "$n1$hSound$x1234-5678"));
             r.FldAdd("740", "02", Marc("$aAnalytic$p" + kHostile + "$h[text]"));
             // $q packs several enumeration levels into one colon-separated text, five here, next
             // to a $g that states the part in words.
             r.FldAdd("773", "0 ", Marc("$3" + kHostile + "$aHost, A.$tHost title$gvol. 1$q1:2:3:4:5$9doi:10.1/x&y$wOCoLC"));
             r.FldAdd("776", "08", Marc("$iOnline$tOnline title$pAbbrev$gNo. 2$sShort$dPub$bEd$hExt$nNote$x1$z2"));
             r.FldAdd("775", "0 ", Marc("$fxx$eger$tOther"));
             r.FldAdd("786", "0 ", Marc("$j2001$o" + kHostile));
             r.FldAdd("787", "  ", Marc("$w(xx)123"));
             r.FldAdd("760", "0 ", Marc("$oxyz$tMain series"));
             r.FldAdd("534", "  ", Marc("$pOriginal:$aAuthor$tOrig title$vv. 1$cPublisher$bEd.$x1234$z5678"));
             r.FldAdd("800", "1 ", Marc("$aSmith, John.$tSeries$v3$n4"));
             r.FldAdd("811", "2 ", Marc("$aConf.$tSeries$v1"));
             r.FldAdd("830", " 0", Marc("$aUniform series$v5$n6$h[video]$x1111-2222"));
             r.FldAdd("852", "  ", Marc("$3" + kHostile + "$aLib" + "$bStacks\tLabel"));
             r.FldAdd("856", "40", Marc("$uhttp://example.org/?a=1&b=<2>$yLink " + kHostile + "$3part"));
             r.FldAdd("856", "42", Marc("$uhdl:1234/5$qtext/html"));
             // The port number is far above 65535 and does not fit in 32 bits either, so the
             // address looks well formed but its port is out of range.
             r.FldAdd("856", "41", Marc("$uhttp://x:99999999999/"));
             // An electronic location without $u, leaving no address to give.
             r.FldAdd("856", "4 ", Marc("$9" + kHostile));
         }},
        {"serial",
         [](Utf8MarcRecordClass& r) {
             r.NewRecord("a", "s");
             Common(r);
             // The first date is partly unknown, with "u" for the missing digits, and 9999 marks a
             // serial that is still running. The country code "fr " keeps its trailing blank to
             // fill all three positions.
             r.FldAdd("008", "", Fixed008({{6, "c19uu9999"}, {15, "fr "}, {21, "p"}, {24, "jbi"}, {29, "1"}, {35, "fre"}}));
             r.FldAdd("022", "  ", Marc("$a1234-5678$z" + kHostile));
             r.FldAdd("245", "00", Marc("$aJournal."));
             r.FldAdd("310", "  ", Marc("$b" + kLabelled));
             r.FldAdd("321", "  ", Marc("$aAnnual$b1990-"));
             r.FldAdd("780", "00", Marc("$tEarlier$x1"));
             r.FldAdd("785", "00", Marc("$tLater$w" + kHostile));
         }},
        {"map",
         [](Utf8MarcRecordClass& r) {
             r.NewRecord("e", "m");
             Common(r);
             // Date type "q" gives a questionable range, 1900 to 1950. The country code ends in a
             // fill character and the language is blank, so neither is a complete code.
             r.FldAdd("008", "", Fixed008({{6, "q19001950"}, {15, "xx|"}, {25, " "}, {29, "a"}, {35, "   "}}));
             r.FldAdd("007", "", "aj canzn");
             // Two characters only, against eight in the 007 above it, so later positions of the
             // field are not there to be read.
             r.FldAdd("007", "", "ar");
             r.FldAdd("034", "1 ", Marc("$aa$b24000$dW0800000$eW0790000$f" + kHostile + "$gN0400000"));
             r.FldAdd("043", "  ", Marc("$an-us-ny$cUS&"));
             // First indicator 2 announces a range, which has two ends, yet three dates follow.
             // The 033 field of the musical sound sample does the same.
             r.FldAdd("045", "2 ", Marc("$bd1900$bd1950$bd2000"));
             r.FldAdd("245", "00", Marc("$aMap$h[cartographic material]"));
             r.FldAdd("255", "  ", Marc("$aScale 1:24,000$bTransverse Mercator proj.$c(" + kHostile + ")"));
             r.FldAdd("256", "  ", Marc("$a" + kHostile));
             r.FldAdd("752", "  ", Marc("$aUnited States$bNew York$cKings$d" + kHostile));
         }},
        {"music",
         [](Utf8MarcRecordClass& r) {
             r.NewRecord("c", "m");
             Common(r);
             r.FldAdd("008", "", Fixed008({{6, "s1990    "}, {22, "g"}, {23, " "}, {30, "ki"}}));
             r.FldAdd("024", "2 ", Marc("$aM123"));
             r.FldAdd("028", "2 ", Marc("$bPub$a" + kHostile));
             r.FldAdd("100", "1 ", Marc("$aBach, Johann Sebastian,$d1685-1750."));
             r.FldAdd("240", "10", Marc("$aCantatas,$nBWV 140"));
             r.FldAdd("245", "10", Marc("$aWachet auf$h[music]"));
         }},
        {"sound, musical",
         [](Utf8MarcRecordClass& r) {
             r.NewRecord("j", "m");
             Common(r);
             r.FldAdd("008", "", Fixed008({{6, "p20011999"}, {30, "  "}}));
             r.FldAdd("024", "0 ", Marc("$aUS-ABC-01-00001"));
             r.FldAdd("028", "0 ", Marc("$aSD 123$bLabel"));
             r.FldAdd("033", "2 ", Marc("$a2001$a2002$a2003"));
             r.FldAdd("033", "1 ", Marc("$a1999$a2000"));
             // A creation date in $k beside a B.C. date in $b, and an end date in $l that is no
             // date at all.
             r.FldAdd("046", "  ", Marc("$k1921$b0500$l" + kHostile));
             r.FldAdd("245", "00", Marc("$aSongs$h[sound recording]"));
             r.FldAdd("511", "0 ", Marc("$aPerformers"));
             r.FldAdd("518", "  ", Marc("$aRecorded live$u%"));
         }},
        {"sound, spoken",
         [](Utf8MarcRecordClass& r) {
             r.NewRecord("i", "m");
             // Only the date type is set, so both date positions, 7 to 14, stay blank.
             r.FldAdd("008", "", Fixed008({{6, "n"}, {30, "t"}}));
             r.FldAdd("245", "00", Marc("$aInterview"));
         }},
        {"video",
         [](Utf8MarcRecordClass& r) {
             r.NewRecord("g", "m");
             Common(r);
             r.FldAdd("008", "", Fixed008({{6, "s2001    "}, {22, "e"}, {29, "o"}, {33, "v"}}));
             r.FldAdd("007", "", "vd cvaizq");
             r.FldAdd("024", "4 ", Marc("$a" + kHostile + "$z1"));
             r.FldAdd("028", "4 ", Marc("$aV1"));
             r.FldAdd("245", "00", Marc("$aFilm$h[videorecording] /$c" + kHostile));
         }},
        {"computer file",
         [](Utf8MarcRecordClass& r) {
             r.NewRecord("m", "m");
             Common(r);
             r.FldAdd("008", "", Fixed008({{6, "m2001uuuu"}, {22, "a"}, {23, "s"}, {26, "e"}}));
             r.FldAdd("007", "", "mr baaa||||a|||");
             r.FldAdd("007", "", "cr cnu||||||||r");
             r.FldAdd("245", "00", Marc("$aDatabase$h[electronic resource]"));
         }},
        {"manuscript",
         [](Utf8MarcRecordClass& r) {
             r.NewRecord("t", "c");
             Common(r);
             r.FldAdd("008", "", Fixed008({{6, "k19001950"}, {33, "i"}}));
             r.FldAdd("245", "00", Marc("$aLetters"));
         }},
        {"mixed materials",
         [](Utf8MarcRecordClass& r) {
             // No control fields at all: neither Common nor an 008, so nothing can be drawn from
             // an identifier, a date or a coded language.
             r.NewRecord("p", "c");
             r.FldAdd("245", "00", Marc("$aPapers"));
             r.FldAdd("655", " 4", Marc("$aArchives."));
         }},
        {"still image",
         [](Utf8MarcRecordClass& r) {
             r.NewRecord("k", "m");
             r.FldAdd("008", "", Fixed008({{6, "e2001    "}, {33, "i"}}));
             r.FldAdd("245", "00", Marc("$aPhoto"));
         }},
        {"kit",
         [](Utf8MarcRecordClass& r) {
             r.NewRecord("o", "m");
             r.FldAdd("245", "00", Marc("$aKit"));
         }},
        {"no fields", [](Utf8MarcRecordClass& r) { r.NewRecord("a", "m"); }},
    };
    return samples;
}

const std::vector<Sample>& Authorities() {
    // Makes a builder for an authority record whose 1XX heading varies while the references and
    // linking entries stay the same. f008_11 goes to position 11 of the 008, the subject heading
    // system: "a" for LCSH by default, "s" for Sears, "z" for another.
    auto heading = [](const char* tag, const char* ind, std::string text, const char* f008_11 = "a") {
        // Captures by copy because the builder outlives this call; a reference to text would
        // dangle. The tag and indicator pointers may be copied as they are, since the callers pass
        // string literals.
        return [=](Utf8MarcRecordClass& r) {
            r.NewRecord("z", "n");
            Common(r);
            r.FldAdd("008", "", Fixed008({{11, f008_11}}));
            r.FldAdd("010", "  ", Marc("$an  79021164"));
            r.FldAdd("020", "  ", Marc("$a" + kHostile));
            r.FldAdd(tag, ind, Marc(text));
            r.FldAdd("400", "1 ", Marc("$wnnnd$aNASA" + kHostile));
            r.FldAdd("410", "2 ", Marc("$aOther"));
            // The first character of $w tells how a reference relates to the heading: "g" here is
            // a broader term, "a" in 551 an earlier heading. 550 has an empty $w and 555 none, so
            // the absent cases are tried as well.
            r.FldAdd("500", "1 ", Marc("$wg$aBroader, A.$tTitle$n1"));
            r.FldAdd("550", "  ", Marc("$w$aEquivalent"));
            r.FldAdd("551", "  ", Marc("$wa$aEarlier"));
            r.FldAdd("555", "  ", Marc("$aForm"));
            r.FldAdd("548", "  ", Marc("$a1900-1999"));
            r.FldAdd("530", " 0", Marc("$aUniform$pPart"));
            r.FldAdd("511", "2 ", Marc("$aMeeting$n(1st)"));
            r.FldAdd("580", "  ", Marc("$xSubdivision"));
            // The second indicator of a linking entry names its thesaurus: 7 points to $2, 0 is
            // LCSH, 2 is MeSH and 4 means that no source is given.
            r.FldAdd("700", "17", Marc("$aSmith$2" + kHostile));
            r.FldAdd("750", " 0", Marc("$aTopic$xSub"));
            r.FldAdd("751", " 4", Marc("$aNo source"));
            r.FldAdd("755", " 2", Marc("$aMesh form"));
            r.FldAdd("748", " 0", Marc("$aNot taken"));
        };
    };
    static const std::vector<Sample> samples = {
        {"personal name", heading("100", "1 ", "$aSmith, John,$cSir,$d1900-1980$q(J.)$t" + kHostile + "$n1$pPart")},
        {"given name", heading("100", "0 ", "$aAnn$vCorrespondence")},
        {"family name", heading("100", "3 ", "$aSmith family")},
        {"corporate name", heading("110", "2 ", "$aAgency.$bOffice.$bBranch.$n(1st)")},
        {"meeting name", heading("111", "2 ", "$aConference$n(2nd :$d1990)")},
        {"uniform title", heading("130", " 0", "$pPart first$aBible.$l" + kHostile)},
        {"chronological term", heading("148", "  ", "$a1900-1999$y20th century")},
        {"topical term", heading("150", "  ", "$aCats$zFrance$xBehavior$vJuvenile literature$y" + kLabelled)},
        {"geographic name", heading("151", "  ", "$aParis (France)$xHistory", "z")},
        {"genre term", heading("155", "  ", "$a" + kHostile, "s")},
        {"subdivision", heading("180", "  ", "$xHistory$y20th century")},
        {"form subdivision", heading("185", "  ", "$vJuvenile literature")},
        {"geographic without $a", heading("151", "  ", "$zSpain")},
        {"no heading", [](Utf8MarcRecordClass& r) { r.NewRecord("z", "n"); }},
    };
    return samples;
}

// Each document is written to a file of its own and all are checked by one run
// of xmllint; the answer lists the documents that are not valid.
std::string ValidateAll(const std::vector<std::pair<std::string, std::string>>& documents, const std::string& schema) {
    // The index keeps file names apart within a run and the schema name keeps MODS and MADS files
    // apart. Each path is added with a leading space, ready to end the command line.
    std::string files;
    for (std::size_t i = 0; i < documents.size(); ++i)
        files += " " + WriteTemp("doc" + std::to_string(i) + "-" + schema + ".xml", documents[i].second);
    // The folder holds the schemas and a catalog that maps their imports to local copies; --nonet
    // keeps xmllint from fetching anything. --noout stops it from echoing the documents, which
    // would otherwise mix with its verdicts.
    const std::string dir = SchemasFolder();
    const CommandResult r =
        RunCommand("XML_CATALOG_FILES=" + dir + "/catalog.xml xmllint --nonet --noout --schema " + dir + "/" + schema + files);
    if (r.status == 0) return {};
    std::string problems;
    // Walks the output line by line. When no newline is left, min turns npos into the output's
    // size, so a last line without one is still read. For "a\nb" the lines are "a" with at moving
    // to 2, then "b" with at moving to 4, which ends the loop.
    for (std::size_t at = 0; at < r.output.size();) {
        const std::size_t end = std::min(r.output.find('\n', at), r.output.size());
        const std::string line = r.output.substr(at, end - at);
        if (!line.ends_with(" validates")) problems += line + "\n";
        at = end + 1;
    }
    // Adds the sample's name after each file name, since an index alone does not tell which record
    // failed. The hyphen after the number keeps "doc1-" from matching inside "doc11-".
    for (std::size_t i = 0; i < documents.size(); ++i) {
        const std::string marker = "doc" + std::to_string(i) + "-" + schema + ".xml";
        problems = vb::Replace(problems, marker, marker + " (" + documents[i].first + ")");
    }
    return problems;
}

// Renders each sample in two character sets and two forms, four documents apiece: the 13
// bibliographic samples give 52. The checks here are EXPECT ones because gtest's ASSERT macros
// need a function returning void.
std::vector<std::pair<std::string, std::string>> Documents(const std::vector<Sample>& samples) {
    std::vector<std::pair<std::string, std::string>> docs;
    for (const bool marc8 : {false, true}) {
        for (const Sample& s : samples) {
            Utf8MarcRecordClass r;
            // Chosen before the fields are added, so the builder works on a record already set to
            // MARC-8.
            if (marc8) r.CharacterSetOut("M");
            s.build(r);
            for (const long form : {1L, 5L}) {
                const std::string name = std::string(s.name) + (marc8 ? ", MARC-8" : ", UTF-8") + ", form " +
                                         std::to_string(form);
                const std::string doc = r.XMLRecordOut(form);
                EXPECT_FALSE(doc.empty()) << name;
                // Form 3 must give exactly the same text as form 1, so it needs no schema check of
                // its own.
                if (form == 1) {
                    EXPECT_EQ(r.XMLRecordOut(3), doc) << name;
                }
                docs.emplace_back(name, doc);
            }
        }
    }
    return docs;
}

TEST(ModsMadsSchemaTest, ModsOfEveryFormatIsValid) {
    // Ends the test here if the schema check cannot be run, before any document is built.
    ASSERT_TRUE(SchemaCheckReady());
    // Comparing with an empty string, rather than testing for emptiness, makes a failure print the
    // whole list of problems.
    EXPECT_EQ(ValidateAll(Documents(Bibliographic()), "mods-3-2.xsd"), "");
}

TEST(ModsMadsSchemaTest, MadsOfEveryHeadingTypeIsValid) {
    ASSERT_TRUE(SchemaCheckReady());
    EXPECT_EQ(ValidateAll(Documents(Authorities()), "mads.xsd"), "");
}

TEST(ModsMadsSchemaTest, RealRecordsGiveValidDocuments) {
    ASSERT_TRUE(SchemaCheckReady());
    std::vector<std::pair<std::string, std::string>> mods, mads;
    // The step of size / 15 + 1 takes at most 15 records from a file: 1000 records give a step of
    // 67 and indexes 0 to 938. The added 1 keeps the step above zero for files of fewer than 15
    // records, where the loop would otherwise never advance.
    for (const char* name : {"rda_examples_10.mrc", "rda_sample_536.mrc", "jazz_1k.mrc", "lc_authorities_546.mrc"}) {
        const auto records = RealRecords(name);
        // Without this, a file that yielded no records would skip the loop and go unnoticed.
        ASSERT_FALSE(records.empty()) << name;
        // A spread of each file, so the check stays quick.
        for (std::size_t i = 0; i < records.size(); i += records.size() / 15 + 1) {
            Utf8MarcRecordClass r;
            r.MarcRecordIn(records[i]);
            const std::string doc = r.XMLRecordOut(5);
            // Real records that give no document are passed over, whereas the built samples must
            // all give one. The rest are sorted by the record's own format, not by file, since
            // each xmllint run takes a single schema.
            if (doc.empty()) continue;
            (r.MarcRecordFormat() == "A" ? mads : mods).emplace_back(std::string(name) + " #" + std::to_string(i), doc);
        }
    }
    EXPECT_EQ(ValidateAll(mods, "mods-3-2.xsd"), "");
    EXPECT_EQ(ValidateAll(mads, "mads.xsd"), "");
}

}  // namespace
}  // namespace quillmark
