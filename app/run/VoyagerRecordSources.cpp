// The record sources that read Voyager: the lists of authority and bibliographic
// record IDs, and the collectors that first turn an ID range, a file of authority
// 010s or a date span into a temporary file of record IDs for a list to read.
// Outside values reach the database only as bound parameters.
#include <cerrno>
#include <cstring>
#include <set>

#include "app/run/ConversionRun.h"
#include "app/run/RecordSource.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/Prompts.h"
#include "platform/VbString.h"

namespace quillmark {
namespace {

constexpr std::int16_t kParamInput = 1;
constexpr std::int16_t kSqlInteger = 4;
constexpr std::int16_t kSqlVarchar = 12;

// One line of a text file without its line end (CR LF or LF).
bool ReadLine(std::istream& in, std::string& line) {
    if (!std::getline(in, line)) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

// The reader could not reach Voyager (after a lost connection it has connected
// afresh once already).
bool IsVoyagerUnavailable(const std::exception& e) {
    return std::string_view(e.what()).find(kVoyagerNotAvailable) != std::string_view::npos;
}

// A text of decimal digits as a number; nothing for any other text.
std::optional<std::int64_t> WholeNumber(const std::string& text) {
    const std::string t = vb::Trim(text);
    if (t.empty() || t.size() > 12) return std::nullopt;
    for (char c : t)
        if (c < '0' || c > '9') return std::nullopt;
    return std::stoll(t);
}

std::string DateText(int year, int month, int day) {
    char buffer[40];  // room for any int, so an optimised build sees no truncation
    std::snprintf(buffer, sizeof buffer, "%04d %02d %02d", year, month, day);
    return buffer;
}

// The day after the date, formatted "yyyy mm dd".
std::string DayAfter(const CalendarDate& date) {
    std::tm t{};
    t.tm_year = date.year - 1900;
    t.tm_mon = date.month - 1;
    t.tm_mday = date.day + 1;
    t.tm_hour = 12;
    std::mktime(&t);
    return DateText(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
}

}  // namespace

ReriRevazoDuvov7& ConversionRun::Reader() {
    if (in_.Reader != nullptr) return *in_.Reader;
    if (!ownReader_) {
        ownReader_ = std::make_unique<ReriRevazoDuvov7>();
        ownReader_->DSN(in_.Settings.DSN);
        ownReader_->TableNamePrefix(in_.Settings.TNP);
        ownReader_->uID(in_.Settings.UID);
        ownReader_->PWD(in_.Settings.PWD);
    }
    return *ownReader_;
}

bool ConversionRun::OpenIdFile(const std::string& path, std::ifstream& in, bool tellAction) {
    in.open(NativePath(path), std::ios::binary);
    if (in) return true;
    CurrentPrompts().Message("Error opening your file: " + path + "\n\n" + std::strerror(errno) +
                                 (tellAction ? "\n\nNo action taken." : ""),
                             kProgramTitle);
    runAbandoned_ = true;
    return false;
}

std::string ConversionRun::CollectorFile(run::RecordKind kind) {
    const bool authority = kind == run::RecordKind::Authority;
    const std::string path = RunFile(authority ? ".AuthRecordID.$$$" : ".BibRecordID.$$$");
    (authority ? values_.AuthorityIdFilePath : values_.BibliographicIdFilePath) = path;
    return path;
}

void ConversionRun::ReadFromVoyager(const std::function<void()>& read) {
    try {
        read();
        voyager_.ReaderHasRead = true;
        return;
    } catch (const std::exception& e) {
        // A setting that reaches no database is no outage: only a connection that
        // once served the run is waited for.
        if (!IsVoyagerUnavailable(e) || !voyager_.ReaderHasRead || flags_.RunCancelled) throw;
    }
    // As the update component's restart: a wait of three minutes (a cancel ends
    // it), then one more try, for which the reader connects afresh.
    YieldToWindows();
    WaitMinutes(3);
    YieldToWindows();
    read();
}

void ConversionRun::NoteIdNotRead(const std::string& id) {
    ++voyager_.IdsNotRead;
    if (voyager_.FirstIdNotRead.empty()) voyager_.FirstIdNotRead = id;
}

void ConversionRun::WriteIdProgress(const std::string& id) {
    // Past a record that failed to read, or whose update failed or was not tried,
    // the progress stays where it was, so that the next run takes that record again.
    if (!values_.SaveRangeProgress || !voyager_.FirstIdNotRead.empty() || !voyager_.FirstIdNotUpdated.empty()) return;
    const char* key = nullptr;
    switch (values_.Source) {
        case run::SourceKind::AuthorityIdRange: key = "AuthorityFrom"; break;
        case run::SourceKind::AuthorityFromNext: key = "AuthorityNext"; break;
        case run::SourceKind::BibliographicIdRange: key = "BibliographicFrom"; break;
        case run::SourceKind::BibliographicFromNext: key = "BibliographicNext"; break;
        default: return;
    }
    WriteIniString(in_.DetailsFile, values_.DetailsSectionName, key, id);
}

// A file of record IDs, one a line, each record then read from Voyager by its ID:
// the lines and the reading of the ID the two lists share.
class ConversionRun::IdListSource : public run::RecordSource {
public:
    // An authority list's line holds its ID before any TAB; a bibliographic list's
    // whole line is the ID.
    IdListSource(ConversionRun& run, run::RecordKind kind) : run_(run), kind_(kind) {}

    bool Next(run::SourcedRecord& entry) override {
        ConversionRun& r = run_;
        std::string line;
        std::string id;
        do {
            r.YieldToWindows();
            if (r.flags_.RunCancelled || !ReadLine(in_, line)) return false;
            id = kind_ == run::RecordKind::Authority ? line.substr(0, line.find('\t')) : line;
        } while (id.empty());
        entry = {};
        entry.Kind = kind_;
        entry.Id = id;
        r.values_.LastIdRead = id;
        return true;
    }

protected:
    // Reads the record the entry's ID names with `read`, which gives its text; a
    // record the reader could not read whole is refused (and never handled), and
    // Voyager out of reach ends the run.  False when the record was not read.
    template <typename Read>
    bool ReadById(run::SourcedRecord& entry, Read read) {
        ConversionRun& r = run_;
        const std::string& id = entry.Id;
        r.voyager_.IdInHand = id;
        r.voyager_.InHandRead = r.voyager_.InHandUpdated = false;
        try {
            entry.Text = read(r.Reader());
            r.voyager_.InHandRead = true;
            return true;
        } catch (const std::exception& e) {
            if (IsVoyagerUnavailable(e)) throw;
            r.NoteIdNotRead(id);
            r.voyager_.IdInHand.clear();
            entry.Fate = run::EntryFate::Refused;
            entry.Text = (kind_ == run::RecordKind::Authority ? "Authority record ID " : "Bibliographic record ID ") + id;
            entry.Refusal = e.what();
            return false;
        }
    }

    ConversionRun& run_;
    std::ifstream in_;

private:
    run::RecordKind kind_;
};

// A file of authority record IDs: one ID a line, before any TAB; each record read
// from Voyager by its ID.
class ConversionRun::AuthorityIdSource final : public IdListSource {
public:
    explicit AuthorityIdSource(ConversionRun& run) : IdListSource(run, run::RecordKind::Authority) {}
    bool Open() {
        run_.voyager_.IdLoopOwnsReadLabels = true;
        return run_.OpenIdFile(run_.values_.AuthorityIdFilePath, in_, true);
    }

    void Fetch(run::SourcedRecord& entry) override {
        ConversionRun& r = run_;
        const std::string& id = entry.Id;
        const bool read = ReadById(entry, [&](ReriRevazoDuvov7& reader) {
            r.ReadFromVoyager([&] { reader.RetrieveAuthRecord(id); });
            return reader.AuthRecord();
        });
        if (!read) return;
        if (entry.Text.empty()) {
            entry.Fate = run::EntryFate::NotFound;
            return;
        }
        r.progress_.VoyagerLines[3] = "Considering: " + id +
                                      (r.voyager_.LastChangedAuthorityId.empty()
                                           ? std::string{}
                                           : "; last changed: " + r.voyager_.LastChangedAuthorityId);
        r.ShowProgress();
    }

    void Done(const run::SourcedRecord& entry) override {
        ConversionRun& r = run_;
        if (entry.Fate == run::EntryFate::Handle) {
            if (r.Engine().GetRecordChanged()) r.voyager_.LastChangedAuthorityId = r.Engine().GetRecordId();
            r.WriteIdProgress(entry.Id);
        }
        r.voyager_.IdInHand.clear();
    }
};

// A file of bibliographic record IDs: the whole line is the ID; each record read
// from Voyager by its ID with its owning library.
class ConversionRun::BibliographicIdSource final : public IdListSource {
public:
    explicit BibliographicIdSource(ConversionRun& run) : IdListSource(run, run::RecordKind::Bibliographic) {}
    bool Open() {
        ConversionRun& r = run_;
        if (r.in_.Settings.TNP == "RADUR.") skipMarker_ = "\x1E  \x1F" "a(SFX)";
        r.voyager_.MultipleFormatHoldingsIds.insert("00ABCDE");
        if (r.in_.Settings.TNP == "RADUR.") {
            std::ifstream list(NativePath(JoinPath(r.profile_.FolderForConfiguration, "MultipleFormatHoldings.txt")),
                               std::ios::binary);
            std::string listed;
            while (list && ReadLine(list, listed)) r.voyager_.MultipleFormatHoldingsIds.insert(listed);
        }
        if (!r.OpenIdFile(r.values_.BibliographicIdFilePath, in_, true)) return false;
        r.voyager_.IdLoopOwnsReadLabels = true;
        return true;
    }

    void Fetch(run::SourcedRecord& entry) override {
        ConversionRun& r = run_;
        const std::string& id = entry.Id;
        // No 33X fields, $h or online 300 changes for a record whose holdings
        // have several formats.
        multipleFormats_ = r.voyager_.MultipleFormatHoldingsIds.count(id) > 0;
        if (multipleFormats_) {
            r.rda_.BibAdd33xFields(false);
            r.rda_.BibRemove245SubfieldH(false);
            r.rda_.BibRecastOnline300a(false);
        }
        const bool read = ReadById(entry, [&](ReriRevazoDuvov7& reader) {
            r.ReadFromVoyager([&] {
                reader.RetrieveBibRecord(id);
                entry.OwningLibrary = reader.BibOwningLibraryNumber();
            });
            return reader.BibRecord();
        });
        if (!read) return;
        if (!skipMarker_.empty() && entry.Text.find(skipMarker_) != std::string::npos) {
            entry.Fate = run::EntryFate::PassedOver;
        } else if (entry.Text.empty()) {
            entry.Fate = run::EntryFate::NotFound;
        } else {
            r.progress_.VoyagerLines[3] = "Considering: " + id +
                                          (r.voyager_.LastChangedBibliographicId.empty()
                                               ? std::string{}
                                               : "; last changed: " + r.voyager_.LastChangedBibliographicId);
            r.ShowProgress();
            entry.LastChanged = r.voyager_.LastChangedBibliographicId;
        }
    }

    void Done(const run::SourcedRecord& entry) override {
        ConversionRun& r = run_;
        if (entry.Fate == run::EntryFate::Handle) {
            r.voyager_.LastChangedBibliographicId =
                r.profile_.MakeChangesToAccessFields && r.Engine().GetRecordChanged() ? r.Engine().GetRecordId()
                                                                                      : entry.LastChanged;
            r.WriteIdProgress(entry.Id);
        }
        r.voyager_.IdInHand.clear();
        if (multipleFormats_) {
            r.rda_.BibAdd33xFields(r.profile_.Rda3xxFields);
            r.rda_.BibRemove245SubfieldH(r.profile_.Delete245h);
            r.rda_.BibRecastOnline300a(r.profile_.Rda300Electronic);
        }
    }

private:
    // With the table-name prefix "RADUR.", a record with a field of blank
    // indicators whose first subfield is $a beginning "(SFX)" is left alone.
    std::string skipMarker_;
    bool multipleFormats_ = false;
};

void ConversionRun::ReadAuthorityIdFile() {
    AuthorityIdSource source(*this);
    if (source.Open()) ReadRecords(source);
}

void ConversionRun::ReadBibliographicIdFile() {
    BibliographicIdSource source(*this);
    if (source.Open()) ReadRecords(source);
}

void ConversionRun::ReadIdRange(run::RecordKind kind, const std::string& low, std::string high) {
    const bool authority = kind == run::RecordKind::Authority;
    const auto captions = progress_.CountCaptions;
    progress_.CountCaptions = {"Find record numbers", "", "", ""};
    ShowProgress();
    ReriRevazoDuvov7& reader = Reader();
    const std::string table = reader.TableNamePrefix() + (authority ? "AUTH_MASTER" : "BIB_MASTER");
    const std::string column = authority ? "AUTH_ID" : "BIB_ID";

    // The bounds must be whole numbers: they go to the database as numbers.
    const auto lowNumber = WholeNumber(low);
    auto highNumber = WholeNumber(high);
    if (!lowNumber || !highNumber) {
        progress_.CountCaptions = captions;
        inputFileProblem_ = "The range " + low + " to " + high + " is not a range of record IDs; nothing was read.";
        return;
    }
    std::int16_t set = 0;
    reader.ExecuteSQL("SELECT MAX(" + column + ") FROM " + table, set);
    if (reader.GetNextRow(set)) {
        if (const auto highest = WholeNumber(reader.CurrentRow(set, 1));
            highest && (high == "999999999" || *highNumber > *highest)) {
            highNumber = highest;
            high = std::to_string(*highest);
        }
    }
    run::RunFile out;
    out.Name(CollectorFile(kind));
    out.Open();
    // In ID order, so that the progress written back resumes where the run stopped.
    reader.BindParameter(1, kParamInput, kSqlInteger, *lowNumber);
    reader.BindParameter(2, kParamInput, kSqlInteger, *highNumber);
    reader.ExecuteSQL("SELECT " + column + " FROM " + table + " WHERE " + column + " BETWEEN ? AND ? ORDER BY " +
                          column,
                      set);
    voyager_.IdsCollected = 0;
    while (reader.GetNextRow(set)) {
        const std::string id = reader.CurrentRow(set, 1);
        if (id.empty()) break;
        YieldToWindows();
        // No more IDs than the review limit: the rest is for the next run.
        if (values_.MaxInspected > 0 && voyager_.IdsCollected >= values_.MaxInspected) {
            voyager_.ReviewLimitReached = true;
            voyager_.FirstIdNotCollected = id;
            break;
        }
        ++voyager_.IdsCollected;
        if (voyager_.IdsCollected % 50'000 == 0) {
            (authority ? progress_.AuthRecordsRead : progress_.BibRecordsRead) =
                "Read: " + std::to_string(voyager_.IdsCollected);
            ShowProgress();
        }
        out.WriteLine(id);
    }
    out.Close();
    progress_.CountCaptions = captions;
    ShowProgress();
    if (authority)
        ReadAuthorityIdFile();
    else
        ReadBibliographicIdFile();
}

void ConversionRun::ReadLccnFile() {
    const auto captions = progress_.CountCaptions;
    progress_.CountCaptions = {"Convert 010s", "", "", ""};
    ShowProgress();
    std::ifstream in;
    if (!OpenIdFile(values_.Authority010FilePath, in, false)) return;
    ReriRevazoDuvov7& reader = Reader();
    run::RunFile out;
    out.Name(CollectorFile(run::RecordKind::Authority));
    out.Open();
    std::set<std::string> written;
    std::int64_t lines = 0;
    std::int16_t set = 0;
    std::string line;
    while (ReadLine(in, line)) {
        YieldToWindows();
        ++lines;
        if (lines % 100 == 0) {
            progress_.AuthRecordsRead = "Read: " + std::to_string(lines);
            ShowProgress();
        }
        if (line.empty()) continue;
        try {
            reader.SearchStandardNumber("A", "010", "a", line, set, false);
        } catch (const std::exception& e) {
            // The line's records are not read: the error file says which and why.
            if (!conversionErrors_.IsOpen()) conversionErrors_.Name(RunFile(".AuthConversionError.txt"));
            conversionErrors_.WriteLine(std::string(42, '*'));
            conversionErrors_.WriteLine("Error on search for the authority records of an 010");
            conversionErrors_.WriteLine("Line " + std::to_string(lines) + " of the file of 010s: " + line);
            conversionErrors_.WriteLine(e.what());
            conversionErrors_.WriteLine();
            ++voyager_.LccnLinesNotSearched;
            continue;
        }
        while (reader.GetNextRow(set)) {
            const std::string id = reader.CurrentRow(set, 1);
            if (id.empty()) break;
            YieldToWindows();
            if (written.insert(id).second) out.WriteLine(id);
        }
    }
    out.Close();
    progress_.CountCaptions = captions;
    ShowProgress();
    ReadAuthorityIdFile();
}

void ConversionRun::ReadDateRange(run::RecordKind kind, const CalendarDate& fromDate, const CalendarDate& toDate) {
    const bool authority = kind == run::RecordKind::Authority;
    const std::string from = DateText(fromDate.year, fromDate.month, fromDate.day);
    const std::string after = DayAfter(toDate);
    if (!conversionErrors_.IsOpen())
        conversionErrors_.Name(RunFile(authority ? ".AuthConversionError.txt" : ".BibConversionError.txt"));
    ReriRevazoDuvov7& reader = Reader();
    const std::string column = authority ? "AUTH_ID" : "BIB_ID";
    const std::string table = reader.TableNamePrefix() + (authority ? "AUTH_HISTORY" : "BIB_HISTORY");
    run::RunFile out;
    out.Name(CollectorFile(kind));
    out.Open();
    std::int16_t set = 0;
    reader.BindParameter(1, kParamInput, kSqlVarchar, from);
    reader.BindParameter(2, kParamInput, kSqlVarchar, after);
    reader.ExecuteSQL("SELECT DISTINCT " + column + " FROM " + table +
                          " WHERE ACTION_DATE BETWEEN TO_DATE(?, 'yyyy mm dd') AND TO_DATE(?, 'yyyy mm dd') ORDER BY " +
                          column,
                      set);
    while (reader.GetNextRow(set)) {
        const std::string id = reader.CurrentRow(set, 1);
        if (id.empty()) break;
        YieldToWindows();
        ++voyager_.IdsCollected;
        out.WriteLine(id);
    }
    out.Close();
    if (authority)
        ReadAuthorityIdFile();
    else
        ReadBibliographicIdFile();
}

void ConversionRun::WriteNextId() {
    const bool authority = values_.Source == run::SourceKind::AuthorityFromNext;
    if (!authority && values_.Source != run::SourceKind::BibliographicFromNext) return;
    // A record that failed to read, whose update failed or was not tried, or
    // that the run stopped at, is taken again by the next run.
    std::optional<std::int64_t> first;
    for (const std::string* id : {&voyager_.FirstIdNotRead, &voyager_.FirstIdNotUpdated, &voyager_.StoppedAtId})
        if (const auto n = WholeNumber(*id); n && (!first || *n < *first)) first = n;
    std::string next = first ? std::to_string(*first) : std::string();
    if (next.empty()) {
        const auto last = WholeNumber(values_.LastIdRead);
        if (!last || *last <= 0) return;
        next = std::to_string(*last + 1);
    }
    WriteIniString(in_.DetailsFile, values_.DetailsSectionName, authority ? "AuthorityNext" : "BibliographicNext",
                   next);
    voyager_.NextIdStored = next;
}

std::vector<std::string> ConversionRun::VoyagerReportLines() const {
    std::vector<std::string> lines;
    if (voyager_.ReviewLimitReached)
        lines.push_back("* The range stopped at the review limit of " + std::to_string(values_.MaxInspected) +
                        " record IDs; record ID " + voyager_.FirstIdNotCollected + " and those after it were not read");
    if (voyager_.IdsNotRead > 0)
        lines.push_back("* " + std::to_string(voyager_.IdsNotRead) +
                        " records could not be read from Voyager (see the conversion-error file); the first is " +
                        voyager_.FirstIdNotRead);
    if (voyager_.LccnLinesNotSearched > 0)
        lines.push_back("* " + std::to_string(voyager_.LccnLinesNotSearched) +
                        " lines of the file of 010s could not be searched (see the conversion-error file)");
    if (voyager_.UpdatesNotVerified > 0)
        lines.push_back("* " + std::to_string(voyager_.UpdatesNotVerified) +
                        " records were updated in Voyager but did not read back as sent, or could not be read back (see " +
                        RunFile(".UpdatedInVoyager.txt") + ")");
    if (!voyager_.StoppedAtId.empty())
        lines.push_back("* The run stopped at record ID " + voyager_.StoppedAtId + ", which was read from Voyager and " +
                        (voyager_.StoppedAtUpdated ? "updated there" : "not updated"));
    if (!voyager_.StoppedBecause.empty()) lines.push_back("* THE RUN STOPPED: " + voyager_.StoppedBecause);
    if (const std::int64_t notUpdated = counters_.AuthorityUpdateFailures + counters_.BibliographicUpdateFailures;
        values_.ProductionRun && notUpdated > 0)
        lines.push_back("* " + std::to_string(notUpdated) +
                        " changed records were NOT updated in Voyager (see the update-failure files)" +
                        (flags_.UpdatesDiscontinued ? "; updating was discontinued" : ""));
    if (!voyager_.NextIdStored.empty())
        lines.push_back("* The next run starts at record ID " + voyager_.NextIdStored);
    return lines;
}

}  // namespace quillmark
