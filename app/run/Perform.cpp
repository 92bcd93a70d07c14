// The main window's Perform button: the profile is saved and its run performed.
#include "app/profile/MainForm.h"
#include "app/run/ConversionRun.h"
#include "app/run/VoyagerReaderAdapter.h"
#include "platform/Prompts.h"

namespace quillmark {

bool PerformConversionRun(MainForm& form) {
    if (form.Profiles().Empty()) {
        CurrentPrompts().Message("You need to define a profile before you can do anything", kProgramTitle);
        return false;
    }
    form.SaveProfile();
    if (!form.ProfileSaved()) return false;
    RunInputs inputs;
    inputs.Profile = form.Profiles().Current();
    inputs.Settings = form.Settings();
    inputs.MainSettingsPath = form.MainSettingsPath();
    inputs.DetailsFile = form.CurrentDetailsFile();
    inputs.ProductionOffered = form.Form().Visible("chkProduction");
    inputs.ProductionChecked = form.Form().Checked("chkProduction");
    inputs.Source = form.Form().Choice("optRecordSource");
    // The run reads through the program's one reader when it is the real one.
    if (auto* adapter = dynamic_cast<VoyagerReaderAdapter*>(form.VoyagerReader())) inputs.Reader = &adapter->Reader();
    ConversionRun run(std::move(inputs));
    return run.Perform();
}

}  // namespace quillmark
