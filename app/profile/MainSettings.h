// The settings all profiles share, as the main settings file keeps them: the
// read-only Voyager connection, the Voyager cataloging settings, the choice of
// one output file per owning library, the profile list and the debug switch.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillmark {

class Utf8MarcRecordClass;

// The default name of the main settings file (in the settings folder).
inline constexpr std::string_view kDefaultMainSettingsFile = "Quillmark.INI";
// The value that ends the profile list in the file.
inline constexpr std::string_view kProfileListEnd = "NONESUCH";

struct MainSettings {
    std::string DSN;
    std::string TNP;
    std::string UID;
    std::string PWD;
    std::string Signon;
    std::string Password;
    std::int32_t Happening = 0;
    std::string INI;
    bool OutputFileForEachOwningLibrary = true;

    // All four read-only connection settings are there.
    bool ReadOnlyConnectionComplete() const;
    // Signon, password and the folder of Voyager.INI are there and a happening location is chosen.
    bool CatalogingComplete() const;
};

// What reading the file found beside the values.
struct MainSettingsReadNotes {
    bool odbcPasswordUnreadable = false;
    bool catalogingPasswordUnreadable = false;
};

// Reads [ODBC] and [Voyager]; passwords are unscrambled, and one that cannot be
// read comes back empty with a note.
MainSettings ReadMainSettingsValues(const std::string& path, const Utf8MarcRecordClass& shared,
                                    MainSettingsReadNotes* notes = nullptr);

// Writes [ODBC] and [Voyager], the passwords scrambled; the file is made readable
// by its owner only when it holds a password.  True when every key was written.
bool WriteMainSettingsValues(const std::string& path, const MainSettings& settings);

// The profile IDs of [Profiles], up to the first empty or "NONESUCH" entry.
std::vector<std::string> ReadProfileList(const std::string& path);
// Writes Profile0 ... with the IDs and "NONESUCH" after the last.
bool WriteProfileList(const std::string& path, const std::vector<std::string>& ids);

// [Profiles] LastProfileUsed.
std::string ReadLastProfileUsed(const std::string& path);
bool WriteLastProfileUsed(const std::string& path, std::string_view profileId);

// [Debug] DebugOn, the conversion run's debug switch (false when absent).
bool ReadDebugOn(const std::string& path, const Utf8MarcRecordClass& shared);

// A number as the settings files store one: the number the text begins with,
// rounded half to even; 0 when the text does not begin with a number or the
// number does not fit 32 bits.
std::int32_t StoredWholeNumber(std::string_view text);

}  // namespace quillmark
