// A menu command's busy box over the transceiver simulator: started as the
// program starts, the box a command shows goes away again by itself.
#include "core/ui/WaitForm.h"
#include "link/CSession.h"
#include "link/LinkState.h"
#include "link/ui/TerminalModeForm.h"
#include "platform/QtSerialDevice.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/MainMenu.h"
#include "support/QtPrinters.h"
#include "support/ScopedComPorts.h"
#include "support/SimulatorProcess.h"

#include "StartupFixture.h"

#include <QAction>

#include <gtest/gtest.h>

namespace {

using testing_support::waitUntil;

bool busyBoxShown()
{
    return WaitForm::isLoaded() && WaitForm::form()->isVisible();
}

class BusyBoxOverSimulator : public startup_test::OverSimulator {
protected:
    void TearDown() override
    {
        Module1::gTerminalModeActive = false;
        form.reset();
        WaitForm::unload();
        OverSimulator::TearDown();
    }
};

TEST_F(BusyBoxOverSimulator, TerminalModeBoxGivesWayToTheTerminalWindow)
{
    ASSERT_TRUE(sim.start(R"({"persona": "maritime"})")) << sim.error().toStdString();
    ports.map(1, sim.ptyPath());
    form = std::make_unique<MainForm>();
    form->Form_Load();
    ASSERT_TRUE(form->startupSequence()->isFinished());
    QAction* item = form->mainMenu()->action(QStringLiteral("TerminalModeMenu"));
    // Connected, the menus are updated by the window's own timers.
    ASSERT_TRUE(waitUntil(
        [&] {
            return Module1::gSession->MesConnected() && item->isEnabled() && Module1::gCommandQueue.isEmpty()
                   && Module1::gLinkState == Module1::LinkIdle;
        },
        15000))
        << sim.conversation().toStdString();

    item->trigger();
    EXPECT_TRUE(busyBoxShown());
    ASSERT_TRUE(waitUntil([] { return !busyBoxShown(); }, 5000)) << sim.conversation().toStdString();
    EXPECT_TRUE(TerminalModeForm::window(false) && TerminalModeForm::window(false)->isVisible());
}

} // namespace
