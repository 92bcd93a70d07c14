// The main window as plain data: every control's value, list, enabled and
// visible flag, keyed by the control's name ("txtAuthorityTo", "chkGeneric_26";
// an option group or a combo box by its own name, "optRecordSource"), with the
// window's reactions to changes.  A window binds its widgets to this model; the
// profile code and the tests work on it alone.
//
// Like the controls it stands for, a change of a value runs the control's change
// handling whoever makes it (a text box's Change, a check box's Click, a
// spinner's Change); only a date given by the user selects its record source.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/profile/CalendarDate.h"

namespace quillmark {

// The name of element index of a control array ("chkGeneric", 26 -> "chkGeneric_26").
std::string ControlName(std::string_view array, int index);

// The controls that belong to one record source.
struct SourceControls {
    int source;
    std::string_view boxes[2];   // boxes whose non-empty change selects it
    std::string_view focusBox;   // the box that gets the focus on page 1
    std::string_view browse;     // its Browse button, or ""
    std::string_view dates[2];   // date pickers whose user change selects it
};
extern const std::array<SourceControls, 10> kSourceControls;

// What changed, for a window bound to the model.
enum class FormChange { Value, Enabled, Visible, Items, Page, Focus, Caption };

inline constexpr int kPageCount = 6;
inline constexpr int kNoChoice = -1;

class FormState {
public:
    FormState();

    using Listener = std::function<void(FormChange, const std::string& name)>;
    void SetListener(Listener listener) { listener_ = std::move(listener); }

    // Text boxes.
    std::string Text(std::string_view name) const;
    void SetText(std::string_view name, std::string_view text);

    // Check boxes.
    bool Checked(std::string_view name) const;
    void SetChecked(std::string_view name, bool checked);

    // Option groups (the index of the selected button, kNoChoice for none) and
    // combo boxes (the list position of the entry shown).
    int Choice(std::string_view group) const;
    void SetChoice(std::string_view group, int index);
    const std::vector<std::string>& Items(std::string_view combo) const;
    void SetItems(std::string_view combo, std::vector<std::string> items);
    // The text of the combo's entry shown ("" when none).
    std::string ChoiceText(std::string_view combo) const;

    // Spinners: a count kept within the spinner's range.
    int SpinValue(std::string_view name) const;
    void SetSpinValue(std::string_view name, int value);
    int SpinMinimum(std::string_view name) const;
    int SpinMaximum(std::string_view name) const;

    // Date pickers.  byUser says whether the user made the change.
    CalendarDate Date(std::string_view name) const;
    void SetDate(std::string_view name, const CalendarDate& date, bool byUser);

    // Enabled and visible flags (every control starts enabled and visible).
    bool Enabled(std::string_view name) const;
    void SetEnabled(std::string_view name, bool enabled);
    bool Visible(std::string_view name) const;
    void SetVisible(std::string_view name, bool visible);

    // The profile list.
    const std::vector<std::string>& ProfileNames() const { return profileNames_; }
    void SetProfileNames(std::vector<std::string> names);
    int ProfileIndex() const { return profileIndex_; }
    void SetProfileIndex(int index);

    // The window caption.
    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string caption);

    // The page in view and the last page that can be reached (4 or 5).
    int Page() const { return page_; }
    void ShowPage(int page);
    int LastPage() const { return lastPage_; }
    void SetLastPage(int page) { lastPage_ = page; }

    // Asks the window to move the focus to a control.
    void RequestFocus(std::string_view name);

    // Set while the inclusion boxes' handling changes the other box.
    bool InclusionBoxBusy = false;

private:
    void notify(FormChange change, std::string_view name);

    std::map<std::string, std::string, std::less<>> texts_;
    std::map<std::string, bool, std::less<>> checks_;
    std::map<std::string, int, std::less<>> choices_;
    std::map<std::string, std::vector<std::string>, std::less<>> items_;
    std::map<std::string, int, std::less<>> spins_;
    std::map<std::string, CalendarDate, std::less<>> dates_;
    std::map<std::string, bool, std::less<>> enabled_;
    std::map<std::string, bool, std::less<>> visible_;
    std::vector<std::string> profileNames_;
    int profileIndex_ = kNoChoice;
    std::string caption_ = "Quillmark";
    int page_ = 0;
    int lastPage_ = 4;
    Listener listener_;
};

}  // namespace quillmark
