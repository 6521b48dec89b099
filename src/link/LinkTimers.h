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

#include <functional>

namespace LinkTimers {

// How long a message or EGC transfer may stay open before it is taken as ended.
constexpr qint64 kWatchdogMs = 60000;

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

// Windows and other subsystems that the supervision reaches. Every hook may be
// left empty: an empty hook does nothing (a visibility question answers false).
struct Hooks {
    // Diagnostic labels of the main window in debug mode ("Label11", "Label13").
    std::function<void(const QString& label, const QString& text)> setDebugLabel;
    // The terminal window's tag ("CheckGPS": the pump keeps the next GPS test
    // summary out of the window). Its visibility is ReplyDispatch's
    // isFormVisible("TerminalModeForm").
    std::function<void(const QString& tag)> setTerminalWindowTag;
    // Enables or disables the transceiver-dependent menus.
    std::function<void(bool connected)> updateMenu;
    // Status field "Mobile not connected" and the three status bars at 0.
    std::function<void()> showDisconnectedStatus;
    // The transceiver printer's settings must be sent again before the next print.
    std::function<void()> resetPrinterSetup;
    // The distress test mode window: shown without blocking, `closed` runs when
    // the operator has closed it. Unplugged, it counts as shown and closed at once.
    std::function<bool()> distressModeFormVisible;
    std::function<void(std::function<void()> closed)> showDistressModeForm;
    std::function<void()> closeDistressModeForm;   // hide and close
    std::function<void()> cancelDistressModeForm;  // its Cancel button
    // The disclaimer window and the "Adjust PC time" window.
    std::function<bool()> disclaimerVisible;
    std::function<void()> showSetTimeForm;
    // Removes the new-message tray icons.
    std::function<void()> removeTrayIcons;
    // The EGC folder (Module1.gEgcDir) whose file system the free-space
    // warning watches. Unplugged, no folder is known and nothing is checked.
    std::function<QString()> egcDir;
    // Reopens the serial port from the stored settings. Unplugged, the real one.
    std::function<void()> reopenPort;
};
Hooks& hooks();
// Back to the empty hooks, stopped watchdogs and no recorded event (tests).
void resetForTests();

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
