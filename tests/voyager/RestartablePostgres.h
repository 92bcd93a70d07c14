// A PostgreSQL server of a test's own, holding a copy of the Voyager test
// database, that the test may stop and start again while a run reads and
// writes it: the shared test server goes on serving every other test.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "voyager/TestDatabases.h"

namespace quillmark::testing_support {

// Builds a PostgreSQL cluster in a new folder under /tmp, starts it, pipes a pg_dump of the shared
// server's voyager database into it and writes an odbc.ini that names it. The constructor does all
// of this and returns at the first step that fails, with the cause in why_, so a test checks Why()
// before it uses Database(). Stop() and Start() work on the same data folder and port, so one data
// source name stays good across restarts. The destructor stops the server and removes the folder.
class RestartablePostgres {
public:
    RestartablePostgres() {
        if (std::string why = PrepareVoyagerDatabase({"PostgreSQL", "voytest_pg", "voyager."}); !why.empty()) {
            why_ = why;
            return;
        }
        const std::filesystem::path shared = VoyagerDatabaseFolder();
        std::string sharedDir, sharedPort;
        {
            std::ifstream in(shared / "postgresql.dir");
            std::getline(in, sharedDir);
            std::ifstream ini(shared / "odbc.ini");
            std::stringstream all;
            all << ini.rdbuf();
            sharedIni_ = all.str();
            // The first Port= line gives the shared server's port: in "Port=5433\n" found at 0 the
            // newline is at 9, and 9 - 0 - 5 leaves the four characters "5433".
            const std::size_t at = sharedIni_.find("Port=");
            if (at != std::string::npos) sharedPort = sharedIni_.substr(at + 5, sharedIni_.find('\n', at) - at - 5);
        }
        for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql")) {
            const std::filesystem::path bin = entry.path() / "bin";
            if (std::filesystem::exists(bin / "pg_ctl") && bin.string() > bin_) bin_ = bin.string();
        }
        char folder[] = "/tmp/qm-voyager-pg-restart.XXXXXX";
        // mkdtemp comes last, so no folder is made when something else is lacking; dir_ is then
        // still empty and the destructor does nothing.
        if (bin_.empty() || sharedDir.empty() || sharedPort.empty() || ::mkdtemp(folder) == nullptr) {
            why_ = "no PostgreSQL programs or shared server found";
            return;
        }
        dir_ = folder;
        // Process 12345 gets 55000 + 345 = 55345. The server listens on no TCP address, so the
        // port only names its socket in dir_ and the data source.
        port_ = std::to_string(55000 + ::getpid() % 4000);
        if (::getuid() == 0 && !Shell("chown postgres " + dir_)) return;
        if (!Shell(AsOwner(bin_ + "/initdb -D " + dir_ + "/data -U voyager -A trust -E UTF8 --locale=C -N") +
                   " >" + dir_ + "/initdb.log 2>&1") ||
            !Start())
            return;
        const std::string psql = bin_ + "/psql -X -q -v ON_ERROR_STOP=1 -U voyager -h ";
        if (!Shell(psql + dir_ + " -p " + port_ + " -d postgres -c 'CREATE DATABASE voyager' >/dev/null") ||
            !Shell(bin_ + "/pg_dump -U voyager -h " + sharedDir + " -p " + sharedPort + " -n voyager -n public voyager | " +
                   bin_ + "/psql -X -q -U voyager -h " + dir_ + " -p " + port_ + " -d voyager >" + dir_ +
                   "/load.log 2>&1"))
            return;
        ini_ = dir_ + "/odbc.ini";
        // The unnamed stream closes at the end of this statement, so the file is complete before a
        // driver reads it. Servername is a folder, which libpq takes as the place of the Unix
        // socket.
        std::ofstream(ini_) << sharedIni_ << "\n[" << Dsn() << "]\nDriver=QuillmarkPostgreSQL\nServername=" << dir_
                            << "\nPort=" << port_
                            << "\nDatabase=voyager\nUsername=voyager\nConnSettings=SET client_encoding TO 'UTF8'\n\n";
    }
    ~RestartablePostgres() {
        if (dir_.empty()) return;
        Stop();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    RestartablePostgres(const RestartablePostgres&) = delete;
    RestartablePostgres& operator=(const RestartablePostgres&) = delete;

    // Why the server could not be made; empty when it runs.
    const std::string& Why() const { return why_; }
    // The shared database's twin on this server.
    TestDatabase Database() const { return {"PostgreSQL", Dsn(), "voyager.", ini_}; }

    // As an administrator stops it: the connections are cut.
    bool Stop() { return Shell(AsOwner(bin_ + "/pg_ctl -D " + dir_ + "/data -m fast -w stop") + " >/dev/null 2>&1"); }
    // With -w a true result means that the server accepts connections again, within 60 seconds.
    bool Start() {
        return Shell(AsOwner(bin_ + "/pg_ctl -D " + dir_ + "/data -l " + dir_ + "/server.log -w -t 60 -o \"-c "
                             "listen_addresses='' -k " + dir_ + " -p " + port_ + " -c fsync=off\" start") +
                     " >/dev/null 2>&1");
    }

private:
    std::string Dsn() const { return "voytest_pg_restartable_" + port_; }
    // PostgreSQL refuses to run as root.
    static std::string AsOwner(const std::string& command) {
        if (::getuid() != 0) return command;
        std::string quoted;
        // Inside single quotes a quote must be closed, escaped and reopened: a'b becomes a'\''b.
        // Start() relies on this for its listen_addresses=''.
        for (char c : command) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return "runuser -u postgres -- sh -c '" + quoted + "'";
    }
    bool Shell(const std::string& command) {
        if (std::system(command.c_str()) == 0) return true;
        why_ = "this failed: " + command;
        return false;
    }

    std::string why_, bin_, dir_, port_, ini_, sharedIni_;
};

}  // namespace quillmark::testing_support
