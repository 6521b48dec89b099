// The configuration dialogs against the simulated transceiver: the routing
// menu answered at once and written back, the time zone read and set, a new
// mobile number confirmed by the status poll, and the link test.
#include "config/IdentityStatus.h"
#include "config/PcTime.h"
#include "config/Routing.h"
#include "config/ui/ConfigWindows.h"
#include "config/ui/IdentityStatusForms.h"
#include "config/ui/RoutingForm.h"
#include "config/ui/TimeForms.h"
#include "core/FileHandling.h"
#include "core/FileHandling_DataFolders.h"
#include "core/ui/WindowRegistry.h"
#include "support/Fakes.h"
#include "support/QtPrinters.h"
#include "support/SimulatorLinkTest.h"
#include "support/Widgets.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace {

// Runs the configuration windows against the simulator by working their controls and checking both
// the bytes sent and the state that results. A test connects, opens a window by a request, a reply
// or a direct show, changes it, presses its button and runs until idle. The routing and time zone
// tests then read again, to see that the transceiver kept the change. This list names the windows
// whose registry entries are cleared after each test.
const QStringList kWindows {Routing::kRoutingForm, QStringLiteral("SetLocalTimeForm"), QStringLiteral("SetTimeForm"),
                            IdentityStatus::kMobileNoChangeForm, IdentityStatus::kLinkTestForm};

class ConfigDialogsOverSimulatorTest : public testing_support::SimulatorLinkTest {
protected:
    void registerSubsystem() override
    {
        // The settings are loaded before the windows are wired, and the time zone test later reads
        // one of them back.
        FileHandling::ReadIniFile();
        ConfigWindows::wire(nullptr, nullptr);
    }
    void unloadSubsystem() override
    {
        RoutingForm::unload();
        SetLocalTimeForm::unload();
        MobileNoChangeForm::unload();
        LinkTestForm::unload();
        // Runs the pending deletes before the registry entries are cleared, so no closed window
        // lingers into the next test.
        testsupport::runDeferredDeletes();
        for (const QString& name : kWindows)
            WindowRegistry::instance().add(name, nullptr);
    }
    QByteArray sentAfter(const QByteArray& mark) const
    {
        // Starts at the last occurrence of the mark, so earlier traffic is left out. Without a
        // match, lastIndexOf gives -1 and mid returns the whole text, so the comparison fails with
        // everything shown.
        const QByteArray all = sim.sentByProgram();
        return all.mid(all.lastIndexOf(mark));
    }

    // The settings and the routing menu read, the window's changes written
    // back and read again.
    void routingRoundTrip()
    {
        Module1::RequestRoutingSetup();
        ASSERT_TRUE(runUntilIdle()) << sim.conversation().toStdString();
        // "set -z" asks for the settings and "ro" opens the menu; the "0" leaves it at once, so
        // the transceiver is back at its command prompt while the operator edits the window.
        EXPECT_EQ(sentSinceConnect(), QByteArray("set -z\r\nro\r\n0\r\n")) << sim.conversation().toStdString();
        RoutingForm* form = RoutingForm::form(false);
        ASSERT_NE(form, nullptr);
        EXPECT_TRUE(form->isVisible());
        // The simulator's defaults: mail to disk, Distress to disk and printer.
        EXPECT_TRUE(testsupport::child<QCheckBox>(form, "MailDisk")->isChecked());
        EXPECT_TRUE(testsupport::child<QCheckBox>(form, "DistressLocalPrinter")->isChecked());
        EXPECT_TRUE(testsupport::child<QRadioButton>(form, "OptionModem")->isChecked());

        // Both controls differ from the defaults checked above, so the second read cannot pass on
        // unchanged values.
        testsupport::child<QCheckBox>(form, "FleetNETRemotePrinter")->setChecked(true);
        testsupport::child<QRadioButton>(form, "OptionOFF")->setChecked(true);
        testsupport::child<QPushButton>(form, "OKButton")->click();
        ASSERT_TRUE(runUntilIdle()) << sim.conversation().toStdString();
        // OK writes all the routes, not just the changed one, and then the printer setting.
        EXPECT_EQ(sentAfter("ro 10"), QByteArray("ro 10  1\r\nro 30  0\r\nro 31  4\r\nro 32  1\r\nro 33  3\r\n"
                                                 "se -z PRINTER=OFF\r\n"))
            << sim.conversation().toStdString();

        // Read again: the transceiver kept what it was told.
        Module1::RequestRoutingSetup();
        ASSERT_TRUE(runUntilIdle());
        // Fetched again because the earlier pointer may not outlive the OK click.
        form = RoutingForm::form(false);
        ASSERT_NE(form, nullptr);
        EXPECT_TRUE(testsupport::child<QCheckBox>(form, "FleetNETRemotePrinter")->isChecked());
        EXPECT_TRUE(testsupport::child<QRadioButton>(form, "OptionOFF")->isChecked());
    }

    Seam<Windows>::Installation windowsInstalled {WindowRegistry::instance()};
    testing_support::ScriptedMessageBoxes boxes;
};

TEST_F(ConfigDialogsOverSimulatorTest, RoutingMenuIsLeftAtOnceThenWrittenBack)
{
    connect(QByteArray());
    if (HasFatalFailure())
        return;
    routingRoundTrip();
}

// The spread layout: the settings under a heading with blanks behind their
// values, the menu's file classes in another order with words behind them.
TEST_F(ConfigDialogsOverSimulatorTest, RoutingMenuInTheSpreadLayout)
{
    // Only the layout of the answers differs. The same round trip must send the same bytes and
    // show the same values.
    connect(R"({"statusLayout": "spread"})");
    if (HasFatalFailure())
        return;
    routingRoundTrip();
}

TEST_F(ConfigDialogsOverSimulatorTest, TimeZoneReadAndSet)
{
    connect(QByteArray());
    if (HasFatalFailure())
        return;
    // Here the reply opens the window: nothing in the test shows it.
    Module1::QueueCommand(QStringLiteral("se -z"), true, false);
    ASSERT_TRUE(runUntilIdle()) << sim.conversation().toStdString();
    SetLocalTimeForm* form = SetLocalTimeForm::form(false);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(testsupport::child<QLineEdit>(form, "Hour")->text(), QStringLiteral("01"));
    EXPECT_EQ(testsupport::child<QLineEdit>(form, "Min")->text(), QStringLiteral("00"));

    testsupport::child<QScrollBar>(form, "HourScroll")->setValue(5);
    testsupport::child<QScrollBar>(form, "MinScroll")->setValue(30);
    testsupport::child<QRadioButton>(form, "SetPcTimeNever")->setChecked(true);
    testsupport::child<QPushButton>(form, "OKButton")->click();
    ASSERT_TRUE(runUntilIdle());
    // The sign is reversed, as in POSIX TZ strings: five and a half hours ahead of UTC is written
    // UTC-5:30.
    EXPECT_TRUE(sim.sentByProgram().endsWith("se -z TZ=UTC-5:30\r\n")) << sim.conversation().toStdString();
    EXPECT_EQ(FileHandling::GetIniValue(QStringLiteral("[SETPCTIME]")), QStringLiteral("No"));
    // The "Never" choice is kept in two places, as "No" in the settings and as mode 1 in memory.
    EXPECT_EQ(Module1::gSetPcTimeMode, 1);

    Module1::QueueCommand(QStringLiteral("se -z"), true, false);
    ASSERT_TRUE(runUntilIdle());
    form = SetLocalTimeForm::form(false);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(testsupport::child<QLineEdit>(form, "Hour")->text(), QStringLiteral("05"));
    EXPECT_EQ(testsupport::child<QLineEdit>(form, "Min")->text(), QStringLiteral("30"));
}

TEST_F(ConfigDialogsOverSimulatorTest, PcClockFollowsTheTransceiversLocalTime)
{
    // Stands in for the PC's clock and records what would be set, so the test leaves the machine's
    // time alone.
    testing_support::RecordingPcClock clock;
    connect(R"({"status": {"clock": "2026-12-14T10:20:30Z"}})");
    if (HasFatalFailure())
        return;
    // Set after connecting and before the query, as the reply to "ti l" is what acts on the mode.
    Module1::gSetPcTimeMode = 2;
    Module1::QueueCommand(QStringLiteral("ti l"), true, false);
    ASSERT_TRUE(runUntilIdle()) << sim.conversation().toStdString();
    // An ASSERT, because the next line indexes the list; it also demands that the clock is set
    // just once.
    ASSERT_EQ(clock.set.size(), 1) << sim.conversation().toStdString();
    // The simulator's clock says 10:20:30 UTC, and one hour ahead makes 11:20:30 local time.
    EXPECT_EQ(clock.set[0], QDateTime(QDate(2026, 12, 14), QTime(11, 20, 30))) << "the zone UTC-1:00 is an hour ahead";
}

TEST_F(ConfigDialogsOverSimulatorTest, PcClockLeftAloneWhenLocalTimeIsNotOffered)
{
    testing_support::RecordingPcClock clock;
    connect(R"({"setup": {"localTime": false}})");
    if (HasFatalFailure())
        return;
    // The same mode as in the test above, so the clock stays untouched because of the reply and
    // not because setting it is switched off.
    Module1::gSetPcTimeMode = 2;
    Module1::QueueCommand(QStringLiteral("ti l"), true, false);
    ASSERT_TRUE(runUntilIdle()) << sim.conversation().toStdString();
    EXPECT_TRUE(clock.set.isEmpty());
    EXPECT_TRUE(QString::fromLatin1(data.read(QStringLiteral("ErrorLog.txt"))).contains(PcTime::kNotSupportedLogLine));
}

TEST_F(ConfigDialogsOverSimulatorTest, NewMobileNumberConfirmedByTheStatusPoll)
{
    connect(QByteArray());
    if (HasFatalFailure())
        return;
    Module1::ShowMobileNoChangeForm();
    MobileNoChangeForm* form = MobileNoChangeForm::form(false);
    ASSERT_NE(form, nullptr);
    testsupport::child<QLineEdit>(form, "Text1")->setText(QStringLiteral("498765432"));
    testsupport::child<QPushButton>(form, "OKButton")->click();
    // Given a limit of its own because the change is complete only after the status poll has
    // followed the command.
    ASSERT_TRUE(runUntilIdle(20000)) << sim.conversation().toStdString();
    EXPECT_TRUE(sim.sentByProgram().contains("se -u 498765432\r\n"));
    EXPECT_TRUE(sim.sentByProgram().contains("st -w\r\n"));
    // The session's number comes from the transceiver's status, so this proves more than that "se
    // -u" was sent.
    EXPECT_EQ(Module1::gSession->MobileNumber(), 498765432) << sim.conversation().toStdString();
}

TEST_F(ConfigDialogsOverSimulatorTest, LinkTestIsStarted)
{
    connect(QByteArray());
    if (HasFatalFailure())
        return;
    WindowRegistry::instance().show(IdentityStatus::kLinkTestForm);
    LinkTestForm* form = LinkTestForm::form(false);
    ASSERT_NE(form, nullptr);
    // The answer is scripted before the click, as a message box raised by the click needs it
    // ready.
    boxes.answer(platform::MbResultOk);
    testsupport::child<QPushButton>(form, "ExecuteButton")->click();
    ASSERT_TRUE(runUntilIdle()) << sim.conversation().toStdString();
    EXPECT_EQ(sentSinceConnect(), QByteArray("test\r\n"));
    // The sent bytes show only that the command left; the simulator's own line shows that it was
    // accepted.
    EXPECT_TRUE(sim.conversation().contains(QStringLiteral("Link test started")));
}

} // namespace
