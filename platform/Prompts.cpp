// The prompts in force and the cancelling stand-in used when no window system is there.
#include "platform/Prompts.h"

#include <iostream>
#include <utility>

namespace quillmark {

namespace {

class CancellingPrompts final : public Prompts {
public:
    std::optional<std::string> InputBox(std::string_view, std::string_view, std::string_view, bool) override {
        return std::nullopt;
    }
    bool AskYesNo(std::string_view, std::string_view) override { return false; }
    void Message(std::string_view text, std::string_view title) override {
        std::cerr << title << ": " << text << "\n";
    }
    std::optional<std::string> OpenFile(std::string_view, std::string_view, std::string_view) override {
        return std::nullopt;
    }
};

// Built on the first call, so it's ready even when a prompt comes up during static initialisation.
CancellingPrompts& cancelling() {
    static CancellingPrompts prompts;
    return prompts;
}

Prompts* installed = nullptr;

}  // namespace

Prompts& CurrentPrompts() { return installed ? *installed : cancelling(); }

Prompts* InstallPrompts(Prompts* prompts) { return std::exchange(installed, prompts); }

void ShowCorrectionMessage(std::string_view sentence) {
    CurrentPrompts().Message(std::string(sentence) + "\n\nPlease continue.", kProgramTitle);
}

}  // namespace quillmark
