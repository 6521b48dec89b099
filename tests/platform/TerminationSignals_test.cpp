// SIGTERM, SIGHUP and SIGINT reach the event loop as requested() instead of
// ending the process where it stands; nothing runs inside the handler but one
// write, and the handlers in force before are put back.
#include "platform/TerminationSignals.h"
#include "support/SimulatorProcess.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

using platform::TerminationSignals;

class TerminationSignalsTest : public ::testing::TestWithParam<int> {};

TEST_P(TerminationSignalsTest, ArrivesOnTheEventLoopOnce)
{
    TerminationSignals handlers;
    ASSERT_TRUE(handlers.isActive());
    QList<int> heard;
    QObject::connect(&handlers, &TerminationSignals::requested, [&heard](int number) { heard.append(number); });

    ASSERT_EQ(::raise(GetParam()), 0); // the process goes on
    EXPECT_TRUE(heard.isEmpty()) << "nothing is done inside the handler";
    EXPECT_TRUE(testing_support::waitUntil([&] { return !heard.isEmpty(); }, 3000));
    EXPECT_EQ(heard, QList<int>{GetParam()});
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminationSignalsTest, ::testing::Values(SIGTERM, SIGHUP, SIGINT),
                         [](const ::testing::TestParamInfo<int>& row) {
                             return std::string(row.param == SIGTERM  ? "SIGTERM"
                                                : row.param == SIGHUP ? "SIGHUP"
                                                                      : "SIGINT");
                         });

TEST(TerminationSignals, PutsBackTheHandlersInForceBefore)
{
    struct sigaction before {};
    ASSERT_EQ(::sigaction(SIGTERM, nullptr, &before), 0);
    {
        TerminationSignals handlers;
        struct sigaction during {};
        ::sigaction(SIGTERM, nullptr, &during);
        EXPECT_NE(during.sa_handler, before.sa_handler);
    }
    struct sigaction after {};
    ::sigaction(SIGTERM, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
}

} // namespace
