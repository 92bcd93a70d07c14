// Check-box helpers and window centring.
#include "app/gui/WindowHelpers.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace quillmark {

// Moves Booleans into and out of check boxes, the two argument-swapped variants forwarding to the
// first pair, and centres a window by its frame on its own screen or, failing that, the primary
// one.
void SetCheckValue(QCheckBox* box, bool value) { box->setCheckState(value ? Qt::Checked : Qt::Unchecked); }

void GetCheckValue(QCheckBox* box, bool& value) { value = box->checkState() == Qt::Checked; }

void SetCheckBoxValue(bool value, QCheckBox* box) { SetCheckValue(box, value); }

void GetCheckBoxValue(bool& value, QCheckBox* box) { GetCheckValue(box, value); }

void CenterForm(QWidget* window) {
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->geometry();
    const QSize size = window->frameGeometry().size();
    // A frame 1000 wide on a 1920-wide screen that begins at x 1920 lands at 1920 + 460 = 2380.
    window->move(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
}

}  // namespace quillmark
