#pragma once
// The developer's reception-error simulations, as the transfers see them.
// The check marks of the Test menu items "Simulate EGC rx error" and
// "Simulate message rx error" are the only state; the main window hands in
// readers of those marks, so the transfers ask here without knowing of any
// window. Without a reader (no main window, tests of the transfers alone)
// nothing is simulated.
#include <functional>

namespace DeveloperSwitches {

// While true, every EGC fetched from the transceiver counts as received with
// the wrong size.
bool simulateEgcRxError();
// While true, every message fetched from the transceiver counts as received
// with the wrong size.
bool simulateMsgRxError();

// Installed by the main window; an empty reader reads as false.
void setEgcRxErrorReader(std::function<bool()> reader);
void setMsgRxErrorReader(std::function<bool()> reader);

} // namespace DeveloperSwitches
