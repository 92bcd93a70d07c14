// Folder and file names as the settings and configuration files give them:
// "\" and "/" both separate folders, and names are matched without regard to
// case as on the system the files come from.
#pragma once

#include <string>
#include <string_view>

namespace quillmark {

inline bool IsPathSeparator(char c) { return c == '/' || c == '\\'; }

// True when the name holds a folder separator.
bool HasFolderPart(std::string_view path);

// The folder with a separator at its end: unchanged when it ends in "\" or "/",
// else "\" appended when the folder is written with "\" only, "/" otherwise.
// An empty folder stays empty.
std::string EnsureTrailingSeparator(std::string_view folder);

// folder and name with exactly the separators they need between them; an empty
// folder gives the name alone.
std::string JoinPath(std::string_view folder, std::string_view name);

// The name with every "\" turned into "/", as the file system wants it.
std::string NativePath(std::string_view path);

// The existing file whose name equals the last part of path without regard to
// ASCII case, in the folder path names (matched exactly); the native form of
// path itself when it exists or when nothing matches.
std::string FindPathIgnoringCase(std::string_view path);

// The user's home folder ($HOME, else the password database, else "/tmp").
std::string HomeFolder();

}  // namespace quillmark
