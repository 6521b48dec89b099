// The wait that keeps the program alive and the timer made of it, on the fake
// clock: nothing here blocks or runs a nested event loop.
#include "link/CTimerReplacement.h"
#include "link/CWaitNDispatch.h"
#include "support/Fakes.h"
#include "support/SimulatorProcess.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

// Counts completions and records whether the wait still called itself running when the signal
// arrived. The clock is declared before the wait, so it is built first and destroyed last.
class CWaitNDispatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QObject::connect(&wait, &CWaitNDispatch::WaitComplete, [this] {
            ++completions;
            waitingDuringCompletion = wait.IsWaiting();
        });
    }
    testing_support::FakeClock clock;
    CWaitNDispatch wait;
    int completions = 0;
    bool waitingDuringCompletion = false;
};

// A zero wait never becomes active and raises no WaitComplete, but the continuation still runs,
// before Wait returns. Callers can rely on the continuation and not on the signal.
TEST_F(CWaitNDispatchTest, ZeroReturnsAtOnceWithoutCompletion)
{
    int after = 0;
    wait.Wait(0, [&] { ++after; });
    EXPECT_FALSE(wait.IsWaiting());
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(after, 1);
}

// The order at the deadline is fixed: the signal is raised while IsWaiting is still true, then the
// wait becomes idle, then the continuation runs. A continuation therefore finds the object free.
// The deadline itself counts as reached: 1499 ms is too early, 1500 ms ends it.
TEST_F(CWaitNDispatchTest, EndsAtItsDeadlineThenRunsWhatFollowsTheWait)
{
    bool idleAfter = false;
    int after = 0;
    wait.Wait(1500, [&] {
        ++after;
        idleAfter = !wait.IsWaiting();
    });
    EXPECT_TRUE(wait.IsWaiting());
    EXPECT_EQ(after, 0); // Wait returned at once; what follows it waits

    clock.advance(1499);
    wait.CheckDeadline();
    EXPECT_TRUE(wait.IsWaiting());
    EXPECT_EQ(completions, 0);

    clock.advance(1);
    wait.CheckDeadline();
    EXPECT_FALSE(wait.IsWaiting());
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(waitingDuringCompletion); // raised before the wait counts as over
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(idleAfter);

    clock.advance(5000);
    wait.CheckDeadline();
    EXPECT_EQ(completions, 1);
}

TEST_F(CWaitNDispatchTest, SecondWaitDuringTheFirstFailsAndLeavesTheFirstRunning)
{
    wait.Wait(1000);
    clock.advance(400);
    try {
        wait.Wait(50);
        // FAIL leaves the test at once, so the checks after the catch block run only when the
        // second call threw.
        FAIL() << "a second wait on the same object was accepted";
    } catch (const ComponentError& e) {
        EXPECT_EQ(e.number(), 0x800403E9u);
        EXPECT_EQ(e.source(), QStringLiteral("CWaitNDispatch"));
        EXPECT_EQ(e.description(), QStringLiteral("This function is not reentrant. If you want to wait for a "
                                                  "second period use a new object"));
    }
    EXPECT_TRUE(wait.IsWaiting());
    // The clock now stands at 500. Had the refused call set a deadline, it would have been 400 +
    // 50 = 450 and the wait would be over; the first deadline of 1000 still holds.
    clock.advance(100);
    wait.CheckDeadline();
    EXPECT_TRUE(wait.IsWaiting()); // the refused 50 ms did not replace the deadline
    clock.advance(500);
    wait.CheckDeadline();
    EXPECT_EQ(completions, 1);
}

// Cancelling takes the same finish as a deadline, signal and continuation included, here after 10
// ms of an hour. Code that follows a wait cannot take its running as proof that the time has
// passed.
TEST_F(CWaitNDispatchTest, CancelEndsTheWaitAtOnceAndStillCompletes)
{
    int after = 0;
    wait.Cancel(); // idle: nothing
    EXPECT_EQ(completions, 0);
    wait.Wait(3600000, [&] { ++after; });
    clock.advance(10);
    wait.Cancel();
    EXPECT_FALSE(wait.IsWaiting());
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(after, 1);
    wait.Cancel();
    EXPECT_EQ(completions, 1);
}

TEST_F(CWaitNDispatchTest, CancelFromTheCompletionHandlerDoesNotCompleteTwice)
{
    // This handler is connected after the one in SetUp, so the completion is already counted when
    // it cancels. IsWaiting is still true at that moment, so that flag alone cannot stop a second
    // completion.
    QObject::connect(&wait, &CWaitNDispatch::WaitComplete, [this] { wait.Cancel(); });
    wait.Wait(100);
    clock.advance(100);
    wait.CheckDeadline();
    EXPECT_EQ(completions, 1);
}

// One counter serves both the signal and the continuation, so either of them running after the
// object is gone would show.
TEST_F(CWaitNDispatchTest, ReleasedDuringAWaitCompletesNothing)
{
    int after = 0;
    {
        CWaitNDispatch local;
        QObject::connect(&local, &CWaitNDispatch::WaitComplete, [&] { ++after; });
        local.Wait(100, [&] { ++after; });
    }
    clock.advance(1000);
    // Gives any event still pending for the destroyed object a chance to run before the check.
    QCoreApplication::processEvents();
    EXPECT_EQ(after, 0);
}

// The object's own timer ends the wait from the event loop.
TEST(CWaitNDispatchEventLoop, TheEventLoopEndsTheWaitByItself)
{
    CWaitNDispatch wait;
    bool done = false;
    // No fake clock is set up here, so the 1 ms pass in real time and nobody calls CheckDeadline.
    wait.Wait(1, [&] { done = true; });
    EXPECT_TRUE(testing_support::waitUntil([&] { return done; }, 5000));
    EXPECT_FALSE(wait.IsWaiting());
}

class CTimerReplacementTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QObject::connect(&timer, &CTimerReplacement::Timer, [this] {
            ++ticks;
            // The hook runs inside the timer event, after the tick is counted, so a test can call
            // the timer from within its own event.
            if (onTick)
                onTick();
        });
    }
    // Moves the clock by `ms` and lets the running wait see it.
    void advance(qint64 ms)
    {
        clock.advance(ms);
        // The wait is asked for again on each call and may be null, as no wait need exist while
        // the timer is stopped.
        if (CWaitNDispatch* w = timer.currentWait())
            w->CheckDeadline();
    }
    testing_support::FakeClock clock;
    CTimerReplacement timer;
    int ticks = 0;
    std::function<void()> onTick;
};

TEST_F(CTimerReplacementTest, RaisesTheTimerEventAfterEveryInterval)
{
    timer.Start(250);
    EXPECT_TRUE(timer.IsRunning());
    advance(249);
    EXPECT_EQ(ticks, 0);
    advance(1);
    EXPECT_EQ(ticks, 1);
    advance(250);
    advance(250);
    EXPECT_EQ(ticks, 3);
}

// The refused start must leave the first one intact: 100 ms later there is one tick, where two
// running timers would give two.
TEST_F(CTimerReplacementTest, StartingARunningTimerFails)
{
    timer.Start(100);
    try {
        timer.Start(100);
        FAIL() << "a running timer was started again";
    } catch (const ComponentError& e) {
        EXPECT_EQ(e.number(), 0x800403F2u);
        EXPECT_EQ(e.source(), QStringLiteral("CTimerReplacement"));
    }
    advance(100);
    EXPECT_EQ(ticks, 1); // still one timer, not two
}

// The first tick comes at 1000 ms. Stopping 300 ms into the next interval ends that wait early and
// raises the second tick, just as a cancelled wait still completes. A handler must expect this
// event from within StopTimer.
TEST_F(CTimerReplacementTest, StopDuringAWaitRaisesOneLastEvent)
{
    timer.Start(1000);
    advance(1000);
    advance(300);
    timer.StopTimer();
    EXPECT_EQ(ticks, 2);
    EXPECT_FALSE(timer.IsRunning());
    advance(5000);
    EXPECT_EQ(ticks, 2);
    // Stopped, it can be started again.
    timer.Start(10);
    advance(10);
    EXPECT_EQ(ticks, 3);
}

// Here no wait is cut short, since the interval has just ended, so the tick in progress is the
// last one and no extra event follows.
TEST_F(CTimerReplacementTest, StopFromTheTimerEventEndsWithoutAnotherEvent)
{
    onTick = [this] { timer.StopTimer(); };
    timer.Start(100);
    advance(100);
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(timer.IsRunning());
    advance(1000);
    EXPECT_EQ(ticks, 1);
}

} // namespace
