#include "config/PcTime.h"

#include "core/DebugLogText.h"
#include "core/Logs.h"
#include "platform/PcClock.h"

#include <QDate>

namespace PcTime {

TimeReply scanTimeReply(const QString& reply)
{
    TimeReply found;
    const int end = int(qMin<qsizetype>(reply.size(), 254));
    for (int i = 2; i < end; ++i) {
        const QChar c = reply.at(i);
        if ((c != u':' && c != u'-') || i + 3 >= reply.size() || reply.at(i + 3) != c)
            continue;
        (c == u':' ? found.time : found.date) = reply.mid(i - 2, 8);
    }
    return found;
}

Offset clamp(int hours, int minutes)
{
    if (hours > 11)
        return {12, 0};
    if (hours < -11)
        return {-12, 0};
    return {hours, minutes};
}

Offset withHours(const Offset& current, int hours)
{
    return clamp(hours, current.minutes);
}

Offset withMinutes(const Offset& current, int minutes)
{
    if (current.hours == 12 || current.hours == -12)
        return {current.hours, 0};
    if (minutes < 0)
        minutes = 59;
    else if (minutes > 59)
        minutes = 0;
    return {current.hours, minutes};
}

namespace {

// A whole number, or nothing for any other text.
std::optional<int> number(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace

// "se -z". Demands "TZ=UTC" (any letter case), an optional "-", the hours,
// ":" and the minutes up to the line's CR LF; blanks around the numbers,
// the other settings and their order are open.
std::optional<Offset> parseTimeZoneReply(const QString& reply)
{
    const QString label = QStringLiteral("TZ=UTC");
    const qsizetype at = reply.indexOf(label, 0, Qt::CaseInsensitive);
    if (at < 0)
        return std::nullopt;
    qsizetype start = at + label.size();
    const bool transceiverNegative = start < reply.size() && reply.at(start) == u'-';
    if (transceiverNegative)
        ++start;
    const qsizetype end = reply.indexOf(QStringLiteral("\r\n"), start);
    if (end < 0)
        return std::nullopt;
    const QString value = reply.mid(start, end - start);
    const qsizetype colon = value.indexOf(u':');
    if (colon < 0)
        return std::nullopt;

    QString hours = number(value.left(colon)) ? value.left(colon) : QStringLiteral("00");
    if (hours.size() == 1)
        hours.prepend(u'0');
    if (!transceiverNegative && hours != QLatin1String("00"))
        hours.prepend(u'-');
    const QString minutesText = value.mid(colon + 1);
    const int minutes = number(minutesText).value_or(0);
    const std::optional<int> hourValue = number(hours);
    // Beyond what the scroll bars can hold the reply is not read at all.
    if (!hourValue || *hourValue < -12 || *hourValue > 12 || minutes < -1 || minutes > 60)
        return std::nullopt;
    const Offset withMinutesSet = withMinutes(Offset {0, 0}, minutes);
    return withHours(withMinutesSet, *hourValue);
}

QString hourText(int hours)
{
    if (hours >= 0 && hours <= 9)
        return QStringLiteral("0") + QString::number(hours);
    if (hours >= -9 && hours <= -1)
        return QStringLiteral("-0") + QString::number(-hours);
    return QString::number(hours);
}

QString minuteText(int minutes)
{
    return QStringLiteral("%1").arg(minutes, 2, 10, QLatin1Char('0'));
}

namespace {

QTime gpsTime(const QString& text)
{
    QTime t = QTime::fromString(text.trimmed(), QStringLiteral("hh:mm"));
    if (!t.isValid())
        t = QTime::fromString(text.trimmed(), QStringLiteral("h:mm"));
    return t;
}

} // namespace

QString utcTimeText(const QString& gpsTimeText)
{
    return gpsTime(gpsTimeText).isValid() ? gpsTimeText.trimmed() : QStringLiteral("12:00");
}

QString localTimeText(const QString& utc, const Offset& offset)
{
    QTime t = gpsTime(utc);
    if (!t.isValid())
        t = QTime(12, 0);
    const int sign = offset.hours < 0 ? -1 : 1;
    const int m = t.minute() + sign * offset.minutes;
    const int carry = m >= 60 ? 1 : (m < 0 ? -1 : 0);
    int hour = (t.hour() + offset.hours + carry) % 24;
    if (hour < 0)
        hour += 24;
    const int minute = (t.minute() + sign * offset.minutes + 60) % 60;
    return minuteText(hour) + QLatin1Char(':') + minuteText(minute);
}

QString timeZoneCommand(const Offset& offset)
{
    return QStringLiteral("se -z TZ=UTC") + QString::number(-offset.hours) + QLatin1Char(':')
           + minuteText(offset.minutes);
}

} // namespace PcTime

// "ti l". Demands a date "yy-mm-dd" and a time "hh:mm:ss" within the
// first 254 characters; where they stand and what surrounds them is open.
void UsefullRoutines::SetPcTimeFromReply(const QString& reply)
{
    if (reply.contains(QLatin1String("ERROR 120"))) {
        Module1::gErrorLog->AddLine(PcTime::kNotSupportedLogLine);
        return;
    }
    const PcTime::TimeReply found = PcTime::scanTimeReply(reply);
    const QDate date = QDate::fromString(QStringLiteral("20") + found.date, QStringLiteral("yyyy-MM-dd"));
    const QTime time = QTime::fromString(found.time, QStringLiteral("hh:mm:ss"));
    if (!date.isValid() || !time.isValid())
        return;
    // A refusal (no privilege, network time on) leaves the PC clock as it is.
    platform::PcClock& clock = platform::pcClock();
    clock.onRefused = [](const QString& reason) {
        DebugLogText::instance().addLine(QStringLiteral("PC time not set: ") + reason);
    };
    clock.setLocalDateTime(date, time);
}
