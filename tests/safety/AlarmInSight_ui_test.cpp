// An alarm that is not acknowledged is on the screen the operator looks at:
// a window of its own (not minimised with the main window, not kept on the
// main window's desktop), on every desktop, brought back when the window
// manager shows the desktop, and laid out so that neither alarm hides the
// other. What is asked of the window manager is recorded by a fake.
#include "AlarmFixture.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace {

AlarmWindow* startAlarm(bool message)
{
    if (message) {
        DistressMessageForm::start(3);
        return DistressMessageForm::form(false);
    }
    EGC_DistressMsgForm::start(3);
    return EGC_DistressMsgForm::form(false);
}

class AlarmInSightTest : public AlarmFixture {
protected:
    void addToOwner() override
    {
        auto* inbox = new QPushButton(&owner);
        inbox->setObjectName(QStringLiteral("InboxButton"));
    }
    static bool refusesKeyboard(const AlarmWindow* alarm)
    {
        return alarm->windowHandle() && alarm->windowHandle()->flags().testFlag(Qt::WindowDoesNotAcceptFocus);
    }
};

class EachAlarmTest : public AlarmInSightTest, public ::testing::WithParamInterface<bool> {};

// The fault: the message alarm was the main window's dialog, so the window
// manager minimised it with the main window and kept it on the main window's
// desktop; neither alarm asked for every desktop.
TEST_P(EachAlarmTest, IsAWindowOfItsOwnAskedOnEveryDesktopBeforeAndOnceAfterItIsUp)
{
    AlarmWindow* alarm = startAlarm(GetParam());
    flash(alarm);
    ASSERT_TRUE(alarm->isVisible());
    EXPECT_EQ(alarm->parentWidget(), nullptr);
    EXPECT_EQ(alarm->windowType(), Qt::Window);
    ASSERT_TRUE(alarm->windowHandle());
    EXPECT_EQ(alarm->windowHandle()->transientParent(), nullptr);
    EXPECT_TRUE(alarm->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    // Before it is mapped: what the window manager reads when it takes the
    // window on.
    ASSERT_EQ(windowManager.everyDesktop.size(), 1);
    EXPECT_EQ(windowManager.everyDesktop[0].window, alarm->windowHandle());
    EXPECT_FALSE(windowManager.everyDesktop[0].shown);
    // Once up, asked again once (a request now), not at every flash.
    for (int i = 0; i < 5; ++i)
        flash(alarm);
    ASSERT_EQ(windowManager.everyDesktop.size(), 2);
    EXPECT_TRUE(windowManager.everyDesktop[1].shown);
}

INSTANTIATE_TEST_SUITE_P(Alarms, EachAlarmTest, ::testing::Values(true, false),
                         [](const auto& row) { return std::string(row.param ? "Message" : "Egc"); });

// The fault: the window manager's show-desktop hid both alarms for good, and
// alarms raised afterwards never appeared. Asked once per showing, so a
// window manager that does not stop is not fought; the alarms take no
// keyboard when they come back.
TEST_F(AlarmInSightTest, AShownDesktopIsAskedToStopOncePerShowingWithoutGivingTheAlarmsTheKeyboard)
{
    AlarmWindow* message = startAlarm(true);
    AlarmWindow* egc = startAlarm(false);
    flash(message);
    flash(egc);
    flash(message);
    flash(egc);
    ASSERT_FALSE(refusesKeyboard(message));
    windowManager.desktopShown = true;
    windowManager.obeys = false;
    bool refusedWhenAsked = false;
    windowManager.onStop = [&] { refusedWhenAsked = refusesKeyboard(message) && refusesKeyboard(egc); };
    for (int i = 0; i < 4; ++i) {
        flash(message);
        flash(egc);
    }
    EXPECT_EQ(windowManager.stopRequests, 1);
    EXPECT_TRUE(refusedWhenAsked);

    // Stopped by the operator, and shown again: asked again.
    windowManager.desktopShown = false;
    flash(message);
    windowManager.desktopShown = true;
    windowManager.obeys = true;
    flash(egc);
    EXPECT_EQ(windowManager.stopRequests, 2);
    // Up again, each takes the keyboard for an operator who switches to it.
    flash(message);
    flash(egc);
    EXPECT_FALSE(refusesKeyboard(message));
    EXPECT_FALSE(refusesKeyboard(egc));
}

// icewm shows the desktop with the windows kept on top still up: the alarms
// are in sight, and the operator's other windows stay hidden.
TEST_F(AlarmInSightTest, AShownDesktopThatLeavesTheAlarmsUpIsLeftShowing)
{
    AlarmWindow* message = startAlarm(true);
    flash(message);
    windowManager.desktopShown = true;
    windowManager.leavesWindowsUp = true;
    flash(message);
    flash(message);
    EXPECT_EQ(windowManager.stopRequests, 0);
    EXPECT_TRUE(windowManager.desktopShown);
}

// Raised while the desktop is shown, an alarm ends the showing at its first
// flashes.
TEST_F(AlarmInSightTest, AnAlarmRaisedWhileTheDesktopIsShownEndsTheShowing)
{
    windowManager.desktopShown = true;
    AlarmWindow* egc = startAlarm(false);
    flash(egc);
    flash(egc);
    EXPECT_EQ(windowManager.stopRequests, 1);
    EXPECT_FALSE(windowManager.desktopShown);
}

class BothAlarmsTest : public AlarmInSightTest, public ::testing::WithParamInterface<bool> {};

// The fault: both stood centred on one point, one hiding the other.
TEST_P(BothAlarmsTest, HideNeitherTheOther)
{
    const bool messageFirst = GetParam();
    AlarmWindow* first = startAlarm(messageFirst);
    flash(first);
    AlarmWindow* second = startAlarm(!messageFirst);
    flash(second);
    const QRect area = owner.screen()->availableGeometry();
    EXPECT_FALSE(first->frameGeometry().intersects(second->frameGeometry()))
        << first->frameGeometry().x() << "," << first->frameGeometry().y() << " " << second->frameGeometry().x()
        << "," << second->frameGeometry().y();
    EXPECT_TRUE(area.contains(first->frameGeometry()));
    EXPECT_TRUE(area.contains(second->frameGeometry()));
}

INSTANTIATE_TEST_SUITE_P(Order, BothAlarmsTest, ::testing::Values(true, false),
                         [](const auto& row) { return std::string(row.param ? "MessageFirst" : "EgcFirst"); });

// The main window stays minimised while the alarm is up (it would come up
// with the keyboard); the operator acknowledging is at the program, and
// finds the view of the alarming traffic.
TEST_F(AlarmInSightTest, AcknowledgingBringsTheMinimisedMainWindowBack)
{
    owner.setWindowState(owner.windowState() | Qt::WindowMinimized);
    AlarmWindow* alarm = startAlarm(true);
    flash(alarm);
    flash(alarm);
    EXPECT_TRUE(owner.isMinimized());
    alarm->OKButton_Click();
    testsupport::runDeferredDeletes();
    EXPECT_FALSE(owner.isMinimized());
}

struct Placement {
    const char* name;
    QRect area;
    QSize frame;
    QList<QRect> others;
    std::optional<QPoint> expected;
};

void PrintTo(const Placement& row, std::ostream* os)
{
    *os << row.name;
}

class AlarmPositionTest : public ::testing::TestWithParam<Placement> {};

TEST_P(AlarmPositionTest, IsCentredOrBesideTheOthers)
{
    const Placement& row = GetParam();
    EXPECT_EQ(AlarmWindows::alarmPosition(row.area, row.frame, row.others), row.expected);
}

const QRect kScreen(0, 0, 1280, 1024);
const QSize kFrame(440, 250);
const QRect kCentred(QPoint(420, 387), kFrame);

INSTANTIATE_TEST_SUITE_P(
    Screens, AlarmPositionTest,
    ::testing::Values(
        Placement{"Alone_Centred", kScreen, kFrame, {}, QPoint(420, 387)},
        Placement{"BelowPanelsLeftOut_CentredInWhatIsLeft", QRect(0, 30, 1280, 994), kFrame, {}, QPoint(420, 402)},
        // Too narrow for two side by side: below the first.
        Placement{"SecondOnTheSameScreen_Below", kScreen, kFrame, {kCentred}, QPoint(419, 645)},
        Placement{"SecondOnAWideScreen_Right", QRect(0, 0, 1920, 1080), kFrame, {QRect(QPoint(740, 415), kFrame)},
                  QPoint(1188, 414)},
        // The operator moved the first away: the centre is free again.
        Placement{"FirstMovedAway_Centred", kScreen, kFrame, {QRect(QPoint(0, 0), kFrame)}, QPoint(420, 387)},
        Placement{"NoRoomBeside_None", QRect(0, 0, 800, 600), kFrame, {QRect(QPoint(180, 175), kFrame)},
                  std::nullopt},
        Placement{"AloneOnAScreenTooSmall_TopLeft", QRect(0, 0, 400, 200), kFrame, {}, QPoint(0, 0)}),
    [](const auto& row) { return std::string(row.param.name); });

struct Pair {
    const char* name;
    QRect area;
    QPoint first;
    QPoint second;
};

void PrintTo(const Pair& row, std::ostream* os)
{
    *os << row.name;
}

class PairPositionsTest : public ::testing::TestWithParam<Pair> {};

TEST_P(PairPositionsTest, LayTheTwoOutSideBySideOrStacked)
{
    const Pair& row = GetParam();
    const QPair<QPoint, QPoint> at = AlarmWindows::pairPositions(row.area, kFrame, QSize(440, 300));
    EXPECT_EQ(at.first, row.first);
    EXPECT_EQ(at.second, row.second);
}

INSTANTIATE_TEST_SUITE_P(Screens, PairPositionsTest,
                         ::testing::Values(Pair{"WideEnough_SideBySide", QRect(0, 0, 900, 400), QPoint(6, 75),
                                                QPoint(454, 50)},
                                           Pair{"TallEnough_Stacked", QRect(0, 0, 800, 600), QPoint(180, 21),
                                                QPoint(180, 279)},
                                           Pair{"NeitherFits_Stepped", QRect(0, 0, 600, 400), QPoint(0, 0),
                                                QPoint(48, 48)}),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
