// The process-wide message pump hook.
#include "platform/MessagePump.h"

namespace quillmark {
namespace {
MessagePump* g_pump = nullptr;
}

MessagePump* SetMessagePump(MessagePump* pump) {
    MessagePump* previous = g_pump;
    g_pump = pump;
    return previous;
}

void DoEvents() {
    if (g_pump != nullptr) g_pump->ProcessPendingMessages();
}

}  // namespace quillmark
