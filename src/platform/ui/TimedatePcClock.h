#pragma once
// The PC clock set through the freedesktop timedate service on the system
// bus (SetTime with an absolute time in microseconds since the epoch). The
// call is asynchronous; the service refuses it without the privilege or while
// network time synchronisation is on.
#include "platform/PcClock.h"

namespace platform {

class TimedatePcClock : public PcClock {
public:
    void setLocalDateTime(const QDate& date, const QTime& time) override;
};

} // namespace platform
