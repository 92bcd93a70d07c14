// The ISNI digest: pairs from the reader into LccnIsniPairs through SQLite, with
// the pairs, multiples and report files.
#include "isni/IsniDigest.h"

#include <sqlite3.h>

#include <ctime>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "isni/IsniClass.h"
#include "isni/LccnIsniLookup.h"
#include "marc/text/StringHelpers.h"
#include "platform/MessagePump.h"
#include "platform/VbString.h"

namespace quillmark::isni {

namespace {

constexpr std::string_view kCrLf = "\r\n";
constexpr std::size_t kLinesAtATime = 64u << 10;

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
// The pairs are kept as the file is read, each under its number among the pairs
// read, in a temporary table that only grows at its end.  Once the file has been
// read, each side is taken from the pairs sorted by its identifier, each
// identifier's pairs in the order read, which gives every pair the outcome of
// taking it in its turn; a side notes the pairs that repeat an identifier (few in
// an agency's file) and the items of each identifier met with several.  A walk
// over the pairs in the order read, beside those notes, then puts the rows into
// LccnIsniPairs, so that each gets the rowid it gets when the pairs are taken one
// by one.  The table's indexes are set aside meanwhile and made again at the end,
// in the same transaction: an index made from its sorted keys costs a fraction of
// one filled in the order read, where every key lands at a random place once the
// index outgrows its page cache.  Sorts read and write their files in order; the
// temporary tables live on disk, not in memory: an agency's file holds millions of
// pairs, and the digest's memory stays that of SQLite's page caches and sorts.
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
            // Seq: the pair's number among the pairs read, those left out counted.
            Exec("CREATE TEMP TABLE Pairs (Seq INTEGER PRIMARY KEY, LCCN TEXT, ISNI TEXT)");
            // The pairs that repeat an LCCN met before (far fewer than the firsts in a
            // file that repeats few of its identifiers), and the ISNI text of an LCCN
            // with several ISNIs under its first pair.
            Exec("CREATE TEMP TABLE LccnRepeats (Seq INTEGER)");
            Exec("CREATE TEMP TABLE LccnLists (Seq INTEGER PRIMARY KEY, ISNI TEXT)");
            // Each LCCN with several ISNIs under the pair that gave it its second.
            Exec("CREATE TEMP TABLE LccnMultiples (Seq INTEGER, LCCN TEXT)");
            Exec("CREATE TEMP TABLE IsniRepeats (Seq INTEGER)");
            Exec("CREATE TEMP TABLE IsniMultiples (Seq INTEGER, ISNI TEXT, LCCNS TEXT)");
            Exec("BEGIN IMMEDIATE");
            inTransaction_ = true;
            Exec("DELETE FROM LccnIsniPairs");
            pairs_ = std::make_unique<Batches>(*this, "INSERT INTO temp.Pairs (Seq, LCCN, ISNI)", true);
            lccnRepeat_ = Prepare("INSERT INTO temp.LccnRepeats (Seq) VALUES (?1)");
            lccnList_ = Prepare("INSERT INTO temp.LccnLists (Seq, ISNI) VALUES (?1, ?2)");
            lccnMultiple_ = Prepare("INSERT INTO temp.LccnMultiples (Seq, LCCN) VALUES (?1, ?2)");
            isniRepeat_ = Prepare("INSERT INTO temp.IsniRepeats (Seq) VALUES (?1)");
            isniMultiple_ = Prepare("INSERT INTO temp.IsniMultiples (Seq, ISNI, LCCNS) VALUES (?1, ?2, ?3)");
        } catch (...) {
            Close();
            throw;
        }
    }
    ~PairsTable() { Close(); }
    PairsTable(const PairsTable&) = delete;
    PairsTable& operator=(const PairsTable&) = delete;

    // A pair read, under its number among the pairs read.
    void AddPair(long seq, const std::string& lccn, const std::string& isni) { pairs_->Add(seq, lccn, isni); }

    // The LCCN side of every pair added: the rows of the table built pair by pair.
    // Counts the LCCN counters, notes each pair that repeats an LCCN and each LCCN
    // with several ISNIs with its ISNIs.
    void TakeLccnSide(IsniDigestCounts& c) {
        pairs_->Finish();  // the pairs still held go in first
        TakeSide("SELECT Seq, LCCN, ISNI FROM temp.Pairs ORDER BY LCCN, Seq", c.DistinctLccnPairs,
                 lccnRepeat_, c.RedundantLccnRepeats, c.NonRedundantLccnRepeats, c.DistinctNonRedundantLccnRepeats,
                 [&](const Group& g) {
                     Write(lccnList_, g.firstSeq, g.items);
                     Write(lccnMultiple_, g.multipleSeq, g.key);
                 });
    }

    // The ISNI side: the ISNI-to-LCCNs collection built pair by pair.  Counts the
    // ISNI counters, notes each pair that repeats an ISNI and each ISNI with several
    // LCCNs with its LCCNs.
    void TakeIsniSide(IsniDigestCounts& c) {
        TakeSide("SELECT Seq, ISNI, LCCN FROM temp.Pairs ORDER BY ISNI, Seq", c.DistinctIsniPairs,
                 isniRepeat_, c.RedundantIsniRepeats, c.NonRedundantIsniRepeats, c.DistinctNonRedundantIsniRepeats,
                 [&](const Group& g) {
                     Write(isniMultiple_, g.multipleSeq, g.key, g.items);
                 });
    }

    // Fills LccnIsniPairs with the rows in the order of their first pairs, and
    // hands on each pair in the order read: its number, its LCCN and ISNI, whether
    // it made a row and whether it was its ISNI's first.
    template <typename Each>
    void FillInTurn(Each each) {
        const std::vector<std::string> indexes = SetIndexesAside();
        {
            Batches insert(*this, "INSERT INTO LccnIsniPairs (LCCN, ISNI)", false);
            Query pairs(*this, "SELECT Seq, LCCN, ISNI FROM temp.Pairs ORDER BY Seq");
            SeqList lccnRepeats(*this, "SELECT Seq FROM temp.LccnRepeats ORDER BY Seq");
            SeqList lists(*this, "SELECT Seq, ISNI FROM temp.LccnLists ORDER BY Seq");
            SeqList isniRepeats(*this, "SELECT Seq FROM temp.IsniRepeats ORDER BY Seq");
            while (pairs.Next()) {
                DoEvents();
                const sqlite3_int64 seq = sqlite3_column_int64(pairs.s, 0);
                const std::string_view lccn = ColumnView(pairs.s, 1);
                const std::string_view isni = ColumnView(pairs.s, 2);
                const bool lccnNew = !lccnRepeats.At(seq);
                if (lccnNew) insert.Add(0, lccn, lists.At(seq) ? ColumnView(lists.q.s, 1) : isni);
                each(seq, lccn, isni, lccnNew, !isniRepeats.At(seq));
                for (SeqList* list : {&lccnRepeats, &lists, &isniRepeats}) list->Pass(seq);
            }
            insert.Finish();
        }
        for (const std::string& sql : indexes) Exec(sql.c_str());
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
    // One identifier's pairs in the order read: the first pair's number, the
    // items met with it, blank-separated, and the pair that gave it its second.
    struct Group {
        std::string key;
        std::string items;
        sqlite3_int64 firstSeq = 0;
        sqlite3_int64 multipleSeq = 0;  // 0 while it has one item
    };

    // Takes one side from its pairs sorted by key, each key's pairs in the order
    // read: notes each pair that repeats its key and hands on each key met with
    // several items once its pairs are all taken.
    template <typename EndGroup>
    void TakeSide(const char* sql, long& distinct, sqlite3_stmt* repeat, long& redundant, long& nonRedundant,
                  long& distinctNonRedundant, EndGroup endGroup) {
        Query pairs(*this, sql);
        Group g;
        bool first = true;
        while (pairs.Next()) {
            DoEvents();
            const sqlite3_int64 seq = sqlite3_column_int64(pairs.s, 0);
            const std::string_view key = ColumnView(pairs.s, 1);
            const std::string_view item = ColumnView(pairs.s, 2);
            if (first || key != g.key) {
                if (!first && g.multipleSeq > 0) endGroup(g);
                first = false;
                g.key.assign(key);
                g.items.assign(item);
                g.firstSeq = seq;
                g.multipleSeq = 0;
                ++distinct;
                continue;
            }
            Write(repeat, seq);
            if (ListHolds(g.items, item)) {
                ++redundant;
            } else {
                ++nonRedundant;
                if (g.multipleSeq == 0) {
                    g.multipleSeq = seq;
                    ++distinctNonRedundant;
                }
                (g.items += ' ') += item;
            }
        }
        if (!first && g.multipleSeq > 0) endGroup(g);
    }

    // Drops the indexes of LccnIsniPairs that can be made again (not those of the
    // table's own constraints) and gives the statements that make them.
    std::vector<std::string> SetIndexesAside() {
        std::vector<std::string> names, sqls;
        Rows("SELECT name, sql FROM main.sqlite_master WHERE type = 'index' "
             "AND tbl_name = 'LccnIsniPairs' COLLATE NOCASE AND sql IS NOT NULL ORDER BY rowid",
             "", [&](const std::string& name, const std::string& sql) {
                 names.push_back(name);
                 sqls.push_back(sql);
             });
        for (const std::string& name : names) {
            std::string quoted = "\"";
            for (const char ch : name) (quoted += ch) += ch == '"' ? "\"" : "";
            Exec(("DROP INDEX main." + quoted + "\"").c_str());
        }
        return sqls;
    }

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
    // Text bound is read only while the statement steps: no copy is made.
    void Bind(sqlite3_stmt* s, int i, std::string_view v) {
        if (sqlite3_bind_text(s, i, v.data(), static_cast<int>(v.size()), SQLITE_STATIC) != SQLITE_OK) Fail("bind");
    }
    void Bind(sqlite3_stmt* s, int i, sqlite3_int64 v) {
        if (sqlite3_bind_int64(s, i, v) != SQLITE_OK) Fail("bind");
    }
    // Runs a write with its values in the order of its parameters.
    template <typename... Values>
    void Write(sqlite3_stmt* s, const Values&... values) {
        sqlite3_reset(s);
        int i = 0;
        (Bind(s, ++i, values), ...);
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
    // Rows of two texts, after the pair's number where the table keeps it, written
    // a batch at a time: one step for many rows costs a fraction of a step for
    // each.  The rows go in in the order added.
    class Batches {
    public:
        Batches(PairsTable& table, const std::string& into, bool numbered) : table_(table), numbered_(numbered) {
            const std::string row = numbered ? "(?, ?, ?)" : "(?, ?)";
            std::string rows = row;
            for (std::size_t i = 1; i < kRows; ++i) (rows += ", ") += row;
            full_ = table.Prepare((into + " VALUES " + rows).c_str());
            try {
                one_ = table.Prepare((into + " VALUES " + row).c_str());
            } catch (...) {
                sqlite3_finalize(full_);
                throw;
            }
        }
        ~Batches() {
            sqlite3_finalize(full_);
            sqlite3_finalize(one_);
        }
        Batches(const Batches&) = delete;
        Batches& operator=(const Batches&) = delete;
        void Add(sqlite3_int64 seq, std::string_view first, std::string_view second) {
            Row& row = rows_[held_++];
            row.seq = seq;
            row.first.assign(first);
            row.second.assign(second);
            if (held_ == kRows) {
                Write(full_, 0, kRows);
                held_ = 0;
            }
        }
        // Writes the rows held, one by one.
        void Finish() {
            for (std::size_t i = 0; i < held_; ++i) Write(one_, i, 1);
            held_ = 0;
        }

    private:
        static constexpr std::size_t kRows = 64;
        struct Row {
            sqlite3_int64 seq = 0;
            std::string first;
            std::string second;
        };
        void Write(sqlite3_stmt* s, std::size_t from, std::size_t count) {
            sqlite3_reset(s);
            int i = 0;
            for (std::size_t r = from; r < from + count; ++r) {
                if (numbered_) table_.Bind(s, ++i, rows_[r].seq);
                table_.Bind(s, ++i, rows_[r].first);
                table_.Bind(s, ++i, rows_[r].second);
            }
            if (sqlite3_step(s) != SQLITE_DONE) table_.Fail("write");
        }
        PairsTable& table_;
        bool numbered_;
        sqlite3_stmt* full_ = nullptr;
        sqlite3_stmt* one_ = nullptr;
        Row rows_[kRows];
        std::size_t held_ = 0;
    };

    // Numbers of pairs in their order, met while walking the pairs in theirs.
    struct SeqList {
        SeqList(PairsTable& table, const char* sql) : q(table, sql) { Step(); }
        // Whether the list holds the pair; its row is then the current one until the pair is passed.
        bool At(sqlite3_int64 seq) const { return have && current == seq; }
        void Pass(sqlite3_int64 seq) {
            if (At(seq)) Step();
        }
        void Step() {
            have = q.Next();
            if (have) current = sqlite3_column_int64(q.s, 0);
        }
        Query q;
        bool have = false;
        sqlite3_int64 current = 0;
    };
    // The text of a column, valid until the statement steps on.
    static std::string_view ColumnView(sqlite3_stmt* s, int column) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
        return text ? std::string_view(text, static_cast<std::size_t>(sqlite3_column_bytes(s, column)))
                    : std::string_view();
    }
    template <typename Each>
    void Rows(const char* sql, const char* missing, Each each) {
        Query q(*this, sql);
        while (q.Next()) {
            const std::string key(ColumnView(q.s, 0));
            each(key, sqlite3_column_type(q.s, 1) == SQLITE_NULL ? std::string(missing) : std::string(ColumnView(q.s, 1)));
        }
    }

    // Whatever is not committed is rolled back.
    void Close() {
        pairs_.reset();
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
    std::unique_ptr<Batches> pairs_;
    sqlite3_stmt* statements_[5] = {};
    sqlite3_stmt*& lccnRepeat_ = statements_[0];
    sqlite3_stmt*& lccnList_ = statements_[1];
    sqlite3_stmt*& lccnMultiple_ = statements_[2];
    sqlite3_stmt*& isniRepeat_ = statements_[3];
    sqlite3_stmt*& isniMultiple_ = statements_[4];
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
    // Only a table filled to the end, its indexes made again, is saved; else the
    // transaction is rolled back and the earlier rows stay.
    bool filled = false;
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
                reader.NotificationDataIndex(j);
                const std::string lccn = NormalizedLccn(reader.NotificationDataLCCN());
                const std::string isni = reader.IsniPlain();
                ++c.PairsRead;
                if (lccn.empty() || isni.empty()) {
                    ++c.SkippedEmptyPairs;
                    continue;
                }
                table->AddPair(c.PairsRead, lccn, isni);
            }
        }
    } catch (const std::exception& e) {
        result.Outcome = IsniDigestOutcome::kStoppedByError;
        result.ErrorText = e.what();
    }
    const auto end = std::chrono::system_clock::now();
    // The table, the pairs file and the counts on the progress window, pair by
    // pair in the order read: the line of a new row, then the line of a new ISNI;
    // the counts as they stood before each 2500th pair.
    std::string lines;  // lines of the pairs file not yet written, written some 64 kB at a time
    const auto writeLine = [&](std::string_view a, std::string_view b) {
        (((lines += a) += '\t') += b) += kCrLf;
        if (lines.size() >= kLinesAtATime) {
            pairs.write(lines.data(), static_cast<std::streamsize>(lines.size()));
            lines.clear();
        }
    };
    try {
        if (table) {
            table->TakeLccnSide(c);
            table->TakeIsniSide(c);
            long shownAt = 0;  // the next number of pairs read at which the counts are shown
            long rows = 0;
            const auto showCountsBefore = [&](long seq) {
                for (; progress && shownAt < seq; shownAt += 2500)
                    progress->Counts(std::to_string(shownAt), std::to_string(rows));
            };
            // A pairs file that fails is reported once the table is filled.
            table->FillInTurn([&](sqlite3_int64 seq, std::string_view lccn, std::string_view isni, bool lccnNew,
                                  bool isniNew) {
                showCountsBefore(static_cast<long>(seq));
                if (lccnNew) {
                    ++rows;
                    writeLine(lccn, isni);
                }
                if (isniNew) writeLine(isni, lccn);
            });
            filled = true;
            showCountsBefore(c.PairsRead);
            pairs.write(lines.data(), static_cast<std::streamsize>(lines.size()));
            lines.clear();
            if (!pairs) throw std::runtime_error("an output file could not be written");
        }
    } catch (const std::exception& e) {
        if (result.Outcome != IsniDigestOutcome::kStoppedByError) {
            result.Outcome = IsniDigestOutcome::kStoppedByError;
            result.ErrorText = e.what();
        }
    }
    if (progress) progress->Counts("", "");
    show("Reporting duplicate LCCN/ISNI pairs");
    pairs.write(lines.data(), static_cast<std::streamsize>(lines.size()));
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
        if (table && filled) table->Commit();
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
