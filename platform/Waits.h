// Waiting while the windows stay responsive, without a busy loop, and ending the
// wait early when the caller says so (a cancelled run).
#pragma once

#include <chrono>
#include <functional>

namespace quillmark {

class Waiter {
public:
    virtual ~Waiter() = default;
    // Waits `duration`, returning early once `stop` answers true.
    virtual void Wait(std::chrono::milliseconds duration, const std::function<bool()>& stop) = 0;
};

// Installs the waiter (not owned; nullptr restores the default, which sleeps in
// short slices, letting pending window messages run between them) and returns
// the one installed before.
Waiter* InstallWaiter(Waiter* waiter);

// Waits through the installed waiter.
void WaitFor(std::chrono::milliseconds duration, const std::function<bool()>& stop);

}  // namespace quillmark
