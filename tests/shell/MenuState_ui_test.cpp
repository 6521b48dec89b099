// The menu and hot-list state the transceiver's connection, SOLAS type and
// product type allow, as the operator finds it after UpdateMenu.
#include "config/AntennaVoltage.h"
#include "core/CConfiguration.h"
#include "core/FileHandling.h"
#include "link/CSession.h"
#include "link/LinkTimers.h"
#include "shell/ConfigLock.h"
#include "shell/ProgramState.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/MainMenu.h"
#include "support/Fakes.h"
#include "support/QtPrinters.h"
#include "support/TempDataFolder.h"

#include "CommandNeeds.h"

#include <QAction>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

struct StateCase {
    const char* name;
    bool connected;
    qint64 solasType;
    qint64 productType;
    // What the operator sees.
    bool distressShown;  // DistressGeneratorMenu and DistressTestModeMenu visible
    bool antennaShown;   // AntennaMenu visible
    bool distressHotList; // hot-list entries 500 and 502 offered

    friend void PrintTo(const StateCase& c, std::ostream* os) { *os << c.name; }
};

class MenuState : public testing_support::DataFolderTest, public testing::WithParamInterface<StateCase> {
protected:
    void SetUp() override
    {
        Module1::ResetProgramState();
        Module1::gConfiguration->DataPath = data.path();
        MainForm::setBrowserFactory([](QWidget* parent) { return new QWidget(parent); });
        form = std::make_unique<MainForm>();
        // Every subsystem the commands need is there: only the transceiver's
        // state decides.
        needs.emplace();
        // Entries are switched only when the operator has used them.
        for (HotListCommandId n : {500, 502, 700, 713, 737, 708, 720, 732})
            form->hotList().add(n);
    }
    void TearDown() override
    {
        needs.reset();
        form.reset();
        Module1::ResetProgramState();
    }
    QAction* item(const char* name) const
    {
        QAction* a = form->mainMenu()->action(QString::fromLatin1(name));
        EXPECT_NE(a, nullptr) << name;
        return a;
    }
    bool offered(HotListCommandId number) const
    {
        for (const HotListItem& entry : form->hotList().GetItems()) {
            if (entry.MenuId == number)
                return entry.Enabled;
        }
        ADD_FAILURE() << number << " not in the hot list";
        return false;
    }

    testing_support::ScopedMemoryRegistry registry;
    testing_support::ScriptedMessageBoxes boxes;
    testing_support::ScopedSystemInfo screen;
    std::unique_ptr<MainForm> form;
    std::optional<command_needs::StandInSubsystems> needs;
};

TEST_P(MenuState, ItemsAndHotListFollowTheTransceiver)
{
    const StateCase& c = GetParam();
    Module1::gSession->setSolasType(c.solasType);
    Module1::gSession->setProductType(c.productType);
    Module1::gSession->setMesConnected(c.connected);
    // A state left from before must not survive the update.
    form->UpdateMenu(!c.connected);
    form->UpdateMenu(c.connected);

    for (const char* name : {"LoginMenu", "LogoutMenu", "ScanMenu", "SetPreferredOceanMenu", "TransceiverStatusMenu",
                             "GPSStatusMenu", "LinktestMenu", "RoutingMenu", "TerminalModeMenu", "LESMenu",
                             "mobileNoMenu", "SetLocalTime", "mnuLatestDistress"})
        EXPECT_EQ(item(name)->isEnabled(), c.connected) << name;
    EXPECT_EQ(item("CommSettings")->isEnabled(), !c.connected) << "COM settings only while the line is free";

    EXPECT_EQ(item("DistressGeneratorMenu")->isVisible(), c.distressShown);
    EXPECT_EQ(item("DistressTestModeMenu")->isVisible(), c.distressShown);
    EXPECT_EQ(item("AntennaMenu")->isVisible(), c.antennaShown);
    if (c.antennaShown) {
        EXPECT_EQ(item("AntennaMenu")->isEnabled(), c.connected);
    }
    EXPECT_FALSE(item("mnuDebug")->isVisible());
    EXPECT_FALSE(item("mnuTest")->isVisible());

    EXPECT_EQ(offered(500), c.distressHotList);
    EXPECT_EQ(offered(502), c.distressHotList);
    EXPECT_EQ(offered(700), c.connected);
    EXPECT_EQ(offered(713), c.connected);
    EXPECT_EQ(offered(737), !c.connected);
    // Offered in every state: the preferred region, ADS set-up, and the
    // antenna entries even where the menu hides the antenna.
    EXPECT_TRUE(offered(708));
    EXPECT_TRUE(offered(720));
    EXPECT_EQ(offered(732), c.connected);
}

// Once the transceiver refused "se -f", no menu update shows the Antenna
// menu again during the run, whatever the transceiver's state.
TEST_P(MenuState, AntennaRefusedByTheTransceiverStaysHidden)
{
    const StateCase& c = GetParam();
    Module1::gSession->setSolasType(c.solasType);
    Module1::gSession->setProductType(c.productType);
    Module1::gSession->setMesConnected(c.connected);
    Module1::gAntennaVoltageNotSupported = true;
    form->UpdateMenu(!c.connected);
    form->UpdateMenu(c.connected);
    EXPECT_FALSE(item("AntennaMenu")->isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Transceivers, MenuState,
    testing::Values(
        //         name                           conn   solas prod  distress antenna hot500/502
        StateCase {"DisconnectedSolas2", false, 2, 2, false, true, false},
        StateCase {"ConnectedSolas2", true, 2, 2, true, true, true},
        StateCase {"ConnectedSolas3", true, 3, 2, true, true, true},
        StateCase {"ConnectedSolas1HidesDistress", true, 1, 2, false, true, false},
        StateCase {"DisconnectedSolas1", false, 1, 2, false, true, false},
        StateCase {"ConnectedProduct4HidesAntenna", true, 2, 4, true, false, true},
        StateCase {"DisconnectedProduct4HidesAntenna", false, 2, 4, false, false, false}),
    [](const testing::TestParamInfo<StateCase>& row) { return std::string(row.param.name); });

} // namespace
