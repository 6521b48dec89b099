// The developer Debug and Test menus of the main window: what each item puts
// in the command queue, hands to the notice interpreter, shows, or only marks,
// and the delayed tests that run once 65 seconds after they were chosen.
#include "core/CConfiguration.h"
#include "core/FileHandling.h"
#include "core/MessageQueue.h"
#include "core/ui/DebugLog.h"
#include "link/CInfo.h"
#include "link/CSession.h"
#include "link/DeveloperSwitches.h"
#include "link/LinkState.h"
#include "link/cInfoLog.h"
#include "platform/ui/ScreenSaverService.h"
#include "shell/ProgramState.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/MainMenu.h"
#include "support/SeamFakes.h"
#include "support/Fakes.h"
#include "support/QtPrinters.h"
#include "support/TempDataFolder.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

const QString kCrLf = QStringLiteral("\r\n");
// Something already waiting in the queue when an item is chosen.
const QString kWaiting = QStringLiteral("ls\r\n");

// Counts the requests to start the screen saver and reports success, so nothing happens on the
// desktop that runs the tests.
class RecordingScreenSaver : public testing_support::FakeScreenSaver {
public:
    bool activate() override
    {
        ++activations;
        return true;
    }
    int activations = 0;
};

// A main window with a fresh session, queue, notice state and info log, and a
// stand-in for the distress test mode command that counts its runs.
class DeveloperMenusTest : public testing_support::DataFolderTest {
protected:
    // The order matters: the program state is reset first, then the data folder and the ini
    // entries are set, and only then is the window built, so its constructor and Form_Load-like
    // work find the test's own state.
    void SetUp() override
    {
        Module1::ResetProgramState();
        Module1::gConfiguration->DataPath = data.path();
        FileHandling::gIniEntries = QList<IniEntry>();
        // A plain widget takes the place of the browser, so the window can be built without a web
        // engine.
        MainForm::setBrowserFactory([](QWidget* parent) { return new QWidget(parent); });
        form = std::make_unique<MainForm>();
        form->show();
        // Replaces the handler of command 502 in this window's own command table. It captures the
        // fixture, which outlives the window because TearDown() destroys the window first.
        form->commands().setHandler(502, [this] { ++distressTestModeRuns; });
    }
    void TearDown() override
    {
        // Dialogs opened by a test may be top-level windows of their own, and one left open would
        // be found by the search of a later test. topLevelWidgets() returns a list by value, so
        // closing widgets does not disturb the loop.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (qobject_cast<QDialog*>(w))
                w->close();
        }
        DebugLog::unload();
        form.reset();
        // The setter takes a bare pointer, and a test may have passed the address of a local
        // object, so the registration must not carry over into the next test.
        platform::setScreenSaver(nullptr);
        Module1::ResetProgramState();
    }

    // An unknown name is recorded as a failure but does not stop the test, so callers must still
    // check the result for null.
    QAction* item(const QString& name) const
    {
        QAction* a = form->mainMenu()->action(name);
        EXPECT_NE(a, nullptr) << name.toStdString();
        return a;
    }
    // Triggers the item as a click would. The handler has run by the time this returns, so tests
    // can look at the effects on the next line. A disabled item fails here under its own name
    // instead of showing up only as a missing effect.
    void choose(const QString& name) const
    {
        if (QAction* a = item(name)) {
            EXPECT_TRUE(a->isEnabled()) << name.toStdString();
            a->trigger();
        }
    }
    bool checked(const QString& name) const { return item(name) && item(name)->isChecked(); }

    // Every effect a developer item can have outside its own mark, in the
    // order seen: the distress test mode command, the queue, the notices.
    QStringList effects() const
    {
        // The list is grouped by kind, not by time: commands first, then the whole queue as one
        // entry, then the notices. It shows the totals since SetUp() and not what changed since
        // the last call, so two equal results mean that nothing was added in between.
        QStringList seen;
        for (int i = 0; i < distressTestModeRuns; ++i)
            seen << QStringLiteral("command 502");
        if (!Module1::gCommandQueue.isEmpty())
            seen << QStringLiteral("queue ") + Module1::gCommandQueue;
        const QList<InfoLogEntry> entries = Module1::gInfoLog->ReadInfoLog();
        // The log is read newest first; walking it backwards lists the notices in the order they
        // arrived.
        for (auto it = entries.crbegin(); it != entries.crend(); ++it)
            seen << QStringLiteral("notice %1|%2").arg(it->EntryType).arg(it->Number);
        return seen;
    }

    testing_support::FakeClock clock;
    testing_support::ScriptedMessageBoxes boxes;
    testing_support::ScopedSystemInfo screen;
    // Held by pointer so that TearDown(), or a test itself, can destroy the window while the rest
    // of the fixture is still alive.
    std::unique_ptr<MainForm> form;
    int distressTestModeRuns = 0;
};

// ---- items that put one line at the front of the queue ------------------------

struct QueuedFirstCase {
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores and must be unique within its table.
    const char* name;
    const char* item;
    // The bare command, without the CR LF that the test expects on both sides of it.
    const char* line;

    friend void PrintTo(const QueuedFirstCase& c, std::ostream* os) { *os << c.name; }
};

class QueuedFirst : public DeveloperMenusTest, public testing::WithParamInterface<QueuedFirstCase> {};

TEST_P(QueuedFirst, PutsItsLineAheadOfWhatWaits)
{
    Module1::gCommandQueue = kWaiting;

    choose(QString::fromLatin1(GetParam().item));

    // For ChangeToQ726L the queue must read "\r\ncfg -t 1\r\nls\r\n": the new line goes in front
    // and the waiting "ls" stays intact behind it.
    EXPECT_EQ(Module1::gCommandQueue, kCrLf + QString::fromLatin1(GetParam().line) + kCrLf + kWaiting);
    EXPECT_TRUE(form->hotList().GetItems().isEmpty()) << "developer commands are not counted";
}

// The type numbers do not follow the order of the items: D sends 5 and SSA sends 4. Each row is
// written out so that a swapped number fails under its own name.
INSTANTIATE_TEST_SUITE_P(
    Table, QueuedFirst,
    testing::Values(QueuedFirstCase {"ChangeToQ726L", "mnuChangeToQ726L", "cfg -t 1"},
                    QueuedFirstCase {"ChangeToQ726M", "mnuChangeToQ726M", "cfg -t 2"},
                    QueuedFirstCase {"ChangeToQ726D", "mnuChangeToQ726D", "cfg -t 5"},
                    QueuedFirstCase {"ChangeToQ726SSA", "mnuChangeToQ726SSA", "cfg -t 4"},
                    QueuedFirstCase {"RoutineEgc", "mnuRxEGCRoutine", "db egc sim 200"},
                    QueuedFirstCase {"SafetyEgc", "mnuRxEGCSafety", "db egc sim 400"},
                    QueuedFirstCase {"UrgencyEgc", "mnuRxEGCUrgency", "db egc sim 4"},
                    QueuedFirstCase {"DistressEgc", "mnuRxEGCDistress", "db egc sim 100"},
                    QueuedFirstCase {"IncomingMessage", "mnuSimInMsgQ726", "db msghdl rx 2"},
                    QueuedFirstCase {"IncomingDistressMessage", "mnuSimInDistMsgQ726", "db msghdl rx 10"}),
    [](const testing::TestParamInfo<QueuedFirstCase>& row) { return std::string(row.param.name); });

TEST_F(DeveloperMenusTest, ChangingTheTypeTwiceBeforeItIsSentQueuesItOnce)
{
    choose(QStringLiteral("mnuChangeToQ726L"));
    choose(QStringLiteral("mnuChangeToQ726L"));

    // The second choice adds nothing while the same line is still waiting. The leading CR LF is
    // there even though the queue was empty.
    EXPECT_EQ(Module1::gCommandQueue, QStringLiteral("\r\ncfg -t 1\r\n"));
}

TEST_F(DeveloperMenusTest, DistressInfosGoAtTheEndEachTimeTheyAreChosen)
{
    Module1::gCommandQueue = kWaiting;
    // Ten lines, each ended by CR LF and with none in front. That is enough at the end of the
    // queue, because what already waits there ends with CR LF too.
    const QString block = QStringLiteral("db usrrep 20 1\r\ndb usrrep 21 1\r\ndb usrrep 22 1\r\n"
                                         "db usrrep 160 1\r\ndb usrrep 161 1\r\ndb usrrep 162 1\r\n"
                                         "db usrrep 552 1\r\ndb usrrep 553 1\r\ndb usrrep 733 1\r\n"
                                         "db usrrep 803 1\r\n");

    choose(QStringLiteral("mnuSimDistressInfos"));
    choose(QStringLiteral("mnuSimDistressInfos"));

    // Unlike the type change, a block that is already waiting is not recognised as a duplicate:
    // two choices give twenty lines.
    EXPECT_EQ(Module1::gCommandQueue, kWaiting + block + block);
}

// ---- canned notices -----------------------------------------------------------

TEST_F(DeveloperMenusTest, CannedNoticeIsInterpretedAtOnceWithoutTheLink)
{
    choose(QStringLiteral("mnuSimInfo(3)")); // "Info 111: Update position"

    // The comparison covers the whole list, so it also proves that no command was queued. The 1 in
    // front marks an INFO; errors are logged with 2.
    EXPECT_EQ(effects(), QStringList {QStringLiteral("notice 1|111")});
}

TEST_F(DeveloperMenusTest, TwiceRepeatedErrorReachesTheErrorPassAsTwoNotices)
{
    choose(QStringLiteral("mnuSimInfo(7)")); // "Error 325 * 2"

    // The log keeps both notices even though they are identical; only the queue of error boxes,
    // checked next, drops the repeat.
    EXPECT_EQ(effects(), (QStringList {QStringLiteral("notice 2|325"), QStringLiteral("notice 2|325")}));
    // The second box would repeat the first while it still waits: one box.
    ASSERT_EQ(Module1::gErrorQueue->Count(), 1);
    EXPECT_TRUE(Module1::gErrorQueue->Dequeue().toString().startsWith(QLatin1String("ERROR 325: ")));
}

TEST_F(DeveloperMenusTest, EveryCannedNoticeItemIsAvailable)
{
    // Items 0 to 12 are the indexes of the canned replies, so an item without an action in the
    // menu shows up here by name.
    for (int i = 0; i < 13; ++i) {
        const QString name = QStringLiteral("mnuSimInfo(%1)").arg(i);
        EXPECT_TRUE(item(name) && item(name)->isEnabled()) << name.toStdString();
    }
}

// ---- delayed tests --------------------------------------------------------------

struct DelayedCase {
    const char* name;
    const char* item;
    // The value gTestAction must hold while the test is pending; 0 there means that none is.
    qint16 action;
    QStringList effects;

    friend void PrintTo(const DelayedCase& c, std::ostream* os) { *os << c.name; }
};

class DelayedTest : public DeveloperMenusTest, public testing::WithParamInterface<DelayedCase> {};

// The timer's handler is called directly, so the test checks the 65000 ms interval without waiting
// for it. The run must clear three things together: the mark, the pending action and the timer.
TEST_P(DelayedTest, RunsOnceWhenTheTimerFiresAndClearsItsMark)
{
    const QString name = QString::fromLatin1(GetParam().item);

    choose(name);
    EXPECT_TRUE(checked(name));
    EXPECT_EQ(form->gTestAction, GetParam().action);
    EXPECT_TRUE(form->TestTimer->isActive());
    EXPECT_EQ(form->TestTimer->interval(), 65000);
    EXPECT_EQ(effects(), QStringList()) << "nothing before the timer fires";

    form->TestTimer_Timer();
    EXPECT_EQ(effects(), GetParam().effects);
    EXPECT_FALSE(checked(name));
    EXPECT_EQ(form->gTestAction, 0);
    EXPECT_FALSE(form->TestTimer->isActive());

    // A second tick finds gTestAction at 0. Since effects() counts from the start, an unchanged
    // list shows that nothing ran again.
    form->TestTimer_Timer();
    EXPECT_EQ(effects(), GetParam().effects) << "a test runs only once";
}

TEST_P(DelayedTest, ChoosingTheItemAgainCancelsTheTest)
{
    const QString name = QString::fromLatin1(GetParam().item);

    choose(name);
    choose(name);
    EXPECT_FALSE(checked(name));
    EXPECT_EQ(form->gTestAction, 0);
    EXPECT_FALSE(form->TestTimer->isActive());

    // Even a tick that still arrives after the cancellation must do nothing, because the pending
    // action is already 0.
    form->TestTimer_Timer();
    EXPECT_EQ(effects(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Table, DelayedTest,
    testing::Values(DelayedCase {"SendInfo", "mnuTestSendInfo65secs", 3, {"notice 1|111"}},
                    DelayedCase {"DistressTestMode", "mnuTestDistressTestMode", 2, {"command 502"}},
                    DelayedCase {"DistressEgc", "mnuTestDistressEGCs65secs", 4, {"queue \r\ndb egc sim 100\r\n"}}),
    [](const testing::TestParamInfo<DelayedCase>& row) { return std::string(row.param.name); });

// There is one timer and one pending action for all the delayed tests, so the later choice
// overwrites 3 with 4 and the notice of the first test never appears.
TEST_F(DeveloperMenusTest, SecondDelayedTestTakesThePlaceOfTheFirst)
{
    choose(QStringLiteral("mnuTestSendInfo65secs"));
    choose(QStringLiteral("mnuTestDistressEGCs65secs"));

    form->TestTimer_Timer();

    EXPECT_EQ(effects(), QStringList {QStringLiteral("queue \r\ndb egc sim 100\r\n")});
    EXPECT_FALSE(checked(QStringLiteral("mnuTestDistressEGCs65secs")));
    EXPECT_TRUE(checked(QStringLiteral("mnuTestSendInfo65secs"))) << "the replaced test keeps its mark";
}

// ---- toggles ----------------------------------------------------------------------

struct ToggleCase {
    const char* name;
    const char* item;
    // Which reception-error reader follows the mark: 0 none, 1 EGC, 2 message.
    int readBy;

    friend void PrintTo(const ToggleCase& c, std::ostream* os) { *os << c.name; }
};

class Toggle : public DeveloperMenusTest, public testing::WithParamInterface<ToggleCase> {
protected:
    // What the transfers read, through the window and without it.
    QString reading() const
    {
        // A bool is formatted as a number here, so each reader gives 0 or 1. With only the EGC
        // mark set the text is "egc 1/1 msg 0/0"; a difference within a pair would mean that the
        // window and the global switch disagree.
        return QStringLiteral("egc %1/%2 msg %3/%4")
            .arg(form->simulateEgcRxError())
            .arg(DeveloperSwitches::simulateEgcRxError())
            .arg(form->simulateMsgRxError())
            .arg(DeveloperSwitches::simulateMsgRxError());
    }
};

// Comparing the full reading catches a toggle that also moves the other reader, and the empty
// effects catch one that queues a command or raises a notice.
TEST_P(Toggle, FlipsOnlyItsOwnMark)
{
    const QString name = QString::fromLatin1(GetParam().item);
    const QString on = GetParam().readBy == 1   ? QStringLiteral("egc 1/1 msg 0/0")
                       : GetParam().readBy == 2 ? QStringLiteral("egc 0/0 msg 1/1")
                                                : QStringLiteral("egc 0/0 msg 0/0");
    EXPECT_FALSE(checked(name));

    choose(name);
    EXPECT_TRUE(checked(name));
    EXPECT_EQ(reading(), on);
    EXPECT_EQ(effects(), QStringList());
    EXPECT_FALSE(form->TestTimer->isActive());

    choose(name);
    EXPECT_FALSE(checked(name));
    EXPECT_EQ(reading(), QStringLiteral("egc 0/0 msg 0/0"));
}

INSTANTIATE_TEST_SUITE_P(
    Table, Toggle,
    testing::Values(ToggleCase {"EnableAllMenus", "mnuEnableMenus", 0},
                    ToggleCase {"DistressAlertSetup", "mnuSimDistressGenerator", 0},
                    ToggleCase {"EgcRxError", "mnuSimEgcRxError", 1},
                    ToggleCase {"EgcLog", "mnuSim_st_e", 0},
                    ToggleCase {"Enids", "mnuSimEnids", 0},
                    ToggleCase {"MessageRxError", "mnuSimMsgRxError", 2},
                    ToggleCase {"DontSendMessage", "mnuDontSendMsg", 0}),
    [](const testing::TestParamInfo<ToggleCase>& row) { return std::string(row.param.name); });

// The switches are read through free functions that can be called when there is no window. After
// it is destroyed they must fall back to false instead of keeping the last mark.
TEST_F(DeveloperMenusTest, ReceptionErrorsReadFalseOnceTheWindowIsGone)
{
    choose(QStringLiteral("mnuSimEgcRxError"));
    choose(QStringLiteral("mnuSimMsgRxError"));
    ASSERT_TRUE(DeveloperSwitches::simulateEgcRxError());

    form.reset();

    EXPECT_FALSE(DeveloperSwitches::simulateEgcRxError());
    EXPECT_FALSE(DeveloperSwitches::simulateMsgRxError());
}

// ---- screen saver ------------------------------------------------------------------

TEST_F(DeveloperMenusTest, KeepingTheScreenSaverAwayRunsItsTimerEvery65Seconds)
{
    // Only the timer's state and interval are looked at; the test neither waits for a tick nor
    // calls its handler.
    const QString name = QStringLiteral("mnuStopScreenSaver");

    choose(name);
    EXPECT_TRUE(checked(name));
    EXPECT_TRUE(form->ScreensaverTimer->isActive());
    EXPECT_EQ(form->ScreensaverTimer->interval(), 65000);

    choose(name);
    EXPECT_FALSE(checked(name));
    EXPECT_FALSE(form->ScreensaverTimer->isActive());
}

TEST_F(DeveloperMenusTest, StartScreenSaverAsksTheDesktop)
{
    RecordingScreenSaver service;
    // Registered before the choice, so the request goes to the recorder and not to the real
    // service.
    platform::setScreenSaver(&service);

    choose(QStringLiteral("mnuStartScreenSaver"));

    EXPECT_EQ(service.activations, 1);
}

// ---- windows -------------------------------------------------------------------------

struct WindowCase {
    const char* name;
    const char* item;
    const char* window;
    Qt::WindowModality modality;

    friend void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }
};

class Window : public DeveloperMenusTest, public testing::WithParamInterface<WindowCase> {};

TEST_P(Window, IsShownWithoutWaiting)
{
    // Returning from the choice at all shows that no window waited for the
    // operator inside it.
    choose(QString::fromLatin1(GetParam().item));

    QWidget* shown = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // Visibility is part of the match, because a window that is loaded but hidden still
        // appears among the top-level widgets.
        if (w->objectName() == QLatin1String(GetParam().window) && w->isVisible())
            shown = w;
    }
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->windowModality(), GetParam().modality);
    // Works in both directions: a modal window must be the active modal one, and a non-modal
    // window must not be.
    EXPECT_EQ(QApplication::activeModalWidget() == shown, GetParam().modality != Qt::NonModal);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Window,
    testing::Values(WindowCase {"DebugLog", "mnuLogWindow", "DebugLog", Qt::NonModal},
                    WindowCase {"SendCommand", "mnuSendCommand", "CommandForm", Qt::NonModal},
                    WindowCase {"GetInfoModalOverTheWindow", "mnuGetInfoQ726", "SimInfoForm", Qt::WindowModal}),
    [](const testing::TestParamInfo<WindowCase>& row) { return std::string(row.param.name); });

TEST_F(DeveloperMenusTest, GetInfoWindowBelongsToTheMainWindow)
{
    choose(QStringLiteral("mnuGetInfoQ726"));

    // Finding it below the main window proves the ownership, which the search through the
    // top-level widgets cannot show. As a child it is destroyed together with its parent.
    QDialog* info = form->findChild<QDialog*>(QStringLiteral("SimInfoForm"));
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->isVisible());
}

// ---- hooks of later subsystems ----------------------------------------------------

struct HookCase {
    const char* name;
    const char* item;
    const char* call;

    friend void PrintTo(const HookCase& c, std::ostream* os) { *os << c.name; }
};

class Hook : public DeveloperMenusTest, public testing::WithParamInterface<HookCase> {};

TEST_P(Hook, RunsWhatWasPluggedInAndNothingBefore)
{
    const QString name = QString::fromLatin1(GetParam().item);
    choose(name); // empty: nothing happens
    EXPECT_EQ(effects(), QStringList());

    // Created only after the first choice, so that choice ran with nothing plugged in. The single
    // recorded call therefore belongs to the second one.
    testing_support::RecordingMailboxServices services;
    choose(name);
    EXPECT_EQ(services.calls, QStringList {QLatin1String(GetParam().call)});
}

INSTANTIATE_TEST_SUITE_P(Table, Hook,
                         testing::Values(HookCase {"RepairEgcLog", "mnuRepairEgcLog", "repairEgcLog"},
                                         HookCase {"TestRxError", "mnuTestRxError", "showTestRxErrorForm"}),
                         [](const testing::TestParamInfo<HookCase>& row) { return std::string(row.param.name); });

} // namespace
