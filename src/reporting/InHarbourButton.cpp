/*
 * Raises a line of the parallel port for a limited time and reports the press. A click passes the
 * settings check, then PushInHarbourButton writes 1, logs and shows the result, and starts the
 * timer. When the deadline has passed, checkDeadline calls InHarbourButtonTimer_Timer, which stops
 * the timer and writes 0. The port object remembers the last value, so its destructor can end a
 * pulse that the timer did not.
 */
#include "reporting/InHarbourButton.h"

#include "core/FileHandling.h"
#include "core/MessageQueue.h"
#include "core/ResourceStrings.h"
#include "core/UsefullRoutines.h"
#include "link/CSession.h"
#include "link/LinkView.h"
#include "link/cInfoLog.h"
#include "platform/Clock.h"
#include "platform/ParallelPort.h"

#include <limits>

namespace Module1 {
SharedObject<cInHarbourButton> gInHarbourButton;
}

cInHarbourButton::cInHarbourButton()
{
    OpenPort();
}

cInHarbourButton::~cInHarbourButton()
{
    // A pulse cut short by the exit would otherwise leave the line high.
    if (m_lastValue != 0)
        Release();
    // Must follow the release: once m_enabled is false, WritePort refuses every value.
    ClosePort();
}

bool cInHarbourButton::OpenPort()
{
    // Opening touches no hardware; it just resets the state, and a port that cannot be written
    // shows up at the first write.
    m_lastValue = 0;
    m_enabled = true;
    return m_enabled;
}

void cInHarbourButton::ClosePort()
{
    m_enabled = false;
}

bool cInHarbourButton::WritePort(quint16 value)
{
    if (!m_enabled)
        return false;
    // Recorded before the write and whatever its result, so the destructor also writes 0 after a
    // push that failed.
    m_lastValue = value;
    // The other seven data lines are written 0 as well.
    return platform::parallelPort().writeData(quint8(value & 0xFF));
}

bool cInHarbourButton::Push()
{
    return WritePort(1);
}

void cInHarbourButton::Release()
{
    WritePort(0);
}

InHarbourButtonTimer& InHarbourButtonTimer::instance()
{
    static InHarbourButtonTimer timer;
    return timer;
}

InHarbourButtonTimer::InHarbourButtonTimer()
{
    setObjectName(QStringLiteral("InHarbourButtonTimer"));
    m_wake.setSingleShot(true);
    connect(&m_wake, &QTimer::timeout, this, &InHarbourButtonTimer::checkDeadline);
}

void InHarbourButtonTimer::start()
{
    m_running = true;
    // The deadline, not the QTimer, decides when the pulse is over; a new start moves it, which is
    // how a second press extends the pulse.
    m_deadline = platform::clock().monotonicMs() + kIntervalMs;
    m_wake.start(kIntervalMs);
}

void InHarbourButtonTimer::stop()
{
    m_running = false;
    m_wake.stop();
}

void InHarbourButtonTimer::checkDeadline()
{
    // After stop() a late or direct call must not release the line again.
    if (!m_running)
        return;
    const qint64 remaining = m_deadline - platform::clock().monotonicMs();
    if (remaining > 0) {
        // Woken early, it sleeps for the rest: a wake-up 4990 ms after the start leaves 10 ms. The
        // cap keeps the 64-bit remainder within the int that QTimer takes.
        m_wake.start(int(qMin<qint64>(remaining, std::numeric_limits<int>::max())));
        return;
    }
    InHarbour::InHarbourButtonTimer_Timer();
}

namespace InHarbour {

void InHarbourButton_Click()
{
    if (FileHandling::GetIniValue(QStringLiteral("[InHarbourButton]")) == QLatin1String("1"))
        PushInHarbourButton();
}

void PushInHarbourButton()
{
    const PositionRecord position = Module1::gSession->GetPosition();
    const QString where = position.Valid ? QLatin1Char('\'') + Module1::gSession->PositionText() + QLatin1Char('\'')
                                         : QStringLiteral("'No position available'");
    const bool pushed = Module1::gInHarbourButton->Push();
    const QString message = pushed ? ResourceStrings::text(120) + QLatin1Char(' ') + where
                                   : ResourceStrings::text(121) + QLatin1Char(' ') + where
            + QStringLiteral(".\r\nThe file inpout32.dll might be missing");
    UsefullRoutines::ShowStatus(QStringLiteral("INFO : ") + message);
    // One time for both, so the info log and its view show the same moment.
    const QDateTime now = platform::clock().now();
    Module1::gInfoLog->AddInfo(now, 4, 10000, message);
    linkView().addInfoLogRow(now, 4, 10000, message);
    Module1::QueueMessageBox(message, QStringLiteral("Info"), 0);
    // Whether the write succeeded or not; a press during a pulse starts the
    // five seconds again.
    InHarbourButtonTimer::instance().start();
}

void ReleaseInHarbourButton()
{
    Module1::gInHarbourButton->Release();
}

void InHarbourButtonTimer_Timer()
{
    // Stopped first, which clears m_running, so a further checkDeadline finds nothing to do.
    InHarbourButtonTimer::instance().stop();
    ReleaseInHarbourButton();
}

void releaseAtExit()
{
    // Must come before the reset: a timeout after it would go through gInHarbourButton again.
    InHarbourButtonTimer::instance().stop();
    // The object's end takes the line low when a pulse was running.
    Module1::gInHarbourButton.reset();
}

} // namespace InHarbour
