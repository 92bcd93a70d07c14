// The progress window installed for runs (see ProgressWindow.h).
#include "platform/ProgressWindow.h"

namespace quillmark {
namespace {
ProgressWindow* g_window = nullptr;
}

ProgressWindow* InstallProgressWindow(ProgressWindow* window) {
    ProgressWindow* previous = g_window;
    g_window = window;
    return previous;
}

ProgressWindow* CurrentProgressWindow() { return g_window; }

}  // namespace quillmark
