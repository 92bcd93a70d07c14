// What the program installs for its whole life: the message pump, the prompts
// (message boxes, or the console when it runs without a user), the printer's
// measures, the stop signals and the recasting of 502 notes on write.
#pragma once

#include <memory>

#include "app/gui/QtPrinterMeasures.h"
#include "app/gui/QtPrompts.h"
#include "platform/StopRequests.h"

namespace quillmark {

class ProgramServices {
public:
    // Needs the QApplication.  With `console` messages go to the standard output
    // and every question is answered as cancelled.
    explicit ProgramServices(bool console);
    ~ProgramServices();
    ProgramServices(const ProgramServices&) = delete;
    ProgramServices& operator=(const ProgramServices&) = delete;

    // The message boxes' parent window.
    void SetParent(QWidget* window) { windowPrompts_.SetParent(window); }
    // The program's exit code after a run: 128 and the number of the signal that
    // stopped it, as a shell reports a program a signal ended; else `otherwise`.
    int ExitCode(int otherwise) const;

private:
    QtMessagePump pump_;
    QtPrompts windowPrompts_;
    ConsolePrompts consolePrompts_;
    // The application's font on a US Letter page with half-inch margins: the
    // system's printers are not asked, so line breaking works without one.
    QtPrinterMeasures printer_;
    // Ctrl-C, SIGTERM and SIGHUP stop a run as its Cancel button does.
    SignalStopRequests stopSignals_;
};

}  // namespace quillmark
