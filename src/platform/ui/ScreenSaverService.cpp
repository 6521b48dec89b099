/*
 * Keeps one plain pointer, so uninstall the service before destroying it.
 */
#include "platform/ui/ScreenSaverService.h"

namespace platform {
namespace {
ScreenSaver* g_service = nullptr;
}

ScreenSaver* screenSaver()
{
    return g_service;
}

void setScreenSaver(ScreenSaver* service)
{
    g_service = service;
}

} // namespace platform
