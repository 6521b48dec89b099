// Data reporting as conversations with the simulated transceiver: the real
// serial adapter, the link pump on its timer and the reporting parsers, with
// the windows recorded by name.
#include "reporting/ProgramSetup.h"
#include "reporting/ReportingActions.h"
#include "reporting/ReportingHandlers.h"
#include "reporting/ReportingRequests.h"
#include "reporting/cDnid.h"
#include "support/Fakes.h"
#include "support/QtPrinters.h"
#include "support/SeamFakes.h"
#include "support/SimulatorLinkTest.h"


#include <gtest/gtest.h>

namespace {

using Reporting::Flavour;

// Joins the simulated link of the base class with recorded windows, link view and message boxes.
// registerSubsystem plugs in the reporting parsers; without them the replies would reach no panel
// or form. A test calls connect with the simulator's settings first, then queues requests and
// pumps with runUntilIdle before it looks at the result.
class ReportingOverSimulatorTest : public testing_support::SimulatorLinkTest {
protected:
    void registerSubsystem() override { ReportingHandlers::registerHandlers(nullptr); }

    testing_support::RecordingWindows windows;
    testing_support::RecordingLinkView view;
    testing_support::ScriptedMessageBoxes boxes;
};

// Programs count from 1 in the window, so the local one is program 2, index 1. Its LES 102 puts
// the entry in the East slot, entries[1].
const QByteArray kProgram2Local = R"({"reporting": {"programs": [
    {"type": "closed"},
    {"type": "local", "state": "started", "entries": ["102,10234,1"]},
    {"type": "closed"},
    {"type": "remote", "state": "stopped", "entries": ["301,777,2"]}]}})";

TEST_F(ReportingOverSimulatorTest, PuRequestFillsTheWindowAndDeleteReadsItAgain)
{
    connect(kProgram2Local);
    // Sends "pg -d" followed by "se -z posformat=pu", as the sent bytes below show.
    Module1::RequestPUSettings();
    ASSERT_TRUE(runUntilIdle());
    ASSERT_TRUE(windows.isVisible(QStringLiteral("PUReportingForm"))) << sim.conversation().toStdString();
    // A reference, not a copy, so the checks after the delete see the panel as the second reading
    // left it.
    const Reporting::Panel& pu = Reporting::panel(Flavour::PU);
    EXPECT_EQ(pu.programs[1].type, QStringLiteral("Type: PU-Local "));
    EXPECT_EQ(pu.programs[1].status, QStringLiteral("Status: Started"));
    EXPECT_EQ(pu.programs[1].entries[1].dnid, QStringLiteral("10234"));
    EXPECT_EQ(pu.programs[3].type, QStringLiteral("Type: PU-Remote"));

    // Takes the window's number 2 and sends "pg -c 1". It also asks for the programs again, and
    // the checks below depend on that second reply.
    ReportingActions::deleteProgram(Flavour::PU, 2);
    ASSERT_TRUE(runUntilIdle());
    EXPECT_EQ(sentSinceConnect(), QByteArray("pg -d\r\nse -z posformat=pu\r\npg -c 1\r\npg -d\r\nse -z posformat=pu\r\n"));
    EXPECT_EQ(pu.programs[1].type, QStringLiteral("Type: Closed"));
    EXPECT_TRUE(pu.programs[1].entries[1].les.isEmpty());
}

TEST_F(ReportingOverSimulatorTest, AdsProbeWithoutSupportFallsBackToPu)
{
    // The simulator turns down the ADS position format, so the probe is answered with an error
    // instead of programs.
    connect(R"({"reporting": {"adsFormat": false}})");
    Module1::RequestADSSettings();
    ASSERT_TRUE(runUntilIdle());
    EXPECT_TRUE(windows.isVisible(QStringLiteral("MsgAdsNotSupportedForm"))) << sim.conversation().toStdString();
    // The default of true makes the check fail if the menu entry was not touched at all.
    EXPECT_FALSE(view.menuVisible.value(QStringLiteral("DNIDADSPositionReporting"), true));
    // After the refused format a bare "se -z " is sent, and no "pg -d" follows by itself.
    EXPECT_EQ(sentSinceConnect(), QByteArray("se -z POSFORMAT=ADS\r\nse -z \r\n"));

    // The next programs' reply goes to the PU window.
    Module1::QueueCommand(QStringLiteral("pg -d"), true, false);
    ASSERT_TRUE(runUntilIdle());
    EXPECT_TRUE(windows.isVisible(QStringLiteral("PUReportingForm")));
    EXPECT_FALSE(windows.shown.contains(QStringLiteral("ADSReportingForm")));
}

// Both requests are queued before the link runs. The reply carries no mark of who asked, so the
// window is chosen by the kind in force when it arrives, and the later ADS request takes the PU
// reply too.
TEST_F(ReportingOverSimulatorTest, AdsAskedBeforeThePuReplyTakesBothReplies)
{
    connect(QByteArray());
    Module1::RequestPUSettings();
    Module1::RequestADSSettings();
    ASSERT_TRUE(runUntilIdle());
    ASSERT_TRUE(runUntilIdle()); // the probe's own "pg -d"
    // Once for the "pg -d" of the PU request and once for that of the probe.
    EXPECT_EQ(windows.shown.count(QStringLiteral("ADSReportingForm")), 2) << sim.conversation().toStdString();
    EXPECT_FALSE(windows.shown.contains(QStringLiteral("PUReportingForm")));
    EXPECT_EQ(Reporting::panel(Flavour::ADS).programs[0].status, QStringLiteral("Status: Started"));
}

TEST_F(ReportingOverSimulatorTest, NewProgramFromTheDnidListToItsLines)
{
    connect(QByteArray());
    Module1::RequestPUSettings();
    ASSERT_TRUE(runUntilIdle());
    // Reads the DNID list with "st -d" and opens the form from it. The programs were read first
    // because the form needs a closed one to set up.
    ReportingActions::newProgram(Flavour::PU);
    ASSERT_TRUE(runUntilIdle());
    const QString form = QStringLiteral("DNIDPUProgramForm");
    ASSERT_TRUE(windows.isVisible(form)) << sim.conversation().toStdString();
    // Programs 2 and 3 are closed: the lowest is set up.
    EXPECT_EQ(windows.captions.value(form), QStringLiteral("PU Program 2"));
    const QStringList east = windows.items.value(form + QStringLiteral(".EastLESCombo"));
    const QStringList west = windows.items.value(form + QStringLiteral(".WestLESCombo"));
    // Both sizes are asserted because the rows are taken by index below.
    ASSERT_EQ(east.size(), 1);
    ASSERT_EQ(west.size(), 1);
    EXPECT_EQ(east[0], QStringLiteral("Fleet & Cargo Reports     102 10234 001"));

    ProgramSetup::Choice choice;
    choice.caption = windows.captions.value(form);
    // The slots go West, East, Pacific, Indian. The rows come straight from the lists the form was
    // filled with, so the test also proves that evaluate accepts the rows the form offers.
    choice.oceans = {west[0], east[0], ProgramSetup::kNoDnidText, ProgramSetup::kNoDnidText};
    choice.startHour = QStringLiteral("06");
    choice.startMinute = QStringLiteral("30");
    choice.intervalHour = QStringLiteral("01");
    choice.intervalMinute = QStringLiteral("00");
    const ProgramSetup::Outcome outcome = ProgramSetup::evaluate(Flavour::PU, choice);
    ASSERT_TRUE(outcome.refusal.isEmpty());
    ProgramSetup::queueOutcome(Flavour::PU, choice, outcome);
    // Reads the programs back, so the checks below look at what the simulator stored and not at
    // what was typed.
    Module1::RequestPUSettings();
    ASSERT_TRUE(runUntilIdle());

    // Program 2 goes out as 1, the interval of 1:00 as 417 and the start at 6:30 as 2708. The
    // entries follow the slot order, West before East.
    EXPECT_TRUE(sentSinceConnect().endsWith("st -d\r\npg -o \"012,20077,012 102,10234,001 \"\r\npg -p 1,417,2708\r\n"
                                          "pg -d\r\nse -z posformat=pu\r\n"))
        << sim.conversation().toStdString();
    const Reporting::Program& program2 = Reporting::panel(Flavour::PU).programs[1];
    // With a start time the program waits, stopped, until then.
    EXPECT_EQ(program2.type, QStringLiteral("Type: PU-Local "));
    EXPECT_EQ(program2.status, QStringLiteral("Status: Stopped"));
    EXPECT_EQ(program2.entries[0].dnid, QStringLiteral("20077"));
    EXPECT_EQ(program2.entries[1].les, QStringLiteral("102"));
}

TEST_F(ReportingOverSimulatorTest, DnidListToggles)
{
    connect(QByteArray());
    Module1::RequestDnids();
    ASSERT_TRUE(runUntilIdle());
    ASSERT_EQ(Module1::gDnid->m_CountDnids, 2) << sim.conversation().toStdString();
    EXPECT_TRUE(windows.isVisible(QStringLiteral("DNIDForm")));
    // Kept by value, so the states before the toggle are still at hand after the list is read
    // again.
    const QList<DnidRecord> read = Module1::gDnid->GetDnids();
    EXPECT_EQ(read[0].Provider, QStringLiteral("Fleet & Cargo Reports"));
    EXPECT_TRUE(read[0].isEnabled());
    EXPECT_FALSE(read[1].isEnabled());

    // The second argument holds the wanted state for the record at the same index. The first is
    // enabled and to be disabled, which gives a "D" line; the second is the reverse and gives an
    // "E" line.
    for (const QString& line : DnidList::toggleCommands(read, {false, true}))
        Module1::QueueCommand(line, true, false);
    Module1::RequestDnids();
    ASSERT_TRUE(runUntilIdle());
    // The commands carry the plain numbers, 12 and not the padded 012 of the set-up rows. The
    // closing "st -d" brings the new states back.
    EXPECT_TRUE(sentSinceConnect().endsWith("st -d\r\nst -d D102,10234,1,1\r\nst -d E12,20077,12,0\r\nst -d\r\n"));
    EXPECT_FALSE(Module1::gDnid->GetDnids()[0].isEnabled());
    EXPECT_TRUE(Module1::gDnid->GetDnids()[1].isEnabled());
}

// The simulator's spread layout: other words in the headings and the closing
// line, the program keys in another order within their columns.
TEST_F(ReportingOverSimulatorTest, SpreadLayoutDnidListAndProgramsAreRead)
{
    connect(R"({"statusLayout": "spread"})");
    Module1::RequestDnids();
    ASSERT_TRUE(runUntilIdle());
    // A count of 2 shows that the differently worded heading and closing line were not taken for
    // rows.
    ASSERT_EQ(Module1::gDnid->m_CountDnids, 2) << sim.conversation().toStdString();
    EXPECT_EQ(Module1::gDnid->GetDnids()[0].Provider, QStringLiteral("Fleet & Cargo Reports"));
    EXPECT_EQ(Module1::gDnid->GetDnids()[1].DNID, 20077);

    Module1::RequestPUSettings();
    ASSERT_TRUE(runUntilIdle());
    ASSERT_TRUE(windows.isVisible(QStringLiteral("PUReportingForm"))) << sim.conversation().toStdString();
    const Reporting::Panel& pu = Reporting::panel(Flavour::PU);
    EXPECT_EQ(pu.programs[0].type, QStringLiteral("Type: PU-Local "));
    EXPECT_EQ(pu.programs[0].status, QStringLiteral("Status: Started"));
    // The entry columns are found in this layout too: an LES of the East ocean lands in slot 1.
    EXPECT_EQ(pu.programs[0].entries[1].dnid, QStringLiteral("12345"));
    EXPECT_EQ(pu.programs[1].type, QStringLiteral("Type: Closed"));
    EXPECT_EQ(pu.programs[3].type, QStringLiteral("Type: PU-Remote"));
    EXPECT_EQ(pu.programs[3].status, QStringLiteral("Status: Stopped"));
}

} // namespace
