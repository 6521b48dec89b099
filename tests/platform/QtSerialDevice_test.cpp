/*
 * Runs QtSerialDevice against a pseudo-terminal instead of a real port. The fixture maps port
 * number 3 to the terminal's path, FarEnd holds the other side, and the device's events are
 * gathered in a vector through its onEvent callback. Bytes and hang-ups reach the device through
 * the event loop, so the tests wait with qWaitFor, which keeps that loop running. Tables of cases
 * then cover failed opens and the parsing of line settings, neither of which needs a working
 * terminal.
 */
#include "platform/QtSerialDevice.h"
#include "support/QtPrinters.h"
#include "support/ScopedComPorts.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

using platform::QtSerialDevice;
using testing_support::ScopedComPorts;

namespace {

// The far end of a pseudo-terminal, standing where the transceiver would be.
class FarEnd {
public:
    FarEnd()
    {
        // O_NONBLOCK lets receiveUntil read until nothing is left without hanging, and O_NOCTTY
        // keeps the terminal from becoming the test program's controlling one.
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        // Any failure here leaves m_path empty, which ok() reports and SetUp turns into a failed
        // assertion.
        if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0)
            return;
        // Outside raw mode the terminal may echo input and translate line ends, and the exact
        // comparisons of "\r\n" would fail.
        termios raw{};
        if (::tcgetattr(m_master, &raw) == 0) {
            ::cfmakeraw(&raw);
            ::tcsetattr(m_master, TCSANOW, &raw);
        }
        m_path = QString::fromLocal8Bit(::ptsname(m_master));
    }
    ~FarEnd() { hangUp(); }
    bool ok() const { return !m_path.isEmpty(); }
    QString path() const { return m_path; }
    // A short write counts as a failure too. The assertion returns from send() only, so the
    // calling test goes on.
    void send(const QByteArray& bytes) { ASSERT_EQ(::write(m_master, bytes.constData(), bytes.size()), bytes.size()); }
    // Everything received until `wanted` has arrived or a second has passed.
    QByteArray receiveUntil(const QByteArray& wanted)
    {
        // The outcome of the wait is dropped on purpose: after a timeout the caller gets the
        // partial bytes, and its comparison shows what did arrive.
        QByteArray got;
        (void)QTest::qWaitFor([&] {
            char buffer[256];
            ssize_t n;
            // Reads in pieces of up to 256 bytes until read() gives 0 or -1, the latter also when
            // nothing is waiting.
            while ((n = ::read(m_master, buffer, sizeof buffer)) > 0)
                got.append(buffer, n);
            return got.contains(wanted);
        }, 1000);
        return got;
    }
    void hangUp()
    {
        if (m_master >= 0)
            ::close(m_master);
        // Makes a second call harmless: the destructor runs after a test's own hangUp() and must
        // not close a descriptor number that may since belong to something else.
        m_master = -1;
    }

private:
    int m_master = -1;
    QString m_path;
};

class QtSerialDeviceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(far.ok());
        ports.map(3, far.path());
        device.onEvent = [this](int event) { events.push_back(event); };
    }
    ScopedComPorts ports;
    FarEnd far;
    // Declared after far, so it is destroyed first, while the other end is still there.
    QtSerialDevice device;
    std::vector<int> events;
};

TEST_F(QtSerialDeviceTest, TalksBothWaysOverAPseudoTerminal)
{
    ASSERT_EQ(device.open(3, QStringLiteral("9600,n,8,1")), platform::SerialOk) << device.errorText().toStdString();
    EXPECT_TRUE(device.isOpen());
    // A second open is refused with its own code, and the exchange below shows that the first
    // connection survives it.
    EXPECT_EQ(device.open(3, QStringLiteral("9600,n,8,1")), platform::SerialPortAlreadyOpen);

    ASSERT_TRUE(device.write("st -i\r\n"));
    EXPECT_EQ(far.receiveUntil("\r\n"), QByteArray("st -i\r\n"));

    far.send("st -i\r\nMaritime\r\n: ");
    // The reply may come in several pieces, so they are joined until the closing ": " is seen.
    QByteArray got;
    (void)QTest::qWaitFor([&] {
        got += device.readAll();
        return got.endsWith(": ");
    }, 1000);
    EXPECT_EQ(got, QByteArray("st -i\r\nMaritime\r\n: "));
    ASSERT_FALSE(events.empty());
    // Only the first event is checked, as the number of receive events depends on how the bytes
    // were split up.
    EXPECT_EQ(events.front(), platform::CommEvReceive);

    // A pseudo-terminal has no carrier line: that is reported as no carrier,
    // and the port stays usable.
    EXPECT_FALSE(device.carrierSupported());
    EXPECT_FALSE(device.carrierDetect());
    EXPECT_TRUE(device.isOpen());
    EXPECT_EQ(std::count(events.begin(), events.end(), int(platform::CommEvCd)), 0);
}

TEST_F(QtSerialDeviceTest, ClosesOnceWhenTheOtherEndHangsUp)
{
    // Left open, a port whose other end is gone reports a read error on every
    // event-loop pass.
    ASSERT_EQ(device.open(3, QStringLiteral("4800,n,8,1")), platform::SerialOk);
    // Closing the far side is all the test does; the device has to notice and close itself while
    // the event loop runs.
    far.hangUp();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !device.isOpen(); }, 1000));
    EXPECT_FALSE(device.errorText().isEmpty());
    EXPECT_FALSE(device.write("st -l\r\n"));
    EXPECT_EQ(device.readAll(), QByteArray());
    // The link hears of it once, as the port closes.
    QTest::qWait(50);
    EXPECT_EQ(std::count(events.begin(), events.end(), int(platform::CommEventPortGone)), 1);
}

struct OpenFailureCase {
    const char* name;
    bool present;          // the device node exists (as a plain file)
    const char* settings;
    int expected;
};

class QtSerialDeviceOpenFailure : public ::testing::TestWithParam<OpenFailureCase> {};

// The row with "4800,n,8" has both faults, three fields and no device. Its expected
// SerialBadSettings shows that the settings are judged before the device is looked for.
TEST_P(QtSerialDeviceOpenFailure, ReportsTheFailureNumberAndStaysClosed)
{
    ScopedComPorts ports;
    if (GetParam().present)
        ports.makePresent(2);
    QtSerialDevice device;
    EXPECT_EQ(device.open(2, QString::fromLatin1(GetParam().settings)), GetParam().expected);
    EXPECT_FALSE(device.isOpen());
    EXPECT_FALSE(device.errorText().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QtSerialDeviceOpenFailure,
    ::testing::Values(
        OpenFailureCase{"MissingDeviceIsPortNotFound", false, "4800,n,8,1", platform::SerialPortNotFound},
        OpenFailureCase{"DeviceThatIsNoTerminalIsPresentButFails", true, "4800,n,8,1", platform::SerialPortOpenFailed},
        OpenFailureCase{"BadSettingsComeBeforeTheMissingDevice", false, "4800,n,8", platform::SerialBadSettings}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(QtSerialDevicePort, ZeroIsNoPort)
{
    QtSerialDevice device;
    EXPECT_EQ(device.open(0, QStringLiteral("4800,n,8,1")), platform::SerialPortNotFound);
    EXPECT_FALSE(platform::comPortExists(0));
}

TEST(QtSerialDevicePort, ExistenceLooksOnlyAtTheDeviceNode)
{
    ScopedComPorts ports;
    ports.makePresent(5);
    EXPECT_TRUE(platform::comPortExists(5));
    EXPECT_FALSE(platform::comPortExists(6));
}

struct SettingsCase {
    const char* name;
    const char* text;
    bool valid;
};

class LineSettingsText : public ::testing::TestWithParam<SettingsCase> {};

// Checks only whether a result comes back, not the parsed values.
TEST_P(LineSettingsText, IsAcceptedOnlyWhenEveryFieldIsUsable)
{
    EXPECT_EQ(platform::parseLineSettings(QString::fromLatin1(GetParam().text)).has_value(), GetParam().valid);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineSettingsText,
    ::testing::Values(SettingsCase{"Default", "4800,n,8,1", true},
                      SettingsCase{"UpperCaseParityAndTwoStopBits", "115200,E,7,2", true},
                      SettingsCase{"OneAndAHalfStopBits", "9600,o,8,1.5", true},
                      SettingsCase{"ThreeFields", "9600,n,8", false},
                      SettingsCase{"FiveFields", "9600,n,8,1,1", false},
                      SettingsCase{"BaudNotANumber", "fast,n,8,1", false},
                      SettingsCase{"BaudZero", "0,n,8,1", false},
                      SettingsCase{"UnknownParity", "9600,x,8,1", false},
                      SettingsCase{"NineDataBits", "9600,n,9,1", false},
                      SettingsCase{"ThreeStopBits", "9600,n,8,3", false},
                      SettingsCase{"Empty", "", false}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
