// What a run writes of the records it changed: the MARC output is what a load of it
// gives, written again by a record object set up as the run's, and the text file
// shows that load; over real records and the fuzz finds, with and without a
// configuration folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "app/run/BuiltInAuthorityEngine.h"
#include "app/run/ConversionRun.h"
#include "marc/RecordTestSupport.h"
#include "support/ConfigDir.h"

namespace quillmark {
namespace {

namespace fs = std::filesystem;
using testing_support::ReadFile;
using testing_support::Shown;
using testing_support::WriteFile;

// The first `most` records of a file of real records.
std::string RealRecords(const char* name, int most) {
    const std::string all = ReadFile(fs::path(QUILLMARK_SOURCE_DIR) / "tests/data/real" / name);
    EXPECT_FALSE(all.empty()) << "no real records in " << name;
    std::size_t end = 0;
    for (int n = 0; n < most && end != std::string::npos; ++n) end = all.find('\x1D', end + 1);
    return end == std::string::npos ? all : all.substr(0, end + 1);
}

// An outside engine that stamps the 005 of every bibliographic record (and with
// `authorities` of every second authority record) in the text as it came, without a
// record object of ours: its output keeps every field and subfield where the record had it.
class StampingEngine final : public BuiltInAuthorityEngine {
public:
    explicit StampingEngine(bool authorities = false) : authorities_(authorities) {}
    void ConvertRecord(std::string_view record) override {
        BuiltInAuthorityEngine::ConvertRecord(record);
        output_ = std::string(record);
        changed_ = false;
        if (output_.size() < 24 || (output_[6] == 'z' && (!authorities_ || ++authorityRecords_ % 2 == 0))) return;
        const std::size_t base = std::strtoul(output_.substr(12, 5).c_str(), nullptr, 10);
        for (std::size_t entry = 24; entry + 12 <= base && output_[entry] != '\x1E'; entry += 12) {
            if (output_.compare(entry, 3, "005") != 0) continue;
            const std::size_t length = std::strtoul(output_.substr(entry + 3, 4).c_str(), nullptr, 10);
            const std::size_t start = base + std::strtoul(output_.substr(entry + 7, 5).c_str(), nullptr, 10);
            if (length != 17 || start + length > output_.size()) return;
            output_.replace(start, 16, "20210121143005.0");
            changed_ = true;
            return;
        }
    }
    void ConvertLoadedRecord(std::string_view record, Utf8MarcRecordClass&) override { ConvertRecord(record); }
    std::string GetOutputRecord() override { return output_; }
    bool GetRecordChanged() override { return changed_; }

private:
    const bool authorities_;
    int authorityRecords_ = 0;
    std::string output_;
    bool changed_ = false;
};

// The text file's form of each record of a MARC output, as a record object set up as
// the run's (its configuration folder) shows it when it loads it.
std::string ShownAsLoaded(const std::string& marc, const std::string& folder) {
    std::string shown;
    for (std::size_t at = 0, end; (end = marc.find('\x1D', at)) != std::string::npos; at = end + 1) {
        Utf8MarcRecordClass loaded;
        loaded.FldOrderFolder(folder);
        loaded.MarcRecordIn(marc.substr(at, end + 1 - at));
        shown += loaded.TextFormatted(0, 2, "", true, 10, 0) + "\r\n\r\n";
    }
    return shown;
}

class BibliographicOutputTest : public testing_support::ConfigDirTest {
protected:
    // A reports folder of its own for each run.
    fs::path NewReportsFolder() {
        const fs::path reports = dir_ / ("reports-" + std::to_string(++runs_));
        fs::create_directories(reports);
        return reports;
    }
    // A profile over `input`, its files going to `reports`.
    RunInputs InputsOver(const std::string& input, const fs::path& reports) {
        WriteFile(dir_ / "input.mrc", input);
        RunInputs inputs;
        ProfileRecord& p = inputs.Profile;
        p.Name = "Test profile";
        p.ProfileId = "AAA0001";
        p.FolderForReports = reports.string() + "/";
        p.MarcFile = (dir_ / "input.mrc").string();
        return inputs;
    }

    // Runs the profile over `input` with every change switched on, only changed
    // records written, and checks every output file of MARC records against its loads.
    // An input in which no record can be found may be refused (false): then nothing
    // was written.
    // `adjust` changes the profile further.
    bool RunAndCheck(const std::string& input, const std::string& folder, const std::string& label,
                     bool mayHoldNoRecord = false, const std::function<void(ProfileRecord&)>& adjust = {}) {
        SCOPED_TRACE(label);
        const fs::path reports = NewReportsFolder();
        RunInputs inputs = InputsOver(input, reports);
        ProfileRecord& p = inputs.Profile;
        p.FolderForConfiguration = folder;
        p.RecordsPerBnaFile = 0;
        p.MakeChangesToAccessFields = true;
        p.BibOutputOnlyChanges = p.AuthOutputOnlyChanges = true;
        p.Rda3xxFields = p.Rda3xxBothAAndB = p.Delete245h = true;
        p.Rda245 = p.Rda255 = p.Rda260 = p.Rda300 = p.Rda5XX = p.Rda502 = p.Rda300Electronic = true;
        p.OclcNumberFormat = true;
        if (adjust) adjust(p);
        inputs.Source = 0;
        ConversionRun run(inputs, [] { return std::make_unique<StampingEngine>(); });
        if (!run.Perform()) {
            EXPECT_TRUE(mayHoldNoRecord) << "the run was refused or failed";
            EXPECT_TRUE(fs::is_empty(reports)) << "a refused run wrote files";
            return false;
        }
        for (const auto& entry : fs::directory_iterator(reports)) {
            const fs::path marc = entry.path();
            if (marc.extension() != ".mrc" || marc.filename().string().find(".Output.") == std::string::npos) continue;
            fs::path text = marc;
            text.replace_extension(".txt");
            ExpectOutputReloadsAsItself(ReadFile(marc), ReadFile(text), folder, marc.filename().string());
        }
        return true;
    }

    // Each record of the MARC output, loaded by a record object set up as the run's
    // (its configuration folder, the character set the record is written in) and
    // written again, gives the same octets; the text file shows each as it loads.
    static void ExpectOutputReloadsAsItself(const std::string& marc, const std::string& text,
                                            const std::string& folder, const std::string& name) {
        SCOPED_TRACE(name);
        for (std::size_t at = 0, end; (end = marc.find('\x1D', at)) != std::string::npos; at = end + 1) {
            const std::string written = marc.substr(at, end + 1 - at);
            Utf8MarcRecordClass again;
            again.FldOrderFolder(folder);
            again.CharacterSetOut(written.size() > 9 && written[9] == 'a' ? "U" : "M");
            again.MarcRecordIn(written);
            EXPECT_EQ(Shown(again.MarcRecordOut()), Shown(written));
        }
        EXPECT_EQ(text, ShownAsLoaded(marc, folder));
    }

    int runs_ = 0;
};

// Real records of both kinds and both character sets: among them records only the
// engine changes (its 005), whose 040 reads "$a $b $e $c" where the order rules want
// "$a $b $c $e", and 880 fields that a configuration folder pairs otherwise than
// they came.
TEST_F(BibliographicOutputTest, ChangedRealRecordsAreWrittenAsTheirLoadWritesThem) {
    const std::string input = RealRecords("rda_sample_536.mrc", 536) + RealRecords("jazz_1k.mrc", 150) +
                              RealRecords("rda_examples_10.mrc", 10) + RealRecords("lc_authorities_546.mrc", 100);
    const std::string configured = (fs::path(QUILLMARK_SOURCE_DIR) / "tests" / "data" / "cfg" / "mixed").string() + "/";
    for (const std::string& folder : {std::string(), configured}) {
        RunAndCheck(input, folder, folder.empty() ? "no configuration folder" : "configuration folder");
    }
}

// A record that came in MARC-8 is written in MARC-8, and the text file shows it as
// that writing loads: in Arabic, Hebrew (with points), Cyrillic, Greek and Chinese
// with linked 880 fields, and where the record held reads otherwise than its MARC-8
// writing does: a forced term the writing changes, and leader/09 forced to "a" over
// MARC-8 octets.
TEST_F(BibliographicOutputTest, Marc8OutputsAreShownAsTheirLoadShowsThem) {
    const std::string input = ReadFile(fs::path(QUILLMARK_SOURCE_DIR) / "tests/data/scripts/scripts-40.mrc") +
                              RealRecords("jazz_1k.mrc", 60);
    const struct {
        const char* Label;
        const char* Term;  // the forced 336, in UTF-8
        bool ForceLeader09;
    } cases[] = {
        {"as the records came", "", false},
        {"a precomposed letter, which MARC-8 writes as letter and mark", "texte illustr\xC3\xA9", false},
        {"a sharp s, which MARC-8 holds", "Gro\xC3\x9F", false},
        {"a character reference, which a MARC-8 load reads as the character", "caf&#x00E9;", false},
        {"a mark with no letter before it, which MARC-8 puts on the next", "\xCC\x81text", false},
        {"two marks out of the order of their classes", "te\xCC\x81\xCC\xA3xt", false},
        {"a character no MARC-8 set holds", "snow \xE2\x98\x83", false},
        {"half marks", "t\xEF\xB8\xA0s\xEF\xB8\xA1 text", false},
        {"a double-width mark, which a load splits", "t\xCD\xA1s  text", false},
        {"a short i, which a load decomposes", "\xD0\xB9 text", false},
        {"leader/09 forced over MARC-8 octets", "", true},
    };
    for (const auto& c : cases) {
        RunAndCheck(input, "", c.Label, false, [&c](ProfileRecord& p) {
            p.RdaForce336 = p.RdaForce336Term = c.Term;
            p.BibForceLeader09 = c.ForceLeader09;
        });
    }
}

// The authority pass shows each record it writes from the work record as its steps
// left it (after the before-and-after pair, the secondary file's write, the check of
// the record's number, or the engine's read of the loaded record), never from a load
// of its own: the text files show every record of the primary and secondary outputs,
// changed (its 005 stamped) or not, as a load of it shows it; with the subfields as
// they came and as a write places them.
TEST_F(BibliographicOutputTest, AuthorityOutputsAreShownAsTheirLoadShowsThem) {
    const std::string input = RealRecords("lc_authorities_546.mrc", 200);
    for (const bool ignoreOrder : {false, true}) {
        SCOPED_TRACE(ignoreOrder ? "subfield order ignored" : "subfields as they came");
        const fs::path reports = NewReportsFolder();
        RunInputs inputs = InputsOver(input, reports);
        ProfileRecord& p = inputs.Profile;
        p.RecordsPerBnaFile = 50;
        p.MakeChangesToAccessFields = true;
        p.AuthOutputOnlyChanges = p.AuthOutputOnlyChanges2 = false;
        p.AuthorityGenerateSecondaryFile = true;
        p.CreateRecordsNotChangedFile = true;
        p.IgnoreChangeToSfdOrder = ignoreOrder;
        inputs.Source = 0;
        ConversionRun run(inputs, [] { return std::make_unique<StampingEngine>(true); });
        ASSERT_TRUE(run.Perform());
        EXPECT_GT(run.Counters().RecordsChanged, 0);
        EXPECT_LT(run.Counters().RecordsChanged, run.Counters().AuthorityRecordsRead);
        for (const char* kind : {"Authority", "Authority2"}) {
            const fs::path marc = reports / (run::RunFilePrefix(run.Values().RunStamp) + ".Output." + kind + ".mrc");
            const std::string written = ReadFile(marc);
            EXPECT_FALSE(written.empty()) << marc;
            fs::path text = marc;
            text.replace_extension(".txt");
            EXPECT_EQ(ReadFile(text), ShownAsLoaded(written, "")) << kind;
        }
    }
}

// The fuzz finds, each run on its own (a find of the stability target without the
// three octets that chose its sets and options, one of the conventions target
// without its two); a find in which no record can be found is refused.
TEST_F(BibliographicOutputTest, ChangedFuzzFindsAreWrittenAsTheirLoadWritesThem) {
    const fs::path finds = fs::path(QUILLMARK_SOURCE_DIR) / "tests" / "data" / "fuzz";
    int read = 0;
    for (const auto& entry : fs::recursive_directory_iterator(finds)) {
        if (!entry.is_regular_file() || entry.path().extension() == ".md") continue;
        std::string record = ReadFile(entry.path());
        const fs::path kind = entry.path().parent_path().filename();
        if (kind == "load-write-stable") record.erase(0, 3);
        if (kind == "conventions") record.erase(0, 2);
        if (RunAndCheck(record, "", entry.path().filename().string(), true)) ++read;
    }
    EXPECT_GT(read, 50);
}

}  // namespace
}  // namespace quillmark
