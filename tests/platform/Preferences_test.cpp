// The cataloguing client's preferences: empty by default, read from the settings
// folder's file when it is there, or from the preferences a program installs.
#include "platform/Preferences.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace quillmark {
namespace {

// Checks where a preference comes from: an installed object if there is one, otherwise a file in
// the settings folder, and an empty string when neither has it. Each test gets its own empty
// folder, named by an environment variable that is put back afterwards. The installed object is
// shared by the whole process, so it is cleared after each test as well.
class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("qm-prefs-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        std::filesystem::create_directories(dir_);
        const char* old = std::getenv("QUILLMARK_CONFIG_DIR");
        if (old) saved_ = old;
        // Tells a variable that was unset from one set to an empty string, so TearDown can restore
        // either state.
        hadOld_ = old != nullptr;
        setenv("QUILLMARK_CONFIG_DIR", dir_.c_str(), 1);
    }
    void TearDown() override {
        if (hadOld_) setenv("QUILLMARK_CONFIG_DIR", saved_.c_str(), 1);
        else unsetenv("QUILLMARK_CONFIG_DIR");
        std::filesystem::remove_all(dir_);
        InstallPreferences(nullptr);
    }
    std::filesystem::path dir_;
    std::string saved_;
    bool hadOld_ = false;
};

TEST_F(PreferencesTest, EmptyWithoutTheFile) {
    EXPECT_EQ(CurrentPreferences().VoyagerCatPreference("BypassAutoDecompose"), "");
}

TEST_F(PreferencesTest, ReadsTheSettingsFile) {
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the read below.
    std::ofstream(dir_ / std::string(kVoyagerCatPreferencesFile))
        << "[Preferences]\nBypassAutoDecompose=True\n";
    EXPECT_EQ(CurrentPreferences().VoyagerCatPreference("BypassAutoDecompose"), "True");
}

TEST_F(PreferencesTest, InstalledPreferencesWin) {
    struct Fixed : Preferences {
        std::string VoyagerCatPreference(std::string_view) const override { return "x"; }
    } fixed;
    InstallPreferences(&fixed);
    EXPECT_EQ(CurrentPreferences().VoyagerCatPreference("Anything"), "x");
    InstallPreferences(nullptr);
    // With the object removed, lookup returns to the file, which this test did not write.
    EXPECT_EQ(CurrentPreferences().VoyagerCatPreference("Anything"), "");
}

}  // namespace
}  // namespace quillmark
