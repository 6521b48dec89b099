#pragma once
// The new-message tray icon in force, installed by main() (the desktop's tray)
// and by tests (a fake).
#include "platform/ui/Desktop.h"

namespace platform {

// nullptr when none is installed: then the icon is only remembered as a flag.
TrayIcon* trayIcon();
// Installs `icon` (not owned); nullptr removes it.
void setTrayIcon(TrayIcon* icon);

} // namespace platform
