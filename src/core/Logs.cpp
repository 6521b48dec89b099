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
                               logfile::fixedStamp(platform::clock().now()) + QStringLiteral("  ") + text);
}
