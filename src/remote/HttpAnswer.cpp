#include "remote/HttpAnswer.h"

#include <QFile>

#include <atomic>
#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

namespace {

std::atomic<qint64> gBytesInFiles {0};

// A file open for writing in `folder` that has no name (or lost it at once),
// so that nothing is left behind whatever happens to the program; -1 when
// none can be made.
int unnamedFile(const QString& folder)
{
    const QByteArray path = QFile::encodeName(folder);
    int fd = ::open(path.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0)
        return fd;
    // A file system without unnamed files: a name, removed at once.
    QByteArray name = path + "/.answer-XXXXXX";
    fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd >= 0)
        ::unlink(name.constData());
    return fd;
}

bool writeAll(int fd, const QByteArray& bytes)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0) {
            done += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        return false;
    }
    return true;
}

} // namespace

struct HttpAnswer::File {
    File(int descriptor, qint64 bytes)
        : fd(descriptor)
        , size(bytes)
    {
    }
    ~File()
    {
        ::close(fd);
        gBytesInFiles -= size;
    }
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    int fd;
    qint64 size;
};

HttpAnswer HttpAnswer::keptSmall(QByteArray bytes, const QString& folder, qint64 fileFrom, int fdCeiling)
{
    const qint64 size = bytes.size();
    if (size < fileFrom || folder.isEmpty())
        return HttpAnswer(std::move(bytes));
    // Counted before it is written, so that two answers made at once cannot
    // both pass the limit.
    if (gBytesInFiles.fetch_add(size) + size > kMaxFileBytes) {
        gBytesInFiles -= size;
        return HttpAnswer(std::move(bytes));
    }
    const int fd = unnamedFile(folder);
    if (fd < 0 || fd >= fdCeiling || !writeAll(fd, bytes)) {
        if (fd >= 0)
            ::close(fd);
        gBytesInFiles -= size;
        return HttpAnswer(std::move(bytes));
    }
    HttpAnswer answer;
    answer.m_file = std::make_shared<const File>(fd, size);
    return answer;
}

qint64 HttpAnswer::size() const
{
    return m_file ? m_file->size : m_bytes.size();
}

int HttpAnswer::fd() const
{
    return m_file ? m_file->fd : -1;
}

QByteArray HttpAnswer::release()
{
    m_file.reset();
    return std::exchange(m_bytes, QByteArray());
}

qint64 HttpAnswer::bytesInFiles()
{
    return gBytesInFiles;
}
