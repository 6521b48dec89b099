#include "platform/InstanceLock.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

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

} // namespace platform
