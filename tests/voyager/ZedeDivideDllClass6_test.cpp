// The ODBC connection object on both test databases: result sets, rows and
// columns, diagnostics, parameters, block fetch and scrolling.
#include "voyager/ZedeDivideDllClass6.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/Error.h"
#include "platform/VbString.h"
#include "support/ConfigDir.h"
#include "voyager/ReaderOnEachDatabase.h"

namespace quillmark {
namespace {

using testing_support::ErrorNumberOf;
using testing_support::OnEachDatabase;

// Drives one connection object through its public calls and checks the rows, counters and error
// numbers a caller gets back. Most tests follow the same path: set the SQL text, execute it with 0
// for a new result set or a number to reuse one, then fetch a row and read its columns. The object
// keeps a current set, which calls without a set number act on, so the order of calls within a
// test matters. Parameters and the block size must be given before the execution that uses them.
// The tests that need no prepared tables, or that look at the trace file, stand outside the shared
// fixture.
constexpr int kSqlChar = 1, kSqlVarchar = 12, kSqlInteger = 4;
// These numbers are ODBC's own codes for parameter direction, as those on the next line are for
// fetch orientation.
constexpr int kParamInput = 1, kParamOutput = 4;
constexpr int kFetchAbsolute = 5, kFetchPrior = 4, kFetchNext = 1;

// GoogleTest builds a new fixture for every test, so z_ starts each one unconnected, with no sets
// and with its counters at zero. The exact counts and set numbers expected below depend on that.
class ConnectionTest : public OnEachDatabase {
protected:
    void SetUp() override {
        OnEachDatabase::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so the failure must
        // be looked for here before z_ is pointed at a database.
        if (HasFatalFailure()) return;
        testing_support::UseTestDatabase(z_, Db());
    }
    std::string T(const std::string& table) const { return Db().Prefix + table; }
    // Runs sql in a new set and returns its rows, column 1 first.
    std::vector<std::vector<std::string>> Rows(const std::string& sql) {
        z_.SQLString(sql);
        // The 0 asks for a new set, which also becomes the current one, so tests can go on reading
        // it after Rows returns.
        z_.ExecuteSQL(0);
        std::vector<std::vector<std::string>> rows;
        for (;;) {
            z_.GetNextRow(-1);
            // The end of the rows shows only as an empty column 1. A query passed to Rows
            // therefore needs a first column that is never NULL or empty, or the rows after such a
            // value are lost.
            if (z_.CurrentRow(1).empty()) break;
            std::vector<std::string> row;
            for (int c = 1; c <= z_.ColumnCount(0); ++c) row.push_back(z_.CurrentRow(static_cast<std::int16_t>(c)));
            rows.push_back(row);
        }
        return rows;
    }
    ZedeDivideDllClass6 z_;
};

TEST_P(ConnectionTest, ExecuteWithoutSqlRaisesBeforeConnecting) {
    EXPECT_EQ(ErrorNumberOf([&] { z_.ExecuteSQL(0); }), vbObjectError + 1008);
    // The missing SQL text is noticed before a connection is tried, so the object is still
    // unconnected after the error.
    EXPECT_FALSE(z_.Connected());
}

TEST_P(ConnectionTest, RefusedConnectRaisesWithTheDriversText) {
    z_.DSN("no_such_data_source");
    z_.SQLString("SELECT 1");
    std::string message;
    EXPECT_EQ(ErrorNumberOf([&] { z_.ExecuteSQL(0); }, &message), vbObjectError + 1000);
    EXPECT_NE(message.find("no_such_data_source"), std::string::npos) << message;
    EXPECT_NE(message.find("Data source name not found"), std::string::npos) << message;
    EXPECT_FALSE(z_.ConnectToVoyager());
    // A failed connect leaves neither handle behind, and ConnectToVoyager reports it by returning
    // false, where ExecuteSQL raises.
    EXPECT_EQ(z_.EnvironmentHandle(), nullptr);
    EXPECT_EQ(z_.DatabaseHandle(), nullptr);
}

TEST_P(ConnectionTest, NewSetsAreMadeAndReusedByNumber) {
    z_.SQLString("SELECT LIBRARY_ID FROM " + T("LIBRARY") + " ORDER BY LIBRARY_ID");
    z_.ExecuteSQL(0);
    EXPECT_EQ(z_.ResultSet(), 1);
    // With -1 the fetch goes to the current set; the calls further down name set 1 outright.
    z_.GetNextRow(-1);
    EXPECT_EQ(z_.CurrentRow(1), "5");
    z_.ExecuteSQL(1);  // the same set and statement again, its rows from the start
    EXPECT_EQ(z_.HighestResultSet(), 1);
    z_.GetNextRow(1);
    EXPECT_EQ(z_.CurrentRow(1, 1), "5");
    z_.GetNextRow(1);
    EXPECT_EQ(z_.CurrentRow(1), "9");
    const std::int32_t before = z_.RetrievalRequestsSubmitted();
    z_.GetNextRow(1);
    EXPECT_EQ(z_.CurrentRow(1), "");  // after the last row every column is empty
    // The fetch that finds no more rows counts as a request too.
    EXPECT_EQ(z_.RetrievalRequestsSubmitted(), before + 1);
    for (int i = 0; i < 5; ++i) z_.ExecuteSQL(1);
    EXPECT_EQ(z_.HighestResultSet(), 1);
    z_.ExecuteSQL(0);
    EXPECT_EQ(z_.ResultSet(), 2);
    // Reused sets count as well: the first execution, one on set 1, five in the loop and the last
    // new set make 1 + 1 + 5 + 1 = 8.
    EXPECT_EQ(z_.SqlStatementsSubmitted(), 8);
    std::string message;
    // Two sets exist by now, so 3 is the first number past the highest one.
    EXPECT_EQ(ErrorNumberOf([&] { z_.ResultSet(3); }, &message), 380);
    EXPECT_EQ(message, "Invalid value for ResultSet property (3)");
}

TEST_P(ConnectionTest, CurrentRowChecksSetAndColumn) {
    Rows("SELECT LIBRARY_ID, LIBRARY_NAME FROM " + T("LIBRARY"));
    std::string message;
    EXPECT_EQ(ErrorNumberOf([&] { z_.CurrentRow(0, 1); }, &message), vbObjectError + 1049);
    EXPECT_EQ(message, "Invalid value (0) for ResultSet property in CurrentRow");
    EXPECT_EQ(ErrorNumberOf([&] { z_.CurrentRow(1, 3); }, &message), vbObjectError + 1050);
    EXPECT_EQ(message, "Invalid value (3) for column number in CurrentRow");
    // A single argument is the column, read from the current set; columns count from 1, so 0 is
    // refused.
    EXPECT_EQ(ErrorNumberOf([&] { z_.CurrentRow(0); }), vbObjectError + 1050);
    // The call that failed with 1049 above now gets as far as the column check and fails with
    // 1050, which shows that the set is checked first.
    z_.IsRetrieval(true);
    EXPECT_EQ(ErrorNumberOf([&] { z_.CurrentRow(0, 1); }), vbObjectError + 1050);  // set 0 open, but no columns
}

TEST_P(ConnectionTest, NullEmptyAndLongColumns) {
    z_.SQLString("SELECT ITEM_NOTE, ITEM_ID FROM " + T("ITEM_NOTE") + " ORDER BY ITEM_ID");
    z_.ExecuteSQL(0);
    z_.GetNextRow(-1);  // 3000 characters
    EXPECT_EQ(z_.CurrentRow(1), std::string(2047, 'n'));
    // The text is cut at 2047 characters, but the length still tells the full size, so a caller
    // can detect the cut.
    EXPECT_EQ(z_.CurrentRowLength(1), 3000);
    z_.GetNextRow(-1);
    EXPECT_EQ(z_.CurrentRow(1), "line one\nline two");
    z_.GetNextRow(-1);  // NULL
    EXPECT_EQ(z_.CurrentRow(1), "");
    // NULL and empty text both read as "", and only the length tells them apart: -1 for NULL, 0
    // for empty.
    EXPECT_EQ(z_.CurrentRowLength(1), -1);
    EXPECT_EQ(z_.CurrentRow(2), "3");
    z_.GetNextRow(-1);  // empty text
    EXPECT_EQ(z_.CurrentRow(1), "");
    EXPECT_EQ(z_.CurrentRowLength(1), 0);
    EXPECT_EQ(z_.CurrentRow(2), "4");
}

TEST_P(ConnectionTest, ColumnsAfterALineFeedKeepTheirPlaces) {
    auto rows = Rows("SELECT ITEM_ID, PERM_LOCATION, TEMP_LOCATION, COPY_NUMBER, ITEM_TYPE_ID, TEMP_ITEM_TYPE_ID, PIECES, "
                     "PRICE, SPINE_LABEL, MEDIA_TYPE_ID, CREATE_OPERATOR_ID, MODIFY_OPERATOR_ID FROM " +
                     T("ITEM") + " ORDER BY ITEM_ID");
    ASSERT_EQ(rows.size(), 2u);
    // Column 9 holds a line feed inside its value. If that were taken for a column break, "4",
    // "op1" and "op2" would each move one place on.
    EXPECT_EQ(rows[1], (std::vector<std::string>{"501", "4", "5", "2", "2", "3", "1", "50", "multi\nline", "4", "op1",
                                                 "op2"}));
    // The vector counts from 0, so index 9 is column 10.
    EXPECT_EQ(rows[0][9], "4");
    EXPECT_EQ(rows[0][10], "op1");
    EXPECT_EQ(rows[0][11], "");  // NULL in column 12
}

TEST_P(ConnectionTest, SearchTypesTreatTheirColumns) {
    struct Case {
        std::int16_t type;
        std::string value;
        std::string column2;
    };
    // Type 1 drops the trailing letter of 600A. Under type 2, A10A becomes 010 and A1 becomes 01,
    // while B22X, which does not begin with A, stays whole; type 0 changes nothing.
    for (const Case& c : std::vector<Case>{{1, "600A", "600"}, {2, "A10A", "010"}, {2, "A1", "01"}, {2, "B22X", "B22X"},
                                           {0, "A10A", "A10A"}}) {
        z_.SQLString("SELECT 1, '" + c.value + "'");
        // On the first pass no set exists, so 0 makes set 1; later passes reuse it.
        z_.ExecuteSQL(1 <= z_.HighestResultSet() ? 1 : 0);
        z_.ResultSetSearchType(c.type);
        z_.GetNextRow(-1);
        EXPECT_EQ(z_.CurrentRow(2), c.column2) << c.type << " " << c.value;
    }
    // ORDER BY 1 fixes which half of the union comes first. In column 4, the hexadecimal 4D61 is
    // read as the two characters "Ma"; in column 7, '0' gives "Y" and NULL gives "N".
    z_.SQLString("SELECT 1, 2, 3, '4D61', 5, 6, '0' UNION ALL SELECT 2, 2, 3, '', 5, 6, NULL ORDER BY 1");
    z_.ExecuteSQL(1);
    z_.ResultSetSearchType(3);
    z_.GetNextRow(-1);
    EXPECT_EQ(z_.CurrentRow(4), "Ma");
    EXPECT_EQ(z_.CurrentRow(7), "Y");
    z_.GetNextRow(-1);
    EXPECT_EQ(z_.CurrentRow(7), "N");
}

TEST_P(ConnectionTest, RefusedStatementRaisesWithSqlAndDiagnostics) {
    z_.SQLString("SELECT NO_SUCH_COLUMN FROM " + T("LIBRARY"));
    std::string message;
    EXPECT_EQ(ErrorNumberOf([&] { z_.ExecuteSQL(0); }, &message), vbObjectError + 1000);
    EXPECT_NE(message.find("SELECT NO_SUCH_COLUMN"), std::string::npos);
    EXPECT_NE(message.find("Native error:"), std::string::npos) << message;
    // -1 is ODBC's SQL_ERROR return code.
    EXPECT_NE(message.find("\nReturn: -1"), std::string::npos) << message;
    // A statement the database refuses is still counted as submitted.
    EXPECT_EQ(z_.SqlStatementsSubmitted(), 1);
}

TEST_P(ConnectionTest, FetchThatFailsRaisesInsteadOfEndingTheRows) {
    // Data sources that fetch row by row, so that the second row fails in the fetch.
    const bool sqlite = Db().Name == "SQLite";
    z_.DSN(sqlite ? "voytest_sqlite_step" : "voytest_pg_cursor");
    // On SQLite, '41' is the octet for A, giving "xA", and ZZ then fails in HEXTORAW. On
    // PostgreSQL, x = 1 gives 1 / -1 = -1, and x = 2 divides by zero.
    z_.SQLString(sqlite ? "SELECT 'x' || HEXTORAW(x) FROM (SELECT '41' AS x UNION ALL SELECT 'ZZ' UNION ALL SELECT '42')"
                        : "SELECT 1 / (x - 2) FROM generate_series(1, 3) x");
    z_.ExecuteSQL(0);
    z_.GetNextRow(-1);
    EXPECT_EQ(z_.CurrentRow(1), sqlite ? "xA" : "-1");
    std::string message;
    // Were this failure taken for the end of the rows, a caller would get a shortened result that
    // looks complete.
    EXPECT_EQ(ErrorNumberOf([&] { z_.GetNextRow(-1); }, &message), vbObjectError + 1000);
    EXPECT_NE(message.find(sqlite ? "not a hexadecimal digit" : "division by zero"), std::string::npos) << message;
}

TEST_P(ConnectionTest, HeadersAreTheColumnLabels) {
    Rows("SELECT LIBRARY_ID, LIBRARY_NAME AS NAME_OF_LIBRARY FROM " + T("LIBRARY"));
    // The labels come joined by line feeds, with the alias in place of the column name. Case is
    // ignored because databases fold unquoted names differently; PostgreSQL turns them to lower
    // case.
    EXPECT_TRUE(vb::EqualsIgnoringCase(z_.ColumnHeaders(-1), "LIBRARY_ID\nNAME_OF_LIBRARY")) << z_.ColumnHeaders(-1);
}

TEST_P(ConnectionTest, InputParametersAreBound) {
    z_.BindParameter(1, kParamInput, kSqlInteger, std::int64_t{10});
    z_.BindParameter(2, kParamInput, kSqlVarchar, std::string("Y"));
    z_.BindParameter(2, kParamInput, kSqlVarchar, std::string("N"));  // replaces the first value 2
    EXPECT_EQ(z_.PendingParameterCount(), 2);
    auto rows = Rows("SELECT BIB_ID FROM " + T("BIB_MASTER") + " WHERE BIB_ID >= ? AND SUPPRESS_IN_OPAC = ? ORDER BY BIB_ID");
    std::vector<std::string> ids;
    for (const auto& r : rows) ids.push_back(r[0]);
    EXPECT_EQ(ids, (std::vector<std::string>{"10", "11", "12", "16"}));
    // Execution takes over the pending parameters, so the next statement starts with an empty
    // list.
    EXPECT_EQ(z_.PendingParameterCount(), 0);
    std::string message;
    // The range comes from the executed set, which took two parameters, although the pending list
    // is now empty.
    EXPECT_EQ(ErrorNumberOf([&] { z_.FetchParameter(3, 0); }, &message), vbObjectError + 1058);
    EXPECT_EQ(message, "Sequence number (3 in FetchParameter not valid; between 1 and 2");
    // Sequence 1 is within range, but it was bound as input, so the error is 1059 and not 1058.
    EXPECT_EQ(ErrorNumberOf([&] { z_.FetchParameter(1, 0); }), vbObjectError + 1059);
    EXPECT_EQ(ErrorNumberOf([&] { z_.FetchParameter(1, 2); }, &message), vbObjectError + 1058);
    EXPECT_EQ(message, "Set number (2 in FetchParameter not valid; between 1 and 1");

    // A text holding an apostrophe and non-ASCII letters goes as a value.
    z_.BindParameter(1, kParamInput, kSqlChar, std::string("Main Library \xE2\x80\x93 Hauptbibliothek"));
    rows = Rows("SELECT LIBRARY_ID FROM " + T("LIBRARY") + " WHERE LIBRARY_DISPLAY_NAME = ?");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], "5");
    // Bound as a value, the whole text is compared with the name and matches nothing. Pasted into
    // the SQL, it would make the condition true for every row.
    z_.BindParameter(1, kParamInput, kSqlVarchar, std::string("x' OR '1'='1"));
    EXPECT_TRUE(Rows("SELECT LIBRARY_ID FROM " + T("LIBRARY") + " WHERE LIBRARY_NAME = ?").empty());
}

// No database is needed here: binding only fills the pending list, without a connection.
TEST(ConnectionParameters, BindParameterRefusesBadArguments) {
    ZedeDivideDllClass6 z;
    std::string message;
    EXPECT_EQ(ErrorNumberOf([&] { z.BindParameter(0, kParamOutput, kSqlChar, std::string("abc")); }, &message), 380);
    EXPECT_EQ(message, "Invalid value for Sequence property in BindParameter (0); must be 1 or higher");
    EXPECT_EQ(ErrorNumberOf([&] { z.BindParameter(1, 3, kSqlChar, std::string("abc")); }, &message), 380);
    EXPECT_NE(message.find("Input/Output property in BindParameter (3)"), std::string::npos);
    EXPECT_EQ(ErrorNumberOf([&] { z.BindParameter(1, kParamOutput, 9, std::string("abc")); }, &message), 380);
    EXPECT_EQ(message, "Invalid value for ValueType property in BindParameter (9); must be character (1)");
    // A refused call adds nothing to the list.
    EXPECT_EQ(z.PendingParameterCount(), 0);

    z.BindParameter(3, kParamOutput, kSqlVarchar, std::string("abc"));
    // The count is the highest sequence number given, not the number of bound entries: binding
    // only 3 gives 3, with slots 1 and 2 left unbound. Sequence n sits at index n - 1.
    EXPECT_EQ(z.PendingParameterCount(), 3);
    ASSERT_GE(z.PendingParameters().size(), 8u);
    const PendingParameter& p = z.PendingParameters()[2];
    EXPECT_TRUE(p.Bound);
    EXPECT_EQ(p.ColumnSize, 3);
    EXPECT_EQ(p.BufferLength, 3);
    // Four characters are compared so that the terminating zero is checked too; BufferLength
    // leaves it out.
    EXPECT_EQ(std::string(p.CharacterBuffer.data(), 4), std::string("abc\0", 4));
    EXPECT_FALSE(z.PendingParameters()[0].Bound);
    EXPECT_FALSE(z.PendingParameters()[1].Bound);

    z.BindParameter(1, kParamOutput, kSqlInteger, std::string("12x"));  // not a number: the value stays
    EXPECT_EQ(z.PendingParameters()[0].NumericValue, 0);
    z.BindParameter(1, kParamOutput, kSqlInteger, 41.5);
    // The fraction is rounded, not cut off, which would give 41.
    EXPECT_EQ(z.PendingParameters()[0].NumericValue, 42);

    // 40000 is beyond 32767, the largest signed 16-bit value, and 6 is Visual Basic's overflow
    // error.
    EXPECT_EQ(ErrorNumberOf([&] { z.RowsPerFetch(40000); }), 6);
}

TEST_P(ConnectionTest, BlockFetchHandsOutRowsOneByOne) {
    z_.RowsPerFetch(25);
    z_.SQLString("SELECT NAME, AMOUNT FROM " + T("SCALE_TEST") + " ORDER BY NAME");
    z_.ExecuteSQL(0);
    EXPECT_EQ(z_.RowsPerFetch(), 25);
    std::vector<std::string> names;
    for (;;) {
        z_.GetNextRow(-1);
        if (z_.CurrentRow(1).empty()) break;
        names.push_back(z_.CurrentRow(1));
    }
    ASSERT_EQ(names.size(), 60u);
    EXPECT_EQ(names[0], "row 01");
    // With 25 rows to a block, row 26 is the first of the second block, so this checks the step
    // from one block to the next; the last block holds only 10 rows.
    EXPECT_EQ(names[25], "row 26");
    EXPECT_EQ(names[59], "row 60");
    // Requests count calls to GetNextRow, not blocks: 60 rows and the call that finds the end.
    EXPECT_EQ(z_.RetrievalRequestsSubmitted(), 61);

    // The next execution without a new let reads one row at a time again.
    z_.ExecuteSQL(1);
    EXPECT_EQ(z_.RowsPerFetch(), 0);
    z_.GetNextRow(-1);
    EXPECT_EQ(z_.CurrentRow(1), "row 01");
    z_.GetNextRow(-1);
    EXPECT_EQ(z_.CurrentRow(1), "row 02");

    // The block size must be set again, since the execution before this used none. The ten-column
    // statement is then refused at execution, before any fetch, with Visual Basic's "subscript out
    // of range".
    z_.RowsPerFetch(5);
    z_.SQLString("SELECT ITEM_ID, 2, 3, 4, 5, 6, 7, 8, 9, 10 FROM " + T("ITEM"));
    EXPECT_EQ(ErrorNumberOf([&] { z_.ExecuteSQL(1); }), 9);
}

TEST_P(ConnectionTest, ScrollingStartsAtTheFirstRow) {
    z_.SQLString("SELECT NAME FROM " + T("SCALE_TEST") + " ORDER BY NAME");
    z_.ExecuteSQL(0);
    z_.GetNextRowScroll(kFetchAbsolute, 10);  // the first call goes to row 1 whatever it names
    EXPECT_EQ(z_.CurrentRow(1), "row 01");
    z_.GetNextRowScroll(kFetchAbsolute, 10);
    EXPECT_EQ(z_.CurrentRow(1), "row 10");
    // Prior and next move from the current row, so from row 10 they lead to 9 and back to 10.
    z_.GetNextRowScroll(kFetchPrior, 0);
    EXPECT_EQ(z_.CurrentRow(1), "row 09");
    z_.GetNextRowScroll(kFetchNext, 0);
    EXPECT_EQ(z_.CurrentRow(1), "row 10");
}

TEST_P(ConnectionTest, PushedSetsComeBackInReverseOrder) {
    Rows("SELECT 1");
    Rows("SELECT 2");
    z_.ResultSet(1);
    z_.PushResultSet();
    z_.ResultSet(2);
    z_.PushResultSet();
    // Moving to set 0 first means the pop has to change the current set; otherwise set 2 would
    // still be current and the next check would prove nothing.
    z_.ResultSet(0);
    z_.PopResultSet();
    EXPECT_EQ(z_.ResultSet(), 2);
    z_.PopResultSet();
    EXPECT_EQ(z_.ResultSet(), 1);
}

TEST_P(ConnectionTest, DisconnectTwiceThenReconnect) {
    ASSERT_TRUE(z_.ConnectToVoyager());
    // Connecting while already connected reports success again.
    EXPECT_TRUE(z_.ConnectToVoyager());
    Rows("SELECT 1");
    z_.Disconnect();
    z_.Disconnect();
    EXPECT_FALSE(z_.Connected());
    EXPECT_EQ(z_.ResultSet(), 0);
    z_.GetNextRow(-1);  // not connected: nothing happens
    // Executing connects by itself, so no call to ConnectToVoyager is needed after a disconnect.
    EXPECT_EQ(Rows("SELECT 7").at(0).at(0), "7");
}

class TraceTest : public testing_support::ConfigDirTest {};

TEST_F(TraceTest, TraceFileIsPrivateAndHidesThePassword) {
    const auto db = testing_support::VoyagerTestDatabases()[0];
    std::string why = testing_support::PrepareVoyagerDatabase(db);
    ASSERT_EQ(why, "") << "the " << db.Name << " test database is missing";
    const std::string trace = (dir_ / "trace.log").string();
    {
        // The object lives only in this inner block, so it is destroyed before the file is
        // examined and anything it writes on the way out is included.
        ZedeDivideDllClass6 z;
        z.DSN(db.Dsn);
        z.uID("voyager");
        z.PWD("pa55-secret-word");
        z.TraceFileName(trace);
        z.TraceOn(true);
        ASSERT_TRUE(z.ConnectToVoyager());
    }
    struct stat st {};
    ASSERT_EQ(::stat(trace.c_str(), &st), 0);
    // The mask keeps only the permission bits; 0600 lets the owner read and write and gives nobody
    // else access.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    std::string text = testing_support::ReadFile(trace);
    EXPECT_EQ(text.find("pa55-secret-word"), std::string::npos);
}

TEST_F(TraceTest, TraceFileDefaultsToTheUsersOwnSettingsFolder) {
    ZedeDivideDllClass6 z;
    EXPECT_FALSE(z.TraceOn());
    // The default is in place before any name is set or tracing is turned on.
    EXPECT_EQ(z.TraceFileName(), (dir_ / "config" / "log.log").string());
    EXPECT_EQ(z.Version(), "1.0.0");
}

// Runs each ConnectionTest case once per listed database and names the runs through DatabaseName.
// The plain tests above are not repeated this way.
INSTANTIATE_TEST_SUITE_P(Databases, ConnectionTest, ::testing::ValuesIn(testing_support::VoyagerTestDatabases()),
                         testing_support::DatabaseName);

}  // namespace
}  // namespace quillmark
