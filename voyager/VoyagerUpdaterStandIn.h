// The built-in stand-in for the Voyager update component: it writes a record into
// the Voyager database over ODBC as the cataloging client stores it (segments of
// 990 octets in the data table, the master row's update date and, for a
// bibliographic record, its library and suppression, and a history row with the
// operator and the happening location), all in one transaction that is checked by
// reading the record back before it is committed.  The transaction locks the
// record's master row (SQLite: the database) before it compares the stored
// update date with the caller's and keeps the lock to its commit, so that no
// other writer's change is overwritten.  It refuses a record that is not whole,
// that names another record in its 001, that has no master row, or that was
// changed in the database since the caller read it; its first out text says why
// in a few words.  What it leaves to the real component: Voyager's own checks
// and indexes (headings, keywords, standard numbers) and its server protocol.
// For tests it can be told to refuse, to time out or to lose the connection at
// a given update, and to let a test act at the points where other writers and
// lost connections matter.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "voyager/VoyagerUpdater.h"
#include "voyager/VoyagerUpdaterConnection.h"

namespace quillmark {

// Results of the stand-in other than 0.
enum VoyagerUpdaterResult : std::int32_t {
    kUpdaterNoSignon = 1,         // signon or password empty
    kUpdaterNoDatabase = 2,       // the database could not be reached
    kUpdaterUnknownOperator = 3,  // the signon is no cataloging operator
    kUpdaterNotWhole = 4,         // the record text is no whole ISO 2709 record
    kUpdaterOtherRecord = 5,      // its 001 names another record
    kUpdaterNoSuchRecord = 6,     // no master row for the ID
    kUpdaterChangedMeanwhile = 7, // changed in the database since it was read
    kUpdaterReadBackDiffers = 8,  // the stored record did not read back the same
    kUpdaterRefused = 9,          // refused (a fault ordered by a test)
    kUpdaterBadPrefix = 10,       // the table-name prefix is no owner name and full stop
};

// A fault a test orders for an update call.
enum class VoyagerUpdaterFault {
    Refuse,          // result kUpdaterRefused, nothing written
    TimeOut,         // nothing written; raises an error that is not a lost connection
    LoseConnection,  // half the segments written, then the connection is lost:
                     // nothing is committed and "Voyager is not available" is raised
    LoseCommitAnswer,  // committed, then the connection is lost before the
                       // answer: VoyagerCommitUnknown is raised
};

// Faults shared by every instance a run makes (a restart makes a new one).
struct VoyagerUpdaterFaults {
    // By the number of the update call, counted over all instances from 1.
    std::map<int, VoyagerUpdaterFault> OnUpdateCall;
    // By the number of the Connect call, counted from 1: the result it gives
    // without connecting.
    std::map<int, std::int32_t> ConnectResultOnCall;
    // By the number of the update call: what happens to the database just after
    // that update was committed (a read-back that then fails, or differs).
    std::map<int, std::function<void()>> AfterCommitOnCall;
    // By the number of the update call: what another writer does just before
    // the record's master row is locked, and just before the commit (the
    // record written and read back).
    std::map<int, std::function<void()>> BeforeLockOnCall;
    std::map<int, std::function<void()>> BeforeCommitOnCall;
    int UpdateCalls = 0;
    int ConnectCalls = 0;
};

// Where the stand-in writes: the data source and the owner prefix of the tables.
struct VoyagerDatabaseTarget {
    std::string DSN, UID, PWD;
    std::string TableNamePrefix;  // ends with "."; may be empty
};

class VoyagerUpdaterStandIn : public VoyagerUpdater {
public:
    explicit VoyagerUpdaterStandIn(VoyagerDatabaseTarget target,
                                   std::shared_ptr<VoyagerUpdaterFaults> faults = nullptr);

    void Connect(const std::string& settingsFolder, const std::string& signon, const std::string& password,
                 std::int32_t& result) override;
    void UpdateAuthorityRecord(std::int32_t recordId, const std::string& record, double dateLastModified,
                               std::int32_t happeningLocation, std::string& text1, std::string& text2,
                               std::int32_t& result) override;
    void UpdateBibliographicRecord(std::int32_t recordId, const std::string& record, double dateLastModified,
                                   std::int32_t owningLibrary, std::int32_t happeningLocation, bool suppressed,
                                   std::string& text1, std::string& text2, std::int32_t& result) override;

    // The time written into the master and history rows (the clock by default).
    void Clock(std::function<OdbcTimestamp()> now) { now_ = std::move(now); }

private:
    struct Kind;
    void Update(const Kind& kind, std::int32_t recordId, const std::string& record, double dateLastModified,
                std::int32_t happeningLocation, const std::function<void()>& writeMaster, std::string& text1,
                std::int32_t& result);
    double LastModified(const Kind& kind, std::int32_t recordId);
    std::string Table(const char* name) const { return target_.TableNamePrefix + name; }

    VoyagerDatabaseTarget target_;
    std::shared_ptr<VoyagerUpdaterFaults> faults_;
    std::function<OdbcTimestamp()> now_;
    VoyagerUpdaterConnection db_;
    std::string signon_;
    OdbcTimestamp stamp_;
};

}  // namespace quillmark
