// A folder of the fuzz process's own in the temporary folder, for the files a
// target reads and writes, removed when the process ends.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace quillmark::fuzzing {

struct ScratchFolder {
    std::string path;  // ends with a separator
    explicit ScratchFolder(std::string_view name) {
        const auto folder =
            std::filesystem::temp_directory_path() / ("qm-fuzz-" + std::string(name) + "-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        path = folder.string() + "/";
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
};

}  // namespace quillmark::fuzzing
