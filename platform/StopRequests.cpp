// Stop requests (see StopRequests.h).
#include "platform/StopRequests.h"

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <iterator>
#include <utility>

namespace quillmark {
namespace {

// Turns stop signals into a number that running work can poll, through whichever service
// InstallStopRequests has set. SignalStopRequests puts OnStopSignal in place for its lifetime, and
// ListenForStopRequests decides whether a signal is noted or ends the process. The handler can
// reach only the variables below, so they are shared by the whole process and the ending line must
// be prepared beforehand.
StopRequests* g_requests = nullptr;

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

// What the handler reads and writes: nothing else is safe inside it.
volatile std::sig_atomic_t g_listening = 0;
volatile std::sig_atomic_t g_requested = 0;
// The actions in force before construction, in the order of kStopSignals; the destructor puts them
// back.
struct sigaction g_before[std::size(kStopSignals)];
char g_endedAtOnce[1024];
volatile std::sig_atomic_t g_endedAtOnceLength = 0;

void OnStopSignal(int signal) {
    if (g_listening != 0 && g_requested == 0) {
        // Stays set until the SignalStopRequests object is destroyed: ending one listening period
        // does not clear it, so the next signal takes the ending path.
        g_requested = signal;
        return;
    }
    // Asked twice, or with nothing to stop cleanly: the signal's own action,
    // after the one line that says what it leaves.
    if (g_endedAtOnceLength > 0) {
        const ssize_t written = ::write(2, g_endedAtOnce, static_cast<std::size_t>(g_endedAtOnceLength));
        (void)written;
    }
    struct sigaction plain {};
    plain.sa_handler = SIG_DFL;
    sigemptyset(&plain.sa_mask);
    sigaction(signal, &plain, nullptr);
    // The handler's mask blocks this signal, so it stays pending until the handler returns and
    // then meets the default action set above.
    std::raise(signal);
}

}  // namespace

StopRequests* InstallStopRequests(StopRequests* requests) { return std::exchange(g_requests, requests); }

int StopRequested() { return g_requests != nullptr ? g_requests->Requested() : 0; }

ListenForStopRequests::ListenForStopRequests() {
    if (g_requests != nullptr) g_requests->Listen(true);
}

ListenForStopRequests::~ListenForStopRequests() {
    if (g_requests != nullptr) g_requests->Listen(false);
}

SignalStopRequests::SignalStopRequests() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    for (int s : kStopSignals) sigaddset(&action.sa_mask, s);
    // A read or write that a signal interrupts goes on.
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(kStopSignals); ++i) sigaction(kStopSignals[i], &action, &g_before[i]);
}

SignalStopRequests::~SignalStopRequests() {
    for (std::size_t i = 0; i < std::size(kStopSignals); ++i) sigaction(kStopSignals[i], &g_before[i], nullptr);
    g_listening = 0;
    g_requested = 0;
}

int SignalStopRequests::Requested() const { return g_requested; }

void SignalStopRequests::Listen(bool listening) { g_listening = listening ? 1 : 0; }

void SetEndedAtOnceLine(std::string_view line) {
    g_endedAtOnceLength = 0;
    // One octet is kept for the line feed: a line of 2,000 octets is cut to 1,023.
    const std::size_t n = std::min(line.size(), std::size(g_endedAtOnce) - 1);
    std::memcpy(g_endedAtOnce, line.data(), n);
    g_endedAtOnce[n] = '\n';
    g_endedAtOnceLength = line.empty() ? 0 : static_cast<std::sig_atomic_t>(n + 1);
}

const char* StopSignalName(int signal) {
    switch (signal) {
        case SIGINT: return "SIGINT (Ctrl-C)";
        case SIGTERM: return "SIGTERM";
        case SIGHUP: return "SIGHUP";
        default: return "a stop signal";
    }
}

}  // namespace quillmark
