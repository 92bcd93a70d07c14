// The Voyager options dialog without the window: its entries, the two-stage OK
// that checks the entries, looks up the signon's cataloging ("happening")
// locations and stores the settings, and the look-up itself through the reader.
#pragma once

#include <string>
#include <vector>

#include "app/profile/MainForm.h"

namespace quillmark {

// What the dialog shows.
struct VoyagerOptionsEntries {
    std::string DSN;
    std::string TNP;
    std::string UID;
    std::string PWD;
    std::string Signon;
    std::string Password;
    std::string INI;
    bool OutputFileForEachOwningLibrary = true;
    // The names of the happening locations listed, and the position of the one
    // chosen (-1 for none).
    std::vector<std::string> happeningNames;
    int happeningIndex = -1;
};

// What an OK did.
enum class VoyagerOptionsOutcome {
    StayOpen,  // a message asked the user to correct or choose; nothing stored
    Stored,    // the settings were stored and written; the dialog closes
};

class VoyagerOptions {
public:
    explicit VoyagerOptions(MainForm& form) : form_(form) {}

    // Load of the dialog: the entries from the main settings, and the happening
    // locations of the stored signon when the connection settings are complete.
    void Load();
    // Click of OK.
    VoyagerOptionsOutcome Ok();

    VoyagerOptionsEntries& Entries() { return entries_; }

private:
    void fillHappeningCombo();
    int selectStoredHappening();

    MainForm& form_;
    VoyagerOptionsEntries entries_;
    MainSettings opened_;
};

// True when the reader holds all four connection settings and answers for its
// character set without an error.
bool TestReaderConnection(MainForm& form);

// Fills form.HappeningLocations with the cataloging locations a signon may use,
// sorted by name; an error of the database is shown and the locations found
// before it are kept.
void FindHappeningLocations(MainForm& form, const std::string& signon);

// A table-name prefix the statements can carry: empty, or a name of letters,
// digits, "_", "$" and "#" beginning with a letter or "_", ending in ".".
bool IsValidTableNamePrefix(const std::string& prefix);

}  // namespace quillmark
