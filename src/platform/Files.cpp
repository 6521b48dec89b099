#include "platform/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace platform {

QString normalizeSeparators(const QString& path)
{
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p;
}

namespace {

QString joined(const QString& current, const QString& name)
{
    if (current.isEmpty())
        return name;
    return current.endsWith(QLatin1Char('/')) ? current + name : current + QLatin1Char('/') + name;
}

// Calls `entry` with the name of every entry of `folder` as the directory
// holds it: one read of the directory, no sorting, no file information.
template <class F>
void forEachEntry(const QString& folder, F&& entry)
{
    DIR* d = ::opendir(QFile::encodeName(folder.isEmpty() ? QStringLiteral(".") : folder).constData());
    if (!d)
        return;
    while (const dirent* e = ::readdir(d)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0)
            continue;
        if (!entry(e))
            break;
    }
    ::closedir(d);
}

} // namespace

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
        const QString next = joined(current, parts[i]);
        if (!QFileInfo::exists(next))
            break;
        current = next;
    }
    // Match the remaining components case-insensitively, one read of each
    // folder. Of several names that differ only in case, the smallest by
    // bytes is taken, so the choice does not depend on the directory order.
    for (; i < parts.size(); ++i) {
        if (parts[i].isEmpty())
            continue;
        QByteArray found;
        forEachEntry(current, [&](const dirent* e) {
            const QByteArray name(e->d_name);
            if ((found.isEmpty() || name < found)
                && QFile::decodeName(name).compare(parts[i], Qt::CaseInsensitive) == 0)
                found = name;
            return true;
        });
        if (found.isEmpty())
            return p;
        current = joined(current, QFile::decodeName(found));
    }
    return current;
}

QSet<QString> lowerCaseFileNames(const QString& folder, const QString& prefix)
{
    QSet<QString> names;
    const QString base = folder.isEmpty() || folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    const QByteArray start = QFile::encodeName(prefix);
    forEachEntry(folder, [&](const dirent* e) {
        if (!start.isEmpty() && qstrnicmp(e->d_name, start.constData(), std::size_t(start.size())) != 0)
            return true;
        bool file = e->d_type == DT_REG;
        if (e->d_type != DT_REG && e->d_type != DT_DIR) {
            // A link or a file system that does not say: ask (rare).
            struct stat st {};
            file = ::stat(QFile::encodeName(base + QFile::decodeName(e->d_name)).constData(), &st) == 0
                && S_ISREG(st.st_mode);
        }
        if (file)
            names.insert(QFile::decodeName(e->d_name).toLower());
        return true;
    });
    return names;
}

QString dataFile(const QString& folder, const QString& name)
{
    QString f = normalizeSeparators(folder);
    if (!f.isEmpty() && !f.endsWith(QLatin1Char('/')))
        f += QLatin1Char('/');
    return resolveCaseInsensitive(f + normalizeSeparators(name));
}

QString ownFile(const QString& folder, const QString& name)
{
    QString f = resolveCaseInsensitive(folder);
    if (!f.isEmpty() && !f.endsWith(QLatin1Char('/')))
        f += QLatin1Char('/');
    return f + name;
}

bool replaceFileAtomically(const QString& target, const QByteArray& contents,
                           const QString& sideCopy, QString* error)
{
    return replaceFileAtomically(target, std::vector<QByteArrayView> {QByteArrayView(contents)}, sideCopy, error);
}

namespace {

// Writes all of `size` bytes at `data` to `fd`; false with errno set.
bool writeAll(int fd, const char* data, qint64 size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(std::min<qint64>(size, qint64(1) << 30)));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

bool isOutOfRoom(int error)
{
    return error == ENOSPC || error == EDQUOT || error == EFBIG || error == EIO;
}

} // namespace

bool writeSideCopy(const QString& target, const std::vector<QByteArrayView>& pieces, const QString& sideCopy,
                   QString* error, const PieceSource& source)
{
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        QFile::remove(sideCopy);
        return false;
    };
    auto failErrno = [&] { return fail(QString::fromLocal8Bit(std::strerror(errno))); };
    // The file only holds the descriptor: every byte goes through it
    // directly, so the kernel's copies and the writes follow one another.
    QFile side(sideCopy);
    if (!side.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return fail(side.errorString());
    const int fd = side.handle();
    bool kernelCopies = source.fd >= 0 && source.bytes != nullptr;
    // Where a piece lies in the source file; -1 when it lies elsewhere.
    auto offsetInSource = [&](QByteArrayView piece) -> qint64 {
        const quintptr start = reinterpret_cast<quintptr>(source.bytes);
        const quintptr at = reinterpret_cast<quintptr>(piece.data());
        if (at < start || at - start > quintptr(source.size) || quintptr(piece.size()) > quintptr(source.size) - (at - start))
            return -1;
        return qint64(at - start);
    };
    for (const QByteArrayView piece : pieces) {
        qint64 done = 0;
        if (const qint64 offset = kernelCopies ? offsetInSource(piece) : -1; offset >= 0) {
            loff_t from = offset;
            while (done < piece.size()) {
                const ssize_t n = ::copy_file_range(source.fd, &from, fd, nullptr, size_t(piece.size() - done), 0);
                if (n > 0) {
                    done += n;
                    continue;
                }
                if (n < 0 && errno == EINTR)
                    continue;
                if (n < 0 && isOutOfRoom(errno))
                    return failErrno();
                // Not on this file system (or no progress): the rest is
                // written from memory, this piece and every later one.
                kernelCopies = false;
                break;
            }
        }
        if (!writeAll(fd, piece.data() + done, piece.size() - done))
            return failErrno();
    }
    if (::fsync(fd) != 0)
        return failErrno();
    // Keep the permissions of the file being replaced (logs stay 0600).
    struct stat st {};
    if (::stat(QFile::encodeName(target).constData(), &st) == 0)
        ::fchmod(fd, st.st_mode & 07777);
    side.close();
    return true;
}

bool replaceFileAtomically(const QString& target, const std::vector<QByteArrayView>& pieces,
                           const QString& sideCopy, QString* error, const PieceSource& source)
{
    if (!writeSideCopy(target, pieces, sideCopy, error, source))
        return false;
    if (!renameOver(sideCopy, target)) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(sideCopy);
        return false;
    }
    return true;
}

bool renameOver(const QString& from, const QString& to)
{
    // Below this the pages go in about a millisecond: not worth a thread.
    constexpr off_t kHeldFromBytes = 4 << 20;
    const QByteArray target = QFile::encodeName(to);
    int held = -1;
    struct stat st {};
    if (::stat(target.constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= kHeldFromBytes)
        held = ::open(target.constData(), O_RDONLY | O_CLOEXEC);
    const bool renamed = std::rename(QFile::encodeName(from).constData(), target.constData()) == 0;
    const int error = errno;
    if (held >= 0) {
        try {
            std::thread([held] { ::close(held); }).detach();
        } catch (const std::system_error&) {
            ::close(held);
        }
    }
    errno = error;
    return renamed;
}

namespace {

FileStamp stampOf(const struct stat& st)
{
    FileStamp s;
    s.device = quint64(st.st_dev);
    s.inode = quint64(st.st_ino);
    s.size = qint64(st.st_size);
    s.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    s.changedNs = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    return s;
}

} // namespace

FileStamp fileStamp(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return stampOf(st);
}

bool isDiskFullError(const QString& errorText)
{
    for (int code : {ENOSPC, EDQUOT}) {
        const QString c = QString::fromLocal8Bit(std::strerror(code));
        if (!c.isEmpty() && errorText.contains(c, Qt::CaseInsensitive))
            return true;
    }
    return errorText.contains(QStringLiteral("No space left"), Qt::CaseInsensitive);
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
    FileStamp stamp;
    return readWholeFile(path, bytes, err, &stamp);
}

bool readWholeFile(const QString& path, QByteArray* bytes, int* err, FileStamp* stamp)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        *err = errno;
        return false;
    }
    // Read straight into a buffer of the file's size: a file of a hundred
    // megabytes read in small pieces spent seconds growing its copy. A file
    // that grows meanwhile is read to its end all the same.
    struct stat st {};
    qsizetype size = 0;
    if (::fstat(fd, &st) == 0) {
        *stamp = stampOf(st);
        if (S_ISREG(st.st_mode) && st.st_size > 0)
            size = qsizetype(st.st_size);
    }
    QByteArray out(size + 1, Qt::Uninitialized);
    qsizetype used = 0;
    for (;;) {
        if (used == out.size())
            out.resize(out.size() + std::max<qsizetype>(out.size() / 2, 16384));
        const ssize_t n = ::read(fd, out.data() + used, size_t(out.size() - used));
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            *err = errno;
            ::close(fd);
            return false;
        }
        used += n;
    }
    ::close(fd);
    out.truncate(used);
    *bytes = std::move(out);
    return true;
}

} // namespace platform
