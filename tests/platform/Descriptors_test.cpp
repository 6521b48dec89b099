// The descriptor limit and the threads kept for a time without descriptors.
#include "platform/Descriptors.h"
#include "support/TakenDescriptors.h"

#include <QDeadlineTimer>
#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include <sys/resource.h>

#include <gtest/gtest.h>

namespace {

using testing_support::TakenDescriptors;

// Waits until the pool's threads are all idle (not waitForDone(): that ends
// them).
bool idle(const QThreadPool& pool)
{
    const QDeadlineTimer deadline(10000);
    while (pool.activeThreadCount() > 0 && !deadline.hasExpired())
        QThread::yieldCurrentThread();
    return pool.activeThreadCount() == 0;
}

// Puts the soft limit back as it was.
class SavedLimit {
public:
    SavedLimit() { ::getrlimit(RLIMIT_NOFILE, &m_saved); }
    ~SavedLimit() { ::setrlimit(RLIMIT_NOFILE, &m_saved); }
    rlimit saved() const { return m_saved; }

private:
    rlimit m_saved {};
};

TEST(DescriptorLimit, SoftLimitIsRaisedToTheHardOne)
{
    SavedLimit saved;
    if (saved.saved().rlim_max == RLIM_INFINITY || saved.saved().rlim_max < 64)
        GTEST_SKIP() << "no finite hard limit to raise to";
    rlimit lowered = saved.saved();
    lowered.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &lowered), 0);
    ASSERT_EQ(platform::descriptorLimit(), 64);

    platform::raiseDescriptorLimit();

    EXPECT_EQ(platform::descriptorLimit(), int(saved.saved().rlim_max));
}

TEST(DescriptorLimit, FreeDescriptorsAreFoundAndTheirLackIsToo)
{
    EXPECT_TRUE(platform::descriptorsFree(8));
    TakenDescriptors taken;
    ASSERT_TRUE(taken.exhausted());
    EXPECT_FALSE(platform::descriptorsFree(1));
    taken.release();
    EXPECT_TRUE(platform::descriptorsFree(8));
}

// A pool whose threads were started beforehand runs work on all of them while
// no descriptor is free. A thread started then would end the whole process
// (its event dispatcher cannot make its wake-up), so this test would not
// return at all without them.
TEST(KeptThreads, PoolRunsEveryThreadsWorkWithEveryDescriptorTaken)
{
    constexpr int kThreads = 4;
    QThreadPool pool;
    pool.setMaxThreadCount(kThreads);
    platform::keepThreadsStarted(pool);
    ASSERT_TRUE(idle(pool));

    // Work that needs every thread at once: each task waits for the others.
    std::mutex mutex;
    std::condition_variable allRunning;
    int running = 0;
    std::atomic<int> together {0};
    {
        TakenDescriptors taken;
        ASSERT_TRUE(taken.exhausted());
        for (int i = 0; i < kThreads; ++i) {
            pool.start([&] {
                std::unique_lock lock(mutex);
                if (++running == kThreads)
                    allRunning.notify_all();
                if (allRunning.wait_for(lock, std::chrono::seconds(5), [&] { return running == kThreads; }))
                    ++together;
            });
        }
        ASSERT_TRUE(idle(pool));
    }
    EXPECT_EQ(together.load(), kThreads);
}

} // namespace
