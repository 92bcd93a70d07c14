// Folder joining and case-insensitive look-up of file names.
#include "platform/Paths.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/VbString.h"

namespace quillmark {

// Joins folder and file names and finds files whose spelling differs only in letter case. JoinPath
// leaves the choice of separator to EnsureTrailingSeparator, while FindPathIgnoringCase first
// passes its path through NativePath, so its result holds "/" only.
bool HasFolderPart(std::string_view path) {
    return std::any_of(path.begin(), path.end(), IsPathSeparator);
}

std::string EnsureTrailingSeparator(std::string_view folder) {
    std::string out(folder);
    if (out.empty() || IsPathSeparator(out.back())) return out;
    // "C:\data" gets "\"; "a/b\c" holds both kinds and "data" neither, so each gets "/".
    const bool backslashOnly = out.find('\\') != std::string::npos && out.find('/') == std::string::npos;
    out.push_back(backslashOnly ? '\\' : '/');
    return out;
}

std::string JoinPath(std::string_view folder, std::string_view name) {
    // Returning before the loop keeps a rooted name whole: with no folder, "/etc/x" must not
    // become "etc/x".
    if (folder.empty()) return std::string(name);
    while (!name.empty() && IsPathSeparator(name.front())) name.remove_prefix(1);
    return EnsureTrailingSeparator(folder) + std::string(name);
}

std::string NativePath(std::string_view path) {
    std::string out(path);
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

std::string FindPathIgnoringCase(std::string_view path) {
    namespace fs = std::filesystem;
    const std::string native = NativePath(path);
    std::error_code ec;
    // An exact spelling wins over other spellings beside it and saves reading the folder.
    if (fs::exists(native, ec)) return native;
    const auto slash = native.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : native.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? native : native.substr(slash + 1);
    if (name.empty()) return native;
    std::vector<std::string> matches;
    // A folder that is absent or can't be read sets ec and ends the loop without throwing; with no
    // match so far, the native path goes back.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string candidate = it->path().filename().string();
        if (vb::EqualsIgnoringCase(candidate, name)) matches.push_back(candidate);
    }
    if (matches.empty()) return native;
    // Several spellings of one name: take the same one every time.
    std::sort(matches.begin(), matches.end());
    return slash == std::string::npos ? matches.front() : folder + matches.front();
}

std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
    return "/tmp";
}

}  // namespace quillmark
