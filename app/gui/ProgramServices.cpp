// What the program installs for its whole life (see ProgramServices.h).
#include "app/gui/ProgramServices.h"

#include <QApplication>
#include <QPageLayout>
#include <QPageSize>

#include "platform/MessagePump.h"
#include "platform/PrinterMeasures.h"
#include "rda/ThesisNote.h"

namespace quillmark {

// Registers this object's own members as the program-wide pump, prompts, printer measures and stop
// requests, so it must outlive all use of them. The destructor unregisters them in reverse order
// before the members are destroyed.
ProgramServices::ProgramServices(bool console)
    : printer_(QApplication::font(), QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                                 QMarginsF(36, 36, 36, 36), QPageLayout::Point)) {
    rda::InstallThesisNoteRecast();
    SetMessagePump(&pump_);
    InstallPrompts(console ? static_cast<Prompts*>(&consolePrompts_) : &windowPrompts_);
    InstallPrinterMeasures(&printer_);
    InstallStopRequests(&stopSignals_);
}

ProgramServices::~ProgramServices() {
    InstallStopRequests(nullptr);
    InstallPrinterMeasures(nullptr);
    InstallPrompts(nullptr);
    SetMessagePump(nullptr);
}

int ProgramServices::ExitCode(int otherwise) const {
    const int signal = stopSignals_.Requested();
    // Zero means no signal was requested. SIGINT, number 2, gives 130 and SIGTERM, number 15,
    // gives 143.
    return signal != 0 ? 128 + signal : otherwise;
}

}  // namespace quillmark
