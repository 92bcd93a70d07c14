// The menu item "XML ISNI file": the digest with the progress window; the
// program ends once the file dialog has been shown.
#include "app/gui/IsniDigestHook.h"

#include "app/gui/MainWindow.h"
#include "app/gui/ProgressWindowQt.h"
#include "app/isni/XmlIsniFileCommand.h"

namespace quillmark {

void InstallIsniDigestHandler(MainForm& form, MainWindow& window) {
    window.SetIsniDigestHandler([&form, &window] {
        QtRunEnvironment environment;
        const ProfileRecord* profile = form.Profiles().HasCurrent() ? &form.Profiles().Current() : nullptr;
        if (DigestXmlIsniFile(profile, [&window] { window.hide(); })) window.End();
    });
}

}  // namespace quillmark
