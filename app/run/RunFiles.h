// The files of a run: every name is the folder for reports, "QUILLMARK.", the run
// stamp and a suffix; each file is opened at its first use and kept open until
// the run closes it.
#pragma once

#include <exception>
#include <fstream>
#include <string>
#include <string_view>

namespace quillmark {
class Utf8MarcRecordClass;
}

namespace quillmark::run {

inline constexpr std::string_view kCrLf = "\r\n";

// "QUILLMARK." followed by the run stamp: the prefix of every file of a run.
std::string RunFilePrefix(std::string_view runStamp);
// The whole path of the run's file with the suffix.
std::string RunFilePath(std::string_view folderForReports, std::string_view runStamp, std::string_view suffix);

// Whether the error is a run file that could not be opened or written: the run
// cannot go on, whatever record it was handling.
bool IsRunFileFailure(const std::exception& e);

// One output file of a run, opened on the first write (created afresh, or
// appended to when asked) and closed by Close or at destruction.  A file that
// cannot be opened throws quillmark::Error with its path.
class RunFile {
public:
    RunFile() = default;
    RunFile(const RunFile&) = delete;
    RunFile& operator=(const RunFile&) = delete;
    ~RunFile() { Close(); }

    // The path to open at the first write; an open file is closed first.
    void Name(std::string path, bool append = false);
    const std::string& Path() const { return path_; }
    bool IsOpen() const { return out_.is_open(); }
    // Opens the file now (creating an empty one).
    void Open();
    void Write(std::string_view text);
    // The text and CR LF.
    void WriteLine(std::string_view text = {});
    void Close();

private:
    std::string path_;
    bool append_ = false;
    std::ofstream out_;
};

// A record as the output text files show it: its plain-text display and an empty line.
void WriteRecordText(RunFile& file, Utf8MarcRecordClass& record);
// The same with the display made already.
void WriteRecordText(RunFile& file, std::string_view shown);
// The plain-text display of a record in the output text files.
std::string RecordText(Utf8MarcRecordClass& record);

}  // namespace quillmark::run
