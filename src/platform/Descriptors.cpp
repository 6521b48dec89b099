#include "platform/Descriptors.h"

#include <QThreadPool>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include <sys/eventfd.h>
#include <sys/resource.h>
#include <unistd.h>

namespace platform {

void raiseDescriptorLimit()
{
    rlimit limit {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= limit.rlim_max)
        return;
    rlimit raised = limit;
    raised.rlim_cur = limit.rlim_max;
    // Where the system refuses (an unlimited hard limit), the soft one stays.
    (void)::setrlimit(RLIMIT_NOFILE, &raised);
}

int descriptorLimit()
{
    rlimit limit {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur > 1 << 30)
        return 1 << 30;
    return int(limit.rlim_cur);
}

bool descriptorsFree(int count)
{
    std::vector<int> opened;
    opened.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        const int fd = ::eventfd(0, EFD_CLOEXEC);
        if (fd < 0)
            break;
        opened.push_back(fd);
    }
    const bool free = int(opened.size()) == count;
    for (const int fd : opened)
        ::close(fd);
    return free;
}

void keepThreadsStarted(QThreadPool& pool)
{
    pool.setExpiryTimeout(-1);
    const int threads = pool.maxThreadCount();
    // Each task waits until all have begun, so that each runs on a thread of
    // its own and the pool starts them all. The wait is bounded: a thread
    // the system refuses must not hold the others (and with them every
    // paint that hands work to this pool) for good.
    struct Gate {
        std::mutex mutex;
        std::condition_variable allBegun;
        int begun = 0;
    };
    auto gate = std::make_shared<Gate>();
    for (int i = 0; i < threads; ++i) {
        pool.start([gate, threads] {
            std::unique_lock lock(gate->mutex);
            if (++gate->begun == threads)
                gate->allBegun.notify_all();
            else
                gate->allBegun.wait_for(lock, std::chrono::seconds(2), [&] { return gate->begun >= threads; });
        });
    }
}

} // namespace platform
