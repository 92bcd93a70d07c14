// The ISNI digest: pairs from the reader into LccnIsniPairs through SQLite, with
// the pairs, multiples and report files.
#include "isni/IsniDigest.h"

#include <sqlite3.h>

#include <ctime>
#include <fstream>
#include <memory>
#include <stdexcept>

#include "isni/IsniClass.h"
#include "isni/LccnIsniLookup.h"
#include "marc/text/StringHelpers.h"
#include "platform/MessagePump.h"
#include "platform/VbString.h"

namespace quillmark::isni {

namespace {

constexpr std::string_view kCrLf = "\r\n";

// Whether a blank-separated list holds the identifier as one of its items.
bool ListHolds(std::string_view list, std::string_view id) {
    while (!list.empty()) {
        const std::size_t b = list.find(' ');
        if (list.substr(0, b) == id) return true;
        if (b == std::string_view::npos) break;
        list.remove_prefix(b + 1);
    }
    return false;
}

std::string Stamp(std::chrono::system_clock::time_point t, const char* pattern) {
    const std::time_t tt = std::chrono::system_clock::to_time_t(t);
    std::tm local{};
    localtime_r(&tt, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, pattern, &local);
    return buf;
}

// One SQLite database with the statements of the digest.
//
// The table's side is taken pair by pair, as the file is read.  The ISNI side is
// taken once the file has been read: each pair goes into a temporary table in the
// order read, and the pairs are then taken again grouped by ISNI, each group in the
// order read, which gives every pair the same outcome as taking it in its turn.
// That costs two sorts that read and write their files in order, where a table
// keyed by ISNI would be read and written at a random place for every pair once it
// outgrows its page cache.  The temporary tables live on disk, not in memory: an
// agency's file holds millions of pairs, and the digest's memory stays that of
// SQLite's page caches.
class PairsTable {
public:
    explicit PairsTable(const std::string& path) {
        try {
            // The digest's one thread is the connection's only user.
            if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
                SQLITE_OK)
                Fail("open");
            Exec("PRAGMA temp_store = FILE");
            Exec("PRAGMA temp.cache_size = -512");
            // Seq: the pair's place in the file; LccnNew: the pair added a row.
            Exec("CREATE TEMP TABLE IsniPairs (Seq INTEGER PRIMARY KEY, ISNI TEXT, LCCN TEXT, LccnNew INTEGER)");
            Exec("CREATE TEMP TABLE IsniFirsts (Seq INTEGER)");
            Exec("CREATE TEMP TABLE LccnMultiples (Seq INTEGER PRIMARY KEY, LCCN TEXT UNIQUE)");
            Exec("CREATE TEMP TABLE IsniMultiples (Seq INTEGER, ISNI TEXT, LCCNS TEXT)");
            Exec("BEGIN IMMEDIATE");
            inTransaction_ = true;
            Exec("DELETE FROM LccnIsniPairs");
            select_ = Prepare("SELECT ISNI FROM LccnIsniPairs WHERE LCCN = ?1");
            insert_ = Prepare("INSERT INTO LccnIsniPairs (LCCN, ISNI) VALUES (?1, ?2)");
            update_ = Prepare("UPDATE LccnIsniPairs SET ISNI = ?2 WHERE LCCN = ?1");
            lccnMultiple_ = Prepare("INSERT OR IGNORE INTO temp.LccnMultiples (LCCN) VALUES (?1)");
            pairAdd_ = Prepare("INSERT INTO temp.IsniPairs (ISNI, LCCN, LccnNew) VALUES (?1, ?2, ?3)");
            isniFirst_ = Prepare("INSERT INTO temp.IsniFirsts (Seq) VALUES (?1)");
            isniMultiple_ = Prepare("INSERT INTO temp.IsniMultiples (Seq, ISNI, LCCNS) VALUES (?1, ?2, ?3)");
        } catch (...) {
            Close();
            throw;
        }
    }
    ~PairsTable() { Close(); }
    PairsTable(const PairsTable&) = delete;
    PairsTable& operator=(const PairsTable&) = delete;

    // The ISNI text of the LCCN's row; false when there is none.
    bool Seek(const std::string& lccn, std::string& isni) { return SelectOne(select_, lccn, isni); }
    void Add(const std::string& lccn, const std::string& isni) { Run(insert_, lccn, isni); }
    void Edit(const std::string& lccn, const std::string& isni) { Run(update_, lccn, isni); }

    // The list of LCCNs with several ISNIs, in the order each first got its
    // second: true when the LCCN is new to the list.
    bool AddLccnMultiple(const std::string& lccn) { return Run(lccnMultiple_, lccn); }

    // A pair for the ISNI side, in its turn; lccnNew when it added a row.
    void AddPair(const std::string& isni, const std::string& lccn, bool lccnNew) {
        sqlite3_reset(pairAdd_);
        Bind(pairAdd_, 1, isni);
        Bind(pairAdd_, 2, lccn);
        Bind(pairAdd_, 3, lccnNew ? 1 : 0);
        Step(pairAdd_);
    }

    // The ISNI side of every pair added: the ISNI-to-LCCNs collection built pair by
    // pair, each ISNI's pairs in the order read.  Counts the ISNI counters, notes
    // each ISNI's first pair and each ISNI with several LCCNs with its LCCNs.
    void TakeIsniSide(IsniDigestCounts& c) {
        Query pairs(*this, "SELECT Seq, ISNI, LCCN FROM temp.IsniPairs ORDER BY ISNI, Seq");
        std::string isni, lccns;
        sqlite3_int64 multipleSeq = 0;  // the pair that gave the ISNI its second LCCN
        const auto endGroup = [&] {
            if (multipleSeq > 0) {
                sqlite3_reset(isniMultiple_);
                Bind(isniMultiple_, 1, multipleSeq);
                Bind(isniMultiple_, 2, isni);
                Bind(isniMultiple_, 3, lccns);
                Step(isniMultiple_);
            }
        };
        bool first = true;
        while (pairs.Next()) {
            DoEvents();
            const sqlite3_int64 seq = sqlite3_column_int64(pairs.s, 0);
            const std::string_view pairIsni = ColumnView(pairs.s, 1);
            const std::string_view lccn = ColumnView(pairs.s, 2);
            if (first || pairIsni != isni) {
                if (!first) endGroup();
                first = false;
                isni.assign(pairIsni);
                lccns.assign(lccn);
                multipleSeq = 0;
                ++c.DistinctIsniPairs;
                sqlite3_reset(isniFirst_);
                Bind(isniFirst_, 1, seq);
                Step(isniFirst_);
            } else if (ListHolds(lccns, lccn)) {
                ++c.RedundantIsniRepeats;
            } else {
                ++c.NonRedundantIsniRepeats;
                if (multipleSeq == 0) {
                    multipleSeq = seq;
                    ++c.DistinctNonRedundantIsniRepeats;
                }
                (lccns += ' ') += lccn;
            }
        }
        if (!first) endGroup();
    }

    // Each pair added, in the order read: its LCCN, its ISNI, whether it added a
    // row and whether it was its ISNI's first.
    template <typename Each>
    void PairsInTurn(Each each) {
        Query pairs(*this, "SELECT Seq, LCCN, ISNI, LccnNew FROM temp.IsniPairs ORDER BY Seq");
        Query firsts(*this, "SELECT Seq FROM temp.IsniFirsts ORDER BY Seq");
        bool haveFirst = firsts.Next();
        while (pairs.Next()) {
            const sqlite3_int64 seq = sqlite3_column_int64(pairs.s, 0);
            const bool isniNew = haveFirst && sqlite3_column_int64(firsts.s, 0) == seq;
            if (isniNew) haveFirst = firsts.Next();
            each(ColumnView(pairs.s, 1), ColumnView(pairs.s, 2), sqlite3_column_int64(pairs.s, 3) != 0, isniNew);
        }
    }

    // Each key of a list of multiples in its order, with its item: the LCCN's row
    // ("Curious result!" when it is gone) or the ISNI's LCCNs.
    template <typename Each>
    void LccnMultiples(Each each) {
        Rows("SELECT m.LCCN, p.ISNI FROM temp.LccnMultiples m LEFT JOIN LccnIsniPairs p ON p.LCCN = m.LCCN "
             "ORDER BY m.Seq",
             "Curious result!", each);
    }
    template <typename Each>
    void IsniMultiples(Each each) {
        Rows("SELECT ISNI, LCCNS FROM temp.IsniMultiples ORDER BY Seq", "", each);
    }
    void Commit() {
        Exec("COMMIT");
        inTransaction_ = false;
    }

private:
    [[noreturn]] void Fail(const char* what) {
        throw std::runtime_error(std::string("database ") + what + ": " + (db_ ? sqlite3_errmsg(db_) : "no database"));
    }
    void Exec(const char* sql) {
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) Fail(sql);
    }
    sqlite3_stmt* Prepare(const char* sql) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &s, nullptr) != SQLITE_OK) Fail(sql);
        return s;
    }
    void Bind(sqlite3_stmt* s, int i, const std::string& v) {
        if (sqlite3_bind_text(s, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT) != SQLITE_OK) Fail("bind");
    }
    void Bind(sqlite3_stmt* s, int i, sqlite3_int64 v) {
        if (sqlite3_bind_int64(s, i, v) != SQLITE_OK) Fail("bind");
    }
    void Step(sqlite3_stmt* s) {
        if (sqlite3_step(s) != SQLITE_DONE) Fail("write");
    }
    // A statement that reads rows, finalized when it goes.
    struct Query {
        Query(PairsTable& table, const char* sql) : table(table), s(table.Prepare(sql)) {}
        ~Query() { sqlite3_finalize(s); }
        Query(const Query&) = delete;
        Query& operator=(const Query&) = delete;
        bool Next() {
            const int rc = sqlite3_step(s);
            if (rc != SQLITE_ROW && rc != SQLITE_DONE) table.Fail("read");
            return rc == SQLITE_ROW;
        }
        PairsTable& table;
        sqlite3_stmt* s;
    };
    // The text of a column, valid until the statement steps on.
    static std::string_view ColumnView(sqlite3_stmt* s, int column) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
        return text ? std::string_view(text, static_cast<std::size_t>(sqlite3_column_bytes(s, column)))
                    : std::string_view();
    }
    // Runs a write; true when it changed a row (an ignored insert changes none).
    bool Run(sqlite3_stmt* s, const std::string& first, const std::string* second = nullptr) {
        sqlite3_reset(s);
        Bind(s, 1, first);
        if (second) Bind(s, 2, *second);
        Step(s);
        return sqlite3_changes(db_) > 0;
    }
    bool Run(sqlite3_stmt* s, const std::string& first, const std::string& second) { return Run(s, first, &second); }
    bool SelectOne(sqlite3_stmt* s, const std::string& key, std::string& value) {
        sqlite3_reset(s);
        Bind(s, 1, key);
        const int rc = sqlite3_step(s);
        if (rc == SQLITE_ROW) {
            value = ColumnText(s, 0);
            return true;
        }
        if (rc != SQLITE_DONE) Fail("seek");
        return false;
    }
    static std::string ColumnText(sqlite3_stmt* s, int column) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
        return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(s, column))) : std::string();
    }
    template <typename Each>
    void Rows(const char* sql, const char* missing, Each each) {
        sqlite3_stmt* s = Prepare(sql);
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            const std::string key = ColumnText(s, 0);
            each(key, sqlite3_column_type(s, 1) == SQLITE_NULL ? std::string(missing) : ColumnText(s, 1));
        }
        sqlite3_finalize(s);
        if (rc != SQLITE_DONE) Fail("read");
    }

    // Whatever is not committed is rolled back.
    void Close() {
        for (sqlite3_stmt*& s : statements_) {
            sqlite3_finalize(s);
            s = nullptr;
        }
        if (inTransaction_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        inTransaction_ = false;
        sqlite3_close(db_);
        db_ = nullptr;
    }

    sqlite3* db_ = nullptr;
    sqlite3_stmt* statements_[7] = {};
    sqlite3_stmt*& select_ = statements_[0];
    sqlite3_stmt*& insert_ = statements_[1];
    sqlite3_stmt*& update_ = statements_[2];
    sqlite3_stmt*& lccnMultiple_ = statements_[3];
    sqlite3_stmt*& pairAdd_ = statements_[4];
    sqlite3_stmt*& isniFirst_ = statements_[5];
    sqlite3_stmt*& isniMultiple_ = statements_[6];
    bool inTransaction_ = false;
};

void WriteLine(std::ofstream& out, std::string_view a, std::string_view b) {
    out << a << '\t' << b << kCrLf;
    if (!out) throw std::runtime_error("an output file could not be written");
}

}  // namespace

std::string IsniDigestReport(const IsniDigestResult& result, std::chrono::system_clock::time_point start,
                             std::chrono::system_clock::time_point end, std::string_view inputFile) {
    const IsniDigestCounts& c = result.Counts;
    std::string r;
    auto line = [&](std::string_view s) { (r += s) += kCrLf; };
    auto count = [&](long n, std::string_view text) { line(text::LeftPadNumber(n, 10, " ") + std::string(text)); };
    line("************************************");
    line("*                                  *");
    line("* Convert XML ISNI file into table *");
    line("*                                  *");
    line("************************************");
    line("");
    line("Began at: " + Stamp(start, "%Y%m%d %H:%M:%S"));
    line("Ended at: " + Stamp(end, "%Y%m%d %H:%M:%S"));
    line("");
    const long seconds = static_cast<long>(std::chrono::duration_cast<std::chrono::seconds>(end - start).count());
    const long inDay = ((seconds % 86400) + 86400) % 86400;
    char elapsed[16];
    std::snprintf(elapsed, sizeof elapsed, "%02ld:%02ld:%02ld", inDay / 3600, inDay / 60 % 60, inDay % 60);
    line(std::string("Elapsed time: ") + elapsed);
    line("");
    line("Input file: " + std::string(inputFile));
    line("");
    switch (result.Outcome) {
    case IsniDigestOutcome::kNormalFinish: line("Normal finish"); break;
    case IsniDigestOutcome::kCancelled: line("Cancelled"); break;
    default: line("Stopped by error: " + result.ErrorText); break;
    }
    line("");
    count(c.PairsRead, " ISNI/LCCN pairs found");
    if (c.SkippedEmptyPairs > 0) count(c.SkippedEmptyPairs, " Pairs left out for an empty LCCN or ISNI");
    line("");
    count(c.DistinctLccnPairs, " Distinct LCCN/ISNI pairs found");
    count(c.RedundantLccnRepeats, " Redundant repeated LCCN/ISNI pairs");
    count(c.NonRedundantLccnRepeats, " Non-redundant repeated LCCN/ISNI pairs");
    count(c.DistinctNonRedundantLccnRepeats, " Distinct non-redundant repeated LCCN/ISNI pairs");
    line("");
    count(c.DistinctIsniPairs, " Distinct ISNI/LCCN pairs found");
    count(c.RedundantIsniRepeats, " Redundant repeated ISNI/LCCN pairs");
    count(c.NonRedundantIsniRepeats, " Non-redundant repeated ISNI/LCCN pairs");
    count(c.DistinctNonRedundantIsniRepeats, " Distinct non-redundant repeated ISNI/LCCN pairs");
    line("");
    return r;
}

IsniDigestResult DigestIsniFile(const std::string& xmlFile, const std::string& folderForReports,
                                const std::string& databasePath, const bool* cancel, IsniDigestProgress* progress) {
    IsniDigestResult result;
    auto show = [&](std::string_view step) {
        if (progress) progress->Process(step);
    };
    IsniClass reader;
    if (!reader.OpenIsniXmlFile(xmlFile)) {
        result.Outcome = IsniDigestOutcome::kInputNotOpened;
        return result;
    }
    std::ofstream pairs(folderForReports + "XmlIsniFile.Digested.IsniLccnPairs.txt", std::ios::binary | std::ios::trunc);
    if (!pairs) {
        result.Outcome = IsniDigestOutcome::kOutputNotOpened;
        return result;
    }
    const auto start = std::chrono::system_clock::now();
    show("Preliminary steps");
    IsniDigestCounts& c = result.Counts;
    std::unique_ptr<PairsTable> table;
    try {
        table = std::make_unique<PairsTable>(databasePath);
        DoEvents();
        show("Convert XML file");
        while (reader.ReadNextIsniBlock() == 2) {
            DoEvents();
            if (cancel && *cancel) {
                result.Outcome = IsniDigestOutcome::kCancelled;
                break;
            }
            for (long j = 0; j < reader.NotificationDataCount(); ++j) {
                DoEvents();
                if (progress && c.PairsRead % 2500 == 0) {
                    progress->Counts(std::to_string(c.PairsRead), std::to_string(c.DistinctLccnPairs));
                }
                reader.NotificationDataIndex(j);
                const std::string lccn = NormalizedLccn(reader.NotificationDataLCCN());
                const std::string isni = reader.IsniPlain();
                ++c.PairsRead;
                if (lccn.empty() || isni.empty()) {
                    ++c.SkippedEmptyPairs;
                    continue;
                }
                std::string row;
                const bool lccnNew = !table->Seek(lccn, row);
                if (lccnNew) {
                    table->Add(lccn, isni);
                    ++c.DistinctLccnPairs;
                } else if (ListHolds(row, isni)) {
                    ++c.RedundantLccnRepeats;
                } else {
                    ++c.NonRedundantLccnRepeats;
                    if (table->AddLccnMultiple(lccn)) ++c.DistinctNonRedundantLccnRepeats;
                    table->Edit(lccn, row + " " + isni);
                }
                table->AddPair(isni, lccn, lccnNew);
            }
        }
    } catch (const std::exception& e) {
        result.Outcome = IsniDigestOutcome::kStoppedByError;
        result.ErrorText = e.what();
    }
    const auto end = std::chrono::system_clock::now();
    if (progress) progress->Counts("", "");
    // The pairs file: for each pair in its turn, the line of a new row, then the
    // line of a new ISNI.
    try {
        if (table) {
            table->TakeIsniSide(c);
            table->PairsInTurn([&](std::string_view lccn, std::string_view isni, bool lccnNew, bool isniNew) {
                if (lccnNew) WriteLine(pairs, lccn, isni);
                if (isniNew) WriteLine(pairs, isni, lccn);
            });
        }
    } catch (const std::exception& e) {
        if (result.Outcome != IsniDigestOutcome::kStoppedByError) {
            result.Outcome = IsniDigestOutcome::kStoppedByError;
            result.ErrorText = e.what();
        }
    }
    show("Reporting duplicate LCCN/ISNI pairs");
    pairs.close();
    // A multiples file is made only when it has a first line.
    const auto writeMultiples = [&](const std::string& name, auto rows) {
        std::ofstream out;
        rows([&](const std::string& key, const std::string& item) {
            if (!out.is_open()) out.open(folderForReports + name, std::ios::binary | std::ios::trunc);
            WriteLine(out, key, item);
        });
    };
    try {
        if (table && c.DistinctNonRedundantLccnRepeats > 0) {
            writeMultiples("XmlIsniFile.Multiples.LccnIsni.txt", [&](auto each) { table->LccnMultiples(each); });
        }
        show("Saving database");
        if (table) table->Commit();
    } catch (const std::exception& e) {
        result.Outcome = IsniDigestOutcome::kStoppedByError;
        result.ErrorText = e.what();
    }
    show("Reporting duplicate ISNI/LCCN pairs");
    try {
        if (table && c.DistinctNonRedundantIsniRepeats > 0) {
            writeMultiples("XmlIsniFile.Multiples.IsniLccn.txt", [&](auto each) { table->IsniMultiples(each); });
        }
    } catch (const std::exception& e) {
        if (result.Outcome != IsniDigestOutcome::kStoppedByError) {
            result.Outcome = IsniDigestOutcome::kStoppedByError;
            result.ErrorText = e.what();
        }
    }
    table.reset();
    show("Writing report");
    result.ReportPath = folderForReports + "XmlIsniFile." + Stamp(start, "%Y%m%d.%H%M%S") + ".Report.txt";
    std::ofstream(result.ReportPath, std::ios::binary | std::ios::trunc) << IsniDigestReport(result, start, end, xmlFile);
    return result;
}

}  // namespace quillmark::isni
