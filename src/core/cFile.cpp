#include "core/cFile.h"

#include "core/ErrorHandling.h"
#include "core/FileErrorNumbers.h"
#include "core/MessageQueue.h"
#include "platform/Files.h"
#include "platform/TextCodec.h"

#include <QFile>
#include <QFileInfo>

namespace {

void reportSaveFailure(const QString& path, int number, const QString& detail)
{
    QString text;
    if (number == fileErrors::kDiskFull || fileErrors::isDiskFullText(detail)) {
        number = fileErrors::kDiskFull;
        text = QStringLiteral("(cFile.Save) Error: Not enough disk space.\r\nDue to this error, the file %1 can not be saved.")
                   .arg(path);
    } else {
        text = QStringLiteral("(cFile.Save) Error '%1': %2.\r\n")
                   .arg(number)
                   .arg(fileErrors::description(number))
               + ErrorHandling::GetFileErrorText(number, path);
    }
    Module1::QueueMessageBox(text, QStringLiteral("Error %1").arg(number));
}

} // namespace

bool cFile::Load(const QString& path, QString& text) const
{
    if (fileErrors::isBadName(path))
        return false;
    QFile file(platform::resolveCaseInsensitive(path));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError || bytes.isEmpty())
        return false;
    text = platform::fromWindows1252(bytes);
    return true;
}

bool cFile::Save(const QString& path, const QString& text, bool overwrite) const
{
    if (fileErrors::isBadName(path)) {
        reportSaveFailure(path, fileErrors::kBadFileName, QString());
        return false;
    }
    // An existing file under another letter case is the same file.
    const QString target = platform::resolveCaseInsensitive(path);
    const QFileInfo info(target);
    if (info.exists() && (!overwrite || info.isDir())) {
        reportSaveFailure(path, info.isDir() ? fileErrors::kPathFileAccess : fileErrors::kFileAlreadyExists, QString());
        return false;
    }
    QString error;
    if (!platform::replaceFileAtomically(target, platform::toWindows1252(text), target + QStringLiteral(".tmp"), &error)) {
        reportSaveFailure(path, fileErrors::forWrite(target), error);
        return false;
    }
    return true;
}

bool cFile::FileExists(const QString& path) const
{
    if (fileErrors::isBadName(path))
        return false;
    return QFileInfo(platform::resolveCaseInsensitive(path)).isFile();
}
