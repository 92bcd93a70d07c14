// The Perform button's road: nothing is installed until the conversion run is built.
#include "app/gui/PerformHook.h"

namespace quillmark {

void InstallPerformHandler(MainForm&, MainWindow&) {}

}  // namespace quillmark
