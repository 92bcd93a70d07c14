// The example of examples/ copied into a test's own folder, with an empty
// folder for reports, as scripts/run prepares it; and the program run there.
#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace quillmark::testing_support {

inline void CopyExample(const std::filesystem::path& to) {
    std::filesystem::copy(std::filesystem::path(QUILLMARK_SOURCE_DIR) / "examples", to,
                          std::filesystem::copy_options::recursive);
    std::filesystem::create_directories(to / "reports");
}

struct ProgramOutcome {
    int status = -1;
    std::string output;  // the standard output and error together
};

// Runs the program in the folder, with the folder as its settings folder and
// `environment` (an `env` argument list, e.g. "-u DISPLAY" or "QT_QPA_PLATFORM=offscreen")
// before it; the status is the exit code, or 128 and the signal's number.
inline ProgramOutcome RunProgramIn(const std::filesystem::path& folder, const std::string& environment,
                                   const std::string& arguments) {
    const std::string command = "cd '" + folder.string() + "' && env " + environment + " QUILLMARK_CONFIG_DIR='" +
                                folder.string() + "' '" + QUILLMARK_PROGRAM + "' " + arguments + " 2>&1";
    ProgramOutcome out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return out;
    std::array<char, 4096> buffer{};
    for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) out.output.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    out.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return out;
}

}  // namespace quillmark::testing_support
