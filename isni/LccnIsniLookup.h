// Reading the table LccnIsniPairs that the ISNI digest fills: the ISNI (or the
// ISNIs, separated by blanks) of one LCCN, looked up by its normalized form.
#pragma once

#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace quillmark::isni {

// The form in which the table keys an LCCN: upper case, every blank removed
// ("n  79021164 " -> "N79021164").
std::string NormalizedLccn(std::string_view lccn);

class LccnIsniLookup {
public:
    // Opens the SQLite database read-only; throws quillmark::Error (IsniDatabaseNotOpened)
    // when it cannot be opened or holds no table LccnIsniPairs.
    explicit LccnIsniLookup(const std::string& databasePath);
    ~LccnIsniLookup();
    LccnIsniLookup(const LccnIsniLookup&) = delete;
    LccnIsniLookup& operator=(const LccnIsniLookup&) = delete;

    // The ISNI text of the LCCN's row, empty when the table has none.
    std::string IsniOf(std::string_view lccn);

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
};

}  // namespace quillmark::isni
