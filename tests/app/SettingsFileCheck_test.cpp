// The settings-file check of the fuzz target on the kept files: the fixtures,
// the example settings and every input the fuzz target found a fault with.
#include "fuzz/SettingsFileCheck.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "marc/Utf8MarcRecordClass.h"
#include "support/ConfigDir.h"

namespace quillmark {
namespace {

namespace fs = std::filesystem;
using testing_support::ConfigDirTest;
using testing_support::ReadFile;

class SettingsFileCheckTest : public ConfigDirTest {};

TEST_F(SettingsFileCheckTest, KeptFilesReadWriteAndReadAgainAlike) {
    const Utf8MarcRecordClass shared;
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(QUILLMARK_SOURCE_DIR "/tests/data/ini")) {
        if (entry.is_regular_file()) files.push_back(entry.path());
    }
    for (const auto& entry : fs::directory_iterator(QUILLMARK_SOURCE_DIR "/examples")) {
        if (entry.path().extension() == ".INI") files.push_back(entry.path());
    }
    const std::string folder = dir_.string() + "/";
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        EXPECT_EQ(settings_check::CheckInput(ReadFile(file), folder, shared), "");
    }
}

}  // namespace
}  // namespace quillmark
