// The reporting requests, the ADS probe and the program buttons.
#include "core/MessageQueue.h"
#include "link/OperatorRequests.h"
#include "platform/MessageBoxes.h"
#include "reporting/ReportingActions.h"
#include "reporting/ReportingFixture.h"
#include "reporting/ReportingRequests.h"

namespace {

using reporting_testing::ReportingTest;
using reporting_testing::queuedLines;
using Reporting::Flavour;

// Calls the request and button functions and checks the exact command lines they leave in
// Module1::gCommandQueue, along with the windows, message boxes and panel fields they change. A
// request queues its lines and raises the WaitForm; a test then either hands a reply to
// ReplyDispatch::Dispatch or reports turns through OperatorRequests::lineSent and checks the next
// step. The queue, gPosReportKind, gDnidListTarget and the two Reporting panels are shared state,
// so tests clear the queue between steps to see the lines of one step alone. Program numbers
// passed to the actions start at 1, while panels and command lines count from 0.
class RequestsTest : public ReportingTest {};

TEST_F(RequestsTest, PuRequestQueuesEvenWhenAlreadyQueued)
{
    // One "pg -d" waits in the queue before the request, so the expected list holds it twice: the
    // request adds its own copy instead of relying on the waiting one.
    Module1::QueueCommand(QStringLiteral("pg -d"), false, false);
    Module1::RequestPUSettings();
    EXPECT_EQ(queuedLines(), (QStringList {QStringLiteral("pg -d"), QStringLiteral("pg -d"),
                                           QStringLiteral("se -z posformat=pu")}));
    // Kind 2 stands for PU and 1 for ADS; it steers the later "pg -d" reply, whose echo is the
    // same for both.
    EXPECT_EQ(Module1::gPosReportKind, 2);
    EXPECT_EQ(windows.captions.value(QStringLiteral("WaitForm")), QStringLiteral("Getting PU Settings..."));
}

TEST_F(RequestsTest, OfflineRequestOpensTheWindowWithoutActions)
{
    // Without a connection no reply can come, so the request must open the window itself instead
    // of queueing lines and leaving a busy box up.
    Module1::gSession->setMesConnected(false);
    Module1::RequestPUSettings();
    EXPECT_TRUE(Module1::gCommandQueue.isEmpty());
    EXPECT_TRUE(windows.isVisible(QStringLiteral("PUReportingForm")));
    EXPECT_EQ(Module1::gPosReportKind, 0);
    for (const Reporting::Program& p : Reporting::panel(Flavour::PU).programs)
        EXPECT_FALSE(p.startShown || p.stopShown || p.deleteShown || p.newShown);
    // The ADS panel keeps its New button: going offline through the PU request hides the actions
    // of the PU panel alone.
    EXPECT_TRUE(Reporting::panel(Flavour::ADS).programs[0].newShown);
}

TEST_F(RequestsTest, AdsProbeWithSupportAsksForThePrograms)
{
    Module1::RequestADSSettings();
    // The first line sets the format, the second asks which format is now in force. The blank at
    // the end of "se -z " is part of the line, and the comparison is exact.
    EXPECT_EQ(queuedLines(), (QStringList {QStringLiteral("se -z POSFORMAT=ADS"), QStringLiteral("se -z ")}));
    Module1::gCommandQueue.clear();
    // The answer names the format in capitals, which counts as support. Just then is the program
    // list asked for, so the queue holds "pg -d" and nothing else.
    ReplyDispatch::Dispatch(QStringLiteral("se -z \r\nPOSFORMAT=ADS\r\n: "));
    EXPECT_EQ(queuedLines(), QStringList{QStringLiteral("pg -d")});
    EXPECT_EQ(Module1::gPosReportKind, 1);
    // The box stays up because the answer to "pg -d" is still awaited.
    EXPECT_TRUE(windows.isVisible(QStringLiteral("WaitForm")));
}

TEST_F(RequestsTest, AdsProbeWithoutSupportFallsBackToPu)
{
    Module1::RequestADSSettings();
    Module1::gCommandQueue.clear();
    // The same reply as in the supported case except for the lower-case "posformat=ads", which is
    // taken as no support. A comparison that ignored case would break this distinction.
    ReplyDispatch::Dispatch(QStringLiteral("se -z \r\nposformat=ads\r\n: "));
    EXPECT_TRUE(Module1::gCommandQueue.isEmpty());
    EXPECT_EQ(Module1::gPosReportKind, 2);
    // The default of true makes the check fail if the menu item was never touched, so the fallback
    // has to hide it explicitly.
    EXPECT_FALSE(view.menuVisible.value(QStringLiteral("DNIDADSPositionReporting"), true));
    EXPECT_TRUE(windows.isVisible(QStringLiteral("MsgAdsNotSupportedForm")));
    EXPECT_FALSE(windows.isVisible(QStringLiteral("WaitForm")));
}

TEST_F(RequestsTest, DnidRequestRetargetsTheList)
{
    // Starts from the target of the ADS program window, so that the reset to 0, the DNID List
    // window, can be seen. A target left over from New would send the reply to the wrong window.
    Module1::gDnidListTarget = 2;
    Module1::RequestDnids();
    EXPECT_EQ(Module1::gDnidListTarget, 0);
    EXPECT_EQ(queuedLines(), QStringList{QStringLiteral("st -d")});
    EXPECT_EQ(windows.captions.value(QStringLiteral("WaitForm")), QStringLiteral("Getting DNIDs..."));

    Module1::gSession->setMesConnected(false);
    // The "st -d" of the connected request is still queued and would hide whether the offline
    // request adds one.
    Module1::gCommandQueue.clear();
    Module1::RequestDnids();
    EXPECT_TRUE(Module1::gCommandQueue.isEmpty());
    EXPECT_TRUE(windows.isVisible(QStringLiteral("DNIDForm")));
}

// Gives the four programs of both panels fixed type texts, because the actions decide by that text
// whether a program is local or remote. Programs 1 and 2 are local, 4 is remote, and 3 matches
// neither.
class ActionsTest : public ReportingTest {
protected:
    void SetUp() override
    {
        ReportingTest::SetUp();
        for (Flavour f : {Flavour::PU, Flavour::ADS}) {
            auto& programs = Reporting::panel(f).programs;
            // The blank at the end belongs to the text: the PU reply fills the window with "Type:
            // PU-Local " in the same form.
            programs[0].type = QStringLiteral("Type: PU-Local ");
            programs[1].type = QStringLiteral("Type: Local ");
            programs[2].type = QStringLiteral("Type: local");
            programs[3].type = QStringLiteral("Type: PU-Remote");
        }
    }
};

TEST_F(ActionsTest, DeleteAsksAndQueuesOnlyOnOk)
{
    // The answer has to be scripted before the call, since deleteProgram goes on with it as soon
    // as the box returns.
    boxes.answer(platform::MbResultCancel);
    ReportingActions::deleteProgram(Flavour::PU, 2);
    EXPECT_TRUE(Module1::gCommandQueue.isEmpty());
    // Stops the test here if no box was shown, because the next lines read shown[0].
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Do you want to delete Program 2?"));
    EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("Delete Confimation"));

    boxes.answer(platform::MbResultOk);
    ReportingActions::deleteProgram(Flavour::PU, 2);
    // Program 2 becomes "pg -c 1" on the line. The two lines after it read the PU list again,
    // which is how the PU window learns of the deletion.
    EXPECT_EQ(queuedLines(), (QStringList {QStringLiteral("pg -c 1"), QStringLiteral("pg -d"),
                                           QStringLiteral("se -z posformat=pu")}));
}

TEST_F(ActionsTest, AdsDeleteClosesTheProgramLocally)
{
    // An entry is filled in first, so that its clearing can be told from a field that was empty
    // all along.
    Reporting::panel(Flavour::ADS).programs[1].entries[0].les = QStringLiteral("012");
    ReportingActions::deleteProgram(Flavour::ADS, 2);
    // Unlike the PU window, the ADS one does not read the list again after a delete. The panel
    // therefore has to be set to closed on the spot, or it would go on showing the deleted
    // program.
    EXPECT_EQ(queuedLines(), QStringList{QStringLiteral("pg -c 1")});
    const Reporting::Program& p = Reporting::panel(Flavour::ADS).programs[1];
    EXPECT_EQ(p.type, QStringLiteral("Type: Closed"));
    EXPECT_TRUE(p.status.isEmpty());
    EXPECT_TRUE(p.entries[0].les.isEmpty());
    // A closed program offers New and none of the other three buttons.
    EXPECT_TRUE(p.newShown);
    EXPECT_FALSE(p.deleteShown || p.startShown || p.stopShown);
}

TEST_F(ActionsTest, RemoteProgramIsRefused)
{
    // Program 4 has the type "Type: PU-Remote" from SetUp. The refusal comes before anything is
    // queued, and its text names the action that was asked for.
    ReportingActions::deleteProgram(Flavour::PU, 4);
    ReportingActions::startProgram(Flavour::ADS, 4);
    EXPECT_EQ(boxes.texts(), (QStringList {QStringLiteral("You are not allowed to DELETE a Remote Program!"),
                                           QStringLiteral("You are not allowed to START a Remote Program!")}));
    EXPECT_TRUE(Module1::gCommandQueue.isEmpty());
    // The status keeps its bare "Status:", so a refused start does not look like a started
    // program.
    EXPECT_EQ(Reporting::panel(Flavour::ADS).programs[3].status, QStringLiteral("Status:"));
}

TEST_F(ActionsTest, LabelsChangeOnlyForAQueuedCommand)
{
    // "local" in lower case is neither local nor remote: nothing is queued.
    ReportingActions::startProgram(Flavour::ADS, 3);
    EXPECT_TRUE(Module1::gCommandQueue.isEmpty());
    EXPECT_EQ(Reporting::panel(Flavour::ADS).programs[2].status, QStringLiteral("Status:"));

    // Program 2 is "Type: Local ", so the start is queued as "pg -i 1,P". The label and the
    // buttons change with the queueing, without waiting for a reply.
    ReportingActions::startProgram(Flavour::ADS, 2);
    EXPECT_EQ(queuedLines(), QStringList{QStringLiteral("pg -i 1,P")});
    EXPECT_EQ(Reporting::panel(Flavour::ADS).programs[1].status, QStringLiteral("Status: Started"));
    EXPECT_FALSE(Reporting::panel(Flavour::ADS).programs[1].startShown);
    EXPECT_TRUE(Reporting::panel(Flavour::ADS).programs[1].stopShown);
}

TEST_F(ActionsTest, PuStartAndStopReadAgainByProgram)
{
    ReportingActions::startProgram(Flavour::PU, 3); // neither local nor remote: read again all the same
    // No "pg -i" line appears, yet the two reading lines do. The same start in the ADS window
    // queues nothing at all.
    EXPECT_EQ(queuedLines(), (QStringList {QStringLiteral("pg -d"), QStringLiteral("se -z posformat=pu")}));
    Module1::gCommandQueue.clear();
    ReportingActions::stopProgram(Flavour::PU, 1);
    EXPECT_EQ(queuedLines(), (QStringList {QStringLiteral("pg -s 0"), QStringLiteral("pg -d"),
                                           QStringLiteral("se -z posformat=pu")}));

    // Program 4 of the PU window stops without reading again; a remote one is refused and unchanged.
    Module1::gCommandQueue.clear();
    // SetUp made Program 4 remote; it has to be local here, or the stop would be refused before
    // the missing reread could be seen.
    Reporting::panel(Flavour::PU).programs[3].type = QStringLiteral("Type: PU-Local ");
    ReportingActions::stopProgram(Flavour::PU, 4);
    EXPECT_EQ(queuedLines(), QStringList{QStringLiteral("pg -s 3")});
    // With no reread to refresh it, the status text is set by the action itself.
    EXPECT_EQ(Reporting::panel(Flavour::PU).programs[3].status, QStringLiteral("Status: Stopped"));
}

TEST_F(ActionsTest, NewAndStatus)
{
    ReportingActions::newProgram(Flavour::ADS);
    // New records which program window gets the DNID list, 2 for ADS and 1 for PU, and then queues
    // "st -d". The reply looks at this target when it arrives.
    EXPECT_EQ(Module1::gDnidListTarget, 2);
    ReportingActions::programStatus(Flavour::PU, 4);
    // The status of Program 4 is asked as "pg -d 3". The number after "pg -d" is what tells it
    // from the request for the whole list.
    EXPECT_EQ(queuedLines(), (QStringList {QStringLiteral("st -d"), QStringLiteral("pg -d 3")}));
    EXPECT_EQ(windows.captions.value(QStringLiteral("WaitForm")), QStringLiteral("Getting Program Status..."));

    // Without a connection only New acts.
    Module1::gSession->setMesConnected(false);
    Module1::gCommandQueue.clear();
    ReportingActions::programStatus(Flavour::PU, 1);
    ReportingActions::deleteProgram(Flavour::PU, 1);
    ReportingActions::newProgram(Flavour::PU);
    // Three calls leave one line: status and delete queue nothing while offline, and New still
    // asks for the DNIDs.
    EXPECT_EQ(queuedLines(), QStringList{QStringLiteral("st -d")});
    EXPECT_EQ(Module1::gDnidListTarget, 1);
}

// Both ways of asking for the DNID list wait behind the busy box: a turn of
// "st -d" that ends without its whole answer asks once more; after a second
// such turn the box goes and the operator is told.
struct DnidAskCase {
    const char* name;
    // A plain function pointer; the lambdas in the table convert to it because they capture
    // nothing.
    void (*request)();
};

// GoogleTest finds this by argument type and prints the case name in messages; without it the
// struct would appear as raw bytes.
void PrintTo(const DnidAskCase& c, std::ostream* os)
{
    *os << c.name;
}

class DnidAskedAgainTest : public ReportingTest, public ::testing::WithParamInterface<DnidAskCase> {
protected:
    // The link sent "st -d" and went on without its whole answer.
    static void turnWithoutAnswer()
    {
        // No reply is dispatched between the two calls. The first starts the turn of "st -d", and
        // the empty line then ends it unanswered.
        OperatorRequests::lineSent(QStringLiteral("st -d"));
        OperatorRequests::lineSent(QString());
    }
};

TEST_P(DnidAskedAgainTest, AskedOnceMoreThenTheOperatorIsTold)
{
    GetParam().request();
    ASSERT_TRUE(windows.isVisible(QStringLiteral("WaitForm")));
    // Drops the line of the request itself, so the "st -d" found afterwards can come just from the
    // repeat.
    Module1::gCommandQueue.clear();
    turnWithoutAnswer();
    EXPECT_EQ(queuedLines(), QStringList {QStringLiteral("st -d")});
    EXPECT_TRUE(windows.isVisible(QStringLiteral("WaitForm")));
    turnWithoutAnswer();
    EXPECT_FALSE(windows.isVisible(QStringLiteral("WaitForm")));
    ASSERT_EQ(Module1::gErrorQueue->Count(), 1);
    // The expected text is built with the same function the program uses, so the test pins which
    // request is named and not the wording.
    EXPECT_EQ(Module1::gErrorQueue->Dequeue().toString(), OperatorRequests::notAnsweredText(QStringLiteral("the DNID list")));
}

// The two ways in leave different targets, 0 from the menu and 1 from New for PU, but the repeat
// and the final message have to be the same.
INSTANTIATE_TEST_SUITE_P(Requests, DnidAskedAgainTest,
                         ::testing::Values(DnidAskCase {"DnidMenu", [] { Module1::RequestDnids(); }},
                                           DnidAskCase {"NewPuProgram", [] { ReportingActions::newProgram(Flavour::PU); }}),
                         [](const auto& row) { return std::string(row.param.name); });

// The PU and ADS settings behind their busy box: each line the box waits for,
// its answer cut twice, is asked once more, then the box goes and the
// operator is told (it stayed up until Esc).
struct SettingsAskCase {
    const char* name;
    void (*request)();
    // The command line whose turn ends unanswered, exactly as it is queued, including the blank at
    // the end of "se -z ".
    const char* line;
    // The words that notAnsweredText puts into the message for the operator.
    const char* what;
};

void PrintTo(const SettingsAskCase& c, std::ostream* os)
{
    *os << c.name;
}

class SettingsAskedAgainTest : public ReportingTest, public ::testing::WithParamInterface<SettingsAskCase> {};

TEST_P(SettingsAskedAgainTest, AskedOnceMoreThenTheOperatorIsTold)
{
    const SettingsAskCase& c = GetParam();
    const QString line = QString::fromLatin1(c.line);
    c.request();
    ASSERT_TRUE(windows.isVisible(QStringLiteral("WaitForm")));
    Module1::gCommandQueue.clear();
    // Turn 0 must bring the repeat and keep the box; turn 1 must give up. The checks inside the
    // loop are limited to turn 0 because the box is gone after the second.
    for (int turn = 0; turn < 2; ++turn) {
        OperatorRequests::lineSent(line);
        OperatorRequests::lineSent(QString());
        if (turn == 0) {
            // Just the unanswered line is repeated, not the whole request: for PuPrograms that is
            // "pg -d" without "se -z posformat=pu".
            EXPECT_EQ(queuedLines(), QStringList {line});
            EXPECT_TRUE(windows.isVisible(QStringLiteral("WaitForm")));
        }
    }
    EXPECT_FALSE(windows.isVisible(QStringLiteral("WaitForm")));
    ASSERT_EQ(Module1::gErrorQueue->Count(), 1);
    EXPECT_EQ(Module1::gErrorQueue->Dequeue().toString(), OperatorRequests::notAnsweredText(QString::fromLatin1(c.what)));
}

INSTANTIATE_TEST_SUITE_P(
    Requests, SettingsAskedAgainTest,
    ::testing::Values(SettingsAskCase {"PuPrograms", [] { Module1::RequestPUSettings(); }, "pg -d", "the PU settings"},
                      SettingsAskCase {"AdsFormatQuery", [] { Module1::RequestADSSettings(); }, "se -z ",
                                       "the ADS settings"},
                      SettingsAskCase {"AdsPrograms",
                                       [] {
                                           Module1::RequestADSSettings();
                                           // Answers the format query with support first, which
                                           // moves the ADS request on to waiting for "pg -d". The
                                           // turns that follow then test that later stage.
                                           ReplyDispatch::Dispatch(QStringLiteral("se -z \r\nPOSFORMAT=ADS\r\n: "));
                                       },
                                       "pg -d", "the ADS settings"}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
