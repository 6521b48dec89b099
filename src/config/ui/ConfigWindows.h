#pragma once
// Start-up wiring of the configuration dialogs: their windows by name in the
// window registry, their reply parsers and their actions on the
// configuration lock.
#include <functional>

class QWidget;

namespace ConfigWindows {
using PlugLockAction = std::function<void(int code, const std::function<void()>& action)>;
void wire(QWidget* ownerWindow, const PlugLockAction& plugLockAction);
} // namespace ConfigWindows
