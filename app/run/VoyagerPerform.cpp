// Perform's part for the record sources: the checks and defaults of the Voyager
// sources, the progress window's captions for each source, the loop of the
// chosen source and the next ID stored after a run from record #1.
#include <array>
#include <filesystem>

#include "app/run/ConversionRun.h"
#include "platform/Paths.h"
#include "platform/Prompts.h"
#include "voyager/SqlText.h"

namespace quillmark {
namespace {

// A driver's message on one line of the report: it may hold line breaks.
std::string OneLine(std::string text) {
    // Each break or tab becomes one blank, so the text keeps its length: "a\r\nb" comes out as
    // "a", two blanks and "b".
    for (char& c : text)
        if (c == '\r' || c == '\n' || c == '\t') c = ' ';
    return text;
}

}  // namespace

// False means that the user has already been shown the reason, with the refused prefix quoted; the
// settings themselves are left as they were.
bool ConversionRun::CheckVoyagerPrefix() {
    if (IsValidTableNamePrefix(in_.Settings.TNP)) return true;
    CurrentPrompts().Message("The table-name prefix \"" + in_.Settings.TNP +
                                 "\" of the main settings is not an owner name followed by a full stop (letters, "
                                 "digits, _, $ and #, not starting with a digit); correct it in the options for "
                                 "Voyager users. No record was read or written.",
                             kProgramTitle);
    return false;
}

// More than a check: it also fills in empty range ends and next IDs in values_, which
// VoyagerSourceCaptions and RunSource read afterwards, so it has to come before them. The first
// entry that will not do shows its message and ends the check with false.
bool ConversionRun::CheckVoyagerSourceEntries() {
    using enum run::SourceKind;
    // Returns false after the message, so that a case can tell the user and refuse the run in one
    // return statement.
    const auto stop = [](std::string_view message) {
        CurrentPrompts().Message(message, kProgramTitle);
        return false;
    };
    // Only an empty text is replaced; anything the user entered stays as it is.
    const auto orDefault = [](std::string& value, const char* fallback) {
        if (value.empty()) value = fallback;
    };
    // A folder opens as a file that holds nothing: refused, as a folder of MARC records is.
    const auto isFolder = [](const std::string& path) {
        // The overload with an error code does not throw. A path that cannot be looked up, such as
        // one that does not exist, counts as no folder and passes this check.
        std::error_code error;
        return std::filesystem::is_directory(NativePath(path), error);
    };
    const auto folderMessage = [](const std::string& path) {
        return "\"" + path + "\" is a folder, not a file of record IDs. No record was read or written.";
    };
    switch (values_.Source) {
        case AuthorityIdFile:
            if (values_.AuthorityIdFilePath.empty()) return stop("Provide the name of a file of Voyager authority record IDs");
            if (isFolder(values_.AuthorityIdFilePath)) return stop(folderMessage(values_.AuthorityIdFilePath));
            break;
        case BibliographicIdFile:
            if (values_.BibliographicIdFilePath.empty())
                return stop("Provide the name of a file of Voyager bibliographic record IDs");
            if (isFolder(values_.BibliographicIdFilePath)) return stop(folderMessage(values_.BibliographicIdFilePath));
            break;
        case AuthorityIdRange:
            // Each end is filled in on its own: an empty start with an end of "500" gives the
            // range 1-500, and two empty ends give 1-999999999.
            orDefault(values_.AuthorityRangeFrom, "1");
            orDefault(values_.AuthorityRangeTo, "999999999");
            values_.SaveRangeProgress = true;
            break;
        case BibliographicIdRange:
            orDefault(values_.BibliographicRangeFrom, "1");
            orDefault(values_.BibliographicRangeTo, "999999999");
            values_.SaveRangeProgress = true;
            break;
        case AuthorityFromNext:
            // A next-ID source becomes an ordinary range here: a next ID of "5001" gives
            // 5001-999999999, and an empty one starts at 1. Range ends entered for the plain range
            // source are overwritten, and RunSource can then treat both sources alike.
            orDefault(values_.AuthorityNext, "1");
            values_.AuthorityRangeFrom = values_.AuthorityNext;
            values_.AuthorityRangeTo = "999999999";
            values_.SaveRangeProgress = true;
            break;
        case BibliographicFromNext:
            orDefault(values_.BibliographicNext, "1");
            values_.BibliographicRangeFrom = values_.BibliographicNext;
            values_.BibliographicRangeTo = "999999999";
            values_.SaveRangeProgress = true;
            break;
        case AuthorityDates:
            // The dates are checked in the profile, where RunSource takes them from; their text
            // form in values_ is not set until the run of the source begins.
            if (!IsValidDate(profile_.AuthorityDateFrom) || !IsValidDate(profile_.AuthorityDateTo))
                return stop("Give two valid dates for the authority records created or updated between them");
            break;
        case BibliographicDates:
            if (!IsValidDate(profile_.BibliographicDateFrom) || !IsValidDate(profile_.BibliographicDateTo))
                return stop("Give two valid dates for the bibliographic records created or updated between them");
            break;
        default:
            // A file of MARC records and a file of 010s have no entries checked or filled in here.
            break;
    }
    return true;
}

// The captions quote the range texts of values_, so these must be set first:
// CheckVoyagerSourceEntries does it for the ID ranges, RunSource for the two date sources.
void ConversionRun::VoyagerSourceCaptions() {
    using enum run::SourceKind;
    const std::array<std::string, 2> authority{"Auth records read:", "Auth records changed:"};
    const std::array<std::string, 2> bibliographic{"Bib records read:", "Bib records changed:"};
    // Stays true for the authority sources, the file of 010s among them; each bibliographic case
    // has to clear it, or its counts would get the authority captions.
    bool auth = true;
    switch (values_.Source) {
        case AuthorityIdFile: progress_.Process = "Read Voyager authority IDs"; break;
        case BibliographicIdFile: progress_.Process = "Read Voyager bib IDs"; auth = false; break;
        case AuthorityIdRange:
        case AuthorityFromNext: progress_.Process = "Read authority: " + values_.AuthorityRangeFrom + "-" + values_.AuthorityRangeTo; break;
        case BibliographicIdRange:
        case BibliographicFromNext:
            progress_.Process = "Read bib: " + values_.BibliographicRangeFrom + "-" + values_.BibliographicRangeTo;
            auth = false;
            break;
        case Authority010File: progress_.Process = "Convert 010s to Voyager IDs"; break;
        case AuthorityDates: progress_.Process = "Auth handled:: " + values_.AuthorityRangeFrom + "-" + values_.AuthorityRangeTo; break;
        case BibliographicDates:
            progress_.Process = "Bibs handled: " + values_.BibliographicRangeFrom + "-" + values_.BibliographicRangeTo;
            auth = false;
            break;
        // A file of MARC records leaves here, before the count captions are touched, so it keeps
        // those already set.
        default: return;
    }
    // The first two places belong to the authority counts and the last two to the bibliographic
    // ones; the pair that the source does not use is blanked.
    progress_.CountCaptions = auth ? std::array<std::string, 4>{authority[0], authority[1], "", ""}
                                   : std::array<std::string, 4>{"", "", bibliographic[0], bibliographic[1]};
}

void ConversionRun::RunSource() {
    using enum run::SourceKind;
    // Gives the text shown in the work description; the reading loop gets the dates themselves,
    // not this text.
    const auto dates = [](const CalendarDate& date) { return FormatStoredDate(date); };
    // The record in hand when the run stops is reported as what became of it:
    // not read, or read (and updated or not).
    const auto noteRecordInHand = [this] {
        // An empty ID means that the run ended between records, so there is nothing to report.
        if (voyager_.IdInHand.empty()) return;
        if (!voyager_.InHandRead) {
            NoteIdNotRead(voyager_.IdInHand);
            return;
        }
        voyager_.StoppedAtId = voyager_.IdInHand;
        voyager_.StoppedAtUpdated = voyager_.InHandUpdated;
    };
    // Two nested blocks are needed because an exception thrown again by a handler does not reach
    // another handler of the same try. The inner one keeps failures to read Voyager; what it
    // throws on reaches the outer one.
    try {
        try {
            switch (values_.Source) {
                case MarcFile:
                    // In each case the work description, and for dates the range texts too, is set
                    // before PrepareProgressForSource, and the reading loop starts after it.
                    values_.WorkDescription = "Process file of MARC records";
                    PrepareProgressForSource();
                    ReadMarcFileSource();
                    break;
                case AuthorityIdFile:
                    values_.WorkDescription = "Process file of Voyager authority IDs";
                    PrepareProgressForSource();
                    ReadAuthorityIdFile();
                    break;
                case BibliographicIdFile:
                    values_.WorkDescription = "Process file of bibliographic IDs";
                    PrepareProgressForSource();
                    ReadBibliographicIdFile();
                    break;
                case AuthorityIdRange:
                case AuthorityFromNext:
                    // Both sources read the same range values; only the description differs, for
                    // instance "starting with 5001" when the next ID was 5001.
                    values_.WorkDescription = values_.Source == AuthorityIdRange
                                                  ? "Process range of authority IDs"
                                                  : "Process range of authority IDs starting with " + values_.AuthorityRangeFrom;
                    PrepareProgressForSource();
                    ReadIdRange(run::RecordKind::Authority, values_.AuthorityRangeFrom, values_.AuthorityRangeTo);
                    break;
                case BibliographicIdRange:
                case BibliographicFromNext:
                    values_.WorkDescription =
                        values_.Source == BibliographicIdRange ? "Process range of bibliographic IDs"
                                            : "Process range of bibliographic IDs starting with " + values_.BibliographicRangeFrom;
                    PrepareProgressForSource();
                    ReadIdRange(run::RecordKind::Bibliographic, values_.BibliographicRangeFrom, values_.BibliographicRangeTo);
                    break;
                case Authority010File:
                    values_.WorkDescription = "Read file of authority 010s";
                    PrepareProgressForSource();
                    ReadLccnFile();
                    break;
                case AuthorityDates:
                    values_.AuthorityRangeFrom = dates(profile_.AuthorityDateFrom);
                    values_.AuthorityRangeTo = dates(profile_.AuthorityDateTo);
                    values_.WorkDescription = "Process authority records added/updated " + values_.AuthorityRangeFrom + "-" +
                                              values_.AuthorityRangeTo;
                    PrepareProgressForSource();
                    ReadDateRange(run::RecordKind::Authority, profile_.AuthorityDateFrom, profile_.AuthorityDateTo);
                    break;
                case BibliographicDates:
                    values_.BibliographicRangeFrom = dates(profile_.BibliographicDateFrom);
                    values_.BibliographicRangeTo = dates(profile_.BibliographicDateTo);
                    values_.WorkDescription = "Process bibliographic records added/updated " +
                                              values_.BibliographicRangeFrom + "-" + values_.BibliographicRangeTo;
                    PrepareProgressForSource();
                    ReadDateRange(run::RecordKind::Bibliographic, profile_.BibliographicDateFrom, profile_.BibliographicDateTo);
                    break;
                default:
                    break;
            }
        } catch (const std::exception& e) {
            // Voyager that cannot be read (not reached, or a statement refused)
            // ends the run as failed on the database's side; the record in hand
            // counts as not read.
            if (values_.Source == MarcFile || run::IsRunFileFailure(e)) throw;
            // Only failures of the Voyager sources get this far. The reason is stored as
            // DatabaseFailure too, which keeps the check after the loop from replacing it with the
            // count of failed updates.
            voyager_.StoppedBecause = OneLine(std::string("Voyager could not be read: ") + e.what());
            voyager_.DatabaseFailure = voyager_.StoppedBecause;
            // The exception ends in this handler, so the outer one does not note the same record a
            // second time.
            noteRecordInHand();
        }
    } catch (const std::exception& e) {
        // A database that fails ends the loop; the report says why.  A run file
        // that cannot be written fails the run.  Either way the record in hand is
        // reported as what became of it (not read, or read and updated or not),
        // and the next run of a next-ID source starts there.
        noteRecordInHand();
        if (run::IsRunFileFailure(e)) {
            // Throwing again skips the rest of the method, so the next ID has to be written here.
            WriteNextId();
            throw;
        }
        // Not thrown further: a MARC file source that failed for another reason still goes through
        // the closing steps below, with the reason kept in inputFileProblem_.
        inputFileProblem_ = std::string("The run stopped: ") + e.what();
    }
    DropEmptyUpdateFiles();
    // Comes before the failure text is put together, since that text quotes NextIdStored.
    WriteNextId();
    // Changes that did not reach Voyager make the run a failed one, on the
    // database's side: the records are in the update-failure files and the next
    // run takes them again.
    const std::int64_t notUpdated = counters_.AuthorityUpdateFailures + counters_.BibliographicUpdateFailures;
    // A failure to read noted earlier takes precedence, and a run that is not a production run is
    // not marked as failed here. Discontinued updating is enough by itself, even with a count of
    // 0.
    if (voyager_.DatabaseFailure.empty() && values_.ProductionRun && (notUpdated > 0 || flags_.UpdatesDiscontinued)) {
        // With 3 authority and 2 bibliographic failures the text begins "5 changed records were
        // not updated in Voyager". The reason for discontinuing and the next ID are added only
        // where they apply.
        voyager_.DatabaseFailure =
            std::to_string(notUpdated) + " changed records were not updated in Voyager" +
            (flags_.UpdatesDiscontinued ? " (updating was discontinued: " + OneLine(voyager_.UpdateErrorText) + ")"
                                        : std::string()) +
            "; they are listed in the update-failure files" +
            (voyager_.NextIdStored.empty() ? std::string()
                                           : "; the next run starts at record ID " + voyager_.NextIdStored);
    }
}

// Meant for a run whose DatabaseFailure is set; with an empty one nothing would follow the colon.
// The full stop is added here, so the stored text should end without one.
std::string ConversionRun::DatabaseFailureMessage() const {
    return "The run failed on the side of the Voyager database, not of its files: " + voyager_.DatabaseFailure +
           ". The files of the run are whole, in " + profile_.FolderForReports + ".";
}

}  // namespace quillmark
