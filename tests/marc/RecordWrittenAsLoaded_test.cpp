// A record built from MARCXML and taken as loaded from the text written of it is
// the record a load of that text gives: over the MARCXML test inputs and real and
// generated records written as MARCXML by yaz-marcdump (MARC-8 and UTF-8 sources,
// authority and bibliographic), with no configuration folder and with two.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "marc/Utf8MarcRecordClass.h"
#include "marc/xml/MarcXmlReader.h"
#include "platform/Error.h"
#include "xml/XmlTestSupport.h"

namespace quillmark {
namespace {

using namespace testing_support;
namespace fs = std::filesystem;

// Everything a caller can read of a record as a load leaves it: its texts, its
// load state and warnings, and every field and subfield with its forms.
std::string Described(Utf8MarcRecordClass& r) {
    std::string out = "in: " + r.MarcRecordIn() + "\nleader: " + r.Leader() + "\ndirectory: " + r.Directory() +
                      "\nformat " + r.MarcRecordFormat() + " authority " + std::to_string(r.IsAuthority()) +
                      " 008 length " + std::to_string(r.Fld008Length()) + " set in " + r.CharacterSetIn() +
                      " decomposed " + std::to_string(r.CharactersDecomposed()) + "\norder: " +
                      std::to_string(r.FldsOutOfOrder()) + std::to_string(r.SubfieldsOutOfOrder()) +
                      std::to_string(r.MarcRecordModified()) + std::to_string(r.FldOrderChanged()) +
                      std::to_string(r.SfdOrderChanged()) + " [" + r.FldsWithSfdsOutOfOrder() + "]" +
                      "\ncursor " + std::to_string(r.FldPointer()) + " error [" + r.IsMarcErrorText() + "]\n";
    for (const LoadWarning& w : r.LoadWarnings())
        out += "warning " + std::to_string(static_cast<int>(w.Kind)) + " " + w.Tag + " @" + std::to_string(w.Offset) +
               " " + w.Text + "\n";
    out += "left data out " + std::to_string(r.LoadLeftDataOut()) + "\n";
    for (r.FldMoveTop(); r.FldMoveNext(true);) {
        out += std::to_string(r.FldPointer()) + " " + r.FldTag() + " [" + r.FldInd() + "] control " +
               std::to_string(r.FldIsControl()) + " changed " + std::to_string(r.FldChanged()) + " entry " +
               r.FldDirectory() + " text " + r.FldText() + "\n";
        for (r.SfdMoveTop(); r.SfdMoveNext(true);)
            out += "  " + std::to_string(r.SfdPointer()) + " $" + r.SfdCode() + " " + r.SfdText() + " | " +
                   r.SfdNorm() + " | " + r.SfdNormNaco() + "\n";
    }
    r.FldPointer(kNoIndex);
    try {
        out += "out: " + r.MarcRecordOut() + "\n";
    } catch (const Error& e) {
        out += std::string("out refused: ") + e.what() + "\n";
    }
    return out;
}

struct XmlInput {
    std::string name;
    std::string document;  // a MARCXML document of one record or a collection
};

// yaz-marcdump's MARCXML of an ISO 2709 file: a MARC-8 file (leader/09 blank) is
// written in UTF-8 with leader/09 "a", as MARCXML is.
std::string YazMarcXml(const fs::path& file) {
    const std::string iso = ReadFile(file.string());
    const bool marc8 = iso.size() > 9 && iso[9] != 'a';
    const std::string out = WriteTemp(file.filename().string() + ".xml", "");
    const CommandResult yaz = RunCommand(std::string("yaz-marcdump ") + (marc8 ? "-f MARC-8 -t UTF-8 -l 9=97 " : "") +
                                         "-i marc -o marcxml " + file.string() + " >" + out);
    EXPECT_EQ(yaz.status, 0) << file << ": " << yaz.output;
    return ReadFile(out);
}

std::vector<XmlInput> Inputs() {
    std::vector<XmlInput> out;
    const fs::path data = fs::path(QUILLMARK_SOURCE_DIR) / "tests/data";
    if (!Installed("yaz-marcdump")) {
        ADD_FAILURE() << "yaz-marcdump is missing (scripts/install-deps installs it)";
        return out;
    }
    for (const fs::path& dir : {data / "real", data, data / "scripts"}) {
        for (const auto& entry : fs::directory_iterator(dir)) {
            if (entry.path().extension() == ".mrc")
                out.push_back({entry.path().filename().string(), YazMarcXml(entry.path())});
        }
    }
    for (const auto& entry : fs::directory_iterator(data / "xml/fuzz"))
        out.push_back({entry.path().filename().string(), ReadFile(entry.path().string())});
    return out;
}

// The record settings as a run gives them to its records: the order rules of the
// configuration folder (none when empty), read once and shared.
std::shared_ptr<const RecordSettings> RunSettings(const std::string& folder, bool remove035) {
    Utf8MarcRecordClass r;
    r.FldOrderFolder(folder);
    r.RemoveDuplicative035Fields(remove035);
    return r.Settings();
}

void Configure(Utf8MarcRecordClass& r, const std::shared_ptr<const RecordSettings>& settings) {
    r.UseSettings(settings);
    r.CharacterSetIn("U");
    r.CharacterSetOut("U");
}

// A small record of MARCXML, its leader and fields given.
std::string Document(const std::string& leader, const std::string& fields) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><record xmlns=\"http://www.loc.gov/MARC21/slim\"><leader>" +
           leader + "</leader>" + fields + "</record>";
}

TEST(RecordWrittenAsLoadedTest, OnlyARecordTheLoadWouldLeaveAsItIsIsTakenAsLoaded) {
    const std::string leader = "00000nam a2200000 a 4500";
    const std::string c001 = "<controlfield tag=\"001\">ocm1</controlfield>";
    const std::string c005 = "<controlfield tag=\"005\">20200101000000.0</controlfield>";
    const std::string c008 = "<controlfield tag=\"008\">200101s2020    xxu           000 0 eng d</controlfield>";
    auto field = [](const std::string& tag, const std::string& subfields) {
        return "<datafield tag=\"" + tag + "\" ind1=\"1\" ind2=\"0\">" + subfields + "</datafield>";
    };
    auto sf = [](char code, const std::string& text) {
        return std::string("<subfield code=\"") + code + "\">" + text + "</subfield>";
    };
    const std::string title = field("245", sf('a', "Title."));
    struct Case {
        const char* name;
        std::string leader;
        std::string fields;
        bool taken;
        std::string folder;  // the configuration folder; none when empty
    };
    const std::string mixed = QUILLMARK_SOURCE_DIR "/tests/data/cfg/mixed/";
    const Case cases[] = {
        {"in order", leader, c001 + c005 + c008 + title, true, {}},
        // Placed by the order rules while built: the slots are put in list order.
        {"fields and subfields out of order", leader,
         c001 + c005 + c008 + field("650", sf('a', "Jazz.")) + title + field("040", sf('d', "DLC") + sf('a', "DLC")),
         true, {}},
        // The 005 and 008 a built record is given when the text has none.
        {"no 005 or 008", leader, c001 + title, true, {}},
        {"letters of other scripts", leader,
         c001 + c005 + c008 + field("245", sf('a', "\xD0\x9C\xD0\xB8\xD1\x80 \xE4\xB8\xAD\xE6\x96\x87")), true, {}},
        // U+02BE is read as U+02BC by the load.
        {"a right half ring", leader, c001 + c005 + c008 + field("245", sf('a', "\xCA\xBE Ali")), false, {}},
        // Built before the 001 it repeats and placed after it by the cataloguing
        // client's order: the load of the record written leaves it out.
        {"a 035 that repeats the 001 before it", leader, field("035", sf('a', "ocm1")) + c001 + c005 + c008 + title,
         false, mixed},
        {"indicator count not 2", "00000nam a0000000 a 4500", c001 + c005 + c008 + title, false, {}},
        // A terminator inside a text: the load of the record written warns of it.
        {"a field terminator inside a control field", leader,
         c001 + "<controlfield tag=\"005\">2020\x1E" "0101000000.0</controlfield>" + c008 + title, false, {}},
        {"a record terminator inside a subfield", leader, c001 + c005 + c008 + field("245", sf('a', "Ti\x1Dtle.")),
         false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::shared_ptr<const RecordSettings> settings = RunSettings(c.folder, true);
        Utf8MarcRecordClass built;
        Configure(built, settings);
        built.XmlRecordIn(Document(c.leader, c.fields));
        ASSERT_FALSE(built.Leader().empty());
        const std::string written = built.MarcRecordOut();
        const bool taken = built.TakeWrittenAsLoaded(written);
        EXPECT_EQ(taken, c.taken);
        if (!taken) continue;
        Utf8MarcRecordClass fromText;
        Configure(fromText, settings);
        fromText.MarcRecordIn(written);
        EXPECT_EQ(Described(built), Described(fromText));
    }
}

TEST(RecordWrittenAsLoadedTest, RecordBuiltFromMarcXmlIsTheLoadOfItsWrittenText) {
    const std::vector<XmlInput> inputs = Inputs();
    ASSERT_FALSE(inputs.empty());
    const std::string examples = QUILLMARK_SOURCE_DIR "/examples/config/";
    const std::string mixed = QUILLMARK_SOURCE_DIR "/tests/data/cfg/mixed/";
    struct Setting {
        std::string folder;
        bool remove035;
    };
    for (const Setting& s : {Setting{"", true}, Setting{examples, true}, Setting{mixed, true}, Setting{"", false}}) {
        SCOPED_TRACE("folder [" + s.folder + "] 035 removal " + std::to_string(s.remove035));
        const std::shared_ptr<const RecordSettings> settings = RunSettings(s.folder, s.remove035);
        // The record object of a run is used again for every record, as here.
        Utf8MarcRecordClass built;
        Configure(built, settings);
        std::size_t taken = 0, loaded = 0;
        for (const XmlInput& input : inputs) {
            const std::vector<xml::MarcXmlRecord> records = xml::ReadMarcXml(input.document);
            for (std::size_t i = 0; i < records.size(); ++i) {
                const std::string name = input.name + " #" + std::to_string(i + 1);
                built.XmlRecordIn(records[i]);
                // Refused before it is written: no leader, or a field left out.
                if (built.Leader().empty() || built.LoadLeftDataOut()) continue;
                std::string written;
                try {
                    written = built.MarcRecordOut();
                } catch (const Error&) {
                    continue;
                }
                // As a run does: a record whose building gave the record order
                // tables of its own is loaded, with the run's settings again.
                if (built.Settings() != settings) {
                    built.MarcRecordIn(std::string());
                    built.UseSettings(settings);
                    ++loaded;
                    continue;
                }
                if (!built.TakeWrittenAsLoaded(written)) {
                    ++loaded;
                    continue;
                }
                ++taken;
                Utf8MarcRecordClass fromText;
                Configure(fromText, settings);
                fromText.MarcRecordIn(written);
                EXPECT_EQ(Described(built), Described(fromText)) << name;
            }
        }
        // Most records of the inputs are taken as they were built.
        EXPECT_GT(taken, 4 * loaded) << taken << " taken, " << loaded << " loaded";
    }
}

}  // namespace
}  // namespace quillmark
