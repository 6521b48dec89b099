#pragma once
// The PC clock from the transceiver's local time ("ti l"), and the
// transceiver's time zone ("se -z") as the Set Local Time dialog holds it:
// whole hours from -12 to 12 and minutes counted in the same direction as
// the hours ("-3" and "30" mean three and a half hours behind UTC).
#include <QString>
#include <QTime>

#include <optional>

namespace PcTime {

inline const QString kSettingKey = QStringLiteral("[SETPCTIME]");
inline const QString kNotSupportedLogLine =
    QStringLiteral("Error: PC time could not be set. Command does not exist or you do not have access to this "
                   "command on current user level.");

// The last "hh:mm:ss" and "yy-mm-dd" found among the first 254 characters of
// a "ti l" reply (empty when none).
struct TimeReply {
    QString date;
    QString time;
};
TimeReply scanTimeReply(const QString& reply);

struct Offset {
    int hours = 0;   // -12 to 12
    int minutes = 0; // 0 to 59, always 0 at -12 and 12
    friend bool operator==(const Offset&, const Offset&) = default;
};

// The ±12 rule: at twelve hours either way the minutes are 0.
Offset clamp(int hours, int minutes);
// The hours moved one step by the operator's scroll bar, and the minutes'
// wrap-around (59 up gives 0, 0 down gives 59; the hours stay).
Offset withHours(const Offset& current, int hours);
Offset withMinutes(const Offset& current, int minutes);

// The offset of a "se -z" reply ("TZ=UTC-5:30" is 5:30 ahead of UTC: the
// transceiver's sign is the opposite). nullopt when it cannot be read.
std::optional<Offset> parseTimeZoneReply(const QString& reply);

// "05", "-05", "12", "00"; the minutes as two digits.
QString hourText(int hours);
QString minuteText(int minutes);

// The local time shown for a UTC time "hh:mm" (12:00 when it is not a
// valid time) and an offset, as "hh:mm".
QString localTimeText(const QString& utc, const Offset& offset);
// The UTC time shown: the GPS time when it is a valid time, else "12:00".
QString utcTimeText(const QString& gpsTime);

// The command that writes the offset: the transceiver's sign is the
// opposite, and an offset below one hour carries no sign of its own
// ("se -z TZ=UTC0:45" for 0:45 either way), which the transceiver relies on.
QString timeZoneCommand(const Offset& offset);

} // namespace PcTime

namespace UsefullRoutines {
// Sets the PC clock from a "ti l" reply when it holds a valid date and time;
// "ERROR 120" only writes a line to the error log.
void SetPcTimeFromReply(const QString& reply);
} // namespace UsefullRoutines
