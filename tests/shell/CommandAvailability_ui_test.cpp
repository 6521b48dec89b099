// Which menu commands the operator is offered: every enabled item acts (it
// shows its window, queues its line or sets its mark), and an item whose
// window, reply parser or configuration action is not there is disabled and
// does nothing, so no busy box waits for a reply nobody reads.
#include "core/ui/WaitForm.h"
#include "link/CSession.h"
#include "link/LinkPump.h"
#include "link/LinkSessionHandlers.h"
#include "link/LinkState.h"
#include "link/ReplyDispatch.h"
#include "shell/ConfigLock.h"
#include "shell/MenuCommands.h"
#include "shell/ui/AboutQuorin.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/MainMenu.h"
#include "shell/ui/SystemSummaryBox.h"
#include "safety/ui/DistressPrompts.h"
#include "support/SeamFakes.h"
#include "support/Fakes.h"
#include "support/QtPrinters.h"
#include "support/Widgets.h"

#include "CommandNeeds.h"
#include "StartupFixture.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace MenuCommand;

// The loaded check comes first, so form() is asked for the box only when one is already loaded;
// with no box loaded the answer is simply false.
bool busyBoxShown()
{
    return WaitForm::isLoaded() && WaitForm::form()->isVisible();
}

// The test takes this set before and after a command and subtracts one from the other. A window
// that was already up before the command is in both sets, so it does not count as shown by the
// command.
QSet<QWidget*> visibleWindows()
{
    QSet<QWidget*> out;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible())
            out.insert(w);
    }
    return out;
}

// Walks the list in order and answers with the Enabled flag of the first entry whose MenuId
// matches.
bool offered(const cHotList& hotList, HotListCommandId number)
{
    for (const HotListItem& entry : hotList.GetItems()) {
        if (entry.MenuId == number)
            return entry.Enabled;
    }
    // A missing entry is reported as a failure of its own. The callers also expect false for a
    // withdrawn command, and without this an entry that was never in the list would pass as a
    // disabled one. ADD_FAILURE does not stop the test, so a value still has to be returned.
    ADD_FAILURE() << number << " not in the hot list";
    return false;
}

// ---- the program as it starts ----------------------------------------------------

enum class Effect {
    Disabled, // the command needs a window, parser or action no folder has yet
    Line,     // queues `expected`
    Window,   // shows the window of object name `expected`
    Mark,     // sets the check mark of its item
};

enum class BusyBox {
    None,             // the command shows none
    ClosedByTerminal, // the terminal window takes its place once the queue is empty
    // For commands whose box stays up until a reply comes. The test dispatches no reply, so the
    // state of the box is left out of the row's checks.
    NotChecked,
};

// One row of the start-up table. What `expected` means depends on `effect`: the whole content of
// the command queue for Line, an object name for Window. It stays null for a Mark row such as
// Logging, where it is not read.
struct StartCase {
    const char* name;
    HotListCommandId number;
    // Given both to the session and to UpdateMenu, so the two agree about the connection when the
    // item's state is worked out.
    bool connected;
    Effect effect;
    const char* expected = nullptr;
    BusyBox busyBox = BusyBox::None;

    // googletest finds this function through the argument's type and prints the row's name in its
    // messages; without it the struct would be shown as raw bytes.
    friend void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }
};

// A main window after the whole start-up, as the program runs it today: the
// windows and reply parsers registered are the built folders' own.
class StartedProgram : public startup_test::StartupFixture {
protected:
    // The order matters. Window registrations and configuration actions are cleared before the
    // form is built and loaded, so what the tests find registered afterwards was put there by this
    // start-up and not by an earlier test in the same process.
    void SetUp() override
    {
        startUp(port);
        // Nothing left over from other tests: only start-up registers.
        for (const QString& name : command_needs::kWindows)
            MainForm::registerWindow(name, nullptr);
        ConfigLock::resetActions();
        acceptedSettings();
        form = std::make_unique<MainForm>();
        form->Form_Load();
        // A fatal failure in SetUp makes googletest skip the test body, so no row is judged
        // against a half-started program. TearDown still runs.
        ASSERT_TRUE(form->startupSequence()->isFinished());
    }
    // The two boxes, the action table and the link flags are static and outlive the fixture, so
    // they are put back by hand here; otherwise the next test would start with this one's terminal
    // mode or link state. The base class cleans up last.
    void TearDown() override
    {
        WaitForm::unload();
        AboutQuorin::unload();
        ConfigLock::resetActions();
        Module1::gTerminalModeActive = false;
        Module1::gLinkState = Module1::LinkIdle;
        StartupFixture::TearDown();
    }

    // A member and not a local of SetUp, so the device is still there during the test body and the
    // base TearDown; it is destroyed only with the fixture object.
    testing_support::FakeSerialDevice port;
};

// The buttons that run commands follow the same rule: the distress message
// editor (for a transceiver with a distress function) and the address picker
// behind To, Cc, Bcc and Contacts are there.
TEST_F(StartedProgram, ButtonsWhoseCommandCanActAreEnabled)
{
    Module1::gSession->setSolasType(2); // the distress editor button is shown
    Module1::gSession->setMesConnected(true);
    // Session values are set first and the menu is updated after them, because the checks below
    // read the states this update leaves behind.
    form->UpdateMenu(true);
    for (const char* name : {"ToButton", "CCButton", "BccButton", "AddrbookButton"}) {
        const auto* button = form->findChild<QPushButton*>(QString::fromLatin1(name));
        // Stops here on a misspelt or renamed button, since the next line dereferences the
        // pointer.
        ASSERT_NE(button, nullptr) << name;
        EXPECT_TRUE(button->isEnabled()) << name;
    }
    const auto* distress = form->findChild<QPushButton*>(QStringLiteral("DistressEditorButton"));
    ASSERT_NE(distress, nullptr);
    EXPECT_TRUE(distress->isEnabled());
    // isHidden() tells whether the button itself was hidden. isVisible() would also be false when
    // a parent window is not on screen, so it could not tell the two cases apart.
    EXPECT_FALSE(form->findChild<QPushButton*>(QStringLiteral("DistressEditorButton"))->isHidden());
    EXPECT_TRUE(form->mainMenu()->action(QStringLiteral("mnuViewDistressEditor"))->isEnabled());
}

// A transceiver without a distress function is offered no distress editor.
TEST_F(StartedProgram, NoDistressEditorWithoutADistressFunction)
{
    // The value is what separates this test from the one above: with 2 the editor button is shown
    // and enabled, with 1 it is hidden and disabled, and the menu item is not visible either.
    Module1::gSession->setSolasType(1);
    Module1::gSession->setMesConnected(true);
    form->UpdateMenu(true);
    const auto* distress = form->findChild<QPushButton*>(QStringLiteral("DistressEditorButton"));
    ASSERT_NE(distress, nullptr);
    EXPECT_TRUE(distress->isHidden());
    EXPECT_FALSE(distress->isEnabled());
    EXPECT_FALSE(form->mainMenu()->action(QStringLiteral("mnuViewDistressEditor"))->isVisible());
}

// The View menu item and the Views button both enter the distress editor:
// the two prompts, then the To row given over to the rescue centre.
class DistressEditorEntry : public StartedProgram, public testing::WithParamInterface<const char*> {};

// Walks the whole entry: the item or button brings up the first prompt, its OK the second, and the
// second OK sets the priority and fills the To row. Each prompt is looked up under the form and
// must exist before its button is clicked, so a break in the chain stops at the step where it
// happens.
TEST_P(DistressEditorEntry, EntersTheDistressEditor)
{
    Module1::gSession->setSolasType(3);
    Module1::gSession->setMesConnected(true);
    form->UpdateMenu(true);
    QAction* item = form->mainMenu()->action(QStringLiteral("mnuViewDistressEditor"));
    auto* button = form->findChild<QPushButton*>(QStringLiteral("DistressEditorButton"));
    ASSERT_TRUE(item->isEnabled());
    // Has to hold before the click: QPushButton::click() does nothing on a disabled button, and
    // the failure would then show up later as a missing prompt.
    ASSERT_TRUE(button->isEnabled());
    // The parameter is a C string, so it is compared through QString; comparing the pointers with
    // == would compare addresses, not text. A value other than "MenuItem" takes the button's way.
    if (QString::fromLatin1(GetParam()) == QLatin1String("MenuItem"))
        item->trigger();
    else
        button->click();
    testsupport::runDeferredDeletes();
    auto* first = form->findChild<DistressEditorInfo1*>();
    ASSERT_NE(first, nullptr);
    first->findChild<QPushButton*>(QStringLiteral("OKButton"))->click();
    testsupport::runDeferredDeletes();
    auto* second = form->findChild<DistressEditorInfo2*>();
    ASSERT_NE(second, nullptr);
    second->findChild<QPushButton*>(QStringLiteral("OKButton"))->click();
    testsupport::runDeferredDeletes();
    EXPECT_EQ(Module1::gSession->MessagePriority(), 1);
    // Compares the whole field, the closing semicolon included, so an address left over from
    // before or a second one added behind it fails the test.
    EXPECT_EQ(form->findChild<QLineEdit*>(QStringLiteral("ToFieldText"))->text(), QStringLiteral("SEARCH & RESCUE;"));
}

// The parameter doubles as the last part of the test name, so a new value must be unique and keep
// to letters, digits and underscores, as googletest asks of such names.
INSTANTIATE_TEST_SUITE_P(Ways, DistressEditorEntry, testing::Values("MenuItem", "Button"),
                         [](const auto& row) { return std::string(row.param); });

// Being a fixture, it goes through the whole start-up again for each row, so a command run by one
// row does not affect the next.
class AtStartUp : public StartedProgram, public testing::WithParamInterface<StartCase> {};

// Brings the program to a known state, runs the row's command through its menu item and compares
// what changed with the row. A Disabled row takes the short branch instead, which checks that
// neither the item nor a direct call does anything.
TEST_P(AtStartUp, AnEnabledItemActsAndTheOthersAreDisabled)
{
    const StartCase& c = GetParam();
    Module1::gSession->setSolasType(2); // the distress items are shown
    // With 1 the transceiver is a land-mobile one, and the DistressSetup row depends on it: its
    // expected text holds both the "se -m?" and the "st -n" query.
    Module1::gSession->setMobileType(1);
    Module1::gSession->setMesConnected(c.connected);
    form->UpdateMenu(c.connected);
    // A Line row compares the whole queue, so lines queued before the command would make it fail
    // although the command itself was right.
    Module1::gCommandQueue.clear();
    Module1::gLinkState = Module1::LinkIdle;
    // Takes away a busy box from earlier steps, so one seen after the trigger was shown by the
    // command.
    WaitForm::unload();
    QAction* item = form->mainMenu()->commandAction(c.number);
    ASSERT_NE(item, nullptr);

    if (c.effect == Effect::Disabled) {
        EXPECT_FALSE(item->isEnabled());
        // Calls the command directly, past the disabled menu item. A shortcut or hot-list entry
        // does not depend on the item being grey, so runCommand has to refuse by itself and report
        // it by returning false.
        EXPECT_FALSE(form->commands().runCommand(c.number)) << "a shortcut or hot-list entry must not run it";
        EXPECT_TRUE(Module1::gCommandQueue.isEmpty());
        EXPECT_FALSE(busyBoxShown());
        return;
    }

    ASSERT_TRUE(item->isEnabled());
    // Windows and mark are recorded before the trigger, since both are judged by the change and
    // not by their final state.
    const QSet<QWidget*> before = visibleWindows();
    const bool markBefore = item->isChecked();
    item->trigger();
    switch (c.effect) {
    case Effect::Line:
        // An exact match of the text, line ends included. For LoginEast the queue must be an empty
        // line followed by "li 144" and its CR LF; a command that queued its line twice or dropped
        // the leading line end would fail.
        EXPECT_EQ(Module1::gCommandQueue, QString::fromLatin1(c.expected));
        break;
    case Effect::Window: {
        // The terminal row has two stages: the trigger shows only the busy box, and one tick of
        // the pump with the queue empty brings up the terminal window. The second switch below
        // then checks that the box has gone.
        if (c.busyBox == BusyBox::ClosedByTerminal) {
            EXPECT_TRUE(busyBoxShown());
            LinkPump::tick(); // the queue is empty: the terminal window comes up
        }
        QStringList shown;
        for (QWidget* w : visibleWindows() - before)
            shown << w->objectName();
        // The named window must be among the new ones, but others may have come up with it; their
        // names are printed when the check fails.
        EXPECT_TRUE(shown.contains(QString::fromLatin1(c.expected))) << shown.join(',').toStdString();
        break;
    }
    case Effect::Mark:
        // Only the change counts, so the row works whether the mark was set or clear after
        // start-up.
        EXPECT_NE(item->isChecked(), markBefore);
        break;
    // Not reached, because Disabled rows have returned above; the case only makes the switch name
    // each value of the enum.
    case Effect::Disabled:
        break;
    }
    switch (c.busyBox) {
    case BusyBox::None:
    case BusyBox::ClosedByTerminal:
        EXPECT_FALSE(busyBoxShown());
        break;
    case BusyBox::NotChecked:
        break;
    }
}

// The third value of a row is the connection state the command is tried in; About, for instance,
// runs without a transceiver. A command that waits for a reply needs NotChecked, because the
// default expects no busy box after the trigger. Commands may queue several lines at once:
// EgcSetup is one string of four lines, "fx ", "se", "se -x" and "se -sn", each ended by CR LF,
// and their order is part of the check.
INSTANTIATE_TEST_SUITE_P(
    Acting, AtStartUp,
    testing::Values(StartCase {"LoginEast", kLoginEast, true, Effect::Line, "\r\nli 144\r\n"},
                    StartCase {"LoginPacific", kLoginPacific, true, Effect::Line, "\r\nli 244\r\n"},
                    StartCase {"LoginIndian", kLoginIndian, true, Effect::Line, "\r\nli 344\r\n"},
                    StartCase {"LoginWest", kLoginWest, true, Effect::Line, "\r\nli 44\r\n"},
                    StartCase {"Logout", kLogout, true, Effect::Line, "\r\nlo\r\n"},
                    StartCase {"Scan", kScan, true, Effect::Line, "\r\nnc -s\r\n"},
                    StartCase {"PreferredEast", kPreferredEast, true, Effect::Line, "se -o e\r\n"},
                    StartCase {"PreferredPacific", kPreferredPacific, true, Effect::Line, "se -o p\r\n"},
                    StartCase {"PreferredIndian", kPreferredIndian, true, Effect::Line, "se -o i\r\n"},
                    StartCase {"PreferredWest", kPreferredWest, true, Effect::Line, "se -o w\r\n"},
                    StartCase {"PreferredNone", kPreferredNone, true, Effect::Line, "se -o n\r\n"},
                    // Its busy box waits for the answer, which this table does
                    // not give; the link's distress-mode reply table checks that
                    // either answer closes it.
                    StartCase {"DistressTestMode", kDistressTestMode, true, Effect::Line, "\r\nse -q 1\r\n",
                               BusyBox::NotChecked},
                    StartCase {"TerminalMode", kTerminalMode, true, Effect::Window, "TerminalModeForm",
                               BusyBox::ClosedByTerminal},
                    StartCase {"CommSettings", kCommSettings, false, Effect::Window, "CommSettingsForm"},
                    StartCase {"About", kAbout, false, Effect::Window, "AboutQuorin"},
                    StartCase {"SystemInfo", kSystemInfo, false, Effect::Window, "SystemInfoForm"},
                    StartCase {"Logging", kLogging, false, Effect::Mark},
                    StartCase {"SetDefaultLes", kSetDefaultLes, true, Effect::Window, "DefaultLESForm"},
                    StartCase {"LesConfig", kLesConfig, true, Effect::Window, "LESConfigForm"},
                    // Both wait behind the busy box for their replies.
                    StartCase {"EgcSetup", kEgcSetup, true, Effect::Line, "fx \r\nse\r\nse -x\r\nse -sn\r\n",
                               BusyBox::NotChecked},
                    StartCase {"Enids", kEnid, true, Effect::Line, "st -g\r\n", BusyBox::NotChecked},
                    // The reporting requests and the antenna selections wait
                    // for their reply behind the busy box.
                    StartCase {"VesselData", kVesselData, true, Effect::Window, "VesselDataForm"},
                    StartCase {"PuReporting", kPuSettings, true, Effect::Line, "pg -d\r\nse -z posformat=pu\r\n",
                               BusyBox::NotChecked},
                    StartCase {"AdsReporting", kAdsSettings, true, Effect::Line, "se -z POSFORMAT=ADS\r\nse -z \r\n",
                               BusyBox::NotChecked},
                    StartCase {"Dnids", kDnids, true, Effect::Line, "st -d\r\n", BusyBox::NotChecked},
                    StartCase {"MessageReporting", kMessageReporting, true, Effect::Line, "rs\r\n",
                               BusyBox::NotChecked},
                    StartCase {"PositionInfo", kPositionInfo, true, Effect::Line, "se -p\r\n", BusyBox::NotChecked},
                    StartCase {"AntennaQ701AB", kAntennaQ701AB, true, Effect::Line, "\r\nse -f 1\r\n",
                               BusyBox::NotChecked},
                    StartCase {"AntennaQ702L", kAntennaQ702L, true, Effect::Line, "\r\nse -f 0\r\n",
                               BusyBox::NotChecked},
                    StartCase {"AntennaQ705AB", kAntennaQ705AB, true, Effect::Line, "\r\nse -f 1\r\n",
                               BusyBox::NotChecked},
                    StartCase {"AntennaQ705LM", kAntennaQ705LM, true, Effect::Line, "\r\nse -f 0\r\n",
                               BusyBox::NotChecked},
                    // The address book's subsystem registers the provider windows.
                    StartCase {"SetDefaultIsp", kSetDefaultIsp, false, Effect::Window, "DefaultISPForm"},
                    StartCase {"EMailServices", kEMailServices, false, Effect::Window, "EMailServicesForm"},
                    // The safety subsystem registers the sound test.
                    StartCase {"TestSound", kTestSound, false, Effect::Window, "TestSoundForm"},
                    // The distress windows wait behind the busy box for their
                    // replies (a land-mobile transceiver here).
                    StartCase {"DistressSetup", kDistressGenerator, true, Effect::Line,
                               "\r\nse -m?\r\nst -n\r\n\r\n", BusyBox::NotChecked},
                    StartCase {"LatestDistress", kLatestDistress, true, Effect::Line, "\r\nst -a\r\n",
                               BusyBox::NotChecked},
                    StartCase {"LandmobileAlertSetting", kLandMobileAlertSetting, true, Effect::Line, "se -m?\r\n",
                               BusyBox::NotChecked},
                    // The configuration dialogs: the queries wait behind the
                    // busy box for the replies that show their windows.
                    StartCase {"TransceiverStatus", kTransceiverStatus, true, Effect::Line, "\r\nst -w\r\n",
                               BusyBox::NotChecked},
                    StartCase {"GpsStatus", kGpsStatus, true, Effect::Line, "\r\nru -g\r\n", BusyBox::NotChecked},
                    StartCase {"Linktest", kLinkTest, true, Effect::Line, "\r\nst -m\r\n", BusyBox::NotChecked},
                    StartCase {"Routing", kRouting, true, Effect::Line, "set -z\r\nro\r\n", BusyBox::NotChecked},
                    StartCase {"SetLocalTime", kSetLocalTime, true, Effect::Line, "se -z\r\n", BusyBox::NotChecked},
                    StartCase {"Settings", kSettings, true, Effect::Window, "SettingsForm"},
                    StartCase {"TransmitPassword", kTransmitPassword, true, Effect::Window, "TransmitPasswordForm"},
                    StartCase {"ConfigPassword", kConfigPassword, true, Effect::Window, "ConfigPasswordForm"},
                    StartCase {"RemotePassword", kRemoteConfigPassword, true, Effect::Window, "RemotePasswordForm"},
                    StartCase {"MobileNumber", kMobileNumber, true, Effect::Window, "MobileNoChangeForm"}),
    [](const testing::TestParamInfo<StartCase>& row) { return std::string(row.param.name); });

// ---- one need withdrawn ------------------------------------------------------------

struct NeedCase {
    // Names the row in the test list and in failure messages; it must be unique within its own
    // table only, since the table's prefix is part of the full test name.
    const char* name;
    HotListCommandId number;
    const char* window = nullptr;                  // the window withdrawn
    // Empty means that no parser is withdrawn. An optional is used because each value of Row names
    // a real parser, which leaves none to stand for "nothing".
    std::optional<ReplyDispatch::Row> row {};      // or the reply parser withdrawn
    // Values from 0 upwards are taken as action codes, so -1 is the mark for leaving the actions
    // alone.
    int code = -1;                                 // or the configuration action unplugged
    bool password = false;                         // a password is stored (the dialog is withdrawn)
    // Decides which distress window the distress set-up command needs: with the default 2 it is
    // DistressInfoForm, with 1 it is DistressGeneratorLMForm. The land-mobile rows therefore set
    // it to 1.
    qint64 mobileType = 2;

    friend void PrintTo(const NeedCase& c, std::ostream* os) { *os << c.name; }
};

// A connected main window with every need stood in.
class EverythingBuilt : public testing_support::DataFolderTest {
protected:
    void SetUp() override
    {
        Module1::gConfiguration.reset();
        Module1::gConfiguration->DataPath = data.path();
        FileHandling::resetIniState();
        Module1::gSession.reset();
        Module1::gCommandQueue.clear();
        ReplyDispatch::clearHandlers();
        ConfigLock::resetActions();
        MainForm::setBrowserFactory([](QWidget* parent) { return new QWidget(parent); });
        form = std::make_unique<MainForm>();
        needs.emplace();
        Module1::gSession->setSolasType(2);
        Module1::gSession->setMesConnected(true);
    }
    void TearDown() override
    {
        needs.reset();
        form.reset();
        WaitForm::unload();
        ReplyDispatch::clearHandlers();
        ConfigLock::resetActions();
        LinkTimers::reset();
        FileHandling::resetIniState();
        Module1::gSession.reset();
        Module1::gConfiguration.reset();
        Module1::gCommandQueue.clear();
        Module1::gConfigPasswordAction = 0;
    }

    // Rows with a password write it into this store, which belongs to the fixture, so the password
    // does not outlast the test.
    testing_support::ScopedMemoryRegistry registry;
    testing_support::ScriptedMessageBoxes boxes;
    testing_support::ScopedSystemInfo screen;
    std::unique_ptr<MainForm> form;
    std::optional<command_needs::StandInSubsystems> needs;
};

// The forms subsystem enables the entries of the forms it found, the first
// entry included (it starts disabled as the "no forms" line); a menu update
// must leave them so.
TEST_F(EverythingBuilt, FormsEntriesKeepWhatTheFormsSubsystemSet)
{
    testing_support::FakeElectronicForms forms;
    // The hook plays the forms subsystem having found a form. The entry starts disabled, so the
    // check below passes only if the update runs the hook and does not disable the entry again
    // afterwards. The fake is local and goes before the fixture, so the captured `this` stays
    // valid for it.
    forms.onRebuild = [this] {
        QAction* first = form->mainMenu()->formEntry(0);
        first->setVisible(true);
        first->setEnabled(true);
    };
    form->UpdateMenu(true);
    EXPECT_TRUE(form->mainMenu()->formEntry(0)->isEnabled());
}

// ---- busy boxes and their replies --------------------------------------------------

struct ReplyCase {
    const char* name;
    HotListCommandId number;
    const char* reply;        // the transceiver's answer, echo first
    const char* window;       // the window the reply shows, or nullptr

    friend void PrintTo(const ReplyCase& c, std::ostream* os) { *os << c.name; }
};

// The session's own reply parsers are the program's; the windows they fill
// are stood in.
class ClosedByItsReply : public EverythingBuilt, public testing::WithParamInterface<ReplyCase> {
protected:
    void SetUp() override
    {
        EverythingBuilt::SetUp();
        needs.reset();
        LinkSessionHandlers::registerHandlers();
        needs.emplace(); // stands in for the parsers of other folders only
    }
};

// Runs the command for its busy box only: the queued line is not sent, and the answer is handed
// straight to the dispatcher as one text.
TEST_P(ClosedByItsReply, TheBusyBoxTheCommandShowsIsClosedByTheReply)
{
    const ReplyCase& c = GetParam();
    form->UpdateMenu(true);
    QAction* item = form->mainMenu()->commandAction(c.number);
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    // Without this the check after the reply would also pass for a command that never showed a
    // box.
    ASSERT_TRUE(busyBoxShown());
    ReplyDispatch::Dispatch(QString::fromLatin1(c.reply));
    EXPECT_FALSE(busyBoxShown());
    if (c.window) {
        EXPECT_TRUE(needs->window(QString::fromLatin1(c.window))->isVisible());
    }
}

// Each reply starts with the echo of the command and ends with an empty line. In the position
// reply the literal is split after \x02 on purpose: a hex escape takes in all hex digits that
// follow, so "\x0255" would be read as one number instead of the byte 2 and the text "55". Before
// "Valid" no split is needed, as V is not a hex digit.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClosedByItsReply,
    testing::Values(ReplyCase {"TransceiverStatus", kTransceiverStatus,
                               "st -w\r\nHARDWARE\r\nAntenna            : OK\r\nSOFTWARE\r\nVersion 1.43\r\n\r\n",
                               "TransceiverStatusForm"},
                    ReplyCase {"GpsStatus", kGpsStatus,
                               "ru -g\r\nRunning GPS receiver test\r\nTest Summary: OK\r\nSatellites used    : 6\r\n\r\n",
                               "GPSStatusForm"},
                    ReplyCase {"PositionInfo", kPositionInfo,
                               "se -p\r\nPosition : \x02" "55 40 12 N 012 05 30 E\x03 at 10:41:07 UTC\r\n"
                               "Status   : \x02Valid\x03\r\n\r\n",
                               "PositionForm"},
                    ReplyCase {"Linktest", kLinkTest,
                               "st -m\r\nLatest Link Test results\r\nResult       : Passed\r\n\r\n", nullptr}),
    [](const testing::TestParamInfo<ReplyCase>& row) { return std::string(row.param.name); });

// The row takes one need away.
class WithoutItsNeed : public EverythingBuilt, public testing::WithParamInterface<NeedCase> {};

// Works in two halves: with everything there the command must be offered, then one need is taken
// away and the same command must be refused in the menu, in the hot list and when called directly.
TEST_P(WithoutItsNeed, TheItemIsDisabledAndRunningItDoesNothing)
{
    const NeedCase& c = GetParam();
    // Must be set before the first update, since the type decides which needs the distress set-up
    // command is judged by.
    Module1::gSession->setMobileType(c.mobileType);
    if (c.password)
        registry.store.setValue(QStringLiteral("Config"), QStringLiteral("Config Password"), QStringLiteral("4142"));
    // The hot list holds only what was added to it, and offered() reports a missing entry as a
    // failure, so the command is put in before its state is asked for.
    form->hotList().add(c.number);
    form->UpdateMenu(true);
    QAction* item = form->mainMenu()->commandAction(c.number);
    ASSERT_NE(item, nullptr);
    // The starting point that gives the test its meaning: an item that was disabled for another
    // reason would otherwise pass the second half without the withdrawn need playing a part.
    ASSERT_TRUE(item->isEnabled()) << "with everything there";
    ASSERT_TRUE(offered(form->hotList(), c.number));

    // Registering a null factory takes the window away. Each row fills in just one of the three,
    // so the refusal can be traced to that need.
    if (c.window)
        MainForm::registerWindow(QString::fromLatin1(c.window), nullptr);
    if (c.row)
        ReplyDispatch::setHandler(*c.row, nullptr);
    // Assigns through the reference that action() returns: a default-made Action in the table slot
    // stands for one that was never plugged in.
    if (c.code >= 0)
        ConfigLock::action(c.code) = ConfigLock::Action {};
    // Item and hot-list states are worked out during an update, so a need withdrawn after the last
    // one shows only after another.
    form->UpdateMenu(true);

    EXPECT_FALSE(item->isEnabled());
    EXPECT_FALSE(offered(form->hotList(), c.number));
    // Counted before the refused call, to show below that runCommand neither adds an entry to the
    // hot list nor drops the disabled one.
    const int counted = form->hotList().GetItems().size();
    EXPECT_FALSE(form->commands().runCommand(c.number));
    EXPECT_TRUE(Module1::gCommandQueue.isEmpty());
    EXPECT_FALSE(busyBoxShown());
    EXPECT_EQ(form->hotList().GetItems().size(), counted);
}

using Row = ReplyDispatch::Row;

// The values are given by position, so a row that sets the mobile type has to write out those
// before it: in LandmobileDistressSetup the {} , -1 and false mean no parser, no action and no
// password, and the 1 selects the land-mobile window. Its maritime twin keeps the default 2 and
// loses DistressInfoForm instead.
INSTANTIATE_TEST_SUITE_P(
    Windows, WithoutItsNeed,
    testing::Values(NeedCase {"VesselData", kVesselData, "VesselDataForm"},
                    NeedCase {"Settings", kSettings, "SettingsForm"},
                    NeedCase {"SetDefaultIsp", kSetDefaultIsp, "DefaultISPForm"},
                    NeedCase {"SetDefaultLes", kSetDefaultLes, "DefaultLESForm"},
                    NeedCase {"TestSound", kTestSound, "TestSoundForm"},
                    NeedCase {"TransmitPassword", kTransmitPassword, "TransmitPasswordForm"},
                    NeedCase {"ConfigPassword", kConfigPassword, "ConfigPasswordForm"},
                    NeedCase {"RemotePassword", kRemoteConfigPassword, "RemotePasswordForm"},
                    NeedCase {"LesConfig", kLesConfig, "LESConfigForm"},
                    NeedCase {"TransceiverStatus", kTransceiverStatus, "TransceiverStatusForm"},
                    NeedCase {"GpsStatus", kGpsStatus, "GPSStatusForm"},
                    NeedCase {"Linktest", kLinkTest, "LinkTestForm"},
                    NeedCase {"PositionInfo", kPositionInfo, "PositionForm"},
                    NeedCase {"LatestDistress", kLatestDistress, "LatestDistressForm"},
                    NeedCase {"LandmobileAlertSetting", kLandMobileAlertSetting, "Option112Form"},
                    NeedCase {"SetLocalTime", kSetLocalTime, "SetLocalTimeForm"},
                    NeedCase {"MaritimeDistressSetup", kDistressGenerator, "DistressInfoForm"},
                    NeedCase {"LandmobileDistressSetup", kDistressGenerator, "DistressGeneratorLMForm", {}, -1, false, 1},
                    NeedCase {"EMailServices", kEMailServices, "EMailServicesForm"}),
    [](const testing::TestParamInfo<NeedCase>& row) { return std::string(row.param.name); });

// Here the windows stay registered and only the parser goes. The parser is the one for the query
// the command queues: TransceiverStatus sends "st -w" and loses Row::StW, LandmobileAlertSetting
// sends "se -m?" and loses Row::SeMQuery. A new query command needs a row here as well as in the
// window table.
INSTANTIATE_TEST_SUITE_P(
    ReplyParsers, WithoutItsNeed,
    testing::Values(NeedCase {"TransceiverStatus", kTransceiverStatus, nullptr, Row::StW},
                    NeedCase {"GpsStatus", kGpsStatus, nullptr, Row::RuG},
                    NeedCase {"Linktest", kLinkTest, nullptr, Row::StM},
                    NeedCase {"PositionInfo", kPositionInfo, nullptr, Row::SeP},
                    NeedCase {"LatestDistress", kLatestDistress, nullptr, Row::StA},
                    NeedCase {"LandmobileAlertSetting", kLandMobileAlertSetting, nullptr, Row::SeMQuery},
                    NeedCase {"SetLocalTime", kSetLocalTime, nullptr, Row::SeZ},
                    NeedCase {"LandmobileDistressSetup", kDistressGenerator, nullptr, Row::StN, -1, false, 1}),
    [](const testing::TestParamInfo<NeedCase>& row) { return std::string(row.param.name); });

// EMailServices is in the window table too, because it needs both its window and its action, and
// each alone must be enough to disable it. In the last two rows the code stays -1: Routing keeps
// its action, but with a password stored it cannot run without the dialog that asks for it.
INSTANTIATE_TEST_SUITE_P(
    ConfigurationActions, WithoutItsNeed,
    testing::Values(NeedCase {"EgcSetup", kEgcSetup, nullptr, {}, ConfigEgcSetup},
                    NeedCase {"Routing", kRouting, nullptr, {}, ConfigRouting},
                    NeedCase {"PuReporting", kPuSettings, nullptr, {}, ConfigPuSettings},
                    NeedCase {"AdsReporting", kAdsSettings, nullptr, {}, ConfigAdsSettings},
                    NeedCase {"MessageReporting", kMessageReporting, nullptr, {}, ConfigMessageReporting},
                    NeedCase {"Dnids", kDnids, nullptr, {}, ConfigDnids},
                    NeedCase {"Enids", kEnid, nullptr, {}, ConfigEnid},
                    NeedCase {"EMailServices", kEMailServices, nullptr, {}, ConfigEMailServices},
                    NeedCase {"MobileNumber", kMobileNumber, nullptr, {}, ConfigMobileNumber},
                    NeedCase {"AntennaQ701AB", kAntennaQ701AB, nullptr, {}, ConfigAntennaQ701AB},
                    NeedCase {"AntennaQ702L", kAntennaQ702L, nullptr, {}, ConfigAntennaQ702L},
                    NeedCase {"AntennaQ705AB", kAntennaQ705AB, nullptr, {}, ConfigAntennaQ705AB},
                    NeedCase {"AntennaQ705LM", kAntennaQ705LM, nullptr, {}, ConfigAntennaQ705LM},
                    // The shell's own action: with a password stored, only
                    // the password dialog can let it run.
                    NeedCase {"TerminalModeBehindAPassword", kTerminalMode, "VerifyConfigPasswordForm", {}, -1, true},
                    NeedCase {"RoutingBehindAPassword", kRouting, "VerifyConfigPasswordForm", {}, -1, true}),
    [](const testing::TestParamInfo<NeedCase>& row) { return std::string(row.param.name); });

} // namespace
