// An alarm that is not acknowledged stays on screen whatever the operator
// does with the windows: the window manager minimises the alarm itself from
// its title bar or keys, or the main window. The alarm comes back at once,
// without taking the keyboard, and still unacknowledged; the main window
// stays as the operator left it, so it never comes up with the keyboard of
// the program the operator is typing in.
#include "AlarmFixture.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace {

// As the window manager does it.
void minimise(QWidget* w)
{
    w->setWindowState(w->windowState() | Qt::WindowMinimized);
}

class AlarmMinimisedTest : public AlarmFixture {};

struct Alarms {
    const char* name;
    bool message;
    bool egc;
};

struct Minimising {
    const char* name;
    // Done to the main window and the alarms shown; false when the alarms are
    // raised after it, while the main window is minimised.
    bool alarmsFirst;
    std::function<void(QWidget* mainWindow, const std::vector<AlarmWindow*>& alarms)> minimise;
};

void PrintTo(const Alarms& alarms, std::ostream* os)
{
    *os << alarms.name;
}
void PrintTo(const Minimising& minimising, std::ostream* os)
{
    *os << minimising.name;
}

class MinimisedAlarmTest : public AlarmMinimisedTest, public ::testing::WithParamInterface<std::tuple<Alarms, Minimising>> {
};

TEST_P(MinimisedAlarmTest, ComesBackAtOnceAloneUnacknowledgedWithoutTheKeyboard)
{
    const Alarms& which = std::get<0>(GetParam());
    const Minimising& how = std::get<1>(GetParam());
    auto raiseAlarms = [&] {
        std::vector<AlarmWindow*> alarms;
        if (which.message) {
            DistressMessageForm::start(3);
            alarms.push_back(DistressMessageForm::form(false));
        }
        if (which.egc) {
            EGC_DistressMsgForm::start(3);
            alarms.push_back(EGC_DistressMsgForm::form(false));
        }
        for (AlarmWindow* a : alarms)
            flash(a);
        return alarms;
    };
    std::vector<AlarmWindow*> alarms;
    if (how.alarmsFirst) {
        alarms = raiseAlarms();
        // The operator was at the main window (the offscreen platform gives
        // every window it shows the keyboard).
        QApplication::setActiveWindow(&owner);
        how.minimise(&owner, alarms);
    } else {
        how.minimise(&owner, {});
        alarms = raiseAlarms();
    }
    const bool mainWindowMinimised = owner.isMinimized();
    settle();
    // The fault: the main window came back with the alarm, and the window
    // manager gave it the keyboard of the program the operator typed in.
    EXPECT_EQ(owner.isMinimized(), mainWindowMinimised);
    for (AlarmWindow* a : alarms) {
        const std::string caption = a->windowTitle().toStdString();
        EXPECT_TRUE(a->isVisible()) << caption;
        EXPECT_FALSE(a->isMinimized()) << caption;
        EXPECT_TRUE(a->alarmRunning()) << caption;
        if (how.alarmsFirst) {
            EXPECT_NE(QApplication::activeWindow(), a) << caption;
        }
    }
    EXPECT_TRUE(ModalWindows::alarmUp());
}

const Alarms kMessageAlarm{"MessageAlarm", true, false};
const Alarms kEgcAlarm{"EgcAlarm", false, true};
const Alarms kBothAlarms{"BothAlarms", true, true};

INSTANTIATE_TEST_SUITE_P(
    Operator, MinimisedAlarmTest,
    ::testing::Combine(
        ::testing::Values(kMessageAlarm, kEgcAlarm, kBothAlarms),
        ::testing::Values(
            // What a window manager does with the main window's minimise
            // button to the windows standing over it. The fault: the message
            // alarm stayed minimised, and with both only the EGC alarm stayed.
            Minimising{"MainWindowTakingTheAlarmsWithIt_WasLost", true,
                       [](QWidget* mainWindow, const std::vector<AlarmWindow*>& alarms) {
                           minimise(mainWindow);
                           for (AlarmWindow* a : alarms)
                               minimise(a);
                       }},
            // The main window minimised alone: the alarm stays up.
            Minimising{"MainWindowAlone", true,
                       [](QWidget* mainWindow, const std::vector<AlarmWindow*>&) { minimise(mainWindow); }},
            // The alarm's own minimise button or keys. The fault: it stayed
            // hidden.
            Minimising{"TheAlarmItself_StayedHidden", true,
                       [](QWidget*, const std::vector<AlarmWindow*>& alarms) {
                           for (AlarmWindow* a : alarms)
                               minimise(a);
                       }},
            // The program left minimised, and a distress message comes in:
            // the alarm comes up, the main window stays minimised.
            Minimising{"MainWindowBeforeTheAlarm", false,
                       [](QWidget* mainWindow, const std::vector<AlarmWindow*>&) { minimise(mainWindow); }})),
    [](const auto& row) {
        return std::string(std::get<0>(row.param).name) + "_" + std::get<1>(row.param).name;
    });

// A window waiting for an answer comes back with them and keeps the keyboard
// and its place above the alarm.
TEST_F(AlarmMinimisedTest, AWaitingWindowComesBackAboveTheAlarmWithTheKeyboard)
{
    DistressMessageForm::start(3);
    AlarmWindow* alarm = DistressMessageForm::form(false);
    flash(alarm);
    QDialog waiting(&owner);
    waiting.setWindowModality(Qt::WindowModal);
    waiting.show();
    waiting.activateWindow();
    flash(alarm);
    minimise(&owner);
    minimise(alarm);
    minimise(&waiting);
    settle();
    EXPECT_FALSE(owner.isMinimized());
    EXPECT_FALSE(alarm->isMinimized());
    EXPECT_FALSE(waiting.isMinimized());
    EXPECT_EQ(QApplication::activeWindow(), &waiting);
    EXPECT_TRUE(ModalWindows::keptAbove(&waiting));
    waiting.reject();
}

// Once acknowledged, the alarm no longer keeps the program on screen.
TEST_F(AlarmMinimisedTest, AfterTheAlarmIsAcknowledgedTheMainWindowStaysMinimised)
{
    DistressMessageForm::start(3);
    QPointer<AlarmWindow> alarm = DistressMessageForm::form(false);
    flash(alarm);
    alarm->OKButton_Click();
    testsupport::runDeferredDeletes();
    EXPECT_FALSE(alarm);
    minimise(&owner);
    settle();
    EXPECT_TRUE(owner.isMinimized());
}

} // namespace
