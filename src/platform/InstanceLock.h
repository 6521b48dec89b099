#pragma once
// One running program per user, and one per data folder.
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

// The per-user lock does not see a second login session, or a shell without a
// runtime folder, starting the program on the same data folder; two programs
// on one folder rewrite the same files through the same side copies and lose
// each other's updates. This lock is taken on a file inside the data folder
// itself (flock). It belongs to the open file, not to the process: a second
// object in the same process is refused as a second process is, and the lock
// goes away with the process however it ends.
class DataFolderLock {
public:
    static inline const QString kFileName = QStringLiteral("Kestrova.lock");

    explicit DataFolderLock(const QString& folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    enum class Result {
        Locked,    // this object holds the folder
        InUse,     // another program holds it
        Unusable,  // no lock file can be opened there (a read-only folder)
    };
    Result tryLock();
    void unlock();

    QString folder() const { return m_folder; }
    // The lock file of a folder.
    static QString pathFor(const QString& folder);

private:
    QString m_folder;
    int m_fd = -1;
};

} // namespace platform
