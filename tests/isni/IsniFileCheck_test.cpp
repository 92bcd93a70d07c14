// The ISNI file check of the fuzz target on the kept files: every accepted block
// is text of its own stretch of the file, and the digest's report accounts for
// every pair read.
#include "fuzz/IsniFileCheck.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>

#include "support/ConfigDir.h"

namespace quillmark::isni {
namespace {

using testing_support::ConfigDirTest;
using testing_support::ReadFile;

class IsniFileCheckTest : public ConfigDirTest {
protected:
    void SetUp() override {
        ConfigDirTest::SetUp();
        folder_ = dir_.string() + "/";
        database_ = folder_ + "isni.db";
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(database_.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db,
                               "CREATE TABLE LccnIsniPairs (LCCN TEXT, ISNI TEXT);"
                               "CREATE UNIQUE INDEX LCCN ON LccnIsniPairs (LCCN);",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    std::string folder_;
    std::string database_;
};

// The hand-made file and every input the fuzz target found a fault with.
TEST_F(IsniFileCheckTest, KeptFilesReadWithinTheirBlocksAndTheirCountsAddUp) {
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(QUILLMARK_SOURCE_DIR "/tests/data/isni")) {
        SCOPED_TRACE(entry.path().filename().string());
        EXPECT_EQ(check::CheckInput(ReadFile(entry.path()), folder_, database_), "");
        ++files;
    }
    EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace quillmark::isni
