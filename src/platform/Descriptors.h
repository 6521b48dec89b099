#pragma once
// The process's file descriptors: its limit, a check that a few are free
// before a step that needs them, and threads started while they are.
//
// Every thread Qt starts makes its own event dispatcher, and the GLib one
// needs a descriptor for its wake-up; when none is free, GLib ends the whole
// process. So a thread is never started at the moment a message arrives: the
// pools the windows paint and read with keep their threads from start-up on.
#include <QThreadPool>

namespace platform {

// Raises the soft limit on open files to the hard one (a desktop session
// often gives 1024 of a much larger allowance). Call once, at start.
void raiseDescriptorLimit();

// The soft limit on open files now.
int descriptorLimit();

// True when `count` more descriptors can be opened right now (it opens and
// closes them).
bool descriptorsFree(int count);

// Starts every thread `pool` may use and keeps them for as long as the pool
// lives, so that its later work never starts a thread. Returns at once; a
// thread the system refuses is left out without holding up the others.
void keepThreadsStarted(QThreadPool& pool);

// A pool of threads of its own whose threads are kept as above from its
// creation on. Its end waits for work still running.
class KeptThreadPool : public QThreadPool {
public:
    explicit KeptThreadPool(int threads)
    {
        setMaxThreadCount(threads);
        keepThreadsStarted(*this);
    }
};

} // namespace platform
