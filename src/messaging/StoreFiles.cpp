/*
 * Splits a text file, read whole into memory, into lines, and gives file failures a classic error
 * number, for a failed rewrite by probing the path afterwards.
 */
#include "messaging/StoreFiles.h"

#include "core/ErrorHandling.h"
#include "platform/TextCodec.h"

#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

namespace storefiles {

bool readLines(const QString& path, QStringList* lines, int* errorNumber)
{
    // Cleared before anything can fail, so each false return leaves the list empty.
    lines->clear();
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        *errorNumber = ErrorHandling::fileErrorNumber(QFileDevice::OpenError, path);
        // A failure never comes back as 0: when the lookup finds no error, as it may for a path
        // that is a folder, the number becomes 75.
        if (*errorNumber == 0)
            *errorNumber = ErrorHandling::ErrPathFileAccess;
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        *errorNumber = ErrorHandling::fileErrorNumber(file);
        return false;
    }
    const QString text = platform::fromWindows1252(bytes);
    QString line;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines->append(line);
            line.clear();
            // CR LF is one break: "a", CR, LF, "b" gives two lines, where without the skip the LF
            // would add an empty one between them.
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else {
            line += c;
        }
    }
    if (!line.isEmpty())
        lines->append(line);
    return true;
}

int writeFailureNumber(const QString& path)
{
    using namespace ErrorHandling;
    const QFileInfo info(path);
    // The first test that holds decides, so a full disk is reported even when write access is
    // missing too.
    if (!QFileInfo(info.absolutePath()).isDir())
        return ErrPathNotFound;
    const QStorageInfo storage(info.absolutePath());
    if (storage.isValid() && storage.bytesAvailable() == 0)
        return ErrDiskFull;
    if (!QFileInfo(info.absolutePath()).isWritable() || (info.exists() && !info.isWritable()))
        return ErrPermissionDenied;
    return ErrPathFileAccess;
}

bool holdsLineBreak(const QString& text)
{
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
}

} // namespace storefiles
