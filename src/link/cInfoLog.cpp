#include "link/cInfoLog.h"

#include "core/CConfiguration.h"
#include "core/ErrorHandling.h"
#include "core/Logs.h"
#include "core/MessageQueue.h"
#include "core/UsefullRoutines.h"
#include "platform/Files.h"
#include "platform/TextCodec.h"

#include <QFile>
#include <QHash>
#include <QFileInfo>
#include <QStorageInfo>

#include <optional>


namespace Module1 {
SharedObject<cInfoLog> gInfoLog;
}

namespace {

const QString kLogName = QStringLiteral("InfoLog.txt");
const QString kSideName = QStringLiteral("InfoLog.tmp");
const QChar kStx(2);
const QByteArray kCrLf("\r\n");
const QString kStampFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

QString dataFolder()
{
    return Module1::gConfiguration->DataPath;
}

// Keeps the newest `keep` lines of the old content: the cut lies just after
// its keep-th CR LF (the search starts at the second character, so a file
// that begins with a bare CR LF still counts that line).
QByteArray newestLines(const QByteArray& old, int keep)
{
    qsizetype from = 1;
    for (int found = 0; found < keep; ++found) {
        const qsizetype at = old.indexOf(kCrLf, from);
        if (at < 0)
            return old;
        from = at + 2;
    }
    return old.left(from);
}

bool diskIsFull(const QString& folder, const QString& why, qsizetype needed)
{
    if (platform::isDiskFullError(why))
        return true;
    const QStorageInfo storage(folder);
    return storage.isValid() && storage.bytesAvailable() < needed;
}

// Classic error number of a failed rewrite.
int rewriteErrorNumber(const QString& folder, const QString& target)
{
    if (!QFileInfo(folder).isDir())
        return ErrorHandling::ErrPathNotFound;
    return ErrorHandling::fileErrorNumber(QFileDevice::OpenError, target);
}

// The stamps of the log, read fast. QDateTime::fromString parses its format
// and asks the C library for the local time zone (mktime, which re-reads the
// zone file) for every line: a log of 100,000 lines took seconds to open. A
// stamp in the shape this log writes ("yyyy-MM-dd HH:mm:ss") is read by hand
// and placed in time with the UTC offset of its local hour, asked once per
// hour met; a stamp near a change of the clock's offset (DST) goes the
// library's way, as does a stamp of any other shape. Either way the result
// is the instant the library parse gives, the same local date and time.
class StampReader {
public:
    QDateTime read(QStringView text)
    {
        int year = 0;
        int month = 0;
        int day = 0;
        int hour = 0;
        int minute = 0;
        int second = 0;
        if (!canonical(text, year, month, day, hour, minute, second))
            return QDateTime::fromString(text.toString(), kStampFormat);
        if (!QDate::isValid(year, month, day) || !QTime::isValid(hour, minute, second))
            return {};
        const QDate date(year, month, day);
        const QTime time(hour, minute, second);
        const std::optional<int> offset = hourOffset(date, hour);
        if (!offset)
            return QDateTime::fromString(text.toString(), kStampFormat);
        return QDateTime(date, time, Qt::OffsetFromUTC, *offset);
    }

private:
    static bool canonical(QStringView t, int& year, int& month, int& day, int& hour, int& minute, int& second)
    {
        if (t.size() != 19 || t[4] != u'-' || t[7] != u'-' || t[10] != u' ' || t[13] != u':' || t[16] != u':')
            return false;
        bool ok = true;
        auto digits = [&](qsizetype at, qsizetype count) {
            int v = 0;
            for (qsizetype i = at; i < at + count; ++i) {
                const char16_t c = t[i].unicode();
                if (c < u'0' || c > u'9')
                    ok = false;
                v = v * 10 + int(c - u'0');
            }
            return v;
        };
        year = digits(0, 4);
        month = digits(5, 2);
        day = digits(8, 2);
        hour = digits(11, 2);
        minute = digits(14, 2);
        second = digits(17, 2);
        return ok;
    }

    // The offset every second of the local hour has; none when the clock
    // changes its offset within two hours of it (the hour may be skipped,
    // cut or met twice, and the library resolves each stamp its own way).
    std::optional<int> hourOffset(const QDate& date, int hour)
    {
        const qint64 key = date.toJulianDay() * 24 + hour;
        const auto found = m_offsets.constFind(key);
        if (found != m_offsets.cend())
            return *found;
        std::optional<int> offset;
        const QDateTime first(date, QTime(hour, 0, 0));
        if (first.isValid()) {
            const int o = first.offsetFromUtc();
            const qint64 at = first.toMSecsSinceEpoch();
            constexpr qint64 kHour = 3600 * 1000;
            bool steady = true;
            for (qint64 probe : {at - 2 * kHour, at - kHour, at + kHour, at + 2 * kHour, at + 3 * kHour})
                steady = steady && QDateTime::fromMSecsSinceEpoch(probe, Qt::LocalTime).offsetFromUtc() == o;
            if (steady)
                offset = o;
        }
        m_offsets.insert(key, offset);
        return offset;
    }

    QHash<qint64, std::optional<int>> m_offsets;
};

// A kind or number field: plain digits (a minus first for a number) read by
// hand, anything else as QString::toUInt or toInt reads it.
qint64 smallNumber(QStringView field, bool signedField, bool* ok)
{
    const bool negative = signedField && !field.isEmpty() && field[0] == u'-';
    const QStringView digits = negative ? field.mid(1) : field;
    bool plain = !digits.isEmpty() && digits.size() <= 9;
    qint64 value = 0;
    for (qsizetype i = 0; plain && i < digits.size(); ++i) {
        const char16_t c = digits[i].unicode();
        plain = c >= u'0' && c <= u'9';
        value = value * 10 + (c - u'0');
    }
    if (plain) {
        *ok = true;
        return negative ? -value : value;
    }
    return signedField ? qint64(field.toInt(ok)) : qint64(field.toUInt(ok));
}

} // namespace

namespace InfoHandler {

QString CleanInfoText(const QString& text)
{
    return UsefullRoutines::FlattenText(text);
}

} // namespace InfoHandler

bool cInfoLog::AddInfo(const QDateTime& time, quint8 kind, qint16 number, const QString& text)
{
    const QString folder = dataFolder();
    const QString target = platform::dataFile(folder, kLogName);
    const QString side = platform::ownFile(folder, kSideName);
    platform::restoreFromSideCopy(target, side);

    QByteArray old;
    QFile in(target);
    if (in.exists()) {
        if (!in.open(QIODevice::ReadOnly)) {
            const int n = ErrorHandling::fileErrorNumber(in);
            Module1::gErrorLog->AddLine(ErrorHandling::procedureErrorText(
                QStringLiteral("InfoLog.AddInfo"), n, ErrorHandling::errorDescription(n)));
            return false;
        }
        old = in.readAll();
        in.close();
    } else {
        // A new log is readable by its owner only; the rewrite keeps that.
        platform::ensureOwnerOnlyFile(target);
    }

    const QString line = time.toString(kStampFormat) + kStx + QString::number(kind) + kStx
                         + QString::number(number) + kStx + InfoHandler::CleanInfoText(text);
    const QByteArray contents = platform::toWindows1252(line) + kCrLf + newestLines(old, kMaxLines - 1);

    QString why;
    if (platform::replaceFileAtomically(target, contents, side, &why))
        return true;

    if (diskIsFull(folder, why, contents.size())) {
        Module1::QueueMessageBox(ErrorHandling::diskFullText(QStringLiteral("InfoLog.AddInfo"),
                                                             QStringLiteral("Due to this error, the info can not be saved.")),
                                 QStringLiteral("Error"), 0);
    } else {
        const int n = rewriteErrorNumber(folder, target);
        Module1::gErrorLog->AddLine(ErrorHandling::procedureErrorText(QStringLiteral("InfoLog.AddInfo"), n,
                                                                      ErrorHandling::errorDescription(n)));
    }
    return false;
}

QList<InfoLogEntry> cInfoLog::ReadInfoLog()
{
    m_lineCount = 0;
    QList<InfoLogEntry> entries;
    const QString folder = dataFolder();
    const QString target = platform::dataFile(folder, kLogName);
    platform::restoreFromSideCopy(target, platform::ownFile(folder, kSideName));

    QFile in(target);
    if (!in.open(QIODevice::ReadOnly))
        return entries;
    const QString content = platform::fromWindows1252(in.readAll());
    in.close();

    // Most lines are about 60 characters; the list grows beyond a guess.
    entries.reserve(content.size() / 48 + 1);
    StampReader stamps;
    for (QStringView line : QStringView(content).tokenize(QLatin1String("\r\n"))) {
        // A damaged line (a lost field, a stamp or number that does not read)
        // is left out; the rest of the log stays readable. The last line's
        // end leaves nothing after it.
        QStringView fields[4];
        int count = 0;
        for (QStringView f : line.tokenize(kStx)) {
            if (count == 4) {
                count = 5;
                break;
            }
            fields[count++] = f;
        }
        if (count != 4)
            continue;
        bool kindOk = false;
        bool numberOk = false;
        const qint64 kind = smallNumber(fields[1], false, &kindOk);
        const qint64 number = smallNumber(fields[2], true, &numberOk);
        if (!kindOk || kind > 255 || !numberOk || number < -32768 || number > 32767)
            continue;
        InfoLogEntry e;
        e.Stamp = stamps.read(fields[0]);
        if (!e.Stamp.isValid())
            continue;
        e.EntryType = static_cast<quint8>(kind);
        e.Number = static_cast<qint16>(number);
        e.Text = fields[3].toString();
        entries.append(std::move(e));
    }
    m_lineCount = entries.size();
    return entries;
}
