#include "core/ErrorHandling.h"

#include "core/MessageQueue.h"
#include "platform/MessageBoxes.h"

#include <QFileInfo>

#include <cerrno>
#include <QStorageInfo>

namespace ErrorHandling {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString errorCaption(int number)
{
    return QStringLiteral("Error ") + QString::number(number);
}

// Why an open, rename or remove on `path` failed, judged from what is there.
int numberFromPath(const QString& path)
{
    const QFileInfo file(path);
    const QFileInfo folder(file.absolutePath());
    if (!folder.isDir())
        return ErrPathNotFound;
    if (!file.exists())
        return folder.isWritable() ? ErrFileNotFound : ErrPermissionDenied;
    if (file.isDir())
        return ErrPathFileAccess;
    if (!file.isReadable() || !file.isWritable())
        return ErrPermissionDenied;
    return ErrPathFileAccess;
}

bool storageIsFull(const QString& path)
{
    const QStorageInfo storage(QFileInfo(path).absolutePath());
    return storage.isValid() && storage.bytesAvailable() == 0;
}

} // namespace

QString GetFileErrorText(int number, const QString& fileName)
{
    switch (number) {
    case ErrDiskFull:
        return QStringLiteral("Could not save the file '") + fileName + QStringLiteral("'.") + kCrLf
               + QStringLiteral("Message not saved due to very low disk space. Information was lost. ") + kCrLf
               + QStringLiteral("Please provide more space on the disk drive immediately by removing unused files.");
    case ErrPermissionDenied:
    case ErrPathFileAccess:
    case ErrPathNotFound:
        return QStringLiteral("Could not open the file '") + fileName + QStringLiteral("'.") + kCrLf
               + QStringLiteral("Please make sure you have write access to this directory and file, "
                                "and that the file is not opened by another process.");
    default:
        return QString();
    }
}

bool ShowReplyError(const QString& reply, QObject* owner, const QString& title, const QString& leadText)
{
    // The presenter parents the box on the active window, which is the owner
    // whenever a reply is being dispatched.
    Q_UNUSED(owner);
    const qsizetype at = reply.indexOf(kCrLf + QStringLiteral("ERROR"));
    if (at < 0)
        return false;
    const qsizetype start = at + kCrLf.size();
    const qsizetype end = reply.indexOf(kCrLf, start);
    // A reply cut short after its ERROR line: the rest of it is the line.
    const QString line = end < 0 ? reply.mid(start) : reply.mid(start, end - start);
    platform::msgBox(line + kCrLf + kCrLf + leadText, platform::MbOkOnly, title + QStringLiteral(" Error"));
    return true;
}

QString procedureErrorText(const QString& procedure, int number, const QString& description,
                           const QString& fileName, const QString& closing)
{
    return QStringLiteral("(") + procedure + QStringLiteral(") Error '") + QString::number(number)
           + QStringLiteral("': ") + description + QStringLiteral(".") + kCrLf
           + GetFileErrorText(number, fileName.isEmpty() ? QStringLiteral("<Unknown file name>") : fileName)
           + closing;
}

void ShowProcedureError(const QString& procedure, int number, const QString& description,
                        const QString& fileName, const QString& closing)
{
    platform::msgBox(procedureErrorText(procedure, number, description, fileName, closing), platform::MbOkOnly,
                     errorCaption(number));
}

void QueueProcedureError(const QString& procedure, int number, const QString& description,
                         const QString& fileName, const QString& closing)
{
    Module1::QueueMessageBox(procedureErrorText(procedure, number, description, fileName, closing),
                             errorCaption(number));
}

QString diskFullText(const QString& procedure, const QString& closing)
{
    QString text = QStringLiteral("(") + procedure + QStringLiteral(") Error: Not enough disk space.");
    if (!closing.isEmpty())
        text += kCrLf + closing;
    return text;
}

void ShowDiskFullError(const QString& procedure, const QString& closing)
{
    platform::msgBox(diskFullText(procedure, closing), platform::MbOkOnly, errorCaption(ErrDiskFull));
}

int fileErrorNumber(QFileDevice::FileError error, const QString& path)
{
    switch (error) {
    case QFileDevice::NoError:
        return 0;
    case QFileDevice::ResourceError:
        // What Qt reports when a write finds no space left on the device.
        return ErrDiskFull;
    case QFileDevice::PermissionsError:
        return ErrPermissionDenied;
    case QFileDevice::WriteError:
    case QFileDevice::ResizeError:
    case QFileDevice::FatalError:
        return !path.isEmpty() && storageIsFull(path) ? ErrDiskFull : ErrDeviceIo;
    case QFileDevice::ReadError:
    case QFileDevice::PositionError:
        return ErrDeviceIo;
    case QFileDevice::OpenError:
    case QFileDevice::RenameError:
    case QFileDevice::RemoveError:
    case QFileDevice::CopyError:
        return path.isEmpty() ? ErrPathFileAccess : numberFromPath(path);
    default:
        return ErrPathFileAccess;
    }
}

int fileErrorNumber(const QFileDevice& file)
{
    return fileErrorNumber(file.error(), file.fileName());
}

int fileErrorNumberFromErrno(int err, const QString& path)
{
    switch (err) {
    case ENOENT:
        return QFileInfo(QFileInfo(path).absolutePath()).isDir() ? ErrFileNotFound : ErrPathNotFound;
    case ENOTDIR:
        return ErrPathNotFound;
    case EACCES:
    case EPERM:
        return ErrPermissionDenied;
    case EISDIR:
        return ErrPathFileAccess;
    default:
        return ErrDeviceIo;
    }
}

QString errorDescription(int number)
{
    switch (number) {
    case ErrBadFileName:
        return QStringLiteral("Bad file name or number");
    case ErrFileNotFound:
        return QStringLiteral("File not found");
    case ErrDeviceIo:
        return QStringLiteral("Device I/O error");
    case ErrFileAlreadyExists:
        return QStringLiteral("File already exists");
    case ErrDiskFull:
        return QStringLiteral("Disk full");
    case ErrTooManyFiles:
        return QStringLiteral("Too many files");
    case ErrPermissionDenied:
        return QStringLiteral("Permission denied");
    case ErrPathFileAccess:
        return QStringLiteral("Path/File access error");
    case ErrPathNotFound:
        return QStringLiteral("Path not found");
    default:
        return QStringLiteral("Application-defined or object-defined error");
    }
}

} // namespace ErrorHandling
