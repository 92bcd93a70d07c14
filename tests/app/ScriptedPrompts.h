// Prompts that answer from a script and remember what they were asked, for tests
// of code that asks the user.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/Prompts.h"

namespace quillmark::testing_support {

class ScriptedPrompts final : public Prompts {
public:
    ScriptedPrompts() { before_ = InstallPrompts(this); }
    ~ScriptedPrompts() override { InstallPrompts(before_); }

    // Answers, used in order; an input box or file dialog without one cancels, a
    // yes/no question without one is answered No.
    std::deque<std::optional<std::string>> inputs;
    std::deque<bool> yesNo;
    std::deque<std::optional<std::string>> files;

    // What was asked.
    std::vector<std::string> messages;
    std::vector<std::string> inputPrompts;
    std::vector<std::string> inputTitles;
    std::vector<std::string> inputDefaults;
    std::vector<std::string> questions;
    std::vector<std::string> fileTitles;
    std::vector<std::string> fileFilters;

    std::optional<std::string> InputBox(std::string_view prompt, std::string_view title, std::string_view defaultText,
                                        bool) override {
        inputPrompts.emplace_back(prompt);
        inputTitles.emplace_back(title);
        inputDefaults.emplace_back(defaultText);
        if (inputs.empty()) return std::nullopt;
        auto answer = inputs.front();
        inputs.pop_front();
        return answer;
    }
    bool AskYesNo(std::string_view text, std::string_view) override {
        questions.emplace_back(text);
        if (yesNo.empty()) return false;
        const bool answer = yesNo.front();
        yesNo.pop_front();
        return answer;
    }
    void Message(std::string_view text, std::string_view) override { messages.emplace_back(text); }
    std::optional<std::string> OpenFile(std::string_view title, std::string_view filter, std::string_view) override {
        fileTitles.emplace_back(title);
        fileFilters.emplace_back(filter);
        if (files.empty()) return std::nullopt;
        auto answer = files.front();
        files.pop_front();
        return answer;
    }

private:
    Prompts* before_ = nullptr;
};

}  // namespace quillmark::testing_support
