#pragma once
// The sent-items line of a transmission.
#include "messaging/OutBoxLines.h"

class CTransmission;

namespace OutBoxHandlers {

// What a transmission puts into its sent-items line (CTransmission::WriteOutLog):
// the group of (destination, format) of its message, with the typed aliases.
OutBoxLines::MessageEntry messageEntry(const CTransmission& transmission, quint8 destination, quint8 format,
                                       const QString& toAlias, const QString& ccAlias, const QString& bccAlias);

} // namespace OutBoxHandlers
