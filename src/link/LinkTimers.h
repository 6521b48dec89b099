#pragma once
// Supervision of the link: the work of the main window's link timers, the two
// transfer watchdogs, the serial line's events and the disconnected state.
//
// The main window owns the QTimers and calls, on each of their ticks:
//   Timer2 (10 s)        -> LinkTimers::Timer2_Timer()
//   Timer_60S (60 s)     -> LinkTimers::Timer_60S_Timer()
//   EventTimer (100 ms)  -> LinkTimers::EventTimer_Timer()   (also runs the watchdogs)
// The transfer watchdogs are deadlines on platform::clock(), not timers of
// their own: the event timer's tick expires them, so no extra QTimer is needed.
#include <QString>

namespace LinkTimers {

// How long a message or EGC transfer may stay open before it is taken as ended.
constexpr qint64 kWatchdogMs = 60000;

// The distress test mode window: shown while gShowDistressModeForm is up, its
// Cancel ("CancelButton") pressed when the transceiver is lost.
inline const QString kDistressModeForm = QStringLiteral("DistressModeForm");

// The message-transfer watchdog (the inbox chain): started when a transfer is
// opened, stopped when it ends. Starting a running watchdog restarts it.
void StartMessageWatchdog();
void StopMessageWatchdog();
bool IsMessageWatchdogRunning();
// The EGC-transfer watchdog, the same for the EGC chain.
void StartEgcWatchdog();
void StopEgcWatchdog();
bool IsEgcWatchdogRunning();
// Expires the watchdogs whose 60 s are over (called by EventTimer_Timer).
void CheckWatchdogs();
// What an expired watchdog does: clears its transfer flag of the session and
// stops itself.
void MessageTimer_Timer();
void EGCTimer_Timer();

// Every 10 s: asks for the notices; polls the status while connected and
// reopens the serial port while not.
void Timer2_Timer();
// Every 60 s: position query while connected; free-space warning for the EGC
// folder.
void Timer_60S_Timer();
// Every 100 ms: reacts to a changed transceiver identity, shows pending
// windows, expires the watchdogs.
void EventTimer_Timer();

// The serial line's last communication event (platform::CommEvent numbers).
// The serial device's event handler records each event here;
// Module1::HandleCommEvent reads and consumes it.
void NoteCommEvent(int event);
int LastCommEvent();

// Back to stopped watchdogs, no recorded event and no warning shown (a fresh
// start).
void reset();

} // namespace LinkTimers

namespace Module1 {
// The free-space warning has been shown in this run; cleared when the EGC
// folder is changed.
extern bool gLowDiskWarningShown;
// The event timer is inside its menu update.
extern bool gMenuUpdateBusy;

// Acts on the serial line's last event. Never marks the transceiver connected:
// only a reply that ends at a prompt does. Returns true.
bool HandleCommEvent();
// Puts the program into the disconnected state; safe to call again.
void OnMobileDisconnected();
// Shutdown: closes the port and removes the tray icons.
void ClosePortAndTrayIcons();
// True when no message or EGC transfer runs.
bool IsTransferIdle();
} // namespace Module1
