// What the transceiver's notices tell the sent-items store, against a real
// index: which entry each intent finds (its own rule first, then the oldest
// entry not handed over yet), what it becomes, and that each intent costs one
// read of the index and at most one rewrite.
#include "OutBoxFixture.h"

#include "link/LinkState.h"
#include "link/SendNotices.h"
#include "messaging/SentItemsStore.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

using testing_support::distress;
using testing_support::entry;
using testing_support::OutBoxTest;

namespace {

const QString A = QStringLiteral("26030501.out");
const QString B = QStringLiteral("26030502.out");
const QString C = QStringLiteral("26030503.out");

// An intent as a call on the store; the intents that report no count give
// kNoCount.
constexpr int kNoCount = -1;
using Intent = std::function<int(SentItems&)>;

Intent transferFailed(const QString& file)
{
    return [file](SentItems& s) {
        s.transferFailed(file);
        return kNoCount;
    };
}

Intent delivered(const QString& file, const QString& reference)
{
    return [file, reference](SentItems& s) {
        s.delivered(file, reference);
        return kNoCount;
    };
}

Intent handedOver(const QString& file)
{
    return [file](SentItems& s) {
        s.handedOver(file);
        return kNoCount;
    };
}

Intent confirmed(const QString& les, const QString& reference, const QString& file, const QString& status)
{
    return [=](SentItems& s) {
        s.confirmed(les, reference, file, status);
        return kNoCount;
    };
}

// The restart notice held in doubt was a message's words: the whole copy
// fetched again showed them where the cut one had them.
Intent restartShownText()
{
    return [](SentItems&) {
        SendNotices::restartNotInDoubt();
        return kNoCount;
    };
}

Intent distressAlertResult(bool acknowledged)
{
    return [acknowledged](SentItems& s) { return s.distressAlertResult(acknowledged); };
}

struct IntentCase {
    const char* name;
    QStringList before;
    Intent intent;
    QStringList after; // empty: the index must be untouched
    int changed = kNoCount;
};

void PrintTo(const IntentCase& c, std::ostream* os)
{
    *os << c.name;
}

class SentItemsIntent : public OutBoxTest, public ::testing::WithParamInterface<IntentCase> {
protected:
    SentItemsStore store;
    Seam<SentItems>::Installation installed {store};
};

TEST_P(SentItemsIntent, ChangesTheEntryItsRulesFind)
{
    const IntentCase& c = GetParam();
    writeIndex(c.before);
    const QByteArray original = indexBytes();
    OutBox::resetIndexAccess();

    EXPECT_EQ(c.intent(sentItems()), c.changed);

    const bool changes = !c.after.isEmpty();
    if (changes)
        EXPECT_EQ(indexLines(), c.after);
    else
        EXPECT_EQ(indexBytes(), original);
    EXPECT_EQ(OutBox::indexAccess().reads, 1);
    EXPECT_EQ(OutBox::indexAccess().rewrites, changes ? 1 : 0);
    EXPECT_EQ(gridLoads, changes ? 1 : 0);
    EXPECT_FALSE(data.exists(sent("OUT.BAK")));
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_TRUE(queuedTexts().isEmpty());
}

const QString kFailedCode7 = QStringLiteral("Failed. Error code: '7'");

INSTANTIATE_TEST_SUITE_P(
    TransferFailed, SentItemsIntent,
    ::testing::Values(
        IntentCase{"SendingEntriesOfTheFileFail",
                   {entry(A, "102", "OUT.012", "Sending"), entry(B, "102", "<None>", "Initiated"),
                    entry(C, "102", "OUT.012", "Sending")},
                   transferFailed("OUT.012"),
                   {entry(A, "102", "OUT.012", "Failed"), entry(B, "102", "<None>", "Initiated"),
                    entry(C, "102", "OUT.012", "Failed")}},
        IntentCase{"FileNamedInOtherLetterCaseStillMatches",
                   {entry(A, "102", "out.012", "Sending"), entry(B, "102", "<None>", "Initiated")},
                   transferFailed("OUT.012"),
                   {entry(A, "102", "OUT.012", "Failed"), entry(B, "102", "<None>", "Initiated")}},
        IntentCase{"EntryOfTheFileNoLongerSendingGivesWayToTheOldestUnsent",
                   {entry(A, "102", "OUT.012", "Delivered"), entry(B, "102", "<None>", "Initiated"),
                    entry(C, "102", "<None>", "Initiated")},
                   transferFailed("OUT.012"),
                   {entry(A, "102", "OUT.012", "Delivered"), entry(B, "102", "OUT.012", "Failed"),
                    entry(C, "102", "<None>", "Initiated")}},
        IntentCase{"NothingSendingNorUnsentChangesNothing", {entry(A, "102", "4711", "Delivered")},
                   transferFailed("OUT.012"), {}}),
    [](const auto& row) { return std::string(row.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Delivered, SentItemsIntent,
    ::testing::Values(
        IntentCase{"SendingEntryTakesTheReference",
                   {entry(A, "102", "OUT.123", "Sending", "0"), entry(B, "102", "<None>", "Initiated")},
                   delivered("OUT.123", "48213"),
                   {entry(A, "102", "48213", "Delivered", "0"), entry(B, "102", "<None>", "Initiated")}},
        IntentCase{"ConfirmationAskedForWaitsForIt", {entry(A, "102", "OUT.123", "Sending", "1")},
                   delivered("OUT.123", "48213"), {entry(A, "102", "48213", "ConfReq", "1")}},
        IntentCase{"FileNamedInOtherLetterCaseStillMatchesAndKeepsItsConfirmation",
                   {entry(A, "102", "out.123", "Sending", "1")}, delivered("OUT.123", "48213"),
                   {entry(A, "102", "48213", "ConfReq", "1")}},
        IntentCase{"WithoutSendingEntryTheOldestUnsentIsDelivered",
                   {entry(A, "102", "4711", "Delivered"), entry(B, "102", "<None>", "Initiated"),
                    entry(C, "102", "<None>", "Initiated")},
                   delivered("OUT.123", "48213"),
                   {entry(A, "102", "4711", "Delivered"), entry(B, "102", "48213", "Delivered"),
                    entry(C, "102", "<None>", "Initiated")}},
        IntentCase{"NothingSendingNorUnsentChangesNothing", {entry(A, "102", "4711", "Delivered")},
                   delivered("OUT.123", "48213"), {}}),
    [](const auto& row) { return std::string(row.param.name); });

INSTANTIATE_TEST_SUITE_P(
    HandedOver, SentItemsIntent,
    ::testing::Values(
        IntentCase{"OldestUnsentIsSendingUnderTheFileName",
                   {entry(A, "102", "<None>", "Initiated"), entry(B, "102", "<None>", "Initiated")},
                   handedOver("OUT.123"),
                   {entry(A, "102", "OUT.123", "Sending"), entry(B, "102", "<None>", "Initiated")}},
        IntentCase{"EntriesSentOrClearedAreSkipped",
                   {entry(A, "102", "OUT.1", "Sending"), entry(B, "102", "<None>", "PC Cleared"),
                    entry(C, "102", "<None>", "Initiated")},
                   handedOver("OUT.123"),
                   {entry(A, "102", "OUT.1", "Sending"), entry(B, "102", "<None>", "PC Cleared"),
                    entry(C, "102", "OUT.123", "Sending")}},
        IntentCase{"NothingUnsentChangesNothing", {entry(A, "102", "OUT.1", "Sending")}, handedOver("OUT.123"), {}}),
    [](const auto& row) { return std::string(row.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Confirmed, SentItemsIntent,
    ::testing::Values(
        IntentCase{"ByReference",
                   {entry(A, "112", "48213", "ConfReq", "1"), entry(B, "112", "<None>", "Initiated")},
                   confirmed("112", "48213", "OUT.012", "Conf.OK"),
                   {entry(A, "112", "48213", "Conf.OK", "1"), entry(B, "112", "<None>", "Initiated")}},
        IntentCase{"ReferenceComesBeforeTheFile",
                   {entry(A, "112", "OUT.012", "Sending"), entry(B, "112", "48213", "ConfReq", "1")},
                   confirmed("112", "48213", "OUT.012", "Conf.OK"),
                   {entry(A, "112", "OUT.012", "Sending"), entry(B, "112", "48213", "Conf.OK", "1")}},
        IntentCase{"ByFileWhenNoEntryHasTheReference",
                   {entry(A, "112", "OUT.012", "Sending"), entry(B, "112", "<None>", "Initiated")},
                   confirmed("112", "48213", "OUT.012", kFailedCode7),
                   {entry(A, "112", "48213", kFailedCode7), entry(B, "112", "<None>", "Initiated")}},
        IntentCase{"FileNamedInOtherLetterCaseStillMatches", {entry(A, "112", "out.012", "Sending")},
                   confirmed("112", "48213", "OUT.012", kFailedCode7), {entry(A, "112", "48213", kFailedCode7)}},
        IntentCase{"ElseTheOldestUnsent",
                   {entry(A, "112", "4711", "Delivered"), entry(B, "112", "<None>", "Initiated"),
                    entry(C, "112", "<None>", "Initiated")},
                   confirmed("112", "48213", "OUT.012", "Conf.OK"),
                   {entry(A, "112", "4711", "Delivered"), entry(B, "112", "48213", "Conf.OK"),
                    entry(C, "112", "<None>", "Initiated")}},
        IntentCase{"AnotherLesMatchesAtNoStep",
                   {entry(A, "102", "48213", "ConfReq", "1"), entry(B, "102", "OUT.012", "Sending"),
                    entry(C, "102", "<None>", "Initiated")},
                   confirmed("112", "48213", "OUT.012", "Conf.OK"), {}},
        IntentCase{"NoLesMatchesAnyLes", {entry(A, "102", "48213", "ConfReq", "1")},
                   confirmed("", "48213", "OUT.012", "Conf.OK"), {entry(A, "102", "48213", "Conf.OK", "1")}}),
    [](const auto& row) { return std::string(row.param.name); });

INSTANTIATE_TEST_SUITE_P(
    DistressAlert, SentItemsIntent,
    ::testing::Values(
        IntentCase{"FailureFailsTheFirstAlertSending",
                   {entry(A, "112", "OUT.1", "Sending"), distress(B, "112", "Sending"), distress(C, "112", "Sending")},
                   distressAlertResult(false),
                   {entry(A, "112", "OUT.1", "Sending"), distress(B, "112", "Failed"), distress(C, "112", "Sending")},
                   1},
        IntentCase{"AcknowledgementConfirmsEveryAlertSending",
                   {distress(A, "112", "Sending"), distress(B, "112", "Failed"), distress(C, "112", "Sending")},
                   distressAlertResult(true),
                   {distress(A, "112", "Conf.Ok"), distress(B, "112", "Failed"), distress(C, "112", "Conf.Ok")}, 2},
        IntentCase{"NoAlertSendingChangesNothing",
                   {entry(A, "112", "OUT.1", "Sending"), distress(B, "112", "Failed")}, distressAlertResult(true),
                   {}, 0}),
    [](const auto& row) { return std::string(row.param.name); });


// ---- Notices naming no entry after a notice was lost on the line -----------------

// What the link saw before the notice: "tx <file>" and "st -l" lines
// written, "answer" (a whole answer to "st -l" read), "unreadable" (a notice
// in it that could not be read), "garbled <file>" (the send line of that file
// echoed garbled), "ahead <n>" (the answer being read holds n naming notices
// from this one on), "names <n>" (the same, at the start of the answer to
// "st -l": it names n sends), "at least <n>" (it shows n, and a restart cut it), "named <OUT.nnn>" and "delivered <OUT.nnn> <reference>"
// (those notices read), "ran on" (the last "st -l" ran into the line after it
// and was answered with the prompt alone), "late <file>" (the send line of
// that file, given up on with no echo, was echoed whole later), "restart"
// (the transceiver's restart notice acted), "restart after <file>,<file>"
// (a restart notice held until it was known the transceiver's acted, the
// send lines of those files written after it was printed).
struct LostNamingCase {
    const char* name;
    QStringList seen;
    Intent intent;
    QStringList after; // empty: the index must be untouched
    bool told;
    // The index before; empty: A and B, both "Initiated" with "<None>".
    QStringList before = {};
    // The boxes that tell, when told: one for each notice that went to none.
    qsizetype boxes = 1;
};

void PrintTo(const LostNamingCase& c, std::ostream* os)
{
    *os << c.name;
}

class LostNamingNotice : public OutBoxTest, public ::testing::WithParamInterface<LostNamingCase> {
protected:
    void SetUp() override
    {
        OutBoxTest::SetUp();
        SendNotices::reset();
    }
    void TearDown() override
    {
        SendNotices::reset();
        OutBoxTest::TearDown();
    }
    SentItemsStore store;
    Seam<SentItems>::Installation installed {store};
};

TEST_P(LostNamingNotice, GoesOnlyWhereTheOrderStillTellsAndElseIsTold)
{
    const LostNamingCase& c = GetParam();
    writeIndex(c.before.isEmpty()
                   ? QStringList {entry(A, "102", "<None>", "Initiated"), entry(B, "102", "<None>", "Initiated")}
                   : c.before);
    const QByteArray original = indexBytes();
    for (const QString& step : c.seen) {
        if (step == QLatin1String("answer"))
            SendNotices::noticeAnswerRead();
        else if (step == QLatin1String("unreadable"))
            SendNotices::noticeUnreadable();
        else if (step == QLatin1String("unread ahead"))
            SendNotices::unreadableAhead(true);
        else if (step.startsWith(QLatin1String("garbled ")))
            sentItems().sendNotConfirmed(step.mid(8));
        else if (step.startsWith(QLatin1String("late ")))
            sentItems().sendEchoedLate(step.mid(5));
        else if (step == QLatin1String("restart in doubt"))
            SendNotices::restartInDoubt();
        else if (step == QLatin1String("ran on"))
            SendNotices::noticeQueryRanOn();
        else if (step == QLatin1String("restart")) {
            SendNotices::transceiverRestarted();
            sentItems().restarted({});
        }
        else if (step.startsWith(QLatin1String("restart after "))) {
            const QStringList sentAfter = step.mid(14).split(QLatin1Char(','));
            SendNotices::transceiverRestarted(sentAfter);
            sentItems().restarted({}, sentAfter);
        }
        else if (step.startsWith(QLatin1String("ahead ")))
            SendNotices::namingNoticesAhead(step.mid(6).toInt());
        else if (step.startsWith(QLatin1String("names "))) {
            SendNotices::namingNoticesAhead(step.mid(6).toInt());
            SendNotices::answerNamesAtLeast(step.mid(6).toInt());
        }
        else if (step.startsWith(QLatin1String("at least ")))
            SendNotices::namingNoticesAhead(step.mid(9).toInt(), false);
        else if (step.startsWith(QLatin1String("named ")))
            sentItems().handedOver(step.mid(6));
        else if (const QStringList words = step.split(QLatin1Char(' '));
                 words.size() == 3 && words.at(0) == QLatin1String("delivered"))
            sentItems().delivered(words.at(1), words.at(2));
        else
            SendNotices::lineSent(step);
    }

    c.intent(sentItems());

    if (c.after.isEmpty())
        EXPECT_EQ(indexBytes(), original);
    else
        EXPECT_EQ(indexLines(), c.after);
    const QString log = QString::fromLatin1(data.read(QStringLiteral("ErrorLog.txt")));
    EXPECT_EQ(log.contains(QStringLiteral("not applied: notices were lost on the line")), c.told) << log.toStdString();
    EXPECT_EQ(queuedTexts().size(), c.told ? c.boxes : 0);
}

const QString kTxA = QStringLiteral("tx ") + A + QStringLiteral(" -c 102 -s 0 -t 0 -l 6 -n -v");
const QString kTxB = QStringLiteral("tx ") + B.toUpper() + QStringLiteral(" -c 102 -s 0 -t 0 -l 6 -n -v");
const QString kStL = QStringLiteral("st -l");

INSTANTIATE_TEST_SUITE_P(
    Rows, LostNamingNotice,
    ::testing::Values(
        LostNamingCase {"NamingNoticeGoesToTheOldestWhenNoAnswerWasLost", {kTxA, kTxB, kStL}, handedOver("OUT.007"),
                        {entry(A, "102", "OUT.007", "Sending"), entry(B, "102", "<None>", "Initiated")}, false},
        // Fault pinned: the answer naming the first send was lost; the
        // notice naming the second made the first "Sending", and every later
        // notice went one message too early.
        LostNamingCase {"NamingNoticeAfterAnAnswerWasLostGoesToNone", {kTxA, kStL, kStL, kTxB, kStL},
                        handedOver("OUT.008"), {}, true},
        LostNamingCase {"SetAsideSendTakesNoNamingNotice", {kTxA, kStL, kStL, QStringLiteral("answer"), kTxB, kStL},
                        handedOver("OUT.008"),
                        {entry(A, "102", "<None>", "Initiated"), entry(B, "102", "OUT.008", "Sending")}, false},
        LostNamingCase {"LoneSendThatMayHaveLostItsNameStillTakesIt", {kTxA, kStL, kStL}, handedOver("OUT.007"),
                        {entry(A, "102", "OUT.007", "Sending"), entry(B, "102", "4711", "Delivered")}, false,
                        {entry(A, "102", "<None>", "Initiated"), entry(B, "102", "4711", "Delivered")}},
        // Fault pinned: with both naming notices lost, a delivery naming a
        // file no entry held went to the oldest send, which may not be the
        // one delivered.
        LostNamingCase {"DeliveryWithTwoSendsThatMayHaveLostTheirNamesGoesToNone", {kTxA, kTxB, kStL, kStL},
                        delivered("OUT.007", "34007"), {}, true},
        // The older entry's naming notice is still to come, so a delivery
        // of a file no entry holds cannot be its own. Fault pinned: it went
        // to the oldest entry, and the send delivered stayed "Initiated".
        LostNamingCase {"DeliveryGoesToTheOnlySendThatMayHaveLostItsName", {kTxB, kStL, kStL, kTxA, kStL},
                        delivered("OUT.007", "34007"),
                        {entry(A, "102", "<None>", "Initiated"), entry(B, "102", "34007", "Delivered")}, false},
        // Fault pinned: a delivery whose "File" line lost bytes went to a
        // send whose line the transceiver never answered, shown "Failed".
        LostNamingCase {"DeliveryThatLostItsFileNameWithASendNamedGoesToNone", {}, delivered("", "34001"), {}, true,
                        {entry(A, "102", "<None>", "Initiated"), entry(B, "102", "OUT.001", "Sending")}},
        // Fault pinned: the first send's line was echoed garbled, the
        // transceiver took it all the same and named both in one answer; the
        // second send took the first one's name and the first the second's.
        LostNamingCase {"OneNamingNoticeForEachSendTellsTheOrder",
                        {kTxA, QStringLiteral("garbled ") + A, kTxB, kStL, QStringLiteral("ahead 2")}, handedOver("OUT.004"),
                        {entry(A, "102", "OUT.004", "Sending"), entry(B, "102", "<None>", "Initiated")}, false},
        LostNamingCase {"SendGarbledThatAWholeAnswerDidNotNameWasNotTaken",
                        {kTxA, QStringLiteral("garbled ") + A, kStL, QStringLiteral("answer"), kTxB, kStL},
                        handedOver("OUT.004"),
                        {entry(A, "102", "<None>", "Failed"), entry(B, "102", "OUT.004", "Sending")}, false},
        // A send whose line was never answered, then one taken for sure:
        // the one naming notice of the answer is the second's.
        LostNamingCase {"SendTakenForSureIsNamedBeforeAGarbledOneAskedAlike",
                        {kTxA, QStringLiteral("garbled ") + A, kTxB, kStL, QStringLiteral("ahead 1")},
                        handedOver("OUT.001"),
                        {entry(A, "102", "<None>", "Failed"), entry(B, "102", "OUT.001", "Sending")}, false},
        // Fault pinned: as above, but a notice after this one lost bytes and
        // may name a send too: the count gave the garbled send's naming
        // notice to the send taken for sure, which later took its delivery,
        // and the garbled send took the other's. It stays in doubt.
        LostNamingCase {"SendTakenForSureWithANoticeAfterItUnreadTakesNoNameFromAGarbledOne",
                        {kTxA, QStringLiteral("garbled ") + A, kTxB, kStL, QStringLiteral("ahead 1"),
                         QStringLiteral("unread ahead")},
                        handedOver("OUT.005"),
                        {entry(A, "102", "<None>", "Failed"), entry(B, "102", "<None>", "Initiated")}, true},
        // Fault pinned: the first send was marked cleared by mistake; the
        // answer named it, then the second, and the second took the first
        // one's name and later its delivery.
        LostNamingCase {"NamingNoticesBeyondTheSendsWaitingNameOthersFirst", {kTxB, kStL, QStringLiteral("ahead 2")},
                        handedOver("OUT.001"), {}, false,
                        {entry(A, "102", "<None>", "MES Cleared"), entry(B, "102", "<None>", "Initiated")}},
        // Fault pinned: a notice query that ran into the resync line and was
        // never answered as one left the second send in doubt; the delivery
        // of the first send's file, whose naming notice was lost, went to
        // none and the second send's naming notice after it too.
        LostNamingCase {"NoticeQueryRunIntoTheNextLineLeavesNoSendInDoubt",
                        {kTxA, kStL, kStL, kTxB, kStL, QStringLiteral("ls QLUBHTTH"), QStringLiteral("ran on"), kStL,
                         QStringLiteral("ahead 1")},
                        delivered("OUT.001", "34001"),
                        {entry(A, "102", "34001", "Delivered"), entry(B, "102", "<None>", "Initiated")}, false},
        // Fault pinned: a send line echoed whole after it was given up on
        // stayed in doubt; the delivery of the send before it, whose naming
        // notice was lost, went to none, and so did its own naming notice.
        LostNamingCase {"SendEchoedLateIsNoLongerInDoubt",
                        {kTxA, kStL, kStL, kTxB, QStringLiteral("garbled ") + B, QStringLiteral("late ") + B, kStL,
                         QStringLiteral("ahead 1")},
                        delivered("OUT.003", "34003"),
                        {entry(A, "102", "34003", "Delivered"), entry(B, "102", "<None>", "Initiated")}, false},
        // Fault pinned: the restart ended the send in doubt ("MES Cleared");
        // its echo came behind the restart's notice, so the transceiver took
        // it afterwards, but the send stayed cleared and its naming notice
        // went to none.
        LostNamingCase {"SendEchoedLateBehindTheRestartThatEndedItTakesItsNotices",
                        {kTxB, QStringLiteral("garbled ") + B, QStringLiteral("restart"), QStringLiteral("late ") + B,
                         kStL},
                        handedOver("OUT.001"),
                        {entry(A, "102", "<None>", "MES Cleared"), entry(B, "102", "OUT.001", "Sending")}, false},
        // Echoed before the restart's notice: the restart ended it after all.
        LostNamingCase {"SendEchoedLateBeforeTheRestartIsEndedByIt",
                        {kTxB, QStringLiteral("garbled ") + B, QStringLiteral("late ") + B, QStringLiteral("restart"),
                         kStL},
                        handedOver("OUT.001"),
                        {entry(A, "102", "<None>", "MES Cleared"), entry(B, "102", "<None>", "MES Cleared")}, false},
        LostNamingCase {"SendAskedOnceIsNamedAfterTheSendsInDoubt",
                        {kTxA, kStL, kStL, kTxB, kStL, QStringLiteral("ahead 1")}, handedOver("OUT.008"),
                        {entry(A, "102", "<None>", "Initiated"), entry(B, "102", "OUT.008", "Sending")}, false},
        // Fault pinned: a confirmation whose reference lost a digit, about a
        // message named long before, went to the send whose naming notice
        // came later in the same answer.
        LostNamingCase {"NoticeBeforeTheNamingOfASendAskedOnceIsNotItsOwn", {kTxA, kStL, QStringLiteral("ahead 1")},
                        confirmed("102", "3400", "OUT.001", "Conf.OK"), {}, false,
                        {entry(A, "102", "<None>", "Initiated"), entry(B, "102", "4711", "Conf.OK")}},
        // Fault pinned: the answer was cut by a restart after the second
        // send's naming notice, so its count of naming notices was taken as
        // unknown; the delivery before that naming, of a file the first send
        // (named, its name lost) could own, went to the second send. It is
        // the first send's: the one taken whose name was not read.
        LostNamingCase {"NoticeBeforeTheNamingOfASendAskedOnceInAnAnswerARestartCutIsNotItsOwn",
                        {kTxA, kStL, QStringLiteral("answer"), kTxB, kStL, QStringLiteral("at least 1")},
                        delivered("OUT.004", "34004"),
                        {entry(A, "102", "34004", "Delivered"), entry(B, "102", "<None>", "Initiated")}, false,
                        {entry(A, "102", "<None>", "Sending"), entry(B, "102", "<None>", "Initiated")}},
        // Fault pinned: a naming notice that lost the file's name named no
        // send, and every later naming notice went to none.
        LostNamingCase {"NamingNoticeThatLostTheFileNameStillNamesTheSendInOrder", {kTxA, kTxB, kStL},
                        handedOver(""), {entry(A, "102", "<None>", "Sending"), entry(B, "102", "<None>", "Initiated")},
                        false},
        // Fault pinned: a confirmation whose reference ran into the next
        // notice (its "INFO " lost) named a file the transceiver had named
        // and delivered before; it went to the send whose naming notice was
        // the one lost, and a message never delivered showed "Conf.OK".
        LostNamingCase {"ConfirmationOfAFileNamedBeforeThatFitsNoEntryGoesToNone",
                        {kTxA, kStL, QStringLiteral("named OUT.001"), QStringLiteral("delivered OUT.001 34001"),
                         QStringLiteral("answer"), kTxB, kStL},
                        confirmed("102", "3400182: Message stored as OUT.002 for transmission", "OUT.001", "Conf.OK"),
                        {entry(A, "102", "34001", "Delivered"), entry(B, "102", "<None>", "Initiated")}, true},
        LostNamingCase {"NoticeThatCouldNotBeReadLeavesTheOrderUntold", {kTxA, kTxB, kStL, QStringLiteral("unreadable")},
                        handedOver("OUT.007"), {}, true},
        // Fault pinned: a naming notice that lost its file's name and
        // "stored as" came before the one naming the second send; the second
        // was put in doubt too, and its own naming notice went to none. The
        // transceiver names in order: the one lost was the first send's.
        LostNamingCase {"UnreadableNoticeBeforeTheNewestSendsNamingLeavesItsOrder",
                        {kTxA, kTxB, kStL, QStringLiteral("ahead 1"), QStringLiteral("unreadable")},
                        handedOver("OUT.004"),
                        {entry(A, "102", "<None>", "Initiated"), entry(B, "102", "OUT.004", "Sending")}, false},
        // Fault pinned as well: a confirmation that lost bytes, the first
        // send already in doubt from an answer lost before.
        LostNamingCase {"UnreadableNoticeBeforeTheNamingOfASendAskedOnceLeavesItsOrder",
                        {kTxA, kStL, kStL, kTxB, kStL, QStringLiteral("ahead 1"), QStringLiteral("unreadable")},
                        handedOver("OUT.003"),
                        {entry(A, "102", "<None>", "Initiated"), entry(B, "102", "OUT.003", "Sending")}, false},
        // A late answer read after the second send line: it names none of
        // that send, so the naming notice ahead in it spares only the first,
        // and the second stays in doubt.
        LostNamingCase {"UnreadableNoticeInALateAnswerSparesNoSendMadeAfterIt",
                        {kTxA, kStL, kStL, kTxB, QStringLiteral("ahead 1"), QStringLiteral("unreadable"), kStL},
                        handedOver("OUT.003"), {}, true},
        // Fault pinned: the first send was named under a name that lost
        // bytes, so the notices about its real name held by no entry went
        // to the second send, whose line was echoed garbled and never
        // transmitted: it showed "Conf.OK" with the first's reference.
        LostNamingCase {"ConfirmationWithASendNamedUnderALostNameAndAGarbledOneGoesToNone",
                        {kTxA, kStL, QStringLiteral("answer"), kTxB, QStringLiteral("garbled ") + B},
                        confirmed("102", "34002", "OUT.002", "Conf.OK"),
                        {entry(A, "102", "<None>", "Sending"), entry(B, "102", "<None>", "Failed")}, true,
                        {entry(A, "102", "<None>", "Sending"), entry(B, "102", "<None>", "Initiated")}},
        // Fault pinned: a restart notice held inside a fetch's answer acted
        // once the fetch came whole, after both send lines had gone out. It
        // marked the garbled send, never transmitted, "MES Cleared", and
        // forgot what the link knew of both sends: the naming notice of the
        // second went to none.
        LostNamingCase {"RestartHeldUntilAfterTheSendsEndsNoneOfThem",
                        {kTxA, QStringLiteral("garbled ") + A, kStL, QStringLiteral("answer"), kTxB,
                         QStringLiteral("restart after ") + A + QStringLiteral(",") + B, kStL},
                        handedOver("OUT.002"),
                        {entry(A, "102", "<None>", "Failed"), entry(B, "102", "OUT.002", "Sending")}, false},
        // Fault pinned: the first send, named in this answer under a name
        // lost on the line, was still counted as one named further on; the
        // delivery after its naming went to the second send, garbled, which
        // showed the first one's reference.
        LostNamingCase {"DeliveryAfterASendNamedUnderALostNameWithAGarbledOneGoesToNone",
                        {kTxA, kTxB, QStringLiteral("garbled ") + B, kStL, QStringLiteral("ahead 1")},
                        delivered("OUT.002", "34002"),
                        {entry(A, "102", "<None>", "Sending"), entry(B, "102", "<None>", "Failed")}, true,
                        {entry(A, "102", "<None>", "Sending"), entry(B, "102", "<None>", "Initiated")}},
        // Fault pinned: a send whose line was left unanswered (shown
        // "Failed") came after the send asked once; the one naming notice of
        // the whole answer, surely the asked send's, went to none and the
        // delivered message stayed "Initiated".
        LostNamingCase {"GarbledSendAfterTheSendAskedOnceLeavesItTheAnswersOnlyNamingNotice",
                        {kTxA, kStL, kStL, kTxB, QStringLiteral("tx ") + C + QStringLiteral(" -c 102 -s 0 -t 0 -l 6 -n -v"),
                         QStringLiteral("garbled ") + C, kStL, QStringLiteral("ahead 1")},
                        handedOver("OUT.002"),
                        {entry(A, "102", "<None>", "Initiated"), entry(B, "102", "OUT.002", "Sending"),
                         entry(C, "102", "<None>", "Failed")},
                        false,
                        {entry(A, "102", "<None>", "Initiated"), entry(B, "102", "<None>", "Initiated"),
                         entry(C, "102", "<None>", "Initiated")}},
        // Fault pinned: an "st -l" answered by the prompt alone put both
        // sends before it in doubt; the next answer named two sends, more
        // than the one (garbled) send line since that query, so the
        // transceiver had not answered it. Both naming notices went to none,
        // and a restart later cleared a confirmed message.
        LostNamingCase {"AnswerNamingMoreSendsThanSinceTheQueryBeforeTellsThatQueryLostNone",
                        {kTxA, kTxB, kStL, QStringLiteral("tx ") + C + QStringLiteral(" -c 102 -s 0 -t 0 -l 6 -n -v"),
                         QStringLiteral("garbled ") + C, kStL, QStringLiteral("names 2")},
                        handedOver("OUT.001"),
                        {entry(A, "102", "OUT.001", "Sending"), entry(B, "102", "<None>", "Initiated"),
                         entry(C, "102", "<None>", "Failed")},
                        false,
                        {entry(A, "102", "<None>", "Initiated"), entry(B, "102", "<None>", "Initiated"),
                         entry(C, "102", "<None>", "Initiated")}},
        // Naming no more than the sends since, it tells nothing of that
        // query: the sends before it stay in doubt.
        LostNamingCase {"AnswerNamingNoMoreSendsThanSinceTheQueryBeforeTellsNothing",
                        {kTxA, kTxB, kStL, QStringLiteral("tx ") + C + QStringLiteral(" -c 102 -s 0 -t 0 -l 6 -n -v"),
                         QStringLiteral("garbled ") + C, kStL, QStringLiteral("names 1")},
                        handedOver("OUT.001"),
                        {entry(A, "102", "<None>", "Initiated"), entry(B, "102", "<None>", "Initiated"),
                         entry(C, "102", "<None>", "Failed")},
                        true,
                        {entry(A, "102", "<None>", "Initiated"), entry(B, "102", "<None>", "Initiated"),
                         entry(C, "102", "<None>", "Initiated")}},
        // Fault pinned: a send taken and a send left unanswered went out
        // with no "st -l" between them, the answer to one query then came
        // as the prompt alone; the one naming notice of the next whole
        // answer, which the garbled send could own only behind the other's,
        // went to none and the delivered send stayed "Initiated".
        LostNamingCase {"GarbledSendBehindASendOfItsStretchLeavesItTheNamingNotice",
                        {kTxA, kTxB, QStringLiteral("garbled ") + B, kStL, kStL, QStringLiteral("ahead 1")},
                        handedOver("OUT.005"),
                        {entry(A, "102", "OUT.005", "Sending"), entry(B, "102", "<None>", "Failed")}, false},
        // Fault pinned: as above with the garbled send first: named, it
        // would have the send surely taken after it named behind it, and the
        // answer names one.
        LostNamingCase {"GarbledSendBeforeASendSurelyTakenLeavesItTheOnlyNamingNotice",
                        {kTxA, QStringLiteral("garbled ") + A, kTxB, kStL, kStL, QStringLiteral("ahead 1")},
                        handedOver("OUT.002"),
                        {entry(A, "102", "<None>", "Failed"), entry(B, "102", "OUT.002", "Sending")}, false},
        // Fault pinned: three sends went out with no "st -l" between them,
        // the answer to one query was lost, and the next whole answer began
        // with a naming notice that lost its head: the two naming notices
        // after it, surely the two newer sends' (all three are named in one
        // answer, in order), went to none and both stayed "Initiated".
        LostNamingCase {"NamingNoticesBehindAnUnreadableOneNameTheNewestOfSendsThatWentOutTogether",
                        {kTxA, kTxB, QStringLiteral("tx ") + C + QStringLiteral(" -c 102 -s 0 -t 0 -l 6 -n -v"), kStL,
                         kStL, QStringLiteral("ahead 2"), QStringLiteral("unreadable")},
                        handedOver("OUT.004"),
                        {entry(A, "102", "<None>", "Initiated"), entry(B, "102", "OUT.004", "Sending"),
                         entry(C, "102", "<None>", "Initiated")},
                        false,
                        {entry(A, "102", "<None>", "Initiated"), entry(B, "102", "<None>", "Initiated"),
                         entry(C, "102", "<None>", "Initiated")}},
        // Fault pinned: two sends went out together and the answer after a
        // lost one counted one naming notice, but one after it lost bytes
        // and was not counted: the count gave the first naming notice to the
        // newer send. It stays in doubt.
        LostNamingCase {"NamingCountWithANoticeAfterItUnreadGivesTheNewerSendNothing",
                        {kTxA, kTxB, kStL, kStL, QStringLiteral("ahead 1"), QStringLiteral("unread ahead")},
                        handedOver("OUT.001"), {}, true},
        // As the first row of these, but a notice before this one could not
        // be read: it may have named the taken send, and the garbled one be
        // named now.
        LostNamingCase {"GarbledSendBehindASendOfItsStretchAfterAnUnreadableNoticeLeavesTheNoticeInDoubt",
                        {kTxA, kTxB, QStringLiteral("garbled ") + B, kStL, kStL, QStringLiteral("ahead 1"),
                         QStringLiteral("unreadable")},
                        handedOver("OUT.005"),
                        {entry(A, "102", "<None>", "Initiated"), entry(B, "102", "<None>", "Failed")}, true},
        // With a query between the two, the older send may have been named
        // in the answer lost, the garbled one taken and named now: the
        // notice stays in doubt.
        LostNamingCase {"GarbledSendAfterAQueryWhoseAnswerWasLostStillLeavesTheNoticeInDoubt",
                        {kTxA, kStL, kTxB, QStringLiteral("garbled ") + B, kStL, QStringLiteral("ahead 1")},
                        handedOver("OUT.002"),
                        {entry(A, "102", "<None>", "Initiated"), entry(B, "102", "<None>", "Failed")}, true},
        // Fault pinned: the first of two naming notices could be the send
        // in doubt's or the garbled one's and went to none; the send asked
        // once, surely named by the last notice, was counted among those it
        // could be about, put in doubt, and its own naming notice went to
        // none too.
        LostNamingCase {"NamingNoticeBeforeTheLastDoesNotPutTheSendAskedOnceInDoubt",
                        {kTxA, kStL, kStL, kTxB, QStringLiteral("garbled ") + B,
                         QStringLiteral("tx ") + C + QStringLiteral(" -c 102 -s 0 -t 0 -l 6 -n -v"), kStL,
                         QStringLiteral("ahead 2")},
                        [](SentItems& s) {
                            s.handedOver(QStringLiteral("OUT.002"));
                            SendNotices::namingNoticeActed();
                            s.handedOver(QStringLiteral("OUT.003"));
                            return kNoCount;
                        },
                        {entry(A, "102", "<None>", "Initiated"), entry(B, "102", "<None>", "Failed"),
                         entry(C, "102", "OUT.003", "Sending")},
                        true,
                        {entry(A, "102", "<None>", "Initiated"), entry(B, "102", "<None>", "Initiated"),
                         entry(C, "102", "<None>", "Initiated")}},
        // Fault pinned: the first send was marked cleared by mistake and the
        // second's line echoed garbled; the answer named the first, then the
        // second. The first naming notice rightly went to none, but the
        // delivery of that file between them went to the second send, which
        // then showed the first one's reference.
        LostNamingCase {"DeliveryOfAFileNamedForNoSendWaitingGoesToNone",
                        {kTxB, QStringLiteral("garbled ") + B, kStL, QStringLiteral("ahead 2")},
                        [](SentItems& s) {
                            s.handedOver(QStringLiteral("OUT.004"));
                            SendNotices::namingNoticeActed();
                            s.delivered(QStringLiteral("OUT.004"), QStringLiteral("34004"));
                            s.handedOver(QStringLiteral("OUT.005"));
                            return kNoCount;
                        },
                        {entry(A, "102", "<None>", "MES Cleared"), entry(B, "102", "OUT.005", "Sending")}, true,
                        {entry(A, "102", "<None>", "MES Cleared"), entry(B, "102", "<None>", "Initiated")}},
        // Fault pinned: as above, but the naming notice came while the
        // second send's lines were still to go, so no entry could take it;
        // the delivery of that file in the next answer went to the second
        // send, echoed garbled meanwhile.
        LostNamingCase {"DeliveryOfAFileNamedWhileTheOnlySendWasStillToGoGoesToNone",
                        {kStL, QStringLiteral("ahead 1")},
                        [](SentItems& s) {
                            Module1::gCommandQueue = QStringLiteral("tr ") + B + QStringLiteral(" -b 12\n");
                            s.handedOver(QStringLiteral("OUT.001"));
                            SendNotices::namingNoticeActed();
                            Module1::gCommandQueue.clear();
                            SendNotices::noticeAnswerRead();
                            SendNotices::lineSent(kTxB);
                            s.sendNotConfirmed(B);
                            SendNotices::lineSent(kStL);
                            SendNotices::namingNoticesAhead(1);
                            s.delivered(QStringLiteral("OUT.001"), QStringLiteral("34001"));
                            s.handedOver(QStringLiteral("OUT.002"));
                            return kNoCount;
                        },
                        {entry(A, "102", "<None>", "MES Cleared"), entry(B, "102", "OUT.002", "Sending")}, true,
                        {entry(A, "102", "<None>", "MES Cleared"), entry(B, "102", "<None>", "Initiated")}},
        // Fault pinned: the answer naming the first send was lost; the next
        // whole answer names two sends, the two that went out since (one
        // echoed garbled), and opens with a confirmation of a file no entry
        // holds. The garbled send, if taken, is named further on in it, so
        // the confirmation is the first send's; it went to none and the
        // first send stayed "Initiated".
        LostNamingCase {"NoticeBeforeTheNamingOfAGarbledSendAskedOnceIsNotItsOwn",
                        {kTxA, kStL, kTxB, QStringLiteral("tx ") + C + QStringLiteral(" -c 102 -s 0 -t 0 -l 6 -n -v"),
                         QStringLiteral("garbled ") + C, kStL, QStringLiteral("names 2")},
                        confirmed("102", "34003", "OUT.003", "Conf.OK"),
                        {entry(A, "102", "34003", "Conf.OK"), entry(B, "102", "<None>", "Initiated"),
                         entry(C, "102", "<None>", "Failed")},
                        false,
                        {entry(A, "102", "<None>", "Initiated"), entry(B, "102", "<None>", "Initiated"),
                         entry(C, "102", "<None>", "Initiated")}},
        // Fault pinned: two sends went out, then a restart notice came that
        // was held in doubt, then a third send; the answer to the one "st -l"
        // shows two naming notices and one it cannot read. A restart clears
        // the first two together, so the answer names both or neither: the
        // first naming notice is the oldest send's. It went to none, and the
        // delivered message stayed "Initiated".
        LostNamingCase {"NamingNoticeOfSendsAHeldRestartWouldClearTogetherIsTheOldests",
                        {kTxA, kTxB, QStringLiteral("restart in doubt"),
                         QStringLiteral("tx ") + C + QStringLiteral(" -c 102 -s 0 -t 0 -l 6 -n -v"), kStL,
                         QStringLiteral("at least 2"), QStringLiteral("unread ahead")},
                        handedOver("OUT.003"),
                        {entry(A, "102", "OUT.003", "Sending"), entry(B, "102", "<None>", "Initiated"),
                         entry(C, "102", "<None>", "Initiated")},
                        false,
                        {entry(A, "102", "<None>", "Initiated"), entry(B, "102", "<None>", "Initiated"),
                         entry(C, "102", "<None>", "Initiated")}},
        // Fault pinned: a send, then a restart notice held in doubt, then a
        // send echoed garbled; the answer's one naming notice fits the first
        // (no restart) or the second (a restart cleared the first), so it and
        // the delivery went to none. The whole copy then showed the words
        // were the message's, yet the delivered message stayed "Initiated":
        // now the naming and the notices after it act.
        LostNamingCase {"NamingHeldForARestartInDoubtActsWhenTheWordsWereTheMessages",
                        {kTxA, QStringLiteral("restart in doubt"), kTxB, QStringLiteral("garbled ") + B, kStL,
                         QStringLiteral("names 1"), QStringLiteral("named OUT.001"),
                         QStringLiteral("delivered OUT.001 34001"), QStringLiteral("answer")},
                        restartShownText(),
                        {entry(A, "102", "34001", "Delivered"), entry(B, "102", "<None>", "Failed")},
                        true},
        // The held notice was the transceiver's: the first send was cleared,
        // and the naming held for it is forgotten.
        LostNamingCase {"NamingHeldForARestartInDoubtIsForgottenWhenTheRestartActs",
                        {kTxA, QStringLiteral("restart in doubt"), kTxB, QStringLiteral("garbled ") + B, kStL,
                         QStringLiteral("names 1"), QStringLiteral("named OUT.001"),
                         QStringLiteral("delivered OUT.001 34001"), QStringLiteral("answer"),
                         QStringLiteral("restart after ") + B},
                        restartShownText(),
                        {entry(A, "102", "<None>", "MES Cleared"), entry(B, "102", "<None>", "Failed")},
                        true},
        // Fault pinned: the answer naming the first send was lost; the second
        // went out, then a restart notice came that was held in doubt. The
        // next answer's confirmation before its one naming notice is not the
        // second's (a restart cleared it, or the answer names it further on),
        // yet it went to none and put the second in doubt: its naming went
        // to none too and the delivered message stayed "Initiated".
        LostNamingCase {"NoticeBeforeTheNamingOfASendInDoubtOnlyForAHeldRestartIsNotItsOwn",
                        {kTxA, kStL, kStL, kTxB, QStringLiteral("restart in doubt"), kStL, QStringLiteral("names 1")},
                        confirmed("102", "34001", "OUT.001", "Conf.OK"),
                        {entry(A, "102", "34001", "Conf.OK"), entry(B, "102", "<None>", "Initiated")}, false},
        // Fault pinned: sends echoed garbled went out before and after a send
        // surely taken (the second left unanswered), each query between
        // echoed as another line, and the one whole answer names three. Its
        // first two naming notices fit the surely taken send either way and
        // go to none; the last names the newest send taken, surely the last
        // one, asked once: the first two going to none put it in doubt, it
        // went to none too and the delivered message stayed "Initiated".
        LostNamingCase {"LastNamingNoticeIsTheNewestSendsBehindNoticesThatFitEitherGarbledSend",
                        {kTxA, QStringLiteral("garbled ") + A, kStL, kTxB, QStringLiteral("ran on"),
                         QStringLiteral("tx ") + C + QStringLiteral(" -c 102 -s 0 -t 0 -l 6 -n -v"),
                         QStringLiteral("garbled ") + C, kStL,
                         QStringLiteral("tx 26030504.out -c 102 -s 0 -t 0 -l 6 -n -v"), QStringLiteral("ran on"),
                         kStL, QStringLiteral("names 3"), QStringLiteral("named OUT.003"), QStringLiteral("ahead 2"),
                         QStringLiteral("named OUT.004"), QStringLiteral("ahead 1")},
                        handedOver("OUT.005"),
                        {entry(A, "102", "<None>", "Failed"), entry(B, "102", "<None>", "Initiated"),
                         entry(C, "102", "<None>", "Failed"),
                         entry(QStringLiteral("26030504.out"), "102", "OUT.005", "Sending")},
                        true,
                        {entry(A, "102", "<None>", "Initiated"), entry(B, "102", "<None>", "Initiated"),
                         entry(C, "102", "<None>", "Initiated"),
                         entry(QStringLiteral("26030504.out"), "102", "<None>", "Initiated")},
                        2}),
    [](const auto& row) { return std::string(row.param.name); });

// The row above, to the answer's end: the first naming notice, gone to
// none, may have been the surely taken send's, and the second then the
// garbled send's behind it. That send may have been taken and named, so it
// is set aside with the others, never passed over as a send not taken.
TEST_F(LostNamingNotice, GarbledSendBehindASendANoticeWentToNoneForIsSetAside)
{
    const QString c = QStringLiteral("tx ") + C + QStringLiteral(" -c 102 -s 0 -t 0 -l 6 -n -v");
    const QString d = QStringLiteral("26030504.out");
    writeIndex({entry(A, "102", "<None>", "Initiated"), entry(B, "102", "<None>", "Initiated"),
                entry(C, "102", "<None>", "Initiated"), entry(d, "102", "<None>", "Initiated")});
    SendNotices::lineSent(kTxA);
    sentItems().sendNotConfirmed(A);
    for (const QString& line : {kStL, kTxB})
        SendNotices::lineSent(line);
    SendNotices::noticeQueryRanOn();
    SendNotices::lineSent(c);
    sentItems().sendNotConfirmed(C);
    for (const QString& line : {kStL, QStringLiteral("tx ") + d + QStringLiteral(" -c 102 -s 0 -t 0 -l 6 -n -v")})
        SendNotices::lineSent(line);
    SendNotices::noticeQueryRanOn();
    SendNotices::lineSent(kStL);
    SendNotices::namingNoticesAhead(3);
    for (const char* file : {"OUT.003", "OUT.004", "OUT.005"}) {
        sentItems().handedOver(QLatin1String(file));
        SendNotices::namingNoticeActed();
    }
    EXPECT_EQ(SendNotices::noticeAnswerRead(), (QStringList {A, B.toUpper(), C}));
    EXPECT_FALSE(SendNotices::answeredWhole().contains(C));
}

TEST_F(LostNamingNotice, SendSetAsideStillUnnamedIsToldOnce)
{
    writeIndex({entry(A.toUpper(), "102", "<None>", "Initiated"), entry(B, "102", "OUT.008", "Sending")});
    for (const QString& line : {kTxA, kTxB, kStL, kStL})
        SendNotices::lineSent(line);
    const QStringList aside = SendNotices::noticeAnswerRead();
    ASSERT_EQ(aside, (QStringList {A, B.toUpper()}));
    for (const QString& file : aside)
        sentItems().noticesLost(file);
    const QStringList told = queuedTexts();
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told.at(0).contains(A)) << told.at(0).toStdString();
    EXPECT_TRUE(SendNotices::noticeAnswerRead().isEmpty());
}

} // namespace
