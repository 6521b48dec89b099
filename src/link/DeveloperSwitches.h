#pragma once
// The developer's reception-error simulations, as the transfers see them.
// The check marks of the Test menu items "Simulate EGC rx error"
// ("mnuSimEgcRxError") and "Simulate message rx error" ("mnuSimMsgRxError")
// are the only state; the transfers ask here, and this asks the main window
// (LinkView) for the marks. Without a main window nothing is simulated.
namespace DeveloperSwitches {

// While true, every EGC fetched from the transceiver counts as received with
// the wrong size.
bool simulateEgcRxError();
// While true, every message fetched from the transceiver counts as received
// with the wrong size.
bool simulateMsgRxError();

} // namespace DeveloperSwitches
