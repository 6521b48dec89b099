// The distress windows offscreen, through their controls' object names, as
// the link and the menus reach them by name through the window registry.
#include "core/CConfiguration.h"
#include "core/ui/WaitForm.h"
#include "core/ui/WindowRegistry.h"
#include "link/CSession.h"
#include "link/LinkState.h"
#include "link/LinkPort.h"
#include "link/LinkPump.h"
#include "link/LinkTimers.h"
#include "link/StatusReplies.h"
#include "safety/DistressGenerator.h"
#include "safety/LandMobileDistress.h"
#include "safety/LatestDistress.h"
#include "safety/ui/DistressPrompts.h"
#include "safety/ui/DistressSetupForms.h"
#include "safety/ui/LandMobileForms.h"
#include "shell/ProgramState.h"
#include "support/Fakes.h"
#include "support/QtPrinters.h"
#include "support/SeamFakes.h"
#include "support/TempDataFolder.h"
#include "support/Widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using testsupport::child;

// Renders the widget offscreen and fails the test if nothing comes out. The picture is written to
// disk only when the environment variable names a folder, so an ordinary run leaves no files
// behind.
void grabInto(QWidget* w, const char* file)
{
    // The grab paints the widget at once, without an event loop. The banner test depends on this
    // side effect, because its timer starts only after a paint.
    const QPixmap picture = w->grab();
    EXPECT_FALSE(picture.isNull());
    const QString dir = qEnvironmentVariable("KESTROVA_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        picture.save(QDir(dir).filePath(QLatin1String(file)));
}

// The names under which the registry knows these windows. They must match the registered names
// exactly, since the tests open the windows and set their controls by these strings.
const QString kGenerator = QStringLiteral("DistressGeneratorForm");
const QString kLm = QStringLiteral("DistressGeneratorLMForm");
const QString kMode = QStringLiteral("DistressModeForm");

// Gives each test fresh program state, a temporary data folder, a connected session and wired
// windows. Tests change the session or configuration before opening a window, because the window
// fills its controls from them as it opens.
class DistressFormsTest : public testing_support::DataFolderTest {
protected:
    void SetUp() override
    {
        // The reset comes first, as it would otherwise wipe the data path and session settings
        // made in the next lines.
        Module1::ResetProgramState();
        Module1::gConfiguration->DataPath = data.path();
        // Connected is the starting point because OK in the setup window refuses to send without a
        // connection. The test for that refusal switches it off again.
        Module1::gSession->setMesConnected(true);
        Module1::gSession->setMobileType(2);
        // Builds the list text from the id: "102" becomes "102, Station 102", the form the combo
        // box checks expect.
        names.name = [](const QString& id) { return id + QStringLiteral(", Station ") + id; };
        DistressWindows::wire(nullptr);
    }
    // Takes things down in dependency order: windows are unloaded and their pending deletions
    // carried out while the registrations and program state still exist, and only then are those
    // cleared. Otherwise a window could outlive its test or be destroyed after the state it uses
    // was reset.
    void TearDown() override
    {
        DistressWindows::unloadAll();
        WaitForm::unload();
        testsupport::runDeferredDeletes();
        DistressWindows::unregister();
        Module1::ResetProgramState();
    }
    // Shows the window through the seam, as the program does, then fetches the widget from the
    // registry so that its controls can be reached.
    QWidget* open(const QString& name)
    {
        windows().show(name);
        return WindowRegistry::instance().window(name, false);
    }
    // Values as a reply would have left them.
    void readGenerator()
    {
        // A reference to the shared values, so the assignment below changes what the setup window
        // reads when it opens.
        DistressGeneratorValues& v = DistressGenerator::values();
        // The fields are filled by position. Here the hemisphere letter follows its digits (55,
        // 40, 12, N), while the command puts it first (N,55,40,12). Reordering the struct would
        // silently shift these values.
        v = DistressGeneratorValues {QStringLiteral("C"), QStringLiteral("55"), QStringLiteral("40"),
                                     QStringLiteral("12"), QStringLiteral("N"), QStringLiteral("012"),
                                     QStringLiteral("05"), QStringLiteral("30"), QStringLiteral("E"),
                                     QStringLiteral("09"), QStringLiteral("05"), QStringLiteral("123"),
                                     QStringLiteral("12")};
        CConfiguration& config = *Module1::gConfiguration;
        // Region 1 is made current and given its own LES list and chosen LES. The region number is
        // also the index of the list in the window, hence DistressLesList(1) in the tests.
        config.SetLastOcean(1);
        config.SetavailableLESs(1, QStringLiteral("100,102,104"));
        config.SetDistressGenLes(1, 102);
    }

    testing_support::ScopedMemoryRegistry registry;
    // Makes the registry the target of windows() for the life of the fixture, so a window shown
    // through the seam is the same one that the registry lookup in open() returns.
    Seam<Windows>::Installation windowsInstalled {WindowRegistry::instance()};
    // Records what the link code tells the main view, such as menu ticks, so that tests can read
    // it back.
    testing_support::RecordingLinkView view;
    testing_support::FakeLesNames names;
    // Catches message boxes in place of real ones, which would block the run. Tests read the boxes
    // from shown and script the button beforehand with answer.
    testing_support::ScriptedMessageBoxes boxes;
};

// ---- Distress Info. ---------------------------------------------------------------------

TEST_F(DistressFormsTest, NoticeOkAsksForTheGeneratorAndGoesAway)
{
    windows().setControlText(QStringLiteral("DistressInfoForm"), QStringLiteral("Label1"),
                             QStringLiteral("This does not send a Distress Alert, it only prepares the Alert.\r\n"
                                            "Use the dedicated Distress Alert buttons to send a Distress Alert."));
    QWidget* notice = open(QStringLiteral("DistressInfoForm"));
    ASSERT_NE(notice, nullptr);
    grabInto(notice, "DistressInfoForm.png");
    // Label2 was not set by the test, so this checks the window's own text.
    EXPECT_EQ(child<QLabel>(notice, "Label2")->text(),
              QStringLiteral("In case of an emergency, use the dedicated alarm panel to send a Distress Alert."));
    child<QPushButton>(notice, "OKButton")->click();
    // The closed window is deleted later by Qt, and no event loop runs here. Without this call the
    // form would still be found on the next line.
    testsupport::runDeferredDeletes();
    EXPECT_EQ(DistressInfoForm::form(false), nullptr);
    // OK only queues the queries. Nothing pumps the link in this test, so no answer arrives: the
    // wait window stays up and the setup window is not loaded yet.
    EXPECT_EQ(Module1::gCommandQueue, QStringLiteral("st -i\r\nst -n\r\n\r\nse -g\r\n\r\n"));
    EXPECT_TRUE(WaitForm::form()->isVisible());
    EXPECT_FALSE(DistressGeneratorForm::isLoaded());
}

// ---- Distress Alert Setup ----------------------------------------------------------------

TEST_F(DistressFormsTest, SetUpStartsFromTheValuesReadAndTheCurrentRegion)
{
    readGenerator();
    QWidget* form = open(kGenerator);
    ASSERT_NE(form, nullptr);
    QComboBox* east = child<QComboBox>(form, "DistressLesList(1)");
    // For each region either the list or the automatic label is visible. With region 1 current,
    // list 1 shows and label 1 hides, while region 0 is the other way round.
    EXPECT_TRUE(east->isVisible());
    // Only 102 and 104 of the configured ids are valid, so the count of 3 includes one entry that
    // does not come from that list.
    EXPECT_EQ(east->count(), 3) << "100 is no valid LES id";
    EXPECT_EQ(east->currentText(), QStringLiteral("102, Station 102"));
    EXPECT_FALSE(child<QComboBox>(form, "DistressLesList(0)")->isVisible());
    EXPECT_TRUE(child<QLabel>(form, "LabelAutoLes(0)")->isVisible());
    EXPECT_FALSE(child<QLabel>(form, "LabelAutoLes(1)")->isVisible());
    EXPECT_FALSE(child<QCheckBox>(form, "RadioUseGPS")->isVisible());
    // The stored nature "C" selects option 3. In the same way "U" stands for option 0 and "P" for
    // option 10 in the tests below.
    EXPECT_TRUE(child<QRadioButton>(form, "ReasonOption(3)")->isChecked());
    EXPECT_EQ(child<QLineEdit>(form, "LonDegText")->text(), QStringLiteral("012"));
    EXPECT_TRUE(child<QLineEdit>(form, "SpeedText")->isEnabled());
    // The doubled ampersand is Qt's escape for a literal one. A single ampersand would be taken as
    // a shortcut marker and vanish from the caption.
    EXPECT_EQ(child<QRadioButton>(form, "ReasonOption(7)")->text(), QStringLiteral("Disabled && adrift"));
    grabInto(form, "DistressGeneratorForm.png");
}

TEST_F(DistressFormsTest, ProductType4OffersEveryListAndTicksGps)
{
    // Must be set before the window opens. With this type all four lists are offered, although
    // only region 1 is current.
    Module1::gSession->setProductType(4);
    readGenerator();
    QWidget* form = open(kGenerator);
    for (const char* list : {"DistressLesList(0)", "DistressLesList(1)", "DistressLesList(2)", "DistressLesList(3)"})
        EXPECT_TRUE(child<QComboBox>(form, list)->isVisible()) << list;
    QCheckBox* gps = child<QCheckBox>(form, "RadioUseGPS");
    EXPECT_TRUE(gps->isVisible());
    EXPECT_TRUE(gps->isChecked());
    // While GPS is ticked, the position cannot be typed. Clearing the tick gives the field back.
    EXPECT_FALSE(child<QLineEdit>(form, "LatDegText")->isEnabled());
    gps->click();
    EXPECT_TRUE(child<QLineEdit>(form, "LatDegText")->isEnabled());
    grabInto(form, "DistressGeneratorForm_type4.png");
}

TEST_F(DistressFormsTest, MobileType5ChoosesOnlyPiracy)
{
    Module1::gSession->setMobileType(5);
    DistressGenerator::values().Nature = QStringLiteral("U");
    QWidget* form = open(kGenerator);
    // Option 0 is selected from the stored "U" although it is disabled: the window shows the value
    // it was given, but once the user leaves it, it cannot be chosen again.
    EXPECT_TRUE(child<QRadioButton>(form, "ReasonOption(0)")->isChecked());
    EXPECT_FALSE(child<QRadioButton>(form, "ReasonOption(0)")->isEnabled());
    EXPECT_TRUE(child<QRadioButton>(form, "ReasonOption(10)")->isEnabled());
}

TEST_F(DistressFormsTest, KeyFiltersTakeOnlyWhatTheBoxesMayHold)
{
    QWidget* form = open(kGenerator);
    QLineEdit* ns = child<QLineEdit>(form, "NordSydText");
    QTest::keyClicks(ns, QStringLiteral("x"));
    EXPECT_EQ(ns->text(), QString());
    // A lower-case letter is accepted and turned into upper case, whereas the "x" before it left
    // the box empty.
    QTest::keyClicks(ns, QStringLiteral("n"));
    EXPECT_EQ(ns->text(), QStringLiteral("N"));
    QLineEdit* deg = child<QLineEdit>(form, "LatDegText");
    deg->clear();
    // Typed keys are judged one at a time, so the "a" is dropped and "12" remains.
    QTest::keyClicks(deg, QStringLiteral("1a2"));
    EXPECT_EQ(deg->text(), QStringLiteral("12"));
    deg->clear();
    // Inserting text bypasses the key events, so this reaches the rule on the text itself. The
    // piece is refused as a whole: "1;" leaves nothing, not "1".
    deg->insert(QStringLiteral("1;"));
    EXPECT_EQ(deg->text(), QString()) << "pasted text is held to the same rule";
}

// Fault: OK without a connection closed the window and dropped the entry.
TEST_F(DistressFormsTest, HandEnteredOkWithoutAConnectionStaysOpenAndSaysSo)
{
    readGenerator();
    Module1::gSession->setMesConnected(false);
    QWidget* form = open(kGenerator);
    child<QPushButton>(form, "OKButton")->click();
    testsupport::runDeferredDeletes();
    // The same form object must still be there after pending deletions have run, which shows that
    // it was neither closed nor replaced.
    EXPECT_EQ(DistressGeneratorForm::form(false), form);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(Module1::gCommandQueue.isEmpty());
    // An assertion that stops the test, because the next line indexes the list and would read past
    // its end if no box had been shown.
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("The transceiver is not connected. Please establish connection "
                                                  "with transceiver before proceeding."));
}

TEST_F(DistressFormsTest, FieldRefusalSelectsTheFieldOnOk)
{
    readGenerator();
    QWidget* form = open(kGenerator);
    QLineEdit* course = child<QLineEdit>(form, "CourseText");
    // 361 is beyond a full circle. The box itself accepts the digits, and the range is judged only
    // when OK is pressed.
    course->setText(QStringLiteral("361"));
    // Scripted before the click, because the box is raised and answered while the click is being
    // handled.
    boxes.answer(platform::MbResultOk);
    child<QPushButton>(form, "OKButton")->click();
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].style, platform::MbOkCancel);
    // After the refusal the whole entry is selected, so typing replaces it. Nothing has been
    // queued and the user can correct the value.
    EXPECT_EQ(course->selectedText(), QStringLiteral("361"));
    EXPECT_TRUE(Module1::gCommandQueue.isEmpty());
}

TEST_F(DistressFormsTest, OkWritesTheGeneratorAndCloses)
{
    readGenerator();
    QWidget* form = open(kGenerator);
    // Replaces the stored "C" with option 10, which appears as "P" in the command below.
    child<QRadioButton>(form, "ReasonOption(10)")->click();
    child<QPushButton>(form, "OKButton")->click();
    testsupport::runDeferredDeletes();
    EXPECT_FALSE(DistressGeneratorForm::isLoaded());
    // The line runs: LES 102, nature P, latitude N,55,40,12, longitude E,012,05,30, then
    // 09,05,123,12 in stored order. The bare "se -g" after it asks for the generator again, which
    // is why the wait window appears.
    EXPECT_EQ(Module1::gCommandQueue, QStringLiteral("se -g 102,P,N,55,40,12,E,012,05,30,09,05,123,12\r\nse -g\r\n"));
    EXPECT_TRUE(WaitForm::form()->isVisible());
}

// Fault pinned: logged in to another region (TDM origin 312) than the
// generator's LES (102, Atlantic East), the window showed the Atlantic East
// list with 102 selected; the status poll then moved the region to the
// Indian Ocean under the open window, and OK wrote "se -g 0,..." (the LES
// chosen by the mobile) without a word. What OK writes is what was shown.
TEST_F(DistressFormsTest, OkWritesTheLesTheWindowShowedWhereverThePollMovedTheRegion)
{
    readGenerator();
    QWidget* form = open(kGenerator);
    QComboBox* east = child<QComboBox>(form, "DistressLesList(1)");
    ASSERT_EQ(east->currentText(), QStringLiteral("102, Station 102"));

    // The status poll's reply: logged in to the Indian Ocean region.
    Module1::ParseTransceiverStatus(QStringLiteral("st -w\r\nHARDWARE\r\nPROTOCOL\r\nTDM origin         : 312\r\n"
                                                   "Bulletin board errors : 0 of 100\r\n: "));
    // Confirms that the reply really moved the region from 1 to 3. Without that move the checks
    // below would pass without proving anything.
    ASSERT_EQ(Module1::gConfiguration->LastOcean(), 3);
    // The open window still shows what it showed, and only that.
    EXPECT_TRUE(east->isVisible());
    EXPECT_EQ(east->currentText(), QStringLiteral("102, Station 102"));
    // The new region's list must stay hidden and its automatic label visible, so that the screen
    // offers no choice other than the one OK will send.
    EXPECT_FALSE(child<QComboBox>(form, "DistressLesList(3)")->isVisible());
    EXPECT_TRUE(child<QLabel>(form, "LabelAutoLes(3)")->isVisible());

    child<QPushButton>(form, "OKButton")->click();
    testsupport::runDeferredDeletes();
    EXPECT_FALSE(DistressGeneratorForm::isLoaded());
    // The choice belongs to region 1, the list that was on screen, and not to region 3, which is
    // current by now.
    EXPECT_EQ(Module1::gConfiguration->GetDistressGenLes(1), 102);

    // The line as it goes out on the serial line.
    testing_support::FakeClock clock;
    testing_support::FakeSerialDevice port;
    port.open(1, QStringLiteral("4800,n,8,1"));
    LinkPort::setDevice(&port);
    QByteArray written;
    // Drives the pump by hand with the fake clock until something is written. The limit of 50
    // rounds, 3000 clock units in all, turns a silent link into a failed comparison instead of an
    // endless loop.
    for (int tick = 0; tick < 50 && written.isEmpty(); ++tick) {
        clock.advance(60);
        LinkPump::tick();
        written = port.takeWritten();
    }
    // The port is a local object and the link holds a pointer to it, so it must be detached before
    // the test function ends.
    LinkPort::setDevice(nullptr);
    // The first write carries just the first queued line. The bare "se -g" that OK queues behind
    // it is not part of it.
    EXPECT_EQ(written, QByteArray("se -g 102,C,N,55,40,12,E,012,05,30,09,05,123,12\r\n"));
}

// A window opened after the move shows the new region's list, and sends from it.
TEST_F(DistressFormsTest, AWindowOpenedAfterTheMoveShowsAndSendsTheNewRegion)
{
    readGenerator();
    CConfiguration& config = *Module1::gConfiguration;
    // Moves the current region before the window opens. Region 1 keeps its list and LES from
    // readGenerator, so the test also shows that these are passed over.
    config.SetLastOcean(3);
    config.SetavailableLESs(3, QStringLiteral("305,312"));
    config.SetDistressGenLes(3, 312);
    QWidget* form = open(kGenerator);
    EXPECT_FALSE(child<QComboBox>(form, "DistressLesList(1)")->isVisible());
    EXPECT_EQ(child<QComboBox>(form, "DistressLesList(3)")->currentText(), QStringLiteral("312, Station 312"));
    child<QPushButton>(form, "OKButton")->click();
    EXPECT_TRUE(Module1::gCommandQueue.startsWith(QStringLiteral("se -g 312,C,"))) << Module1::gCommandQueue.toStdString();
}

// ---- the land-mobile windows -----------------------------------------------------------

TEST_F(DistressFormsTest, LandStationKeepsItsTextWhenTheLesListRefillsIt)
{
    Module1::gSession->setMobileType(1);
    // The text is set before the list arrives. 102 is deliberately absent from the reply below, so
    // it can survive only if the refill preserves it.
    windows().setControlText(kLm, QStringLiteral("Combo1"), QStringLiteral("102, Station 102"));
    // The characters 2 and 3 are the ASCII start and end of text marks that enclose the answer.
    // The two ids between them become the two entries counted below.
    Module1::ParseDistressLesListReply(QStringLiteral("st -n\r\nChoose a LES id from this list") + QChar(2)
                                       + QStringLiteral(" \r\n101 104\r\n") + QChar(3) + QStringLiteral("\r\n: "));
    // Brought up as the Distress Alert Setup does once both answers came.
    windows().show(kLm);
    auto* form = DistressGeneratorLMForm::form(false);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    QComboBox* station = child<QComboBox>(form, "Combo1");
    EXPECT_EQ(station->count(), 2);
    EXPECT_EQ(station->currentText(), QStringLiteral("102, Station 102"));
    // Nothing is checked on this list; it only gives the picture an entry to show.
    windows().setControlItems(kLm, QStringLiteral("DistressNatureCombo"), {QStringLiteral("Unspecified")});
    grabInto(form, "DistressGeneratorLMForm.png");
}

TEST_F(DistressFormsTest, LandMobileOkRefusesATextThatIsNoLes)
{
    QWidget* form = open(kLm);
    windows().setControlText(kLm, QStringLiteral("Combo1"), QStringLiteral("Please choose LES"));
    windows().setControlText(kLm, QStringLiteral("DistressNatureCombo"), QStringLiteral("Fire"));
    child<QPushButton>(form, "OKButton")->click();
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Invalid LES ID"));
    EXPECT_TRUE(Module1::gCommandQueue.isEmpty());
    EXPECT_TRUE(form->isVisible());

    // The number before the comma is enough, and the rest of the text need not match a known
    // station. The window stayed open after the refusal, so "Fire" is still set and is sent as F.
    child<QComboBox>(form, "Combo1")->setEditText(QStringLiteral("201, Station"));
    child<QPushButton>(form, "OKButton")->click();
    EXPECT_EQ(Module1::gCommandQueue, QStringLiteral("se -m ?\r\n201\r\n\r\nF\r\n"));
}

TEST_F(DistressFormsTest, AlertSettingsOkSendsBothCommands)
{
    const QString form = QStringLiteral("Option112Form");
    for (const char* list : {"AORWCombo", "AORECombo", "PORCombo", "IORCombo"})
        windows().setControlItems(form, QLatin1String(list), {QStringLiteral("000, None")});
    // Overrides one of the four boxes with a text that is not among its items. It lands in third
    // place, giving 000,000,201,000, because the command follows the order AORW, AORE, POR, IOR.
    windows().setControlText(form, QStringLiteral("PORCombo"), QStringLiteral("201, Station 201"));
    windows().setControlText(form, QStringLiteral("DistressNatureCombo"), QStringLiteral("Hijack"));
    QWidget* window = open(form);
    child<QPushButton>(window, "OKButton")->click();
    // The second command names the station again together with the nature, where "Hijack" becomes
    // G.
    EXPECT_EQ(Module1::gCommandQueue, QStringLiteral("se -m 000,000,201,000\r\n\r\nse -m 201,n,G\r\n\r\n"));
}

// ---- the test mode banner ---------------------------------------------------------------

TEST_F(DistressFormsTest, ClosingTheBannerInTestModeAsksToEndIt)
{
    Module1::gSession->setInDistressTestMode(true);
    bool closed = false;
    // The callback runs when the banner closes. It captures a local by reference, which holds
    // because the banner is closed before the test returns.
    windows().showThen(kMode, [&] { closed = true; });
    auto* banner = DistressModeForm::form(false);
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->isModal() || banner->windowModality() == Qt::WindowModal);
    EXPECT_EQ(child<QLabel>(banner, "DistressHeader")->text(), QStringLiteral("DISTRESS TEST MODE"));
    EXPECT_EQ(child<QPushButton>(banner, "CancelButton")->text(), QStringLiteral("Cancel Distress Test Mode"));
    EXPECT_FALSE(banner->onTopTimer()->isActive());
    // A step of the test and not only a picture: the timer is idle before this paint and running
    // after it.
    grabInto(banner, "DistressModeForm.png");
    EXPECT_TRUE(banner->onTopTimer()->isActive()) << "armed once painted";
    // Qt timers count in milliseconds, so this is 65 seconds.
    EXPECT_EQ(banner->onTopTimer()->interval(), 65000);

    banner->close(); // the close box
    EXPECT_TRUE(closed);
    EXPECT_EQ(Module1::gCommandQueue, QStringLiteral("\r\nse -q 0\r\n"));
    // The fallback is true, so the check passes only if the menu was explicitly unticked. A
    // missing entry would fail.
    EXPECT_FALSE(view.menuChecked.value(QStringLiteral("DistressTestModeMenu"), true));
    testsupport::runDeferredDeletes();
    EXPECT_FALSE(DistressModeForm::isLoaded());
}

TEST_F(DistressFormsTest, BannerButtonAndEventTimerAskAlike)
{
    Module1::gSession->setInDistressTestMode(true);
    windows().showThen(kMode, nullptr);
    child<QPushButton>(DistressModeForm::form(false), "CancelButton")->click();
    EXPECT_EQ(Module1::gCommandQueue, QStringLiteral("\r\nse -q 0\r\n"));

    // Cleared so that the last check sees only what the timer's closing queued; otherwise the
    // command would stand there twice.
    Module1::gCommandQueue.clear();
    // Removes the first banner completely, so that the second part works on a new one.
    testsupport::runDeferredDeletes();
    windows().showThen(kMode, nullptr);
    Module1::gShowDistressModeForm = false;
    LinkTimers::EventTimer_Timer(); // the flag is down: the timer closes the banner
    EXPECT_FALSE(windows().isVisible(kMode));
    EXPECT_EQ(Module1::gCommandQueue, QStringLiteral("\r\nse -q 0\r\n"));
}

TEST_F(DistressFormsTest, BannerClosedByTheLostLinkAsksNothing)
{
    // Test mode is on, so closing the banner by hand would queue "se -q 0". When the link is lost
    // the banner must go without queuing it, since there is no connection left to carry the
    // command.
    Module1::gSession->setInDistressTestMode(true);
    Module1::gShowDistressModeForm = true;
    windows().showThen(kMode, nullptr);
    Module1::OnMobileDisconnected();
    EXPECT_FALSE(windows().isVisible(kMode));
    EXPECT_TRUE(Module1::gCommandQueue.isEmpty());
}

// ---- latest distress and the editor prompts ------------------------------------------------

TEST_F(DistressFormsTest, LatestDistressShowsBothValues)
{
    // The reply handler brings up the window by itself; the test never calls show. The value
    // "accepted" is translated for display to "received by MRCC".
    CmdLatestDistress::HandleReply(QStringLiteral("st -a\r\nLatest Distress      :") + QChar(2)
                                   + QStringLiteral("accepted") + QChar(3) + QStringLiteral("\r\n: "));
    auto* form = LatestDistressForm::form(false);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Latest distress info"));
    EXPECT_EQ(child<QLabel>(form, "LatestDistressField")->text(), QStringLiteral("received by MRCC"));
    // The reply holds no line for the test value, so that field stays empty.
    EXPECT_EQ(child<QLabel>(form, "LatestDistressTestField")->text(), QString());
    grabInto(form, "LatestDistressForm.png");
}

TEST_F(DistressFormsTest, EditorPromptsTellWhichButtonAndStayForTheCaller)
{
    // Lives on the stack, so closing must only hide it. A window that deleted itself on closing
    // would be destroyed twice, and the caller could no longer read ButtonClicked.
    DistressEditorInfo1 ask;
    // 0 means no button yet, 1 the OK button and 2 Cancel, with Escape counting as Cancel.
    EXPECT_EQ(ask.ButtonClicked, 0);
    ask.show();
    child<QPushButton>(&ask, "CancelButton")->click();
    EXPECT_EQ(ask.ButtonClicked, 2);
    EXPECT_FALSE(ask.isVisible());
    ask.show();
    QTest::keyClick(&ask, Qt::Key_Escape);
    EXPECT_EQ(ask.ButtonClicked, 2);
    ask.show();
    child<QPushButton>(&ask, "OKButton")->click();
    EXPECT_EQ(ask.ButtonClicked, 1);
    // The object name stays OKButton although the caption reads "Yes", so code should find the
    // button by name and not by its text.
    EXPECT_EQ(child<QPushButton>(&ask, "OKButton")->text(), QStringLiteral("Yes"));

    DistressEditorInfo2 tell;
    // These are the texts the prompt has until its caller sets others.
    EXPECT_EQ(tell.windowTitle(), QStringLiteral("Customize caption text"));
    EXPECT_EQ(child<QLabel>(&tell, "DistressEditorInfoText")->text(), QStringLiteral("Customize label text"));
    tell.show();
    child<QPushButton>(&tell, "OKButton")->click();
    EXPECT_EQ(tell.ButtonClicked, 1);
    EXPECT_FALSE(tell.isVisible());
}

} // namespace
