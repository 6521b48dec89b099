// The real start-up against the transceiver simulator on a pseudo-terminal:
// the port from the settings file, the first queries on the line in their
// order, the session filled from the answers, and the exit closing the line.
#include "core/CConfiguration.h"
#include "core/Definitions.h"
#include "core/FileHandling.h"
#include "core/FileHandling_DataFolders.h"
#include "core/MessageQueue.h"
#include "core/ui/PleaseWait.h"
#include "link/CInfo.h"
#include "link/CSession.h"
#include "link/LinkPort.h"
#include "link/LinkPump.h"
#include "link/LinkState.h"
#include "link/LinkTimers.h"
#include "link/ReplyDispatch.h"
#include "link/TerminalMode.h"
#include "link/ui/TerminalModeForm.h"
#include "messaging/cOutBox.h"
#include "platform/QtSerialDevice.h"
#include "shell/ui/ASISForm.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/frmSplash.h"
#include "support/Fakes.h"
#include "support/QtPrinters.h"
#include "support/ScopedComPorts.h"
#include "support/SimulatorProcess.h"
#include "support/TempDataFolder.h"

#include "StartupFixture.h"

#include <QCoreApplication>
#include <QEvent>

#include <gtest/gtest.h>

#include <memory>

namespace {

using testing_support::waitUntil;

using StartupOverSimulator = startup_test::OverSimulator;

TEST_F(StartupOverSimulator, FirstQueriesGoOutInOrderAndTheTransceiverIsKnownThen)
{
    ASSERT_TRUE(sim.start(R"({"persona": "maritime"})")) << sim.error().toStdString();
    ports.map(1, sim.ptyPath());
    form = std::make_unique<MainForm>();
    form->Form_Load();
    ASSERT_TRUE(form->startupSequence()->isFinished());
    ASSERT_TRUE(device.isOpen()) << device.errorText().toStdString();

    const QByteArray queries = "st -l\r\nru -g\r\nse -p\r\nst -s\r\nst -w\r\nst -v\r\nst -i\r\n";
    ASSERT_TRUE(waitUntil(
        [&] {
            return sim.sentByProgram().size() >= queries.size() && Module1::gCommandQueue.isEmpty()
                   && Module1::gLinkState == Module1::LinkIdle;
        },
        15000))
        << sim.conversation().toStdString();

    EXPECT_TRUE(sim.sentByProgram().startsWith(queries)) << sim.conversation().toStdString();
    EXPECT_TRUE(Module1::gSession->MesConnected());
    EXPECT_EQ(Module1::gSession->SignalStrength(), 4);
    EXPECT_NE(Module1::gSession->MobileNumber(), 0);

    // The exit closes the line and puts the marker back.
    form->ExitMenu_Click();
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(device.isOpen());
    EXPECT_TRUE(data.exists(QStringLiteral("Kestrova.tmp")));
}

} // namespace
