// The printer's measures taken with Qt: a page's printable width and the width
// of a text in a font, both in points.
#pragma once

#include <QFont>
#include <QPageLayout>

#include "platform/PrinterMeasures.h"

namespace quillmark {

class QtPrinterMeasures final : public PrinterMeasures {
public:
    QtPrinterMeasures(const QFont& font, const QPageLayout& page);
    double ScaleWidth() const override;
    // Record text is read as UTF-8.
    double TextWidth(std::string_view text) const override;

private:
    QFont font_;
    QPageLayout page_;
};

}  // namespace quillmark
