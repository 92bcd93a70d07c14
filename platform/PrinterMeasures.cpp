// The installed printer measures (see PrinterMeasures.h).
#include "platform/PrinterMeasures.h"

#include <utility>

#include "platform/Error.h"

namespace quillmark {
namespace {
// Keeps the printer measures in force for the whole process. They must be installed before
// CurrentPrinterMeasures is called, and outlive every reference it has returned.
PrinterMeasures* g_measures = nullptr;
}  // namespace

PrinterMeasures* InstallPrinterMeasures(PrinterMeasures* measures) { return std::exchange(g_measures, measures); }

const PrinterMeasures& CurrentPrinterMeasures() {
    if (g_measures == nullptr) throw Error(ErrorCode::NoPrinter, "Printer", "No printer is available");
    return *g_measures;
}

}  // namespace quillmark
