// Checks of a window drawn to a picture: every shown control lies whole inside
// its area, is not cut off or squeezed, and lies over no other control.
#pragma once

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QString>
#include <QWidget>

namespace quillmark::testing_support {

// What is wrong with the controls of area (shown as in window), one line each;
// empty when nothing is.  picture names the drawing in the lines.
inline QString ControlsNotWhole(QWidget* window, QWidget* area, const QString& picture) {
    QString problems;
    QList<QWidget*> shown;
    for (QWidget* w : area->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window)) continue;
        if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QLabel*>(w) || qobject_cast<QLineEdit*>(w) ||
            qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QListWidget*>(w)) {
            if (qobject_cast<QLineEdit*>(w) && (qobject_cast<QAbstractSpinBox*>(w->parentWidget()) ||
                                                qobject_cast<QComboBox*>(w->parentWidget())))
                continue;
            shown << w;
        }
    }
    for (QWidget* w : shown) {
        const QRect r(w->mapTo(area, QPoint(0, 0)), w->size());
        const QString where = picture + ": " + w->objectName() + " " +
                              (qobject_cast<QLabel*>(w) ? qobject_cast<QLabel*>(w)->text() : QString());
        if (!area->rect().contains(r)) problems += "outside its area: " + where + "\n";
        const bool wraps = qobject_cast<QLabel*>(w) && qobject_cast<QLabel*>(w)->wordWrap();
        if (!wraps && (qobject_cast<QAbstractButton*>(w) || qobject_cast<QLabel*>(w)) &&
            w->width() < w->sizeHint().width())
            problems += "cut off: " + where + "\n";
        if (w->height() < w->minimumSizeHint().height()) problems += "too low: " + where + "\n";
        for (QWidget* other : shown) {
            if (other == w || other->isAncestorOf(w) || w->isAncestorOf(other)) continue;
            const QRect o(other->mapTo(area, QPoint(0, 0)), other->size());
            if (r.intersects(o)) problems += "overlaps " + other->objectName() + ": " + where + "\n";
        }
    }
    return problems;
}

}  // namespace quillmark::testing_support
