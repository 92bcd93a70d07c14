// Configuration files of the RDA changes.
#include "rda/RdaConfigFile.h"

#include <fstream>
#include <iterator>

#include "platform/Paths.h"

namespace quillmark::rda {

// Reads the file whole, in binary mode, and cuts it by hand, so that the three line endings give
// the same lines on every platform. Blank lines stay in as empty strings.
bool ReadConfigurationLines(std::string_view folder, std::string_view name, std::vector<std::string>& lines) {
    lines.clear();
    if (folder.empty()) return false;
    std::ifstream in(FindPathIgnoringCase(JoinPath(folder, name)), std::ios::binary);
    if (!in) return false;
    const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string line;
    for (std::size_t i = 0; i < data.size(); ++i) {
        const char c = data[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            if (c == '\r' && i + 1 < data.size() && data[i + 1] == '\n') ++i;
        } else {
            line += c;
        }
    }
    // Text after the last line end is a line too, but a closing line end adds none: "a\r\nb\r\n"
    // gives two lines.
    if (!line.empty()) lines.push_back(line);
    return true;
}

}  // namespace quillmark::rda
