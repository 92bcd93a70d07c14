// A conversion run over a file of MARC records, headless: the checks and limits
// of Perform, the accounting of every record, the passes' output, error and
// before-and-after files, cancelling, waiting and the report.
#include "app/run/ConversionRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>

#include "app/run/BuiltInAuthorityEngine.h"
#include "marc/Iso2709.h"
#include "platform/Prompts.h"
#include "platform/StopRequests.h"
#include "platform/VbString.h"
#include "support/ConfigDir.h"
#include "support/FileSizeLimit.h"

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

// A progress window that acts when the run has decided on its first
// bibliographic record; the action gets the window's Cancel button.
class FirstRecordWindow final : public ProgressWindow {
public:
    using Action = std::function<void(const std::function<void()>& cancel)>;
    explicit FirstRecordWindow(Action act) : act_(std::move(act)) {}
    void Show(const ProgressWindowState&, std::function<void()> onCancel) override { cancel_ = std::move(onCancel); }
    void Update(const ProgressWindowState& state) override {
        if (state.BibRecordsChanged == "0") act_(cancel_);
    }
    void Close() override { closed = true; }
    bool closed = false;

private:
    Action act_;
    std::function<void()> cancel_;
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
    // A run takes another stamp where files of its own are: the folder for
    // reports emptied lets the next run of a test take the same.
    void ClearReports() {
        fs::remove_all(reports_);
        fs::create_directories(reports_);
    }
    bool Exists(const std::string& suffix) { return fs::exists(reports_ + "QUILLMARK." + kStamp + suffix); }
    std::unique_ptr<ConversionRun> MakeRun(ConversionRun::EngineFactory factory = {}) {
        return std::make_unique<ConversionRun>(inputs_, std::move(factory), FixedTime);
    }
    // A run over `count` plain bibliographic records with the progress window shown.
    std::unique_ptr<ConversionRun> PerformWithWindow(ProgressWindow& window, int count) {
        ProgressWindow* before = InstallProgressWindow(&window);
        std::string file;
        for (int i = 1; i <= count; ++i) file += MakeRecord("a", "b" + std::to_string(i), "245", "\x1F" "aT");
        InputFile(file);
        inputs_.Profile.BibOutputOnlyChanges = false;
        auto run = MakeRun();
        EXPECT_TRUE(run->Perform());
        InstallProgressWindow(before);
        return run;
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

// A folder for reports that is missing or no folder refuses the run with a
// message before anything is written.
TEST_F(ConversionRunTest, FolderForReportsThatCannotBeWrittenRefusesTheRun) {
    InputFile(MakeRecord("a", "b1", "245", "\x1F" "aTitle"));
    WriteFile(dir_ / "plain-file", "");
    for (const std::string& folder : {(dir_ / "absent").string() + "/", (dir_ / "plain-file").string() + "/",
                                     std::string()}) {
        SCOPED_TRACE(folder);
        prompts_.messages.clear();
        inputs_.Profile.FolderForReports = folder;
        auto run = MakeRun();
        EXPECT_FALSE(run->Perform());
        ASSERT_EQ(prompts_.messages.size(), 1u);
        EXPECT_NE(prompts_.messages[0].find("The folder for reports \"" + folder + "\" does not exist or cannot be "
                                            "written"),
                  std::string::npos)
            << prompts_.messages[0];
    }
    EXPECT_FALSE(fs::exists(dir_ / "absent"));
}

// A folder for reports that goes away during the run stops it as a failed run,
// its files closed, instead of ending the program.
TEST_F(ConversionRunTest, FolderForReportsLostMidRunStopsTheRunAsFailed) {
    const fs::path folder = reports_;
    FirstRecordWindow window([&](const std::function<void()>&) { fs::remove_all(folder); });
    auto run = PerformWithWindow(window, 3);
    EXPECT_TRUE(window.closed);
    EXPECT_FALSE(run->Finished());
    EXPECT_FALSE(run->BibliographicSet().MarcOutputFile.IsOpen());
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_NE(prompts_.messages[0].find("The run stopped before its end: Cannot open the file " + reports_),
              std::string::npos)
        << prompts_.messages[0];
    EXPECT_NE(run->Summary().find("The run stopped before its end"), std::string::npos);
}

// What a run did, in the lines the program prints when it runs without a user.
TEST_F(ConversionRunTest, SummaryGivesTheCountsAndTheFilesWritten) {
    InputFile(MakeRecord("a", "b1", "100", "\x1F" "aSmith, John") + MakeRecord("a", "b2", "245", "\x1F" "aPlain"));
    inputs_.Profile.MakeChangesToAccessFields = true;
    inputs_.Profile.BibOutputOnlyChanges = true;
    auto run = MakeRun([] { return std::make_unique<ChangingEngine>(); });
    ASSERT_TRUE(run->Perform());
    EXPECT_TRUE(run->Finished());
    const std::string prefix = "  " + reports_ + "QUILLMARK." + kStamp;
    EXPECT_EQ(run->Summary(), "The run finished.\n"
                              "  2 records read\n"
                              "  1 records changed\n"
                              "  1 records written to output files\n"
                              "  0 records in error files\n"
                              "Files written:\n" +
                                  prefix + ".Output.Bibliographic.mrc\n" + prefix + ".Output.Bibliographic.txt\n" +
                                  prefix + ".Report.txt\n");
}

TEST_F(ConversionRunTest, LimitsInUnitsWithoutOverflow) {
    InputFile(MakeRecord("a", "b1", "245", "\x1F" "aTitle"));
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
    EXPECT_EQ(c.RecordsOfOtherTypes, 0);
    EXPECT_EQ(c.RecordsInErrorFiles, 2);
    EXPECT_EQ(c.RecordsWritten, 3);
    EXPECT_EQ(c.RecordsRead, c.RecordsBeforeFirstWanted + c.RecordsOfOtherTypes + c.RecordsInErrorFiles +
                                 c.RecordsWritten + c.RecordsLeftOut);
    EXPECT_NE(Out(".BibConversionError.txt").find("Error on conversion of bibliographic record"), std::string::npos);
    EXPECT_EQ(Out(".Output.Bibliographic.mrc"), b1 + b3);
    EXPECT_NE(Out(".Output.Authority.txt").find(" 100:1 : |a Smith, John"), std::string::npos);
    const std::string report = Out(".Report.txt");
    EXPECT_NE(report.find("* File contained 5 records\r\n"), std::string::npos) << report;
    EXPECT_NE(report.find("       2\trecords in bibliographic MARC output files\r\n"), std::string::npos) << report;
    EXPECT_NE(report.find("       2\trecords in error files\r\n"), std::string::npos) << report;
    EXPECT_NE(report.find("Primary ouput file contains all authority records"), std::string::npos);
    // The holdings record, neither authority nor bibliographic, is kept as read with the reason.
    const std::string errors = Out(".BibConversionError.txt");
    EXPECT_NE(errors.find("The record is neither an authority nor a bibliographic record (leader/06 \"u\"); it was "
                          "not handled.\r\n" + std::string(42, '*') + "\r\n" + holdings + "\r\n"),
              std::string::npos)
        << errors;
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

// An input the run cannot read refuses the run with the reason, before anything
// is written: never "0 records read" as if the run had done its work.
TEST_F(ConversionRunTest, InputThatCannotBeReadRefusesTheRun) {
    const fs::path folder = dir_ / "a folder";
    fs::create_directories(folder);
    const struct {
        std::string path;
        std::string content;  // written first unless empty and the path is given as is
        std::string message;
    } rows[] = {
        {(dir_ / "absent.mrc").string(), "", " does not exist."},
        {folder.string(), "", " is a folder, not a file of MARC records."},
        // A file whose reading the system refuses.
        {"/proc/self/mem", "", " cannot be read: Input/output error."},
        {(dir_ / "empty.mrc").string(), "", " is empty."},
        {(dir_ / "blanks.mrc").string(), std::string(40, ' ') + "\r\n", " holds no MARC records."},
        {(dir_ / "text.mrc").string(), "Shelf list 2024, 300 titles, see the catalogue for 12345 more.\n",
         " holds no MARC records."},
        {(dir_ / "short.mrc").string(), "00026nam  2200025   4500\x1E\x1D", " holds no MARC records."},
        {(dir_ / "no-records.xml").string(), "<?xml version=\"1.0\"?>\n<collection>\n</collection>\n",
         " holds no MARC records."},
    };
    WriteFile(dir_ / "empty.mrc", "");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        if (!row.content.empty()) WriteFile(row.path, row.content);
        prompts_.messages.clear();
        inputs_.Profile.MarcFile = row.path;
        EXPECT_FALSE(MakeRun()->Perform());
        ASSERT_EQ(prompts_.messages.size(), 1u);
        const std::string shown = row.path == folder.string() ? "\"" + row.path + "\"" : "The file \"" + row.path + "\"";
        EXPECT_EQ(prompts_.messages[0], shown + row.message + " No record was read or written.");
        EXPECT_TRUE(fs::is_empty(reports_));
    }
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
    std::string shortLeader = MakeRecord("a", "b3", "245", "\x1F" "aShort");
    shortLeader.erase(17, 2);  // two characters lost before leader/20
    shortLeader.replace(0, 5, std::string(5 - std::to_string(shortLeader.size()).size(), '0') +
                                  std::to_string(shortLeader.size()));
    // A last record cut short by the end of the file.
    const std::string cut = MakeRecord("a", "b4", "245", "\x1F" "aCut").substr(0, 40);
    InputFile(clean + shortLeader + cut);
    inputs_.Profile.BibOutputOnlyChanges = false;
    auto run = MakeRun();
    ASSERT_TRUE(run->Perform());
    const run::RunCounters& c = run->Counters();
    EXPECT_EQ(c.RecordsRead, 3);
    EXPECT_EQ(c.RecordsWritten, 2);
    EXPECT_EQ(c.RecordsInErrorFiles, 1);
    EXPECT_EQ(c.RecordsWithLoadWarnings, 1);
    const std::string errors = Out(".BibConversionError.txt");
    EXPECT_NE(errors.find("Warning on record 2 of the file (001 b3); the record was handled\r\nthe leader lacked 2"),
              std::string::npos)
        << errors;
    EXPECT_EQ(errors.find("record 1 of"), std::string::npos);
    EXPECT_NE(errors.find("The file ends inside this record (40 octets were read)"), std::string::npos);
    EXPECT_NE(Out(".Report.txt").find("       1\trecords read with warnings"), std::string::npos);
}

// The directory entry of the record's field with the tag, as an offset into it.
std::size_t EntryOf(const std::string& record, std::string_view tag) {
    std::size_t entry = 24;
    while (record.compare(entry, 3, tag) != 0) entry += 12;
    return entry;
}

// A record whose load leaves out or cuts a field is never converted or written,
// changed or not and of either kind: it goes to the conversion-error file with
// its octets as read and the load's warnings, and counts there.
TEST_F(ConversionRunTest, RecordWhoseLoadLostAFieldGoesToTheErrorFileAsRead) {
    const std::string clean = MakeRecord("a", "b1", "100", "\x1F" "aSmith, John");
    std::string badTag = MakeRecord("a", "b2", "100", "\x1F" "aRoe, Richard", "500", "\x1F" "aNote");
    badTag.replace(EntryOf(badTag, "500"), 3, "5X0");  // not three digits: left out
    std::string pastEnd = MakeRecord("z", "a1", "100", "\x1F" "aDoe, Jane", "670", "\x1F" "aSource");
    pastEnd.replace(EntryOf(pastEnd, "670") + 3, 4, "0099");  // reaches past the data: left out
    std::string shortened = MakeRecord("a", "b3", "100", "\x1F" "aPoe, Edgar", "245", "\x1F" "aRaven");
    const std::size_t entry245 = EntryOf(shortened, "245");
    const int length = std::stoi(shortened.substr(entry245 + 3, 4));
    shortened.replace(entry245 + 3, 4, vb::Right("000" + std::to_string(length - 3), 4));  // cut by its entry
    for (const bool engine : {false, true}) {
        SCOPED_TRACE(engine ? "changed by the engine" : "unchanged");
        ClearReports();
        InputFile(clean + badTag + pastEnd + shortened);
        inputs_.Profile.MakeChangesToAccessFields = engine;
        inputs_.Profile.BibOutputOnlyChanges = inputs_.Profile.AuthOutputOnlyChanges = false;
        auto run = MakeRun([] { return std::make_unique<ChangingEngine>(); });
        ASSERT_TRUE(run->Perform());
        EXPECT_EQ(run->Counters().RecordsWritten, 1);
        EXPECT_EQ(run->Counters().RecordsInErrorFiles, 3);
        EXPECT_EQ(run->Counters().RecordsChanged, engine ? 1 : 0);
        const std::string written = Out(".Output.Bibliographic.mrc");
        EXPECT_EQ(written.find("b2"), std::string::npos);
        EXPECT_EQ(written.find("b3"), std::string::npos);
        EXPECT_FALSE(Exists(".Output.Authority.mrc"));
        const std::string errors = Out(".BibConversionError.txt");
        for (const std::string* lost : {&badTag, &pastEnd, &shortened})
            EXPECT_NE(errors.find(*lost), std::string::npos) << "not shown as read";
        EXPECT_NE(errors.find("its load left out or cut a field.\r\nfield 5X0 (directory entry 5): the tag is not "
                              "three digits"),
                  std::string::npos)
            << errors;
        EXPECT_NE(errors.find("Error on conversion of authority record"), std::string::npos);
        EXPECT_NE(errors.find("field 670 (directory entry 5): the field reaches past the end"), std::string::npos);
        EXPECT_NE(errors.find("field 245 (directory entry 5): its directory length or start"), std::string::npos);
        EXPECT_NE(Out(".Report.txt").find("       3\trecords in error files\r\n"), std::string::npos);
    }
}

// The records of a real file, each whole with its terminator.
std::vector<std::string> RecordsOf(const std::string& file) {
    std::vector<std::string> records;
    for (std::size_t at = 0, end; (end = file.find('\x1D', at)) != std::string::npos; at = end + 1)
        records.push_back(file.substr(at, end + 1 - at));
    return records;
}

// Octets that are no record before or between the records of a file are passed
// over with a warning in the report, and the file is not taken for the segmented layout for
// them: every record comes out as from the clean file.
TEST_F(ConversionRunTest, OctetsThatAreNoRecordArePassedOverWithAWarning) {
    const std::string clean = ReadFile(fs::path(QUILLMARK_SOURCE_DIR) / "tests/data/real/rda_examples_10.mrc");
    ASSERT_FALSE(clean.empty());
    const std::vector<std::string> records = RecordsOf(clean);
    ASSERT_EQ(records.size(), 10u);
    inputs_.Profile.BibOutputOnlyChanges = false;
    inputs_.Profile.Rda3xxFields = inputs_.Profile.Rda300 = true;
    const std::string baseReports = reports_;
    const auto runOver = [&](const std::string& name, const std::string& content) {
        reports_ = baseReports + name + "/";
        fs::create_directories(reports_);
        inputs_.Profile.FolderForReports = reports_;
        InputFile(content);
        auto run = MakeRun();
        EXPECT_TRUE(run->Perform());
        EXPECT_EQ(run->Counters().RecordsRead, 10);
        EXPECT_EQ(run->Counters().RecordsWritten, 10);
    };
    runOver("clean", clean);
    const std::string output = Out(".Output.Bibliographic.mrc");
    const std::string text = Out(".Output.Bibliographic.txt");
    ASSERT_EQ(RecordsOf(output).size(), 10u);
    EXPECT_FALSE(Exists(".BibConversionError.txt"));
    const struct {
        const char* name;
        std::string content;
        std::string warning;
    } cases[] = {
        {"nul", std::string(1, '\0') + clean,
         "Warning before record 1 of the file: 1 octet at offset 0 that is no record was passed over (0x00)"},
        {"blanks", "  " + clean,
         "Warning before record 1 of the file: 2 octets at offset 0 that are no record were passed over (0x20 0x20)"},
        {"line-breaks", records[0] + "\r\n" + clean.substr(records[0].size()),
         "Warning before record 2 of the file: 2 octets at offset " + std::to_string(records[0].size()) +
             " that are no record were passed over (0x0D 0x0A)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        runOver(c.name, c.content);
        EXPECT_EQ(Out(".Output.Bibliographic.mrc"), output);
        EXPECT_EQ(Out(".Output.Bibliographic.txt"), text);
        // A warning about the file is in the report; the error files hold records.
        EXPECT_NE(Out(".Report.txt").find("Warnings on the input file:\r\n" + c.warning), std::string::npos)
            << Out(".Report.txt");
        EXPECT_FALSE(Exists(".BibConversionError.txt"));
    }
}

// A record whose leader gives three indicators (DanMARC) cannot be read as MARC 21:
// it goes to the error file as read, the warning naming leader/10-11.
TEST_F(ConversionRunTest, RecordWhoseIndicatorCountIsNotTwoGoesToTheErrorFileAsRead) {
    const std::string clean = MakeRecord("a", "b1", "245", "\x1F" "aClean");
    std::string three = MakeRecord("a", "b2", "245", "\x1F" "aThree");
    three[10] = '3';
    InputFile(clean + three);
    inputs_.Profile.BibOutputOnlyChanges = false;
    auto run = MakeRun();
    ASSERT_TRUE(run->Perform());
    EXPECT_EQ(run->Counters().RecordsWritten, 1);
    EXPECT_EQ(run->Counters().RecordsInErrorFiles, 1);
    EXPECT_EQ(Out(".Output.Bibliographic.mrc"), clean);
    const std::string errors = Out(".BibConversionError.txt");
    EXPECT_NE(errors.find("its fields cannot be read as MARC 21 has them.\r\nleader/10-11"), std::string::npos)
        << errors;
    EXPECT_NE(errors.find(three), std::string::npos);
}

// What held no data (a directory fragment addressing nothing, an entry of the
// terminator alone) costs the record nothing: it is converted and written, the
// warning in the error file.
TEST_F(ConversionRunTest, WarningsAboutWhatHeldNoDataDoNotRefuseTheRecord) {
    std::string fragment = MakeRecord("a", "b1", "245", "\x1F" "aFragment");
    const std::size_t base = std::stoul(fragment.substr(12, 5));
    fragment.insert(base - 1, "24");  // two octets more than the entries
    fragment.replace(12, 5, vb::Right("0000" + std::to_string(base + 2), 5));
    fragment.replace(0, 5, vb::Right("0000" + std::to_string(fragment.size()), 5));
    iso2709::Writer w;
    w.AddField("001", "b2");
    w.AddField("003", "");  // the terminator alone
    w.AddField("245", "10\x1F" "aEmpty control field");
    const std::string empty = w.Finish("00000nam a2200000 a 4500");
    InputFile(fragment + empty);
    inputs_.Profile.BibOutputOnlyChanges = false;
    auto run = MakeRun();
    ASSERT_TRUE(run->Perform());
    EXPECT_EQ(run->Counters().RecordsWritten, 2);
    EXPECT_EQ(run->Counters().RecordsInErrorFiles, 0);
    EXPECT_EQ(run->Counters().RecordsWithLoadWarnings, 2);
    const std::string errors = Out(".BibConversionError.txt");
    EXPECT_NE(errors.find("the directory ends inside this entry"), std::string::npos) << errors;
    EXPECT_NE(errors.find("field 003 (directory entry 2): the field is empty"), std::string::npos) << errors;
    // Unchanged, each is written as read: a load of it warns again, and loses nothing.
    Utf8MarcRecordClass r;
    const std::vector<std::string> written = RecordsOf(Out(".Output.Bibliographic.mrc"));
    ASSERT_EQ(written.size(), 2u);
    r.MarcRecordIn(written[0]);
    EXPECT_FALSE(r.LoadLeftDataOut());
    ASSERT_TRUE(r.FldFindFirst("245"));
    EXPECT_EQ(r.FldText(), "\x1F" "aFragment");
    r.MarcRecordIn(written[1]);
    EXPECT_FALSE(r.LoadLeftDataOut());
    EXPECT_FALSE(r.FldFindFirst("003"));
}

// A MARCXML record is refused as the same record from ISO 2709 is: a data field
// whose tag the load refuses sends it to the error file as read; an empty control
// field is left out with a warning and the record written.
TEST_F(ConversionRunTest, MarcXmlRecordsAreRefusedAsTheirIso2709FormIs) {
    const std::string refused = "<marc:record><marc:leader>00000nam a2200000 a 4500</marc:leader>"
                                "<marc:controlfield tag=\"001\">x1</marc:controlfield>"
                                "<marc:datafield tag=\"2 4\" ind1=\"1\" ind2=\"0\"><marc:subfield code=\"a\">Lost"
                                "</marc:subfield></marc:datafield></marc:record>";
    const std::string empty = "<marc:record><marc:leader>00000nam a2200000 a 4500</marc:leader>"
                              "<marc:controlfield tag=\"001\">x2</marc:controlfield>"
                              "<marc:controlfield tag=\"003\"></marc:controlfield>"
                              "<marc:datafield tag=\"245\" ind1=\"1\" ind2=\"0\"><marc:subfield code=\"a\">Kept"
                              "</marc:subfield></marc:datafield></marc:record>";
    WriteFile(dir_ / "input.xml", "<?xml version=\"1.0\"?>\n<marc:collection xmlns:marc=\"http://www.loc.gov/MARC21/"
                                  "slim\">\n" + refused + "\n" + empty + "\n</marc:collection>\n");
    inputs_.Profile.MarcFile = (dir_ / "input.xml").string();
    inputs_.Profile.BibOutputOnlyChanges = false;
    auto run = MakeRun();
    ASSERT_TRUE(run->Perform());
    EXPECT_EQ(run->Counters().RecordsRead, 2);
    EXPECT_EQ(run->Counters().RecordsWritten, 1);
    EXPECT_EQ(run->Counters().RecordsInErrorFiles, 1);
    EXPECT_EQ(run->Counters().RecordsWithLoadWarnings, 1);
    const std::string errors = Out(".BibConversionError.txt");
    EXPECT_NE(errors.find("its load left out or cut a field.\r\nfield 2 4 (MARCXML field 2)"), std::string::npos)
        << errors;
    // As the XML parser read it: the record element with its fields, unprefixed.
    EXPECT_NE(errors.find("<record><leader>00000nam a2200000 a 4500</leader><controlfield tag=\"001\">x1"
                          "</controlfield><datafield tag=\"2 4\" ind1=\"1\" ind2=\"0\"><subfield code=\"a\">Lost"
                          "</subfield></datafield></record>"),
              std::string::npos)
        << "not shown as read";
    EXPECT_NE(errors.find("field 003 (MARCXML field 2): the field is empty; it is left out"), std::string::npos)
        << errors;
    const std::string out = Out(".Output.Bibliographic.mrc");
    EXPECT_EQ(out.find("x1"), std::string::npos);
    Utf8MarcRecordClass r;
    r.MarcRecordIn(out);
    ASSERT_TRUE(r.FldFindFirst("245"));
    EXPECT_FALSE(r.FldFindFirst("003"));
}

// A MARC-8 octet that no character set maps is found whether or not the engine
// converts the record: the record goes to the MARC-conversion error files, never
// to the output as converted.
TEST_F(ConversionRunTest, UntranslatableMarc8OctetSendsTheRecordToTheMarcConversionErrorFiles) {
    const std::string clean = MakeRecord("a", "b1", "245", "\x1F" "aClean");
    std::string odd = MakeRecord("a", "b2", "245", "\x1F" "aCaf\xFC" "e");
    odd[9] = ' ';  // MARC-8
    for (const bool engine : {false, true}) {
        SCOPED_TRACE(engine ? "engine converts" : "no engine");
        const std::string reports = reports_ + (engine ? "engine/" : "plain/");
        fs::create_directories(reports);
        inputs_.Profile.FolderForReports = reports;
        InputFile(clean + odd);
        inputs_.Profile.MakeChangesToAccessFields = engine;
        inputs_.Profile.BibOutputOnlyChanges = false;
        inputs_.Profile.Rda3xxFields = true;
        auto run = MakeRun();
        ASSERT_TRUE(run->Perform());
        EXPECT_EQ(run->Counters().BibliographicMarcErrors, 1);
        EXPECT_EQ(run->Counters().RecordsInErrorFiles, 1);
        EXPECT_EQ(run->Counters().RecordsWritten, 1);
        const std::string stamp = reports + "QUILLMARK." + kStamp;
        EXPECT_EQ(ReadFile(stamp + ".MarcConversionError.mrc"), odd);
        EXPECT_EQ(ReadFile(stamp + ".Output.Bibliographic.mrc").find("b2"), std::string::npos);
        if (!engine) {
            EXPECT_NE(ReadFile(stamp + ".MarcConversionError.txt").find("field 245: $aCaf[MARC+FC]e"),
                      std::string::npos)
                << ReadFile(stamp + ".MarcConversionError.txt");
        }
    }
}

// Record 19 of the real sample has a title tagged "2 4": however the engine
// changes the record, it is not written without its title.
TEST_F(ConversionRunTest, RealRecordWithARefusedTitleTagIsNotWritten) {
    const fs::path file = fs::path(QUILLMARK_SOURCE_DIR) / "tests" / "data" / "real" / "rda_sample_536.mrc";
    ASSERT_TRUE(fs::exists(file)) << "the real records " << file << " are missing";
    const std::string all = ReadFile(file);
    std::size_t at = 0;
    for (int n = 1; n < 19; ++n) at = all.find('\x1D', at) + 1;
    const std::string record19 = all.substr(at, all.find('\x1D', at) + 1 - at);
    ASSERT_NE(record19.find("2 4007700147"), std::string::npos);
    InputFile(record19);
    inputs_.Profile.MakeChangesToAccessFields = true;
    inputs_.Profile.BibOutputOnlyChanges = false;
    inputs_.Profile.Rda300 = true;
    auto run = MakeRun([] { return std::make_unique<ChangingEngine>(); });
    ASSERT_TRUE(run->Perform());
    EXPECT_EQ(run->Counters().RecordsInErrorFiles, 1);
    EXPECT_EQ(run->Counters().RecordsWritten, 0);
    EXPECT_FALSE(Exists(".Output.Bibliographic.mrc"));
    EXPECT_NE(Out(".BibConversionError.txt").find(record19), std::string::npos);
}

// Leader/06 chooses the pass: "z" the authority pass; every bibliographic type of
// MARC 21, the obsolete b, h and n that old records still carry included, the
// bibliographic pass; any other type the error file, as read.
TEST_F(ConversionRunTest, LeaderTypeChoosesThePass) {
    const std::string bibliographicTypes = "abhnt";
    const std::string otherTypes = "uqw";
    std::string input;
    for (const char type : bibliographicTypes + "z" + otherTypes) {
        const std::string t(1, type);
        input += MakeRecord(t, "r" + t, type == 'z' ? "100" : "245", "\x1F" "aTitle " + t);
    }
    InputFile(input);
    inputs_.Profile.BibOutputOnlyChanges = inputs_.Profile.AuthOutputOnlyChanges = false;
    auto run = MakeRun();
    ASSERT_TRUE(run->Perform());
    const run::RunCounters& c = run->Counters();
    EXPECT_EQ(c.RecordsRead, 9);
    EXPECT_EQ(c.AuthorityRecordsRead, 1);
    EXPECT_EQ(c.BibliographicRecordsRead, static_cast<std::int64_t>(bibliographicTypes.size()));
    EXPECT_EQ(c.RecordsWritten, 6);
    EXPECT_EQ(c.RecordsInErrorFiles, static_cast<std::int64_t>(otherTypes.size()));
    const std::string written = Out(".Output.Bibliographic.mrc");
    EXPECT_EQ(std::count(written.begin(), written.end(), '\x1D'), 5) << written;
    const std::string errors = Out(".BibConversionError.txt");
    for (const char type : otherTypes)
        EXPECT_NE(errors.find("(leader/06 \"" + std::string(1, type) + "\")"), std::string::npos) << type;
    for (const char type : bibliographicTypes)
        EXPECT_EQ(errors.find("(leader/06 \"" + std::string(1, type) + "\")"), std::string::npos) << type;
}

// Records that reach the passes from elsewhere than the file loop (Voyager) are
// looked at by the passes themselves.
TEST_F(ConversionRunTest, PassesRefuseARecordWhoseLoadLostAField) {
    InputFile(MakeRecord("u", "h1", "852", "\x1F" "bMain"));  // a holdings record goes to no output
    inputs_.Profile.BibOutputOnlyChanges = inputs_.Profile.AuthOutputOnlyChanges = false;
    auto run = MakeRun();
    ASSERT_TRUE(run->Perform());
    std::string bib = MakeRecord("a", "b2", "100", "\x1F" "aRoe, Richard", "500", "\x1F" "aNote");
    bib.replace(EntryOf(bib, "500"), 3, "5X0");
    std::string authority = MakeRecord("z", "a2", "100", "\x1F" "aRoe, Richard", "670", "\x1F" "aNote");
    authority.replace(EntryOf(authority, "670"), 3, "6 0");
    std::string lastChanged = "unchanged";
    run->ProcessBibliographicRecord(bib, "", lastChanged);
    run->ProcessAuthorityRecord(authority);
    EXPECT_EQ(lastChanged, "unchanged");
    EXPECT_EQ(run->BibliographicSet().RecordsWritten(), 0);
    EXPECT_EQ(run->PrimaryAuthoritySet().RecordsWritten(), 0);
    EXPECT_EQ(run->Counters().AuthorityRecordsRead, 0);
    run.reset();  // closes the files
    const std::string errors = Out(".BibConversionError.txt");
    EXPECT_NE(errors.find(bib), std::string::npos);
    EXPECT_NE(errors.find(authority), std::string::npos);
}

// An error inside the RDA changes (here a record the 33X fields would take past
// the ISO 2709 length) is no reason to write the record unchanged: it goes to
// the conversion-error file, whether the engine converted it first or not.
TEST_F(ConversionRunTest, ErrorInsideTheRdaChangesSendsTheRecordToTheErrorFile) {
    Utf8MarcRecordClass big;
    big.NewRecord("a", "m");
    big.FldAdd("001", "", "big1", true);
    big.FldAdd("100", "1 ", "\x1F" "aSmith, John");
    big.FldAdd("245", "10", "\x1F" "aLong notes");
    for (int i = 0; i < 10; ++i) big.FldAdd("500", "  ", "\x1F" "a" + std::string(9'800, 'x'));
    std::string filler = "\x1F" "a";
    const std::string almost = big.MarcRecordOut();
    filler += std::string(99'999 - 40 - almost.size() - 12 - 3 - 1, 'y');
    big.FldAdd("590", "  ", filler);
    const std::string record = big.MarcRecordOut();
    ASSERT_GT(record.size(), 99'950u);
    const std::string plain = MakeRecord("a", "b2", "245", "\x1F" "aPlain");
    for (const bool engine : {false, true}) {
        SCOPED_TRACE(engine ? "engine converts" : "no engine");
        ClearReports();
        InputFile(record + plain);
        inputs_.Profile.MakeChangesToAccessFields = engine;
        inputs_.Profile.BibOutputOnlyChanges = false;
        inputs_.Profile.Rda3xxFields = true;
        auto run = MakeRun([] { return std::make_unique<ChangingEngine>(); });
        ASSERT_TRUE(run->Perform());
        EXPECT_EQ(run->Counters().RecordsInErrorFiles, 1);
        EXPECT_EQ(run->Counters().RecordsWritten, 1);
        EXPECT_EQ(Out(".Output.Bibliographic.mrc").find("big1"), std::string::npos);
        const std::string errors = Out(".BibConversionError.txt");
        EXPECT_NE(errors.find("Error on conversion of bibliographic record\r\nThe record is "), std::string::npos)
            << errors.substr(0, 300);
    }
}

// A MARC-8 title whose nonfiling part holds a decimal reference: held in UTF-8 the
// part is three characters, and written back in MARC-8 the hexadecimal reference
// makes it ten octets, more than the indicator counts.  The record goes to the
// conversion-error file with that reason, never out with a wrong count.  (A
// record nothing changed is written as read, with the count it came with.)
TEST_F(ConversionRunTest, ATitleWhoseNonfilingCountNoDigitHoldsGoesToTheErrorFile) {
    Utf8MarcRecordClass r;
    r.NewRecord("a", "m");
    r.FldAdd("001", "", "b1", true);
    r.FldAdd("245", "18", "\x1F" "a&#601;ab Test");
    std::string odd = r.MarcRecordOut();
    odd[9] = ' ';  // MARC-8
    const std::string plain = MakeRecord("a", "b2", "245", "\x1F" "aPlain");
    InputFile(odd + plain);
    inputs_.Profile.BibOutputOnlyChanges = false;
    inputs_.Profile.Rda3xxFields = true;  // a changed record is written from its load
    auto run = MakeRun();
    ASSERT_TRUE(run->Perform());
    EXPECT_EQ(run->Counters().RecordsInErrorFiles, 1);
    EXPECT_EQ(run->Counters().RecordsWritten, 1);
    EXPECT_EQ(Out(".Output.Bibliographic.mrc").find("b1"), std::string::npos);
    const std::string errors = Out(".BibConversionError.txt");
    EXPECT_NE(errors.find("field 245: its 3 nonfiling characters count more than 9 in character set"), std::string::npos)
        << errors.substr(0, 400);
}

// Every record of the text output files reads as its record in the MARC output
// file shows when loaded afresh, however the passes came to hold the record;
// real records of both kinds and both character sets, every change switched on.
TEST_F(ConversionRunTest, TextOutputShowsEachWrittenRecordAsLoaded) {
    std::string input;
    for (const char* name : {"jazz_1k.mrc", "rda_sample_536.mrc", "lc_authorities_546.mrc"}) {
        const fs::path file = fs::path(QUILLMARK_SOURCE_DIR) / "tests" / "data" / "real" / name;
        ASSERT_TRUE(fs::exists(file)) << "the real records " << file << " are missing";
        const std::string all = ReadFile(file);
        std::size_t end = 0;
        for (int n = 0; n < 40 && end != std::string::npos; ++n) end = all.find('\x1D', end + 1);
        input += all.substr(0, end + 1);
    }
    // Records the engine and the OCLC number forms change.
    input += MakeRecord("a", "h1", "100", "\x1F" "aSmith, John,\x1F" "db. 1950", "035", "\x1F" "a(OCoLC)ocm00012345");
    input += MakeRecord("a", "h2", "245", "\x1F" "aPlain", "035", "\x1F" "a(OCoLC)00012345");
    input += MakeRecord("z", "h3", "100", "\x1F" "aRoe, Richard,\x1F" "db. 1900");
    // Records received in MARC-8: a plain one whose title loses its only subfield to
    // the changes (a field that holds nothing is not written, so not shown), and one
    // in another script.
    std::string emptied = MakeRecord("a", "h4", "245", "\x1F" "h[sound recording]");
    std::string script = MakeRecord("a", "h5", "245", "\x1F" "a\x1B(3YhOI,\x1B(B");
    for (std::string* r : {&emptied, &script}) (*r)[9] = ' ';
    input += emptied + script;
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
    // Record 19 of rda_sample_536 loses its title field "2 4" on load: it goes to
    // the error file, not to the output.
    EXPECT_EQ(run->Counters().RecordsWritten, 124);
    EXPECT_EQ(run->Counters().RecordsInErrorFiles, 1);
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
        EXPECT_EQ(records, std::string(kind) == ".Output.Authority" ? 41 : 83);
        EXPECT_EQ(Out(std::string(kind) + ".txt"), expected);
    }
}

// The library's web server comes from the main settings file: an 856 that links
// there gets the access statement in its note.
TEST_F(ConversionRunTest, HomeLibraryWebServerFromTheMainSettingsFile) {
    Utf8MarcRecordClass r;
    r.NewRecord("a", "m");
    r.FldAdd("001", "", "w1", true);
    r.FldAdd("007", "", "cr |||||||||||", true);
    r.FldAdd("245", "10", "\x1F" "aOnline thing");
    r.FldAdd("856", "40", "\x1F" "uhttps://library.example.edu/x");
    r.FldAdd("856", "40", "\x1F" "uhttps://elsewhere.example.org/y");
    InputFile(r.MarcRecordOut());
    WriteFile(dir_ / "main.ini", "[Library]\r\nHomeLibraryWebServer=https://library.example.edu\r\n");
    inputs_.MainSettingsPath = (dir_ / "main.ini").string();
    inputs_.Settings.TNP = "RADUR.";
    inputs_.Profile.Rda300Electronic = true;
    auto run = MakeRun();
    ASSERT_TRUE(run->Perform());
    EXPECT_EQ(run->RdaChanges().HomeLibraryWebServer(), "https://library.example.edu");
    Utf8MarcRecordClass out;
    out.MarcRecordIn(Out(".Output.Bibliographic.mrc"));
    ASSERT_TRUE(out.FldFindFirst("856"));
    EXPECT_EQ(out.FldText(), "\x1F" "uhttps://library.example.edu/x\x1F" "zOnline access " +
                                 run->RdaChanges().HomeLibraryAccessStatement());
    ASSERT_TRUE(out.FldFindNext("856"));
    EXPECT_EQ(out.FldText(), "\x1F" "uhttps://elsewhere.example.org/y\x1F" "zOnline access");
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
    ClearReports();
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

// The review files of records not changed hold every record the run left as it
// was, of both kinds, whether the output files take such records or not.
TEST_F(ConversionRunTest, NotChangedReviewFilesHoldTheRecordsNotChanged) {
    InputFile(MakeRecord("a", "b1", "100", "\x1F" "aSmith, John") + MakeRecord("a", "b2", "245", "\x1F" "aKept as is") +
              MakeRecord("z", "a1", "100", "\x1F" "aRoe, Richard", "010", "\x1F" "an  79021164 ") +
              MakeRecord("z", "a2", "151", "\x1F" "aParis (France)") +
              MakeRecord("a", "b3", "245", "\x1F" "aAlso kept"));
    inputs_.Profile.CreateRecordsNotChangedFile = true;
    inputs_.Profile.MakeChangesToAccessFields = true;
    for (const bool onlyChanges : {true, false}) {
        SCOPED_TRACE(onlyChanges ? "only changed records output" : "every record output");
        ClearReports();
        inputs_.Profile.BibOutputOnlyChanges = inputs_.Profile.AuthOutputOnlyChanges = onlyChanges;
        auto run = MakeRun([] { return std::make_unique<ChangingEngine>(); });
        ASSERT_TRUE(run->Perform());
        const std::string bib = Out(".NotChanged.Bibliographic.txt");
        EXPECT_NE(bib.find("|a Kept as is"), std::string::npos) << bib;
        EXPECT_NE(bib.find("|a Also kept"), std::string::npos);
        EXPECT_EQ(bib.find("Changed heading"), std::string::npos);
        EXPECT_EQ(bib.find("Smith"), std::string::npos);
        const std::string authority = Out(".NotChanged.Authority.txt");
        EXPECT_NE(authority.find("|a Paris (France)"), std::string::npos) << authority;
        EXPECT_EQ(authority.find("Roe"), std::string::npos);
        EXPECT_EQ(authority.find("Changed heading"), std::string::npos);
        EXPECT_NE(Out(".Output.Bibliographic.txt").find("Changed heading"), std::string::npos);
    }
}

TEST_F(ConversionRunTest, CancelStopsTheLoopAndTheReportSaysSo) {
    FirstRecordWindow window([](const std::function<void()>& cancel) {
        if (cancel) cancel();
    });
    auto run = PerformWithWindow(window, 5);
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

// A stop service that asks to stop, as a signal would, once the run has read a
// given number of records.
class StopAtRecord final : public StopRequests {
public:
    StopAtRecord(const ConversionRun*& run, std::int64_t record, int signal)
        : run_(run), record_(record), signal_(signal) {}
    int Requested() const override {
        return run_ != nullptr && run_->Counters().RecordsRead >= record_ ? signal_ : 0;
    }
    void Listen(bool listening) override { listened = listened || listening; }
    bool listened = false;

private:
    const ConversionRun*& run_;
    std::int64_t record_;
    int signal_;
};

// SIGINT, SIGTERM and SIGHUP stop the run as Cancel does: at the end of the
// record in hand, the files closed whole and the report saying why and where.
TEST_F(ConversionRunTest, AStopSignalStopsTheRunAsCancelDoes) {
    std::string file;
    std::string firstThree;
    for (int i = 1; i <= 8; ++i) {
        const std::string record = MakeRecord("a", "b" + std::to_string(i), "245", "\x1F" "aT");
        file += record;
        if (i <= 3) firstThree += record;
    }
    InputFile(file);
    inputs_.Profile.BibOutputOnlyChanges = false;
    const ConversionRun* running = nullptr;
    StopAtRecord stop(running, 3, SIGTERM);
    StopRequests* before = InstallStopRequests(&stop);
    auto run = MakeRun();
    running = run.get();
    EXPECT_TRUE(run->Perform());
    InstallStopRequests(before);
    EXPECT_TRUE(stop.listened);
    EXPECT_TRUE(run->Finished());
    EXPECT_EQ(run->Flags().StopSignal, SIGTERM);
    EXPECT_EQ(run->Counters().RecordsRead, 3);
    EXPECT_EQ(run->Counters().RecordsWritten, 3);
    EXPECT_EQ(Out(".Output.Bibliographic.mrc"), firstThree);
    EXPECT_NE(Out(".Report.txt").find("* WORK HALTED because the program received SIGTERM: it stopped after record 3 "
                                      "of the input\r\n*\r\n"),
              std::string::npos)
        << Out(".Report.txt");
    EXPECT_EQ(run->Summary().rfind("The run was stopped by SIGTERM after record 3 of the input; its files are closed "
                                   "whole and its report written.\n",
                                   0),
              0u)
        << run->Summary();
}

// A write that fails stops the run as failed, whatever file and octet it is: the
// other files are closed, the message names the file and the system's reason and
// says the outputs are incomplete, the report says it where it can still be
// written, and no output ends inside a record.
TEST_F(ConversionRunTest, AWriteThatFailsStopsTheRunAsFailed) {
    std::string file;
    for (int i = 1; i <= 200; ++i)
        file += MakeRecord("a", "b" + std::to_string(i), "245", "\x1F" "a" + std::string(200 + 7 * i, 'x'));
    // Inside the first record, further on, and past what a file buffers.
    for (const rlim_t limit : {rlim_t{700}, rlim_t{5'000}, rlim_t{70'000}}) {
        SCOPED_TRACE(limit);
        ClearReports();
        InputFile(file);
        inputs_.Profile.BibOutputOnlyChanges = false;
        prompts_.messages.clear();
        auto run = MakeRun();
        {
            testing_support::FileSizeLimit full(limit);
            EXPECT_TRUE(run->Perform());
        }
        EXPECT_FALSE(run->Finished());
        ASSERT_EQ(prompts_.messages.size(), 1u);
        const std::string& message = prompts_.messages[0];
        EXPECT_EQ(message.rfind("The run stopped before its end: Cannot write the file " + reports_ + "QUILLMARK." +
                                    kStamp + ".Output.Bibliographic.",
                                0),
                  0u)
            << message;
        EXPECT_NE(message.find(": File too large."), std::string::npos) << message;
        EXPECT_NE(message.find("The output files of this run are incomplete"), std::string::npos) << message;
        EXPECT_LT(run->Counters().RecordsRead, 200);
        EXPECT_FALSE(run->BibliographicSet().MarcOutputFile.IsOpen());
        // The MARC output holds whole records only.
        const std::string marc = Out(".Output.Bibliographic.mrc");
        EXPECT_LE(marc.size(), limit);
        Utf8MarcRecordClass r;
        for (std::size_t at = 0, end; at < marc.size(); at = end + 1) {
            end = marc.find('\x1D', at);
            ASSERT_NE(end, std::string::npos) << "a record cut short at " << at;
            EXPECT_TRUE(r.IsMarc(marc.substr(at, end + 1 - at))) << r.IsMarcErrorText();
        }
        const std::string report = Out(".Report.txt");
        if (limit >= 5'000) {
            EXPECT_NE(report.find("* THE OUTPUT FILES OF THIS RUN ARE INCOMPLETE"), std::string::npos) << report;
        }
    }
}

// A file of the run's own names that another writer made while the run went on
// is never written into or replaced: the run stops as failed and says why.
TEST_F(ConversionRunTest, AFileAnotherWriterMadeUnderTheRunsNameFailsTheRun) {
    const std::string output = reports_ + "QUILLMARK." + kStamp + ".Output.Bibliographic.mrc";
    FirstRecordWindow window([&](const std::function<void()>&) {
        if (!fs::exists(output)) WriteFile(output, "another writer's");
    });
    auto run = PerformWithWindow(window, 3);
    EXPECT_FALSE(run->Finished());
    EXPECT_EQ(ReadFile(output), "another writer's");
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_EQ(prompts_.messages[0].rfind("The run stopped before its end: Cannot open the file " + output +
                                             ": File exists.",
                                         0),
              0u)
        << prompts_.messages[0];
    EXPECT_NE(Out(".Report.txt").find("* WORK STOPPED because a file of the run could not be written: Cannot open the "
                                      "file " + output + ": File exists\r\n"),
              std::string::npos)
        << Out(".Report.txt");
}

// Two runs in one second, or at once over one folder, never share a file: the
// second takes the next free stamp and says so in its report.
TEST_F(ConversionRunTest, TwoRunsInOneSecondKeepTheirFilesApart) {
    const std::string first = MakeRecord("a", "b1", "245", "\x1F" "aFirst");
    const std::string second = MakeRecord("a", "b2", "245", "\x1F" "aSecond");
    inputs_.Profile.BibOutputOnlyChanges = false;
    InputFile(first);
    auto a = MakeRun();
    ASSERT_TRUE(a->Perform());
    InputFile(second);
    auto b = MakeRun();
    ASSERT_TRUE(b->Perform());
    const std::string nextStamp = "20210121.143006";
    EXPECT_EQ(a->Values().RunStamp, kStamp);
    EXPECT_EQ(b->Values().RunStamp, nextStamp);
    EXPECT_EQ(Out(".Output.Bibliographic.mrc"), first);
    EXPECT_EQ(ReadFile(reports_ + "QUILLMARK." + nextStamp + ".Output.Bibliographic.mrc"), second);
    const std::string report = ReadFile(reports_ + "QUILLMARK." + nextStamp + ".Report.txt");
    EXPECT_NE(report.find("* Started:  " + std::string(kStamp) + "\r\n"), std::string::npos) << report;
    EXPECT_NE(report.find("* The files of this run are named with QUILLMARK." + nextStamp +
                          ": files named with QUILLMARK." + kStamp + " were in the folder for reports already\r\n"),
              std::string::npos)
        << report;
    EXPECT_EQ(Out(".Report.txt").find("are named with"), std::string::npos);
    // Each summary lists its own files only.
    EXPECT_EQ(b->Summary().find(std::string(kStamp) + ".Report.txt"), std::string::npos);
}

// "Bib records read:" counts every bibliographic record, whether the engine
// makes access-field changes or not.
TEST_F(ConversionRunTest, BibRecordsReadCountsEveryBibliographicRecord) {
    for (const bool accessFields : {false, true}) {
        SCOPED_TRACE(accessFields);
        ClearReports();
        InputFile(MakeRecord("a", "b1", "245", "\x1F" "aOne") + MakeRecord("z", "a1", "100", "\x1F" "aRoe, R.") +
                  MakeRecord("a", "b2", "245", "\x1F" "aTwo"));
        inputs_.Profile.MakeChangesToAccessFields = accessFields;
        auto run = MakeRun();
        ASSERT_TRUE(run->Perform());
        EXPECT_EQ(run->Counters().BibliographicRecordsRead, 2);
        EXPECT_EQ(run->Progress().BibRecordsRead, "2");
    }
}

}  // namespace
}  // namespace quillmark
