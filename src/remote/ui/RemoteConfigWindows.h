#pragma once
// Start-up wiring of remote configuration: the remote password dialog by
// name in the window registry, and the consumer of remote-configuration
// packets that received messages and EGCs are offered to, for as long as
// `owner` lives. The Forms menu lives in the main window, above this
// library: `rebuildFormsMenu` is how a packet that ran has it rebuilt.
#include <functional>

class QWidget;

namespace RemoteConfigWindows {
void wire(QWidget* owner, std::function<void()> rebuildFormsMenu);
} // namespace RemoteConfigWindows
