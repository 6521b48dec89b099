// The transceiver's notices in the reply to "st -l": what reaches the status
// bar, the info log, the deferred boxes and the command queue, and what the
// sent items are told.
#include "core/CConfiguration.h"
#include "core/MessageQueue.h"
#include "core/UsefullRoutines.h"
#include "link/CInfo.h"
#include "link/CSession.h"
#include "link/LinkState.h"
#include "link/cInfoLog.h"
#include "support/NoticeState.h"
#include "support/Fakes.h"
#include "support/QtPrinters.h"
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
        Module1::gConfiguration->DataPath = data.path();
        testing_support::resetNoticeState();
        NoticeHooks::resetHooks();
        UsefullRoutines::setStatusBarWriter([this](const QString& text) {
            // The status bar puts "yyyy-MM-dd hh:mm:ss: " in front.
            statusTexts.append(text.mid(21));
        });
        NoticeHooks::Hooks& h = NoticeHooks::hooks();
        h.addMessageGridInfoEntry = [this](const QDateTime&, quint8 kind, qint16 number, const QString& text) {
            // The view makes the text one line itself.
            viewRows.append(QStringLiteral("%1|%2|%3").arg(kind).arg(number).arg(InfoHandler::CleanInfoText(text)));
        };
        h.updateOutBox = [this](const QString& les, const QString& ref, const QString& status, const QString& newRef,
                                const QString& newStatus, bool all) {
            outBoxCalls.append(QStringList {les, ref, status, newRef, newStatus, all ? "all" : "first"}.join('|'));
            return outBoxChanges.isEmpty() ? 0 : outBoxChanges.takeFirst();
        };
        h.getIndexValue = [this](int refField, const QString& refValue, int wanted) {
            indexLookups.append(QStringLiteral("%1|%2|%3").arg(refField).arg(refValue).arg(wanted));
            return confirmationField;
        };
        h.addDistressAlert = [this](quint8 status) { events.append(QStringLiteral("addDistressAlert %1").arg(status)); };
        h.showSentItems = [this] { events.append(QStringLiteral("showSentItems")); };
        h.showInfoBanner = [this](const QString& caption) { events.append(QStringLiteral("banner ") + caption); };
        h.hideInfoBanner = [this] { events.append(QStringLiteral("hideBanner")); };
        h.setMobileStatusAlarm = [this](bool red) { events.append(red ? QStringLiteral("red") : QStringLiteral("normal")); };
    }
    void TearDown() override
    {
        UsefullRoutines::setStatusBarWriter(nullptr);
        NoticeHooks::resetHooks();
        Module1::gSession.reset();
        Module1::gInfo.reset();
        Module1::gInfoLog.reset();
        Module1::gErrorQueue.reset();
        Module1::gCommandQueue.clear();
    }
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

    testing_support::FakeClock clock;
    QStringList statusTexts;
    QStringList viewRows;
    QStringList outBoxCalls;
    QList<int> outBoxChanges;
    QStringList indexLookups;
    QString confirmationField = QStringLiteral("not found");
    QStringList events;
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
    EXPECT_EQ(viewRows, c.log) << "the view gets exactly what the log gets";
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
    QList<int> changes;          // what each updateOutBox call answers, in turn
    QString confirmationField;   // field 9 of the entry the transceiver names
    QStringList expectedCalls;
    QStringList expectedLookups = {};
};

class SentItemsTable : public NoticeTest, public ::testing::WithParamInterface<SentItemsCase> {};

TEST_P(SentItemsTable, UpdatesTheEntriesNamedByTheNotice)
{
    outBoxChanges = GetParam().changes;
    confirmationField = GetParam().confirmationField;
    check(stL(GetParam().notice));
    EXPECT_EQ(outBoxCalls, GetParam().expectedCalls);
    EXPECT_EQ(indexLookups, GetParam().expectedLookups);
}

INSTANTIATE_TEST_SUITE_P(
    Notices, SentItemsTable,
    ::testing::Values(
        SentItemsCase {"Info80FailsTheEntrySending", "INFO 80: Transfer failed\r\nFile OUT.012" + kEtx, {1}, "",
                       {"|OUT.012|Sending|OUT.012|Failed|all"}},
        SentItemsCase {"Info80FailsTheOldestInitiatedWhenNoneIsSending",
                       "INFO 80: Transfer failed\r\nfile OUT.012" + kEtx, {0}, "",
                       {"|OUT.012|Sending|OUT.012|Failed|all", "|<None>|Initiated|OUT.012|Failed|first"}},
        SentItemsCase {"Info80WithoutEndOfTextChangesNothing", "INFO 80: Transfer failed\r\nFile OUT.012", {}, "",
                       {}},
        SentItemsCase {"Info81Delivered", "INFO 81: Delivered\r\nFile OUT.012\r\nReference number:48213", {1}, "0",
                       {"|OUT.012|Sending|48213|Delivered|all"}, {"7|OUT.012|9"}},
        SentItemsCase {"Info81ConfirmationRequested",
                       "INFO 81: Delivered\r\nReference number:48213\r\nFile OUT.012", {0}, "1",
                       {"|OUT.012|Sending|48213|ConfReq|all", "|<None>|Initiated|48213|ConfReq|first"},
                       {"7|OUT.012|9"}},
        SentItemsCase {"Info82HandsTheOldestInitiatedOver", "INFO 82: Stored as out.123 for sending", {1}, "",
                       {"|<None>|Initiated|out.123|Sending|first"}},
        SentItemsCase {"Info141ConfirmsByReferenceNumber",
                       "INFO 141: Confirmation from LES 112 ok\r\nReference number:48213", {1}, "",
                       {"112|48213||48213|Conf.OK|all"}},
        SentItemsCase {"Info140FallsBackToFileNameThenInitiated",
                       "INFO 140: Non-delivery LES 112 for File OUT.012\r\nReference number:48213\r\n"
                       "Failure code:  X;12 \r\nsee manual",
                       {0, 0}, "",
                       {"112|48213||48213|Failed. Error code: 'X12  see manual'|all",
                        "112|OUT.012||48213|Failed. Error code: 'X12  see manual'|all",
                        "112|<None>|Initiated|48213|Failed. Error code: 'X12  see manual'|first"}}),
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
    EXPECT_TRUE(outBoxCalls.isEmpty());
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

// ---- Distress alerts -----------------------------------------------------------

TEST_F(NoticeTest, Info20WithAnAlertEntrySendingFailsItAndShowsTheSentItems)
{
    outBoxChanges = {1};
    check(stL(QStringLiteral("INFO 20: Distress alert failed")));
    EXPECT_EQ(outBoxCalls, QStringList {"|-|Sending||Failed|first"});
    EXPECT_EQ(events, QStringList {"showSentItems"});
    EXPECT_FALSE(Module1::gSession->AddDistressAlertToOutbox());
}

TEST_F(NoticeTest, Info21WhileConnectedLetsTheGeneratorReplyAddTheEntry)
{
    CSession& s = *Module1::gSession;
    s.setMesConnected(true);
    s.setSolasType(3);
    s.setProductType(4);
    check(stL(QStringLiteral("INFO 21: Distress alert acknowledged")));
    EXPECT_EQ(outBoxCalls, QStringList {"|-|Sending||Conf.Ok|all"});
    EXPECT_TRUE(s.AddDistressAlertToOutbox());
    EXPECT_EQ(s.DistressAlertStatus(), 2);
    EXPECT_EQ(Module1::gCommandQueue, QStringLiteral("se -g\r\nse -m ALL_OCEANS\r\n"));
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(NoticeTest, Info22WhileDisconnectedAddsTheEntryAtOnceAndHidesTheBanner)
{
    check(stL(QStringLiteral("INFO 22: Sending distress alert")));
    EXPECT_TRUE(outBoxCalls.isEmpty());
    EXPECT_EQ(events, (QStringList {"addDistressAlert 1", "showSentItems", "hideBanner"}));
    EXPECT_FALSE(Module1::gSession->AddDistressAlertToOutbox());
    EXPECT_EQ(Module1::gSession->DistressAlertStatus(), 1);
}

// ---- Main window state -------------------------------------------------------

TEST_F(NoticeTest, StatusFieldStaysRedUntilEveryInfo552IsBalanced)
{
    check(stL(QStringLiteral("INFO 552: Antenna fault\r\nINFO 552: Antenna fault\r\n"
                             "INFO 81: Delivered\r\nReference number:1")));
    EXPECT_EQ(events, (QStringList {"red", "red"}));
    EXPECT_EQ(Module1::gInfo552Count, 1);
    check(stL(QStringLiteral("INFO 80: Transfer failed")));
    EXPECT_EQ(events.last(), QStringLiteral("normal"));
    EXPECT_EQ(Module1::gInfo552Count, 0);
    check(stL(QStringLiteral("INFO 80: Transfer failed")));
    EXPECT_EQ(events.size(), 3) << "the count never goes below 0";
}

TEST_F(NoticeTest, TestModeBannerComesWith502AndGoesWith353)
{
    check(stL(QStringLiteral("INFO 502: Automatic test\r\nINFO 353: Test ended")));
    EXPECT_EQ(events, (QStringList {"banner Automatic test mode: Normal communication disabled. Do not press any "
                                    "distress button unless you are in distress.",
                                    "hideBanner"}));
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
