#pragma once
// Whether the new-message tray icon is in the tray (or would be, on a desktop
// without one). The icon itself is core/ui/TrayIcon.h; the flag lives here so
// the program-state reset reaches it without widgets.
namespace Module1 {
extern bool gTrayIconShown;
}
