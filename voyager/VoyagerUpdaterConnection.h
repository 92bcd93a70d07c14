// A plain read-write ODBC connection for the stand-in of the Voyager update
// component: statements with bound values (text, numbers, octets, timestamps),
// rows read back whole, and transactions committed or rolled back as one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace quillmark {

// Octets bound as a binary value (a record segment).
struct OdbcOctets {
    std::string Octets;
};

// A date and time bound as an ODBC timestamp.
struct OdbcTimestamp {
    int Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0;
};

using OdbcValue = std::variant<std::string, std::int64_t, OdbcOctets, OdbcTimestamp>;
// One row as read: a column is empty (nullopt) for NULL.
using OdbcRow = std::vector<std::optional<std::string>>;

class VoyagerUpdaterConnection {
public:
    VoyagerUpdaterConnection() = default;
    ~VoyagerUpdaterConnection();
    VoyagerUpdaterConnection(const VoyagerUpdaterConnection&) = delete;
    VoyagerUpdaterConnection& operator=(const VoyagerUpdaterConnection&) = delete;

    // Connects to the data source; throws quillmark::Error with the driver's words.
    void Open(const std::string& dsn, const std::string& uid, const std::string& pwd);
    bool IsOpen() const { return connection_ != nullptr; }
    // Work not committed is rolled back before the connection is closed.
    void Close();

    // Off: every statement is its own transaction; on: Commit or Rollback ends one.
    void ManualCommit(bool on);
    // Starts a transaction that writes.  A database that locks the whole file
    // (SQLite) takes its write lock now (BEGIN IMMEDIATE), so that no other
    // writer comes between what the transaction reads and what it writes; a
    // database that locks rows leaves the caller to lock the rows it reads
    // (RowLockClause).
    void BeginWrite();
    // " FOR UPDATE" where a query locks the rows it reads until the transaction
    // ends; empty where BeginWrite has locked the database already.
    std::string RowLockClause() const;
    void Commit();
    void Rollback();

    // Runs a statement whose "?" markers take the values in order; the number of
    // rows it changed (-1 when the driver does not say).
    long Execute(const std::string& sql, const std::vector<OdbcValue>& values = {});
    // Runs a query and reads every row; binary columns come as their octets.
    std::vector<OdbcRow> Query(const std::string& sql, const std::vector<OdbcValue>& values = {});

private:
    void* Run(const std::string& sql, const std::vector<OdbcValue>& values);
    [[noreturn]] void Fail(const std::string& what, short handleType, void* handle);

    void* environment_ = nullptr;
    void* connection_ = nullptr;
    bool manualCommit_ = false;
    // The database locks whole files: transactions are begun and ended by
    // statements of its own, not by the driver.
    bool locksWholeDatabase_ = false;
    // Such a transaction is open.
    bool explicitTransaction_ = false;
};

}  // namespace quillmark
