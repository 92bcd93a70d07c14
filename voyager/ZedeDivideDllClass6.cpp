// The ODBC connection object: connection, result sets, rows and diagnostics.
#include "voyager/ZedeDivideDllClass6.h"
#include "voyager/PrivateFile.h"

#include <sql.h>
#include <sqlext.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <type_traits>

#include "platform/Error.h"
#include "platform/MessagePump.h"
#include "platform/Utilities.h"
#include "voyager/ProgramVersion.h"
#include "voyager/SqlText.h"

namespace quillmark {

// Runs SQL over ODBC for a caller that first sets properties, then executes, fetches and reads
// values. ExecuteSQL connects when needed, picks or appends a numbered result set, runs the
// pending text and counts its columns; GetNextRow then fills that set's values, and CurrentRow
// hands them out by column number. Text, parameters and rows per fetch wait in the object until
// the next ExecuteSQL takes them. Set 0 carries the connection's own statement; higher sets are
// made on demand. CollectOdbcErrorText gathers the driver's messages and notes whether the
// connection was lost.
static_assert(std::is_same_v<SQLLEN, long>, "the length fields are declared as SQLLEN");
// The driver writes through the addresses of such members, so a type of another width would let it
// write past a field or leave part of it unset. The build stops instead.
static_assert(std::is_same_v<SQLULEN, unsigned long>, "the rows-fetched field is declared as SQLULEN");
static_assert(std::is_same_v<SQLUSMALLINT, unsigned short>, "the row status array is declared as SQLUSMALLINT");

namespace {

constexpr const char* kSource = "ZazoVoviZED";
// Limits what ReadColumns keeps of a column: character data gives up one octet to the terminating
// NUL, so at most 2047 octets of a text value are returned.
constexpr int kGetDataBuffer = 2048;

bool Succeeded(SQLRETURN rc) { return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO; }

[[noreturn]] void Raise(int number, const std::string& message) { throw Error(number, kSource, message); }

std::string PlainNumber(long long n) { return std::to_string(n); }

}  // namespace

// Set 0 is made here so that CurrentSet has a record to work on before the first connect. The
// block buffers get their full size once and are not resized afterwards, because SQLBindCol hands
// their addresses to the driver.
ZedeDivideDllClass6::ZedeDivideDllClass6() {
    auto set0 = std::make_unique<ResultSetRecord>();
    set0->ColumnTypes.assign(2, 0);
    resultSets_.push_back(std::move(set0));
    blockColumnData_.assign(static_cast<std::size_t>(kBlockColumns * kBlockRows * kBlockSlot), 0);
    blockColumnLength_.assign(static_cast<std::size_t>(kBlockColumns * kBlockRows), 0);
}

// Handles supplied by the caller stay the caller's to free. For its own handles, Disconnect does
// the work when a connection is complete, and FreeOwnedHandles then finds null handles; it matters
// when the connect succeeded but the statement allocation after it failed.
ZedeDivideDllClass6::~ZedeDivideDllClass6() {
    if (handlesFromCaller_) return;
    Disconnect();
    FreeOwnedHandles();
}

// ----- Result sets -----

bool ZedeDivideDllClass6::CheckResultSet(std::int16_t icSet) {
    // A valid number also clears the raise flag, so callers that want an error for a bad number
    // set raiseOnBadSet_ just before they call. With the flag down, a bad number merely gives
    // false.
    if (icSet >= 0 && icSet <= HighestResultSet()) {
        raiseOnBadSet_ = false;
        return true;
    }
    if (raiseOnBadSet_) {
        Raise(static_cast<int>(ErrorCode::InvalidPropertyValue),
              "Invalid value for ResultSet property (" + PlainNumber(icSet) + ")");
    }
    return false;
}

// Selects the set that later calls without a set number work on. A number outside 0 to
// HighestResultSet raises an error and leaves the earlier selection in place.
void ZedeDivideDllClass6::ResultSet(std::int16_t value) {
    raiseOnBadSet_ = true;
    if (CheckResultSet(value)) resultSet_ = value;
}

// RowReadSet refuses sets below firstReadableSet_, so set 0 can be read through CurrentRow in
// retrieval mode and is refused otherwise.
void ZedeDivideDllClass6::IsRetrieval(bool value) {
    isRetrieval_ = value;
    firstReadableSet_ = value ? 0 : 1;
}

// Gives the text last executed in the current set, not the text waiting for execution. After a new
// text is assigned, this still returns the earlier one until ExecuteSQL copies the new one into a
// set.
std::string ZedeDivideDllClass6::SQLString() const { return CurrentSet().SqlText; }

void ZedeDivideDllClass6::SQLString(std::string_view value) {
    sqlString_ = value;
    // Raised even when the same text is assigned again, which makes ExecuteSQL prepare a statement
    // with parameters afresh.
    sqlChanged_ = true;
}

std::int16_t ZedeDivideDllClass6::ResultSetColumns() const { return CurrentSet().ColumnCount; }
void ZedeDivideDllClass6::ResultSetColumns(std::int16_t value) { CurrentSet().ColumnCount = value; }
OdbcHandle ZedeDivideDllClass6::ResultSetStatement() const { return CurrentSet().Statement; }
void ZedeDivideDllClass6::ResultSetSearchType(std::int16_t value) { CurrentSet().SearchType = value; }
std::int16_t ZedeDivideDllClass6::ResultSetSearchType() const { return CurrentSet().SearchType; }

// Labels are fetched on first request and kept until the next execution clears them. A number of 0
// or less means the current set.
std::string ZedeDivideDllClass6::ColumnHeaders(std::int16_t ixSet) {
    std::int16_t n = ixSet <= 0 ? resultSet_ : ixSet;
    raiseOnBadSet_ = true;
    CheckResultSet(n);
    if (Set(n).ColumnHeaders.empty()) {
        std::int16_t saved = resultSet_;
        // DisplayResultHeaders works on the current set, so the requested set is made current for
        // the call and the earlier selection is put back afterwards.
        resultSet_ = n;
        DisplayResultHeaders();
        resultSet_ = saved;
    }
    return Set(n).ColumnHeaders;
}

std::int16_t ZedeDivideDllClass6::ColumnCount(std::int16_t ixSet) {
    std::int16_t n = ixSet <= 0 ? resultSet_ : ixSet;
    raiseOnBadSet_ = true;
    CheckResultSet(n);
    return Set(n).ColumnCount;
}

// Lets a routine use another set and then return to its caller's selection through PopResultSet;
// the calls nest, the last pushed being the first restored.
void ZedeDivideDllClass6::PushResultSet() { resultSetStack_.push_back(resultSet_); }

void ZedeDivideDllClass6::PopResultSet() {
    if (resultSetStack_.empty()) return;  // more pops than pushes: nothing to restore
    std::int16_t top = resultSetStack_.back();
    resultSetStack_.pop_back();
    // Goes through the checked setter, so a remembered number that no longer exists, for instance
    // after Disconnect cut the list back to set 0, raises an error.
    ResultSet(top);
}

// The index is the column number counted from 1, so entry 0 does not belong to a column. A type of
// 0 means unset, and ReadColumns then reads the column as characters. The types stay with the set
// when it is executed again.
void ZedeDivideDllClass6::ResultSetColumnDataType(std::int16_t iColumn, std::int16_t iValue) {
    if (iColumn < 0) Raise(static_cast<int>(ErrorCode::SubscriptOutOfRange), "Subscript out of range");
    auto& types = CurrentSet().ColumnTypes;
    if (types.size() <= static_cast<std::size_t>(iColumn)) types.resize(static_cast<std::size_t>(iColumn) + 1, 0);
    types[static_cast<std::size_t>(iColumn)] = iValue;
}

// ----- Connection -----

bool ZedeDivideDllClass6::TraceOn() {
    // Asking for the setting also fills in the default file name. ConnectToVoyager relies on this,
    // as it calls this getter before it opens the trace file.
    if (traceFileName_.empty()) traceFileName_ = PrivateFilePath("log.log");
    return traceOn_;
}

void ZedeDivideDllClass6::TraceOn(bool value) {
    traceOn_ = value;
    // Switching off acts at once on an existing connection. Switching on waits until
    // ConnectToVoyager allocates a connection handle of its own, since that is where the trace
    // file is prepared.
    if (!value && databaseHandle_ != nullptr) {
        SQLSetConnectAttr(databaseHandle_, SQL_ATTR_TRACE, reinterpret_cast<SQLPOINTER>(SQL_OPT_TRACE_OFF), 0);
    }
}

void ZedeDivideDllClass6::EnvironmentHandle(OdbcHandle value) {
    // The first handle wins: once one is held, whether supplied or allocated here, a later one is
    // ignored. Accepting a handle marks the handles as the caller's, which keeps Disconnect and
    // the destructor from freeing them.
    if (environmentHandle_ != nullptr) return;
    environmentHandle_ = value;
    handlesFromCaller_ = true;
}

void ZedeDivideDllClass6::DatabaseHandle(OdbcHandle value) {
    if (databaseHandle_ != nullptr) return;
    databaseHandle_ = value;
    handlesFromCaller_ = true;
}

// Gives true at once when connected, and otherwise allocates environment, connection and statement
// in that order. A failure gives false rather than an error; ExecuteSQL turns it into one. When
// the caller supplied both handles, only the statement is allocated, on the caller's connection.
bool ZedeDivideDllClass6::ConnectToVoyager() {
    if (connected_) return true;
    // One handle alone is of no use. If the caller supplied just one, it is dropped without being
    // freed, and the object goes on with a pair it owns itself.
    if (environmentHandle_ == nullptr || databaseHandle_ == nullptr) {
        if (!handlesFromCaller_) FreeOwnedHandles();
        environmentHandle_ = nullptr;
        databaseHandle_ = nullptr;
        handlesFromCaller_ = false;
        SQLHENV env = SQL_NULL_HENV;
        if (!Succeeded(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env))) return false;
        // ODBC requires the version to be declared before a connection handle is allocated from
        // the environment; without it the next allocation fails.
        SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        environmentHandle_ = env;
        SQLHDBC dbc = SQL_NULL_HDBC;
        if (!Succeeded(SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc))) {
            SQLFreeHandle(SQL_HANDLE_ENV, env);
            environmentHandle_ = nullptr;
            return false;
        }
        databaseHandle_ = dbc;
        // The driver manager takes the trace settings on a connection only.  The
        // trace holds SQL text and record data: it is made readable by its owner
        // alone before the driver manager opens it; the password is masked in it.
        if (TraceOn() && !traceFileName_.empty()) {
            // A trace that cannot be made private (a link, another owner's file)
            // is not written at all.
            const int fd = OpenPrivateFile(traceFileName_, false);
            if (fd >= 0) {
                ::close(fd);
                SQLSetConnectAttr(dbc, SQL_ATTR_TRACEFILE, const_cast<char*>(traceFileName_.c_str()), SQL_NTS);
                SQLSetConnectAttr(dbc, SQL_ATTR_TRACE, reinterpret_cast<SQLPOINTER>(SQL_OPT_TRACE_ON), 0);
            }
        }
        DoEvents();
        // Lengths are passed explicitly, so the strings need no terminator of their own for the
        // driver to find their ends.
        SQLRETURN rc = SQLConnect(dbc, reinterpret_cast<SQLCHAR*>(dsn_.data()), static_cast<SQLSMALLINT>(dsn_.size()),
                                  reinterpret_cast<SQLCHAR*>(uid_.data()), static_cast<SQLSMALLINT>(uid_.size()),
                                  reinterpret_cast<SQLCHAR*>(pwd_.data()), static_cast<SQLSMALLINT>(pwd_.size()));
        if (!Succeeded(rc)) {
            // The diagnostics live on the handles, so the text must be collected before they are
            // freed and while the members still point to them.
            CollectOdbcErrorText();
            SQLFreeHandle(SQL_HANDLE_DBC, dbc);
            SQLFreeHandle(SQL_HANDLE_ENV, env);
            environmentHandle_ = nullptr;
            databaseHandle_ = nullptr;
            return false;
        }
        // Tells FreeOwnedHandles that SQLDisconnect is due before the connection handle is freed;
        // ODBC refuses to free a handle that is still connected.
        connectionAllocated_ = true;
        environmentAllocated_ = true;
        if (!traceOn_) {
            SQLSetConnectAttr(dbc, SQL_ATTR_TRACE, reinterpret_cast<SQLPOINTER>(SQL_OPT_TRACE_OFF), 0);
        }
    }
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    // The handles are kept when this fails. The next call then finds both in place, skips the
    // connect and tries just the statement again, and the destructor can still release them.
    if (!Succeeded(SQLAllocHandle(SQL_HANDLE_STMT, databaseHandle_, &stmt))) {
        CollectOdbcErrorText();
        return false;
    }
    retrieveStatement_ = stmt;
    if (resultSets_.empty()) resultSets_.push_back(std::make_unique<ResultSetRecord>());
    // Set 0 and retrieveStatement_ share this one handle. Disconnect frees it through the set and
    // only sets the other to null, so that it is not freed twice.
    Set(0).Statement = stmt;
    connected_ = true;
    return true;
}

void ZedeDivideDllClass6::FreeOwnedHandles() {
    // Handles of a connect that failed half-way, or of a connection already
    // disconnected; never those given by a caller.
    if (handlesFromCaller_) return;
    // The order follows ODBC: disconnect, then free the connection, then the environment it was
    // allocated from. Nulling the members makes a second call harmless.
    if (databaseHandle_ != nullptr) {
        if (connectionAllocated_) SQLDisconnect(databaseHandle_);
        SQLFreeHandle(SQL_HANDLE_DBC, databaseHandle_);
        databaseHandle_ = nullptr;
    }
    if (environmentHandle_ != nullptr) {
        SQLFreeHandle(SQL_HANDLE_ENV, environmentHandle_);
        environmentHandle_ = nullptr;
    }
    connectionAllocated_ = false;
    environmentAllocated_ = false;
}

// Does nothing for a caller's handles, so connected_ and the result sets stay as they are in that
// case. Otherwise it drops the sets with their rows and statements and leaves the object ready for
// a new connect.
void ZedeDivideDllClass6::Disconnect() {
    if (handlesFromCaller_) return;
    if (!connected_) return;
    for (auto& set : resultSets_) {
        if (set->Statement != nullptr) {
            // Statements go before the connection, because SQLDisconnect frees those still
            // allocated on it and the handles kept in the sets would then be stale.
            SQLFreeStmt(set->Statement, SQL_CLOSE);
            SQLFreeHandle(SQL_HANDLE_STMT, set->Statement);
            set->Statement = nullptr;
        }
    }
    retrieveStatement_ = nullptr;
    resultSets_.clear();
    // One empty record is put back at once, since CurrentSet must find something even while
    // disconnected, for example when error text is collected.
    resultSets_.push_back(std::make_unique<ResultSetRecord>());
    SQLDisconnect(databaseHandle_);
    SQLFreeHandle(SQL_HANDLE_DBC, databaseHandle_);
    SQLFreeHandle(SQL_HANDLE_ENV, environmentHandle_);
    environmentHandle_ = nullptr;
    databaseHandle_ = nullptr;
    connected_ = false;
    environmentAllocated_ = false;
    connectionAllocated_ = false;
    resultSet_ = 0;
}

// A set numbered 1 or higher keeps its statement, which is how a set is reused. With set 0
// current, a new set is appended and made current, so set 0 is not used for the caller's queries.
void ZedeDivideDllClass6::AssignStatementHandle() {
    if (resultSet_ >= 1) return;
    // Set numbers are 16-bit: with 32768 records the highest is 32767, and one more would not fit
    // the type.
    if (resultSets_.size() >= 32768) {
        Raise(static_cast<int>(ErrorCode::Overflow),
              "No more result sets: all 32767 set numbers are in use; reuse a set by its number");
    }
    auto set = std::make_unique<ResultSetRecord>();
    set->ColumnTypes.assign(2, 0);
    if (resultSets_.size() == 1 && Set(0).ColumnTypes.size() < 2) Set(0).ColumnTypes.resize(2, 0);
    resultSets_.push_back(std::move(set));
    resultSet_ = HighestResultSet();
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    if (databaseHandle_ == nullptr || !Succeeded(SQLAllocHandle(SQL_HANDLE_STMT, databaseHandle_, &stmt))) {
        Raise(vbObjectError + 1003, "Could not allocate a statement handle for set " + PlainNumber(resultSet_));
    }
    CurrentSet().SearchType = 0;
    CurrentSet().Statement = stmt;
}

void ZedeDivideDllClass6::FreeStatement(OdbcHandle lStmt) {
    // Closes the cursor and drops unread rows, but the handle stays allocated and can be executed
    // again.
    if (lStmt != nullptr) SQLFreeStmt(lStmt, SQL_CLOSE);
}

std::string ZedeDivideDllClass6::Version() const {
    return PlainNumber(kProgramVersionMajor) + "." + PlainNumber(kProgramVersionMinor) + "." +
           PlainNumber(kProgramVersionRevision);
}

// ----- Execution -----

void ZedeDivideDllClass6::ExecuteSQL(std::int16_t ixSet) {
    if (sqlString_.empty()) Raise(vbObjectError + 1008, "No SQLString supplied");
    if (!ConnectToVoyager()) {
        // A refused connection is reported with the driver's own words.
        Raise(vbObjectError + 1000, "Could not connect to the data source \"" + dsn_ + "\": " + lastErrorText_);
    }
    if (ixSet >= 0) ResultSet(ixSet);
    AssignStatementHandle();
    // Taken after AssignStatementHandle, which may have changed the current set. The list holds
    // pointers to the records, so this reference stays valid if the list itself grows.
    ResultSetRecord& set = CurrentSet();
    set.SqlText = sqlString_;
    set.ScrollStarted = false;
    set.RowsPerFetch = std::min<std::int16_t>(pendingRowsPerFetch_, kBlockRows);
    pendingRowsPerFetch_ = 0;
    set.RowsInBlock = 0;
    // An open cursor from an earlier run would make the new execution fail with an invalid cursor
    // state, and old bindings would still point to the previous parameters' memory.
    SQLFreeStmt(set.Statement, SQL_CLOSE);
    SQLFreeStmt(set.Statement, SQL_RESET_PARAMS);
    SetUpBlocks(set);
    rowsFetched_ = 0;
    if (pendingParameterCount_ > 0) {
        // Fresh parameters for an unchanged text reuse the prepared statement. Preparing is needed
        // when a text was assigned since the last run, when the set has not been prepared, or when
        // it was prepared for another text.
        if (sqlChanged_ || !set.Prepared || set.PreparedText != set.SqlText) {
            set.Prepared = true;
            set.PreparedText = set.SqlText;
            SQLPrepare(set.Statement, reinterpret_cast<SQLCHAR*>(set.SqlText.data()),
                       static_cast<SQLINTEGER>(set.SqlText.size()));
        }
        set.ParameterCount = pendingParameterCount_;
        // The set gets its own copy, because the driver keeps addresses into it until the
        // statement is run and while output values are written.
        set.Parameters = pendingParameters_;
        // Clears the waiting slots after the copy, so a later statement binds just what it was
        // given. If it supplies numbers 1 and 3, the count is 3 and slot 2 is skipped instead of
        // repeating the earlier value.
        for (auto& p : pendingParameters_) p.Bound = false;
        pendingParameterCount_ = 0;
        if (set.Statement == nullptr) {
            set.ColumnCount = 0;
            set.ColumnHeaders.clear();
            return;
        }
    } else if (sqlChanged_ && set.ParameterCount == 0) {
        set.Prepared = false;
        set.PreparedText.clear();
    }
    sqlChanged_ = false;
    MyExecuteSQL(sqlString_, set.Statement, true);
}

// Prepares the statement for fetching several rows at once. It runs before the execution; the
// columns are bound afterwards by BindBlockColumns, as their number is not known yet.
void ZedeDivideDllClass6::SetUpBlocks(ResultSetRecord& set) {
    if (set.BlockAttributesSet) {
        // The statement read in blocks before: back to one row a fetch, nothing bound.
        SQLFreeStmt(set.Statement, SQL_UNBIND);
        // These settings stay on the statement handle across executions. Left in place, they would
        // make a later single-row read fetch several rows and write through the old addresses.
        SQLSetStmtAttr(set.Statement, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(1), 0);
        SQLSetStmtAttr(set.Statement, SQL_ATTR_ROW_STATUS_PTR, nullptr, 0);
        SQLSetStmtAttr(set.Statement, SQL_ATTR_ROWS_FETCHED_PTR, nullptr, 0);
        set.BlockAttributesSet = false;
    }
    // Zero means ordinary reading, which needs no attributes. A value of 1 sets them with an array
    // of one row, but FetchInto still reads column by column, since it takes the block path only
    // above 1.
    if (set.RowsPerFetch <= 0) return;
    SQLSetStmtAttr(set.Statement, SQL_ATTR_ROW_BIND_TYPE, reinterpret_cast<SQLPOINTER>(SQL_BIND_BY_COLUMN), 0);
    rowArraySize_ = set.RowsPerFetch;
    SQLSetStmtAttr(set.Statement, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(rowArraySize_), 0);
    rowStatusArray_.assign(static_cast<std::size_t>(rowArraySize_), 0);
    SQLSetStmtAttr(set.Statement, SQL_ATTR_ROW_STATUS_PTR, rowStatusArray_.data(), 0);
    // SQLFetch stores the number of rows it delivered here, and NextRowFromBlock reads it to learn
    // how full the block is.
    SQLSetStmtAttr(set.Statement, SQL_ATTR_ROWS_FETCHED_PTR, &rowsFetched_, 0);
    set.BlockAttributesSet = true;
}

void ZedeDivideDllClass6::MyExecuteSQL(std::string_view sSQL, OdbcHandle lStmt, bool bCameHereFromInternalExecuteSql) {
    if (sSQL.empty()) Raise(vbObjectError + 1008, "No SQLString supplied");
    // Puts the block position before the first row. ExecuteSQL has set RowsInBlock to 0, so the
    // first step to row 1 lies beyond the block and triggers a fetch.
    blockRowIndex_ = 0;
    if (!bCameHereFromInternalExecuteSql && lStmt != nullptr) SQLFreeStmt(lStmt, SQL_CLOSE);
    ResultSetRecord& set = CurrentSet();
    std::string sql(sSQL);
    // Kept so that MakeScrollable can run the same text again with another cursor type.
    if (lStmt == set.Statement) set.ExecutedText = sql;
    SQLRETURN rc;
    if (set.Prepared) {
        // Binding comes right before SQLExecute, which reads the values through the bound
        // addresses.
        BindPendingParameters(lStmt);
        rc = SQLExecute(lStmt);
    } else {
        rc = SQLExecDirect(lStmt, reinterpret_cast<SQLCHAR*>(sql.data()), static_cast<SQLINTEGER>(sql.size()));
    }
    ++sqlStatementsSubmitted_;
    FinishExecution(rc, sql, lStmt);
}

// Runs a text with its values as character parameters, numbered from 1 in the order of the vector.
// It leaves parameters waiting from BindParameter untouched; an empty list falls back to
// MyExecuteSQL.
void ZedeDivideDllClass6::MyExecuteSQLWithValues(std::string_view sSQL, OdbcHandle lStmt,
                                                 const std::vector<std::string>& values) {
    if (values.empty()) {
        MyExecuteSQL(sSQL, lStmt, false);
        return;
    }
    if (sSQL.empty()) Raise(vbObjectError + 1008, "No SQLString supplied");
    blockRowIndex_ = 0;
    SQLFreeStmt(lStmt, SQL_CLOSE);
    SQLFreeStmt(lStmt, SQL_RESET_PARAMS);
    ResultSetRecord& set = CurrentSet();
    std::string sql(sSQL);
    // Not run again for scrolling: its values are not kept.
    if (lStmt == set.Statement) set.ExecutedText.clear();
    std::vector<std::string> buffers(values);
    // Both vectors have their final size before the first binding, as the driver holds addresses
    // into them until SQLExecute and growth would move the elements.
    std::vector<SQLLEN> lengths(buffers.size());
    SQLRETURN rc = SQLPrepare(lStmt, reinterpret_cast<SQLCHAR*>(sql.data()), static_cast<SQLINTEGER>(sql.size()));
    for (std::size_t i = 0; Succeeded(rc) && i < buffers.size(); ++i) {
        lengths[i] = static_cast<SQLLEN>(buffers[i].size());
        // The column size may not be 0 for a character type, hence the minimum of 1. The value abc
        // gives length 3, column size 3 and buffer length 4; an empty value gives 0, 1 and 1, and
        // the length of 0 makes it an empty string, not NULL.
        rc = SQLBindParameter(lStmt, static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR,
                              std::max<SQLULEN>(buffers[i].size(), 1), 0, buffers[i].data(),
                              static_cast<SQLLEN>(buffers[i].size() + 1), &lengths[i]);
    }
    if (Succeeded(rc)) rc = SQLExecute(lStmt);
    // The values live only for this call: the statement keeps no pointer to them.
    SQLFreeStmt(lStmt, SQL_RESET_PARAMS);
    ++sqlStatementsSubmitted_;
    FinishExecution(rc, sql, lStmt);
}

// Shared end of the execution paths. On success it forgets the previous row and headers and counts
// the new columns; otherwise it throws an error holding the statement handle, the SQL text, the
// driver's words and the return code.
void ZedeDivideDllClass6::FinishExecution(short rc, const std::string& sql, OdbcHandle lStmt) {
    ResultSetRecord& set = CurrentSet();
    // A statement that touched no row (SQL_NO_DATA) ran all the same.
    if (Succeeded(rc) || rc == SQL_NEED_DATA || rc == SQL_NO_DATA) {
        set.ColumnValue.clear();
        set.ColumnLength.clear();
        set.ColumnHeaders.clear();
        CountResultColumns();
        // Needs the column count just taken, both to check the limit and to know how many columns
        // to bind.
        if (set.RowsPerFetch > 1) BindBlockColumns();
        return;
    }
    CollectOdbcErrorText(lStmt);
    if (lastErrorText_.empty()) lastErrorText_ = "No error text at #1";
    long long handle = static_cast<long long>(reinterpret_cast<std::intptr_t>(lStmt));
    throw Error(vbObjectError + 1000, Str(handle) + " " + kSource,
                Str(handle) + " : " + sql + " : " + lastErrorText_ + "\nReturn: " + Str(rc));
}

// A null statement or a failed call counts as no columns, which FetchInto treats as a statement
// without rows to fetch.
void ZedeDivideDllClass6::CountResultColumns() {
    SQLSMALLINT n = 0;
    ResultSetRecord& set = CurrentSet();
    if (set.Statement == nullptr || !Succeeded(SQLNumResultCols(set.Statement, &n))) n = 0;
    set.ColumnCount = n;
}

// Joins the labels with line feeds, without one at the end: two columns labelled ID and NAME give
// ID, a line feed, NAME.
void ZedeDivideDllClass6::DisplayResultHeaders() {
    ResultSetRecord& set = CurrentSet();
    set.ColumnHeaders.clear();
    for (SQLUSMALLINT i = 1; i <= static_cast<SQLUSMALLINT>(std::max<std::int16_t>(set.ColumnCount, 0)); ++i) {
        char label[256] = {};
        SQLSMALLINT length = 0;
        SQLColAttribute(set.Statement, i, SQL_DESC_LABEL, label, sizeof label - 1, &length, nullptr);
        // The driver may report the full length of a label it had to cut, so the length is held
        // within the array before it is used for copying.
        length = std::clamp<SQLSMALLINT>(length, 0, sizeof label - 1);
        if (!set.ColumnHeaders.empty()) set.ColumnHeaders += '\n';
        set.ColumnHeaders.append(label, static_cast<std::size_t>(length));
    }
}

// ----- Rows -----

void ZedeDivideDllClass6::RealNextRow(OdbcHandle lStmt) { FetchInto(CurrentSet(), lStmt); }

// Reads one row of set ixSet, or of the current set when ixSet is 0 or less, without changing the
// selection. When not connected it returns quietly and leaves the previous values as they were.
void ZedeDivideDllClass6::GetNextRow(std::int16_t ixSet) {
    if (!connected_) return;
    std::int16_t n = ixSet > 0 ? ixSet : resultSet_;
    raiseOnBadSet_ = true;
    CheckResultSet(n);
    ResultSetRecord& set = Set(n);
    FetchInto(set, set.Statement);
}

// Callers collect the driver's diagnostics first, so the message is normally the driver's own.
void ZedeDivideDllClass6::RaiseFetchError(int rc) {
    if (lastErrorText_.empty()) {
        lastErrorText_ = rc == SQL_ERROR ? "Error in SQL statement"
                                         : "Error message text not found for return code " + PlainNumber(rc);
    }
    Raise(vbObjectError + 1000, lastErrorText_);
}

void ZedeDivideDllClass6::FetchInto(ResultSetRecord& set, OdbcHandle lStmt) {
    std::size_t n = static_cast<std::size_t>(std::max<std::int16_t>(set.ColumnCount, 0));
    // Emptied before the fetch, so that at the end of the rows the previous row does not linger.
    // After SQL_NO_DATA the columns have no value and CurrentRow gives empty strings.
    set.ColumnValue.assign(n, std::nullopt);
    set.ColumnLength.assign(n, 0);
    ++retrievalRequestsSubmitted_;
    if (set.RowsPerFetch > 1) {
        NextRowFromBlock(set, lStmt);
        return;
    }
    if (set.ColumnCount <= 0) {
        // A statement without a result (a procedure call): no row to fetch; its
        // output parameters are read back instead.
        ReadOutputParametersBack(set, lStmt);
        return;
    }
    SQLRETURN rc = SQLFetch(lStmt);
    if (rc == SQL_NO_DATA) return;
    if (!Succeeded(rc)) {
        CollectOdbcErrorText(lStmt);
        // State 24000 means that no cursor is open, so there is no row to read; the output
        // parameters are looked up as for a statement without a result.
        if (lastSqlState_ == "24000") {
            ReadOutputParametersBack(set, lStmt);
            return;
        }
        // A fetch that fails is an error, never the end of the rows: a record
        // read in segments would otherwise come back cut short.
        RaiseFetchError(rc);
    }
    ReadColumns(set, lStmt, true);
}

void ZedeDivideDllClass6::ReadColumns(ResultSetRecord& set, OdbcHandle lStmt, bool setLengths) {
    std::size_t n = static_cast<std::size_t>(std::max<std::int16_t>(set.ColumnCount, 0));
    // One more entry than there are columns, because types are indexed from 1 while values and
    // lengths are indexed from 0.
    if (set.ColumnTypes.size() < n + 1) set.ColumnTypes.resize(n + 1, 0);
    std::vector<char> buffer(kGetDataBuffer, 0);
    for (std::size_t j = 1; j <= n; ++j) {
        // SQLGetData sets this to the octet count, to SQL_NULL_DATA for NULL, or to SQL_NO_TOTAL
        // when the driver cannot tell. The last two are negative and must not be used as a size.
        SQLLEN length = 0;
        SQLSMALLINT ctype = set.ColumnTypes[j] != 0 ? set.ColumnTypes[j] : SQL_C_CHAR;
        SQLRETURN rc = SQLGetData(lStmt, static_cast<SQLUSMALLINT>(j), ctype, buffer.data(), kGetDataBuffer, &length);
        if (!Succeeded(rc)) {
            CollectOdbcErrorText(lStmt);
            if (lastSqlState_ == "24000") return;
            RaiseFetchError(rc);
        }
        // Holds the length the driver reported, not the length kept. For 3000 octets of text, 3000
        // is stored here while the value holds 2047. NULL is stored as -1, which tells it apart
        // from an empty string with 0.
        if (setLengths) set.ColumnLength[j - 1] = length;
        if (length == SQL_NULL_DATA) continue;
        long available = length == SQL_NO_TOTAL ? kGetDataBuffer - 1 : length;
        if (ctype == SQL_C_CHAR) available = std::min<long>(available, kGetDataBuffer - 1);
        else available = std::min<long>(available, kGetDataBuffer);
        std::string v(buffer.data(), static_cast<std::size_t>(std::max<long>(available, 0)));
        // With search type 1, the second column is cut to its first three characters.
        if (j == 2 && set.SearchType == 1) {
            v = v.substr(0, 3);
        } else if (j == 2 && set.SearchType == 2) {
            // With search type 2, the second column keeps four characters, but a value starting
            // with A becomes 0 and the two characters after the A: A12B gives 012, while 1234
            // stays 1234.
            std::string w = v.substr(0, 4);
            if (!w.empty() && w[0] == 'A') w = "0" + w.substr(1, 2);
            v = w;
        }
        set.ColumnValue[j - 1] = std::move(v);
    }
}

// Sorts out the two ways to call CurrentRow and CurrentRowLength. With one argument it is a column
// of the current set; with a positive second argument the first is a set number and the second the
// column. For example, (3) reads column 3, and (2, 3) reads column 3 of set 2.
std::int16_t ZedeDivideDllClass6::RowReadSet(std::int16_t iColumnOrResultSet, std::int16_t iColumnFromCaller,
                                             std::int16_t& column) {
    std::int16_t n;
    if (iColumnFromCaller > 0) {
        // Naming a set also makes it current, so later calls without a set number refer to it too.
        ResultSet(iColumnOrResultSet);
        n = iColumnOrResultSet;
        column = iColumnFromCaller;
    } else {
        n = resultSet_;
        column = iColumnOrResultSet;
    }
    if (n < firstReadableSet_ || n > HighestResultSet()) {
        Raise(vbObjectError + 1049, "Invalid value (" + PlainNumber(n) + ") for ResultSet property in CurrentRow");
    }
    if (column < 1 || column > Set(n).ColumnCount) {
        Raise(vbObjectError + 1050, "Invalid value (" + PlainNumber(column) + ") for column number in CurrentRow");
    }
    return n;
}

// Gives the column as text. NULL, and a column with no row behind it, both come back as an empty
// string; CurrentRowLength can tell NULL by its -1 after an ordinary fetch.
std::string ZedeDivideDllClass6::CurrentRow(std::int16_t iColumnOrResultSet, std::int16_t iColumnFromCaller) {
    std::int16_t column = 0;
    ResultSetRecord& set = Set(RowReadSet(iColumnOrResultSet, iColumnFromCaller, column));
    std::size_t index = static_cast<std::size_t>(column - 1);
    std::string value = index < set.ColumnValue.size() && set.ColumnValue[index] ? *set.ColumnValue[index] : "";
    // Search type 3 converts two columns on the way out: column 4 goes through HexToText, and
    // column 7 becomes Y when it holds something and N when it is empty or NULL. The stored values
    // stay unchanged.
    if (set.SearchType == 3) {
        if (column == 4) return HexToText(value);
        if (column == 7) return value.empty() ? "N" : "Y";
    }
    return value;
}

std::int16_t ZedeDivideDllClass6::CurrentRowLength(std::int16_t iColumnOrResultSet, std::int16_t iColumnFromCaller) {
    std::int16_t column = 0;
    ResultSetRecord& set = Set(RowReadSet(iColumnOrResultSet, iColumnFromCaller, column));
    std::size_t index = static_cast<std::size_t>(column - 1);
    long length = index < set.ColumnLength.size() ? set.ColumnLength[index] : 0;
    // The result is a 16-bit number, so a reported length of 40000 raises an overflow error
    // instead of turning negative.
    if (length < -32768 || length > 32767) Raise(static_cast<int>(ErrorCode::Overflow), "Overflow");
    return static_cast<std::int16_t>(length);
}

// ----- Diagnostics -----

void ZedeDivideDllClass6::CollectOdbcErrorText(OdbcHandle statement) {
    std::string text;
    lastSqlState_.clear();
    connectionLost_ = false;
    // Without a statement given, the current set's statement is asked. The order matters:
    // lastSqlState_ takes the state of the first record found, so one on the environment or
    // connection comes before one on the statement.
    const std::pair<SQLSMALLINT, SQLHANDLE> handles[] = {
        {SQL_HANDLE_ENV, environmentHandle_},
        {SQL_HANDLE_DBC, databaseHandle_},
        {SQL_HANDLE_STMT, statement != nullptr ? statement : CurrentSet().Statement},
    };
    for (const auto& [type, handle] : handles) {
        if (handle == nullptr) continue;
        // A handle can hold several records, numbered from 1; the call stops succeeding once the
        // number passes the last one.
        for (SQLSMALLINT record = 1;; ++record) {
            SQLCHAR state[6] = {};
            SQLINTEGER native = 0;
            SQLCHAR message[512] = {};
            SQLSMALLINT length = 0;
            SQLRETURN rc = SQLGetDiagRec(type, handle, record, state, &native, message, sizeof message, &length);
            if (!Succeeded(rc)) break;
            if (lastSqlState_.empty()) lastSqlState_ = reinterpret_cast<char*>(state);
            // One such state among the records is enough, even if it is not the one kept in
            // lastSqlState_.
            if (IsLostConnectionState(reinterpret_cast<char*>(state))) connectionLost_ = true;
            if (!text.empty()) text += '\n';
            length = std::clamp<SQLSMALLINT>(length, 0, sizeof message - 1);
            if (length == 0) {
                text += "Error--No error information available";
            } else {
                text.append(reinterpret_cast<char*>(message), static_cast<std::size_t>(length));
                text += " Native error: " + Str(native);
            }
            // This return code means that the message was longer than the buffer. The part that
            // fitted has been added, and reading of this handle ends here.
            if (rc == SQL_SUCCESS_WITH_INFO) break;
        }
    }
    lastErrorText_ = text.empty() ? "Can't retrieve error message text" : text;
    // The first statement after the server went away may fail with a general
    // state; the driver then knows the connection is dead.
    SQLUINTEGER dead = SQL_CD_FALSE;
    if (databaseHandle_ != nullptr &&
        Succeeded(SQLGetConnectAttr(databaseHandle_, SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr)) &&
        dead == SQL_CD_TRUE)
        connectionLost_ = true;
}

// ----- Parameters -----

namespace {

std::string ParameterText(const ParameterValue& v) {
    if (const auto* s = std::get_if<std::string>(&v)) return *s;
    if (const auto* i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
    // std::to_string writes six decimals, so 2.5 first gives 2.500000 and is trimmed to 2.5, while
    // 3.0 loses its point as well and becomes 3.
    std::string s = std::to_string(std::get<double>(v));
    if (s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
    }
    return s;
}

// The value as a 32-bit integer; nothing when it is not one.
std::optional<std::int32_t> ParameterNumber(const ParameterValue& v) {
    long long n = 0;
    if (const auto* i = std::get_if<std::int64_t>(&v)) {
        n = *i;
    } else if (const auto* d = std::get_if<double>(&v)) {
        // Tested before rounding, because llrint has no defined result for a value out of range.
        // The negated form also turns away NaN, for which both comparisons are false.
        if (!(*d >= -2147483648.5 && *d < 2147483647.5)) return std::nullopt;
        n = std::llrint(*d);
    } else {
        std::string s = std::get<std::string>(v);
        std::size_t b = s.find_first_not_of(' '), e = s.find_last_not_of(' ');
        if (b == std::string::npos) return std::nullopt;
        s = s.substr(b, e - b + 1);
        std::size_t start = (s[0] == '-' || s[0] == '+') ? 1 : 0;
        // Ten digits at most keep stoll within 64 bits. A text such as 4294967296 gets past this
        // check and is turned away by the 32-bit range test below.
        if (!IsDigitsOnly(s.substr(start)) || s.size() - start > 10) return std::nullopt;
        n = std::stoll(s);
    }
    if (n < INT32_MIN || n > INT32_MAX) return std::nullopt;
    return static_cast<std::int32_t>(n);
}

}  // namespace

// Stores a parameter for the next ExecuteSQL; nothing reaches the driver yet. Binding the same
// number again before the execution replaces the earlier value.
void ZedeDivideDllClass6::BindParameter(std::int16_t iSequence, std::int16_t iInOut, std::int16_t iValueType,
                                        const ParameterValue& vValue) {
    const int invalid = static_cast<int>(ErrorCode::InvalidPropertyValue);
    if (iSequence < 1) {
        Raise(invalid, "Invalid value for Sequence property in BindParameter (" + PlainNumber(iSequence) +
                           "); must be 1 or higher");
    }
    // Input parameters are accepted besides output ones: the run's statements
    // hand their bounds to the database this way.
    if (iInOut != SQL_PARAM_INPUT && iInOut != SQL_PARAM_INPUT_OUTPUT && iInOut != SQL_PARAM_OUTPUT) {
        Raise(invalid, "Invalid value for Input/Output property in BindParameter (" + PlainNumber(iInOut) +
                           "); must be input (1), input/output (2) or output (4)");
    }
    int valueClass = 0;
    if (iValueType == SQL_CHAR || iValueType == SQL_VARCHAR) valueClass = 1;
    else if (iValueType >= SQL_NUMERIC && iValueType <= SQL_DOUBLE) valueClass = 2;
    else {
        Raise(invalid, "Invalid value for ValueType property in BindParameter (" + PlainNumber(iValueType) +
                           "); must be character (1)");
    }
    // The highest number seen becomes the count, so parameters may be given in whatever order.
    if (iSequence > pendingParameterCount_) pendingParameterCount_ = iSequence;
    if (static_cast<std::size_t>(pendingParameterCount_) > pendingParameters_.size()) {
        // Grows with five slots to spare: number 3 on an empty list makes eight. Slots in between
        // stay unbound and are passed over when binding.
        pendingParameters_.resize(static_cast<std::size_t>(iSequence) + 5);
    }
    PendingParameter& p = pendingParameters_[static_cast<std::size_t>(iSequence - 1)];
    p.Bound = true;
    p.Sequence = iSequence;
    p.InputOutputType = iInOut;
    p.ReturnedLength = 0;
    p.DecimalDigits = 0;
    p.LengthIndicator = 0;
    if (valueClass == 1) {
        // An internal class, 1 for text and 2 for numbers, by which binding, reading back and
        // FetchParameter choose the field that holds the value.
        p.CType = 1;
        p.SqlType = SQL_VARCHAR;
        p.ValueText = ParameterText(vValue);
        p.ColumnSize = static_cast<std::int16_t>(std::min<std::size_t>(p.ValueText.size(), 32767));
        p.BufferLength = p.ColumnSize;
        p.CharacterBuffer.assign(p.ValueText.begin(), p.ValueText.end());
        // Zero-filled, with at least one octet after the text: 3 characters give a buffer of 257
        // octets, 300 characters one of 301.
        p.CharacterBuffer.resize(std::max<std::size_t>(p.ValueText.size() + 1, 257), 0);
    } else {
        p.CType = 2;
        p.SqlType = SQL_NUMERIC;
        p.BufferLength = 0;
        p.ColumnSize = 8;
        if (auto n = ParameterNumber(vValue)) p.NumericValue = *n;
    }
}

// Hands the set's own parameter copies to the driver. Their addresses are read at execution and
// written for numeric output, so the set's parameter list must not be changed between binding and
// the end of the statement's use.
void ZedeDivideDllClass6::BindPendingParameters(OdbcHandle lStmt) {
    ResultSetRecord& set = CurrentSet();
    SQLFreeStmt(lStmt, SQL_RESET_PARAMS);
    for (std::int16_t d = 1; d <= set.ParameterCount && static_cast<std::size_t>(d) <= set.Parameters.size(); ++d) {
        PendingParameter& p = set.Parameters[static_cast<std::size_t>(d - 1)];
        if (!p.Bound) continue;
        // Cleared as soon as it is taken up, so a slot is bound once for each time it was handed
        // over by ExecuteSQL.
        p.Bound = false;
        SQLRETURN rc;
        if (p.CType == 2) {
            // The driver writes a numeric output value straight into NumericValue, where
            // FetchParameter picks it up without a separate read.
            rc = SQLBindParameter(lStmt, static_cast<SQLUSMALLINT>(p.Sequence), p.InputOutputType, SQL_C_SLONG,
                                  SQL_NUMERIC, 10, 0, &p.NumericValue, 0, &p.LengthIndicator);
        } else {
            // The exact length, so that any octet of the text goes to the database.
            p.LengthIndicator = static_cast<long>(p.ValueText.size());
            rc = SQLBindParameter(lStmt, static_cast<SQLUSMALLINT>(p.Sequence), SQL_PARAM_INPUT, SQL_C_CHAR,
                                  SQL_CHAR, static_cast<SQLULEN>(std::max<std::int16_t>(p.ColumnSize, 1)), 0,
                                  p.CharacterBuffer.data(), static_cast<SQLLEN>(p.CharacterBuffer.size()),
                                  &p.LengthIndicator);
        }
        if (Succeeded(rc)) continue;
        if (rc == SQL_INVALID_HANDLE) Raise(vbObjectError + 1005, "Binding with invalid connection handle");
        Raise(vbObjectError + 1000, "Binding error (" + PlainNumber(rc) + ") for parameter " + PlainNumber(d));
    }
}

// Fetches character output and input/output parameters into ValueText; numeric ones are passed
// over. It is reached through the row-fetching calls, so a caller must fetch once after the
// execution before asking FetchParameter for a text.
void ZedeDivideDllClass6::ReadOutputParametersBack(ResultSetRecord& set, OdbcHandle lStmt) {
    for (std::int16_t d = 1; d <= set.ParameterCount && static_cast<std::size_t>(d) <= set.Parameters.size(); ++d) {
        PendingParameter& p = set.Parameters[static_cast<std::size_t>(d - 1)];
        if ((p.InputOutputType != 4 && p.InputOutputType != 2) || p.CType != 1) continue;
        // Sized by the text given when the parameter was bound, plus a terminator, so the caller's
        // initial text sets the room for the answer.
        std::vector<char> buffer(static_cast<std::size_t>(std::max<std::int32_t>(p.BufferLength, 0)) + 1, 0);
        SQLLEN returned = 0;
        SQLRETURN rc = SQLGetData(lStmt, static_cast<SQLUSMALLINT>(p.Sequence), SQL_C_CHAR, buffer.data(),
                                  static_cast<SQLLEN>(buffer.size()), &returned);
        p.ReturnedLength = returned;
        if (!Succeeded(rc)) {
            CollectOdbcErrorText(lStmt);
            continue;
        }
        std::string text(buffer.data(), buffer.size() - 1);
        // The unused rest of the buffer is NULs. Turned into blanks, they are trimmed together
        // with real blanks at both ends: ABC in a buffer of ten comes back as ABC, and a blank
        // answer as an empty string.
        std::replace(text.begin(), text.end(), '\0', ' ');
        std::size_t b = text.find_first_not_of(' '), e = text.find_last_not_of(' ');
        p.ValueText = b == std::string::npos ? "" : text.substr(b, e - b + 1);
    }
}

// Returns text for a character parameter and a 32-bit integer for a numeric one. Set numbers below
// 1 mean the current set. An unknown set or sequence number, or a parameter bound as input, raises
// an error.
std::variant<std::string, std::int32_t> ZedeDivideDllClass6::FetchParameter(std::int16_t iSequence,
                                                                             std::int16_t ixSet) {
    std::int16_t n = ixSet < 1 ? resultSet_ : ixSet;
    if (ixSet > HighestResultSet()) {
        Raise(vbObjectError + 1058, "Set number (" + PlainNumber(ixSet) + " in FetchParameter not valid; between 1 and " +
                                        PlainNumber(HighestResultSet()));
    }
    ResultSetRecord& set = Set(n);
    if (iSequence < 1) {
        Raise(vbObjectError + 1058, "Sequence number (" + PlainNumber(iSequence) +
                                        " in FetchParameter not valid; there are no bound parameters in this statement");
    }
    if (iSequence > set.ParameterCount || static_cast<std::size_t>(iSequence) > set.Parameters.size()) {
        Raise(vbObjectError + 1058, "Sequence number (" + PlainNumber(iSequence) +
                                        " in FetchParameter not valid; between 1 and " + PlainNumber(set.ParameterCount));
    }
    const PendingParameter& p = set.Parameters[static_cast<std::size_t>(iSequence - 1)];
    if (p.InputOutputType != 2 && p.InputOutputType != 4) {
        Raise(vbObjectError + 1059, "Parameter " + PlainNumber(iSequence) + " not defined as output or input/output");
    }
    if (p.CType == 1) return p.ValueText;
    return p.NumericValue;
}

// ----- Blocks and scrolling -----

std::int32_t ZedeDivideDllClass6::RowsPerFetch() const {
    // Set 0 is reported as reading single rows.
    if (resultSet_ <= 0) return 0;
    return CurrentSet().RowsPerFetch;
}

void ZedeDivideDllClass6::RowsPerFetch(std::int32_t value) {
    if (value < -32768 || value > 32767) Raise(static_cast<int>(ErrorCode::Overflow), "Overflow");
    // The block buffers hold 25 rows: more rows a fetch are limited to 25.
    pendingRowsPerFetch_ = static_cast<std::int16_t>(std::clamp<std::int32_t>(value, 0, kBlockRows));
}

// Binds each column to its own stretch of the shared buffers, with one slot per row. Octets and
// lengths of the previous block are wiped first, so nothing of them can show through.
void ZedeDivideDllClass6::BindBlockColumns() {
    ResultSetRecord& set = CurrentSet();
    std::fill(blockColumnData_.begin(), blockColumnData_.end(), 0);
    std::fill(blockColumnLength_.begin(), blockColumnLength_.end(), 0);
    if (set.ColumnCount > kBlockColumns) {
        Raise(static_cast<int>(ErrorCode::SubscriptOutOfRange),
              "Subscript out of range: block fetch reads at most 9 columns");
    }
    for (SQLUSMALLINT c = 1; c <= static_cast<SQLUSMALLINT>(std::max<std::int16_t>(set.ColumnCount, 0)); ++c) {
        std::size_t column = static_cast<std::size_t>(c - 1);
        // The layout goes by column, then by row: with 25 rows to a column, the third column
        // starts at slot 50 and its second row is slot 51. NextRowFromBlock computes the same
        // positions, so the two must be changed together.
        SQLBindCol(set.Statement, c, SQL_C_CHAR, &blockColumnData_[column * kBlockRows * kBlockSlot], kBlockSlot,
                   &blockColumnLength_[column * kBlockRows]);
    }
}

// Serves one row per call from the copied block and asks the driver for more when it is used up.
// With 30 rows and blocks of 25, the first call fetches 25, the 26th fetches 5, and the 31st finds
// no data.
void ZedeDivideDllClass6::NextRowFromBlock(ResultSetRecord& set, OdbcHandle lStmt) {
    ++blockRowIndex_;
    if (blockRowIndex_ > set.RowsInBlock) {
        blockRowIndex_ = 1;
        rowsFetched_ = 0;
        SQLRETURN rc = SQLFetch(lStmt);
        if (rc == SQL_NO_DATA) rowsFetched_ = 0;
        else if (!Succeeded(rc)) {
            CollectOdbcErrorText(lStmt);
            RaiseFetchError(rc);
        }
        set.RowsInBlock = static_cast<long>(rowsFetched_);
        // Leaves the column values empty, as FetchInto has set them, and RowsInBlock at 0, so
        // another call asks the driver again instead of reading an old row.
        if (rowsFetched_ == 0) return;
        // The rows are copied out as strings, because the next fetch overwrites the shared
        // buffers.
        set.BlockRows.assign(rowsFetched_, {});
        for (unsigned long r = 0; r < rowsFetched_; ++r) {
            auto& row = set.BlockRows[r];
            for (int c = 0; c < set.ColumnCount; ++c) {
                long length = blockColumnLength_[static_cast<std::size_t>(c * kBlockRows) + r];
                if (length == SQL_NULL_DATA) {
                    row.emplace_back(std::nullopt);
                    continue;
                }
                const char* slot = &blockColumnData_[(static_cast<std::size_t>(c * kBlockRows) + r) * kBlockSlot];
                // A value longer than its slot was cut by the driver but may be reported with its
                // full length, so the count is held to what the slot contains, without the
                // terminator.
                std::size_t n = length == SQL_NO_TOTAL ? kBlockSlot - 1
                                                       : static_cast<std::size_t>(std::clamp<long>(length, 0, kBlockSlot - 1));
                row.emplace_back(std::string(slot, n));
            }
        }
    }
    const auto& row = set.BlockRows[static_cast<std::size_t>(blockRowIndex_ - 1)];
    for (std::size_t c = 0; c < row.size() && c < set.ColumnValue.size(); ++c) set.ColumnValue[c] = row[c];
}

// Moves within the current set in the ODBC direction given and reads the row reached. When not
// connected it does nothing.
void ZedeDivideDllClass6::GetNextRowScroll(std::int32_t lFetchDirection, std::int16_t iRowsToScroll) {
    if (!connected_) return;
    raiseOnBadSet_ = true;
    CheckResultSet(resultSet_);
    FetchRowBlock(CurrentSet().Statement, lFetchDirection, iRowsToScroll);
}

void ZedeDivideDllClass6::MakeScrollable(ResultSetRecord& set, OdbcHandle lStmt) {
    // Statements run with the driver's forward-only cursor, which reads rows as
    // they come; a set that is scrolled runs its statement again with a static
    // cursor (its parameters are still bound to the statement).
    SQLULEN type = SQL_CURSOR_FORWARD_ONLY;
    SQLGetStmtAttr(lStmt, SQL_ATTR_CURSOR_TYPE, &type, 0, nullptr);
    // Nothing to do when the cursor can already scroll. A text run with values by
    // MyExecuteSQLWithValues was not kept, so it cannot be run again here and stays with its
    // cursor.
    if (type != SQL_CURSOR_FORWARD_ONLY || set.ExecutedText.empty()) return;
    // The cursor type cannot be changed while a cursor is open. Closing it drops the rows of the
    // first run, and the new run starts before its first row.
    SQLFreeStmt(lStmt, SQL_CLOSE);
    SQLSetStmtAttr(lStmt, SQL_ATTR_CURSOR_TYPE, reinterpret_cast<SQLPOINTER>(SQL_CURSOR_STATIC), 0);
    SQLRETURN rc = set.Prepared ? SQLExecute(lStmt)
                                : SQLExecDirect(lStmt, reinterpret_cast<SQLCHAR*>(set.ExecutedText.data()),
                                                static_cast<SQLINTEGER>(set.ExecutedText.size()));
    ++sqlStatementsSubmitted_;
    if (!Succeeded(rc) && rc != SQL_NO_DATA) {
        CollectOdbcErrorText(lStmt);
        RaiseFetchError(rc);
    }
}

void ZedeDivideDllClass6::FetchRowBlock(OdbcHandle lStmt, std::int32_t orientation, std::int16_t offset) {
    ResultSetRecord& set = CurrentSet();
    set.ColumnValue.assign(static_cast<std::size_t>(std::max<std::int16_t>(set.ColumnCount, 0)), std::nullopt);
    if (set.ColumnLength.size() < set.ColumnValue.size()) set.ColumnLength.resize(set.ColumnValue.size(), 0);
    if (set.RowsPerFetch > 1) {
        // SQLFetchScroll would move by whole blocks here, while the reading below takes a single
        // row column by column.
        Raise(vbObjectError + 1000, "A result set that reads in blocks cannot be scrolled");
    }
    SQLRETURN rc;
    if (set.ScrollStarted) {
        rc = SQLFetchScroll(lStmt, static_cast<SQLSMALLINT>(orientation), offset);
    } else {
        MakeScrollable(set, lStmt);
        // The first call after an execution goes to the first row whatever direction was asked
        // for; direction and offset count from the second call on.
        rc = SQLFetchScroll(lStmt, SQL_FETCH_FIRST, 0);
        set.ScrollStarted = true;
    }
    if (Succeeded(rc)) {
        // ColumnLength is left alone while scrolling; only the values are filled.
        ReadColumns(set, lStmt, false);
        return;
    }
    // Running off either end gives SQL_NO_DATA, which is no error: the values stay empty, and the
    // caller can scroll back.
    if (rc == SQL_ERROR) {
        CollectOdbcErrorText(lStmt);
        if (lastSqlState_ == "24000") {
            ReadOutputParametersBack(set, lStmt);
            return;
        }
        RaiseFetchError(rc);
    }
}

}  // namespace quillmark
