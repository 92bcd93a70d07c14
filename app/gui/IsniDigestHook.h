// The menu item "XML ISNI file" of the main window: installs the digest command
// with the progress window in place of the main window.
#pragma once

namespace quillmark {

class MainForm;
class MainWindow;

// Called once at start-up, before the window starts.
void InstallIsniDigestHandler(MainForm& form, MainWindow& window);

}  // namespace quillmark
