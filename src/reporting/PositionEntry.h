#pragma once
// The position window's rules without the window: what it shows of the
// position the transceiver last reported, the checks of a hand-entered
// position and the "se -p" line that sends it.
#include "link/CSession.h"

#include <QString>
#include <QTime>

#include <optional>

namespace PositionEntry {

// The boxes as the operator left them; a hemisphere is "", "N", "S", "E" or "W".
struct Entry {
    QString latDeg, latMin, latHund, nsHem;
    QString lonDeg, lonMin, lonHund, ewHem;
    QString course, speed;
};

// A refused entry: the message, the box to select (its object name), and
// whether the box offers Cancel as well as OK.
struct Refusal {
    QString text;
    QString box;
    bool withCancel = false;
};

// The value of a box: blanks ignored, its leading digits; an empty box reads 0.
int boxValue(const QString& text);

// The first field whose box is out of range or holds anything but digits (a
// line break pasted into a box would end the "se -p" line and start another
// command), then the four whole-position checks; nothing when the entry may go.
std::optional<Refusal> validatePosition(const Entry& entry);

// "se -p " and the ten boxes joined by ",", each exactly as typed.
QString positionCommand(const Entry& entry);

// What the window shows of a reported position.
struct Display {
    bool known = false; // false: degrees 255, the boxes emptied
    Entry boxes;
    QString timeLabel;
    QString timeZone;
    QString caption;    // "" when the caption stays as it was
    bool valid = false;
};
// `now` is the PC clock's time of day for the caption.
Display displayFor(const PositionRecord& position, const QTime& now);

} // namespace PositionEntry
