// The Perform button's road: the profile is saved and run, with the progress
// window in place of the main window; the program ends when the run is done.
#include "app/gui/PerformHook.h"

#include "app/gui/MainWindow.h"
#include "app/gui/ProgressWindowQt.h"
#include "app/run/ConversionRun.h"

namespace quillmark {

void InstallPerformHandler(MainForm& form, MainWindow& window, std::ostream* summary) {
    form.SetPerformHandler([&window, summary](MainForm& f) {
        QtRunEnvironment environment;
        const bool wasVisible = window.isVisible();
        window.hide();
        const PerformOutcome outcome = PerformConversionRun(f, summary);
        if (outcome != PerformOutcome::Refused) {
            window.End();
            return outcome == PerformOutcome::Finished;
        }
        if (wasVisible) window.show();
        return false;
    });
}

}  // namespace quillmark
