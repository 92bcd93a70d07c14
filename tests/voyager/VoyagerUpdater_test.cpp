// The stand-in for the Voyager update component on both test databases: a record
// replaced as Voyager stores it and read back whole by the reader, the records it
// refuses, and the faults a test can order, each leaving the database untouched.
#include "voyager/VoyagerUpdaterStandIn.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>

#include "platform/Error.h"
#include "support/ConfigDir.h"
#include "support/MarcBytes.h"
#include "voyager/ReriRevazoDuvov7.h"
#include "voyager/VoyagerUpdaterTestDatabase.h"

namespace quillmark {
namespace {

using testing_support::PrivateVoyagerDatabase;
using testing_support::TestDatabase;

// A record of (tag, data) fields, leader/06 as given.
std::string MakeRecord(char kind, const std::vector<std::pair<std::string, std::string>>& fields) {
    // Six characters stand before kind, which puts it at leader/06; with the 17 after it the
    // leader has its fixed 24 characters, a length that a change here must keep.
    return testing_support::MakeRecord(fields, std::string("00000n") + kind + "m a2200000n  4500");
}

// An authority record of about 2,500 octets: three segments.
std::string LongAuthority(long id, const std::string& note) {
    // The literal is split after \x1F because the a that follows is a hex digit too and would be
    // read as part of the escape.
    std::vector<std::pair<std::string, std::string>> fields{{"001", std::to_string(id)},
                                                            {"100", "1 \x1F" "aTester, Tess"}};
    // Each letter of the note counts sixteen times in the record's length, so a note of some
    // thirty letters pushes the record into a fourth segment.
    for (int i = 0; i < 16; ++i) fields.push_back({"670", "  \x1F" "a" + note + " " + std::string(140, 'x')});
    return MakeRecord('z', fields);
}

class UpdaterTest : public ::testing::WithParamInterface<TestDatabase>, public testing_support::ConfigDirTest {
protected:
    void SetUp() override {
        ConfigDirTest::SetUp();
        db_ = std::make_unique<PrivateVoyagerDatabase>(GetParam());
        if (!db_->Why().empty()) FAIL() << "the " << GetParam().Name << " test database is missing: " << db_->Why();
        faults_ = std::make_shared<VoyagerUpdaterFaults>();
        updater_ = std::make_unique<VoyagerUpdaterStandIn>(db_->Target(), faults_);
        // A fixed clock gives updates a known date, later than the dates that AddRecord and
        // BeginEdit store in these tests.
        updater_->Clock([] { return OdbcTimestamp{2024, 6, 1, 12, 30, 15}; });
        reader_.DSN(db_->Dsn());
        reader_.TableNamePrefix(db_->Prefix());
        reader_.uID("voyager");
        reader_.PWD("unused");
    }
    void TearDown() override {
        // The reader and the updater go before the copy: destroying db_ drops the schema or
        // deletes the file, and DROP SCHEMA would wait for locks that an open transaction still
        // held.
        reader_.Disconnect();
        updater_.reset();
        db_.reset();
        ConfigDirTest::TearDown();
    }
    std::int32_t Connect(const std::string& signon = "cat1", const std::string& password = "secret") {
        std::int32_t result = -1;
        updater_->Connect("", signon, password, result);
        return result;
    }
    // Returns the component's result code; the -1 remains if it sets none, and an Error passes
    // through to the test. The date is the one the reader got with the record, and 12 is the
    // location that the history row must show.
    std::int32_t UpdateAuthority(long id, const std::string& record, double date) {
        std::string t1, t2;
        std::int32_t result = -1;
        updater_->UpdateAuthorityRecord(static_cast<std::int32_t>(id), record, date, 12, t1, t2, result);
        return result;
    }
    // The query must return a row, as COUNT(*) does even when nothing matches; a null counts as 0.
    long Count(const std::string& sql) { return std::stol(db_->Query(sql)[0][0].value_or("0")); }

    std::unique_ptr<PrivateVoyagerDatabase> db_;
    std::shared_ptr<VoyagerUpdaterFaults> faults_;
    // A pointer, so that a test can put a new component in its place after a lost connection.
    std::unique_ptr<VoyagerUpdaterStandIn> updater_;
    ReriRevazoDuvov7 reader_;
};

// The longer note takes the record from three segments to four, and the second update takes it
// back to three, so both an added segment and a leftover one would show up in the read-back.
TEST_P(UpdaterTest, ReplacesARecordAsVoyagerStoresIt) {
    const std::string before = LongAuthority(900, "Before");
    db_->AddRecord("AUTH", 900, before, "2020-01-02 03:04:05");
    reader_.RetrieveAuthRecord("900");
    ASSERT_EQ(reader_.AuthRecord(), before);
    ASSERT_EQ(Connect(), 0);
    const std::string after = LongAuthority(900, "After, a little longer than before");
    ASSERT_EQ(UpdateAuthority(900, after, reader_.AuthDateLastModifiedVB()), 0);

    EXPECT_EQ(db_->StoredRecord("AUTH", 900), after);
    const auto segments = db_->Query("SELECT SEQNUM FROM " + db_->Prefix() + "AUTH_DATA WHERE AUTH_ID = 900 ORDER BY SEQNUM");
    // Rounds up to whole segments of 990 octets: 990 octets give 1979 / 990 = 1, and 991 give 1980
    // / 990 = 2.
    EXPECT_EQ(segments.size(), (after.size() + 989) / 990);
    // AddRecord wrote the creation row with action type 1; leaving it out must leave just the
    // update's own row.
    const auto history = db_->Query("SELECT OPERATOR_ID, ACTION_TYPE_ID, LOCATION_ID FROM " + db_->Prefix() +
                                    "AUTH_HISTORY WHERE AUTH_ID = 900 AND ACTION_TYPE_ID <> 1");
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0][0].value_or(""), "cat1");
    EXPECT_EQ(history[0][1].value_or(""), "2");
    EXPECT_EQ(history[0][2].value_or(""), "12");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM " + db_->Prefix() + "AUTH_MASTER WHERE AUTH_ID = 900 AND UPDATE_DATE IS NOT NULL"), 1);

    // The reader sees the new record and its new date, so a second update goes through.
    reader_.RetrieveAuthRecord("900");
    EXPECT_EQ(reader_.AuthRecord(), after);
    // The expected time is the one SetUp gave the clock; the tolerance allows for rounding in a
    // floating-point date.
    EXPECT_NEAR(reader_.AuthDateLastModifiedVB(), ReriRevazoDuvov7::TextToDate("2024-06-01 12:30:15"), 1e-6);
    // This passes only with the date just read: the first update changed it, so the earlier one
    // would now count as a change by someone else.
    EXPECT_EQ(UpdateAuthority(900, before, reader_.AuthDateLastModifiedVB()), 0);
    EXPECT_EQ(db_->StoredRecord("AUTH", 900), before);
}

TEST_P(UpdaterTest, ReplacesABibliographicRecordWithItsLibraryAndSuppression) {
    const std::string before = MakeRecord('a', {{"001", "901"}, {"245", "10\x1F" "aOld title"}});
    db_->AddRecord("BIB", 901, before, "2021-05-05 05:05:05");
    ASSERT_EQ(Connect(), 0);
    reader_.RetrieveBibRecord("901");
    const std::string after = MakeRecord('a', {{"001", "901"}, {"245", "10\x1F" "aNew title"}});
    std::string t1, t2;
    std::int32_t result = -1;
    // After the date come library 9, location 12 and the suppression flag. AddRecord stored
    // library 5 and 'N', so the 9 and 'Y' checked below can come only from this call.
    updater_->UpdateBibliographicRecord(901, after, reader_.BibDateLastModifiedVB(), 9, 12, true, t1, t2, result);
    ASSERT_EQ(result, 0) << t1;
    EXPECT_EQ(db_->StoredRecord("BIB", 901), after);
    const auto master =
        db_->Query("SELECT LIBRARY_ID, SUPPRESS_IN_OPAC FROM " + db_->Prefix() + "BIB_MASTER WHERE BIB_ID = 901");
    EXPECT_EQ(master[0][0].value_or(""), "9");
    EXPECT_EQ(master[0][1].value_or(""), "Y");
}

TEST_P(UpdaterTest, ConnectNeedsASignonThatIsACatalogingOperator) {
    EXPECT_EQ(Connect("", "secret"), kUpdaterNoSignon);
    EXPECT_EQ(Connect("cat1", ""), kUpdaterNoSignon);
    EXPECT_EQ(Connect("nobody", "secret"), kUpdaterUnknownOperator);
    // Pasted into the SQL text, this sign-on would make the condition true for other operators'
    // rows; it has to be compared as a plain value and so be unknown.
    EXPECT_EQ(Connect("x' OR '1'='1", "secret"), kUpdaterUnknownOperator);
    EXPECT_EQ(Connect(), 0);
}

TEST_P(UpdaterTest, ConnectRefusesATablePrefixThatIsNoOwnerName) {
    // The three prefixes are an owner with more SQL behind it, two owners in a row, and an owner
    // without its closing dot.
    for (const std::string& prefix : {db_->Prefix() + "CAT_OPERATOR; --", std::string("x.y."), std::string("main")}) {
        SCOPED_TRACE(prefix);
        VoyagerDatabaseTarget target = db_->Target();
        target.TableNamePrefix = prefix;
        VoyagerUpdaterStandIn updater(target, faults_);
        std::int32_t result = -1;
        updater.Connect("", "cat1", "secret", result);
        EXPECT_EQ(result, kUpdaterBadPrefix);
        std::string t1, t2;
        // With no accepted Connect the update must throw; returning a code, even one that refuses
        // the one-letter record, fails the test.
        EXPECT_THROW(updater.UpdateAuthorityRecord(1, "x", 0, 12, t1, t2, result), Error);
    }
}

TEST_P(UpdaterTest, RefusesRecordsItMustNotStoreAndLeavesTheDatabaseAsItWas) {
    const std::string stored = LongAuthority(902, "Stored");
    db_->AddRecord("AUTH", 902, stored, "2020-01-02 03:04:05");
    reader_.RetrieveAuthRecord("902");
    const double date = reader_.AuthDateLastModifiedVB();
    ASSERT_EQ(Connect(), 0);
    const std::string good = LongAuthority(902, "Good");
    std::string cut = good.substr(0, good.size() - 10);
    // Each case is meant to trip one check, so that its code tells which one refused. The second
    // swaps only the last octet for a space, which keeps the length right; the third has 903 in
    // its 001 but is sent for 902.
    struct Case {
        const char* Name;
        long Id;
        std::string Record;
        double Date;
        std::int32_t Result;
    } cases[] = {
        {"a record cut short", 902, cut, date, kUpdaterNotWhole},
        {"a record without its end mark", 902, good.substr(0, good.size() - 1) + " ", date, kUpdaterNotWhole},
        {"an 001 naming another record", 902, LongAuthority(903, "Other"), date, kUpdaterOtherRecord},
        {"an ID without a master row", 904, LongAuthority(904, "None"), 0, kUpdaterNoSuchRecord},
        {"a record changed since it was read", 902, good, date - 1.0, kUpdaterChangedMeanwhile},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UpdateAuthority(c.Id, c.Record, c.Date), c.Result) << c.Name;
        EXPECT_EQ(db_->StoredRecord("AUTH", 902), stored) << c.Name;
    }
    // The one row is the creation row from AddRecord: no refused update may leave a trace in the
    // history either.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM " + db_->Prefix() + "AUTH_HISTORY WHERE AUTH_ID = 902"), 1);
}

TEST_P(UpdaterTest, OrderedFaultsLeaveTheRecordUntouched) {
    const std::string stored = LongAuthority(905, "Stored");
    db_->AddRecord("AUTH", 905, stored, "2020-01-02 03:04:05");
    reader_.RetrieveAuthRecord("905");
    const double date = reader_.AuthDateLastModifiedVB();
    const std::string changed = LongAuthority(905, "Changed");
    // The keys are numbers of update calls, counted from 1, so the next three calls meet these
    // faults in this order.
    faults_->OnUpdateCall = {{1, VoyagerUpdaterFault::Refuse},
                             {2, VoyagerUpdaterFault::TimeOut},
                             {3, VoyagerUpdaterFault::LoseConnection}};
    ASSERT_EQ(Connect(), 0);

    EXPECT_EQ(UpdateAuthority(905, changed, date), kUpdaterRefused);
    try {
        UpdateAuthority(905, changed, date);
        ADD_FAILURE() << "a time-out raises an error";
    } catch (const Error& e) {
        // The message is what tells the two errors apart: a time-out must not say that Voyager is
        // not available, while the lost connection below must.
        EXPECT_EQ(std::string(e.what()).find(kVoyagerNotAvailable), std::string::npos) << e.what();
    }
    try {
        UpdateAuthority(905, changed, date);
        ADD_FAILURE() << "a lost connection raises an error";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find(kVoyagerNotAvailable), std::string::npos) << e.what();
    }
    EXPECT_EQ(db_->StoredRecord("AUTH", 905), stored);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM " + db_->Prefix() + "AUTH_HISTORY WHERE AUTH_ID = 905"), 1);
    // The lost connection stays lost until a new component connects.
    EXPECT_THROW(UpdateAuthority(905, changed, date), Error);
    // The new component shares faults_, yet its update has to succeed: the orders for calls 1 to 3
    // are used up and must not start over. The date read at the start still holds, because nothing
    // was stored in between.
    updater_ = std::make_unique<VoyagerUpdaterStandIn>(db_->Target(), faults_);
    ASSERT_EQ(Connect(), 0);
    EXPECT_EQ(UpdateAuthority(905, changed, date), 0);
    EXPECT_EQ(db_->StoredRecord("AUTH", 905), changed);
}

TEST_P(UpdaterTest, AnotherWritersChangeIsNeverOverwritten) {
    const std::string stored = LongAuthority(906, "Stored");
    const std::string edited = LongAuthority(906, "Edited by a cataloguer");
    const std::string ours = LongAuthority(906, "Changed by the run");
    struct Case {
        const char* Name;
        bool CommitWhileTheUpdateWaits;  // else committed before the update locks
    } cases[] = {{"committed before the lock", false}, {"committed while the update waits for the lock", true}};
    ASSERT_EQ(Connect(), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Both passes use record 906, so the rows of the first, with the editor's history row,
        // must go before it is added again; otherwise the count at the end would be wrong.
        for (const char* table : {"AUTH_DATA", "AUTH_HISTORY", "AUTH_MASTER"})
            db_->Exec("DELETE FROM " + db_->Prefix() + table + " WHERE AUTH_ID = 906");
        db_->AddRecord("AUTH", 906, stored, "2020-01-02 03:04:05");
        reader_.RetrieveAuthRecord("906");
        const double date = reader_.AuthDateLastModifiedVB();
        // Declared before the thread that commits on it: locals are destroyed in reverse order, so
        // the jthread is joined before its connection goes away.
        VoyagerUpdaterConnection editor;
        std::jthread committer;
        // UpdateCalls + 1 is the coming call, whichever pass this is.
        faults_->BeforeLockOnCall = {{faults_->UpdateCalls + 1, [&] {
                                          db_->BeginEdit(editor, 906, edited);
                                          if (!c.CommitWhileTheUpdateWaits) return editor.Commit();
                                          // The editor still holds the row lock when the hook
                                          // returns, and the update then blocks on it, so the
                                          // commit has to come from another thread. An update that
                                          // compared dates before it had the lock would miss this
                                          // edit and overwrite it.
                                          committer = std::jthread([&] {
                                              db_->UntilWaitingOnLock("AUTH_MASTER");
                                              editor.Commit();
                                          });
                                      }}};
        std::string t1, t2;
        std::int32_t result = -1;
        updater_->UpdateAuthorityRecord(906, ours, date, 12, t1, t2, result);
        // Only the second case starts a thread. It is joined before the checks, so that the
        // editor's commit is over when they read.
        if (committer.joinable()) committer.join();
        EXPECT_EQ(result, kUpdaterChangedMeanwhile);
        EXPECT_EQ(t1, "changed in Voyager since it was read");
        EXPECT_EQ(db_->StoredRecord("AUTH", 906), edited);
        // The single row of type 2 is the editor's; a second one would mean that the refused
        // update wrote to the history.
        EXPECT_EQ(Count("SELECT COUNT(*) FROM " + db_->Prefix() + "AUTH_HISTORY WHERE AUTH_ID = 906 AND ACTION_TYPE_ID = 2"),
                  1);
    }
}

TEST_P(UpdaterTest, TheLockIsHeldUntilTheCommit) {
    const std::string stored = LongAuthority(907, "Stored");
    const std::string ours = LongAuthority(907, "Changed by the run");
    db_->AddRecord("AUTH", 907, stored, "2020-01-02 03:04:05");
    reader_.RetrieveAuthRecord("907");
    ASSERT_EQ(Connect(), 0);
    // A writer that comes once the update has compared waits for its commit,
    // and then finds the run's record and date.
    std::jthread writer;
    bool wroteBeforeTheCommit = false;
    // Atomic because the writer's thread sets it while the hook reads it; wroteBeforeTheCommit is
    // set in the hook itself.
    std::atomic<bool> writerDone = false;
    faults_->BeforeCommitOnCall = {{1, [&] {
                                        writer = std::jthread([&] {
                                            VoyagerUpdaterConnection other;
                                            db_->BeginEdit(other, 907, LongAuthority(907, "Later edit"));
                                            other.Commit();
                                            writerDone = true;
                                        });
                                        // Holds the commit back until the writer is stuck on the
                                        // master row, the first row BeginEdit changes. On
                                        // PostgreSQL the test fails if no such wait is seen in
                                        // 2000 tries, 5 ms apart, or about ten seconds.
                                        db_->UntilWaitingOnLock("AUTH_MASTER");
                                        wroteBeforeTheCommit = writerDone;
                                    }}};
    EXPECT_EQ(UpdateAuthority(907, ours, reader_.AuthDateLastModifiedVB()), 0);
    writer.join();
    EXPECT_FALSE(wroteBeforeTheCommit);
    // The writer got the lock only after the update's commit, so its record is the last one
    // stored, and the history holds a row of type 2 from each of them.
    EXPECT_EQ(db_->StoredRecord("AUTH", 907), LongAuthority(907, "Later edit"));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM " + db_->Prefix() + "AUTH_HISTORY WHERE AUTH_ID = 907 AND ACTION_TYPE_ID = 2"),
              2);
}

// A connection lost once the commit was sent: the caller is told that only a
// read-back can say whether the record was stored.
TEST_P(UpdaterTest, AConnectionLostDuringTheCommitLeavesTheOutcomeToTheReadBack) {
    const std::string stored = LongAuthority(908, "Stored");
    const std::string ours = LongAuthority(908, "Changed by the run");
    db_->AddRecord("AUTH", 908, stored, "2020-01-02 03:04:05");
    reader_.RetrieveAuthRecord("908");
    const double date = reader_.AuthDateLastModifiedVB();
    ASSERT_EQ(Connect(), 0);
    faults_->OnUpdateCall = {{1, VoyagerUpdaterFault::LoseCommitAnswer}};
    try {
        UpdateAuthority(908, ours, date);
        ADD_FAILURE() << "a lost answer to the commit raises an error";
    } catch (const Error& e) {
        // The number sets this apart from a connection lost before the commit: both messages
        // contain kVoyagerNotAvailable, but there the old record is still stored, while here the
        // new one is.
        EXPECT_EQ(e.Number(), static_cast<int>(ErrorCode::VoyagerCommitUnknown));
        EXPECT_NE(std::string(e.what()).find(kVoyagerNotAvailable), std::string::npos) << e.what();
    }
    EXPECT_EQ(db_->StoredRecord("AUTH", 908), ours);
}

// The database's name ends each test's name, as in
// Each/UpdaterTest.TheLockIsHeldUntilTheCommit/SQLite, so a filter can pick one database.
INSTANTIATE_TEST_SUITE_P(Each, UpdaterTest, ::testing::ValuesIn(testing_support::VoyagerTestDatabases()),
                         testing_support::DatabaseName);

}  // namespace
}  // namespace quillmark
