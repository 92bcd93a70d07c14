// What the program installs for its whole life (see ProgramServices.h).
#include "app/gui/ProgramServices.h"

#include <QApplication>
#include <QPageLayout>
#include <QPageSize>

#include "platform/MessagePump.h"
#include "platform/PrinterMeasures.h"
#include "rda/ThesisNote.h"

namespace quillmark {

ProgramServices::ProgramServices(bool console)
    : printer_(QApplication::font(), QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                                 QMarginsF(36, 36, 36, 36), QPageLayout::Point)) {
    rda::InstallThesisNoteRecast();
    SetMessagePump(&pump_);
    InstallPrompts(console ? static_cast<Prompts*>(&consolePrompts_) : &windowPrompts_);
    InstallPrinterMeasures(&printer_);
}

ProgramServices::~ProgramServices() {
    InstallPrinterMeasures(nullptr);
    InstallPrompts(nullptr);
    SetMessagePump(nullptr);
}

}  // namespace quillmark
