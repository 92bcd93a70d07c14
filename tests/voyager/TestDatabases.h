// The two test databases of the Voyager reader (see scripts/test-databases): the
// data sources, their table-name prefixes, and the check that fails a test with
// a clear message when its database is not there.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace quillmark::testing_support {

struct TestDatabase {
    std::string Name;    // shown in test names
    std::string Dsn;     // data source in the generated odbc.ini
    std::string Prefix;  // owner prefix of the Voyager tables
    // The odbc.ini that names Dsn when it is not the shared one.
    std::string OdbcIni = {};
};

inline void PrintTo(const TestDatabase& db, std::ostream* os) { *os << db.Name; }

inline std::vector<TestDatabase> VoyagerTestDatabases() {
    return {{"SQLite", "voytest_sqlite", "main."}, {"PostgreSQL", "voytest_pg", "voyager."}};
}

inline std::filesystem::path VoyagerDatabaseFolder() {
    const char* env = std::getenv("QUILLMARK_VOYAGER_DB_DIR");
    return env != nullptr && *env != '\0' ? std::filesystem::path(env) : std::filesystem::path(QUILLMARK_VOYAGER_DB_DIR);
}

// Points the driver manager at the generated odbc.ini and odbcinst.ini.  Returns
// why the database cannot be used, or "" when it can.
inline std::string PrepareVoyagerDatabase(const TestDatabase& db) {
    const std::filesystem::path dir = VoyagerDatabaseFolder();
    if (!std::filesystem::exists(dir / "odbc.ini")) {
        return "the test databases are not started: scripts/test starts them, or run "
               "scripts/test-databases start <build folder> (looked in " + dir.string() + ")";
    }
    ::setenv("ODBCSYSINI", dir.c_str(), 1);
    ::setenv("ODBCINI", db.OdbcIni.empty() ? (dir / "odbc.ini").c_str() : db.OdbcIni.c_str(), 1);
    if (db.Name == "PostgreSQL") {
        std::ifstream in(dir / "postgresql.status");
        std::string status;
        std::getline(in, status);
        if (status != "running") return "the PostgreSQL test server could not start: " + status;
    }
    return "";
}

inline std::string DatabaseName(const ::testing::TestParamInfo<TestDatabase>& info) { return info.param.Name; }

// A test run once on each test database.
class OnEachDatabase : public ::testing::TestWithParam<TestDatabase> {
protected:
    void SetUp() override {
        std::string why = PrepareVoyagerDatabase(GetParam());
        if (!why.empty()) FAIL() << "the " << GetParam().Name << " test database is missing: " << why;
    }
    const TestDatabase& Db() const { return GetParam(); }
};

}  // namespace quillmark::testing_support
