// Reading the command line.
#include "app/profile/CommandLine.h"

#include "app/profile/MainSettings.h"
#include "platform/VbString.h"

namespace quillmark {

// Finds the settings path among the arguments and splits off its folder, so "/data/q/a.ini" gives
// "/data/q/" and "a.ini" gives "". The first argument that begins with "-i" decides, and those
// after it are not searched.
std::string FolderPartOf(const std::string& path) {
    const auto last = path.find_last_of("\\/");
    return last == std::string::npos ? std::string() : path.substr(0, last + 1);
}

CommandLineSettings ParseCommandLine(const std::vector<std::string>& args) {
    CommandLineSettings out;
    out.mainSettingsPath = std::string(kDefaultMainSettingsFile);
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg.rfind("-i", 0) != 0) continue;
        std::string path = arg.size() > 2 ? arg.substr(2) : (i + 1 < args.size() ? args[i + 1] : std::string());
        // Trimming comes before the test, so a path of blanks counts as none and the default
        // stays.
        path = vb::Trim(path);
        if (path.empty()) {
            out.emptyPath = true;
        } else {
            out.mainSettingsPath = path;
            out.settingsFolder = FolderPartOf(path);
        }
        break;
    }
    return out;
}

}  // namespace quillmark
