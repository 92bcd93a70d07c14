// The run's one record loop: every entry of the chosen record source counted and
// accounted for, each record sent to its pass under the one error trap; and the
// checks a record of a file passes before it: its MARCXML form, its leader/09, its
// load and its type.
#include <algorithm>

#include "app/run/ConversionRun.h"
#include "app/run/HeldRecord.h"
#include "app/run/RawRecordCleanUp.h"
#include "app/run/RecordSource.h"
#include "marc/Leader.h"
#include "marc/StrayOctets.h"

namespace quillmark {

namespace {

// The record built from MARCXML in `work`, and written as `written`, taken as
// loaded from that text where a load of it gives the same record; false when it
// is to be loaded.  A record whose building gave `work` order tables of its own
// (a format whose table the run's settings leave empty) shares the run's again
// first, as a load never gives it tables of its own.
bool TakenAsLoaded(Utf8MarcRecordClass& work, const std::shared_ptr<const RecordSettings>& settings,
                   const std::string& written) {
    if (work.Settings() != settings) {
        work.MarcRecordIn(std::string());
        work.UseSettings(settings);
        return false;
    }
    return work.TakeWrittenAsLoaded(written);
}

}  // namespace

void ConversionRun::ReadRecords(run::RecordSource& source) {
    run::SourcedRecord entry;
    while (source.Next(entry)) {
        ++counters_.RecordsRead;
        ShowRecordsRead(entry);
        source.Fetch(entry);
        switch (entry.Fate) {
            case run::EntryFate::Handle:
                HandleRecord(entry);
                break;
            case run::EntryFate::BeforeWanted:
                ++counters_.RecordsBeforeFirstWanted;
                break;
            case run::EntryFate::NotFound:
                ++counters_.RecordIdsNotFound;
                break;
            case run::EntryFate::PassedOver:
                ++counters_.RecordsOfOtherTypes;
                break;
            case run::EntryFate::Refused:
                recordInErrorFile_ = false;
                WriteConversionError(entry.Kind.value_or(run::RecordKind::Bibliographic), entry.Text, entry.Refusal,
                                     true);
                ++counters_.RecordsInErrorFiles;
                break;
        }
        source.Done(entry);
    }
}

void ConversionRun::ShowRecordsRead(const run::SourcedRecord& entry) {
    // The passes count the records of a file as they see them; a list of IDs
    // shows its own count, with the number of IDs collected for it.
    if (!voyager_.IdLoopOwnsReadLabels || !entry.Kind) return;
    (*entry.Kind == run::RecordKind::Authority ? progress_.AuthRecordsRead : progress_.BibRecordsRead) =
        std::to_string(counters_.RecordsRead) +
        (voyager_.IdsCollected > 0 ? " of " + std::to_string(voyager_.IdsCollected) : "");
    ShowProgress();
}

void ConversionRun::HandleRecord(run::SourcedRecord& entry) {
    recordWritten_ = false;
    recordInErrorFile_ = false;
    // What an error shows: the record as its checks have left it so far, taken
    // for the kind its source or its leader says.
    run::RecordKind kind = entry.Kind.value_or(run::RecordKind::Bibliographic);
    std::string record = entry.Text;
    try {
        if (entry.Kind)
            PassVoyagerRecord(entry);
        else
            PassFileRecord(entry, kind, record);
    } catch (const std::exception& e) {
        // A failure inside one record's pass costs that record only; a run file
        // that cannot be written ends the run.
        if (run::IsRunFileFailure(e)) throw;
        WriteConversionError(kind, record, e.what());
    }
    voyager_.ArchiveCopy.clear();
    if (recordInErrorFile_)
        ++counters_.RecordsInErrorFiles;
    else if (recordWritten_)
        ++counters_.RecordsWritten;
    else
        ++counters_.RecordsLeftOut;
}

void ConversionRun::PassVoyagerRecord(run::SourcedRecord& entry) {
    const std::string& record = entry.Text;
    if (!compareRecord_.IsMarc(record)) {
        WriteConversionError(*entry.Kind, record, compareRecord_.IsMarcErrorText());
    } else if (*entry.Kind == run::RecordKind::Authority) {
        ProcessAuthorityRecord(record);
    } else {
        std::string text = record;
        if (profile_.VoyagerNoUpdateIf035OnlyChange) {
            std::vector<std::string> notes;
            run::MaskVoyagerId035(text, compareRecord_, &notes);
            for (const std::string& note : notes) WriteRecordWarning(record, note);
            if (text != record) voyager_.ArchiveCopy = record;
        }
        ProcessBibliographicRecord(text, entry.OwningLibrary, entry.LastChanged);
    }
}

void ConversionRun::NoteWindows1252Record() {
    constexpr std::size_t kListed = 100;
    if (values_.Windows1252Records.size() >= kListed) {
        ++values_.Windows1252RecordsNotListed;
        return;
    }
    std::string id;
    if (workRecord_.FldFindFirst("001")) id = workRecord_.FldText();
    values_.Windows1252Records.push_back("record " + std::to_string(counters_.RecordsRead) + " of the file (001 " +
                                         id + ")");
}

void ConversionRun::PassFileRecord(run::SourcedRecord& entry, run::RecordKind& kind, std::string& record) {
    using run::RecordKind;
    const std::string& read = entry.Text;
    const xml::MarcXmlRecord* xmlRecord = entry.Xml;
    // What a MARCXML record's read warned of, before the load's own warnings.
    std::vector<LoadWarning> warnings;
    if (xmlRecord != nullptr) {
        // A MARCXML record element is built straight into the work record (UTF-8)
        // before any pass sees it; written raw it would corrupt a MARC file.
        workRecord_.XmlRecordIn(*xmlRecord);
        if (workRecord_.Leader().empty()) {
            WriteConversionError(RecordKind::Bibliographic, read,
                                 "This MARCXML record element has no leader, so it cannot be read as a "
                                 "MARC record. The record was not handled.");
            return;
        }
        // A field its read left out would be missing from the record written,
        // as from the ISO 2709 load.
        kind = run::KindByLeader(workRecord_.Leader());
        if (RefusedAsLoadedIncompletely(kind, read, workRecord_)) return;
        warnings = workRecord_.LoadWarnings();
        record = workRecord_.MarcRecordOut();
    }
    // MARC-8 text under a leader/09 that says UTF-8 would be read as
    // Windows-1252 into other letters: the record goes to the error file as read.
    if (record.size() > 9 && record[9] == 'a' && NonUtf8OctetsAreMarc8Marks(record)) {
        WriteConversionError(run::KindByLeader(record), read,
                             "leader/09 says UTF-8 but the text is MARC-8: the record was not converted or "
                             "written.",
                             true);
        return;
    }
    // The load checks the record and repairs a leader that lost characters;
    // what it drops or repairs is noted with the record's number and 001.  A
    // record built from MARCXML is that load's record already, with the text
    // written of it as its text, unless the load would change it (a field put
    // in another place, a character decomposed, a 035 left out, U+02BE read
    // as U+02BC): such a record is loaded from the text written.
    if (xmlRecord == nullptr || !TakenAsLoaded(workRecord_, settings_, record)) workRecord_.MarcRecordIn(record);
    if (workRecord_.MarcRecordIn().empty()) {
        kind = run::KindByLeader(record);
        WriteConversionError(kind, record,
                             record.empty() ? std::string("The record is empty.") : workRecord_.IsMarcErrorText());
        return;
    }
    record = workRecord_.MarcRecordIn();
    const char type = record[6];
    kind = run::KindByLeader(record);
    if (kind == RecordKind::Bibliographic && !leader::IsBibliographicType(type)) {
        // Written nowhere else, the record would disappear from the run.
        WriteConversionError(RecordKind::Bibliographic, read,
                             "The record is neither an authority nor a bibliographic record (leader/06 \"" +
                                 std::string(1, type) + "\"); it was not handled.",
                             true);
        return;
    }
    // A load that left out or cut a field would write the record without it.
    if (RefusedAsLoadedIncompletely(kind, read, workRecord_)) return;
    warnings.insert(warnings.end(), workRecord_.LoadWarnings().begin(), workRecord_.LoadWarnings().end());
    if (!warnings.empty()) {
        std::string notes;
        for (const LoadWarning& w : warnings) {
            if (!notes.empty()) notes += run::kCrLf;
            notes += w.Text;
        }
        WriteRecordWarning(record, notes);
        ++counters_.RecordsWithLoadWarnings;
        if (std::any_of(warnings.begin(), warnings.end(),
                        [](const LoadWarning& w) { return w.Kind == LoadWarningKind::Windows1252Read; }))
            NoteWindows1252Record();
    }
    // The work record holds the record as its load left it: the passes start from it.
    run::HeldRecord input(workRecord_);
    input.Set(record, run::HeldRecord::Hold::AsLoaded);
    if (kind == RecordKind::Authority) {
        ProcessAuthorityRecord(input);
        return;
    }
    if (values_.VoyagerConfigured && profile_.VoyagerNoUpdateIf035OnlyChange) {
        std::string text = record;
        std::vector<std::string> notes;
        run::MaskVoyagerId035(text, compareRecord_, &notes);
        for (const std::string& note : notes) WriteRecordWarning(record, note);
        if (text != record) {
            voyager_.ArchiveCopy = record;
            input.Set(std::move(text), run::HeldRecord::Hold::Nothing);
        }
    }
    std::string lastChanged;
    ProcessBibliographicRecord(input, "", lastChanged);
}

}  // namespace quillmark
