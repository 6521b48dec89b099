#include "link/cInfoLog.h"

#include "core/CConfiguration.h"
#include "core/ErrorHandling.h"
#include "core/Logs.h"
#include "core/MessageQueue.h"
#include "core/UsefullRoutines.h"
#include "platform/Files.h"
#include "platform/TextCodec.h"

#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>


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

    QStringList lines = content.split(QLatin1String("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the line end of the last entry
    for (const QString& line : lines) {
        // A damaged line (a lost field, a stamp or number that does not read)
        // is left out; the rest of the log stays readable.
        const QStringList fields = line.split(kStx);
        if (fields.size() != 4)
            continue;
        InfoLogEntry e;
        e.Stamp = QDateTime::fromString(fields[0], kStampFormat);
        bool kindOk = false;
        bool numberOk = false;
        const uint kind = fields[1].toUInt(&kindOk);
        const int number = fields[2].toInt(&numberOk);
        if (!e.Stamp.isValid() || !kindOk || kind > 255 || !numberOk || number < -32768 || number > 32767)
            continue;
        e.EntryType = static_cast<quint8>(kind);
        e.Number = static_cast<qint16>(number);
        e.Text = fields[3];
        entries.append(e);
    }
    m_lineCount = entries.size();
    return entries;
}
