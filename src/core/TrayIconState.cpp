/*
 * Defines the process-wide tray icon flag, which starts out false.
 */
#include "core/TrayIconState.h"

namespace Module1 {
bool gTrayIconShown = false;
}
