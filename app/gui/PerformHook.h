// The conversion run's entry from the main window: installs what Perform does.
#pragma once

namespace quillmark {

class MainForm;
class MainWindow;

// Called once at start-up, before the window starts.  Without a conversion run
// in the build it installs nothing, and Perform says so.
void InstallPerformHandler(MainForm& form, MainWindow& window);

}  // namespace quillmark
