// The preferences of the outside Voyager cataloguing client that a record object
// consults.  The client keeps them in the Windows registry; here they are read
// from an optional settings file, and a program or a test may install its own.
#pragma once

#include <string>
#include <string_view>

namespace quillmark {

class Preferences {
public:
    virtual ~Preferences() = default;
    // One value of the client's preferences for the current user; empty when the
    // value is not there.
    virtual std::string VoyagerCatPreference(std::string_view valueName) const = 0;
};

// Reads section [Preferences] of kVoyagerCatPreferencesFile in the settings folder;
// every value is empty when the file is absent.
class IniPreferences final : public Preferences {
public:
    std::string VoyagerCatPreference(std::string_view valueName) const override;
};

inline constexpr std::string_view kVoyagerCatPreferencesFile = "VoyagerCatPreferences.ini";

// The preferences in force: the installed ones, else the settings file.
const Preferences& CurrentPreferences();
// Installs `preferences` (not owned; nullptr goes back to the settings file).
void InstallPreferences(const Preferences* preferences);

}  // namespace quillmark
