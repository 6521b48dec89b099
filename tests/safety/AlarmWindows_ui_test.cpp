/*
 * Checks how the two alarm windows and the sound test window flash, beep, take keys and go away.
 * Tests call the timer handlers themselves rather than waiting for real ticks, and a fake player
 * and screen saver record what the alarms ask of them. Alarms are opened through a static start()
 * and looked up again with form(false), which gives null once an alarm is acknowledged or
 * unloaded. Destroying a window is left to the event loop, so tests read a closed window first and
 * run the deferred deletes last.
 */
#include "safety/ui/AlarmWindows.h"

#include "platform/Sound.h"
#include "platform/ui/ScreenSaverService.h"
#include "shell/ProgramState.h"
#include "support/Fakes.h"
#include "support/Widgets.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

using testing_support::FakeScreenSaver;
using testing_support::FakeSoundPlayer;
using testsupport::child;

namespace {

// The main window as the alarms see it: its view buttons count clicks.
class AlarmWindowsTest : public ::testing::Test {
protected:
    // The main window stays hidden here; a test that needs it active has to show it itself.
    void SetUp() override
    {
        Module1::ResetProgramState();
        for (const char* name : {"InboxButton", "EGCButton"}) {
            auto* b = new QPushButton(&owner);
            b->setObjectName(QString::fromLatin1(name));
            // The lambda keeps the bare pointer in name, which is fine because it points at a
            // string literal that outlives the buttons.
            QObject::connect(b, &QPushButton::clicked, [this, name] { clicks << QString::fromLatin1(name); });
        }
        AlarmWindows::wire(&owner);
        platform::setSoundPlayer(&player);
        platform::setScreenSaver(&screenSaver);
        // The sound is the program folder's "alarm.wav".
        QFile wav(wavPath());
        existed = wav.exists();
        if (!existed && wav.open(QIODevice::WriteOnly))
            wav.write("RIFF");
    }
    void TearDown() override
    {
        // The windows go first, while the fakes they were using are still installed. The player
        // and screen saver are members of this fixture, so the platform must let go of them here,
        // before they are destroyed.
        DistressMessageForm::unload();
        EGC_DistressMsgForm::unload();
        TestSoundForm::unload();
        testsupport::runDeferredDeletes();
        platform::setSoundPlayer(nullptr);
        platform::setScreenSaver(nullptr);
        if (!existed)
            QFile::remove(wavPath());
        Module1::ResetProgramState();
    }
    static QString wavPath() { return QCoreApplication::applicationDirPath() + QStringLiteral("/alarm.wav"); }
    // Finds the timer by object name among the window's children. A name that matches nothing
    // gives null, so it must be spelled as the form sets it.
    static QTimer* timer(QWidget* w, const char* name) { return w->findChild<QTimer*>(QString::fromLatin1(name)); }

    QWidget owner;
    QStringList clicks;
    FakeSoundPlayer player;
    FakeScreenSaver screenSaver;
    bool existed = false;
};

// The first tick shows the window and leaves the heading hidden, the second brings the heading
// back. At 333 ms a tick, one full blink takes about two thirds of a second.
TEST_F(AlarmWindowsTest, FlashTickShowsRaisesWakesAndBlinks)
{
    // The saver has to be running beforehand for the single poke expected after the first flash to
    // mean that it was woken.
    screenSaver.active = true;
    DistressMessageForm::start(2);
    DistressMessageForm* w = DistressMessageForm::form(false);
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(timer(w, "FlashTimer")->interval(), 333);
    EXPECT_TRUE(timer(w, "FlashTimer")->isActive());
    EXPECT_FALSE(w->isVisible()); // shown by the first flash
    w->FlashTimer_Timer();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(screenSaver.pokes, 1);
    QLabel* heading = child<QLabel>(w, "Label1");
    EXPECT_FALSE(heading->isVisible());
    w->FlashTimer_Timer();
    EXPECT_TRUE(heading->isVisible());
    EXPECT_TRUE(timer(w, "FlashTimer")->isActive());
}

// The pause counts from the end of the sound, not from its start: a sound of 4 seconds would be
// heard every 5 seconds.
TEST_F(AlarmWindowsTest, BeepRearmsOneSecondAfterTheSoundEnded)
{
    DistressMessageForm::start(3);
    DistressMessageForm* w = DistressMessageForm::form(false);
    QTimer* beep = timer(w, "BeepTimer");
    EXPECT_TRUE(beep->isActive());
    w->BeepTimer_Timer();
    EXPECT_EQ(player.played.size(), 1);
    EXPECT_FALSE(beep->isActive()); // nothing piles up while the sound plays
    // A tick that comes while the first sound still plays must not start a second one, so the
    // count stays at 1.
    w->BeepTimer_Timer();
    EXPECT_EQ(player.played.size(), 1);
    player.endSound();
    EXPECT_TRUE(beep->isActive());
    EXPECT_EQ(beep->interval(), 1000);
}

struct HeadingCase {
    const char* name;
    // Played from left to right. A 0 needs an alarm up before it, and the last entry must be a
    // start, because the heading is read from the window still open at the end.
    std::vector<int> priorities; // 0: acknowledge
    const char* heading;
};

class AlarmHeadingTest : public AlarmWindowsTest, public ::testing::WithParamInterface<HeadingCase> {};

TEST_P(AlarmHeadingTest, HeadingFollowsTheWorstUnacknowledged)
{
    for (int p : GetParam().priorities) {
        if (p == 0) {
            DistressMessageForm::form(false)->OKButton_Click();
            // The acknowledged window is really destroyed before the next start, so the following
            // priority meets no leftover. In {3, 0, 2} the distress alarm is gone by the time 2
            // arrives, and the heading is the urgency one; in {3, 2} the distress still counts.
            testsupport::runDeferredDeletes();
        } else {
            DistressMessageForm::start(p);
        }
    }
    EXPECT_EQ(child<QLabel>(DistressMessageForm::form(false), "Label1")->text(),
              QString::fromLatin1(GetParam().heading));
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, AlarmHeadingTest,
    ::testing::Values(HeadingCase {"Urgent", {2}, "URGENCY PRIORITY MESSAGE"},
                      HeadingCase {"Distress", {3}, "DISTRESS PRIORITY MESSAGE"},
                      HeadingCase {"UrgentAfterDistressKeepsDistress", {3, 2}, "DISTRESS PRIORITY MESSAGE"},
                      HeadingCase {"DistressAfterUrgent", {2, 3}, "DISTRESS PRIORITY MESSAGE"},
                      HeadingCase {"UrgentAfterAcknowledgedDistress", {3, 0, 2}, "URGENCY PRIORITY MESSAGE"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(AlarmWindowsTest, AcknowledgingStopsEverythingAndShowsTheInbox)
{
    DistressMessageForm::start(2);
    DistressMessageForm* w = DistressMessageForm::form(false);
    w->FlashTimer_Timer();
    w->BeepTimer_Timer();
    // Goes through the button's own signal, so the connection to the handler is tested as well.
    child<QPushButton>(w, "OKButton")->click();
    // w and its timers are still readable here only because the deletion is deferred; running the
    // deferred deletes earlier would leave these pointers dangling.
    EXPECT_FALSE(timer(w, "FlashTimer")->isActive());
    EXPECT_FALSE(timer(w, "BeepTimer")->isActive());
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(DistressMessageForm::form(false), nullptr);
    EXPECT_EQ(clicks, QStringList {"InboxButton"});
    player.endSound(); // the sound ends after the window went: no new beep
    testsupport::runDeferredDeletes();
}

// Closing the window counts as acknowledging it, just like OK, but this alarm leads to the EGC
// view where the message alarm leads to the inbox.
TEST_F(AlarmWindowsTest, ClosingTheEgcAlarmShowsTheEgcView)
{
    EGC_DistressMsgForm::start(3);
    EGC_DistressMsgForm* w = EGC_DistressMsgForm::form(false);
    EXPECT_EQ(child<QLabel>(w, "Label1")->text(), QStringLiteral("DISTRESS / URGENT EGC MESSAGE"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("EGC Distress/Urgent Message received!"));
    w->close();
    EXPECT_EQ(EGC_DistressMsgForm::form(false), nullptr);
    EXPECT_EQ(clicks, QStringList {"EGCButton"});
}

TEST_F(AlarmWindowsTest, ProgramUnloadEndsTheAlarmWithoutSwitchingViews)
{
    DistressMessageForm::start(3);
    // Fetched before the unload, since form(false) gives null afterwards. The timer itself lives
    // until the deferred deletes run.
    QTimer* flash = timer(DistressMessageForm::form(false), "FlashTimer");
    DistressMessageForm::unload();
    EXPECT_EQ(DistressMessageForm::form(false), nullptr);
    EXPECT_FALSE(flash->isActive());
    EXPECT_TRUE(clicks.isEmpty());
    testsupport::runDeferredDeletes();
}

// Keys reach the alarm as the operator's do, through the window system to
// the window that has the keyboard. Only Tab moves the keyboard to OK; what
// is typed by chance (Return in a line, a Space, a letter, Escape) does not
// acknowledge an alarm the operator may not have seen.
struct KeyCase {
    const char* name;
    // Pressed in this order, with one flash after each key that leaves the alarm up.
    std::vector<Qt::Key> keys;
    bool acknowledges;
};

class AlarmKeyTest : public AlarmWindowsTest, public ::testing::WithParamInterface<std::tuple<const char*, KeyCase>> {
};

TEST_P(AlarmKeyTest, OnlyTabThenSpaceOrEnterAcknowledges)
{
    // Compared as a std::string because comparing two const char* would compare addresses, not
    // text.
    const bool egc = std::string(std::get<0>(GetParam())) == "Egc";
    const KeyCase& row = std::get<1>(GetParam());
    AlarmWindow* w = nullptr;
    if (egc) {
        EGC_DistressMsgForm::start(3);
        w = EGC_DistressMsgForm::form(false);
    } else {
        DistressMessageForm::start(3);
        w = DistressMessageForm::form(false);
    }
    ASSERT_TRUE(w);
    // Two flashes are needed: the window comes up refusing the keyboard at the first and accepts
    // it from the second. The events between them let the window system show it.
    w->FlashTimer_Timer();
    QCoreApplication::processEvents();
    w->FlashTimer_Timer();
    // The alarm is up and the operator brought it to the front; flashing
    // on, it keeps the keyboard where the operator put it.
    w->activateWindow();
    QApplication::setActiveWindow(w);
    ASSERT_EQ(QApplication::activeWindow(), w);
    // Turns null by itself if a key press leads to the window being destroyed, so the loop can
    // tell before it touches w again.
    QPointer<AlarmWindow> alarm(w);
    for (Qt::Key key : row.keys) {
        QTest::keyClick(w->windowHandle(), key);
        if (!alarm || !alarm->isVisible())
            break;
        // Flashing between keys proves that a tick does not move the focus: after Tab and a flash,
        // Space must still land on OK.
        w->FlashTimer_Timer();
    }
    // Asks the form rather than the pointer, because an acknowledged window may still await its
    // deletion. The casts give both branches the one type the conditional operator needs.
    const bool acknowledged = (egc ? static_cast<AlarmWindow*>(EGC_DistressMsgForm::form(false))
                                   : static_cast<AlarmWindow*>(DistressMessageForm::form(false)))
                              == nullptr;
    EXPECT_EQ(acknowledged, row.acknowledges);
    if (!row.acknowledges) {
        ASSERT_TRUE(alarm);
        EXPECT_TRUE(alarm->isVisible());
        EXPECT_TRUE(clicks.isEmpty());
    }
    testsupport::runDeferredDeletes();
}

// Two alarms times ten key rows make 20 tests. TabTwiceThenReturn shows that a second Tab leaves
// OK again, so Return then does nothing.
INSTANTIATE_TEST_SUITE_P(
    Keys, AlarmKeyTest,
    ::testing::Combine(::testing::Values("Message", "Egc"),
                       ::testing::Values(KeyCase {"Return", {Qt::Key_Return}, false},
                                         KeyCase {"Enter", {Qt::Key_Enter}, false},
                                         KeyCase {"Space", {Qt::Key_Space}, false},
                                         KeyCase {"Letter", {Qt::Key_A}, false},
                                         KeyCase {"Escape", {Qt::Key_Escape}, false},
                                         KeyCase {"TypedLine", {Qt::Key_O, Qt::Key_K, Qt::Key_Space, Qt::Key_Return}, false},
                                         KeyCase {"TabTwiceThenReturn", {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Return}, false},
                                         KeyCase {"TabThenSpace", {Qt::Key_Tab, Qt::Key_Space}, true},
                                         KeyCase {"TabThenReturn", {Qt::Key_Tab, Qt::Key_Return}, true},
                                         KeyCase {"TabThenEnter", {Qt::Key_Tab, Qt::Key_Enter}, true})),
    [](const auto& row) {
        return std::string(std::get<0>(row.param)) + "_" + std::get<1>(row.param).name;
    });

// An alarm that comes up and flashes while the operator types in another
// window leaves the keyboard there: the line goes where it was typed and the
// alarm stays up until it is acknowledged on purpose.
TEST_F(AlarmWindowsTest, FlashingLeavesTheKeyboardWithTheWindowBeingTypedIn)
{
    // SetUp leaves the main window hidden, and a hidden window could not hold the keyboard for the
    // editor.
    owner.show();
    auto* editor = new QLineEdit(&owner);
    editor->show();
    DistressMessageForm::start(3);
    EGC_DistressMsgForm::start(3);
    DistressMessageForm::form(false)->FlashTimer_Timer();
    EGC_DistressMsgForm::form(false)->FlashTimer_Timer();
    // Both alarms are up; the operator goes on typing in the editor.
    owner.activateWindow();
    QApplication::setActiveWindow(&owner);
    editor->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), editor);

    // Several rounds, because the second flash is the one at which an alarm starts to accept the
    // keyboard and could pull it away; later ticks must not do so either.
    for (int i = 0; i < 3; ++i) {
        DistressMessageForm::form(false)->FlashTimer_Timer();
        EGC_DistressMsgForm::form(false)->FlashTimer_Timer();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(QApplication::activeWindow(), &owner);
    for (Qt::Key key : {Qt::Key_O, Qt::Key_K, Qt::Key_Return, Qt::Key_Space, Qt::Key_Return})
        QTest::keyClick(owner.windowHandle(), key);
    // The letters arrive in lower case as no Shift is held, and a line edit adds no text for
    // Return. The trailing blank proves that Space went to the editor and not to an OK button.
    EXPECT_EQ(editor->text(), QStringLiteral("ok "));
    EXPECT_NE(DistressMessageForm::form(false), nullptr);
    EXPECT_NE(EGC_DistressMsgForm::form(false), nullptr);
}

// A window manager may give every new window the keyboard, whatever the
// window asks for: the alarm comes up refusing it, so it cannot take it from
// the window the operator types in, and accepts it again at the next flash,
// on the same native window still shown, for an operator who switches to it.
TEST_F(AlarmWindowsTest, AlarmComesUpRefusingTheKeyboardAndAcceptsItOnceUp)
{
    DistressMessageForm::start(3);
    EGC_DistressMsgForm::start(3);
    for (AlarmWindow* w : {static_cast<AlarmWindow*>(DistressMessageForm::form(false)),
                           static_cast<AlarmWindow*>(EGC_DistressMsgForm::form(false))}) {
        SCOPED_TRACE(w->objectName().toStdString());
        w->FlashTimer_Timer();
        // Taken after the first flash, which shows the window and so makes sure it has a native
        // handle.
        QWindow* handle = w->windowHandle();
        ASSERT_TRUE(handle);
        EXPECT_TRUE(handle->flags().testFlag(Qt::WindowDoesNotAcceptFocus));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        w->FlashTimer_Timer();
        // The same handle, still visible, means the flag was changed in place.
        // QWidget::setWindowFlags would hide the window, which the operator would see as the alarm
        // vanishing for a moment.
        EXPECT_EQ(w->windowHandle(), handle);
        EXPECT_TRUE(w->isVisible());
        EXPECT_FALSE(handle->flags().testFlag(Qt::WindowDoesNotAcceptFocus));
        EXPECT_FALSE(w->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
        // Accepting the keyboard must not cost the alarm its place above the other windows.
        EXPECT_TRUE(handle->flags().testFlag(Qt::WindowStaysOnTopHint));
    }
}

TEST_F(AlarmWindowsTest, SoundTestStartsAndStopsAfterTheSoundEnded)
{
    // form(true) creates the window when there is none; unlike the alarms, this one is opened
    // without a start().
    TestSoundForm* w = TestSoundForm::form(true);
    QLabel* status = child<QLabel>(w, "StatusLabel");
    EXPECT_EQ(status->text(), QStringLiteral("Sound stopped"));
    EXPECT_FALSE(child<QPushButton>(w, "StopButton")->isEnabled());
    child<QPushButton>(w, "StartButton")->click();
    EXPECT_EQ(status->text(), QStringLiteral("Sound playing..."));
    EXPECT_FALSE(child<QPushButton>(w, "StartButton")->isEnabled());
    EXPECT_TRUE(timer(w, "Timer1")->isActive());
    w->Timer1_Timer();
    EXPECT_EQ(player.played.size(), 1);
    // Stop is pressed while the sound still plays. The status and timer are checked only after the
    // sound has ended, when neither may have started again.
    child<QPushButton>(w, "StopButton")->click();
    player.endSound();
    EXPECT_FALSE(timer(w, "Timer1")->isActive());
    EXPECT_EQ(status->text(), QStringLiteral("Sound stopped"));
}

} // namespace
