// Selecting the antenna voltage on the simulated transceiver: the line goes
// before everything waiting, then the reply's message.
#include "config/AntennaVoltage.h"
#include "core/CConfiguration.h"
#include "core/MessageQueue.h"
#include "link/CSession.h"
#include "link/LinkPort.h"
#include "link/LinkPump.h"
#include "link/LinkSessionHandlers.h"
#include "link/LinkState.h"
#include "platform/QtSerialDevice.h"
#include "shell/ProgramState.h"
#include "support/QtPrinters.h"
#include "support/ScopedComPorts.h"
#include "support/SeamFakes.h"
#include "support/SimulatorProcess.h"
#include "support/TempDataFolder.h"

#include <QTimer>

#include <gtest/gtest.h>

namespace {

using testing_support::waitUntil;

class AntennaOverSimulatorTest : public testing_support::DataFolderTest {
protected:
    void SetUp() override
    {
        Module1::ResetProgramState();
        Module1::gConfiguration->DataPath = data.path();
        LinkSessionHandlers::registerHandlers();
        AntennaVoltage::registerHandlers(nullptr);
        LinkPort::setDevice(&device);
        device.onEvent = [](int event) { LinkPump::OnComm(event); };
        timer1.setInterval(60);
        QObject::connect(&timer1, &QTimer::timeout, [] { LinkPump::tick(); });
    }
    void TearDown() override
    {
        timer1.stop();
        device.onEvent = nullptr;
        LinkPort::setDevice(nullptr);
        Module1::ResetProgramState();
    }
    void start(const QByteArray& scenario)
    {
        ASSERT_TRUE(sim.start(scenario)) << sim.error().toStdString();
        ports.map(1, sim.ptyPath());
        ASSERT_EQ(device.open(1, QStringLiteral("4800,n,8,1")), platform::SerialOk);
        timer1.start();
    }
    bool runUntilIdle()
    {
        return waitUntil(
            [] { return Module1::gCommandQueue.isEmpty() && Module1::gLinkState == Module1::LinkIdle; }, 10000);
    }

    testing_support::ScopedComPorts ports;
    testing_support::SimulatorProcess sim;
    platform::QtSerialDevice device;
    QTimer timer1;
    testing_support::RecordingWindows windows;
    testing_support::RecordingLinkView view;
};

TEST_F(AntennaOverSimulatorTest, SelectionGoesFirstThenItsMessage)
{
    start(QByteArray());
    Module1::QueueCommand(QStringLiteral("st -v"), false, false);
    Module1::SelectAntennaQ702L();
    ASSERT_TRUE(runUntilIdle());
    EXPECT_EQ(sim.sentByProgram(), QByteArray("\r\nse -f 0\r\nst -v\r\n")) << sim.conversation().toStdString();
    EXPECT_EQ(Module1::gErrorQueue->Dequeue().toString(), QStringLiteral("Antenna Voltage set to: 9 Volt!"));
}

TEST_F(AntennaOverSimulatorTest, TransceiverWithoutTheSettingHidesTheMenu)
{
    start(R"({"replies": [{"command": "se -f*", "reply": "Illegal argument (f)\r\n"}]})");
    Module1::SelectAntennaQ705AB();
    ASSERT_TRUE(runUntilIdle());
    EXPECT_EQ(Module1::gErrorQueue->Dequeue().toString(), QStringLiteral("Setting of Antenna Voltage not supported!"));
    EXPECT_TRUE(Module1::gAntennaVoltageNotSupported);
    EXPECT_FALSE(view.menuVisible.value(QStringLiteral("AntennaMenu"), true));
}

} // namespace
