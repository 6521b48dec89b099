/*
 * Checks how the link layer picks its COM port and line settings, and how it opens and probes a
 * port. The settings tests put at most one key into an in-memory table and then call the getter,
 * so a missing or unusable value shows the fallback. The opening tests place a fake serial device
 * behind LinkPort and read back what it recorded. Program state and the device pointer are global,
 * so they are reset or detached again when a test is done.
 */
#include "core/CConfiguration.h"
#include "core/FileHandling.h"
#include "link/Comm.h"
#include "link/LinkPort.h"
#include "shell/ProgramState.h"
#include "support/Fakes.h"
#include "support/QtPrinters.h"
#include "support/ScopedComPorts.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// A settings table in memory holding only the given COM keys.
class CommSettingsTest : public testing_support::DataFolderTest {
protected:
    void SetUp() override
    {
        Module1::ResetProgramState();
        Module1::gConfiguration->DataPath = data.path();
        // Starts from a present but empty table, which store() needs before it can append to it.
        FileHandling::gIniEntries = QList<IniEntry>();
    }
    void TearDown() override { Module1::ResetProgramState(); }
    // A nullopt value adds no entry at all, so the Missing rows test an absent key and not an
    // empty text.
    void store(const char* key, const std::optional<const char*>& value)
    {
        if (value)
            FileHandling::gIniEntries->append(IniEntry{QString::fromLatin1(key), QString::fromLatin1(*value)});
    }
};

struct PortCase {
    const char* name;
    std::optional<const char*> stored;
    int expected;
};

class ComPortSetting : public CommSettingsTest, public ::testing::WithParamInterface<PortCase> {};

TEST_P(ComPortSetting, IsUsedOnlyFromOneToSixteen)
{
    store("[COM port]", GetParam().stored);
    EXPECT_EQ(Comm::GetComPortSetting(), GetParam().expected);
}

// 16 is the highest number taken as it stands; 0 and 17 lie just outside the range and give port
// 1, as do "abc" and "-3".
INSTANTIATE_TEST_SUITE_P(Cases, ComPortSetting,
                         ::testing::Values(PortCase{"Missing", std::nullopt, 1}, PortCase{"Three", "3", 3},
                                           PortCase{"Sixteen", "16", 16}, PortCase{"Seventeen", "17", 1},
                                           PortCase{"Zero", "0", 1}, PortCase{"Letters", "abc", 1},
                                           PortCase{"Negative", "-3", 1}),
                         [](const auto& row) { return std::string(row.param.name); });

struct SettingsCase {
    const char* name;
    std::optional<const char*> stored;
    const char* expected;
};

class ComSettings : public CommSettingsTest, public ::testing::WithParamInterface<SettingsCase> {};

TEST_P(ComSettings, AreUsedOnlyWhenTenToTwelveCharactersLong)
{
    store("[COM Settings]", GetParam().stored);
    EXPECT_EQ(Comm::GetComSettings(), QString::fromLatin1(GetParam().expected));
}

// "9600,n,8,1" has 10 characters and "115200,n,8,1" has 12, the two ends of the accepted range.
// Lengths 8 and 14 give the default "4800,n,8,1".
INSTANTIATE_TEST_SUITE_P(
    Cases, ComSettings,
    ::testing::Values(SettingsCase{"Missing", std::nullopt, "4800,n,8,1"},
                      SettingsCase{"TenCharacters", "9600,n,8,1", "9600,n,8,1"},
                      SettingsCase{"TwelveCharacters", "115200,n,8,1", "115200,n,8,1"},
                      SettingsCase{"EightCharactersFallBack", "9600,n,8", "4800,n,8,1"},
                      SettingsCase{"FourteenCharactersFallBack", "115200,n,8,1,x", "4800,n,8,1"},
                      // Only the length is looked at.
                      SettingsCase{"RightLengthIsNotCheckedFurther", "abcdefghij", "abcdefghij"}),
    [](const auto& row) { return std::string(row.param.name); });

class OpenComPortTest : public ::testing::Test {
protected:
    // LinkPort keeps the address of a fixture member, so TearDown has to detach it before the
    // fixture is destroyed.
    void SetUp() override { LinkPort::setDevice(&device); }
    void TearDown() override { LinkPort::setDevice(nullptr); }
    testing_support::FakeSerialDevice device;
};

TEST_F(OpenComPortTest, ReopensAnOpenPortWithTheNewSettings)
{
    // Opened directly on the device, this counts as the first open; OpenComPort then makes it 2.
    ASSERT_EQ(device.open(1, QStringLiteral("4800,n,8,1")), platform::SerialOk);
    EXPECT_TRUE(Comm::OpenComPort(3, QStringLiteral("19200,n,8,1")));
    EXPECT_TRUE(device.isOpen());
    EXPECT_EQ(device.openCount, 2);
    EXPECT_EQ(device.openedPort, 3);
    EXPECT_EQ(device.openedSettings, QStringLiteral("19200,n,8,1"));
}

TEST_F(OpenComPortTest, FailureLeavesThePortClosed)
{
    ASSERT_EQ(device.open(1, QStringLiteral("4800,n,8,1")), platform::SerialOk);
    // Set only after the first open has succeeded, so it is the reopening that fails. The port
    // that was open before does not stay open either.
    device.openResult = platform::SerialPortNotFound;
    EXPECT_FALSE(Comm::OpenComPort(2, QStringLiteral("4800,n,8,1")));
    EXPECT_FALSE(device.isOpen());
}

TEST(ComPortAvailable, FollowsTheDeviceNodeWithoutOpeningTheLinkPort)
{
    testing_support::ScopedComPorts ports;
    ports.makePresent(3);
    testing_support::FakeSerialDevice device;
    LinkPort::setDevice(&device);
    EXPECT_TRUE(Comm::IsComPortAvailable(3));
    EXPECT_FALSE(Comm::IsComPortAvailable(2));
    EXPECT_FALSE(Comm::IsComPortAvailable(0));
    // The answers came without a single open on the device, so asking about a port cannot disturb
    // a running link.
    EXPECT_EQ(device.openCount, 0);
    // The device is a local variable, so it must be detached before it goes out of scope.
    LinkPort::setDevice(nullptr);
}

} // namespace
