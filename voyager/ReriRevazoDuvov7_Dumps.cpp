// The Voyager reader's dumps: the rows of one table, and the columns of every
// table of the prefix's owner, written to text files.
#include <fcntl.h>
#include <unistd.h>

#include <fstream>

#include "platform/Error.h"
#include "platform/MessagePump.h"
#include "platform/Paths.h"
#include "platform/VbString.h"
#include "voyager/ReriRevazoDuvov7.h"
#include "voyager/SqlText.h"

namespace quillmark {

namespace {

// A new, empty file readable by its owner only (a dump holds database data).
std::ofstream OpenDumpFile(const std::string& name) {
    // A stream cannot be told which permissions to create a file with, so open() makes the file
    // with mode 0600 first. The stream then opens the existing file, which leaves its mode alone.
    const std::string path = NativePath(name);
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        throw Error(static_cast<int>(ErrorCode::FileNotFound), "VuriRize", "The file " + path + " cannot be written");
    }
    ::close(fd);
    return std::ofstream(path, std::ios::binary | std::ios::trunc);
}

}  // namespace

// The rows go out as tab-separated lines under one header line. The work is done in a result set
// chosen through ResultSet(0), and the caller's set is made current again at the end.
void ReriRevazoDuvov7::DumpTable(std::string_view sTableName, std::string_view sOutputFileName,
                                 std::int32_t lDumpTableLimit) {
    CheckConnection();
    if (sTableName.empty()) Raise(vbObjectError + 1051, "No table name supplied");
    if (sOutputFileName.empty()) Raise(vbObjectError + 1052, "No output file name supplied");
    // The name goes into the statement as it stands: only [owner.]name will do.
    if (!IsValidTableName(sTableName)) {
        Raise(vbObjectError + 1053, "Invalid table name \"" + std::string(sTableName) +
                                        "\": an optional owner and \".\", then the name, each of letters, digits, _, $ "
                                        "and #, are expected");
    }
    const std::int16_t remembered = currentResultSet_;
    ResultSet(0);
    MyCheckVoyagerConnection();
    ZedeDivideDllClass6& z = *zedeDivideDll_;
    z.AssignStatementHandle();
    OdbcHandle statement = z.ResultSetStatement();
    z.MyExecuteSQL("SELECT * FROM " + std::string(sTableName), statement, false);
    // The file is opened only after the statement has run, so a SELECT that fails does not empty
    // an existing file.
    std::ofstream out = OpenDumpFile(std::string(sOutputFileName));
    z.DisplayResultHeaders();
    // The headers come separated by line feeds; as tabs they line up with the values below.
    out << vb::Replace(z.ColumnHeaders(-1), "\n", "\t") << '\n';
    // A limit of zero or less means no practical limit.
    const long limit = lDumpTableLimit > 0 ? lDumpTableLimit : 999999999;
    const std::int16_t columns = z.ColumnCount(-1);
    for (long n = 0; n < limit; ++n) {
        DoEvents();
        z.RealNextRow(statement);
        // An empty first column is taken as the end of the rows.
        if (z.CurrentRow(1).empty()) break;
        for (std::int16_t c = 1; c <= columns; ++c) {
            if (c > 1) out << '\t';
            out << z.CurrentRow(c);
        }
        out << '\n';
    }
    out.close();
    ResultSet(remembered);
}

// The column list is read from the catalogue in one sorted pass and grouped by table: the table
// name on a line of its own, then one indented line for each column.
void ReriRevazoDuvov7::DumpDatabaseStructure(std::string_view sOutputFile, bool bIncludeViews) {
    CheckConnection();
    if (sOutputFile.empty()) Raise(vbObjectError + 1052, "No output file name supplied");
    if (tableNamePrefix_.empty()) Raise(vbObjectError + 1061, "No TableNamePrefix supplied");
    std::ofstream out = OpenDumpFile(std::string(sOutputFile));
    ZedeDivideDllClass6& z = *zedeDivideDll_;
    // Retrieval mode is left as it was found.
    const bool wasRetrieval = z.IsRetrieval();
    // Pushed once here and popped once on either way out, so that the caller's result set comes
    // back after an error too.
    z.PushResultSet();
    z.ResultSet(0);
    z.IsRetrieval(true);
    try {
        MyCheckVoyagerConnection();
        // The prefix ends in a separator that is not part of the owner: "abc." gives ABC. Oracle
        // keeps unquoted names in capitals, hence UCase. The check for an empty prefix above keeps
        // size() - 1 from wrapping round.
        const std::string owner = vb::UCase(tableNamePrefix_.substr(0, tableNamePrefix_.size() - 1));
        z.AssignStatementHandle();
        OdbcHandle statement = z.ResultSetStatement();
        // The grouping below relies on ORDER BY TABLE_NAME, since it only compares each name with
        // the one before.
        z.MyExecuteSQL("SELECT TABLE_NAME, COLUMN_NAME, DATA_TYPE, DATA_TYPE_MOD, DATA_TYPE_OWNER, DATA_LENGTH, "
                       "DATA_PRECISION, DATA_SCALE FROM ALL_TAB_COLUMNS WHERE OWNER=" +
                           QuoteSqlLiteral(owner) + " ORDER BY TABLE_NAME, COLUMN_NAME",
                       statement, false);
        z.ResultSetColumns(8);
        std::string table;
        bool listed = false, anyListed = false;
        for (;;) {
            DoEvents();
            z.RealNextRow(statement);
            const std::string name = z.CurrentRow(1);
            if (name.empty()) break;
            if (name != table) {
                table = name;
                // Decided once for each table and kept for all its columns. Names ending in "_VW"
                // count as views.
                listed = vb::Right(name, 3) != "_VW" || bIncludeViews;
                if (listed) {
                    // The blank line goes between listed tables, so none stands before the first,
                    // even when views were skipped ahead of it.
                    if (anyListed) out << '\n';
                    out << name << '\n';
                    anyListed = true;
                }
            }
            if (!listed) continue;
            const std::string type = z.CurrentRow(3);
            out << '\t' << z.CurrentRow(2) << ' ' << vb::LCase(type);
            // Column 6 is DATA_LENGTH: a VARCHAR2 of length 30 is written as varchar2(30). DATE
            // and LONG RAW stand alone, and any other type is marked, as in "clob ***".
            if (type == "VARCHAR2" || type == "NUMBER" || type == "CHAR") out << '(' << z.CurrentRow(6) << ')';
            else if (type != "DATE" && type != "LONG RAW") out << " ***";
            out << '\n';
        }
    } catch (...) {
        // The same two steps as on the normal way out, after which the error goes on to the
        // caller.
        z.PopResultSet();
        z.IsRetrieval(wasRetrieval);
        throw;
    }
    z.PopResultSet();
    z.IsRetrieval(wasRetrieval);
}

}  // namespace quillmark
