// Yielding to the user interface during long loops, without depending on one.
//
// Library code calls DoEvents() once per record or row; the window layer installs
// a pump that lets pending window messages run (repaints, a Cancel button).
// Without an installed pump the call does nothing.
#pragma once

namespace quillmark {

class MessagePump {
public:
    virtual ~MessagePump() = default;
    virtual void ProcessPendingMessages() = 0;
};

// Installs the pump used by DoEvents (nullptr restores the no-op) and returns the
// one installed before.
MessagePump* SetMessagePump(MessagePump* pump);

// Lets pending window messages be processed, if a pump is installed.
void DoEvents();

}  // namespace quillmark
