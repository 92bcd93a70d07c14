// Private debugging and trace files.
#include "voyager/PrivateFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/Paths.h"
#include "platform/SettingsFolder.h"

namespace quillmark {

// Resolves a name against the settings folder, and opens or appends to a file whose full path the
// caller passes in. Appending goes through OpenPrivateFile, so the type, owner and mode checks are
// made again for each text.
std::string PrivateFilePath(std::string_view name) {
    const std::string folder = SystemSettingsFolder();
    std::error_code ec;
    if (!std::filesystem::exists(folder, ec)) {
        std::filesystem::create_directories(folder, ec);
        ::chmod(folder.c_str(), 0700);
    }
    return JoinPath(folder, name);
}

int OpenPrivateFile(const std::string& path, bool truncate) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_APPEND, 0600);
    if (fd < 0) return -1;
    struct stat st {};
    // The checks run on the open descriptor, not on the path, so they hold for the very file that
    // will be written. Emptying comes last, once they have passed.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || ::fchmod(fd, 0600) != 0 ||
        (truncate && ::ftruncate(fd, 0) != 0)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool AppendToPrivateFile(const std::string& path, std::string_view text) {
    const int fd = OpenPrivateFile(path, false);
    if (fd < 0) return false;
    bool ok = true;
    // write may take only part of the text; the loop goes on with the rest.
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n <= 0) {
            ok = false;
            break;
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    ::close(fd);
    return ok;
}

}  // namespace quillmark
