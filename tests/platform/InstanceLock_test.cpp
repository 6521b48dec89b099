#include "platform/InstanceLock.h"
#include "support/TempDataFolder.h"

#include <QFile>

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using platform::DataFolderLock;
using Result = DataFolderLock::Result;

// flock belongs to the open file: a second lock object in this process is
// refused just as a second program is.
TEST(DataFolderLock, SecondHolderOfTheFolderIsRefusedUntilTheFirstLetsGo)
{
    testing_support::TempDataFolder data;
    DataFolderLock first(data.path());
    DataFolderLock second(data.path());
    EXPECT_EQ(first.tryLock(), Result::Locked);
    EXPECT_EQ(second.tryLock(), Result::InUse);
    first.unlock();
    EXPECT_EQ(second.tryLock(), Result::Locked);
    EXPECT_TRUE(data.exists(DataFolderLock::kFileName));

    testing_support::TempDataFolder other;
    DataFolderLock elsewhere(other.path());
    EXPECT_EQ(elsewhere.tryLock(), Result::Locked);
}

TEST(DataFolderLock, FolderThatCannotHoldTheLockFileIsUnusable)
{
    testing_support::TempDataFolder data;
    DataFolderLock lock(data.file(QStringLiteral("no/such/folder")));
    EXPECT_EQ(lock.tryLock(), Result::Unusable);
}

// Another program holds the folder; when it dies, however it dies, the folder
// is free again.
TEST(DataFolderLock, FolderHeldByAnotherProcessIsInUseUntilItEnds)
{
    testing_support::TempDataFolder data;
    const QByteArray path = QFile::encodeName(DataFolderLock::pathFor(data.path()));
    int locked[2];
    ASSERT_EQ(::pipe(locked), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Only system calls here: the child of a Qt program.
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT, 0600);
        const char ok = (fd >= 0 && ::flock(fd, LOCK_EX) == 0) ? 'y' : 'n';
        if (::write(locked[1], &ok, 1) != 1)
            ::_exit(1);
        ::pause();
        ::_exit(0);
    }
    ::close(locked[1]);
    // Ended whatever the assertions below do.
    struct Reaper {
        pid_t pid;
        ~Reaper()
        {
            if (pid > 0) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, nullptr, 0);
            }
        }
    } reaper {child};
    char ok = 0;
    ASSERT_EQ(::read(locked[0], &ok, 1), 1);
    ::close(locked[0]);
    ASSERT_EQ(ok, 'y');

    DataFolderLock lock(data.path());
    EXPECT_EQ(lock.tryLock(), Result::InUse);

    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    reaper.pid = 0;
    EXPECT_EQ(lock.tryLock(), Result::Locked);
}

} // namespace
