// The ISNI file check shared by the fuzz target and the ISNI tests: the reader
// hands on only text of the block it cut, blocks follow one another through the
// file, and the digest's report accounts for every pair it read.
#pragma once

#include <sqlite3.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "isni/IsniClass.h"
#include "isni/IsniDigest.h"

namespace quillmark::isni::check {

constexpr std::string_view kNotificationStart = "<notification>";
constexpr std::string_view kNotificationEnd = "</notification>";
constexpr std::string_view kRecordStart = "<record>";
constexpr std::string_view kRecordEnd = "</record>";

// Empty when every accepted block of the file at `path` (whose text is `file`)
// is a stretch of the file after the one before it, ends at its own end tag and
// holds the values handed on; else what was wrong.  `accepted` counts the blocks.
inline std::string CheckBlocks(const std::string& path, std::string_view file, std::size_t maximumBlockLength,
                               long& accepted) {
    IsniClass reader(maximumBlockLength);
    accepted = 0;
    if (!reader.OpenIsniXmlFile(path)) return "the file does not open";
    std::size_t from = 0;
    long result = 0;
    while ((result = reader.ReadNextIsniBlock()) == 2) {
        ++accepted;
        const std::string block = reader.IsniDataBlock();
        const std::string type = reader.IsniBlockType();
        const std::string where = "block " + std::to_string(accepted) + ": ";
        if (reader.NotificationDataCount() != 1) return where + "not one pair";
        const std::size_t at = file.find(block, from);
        if (at == std::string_view::npos) return where + "not a stretch of the file after the block before it";
        from = at + block.size();
        const bool notification = type == "N";
        if (!notification && type != "R") return where + "type " + type;
        const std::string_view end = notification ? kNotificationEnd : kRecordEnd;
        const std::string_view otherEnd = notification ? kRecordEnd : kNotificationEnd;
        if (!block.ends_with(end) || block.find(end) != block.size() - end.size())
            return where + "does not end at its first end tag";
        // The first end tag of the text ends the block, whichever it is.
        const std::size_t other = block.find(otherEnd);
        if (other != std::string::npos && other + otherEnd.size() <= block.size() - end.size())
            return where + "holds a complete end tag of the other kind";
        const std::string_view start = notification ? kNotificationStart : kRecordStart;
        const std::size_t startAt = block.find(start);
        if (startAt != std::string::npos && startAt != 0) return where + "text before its start tag";
        reader.NotificationDataIndex(0);
        const std::string isni = reader.IsniPlain();
        const std::string lccn = reader.NotificationDataLCCN();
        const std::string status = reader.NotificationDataStatus();
        if (block.find(isni) == std::string::npos || isni.find('<') != std::string::npos)
            return where + "ISNI not a value of the block";
        if (lccn.empty() && notification) return where + "empty LCCN";
        if (block.find(lccn) == std::string::npos || lccn.find('<') != std::string::npos)
            return where + "LCCN not a value of the block";
        if (notification) {
            if (lccn.front() != 'n') return where + "LCCN of a notification without its n";
            if (status != "assigned" && status != "merge" && status != "error") return where + "status " + status;
        } else if (block.find(status) == std::string::npos) {
            return where + "status not a value of the block";
        }
        if (reader.TotalBlocksExamined() < accepted) return where + "fewer blocks examined than accepted";
    }
    if (result != 0) return "reading ended with " + std::to_string(result);
    if (reader.ReadNextIsniBlock() != 1) return "the reader reads on after the end of the file";
    return {};
}

// The number in front of `text` on its line of the report, or -1 when no line ends so.
inline long ReportCount(std::string_view report, std::string_view text) {
    std::size_t from = 0;
    while (from < report.size()) {
        std::size_t eol = report.find("\r\n", from);
        if (eol == std::string_view::npos) eol = report.size();
        const std::string_view line = report.substr(from, eol - from);
        from = eol + 2;
        if (line.size() != 10 + text.size() || line.substr(10) != text) continue;
        long n = 0;
        for (const char c : line.substr(0, 10)) {
            if (c >= '0' && c <= '9') n = n * 10 + (c - '0');
            else if (c != ' ') return -1;
        }
        return n;
    }
    return -1;
}

inline long RowCount(const std::string& database) {
    sqlite3* db = nullptr;
    long rows = -1;
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_exec(
            db, "SELECT COUNT(*) FROM LccnIsniPairs",
            [](void* out, int, char** cols, char**) {
                *static_cast<long*>(out) = std::stol(cols[0]);
                return 0;
            },
            &rows, nullptr);
    }
    sqlite3_close(db);
    return rows;
}

// Empty when digesting the file into `database` (which holds the table) gives a
// report whose pairs read are the pairs stored and left out, on the LCCN side
// and on the ISNI side, as many as the reader accepted, and as many rows as
// distinct LCCNs; else what did not add up.  The report is removed afterwards.
inline std::string CheckDigest(const std::string& path, const std::string& folder, const std::string& database,
                               long accepted) {
    const IsniDigestResult result = DigestIsniFile(path, folder, database);
    if (result.Outcome != IsniDigestOutcome::kNormalFinish) return "the digest stopped: " + result.ErrorText;
    std::string report;
    {
        std::ifstream in(result.ReportPath, std::ios::binary);
        report.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::error_code ec;
    std::filesystem::remove(result.ReportPath, ec);
    const long read = ReportCount(report, " ISNI/LCCN pairs found");
    const long leftOutLine = ReportCount(report, " Pairs left out for an empty LCCN or ISNI");
    const long leftOut = leftOutLine < 0 ? 0 : leftOutLine;
    const long lccnDistinct = ReportCount(report, " Distinct LCCN/ISNI pairs found");
    const long lccnRedundant = ReportCount(report, " Redundant repeated LCCN/ISNI pairs");
    const long lccnOther = ReportCount(report, " Non-redundant repeated LCCN/ISNI pairs");
    const long lccnMultiples = ReportCount(report, " Distinct non-redundant repeated LCCN/ISNI pairs");
    const long isniDistinct = ReportCount(report, " Distinct ISNI/LCCN pairs found");
    const long isniRedundant = ReportCount(report, " Redundant repeated ISNI/LCCN pairs");
    const long isniOther = ReportCount(report, " Non-redundant repeated ISNI/LCCN pairs");
    const long isniMultiples = ReportCount(report, " Distinct non-redundant repeated ISNI/LCCN pairs");
    for (const long n : {read, lccnDistinct, lccnRedundant, lccnOther, lccnMultiples, isniDistinct, isniRedundant,
                         isniOther, isniMultiples}) {
        if (n < 0) return "a count line is missing from the report:\n" + report;
    }
    const std::string counts = "\n" + report;
    if (read != accepted) return "pairs found " + std::to_string(read) + ", blocks accepted " + std::to_string(accepted);
    if (read != lccnDistinct + lccnRedundant + lccnOther + leftOut) return "LCCN pairs do not add up" + counts;
    if (read != isniDistinct + isniRedundant + isniOther + leftOut) return "ISNI pairs do not add up" + counts;
    if (lccnMultiples > lccnOther || isniMultiples > isniOther) return "more multiples than repeats" + counts;
    if (RowCount(database) != lccnDistinct) return "rows stored differ from distinct LCCN pairs" + counts;
    return {};
}

// The whole check on one fuzz input, the text of an ISNI file written into
// `folder` (which ends with a separator): blocks read with the usual limit and
// with a small one that makes overlong text common, then the digest into
// `database`.
inline std::string CheckInput(std::string_view input, const std::string& folder, const std::string& database) {
    const std::string path = folder + "isni.xml";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << input;
    long accepted = 0;
    if (auto fault = CheckBlocks(path, input, 200, accepted); !fault.empty()) return "block limit 200: " + fault;
    if (auto fault = CheckBlocks(path, input, IsniClass::kMaximumBlockLength, accepted); !fault.empty()) return fault;
    return CheckDigest(path, folder, database, accepted);
}

}  // namespace quillmark::isni::check
