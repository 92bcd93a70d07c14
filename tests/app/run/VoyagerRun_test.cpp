// Runs over Voyager on both test databases (a private copy each), headless: the
// record sources that read record IDs, ranges, files of 010s and date spans, and
// production updates with their safety rules, failures, restart and cancel.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "app/run/ConversionRun.h"
#include "platform/IniFile.h"
#include "platform/Utilities.h"
#include "platform/Prompts.h"
#include "support/ConfigDir.h"
#include "voyager/ReriRevazoDuvov7.h"
#include "voyager/VoyagerUpdaterStandIn.h"
#include "voyager/VoyagerUpdaterOdbcLeaks.h"
#include "voyager/VoyagerUpdaterTestDatabase.h"

namespace quillmark {
namespace {

namespace fs = std::filesystem;
using testing_support::PrivateVoyagerDatabase;
using testing_support::ReadFile;
using testing_support::TestDatabase;
using testing_support::WriteFile;

constexpr char kStamp[] = "20210121.143005";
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

class SilentPrompts final : public Prompts {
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

// A progress window that presses Cancel once the run considers a given record.
class CancellingWindow final : public ProgressWindow {
public:
    explicit CancellingWindow(std::string at) : at_(std::move(at)) {}
    void Show(const ProgressWindowState&, std::function<void()> onCancel) override { cancel_ = std::move(onCancel); }
    void Update(const ProgressWindowState& state) override {
        if (!pressed_ && state.VoyagerLines[3].rfind("Considering: " + at_, 0) == 0) {
            pressed_ = true;
            cancel_();
        }
    }
    void Close() override {}

private:
    std::string at_;
    std::function<void()> cancel_;
    bool pressed_ = false;
};

// A record of (tag, indicators, data) fields, written by hand so that it carries
// no 005 of the moment it was made; leader/06-07 as given, UTF-8.
std::string MakeRecord(const std::string& typeAndLevel, const std::string& id,
                       const std::vector<std::tuple<std::string, std::string, std::string>>& fields) {
    std::string directory, data;
    const auto add = [&](const std::string& tag, const std::string& body) {
        const std::string field = body + "\x1E";
        char entry[13];
        std::snprintf(entry, sizeof entry, "%s%04zu%05zu", tag.c_str(), field.size(), data.size());
        directory += entry;
        data += field;
    };
    add("001", id);
    for (const auto& [tag, ind, text] : fields) add(tag, ind + text);
    directory += "\x1E";
    const std::size_t base = 24 + directory.size();
    char leader[25];
    std::snprintf(leader, sizeof leader, "%05zun%s a22%05zun  4500", base + data.size() + 1, typeAndLevel.c_str(), base);
    return std::string(leader) + directory + data + "\x1D";
}

// Authority records the built-in engine changes ("b. 1901" becomes "born 1901"),
// one it leaves alone, and two bibliographic records: one without a 336 (the
// profile forces one) and one that has it.
std::string ChangingAuthority(long id) {
    return MakeRecord("z ", std::to_string(id),
                      {{"100", "1 ", "\x1F" "aPerson " + std::to_string(id) + ",\x1F" "db. 1901"}});
}
const std::string kUnchangedAuthority = MakeRecord("z ", "701", {{"100", "1 ", "\x1F" "aRoe, Richard,\x1F" "d1900-1980"}});
const std::string kBibWithout336 = MakeRecord("am", "710", {{"245", "10", "\x1F" "aA book without content type"}});
const std::string kBibWith336 = MakeRecord(
    "am", "711", {{"245", "10", "\x1F" "aA book with it"}, {"336", "  ", "\x1F" "atext\x1F" "btxt\x1F" "2rdacontent"}});
const std::vector<long> kChangingIds{700, 702, 703, 704, 705, 706, 707, 708, 709};

class VoyagerRunTest : public ::testing::WithParamInterface<TestDatabase>, public testing_support::ConfigDirTest {
protected:
    void SetUp() override {
        ConfigDirTest::SetUp();
        db_ = std::make_unique<PrivateVoyagerDatabase>(GetParam());
        if (!db_->Why().empty()) GTEST_SKIP() << GetParam().Name << " skipped: " << db_->Why();
        previous_ = InstallPrompts(&prompts_);
        installed_ = true;
        for (long id : kChangingIds) db_->AddRecord("AUTH", id, ChangingAuthority(id), "2022-06-10 08:00:00");
        db_->AddRecord("AUTH", 701, kUnchangedAuthority, "2022-06-10 08:00:00");
        db_->AddRecord("BIB", 710, kBibWithout336, "2022-07-02 00:00:00");
        db_->AddRecord("BIB", 711, kBibWith336, "2022-07-03 09:00:00");

        reports_ = (dir_ / "reports").string() + "/";
        fs::create_directories(reports_);
        details_ = (dir_ / "Details.INI").string();
        ProfileRecord& p = inputs_.Profile;
        p.Name = "Voyager profile";
        p.ProfileId = "AAA0001";
        p.FolderForReports = reports_;
        p.MakeChangesToAccessFields = false;
        p.RecordsPerBnaFile = 0;
        p.PersonalBorn = true;
        p.IncludeLocal = true;
        p.RdaForce336 = "text [txt]";
        p.RdaForce336Term = "text";
        p.RdaForce336Code = "txt";
        p.Rda245 = p.Rda255 = p.Rda260 = p.Rda300 = p.Rda300Electronic = p.Rda5XX = p.Rda502 = false;
        p.Rda3xxFields = p.Delete245h = p.RdaHElsewhere = p.BibReplaceBracketedNumbers = false;
        p.CreateBeforeArchiveFile = true;
        MainSettings& s = inputs_.Settings;
        s.DSN = db_->Dsn();
        s.TNP = db_->Prefix();
        s.UID = "voyager";
        s.PWD = "unused";
        s.Signon = "cat1";
        s.Password = "secret";
        s.INI = (dir_ / "voyager").string() + "/";
        s.Happening = 12;
        inputs_.DetailsFile = details_;
        inputs_.ProductionOffered = true;
        inputs_.ProductionChecked = true;
        faults_ = std::make_shared<VoyagerUpdaterFaults>();
        inputs_.UpdaterFactory = [this] { return std::make_unique<VoyagerUpdaterStandIn>(db_->Target(), faults_); };
    }
    void TearDown() override {
        if (installed_) InstallPrompts(previous_);
        run_.reset();
        db_.reset();
        ConfigDirTest::TearDown();
    }
    bool Perform(int source) {
        inputs_.Source = source;
        inputs_.Profile.SelectionMethod = static_cast<std::int16_t>(source);
        run_ = std::make_unique<ConversionRun>(inputs_, ConversionRun::EngineFactory{}, FixedTime);
        run_->WaitTick(std::chrono::milliseconds(1));
        return run_->Perform();
    }
    std::string IdFile(const std::string& name, const std::string& content) {
        WriteFile(dir_ / name, content);
        return (dir_ / name).string();
    }
    std::string Out(const std::string& suffix) { return ReadFile(reports_ + "QUILLMARK." + kStamp + suffix); }
    long HistoryRows(const std::string& kind, long id) {
        return std::stol(db_->Query("SELECT COUNT(*) FROM " + db_->Prefix() + kind + "_HISTORY WHERE " + kind +
                                    "_ID = ?",
                                    {OdbcValue(std::int64_t{id})})[0][0]
                             .value_or("0"));
    }
    // The record as the built-in engine leaves it.
    static std::string Changed(long id) {
        Utf8MarcRecordClass m;
        m.MarcRecordIn(ChangingAuthority(id));
        m.FldFindFirst("100");
        m.SfdFindFirst("d");
        m.SfdText("born 1901");
        return m.MarcRecordOut();
    }
    // Every changing record either updated (and listed) or untouched.
    void ExpectUpdatedExactly(const std::set<long>& updated) {
        std::string listed;
        for (long id : kChangingIds) {
            const std::string stored = db_->StoredRecord("AUTH", id);
            if (updated.count(id)) {
                EXPECT_EQ(stored, Changed(id)) << id;
                EXPECT_EQ(HistoryRows("AUTH", id), 2) << id;
                listed += std::to_string(id) + "\tA\r\n";
            } else {
                EXPECT_EQ(stored, ChangingAuthority(id)) << id;
                EXPECT_EQ(HistoryRows("AUTH", id), 1) << id;
            }
        }
        EXPECT_EQ(Out(".UpdatedInVoyager.txt"), listed);
    }
    std::string ChangingIdFile() {
        std::string ids;
        for (long id : kChangingIds) ids += std::to_string(id) + "\n";
        return IdFile("auth.txt", ids);
    }

    std::unique_ptr<PrivateVoyagerDatabase> db_;
    SilentPrompts prompts_;
    Prompts* previous_ = nullptr;
    bool installed_ = false;
    std::string reports_, details_;
    RunInputs inputs_;
    std::shared_ptr<VoyagerUpdaterFaults> faults_;
    std::unique_ptr<ConversionRun> run_;
};

TEST_P(VoyagerRunTest, AuthorityIdFileUpdatesOnlyChangedRecordsReadWhole) {
    // 700 changes, 701 does not, 9999 is no record, 4 is stored with a segment missing.
    inputs_.Profile.VoyagerAuthorityIDs = IdFile("ids.txt", "700\tn  12345\r\n701\n\n9999\n4\n");
    ASSERT_TRUE(Perform(1));
    const ConversionRun& run = *run_;
    EXPECT_EQ(run.Counters().RecordsRead, 4);
    EXPECT_EQ(run.Counters().RecordIdsNotFound, 1);
    EXPECT_EQ(run.Counters().RecordsInErrorFiles, 1);
    EXPECT_EQ(run.Counters().RecordsWritten, 1);
    EXPECT_EQ(run.Counters().RecordsLeftOut, 1);
    EXPECT_EQ(run.Counters().AuthorityUpdates, 1);
    EXPECT_EQ(run.Counters().AuthorityUpdateFailures, 0);

    EXPECT_EQ(db_->StoredRecord("AUTH", 700), Changed(700));
    const auto history = db_->Query("SELECT OPERATOR_ID, LOCATION_ID FROM " + db_->Prefix() +
                                    "AUTH_HISTORY WHERE AUTH_ID = 700 AND ACTION_TYPE_ID = 2");
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0][0].value_or(""), "cat1");
    EXPECT_EQ(history[0][1].value_or(""), "12");
    EXPECT_EQ(db_->StoredRecord("AUTH", 701), kUnchangedAuthority);
    EXPECT_EQ(HistoryRows("AUTH", 701), 1);
    EXPECT_EQ(Out(".UpdatedInVoyager.txt"), "700\tA\r\n");
    EXPECT_EQ(Out(".Output.Authority.mrc"), Changed(700));
    EXPECT_EQ(Out(".BeforeArchive.mrc"), ChangingAuthority(700));
    EXPECT_NE(Out(".AuthConversionError.txt").find("segment"), std::string::npos);

    const std::string report = Out(".Report.txt");
    EXPECT_NE(report.find("* Work:  Process file of Voyager authority IDs"), std::string::npos);
    EXPECT_NE(report.find("* File contained 4 record IDs"), std::string::npos);
    EXPECT_NE(report.find("Work performed as PRODUCTION"), std::string::npos);
    EXPECT_NE(report.find("       1\tauthority records successfully updated in Voyager"), std::string::npos);
    EXPECT_NE(report.find("       1\trecord IDs with no record in Voyager"), std::string::npos);
}

TEST_P(VoyagerRunTest, BibliographicIdFileKeepsLibraryAndSuppression) {
    db_->Exec("UPDATE " + db_->Prefix() + "BIB_MASTER SET SUPPRESS_IN_OPAC = 'Y', LIBRARY_ID = 9 WHERE BIB_ID = 710");
    inputs_.Profile.VoyagerBibIDs = IdFile("bibs.txt", "710\r\n711\r\n");
    ASSERT_TRUE(Perform(2));
    EXPECT_EQ(run_->Counters().BibliographicUpdates, 1);
    const std::string stored = db_->StoredRecord("BIB", 710);
    EXPECT_NE(stored.find("\x1F" "atext\x1F" "btxt\x1F" "2rdacontent"), std::string::npos);
    // One output file per owning library: the library Voyager holds for the record.
    EXPECT_EQ(Out(".Output.Bibliographic.009.mrc"), stored);
    EXPECT_EQ(db_->StoredRecord("BIB", 711), kBibWith336);
    EXPECT_EQ(HistoryRows("BIB", 711), 1);
    const auto master = db_->Query("SELECT LIBRARY_ID, SUPPRESS_IN_OPAC FROM " + db_->Prefix() +
                                   "BIB_MASTER WHERE BIB_ID = 710");
    EXPECT_EQ(master[0][0].value_or(""), "9");
    EXPECT_EQ(master[0][1].value_or(""), "Y");
    EXPECT_EQ(Out(".UpdatedInVoyager.txt"), "710\tB\r\n");
}

TEST_P(VoyagerRunTest, BibliographicUpdatesAreTracedInTheDebuggingFile) {
    db_->Exec("UPDATE " + db_->Prefix() + "BIB_MASTER SET SUPPRESS_IN_OPAC = 'Y', LIBRARY_ID = 9 WHERE BIB_ID = 710");
    WriteFile(dir_ / "main.ini", "[Debug]\r\nDebugOn=True\r\n");
    inputs_.MainSettingsPath = (dir_ / "main.ini").string();
    inputs_.Profile.VoyagerBibIDs = IdFile("bibs.txt", "710\r\n711\r\n");
    const std::string debugFile = reports_ + "QUILLMARK." + kStamp + ".Debug.Bibliographic.txt";
    struct Case {
        const char* Name;
        std::map<int, std::int32_t> ConnectResults;
        std::string Line;  // the line that follows the record's own lines
    } cases[] = {
        // Refused first, so that the database still holds record 710 unchanged.
        {"refused connection", {{1, kUpdaterNoDatabase}}, "CONNECTION FAILS WITH  2\r\n"},
        {"update", {}, "Update values  710  9 True 2022-07-02 00:00:00 produces result  0\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        *faults_ = {};
        faults_->ConnectResultOnCall = c.ConnectResults;
        fs::remove(debugFile);
        ASSERT_TRUE(Perform(2));
        const std::string debugging = Out(".Debug.Bibliographic.txt");
        const std::string after710 = "Record number, again: 710\r\n";
        EXPECT_NE(debugging.find(after710 + c.Line + std::string(39, '*')), std::string::npos) << debugging;
        // One line for the one changed record, none for the unchanged one.
        EXPECT_EQ(debugging.find(c.Line), debugging.rfind(c.Line));
        EXPECT_EQ(debugging.find("Update values") == std::string::npos, c.ConnectResults.size() == 1);
    }
    EXPECT_EQ(Out(".UpdatedInVoyager.txt"), "710\tB\r\n");
}

TEST_P(VoyagerRunTest, RangeClampsToTheHighestIdAndSavesItsProgress) {
    inputs_.Profile.AuthorityFrom = "702";
    inputs_.Profile.AuthorityTo = "";
    ASSERT_TRUE(Perform(3));
    EXPECT_EQ(Out(".AuthRecordID.$$$"), "702\r\n703\r\n704\r\n705\r\n706\r\n707\r\n708\r\n709\r\n");
    EXPECT_EQ(run_->Values().AuthorityRangeTo, "999999999");
    ExpectUpdatedExactly({702, 703, 704, 705, 706, 707, 708, 709});
    EXPECT_EQ(ReadIniString(details_, "AAA0001Details", "AuthorityFrom", "", 100), "709");
    EXPECT_NE(Out(".Report.txt").find("* From: 702 to 999999999"), std::string::npos);
}

TEST_P(VoyagerRunTest, RangeBoundsThatAreNoNumbersReadNothing) {
    inputs_.Profile.AuthorityFrom = "1 OR 1=1";
    ASSERT_TRUE(Perform(3));
    EXPECT_EQ(run_->Counters().RecordsRead, 0);
    ExpectUpdatedExactly({});
}

TEST_P(VoyagerRunTest, NextIdRunStoresTheIdAfterTheLastOneRead) {
    inputs_.Profile.BibliographicNext = "711";
    ASSERT_TRUE(Perform(6));
    EXPECT_EQ(Out(".BibRecordID.$$$"), "711\r\n");
    EXPECT_EQ(ReadIniString(details_, "AAA0001Details", "BibliographicNext", "", 100), "712");
    EXPECT_EQ(db_->StoredRecord("BIB", 711), kBibWith336);
    EXPECT_EQ(db_->StoredRecord("BIB", 710), kBibWithout336);
}

TEST_P(VoyagerRunTest, FileOf010sFindsEachRecordOnce) {
    inputs_.Profile.Authority010File = IdFile("lccns.txt", "n  86012345 \n\nn86012345\nno such number\n");
    ASSERT_TRUE(Perform(7));
    EXPECT_EQ(Out(".AuthRecordID.$$$"), "1\r\n2\r\n");
    EXPECT_EQ(run_->Counters().RecordsRead, 2);
    // Nothing changes records 1 and 2, so nothing is written back.
    EXPECT_EQ(run_->Counters().AuthorityUpdates, 0);
    EXPECT_EQ(HistoryRows("AUTH", 1), 4);
}

TEST_P(VoyagerRunTest, DateSpanTakesTheWholeLastDay) {
    inputs_.Profile.BibliographicDateFrom = {2022, 7, 1};
    inputs_.Profile.BibliographicDateTo = {2022, 7, 1};
    ASSERT_TRUE(Perform(9));
    // 710 was made at midnight of the day after: included; 711 a day later is not.
    EXPECT_EQ(Out(".BibRecordID.$$$"), "710\r\n");
    EXPECT_EQ(run_->Values().WorkDescription, "Process bibliographic records added/updated 2022 07 01-2022 07 01");
    EXPECT_EQ(run_->Counters().BibliographicUpdates, 1);
    EXPECT_EQ(db_->StoredRecord("BIB", 711), kBibWith336);

    inputs_.Profile.AuthorityDateFrom = {2020, 3, 1};
    inputs_.Profile.AuthorityDateTo = {2020, 3, 1};
    inputs_.ProductionChecked = false;
    ASSERT_TRUE(Perform(8));
    EXPECT_EQ(Out(".AuthRecordID.$$$"), "1\r\n");
}

TEST_P(VoyagerRunTest, LostConnectionAfterSixUpdatesRestartsAndRetries) {
    faults_->OnUpdateCall = {{7, VoyagerUpdaterFault::LoseConnection}};
    inputs_.Profile.VoyagerAuthorityIDs = ChangingIdFile();
    ASSERT_TRUE(Perform(1));
    ExpectUpdatedExactly({700, 702, 703, 704, 705, 706, 707, 708, 709});
    EXPECT_EQ(run_->Voyager().UpdaterRestarts, 1);
    EXPECT_FALSE(run_->Flags().UpdatesDiscontinued);
    const std::string debugging = Out(".Authority.Error.Debugging.txt");
    EXPECT_NE(debugging.find("Abort message: Voyager is not available"), std::string::npos);
    EXPECT_NE(debugging.find("Records since last error:  6; abort reconstructions:  0"), std::string::npos);
    EXPECT_NE(debugging.find("Resuming with  1 abort reconstructions"), std::string::npos);
}

TEST_P(VoyagerRunTest, FailuresBeforeARestartIsAllowedStopEveryLaterUpdate) {
    struct Case {
        const char* Name;
        VoyagerUpdaterFault Fault;
    } cases[] = {{"lost connection", VoyagerUpdaterFault::LoseConnection}, {"time-out", VoyagerUpdaterFault::TimeOut}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        for (long id : kChangingIds) {
            db_->Exec("DELETE FROM " + db_->Prefix() + "AUTH_DATA WHERE AUTH_ID = ?", {OdbcValue(std::int64_t{id})});
            db_->Exec("DELETE FROM " + db_->Prefix() + "AUTH_HISTORY WHERE AUTH_ID = ? AND ACTION_TYPE_ID = 2",
                      {OdbcValue(std::int64_t{id})});
            db_->Exec("DELETE FROM " + db_->Prefix() + "AUTH_MASTER WHERE AUTH_ID = ?", {OdbcValue(std::int64_t{id})});
            db_->Exec("DELETE FROM " + db_->Prefix() + "AUTH_HISTORY WHERE AUTH_ID = ?", {OdbcValue(std::int64_t{id})});
            db_->AddRecord("AUTH", id, ChangingAuthority(id), "2022-06-10 08:00:00");
        }
        *faults_ = {};
        faults_->OnUpdateCall = {{2, c.Fault}};
        inputs_.Profile.VoyagerAuthorityIDs = ChangingIdFile();
        ASSERT_TRUE(Perform(1));
        ExpectUpdatedExactly({700});
        EXPECT_TRUE(run_->Flags().UpdatesDiscontinued);
        EXPECT_EQ(run_->Counters().AuthorityUpdateFailures, 8);
        EXPECT_NE(Out(".UpdateFailure.Authority.txt").find("709\tA\tfailing all\r\n"), std::string::npos);
        EXPECT_NE(Out(".Authority.Error.Debugging.txt").find("ALL UPDATES FAIL"), std::string::npos);
        EXPECT_NE(Out(".Report.txt").find("THAT IT MUST DISCONTINUE UPDATING YOUR VOYAGER DATABASE."),
                  std::string::npos);
        fs::remove(reports_ + "QUILLMARK." + kStamp + ".Authority.Error.Debugging.txt");
    }
}

TEST_P(VoyagerRunTest, ARefusedRecordIsListedAndTheRunGoesOn) {
    faults_->OnUpdateCall = {{2, VoyagerUpdaterFault::Refuse}};
    inputs_.Profile.VoyagerAuthorityIDs = ChangingIdFile();
    ASSERT_TRUE(Perform(1));
    ExpectUpdatedExactly({700, 703, 704, 705, 706, 707, 708, 709});
    EXPECT_EQ(Out(".UpdateFailure.Authority.txt"), "702\tA\t9\r\n");
    EXPECT_EQ(Out(".UpdateFailure.Authority.mrc"), Changed(702));
}

TEST_P(VoyagerRunTest, ACancelledRunLeavesEveryRecordUpdatedOrUntouched) {
    CancellingWindow window("705");
    ProgressWindow* before = InstallProgressWindow(&window);
    inputs_.Profile.VoyagerAuthorityIDs = ChangingIdFile();
    const bool ran = Perform(1);
    InstallProgressWindow(before);
    ASSERT_TRUE(ran);
    ExpectUpdatedExactly({700, 702, 703, 704, 705});
    const std::string report = Out(".Report.txt");
    EXPECT_NE(report.find("* WORK HALTED because operator cancelled task"), std::string::npos);
    EXPECT_NE(report.find("Every other record was left in Voyager as it was."), std::string::npos);
}

TEST_P(VoyagerRunTest, AFileRecordThatIsNotTheRecordInVoyagerIsNotWrittenBack) {
    // The file holds an older form of record 700: converting it must not
    // overwrite what Voyager holds now.
    const std::string older = MakeRecord("z ", "700", {{"100", "1 ", "\x1F" "aOlder, Form,\x1F" "db. 1901"}});
    WriteFile(dir_ / "records.mrc", older);
    inputs_.Profile.MarcFile = (dir_ / "records.mrc").string();
    ASSERT_TRUE(Perform(0));
    EXPECT_EQ(db_->StoredRecord("AUTH", 700), ChangingAuthority(700));
    EXPECT_EQ(HistoryRows("AUTH", 700), 1);
    EXPECT_EQ(Out(".UpdateFailure.Authority.txt"), "700\tA\tthe record in Voyager is not the record read\r\n");
}

TEST_P(VoyagerRunTest, TheUpdateLimitStopsTheRunWithEveryRecordUpdatedOrUntouched) {
    if (GetParam().Name != "SQLite") GTEST_SKIP() << "the limit of 1,000 updates is tried on one database";
    // 1,001 changing records; the smallest limit the option pages allow is 1,000.
    constexpr long kFirst = 2001, kLast = 3001;
    {
        VoyagerUpdaterConnection c;
        c.Open(db_->Dsn(), "", "");
        c.ManualCommit(true);
        for (long id = kFirst; id <= kLast; ++id) {
            const OdbcValue key(std::int64_t{id});
            c.Execute("INSERT INTO main.AUTH_DATA (AUTH_ID, SEQNUM, RECORD_SEGMENT) VALUES (?, 1, ?)",
                      {key, OdbcValue(OdbcOctets{ChangingAuthority(id)})});
            c.Execute("INSERT INTO main.AUTH_MASTER (AUTH_ID) VALUES (?)", {key});
        }
        c.Commit();
    }
    inputs_.Profile.UpdateLimit = 1;
    inputs_.Profile.CreateBeforeArchiveFile = false;
    inputs_.Profile.AuthOutputOnlyChanges = true;
    inputs_.Profile.AuthorityFrom = std::to_string(kFirst);
    inputs_.Profile.AuthorityTo = std::to_string(kLast);
    ASSERT_TRUE(Perform(3));
    EXPECT_EQ(run_->Counters().AuthorityUpdates, 1000);
    EXPECT_TRUE(run_->Flags().UpdateLimitReached);
    // Every record one segment: read them all at once.
    std::map<long, std::string> stored;
    for (const OdbcRow& row : db_->Query("SELECT AUTH_ID, RAWTOHEX(RECORD_SEGMENT) FROM main.AUTH_DATA WHERE AUTH_ID "
                                         "BETWEEN ? AND ?",
                                         {OdbcValue(std::int64_t{kFirst}), OdbcValue(std::int64_t{kLast})}))
        stored[std::stol(row[0].value_or("0"))] = HexToText(row[1].value_or(""));
    std::string listed;
    for (long id = kFirst; id < kLast; ++id) {
        listed += std::to_string(id) + "\tA\r\n";
        ASSERT_EQ(stored[id], Changed(id)) << id;
    }
    EXPECT_EQ(stored[kLast], ChangingAuthority(kLast));
    EXPECT_EQ(Out(".UpdatedInVoyager.txt"), listed);
    EXPECT_NE(Out(".Report.txt").find("* WORK HALTED because limit reached on number of updates allowed"),
              std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Each, VoyagerRunTest, ::testing::ValuesIn(testing_support::VoyagerTestDatabases()),
                         testing_support::DatabaseName);

}  // namespace
}  // namespace quillmark
