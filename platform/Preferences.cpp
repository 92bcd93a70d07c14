// The cataloguing client's preferences from the settings folder.
#include "platform/Preferences.h"

#include "platform/IniFile.h"

namespace quillmark {
namespace {

// Answers preference look-ups from the installed object, else from the settings file.
// IniPreferences keeps no values: each look-up reads the file again, so an edited file counts from
// the next call.
const Preferences* installed = nullptr;

}  // namespace

std::string IniPreferences::VoyagerCatPreference(std::string_view valueName) const {
    return IniReadValue(kVoyagerCatPreferencesFile, "Preferences", valueName).value_or("");
}

const Preferences& CurrentPreferences() {
    static const IniPreferences fromFile;
    return installed != nullptr ? *installed : fromFile;
}

void InstallPreferences(const Preferences* preferences) { installed = preferences; }

}  // namespace quillmark
