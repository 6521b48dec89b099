// Received messages come off the simulated transceiver into the inbox
// folder: the listing, the receive log, one fetch per file, one deletion per
// stored message, with the message files and in.idx exactly as written.
#include "core/FileHandling_DataFolders.h"
#include "core/MessageQueue.h"
#include "messaging/MessagingHandlers.h"
#include "platform/Clock.h"
#include "support/Fakes.h"
#include "support/SeamFakes.h"
#include "support/SimulatorLinkTest.h"

#include <QDir>
#include <QFile>

namespace {

class InboxConversationTest : public testing_support::SimulatorLinkTest {
protected:
    void registerSubsystem() override
    {
        MessagingHandlers::registerHandlers();
        Module1::gInboxDir = data.file(QStringLiteral("Inbox"));
        QDir().mkpath(Module1::gInboxDir);
    }
    QByteArray inboxFile(const QString& name) const
    {
        QFile f(Module1::gInboxDir + QLatin1Char('/') + name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    testing_support::ScopedMemoryRegistry registry;
    testing_support::ScriptedMessageBoxes boxes;
    testing_support::RecordingReceivedMessageNotices notices;
};

// The transceiver lays out what the receive log's columns leave open in its
// own way: each layout gives the same messages with their own fields.
struct LogLayoutCase {
    const char* layout;
    const char* firstReference;
    const char* secondReference;
};

class InboxLayoutTest : public InboxConversationTest, public ::testing::WithParamInterface<LogLayoutCase> {};

TEST_P(InboxLayoutTest, TwoMessagesFromListingToDeletion)
{
    connect(QStringLiteral(R"({
        "receiveLogLayout": "%1",
        "files": { "IN.001": "First message\r\nline two", "IN.002": "Second", "#IN.003": "kept" },
        "receiveLog": {
            "IN.002": { "priority": "1", "time": "26-12-14  10:15", "reference": "7654321", "routing": "ROUTE02" }
        }
    })")
                .arg(QLatin1String(GetParam().layout))
                .toLatin1());
    ASSERT_FALSE(HasFatalFailure());
    const qint16 model = Module1::gSession->ProductModel();
    const QByteArray options = (model == 1 || model == 6) ? " -b" : " -b -k";

    Module1::QueueCommand(QStringLiteral("ls in.*"), false, false);
    ASSERT_TRUE(runUntilIdle()) << sim.conversation().toStdString();

    // The second listing and the second reading of the log go first in the
    // queue, behind the empty line that marks them so: each must agree with
    // the first before a fetch.
    EXPECT_EQ(sentSinceConnect(), "ls <resync>\r\nls in.*\r\n\r\nls in.*\r\n\r\nst -r\r\n\r\nst -r\r\nty IN.001" + options
                                      + "\r\nty IN.002" + options + "\r\ndel IN.001\r\ndel IN.002\r\n")
        << sim.conversation().toStdString();
    const QString day = platform::clock().now().toString(QStringLiteral("yyMMdd"));
    EXPECT_EQ(QDir(Module1::gInboxDir).entryList(QDir::Files, QDir::Name),
              (QStringList {day + "01.in", day + "02.in", "in.idx"}));
    EXPECT_EQ(inboxFile(day + "01.in"), QByteArray("First message\r\nline two"));
    EXPECT_EQ(inboxFile(day + "02.in"), QByteArray("Second"));
    EXPECT_EQ(inboxFile(QStringLiteral("in.idx")),
              "IN.001:102:0:0:26-12-14  09:05:   23:" + QByteArray(GetParam().firstReference) + ":ROUTE01:No:"
                  + day.toLatin1() + "01.in\r\n" + "IN.002:102:1:0:26-12-14  10:15:    6:"
                  + QByteArray(GetParam().secondReference) + ":ROUTE02:No:" + day.toLatin1() + "02.in\r\n");
    EXPECT_FALSE(Module1::gSession->ProcessingMsgs());
    EXPECT_EQ(notices.calls, (QStringList {"row " + day + "01.in", "icon", "row " + day + "02.in", "icon"}));
}

INSTANTIATE_TEST_SUITE_P(Layouts, InboxLayoutTest,
                         ::testing::Values(LogLayoutCase {"nameLast", "1234567", "7654321"},
                                           LogLayoutCase {"nameAfterTime", " 123456", " 765432"},
                                           LogLayoutCase {"nameAfterTab", "1234567", "7654321"},
                                           LogLayoutCase {"nameTouching", "1234567", "7654321"}),
                         [](const auto& row) { return std::string(row.param.layout); });

TEST_F(InboxConversationTest, MisreportedSizeIsReReadTenTimesThenStored)
{
    connect(R"({ "files": { "IN.004": "Short" }, "listedSizes": { "IN.004": 9 } })");
    ASSERT_FALSE(HasFatalFailure());
    Module1::QueueCommand(QStringLiteral("ls in.*"), false, false);
    ASSERT_TRUE(runUntilIdle(20000)) << sim.conversation().toStdString();

    EXPECT_EQ(sentSinceConnect().count("ty IN.004"), 11) << sim.conversation().toStdString();
    EXPECT_TRUE(sentSinceConnect().endsWith("del IN.004\r\n"));
    QStringList texts;
    while (Module1::gErrorQueue->Count() > 0)
        texts << Module1::gErrorQueue->Dequeue().toString();
    EXPECT_TRUE(texts.contains(
        QStringLiteral("The message 'IN.004' was attempted received 10 times, but was received with errors.")))
        << texts.join(QLatin1Char('|')).toStdString();
    const QString day = platform::clock().now().toString(QStringLiteral("yyMMdd"));
    EXPECT_EQ(inboxFile(day + "01.in"), QByteArray("Short"));
}

// Fault pinned: the transceiver answered a fetch after the program had given
// up on it, when the next fetch was on its way; the answer's text holds an
// echo of that next fetch and a message of the same size as the real one.
// The program stored that text as IN.002 and deleted the real message on the
// transceiver. Now the link gets back in step before the next fetch (a
// listing of a random name, whose echo ends the late answer), the late
// answer is dropped and both messages are fetched again and stored as they
// are.
TEST_F(InboxConversationTest, LateAnswerHoldingTheNextFetchsEchoIsNotStored)
{
    connect(R"({
        "files": { "IN.001": "Minutes: ty IN.002 -b -k\r\nFrom LES 102\r\nReceived 26-12-14\r\nFORGED",
                   "IN.002": "Second" },
        "replies": [ { "command": "ty IN.001*", "delayMs": 4700, "lateEcho": true, "times": 1 },
                     { "command": "ty IN.002*", "delayMs": 300, "lateEcho": true, "times": 1 } ]
    })");
    ASSERT_FALSE(HasFatalFailure());
    if (Module1::gSession->ProductModel() == 1 || Module1::gSession->ProductModel() == 6)
        GTEST_SKIP() << "this model fetches without -k, the scenario's echo names -b -k";
    Module1::QueueCommand(QStringLiteral("ls in.*"), false, false);
    ASSERT_TRUE(runUntilIdle(40000)) << sim.conversation().toStdString();

    const QString day = platform::clock().now().toString(QStringLiteral("yyMMdd"));
    QStringList stored;
    for (const QString& name : QDir(Module1::gInboxDir).entryList(QDir::Files, QDir::Name)) {
        if (name != QLatin1String("in.idx"))
            stored << QString::fromLatin1(inboxFile(name));
    }
    stored.sort();
    EXPECT_EQ(stored, (QStringList {"Minutes: ty IN.002 -b -k\r\nFrom LES 102\r\nReceived 26-12-14\r\nFORGED",
                                    "Second"}))
        << sim.conversation().toStdString();
    const QByteArray sent = sentSinceConnect();
    EXPECT_EQ(sent.count("del IN.001\r\n"), 1) << sent.toStdString();
    EXPECT_EQ(sent.count("del IN.002\r\n"), 1) << sent.toStdString();
    // The fetch given up on is asked again once the link is back in step.
    EXPECT_TRUE(sent.contains("ty IN.001 -b -k\r\nls <resync>\r\nty IN.001 -b -k\r\nty IN.002 -b -k\r\n"))
        << sent.toStdString();
    EXPECT_TRUE(QString::fromLatin1(data.read(QStringLiteral("ErrorLog.txt")))
                    .contains(QStringLiteral("Reply dropped, no command awaits it")));
}

TEST_F(InboxConversationTest, UrgentMessageRaisesTheAlarm)
{
    connect(R"({ "files": { "IN.001": "Mayday relay" }, "receiveLog": { "IN.001": { "priority": "2" } } })");
    ASSERT_FALSE(HasFatalFailure());
    Module1::QueueCommand(QStringLiteral("ls in.*"), false, false);
    ASSERT_TRUE(runUntilIdle()) << sim.conversation().toStdString();
    const QString day = platform::clock().now().toString(QStringLiteral("yyMMdd"));
    // The alarm sounds when the message is read, before it is stored.
    EXPECT_EQ(notices.calls, (QStringList {"alarm urgent", "row " + day + "01.in"}));
    EXPECT_EQ(Module1::gErrorQueue->Count(), 0);
}

} // namespace
