// The files of a run (see RunFiles.h).
#include "app/run/RunFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <utility>

#include "marc/Utf8MarcRecordClass.h"
#include "platform/Error.h"
#include "platform/Paths.h"

namespace quillmark::run {
namespace {

constexpr std::string_view kPrefix = "QUILLMARK.";
// "yyyymmdd.hhnnss"
constexpr std::size_t kStampLength = 15;
// What is buffered before it goes to the system.
constexpr std::size_t kBufferSize = 16 * 1024;
// How much of a file the system is given before it is asked to start writing it
// to the disk, so that the flush at the close waits only for the last of it.
constexpr std::int64_t kWritebackStep = 1024 * 1024;
// How far on from its start a run looks for a free stamp: a day of seconds.
constexpr int kStampsTried = 86'400;

std::string Reason(int error) { return std::strerror(error); }

}  // namespace

struct RunStampClaim::State {
    std::string Stamp;
    std::string FilePrefix;  // the folder, "QUILLMARK.", the stamp and "."
    std::set<std::string> Created;
    std::string Failure;
    std::vector<std::string> NotWritten;
};

namespace {

// The stamps held by the runs of this process.
std::vector<RunStampClaim::State*>& Claims() {
    static std::vector<RunStampClaim::State*> claims;
    return claims;
}

RunStampClaim::State* ClaimOf(const std::string& path) {
    for (RunStampClaim::State* claim : Claims())
        if (path.compare(0, claim->FilePrefix.size(), claim->FilePrefix) == 0) return claim;
    return nullptr;
}

// The stamps that files of the folder carry.
std::set<std::string> StampsInUse(const std::string& folder) {
    std::set<std::string> stamps;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(NativePath(folder), error)) {
        const std::string name = entry.path().filename().string();
        if (name.size() > kPrefix.size() + kStampLength && name.compare(0, kPrefix.size(), kPrefix) == 0 &&
            name[kPrefix.size() + kStampLength] == '.')
            stamps.insert(name.substr(kPrefix.size(), kStampLength));
    }
    return stamps;
}

}  // namespace

std::string RunFilePrefix(std::string_view runStamp) { return std::string(kPrefix) + std::string(runStamp); }

std::string RunFilePath(std::string_view folderForReports, std::string_view runStamp, std::string_view suffix) {
    return std::string(folderForReports) + RunFilePrefix(runStamp) + std::string(suffix);
}

bool IsRunFileFailure(const std::exception& e) {
    const auto* error = dynamic_cast<const Error*>(&e);
    return error != nullptr && error->Number() == static_cast<int>(ErrorCode::RunFileNotOpened) &&
           error->Source() == "RunFile";
}

RunStampClaim::RunStampClaim(std::string folderForReports, const std::function<std::string(int)>& stampAt)
    : state_(std::make_unique<State>()) {
    std::set<std::string> inUse = StampsInUse(folderForReports);
    for (int second = 0; second < kStampsTried; ++second) {
        const std::string stamp = stampAt(second);
        if (inUse.count(stamp) != 0) continue;
        const std::string report = RunFilePath(folderForReports, stamp, ".Report.txt");
        const int fd = ::open(NativePath(report).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            // Another run took it since the folder was looked at.
            if (errno == EEXIST) continue;
            throw Error(ErrorCode::RunFileNotOpened, "RunFile", "Cannot create the file " + report + ": " + Reason(errno));
        }
        if (::close(fd) != 0)
            throw Error(ErrorCode::RunFileNotOpened, "RunFile", "Cannot write the file " + report + ": " + Reason(errno));
        state_->Stamp = stamp;
        state_->FilePrefix = RunFilePath(folderForReports, stamp, ".");
        state_->Created.insert(report);
        Claims().push_back(state_.get());
        return;
    }
    throw Error(ErrorCode::RunFileNotOpened, "RunFile",
                "Cannot name the files of the run: every stamp from " + stampAt(0) + " to " + stampAt(kStampsTried - 1) +
                    " is taken in " + folderForReports);
}

RunStampClaim::~RunStampClaim() {
    auto& claims = Claims();
    claims.erase(std::remove(claims.begin(), claims.end(), state_.get()), claims.end());
}

const std::string& RunStampClaim::Stamp() const { return state_->Stamp; }
const std::string& RunStampClaim::Failure() const { return state_->Failure; }
const std::vector<std::string>& RunStampClaim::FilesNotWritten() const { return state_->NotWritten; }

RunFile::~RunFile() {
    try {
        Close();
    } catch (const std::exception&) {
        // Kept by the stamp's claim; the run reads it there.
    }
}

void RunFile::Name(std::string path, bool append) {
    Close();
    path_ = std::move(path);
    append_ = append;
    failure_.clear();
}

void RunFile::Open() {
    if (fd_ >= 0) return;
    if (!failure_.empty()) throw Error(ErrorCode::RunFileNotOpened, "RunFile", failure_);
    RunStampClaim::State* claim = ClaimOf(path_);
    int flags = O_WRONLY | O_CLOEXEC;
    if (claim == nullptr)
        flags |= O_CREAT | (append_ ? O_APPEND : O_TRUNC);
    else if (claim->Created.count(path_) != 0)
        flags |= O_APPEND;  // named again in the run: what it holds stays
    else
        flags |= O_CREAT | O_EXCL;  // never over a file that was there
    fd_ = ::open(NativePath(path_).c_str(), flags, 0666);
    if (fd_ < 0) {
        failure_ = "Cannot open the file " + path_ + ": " + Reason(errno);
        if (claim != nullptr) {
            if (claim->Failure.empty()) claim->Failure = failure_;
            claim->NotWritten.push_back(path_);
        }
        throw Error(ErrorCode::RunFileNotOpened, "RunFile", failure_);
    }
    if (claim != nullptr) claim->Created.insert(path_);
    const off_t end = (flags & O_APPEND) != 0 ? ::lseek(fd_, 0, SEEK_END) : 0;
    length_ = end > 0 ? end : 0;
    writebackFrom_ = length_;
}

void RunFile::Write(std::string_view text) {
    Open();
    buffer_.append(text);
    textEnds_.push_back(buffer_.size());
    if (buffer_.size() >= kBufferSize) Flush();
}

void RunFile::WriteLine(std::string_view text) {
    std::string line;
    line.reserve(text.size() + kCrLf.size());
    line.append(text).append(kCrLf);
    Write(line);
}

void RunFile::Flush() {
    if (fd_ < 0 || buffer_.empty()) return;
    std::size_t done = 0;
    while (done < buffer_.size()) {
        const ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) Fail("write", n < 0 ? errno : EIO, done);
        done += static_cast<std::size_t>(n);
    }
    length_ += static_cast<std::int64_t>(done);
    buffer_.clear();
    textEnds_.clear();
    if (length_ - writebackFrom_ >= kWritebackStep) StartWriteback();
}

void RunFile::StartWriteback() {
#if defined(__linux__)
    // Only started: whether it succeeds is for the flush at the close to say.
    (void)::sync_file_range(fd_, writebackFrom_, length_ - writebackFrom_, SYNC_FILE_RANGE_WRITE);
#endif
    writebackFrom_ = length_;
}

void RunFile::Close() {
    if (fd_ < 0) return;
    Flush();
    // On the disk before the run says it finished: a crash of the system after
    // that loses nothing the report counts.
    if (::fsync(fd_) != 0 && errno != EINVAL && errno != EROFS) Fail("write", errno, 0);
    const int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0) Fail("write", errno, 0);
}

void RunFile::Fail(std::string_view action, int error, std::size_t octetsWritten) {
    failure_ = "Cannot " + std::string(action) + " the file " + path_ + ": " + Reason(error);
    // What went to the system of a text the failure cut is taken back off the
    // end, so that the file ends on the last whole text written.
    const auto whole = std::upper_bound(textEnds_.begin(), textEnds_.end(), octetsWritten);
    const std::size_t kept = whole == textEnds_.begin() ? 0 : *(whole - 1);
    textsLost_ += static_cast<std::int64_t>(textEnds_.end() - whole);
    if (fd_ >= 0) {
        if (kept < octetsWritten &&
            ::ftruncate(fd_, static_cast<off_t>(length_ + static_cast<std::int64_t>(kept))) != 0)
            failure_ += " (the file ends inside the text written last)";
        ::close(std::exchange(fd_, -1));
    }
    buffer_.clear();
    textEnds_.clear();
    if (RunStampClaim::State* claim = ClaimOf(path_)) {
        if (claim->Failure.empty()) claim->Failure = failure_;
        claim->NotWritten.push_back(path_);
    }
    throw Error(ErrorCode::RunFileNotOpened, "RunFile", failure_);
}

std::string RecordText(Utf8MarcRecordClass& record) { return record.TextFormatted(0, 2, "", true, 10, 0); }

void WriteRecordText(RunFile& file, Utf8MarcRecordClass& record) { WriteRecordText(file, RecordText(record)); }

void WriteRecordText(RunFile& file, std::string_view shown) {
    std::string text;
    text.reserve(shown.size() + 2 * kCrLf.size());
    text.append(shown).append(kCrLf).append(kCrLf);
    file.Write(text);
}

}  // namespace quillmark::run
