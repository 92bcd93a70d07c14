// Questions to the user (an input box, a yes/no question, a message box, the
// file-open dialog) without depending on a window system.
//
// Code below the windows asks through CurrentPrompts(); the window layer installs
// prompts that show real dialogs, and tests install scripted ones.  Without an
// installed object the answers are those of a user who cancels every question,
// and messages go to the standard error stream.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quillmark {

// The title of the program's message boxes.
inline constexpr std::string_view kProgramTitle = "Quillmark";

class Prompts {
public:
    virtual ~Prompts() = default;
    // The text typed, or nothing when the user cancels.  With secret set, the box
    // shows no characters as they are typed.
    virtual std::optional<std::string> InputBox(std::string_view prompt, std::string_view title,
                                                std::string_view defaultText, bool secret = false) = 0;
    // True when the user answers Yes.
    virtual bool AskYesNo(std::string_view text, std::string_view title) = 0;
    // A message with an OK button.
    virtual void Message(std::string_view text, std::string_view title) = 0;
    // The full path of the file chosen, or nothing on cancel.  filter is a
    // description and a pattern separated by "|" ("All files|*").
    virtual std::optional<std::string> OpenFile(std::string_view title, std::string_view filter,
                                                std::string_view startPath) = 0;
};

// The prompts in force: the installed ones, else the cancelling ones.
Prompts& CurrentPrompts();
// Installs prompts (not owned; nullptr goes back to the cancelling ones) and
// returns those installed before.
Prompts* InstallPrompts(Prompts* prompts);

// A message that asks the user to correct an entry: the sentence, two line feeds
// and "Please continue.", titled with the program's name.
void ShowCorrectionMessage(std::string_view sentence);

}  // namespace quillmark
