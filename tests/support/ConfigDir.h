// A scratch folder for each test whose "config" subfolder stands in for the
// settings folder, so that tests never read or write the user's own settings,
// and whole-file reads and writes for looking at what the code wrote.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace quillmark::testing_support {

// The whole file as octets ("" when it cannot be read).
inline std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Writes data as the whole file, making its folder first when needed.
inline void WriteFile(const std::filesystem::path& p, std::string_view data) {
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << data;
}

// The folder is named after the test and the process, so that tests run in
// parallel by ctest never share one.
class ConfigDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path() /
               ("qm-" + std::string(info->test_suite_name()) + "-" + std::to_string(::getpid()) + "-" + info->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "config");
        ::setenv("QUILLMARK_CONFIG_DIR", (dir_ / "config").c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("QUILLMARK_CONFIG_DIR");
        std::filesystem::remove_all(dir_);
    }
    std::filesystem::path dir_;
};

}  // namespace quillmark::testing_support
