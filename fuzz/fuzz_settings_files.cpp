// Settings files on any text: the INI engine's writes read back and touch no
// other key, a value read can be stored again, and a Details file and a main
// settings file survive being read, saved and read again unchanged
// (fuzz/SettingsFileCheck.h says how the input is read).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "fuzz/ScratchFolder.h"
#include "fuzz/SettingsFileCheck.h"

namespace {

// Names without a folder resolve in the scratch folder, never in the user's own settings.
struct Scratch : quillmark::fuzzing::ScratchFolder {
    Scratch() : ScratchFolder("settings") {
        std::filesystem::create_directories(path + "config");
        ::setenv("QUILLMARK_CONFIG_DIR", (path + "config").c_str(), 1);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    static Scratch scratch;
    static quillmark::Utf8MarcRecordClass shared;
    const std::string fault = quillmark::settings_check::CheckInput(
        std::string_view(reinterpret_cast<const char*>(bytes), size), scratch.path, shared);
    if (!fault.empty()) {
        std::fprintf(stderr, "%s\n", fault.c_str());
        __builtin_trap();
    }
    return 0;
}
