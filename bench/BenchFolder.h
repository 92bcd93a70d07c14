// The "FILE [--out DIR]" arguments of the bench programs and the folder they write in.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace quillmark::bench {

struct BenchFolder {
    std::string File;
    std::string Out;    // the folder written in, made by ReadFileAndFolder
    bool Keep = false;  // true when the caller named it with --out
};

// Reads FILE [--out DIR]; without --out a fresh temporary folder named for the
// program and its process is used, which the program removes when it is done.
// False, after the usage line on standard error, when no file is named.
inline bool ReadFileAndFolder(int argc, char** argv, const char* program, BenchFolder& folder) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--out" && i + 1 < argc)
            folder.Out = argv[++i];
        else
            folder.File = arg;
    }
    if (folder.File.empty()) {
        std::fprintf(stderr, "usage: %s FILE [--out DIR]\n", program);
        return false;
    }
    namespace fs = std::filesystem;
    folder.Keep = !folder.Out.empty();
    if (!folder.Keep)
        folder.Out = (fs::temp_directory_path() / (std::string(program) + "-" + std::to_string(::getpid()))).string();
    fs::create_directories(folder.Out);
    return true;
}

}  // namespace quillmark::bench
