// The real serial adapter against the transceiver simulator on a
// pseudo-terminal.
#include "link/Comm.h"
#include "link/LinkPort.h"
#include "platform/QtSerialDevice.h"
#include "support/QtPrinters.h"
#include "support/ScopedComPorts.h"
#include "support/SimulatorProcess.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

using testing_support::SimulatorProcess;
using testing_support::waitUntil;

namespace {

const QByteArray kPrompt("\r\n: ");

class SerialLinkTest : public ::testing::Test {
protected:
    void startSimulator(const QByteArray& scenario = QByteArray())
    {
        ASSERT_TRUE(sim.start(scenario)) << sim.error().toStdString();
        ports.map(1, sim.ptyPath());
        ASSERT_EQ(device.open(1, QStringLiteral("4800,n,8,1")), platform::SerialOk) << device.errorText().toStdString();
    }
    // Writes `line` and collects what comes back until it ends with `end`.
    QByteArray exchange(const QByteArray& line, const QByteArray& end = kPrompt)
    {
        EXPECT_TRUE(device.write(line));
        return collect(end);
    }
    QByteArray collect(const QByteArray& end)
    {
        QByteArray got;
        waitUntil([&] {
            got += device.readAll();
            return got.endsWith(end);
        });
        return got;
    }

    testing_support::ScopedComPorts ports;
    SimulatorProcess sim;
    platform::QtSerialDevice device;
};

TEST_F(SerialLinkTest, IdentityQueryIsEchoedAnsweredAndPrompted)
{
    startSimulator(R"({"persona": "solas-maritime"})");
    const QByteArray reply = exchange("st -i\r\n");
    EXPECT_TRUE(reply.startsWith("st -i\r\n")) << reply.constData();
    EXPECT_TRUE(reply.contains("Terminal type   : Inmarsat-C SOLAS Maritime\r\n")) << reply.constData();
    EXPECT_TRUE(reply.endsWith(kPrompt));
    EXPECT_EQ(sim.sentByProgram(), QByteArray("st -i\r\n"));
    EXPECT_EQ(sim.sentBySimulator(), reply);
}

TEST_F(SerialLinkTest, BareLineEndGetsAPrompt)
{
    startSimulator();
    EXPECT_EQ(exchange("\r\n"), kPrompt);
}

TEST_F(SerialLinkTest, UploadOfTheAnnouncedLengthIsStoredWithItsSize)
{
    startSimulator();
    // The text holds line ends of its own: they are file content, not commands.
    QByteArray text;
    for (int i = 0; text.size() < 250; ++i)
        text += "Line " + QByteArray::number(i) + " of the message\r\n";
    text.truncate(250);

    // "tr" goes with CR alone; the transceiver answers with the echo only.
    EXPECT_EQ(exchange("tr OUT12345.TXT -b 250\r", "\r\n"), QByteArray("tr OUT12345.TXT -b 250\r\n"));
    // The pump writes the text in pieces of 100 characters.
    for (int at = 0; at < text.size(); at += 100)
        ASSERT_TRUE(device.write(text.mid(at, 100)));
    EXPECT_EQ(collect(kPrompt), QByteArray("250 bytes received\r\n: "));

    // The listing shows the file with its size where the upload check reads
    // it: eight characters, 16 behind the first character of the name.
    const QByteArray listing = exchange("ls OUT12345.TXT\r\n");
    const qsizetype name = listing.indexOf("OUT12345", listing.indexOf("\r\n"));
    ASSERT_GT(name, 0) << listing.constData();
    EXPECT_EQ(listing.mid(name + 16, 8).trimmed(), QByteArray("250")) << listing.constData();

    // The file was taken byte for byte.
    EXPECT_EQ(exchange("type OUT12345.TXT\r\n"), "type OUT12345.TXT\r\n" + text + "\r\n: ");
}

TEST_F(SerialLinkTest, NoticesComeInTheNoticeReplyOnce)
{
    startSimulator(R"({"notices": ["INFO 111: Update position", "ERROR 253: Report REPORT.007\r\nis waiting"]})");
    EXPECT_EQ(exchange("st -l\r\n"),
              QByteArray("st -l\r\nINFO 111: Update position\r\nERROR 253: Report REPORT.007\r\nis waiting\r\n: "));
    EXPECT_EQ(exchange("st -l\r\n"), QByteArray("st -l\r\n: "));
}

TEST_F(SerialLinkTest, ScriptedSilencePiecesAndUnsolicitedText)
{
    startSimulator(R"({
        "replies": [
            {"command": "st -i", "silent": true, "times": 1},
            {"command": "st -w", "pieces": 3, "gapMs": 30}
        ],
        "unsolicited": [{"afterCommand": "st -v", "text": "\r\nStarting application program.\r\n: "}]
    })");
    // The first "st -i" goes unanswered: the next reply is the one to "st -v",
    // followed by the unsolicited text.
    ASSERT_TRUE(device.write("st -i\r\n"));
    const QByteArray got = exchange("st -v\r\n", "program.\r\n: ");
    EXPECT_TRUE(got.startsWith("st -v\r\n")) << got.constData();
    EXPECT_FALSE(got.contains("st -i")) << got.constData();
    // Only the first time.
    EXPECT_TRUE(exchange("st -i\r\n").startsWith("st -i\r\nTerminal type"));

    const int before = sim.pieces('>').size();
    const QByteArray status = exchange("st -w\r\n");
    EXPECT_TRUE(status.contains("of 100"));
    // The echo, then the answer in three writes.
    EXPECT_EQ(sim.pieces('>').size() - before, 4);
}

TEST_F(SerialLinkTest, OpeningThroughTheSettingsReachesTheSimulator)
{
    ASSERT_TRUE(sim.start()) << sim.error().toStdString();
    platform::QtSerialDevice linkDevice;
    LinkPort::setDevice(&linkDevice);
    // COM 2 has no device; COM 1 is the simulator.
    ports.map(1, sim.ptyPath());
    EXPECT_FALSE(Comm::OpenComPort(2, QStringLiteral("4800,n,8,1")));
    EXPECT_EQ(linkDevice.open(2, QStringLiteral("4800,n,8,1")), platform::SerialPortNotFound);
    EXPECT_TRUE(Comm::IsComPortAvailable(1));
    EXPECT_FALSE(Comm::IsComPortAvailable(2));
    EXPECT_TRUE(Comm::OpenComPort(1, QStringLiteral("9600,n,8,1")));
    EXPECT_TRUE(linkDevice.write("st -v\r\n"));
    QByteArray got;
    EXPECT_TRUE(waitUntil([&] {
        got += linkDevice.readAll();
        return got.endsWith(kPrompt);
    }));
    LinkPort::setDevice(nullptr);
}

TEST_F(SerialLinkTest, PortClosesWhenTheSimulatorGoesAway)
{
    startSimulator();
    sim.stop();
    EXPECT_TRUE(waitUntil([&] { return !device.isOpen(); }));
    EXPECT_FALSE(device.errorText().isEmpty());
}

TEST(SimulatorStartLine, IsWhatScriptsRunLooksFor)
{
    // The scripts (scripts/run --simulator, the pictures, the benches) find
    // the device with a grep pattern in their shared start of the simulator;
    // the simulator's first line must answer to it.
    QFile script(qEnvironmentVariable("KESTROVA_TEST_SOURCE_DIR") + QStringLiteral("/scripts/lib.sh"));
    ASSERT_TRUE(script.open(QIODevice::ReadOnly)) << script.fileName().toStdString();
    const QString text = QString::fromUtf8(script.readAll());
    const QRegularExpressionMatch grep = QRegularExpression(QStringLiteral("grep -m1 -o '([^']+)'")).match(text);
    ASSERT_TRUE(grep.hasMatch());
    // The pattern is a basic regular expression; "[0-9]*" reads the same in both.
    const QRegularExpression pattern(grep.captured(1));
    ASSERT_TRUE(pattern.isValid());

    SimulatorProcess sim;
    ASSERT_TRUE(sim.start()) << sim.error().toStdString();
    const QRegularExpressionMatch found = pattern.match(sim.ptyLine());
    ASSERT_TRUE(found.hasMatch()) << sim.ptyLine().toStdString();
    EXPECT_EQ(found.captured(0), sim.ptyPath());
    EXPECT_TRUE(QFile::exists(found.captured(0)));
}

} // namespace
