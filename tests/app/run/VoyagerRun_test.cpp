// Runs over Voyager on both test databases (a private copy each), headless: the
// record sources that read record IDs, ranges, files of 010s and date spans, and
// production updates with their safety rules, failures, restart and cancel.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <thread>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "app/run/ConversionRun.h"
#include "platform/IniFile.h"
#include "platform/Utilities.h"
#include "platform/Prompts.h"
#include "platform/StopRequests.h"
#include "support/ConfigDir.h"
#include "support/MarcBytes.h"
#include "voyager/RestartablePostgres.h"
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

// Drives whole conversion runs against a private copy of each test database, then judges them by
// the stored records, the history rows, the run's counters and the files it wrote. The fixture
// prepares database, profile and settings; a test fills in the fields of one record source, calls
// Perform and reads the results. Faults come in through the shared fault object of the update
// component, through a progress window that acts at a chosen record, or through direct SQL. Later
// fixtures add a range of thirty records and compare each run's lists and archive with the
// history. File names hold a fixed stamp, so this text and FixedTime must agree.
constexpr char kStamp[] = "20210121.143005";
// Serves as the run's clock, so that each run takes the stamp the tests look for: 21 January 2021,
// 14:30:05, which is written 20210121.143005. A change here needs the same change in kStamp, or
// Out looks for files under names no run uses.
std::time_t FixedTime() {
    std::tm t{};
    // The year counts from 1900 and the month from 0, so 121 and 0 mean January 2021.
    t.tm_year = 121;
    t.tm_mon = 0;
    t.tm_mday = 21;
    t.tm_hour = 14;
    t.tm_min = 30;
    t.tm_sec = 5;
    // A negative value lets mktime work out whether daylight saving applies, so the local time
    // stays 14:30:05 in whatever zone the test runs.
    t.tm_isdst = -1;
    return std::mktime(&t);
}

// Answers each question as an operator who declines, so a run never waits for input. The messages
// are kept in the order shown; tests look at their number or at the last one.
class SilentPrompts final : public Prompts {
public:
    std::optional<std::string> InputBox(std::string_view, std::string_view, std::string_view, bool) override {
        return std::nullopt;
    }
    bool AskYesNo(std::string_view, std::string_view) override { return false; }
    // The text is copied into a string, because the view may point at text that is gone once the
    // run has moved on.
    void Message(std::string_view text, std::string_view) override { messages.emplace_back(text); }
    std::optional<std::string> OpenFile(std::string_view, std::string_view, std::string_view) override {
        return std::nullopt;
    }
    std::vector<std::string> messages;
};

// A progress window that acts once the run considers a given record (after it
// was read, before it is handled): presses Cancel, or does something to the
// database.
class ActingWindow final : public ProgressWindow {
public:
    using Action = std::function<void(const std::function<void()>& cancel)>;
    // The first argument is compared with the start of the record ID shown, so a full ID is
    // needed: "70" would already act at record 700.
    ActingWindow(std::string at, Action action) : at_(std::move(at)), action_(std::move(action)) {}
    // Keeps the run's own cancel callback for the action to call later. It is empty until Show has
    // been called, and calling an empty std::function throws.
    void Show(const ProgressWindowState&, std::function<void()> onCancel) override { cancel_ = std::move(onCancel); }
    // Recognises the record by the progress text: rfind with position 0 matches only at the start,
    // so "Considering: 705" followed by anything acts for 705. The action runs on the thread that
    // calls Update, so the run stands still at that record until the action returns.
    void Update(const ProgressWindowState& state) override {
        if (!done_ && state.VoyagerLines[3].rfind("Considering: " + at_, 0) == 0) {
            // Set before the action is run, so that a further Update for the same record, even one
            // caused by the action itself, does not run it again.
            done_ = true;
            action_(cancel_);
        }
    }
    void Close() override {}

private:
    std::string at_;
    Action action_;
    std::function<void()> cancel_;
    bool done_ = false;
};

// Presses Cancel while the named record is in hand. The window is installed by pointer, so the
// caller has to keep the returned object alive until the earlier window is put back.
ActingWindow CancellingWindow(std::string at) {
    return ActingWindow(std::move(at), [](const std::function<void()>& cancel) { cancel(); });
}

// A record of (tag, indicators, data) fields, written straight as ISO 2709 so that it carries
// no 005 of the moment it was made; leader/06-07 as given, UTF-8.
std::string MakeRecord(const std::string& typeAndLevel, const std::string& id,
                       const std::vector<std::tuple<std::string, std::string, std::string>>& fields) {
    // The 001 goes first, and the indicators are simply put in front of the data, as they stand in
    // an ISO 2709 field.
    std::vector<std::pair<std::string, std::string>> all{{"001", id}};
    for (const auto& [tag, ind, text] : fields) all.emplace_back(tag, ind + text);
    // The leader comes to 24 characters: six, then the two given ones at positions 06 and 07, then
    // sixteen more whose second, an "a" at position 09, marks the record as UTF-8.
    return testing_support::MakeRecord(all, "00000n" + typeAndLevel + " a2200000n  4500");
}

// Authority records the built-in engine changes ("b. 1901" becomes "born 1901"),
// one it leaves alone, and two bibliographic records: one without a 336 (the
// profile forces one) and one that has it.
std::string ChangingAuthority(long id) {
    // The literals are split after \x1F on purpose: a hex escape takes all hex digits that follow,
    // so "\x1Fa" in one piece would be read as a single, too large character instead of a subfield
    // delimiter and the code a. The same holds wherever a subfield is written in these tests.
    return MakeRecord("z ", std::to_string(id),
                      {{"100", "1 ", "\x1F" "aPerson " + std::to_string(id) + ",\x1F" "db. 1901"}});
}
const std::string kUnchangedAuthority = MakeRecord("z ", "701", {{"100", "1 ", "\x1F" "aRoe, Richard,\x1F" "d1900-1980"}});
const std::string kBibWithout336 = MakeRecord("am", "710", {{"245", "10", "\x1F" "aA book without content type"}});
const std::string kBibWith336 = MakeRecord(
    "am", "711", {{"245", "10", "\x1F" "aA book with it"}, {"336", "  ", "\x1F" "atext\x1F" "btxt\x1F" "2rdacontent"}});
// Record 701 is missing from the list because it does not change. The order matters: the list of
// updated records is expected in this order, and the n-th update call of a run over all of them
// belongs to the n-th ID, so call 2 is 702 and call 7 is 707.
const std::vector<long> kChangingIds{700, 702, 703, 704, 705, 706, 707, 708, 709};

// TEST_P needs a class that is both a gtest fixture and a holder of the parameter; ConfigDirTest
// gives the first and WithParamInterface the second. Each test gets a database copy of its own, so
// it may change or break tables freely.
class VoyagerRunTest : public ::testing::WithParamInterface<TestDatabase>, public testing_support::ConfigDirTest {
protected:
    // Leaves a state in which Perform makes a production run as soon as a source's fields are set.
    // The base class comes first because the folder it provides holds the reports, the details
    // file and the ID files.
    void SetUp() override {
        ConfigDirTest::SetUp();
        db_ = std::make_unique<PrivateVoyagerDatabase>(GetParam());
        // FAIL returns from SetUp at once, so nothing after it is set up; installed_ then stays
        // false and TearDown leaves the prompts alone.
        if (!db_->Why().empty()) FAIL() << "the " << GetParam().Name << " test database is missing: " << db_->Why();
        previous_ = InstallPrompts(&prompts_);
        installed_ = true;
        // Tests count on these dates: the date-span test needs record 710 at exactly midnight and
        // 711 a day later. They also count on each added record having one history row, its
        // creation.
        for (long id : kChangingIds) db_->AddRecord("AUTH", id, ChangingAuthority(id), "2022-06-10 08:00:00");
        db_->AddRecord("AUTH", 701, kUnchangedAuthority, "2022-06-10 08:00:00");
        db_->AddRecord("BIB", 710, kBibWithout336, "2022-07-02 00:00:00");
        db_->AddRecord("BIB", 711, kBibWith336, "2022-07-03 09:00:00");

        // The slash at the end is needed, since file names are made by joining this text directly
        // to "QUILLMARK." and the stamp.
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
        // These conversions are switched off so that a bibliographic record changes by its forced
        // 336 alone. That is why 711, which already has one, must come out of a run unchanged.
        p.Rda245 = p.Rda255 = p.Rda260 = p.Rda300 = p.Rda300Electronic = p.Rda5XX = p.Rda502 = false;
        p.Rda3xxFields = p.Delete245h = p.RdaHElsewhere = p.BibReplaceBracketedNumbers = false;
        p.CreateBeforeArchiveFile = true;
        MainSettings& s = inputs_.Settings;
        s.DSN = db_->Dsn();
        s.TNP = db_->Prefix();
        s.UID = "voyager";
        s.PWD = "unused";
        // Comes back as OPERATOR_ID in the history rows of an update. Committed filters on this
        // name to tell the runs' updates from the creation of a record and from other people's
        // edits, so the two must change together.
        s.Signon = "cat1";
        s.Password = "secret";
        s.INI = (dir_ / "voyager").string() + "/";
        // Expected again as LOCATION_ID in the history row of an update.
        s.Happening = 12;
        inputs_.DetailsFile = details_;
        inputs_.ProductionOffered = true;
        // Runs are production runs unless a test clears this flag; a test run counts the updates
        // it would make but leaves the database as it is.
        inputs_.ProductionChecked = true;
        // Held by pointer and shared with each update component made, so a test resets it by
        // assigning to *faults_. Giving faults_ another object would leave components already made
        // with the old one.
        faults_ = std::make_shared<VoyagerUpdaterFaults>();
        // Looks up db_ when it is called, not now, so a test may replace the database after SetUp.
        // A run that restarts its component gets a new one on the same database that still sees
        // the same faults.
        inputs_.UpdaterFactory = [this] { return std::make_unique<VoyagerUpdaterStandIn>(db_->Target(), faults_); };
    }
    // Takes things down in the reverse order of their use: the prompts, then the run, then the
    // database the run worked on, and last the base class. It must also cope with a SetUp that
    // stopped early, for which installed_ tells whether there are earlier prompts to put back.
    void TearDown() override {
        if (installed_) InstallPrompts(previous_);
        run_.reset();
        db_.reset();
        ConfigDirTest::TearDown();
    }
    // Makes one complete run and leaves it in run_ for the test to question. The source numbers
    // used here are 0 for a MARC file, 1 and 2 for files of authority and bibliographic IDs, 3 for
    // an authority range, 5 and 6 for the next authority and bibliographic ID, 7 for a file of
    // authority 010s, 8 and 9 for authority and bibliographic date spans. References into the
    // previous run's counters are dead after this call.
    bool Perform(int source) {
        // A run takes another stamp where files of one are: each run of a test
        // starts on an empty folder for reports, so that it takes the same.
        fs::remove_all(reports_);
        fs::create_directories(reports_);
        inputs_.Source = source;
        inputs_.Profile.SelectionMethod = static_cast<std::int16_t>(source);
        // Built only now, when the test has finished changing inputs_. The clock function is what
        // gives the run its fixed stamp.
        run_ = std::make_unique<ConversionRun>(inputs_, ConversionRun::EngineFactory{}, FixedTime);
        // The waits before a restart are counted in ticks, so a tick of one millisecond makes them
        // too short to notice. A test that needs real time to pass builds its run itself with a
        // longer tick.
        run_->WaitTick(std::chrono::milliseconds(1));
        return run_->Perform();
    }
    std::string IdFile(const std::string& name, const std::string& content) {
        WriteFile(dir_ / name, content);
        return (dir_ / name).string();
    }
    // Reads a file of the latest run, going by the current value of reports_: ".Report.txt"
    // becomes the folder followed by QUILLMARK.20210121.143005.Report.txt. Where a file may
    // rightly be absent, OutIfAny is the one to use.
    std::string Out(const std::string& suffix) { return ReadFile(reports_ + "QUILLMARK." + kStamp + suffix); }
    // Counts a record's history rows of whatever kind. An added record starts with one, so 1 means
    // never updated and 2 means updated exactly once. The ID is bound as a parameter; table and
    // column names are joined into the text because SQL takes no parameters in their place.
    long HistoryRows(const std::string& kind, long id) {
        return std::stol(db_->Query("SELECT COUNT(*) FROM " + db_->Prefix() + kind + "_HISTORY WHERE " + kind +
                                    "_ID = ?",
                                    {OdbcValue(std::int64_t{id})})[0][0]
                             .value_or("0"));
    }
    // The record as the built-in engine leaves it.
    static std::string Changed(long id) {
        // Edits the stored form through the record class rather than by replacing text, because
        // "born 1901" is longer than "b. 1901" and the lengths and positions in the record have to
        // follow. The subfield search works on the field found just before it, so the order of the
        // calls matters.
        Utf8MarcRecordClass m;
        m.MarcRecordIn(ChangingAuthority(id));
        m.FldFindFirst("100");
        m.SfdFindFirst("d");
        m.SfdText("born 1901");
        return m.MarcRecordOut();
    }
    // Every changing record either updated (and listed) or untouched.
    void ExpectUpdatedExactly(const std::set<long>& updated) {
        // Checks three witnesses against each other for each changing record: the stored octets,
        // the history rows and the run's own list. The whole list is compared, so an extra,
        // missing, doubled or misplaced line fails too. It holds only if the records had one
        // history row each before the run; tests with several cases put them back first.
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
    // Gives the run the changing records alone, nine IDs with 701 left out, so that each ID leads
    // to one update call and a fault's call number can be read off kChangingIds.
    std::string ChangingIdFile() {
        std::string ids;
        for (long id : kChangingIds) ids += std::to_string(id) + "\n";
        return IdFile("auth.txt", ids);
    }

    std::unique_ptr<PrivateVoyagerDatabase> db_;
    SilentPrompts prompts_;
    Prompts* previous_ = nullptr;
    // Needed because a null previous_ may also mean that no prompts were installed before, and so
    // cannot say whether SetUp got that far.
    bool installed_ = false;
    std::string reports_, details_;
    RunInputs inputs_;
    std::shared_ptr<VoyagerUpdaterFaults> faults_;
    // Stays alive after Perform so that counters, flags and summary can be read; the next Perform
    // replaces it.
    std::unique_ptr<ConversionRun> run_;
};

TEST_P(VoyagerRunTest, AuthorityIdFileUpdatesOnlyChangedRecordsReadWhole) {
    // 700 changes, 701 does not, 9999 is no record, 4 is stored with a segment missing.
    inputs_.Profile.VoyagerAuthorityIDs = IdFile("ids.txt", "700\tn  12345\r\n701\n\n9999\n4\n");
    ASSERT_TRUE(Perform(1));
    const ConversionRun& run = *run_;
    // The empty line is no ID and is not counted, and what follows the tab after 700 is ignored.
    // The four that remain are accounted for one by one: 9999 not found, 4 in the error file, 700
    // written and 701 left out.
    EXPECT_EQ(run.Counters().RecordsRead, 4);
    EXPECT_EQ(run.Counters().RecordIdsNotFound, 1);
    EXPECT_EQ(run.Counters().RecordsInErrorFiles, 1);
    EXPECT_EQ(run.Counters().RecordsWritten, 1);
    EXPECT_EQ(run.Counters().RecordsLeftOut, 1);
    EXPECT_EQ(run.Counters().AuthorityUpdates, 1);
    EXPECT_EQ(run.Counters().AuthorityUpdateFailures, 0);

    EXPECT_EQ(db_->StoredRecord("AUTH", 700), Changed(700));
    // ACTION_TYPE_ID 2 marks an update; the row for the creation of the record has another value
    // and must not be counted here.
    const auto history = db_->Query("SELECT OPERATOR_ID, LOCATION_ID FROM " + db_->Prefix() +
                                    "AUTH_HISTORY WHERE AUTH_ID = 700 AND ACTION_TYPE_ID = 2");
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0][0].value_or(""), "cat1");
    EXPECT_EQ(history[0][1].value_or(""), "12");
    EXPECT_EQ(db_->StoredRecord("AUTH", 701), kUnchangedAuthority);
    EXPECT_EQ(HistoryRows("AUTH", 701), 1);
    EXPECT_EQ(Out(".UpdatedInVoyager.txt"), "700\tA\r\n");
    EXPECT_EQ(Out(".Output.Authority.mrc"), Changed(700));
    // The archive holds the record as it was before the change, the output file the one after it;
    // together they let an update be undone or repeated.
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
    // Gives the record values that differ from the defaults a careless write-back might use, so
    // that the test shows they were read from the master row and sent back with the update.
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
    // The debugging file is looked for under the same stamp in both cases, since each run starts
    // on an empty folder.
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
        // Maps the number of a connection attempt to the result it shall give; an empty map lets
        // each attempt go through. The first case therefore refuses the first attempt, the second
        // none.
        faults_->ConnectResultOnCall = c.ConnectResults;
        fs::remove(debugFile);
        ASSERT_TRUE(Perform(2));
        const std::string debugging = Out(".Debug.Bibliographic.txt");
        const std::string after710 = "Record number, again: 710\r\n";
        // Searches for the three parts joined together, so the result line has to come directly
        // after the record's lines and directly before the row of 39 asterisks.
        EXPECT_NE(debugging.find(after710 + c.Line + std::string(39, '*')), std::string::npos) << debugging;
        // One line for the one changed record, none for the unchanged one.
        EXPECT_EQ(debugging.find(c.Line), debugging.rfind(c.Line));
        // The two sides are equal when the line "Update values" is absent exactly in the case with
        // a refused connection: without a connection no update is tried.
        EXPECT_EQ(debugging.find("Update values") == std::string::npos, c.ConnectResults.size() == 1);
    }
    EXPECT_EQ(Out(".UpdatedInVoyager.txt"), "710\tB\r\n");
}

TEST_P(VoyagerRunTest, RangeClampsToTheHighestIdAndSavesItsProgress) {
    inputs_.Profile.AuthorityFrom = "702";
    inputs_.Profile.AuthorityTo = "";
    ASSERT_TRUE(Perform(3));
    // Record 701 lies below the lower bound and is not collected. An empty upper bound becomes
    // 999999999, and the collection ends with the highest ID there is, 709.
    EXPECT_EQ(Out(".AuthRecordID.$$$"), "702\r\n703\r\n704\r\n705\r\n706\r\n707\r\n708\r\n709\r\n");
    EXPECT_EQ(run_->Values().AuthorityRangeTo, "999999999");
    ExpectUpdatedExactly({702, 703, 704, 705, 706, 707, 708, 709});
    // A range keeps the last ID handled, 709, as its new lower bound, while a run from the next ID
    // stores the ID after the last one. The section name is the profile ID followed by "Details".
    EXPECT_EQ(ReadIniString(details_, "AAA0001Details", "AuthorityFrom", "", 100), "709");
    EXPECT_NE(Out(".Report.txt").find("* From: 702 to 999999999"), std::string::npos);
}

TEST_P(VoyagerRunTest, RangeBoundsThatAreNoNumbersReadNothing) {
    // Placed unchecked in an SQL condition, this text would be true for each row. That no record
    // is read shows the bound is taken as a number or not at all.
    inputs_.Profile.AuthorityFrom = "1 OR 1=1";
    ASSERT_TRUE(Perform(3));
    EXPECT_EQ(run_->Counters().RecordsRead, 0);
    ExpectUpdatedExactly({});
}

TEST_P(VoyagerRunTest, NextIdRunStoresTheIdAfterTheLastOneRead) {
    inputs_.Profile.BibliographicNext = "711";
    ASSERT_TRUE(Perform(6));
    // Record 710 lacks a 336 and would change, but it lies below the starting ID, so it has to
    // stay as it was.
    EXPECT_EQ(Out(".BibRecordID.$$$"), "711\r\n");
    EXPECT_EQ(ReadIniString(details_, "AAA0001Details", "BibliographicNext", "", 100), "712");
    EXPECT_EQ(db_->StoredRecord("BIB", 711), kBibWith336);
    EXPECT_EQ(db_->StoredRecord("BIB", 710), kBibWithout336);
}

TEST_P(VoyagerRunTest, FileOf010sFindsEachRecordOnce) {
    // The first and third lines are the same number written with and without blanks, and the last
    // finds nothing. Both spellings lead to records 1 and 2, yet each ID is collected once.
    inputs_.Profile.Authority010File = IdFile("lccns.txt", "n  86012345 \n\nn86012345\nno such number\n");
    ASSERT_TRUE(Perform(7));
    EXPECT_EQ(Out(".AuthRecordID.$$$"), "1\r\n2\r\n");
    EXPECT_EQ(run_->Counters().RecordsRead, 2);
    // Nothing changes records 1 and 2, so nothing is written back.
    EXPECT_EQ(run_->Counters().AuthorityUpdates, 0);
    // Record 1 comes with the test database and already has four history rows; the point is that
    // the run adds none.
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

    // The same question for authority records, with production switched off so that the run cannot
    // change the records the database came with.
    inputs_.Profile.AuthorityDateFrom = {2020, 3, 1};
    inputs_.Profile.AuthorityDateTo = {2020, 3, 1};
    inputs_.ProductionChecked = false;
    ASSERT_TRUE(Perform(8));
    EXPECT_EQ(Out(".AuthRecordID.$$$"), "1\r\n");
}

TEST_P(VoyagerRunTest, LostConnectionAfterSixUpdatesRestartsAndRetries) {
    // Call 7 is record 707, so six updates have succeeded since the start, enough for the run to
    // be allowed a restart. The lost update is then made again on a new connection, which is why
    // all nine records are expected and none twice.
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
        // Brings the records back to their first form, history included, so that the second case
        // starts with one history row per record as ExpectUpdatedExactly requires.
        for (long id : kChangingIds) {
            db_->Exec("DELETE FROM " + db_->Prefix() + "AUTH_DATA WHERE AUTH_ID = ?", {OdbcValue(std::int64_t{id})});
            db_->Exec("DELETE FROM " + db_->Prefix() + "AUTH_HISTORY WHERE AUTH_ID = ? AND ACTION_TYPE_ID = 2",
                      {OdbcValue(std::int64_t{id})});
            db_->Exec("DELETE FROM " + db_->Prefix() + "AUTH_MASTER WHERE AUTH_ID = ?", {OdbcValue(std::int64_t{id})});
            db_->Exec("DELETE FROM " + db_->Prefix() + "AUTH_HISTORY WHERE AUTH_ID = ?", {OdbcValue(std::int64_t{id})});
            db_->AddRecord("AUTH", id, ChangingAuthority(id), "2022-06-10 08:00:00");
        }
        *faults_ = {};
        // Call 2 is record 702, after a single successful update: too early for a restart, so the
        // run gives up updating.
        faults_->OnUpdateCall = {{2, c.Fault}};
        inputs_.Profile.VoyagerAuthorityIDs = ChangingIdFile();
        ASSERT_TRUE(Perform(1));
        ExpectUpdatedExactly({700});
        EXPECT_TRUE(run_->Flags().UpdatesDiscontinued);
        EXPECT_FALSE(run_->Finished());
        // Nine records less the one that was updated: 702, whose update failed, and the seven
        // after it, which are listed without being tried.
        EXPECT_EQ(run_->Counters().AuthorityUpdateFailures, 8);
        EXPECT_NE(Out(".UpdateFailure.Authority.txt").find("709\tA\tfailing all\r\n"), std::string::npos);
        EXPECT_NE(Out(".Authority.Error.Debugging.txt").find("ALL UPDATES FAIL"), std::string::npos);
        EXPECT_NE(Out(".Report.txt").find("THAT IT MUST DISCONTINUE UPDATING YOUR VOYAGER DATABASE."),
                  std::string::npos);
        fs::remove(reports_ + "QUILLMARK." + kStamp + ".Authority.Error.Debugging.txt");
    }
}

TEST_P(VoyagerRunTest, ARefusedRecordIsListedAndTheRunGoesOn) {
    // A refusal concerns one record and says nothing against the connection, so unlike a lost
    // connection it does not stop the updates that follow.
    faults_->OnUpdateCall = {{2, VoyagerUpdaterFault::Refuse}};
    inputs_.Profile.VoyagerAuthorityIDs = ChangingIdFile();
    ASSERT_TRUE(Perform(1));
    ExpectUpdatedExactly({700, 703, 704, 705, 706, 707, 708, 709});
    EXPECT_EQ(Out(".UpdateFailure.Authority.txt"), "702\tA\t9 refused\r\n");
    // One changed record that did not reach Voyager is enough for the run not to count as
    // finished, even though it went through all its input.
    EXPECT_FALSE(run_->Finished());
    // The failure file holds the converted record, the one Voyager refused, not the form still
    // stored there.
    EXPECT_EQ(Out(".UpdateFailure.Authority.mrc"), Changed(702));
}

TEST_P(VoyagerRunTest, ACancelledRunLeavesEveryRecordUpdatedOrUntouched) {
    ActingWindow window = CancellingWindow("705");
    ProgressWindow* before = InstallProgressWindow(&window);
    inputs_.Profile.VoyagerAuthorityIDs = ChangingIdFile();
    const bool ran = Perform(1);
    // The earlier window goes back before any assertion, because a failed ASSERT leaves the test
    // at once and would leave a pointer to a dead local object installed. The same order is kept
    // wherever a window is installed.
    InstallProgressWindow(before);
    ASSERT_TRUE(ran);
    // Cancel comes while 705 is in hand, and that record is still carried through; the run stops
    // before 706.
    ExpectUpdatedExactly({700, 702, 703, 704, 705});
    const std::string report = Out(".Report.txt");
    EXPECT_NE(report.find("* WORK HALTED because operator cancelled task"), std::string::npos);
    EXPECT_NE(report.find("Every other record was left in Voyager as it was."), std::string::npos);
}

// A stop signal stops a production run from the next ID as Cancel does: every
// record updated or untouched, the report saying why, and the next run starting
// after the last record handled.
TEST_P(VoyagerRunTest, AStopSignalStopsAProductionRunAsCancelDoes) {
    // Stands in for the real signal handling: Requested gives the signal number or 0 for none, and
    // Listen does nothing, so the test process keeps its own handling of signals.
    struct AskedToStop final : public StopRequests {
        int Requested() const override { return asked ? SIGHUP : 0; }
        void Listen(bool) override {}
        bool asked = false;
    } stop;
    ActingWindow window("705", [&](const auto&) { stop.asked = true; });
    ProgressWindow* before = InstallProgressWindow(&window);
    StopRequests* stopBefore = InstallStopRequests(&stop);
    // The run collects each ID from 700 on, 701 among them, which is why 705 is record 6 of the
    // input although it is the fifth to be updated.
    inputs_.Profile.AuthorityNext = "700";
    const bool ran = Perform(5);
    InstallStopRequests(stopBefore);
    InstallProgressWindow(before);
    ASSERT_TRUE(ran);
    EXPECT_TRUE(run_->Finished());
    ExpectUpdatedExactly({700, 702, 703, 704, 705});
    // Stopping after a complete record lets the next run begin directly behind it.
    EXPECT_EQ(ReadIniString(details_, "AAA0001Details", "AuthorityNext", "", 100), "706");
    EXPECT_NE(Out(".Report.txt").find("* WORK HALTED because the program received SIGHUP: it stopped after record 6 of "
                                      "the input (record ID 705)\r\n"),
              std::string::npos)
        << Out(".Report.txt");
}

// A file of a production run that cannot be written fails the run; it is not
// taken for a problem of the input.  The record in hand counts as not read, so
// the next run from the next ID starts with it.
TEST_P(VoyagerRunTest, ARunFileThatCannotBeWrittenFailsAProductionRun) {
    // The 6th update (record 706) is refused, and the failure file cannot be made:
    // another writer has taken its name once the run took its stamp.
    faults_->OnUpdateCall = {{6, VoyagerUpdaterFault::Refuse}};
    // A folder under the file's name makes opening the file for writing fail, whatever rights the
    // user has. It can only be put there during the run: Perform empties the folder first, and a
    // name already taken would make the run choose another stamp.
    ActingWindow window("702", [&](const auto&) {
        fs::create_directories(reports_ + "QUILLMARK." + kStamp + ".UpdateFailure.Authority.mrc");
    });
    ProgressWindow* before = InstallProgressWindow(&window);
    inputs_.Profile.AuthorityNext = "700";
    const bool ran = Perform(5);
    InstallProgressWindow(before);
    ASSERT_TRUE(ran);
    EXPECT_FALSE(run_->Finished());
    ExpectUpdatedExactly({700, 702, 703, 704, 705});
    // Record 706 was neither updated nor listed as failed, so it must be offered again.
    EXPECT_EQ(ReadIniString(details_, "AAA0001Details", "AuthorityNext", "", 100), "706");
    const std::string report = Out(".Report.txt");
    EXPECT_NE(report.find("* WORK STOPPED because a file of the run could not be written: Cannot open the file " +
                          reports_ + "QUILLMARK." + kStamp + ".UpdateFailure.Authority.mrc: File exists\r\n"),
              std::string::npos)
        << report;
    EXPECT_EQ(report.find("The run stopped:"), std::string::npos);
    // Record 706 was read; its update was not made.
    EXPECT_EQ(report.find("could not be read from Voyager"), std::string::npos) << report;
    EXPECT_NE(report.find("* The run stopped at record ID 706, which was read from Voyager and not updated"),
              std::string::npos)
        << report;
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

// The limit of 1,000 updates is tried on one database: it takes long, and the
// limit is the run's, not the database's.
class VoyagerRunOnOneDatabaseTest : public VoyagerRunTest {};

TEST_P(VoyagerRunOnOneDatabaseTest, TheUpdateLimitStopsTheRunWithEveryRecordUpdatedOrUntouched) {
    // 1,001 changing records; the smallest limit the option pages allow is 1,000.
    constexpr long kFirst = 2001, kLast = 3001;
    {
        // A connection of the test's own with one commit at the end, since committing a thousand
        // inserts one by one would be slow. The inner block closes it before the run starts, so it
        // cannot stand in the run's way.
        VoyagerUpdaterConnection c;
        c.Open(db_->Dsn(), "", "");
        c.ManualCommit(true);
        for (long id = kFirst; id <= kLast; ++id) {
            const OdbcValue key(std::int64_t{id});
            // The schema name main can be written out here because this fixture runs on SQLite
            // alone. No history rows are added, so checks that count on a creation row do not fit
            // these records.
            c.Execute("INSERT INTO main.AUTH_DATA (AUTH_ID, SEQNUM, RECORD_SEGMENT) VALUES (?, 1, ?)",
                      {key, OdbcValue(OdbcOctets{ChangingAuthority(id)})});
            c.Execute("INSERT INTO main.AUTH_MASTER (AUTH_ID) VALUES (?)", {key});
        }
        c.Commit();
    }
    // The limit is given in thousands: 1 means 1,000 updates. The IDs 2001 to 3001 are 1,001
    // records, so exactly one, 3001, must be left.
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
    // The segments are fetched as hexadecimal text and turned back into octets, so that the
    // delimiters inside a record pass through the query unharmed.
    for (const OdbcRow& row : db_->Query("SELECT AUTH_ID, RAWTOHEX(RECORD_SEGMENT) FROM main.AUTH_DATA WHERE AUTH_ID "
                                         "BETWEEN ? AND ?",
                                         {OdbcValue(std::int64_t{kFirst}), OdbcValue(std::int64_t{kLast})}))
        stored[std::stol(row[0].value_or("0"))] = HexToText(row[1].value_or(""));
    std::string listed;
    for (long id = kFirst; id < kLast; ++id) {
        listed += std::to_string(id) + "\tA\r\n";
        // ASSERT rather than EXPECT, so that a general failure gives one message instead of a
        // thousand.
        ASSERT_EQ(stored[id], Changed(id)) << id;
    }
    EXPECT_EQ(stored[kLast], ChangingAuthority(kLast));
    EXPECT_EQ(Out(".UpdatedInVoyager.txt"), listed);
    EXPECT_NE(Out(".Report.txt").find("* WORK HALTED because limit reached on number of updates allowed"),
              std::string::npos);
}

// ----- Faults injected into a run: the next ID, read-backs, suppression, odd
// records, the file of 010s, the table-name prefix, the before archive, the
// review limit, and every ID accounted for. -----

TEST_P(VoyagerRunTest, TheNextIdNeverPassesARecordThatFailedToRead) {
    struct Case {
        const char* Name;
        int Source;
        const char* Key;
        const char* Table;  // made unreadable once the run considers record At
        const char* At;
        std::string Ids;      // collected
        long Failed;          // records that failed to read
        const char* Next;     // the next ID stored
    } cases[] = {
        {"authority data lost", 5, "AuthorityNext", "AUTH_DATA", "702",
         "700\r\n701\r\n702\r\n703\r\n704\r\n705\r\n706\r\n707\r\n708\r\n709\r\n", 7, "703"},
        {"bibliographic master rows lost", 6, "BibliographicNext", "BIB_MASTER", "710", "710\r\n711\r\n", 1, "711"},
    };
    // A test run writes nothing back, so the lost table shows itself in the reading alone.
    inputs_.ProductionChecked = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        (c.Source == 5 ? inputs_.Profile.AuthorityNext : inputs_.Profile.BibliographicNext) = c.Ids.substr(0, 3);
        const std::string table = db_->Prefix() + c.Table;
        // The window acts after the record was read, so 702 is still handled and the reads fail
        // from 703 on: 703 to 709 are seven. In the second case 710 is handled and 711 is the one
        // failure.
        ActingWindow window(c.At, [&](const auto&) { db_->Exec("ALTER TABLE " + table + " RENAME TO GONE"); });
        ProgressWindow* before = InstallProgressWindow(&window);
        const bool ran = Perform(c.Source);
        InstallProgressWindow(before);
        ASSERT_TRUE(ran);
        EXPECT_EQ(Out(c.Source == 5 ? ".AuthRecordID.$$$" : ".BibRecordID.$$$"), c.Ids);
        const long ids = static_cast<long>(std::count(c.Ids.begin(), c.Ids.end(), '\n'));
        EXPECT_EQ(run_->Counters().RecordsRead, ids);
        EXPECT_EQ(run_->Counters().RecordsInErrorFiles, c.Failed);
        // An ID that could not be read belongs to neither group: of ten IDs seven failed, so three
        // are written or left out.
        EXPECT_EQ(run_->Counters().RecordsWritten + run_->Counters().RecordsLeftOut, ids - c.Failed);
        // The run goes on through all its IDs after the first failure, yet the stored ID stays at
        // the first one that failed. Storing the ID after the last one would skip the unread
        // records for good.
        EXPECT_EQ(ReadIniString(details_, "AAA0001Details", c.Key, "", 100), c.Next);
        const std::string errors = Out(c.Source == 5 ? ".AuthConversionError.txt" : ".BibConversionError.txt");
        EXPECT_NE(errors.find(std::string(c.Source == 5 ? "Authority" : "Bibliographic") + " record ID " + c.Next),
                  std::string::npos);
        const std::string report = Out(".Report.txt");
        EXPECT_NE(report.find("* " + std::to_string(c.Failed) +
                              " records could not be read from Voyager (see the conversion-error file); the first is " +
                              c.Next),
                  std::string::npos)
            << report;
        EXPECT_NE(report.find(std::string("* The next run starts at record ID ") + c.Next), std::string::npos);

        // With the table back, the next run starts at the first record not read.
        db_->Exec("ALTER TABLE " + db_->Prefix() + "GONE RENAME TO " + c.Table);
        (c.Source == 5 ? inputs_.Profile.AuthorityNext : inputs_.Profile.BibliographicNext) = c.Next;
        // Starting from the stored ID, the second run reads exactly the records the first could
        // not: seven in the first case, one in the second.
        ASSERT_TRUE(Perform(c.Source));
        EXPECT_EQ(run_->Counters().RecordsRead, c.Failed);
        EXPECT_EQ(run_->Counters().RecordsInErrorFiles, 0);
        EXPECT_EQ(Out(".Report.txt").find("could not be read"), std::string::npos);
    }
}

TEST_P(VoyagerRunTest, ACommittedUpdateIsListedAndArchivedWhateverItsReadBack) {
    struct Case {
        const char* Name;
        // Runs when the first update, that of 700, has been committed and before the run reads the
        // record back, so it can spoil the reading without touching the update itself.
        std::function<void()> AfterFirstCommit;
        std::string Listed;  // the updated list (700, then 702)
        long Updates;
        bool Discontinued;
    } cases[] = {
        // Not verified: the updates go on.
        {"read-back fails",
         [&] {
             // Adds a second segment without data. Reading the record back then fails as a whole,
             // which says nothing about whether the update was good.
             db_->Exec("INSERT INTO " + db_->Prefix() +
                       "AUTH_DATA (AUTH_ID, SEQNUM, RECORD_SEGMENT) VALUES (700, 9, NULL)");
         },
         "700\tA\tupdated, not verified: Record 700 of " + db_->Prefix() +
             "AUTH_DATA: segment 2 holds no data; the record is not read\r\n702\tA\r\n",
         2, false},
        // Read back otherwise than sent: no further record is trusted to the component.
        {"read-back differs",
         [&] {
             // Puts the old record back, so the reading succeeds but gives something other than
             // was sent.
             db_->Exec("UPDATE " + db_->Prefix() + "AUTH_DATA SET RECORD_SEGMENT = ? WHERE AUTH_ID = 700",
                       {OdbcValue(OdbcOctets{ChangingAuthority(700)})});
         },
         "700\tA\tupdated, but the record read back differs\r\n", 1, true},
    };
    inputs_.Profile.VoyagerAuthorityIDs = IdFile("ids.txt", "700\n702\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        for (long id : {700L, 702L}) {
            for (const char* table : {"AUTH_DATA", "AUTH_HISTORY", "AUTH_MASTER"})
                db_->Exec("DELETE FROM " + db_->Prefix() + table + " WHERE AUTH_ID = ?", {OdbcValue(std::int64_t{id})});
            db_->AddRecord("AUTH", id, ChangingAuthority(id), "2022-06-10 08:00:00");
        }
        *faults_ = {};
        faults_->AfterCommitOnCall = {{1, c.AfterFirstCommit}};
        ASSERT_TRUE(Perform(1));
        EXPECT_EQ(run_->Counters().AuthorityUpdates, c.Updates);
        // Record 700 was committed and counts as updated in both cases. The one failure is 702,
        // which is not tried once updating has been discontinued.
        EXPECT_EQ(run_->Counters().AuthorityUpdateFailures, c.Discontinued ? 1 : 0);
        EXPECT_EQ(run_->Flags().UpdatesDiscontinued, c.Discontinued);
        EXPECT_EQ(HistoryRows("AUTH", 700), 2);
        EXPECT_EQ(HistoryRows("AUTH", 702), c.Discontinued ? 1 : 2);
        EXPECT_EQ(Out(".UpdatedInVoyager.txt"), c.Listed);
        // The undo copy of each committed update, whatever its read-back said.
        EXPECT_EQ(Out(".BeforeArchive.mrc"),
                  ChangingAuthority(700) + (c.Discontinued ? std::string() : ChangingAuthority(702)));
        EXPECT_NE(Out(".Report.txt").find("* 1 records were updated in Voyager but did not read back as sent"),
                  std::string::npos);
        if (c.Discontinued) {
            EXPECT_EQ(Out(".UpdateFailure.Authority.txt"), "702\tA\tfailing all\r\n");
        }
    }
}

TEST_P(VoyagerRunTest, AWriteBackKeepsTheRecordSuppressedUnlessStoredAsUpperCaseN) {
    struct Case {
        const char* Name;
        std::optional<std::string> Stored;
        // What the column must hold after the write-back. Only an exact upper-case N counts as not
        // suppressed; any doubt is settled as Y, so that a hidden record does not become visible
        // through an update.
        const char* Written;
    } cases[] = {
        {"upper-case N", std::string("N"), "N"}, {"lower-case n", std::string("n"), "Y"},
        {"lower-case y", std::string("y"), "Y"}, {"NULL", std::nullopt, "Y"},
        {"blank", std::string(" "), "Y"},
    };
    inputs_.Profile.VoyagerBibIDs = IdFile("bibs.txt", "710\r\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        for (const char* table : {"BIB_DATA", "BIB_HISTORY", "BIB_MASTER"})
            db_->Exec("DELETE FROM " + db_->Prefix() + table + " WHERE BIB_ID = 710");
        db_->AddRecord("BIB", 710, kBibWithout336, "2022-07-02 00:00:00");
        const std::string set = "UPDATE " + db_->Prefix() + "BIB_MASTER SET SUPPRESS_IN_OPAC = ";
        // A missing value cannot be dereferenced, so NULL is written out in a statement of its own
        // instead of being bound.
        if (c.Stored) db_->Exec(set + "? WHERE BIB_ID = 710", {OdbcValue(*c.Stored)});
        else db_->Exec(set + "NULL WHERE BIB_ID = 710");
        ASSERT_TRUE(Perform(2));
        EXPECT_EQ(run_->Counters().BibliographicUpdates, 1);
        // Shows that the update was really made; otherwise an unchanged column would prove nothing
        // for the N case.
        EXPECT_NE(db_->StoredRecord("BIB", 710), kBibWithout336);
        const auto master = db_->Query("SELECT SUPPRESS_IN_OPAC FROM " + db_->Prefix() + "BIB_MASTER WHERE BIB_ID = 710");
        EXPECT_EQ(master[0][0].value_or(""), c.Written);
    }
}

TEST_P(VoyagerRunTest, OddRecordsAreProcessedInTestRunsAndNeverWrittenBack) {
    // 720: its segments give five octets more than its leader says (a whole record
    // whose leader gives a length too short); 721: no master row.
    std::string record720 = MakeRecord("am", "720", {{"245", "10", "\x1F" "aMore octets than it says"}});
    // Writes a length five too small as five digits. The record has 83 octets: 83 - 5 + 100000 is
    // 100078, and without its first digit that is 00078. Adding 100000 is what keeps the leading
    // zeros.
    record720.replace(0, 5, std::to_string(record720.size() - 5 + 100000).substr(1));
    db_->AddRecord("BIB", 720, record720, "2022-07-02 00:00:00");
    const std::string record721 = MakeRecord("am", "721", {{"245", "10", "\x1F" "aNo master row"}});
    db_->AddRecord("BIB", 721, record721, "2022-07-02 00:00:00");
    db_->Exec("DELETE FROM " + db_->Prefix() + "BIB_MASTER WHERE BIB_ID = 721");
    inputs_.Profile.VoyagerBibIDs = IdFile("bibs.txt", "720\r\n721\r\n");

    // The test run has to show that both records convert normally, so that the failures of the
    // production run can come only from the write-back.
    inputs_.ProductionChecked = false;
    ASSERT_TRUE(Perform(2));
    // Refers into the run held by run_, so it may be used only until the next Perform replaces
    // that run.
    const run::RunCounters& test = run_->Counters();
    EXPECT_EQ(test.RecordsRead, 2);
    // Both read and changed as any other record (the forced 336).
    EXPECT_EQ(test.RecordsInErrorFiles, 0);
    EXPECT_EQ(test.RecordsWritten, 2);
    EXPECT_EQ(test.BibliographicUpdates, 2);

    inputs_.ProductionChecked = true;
    ASSERT_TRUE(Perform(2));
    EXPECT_EQ(run_->Counters().BibliographicUpdates, 0);
    EXPECT_EQ(db_->StoredRecord("BIB", 720), record720);
    EXPECT_EQ(db_->StoredRecord("BIB", 721), record721);
    EXPECT_EQ(HistoryRows("BIB", 720), 1);
    EXPECT_EQ(HistoryRows("BIB", 721), 1);
    // The write-back must not create the missing master row either.
    EXPECT_TRUE(db_->Query("SELECT BIB_ID FROM " + db_->Prefix() + "BIB_MASTER WHERE BIB_ID = 721").empty());
    // Each to the failure file with its reason, never back to Voyager.
    EXPECT_EQ(Out(".UpdateFailure.Bibliographic.txt"),
              "720\tB\tnot written back: record 720 of " + db_->Prefix() +
                  "BIB_DATA: its segments give 83 octets, its leader says 78\r\n"
                  "721\tB\tnot written back: bibliographic record 721 has no row in " +
                  db_->Prefix() + "BIB_MASTER\r\n");
    EXPECT_EQ(Out(".BibConversionError.txt"), "");
}

TEST_P(VoyagerRunTest, EveryFailedSearchOfTheFileOf010sIsInTheErrorFileAndCounted) {
    // With the index table gone each search fails with a database error, which must not be
    // mistaken for a number that was searched and not found.
    db_->Exec("ALTER TABLE " + db_->Prefix() + "AUTH_INDEX RENAME TO GONE");
    inputs_.Profile.Authority010File = IdFile("lccns.txt", "n  86012345 \n\nn86012345\n");
    ASSERT_TRUE(Perform(7));
    EXPECT_EQ(Out(".AuthRecordID.$$$"), "");
    EXPECT_EQ(run_->Counters().RecordsRead, 0);
    EXPECT_EQ(run_->Voyager().LccnLinesNotSearched, 2);
    const std::string errors = Out(".AuthConversionError.txt");
    EXPECT_NE(errors.find("Line 1 of the file of 010s: n  86012345 \r\n"), std::string::npos) << errors;
    EXPECT_NE(errors.find("Line 3 of the file of 010s: n86012345\r\n"), std::string::npos) << errors;
    EXPECT_NE(Out(".Report.txt").find("* 2 lines of the file of 010s could not be searched"), std::string::npos);
}

TEST_P(VoyagerRunTest, ATablePrefixThatIsNoOwnerNameRefusesTheRun) {
    WriteFile(dir_ / "records.mrc", ChangingAuthority(700));
    inputs_.Profile.MarcFile = (dir_ / "records.mrc").string();
    inputs_.Profile.VoyagerAuthorityIDs = ChangingIdFile();
    // The prefix becomes part of SQL text and cannot be bound as a parameter, so its form is
    // checked. The first one carries a further statement, the second begins with a digit, and the
    // third lacks the dot between owner and table.
    for (const std::string& prefix : {db_->Prefix() + "AUTH_DATA; DROP TABLE x --", std::string("1abc."),
                                      std::string("main")}) {
        // Source 0 takes its records from a file and not from Voyager, but the check applies to it
        // as well.
        for (int source : {0, 1}) {
            SCOPED_TRACE(prefix + " source " + std::to_string(source));
            prompts_.messages.clear();
            inputs_.Settings.TNP = prefix;
            EXPECT_FALSE(Perform(source));
            ASSERT_EQ(prompts_.messages.size(), 1u);
            EXPECT_NE(prompts_.messages[0].find("The table-name prefix \"" + prefix + "\" of the main settings"),
                      std::string::npos);
            EXPECT_FALSE(fs::exists(reports_ + "QUILLMARK." + kStamp + ".Report.txt"));
            // The helper uses the prefix of the test database and not the one in the settings, so
            // it still reads the real tables.
            ExpectUpdatedExactly({});
        }
    }
}

TEST_P(VoyagerRunTest, TheBeforeArchiveHoldsTheRecordAsReadWhenItsOwn035IsMasked) {
    // A 035 holding the record's own ID, stored after the 245: the mask removes
    // it and sorts the fields again.
    const std::string stored = MakeRecord(
        "am", "722", {{"245", "10", "\x1F" "aMasked for the run"}, {"035", "  ", "\x1F" "a722"}});
    db_->AddRecord("BIB", 722, stored, "2022-07-02 00:00:00");
    inputs_.Profile.VoyagerNoUpdateIf035OnlyChange = true;
    inputs_.Profile.VoyagerBibIDs = IdFile("bibs.txt", "722\r\n");
    // The test run must come first: the production run changes the stored record, after which the
    // archive could no longer be compared with the same text.
    for (bool production : {false, true}) {
        SCOPED_TRACE(production ? "production" : "test");
        inputs_.ProductionChecked = production;
        ASSERT_TRUE(Perform(2));
        EXPECT_EQ(Out(".BeforeArchive.mrc"), stored);
    }
    EXPECT_EQ(run_->Counters().BibliographicUpdates, 1);
    EXPECT_NE(db_->StoredRecord("BIB", 722), stored);
}

TEST_P(VoyagerRunTest, TheReviewLimitStopsCollectingTheRangeAndTheReportSaysSo) {
    // 100,000 more IDs: with the ten of the fixture, ten more than the limit.
    db_->Exec("INSERT INTO " + db_->Prefix() +
              "AUTH_MASTER (AUTH_ID) WITH RECURSIVE n(x) AS (SELECT 100000 UNION ALL SELECT x + 1 FROM n WHERE x < "
              "199999) SELECT x FROM n");
    // The limit is given in units of 100,000 IDs. The ten IDs from 700 to 709 use up the first
    // places, so 99,990 of the new ones fit, 100000 to 199989, and 199990 is the first left out.
    inputs_.Profile.ReviewLimit = 1;
    inputs_.Profile.AuthorityFrom = "700";
    inputs_.Profile.AuthorityTo = "";
    inputs_.ProductionChecked = false;
    ActingWindow window = CancellingWindow("700");  // the collection is what is looked at
    ProgressWindow* before = InstallProgressWindow(&window);
    const bool ran = Perform(3);
    InstallProgressWindow(before);
    ASSERT_TRUE(ran);
    EXPECT_EQ(run_->Voyager().IdsCollected, 100000);
    const std::string ids = Out(".AuthRecordID.$$$");
    EXPECT_EQ(std::count(ids.begin(), ids.end(), '\n'), 100000);
    // Eight characters are one ID of six digits with its carriage return and line feed.
    EXPECT_EQ(ids.substr(ids.size() - 8), "199989\r\n");
    EXPECT_NE(Out(".Report.txt").find("* The range stopped at the review limit of 100000 record IDs; record ID 199990 "
                                      "and those after it were not read"),
              std::string::npos);
}

TEST_P(VoyagerRunTest, EveryIdAskedForIsAccountedForInTestAndProductionRuns) {
    // 700 changes, 701 does not, 9999 is no record, 3 has a NULL segment, 4 a
    // segment missing.
    inputs_.Profile.VoyagerAuthorityIDs = IdFile("ids.txt", "700\n701\n9999\n3\n4\n");
    // Test run first, for the production run changes record 700 and would leave the test run
    // nothing to convert.
    for (bool production : {false, true}) {
        SCOPED_TRACE(production ? "production" : "test");
        inputs_.ProductionChecked = production;
        ASSERT_TRUE(Perform(1));
        const run::RunCounters& n = run_->Counters();
        EXPECT_EQ(n.RecordsRead, 5);
        EXPECT_EQ(n.RecordIdsNotFound, 1);
        EXPECT_EQ(n.RecordsInErrorFiles, 2);
        EXPECT_EQ(n.RecordsWritten + n.RecordsLeftOut, 2);
        // Each ID ends in exactly one of these groups, here 1 + 2 + 1 + 1 for the five asked for.
        // A new outcome added to the run needs a place in this sum, or records could vanish from
        // the report.
        EXPECT_EQ(n.RecordsRead, n.RecordIdsNotFound + n.RecordsInErrorFiles + n.RecordsWritten + n.RecordsLeftOut +
                                     n.RecordsOfOtherTypes);
        const std::string errors = Out(".AuthConversionError.txt");
        EXPECT_NE(errors.find("Authority record ID 3\r\n"), std::string::npos);
        EXPECT_NE(errors.find("Authority record ID 4\r\n"), std::string::npos);
        EXPECT_EQ(n.AuthorityUpdates, 1);  // a test run counts what it would have updated
        EXPECT_EQ(db_->StoredRecord("AUTH", 700), production ? Changed(700) : ChangingAuthority(700));
        const std::string report = Out(".Report.txt");
        EXPECT_NE(report.find("       5\trecords read"), std::string::npos);
        EXPECT_NE(report.find("       1\trecord IDs with no record in Voyager"), std::string::npos);
        EXPECT_NE(report.find("       2\trecords in error files"), std::string::npos);
        EXPECT_NE(report.find("* 2 records could not be read from Voyager"), std::string::npos);
    }
    EXPECT_EQ(Out(".UpdatedInVoyager.txt"), "700\tA\r\n");
}

// ----- Faults injected for real: the program killed at any instant, the server
// stopped and started, an account that may only read, a database out of reach;
// each run checked in the database's history rows against its updated list,
// its before archive and the next ID it stored. -----

class ProductionFaultTest : public VoyagerRunTest {
protected:
    // Lies above the IDs of the base fixture, so a run from this next ID collects these thirty
    // records, 5001 to 5030, and no others.
    static constexpr long kFirst = 5001;
    static constexpr long kCount = 30;
    // Each record added leads to one update, so in a run from kFirst the n-th update call belongs
    // to record kFirst + n - 1: call 3 is 5003 and call 20 is 5020.
    void AddChangingRecords() {
        for (long id = kFirst; id < kFirst + kCount; ++id)
            db_->AddRecord("AUTH", id, ChangingAuthority(id), "2022-06-10 08:00:00");
        inputs_.Profile.AuthorityNext = std::to_string(kFirst);
    }
    // The records of the range updated in Voyager by runs, by their history
    // rows: one row per update, so an ID updated twice is there twice.
    std::multiset<long> Committed() {
        std::multiset<long> ids;
        for (const OdbcRow& row : db_->Query("SELECT AUTH_ID FROM " + db_->Prefix() +
                                             "AUTH_HISTORY WHERE ACTION_TYPE_ID = 2 AND OPERATOR_ID = 'cat1' AND "
                                             "AUTH_ID BETWEEN ? AND ?",
                                             {OdbcValue(std::int64_t{kFirst}), OdbcValue(std::int64_t{kFirst + kCount})}))
            ids.insert(std::stol(row[0].value_or("0")));
        return ids;
    }
    // Gives an empty string as long as no run has stored an ID in the current details file.
    std::string StoredNextId() { return ReadIniString(details_, "AAA0001Details", "AuthorityNext", "", 100); }
    // A run of its own reports folder, so that each run's files stay apart.
    void NewReportsFolder(const std::string& name) {
        // Perform empties the folder reports_ names at that moment, so earlier runs keep their
        // files only if the name was changed first. The profile has to follow, or the run would
        // write to one folder and the test read from another.
        reports_ = (dir_ / name).string() + "/";
        fs::create_directories(reports_);
        inputs_.Profile.FolderForReports = reports_;
    }
    // A run killed early or failed at the connection may not have made the file yet; that counts
    // as an empty one.
    std::string OutIfAny(const std::string& suffix) {
        const std::string path = reports_ + "QUILLMARK." + kStamp + suffix;
        return fs::exists(path) ? ReadFile(path) : std::string();
    }
    // What one run left on record against what it committed: every update it
    // committed is listed, with its before-image at the same place in the before
    // archive; a line for an update not committed is the last one and says
    // "updated, not verified" (the record in flight, which may also have its
    // before-image and no line yet); the last line may lack its line end (the run
    // killed while it wrote Voyager's answer on the line of a committed update);
    // the stored next ID passes no record of the range left unchanged.
    void ExpectOnRecord(const std::multiset<long>& before, const std::multiset<long>& after) {
        // Takes the updated IDs from before and after the run; the difference is what this run
        // did. The run's files are then read in their own order, since the archive must follow the
        // list record by record.
        std::set<long> fresh;
        for (long id : after)
            if (!before.count(id)) fresh.insert(id);
        for (long id : after) EXPECT_LE(after.count(id), 1u) << id << " updated twice";
        std::istringstream list(OutIfAny(".UpdatedInVoyager.txt"));
        std::vector<long> listed;
        std::string archive, line;
        std::size_t notCommitted = 0;
        while (std::getline(list, line)) {
            if (line.back() == '\r') {
                line.pop_back();
            } else {
                // The stream is at its end after getline only if no line feed closed the line, so
                // an unfinished line is accepted in last place alone.
                EXPECT_TRUE(list.eof()) << line << ": a line without its line end before the last";
            }
            const long id = std::stol(line);
            // Cuts the line at its second tab, so "5003", "A" and a remark are compared as the
            // first two only. Without a second tab find gives npos and the whole line is compared.
            EXPECT_EQ(line.substr(0, line.find('\t', line.find('\t') + 1)), std::to_string(id) + "\tA") << line;
            listed.push_back(id);
            // Builds up what the archive must hold: the old form of each listed record, in the
            // order of the list.
            archive += ChangingAuthority(id);
            if (!fresh.count(id)) {
                ++notCommitted;
                EXPECT_NE(line.find("\tupdated, not verified"), std::string::npos) << line;
            }
        }
        EXPECT_LE(notCommitted, 1u);
        if (notCommitted == 1) {
            EXPECT_FALSE(fresh.count(listed.back()));
        }
        for (long id : fresh) EXPECT_NE(std::find(listed.begin(), listed.end(), id), listed.end()) << id;
        // Beyond the listed ones, at most the before-image of the record in flight,
        // written before its line and its update.
        const std::string archived = OutIfAny(".BeforeArchive.mrc");
        EXPECT_EQ(archived.substr(0, archive.size()), archive);
        // The smaller length guards the call, since substr throws when its start lies behind the
        // end; an archive that is too short has already failed the check before.
        const std::string rest = archived.substr(std::min(archive.size(), archived.size()));
        bool inFlight = false;
        for (long id = kFirst; id < kFirst + kCount; ++id)
            if (!after.count(id) && rest == ChangingAuthority(id)) inFlight = true;
        // If the record in flight already has its line, its before-image was counted with the
        // listed ones and nothing may be left over. If it has no line, the rest must be exactly
        // one whole record that was not updated.
        EXPECT_TRUE(rest.empty() || (inFlight && notCommitted == 0)) << rest;
        const std::string next = StoredNextId();
        // The next run never looks below the stored ID, so an unchanged record there would be lost
        // without a word. IDs above it that are already updated do no such harm.
        for (long id = kFirst; !next.empty() && id < std::stol(next); ++id) EXPECT_TRUE(after.count(id)) << id;
    }
};

TEST_P(ProductionFaultTest, AKilledRunLeavesEveryCommittedUpdateListedWithItsBeforeImage) {
    AddChangingRecords();
    std::multiset<long> committed = Committed();
    // Each run takes up where the one before was killed, at another moment each time.
    for (int run = 0; committed.size() < static_cast<std::size_t>(kCount); ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        // Ends the test if the runs stop getting further, instead of repeating for ever.
        ASSERT_LT(run, 20) << "the runs make no progress";
        NewReportsFolder("reports" + std::to_string(run));
        // Takes up the ID the killed run left behind. If it was killed before it stored one, the
        // ID used before stays.
        if (const std::string next = StoredNextId(); !next.empty()) inputs_.Profile.AuthorityNext = next;
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Perform(5);
            // Leaves the child without running destructors or exit handlers. A normal return would
            // go on through TearDown and take down the database the parent still works with.
            std::_Exit(0);
        }
        // The kill falls due after two, five or eight further updates in turn, so that it meets
        // runs both before and after the sixth update.
        const std::size_t killAt = committed.size() + 2 + static_cast<std::size_t>(run % 3) * 3;
        int status = 0;
        bool ended = false;
        while (!ended && Committed().size() < killAt) {
            // With WNOHANG the call returns at once, with 0 while the child still runs. A child
            // that finishes by itself ends the loop as well, which happens when fewer records are
            // left than killAt asks for.
            ended = ::waitpid(child, &status, WNOHANG) == child;
            if (!ended) ::usleep(1000);
        }
        if (!ended) {
            ::usleep(static_cast<useconds_t>(run * 1700 % 5000));  // somewhere inside the next update
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
        }
        // Read only after the child has been waited for, so no update of that run can still
        // appear.
        const std::multiset<long> after = Committed();
        ExpectOnRecord(committed, after);
        committed = after;
    }
    for (long id = kFirst; id < kFirst + kCount; ++id) EXPECT_EQ(db_->StoredRecord("AUTH", id), Changed(id)) << id;
}

// A server that is stopped, and accounts: PostgreSQL's alone.
class ProductionFaultOnPostgresTest : public ProductionFaultTest {};

TEST_P(ProductionFaultOnPostgresTest, TheServerStoppedAndStartedAgainIsVoyagerNotAvailable) {
    testing_support::RestartablePostgres server;
    ASSERT_EQ(server.Why(), "");
    // Replaces the database SetUp made, and DSN and prefix have to follow by hand. The update
    // component needs no change, as its factory asks db_ each time. The records added in SetUp do
    // not exist here.
    db_ = std::make_unique<PrivateVoyagerDatabase>(server.Database());
    ASSERT_EQ(db_->Why(), "");
    inputs_.Settings.DSN = db_->Dsn();
    inputs_.Settings.TNP = db_->Prefix();
    AddChangingRecords();
    std::thread restart;
    // Makes a window that stops the server while the run stands at the record and starts it again
    // from another thread. The stop is finished before the run goes on, so the next access to the
    // database is sure to find the server down.
    const auto stopAt = [&](const std::string& id, int downMilliseconds) {
        return ActingWindow(id, [&server, &restart, downMilliseconds](const auto&) {
            ASSERT_TRUE(server.Stop());
            restart = std::thread([&server, downMilliseconds] {
                std::this_thread::sleep_for(std::chrono::milliseconds(downMilliseconds));
                server.Start();
            });
        });
    };
    struct Case {
        const char* Name;
        long StopAt;          // the server stops once the run considers this record
        int DownMilliseconds;
        long Read;            // records counted read by the end of the run
        long UpdatedBefore;   // records of the range updated when the run ends
        long NotUpdated;
        int Restarts;
    } cases[] = {
        // Before six updates: updating is discontinued; the reader waits as the
        // restart policy does (three seconds here) and reads on.
        {"after two updates, down for a moment", kFirst + 2, 1500, kCount, 2, kCount - 2, 0},
        // Down for longer than the wait: the run stops, failed on the
        // database's side.
        {"after two updates, down for long", kFirst + 2, 5000, 4, 2, 1, 0},
        // After six: the wait, a new connection, the same update again; the
        // reader connects afresh once and reads on.
        {"after eight updates", kFirst + 8, 1500, kCount, kCount, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        for (long id = kFirst; id < kFirst + kCount; ++id) {
            for (const char* table : {"AUTH_DATA", "AUTH_HISTORY", "AUTH_MASTER"})
                db_->Exec("DELETE FROM " + db_->Prefix() + table + " WHERE AUTH_ID = ?", {OdbcValue(std::int64_t{id})});
            db_->AddRecord("AUTH", id, ChangingAuthority(id), "2022-06-10 08:00:00");
        }
        NewReportsFolder(std::string("reports ") + c.Name);
        inputs_.Profile.AuthorityNext = std::to_string(kFirst);
        const std::multiset<long> before = Committed();
        ActingWindow window = stopAt(std::to_string(c.StopAt), c.DownMilliseconds);
        ProgressWindow* previous = InstallProgressWindow(&window);
        // Does the work of Perform by hand, because the tick set there would make the wait before
        // a reconnection end long before the server is back.
        inputs_.Source = 5;
        inputs_.Profile.SelectionMethod = 5;
        run_ = std::make_unique<ConversionRun>(inputs_, ConversionRun::EngineFactory{}, FixedTime);
        // Three seconds lie between the two times the server is down: 1.5 seconds are over when
        // the wait ends, 5 seconds are not. Changing the tick means changing those times too.
        run_->WaitTick(std::chrono::milliseconds(500));  // three minutes become three seconds
        const bool ran = run_->Perform();
        InstallProgressWindow(previous);
        // Joined before any assertion can leave the test, because destroying a std::thread that
        // still runs ends the whole program. It also makes sure the server is up again before the
        // database is read.
        if (restart.joinable()) restart.join();
        ASSERT_TRUE(ran);
        EXPECT_EQ(run_->Finished(), c.Restarts == 1);
        EXPECT_EQ(run_->Voyager().UpdaterRestarts, c.Restarts);
        EXPECT_EQ(run_->Counters().RecordsRead, c.Read);
        const std::multiset<long> after = Committed();
        EXPECT_EQ(static_cast<long>(after.size()), c.UpdatedBefore);
        ExpectOnRecord(before, after);
        const std::string debugging = OutIfAny(".Authority.Error.Debugging.txt");
        EXPECT_NE(debugging.find("Abort message: Voyager is not available"), std::string::npos) << debugging;
        const std::string report = Out(".Report.txt");
        EXPECT_EQ(report.find("INCOMPLETE"), std::string::npos) << report;
        if (c.Restarts == 1) {
            EXPECT_NE(debugging.find("Resuming with  1 abort reconstructions"), std::string::npos) << debugging;
            // All thirty were handled, so the next ID is 5031, one past the last.
            EXPECT_EQ(StoredNextId(), std::to_string(kFirst + kCount));
            continue;
        }
        EXPECT_TRUE(run_->Flags().UpdatesDiscontinued);
        EXPECT_NE(debugging.find("ALL UPDATES FAIL"), std::string::npos);
        // The record whose update failed is the next run's first.
        EXPECT_EQ(StoredNextId(), std::to_string(c.StopAt));
        EXPECT_NE(report.find("* THE RUN FAILED on the side of the Voyager database, not of its files: "),
                  std::string::npos)
            << report;
        // The two sides are equal when the message is absent exactly in the case where all thirty
        // records were read.
        EXPECT_EQ(report.find("* THE RUN STOPPED: Voyager could not be read: Voyager is not available") ==
                      std::string::npos,
                  c.Read == kCount)
            << report;
        EXPECT_NE(report.find("* " + std::to_string(c.NotUpdated) +
                              " changed records were NOT updated in Voyager (see the update-failure files); "
                              "updating was discontinued"),
                  std::string::npos)
            << report;
    }
}

TEST_P(ProductionFaultOnPostgresTest, AnAccountThatMayOnlyReadUpdatesNothingAndTheNextRunTakesEveryRecordAgain) {
    AddChangingRecords();
    // The prefix is the schema name followed by a dot, which GRANT does not take.
    const std::string schema = db_->Prefix().substr(0, db_->Prefix().size() - 1);
    // Roles belong to the whole PostgreSQL server and not to one database, so the process ID keeps
    // test programs that run side by side from using the same name.
    const std::string reader = "qm_reader_" + std::to_string(::getpid());
    db_->Exec("CREATE ROLE " + reader + " LOGIN");
    db_->Exec("GRANT USAGE ON SCHEMA " + schema + " TO " + reader);
    db_->Exec("GRANT SELECT ON ALL TABLES IN SCHEMA " + schema + " TO " + reader);
    inputs_.Settings.UID = reader;
    // Both sides must use the restricted account: the settings give it to the reader, and this
    // factory to the update component.
    inputs_.UpdaterFactory = [this, reader] {
        VoyagerDatabaseTarget target = db_->Target();
        target.UID = reader;
        return std::make_unique<VoyagerUpdaterStandIn>(target, faults_);
    };
    const bool ran = Perform(5);
    // Done before the assertions so that the role does not outlive a failed test. PostgreSQL
    // refuses to drop a role that still holds rights, so those go first.
    db_->Exec("DROP OWNED BY " + reader);
    db_->Exec("DROP ROLE " + reader);
    ASSERT_TRUE(ran);
    EXPECT_FALSE(run_->Finished());
    EXPECT_TRUE(Committed().empty());
    EXPECT_EQ(run_->Counters().AuthorityUpdateFailures, kCount);
    // Not one record was updated, so the next run has to begin where this one did.
    EXPECT_EQ(StoredNextId(), std::to_string(kFirst));
    // No empty list or archive is left, or named.
    EXPECT_FALSE(fs::exists(reports_ + "QUILLMARK." + kStamp + ".UpdatedInVoyager.txt"));
    EXPECT_FALSE(fs::exists(reports_ + "QUILLMARK." + kStamp + ".BeforeArchive.mrc"));
    const std::string failed = "The run failed on the side of the Voyager database, not of its files: " +
                               std::to_string(kCount) +
                               " changed records were not updated in Voyager (updating was discontinued: authority "
                               "record " +
                               std::to_string(kFirst) + " was not replaced";
    EXPECT_NE(run_->Summary().find(failed), std::string::npos) << run_->Summary();
    ASSERT_FALSE(prompts_.messages.empty());
    EXPECT_NE(prompts_.messages.back().find(failed), std::string::npos) << prompts_.messages.back();
    // The output holds every record: no file failed.
    const std::string report = Out(".Report.txt");
    EXPECT_EQ(report.find("could not be written"), std::string::npos) << report;
    EXPECT_EQ(report.find("INCOMPLETE"), std::string::npos) << report;
    EXPECT_EQ(report.find("UpdatedInVoyager"), std::string::npos) << report;
    EXPECT_NE(report.find("      30\trecords written to output files"), std::string::npos) << report;
}

TEST_P(ProductionFaultTest, ARunThatCannotConnectFailsAndItsReportNamesOnlyFilesItWrote) {
    AddChangingRecords();
    inputs_.Profile.VoyagerAuthorityIDs = IdFile("ids.txt", "5001\n5002\n");
    // A data source of the PostgreSQL test server's with a port nothing listens on.
    const std::string ini = std::getenv("ODBCINI");
    const std::string shared = ReadFile(testing_support::VoyagerDatabaseFolder() / "odbc.ini");
    // Finds the section first and then its server line. Without the section the search starts at
    // npos and gives npos too, which the next assertion reports.
    const std::size_t server = shared.find("Servername=", shared.find("[voytest_pg]"));
    ASSERT_NE(server, std::string::npos);
    // Keeps the existing data sources and adds one that has the right server, copied with its line
    // end, and the wrong port.
    WriteFile(dir_ / "odbc.ini", ReadFile(ini) + "\n[voytest_wrong_port]\nDriver=QuillmarkPostgreSQL\n" +
                                     shared.substr(server, shared.find('\n', server) - server + 1) +
                                     "Port=1\nDatabase=voyager\nUsername=voyager\n\n");
    ::setenv("ODBCINI", (dir_ / "odbc.ini").c_str(), 1);
    struct Case {
        const char* Name;
        int Source;
        std::function<void()> Break;
        std::vector<std::string> Named;     // the update files the report names
        std::vector<std::string> NotNamed;
        const char* Reason;  // in the report's line and the message, on one line
    } cases[] = {
        {"the reader", 1, [&] { inputs_.Settings.DSN = "voytest_no_such_source"; }, {},
         {".UpdatedInVoyager.txt", ".UpdateFailure.Authority.txt", ".UpdateFailure.Bibliographic.txt"},
         "Voyager could not be read: Voyager is not available: Could not connect to the data source "
         "\"voytest_no_such_source\""},
        {"a wrong port", 1, [&] { inputs_.Settings.DSN = "voytest_wrong_port"; }, {},
         {".UpdatedInVoyager.txt", ".UpdateFailure.Authority.txt", ".UpdateFailure.Bibliographic.txt"},
         "Voyager could not be read: Voyager is not available: Could not connect to the data source "
         "\"voytest_wrong_port\""},
        {"the update component", 5, [&] { faults_->ConnectResultOnCall = {{1, kUpdaterNoDatabase}}; },
         {".UpdateFailure.Authority.txt"}, {".UpdatedInVoyager.txt", ".UpdateFailure.Bibliographic.txt"},
         "30 changed records were not updated in Voyager (updating was discontinued: the update component could "
         "not connect (result 2))"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        NewReportsFolder(std::string("reports ") + c.Name);
        // Comes directly before the run; after the checks the data source and the faults are put
        // right again, so that no case inherits the trouble of the one before.
        c.Break();
        ASSERT_TRUE(Perform(c.Source));
        EXPECT_FALSE(run_->Finished());
        EXPECT_TRUE(Committed().empty());
        const std::string report = Out(".Report.txt");
        for (const std::string& suffix : c.Named) {
            EXPECT_NE(report.find(reports_ + "QUILLMARK." + kStamp + suffix), std::string::npos) << suffix;
            EXPECT_TRUE(fs::exists(reports_ + "QUILLMARK." + kStamp + suffix)) << suffix;
        }
        for (const std::string& suffix : c.NotNamed) {
            EXPECT_EQ(report.find(suffix), std::string::npos) << suffix << "\n" << report;
            EXPECT_FALSE(fs::exists(reports_ + "QUILLMARK." + kStamp + suffix)) << suffix;
        }
        // The database failed, not a file.
        const std::string said = "* THE RUN FAILED on the side of the Voyager database, not of its files: " +
                                 std::string(c.Reason);
        const std::size_t at = report.find(said);
        ASSERT_NE(at, std::string::npos) << report;
        // The first line feed after the message must belong to its carriage return and line feed.
        // A bare line feed inside a driver's text would come earlier and break the report's line.
        EXPECT_EQ(report.find('\n', at), report.find("\r\n", at) + 1) << "one line";
        EXPECT_EQ(report.find("could not be written"), std::string::npos) << report;
        EXPECT_EQ(report.find("INCOMPLETE"), std::string::npos) << report;
        ASSERT_FALSE(prompts_.messages.empty());
        EXPECT_EQ(prompts_.messages.back().rfind(
                      "The run failed on the side of the Voyager database, not of its files: " + std::string(c.Reason), 0),
                  0u)
            << prompts_.messages.back();
        inputs_.Settings.DSN = db_->Dsn();
        *faults_ = {};
    }
    ::setenv("ODBCINI", ini.c_str(), 1);
    EXPECT_EQ(StoredNextId(), std::to_string(kFirst));
}

// A cataloguer edits a record and commits while the run reaches it: the run's
// update waits for the edit's commit, finds the record changed since it was
// read, and lists it as not updated with the reason; the edit stays.
TEST_P(ProductionFaultTest, AnEditCommittedWhileTheRunReachesTheRecordIsNeverOverwritten) {
    AddChangingRecords();
    // The record of the twentieth update call, 5020, which is the number the fault below is tied
    // to.
    const long edited = kFirst + 19;
    const std::string edit = MakeRecord("z ", std::to_string(edited), {{"100", "1 ", "\x1F" "aEdited, by a cataloguer"}});
    VoyagerUpdaterConnection editor;
    // Declared after the connection it uses, so that it is destroyed, and thereby joined, before
    // that connection goes.
    std::jthread committer;
    // The edit is begun but left uncommitted just before the run asks for its lock. The second
    // thread commits only when somebody is seen waiting on the table, so the meeting does not
    // depend on timing. Committing here directly would mean the run never had to wait.
    faults_->BeforeLockOnCall = {{20, [&] {
                                      db_->BeginEdit(editor, edited, edit);
                                      committer = std::jthread([&] {
                                          db_->UntilWaitingOnLock("AUTH_MASTER");
                                          editor.Commit();
                                      });
                                  }}};
    const bool ran = Perform(5);
    if (committer.joinable()) committer.join();
    ASSERT_TRUE(ran);
    EXPECT_EQ(db_->StoredRecord("AUTH", edited), edit);
    EXPECT_EQ(HistoryRows("AUTH", edited), 2);  // its creation and the edit
    // The cataloguer's edit also leaves a history row, but not under the operator name of the
    // runs, so 5020 is not expected among their updates.
    std::multiset<long> expected;
    for (long id = kFirst; id < kFirst + kCount; ++id)
        if (id != edited) expected.insert(id);
    EXPECT_EQ(Committed(), expected);
    ExpectOnRecord({}, expected);
    EXPECT_EQ(Out(".UpdateFailure.Authority.txt"),
              std::to_string(edited) + "\tA\t7 changed in Voyager since it was read\r\n");
    // The ten records after 5020 were updated, yet the next ID goes back to the first one that was
    // not.
    EXPECT_EQ(StoredNextId(), std::to_string(edited));
    EXPECT_FALSE(run_->Finished());
    const std::string report = Out(".Report.txt");
    EXPECT_NE(report.find("      29\tauthority records successfully updated in Voyager"), std::string::npos) << report;
    EXPECT_NE(report.find("       1\tauthority records NOT updated in Voyager"), std::string::npos) << report;
}

// Two runs at once over one range, each reading every record before either
// updates it: each record is updated once, by one of them, and listed by the
// run that updated it; the other lists it as changed since it was read.
TEST_P(ProductionFaultTest, TwoRunsOverOneRangeNeverUpdateARecordTwice) {
    AddChangingRecords();
    // Both runs meet at each record once they have read it.
    auto* arrived = static_cast<std::atomic<int>*>(::mmap(nullptr, sizeof(std::atomic<int>) * kCount,
                                                          PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(arrived, MAP_FAILED);
    // The mapping is raw memory, so each atomic has to be constructed in place, and before the
    // first fork.
    for (long i = 0; i < kCount; ++i) new (&arrived[i]) std::atomic<int>(0);
    // Holds each run at a record until the other has read it too. Without it one run could be far
    // ahead, and the second would read records already updated and find nothing to change.
    class MeetingWindow final : public ProgressWindow {
    public:
        explicit MeetingWindow(std::atomic<int>* arrived) : arrived_(arrived) {}
        void Show(const ProgressWindowState&, std::function<void()>) override {}
        void Update(const ProgressWindowState& state) override {
            const std::string& line = state.VoyagerLines[3];
            // Update may come several times for one record. Without the comparison one run could
            // raise the counter to two alone and go on without the other.
            if (line.rfind("Considering: ", 0) != 0 || line == last_) return;
            last_ = line;
            // "Considering: " has 13 characters, so the ID starts there; 5001 gives index 0 and
            // 5030 index 29.
            const long index = std::stol(line.substr(13)) - kFirst;
            if (index < 0 || index >= kCount) return;
            ++arrived_[index];
            // Waits at most about ten seconds, so that a run whose partner has died goes on and
            // the test fails by its checks instead of hanging.
            for (int i = 0; i < 10000 && arrived_[index] < 2; ++i) ::usleep(1000);
        }
        void Close() override {}

    private:
        std::atomic<int>* arrived_;
        std::string last_;
    };
    std::vector<pid_t> children;
    for (int run = 0; run < 2; ++run) {
        NewReportsFolder("reports" + std::to_string(run));
        // Each run has its own details file, or the two would overwrite each other's next ID and
        // neither could be checked.
        details_ = (dir_ / ("Details" + std::to_string(run) + ".INI")).string();
        inputs_.DetailsFile = details_;
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            MeetingWindow window(arrived);
            InstallProgressWindow(&window);
            Perform(5);
            std::_Exit(0);
        }
        children.push_back(child);
    }
    for (pid_t child : children) {
        int status = 0;
        ::waitpid(child, &status, 0);
        // False for a child ended by a signal, so a crash in a run is not taken for a quiet end.
        EXPECT_TRUE(WIFEXITED(status)) << status;
    }
    ::munmap(arrived, sizeof(std::atomic<int>) * kCount);
    const std::multiset<long> after = Committed();
    EXPECT_EQ(after.size(), static_cast<std::size_t>(kCount));
    // Collects both lists with repeats. Being equal to the history rows means that each update is
    // listed by exactly one run.
    std::multiset<long> listedByBoth;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        reports_ = (dir_ / ("reports" + std::to_string(run))).string() + "/";
        details_ = (dir_ / ("Details" + std::to_string(run) + ".INI")).string();
        std::istringstream list(OutIfAny(".UpdatedInVoyager.txt"));
        std::string line;
        std::set<long> listed;
        while (std::getline(list, line)) {
            EXPECT_EQ(line, std::to_string(std::stol(line)) + "\tA\r");
            listed.insert(std::stol(line));
            listedByBoth.insert(std::stol(line));
        }
        // Both runs use the same operator name, so the history cannot say which of them made an
        // update. Each run is therefore held to its own list, and its next ID may not pass a
        // record it failed to update.
        ExpectOnRecord({}, std::multiset<long>(listed.begin(), listed.end()));
        std::istringstream failures(OutIfAny(".UpdateFailure.Authority.txt"));
        while (std::getline(failures, line)) {
            const long id = std::stol(line);
            EXPECT_EQ(line, std::to_string(id) + "\tA\t7 changed in Voyager since it was read\r");
            EXPECT_FALSE(listed.count(id)) << id;
        }
    }
    EXPECT_EQ(listedByBoth, after);
}

// The update component's connection is lost while it commits: the record
// stays listed, not verified, until reading it back says what became of it.
TEST_P(ProductionFaultTest, ACommitThatGotNoAnswerIsSettledByReadingTheRecordBack) {
    AddChangingRecords();
    // Committed, and the answer lost: listed as updated.  Before six updates no
    // restart is allowed: updating stops after it.
    faults_->OnUpdateCall = {{3, VoyagerUpdaterFault::LoseCommitAnswer}};
    ASSERT_TRUE(Perform(5));
    EXPECT_EQ(Committed(), (std::multiset<long>{kFirst, kFirst + 1, kFirst + 2}));
    ExpectOnRecord({}, Committed());
    // The third line has no remark left: the reading showed the new record stored, so the doubt
    // noted during the commit was taken back.
    EXPECT_EQ(OutIfAny(".UpdatedInVoyager.txt"), "5001\tA\r\n5002\tA\r\n5003\tA\r\n");
    EXPECT_EQ(run_->Counters().AuthorityUpdates, 3);
    EXPECT_TRUE(run_->Flags().UpdatesDiscontinued);
    EXPECT_EQ(StoredNextId(), std::to_string(kFirst + 3));
    EXPECT_NE(Out(".Authority.Error.Debugging.txt").find("was committed; whether it was stored is not known"),
              std::string::npos);
}

TEST_P(ProductionFaultOnPostgresTest, AConnectionKilledInsideTheCommitIsSettledByReadingTheRecordBack) {
    AddChangingRecords();
    struct Case {
        const char* Name;
        int KilledAt;                 // the update call whose connection is ended before its commit
        std::multiset<long> Updated;  // by the end of the run
        const char* Failures;
    } cases[] = {
        // Before six updates: no restart; the record read back is the one
        // replaced, so it is listed as not updated.
        {"third update", 3, {5001, 5002}, "5003\tA\tfailing all: the connection was lost during the commit; the "
                                          "record was not stored\r\n"},
        // After six: a new connection, the record read back unchanged, the
        // update made again.
        {"eighth update", 8, {}, ""},
    };
    // Fills in the second case, where all thirty records end up updated, since a brace list would
    // have to name them one by one.
    for (long id = kFirst; id < kFirst + kCount; ++id) cases[1].Updated.insert(id);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        for (long id = kFirst; id < kFirst + kCount; ++id) {
            for (const char* table : {"AUTH_DATA", "AUTH_HISTORY", "AUTH_MASTER"})
                db_->Exec("DELETE FROM " + db_->Prefix() + table + " WHERE AUTH_ID = ?", {OdbcValue(std::int64_t{id})});
            db_->AddRecord("AUTH", id, ChangingAuthority(id), "2022-06-10 08:00:00");
        }
        *faults_ = {};
        bool killed = false;
        // Ends the connection that holds the lock on the master row when all is written but not
        // committed, so the database rolls the update back. The flag shows that a connection was
        // really found; without it the case could pass with no fault at all.
        faults_->BeforeCommitOnCall = {{c.KilledAt, [&] { killed = db_->TerminateLockHolder("AUTH_MASTER"); }}};
        NewReportsFolder(std::string("reports ") + c.Name);
        inputs_.Profile.AuthorityNext = std::to_string(kFirst);
        ASSERT_TRUE(Perform(5));
        EXPECT_TRUE(killed);
        EXPECT_EQ(Committed(), c.Updated);
        ExpectOnRecord({}, c.Updated);
        // Compares only the beginning of the file: in the first case the records after 5003 follow
        // with lines of their own.
        EXPECT_EQ(OutIfAny(".UpdateFailure.Authority.txt").substr(0, std::string(c.Failures).size()), c.Failures);
        EXPECT_EQ(OutIfAny(".UpdatedInVoyager.txt").find("not verified"), std::string::npos);
        EXPECT_NE(Out(".Authority.Error.Debugging.txt").find("Abort message: Voyager is not available: the connection "
                                                             "was lost while authority record " +
                                                             std::to_string(kFirst + c.KilledAt - 1) + " was committed"),
                  std::string::npos)
            << Out(".Authority.Error.Debugging.txt");
    }
}

// A run file made unwritable mid-run: the record in hand was read, and the
// report says what became of it; the counts are the database's.
TEST_P(ProductionFaultTest, TheRecordInHandAfterARunFileFailureIsReportedAsWhatBecameOfIt) {
    AddChangingRecords();
    // The twenty-first record, 5021, so twenty updates lie behind it when the fault strikes.
    const long inHand = kFirst + 20;
    // Replaces the run's file by a folder: the file is kept aside.
    const auto takeAway = [this](const std::string& suffix) {
        const std::string path = reports_ + "QUILLMARK." + kStamp + suffix;
        fs::rename(path, path + ".aside");
        fs::create_directories(path);
    };
    struct Case {
        const char* Name;
        std::function<void()> Break;
        long Updated;
        const char* Said;
    } cases[] = {
        {"the before archive, before the update", [&] { faults_->BeforeLockOnCall.clear(); }, 20,
         "which was read from Voyager and not updated"},
        {"the updated list, after the commit",
         [&] { faults_->AfterCommitOnCall = {{21, [&] { takeAway(".UpdatedInVoyager.txt"); }}}; }, 21,
         "which was read from Voyager and updated there"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        for (long id = kFirst; id < kFirst + kCount; ++id) {
            for (const char* table : {"AUTH_DATA", "AUTH_HISTORY", "AUTH_MASTER"})
                db_->Exec("DELETE FROM " + db_->Prefix() + table + " WHERE AUTH_ID = ?", {OdbcValue(std::int64_t{id})});
            db_->AddRecord("AUTH", id, ChangingAuthority(id), "2022-06-10 08:00:00");
        }
        *faults_ = {};
        // Has to come after the faults were reset, or the reset would remove what it sets.
        c.Break();
        NewReportsFolder(std::string("reports ") + c.Name);
        inputs_.Profile.AuthorityNext = std::to_string(kFirst);
        // Acts in the first case alone, before the before-image is written, so the update is never
        // begun. In the second case the fault after the commit does the work and this window
        // changes nothing.
        ActingWindow window(std::to_string(inHand), [&](const auto&) {
            if (c.Updated == 20) takeAway(".BeforeArchive.mrc");
        });
        ProgressWindow* before = InstallProgressWindow(&window);
        const bool ran = Perform(5);
        InstallProgressWindow(before);
        ASSERT_TRUE(ran);
        EXPECT_FALSE(run_->Finished());
        EXPECT_EQ(static_cast<long>(Committed().size()), c.Updated);
        EXPECT_EQ(run_->Counters().AuthorityUpdates, c.Updated);
        // The same ID in both cases, even where 5021 was updated: a record whose files could not
        // be completed does not count as handled.
        EXPECT_EQ(StoredNextId(), std::to_string(inHand));
        const std::string report = Out(".Report.txt");
        EXPECT_EQ(report.find("could not be read from Voyager"), std::string::npos) << report;
        EXPECT_NE(report.find("* The run stopped at record ID " + std::to_string(inHand) + ", " + c.Said),
                  std::string::npos)
            << report;
        EXPECT_NE(report.find("* WORK STOPPED because a file of the run could not be written"), std::string::npos);
        // The report sets its counts right-aligned in eight columns, so 20 is preceded by six
        // blanks.
        EXPECT_NE(report.find(std::string(8 - std::to_string(c.Updated).size(), ' ') + std::to_string(c.Updated) +
                              "\tauthority records successfully updated in Voyager"),
                  std::string::npos)
            << report;
    }
}

// The tests belong to the fixture named in TEST_P, and derived fixtures do not repeat those of
// their base. Each fixture therefore needs an instantiation of its own, and one added without it
// runs no tests.
INSTANTIATE_TEST_SUITE_P(Each, ProductionFaultTest, ::testing::ValuesIn(testing_support::VoyagerTestDatabases()),
                         testing_support::DatabaseName);
// Position 1 in the list of test databases has to stay PostgreSQL, as position 0 has to stay
// SQLite for the fixture with the update limit.
INSTANTIATE_TEST_SUITE_P(PostgreSQL, ProductionFaultOnPostgresTest,
                         ::testing::Values(testing_support::VoyagerTestDatabases()[1]), testing_support::DatabaseName);

INSTANTIATE_TEST_SUITE_P(Each, VoyagerRunTest, ::testing::ValuesIn(testing_support::VoyagerTestDatabases()),
                         testing_support::DatabaseName);
INSTANTIATE_TEST_SUITE_P(SQLite, VoyagerRunOnOneDatabaseTest,
                         ::testing::Values(testing_support::VoyagerTestDatabases()[0]), testing_support::DatabaseName);

}  // namespace
}  // namespace quillmark
