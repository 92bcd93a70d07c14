// The main window's Perform button: the profile is saved and its run performed.
#include <ostream>

#include "app/profile/MainForm.h"
#include "app/run/ConversionRun.h"
#include "app/run/VoyagerReaderAdapter.h"
#include "platform/Prompts.h"

namespace quillmark {

PerformOutcome PerformConversionRun(MainForm& form, std::ostream* summary) {
    if (form.Profiles().Empty()) {
        CurrentPrompts().Message("You need to define a profile before you can do anything", kProgramTitle);
        return PerformOutcome::Refused;
    }
    form.SaveProfile();
    if (!form.ProfileSaved()) return PerformOutcome::Refused;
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
    if (!run.Perform()) return PerformOutcome::Refused;
    if (summary != nullptr) *summary << run.Summary() << std::flush;
    return run.Finished() ? PerformOutcome::Finished : PerformOutcome::Failed;
}

}  // namespace quillmark
