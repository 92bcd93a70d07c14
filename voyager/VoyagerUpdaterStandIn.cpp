// The stand-in for the Voyager update component: one transaction per record,
// checked before it is committed, and the faults a test orders.
#include "voyager/VoyagerUpdaterStandIn.h"

#include <chrono>
#include <cmath>
#include <ctime>

#include "platform/Error.h"
#include "platform/Utilities.h"
#include "voyager/ReriRevazoDuvov7.h"
#include "voyager/SqlText.h"

namespace quillmark {

namespace {

// Replaces one stored authority or bibliographic record per call, within a single transaction.
// Connect opens the database and keeps the signon; the two public update methods then supply table
// names and a master-row statement to the shared Update. That locks the master row, compares
// dates, rewrites the segments, adds history and reads the record back before it commits. A
// refusal rolls back and returns a result code, while a database failure is raised as an Error.
// The faults object counts calls and can order a failure or run a function at a numbered call.
constexpr const char* kSource = "VoyagerUpdater";
constexpr std::size_t kSegmentLength = 990;
// The action type of the history rows written here. As it is not 1, LastModified takes such a row
// for a change and not for the creation.
constexpr std::int64_t kActionUpdate = 2;

// Local time to the second, the default for now_. The C library counts years from 1900 and months
// from 0, so tm_mon 0 becomes month 1.
OdbcTimestamp ClockNow() {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

// A whole ISO 2709 record: its length as the leader says, its base address
// inside it, and the end-of-record mark last.
bool IsWholeRecord(const std::string& record) {
    // 24 characters of leader, a field mark for an empty directory and the record mark make 26.
    // The size test comes first, so the fixed positions below exist.
    if (record.size() < 26 || record.back() != '\x1D') return false;
    // Characters 0 to 4 hold the length and 12 to 16 the base address. With digits proved here,
    // std::stoul cannot throw, nor can it in Field001.
    for (int i = 0; i < 5; ++i)
        if (record[i] < '0' || record[i] > '9' || record[12 + i] < '0' || record[12 + i] > '9') return false;
    const std::size_t length = std::stoul(record.substr(0, 5));
    const std::size_t base = std::stoul(record.substr(12, 5));
    // The smallest record that passes has length 26 and base 25, with the directory's closing mark
    // at position 24.
    return length == record.size() && base > 24 && base < length && record[base - 1] == '\x1E';
}

// The data of the record's 001, or nothing when it has none.
std::optional<std::string> Field001(const std::string& record) {
    // Needs a record that IsWholeRecord has accepted, since it reads the base address unchecked.
    const std::size_t base = std::stoul(record.substr(12, 5));
    // Directory entries are 12 characters: tag 3, length 4, start 5. They end before the mark at
    // base - 1; with base 61 the entries are at 24, 36 and 48.
    for (std::size_t entry = 24; entry + 12 <= base - 1; entry += 12) {
        if (record.compare(entry, 3, "001") != 0) continue;
        const std::string numbers = record.substr(entry + 3, 9);
        for (char c : numbers)
            if (c < '0' || c > '9') return std::nullopt;
        const std::size_t length = std::stoul(numbers.substr(0, 4));
        const std::size_t start = std::stoul(numbers.substr(4, 5));
        // The entry's numbers come from the record, so a field reaching past its end is treated as
        // no 001.
        if (length == 0 || base + start + length > record.size()) return std::nullopt;
        // The length includes the field's closing mark, which is left off: "001000600000" gives 5
        // characters from the base address.
        return record.substr(base + start, length - 1);
    }
    return std::nullopt;
}

// Takes off blanks only; a text of nothing but blanks becomes empty.
std::string Trimmed(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    while (!text.empty() && text.front() == ' ') text.erase(0, 1);
    return text;
}

}  // namespace

// What differs between the two kinds of record. Data, Master and History go through Table before
// they enter a statement; Key is the id column in all three, and Name is the word used in
// messages.
struct VoyagerUpdaterStandIn::Kind {
    const char* Data;
    const char* Master;
    const char* History;
    const char* Key;
    const char* Name;
};

// A null faults pointer is replaced by an empty set, so the other methods use faults_ without a
// check. A caller that passes its own keeps sharing it, counters included.
VoyagerUpdaterStandIn::VoyagerUpdaterStandIn(VoyagerDatabaseTarget target,
                                             std::shared_ptr<VoyagerUpdaterFaults> faults)
    : target_(std::move(target)), faults_(faults ? std::move(faults) : std::make_shared<VoyagerUpdaterFaults>()),
      now_(ClockNow) {}

void VoyagerUpdaterStandIn::Connect(const std::string& /*settingsFolder*/, const std::string& signon,
                                    const std::string& password, std::int32_t& result) {
    // Counted before anything can return, so the first call is number 1 and refused calls count
    // too.
    const int call = ++faults_->ConnectCalls;
    if (auto it = faults_->ConnectResultOnCall.find(call); it != faults_->ConnectResultOnCall.end()) {
        result = it->second;
        return;
    }
    if (signon.empty() || password.empty()) {
        result = kUpdaterNoSignon;
        return;
    }
    // The prefix goes into every statement: only an owner name as the reader
    // takes it.
    if (!IsValidTableNamePrefix(target_.TableNamePrefix)) {
        result = kUpdaterBadPrefix;
        return;
    }
    try {
        // The data source is opened with the target's own UID and PWD; the signon is a value
        // looked up in the operator table.
        db_.Open(target_.DSN, target_.UID, target_.PWD);
        const auto rows = db_.Query("SELECT OPERATOR_ID FROM " + Table("CAT_OPERATOR") + " WHERE OPERATOR_ID = ?",
                                    {OdbcValue(signon)});
        if (rows.empty()) {
            db_.Close();
            result = kUpdaterUnknownOperator;
            return;
        }
        // Set after the lookup, which ran in autocommit mode and so leaves no transaction open.
        db_.ManualCommit(true);
    } catch (const Error&) {
        // A connection opened before the failure is closed again, so Update will report "not
        // connected" instead of using it.
        db_.Close();
        result = kUpdaterNoDatabase;
        return;
    }
    // Kept only on success; it becomes the OPERATOR_ID of the history rows.
    signon_ = signon;
    result = 0;
}

double VoyagerUpdaterStandIn::LastModified(const Kind& kind, std::int32_t recordId) {
    // As the reader gives it: the latest dated change, else the creation.
    const std::string history = Table(kind.History);
    const std::string key = kind.Key;
    const auto updated =
        db_.Query("SELECT ACTION_DATE FROM " + history + " WHERE " + key + " = ? AND ACTION_TYPE_ID <> 1 AND " +
                      "ACTION_DATE IS NOT NULL ORDER BY ACTION_DATE DESC",
                  {OdbcValue(std::int64_t{recordId})});
    // A NULL or blank date falls through to the creation row. Rows whose ACTION_TYPE_ID is NULL do
    // not get this far, as SQL's <> does not match NULL.
    if (!updated.empty() && updated[0][0] && !Trimmed(*updated[0][0]).empty())
        return ReriRevazoDuvov7::TextToDate(Trimmed(*updated[0][0]));
    const auto created = db_.Query("SELECT ACTION_DATE FROM " + history + " WHERE " + key + " = ? AND ACTION_TYPE_ID = 1",
                                   {OdbcValue(std::int64_t{recordId})});
    if (!created.empty() && created[0][0] && !Trimmed(*created[0][0]).empty())
        return ReriRevazoDuvov7::TextToDate(Trimmed(*created[0][0]));
    // No usable date at all: only a caller that passes a date within a second of 0 will match it.
    return 0;
}

// The caller has cleared text1; it and result are set by a refusal or at the very end, and are
// left alone when an Error is raised. writeMaster runs inside the transaction, after stamp_ is
// set.
void VoyagerUpdaterStandIn::Update(const Kind& kind, std::int32_t recordId, const std::string& record,
                                   double dateLastModified, std::int32_t happeningLocation,
                                   const std::function<void()>& writeMaster, std::string& text1,
                                   std::int32_t& result) {
    const int call = ++faults_->UpdateCalls;
    std::optional<VoyagerUpdaterFault> fault;
    if (auto it = faults_->OnUpdateCall.find(call); it != faults_->OnUpdateCall.end()) fault = it->second;
    const auto hook = [call](const std::map<int, std::function<void()>>& hooks) {
        if (auto it = hooks.find(call); it != hooks.end()) it->second();
    };
    const std::string id = std::to_string(recordId);
    // Rolling back is harmless for the refusals that come before BeginWrite, as no work is pending
    // then.
    const auto refuse = [&](std::int32_t code, std::string why) {
        db_.Rollback();
        text1 = std::move(why);
        result = code;
    };
    // Raised outside the try block, so it reaches the caller unchanged. After a lost connection
    // has been closed, Connect must come first again.
    if (!db_.IsOpen())
        throw Error(ErrorCode::VoyagerNotAvailable, kSource,
                    std::string(kVoyagerNotAvailable) + ": not connected; " + kind.Name + " record " + id +
                        " was not replaced");
    if (fault == VoyagerUpdaterFault::Refuse) return refuse(kUpdaterRefused, "refused");
    if (fault == VoyagerUpdaterFault::TimeOut)
        throw Error(ErrorCode::VoyagerUpdaterNoAnswer, kSource,
                    "Voyager did not answer within the time allowed; " + std::string(kind.Name) + " record " + id +
                        " was not replaced");
    if (!IsWholeRecord(record)) return refuse(kUpdaterNotWhole, "not a whole ISO 2709 record");
    // Compared as text after trimming: " 123 " matches record 123 but "0123" does not. A record
    // without a readable 001 passes.
    if (const auto own = Field001(record); own && Trimmed(*own) != id)
        return refuse(kUpdaterOtherRecord, "its 001 names record " + Trimmed(*own));
    const std::string key = kind.Key;
    const OdbcValue idValue(std::int64_t{recordId});
    // True only from just before the commit until its answer; the catch block uses it to tell "not
    // stored" from "not known".
    bool committing = false;
    try {
        hook(faults_->BeforeLockOnCall);
        // The lock first, then the compare: a writer that changes the record
        // after this waits for the commit, and one that changed it before has
        // left its date.
        db_.BeginWrite();
        // One query both proves that the record exists and locks its master row, which stands for
        // its data and history rows too.
        if (db_.Query("SELECT " + key + " FROM " + Table(kind.Master) + " WHERE " + key + " = ?" + db_.RowLockClause(),
                      {idValue})
                .empty())
            return refuse(kUpdaterNoSuchRecord, "no such record in Voyager");
        // Read under the lock. Dates are in days, so a difference of 0.00001 is 0.864 seconds and
        // passes, while 0.00002 is 1.728 seconds and is refused.
        const double stored = LastModified(kind, recordId);
        // Dates agree to the second: another change since the caller read the
        // record must not be overwritten.
        if (std::fabs(stored - dateLastModified) * 86400.0 >= 1.0)
            return refuse(kUpdaterChangedMeanwhile, "changed in Voyager since it was read");
        // All old segments go, because a shorter record would otherwise keep the tail of the
        // longer one.
        db_.Execute("DELETE FROM " + Table(kind.Data) + " WHERE " + key + " = ?", {idValue});
        // Rounded up: 2000 octets give 2989 / 990 = 3 segments, of 990, 990 and 20.
        const std::size_t segments = (record.size() + kSegmentLength - 1) / kSegmentLength;
        for (std::size_t i = 0; i < segments; ++i) {
            // With 3 segments this falls at i = 1, after one insert; with a single segment it
            // comes before any.
            if (fault == VoyagerUpdaterFault::LoseConnection && i == segments / 2) {
                db_.Close();  // the work not committed is lost with the connection
                throw Error(ErrorCode::VoyagerNotAvailable, kSource,
                            std::string(kVoyagerNotAvailable) + ": the connection was lost while " + kind.Name +
                                " record " + id + " was written; nothing of it was stored");
            }
            // SEQNUM starts at 1 and gives the order in which the segments are joined again.
            db_.Execute("INSERT INTO " + Table(kind.Data) + " (" + key + ", SEQNUM, RECORD_SEGMENT) VALUES (?, ?, ?)",
                        {idValue, OdbcValue(static_cast<std::int64_t>(i + 1)),
                         OdbcValue(OdbcOctets{record.substr(i * kSegmentLength, kSegmentLength)})});
        }
        // Taken once, so the master row and the history row carry the same time; writeMaster reads
        // it, so it must be set first.
        stamp_ = now_();
        writeMaster();
        // This row's date is what LastModified weighs next time, so a caller that still holds an
        // older date can be refused.
        db_.Execute("INSERT INTO " + Table(kind.History) + " (" + key +
                        ", ACTION_DATE, OPERATOR_ID, ACTION_TYPE_ID, LOCATION_ID) VALUES (?, ?, ?, ?, ?)",
                    {idValue, OdbcValue(stamp_), OdbcValue(signon_), OdbcValue(kActionUpdate),
                     OdbcValue(std::int64_t{happeningLocation})});
        std::string stored_record;
        // Read inside the same transaction, so the uncommitted segments are seen. Hexadecimal text
        // keeps the octets apart from any character conversion; a NULL segment adds nothing and
        // shows up as a difference.
        for (const OdbcRow& row : db_.Query("SELECT RAWTOHEX(RECORD_SEGMENT) FROM " + Table(kind.Data) + " WHERE " +
                                                key + " = ? ORDER BY SEQNUM",
                                            {idValue}))
            stored_record += HexToText(row[0].value_or(""));
        if (stored_record != record) return refuse(kUpdaterReadBackDiffers, "the record read back differs");
        // Runs while committing is still false, so an Error from it is not taken for a commit
        // without an answer.
        hook(faults_->BeforeCommitOnCall);
        committing = true;
        db_.Commit();
        // The commit has been done, but committing is still true, so this error turns into
        // VoyagerCommitUnknown below.
        if (fault == VoyagerUpdaterFault::LoseCommitAnswer) {
            db_.Close();
            throw Error(ErrorCode::VoyagerNotAvailable, kSource, "the connection was lost");
        }
        committing = false;
        hook(faults_->AfterCommitOnCall);
    } catch (const Error& e) {
        // Undoes whatever was written before the error, so the stored record stays as it was
        // unless the commit went through.
        if (db_.IsOpen()) db_.Rollback();
        const bool lost = e.Number() == static_cast<int>(ErrorCode::VoyagerNotAvailable);
        // The commit was sent and no answer came: the database may hold the
        // record or not.
        if (lost && committing) {
            // Closed so that the next update cannot go on over the lost connection.
            db_.Close();
            throw Error(ErrorCode::VoyagerCommitUnknown, kSource,
                        std::string(kVoyagerNotAvailable) + ": the connection was lost while " + kind.Name +
                            " record " + id + " was committed; whether it was stored is not known: " + e.what());
        }
        // Lost before the commit was sent, so nothing was stored; the error keeps its number and
        // words.
        if (lost) throw;
        // Everything else, a commit the database refused included, gets one number and a message
        // naming the record.
        throw Error(ErrorCode::VoyagerUpdaterSqlFailed, kSource,
                    std::string(kind.Name) + " record " + id + " was not replaced: " + e.what());
    }
    text1 = "replaced";
    result = 0;
}

void VoyagerUpdaterStandIn::UpdateAuthorityRecord(std::int32_t recordId, const std::string& record,
                                                  double dateLastModified, std::int32_t happeningLocation,
                                                  std::string& text1, std::string& text2, std::int32_t& result) {
    static const Kind kind{"AUTH_DATA", "AUTH_MASTER", "AUTH_HISTORY", "AUTH_ID", "authority"};
    text1.clear();
    text2.clear();
    Update(kind, recordId, record, dateLastModified, happeningLocation,
           [&] {
               // Runs from inside Update, where stamp_ already holds this replacement's time.
               db_.Execute("UPDATE " + Table("AUTH_MASTER") + " SET UPDATE_DATE = ? WHERE AUTH_ID = ?",
                           {OdbcValue(stamp_), OdbcValue(std::int64_t{recordId})});
           },
           text1, result);
}

void VoyagerUpdaterStandIn::UpdateBibliographicRecord(std::int32_t recordId, const std::string& record,
                                                      double dateLastModified, std::int32_t owningLibrary,
                                                      std::int32_t happeningLocation, bool suppressed,
                                                      std::string& text1, std::string& text2, std::int32_t& result) {
    static const Kind kind{"BIB_DATA", "BIB_MASTER", "BIB_HISTORY", "BIB_ID", "bibliographic"};
    text1.clear();
    text2.clear();
    Update(kind, recordId, record, dateLastModified, happeningLocation,
           [&] {
               // Owning library and suppression are written in the same transaction as the record,
               // so a refused read-back undoes them too.
               db_.Execute("UPDATE " + Table("BIB_MASTER") +
                               " SET UPDATE_DATE = ?, LIBRARY_ID = ?, SUPPRESS_IN_OPAC = ? WHERE BIB_ID = ?",
                           {OdbcValue(stamp_), OdbcValue(std::int64_t{owningLibrary}),
                            OdbcValue(std::string(suppressed ? "Y" : "N")), OdbcValue(std::int64_t{recordId})});
           },
           text1, result);
}

}  // namespace quillmark
