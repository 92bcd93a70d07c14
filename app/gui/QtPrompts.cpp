// Qt dialogs for the program's questions and messages.
#include "app/gui/QtPrompts.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

#include <iostream>

namespace quillmark {

namespace {

// Answers the program's questions either with modal Qt dialogs or, without a window, with fixed
// refusals. Both kinds report a cancelled question as nullopt or false, so callers need not know
// which one is installed. Text is converted from and to UTF-8 at the Qt calls.
QString qstr(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

std::string octets(const QString& s) { return s.toUtf8().toStdString(); }

}  // namespace

// Splits at the first bar only: in "Text|*.txt" it is at index 4, giving "Text (*.txt)". A filter
// without a bar is passed on unchanged.
QString QtFileFilter(std::string_view filter) {
    const auto bar = filter.find('|');
    if (bar == std::string_view::npos) return qstr(filter);
    return qstr(filter.substr(0, bar)) + " (" + qstr(filter.substr(bar + 1)) + ")";
}

std::optional<std::string> QtPrompts::InputBox(std::string_view prompt, std::string_view title,
                                               std::string_view defaultText, bool secret) {
    bool ok = false;
    const QString answer = QInputDialog::getText(parent_, qstr(title), qstr(prompt),
                                                 secret ? QLineEdit::Password : QLineEdit::Normal, qstr(defaultText),
                                                 &ok);
    // Tells cancelling apart from an empty answer: OK on an empty field returns an empty string,
    // not nullopt.
    if (!ok) return std::nullopt;
    return octets(answer);
}

bool QtPrompts::AskYesNo(std::string_view question, std::string_view title) {
    // No is the default button, so pressing Enter straight away does not agree to anything.
    return QMessageBox::question(parent_, qstr(title), qstr(question), QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

void QtPrompts::Message(std::string_view message, std::string_view title) {
    QMessageBox::information(parent_, qstr(title), qstr(message), QMessageBox::Ok);
}

std::optional<std::string> QtPrompts::OpenFile(std::string_view title, std::string_view filter,
                                               std::string_view startPath) {
    const QString chosen = QFileDialog::getOpenFileName(parent_, qstr(title), qstr(startPath), QtFileFilter(filter));
    // Qt reports a cancelled file dialog as an empty path.
    if (chosen.isEmpty()) return std::nullopt;
    return octets(chosen);
}

// The default text is ignored too: returning it would look like a user's consent.
std::optional<std::string> ConsolePrompts::InputBox(std::string_view prompt, std::string_view, std::string_view,
                                                    bool) {
    std::cout << prompt << " (no answer without a window)\n";
    return std::nullopt;
}

bool ConsolePrompts::AskYesNo(std::string_view question, std::string_view) {
    std::cout << question << " (answered No without a window)\n";
    return false;
}

// Without a window a message tells why a run was refused or stopped: it goes
// to the standard error, the run's summary to the standard output.
void ConsolePrompts::Message(std::string_view message, std::string_view title) {
    // Flushing first keeps earlier output ahead of the message when both streams go to the same
    // terminal.
    std::cout << std::flush;
    std::cerr << title << ": " << message << std::endl;
}

std::optional<std::string> ConsolePrompts::OpenFile(std::string_view, std::string_view, std::string_view) {
    return std::nullopt;
}

// Runs pending events on every call, with no time limit between calls, unlike the throttled pump a
// run installs.
void QtMessagePump::ProcessPendingMessages() { QCoreApplication::processEvents(); }

}  // namespace quillmark
