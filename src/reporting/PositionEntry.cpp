/*
 * Turns the position window's ten text boxes into one "se -p" line and fills the same boxes from a
 * reported position. On the way out, validatePosition must run first, because positionCommand
 * joins the texts without looking at them. On the way in, displayFor builds a Display from the
 * record and the PC time. Nothing is kept between calls; the field table is constant.
 */
#include "reporting/PositionEntry.h"

#include <QStringList>

namespace PositionEntry {

namespace {

// The member pointer lets one loop read a different box of Entry for each row. The limit serves
// both as the upper bound and as the number that ends the message.
struct FieldCheck {
    QString Entry::*box;
    const char* objectName;
    int limit;
    const char* prefix;
};

// In the order they run.
const FieldCheck kFieldChecks[] = {
    {&Entry::latDeg, "LatDegText", 90, "Error: Latitude degrees field must contain a value between "},
    {&Entry::latMin, "LatMinText", 60, "Error: Latitude minutes field must contain a value between "},
    {&Entry::latHund, "LatHundText", 99, "Error: Latitude minutes/100 field must contain a value between "},
    {&Entry::lonDeg, "LonDegText", 180, "Error: Longitude degrees field must contain a value between "},
    {&Entry::lonMin, "LonMinText", 60, "Error: Longitude minutes field must contain a value between "},
    {&Entry::lonHund, "LonHundText", 99, "Error: Longitude minutes/100 field must contain a value between "},
    {&Entry::speed, "SpeedText", 200, "Error: Speed field must contain a value between "},
    {&Entry::course, "CourseText", 360, "Error: Course field must contain a value between "},
};

// An empty text passes, so an empty box is accepted and counts as 0 in the range checks.
bool digitsOnly(const QString& text)
{
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// Degrees, minutes and hundredths as typed, for the whole-position messages.
QString typedPosition(const QString& deg, const QString& min, const QString& hund, const QString& hem)
{
    return deg + QStringLiteral("° ") + min + u'.' + hund + QStringLiteral("' ") + hem;
}

} // namespace

// Stops at the first character that is neither blank nor digit: "1 2" gives 12, "12x" gives 12.
// Digits after the ninth are counted but not added, which keeps the int from overflowing.
int boxValue(const QString& text)
{
    int value = 0;
    int digits = 0;
    for (QChar c : text) {
        if (c == u' ')
            continue;
        if (c < u'0' || c > u'9')
            break;
        // The boxes hold three characters at most; a longer paste stays out of range.
        if (++digits <= 9)
            value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

std::optional<Refusal> validatePosition(const Entry& e)
{
    for (const FieldCheck& check : kFieldChecks) {
        const QString& text = e.*check.box;
        const int value = boxValue(text);
        // boxValue alone is not enough here: it would read "12x" or "12" plus a line break as 12
        // and let the text through to the command.
        if (!digitsOnly(text) || value < 0 || value > check.limit)
            return Refusal{QString::fromUtf8(check.prefix) + QStringLiteral("0 and ") + QString::number(check.limit),
                           QString::fromLatin1(check.objectName), true};
    }
    // The parts can pass singly and still be too large together, such as 90 degrees with 1 minute.
    const double latDeg = boxValue(e.latDeg), latMin = boxValue(e.latMin), latHund = boxValue(e.latHund);
    const double lonDeg = boxValue(e.lonDeg), lonMin = boxValue(e.lonMin), lonHund = boxValue(e.lonHund);
    // Whole hundredths compared as integers: 89° 60.00' is exactly 90°.
    if (latDeg * 6000 + latMin * 100 + latHund > 90 * 6000)
        return Refusal{QStringLiteral("Error: Latitude is ") + typedPosition(e.latDeg, e.latMin, e.latHund, e.nsHem)
                           + QStringLiteral("\r\nIt must be between 0 and 90 degrees"),
                       QStringLiteral("LatDegText")};
    // 60.00 gives 6000 and passes; 60.01 gives 6001 and is refused, although 60 and 01 are each
    // within their own limits.
    if (latMin * 100 + latHund > 60 * 100)
        return Refusal{QStringLiteral("Error: Latitude minutes are ") + e.latMin + u'.' + e.latHund + QStringLiteral("' ")
                           + e.nsHem + QStringLiteral("\r\nIt must be between 0 and 60 minutes"),
                       QStringLiteral("LatMinText")};
    if (lonDeg * 6000 + lonMin * 100 + lonHund > 180 * 6000)
        return Refusal{QStringLiteral("Error: Longitude is ") + typedPosition(e.lonDeg, e.lonMin, e.lonHund, e.ewHem)
                           + QStringLiteral("\r\nIt must be between 0 and 180 degrees"),
                       QStringLiteral("LonDegText")};
    if (lonMin * 100 + lonHund > 60 * 100)
        return Refusal{QStringLiteral("Error: Longitude minutes are ") + e.lonMin + u'.' + e.lonHund + QStringLiteral("' ")
                           + e.ewHem + QStringLiteral("\r\nIt must be between 0 and 60 minutes"),
                       QStringLiteral("LonMinText")};
    return std::nullopt;
}

// Course comes before speed here. An empty box leaves nothing between its commas, so the number of
// fields stays ten.
QString positionCommand(const Entry& e)
{
    return QStringLiteral("se -p ")
        + QStringList{e.latDeg, e.latMin, e.latHund, e.nsHem, e.lonDeg, e.lonMin, e.lonHund, e.ewHem, e.course, e.speed}
              .join(u',');
}

Display displayFor(const PositionRecord& p, const QTime& now)
{
    Display d;
    // Copied before the early return, so the flag is also right when the position is unknown.
    d.valid = p.Valid;
    if (p.LatDeg == 255) {
        d.timeZone = QStringLiteral("UTC");
        return d;
    }
    d.known = true;
    const auto n = [](int v) { return QString::number(v); };
    d.boxes = Entry{n(p.LatDeg), n(p.LatMin), n(p.LatHundredths), p.South ? QStringLiteral("S") : QStringLiteral("N"),
                    n(p.LonDeg), n(p.LonMin), n(p.LonHundredths), p.West ? QStringLiteral("W") : QStringLiteral("E"),
                    n(p.Course), n(p.Speed)};
    QString time = p.Updated;
    // "12:34:56 UTC" splits into the zone "UTC" and the time "12:34:56", which then shows as
    // "12:34". A blank at the very end names no zone, so the text is left whole.
    const int blank = int(time.indexOf(u' '));
    if (blank >= 0 && blank != time.size() - 1) {
        d.timeZone = time.mid(blank + 1);
        time = time.left(blank);
    }
    const QStringList parts = time.split(u':');
    // hh:mm:ss shows as hh:mm; a time without seconds shows nothing.
    if (parts.size() >= 3)
        d.timeLabel = parts[0] + u':' + parts[1];
    d.caption = QStringLiteral("Position updated at ") + n(now.hour()) + u':' + n(now.minute()) + u':' + n(now.second());
    return d;
}

} // namespace PositionEntry
