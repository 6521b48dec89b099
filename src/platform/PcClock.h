#pragma once
// Setting the PC's own clock. The program does it only when the operator has
// allowed it, from the transceiver's local date and time. Setting the clock
// needs a privilege the program may not have; a refusal is reported through
// onRefused and is otherwise harmless.
#include <QDateTime>
#include <QString>

#include <functional>

namespace platform {

class PcClock {
public:
    virtual ~PcClock() = default;
    // Sets the PC's clock to `local`, a date and time in the system's zone.
    // May finish later; never blocks.
    virtual void setLocalDateTime(const QDate& date, const QTime& time) = 0;
    // Told why the clock was not set (no privilege, network time on, ...).
    std::function<void(const QString& reason)> onRefused;
};

// Sets nothing (used until the real one is installed).
class UnsetPcClock : public PcClock {
public:
    void setLocalDateTime(const QDate&, const QTime&) override {}
};

PcClock& pcClock();
// Installs `c` (not owned); nullptr restores the one that sets nothing.
void setPcClock(PcClock* c);

} // namespace platform
