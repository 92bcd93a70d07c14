// The installed printer measures (see PrinterMeasures.h).
#include "platform/PrinterMeasures.h"

#include "platform/Error.h"

namespace quillmark {
namespace {
PrinterMeasures* g_measures = nullptr;
}  // namespace

PrinterMeasures* InstallPrinterMeasures(PrinterMeasures* measures) {
    PrinterMeasures* before = g_measures;
    g_measures = measures;
    return before;
}

const PrinterMeasures& CurrentPrinterMeasures() {
    if (g_measures == nullptr) throw Error(ErrorCode::NoPrinter, "Printer", "No printer is available");
    return *g_measures;
}

}  // namespace quillmark
