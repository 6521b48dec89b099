#include "platform/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

QString normalizeSeparators(const QString& path)
{
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p;
}

QString resolveCaseInsensitive(const QString& path)
{
    const QString p = normalizeSeparators(path);
    if (p.isEmpty() || QFileInfo::exists(p))
        return p;

    QStringList parts = p.split(QLatin1Char('/'));
    const bool absolute = p.startsWith(QLatin1Char('/'));
    QString current = absolute ? QStringLiteral("/") : QString();
    int i = absolute ? 1 : 0;
    // Walk down while the spelled path exists.
    for (; i < parts.size(); ++i) {
        if (parts[i].isEmpty())
            continue;
        const QString next = current.isEmpty() ? parts[i]
                             : (current.endsWith(QLatin1Char('/')) ? current + parts[i] : current + QLatin1Char('/') + parts[i]);
        if (!QFileInfo::exists(next))
            break;
        current = next;
    }
    // Match the remaining components case-insensitively.
    for (; i < parts.size(); ++i) {
        if (parts[i].isEmpty())
            continue;
        QDir dir(current.isEmpty() ? QStringLiteral(".") : current);
        const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        QString found;
        for (const QString& e : entries) {
            if (e.compare(parts[i], Qt::CaseInsensitive) == 0) {
                found = e;
                break;
            }
        }
        if (found.isEmpty())
            return p;
        current = current.isEmpty() ? found
                  : (current.endsWith(QLatin1Char('/')) ? current + found : current + QLatin1Char('/') + found);
    }
    return current;
}

QString dataFile(const QString& folder, const QString& name)
{
    QString f = normalizeSeparators(folder);
    if (!f.isEmpty() && !f.endsWith(QLatin1Char('/')))
        f += QLatin1Char('/');
    return resolveCaseInsensitive(f + normalizeSeparators(name));
}

bool replaceFileAtomically(const QString& target, const QByteArray& contents,
                           const QString& sideCopy, QString* error)
{
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        QFile::remove(sideCopy);
        return false;
    };
    QFile side(sideCopy);
    if (!side.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return fail(side.errorString());
    if (side.write(contents) != contents.size())
        return fail(side.errorString());
    if (!side.flush())
        return fail(side.errorString());
    if (::fsync(side.handle()) != 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    // Keep the permissions of the file being replaced (logs stay 0600).
    struct stat st {};
    if (::stat(QFile::encodeName(target).constData(), &st) == 0)
        ::fchmod(side.handle(), st.st_mode & 07777);
    side.close();
    if (std::rename(QFile::encodeName(sideCopy).constData(), QFile::encodeName(target).constData()) != 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    return true;
}

bool restoreFromSideCopy(const QString& target, const QString& sideCopy)
{
    if (QFileInfo::exists(target) || !QFileInfo::exists(sideCopy))
        return false;
    return std::rename(QFile::encodeName(sideCopy).constData(), QFile::encodeName(target).constData()) == 0;
}

void ensureOwnerOnlyFile(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (fd >= 0)
        ::close(fd);
}

} // namespace platform

namespace platform {

bool readWholeFile(const QString& path, QByteArray* bytes, int* err)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        *err = errno;
        return false;
    }
    QByteArray out;
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            *err = errno;
            ::close(fd);
            return false;
        }
        out.append(buffer, n);
    }
    ::close(fd);
    *bytes = out;
    return true;
}

} // namespace platform
