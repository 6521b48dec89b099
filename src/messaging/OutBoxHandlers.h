#pragma once
// Plugs the sent-items index into the link and the send pipeline: the
// notices' status changes, lookups and distress-alert entries, the
// transceiver-restart reply, the distress entry after the "se -g" reply, the
// "Initiated" line of each transmission and the changes after a refused "tx".
#include "messaging/OutBoxLines.h"

class CTransmission;

namespace OutBoxHandlers {

// Called once at start-up, after the link's and the messaging replies' own
// registrations.
void registerHandlers();

// What a transmission puts into its sent-items line (CTransmission::WriteOutLog):
// the group of (destination, format) of its message, with the typed aliases.
OutBoxLines::MessageEntry messageEntry(const CTransmission& transmission, quint8 destination, quint8 format,
                                       const QString& toAlias, const QString& ccAlias, const QString& bccAlias);

} // namespace OutBoxHandlers
