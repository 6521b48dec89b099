/*
 * Checks the two busy boxes, the progress tick they share and the ocean region notice, each loaded
 * on demand by a static form() and dropped by unload(). A busy box asks the installed shell
 * whether the transceiver is connected and hides on its timer's tick when it is not. In the other
 * direction the shell is told when a box is shown and when the working box is closed by hand. The
 * tests find controls by object name and call the timer handlers directly rather than wait for
 * them. Because the instances are shared, each fixture unloads them and runs the deferred deletes
 * after every test.
 */
#include "core/ui/BusyBoxes.h"
#include "core/ui/MsgOceanRegionNotFound.h"
#include "core/ui/PleaseWait.h"
#include "core/ui/WaitForm.h"
#include "support/QtPrinters.h"
#include "support/SeamFakes.h"
#include "support/Widgets.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

namespace {

using testsupport::child;
using testsupport::runDeferredDeletes;

// The shell answers whether the transceiver is connected; while no shell is
// installed it counts as not connected.
class BusyBoxTest : public ::testing::Test {
protected:
    // Connected is the starting point, so a box hides only in a test that changes this.
    void SetUp() override { shell->connected = true; }
    void TearDown() override
    {
        // unload() on a box that was never loaded does no harm, so all three are dropped whichever
        // the test used. The deletes run last, while the shell is still installed.
        WaitForm::unload();
        PleaseWait::unload();
        MsgOceanRegionNotFound::unload();
        runDeferredDeletes();
    }
    // Constructing the recorder installs it as the shell and destroying it removes it; being
    // optional, it lets a test take the shell away and bring it back.
    std::optional<testing_support::RecordingShellView> shell {std::in_place};
};

TEST_F(BusyBoxTest, TransceiverBoxLoadsHiddenWithItsTextAndAHiddenBar)
{
    WaitForm* form = WaitForm::form();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Please wait"));
    EXPECT_EQ(child<QLabel>(form, "Label1")->text(), QStringLiteral("  Communicating with transceiver, please wait...  "));
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(form->windowType(), Qt::Tool); // kept out of the taskbar

    QProgressBar* bar = child<QProgressBar>(form, "ProgressBar");
    EXPECT_EQ(bar->minimum(), 1);
    EXPECT_EQ(bar->maximum(), 10);
    // A child of a hidden window always reports itself as not visible. Only with the form shown
    // does the next check prove that the bar itself is hidden.
    form->show();
    EXPECT_FALSE(bar->isVisible());

    QTimer* timer = child<QTimer>(form, "ProgTimer");
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 100);
}

TEST_F(BusyBoxTest, WorkingBoxLoadsHiddenWithItsCaptionBoldTextAndBar)
{
    PleaseWait* form = PleaseWait::form();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Working...."));
    QLabel* label = child<QLabel>(form, "Label1");
    EXPECT_EQ(label->text(), QStringLiteral("Working, please wait....."));
    EXPECT_TRUE(label->font().bold());
    EXPECT_EQ(form->windowType(), Qt::Tool);
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowCloseButtonHint));

    QProgressBar* bar = child<QProgressBar>(form, "ProgressBar");
    EXPECT_EQ(bar->minimum(), 1);
    EXPECT_EQ(bar->maximum(), 10);

    // This form was never shown, yet its timer already runs; the transceiver box's timer waits
    // until its box is shown.
    QTimer* timer = child<QTimer>(form, "Check_MES_Timer");
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 2000);
}

// A hidden box costs nothing at idle: the transceiver box's own timer runs
// only while it is shown, and showing either box tells the shell, which runs
// the bars' progress timer only then.
TEST_F(BusyBoxTest, ShownBoxesWakeTheirTimersAndHiddenOnesSleep)
{
    WaitForm* waitForm = WaitForm::form();
    QTimer* timer = child<QTimer>(waitForm, "ProgTimer");
    EXPECT_FALSE(timer->isActive()) << "loaded hidden";
    EXPECT_FALSE(BusyBoxes::anyShown());

    waitForm->show();
    EXPECT_TRUE(timer->isActive());
    EXPECT_TRUE(BusyBoxes::anyShown());
    // The count covers both boxes together: 1 after this show, 2 once the working box is shown
    // further down.
    EXPECT_EQ(shell->busyBoxShows, 1);
    waitForm->hide();
    EXPECT_FALSE(timer->isActive());
    EXPECT_FALSE(BusyBoxes::anyShown());

    PleaseWait::form()->show();
    EXPECT_TRUE(BusyBoxes::anyShown());
    EXPECT_EQ(shell->busyBoxShows, 2);
    PleaseWait::unload();
    EXPECT_FALSE(BusyBoxes::anyShown());
    // The box was unloaded just above, so a query that created it on demand would show up here.
    EXPECT_FALSE(PleaseWait::isLoaded()) << "asking does not load a box";
}

enum class Box { Transceiver, Working };

// One row of the table. The connected flag matters only while a shell is installed: the rows
// without one set it to true and still expect the box to hide.
struct TickCase {
    const char* name;
    Box box;
    bool hookInstalled;
    bool connected;
    bool visibleAfterTick;
};

class BusyBoxTick : public BusyBoxTest, public ::testing::WithParamInterface<TickCase> {};

TEST_P(BusyBoxTick, ShownBoxStaysOnlyWhileTheTransceiverIsConnected)
{
    const TickCase& c = GetParam();
    shell->connected = c.connected;
    // Removes the shell altogether, which counts as not connected whatever was set on it the line
    // before.
    if (!c.hookInstalled)
        shell.reset();

    QWidget* form = c.box == Box::Transceiver ? static_cast<QWidget*>(WaitForm::form()) : PleaseWait::form();
    form->show();
    ASSERT_TRUE(form->isVisible());
    // Stands in for the timeout, which would otherwise take 100 ms for the transceiver box and
    // 2000 ms for the working box.
    if (c.box == Box::Transceiver)
        WaitForm::form()->ProgTimer_Timer();
    else
        PleaseWait::form()->Check_MES_Timer_Timer();
    // Hiding does not unload: the same form pointer is shown again below.
    EXPECT_EQ(form->isVisible(), c.visibleAfterTick);

    // Shown again once the link is back, it stays.
    if (!shell)
        shell.emplace();
    // Needed in the rows where the link was down, and for a shell that has just been created anew.
    shell->connected = true;
    form->show();
    if (c.box == Box::Transceiver)
        WaitForm::form()->ProgTimer_Timer();
    else
        PleaseWait::form()->Check_MES_Timer_Timer();
    EXPECT_TRUE(form->isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Table, BusyBoxTick,
    ::testing::Values(TickCase{"TransceiverBoxStaysWhileConnected", Box::Transceiver, true, true, true},
                      TickCase{"TransceiverBoxHidesWhenLinkIsDown", Box::Transceiver, true, false, false},
                      TickCase{"TransceiverBoxHidesWithoutSessionHook", Box::Transceiver, false, true, false},
                      TickCase{"WorkingBoxStaysWhileConnected", Box::Working, true, true, true},
                      TickCase{"WorkingBoxHidesWhenLinkIsDown", Box::Working, true, false, false},
                      TickCase{"WorkingBoxHidesWithoutSessionHook", Box::Working, false, true, false}),
    [](const ::testing::TestParamInfo<TickCase>& row) { return std::string(row.param.name); });

TEST_F(BusyBoxTest, EscUnloadsTheTransceiverBoxAtOnceWhateverTheLink)
{
    // QPointer turns null when the object is deleted, which lets the end of the test tell unloaded
    // from deleted.
    QPointer<WaitForm> first = WaitForm::form();
    first->setWindowTitle(QStringLiteral("Getting DNIDs..."));
    first->show();
    QTest::keyClick(first.data(), Qt::Key_Escape);

    EXPECT_FALSE(first->isVisible());
    EXPECT_FALSE(WaitForm::isLoaded());
    // The next request gets a fresh box with its own title, even before the
    // old one is deleted.
    EXPECT_NE(WaitForm::form(), first.data());
    EXPECT_EQ(WaitForm::form()->windowTitle(), QStringLiteral("Please wait"));
    // Until this point the old box still existed, so comparing its address with the new one's was
    // meaningful.
    runDeferredDeletes();
    EXPECT_TRUE(first.isNull());
}

// The shell's answer to a close by hand: the exit that waited for transfers
// is cancelled.
class ExitingShell : public testing_support::RecordingShellView {
public:
    bool closingDown = true; // the program waits for transfers before it exits
    void workingBoxClosedByHand() override
    {
        // The base class still counts the call, and the tests read that count.
        RecordingShellView::workingBoxClosedByHand();
        closingDown = false;
    }
};

// Separate from the other fixture because it needs a shell that reacts to the close. The two
// references only give short names to the shell's members, so they must be declared after it.
class WorkingBoxClose : public ::testing::Test {
protected:
    void TearDown() override
    {
        WaitForm::unload();
        PleaseWait::unload();
        MsgOceanRegionNotFound::unload();
        runDeferredDeletes();
    }
    ExitingShell shell;
    const bool& closingDown = shell.closingDown;
    const int& handCloses = shell.workingBoxClosures;
};

TEST_F(WorkingBoxClose, ClosingByHandCancelsTheExitAndUnloadsTheBox)
{
    PleaseWait* form = PleaseWait::form();
    // A changed text makes it visible later whether the box was reused or created anew.
    form->Label1()->setText(QStringLiteral("Closing Kestrova...(Downloading Messages)"));
    form->show();

    // Offscreen there is no title bar to click; a close request is what the
    // close button and the window menu deliver.
    form->close();

    EXPECT_FALSE(closingDown);
    EXPECT_EQ(handCloses, 1);
    EXPECT_FALSE(PleaseWait::isLoaded());
    runDeferredDeletes();
    // The default text is back, so the closed box was not kept for reuse.
    EXPECT_EQ(child<QLabel>(PleaseWait::form(), "Label1")->text(), QStringLiteral("Working, please wait....."));
}

TEST_F(WorkingBoxClose, HidingOrUnloadingFromCodeLeavesTheExitRunning)
{
    // Goes through the ways a box disappears without the user: hidden, ticked while hidden, then
    // unloaded while shown. None of them may count as a close by hand, or the pending exit would
    // be cancelled.
    PleaseWait::form()->show();
    PleaseWait::form()->hide();
    PleaseWait::form()->Check_MES_Timer_Timer();
    PleaseWait::form()->show();
    PleaseWait::unload();

    EXPECT_TRUE(closingDown);
    EXPECT_EQ(handCloses, 0);
}

TEST_F(BusyBoxTest, ProgressTickFillsBothBarsInTenStepsAndStartsAgain)
{
    EXPECT_FALSE(WaitForm::isLoaded());
    EXPECT_FALSE(PleaseWait::isLoaded());

    // The caller keeps the counter and passes back what the last tick returned. The returned value
    // is the step for the next tick: 0 shows 1 and returns 2.
    quint8 step = 0; // before the first tick
    QList<int> seen;
    for (int tick = 0; tick < 12; ++tick) {
        step = BusyBoxes::progressTick(step);
        const int working = child<QProgressBar>(PleaseWait::form(), "ProgressBar")->value();
        EXPECT_EQ(child<QProgressBar>(WaitForm::form(), "ProgressBar")->value(), working);
        seen.append(working);
    }
    // Twelve ticks run through 1 to 10 and wrap to 1 and 2, so the counter ends at 3, the step a
    // thirteenth tick would show.
    EXPECT_EQ(seen, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 1, 2}));
    EXPECT_EQ(step, 3);
    // The tick loads the boxes but never shows them.
    EXPECT_FALSE(WaitForm::form()->isVisible());
    EXPECT_FALSE(PleaseWait::form()->isVisible());
    // A counter out of range starts again at 1.
    EXPECT_EQ(BusyBoxes::progressTick(200), 2);
}

// Each way of closing gets its own instance: the first is closed with OK and deleted before form()
// creates the second for Esc.
TEST_F(BusyBoxTest, OceanRegionNoticeClosesAndUnloadsOnOkAndOnEsc)
{
    MsgOceanRegionNotFound* form = MsgOceanRegionNotFound::form();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Ocean Region Error"));
    EXPECT_EQ(child<QLabel>(form, "Label1")->text(),
              QStringLiteral("Please wait until the Modem has found a valid Ocean Region!"));
    EXPECT_FALSE(form->isModal());
    QPushButton* ok = child<QPushButton>(form, "OKButton");
    EXPECT_TRUE(ok->isDefault());

    form->show();
    ok->click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(MsgOceanRegionNotFound::isLoaded());
    runDeferredDeletes();

    MsgOceanRegionNotFound::form()->show();
    QTest::keyClick(MsgOceanRegionNotFound::form(), Qt::Key_Escape);
    EXPECT_FALSE(MsgOceanRegionNotFound::isLoaded());
}

} // namespace
