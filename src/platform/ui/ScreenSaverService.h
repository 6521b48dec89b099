#pragma once
// The screen-saver service in force, installed by main() (the D-Bus one) and
// by tests (a fake).
#include "platform/ui/Desktop.h"

namespace platform {

// nullptr when none is installed: then nothing is asked of any screen saver.
ScreenSaver* screenSaver();
// Installs `service` (not owned); nullptr removes it.
void setScreenSaver(ScreenSaver* service);

} // namespace platform
