// Debugging and trace files of the Voyager reader: they hold SQL text and record
// data, so they live in the user's own settings folder, are readable by their
// owner alone and are never opened through a symbolic link.
#pragma once

#include <string>
#include <string_view>

namespace quillmark {

// The path of a file of that name in the user's own settings folder (made, for
// its owner alone, when it does not exist yet).
[[nodiscard]] std::string PrivateFilePath(std::string_view name);

// Opens the file for writing (emptied, or for appending), creating it with mode
// 0600; refuses a symbolic link, anything but a regular file and a file of
// another owner, and leaves the file 0600.  The descriptor, or -1.
[[nodiscard]] int OpenPrivateFile(const std::string& path, bool truncate);

// Appends the text to the file as above; false when it cannot.
bool AppendToPrivateFile(const std::string& path, std::string_view text);

}  // namespace quillmark
