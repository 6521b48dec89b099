#pragma once
// The antenna supply voltage: the four antenna models of the Antenna menu,
// each selecting 9 or 14 volt on the transceiver with "se -f", and the reply
// to it.
#include <QString>

#include <functional>

namespace Module1 {
// Each marks its own menu item (clearing the other three), shows the busy box
// and puts its "se -f" line at the very front of the queue. Called by the menu
// items through the configuration lock.
void SelectAntennaQ701AB();
void SelectAntennaQ702L();
void SelectAntennaQ705AB();
void SelectAntennaQ705LM();
// The reply to "se -f <n>": the voltage set, the transceiver's error line, or,
// for a transceiver without the setting, the Antenna menu hidden for the rest
// of the run.
void ParseAntennaVoltageReply(const QString& reply);
// Set once the transceiver has refused "se -f"; the main window's menu update
// keeps the Antenna menu hidden while it is set.
extern bool gAntennaVoltageNotSupported;
} // namespace Module1

namespace AntennaVoltage {
// Plugs a configuration-lock action (code, action) in; the shell passes its lock.
using PlugLockAction = std::function<void(int code, const std::function<void()>& action)>;
// The "se -f" reply parser and the four selections on their lock codes 9 to 12.
void registerHandlers(const PlugLockAction& plugLockAction);
} // namespace AntennaVoltage
