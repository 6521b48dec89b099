/*
 * Routes callers to the installed clock, or to a do-nothing fallback.
 */
#include "platform/PcClock.h"

namespace platform {
namespace {

// Must be reset before the clock it points to is destroyed.
PcClock* g_installed = nullptr;

} // namespace

PcClock& pcClock()
{
    static UnsetPcClock unset;
    return g_installed ? *g_installed : unset;
}

void setPcClock(PcClock* c)
{
    g_installed = c;
}

} // namespace platform
