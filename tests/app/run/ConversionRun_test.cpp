// A conversion run over a file of MARC records, headless: the checks and limits
// of Perform, the accounting of every record, the passes' output, error and
// before-and-after files, cancelling, waiting and the report.
#include "app/run/ConversionRun.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/run/BuiltInAuthorityEngine.h"
#include "platform/Prompts.h"
#include "platform/VbString.h"
#include "support/ConfigDir.h"

namespace quillmark {
namespace {

namespace fs = std::filesystem;
using testing_support::ReadFile;
using testing_support::WriteFile;

// 21 January 2021, 14:30:05 local time.
std::time_t FixedTime() {
    std::tm t{};
    t.tm_year = 121;
    t.tm_mon = 0;
    t.tm_mday = 21;
    t.tm_hour = 14;
    t.tm_min = 30;
    t.tm_sec = 5;
    t.tm_isdst = -1;
    return std::mktime(&t);
}
constexpr char kStamp[] = "20210121.143005";

class RecordingPrompts final : public Prompts {
public:
    std::optional<std::string> InputBox(std::string_view, std::string_view, std::string_view, bool) override {
        return std::nullopt;
    }
    bool AskYesNo(std::string_view, std::string_view) override { return false; }
    void Message(std::string_view text, std::string_view) override { messages.emplace_back(text); }
    std::optional<std::string> OpenFile(std::string_view, std::string_view, std::string_view) override {
        return std::nullopt;
    }
    std::vector<std::string> messages;
};

// A record of the type with a 001 and one data field.
std::string MakeRecord(const std::string& type, const std::string& id, const std::string& tag,
                       const std::string& text, const std::string& extraTag = "", const std::string& extraText = "") {
    Utf8MarcRecordClass r;
    r.NewRecord(type, type == "z" ? " " : "m");
    r.FldAdd("001", "", id, true);
    r.FldAdd(tag, "1 ", text);
    if (!extraTag.empty()) r.FldAdd(extraTag, "  ", extraText);
    return r.MarcRecordOut();
}

// The engine stand-in, changing the 100 $a of every record it sees.
class ChangingEngine final : public BuiltInAuthorityEngine {
public:
    void ConvertRecord(std::string_view record) override {
        BuiltInAuthorityEngine::ConvertRecord(record);
        Utf8MarcRecordClass r;
        r.MarcRecordIn(std::string(record));
        changed_ = r.FldFindFirst("100");
        if (changed_) {
            r.FldText("\x1F" "aChanged heading.");
            output_ = r.MarcRecordOut();
        } else {
            output_ = std::string(record);
        }
        ++count_;
    }
    void ConvertLoadedRecord(std::string_view record, Utf8MarcRecordClass&) override { ConvertRecord(record); }
    std::string GetOutputRecord() override { return output_; }
    bool GetRecordChanged() override { return changed_; }
    std::int32_t GetChangedRecordCount() override { return count_; }

private:
    std::string output_;
    bool changed_ = false;
    std::int32_t count_ = 0;
};

class ConversionRunTest : public testing_support::ConfigDirTest {
protected:
    void SetUp() override {
        ConfigDirTest::SetUp();
        previous_ = InstallPrompts(&prompts_);
        reports_ = (dir_ / "reports").string() + "/";
        fs::create_directories(reports_);
        inputs_.Profile.Name = "Test profile";
        inputs_.Profile.ProfileId = "AAA0001";
        inputs_.Profile.FolderForReports = reports_;
        inputs_.Profile.MakeChangesToAccessFields = false;
        inputs_.Profile.RecordsPerBnaFile = 0;
        inputs_.Source = 0;
    }
    void TearDown() override {
        InstallPrompts(previous_);
        ConfigDirTest::TearDown();
    }
    std::string InputFile(const std::string& content) {
        WriteFile(dir_ / "input.mrc", content);
        inputs_.Profile.MarcFile = (dir_ / "input.mrc").string();
        return inputs_.Profile.MarcFile;
    }
    std::string Out(const std::string& suffix) { return ReadFile(reports_ + "QUILLMARK." + kStamp + suffix); }
    bool Exists(const std::string& suffix) { return fs::exists(reports_ + "QUILLMARK." + kStamp + suffix); }
    std::unique_ptr<ConversionRun> MakeRun(ConversionRun::EngineFactory factory = {}) {
        return std::make_unique<ConversionRun>(inputs_, std::move(factory), FixedTime);
    }

    RecordingPrompts prompts_;
    Prompts* previous_ = nullptr;
    std::string reports_;
    RunInputs inputs_;
};

TEST_F(ConversionRunTest, ChecksStopBeforeTheRun) {
    struct Row {
        int source;
        std::string file, from, to;
        bool selected;
        std::string message;
    };
    const Row rows[] = {
        {-1, "x.mrc", "", "", false, "Select an input method"},
        {0, "", "", "", false, "Provide the name of a MARC file"},
        {0, "x.mrc", "0", "3", true,
         "Give a number for the first record of interest in the file; lowest possible number is 1"},
        {0, "x.mrc", "1", "", true,
         "Give a number for the last record of interest in the file; lowest possible number is 1"},
        {0, "x.mrc", "5", "3", true,
         "The number of the last record of interest in the file cannot be lower than the number of the first "
         "record of interest."},
    };
    for (const Row& row : rows) {
        prompts_.messages.clear();
        inputs_.Source = row.source;
        inputs_.Profile.MarcFile = row.file;
        inputs_.Profile.FileSelectedRecords = row.selected;
        inputs_.Profile.FileRecordFrom = row.from;
        inputs_.Profile.FileRecordTo = row.to;
        EXPECT_FALSE(MakeRun()->Perform());
        EXPECT_EQ(prompts_.messages, std::vector<std::string>{row.message});
        EXPECT_FALSE(Exists(".Report.txt"));
    }
}

TEST_F(ConversionRunTest, LimitsInUnitsWithoutOverflow) {
    InputFile("");
    inputs_.Profile.UpdateLimit = 0;
    inputs_.Profile.ReviewLimit = 30000;
    inputs_.Profile.RecordsPerBnaFile = 10;
    inputs_.Profile.RecordsPerMarcFile = 300000;
    auto run = MakeRun();
    ASSERT_TRUE(run->Perform());
    EXPECT_EQ(run->Values().MaxUpdates, 999'999'999);
    EXPECT_EQ(run->Values().MaxInspected, 3'000'000'000);
    EXPECT_EQ(run->Values().BnaFileSize, 1000);
    EXPECT_EQ(run->Values().MarcSegmentSize, 3'000'000'000);
    inputs_.Profile.UpdateLimit = 30;
    auto second = MakeRun();
    ASSERT_TRUE(second->Perform());
    EXPECT_EQ(second->Values().MaxUpdates, 30'000);
}

TEST_F(ConversionRunTest, EveryRecordReadIsAccountedFor) {
    std::string broken = MakeRecord("a", "b2", "245", "\x1F" "aBroken");
    broken.replace(12, 5, "99999");  // a base address past the end
    const std::string holdings = MakeRecord("u", "h1", "852", "\x1F" "bMain");
    // Made once: a record's 005 holds the time it was made.
    const std::string b1 = MakeRecord("a", "b1", "245", "\x1F" "aTitle");
    const std::string b3 = MakeRecord("a", "b3", "245", "\x1F" "aAnother");
    InputFile(MakeRecord("z", "a1", "100", "\x1F" "aSmith, John") + b1 + holdings + broken + b3);
    inputs_.Profile.BibOutputOnlyChanges = false;
    inputs_.Profile.AuthOutputOnlyChanges = false;
    auto run = MakeRun();
    ASSERT_TRUE(run->Perform());
    const run::RunCounters& c = run->Counters();
    EXPECT_EQ(c.RecordsRead, 5);
    EXPECT_EQ(c.RecordsOfOtherTypes, 1);
    EXPECT_EQ(c.RecordsInErrorFiles, 1);
    EXPECT_EQ(c.RecordsWritten, 3);
    EXPECT_EQ(c.RecordsRead, c.RecordsBeforeFirstWanted + c.RecordsOfOtherTypes + c.RecordsInErrorFiles +
                                 c.RecordsWritten + c.RecordsLeftOut);
    EXPECT_NE(Out(".BibConversionError.txt").find("Error on conversion of bibliographic record"), std::string::npos);
    EXPECT_EQ(Out(".Output.Bibliographic.mrc"), b1 + b3);
    EXPECT_NE(Out(".Output.Authority.txt").find(" 100:1 : |a Smith, John"), std::string::npos);
    const std::string report = Out(".Report.txt");
    EXPECT_NE(report.find("* File contained 5 records\r\n"), std::string::npos) << report;
    EXPECT_NE(report.find("       2\trecords in bibliographic MARC output files\r\n"), std::string::npos) << report;
    EXPECT_NE(report.find("       1\trecords in error files\r\n"), std::string::npos) << report;
    EXPECT_NE(report.find("Primary ouput file contains all authority records"), std::string::npos);
}

TEST_F(ConversionRunTest, RecordsOfInterestWindow) {
    std::string file;
    for (int i = 1; i <= 10; ++i) file += MakeRecord("a", "b" + std::to_string(i), "245", "\x1F" "aT");
    InputFile(file);
    inputs_.Profile.BibOutputOnlyChanges = false;
    inputs_.Profile.FileSelectedRecords = true;
    inputs_.Profile.FileRecordFrom = "3";
    inputs_.Profile.FileRecordTo = "5";
    auto run = MakeRun();
    ASSERT_TRUE(run->Perform());
    EXPECT_EQ(run->Counters().RecordsRead, 5);
    EXPECT_EQ(run->Counters().RecordsBeforeFirstWanted, 2);
    EXPECT_EQ(run->Counters().RecordsWritten, 3);
}

TEST_F(ConversionRunTest, InputFileThatCannotBeOpenedStillGetsAReport) {
    inputs_.Profile.MarcFile = (dir_ / "absent.mrc").string();
    auto run = MakeRun();
    ASSERT_TRUE(run->Perform());
    EXPECT_NE(Out(".Report.txt").find("* The file of MARC records could not be opened: "), std::string::npos);
}

TEST_F(ConversionRunTest, MarcXmlRecordsAreReadIntoIso2709) {
    WriteFile(dir_ / "input.xml",
              "<?xml version=\"1.0\"?>\n<marc:collection xmlns:marc=\"http://www.loc.gov/MARC21/slim\">\n"
              "<marc:record><marc:leader>00000nam a2200000 a 4500</marc:leader>"
              "<marc:controlfield tag=\"001\">x1</marc:controlfield>"
              "<marc:datafield tag=\"245\" ind1=\"1\" ind2=\"0\"><marc:subfield code=\"a\">Caf\xC3\xA9 &amp; co"
              "</marc:subfield></marc:datafield></marc:record>\n"
              "<marc:record><marc:controlfield tag=\"001\">x2</marc:controlfield></marc:record>\n"
              "</marc:collection>\n");
    inputs_.Profile.MarcFile = (dir_ / "input.xml").string();
    inputs_.Profile.BibOutputOnlyChanges = false;
    auto run = MakeRun();
    ASSERT_TRUE(run->Perform());
    EXPECT_EQ(run->Counters().RecordsRead, 2);
    EXPECT_EQ(run->Counters().RecordsWritten, 1);
    EXPECT_EQ(run->Counters().RecordsInErrorFiles, 1);
    // The output holds an ISO 2709 record in UTF-8, never the XML text.
    const std::string out = Out(".Output.Bibliographic.mrc");
    Utf8MarcRecordClass r;
    ASSERT_TRUE(r.IsMarc(out)) << r.IsMarcErrorText();
    EXPECT_EQ(out[9], 'a');
    r.MarcRecordIn(out);
    ASSERT_TRUE(r.FldFindFirst("245"));
    EXPECT_NE(r.FldText().find("Cafe\xCC\x81 & co"), std::string::npos) << r.FldText();
    EXPECT_NE(Out(".BibConversionError.txt").find("has no leader"), std::string::npos);
}

TEST_F(ConversionRunTest, LoadWarningsGoToTheErrorFileWithTheRecordsNumberAnd001) {
    const std::string clean = MakeRecord("a", "b1", "245", "\x1F" "aClean");
    std::string badTag = MakeRecord("a", "b2", "245", "\x1F" "aTitle", "500", "\x1F" "aNote");
    std::size_t entry = 24;
    while (badTag.compare(entry, 3, "500") != 0) entry += 12;
    badTag.replace(entry, 3, "5X0");  // the 500's tag is not three digits
    std::string shortLeader = MakeRecord("a", "b3", "245", "\x1F" "aShort");
    shortLeader.erase(17, 2);  // two characters lost before leader/20
    shortLeader.replace(0, 5, std::string(5 - std::to_string(shortLeader.size()).size(), '0') +
                                  std::to_string(shortLeader.size()));
    // A last record cut short by the end of the file.
    const std::string cut = MakeRecord("a", "b4", "245", "\x1F" "aCut").substr(0, 40);
    InputFile(clean + badTag + shortLeader + cut);
    inputs_.Profile.BibOutputOnlyChanges = false;
    auto run = MakeRun();
    ASSERT_TRUE(run->Perform());
    const run::RunCounters& c = run->Counters();
    EXPECT_EQ(c.RecordsRead, 4);
    EXPECT_EQ(c.RecordsWritten, 3);
    EXPECT_EQ(c.RecordsInErrorFiles, 1);
    EXPECT_EQ(c.RecordsWithLoadWarnings, 2);
    const std::string errors = Out(".BibConversionError.txt");
    EXPECT_NE(errors.find("Warning on record 2 of the file (001 b2); the record was handled\r\nfield 5X0"),
              std::string::npos)
        << errors;
    EXPECT_NE(errors.find("Warning on record 3 of the file (001 b3)"), std::string::npos) << errors;
    EXPECT_NE(errors.find("leader"), std::string::npos);
    EXPECT_EQ(errors.find("record 1 of"), std::string::npos);
    EXPECT_NE(errors.find("The file ends inside this record (40 octets were read)"), std::string::npos);
    EXPECT_NE(Out(".Report.txt").find("       2\trecords read with warnings"), std::string::npos);
}

// Every record of the text output files reads as its record in the MARC output
// file shows when loaded afresh, however the passes came to hold the record;
// real records of both kinds and both character sets, every change switched on.
TEST_F(ConversionRunTest, TextOutputShowsEachWrittenRecordAsLoaded) {
    std::string input;
    for (const char* name : {"jazz_1k.mrc", "rda_sample_536.mrc", "lc_authorities_546.mrc"}) {
        const fs::path file = fs::path(QUILLMARK_SHARED_DATA_DIR) / "records" / name;
        if (!fs::exists(file)) GTEST_SKIP() << "no real records at " << file;
        const std::string all = ReadFile(file);
        std::size_t end = 0;
        for (int n = 0; n < 40 && end != std::string::npos; ++n) end = all.find('\x1D', end + 1);
        input += all.substr(0, end + 1);
    }
    // Records the engine and the OCLC number forms change.
    input += MakeRecord("a", "h1", "100", "\x1F" "aSmith, John,\x1F" "db. 1950", "035", "\x1F" "a(OCoLC)ocm00012345");
    input += MakeRecord("a", "h2", "245", "\x1F" "aPlain", "035", "\x1F" "a(OCoLC)00012345");
    input += MakeRecord("z", "h3", "100", "\x1F" "aRoe, Richard,\x1F" "db. 1900");
    InputFile(input);
    ProfileRecord& p = inputs_.Profile;
    p.MakeChangesToAccessFields = true;
    p.PersonalBorn = p.PersonalDied = true;
    p.BibOutputOnlyChanges = p.AuthOutputOnlyChanges = false;
    p.Rda3xxFields = p.Delete245h = true;
    p.Rda245 = p.Rda255 = p.Rda260 = p.Rda300 = p.Rda5XX = p.Rda502 = p.Rda300Electronic = true;
    p.OclcNumberFormat = true;
    p.RdaForce338 = "volume [nc]";
    p.RdaForce338Term = "volume";
    p.RdaForce338Code = "nc";
    auto run = MakeRun();
    ASSERT_TRUE(run->Perform());
    EXPECT_GT(run->Counters().OclcChangeCount, 0);
    EXPECT_GT(run->Counters().AccessFieldChangeCount, 0);
    EXPECT_EQ(run->Counters().RecordsWritten, 123);
    for (const char* kind : {".Output.Bibliographic", ".Output.Authority"}) {
        SCOPED_TRACE(kind);
        const std::string marc = Out(std::string(kind) + ".mrc");
        std::string expected;
        int records = 0;
        for (std::size_t at = 0, end; (end = marc.find('\x1D', at)) != std::string::npos; at = end + 1) {
            Utf8MarcRecordClass fresh;
            fresh.MarcRecordIn(marc.substr(at, end + 1 - at));
            expected += fresh.TextFormatted(0, 2, "", true, 10, 0) + "\r\n\r\n";
            ++records;
        }
        EXPECT_EQ(records, std::string(kind) == ".Output.Authority" ? 41 : 82);
        EXPECT_EQ(Out(std::string(kind) + ".txt"), expected);
    }
}

TEST_F(ConversionRunTest, BibliographicDebuggingFileFollowsTheSettingsFile) {
    const std::string b1 = MakeRecord("a", "b1", "100", "\x1F" "aSmith, John");
    const std::string b2 = MakeRecord("a", "b2", "245", "\x1F" "aPlain");
    InputFile(b1 + b2);
    WriteFile(dir_ / "main.ini", "[Debug]\r\nDebugOn=Yes\r\n");
    inputs_.MainSettingsPath = (dir_ / "main.ini").string();
    inputs_.Profile.MakeChangesToAccessFields = true;
    inputs_.Profile.BibOutputOnlyChanges = false;
    auto run = MakeRun([] { return std::make_unique<ChangingEngine>(); });
    ASSERT_TRUE(run->Perform());
    const std::string stars(39, '*');
    const std::string expected =
        stars + "\r\nConsidering access field changes\r\nDLL's DebuggingPath set to: " + reports_ + " from " +
        reports_ + "\r\n" + stars + "\r\nWork to perform for record b1\r\nDecision values: True False False False\r\n"
        "Owning library number at this point: ><\r\nYes, something was changed\r\n"
        "Production: False; updates fail: False; something changed: True; connected: False\r\n"
        "Record number, again: b1\r\n" +
        stars + "\r\nConsidering access field changes\r\n" + stars +
        "\r\nWork to perform for record b2\r\nDecision values: False False False False\r\n"
        "Owning library number at this point: ><\r\n"
        "Production: False; updates fail: False; something changed: False; connected: False\r\n"
        "Record number, again: b2\r\n";
    EXPECT_EQ(Out(".Debug.Bibliographic.txt"), expected);

    // Switched off, no debugging file is started.
    WriteFile(dir_ / "main.ini", "[Debug]\r\nDebugOn=False\r\n");
    fs::remove(reports_ + "QUILLMARK." + kStamp + ".Debug.Bibliographic.txt");
    auto quiet = MakeRun([] { return std::make_unique<ChangingEngine>(); });
    ASSERT_TRUE(quiet->Perform());
    EXPECT_FALSE(Exists(".Debug.Bibliographic.txt"));
}

TEST_F(ConversionRunTest, ChangedAuthorityRecordsGoToOutputsAndBeforeAndAfterFiles) {
    InputFile(MakeRecord("z", "a1", "100", "\x1F" "aSmith, John", "010", "\x1F" "an  79021164 ") +
              MakeRecord("z", "a2", "151", "\x1F" "aParis (France)"));
    inputs_.Profile.RecordsPerBnaFile = 1;
    inputs_.Profile.AuthOutputOnlyChanges = true;
    inputs_.Profile.AuthorityGenerateSecondaryFile = true;
    inputs_.Profile.AuthOutputOnlyChanges2 = false;
    auto run = MakeRun([] { return std::make_unique<ChangingEngine>(); });
    ASSERT_TRUE(run->Perform());
    EXPECT_EQ(run->Counters().RecordsChanged, 1);
    EXPECT_EQ(run->PrimaryAuthoritySet().RecordsWritten(), 1);
    EXPECT_EQ(run->SecondaryAuthoritySet().RecordsWritten(), 2);
    EXPECT_NE(Out(".Output.Authority.txt").find("|a Changed heading."), std::string::npos);
    const std::string bna = Out(".BeforeAndAfter.authority.0001.bna");
    // The changed heading is bold in both displays; the 010 is not.
    EXPECT_NE(bna.find("\\f1\\b1  100:1 : \\f0 \\u8225?a Smith, John\\b0\\par"), std::string::npos) << bna;
    EXPECT_NE(bna.find("\\f1\\b1  100:1 : \\f0 \\u8225?a Changed heading.\\b0\\par"), std::string::npos);
    EXPECT_EQ(bna.find("\\b1  010"), std::string::npos);
    EXPECT_EQ(std::count(bna.begin(), bna.end(), '\n'), 2);
}

TEST_F(ConversionRunTest, CancelStopsTheLoopAndTheReportSaysSo) {
    class CancellingWindow final : public ProgressWindow {
    public:
        void Show(const ProgressWindowState&, std::function<void()> onCancel) override { cancel = onCancel; }
        void Update(const ProgressWindowState& state) override {
            if (state.BibRecordsChanged == "0" && cancel) cancel();
        }
        void Close() override { closed = true; }
        std::function<void()> cancel;
        bool closed = false;
    } window;
    ProgressWindow* before = InstallProgressWindow(&window);
    std::string file;
    for (int i = 1; i <= 5; ++i) file += MakeRecord("a", "b" + std::to_string(i), "245", "\x1F" "aT");
    InputFile(file);
    inputs_.Profile.BibOutputOnlyChanges = false;
    auto run = MakeRun();
    EXPECT_TRUE(run->Perform());
    InstallProgressWindow(before);
    EXPECT_TRUE(window.closed);
    EXPECT_EQ(run->Counters().RecordsRead, 1);
    EXPECT_NE(Out(".Report.txt").find("* WORK HALTED because operator cancelled task\r\n*\r\n"), std::string::npos);
}

TEST_F(ConversionRunTest, WaitEndsOnCancel) {
    ConversionRun run(inputs_, {}, FixedTime);
    run.WaitTick(std::chrono::milliseconds(20));
    const auto start = std::chrono::steady_clock::now();
    run.WaitMinutes(0);
    run.WaitMinutes(1);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(40));
    EXPECT_TRUE(run.Flags().TimerTicked);
    run.Cancel();
    run.WaitTick(std::chrono::hours(1));
    run.WaitMinutes(3);  // returns at once: the run is cancelled
    EXPECT_TRUE(run.Flags().RunCancelled);
}

}  // namespace
}  // namespace quillmark
