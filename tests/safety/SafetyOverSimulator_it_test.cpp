// The EGC set-up and the ENID list as conversations with the simulated
// transceiver: the pump, driven as the main window drives it, sends the
// queries, the program's parsers fill the real windows, and what their OK
// sends is checked on the line.
#include "core/ui/WaitForm.h"
#include "core/ui/WindowRegistry.h"
#include "safety/EgcSetup.h"
#include "safety/cENID.h"
#include "safety/ui/SafetyForms.h"
#include "support/Fakes.h"
#include "support/SimulatorLinkTest.h"
#include "support/Widgets.h"

#include <QCheckBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// The two hooks below are overridden for the base fixture. Each test then makes a request, lets
// the pump run until idle and compares the bytes on the line.
class SafetyOverSimulatorTest : public testing_support::SimulatorLinkTest {
protected:
    void registerSubsystem() override { SafetyWindows::wire(nullptr); }
    // The deferred deletes run after the unloads, because a form released that way lives on until
    // they are processed. The registry entries are set to nullptr last, so the next test does not
    // look up a window of this one.
    void unloadSubsystem() override
    {
        EGCForm::unload();
        ENIDForm::unload();
        WaitForm::unload();
        testsupport::runDeferredDeletes();
        WindowRegistry::instance().add(EgcSetup::kEgcForm, nullptr);
        WindowRegistry::instance().add(Enids::kEnidForm, nullptr);
    }

    testing_support::ScopedMemoryRegistry registry;
    Seam<Windows>::Installation windowsInstalled {WindowRegistry::instance()};
};

TEST_F(SafetyOverSimulatorTest, EgcSetupReadsTheReceiverShowsTheWindowAndWritesItBack)
{
    // The stored value starts with a blank, yet the line must carry just one blank after "fx".
    registry.store.setValue(QStringLiteral("Config"), QStringLiteral("Fixed Positions"),
                            QStringLiteral(" 55,N,12,E 10,S,20,W"));
    // The string is raw C++, so the \r\n escapes are decoded by the JSON reader.
    connect(R"({"replies": [
        {"command": "se", "reply": "-a (num)  value is 1\r\n-w (num)  value is 1\r\n-s (num)  value is 16\r\n-n (num)  value is 1\r\n-y (str)  value is A E L\r\nEGC message types\r\n"},
        {"command": "se -e", "reply": "\r\n-e (num)  value is 0\r\n"},
        {"command": "se -x", "reply": "-x (str)  value is ABC\r\n"},
        {"command": "se -sn", "reply": "Spare Navareas:\r\n 16\r\n 3\r\n"}
    ]})");
    Module1::RequestEgcSetup();
    ASSERT_TRUE(runUntilIdle()) << sim.conversation().toStdString();
    EXPECT_EQ(sim.sentByProgram(), QByteArray("st -v\r\nfx 55,N,12,E 10,S,20,W\r\nse\r\nse -x\r\nse -sn\r\nse -e\r\n"));
    EGCForm* form = EGCForm::form(false);
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->isVisible());
    EXPECT_FALSE(WaitForm::form()->isVisible());

    // sentByProgram() accumulates, so the length so far is kept to cut the queries off the later
    // comparison.
    const QByteArray before = sim.sentByProgram();
    testsupport::child<QPushButton>(form, "OKButton")->click();
    ASSERT_TRUE(runUntilIdle()) << sim.conversation().toStdString();
    // The spare areas 16 and 3 are padded with zeros to four numbers, and "A E L" goes back
    // without its blanks as AEL.
    EXPECT_EQ(sim.sentByProgram().mid(before.size()),
              QByteArray("se -e 0\r\nse -a 1\r\nse -w 1\r\nse -sn 16,3,0,0\r\nse -n 1\r\nse -x ABC\r\nse -y AEL\r\n"
                         "fx 55,N,12,E 10,S,20,W\r\n"));
}

TEST_F(SafetyOverSimulatorTest, ClearingOneEnidSendsExactlyItsSwitch)
{
    connect(R"({"replies": [
        {"command": "st -g", "reply": "\r\nEGC Network ID list\r\n\u0002Met North\u0003     \u000212345\u0003\r\n\u0002Ice\u0003     \u00027\u0003   disabled\r\n2 ENIDs\r\n"}
    ]})");
    Module1::RequestEnid();
    ASSERT_TRUE(runUntilIdle()) << sim.conversation().toStdString();
    ENIDForm* form = ENIDForm::form(false);
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->isVisible());
    // Row 0 was read as enabled, so the click clears it and gives "st -g d12345"; ENID 7 stays
    // disabled and sends nothing.
    testsupport::child<QCheckBox>(form, "EnableCheck(0)")->click();
    testsupport::child<QPushButton>(form, "OKButton")->click();
    ASSERT_TRUE(runUntilIdle());
    EXPECT_EQ(sim.sentByProgram(), QByteArray("st -v\r\nst -g\r\nst -g d12345\r\n"));
}

} // namespace
