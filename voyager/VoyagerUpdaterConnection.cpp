// The stand-in's read-write ODBC connection: values bound, never pasted into the
// statement; rows read with SQLGetData in pieces, so long values come whole.
#include "voyager/VoyagerUpdaterConnection.h"

#include <sql.h>
#include <sqlext.h>

#include <cstdio>
#include <memory>
#include <string_view>

#include "platform/Error.h"
#include "voyager/SqlText.h"
#include "voyager/VoyagerUpdater.h"

namespace quillmark {
namespace {

// Carries SQL statements with bound values over one ODBC connection and turns driver failures into
// raised errors. Both Execute and Query go through Run, which prepares, binds and executes and
// then hands back a statement handle that its caller frees. Failures after the connection is made
// go through Fail, which separates a lost connection from a refused statement. Two flags record
// how a transaction is held, by the driver or by a BEGIN sent as SQL, and BeginWrite, Commit and
// Rollback follow them. Open comes first, and BeginWrite comes before the reads that a write
// depends on.
constexpr const char* kSource = "VoyagerUpdater";

// SQL_SUCCESS_WITH_INFO counts as success: the call did its work and left a warning, such as a
// value cut to fit the buffer.
bool Succeeded(SQLRETURN rc) { return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO; }

struct Diagnostics {
    std::string Text;
    bool ConnectionLost = false;  // one of the states says the connection is gone
};

// Joins the handle's diagnostic records, numbered from 1, until the driver has no more; a null
// handle gives an empty result. One record with a lost-connection state is enough to set
// ConnectionLost, whichever place it has in the list.
Diagnostics ReadDiagnostics(SQLSMALLINT handleType, SQLHANDLE handle) {
    Diagnostics out;
    for (SQLSMALLINT i = 1; handle != nullptr; ++i) {
        // Five characters of SQLSTATE and the closing zero.
        SQLCHAR state[6] = {};
        SQLCHAR message[1024] = {};
        SQLINTEGER native = 0;
        SQLSMALLINT length = 0;
        if (!Succeeded(SQLGetDiagRec(handleType, handle, i, state, &native, message, sizeof message, &length))) break;
        const std::string sqlState = reinterpret_cast<char*>(state);
        if (IsLostConnectionState(sqlState)) out.ConnectionLost = true;
        if (!out.Text.empty()) out.Text += "; ";
        out.Text += sqlState + ": " + reinterpret_cast<char*>(message);
    }
    return out;
}

// Whether the driver reports the connection dead (SQL_ATTR_CONNECTION_DEAD).
bool IsConnectionDead(SQLHDBC connection) {
    // Stays "not dead" when the driver cannot answer, so a driver without this attribute leaves
    // the decision to the SQLSTATEs.
    SQLUINTEGER dead = SQL_CD_FALSE;
    return connection != nullptr &&
           Succeeded(SQLGetConnectAttr(connection, SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr)) && dead == SQL_CD_TRUE;
}

// A statement handle freed at the end of its scope.
struct Statement {
    SQLHSTMT Handle = nullptr;
    // Run empties Handle before it returns the statement, so one owner at a time frees it.
    ~Statement() {
        if (Handle != nullptr) SQLFreeHandle(SQL_HANDLE_STMT, Handle);
    }
};

}  // namespace

// Close can run here because Rollback swallows the Error of a failed ROLLBACK; nothing is raised
// out of the destructor by it.
VoyagerUpdaterConnection::~VoyagerUpdaterConnection() { Close(); }

void VoyagerUpdaterConnection::Fail(const std::string& what, short handleType, void* handle) {
    // The diagnostics are read before the connection is asked whether it is dead: an ODBC call on
    // a handle clears that handle's earlier records, and handle may be the connection itself.
    Diagnostics why = ReadDiagnostics(handleType, handle);
    // The first statement after the server went away may fail with a general
    // state; the driver then knows the connection is dead.
    if (IsConnectionDead(connection_)) why.ConnectionLost = true;
    // A connection the driver reports lost is Voyager gone away, not a statement
    // it refused: the caller may connect again and retry.
    if (why.ConnectionLost)
        throw Error(ErrorCode::VoyagerNotAvailable, kSource,
                    std::string(kVoyagerNotAvailable) + ": the connection was lost: " + what + ": " + why.Text);
    throw Error(ErrorCode::VoyagerUpdaterSqlFailed, kSource, what + ": " + why.Text);
}

// A failure at any step leaves the object closed, with both handles null, so Open may be called
// again. Connection_ is set only after SQLConnect has succeeded, which is what lets IsOpen mean
// "connected".
void VoyagerUpdaterConnection::Open(const std::string& dsn, const std::string& uid, const std::string& pwd) {
    Close();
    if (!Succeeded(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &environment_)))
        throw Error(ErrorCode::VoyagerUpdaterSqlFailed, kSource, "No ODBC environment could be made");
    // The version must be set before a connection handle is allocated from the environment; the
    // driver manager refuses the allocation otherwise.
    SQLSetEnvAttr(environment_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLHDBC dbc = nullptr;
    if (!Succeeded(SQLAllocHandle(SQL_HANDLE_DBC, environment_, &dbc))) {
        SQLFreeHandle(SQL_HANDLE_ENV, environment_);
        environment_ = nullptr;
        throw Error(ErrorCode::VoyagerUpdaterSqlFailed, kSource, "No ODBC connection handle could be made");
    }
    const SQLRETURN rc = SQLConnect(dbc, reinterpret_cast<SQLCHAR*>(const_cast<char*>(dsn.c_str())), SQL_NTS,
                                    reinterpret_cast<SQLCHAR*>(const_cast<char*>(uid.c_str())), SQL_NTS,
                                    reinterpret_cast<SQLCHAR*>(const_cast<char*>(pwd.c_str())), SQL_NTS);
    if (!Succeeded(rc)) {
        // The driver's words are copied out before the handle that holds them is freed.
        const std::string why = ReadDiagnostics(SQL_HANDLE_DBC, dbc).Text;
        SQLFreeHandle(SQL_HANDLE_DBC, dbc);
        SQLFreeHandle(SQL_HANDLE_ENV, environment_);
        environment_ = nullptr;
        throw Error(ErrorCode::VoyagerUpdaterSqlFailed, kSource,
                    "Could not connect to the data source \"" + dsn + "\": " + why);
    }
    connection_ = dbc;
    // A new ODBC connection starts in autocommit mode, so both flags start false.
    manualCommit_ = false;
    explicitTransaction_ = false;
    SQLCHAR dbms[64] = {};
    SQLSMALLINT length = 0;
    // When the driver does not give its database's name, this is false and row locks are used.
    locksWholeDatabase_ = Succeeded(SQLGetInfo(dbc, SQL_DBMS_NAME, dbms, sizeof dbms, &length)) &&
                          std::string_view(reinterpret_cast<char*>(dbms)).find("SQLite") != std::string_view::npos;
}

// Open work is rolled back first, since ODBC refuses to disconnect inside a manual transaction;
// then the connection goes before the environment it was made from. The handles are nulled, so a
// second Close does nothing.
void VoyagerUpdaterConnection::Close() {
    if (connection_ != nullptr) {
        Rollback();
        SQLDisconnect(connection_);
        SQLFreeHandle(SQL_HANDLE_DBC, connection_);
        connection_ = nullptr;
    }
    if (environment_ != nullptr) {
        SQLFreeHandle(SQL_HANDLE_ENV, environment_);
        environment_ = nullptr;
    }
    manualCommit_ = false;
    explicitTransaction_ = false;
}

void VoyagerUpdaterConnection::ManualCommit(bool on) {
    // The sense is reversed: manual commit on means the driver's autocommit off.
    const auto value = on ? SQL_AUTOCOMMIT_OFF : SQL_AUTOCOMMIT_ON;
    if (!Succeeded(SQLSetConnectAttr(connection_, SQL_ATTR_AUTOCOMMIT,
                                     reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(value)), 0)))
        Fail("The transaction mode could not be set", SQL_HANDLE_DBC, connection_);
    // Changed only once the driver has accepted the mode, so the flag does not run ahead of the
    // connection.
    manualCommit_ = on;
}

void VoyagerUpdaterConnection::BeginWrite() {
    // Work left from before must go first: switching the driver back to autocommit would commit an
    // open transaction.
    Rollback();
    if (!locksWholeDatabase_) {
        // No BEGIN is sent here; in manual mode the driver opens a transaction with the next
        // statement.
        if (!manualCommit_) ManualCommit(true);
        return;
    }
    // The driver would begin a deferred transaction of its own, which takes the
    // write lock only at the first write, after the reads it must cover.
    if (manualCommit_) ManualCommit(false);
    // The flag follows the statement, so a BEGIN that fails leaves no transaction marked as open.
    Execute("BEGIN IMMEDIATE");
    explicitTransaction_ = true;
}

std::string VoyagerUpdaterConnection::RowLockClause() const { return locksWholeDatabase_ ? "" : " FOR UPDATE"; }

void VoyagerUpdaterConnection::Commit() {
    if (explicitTransaction_) {
        // The flag is cleared only after COMMIT has succeeded. When it fails, a following Rollback
        // still sees the transaction and sends ROLLBACK.
        Execute("COMMIT");
        explicitTransaction_ = false;
        return;
    }
    if (!Succeeded(SQLEndTran(SQL_HANDLE_DBC, connection_, SQL_COMMIT)))
        Fail("The transaction could not be committed", SQL_HANDLE_DBC, connection_);
}

void VoyagerUpdaterConnection::Rollback() {
    if (connection_ == nullptr) return;
    if (explicitTransaction_) {
        // Cleared before the statement is sent, so a ROLLBACK that fails is not tried again by a
        // later Close.
        explicitTransaction_ = false;
        try {
            Execute("ROLLBACK");
        } catch (const Error&) {
            // A transaction the database has ended already, or a lost connection:
            // nothing of it stays.
        }
        return;
    }
    // In autocommit mode there is nothing to undo, so the call is left out.
    if (manualCommit_) SQLEndTran(SQL_HANDLE_DBC, connection_, SQL_ROLLBACK);
}

// Prepares, binds and executes, and returns the statement ready for SQLRowCount or SQLFetch. The
// caller must free it and must not execute it again, because its parameters point into buffers
// that end with this method.
void* VoyagerUpdaterConnection::Run(const std::string& sql, const std::vector<OdbcValue>& values) {
    if (connection_ == nullptr)
        throw Error(ErrorCode::VoyagerUpdaterSqlFailed, kSource, "Not connected: " + sql);
    SQLHSTMT stmt = nullptr;
    if (!Succeeded(SQLAllocHandle(SQL_HANDLE_STMT, connection_, &stmt)))
        Fail("No statement handle could be made", SQL_HANDLE_DBC, connection_);
    // Frees the statement if a later step throws; Fail has read the diagnostics from it by then.
    auto guard = std::make_unique<Statement>();
    guard->Handle = stmt;
    std::string text = sql;
    if (!Succeeded(SQLPrepare(stmt, reinterpret_cast<SQLCHAR*>(text.data()), static_cast<SQLINTEGER>(text.size()))))
        Fail("The statement was refused: " + sql, SQL_HANDLE_STMT, stmt);
    // The buffers live until the statement has run.
    std::vector<std::string> texts(values.size());
    // The vectors have their full size before the first bind and do not grow, so the addresses
    // given to the driver stay valid until SQLExecute.
    std::vector<SQLBIGINT> numbers(values.size());
    std::vector<SQLLEN> lengths(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        // ODBC numbers parameter markers from 1, so values[0] goes to the first "?".
        const auto n = static_cast<SQLUSMALLINT>(i + 1);
        SQLRETURN rc = SQL_ERROR;
        if (const auto* s = std::get_if<std::string>(&values[i])) {
            texts[i] = *s;
            lengths[i] = static_cast<SQLLEN>(texts[i].size());
            // The column size is at least 1 because drivers may refuse a size of 0. An empty text
            // is still bound as empty, since its length entry is 0.
            rc = SQLBindParameter(stmt, n, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR,
                                  std::max<SQLULEN>(texts[i].size(), 1), 0, texts[i].data(),
                                  static_cast<SQLLEN>(texts[i].size()), &lengths[i]);
        } else if (const auto* v = std::get_if<std::int64_t>(&values[i])) {
            numbers[i] = *v;
            // For a fixed-size number the entry only has to differ from SQL_NULL_DATA; 0 marks it
            // as not NULL.
            lengths[i] = 0;
            rc = SQLBindParameter(stmt, n, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_INTEGER, 0, 0, &numbers[i], 0,
                                  &lengths[i]);
        } else if (const auto* o = std::get_if<OdbcOctets>(&values[i])) {
            texts[i] = o->Octets;
            lengths[i] = static_cast<SQLLEN>(texts[i].size());
            // Bound as binary with an explicit length, so zero octets inside the value are kept
            // and no character conversion is made.
            rc = SQLBindParameter(stmt, n, SQL_PARAM_INPUT, SQL_C_BINARY, SQL_VARBINARY,
                                  std::max<SQLULEN>(texts[i].size(), 1), 0, texts[i].data(),
                                  static_cast<SQLLEN>(texts[i].size()), &lengths[i]);
        } else if (const auto* t = std::get_if<OdbcTimestamp>(&values[i])) {
            // Given as text "yyyy-mm-dd hh:mm:ss" for a timestamp: every driver
            // takes it, and one that keeps dates as text keeps exactly this form.
            char text[32];
            std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t->Year, t->Month, t->Day, t->Hour,
                          t->Minute, t->Second);
            texts[i] = text;
            lengths[i] = static_cast<SQLLEN>(texts[i].size());
            rc = SQLBindParameter(stmt, n, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_TYPE_TIMESTAMP, 19, 0, texts[i].data(),
                                  static_cast<SQLLEN>(texts[i].size()), &lengths[i]);
        }
        if (!Succeeded(rc)) Fail("A value could not be bound: " + sql, SQL_HANDLE_STMT, stmt);
    }
    const SQLRETURN rc = SQLExecute(stmt);
    // SQL_NO_DATA is how ODBC 3 reports an UPDATE or DELETE that matched no row, so it is not a
    // failure.
    if (!Succeeded(rc) && rc != SQL_NO_DATA) Fail("The statement failed: " + sql, SQL_HANDLE_STMT, stmt);
    // Ownership passes to the caller; without this the guard would free the handle being returned.
    guard->Handle = nullptr;
    return stmt;
}

long VoyagerUpdaterConnection::Execute(const std::string& sql, const std::vector<OdbcValue>& values) {
    Statement stmt;
    stmt.Handle = Run(sql, values);
    // The starting value stands when the driver sets no count.
    SQLLEN rows = -1;
    SQLRowCount(stmt.Handle, &rows);
    return static_cast<long>(rows);
}

std::vector<OdbcRow> VoyagerUpdaterConnection::Query(const std::string& sql, const std::vector<OdbcValue>& values) {
    Statement stmt;
    stmt.Handle = Run(sql, values);
    SQLSMALLINT columns = 0;
    SQLNumResultCols(stmt.Handle, &columns);
    // Columns are read as text unless described as binary below; a binary column read as text
    // would come as hexadecimal digits instead of its octets.
    std::vector<SQLSMALLINT> cTypes(static_cast<std::size_t>(columns), SQL_C_CHAR);
    for (SQLSMALLINT c = 1; c <= columns; ++c) {
        SQLSMALLINT type = 0, nameLength = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        SQLCHAR name[128];
        SQLDescribeCol(stmt.Handle, c, name, sizeof name, &nameLength, &type, &size, &digits, &nullable);
        if (type == SQL_BINARY || type == SQL_VARBINARY || type == SQL_LONGVARBINARY)
            cTypes[static_cast<std::size_t>(c - 1)] = SQL_C_BINARY;
    }
    std::vector<OdbcRow> rows;
    for (;;) {
        const SQLRETURN rc = SQLFetch(stmt.Handle);
        if (rc == SQL_NO_DATA) break;
        if (!Succeeded(rc)) Fail("A row could not be read: " + sql, SQL_HANDLE_STMT, stmt.Handle);
        OdbcRow row;
        for (SQLSMALLINT c = 1; c <= columns; ++c) {
            const SQLSMALLINT cType = cTypes[static_cast<std::size_t>(c - 1)];
            std::string value;
            bool isNull = false;
            char buffer[4096];
            for (;;) {
                // Repeated calls for one column continue where the last one stopped. A text of
                // 10000 characters comes as 4095, 4095 and 1810: got first says 10000, then 5905,
                // then 1810, and only the last call returns SQL_SUCCESS.
                SQLLEN got = 0;
                const SQLRETURN g = SQLGetData(stmt.Handle, static_cast<SQLUSMALLINT>(c), cType, buffer, sizeof buffer, &got);
                if (g == SQL_NO_DATA) break;
                if (!Succeeded(g)) Fail("A column could not be read: " + sql, SQL_HANDLE_STMT, stmt.Handle);
                if (got == SQL_NULL_DATA) {
                    isNull = true;
                    break;
                }
                // Text comes with a closing zero that is not part of the value.
                const std::size_t room = cType == SQL_C_BINARY ? sizeof buffer : sizeof buffer - 1;
                // When a piece is cut, got tells what was left before the call, or SQL_NO_TOTAL,
                // so it must be held to what the buffer really contains.
                const std::size_t piece =
                    got == SQL_NO_TOTAL || static_cast<std::size_t>(got) > room ? room : static_cast<std::size_t>(got);
                value.append(buffer, piece);
                if (g == SQL_SUCCESS) break;
            }
            // NULL becomes nullopt, while an empty value stays an empty string.
            row.push_back(isNull ? std::nullopt : std::optional<std::string>(value));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace quillmark
