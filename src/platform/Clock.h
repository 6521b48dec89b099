#pragma once
// The one clock every duration, timeout and time stamp goes through, so tests
// can move time instead of sleeping.
#include <QDateTime>

#include <limits>

namespace platform {

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds on a monotonic clock; only differences mean anything.
    virtual qint64 monotonicMs() const = 0;
    // Local wall-clock time for stamps and dated names.
    virtual QDateTime now() const = 0;
    // now() as milliseconds counted from 1970-01-01 00:00 on the local wall
    // clock (UTC plus the offset from UTC in force): the fields a stamp shows,
    // without a QDateTime's time-zone work. The system clock answers it far
    // more cheaply than now(); any other clock answers from its now().
    virtual qint64 localWallMs() const;
};

// Turns UTC readings into local wall-clock ones with an offset from UTC that
// is looked up again after a second (so a change of the machine's time zone
// shows within one) and whenever the reading enters another quarter hour of
// UTC (every daylight-saving change falls on one, so a change never shows
// late). Looking the offset up makes the C library check the time-zone file,
// which costs more than the rest of a stamp together.
class LocalOffsetCache {
public:
    static constexpr qint64 kRefreshMs = 1000;
    static constexpr qint64 kSlotMs = 15 * 60 * 1000;

    // `utcMs`: milliseconds since 1970-01-01 00:00 UTC; `monotonicMs`: a
    // reading of the monotonic clock taken with it.
    qint64 localWallMs(qint64 utcMs, qint64 monotonicMs);

private:
    static constexpr qint64 kNone = std::numeric_limits<qint64>::min();
    qint64 m_slot = kNone;
    qint64 m_lookedUpAtMs = 0;
    qint64 m_offsetMs = 0;
};

class SystemClock : public Clock {
public:
    qint64 monotonicMs() const override;
    QDateTime now() const override;
    qint64 localWallMs() const override;
};

// The clock in force; the system clock unless a test installed another.
Clock& clock();
// Installs `c` (not owned); nullptr restores the system clock.
void setClock(Clock* c);

} // namespace platform
