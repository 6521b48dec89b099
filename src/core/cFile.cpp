/*
 * Loads and saves whole files as Windows-1252 text, resolving the letter case of the path before
 * touching the disk. Load fails silently, while Save sends each failure through reportSaveFailure,
 * which queues a message under an error number. numberForWrite works out that number from the
 * state of the target when the write gives no clearer cause.
 */
#include "core/cFile.h"

#include "core/ErrorHandling.h"
#include "core/MessageQueue.h"
#include "platform/Files.h"
#include "platform/TextCodec.h"

#include <QFile>
#include <QFileInfo>


namespace {

// An embedded zero character cannot be part of a file name.
bool isBadName(const QString& path)
{
    return path.isEmpty() || path.contains(QChar(u'\0'));
}

// Why a file could not be created or replaced, judged from what is there.
int numberForWrite(const QString& target)
{
    const QFileInfo file(target);
    const QFileInfo folder(file.absolutePath());
    // The folder's existence is tested first: a missing folder is not writable either and would
    // otherwise be reported as a permission error.
    if (!folder.isDir())
        return ErrorHandling::ErrPathNotFound;
    if (!folder.isWritable() || (file.exists() && !file.isWritable()))
        return ErrorHandling::ErrPermissionDenied;
    return ErrorHandling::ErrPathFileAccess;
}

void reportSaveFailure(const QString& path, int number)
{
    // A full disk gets its own text, naming the file that could not be saved.
    if (number == ErrorHandling::ErrDiskFull) {
        Module1::QueueMessageBox(ErrorHandling::diskFullText(QStringLiteral("cFile.Save"),
                                                             QStringLiteral("Due to this error, the file %1 can not be saved.").arg(path)),
                                 QStringLiteral("Error %1").arg(number));
        return;
    }
    ErrorHandling::QueueProcedureError(QStringLiteral("cFile.Save"), number, ErrorHandling::errorDescription(number), path);
}

} // namespace

bool cFile::Load(const QString& path, QString& text) const
{
    if (isBadName(path))
        return false;
    QFile file(platform::resolveCaseInsensitive(path));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    // The error is checked after reading because readAll can return part of a file. `text` is
    // assigned only once both tests pass.
    if (file.error() != QFileDevice::NoError || bytes.isEmpty())
        return false;
    text = platform::fromWindows1252(bytes);
    return true;
}

bool cFile::Save(const QString& path, const QString& text, bool overwrite) const
{
    if (isBadName(path)) {
        reportSaveFailure(path, ErrorHandling::ErrBadFileName);
        return false;
    }
    // An existing file under another letter case is the same file.
    const QString target = platform::resolveCaseInsensitive(path);
    const QFileInfo info(target);
    // A folder of that name is refused even with `overwrite`, and gets a different error number
    // than an existing file.
    if (info.exists() && (!overwrite || info.isDir())) {
        reportSaveFailure(path, info.isDir() ? ErrorHandling::ErrPathFileAccess : ErrorHandling::ErrFileAlreadyExists);
        return false;
    }
    QString error;
    if (!platform::replaceFileAtomically(target, platform::toWindows1252(text), target + QStringLiteral(".tmp"), &error)) {
        // The disk-full case is recognised from the error text, as numberForWrite looks only at
        // the folder and the file.
        reportSaveFailure(path, platform::isDiskFullError(error) ? int(ErrorHandling::ErrDiskFull) : numberForWrite(target));
        return false;
    }
    return true;
}

bool cFile::FileExists(const QString& path) const
{
    if (isBadName(path))
        return false;
    return QFileInfo(platform::resolveCaseInsensitive(path)).isFile();
}
