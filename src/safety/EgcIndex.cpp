#include "safety/EgcIndex.h"

#include "core/ErrorHandling.h"
#include "core/FileHandling_DataFolders.h"
#include "messaging/FetchedFiles.h"
#include "platform/Files.h"
#include "platform/TextCodec.h"
#include "safety/CEGC.h"
#include "safety/EgcAlarm.h"

#include <QByteArrayView>
#include <QFile>
#include <QFileInfo>
#include <QVarLengthArray>

namespace {

const QString kIndexName = QStringLiteral("egc.idx");
const QString kCleanUpSide = QStringLiteral("egc.tmp");
const QString kRepairSide = QStringLiteral("EGC.BAK");
constexpr int kIndexFields = 12;

// The ":"-separated fields of an index line, as views into it (no copies:
// the clean-up reads every line of a long index).
using IndexFields = QVarLengthArray<QByteArrayView, 16>;

// `n` characters of `v` from `pos` (to its end for n < 0), clipped to it.
QByteArrayView part(QByteArrayView v, qsizetype pos, qsizetype n = -1)
{
    if (pos < 0 || pos > v.size())
        return QByteArrayView();
    if (n < 0 || pos + n > v.size())
        n = v.size() - pos;
    return v.sliced(pos, n);
}
IndexFields indexFields(QByteArrayView line)
{
    IndexFields f;
    qsizetype start = 0;
    for (;;) {
        const qsizetype colon = line.indexOf(':', start);
        if (colon < 0) {
            f.append(part(line, start));
            return f;
        }
        f.append(part(line, start, colon - start));
        start = colon + 1;
    }
}

int digitsValue(QByteArrayView s)
{
    if (s.isEmpty() || s.size() > 4)
        return -1;
    int v = 0;
    for (const char c : s) {
        if (c < '0' || c > '9')
            return -1;
        v = v * 10 + (c - '0');
    }
    return v;
}

// "yy-mm-dd hh:mm" (two-digit years: 81-99 are 19xx, 00-80 are 20xx) or with
// a four-digit year, as the number yyyymmddhhmm (ordered as the date-times
// are); -1 when it is no valid date-time.
qint64 dateTimeKey(QByteArrayView t)
{
    t = t.trimmed();
    const qsizetype d1 = t.indexOf('-');
    const qsizetype d2 = d1 < 0 ? -1 : t.indexOf('-', d1 + 1);
    const qsizetype sp = d2 < 0 ? -1 : t.indexOf(' ', d2 + 1);
    const qsizetype co = sp < 0 ? -1 : t.indexOf(':', sp + 1);
    if (co < 0)
        return -1;
    int year = digitsValue(part(t, 0, d1));
    const int month = digitsValue(part(t, d1 + 1, d2 - d1 - 1));
    const int day = digitsValue(part(t, d2 + 1, sp - d2 - 1));
    const int hour = digitsValue(part(t, sp + 1, co - sp - 1).trimmed());
    const QByteArrayView minText = part(t, co + 1);
    const int minute = digitsValue(minText);
    if (year < 0 || d1 > 4 || d2 - d1 != 3 || sp - d2 != 3 || minText.size() != 2 || hour < 0 || hour > 23
        || minute < 0 || minute > 59)
        return -1;
    if (d1 <= 2)
        year += year > 80 ? 1900 : 2000;
    if (!QDate(year, month, day).isValid())
        return -1;
    return (((qint64(year) * 100 + month) * 100 + day) * 100 + hour) * 100 + minute;
}

// ---- the index, read and written as bytes (Windows-1252 text) ---------------

// The index's lines without their line ends; the empty rest after the last
// line end is no line. False when the file cannot be read (missing included).
bool readIndexLines(const QString& path, QList<QByteArray>* lines, int* error)
{
    QByteArray bytes;
    int err = 0;
    if (!platform::readWholeFile(path, &bytes, &err)) {
        *error = ErrorHandling::fileErrorNumberFromErrno(err, path);
        return false;
    }
    lines->clear();
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        QByteArray line = bytes.mid(start, end - start);
        if (line.endsWith('\r'))
            line.chop(1);
        lines->append(line);
        start = end + 1;
    }
    return true;
}

// Replaces the index through its side copy; 0 or the error number.
int rewriteIndex(const QString& path, const QByteArray& contents, const QString& sideName)
{
    return FetchedFiles::replaceIndex(path, contents, platform::ownFile(Module1::gEgcDir, sideName));
}

} // namespace

namespace EgcIndex {

QString indexPath()
{
    return platform::dataFile(Module1::gEgcDir, kIndexName);
}

} // namespace EgcIndex

using EgcIndex::indexPath;

// ---- upkeep: clean-up and repair ------------------------------------------------------

QString CEGC::FindOldestEGC(quint8 priority, bool readOnly) const
{
    QByteArray bytes;
    int err = 0;
    if (!platform::readWholeFile(indexPath(), &bytes, &err))
        return QString();
    qint64 oldest = -1;
    QByteArrayView found;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        QByteArrayView line = part(bytes, start, end - start);
        start = end + 1;
        if (line.endsWith('\r'))
            line.chop(1);
        const IndexFields f = indexFields(line);
        if (f.size() < kIndexFields)
            continue;
        // "-1" (no log entry) fits no priority.
        const int p = digitsValue(f[3].trimmed());
        if (p < 0 || p > 255 || p != priority)
            continue;
        if (readOnly && f[10].trimmed().compare("YES", Qt::CaseInsensitive) != 0)
            continue;
        const qint64 at = dateTimeKey(f[5].toByteArray() + ':' + f[6].toByteArray());
        if (at < 0)
            continue;
        if (oldest < 0 || at < oldest) {
            oldest = at;
            found = f[11];
        }
    }
    return platform::fromWindows1252(found.toByteArray());
}

bool CEGC::DeleteEGC(const QString& storedFile)
{
    const QString path = indexPath();
    QList<QByteArray> lines;
    int error = 0;
    if (!QFileInfo::exists(path)) {
        lines.clear();
    } else if (!readIndexLines(path, &lines, &error)) {
        if (error != ErrorHandling::ErrDiskFull)
            Module1::gErrorLog->AddLine(ErrorHandling::procedureErrorText(QStringLiteral("cEGC.DeleteEGC"), error,
                                                                          ErrorHandling::errorDescription(error)));
        return false;
    }
    const QByteArray wanted = platform::toWindows1252(storedFile);
    QByteArray kept;
    kept.reserve(qsizetype(lines.size()) * 64);
    bool found = false;
    // Lines too short to be read are dropped with the rewrite.
    for (const QByteArray& line : std::as_const(lines)) {
        const IndexFields f = indexFields(line);
        if (f.size() < kIndexFields)
            continue;
        if (f[11] == wanted) {
            found = true;
            continue;
        }
        kept += line;
        kept += "\r\n";
    }
    // The line goes first, the file after it: a crash between the two
    // leaves a file without a line, which nothing shows or opens, never a
    // line without its file.
    const QString stored = storedFile.isEmpty() ? QString() : platform::dataFile(Module1::gEgcDir, storedFile);
    const bool isFile = !stored.isEmpty() && QFileInfo(stored).isFile();
    if (found) {
        error = rewriteIndex(path, kept, kCleanUpSide);
        // On a full disk the rewrite may need the room of the file itself:
        // emptied (not removed, so its line still names a file), it gives
        // that room back, and the rewrite is tried once more.
        if (error == ErrorHandling::ErrDiskFull && isFile && QFile::resize(stored, 0))
            error = rewriteIndex(path, kept, kCleanUpSide);
        if (error) {
            if (error != ErrorHandling::ErrDiskFull)
                Module1::gErrorLog->AddLine(ErrorHandling::procedureErrorText(
                    QStringLiteral("cEGC.DeleteEGC"), error, ErrorHandling::errorDescription(error)));
            return false;
        }
    }
    if (isFile)
        QFile::remove(stored);
    if (!found)
        return false;
    egcViewRows().refillIfShown();
    return true;
}

bool CEGC::Clean(quint8 priority, bool readOnly)
{
    const QString oldest = FindOldestEGC(priority, readOnly);
    return !oldest.isEmpty() && DeleteEGC(oldest);
}

void CEGC::RepairEgcLog()
{
    if (m_logWhole && m_repairLogsOwed > 0)
        --m_repairLogsOwed;
    // Without a log there is nothing to complete the lines from.
    if (!m_logLoaded)
        return;
    QList<QByteArray> lines;
    int error = 0;
    if (!readIndexLines(indexPath(), &lines, &error))
        return;
    QList<QByteArray> names;
    for (const QByteArray& line : std::as_const(lines)) {
        const QList<QByteArray> f = line.split(':');
        if (f.size() >= kIndexFields && f[1] == "Unk")
            names << f[0];
    }
    if (names.isEmpty()) {
        m_repairLogsOwed = 0;
        return;
    }
    int repaired = 0;
    QList<qint32> alarms;
    for (const QByteArray& n : std::as_const(names)) {
        const QString name = platform::fromWindows1252(n);
        for (const TEgcLogEntry& e : std::as_const(m_log)) {
            if (e.FileName == name) {
                const int done = UpdateIndexFile(e);
                repaired += done;
                // Its priority is known only now: an urgent or distress
                // EGC alarms now, as it would have when it was stored.
                if (done && (e.Priority == 2 || e.Priority == 3) && !alarmedWhenStored(e))
                    alarms << e.Priority;
                break;
            }
        }
    }
    if (repaired == names.size())
        m_repairLogsOwed = 0;
    if (repaired > 0)
        egcViewRows().refillIfShown();
    for (const qint32 priority : std::as_const(alarms))
        egcAlarm().raise(qint16(priority));
}

QString CEGC::alarmKey(const QString& name, const QString& date, const QString& time)
{
    return name + QLatin1Char(' ')
           + EgcStore::indexDateTime(date + QLatin1Char(' ') + time).toString(QStringLiteral("yyyyMMddhhmm"));
}

bool CEGC::alarmedWhenStored(const TEgcLogEntry& entry)
{
    const auto it = m_alarmedUnk.constFind(alarmKey(entry.FileName, entry.Date, entry.Time));
    if (it == m_alarmedUnk.cend())
        return false;
    const bool alarmed = it.value() >= entry.Priority;
    m_alarmedUnk.erase(it);
    return alarmed;
}

int CEGC::UpdateIndexFile(const TEgcLogEntry& entry)
{
    const QString path = indexPath();
    QString lastFile = path;
    QList<QByteArray> lines;
    int error = 0;
    bool replaced = false;
    if (readIndexLines(path, &lines, &error)) {
        const QByteArray name = platform::toWindows1252(entry.FileName);
        QByteArray out;
        out.reserve(qsizetype(lines.size()) * 64);
        // The transceiver reuses its file numbers: a line that has the
        // listed date and time of its EGC is completed only from a log
        // entry of that date and time, not from a later EGC of that number.
        const qint64 entryAt = dateTimeKey(platform::toWindows1252(entry.Date + QLatin1Char(' ') + entry.Time));
        const auto sameEgc = [&](const QList<QByteArray>& f) {
            const qint64 lineAt = dateTimeKey(f[5] + ':' + f[6]);
            return lineAt < 0 || entryAt < 0 || lineAt == entryAt;
        };
        for (const QByteArray& line : std::as_const(lines)) {
            QList<QByteArray> f = line.split(':');
            if (!replaced && f.size() >= kIndexFields && f[0] == name && f[1] == "Unk" && sameEgc(f)) {
                f[1] = QByteArray::number(entry.Les);
                f[2] = QByteArray::number(entry.Service);
                f[3] = QByteArray::number(entry.Priority);
                f[4] = QByteArray::number(entry.Bits);
                f[5] = platform::toWindows1252(FetchedFiles::indexField(entry.Date) + QLatin1Char(' ')
                                               + entry.Time.left(2));
                f[6] = platform::toWindows1252(entry.Time.mid(3, 2));
                f[7] = QByteArray::number(entry.Size);
                f[8] = QByteArray::number(entry.RefNo);
                f[9] = platform::toWindows1252(FetchedFiles::indexField(entry.Routing));
                out += f.join(':');
                replaced = true;
            } else {
                out += line;
            }
            out += "\r\n";
        }
        if (!replaced)
            return 0;
        lastFile = platform::ownFile(Module1::gEgcDir, kRepairSide);
        error = rewriteIndex(path, out, kRepairSide);
    }
    if (!error)
        return 1;
    if (m_inReply)
        ErrorHandling::QueueProcedureError(QStringLiteral("UpdateIndexFile"), error,
                                           ErrorHandling::errorDescription(error), lastFile);
    else
        ErrorHandling::ShowProcedureError(QStringLiteral("UpdateIndexFile"), error,
                                          ErrorHandling::errorDescription(error), lastFile);
    return 0;
}

namespace DiskCleanUp {

bool CleanUp(quint8 level)
{
    CEGC& egc = *Module1::gEGC;
    for (quint8 p = 0; p <= qMin<quint8>(level, 3); ++p) {
        if (egc.Clean(p, false))
            return true;
    }
    return false;
}

} // namespace DiskCleanUp

namespace EgcStore {

QDateTime indexDateTime(const QString& text)
{
    const qint64 key = dateTimeKey(platform::toWindows1252(text));
    if (key < 0)
        return QDateTime();
    return QDateTime(QDate(int(key / 100000000), int(key / 1000000 % 100), int(key / 10000 % 100)),
                     QTime(int(key / 100 % 100), int(key % 100)));
}

} // namespace EgcStore
