// The routines of UsefullRoutines that reach the file system, the clock, the
// sound output, the screen and the main window's status bar.
#include "core/UsefullRoutines.h"

#include "core/ErrorHandling.h"
#include "core/ShellView.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Sound.h"
#include "platform/SystemInfo.h"
#include "platform/TextCodec.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <cmath>
#include <utility>

namespace UsefullRoutines {
namespace {

FreeSpaceQuery g_freeSpaceQuery;

// The file system holding `path`: the path itself or, for a file or folder
// that does not exist yet, its nearest existing parent.
std::optional<qint64> storageFreeBytes(const QString& path)
{
    QString dir = QFileInfo(platform::normalizeSeparators(path)).absoluteFilePath();
    while (!QFileInfo::exists(dir)) {
        const QString parent = QFileInfo(dir).absolutePath();
        if (parent == dir)
            return std::nullopt;
        dir = parent;
    }
    const QStorageInfo storage(dir);
    if (!storage.isValid() || !storage.isReady())
        return std::nullopt;
    const qint64 available = storage.bytesAvailable();
    if (available < 0)
        return std::nullopt;
    return available;
}

} // namespace

QString AddBackslash(const QString& folder)
{
    if (folder.endsWith(u'\\') || folder.endsWith(u'/'))
        return folder;
    return folder + QDir::separator();
}

bool CheckFileExists(const QString& path)
{
    if (path.contains(QChar(u'\0'))) {
        // A path the file system cannot name at all.
        ErrorHandling::ShowProcedureError(QStringLiteral("CheckFileExists"), ErrorHandling::ErrBadFileName,
                                          ErrorHandling::errorDescription(ErrorHandling::ErrBadFileName), path);
        return false;
    }
    if (path.isEmpty())
        return false;
    return QFileInfo(platform::resolveCaseInsensitive(path)).isFile();
}

QString GetFileContent(const QString& path)
{
    if (!CheckFileExists(path))
        return QString();
    const QString resolved = platform::resolveCaseInsensitive(path);
    QFile file(resolved);
    QByteArray bytes;
    bool ok = file.open(QIODevice::ReadOnly);
    if (ok) {
        bytes = file.readAll();
        ok = file.error() == QFileDevice::NoError;
    }
    if (!ok) {
        const int number = ErrorHandling::fileErrorNumber(file);
        ErrorHandling::QueueProcedureError(QStringLiteral("GetFileContent"), number,
                                           ErrorHandling::errorDescription(number), path);
        return QString();
    }
    return platform::fromWindows1252(bytes);
}

void setFreeSpaceQuery(FreeSpaceQuery query)
{
    g_freeSpaceQuery = std::move(query);
}

qint64 GetFreeDiskSpaceKB(const QString& path)
{
    if (path.trimmed().isEmpty())
        return kFreeSpaceUnknown;
    const std::optional<qint64> bytes = g_freeSpaceQuery ? g_freeSpaceQuery(path) : storageFreeBytes(path);
    if (!bytes || *bytes < 0)
        return kFreeSpaceUnknown;
    return (*bytes + 512) / 1024;
}

void PlayWaveFile(const QString& fileName)
{
    if (!fileName.endsWith(QStringLiteral("WAV"), Qt::CaseInsensitive))
        return;
    const QString full = platform::dataFile(QCoreApplication::applicationDirPath(), fileName);
    if (!QFileInfo(full).isFile())
        return;
    // The player returns at once: waiting for the end of the sound would
    // freeze the window and the link pump meanwhile.
    if (platform::SoundPlayer* player = platform::soundPlayer())
        player->play(full);
}

void Wait(float seconds)
{
    // A monotonic clock, so a wait across midnight still ends on time.
    const platform::Clock& clock = platform::clock();
    const qint64 start = clock.monotonicMs();
    const qint64 span = static_cast<qint64>(std::llround(double(seconds) * 1000.0));
    while (clock.monotonicMs() - start < span) {
    }
}

void ShowStatus(const QString& text)
{
    Seam<ShellView>::get().setStatusBarText(platform::clock().now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral(": ")
                      + FlattenText(text));
}


double GetColorDepth()
{
    return std::pow(2.0, platform::systemInfo().colorDepthBits());
}

} // namespace UsefullRoutines
