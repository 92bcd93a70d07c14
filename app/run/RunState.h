// What a conversion run keeps from Perform to its end: the run values, the run
// flags, the counters, and the state of the MARC output series.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/run/RunFiles.h"

namespace quillmark::run {

// The two kinds of record a run handles, each with its own pass and files.
enum class RecordKind { Authority, Bibliographic };

// The kind leader/06 says: "z" an authority record.  Any other text (a record of
// another type, one too short to have a leader/06) goes to the bibliographic
// error files.
[[nodiscard]] inline RecordKind KindByLeader(std::string_view recordOrLeader) {
    return recordOrLeader.size() > 6 && recordOrLeader[6] == 'z' ? RecordKind::Authority : RecordKind::Bibliographic;
}

// The record sources of the main window, numbered as its options are (the
// profile's SelectionMethod).
enum class SourceKind {
    MarcFile = 0,               // a file of MARC records, authority and bibliographic
    AuthorityIdFile = 1,        // a file of Voyager authority record IDs
    BibliographicIdFile = 2,    // a file of Voyager bibliographic record IDs
    AuthorityIdRange = 3,       // a range of authority record IDs
    BibliographicIdRange = 4,   // a range of bibliographic record IDs
    AuthorityFromNext = 5,      // every authority record from the next ID on
    BibliographicFromNext = 6,  // every bibliographic record from the next ID on
    Authority010File = 7,       // a file of authority 010s
    AuthorityDates = 8,         // authority records added or updated between two dates
    BibliographicDates = 9,     // bibliographic records added or updated between two dates
};
inline constexpr int kSourceCount = 10;

struct RunValues {
    std::string RunStamp;  // "yyyymmdd.hhnnss": the files of the run are named with it
    // The clock at the start of the run, in the same form; the run stamp is a later
    // second when files of this one were in the folder for reports already.
    std::string StartStamp;
    bool ProductionRun = false;
    std::string WorkDescription;
    bool SaveRangeProgress = false;
    bool VoyagerConfigured = false;
    SourceKind Source = SourceKind::MarcFile;
    std::string MarcFilePath;
    std::string AuthorityIdFilePath;
    std::string BibliographicIdFilePath;
    std::string Authority010FilePath;
    std::string AuthorityRangeFrom, AuthorityRangeTo;
    std::string BibliographicRangeFrom, BibliographicRangeTo;
    std::string AuthorityNext, BibliographicNext;
    // Limits are 64-bit: a limit times its unit does not fit 32 bits for the
    // larger values the option pages allow.
    std::int64_t FirstFileRecord = 1;
    std::int64_t LastFileRecord = 99'999'999;
    std::int64_t MaxUpdates = 999'999'999;
    std::int64_t MaxInspected = 0;
    std::int64_t BnaFileSize = 0;
    std::int64_t MarcSegmentSize = 0;
    std::string DetailsSectionName;
    std::string LastIdRead;
    std::string BnaOmittedTags;
    // Warnings about the input file rather than a record (octets passed over
    // between records), for the report: the first of them, and how many more.
    std::vector<std::string> InputWarnings;
    std::int64_t InputWarningsNotListed = 0;
    // Records of the file whose octets that are not UTF-8 were read as
    // Windows-1252 ("record N (001 X)"), for the report: the first of them, and
    // how many more.
    std::vector<std::string> Windows1252Records;
    std::int64_t Windows1252RecordsNotListed = 0;
};

struct RunFlags {
    bool RunCancelled = false;
    bool UpdateLimitReached = false;
    bool UpdatesDiscontinued = false;
    bool TimerTicked = false;
    // The signal that stopped the run (set with RunCancelled), 0 for none.
    int StopSignal = 0;
};

struct RunCounters {
    std::int64_t RecordsRead = 0;
    std::int64_t AuthorityRecordsRead = 0;
    std::int64_t BibliographicRecordsRead = 0;
    std::int64_t RecordsChanged = 0;
    std::int64_t AccessFieldChangeCount = 0;
    std::int64_t DescriptiveChangeCount = 0;
    std::int64_t OclcChangeCount = 0;
    std::int64_t AuthorityMarcErrors = 0;
    std::int64_t BibliographicMarcErrors = 0;
    std::int64_t AuthorityUpdates = 0;
    std::int64_t AuthorityUpdateFailures = 0;
    std::int64_t BibliographicUpdates = 0;
    std::int64_t BibliographicUpdateFailures = 0;
    std::int64_t RecordsSentToEngine = 0;
    std::int64_t RecordsNotSelected = 0;

    // Where every record read from a file of MARC records went; these add up to
    // RecordsRead.
    std::int64_t RecordsBeforeFirstWanted = 0;  // before the first record of interest
    std::int64_t RecordsOfOtherTypes = 0;       // neither authority nor bibliographic
    std::int64_t RecordsInErrorFiles = 0;       // in a conversion-error or MARC-conversion-error file
    std::int64_t RecordsWritten = 0;            // to at least one output file
    std::int64_t RecordsLeftOut = 0;            // handled, but written to no output file
    // Record IDs read from a file of IDs that found no record in Voyager.
    std::int64_t RecordIdsNotFound = 0;

    // Changed records that were not sent to Voyager because their content equals
    // the record Voyager holds (only their form differed).
    std::int64_t UpdatesNotNeeded = 0;
    // Records whose load dropped or repaired something (noted in the conversion-error
    // file); counted beside the lines above, not among them.
    std::int64_t RecordsWithLoadWarnings = 0;
};

// One series of MARC output files (authority primary and secondary, bibliographic).
struct OutputFileSet {
    RunFile TextFile;
    RunFile NotChangedFile;
    RunFile MarcOutputFile;
    std::int64_t RecordsInSegment = 0;
    std::int64_t SegmentNumber = 0;
    std::int64_t SegmentLimit = 0;

    // Records written to the series, all segments included.
    std::int64_t RecordsWritten() const {
        return SegmentNumber == 0 ? RecordsInSegment : RecordsInSegment + (SegmentNumber - 1) * SegmentLimit;
    }
};

}  // namespace quillmark::run
