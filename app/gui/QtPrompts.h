// Questions to the user as Qt dialogs, and the message pump that lets the
// window repaint during long loops.
#pragma once

#include "platform/MessagePump.h"
#include "platform/Prompts.h"

#include <QString>

class QWidget;

namespace quillmark {

class QtPrompts final : public Prompts {
public:
    explicit QtPrompts(QWidget* parent = nullptr) : parent_(parent) {}
    void SetParent(QWidget* parent) { parent_ = parent; }

    std::optional<std::string> InputBox(std::string_view prompt, std::string_view title, std::string_view defaultText,
                                        bool secret) override;
    bool AskYesNo(std::string_view text, std::string_view title) override;
    void Message(std::string_view text, std::string_view title) override;
    std::optional<std::string> OpenFile(std::string_view title, std::string_view filter,
                                        std::string_view startPath) override;

private:
    QWidget* parent_;
};

// Prompts for a run without a window: messages go to the standard output, and
// every question is answered as a user who cancels.
class ConsolePrompts final : public Prompts {
public:
    std::optional<std::string> InputBox(std::string_view prompt, std::string_view title, std::string_view defaultText,
                                        bool secret) override;
    bool AskYesNo(std::string_view text, std::string_view title) override;
    void Message(std::string_view text, std::string_view title) override;
    std::optional<std::string> OpenFile(std::string_view title, std::string_view filter,
                                        std::string_view startPath) override;
};

class QtMessagePump final : public MessagePump {
public:
    void ProcessPendingMessages() override;
};

// "All files|*" as a Qt file filter: "All files (*)".
QString QtFileFilter(std::string_view filter);

}  // namespace quillmark
