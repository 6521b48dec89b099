#include "core/CConfiguration.h"
#include "core/FileHandling.h"
#include "core/MessageQueue.h"
#include "config/AntennaVoltage.h"
#include "core/ui/WaitForm.h"
#include "link/CSession.h"
#include "link/LinkState.h"
#include "link/LinkTimers.h"
#include "link/OperatorRequests.h"
#include "link/StatusReplies.h"
#include "link/ui/CommSettingsForm.h"
#include "shell/ConfigLock.h"
#include "shell/ProgramState.h"
#include "shell/ui/AboutQuorin.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/MainMenu.h"
#include "shell/ui/SystemSummaryBox.h"
#include "support/SeamFakes.h"
#include "support/Fakes.h"
#include "support/QtPrinters.h"
#include "support/TempDataFolder.h"

#include "CommandNeeds.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

using testing_support::ScopedMemoryRegistry;
using testing_support::ScriptedMessageBoxes;

const QString kCrLf = QStringLiteral("\r\n");

// A dialog of another subsystem as the commands reach it by name: child
// controls named as the commands address them; counts how often it was shown.
class StandInDialog : public QDialog {
public:
    // Raised in showEvent(), so a dialog that was shown and closed again still counts, which
    // isVisible() would no longer tell.
    int shows = 0;

    // The new control is a child of the dialog, which deletes it; the object name is what
    // findChild() goes by later.
    template <class Control>
    Control* add(const QString& name)
    {
        auto* c = new Control(this);
        c->setObjectName(name);
        return c;
    }
    // A missing name records a failure but does not stop the test, and null is returned. Add the
    // control before asking for it, since callers use the result at once.
    template <class Control>
    Control* control(const QString& name) const
    {
        Control* c = findChild<Control*>(name);
        EXPECT_NE(c, nullptr) << name.toStdString();
        return c;
    }
    // Reads a combo box or a list widget under the same call, trying the combo box first, so a
    // test need not know which kind a command fills. An unknown name is a failure and gives an
    // empty list.
    QStringList entries(const QString& name) const
    {
        QStringList out;
        if (const auto* combo = findChild<QComboBox*>(name)) {
            for (int i = 0; i < combo->count(); ++i)
                out << combo->itemText(i);
        } else if (const auto* list = findChild<QListWidget*>(name)) {
            for (int i = 0; i < list->count(); ++i)
                out << list->item(i)->text();
        } else {
            ADD_FAILURE() << "no list " << name.toStdString();
        }
        return out;
    }

protected:
    // Qt sends this when a hidden dialog becomes visible, so calling show() on one that is already
    // open does not raise the count.
    void showEvent(QShowEvent* event) override
    {
        ++shows;
        QDialog::showEvent(event);
    }
};

// Builds the name of one control out of a numbered row, for example "LesList" and 2 give
// "LesList(2)".
QString indexed(const char* name, int index)
{
    return QStringLiteral("%1(%2)").arg(QString::fromLatin1(name)).arg(index);
}

// A main window with a loaded, empty settings table in a fresh data folder, a
// fresh session and an empty queue; what the commands need from the other
// subsystems (windows, reply parsers, configuration actions) is stood in by
// do-nothing stand-ins, which a test replaces with its own dialog or withdraws.
class CommandsTest : public testing_support::DataFolderTest {
protected:
    void SetUp() override
    {
        // The reset comes first; the data path and the empty settings table are then set on the
        // fresh state and before the form is built, so the form starts from them and works in the
        // temporary folder.
        Module1::ResetProgramState();
        Module1::gConfiguration->DataPath = data.path();
        FileHandling::gIniEntries = QList<IniEntry>();
        // Set before the form is made, so that a form asking for a browser gets a plain widget.
        MainForm::setBrowserFactory([](QWidget* parent) { return new QWidget(parent); });
        form = std::make_unique<MainForm>();
        needs.emplace();
    }
    void TearDown() override
    {
        needs.reset();
        for (const QString& name : registered)
            MainForm::registerWindow(name, nullptr);
        qDeleteAll(windows);
        form.reset();
        // These two windows are reached through static functions and not through the form, so they
        // are unloaded here to keep them from showing up as loaded in the next test.
        WaitForm::unload();
        AboutQuorin::unload();
        Module1::ResetProgramState();
    }

    // The assertion leaves only this helper, not the calling test, which goes on with its own
    // checks after a command that failed to run. The number is printed to tell which command it
    // was.
    void run(HotListCommandId number) { ASSERT_TRUE(form->commands().runCommand(number)) << number; }
    // Sets only the session's state. Tests that go through menu items call UpdateMenu() as well
    // before they rely on an item being enabled.
    void connect(bool on = true) { Module1::gSession->setMesConnected(on); }
    // Tells whether the command was counted at all, not how many times.
    bool recorded(HotListCommandId number) const
    {
        for (const HotListItem& item : form->hotList().GetItems()) {
            if (item.MenuId == number)
                return true;
        }
        return false;
    }
    // Asks isLoaded() first, so form() is reached only when there is a box to look at.
    static bool busyBoxShown() { return WaitForm::isLoaded() && WaitForm::form()->isVisible(); }
    // A stored password is what makes the guarded commands open the dialog instead of acting at
    // once. No test types it; RunAcceptedAction() plays the part of a correct entry.
    void storeConfigPassword() { registry.store.setValue(QStringLiteral("Config"), QStringLiteral("Config Password"), QStringLiteral("4142")); }
    // A stand-in for another subsystem's window, registered under `name`.
    QWidget* registerStandIn(const QString& name)
    {
        auto* w = new QWidget;
        w->setObjectName(name);
        windows.append(w);
        registered.append(name);
        // The factory holds a guarded pointer, which turns null when the widget is deleted, so a
        // late request by name gets null and not a dangling pointer. The factory's bool argument
        // is ignored: the same widget is returned either way.
        QPointer<QWidget> guard(w);
        MainForm::registerWindow(name, [guard](bool) -> QWidget* { return guard; });
        return w;
    }
    // A stand-in dialog registered under `name`; its controls are added by the test.
    StandInDialog* registerDialog(const QString& name)
    {
        auto* d = new StandInDialog;
        d->setObjectName(name);
        windows.append(d);
        registered.append(name);
        QPointer<StandInDialog> guard(d);
        MainForm::registerWindow(name, [guard](bool) -> QWidget* { return guard; });
        return d;
    }
    // The password dialog of the configuration lock, its password box holding
    // what the operator typed last time.
    StandInDialog* registerVerifyDialog()
    {
        StandInDialog* d = registerDialog(ConfigLock::kVerifyDialog);
        // The leftover text lets a test see that the command clears the box before it shows the
        // dialog.
        d->add<QLineEdit>(QStringLiteral("Password"))->setText(QStringLiteral("typed before"));
        return d;
    }
    // Gives the file as text with its line ends, so tests can look for a section header and its
    // value together, such as "[Logging]\r\nYes\r\n".
    QString settingsFile() const { return QString::fromLatin1(data.read(QStringLiteral("Kestrova.ini"))); }
    bool checked(const char* item) const { return form->mainMenu()->action(QString::fromLatin1(item))->isChecked(); }

    // The scoped fakes are declared before the form, so they exist before it is built and, as
    // members are destroyed in reverse order, outlast it.
    ScopedMemoryRegistry registry;
    ScriptedMessageBoxes boxes;
    testing_support::ScopedSystemInfo screen;
    std::unique_ptr<MainForm> form;
    std::optional<command_needs::StandInSubsystems> needs;
    QList<QWidget*> windows;
    QStringList registered;
};

// ---- what each command queues ------------------------------------------------

struct QueueCase {
    // Becomes part of the test's name, so it must be unique within its table and use only letters,
    // digits and underscores, as GoogleTest requires.
    const char* name;
    HotListCommandId number;
    bool connected;
    const char* queue;     // the whole queue afterwards, from an empty one
    const char* busyBox;   // nullptr: not shown; "": shown, caption not checked
    bool* flag;            // request flag raised, or nullptr
    bool records;          // the number is counted in the hot list
    // Both types are put on the session before the command runs. A row that leaves them out runs
    // with 0, and a row that needs only the product type has to spell out the mobile type's 0 in
    // front of it.
    qint64 mobileType = 0;
    qint64 productType = 0;

    // GoogleTest finds this by argument lookup and prints the row's name in messages instead of
    // its raw bytes.
    friend void PrintTo(const QueueCase& c, std::ostream* os) { *os << c.name; }
};

// CommandsTest is already a test fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second test base class.
class CommandQueues : public CommandsTest, public testing::WithParamInterface<QueueCase> {};

TEST_P(CommandQueues, QueuesItsLineAndCountsTheCommand)
{
    const QueueCase& c = GetParam();
    // Connection and types are set before the command runs, because the commands choose their
    // lines by them at that moment.
    connect(c.connected);
    Module1::gSession->setMobileType(c.mobileType);
    Module1::gSession->setProductType(c.productType);
    run(c.number);
    // Compares the whole queue and not just a part, so an extra line or a missing line end fails
    // too.
    EXPECT_EQ(Module1::gCommandQueue, QString::fromLatin1(c.queue));
    EXPECT_EQ(busyBoxShown(), c.busyBox != nullptr);
    if (c.busyBox && *c.busyBox) {
        EXPECT_EQ(WaitForm::form()->windowTitle(), QString::fromLatin1(c.busyBox));
    }
    // The row holds the address of the global, so this reads its value as the command left it.
    if (c.flag) {
        EXPECT_TRUE(*c.flag);
    }
    EXPECT_EQ(recorded(c.number), c.records);
    // Stronger than the check above: a command that is not counted must not have been counted
    // under another number either.
    if (!c.records) {
        EXPECT_TRUE(form->hotList().GetItems().isEmpty());
    }
}

// Being counted does not depend on a line being queued: login 700 while disconnected leaves the
// queue empty and is still recorded. Commands 705 and 600 queue their line even without a
// connection. The logins bring a line end in front of their text, while the preferred-region lines
// have only the one behind it.
INSTANTIATE_TEST_SUITE_P(
    Transceiver, CommandQueues,
    testing::Values(
        QueueCase {"LoginEast", 700, true, "\r\nli 144\r\n", nullptr, nullptr, true},
        QueueCase {"LoginPacific", 701, true, "\r\nli 244\r\n", nullptr, nullptr, true},
        QueueCase {"LoginIndian", 702, true, "\r\nli 344\r\n", nullptr, nullptr, true},
        QueueCase {"LoginWest", 703, true, "\r\nli 44\r\n", nullptr, nullptr, true},
        QueueCase {"LoginWhileDisconnectedQueuesNothingButCounts", 700, false, "", nullptr, nullptr, true},
        QueueCase {"Logout", 704, true, "\r\nlo\r\n", nullptr, nullptr, true},
        QueueCase {"LogoutWhileDisconnected", 704, false, "", nullptr, nullptr, true},
        QueueCase {"ScanEvenWhileDisconnected", 705, false, "\r\nnc -s\r\n", nullptr, nullptr, true},
        QueueCase {"PreferredEastAtTheEnd", 708, true, "se -o e\r\n", nullptr, nullptr, true},
        QueueCase {"PreferredPacific", 709, true, "se -o p\r\n", nullptr, nullptr, true},
        QueueCase {"PreferredIndianCounts710", 710, true, "se -o i\r\n", nullptr, nullptr, true},
        QueueCase {"PreferredNone", 712, true, "se -o n\r\n", nullptr, nullptr, true},
        QueueCase {"PreferredWhileDisconnected", 711, false, "", nullptr, nullptr, true},
        QueueCase {"TransceiverStatus", 713, true, "\r\nst -w\r\n", "Getting Transceiver Status...",
                   &Module1::gShowTransceiverStatus, true},
        QueueCase {"TransceiverStatusWhileDisconnected", 713, false, "", nullptr, nullptr, true},
        QueueCase {"GpsStatus", 714, true, "\r\nru -g\r\n", "Getting GPS Status...", &Module1::gShowGpsStatus, true},
        QueueCase {"GpsStatusWhileDisconnected", 714, false, "", nullptr, nullptr, true},
        QueueCase {"Linktest", 715, true, "\r\nst -m\r\n", "Getting Link Test result...", nullptr, true},
        QueueCase {"LinktestWhileDisconnected", 715, false, "", nullptr, nullptr, true},
        QueueCase {"PositionInfoEvenWhileDisconnected", 600, false, "se -p\r\n", "", &Module1::gPositionInfoRequested,
                   true}),
    [](const testing::TestParamInfo<QueueCase>& row) { return std::string(row.param.name); });

// Command 500 goes by the mobile type: 1 and 4 queue the same two lines and a closing empty one, 2
// queues nothing. Command 724 adds a second line for product type 4. Command 736 turns the usual
// pattern round: while disconnected it still queues its line, but shows no box and is not counted.
INSTANTIATE_TEST_SUITE_P(
    DistressAndConfiguration, CommandQueues,
    testing::Values(
        QueueCase {"LatestDistress", 501, true, "\r\nst -a\r\n", "", &Module1::gLatestDistressRequested, true},
        QueueCase {"DistressTestModeOn", 502, true, "\r\nse -q 1\r\n", "", nullptr, true},
        QueueCase {"DistressTestModeWhileDisconnected", 502, false, "", nullptr, nullptr, true},
        QueueCase {"LandmobileDistressSetupAsksBothFirstWithAnEmptyLine", 500, true, "\r\nse -m?\r\nst -n\r\n\r\n",
                   "Getting Landmobile Distress Generator...", nullptr, true, 1},
        QueueCase {"AeroDistressSetupAsLandmobile", 500, true, "\r\nse -m?\r\nst -n\r\n\r\n",
                   "Getting Landmobile Distress Generator...", nullptr, true, 4},
        QueueCase {"MaritimeDistressSetupQueuesNothing", 500, true, "", nullptr, nullptr, true, 2},
        QueueCase {"LandmobileAlertSetting", 724, true, "se -m?\r\n", "Getting Landmobile Distress Settings...",
                   &Module1::gShowOption112Form, true},
        QueueCase {"LandmobileAlertSettingProductFourAsksAllOceans", 724, true, "se -m?\r\nse -m ALL_OCEANS\r\n",
                   "Getting Landmobile Distress Settings...", &Module1::gShowOption112Form, true, 0, 4},
        QueueCase {"LandmobileAlertSettingWhileDisconnected", 724, false, "", nullptr, nullptr, true},
        QueueCase {"SetLocalTime", 736, true, "se -z\r\n", "Getting UTC setting from Modem...", nullptr, true},
        QueueCase {"SetLocalTimeWhileDisconnectedWaitsUncounted", 736, false, "se -z\r\n", nullptr, nullptr, false}),
    [](const testing::TestParamInfo<QueueCase>& row) { return std::string(row.param.name); });

// A login goes to the front of the queue without replacing an earlier one. 700 queues "li 144",
// then 703 puts "li 44" before it; each line keeps its own leading and trailing line end, hence
// the empty line between them.
TEST_F(CommandsTest, TwoLoginsPutTheLaterInFront)
{
    connect();
    run(700);
    run(703);
    EXPECT_EQ(Module1::gCommandQueue, QStringLiteral("\r\nli 44\r\n\r\nli 144\r\n"));
}

TEST_F(CommandsTest, DistressTestModeTickedAsksToLeaveIt)
{
    connect();
    // The tick decides which way the command asks: unticked it sends "se -q 1", as in the table
    // above, ticked it sends "se -q 0".
    form->mainMenu()->action(QStringLiteral("DistressTestModeMenu"))->setChecked(true);
    run(502);
    EXPECT_EQ(Module1::gCommandQueue, QStringLiteral("\r\nse -q 0\r\n"));
    EXPECT_TRUE(checked("DistressTestModeMenu")) << "the reply changes the tick, not the command";
}

TEST_F(CommandsTest, SetLocalTimeRefusedWhileClosingShowsNothing)
{
    connect();
    // With the program closing, the line does not get into the queue even though the link is up,
    // and the command has to stop there. A busy box opened now would wait for an answer to a line
    // that was never queued.
    Module1::gClosingDown = true;
    run(736);
    EXPECT_TRUE(Module1::gCommandQueue.isEmpty());
    EXPECT_FALSE(busyBoxShown());
    EXPECT_FALSE(recorded(736));
}

// ---- an answer that does not come whole ----------------------------------------

struct UnansweredCase {
    const char* name;
    HotListCommandId number;
    const char* line; // the line whose answer closes the busy box
    // The wording for this request in the operator's message, handed to notAnsweredText().
    const char* what;
    qint64 productType = 0;
    // Ticking the item first turns command 502 from "se -q 1" into "se -q 0", so both directions
    // can be covered.
    bool distressTestModeTicked = false;

    friend void PrintTo(const UnansweredCase& c, std::ostream* os) { *os << c.name; }
};

class UnansweredRequests : public CommandsTest, public testing::WithParamInterface<UnansweredCase> {
protected:
    // The link sent the line and went on without its whole answer.
    static void turnWithoutAnswer(const QString& line)
    {
        // Two reports make one turn: the line goes out, then an empty line follows with no answer
        // reported in between. That gap is what marks the request as unanswered.
        OperatorRequests::lineSent(line);
        OperatorRequests::lineSent(QString());
    }
};

// Fault pinned: the busy box stayed on top when the answer was cut.
TEST_P(UnansweredRequests, AskedOnceMoreThenTheBusyBoxGoesAndTheOperatorIsTold)
{
    const UnansweredCase& c = GetParam();
    const QString line = QString::fromLatin1(c.line);
    connect();
    Module1::gSession->setProductType(c.productType);
    // Must be set before the command runs, since 502 picks its line by the tick.
    form->mainMenu()->action(QStringLiteral("DistressTestModeMenu"))->setChecked(c.distressTestModeTicked);
    run(c.number);
    // The rest of the test is about keeping and closing the box, so there is no point in going on
    // if it never opened.
    ASSERT_TRUE(busyBoxShown());
    // Emptied so that what is found next can only be the repeated request.
    Module1::gCommandQueue.clear();
    turnWithoutAnswer(line);
    // The first miss asks once more and keeps the box. The repeat has a line end on both sides
    // whatever the first request looked like: command 736 queues "se -z\r\n" but is repeated as
    // "\r\nse -z\r\n".
    EXPECT_EQ(Module1::gCommandQueue, kCrLf + line + kCrLf);
    EXPECT_TRUE(busyBoxShown());
    // The second miss ends the waiting: the box closes and exactly one message reaches the error
    // queue, with no third try.
    turnWithoutAnswer(line);
    EXPECT_FALSE(busyBoxShown());
    ASSERT_EQ(Module1::gErrorQueue->Count(), 1);
    EXPECT_EQ(Module1::gErrorQueue->Dequeue().toString(), OperatorRequests::notAnsweredText(QString::fromLatin1(c.what)));
}

// For command 724 the awaited line depends on the product type. Normally it is "se -m?", but
// product type 4 queues "se -m ALL_OCEANS" after it, and the box then waits for that last line.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnansweredRequests,
    testing::Values(UnansweredCase {"Linktest", 715, "st -m", "the link test result"},
                    UnansweredCase {"LandmobileAlertSetting", 724, "se -m?", "the landmobile distress settings"},
                    UnansweredCase {"LandmobileAlertSettingAllOceansOnProductFour", 724, "se -m ALL_OCEANS",
                                    "the landmobile distress settings", 4},
                    // Fault pinned for the rows below: the box stayed up until Esc.
                    UnansweredCase {"LatestDistress", 501, "st -a", "the latest distress info"},
                    UnansweredCase {"DistressTestModeOn", 502, "se -q 1", "the distress test mode"},
                    UnansweredCase {"DistressTestModeOff", 502, "se -q 0", "the distress test mode", 0, true},
                    UnansweredCase {"SetLocalTime", 736, "se -z", "the local time setting"}),
    [](const testing::TestParamInfo<UnansweredCase>& row) { return std::string(row.param.name); });

// Asked while the transceiver is away: no busy box, so nobody is told when
// the answer, once the link is back, is cut.
TEST_F(CommandsTest, SetLocalTimeWhileDisconnectedIsNotAwaited)
{
    // Two full turns are played through: on an awaited request the first would queue a repeat and
    // the second would report to the operator. The queue is never cleared here, so it must still
    // hold just the one original line.
    run(736);
    OperatorRequests::lineSent(QStringLiteral("se -z"));
    OperatorRequests::lineSent(QString());
    OperatorRequests::lineSent(QStringLiteral("se -z"));
    OperatorRequests::lineSent(QString());
    EXPECT_EQ(Module1::gCommandQueue, QStringLiteral("se -z\r\n")) << "asked once, not again";
    EXPECT_EQ(Module1::gErrorQueue->Count(), 0);
}

// ---- asking twice ------------------------------------------------------------

struct TwiceCase {
    const char* name;
    HotListCommandId number;
    const char* queue;

    friend void PrintTo(const TwiceCase& c, std::ostream* os) { *os << c.name; }
};

class AskedTwice : public CommandsTest, public testing::WithParamInterface<TwiceCase> {};

// The first line is still waiting when the command runs again. Commands 714, 501 and 600 then
// leave a single line, while 713 and 715 add a second copy with its own line ends, which gives the
// empty line between the two.
TEST_P(AskedTwice, OnlyTheGpsQueryRefusesADuplicate)
{
    connect();
    run(GetParam().number);
    run(GetParam().number);
    EXPECT_EQ(Module1::gCommandQueue, QString::fromLatin1(GetParam().queue));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AskedTwice,
    testing::Values(TwiceCase {"GpsStatusRefusedAsDuplicate", 714, "\r\nru -g\r\n"},
                    TwiceCase {"TransceiverStatusQueuedAgain", 713, "\r\nst -w\r\n\r\nst -w\r\n"},
                    TwiceCase {"LinktestQueuedAgain", 715, "\r\nst -m\r\n\r\nst -m\r\n"},
                    TwiceCase {"LatestDistressRefusedAsDuplicate", 501, "\r\nst -a\r\n"},
                    TwiceCase {"PositionInfoRefusedAsDuplicate", 600, "se -p\r\n"}),
    [](const testing::TestParamInfo<TwiceCase>& row) { return std::string(row.param.name); });

// ---- preferred ocean region --------------------------------------------------------

TEST_F(CommandsTest, PreferredWestChecksOnlyWestQueuesBehindAndIsStoredAtOnce)
{
    connect();
    // Another region is ticked beforehand, so the test sees the tick move and not merely appear.
    form->mainMenu()->action(QStringLiteral("PreferredEastMenu"))->setChecked(true);
    // A line already waiting shows the order: the region is queued behind it, where a login would
    // go in front.
    Module1::gCommandQueue = QStringLiteral("st -l\r\n");
    run(711);
    EXPECT_EQ(Module1::gCommandQueue, QStringLiteral("st -l\r\nse -o w\r\n"));
    EXPECT_TRUE(checked("PreferredWestMenu"));
    for (const char* other : {"PreferredEastMenu", "PreferredPacificMenu", "PreferredIndianMenu", "PreferredNoneMenu"})
        EXPECT_FALSE(checked(other)) << other;
    // The file is read straight after the command, with no separate save, so the command itself
    // must have written it.
    EXPECT_TRUE(settingsFile().contains(QStringLiteral("[Preferred Ocean]\r\nWest\r\n")));
}

// A region the transceiver was not told about must not look chosen: the tick stays where it was
// and the settings file is not even created. The command is still counted, as the queue table
// shows.
TEST_F(CommandsTest, PreferredRegionWhileDisconnectedChangesNothing)
{
    form->mainMenu()->action(QStringLiteral("PreferredEastMenu"))->setChecked(true);
    run(711);
    EXPECT_TRUE(checked("PreferredEastMenu"));
    EXPECT_FALSE(checked("PreferredWestMenu"));
    EXPECT_FALSE(data.exists(QStringLiteral("Kestrova.ini")));
}

TEST_F(CommandsTest, ChosenFromTheMenuTheCommandSetsTheTick)
{
    connect();
    // Needed before trigger(), because Qt ignores trigger() on a disabled action.
    form->UpdateMenu(true);
    QAction* indian = form->mainMenu()->action(QStringLiteral("PreferredIndianMenu"));
    ASSERT_TRUE(indian->isEnabled());
    // Qt flips a checkable action by itself when it is triggered, so the command has to set the
    // tick to a fixed state; flipping it again would clear it.
    indian->trigger();
    EXPECT_TRUE(indian->isChecked());
    EXPECT_TRUE(recorded(710));
    EXPECT_FALSE(recorded(702)) << "the login item of the same region is another command";
}

// ---- antenna -------------------------------------------------------------------------

// Like the preferred-region items, the antenna items show which one was
// chosen last: that one is checked, the other three are not.
TEST_F(CommandsTest, TheAntennaChosenFromTheMenuCarriesTheOnlyCheckMark)
{
    AntennaVoltage::registerHandlers(ConfigLock::setAction);
    connect();
    form->UpdateMenu(true);
    // The two arrays go together by index. Two antennas share each line, so the queue alone cannot
    // tell which one was chosen and the tick has to. ZRQ702LMenu comes twice, to check that the
    // tick also returns to an earlier choice.
    const char* const items[] = {"ZRQ705ABMenu", "ZRQ702LMenu", "ZRQ701ABFMenu", "ZRQ705LMMenu", "ZRQ702LMenu"};
    const char* const lines[] = {"se -f 1", "se -f 0", "se -f 1", "se -f 0", "se -f 0"};
    for (int i = 0; i < 5; ++i) {
        QAction* chosen = form->mainMenu()->action(QString::fromLatin1(items[i]));
        ASSERT_TRUE(chosen->isEnabled()) << items[i];
        // Without this the search below could find a line from an earlier pass: the last two
        // passes both expect "se -f 0".
        Module1::gCommandQueue.clear();
        chosen->trigger();
        EXPECT_TRUE(Module1::gCommandQueue.contains(QString::fromLatin1(lines[i]))) << items[i];
        // The comparison is true for the chosen item alone, so each pass expects one tick and
        // three clear items.
        for (const char* other : {"ZRQ701ABFMenu", "ZRQ702LMenu", "ZRQ705ABMenu", "ZRQ705LMMenu"})
            EXPECT_EQ(checked(other), qstrcmp(other, items[i]) == 0) << items[i] << " chosen, " << other;
    }
}

// ---- transceiver status -------------------------------------------------------------

QString statusReply(const char* clock)
{
    // A whole reply, from the repeated "st -w" to the closing ": ". Only the clock varies, which
    // lets a test tell which reply a block came from.
    return QStringLiteral("st -w\r\nHARDWARE\r\nAntenna            : OK\r\nSOFTWARE\r\nSystem Clock 2024-03-15  %1\r\n"
                          "Mobile no       :  492512345\r\nPROTOCOL\r\nLogged in          : yes\r\n"
                          "TDM origin         : 144\r\nBulletin board errors : 3 of 100\r\n\r\n: ")
        .arg(QString::fromLatin1(clock));
}

// The query from the menu starts the window over: the blocks the status
// polls gathered since the start do not come back with the next reply.
TEST_F(CommandsTest, TransceiverStatusShowsOnlyTheBlockOfItsOwnQuery)
{
    StandInDialog* window = registerDialog(QStringLiteral("TransceiverStatusForm"));
    auto* output = window->add<QPlainTextEdit>(QStringLiteral("StatusOutput"));
    connect();
    Module1::ParseTransceiverStatus(statusReply("10:40:07"));
    Module1::ParseTransceiverStatus(statusReply("10:41:07"));
    // Two blocks must have gathered first, otherwise finding one at the end would not show that
    // the old text was dropped.
    ASSERT_EQ(output->toPlainText().count(QStringLiteral("HARDWARE")), 2) << "two polls so far";

    // The old text goes when the query is made, not when the reply arrives, so the output is
    // already empty here.
    run(713);
    EXPECT_TRUE(output->toPlainText().isEmpty());
    EXPECT_TRUE(Module1::gCommandQueue.contains(QStringLiteral("st -w")));

    // The reply is handed straight to the parser. It must add one block to the emptied output,
    // carrying its own clock time, and bring the window up.
    Module1::ParseTransceiverStatus(statusReply("10:42:07"));
    const QString shown = output->toPlainText();
    EXPECT_EQ(shown.count(QStringLiteral("HARDWARE")), 1) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("10:42:07")));
    EXPECT_TRUE(window->isVisible());
}

// ---- windows shown by name ---------------------------------------------------------

struct WindowCase {
    const char* name;
    HotListCommandId number;
    const char* window;
    bool connected;
    bool heldBack = true; // without the window the command cannot act

    friend void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }
};

class ShownWindows : public CommandsTest, public testing::WithParamInterface<WindowCase> {};

TEST_P(ShownWindows, ShowsTheRegisteredWindowAndCounts)
{
    const WindowCase& c = GetParam();
    connect(c.connected);
    // Registered after the form was built and still found, because the command looks the window up
    // by name when it runs.
    QWidget* window = registerStandIn(QString::fromLatin1(c.window));
    run(c.number);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(recorded(c.number));
    EXPECT_TRUE(Module1::gCommandQueue.isEmpty());
}

// Without its window a command that only shows it cannot act: its item is
// disabled, and running it anyway (a hot-list entry, a shortcut) does nothing
// and is not counted. System info is the exception: it shows the summary of
// this computer instead.
TEST_P(ShownWindows, WithoutTheWindowTheItemIsDisabledAndNothingRuns)
{
    const WindowCase& c = GetParam();
    connect(c.connected);
    form->UpdateMenu(c.connected);
    QAction* item = form->mainMenu()->commandAction(c.number);
    ASSERT_NE(item, nullptr);
    const bool enabledWithTheWindow = item->isEnabled();
    // A null factory withdraws the name. The menu does not have to follow by itself, so
    // UpdateMenu() runs again before the item is checked.
    MainForm::registerWindow(QString::fromLatin1(c.window), nullptr);
    form->UpdateMenu(c.connected);
    if (!c.heldBack) {
        EXPECT_EQ(item->isEnabled(), enabledWithTheWindow);
        run(c.number);
        EXPECT_TRUE(recorded(c.number));
        return;
    }
    EXPECT_FALSE(item->isEnabled());
    EXPECT_FALSE(form->commands().hasHandler(c.number));
    // Calls runCommand() directly, since run() would treat the expected refusal as a failure.
    EXPECT_FALSE(form->commands().runCommand(c.number));
    EXPECT_FALSE(recorded(c.number));
    EXPECT_TRUE(Module1::gCommandQueue.isEmpty());
    EXPECT_FALSE(busyBoxShown());
}

// The last three commands query the transceiver when connected, so they run disconnected here,
// where they only show their window. Command 801 is the one row that can act without its window.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShownWindows,
    testing::Values(WindowCase {"VesselData", 208, "VesselDataForm", false},
                    WindowCase {"TestSound", 503, "TestSoundForm", false},
                    WindowCase {"DefaultIsp", 707, "DefaultISPForm", true},
                    WindowCase {"Settings", 716, "SettingsForm", false},
                    WindowCase {"TransmitPassword", 725, "TransmitPasswordForm", false},
                    WindowCase {"ConfigPassword", 726, "ConfigPasswordForm", true},
                    WindowCase {"RemotePassword", 727, "RemotePasswordForm", false},
                    WindowCase {"SystemInfo", 801, "SystemInfoForm", false, false},
                    WindowCase {"TransceiverStatusKeepsItsLastText", 713, "TransceiverStatusForm", false},
                    WindowCase {"GpsStatusWhileDisconnected", 714, "GPSStatusForm", false},
                    WindowCase {"LinktestWhileDisconnected", 715, "LinkTestForm", false}),
    [](const testing::TestParamInfo<WindowCase>& row) { return std::string(row.param.name); });

TEST_F(CommandsTest, SystemInfoWithoutItsWindowShowsTheSummaryOfThisComputer)
{
    // An earlier start-up in this program may have registered the real one.
    MainForm::registerWindow(QStringLiteral("SystemInfoForm"), nullptr);
    run(801);
    // Found among the form's children, so the box belongs to the form and is deleted with it.
    auto* box = form->findChild<SystemSummaryBox*>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    run(801);
    EXPECT_EQ(form->findChildren<SystemSummaryBox*>().size(), 1) << "a second choice reuses the open box";
}

// The registered window takes precedence, and the summary box is then not even created.
TEST_F(CommandsTest, SystemInfoWithItsWindowShowsNoSummary)
{
    registerStandIn(QStringLiteral("SystemInfoForm"));
    run(801);
    EXPECT_EQ(form->findChild<SystemSummaryBox*>(), nullptr);
}

// The two windows are owned differently: the communication settings are a child of the form, while
// the about window is a single shared one that TearDown() unloads.
TEST_F(CommandsTest, CommSettingsAndAboutAreShown)
{
    run(737);
    auto* comm = form->findChild<CommSettingsForm*>();
    ASSERT_NE(comm, nullptr);
    EXPECT_TRUE(comm->isVisible());
    run(800);
    ASSERT_TRUE(AboutQuorin::isLoaded());
    EXPECT_TRUE(AboutQuorin::form()->isVisible());
    EXPECT_TRUE(recorded(737));
    EXPECT_TRUE(recorded(800));
}

// ---- dialogs filled before they are shown --------------------------------------------

TEST_F(CommandsTest, MaritimeDistressSetupOnlyExplains)
{
    connect();
    // Mobile type 2 takes the explaining branch of command 500; types 1 and 4 would query the
    // transceiver and prepare the generator dialog instead.
    Module1::gSession->setMobileType(2);
    StandInDialog* info = registerDialog(QStringLiteral("DistressInfoForm"));
    info->add<QLabel>(QStringLiteral("Label1"));
    run(500);
    EXPECT_TRUE(info->isVisible());
    const QString label = info->control<QLabel>(QStringLiteral("Label1"))->text();
    EXPECT_EQ(label, QStringLiteral("This does not send a Distress Alert, it only prepares the Alert.\r\n"
                                    "Use the dedicated Distress Alert buttons to send a Distress Alert."));
}

TEST_F(CommandsTest, LandmobileDistressSetupFillsTheNaturesFirst)
{
    connect();
    Module1::gSession->setMobileType(1);
    StandInDialog* generator = registerDialog(QStringLiteral("DistressGeneratorLMForm"));
    // The leftover entry shows that the list is emptied before it is filled: added on top of it,
    // the ten natures would make eleven entries and "Unspecified" would not come first.
    generator->add<QComboBox>(QStringLiteral("DistressNatureCombo"))->addItem(QStringLiteral("left from before"));
    run(500);
    EXPECT_FALSE(generator->isVisible()) << "the reply shows it";
    const QStringList natures = generator->entries(QStringLiteral("DistressNatureCombo"));
    ASSERT_EQ(natures.size(), 10);
    EXPECT_EQ(natures.first(), QStringLiteral("Unspecified"));
    EXPECT_EQ(natures.last(), QStringLiteral("Severe weather"));
}

TEST_F(CommandsTest, LandmobileAlertSettingFillsEveryRegionWithNoneFirst)
{
    connect();
    // Only one region gets a station file, so the test covers a region with stations and regions
    // without a file in one run.
    data.write(QStringLiteral("les_aore.dat"), "101|Eik\r\n");
    StandInDialog* option112 = registerDialog(QStringLiteral("Option112Form"));
    option112->add<QComboBox>(QStringLiteral("DistressNatureCombo"));
    // The order matters for the checks below: index 1 is the region whose file was written.
    const QStringList regionCombos {QStringLiteral("AORWCombo"), QStringLiteral("AORECombo"), QStringLiteral("PORCombo"),
                                    QStringLiteral("IORCombo")};
    for (const QString& name : regionCombos)
        option112->add<QComboBox>(name);
    run(724);
    EXPECT_FALSE(option112->isVisible()) << "the alert-LES reply shows it";
    EXPECT_EQ(option112->entries(QStringLiteral("DistressNatureCombo")).size(), 10);
    QList<QStringList> rows;
    for (const QString& name : regionCombos) {
        // Empty boxes are left out, so finding four rows proves that each region got at least one
        // entry.
        if (const QStringList entries = option112->entries(name); !entries.isEmpty())
            rows << entries;
    }
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0], QStringList {QStringLiteral("000, None")}) << "missing file: no stations";
    // A file line "101|Eik" is shown as "101, Eik", behind the fixed first entry.
    EXPECT_EQ(rows[1], (QStringList {QStringLiteral("000, None"), QStringLiteral("101, Eik")}));
}

TEST_F(CommandsTest, LesListsGetTheAvailableStations)
{
    connect();
    data.write(QStringLiteral("les_por.dat"), "201|Pac\r\n");
    // Two stations are marked available but the file names only 201. The list must end up with
    // "201, Pac" alone: 299 has no entry in the file, and the leftover row is gone.
    Module1::gConfiguration->SetavailableLESs(2, QStringLiteral("201,299"));
    StandInDialog* lesConfig = registerDialog(QStringLiteral("LESConfigForm"));
    for (int i = 0; i < 4; ++i) {
        lesConfig->add<QListWidget>(indexed("LesList", i))->addItem(QStringLiteral("left from before"));
        lesConfig->add<QPushButton>(indexed("EditButton", i));
    }
    run(729);
    EXPECT_TRUE(lesConfig->isVisible());
    QList<QStringList> rows;
    for (int i = 0; i < 4; ++i) {
        rows << lesConfig->entries(indexed("LesList", i));
        // A new button is enabled, so finding each one disabled shows that the command switched it
        // off.
        EXPECT_FALSE(lesConfig->control<QPushButton>(indexed("EditButton", i))->isEnabled()) << i;
    }
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[2], QStringList {QStringLiteral("201, Pac")});
    EXPECT_TRUE(recorded(729));
}

TEST_F(CommandsTest, DefaultLesShowsTheStoredChoicesAndWritesTheSettingsFile)
{
    data.write(QStringLiteral("les_aorw.dat"), "002|West Two\r\n");
    Module1::gConfiguration->SetavailableLESs(0, QStringLiteral("002"));
    // West stores a code that its station file knows, East stores one that has no station, and the
    // other two regions store nothing.
    FileHandling::SetIniValue(QStringLiteral("[Default LES West]"), QStringLiteral("002"), false);
    FileHandling::SetIniValue(QStringLiteral("[Default LES East]"), QStringLiteral("000"), false);
    // Lists that take a text of their own: the stored choice shows even when
    // it is not among the entries.
    StandInDialog* defaultLes = registerDialog(QStringLiteral("DefaultLESForm"));
    for (int i = 0; i < 4; ++i)
        defaultLes->add<QComboBox>(indexed("LesList", i))->setEditable(true);
    run(706);
    EXPECT_TRUE(defaultLes->isVisible());
    QList<QStringList> rows;
    QStringList texts;
    for (int i = 0; i < 4; ++i) {
        rows << defaultLes->entries(indexed("LesList", i));
        texts << defaultLes->control<QComboBox>(indexed("LesList", i))->currentText();
    }
    EXPECT_EQ(rows.value(0), QStringList {QStringLiteral("002, West Two")});
    // The stored 002 is found in the file and shown with its name, 000 has no station and is shown
    // as stored, and the regions without a setting stay blank.
    EXPECT_EQ(texts, (QStringList {QStringLiteral("002, West Two"), QStringLiteral("000"), QString(), QString()}));
    EXPECT_TRUE(settingsFile().contains(QStringLiteral("[Default LES West]\r\n002\r\n")));
    EXPECT_TRUE(recorded(706));
}

// ---- configuration lock ---------------------------------------------------------------

struct LockCase {
    const char* name;
    HotListCommandId number;
    // The lock's own number for the action, used as an index into its action table and not the
    // same as the command number.
    ConfigPasswordActionCode code;

    friend void PrintTo(const LockCase& c, std::ostream* os) { *os << c.name; }
};

class GuardedCommands : public CommandsTest, public testing::WithParamInterface<LockCase> {
protected:
    void SetUp() override
    {
        CommandsTest::SetUp();
        connect();
        // Both ways into an action are replaced by recorders that note their own code, so running
        // the wrong action, or taking the wrong way, shows up as a wrong or misplaced number.
        for (int code = 0; code < ConfigLock::kActionCount; ++code) {
            ConfigLock::action(code).direct = [this, code] { directRuns.append(code); };
            ConfigLock::action(code).afterPassword = [this, code] { acceptedRuns.append(code); };
        }
        verify = registerVerifyDialog();
    }
    int dialogs() const { return verify->shows; }

    // The codes in the order they ran; comparing with a one-entry list also catches an action that
    // ran twice.
    QList<int> directRuns;
    QList<int> acceptedRuns;
    StandInDialog* verify = nullptr;
};

// With no password stored, the command goes straight to the direct action and the dialog is never
// shown.
TEST_P(GuardedCommands, WithoutPasswordTheDirectActionRunsAtOnce)
{
    run(GetParam().number);
    EXPECT_EQ(directRuns, QList<int> {GetParam().code});
    EXPECT_EQ(dialogs(), 0);
    EXPECT_TRUE(recorded(GetParam().number));
}

TEST_P(GuardedCommands, WithPasswordTheDialogHoldsTheAction)
{
    storeConfigPassword();
    run(GetParam().number);
    EXPECT_TRUE(directRuns.isEmpty());
    EXPECT_EQ(dialogs(), 1);
    EXPECT_EQ(verify->control<QLineEdit>(QStringLiteral("Password"))->text(), QString()) << "starts empty";
    // The waiting action is remembered as a code in a global. RunAcceptedAction() picks it up from
    // there, which is how the right action follows once the password is accepted.
    EXPECT_EQ(Module1::gConfigPasswordAction, GetParam().code);
    EXPECT_TRUE(recorded(GetParam().number)) << "counted before the password is typed";
    // Stands for a correct password. It must run the after-password action and not the direct one,
    // as the two may behave differently; terminal mode below is an example.
    ConfigLock::RunAcceptedAction();
    EXPECT_EQ(acceptedRuns, QList<int> {GetParam().code});
}

// Pairs each guarded command with its action code. The numbers 724 to 727 and 729 are left out
// here and covered by other tests above.
INSTANTIATE_TEST_SUITE_P(
    Cases, GuardedCommands,
    testing::Values(LockCase {"EgcSetup", 717, ConfigEgcSetup}, LockCase {"Routing", 718, ConfigRouting},
                    LockCase {"PuReporting", 719, ConfigPuSettings}, LockCase {"AdsReporting", 720, ConfigAdsSettings},
                    LockCase {"MessageReporting", 721, ConfigMessageReporting}, LockCase {"Dnids", 722, ConfigDnids},
                    LockCase {"Enids", 723, ConfigEnid}, LockCase {"TerminalMode", 728, ConfigTerminalMode},
                    LockCase {"EMailServices", 730, ConfigEMailServices}, LockCase {"MobileNumber", 731, ConfigMobileNumber},
                    LockCase {"AntennaQ701AB", 732, ConfigAntennaQ701AB}, LockCase {"AntennaQ702L", 733, ConfigAntennaQ702L},
                    LockCase {"AntennaQ705AB", 734, ConfigAntennaQ705AB}, LockCase {"AntennaQ705LM", 735, ConfigAntennaQ705LM}),
    [](const testing::TestParamInfo<LockCase>& row) { return std::string(row.param.name); });

// Cancelling leaves the action unrun and the queue empty. The command was counted when it opened
// the dialog, and cancelling does not take that back.
TEST_F(CommandsTest, RoutingWithPasswordThenCancelSendsNothingButCounts)
{
    connect();
    storeConfigPassword();
    int routed = 0;
    ConfigLock::setAction(ConfigRouting, [&routed] { ++routed; });
    StandInDialog* verify = registerVerifyDialog();
    run(718);
    // Cancel: the dialog closes without running anything.
    verify->reject();
    EXPECT_EQ(verify->shows, 1);
    EXPECT_EQ(routed, 0);
    EXPECT_TRUE(Module1::gCommandQueue.isEmpty());
    EXPECT_TRUE(recorded(718));
}

// The direct way switches terminal mode on and shows the busy box; the way through the password,
// in the next test, switches it on without the box.
TEST_F(CommandsTest, TerminalModeWithoutPasswordShowsTheBusyBox)
{
    connect();
    run(728);
    EXPECT_TRUE(Module1::gTerminalModeActive);
    EXPECT_TRUE(busyBoxShown());
}

TEST_F(CommandsTest, TerminalModeAfterThePasswordShowsNoBusyBox)
{
    connect();
    storeConfigPassword();
    run(728);
    // Terminal mode must stay off while the password is still being asked for.
    EXPECT_FALSE(Module1::gTerminalModeActive);
    ConfigLock::RunAcceptedAction();
    EXPECT_TRUE(Module1::gTerminalModeActive);
    EXPECT_FALSE(busyBoxShown());
}

// Needs neither a connection nor a password, so the window appears from the command alone.
TEST_F(CommandsTest, EMailServicesWithoutPasswordShowsTheProviderWindow)
{
    QWidget* window = registerStandIn(QStringLiteral("EMailServicesForm"));
    run(730);
    EXPECT_TRUE(window->isVisible());
}

TEST_F(CommandsTest, EnidsWithoutPasswordWhileDisconnectedSaySoAndCount)
{
    int asked = 0;
    // Counts calls to the action. While disconnected the command must stop at the message box
    // before getting this far, so the count stays 0.
    ConfigLock::setAction(ConfigEnid, [&asked] { ++asked; });
    run(723);
    EXPECT_EQ(asked, 0);
    // Stops the test if there is no box, since the lines below read the first entry.
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Error: No transceiver commnuication"));
    EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("Information!"));
    EXPECT_EQ(boxes.shown[0].style, 16);
    EXPECT_TRUE(Module1::gCommandQueue.isEmpty());
    EXPECT_TRUE(recorded(723));
}

// With a password stored, both commands stop at the lock, yet their dialogs must already be filled
// in. Filling them only after the password would leave the checks below with untouched dialogs.
TEST_F(CommandsTest, PositionReportingDialogIsPreparedBeforeTheLock)
{
    storeConfigPassword();
    // Each opens set to start immediately, its start time unused.
    QList<StandInDialog*> forms;
    for (const char* name : {"DNIDPUProgramForm", "DNIDADSProgramForm"}) {
        StandInDialog* d = registerDialog(QString::fromLatin1(name));
        // A new check box is clear and new spin boxes are enabled, so a prepared dialog can be
        // told from an untouched one.
        d->add<QCheckBox>(QStringLiteral("StartCheck"));
        d->add<QSpinBox>(QStringLiteral("StartHour"));
        d->add<QSpinBox>(QStringLiteral("StartMinute"));
        forms << d;
    }
    // Lists the dialogs touched so far, false for the first and true for the second. One change is
    // enough to count as touched, but then all three are required, so a half-prepared dialog
    // fails.
    const auto prepared = [&forms] {
        QList<bool> ads;
        for (int i = 0; i < forms.size(); ++i) {
            const bool started = forms[i]->control<QCheckBox>(QStringLiteral("StartCheck"))->isChecked();
            const bool hourOff = !forms[i]->control<QSpinBox>(QStringLiteral("StartHour"))->isEnabled();
            const bool minuteOff = !forms[i]->control<QSpinBox>(QStringLiteral("StartMinute"))->isEnabled();
            if (started || hourOff || minuteOff) {
                EXPECT_TRUE(started && hourOff && minuteOff) << forms[i]->objectName().toStdString();
                // The dialogs follow the order of the name list above, so index 1 is
                // DNIDADSProgramForm.
                ads << (i == 1);
            }
        }
        return ads;
    };
    // Command 719 must prepare only the first dialog, giving {false}; 720 then adds the second and
    // leaves the first as it was, giving {false, true}.
    run(719);
    EXPECT_EQ(prepared(), (QList<bool> {false}));
    run(720);
    EXPECT_EQ(prepared(), (QList<bool> {false, true}));
}

// ---- logging -----------------------------------------------------------------------------

TEST_F(CommandsTest, LoggingTwiceStoresYesThenNoAndWritesBothTimes)
{
    // The tick, the global flag and the file must agree after each run. The file is read before
    // the second run, because that one replaces Yes with No.
    run(802);
    EXPECT_TRUE(checked("mnuLogging"));
    EXPECT_TRUE(Module1::gCommLogging);
    EXPECT_TRUE(settingsFile().contains(QStringLiteral("[Logging]\r\nYes\r\n")));
    run(802);
    EXPECT_FALSE(checked("mnuLogging"));
    EXPECT_FALSE(Module1::gCommLogging);
    EXPECT_TRUE(settingsFile().contains(QStringLiteral("[Logging]\r\nNo\r\n")));
    EXPECT_TRUE(recorded(802));
}

// ---- menu state --------------------------------------------------------------------------

TEST_F(CommandsTest, EveryCommandOfTheseMenusIsAvailableOnceConnected)
{
    connect();
    form->UpdateMenu(true);
    for (const char* item : {"LoginEastMenu", "ScanMenu", "PreferredNoneMenu", "TransceiverStatusMenu", "RoutingMenu",
                             "ENIDMenu", "LESMenu", "SetLocalTime", "mnuLogging", "SystemInfoMenu", "mnuVesselData"})
        EXPECT_TRUE(form->mainMenu()->action(QString::fromLatin1(item))->isEnabled()) << item;
}

TEST_F(CommandsTest, MenuUpdateRebuildsTheFormsMenuThroughItsPlugIn)
{
    // Created after the form, so the plug-in must be looked up at the time of the menu update. One
    // update must rebuild its menu exactly once, even while disconnected.
    testing_support::FakeElectronicForms forms;
    form->UpdateMenu(false);
    EXPECT_EQ(forms.rebuilds, 1);
}

} // namespace
