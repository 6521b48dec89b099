/*
 * Repeats one CWaitNDispatch wait: afterWait() raises Timer() and then starts the next wait, so
 * handler time adds to the period. The wait object doubles as the running mark.
 */
#include "link/CTimerReplacement.h"

CTimerReplacement::CTimerReplacement(QObject* parent)
    : QObject(parent)
{
}

void CTimerReplacement::Start(qint32 intervalMs)
{
    if (m_wait)
        throw ComponentError(kErrAlreadyRunning, kSource, kAlreadyRunningText);
    m_interval = qMax<qint32>(1, intervalMs);
    m_stop = false;
    m_wait = new CWaitNDispatch(this);
    waitOnce();
}

void CTimerReplacement::StopTimer()
{
    m_stop = true;
    if (m_wait)
        m_wait->Cancel();
}

void CTimerReplacement::waitOnce()
{
    m_wait->Wait(m_interval, [this] { afterWait(); });
}

void CTimerReplacement::afterWait()
{
    QPointer<CTimerReplacement> alive(this);
    emit Timer();
    // A Timer() handler may have deleted this object, so no member is read before the guard.
    if (!alive || !m_wait)
        return;
    if (!m_stop) {
        waitOnce();
        return;
    }
    m_stop = false;
    // The continuation runs inside the waiting object's own call.
    m_wait->deleteLater();
    m_wait = nullptr;
}
