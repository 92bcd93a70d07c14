// The Qt progress window of a run, its waiter and message pump (see ProgressWindowQt.h).
#include "app/gui/ProgressWindowQt.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "app/gui/WindowHelpers.h"

namespace quillmark {
namespace {

// Shows a run's progress and keeps the window alive while the run occupies the thread.
// QtRunEnvironment installs the dialog, pump and waiter; the run then pushes states into the
// dialog, and the pump or the waiter's loop delivers the repaints, Cancel clicks and timer events.
// The dialog and the pump each limit their own rate, so a state held back by the dialog appears
// only once events are run.
QString Q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

QLabel* NamedLabel(QWidget* parent, const QString& name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    return label;
}

}  // namespace

ProgressDialog::ProgressDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("frmSplash");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* layout = new QVBoxLayout(this);
    lblProcess_ = NamedLabel(this, "lblProcess");
    lblProcessingMode_ = NamedLabel(this, "lblProcessingMode");
    lblStartTime_ = NamedLabel(this, "lblStartTime");
    layout->addWidget(lblProcess_);
    layout->addWidget(lblProcessingMode_);
    layout->addWidget(lblStartTime_);
    auto* grid = new QGridLayout;
    // The order must match the indexes Apply uses for counts_: authority read, authority changed,
    // bibliographic read, bibliographic changed.
    const char* countNames[] = {"lblAuthRecordsRead", "lblAuthRecordsChanged", "lblBibRecordsRead",
                                "lblBibRecordsChanged"};
    for (int i = 0; i < 4; ++i) {
        label1_[static_cast<std::size_t>(i)] = NamedLabel(this, QString("Label1_%1").arg(i));
        counts_[static_cast<std::size_t>(i)] = NamedLabel(this, countNames[i]);
        counts_[static_cast<std::size_t>(i)]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(label1_[static_cast<std::size_t>(i)], i, 0);
        grid->addWidget(counts_[static_cast<std::size_t>(i)], i, 1);
    }
    layout->addLayout(grid);
    for (int i = 0; i < 5; ++i) {
        lblVoyager_[static_cast<std::size_t>(i)] = NamedLabel(this, QString("lblVoyager_%1").arg(i));
        layout->addWidget(lblVoyager_[static_cast<std::size_t>(i)]);
    }
    command1_ = new QPushButton(tr("&Cancel"), this);
    command1_->setObjectName("Command1");
    layout->addWidget(command1_, 0, Qt::AlignHCenter);
    connect(command1_, &QPushButton::clicked, this, [this] {
        // The callback is empty before Show and after Close, and calling an empty std::function
        // would throw.
        if (onCancel_) onCancel_();
    });
    heldBackTimer_.setSingleShot(true);
    connect(&heldBackTimer_, &QTimer::timeout, this, [this] { ApplyHeldBack(); });
    Apply(ProgressWindowState{});
}

// Shows the state at once if 100 ms have passed since the last one, else keeps it for the timer.
// After a state applied at 0 ms, an update at 30 ms starts the timer for 70 ms; one at 60 ms just
// replaces the held state, and that later one appears at about 100 ms.
void ProgressDialog::Update(const ProgressWindowState& s) {
    const qint64 interval = kShowInterval.count();
    if (!appliedAt_.isValid() || appliedAt_.elapsed() >= interval) {
        heldBackTimer_.stop();
        heldBack_.reset();
        Apply(s);
        return;
    }
    heldBack_ = s;
    if (!heldBackTimer_.isActive()) heldBackTimer_.start(static_cast<int>(interval - appliedAt_.elapsed()));
}

void ProgressDialog::ApplyHeldBack() {
    if (!heldBack_) return;
    const ProgressWindowState state = std::move(*heldBack_);
    heldBack_.reset();
    Apply(state);
}

void ProgressDialog::Apply(const ProgressWindowState& s) {
    // Restarted on every path into the controls, so the interval also counts from states shown by
    // Show or by the timer.
    appliedAt_.start();
    setWindowTitle(Q(s.Caption));
    lblProcess_->setText(Q(s.Process));
    lblProcessingMode_->setText(Q(s.ProcessingMode));
    lblStartTime_->setText(Q(s.StartTime));
    for (std::size_t i = 0; i < 4; ++i) label1_[i]->setText(Q(s.CountCaptions[i]));
    counts_[0]->setText(Q(s.AuthRecordsRead));
    counts_[1]->setText(Q(s.AuthRecordsChanged));
    counts_[2]->setText(Q(s.BibRecordsRead));
    counts_[3]->setText(Q(s.BibRecordsChanged));
    for (std::size_t i = 0; i < 5; ++i) {
        lblVoyager_[i]->setText(Q(s.VoyagerLines[i]));
        lblVoyager_[i]->setVisible(s.VoyagerVisible[i]);
    }
    command1_->setEnabled(s.CancelEnabled);
}

void ProgressDialog::Show(const ProgressWindowState& state, std::function<void()> onCancel) {
    onCancel_ = std::move(onCancel);
    // A state still held from earlier must not overwrite the new one when the timer fires.
    heldBackTimer_.stop();
    heldBack_.reset();
    Apply(state);
    adjustSize();
    // The size is fixed after Apply, so it fits the first state's texts and visible lines; later
    // updates do not resize the window.
    setFixedSize(sizeHint());
    CenterForm(this);
    show();
}

void ProgressDialog::Close() {
    heldBackTimer_.stop();
    heldBack_.reset();
    // Must be set before close(), since closeEvent refuses every close request while it is false.
    closing_ = true;
    onCancel_ = nullptr;
    close();
}

void ProgressDialog::closeEvent(QCloseEvent* event) {
    if (closing_)
        event->accept();
    else
        event->ignore();
}

void ProgressDialog::keyPressEvent(QKeyEvent* event) {
    // QDialog's own handler would reject the dialog on Esc, hiding it while the run went on.
    if (event->key() == Qt::Key_Escape) return;
    QDialog::keyPressEvent(event);
}

ThrottledQtPump::ThrottledQtPump(std::chrono::milliseconds interval) : interval_(interval.count()) {
    timer_.start();
}

void ThrottledQtPump::ProcessPendingMessages() {
    if (timer_.elapsed() < interval_) return;
    QCoreApplication::processEvents();
    // Restarted after the events have run, so their own time is not counted: if they take 40 ms,
    // the next round comes at least 100 ms after they end.
    timer_.restart();
}

// Blocks the caller but keeps events running, so the window repaints and Cancel works meanwhile.
// An empty `stop` means the full duration is waited. A stop that becomes true 130 ms into the wait
// is noticed at about 200 ms.
void QtWaiter::Wait(std::chrono::milliseconds duration, const std::function<bool()>& stop) {
    QEventLoop loop;
    QTimer end;
    end.setSingleShot(true);
    QObject::connect(&end, &QTimer::timeout, &loop, &QEventLoop::quit);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (stop && stop()) loop.quit();
    });
    // A stop requested beforehand returns at once, without waiting for the first poll.
    if (stop && stop()) return;
    end.start(static_cast<int>(duration.count()));
    poll.start(100);
    loop.exec();
}

// Members are initialised in their declared order, so the dialog, pump and waiter exist before
// their addresses are installed. Keep them declared ahead of the previous pointers.
QtRunEnvironment::QtRunEnvironment(QWidget* parent)
    : dialog_(parent),
      previousWindow_(InstallProgressWindow(&dialog_)),
      previousPump_(SetMessagePump(&pump_)),
      previousWaiter_(InstallWaiter(&waiter_)) {}

// Restores before the members are destroyed, so no installed pointer outlives its object. Nested
// environments must end in reverse order of creation.
QtRunEnvironment::~QtRunEnvironment() {
    InstallWaiter(previousWaiter_);
    SetMessagePump(previousPump_);
    InstallProgressWindow(previousWindow_);
}

}  // namespace quillmark
