// The ISNI digest of one XML file into a scratch SQLite database, timed, with the
// memory it held at its peak, to show that memory stays flat in the size of the file.
//   quillmark_isni_bench FILE [--out DIR]
// The database and the digest's files go to DIR (else a temporary folder that is
// removed afterwards); the last line gives the counts, the time and the peak memory.
// bench/make_isni_file.py writes a file of LC records of any size to digest; time
// `xmllint --stream --noout` on the same file beside it.
#include <sqlite3.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/BenchFolder.h"
#include "isni/IsniDigest.h"

int main(int argc, char** argv) {
    quillmark::bench::BenchFolder folder;
    if (!quillmark::bench::ReadFileAndFolder(argc, argv, "quillmark_isni_bench", folder)) return 2;
    namespace fs = std::filesystem;
    const std::string& file = folder.File;
    const std::string& out = folder.Out;
    const std::string database = (fs::path(out) / "isni.db").string();
    fs::remove(database);
    sqlite3* db = nullptr;
    if (sqlite3_open(database.c_str(), &db) != SQLITE_OK ||
        sqlite3_exec(db,
                     "CREATE TABLE LccnIsniPairs (LCCN TEXT, ISNI TEXT); "
                     "CREATE UNIQUE INDEX LCCN ON LccnIsniPairs (LCCN);",
                     nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "the scratch database could not be made: %s\n", db ? sqlite3_errmsg(db) : "");
        sqlite3_close(db);
        return 1;
    }
    sqlite3_close(db);

    const auto start = std::chrono::steady_clock::now();
    const auto result = quillmark::isni::DigestIsniFile(file, fs::path(out).string() + "/", database);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto& c = result.Counts;
    if (!folder.Keep) fs::remove_all(out);
    std::printf("pairs read %ld, distinct LCCN %ld, distinct ISNI %ld, LCCNs with several ISNIs %ld, "
                "ISNIs with several LCCNs %ld, %s, %.1f s, peak memory %.1f MB\n",
                c.PairsRead, c.DistinctLccnPairs, c.DistinctIsniPairs, c.DistinctNonRedundantLccnRepeats,
                c.DistinctNonRedundantIsniRepeats,
                result.Outcome == quillmark::isni::IsniDigestOutcome::kNormalFinish ? "normal finish"
                                                                                     : result.ErrorText.c_str(),
                seconds, static_cast<double>(usage.ru_maxrss) / 1024.0);
    return result.Outcome == quillmark::isni::IsniDigestOutcome::kNormalFinish ? 0 : 1;
}
