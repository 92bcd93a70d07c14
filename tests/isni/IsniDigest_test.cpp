// The ISNI digest: a small file of notifications and records digested into a
// fresh SQLite table, with its rows, counters, pairs and multiples files and report.
#include "isni/IsniDigest.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <random>
#include <sstream>

#include "support/ConfigDir.h"

namespace quillmark::isni {
namespace {

using testing_support::ConfigDirTest;
using testing_support::ReadFile;
using testing_support::WriteFile;

// Runs whole digests of small XML files into a fresh SQLite table and compares everything that
// comes out: rows, counters, the pairs and multiples files, the report and the progress calls. The
// fixture writes the XML, calls DigestIsniFile and reads the table back through a connection of
// its own. The table starts with one old row, which a finished digest must replace and a failed
// one must keep. The last test feeds random pairs to both the digest and a simple model and
// expects equal results.
std::string Notification(const std::string& lccn, const std::string& isni) {
    return "<notification><subSourceIdentifier>" + lccn + "</subSourceIdentifier><isniUnformatted>" + isni +
           "</isniUnformatted><notificationType><match/></notificationType></notification>\n";
}

// The local identifier must follow the LC contributor, since the reader takes the LCCN from there.
std::string Record(const std::string& lccn, const std::string& isni) {
    return "<record><isniStatus><isni status=\"ASSIGNED\"><isniPlain>" + isni +
           "</isniPlain></isni></isniStatus><contributor>LC</contributor><localIdentifier>" + lccn +
           "</localIdentifier></record>\n";
}

// ISNIs with valid ISO 27729 check characters.
const std::string kIsniA = "0000000121032683";
const std::string kIsniB = "0000000081225410";
// A check value of ten is written as X. Doubling after each added digit gives 2, 8, 20, 56, 114,
// 246, 502 and 1014 from the first nonzero digit on; 1014 leaves 2 when divided by 11, and 12
// minus 2 is 10.
const std::string kIsniC = "000000012281955X";

class IsniDigestTest : public ConfigDirTest {
protected:
    void SetUp() override {
        ConfigDirTest::SetUp();
        // The slash at the end is needed because file names are appended straight to this string.
        reports_ = (dir_ / "reports").string() + "/";
        std::filesystem::create_directories(reports_);
        db_ = (dir_ / "isni.db").string();
        // The row OLD1 is the marker for later checks: it is gone after a finished digest and
        // still there after one that saved nothing.
        Sql("CREATE TABLE LccnIsniPairs (LCCN TEXT, ISNI TEXT); CREATE UNIQUE INDEX LCCN ON LccnIsniPairs (LCCN);"
            "INSERT INTO LccnIsniPairs VALUES ('OLD1', 'x');");
    }
    // Runs one or more statements, creating the database file if there is none. An assertion that
    // fails here leaves only this helper, not the test that called it.
    void Sql(const std::string& sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(db_.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    // Each row of a query, its columns joined by "|" (NULL as an empty text).
    std::vector<std::string> Select(const std::string& sql) {
        std::vector<std::string> out;
        sqlite3* db = nullptr;
        sqlite3_open(db_.c_str(), &db);
        // SQLite takes a plain function pointer, so the lambda captures nothing and gets the
        // vector through the void pointer.
        sqlite3_exec(
            db, sql.c_str(),
            [](void* v, int n, char** cols, char**) {
                std::string row;
                // The separator goes before each column but the first, so the columns 1, NULL and
                // x become "1||x".
                for (int i = 0; i < n; ++i) (row += i > 0 ? "|" : "") += cols[i] ? cols[i] : "";
                static_cast<std::vector<std::string>*>(v)->push_back(row);
                // Any value but zero would make SQLite abort the query.
                return 0;
            },
            &out, nullptr);
        sqlite3_close(db);
        return out;
    }
    // Ordering by rowid makes the order in which rows were added part of each comparison.
    std::vector<std::string> Rows() { return Select("SELECT LCCN, ISNI FROM LccnIsniPairs ORDER BY rowid"); }
    // The SQL text is included, so an index made again under the same name but from another
    // statement is noticed.
    std::vector<std::string> Schema() { return Select("SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY name"); }
    // Each call overwrites the same input file. The path stays in xml_ because the report quotes
    // it.
    IsniDigestResult Digest(const std::string& content, const bool* cancel = nullptr,
                            IsniDigestProgress* progress = nullptr) {
        xml_ = (dir_ / "isni.xml").string();
        WriteFile(xml_, content);
        return DigestIsniFile(xml_, reports_, db_, cancel, progress);
    }
    std::string reports_;
    std::string db_;
    std::string xml_;
};

// The progress window's counts, as shown.
class CountsSeen final : public IsniDigestProgress {
public:
    void Process(std::string_view) override {}
    void Counts(std::string_view pairsRead, std::string_view distinctLccnPairs) override {
        // The views are copied into strings, as the text behind them need not outlive the call.
        seen.push_back(std::string(pairsRead) + "/" + std::string(distinctLccnPairs));
    }
    std::vector<std::string> seen;
};

TEST_F(IsniDigestTest, SamePairTwiceIsOneRow) {
    const IsniDigestResult r = Digest(Notification("n79021164", kIsniA) + Notification("n79021164", kIsniA));
    EXPECT_EQ(r.Outcome, IsniDigestOutcome::kNormalFinish);
    // The LCCN is stored in upper case, and OLD1 is no longer in the table.
    EXPECT_EQ(Rows(), std::vector<std::string>{"N79021164|" + kIsniA});
    // On each side the counters add up to the pairs read: 2 is 1 distinct and 1 redundant, by LCCN
    // and by ISNI alike.
    EXPECT_EQ(r.Counts.PairsRead, 2);
    EXPECT_EQ(r.Counts.DistinctLccnPairs, 1);
    EXPECT_EQ(r.Counts.RedundantLccnRepeats, 1);
    EXPECT_EQ(r.Counts.DistinctIsniPairs, 1);
    EXPECT_EQ(r.Counts.RedundantIsniRepeats, 1);
    // A pair writes one line if its LCCN is new and a second, turned round, if its ISNI is new.
    // The repeated pair writes neither.
    EXPECT_EQ(ReadFile(reports_ + "XmlIsniFile.Digested.IsniLccnPairs.txt"),
              "N79021164\t" + kIsniA + "\r\n" + kIsniA + "\tN79021164\r\n");
    // Without an identifier that has several partners, the multiples files are not even created.
    EXPECT_FALSE(std::filesystem::exists(reports_ + "XmlIsniFile.Multiples.LccnIsni.txt"));
    EXPECT_FALSE(std::filesystem::exists(reports_ + "XmlIsniFile.Multiples.IsniLccn.txt"));
}

TEST_F(IsniDigestTest, SeveralIsnisForOneLccnAndSeveralLccnsForOneIsni) {
    // "n 79021164" and "N79021164" normalize to the same LCCN, so the two blocks share a row whose
    // ISNIs are joined by a space.
    const std::string file = Notification("n 79021164", kIsniA) + Record("N79021164", kIsniB) +  // one LCCN, two ISNIs
                             Notification("n2001", kIsniC) + Notification("n2002", kIsniC) +     // one ISNI, two LCCNs
                             Notification("n20021", kIsniC) + Notification("n2002", kIsniC);
    const IsniDigestResult r = Digest(file);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"N79021164|" + kIsniA + " " + kIsniB, "N2001|" + kIsniC,
                                                "N2002|" + kIsniC, "N20021|" + kIsniC}));
    const IsniDigestCounts& c = r.Counts;
    // By LCCN the 6 pairs are 4 distinct, 1 redundant and 1 non-redundant; by ISNI they are 3, 1
    // and 2.
    EXPECT_EQ(c.PairsRead, 6);
    EXPECT_EQ(c.DistinctLccnPairs, 4);
    EXPECT_EQ(c.RedundantLccnRepeats, 1);
    EXPECT_EQ(c.NonRedundantLccnRepeats, 1);
    EXPECT_EQ(c.DistinctNonRedundantLccnRepeats, 1);
    EXPECT_EQ(c.DistinctIsniPairs, 3);
    // "N2002" inside "N20021" is still a different LCCN.
    EXPECT_EQ(c.RedundantIsniRepeats, 1);
    // ISNI C first comes with N2001, then gains N2002 and N20021. That makes two non-redundant
    // repeats but only one ISNI that has them, hence the 1 below.
    EXPECT_EQ(c.NonRedundantIsniRepeats, 2);
    EXPECT_EQ(c.DistinctNonRedundantIsniRepeats, 1);
    EXPECT_EQ(ReadFile(reports_ + "XmlIsniFile.Multiples.LccnIsni.txt"),
              "N79021164\t" + kIsniA + " " + kIsniB + "\r\n");
    EXPECT_EQ(ReadFile(reports_ + "XmlIsniFile.Multiples.IsniLccn.txt"), kIsniC + "\tN2001 N2002 N20021\r\n");
}

TEST_F(IsniDigestTest, MultiplesAreListedInTheOrderEachGotItsSecondIdentifier) {
    // N1 and ISNI B are met first, but N2 and ISNI C are the first to get a second.
    const std::string file = Notification("n1", kIsniA) + Notification("n2", kIsniB) +
                             Notification("n2", kIsniC) + Notification("n1", kIsniC) +
                             Notification("n3", kIsniB) + Notification("n1", kIsniC);
    const IsniDigestResult r = Digest(file);
    EXPECT_EQ(r.Outcome, IsniDigestOutcome::kNormalFinish);
    // Rows keep the order in which their LCCNs were first met, unlike the multiples files below.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"N1|" + kIsniA + " " + kIsniC, "N2|" + kIsniB + " " + kIsniC,
                                                "N3|" + kIsniB}));
    EXPECT_EQ(r.Counts.DistinctNonRedundantLccnRepeats, 2);
    EXPECT_EQ(r.Counts.DistinctNonRedundantIsniRepeats, 2);
    EXPECT_EQ(r.Counts.RedundantLccnRepeats, 1);
    EXPECT_EQ(r.Counts.RedundantIsniRepeats, 1);
    EXPECT_EQ(ReadFile(reports_ + "XmlIsniFile.Multiples.LccnIsni.txt"),
              "N2\t" + kIsniB + " " + kIsniC + "\r\nN1\t" + kIsniA + " " + kIsniC + "\r\n");
    // The fourth pair gives C its second LCCN and the fifth gives B its second, so C is listed
    // first although B was met earlier.
    EXPECT_EQ(ReadFile(reports_ + "XmlIsniFile.Multiples.IsniLccn.txt"),
              kIsniC + "\tN2 N1\r\n" + kIsniB + "\tN2 N3\r\n");
    // The third pair writes only the line for ISNI C, as N2 is known by then; the fifth writes
    // only the line for N3. The fourth and sixth write nothing.
    EXPECT_EQ(ReadFile(reports_ + "XmlIsniFile.Digested.IsniLccnPairs.txt"),
              "N1\t" + kIsniA + "\r\n" + kIsniA + "\tN1\r\nN2\t" + kIsniB + "\r\n" + kIsniB + "\tN2\r\n" +
                  kIsniC + "\tN2\r\nN3\t" + kIsniB + "\r\n");
}

TEST_F(IsniDigestTest, EmptyValuesAndMalformedBlocksAreLeftOut) {
    const std::string file = Notification("n1", "") + Record("", kIsniA) +
                             "<record></isniStatus><isniStatus></record>" + Notification("n3", kIsniB);
    const IsniDigestResult r = Digest(file);
    EXPECT_EQ(Rows(), std::vector<std::string>{"N3|" + kIsniB});
    // The malformed block never becomes a pair, so four blocks give three pairs, two of them with
    // an empty side.
    EXPECT_EQ(r.Counts.PairsRead, 3);
    EXPECT_EQ(r.Counts.SkippedEmptyPairs, 2);
    const std::string report = ReadFile(r.ReportPath);
    // Counts are right-aligned in ten columns. This line appears only when pairs were left out;
    // the full report in the next test lacks it.
    EXPECT_NE(report.find("\r\n         2 Pairs left out for an empty LCCN or ISNI\r\n"), std::string::npos);
}

TEST_F(IsniDigestTest, ReportLayout) {
    // A file without blocks is still a normal finish, and it leaves the table empty: OLD1 goes
    // with nothing to take its place.
    const IsniDigestResult r = Digest("<notifications/>");
    EXPECT_EQ(Rows(), std::vector<std::string>{});
    EXPECT_EQ(ReadFile(reports_ + "XmlIsniFile.Digested.IsniLccnPairs.txt"), "");
    const std::string report = ReadFile(r.ReportPath);
    const std::string name = std::filesystem::path(r.ReportPath).filename().string();
    // The name holds the time of the run, so only its length can be compared.
    EXPECT_EQ(name.size(), std::string("XmlIsniFile.20261216.142200.Report.txt").size()) << name;
    const std::size_t began = report.find("Began at: ");
    const std::size_t elapsed = report.find("Elapsed time: ");
    ASSERT_NE(began, std::string::npos);
    ASSERT_NE(elapsed, std::string::npos);
    const std::string head =
        "************************************\r\n*                                  *\r\n"
        "* Convert XML ISNI file into table *\r\n*                                  *\r\n"
        "************************************\r\n\r\n";
    EXPECT_EQ(report.substr(0, head.size()), head);
    // "Began at: " has 10 characters and the time after it 17, so the line must end right there.
    EXPECT_EQ(report.substr(began + 10 + 17, 2), "\r\n");
    const std::string tail = "\r\n\r\nInput file: " + xml_ +
                             "\r\n\r\nNormal finish\r\n\r\n"
                             "         0 ISNI/LCCN pairs found\r\n\r\n"
                             "         0 Distinct LCCN/ISNI pairs found\r\n"
                             "         0 Redundant repeated LCCN/ISNI pairs\r\n"
                             "         0 Non-redundant repeated LCCN/ISNI pairs\r\n"
                             "         0 Distinct non-redundant repeated LCCN/ISNI pairs\r\n\r\n"
                             "         0 Distinct ISNI/LCCN pairs found\r\n"
                             "         0 Redundant repeated ISNI/LCCN pairs\r\n"
                             "         0 Non-redundant repeated ISNI/LCCN pairs\r\n"
                             "         0 Distinct non-redundant repeated ISNI/LCCN pairs\r\n\r\n";
    // "Elapsed time: " has 14 characters and the time 8, together 22. From there to the end the
    // report must match exactly.
    EXPECT_EQ(report.substr(elapsed + 22), tail);
}

TEST_F(IsniDigestTest, CountsShownAreThoseBeforeEach2500thPairWithPairsLeftOutCounted) {
    // Pair 0 has no ISNI; pairs 1 to 5000 give LCCNs 1 to 3999, then 0, then 1 to 1000 again.
    std::string file = Notification("n1", "");
    // The remainder makes LCCNs come round again: 4000 gives N0, and 4001 to 5000 repeat N1 to
    // N1000.
    for (int i = 1; i <= 5000; ++i) file += Notification("n" + std::to_string(i % 4000), kIsniA);
    CountsSeen progress;
    const IsniDigestResult r = Digest(file, nullptr, &progress);
    EXPECT_EQ(r.Counts.PairsRead, 5001);
    // Before pair 2500 the pairs read include the empty one, so only 2499 LCCNs are known. Before
    // pair 5000 all 4000 have been seen. The last entry is a call with two empty texts at the end
    // of the run.
    EXPECT_EQ(progress.seen, (std::vector<std::string>{"0/0", "2500/2499", "5000/4000", "/"}));
}

// A table that refuses the rows keeps its earlier rows and its indexes: the
// digest saves nothing.
TEST_F(IsniDigestTest, ATableThatRefusesTheRowsKeepsItsEarlierRows) {
    // The first table refuses a space in ISNI, so the joined value of N1 is what fails. The second
    // has a unique index on ISNI, while N1 and N3 share one; with the indexes set aside, that
    // shows only when they are made again.
    const struct {
        const char* why;
        std::string table;
        std::string file;
    } cases[] = {
        {"refused while the rows go in", "CREATE TABLE LccnIsniPairs (LCCN TEXT, ISNI TEXT CHECK (ISNI NOT LIKE '% %'))",
         Notification("n1", kIsniA) + Notification("n2", kIsniB) + Notification("n1", kIsniC)},
        {"refused when the indexes are made again",
         "CREATE TABLE LccnIsniPairs (LCCN TEXT, ISNI TEXT); CREATE UNIQUE INDEX ISNI ON LccnIsniPairs (ISNI)",
         Notification("n1", kIsniA) + Notification("n2", kIsniB) + Notification("n3", kIsniA)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        db_ = (dir_ / "refusing.db").string();
        // Both cases use the same path, and creating the table would fail if the file of the first
        // were still there.
        std::filesystem::remove(db_);
        Sql(c.table + "; CREATE UNIQUE INDEX LCCN ON LccnIsniPairs (LCCN); INSERT INTO LccnIsniPairs VALUES ('OLD1', 'x');");
        // Taken before the digest, so the comparison afterwards shows that dropped indexes came
        // back with the old rows.
        const std::vector<std::string> schema = Schema();
        const IsniDigestResult r = Digest(c.file);
        EXPECT_EQ(r.Outcome, IsniDigestOutcome::kStoppedByError);
        EXPECT_NE(ReadFile(r.ReportPath).find("\r\nStopped by error: "), std::string::npos);
        EXPECT_EQ(Rows(), std::vector<std::string>{"OLD1|x"});
        EXPECT_EQ(Schema(), schema);
        // SQLite answers with the single row "ok" when table and indexes agree.
        EXPECT_EQ(Select("PRAGMA integrity_check"), std::vector<std::string>{"ok"});
    }
}

// The indexes are set aside while the rows go in and made again from the same
// statements, whatever their names; each row has the rowid it gets when the
// rows are added one by one.
TEST_F(IsniDigestTest, TheTableKeepsItsIndexesAndRowids) {
    // The first index is named Isni "of" LCCN; quotes inside a quoted SQL name are doubled, so the
    // digest has to quote the name properly when it drops the index. The second covers only some
    // rows, and its WHERE clause must survive too.
    Sql("CREATE INDEX \"Isni \"\"of\"\" LCCN\" ON LccnIsniPairs (ISNI, LCCN);"
        "CREATE INDEX Numbered ON LccnIsniPairs (LCCN) WHERE LCCN GLOB 'N[0-9]*';");
    const std::vector<std::string> schema = Schema();
    // The table, its LCCN index and the two indexes just added.
    ASSERT_EQ(schema.size(), 4u);
    const IsniDigestResult r = Digest(Notification("n2", kIsniA) + Notification("nb1", kIsniB) +
                                      Notification("n2", kIsniC) + Notification("n1", kIsniA));
    EXPECT_EQ(r.Outcome, IsniDigestOutcome::kNormalFinish);
    EXPECT_EQ(Schema(), schema);
    EXPECT_EQ(Select("PRAGMA integrity_check"), std::vector<std::string>{"ok"});
    // Numbering starts at 1 again despite the old row. The third pair extends row 1 instead of
    // adding one, so N1 gets rowid 3.
    EXPECT_EQ(Select("SELECT rowid, LCCN, ISNI FROM LccnIsniPairs ORDER BY rowid"),
              (std::vector<std::string>{"1|N2|" + kIsniA + " " + kIsniC, "2|NB1|" + kIsniB, "3|N1|" + kIsniA}));
    // INDEXED BY makes the query fail rather than fall back on a table scan, so the answer must
    // come from the index made again.
    EXPECT_EQ(Select("SELECT rowid FROM LccnIsniPairs INDEXED BY LCCN WHERE LCCN = 'NB1'"),
              std::vector<std::string>{"2"});
}

TEST_F(IsniDigestTest, CancelIsReportedAsCancelled) {
    // The flag is already set when the digest starts, so no timing is involved.
    const bool cancel = true;
    const IsniDigestResult r = Digest(Notification("n1", kIsniA), &cancel);
    EXPECT_EQ(r.Outcome, IsniDigestOutcome::kCancelled);
    EXPECT_NE(ReadFile(r.ReportPath).find("\r\nCancelled\r\n"), std::string::npos);
    EXPECT_EQ(ReadFile(r.ReportPath).find("Normal finish"), std::string::npos);
}

TEST_F(IsniDigestTest, ADatabaseWithoutTheTableKeepsWhatItHasAndSaysWhy) {
    db_ = (dir_ / "other.db").string();
    Sql("CREATE TABLE Other (x TEXT); INSERT INTO Other VALUES ('kept');");
    const IsniDigestResult r = Digest(Notification("n1", kIsniA));
    EXPECT_EQ(r.Outcome, IsniDigestOutcome::kStoppedByError);
    EXPECT_NE(ReadFile(r.ReportPath).find("Stopped by error"), std::string::npos);
    // A database that does not exist is not created.
    db_ = (dir_ / "absent.db").string();
    // The path goes straight to the digest here; the Sql helper would create the file and spoil
    // the check below.
    EXPECT_EQ(Digest(Notification("n1", kIsniA)).Outcome, IsniDigestOutcome::kStoppedByError);
    EXPECT_FALSE(std::filesystem::exists(db_));
}

TEST_F(IsniDigestTest, MissingInputOrReportFolderWritesNothing) {
    EXPECT_EQ(DigestIsniFile((dir_ / "absent.xml").string(), reports_, db_).Outcome,
              IsniDigestOutcome::kInputNotOpened);
    WriteFile(dir_ / "in.xml", Notification("n1", kIsniA));
    // The report folder has to exist beforehand: a missing one is reported as an outcome of its
    // own.
    EXPECT_EQ(DigestIsniFile((dir_ / "in.xml").string(), (dir_ / "nofolder").string() + "/", db_).Outcome,
              IsniDigestOutcome::kOutputNotOpened);
    // Checked after both failures, as neither may touch the table.
    EXPECT_EQ(Rows(), std::vector<std::string>{"OLD1|x"});
}

// The digest takes the ISNI side of the pairs grouped by ISNI once the file has
// been read; every output must be what taking each pair in its turn gives, as a
// plain model of the digest does here.  Few identifiers and many pairs, so that
// every kind of repeat occurs often and in every order.
TEST_F(IsniDigestTest, OutputsAreThoseOfTakingEachPairInItsTurn) {
    // A fixed seed gives the same pairs on every run, so a failure can be repeated.
    std::mt19937 random(54);
    // A plain remainder is used because the standard distributions may give different numbers from
    // one library to another, while the generator itself may not.
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    std::string file = "<responseRecords>\n";
    std::vector<std::pair<std::string, std::string>> pairs;  // normalized LCCN, ISNI
    for (int i = 0; i < 3000; ++i) {
        // 60 LCCNs and 45 ISNIs allow 2700 combinations, so 3000 pairs are bound to repeat some.
        const int n = pick(60);
        // "n 12" and "N12" are one LCCN; "N1" lies inside "N12" but is another.
        const std::string lccn = (n % 3 == 0 ? "n " : "n") + std::to_string(n);
        // Now and then a pair without ISNI, left out but counted.
        const std::string isni = pick(40) == 0 ? "" : "00000001" + std::to_string(10000000 + pick(45));
        file += pick(2) == 0 ? Notification(lccn, isni) : Record(lccn, isni);
        // The model gets the LCCN already normalized, so it needs no rule for blanks or case.
        pairs.emplace_back("N" + std::to_string(n), isni);
    }
    file += "</responseRecords>\n";

    // The model: the table's rows and the ISNI-to-LCCNs collection, pair by pair.
    const auto holds = [](const std::string& list, const std::string& id) {
        // Splitting at blanks compares whole identifiers; a search for a substring would find N1
        // in a list that holds only N12.
        std::istringstream items(list);
        std::string item;
        while (items >> item)
            if (item == id) return true;
        return false;
    };
    IsniDigestCounts c;
    // The maps sort by key, so the order of arrival has to be kept in the vectors below.
    std::map<std::string, std::string> rows, isniItems;
    std::vector<std::string> rowOrder, lccnMultiples, isniMultiples;
    std::string pairsFile;
    std::vector<std::string> countsShown;
    for (const auto& [lccn, isni] : pairs) {
        // Tested before the count goes up, so 3000 pairs show counts at 0 and at 2500.
        if (c.PairsRead % 2500 == 0)
            countsShown.push_back(std::to_string(c.PairsRead) + "/" + std::to_string(c.DistinctLccnPairs));
        // Counted before the check for an empty ISNI, since pairs left out are still pairs read.
        ++c.PairsRead;
        if (isni.empty()) {
            ++c.SkippedEmptyPairs;
            continue;
        }
        // The LCCN side comes before the ISNI side, which fixes the order of the two lines a new
        // pair can write.
        if (!rows.contains(lccn)) {
            rows[lccn] = isni;
            rowOrder.push_back(lccn);
            ++c.DistinctLccnPairs;
            pairsFile += lccn + "\t" + isni + "\r\n";
        } else if (holds(rows[lccn], isni)) {
            ++c.RedundantLccnRepeats;
        } else {
            ++c.NonRedundantLccnRepeats;
            // Entered only once, at the second identifier, which gives the list the order the
            // multiples file needs.
            if (std::find(lccnMultiples.begin(), lccnMultiples.end(), lccn) == lccnMultiples.end()) {
                lccnMultiples.push_back(lccn);
                ++c.DistinctNonRedundantLccnRepeats;
            }
            rows[lccn] += " " + isni;
        }
        // The same three cases with the roles exchanged; a pair can be new on one side and a
        // repeat on the other.
        if (!isniItems.contains(isni)) {
            isniItems[isni] = lccn;
            ++c.DistinctIsniPairs;
            pairsFile += isni + "\t" + lccn + "\r\n";
        } else if (holds(isniItems[isni], lccn)) {
            ++c.RedundantIsniRepeats;
        } else {
            ++c.NonRedundantIsniRepeats;
            if (std::find(isniMultiples.begin(), isniMultiples.end(), isni) == isniMultiples.end()) {
                isniMultiples.push_back(isni);
                ++c.DistinctNonRedundantIsniRepeats;
            }
            isniItems[isni] += " " + lccn;
        }
    }
    std::vector<std::string> expectedRows;
    for (const std::string& lccn : rowOrder) expectedRows.push_back(lccn + "|" + rows[lccn]);
    std::string lccnMultiplesFile, isniMultiplesFile;
    // Written after the loop because later pairs may still add identifiers to an entry already
    // listed.
    for (const std::string& lccn : lccnMultiples) lccnMultiplesFile += lccn + "\t" + rows[lccn] + "\r\n";
    for (const std::string& isni : isniMultiples) isniMultiplesFile += isni + "\t" + isniItems[isni] + "\r\n";

    countsShown.push_back("/");
    // Makes sure the random data really holds pairs without ISNI, or that branch would go
    // untested.
    ASSERT_GT(c.SkippedEmptyPairs, 0);

    CountsSeen progress;
    const IsniDigestResult r = Digest(file, nullptr, &progress);
    EXPECT_EQ(r.Outcome, IsniDigestOutcome::kNormalFinish);
    EXPECT_EQ(Rows(), expectedRows);
    EXPECT_EQ(progress.seen, countsShown);
    EXPECT_EQ(ReadFile(reports_ + "XmlIsniFile.Digested.IsniLccnPairs.txt"), pairsFile);
    EXPECT_EQ(ReadFile(reports_ + "XmlIsniFile.Multiples.LccnIsni.txt"), lccnMultiplesFile);
    EXPECT_EQ(ReadFile(reports_ + "XmlIsniFile.Multiples.IsniLccn.txt"), isniMultiplesFile);
    const IsniDigestCounts& got = r.Counts;
    EXPECT_EQ(got.PairsRead, c.PairsRead);
    EXPECT_EQ(got.DistinctLccnPairs, c.DistinctLccnPairs);
    EXPECT_EQ(got.RedundantLccnRepeats, c.RedundantLccnRepeats);
    EXPECT_EQ(got.NonRedundantLccnRepeats, c.NonRedundantLccnRepeats);
    EXPECT_EQ(got.DistinctNonRedundantLccnRepeats, c.DistinctNonRedundantLccnRepeats);
    EXPECT_EQ(got.DistinctIsniPairs, c.DistinctIsniPairs);
    EXPECT_EQ(got.RedundantIsniRepeats, c.RedundantIsniRepeats);
    EXPECT_EQ(got.NonRedundantIsniRepeats, c.NonRedundantIsniRepeats);
    EXPECT_EQ(got.DistinctNonRedundantIsniRepeats, c.DistinctNonRedundantIsniRepeats);
    EXPECT_EQ(got.SkippedEmptyPairs, c.SkippedEmptyPairs);
}

}  // namespace
}  // namespace quillmark::isni
