// Start-up, the profile list, Exit and the page and Browse buttons of the main window.
#include "app/profile/MainForm.h"

#include <filesystem>
#include <system_error>

#include "app/profile/CommandLine.h"
#include "app/profile/DetailsKeys.h"
#include "app/profile/PasswordScrambler.h"
#include "app/profile/SourceAvailability.h"
#include "platform/IniFile.h"
#include "platform/Prompts.h"
#include "platform/VbString.h"

namespace quillmark {

namespace {

// Positions of the buttons in the cmdMovement group. PageButtonClick receives one of them and
// ControlName turns the same number into a control's name, so they have to agree with the window's
// numbering.
constexpr int kNext = 0;
constexpr int kPrevious = 1;
constexpr int kFirst = 2;
constexpr int kLast = 3;

// The leading digits of a text as a number (none gives 0).
long leadingDigits(std::string_view text) {
    long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        value = value * 10 + (c - '0');
        // Stopping past 99999 keeps a long run of digits from overflowing value: "1234567" ends as
        // 123456, while "12a4" has already stopped at 12.
        if (value > 99999) break;
    }
    return value;
}

}  // namespace

// Counts the four digits up by one and carries into the letters, last letter first, once they pass
// 9999. "AAA0099" becomes 100 and is padded back to "AAA0100"; "AZZ9999" becomes 0 with both Z
// turned to A and the first letter raised, giving "BAA0000".
std::optional<std::string> NextProfileId(const std::string& highest) {
    // A text of another length is replaced by the last ID of the first block, so the result is
    // "AAB0000". The substr calls below rely on the seven characters.
    const std::string text = highest.size() == 7 ? highest : std::string("AAA9999");
    std::string letters = text.substr(0, 3);
    long number = leadingDigits(std::string_view(text).substr(3)) + 1;
    if (number > 9999) {
        number = 0;
        for (int i = 2; i >= 0; --i) {
            if (letters[static_cast<std::size_t>(i)] == 'Z') {
                // The letters are used up: no ID follows "ZZZ9999".
                if (i == 0) return std::nullopt;
                letters[static_cast<std::size_t>(i)] = 'A';
                continue;
            }
            letters[static_cast<std::size_t>(i)] = static_cast<char>(letters[static_cast<std::size_t>(i)] + 1);
            break;
        }
    }
    std::string digits = std::to_string(number);
    // number lies between 0 and 9999 here, so digits has one to four characters and the padding
    // length cannot go below zero.
    return letters + std::string(4 - digits.size(), '0') + digits;
}

MainForm::MainForm() : shared_(std::make_unique<Utf8MarcRecordClass>()) {}

MainForm::~MainForm() = default;

std::string MainForm::CurrentDetailsFile() const {
    if (!profiles_.HasCurrent()) return "";
    return DetailsFileName(settingsFolder_, profiles_.Current().ProfileId);
}

void MainForm::reportWriteFailure(const std::string& file) {
    CurrentPrompts().Message("The settings could not be written to \"" + ResolveSettingsFile(file) +
                                 "\".\n\nPlease check that the folder exists and can be written, and try again.",
                             kProgramTitle);
}

// ----- Start-up -----

void MainForm::StartUp(const std::vector<std::string>& args) {
    MultipleFormatIds.clear();
    HappeningLocations.clear();
    mainSettingsPath_ = std::string(kDefaultMainSettingsFile);
    settingsFolder_.clear();

    const CommandLineSettings commandLine = ParseCommandLine(args);
    // Both locations have to be in place before ReadMainSettings below, which reads the main file
    // from the first and looks for each profile's Details file with the second.
    mainSettingsPath_ = commandLine.mainSettingsPath;
    settingsFolder_ = commandLine.settingsFolder;
    if (commandLine.emptyPath) {
        CurrentPrompts().Message("The option -i names no settings file; \"" + std::string(kDefaultMainSettingsFile) +
                                     "\" in the settings folder is used.",
                                 kProgramTitle);
    }

    form_.SetChoice("optRecordSource", kSourceMarcFile);
    form_.ShowPage(0);
    for (std::string_view box : {"txtAuthorityTo", "txtBibliographicFrom", "txtBibliographicTo", "txtMarcRecord",
                                 "txtAuthorityFrom", "txtVoyagerAuthorityIDs", "txtVoyagerBibIDs",
                                 "txtNextAuthority", "txtNextBibliographic"}) {
        form_.SetText(box, "");
    }
    form_.SetEnabled(ControlName("cmdMovement", kFirst), false);
    form_.SetEnabled(ControlName("cmdMovement", kPrevious), false);

    // The profile used last is loaded in here and fills the window, so the blank starting values
    // above have to be set first or they would wipe the loaded ones.
    ReadMainSettings();

    // SetReaderConnection does nothing without a factory, so SetReaderFactory has to be called
    // before StartUp for a complete connection in the main file to produce a reader.
    if (settings_.ReadOnlyConnectionComplete()) {
        SetReaderConnection(settings_.DSN, settings_.TNP, settings_.UID, settings_.PWD);
        ReaderResultSets.fill(0);
    }
    EnableVoyagerSources();
}

void MainForm::EnableVoyagerSources() { ApplySourceAvailability(form_, ComputeSourceAvailability(settings_)); }

void MainForm::SetReaderConnection(const std::string& dsn, const std::string& tnp, const std::string& uid,
                                   const std::string& pwd) {
    if (!readerFactory_) return;
    // Every step is tried even when one before it failed; a reader that did not
    // take its settings fails the connection test later.
    try {
        // A reader that already holds the same four values is kept. One whose DSN, prefix, user or
        // password differs is dropped, so that a new one is made below. A reader with an empty DSN
        // is kept and filled in.
        if (reader_ && !reader_->DSN().empty()) {
            if (reader_->DSN() == dsn && reader_->TableNamePrefix() == tnp && reader_->uID() == uid &&
                reader_->PWD() == pwd) {
                return;
            }
            reader_.reset();
        }
    } catch (const std::exception&) {
        reader_.reset();
    }
    try {
        if (!reader_) reader_ = readerFactory_();
    } catch (const std::exception&) {
        return;
    }
    if (!reader_) return;
    try { reader_->DSN(dsn); } catch (const std::exception&) {}
    try { reader_->TableNamePrefix(tnp); } catch (const std::exception&) {}
    try { reader_->uID(uid); } catch (const std::exception&) {}
    try { reader_->PWD(pwd); } catch (const std::exception&) {}
}

// ----- The main settings file -----

void MainForm::ReadMainSettings() {
    MainSettingsReadNotes notes;
    settings_ = ReadMainSettingsValues(mainSettingsPath_, *shared_, &notes);
    // A password whose stored form cannot be read is asked for again.
    if (notes.odbcPasswordUnreadable) {
        // A cancelled prompt leaves the value that ReadMainSettingsValues returned. The answer
        // goes into settings_ alone and reaches the file when WriteMainSettings next runs.
        if (auto answer = CurrentPrompts().InputBox(
                "The stored read-only ODBC password cannot be read. Please enter it again:", kProgramTitle, "", true)) {
            settings_.PWD = *answer;
        }
    }
    if (notes.catalogingPasswordUnreadable) {
        if (auto answer = CurrentPrompts().InputBox(
                "The stored Voyager cataloging password cannot be read. Please enter it again:", kProgramTitle, "",
                true)) {
            settings_.Password = *answer;
        }
    }

    // ProfileListClick saves the current profile before it switches, so the table has to be
    // emptied before a profile is selected below; otherwise the window's old contents would be
    // saved during the reading.
    profiles_.Clear();
    form_.SetProfileNames({});
    for (const std::string& id : ReadProfileList(mainSettingsPath_)) {
        ProfileRecord record;
        record.ProfileId = id;
        // The main file lists just the IDs; the name comes from the profile's Details file. A
        // profile whose name is missing still gets an entry, so its ID stays in the list.
        record.Name = ReadIniString(DetailsFileName(settingsFolder_, id), DetailsSectionName(id), "Name",
                                    "Name not found", 100);
        profiles_.Add(std::move(record));
    }
    refreshProfileNames();
    if (profiles_.Empty()) return;

    const std::string last = ReadLastProfileUsed(mainSettingsPath_);
    if (!last.empty()) {
        for (int i = 0; i <= profiles_.LastIndex(); ++i) {
            if (profiles_[i].ProfileId == last) {
                SelectProfile(i);
                break;
            }
        }
    }
    // This covers both an empty last-used entry and one whose ID is no longer listed, for example
    // because that profile was deleted: the first profile is selected instead.
    if (!profiles_.HasCurrent()) SelectProfile(0);
}

bool MainForm::WriteMainSettings() {
    bool ok = WriteMainSettingsValues(mainSettingsPath_, settings_);
    // writeProfileList stands first so that the list is written even when the settings were not;
    // with ok in front, && would skip the call.
    ok = writeProfileList() && ok;
    if (!ok) reportWriteFailure(mainSettingsPath_);
    // The outcome of this save is not part of the return value. SaveProfile reports it through
    // ProfileSaved and lastSaveWriteFailed_, which Exit looks at afterwards.
    SaveProfile();
    return ok;
}

bool MainForm::writeProfileList() {
    std::vector<std::string> ids;
    for (int i = 0; i <= profiles_.LastIndex(); ++i) ids.push_back(profiles_[i].ProfileId);
    return WriteProfileList(mainSettingsPath_, ids);
}

void MainForm::refreshProfileNames() {
    std::vector<std::string> names;
    for (int i = 0; i <= profiles_.LastIndex(); ++i) names.push_back(profiles_[i].Name);
    form_.SetProfileNames(std::move(names));
}

// ----- The profile list -----

void MainForm::SelectProfile(int index) {
    // Does in code what a click of the user does: the list entry moves first, then
    // ProfileListClick decides whether the switch goes ahead and may move it back.
    form_.SetProfileIndex(index);
    ProfileListClick(index);
}

void MainForm::afterProfileLoaded() {
    const ProfileRecord& current = profiles_.Current();
    if (!WriteLastProfileUsed(mainSettingsPath_, current.ProfileId)) reportWriteFailure(mainSettingsPath_);
    state_.DetailsSection = DetailsSectionName(current.ProfileId);
    form_.SetCaption("Quillmark - " + current.Name);
}

void MainForm::ProfileListClick(int index) {
    // While a switch is under way, any further click, such as one set off by the SetProfileIndex
    // calls below, is ignored instead of starting a nested save and load.
    if (profileListBusy_) return;
    profileListBusy_ = true;
    bool goOn = true;
    if (profiles_.HasCurrent()) {
        // The window still holds the profile being left, so it is saved before LoadProfile
        // overwrites the window. If SaveProfile refuses an entry or cannot write, the switch is
        // called off and the list goes back to the current profile.
        SaveProfile();
        goOn = state_.ProfileSaved;
    }
    if (goOn && index >= 0 && index <= profiles_.LastIndex()) {
        profiles_.CurrentIndex(index);
        form_.SetProfileIndex(index);
        LoadProfile();
        afterProfileLoaded();
    } else {
        form_.SetProfileIndex(profiles_.CurrentIndex());
    }
    profileListBusy_ = false;
}

void MainForm::ProfileButtonClick(int index) {
    switch (index) {
        case 0: NewProfile(); break;
        case 1: DeleteProfile(); break;
        case 2: RenameProfile(); break;
        default: break;
    }
}

bool MainForm::profileIdInUse(const std::string& id) const {
    for (int i = 0; i <= profiles_.LastIndex(); ++i) {
        if (profiles_[i].ProfileId == id) return true;
    }
    // With ec, exists returns false on an error instead of throwing. Looking on disk also catches
    // the IDs of deleted profiles, because DeleteProfile leaves the Details file in place.
    std::error_code ec;
    return std::filesystem::exists(ResolveSettingsFile(DetailsFileName(settingsFolder_, id)), ec);
}

std::optional<std::string> MainForm::handOutProfileId() {
    // With no stored value the search starts from "AAA0000", so the first candidate is "AAA0001".
    // Nothing is stored here; NewProfile writes the ID to HighestAssigned after adding the record.
    std::string highest = ReadIniString(mainSettingsPath_, "Profiles", "HighestAssigned", "AAA0000", 15);
    // An ID in the list or with a Details file on disk is never handed out again,
    // whatever HighestAssigned says.
    for (long tries = 0; tries < 1000000; ++tries) {
        const auto next = NextProfileId(highest);
        if (!next) return std::nullopt;
        highest = *next;
        if (!profileIdInUse(highest)) return highest;
    }
    // A million IDs in a row were in use; NewProfile treats this like running out of letters.
    return std::nullopt;
}

void MainForm::NewProfile() {
    const auto answer =
        CurrentPrompts().InputBox("What is the name of your new profile?", "Define new Quillmark profile", "");
    if (!answer || answer->empty()) return;

    const auto id = handOutProfileId();
    if (!id) {
        CurrentPrompts().Message("No more profile IDs can be handed out.", kProgramTitle);
        return;
    }

    const int previous = profiles_.HasCurrent() ? profiles_.CurrentIndex() : -1;
    const std::string previousSection = state_.DetailsSection;
    ProfileRecord record;
    if (previous >= 0) {
        record = profiles_.Current();
    } else {
        record.SuppressionOf4xx = 1;
        record.UpdateLimit = record.ReviewLimit = 30;
        record.AuthorityOutputLccnPrimary.clear();
        record.AuthorityOutputLccnSecondary.clear();
        for (bool ProfileRecord::*m :
             {&ProfileRecord::AuthOutputOnlyChanges, &ProfileRecord::AuthOutputOnlyChanges2,
              &ProfileRecord::BibOutputOnlyChanges, &ProfileRecord::BibBnaOmit04X, &ProfileRecord::BibBnaOmit2XX,
              &ProfileRecord::BibBnaOmit3XX, &ProfileRecord::BibBnaOmit5XX, &ProfileRecord::BibReportMusicalEnsembles,
              &ProfileRecord::BibReportPolyglotOrAmpersand, &ProfileRecord::BibReportTreaties,
              &ProfileRecord::BibReportLibrettoOrText, &ProfileRecord::BibReportConferences,
              &ProfileRecord::BibReportX00SubfieldC, &ProfileRecord::BibReportX1XSubfieldC,
              &ProfileRecord::BibReportBibleSelections, &ProfileRecord::ChangeCelloInX50A,
              &ProfileRecord::ChangeCelloInX55A, &ProfileRecord::ChangeDateInX50A, &ProfileRecord::ChangeDateInX50Y,
              &ProfileRecord::OngoingConference, &ProfileRecord::IncludeLcNaco, &ProfileRecord::IncludeLocal,
              &ProfileRecord::UseCello}) {
            record.*m = true;
        }
        for (bool ProfileRecord::*m :
             {&ProfileRecord::AuthAttempt678Change, &ProfileRecord::AuthorityGenerateSecondaryFile,
              &ProfileRecord::BibleOmitApocrypha, &ProfileRecord::BibleSelectionsIsAuthorized,
              &ProfileRecord::PersonalBorn, &ProfileRecord::PersonalDied}) {
            record.*m = false;
        }
    }
    record.Name = *answer;
    record.ProfileId = *id;
    record.UpdateLimit = record.ReviewLimit = 30;
    profiles_.Add(record);
    const int added = profiles_.LastIndex();

    // HighestAssigned moves on before the profile is saved and is not set back if that save fails,
    // so once written, the unused ID is passed over next time.
    bool listed = WriteIniString(mainSettingsPath_, "Profiles", "HighestAssigned", *id);
    listed = writeProfileList() && listed;
    if (!listed) reportWriteFailure(mainSettingsPath_);

    state_.DetailsSection = DetailsSectionName(*id);
    // The save below takes every setting from the window: a first profile shows its
    // starting values there first, or it would take those of the empty window.
    if (previous < 0) showProfile(record);
    // SaveProfile reads the limits from the spinners, not from the record, so 30 has to be in the
    // window. The old readings are remembered because the same window is later saved for the
    // previous profile.
    const int previousUpdateLimit = form_.SpinValue("UpDown1_0");
    const int previousReviewLimit = form_.SpinValue("UpDown1_1");
    form_.SetSpinValue("UpDown1_0", 30);
    form_.SetSpinValue("UpDown1_1", 30);
    profiles_.CurrentIndex(added);
    SaveProfile();

    if (!listed || !state_.ProfileSaved) {
        // A profile that could not be written is not kept: the list and the window
        // go back to what they were.
        profiles_.RemoveLast();
        profiles_.CurrentIndex(previous);
        state_.DetailsSection = previousSection;
        form_.SetSpinValue("UpDown1_0", previousUpdateLimit);
        form_.SetSpinValue("UpDown1_1", previousReviewLimit);
        if (!writeProfileList()) reportWriteFailure(mainSettingsPath_);
        return;
    }

    refreshProfileNames();
    if (previous >= 0) {
        // SelectProfile saves the current profile before it switches. The old profile is therefore
        // made current again with its own limits in the window, so that its pending edits are
        // stored and the 30s do not end up in it.
        profiles_.CurrentIndex(previous);
        state_.DetailsSection = previousSection;
        form_.SetSpinValue("UpDown1_0", previousUpdateLimit);
        form_.SetSpinValue("UpDown1_1", previousReviewLimit);
        form_.SetProfileIndex(previous);
    }
    SelectProfile(added);
}

void MainForm::DeleteProfile() {
    if (!profiles_.HasCurrent()) return;
    const std::string question = "Are you sure you want to delete this profile?\n\n" + profiles_.Current().Name;
    if (!CurrentPrompts().AskYesNo(question, kProgramTitle)) return;

    profiles_.RemoveAt(profiles_.CurrentIndex());
    // The window still shows the deleted profile's values, and a save now would write them under
    // another profile's ID. That is why no profile is current at first, and why the first one is
    // then loaded directly, with no SaveProfile in between.
    profiles_.CurrentIndex(-1);
    refreshProfileNames();
    if (profiles_.Empty()) {
        form_.SetProfileIndex(kNoChoice);
        form_.SetCaption("Quillmark");
    } else {
        profiles_.CurrentIndex(0);
        form_.SetProfileIndex(0);
        LoadProfile();
        afterProfileLoaded();
    }
    if (!writeProfileList()) reportWriteFailure(mainSettingsPath_);
}

void MainForm::RenameProfile() {
    if (!profiles_.HasCurrent()) return;
    ProfileRecord& current = profiles_.Current();
    const auto answer =
        CurrentPrompts().InputBox("What is the new name for this profile?", "Re-name Quillmark profile", current.Name);
    if (!answer || answer->empty()) return;
    current.Name = *answer;
    refreshProfileNames();
    form_.SetProfileIndex(profiles_.CurrentIndex());
    form_.SetCaption("Quillmark - " + current.Name);
    const std::string file = DetailsFileName(settingsFolder_, current.ProfileId);
    // Just the Name key is written; other edits in the window wait for the next SaveProfile.
    if (!WriteIniString(file, DetailsSectionName(current.ProfileId), "Name", current.Name)) reportWriteFailure(file);
    if (!writeProfileList()) reportWriteFailure(mainSettingsPath_);
}

// ----- Page and Browse buttons -----

void MainForm::PageButtonClick(int index) {
    if (profiles_.Empty()) return;
    const int last = form_.LastPage();
    const int current = form_.Page();
    int next = current;
    switch (index) {
        case kNext:
            if (current >= last) return;
            next = current + 1;
            break;
        case kPrevious:
            if (current == 0) return;
            next = current - 1;
            break;
        case kFirst:
            if (current == 0) return;
            next = 0;
            break;
        case kLast: next = last; break;
        default: return;
    }
    form_.ShowPage(next);
    // The focus follows the source in the stored record, which can differ from a choice in the
    // window that is not saved yet. A source without a box, or with a disabled one, leaves the
    // focus alone.
    if (next == 1 && profiles_.HasCurrent()) {
        const int source = profiles_.Current().SelectionMethod;
        if (source >= 0 && source < static_cast<int>(kSourceControls.size())) {
            const auto box = kSourceControls[static_cast<std::size_t>(source)].focusBox;
            if (!box.empty() && form_.Enabled(box)) form_.RequestFocus(box);
        }
    }
    if (next == 3) form_.SetChoice("SSTab2", 0);
    if (next == 4) form_.SetChoice("SSTab1", 0);
    const bool atFirst = next == 0;
    const bool atLast = next == last;
    // The buttons follow the new page: if the last page is 4, page 4 leaves Previous and First
    // enabled, and page 2 enables all four.
    form_.SetEnabled(ControlName("cmdMovement", kNext), !atLast);
    form_.SetEnabled(ControlName("cmdMovement", kLast), !atLast);
    form_.SetEnabled(ControlName("cmdMovement", kPrevious), !atFirst);
    form_.SetEnabled(ControlName("cmdMovement", kFirst), !atFirst);
}

void MainForm::BrowseClick(int index) {
    struct Browse {
        std::string_view box;
        std::string_view title;
    };
    // A row's position is the index of its Browse button, so the order of the rows, the range test
    // below and the 4 in the filter choice have to change together.
    static constexpr Browse kBrowse[] = {
        {"txtMarcRecord", "Find file of MARC records"},
        {"txtVoyagerAuthorityIDs", "Find file of authority IDs"},
        {"txtVoyagerBibIDs", "Find file of bib IDs"},
        {"txtAuthority010s", "Find file of authority 010s (LCCNs)"},
        {"txtIsniDatabase", "Find Database of LCCN/ISNI pairs"},
    };
    if (index < 0 || index > 4) return;
    const Browse& b = kBrowse[index];
    const std::string_view filter = index == 4 ? "Database files|*.db *.sqlite *.sqlite3" : "All files|*";
    const auto chosen = CurrentPrompts().OpenFile(b.title, filter, form_.Text(b.box));
    if (!chosen) return;
    form_.SetText(b.box, *chosen);
}

// ----- Exit and Perform -----

bool MainForm::Exit() {
    const bool written = WriteMainSettings();
    // An entry that SaveProfile refused keeps the program open so that it can be corrected; the
    // user has already been told. A failed write goes on to the question below instead.
    if (profiles_.HasCurrent() && !state_.ProfileSaved && !lastSaveWriteFailed_) return false;
    // Settings that could not be written are lost on leaving: the user decides.
    if (!written || lastSaveWriteFailed_) {
        return CurrentPrompts().AskYesNo("The settings could not be saved. Leave Quillmark anyway?", kProgramTitle);
    }
    return true;
}

bool MainForm::Perform() {
    if (performHandler_) return performHandler_(*this);
    CurrentPrompts().Message("The conversion run is not part of this build yet.", kProgramTitle);
    return false;
}

}  // namespace quillmark
