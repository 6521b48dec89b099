#pragma once
// The one clock every duration, timeout and time stamp goes through, so tests
// can move time instead of sleeping.
#include <QDateTime>

namespace platform {

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds on a monotonic clock; only differences mean anything.
    virtual qint64 monotonicMs() const = 0;
    // Local wall-clock time for stamps and dated names.
    virtual QDateTime now() const = 0;
};

class SystemClock : public Clock {
public:
    qint64 monotonicMs() const override;
    QDateTime now() const override;
};

// The clock in force; the system clock unless a test installed another.
Clock& clock();
// Installs `c` (not owned); nullptr restores the system clock.
void setClock(Clock* c);

} // namespace platform
