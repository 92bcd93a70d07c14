// A record read from MARCXML is the record loaded from ISO 2709: over every real
// record, the records of tests/data and the kept fuzz inputs, read from the
// MARCXML we write and from the MARCXML yaz-marcdump writes; and every XML
// document of every real record is valid against the schema it names.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "XmlTestSupport.h"
#include "fuzz/MarcXmlRoundTrip.h"
#include "marc/Utf8MarcRecordClass.h"
#include "marc/xml/MarcXmlReader.h"

namespace quillmark {
namespace {

using namespace testing_support;

struct NamedRecord {
    std::string name;
    std::string iso;
};

std::vector<std::string> SplitRecords(const std::string& all) {
    std::vector<std::string> out;
    for (std::size_t at = 0; at < all.size();) {
        const std::size_t end = all.find('\x1D', at);
        if (end == std::string::npos) {
            out.push_back(all.substr(at));
            break;
        }
        out.push_back(all.substr(at, end - at + 1));
        at = end + 1;
    }
    return out;
}

// The real files of tests/data/real.
std::vector<NamedRecord> RealRecords() {
    std::vector<NamedRecord> out;
    for (const char* name : {"jazz_1k.mrc", "lc_authorities_546.mrc", "rda_examples_10.mrc", "rda_sample_536.mrc"}) {
        const std::vector<std::string> records = testing_support::RealRecords(name);
        for (std::size_t i = 0; i < records.size(); ++i)
            out.push_back({std::string(name) + " #" + std::to_string(i + 1), records[i]});
    }
    return out;
}

// The ISO 2709 fixtures and kept fuzz inputs of tests/data.
std::vector<NamedRecord> FixtureRecords() {
    std::vector<NamedRecord> out;
    const std::filesystem::path data = std::filesystem::path(QUILLMARK_SOURCE_DIR) / "tests/data";
    for (const auto& dir : {data, data / "fuzz"}) {
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            if (entry.path().extension() != ".mrc") continue;
            const std::vector<std::string> records = SplitRecords(ReadFile(entry.path().string()));
            for (std::size_t i = 0; i < records.size(); ++i)
                out.push_back({entry.path().filename().string() + " #" + std::to_string(i + 1), records[i]});
        }
    }
    return out;
}

// Loaded, then written as ISO 2709 and as MARCXML, each record reads back as the
// same record either way.
void ExpectOursReadsBackAsLoaded(const std::vector<NamedRecord>& records) {
    for (const NamedRecord& nr : records) {
        Utf8MarcRecordClass r;
        r.MarcRecordIn(nr.iso);
        if (r.MarcRecordIn().empty()) continue;
        EXPECT_EQ(xml_round_trip::SameAsLoaded(xml_round_trip::Iso2709Of(r), r.XMLRecordOut(0), true), "") << nr.name;
    }
}

TEST(MarcXmlSameRecordTest, RealRecordsReadBackFromOurMarcXmlAsLoaded) {
    const std::vector<NamedRecord> records = RealRecords();
    ASSERT_FALSE(records.empty()) << "no real records read";
    ExpectOursReadsBackAsLoaded(records);
}

TEST(MarcXmlSameRecordTest, FixturesAndFuzzInputsReadBackFromOurMarcXmlAsLoaded) {
    const std::vector<NamedRecord> records = FixtureRecords();
    ASSERT_FALSE(records.empty());
    ExpectOursReadsBackAsLoaded(records);
    // The kept MARCXML fuzz inputs, read and loaded every way the fuzz target does.
    const std::filesystem::path dir = std::filesystem::path(QUILLMARK_SOURCE_DIR) / "tests/data/xml/fuzz";
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        EXPECT_EQ(xml_round_trip::Check(ReadFile(entry.path().string())), "") << entry.path();
}

// yaz-marcdump writes MARCXML of each record; a MARC-8 record is translated to
// UTF-8 by yaz (and its leader/09 made "a"), as our load translates it.
TEST(MarcXmlSameRecordTest, RecordsReadFromYazMarcXmlAsLoaded) {
    ASSERT_TRUE(Installed("yaz-marcdump"));
    std::vector<NamedRecord> records = RealRecords();
    const std::vector<NamedRecord> fixtures = FixtureRecords();
    records.insert(records.end(), fixtures.begin(), fixtures.end());
    // One run of yaz for the MARC-8 records and one for the UTF-8 records.
    for (const bool marc8 : {false, true}) {
        std::vector<const NamedRecord*> group;
        std::string file;
        for (const NamedRecord& nr : records) {
            Utf8MarcRecordClass r;
            r.MarcRecordIn(nr.iso);
            // What yaz cannot frame as a record of its own is left to the fuzz inputs' own test.
            if (r.MarcRecordIn().empty() || !r.LoadWarnings().empty() || nr.iso.back() != '\x1D') continue;
            if ((nr.iso[9] != 'a') != marc8) continue;
            group.push_back(&nr);
            file += nr.iso;
        }
        const std::string path = WriteTemp(marc8 ? "yaz-marc8.mrc" : "yaz-utf8.mrc", file);
        const CommandResult yaz = RunCommand(std::string("yaz-marcdump -i marc -o marcxml ") +
                                             (marc8 ? "-f MARC-8 -t UTF-8 " : "") + path + " 2>/dev/null");
        ASSERT_EQ(yaz.status, 0);
        const std::vector<std::string> documents = xml::SplitMarcXmlRecords(yaz.output);
        ASSERT_EQ(documents.size(), group.size()) << (marc8 ? "MARC-8" : "UTF-8");
        for (std::size_t i = 0; i < group.size(); ++i)
            EXPECT_EQ(xml_round_trip::SameAsLoaded(group[i]->iso, documents[i], false), "") << group[i]->name;
    }
}

// Every MARCXML, MODS, MADS and Dublin Core document of every real record is
// valid against the schema it names (the RDF form, which names a DTD, is
// well-formed), the record held in UTF-8 and in MARC-8.
TEST(MarcXmlSameRecordTest, EveryDocumentOfEveryRealRecordIsValid) {
    ASSERT_TRUE(SchemaCheckReady());
    const std::vector<NamedRecord> records = RealRecords();
    ASSERT_FALSE(records.empty()) << "no real records read";
    struct Form {
        long code;
        const char* schema;  // nullptr: well-formed only
        bool authority;      // for authority records (MADS) rather than bibliographic ones
        std::string files;
    };
    std::vector<Form> forms = {{0, "MARC21slim.xsd", false, {}}, {0, "MARC21slim.xsd", true, {}},
                               {1, "mods-3-2.xsd", false, {}},   {5, "mods-3-2.xsd", false, {}},
                               {1, "mads.xsd", true, {}},        {4, "oai_dc.xsd", false, {}},
                               {2, nullptr, false, {}}};
    const std::string dir = ::testing::TempDir() + "/every-document-" + std::to_string(::getpid());
    std::filesystem::create_directories(dir);
    std::size_t n = 0;
    for (const bool marc8 : {false, true}) {
        for (const NamedRecord& nr : records) {
            Utf8MarcRecordClass r;
            if (marc8) r.CharacterSetOut("M");
            r.MarcRecordIn(nr.iso);
            const bool authority = r.MarcRecordFormat() == "A";
            for (Form& f : forms) {
                if (f.authority != authority) continue;
                const std::string doc = r.XMLRecordOut(f.code);
                if (doc.empty()) continue;
                const std::string file = std::to_string(++n) + ".xml";
                std::ofstream(dir + "/" + file, std::ios::binary) << doc;
                f.files += " " + file;
            }
        }
    }
    const std::string schemas = SchemasFolder();
    for (const Form& f : forms) {
        if (f.files.empty()) continue;
        const std::string check = f.schema ? "--schema " + schemas + "/" + f.schema : std::string();
        // xmllint names each file that validates; only the other lines are faults.
        const CommandResult r = RunCommand("cd " + dir + " && XML_CATALOG_FILES=" + schemas +
                                           "/catalog.xml xmllint --nonet --noout " + check + f.files +
                                           " 2>&1 | grep -v ' validates$' | head -40");
        EXPECT_EQ(r.output, "") << "form " << f.code << " " << (f.schema ? f.schema : "well-formed");
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace quillmark
