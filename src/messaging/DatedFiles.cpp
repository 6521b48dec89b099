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
    auto candidate = [&](int counter) {
        const QString digits = counter < 10 ? QStringLiteral("0") + QString::number(counter) : QString::number(counter);
        return day + digits + QLatin1Char('.') + extension;
    };
    // The stored counter was a 16-bit number; past its range there is no name.
    const int last = std::numeric_limits<qint16>::max();
    if (folder.contains(QChar(u'\0'))) {
        // A folder the file system cannot name: each test reports it as before.
        for (int counter = 1; counter <= last; ++counter) {
            if (!UsefullRoutines::CheckFileExists(base + candidate(counter)))
                return candidate(counter);
        }
        return QString();
    }
    // Names in the folder may be in any case; the folder is read once, not
    // once per candidate (a busy folder holds 100,000 files).
    const QSet<QString> taken =
        platform::lowerCaseFileNames(platform::resolveCaseInsensitive(platform::normalizeSeparators(base)), day);
    for (int counter = 1; counter <= last; ++counter) {
        const QString name = candidate(counter);
        if (!taken.contains(name.toLower()))
            return name;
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
