#pragma once
// Keeps a running screen saver from hiding a message box or an alarm that
// waits for the operator. It works only through the desktop's screen-saver
// service: it never closes another program's window and never changes the
// user's screen-saver setting. Where there is no such service it does nothing.
namespace Screensaver {

// The user's screen-saver setting is theirs: nothing is changed. True when
// asked to leave the screen saver on (it was never switched off), false when
// asked to switch it off (refused).
bool EnableScreenSaver(bool on);

// Ends a running screen saver by reporting user activity to the service.
// Called every 2 s while a deferred box is open and by the alarm windows'
// timers; does nothing when no screen saver runs.
void CloseScreenSaver();

// Starts the screen saver now (the developer Test menu).
void StartScreenSaver();

} // namespace Screensaver
