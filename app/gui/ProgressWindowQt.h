// The progress window of a conversion run (frmSplash) as a Qt dialog, the waiter
// that waits on the event loop, and the message pump that lets the window repaint
// while the run works, a few times a second at most.
#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <array>
#include <chrono>
#include <functional>
#include <optional>

#include "platform/MessagePump.h"
#include "platform/ProgressWindow.h"
#include "platform/Waits.h"

class QLabel;
class QPushButton;

namespace quillmark {

// A run updates its window for every record: the window shows the latest state it
// was given at most ten times a second, and a state held back is shown when its
// tenth of a second has passed.
class ProgressDialog final : public QDialog, public ProgressWindow {
public:
    static constexpr std::chrono::milliseconds kShowInterval{100};

    explicit ProgressDialog(QWidget* parent = nullptr);

    void Show(const ProgressWindowState& state, std::function<void()> onCancel) override;
    void Update(const ProgressWindowState& state) override;
    void Close() override;

protected:
    // The window has no close box; Esc and closing do not end a run.
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Puts the state into the controls now.
    void Apply(const ProgressWindowState& state);
    void ApplyHeldBack();

    QLabel* lblProcess_;
    QLabel* lblProcessingMode_;
    QLabel* lblStartTime_;
    std::array<QLabel*, 4> label1_{};
    std::array<QLabel*, 4> counts_{};
    std::array<QLabel*, 5> lblVoyager_{};
    QPushButton* command1_;
    std::function<void()> onCancel_;
    bool closing_ = false;
    QElapsedTimer appliedAt_;  // when a state was last put into the controls
    std::optional<ProgressWindowState> heldBack_;
    QTimer heldBackTimer_;
};

// Runs pending events at most every `interval`, so that a run calling DoEvents
// for every record or character does not spend its time repainting.
class ThrottledQtPump final : public MessagePump {
public:
    explicit ThrottledQtPump(std::chrono::milliseconds interval = std::chrono::milliseconds(100));
    void ProcessPendingMessages() override;

private:
    QElapsedTimer timer_;
    qint64 interval_;
};

// Waits on a local event loop with a timer; stop() is tested every 100 ms.
class QtWaiter final : public Waiter {
public:
    void Wait(std::chrono::milliseconds duration, const std::function<bool()>& stop) override;
};

// Installs the dialog, the pump and the waiter for the life of the object, and
// puts back what was installed before.
class QtRunEnvironment {
public:
    explicit QtRunEnvironment(QWidget* parent = nullptr);
    ~QtRunEnvironment();
    QtRunEnvironment(const QtRunEnvironment&) = delete;
    QtRunEnvironment& operator=(const QtRunEnvironment&) = delete;
    ProgressDialog& Dialog() { return dialog_; }

private:
    ProgressDialog dialog_;
    ThrottledQtPump pump_;
    QtWaiter waiter_;
    ProgressWindow* previousWindow_;
    MessagePump* previousPump_;
    Waiter* previousWaiter_;
};

}  // namespace quillmark
