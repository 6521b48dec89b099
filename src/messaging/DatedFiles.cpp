#include "messaging/DatedFiles.h"

#include "core/UsefullRoutines.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/TextCodec.h"

#include <QFile>
#include <QFileInfo>

#include <limits>

namespace Module1 {

QString NewDatedFileName(const QString& folder, const QString& extension)
{
    // The date is taken once, so a search that runs across midnight still
    // returns a name of one day.
    const QString day = platform::clock().now().date().toString(QStringLiteral("yyMMdd"));
    const QString base = UsefullRoutines::AddBackslash(folder);
    // The stored counter was a 16-bit number; past its range there is no name.
    for (int counter = 1; counter <= std::numeric_limits<qint16>::max(); ++counter) {
        const QString digits = counter < 10 ? QStringLiteral("0") + QString::number(counter) : QString::number(counter);
        const QString candidate = day + digits + QLatin1Char('.') + extension;
        if (!UsefullRoutines::CheckFileExists(base + candidate))
            return candidate;
    }
    return QString();
}

bool AppendLineToFile(const QString& path, const QString& line)
{
    const QString resolved = platform::resolveCaseInsensitive(path);
    QFile file(resolved);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Append))
        return false;
    QByteArray bytes;
    const qint64 size = file.size();
    if (size > 0) {
        // Append mode writes at the end whatever the position; reading the last
        // byte needs a seek of its own.
        if (!file.seek(size - 1))
            return false;
        char last = 0;
        if (file.read(&last, 1) != 1)
            return false;
        if (last != '\n')
            bytes += "\r\n";
    }
    QString flat = line;
    flat.replace(QLatin1Char('\r'), QLatin1Char(' '));
    flat.replace(QLatin1Char('\n'), QLatin1Char(' '));
    bytes += platform::toWindows1252(flat);
    bytes += "\r\n";
    if (file.write(bytes) != bytes.size())
        return false;
    return file.flush();
}

} // namespace Module1
