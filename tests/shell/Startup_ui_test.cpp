// The main window's start-up and exit, run whole in a temporary data folder
// against a fake serial line, scripted boxes and an in-memory registry.
#include "core/CConfiguration.h"
#include "core/Definitions.h"
#include "core/FileHandling.h"
#include "core/FileHandling_DataFolders.h"
#include "core/MessageQueue.h"
#include "core/ui/PleaseWait.h"
#include "link/CInfo.h"
#include "link/CSession.h"
#include "link/LinkPort.h"
#include "link/LinkPump.h"
#include "link/LinkState.h"
#include "link/LinkTimers.h"
#include "link/ReplyDispatch.h"
#include "link/TerminalMode.h"
#include "link/ui/TerminalModeForm.h"
#include "messaging/cOutBox.h"
#include "platform/InstanceLock.h"
#include "shell/ui/ASISForm.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/MainMenu.h"
#include "shell/ui/frmSplash.h"
#include "support/SeamFakes.h"
#include "support/Fakes.h"
#include "support/QtPrinters.h"
#include "support/TempDataFolder.h"

#include "StartupFixture.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

namespace {


// The complete queue after start-up. Tests compare it with the whole of gCommandQueue, so one
// command more, fewer or out of order fails them.
const QString kQueries = QStringLiteral("st -l\r\nru -g\r\nse -p\r\nst -s\r\nst -w\r\nst -v\r\nst -i\r\n");

using testsupport::runDeferredDeletes;

// An index line of a sent item: file, LES, reference and status.
QByteArray outLine(const char* file, const char* reference, const char* status)
{
    // The reference and the status are neighbours, which lets tests search for a pair such as
    // ";<None>;PC Cleared;". The fields after the file name and after the status are the same in
    // every line.
    return QByteArray(file) + ";a@b.c;102;E-Mail 7 Bit;26-03-05;14:30; 12;" + reference + ";" + status
           + ";0;0;0;0;05;03;14;30;Al;;;Subj\r\n";
}

// Empties the global error queue while reading it, so a second call returns only what was queued
// since. ExitTest uses that to discard the messages of start-up.
QStringList queuedTexts()
{
    QStringList texts;
    while (Module1::gErrorQueue->Count() > 0)
        texts << Module1::gErrorQueue->Dequeue().toString();
    return texts;
}

// Runs a real MainForm on the fake port. The window is built but not loaded here, so a test can
// first write settings, markers or registry values and then call Form_Load itself.
class StartupTest : public startup_test::StartupFixture {
protected:
    void SetUp() override
    {
        startUp(port);
        form = std::make_unique<MainForm>();
    }

    // Drops the settings held in memory and reads the file again, so the result is what was really
    // saved. Later GetIniValue calls then see the file's values too; a check of an unsaved value
    // has to come before this.
    QString onDisk(const QString& key)
    {
        Module1::gConfiguration->DataPath = data.path();
        FileHandling::resetIniState();
        FileHandling::ReadIniFile();
        return FileHandling::GetIniValue(key);
    }
    QAction* item(const char* name) const { return form->mainMenu()->action(QString::fromLatin1(name)); }

    testing_support::FakeSerialDevice port;
};

// ---- First start and the disclaimer ------------------------------------------------

TEST_F(StartupTest, FirstStartWaitsForTheDisclaimerThenCreatesEveryFolderAndFile)
{
    // Returns while the disclaimer is still open, because the sequence is suspended rather than
    // waiting inside the call.
    form->Form_Load();

    // Stopped at the disclaimer: the settings file exists, nothing else yet.
    ASSERT_TRUE(ASISForm::isLoaded());
    EXPECT_TRUE(ASISForm::form()->isVisible());
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(data.exists(QStringLiteral("Kestrova.ini")));
    EXPECT_FALSE(data.exists(QStringLiteral("#Kestrova.tmp")));
    EXPECT_FALSE(form->Timer1->isActive());

    // Resumes the sequence, and the remaining steps run inside this call, so everything below can
    // be checked without an event loop.
    ASISForm::form()->AcceptButton_Click();

    EXPECT_TRUE(form->startupSequence()->isFinished());
    EXPECT_TRUE(form->startupSequence()->failedSteps().isEmpty()) << form->startupSequence()->failedSteps().join(',').toStdString();
    EXPECT_TRUE(form->isVisible());
    for (const char* name : {"addressbook", "Drafts", "egc", "inbox", "sent items", "Saved files"})
        EXPECT_TRUE(QFileInfo(data.file(QString::fromLatin1(name))).isDir()) << name;
    for (const char* name : {"les_aorw.dat", "les_aore.dat", "les_por.dat", "les_ior.dat", "isp.dat", "egc/EGC.IDX",
                             "inbox/IN.IDX", "sent items/OUT.IDX", "addressbook/address.dat", "#Kestrova.tmp"})
        EXPECT_TRUE(data.exists(QString::fromLatin1(name))) << name;
    EXPECT_EQ(onDisk(QStringLiteral("[AS IS Accepted?]")), QStringLiteral("YES"));
    EXPECT_EQ(onDisk(QStringLiteral("[SETPCTIME]")), QStringLiteral("Ask"));
    // The port of the settings file, and the first queries in their order.
    EXPECT_TRUE(port.isOpen());
    EXPECT_EQ(port.openedPort, 1);
    EXPECT_EQ(port.openedSettings, QStringLiteral("4800,n,8,1"));
    EXPECT_EQ(Module1::gCommandQueue, kQueries);
    for (QTimer* t : {form->Timer1, form->Timer2, form->EventTimer, form->GUITimer, form->MBoxTimer})
        EXPECT_TRUE(t->isActive()) << t->objectName().toStdString();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Dravelund Kestrova "));
    EXPECT_TRUE(queuedTexts().isEmpty());
    // The splash stays a second longer, on a timer rather than a wait.
    EXPECT_TRUE(frmSplash::isLoaded() && frmSplash::form()->isVisible());
    EXPECT_TRUE(form->SplashTimer->isActive());
    // QTimer::timeout is a private signal that cannot be emitted from outside, so it is invoked by
    // name. The direct connection runs the slots before the next line, without waiting for the
    // real second.
    QMetaObject::invokeMethod(form->SplashTimer, "timeout", Qt::DirectConnection);
    EXPECT_FALSE(frmSplash::form()->isVisible());
}

// The close box as the program itself closes a window, and as the desktop
// does: a close event to the window-system window.
struct DisclaimerCloseCase {
    const char* name;
    void (*close)(ASISForm*);
};
void PrintTo(const DisclaimerCloseCase& c, std::ostream* os) { *os << c.name; }

class DisclaimerCloseBox : public StartupTest, public testing::WithParamInterface<DisclaimerCloseCase> {};

TEST_P(DisclaimerCloseBox, GoesOnAndAsksAgainNextTime)
{
    form->Form_Load();
    ASSERT_TRUE(ASISForm::isLoaded());
    GetParam().close(ASISForm::form());

    EXPECT_TRUE(form->startupSequence()->isFinished());
    EXPECT_TRUE(form->isVisible());
    // Closing the box counts as going on, not as refusing: the remaining steps ran, but "NO" is
    // stored, so the disclaimer comes up again.
    EXPECT_EQ(Module1::gCommandQueue, kQueries);
    EXPECT_EQ(onDisk(QStringLiteral("[AS IS Accepted?]")), QStringLiteral("NO"));
    EXPECT_EQ(ended, 0);
    EXPECT_FALSE(ASISForm::isLoaded());
}

INSTANTIATE_TEST_SUITE_P(
    Startup, DisclaimerCloseBox,
    testing::Values(DisclaimerCloseCase{"WidgetClose", [](ASISForm* f) { f->close(); }},
                    DisclaimerCloseCase{"DesktopCloseEvent",
                                        [](ASISForm* f) {
                                            QCloseEvent close;
                                            // Goes to the QWindow behind the widget, the way a
                                            // window manager's close request arrives. The handle
                                            // exists because the disclaimer has been shown.
                                            // sendEvent delivers at once, so the checks after it
                                            // see the result.
                                            QCoreApplication::sendEvent(f->windowHandle(), &close);
                                        }}),
    [](const auto& row) { return std::string(row.param.name); });

struct RefusalCase {
    const char* name;
    int exitAnswer;
    bool ends;
    friend void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }
};

class DisclaimerRefused : public StartupTest, public testing::WithParamInterface<RefusalCase> {};

TEST_P(DisclaimerRefused, RefusalGoesThroughTheExitQuestion)
{
    const RefusalCase& c = GetParam();
    // Left by a crash: the refusal comes before the marker step and must not
    // hide it from the next start.
    data.write(QStringLiteral("#Kestrova.tmp"), "");
    form->Form_Load();
    ASSERT_TRUE(ASISForm::isLoaded());
    // Must be scripted before the click, because the question is asked and answered within it.
    boxes.answer(c.exitAnswer);
    // Becomes null when the form is deleted, so the check further down can tell a deleted
    // disclaimer from a visible one without touching freed memory.
    QPointer<ASISForm> disclaimer = ASISForm::form();
    disclaimer->Command1_Click();
    // Carries out pending deleteLater calls, which otherwise wait for the event loop.
    runDeferredDeletes();

    // A fatal check, since the next line would index an empty list if no box had been shown.
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Do you want to exit Kestrova ?"));
    EXPECT_EQ(ended, c.ends ? 1 : 0);
    // The rest of start-up never runs after a refusal.
    EXPECT_TRUE(Module1::gCommandQueue.isEmpty());
    EXPECT_FALSE(form->startupSequence()->isFinished());
    EXPECT_FALSE(form->isVisible());
    // Declining the exit leaves the disclaimer open for another answer; confirming it leaves the
    // disclaimer either deleted or hidden, and both count as gone.
    EXPECT_EQ(!disclaimer.isNull() && disclaimer->isVisible(), !c.ends);
    EXPECT_EQ(onDisk(QStringLiteral("[AS IS Accepted?]")), QStringLiteral("NO"));
    EXPECT_TRUE(data.exists(QStringLiteral("#Kestrova.tmp")));
    EXPECT_FALSE(data.exists(QStringLiteral("Kestrova.tmp")));
    // The hidden window was never placed: its size is not the operator's and
    // must not become the next start's window.
    EXPECT_EQ(registry.store.value(QStringLiteral("MainForm"), QStringLiteral("Height"), QStringLiteral("none")),
              QStringLiteral("none"));
}

INSTANTIATE_TEST_SUITE_P(Startup, DisclaimerRefused,
                         testing::Values(RefusalCase {"ExitConfirmedEndsTheProcess", platform::MbResultYes, true},
                                         RefusalCase {"ExitDeclinedKeepsTheDisclaimer", platform::MbResultNo, false}),
                         [](const testing::TestParamInfo<RefusalCase>& row) { return std::string(row.param.name); });

// ---- Marker, second instance, failures ------------------------------------------------

TEST_F(StartupTest, UncleanExitIsReportedOnceStartUpIsDoneAndTheMarkerStays)
{
    // Writes settings with the disclaimer already accepted, so Form_Load runs to the end without
    // suspending.
    acceptedSettings();
    data.write(QStringLiteral("#Kestrova.tmp"), "");
    form->Form_Load();

    // The message goes to the error queue, not to a box: boxes.shown stays empty below. The "#"
    // marker is left as it is and serves as this run's marker.
    EXPECT_EQ(queuedTexts(), QStringList {QStringLiteral("Kestrova was not closed properly last time it was run.")});
    EXPECT_TRUE(data.exists(QStringLiteral("#Kestrova.tmp")));
    EXPECT_FALSE(data.exists(QStringLiteral("Kestrova.tmp")));
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(StartupTest, RestingMarkerIsTakenOverWithoutAMessage)
{
    acceptedSettings();
    data.write(QStringLiteral("Kestrova.tmp"), "");
    form->Form_Load();
    // Renamed, not copied: the resting name is gone, so a crash from now on leaves only the "#"
    // file for the next start to find.
    EXPECT_TRUE(data.exists(QStringLiteral("#Kestrova.tmp")));
    EXPECT_FALSE(data.exists(QStringLiteral("Kestrova.tmp")));
    EXPECT_TRUE(queuedTexts().isEmpty());
}

// The instance already running holds the per-user lock (same login) or only
// the data folder's (another login, or a shell without a runtime folder).
struct RunningInstanceCase {
    const char* name;
    // Takes the running instance's lock, held while the result lives; null
    // when it could not be taken.
    std::shared_ptr<void> (*hold)(const testing_support::TempDataFolder&);
};
void PrintTo(const RunningInstanceCase& c, std::ostream* os) { *os << c.name; }

class SecondInstance : public StartupTest, public testing::WithParamInterface<RunningInstanceCase> {};

TEST_P(SecondInstance, IsToldAndEndsBeforeTouchingAnything)
{
    // Has to live until the end of the test, as its destruction releases the lock. The void
    // pointer covers both lock types and still destroys the real one.
    const std::shared_ptr<void> running = GetParam().hold(data);
    ASSERT_TRUE(running);

    form->Form_Load();

    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Kestrova instance already running."));
    EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("Info"));
    EXPECT_EQ(boxes.shown[0].style, platform::MbOkOnly);
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(form->startupSequence()->isStopped());
    // The settings file is missing because the sequence stopped before the step that would write
    // it.
    EXPECT_FALSE(data.exists(QStringLiteral("Kestrova.ini")));
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(port.isOpen());

    // Leaving the event loop afterwards writes nothing over the running
    // instance's placement.
    ASSERT_TRUE(QMetaObject::invokeMethod(qApp, "aboutToQuit", Qt::DirectConnection));
    EXPECT_EQ(registry.store.value(QStringLiteral("MainForm"), QStringLiteral("Height")), QString());
    // Still one: the quit handler must not end the program a second time.
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(data.exists(QStringLiteral("#Kestrova.tmp")));
}

INSTANTIATE_TEST_SUITE_P(
    Startup, SecondInstance,
    testing::Values(
        RunningInstanceCase{"SameUser",
                            [](const testing_support::TempDataFolder& d) -> std::shared_ptr<void> {
                                auto lock = std::make_shared<platform::InstanceLock>(
                                    d.file(QStringLiteral("instance.lock")));
                                // A failed tryLock gives null, which stops the test at its
                                // assertion instead of letting it go on without a competing
                                // instance.
                                return lock->tryLock() ? lock : nullptr;
                            }},
        RunningInstanceCase{"AnotherLoginOnTheSameDataFolder",
                            [](const testing_support::TempDataFolder& d) -> std::shared_ptr<void> {
                                auto lock = std::make_shared<platform::DataFolderLock>(d.path());
                                return lock->tryLock() == platform::DataFolderLock::Result::Locked ? lock : nullptr;
                            }}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(StartupTest, FailedStepIsQueuedAndTheStepsThatDoNotNeedItStillRun)
{
    acceptedSettings();
    // A provider table that cannot be read.
    QDir(data.path()).mkdir(QStringLiteral("isp.dat"));

    form->Form_Load();

    // The directory in place of "isp.dat" cannot be opened as a file, so this step alone fails,
    // and the checks below show that folders, port, queries and window do not depend on it.
    EXPECT_EQ(form->startupSequence()->failedSteps(), QStringList {QStringLiteral("providers")});
    const QStringList texts = queuedTexts();
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_TRUE(texts.last().startsWith(QStringLiteral("(MainForm.Load) Error '75': Path/File access error.")))
        << texts.last().toStdString();
    // Folders, port and first queries all there.
    EXPECT_EQ(QDir::cleanPath(Module1::gSentItemsDir), QDir::cleanPath(data.file(QStringLiteral("sent items"))));
    EXPECT_TRUE(data.exists(QStringLiteral("sent items/OUT.IDX")));
    EXPECT_TRUE(port.isOpen());
    EXPECT_EQ(Module1::gCommandQueue, kQueries);
    EXPECT_TRUE(form->isVisible());
}

TEST_F(StartupTest, SettingsConvertedByATakeOverAreTheOnesTheRestOfStartUpReads)
{
    // This program installed in the folder the older one is taken over into;
    // the older one removed, its settings file left.
    const QString root = data.file(QStringLiteral("root"));
    const QString installed = root + QStringLiteral("/Program Files/Kestrova");
    QDir().mkpath(installed);
    data.write(QStringLiteral("root/Program Files/Ulvexa/Ulvexa.ini"),
               "[Version]\r\n1. 0. 1\r\n[AS IS Accepted?]\r\nYES\r\n[Preferred Ocean]\r\nIndian\r\n"
               "[Signature]\r\nUlvexa user\r\n[End Of Signature]\r\n");
    // Set before Form_Load, because the take-over looks below this root during start-up.
    qputenv("KESTROVA_LEGACY_ROOT", root.toLocal8Bit());
    // Captures a copy of the path, since the function is kept by MainForm and called later, during
    // Form_Load.
    MainForm::setDataPathPlaces([installed] {
        return StartupSteps::DataPathPlaces {installed, QString(), [](const QString&) { return true; }};
    });

    form->Form_Load();
    // The disclaimer comes up although the older file says "YES": acceptance is not carried over.
    ASSERT_TRUE(ASISForm::isLoaded());
    ASISForm::form()->AcceptButton_Click();
    qunsetenv("KESTROVA_LEGACY_ROOT");

    // The older program's name inside the value has become the new one, so the converted text is
    // what sits in memory.
    EXPECT_EQ(FileHandling::GetIniValue(QStringLiteral("[Signature]")), QStringLiteral("Kestrova user"));
    EXPECT_TRUE(item("PreferredIndianMenu")->isChecked());
    EXPECT_FALSE(item("PreferredNoneMenu")->isChecked());
    // The whole write at exit keeps the converted file, not the old table.
    form->ExitMenu_Click();
    ASSERT_EQ(ended, 1);
    // Read directly rather than through the settings code, and from the installed folder, since
    // onDisk would look in the temporary folder's top level.
    QFile ini(installed + QStringLiteral("/Kestrova.ini"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_TRUE(ini.readAll().contains("Kestrova user"));
}

// ---- Settings read at start-up ------------------------------------------------------------

struct ComCase {
    const char* name;
    // Settings lines added to the accepted ones; empty means that neither key is in the file.
    QByteArray lines;
    int port;
    const char* settings;
    friend void PrintTo(const ComCase& c, std::ostream* os) { *os << c.name; }
};

class ComPortSettings : public StartupTest, public testing::WithParamInterface<ComCase> {};

TEST_P(ComPortSettings, PortOpenedWithTheValueOrItsFallbackAndStoredWithoutSaving)
{
    const ComCase& c = GetParam();
    acceptedSettings(c.lines);
    QByteArray ini = data.read(QStringLiteral("Kestrova.ini"));
    // The accepted settings bring their own port 1, which is cut out so that the row's lines
    // decide. The pattern ends with a line break after the 1, so a row's "17" is not touched.
    ini.replace("[COM port]\r\n1\r\n", "");
    data.write(QStringLiteral("Kestrova.ini"), ini);

    form->Form_Load();

    EXPECT_EQ(port.openedPort, c.port);
    EXPECT_EQ(port.openedSettings, QString::fromLatin1(c.settings));
    // Read from memory: the fallback replaces the bad value there, as in "abc" becoming 1.
    EXPECT_EQ(FileHandling::GetIniValue(QStringLiteral("[COM port]")), QString::number(c.port));
    EXPECT_EQ(FileHandling::GetIniValue(QStringLiteral("[COM Settings]")), QString::fromLatin1(c.settings));
}

// The port has to be a number no greater than 16, so "abc" and "17" give 1. A settings text as
// short as "4800" gives the full default "4800,n,8,1".
INSTANTIATE_TEST_SUITE_P(
    Startup, ComPortSettings,
    testing::Values(ComCase {"Stored", "[COM port]\r\n3\r\n[COM Settings]\r\n9600,n,8,1\r\n", 3, "9600,n,8,1"},
                    ComCase {"MissingKeys", "", 1, "4800,n,8,1"},
                    ComCase {"PortNotANumber", "[COM port]\r\nabc\r\n", 1, "4800,n,8,1"},
                    ComCase {"PortAbove16", "[COM port]\r\n17\r\n", 1, "4800,n,8,1"},
                    ComCase {"SettingsTooShort", "[COM Settings]\r\n4800\r\n", 1, "4800,n,8,1"}),
    [](const testing::TestParamInfo<ComCase>& row) { return std::string(row.param.name); });

TEST_F(StartupTest, UnsentItemsOfTheLastRunArePcClearedAndThePortIsOpenAgainAtOnce)
{
    acceptedSettings();
    // The first line has no reference and counts as unsent; the second has reference 4711 and
    // status "Sent", and must keep both.
    const QByteArray before =
        outLine("OUT00001.TXT", "<None>", "Initiated") + outLine("OUT00002.TXT", "4711", "Sent");
    data.write(QStringLiteral("sent items/OUT.IDX"), before);

    form->Form_Load();

    // Closed to drop the old sends, then opened again before the queries.
    EXPECT_EQ(port.openCount, 2);
    EXPECT_TRUE(port.isOpen());
    EXPECT_EQ(Module1::gCommandQueue, kQueries);
    // The index is rewritten only once the first query is on the line.
    EXPECT_EQ(data.read(QStringLiteral("sent items/OUT.IDX")), before);
    // The reopened line must carry nothing yet: the queries wait in the queue until the first
    // tick.
    EXPECT_TRUE(port.takeWritten().isEmpty());

    // One tick, called directly: it writes the first query and starts the marking of the old
    // entry.
    form->Timer1_Timer();
    // The mark is built off the window's thread; here it is waited for.
    Module1::gOutBox->FinishPcClearedMark();

    EXPECT_EQ(port.takeWritten(), QByteArray("st -l\r\n"));
    const QByteArray index = data.read(QStringLiteral("sent items/OUT.IDX"));
    EXPECT_TRUE(index.contains("OUT00001.TXT;a@b.c;102;E-Mail 7 Bit;26-03-05;14:30; 12;<None>;PC Cleared;"))
        << index.toStdString();
    EXPECT_TRUE(index.contains(";4711;Sent;"));
    EXPECT_EQ(port.openCount, 2);
    // An entry marked "PC Cleared" no longer counts as unsent, so a later exit does not ask about
    // it.
    EXPECT_EQ(Module1::gOutBox->CountUnsentEntries(), 0);
}

TEST_F(StartupTest, UnsentItemsOfTheLastRunAreNoQuestionWhenClosedBeforeTheFirstTick)
{
    acceptedSettings();
    data.write(QStringLiteral("sent items/OUT.IDX"), outLine("OUT00001.TXT", "<None>", "Initiated"));
    form->Form_Load();
    // One scripted answer for the one question expected. A question about unsent items would show
    // as a second box.
    boxes.answer(platform::MbResultYes);

    form->ExitMenu_Click();

    // Only the exit confirmation: the earlier run's entry was marked first.
    EXPECT_EQ(boxes.shown.size(), 1);
    // No tick ran, so the marking that otherwise waits for the first one had to be done on the way
    // out.
    EXPECT_TRUE(data.read(QStringLiteral("sent items/OUT.IDX")).contains(";<None>;PC Cleared;"));
}

TEST_F(StartupTest, MenuStateFromTheSettingsAndTheCommandLine)
{
    acceptedSettings("[Preferred Ocean]\r\nAtlantic\r\n[Logging]\r\nNo\r\n[InHarbourButton]\r\n1\r\n");
    QByteArray ini = data.read(QStringLiteral("Kestrova.ini"));
    // Drops the default ocean entry so that "Atlantic" is the only one in the file.
    ini.replace("[Preferred Ocean]\r\nNone\r\n", "");
    data.write(QStringLiteral("Kestrova.ini"), ini);
    // Has to precede Form_Load, where the arguments are used. The setter is static, so its value
    // is cleared again at the end of the test.
    MainForm::setArguments({QStringLiteral("-log")});

    form->Form_Load();

    EXPECT_TRUE(item("PreferredNoneMenu")->isChecked());
    EXPECT_FALSE(item("PreferredWestMenu")->isChecked());
    EXPECT_TRUE(item("mnuLogging")->isChecked());
    EXPECT_TRUE(Module1::gCommLogging);
    EXPECT_FALSE(form->findChild<QWidget*>(QStringLiteral("InHarbourButton"))->isHidden());
    // No forms folder: the Forms menu is hidden.
    EXPECT_FALSE(Module1::gElectronicFormsAvailable);
    EXPECT_FALSE(item("mnuForms")->isVisible());
    MainForm::setArguments({});
}

struct FormsCase {
    const char* name;
    int listed;
    bool serverStarted;
    friend void PrintTo(const FormsCase& c, std::ostream* os) { *os << c.name; }
};

class FormsServerAtStartup : public StartupTest, public testing::WithParamInterface<FormsCase> {};

TEST_P(FormsServerAtStartup, ServerStartsOnlyWhenTheMenuListsAForm)
{
    acceptedSettings();
    testing_support::FakeElectronicForms forms;
    // Takes the place of the real menu rebuild and runs inside Form_Load, so it has to be set
    // first. With 0 listed forms the loop leaves the entries as they were and the server is not
    // started.
    forms.onRebuild = [this] {
        for (int i = 0; i < GetParam().listed; ++i) {
            form->mainMenu()->formEntry(i)->setVisible(true);
            form->mainMenu()->formEntry(i)->setEnabled(true);
        }
    };
    form->Form_Load();
    EXPECT_EQ(forms.serverStarts, GetParam().serverStarted ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Startup, FormsServerAtStartup,
                         testing::Values(FormsCase {"NoForms", 0, false}, FormsCase {"OneForm", 1, true}),
                         [](const testing::TestParamInfo<FormsCase>& row) { return std::string(row.param.name); });

TEST_F(StartupTest, LowScreenForcesCompactMode)
{
    screen.info.width = 1024;
    screen.info.height = 576;
    acceptedSettings();
    form->Form_Load();
    // (Whether its item stays disabled is the layout's call on every resize.)
    EXPECT_TRUE(item("mnuCompactMode")->isChecked());
    EXPECT_EQ(FileHandling::GetIniValue(QStringLiteral("[Compact Mode]")), QStringLiteral("1"));
}

TEST_F(StartupTest, LegacyGridWidthsMoveIntoTheRegistryAndTheFileGoes)
{
    acceptedSettings();
    data.write(QStringLiteral("Kestrova.dat"), "[InboxGrid]\r\n1:2:3\r\n[EGCGrid]\r\n4:5\r\n[SentItemsGrid]\r\n6\r\n");
    form->Form_Load();
    EXPECT_FALSE(data.exists(QStringLiteral("Kestrova.dat")));
    // The three inbox widths gain a fourth of 1000 on the way, while the EGC widths are taken over
    // as they stand.
    EXPECT_EQ(registry.store.value(QStringLiteral("Config"), QStringLiteral("INBOXGRID")), QStringLiteral("1:2:3:1000"));
    EXPECT_EQ(registry.store.value(QStringLiteral("Config"), QStringLiteral("EGCGRID")), QStringLiteral("4:5"));
}

TEST_F(StartupTest, PlacementWithoutAHeightGivesTheDefaultSizeAndSavedOneIsRestored)
{
    acceptedSettings();
    // Only a left edge is stored. Without a height the placement counts as absent and the default
    // size is used.
    registry.store.setValue(QStringLiteral("MainForm"), QStringLiteral("Left"), QStringLiteral("1500"));
    form->Form_Load();
    // The default size is set before the window first shows, when no frame is
    // known yet.
    EXPECT_EQ(form->geometry().size(), QSize(821, 655));

    registry.store.setValue(QStringLiteral("MainForm"), QStringLiteral("Left"), QStringLiteral("1500"));
    registry.store.setValue(QStringLiteral("MainForm"), QStringLiteral("Top"), QStringLiteral("750"));
    // Stored sizes are in twips, 15 to a pixel: 12000 / 15 = 800 and 9000 / 15 = 600.
    registry.store.setValue(QStringLiteral("MainForm"), QStringLiteral("Width"), QStringLiteral("12000"));
    registry.store.setValue(QStringLiteral("MainForm"), QStringLiteral("Height"), QStringLiteral("9000"));
    form->RestoreFormPosition(QStringLiteral("Kestrova"), form.get());
    // The saved size covers the window's frame, so frameGeometry is compared here, unlike the
    // default size above, which is that of the client area.
    EXPECT_EQ(form->frameGeometry().size(), QSize(800, 600));
}

// ---- Exit ---------------------------------------------------------------------------------

class ExitTest : public StartupTest {
protected:
    // Brings the window to a finished start-up, so each test begins at the exit itself. The base
    // set-up has to run first, as it creates the window that Form_Load is called on.
    void SetUp() override
    {
        StartupTest::SetUp();
        acceptedSettings();
        form->Form_Load();
        // If this fails, GoogleTest skips the test body, so no exit test runs on a half-started
        // window.
        ASSERT_TRUE(form->startupSequence()->isFinished());
        queuedTexts();
    }
};

TEST_F(ExitTest, ConfirmedExitWritesEverythingAndPutsTheMarkerBack)
{
    form->hotList().add(300);
    // Measured before the exit, while the window is still up. The registry takes twips, hence the
    // factor 15: a frame 600 pixels high is stored as 9000.
    const QString frameHeight = QString::number(form->frameGeometry().height() * 15);
    // No answer is scripted, so the fake boxes reply with their default, which lets the exit go
    // on.
    item("ExitMenu")->trigger();

    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Do you want to exit Kestrova ?"));
    EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("Exit Kestrova ?"));
    // The low three bits hold the button set; the mask leaves out any icon or default-button
    // flags.
    EXPECT_EQ(boxes.shown[0].style & 7, platform::MbYesNo);
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(form->isUnloaded());
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(data.exists(QStringLiteral("Kestrova.tmp")));
    EXPECT_FALSE(data.exists(QStringLiteral("#Kestrova.tmp")));
    EXPECT_TRUE(data.read(QStringLiteral("Hotlist.xml")).contains("300"));
    EXPECT_FALSE(port.isOpen());
    EXPECT_FALSE(form->Timer1->isActive());
    EXPECT_EQ(registry.store.value(QStringLiteral("MainForm"), QStringLiteral("Height")), frameHeight);
    // The in-memory COM values reached the file with the final write.
    EXPECT_EQ(onDisk(QStringLiteral("[COM Settings]")), QStringLiteral("4800,n,8,1"));
}

TEST_F(ExitTest, DeclinedExitChangesNothing)
{
    boxes.answer(platform::MbResultNo);
    form->ExitMenu_Click();
    EXPECT_EQ(ended, 0);
    // A declined exit must not leave the closing flag set, or QueueCommand would go on refusing
    // ordinary commands.
    EXPECT_FALSE(Module1::gClosingDown);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(port.isOpen());
    EXPECT_TRUE(data.exists(QStringLiteral("#Kestrova.tmp")));
}

TEST_F(ExitTest, CloseBoxTakesTheSamePath)
{
    boxes.answer(platform::MbResultNo);
    // The scripted "No" is used up here, so close() is refused and returns false. The second close
    // gets the default answer and ends the program.
    EXPECT_FALSE(form->close());
    EXPECT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(form->close());
    EXPECT_EQ(ended, 1);
}

struct SolasCase {
    const char* name;
    int solasType;
    const char* caption;
    friend void PrintTo(const SolasCase& c, std::ostream* os) { *os << c.name; }
};

class ExitSolas : public ExitTest, public testing::WithParamInterface<SolasCase> {};

TEST_P(ExitSolas, ConfirmationTextBySolasType)
{
    Module1::gSession->setSolasType(GetParam().solasType);
    boxes.answer(platform::MbResultNo);
    form->ExitMenu_Click();
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].caption, QString::fromLatin1(GetParam().caption));
    // Compares two truth values, so it fails both when the safety text is missing at type 2 or 3
    // and when it appears at type 1.
    EXPECT_EQ(boxes.shown[0].text.startsWith(QStringLiteral("Using the terminal without a display device")),
              GetParam().solasType >= 2);
}

INSTANTIATE_TEST_SUITE_P(Startup, ExitSolas,
                         testing::Values(SolasCase {"Solas2", 2, "Exit Kestrova?"},
                                         SolasCase {"Solas3", 3, "Exit Kestrova?"},
                                         SolasCase {"Solas1", 1, "Exit Kestrova ?"}),
                         [](const testing::TestParamInfo<SolasCase>& row) { return std::string(row.param.name); });

struct UnsentCase {
    const char* name;
    int answer;
    bool ends;
    const char* status;
    friend void PrintTo(const UnsentCase& c, std::ostream* os) { *os << c.name; }
};

class ExitWithUnsentItems : public ExitTest, public testing::WithParamInterface<UnsentCase> {};

TEST_P(ExitWithUnsentItems, AskedWithTheCountAndMarkedOnlyWhenLeaving)
{
    const UnsentCase& c = GetParam();
    // Written after start-up has finished, so these entries are not taken for sends of the last
    // run and cleared.
    data.write(QStringLiteral("sent items/OUT.IDX"),
               outLine("OUT00001.TXT", "<None>", "Initiated") + outLine("OUT00002.TXT", "<None>", "Initiated"));
    // Answers are used in order: this one confirms the exit, the next one replies to the question
    // about unsent items.
    boxes.answer(platform::MbResultYes);
    boxes.answer(c.answer);

    form->ExitMenu_Click();

    ASSERT_EQ(boxes.shown.size(), 2);
    EXPECT_EQ(boxes.shown[1].text,
              QStringLiteral("There are 2 unsent messages in your outbox\r\n\r\nWould you still like to exit ?"));
    EXPECT_EQ(boxes.shown[1].caption, QStringLiteral("Exit Kestrova ?"));
    EXPECT_EQ(ended, c.ends ? 1 : 0);
    EXPECT_EQ(Module1::gClosingDown, c.ends);
    const QByteArray index = data.read(QStringLiteral("sent items/OUT.IDX"));
    // Both lines must carry the status. After "No" they are still "Initiated", since marking comes
    // only once leaving is certain.
    EXPECT_EQ(index.count(QByteArray(";<None>;") + c.status + ";"), 2) << index.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Startup, ExitWithUnsentItems,
                         testing::Values(UnsentCase {"Yes", platform::MbResultYes, true, "PC Cleared"},
                                         UnsentCase {"No", platform::MbResultNo, false, "Initiated"}),
                         [](const testing::TestParamInfo<UnsentCase>& row) { return std::string(row.param.name); });

TEST_F(ExitTest, ExitDuringAnEgcTransferWaitsWithTheBusyBoxAndEndsWhenItIsOver)
{
    Module1::gSession->setProcessingEgcs(true);
    form->ExitMenu_Click();

    EXPECT_EQ(ended, 0);
    // The exit is confirmed but held back: the flag is set at once, while the unload waits for
    // CloseDownTimer.
    EXPECT_TRUE(Module1::gClosingDown);
    EXPECT_TRUE(form->CloseDownTimer->isActive());
    EXPECT_EQ(form->CloseDownTimer->interval(), 65);
    // The link goes on during the wait, but only for the transfers.
    EXPECT_FALSE(Module1::QueueCommand(QStringLiteral("st -w"), true, false));

    // The transfer is still running, so this tick only shows the busy box.
    form->CloseDownTimer_Timer();
    ASSERT_TRUE(PleaseWait::isLoaded());
    EXPECT_TRUE(PleaseWait::form()->isVisible());
    EXPECT_EQ(PleaseWait::form()->Label1()->text(), QStringLiteral("Closing Kestrova...(Downloading EGC's)"));
    EXPECT_EQ(ended, 0);

    Module1::gSession->setProcessingEgcs(false);
    // The first tick after the transfer has ended finishes the exit without asking again.
    form->CloseDownTimer_Timer();
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(form->CloseDownTimer->isActive());
    EXPECT_TRUE(data.exists(QStringLiteral("Kestrova.tmp")));
    EXPECT_EQ(boxes.shown.size(), 1);
}

TEST_F(ExitTest, ClosingTheBusyBoxByHandCancelsTheExit)
{
    Module1::gSession->setProcessingMsgs(true);
    form->ExitMenu_Click();
    form->CloseDownTimer_Timer();
    ASSERT_TRUE(PleaseWait::isLoaded());
    EXPECT_EQ(PleaseWait::form()->Label1()->text(), QStringLiteral("Closing Kestrova...(Downloading Messages)"));

    PleaseWait::form()->close();
    runDeferredDeletes();
    // Closing the box clears the flag, and the tick that follows must then leave the timer stopped
    // and the program running.
    EXPECT_FALSE(Module1::gClosingDown);
    form->CloseDownTimer_Timer();

    EXPECT_FALSE(form->CloseDownTimer->isActive());
    EXPECT_EQ(ended, 0);
    EXPECT_TRUE(Module1::QueueCommand(QStringLiteral("st -w"), true, false));
    EXPECT_TRUE(data.exists(QStringLiteral("#Kestrova.tmp")));
    EXPECT_TRUE(port.isOpen());
}

TEST_F(ExitTest, SecondRequestDuringTheWaitUnloadsAtOnceWithoutAQuestion)
{
    Module1::gSession->setProcessingEgcs(true);
    form->ExitMenu_Click();
    ASSERT_EQ(ended, 0);
    // The closing flag is already set, so this goes straight to the unload although the transfer
    // is still marked as running.
    form->ExitMenu_Click();
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(boxes.shown.size(), 1);
    EXPECT_FALSE(port.isOpen());
    EXPECT_TRUE(data.exists(QStringLiteral("Kestrova.tmp")));
}

TEST_F(ExitTest, MarkerRemovedByHandIsNotRecreatedAtExit)
{
    // With no "#" marker there is nothing to rename, and the exit must go through without making a
    // resting one or showing a further box.
    QFile::remove(data.file(QStringLiteral("#Kestrova.tmp")));
    form->ExitMenu_Click();
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(data.exists(QStringLiteral("Kestrova.tmp")));
    EXPECT_FALSE(data.exists(QStringLiteral("#Kestrova.tmp")));
    EXPECT_EQ(boxes.shown.size(), 1);
}

TEST_F(ExitTest, EndOfTheSessionUnloadsWithoutQuestions)
{
    // aboutToQuit is a private signal, so it is invoked by name; the direct connection runs its
    // handlers before the next line.
    ASSERT_TRUE(QMetaObject::invokeMethod(qApp, "aboutToQuit", Qt::DirectConnection));
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_TRUE(data.exists(QStringLiteral("Kestrova.tmp")));
}

} // namespace
