// The error type carries number, source and message.
#include "platform/Error.h"
#include "platform/MessagePump.h"

#include <gtest/gtest.h>

namespace quillmark {
namespace {

// Checks that a caught error hands back its number, source and message, and that an installed
// message pump gets one call per DoEvents. SetMessagePump returns the pump it displaces, which
// lets the tests follow what was installed before.
TEST(ErrorTest, CarriesNumberSourceAndMessage) {
    try {
        throw Error(ErrorCode::InvalidPropertyValue, "MarcClass", "Invalid value for NormalizationScheme property");
    } catch (const Error& e) {
        EXPECT_EQ(e.Number(), 380);
        EXPECT_EQ(e.Source(), "MarcClass");
        EXPECT_EQ(e.Message(), "Invalid value for NormalizationScheme property");
    }
    // Without a message of its own, an error takes the text belonging to its code.
    EXPECT_STREQ(Error(ErrorCode::InvalidPropertyValue, "x").what(), "Invalid property value");
    EXPECT_STREQ(ErrorText(12345), "");
}

TEST(MessagePumpTest, DoEventsCallsTheInstalledPumpOnly) {
    struct Counter : MessagePump {
        int calls = 0;
        void ProcessPendingMessages() override { ++calls; }
    } counter;
    DoEvents();  // nothing installed: a no-op
    EXPECT_EQ(SetMessagePump(&counter), nullptr);
    DoEvents();
    DoEvents();
    EXPECT_EQ(counter.calls, 2);
    // The pump is a local object, so it is taken out before it goes out of scope.
    EXPECT_EQ(SetMessagePump(nullptr), &counter);
    DoEvents();
    EXPECT_EQ(counter.calls, 2);
}

}  // namespace
}  // namespace quillmark
