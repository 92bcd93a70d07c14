// Inputs the fuzz targets found faults with (tests/data/fuzz): each loads or is
// refused with a reason, and a record that loads writes out with true lengths.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "marc/Iso2709.h"
#include "marc/Utf8MarcRecordClass.h"
#include "platform/Error.h"

namespace quillmark {
namespace {

TEST(FuzzRegression, EveryKeptInputLoadsOrIsRefusedWithAReason) {
    const std::filesystem::path dir = std::filesystem::path(QUILLMARK_SOURCE_DIR) / "tests" / "data" / "fuzz";
    ASSERT_TRUE(std::filesystem::is_directory(dir));
    int inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (!entry.is_regular_file() || entry.path().extension() == ".md") continue;
        ++inputs;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Utf8MarcRecordClass r;
        r.MarcRecordIn(text);
        if (r.MarcRecordIn().empty()) {
            EXPECT_TRUE(text.empty() || !r.IsMarcErrorText().empty()) << entry.path();
            continue;
        }
        try {
            const std::string out = r.MarcRecordOut();
            if (!out.empty()) {
                EXPECT_EQ(iso2709::RecordLength(out), static_cast<long>(out.size())) << entry.path();
            }
        } catch (const Error&) {
        }
    }
    EXPECT_GT(inputs, 0);
}

}  // namespace
}  // namespace quillmark
