// The reporting windows offscreen, reached by name as the link reaches them.
#include "core/ui/WindowRegistry.h"
#include "platform/MessageBoxes.h"
#include "reporting/ReportingFixture.h"
#include "reporting/ReportingRequests.h"
#include "reporting/cDnid.h"
#include "reporting/ui/DnidForm.h"
#include "reporting/ui/DnidProgramForm.h"
#include "reporting/ui/ReportingForm.h"
#include "reporting/ui/ReportingWindows.h"
#include "support/Widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

using reporting_testing::queuedLines;
using Reporting::Flavour;
using testsupport::child;

// Opens the real reporting windows through the WindowRegistry, feeds them replies or clicks, and
// checks their labels and the command lines that result. SetUp resets the program state, wires the
// windows and connects; TearDown goes through these names and destroys what is still open, so a
// reporting window missing here could outlive its test. Controls are found by object name, which
// makes those names part of what is tested. Closing a window deletes it later, so a test has to
// call runDeferredDeletes before it checks that the window is gone.
const QStringList kNames {QStringLiteral("PUReportingForm"),   QStringLiteral("ADSReportingForm"),
                          QStringLiteral("DNIDPUProgramForm"), QStringLiteral("DNIDADSProgramForm"),
                          QStringLiteral("DNIDForm"),          QStringLiteral("ProgramStatusForm"),
                          QStringLiteral("MsgAdsNotSupportedForm"), QStringLiteral("NoMsgRepForm")};

const QString kCrLf = QStringLiteral("\r\n");

// The windows of the registry, with the message boxes scripted.
class ReportingWindowsTest : public testing_support::DataFolderTest {
protected:
    // The reset comes first so that it cannot undo the data path and the connection set after it.
    void SetUp() override
    {
        Module1::ResetProgramState();
        Module1::gConfiguration->DataPath = data.path();
        ReportingWindows::wire(nullptr);
        Module1::gSession->setMesConnected(true);
    }
    void TearDown() override
    {
        WindowRegistry& registry = WindowRegistry::instance();
        for (const QString& name : kNames) {
            // The false asks for a window that already exists; a closed one gives null and is
            // passed over.
            if (QWidget* w = registry.window(name, false)) {
                w->hide();
                w->deleteLater();
            }
            // Clears the registration even for a name whose window was not open, so nothing wired
            // for this test is left for the next one.
            registry.add(name, nullptr);
        }
        // deleteLater only posts an event. Running the deletes here destroys the windows before
        // the program state is reset beneath them.
        testsupport::runDeferredDeletes();
        Module1::ResetProgramState();
    }
    // Gives null when the window is not open, which the tests also use to see that it has closed.
    QWidget* window(const char* name) { return WindowRegistry::instance().window(QString::fromLatin1(name), false); }
    // Saves a picture to a folder under the temporary directory; a picture that cannot be written
    // fails the test.
    void screenshot(QWidget* w, const char* name)
    {
        const QString dir = QDir::temp().filePath(QStringLiteral("kestrova-shots"));
        QDir().mkpath(dir);
        // The picture as the operator sees it: after the deferred layout.
        QCoreApplication::processEvents();
        EXPECT_TRUE(w->grab().save(dir + u'/' + QLatin1String(name) + QStringLiteral(".png")));
    }

    // As a member it is in place before SetUp runs and lasts until after TearDown, so code that
    // opens windows through the seam reaches the registry throughout.
    Seam<Windows>::Installation installed {WindowRegistry::instance()};
    testing_support::RecordingLinkView view;
    testing_support::ScriptedMessageBoxes boxes;
};

// Builds one program line of a "pg -d" reply: the keys padded to 21 characters, then the entries
// and a closing blank. "0 local PU[i" has 12 characters and gets 9 blanks, so the entries start at
// the same column in each line.
QString programLine(const char* keys, const char* entries)
{
    return QString::fromLatin1(keys).leftJustified(21, QLatin1Char(' ')) + QLatin1String(entries) + QLatin1Char(' ');
}

TEST_F(ReportingWindowsTest, PuReplyFillsTheWindow)
{
    // The "pg -d" echo does not say which window asked; kind 2 sends the reply to the PU one.
    Module1::gPosReportKind = 2;
    ReplyDispatch::Dispatch(QStringLiteral("pg -d") + kCrLf + kCrLf + QStringLiteral("Connection") + kCrLf
                            + programLine("0 local PU[i", "101,12345,1 12,222,3") + kCrLf
                            + programLine("1 closed none", "") + kCrLf + programLine("2 remote PU[s", "301,7,2") + kCrLf
                            + programLine("3 closed none", "") + kCrLf + QStringLiteral(": "));
    QWidget* form = window("PUReportingForm");
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(child<QLabel>(form, "Type1")->text(), QStringLiteral("Type: PU-Local "));
    EXPECT_EQ(child<QLabel>(form, "Status1")->text(), QStringLiteral("Status: Started"));
    // An entry's place follows the first digit of its three-digit station number, not its order in
    // the line. 101 comes first in the reply but goes to LES2, while 12 is padded to 012 and goes
    // to LES1.
    EXPECT_EQ(child<QLabel>(form, "LES2")->text(), QStringLiteral("101"));
    EXPECT_EQ(child<QLabel>(form, "DNID2")->text(), QStringLiteral("12345"));
    EXPECT_EQ(child<QLabel>(form, "LES1")->text(), QStringLiteral("012"));
    // Labels run on through the programs, four to each. Program 3 has 9 to 12, and its entry
    // 301,7,2 takes the fourth place because of the leading 3, so its member 2 lands in Mem12.
    EXPECT_EQ(child<QLabel>(form, "Mem12")->text(), QStringLiteral("2"));
    // "PU[i" is read as started, so Stop is offered in place of Start.
    EXPECT_TRUE(child<QPushButton>(form, "StopButton1")->isVisible());
    EXPECT_FALSE(child<QPushButton>(form, "StartButton1")->isVisible());
    // Program 2 is closed and offers New; Program 3 is remote and offers no Delete.
    EXPECT_TRUE(child<QPushButton>(form, "NewButton2")->isVisible());
    EXPECT_FALSE(child<QPushButton>(form, "DeleteButton3")->isVisible());
    EXPECT_EQ(child<QPushButton>(form, "Status1Button")->text(), QStringLiteral("Status"));
    screenshot(form, "PUReportingForm");

    // Delete on local Program 1, confirmed: the list is read again.
    child<QPushButton>(form, "StopButton1")->click();
    // The click is on Stop, and "pg -s 0" names Program 1 by its number from 0. The queue holds
    // nothing else, so filling the window from the reply queued no lines.
    EXPECT_EQ(queuedLines(), (QStringList {QStringLiteral("pg -s 0"), QStringLiteral("pg -d"),
                                           QStringLiteral("se -z posformat=pu")}));

    // Esc closes it like its Ok button; the next one starts fresh.
    QTest::keyClick(form, Qt::Key_Escape);
    testsupport::runDeferredDeletes();
    EXPECT_EQ(window("PUReportingForm"), nullptr);
    // Closing also resets the panel to its bare "Type:", or the next window would open with the
    // old programs.
    EXPECT_EQ(Reporting::panel(Flavour::PU).programs[0].type, QStringLiteral("Type:"));
}

TEST_F(ReportingWindowsTest, OfflineWindowsHideTheirActions)
{
    Module1::gSession->setMesConnected(false);
    // While offline the request opens the window at once, with no reply needed.
    Module1::RequestADSSettings();
    QWidget* form = window("ADSReportingForm");
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    for (int k = 1; k <= 4; ++k) {
        for (const char* name : {"StartButton", "StopButton", "DeleteButton", "NewButton"})
            EXPECT_FALSE(form->findChild<QPushButton*>(QString::fromLatin1(name) + QString::number(k))->isVisible());
        // The Status buttons stay visible offline, although a click on them then queues nothing.
        EXPECT_TRUE(form->findChild<QPushButton*>(QStringLiteral("Status%1Button").arg(k))->isVisible());
    }
    // The ADS window writes this caption in capitals, the PU window as "Status".
    EXPECT_EQ(child<QPushButton>(form, "Status1Button")->text(), QStringLiteral("STATUS"));
    EXPECT_NE(form->findChild<QPushButton*>(QStringLiteral("CancelButton")), nullptr);
    screenshot(form, "ADSReportingForm-offline");
}

TEST_F(ReportingWindowsTest, DnidListTogglesAndSendsTheChanges)
{
    // Fills the list directly, without a reply, with one enabled and one disabled DNID. The window
    // reads this shared list when it is shown.
    Module1::gDnid->SaveData(QStringLiteral("Name  Rd") + kCrLf
                             + DnidList::rowText(QStringLiteral("Fleet & Cargo Reports"), 1, 102, 10234, 1, 1, 1, 0)
                             + kCrLf + DnidList::rowText(QStringLiteral("Coastal Watch"), 0, 304, 20077, 12, 0, 2, 1)
                             + kCrLf + QStringLiteral("2 DNID(s) stored"));
    WindowRegistry::instance().show(QStringLiteral("DNIDForm"));
    auto* form = DnidForm::window(false);
    ASSERT_NE(form, nullptr);
    // The ampersand has to reach the label as it is. Row names count from 0, while the number
    // shown in LabelNo counts from 1.
    EXPECT_EQ(child<QLabel>(form, "LabelProvider(0)")->text(), QStringLiteral("Fleet & Cargo Reports"));
    EXPECT_EQ(child<QLabel>(form, "LabelStatus(1)")->text(), QStringLiteral("Disabled"));
    EXPECT_EQ(child<QLabel>(form, "LabelNo(1)")->text(), QStringLiteral("2."));
    EXPECT_TRUE(child<QCheckBox>(form, "CheckEnabled(0)")->isChecked());
    screenshot(form, "DNIDForm");

    // Clicking a provider name counts like a click on its box; twice is no change.
    QTest::mouseClick(child<QLabel>(form, "LabelProvider(1)"), Qt::LeftButton);
    child<QCheckBox>(form, "CheckEnabled(0)")->click();
    child<QCheckBox>(form, "CheckEnabled(0)")->click();
    child<QPushButton>(form, "OKButton")->click();
    // Fleet was switched twice and is back where it began, so no line is sent for it. Coastal
    // Watch went from off to on: E for enable, then station 304, DNID 20077, member 12 and
    // subaddress 0.
    EXPECT_EQ(queuedLines(), QStringList{QStringLiteral("st -d E304,20077,12,0")});
    testsupport::runDeferredDeletes();
    EXPECT_EQ(DnidForm::window(false), nullptr);
}

// The reply to "st -d" with the list as the transceiver stores it now.
QString dnidReply(const QStringList& rows)
{
    // A whole reply: echo, empty line, heading ending in "Rd", rows, a count that agrees with the
    // rows, and the prompt. Tests cut it to get an incomplete one.
    return QStringLiteral("st -d") + kCrLf + kCrLf + QStringLiteral("Name  Rd") + kCrLf + rows.join(kCrLf) + kCrLf
           + QString::number(rows.size()) + QStringLiteral(" DNID(s) stored") + kCrLf + QStringLiteral(": ");
}

// Fault pinned: a DNID List window already open kept the list it loaded
// with when a later whole reply brought another one.
TEST_F(ReportingWindowsTest, AnOpenDnidListShowsTheListOfTheLastWholeReply)
{
    const QString fleet = DnidList::rowText(QStringLiteral("Fleet & Cargo Reports"), 1, 102, 10234, 1, 1, 1, 0);
    const QString coastal = DnidList::rowText(QStringLiteral("Coastal Watch"), 0, 304, 20077, 12, 0, 2, 1);
    // The target is still 0 after the reset, so the reply opens the DNID List window by itself.
    ReplyDispatch::Dispatch(dnidReply({fleet}));
    auto* form = DnidForm::window(false);
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->isVisible());
    EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("LabelProvider(1)")), nullptr);

    // Another list: the open window shows it.
    ReplyDispatch::Dispatch(dnidReply({fleet, coastal}));
    // Comparing pointers shows that the open window was refilled and not replaced.
    ASSERT_EQ(DnidForm::window(false), form) << "the same window, not a second one";
    EXPECT_EQ(child<QLabel>(form, "LabelProvider(1)")->text(), QStringLiteral("Coastal Watch"));
    EXPECT_EQ(child<QLabel>(form, "LabelNo(1)")->text(), QStringLiteral("2."));
    // Two boxes in total: the row of the first list must be removed, not left beside the new ones.
    EXPECT_EQ(form->findChildren<QCheckBox*>().size(), 2);

    // The same list again keeps what the operator ticked; a cut reply
    // changes nothing.
    child<QCheckBox>(form, "CheckEnabled(1)")->click();
    ReplyDispatch::Dispatch(dnidReply({fleet, coastal}));
    const QString cut = dnidReply({fleet, coastal});
    // Stops after "Coast", inside the second row, so neither the count line nor the prompt
    // arrives.
    ReplyDispatch::Dispatch(cut.left(cut.indexOf(QLatin1String("Coastal")) + 5));
    EXPECT_TRUE(child<QCheckBox>(form, "CheckEnabled(1)")->isChecked());
    child<QPushButton>(form, "OKButton")->click();
    // The tick made before both replies is still there and gives the one line. Had either reply
    // rebuilt the rows, the tick would be lost and nothing sent.
    EXPECT_EQ(queuedLines(), QStringList{QStringLiteral("st -d E304,20077,12,0")});

    // No DNIDs left: the window says so.
    ReplyDispatch::Dispatch(dnidReply({fleet}));
    // Ok closed the earlier window, so the reply before this one opens a new window with one row,
    // and this one empties it. The pointer is fetched again for the same reason.
    ReplyDispatch::Dispatch(QStringLiteral("st -d\r\nNo DNIDs\r\n: "));
    form = DnidForm::window(false);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(child<QLabel>(form, "LabelNo(0)")->text(), QStringLiteral("No DNID's in mobile."));
    EXPECT_EQ(form->findChild<QCheckBox*>(QStringLiteral("CheckEnabled(0)")), nullptr);
}

TEST_F(ReportingWindowsTest, EmptyDnidList)
{
    WindowRegistry::instance().show(QStringLiteral("DNIDForm"));
    auto* form = DnidForm::window(false);
    ASSERT_NE(form, nullptr);
    // The notice takes the place of the first row's number, and no check box is made for it.
    EXPECT_EQ(child<QLabel>(form, "LabelNo(0)")->text(), QStringLiteral("No DNID's in mobile."));
    EXPECT_EQ(form->findChild<QCheckBox*>(QStringLiteral("CheckEnabled(0)")), nullptr);
    child<QPushButton>(form, "OKButton")->click();
    // Ok with no rows has nothing to compare and must queue nothing.
    EXPECT_TRUE(Module1::gCommandQueue.isEmpty());
}

TEST_F(ReportingWindowsTest, PuSetupFromNewToTheOkLines)
{
    // Program 3 is the one marked closed, so the setup is for it: the title says "PU Program 3"
    // and the command lines carry 2.
    Reporting::panel(Flavour::PU).programs[2].type = QStringLiteral("Type: Closed");
    // The menu command readies the window to start immediately.
    WindowRegistry::instance().setControlChecked(QStringLiteral("DNIDPUProgramForm"), QStringLiteral("StartCheck"), true);
    // Target 1 sends the DNID list to the PU program window instead of the DNID List window.
    Module1::gDnidListTarget = 1;
    ReplyDispatch::Dispatch(QStringLiteral("st -d") + kCrLf + kCrLf + QStringLiteral("Name  Rd") + kCrLf
                            + DnidList::rowText(QStringLiteral("Fleet & Cargo Reports"), 1, 102, 10234, 1, 1, 1, 0)
                            + kCrLf + QStringLiteral("1 DNID(s) stored") + kCrLf + QStringLiteral(": "));
    auto* form = DnidProgramForm::window(Flavour::PU, false);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("PU Program 3"));
    // StartCheck was set before the reply came. The disabled hour shows that the tick survived the
    // filling of the window.
    EXPECT_FALSE(child<QComboBox>(form, "StartHour")->isEnabled());
    // Station 102 begins with 1, which belongs to the East box. The West box has no DNID and says
    // so.
    auto* east = child<QComboBox>(form, "EastLESCombo");
    EXPECT_EQ(east->currentText(), QStringLiteral("Choose DNID from list"));
    EXPECT_EQ(child<QComboBox>(form, "WestLESCombo")->currentText(), QStringLiteral("No DNID for this ocean"));
    screenshot(form, "DNIDPUProgramForm");

    // The prompt text is not an entry of the list; index 0 is already the DNID.
    east->setCurrentIndex(0);
    child<QPushButton>(form, "OKButton")->click();
    // The order matters: the DNID is given first, then the program is set up, then started, and
    // the list is read last so that it shows the result. The member 1 is written with three digits
    // as 001.
    EXPECT_EQ(queuedLines(), (QStringList {QStringLiteral("pg -o \"102,10234,001 \""), QStringLiteral("pg -p 2,417"),
                                           QStringLiteral("pg -i 2,P"), QStringLiteral("pg -d"),
                                           QStringLiteral("se -z posformat=pu")}));
    testsupport::runDeferredDeletes();
    EXPECT_EQ(DnidProgramForm::window(Flavour::PU, false), nullptr);
}

TEST_F(ReportingWindowsTest, TypedOceanTextIsRefusedAndTheWindowStays)
{
    Reporting::panel(Flavour::PU).programs[0].type = QStringLiteral("Type: Closed");
    // An empty text opens the window with no DNIDs to choose from, so whatever the box holds was
    // typed.
    Module1::FillPUProgramDnidLists(QString());
    auto* form = DnidProgramForm::window(Flavour::PU, false);
    ASSERT_NE(form, nullptr);
    // The typed text contains a double quote, which would end the quoted argument of a "pg -o"
    // line early and turn the rest into something else.
    child<QComboBox>(form, "IndianLESCombo")->setEditText(QStringLiteral("x\" pg -c 0"));
    child<QPushButton>(form, "OKButton")->click();
    EXPECT_TRUE(Module1::gCommandQueue.isEmpty());
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(boxes.shown[0].text.contains(QStringLiteral("INDIAN")));
    // The same window stays open, so the operator can correct the entry.
    EXPECT_EQ(DnidProgramForm::window(Flavour::PU, false), form);
}

TEST_F(ReportingWindowsTest, StatusAndNoticeWindows)
{
    ReplyDispatch::Dispatch(QStringLiteral("pg -d 1\r\n\r\nProgram 1: started 12:00, interval 417\r\n: "));
    QWidget* status = window("ProgramStatusForm");
    ASSERT_NE(status, nullptr);
    // The number in the echo counts from 0, so "pg -d 1" gives the title "Program 2 Status".
    EXPECT_EQ(status->windowTitle(), QStringLiteral("Program 2 Status"));
    // The echo and the prompt are stripped, and the text between them is shown unchanged,
    // including the transceiver's own numbering.
    EXPECT_EQ(child<QLabel>(status, "Status")->text(), QStringLiteral("Program 1: started 12:00, interval 417"));
    screenshot(status, "ProgramStatusForm");
    WindowRegistry::instance().show(QStringLiteral("MsgAdsNotSupportedForm"));
    QWidget* notice = window("MsgAdsNotSupportedForm");
    ASSERT_NE(notice, nullptr);
    screenshot(notice, "MsgAdsNotSupportedForm");
    child<QPushButton>(notice, "OKButton")->click();
    testsupport::runDeferredDeletes();
    // The notice closes with its Ok button and leaves nothing registered as open.
    EXPECT_EQ(window("MsgAdsNotSupportedForm"), nullptr);
}

} // namespace
