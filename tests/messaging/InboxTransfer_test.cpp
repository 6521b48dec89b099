#include "InboxTransferFixture.h"

#include "core/UsefullRoutines_Settings.h"
#include "link/ReplyDispatch.h"
#include "messaging/MessageHandling_RxErrors.h"
#include "messaging/MessagingHandlers.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// ---- Listing entries ---------------------------------------------------------

struct QueueCase {
    const char* name;
    QStringList listing;
    int model;
    QStringList expected; // the queue after the listing and the receive log
};

class FetchQueueTest : public InboxTransferTest, public ::testing::WithParamInterface<QueueCase> {};

TEST_P(FetchQueueTest, QueuesOneFetchPerFileInAscendingOrder)
{
    const QueueCase& c = GetParam();
    Module1::gSession->setProductModel(c.model);
    list(listing(c.listing));
    if (!queue().isEmpty()) {
        EXPECT_EQ(takeFirst(), QStringLiteral("st -r"));
        Module1::OnReceiveLogReply(receiveLog({receiveLogLine(3), receiveLogLine(10)}));
    }
    EXPECT_EQ(queue(), c.expected);
    EXPECT_EQ(Module1::gSession->ProcessingMsgs(), !c.expected.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Listings, FetchQueueTest,
    ::testing::Values(
        QueueCase {"Files3And10Model0", {listingLine(10, 50), listingLine(3, 40)}, 0,
                   {"ty IN.003 -b -k", "ty IN.010 -b -k"}},
        QueueCase {"Files3And10Model1", {listingLine(3, 40), listingLine(10, 50)}, 1, {"ty IN.003 -b", "ty IN.010 -b"}},
        QueueCase {"Model6", {listingLine(3, 40)}, 6, {"ty IN.003 -b"}},
        QueueCase {"MarkedFileNotFetched", {listingLine(3, 40, QLatin1Char('#')), listingLine(10, 50)}, 0,
                   {"ty IN.010 -b -k"}},
        // Nothing new ends the transfer at once: no "st -r", the next poll lists again.
        QueueCase {"OnlyMarkedEndsAtOnce", {listingLine(3, 40, QLatin1Char('#'))}, 0, {}},
        QueueCase {"EmptyListingEndsAtOnce", {}, 0, {}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(InboxListingEntry, ReadsMarkAndSizeAnyCase)
{
    const QString l = QStringLiteral("in       007 #    12x4  26-12-14\r\n");
    const auto e = InboxTransfer::findListingEntry(l, QStringLiteral("007"));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->mark, QLatin1Char('#'));
    EXPECT_EQ(e->sizeText, QStringLiteral(" 12x4"));
    EXPECT_EQ(e->size, 12);
    EXPECT_FALSE(InboxTransfer::findListingEntry(l, QStringLiteral("008")));
}

// ---- Receive-log lines -------------------------------------------------------

struct LogCase {
    const char* name;
    QStringList lines;
    const char* expectedIndexLine; // empty: no line for IN.001
};

class ReceiveLogTest : public ::testing::TestWithParam<LogCase> {};

TEST_P(ReceiveLogTest, GivesTheIndexFields)
{
    const LogCase& c = GetParam();
    const auto line = InboxTransfer::findReceiveLogLine(receiveLog(c.lines), QStringLiteral("IN.001"));
    if (QString::fromLatin1(c.expectedIndexLine).isEmpty()) {
        EXPECT_FALSE(line);
        return;
    }
    ASSERT_TRUE(line);
    const QString index =
        InboxTransfer::indexLine(QStringLiteral("IN.001"), *line, QStringLiteral("   42"), QStringLiteral("26121401.in"));
    EXPECT_EQ(index, QString::fromLatin1(c.expectedIndexLine));
    EXPECT_EQ(index.split(QLatin1Char(':')).size(), 11);
}

INSTANTIATE_TEST_SUITE_P(
    Logs, ReceiveLogTest,
    ::testing::Values(
        LogCase {"Columns", {receiveLogLine(1, "2")},
                 "IN.001:102:2:0:26-12-14  09:05:   42:1234567:ROUTE01:No:26121401.in"},
        LogCase {"OtherFileOnly", {receiveLogLine(2)}, ""},
        LogCase {"LatestOfSeveralLines",
                 {receiveLogLine(1, "0", "26-12-14  10:05"), receiveLogLine(1, "3", "26-12-14  11:00"),
                  receiveLogLine(1, "1", "26-12-13  23:59")},
                 "IN.001:102:3:0:26-12-14  11:00:   42:1234567:ROUTE01:No:26121401.in"},
        LogCase {"LastOfEqualTimes", {receiveLogLine(1, "0"), receiveLogLine(1, "2")},
                 "IN.001:102:2:0:26-12-14  09:05:   42:1234567:ROUTE01:No:26121401.in"},
        LogCase {"ColonsInsideColumnsBecomeBlanks", {receiveLogLine(1, ":", "26:12:14  09:05", "1:2", "12:4567", "RO:TE01")},
                 "IN.001:Unk: :0:26 12 14  09:05:   42:12 4567:RO TE01:No:26121401.in"},
        LogCase {"LineWithoutLineEndIgnored", {QStringLiteral("102    0 0 26-12-14  09:05  IN.001")}, ""}),
    [](const auto& row) { return std::string(row.param.name); });

// ---- Fetch replies -------------------------------------------------------------

struct FetchCase {
    const char* name;
    QString reply;
    bool available;
    const char* text;
};

class FetchReplyTest : public ::testing::TestWithParam<FetchCase> {};

TEST_P(FetchReplyTest, CutsTheMessageText)
{
    const FetchCase& c = GetParam();
    const auto f = InboxTransfer::parseFetchReply(c.reply);
    EXPECT_EQ(f.available, c.available);
    EXPECT_EQ(f.text, QString::fromLatin1(c.text));
}

INSTANTIATE_TEST_SUITE_P(
    Replies, FetchReplyTest,
    ::testing::Values(FetchCase {"Good", fetchReply(1, QStringLiteral("Hello\r\nworld")), true, "Hello\r\nworld"},
                      FetchCase {"EmptyMessage", fetchReply(1, QString()), true, ""},
                      FetchCase {"Error", QStringLiteral("ty IN.001 -b -k\r\nERROR 3: File not found\r\n: "), false, ""},
                      FetchCase {"ErrorThreeLines",
                                 QStringLiteral("ty IN.001 -b -k\r\nERROR 3: File not found\r\nx\r\ny\r\n: "), false, ""},
                      FetchCase {"TooShortForHeaders", QStringLiteral("ty IN.001 -b -k\r\nFrom\r\n: "), false, ""},
                      FetchCase {"EchoOnly", QStringLiteral("ty IN.001"), false, ""}),
    [](const auto& row) { return std::string(row.param.name); });

// ---- The chain -----------------------------------------------------------------

TEST_F(InboxTransferTest, StoresIndexesDeletesAndAnnounces)
{
    const QString text = QStringLiteral("Hello\r\nthere");
    list(listing({listingLine(1, int(text.size()))}));
    takeFirst();
    Module1::OnReceiveLogReply(receiveLog({receiveLogLine(1)}));
    EXPECT_EQ(takeFirst(), QStringLiteral("ty IN.001 -b -k"));
    Module1::Transfer_IN_To_PC(fetchReply(1, text));

    EXPECT_EQ(inboxFiles(), (QStringList {"26121401.in", "in.idx"}));
    EXPECT_EQ(inboxFile("26121401.in"), QByteArray("Hello\r\nthere"));
    EXPECT_EQ(inboxFile("in.idx"),
              QByteArray("IN.001:102:0:0:26-12-14  09:05:   12:1234567:ROUTE01:No:26121401.in\r\n"));
    EXPECT_EQ(queue(), QStringList {"del IN.001"});
    EXPECT_EQ(notices.calls, (QStringList {"row 26121401.in", "icon"}));
    EXPECT_EQ(queuedTexts(), QStringList {"New message received"});
    EXPECT_TRUE(Module1::gSession->ProcessingMsgs()); // until the "del" is answered
}

TEST_F(InboxTransferTest, AppendsToAnIndexInAnyCaseAndMendsACutLastLine)
{
    data.write(QStringLiteral("Inbox/IN.IDX"), "old line");
    list(listing({listingLine(1, 2)}));
    takeFirst();
    Module1::OnReceiveLogReply(receiveLog({receiveLogLine(1)}));
    takeFirst();
    Module1::Transfer_IN_To_PC(fetchReply(1, QStringLiteral("Hi")));
    EXPECT_EQ(inboxFiles(), (QStringList {"26121401.in", "IN.IDX"}));
    EXPECT_EQ(inboxFile("IN.IDX"),
              QByteArray("old line\r\nIN.001:102:0:0:26-12-14  09:05:    2:1234567:ROUTE01:No:26121401.in\r\n"));
}

struct PriorityCase {
    const char* name;
    const char* priority;
    const char* notify;
    QStringList calls;
    QStringList boxes;
};

class PriorityTest : public InboxTransferTest, public ::testing::WithParamInterface<PriorityCase> {};

TEST_P(PriorityTest, AnnouncesByPriority)
{
    const PriorityCase& c = GetParam();
    UsefullRoutines::SaveSettingEx(Definitions::gProductName, QStringLiteral("Settings"),
                                   QStringLiteral("NewMessageNotify"), QString::fromLatin1(c.notify));
    list(listing({listingLine(1, 2)}));
    takeFirst();
    Module1::OnReceiveLogReply(receiveLog({receiveLogLine(1, QString::fromLatin1(c.priority))}));
    takeFirst();
    Module1::Transfer_IN_To_PC(fetchReply(1, QStringLiteral("Hi")));
    EXPECT_EQ(notices.calls.mid(1), c.calls);
    EXPECT_EQ(queuedTexts(), c.boxes);
}

INSTANTIATE_TEST_SUITE_P(Priorities, PriorityTest,
                         ::testing::Values(PriorityCase {"Routine", "0", "1", {"icon"}, {"New message received"}},
                                           PriorityCase {"Safety", "1", "1", {"icon"}, {"New message received"}},
                                           PriorityCase {"Urgent", "2", "1", {"alarm urgent"}, {}},
                                           PriorityCase {"Distress", "3", "1", {"alarm distress"}, {}},
                                           PriorityCase {"NotifyOff", "0", "0", {"icon"}, {}},
                                           PriorityCase {"NotifyNotANumber", "0", "yes", {"icon"}, {}}),
                         [](const auto& row) { return std::string(row.param.name); });

struct RereadCase {
    const char* name;
    int model;
    const char* rereadLine;
};

class RereadTest : public InboxTransferTest, public ::testing::WithParamInterface<RereadCase> {};

TEST_P(RereadTest, ReReadsTenTimesThenStoresAsReceived)
{
    const RereadCase& c = GetParam();
    Module1::gSession->setProductModel(c.model);
    list(listing({listingLine(1, 3)}));
    takeFirst();
    Module1::OnReceiveLogReply(receiveLog({receiveLogLine(1)}));
    takeFirst();
    for (int i = 0; i < 10; ++i) {
        Module1::Transfer_IN_To_PC(fetchReply(1, QStringLiteral("Hi")));
        ASSERT_EQ(queue(), QStringList {QString::fromLatin1(c.rereadLine)}) << "re-read " << i + 1;
        takeFirst();
        EXPECT_TRUE(inboxFiles().isEmpty());
    }
    Module1::Transfer_IN_To_PC(fetchReply(1, QStringLiteral("Hi")));
    EXPECT_EQ(queue(), QStringList {"del IN.001"});
    EXPECT_EQ(queuedTexts(),
              (QStringList {"The message 'IN.001' was attempted received 10 times, but was received with errors.",
                            "New message received"}));
    EXPECT_EQ(inboxFile("26121401.in"), QByteArray("Hi"));
    EXPECT_EQ(MessageHandling::GetRxErrorCount(2, 1), 0);
}

INSTANTIATE_TEST_SUITE_P(Models, RereadTest,
                         ::testing::Values(RereadCase {"Model0", 0, "ty IN.001 -b -k"},
                                           RereadCase {"Model1UsesItsOwnFetchLine", 1, "ty IN.001 -b"},
                                           RereadCase {"Model6UsesItsOwnFetchLine", 6, "ty IN.001 -b"}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(InboxTransferTest, MessageWithoutLogLineStaysOnTheTransceiverUntilTheListingChanges)
{
    const QString first = listing({listingLine(1, 2)});
    list(first);
    takeFirst();
    Module1::OnReceiveLogReply(receiveLog({receiveLogLine(2)}));
    takeFirst();
    Module1::Transfer_IN_To_PC(fetchReply(1, QStringLiteral("Hi")));
    EXPECT_TRUE(queue().isEmpty()); // no "del"
    EXPECT_TRUE(inboxFiles().isEmpty());
    EXPECT_FALSE(Module1::gSession->ProcessingMsgs());

    // The same listing again: nothing new, the transfer ends at once.
    list(first);
    EXPECT_TRUE(queue().isEmpty());
    EXPECT_FALSE(Module1::gSession->ProcessingMsgs());

    // Another message arrived: the held one is fetched again, and its
    // failure is not logged a second time.
    list(listing({listingLine(1, 2), listingLine(2, 2)}));
    EXPECT_EQ(takeFirst(), QStringLiteral("st -r"));
    Module1::OnReceiveLogReply(receiveLog({receiveLogLine(2)}));
    EXPECT_EQ(queue(), (QStringList {"ty IN.001 -b -k", "ty IN.002 -b -k"}));
    takeFirst();
    Module1::Transfer_IN_To_PC(fetchReply(1, QStringLiteral("Hi")));
    EXPECT_EQ(queue(), QStringList {"ty IN.002 -b -k"});
    QFile log(data.file(QStringLiteral("ErrorLog.txt")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(log.readAll().count("not found in the In Log"), 1);
}

TEST_F(InboxTransferTest, UnwritableInboxKeepsTheMessageOnTheTransceiver)
{
    Module1::gInboxDir = data.path() + QStringLiteral("/NoSuchFolder");
    list(listing({listingLine(1, 2)}));
    takeFirst();
    Module1::OnReceiveLogReply(receiveLog({receiveLogLine(1)}));
    takeFirst();
    Module1::Transfer_IN_To_PC(fetchReply(1, QStringLiteral("Hi")));
    EXPECT_TRUE(queue().isEmpty());
    EXPECT_TRUE(notices.calls.isEmpty());
    const QStringList texts = queuedTexts();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("(Transfer_IN_To_PC) Error '"))) << texts[0].toStdString();
    EXPECT_FALSE(Module1::gSession->ProcessingMsgs());
}

TEST_F(InboxTransferTest, UnavailableFileIsNeitherStoredNorDeleted)
{
    list(listing({listingLine(1, 2)}));
    takeFirst();
    Module1::OnReceiveLogReply(receiveLog({receiveLogLine(1)}));
    takeFirst();
    Module1::Transfer_IN_To_PC(QStringLiteral("ty IN.001 -b -k\r\nERROR 3: File not found\r\n: "));
    EXPECT_TRUE(queue().isEmpty());
    EXPECT_TRUE(inboxFiles().isEmpty());
    EXPECT_FALSE(Module1::gSession->ProcessingMsgs());
}

TEST_F(InboxTransferTest, ListingWhileFetchesArePendingIsNotTaken)
{
    list(listing({listingLine(1, 2)}));
    takeFirst();
    Module1::OnReceiveLogReply(receiveLog({receiveLogLine(1)}));
    Module1::gSession->setProcessingMsgs(false); // the watchdog gave up
    list(listing({listingLine(1, 2), listingLine(2, 2)}));
    EXPECT_EQ(queue(), QStringList {"ty IN.001 -b -k"});
    EXPECT_EQ(Module1::gInboxListing, listing({listingLine(1, 2)}));
}

TEST_F(InboxTransferTest, ConsumedPacketIsDeletedAndNeverStoredOthersAreStored)
{
    FakeRemoteConfigPackets remote;
    remote.packet = [](const QString& text) { return text.contains(QLatin1String("PACKET")); };
    list(listing({listingLine(1, 6), listingLine(2, 5)}));
    takeFirst();
    Module1::OnReceiveLogReply(receiveLog({receiveLogLine(1), receiveLogLine(2)}));
    takeFirst();
    Module1::Transfer_IN_To_PC(fetchReply(1, QStringLiteral("PACKET")));
    EXPECT_TRUE(queue().contains(QStringLiteral("del IN.001")));
    EXPECT_TRUE(inboxFiles().isEmpty());
    EXPECT_TRUE(notices.calls.isEmpty());
    ASSERT_EQ(remote.offers.size(), 1);
    EXPECT_TRUE(remote.offers.first().startsWith(QLatin1String("IN.001 ")));
}

TEST_F(InboxTransferTest, EveryReplyOfTheChainRestartsTheWatchdog)
{
    MessagingHandlers::registerHandlers();
    ReplyDispatch::Dispatch(listing({listingLine(1, 2)}));
    EXPECT_EQ(takeFirst(), QStringLiteral("st -r"));
    clock.advance(50000);
    ReplyDispatch::Dispatch(receiveLog({receiveLogLine(1)}));
    EXPECT_EQ(takeFirst(), QStringLiteral("ty IN.001 -b -k"));
    clock.advance(50000);
    LinkTimers::CheckWatchdogs();
    ASSERT_TRUE(Module1::gSession->ProcessingMsgs()); // 100 s after the listing, 50 s after the last reply
    ReplyDispatch::Dispatch(fetchReply(1, QStringLiteral("Hi")));
    EXPECT_EQ(takeFirst(), QStringLiteral("del IN.001"));
    clock.advance(59000);
    LinkTimers::CheckWatchdogs();
    ASSERT_TRUE(Module1::gSession->ProcessingMsgs());
    ReplyDispatch::Dispatch(QStringLiteral("del IN.001\r\n: "));
    EXPECT_FALSE(Module1::gSession->ProcessingMsgs());
    EXPECT_FALSE(LinkTimers::IsMessageWatchdogRunning());
}

// ---- Robustness ----------------------------------------------------------------

QString mutate(QString s, QRandomGenerator& rng)
{
    const QString alphabet = QStringLiteral("IN.0123456789#: \r\nERRORty-bk");
    const int edits = int(rng.bounded(6));
    for (int i = 0; i < edits && !s.isEmpty(); ++i) {
        const int at = int(rng.bounded(int(s.size())));
        switch (rng.bounded(3)) {
        case 0:
            s.remove(at, int(rng.bounded(4)) + 1);
            break;
        case 1:
            s.insert(at, alphabet.at(int(rng.bounded(int(alphabet.size())))));
            break;
        default:
            s[at] = alphabet.at(int(rng.bounded(int(alphabet.size()))));
        }
    }
    return s;
}

TEST_F(InboxTransferTest, MutatedRepliesNeverCrashOrHangAndTheChainEnds)
{
    QRandomGenerator rng(17);
    for (int round = 0; round < 300; ++round) {
        Module1::gCommandQueue.clear();
        Module1::gSession->setProcessingMsgs(false);
        const int files = int(rng.bounded(4));
        QStringList lines, logLines;
        for (int f = 1; f <= files; ++f) {
            lines << listingLine(f, int(rng.bounded(20)));
            logLines << receiveLogLine(f, QString::number(rng.bounded(4)));
        }
        list(mutate(listing(lines), rng));
        int steps = 0;
        for (QString line = takeFirst(); !line.isEmpty() && steps < 200; line = takeFirst(), ++steps) {
            if (line == QLatin1String("st -r")) {
                Module1::OnReceiveLogReply(mutate(receiveLog(logLines), rng));
            } else if (line.startsWith(QLatin1String("ty "))) {
                const QString reply = line + QStringLiteral("\r\nh1\r\nh2\r\n")
                                      + QString(int(rng.bounded(20)), QLatin1Char('x')) + QStringLiteral("\r\n: ");
                Module1::Transfer_IN_To_PC(mutate(reply, rng).replace(0, 6, QStringLiteral("ty IN.")));
            } else if (line.startsWith(QLatin1String("del "))) {
                if (!Module1::IsCommandQueued(QStringLiteral("del in.")))
                    Module1::gSession->setProcessingMsgs(false);
            }
        }
        ASSERT_LT(steps, 200) << "round " << round;
        EXPECT_FALSE(Module1::gSession->ProcessingMsgs()) << "round " << round;
    }
}

} // namespace
