// The files of a run (see RunFiles.h).
#include "app/run/RunFiles.h"

#include "marc/Utf8MarcRecordClass.h"
#include "platform/Error.h"
#include "platform/Paths.h"

namespace quillmark::run {

std::string RunFilePrefix(std::string_view runStamp) { return "QUILLMARK." + std::string(runStamp); }

std::string RunFilePath(std::string_view folderForReports, std::string_view runStamp, std::string_view suffix) {
    return std::string(folderForReports) + RunFilePrefix(runStamp) + std::string(suffix);
}

bool IsRunFileFailure(const std::exception& e) {
    const auto* error = dynamic_cast<const Error*>(&e);
    return error != nullptr && error->Number() == static_cast<int>(ErrorCode::RunFileNotOpened) &&
           error->Source() == "RunFile";
}

void RunFile::Name(std::string path, bool append) {
    Close();
    path_ = std::move(path);
    append_ = append;
}

void RunFile::Open() {
    if (out_.is_open()) return;
    out_.open(NativePath(path_), std::ios::binary | (append_ ? std::ios::app : std::ios::trunc));
    if (!out_.is_open()) throw Error(ErrorCode::RunFileNotOpened, "RunFile", "Cannot open the file " + path_);
}

void RunFile::Write(std::string_view text) {
    Open();
    out_.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!out_) throw Error(ErrorCode::RunFileNotOpened, "RunFile", "Cannot write the file " + path_);
}

void RunFile::WriteLine(std::string_view text) {
    Write(text);
    Write(kCrLf);
}

void RunFile::Close() {
    if (out_.is_open()) out_.close();
    out_.clear();
}

std::string RecordText(Utf8MarcRecordClass& record) { return record.TextFormatted(0, 2, "", true, 10, 0); }

void WriteRecordText(RunFile& file, Utf8MarcRecordClass& record) { WriteRecordText(file, RecordText(record)); }

void WriteRecordText(RunFile& file, std::string_view shown) {
    file.Write(shown);
    file.WriteLine();
    file.WriteLine();
}

}  // namespace quillmark::run
