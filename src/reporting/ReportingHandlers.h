#pragma once
// Plugs the reporting replies into the link and the reporting requests into
// the configuration lock.
#include <functional>

namespace ReportingHandlers {
// Plugs a configuration-lock action (code, action) in; the shell passes its lock.
using PlugLockAction = std::function<void(int code, const std::function<void()>& action)>;
// Rows 9 ("st -d"), 26 ("se -z "), 42 to 45 ("pg -d <n>") and 46 ("pg -d":
// ADS first, PU as the alternate) and 47 ("rs"); lock codes 2 (DNIDs),
// 6 (message position reporting), 7 (PU) and 8 (ADS).
void registerHandlers(const PlugLockAction& plugLockAction);
// Every global of reporting as a fresh start has it.
void resetState();
} // namespace ReportingHandlers
