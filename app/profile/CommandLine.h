// The program's command line: "-i PATH" (or "-iPATH") names the main settings
// file; everything else is ignored.
#pragma once

#include <string>
#include <vector>

namespace quillmark {

struct CommandLineSettings {
    // The main settings file: the path given, else "Quillmark.INI".
    std::string mainSettingsPath;
    // The folder part of that path with its last separator, or "".
    std::string settingsFolder;
    // "-i" was given with no path after it; the default stands.
    bool emptyPath = false;
};

// args are the arguments after the program's name.
CommandLineSettings ParseCommandLine(const std::vector<std::string>& args);

// The folder part of a path up to and including its last "\" or "/"; "" when it has none.
std::string FolderPartOf(const std::string& path);

}  // namespace quillmark
