/*
 * Builds the lines of the sent-items index, first as a list of fields, then as one string.
 * messageFields() and distressFields() each fill all 21 positions in fixed order, with helpers
 * turning entry data into field texts. joinFields() must have the last word on either list: some
 * fields, such as the subject, go in raw, and only its pass through fieldText() keeps them from
 * splitting the line. The current time is a parameter, so one line uses a single moment
 * throughout.
 */
#include "messaging/OutBoxLines.h"

#include "core/Definitions.h"

namespace OutBoxLines {

namespace {

const QString kZero = QStringLiteral("0");

QString flag(bool set)
{
    return set ? QStringLiteral("1") : kZero;
}

QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

QString dateText(const QDateTime& t)
{
    // In Qt formats "MM" is the month and "mm" the minute, so the capitals matter here.
    return t.date().toString(QStringLiteral("yy-MM-dd"));
}

QString timeText(const QDateTime& t)
{
    return t.time().toString(QStringLiteral("hh:mm"));
}

QString addressField(const MessageEntry& e)
{
    QStringList lists;
    // Empty lists are left out so that the join makes no doubled commas: To "a;b", no Cc and Bcc
    // "c" give "a,b,c".
    for (const QString& list : {e.to, e.cc, e.bcc}) {
        if (!list.isEmpty())
            lists << QString(list).replace(QLatin1Char(';'), QLatin1Char(','));
    }
    QString field = lists.join(QLatin1Char(','));
    if (e.destination == 0) {
        if (field.isEmpty())
            field = QStringLiteral("-");
    } else if (e.destination == 6) {
        field = e.destinationExtension;
    } else if (e.distress) {
        field = QStringLiteral("MRCC");
    }
    return field;
}

QString destinationField(const MessageEntry& e)
{
    if (e.presentation == 0 && e.distress)
        return QStringLiteral("Distress message");
    QString field = Definitions::gDestinationTypeNames.value(e.destination);
    switch (e.presentation) {
    case 6:
        field += QStringLiteral(" 5 Bit");
        break;
    case 0:
        field += QStringLiteral(" 7 Bit");
        break;
    case 7:
        field += QStringLiteral(" 8 Bit");
        break;
    default:
        break;
    }
    return field;
}

} // namespace

QString fieldText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    // Each character yields at most one, so the reserved size suffices. "a", CR, LF, "b;c" becomes
    // "a b,c".
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char(';')) {
            out += QLatin1Char(',');
        } else if (c == QLatin1Char('\r')) {
            out += QLatin1Char(' ');
            // The LF of a CR LF pair is stepped over here; otherwise it would add a second blank.
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('\n')) {
            out += QLatin1Char(' ');
        } else {
            out += c;
        }
    }
    return out;
}

QStringList messageFields(const MessageEntry& e, const QDateTime& now)
{
    const QString toAlias = fieldText(e.toAlias);
    QStringList f;
    f.reserve(kFieldCount);
    f << e.fileName << addressField(e) << e.les << destinationField(e) << dateText(now)
      << timeText(now) << QStringLiteral(" ") + QString::number(e.size) << kNoReference << kInitiated
      << flag(e.requestConfirmation) << flag(e.printMessage) << kZero << flag(e.sendLater);
    // Both branches must add exactly four fields, 13 to 16, or the aliases and the subject would
    // move away from the positions readers use.
    if (e.transmissionDate.isEmpty()) {
        f << twoDigits(now.date().day()) << twoDigits(now.date().month()) << twoDigits(now.time().hour())
          << twoDigits(now.time().minute());
    } else {
        // "yy-mm-dd" without the year gives month and day; "hh:mm" hour and minute.
        const QString monthDay = e.transmissionDate.mid(3);
        f << monthDay.section(QLatin1Char('-'), 0, 0) << monthDay.section(QLatin1Char('-'), 1, 1)
          << e.transmissionTime.section(QLatin1Char(':'), 0, 0) << e.transmissionTime.section(QLatin1Char(':'), 1, 1);
    }
    f << toAlias << fieldText(e.ccAlias) << fieldText(e.bccAlias) << e.subject;
    return f;
}

QString distressStatusText(quint8 status)
{
    switch (status) {
    case 1:
        return QStringLiteral("Sending");
    case 2:
        return QStringLiteral("Conf.Ok");
    case 3:
        return QStringLiteral("Failed");
    default:
        return QStringLiteral("Unknown");
    }
}

QStringList distressFields(const QString& fileName, int les, quint8 status, const QDateTime& now)
{
    QStringList f;
    f.reserve(kFieldCount);
    f << fileName << QStringLiteral("MRCC") << (les == 0 ? QStringLiteral("Auto") : QString::number(les))
      << QStringLiteral("Distress Alert") << dateText(now) << timeText(now) << QStringLiteral("-")
      << QStringLiteral("-") << distressStatusText(status);
    // Zeros for positions 9 to 16 follow the nine fields above; the four texts after them bring
    // the total to 21.
    for (int i = 9; i <= 16; ++i)
        f << kZero;
    f << kSearchAndRescue << QString() << QString() << kSearchAndRescue;
    return f;
}

QString joinFields(const QStringList& fields)
{
    QStringList safe;
    safe.reserve(fields.size());
    // Cleaning a field twice does no harm, since fieldText() leaves no ";", CR or LF behind to
    // change. Aliases already cleaned by messageFields() therefore pass through unaltered.
    for (const QString& field : fields)
        safe << fieldText(field);
    return safe.join(QLatin1Char(';'));
}

} // namespace OutBoxLines
