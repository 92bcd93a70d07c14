// The measures printing needs of the system printer: its printable width and the
// width of a text in its current font, both in the same units.
#pragma once

#include <string_view>

namespace quillmark {

class PrinterMeasures {
public:
    virtual ~PrinterMeasures() = default;
    // The printable width of the page.
    virtual double ScaleWidth() const = 0;
    // The width the printer gives a text (octets of a record's text) in its current font.
    virtual double TextWidth(std::string_view text) const = 0;
};

// Installs the printer's measures (not owned; nullptr: no printer) and returns the
// ones installed before.
PrinterMeasures* InstallPrinterMeasures(PrinterMeasures* measures);

// The installed measures; throws error 482 "Printer error" when there is no printer.
const PrinterMeasures& CurrentPrinterMeasures();

}  // namespace quillmark
