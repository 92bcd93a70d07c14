// The ODBC connection object under the Voyager reader: one environment and one
// connection, numbered result sets each with a statement of its own, a stack of
// set numbers for the reader's internal queries, diagnostics and tracing, and
// statement parameters, block fetch and scrolling.
//
// Errors carry the source "ZazoVoviZED".  Rows are kept column by column, so a
// value holding a line feed never moves the columns after it; a fetch that fails
// raises the driver's text instead of passing for the end of the rows (only a
// statement without a result, SQLSTATE 24000, ends its rows quietly).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quillmark {

// vbObjectError, the base of the numbers the reader and its connection raise.
inline constexpr int vbObjectError = -2147221504;

// An ODBC handle (environment, connection or statement) as the driver manager gives it.
using OdbcHandle = void*;

// The value given to BindParameter: text or a number.
using ParameterValue = std::variant<std::string, std::int64_t, double>;

// One statement parameter, as recorded by BindParameter and as copied into the
// result set that executes it.
struct PendingParameter {
    bool Bound = false;
    std::int16_t Sequence = 0;
    std::int16_t InputOutputType = 0;  // 1 input, 2 input/output, 4 output
    std::int16_t CType = 0;            // 1 character, 2 numeric
    std::int16_t SqlType = 0;          // 12 (VARCHAR) for text, 2 (NUMERIC) for numbers
    std::int16_t ColumnSize = 0;
    std::int16_t DecimalDigits = 0;
    std::int32_t NumericValue = 0;
    std::vector<char> CharacterBuffer;  // the text and a zero byte
    std::string ValueText;
    std::int32_t BufferLength = 0;
    long LengthIndicator = 0;
    long ReturnedLength = 0;
};

// One numbered result set: its statement, the SQL it last ran and its current row.
struct ResultSetRecord {
    OdbcHandle Statement = nullptr;
    std::string ColumnHeaders;
    std::int16_t ColumnCount = 0;
    std::int16_t ParameterCount = 0;
    std::int16_t RowsPerFetch = 0;
    std::string SqlText;
    std::string ExecutedText;  // the statement its Statement ran last
    // The current row, column 1 first: nothing for NULL (and before any row).
    std::vector<std::optional<std::string>> ColumnValue;
    // The length the driver reported for each column of the current row (-1 NULL).
    std::vector<long> ColumnLength;
    std::vector<std::int16_t> ColumnTypes;  // per column from 0: the C type to read it with; 0 = text
    std::int16_t SearchType = 0;
    bool Prepared = false;
    std::string PreparedText;
    bool ScrollStarted = false;
    bool BlockAttributesSet = false;
    std::vector<std::vector<std::optional<std::string>>> BlockRows;
    long RowsInBlock = 0;
    std::vector<PendingParameter> Parameters;  // sequence 1 first
};

class ZedeDivideDllClass6 {
public:
    ZedeDivideDllClass6();
    ~ZedeDivideDllClass6();
    ZedeDivideDllClass6(const ZedeDivideDllClass6&) = delete;
    ZedeDivideDllClass6& operator=(const ZedeDivideDllClass6&) = delete;

    bool CheckResultSet(std::int16_t icSet);
    bool ConnectToVoyager();
    void AssignStatementHandle();

    std::string PWD() const { return pwd_; }
    void PWD(std::string_view value) { pwd_ = value; }
    std::string uID() const { return uid_; }
    void uID(std::string_view value) { uid_ = value; }
    std::string DSN() const { return dsn_; }
    void DSN(std::string_view value) { dsn_ = value; }

    void Disconnect();
    void DisplayResultHeaders();

    std::int16_t ResultSet() const { return resultSet_; }
    void ResultSet(std::int16_t value);
    std::string ColumnHeaders(std::int16_t ixSet);

    void MyExecuteSQL(std::string_view sSQL, OdbcHandle lStmt, bool bCameHereFromInternalExecuteSql);
    // MyExecuteSQL for a statement whose "?" markers take the texts of values, in
    // order, as input values (never as SQL text).  The statement's previous cursor
    // is closed first.
    void MyExecuteSQLWithValues(std::string_view sSQL, OdbcHandle lStmt, const std::vector<std::string>& values);
    void PopResultSet();
    void PushResultSet();
    void RealNextRow(OdbcHandle lStmt);

    bool IsRetrieval() const { return isRetrieval_; }
    void IsRetrieval(bool value);
    std::string SQLString() const;
    void SQLString(std::string_view value);
    void ExecuteSQL(std::int16_t ixSet);
    std::int16_t ResultSetColumns() const;
    void ResultSetColumns(std::int16_t value);
    std::string CurrentRow(std::int16_t iColumnOrResultSet, std::int16_t iColumnFromCaller = 0);
    OdbcHandle ResultSetStatement() const;
    void ExecuteSearch() { ExecuteSQL(-1); }
    void GetNextRow(std::int16_t ixSet);
    std::int16_t ColumnCount(std::int16_t ixSet);
    void ResultSetSearchType(std::int16_t value);
    std::int16_t ResultSetSearchType() const;
    OdbcHandle RetrieveStatement() const { return retrieveStatement_; }
    void ConnectToDoda() { (void)ConnectToVoyager(); }
    void FreeStatement(OdbcHandle lStmt);
    bool TraceOn();
    void TraceOn(bool value);
    std::string TraceFileName() const { return traceFileName_; }
    void TraceFileName(std::string_view value) { traceFileName_ = value; }
    void ResultSetColumnDataType(std::int16_t iColumn, std::int16_t iValue);

    // Records parameter iSequence for the next execution (1 input, 2 input/output,
    // 4 output; iValueType an ODBC SQL type: text or a number).
    void BindParameter(std::int16_t iSequence, std::int16_t iInOut, std::int16_t iValueType,
                       const ParameterValue& vValue);
    std::variant<std::string, std::int32_t> FetchParameter(std::int16_t iSequence, std::int16_t ixSet);

    std::string Version() const;
    OdbcHandle EnvironmentHandle() const { return environmentHandle_; }
    void EnvironmentHandle(OdbcHandle value);
    OdbcHandle DatabaseHandle() const { return databaseHandle_; }
    void DatabaseHandle(OdbcHandle value);

    void GetNextRowScroll(std::int32_t lFetchDirection, std::int16_t iRowsToScroll);
    std::int32_t RowsPerFetch() const;
    void RowsPerFetch(std::int32_t value);

    std::int32_t SqlStatementsSubmitted() const { return sqlStatementsSubmitted_; }
    std::int32_t RetrievalRequestsSubmitted() const { return retrievalRequestsSubmitted_; }
    void ResetCounters() {
        sqlStatementsSubmitted_ = 0;
        retrievalRequestsSubmitted_ = 0;
    }
    std::int16_t CurrentRowLength(std::int16_t iColumnOrResultSet, std::int16_t iColumnFromCaller = 0);

    // State the reader and the tests look at.
    bool Connected() const { return connected_; }
    std::int16_t HighestResultSet() const { return static_cast<std::int16_t>(resultSets_.size() - 1); }
    const std::string& LastErrorText() const { return lastErrorText_; }
    // The SQLSTATE of the first diagnostic record of the last failure ("" when none).
    const std::string& LastSqlState() const { return lastSqlState_; }
    // Whether the last failure says the connection is gone: by its SQLSTATE, or
    // the driver reports the connection dead.
    bool ConnectionLost() const { return connectionLost_; }
    std::int16_t PendingParameterCount() const { return pendingParameterCount_; }
    const std::vector<PendingParameter>& PendingParameters() const { return pendingParameters_; }

private:
    ResultSetRecord& Set(std::int16_t n) { return *resultSets_[static_cast<std::size_t>(n)]; }
    ResultSetRecord& CurrentSet() { return Set(resultSet_); }
    const ResultSetRecord& CurrentSet() const { return *resultSets_[static_cast<std::size_t>(resultSet_)]; }
    // Gathers the diagnostics of the environment, the connection and the statement
    // (the current set's when none is given) into LastErrorText.
    void CollectOdbcErrorText(OdbcHandle statement = nullptr);
    void CountResultColumns();
    void FinishExecution(short rc, const std::string& sql, OdbcHandle lStmt);
    void FetchInto(ResultSetRecord& set, OdbcHandle lStmt);
    void ReadColumns(ResultSetRecord& set, OdbcHandle lStmt, bool setLengths);
    void ReadOutputParametersBack(ResultSetRecord& set, OdbcHandle lStmt);
    void BindPendingParameters(OdbcHandle lStmt);
    void SetUpBlocks(ResultSetRecord& set);
    void BindBlockColumns();
    void NextRowFromBlock(ResultSetRecord& set, OdbcHandle lStmt);
    void MakeScrollable(ResultSetRecord& set, OdbcHandle lStmt);
    void FetchRowBlock(OdbcHandle lStmt, std::int32_t orientation, std::int16_t offset);
    [[noreturn]] void RaiseFetchError(int rc);
    std::int16_t RowReadSet(std::int16_t iColumnOrResultSet, std::int16_t iColumnFromCaller, std::int16_t& column);
    void FreeOwnedHandles();

    OdbcHandle environmentHandle_ = nullptr;
    OdbcHandle databaseHandle_ = nullptr;
    OdbcHandle retrieveStatement_ = nullptr;
    bool environmentAllocated_ = false;
    bool connectionAllocated_ = false;
    bool connected_ = false;
    bool isRetrieval_ = false;
    bool traceOn_ = false;
    bool handlesFromCaller_ = false;
    bool sqlChanged_ = false;
    std::int16_t resultSet_ = 0;
    std::int16_t firstReadableSet_ = 1;
    bool raiseOnBadSet_ = false;
    std::int16_t pendingRowsPerFetch_ = 0;
    std::string pwd_, uid_, dsn_;
    std::string sqlString_;
    std::string lastErrorText_;
    std::string lastSqlState_;
    bool connectionLost_ = false;
    std::string traceFileName_;
    std::int32_t sqlStatementsSubmitted_ = 0;
    std::int32_t retrievalRequestsSubmitted_ = 0;
    // Records do not move when the table grows: the driver holds the addresses
    // of their parameters.
    std::vector<std::unique_ptr<ResultSetRecord>> resultSets_;
    std::vector<std::int16_t> resultSetStack_;

    std::vector<PendingParameter> pendingParameters_;  // sequence 1 first
    std::int16_t pendingParameterCount_ = 0;

    // Block fetch: column-wise buffers of 9 columns by 25 rows of 300 octets.
    static constexpr int kBlockColumns = 9;
    static constexpr int kBlockRows = 25;
    static constexpr int kBlockSlot = 300;
    std::vector<unsigned short> rowStatusArray_;
    long rowArraySize_ = 0;
    unsigned long rowsFetched_ = 0;
    long blockRowIndex_ = 0;
    std::vector<char> blockColumnData_;
    std::vector<long> blockColumnLength_;
};

}  // namespace quillmark
