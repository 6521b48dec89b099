#include "platform/InstanceLock.h"

#include "platform/Files.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

InstanceLock::InstanceLock(const QString& path)
    : m_lock(std::make_unique<QLockFile>(path))
{
    m_lock->setStaleLockTime(0);
}

InstanceLock::~InstanceLock() = default;

QString InstanceLock::defaultPath()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    return dir + QStringLiteral("/kestrova-%1.lock").arg(qEnvironmentVariable("USER", QStringLiteral("user")));
}

bool InstanceLock::tryLock()
{
    return m_lock->tryLock(0);
}

void InstanceLock::unlock()
{
    m_lock->unlock();
}

// ---- DataFolderLock ----

DataFolderLock::DataFolderLock(const QString& folder)
    : m_folder(folder)
{
}

DataFolderLock::~DataFolderLock()
{
    unlock();
}

QString DataFolderLock::pathFor(const QString& folder)
{
    return dataFile(folder, kFileName);
}

DataFolderLock::Result DataFolderLock::tryLock()
{
    if (m_fd >= 0)
        return Result::Locked;
    const QByteArray path = QFile::encodeName(pathFor(m_folder));
    // Not inherited by programs started from here, or they would keep the
    // folder locked after this one ends. Another user's lock file may be
    // open for reading only, which is all flock needs.
    int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return Result::Unusable;
    int result;
    do {
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        const bool inUse = errno == EWOULDBLOCK;
        ::close(fd);
        return inUse ? Result::InUse : Result::Unusable;
    }
    m_fd = fd;
    return Result::Locked;
}

void DataFolderLock::unlock()
{
    if (m_fd < 0)
        return;
    // Closing the only descriptor of the open file releases the lock. The
    // file stays: removing it could let two programs lock two different files
    // of the same name.
    ::close(m_fd);
    m_fd = -1;
}

} // namespace platform
