// The files of a run: every name is the folder for reports, "QUILLMARK.", the run
// stamp and a suffix; each file is opened at its first use and kept open until
// the run closes it.  A run holds its stamp for itself: its files are created
// afresh, never over a file that was there, and a name it uses again is
// appended to.  Every write, flush and close is checked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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

// The stamp a run names its files with, held by the run from before its first
// file to its end.  The file system is shared with every other run, in this
// process or another: a stamp is taken only when no file of the folder carries
// it and the run's report could be created under it exclusively, so two runs
// started in one second take two stamps.  The files of a held stamp know the
// run that holds it (see RunFile).
class RunStampClaim {
public:
    // Takes the first free stamp of stampAt(0), stampAt(1), ... (the stamps of
    // the seconds from the run's start on).  Throws quillmark::Error (a run file
    // failure) with the system's reason when the folder cannot be written.
    RunStampClaim(std::string folderForReports, const std::function<std::string(int)>& stampAt);
    ~RunStampClaim();
    RunStampClaim(const RunStampClaim&) = delete;
    RunStampClaim& operator=(const RunStampClaim&) = delete;

    const std::string& Stamp() const;
    // The first file of the run that could not be written whole, with the
    // reason; empty while every write succeeded.
    const std::string& Failure() const;
    // The path of every file of the run whose writing failed.
    const std::vector<std::string>& FilesNotWritten() const;

    struct State;

private:
    std::unique_ptr<State> state_;
};

// One output file of a run, opened on the first write (created afresh, or
// appended to when asked) and closed by Close or at destruction.  Under a held
// stamp a file is created exclusively at its first opening in the run and
// appended to at every later one.  Writes are buffered; a write, flush or close
// that fails throws quillmark::Error with the path and the system's reason, and
// leaves the file cut back to the end of the last whole text written to it (a
// record, a line), or says in the message that it ends cut short.
class RunFile {
public:
    RunFile() = default;
    RunFile(const RunFile&) = delete;
    RunFile& operator=(const RunFile&) = delete;
    // A file still open is closed; a failure then is kept by the run's stamp.
    ~RunFile();

    // The path to open at the first write; an open file is closed first.
    void Name(std::string path, bool append = false);
    const std::string& Path() const { return path_; }
    bool IsOpen() const { return fd_ >= 0; }
    // Opens the file now (creating an empty one).
    void Open();
    // The text as one whole: a failure never leaves part of it at the file's end.
    void Write(std::string_view text);
    // The text and CR LF.
    void WriteLine(std::string_view text = {});
    // Hands what is buffered to the system.
    void Flush();
    // Hands what is written to the disk (fsync) and closes the file.
    void Close();
    // The whole texts given to Write that a failure left out of the file (it was
    // cut back to the last whole text that reached the system).
    std::int64_t TextsLost() const { return textsLost_; }

private:
    [[noreturn]] void Fail(std::string_view action, int error, std::size_t octetsWritten);
    // Asks the system to start writing what it was given since the last such request.
    void StartWriteback();

    std::string path_;
    bool append_ = false;
    int fd_ = -1;
    // The file failed: nothing more is written to it under this name.
    std::string failure_;
    // The octets of the file that are with the system.
    std::int64_t length_ = 0;
    // Where the octets start that the system was not yet asked to write to the disk.
    std::int64_t writebackFrom_ = 0;
    std::string buffer_;
    // Where each whole text written ends in the buffer.
    std::vector<std::size_t> textEnds_;
    std::int64_t textsLost_ = 0;
};

// A record as the output text files show it: its plain-text display and an empty line.
void WriteRecordText(RunFile& file, Utf8MarcRecordClass& record);
// The same with the display made already.
void WriteRecordText(RunFile& file, std::string_view shown);
// The plain-text display of a record in the output text files.
std::string RecordText(Utf8MarcRecordClass& record);

}  // namespace quillmark::run
