// The RTF check of the fuzz target: the fields of real UTF-8 records, written as
// RTF in every way the record offers, read back as the same fields, and the kept
// fuzz inputs pass the whole check.
#include "fuzz/RtfFieldCheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "marc/Iso2709.h"
#include "marc/Utf8MarcRecordClass.h"

namespace quillmark {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The text of every field of the UTF-8 records of a file.
std::vector<std::string> FieldTexts(const fs::path& path) {
    const std::string bytes = ReadFile(path);
    std::vector<std::string> out;
    std::string_view rest = bytes;
    Utf8MarcRecordClass r;
    for (std::string_view record = iso2709::NextRecord(rest); !record.empty(); record = iso2709::NextRecord(rest)) {
        r.MarcRecordIn(record);
        for (bool more = r.FldMoveFirst(true); more; more = r.FldMoveNext(true)) out.push_back(r.FldText());
    }
    return out;
}

TEST(RtfFieldCheckTest, FieldsOfRealRecordsReadBackFromTheirRtf) {
    std::vector<fs::path> files = {QUILLMARK_SOURCE_DIR "/tests/data/bib_utf8.mrc",
                                   QUILLMARK_SOURCE_DIR "/tests/data/auth_utf8.mrc"};
    for (const char* name : {"rda_sample_536.mrc", "lc_authorities_546.mrc", "rda_examples_10.mrc"}) {
        const fs::path file = fs::path(QUILLMARK_SOURCE_DIR) / "tests" / "data" / "real" / name;
        ASSERT_TRUE(fs::exists(file)) << "the real records " << file << " are missing";
        files.push_back(file);
    }
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        for (const std::string& field : FieldTexts(file)) {
            // Braces escaped or not, with the document around it or a bare body,
            // Latin, Hebrew and Arabic fonts.
            for (const unsigned options : {0u, 1u, 2u, 3u, 4u, 11u}) {
                const std::string fault = rtf_check::Check(field, (options & 1) != 0, (options & 2) != 0, 10,
                                                           options >= 8 ? 178 : options >= 4 ? 177 : 0);
                ASSERT_EQ(fault, "") << "options " << options;
            }
        }
    }
}

TEST(RtfFieldCheckTest, KeptFuzzInputsPass) {
    for (const auto& entry : fs::directory_iterator(QUILLMARK_SOURCE_DIR "/tests/data/rtf")) {
        SCOPED_TRACE(entry.path().filename().string());
        EXPECT_EQ(rtf_check::CheckInput(ReadFile(entry.path())), "");
    }
}

}  // namespace
}  // namespace quillmark
