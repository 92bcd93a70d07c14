// One conversion run: the checks and limits of Perform, the run configuration,
// the loop over a file of MARC records, the authority and bibliographic passes
// with their output, error and before-and-after files, the progress window and
// the run report.  The run knows no window system: it shows progress, asks and
// yields through the platform interfaces, so it runs the same with a window,
// from a script and in tests.
#pragma once

#include <chrono>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/profile/MainSettings.h"
#include "app/profile/ProfileRecord.h"
#include "app/run/AuthorityEngine.h"
#include "app/run/RunFiles.h"
#include "app/run/RunState.h"
#include "app/run/VoyagerRunState.h"
#include "marc/Utf8MarcRecordClass.h"
#include "platform/ProgressWindow.h"
#include "rda/RdaAssistantBibClass.h"

namespace quillmark {

namespace run {
class HeldRecord;
class RecordSource;
struct SourcedRecord;
}

// What a run starts from: the profile as SaveProfile left it, the main settings
// and the choices of the main window.
struct RunInputs {
    ProfileRecord Profile;
    MainSettings Settings;
    std::string MainSettingsPath;    // read afresh for [Debug] DebugOn
    std::string DetailsFile;  // the profile's Details file: ranges and next-ID runs write their progress there
    bool ProductionOffered = false;  // chkProduction is shown
    bool ProductionChecked = false;  // and ticked
    int Source = -1;                 // the selected record source; -1 for none
    std::string ProgramVersion = "1.0.0";
    // The program's Voyager reader (not owned); without one the run makes its own
    // from the settings when its source or production mode needs it.
    ReriRevazoDuvov7* Reader = nullptr;
    // Makes the Voyager update component (the built-in stand-in when empty).
    std::function<std::unique_ptr<VoyagerUpdater>()> UpdaterFactory;
};

class ConversionRun {
public:
    using Clock = std::function<std::time_t()>;
    using EngineFactory = std::function<std::unique_ptr<AuthorityEngine>()>;

    explicit ConversionRun(RunInputs inputs, EngineFactory engineFactory = {}, Clock clock = {});
    ~ConversionRun();
    ConversionRun(const ConversionRun&) = delete;
    ConversionRun& operator=(const ConversionRun&) = delete;

    // Steps of Perform after the profile was saved: true when the run started,
    // false when a check stopped it (the user was told why).
    bool Perform();
    // A run that started and went through to its report; else it stopped (a file of
    // record IDs that would not open, a run file that could not be written) or failed
    // on the Voyager database's side.  A run stopped by a signal, as by Cancel, went
    // through to its report.
    bool Finished() const { return !runAbandoned_ && failure_.empty() && voyager_.DatabaseFailure.empty(); }
    // What the run did, for a reader at a terminal: its counts and the files it wrote.
    std::string Summary() const;

    // The Cancel button of the progress window.
    void Cancel();
    // Waits n minutes (twice 30 seconds each) while the windows stay responsive;
    // a cancel ends the wait.
    void WaitMinutes(int minutes);

    // The record sources and passes, and the end of the run.  Each source is read
    // by the one record loop.
    void ReadMarcFileSource();
    // A record from elsewhere than the file loop goes through its pass; it is loaded
    // first, and refused when its load leaves out or cuts a field.
    void ProcessAuthorityRecord(std::string record);
    void ProcessBibliographicRecord(std::string record, const std::string& owningLibrary, std::string& lastChanged);
    void WriteRunReport();
    // After a failed write: the records its cut-back left out of the MARC output
    // files are counted as not written.
    void CountWhatTheFilesHold();

    // The Voyager record sources: files of IDs, ID ranges, files of 010s, date spans.
    void ReadAuthorityIdFile();
    void ReadBibliographicIdFile();
    void ReadIdRange(run::RecordKind kind, const std::string& low, std::string high);
    void ReadLccnFile();
    void ReadDateRange(run::RecordKind kind, const CalendarDate& fromDate, const CalendarDate& toDate);

    // Production updates to Voyager.
    void SendAuthorityUpdate(const std::string& asRead);
    void SendBibliographicUpdate(const std::string& recordId, const std::string& record, const std::string& asRead);
    void FailAllBibliographicUpdate(const std::string& record, const std::string& recordId,
                                    const std::string& why = {});
    const run::VoyagerRunState& Voyager() const { return voyager_; }

    const run::RunValues& Values() const { return values_; }
    const run::RunFlags& Flags() const { return flags_; }
    const run::RunCounters& Counters() const { return counters_; }
    const ProgressWindowState& Progress() const { return progress_; }
    const run::OutputFileSet& PrimaryAuthoritySet() const { return primaryAuthority_; }
    const run::OutputFileSet& SecondaryAuthoritySet() const { return secondaryAuthority_; }
    const run::OutputFileSet& BibliographicSet() const { return bibliographic_; }
    const rda::RdaAssistantBibClass& RdaChanges() const { return rda_; }
    // The path of the run's file with the suffix.
    std::string RunFile(std::string_view suffix) const;
    // How long one half of a minute's wait lasts (30 seconds; tests shorten it).
    void WaitTick(std::chrono::milliseconds tick) { waitTick_ = tick; }

private:
    // One numbered series of before-and-after files.
    struct BnaSeries {
        std::string Suffix;  // ".BeforeAndAfter.authority." and the others
        run::RunFile File;
        std::int64_t RecordsInFile = 0;
        std::int64_t FileNumber = 0;
    };
    // The bibliographic output files of one owning library.
    struct LibrarySet {
        run::OutputFileSet Files;
    };

    // ----- Perform and configuration -----
    bool CheckSourceEntries();
    // The file of MARC records can be read and holds a record: else the run is
    // refused before anything is written.
    bool CheckMarcFile();
    // Takes the run's stamp in the folder for reports, or refuses the run.
    bool CheckFolderForReports();
    bool CheckVoyagerSourceEntries();
    // A production run, or one that reads Voyager, needs a table-name prefix
    // that may go into a statement.
    bool CheckVoyagerPrefix();
    void VoyagerSourceCaptions();
    void RunSource();
    void ConfigureRdaChanges();
    void DeriveLimits();
    void ConfigureEngine();
    void ConfigureRecordObjects();
    void BuildBnaOmittedTags();
    void PrepareProgressForSource();
    void ShowProgress();
    void YieldToWindows();
    AuthorityEngine& Engine();
    std::string Now(const char* format) const;
    // A stop signal received asks the run to stop as Cancel does.
    void NoteStopRequest();
    // Closes every file of the run; the first that fails is the run's failure.
    void CloseRunFiles();
    // The message of a run stopped by a file that could not be written.
    std::string FailureMessage() const;
    // The message of a run that failed on the Voyager database's side.
    std::string DatabaseFailureMessage() const;

    // The passes over a record whose load was looked at already: `input` holds its
    // text and what the work record holds of it, and goes on to hold the record as
    // the pass's steps leave it.
    void ProcessAuthorityRecord(run::HeldRecord& input);
    void ProcessBibliographicRecord(run::HeldRecord& input, const std::string& owningLibrary,
                                    std::string& lastChanged);

    // The steps of the authority pass, each over what the pass knows of the record so far.
    struct AuthorityWork;
    // The record as the engine is handed it (leader/09 forced, subfields placed as a
    // load places them), counted as read.
    void HandAuthorityRecord(AuthorityWork& work);
    // Whether the profile sends the record to the engine; and which output files its
    // LCCN belongs in.
    bool ChooseAuthorityFiles(AuthorityWork& work);
    // The engine's conversion; false when the record went to an error file instead.
    bool ConvertAuthorityRecord(AuthorityWork& work);
    // A record not selected or not changed, in the files of records not changed and
    // the output files (labelled in the file of empty outputs when it is empty).
    void WriteAuthorityNotChanged(AuthorityWork& work, std::string_view primaryLabel,
                                  std::string_view secondaryLabel);
    void WriteAuthorityBeforeAndAfter(AuthorityWork& work);
    void WriteAuthoritySecondary(AuthorityWork& work);
    // When the changed record lacks the LCCN or 001 the engine believes it has, it
    // goes to the file of records whose number is off (true).
    bool DivertedAsNumberOff(AuthorityWork& work);
    // The before-archive or the update of the changed record, and the update limit.
    void ArchiveOrUpdateAuthority(AuthorityWork& work);

    // The steps of the bibliographic pass, under the error trap of ProcessBibliographicRecord,
    // each over what the pass knows of the record so far.
    struct BibliographicWork;
    void BibliographicPassSteps(run::HeldRecord& input, const std::string& owningLibrary, std::string& lastChanged);
    // The authority engine's changes to access fields; false when the record went to
    // the MARC conversion error files instead.
    bool ConvertAccessFields(BibliographicWork& work);
    // The forced 336/337/338 fields, and the 33X terms the record holds before the RDA changes.
    void AddForced33xFields(BibliographicWork& work);
    void MakeRdaChanges(BibliographicWork& work);
    // The messages of RDA changes not made.
    void WriteRdaMessages(BibliographicWork& work);
    void FormatOclcNumbers(BibliographicWork& work);
    // The changed record's text made what the work record, loaded with it, writes.
    void WriteAsLoaded(run::HeldRecord& current);
    // The text file's form of a changed record, made from the record held when what
    // is written of it, in MARC-8 or in UTF-8, would load back as that record; else empty.
    std::string ShownFromRecordHeld(run::HeldRecord& current, bool writtenInMarc8);
    // The record written in MARC-8 from the work record, which is left empty.
    std::string WrittenInMarc8(run::HeldRecord& current);
    // Whether the record changed, and the files, archive and update that follow.
    void DecideAndWriteBibliographic(BibliographicWork& work, const std::string& owningLibrary,
                                     std::string& lastChanged);

    // ----- record errors and outputs -----
    // With `showAsRead` the record's octets are written as they are, not its display;
    // `loaded`, when given, holds the record as a load of `recordText` leaves it, and
    // is shown instead of a load of the text.
    void WriteConversionError(run::RecordKind kind, const std::string& recordText, const std::string& message,
                              bool showAsRead = false, Utf8MarcRecordClass* loaded = nullptr);
    // A record whose load (into `loaded`) left out or cut a field, or could not read
    // its fields as MARC 21 has them, is never converted or written: it goes to the
    // conversion-error file as read, its load warnings the reason (true).
    bool RefusedAsLoadedIncompletely(run::RecordKind kind, const std::string& asRead,
                                     const Utf8MarcRecordClass& loaded);
    // When the engine's output shows a text that could not be put into MARC-8, the
    // record goes to the MARC conversion error files (true); else nothing (false).
    bool DivertedAsMarcConversionError(const std::string& output, const std::string& record);
    // When the record (`held` holding it) has a text that could not be read from
    // MARC-8, it goes to the MARC conversion error files (true); else nothing
    // (false).  For a record the engine does not convert.
    bool DivertedAsUntranslatable(const std::string& record, run::HeldRecord& held);
    void WriteMarcConversionError(const std::string& errorText, const std::string& record);
    // A note on a record that was handled all the same (what its load dropped or
    // repaired), with the record's number in the file and its 001.
    void WriteRecordWarning(const std::string& recordText, const std::string& note);
    // `count` octets that begin no record (`octets` the first of them), passed over
    // at `offset` before the record `next` (empty at the end of the file).
    void WritePassedOverWarning(std::string_view octets, std::uint64_t count, std::uint64_t offset,
                                const std::string& next);
    void WriteAuthorityOutput(run::OutputFileSet& set, std::string_view kind);
    // The record `record` holds written to the set's files; an empty one is noted as
    // an empty output with the label instead (false).
    bool WriteToAuthoritySet(run::OutputFileSet& set, std::string_view kind, run::HeldRecord& record,
                             std::string_view emptyLabel);
    void NoteEmptyAuthorityOutput(std::string_view label);
    // `loaded`, when given, holds the record as a load of it into CompareRecord would;
    // `shown`, when not empty, is the record's text form made already.
    void WriteBibliographicOutput(const std::string& record, const std::string& owningLibrary,
                                  Utf8MarcRecordClass* loaded = nullptr, const std::string& shown = {});
    // The bibliographic output set of an owning library, with its label in file names.
    struct BibliographicTarget {
        run::OutputFileSet* Set;
        std::string Label;
        bool PerLibrary;
    };
    BibliographicTarget BibliographicSetOf(const std::string& owningLibrary);
    std::string BibliographicNotChangedFile(const BibliographicTarget& target, std::int64_t segment);
    // A record the run did not change, shown in the review file of records not
    // changed (opened with the path at its first record).
    void WriteNotChanged(run::RunFile& file, const std::string& path, const std::string& record,
                         Utf8MarcRecordClass* loaded);
    void WriteBibliographicNotChanged(const std::string& record, const std::string& owningLibrary,
                                      Utf8MarcRecordClass* loaded);
    void WriteBeforeAfterPair(BnaSeries& series, const std::string& before, const std::string& after);
    std::string BnaDisplay(Utf8MarcRecordClass& shown, Utf8MarcRecordClass& other);
    void EnsureBnaSeries();
    bool SelectAuthorityRecord(std::string_view directory, std::string_view data, bool& isLcType,
                               std::string& lccn);
    // ----- the record loop -----
    class MarcFileSource;
    class IdListSource;
    class AuthorityIdSource;
    class BibliographicIdSource;
    // Every entry of the source counted as read and accounted for; each record
    // handed to its pass.
    void ReadRecords(run::RecordSource& source);
    void ShowRecordsRead(const run::SourcedRecord& entry);
    // One record under the run's one error trap, and where it went counted.
    void HandleRecord(run::SourcedRecord& entry);
    // A record of a file: built from its MARCXML element, checked, loaded and
    // sent to the pass its leader/06 names; `kind` and `record` follow what an
    // error would show.
    void PassFileRecord(run::SourcedRecord& entry, run::RecordKind& kind, std::string& record);
    // A record read from Voyager, to the pass of the kind its list of IDs names.
    void PassVoyagerRecord(run::SourcedRecord& entry);
    // The record in the work record, read with octets as Windows-1252, for the report.
    void NoteWindows1252Record();
    // [Debug] DebugOn of the main settings file, read afresh whenever the file changed.
    bool DebugOn();
    // Lines appended to the bibliographic debugging file, which is opened for them
    // and closed again; the first group of a run also sets the engine's debugging path.
    void WriteDebugLines(std::initializer_list<std::string> lines, bool startDebugging);

    // ----- Voyager -----
    ReriRevazoDuvov7& Reader();
    bool OpenIdFile(const std::string& path, std::ifstream& in, bool tellAction);
    // The temporary file of record IDs a collector writes, made the file the ID
    // list of its kind reads.
    std::string CollectorFile(run::RecordKind kind);
    void WriteIdProgress(const std::string& id);
    void NoteIdNotRead(const std::string& id);
    void WriteNextId();
    // The run report's lines on the Voyager record sources.
    std::vector<std::string> VoyagerReportLines() const;
    bool SameContent(const std::string& a, const std::string& b);
    Utf8MarcRecordClass& ContentRecord();
    // Connects the update component once; on a refused connection the result
    // goes to *failure when given.
    bool ConnectUpdater(std::int32_t* failure = nullptr);
    void FailAllAuthorityUpdate(const std::string& record, const std::string& why = {});
    bool RestartAfterError(run::RecordKind kind, const std::string& message);
    std::unique_ptr<VoyagerUpdater> MakeUpdater();
    void RecordUpdateFailure(run::RecordKind kind, const std::string& record, const std::string& id,
                             const std::string& resultText);
    // The record about to be sent, on record before it goes: its before-image in
    // the before archive and its line in the updated list ("updated, not
    // verified"), each in the file system when this returns.
    run::UpdateInFlight ListUpdateInFlight(run::RecordKind kind, const std::string& id, const std::string& archive);
    // Takes both back: the update was not made.
    void WithdrawUpdate(const run::UpdateInFlight& flight);
    void RecordUpdateSuccess(const run::UpdateInFlight& flight, const std::string& readBack);
    bool CheckBeforeUpdate(run::RecordKind kind, const std::string& id, const std::string& asRead,
                           const std::string& record);
    // The record as Voyager now holds it, read afresh (throws when it cannot be read).
    std::string ReadBackFromVoyager(run::RecordKind kind, const std::string& id);
    // What reading a committed update back says: empty when it reads back as sent.
    std::string CheckAfterUpdate(run::RecordKind kind, const std::string& id, const std::string& record);
    // The update in flight sent under the restart policy (the call gives the
    // component's result and its reason), and its line in the files made final:
    // updated, or withdrawn and listed as not updated (`failAll` when the run gave
    // up updating).
    void UpdateThroughComponent(const run::UpdateInFlight& flight, const std::string& record, const std::string& held,
                                const std::function<std::int32_t(std::string&)>& call,
                                const std::function<void(const std::string&)>& failAll);
    // Whether Voyager holds the record sent (true) or still the record it
    // replaced (false), read back after its commit got no answer; nothing, with
    // the reason in `why`, when neither can be told.
    std::optional<bool> StoredAfterAll(run::RecordKind kind, const std::string& id, const std::string& sent,
                                       const std::string& held, std::string& why);
    // Removes the updated list and the before archive when the run left them empty.
    void DropEmptyUpdateFiles();
    // A record read through the reader; a Voyager that went away is waited for
    // once, as the update component's restart waits, before the run gives up.
    void ReadFromVoyager(const std::function<void()>& read);
    void AuthorityDebugging(const std::vector<std::string>& lines);

    RunInputs in_;
    const ProfileRecord& profile_;
    EngineFactory engineFactory_;
    Clock clock_;
    // When Perform began: the run's stamp is taken from this second on.
    std::time_t startTime_ = 0;
    std::unique_ptr<AuthorityEngine> engine_;
    std::chrono::milliseconds waitTick_{30'000};

    run::RunValues values_;
    // The run's stamp, held while the run lives (and its files with it).
    std::unique_ptr<run::RunStampClaim> claim_;
    run::RunFlags flags_;
    run::RunCounters counters_;
    ProgressWindowState progress_;
    bool progressShown_ = false;
    std::int64_t lastYield_ = 0;

    rda::RdaAssistantBibClass rda_;
    // What the run's record objects read from the profile's configuration, shared by them.
    std::shared_ptr<const RecordSettings> settings_;
    Utf8MarcRecordClass workRecord_;
    Utf8MarcRecordClass compareRecord_;

    run::OutputFileSet primaryAuthority_;
    run::OutputFileSet secondaryAuthority_;
    run::OutputFileSet bibliographic_;
    std::vector<std::unique_ptr<LibrarySet>> librarySets_;
    std::unique_ptr<BnaSeries> authorityBna_;
    std::unique_ptr<BnaSeries> engineBna_;
    std::unique_ptr<BnaSeries> bibliographicBna_;
    run::RunFile conversionErrors_;
    run::RunFile marcConversionErrorsText_;
    run::RunFile marcConversionErrorsMarc_;
    run::RunFile recordNumberIsOff_;
    run::RunFile emptyOutputRecords_;
    run::RunFile beforeArchive_;
    run::RunFile nonAccessMessages_;
    run::RunFile subfieldHProblem_;
    // The bibliographic pass's error trap: whether it is in force, and the record
    // text an error shows.
    struct {
        bool InForce = false;
        std::string WorkingText;
    } bibliographicTrap_;
    // Where the current record went.
    bool recordWritten_ = false;
    bool recordInErrorFile_ = false;
    // The bibliographic debugging file has been started in this run.
    bool debuggingStarted_ = false;
    struct DebugSetting {
        std::string File;  // the main settings file, found once per run
        bool Known = false;
        std::filesystem::file_time_type Time{};
        std::uintmax_t Size = 0;
        bool On = false;
    } debugSetting_;
    // Why the input file gave no records, for the report.
    std::string inputFileProblem_;

    run::VoyagerRunState voyager_;
    std::unique_ptr<ReriRevazoDuvov7> ownReader_;
    std::unique_ptr<VoyagerUpdater> updater_;
    std::unique_ptr<Utf8MarcRecordClass> contentRecord_;
    run::RunFile updateFailureAuthorityMarc_, updateFailureAuthorityText_;
    run::RunFile updateFailureBibliographicMarc_, updateFailureBibliographicText_;
    run::RunFile updatedInVoyager_;
    // A file of record IDs that would not open ends the run without its report.
    bool runAbandoned_ = false;
    // Why the run stopped before its end ("" when it did not).
    std::string failure_;
};

// The handler of the main window's Perform button: saves the profile and runs it.
// After a run that started the program ends; with `summary` the run's summary is
// written there.
enum class PerformOutcome { Refused, Finished, Failed };
class MainForm;
PerformOutcome PerformConversionRun(MainForm& form, std::ostream* summary = nullptr);

}  // namespace quillmark
