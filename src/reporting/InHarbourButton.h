#pragma once
// The in-harbour signal: the "Harbour" button (or F11) raises bit 0 of the
// parallel port's data register for five seconds, records the press with the
// ship's position in the info log and tells the operator. Only when the
// settings file's "[InHarbourButton]" is exactly "1".
#include "core/SharedObject.h"

#include <QObject>
#include <QTimer>

// Writes to the port. Created on the first press; released with the other
// shared objects when the program closes, and then it takes the line low so it
// never stays high after exit.
class cInHarbourButton {
public:
    cInHarbourButton();
    ~cInHarbourButton();
    cInHarbourButton(const cInHarbourButton&) = delete;
    cInHarbourButton& operator=(const cInHarbourButton&) = delete;

    // Writes 1; false when the port could not be written.
    bool Push();
    // Writes 0; a failure is ignored.
    void Release();
    quint16 lastValue() const { return m_lastValue; }

private:
    bool OpenPort();
    void ClosePort();
    bool WritePort(quint16 value);

    bool m_enabled = false;
    quint16 m_lastValue = 0;
};

namespace Module1 {
extern SharedObject<cInHarbourButton> gInHarbourButton;
}

// The five seconds of a pulse, measured on the program's clock. A second press
// restarts them.
class InHarbourButtonTimer : public QObject {
    Q_OBJECT
public:
    static constexpr int kIntervalMs = 5000;
    static InHarbourButtonTimer& instance();

    void start();
    void stop();
    bool isRunning() const { return m_running; }
    // Releases the button once the five seconds are over. The timer wakes it;
    // a test that moves the clock calls it after moving it.
    void checkDeadline();

private:
    InHarbourButtonTimer();
    bool m_running = false;
    qint64 m_deadline = 0;
    QTimer m_wake;
};

namespace InHarbour {
// The button and F11: a press only when "[InHarbourButton]" is exactly "1".
void InHarbourButton_Click();
// The press: the port written 1, the entry in the info log and its view, the
// status bar, the deferred box and the five seconds started.
void PushInHarbourButton();
void ReleaseInHarbourButton();
void InHarbourButtonTimer_Timer();
// Program exit: the pulse ends and the line goes low.
void releaseAtExit();
} // namespace InHarbour
