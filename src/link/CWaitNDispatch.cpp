/*
 * Runs one wait at a time on a single-shot timer and calls a continuation when it ends. Wait()
 * stores the deadline and arms the timer, whose timeout leads to CheckDeadline(). That either
 * re-arms for the rest or calls finish(), which Cancel() also uses.
 */
#include "link/CWaitNDispatch.h"

#include "platform/Clock.h"

#include <QPointer>

#include <limits>

ComponentError::ComponentError(quint32 number, const QString& source, const QString& description)
    : std::runtime_error(description.toStdString())
    , m_number(number)
    , m_source(source)
    , m_description(description)
{
}

CWaitNDispatch::CWaitNDispatch(QObject* parent)
    : QObject(parent)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &CWaitNDispatch::CheckDeadline);
}

CWaitNDispatch::~CWaitNDispatch()
{
    m_timer.stop();
}

void CWaitNDispatch::Wait(qint32 milliseconds, std::function<void()> then)
{
    if (m_waiting)
        throw ComponentError(kErrNotReentrant, kSource, kNotReentrantText);
    if (milliseconds <= 0) {
        if (then)
            then();
        return;
    }
    m_waiting = true;
    m_deadline = platform::clock().monotonicMs() + milliseconds;
    m_then = std::move(then);
    armTimer();
}

void CWaitNDispatch::Cancel()
{
    if (m_waiting && !m_finishing)
        finish();
}

void CWaitNDispatch::CheckDeadline()
{
    if (!m_waiting || m_finishing)
        return;
    if (platform::clock().monotonicMs() >= m_deadline)
        finish();
    else
        armTimer();
}

void CWaitNDispatch::armTimer()
{
    // The timer only wakes the check; the clock decides whether the time is up.
    const qint64 remaining = m_deadline - platform::clock().monotonicMs();
    // At least 1 ms, so a deadline already past still ends through the event loop and not inside
    // Wait().
    m_timer.start(int(qBound(qint64(1), remaining, qint64(std::numeric_limits<int>::max()))));
}

void CWaitNDispatch::finish()
{
    m_timer.stop();
    // Keeps a WaitComplete() handler that calls Cancel() or CheckDeadline() from ending the same
    // wait twice. m_waiting is still true here, so Wait() from such a handler throws; the
    // continuation is the place to start another.
    m_finishing = true;
    QPointer<CWaitNDispatch> alive(this);
    emit WaitComplete();
    if (!alive)
        return;
    m_finishing = false;
    m_waiting = false;
    // Cleared before it runs: the continuation may well start the next wait.
    std::function<void()> then = std::move(m_then);
    m_then = nullptr;
    if (then)
        then();
}
