#include "InboxTransferFixture.h"

#include "core/UsefullRoutines_Settings.h"
#include "link/ReplyDispatch.h"
#include "messaging/MessageHandling_RxErrors.h"
#include "messaging/MessagingHandlers.h"

#include "platform/TextCodec.h"
#include "support/TakenDescriptors.h"

#include <QFileInfo>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <functional>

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
        readLog(receiveLog({receiveLogLine(3), receiveLogLine(10)}));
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
    const QString l = QStringLiteral("in       007 #    1204  26-12-14\r\n");
    const auto e = InboxTransfer::findListingEntry(l, QStringLiteral("007"));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->mark, QLatin1Char('#'));
    EXPECT_EQ(e->sizeText, QStringLiteral(" 1204"));
    EXPECT_EQ(e->size, 1204);
    EXPECT_FALSE(InboxTransfer::findListingEntry(l, QStringLiteral("008")));
}

// The size column (offsets 17-21) is read as a count: blanks before it
// skipped, up to the first character that is not a digit; what follows the
// column is the transceiver's to lay out. A column with no count in it cannot
// be read. A size that lost digits on the line reads as a count all the same
// ("   26" of a date moved into the column): two listings must agree on it
// before the copy is read by it (TwoListingsMustAgree below).
struct ListingSizeCase {
    const char* name;
    QString line;
    int size; // -1: the entry cannot be read
};

QString entryWithSize(const QString& column)
{
    return QStringLiteral("IN       007     ") + column + QStringLiteral("  26-12-14 09:05");
}

class ListingSizeTest : public ::testing::TestWithParam<ListingSizeCase> {};

TEST_P(ListingSizeTest, IsTheCountTheColumnBeginsWith)
{
    const QString listing = QStringLiteral("ls in.*\r\n") + GetParam().line + QStringLiteral("\r\n: ");
    const auto e = InboxTransfer::findListingEntry(listing, QStringLiteral("007"));
    if (GetParam().size < 0) {
        EXPECT_FALSE(e) << "read as " << e->size;
    } else {
        ASSERT_TRUE(e);
        EXPECT_EQ(e->size, GetParam().size);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Columns, ListingSizeTest,
    ::testing::Values(ListingSizeCase {"RightAligned", entryWithSize(QStringLiteral("   12")), 12},
                      ListingSizeCase {"LeftAligned", entryWithSize(QStringLiteral("12   ")), 12},
                      ListingSizeCase {"Zero", entryWithSize(QStringLiteral("    0")), 0},
                      ListingSizeCase {"LeadingZeros", entryWithSize(QStringLiteral("00099")), 99},
                      ListingSizeCase {"Widest", entryWithSize(QStringLiteral("99999")), 99999},
                      ListingSizeCase {"LineEndsWithTheSize", QStringLiteral("IN       007        12"), 12},
                      ListingSizeCase {"TabAfterTheSizeWasNotRead",
                                       QStringLiteral("IN       007        12\t26-12-14 09:05"), 12},
                      // A transceiver that prints the time before the date:
                      // such a message was never fetched.
                      ListingSizeCase {"TimeRightAfterTheSizeWasNeverFetched",
                                       QStringLiteral("IN       007        33  10:31 26-12-14"), 33},
                      ListingSizeCase {"CommaAfterTheSizeWasRefused",
                                       QStringLiteral("IN       007        12, 26-12-14 09:05"), 12},
                      ListingSizeCase {"DateMovedIntoTheSizeReadsAsACount",
                                       QStringLiteral("IN       007        26-12-14 09:05"), 26},
                      ListingSizeCase {"LetterAfterTheDigits", entryWithSize(QStringLiteral("  12x")), 12},
                      ListingSizeCase {"TabBefore", entryWithSize(QStringLiteral("\t  12")), 12},
                      ListingSizeCase {"ColumnIsFiveCharacters", entryWithSize(QStringLiteral("123456")), 12345},
                      ListingSizeCase {"Negative", entryWithSize(QStringLiteral("   -5")), -1},
                      ListingSizeCase {"Letters", entryWithSize(QStringLiteral("  abc")), -1},
                      ListingSizeCase {"PlusSign", entryWithSize(QStringLiteral("   +5")), -1},
                      ListingSizeCase {"Blank", entryWithSize(QStringLiteral("     ")), -1},
                      ListingSizeCase {"LineCutBeforeTheSize", QStringLiteral("IN       007 #"), -1}),
    [](const auto& row) { return std::string(row.param.name); });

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
        LogCase {"ColonsInsideFreeTextColumnsBecomeBlanks",
                 {receiveLogLine(1, "0", "26-12-14  09:05", "102", "12:4567", "RO:TE01")},
                 "IN.001:102:0:0:26-12-14  09:05:   42:12 4567:RO TE01:No:26121401.in"},
        LogCase {"LesOfTwoDigits", {receiveLogLine(1, "0", "26-12-14  09:05", " 12")},
                 "IN.001:012:0:0:26-12-14  09:05:   42:1234567:ROUTE01:No:26121401.in"},
        LogCase {"LineWithoutLineEndIgnored", {QStringLiteral("102    0 0 26-12-14  09:05  IN.001")}, ""},
        // Columns out of their shape: bytes lost or garbled on the line.
        LogCase {"ColonInTheDateWasStoredAsAnotherDate", {receiveLogLine(1, "0", "26:12:14  09:05")}, ""},
        LogCase {"PriorityNoDigit", {receiveLogLine(1, ":")}, ""},
        // The LES column holds what the transceiver prints there; one that is
        // no id is "Unk".
        LogCase {"LesNoNumber", {receiveLogLine(1, "0", "26-12-14  09:05", "1:2")},
                 "IN.001:Unk:0:0:26-12-14  09:05:   42:1234567:ROUTE01:No:26121401.in"},
        LogCase {"AnotherFilesLineWithTheNameInItsReference",
                 {receiveLogLine(2, "3", "26-12-14  10:00", "102", "IN.001 "), receiveLogLine(1, "1")},
                 "IN.001:102:1:0:26-12-14  09:05:   42:1234567:ROUTE01:No:26121401.in"},
        LogCase {"WholeLineBesideADamagedOneOfTheSameFile",
                 {receiveLogLine(1), receiveLogLine(1, "3", "26-12-14  10:00").remove(30, 3)}, ""}),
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
    readLog(receiveLog({receiveLogLine(1)}));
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
    readLog(receiveLog({receiveLogLine(1)}));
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
    readLog(receiveLog({receiveLogLine(1, QString::fromLatin1(c.priority))}));
    takeFirst();
    Module1::Transfer_IN_To_PC(fetchReply(1, QStringLiteral("Hi")));
    QStringList calls = notices.calls;
    EXPECT_EQ(calls.removeAll(QStringLiteral("row 26121401.in")), 1);
    EXPECT_EQ(calls, c.calls);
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
    readLog(receiveLog({receiveLogLine(1)}));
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

// A message listed but missing from the receive log (its line cut off or not
// written yet) has no priority to alarm by: it is not fetched, and the next
// poll asks for the log again, whether or not the listing changed. Its
// failure is logged once.
TEST_F(InboxTransferTest, MessageMissingFromTheLogIsAskedForAgainAtTheNextPoll)
{
    const QString first = listing({listingLine(1, 2)});
    list(first);
    takeFirst();
    readLog(receiveLog({receiveLogLine(2)}));
    EXPECT_TRUE(queue().isEmpty()); // no fetch, no "del"
    EXPECT_FALSE(Module1::gSession->ProcessingMsgs());

    // The same listing at the next poll: the log is read again.
    list(first);
    EXPECT_EQ(takeFirst(), QStringLiteral("st -r"));
    readLog(receiveLog({receiveLogLine(2)}));
    EXPECT_TRUE(queue().isEmpty());

    // Once the log names it, it is fetched, stored and its alarm raised.
    list(first);
    EXPECT_EQ(takeFirst(), QStringLiteral("st -r"));
    readLog(receiveLog({receiveLogLine(1, QStringLiteral("3"))}));
    EXPECT_EQ(takeFirst(), QStringLiteral("ty IN.001 -b -k"));
    Module1::Transfer_IN_To_PC(fetchReply(1, QStringLiteral("Hi")));
    EXPECT_EQ(queue(), QStringList {"del IN.001"});
    EXPECT_EQ(inboxFile("26121401.in"), QByteArray("Hi"));
    EXPECT_TRUE(notices.calls.contains(QStringLiteral("alarm distress"))) << notices.calls.join('|').toStdString();
    QFile log(data.file(QStringLiteral("ErrorLog.txt")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(log.readAll().count("not found in the In Log"), 1);
}

// The transceiver's bytes when it restarted inside IN.001's line of the
// receive log, and when a pause cut the log there: the log still ends at a
// prompt (the notice's) or at none. Nothing is fetched from it and nothing
// is logged as missing; the next poll reads the log again and fetches it.
struct CutLogCase {
    const char* name;
    QString reply;
};

class CutReceiveLogTest : public InboxTransferTest, public ::testing::WithParamInterface<CutLogCase> {};

TEST_P(CutReceiveLogTest, IsNotTakenAndTheNextPollFetches)
{
    list(listing({listingLine(1, 2), listingLine(2, 2)}));
    takeFirst();
    Module1::OnReceiveLogReply(GetParam().reply);
    EXPECT_TRUE(queue().isEmpty()) << queue().join('|').toStdString();
    EXPECT_FALSE(Module1::gSession->ProcessingMsgs());
    EXPECT_FALSE(QFile::exists(data.file(QStringLiteral("ErrorLog.txt"))));

    list(listing({listingLine(1, 2), listingLine(2, 2)}));
    EXPECT_EQ(takeFirst(), QStringLiteral("st -r"));
    readLog(receiveLog({receiveLogLine(1, QStringLiteral("3")), receiveLogLine(2)}));
    EXPECT_EQ(queue(), (QStringList {"ty IN.001 -b -k", "ty IN.002 -b -k"}));
}

INSTANTIATE_TEST_SUITE_P(
    Cuts, CutReceiveLogTest,
    ::testing::Values(
        CutLogCase {"RestartInsideTheLineOfIn001",
                    QStringLiteral("st -r\r\n") + receiveLogLine(2)
                        + QStringLiteral("102    3 0 26-12-1Starting application program.\r\n: ")},
        CutLogCase {"PauseInsideTheLineOfIn001", QStringLiteral("st -r\r\n") + receiveLogLine(2)
                                                     + QStringLiteral("102    3 0 26-12-14  09:05       12")}),
    [](const auto& row) { return std::string(row.param.name); });

// A listing line that names a file but cannot be read (its size or its
// number garbled) is skipped with one line in the error log, not one per
// poll though the listed time moves on; the messages beside it are fetched,
// and it stays on the transceiver.
TEST_F(InboxTransferTest, UnreadableListingLinesAreLoggedOnceAndTheOthersFetched)
{
    const auto garbled = [](const QString& time) {
        return QStringList {QStringLiteral("IN       001       abc  26-12-14 ") + time + QStringLiteral("\r\n"),
                            QStringLiteral("IN       0x2        12  26-12-14 ") + time + QStringLiteral("\r\n"),
                            QStringLiteral("IN       004       -99  26-12-14 ") + time + QStringLiteral("\r\n")};
    };
    for (const QString& time : {QStringLiteral("09:05"), QStringLiteral("09:06")}) {
        Module1::gCommandQueue.clear();
        Module1::gSession->setProcessingMsgs(false);
        list(listing(garbled(time) << listingLine(3, 2)));
    }
    EXPECT_EQ(takeFirst(), QStringLiteral("st -r"));
    readLog(receiveLog({receiveLogLine(1), receiveLogLine(3), receiveLogLine(4)}));
    EXPECT_EQ(queue(), QStringList {"ty IN.003 -b -k"});

    QFile log(data.file(QStringLiteral("ErrorLog.txt")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray text = log.readAll();
    EXPECT_EQ(text.count("Line of the inbox listing that cannot be read, skipped: "), 3) << text.constData();
    for (const QString& line : garbled(QStringLiteral("09:05")))
        EXPECT_EQ(text.count(("skipped: " + line).toLatin1()), 1) << line.toStdString();
}

TEST_F(InboxTransferTest, UnwritableInboxKeepsTheMessageOnTheTransceiver)
{
    Module1::gInboxDir = data.path() + QStringLiteral("/NoSuchFolder");
    list(listing({listingLine(1, 2)}));
    takeFirst();
    readLog(receiveLog({receiveLogLine(1)}));
    takeFirst();
    Module1::Transfer_IN_To_PC(fetchReply(1, QStringLiteral("Hi")));
    EXPECT_TRUE(queue().isEmpty());
    EXPECT_TRUE(notices.calls.isEmpty());
    const QStringList texts = queuedTexts();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("(Transfer_IN_To_PC) Error '"))) << texts[0].toStdString();
    EXPECT_FALSE(Module1::gSession->ProcessingMsgs());
}

// Each way the store can fail; the box names the file that could not be
// written. Nothing here can be written by root either.
struct UnwritableCase {
    const char* name;
    std::function<void(const QString& inbox)> spoil;
    const char* named; // the file the box names, in the inbox folder
};

class UnwritableInboxTest : public InboxTransferTest, public ::testing::WithParamInterface<UnwritableCase> {};

TEST_P(UnwritableInboxTest, TheBoxNamesTheFileThatCouldNotBeWritten)
{
    GetParam().spoil(Module1::gInboxDir);
    list(listing({listingLine(1, 2)}));
    takeFirst();
    readLog(receiveLog({receiveLogLine(1)}));
    takeFirst();
    Module1::Transfer_IN_To_PC(fetchReply(1, QStringLiteral("Hi")));

    EXPECT_TRUE(queue().isEmpty()); // no "del": the message stays on the transceiver
    const QStringList texts = queuedTexts();
    ASSERT_EQ(texts.size(), 1);
    const QString named = Module1::gInboxDir + QLatin1Char('/') + QLatin1String(GetParam().named);
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("(Transfer_IN_To_PC) Error '"))) << texts[0].toStdString();
    EXPECT_TRUE(texts[0].contains(QStringLiteral("\r\nCould not open the file '") + named + QStringLiteral("'.\r\n")))
        << texts[0].toStdString();
    EXPECT_TRUE(texts[0].endsWith(QStringLiteral("\r\nDue to this error, Kestrova might not have saved the Message")))
        << texts[0].toStdString();
    EXPECT_FALSE(QFileInfo::exists(Module1::gInboxDir + QStringLiteral("/26121401.in")));
}

INSTANTIATE_TEST_SUITE_P(
    Failures, UnwritableInboxTest,
    ::testing::Values(
        // A file where the folder should be, as a folder that cannot be written.
        UnwritableCase {"MessageFileOfAReadOnlyFolderIsNamed",
                        [](const QString& inbox) {
                            QDir(inbox).removeRecursively();
                            QFile file(inbox);
                            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                        },
                        "26121401.in"},
        UnwritableCase {"IndexThatCannotBeReadIsNamed",
                        [](const QString& inbox) { ASSERT_TRUE(QDir(inbox).mkdir(QStringLiteral("in.idx"))); },
                        "in.idx"},
        UnwritableCase {"IndexThatCannotBeReplacedIsNamed",
                        [](const QString& inbox) { ASSERT_TRUE(QDir(inbox).mkdir(QStringLiteral("in.bak"))); },
                        "in.idx"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(InboxTransferTest, UnavailableFileIsNeitherStoredNorDeleted)
{
    list(listing({listingLine(1, 2)}));
    takeFirst();
    readLog(receiveLog({receiveLogLine(1)}));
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
    readLog(receiveLog({receiveLogLine(1)}));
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
    readLog(receiveLog({receiveLogLine(1), receiveLogLine(2)}));
    takeFirst();
    Module1::Transfer_IN_To_PC(fetchReply(1, QStringLiteral("PACKET")));
    EXPECT_TRUE(queue().contains(QStringLiteral("del IN.001")));
    EXPECT_TRUE(inboxFiles().isEmpty());
    EXPECT_TRUE(notices.calls.isEmpty());
    ASSERT_EQ(remote.offers.size(), 1);
    EXPECT_TRUE(remote.offers.first().startsWith(QLatin1String("IN.001 ")));
}

// A typed message the listing does not name was not asked for (the late
// answer to a fetch of an earlier run): a packet in it is not carried out,
// and the transceiver keeps it.
TEST_F(InboxTransferTest, MessageTheListingDoesNotNameIsNeitherCarriedOutStoredNorDeleted)
{
    FakeRemoteConfigPackets remote;
    remote.packet = [](const QString&) { return true; };
    list(listing({listingLine(1, 6)}));
    takeFirst();
    readLog(receiveLog({receiveLogLine(1), receiveLogLine(4)}));
    takeFirst();
    Module1::Transfer_IN_To_PC(fetchReply(4, QStringLiteral("PACKET")));
    EXPECT_TRUE(remote.offers.isEmpty()) << remote.offers.join('|').toStdString();
    EXPECT_TRUE(queue().isEmpty()) << queue().join('|').toStdString();
    EXPECT_TRUE(inboxFiles().isEmpty());
}

TEST_F(InboxTransferTest, EveryReplyOfTheChainRestartsTheWatchdog)
{
    MessagingHandlers::registerHandlers();
    ReplyDispatch::Dispatch(listing({listingLine(1, 2)}));
    EXPECT_EQ(takeFirst(), QStringLiteral("ls in.*")); // the second listing
    ReplyDispatch::Dispatch(listing({listingLine(1, 2)}));
    EXPECT_EQ(takeFirst(), QStringLiteral("st -r"));
    clock.advance(50000);
    ReplyDispatch::Dispatch(receiveLog({receiveLogLine(1)}));
    EXPECT_EQ(takeFirst(), QStringLiteral("st -r")); // the second reading
    clock.advance(50000);
    ReplyDispatch::Dispatch(receiveLog({receiveLogLine(1)}));
    EXPECT_EQ(takeFirst(), QStringLiteral("ty IN.001 -b -k"));
    clock.advance(50000);
    LinkTimers::CheckWatchdogs();
    ASSERT_TRUE(Module1::gSession->ProcessingMsgs()); // 150 s after the listing, 50 s after the last reply
    ReplyDispatch::Dispatch(fetchReply(1, QStringLiteral("Hi")));
    EXPECT_EQ(takeFirst(), QStringLiteral("del IN.001"));
    clock.advance(59000);
    LinkTimers::CheckWatchdogs();
    ASSERT_TRUE(Module1::gSession->ProcessingMsgs());
    ReplyDispatch::Dispatch(QStringLiteral("del IN.001\r\n: "));
    EXPECT_FALSE(Module1::gSession->ProcessingMsgs());
    EXPECT_FALSE(LinkTimers::IsMessageWatchdogRunning());
}

// ---- Failed stores, repeated fetches, replies that run on ------------------------

class InboxStoreTest : public InboxTransferTest {
protected:
    // One poll's listing and receive log of IN.001 (size 2), up to its fetch.
    void pollOne(const QString& priority = QStringLiteral("0"), const QString& reference = QStringLiteral("1234567"))
    {
        Module1::gSession->setProcessingMsgs(false);
        list(listing({listingLine(1, 2)}));
        ASSERT_EQ(takeFirst(), QStringLiteral("st -r"));
        readLog(receiveLog({receiveLogLine(1, priority, QStringLiteral("26-12-14  09:05"),
                                                              QStringLiteral("102"), reference)}));
        ASSERT_EQ(takeFirst(), QStringLiteral("ty IN.001 -b -k"));
    }
    // The index's side copy written to /dev/full: every rewrite of the index
    // fails as on a full disk (the failed rewrite removes the link).
    void fillDisk()
    {
        QFile::remove(Module1::gInboxDir + QStringLiteral("/in.bak"));
        ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), Module1::gInboxDir + QStringLiteral("/in.bak")));
    }
    // A fresh start over the same folders: what a kill forgets.
    static void restart()
    {
        InboxTransfer::reset();
        Module1::gCommandQueue.clear();
        Module1::gSession->setProcessingMsgs(false);
    }
};

const QByteArray kOldLine = "IN.009:102:0:0:26-12-13  08:00:    5:7654321:ROUTE01:Yes:26121301.in\r\n";
const QString kDiskFullBox = QStringLiteral("(TransferInToPC) Error: Not enough disk space.\r\n"
                                            "Due to this error, the message can not be saved.");

// The store fails on a full disk: the alarm has sounded already, the message
// stays on the transceiver and is fetched at every poll, one box tells of it,
// and once there is room it is stored without a second alarm.
TEST_F(InboxStoreTest, DistressOnAFullDiskAlarmsAtOnceAndIsFetchedAgainUntilStored)
{
    if (!QFileInfo::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full";
    data.write(QStringLiteral("Inbox/in.idx"), kOldLine);
    for (int poll = 0; poll < 3; ++poll) {
        fillDisk();
        pollOne(QStringLiteral("3"));
        Module1::Transfer_IN_To_PC(fetchReply(1, QStringLiteral("Hi")));
        EXPECT_TRUE(queue().isEmpty()) << "poll " << poll; // no "del"
        EXPECT_EQ(inboxFiles(), QStringList {"in.idx"}) << "poll " << poll;
        EXPECT_EQ(queuedTexts(), poll == 0 ? QStringList {kDiskFullBox} : QStringList {}) << "poll " << poll;
        EXPECT_FALSE(Module1::gSession->ProcessingMsgs());
    }
    EXPECT_EQ(notices.calls, QStringList {"alarm distress"});

    pollOne(QStringLiteral("3"));
    Module1::Transfer_IN_To_PC(fetchReply(1, QStringLiteral("Hi")));
    EXPECT_EQ(queue(), QStringList {"del IN.001"});
    EXPECT_EQ(inboxFile("26121401.in"), QByteArray("Hi"));
    EXPECT_EQ(inboxFile("in.idx"),
              kOldLine + "IN.001:102:3:0:26-12-14  09:05:    2:1234567:ROUTE01:No:26121401.in\r\n");
    EXPECT_EQ(notices.calls, (QStringList {"alarm distress", "row 26121401.in"}));
    EXPECT_TRUE(queuedTexts().isEmpty());
}

// A distress message arrives while another program has used up every
// descriptor: the alarm is raised, nothing is stored half and the message
// stays on the transceiver; the next fetch, with descriptors again, stores it.
TEST_F(InboxStoreTest, DistressWithoutAFreeDescriptorAlarmsAndIsFetchedAgainUntilStored)
{
    data.write(QStringLiteral("Inbox/in.idx"), kOldLine);
    pollOne(QStringLiteral("3"));
    {
        testing_support::TakenDescriptors taken;
        ASSERT_TRUE(taken.exhausted());
        Module1::Transfer_IN_To_PC(fetchReply(1, QStringLiteral("Hi")));
    }
    EXPECT_TRUE(queue().isEmpty()); // no "del"
    EXPECT_EQ(inboxFiles(), QStringList {"in.idx"});
    EXPECT_EQ(inboxFile("in.idx"), kOldLine);
    EXPECT_EQ(queuedTexts().size(), 1);
    EXPECT_EQ(notices.calls, QStringList {"alarm distress"});
    EXPECT_FALSE(Module1::gSession->ProcessingMsgs());

    pollOne(QStringLiteral("3"));
    Module1::Transfer_IN_To_PC(fetchReply(1, QStringLiteral("Hi")));
    EXPECT_EQ(queue(), QStringList {"del IN.001"});
    EXPECT_EQ(inboxFile("26121401.in"), QByteArray("Hi"));
    EXPECT_EQ(notices.calls, (QStringList {"alarm distress", "row 26121401.in"}));
}

// The alarm does not wait for the re-reads of a message read with errors.
TEST_F(InboxStoreTest, UrgencyAlarmSoundsBeforeTheReReadsAndOnce)
{
    pollOne(QStringLiteral("2"));
    Module1::Transfer_IN_To_PC(fetchReply(1, QStringLiteral("H")));
    EXPECT_EQ(notices.calls, QStringList {"alarm urgent"});
    EXPECT_EQ(takeFirst(), QStringLiteral("ty IN.001 -b -k"));
    Module1::Transfer_IN_To_PC(fetchReply(1, QStringLiteral("Hi")));
    EXPECT_EQ(notices.calls, (QStringList {"alarm urgent", "row 26121401.in"}));
}

struct ListedBetweenCase {
    const char* name;
    QString line; // IN.001's line in a whole listing between its two fetches
    QStringList calls;
    int listings = 1; // how many such listings in a row
};

class ListedBetweenTest : public InboxStoreTest, public ::testing::WithParamInterface<ListedBetweenCase> {};

// An urgent message alarmed, and its store failed: it stays on the
// transceiver and is fetched again. A listing between the two fetches whose
// line lost bytes on the line does not tell that the message is gone; only a
// listing without it forgets the alarm (its number may then be another
// message's).
TEST_P(ListedBetweenTest, AlarmIsForgottenOnlyWhenAListingHasNoLineOfTheMessage)
{
    const ListedBetweenCase& c = GetParam();
    pollOne(QStringLiteral("2"));
    {
        testing_support::TakenDescriptors taken;
        ASSERT_TRUE(taken.exhausted());
        Module1::Transfer_IN_To_PC(fetchReply(1, QStringLiteral("Hi")));
    }
    ASSERT_EQ(notices.calls, QStringList {"alarm urgent"});
    queuedTexts();

    for (int i = 0; i < c.listings; ++i) {
        Module1::gSession->setProcessingMsgs(false);
        list(listing(c.line.isEmpty() ? QStringList {} : QStringList {c.line}));
        EXPECT_TRUE(queue().isEmpty()) << queue().join('|').toStdString();
    }

    pollOne(QStringLiteral("2"));
    Module1::Transfer_IN_To_PC(fetchReply(1, QStringLiteral("Hi")));
    EXPECT_EQ(notices.calls, c.calls);
}

INSTANTIATE_TEST_SUITE_P(
    Listings, ListedBetweenTest,
    ::testing::Values(
        // The size column lost on the line: the entry cannot be read.
        ListedBetweenCase {"SizeThatLostBytesAlarmedTwice", QStringLiteral("IN       001   \r\n"),
                           {"alarm urgent", "row 26121401.in"}},
        ListedBetweenCase {"NameThatLostBytesAlarmedTwice", QStringLiteral("IN         26-12-14 09:05\r\n"),
                           {"alarm urgent", "row 26121401.in"}},
        ListedBetweenCase {"NameStartLostAlarmedTwice", QStringLiteral("N       001        2  26-12-14 09:05\r\n"),
                           {"alarm urgent", "row 26121401.in"}},
        // Bytes lost on the line ran IN.001's entry into the one before: one
        // listing without it does not tell that it is gone.
        ListedBetweenCase {"LeftOutOfOneListingAlarmedTwice", QString(), {"alarm urgent", "row 26121401.in"}},
        ListedBetweenCase {"LeftOutOfTwoListingsIsForgotten", QString(),
                           {"alarm urgent", "alarm urgent", "row 26121401.in"}, 2},
        ListedBetweenCase {"LineOfOtherTextIsNoEntry", QStringLiteral("0 file(s), 0 bytes\r\n"),
                           {"alarm urgent", "alarm urgent", "row 26121401.in"}, 2}),
    [](const auto& row) { return std::string(row.param.name); });

struct RefetchCase {
    const char* name;
    const char* priority;
    const char* reference; // of the message fetched after the restart
    bool storedAgain;
};

class RefetchTest : public InboxStoreTest, public ::testing::WithParamInterface<RefetchCase> {};

// Killed after the store and before its "del" went out: the transceiver still
// lists the message at the next start.
TEST_P(RefetchTest, MessageStoredBeforeAKillIsNotStoredTwiceAndItsDelIsSentAgain)
{
    const RefetchCase& c = GetParam();
    const QString priority = QString::fromLatin1(c.priority);
    pollOne(priority);
    Module1::Transfer_IN_To_PC(fetchReply(1, QStringLiteral("Hi")));
    ASSERT_EQ(queue(), QStringList {"del IN.001"});
    const QByteArray index = inboxFile("in.idx");
    const QStringList callsBefore = notices.calls;
    queuedTexts();

    restart();
    pollOne(priority, QString::fromLatin1(c.reference));
    Module1::Transfer_IN_To_PC(fetchReply(1, QStringLiteral("Hi")));
    EXPECT_EQ(queue(), QStringList {"del IN.001"});
    if (c.storedAgain) {
        EXPECT_EQ(inboxFiles(), (QStringList {"26121401.in", "26121402.in", "in.idx"}));
        EXPECT_EQ(notices.calls.size(), callsBefore.size() * 2);
    } else {
        EXPECT_EQ(inboxFiles(), (QStringList {"26121401.in", "in.idx"}));
        EXPECT_EQ(inboxFile("in.idx"), index);
        EXPECT_EQ(notices.calls, callsBefore); // no second alarm, icon or row
        EXPECT_TRUE(queuedTexts().isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Restarts, RefetchTest,
                         ::testing::Values(RefetchCase {"SameRoutineMessage", "0", "1234567", false},
                                           RefetchCase {"SameDistressMessageNoSecondAlarm", "3", "1234567", false},
                                           RefetchCase {"NumberReusedByAnotherMessage", "0", "7654321", true}),
                         [](const auto& row) { return std::string(row.param.name); });

// IN.001 was stored and its "del" lost; the next log's line of IN.001 lost
// bytes on the line (or took in some): its date, reference and name left
// their columns. The message was taken for a new one, fetched and stored a
// second time (the index line reading "IN.001:112:0:0:26- IN.001 1:00:...").
// Now the line is not taken: a line out of its shape, or one the next reading
// does not agree with, sends "st -r" again, and with whole readings that
// agree the message is known as stored and deleted.
struct DamagedLogLineCase {
    const char* name;
    std::function<QString(QString)> damage; // IN.001's line without its line end
};

class DamagedLogLineTest : public InboxStoreTest, public ::testing::WithParamInterface<DamagedLogLineCase> {};

TEST_P(DamagedLogLineTest, IsNotTakenAndTheStoredMessageIsNeverStoredTwice)
{
    pollOne(QStringLiteral("3"));
    Module1::Transfer_IN_To_PC(fetchReply(1, QStringLiteral("Hi")));
    ASSERT_EQ(queue(), QStringList {"del IN.001"});
    const QByteArray index = inboxFile("in.idx");
    const QStringList callsBefore = notices.calls;
    Module1::gCommandQueue.clear(); // the "del" was lost
    Module1::gSession->setProcessingMsgs(false);

    // The next poll's first reading lost bytes; the readings after it are whole.
    const QString damaged = GetParam().damage(receiveLogLine(1, QStringLiteral("3")).chopped(2));
    list(listing({listingLine(1, 2), listingLine(2, 2)}));
    ASSERT_EQ(takeFirst(), QStringLiteral("st -r"));
    Module1::OnReceiveLogReply(receiveLog({damaged + QStringLiteral("\r\n"), receiveLogLine(2)}));
    ASSERT_EQ(takeFirst(), QStringLiteral("st -r")) << damaged.toStdString();
    readLog(receiveLog({receiveLogLine(1, QStringLiteral("3")), receiveLogLine(2)}));
    EXPECT_EQ(queue(), (QStringList {"ty IN.001 -b -k", "ty IN.002 -b -k"})) << damaged.toStdString();
    takeFirst();
    Module1::Transfer_IN_To_PC(fetchReply(1, QStringLiteral("Hi")));
    EXPECT_EQ(queue(), (QStringList {"ty IN.002 -b -k", "del IN.001"}));
    EXPECT_EQ(inboxFiles(), (QStringList {"26121401.in", "in.idx"}));
    EXPECT_EQ(inboxFile("in.idx"), index);
    EXPECT_EQ(notices.calls, callsBefore);
    EXPECT_FALSE(QFile::exists(data.file(QStringLiteral("ErrorLog.txt"))));
}

INSTANTIATE_TEST_SUITE_P(
    Damages, DamagedLogLineTest,
    ::testing::Values(
        DamagedLogLineCase {"TwelveLostFromTheMiddleStoredTwice", [](QString l) { return l.remove(14, 12); }},
        DamagedLogLineCase {"OneLostInTheDate", [](QString l) { return l.remove(16, 1); }},
        DamagedLogLineCase {"OneLostInTheReference", [](QString l) { return l.remove(36, 1); }},
        DamagedLogLineCase {"TwoLostFromTheRouting", [](QString l) { return l.remove(45, 2); }},
        DamagedLogLineCase {"OneTakenInBeforeTheReference", [](QString l) { return l.insert(30, QLatin1Char('7')); }},
        DamagedLogLineCase {"LineEndLostIntoTheNextLine", [](QString l) { return l + receiveLogLine(3).chopped(2); }}),
    [](const auto& row) { return std::string(row.param.name); });

// The transceiver fixes the LES, priority, presentation, date and time,
// reference and routing columns of a log line, and that the line names its
// file; the rest of the layout is its own. A reader that held every line to
// one layout (the name in column 54, blanks in 4-7) left every message of
// another transceiver on it, logged as unreadable at every poll.
struct LogLayoutCase {
    const char* name;
    QString line; // IN.001's line, without its line end
    QByteArray indexLine;
};

class ReceiveLogLayoutTest : public InboxTransferTest, public ::testing::WithParamInterface<LogLayoutCase> {};

TEST_P(ReceiveLogLayoutTest, StoresTheMessageWithTheFixedColumns)
{
    list(listing({listingLine(1, 2)}));
    ASSERT_EQ(takeFirst(), QStringLiteral("st -r"));
    readLog(receiveLog({GetParam().line + QStringLiteral("\r\n"), receiveLogLine(2)}));
    ASSERT_EQ(queue(), QStringList {"ty IN.001 -b -k"});
    takeFirst();
    Module1::Transfer_IN_To_PC(fetchReply(1, QStringLiteral("Hi")));
    EXPECT_EQ(inboxFile("in.idx"), GetParam().indexLine + "26121401.in\r\n");
    EXPECT_EQ(queue(), QStringList {"del IN.001"});
    EXPECT_FALSE(QFile::exists(data.file(QStringLiteral("ErrorLog.txt"))));
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, ReceiveLogLayoutTest,
    ::testing::Values(
        LogLayoutCase {"NameInColumn28WasNeverFetched", QStringLiteral("112    3 7 26-12-14  10:31 IN.001 123456         PC"),
                       "IN.001:112:3:7:26-12-14  10:31:    2: 123456:     PC:No:"},
        LogLayoutCase {"NameInColumn53WasNeverFetched",
                       QStringLiteral("102    0 0 26-12-14  09:05       1234567    ROUTE01 IN.001"),
                       "IN.001:102:0:0:26-12-14  09:05:    2:1234567:ROUTE01:No:"},
        LogLayoutCase {"NameInColumn60WasNeverFetched",
                       QStringLiteral("102    0 0 26-12-14  09:05       1234567    ROUTE01        in.001"),
                       "IN.001:102:0:0:26-12-14  09:05:    2:1234567:ROUTE01:No:"},
        LogLayoutCase {"NameAfterATabWasNeverFetched",
                       QStringLiteral("102    0 0 26-12-14  09:05       1234567    ROUTE01\tIN.001"),
                       "IN.001:102:0:0:26-12-14  09:05:    2:1234567:ROUTE01:No:"},
        LogLayoutCase {"NameFollowedByAFieldWasNeverFetched",
                       QStringLiteral("102    0 0 26-12-14  09:05       1234567    ROUTE01  IN.001   512 OK  "),
                       "IN.001:102:0:0:26-12-14  09:05:    2:1234567:ROUTE01:No:"},
        LogLayoutCase {"TextInColumns4To7WasNeverFetched",
                       QStringLiteral("102 RX 2 0 26-12-14  09:05       1234567    ROUTE01  IN.001"),
                       "IN.001:102:2:0:26-12-14  09:05:    2:1234567:ROUTE01:No:"},
        LogLayoutCase {"ShortLineWithoutTrailingBlanks", QStringLiteral("102    0 0 26-12-14  09:05 IN.001 123456"),
                       "IN.001:102:0:0:26-12-14  09:05:    2: 123456:       :No:"},
        // A name may touch a fixed field: the reference's, the time's, the
        // routing's edge.
        LogLayoutCase {"NameTouchingASevenDigitReferenceWasNeverFetched",
                       QStringLiteral("112    3 0 26-12-14  10:31 IN.0011234567         PC"),
                       "IN.001:112:3:0:26-12-14  10:31:    2:1234567:     PC:No:"},
        LogLayoutCase {"NameRightAfterTheTimeWasNeverFetched",
                       QStringLiteral("112    1 0 26-12-14  10:31IN.001 1234567    ROUTE01"),
                       "IN.001:112:1:0:26-12-14  10:31:    2:1234567:ROUTE01:No:"},
        LogLayoutCase {"NameRightAfterTheRoutingWasNeverFetched",
                       QStringLiteral("112    0 0 26-12-14  10:31       1234567    ROUTE07IN.001"),
                       "IN.001:112:0:0:26-12-14  10:31:    2:1234567:ROUTE07:No:"},
        LogLayoutCase {"TabInColumns41To44WasUnreadable",
                       QStringLiteral("102    0 0 26-12-14  09:05 IN.001 100001\t        PC"),
                       "IN.001:102:0:0:26-12-14  09:05:    2: 100001:     PC:No:"},
        LogLayoutCase {"LesMinusOneWasNeverFetched",
                       QStringLiteral(" -1    0 0 26-12-14  09:05       1234567    ROUTE01  IN.001"),
                       "IN.001:Unk:0:0:26-12-14  09:05:    2:1234567:ROUTE01:No:"},
        LogLayoutCase {"BlankLesWasNeverFetched",
                       QStringLiteral("       0 0 26-12-14  09:05       1234567    ROUTE01  IN.001"),
                       "IN.001:Unk:0:0:26-12-14  09:05:    2:1234567:ROUTE01:No:"}),
    [](const auto& row) { return std::string(row.param.name); });

// A name in a fixed column, a longer number or a second name is no line of
// the file: lost bytes moved it there, or ran two lines into one.
struct NotTheFilesLineCase {
    const char* name;
    QString line;
};

class NotTheFilesLineTest : public ::testing::TestWithParam<NotTheFilesLineCase> {};

TEST_P(NotTheFilesLineTest, IsNotWhole)
{
    EXPECT_FALSE(InboxTransfer::isWholeReceiveLogLine(GetParam().line, QStringLiteral("IN.001")));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, NotTheFilesLineTest,
    ::testing::Values(
        NotTheFilesLineCase {"NameInTheReference", QStringLiteral("102    0 0 26-12-14  09:05       IN.001     ROUTE01")},
        NotTheFilesLineCase {"NameInTheRouting", QStringLiteral("102    0 0 26-12-14  09:05       1234567    IN.001")},
        NotTheFilesLineCase {"TwoNames",
                             QStringLiteral("102    0 0 26-12-14  09:05       1234567    ROUTE01  IN.001  IN.002")},
        NotTheFilesLineCase {"TabInTheRouting", QStringLiteral("102    0 0 26-12-14  09:05       1234567    ROU\tE01  IN.001")},
        NotTheFilesLineCase {"TimeWithoutItsColon",
                             QStringLiteral("102    0 0 26-12-14  0905       1234567    ROUTE01  IN.001")},
        NotTheFilesLineCase {"CutBeforeTheTime", QStringLiteral("102    0 0 26-12-14 IN.001")}),
    [](const auto& row) { return std::string(row.param.name); });

// A line that lost just one line's length from its middle runs into the next
// file's line with every column in its shape: the head of IN.001's (an
// urgent message's) and the tail of IN.002's, a distress message's. It was
// taken as IN.002's line, and the distress message stored as urgent. The
// next reading does not agree with it: IN.002 is fetched only once two
// readings agree, with its own fields.
TEST_F(InboxTransferTest, LineThatLostOneLinesLengthIsNotTakenForTheNextFile)
{
    const QString first = receiveLogLine(1, QStringLiteral("2"), QStringLiteral("26-12-14  08:01"));
    const QString second = receiveLogLine(2, QStringLiteral("3"), QStringLiteral("26-12-14  09:05"), QStringLiteral("102"),
                                          QStringLiteral("7654321"));
    const QString merged = first.left(9) + second.mid(9);
    list(listing({listingLine(2, 2)}));
    ASSERT_EQ(takeFirst(), QStringLiteral("st -r"));
    Module1::OnReceiveLogReply(receiveLog({merged}));
    ASSERT_EQ(takeFirst(), QStringLiteral("st -r"));
    Module1::OnReceiveLogReply(receiveLog({first, second}));
    ASSERT_EQ(takeFirst(), QStringLiteral("st -r"));
    Module1::OnReceiveLogReply(receiveLog({first, second}));
    ASSERT_EQ(queue(), QStringList {"ty IN.002 -b -k"});
    takeFirst();
    Module1::Transfer_IN_To_PC(fetchReply(2, QStringLiteral("Hi")));
    EXPECT_EQ(inboxFile("in.idx"), QByteArray("IN.002:102:3:0:26-12-14  09:05:    2:7654321:ROUTE01:No:26121401.in\r\n"));
    EXPECT_EQ(notices.calls, (QStringList {"alarm distress", "row 26121401.in"}));
}

// Readings that never agree fetch nothing; the next poll's first reading is
// compared with the last one.
TEST_F(InboxTransferTest, ReadingsThatNeverAgreeLeaveTheMessageForTheNextPoll)
{
    const QString whole = receiveLogLine(1, QStringLiteral("3"));
    list(listing({listingLine(1, 2)}));
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(takeFirst(), QStringLiteral("st -r"));
        Module1::OnReceiveLogReply(receiveLog({whole.left(44 + i) + whole.mid(45 + i)}));
    }
    EXPECT_TRUE(queue().isEmpty()) << queue().join('|').toStdString();
    EXPECT_FALSE(Module1::gSession->ProcessingMsgs());

    list(listing({listingLine(1, 2)}));
    ASSERT_EQ(takeFirst(), QStringLiteral("st -r"));
    readLog(receiveLog({whole}));
    EXPECT_EQ(queue(), QStringList {"ty IN.001 -b -k"});
}

// A line that every reading gives out of its shape is logged once and its
// message stays on the transceiver; the other messages are fetched.
TEST_F(InboxTransferTest, LineOutOfShapeAtEveryReadingIsLoggedOnceAndLeft)
{
    const QString damaged = receiveLogLine(1, QStringLiteral("3")).remove(16, 1);
    list(listing({listingLine(1, 2), listingLine(2, 2)}));
    ASSERT_EQ(takeFirst(), QStringLiteral("st -r"));
    readLog(receiveLog({damaged, receiveLogLine(2)}));
    EXPECT_EQ(queue(), QStringList {"ty IN.002 -b -k"});
    QFile log(data.file(QStringLiteral("ErrorLog.txt")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray logged = log.readAll();
    EXPECT_EQ(logged.count("Line of the receive log that cannot be read, skipped: "), 1) << logged.constData();
    EXPECT_FALSE(logged.contains("not found in the In Log")) << logged.constData();
}

// What stands in the open columns may change from one reading to the next (a
// counter, the time the log was printed): the readings agree on the fixed
// fields and the name. Compared whole, they never agreed and the message was
// never stored.
TEST_F(InboxTransferTest, OpenColumnsThatChangeBetweenReadingsStillAgree)
{
    const QString head = QStringLiteral("102    2 0 26-12-14  09:05 IN.0011234567    ROUTE01  ");
    list(listing({listingLine(1, 2)}));
    ASSERT_EQ(takeFirst(), QStringLiteral("st -r"));
    Module1::OnReceiveLogReply(receiveLog({head + QStringLiteral("10:31:05\r\n")}));
    ASSERT_EQ(takeFirst(), QStringLiteral("st -r"));
    Module1::OnReceiveLogReply(receiveLog({head + QStringLiteral("10:31:07\r\n")}));
    ASSERT_EQ(queue(), QStringList {"ty IN.001 -b -k"});
    takeFirst();
    Module1::Transfer_IN_To_PC(fetchReply(1, QStringLiteral("Hi")));
    EXPECT_EQ(inboxFile("in.idx"), QByteArray("IN.001:102:2:0:26-12-14  09:05:    2:1234567:ROUTE01:No:26121401.in\r\n"));
    EXPECT_EQ(notices.calls, (QStringList {"alarm urgent", "row 26121401.in"}));
}

// A line damaged anew at every reading (bytes lost in an open column at one,
// in the date at the next) left a distress message on the transceiver for
// ever, no alarm, the operator told nothing, three "st -r" every poll. After
// six readings it is fetched with the fields two readings gave alike, the
// rest unknown; the alarm follows the highest priority any reading gave, and
// a box and an ErrorLog line name the file. The extra readings stop.
TEST_F(InboxTransferTest, LineDamagedAnewAtEveryReadingIsFetchedWithTheFieldsAlike)
{
    const QString whole = receiveLogLine(1, QStringLiteral("3"));
    // Each reading loses one byte at another place: the LES and priority
    // columns stand before every loss, the others move.
    const QStringList readings {whole.left(12) + whole.mid(13), whole.left(16) + whole.mid(17),
                                whole.left(14) + whole.mid(15), whole.left(20) + whole.mid(21),
                                whole.left(18) + whole.mid(19), whole.left(11) + whole.mid(12)};
    int read = 0;
    for (int poll = 0; poll < 2; ++poll) {
        list(listing({listingLine(1, 6)}));
        while (queue().value(0) == QLatin1String("st -r")) {
            takeFirst();
            ASSERT_LT(read, readings.size());
            Module1::OnReceiveLogReply(receiveLog({readings[read++]}));
        }
        if (poll == 0) {
            EXPECT_TRUE(queue().isEmpty()) << queue().join('|').toStdString();
            EXPECT_TRUE(notices.calls.isEmpty());
        }
    }
    EXPECT_EQ(read, 6);
    ASSERT_EQ(queue(), QStringList {"ty IN.001 -b -k"});
    takeFirst();
    Module1::Transfer_IN_To_PC(fetchReply(1, QStringLiteral("Mayday")));
    // Bytes lost before a field move it: only the fields before the first one
    // out of its shape are taken from a damaged reading.
    EXPECT_EQ(inboxFile("in.idx"), QByteArray("IN.001:102:3:0:Unknown::    6:Unknown:Unknown:No:26121401.in\r\n"));
    EXPECT_EQ(inboxFile("26121401.in"), QByteArray("Mayday"));
    EXPECT_EQ(queue(), QStringList {"del IN.001"});
    EXPECT_EQ(notices.calls, (QStringList {"alarm distress", "row 26121401.in"}));
    const QStringList texts = queuedTexts();
    EXPECT_EQ(texts.filter(QStringLiteral("IN.001")).size(), 1) << texts.join('|').toStdString();
    QFile log(data.file(QStringLiteral("ErrorLog.txt")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(log.readAll().count("The receive log's line of IN.001 was read differently"), 1);
}

// The listed size is the length the copy is read by; one that lost digits on
// the line reads as a count all the same, so the listing is asked again at
// once and an entry is taken only when two listings agree on it.
TEST_F(InboxTransferTest, TwoListingsMustAgreeOnAnEntry)
{
    const QString damaged = QStringLiteral("IN       001        26-12-14 09:05\r\n");
    listOnce(listing({damaged}));
    ASSERT_EQ(queue(), QStringList {"ls in.*"});
    takeFirst();
    listOnce(listing({listingLine(1, 2)}));
    ASSERT_EQ(queue(), QStringList {"ls in.*"});
    takeFirst();
    listOnce(listing({listingLine(1, 2)}));
    ASSERT_EQ(queue(), QStringList {"st -r"});
    takeFirst();
    readLog(receiveLog({receiveLogLine(1)}));
    EXPECT_EQ(queue(), QStringList {"ty IN.001 -b -k"});
    EXPECT_EQ(InboxTransfer::findListingEntry(Module1::gInboxListing, QStringLiteral("001"))->size, 2);
}

// Listings that never agree are asked three times in a row at most; the
// message waits for the next poll's.
TEST_F(InboxTransferTest, ListingsThatNeverAgreeWaitForTheNextPoll)
{
    for (int i = 0; i < 3; ++i) {
        listOnce(listing({listingLine(1, 10 + i)}));
        if (i < 2) {
            ASSERT_EQ(takeFirst(), QStringLiteral("ls in.*"));
        }
    }
    EXPECT_EQ(queue(), QStringList {"st -r"});
    takeFirst();
    readLog(receiveLog({receiveLogLine(1)}));
    EXPECT_TRUE(queue().isEmpty()) << queue().join('|').toStdString();
    EXPECT_FALSE(Module1::gSession->ProcessingMsgs());
}

// The duplicate is found among many lines, whatever the case of the name and
// the line ends of the line that holds it.
TEST_F(InboxStoreTest, DuplicateIsFoundInALongIndex)
{
    QByteArray index;
    for (int i = 1; i <= 2000; ++i)
        index += QByteArray("IN.001:102:0:0:26-12-13  09:05:    2:") + QByteArray::number(1000000 + i)
                 + ":ROUTE01:No:x.in\r\n";
    index += "in.001:102:0:0:26-12-14  09:05:    2:1234567:ROUTE01:Yes:26121301.in\n";
    index += "IN.002:102:0:0:26-12-14  09:05:    2:1234567:ROUTE01:No:y.in";
    data.write(QStringLiteral("Inbox/in.idx"), index);
    pollOne();
    Module1::Transfer_IN_To_PC(fetchReply(1, QStringLiteral("Hi")));
    EXPECT_EQ(queue(), QStringList {"del IN.001"});
    EXPECT_EQ(inboxFiles(), QStringList {"in.idx"});
}

struct RunOnCase {
    const char* name;
    int model;
    QString text; // the message as listed
    QString tail; // what followed it in the same reply
};

class RunOnTest : public InboxStoreTest, public ::testing::WithParamInterface<RunOnCase> {};

// A reply that ran on into the next command's echo (the link one reply out
// of step) holds the message exactly: it is stored as typed, not read again.
TEST_P(RunOnTest, StoresExactlyTheTypedMessage)
{
    const RunOnCase& c = GetParam();
    Module1::gSession->setProductModel(c.model);
    list(listing({listingLine(1, int(c.text.size()))}));
    takeFirst();
    readLog(receiveLog({receiveLogLine(1)}));
    const QString fetchLine = takeFirst();
    Module1::Transfer_IN_To_PC(fetchReply(1, c.text, fetchLine.mid(9)).chopped(4) + c.tail);
    EXPECT_EQ(queue(), QStringList {"del IN.001"});
    EXPECT_EQ(inboxFile("26121401.in"), platform::toWindows1252(c.text));
}

INSTANTIATE_TEST_SUITE_P(
    Replies, RunOnTest,
    ::testing::Values(
        RunOnCase {"PromptThenEcho", 0, QStringLiteral("Hello"), QStringLiteral("\r\n: st -l\r\n: ")},
        // The run-on once seen: 11 characters too many, "\r\n\r\n: st -l".
        RunOnCase {"EmptyLinePromptThenEcho", 0, QStringLiteral("Hello"), QStringLiteral("\r\n\r\n: st -l\r\n: ")},
        RunOnCase {"PromptInsideTheText", 0, QStringLiteral("A\r\n: B"), QStringLiteral("\r\n: st -l\r\n: ")},
        RunOnCase {"ModelWithoutSizeCheck", 1, QStringLiteral("Hello"), QStringLiteral("\r\n: st -l\r\n: ")}),
    [](const auto& row) { return std::string(row.param.name); });

// However the transceiver ended the echo of the fetch, the message is the
// text after the two header lines: with CR CR LF, or CR CR (its LF lost on
// the line), a header line was taken into it.
struct EchoEndCase {
    const char* name;
    QString end;
};

class EchoEndTest : public InboxStoreTest, public ::testing::WithParamInterface<EchoEndCase> {};

TEST_P(EchoEndTest, CutsTheMessageAfterTheHeaderLines)
{
    const QString text = QStringLiteral("Arrival 0600\r\nPilot 0630");
    list(listing({listingLine(1, int(text.size()))}));
    takeFirst();
    readLog(receiveLog({receiveLogLine(1)}));
    ASSERT_EQ(takeFirst(), QStringLiteral("ty IN.001 -b -k"));
    Module1::Transfer_IN_To_PC(QStringLiteral("ty IN.001 -b -k") + GetParam().end
                               + QStringLiteral("From LES 102\r\nReceived 26-12-14\r\n") + text
                               + QStringLiteral("\r\n: "));
    EXPECT_EQ(queue(), QStringList {"del IN.001"});
    EXPECT_EQ(inboxFile("26121401.in"), platform::toWindows1252(text));
}

INSTANTIATE_TEST_SUITE_P(Ends, EchoEndTest,
                         ::testing::Values(EchoEndCase {"CrLf", "\r\n"}, EchoEndCase {"BareCr", "\r"},
                                           EchoEndCase {"CrCrLfTookAHeaderLine", "\r\r\n"},
                                           EchoEndCase {"CrCrItsLfLostTookAHeaderLine", "\r\r"}),
                         [](const auto& row) { return std::string(row.param.name); });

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
