// The progress window installed for runs (see ProgressWindow.h).
#include "platform/ProgressWindow.h"

#include <utility>

namespace quillmark {
namespace {
ProgressWindow* g_window = nullptr;
}

ProgressWindow* InstallProgressWindow(ProgressWindow* window) { return std::exchange(g_window, window); }

ProgressWindow* CurrentProgressWindow() { return g_window; }

}  // namespace quillmark
