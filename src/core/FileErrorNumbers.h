#pragma once
// The classic file-error numbers the error boxes and their advice texts
// (ErrorHandling::GetFileErrorText) are keyed on, and how a failure of our
// own file code maps onto them.
#include <QDir>
#include <QFileInfo>
#include <QString>

#include <cerrno>
#include <cstring>

namespace fileErrors {

inline constexpr int kBadFileName = 52;
inline constexpr int kFileNotFound = 53;
inline constexpr int kFileAlreadyExists = 58;
inline constexpr int kDiskFull = 61;
inline constexpr int kPermissionDenied = 70;
inline constexpr int kPathFileAccess = 75;
inline constexpr int kPathNotFound = 76;

inline QString description(int number)
{
    switch (number) {
    case kBadFileName:
        return QStringLiteral("Bad file name or number");
    case kFileNotFound:
        return QStringLiteral("File not found");
    case kFileAlreadyExists:
        return QStringLiteral("File already exists");
    case kDiskFull:
        return QStringLiteral("Disk full");
    case kPermissionDenied:
        return QStringLiteral("Permission denied");
    case kPathNotFound:
        return QStringLiteral("Path not found");
    default:
        return QStringLiteral("Path/File access error");
    }
}

// A path the file system cannot name at all.
inline bool isBadName(const QString& path)
{
    return path.isEmpty() || path.contains(QChar(u'\0'));
}

// The file functions report errno texts (Qt's own wording or the C
// library's); a full disk or an exhausted quota is told apart by them.
inline bool isDiskFullText(const QString& errorText)
{
    for (int code : {ENOSPC, EDQUOT}) {
        const QString c = QString::fromLocal8Bit(std::strerror(code));
        if (!c.isEmpty() && errorText.contains(c, Qt::CaseInsensitive))
            return true;
    }
    return errorText.contains(QStringLiteral("No space left"), Qt::CaseInsensitive)
           || errorText.contains(QStringLiteral("quota exceeded"), Qt::CaseInsensitive);
}

// The number for a file that could not be opened for reading.
inline int forRead(const QString& resolvedPath)
{
    const QFileInfo fi(resolvedPath);
    if (!fi.exists())
        return fi.absoluteDir().exists() ? kFileNotFound : kPathNotFound;
    if (!fi.isReadable())
        return kPermissionDenied;
    return kPathFileAccess;
}

// The number for a file that could not be created or replaced.
inline int forWrite(const QString& resolvedPath)
{
    const QFileInfo fi(resolvedPath);
    const QFileInfo dir(fi.absolutePath());
    if (!dir.isDir())
        return kPathNotFound;
    if (!dir.isWritable() || (fi.exists() && !fi.isWritable()))
        return kPermissionDenied;
    return kPathFileAccess;
}

} // namespace fileErrors
