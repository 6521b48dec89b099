#pragma once
// The working box with a caption of the caller's, shown while configuration
// commands are being queued for the transceiver.
#include <QString>

namespace Module1 {
// Sets the caption of PleaseWait and shows it without waiting. Hiding it is
// left to the caller, the reply dispatch and the box's own timer.
void ShowPleaseWait(const QString& caption);
} // namespace Module1
