#include "link/AnswerLayouts.h"

#include <QRegularExpression>
#include <QSet>

#include <limits>
#include <utility>

namespace AnswerLayouts {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool allDigits(QStringView s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s) {
        if (!isDigit(c))
            return false;
    }
    return true;
}

bool digitsAt(QStringView s, qsizetype from, qsizetype n)
{
    return from >= 0 && from + n <= s.size() && allDigits(s.mid(from, n));
}

// Text of a fixed field: anything but the line's control characters (a tab,
// a CR or LF left inside a line are bytes out of place).
bool isFieldText(QStringView s)
{
    for (QChar c : s) {
        if (c < u' ')
            return false;
    }
    return true;
}

qsizetype lineEndFrom(const QString& text, qsizetype at)
{
    while (at < text.size() && text.at(at) != u'\r' && text.at(at) != u'\n')
        ++at;
    return at;
}

// ---- inbox listing ----

const QString kInboxName = QStringLiteral("IN       ");
constexpr qsizetype kNumberAt = 9;
constexpr qsizetype kMarkAt = 13;
constexpr qsizetype kSizeAt = 17;
constexpr qsizetype kSizeWidth = 5;

bool isFileNumber(QStringView number)
{
    return number.size() == 3 && allDigits(number) && number != QLatin1String("000");
}

std::optional<InboxEntry> entryAt(const QString& listing, qsizetype at, const QString& number)
{
    const qsizetype end = lineEndFrom(listing, at);
    InboxEntry e;
    e.number = number;
    e.mark = at + kMarkAt < end ? listing.at(at + kMarkAt) : QChar(u' ');
    e.sizeText = at + kSizeAt < end ? listing.mid(at + kSizeAt, qMin(kSizeWidth, end - at - kSizeAt)) : QString();
    const std::optional<qint32> size = leadingCount(e.sizeText);
    if (!size)
        return std::nullopt;
    e.size = *size;
    return e;
}

// ---- receive log ----

struct Columns {
    int first;
    int last;
};
// The fixed fields, columns counted from 1, in ReceiveLogField order.
constexpr Columns kLogColumns[LogFieldCount] = {{1, 3}, {8, 8}, {10, 10}, {12, 26}, {34, 40}, {45, 51}};

QString column(QStringView line, int first, int last)
{
    const int width = last - first + 1;
    return line.mid(first - 1, width).toString().leftJustified(width, u' ');
}

bool overlapsFixedField(qsizetype at, qsizetype size)
{
    const qsizetype first = at + 1;
    const qsizetype last = at + size;
    for (const Columns& c : kLogColumns) {
        if (first <= c.last && last >= c.first)
            return true;
    }
    return false;
}

struct NameAt {
    QString name; // upper case
    bool outsideFixed = false;
};

// Every "IN.<nnn>" in `line`, upper case, and whether it stands clear of the
// fixed fields.
QList<NameAt> namesIn(QStringView line)
{
    QList<NameAt> names;
    for (qsizetype at = line.indexOf(QLatin1String("IN."), 0, Qt::CaseInsensitive); at >= 0;
         at = line.indexOf(QLatin1String("IN."), at + 1, Qt::CaseInsensitive)) {
        if (!digitsAt(line, at + 3, 3))
            continue;
        names.append(NameAt {line.mid(at, 6).toString().toUpper(), !overlapsFixedField(at, 6)});
    }
    return names;
}

// ---- EGC listing and log ----

bool isEgcWord(QStringView s)
{
    return s.compare(QLatin1String("EGC"), Qt::CaseInsensitive) == 0;
}

bool isEgcFileName(QStringView s)
{
    return s.size() == 7 && s.left(4).compare(QLatin1String("EGC."), Qt::CaseInsensitive) == 0 && digitsAt(s, 4, 3);
}

// What is left of a date at the start of a line that lost its first bytes.
bool isDateTail(QStringView s)
{
    bool digit = false;
    for (QChar c : s) {
        if (isDigit(c))
            digit = true;
        else if (c != u'-')
            return false;
    }
    return digit;
}

// Only what an EGC's line holds before its date: the letters of "EGC",
// digits, blanks and tabs. A line that lost bytes from there keeps nothing
// else ("EGC 24-01-31 14:05" is "EGC 021 4 24-01-31 14:05" less " 021 4");
// a title holds words of its own.
bool holdsOnlyEntryText(QStringView s)
{
    for (QChar c : s) {
        const char16_t u = c.toUpper().unicode();
        if (!isDigit(c) && u != u' ' && u != u'\t' && u != u'E' && u != u'G' && u != u'C')
            return false;
    }
    return true;
}

// A line's end as an EGC's line ends, or as bytes lost leave it: a time
// behind a date. A title may end in a date and time too, behind words of
// its own; what stands before the date tells the two apart. What is left
// of an EGC's line there is a count (the size, or its last digits run into
// the word before when a line end was lost with the line's start), or only
// what an EGC's line holds there; a line end left inside the line is bytes
// out of place. Behind what is left of a date (not a whole one) the line
// lost bytes at any rate.
bool endsAsEgcLine(QStringView line, const QStringList& w)
{
    if (w.isEmpty() || !isListedTime(w.last()))
        return false;
    if (w.size() == 1)
        return true;
    const QString& date = w[w.size() - 2];
    if (!isListedDate(date))
        return isDigit(date.back()) || date.back() == u'-';
    if (w.size() == 2)
        return true;
    const QStringView head = line.left(line.lastIndexOf(date));
    return isDigit(w[w.size() - 3].back()) || holdsOnlyEntryText(head) || head.contains(u'\r')
           || head.contains(u'\n');
}

} // namespace

// ---- fields ----

std::optional<qint32> leadingCount(QStringView field)
{
    qsizetype i = 0;
    while (i < field.size() && (field.at(i) == u' ' || field.at(i) == u'\t'))
        ++i;
    if (i >= field.size() || !isDigit(field.at(i)))
        return std::nullopt;
    qint64 value = 0;
    for (; i < field.size() && isDigit(field.at(i)); ++i) {
        value = value * 10 + (field.at(i).unicode() - u'0');
        if (value > std::numeric_limits<qint32>::max())
            return std::nullopt;
    }
    return qint32(value);
}

bool isListedDate(QStringView s)
{
    const qsizetype y = s.size() == 10 ? 4 : 2;
    if (s.size() != y + 6)
        return false;
    return digitsAt(s, 0, y) && s.at(y) == u'-' && digitsAt(s, y + 1, 2) && s.at(y + 3) == u'-'
           && digitsAt(s, y + 4, 2);
}

bool isListedTime(QStringView s)
{
    const bool minute = s.size() >= 5 && digitsAt(s, 0, 2) && s.at(2) == u':' && digitsAt(s, 3, 2);
    return minute && (s.size() == 5 || (s.size() == 8 && s.at(5) == u':' && digitsAt(s, 6, 2)));
}

QString minuteOf(const QString& time)
{
    return time.left(5);
}

std::optional<qint32> logNumber(QStringView s)
{
    qsizetype i = 0;
    if (!s.isEmpty() && (s.at(0) == u'-' || s.at(0) == u'+'))
        i = 1;
    if (!allDigits(s.mid(i)))
        return std::nullopt;
    qint64 v = 0;
    for (; i < s.size(); ++i) {
        v = v * 10 + (s.at(i).unicode() - u'0');
        if (v > std::numeric_limits<qint32>::max())
            return std::nullopt;
    }
    return qint32(s.startsWith(u'-') ? -v : v);
}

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

QStringList words(QStringView line)
{
    QStringList out;
    qsizetype i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line.at(i) == u' ' || line.at(i) == u'\t'))
            ++i;
        const qsizetype start = i;
        while (i < line.size() && line.at(i) != u' ' && line.at(i) != u'\t')
            ++i;
        if (i > start)
            out << line.mid(start, i - start).toString();
    }
    return out;
}

// ---- inbox listing ----

std::optional<InboxEntry> inboxEntry(const QString& listing, const QString& number)
{
    const qsizetype at = listing.indexOf(kInboxName + number, 0, Qt::CaseInsensitive);
    if (at < 0 || !isFileNumber(number))
        return std::nullopt;
    return entryAt(listing, at, number);
}

std::map<QString, InboxEntry> inboxEntries(const QString& listing, QStringList* unreadable)
{
    std::map<QString, InboxEntry> entries;
    QSet<QString> seen;
    for (qsizetype at = listing.indexOf(kInboxName, 0, Qt::CaseInsensitive); at >= 0;
         at = listing.indexOf(kInboxName, at + 1, Qt::CaseInsensitive)) {
        const QString number = listing.mid(at + kNumberAt, 3);
        if (seen.contains(number))
            continue;
        seen.insert(number);
        const auto e = isFileNumber(number) ? entryAt(listing, at, number) : std::nullopt;
        if (e) {
            entries.emplace(number, *e);
        } else if (unreadable) {
            qsizetype start = at;
            while (start > 0 && listing.at(start - 1) != u'\n' && listing.at(start - 1) != u'\r')
                --start;
            *unreadable << listing.mid(start, lineEndFrom(listing, at) - start);
        }
    }
    return entries;
}

QString inboxLineUpToSize(const QString& line)
{
    const qsizetype at = line.indexOf(kInboxName, 0, Qt::CaseInsensitive);
    return line.left(qMax<qsizetype>(at, 0) + kSizeAt + kSizeWidth);
}

bool inboxListingHidesAnEntry(const QString& listing, const std::map<QString, InboxEntry>& entries)
{
    const QString echo = QStringLiteral("ls in.*");
    static const QRegularExpression lineEnds(QStringLiteral("[\\r\\n]"));
    static const QRegularExpression entryShape(QStringLiteral("^in\\s|\\d:\\d"),
                                               QRegularExpression::CaseInsensitiveOption);
    bool first = true;
    for (const QString& piece : listing.split(lineEnds, Qt::SkipEmptyParts)) {
        QString line = piece;
        if (std::exchange(first, false) && line.startsWith(echo, Qt::CaseInsensitive))
            line = line.mid(echo.size());
        line = line.trimmed();
        if (!line.contains(entryShape))
            continue;
        bool read = false;
        for (qsizetype at = line.indexOf(kInboxName, 0, Qt::CaseInsensitive); at >= 0 && !read;
             at = line.indexOf(kInboxName, at + 1, Qt::CaseInsensitive))
            read = entries.count(line.mid(at + kNumberAt, 3)) > 0;
        if (!read)
            return true;
    }
    return false;
}

// ---- receive log ----

QStringList receiveLogLinesNaming(const QString& log, const QString& fileName)
{
    QStringList lines;
    for (const QString& line : crLfLines(log)) {
        if (line.contains(fileName, Qt::CaseInsensitive))
            lines << line;
    }
    return lines;
}

ReceiveLogFields receiveLogFields(QStringView line)
{
    ReceiveLogFields f;
    for (int i = 0; i < LogFieldCount; ++i)
        f << QString();
    if (line.size() < kLogColumns[LogDateTime].last)
        return f;
    const QString les = column(line, 1, 3);
    if (isFieldText(les))
        f[LogLes] = les;
    if (isDigit(line.at(7)))
        f[LogPriority] = line.mid(7, 1).toString();
    if (isDigit(line.at(9)))
        f[LogPresentation] = line.mid(9, 1).toString();
    const QString dateTime = column(line, 12, 26);
    if (isListedDate(QStringView(dateTime).left(8)) && isFieldText(QStringView(dateTime).mid(8, 2))
        && isListedTime(QStringView(dateTime).mid(10, 5)))
        f[LogDateTime] = dateTime;
    const QString reference = column(line, 34, 40);
    if (isFieldText(reference))
        f[LogReference] = reference;
    const QString routing = column(line, 45, 51);
    if (isFieldText(routing))
        f[LogRouting] = routing;
    return f;
}

bool isWholeReceiveLogLine(QStringView line, const QString& fileName)
{
    QSet<QString> outside;
    for (const NameAt& n : namesIn(line)) {
        if (n.outsideFixed)
            outside.insert(n.name);
    }
    // One name, and this file's: two names are two lines run into one.
    if (outside.size() != 1 || !outside.contains(fileName.toUpper()))
        return false;
    const ReceiveLogFields f = receiveLogFields(line);
    return std::none_of(f.cbegin(), f.cend(), [](const QString& v) { return v.isNull(); });
}

bool isAnotherFilesLine(QStringView line, const QString& fileName)
{
    bool other = false;
    for (const NameAt& n : namesIn(line)) {
        if (!n.outsideFixed)
            continue;
        if (n.name == fileName.toUpper())
            return false;
        other = true;
    }
    return other;
}

bool namesAnotherFile(QStringView line, const QString& fileName)
{
    const QList<NameAt> names = namesIn(line);
    return std::any_of(names.cbegin(), names.cend(), [&](const NameAt& n) { return n.name != fileName.toUpper(); });
}

// ---- EGC listing ----

EgcListingLine readEgcListingLine(QStringView line, EgcListed* entry)
{
    const QStringList w = words(line);
    if (w.size() == 5 && isEgcWord(w[0]) && digitsAt(w[1], 0, 3) && w[1].size() == 3 && allDigits(w[2])
        && isListedDate(w[3]) && isListedTime(w[4])) {
        const std::optional<qint32> size = leadingCount(w[2]);
        if (size) {
            if (entry)
                *entry = EgcListed {w[1], *size, w[3], w[4]};
            return EgcListingLine::Entry;
        }
    }
    // Bytes lost on the line leave a line that still carries fixed parts of
    // an EGC's line: its start ("EGC" and a number), or its end (see
    // endsAsEgcLine). A title ending in a date and time has words of its
    // own before the date instead.
    const bool startsAsOne = w.size() >= 2 && isEgcWord(w[0]) && allDigits(w[1]);
    return startsAsOne || endsAsEgcLine(line, w) ? EgcListingLine::Damaged : EgcListingLine::Other;
}

// ---- EGC log ----

EgcLogLineKind readEgcLogLine(QStringView line, EgcLogLine* entry)
{
    const QStringList w = words(line);
    if (w.size() == 12 && isListedDate(w[4]) && isListedTime(w[5]) && allDigits(w[6]) && isEgcFileName(w[11])) {
        const auto les = logNumber(w[0]);
        const auto service = logNumber(w[1]);
        const auto priority = logNumber(w[2]);
        const auto bits = logNumber(w[3]);
        const auto size = leadingCount(w[6]);
        const auto refNo = logNumber(w[7]);
        const auto extra1 = logNumber(w[8]);
        const auto extra2 = logNumber(w[9]);
        if (les && service && priority && bits && size && refNo && extra1 && extra2) {
            if (entry)
                *entry = EgcLogLine {*les,      *service, *priority, *bits,   w[4], minuteOf(w[5]),
                                     *size,     *refNo,   *extra1,   *extra2, w[10],
                                     QStringLiteral("EGC.") + w[11].mid(4)};
            return EgcLogLineKind::Entry;
        }
    }
    if (!w.isEmpty() && w.last().startsWith(QLatin1String("EGC."), Qt::CaseInsensitive))
        return EgcLogLineKind::Damaged;
    const bool startsAsOne = w.size() >= 5 && logNumber(w[0]) && logNumber(w[1]) && logNumber(w[2])
                             && logNumber(w[3]) && isDateTail(w[4]) && w[4].contains(u'-');
    return startsAsOne ? EgcLogLineKind::Damaged : EgcLogLineKind::Other;
}

QString egcNameOfLogLine(QStringView line)
{
    const QStringList w = words(line);
    if (w.isEmpty() || !isEgcFileName(w.last()))
        return {};
    return QStringLiteral("EGC.") + w.last().mid(4);
}

// ---- upload listing ----

std::optional<qint32> uploadListedSize(const QString& reply, const QString& fileName)
{
    if (fileName.isEmpty())
        return std::nullopt;
    const qsizetype echoEnd = reply.indexOf(kCrLf);
    if (echoEnd < 0)
        return std::nullopt;
    const qsizetype at = reply.indexOf(fileName.left(8), echoEnd, Qt::CaseInsensitive);
    if (at < 0)
        return std::nullopt;
    // The size field stands on the name's line.
    const qsizetype end = lineEndFrom(reply, at);
    if (at + 16 >= end)
        return std::nullopt;
    return leadingCount(QStringView(reply).mid(at + 16, qMin<qsizetype>(8, end - at - 16)));
}

// ---- UTC time ----

std::optional<UtcTime> utcTime(const QString& reply)
{
    const qsizetype p = reply.indexOf(QLatin1String("ti u\r\n"));
    if (p < 0)
        return std::nullopt;
    QString value = reply.mid(p + 8, 18);
    value.remove(u'\r');
    value.remove(u'\n');
    // Digits where the date and the time stand: a refusal in their place
    // ("ERROR 13: Invalid command") is no time.
    for (int at : {0, 1, 3, 4, 6, 7, 10, 11, 13, 14}) {
        if (at >= value.size() || !isDigit(value.at(at)))
            return std::nullopt;
    }
    UtcTime t;
    t.year = value.mid(0, 2);
    t.month = value.mid(3, 2).toInt();
    t.day = value.mid(6, 2);
    t.hour = value.mid(10, 2);
    t.minute = value.mid(13, 2);
    if (t.month < 1 || t.month > 12)
        return std::nullopt;
    return t;
}

// ---- readings ----

void LineReadings::add(const QStringList& fields, bool whole)
{
    // A file that stays on the transceiver (its store keeps failing) is read
    // at every poll: the oldest readings go.
    constexpr size_t kKept = 8;
    if (m_readings.size() >= kKept)
        m_readings.erase(m_readings.begin());
    m_readings.push_back(Reading {fields, whole});
}

std::optional<QStringList> LineReadings::agreed() const
{
    for (size_t i = 0; i < m_readings.size(); ++i) {
        for (size_t j = i + 1; j < m_readings.size(); ++j) {
            if (m_readings[i].whole && m_readings[j].whole && m_readings[i].fields == m_readings[j].fields)
                return m_readings[i].fields;
        }
    }
    return std::nullopt;
}

bool LineReadings::lastAgrees() const
{
    if (m_readings.empty() || !m_readings.back().whole)
        return false;
    for (size_t i = 0; i + 1 < m_readings.size(); ++i) {
        if (m_readings[i].whole && m_readings[i].fields == m_readings.back().fields)
            return true;
    }
    return false;
}

QStringList LineReadings::fieldsAlike(int fieldCount) const
{
    QStringList out;
    for (int f = 0; f < fieldCount; ++f) {
        const QStringList values = valuesOf(f);
        QString alike;
        for (qsizetype i = 0; i < values.size() && alike.isNull(); ++i) {
            if (values.indexOf(values[i], i + 1) > i)
                alike = values[i];
        }
        out << alike;
    }
    return out;
}

QStringList LineReadings::valuesOf(int field) const
{
    QStringList values;
    for (const Reading& r : m_readings) {
        if (field < r.fields.size() && !r.fields[field].isNull())
            values << r.fields[field];
    }
    return values;
}

} // namespace AnswerLayouts
