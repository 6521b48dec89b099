#pragma once
// The windows that wait for an answer (message boxes, file and folder
// dialogs, the program's modal forms) and the alarm windows, which keep
// themselves above every window. While an alarm is shown, every waiting
// window stands above it: the alarm would hide the one window the operator
// has to answer first, and the operator would not see why the program does
// not go on. With no alarm shown, a waiting window stands over its owner as
// any dialog does, and not over other programs' windows.
//
// One watcher sees every window the program shows, so a dialog opened from
// anywhere gets this without its caller doing anything. While a window
// waits, the watcher also keeps it answerable: the keyboard goes back to it
// when the window system hands the keyboard to a window it blocks (a click
// on an alarm or on the main window), and it comes back at once when the
// window manager minimises it, with the windows it stands over. An alarm
// comes back the same way, without taking the keyboard and without the
// window it stands over, if any, until it is acknowledged.
#include <QList>

class QWidget;

namespace ModalWindows {

// Starts watching the program's windows (once; later calls do nothing).
// Called at start, before the first window waits.
void watch();

// An alarm window has been shown (again): from now until no alarm is shown,
// each waiting window stands above the alarms, and the alarm does not stay
// minimised. `owner` is the window the alarm belongs to without standing
// over it: a window waiting over that one keeps the keyboard from the alarm
// too. Calling it again is harmless.
void alarmShown(QWidget* alarm, QWidget* owner = nullptr);
// True while a window given to alarmShown() is visible.
bool alarmUp();

// The windows that wait for an answer now (visible and modal), the one the
// keyboard goes to (the innermost) last.
QList<QWidget*> waiting();

// Raises the waiting windows, above the alarms while one is up, the innermost
// last. False, and nothing raised, when none waits.
bool bringWaitingForward();

// Whether `window` is kept above other programs' windows now.
bool keptAbove(const QWidget* window);

} // namespace ModalWindows
