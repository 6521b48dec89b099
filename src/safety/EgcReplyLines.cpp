#include "safety/EgcReplyLines.h"

#include "link/ReplyText.h"

#include <cmath>

namespace EgcReplyLines {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

} // namespace

// A line split at blanks after trimming and folding runs of blanks.
QStringList blankFields(const QString& line)
{
    QString s = line.trimmed();
    while (s.contains(QLatin1String("  ")))
        s.replace(QLatin1String("  "), QLatin1String(" "));
    return s.isEmpty() ? QStringList() : s.split(QLatin1Char(' '));
}

// The lines of `text` from `start`: each ends at a CR LF; a rest without one
// (the prompt) is not a line.
QStringList crLfLines(const QString& text, qsizetype start)
{
    QStringList lines;
    for (;;) {
        const qsizetype end = text.indexOf(kCrLf, start);
        if (end < 0)
            break;
        lines << text.mid(start, end - start);
        start = end + 2;
    }
    return lines;
}

// A listed number: its value rounded; text that is none counts as 0.
double listedValue(const QString& text)
{
    bool ok = false;
    const double v = text.toDouble(&ok);
    return ok ? std::round(v) : 0;
}

// A number of the log, rounded to a whole one; false for text that is no
// number or one its column cannot hold.
bool logNumber(const QString& text, qint32* value)
{
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || std::isnan(v) || std::abs(v) > 2147483647.0)
        return false;
    *value = qint32(std::round(v));
    return true;
}

bool logNumber16(const QString& text, qint16* value)
{
    qint32 v = 0;
    if (!logNumber(text, &v) || v < -32768 || v > 32767)
        return false;
    *value = qint16(v);
    return true;
}

bool isDigits(QStringView s, qsizetype from, qsizetype n)
{
    for (qsizetype i = from; i < from + n; ++i) {
        if (i >= s.size() || s.at(i) < QLatin1Char('0') || s.at(i) > QLatin1Char('9'))
            return false;
    }
    return true;
}

// "yy-mm-dd" and "hh:mm" as the transceiver writes them in its log: a byte
// lost or garbled inside them leaves another shape.
bool isLogDate(QStringView s)
{
    return s.size() == 8 && isDigits(s, 0, 2) && s.at(2) == QLatin1Char('-') && isDigits(s, 3, 2)
           && s.at(5) == QLatin1Char('-') && isDigits(s, 6, 2);
}
bool isLogTime(QStringView s)
{
    return s.size() == 5 && isDigits(s, 0, 2) && s.at(2) == QLatin1Char(':') && isDigits(s, 3, 2);
}
// The listing's time: "hh:mm", or "hh:mm:ss" where a transceiver gives the
// seconds too. The log, the new-file marks and the index keep the minute.
bool isListedTime(QStringView s)
{
    return isLogTime(s.left(5))
           && (s.size() == 5 || (s.size() == 8 && s.at(5) == QLatin1Char(':') && isDigits(s, 6, 2)));
}
QString listedMinute(const QString& time)
{
    return time.left(5);
}
// "EGC." and the three-digit number.
bool isEgcFileName(QStringView s)
{
    return s.size() == 7 && s.startsWith(QLatin1String("EGC.")) && isDigits(s, 4, 3);
}

// ---- What the transceiver is bound to print, and so all that is read ----
//
// A line of "ls egc.*" that lists an EGC is five blank-separated columns:
// "EGC" (in any case), the file's three-digit number, its size, the date
// and the time it was received. The program types and deletes the file by
// the name made of the first two, checks the typed text against the size,
// and compares the date and time with the new-file marks, which hold the
// log's "yy-mm-dd hh:mm": so the date is read in that shape, and the time
// to the minute (seconds, where a transceiver prints them, are read past).
// How many blanks stand where, the case of "EGC", and every other line
// (titles, totals, empty lines) are the transceiver's own, and skipped.
//
// Bytes lost on the line show as a line that still carries the fixed parts
// of an EGC's line but not all of them in shape: one that starts "EGC" and
// a number but is not five readable columns (it lost some, or ran into the
// next), and one that ends in a time but does not start "EGC" (it lost its
// start, the name with it, and perhaps part of the date).
bool isListedEgcLine(const QStringList& f)
{
    const bool startsAsOne = f.size() >= 2 && f[0].compare(QLatin1String("EGC"), Qt::CaseInsensitive) == 0
                             && isDigits(f[1], 0, f[1].size());
    const bool endsAsOne = !f.isEmpty() && isListedTime(f.last());
    return startsAsOne || endsAsOne;
}

// A line of "st -e" that is an EGC's entry is twelve blank-separated
// columns whose last is the EGC's name ("EGC." and its three digits): the
// LES, service, priority and presentation (whole numbers), the date
// "yy-mm-dd" and the time "hh:mm" of reception (the index and the new-file
// marks keep them as given), the size (a count), the reference and two
// further whole numbers, the routing (one word: "+M" or "Mem" in it marks
// the EGC for saving) and the name. Only such lines are entries; blanks
// and every other line (titles, column headings, totals) are the
// transceiver's own, and skipped.
//
// Bytes lost on the line show as a line that carries the fixed parts of an
// entry but is none: one that ends in an EGC's name (it lost a column, or
// ran into the next line, whose name it then ends in), and one that starts
// as an entry does, four whole numbers and a date (it lost its end, the
// name with it).
bool isLogNumber(const QString& text)
{
    qint16 ignored = 0;
    return logNumber16(text, &ignored);
}
bool isDamagedLogLine(const QStringList& f)
{
    if (f.isEmpty())
        return false;
    if (f.last().startsWith(QLatin1String("EGC.")))
        return true;
    return f.size() >= 5 && isLogNumber(f[0]) && isLogNumber(f[1]) && isLogNumber(f[2]) && isLogNumber(f[3])
           && isDigits(f[4], 0, 2) && f[4].size() > 2 && f[4].at(2) == QLatin1Char('-');
}

// The entry of a log line of twelve columns; nothing when a numeric column
// cannot be read, the size is no plain count, or the date, time or name is
// not of its shape.
std::optional<TEgcLogEntry> logEntry(const QStringList& f)
{
    if (f.size() != 12 || !isLogDate(f[4]) || !isLogTime(f[5]) || !isEgcFileName(f[11]))
        return std::nullopt;
    TEgcLogEntry e;
    const bool read = logNumber16(f[0], &e.Les) && logNumber16(f[1], &e.Service) && logNumber16(f[2], &e.Priority)
                      && logNumber16(f[3], &e.Bits) && LinkText::readSize(f[6], &e.Size) && logNumber16(f[7], &e.RefNo)
                      && logNumber16(f[8], &e.Extra1) && logNumber16(f[9], &e.Extra2);
    if (!read)
        return std::nullopt;
    e.Date = f[4];
    e.Time = f[5];
    e.Routing = f[10];
    e.FileName = f[11];
    return e;
}

} // namespace EgcReplyLines
