// The ISNI digest: pairs from the reader into LccnIsniPairs through SQLite, with
// the pairs, multiples and report files.
#include "isni/IsniDigest.h"

#include <sqlite3.h>

#include <ctime>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>
#include <vector>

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

// One SQLite database with the three statements of the digest.
class PairsTable {
public:
    explicit PairsTable(const std::string& path) {
        try {
            if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) Fail("open");
            Exec("BEGIN IMMEDIATE");
            inTransaction_ = true;
            Exec("DELETE FROM LccnIsniPairs");
            select_ = Prepare("SELECT ISNI FROM LccnIsniPairs WHERE LCCN = ?1");
            insert_ = Prepare("INSERT INTO LccnIsniPairs (LCCN, ISNI) VALUES (?1, ?2)");
            update_ = Prepare("UPDATE LccnIsniPairs SET ISNI = ?2 WHERE LCCN = ?1");
        } catch (...) {
            Close();
            throw;
        }
    }
    ~PairsTable() { Close(); }
    PairsTable(const PairsTable&) = delete;
    PairsTable& operator=(const PairsTable&) = delete;

    // The ISNI text of the LCCN's row; false when there is none.
    bool Seek(const std::string& lccn, std::string& isni) {
        sqlite3_reset(select_);
        Bind(select_, 1, lccn);
        const int rc = sqlite3_step(select_);
        if (rc == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select_, 0));
            isni = text ? text : "";
            return true;
        }
        if (rc != SQLITE_DONE) Fail("seek");
        return false;
    }
    void Add(const std::string& lccn, const std::string& isni) { Run(insert_, lccn, isni); }
    void Edit(const std::string& lccn, const std::string& isni) { Run(update_, lccn, isni); }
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
    void Run(sqlite3_stmt* s, const std::string& lccn, const std::string& isni) {
        sqlite3_reset(s);
        Bind(s, 1, lccn);
        Bind(s, 2, isni);
        if (sqlite3_step(s) != SQLITE_DONE) Fail("write");
    }

    // Whatever is not committed is rolled back.
    void Close() {
        for (sqlite3_stmt* s : {select_, insert_, update_}) sqlite3_finalize(s);
        select_ = insert_ = update_ = nullptr;
        if (inTransaction_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        inTransaction_ = false;
        sqlite3_close(db_);
        db_ = nullptr;
    }

    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
    sqlite3_stmt* update_ = nullptr;
    bool inTransaction_ = false;
};

// Keys in the order they were first added, with an item each.
struct OrderedItems {
    std::vector<std::string> keys;
    std::unordered_map<std::string, std::string> items;
    bool Add(const std::string& key, std::string item = {}) {
        if (!items.emplace(key, std::move(item)).second) return false;
        keys.push_back(key);
        return true;
    }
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
    OrderedItems isniToLccns;
    OrderedItems lccnMultiples;
    OrderedItems isniMultiples;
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
                if (!table->Seek(lccn, row)) {
                    table->Add(lccn, isni);
                    ++c.DistinctLccnPairs;
                    WriteLine(pairs, lccn, isni);
                } else if (ListHolds(row, isni)) {
                    ++c.RedundantLccnRepeats;
                } else {
                    ++c.NonRedundantLccnRepeats;
                    if (lccnMultiples.Add(lccn)) ++c.DistinctNonRedundantLccnRepeats;
                    table->Edit(lccn, row + " " + isni);
                }
                if (isniToLccns.Add(isni, lccn)) {
                    ++c.DistinctIsniPairs;
                    WriteLine(pairs, isni, lccn);
                } else if (std::string& item = isniToLccns.items[isni]; ListHolds(item, lccn)) {
                    ++c.RedundantIsniRepeats;
                } else {
                    ++c.NonRedundantIsniRepeats;
                    if (isniMultiples.Add(isni)) ++c.DistinctNonRedundantIsniRepeats;
                    item += " " + lccn;
                }
            }
        }
    } catch (const std::exception& e) {
        result.Outcome = IsniDigestOutcome::kStoppedByError;
        result.ErrorText = e.what();
    }
    const auto end = std::chrono::system_clock::now();
    if (progress) progress->Counts("", "");
    show("Reporting duplicate LCCN/ISNI pairs");
    pairs.close();
    try {
        if (table && !lccnMultiples.keys.empty()) {
            std::ofstream out(folderForReports + "XmlIsniFile.Multiples.LccnIsni.txt", std::ios::binary | std::ios::trunc);
            for (const std::string& lccn : lccnMultiples.keys) {
                std::string row;
                WriteLine(out, lccn, table->Seek(lccn, row) ? row : std::string("Curious result!"));
            }
        }
        show("Saving database");
        if (table) table->Commit();
    } catch (const std::exception& e) {
        result.Outcome = IsniDigestOutcome::kStoppedByError;
        result.ErrorText = e.what();
    }
    table.reset();
    show("Reporting duplicate ISNI/LCCN pairs");
    if (!isniMultiples.keys.empty()) {
        std::ofstream out(folderForReports + "XmlIsniFile.Multiples.IsniLccn.txt", std::ios::binary | std::ios::trunc);
        for (const std::string& isni : isniMultiples.keys) out << isni << '\t' << isniToLccns.items[isni] << kCrLf;
    }
    show("Writing report");
    result.ReportPath = folderForReports + "XmlIsniFile." + Stamp(start, "%Y%m%d.%H%M%S") + ".Report.txt";
    std::ofstream(result.ReportPath, std::ios::binary | std::ios::trunc) << IsniDigestReport(result, start, end, xmlFile);
    return result;
}

}  // namespace quillmark::isni
