// Requests from outside the program to stop the work in hand: Ctrl-C at the
// terminal (SIGINT), a service manager's SIGTERM, SIGHUP when the terminal goes
// away.  Library code asks StopRequested() at the points where it can stop
// cleanly; the program installs the service that answers.  Without one, nothing
// is ever requested.
#pragma once

#include <string_view>

namespace quillmark {

class StopRequests {
public:
    virtual ~StopRequests() = default;
    // The number of the signal that asked to stop, 0 while none did.
    [[nodiscard]] virtual int Requested() const = 0;
    // While work that can stop cleanly is in hand a request waits for it to be
    // seen; otherwise a stop signal ends the program as it would by default.
    virtual void Listen(bool listening) = 0;
};

// Installs the service (not owned; nullptr for none) and returns the one before.
StopRequests* InstallStopRequests(StopRequests* requests);

// The signal that asked the work in hand to stop, 0 for none.
[[nodiscard]] int StopRequested();

// Stop requests are taken by the work in hand for the life of this object.
class ListenForStopRequests {
public:
    ListenForStopRequests();
    ~ListenForStopRequests();
    ListenForStopRequests(const ListenForStopRequests&) = delete;
    ListenForStopRequests& operator=(const ListenForStopRequests&) = delete;
};

// The stop signals of a POSIX system: SIGINT, SIGTERM and SIGHUP.  The first one
// while the work listens is noted; a second one, or one while nothing listens,
// ends the program at once as the signal does by default.  One per process.
class SignalStopRequests final : public StopRequests {
public:
    SignalStopRequests();
    ~SignalStopRequests() override;
    SignalStopRequests(const SignalStopRequests&) = delete;
    SignalStopRequests& operator=(const SignalStopRequests&) = delete;

    int Requested() const override;
    void Listen(bool listening) override;
};

// A name for a stop signal as a reader at a terminal knows it ("SIGINT (Ctrl-C)").
[[nodiscard]] const char* StopSignalName(int signal);

// The line written to the standard error when a second stop signal ends the
// program at once, without closing its files: which files may be incomplete.
// Empty: none.  Kept up to 1,000 octets.
void SetEndedAtOnceLine(std::string_view line);

}  // namespace quillmark
