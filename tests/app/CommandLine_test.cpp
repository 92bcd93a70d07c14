// Tests of the command line.
#include "app/profile/CommandLine.h"

#include <gtest/gtest.h>

namespace quillmark {
namespace {

// Runs ParseCommandLine over a table of argument lists and checks the settings path, the folder
// taken from it and the flag for an -i without a usable value.
TEST(CommandLine, TheOptionINamesTheMainSettingsFile) {
    // The folder keeps its closing separator, slash or backslash. A missing or blank value falls
    // back to Quillmark.INI and sets emptyPath; a capital -I is no option.
    struct Case {
        std::vector<std::string> args;
        std::string path;
        std::string folder;
        bool emptyPath;
    } cases[] = {
        {{}, "Quillmark.INI", "", false},
        {{"-i", "/home/cat/my settings -x/Main.INI", "-q"}, "/home/cat/my settings -x/Main.INI",
         "/home/cat/my settings -x/", false},
        {{"-iLocal.INI"}, "Local.INI", "", false},
        {{"-i", "c:\\cfg\\Q.INI"}, "c:\\cfg\\Q.INI", "c:\\cfg\\", false},
        {{"-I", "Other.INI"}, "Quillmark.INI", "", false},
        {{"-i"}, "Quillmark.INI", "", true},
        {{"-i", "  "}, "Quillmark.INI", "", true},
        {{"somefile", "-i", "a/b.ini"}, "a/b.ini", "a/", false},
    };
    for (const auto& c : cases) {
        const auto got = ParseCommandLine(c.args);
        EXPECT_EQ(got.mainSettingsPath, c.path);
        EXPECT_EQ(got.settingsFolder, c.folder);
        EXPECT_EQ(got.emptyPath, c.emptyPath);
    }
}

}  // namespace
}  // namespace quillmark
