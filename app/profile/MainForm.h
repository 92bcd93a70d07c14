// The main window's behaviour without the window: start-up, the profile list,
// loading and saving profiles, the main settings file, the page and Browse
// buttons and Exit, all on a FormState.  A Qt window binds to it; the conversion
// run reads the current profile and settings from it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/profile/FormState.h"
#include "app/profile/MainSettings.h"
#include "app/profile/ProfileRecord.h"
#include "app/profile/VoyagerReaderAccess.h"
#include "marc/Utf8MarcRecordClass.h"

namespace quillmark {

// One cataloging ("happening") location of a Voyager signon.
struct HappeningLocation {
    std::int32_t LocationId = 0;
    std::string Name;
};

// The read-only connection and the signon of the last Voyager options that
// passed their completeness checks.
struct CheckedConnection {
    std::string DSN;
    std::string TNP;
    std::string UID;
    std::string PWD;
    std::string Signon;
    bool set = false;
};

// The ID after `highest` ("AAA0000" gives "AAA0001", "AAZ9999" gives "ABA0000");
// a text of another length than seven counts as "AAA9999".  Nothing once the
// letters are used up (after "ZZZ9999").
std::optional<std::string> NextProfileId(const std::string& highest);

class MainForm {
public:
    MainForm();
    ~MainForm();
    MainForm(const MainForm&) = delete;
    MainForm& operator=(const MainForm&) = delete;

    // Start-up: reads the command line (the arguments after the program's name),
    // sets up the window's lists and pages, reads the main settings file and the
    // profile list (which loads the profile used last) and decides which record
    // sources and whether production mode are offered.
    void StartUp(const std::vector<std::string>& args);

    // The main settings file.
    void ReadMainSettings();
    // Writes the settings and the profile list, then saves the current profile.
    // False when a write failed (the user has been told).
    bool WriteMainSettings();

    // The current profile: LoadProfile fills the record and the window from its
    // Details file; SaveProfile checks the window, takes it into the record and
    // writes the Details file, and says in ProfileSaved whether it did.
    void LoadProfile();
    void SaveProfile();

    // The profile list: Click of lstProfile (after the user selected entry index),
    // and the buttons cmdProfile(0) New, (1) Delete, (2) Rename.
    void ProfileListClick(int index);
    void SelectProfile(int index);
    void ProfileButtonClick(int index);
    void NewProfile();
    void DeleteProfile();
    void RenameProfile();

    // The page buttons cmdMovement(0) Next, (1) Previous, (2) First, (3) Last.
    void PageButtonClick(int index);
    // The Browse buttons cmdBrowse(0) to (4).
    void BrowseClick(int index);

    // Exit: writes the settings and saves the profile; true when the program may end.
    bool Exit();

    // Perform: hands the current profile to the conversion run installed with
    // SetPerformHandler; without one the user is told the run is not there.
    // True when a run went through to its end; false when it was refused or failed.
    using PerformHandler = std::function<bool(MainForm&)>;
    void SetPerformHandler(PerformHandler handler) { performHandler_ = std::move(handler); }
    bool Perform();

    // The Voyager reader: its maker, the reader and its connection settings.
    void SetReaderFactory(VoyagerReaderFactory factory) { readerFactory_ = std::move(factory); }
    VoyagerReaderAccess* VoyagerReader() { return reader_.get(); }
    void SetReaderConnection(const std::string& dsn, const std::string& tnp, const std::string& uid,
                             const std::string& pwd);
    // Offers the record sources and production mode that the settings allow.
    void EnableVoyagerSources();

    FormState& Form() { return form_; }
    const FormState& Form() const { return form_; }
    ProfileTable& Profiles() { return profiles_; }
    const ProfileTable& Profiles() const { return profiles_; }
    ProfileState& State() { return state_; }
    const ProfileState& State() const { return state_; }
    MainSettings& Settings() { return settings_; }
    const MainSettings& Settings() const { return settings_; }
    bool ProfileSaved() const { return state_.ProfileSaved; }
    const std::string& MainSettingsPath() const { return mainSettingsPath_; }
    const std::string& SettingsFolder() const { return settingsFolder_; }
    // The Details file of the current profile ("" when none is current).
    std::string CurrentDetailsFile() const;
    // The program's one shared record object, for truth words and comparison forms.
    Utf8MarcRecordClass& SharedRecord() { return *shared_; }

    // State the conversion run and the Voyager options share with the window.
    std::map<std::string, std::string> MultipleFormatIds;
    std::array<std::int16_t, 5> ReaderResultSets{};
    std::vector<HappeningLocation> HappeningLocations;
    CheckedConnection LastCheckedConnection;

private:
    void showProfile(const ProfileRecord& record);
    void afterProfileLoaded();
    std::optional<std::string> handOutProfileId();
    bool profileIdInUse(const std::string& id) const;
    bool writeProfileList();
    void refreshProfileNames();
    void reportWriteFailure(const std::string& file);

    FormState form_;
    ProfileTable profiles_;
    ProfileState state_;
    MainSettings settings_;
    std::string mainSettingsPath_ = std::string(kDefaultMainSettingsFile);
    std::string settingsFolder_;
    bool profileListBusy_ = false;
    bool lastSaveWriteFailed_ = false;
    std::unique_ptr<Utf8MarcRecordClass> shared_;
    PerformHandler performHandler_;
    VoyagerReaderFactory readerFactory_;
    std::unique_ptr<VoyagerReaderAccess> reader_;
};

}  // namespace quillmark
