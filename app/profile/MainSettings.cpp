// Reading and writing the main settings file.
#include "app/profile/MainSettings.h"

#include <sys/stat.h>

#include <cmath>
#include <limits>

#include "app/profile/PasswordScrambler.h"
#include "marc/Utf8MarcRecordClass.h"
#include "platform/IniFile.h"
#include "platform/VbString.h"

namespace quillmark {

// Moves the shared settings between a MainSettings value and the INI file, key by key. Passwords
// pass through ScramblePassword on the way out and UnscramblePassword on the way in, while numbers
// go through StoredWholeNumber, which the Voyager look-up also uses for location IDs. The profile
// list is a numbered run of keys closed by an end marker, so its reader and writer must agree on
// numbering and marker. The two completeness tests decide which record sources are offered later.
bool MainSettings::ReadOnlyConnectionComplete() const {
    return !DSN.empty() && !TNP.empty() && !UID.empty() && !PWD.empty();
}

// Leaves the read-only connection out of account; ComputeSourceAvailability asks for both. A
// Happening of 0 stands for no location chosen.
bool MainSettings::CatalogingComplete() const {
    return !Signon.empty() && !Password.empty() && !INI.empty() && Happening > 0;
}

std::int32_t StoredWholeNumber(std::string_view text) {
    const double value = std::nearbyint(vb::Val(text));
    // The range test must precede the cast, because casting a double that does not fit is
    // undefined. It sees the rounded value: 2147483647.4 is kept as 2147483647, while 2147483648
    // gives 0.
    if (!std::isfinite(value) || value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max()) {
        return 0;
    }
    return static_cast<std::int32_t>(value);
}

// A scrambled password takes up to four characters for each of its own: read
// it whole, so that a long password saved here reads back as it was saved.
constexpr int kStoredPasswordLength = 4096;

MainSettings ReadMainSettingsValues(const std::string& path, const Utf8MarcRecordClass& shared,
                                    MainSettingsReadNotes* notes) {
    MainSettings s;
    StoredPasswordForm form;
    s.DSN = ReadIniStringOrEmpty(path, "ODBC", "DSN", 200);
    s.TNP = ReadIniStringOrEmpty(path, "ODBC", "TNP", 200);
    s.UID = ReadIniStringOrEmpty(path, "ODBC", "UID", 200);
    s.PWD = UnscramblePassword(ReadIniStringOrEmpty(path, "ODBC", "PWD", kStoredPasswordLength), form);
    // The second UnscramblePassword call reuses form, so this note has to be taken before it.
    if (notes) notes->odbcPasswordUnreadable = form == StoredPasswordForm::Unreadable;
    s.Signon = ReadIniStringOrEmpty(path, "Voyager", "Signon", 200);
    s.Password = UnscramblePassword(ReadIniStringOrEmpty(path, "Voyager", "Password", kStoredPasswordLength), form);
    if (notes) notes->catalogingPasswordUnreadable = form == StoredPasswordForm::Unreadable;
    s.Happening = StoredWholeNumber(ReadIniString(path, "Voyager", "Happening", "0", 20));
    s.INI = ReadIniStringOrEmpty(path, "Voyager", "INI", 200);
    s.OutputFileForEachOwningLibrary =
        shared.IsTrue(ReadIniString(path, "Voyager", "OutputFileForEachOwningLibrary", "TRUE", 20));
    return s;
}

bool WriteMainSettingsValues(const std::string& path, const MainSettings& s) {
    bool ok = true;
    // The write stands left of && so that it still runs after an earlier key has failed; with ok
    // first, one failure would skip the remaining keys.
    ok = WriteIniString(path, "ODBC", "DSN", s.DSN) && ok;
    ok = WriteIniString(path, "ODBC", "TNP", s.TNP) && ok;
    ok = WriteIniString(path, "ODBC", "UID", s.UID) && ok;
    ok = WriteIniString(path, "ODBC", "PWD", ScramblePassword(s.PWD)) && ok;
    ok = WriteIniString(path, "Voyager", "Signon", s.Signon) && ok;
    ok = WriteIniString(path, "Voyager", "Password", ScramblePassword(s.Password)) && ok;
    ok = WriteIniString(path, "Voyager", "Happening", std::to_string(s.Happening)) && ok;
    ok = WriteIniString(path, "Voyager", "INI", s.INI) && ok;
    ok = WriteIniString(path, "Voyager", "OutputFileForEachOwningLibrary",
                        s.OutputFileForEachOwningLibrary ? "True" : "False") &&
         ok;
    // Even scrambled, a password is for its owner's eyes only.
    if (!s.PWD.empty() || !s.Password.empty()) {
        // A refused mode change also makes the result false, although the keys may already be in
        // the file.
        ok = ::chmod(ResolveSettingsFile(path).c_str(), S_IRUSR | S_IWUSR) == 0 && ok;
    }
    return ok;
}

std::vector<std::string> ReadProfileList(const std::string& path) {
    std::vector<std::string> ids;
    for (int n = 0;; ++n) {
        const std::string id = ReadIniStringOrEmpty(path, "Profiles", "Profile" + std::to_string(n), 500);
        if (id.empty() || id == kProfileListEnd) break;
        ids.push_back(id);
    }
    return ids;
}

bool WriteProfileList(const std::string& path, const std::vector<std::string>& ids) {
    bool ok = true;
    for (std::size_t n = 0; n < ids.size(); ++n) {
        ok = WriteIniString(path, "Profiles", "Profile" + std::to_string(n), ids[n]) && ok;
    }
    // After a list shrinks from three IDs to one, Profile1 becomes the marker and reading stops
    // there, whatever Profile2 still holds. An empty list puts the marker in Profile0.
    ok = WriteIniString(path, "Profiles", "Profile" + std::to_string(ids.size()), kProfileListEnd) && ok;
    return ok;
}

std::string ReadLastProfileUsed(const std::string& path) {
    return ReadIniStringOrEmpty(path, "Profiles", "LastProfileUsed", 50);
}

bool WriteLastProfileUsed(const std::string& path, std::string_view profileId) {
    return WriteIniString(path, "Profiles", "LastProfileUsed", profileId);
}

bool ReadDebugOn(const std::string& path, const Utf8MarcRecordClass& shared) {
    return shared.IsTrue(ReadIniString(path, "Debug", "DebugOn", "FALSE", 15));
}

}  // namespace quillmark
