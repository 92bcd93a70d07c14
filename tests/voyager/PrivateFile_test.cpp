// Debugging and trace files: in the user's own settings folder, mode 0600, never
// through a symbolic link or into another's file.
#include "voyager/PrivateFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "support/ConfigDir.h"
#include "voyager/ReriRevazoDuvov7.h"

namespace quillmark {
namespace {

namespace fs = std::filesystem;
using testing_support::ReadFile;
using testing_support::WriteFile;

class PrivateFileTest : public testing_support::ConfigDirTest {
protected:
    // lstat looks at a link itself, not at its target. A missing file gives 0, so a comparison
    // with 0600 also fails when the file was not made.
    static unsigned Mode(const fs::path& p) {
        struct stat st {};
        return ::lstat(p.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
    }
};

TEST_F(PrivateFileTest, NewAndExistingFilesEndOwnerOnlyAndLinksAreRefused) {
    const fs::path fresh = dir_ / "fresh.txt";
    const fs::path open = dir_ / "open.txt";
    // The mode is set outright after writing, so the test starts from a file that others can read
    // whatever the umask is.
    WriteFile(open, "kept\n");
    ::chmod(open.c_str(), 0644);
    const fs::path target = dir_ / "elsewhere.txt";
    WriteFile(target, "not ours to write\n");
    const fs::path link = dir_ / "link.txt";
    fs::create_symlink(target, link);

    EXPECT_TRUE(AppendToPrivateFile(fresh.string(), "one\n"));
    EXPECT_EQ(Mode(fresh), 0600u);
    // An existing file keeps its text and gains the new line, while its mode narrows from 0644 to
    // 0600.
    EXPECT_TRUE(AppendToPrivateFile(open.string(), "two\n"));
    EXPECT_EQ(Mode(open), 0600u);
    EXPECT_EQ(ReadFile(open), "kept\ntwo\n");
    // With true the file is emptied on opening. The caller owns the descriptor and has to close
    // it.
    const int emptied = OpenPrivateFile(open.string(), true);
    ASSERT_GE(emptied, 0);
    ::close(emptied);
    EXPECT_EQ(ReadFile(open), "");

    // Appending reports the refusal as false, opening as -1. The target is read afterwards because
    // an emptying open that followed the link would have wiped it.
    EXPECT_FALSE(AppendToPrivateFile(link.string(), "redirected\n"));
    EXPECT_EQ(OpenPrivateFile(link.string(), true), -1);
    EXPECT_EQ(ReadFile(target), "not ours to write\n");
    EXPECT_EQ(OpenPrivateFile(dir_.string(), false), -1);  // a folder is no file
}

TEST_F(PrivateFileTest, DefaultDebuggingFileIsInTheUsersOwnFolderNeverAFixedSharedName) {
    // The settings have to be written before the reader is made, since nothing later in the test
    // turns debugging on.
    WriteFile(dir_ / "config" / "VURIRIZE.INI", "[General]\nDebuggingOn=TRUE\n");
    ::chmod((dir_ / "config").c_str(), 0755);
    ReriRevazoDuvov7 r;
    EXPECT_EQ(r.DebuggingFile(), (dir_ / "config" / "VrDebug.txt").string());
    EXPECT_EQ(Mode(r.DebuggingFile()), 0600u);
    EXPECT_NE(ReadFile(r.DebuggingFile()).find("ZedeDivide initialized at "), std::string::npos);

    // A settings folder not made yet is made for its owner alone.
    fs::remove_all(dir_ / "config");
    // Asking for the path is enough to make the folder. The old one, with mode 0755, was removed
    // first, so the 0700 seen below belongs to the new one.
    EXPECT_EQ(PrivateFilePath("log.log"), (dir_ / "config" / "log.log").string());
    EXPECT_EQ(Mode(dir_ / "config"), 0700u);
}

}  // namespace
}  // namespace quillmark
