/*
 * Tells monotonic and local wall-clock time through one replaceable clock. The system clock adds a
 * cached UTC offset to the current UTC time; a clock without its own version derives local time
 * from now().
 */
#include "platform/Clock.h"

#include <QElapsedTimer>

namespace platform {
namespace {
Clock* g_clock = nullptr;

// Rounds down where plain division rounds toward zero: -1 ms falls in slot -1, not in slot 0 with
// the times just after 1970 began.
qint64 floorDiv(qint64 a, qint64 b)
{
    return a / b - ((a % b != 0 && (a < 0) != (b < 0)) ? 1 : 0);
}
} // namespace

qint64 Clock::localWallMs() const
{
    const QDateTime t = now();
    return t.toMSecsSinceEpoch() + qint64(t.offsetFromUtc()) * 1000;
}

qint64 LocalOffsetCache::localWallMs(qint64 utcMs, qint64 monotonicMs)
{
    const qint64 slot = floorDiv(utcMs, kSlotMs);
    // The first call looks the offset up because kNone matches no slot; a monotonic reading older
    // than the last lookup does so too.
    if (slot != m_slot || monotonicMs - m_lookedUpAtMs >= kRefreshMs || monotonicMs < m_lookedUpAtMs) {
        // The same conversion now() makes, so both tell the same local time.
        m_offsetMs = qint64(QDateTime::fromMSecsSinceEpoch(utcMs, Qt::LocalTime).offsetFromUtc()) * 1000;
        m_slot = slot;
        m_lookedUpAtMs = monotonicMs;
    }
    return utcMs + m_offsetMs;
}

qint64 SystemClock::monotonicMs() const
{
    static QElapsedTimer timer = [] { QElapsedTimer t; t.start(); return t; }();
    return timer.elapsed();
}

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTime();
}

qint64 SystemClock::localWallMs() const
{
    // One cache per thread, so no lock.
    thread_local LocalOffsetCache cache;
    const qint64 mono = monotonicMs();
    return cache.localWallMs(QDateTime::currentMSecsSinceEpoch(), mono);
}

Clock& clock()
{
    static SystemClock system;
    return g_clock ? *g_clock : system;
}

void setClock(Clock* c)
{
    g_clock = c;
}

} // namespace platform
