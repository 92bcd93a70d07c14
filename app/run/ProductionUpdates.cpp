// Production updates: changed records handed to the Voyager update component,
// with the connection made once, the record's state in Voyager read again, the
// failure files, the restart after a lost connection and the update limit.
//
// Safety: a record goes to Voyager only when its content differs from the record
// Voyager holds, only when Voyager still holds the record the run read, and never
// when the record read was odd (more octets than its leader says, no master
// row).  An update once committed is listed as updated with its before-image
// and what its read-back said: one that reads back otherwise than sent stops
// every further update, one that cannot be read back is not verified.
//
// What was committed is on record first: the before-image and the record's line
// in the updated list are in the file system before the update is sent, so that
// the program killed at any instant leaves every record it updated listed with
// its before-image (the one in flight listed as "updated, not verified").  An
// update whose commit got no answer stays so listed until the record, read
// back, shows whether Voyager stored it.  A record not updated is listed with
// the component's result and its reason.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "app/run/ConversionRun.h"
#include "app/run/RawRecordCleanUp.h"
#include "platform/Error.h"
#include "platform/Paths.h"
#include "platform/VbString.h"
#include "voyager/VoyagerUpdaterStandIn.h"

namespace quillmark {
namespace {

// A number with the blank that stands for its sign.
std::string Signed(std::int64_t n) { return n < 0 ? std::to_string(n) : " " + std::to_string(n); }

std::optional<std::int32_t> RecordId(const std::string& text) {
    const std::string t = vb::Trim(text);
    if (t.empty() || t.size() > 9) return std::nullopt;
    for (char c : t)
        if (c < '0' || c > '9') return std::nullopt;
    return static_cast<std::int32_t>(std::stol(t));
}

// A date value (days from 30 December 1899, the time of day as the fraction) in
// the one form the debugging lines give dates: "yyyy-mm-dd hh:nn:ss".
std::string DateValueText(double value) {
    const long long seconds = std::llround(value * 86400.0);
    long long days = seconds / 86400;
    long long secondOfDay = seconds % 86400;
    if (secondOfDay < 0) {
        secondOfDay += 86400;
        --days;
    }
    // Howard Hinnant's civil_from_days, from the epoch 1970-01-01 (day 25569).
    const long long z = days - 25569 + 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    const long long d = doy - (153 * mp + 2) / 5 + 1;
    const long long m = mp < 10 ? mp + 3 : mp - 9;
    const long long y = yoe + era * 400 + (m <= 2);
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%04lld-%02lld-%02lld %02lld:%02lld:%02lld", y, m, d, secondOfDay / 3600,
                  secondOfDay / 60 % 60, secondOfDay % 60);
    return buffer;
}

[[noreturn]] void CannotWrite(const std::string& path, const std::string& why) {
    throw Error(ErrorCode::RunFileNotOpened, "RunFile", "Cannot write the file " + path + ": " + why);
}

std::uintmax_t FileLength(const std::string& path) {
    std::error_code error;
    const std::uintmax_t length = std::filesystem::file_size(NativePath(path), error);
    if (error) CannotWrite(path, error.message());
    return length;
}

// Appends the text to the run file and closes it, so that the text is in the
// file system when this returns: no kill of the program loses it.  The file's
// first use in the run creates it.  Gives the file's length before the text.
std::uintmax_t AppendThrough(run::RunFile& file, const std::string& path, std::string_view text) {
    const bool first = file.Path().empty();
    const std::uintmax_t before = first ? 0 : FileLength(path);
    file.Name(path, !first);
    file.Write(text);
    file.Close();
    if (FileLength(path) != before + text.size()) CannotWrite(path, "the text was not written whole");
    return before;
}

// Cuts the file back to the length it had.
void CutBack(const std::string& path, std::uintmax_t length) {
    std::error_code error;
    std::filesystem::resize_file(NativePath(path), length, error);
    if (error) CannotWrite(path, error.message());
}

// A message on one line of a list: the driver's messages may hold line breaks.
std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\r' || c == '\n') c = ' ';
    return text;
}

// What the line of an update in flight says until Voyager answers.
constexpr const char* kNoAnswerYet = "updated, not verified: sent to Voyager, no answer yet";

std::string UpdatedLine(const run::UpdateInFlight& flight, const std::string& readBack) {
    return flight.Id + "\t" + (flight.Kind == run::RecordKind::Authority ? "A" : "B") + (readBack.empty() ? "" : "\t" + OneLine(readBack)) +
           "\r\n";
}

}  // namespace

std::unique_ptr<VoyagerUpdater> ConversionRun::MakeUpdater() {
    if (in_.UpdaterFactory) return in_.UpdaterFactory();
    return std::make_unique<VoyagerUpdaterStandIn>(
        VoyagerDatabaseTarget{in_.Settings.DSN, in_.Settings.UID, in_.Settings.PWD, in_.Settings.TNP});
}

bool ConversionRun::ConnectUpdater(std::int32_t* failure) {
    if (voyager_.UpdaterConnected) return true;
    if (!updater_) updater_ = MakeUpdater();
    std::int32_t result = -1;
    try {
        updater_->Connect(in_.Settings.INI, in_.Settings.Signon, in_.Settings.Password, result);
    } catch (const std::exception& e) {
        voyager_.UpdateErrorText = e.what();
        result = -1;
    }
    if (result != 0) {
        if (failure != nullptr) *failure = result;
        if (voyager_.UpdateErrorText.empty())
            voyager_.UpdateErrorText = "the update component could not connect (result " + std::to_string(result) + ")";
        flags_.UpdatesDiscontinued = true;
        return false;
    }
    voyager_.UpdaterConnected = true;
    return true;
}

Utf8MarcRecordClass& ConversionRun::ContentRecord() {
    if (!contentRecord_) {
        contentRecord_ = std::make_unique<Utf8MarcRecordClass>();
        contentRecord_->CharacterSetIn("U");
        contentRecord_->CharacterSetOut("U");
        contentRecord_->FldOrderFolder(profile_.FolderForConfiguration);
    }
    return *contentRecord_;
}

bool ConversionRun::SameContent(const std::string& a, const std::string& b) {
    if (a == b) return true;
    ContentRecord();
    try {
        contentRecord_->MarcRecordIn(a);
        const std::string first = contentRecord_->MarcRecordOut();
        contentRecord_->MarcRecordIn(b);
        return !first.empty() && first == contentRecord_->MarcRecordOut();
    } catch (const std::exception&) {
        return false;
    }
}

void ConversionRun::AuthorityDebugging(const std::vector<std::string>& lines) {
    run::RunFile file;
    file.Name(RunFile(".Authority.Error.Debugging.txt"), true);
    for (const std::string& line : lines) file.WriteLine(line);
    file.Close();
}

void ConversionRun::RecordUpdateFailure(run::RecordKind kind, const std::string& record, const std::string& id,
                                        const std::string& resultText) {
    const bool authority = kind == run::RecordKind::Authority;
    run::RunFile& marc = authority ? updateFailureAuthorityMarc_ : updateFailureBibliographicMarc_;
    run::RunFile& text = authority ? updateFailureAuthorityText_ : updateFailureBibliographicText_;
    if (!marc.IsOpen()) {
        const std::string kind = authority ? "Authority" : "Bibliographic";
        marc.Name(RunFile(".UpdateFailure." + kind + ".mrc"));
        text.Name(RunFile(".UpdateFailure." + kind + ".txt"));
        marc.Open();
        text.Open();
    }
    marc.Write(record);
    text.WriteLine(id + "\t" + (authority ? "A" : "B") + "\t" + OneLine(resultText));
    ++(authority ? counters_.AuthorityUpdateFailures : counters_.BibliographicUpdateFailures);
    // The next run starts no later than this record, so that it is tried again.
    if (voyager_.FirstIdNotUpdated.empty()) voyager_.FirstIdNotUpdated = voyager_.IdInHand.empty() ? id : voyager_.IdInHand;
}

run::UpdateInFlight ConversionRun::ListUpdateInFlight(run::RecordKind kind, const std::string& id,
                                                      const std::string& archive) {
    run::UpdateInFlight flight;
    flight.Kind = kind;
    flight.Id = id;
    if (profile_.CreateBeforeArchiveFile) {
        flight.ArchiveLength = AppendThrough(beforeArchive_, RunFile(".BeforeArchive.mrc"), archive);
        flight.Archived = true;
    }
    flight.ListLength = AppendThrough(updatedInVoyager_, RunFile(".UpdatedInVoyager.txt"),
                                      UpdatedLine(flight, kNoAnswerYet));
    return flight;
}

void ConversionRun::WithdrawUpdate(const run::UpdateInFlight& flight) {
    CutBack(RunFile(".UpdatedInVoyager.txt"), flight.ListLength);
    if (flight.Archived) CutBack(RunFile(".BeforeArchive.mrc"), flight.ArchiveLength);
}

void ConversionRun::RecordUpdateSuccess(const run::UpdateInFlight& flight, const std::string& readBack) {
    // Counted first: the counts are the database's, whatever the files below.
    if (!readBack.empty()) ++voyager_.UpdatesNotVerified;
    ++voyager_.RecordsSinceRestart;
    std::int64_t& updates = flight.Kind == run::RecordKind::Authority ? counters_.AuthorityUpdates : counters_.BibliographicUpdates;
    ++updates;
    if (voyager_.IdInHand == flight.Id) voyager_.InHandUpdated = true;
    if (updates >= values_.MaxUpdates) {
        flags_.RunCancelled = true;
        flags_.UpdateLimitReached = true;
    }
    // A committed update is listed whatever its read-back says; what it says
    // follows on the line, in place of the line written before the update.  The
    // line is cut back only as far as the two agree (the record's number and kind
    // at least), so that the program killed at any instant leaves the record listed:
    // at worst its line lacks its line end, or the read-back.
    const std::string path = RunFile(".UpdatedInVoyager.txt");
    const std::string before = UpdatedLine(flight, kNoAnswerYet);
    const std::string line = UpdatedLine(flight, readBack);
    const std::size_t agreed =
        static_cast<std::size_t>(std::mismatch(line.begin(), line.end(), before.begin(), before.end()).first - line.begin());
    CutBack(path, flight.ListLength + agreed);
    AppendThrough(updatedInVoyager_, path, std::string_view(line).substr(agreed));
}

void ConversionRun::DropEmptyUpdateFiles() {
    // A run whose every update was withdrawn has listed and archived nothing:
    // no empty file is left to look like a list.
    for (run::RunFile* file : {&updatedInVoyager_, &beforeArchive_}) {
        if (file->Path().empty() || file->IsOpen()) continue;
        std::error_code error;
        if (std::filesystem::file_size(NativePath(file->Path()), error) != 0 || error) continue;
        std::filesystem::remove(NativePath(file->Path()), error);
        if (!error) file->Name("");
    }
}

bool ConversionRun::CheckBeforeUpdate(run::RecordKind kind, const std::string& id, const std::string& asRead,
                                      const std::string& record) {
    const bool authority = kind == run::RecordKind::Authority;
    ReriRevazoDuvov7& reader = Reader();
    const std::string current = authority ? reader.AuthRecord() : reader.BibRecord();
    if (current.empty()) {
        RecordUpdateFailure(kind, record, id, "no such record in Voyager");
        return false;
    }
    // Nothing to write when Voyager already holds this content.
    if (SameContent(current, record)) {
        ++counters_.UpdatesNotNeeded;
        return false;
    }
    // Only the record the run read may be replaced: a record from a file, or one
    // changed in Voyager since, is left as Voyager holds it.
    bool readAsHeld = SameContent(current, asRead);
    if (!readAsHeld && !authority && profile_.VoyagerNoUpdateIf035OnlyChange) {
        // The bibliographic pass got the record with its 035 of the 001 masked.
        std::string masked = current;
        run::MaskVoyagerId035(masked, ContentRecord());
        readAsHeld = SameContent(masked, asRead);
    }
    if (!readAsHeld) {
        RecordUpdateFailure(kind, record, id, "the record in Voyager is not the record read");
        return false;
    }
    return true;
}

std::string ConversionRun::ReadBackFromVoyager(run::RecordKind kind, const std::string& id) {
    const bool authority = kind == run::RecordKind::Authority;
    ReriRevazoDuvov7& reader = Reader();
    if (authority) {
        reader.RetrieveAuthRecord(id);
        return reader.AuthRecord();
    }
    reader.RetrieveBibRecord(id);
    return reader.BibRecord();
}

std::string ConversionRun::CheckAfterUpdate(run::RecordKind kind, const std::string& id, const std::string& record) {
    std::string stored;
    try {
        stored = ReadBackFromVoyager(kind, id);
    } catch (const std::exception& e) {
        return std::string("updated, not verified: ") + e.what();
    }
    if (stored == record) return "";
    // The component said done but the record reads back otherwise: no further
    // record is trusted to it.
    flags_.UpdatesDiscontinued = true;
    return "updated, but the record read back differs";
}

bool ConversionRun::RestartAfterError(run::RecordKind kind, const std::string& message) {
    const bool authority = kind == run::RecordKind::Authority;
    voyager_.UpdateErrorText = message;
    const std::string kept = progress_.VoyagerLines[3];
    if (authority) {
        progress_.VoyagerLines[3] = "HIT A ROUGH PATCH. ATTEMPTING RE-START";
        ShowProgress();
        AuthorityDebugging({std::string(34, '*'), "Abort message: " + message,
                            "Records since last error: " + Signed(voyager_.RecordsSinceRestart) +
                                "; abort reconstructions: " + Signed(voyager_.UpdaterRestarts)});
    }
    bool restarted = false;
    if (message.find(kVoyagerNotAvailable) != std::string::npos && voyager_.RecordsSinceRestart >= 6) {
        voyager_.RecordsSinceRestart = 0;
        updater_.reset();
        YieldToWindows();
        WaitMinutes(3);
        YieldToWindows();
        updater_ = MakeUpdater();
        YieldToWindows();
        std::int32_t result = -1;
        try {
            updater_->Connect(in_.Settings.INI, in_.Settings.Signon, in_.Settings.Password, result);
        } catch (const std::exception&) {
            result = -1;
        }
        if (result == 0) {
            voyager_.UpdaterConnected = true;
            ++voyager_.UpdaterRestarts;
            if (authority)
                AuthorityDebugging({"Resuming with " + Signed(voyager_.UpdaterRestarts) + " abort reconstructions"});
            restarted = true;
        } else {
            voyager_.UpdaterConnected = false;
            if (authority) {
                progress_.VoyagerLines[3] = kept;
                ShowProgress();
            }
        }
    }
    if (!restarted) {
        if (authority) AuthorityDebugging({"ALL UPDATES FAIL"});
        flags_.UpdatesDiscontinued = true;
    }
    return restarted;
}

std::optional<bool> ConversionRun::StoredAfterAll(run::RecordKind kind, const std::string& id, const std::string& sent,
                                                  const std::string& held, std::string& why) {
    std::string stored;
    try {
        stored = ReadBackFromVoyager(kind, id);
    } catch (const std::exception& e) {
        why = std::string("the record could not be read back: ") + e.what();
        return std::nullopt;
    }
    if (stored == sent) return true;
    if (stored == held) return false;
    why = "the record read back is neither the one sent nor the one replaced";
    return std::nullopt;
}

void ConversionRun::UpdateThroughComponent(const run::UpdateInFlight& flight, const std::string& record,
                                           const std::string& held,
                                           const std::function<std::int32_t(std::string&)>& call,
                                           const std::function<void(const std::string&)>& failAll) {
    const run::RecordKind kind = flight.Kind;
    for (;;) {
        std::string why;
        std::int32_t result = -1;
        try {
            result = call(why);
        } catch (const Error& e) {
            if (e.Number() != static_cast<int>(ErrorCode::VoyagerCommitUnknown)) {
                if (RestartAfterError(kind, e.what())) continue;
                WithdrawUpdate(flight);
                failAll("");
                return;
            }
            // The commit got no answer: the record stays listed, "not verified",
            // until reading it back (after the restart policy's new connection)
            // says what became of it.
            const bool restarted = RestartAfterError(kind, e.what());
            std::string unknown;
            const std::optional<bool> stored = StoredAfterAll(kind, flight.Id, record, held, unknown);
            if (stored == true) {
                RecordUpdateSuccess(flight, "");
                return;
            }
            if (stored == false) {
                if (restarted) continue;
                WithdrawUpdate(flight);
                failAll("the connection was lost during the commit; the record was not stored");
                return;
            }
            // Neither: listed as updated and not verified, and taken again by the
            // next run.
            if (voyager_.FirstIdNotUpdated.empty()) voyager_.FirstIdNotUpdated = flight.Id;
            RecordUpdateSuccess(flight, "updated, not verified: the connection was lost during the commit and " +
                                            unknown);
            return;
        } catch (const std::exception& e) {
            if (RestartAfterError(kind, e.what())) continue;
            WithdrawUpdate(flight);
            failAll("");
            return;
        }
        if (result != 0) {
            WithdrawUpdate(flight);
            RecordUpdateFailure(kind, record, flight.Id,
                                std::to_string(result) + (why.empty() ? std::string() : " " + why));
            return;
        }
        RecordUpdateSuccess(flight, CheckAfterUpdate(kind, flight.Id, record));
        return;
    }
}

void ConversionRun::FailAllAuthorityUpdate(const std::string& record, const std::string& why) {
    const std::string id = Engine().GetRecordId();
    RecordUpdateFailure(run::RecordKind::Authority, record, id.empty() ? Reader().AuthRecordNumber() : id,
                        "failing all" + (why.empty() ? std::string() : ": " + why));
}

void ConversionRun::FailAllBibliographicUpdate(const std::string& record, const std::string& recordId,
                                               const std::string& why) {
    RecordUpdateFailure(run::RecordKind::Bibliographic, record, recordId.empty() ? Reader().BibRecordNumber() : recordId,
                        "0 " + (why.empty() ? std::string("no update was made: updating was discontinued") : why));
}

void ConversionRun::SendAuthorityUpdate(const std::string& asRead) {
    AuthorityEngine& engine = Engine();
    const std::string output = engine.GetOutputRecord();
    if (flags_.UpdatesDiscontinued) {
        FailAllAuthorityUpdate(output);
        return;
    }
    if (!engine.GetRecordChanged() || engine.GetRecordId().empty()) return;
    if (!ConnectUpdater()) {
        FailAllAuthorityUpdate(output);
        return;
    }
    const std::string idText = vb::Trim(engine.GetRecordId());
    const auto id = RecordId(idText);
    if (!id) {
        RecordUpdateFailure(run::RecordKind::Authority, output, idText, "not a Voyager record ID");
        return;
    }
    ReriRevazoDuvov7& reader = Reader();
    try {
        if (reader.AuthRecordNumber() != idText) reader.RetrieveAuthRecord(idText);
    } catch (const std::exception& e) {
        RecordUpdateFailure(run::RecordKind::Authority, output, idText, std::string("not read from Voyager: ") + e.what());
        return;
    }
    const double date = reader.AuthDateLastModifiedVB();
    if (const std::string odd = reader.AuthRecordOddity(); !odd.empty()) {
        RecordUpdateFailure(run::RecordKind::Authority, output, idText, "not written back: " + odd);
        return;
    }
    if (!CheckBeforeUpdate(run::RecordKind::Authority, idText, asRead, output)) return;
    // The undo copy: the octets Voyager holds now, which are the record read.
    const std::string held = reader.AuthRecord();
    const run::UpdateInFlight flight = ListUpdateInFlight(run::RecordKind::Authority, idText, held);
    UpdateThroughComponent(
        flight, output, held,
        [&](std::string& why) {
            std::string text2;
            std::int32_t r = -1;
            updater_->UpdateAuthorityRecord(*id, output, date, in_.Settings.Happening, why, text2, r);
            return r;
        },
        [&](const std::string& why) { FailAllAuthorityUpdate(output, why); });
}

void ConversionRun::SendBibliographicUpdate(const std::string& recordId, const std::string& record,
                                            const std::string& asRead) {
    std::int32_t failure = 0;
    if (!ConnectUpdater(&failure)) {
        if (debuggingStarted_) WriteDebugLines({"CONNECTION FAILS WITH " + Signed(failure)}, false);
        FailAllBibliographicUpdate(record, recordId);
        return;
    }
    const std::string idText = vb::Trim(recordId);
    const auto id = RecordId(idText);
    if (!id) {
        RecordUpdateFailure(run::RecordKind::Bibliographic, record, idText, "not a Voyager record ID");
        return;
    }
    ReriRevazoDuvov7& reader = Reader();
    std::int32_t library = 0;
    bool suppressed = false;
    double date = 0;
    try {
        if (reader.BibRecordNumber() != idText) reader.RetrieveBibRecord(idText);
        const auto owning = RecordId(reader.BibOwningLibraryNumber());
        library = owning ? *owning : 0;
        suppressed = reader.BibRecordIsSuppressed();
        date = reader.BibDateLastModifiedVB();
    } catch (const std::exception& e) {
        RecordUpdateFailure(run::RecordKind::Bibliographic, record, idText, std::string("not read from Voyager: ") + e.what());
        return;
    }
    if (const std::string odd = reader.BibRecordOddity(); !odd.empty()) {
        RecordUpdateFailure(run::RecordKind::Bibliographic, record, idText, "not written back: " + odd);
        return;
    }
    if (!CheckBeforeUpdate(run::RecordKind::Bibliographic, idText, asRead, record)) return;
    const std::string held = reader.BibRecord();
    const run::UpdateInFlight flight = ListUpdateInFlight(run::RecordKind::Bibliographic, idText, held);
    UpdateThroughComponent(
        flight, record, held,
        [&](std::string& why) {
            std::string text2;
            std::int32_t r = -1;
            updater_->UpdateBibliographicRecord(*id, record, date, library, in_.Settings.Happening, suppressed, why,
                                                text2, r);
            if (debuggingStarted_) {
                WriteDebugLines({"Update values " + Signed(*id) + " " + Signed(library) + " " +
                                 (suppressed ? "True" : "False") + " " + DateValueText(date) + " produces result " +
                                 Signed(r)},
                                false);
            }
            return r;
        },
        [&](const std::string& why) { FailAllBibliographicUpdate(record, idText, why); });
}

}  // namespace quillmark
