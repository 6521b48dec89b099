#include "safety/ui/AlarmWindows.h"

#include "platform/Sound.h"
#include "platform/ui/ScreenSaverService.h"
#include "shell/ProgramState.h"
#include "support/Fakes.h"
#include "support/Widgets.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using testing_support::FakeScreenSaver;
using testing_support::FakeSoundPlayer;
using testsupport::child;

namespace {

// The main window as the alarms see it: its view buttons count clicks.
class AlarmWindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Module1::ResetProgramState();
        for (const char* name : {"InboxButton", "EGCButton"}) {
            auto* b = new QPushButton(&owner);
            b->setObjectName(QString::fromLatin1(name));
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
    static QTimer* timer(QWidget* w, const char* name) { return w->findChild<QTimer*>(QString::fromLatin1(name)); }

    QWidget owner;
    QStringList clicks;
    FakeSoundPlayer player;
    FakeScreenSaver screenSaver;
    bool existed = false;
};

TEST_F(AlarmWindowsTest, FlashTickShowsRaisesWakesAndBlinks)
{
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

TEST_F(AlarmWindowsTest, BeepRearmsOneSecondAfterTheSoundEnded)
{
    DistressMessageForm::start(3);
    DistressMessageForm* w = DistressMessageForm::form(false);
    QTimer* beep = timer(w, "BeepTimer");
    EXPECT_TRUE(beep->isActive());
    w->BeepTimer_Timer();
    EXPECT_EQ(player.played.size(), 1);
    EXPECT_FALSE(beep->isActive()); // nothing piles up while the sound plays
    w->BeepTimer_Timer();
    EXPECT_EQ(player.played.size(), 1);
    player.endSound();
    EXPECT_TRUE(beep->isActive());
    EXPECT_EQ(beep->interval(), 1000);
}

struct HeadingCase {
    const char* name;
    std::vector<int> priorities; // 0: acknowledge
    const char* heading;
};

class AlarmHeadingTest : public AlarmWindowsTest, public ::testing::WithParamInterface<HeadingCase> {};

TEST_P(AlarmHeadingTest, HeadingFollowsTheWorstUnacknowledged)
{
    for (int p : GetParam().priorities) {
        if (p == 0) {
            DistressMessageForm::form(false)->OKButton_Click();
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
    child<QPushButton>(w, "OKButton")->click();
    EXPECT_FALSE(timer(w, "FlashTimer")->isActive());
    EXPECT_FALSE(timer(w, "BeepTimer")->isActive());
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(DistressMessageForm::form(false), nullptr);
    EXPECT_EQ(clicks, QStringList {"InboxButton"});
    player.endSound(); // the sound ends after the window went: no new beep
    testsupport::runDeferredDeletes();
}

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
    QTimer* flash = timer(DistressMessageForm::form(false), "FlashTimer");
    DistressMessageForm::unload();
    EXPECT_EQ(DistressMessageForm::form(false), nullptr);
    EXPECT_FALSE(flash->isActive());
    EXPECT_TRUE(clicks.isEmpty());
    testsupport::runDeferredDeletes();
}

TEST_F(AlarmWindowsTest, SoundTestStartsAndStopsAfterTheSoundEnded)
{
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
    child<QPushButton>(w, "StopButton")->click();
    player.endSound();
    EXPECT_FALSE(timer(w, "Timer1")->isActive());
    EXPECT_EQ(status->text(), QStringLiteral("Sound stopped"));
}

} // namespace
