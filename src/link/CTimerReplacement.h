#pragma once
// A repeating timer made of CWaitNDispatch waits: after every interval it
// raises Timer(), until StopTimer(). Start() returns at once; the waits run
// on the event loop like any other timer.
#include "link/CWaitNDispatch.h"

#include <QObject>
#include <QPointer>

class CTimerReplacement : public QObject {
    Q_OBJECT
public:
    // Start() on a timer that runs.
    static constexpr quint32 kErrAlreadyRunning = 0x800403F2u;
    static inline const QString kSource = QStringLiteral("CTimerReplacement");
    static inline const QString kAlreadyRunningText = QStringLiteral("The timer is already running");

    explicit CTimerReplacement(QObject* parent = nullptr);

    // Raises Timer() after every `intervalMs` (at least 1 ms, so a timer can
    // never starve the event loop). Throws ComponentError kErrAlreadyRunning
    // while it runs.
    void Start(qint32 intervalMs);
    // Ends the timer: a wait in progress is cut short and raises one last
    // Timer(); called from a Timer() handler, no further event follows.
    void StopTimer();
    bool IsRunning() const { return m_wait != nullptr; }
    // The wait in progress (tests move a fake clock and check its deadline).
    CWaitNDispatch* currentWait() const { return m_wait; }

signals:
    void Timer();

private:
    void waitOnce();
    void afterWait();

    QPointer<CWaitNDispatch> m_wait;
    qint32 m_interval = 0;
    bool m_stop = false;
};
