// The authority pass: which output files a record goes to is chosen on the record
// as it was read, whatever order the configuration folder gives its fields and
// subfields; and the record in hand is what the engine is handed.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/run/BuiltInAuthorityEngine.h"
#include "app/run/ConversionRun.h"
#include "support/ConfigDir.h"
#include "support/MarcBytes.h"

namespace quillmark {
namespace {

namespace fs = std::filesystem;
using testing_support::kD;
using testing_support::MakeRecord;
using testing_support::ReadFile;
using testing_support::WriteFile;

constexpr std::string_view kAuthorityLeader = "00000nz  a2200000n  4500";

// An authority record with the 001 `id`, the fields between it and its 100 in the
// order given.
std::string AuthorityRecord(const std::string& id, const std::vector<std::pair<std::string, std::string>>& middle) {
    std::vector<std::pair<std::string, std::string>> fields{{"001", id}};
    fields.insert(fields.end(), middle.begin(), middle.end());
    fields.push_back({"100", "1 " + kD + "aSmith, John."});
    return MakeRecord(fields, kAuthorityLeader);
}

class AuthorityPassTest : public testing_support::ConfigDirTest {
protected:
    // The text of the run's file whose name ends so ("" when there is none).
    static std::string RunFile(const fs::path& reports, const std::string& suffix) {
        for (const auto& entry : fs::directory_iterator(reports)) {
            const std::string name = entry.path().filename().string();
            if (name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
                return ReadFile(entry.path());
        }
        return {};
    }
    // Whether a file of records holds the one whose 001 is `id`.
    static bool Holds(const std::string& marc, const std::string& id) {
        return marc.find("\x1E" + id + "\x1E") != std::string::npos;
    }

    // A configuration folder whose order rules sort the fields 001-099 by their
    // second indicator (a blank last) and put an 010's $z before its $a.
    std::string ReorderingFolder() {
        const fs::path folder = dir_ / "reordering";
        WriteFile(folder / "authsup.cfg",
                  "[ExtendedFieldOrder]\r\n1=001-099 IND2\r\n2=100-999 Tag\r\n[SubfieldOrder]\r\n010=za\r\n");
        return folder.string() + "/";
    }
};

TEST_F(AuthorityPassTest, OutputFilesAreChosenOnTheRecordAsRead) {
    const struct {
        const char* Id;
        std::vector<std::pair<std::string, std::string>> Fields;
        bool Primary, Secondary;
    } cases[] = {
        // The 010 after another field of the directory.
        {"after-035", {{"035", "  " + kD + "a(OCoLC)12345"}, {"010", "  " + kD + "an  79000001"}}, true, false},
        // The first 010 of the directory decides, not the one the order rules put first.
        {"two-010",
         {{"010", "  " + kD + "ash 85000002"}, {"010", " 0" + kD + "an  79000002"}},
         false,
         true},
        // Its first subfield as it stands in the data, not where the rules put it.
        {"a-then-z", {{"010", "  " + kD + "an  79000003" + kD + "zsh 85000003"}}, true, false},
        {"z-then-a", {{"010", "  " + kD + "zn  79000004" + kD + "ash 85000004"}}, false, false},
        // Data without a delimiter, which a load reads as $a, holds no $a as read.
        {"no-delimiter", {{"010", "  n  79000005"}}, false, false},
    };
    std::string input;
    for (const auto& c : cases) input += AuthorityRecord(c.Id, c.Fields);
    for (const std::string& folder : {std::string(), ReorderingFolder()}) {
        SCOPED_TRACE(folder.empty() ? "no configuration folder" : "a folder that reorders");
        const fs::path reports = dir_ / (folder.empty() ? "plain" : "reordered");
        fs::create_directories(reports);
        WriteFile(dir_ / "input.mrc", input);
        RunInputs inputs;
        ProfileRecord& p = inputs.Profile;
        p.Name = "Test profile";
        p.ProfileId = "AAA0001";
        p.FolderForReports = reports.string() + "/";
        p.MarcFile = (dir_ / "input.mrc").string();
        p.FolderForConfiguration = folder;
        p.RecordsPerBnaFile = 0;
        p.IncludeLcNaco = p.IncludeLocal = true;
        p.LcNacoPrefixes = "n";
        p.AuthorityOutputLccnPrimary = "n";
        p.AuthorityOutputLccnSecondary = "sh";
        p.AuthorityGenerateSecondaryFile = true;
        p.AuthOutputOnlyChanges = p.AuthOutputOnlyChanges2 = false;
        inputs.Source = 0;
        ConversionRun run(inputs);
        ASSERT_TRUE(run.Perform());
        // Only the record whose first 010 holds "sh" first is left out by the prefixes.
        EXPECT_EQ(run.Counters().RecordsNotSelected, 1);
        const std::string primary = RunFile(reports, ".Output.Authority.mrc");
        const std::string secondary = RunFile(reports, ".Output.Authority2.mrc");
        for (const auto& c : cases) {
            EXPECT_EQ(Holds(primary, c.Id), c.Primary) << c.Id;
            EXPECT_EQ(Holds(secondary, c.Id), c.Secondary) << c.Id;
        }
        // The folder does reorder the records as the run loads them: the 010s, and
        // an 010's subfields.
        const auto before = [&reports](const std::string& suffix, const char* first, const char* second) {
            const std::string shown = RunFile(reports, suffix);
            const std::size_t a = shown.find(first), b = shown.find(second);
            EXPECT_NE(a, std::string::npos) << first;
            EXPECT_NE(b, std::string::npos) << second;
            return a < b;
        };
        EXPECT_EQ(before(".Output.Authority2.txt", "n  79000002", "sh 85000002"), !folder.empty());
        EXPECT_EQ(before(".Output.Authority.txt", "sh 85000003", "n  79000003"), !folder.empty());
    }
}

}  // namespace
}  // namespace quillmark
