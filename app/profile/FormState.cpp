// The main window's values and the handling that follows their changes: the
// record-source coupling, the two inclusion boxes and the spinner products.
#include "app/profile/FormState.h"

#include "app/profile/FormLists.h"

namespace quillmark {

// Empty strings are fillers that the lookups below skip. The lookups return the source field, not
// the row position, so the field must be right in each row. Browse button numbers do not follow
// the source numbers: source 7 uses cmdBrowse_3.
const std::array<SourceControls, 10> kSourceControls = {{
    {0, {"txtMarcRecord", ""}, "txtMarcRecord", "cmdBrowse_0", {"", ""}},
    {1, {"txtVoyagerAuthorityIDs", ""}, "txtVoyagerAuthorityIDs", "cmdBrowse_1", {"", ""}},
    {2, {"txtVoyagerBibIDs", ""}, "txtVoyagerBibIDs", "cmdBrowse_2", {"", ""}},
    {3, {"txtAuthorityFrom", "txtAuthorityTo"}, "txtAuthorityFrom", "", {"", ""}},
    {4, {"txtBibliographicFrom", "txtBibliographicTo"}, "txtBibliographicFrom", "", {"", ""}},
    {5, {"txtNextAuthority", ""}, "txtNextAuthority", "", {"", ""}},
    {6, {"txtNextBibliographic", ""}, "txtNextBibliographic", "", {"", ""}},
    {7, {"txtAuthority010s", ""}, "txtAuthority010s", "cmdBrowse_3", {"", ""}},
    {8, {"", ""}, "", "", {"DTPicker1A_0", "DTPicker1A_1"}},
    {9, {"", ""}, "", "", {"DTPicker1B_0", "DTPicker1B_1"}},
}};

std::string ControlName(std::string_view array, int index) {
    return std::string(array) + "_" + std::to_string(index);
}

namespace {

// Either box of a pair leads to the same source: "txtAuthorityTo" gives 3, just as
// "txtAuthorityFrom" does.
int sourceOfBox(std::string_view name) {
    for (const auto& s : kSourceControls) {
        for (auto box : s.boxes) {
            // Without the empty test, an empty name would match the filler in source 0's row.
            if (!box.empty() && box == name) return s.source;
        }
    }
    return kNoChoice;
}

int sourceOfDatePicker(std::string_view name) {
    for (const auto& s : kSourceControls) {
        for (auto picker : s.dates) {
            if (!picker.empty() && picker == name) return s.source;
        }
    }
    return kNoChoice;
}

// The index of a spinner "UpDown1_n", or -1.
int spinnerIndex(std::string_view name) {
    // Names must match exactly, so only "UpDown1_0" to "UpDown1_3" give an index.
    for (int n = 0; n < static_cast<int>(kSpinners.size()); ++n) {
        if (name == ControlName("UpDown1", n)) return n;
    }
    return -1;
}

// At least one of the two inclusion boxes stays ticked.
void inclusionBoxClicked(FormState& form, int index) {
    // SetChecked stores the new state before calling this, so a ticked box here means the rule
    // already holds.
    if (form.Checked(ControlName("chkLocalAuthorityOnly", index))) return;
    // Ticking the other box runs SetChecked and its listener again; the flag keeps such nested
    // changes from starting another correction.
    if (form.InclusionBoxBusy) return;
    form.InclusionBoxBusy = true;
    // With index 0 or 1, 1 - index names the opposite box. Unticking box 0 while box 1 is ticked
    // changes nothing more; unticking box 1 afterwards ticks box 0 again.
    const std::string other = ControlName("chkLocalAuthorityOnly", 1 - index);
    if (!form.Checked(other)) form.SetChecked(other, true);
    form.InclusionBoxBusy = false;
}

}  // namespace

// The starting values go straight into the maps, not through the setters, so no change handling
// runs and no record source is selected by filling a box.
FormState::FormState() {
    for (std::string_view group : {"optRecordSource", "optAdd510Option", "optElectronicResource", "optField382",
                                   "optAuthorityOutput", "optAuthorityOutput2", "optBibliographicOutput"}) {
        choices_.emplace(std::string(group), 0);
    }
    items_.emplace("cmbForce336", Force336Entries());
    items_.emplace("cmbForce337", Force337Entries());
    items_.emplace("cmbForce338", Force338Entries());
    items_.emplace("cmbAuthorityConversionMode", AuthorityConversionModeEntries());
    items_.emplace("cmbHandlingOf1XXFrom4XX", HandlingOf1XXFrom4XXEntries());
    // This runs after the lists are filled, since it takes the combo names from items_.
    for (const auto& [name, list] : items_) choices_.emplace(name, 0);
    for (int n = 0; n < static_cast<int>(kSpinners.size()); ++n) {
        // SetSpinValue returns early when the count is unchanged, so the box text has to be seeded
        // here as well. Spinner 1 starts at 1 and shows "100000"; the others start at 0 and show
        // "0".
        spins_.emplace(ControlName("UpDown1", n), kSpinners[static_cast<std::size_t>(n)].minimum);
        texts_.emplace(ControlName("txtUpDown1", n),
                       std::to_string(kSpinners[static_cast<std::size_t>(n)].minimum *
                                      kSpinners[static_cast<std::size_t>(n)].unit));
    }
    checks_.emplace("chkLocalAuthorityOnly_0", true);
    checks_.emplace("chkLocalAuthorityOnly_1", true);
    // A name without an entry reads as visible, so only a control hidden from the start needs one.
    visible_.emplace("chkProduction", false);
}

// The listener runs inside the setter, after the value is stored, so it can read the new value
// from the model. Setters it calls nest within the current one.
void FormState::notify(FormChange change, std::string_view name) {
    if (listener_) listener_(change, std::string(name));
}

std::string FormState::Text(std::string_view name) const {
    const auto it = texts_.find(name);
    return it == texts_.end() ? std::string() : it->second;
}

void FormState::SetText(std::string_view name, std::string_view text) {
    auto it = texts_.find(name);
    if (it == texts_.end()) {
        // A box without an entry already reads as empty, so this is no change.
        if (text.empty()) return;
        it = texts_.emplace(std::string(name), std::string()).first;
    }
    // Equal text ends here, so a window that writes a reported value back does not cause a loop.
    // Setting the same text again does not reselect the record source either.
    if (it->second == text) return;
    it->second = std::string(text);
    notify(FormChange::Value, name);
    // A source box that now holds text selects its record source; an emptied box selects nothing.
    if (!text.empty()) {
        // The listener hears of the box first and of optRecordSource second. When several source
        // boxes are filled in turn, the last one changed decides the source, so a caller wanting a
        // particular source sets the choice after the texts.
        if (const int source = sourceOfBox(name); source != kNoChoice) SetChoice("optRecordSource", source);
    }
}

bool FormState::Checked(std::string_view name) const {
    const auto it = checks_.find(name);
    return it != checks_.end() && it->second;
}

void FormState::SetChecked(std::string_view name, bool checked) {
    auto it = checks_.find(name);
    if (it == checks_.end()) {
        if (!checked) return;
        // The entry starts unticked so that the comparison below sees a change and reports it.
        it = checks_.emplace(std::string(name), false).first;
    }
    if (it->second == checked) return;
    it->second = checked;
    notify(FormChange::Value, name);
    if (name == "chkLocalAuthorityOnly_0") inclusionBoxClicked(*this, 0);
    if (name == "chkLocalAuthorityOnly_1") inclusionBoxClicked(*this, 1);
}

int FormState::Choice(std::string_view group) const {
    const auto it = choices_.find(group);
    return it == choices_.end() ? kNoChoice : it->second;
}

// A combo position outside its list becomes 0, or kNoChoice if the list is empty: 7 in the six
// conversion modes selects Phase 1. Option groups have no list here, so their index is stored
// unchecked.
void FormState::SetChoice(std::string_view group, int index) {
    auto it = choices_.find(group);
    if (it == choices_.end()) it = choices_.emplace(std::string(group), kNoChoice).first;
    if (const auto list = items_.find(group); list != items_.end()) {
        if (index < 0 || index >= static_cast<int>(list->second.size())) index = list->second.empty() ? kNoChoice : 0;
    }
    if (it->second == index) return;
    it->second = index;
    notify(FormChange::Value, group);
}

const std::vector<std::string>& FormState::Items(std::string_view combo) const {
    // The function returns a reference, so an unknown combo needs an empty list that outlives the
    // call.
    static const std::vector<std::string> kNone;
    const auto it = items_.find(combo);
    return it == items_.end() ? kNone : it->second;
}

void FormState::SetItems(std::string_view combo, std::vector<std::string> items) {
    // Emptiness is noted before the move, which leaves the parameter's content unspecified.
    const bool empty = items.empty();
    items_[std::string(combo)] = std::move(items);
    // The new list is announced before the selection, so a window can refill its widget before it
    // is told which entry to show.
    notify(FormChange::Items, combo);
    // Clearing the position directly makes SetChoice see a change even if 0 was selected before,
    // so a non-empty list always reports its first entry. An empty list reports only Items.
    choices_[std::string(combo)] = kNoChoice;
    SetChoice(combo, empty ? kNoChoice : 0);
}

std::string FormState::ChoiceText(std::string_view combo) const {
    const auto& list = Items(combo);
    const int index = Choice(combo);
    return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(index)]
                                                               : std::string();
}

int FormState::SpinValue(std::string_view name) const {
    const auto it = spins_.find(name);
    return it == spins_.end() ? 0 : it->second;
}

int FormState::SpinMinimum(std::string_view name) const {
    const int n = spinnerIndex(name);
    return n < 0 ? 0 : kSpinners[static_cast<std::size_t>(n)].minimum;
}

int FormState::SpinMaximum(std::string_view name) const {
    const int n = spinnerIndex(name);
    return n < 0 ? 0 : kSpinners[static_cast<std::size_t>(n)].maximum;
}

void FormState::SetSpinValue(std::string_view name, int value) {
    const int n = spinnerIndex(name);
    // Unlike the text and check setters, this one ignores unknown names, because without a
    // kSpinners row there is no range or unit.
    if (n < 0) return;
    const auto& spinner = kSpinners[static_cast<std::size_t>(n)];
    // Values are clamped, not refused: 12000 for UpDown1_0 is held as 10000 and its box shows
    // "10000000".
    if (value < spinner.minimum) value = spinner.minimum;
    if (value > spinner.maximum) value = spinner.maximum;
    int& held = spins_[std::string(name)];
    if (held == value) return;
    held = value;
    notify(FormChange::Value, name);
    // The box beside the spinner shows the count in records.
    SetText(ControlName("txtUpDown1", n), std::to_string(static_cast<std::int32_t>(value) * spinner.unit));
}

CalendarDate FormState::Date(std::string_view name) const {
    const auto it = dates_.find(name);
    return it == dates_.end() ? CalendarDate{} : it->second;
}

void FormState::SetDate(std::string_view name, const CalendarDate& date, bool byUser) {
    // An untouched picker gets a default date here, so setting that same default date reports
    // nothing.
    CalendarDate& held = dates_[std::string(name)];
    if (held != date) {
        held = date;
        notify(FormChange::Value, name);
    }
    // This stands outside the change test, so a user who picks the date already shown still
    // selects the picker's source.
    if (byUser) {
        if (const int source = sourceOfDatePicker(name); source != kNoChoice) SetChoice("optRecordSource", source);
    }
}

bool FormState::Enabled(std::string_view name) const {
    const auto it = enabled_.find(name);
    return it == enabled_.end() || it->second;
}

void FormState::SetEnabled(std::string_view name, bool enabled) {
    // Controls without an entry read as enabled, so enabling an untouched control adds no entry
    // and reports nothing.
    if (Enabled(name) == enabled) return;
    enabled_[std::string(name)] = enabled;
    notify(FormChange::Enabled, name);
}

bool FormState::Visible(std::string_view name) const {
    const auto it = visible_.find(name);
    return it == visible_.end() || it->second;
}

void FormState::SetVisible(std::string_view name, bool visible) {
    if (Visible(name) == visible) return;
    visible_[std::string(name)] = visible;
    notify(FormChange::Visible, name);
}

void FormState::SetProfileNames(std::vector<std::string> names) {
    profileNames_ = std::move(names);
    // An index still in range is kept although it may now point at another name, and no Value
    // change is sent; a caller that replaces the names sets the index again if it matters.
    if (profileIndex_ >= static_cast<int>(profileNames_.size())) profileIndex_ = kNoChoice;
    notify(FormChange::Items, "lstProfile");
}

void FormState::SetProfileIndex(int index) {
    if (index < 0 || index >= static_cast<int>(profileNames_.size())) index = kNoChoice;
    profileIndex_ = index;
    // This is sent even when the index stays the same, unlike in SetChoice, so choosing the
    // current profile again is also heard.
    notify(FormChange::Value, "lstProfile");
}

void FormState::SetCaption(std::string caption) {
    if (caption_ == caption) return;
    caption_ = std::move(caption);
    notify(FormChange::Caption, "frmMain");
}

void FormState::ShowPage(int page) {
    // Only the fixed range 0 to 5 is tested here; LastPage is not consulted.
    if (page < 0 || page >= kPageCount) return;
    // One page frame stays enabled and the rest are disabled. Listeners called from this loop
    // still read the previous Page().
    for (int p = 0; p < kPageCount; ++p) SetEnabled(ControlName("frmMajor", p), p == page);
    page_ = page;
    notify(FormChange::Page, ControlName("frmMajor", page));
}

// Nothing is stored, so a request made while no listener is set is lost.
void FormState::RequestFocus(std::string_view name) { notify(FormChange::Focus, name); }

}  // namespace quillmark
