// The folder that holds settings files named without a folder part.
#pragma once

#include <string>

namespace quillmark {

// $QUILLMARK_CONFIG_DIR when set and not empty, else $XDG_CONFIG_HOME/quillmark,
// else $HOME/.config/quillmark.  No trailing separator.
std::string SystemSettingsFolder();

}  // namespace quillmark
