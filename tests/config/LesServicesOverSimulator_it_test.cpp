// The "status -n" exchange with the simulated transceiver: the listing is
// answered with the LES asked about before anything else queued, the
// services are shown, and the prompt is left with an empty line.
#include "config/LesHandlers.h"
#include "config/LesLists.h"
#include "core/CConfiguration.h"
#include "link/CSession.h"
#include "link/LinkPort.h"
#include "link/LinkPump.h"
#include "link/LinkSessionHandlers.h"
#include "link/LinkState.h"
#include "platform/QtSerialDevice.h"
#include "shell/ProgramState.h"
#include "support/ScopedComPorts.h"
#include "support/SeamFakes.h"
#include "support/SimulatorProcess.h"
#include "support/TempDataFolder.h"

#include <QObject>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using testing_support::SimulatorProcess;
using testing_support::waitUntil;

namespace {

class LesServicesOverSimulatorTest : public testing_support::DataFolderTest {
protected:
    void SetUp() override
    {
        Module1::ResetProgramState();
        Module1::gConfiguration->DataPath = data.path();
        LinkSessionHandlers::registerHandlers();
        LesHandlers::registerHandlers(owner.get());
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
        owner.reset();
        Module1::ResetProgramState();
    }

    std::unique_ptr<QObject> owner = std::make_unique<QObject>();
    testing_support::RecordingWindows windows;
    testing_support::ScopedComPorts ports;
    SimulatorProcess sim;
    platform::QtSerialDevice device;
    QTimer timer1;
};

TEST_F(LesServicesOverSimulatorTest, TheListingIsAnsweredAtTheFrontOfTheQueue)
{
    ASSERT_TRUE(sim.start(R"({"replies": [
        {"command": "status -n", "reply": "LES list\r\n 101 Eik\r\n 112 Burum\r\nChoose a LES id"},
        {"command": "112", "reply": "LES id \u0002112\u0003 at Frequency 1537.70\r\n  Telex   Fax\r\nChoose a LES id"}
    ]})")) << sim.error().toStdString();
    ports.map(1, sim.ptyPath());
    ASSERT_EQ(device.open(1, QStringLiteral("4800,n,8,1")), platform::SerialOk);
    timer1.start();
    Module1::QueueCommand(QStringLiteral("st -v"), false, false);
    ASSERT_TRUE(waitUntil([] { return Module1::gSession->MesConnected(); }, 10000)) << sim.conversation().toStdString();

    Module1::gSession->setCurrentOcean(1);
    windows.show(LesLists::kLesEditForm);
    ASSERT_EQ(LesLists::requestServices(QStringLiteral("112")), LesLists::ServicesRequest::Queued);
    Module1::QueueCommand(QStringLiteral("st -s"), false, false);
    ASSERT_TRUE(waitUntil([] { return Module1::gCommandQueue.isEmpty() && Module1::gLinkState == Module1::LinkIdle; },
                          10000))
        << sim.conversation().toStdString();

    EXPECT_EQ(sim.sentByProgram(), QByteArray("st -v\r\nstatus -n\r\n112\r\n\r\nst -s\r\n"));
    EXPECT_TRUE(windows.isVisible(LesLists::kLesServicesForm));
    EXPECT_EQ(windows.texts.value(QStringLiteral("LesServicesForm.ServicesText")),
              QStringLiteral("LES id 112 at Frequency 1537.70\r\n  Telex   Fax\r\n"));
}

} // namespace
