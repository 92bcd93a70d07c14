// Reading the plain-text configuration files of the RDA changes line by line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quillmark::rda {

// The lines of folder + name (a CR, an LF or CR LF ends a line; the name is
// matched without regard to case).  False when the folder is empty or the file
// cannot be opened.
bool ReadConfigurationLines(std::string_view folder, std::string_view name, std::vector<std::string>& lines);

}  // namespace quillmark::rda
