// The sent-items statuses follow the transceiver end to end: the notices in
// the reply to "st -l" read by CInfo, the restart text, the reply to "se -g"
// after a distress notice and a refused "tx", each through the link's real
// parsing and dispatch into the index on disk.
#include "OutBoxFixture.h"

#include "core/MessageQueue.h"
#include "link/CInfo.h"
#include "link/LinkState.h"
#include "link/ReplyDispatch.h"
#include "link/cInfoLog.h"
#include "messaging/MessagingHandlers.h"
#include "messaging/SentItemsStore.h"

#include <gtest/gtest.h>

#include <ostream>

using testing_support::distress;
using testing_support::entry;
using testing_support::OutBoxTest;

namespace {

const QString kEtx(QChar(3));
const QString A = QStringLiteral("26030501.out");
const QString B = QStringLiteral("26030502.out");

QString stL(const QString& notices)
{
    return QStringLiteral("st -l\r\n") + notices + QStringLiteral("\r\n: ");
}

class NoticeFlow : public OutBoxTest {
protected:
    void SetUp() override
    {
        OutBoxTest::SetUp();
        MessagingHandlers::registerHandlers();
        Module1::gSession->setCurrentOcean(1);
        Module1::gConfiguration->SetDistressGenLes(1, 112);
    }
    void notices(const QString& text) { Module1::gInfo->CheckInfos(stL(text)); }

    // The real store behind the notices and replies, as start-up installs it.
    SentItemsStore store;
    Seam<SentItems>::Installation storeInstalled {store};
};

struct FlowCase {
    const char* name;
    QStringList before;
    QString notice;
    QStringList after;
};

class NoticeStatus : public NoticeFlow, public ::testing::WithParamInterface<FlowCase> {};

TEST_P(NoticeStatus, SetsTheEntryAsTheTransceiverReports)
{
    // Each entry's message file is there, as the send pipeline left it.
    for (const QString& line : GetParam().before)
        data.write(sent(line.section(QLatin1Char(';'), 0, 0)), "text");
    writeIndex(GetParam().before);
    notices(GetParam().notice);
    EXPECT_EQ(indexLines(), GetParam().after);
    EXPECT_TRUE(boxes.shown.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Notices, NoticeStatus,
    ::testing::Values(
        FlowCase{"Info82Sending",
                 {entry(A, "102", "<None>", "Initiated"), entry(B, "102", "<None>", "Initiated")},
                 "INFO 82: Message stored as OUT.123 for transmission",
                 {entry(A, "102", "OUT.123", "Sending"), entry(B, "102", "<None>", "Initiated")}},
        FlowCase{"Info81Delivered", {entry(A, "102", "OUT.123", "Sending", "0")},
                 "INFO 81: Delivered\r\nFile OUT.123\r\nReference number:48213",
                 {entry(A, "102", "48213", "Delivered", "0")}},
        FlowCase{"Info81ConfirmationRequested", {entry(A, "102", "OUT.123", "Sending", "1")},
                 "INFO 81: Delivered\r\nFile OUT.123\r\nReference number:48213",
                 {entry(A, "102", "48213", "ConfReq", "1")}},
        FlowCase{"Info81ForAnEntryNeverSeenSending",
                 {entry(A, "102", "4711", "Delivered"), entry(B, "102", "<None>", "Initiated")},
                 "INFO 81: Delivered\r\nFile OUT.123\r\nReference number:48213",
                 {entry(A, "102", "4711", "Delivered"), entry(B, "102", "48213", "Delivered")}},
        // Fault pinned: the entry that asked for a confirmation, its INFO 82
        // lost, was marked "Delivered" and no restart or confirmation
        // concerned it any more.
        FlowCase{"Info81ForAnEntryNeverSeenSendingThatAskedAConfirmation",
                 {entry(A, "102", "<None>", "Initiated", "1")},
                 "INFO 81: Delivered\r\nFile OUT.123\r\nReference number:48213",
                 {entry(A, "102", "48213", "ConfReq", "1")}},
        FlowCase{"Info80Failed", {entry(A, "102", "OUT.123", "Sending")},
                 "INFO 80: Transfer failed\r\nFile OUT.123" + kEtx, {entry(A, "102", "OUT.123", "Failed")}},
        FlowCase{"Info141ConfOk", {entry(A, "112", "48213", "ConfReq", "1")},
                 "INFO 141: Confirmation from LES 112 ok\r\nReference number:48213",
                 {entry(A, "112", "48213", "Conf.OK", "1")}},
        FlowCase{"Info141OtherLesDoesNotMatch", {entry(A, "102", "48213", "ConfReq", "1")},
                 "INFO 141: Confirmation from LES 112 ok\r\nReference number:48213",
                 {entry(A, "102", "48213", "ConfReq", "1")}},
        FlowCase{"Info140FailedWithErrorCode", {entry(A, "112", "OUT.012", "Sending")},
                 "INFO 140: Non-delivery LES 112 for File OUT.012\r\nReference number:48213\r\nFailure code: 7",
                 {entry(A, "112", "48213", "Failed. Error code: '7'")}},
        FlowCase{"Info20DistressFailed", {distress(A, "112", "Sending")}, "INFO 20: Distress alert failed",
                 {distress(A, "112", "Failed")}},
        FlowCase{"Info21DistressAcknowledged", {distress(A, "112", "Sending"), distress(B, "112", "Sending")},
                 "INFO 21: Distress alert acknowledged",
                 {distress(A, "112", "Conf.Ok"), distress(B, "112", "Conf.Ok")}},
        // Not connected: the entry is added at once with the reported state.
        FlowCase{"Info20WithoutEntryAddsAFailedAlert", {entry(A, "102", "OUT.1", "Sending")},
                 "INFO 20: Distress alert failed", {entry(A, "102", "OUT.1", "Sending"), distress(B, "112", "Failed")}},
        FlowCase{"Info22AddsAnAlertBeingSent", {}, "INFO 22: Sending distress alert", {distress(A, "112", "Sending")}}),
    [](const auto& row) { return std::string(row.param.name); });

// What one "INFO 81" costs: the confirmation flag is looked up in the index
// already read, and whichever rule finds the entry, the index is read once
// and rewritten once.
struct DeliveryCostCase {
    const char* name;
    QStringList before;
    QStringList after;
};

void PrintTo(const DeliveryCostCase& c, std::ostream* os)
{
    *os << c.name;
}

class DeliveryNoticeCost : public NoticeFlow, public ::testing::WithParamInterface<DeliveryCostCase> {};

TEST_P(DeliveryNoticeCost, ReadsTheIndexOnceAndRewritesItOnce)
{
    writeIndex(GetParam().before);
    OutBox::resetIndexAccess();
    notices("INFO 81: Delivered\r\nFile OUT.123\r\nReference number:48213");
    EXPECT_EQ(indexLines(), GetParam().after);
    EXPECT_EQ(OutBox::indexAccess().reads, 1);
    EXPECT_EQ(OutBox::indexAccess().rewrites, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, DeliveryNoticeCost,
    ::testing::Values(
        DeliveryCostCase{"SendingEntryOfTheFile",
                         {entry(A, "102", "<None>", "Initiated"), entry(B, "102", "OUT.123", "Sending", "1")},
                         {entry(A, "102", "<None>", "Initiated"), entry(B, "102", "48213", "ConfReq", "1")}},
        DeliveryCostCase{"FallbackToTheOldestUnsent",
                         {entry(A, "102", "4711", "Delivered"), entry(B, "102", "<None>", "Initiated")},
                         {entry(A, "102", "4711", "Delivered"), entry(B, "102", "48213", "Delivered")}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(NoticeFlow, OneMessageFromInitiatedToConfirmed)
{
    data.write(sent(A), "text");
    writeIndex({entry(A, "112", "<None>", "Initiated", "1")});
    notices("INFO 82: Message stored as OUT.123 for transmission");
    notices("INFO 81: Delivered\r\nFile OUT.123\r\nReference number:48213");
    EXPECT_EQ(indexLines(), QStringList{entry(A, "112", "48213", "ConfReq", "1")});
    notices("INFO 141: Confirmation from LES 112 ok\r\nReference number:48213");
    EXPECT_EQ(indexLines(), QStringList{entry(A, "112", "48213", "Conf.OK", "1")});
}

TEST_F(NoticeFlow, DistressWhileConnectedIsAddedAfterTheGeneratorReply)
{
    Module1::gSession->setMesConnected(true);
    notices("INFO 22: Sending distress alert");
    EXPECT_FALSE(data.exists(sent("OUT.IDX")));
    EXPECT_TRUE(Module1::gCommandQueue.contains(QStringLiteral("se -g")));
    ReplyDispatch::Dispatch(QStringLiteral("se -g\r\nDistress LES: 112\r\n: "));
    EXPECT_EQ(indexLines(), QStringList{distress(A, "112", "Sending")});
    EXPECT_EQ(data.read(sent(A)), QByteArray("Distress Alert"));
}

TEST_F(NoticeFlow, TransceiverRestartClearsThePendingEntries)
{
    writeIndex({entry(A, "102", "OUT.1", "Sending"), entry(B, "102", "4711", "Delivered")});
    ReplyDispatch::Dispatch(QStringLiteral("\r\nSTARTING APPLICATION PROGRAM.\r\n: "));
    EXPECT_EQ(indexLines(),
              QStringList({entry(A, "102", "OUT.1", "MES Cleared"), entry(B, "102", "4711", "Delivered")}));
}

// A notice about a file the transceiver named for no send still waiting goes
// to no entry, and the error log says why. After a restart that cleared a
// send the transceiver kept, nothing was lost on the line: the line says
// the restart cleared it. Fault pinned: it said notices were lost.
struct NamedForNoneCase {
    const char* name;
    QStringList before;
    // Notices in order; "restart" for the transceiver's restart notice.
    QStringList seen;
    const char* logged;
};

void PrintTo(const NamedForNoneCase& c, std::ostream* os)
{
    *os << c.name;
}

class NamedForNone : public NoticeFlow, public ::testing::WithParamInterface<NamedForNoneCase> {};

TEST_P(NamedForNone, TheErrorLogSaysWhatHappened)
{
    const NamedForNoneCase& c = GetParam();
    writeIndex(c.before);
    for (const QString& step : c.seen) {
        if (step == QLatin1String("restart"))
            ReplyDispatch::Dispatch(QStringLiteral("\r\nStarting application program.\r\n: "));
        else
            notices(step);
    }
    const QString log = QString::fromLatin1(data.read(QStringLiteral("ErrorLog.txt")));
    const QStringList told = log.split(QStringLiteral("\r\n")).filter(QStringLiteral("not applied"));
    ASSERT_EQ(told.size(), 1) << log.toStdString();
    EXPECT_TRUE(told.at(0).contains(QLatin1String(c.logged))) << told.at(0).toStdString();
    EXPECT_EQ(queuedTexts().size(), 1);
}

const QString kNamed1 = QStringLiteral("INFO 82: Message stored as OUT.001 for transmission");
const QString kNamed2 = QStringLiteral("INFO 82: Message stored as OUT.002 for transmission");
const QString kDelivered2 = QStringLiteral("INFO 81: Delivered\r\nFile OUT.002\r\nReference number:4002");
const char* const kClearedWords = "Notice about OUT.002 not applied: the transceiver named that file after its "
                                  "restart for a send the restart cleared (\"MES Cleared\")";
const char* const kLostWords = "Notice about OUT.002 not applied: notices were lost on the line, and the "
                               "transceiver named that file for a send no sent item waits for any more";

INSTANTIATE_TEST_SUITE_P(
    Rows, NamedForNone,
    ::testing::Values(
        NamedForNoneCase {"SendTheRestartClearedAndTheTransceiverKept", {entry(A, "102", "<None>", "Initiated")},
                          {QStringLiteral("restart"), kNamed2, kDelivered2}, kClearedWords},
        NamedForNoneCase {"SendInTransitTheRestartClearedAndTheTransceiverKept", {entry(A, "102", "OUT.002", "Sending")},
                          {QStringLiteral("restart"), kNamed2, kDelivered2}, kClearedWords},
        // No restart cleared the send it names: notices about it were lost.
        NamedForNoneCase {"NoRestart", {entry(A, "102", "4711", "Delivered")}, {kNamed2, kDelivered2}, kLostWords},
        // The restart cleared one send, and the transceiver named it first:
        // the second file it names for none is no send the restart cleared.
        NamedForNoneCase {"MoreFilesNamedThanTheRestartCleared", {entry(A, "102", "<None>", "Initiated")},
                          {QStringLiteral("restart"), kNamed1, kNamed2, kDelivered2}, kLostWords}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(NoticeFlow, RefusedTransmitFailsTheEntryOfItsFile)
{
    writeIndex({entry(A, "102", "<None>", "Initiated"), entry(B, "102", "<None>", "Initiated")});
    ReplyDispatch::Dispatch(QStringLiteral("tx 26030502.out -l 102 -c 0\r\nERROR 115: Bad address\r\n: "));
    EXPECT_EQ(indexLines(),
              QStringList({entry(A, "102", "<None>", "Initiated"), entry(B, "102", "TX-Error", "Failed")}));
}

TEST_F(NoticeFlow, IndexFailureInsideTheReplyNeverOpensABox)
{
    QDir(sentDir).mkpath(QStringLiteral("OUT.IDX"));
    notices("INFO 82: Message stored as OUT.123 for transmission");
    EXPECT_TRUE(boxes.shown.isEmpty());
    const QStringList texts = queuedTexts();
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_TRUE(texts.last().startsWith(QStringLiteral("(UpdateOutBox) Error '"))) << qPrintable(texts.join('|'));
}

} // namespace
