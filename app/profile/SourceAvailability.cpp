// The record sources the settings allow.
#include "app/profile/SourceAvailability.h"

#include "app/profile/FormState.h"

namespace quillmark {

// Derives from the main settings what the main window may offer, then puts that on the form. The
// first function is a pure calculation; the second changes controls in step with its result. Run
// them again whenever the settings change.
SourceAvailability ComputeSourceAvailability(const MainSettings& s) {
    SourceAvailability a;
    const bool readOnly = s.ReadOnlyConnectionComplete();
    const bool cataloging = readOnly && s.CatalogingComplete();
    a.source[0] = true;
    for (int n = 1; n <= 7; ++n) a.source[static_cast<std::size_t>(n)] = readOnly;
    a.source[8] = a.source[9] = cataloging;
    a.production = cataloging;
    // Password and Happening are not asked for here, so page 5 can be reached while production is
    // still unavailable.
    a.lastPage = readOnly && !s.Signon.empty() && !s.INI.empty() ? 5 : 4;
    return a;
}

void ApplySourceAvailability(FormState& form, const SourceAvailability& a) {
    for (const auto& controls : kSourceControls) {
        const bool on = a.source[static_cast<std::size_t>(controls.source)];
        form.SetEnabled(ControlName("optRecordSource", controls.source), on);
        for (auto box : controls.boxes) {
            if (!box.empty()) form.SetEnabled(box, on);
        }
        if (!controls.browse.empty()) form.SetEnabled(controls.browse, on);
        for (auto picker : controls.dates) {
            if (!picker.empty()) form.SetEnabled(picker, on);
        }
    }
    form.SetVisible("chkProduction", a.production);
    // Hiding a box does not untick it, so the tick is removed as well.
    if (!a.production) form.SetChecked("chkProduction", false);
    const int selected = form.Choice("optRecordSource");
    // A negative choice, meaning none selected, is left alone.
    if (selected >= 0 && (selected >= static_cast<int>(a.source.size()) || !a.source[static_cast<std::size_t>(selected)])) {
        form.SetChoice("optRecordSource", 0);
    }
    form.SetLastPage(a.lastPage);
}

}  // namespace quillmark
