// Position entry and message position reporting as conversations with the
// simulated transceiver: the real serial adapter, the link pump on its timer,
// the parsers and the real windows, driven through their controls.
#include "core/FileHandling_DataFolders.h"
#include "core/ui/WindowRegistry.h"
#include "reporting/MessageReporting.h"
#include "reporting/ui/ReportingWindows.h"
#include "support/Fakes.h"
#include "support/QtPrinters.h"
#include "support/SeamFakes.h"
#include "support/Widgets.h"
#include "support/SimulatorLinkTest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using testsupport::child;

// Each test talks to the simulator through the link and then looks at three things: the bytes
// sent, the session's record and the controls of the window that the reply opened.
class PositionOverSimulatorTest : public testing_support::SimulatorLinkTest {
protected:
    void registerSubsystem() override { ReportingWindows::wire(nullptr); }
    // Removes whatever windows the test left open. The registry is one instance for the whole
    // program, so a window left behind would be found by name in the next test, still holding old
    // values.
    void unloadSubsystem() override
    {
        for (const char* name : {"PositionForm", "MessageReportingForm", "NoMsgRepForm"}) {
            // Null is the normal case here: a test opens some of these windows at most, and OK may
            // already have closed them.
            if (QWidget* w = window(name)) {
                w->hide();
                w->deleteLater();
            }
        }
        // deleteLater only posts the deletion, so it has to be carried out here, before the next
        // test begins.
        testsupport::runDeferredDeletes();
    }
    // Looks a window up without creating it. The tests rely on this: a null result means that the
    // reply did not open the window.
    static QWidget* window(const char* name)
    {
        return WindowRegistry::instance().window(QString::fromLatin1(name), false);
    }

    // A member, so it is in place before the test body runs and stays until the fixture is
    // destroyed, after the windows have been used.
    Seam<Windows>::Installation installed {WindowRegistry::instance()};
    testing_support::RecordingLinkView view;
    testing_support::ScriptedMessageBoxes boxes;
};

// Goes the full round: query, window filled from the reply, edit, OK, and a second query whose
// answer is parsed back into the session.
TEST_F(PositionOverSimulatorTest, PositionInfoShowsTheWindowAndOkSetsThePosition)
{
    connect(R"({"status": {"gpsStatus": "OK", "position": "55 40 12 N 012 05 30 E"}})");
    // The GPS status decides whether a reply may refill the boxes; the window tests show a reply
    // leaving them alone while it is "not OK".
    Module1::gSession->SetGpsStatus(QStringLiteral("OK"));
    // What the Position Info menu does.
    Module1::gPositionInfoRequested = true;
    Module1::QueueCommand(QStringLiteral("se -p"), false, false);
    // The window is opened by the reply and not by queueing the command, so the link must run dry
    // before the lookup.
    ASSERT_TRUE(runUntilIdle());
    QWidget* form = window("PositionForm");
    ASSERT_NE(form, nullptr) << sim.conversation().toStdString();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(child<QLineEdit>(form, "LatDegText")->text(), QStringLiteral("55"));

    // Three controls are changed and the rest keep what the first reply put there. That is why the
    // line sent below still has 40,12,N and 5,30, and a course and speed that nobody typed here.
    child<QLineEdit>(form, "LatDegText")->setText(QStringLiteral("10"));
    child<QLineEdit>(form, "LonDegText")->setText(QStringLiteral("20"));
    child<QComboBox>(form, "EWHem")->setCurrentText(QStringLiteral("W"));
    child<QPushButton>(form, "OKButton")->click();
    ASSERT_TRUE(runUntilIdle());
    // OK sends the new position and then asks for it again. The longitude minutes arrived as 05
    // and leave as 5, because the boxes are filled from numbers.
    EXPECT_EQ(sentSinceConnect(), QByteArray("se -p\r\nse -p 10,40,12,N,20,5,30,W,123,12\r\nse -p\r\n"));
    // The answer to the query holds the position set.
    const PositionRecord p = Module1::gSession->GetPosition();
    // Read from the session, not from the window: these values have gone out to the simulator and
    // come back through the parser.
    EXPECT_EQ(p.LatDeg, 10);
    EXPECT_EQ(p.LonDeg, 20);
    EXPECT_TRUE(p.West);
}

// The simulator starts at 55 N, so 33 S in the window can only come from the position set by the
// first queued command. The set command must be queued before the query, or the answer would still
// be the old position.
TEST_F(PositionOverSimulatorTest, OpenWindowRefreshesOnTheNextPositionReply)
{
    connect(R"({"status": {"position": "55 40 12 N 012 05 30 E"}})");
    Module1::gSession->SetGpsStatus(QStringLiteral("OK"));
    Module1::gPositionInfoRequested = true;
    Module1::QueueCommand(QStringLiteral("se -p 33,0,0,S,44,0,0,E,0,0"), true, false);
    Module1::QueueCommand(QStringLiteral("se -p"), true, false);
    ASSERT_TRUE(runUntilIdle());
    QWidget* form = window("PositionForm");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(child<QLineEdit>(form, "LatDegText")->text(), QStringLiteral("33"));
    EXPECT_EQ(child<QComboBox>(form, "NSHem")->currentText(), QStringLiteral("S"));
}

// Reads the set-up, changes it, writes it as a batch and reads it again, so that both directions
// are checked against the same simulator state. The log is then searched for the PIN.
TEST_F(PositionOverSimulatorTest, MessageReportingReadWindowAndBatch)
{
    connect(R"({})");
    Module1::gAddressBookDir = data.path() + QStringLiteral("/Addressbook/");
    // The folder must exist before the address book is written into it, and the book must be there
    // before the window asks for its destinations.
    QDir().mkpath(Module1::gAddressBookDir);
    data.write(QStringLiteral("Addressbook/address.dat"), "Owner:Fax:7:004412345678:\r\n");
    // Gives the four oceans 101 to 104. The distinct numbers make the order in the last line of
    // the batch visible: oceans 1, 2 and 3 come first and ocean 0 last, hence "102 103 104 101".
    for (int ocean = 0; ocean < 4; ++ocean)
        Module1::gConfiguration->SetDefaultLes(quint8(ocean), QString::number(101 + ocean));
    // Logging has to be on before the first command, since the end of the test reads CommLog.txt.
    Module1::gCommLogging = true;

    Module1::RequestMessageReportingSetup();
    ASSERT_TRUE(runUntilIdle());
    QWidget* form = window("MessageReportingForm");
    ASSERT_NE(form, nullptr) << sim.conversation().toStdString();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(child<QLineEdit>(form, "HourOfDayText")->text(), QStringLiteral("12"));
    EXPECT_FALSE(child<QCheckBox>(form, "rsFunctionCheck")->isChecked());

    // The month, day, weekday and hour are not touched, so the batch must send back what the first
    // reply held: "*", "*", "*" and 12.
    child<QLineEdit>(form, "MinuteOfDayText")->setText(QStringLiteral("0,30"));
    child<QLineEdit>(form, "PINCodeText")->setText(QStringLiteral("7ab3"));
    child<QCheckBox>(form, "rsFunctionCheck")->setChecked(true);
    // The operator picks a name and the batch carries the number: "Owner" is stored as
    // 004412345678 and sent as 4412345678, without the leading 00.
    child<QComboBox>(form, "rsDestinationAddressText")->setCurrentText(QStringLiteral("Owner"));
    child<QPushButton>(form, "OKButton")->click();
    ASSERT_TRUE(runUntilIdle());
    // One "rs" for reading, then the set-up split over five lines. The ticked function box ends up
    // as "-f 1" in the last of them.
    EXPECT_EQ(sentSinceConnect(), QByteArray("rs\r\n"
                                           "rs -f 6\r\n"
                                           "rs -m * -d *\r\n"
                                           "rs -w * -h 12\r\n"
                                           "rs -u 0,30 -n 0 -v 0 -p 7ab3\r\n"
                                           "rs -e T30 -t 1 -l 0 -a 4412345678 -f 1 102 103 104 101\r\n"));

    // The transceiver shows the set-up written, destination and all.
    Module1::RequestMessageReportingSetup();
    ASSERT_TRUE(runUntilIdle());
    // Looked up afresh, because OK closed the first window and the old pointer must not be used
    // again.
    form = window("MessageReportingForm");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(child<QLineEdit>(form, "MinuteOfDayText")->text(), QStringLiteral("0,30"));
    EXPECT_TRUE(child<QCheckBox>(form, "rsFunctionCheck")->isChecked());
    // The way back from number to name: the reply holds 4412345678, and the window finds the entry
    // stored with 00 in front.
    EXPECT_EQ(child<QComboBox>(form, "rsDestinationAddressText")->currentText(), QStringLiteral("Owner"));
    EXPECT_EQ(child<QLineEdit>(form, "PINCodeText")->text(), QStringLiteral("7ab3"));

    // The password went out and came back twice, and the log holds none of it.
    const QByteArray log = data.read(QStringLiteral("CommLog.txt"));
    EXPECT_FALSE(log.contains("7ab3")) << log.toStdString();
    // The two patterns do not overlap. "-p ****" matches the command form, while in the option
    // list "(str)  value is" stands between the option and the mask, so that one is counted
    // separately.
    EXPECT_EQ(log.count("-p ****"), 2) << log.toStdString();
    EXPECT_EQ(log.count("-p (str)  value is ****"), 1) << log.toStdString();
}

// The simulator's spread layout: the position's lines in another order with
// other units, the message reporting options in another order and column.
TEST_F(PositionOverSimulatorTest, SpreadLayoutPositionAndMessageReportingAreRead)
{
    // Course and speed are given with leading zeros, "087" and "012", and must be read as the
    // decimal numbers 87 and 12.
    connect(R"({"statusLayout": "spread", "status": {"position": "55 40 12 N 012 05 30 E", "course": "087",
                "speed": "012"}})");
    Module1::gSession->SetGpsStatus(QStringLiteral("OK"));
    Module1::gPositionInfoRequested = true;
    Module1::QueueCommand(QStringLiteral("se -p"), false, false);
    ASSERT_TRUE(runUntilIdle());
    QWidget* form = window("PositionForm");
    ASSERT_NE(form, nullptr) << sim.conversation().toStdString();
    EXPECT_EQ(child<QLineEdit>(form, "LatDegText")->text(), QStringLiteral("55"));
    const PositionRecord p = Module1::gSession->GetPosition();
    EXPECT_EQ(p.Course, 87);
    EXPECT_EQ(p.Speed, 12);
    EXPECT_TRUE(p.Valid);

    // Both replies are read in one connection, so the second request also shows that the position
    // window left open does not get in its way.
    Module1::RequestMessageReportingSetup();
    ASSERT_TRUE(runUntilIdle());
    form = window("MessageReportingForm");
    ASSERT_NE(form, nullptr) << sim.conversation().toStdString();
    EXPECT_EQ(child<QLineEdit>(form, "HourOfDayText")->text(), QStringLiteral("12"));
    EXPECT_EQ(child<QLineEdit>(form, "MonthText")->text(), QStringLiteral("*"));
    EXPECT_EQ(child<QLineEdit>(form, "MinuteOfDayText")->text(), QStringLiteral("0"));
    EXPECT_FALSE(child<QCheckBox>(form, "rsFunctionCheck")->isChecked());
}

// With a persona that lacks message reporting, the same request must end in the notice window,
// with the set-up window not created at all.
TEST_F(PositionOverSimulatorTest, Info999HidesTheMenuItem)
{
    connect(R"({"persona": "maritime-no-message-reporting"})");
    Module1::RequestMessageReportingSetup();
    ASSERT_TRUE(runUntilIdle());
    QWidget* notice = window("NoMsgRepForm");
    ASSERT_NE(notice, nullptr) << sim.conversation().toStdString();
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(window("MessageReportingForm"), nullptr);
    // The default is true, so the test also fails if nothing was recorded for this menu item.
    EXPECT_FALSE(view.menuVisible.value(QStringLiteral("Message"), true));
}

} // namespace
