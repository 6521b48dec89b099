#include "platform/Clock.h"

#include <QElapsedTimer>

namespace platform {
namespace {
Clock* g_clock = nullptr;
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
