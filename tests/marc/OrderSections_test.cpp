// The order-sections check of the fuzz target: records loaded with the rules of
// the configuration fixtures write the same twice, and the kept fuzz inputs pass.
#include "fuzz/OrderSectionsCheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "marc/Iso2709.h"
#include "support/ConfigDir.h"

namespace quillmark {
namespace {

namespace fs = std::filesystem;
using testing_support::ConfigDirTest;
using testing_support::ReadFile;

// The configuration folder in dir_ comes from ConfigDirTest; the second test hands it to the check
// for kept inputs, while the first uses the fixture folders in the source tree.
class OrderSectionsTest : public ConfigDirTest {};

TEST_F(OrderSectionsTest, RecordsUnderTheFixturesRulesWriteTheSameTwice) {
    for (const char* folder : {"cfg/mixed", "cfg/fieldorder"}) {
        for (const char* file : {"bib_utf8.mrc", "auth_utf8.mrc", "bib_marc8.mrc"}) {
            SCOPED_TRACE(std::string(folder) + " " + file);
            const std::string bytes = ReadFile(fs::path(QUILLMARK_SOURCE_DIR "/tests/data") / file);
            // rest and each record are views into bytes, so bytes must stay alive and unchanged
            // until the inner loop ends.
            std::string_view rest = bytes;
            for (std::string_view r = iso2709::NextRecord(rest); !r.empty(); r = iso2709::NextRecord(rest)) {
                // The check answers with a text, and an empty one means the record passed, so a
                // failure prints its own reason.
                EXPECT_EQ(order_check::Check(std::string(QUILLMARK_SOURCE_DIR "/tests/data/") + folder, r), "");
            }
        }
    }
}

TEST_F(OrderSectionsTest, KeptFuzzInputsPass) {
    const std::string folder = dir_.string() + "/";
    for (const auto& entry : fs::directory_iterator(QUILLMARK_SOURCE_DIR "/tests/data/order")) {
        // Subfolders are passed over; a missing folder makes directory_iterator throw, which fails
        // the test.
        if (!entry.is_regular_file()) continue;
        SCOPED_TRACE(entry.path().filename().string());
        EXPECT_EQ(order_check::CheckInput(ReadFile(entry.path()), folder), "");
    }
}

}  // namespace
}  // namespace quillmark
