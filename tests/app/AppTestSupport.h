// A scratch settings folder holding copies of the hand-written settings files of
// tests/app/data, and a main form started on it.
#pragma once

#include <filesystem>
#include <string>

#include "ScriptedPrompts.h"
#include "app/profile/MainForm.h"
#include "support/ConfigDir.h"

namespace quillmark::testing_support {

inline std::filesystem::path AppTestData() {
    return std::filesystem::path(QUILLMARK_SOURCE_DIR) / "tests" / "app" / "data";
}

class AppSettingsTest : public ConfigDirTest {
protected:
    void SetUp() override {
        ConfigDirTest::SetUp();
        config_ = dir_ / "config";
    }
    // Copies one of the data files into the settings folder.
    void CopyFixture(const std::string& name) {
        std::filesystem::copy_file(AppTestData() / name, config_ / name,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    void CopyAllFixtures() {
        CopyFixture("Quillmark.INI");
        CopyFixture("Quillmark.AAA0001Details.INI");
        CopyFixture("Quillmark.AAA0002Details.INI");
    }
    std::string ConfigFile(const std::string& name) const { return ReadFile(config_ / name); }

    std::filesystem::path config_;
    ScriptedPrompts prompts_;
};

}  // namespace quillmark::testing_support
