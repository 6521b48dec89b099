#pragma once
// The new-message tray icon: added when a message of lower than urgent
// priority arrives, removed when the operator clicks it (the main window then
// shows the inbox) or when the program closes. Where the desktop has no tray
// only the flag is kept.
#include "core/TrayIconState.h"

class QIcon;

namespace UsefullRoutines {
// Puts the icon with the tip "New messages in Kestrova inbox" into the tray
// and sets Module1::gTrayIconShown.
void AddTrayIcon();
// The same with the picture the icon shows (the new-message notice's).
void AddTrayIcon(const QIcon& picture);
// Takes the icon out of the tray and clears Module1::gTrayIconShown.
void RemoveTrayIcon();
} // namespace UsefullRoutines
