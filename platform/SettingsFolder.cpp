// The system-wide settings folder, from the environment.
#include "platform/SettingsFolder.h"

#include <cstdlib>

#include "platform/Paths.h"

namespace quillmark {

namespace {

// Chooses the settings folder from the environment, with an unset variable read as empty text so
// that unset and empty both pass on to the next choice in order.
std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

}  // namespace

std::string SystemSettingsFolder() {
    if (auto dir = env("QUILLMARK_CONFIG_DIR"); !dir.empty()) return dir;
    if (auto xdg = env("XDG_CONFIG_HOME"); !xdg.empty()) return JoinPath(xdg, "quillmark");
    return JoinPath(HomeFolder(), ".config/quillmark");
}

}  // namespace quillmark
