#pragma once
// One running program per user.
#include <QString>

#include <memory>

class QLockFile;

namespace platform {

class InstanceLock {
public:
    // `path` defaults to a lock file in the user's runtime folder.
    explicit InstanceLock(const QString& path = defaultPath());
    ~InstanceLock();
    static QString defaultPath();
    // True when this process now holds the lock (no other instance runs).
    bool tryLock();
    void unlock();

private:
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace platform
