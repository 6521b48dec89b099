/*
 * Checks where the settings file lies, who may read it and that values survive a reopening, then
 * how a COM port number becomes a device path.
 */
#include "platform/RegistryStore.h"
#include "platform/SerialDevice.h"
#include "support/QtPrinters.h"
#include "support/TempDataFolder.h"

#include <QFile>

#include <sys/stat.h>

#include <gtest/gtest.h>

using testing_support::DataFolderTest;

TEST_F(DataFolderTest, RegistryLivesUnderXdgConfigHomeReadableByOwnerOnly)
{
    const QString path = platform::IniRegistryStore::defaultPath();
    EXPECT_EQ(path, data.configHome() + QStringLiteral("/Kestrova/Kestrova.conf"));
    {
        // The block ends this store's life before the file is examined, so the second store has to
        // find the value on disk.
        platform::IniRegistryStore store(path);
        store.setValue(QStringLiteral("Config"), QStringLiteral("Remote/Password"), QStringLiteral("A1B2"));
    }
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    // The mask drops the file-type bits and leaves the permissions.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    platform::IniRegistryStore again(path);
    EXPECT_EQ(again.value(QStringLiteral("Config"), QStringLiteral("Remote/Password")), QStringLiteral("A1B2"));
    const auto all = again.allValues(QStringLiteral("Config"));
    ASSERT_EQ(all.size(), 1);
    // The slash is part of the key, which comes back whole.
    EXPECT_EQ(all[0].first, QStringLiteral("Remote/Password"));
    again.deleteSection(QStringLiteral("Config"));
    EXPECT_FALSE(again.contains(QStringLiteral("Config"), QStringLiteral("Remote/Password")));
}

TEST(ComPortDevice, EnvironmentOverridesTheTtySDevice)
{
    qunsetenv("KESTROVA_COM3");
    // COM numbers start at 1 and ttyS numbers at 0, so 3 gives ttyS2.
    EXPECT_EQ(platform::comPortDevice(3), QStringLiteral("/dev/ttyS2"));
    qputenv("KESTROVA_COM3", "/dev/pts/7");
    EXPECT_EQ(platform::comPortDevice(3), QStringLiteral("/dev/pts/7"));
    qunsetenv("KESTROVA_COM3");
}
