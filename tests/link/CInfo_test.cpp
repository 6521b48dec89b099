// The transceiver's notices in the reply to "st -l": what reaches the status
// bar, the info log, the deferred boxes and the command queue, and what the
// sent items are told.
#include "CountingSentItems.h"

#include "core/CConfiguration.h"
#include "core/MessageQueue.h"
#include "core/UsefullRoutines.h"
#include "link/CInfo.h"
#include "link/CSession.h"
#include "link/LinkState.h"
#include "link/SendNotices.h"
#include "link/StrayText.h"
#include "link/cInfoLog.h"
#include "shell/ProgramState.h"
#include "support/Fakes.h"
#include "support/QtPrinters.h"
#include "support/SeamFakes.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

using testing_support::DataFolderTest;

namespace {

const QString kStx(QChar(2));
const QString kEtx(QChar(3));

// A reply to "st -l" holding `notices` (lines joined by CR LF) and the prompt.
QString stL(const QString& notices)
{
    return QStringLiteral("st -l\r\n") + notices + QStringLiteral("\r\n: ");
}

class NoticeTest : public DataFolderTest {
protected:
    void SetUp() override
    {
        Module1::ResetProgramState();
        Module1::gConfiguration->DataPath = data.path();
    }
    void TearDown() override { Module1::ResetProgramState(); }
    void check(const QString& reply)
    {
        Module1::gInfo->CheckInfos(reply);
        Module1::gInfo->CheckErrors(reply);
    }
    // Deferred boxes in the order they were queued.
    QStringList boxes()
    {
        QStringList texts;
        while (Module1::gErrorQueue->Count() > 0)
            texts.append(Module1::gErrorQueue->Dequeue().toString());
        return texts;
    }
    // Info-log entries oldest first, as "kind|number|text".
    QStringList logged()
    {
        QStringList rows;
        for (const InfoLogEntry& e : Module1::gInfoLog->ReadInfoLog())
            rows.prepend(QStringLiteral("%1|%2|%3").arg(e.EntryType).arg(e.Number).arg(e.Text));
        return rows;
    }
    // The info-log view's rows as "kind|number|text" (the view makes the text
    // one line itself).
    QStringList viewRows() const
    {
        QStringList rows;
        for (const QString& row : view.infoRows) {
            const qsizetype textAt = row.indexOf(u'|', row.indexOf(u'|') + 1) + 1;
            rows.append(row.left(textAt) + InfoHandler::CleanInfoText(row.mid(textAt)));
        }
        return rows;
    }

    testing_support::FakeClock clock;
    testing_support::RecordingShellView shell;
    testing_support::RecordingLinkView view;
    testing_support::RecordingSentItems sent;
    QStringList& statusTexts = shell.statusTexts;
};

// ---- What each notice shows, logs, boxes and queues ---------------------------

struct NoticeCase {
    const char* name;
    QString reply;
    int mobileType;
    QString queuedBefore;
    QStringList status;
    QStringList log;
    QStringList boxes;
    QString queueAfter;
};

class NoticeTable : public NoticeTest, public ::testing::WithParamInterface<NoticeCase> {};

TEST_P(NoticeTable, ShowsLogsBoxesAndQueues)
{
    const NoticeCase& c = GetParam();
    Module1::gSession->setMobileType(c.mobileType);
    Module1::gCommandQueue = c.queuedBefore;
    check(c.reply);
    EXPECT_EQ(statusTexts, c.status);
    EXPECT_EQ(logged(), c.log);
    EXPECT_EQ(viewRows(), c.log) << "the view gets exactly what the log gets";
    EXPECT_EQ(boxes(), c.boxes);
    EXPECT_EQ(Module1::gCommandQueue, c.queueAfter);
}

const QString kInfo116 = QStringLiteral("INFO 116: Login required\r\nline two\r\nline three\r\nline four\r\nline five");

INSTANTIATE_TEST_SUITE_P(
    Notices, NoticeTable,
    ::testing::Values(
        NoticeCase {"Info111OnAMaritimeTransceiverIsBoxed", stL("INFO 111: Update position"), 2, "",
                    {"INFO 111: Update position"}, {"1|111|Update position"}, {"INFO 111: Update position"}, ""},
        NoticeCase {"Info111OnALandMobileIsNotBoxed", stL("INFO 111: Update position"), 1, "",
                    {"INFO 111: Update position"}, {"1|111|Update position"}, {}, ""},
        NoticeCase {"BlanksBeforeTheNumber", stL("INFO   80: Transmission failed."), 1, "",
                    {"INFO 80: Transmission failed."}, {"1|80|Transmission failed."},
                    {"INFO 80: Transmission failed."}, ""},
        NoticeCase {"ContinuationLinesBelongToTheNotice", stL(kInfo116), 1, "",
                    {"INFO 116: Login required line two line three line four line five"},
                    {"1|116|Login required line two line three line four line five"},
                    {"INFO 116: Login required\r\nline two\r\nline three\r\nline four\r\nline five"}, ""},
        NoticeCase {"InfoWithoutEndIsUnknown", "st -l\r\nINFO 30: cut short", 1, "",
                    {"INFO 000: Unknown Info(s)"}, {"1|0|Unknown Info(s)"}, {}, ""},
        NoticeCase {"InfoNumberOfLettersIsUnknownAndThePassGoesOn",
                    stL("INFO abc: garbled\r\nINFO 111: Update position"), 1, "",
                    {"INFO 0: Unknown info received from mobile", "INFO 111: Update position"},
                    {"1|0|Unknown info received from mobile", "1|111|Update position"}, {}, ""},
        NoticeCase {"Info393IsSilent", stL("INFO 393: Scanning"), 2, "", {}, {}, {}, ""},
        NoticeCase {"Info393StillBoxedOnAnAeroTransceiver", stL("INFO 393: Scanning"), 4, "", {}, {},
                    {"INFO 393: Scanning"}, ""},
        NoticeCase {"Info30AsksForTheStatus", stL("INFO 30: Logged in"), 1, "",
                    {"INFO 30: Logged in"}, {"1|30|Logged in"}, {"INFO 30: Logged in"}, "st -w\r\n"},
        NoticeCase {"Info30WithStatusQueryPending", stL("INFO 30: Logged in"), 1, "st -w\r\n",
                    {"INFO 30: Logged in"}, {"1|30|Logged in"}, {"INFO 30: Logged in"}, "st -w\r\n"},
        NoticeCase {"Info30LooksForTheQueryInItsOwnCase", stL("INFO 30: Logged in"), 1, "ST -W\r\n",
                    {"INFO 30: Logged in"}, {"1|30|Logged in"}, {"INFO 30: Logged in"}, "ST -W\r\nst -w\r\n"},
        NoticeCase {"Info221LooksForTheQueryInAnyCase", stL("INFO 221: Logged out"), 1, "ST -W\r\n",
                    {"INFO 221: Logged out"}, {"1|221|Logged out"}, {}, "ST -W\r\n"},
        NoticeCase {"Info119ReadsTheDistressGenerator", stL("INFO 119: Distress set-up changed"), 1, "",
                    {"INFO 119: Distress set-up changed"}, {"1|119|Distress set-up changed"},
                    {"INFO 119: Distress set-up changed"}, "se -g\r\n"},
        NoticeCase {"ErrorIsLoggedAndListedOnesBoxed", stL("ERROR 125: Bad argument"), 1, "",
                    {"ERROR 125: Bad argument"}, {"2|125|Bad argument"}, {"ERROR 125: Bad argument"}, ""},
        NoticeCase {"ErrorNotListedIsOnlyWritten", stL("ERROR 120: Not supported"), 1, "",
                    {"ERROR 120: Not supported"}, {"2|120|Not supported"}, {}, ""},
        NoticeCase {"ErrorNumberOfLettersIsBoxed", stL("ERROR xyz: garbled"), 1, "", {},
                    {"2|0|Unknown error received from mobile"}, {"Unknown error received from mobile: xyz"}, ""},
        NoticeCase {"InfoCutByARestartIsUnknown",
                    stL("INFO 81: Delivered\r\nFile OUT.002\r\nReference number:34002Starting application program."),
                    1, "", {"INFO 000: Unknown Info(s)"}, {"1|0|Unknown Info(s)"}, {}, ""},
        // Fault pinned: a naming notice that lost its head ran into the
        // reference number before it; the delivery was read with the naming
        // notice's words for its reference.
        NoticeCase {"InfoWithANamingNoticeRunIntoItIsUnknown",
                    stL("INFO 81: Delivered\r\nFile OUT.002\r\n"
                        "Reference number:382: Message stored as OUT.003 for transmission"),
                    1, "", {"INFO 000: Unknown Info(s)"}, {"1|0|Unknown Info(s)"}, {}, ""},
        // Fault pinned: a report notice cut by a restart queued the fetch and
        // deletion of a file named by the restart notice's first letters.
        NoticeCase {"ErrorCutByARestartIsUnknownAndFetchesNothing",
                    stL("ERROR 253: Report waiting in REPORT.0Starting application program."), 1, "",
                    {"ERROR 000: Unknown error(s) received from mobile"},
                    {"2|0|Unknown error(s) received from mobile"}, {}, ""},
        // Fault pinned: the prompt after the last notice lost its CR on the
        // line, and the notice before it, ended by the next one, was lost
        // with it.
        NoticeCase {"NoticeEndedByTheNextActsThoughThePromptLostItsLineEnd",
                    "st -l\r\nINFO 111: first\r\nINFO 111: second\n: ", 1, "",
                    {"INFO 111: first", "INFO 000: Unknown Info(s)"}, {"1|111|first", "1|0|Unknown Info(s)"}, {},
                    ""},
        NoticeCase {"ErrorWithoutEndIsUnknown", "st -l\r\nERROR 125: cut short", 1, "",
                    {"ERROR 000: Unknown error(s) received from mobile"},
                    {"2|0|Unknown error(s) received from mobile"}, {}, ""},
        NoticeCase {"Error253FetchesTheReportFile", stL("ERROR 253: Report waiting in REPORT.007"), 1, "",
                    {"ERROR 253: Report waiting in REPORT.007"}, {"2|253|Report waiting in REPORT.007"}, {},
                    "type REPORT.007\r\ndel REPORT.007\r\n"},
        NoticeCase {"InfosAndErrorsTogether",
                    stL("INFO 111: Update position\r\nERROR 125: Bad argument\r\nINFO 60: Logged in"), 1, "",
                    {"INFO 111: Update position", "INFO 60: Logged in", "ERROR 125: Bad argument"},
                    {"1|111|Update position", "1|60|Logged in", "2|125|Bad argument"},
                    {"INFO 60: Logged in", "ERROR 125: Bad argument"}, "st -w\r\n"},
        NoticeCase {"PromptBetweenInfosEndsOneAndTheNextIsRead",
                    "st -l\r\nINFO 111: first\r\n: \r\nINFO 111: second\r\n: ", 1, "",
                    {"INFO 111: first", "INFO 111: second"}, {"1|111|first", "1|111|second"}, {}, ""},
        NoticeCase {"PromptBetweenErrorsEndsThePassAsUnknown",
                    "st -l\r\nERROR 120: first\r\n: \r\nERROR 120: second\r\n: ", 1, "",
                    {"ERROR 000: Unknown error(s) received from mobile"},
                    {"2|0|Unknown error(s) received from mobile"}, {}, ""}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(NoticeTest, Info116IsBoxedOnlyOnceARun)
{
    check(stL(kInfo116));
    EXPECT_EQ(boxes().size(), 1);
    check(stL(kInfo116));
    EXPECT_TRUE(boxes().isEmpty());
    EXPECT_EQ(logged().size(), 2) << "every notice is still logged";
}

TEST_F(NoticeTest, ReplyWithoutNoticesChangesNothing)
{
    check(QStringLiteral("st -l\r\nNo infos\r\n: "));
    EXPECT_TRUE(statusTexts.isEmpty());
    EXPECT_TRUE(logged().isEmpty());
    EXPECT_TRUE(boxes().isEmpty());
}

// ---- The sent items follow the notices ---------------------------------------

struct SentItemsCase {
    const char* name;
    QString notice;
    QStringList expectedCalls;
};

class SentItemsTable : public NoticeTest, public ::testing::WithParamInterface<SentItemsCase> {};

TEST_P(SentItemsTable, TellsTheSentItemsWhatTheNoticeSays)
{
    check(stL(GetParam().notice));
    EXPECT_EQ(sent.calls, GetParam().expectedCalls);
}

INSTANTIATE_TEST_SUITE_P(
    Notices, SentItemsTable,
    ::testing::Values(
        SentItemsCase {"Info80FailsTheTransferOfTheFile", "INFO 80: Transfer failed\r\nFile OUT.012" + kEtx,
                       {"transferFailed|OUT.012"}},
        SentItemsCase {"Info80FindsTheFileNameInAnyLetterCase", "INFO 80: Transfer failed\r\nfile OUT.012" + kEtx,
                       {"transferFailed|OUT.012"}},
        SentItemsCase {"Info80WithoutEndOfTextChangesNothing", "INFO 80: Transfer failed\r\nFile OUT.012", {}},
        SentItemsCase {"Info81Delivered", "INFO 81: Delivered\r\nFile OUT.012\r\nReference number:48213",
                       {"delivered|OUT.012|48213"}},
        // Fault pinned: the file's name lost bytes ("File OUT.0"); its line
        // end was read as part of it, so it seemed whole and the delivery
        // went to a send in doubt while a named one could own it.
        SentItemsCase {"Info81WhoseFileNameLostBytesNamesWhatIsLeftOfIt",
                       "INFO 81: Delivered\r\nFile OUT.0\r\nReference number:34004", {"delivered|OUT.0|34004"}},
        // Fault pinned: the name lost its last digits and its line end
        // ("File OUT.0" and "Reference number:34004"); read as "OUT.0Re", a
        // name no send held, the delivery went to a send never named.
        SentItemsCase {"Info81WhoseFileNameRanIntoTheReferenceLineNamesWhatIsLeftOfIt",
                       "INFO 81: Delivered\r\nFile OUT.0Reference number:34004", {"delivered|OUT.0|34004"}},
        SentItemsCase {"Info81ReferenceBeforeTheFileName",
                       "INFO 81: Delivered\r\nReference number:48213\r\nFile OUT.012", {"delivered|OUT.012|48213"}},
        SentItemsCase {"Info82HandsTheFileOver", "INFO 82: Stored as out.123 for sending", {"handedOver|out.123"}},
        // Fault pinned: the notice named no send, and the naming notices
        // after it went to none.
        SentItemsCase {"Info82ThatLostTheFileNameStillHandsTheNextSendOver",
                       "INFO 82: Message stored as O for transmission", {"handedOver|"}},
        // Fault pinned: the name that lost a byte was taken as the send's,
        // and the notices naming its real file went to another send.
        SentItemsCase {"Info82WhoseFileNameLostBytesHandsTheSendOverUnderNoName",
                       "INFO 82: Message stored as OUT.02 for transmission", {"handedOver|"}},
        // Fault pinned: a name that ran into the words after it ("OUT.0"
        // and "mission") was taken as the send's name "OUT.0mi", and the
        // delivery of its real file went to another send.
        SentItemsCase {"Info82WhoseFileNameRanIntoTheWordsAfterItHandsTheSendOverUnderNoName",
                       "INFO 82: Message stored as OUT.0mission", {"handedOver|"}},
        SentItemsCase {"Info141ConfirmsByReferenceNumber",
                       "INFO 141: Confirmation from LES 112 ok\r\nReference number:48213",
                       {"confirmed|112|48213||Conf.OK"}},
        // Fault pinned: a confirmation cut by a restart inside its reference
        // number was acted on, with the restart notice for the reference's
        // rest, and marked the next message "Conf.OK".
        SentItemsCase {"Info141CutByARestartInItsReferenceIsNotActedOn",
                       "INFO 141: Confirmation from LES 102 positive\r\nFile OUT.002\r\n"
                       "Reference number:34002Starting application program.",
                       {}},
        SentItemsCase {"Info81CutByARestartIsNotActedOnAndTheNextNoticeIs",
                       "INFO 81: Delivered\r\nFile OUT.002\r\nReference number:340Starting application "
                       "program.\r\n: \r\nINFO 82: Stored as OUT.003 for sending",
                       {"handedOver|OUT.003"}},
        // Fault pinned: the naming notice after the confirmation lost a
        // character of its head on a line of its own ("INF 82: "); the
        // confirmation, ended there by its line end, was taken as one the
        // naming notice ran into and not acted on. The naming notice, its
        // words and file name whole, acts too.
        SentItemsCase {"Info141BeforeANamingNoticeWhoseHeadLostACharacterIsActedOn",
                       "INFO 141: Confirmation from LES 102 positive\r\nFile OUT.001\r\nReference number:34001\r\n"
                       "INF 82: Message stored as OUT.002 for transmission\r\nINFO 81: Delivered\r\nFile OUT.002\r\n"
                       "Reference number:34002",
                       {"confirmed|102|34001|OUT.001|Conf.OK", "handedOver|OUT.002", "delivered|OUT.002|34002"}},
        // Fault pinned: a delivery whose lines the transceiver ended before
        // it restarted was taken for cut, and the restart cleared the
        // delivered message. Its file's line cut, it still tells nothing.
        SentItemsCase {"Info81EndedBeforeARestartWasTakenForCut",
                       "INFO 81: Delivered\r\nFile OUT.002\r\nReference number:34002\r\nStarting application "
                       "program.",
                       {"delivered|OUT.002|34002"}},
        SentItemsCase {"Info81WhoseFileLineARestartCutIsNotActedOn",
                       "INFO 81: Delivered\r\nReference number:34002\r\nFile OUT.0Starting application program.",
                       {}},
        // Fault pinned: bytes lost from inside the delivery's word to inside
        // "File" ("INFO 81: Deile OUT.002"); read as a delivery naming no
        // file, every unnamed send could own it and all were put in doubt,
        // so the naming notices after it went to none. The name whole at
        // the end of the file line tells a named file; what was said of it
        // does not (whole notices may be lost in the gap).
        SentItemsCase {"Info81WhoseFileLineLostItsHeadIsAboutThatFileAndNotActedOn",
                       "INFO 81: Deile OUT.002\r\nReference number:34002", {}},
        SentItemsCase {"Info141WhoseFileLineLostItsHeadIsAboutThatFileAndNotActedOn",
                       "INFO 141: Confirmation from LES 102 poile OUT.002\r\nReference number:34002", {}},
        // Fault pinned: a confirmation's line end lost its CR (and the
        // reference's last digits) before the next confirmation; the two
        // were read as one, and the second one's send never confirmed. The
        // first, its reference maybe cut, is not acted on.
        SentItemsCase {"Info141BehindALineEndThatLostItsCrActsAndTheOneBeforeDoesNot",
                       "INFO 141: Confirmation from LES 102 positive\r\nFile OUT.001\r\nReference number:34\n"
                       "INFO 141: Confirmation from LES 102 positive\r\nFile OUT.002\r\nReference number:34002",
                       {"confirmed|102|34002|OUT.002|Conf.OK"}},
        // Fault pinned: the confirmation's line end and last digits were
        // lost, the next confirmation's head glued to what was left
        // ("number:3INFO 141: "); read as one notice run into another, the
        // second one's send never confirmed.
        SentItemsCase {"Info141GluedToAReferenceThatLostItsLineEndActsAndTheOneBeforeDoesNot",
                       "INFO 141: Confirmation from LES 102 positive\r\nFile OUT.001\r\nReference number:3"
                       "INFO 141: Confirmation from LES 102 positive\r\nFile OUT.002\r\nReference number:34002",
                       {"confirmed|102|34002|OUT.002|Conf.OK"}},
        SentItemsCase {"Info140NamesTheFileAndTheFailureCode",
                       "INFO 140: Non-delivery LES 112 for File OUT.012\r\nReference number:48213\r\n"
                       "Failure code:  X;12 \r\nsee manual",
                       {"confirmed|112|48213|OUT.012|Failed. Error code: 'X12  see manual'"}},
        // Fault pinned: the name ran into the words after it, its digit and
        // line end lost ("OUT.00ission"), and was taken as "OUT.00i"; the
        // notices naming the real file went to a newer send.
        SentItemsCase {"Info82WhoseFileNameRanIntoOtherWordsHandsTheSendOverUnderNoName",
                       "INFO 82: Message stored as OUT.00ission\r\nINFO 81: Delivered", {"handedOver|"}}),
    [](const auto& row) { return std::string(row.param.name); });

struct HandlerFailureCase {
    const char* name;
    QString notice;
    QString procedure;
};

class SentItemsHandlerFailure : public NoticeTest, public ::testing::WithParamInterface<HandlerFailureCase> {};

TEST_P(SentItemsHandlerFailure, LeavesTheSentItemsAndBoxesTheFailure)
{
    check(stL(GetParam().notice + QStringLiteral("\r\nINFO 111: next")));
    EXPECT_TRUE(sent.calls.isEmpty());
    const QStringList shown = boxes();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_TRUE(shown.first().startsWith("(" + GetParam().procedure + ") Error '5': "
                                         "Invalid procedure call or argument.\r\n"))
        << shown.first().toStdString();
    EXPECT_EQ(statusTexts.last(), QStringLiteral("INFO 111: next")) << "the pass goes on";
}

INSTANTIATE_TEST_SUITE_P(
    Notices, SentItemsHandlerFailure,
    ::testing::Values(HandlerFailureCase {"Info81WithoutReference", "INFO 81: Delivered File OUT.012",
                                          "CInfo.HandleInfo81"},
                      HandlerFailureCase {"Info82WithoutFileName", "INFO 82: Stored", "CInfo.HandleInfo82"},
                      HandlerFailureCase {"Info140WithoutReference", "INFO 140: Non-delivery LES 112",
                                          "CInfo.HandleInfo140_141"}),
    [](const auto& row) { return std::string(row.param.name); });

// ---- How many naming notices the answer still holds -------------------------

using testing_support::CountingSentItems;

struct NamingCountCase {
    const char* name;
    QString reply;
    QStringList handedOver;
    QStringList confirmed = {};
};

void PrintTo(const NamingCountCase& c, std::ostream* os)
{
    *os << c.name;
}

// The notice reader and the sends waiting for their notices, fresh for
// each test.
class SendNoticesTest : public DataFolderTest {
protected:
    void SetUp() override
    {
        Module1::ResetProgramState();
        Module1::gConfiguration->DataPath = data.path();
        SendNotices::reset();
    }
    void TearDown() override
    {
        SendNotices::reset();
        Module1::ResetProgramState();
    }

    testing_support::FakeClock clock;
    testing_support::RecordingShellView shell;
    testing_support::RecordingLinkView view;
};

class NamingCount : public SendNoticesTest, public ::testing::WithParamInterface<NamingCountCase> {
protected:
    CountingSentItems sent;
};

TEST_P(NamingCount, CountsOnlyTheNoticesOfAnAnswerTheTransceiverFinished)
{
    Module1::gInfo->CheckInfos(GetParam().reply);
    QStringList handed = sent.calls;
    handed.removeIf([](const QString& call) { return !call.startsWith(QLatin1String("handedOver|")); });
    EXPECT_EQ(handed, GetParam().handedOver);
    QStringList confirmed = sent.calls;
    confirmed.removeIf([](const QString& call) { return !call.startsWith(QLatin1String("confirmed|")); });
    EXPECT_EQ(confirmed, GetParam().confirmed);
    EXPECT_EQ(SendNotices::namingAhead(), 0);
}

const QString kNaming4 = QStringLiteral("INFO 82: Message stored as OUT.004 for transmission");
const QString kNaming5 = QStringLiteral("INFO 82: Message stored as OUT.005 for transmission");

// Fault pinned: the first naming notice lost its head with the echo's line
// end; read as nothing, it left the naming notice after it to the send it
// did not name. The transceiver names in order: the one after is the newest
// send's, and the older send may have lost its own.
TEST_F(NamingCount, NoticeThatLostItsHeadLeavesTheNamingAfterItToTheNewestSend)
{
    const QString tx = QStringLiteral(" -c 102 -s 0 -t 0 -l 6 -n -v");
    for (const QString& line : {QStringLiteral("tx 26121404.out") + tx, QStringLiteral("tx 26121405.out") + tx,
                                QStringLiteral("st -l")})
        SendNotices::lineSent(line);
    Module1::gInfo->FirstNoticeHeadLost();
    Module1::gInfo->CheckInfos(stL(QStringLiteral("82: Message stored as OUT.003 for transmission\r\n") + kNaming4));
    EXPECT_EQ(sent.calls.filter(QStringLiteral("handedOver|")), QStringList {"handedOver|OUT.004|ahead 1"});
    EXPECT_EQ(SendNotices::uncertain(), QStringList {"26121404.out"});
    EXPECT_TRUE(view.infoRows.contains(QStringLiteral("1|0|Unknown Info(s)"))) << view.infoRows.join(u',').toStdString();
}

// Fault pinned: the same notice lost its head with no more than its line
// end (": Message stored as ..." right behind the echo's line end): read as
// the answer's prompt, it hid the text before the first notice, and the
// naming notice after it went to the older send.
TEST_F(NamingCount, HeadlessNamingRightBehindTheEchoIsNoPromptAndLeavesTheNamingAfterItToTheNewestSend)
{
    const QString tx = QStringLiteral(" -c 102 -s 0 -t 0 -l 6 -n -v");
    for (const QString& line : {QStringLiteral("tx 26121404.out") + tx, QStringLiteral("tx 26121405.out") + tx,
                                QStringLiteral("st -l")})
        SendNotices::lineSent(line);
    Module1::gInfo->CheckInfos(stL(QStringLiteral(": Message stored as OUT.003 for transmission\r\n") + kNaming4));
    EXPECT_EQ(sent.calls.filter(QStringLiteral("handedOver|")), QStringList {"handedOver|OUT.004|ahead 1"});
    EXPECT_EQ(SendNotices::uncertain(), QStringList {"26121404.out"});
    EXPECT_TRUE(view.infoRows.contains(QStringLiteral("1|0|Unknown Info(s)"))) << view.infoRows.join(u',').toStdString();
}

// Fault pinned: the answer's echo was lost with the CR of its line end (its
// LF left before the first notice); read as an answer not whole, its naming
// notices went to no send. The bytes lost may have held a naming notice
// before them, an older send's: the ones that came name the newest sends,
// and no notice is shown as unreadable (none came so).
TEST_F(NamingCount, NoticesBehindAnEchoLostWithItsCrNameTheNewestSends)
{
    const QString tx = QStringLiteral(" -c 102 -s 0 -t 0 -l 6 -n -v");
    for (const QString& line : {QStringLiteral("tx 26121404.out") + tx, QStringLiteral("tx 26121405.out") + tx,
                                QStringLiteral("st -l")})
        SendNotices::lineSent(line);
    Module1::gInfo->NoticesBeforeFirstMayBeLost();
    Module1::gInfo->CheckInfos(stL(kNaming5));
    EXPECT_EQ(sent.calls.filter(QStringLiteral("handedOver|")), QStringList {"handedOver|OUT.005|ahead 1"});
    EXPECT_EQ(SendNotices::uncertain(), QStringList {"26121404.out"});
    EXPECT_FALSE(view.infoRows.contains(QStringLiteral("1|0|Unknown Info(s)"))) << view.infoRows.join(u',').toStdString();
}

// Fault pinned: a naming notice ran into the reference number before it; the
// naming notice after it, the newest send's, went to none, every send left
// put in doubt. The transceiver names in order: the one run into is older.
TEST_F(NamingCount, NamingNoticeAfterOneRunIntoAReferenceStillNamesTheNewestSend)
{
    const QString tx = QStringLiteral(" -c 102 -s 0 -t 0 -l 6 -n -v");
    for (const QString& line : {QStringLiteral("tx 26121401.out") + tx, QStringLiteral("tx 26121402.out") + tx,
                                QStringLiteral("tx 26121403.out") + tx, QStringLiteral("st -l")})
        SendNotices::lineSent(line);
    Module1::gInfo->CheckInfos(stL(QStringLiteral("INFO 82: Message stored as OUT.001 for transmission\r\n"
                                                  "INFO 81: Delivered\r\nFile OUT.001\r\nReference number:34001"
                                                  ": Message stored as OUT.002 for transmission\r\n"
                                                  "INFO 82: Message stored as OUT.003 for transmission")));
    EXPECT_EQ(sent.calls.filter(QStringLiteral("handedOver|")),
              (QStringList {"handedOver|OUT.001|ahead 0", "handedOver|OUT.003|ahead 1"}));
    EXPECT_FALSE(SendNotices::uncertain().contains(QStringLiteral("26121403.out")));
    EXPECT_TRUE(SendNotices::uncertain().contains(QStringLiteral("26121402.out")));
}

// Records, with each naming notice, how many the answer holds at least from
// that one on.
class AtLeastSentItems : public testing_support::RecordingSentItems {
public:
    void handedOver(const QString& f) override
    {
        calls << QStringLiteral("handedOver|%1|at least %2").arg(f).arg(SendNotices::namingAtLeast());
    }
};

// Fault pinned: the silence, then a reopened port, cut the answer to "st -l"
// at its prompt (its blank lost), the echo whole: its notices were read as
// no answer to the query, so the naming notices in it told nothing of how
// many it names, and a send whose line came back garbled and the one after
// it both took none. It names at least those it shows, and, not whole, it
// passes over no send.
TEST_F(SendNoticesTest, AnswerCutAtItsPromptNamesAtLeastTheSendsItShows)
{
    AtLeastSentItems sent;
    const QString tx = QStringLiteral(" -c 102 -s 0 -t 0 -l 6 -n -v");
    for (const QString& line : {QStringLiteral("tx 26121404.out") + tx, QStringLiteral("tx 26121405.out") + tx,
                                QStringLiteral("st -l")})
        SendNotices::lineSent(line);
    ReplyWhole::noticeHeadLost(stL(kNaming4 + QStringLiteral("\r\n") + kNaming5).chopped(1));
    EXPECT_EQ(sent.calls.filter(QStringLiteral("handedOver|")),
              (QStringList {"handedOver|OUT.004|at least 2", "handedOver|OUT.005|at least 1"}));
    EXPECT_TRUE(SendNotices::answeredWhole().isEmpty());
    EXPECT_EQ(SendNotices::askedOnce(), (QStringList {"26121404.out", "26121405.out"}));
}

// An answer to "st -l" whose last notice the silence cut or the line
// damaged, the query before it left unanswered after the older send: what
// that notice still shows tells whether the answer names more sends than
// went out since.
struct CutLastNoticeCase {
    const char* name;
    QString cutNotice;
    // When the first naming notice acts, and once the answer is read (an
    // unreadable notice after it leaves every send in doubt).
    bool olderInDoubtWhenNamed;
    bool olderInDoubt;
};

void PrintTo(const CutLastNoticeCase& c, std::ostream* os)
{
    *os << c.name;
}

// Records, with each naming notice, whether the older send is in doubt.
class DoubtSentItems : public testing_support::RecordingSentItems {
public:
    void handedOver(const QString& f) override
    {
        calls << QStringLiteral("handedOver|") + f
                + (SendNotices::uncertain().contains(QStringLiteral("26121403.out")) ? QStringLiteral("|in doubt")
                                                                                     : QString());
    }
};

class CutLastNotice : public SendNoticesTest, public ::testing::WithParamInterface<CutLastNoticeCase> {
protected:
    DoubtSentItems sent;
};

TEST_P(CutLastNotice, CountsANamingNoticeTheCutLeftInItsWords)
{
    const QString tx = QStringLiteral(" -c 102 -s 0 -t 0 -l 6 -n -v");
    for (const QString& line : {QStringLiteral("tx 26121403.out") + tx, QStringLiteral("st -l"),
                                QStringLiteral("tx 26121404.out") + tx, QStringLiteral("st -l")})
        SendNotices::lineSent(line);
    ReplyWhole::noticeHeadLost(QStringLiteral("st -l\r\nINFO 82: Message stored as OUT.003 for transmission\r\n"
                                              "INFO 81: Delivered\r\nFile OUT.003\r\nReference number:34003\r\n")
                               + GetParam().cutNotice);
    const QStringList named = sent.calls.filter(QStringLiteral("handedOver|"));
    ASSERT_FALSE(named.isEmpty());
    EXPECT_EQ(named.first().endsWith(QLatin1String("|in doubt")), GetParam().olderInDoubtWhenNamed) << named.first().toStdString();
    EXPECT_EQ(SendNotices::uncertain().contains(QStringLiteral("26121403.out")), GetParam().olderInDoubt);
}

INSTANTIATE_TEST_SUITE_P(
    Notices, CutLastNotice,
    ::testing::Values(
        // Fault pinned: the naming notice the silence cut ("...as OUT.004
        // for tra") was not counted; the answer seemed to name only the one
        // send since the query before, the older send stayed in doubt, its
        // naming notice went to none and a delivered message stayed
        // "Initiated". Two naming notices name two sends: that query was
        // never answered.
        CutLastNoticeCase {"NamingNoticeCutInItsWordsWasNotCounted",
                           QStringLiteral("INFO 82: Message stored as OUT.004 for tra "), false, false},
        // Fault pinned: a naming notice that lost bytes inside its head and
        // words ("INFO 8" and "2tored as OUT.004 ...", "...: Message s" lost)
        // was not counted, though no other notice puts "as" before a file's
        // name: the older send stayed in doubt, its naming notice went to
        // none and a restart cleared a delivered message.
        CutLastNoticeCase {"NamingNoticeThatLostTheHeadOfItsWordsCounts",
                           QStringLiteral("INFO 82tored as OUT.004 for transmission\r\n: "), false, true},
        CutLastNoticeCase {"NamingNoticeThatLostTheHeadOfItsWordsCountsWhenCut",
                           QStringLiteral("INFO 82tored as OUT.004 for tra"), false, false},
        CutLastNoticeCase {"CutDeliveryTellsNothingOfTheQueryBefore",
                           QStringLiteral("INFO 81: Delivered\r\nFile OUT.0"), true, true}),
    [](const auto& row) { return std::string(row.param.name); });

struct AtLeastCase {
    const char* name;
    QString reply;
    QStringList handedOver;
};

void PrintTo(const AtLeastCase& c, std::ostream* os)
{
    *os << c.name;
}

class AtLeastCount : public SendNoticesTest, public ::testing::WithParamInterface<AtLeastCase> {
protected:
    AtLeastSentItems sent;
};

TEST_P(AtLeastCount, AnswerNamesAtLeastTheNamingNoticesItShows)
{
    Module1::gInfo->CheckInfos(GetParam().reply);
    EXPECT_EQ(sent.calls.filter(QStringLiteral("handedOver|")), GetParam().handedOver);
}

INSTANTIATE_TEST_SUITE_P(
    Notices, AtLeastCount,
    ::testing::Values(
        // Fault pinned: the last naming notice lost its number ("INFO:
        // Message stored as OUT.003 ...") on a line of its own; not counted,
        // the answer was taken to name at least two sends, so the first
        // naming notice could not tell a send whose line came back garbled
        // from the one after it, and a delivered message stayed "Initiated"
        // until a restart cleared it.
        AtLeastCase {"NamingNoticeThatLostItsNumberOnItsOwnLineCounts",
                     stL(QStringLiteral("INFO 82: Message stored as OUT.001 for transmission\r\n"
                                        "INFO 82: Message stored as OUT.002 for transmission\r\n"
                                        "INFO: Message stored as OUT.003 for transmission")),
                     {"handedOver|OUT.001|at least 3", "handedOver|OUT.002|at least 2"}},
        // Such a notice amid an answer a restart cut: once passed, it is no
        // longer ahead of the notices after it.
        AtLeastCase {"NamingNoticeThatLostItsNumberIsPassedInAnAnswerARestartCut",
                     QStringLiteral("st -l\r\nINFO 82: Message stored as OUT.001 for transmission\r\n"
                                    "INFO: Message stored as OUT.002 for transmission\r\n") + kNaming4
                         + QStringLiteral("\r\nINFO 81: Delivered\r\nFile OUT.0Starting application program.\r\n: "),
                     {"handedOver|OUT.001|at least 3", "handedOver|OUT.004|at least 1"}},
        // Fault pinned: the prompt closing the answer stood behind the LF
        // alone of the last naming notice's line end ("for trans" LF ": ",
        // "mission" CR lost); read as a notice no prompt ended, it was not
        // counted, the answer seemed to name two sends, the first naming
        // notice could not tell a send whose line came back garbled from the
        // one after it, and a delivered message stayed "Initiated".
        AtLeastCase {"NamingNoticeBeforeAPromptThatLostItsCrCounts",
                     QStringLiteral("st -l\r\nINFO 82: Message stored as OUT.003 for transmission\r\n") + kNaming4
                         + QStringLiteral("\r\nINFO 82: Message stored as OUT.005 for trans\n: "),
                     {"handedOver|OUT.003|at least 3", "handedOver|OUT.004|at least 2",
                      "handedOver|OUT.005|at least 1"}}),
    [](const auto& row) { return std::string(row.param.name); });

// Records, with each naming notice, whether a notice after it in the answer
// cannot be read (and so may name a send the count missed).
class UnreadAheadSentItems : public testing_support::RecordingSentItems {
public:
    void handedOver(const QString& f) override
    {
        calls << QStringLiteral("named ") + f + (SendNotices::unreadAhead() ? QStringLiteral(" unread ahead") : QString());
    }
};

struct UnreadAheadCase {
    const char* name;
    QString reply;
    QStringList handedOver;
};

void PrintTo(const UnreadAheadCase& c, std::ostream* os)
{
    *os << c.name;
}

class UnreadAhead : public SendNoticesTest, public ::testing::WithParamInterface<UnreadAheadCase> {
protected:
    UnreadAheadSentItems sent;
};

TEST_P(UnreadAhead, NamingNoticeKnowsWhetherOneAfterItCannotBeRead)
{
    Module1::gInfo->CheckInfos(GetParam().reply);
    EXPECT_EQ(sent.calls.filter(QStringLiteral("named ")), GetParam().handedOver);
    EXPECT_FALSE(SendNotices::unreadAhead()) << "nothing is left ahead once the answer is read";
}

INSTANTIATE_TEST_SUITE_P(
    Notices, UnreadAhead,
    ::testing::Values(
        UnreadAheadCase {"WholeNamingNoticesAfterIt", stL(kNaming4 + QStringLiteral("\r\n") + kNaming5),
                         {"named OUT.004", "named OUT.005"}},
        // Fault pinned: a naming notice that lost "stored as O" was not
        // counted, and the count gave the notice before it to the newer send.
        // It begins and ends as a naming notice: counted, it names a send
        // under no name, and nothing after the first is unread.
        UnreadAheadCase {"NamingNoticeAfterItThatLostItsWords",
                         stL(kNaming4 + QStringLiteral("\r\nINFO 82: Message UT.005 for transmission")),
                         {"named OUT.004", "named "}},
        UnreadAheadCase {"NamingNoticeAfterItThatLostItsNumber",
                         stL(kNaming4 + QStringLiteral("\r\nINFO 8sage stored as OUT.005 for transmission")),
                         {"named OUT.004 unread ahead"}},
        // Fault pinned: the naming notice's line end lost its LF with the
        // head of the next naming notice ("...for transmission" CR "ssage
        // stored as OUT.005 ..."); read as one notice, the one naming notice
        // counted as all the answer named, and it went past the older send
        // to the newer one.
        UnreadAheadCase {"NamingNoticeAfterItThatLostItsHeadWithTheLfBefore",
                         stL(kNaming4 + QStringLiteral("\rssage stored as OUT.005 for transmission")),
                         {"named OUT.004 unread ahead"}},
        // Fault pinned as well: the same behind a line end that lost its CR.
        UnreadAheadCase {"NamingNoticeAfterItThatLostItsHeadWithTheCrBefore",
                         stL(kNaming4 + QStringLiteral("\nssage stored as OUT.005 for transmission")),
                         {"named OUT.004 unread ahead"}},
        // Fault pinned: a naming notice that lost "INFO 82" whole stood
        // behind a line end as ": Message stored as ...", read as the prompt
        // and text after it; the one naming notice counted as all the answer
        // named, and it went past the older send to the newer one.
        UnreadAheadCase {"NamingNoticeAfterItThatLostItsHeadWholeIsNoPrompt",
                         stL(kNaming4 + QStringLiteral("\r\n: Message stored as OUT.005 for transmission")),
                         {"named OUT.004 unread ahead"}},
        UnreadAheadCase {"DeliveryAfterIt",
                         stL(kNaming4 + QStringLiteral("\r\nINFO 81: Delivered\r\nFile OUT.004\r\nReference number:34004")),
                         {"named OUT.004"}}),
    [](const auto& row) { return std::string(row.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Notices, NamingCount,
    ::testing::Values(
        NamingCountCase {"WholeAnswerCountsEachNamingNotice", stL(kNaming4 + QStringLiteral("\r\n") + kNaming5),
                         {"handedOver|OUT.004|ahead 2", "handedOver|OUT.005|ahead 1"}},
        // Fault pinned: a naming notice lost its end with its line end and
        // the next one, whole, stood glued to it: both were read as one that
        // ran into the other, neither named its send, and the sends stayed
        // "Initiated". The glued one is read; the one before is not, since
        // whole notices may have been lost between the two.
        NamingCountCase {"WholeNamingNoticeGluedBehindOneThatLostItsEnd",
                         stL(QStringLiteral("INFO 82: Message stored as OUT.004 for tran") + kNaming5),
                         {"handedOver|OUT.005|ahead 1"}},
        // Fault pinned: the restart cut the answer before the naming notice
        // of the send after; the one left was counted as all the answer
        // held, and went to that later send, past an older one whose line
        // came back garbled.
        NamingCountCase {"AnswerCutByARestartCountedItsNamingNoticesAsAll",
                         QStringLiteral("st -l\r\n") + kNaming4
                             + QStringLiteral("\r\nINFO 81: Delivered\r\nFile OUT.0Starting application program.\r\n: "),
                         {"handedOver|OUT.004|ahead 0"}},
        // Fault pinned: bytes lost between a reference number and the
        // naming notice after it ran the two together ("Reference
        // number:382: Message stored as OUT.003 ..."); the answer was
        // counted to hold the two naming notices left, and the last went to
        // the send before its own, whose naming notice that was. After it,
        // the naming notices shown are all the answer still names.
        NamingCountCase {"NamingNoticeRunIntoTheReferenceBeforeItLeavesTheCountUnknown",
                         stL(QStringLiteral("INFO 82: Message stored as OUT.002 for transmission\r\n"
                                            "INFO 81: Delivered\r\nFile OUT.002\r\n"
                                            "Reference number:382: Message stored as OUT.003 for transmission\r\n")
                             + kNaming4),
                         {"handedOver|OUT.002|ahead 0", "handedOver|OUT.004|ahead 1"}},
        // Fault pinned: the next naming notice lost bytes of its head only
        // ("IN Message stored as OUT.005 ...") on a line of its own; the
        // naming notice before it, ended by the transceiver at that line,
        // was taken as run into and named no send.
        NamingCountCase {"NamingNoticeBeforeOneThatLostItsHeadOnItsOwnLineStillNames",
                         stL(kNaming4 + QStringLiteral("\r\nIN Message stored as OUT.005 for transmission")),
                         {"handedOver|OUT.004|ahead 0"}},
        // A naming notice whose line end lost its CR (and the end of its
        // words) still names its file whole; the next one stands on its own.
        NamingCountCase {"NamingNoticeBehindALineEndThatLostItsCrStandsOnItsOwn",
                         stL(QStringLiteral("INFO 82: Message stored as OUT.001 for transmissi\n") + kNaming4),
                         {"handedOver|OUT.001|ahead 2", "handedOver|OUT.004|ahead 1"}},
        // The last notice, its line end damaged before the prompt, may have
        // lost whole notices there, naming sends of their own: the count
        // does not tell. The prompt still ended that notice, which names its
        // file whole.
        NamingCountCase {"AnswerWhoseLastNoticeIsNotWholeDoesNotCountItsNamingNotices",
                         QStringLiteral("st -l\r\n") + kNaming4 + QStringLiteral("\r\n") + kNaming5
                             + QStringLiteral("\n: "),
                         {"handedOver|OUT.004|ahead 0", "handedOver|OUT.005|ahead 0"}},
        // Fault pinned: the last naming notice lost its file's name ("stored
        // as  for transmission") and was not counted; the answer was taken
        // to name one send, and its first naming notice went past the older
        // send whose line came back garbled to the one that notice did name.
        // Fault pinned: the last naming notice of a whole answer lost "2:
        // Message" ("INFO 8 stored as OUT.005 ..."); only a damaged answer
        // counted what its words show, so this one was taken to name a send
        // too few, and its naming notices could not tell a send whose line
        // came back garbled from those after it.
        NamingCountCase {"NamingNoticeThatLostItsHeadsEndIsCountedInAWholeAnswer",
                         stL(kNaming4 + QStringLiteral("\r\nINFO 8 stored as OUT.005 for transmission")),
                         {"handedOver|OUT.004|ahead 2"}},
        NamingCountCase {"NamingNoticeThatLostItsFileNameIsCounted",
                         stL(kNaming4 + QStringLiteral("\r\nINFO 81: Delivered\r\nFile OUT.004\r\n"
                                                       "Reference number:34004\r\n"
                                                       "INFO 82: Message stored as  for transmission")),
                         {"handedOver|OUT.004|ahead 2", "handedOver||ahead 1"}},
        // Fault pinned: a naming notice lost the middle of its words ("INFO
        // 82: Message stUT.005 for transmission"); not counted, the one
        // before it went by the order to a newer send than its own.
        NamingCountCase {"NamingNoticeThatLostTheMiddleOfItsWordsIsCounted",
                         stL(kNaming4 + QStringLiteral("\r\nINFO 82: Message stUT.005 for transmission")),
                         {"handedOver|OUT.004|ahead 2", "handedOver||ahead 1"}},
        // Fault pinned: the restart cut the naming notice after the file's
        // name; it was not counted, so the confirmation before it, of a file
        // an older send (its name lost) could own, went to the send that
        // notice named.
        NamingCountCase {"NamingNoticeARestartCutBehindTheNameStillCounts",
                         QStringLiteral("st -l\r\nINFO 141: Confirmation from LES 102 positive\r\nFile OUT.003\r\n"
                                        "Reference number:34003\r\nINFO 82: Message stored as OUT.004 for transmi"
                                        "Starting application program.\r\n: "),
                         {},
                         {"confirmed|OUT.003|at least 1"}},
        // Fault pinned: a whole naming notice glued to the one before it,
        // whose last characters and line end were lost ("for transmissiINFO
        // 82: ..."), was read as run into it: neither was read, and the
        // newest send went unnamed. What was lost there may have held whole
        // notices: the one before is not read, and the ones after it are all
        // the answer still names.
        NamingCountCase {"WholeNamingNoticeGluedToTheOneBeforeWasNotRead",
                         stL(QStringLiteral("INFO 82: Message stored as OUT.004 for transmissi") + kNaming5),
                         {"handedOver|OUT.005|ahead 1"}},
        // Fault pinned as well: the confirmation glued so was not read.
        NamingCountCase {"WholeConfirmationGluedToANamingNoticeIsRead",
                         stL(QStringLiteral("INFO 82: Message stored as OUT.004 for transmissiINFO 141: "
                                            "Confirmation from LES 102 positive\r\nFile OUT.003\r\n"
                                            "Reference number:34003")),
                         {},
                         {"confirmed|OUT.003|at least 0"}},
        // Fault pinned: a naming notice that lost a character of its head on
        // a line of its own ("NFO 82: ") still names its file whole; read as
        // none, the naming notice after it went by the order to its send.
        // What was lost may have held older notices: it is the oldest of
        // those the answer still names.
        NamingCountCase {"NamingNoticeWhoseHeadLostACharacterOnALineOfItsOwnActs",
                         stL(QStringLiteral("INFO 141: Confirmation from LES 102 positive\r\nFile OUT.001\r\n"
                                            "Reference number:34001\r\nNFO 82: Message stored as OUT.004 for "
                                            "transmission\r\n")
                             + kNaming5),
                         {"handedOver|OUT.004|ahead 2", "handedOver|OUT.005|ahead 1"},
                         {"confirmed|OUT.001|at least 2"}}),
    [](const auto& row) { return std::string(row.param.name); });

// Text before the first notice of an answer to "st -l": a notice that lost
// its head may have named the send asked for, which is then in doubt. So may
// whole lines lost inside a notice; bytes lost inside one of its lines hide
// no notice.
struct HeadLostCase {
    const char* name;
    QString reply;
    bool inDoubt;
    // An older send went out first, and a restart notice that cut a copy
    // was read since as the message's words: the row is about that send.
    bool olderThroughRestartReadAsText = false;
    // A send before those was named in a whole answer read before the copy
    // ("stored as OUT.002"): a notice about OUT.002 now shows the
    // transceiver never restarted there.
    bool namedBeforeTheCopy = false;
    // The send asked for went out before that copy too, after the older
    // one: the row is about both.
    bool bothBeforeTheCopy = false;
};

void PrintTo(const HeadLostCase& c, std::ostream* os)
{
    *os << c.name;
}

class HeadLostNotice : public SendNoticesTest, public ::testing::WithParamInterface<HeadLostCase> {
protected:
    testing_support::RecordingSentItems sent;
};

TEST_P(HeadLostNotice, PutsTheSendAskedForInDoubt)
{
    const HeadLostCase& c = GetParam();
    const QString send = QStringLiteral("26121404.out");
    const QString older = QStringLiteral("26121403.out");
    if (c.namedBeforeTheCopy) {
        SendNotices::lineSent(QStringLiteral("tx 26121402.out -c 102 -s 0 -t 0 -l 6 -n -v"));
        SendNotices::lineSent(QStringLiteral("st -l"));
        Module1::gInfo->CheckInfos(stL(QStringLiteral("INFO 82: Message stored as OUT.002 for transmission")));
    }
    const QString sendLine = QStringLiteral("tx ") + send + QStringLiteral(" -c 102 -s 0 -t 0 -l 6 -n -v");
    if (c.olderThroughRestartReadAsText) {
        SendNotices::lineSent(QStringLiteral("tx ") + older + QStringLiteral(" -c 102 -s 0 -t 0 -l 6 -n -v"));
        if (c.bothBeforeTheCopy)
            SendNotices::lineSent(sendLine);
        SendNotices::restartReadAsText();
    }
    if (!c.bothBeforeTheCopy)
        SendNotices::lineSent(sendLine);
    SendNotices::lineSent(QStringLiteral("st -l"));
    Module1::gInfo->CheckInfos(c.reply);
    EXPECT_EQ(SendNotices::uncertain().contains(c.olderThroughRestartReadAsText ? older : send), c.inDoubt);
    if (c.bothBeforeTheCopy) {
        EXPECT_EQ(SendNotices::uncertain().contains(send), c.inDoubt);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Notices, HeadLostNotice,
    ::testing::Values(
        // Fault pinned: "INFO 82" lost "O " on the line; the answer was read
        // as whole and naming nothing, so the send was taken as never sent,
        // and its delivery went to the send after it.
        HeadLostCase {"NamingNoticeThatLostItsHeadLeavesTheSendInDoubt",
                      stL(QStringLiteral("INF82: Message stored as OUT.004 for transmission")), true},
        HeadLostCase {"TextThatIsNoNoticeLeavesTheSendAsItWas", stL(QStringLiteral("No infos")), false},
        // Fault pinned: a delivery of an older send lost "efe" inside its
        // reference line; read as a notice that may have named a send, it
        // put the send asked for in doubt, its naming notice went to none
        // and a restart cleared the delivered message.
        HeadLostCase {"DeliveryThatLostBytesInsideItsReferenceLineLeavesTheSendAsItWas",
                      stL(QStringLiteral("INFO 81: Delivered\r\nFile OUT.003\r\nRence number:34003")), false},
        HeadLostCase {"ConfirmationThatLostBytesInsideItsReferenceLineLeavesTheSendAsItWas",
                      stL(QStringLiteral("INFO 141: Confirmation from LES 102 positive\r\nFile OUT.003\r\n"
                                         "Refernumber:34003")),
                      false},
        // Its reference line lost whole, line end and all: whole notices may
        // have been lost with it.
        HeadLostCase {"DeliveryThatLostItsReferenceLineWholeLeavesTheSendInDoubt",
                      stL(QStringLiteral("INFO 81: Delivered\r\nFile OUT.003")), true},
        // Fault pinned: a copy cut at the restart notice's words where the
        // copy before held them was read as the message's; the whole answer
        // after named one of the two sends, and by the order the older one,
        // cleared by that restart, took the newer one's name and delivery.
        HeadLostCase {"WholeAnswerNamingOneOfTwoPutsTheSendBeforeARestartReadAsTextInDoubt",
                      stL(QStringLiteral("INFO 82: Message stored as OUT.004 for transmission")), true, true},
        HeadLostCase {"WholeAnswerNamingBothLeavesTheSendBeforeARestartReadAsTextAsItWas",
                      stL(QStringLiteral("INFO 82: Message stored as OUT.003 for transmission\r\n"
                                         "INFO 82: Message stored as OUT.004 for transmission")),
                      false, true},
        // Fault pinned: the answer tells of a message the transceiver named
        // before the copy and still held (its delivery): a restart there
        // would have cleared it and all it had to tell of it, so none came,
        // and the send before keeps the name the order gives it. Put in
        // doubt, a delivered message stayed "Initiated".
        HeadLostCase {"WholeAnswerTellingOfAFileNamedBeforeTheCopyLeavesTheSendBeforeAsItWas",
                      stL(QStringLiteral("INFO 81: Delivered\r\nFile OUT.002\r\nReference number:34002\r\n"
                                         "INFO 82: Message stored as OUT.003 for transmission")),
                      false, true, true},
        // Of a file it never named before the copy, it tells nothing of one.
        HeadLostCase {"WholeAnswerTellingOfAFileNotNamedBeforeTheCopyLeavesTheSendBeforeInDoubt",
                      stL(QStringLiteral("INFO 81: Delivered\r\nFile OUT.001\r\nReference number:34001\r\n"
                                         "INFO 82: Message stored as OUT.003 for transmission")),
                      true, true, true},
        // Nor of a file named before the copy that was named again since:
        // the notice may be about the new file of that name.
        HeadLostCase {"WholeAnswerTellingOfAFileNamedAgainSinceTheCopyLeavesTheSendBeforeInDoubt",
                      stL(QStringLiteral("INFO 82: Message stored as OUT.002 for transmission\r\n"
                                         "INFO 81: Delivered\r\nFile OUT.002\r\nReference number:34002")),
                      true, true, true},
        // Fault pinned: both sends went out before the copy (the newer line
        // unanswered, perhaps not taken) and the answer names one of them: a
        // restart there would have cleared both and all it had to tell of
        // them, so none came. Put in doubt, the older send took none of its
        // own name and a delivered message stayed "Initiated".
        HeadLostCase {"WholeAnswerNamingASendFromBeforeTheCopyLeavesTheSendsBeforeAsTheyWere",
                      stL(QStringLiteral("INFO 82: Message stored as OUT.003 for transmission")),
                      false, true, false, true}),
    [](const auto& row) { return std::string(row.param.name); });

class NoticeHeadLost : public NamingCount {};

// Fault pinned: the naming notice after a delivery lost its head and ran on
// on a line of its own inside the delivery's block, where nothing read it:
// the naming notice after it went by the order to the older send. The
// delivery still acts; the rest is an unreadable notice.
TEST_F(NoticeHeadLost, NoticeRunOnInsideTheBlockBeforeIsAnUnreadableNotice)
{
    SendNotices::lineSent(QStringLiteral("tx 26121402.out -c 102"));
    SendNotices::lineSent(QStringLiteral("tx 26121403.out -c 102"));
    SendNotices::lineSent(QStringLiteral("st -l"));
    Module1::gInfo->CheckInfos(stL(QStringLiteral("INFO 81: Delivered\r\nFile OUT.001\r\nReference number:34001\r\n"
                                                  "INFssage stored as OUT.002 for transmission\r\n"
                                                  "INFO 82: Message stored as OUT.003 for transmission")));
    EXPECT_EQ(shell.statusTexts.mid(0, 2),
              (QStringList {QStringLiteral("INFO 81: Delivered File OUT.001 Reference number:34001"),
                            QStringLiteral("INFO 000: Unknown Info(s)")}));
    EXPECT_EQ(SendNotices::setAside(), QStringList {QStringLiteral("26121402.out")});
    EXPECT_EQ(SendNotices::answeredWhole(), QStringList {QStringLiteral("26121403.out")});
}

// ---- Distress alerts -----------------------------------------------------------

TEST_F(NoticeTest, Info20WithAnAlertEntrySendingFailsItAndShowsTheSentItems)
{
    sent.distressResults = {1};
    check(stL(QStringLiteral("INFO 20: Distress alert failed")));
    EXPECT_EQ(sent.calls, QStringList {"distressAlertResult|failed"});
    EXPECT_EQ(view.events, QStringList {"showSentItems"});
    EXPECT_FALSE(Module1::gSession->AddDistressAlertToOutbox());
}

TEST_F(NoticeTest, Info21WhileConnectedLetsTheGeneratorReplyAddTheEntry)
{
    CSession& s = *Module1::gSession;
    s.setMesConnected(true);
    s.setSolasType(3);
    s.setProductType(4);
    check(stL(QStringLiteral("INFO 21: Distress alert acknowledged")));
    EXPECT_EQ(sent.calls, QStringList {"distressAlertResult|acknowledged"});
    EXPECT_TRUE(s.AddDistressAlertToOutbox());
    EXPECT_EQ(s.DistressAlertStatus(), 2);
    EXPECT_EQ(Module1::gCommandQueue, QStringLiteral("se -g\r\nse -m ALL_OCEANS\r\n"));
    EXPECT_TRUE(view.events.isEmpty());
    EXPECT_TRUE(view.banners.isEmpty());
}

TEST_F(NoticeTest, Info22WhileDisconnectedAddsTheEntryAtOnceAndHidesTheBanner)
{
    check(stL(QStringLiteral("INFO 22: Sending distress alert")));
    EXPECT_EQ(sent.calls, QStringList {"addDistressAlert|1"});
    EXPECT_EQ(view.events, QStringList {"showSentItems"});
    EXPECT_EQ(view.banners, QStringList {"hide"});
    EXPECT_FALSE(Module1::gSession->AddDistressAlertToOutbox());
    EXPECT_EQ(Module1::gSession->DistressAlertStatus(), 1);
}

// ---- Main window state -------------------------------------------------------

TEST_F(NoticeTest, StatusFieldStaysRedUntilEveryInfo552IsBalanced)
{
    check(stL(QStringLiteral("INFO 552: Antenna fault\r\nINFO 552: Antenna fault\r\n"
                             "INFO 81: Delivered\r\nReference number:1")));
    EXPECT_EQ(view.statusAlarm, (QList<bool> {true, true}));
    EXPECT_EQ(Module1::gInfo552Count, 1);
    check(stL(QStringLiteral("INFO 80: Transfer failed")));
    EXPECT_EQ(view.statusAlarm.last(), false);
    EXPECT_EQ(Module1::gInfo552Count, 0);
    check(stL(QStringLiteral("INFO 80: Transfer failed")));
    EXPECT_EQ(view.statusAlarm.size(), 3) << "the count never goes below 0";
}

TEST_F(NoticeTest, TestModeBannerComesWith502AndGoesWith353)
{
    check(stL(QStringLiteral("INFO 502: Automatic test\r\nINFO 353: Test ended")));
    EXPECT_EQ(view.banners, (QStringList {"Automatic test mode: Normal communication disabled. Do not press any "
                                          "distress button unless you are in distress.",
                                          "hide"}));
}

// ---- Robustness ---------------------------------------------------------------

TEST_F(NoticeTest, MangledRepliesNeverCrashOrHang)
{
    const QStringList seeds {
        stL(kInfo116), stL("INFO 81: Delivered\r\nFile OUT.012\r\nReference number:48213" + kEtx),
        stL("INFO 140: Non-delivery LES 112\r\nReference number:1\r\nfailure code: 7"),
        stL("ERROR 253: REPORT.007\r\nINFO 82: OUT.123\r\nERROR 5:"), "st -l\r\nERROR \r\n:INFO :\r\n",
    };
    const QString alphabet = QStringLiteral("\r\n: INFOERR0123456789;.\002\003");
    quint32 state = 12345;
    auto next = [&state] {
        state = state * 1103515245u + 12345u;
        return (state >> 16) & 0x7fff;
    };
    for (int round = 0; round < 600; ++round) {
        QString reply = seeds[next() % seeds.size()];
        for (int edits = next() % 6; edits >= 0; --edits) {
            const int at = reply.isEmpty() ? 0 : int(next() % reply.size());
            switch (next() % 3) {
            case 0:
                reply.remove(at, int(next() % 8));
                break;
            case 1:
                reply.insert(at, alphabet[int(next() % alphabet.size())]);
                break;
            default:
                reply = reply.left(at);
                break;
            }
        }
        Module1::gCommandQueue.clear();
        Module1::gInfo->CheckInfos(reply);
        Module1::gInfo->CheckErrors(reply);
    }
    SUCCEED();
}

} // namespace
