/*
 * Builds stamped log lines and appends them to files in the data folder. Both loggers end in
 * appendLine, which opens, writes and closes the file on each call: cErrorLog passes a fixed file
 * name and a shortStamp, cLog its stored name and a fixedStampNow. UnreadableLines stands in front
 * of the error log and holds back repeats. While gConfiguration's DataPath is empty, lines are
 * dropped, not kept for later.
 */
#include "core/Logs.h"

#include "core/CConfiguration.h"
#include "core/UsefullRoutines.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/TextCodec.h"

#include <QFile>

namespace Module1 {
SharedObject<cErrorLog> gErrorLog;
}

namespace logfile {

QString shortStamp(const QDateTime& when)
{
    const QDate d = when.date();
    const QTime t = when.time();
    return QStringLiteral("%1-%2-%3 %4:%5:%6")
        .arg(d.year())
        .arg(d.month())
        .arg(d.day())
        .arg(t.hour())
        .arg(t.minute())
        .arg(t.second());
}

QString fixedStamp(const QDateTime& when)
{
    return when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString fixedStamp(qint64 localWallMs)
{
    // Every debug line is stamped (the forms server writes eight per
    // request): the fields are set down directly rather than through a
    // QDateTime and the locale's format parser.
    constexpr qint64 kDayMs = 24 * 60 * 60 * 1000;
    constexpr qint64 kJulianDayOf1970 = 2440588;
    qint64 day = localWallMs / kDayMs;
    qint64 msOfDay = localWallMs % kDayMs;
    // Division truncates towards zero, so times before 1970 leave a negative remainder: -1 ms
    // gives day 0 and -1, corrected here to day -1 and 86399999, which is 1969-12-31 23:59:59.
    if (msOfDay < 0) {
        --day;
        msOfDay += kDayMs;
    }
    int year = 0, month = 0, dayOfMonth = 0;
    QDate::fromJulianDay(day + kJulianDayOf1970).getDate(&year, &month, &dayOfMonth);
    // Must come before the buffer is filled, since put would cut the year 12005 to 2005. The value
    // is already local time, so reading it as UTC keeps a zone offset from being added again.
    if (year < 1000 || year > 9999) // not four digits: left to Qt's own rules
        return fixedStamp(QDateTime::fromMSecsSinceEpoch(localWallMs, Qt::UTC));
    const int secondOfDay = int(msOfDay / 1000);
    // Exactly 14 digits and 5 separators with no terminating zero, so the length has to be passed
    // on when the string is made.
    char text[19];
    auto put = [&text](int at, int value, int digits) {
        for (int i = digits - 1; i >= 0; --i, value /= 10)
            text[at + i] = char('0' + value % 10);
    };
    put(0, year, 4);
    text[4] = '-';
    put(5, month, 2);
    text[7] = '-';
    put(8, dayOfMonth, 2);
    text[10] = ' ';
    put(11, secondOfDay / 3600, 2);
    text[13] = ':';
    put(14, secondOfDay / 60 % 60, 2);
    text[16] = ':';
    put(17, secondOfDay % 60, 2);
    return QString::fromLatin1(text, sizeof text);
}

QString fixedStampNow()
{
    return fixedStamp(platform::clock().localWallMs());
}

bool appendLine(const QString& fileName, const QString& line, bool createWhenMissing)
{
    const QString folder = Module1::gConfiguration->DataPath;
    // Before the data folder is settled there is nowhere sensible to write;
    // joining an empty folder would aim at the file-system root.
    if (folder.isEmpty() || fileName.isEmpty())
        return false;
    const QString path =
        platform::resolveCaseInsensitive(UsefullRoutines::AddBackslash(folder) + fileName);

    QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::Append;
    if (createWhenMissing) {
        // Comes before the open, which would otherwise create a missing file itself with default
        // permissions.
        platform::ensureOwnerOnlyFile(path);
    } else {
        if (!UsefullRoutines::CheckFileExists(path))
            return false;
        // Never create it, even if it vanishes between the check and the open.
        mode |= QIODevice::ExistingOnly;
    }

    QFile file(path);
    if (!file.open(mode))
        return false;
    const QByteArray bytes = platform::toWindows1252(line + QStringLiteral("\r\n"));
    // The flush brings a failed write to light here, because close returns no result.
    const bool written = file.write(bytes) == bytes.size() && file.flush();
    file.close();
    return written;
}

} // namespace logfile

void cErrorLog::AddLine(const QString& text)
{
    logfile::appendLine(QStringLiteral("ErrorLog.txt"),
                        logfile::shortStamp(platform::clock().now()) + QLatin1Char(' ') + text);
}

void UnreadableLines::skipped(const QString& reply, const QString& line, const QString& sameLine)
{
    constexpr qsizetype kRemembered = 1000;
    // Only a null sameLine falls back to the whole line; an empty one that is not null gives all
    // such lines of a reply the same key.
    const QString key = reply + QLatin1Char('|') + (sameLine.isNull() ? line : sameLine);
    if (m_logged.contains(key))
        return;
    // The whole set is dropped at the limit, so a line logged before may be logged once more.
    if (m_logged.size() >= kRemembered)
        m_logged.clear();
    m_logged.insert(key);
    Module1::gErrorLog->AddLine(QStringLiteral("Line of the %1 that cannot be read, skipped: %2").arg(reply, line));
}

void ILog::SetLogFile(const QString&) {}

bool ILog::Log(const QString&)
{
    return false;
}

void cLog::ILog_SetLogFile(const QString& fileName)
{
    m_fileName = fileName;
}

bool cLog::ILog_Log(const QString& text)
{
    if (m_fileName.isEmpty())
        return false;
    return logfile::appendLine(m_fileName,
                               logfile::fixedStampNow() + QStringLiteral("  ") + text);
}
