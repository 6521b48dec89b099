// The window's timers: the link's ticks and the interface timers.
#include "shell/ui/MainForm.h"

#include "core/MessageQueue.h"
#include "core/Windows.h"
#include "core/ui/BusyBoxes.h"
#include "core/ui/Screensaver.h"
#include "link/LinkPump.h"
#include "link/LinkState.h"
#include "link/LinkTimers.h"
#include "platform/Clock.h"
#include "platform/MessageBoxes.h"
#include "shell/LinkTickScope.h"
#include "shell/ShellState.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>

namespace {
const QString kDeferredBoxCaption = QStringLiteral("Kestrova Info");
// The link pump's tick.
constexpr int kTimer1IntervalMs = 60;
}

void MainForm::createTimers()
{
    auto make = [this](QTimer*& timer, const char* name, int intervalMs, void (MainForm::*work)()) {
        timer = new QTimer(this);
        timer->setObjectName(QString::fromLatin1(name));
        timer->setInterval(intervalMs);
        connect(timer, &QTimer::timeout, this, work);
    };
    make(Timer1, "Timer1", kTimer1IntervalMs, &MainForm::Timer1_Timer);
    make(Timer2, "Timer2", 10000, &MainForm::Timer2_Timer);
    make(Timer_60S, "Timer_60S", 60000, &MainForm::Timer_60S_Timer);
    make(EventTimer, "EventTimer", 100, &MainForm::EventTimer_Timer);
    make(GUITimer, "GUITimer", 100, &MainForm::GUITimer_Timer);
    make(ProgressTimer, "ProgressTimer", 100, &MainForm::ProgressTimer_Timer);
    make(MBoxTimer, "MBoxTimer", 300, &MainForm::MBoxTimer_Timer);
    make(ScreensaverTimer, "ScreensaverTimer", 2000, &MainForm::ScreensaverTimer_Timer);
    make(CloseDownTimer, "CloseDownTimer", 65, &MainForm::CloseDownTimer_Timer);
    make(TestTimer, "TestTimer", 65000, &MainForm::TestTimer_Timer);
}

void MainForm::EnableTimers()
{
    m_timersEnabled = true;
    LinkTimers::StartMessageWatchdog();
    MBoxTimer->start();
    Timer2->start();
    updateProgressTimer();
    Timer1->start();
    Timer_60S->start();
    GUITimer->start();
}

void MainForm::DisableTimers()
{
    m_timersEnabled = false;
    for (QTimer* t : {Timer1, Timer2, Timer_60S, EventTimer, GUITimer, ProgressTimer, MBoxTimer, ScreensaverTimer,
                      CloseDownTimer, TestTimer})
        t->stop();
}

// ---- The link ---------------------------------------------------------------

void MainForm::Timer1_Timer()
{
    {
        LinkTickScope noModalBoxes;
        LinkPump::tick();
    }
    // The first tick has put the first command on the line.
    clearUnsentOfLastRun();
    m_lastLinkTickAt = platform::clock().monotonicMs();
    // Nothing queued, awaited or running: the tick rests instead of waking
    // the program 16 times a second for nothing. A queued line or an event of
    // the line wakes it (wakeLinkTick), and the event timer looks once more.
    if (LinkPump::isQuiet()) {
        Timer1->stop();
        return;
    }
    // A wait of the transceiver's that ends before the next tick times that
    // tick; the one after it comes the usual interval later.
    const qint64 due = LinkPump::msUntilDue();
    const int interval = due >= 0 && due < kTimer1IntervalMs ? int(due) : kTimer1IntervalMs;
    if (Timer1->isActive() && Timer1->interval() != interval)
        Timer1->start(interval);
}

void MainForm::wakeLinkTick()
{
    if (!m_timersEnabled || Timer1->isActive())
        return;
    // The next tick of the 60 ms steps the resting timer would have kept, so
    // a line queued now leaves when it would have left with the timer running.
    const qint64 since = platform::clock().monotonicMs() - m_lastLinkTickAt;
    const int sinceInStep = since >= 0 ? int(since % kTimer1IntervalMs) : 0;
    Timer1->start(kTimer1IntervalMs - sinceInStep);
}

void MainForm::Timer2_Timer()
{
    LinkTickScope noModalBoxes;
    LinkTimers::Timer2_Timer();
}

void MainForm::Timer_60S_Timer()
{
    LinkTickScope noModalBoxes;
    LinkTimers::Timer_60S_Timer();
}

void MainForm::EventTimer_Timer()
{
    {
        LinkTickScope noModalBoxes;
        LinkTimers::EventTimer_Timer();
    }
    // Work that reached the link without a queued line (terminal mode or the
    // debug labels switched on, a state set from outside) wakes its tick here.
    if (!LinkPump::isQuiet())
        wakeLinkTick();
}

void MainForm::MSComm1_OnComm(int event)
{
    LinkTickScope noModalBoxes;
    LinkTimers::NoteCommEvent(event);
    LinkPump::OnComm(event);
    // An upload's closing prompt is taken as it arrives; anything else the
    // line brings wakes a resting tick.
    if (LinkPump::tickDueNow() && m_timersEnabled)
        Timer1->start(0);
    else
        wakeLinkTick();
}

// ---- Interface timers -------------------------------------------------------

void MainForm::ProgressTimer_Timer()
{
    if (Module1::gDebugMode) {
        QLabel* progress = m_debugLabels.value(QStringLiteral("Label12"));
        progress->setText(progress->text().size() < 12 ? progress->text() + QLatin1Char('*') : QStringLiteral("Progr: "));
    }
    Module1::gProgressStep = BusyBoxes::progressTick(Module1::gProgressStep);
    updateProgressTimer();
}

void MainForm::updateProgressTimer()
{
    // Ten wake-ups a second only while there is a bar to move.
    const bool wanted = m_timersEnabled && (Module1::gDebugMode || BusyBoxes::anyShown());
    if (wanted && !ProgressTimer->isActive())
        ProgressTimer->start();
    else if (!wanted && ProgressTimer->isActive())
        ProgressTimer->stop();
}

void MainForm::MBoxTimer_Timer()
{
    // A call while the box is open leaves the timer to that box: it starts it
    // again once the box is closed.
    if (m_boxOpen)
        return;
    MBoxTimer->stop();
    // One box at a time: not over another modal window (the operator's own
    // question, a dialog), not over the "Adjust PC time ?" question, which
    // waits without being modal (a key meant for the box would answer it),
    // and never from inside a link tick.
    const bool mayShow = !LinkTickScope::active() && !QApplication::activeModalWidget()
                         && !windows().isVisible(QStringLiteral("SetTimeForm"));
    if (mayShow && Module1::gErrorQueue->Count() > 0) {
        const QString text = Module1::gErrorQueue->Dequeue().toString();
        // The box waits for the operator; a screen saver must not hide it.
        ScreensaverTimer->setInterval(2000);
        ScreensaverTimer->start();
        QPointer<MainForm> alive(this);
        m_boxOpen = true;
        const int answer = platform::msgBox(text, platform::MbOkOnly, kDeferredBoxCaption);
        // The window went away, or was unloaded (the session's end, a
        // termination signal) while the box was open: the queues are gone.
        if (!alive || m_unloaded)
            return;
        m_boxOpen = false;
        if (answer <= 0)
            Module1::gErrorQueue->Enqueue(text); // not shown: after the texts already waiting
        ScreensaverTimer->stop();
    }
    MBoxTimer->start();
}

void MainForm::ScreensaverTimer_Timer()
{
    Screensaver::CloseScreenSaver();
}
