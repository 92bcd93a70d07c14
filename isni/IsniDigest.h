// The digest of an ISNI file into the table LccnIsniPairs of an SQLite database:
// one row per LCCN with the ISNIs met with it, the pairs and multiples files and
// the report, all in the profile's folder for reports.  The window around it (the
// file dialog, messages, progress window) belongs to the program.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace quillmark::isni {

// Where the digest shows how far it has come.
class IsniDigestProgress {
public:
    virtual ~IsniDigestProgress() = default;
    // The step under way ("Convert XML file", "Saving database" ...).
    virtual void Process(std::string_view step) = 0;
    // Pairs read and distinct LCCN pairs as they stood before every 2500th pair,
    // shown once the file has been read, as the table is filled; both empty texts
    // at the end.
    virtual void Counts(std::string_view pairsRead, std::string_view distinctLccnPairs) = 0;
};

struct IsniDigestCounts {
    long PairsRead = 0;
    long DistinctLccnPairs = 0;
    long RedundantLccnRepeats = 0;
    long NonRedundantLccnRepeats = 0;
    long DistinctNonRedundantLccnRepeats = 0;
    long DistinctIsniPairs = 0;
    long RedundantIsniRepeats = 0;
    long NonRedundantIsniRepeats = 0;
    long DistinctNonRedundantIsniRepeats = 0;
    long SkippedEmptyPairs = 0;  // pairs with an empty LCCN or ISNI, left out
};

enum class IsniDigestOutcome {
    kNormalFinish,
    kCancelled,
    kStoppedByError,
    kInputNotOpened,   // nothing written
    kOutputNotOpened,  // nothing written, the database untouched
};

struct IsniDigestResult {
    IsniDigestOutcome Outcome = IsniDigestOutcome::kNormalFinish;
    IsniDigestCounts Counts;
    std::string ErrorText;   // what stopped the digest, for kStoppedByError
    std::string ReportPath;  // the report written, when there is one
};

// Digests xmlFile.  folderForReports ends with a path separator; databasePath
// names an existing SQLite database holding LccnIsniPairs(LCCN, ISNI) with its
// index "LCCN" (the digest never creates either).  The table is refilled in one
// transaction, so a failure before "Saving database" keeps the earlier rows; its
// indexes are dropped and made again from the same statements within it.
// cancel is tested once per block.
IsniDigestResult DigestIsniFile(const std::string& xmlFile, const std::string& folderForReports,
                                const std::string& databasePath, const bool* cancel = nullptr,
                                IsniDigestProgress* progress = nullptr);

// The report of a digest, lines ended by CR LF.
std::string IsniDigestReport(const IsniDigestResult& result, std::chrono::system_clock::time_point start,
                             std::chrono::system_clock::time_point end, std::string_view inputFile);

}  // namespace quillmark::isni
