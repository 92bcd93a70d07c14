// The run report: what was processed, when and how, the output settings and the
// counts, with the accounting of every record read.
#include "app/run/ConversionRun.h"

#include <algorithm>

#include "platform/StopRequests.h"
#include "platform/VbString.h"

namespace quillmark {
namespace {

// Right-aligns the count in 8 columns, then a tab and the text, so the figures of the report line
// up: 42 becomes six spaces and "42". A number of more than 8 digits is printed whole and only
// pushes its own tab along.
std::string CountLine(std::int64_t count, std::string_view text) {
    std::string number = std::to_string(count);
    if (number.size() < 8) number.insert(0, 8 - number.size(), ' ');
    return number + "\t" + std::string(text);
}

}  // namespace

// Works on the sets and counters in place, before any count is printed. It is meant for one call
// in a run: TextsLost keeps its total, so a second call would take the same losses off again.
void ConversionRun::CountWhatTheFilesHold() {
    // The records a failed write left out of a MARC output file were handled, not
    // written: the counts printed and reported are what the files hold.
    const auto lost = [](run::OutputFileSet& set) {
        // TextsLost runs on for as long as the file object lives, while RecordsInSegment is the
        // count of one segment. The smaller is taken so that the segment never goes below zero: 5
        // lost with 3 in the segment takes off 3.
        const std::int64_t n = std::min(set.MarcOutputFile.TextsLost(), set.RecordsInSegment);
        set.RecordsInSegment -= n;
        return n;
    };
    // Losses in the two authority files are treated as overlapping, so the larger stands for both:
    // 3 and 2 count as 3 records, not 5. Both calls still run, so each set has its own count
    // corrected. Bibliographic losses are added on top.
    std::int64_t notWritten = std::max(lost(primaryAuthority_), lost(secondaryAuthority_)) + lost(bibliographic_);
    // An entry of the library sets may be empty and has to be tested before use, here and in the
    // totals of the report.
    for (const auto& library : librarySets_)
        if (library) notWritten += lost(library->Files);
    // Capped so that RecordsWritten cannot turn negative. What is taken from it goes to
    // RecordsLeftOut, so their sum stays the same and the accounting of the records read still
    // holds: 100 written and 4 left out with 3 lost become 97 and 7.
    notWritten = std::min(notWritten, counters_.RecordsWritten);
    counters_.RecordsWritten -= notWritten;
    counters_.RecordsLeftOut += notWritten;
}

// Writes the report from top to bottom through one RunFile, closes it, and only then lets the
// engine work on the same path. A failure of the report file itself leaves as an exception from
// Write or Close, possibly some lines after the text it concerns, because the lines are buffered.
void ConversionRun::WriteRunReport() {
    // Has to come before the first line is written, since the counts printed further down are read
    // from the sets and counters it corrects. Without a failure they stand as they are.
    if (!failure_.empty()) CountWhatTheFilesHold();
    run::RunFile report;
    const std::string path = RunFile(".Report.txt");
    // No append is asked for, yet a report that the claim created under its stamp is in the
    // claim's list of created files, so opening it appends to the empty file instead of failing
    // because it exists.
    report.Name(path);
    const std::string stars38(38, '*');
    // Every line of the main report passes through here and gets its CR LF; called with nothing it
    // gives an empty line. The first call opens the file.
    const auto line = [&](std::string_view text = {}) { report.WriteLine(text); };
    AuthorityEngine& engine = Engine();

    line(stars38);
    line("*");
    line("* Quillmark");
    line("*");
    line("* DLL version: " + engine.GetVersion());
    line("* Program version: " + in_.ProgramVersion);
    line("*");
    line("* Work:  " + values_.WorkDescription);
    const std::string read = std::to_string(counters_.RecordsRead);
    // For the ID sources the figure counts IDs read, whether or not a record was found for them;
    // the misses have their own line in the accounting below.
    switch (values_.Source) {
        case run::SourceKind::MarcFile:
            line("* Input: " + values_.MarcFilePath);
            line("* File contained " + read + " records");
            break;
        case run::SourceKind::AuthorityIdFile:
            line("* Input: " + values_.AuthorityIdFilePath);
            line("* File contained " + read + " record IDs");
            break;
        case run::SourceKind::BibliographicIdFile:
            line("* Input: " + values_.BibliographicIdFilePath);
            line("* File contained " + read + " record IDs");
            break;
        case run::SourceKind::AuthorityIdRange:
            line("* From: " + values_.AuthorityRangeFrom + " to " + values_.AuthorityRangeTo);
            line("* Processed " + read + " record IDs");
            break;
        case run::SourceKind::BibliographicIdRange:
            line("* From: " + values_.BibliographicRangeFrom + " to " + values_.BibliographicRangeTo);
            line("* Processed " + read + " record IDs");
            break;
        case run::SourceKind::Authority010File:
            line("* Input: " + values_.Authority010FilePath);
            line("* Processed " + read + " record IDs");
            break;
        default:
            break;
    }
    if (!inputFileProblem_.empty()) line("* " + inputFileProblem_);
    for (const std::string& voyagerLine : VoyagerReportLines()) line(voyagerLine);
    line("*");
    line("* " + engine.GetReportHeading());
    line("*");
    line("* Started:  " + values_.StartStamp);
    line("* Finished: " + Now("%Y%m%d.%H%M%S"));
    // The stamps differ when the run had to take that of a later second. Someone looking for the
    // files by the start time above would then find another run's, so the prefix really used is
    // spelled out.
    if (values_.RunStamp != values_.StartStamp)
        line("* The files of this run are named with " + run::RunFilePrefix(values_.RunStamp) + ": files named with " +
             run::RunFilePrefix(values_.StartStamp) + " were in the folder for reports already");
    line("*");
    // Only one reason is printed, the first that applies: the update limit, then a signal, and the
    // operator when neither is set. A run with both a limit reached and a signal names just the
    // limit.
    if (flags_.RunCancelled) {
        if (flags_.UpdateLimitReached)
            line("* WORK HALTED because limit reached on number of updates allowed");
        else if (flags_.StopSignal != 0)
            line("* WORK HALTED because the program received " + std::string(StopSignalName(flags_.StopSignal)) +
                 ": it stopped after record " + read + " of the input" +
                 (values_.LastIdRead.empty() ? std::string() : " (record ID " + values_.LastIdRead + ")"));
        else
            line("* WORK HALTED because operator cancelled task");
        line("*");
    }
    if (!failure_.empty()) {
        line("* WORK STOPPED because a file of the run could not be written: " + failure_);
        // The failure text already carries a path, so a path found in it is not repeated; the loop
        // adds the other files that failed.
        for (const std::string& path : claim_->FilesNotWritten())
            if (failure_.find(path) == std::string::npos) line("* Nor could this file be written whole: " + path);
        line("* THE OUTPUT FILES OF THIS RUN ARE INCOMPLETE: the counts below are of the records the run handled, "
             "not all of which reached its files");
        line("*");
    }
    // Tested apart from the file failure, so a run that met both prints both blocks.
    if (!voyager_.DatabaseFailure.empty()) {
        line("* THE RUN FAILED on the side of the Voyager database, not of its files: " + voyager_.DatabaseFailure);
        line("*");
    }
    line(stars38);
    line();

    const MainSettings& s = in_.Settings;
    // Either setting brings in the section on Voyager, and each then prints its own block only if
    // it is filled in. With both empty, not even the PRODUCTION or TEST line appears.
    if (!s.DSN.empty() || !s.INI.empty()) {
        line(values_.ProductionRun ? "Work performed as PRODUCTION (changes written directly to Voyager)"
                                   : "Work performed as TEST (changes not written directly to Voyager)");
        line();
        if (flags_.UpdatesDiscontinued) {
            line("AT SOME POINT DURING ITS WORK, THE PROGRAM DETERMINED");
            line("THAT IT MUST DISCONTINUE UPDATING YOUR VOYAGER DATABASE.");
            line();
        }
        if (!s.DSN.empty()) {
            line("DSN: \t" + s.DSN);
            line("TNP: \t" + s.TNP);
            line("UID: \t" + s.UID);
            line();
        }
        if (!s.INI.empty()) {
            line("Voyager INI: \t" + s.INI);
            line("Voyager signon: \t" + s.Signon);
            line();
        }
    }
    if (!profile_.SkipIsniAssignment && !profile_.IsniDatabase.empty()) {
        line("Database of LCCN/ISNI pairs: " + profile_.IsniDatabase);
        line(workRecord_.LeftPadNumber(engine.GetIsniPairCount(), 12, " ") + " ISNI/LCCN pairs found in file");
        line(workRecord_.LeftPadNumber(engine.GetDistinctIsniPairCount(), 12, " ") +
             " Distinct ISNI/LCCN pairs found in file");
        line();
    }
    // These three lines state settings, not results: they are printed even when no record went to
    // the file they speak of.
    line(profile_.AuthOutputOnlyChanges ? "Primary ouput file contains only changed authority records"
                                        : "Primary ouput file contains all authority records");
    line(profile_.AuthOutputOnlyChanges2 ? "Secondary ouput file contains only changed authority records"
                                         : "Secondary ouput file contains all authority records");
    line(profile_.BibOutputOnlyChanges ? "Ouput file contains only changed bibliographic records"
                                       : "Ouput file contains all bibliographic records");
    line();

    // Set by whichever count line is printed below, so that the empty line after the group appears
    // only when the group has something in it.
    bool anySeries = false;
    // A set with nothing written gets no line. The plural follows the number of segments, not of
    // records: 500 records in segment 1 are in a "file", in segment 2 in "files".
    const auto series = [&](const run::OutputFileSet& set, std::string_view name) {
        const std::int64_t written = set.RecordsWritten();
        if (written <= 0) return;
        line(CountLine(written, "records in " + std::string(name) + " MARC output file" +
                                    (set.SegmentNumber == 1 ? "" : "s")));
        anySeries = true;
    };
    series(primaryAuthority_, "primary authority");
    series(secondaryAuthority_, "secondary authority");
    std::int64_t bibliographicWritten = bibliographic_.RecordsWritten();
    // The main set and the library sets share one line, so their segments are summed for the
    // plural: 0 for the main set and 1 for each of two libraries make 2, hence "files".
    std::int64_t bibliographicSegments = bibliographic_.SegmentNumber;
    for (const auto& library : librarySets_) {
        if (!library) continue;
        bibliographicWritten += library->Files.RecordsWritten();
        bibliographicSegments += library->Files.SegmentNumber;
    }
    if (bibliographicWritten > 0) {
        line(CountLine(bibliographicWritten, std::string("records in bibliographic MARC output file") +
                                                 (bibliographicSegments == 1 ? "" : "s")));
        anySeries = true;
    }
    if (anySeries) line();

    // Stands ahead of the change counts because it qualifies them: "counted below" refers to the
    // lines that follow.
    if (counters_.AuthorityMarcErrors > 0 || counters_.BibliographicMarcErrors > 0) {
        const std::string stars34(34, '*');
        line(stars34);
        line("SEE THE REPORT OF MARC CONVERSION ERRORS");
        line("Work performed on records in this report is counted below, but the records were NOT updated");
        line(stars34);
        line();
    }
    if (counters_.RecordsChanged > 0) {
        line();
        if (counters_.AccessFieldChangeCount > 0)
            line(CountLine(counters_.AccessFieldChangeCount, "records with access field changes"));
        if (counters_.DescriptiveChangeCount > 0)
            line(CountLine(counters_.DescriptiveChangeCount, "bibliographic records with descriptive changes"));
        if (counters_.OclcChangeCount > 0)
            line(CountLine(counters_.OclcChangeCount, "bibliographic records with OCLC changes"));
        // The total is a counter of its own, not the sum of the kinds above it.
        line(CountLine(counters_.RecordsChanged, "total records changed"));
    }
    if (values_.ProductionRun) {
        line();
        // These four lines are printed even at zero, unlike the kinds of change above, so that a
        // production run states outright that nothing failed.
        line(CountLine(counters_.AuthorityUpdates, "authority records successfully updated in Voyager"));
        line(CountLine(counters_.AuthorityUpdateFailures, "authority records NOT updated in Voyager"));
        line(CountLine(counters_.BibliographicUpdates, "bibliographic records successfully updated in Voyager"));
        line(CountLine(counters_.BibliographicUpdateFailures, "bibliographic records NOT updated in Voyager"));
        // Which records were written back, and which were not: every other record
        // of the run was left as Voyager held it.
        if (counters_.UpdatesNotNeeded > 0)
            line(CountLine(counters_.UpdatesNotNeeded, "changed records not sent: Voyager already held their content"));
        // Only files the run wrote are named.
        if (!updatedInVoyager_.Path().empty())
            line("Records updated in Voyager are listed in " + updatedInVoyager_.Path());
        // A RunFile keeps its path after Close, so files closed by now are still named; an empty
        // path means none was given to it.
        for (const run::RunFile* failures : {&updateFailureAuthorityText_, &updateFailureBibliographicText_})
            if (!failures->Path().empty()) line("Records NOT updated are listed in " + failures->Path());
        line("Every other record was left in Voyager as it was.");
    }
    line();
    // These two counts stand outside the sum that follows.
    line(CountLine(counters_.RecordsSentToEngine, "records in input file sent to the DLL"));
    line(CountLine(counters_.RecordsNotSelected, "records in input file but not selected"));

    // Where every record read went; the lines add up to the records read.
    line();
    // For example, 100 read from a MARC file may be 2 before the first wanted, 1 of another type,
    // 3 in error files, 90 written and 4 left out. Nothing here checks the sum, so a new outcome
    // for a record needs a line of its own.
    line(CountLine(counters_.RecordsRead, "records read"));
    // One line serves two counters, chosen by the source; the sum holds as long as the counter not
    // shown is zero.
    if (values_.Source == run::SourceKind::MarcFile)
        line(CountLine(counters_.RecordsBeforeFirstWanted, "records before the first record of interest"));
    else
        line(CountLine(counters_.RecordIdsNotFound, "record IDs with no record in Voyager"));
    line(CountLine(counters_.RecordsOfOtherTypes, "records neither authority nor bibliographic, not handled"));
    line(CountLine(counters_.RecordsInErrorFiles, "records in error files"));
    line(CountLine(counters_.RecordsWritten, "records written to output files"));
    line(CountLine(counters_.RecordsLeftOut, "records handled but not written to an output file"));
    // Not a further share of the records read: these records are also counted in one of the lines
    // above.
    if (counters_.RecordsWithLoadWarnings > 0)
        line(CountLine(counters_.RecordsWithLoadWarnings,
                       "records read with warnings (fields left out or repaired; see the conversion-error file)"));
    // Records whose text said UTF-8 and was not, read as Windows-1252.
    if (!values_.Windows1252Records.empty()) {
        line();
        line("Records with octets that are not UTF-8, read as Windows-1252 (see the conversion-error file):");
        for (const std::string& record : values_.Windows1252Records) line(record);
        // The list may stop short of the full number; this count covers the rest.
        if (values_.Windows1252RecordsNotListed > 0)
            line("... and " + std::to_string(values_.Windows1252RecordsNotListed) + " more such records");
    }
    // What the file held besides its records.
    if (!values_.InputWarnings.empty()) {
        line();
        line("Warnings on the input file:");
        for (const std::string& warning : values_.InputWarnings) line(warning);
        if (values_.InputWarningsNotListed > 0)
            line("... and " + std::to_string(values_.InputWarningsNotListed) + " more such warnings");
    }
    // The buffered lines must be in the file before the engine is given its path. Closing here
    // also lets a failure be thrown, which the destructor would swallow.
    report.Close();

    if (profile_.MakeChangesToAccessFields) {
        engine.SetReportFile(path);
        std::string handedBack = path;
        engine.WriteAccessFieldReport(handedBack);
        // The engine may change the string it is given. A different path means the details went to
        // another file, and the report gets a pointer to it.
        if (handedBack != path) {
            run::RunFile again;
            // Append is asked for so that the finished report is kept: outside a held stamp,
            // opening without it would empty the file.
            again.Name(path, true);
            again.WriteLine();
            again.WriteLine("FOR DETAILS SEE THE SEPARATE REPORT FILE: " + handedBack);
            again.Close();
        }
    }
}

}  // namespace quillmark
