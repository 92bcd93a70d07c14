// Perform: the run stamp, production or test, the run configuration, the checks
// of the record source, the limits, the progress window, the loop, the end of
// the run; and cancelling and waiting.
#include "app/run/ConversionRun.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "app/run/BuiltInAuthorityEngine.h"
#include "app/run/ForeignFiles.h"
#include "app/run/Utf8MarcFileClass.h"
#include "marc/Iso2709.h"
#include "platform/AsciiDigit.h"
#include "platform/Error.h"
#include "platform/IniFile.h"
#include "platform/MessagePump.h"
#include "platform/Paths.h"
#include "platform/Prompts.h"
#include "platform/StopRequests.h"
#include "platform/VbString.h"
#include "platform/Waits.h"
#include "rda/ThesisNote.h"

namespace quillmark {
namespace {

// A number as a setting or an entry gives it: leading blanks skipped, the
// longest decimal number at the front, rounded half to even; 0 for none.
std::int64_t ReadAsNumber(std::string_view text) {
    // Only spaces are skipped, so a tab in front makes the result 0. "  12 to 20" gives 12; "2.5"
    // gives 2 and "3.5" gives 4, because nearbyint in its default mode rounds a half to the even
    // neighbour.
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    std::size_t j = i;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    bool digits = false;
    // The scan takes digits and points alike, and `digits` remembers whether a real digit was
    // among them. Texts such as "-" or "." therefore end at the return of 0 below.
    while (j < text.size() && ((text[j] >= '0' && text[j] <= '9') || text[j] == '.')) {
        digits = digits || text[j] != '.';
        ++j;
    }
    if (!digits) return 0;
    const double value = vb::Val(text.substr(i, j - i));
    // The negated comparison also turns a NaN into 0. Below 9e15 a double holds each whole number
    // exactly, and the cast to 64 bits cannot overflow.
    if (!(std::fabs(value) < 9e15)) return 0;
    return static_cast<std::int64_t>(std::nearbyint(value));
}

struct ConversionMode {
    std::int16_t Code;
    const char* Label;
};
// The position in this table is the profile's AuthorityConversionMode, so the order of the rows is
// part of the stored setting: mode 0 gives code 4 and mode 4 gives code 11. Inserting or sorting
// rows would change what existing profiles select. Rows with an empty label show no processing
// mode in the progress window.
constexpr ConversionMode kConversionModes[] = {
    {4, "RDA phase 1 tasks"},
    {5, "RDA phase 2 tasks (all bibliographic changes)"},
    {12, ""},
    {13, ""},
    {11, "Handle RDA 7XX fields only"},
    {14, "Miscellaneous LC cleanup"},
};

// The time in the local form the format gives.
std::string LocalTime(std::time_t t, const char* format) {
    std::tm local{};
    localtime_r(&t, &local);
    // The formatted text must fit in 31 characters and the terminator. The longest format used
    // here, "%Y%m%d.%H%M%S", needs 15.
    char buffer[32];
    std::strftime(buffer, sizeof buffer, format, &local);
    return buffer;
}

}  // namespace

// A caller may hand over its own clock, which then decides the start time, the run stamp and the
// times shown. An empty one falls back on the system time.
ConversionRun::ConversionRun(RunInputs inputs, EngineFactory engineFactory, Clock clock)
    : in_(std::move(inputs)),
      profile_(in_.Profile),
      engineFactory_(std::move(engineFactory)),
      clock_(clock ? std::move(clock) : Clock([] { return std::time(nullptr); })) {
    EnsureBnaSeries();
    // Records written by the run carry recast 502 notes where their option asks.
    rda::InstallThesisNoteRecast();
}

ConversionRun::~ConversionRun() = default;

// Creates the engine at the first call and keeps it, so the settings, a cancel request and the end
// of the run all reach the same object. Without a factory the built-in engine is used.
AuthorityEngine& ConversionRun::Engine() {
    if (!engine_) engine_ = engineFactory_ ? engineFactory_() : std::make_unique<BuiltInAuthorityEngine>();
    return *engine_;
}

std::string ConversionRun::Now(const char* format) const { return LocalTime(clock_(), format); }

// The path depends on RunStamp, which CheckFolderForReports may still replace. A path built before
// that check can carry a stamp the run does not end up with.
std::string ConversionRun::RunFile(std::string_view suffix) const {
    return run::RunFilePath(profile_.FolderForReports, values_.RunStamp, suffix);
}

// Carries the run from its settings to its closing message. It returns false only when a check of
// the source or the folder refuses the run before it starts. A run that started and then failed on
// a run file returns true as well, and failure_ tells the difference.
bool ConversionRun::Perform() {
    startTime_ = clock_();
    // Both stamps begin alike, for example "20240305.140709". StartStamp keeps that second, while
    // RunStamp moves on if the claim on the folder settles on another one.
    values_.StartStamp = values_.RunStamp = LocalTime(startTime_, "%Y%m%d.%H%M%S");

    // Production or test; the Voyager lines show only where Voyager is set up.
    values_.ProductionRun = in_.ProductionOffered && in_.ProductionChecked;
    if (in_.ProductionOffered && (in_.ProductionChecked || profile_.SelectionMethod != 0)) {
        progress_.VoyagerLines[0] = values_.ProductionRun ? "Performed as PRODUCTION" : "Performed as TEST";
        progress_.VoyagerLines[1] = "DSN: " + in_.Settings.DSN;
        progress_.VoyagerLines[2] = "INI: " + in_.Settings.INI;
        progress_.VoyagerLines[3].clear();
        // All lines are made visible, including the one at index 4, which stays as it is until the
        // engine's progress label writes to it.
        progress_.VoyagerVisible.fill(true);
    }

    ConfigureRdaChanges();
    BuildBnaOmittedTags();
    values_.DetailsSectionName = profile_.ProfileId + "Details";
    // The engine gets its file prefix here from the provisional stamp. CheckFolderForReports sets
    // it again if the claimed stamp differs.
    ConfigureEngine();
    ConfigureRecordObjects();
    YieldToWindows();
    // Must be set before CheckSourceEntries, which refuses the Voyager sources when it is false.
    // Both the DSN and the table name prefix are needed.
    values_.VoyagerConfigured = !in_.Settings.DSN.empty() && !in_.Settings.TNP.empty();

    values_.MarcFilePath = profile_.MarcFile;
    values_.AuthorityIdFilePath = profile_.VoyagerAuthorityIDs;
    values_.BibliographicIdFilePath = profile_.VoyagerBibIDs;
    values_.Authority010FilePath = profile_.Authority010File;
    values_.AuthorityRangeFrom = profile_.AuthorityFrom;
    values_.AuthorityRangeTo = profile_.AuthorityTo;
    values_.BibliographicRangeFrom = profile_.BibliographicFrom;
    values_.BibliographicRangeTo = profile_.BibliographicTo;
    values_.AuthorityNext = profile_.AuthorityNext;
    values_.BibliographicNext = profile_.BibliographicNext;
    // An empty entry, 0 or a negative number becomes 1 here, and an upper entry below 1 becomes
    // 99,999,999. For a MARC file with FileSelectedRecords on, CheckSourceEntries reads the
    // entries again and refuses such values, so there these defaults are not run with.
    values_.FirstFileRecord = std::max<std::int64_t>(ReadAsNumber(profile_.FileRecordFrom), 1);
    const std::int64_t last = ReadAsNumber(profile_.FileRecordTo);
    values_.LastFileRecord = last < 1 ? 99'999'999 : last;

    // The folder is checked last, so a refused source claims no stamp in it and the user sees one
    // message at a time.
    if (!CheckSourceEntries() || !CheckFolderForReports()) return false;
    // Has to come before the segment limits below, which copy the MarcSegmentSize it works out.
    DeriveLimits();

    // The two authority sets get 0 when their option is off. The bibliographic set takes the
    // segment size whatever those options say.
    primaryAuthority_.SegmentLimit = profile_.RecordSegmentationAppliesToPrimaryFile ? values_.MarcSegmentSize : 0;
    secondaryAuthority_.SegmentLimit =
        profile_.RecordSegmentationAppliesToSecondaryFile ? values_.MarcSegmentSize : 0;
    bibliographic_.SegmentLimit = values_.MarcSegmentSize;

    progress_.Caption = "Quillmark - " + profile_.Name;
    // There may be no progress window. progressShown_ records that one was there, and ShowProgress
    // and the closing step rely on it before they use the pointer.
    if (ProgressWindow* window = CurrentProgressWindow()) {
        window->Show(progress_, [this] { Cancel(); });
        progressShown_ = true;
    }

    // A run file that cannot be written stops the run, whatever record it came with:
    // the files written so far are closed whole, and the report says what they lack.
    const auto trapFailure = [this](const std::function<void()>& step) {
        // Only a failure to write a run file is kept, and only the first one, since later failures
        // tend to follow from it. Any other exception goes on to the caller of Perform.
        try {
            step();
        } catch (const std::exception& e) {
            if (!run::IsRunFileFailure(e)) throw;
            if (failure_.empty()) failure_ = e.what();
        }
    };
    // A stop signal now ends the run at the end of the record in hand, and leaves
    // the closing of its files and its report to be done.
    const ListenForStopRequests listening;
    trapFailure([this] {
        RunSource();
        // Catches a signal that came after the last check inside the loop, so that the summary
        // still names it.
        NoteStopRequest();
    });
    // A failure that a record's own error trap caught is the run's all the same.
    if (failure_.empty() && !claim_->Failure().empty()) failure_ = claim_->Failure();
    // Every file is closed whole (or fails) before the report says what they hold.
    CloseRunFiles();
    // A file of record IDs that would not open ends the run at once, without its report.
    if (!runAbandoned_) trapFailure([this] {
        // This step also runs when failure_ is already set, so an incomplete run gets its report
        // too. If EndRun itself fails on a run file, the report is skipped and the failure is
        // shown in the message below.
        Engine().EndRun();
        WriteRunReport();
    });
    if (progressShown_) CurrentProgressWindow()->Close();
    // A failed run file takes precedence over a database failure; only one of the two messages
    // appears.
    if (!failure_.empty()) CurrentPrompts().Message(FailureMessage(), kProgramTitle);
    else if (!voyager_.DatabaseFailure.empty()) CurrentPrompts().Message(DatabaseFailureMessage(), kProgramTitle);
    return true;
}

// Needs claim_, so it may be called only after CheckFolderForReports has succeeded.
std::string ConversionRun::FailureMessage() const {
    std::string message = "The run stopped before its end: " + failure_ + ".";
    std::string others;
    // A path that the failure text already contains is not named twice. The others are joined as "
    // a, b", the leading blank following the colon of the sentence below.
    for (const std::string& path : claim_->FilesNotWritten())
        if (failure_.find(path) == std::string::npos) others += (others.empty() ? " " : ", ") + path;
    if (!others.empty()) message += " These files could not be written whole either:" + others + ".";
    return message + " The output files of this run are incomplete; the files written so far are in " +
           profile_.FolderForReports + ".";
}

bool ConversionRun::CheckFolderForReports() {
    // Every file of the run goes there: a folder that is missing or cannot be
    // written stops the run before it starts, not at its first file.  The run's
    // stamp is taken there now, so that no other run names its files alike.
    const std::string& folder = profile_.FolderForReports;
    std::error_code error;
    // The overload with an error code makes a missing or unreachable folder a plain false instead
    // of an exception, so it ends in the message below.
    if (!folder.empty() && std::filesystem::is_directory(NativePath(folder), error)) {
        // From the second the run started in: a clock that moved on since then
        // is no other run's file.
        const std::time_t start = startTime_;
        try {
            // The claim asks for stamps by their distance in seconds from the start: with a start
            // at 14:07:09, second 2 yields a stamp ending in 140711.
            claim_ = std::make_unique<run::RunStampClaim>(
                folder, [start](int second) { return LocalTime(start + second, "%Y%m%d.%H%M%S"); });
            if (claim_->Stamp() != values_.RunStamp) {
                values_.RunStamp = claim_->Stamp();
                // The engine was configured with the first stamp. Without this call its files
                // would carry another prefix than the rest of the run, and Summary, which lists
                // files by prefix, would miss them.
                Engine().SetFilePrefix(run::RunFilePrefix(values_.RunStamp));
            }
            return true;
        } catch (const Error&) {
            // The message below says it.
        }
    }
    CurrentPrompts().Message("The folder for reports \"" + folder +
                                 "\" does not exist or cannot be written. Choose another folder for reports.",
                             kProgramTitle);
    return false;
}

namespace {

// Whether the text is framed as an ISO 2709 record that may hold a field: five
// digits of length, more than a leader and the two terminators, and the record
// terminator at its end.
bool FramedAsARecord(std::string_view text) {
    constexpr std::size_t kLeaderAndTerminators = 24 + 2;
    // The size is tested first, which makes both back() and the five characters read below valid.
    // A text of 26 bytes is refused; 27 bytes with five leading digits and the terminator pass.
    // The directory and the fields are not looked at.
    if (text.size() <= kLeaderAndTerminators || text.back() != iso2709::kRecordTerminator) return false;
    return std::all_of(text.begin(), text.begin() + 5, [](char c) { return IsAsciiDigit(c); });
}

}  // namespace

// Goes from cheap tests to costly ones: the kind of path, whether it opens, its first bytes, and
// at last a search for a record. Each refusal shows its own reason and returns false, before any
// output file is opened by this check.
bool ConversionRun::CheckMarcFile() {
    const std::string& path = values_.MarcFilePath;
    const auto refuse = [](const std::string& why) {
        CurrentPrompts().Message(why + " No record was read or written.", kProgramTitle);
        return false;
    };
    const std::string native = NativePath(path);
    std::error_code error;
    // Other errors, such as a denied permission, are not judged here. They fall through to open,
    // whose errno gives the user the exact reason.
    const std::filesystem::file_status status = std::filesystem::status(native, error);
    if (status.type() == std::filesystem::file_type::not_found)
        return refuse("The file \"" + path + "\" does not exist.");
    // Opening a folder for reading succeeds on POSIX systems and only the read fails, so folders
    // are caught here with a clearer message.
    if (status.type() == std::filesystem::file_type::directory)
        return refuse("\"" + path + "\" is a folder, not a file of MARC records.");
    const int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return refuse("The file \"" + path + "\" cannot be read: " + std::strerror(errno) + ".");
    char first[run::kForeignFileSignatureLength] = {};
    ssize_t n = 0;
    // A signal can interrupt the read before any byte has arrived; it is then repeated instead of
    // being reported as an unreadable file.
    do {
        n = ::read(fd, first, sizeof first);
    } while (n < 0 && errno == EINTR);
    // Saved at once, because close may overwrite errno before the message is built.
    const int readError = errno;
    ::close(fd);
    if (n < 0) return refuse("The file \"" + path + "\" cannot be read: " + std::strerror(readError) + ".");
    if (n == 0) return refuse("The file \"" + path + "\" is empty.");
    // The view covers only the n bytes read, since a short file fills less than the buffer.
    if (const std::string kind = run::ForeignFileKind(std::string_view(first, static_cast<std::size_t>(n)));
        !kind.empty())
        return refuse("The file \"" + path + "\" is " + kind + ".");
    // The first record the reader can frame is enough, however damaged within
    // (the run sends that one to the error file as read): a record element of
    // MARCXML, or a text with its length in five digits and a record terminator
    // at its end.
    Utf8MarcFileClass reader;
    reader.OpenFile(path);
    std::string text;
    // Usually ends at the first record. A file without any is read to its end, and the yield keeps
    // the window responding meanwhile.
    while (reader.ReadNextRecord(text)) {
        YieldToWindows();
        if (reader.FileIsMarcXml() || FramedAsARecord(text)) return true;
    }
    // The fault is asked for only when no record was found. XML that breaks after its first record
    // passes this check.
    if (!reader.XmlFault().empty())
        return refuse("The file \"" + path + "\" holds no MARC records before it stops being well-formed XML (" +
                      reader.XmlFault() + ").");
    return refuse("The file \"" + path + "\" holds no MARC records.");
}

std::string ConversionRun::Summary() const {
    const run::RunCounters& c = counters_;
    std::string out;
    // The causes are tried from the most specific to the least: a failed run file, then the
    // database, then a reference to messages already shown.
    if (!Finished())
        out = !failure_.empty()                     ? "The run stopped before its end: " + failure_ + ".\n"
              : !voyager_.DatabaseFailure.empty() ? DatabaseFailureMessage() + "\n"
                                                  : std::string("The run stopped before its end: see the messages above.\n");
    else if (flags_.StopSignal != 0)
        out = "The run was stopped by " + std::string(StopSignalName(flags_.StopSignal)) + " after record " +
              std::to_string(c.RecordsRead) + " of the input; its files are closed whole and its report written.\n";
    else
        out = "The run finished.\n";
    if (!inputFileProblem_.empty()) out += inputFileProblem_ + "\n";
    const auto line = [&](std::int64_t n, std::string_view what) {
        out += "  " + std::to_string(n) + " " + std::string(what) + "\n";
    };
    line(c.RecordsRead, "records read");
    line(c.RecordsChanged, "records changed");
    line(c.RecordsWritten, "records written to output files");
    line(c.RecordsInErrorFiles, "records in error files");
    std::vector<std::string> files;
    std::error_code error;
    const std::string prefix = run::RunFilePrefix(values_.RunStamp);
    for (const auto& entry : std::filesystem::directory_iterator(NativePath(profile_.FolderForReports), error)) {
        // The rfind from position 0 is a test for a leading prefix. A file whose size cannot be
        // read is listed all the same, because file_size then returns the largest value of its
        // type.
        const std::string name = entry.path().filename().string();
        // A file left empty (cut back to nothing by a failed write) holds nothing written.
        if (name.rfind(prefix, 0) == 0 && entry.file_size(error) > 0) files.push_back(entry.path().string());
    }
    // A directory is read in no defined order; sorting keeps the list the same from one call to
    // the next.
    std::sort(files.begin(), files.end());
    out += files.empty() ? "No files were written.\n" : "Files written:\n";
    for (const std::string& f : files) out += "  " + f + "\n";
    return out;
}

// Checks the entries in order and stops at the first that will not do. The later checks rely on
// the earlier ones, so the order matters.
bool ConversionRun::CheckSourceEntries() {
    const auto stop = [](std::string_view message) {
        CurrentPrompts().Message(message, kProgramTitle);
        return false;
    };
    // Tested before the cast below, so that values_.Source holds a kind within the known range.
    if (in_.Source < 0 || in_.Source >= run::kSourceCount) return stop("Select an input method");
    values_.Source = static_cast<run::SourceKind>(in_.Source);
    in_.Profile.SelectionMethod = static_cast<std::int16_t>(in_.Source);
    const bool readsVoyager = values_.Source != run::SourceKind::MarcFile;
    if (readsVoyager && !values_.VoyagerConfigured)
        return stop("This record source reads from Voyager: give the Voyager connection in the options for Voyager "
                    "users first.");
    // A production run needs the prefix check even when its records come from a file.
    if ((values_.ProductionRun || readsVoyager) && !CheckVoyagerPrefix()) return false;
    if (readsVoyager) return CheckVoyagerSourceEntries();
    if (values_.MarcFilePath.empty()) return stop("Provide the name of a MARC file");
    if (profile_.FileSelectedRecords) {
        // The numbers are compared after rounding: "0.5" becomes 0 and is refused, while "1.5"
        // counts as 2. From 5 to 5 is allowed and means a single record; from 5 to 3 is refused.
        const std::int64_t first = ReadAsNumber(profile_.FileRecordFrom);
        const std::int64_t lastRecord = ReadAsNumber(profile_.FileRecordTo);
        if (first < 1)
            return stop("Give a number for the first record of interest in the file; lowest possible number is 1");
        if (lastRecord < 1)
            return stop("Give a number for the last record of interest in the file; lowest possible number is 1");
        if (lastRecord < first)
            return stop(
                "The number of the last record of interest in the file cannot be lower than the number of the "
                "first record of interest.");
    }
    return CheckMarcFile();
}

void ConversionRun::DeriveLimits() {
    // An update limit of 0 means practically no limit. The other values have no such rule, so 0
    // stays 0 for them. Each factor is widened to 64 bits first, so the product is not computed in
    // the narrower type of the profile field.
    values_.MaxUpdates = profile_.UpdateLimit == 0 ? 999'999'999
                                                   : std::int64_t{profile_.UpdateLimit} * kUpdateLimitUnit;
    values_.MaxInspected = std::int64_t{profile_.ReviewLimit} * kReviewLimitUnit;
    values_.BnaFileSize = std::int64_t{profile_.RecordsPerBnaFile} * kRecordsPerBnaFileUnit;
    values_.MarcSegmentSize = std::int64_t{profile_.RecordsPerMarcFile} * kRecordsPerMarcFileUnit;
}

void ConversionRun::ConfigureRdaChanges() {
    const ProfileRecord& p = profile_;
    // These two changes are switched off whatever the profile holds. Most of the others come as a
    // main switch with two companions ending in 040b and 040e, which have to be passed on from the
    // matching profile fields.
    rda_.BibMicroformLocation(false);
    rda_.BibOnlineLocation(false);
    rda_.BibAdd33xFields(p.Rda3xxFields);
    rda_.BibAdd33xFields040b(p.Rda33xFields040b);
    rda_.BibAdd33xFields040e(p.Rda33xFields040e);
    rda_.BibAdd33xFieldsUseBothAandB(p.Rda3xxBothAAndB);
    rda_.BibRemove245SubfieldH(p.Delete245h);
    rda_.BibRemove245SubfieldH040b(p.delete245h040b);
    rda_.BibRemove245SubfieldH040e(p.delete245h040e);
    rda_.BibExpandAbbreviation245(p.Rda245);
    rda_.BibExpandAbbreviation245040b(p.Rda245040b);
    rda_.BibExpandAbbreviation245040e(p.Rda245040e);
    rda_.BibExpandAbbreviation255(p.Rda255);
    rda_.BibExpandAbbreviation255040b(p.Rda255040b);
    rda_.BibExpandAbbreviation255040e(p.Rda255040e);
    rda_.BibExpandAbbreviation260(p.Rda260);
    rda_.BibExpandAbbreviation260040b(p.Rda260040b);
    rda_.BibExpandAbbreviation260040e(p.Rda260040e);
    rda_.BibExpandAbbreviation300(p.Rda300);
    rda_.BibExpandAbbreviation300040b(p.Rda300040b);
    rda_.BibExpandAbbreviation300040e(p.Rda300040e);
    rda_.BibReplaceBracketedNumbers(p.BibReplaceBracketedNumbers);
    rda_.BibCombineUnnumberedSequences(p.BibCombineUnnumberedSequences);
    rda_.BibRecastOnline300a(p.Rda300Electronic);
    rda_.BibRecastOnline300a040b(p.Rda300Electronic040b);
    rda_.BibRecastOnline300a040e(p.Rda300Electronic040e);
    rda_.BibRecastOnline300aUseNumeralInteger(p.Rda300ElectronicOption);
    rda_.BibExpandAbbreviation5xx(p.Rda5XX);
    rda_.BibExpandAbbreviation5xx040b(p.Rda5xx040b);
    rda_.BibExpandAbbreviation5xx040e(p.Rda5xx040e);
    rda_.BibRecast502Fields(p.Rda502);
    rda_.BibRecast502Fields040b(p.Rda502040b);
    rda_.BibRecast502Fields040e(p.Rda502040e);
    rda_.BibDeleteHElsewhere(p.RdaHElsewhere);
    rda_.BibDeleteHElsewhere040b(p.RdaHElsewhere040b);
    rda_.BibDeleteHElsewhere040e(p.RdaHElsewhere040e);
    rda_.ConfigurationFileFolder(p.FolderForConfiguration);
    // The prefix must match exactly, in its case and its final point.
    rda_.KzlOnlyConsolidationOf856z(in_.Settings.TNP == "RADUR.");
    // The base address of the library's own web server: the access note goes on
    // the 856 fields that point there.
    if (!in_.MainSettingsPath.empty())
        rda_.HomeLibraryWebServer(ReadIniStringOrEmpty(in_.MainSettingsPath, "Library", "HomeLibraryWebServer", 200));
}

void ConversionRun::BuildBnaOmittedTags() {
    std::string tags = " ";
    const auto add = [&](int from, int to) {
        for (int n = from; n <= to; ++n) {
            // One zero is enough because the lowest number added is 40, which becomes "040".
            // Numbers from 100 on have their three digits already.
            tags += (n < 100 ? "0" : "") + std::to_string(n);
            tags += ' ';
        }
    };
    // The ranges do not follow the option names literally: the 04X option reaches up to 099, and
    // the 2XX option starts at 260, so 245 is not omitted by it.
    if (profile_.BibBnaOmit04X) add(40, 99);
    if (profile_.BibBnaOmit2XX) add(260, 299);
    if (profile_.BibBnaOmit3XX) add(300, 399);
    if (profile_.BibBnaOmit5XX) add(500, 599);
    // Leaves the tags separated by single blanks with none at the ends, such as "500 501" up to
    // "599". With no option on, the text is empty.
    values_.BnaOmittedTags = vb::Trim(tags);
}

void ConversionRun::ConfigureEngine() {
    AuthorityEngine& e = Engine();
    // The callback keeps a pointer to this run, so the engine must not use it once the run is
    // gone. The built-in engine calls it with the record's ID after each conversion that succeeds.
    e.SetProgressLabel([this](std::string_view text) {
        progress_.VoyagerLines[4] = std::string(text);
        ShowProgress();
    });
    e.SetAlwaysTrueSwitch(true);
    e.SetFilePrefix(run::RunFilePrefix(values_.RunStamp));
    const int mode = profile_.AuthorityConversionMode;
    // A mode outside the table leaves the engine's own mode and the progress text untouched.
    if (mode >= 0 && mode < static_cast<int>(std::size(kConversionModes))) {
        e.SetConversionMode(kConversionModes[mode].Code);
        progress_.ProcessingMode = kConversionModes[mode].Label;
    }
    const ProfileRecord& p = profile_;
    e.SetAddHyphensToAuthority046Fields(p.AddHyphensToAuthority046Fields);
    e.SetAddHyphensToBibliographic046Fields(p.AddHyphensToBibliographic046Fields);
    e.SetAddNoFullStopAfterForSubfieldT(p.AddNoFullStopAfterForSubfieldT);
    e.SetAddQualifierTo410ForInitials(p.AddQualifierTo410ForInitials);
    e.SetCorporateInitialsUseDefaultOrganization(p.CorporateInitialsUseDefaultOrganization);
    e.SetAllowCommaAfterHyphenBeforeE(p.AllowCommaAfterHyphenBeforeE);
    e.SetAuthAttempt678Change(p.AuthAttempt678Change);
    e.SetAuthority368Conference(p.Authority368Conference);
    e.SetAuthority368Corporate(p.Authority368Corporate);
    e.SetAuthority368Geographic(p.Authority368Geographic);
    e.SetAuthority368Personal(p.Authority368Personal);
    e.SetAuthorityReset005(p.AuthorityReset005);
    e.SetBibleOmitApocrypha(p.BibleOmitApocrypha);
    e.SetBibleSelectionsIsAuthorized(p.BibleSelectionsIsAuthorized);
    e.SetBibReportBibleSelections(p.BibReportBibleSelections);
    e.SetBibReportConferences(p.BibReportConferences);
    e.SetBibReportX1XSubfieldC(p.BibReportX1XSubfieldC);
    e.SetBibReportLibrettoOrText(p.BibReportLibrettoOrText);
    e.SetBibReportMusicalEnsembles(p.BibReportMusicalEnsembles);
    e.SetBibReportX00SubfieldC(p.BibReportX00SubfieldC);
    e.SetBibReportPolyglotOrAmpersand(p.BibReportPolyglotOrAmpersand);
    e.SetBibReportTreaties(p.BibReportTreaties);
    e.SetConvertSeries4XX(p.ConvertSeries4XX);
    e.SetConvertSeries4xxX(p.ConvertSeries4xxX);
    e.SetChangeDateInX50A(p.ChangeDateInX50A);
    e.SetChangeDateInX50Y(p.ChangeDateInX50Y);
    e.SetChangeDeptToDepartmentEtc(p.ChangeDeptToDepartmentEtc);
    e.SetChangeCelloInX50A(p.ChangeCelloInX50A);
    // The built-in engine only stores this path and opens the table at the first authority record
    // that needs it. A database that cannot be read therefore shows up during the conversion, not
    // here.
    e.SetIsniDatabase(p.IsniDatabase);
    e.SetChangeCelloInX55A(p.ChangeCelloInX55A);
    e.SetOngoingConference(p.OngoingConference);
    e.SetFolderForConfiguration(p.FolderForConfiguration);
    e.SetField046DeathDateMustBeLaterThan(p.Field046DeathDateMustBeLaterThan);
    e.SetField046BirthDateMustBeLaterThan(p.Field046BirthDateMustBeLaterThan);
    e.SetField377ContainsSubfieldL(p.Field377ContainsSubfieldL);
    e.SetGenerate510ForHierarchicalSuperior(p.Generate510ForHierarchicalSuperior);
    e.SetGenerateHierarchicalSuperiorOption(p.GenerateHierarchicalSuperiorOption);
    e.SetIncludeSpaceBeforeCommaOrFullStop(p.IncludeSpaceBeforeCommaOrFullStop);
    e.SetDsn(in_.Settings.DSN);
    e.SetTableNamePrefix(in_.Settings.TNP);
    e.SetUid(in_.Settings.UID);
    e.SetPwd(in_.Settings.PWD);
    e.SetPersonalBorn(p.PersonalBorn);
    e.SetPersonalDied(p.PersonalDied);
    e.SetPersonalNamesSubfieldCAcceptableAsIs(p.PersonalNamesSubfieldCAcceptableAsIs);
    e.SetFolderForReports(p.FolderForReports);
    e.SetSkipIsniAssignment(p.SkipIsniAssignment);
    e.SetSuppressionOf4xx(p.SuppressionOf4xx);
    e.SetTreatAllSubjectsAsLcsh(p.TreatAllSubjectsAsLcsh);
    // In the built-in engine this switch does nothing by itself: the X50 or X55 switch set above
    // must be on too.
    e.SetUseCello(p.UseCello);
}

void ConversionRun::ConfigureRecordObjects() {
    // The run's records read the profile's order rules once, and share them.
    workRecord_.FldOrderFolder(profile_.FolderForConfiguration);
    // Taken after the folder is set, so that compareRecord_ shares the rules just read for
    // workRecord_.
    settings_ = workRecord_.Settings();
    compareRecord_.UseSettings(settings_);
    // The built-in engine reads a loaded record directly only if its output character set equals
    // that of the engine's own record; otherwise it parses the text again.
    for (Utf8MarcRecordClass* r : {&workRecord_, &compareRecord_}) {
        r->CharacterSetIn("U");
        r->CharacterSetOut("U");
    }
}

void ConversionRun::PrepareProgressForSource() {
    progress_.Caption = "Quillmark";
    progress_.Process = "Read MARC file";
    progress_.StartTime = "Began at " + Now("%Y%m%d %H:%M");
    progress_.CountCaptions = {"Auth records read:", "Auth records changed:", "Bib records read:",
                               "Bib records changed:"};
    // Runs after the captions for a file are set, so that it can replace them for a Voyager
    // source.
    if (values_.Source != run::SourceKind::MarcFile) VoyagerSourceCaptions();
    progress_.AuthRecordsRead.clear();
    progress_.AuthRecordsChanged.clear();
    progress_.BibRecordsRead.clear();
    progress_.BibRecordsChanged.clear();
    progress_.CancelEnabled = true;
    ShowProgress();
}

void ConversionRun::ShowProgress() {
    if (progressShown_) CurrentProgressWindow()->Update(progress_);
}

void ConversionRun::YieldToWindows() {
    DoEvents();
    NoteStopRequest();
}

void ConversionRun::NoteStopRequest() {
    // The first signal is kept and later ones are ignored, so Cancel is not repeated and the
    // summary names the signal that ended the run.
    if (flags_.StopSignal != 0) return;
    flags_.StopSignal = StopRequested();
    if (flags_.StopSignal != 0) Cancel();
}

// Serves both the window's cancel action and a stop signal. It only raises flags; the work in hand
// ends where it next looks at them.
void ConversionRun::Cancel() {
    flags_.RunCancelled = true;
    Engine().CancelRun();
}

void ConversionRun::WaitMinutes(int minutes) {
    for (int m = 0; m < minutes; ++m) {
        // Each minute is made of two waits of waitTick_, so 5 minutes are ten waits. A cancel ends
        // the current wait through the condition passed to it, and no further wait begins. With 0
        // minutes it returns at once.
        for (int half = 0; half < 2; ++half) {
            flags_.TimerTicked = false;
            WaitFor(waitTick_, [this] {
                NoteStopRequest();
                return flags_.RunCancelled;
            });
            flags_.TimerTicked = true;
            if (flags_.RunCancelled) return;
        }
    }
}

// Perform calls this outside its own trap, so failures are caught here file by file. A run file
// that is added to the class has to be added here as well, or its failure to close would not be
// known before the report is written.
void ConversionRun::CloseRunFiles() {
    // Every file is closed, whichever fails.
    const auto close = [this](run::RunFile& file) {
        try {
            file.Close();
        } catch (const std::exception& e) {
            if (!run::IsRunFileFailure(e)) throw;
            // An earlier failure, such as the one that stopped the loop, is not overwritten by
            // what goes wrong while closing.
            if (failure_.empty()) failure_ = e.what();
        }
    };
    for (run::OutputFileSet* set : {&primaryAuthority_, &secondaryAuthority_, &bibliographic_}) {
        close(set->TextFile);
        close(set->NotChangedFile);
        close(set->MarcOutputFile);
    }
    for (const auto& library : librarySets_) {
        // A slot without a library set holds a null pointer.
        if (!library) continue;
        close(library->Files.TextFile);
        close(library->Files.NotChangedFile);
        close(library->Files.MarcOutputFile);
    }
    // These series may be unset too, and are tested before their file is reached.
    for (const auto* series : {&authorityBna_, &engineBna_, &bibliographicBna_})
        if (*series) close((*series)->File);
    for (run::RunFile* f : {&conversionErrors_, &marcConversionErrorsText_, &marcConversionErrorsMarc_,
                            &recordNumberIsOff_, &emptyOutputRecords_, &beforeArchive_, &nonAccessMessages_,
                            &subfieldHProblem_, &updateFailureAuthorityMarc_, &updateFailureAuthorityText_,
                            &updateFailureBibliographicMarc_, &updateFailureBibliographicText_, &updatedInVoyager_})
        close(*f);
}

}  // namespace quillmark
