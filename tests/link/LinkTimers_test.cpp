// Supervision of the link on the fake clock: the 10 s reconnection and status
// poll, the 60 s position query and free-space warning, the transfer
// watchdogs, the serial line's events and the disconnected state.
#include "core/CConfiguration.h"
#include "core/Definitions.h"
#include "core/FileHandling.h"
#include "core/FileHandling_DataFolders.h"
#include "core/MessageQueue.h"
#include "core/UsefullRoutines.h"
#include "link/CSession.h"
#include "link/LinkPort.h"
#include "link/LinkState.h"
#include "link/LinkTimers.h"
#include "link/TerminalMode.h"
#include "shell/ProgramState.h"
#include "support/Fakes.h"
#include "support/QtPrinters.h"
#include "support/SeamFakes.h"
#include "support/TempDataFolder.h"

#include <QStorageInfo>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using testing_support::DataFolderTest;

namespace {

// Compared as a whole with the queued box, so a change to the program's wording has to be repeated
// here.
const QString kLostConnection = QStringLiteral(
    "The PC has lost connection to the mobile. Due to this the message might not have been sent.");

class SupervisionTest : public DataFolderTest {
protected:
    // The state is reset before the test's own values go in; in the other order the reset could
    // undo them. The PC time tests below change the mode from 1 to 0 before they expect the
    // question.
    void SetUp() override
    {
        Module1::ResetProgramState();
        Module1::gConfiguration->DataPath = data.path();
        LinkPort::setDevice(&port);
        Module1::gSetPcTimeMode = 1;
    }
    // The fake port is a member of the fixture and is destroyed after this method, so the link has
    // to let go of its pointer here. The free-space query is dropped as well, since a test's
    // lambda may refer to data that belongs to that test.
    void TearDown() override
    {
        Module1::ResetProgramState();
        LinkPort::setDevice(nullptr);
        UsefullRoutines::setFreeSpaceQuery(nullptr);
    }
    // Empties the error queue while reading it, so a second call returns just the boxes added
    // since the first. The tests that check for a repeated warning depend on this.
    QStringList boxes()
    {
        QStringList texts;
        while (Module1::gErrorQueue->Count() > 0)
            texts.append(Module1::gErrorQueue->Dequeue().toString());
        return texts;
    }
    QString errorLog() const { return QString::fromLatin1(data.read(QStringLiteral("ErrorLog.txt"))); }

    testing_support::FakeClock clock;
    testing_support::FakeSerialDevice port;
    testing_support::ScopedMemoryRegistry registry;
    testing_support::RecordingLinkView view;
    testing_support::RecordingWindows forms;
};

// ---- The 10-second timer ------------------------------------------------------

TEST_F(SupervisionTest, PortIsReopenedEveryTenSecondsWhileNotConnected)
{
    // Each pass stands for one firing of the timer, with the clock moved on by its 10 s period
    // first. The open count has to follow the tick number, so a failed connection is retried
    // without any growing delay.
    for (int tick = 1; tick <= 3; ++tick) {
        clock.advance(10000);
        LinkTimers::Timer2_Timer();
        EXPECT_EQ(port.openCount, tick);
    }
    EXPECT_EQ(port.openedPort, 1);
    EXPECT_EQ(port.openedSettings, QStringLiteral("4800,n,8,1"));
    // Three ticks ran but the queue holds a single "st -l", so a query that is still waiting is
    // not added again.
    EXPECT_EQ(Module1::gCommandQueue, QStringLiteral("st -l\r\n")) << "one notice query is enough";
}

TEST_F(SupervisionTest, StatusIsPolledWhileConnected)
{
    // Being connected swaps the reopening of the port for the "st -w" poll. The notice query stays
    // in both states and has to stand first in the queue.
    Module1::gSession->setMesConnected(true);
    LinkTimers::Timer2_Timer();
    EXPECT_EQ(port.openCount, 0);
    EXPECT_TRUE(Module1::gCommandQueue.startsWith(QLatin1String("st -l\r\n")));
    EXPECT_TRUE(Module1::gCommandQueue.contains(QLatin1String("st -w\r\n")));
}

TEST_F(SupervisionTest, PortIsReopenedWhileTheTerminalWindowIsOpen)
{
    Module1::gSession->setMesConnected(true);
    // The visible terminal window outweighs the connected session: the port is opened as if the
    // link were down, and the exact comparison below shows that "st -w" is left out.
    forms.visible << QStringLiteral("TerminalModeForm");
    LinkTimers::Timer2_Timer();
    EXPECT_EQ(port.openCount, 1);
    EXPECT_EQ(Module1::gCommandQueue, QStringLiteral("st -l\r\n"));
}

TEST_F(SupervisionTest, DebugModeCountsTheTicksInItsLabel)
{
    QStringList labels;
    Module1::gDebugMode = true;
    for (int tick = 0; tick < 7; ++tick) {
        LinkTimers::Timer2_Timer();
        labels.append("Label11 " + view.debugLabels.value(QStringLiteral("Label11")));
    }
    EXPECT_EQ(view.debugLabels.keys(), QStringList {"Label11"});
    // The stars grow from one to five, the sixth tick clears them and the seventh starts again at
    // one, so the label never gets longer than five stars.
    EXPECT_EQ(labels, (QStringList {"Label11 T2: *", "Label11 T2: **", "Label11 T2: ***", "Label11 T2: ****",
                                    "Label11 T2: *****", "Label11 T2: ", "Label11 T2: *"}));
}

// ---- The transfer watchdogs ----------------------------------------------------

struct WatchdogCase {
    // The five functions let the same tests run against both watchdogs. The timer itself lives in
    // LinkTimers, while the flag it guards lives in the session, so the two can be set and checked
    // apart from each other.
    const char* name;
    std::function<void()> start;
    std::function<void()> stop;
    std::function<bool()> running;
    std::function<void(bool)> setFlag;
    std::function<bool()> flag;
};

class Watchdog : public SupervisionTest, public ::testing::WithParamInterface<WatchdogCase> {};

TEST_P(Watchdog, ClearsItsTransferFlagSixtySecondsAfterTheStart)
{
    const WatchdogCase& c = GetParam();
    c.setFlag(true);
    c.start();
    // One millisecond short of the limit: the flag and the watchdog must both survive a tick at
    // 59999 ms and both be gone at 60000 ms. Time alone changes nothing until EventTimer_Timer
    // compares it.
    clock.advance(59999);
    LinkTimers::EventTimer_Timer();
    EXPECT_TRUE(c.flag());
    EXPECT_TRUE(c.running());
    clock.advance(1);
    LinkTimers::EventTimer_Timer();
    EXPECT_FALSE(c.flag()) << "the transfer is taken as ended however far it got";
    EXPECT_FALSE(c.running());
}

TEST_P(Watchdog, RestartCountsFromTheNewStart)
{
    const WatchdogCase& c = GetParam();
    c.setFlag(true);
    c.start();
    clock.advance(40000);
    // The second start replaces the first. At the first check 80 s have passed since the first
    // start but only 40 s since the second, so the flag stays; 20 s more complete the 60 s.
    c.start();
    clock.advance(40000);
    LinkTimers::EventTimer_Timer();
    EXPECT_TRUE(c.flag());
    clock.advance(20000);
    LinkTimers::EventTimer_Timer();
    EXPECT_FALSE(c.flag());
}

TEST_P(Watchdog, StoppedByTheEndOfTheTransferLeavesTheNextTransferAlone)
{
    const WatchdogCase& c = GetParam();
    c.start();
    clock.advance(30000);
    c.stop();
    // The flag goes up after the stop, and the tick comes 90 s after the old start. A watchdog
    // that was still running would take this flag for its own transfer and clear it.
    c.setFlag(true); // a new transfer opened without its watchdog
    clock.advance(60000);
    LinkTimers::EventTimer_Timer();
    EXPECT_TRUE(c.flag());
}

// Two rows and three tests give six cases. A third kind of transfer needs just another row with
// its start, stop, running, set and get functions.
INSTANTIATE_TEST_SUITE_P(
    Supervision, Watchdog,
    ::testing::Values(
        WatchdogCase {"Messages", LinkTimers::StartMessageWatchdog, LinkTimers::StopMessageWatchdog,
                      LinkTimers::IsMessageWatchdogRunning,
                      [](bool v) { Module1::gSession->setProcessingMsgs(v); },
                      [] { return Module1::gSession->ProcessingMsgs(); }},
        WatchdogCase {"Egcs", LinkTimers::StartEgcWatchdog, LinkTimers::StopEgcWatchdog,
                      LinkTimers::IsEgcWatchdogRunning, [](bool v) { Module1::gSession->setProcessingEgcs(v); },
                      [] { return Module1::gSession->ProcessingEgcs(); }}),
    [](const auto& row) { return std::string(row.param.name); });

// ---- Serial line events ----------------------------------------------------------

struct CommEventCase {
    // The connected and carrier fields describe the situation before the event is handled;
    // connectedAfter, logged and statusPolled are the outcome. The carrier is a separate input
    // because the event reports a change, not the level of the line.
    const char* name;
    bool connected;
    int event;
    bool carrier;
    bool connectedAfter;
    QString logged;       // text in ErrorLog.txt, "" for none
    bool statusPolled;
};

class CommEvent : public SupervisionTest, public ::testing::WithParamInterface<CommEventCase> {};

TEST_P(CommEvent, IsLoggedOrActedOn)
{
    const CommEventCase& c = GetParam();
    Module1::gSession->setMesConnected(c.connected);
    port.carrier = c.carrier;
    // Handling takes two steps: the event is noted first and acted on when HandleCommEvent runs.
    // It returns true for each row here, including ignored events and the loss of the carrier.
    LinkTimers::NoteCommEvent(c.event);
    EXPECT_TRUE(Module1::HandleCommEvent());
    EXPECT_EQ(Module1::gSession->MesConnected(), c.connectedAfter);
    if (c.logged.isEmpty())
        EXPECT_EQ(errorLog(), QString());
    else
        EXPECT_EQ(errorLog(), c.logged + "\r\n");
    // Looks for the command inside the queue rather than comparing the whole text, so other
    // commands queued beside it do not matter.
    EXPECT_EQ(Module1::gCommandQueue.contains(QLatin1String("st -w")), c.statusPolled);
}

// The two carrier rows share the same event and differ in the level of the line: with the carrier
// present the session stays connected and "st -w" is queued, without it the session is
// disconnected. The 1004 rows show that a framing error is logged when connected, but leaves no
// log entry when disconnected.
INSTANTIATE_TEST_SUITE_P(
    Supervision, CommEvent,
    ::testing::Values(
        CommEventCase {"FramingErrorIsLogged", true, 1004, false, true,
                       "Framing Error. If this error continues, you may need to reboot the computer.", false},
        CommEventCase {"OverrunIsLoggedAsDataLost", true, 1006, false, true,
                       "Data Lost. If this error continues, you may need to reboot the computer.", false},
        CommEventCase {"DsrChangeIsLogged", true, 4, false, true,
                       "Change in the DSR line. If this error continues, you may need to reboot the computer.",
                       false},
        CommEventCase {"TransmitThresholdIsLogged", true, 1, false, true, "Transmit buffer Threshold event!.", false},
        CommEventCase {"BreakIsIgnored", true, 1001, false, true, "", false},
        CommEventCase {"PortErrorWhileDisconnectedDoesNotConnect", false, 1004, false, false, "", false},
        CommEventCase {"NoEventWhileDisconnectedDoesNotConnect", false, 0, false, false, "", false},
        CommEventCase {"CarrierBackPollsTheStatus", true, 5, true, true, "", true},
        CommEventCase {"CarrierLostDisconnects", true, 5, false, false, "", false}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(SupervisionTest, LossOfCarrierIsActedOnOnce)
{
    Module1::gSession->setMesConnected(true);
    LinkTimers::NoteCommEvent(platform::CommEvCd);
    Module1::HandleCommEvent();
    ASSERT_FALSE(Module1::gSession->MesConnected());
    // A reply that ends at a prompt connects again; the next notice reply's
    // check must not replay the old loss.
    Module1::gSession->setMesConnected(true);
    // No new event was noted since the first call, so this one must find nothing to do. If the
    // first call had left the event in place, the restored connection would be dropped again.
    Module1::HandleCommEvent();
    EXPECT_TRUE(Module1::gSession->MesConnected());
}

// ---- The disconnected state --------------------------------------------------------

TEST_F(SupervisionTest, DisconnectionClearsEveryPendingUploadAndIsSafeTwice)
{
    // Each value that the disconnection has to clear is first set to something else; otherwise the
    // checks below would pass on a fresh session without proving anything.
    CSession& s = *Module1::gSession;
    s.setMesConnected(true);
    s.setSwVersion(QStringLiteral("1.43"));
    s.setProcessingMsgs(true);
    Module1::gTransceiverSerialNo = QStringLiteral("SN123");
    Module1::gShowDistressModeForm = true;
    Module1::gMenuUpdateBusy = true;
    Module1::AddPendingUpload(QStringLiteral("260101010001"), 120);
    Module1::AddPendingUpload(QStringLiteral("260101010002"), 300);
    Module1::gLinkState = Module1::LinkUploading;

    Module1::OnMobileDisconnected();

    EXPECT_FALSE(s.MesConnected());
    EXPECT_TRUE(s.SwVerStr().isEmpty());
    EXPECT_FALSE(s.ProcessingMsgs());
    EXPECT_FALSE(Module1::IsTransferPending());
    EXPECT_TRUE(Module1::gPendingUploads.isEmpty());
    EXPECT_EQ(Module1::gLinkState, Module1::LinkIdle);
    EXPECT_TRUE(Module1::gTransceiverSerialNo.isEmpty());
    EXPECT_FALSE(Module1::gShowDistressModeForm);
    EXPECT_FALSE(Module1::gMenuUpdateBusy);
    EXPECT_EQ(view.menuUpdates, QList<bool> {false});
    EXPECT_EQ(view.events, (QStringList {"resetPrinterSetup", "disconnectedStatus"}));
    // Two uploads were pending, yet a single box is expected: the warning is given per
    // disconnection, not per message.
    EXPECT_EQ(boxes(), QStringList {kLostConnection});

    // The first call emptied the pending uploads, so the second has no reason to warn. Callers may
    // therefore report the same loss more than once without troubling the user.
    Module1::OnMobileDisconnected();
    EXPECT_TRUE(boxes().isEmpty()) << "nothing was pending any more";
    EXPECT_EQ(Module1::gLinkState, Module1::LinkIdle);
    EXPECT_FALSE(s.MesConnected());
}

TEST_F(SupervisionTest, DisconnectionEndsDistressTestMode)
{
    // The window has to be visible, because leaving the test mode is done by clicking its Cancel
    // button, as the recorded click shows. The session flag has to fall as well.
    forms.visible << LinkTimers::kDistressModeForm;
    Module1::gSession->setInDistressTestMode(true);
    Module1::OnMobileDisconnected();
    EXPECT_EQ(forms.clicks, QStringList {"DistressModeForm.CancelButton"});
    EXPECT_FALSE(Module1::gSession->InDistressTestMode());
    EXPECT_TRUE(boxes().isEmpty()) << "no upload was pending";
}

TEST_F(SupervisionTest, ClosingForShutdownLeavesThePortClosedAndTheLinkDisconnected)
{
    port.open(1, QStringLiteral("4800,n,8,1"));
    Module1::gSession->setMesConnected(true);
    Module1::ClosePortAndTrayIcons();
    EXPECT_FALSE(port.isOpen());
    EXPECT_FALSE(Module1::gSession->MesConnected());
    // Closing for shutdown gives the view just the tray icon event. The "resetPrinterSetup" and
    // "disconnectedStatus" events of an ordinary disconnection are absent, although the session
    // ends up disconnected too.
    EXPECT_EQ(view.events, QStringList {"removeTrayIcons"});
}

// ---- The 60-second timer ----------------------------------------------------------

TEST_F(SupervisionTest, PositionIsAskedForOnceWhileConnected)
{
    Module1::gSession->setMesConnected(true);
    LinkTimers::Timer_60S_Timer();
    EXPECT_EQ(Module1::gCommandQueue, QStringLiteral("se -p\r\n"));
    EXPECT_EQ(TerminalMode::WindowTag(), TerminalMode::kCheckGpsTag);
    // Replaces the queued command with the same one in capitals. A comparison that minds the
    // letter case would miss it and append a second "se -p".
    Module1::gCommandQueue = QStringLiteral("SE -P\r\n");
    LinkTimers::Timer_60S_Timer();
    EXPECT_EQ(Module1::gCommandQueue, QStringLiteral("SE -P\r\n")) << "already pending in any letter case";
}

TEST_F(SupervisionTest, PositionIsNotAskedForWhileDisconnected)
{
    // The session is left unconnected by the set-up, so the same tick that asks for the position
    // above must leave the queue empty here.
    LinkTimers::Timer_60S_Timer();
    EXPECT_TRUE(Module1::gCommandQueue.isEmpty());
}

// The box counts are per tick, not running totals, since boxes() empties the queue between them.
// An absent freeBytes means that the query could not tell the free space, which is not the same as
// zero bytes free.
struct FreeSpaceCase {
    const char* name;
    std::optional<qint64> freeBytes;
    QString limitSetting; // "" leaves the setting out
    int boxesOnFirstTick;
    int boxesOnSecondTick;
    QString limitAfter;
};

class FreeSpace : public SupervisionTest, public ::testing::WithParamInterface<FreeSpaceCase> {};

TEST_P(FreeSpace, WarnsOncePerRunBelowTheLimit)
{
    const FreeSpaceCase& c = GetParam();
    Module1::gEgcDir = data.path();
    // The lambda keeps a reference to the test's parameter, which lives longer than the test body;
    // the tear-down removes the query afterwards.
    UsefullRoutines::setFreeSpaceQuery([&c](const QString&) { return c.freeBytes; });
    if (!c.limitSetting.isEmpty())
        registry.store.setValue(QStringLiteral("General"), QStringLiteral("LowDiskSpaceLimit"), c.limitSetting);
    LinkTimers::Timer_60S_Timer();
    EXPECT_EQ(boxes().size(), c.boxesOnFirstTick);
    LinkTimers::Timer_60S_Timer();
    EXPECT_EQ(boxes().size(), c.boxesOnSecondTick);
    // Checks what the ticks left in the settings: an unusable limit is replaced there, a usable
    // one is kept, and an absent one is not written.
    EXPECT_EQ(registry.store.value(QStringLiteral("General"), QStringLiteral("LowDiskSpaceLimit")), c.limitAfter);
}

// The limit is counted in kBytes: 300 * 1024 bytes are 300 kBytes, below 500 and so warned about,
// while 600 * 1024 bytes pass unless the limit is raised to 1000. A limit of "5" or "lots" is
// stored as "500". The low-space warning comes once, but an unknown file system is reported again
// on the second tick.
INSTANTIATE_TEST_SUITE_P(
    Supervision, FreeSpace,
    ::testing::Values(FreeSpaceCase {"BelowDefaultLimit", 300 * 1024, "", 1, 0, ""},
                      FreeSpaceCase {"AboveDefaultLimit", 600 * 1024, "", 0, 0, ""},
                      FreeSpaceCase {"TooSmallLimitBecomes500", 300 * 1024, "5", 1, 0, "500"},
                      FreeSpaceCase {"LimitThatIsNoNumberBecomes500", 600 * 1024, "lots", 0, 0, "500"},
                      FreeSpaceCase {"RaisedLimit", 600 * 1024, "1000", 1, 0, "1000"},
                      FreeSpaceCase {"UnknownFileSystemIsReportedEveryMinute", std::nullopt, "", 1, 1, ""}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(SupervisionTest, LowDiskWarningNamesTheFreeSpaceAndTheFileSystem)
{
    Module1::gEgcDir = data.path();
    UsefullRoutines::setFreeSpaceQuery([](const QString&) { return std::optional<qint64>(300 * 1024); });
    LinkTimers::Timer_60S_Timer();
    // The drive name is worked out from the same folder the program was given, so the test holds
    // on any machine whatever its mount points are.
    const QString drive = QStorageInfo(data.path()).rootPath();
    const QStringList shown = boxes();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith("Warning, Low disk space (300 kBytes) on drive '" + drive
                                    + "'.\r\nIn case more disk space is not retrieved, \r\n"))
        << shown[0].toStdString();
    // Only the start and the end of the text are compared, both of which name the drive; the
    // advice between them may change without breaking this test.
    EXPECT_TRUE(shown[0].endsWith("from drive '" + drive
                                  + "'.\r\n* Manually delete unused EGC's or messages from Kestrova."));
}

// ---- The event timer ---------------------------------------------------------------

TEST_F(SupervisionTest, NewTransceiverIdentityUpdatesMenusAndAsksForTheDistressGenerator)
{
    // These two entries belong to the transceiver used before. They are filled in first so that
    // the empty values below show that a new identity discards them.
    FileHandling::gIniEntries = QList<IniEntry> {{QStringLiteral("[LastEgcNumber]"), QStringLiteral("17")},
                                                 {QStringLiteral("[LastEgcDate]"), QStringLiteral("26-12-01")}};
    CSession& s = *Module1::gSession;
    s.setMesConnected(true);
    s.setSwVersion(QStringLiteral("1.43"));
    s.setProductModel(2);
    s.setProductType(4);
    s.setSolasType(3);
    s.setMobileNumber(492000123);

    LinkTimers::EventTimer_Timer();

    EXPECT_EQ(view.menuUpdates, QList<bool> {true});
    EXPECT_EQ(Module1::gKnownMobileIdentity.SwVerStr, QStringLiteral("1.43"));
    EXPECT_EQ(Module1::gKnownMobileIdentity.ProductModel, 2);
    EXPECT_EQ(Module1::gKnownMobileIdentity.MobileNumber, 492000123);
    EXPECT_EQ(FileHandling::GetIniValue(QStringLiteral("[LastEgcNumber]")), QString());
    EXPECT_EQ(FileHandling::GetIniValue(QStringLiteral("[LastEgcDate]")), QString());
    // The whole queue is compared, so the order counts: "se -g" goes out before the "se -m
    // ALL_OCEANS" query.
    EXPECT_EQ(Module1::gCommandQueue, QStringLiteral("se -g\r\nse -m ALL_OCEANS\r\n"));

    // The first tick stored the identity as the known one. The second compares equal and must not
    // update the menus again, or they would be rebuilt on each tick.
    LinkTimers::EventTimer_Timer();
    EXPECT_EQ(view.menuUpdates.size(), 1) << "the same identity is no change";
}

TEST_F(SupervisionTest, IdentityWithoutDistressFunctionAsksForNothing)
{
    CSession& s = *Module1::gSession;
    s.setSwVersion(QStringLiteral("1.43"));
    // The software version alone makes the identity new, so the menus are updated. The SOLAS type
    // of 1, against 3 in the test above, goes with an empty queue. The session was not marked
    // connected, and the update carries false.
    s.setSolasType(1);
    LinkTimers::EventTimer_Timer();
    EXPECT_EQ(view.menuUpdates, QList<bool> {false});
    EXPECT_TRUE(Module1::gCommandQueue.isEmpty());
}

TEST_F(SupervisionTest, DistressTestModeWindowIsShownOnceUntilClosed)
{
    const QString form = LinkTimers::kDistressModeForm;
    Module1::gShowDistressModeForm = true;
    LinkTimers::EventTimer_Timer();
    // The request flag is still set at the second tick, so the program has to notice that the
    // window is already open instead of showing it twice.
    LinkTimers::EventTimer_Timer();
    EXPECT_EQ(forms.shown.count(form), 1);
    // Closing the window has to clear the request flag. If it stayed set, the next tick would open
    // the window again and the user could not get rid of it.
    forms.closeByHand(form);
    EXPECT_FALSE(Module1::gShowDistressModeForm);
    LinkTimers::EventTimer_Timer();
    EXPECT_EQ(forms.shown.count(form), 1);
}

TEST_F(SupervisionTest, PcTimeQuestionWaitsForTheDisclaimer)
{
    forms.visible << QStringLiteral("ASISForm");
    Module1::gSetPcTimeMode = 0;
    // The question needs the transceiver's GPS time to set the clock from.
    Module1::gSession->setMesConnected(true);
    Module1::gSession->setStrGPSTime(QStringLiteral("10:42"));
    LinkTimers::EventTimer_Timer();
    EXPECT_EQ(forms.shown.count(QStringLiteral("SetTimeForm")), 0);
    // The first tick must put the question off, not drop it: once the disclaimer is gone, the next
    // tick asks without anything else being set again.
    forms.visible.removeAll(QStringLiteral("ASISForm"));
    LinkTimers::EventTimer_Timer();
    EXPECT_EQ(forms.shown.count(QStringLiteral("SetTimeForm")), 1);
}

TEST_F(SupervisionTest, PcTimeQuestionWaitsForAnOpenModalBox)
{
    Module1::gSetPcTimeMode = 0;
    Module1::gSession->setMesConnected(true);
    Module1::gSession->setStrGPSTime(QStringLiteral("10:42"));
    // A modal box holds the question back just as the disclaimer does. The connection and the GPS
    // time are in place already, so the box is the one thing that changes between the two ticks.
    forms.modal = true;
    LinkTimers::EventTimer_Timer();
    EXPECT_EQ(forms.shown.count(QStringLiteral("SetTimeForm")), 0);
    forms.modal = false;
    LinkTimers::EventTimer_Timer();
    EXPECT_EQ(forms.shown.count(QStringLiteral("SetTimeForm")), 1);
}

} // namespace
