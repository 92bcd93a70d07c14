// The printer's measures taken with Qt (see QtPrinterMeasures.h).
#include "app/gui/QtPrinterMeasures.h"

#include <QFontMetricsF>
#include <QImage>
#include <QString>

namespace quillmark {

QtPrinterMeasures::QtPrinterMeasures(const QFont& font, const QPageLayout& page) : font_(font), page_(page) {}

double QtPrinterMeasures::ScaleWidth() const { return page_.paintRect(QPageLayout::Point).width(); }

double QtPrinterMeasures::TextWidth(std::string_view text) const {
    // A device of 72 dots per inch: one dot is one point.
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        const int dotsPerMeter = qRound(72.0 / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    const QFontMetricsF metrics(font_, &device);
    return metrics.horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

}  // namespace quillmark
