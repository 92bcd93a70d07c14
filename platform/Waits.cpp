// Waiting through the installed waiter (see Waits.h).
#include "platform/Waits.h"

#include <algorithm>
#include <thread>
#include <utility>

#include "platform/MessagePump.h"

namespace quillmark {
namespace {

// Waits through the installed waiter, or through one sleeping waiter shared by the process while
// g_waiter is null.
class SleepingWaiter final : public Waiter {
public:
    void Wait(std::chrono::milliseconds duration, const std::function<bool()>& stop) override {
        constexpr std::chrono::milliseconds kSlice{50};
        const auto end = std::chrono::steady_clock::now() + duration;
        for (;;) {
            DoEvents();
            // Asked after the pending events have run, so a cancel they bring ends the wait in the
            // same pass. Even a zero duration runs both once.
            if (stop && stop()) return;
            const auto now = std::chrono::steady_clock::now();
            if (now >= end) return;
            // The last slice is cut to the time left: 120 ms sleeps about 50, 50 and 20.
            std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(kSlice, end - now));
        }
    }
};

SleepingWaiter g_sleeping;
Waiter* g_waiter = nullptr;

}  // namespace

Waiter* InstallWaiter(Waiter* waiter) { return std::exchange(g_waiter, waiter); }

void WaitFor(std::chrono::milliseconds duration, const std::function<bool()>& stop) {
    (g_waiter != nullptr ? *g_waiter : static_cast<Waiter&>(g_sleeping)).Wait(duration, stop);
}

}  // namespace quillmark
