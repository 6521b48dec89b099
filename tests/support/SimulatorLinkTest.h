#pragma once
// Fixture for conversations with the transceiver simulator over a
// pseudo-terminal: the real serial device on COM1, the link pump on the main
// window's 60 ms timer, the session's reply parsers and a fresh data folder.
// A subsystem's test registers its own parsers and windows in
// registerSubsystem() and unloads its windows in unloadSubsystem().
//
// Header only: the support library sits below the program's libraries, and
// every test program that includes this links them.
#include "core/CConfiguration.h"
#include "link/CSession.h"
#include "link/LinkPort.h"
#include "link/LinkPump.h"
#include "link/LinkSessionHandlers.h"
#include "link/LinkState.h"
#include "platform/QtSerialDevice.h"
#include "shell/ProgramState.h"
#include "support/ResyncLines.h"
#include "support/ScopedComPorts.h"
#include "support/SimulatorProcess.h"
#include "support/TempDataFolder.h"

#include <QTimer>

#include <gtest/gtest.h>

namespace testing_support {

class SimulatorLinkTest : public DataFolderTest {
protected:
    void SetUp() override
    {
        Module1::ResetProgramState();
        Module1::gConfiguration->DataPath = data.path();
        LinkSessionHandlers::registerHandlers();
        registerSubsystem();
        LinkPort::setDevice(&device);
        device.onEvent = [](int event) { LinkPump::OnComm(event); };
        // The main window's Timer1.
        timer1.setInterval(60);
        QObject::connect(&timer1, &QTimer::timeout, [] { LinkPump::tick(); });
    }
    void TearDown() override
    {
        timer1.stop();
        device.onEvent = nullptr;
        LinkPort::setDevice(nullptr);
        unloadSubsystem();
        Module1::ResetProgramState();
    }
    virtual void registerSubsystem() {}
    virtual void unloadSubsystem() {}

    // Starts the simulator with a scenario (JSON, empty for the defaults) on
    // COM1 and the pump's timer.
    void startSimulator(const QByteArray& scenario)
    {
        ASSERT_TRUE(sim.start(scenario)) << sim.error().toStdString();
        ports.map(1, sim.ptyPath());
        ASSERT_EQ(device.open(1, QStringLiteral("4800,n,8,1")), platform::SerialOk) << device.errorText().toStdString();
        timer1.start();
    }
    // Starts the simulator and waits until the transceiver counts as
    // connected: its answer to "st -v" ended at a prompt.
    void connect(const QByteArray& scenario)
    {
        startSimulator(scenario);
        if (testing::Test::HasFatalFailure())
            return;
        Module1::QueueCommand(QStringLiteral("st -v"), false, false);
        ASSERT_TRUE(runUntilIdle()) << sim.conversation().toStdString();
        ASSERT_TRUE(Module1::gSession->MesConnected()) << sim.conversation().toStdString();
    }
    static bool runUntilIdle(int timeoutMs = 20000)
    {
        return waitUntil([] { return Module1::gCommandQueue.isEmpty() && Module1::gLinkState == Module1::LinkIdle; },
                         timeoutMs);
    }
    // What the program sent after connect()'s "st -v", resync lines as
    // "ls <resync>".
    QByteArray sentSinceConnect() const
    {
        return resyncsNamed(sim.sentByProgram().mid(int(qstrlen("st -v\r\n"))));
    }

    ScopedComPorts ports;
    SimulatorProcess sim;
    platform::QtSerialDevice device;
    QTimer timer1;
};

} // namespace testing_support
