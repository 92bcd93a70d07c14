// Stop requests: a stop signal while the work listens is noted, not obeyed at
// once; without a service installed nothing is ever requested.
#include "platform/StopRequests.h"

#include <gtest/gtest.h>

#include <csignal>

namespace quillmark {
namespace {

TEST(StopRequestsTest, NothingIsRequestedWithoutAService) {
    StopRequests* before = InstallStopRequests(nullptr);
    EXPECT_EQ(StopRequested(), 0);
    InstallStopRequests(before);
}

TEST(StopRequestsTest, ASignalWhileTheWorkListensIsNoted) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        SignalStopRequests signals;
        StopRequests* before = InstallStopRequests(&signals);
        {
            const ListenForStopRequests listening;
            EXPECT_EQ(StopRequested(), 0);
            std::raise(signal);
            EXPECT_EQ(StopRequested(), signal);
        }
        // Still known once the work is over: the program's exit code tells it.
        EXPECT_EQ(StopRequested(), signal);
        InstallStopRequests(before);
    }
}

TEST(StopRequestsTest, ASecondSignalEndsTheProgramAtOnce) {
    EXPECT_EXIT(
        {
            SignalStopRequests signals;
            InstallStopRequests(&signals);
            const ListenForStopRequests listening;
            std::raise(SIGTERM);
            std::raise(SIGINT);
            std::_Exit(0);
        },
        ::testing::KilledBySignal(SIGINT), "");
}

TEST(StopRequestsTest, ASignalWithNothingListeningEndsTheProgram) {
    EXPECT_EXIT(
        {
            SignalStopRequests signals;
            InstallStopRequests(&signals);
            std::raise(SIGHUP);
            std::_Exit(0);
        },
        ::testing::KilledBySignal(SIGHUP), "");
}

TEST(StopRequestsTest, SignalsHaveNamesAReaderKnows) {
    EXPECT_STREQ(StopSignalName(SIGINT), "SIGINT (Ctrl-C)");
    EXPECT_STREQ(StopSignalName(SIGTERM), "SIGTERM");
    EXPECT_STREQ(StopSignalName(SIGHUP), "SIGHUP");
}

}  // namespace
}  // namespace quillmark
