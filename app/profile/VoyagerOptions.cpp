// The Voyager options: checking and storing the entries, and the look-up of the
// happening locations of a signon.
#include "app/profile/VoyagerOptions.h"

#include <algorithm>

#include "app/profile/SourceAvailability.h"
#include "platform/MessagePump.h"
#include "platform/Paths.h"
#include "platform/Prompts.h"
#include "platform/VbString.h"

namespace quillmark {

namespace {

// Checks what the user typed in the Voyager options and stores it once it holds together. Load
// copies the settings into the entries and keeps a snapshot; Ok validates the entries, looks up
// happening locations when connection or signon has changed, tests the connection and then
// replaces the settings. A look-up always keeps the dialog open, so storing takes a further OK.
// The location list lives in the main form, and the index chosen in the combo box is an index into
// that list.
constexpr std::string_view kLcdbPrefix = "LCDB.";

// Leaves out the set flag, which the caller tests first, and the cataloging password, so a new
// password alone starts no look-up.
bool sameConnection(const CheckedConnection& a, const CheckedConnection& b) {
    return a.DSN == b.DSN && a.TNP == b.TNP && a.UID == b.UID && a.PWD == b.PWD && a.Signon == b.Signon;
}

// Runs one statement in the result set kept in slot, and keeps the set's number there.
void runQuery(MainForm& form, VoyagerReaderAccess& reader, std::size_t slot, const std::string& statement,
              const std::string& value) {
    // Selecting the slot's set first keeps the other slots' rows intact while look-ups are nested.
    // On return the reader stands on this slot's set, so the caller must select its own again
    // before fetching more rows.
    reader.ResultSet(form.ReaderResultSets[slot]);
    reader.SQLString(statement);
    reader.BindParameters({value});
    reader.ExecuteSQL();
    form.ReaderResultSets[slot] = static_cast<std::int16_t>(reader.ResultSet());
}

}  // namespace

// "LCDB." and "A1$." pass; "." is too short, and "A.B." fails because a dot may stand only at the
// end. An empty prefix passes and leaves the table names unqualified.
bool IsValidTableNamePrefix(const std::string& prefix) {
    if (prefix.empty()) return true;
    if (prefix.size() < 2 || prefix.back() != '.') return false;
    auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    if (!letter(prefix.front())) return false;
    for (std::size_t i = 1; i + 1 < prefix.size(); ++i) {
        const char c = prefix[i];
        if (!letter(c) && !(c >= '0' && c <= '9') && c != '$' && c != '#') return false;
    }
    return true;
}

bool TestReaderConnection(MainForm& form) {
    VoyagerReaderAccess* reader = form.VoyagerReader();
    if (!reader) return false;
    try {
        if (reader->DSN().empty() || reader->TableNamePrefix().empty() || reader->uID().empty() ||
            reader->PWD().empty()) {
            return false;
        }
        // The answer itself is not needed: the call has to reach the database, and an exception
        // from it means the connection does not work.
        reader->DodaCharacterSet();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void FindHappeningLocations(MainForm& form, const std::string& signon) {
    auto& list = form.HappeningLocations;
    // Cleared before the early returns, so an empty signon or an absent reader leaves an empty
    // list, which the callers take as nothing found.
    list.clear();
    if (signon.empty()) return;
    VoyagerReaderAccess* reader = form.VoyagerReader();
    if (!reader) return;
    std::string prefix;
    try {
        prefix = reader->TableNamePrefix();
    } catch (const std::exception&) {
    }
    // The Library of Congress's own database has one cataloging location for everybody.
    if (prefix == kLcdbPrefix) {
        list.push_back({580, "ncat ncat/Cataloging"});
        return;
    }
    // The prefix goes into the statements' text, so only a plain name may.
    if (!IsValidTableNamePrefix(prefix)) {
        CurrentPrompts().Message("The table name prefix \"" + prefix + "\" is not a valid name.", kProgramTitle);
        return;
    }
    try {
        std::vector<std::int32_t> met;
        runQuery(form, *reader, 0, "SELECT CAT_PROFILE_ID FROM " + prefix + "CAT_OPERATOR WHERE OPERATOR_ID = ?",
                 signon);
        while (true) {
            DoEvents();
            if (!reader->GetNextRow()) break;
            // Column numbers start at 1. The value is copied out now because the next query moves
            // the reader to another result set.
            const std::string profileId = reader->CurrentRow(1);
            runQuery(form, *reader, 1,
                     "SELECT T1.LOCATION_ID FROM " + prefix + "CAT_SECURITY_LOCS T1, " + prefix +
                         "CAT_POLICY_LOCS T2 WHERE T1.CAT_PROFILE_ID = ? AND T2.LOCATION_ID = T1.LOCATION_ID AND "
                         "T2.CATALOGING_LOCATION = 'Y'",
                     profileId);
            while (true) {
                DoEvents();
                if (!reader->GetNextRow()) break;
                const std::string locationText = reader->CurrentRow(1);
                const std::int32_t locationId = StoredWholeNumber(locationText);
                // Several cataloging profiles can lead to the same location; it is listed once.
                // Skipping here comes before the third query, so the reader still stands on the
                // second set.
                if (std::find(met.begin(), met.end(), locationId) != met.end()) continue;
                met.push_back(locationId);
                runQuery(form, *reader, 2,
                         "SELECT LOCATION_ID, LOCATION_CODE, LOCATION_NAME, LOCATION_DISPLAY_NAME FROM " + prefix +
                             "LOCATION WHERE LOCATION_ID = ?",
                         locationText);
                if (reader->GetNextRow() && !reader->CurrentRow(1).empty()) {
                    // Code and name are joined by a blank, "main" and "Main Library" giving "main
                    // Main Library"; the trim removes the blank left over when either is empty.
                    list.push_back({StoredWholeNumber(reader->CurrentRow(1)),
                                    vb::Trim(reader->CurrentRow(2) + " " + reader->CurrentRow(3))});
                }
                // The third query left the reader on its own set. Without going back, the inner
                // loop would fetch its next row from there.
                reader->ResultSet(form.ReaderResultSets[1]);
            }
            // Likewise returns to the operator's profiles before the outer loop fetches again.
            reader->ResultSet(form.ReaderResultSets[0]);
        }
    } catch (const std::exception& e) {
        CurrentPrompts().Message(
            std::string("Severe error encountered while retrieving a list of Voyager 'happening' locations:\n\n") +
                e.what(),
            kProgramTitle);
        return;
    }
    // Sorted before the combo box is filled, so both share one order. The comparison goes by
    // character code, which puts "Z" before "a"; equal names keep the order in which they were
    // found.
    std::stable_sort(list.begin(), list.end(),
                     [](const HappeningLocation& a, const HappeningLocation& b) { return a.Name < b.Name; });
}

void VoyagerOptions::fillHappeningCombo() {
    entries_.happeningNames.clear();
    for (const auto& location : form_.HappeningLocations) entries_.happeningNames.push_back(location.Name);
    // Preselects the first location; selectStoredHappening then moves the choice if the stored one
    // is in the list.
    entries_.happeningIndex = entries_.happeningNames.empty() ? -1 : 0;
}

int VoyagerOptions::selectStoredHappening() {
    const auto& list = form_.HappeningLocations;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].LocationId == form_.Settings().Happening) {
            entries_.happeningIndex = static_cast<int>(i);
            return entries_.happeningIndex;
        }
    }
    // The combo choice is left untouched here, so after fillHappeningCombo the first entry stays
    // selected.
    return -1;
}

void VoyagerOptions::Load() {
    const MainSettings& s = form_.Settings();
    // Ok compares the typed connection and signon with this snapshot to see what has changed.
    opened_ = s;
    entries_ = VoyagerOptionsEntries{};
    entries_.OutputFileForEachOwningLibrary = s.OutputFileForEachOwningLibrary;
    entries_.DSN = s.DSN;
    entries_.TNP = s.TNP;
    entries_.UID = s.UID;
    entries_.PWD = s.PWD;
    entries_.Signon = s.Signon;
    entries_.Password = s.Password;
    entries_.INI = s.INI;
    if (!s.ReadOnlyConnectionComplete()) return;
    // A list found earlier is used again, which saves the queries.
    if (form_.HappeningLocations.empty()) FindHappeningLocations(form_, s.Signon);
    if (form_.HappeningLocations.empty()) return;
    fillHappeningCombo();
    selectStoredHappening();
}

VoyagerOptionsOutcome VoyagerOptions::Ok() {
    CheckedConnection typed;
    typed.DSN = vb::Trim(entries_.DSN);
    typed.TNP = vb::Trim(entries_.TNP);
    typed.UID = vb::Trim(entries_.UID);
    // Not trimmed, as blanks may belong to a password.
    typed.PWD = entries_.PWD;
    // "LCDB" becomes "LCDB." before the comparisons below, so leaving out the dot does not count
    // as a change.
    if (!typed.TNP.empty() && typed.TNP.back() != '.') typed.TNP += '.';
    // Each filled entry adds 1. Zero is accepted and means no connection; 1 to 3 are refused.
    const int given = !typed.DSN.empty() + !typed.TNP.empty() + !typed.UID.empty() + !typed.PWD.empty();
    if (given != 0 && given != 4) {
        ShowCorrectionMessage("You have supplied some, but not all, of the information needed for an ODBC connection.");
        return VoyagerOptionsOutcome::StayOpen;
    }
    if (!IsValidTableNamePrefix(typed.TNP)) {
        ShowCorrectionMessage("The table name prefix must be a name of letters, digits, \"_\", \"$\" and \"#\" "
                              "that begins with a letter or \"_\".");
        return VoyagerOptionsOutcome::StayOpen;
    }
    typed.Signon = vb::Trim(entries_.Signon);
    const std::string password = entries_.Password;
    // True when exactly one of the two is filled; both or neither may pass.
    if (typed.Signon.empty() != password.empty()) {
        ShowCorrectionMessage(
            "You have supplied some, but not all, of the information needed for connection to Voyager cataloging.");
        return VoyagerOptionsOutcome::StayOpen;
    }

    if (!(form_.LastCheckedConnection.set && sameConnection(typed, form_.LastCheckedConnection))) {
        // Remembered before the look-up, so that the next OK with the same entries skips this
        // block and goes on to store them. Otherwise the message below would come up each time.
        form_.LastCheckedConnection = typed;
        form_.LastCheckedConnection.set = true;
        bool lookUp = false;
        const bool connectionChanged = typed.DSN != opened_.DSN || typed.TNP != opened_.TNP ||
                                       typed.UID != opened_.UID || typed.PWD != opened_.PWD;
        if (connectionChanged) {
            if (given == 4) {
                form_.SetReaderConnection(typed.DSN, typed.TNP, typed.UID, typed.PWD);
                // The set numbers belong to the former connection and must not be used with the
                // new one.
                form_.ReaderResultSets.fill(0);
                lookUp = !typed.Signon.empty();
            }
        } else {
            // With the connection unchanged, just a new, non-empty signon calls for another list.
            lookUp = !typed.Signon.empty() && typed.Signon != opened_.Signon;
        }
        if (lookUp) {
            FindHappeningLocations(form_, typed.Signon);
            if (form_.HappeningLocations.empty()) {
                CurrentPrompts().Message(
                    "Can't find any 'happening' locations that correspond to this Voyager cataloging signon.",
                    kProgramTitle);
                return VoyagerOptionsOutcome::StayOpen;
            }
            fillHappeningCombo();
            CurrentPrompts().Message(selectStoredHappening() >= 0
                                         ? "Everything is fine so far; check the happening location and click 'OK' "
                                           "again."
                                         : "Everything is fine so far; select the happening location and click 'OK' "
                                           "again.",
                                     kProgramTitle);
            return VoyagerOptionsOutcome::StayOpen;
        }
    }

    // The new settings reach the program only once the connection has passed its test.
    MainSettings stored = form_.Settings();
    stored.DSN = typed.DSN;
    stored.TNP = typed.TNP;
    stored.UID = typed.UID;
    stored.PWD = typed.PWD;
    stored.OutputFileForEachOwningLibrary = entries_.OutputFileForEachOwningLibrary;
    stored.Signon = typed.Signon;
    stored.Password = password;
    const std::string folder = vb::Trim(entries_.INI);
    // An empty folder stays empty: a lone separator would make INI count as given in
    // CatalogingComplete.
    stored.INI = folder.empty() ? folder : EnsureTrailingSeparator(folder);
    const auto& list = form_.HappeningLocations;
    const int chosen = entries_.happeningIndex;
    // With no list or an index outside it, 0 is stored, and CatalogingComplete then reports false.
    stored.Happening =
        !list.empty() && chosen >= 0 && chosen < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(chosen)].LocationId
                                                                               : 0;
    // With all four connection entries empty there is nothing to test, and the settings are stored
    // straight away.
    if (stored.ReadOnlyConnectionComplete()) {
        form_.SetReaderConnection(stored.DSN, stored.TNP, stored.UID, stored.PWD);
        form_.ReaderResultSets.fill(0);
        if (!TestReaderConnection(form_)) {
            CurrentPrompts().Message(
                "Your ODBC definition for a read-only connection to a Voyager database is not valid; please try "
                "again.",
                kProgramTitle);
            return VoyagerOptionsOutcome::StayOpen;
        }
    }
    form_.Settings() = stored;
    form_.WriteMainSettings();
    // The settings are already stored and written at this point; StayOpen here means just that the
    // current profile was not saved.
    if (form_.Profiles().HasCurrent() && !form_.ProfileSaved()) return VoyagerOptionsOutcome::StayOpen;
    form_.EnableVoyagerSources();
    return VoyagerOptionsOutcome::Stored;
}

}  // namespace quillmark
