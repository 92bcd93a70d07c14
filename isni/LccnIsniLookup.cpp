// Looking up LCCNs in the table of LCCN/ISNI pairs (see LccnIsniLookup.h).
#include "isni/LccnIsniLookup.h"

#include <sqlite3.h>

#include "marc/text/StringHelpers.h"
#include "platform/Error.h"
#include "platform/VbString.h"

namespace quillmark::isni {

// Looks up ISNIs through one read-only SQLite connection and one SELECT prepared in the
// constructor; each lookup normalizes the LCCN, binds it as the key and copies out the first row's
// text.
std::string NormalizedLccn(std::string_view lccn) { return text::RemoveSpaces(vb::UCase(lccn)); }

LccnIsniLookup::LccnIsniLookup(const std::string& databasePath) {
    // A constructor that throws runs no destructor, and SQLite can leave a handle even after a
    // failed open, so both are released here, statement first.
    const auto fail = [&](const std::string& why) {
        const std::string message = "The database of LCCN/ISNI pairs " + databasePath + " cannot be read: " + why;
        sqlite3_finalize(select_);
        sqlite3_close(db_);
        select_ = nullptr;
        db_ = nullptr;
        throw Error(ErrorCode::IsniDatabaseNotOpened, "LccnIsniLookup", message);
    };
    if (sqlite3_open_v2(databasePath.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        fail(db_ ? sqlite3_errmsg(db_) : "out of memory");
    if (sqlite3_prepare_v2(db_, "SELECT ISNI FROM LccnIsniPairs WHERE LCCN = ?1", -1, &select_, nullptr) != SQLITE_OK)
        fail(sqlite3_errmsg(db_));
}

LccnIsniLookup::~LccnIsniLookup() {
    sqlite3_finalize(select_);
    sqlite3_close(db_);
}

std::string LccnIsniLookup::IsniOf(std::string_view lccn) {
    const std::string key = NormalizedLccn(lccn);
    if (key.empty()) return {};
    // Needed when an earlier lookup threw before its closing reset: SQLite refuses to bind to a
    // statement still in progress.
    sqlite3_reset(select_);
    sqlite3_bind_text(select_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    std::string isni;
    const int rc = sqlite3_step(select_);
    if (rc == SQLITE_ROW) {
        // A NULL column gives a null pointer, so the result stays empty as for a missing row.
        if (const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select_, 0))) isni = text;
    } else if (rc != SQLITE_DONE) {
        throw Error(ErrorCode::IsniDatabaseNotOpened, "LccnIsniLookup",
                    std::string("The database of LCCN/ISNI pairs cannot be read: ") + sqlite3_errmsg(db_));
    }
    // Ends the read between lookups; the column text was copied before this invalidates it.
    sqlite3_reset(select_);
    return isni;
}

}  // namespace quillmark::isni
