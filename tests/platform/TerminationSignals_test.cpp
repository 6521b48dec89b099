// SIGTERM, SIGHUP and SIGINT reach the event loop as requested() instead of
// ending the process where it stands; nothing runs inside the handler but one
// write, and the handlers in force before are put back.
#include "platform/TerminationSignals.h"
#include "support/SimulatorProcess.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <sys/time.h>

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

// The seconds left on the process's real-time timer (the last resort's).
double lastResortLeft()
{
    itimerval left {};
    ::getitimer(ITIMER_REAL, &left);
    return double(left.it_value.tv_sec) + double(left.it_value.tv_usec) / 1e6;
}

// Whoever sent the first signal is still waiting when a second one comes:
// the close gets a few seconds more, then ends without the event loop. The
// first signal alone leaves the orderly close all the time it needs, and an
// object that goes (the close finished) takes the last resort with it.
TEST(TerminationSignals, ASecondSignalGivesTheCloseAFewSecondsMore)
{
    {
        TerminationSignals handlers;
        ASSERT_EQ(::raise(SIGTERM), 0);
        EXPECT_EQ(lastResortLeft(), 0.0);
        ASSERT_EQ(::raise(SIGHUP), 0);
        EXPECT_GT(lastResortLeft(), 0.0);
        EXPECT_LE(lastResortLeft(), double(TerminationSignals::kLastResortSeconds));
    }
    EXPECT_EQ(lastResortLeft(), 0.0);
}

// What the last resort does when its time is up (SIGALRM, raised here rather
// than waited for): the later signal's default action ends the process.
TEST(TerminationSignalsDeathTest, LastResortEndsTheProcessByTheSignal)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            TerminationSignals handlers;
            ::raise(SIGTERM);
            ::raise(SIGINT);
            ::raise(SIGALRM);
            std::_Exit(0);
        },
        testing::KilledBySignal(SIGINT), "");
}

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
