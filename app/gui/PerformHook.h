// The conversion run's entry from the main window: installs what Perform does.
#pragma once

#include <iosfwd>

namespace quillmark {

class MainForm;
class MainWindow;

// Called once at start-up, before the window starts.  With `summary` a run's
// counts and files are written there when it ends.
void InstallPerformHandler(MainForm& form, MainWindow& window, std::ostream* summary = nullptr);

}  // namespace quillmark
