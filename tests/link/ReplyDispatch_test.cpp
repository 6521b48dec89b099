/*
 * Feeds literal transceiver replies to ReplyDispatch and checks which numbered rows run, in what
 * order, and what that does to the windows, the command queue, the sent items and the watchdogs.
 * The base fixture plugs a recording parser into every row, so a test reads the outcome from `ran`
 * and from the logs of the fakes. Flags, queue and pending uploads live in global Module1 state,
 * which is reset before and after each test. Tables cover matching and guards, one reply a case;
 * the single tests mostly dispatch several replies in a row, because the state left by one decides
 * what the next may do.
 */
#include "LinkFixture.h"

#include <stdexcept>
#include <vector>

namespace {


// Every row records itself when its parser runs; the second parser of rows 46
// and 52 records the row number negated. What the dispatch does to windows
// lands in `actions` in order.
class DispatchTest : public ::testing::Test {
protected:
    // Numbers the rows from 1 to kRowCount and casts each to Row, so the enum values must stay
    // contiguous. The parsers capture this fixture and the number by value, and are valid only
    // while the fixture lives.
    void SetUp() override
    {
        Module1::ResetProgramState();
        for (int number = 1; number <= ReplyDispatch::kRowCount; ++number) {
            const auto row = static_cast<ReplyDispatch::Row>(number);
            ReplyDispatch::setHandler(row, [this, number](const QString&) { ran.push_back(number); });
            // Every row gets an alternate, not just the two that use one, so a wrongly chosen
            // alternate shows up as a negative number in `ran`.
            ReplyDispatch::setAlternateHandler(row, [this, number](const QString&) { ran.push_back(-number); });
        }
    }
    void TearDown() override { Module1::ResetProgramState(); }

    // The clock and the fakes are members, so they exist before SetUp resets the state and are
    // still there when TearDown resets it again.
    testing_support::FakeClock clock;
    std::vector<int> ran;
    link_testing::WindowLog forms;
    testing_support::RecordingLinkView view;
    testing_support::RecordingSentItems sent;
    testing_support::FakeEgcListing egcs;
    // Both are references into `forms`: assigning to `visible` sets which windows count as open,
    // and clearing `actions` empties the log itself. They must stay below `forms`, which they are
    // bound to.
    QStringList& visible = forms.visible;
    QStringList& actions = forms.log;
};

// One reply and the exact rows it must run, in running order. A negative number means the
// alternate parser, and an empty list means that nothing may run. `name` becomes part of the
// test's name, so it has to be unique and made of letters, digits and underscores.
struct RowCase {
    const char* name;
    const char* reply;
    std::vector<int> rows;
};

class DispatchRowTest : public DispatchTest, public ::testing::WithParamInterface<RowCase> {};

// Every guard of a row is met here, so the reply alone decides.
TEST_P(DispatchRowTest, RunsExactlyTheMatchingRowsInOrder)
{
    // Each setting opens a guard that other tests close: the distress flag lets row 3 run, time
    // mode 2 row 16, report kind 1 the first parser of row 46, and the services flag row 12. The
    // pending upload gives rows 31 and 40 a file name to match, which is why a listing of
    // 26121402.out runs nothing.
    Module1::gLatestDistressRequested = true;
    Module1::gSetPcTimeMode = 2;
    Module1::gPosReportKind = 1;
    Module1::gLesServicesRequested = true;
    Module1::AddPendingUpload(QStringLiteral("26121401.out"), 3);
    ReplyDispatch::Dispatch(QString::fromLatin1(GetParam().reply));
    EXPECT_EQ(ran, GetParam().rows);
}

// Near-identical commands are told apart by what follows the echo: "se -p" ended at once is row
// 18, while "se -p 55 40 12 N" is row 27. Matching does not stop at the first hit, so a status
// reply holding the restart line gives 4 and then 49. For "tx", error 250 gives 52, error 101
// gives -52 and no error gives nothing. Letter case matters for "st -w" but not for deletions, as
// "DEL EGC.1" still runs row 35.
INSTANTIATE_TEST_SUITE_P(
    Rows, DispatchRowTest,
    ::testing::Values(
        RowCase{"R01FixedPositions", "fx 1 2\r\n: ", {1}},
        RowCase{"R02Printed", "print kestprnt.txt -d\r\n: ", {2}},
        RowCase{"R03LatestDistress", "st -a\r\nDistress\r\n: ", {3}},
        RowCase{"R04TransceiverStatus", "st -w\r\nStatus\r\n: ", {4}},
        RowCase{"R05LinkTest", "st -m\r\nTest\r\n: ", {5}},
        RowCase{"R06SignalStrength", "st -s\r\n3\r\n: ", {6}},
        RowCase{"R07Identity", "st -i\r\nid\r\n: ", {7}},
        RowCase{"R08DistressLesList", "st -n\r\n101\r\n: ", {8}},
        RowCase{"R09DnidList", "st -d\r\nName\r\n: ", {9}},
        RowCase{"R10EnidList", "st -g\r\n1\r\n: ", {10}},
        RowCase{"R11LesServicesPrompt", "status -n\r\nLES id: ", {11}},
        RowCase{"R12LesServices", "LES id 102 at Frequency 1537\r\nChoose a LES id: ", {12}},
        RowCase{"R13Version", "st -v\r\n1.43\r\n: ", {13}},
        RowCase{"R14GpsStatus", "ru -g\r\nOK\r\n: ", {14}},
        RowCase{"R15UtcTime", "ti u\r\n12:00\r\n: ", {15}},
        RowCase{"R16LocalTimeSetsPcClock", "ti l\r\n\r\n12:00\r\n: ", {16}},
        RowCase{"R17DistressGenerator", "se -g\r\nNature\r\n: ", {17}},
        RowCase{"R18Position", "se -p\r\n55 40\r\n: ", {18}},
        RowCase{"R19DistressMode", "se -q 1\r\n: ", {19}},
        RowCase{"R20EgcOnly", "se -e\r\nON\r\n: ", {20}},
        RowCase{"R21EgcSetup", "se\r\nEGC\r\n: ", {21}},
        RowCase{"R22CoastalAreas", "se -x\r\nA\r\n: ", {22}},
        RowCase{"R23SpareNavareas", "se -sn\r\n1\r\n: ", {23}},
        RowCase{"R24TimeZone", "se -z\r\nTZ=UTC+01\r\n: ", {24}},
        RowCase{"R25PrinterRouting", "set -z\r\nPRINTER=NO\r\n: ", {25}},
        RowCase{"R26PositionFormat", "se -z \r\nPOSFORMAT=ADS\r\n: ", {26}},
        RowCase{"R27PositionSet", "se -p 55 40 12 N\r\n: ", {27}},
        RowCase{"R28GeneratorSet", "se -g 1 2\r\nERROR 12: no\r\n: ", {28}},
        RowCase{"R29AntennaVoltage", "se -f 1\r\n: ", {29}},
        RowCase{"R30Routing", "ro\r\n10 0\r\n: ", {30}},
        RowCase{"R31UploadEcho", "tr 26121401.out -b 3\r\n", {31}},
        RowCase{"R32EgcListing", "ls egc.*\r\nEGC.1\r\n: ", {32}},
        RowCase{"R33EgcLog", "st -e\r\nlog\r\n: ", {33}},
        RowCase{"R34EgcFetched", "ty EGC.1 -b\r\ntext\r\n: ", {34}},
        RowCase{"R35EgcDeletedAnyCase", "DEL EGC.1\r\n: ", {35}},
        RowCase{"R36InboxListing", "ls in.*\r\nIN.1\r\n: ", {36}},
        RowCase{"R37ReceiveLog", "st -r\r\nlog\r\n: ", {37}},
        RowCase{"R38MessageFetched", "ty IN.1 -b\r\ntext\r\n: ", {38}},
        RowCase{"R39MessageDeleted", "del in.1\r\n: ", {39}},
        RowCase{"R40UploadCheck", "ls 26121401.out\r\n26121401 out        3\r\n: ", {40}},
        RowCase{"R41PrintFetched", "type REPORT.TXT\r\ntext\r\n: ", {41}},
        RowCase{"R42Program0", "pg -d 0\r\nP0\r\n: ", {42}},
        RowCase{"R43Program1", "pg -d 1\r\nP1\r\n: ", {43}},
        RowCase{"R44Program2", "pg -d 2\r\nP2\r\n: ", {44}},
        RowCase{"R45Program3", "pg -d 3\r\nP3\r\n: ", {45}},
        RowCase{"R46Programs", "pg -d\r\nPrograms\r\n: ", {46}},
        RowCase{"R47MessageReporting", "rs\r\nON\r\n: ", {47}},
        RowCase{"R48LesList", "stat -n\r\n101\r\n: ", {48}},
        RowCase{"R49Restart", "\r\nStarting application program.\r\n: ", {49}},
        RowCase{"R50NatureOfDistress", "se -m?\r\n1\r\n: ", {50}},
        RowCase{"R51Option112", "se -m ALL_OCEANS\r\n101\r\n: ", {51}},
        RowCase{"R52EgcOnlyTransmitError", "tx 1 2\r\nERROR 250: EGC only\r\n: ", {52}},
        RowCase{"R52TransmitError", "tx 1 2\r\nERROR 101: failed\r\n: ", {-52}},
        RowCase{"StatusWithRestartRunsBoth", "st -w\r\nStarting application program.\r\n: ", {4, 49}},
        RowCase{"EchoIsCaseSensitive", "ST -W\r\nStatus\r\n: ", {}},
        RowCase{"EchoNeedsItsLineEnd", "st -wx\r\n: ", {}},
        RowCase{"LocalTimeWithoutBlankLine", "ti l\r\n12:00\r\n: ", {}},
        RowCase{"SendWithoutError", "tx 1 2\r\nOK\r\n: ", {}},
        RowCase{"OtherUploadName", "ls 26121402.out\r\n26121402 out        3\r\n: ", {}},
        RowCase{"UnknownReplyDropped", "hello\r\n: ", {}},
        RowCase{"EmptyReply", "", {}}),
    [](const ::testing::TestParamInfo<RowCase>& row) { return std::string(row.param.name); });

// `rows` names only rows 12 and 49 here; other rows that the same reply sets off are not part of
// the expectation.
struct GuardCase {
    const char* name;
    const char* reply;
    bool lesServicesRequested;
    std::vector<int> rows;
};

class ContentRowGuardTest : public DispatchTest, public ::testing::WithParamInterface<GuardCase> {};

TEST_P(ContentRowGuardTest, ActsOnlyOnTheTransceiversOwnText)
{
    // Set for each case, because row 12 needs both the request and the text, while row 49 needs no
    // request at all.
    Module1::gLesServicesRequested = GetParam().lesServicesRequested;
    ReplyDispatch::Dispatch(QString::fromLatin1(GetParam().reply));
    // A fetched message also belongs to its own command's row, as "ty IN.1 -b" runs row 38 above.
    // Filtering keeps that from hiding the question asked here, whether the text inside set off a
    // content row.
    std::vector<int> content;
    for (int r : ran) {
        if (r == 12 || r == 49)
            content.push_back(r);
    }
    EXPECT_EQ(content, GetParam().rows);
}

// The same line counts when it stands alone and is ignored behind a "ty" or "type" echo, where it
// is the content of a message, an EGC or a file. The three cases with a frequency in fetched text
// keep the request flag true, so the echo alone must stop row 12; FrequencyWithoutRequest covers
// the flag by itself.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContentRowGuardTest,
    ::testing::Values(
        GuardCase{"RestartUnsolicited", "\r\nStarting application program.\r\n: ", false, {49}},
        GuardCase{"RestartAnyLetterCase", "\r\nSTARTING APPLICATION PROGRAM.\r\n: ", false, {49}},
        GuardCase{"RestartInReceivedMessage", "ty IN.3 -b\r\nStarting application program.\r\n: ", false, {}},
        GuardCase{"RestartInReceivedEgc", "ty EGC.4 -b\r\nStarting application program.\r\n: ", false, {}},
        GuardCase{"RestartInPrintedFile", "type REPORT.TXT\r\nStarting application program.\r\n: ", false, {}},
        GuardCase{"LesServicesAnswer", "102 at Frequency 1537\r\n: ", true, {12}},
        GuardCase{"FrequencyWithoutRequest", "102 at Frequency 1537\r\n: ", false, {}},
        GuardCase{"FrequencyInReceivedMessage", "ty IN.3 -b\r\n102 at Frequency 1537\r\n: ", true, {}},
        GuardCase{"FrequencyInReceivedEgc", "ty EGC.3 -b\r\nat frequency 1537\r\n: ", true, {}},
        GuardCase{"FrequencyInPrintedFile", "type REPORT.TXT\r\n102 at Frequency 1537\r\n: ", true, {}}),
    [](const ::testing::TestParamInfo<GuardCase>& row) { return std::string(row.param.name); });

TEST_F(DispatchTest, RestartClearsTheSentItemsStillOnTheTransceiverOnlyForItsOwnText)
{
    // Goes first so that the empty list proves the point: the single "restarted|" entry checked
    // below can then come only from the second reply.
    ReplyDispatch::Dispatch(QStringLiteral("ty IN.3 -b\r\nStarting application program.\r\n: "));
    EXPECT_TRUE(sent.calls.isEmpty());
    ReplyDispatch::Dispatch(QStringLiteral("\r\nStarting application program.\r\n: "));
    EXPECT_EQ(sent.calls, QStringList{QStringLiteral("restarted|")});
}

// Text the link took apart from a reply reaches the rows that act on text
// wherever it stands, never a command's own rows, however it begins.
TEST_F(DispatchTest, UnaskedTextReachesOnlyTheRowsThatActWhereverItStands)
{
    // Opens the guards of rows 12 and 40 beforehand, so that a row staying quiet below is due to
    // the way the text was handed over and not to a closed guard.
    Module1::gLesServicesRequested = true;
    Module1::AddPendingUpload(QStringLiteral("26121401.out"), 3);
    // The text starts with a status echo and goes on with a listing of the pending upload. Through
    // Dispatch such echoes would pick rows 4 and 40; here neither runs and the result is false.
    EXPECT_FALSE(ReplyDispatch::DispatchUnasked(QStringLiteral("st -w\r\nStatus\r\n: ls 26121401.out\r\n: ")));
    EXPECT_FALSE(ReplyDispatch::DispatchUnasked(QStringLiteral("ty IN.3 -b\r\nStarting application program.\r\n: ")));
    EXPECT_TRUE(ran.empty());
    // Both content rows act although a command echo comes first. They run in row order, 12 before
    // 49, even though the restart line stands earlier in the text.
    EXPECT_TRUE(ReplyDispatch::DispatchUnasked(
        QStringLiteral("st -l\r\nStarting application program.\r\n: 102 at Frequency 1537\r\n: ")));
    EXPECT_EQ(ran, (std::vector<int> {12, 49}));
    EXPECT_EQ(sent.calls, QStringList {QStringLiteral("restarted|")});
    // The listing in the first text must not have settled the upload, so it is still waiting for
    // its real check.
    EXPECT_TRUE(Module1::IsTransferPending());
}

TEST_F(DispatchTest, LesServicesAnswerIsShownOncePerRequest)
{
    // The request is used up by the first answer. The second, identical reply finds the flag
    // cleared and runs nothing, which leaves a single 12 in `ran`.
    Module1::gLesServicesRequested = true;
    ReplyDispatch::Dispatch(QStringLiteral("102 at Frequency 1537\r\n: "));
    ReplyDispatch::Dispatch(QStringLiteral("102 at Frequency 1537\r\n: "));
    EXPECT_EQ(ran, std::vector<int>{12});
    EXPECT_FALSE(Module1::gLesServicesRequested);
}

TEST_F(DispatchTest, EchoAloneKeepsCollectingUnlessTheProgramsKindIsUnknown)
{
    // Set to idle before each bare echo, so LinkReceiving can only come from the dispatch that
    // follows. An echo with no body or prompt means that the rest of the reply is still to come,
    // and no parser may run on it.
    Module1::gLinkState = Module1::LinkIdle;
    ReplyDispatch::Dispatch(QStringLiteral("st -d\r\n"));
    EXPECT_EQ(Module1::gLinkState, Module1::LinkReceiving);
    Module1::gLinkState = Module1::LinkIdle;
    ReplyDispatch::Dispatch(QStringLiteral("pg -d\r\n"));
    EXPECT_EQ(Module1::gLinkState, Module1::LinkReceiving);
    EXPECT_TRUE(ran.empty());

    // The report kind picks the parser for a complete reply: 1 takes the first (see R46Programs),
    // 2 the alternate, and 0 neither. Two dispatches therefore leave just -46, and the link stays
    // idle because both replies were complete.
    Module1::gLinkState = Module1::LinkIdle;
    Module1::gPosReportKind = 2;
    ReplyDispatch::Dispatch(QStringLiteral("pg -d\r\nPrograms\r\n: "));
    Module1::gPosReportKind = 0;
    ReplyDispatch::Dispatch(QStringLiteral("pg -d\r\nPrograms\r\n: "));
    EXPECT_EQ(ran, std::vector<int>{-46});
    EXPECT_EQ(Module1::gLinkState, Module1::LinkIdle);
}

TEST_F(DispatchTest, LatestDistressFlagIsClearedWhetherOrNotItWasSet)
{
    // Relies on the reset having left the request flag unset: the echo matches row 3, yet its
    // parser stays quiet. Once the flag is set, the same reply runs the row and uses the flag up.
    ReplyDispatch::Dispatch(QStringLiteral("st -a\r\nx\r\n: "));
    EXPECT_TRUE(ran.empty());
    Module1::gLatestDistressRequested = true;
    ReplyDispatch::Dispatch(QStringLiteral("st -a\r\nx\r\n: "));
    EXPECT_EQ(ran, std::vector<int>{3});
    EXPECT_FALSE(Module1::gLatestDistressRequested);
}

TEST_F(DispatchTest, LocalTimeSetsThePcClockOnlyWhenAskedTo)
{
    // The reply is the one that runs row 16 under mode 2, so only the mode can be what holds the
    // parser back.
    Module1::gSetPcTimeMode = 1;
    ReplyDispatch::Dispatch(QStringLiteral("ti l\r\n\r\n12:00\r\n: "));
    EXPECT_TRUE(ran.empty());
}

TEST_F(DispatchTest, GpsStatusReplyRetitlesAndShowsTheAskedWindow)
{
    // With no request made, the open status window is merely retitled, and WaitForm is left alone
    // although it is showing too.
    visible = {QStringLiteral("GPSStatusForm"), QStringLiteral("WaitForm")};
    ReplyDispatch::Dispatch(QStringLiteral("ru -g\r\nOK\r\n: "));
    EXPECT_EQ(actions, QStringList{QStringLiteral("GPSStatusForm: GPS Status Updating...")});

    actions.clear();
    // Now the window was asked for and is not open: the wait box goes first, then the window is
    // shown. The flag is cleared, so a later status reply does not bring the window up again.
    Module1::gShowGpsStatus = true;
    visible = {QStringLiteral("WaitForm")};
    ReplyDispatch::Dispatch(QStringLiteral("ru -g\r\nOK\r\n: "));
    EXPECT_EQ(actions, (QStringList{QStringLiteral("hide WaitForm"), QStringLiteral("show GPSStatusForm")}));
    EXPECT_FALSE(Module1::gShowGpsStatus);
}

TEST_F(DispatchTest, GeneratorReplyAddsThePendingDistressAlert)
{
    // The flag says that an alert is waiting and the status travels with it, ending up as the 2 in
    // "addDistressAlert|2".
    Module1::gSession->setAddDistressAlertToOutbox(true);
    Module1::gSession->setDistressAlertStatus(2);
    ReplyDispatch::Dispatch(QStringLiteral("se -g\r\nx\r\n: "));
    EXPECT_EQ(sent.calls, QStringList{QStringLiteral("addDistressAlert|2")});
    EXPECT_EQ(view.events, QStringList{QStringLiteral("showSentItems")});
    EXPECT_FALSE(Module1::gSession->AddDistressAlertToOutbox());
    // The first reply cleared the flag, so repeating it must neither add a second alert nor switch
    // the view again. Both counts stay at 1.
    ReplyDispatch::Dispatch(QStringLiteral("se -g\r\nx\r\n: "));
    EXPECT_EQ(sent.calls.size(), 1);
    EXPECT_EQ(view.events.size(), 1);
}

TEST_F(DispatchTest, PositionReplyShowsOrRefreshesTheAskedWindow)
{
    // Neither asked for nor open, so the position window is not touched.
    ReplyDispatch::Dispatch(QStringLiteral("se -p\r\nx\r\n: "));
    EXPECT_TRUE(actions.isEmpty());

    // A request hides the wait box, shows the window and then refreshes it, in that order.
    Module1::gPositionInfoRequested = true;
    visible = {QStringLiteral("WaitForm")};
    ReplyDispatch::Dispatch(QStringLiteral("se -p\r\nx\r\n: "));
    EXPECT_EQ(actions, (QStringList{QStringLiteral("hide WaitForm"), QStringLiteral("show PositionForm"),
                                    QStringLiteral("refresh PositionForm")}));
    actions.clear();
    // The request is used up and the window is already open, so what remains is the refresh.
    ReplyDispatch::Dispatch(QStringLiteral("se -p\r\nx\r\n: "));
    EXPECT_EQ(actions, QStringList{QStringLiteral("refresh PositionForm")});
}

TEST_F(DispatchTest, BusyBoxesAndWindowsOfTheOwnRows)
{
    // All three replies write to one log, so the expected list also fixes their order. The second
    // "hide WaitForm" belongs there even though the first reply has already hidden that box.
    visible = {QStringLiteral("WaitForm"), QStringLiteral("PleaseWait")};
    ReplyDispatch::Dispatch(QStringLiteral("st -g\r\n1\r\n: "));
    ReplyDispatch::Dispatch(QStringLiteral("se -p 55 40\r\n: "));
    ReplyDispatch::Dispatch(QStringLiteral("print kestprnt.txt -d\r\n: "));
    EXPECT_EQ(actions, (QStringList{QStringLiteral("hide WaitForm"), QStringLiteral("show ENIDForm"),
                                    QStringLiteral("hide PleaseWait"), QStringLiteral("hide WaitForm")}));
}

TEST_F(DispatchTest, EgcListingOpensTransferAndQueuesTheLog)
{
    QStringList decoded;
    // The fake listing keeps each text it is given and returns true, meaning there is something to
    // fetch. The size of `decoded` thus counts how often a listing was really taken.
    egcs.take = [&](const QString& r) {
        decoded << r;
        return true;
    };
    ReplyDispatch::Dispatch(QStringLiteral("ls egc.*\r\nEGC.1\r\n: "));
    EXPECT_TRUE(Module1::gSession->ProcessingEgcs());
    EXPECT_TRUE(LinkTimers::IsEgcWatchdogRunning());
    // Taking the listing queues the request for the EGC log, exactly once; the second listing must
    // not add another.
    EXPECT_EQ(Module1::gCommandQueue, QStringLiteral("st -e\r\n"));
    EXPECT_EQ(decoded.size(), 1);

    // A second listing while the transfer runs is ignored entirely: its
    // watchdog is not restarted either.
    clock.advance(LinkTimers::kWatchdogMs - 1);
    ReplyDispatch::Dispatch(QStringLiteral("ls egc.*\r\nEGC.1\r\n: "));
    EXPECT_EQ(decoded.size(), 1);
    EXPECT_TRUE(actions.isEmpty());
    EXPECT_EQ(Module1::gCommandQueue, QStringLiteral("st -e\r\n"));
    // Brings the time since the first listing to exactly kWatchdogMs. Had the second listing
    // restarted the watchdog, only 1 ms would have passed and it would still be running after the
    // check.
    clock.advance(1);
    LinkTimers::CheckWatchdogs();
    EXPECT_FALSE(LinkTimers::IsEgcWatchdogRunning());
}

TEST_F(DispatchTest, EgcListingWithNothingNewClosesTheTransferAgain)
{
    // False means that nothing in the listing needs fetching. The transfer must not stay open
    // then, as no later reply would end it, and the log is not asked for either.
    egcs.take = [](const QString&) { return false; };
    ReplyDispatch::Dispatch(QStringLiteral("ls egc.*\r\n: "));
    EXPECT_FALSE(Module1::gSession->ProcessingEgcs());
    EXPECT_FALSE(LinkTimers::IsEgcWatchdogRunning());
    EXPECT_TRUE(actions.isEmpty());
    EXPECT_TRUE(Module1::gCommandQueue.isEmpty());
}

// `firstReply` answers one deletion while `otherDeletion` is still queued; `otherDeletion` later
// serves as the last one. `egc` chooses which of the two transfers is running.
struct TransferEndCase {
    const char* name;
    const char* firstReply;
    const char* otherDeletion;
    bool egc;
};

class TransferEndTest : public DispatchTest, public ::testing::WithParamInterface<TransferEndCase> {};

TEST_P(TransferEndTest, EndsWithTheReplyToTheLastQueuedDeletion)
{
    const TransferEndCase& c = GetParam();
    // Lambdas, so that each check reads the session and the timers afresh after every dispatch.
    auto running = [&] { return c.egc ? Module1::gSession->ProcessingEgcs() : Module1::gSession->ProcessingMsgs(); };
    auto watchdog = [&] {
        return c.egc ? LinkTimers::IsEgcWatchdogRunning() : LinkTimers::IsMessageWatchdogRunning();
    };
    // Exactly one of the two transfers runs, and its own watchdog is started by hand because no
    // listing is dispatched here.
    Module1::gSession->setProcessingEgcs(c.egc);
    Module1::gSession->setProcessingMsgs(!c.egc);
    if (c.egc)
        LinkTimers::StartEgcWatchdog();
    else
        LinkTimers::StartMessageWatchdog();
    // Another deletion still waits in the queue, so the reply to the first must end nothing. For
    // the inbox case, "del in.3" is answered while "del IN.4" is queued, and both transfer and
    // watchdog go on.
    Module1::gCommandQueue = QString::fromLatin1(c.otherDeletion) + QStringLiteral("\r\n");
    ReplyDispatch::Dispatch(QString::fromLatin1(c.firstReply));
    EXPECT_TRUE(running());
    EXPECT_TRUE(watchdog());
    EXPECT_TRUE(actions.isEmpty());

    // Emptied by hand, as if the link had sent the last command. The reply to that deletion finds
    // no further one queued and closes the transfer with its watchdog.
    Module1::gCommandQueue.clear();
    ReplyDispatch::Dispatch(QString::fromLatin1(c.otherDeletion) + QStringLiteral("\r\n: "));
    EXPECT_FALSE(running());
    EXPECT_FALSE(watchdog());
    EXPECT_TRUE(actions.isEmpty());
}

// Each case mixes upper and lower case between the two deletions, so a queued one has to be
// recognised whichever way it is written.
INSTANTIATE_TEST_SUITE_P(Cases, TransferEndTest,
                         ::testing::Values(TransferEndCase{"Inbox", "del in.3\r\n: ", "del IN.4", false},
                                           TransferEndCase{"Egc", "del EGC.3\r\n: ", "del egc.4", true}),
                         [](const ::testing::TestParamInfo<TransferEndCase>& row) { return std::string(row.param.name); });

TEST_F(DispatchTest, InboxListingOpensTransferOnlyOnce)
{
    // The first listing opens the transfer and the second arrives while it runs, so row 36 is
    // recorded once and not twice.
    ReplyDispatch::Dispatch(QStringLiteral("ls in.*\r\nIN.1\r\n: "));
    ReplyDispatch::Dispatch(QStringLiteral("ls in.*\r\nIN.1\r\n: "));
    EXPECT_TRUE(Module1::gSession->ProcessingMsgs());
    EXPECT_TRUE(LinkTimers::IsMessageWatchdogRunning());
    EXPECT_EQ(ran, std::vector<int>{36});
}

class UploadCheckTest : public DispatchTest {
protected:
    void SetUp() override
    {
        // Has to come first: it resets the very state that the two uploads are then added to.
        DispatchTest::SetUp();
        Module1::AddPendingUpload(QStringLiteral("26121401.out"), 120);
        Module1::AddPendingUpload(QStringLiteral("26121402.out"), 80);
    }
    // `checked` is the whole call log of the sent items, so failure notices appear in it beside
    // the size checks.
    QStringList& checked = sent.calls;
    // The answer the fake gives to a size check; left alone, it lets the check pass.
    bool& sizeMatches = sent.uploadsMatch;
};

TEST_F(UploadCheckTest, EachListingIsCheckedAgainstItsOwnUpload)
{
    // Answers the upload that was added second, so taking the oldest one instead would show up as
    // the wrong name and size. The check gets the size recorded for that name, 80, and a passed
    // upload leaves the list while the other stays.
    ReplyDispatch::Dispatch(QStringLiteral("ls 26121402.out\r\n26121402 out       80\r\n: "));
    EXPECT_EQ(checked, QStringList{QStringLiteral("uploadedSizeMatches|26121402.out|80")});
    EXPECT_EQ(Module1::FindPendingUpload(QStringLiteral("26121402.out")), nullptr);
    ASSERT_NE(Module1::FindPendingUpload(QStringLiteral("26121401.out")), nullptr);
    EXPECT_TRUE(Module1::gCommandQueue.isEmpty());
    EXPECT_EQ(Module1::gErrorQueue->Count(), 0);

    ReplyDispatch::Dispatch(QStringLiteral("ls 26121401.out\r\n26121401 out      120\r\n: "));
    EXPECT_EQ(checked.last(), QStringLiteral("uploadedSizeMatches|26121401.out|120"));
    // Both uploads have been checked and removed, so nothing is pending any more.
    EXPECT_FALSE(Module1::IsTransferPending());
}

// Fault guarded: the send line of a file the transceiver did not get whole
// went all the same, and its notices showed it sent.
TEST_F(UploadCheckTest, WrongSizeClosesOutTheSendAndDeletesTheFileOnTheTransceiver)
{
    // Decides the outcome of the check; the 99 in the reply just makes the listing look the part
    // against the recorded 120.
    sizeMatches = false;
    // The unrelated "st -w" stands behind the send line to show that only the failed file's
    // command is taken out.
    Module1::gCommandQueue = QStringLiteral("tx 26121401.out -c 102 -s 0 -t 0 -l 0\r\nst -w\r\n");
    ReplyDispatch::Dispatch(QStringLiteral("ls 26121401.out\r\n26121401 out       99\r\n: "));
    // The search gives a position, so zero or more means that the message is in the error queue.
    EXPECT_GE(Module1::gErrorQueue->Seekelement(
                  QStringLiteral("Error: The message '26121401.out' was not sent: the transceiver did not get all "
                                 "of its text. Please send it again.")),
              0);
    EXPECT_TRUE(checked.contains(QStringLiteral("transmissionFailed|26121401.out|")));
    // The send line is gone, "st -w" has kept its place and the deletion is added at the end.
    EXPECT_EQ(Module1::gCommandQueue, QStringLiteral("st -w\r\ndel 26121401.out\r\n"));
    EXPECT_EQ(Module1::FindPendingUpload(QStringLiteral("26121401.out")), nullptr);
    EXPECT_NE(Module1::FindPendingUpload(QStringLiteral("26121402.out")), nullptr);
}

TEST_F(UploadCheckTest, ListingOfAnUnknownNameTouchesNoUpload)
{
    // The echo has the form of an upload check, but the name matches no pending upload: no size is
    // asked for and both entries stay.
    ReplyDispatch::Dispatch(QStringLiteral("ls 26121409.out\r\n: "));
    EXPECT_TRUE(checked.isEmpty());
    EXPECT_EQ(Module1::gPendingUploads.size(), 2);
}

TEST_F(DispatchTest, FailingParserStopsNeitherTheOtherRowsNorTheLink)
{
    // Replaces the recorder of row 4, which runs before row 49 on a reply matching both. The
    // exception must be caught inside Dispatch, or 49 would never be recorded and the test itself
    // would fail.
    ReplyDispatch::setHandler(ReplyDispatch::Row::StW, [](const QString&) { throw std::runtime_error("bad reply"); });
    ReplyDispatch::Dispatch(QStringLiteral("st -w\r\nStarting application program.\r\n: "));
    EXPECT_EQ(ran, std::vector<int>{49});
}

TEST_F(DispatchTest, UnpluggedRowDoesNothing)
{
    // Removes every parser, including those from SetUp. Dispatch must then pass over a matching
    // row that has none, without calling an empty function, and leave the link idle.
    ReplyDispatch::clearHandlers();
    EXPECT_FALSE(ReplyDispatch::hasHandler(ReplyDispatch::Row::StW));
    ReplyDispatch::Dispatch(QStringLiteral("st -w\r\nStatus\r\n: "));
    EXPECT_TRUE(actions.isEmpty());
    EXPECT_EQ(Module1::gLinkState, Module1::LinkIdle);
}

} // namespace
