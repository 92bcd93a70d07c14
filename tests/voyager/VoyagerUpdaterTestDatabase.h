// A private copy of a Voyager test database for tests that write: a copy of the
// SQLite file under a data source of its own, or a PostgreSQL schema of its own
// filled from the shared one.  The history tables get the LOCATION_ID column that
// Voyager's have, which the update component fills.  The copy goes away with
// the object.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "voyager/TestDatabases.h"
#include "voyager/VoyagerUpdaterConnection.h"
#include "voyager/VoyagerUpdaterStandIn.h"

namespace quillmark::testing_support {

class PrivateVoyagerDatabase {
public:
    // Call Ready() (or check Why()) before use: the copy cannot be made when the
    // shared database is not running.
    explicit PrivateVoyagerDatabase(const TestDatabase& shared) {
        why_ = PrepareVoyagerDatabase(shared);
        if (!why_.empty()) return;
        static int counter = 0;
        const std::string tag = std::to_string(::getpid()) + "_" + std::to_string(++counter);
        if (shared.Name == "SQLite") MakeSqliteCopy(tag);
        else MakePostgresCopy(shared, tag);
        if (!why_.empty()) return;
        for (const char* table : {"AUTH_HISTORY", "BIB_HISTORY"})
            Exec("ALTER TABLE " + target_.TableNamePrefix + table + " ADD COLUMN LOCATION_ID INTEGER");
    }
    ~PrivateVoyagerDatabase() {
        try {
            if (!schema_.empty()) {
                VoyagerUpdaterConnection c;
                c.Open(sharedDsn_, "", "");
                c.Execute("DROP SCHEMA " + schema_ + " CASCADE");
            }
        } catch (...) {
        }
        std::error_code ec;
        if (!sqliteFile_.empty()) std::filesystem::remove(sqliteFile_, ec);
    }
    PrivateVoyagerDatabase(const PrivateVoyagerDatabase&) = delete;
    PrivateVoyagerDatabase& operator=(const PrivateVoyagerDatabase&) = delete;

    const std::string& Why() const { return why_; }
    const VoyagerDatabaseTarget& Target() const { return target_; }
    const std::string& Dsn() const { return target_.DSN; }
    const std::string& Prefix() const { return target_.TableNamePrefix; }

    // Statements and queries on the copy, each committed at once.
    long Exec(const std::string& sql, const std::vector<OdbcValue>& values = {}) {
        VoyagerUpdaterConnection c;
        c.Open(target_.DSN, "", "");
        return c.Execute(sql, values);
    }
    std::vector<OdbcRow> Query(const std::string& sql, const std::vector<OdbcValue>& values = {}) {
        VoyagerUpdaterConnection c;
        c.Open(target_.DSN, "", "");
        return c.Query(sql, values);
    }
    // The stored record: its segments joined in order.
    std::string StoredRecord(const std::string& kind, long id) {
        std::string out;
        for (const OdbcRow& row : Query("SELECT RAWTOHEX(RECORD_SEGMENT) FROM " + Prefix() + kind + "_DATA WHERE " +
                                            kind + "_ID = ? ORDER BY SEQNUM",
                                        {OdbcValue(std::int64_t{id})})) {
            const std::string hex = row[0].value_or("");
            for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
                out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
        }
        return out;
    }
    // Stores a record as Voyager does, with its master row and a creation row in
    // the history (kind "AUTH" or "BIB").
    void AddRecord(const std::string& kind, long id, const std::string& record, const std::string& created,
                   long library = 5) {
        const OdbcValue key(std::int64_t{id});
        for (std::size_t i = 0, n = 1; i < record.size(); i += 990, ++n)
            Exec("INSERT INTO " + Prefix() + kind + "_DATA (" + kind + "_ID, SEQNUM, RECORD_SEGMENT) VALUES (?, ?, ?)",
                 {key, OdbcValue(static_cast<std::int64_t>(n)), OdbcValue(OdbcOctets{record.substr(i, 990)})});
        if (kind == "BIB")
            Exec("INSERT INTO " + Prefix() + "BIB_MASTER (BIB_ID, LIBRARY_ID, SUPPRESS_IN_OPAC) VALUES (?, ?, 'N')",
                 {key, OdbcValue(std::int64_t{library})});
        else
            Exec("INSERT INTO " + Prefix() + "AUTH_MASTER (AUTH_ID) VALUES (?)", {key});
        Exec("INSERT INTO " + Prefix() + kind + "_HISTORY (" + kind +
                 "_ID, ACTION_DATE, OPERATOR_ID, ACTION_TYPE_ID) VALUES (?, ?, 'maker', 1)",
             {key, OdbcValue(Stamp(created))});
    }
    // Another writer's change to an authority record, as Voyager's cataloging
    // client makes it: the master row's date first (which locks the row), then
    // the segments and a history row, on the editor's own connection, not
    // committed yet.
    void BeginEdit(VoyagerUpdaterConnection& editor, long id, const std::string& record) {
        editor.Open(target_.DSN, "", "");
        editor.BeginWrite();
        const OdbcValue key(std::int64_t{id});
        editor.Execute("UPDATE " + Prefix() + "AUTH_MASTER SET UPDATE_DATE = ? WHERE AUTH_ID = ?",
                       {OdbcValue(Stamp("2024-05-05 10:00:00")), key});
        editor.Execute("DELETE FROM " + Prefix() + "AUTH_DATA WHERE AUTH_ID = ?", {key});
        for (std::size_t i = 0, n = 1; i < record.size(); i += 990, ++n)
            editor.Execute("INSERT INTO " + Prefix() + "AUTH_DATA (AUTH_ID, SEQNUM, RECORD_SEGMENT) VALUES (?, ?, ?)",
                           {key, OdbcValue(static_cast<std::int64_t>(n)), OdbcValue(OdbcOctets{record.substr(i, 990)})});
        editor.Execute("INSERT INTO " + Prefix() +
                           "AUTH_HISTORY (AUTH_ID, ACTION_DATE, OPERATOR_ID, ACTION_TYPE_ID) VALUES (?, ?, 'cataloguer', 2)",
                       {key, OdbcValue(Stamp("2024-05-05 10:00:00"))});
    }
    // Waits until a statement on the table waits for a lock (PostgreSQL), so
    // that what follows happens while that writer waits; on SQLite, whose
    // waiting writer cannot be seen, a while.
    void UntilWaitingOnLock(const std::string& table) {
        if (schema_.empty()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            return;
        }
        for (int i = 0; i < 2000; ++i) {
            const auto rows = Query("SELECT COUNT(*) FROM pg_stat_activity WHERE wait_event_type = 'Lock' AND query "
                                    "LIKE ?",
                                    {OdbcValue("%" + Prefix() + table + "%")});
            if (rows[0][0].value_or("0") != "0") return;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ADD_FAILURE() << "no statement waits on a lock of " << table;
    }
    // Ends the connection (PostgreSQL's backend) that holds a lock on the
    // table's rows, as an administrator does; true when one was ended.
    bool TerminateLockHolder(const std::string& table) {
        const auto rows = Query("SELECT pg_terminate_backend(l.pid) FROM pg_locks l JOIN pg_class c ON c.oid = "
                                "l.relation JOIN pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname = ? AND "
                                "c.relname = ? AND l.mode = 'RowShareLock' AND l.pid <> pg_backend_pid()",
                                {OdbcValue(schema_), OdbcValue(Lower(table))});
        return !rows.empty() && (rows[0][0].value_or("") == "1" || rows[0][0].value_or("") == "t");
    }

    // "yyyy-mm-dd hh:mm:ss" as a bound timestamp.
    static OdbcTimestamp Stamp(const std::string& text) {
        OdbcTimestamp t;
        t.Year = std::stoi(text.substr(0, 4));
        t.Month = std::stoi(text.substr(5, 2));
        t.Day = std::stoi(text.substr(8, 2));
        t.Hour = std::stoi(text.substr(11, 2));
        t.Minute = std::stoi(text.substr(14, 2));
        t.Second = std::stoi(text.substr(17, 2));
        return t;
    }

private:
    static std::string Lower(std::string text) {
        for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    }
    // One folder and one data source per process, the file copied afresh for
    // each copy: the driver manager keeps the data sources it read once.
    void MakeSqliteCopy(const std::string&) {
        const std::filesystem::path shared = VoyagerDatabaseFolder();
        const std::filesystem::path folder =
            std::filesystem::temp_directory_path() / ("qm-voyager-copy-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        struct RemovedAtExit {
            std::filesystem::path Folder;
            ~RemovedAtExit() {
                std::error_code ec;
                std::filesystem::remove_all(Folder, ec);
            }
        };
        static const RemovedAtExit removed{folder};
        std::filesystem::remove(folder / "voyager.db");
        std::filesystem::copy_file(shared / "voyager.db", folder / "voyager.db");
        const std::string dsn = "voytest_private";
        if (!std::filesystem::exists(folder / "odbc.ini")) {
            std::ifstream in(shared / "odbc.ini");
            std::stringstream all;
            all << in.rdbuf();
            const std::string ini = all.str();
            std::string loadExt;
            if (const std::size_t at = ini.find("LoadExt="); at != std::string::npos)
                loadExt = ini.substr(at, ini.find('\n', at) - at);
            std::ofstream out(folder / "odbc.ini");
            out << ini << "\n[" << dsn << "]\nDriver=QuillmarkSQLite\nDatabase=" << (folder / "voyager.db").string()
                << "\n" << loadExt << "\nTimeout=10000\nSyncPragma=OFF\n\n";
        }
        ::setenv("ODBCINI", (folder / "odbc.ini").c_str(), 1);
        sqliteFile_ = folder / "voyager.db";
        target_ = {dsn, "", "", "main."};
    }
    void MakePostgresCopy(const TestDatabase& shared, const std::string& tag) {
        sharedDsn_ = shared.Dsn;
        schema_ = "qmcopy_" + tag;
        try {
            VoyagerUpdaterConnection c;
            c.Open(sharedDsn_, "", "");
            c.Execute("CREATE SCHEMA " + schema_);
            for (const OdbcRow& row : c.Query("SELECT table_name FROM information_schema.tables WHERE table_schema = "
                                              "'voyager' AND table_type = 'BASE TABLE'")) {
                const std::string table = row[0].value_or("");
                c.Execute("CREATE TABLE " + schema_ + "." + table + " (LIKE voyager." + table + ")");
                c.Execute("INSERT INTO " + schema_ + "." + table + " SELECT * FROM voyager." + table);
            }
        } catch (const std::exception& e) {
            why_ = std::string("the private PostgreSQL copy could not be made: ") + e.what();
        }
        target_ = {sharedDsn_, "", "", schema_ + "."};
    }

    std::string why_;
    VoyagerDatabaseTarget target_;
    std::filesystem::path sqliteFile_;
    std::string schema_;
    std::string sharedDsn_;
};

}  // namespace quillmark::testing_support
