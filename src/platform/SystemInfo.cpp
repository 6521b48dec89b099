/*
 * Hands out the installed SystemInfo, or one shared fixed instance while none is set.
 */
#include "platform/SystemInfo.h"

namespace platform {
namespace {
SystemInfo* g_info = nullptr;
}

SystemInfo& systemInfo()
{
    static FixedSystemInfo fallback;
    return g_info ? *g_info : fallback;
}

void setSystemInfo(SystemInfo* info)
{
    g_info = info;
}

} // namespace platform
