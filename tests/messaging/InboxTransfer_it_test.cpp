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

TEST_F(InboxConversationTest, TwoMessagesFromListingToDeletion)
{
    connect(R"({
        "files": { "IN.001": "First message\r\nline two", "IN.002": "Second", "#IN.003": "kept" },
        "receiveLog": {
            "IN.002": { "priority": "1", "time": "26-12-14  10:15", "reference": "7654321", "routing": "ROUTE02" }
        }
    })");
    ASSERT_FALSE(HasFatalFailure());
    const qint16 model = Module1::gSession->ProductModel();
    const QByteArray options = (model == 1 || model == 6) ? " -b" : " -b -k";

    Module1::QueueCommand(QStringLiteral("ls in.*"), false, false);
    ASSERT_TRUE(runUntilIdle()) << sim.conversation().toStdString();

    // "st -r" goes first in the queue, behind the empty line that marks it so.
    EXPECT_EQ(sentSinceConnect(), "ls in.*\r\n\r\nst -r\r\nty IN.001" + options + "\r\nty IN.002" + options
                                      + "\r\ndel IN.001\r\ndel IN.002\r\n")
        << sim.conversation().toStdString();
    const QString day = platform::clock().now().toString(QStringLiteral("yyMMdd"));
    EXPECT_EQ(QDir(Module1::gInboxDir).entryList(QDir::Files, QDir::Name),
              (QStringList {day + "01.in", day + "02.in", "in.idx"}));
    EXPECT_EQ(inboxFile(day + "01.in"), QByteArray("First message\r\nline two"));
    EXPECT_EQ(inboxFile(day + "02.in"), QByteArray("Second"));
    EXPECT_EQ(inboxFile(QStringLiteral("in.idx")),
              "IN.001:102:0:0:26-12-14  09:05:   23:1234567:ROUTE01:No:" + day.toLatin1() + "01.in\r\n"
                  "IN.002:102:1:0:26-12-14  10:15:    6:7654321:ROUTE02:No:" + day.toLatin1() + "02.in\r\n");
    EXPECT_FALSE(Module1::gSession->ProcessingMsgs());
    EXPECT_EQ(notices.calls, (QStringList {"row " + day + "01.in", "icon", "row " + day + "02.in", "icon"}));
}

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
