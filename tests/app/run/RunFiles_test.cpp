// The files of a run: the stamp a run holds for itself, files created afresh
// and appended to when named again, and writes that fail loudly and leave no
// text cut short at a file's end.
#include "app/run/RunFiles.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <string>

#include "platform/Error.h"
#include "support/ConfigDir.h"
#include "support/FileSizeLimit.h"
#include "support/MarcBytes.h"

namespace quillmark::run {
namespace {

namespace fs = std::filesystem;
using testing_support::kRt;
using testing_support::ReadFile;
using testing_support::WriteFile;

// The stamps of the seconds from 14:30:05 on.
std::string StampAt(int second) {
    const int s = 5 + second;
    return "20210121.1430" + std::string(s < 10 ? "0" : "") + std::to_string(s);
}

class RunFilesTest : public testing_support::ConfigDirTest {
protected:
    void SetUp() override {
        ConfigDirTest::SetUp();
        folder_ = (dir_ / "reports").string() + "/";
        fs::create_directories(folder_);
    }
    std::string folder_;
};

TEST_F(RunFilesTest, RunsStartedInOneSecondTakeStampsOfTheirOwn) {
    RunStampClaim first(folder_, StampAt);
    RunStampClaim second(folder_, StampAt);
    EXPECT_EQ(first.Stamp(), "20210121.143005");
    EXPECT_EQ(second.Stamp(), "20210121.143006");
    // Each holds its report from the start.
    EXPECT_TRUE(fs::exists(RunFilePath(folder_, first.Stamp(), ".Report.txt")));
    EXPECT_TRUE(fs::exists(RunFilePath(folder_, second.Stamp(), ".Report.txt")));
}

TEST_F(RunFilesTest, AnyFileOfAStampLeftInTheFolderMakesItTaken) {
    // A run that ended without its report (killed) left its output.
    WriteFile(RunFilePath(folder_, StampAt(0), ".Output.Bibliographic.mrc"), "x");
    WriteFile(RunFilePath(folder_, StampAt(1), ".Report.txt"), "y");
    // Names that only look alike take nothing.
    WriteFile(folder_ + "QUILLMARK.20210121.1430079.Report.txt", "z");
    WriteFile(folder_ + "quillmark.20210121.143007.Report.txt", "z");
    RunStampClaim claim(folder_, StampAt);
    EXPECT_EQ(claim.Stamp(), StampAt(2));
    EXPECT_EQ(ReadFile(RunFilePath(folder_, StampAt(0), ".Output.Bibliographic.mrc")), "x");
    EXPECT_EQ(ReadFile(RunFilePath(folder_, StampAt(1), ".Report.txt")), "y");
}

TEST_F(RunFilesTest, AFolderThatCannotBeWrittenIsARunFileFailure) {
    try {
        RunStampClaim claim(folder_ + "absent/", StampAt);
        FAIL() << "a stamp was taken in a missing folder";
    } catch (const Error& e) {
        EXPECT_TRUE(IsRunFileFailure(e));
        EXPECT_NE(std::string(e.what()).find("No such file or directory"), std::string::npos) << e.what();
    }
}

// A file of the run that is named again later in the run keeps what it holds;
// the report, created when the stamp was taken, is one such file.
TEST_F(RunFilesTest, AFileNamedAgainInTheRunIsAppendedTo) {
    RunStampClaim claim(folder_, StampAt);
    const std::string path = RunFilePath(folder_, claim.Stamp(), ".Output.Authority.txt");
    for (const char* text : {"first\n", "second\n"}) {
        RunFile file;
        file.Name(path);
        file.Open();
        file.Write(text);
        file.Close();
    }
    EXPECT_EQ(ReadFile(path), "first\nsecond\n");
    RunFile report;
    report.Name(RunFilePath(folder_, claim.Stamp(), ".Report.txt"));
    report.WriteLine("report");
    report.Close();
    EXPECT_EQ(ReadFile(RunFilePath(folder_, claim.Stamp(), ".Report.txt")), "report\r\n");
}

// A file far larger than what is buffered, and than what the system is asked to
// start writing to the disk at a time, holds every text in its order, also where
// it is named again and appended to.
TEST_F(RunFilesTest, ALargeFileHoldsEveryTextInItsOrder) {
    RunStampClaim claim(folder_, StampAt);
    const std::string path = RunFilePath(folder_, claim.Stamp(), ".Output.Bibliographic.mrc");
    std::string expected;
    int n = 0;
    for (int opening = 0; opening < 2; ++opening) {
        RunFile file;
        file.Name(path);
        // Texts of lengths that never line up with the buffer: some 6 MB each time.
        for (std::size_t written = 0; written < 6'000'000; ++n) {
            const std::string text = std::to_string(n) + std::string(997 + n % 61, static_cast<char>('a' + n % 26)) + kRt;
            file.Write(text);
            expected += text;
            written += text.size();
        }
        file.Close();
        ASSERT_EQ(fs::file_size(path), expected.size());
    }
    EXPECT_PRED_FORMAT2(testing_support::SameBytes, ReadFile(path), expected);
}

// A file of the stamp that the run did not create is some other writer's: the
// run refuses to write into it, and it stays as it was.
TEST_F(RunFilesTest, AFileTheRunDidNotCreateIsNeverWrittenInto) {
    RunStampClaim claim(folder_, StampAt);
    const std::string path = RunFilePath(folder_, claim.Stamp(), ".Output.Bibliographic.mrc");
    WriteFile(path, "another writer's");
    RunFile file;
    file.Name(path);
    try {
        file.Write("ours");
        FAIL() << "wrote into a file that was there";
    } catch (const Error& e) {
        EXPECT_TRUE(IsRunFileFailure(e));
        EXPECT_EQ(std::string(e.what()), "Cannot open the file " + path + ": File exists");
    }
    EXPECT_EQ(ReadFile(path), "another writer's");
    EXPECT_EQ(claim.Failure(), "Cannot open the file " + path + ": File exists");
}

// Whatever octet the file system refuses, the write fails with the path and the
// system's reason, the run's stamp keeps the failure, and the file ends on the
// last whole text written: never inside a record or a line.
TEST_F(RunFilesTest, AFailedWriteLeavesNoTextCutShortAtTheEnd) {
    std::string records;
    std::vector<std::size_t> ends;
    for (int i = 0; i < 40; ++i) {
        records += std::string(100 + 37 * i, static_cast<char>('a' + i % 26)) + "\x1D";
        ends.push_back(records.size());
    }
    for (const std::size_t limit : {std::size_t{1}, std::size_t{99}, std::size_t{101}, std::size_t{4'000},
                                    records.size() - 1}) {
        SCOPED_TRACE(limit);
        RunStampClaim claim(folder_, StampAt);
        const std::string path = RunFilePath(folder_, claim.Stamp(), ".Output.Bibliographic.mrc");
        RunFile file;
        file.Name(path);
        std::string error;
        std::int64_t given = 0;
        {
            testing_support::FileSizeLimit full(limit);
            try {
                for (std::size_t at = 0, i = 0; i < ends.size(); at = ends[i], ++i, ++given)
                    file.Write(std::string_view(records).substr(at, ends[i] - at));
                file.Close();
            } catch (const Error& e) {
                EXPECT_TRUE(IsRunFileFailure(e));
                error = e.what();
            }
        }
        EXPECT_EQ(error, "Cannot write the file " + path + ": File too large");
        EXPECT_EQ(claim.Failure(), error);
        EXPECT_EQ(claim.FilesNotWritten(), std::vector<std::string>{path});
        const std::string written = ReadFile(path);
        EXPECT_LE(written.size(), limit);
        EXPECT_EQ(written, records.substr(0, written.size()));
        EXPECT_TRUE(written.empty() || written.back() == '\x1D') << written.size();
        // What the failure left out is counted, so that the run counts what the file holds.
        if (given < static_cast<std::int64_t>(ends.size())) ++given;  // the write that failed
        EXPECT_EQ(file.TextsLost(), given - std::count(written.begin(), written.end(), '\x1D'));
        // The file failed: nothing more goes into it.
        EXPECT_THROW(file.Write("more"), Error);
        EXPECT_EQ(ReadFile(path), written);
    }
}

TEST_F(RunFilesTest, LinesAndRecordTextsAreWholeTexts) {
    RunStampClaim claim(folder_, StampAt);
    const std::string path = RunFilePath(folder_, claim.Stamp(), ".Output.Bibliographic.txt");
    RunFile file;
    file.Name(path);
    std::string error;
    {
        testing_support::FileSizeLimit full(10);
        try {
            file.WriteLine("1234");    // 6 octets
            WriteRecordText(file, "ab");  // 6 more: past the limit
            file.Close();
        } catch (const Error& e) {
            error = e.what();
        }
    }
    EXPECT_NE(error.find("File too large"), std::string::npos);
    EXPECT_EQ(ReadFile(path), "1234\r\n");
}

}  // namespace
}  // namespace quillmark::run
