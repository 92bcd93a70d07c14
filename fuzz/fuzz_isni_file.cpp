// The ISNI file reader and digest on any file text: each accepted block is text
// of its own stretch of the file, and the digest's report accounts for every
// pair read (stored, repeated or left out), on the LCCN and on the ISNI side.
#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "fuzz/IsniFileCheck.h"
#include "fuzz/ScratchFolder.h"

namespace {

// The scratch folder with a database holding the table the digest refills.
struct Scratch : quillmark::fuzzing::ScratchFolder {
    std::string database = path + "isni.db";
    Scratch() : ScratchFolder("isni") {
        sqlite3* db = nullptr;
        sqlite3_open(database.c_str(), &db);
        sqlite3_exec(db,
                     "CREATE TABLE LccnIsniPairs (LCCN TEXT, ISNI TEXT);"
                     "CREATE UNIQUE INDEX LCCN ON LccnIsniPairs (LCCN);",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    static Scratch scratch;
    const std::string fault = quillmark::isni::check::CheckInput(
        std::string_view(reinterpret_cast<const char*>(bytes), size), scratch.path, scratch.database);
    if (!fault.empty()) {
        std::fprintf(stderr, "%s\n", fault.c_str());
        __builtin_trap();
    }
    return 0;
}
