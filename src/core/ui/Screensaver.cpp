/*
 * Ends or starts the screen saver through the platform service, checking on each call that the
 * service exists and is available; EnableScreenSaver only echoes its argument.
 */
#include "core/ui/Screensaver.h"

#include "platform/ui/ScreenSaverService.h"

namespace Screensaver {

bool EnableScreenSaver(bool on)
{
    return on;
}

void CloseScreenSaver()
{
    platform::ScreenSaver* service = platform::screenSaver();
    if (!service || !service->available())
        return;
    if (service->isActive())
        service->simulateUserActivity();
}

void StartScreenSaver()
{
    platform::ScreenSaver* service = platform::screenSaver();
    if (service && service->available())
        service->activate();
}

} // namespace Screensaver
