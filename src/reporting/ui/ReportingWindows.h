#pragma once
// Start-up wiring of data reporting: its reply parsers, its requests on the
// configuration lock and its windows by name.
#include "reporting/ReportingHandlers.h"

namespace ReportingWindows {
void wire(const ReportingHandlers::PlugLockAction& plugLockAction);
} // namespace ReportingWindows
