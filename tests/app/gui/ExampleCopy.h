// The example of examples/ copied into a test's own folder, with an empty
// folder for reports, as scripts/run prepares it.
#pragma once

#include <filesystem>

namespace quillmark::testing_support {

inline void CopyExample(const std::filesystem::path& to) {
    std::filesystem::copy(std::filesystem::path(QUILLMARK_SOURCE_DIR) / "examples", to,
                          std::filesystem::copy_options::recursive);
    std::filesystem::create_directories(to / "reports");
}

}  // namespace quillmark::testing_support
