/*
 * Hands out one unowned pointer, null until setTrayIcon() sets it.
 */
#include "platform/ui/TrayIconService.h"

namespace platform {
namespace {
TrayIcon* g_icon = nullptr;
}

TrayIcon* trayIcon()
{
    return g_icon;
}

void setTrayIcon(TrayIcon* icon)
{
    g_icon = icon;
}

} // namespace platform
