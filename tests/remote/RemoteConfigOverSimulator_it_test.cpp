// Remote configuration end to end: packets inside messages and EGCs fetched
// from the simulated transceiver, with the GPS time the status reply gives.
#include "config/ProgramSettings.h"
#include "core/Definitions.h"
#include "core/FileHandling.h"
#include "core/MessageQueue.h"
#include "core/ResourceStrings.h"
#include "messaging/AddressBook.h"
#include "messaging/IspTable.h"
#include "messaging/MessagingHandlers.h"
#include "core/FileHandling_DataFolders.h"
#include "platform/Clock.h"
#include "remote/RemoteConfigReception.h"
#include "remote/RemotePassword.h"
#include "safety/CEGC.h"
#include "safety/SafetyHandlers.h"
#include "support/Fakes.h"
#include "support/SeamFakes.h"
#include "support/SimulatorLinkTest.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The simulator writes the digest for its own clock's hour.
const QString kAccepted = QStringLiteral("$XYWGHJIP${{digest:secret}}");
const QString kEnd = QStringLiteral("$PIJHGWYX$\r\n");

// Drives whole conversations: a test calls start() or fetch() once, polls if it needs to, then
// compares what went over the line, the files in the data folder, the queued boxes and
// RemoteLog.txt.
class RemoteConfigConversation : public testing_support::SimulatorLinkTest {
protected:
    void registerSubsystem() override
    {
        // The product name comes before ReadIniFile because the ini file is named after it; the
        // tests read it as Kestrova.ini.
        Definitions::gProductName = QStringLiteral("Kestrova");
        FileHandling::ReadIniFile();
        MessagingHandlers::registerHandlers();
        Module1::gInboxDir = data.file(QStringLiteral("Inbox"));
        QDir().mkpath(Module1::gInboxDir);
        Module1::gSentItemsDir = data.file(QStringLiteral("Sent items"));
        QDir().mkpath(Module1::gSentItemsDir);
        // The arguments are the old password, the new one and its repetition. The old one is empty
        // because none is stored yet. The new one must match the word in kAccepted's digest
        // placeholder, or every packet meant to be accepted would be refused.
        RemotePassword::change(QString(), QStringLiteral("secret"), QStringLiteral("secret"));
    }

    // Connects with `files` on the transceiver and reads its status (the GPS
    // clock); sent() starts after it.
    void start(const QJsonObject& files, const QJsonObject& status = {}, const QJsonObject& more = {})
    {
        QJsonObject scenario {{"persona", "q726c"}, {"files", files}};
        // insert() replaces a key that is already there, so `more` can override the persona or the
        // files. A "status" key in it would be lost, because the merged status is inserted after
        // this loop.
        for (auto it = more.begin(); it != more.end(); ++it)
            scenario.insert(it.key(), it.value());
        // Only the keys a test names change: {"gpsFix": false} leaves this clock in place and adds
        // the missing fix to it.
        QJsonObject st {{"clock", "2026-12-14T12:34:00"}};
        for (auto it = status.begin(); it != status.end(); ++it)
            st.insert(it.key(), it.value());
        scenario.insert("status", st);
        connect(QJsonDocument(scenario).toJson());
        // A failed ASSERT returns only from the function it stands in. This one stops start(), and
        // every caller has to ask HasFatalFailure() again before it goes on.
        ASSERT_FALSE(HasFatalFailure());
        // The status has to be answered before any file is fetched: the digest is checked against
        // the GPS time, and without one the packet is refused with "no valid UTC time".
        Module1::QueueCommand(QStringLiteral("st -w"), false, false);
        ASSERT_TRUE(runUntilIdle()) << sim.conversation().toStdString();
        // Remembers how much was sent while connecting and reading the status, so that counts of
        // "del" or "ty" in sent() cover the polls alone.
        before = sim.sentByProgram().size();
    }
    // One poll: the listing and all it fetches and deletes.
    void poll(const QString& listing)
    {
        Module1::QueueCommand(listing, false, false);
        ASSERT_TRUE(runUntilIdle()) << sim.conversation().toStdString();
    }
    // Starts and fetches the inbox.
    void fetch(const QJsonObject& files, const QJsonObject& status = {})
    {
        start(files, status);
        ASSERT_FALSE(HasFatalFailure());
        poll(QStringLiteral("ls in.*"));
    }
    QByteArray sent() const { return sim.sentByProgram().mid(before); }
    QStringList inboxMessages() const
    {
        // The pattern leaves out the index in.idx in the same folder, so the size of this list is
        // the number of stored messages.
        return QDir(Module1::gInboxDir).entryList({QStringLiteral("*.in")}, QDir::Files);
    }
    QStringList remoteLog() const
    {
        QStringList lines;
        // The log's lines end in CRLF, and skipping empty parts drops the piece after the last
        // one. The first 21 characters of each line are cut off, so that the expectations compare
        // the texts alone.
        for (const QString& line : QString::fromLatin1(data.read(QStringLiteral("RemoteLog.txt")))
                                       .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            lines << line.mid(21);
        return lines;
    }
    // The boxes of remote configuration waiting in the deferred queue (a
    // stored message has its own).
    QStringList queuedTexts()
    {
        QStringList texts;
        // This empties the queue, and the boxes filtered out below are gone too. A second call
        // returns only what was queued since, so a test compares the whole list in one call.
        while (Module1::gErrorQueue->Count() > 0)
            texts << Module1::gErrorQueue->Dequeue().toString();
        return texts.filter(QStringLiteral("Remote configuration"));
    }

    testing_support::ScopedMemoryRegistry registry;
    testing_support::ScriptedMessageBoxes boxes;
    testing_support::RecordingReceivedMessageNotices notices;
    int rebuilt = 0;
    RemoteConfigReception reception {[this] { ++rebuilt; }};
    // Declared after `reception`, which it refers to, and so destroyed before it. Swapping the two
    // would hand over an object that is not yet constructed.
    Seam<RemoteConfigPackets>::Installation installed {reception};
    qsizetype before = 0;
};

TEST_F(RemoteConfigConversation, AcceptedPacketInAMessageRunsAndIsDeletedUnstored)
{
    // The parameters are split at "&", so "#&102&&363" gives empty, 102, empty, 363. The second is
    // the East region and the fourth the Indian, as the ini checks below show. The line before the
    // marker shows that a packet need not start the text.
    fetch({{"IN.001", "Configuration follows\r\n" + kAccepted + "$SETDEFLES#&102&&363" + kEnd},
           {"IN.002", "An ordinary message"}});
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(sent().contains("del IN.001\r\n")) << sim.conversation().toStdString();
    EXPECT_TRUE(sent().contains("del IN.002\r\n"));
    // Only the ordinary message reaches the inbox, and its index.
    EXPECT_EQ(inboxMessages().size(), 1);
    const QByteArray index = data.read(QStringLiteral("Inbox/in.idx"));
    EXPECT_FALSE(index.contains("IN.001")) << index.toStdString();
    EXPECT_TRUE(index.contains("IN.002"));
    // One row notice for two fetched files: the consumed packet must not announce a message that
    // was never stored.
    EXPECT_EQ(notices.calls.filter(QStringLiteral("row")).size(), 1);

    const QByteArray ini = data.read(QStringLiteral("Kestrova.ini"));
    EXPECT_TRUE(ini.contains("[Default LES East]\r\n102\r\n")) << ini.toStdString();
    EXPECT_TRUE(ini.contains("[Default LES Indian]\r\n363\r\n"));
    EXPECT_EQ(queuedTexts(), QStringList {RemoteConfigReception::kSuccessBox});
    EXPECT_EQ(remoteLog().last(), RemoteConfigReception::kSuccessLine);
    EXPECT_EQ(rebuilt, 1);
}

TEST_F(RemoteConfigConversation, WrongDigestIsKeptAsAMessage)
{
    // The digest has the form of a real one, 32 hex digits, so the text is recognised as a packet
    // and gets as far as the password check before it is refused.
    fetch({{"IN.001", "$XYWGHJIP$0123456789abcdef0123456789abcdef$SETDEFLES#1&&&" + kEnd}});
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(inboxMessages().size(), 1);
    EXPECT_TRUE(data.read(QStringLiteral("Inbox/in.idx")).contains("IN.001"));
    EXPECT_EQ(remoteLog(), (QStringList {"Remote configuration packet found", "Error: password check failed",
                                         RemoteConfigReception::kPasswordLine}));
    EXPECT_EQ(queuedTexts(), QStringList {RemoteConfigReception::kPasswordBox});
    // The first parameter sets the West region, so a 1 under that heading would mean the command
    // had run in spite of the refusal.
    EXPECT_FALSE(data.read(QStringLiteral("Kestrova.ini")).contains("[Default LES West]\r\n1\r\n"));
}

TEST_F(RemoteConfigConversation, ReplayedPacketRunsNothingAndIsDeleted)
{
    const QString text = kAccepted + "$SAVEISP" + kEnd + "VERSION 109\r\n";
    // The same text under two names: a replay is recognised by the packet's content and not by the
    // file it came in. The second is still deleted, since its commands have already been carried
    // out.
    fetch({{"IN.001", text}, {"IN.002", text}});
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(sent().contains("del IN.001\r\n"));
    EXPECT_TRUE(sent().contains("del IN.002\r\n"));
    EXPECT_TRUE(inboxMessages().isEmpty());
    const QStringList log = remoteLog();
    EXPECT_EQ(log.count(QStringLiteral("Processing command SAVEISP...")), 1);
    EXPECT_EQ(log.last(), RemoteConfigReception::kReplayLine);
    // The boxes stand in the order the files were handled: success for IN.001, then failure for
    // the replay in IN.002.
    EXPECT_EQ(queuedTexts(), (QStringList {RemoteConfigReception::kSuccessBox, RemoteConfigReception::kFailureBox}));
}

TEST_F(RemoteConfigConversation, WithoutAPasswordThePacketIsAMessage)
{
    // Giving the old password with an empty new one removes the password the fixture stored. The
    // digest in the packet is still the right one for "secret", so the refusal comes from the
    // missing password alone.
    RemotePassword::change(QStringLiteral("secret"), QString(), QString());
    fetch({{"IN.001", kAccepted + "$SAVEISP" + kEnd}});
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(inboxMessages().size(), 1);
    EXPECT_EQ(remoteLog(), (QStringList {"Remote configuration packet found", "Error: No password set",
                                         "Error: password check failed", RemoteConfigReception::kPasswordLine}));
    EXPECT_FALSE(data.exists(QStringLiteral("isp.dat")));
}

TEST_F(RemoteConfigConversation, WithoutAGpsFixThePacketIsAMessage)
{
    // The simulator still writes a correct digest for its clock, but without a fix the program has
    // no UTC time to check it against.
    fetch({{"IN.001", kAccepted + "$SAVEISP" + kEnd}}, {{"gpsFix", false}});
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(inboxMessages().size(), 1);
    EXPECT_EQ(remoteLog(), (QStringList {"Remote configuration packet found", "Error: no valid UTC time",
                                         "Error: password check failed", RemoteConfigReception::kPasswordLine}));
}

TEST_F(RemoteConfigConversation, NotAllowedThePacketIsAMessageAndNothingIsLogged)
{
    ProgramSettings::store(ProgramSettings::kAllowRemoteConfig, QStringLiteral("0"));
    fetch({{"IN.001", kAccepted + "$SAVEISP" + kEnd}});
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(inboxMessages().size(), 1);
    // Unlike a failed password check, which logs and queues a box, the switched-off setting ends
    // the matter before the packet is even reported as found.
    EXPECT_FALSE(data.exists(QStringLiteral("RemoteLog.txt")));
    EXPECT_TRUE(queuedTexts().isEmpty());
}

TEST_F(RemoteConfigConversation, OverLimitPacketIsDeletedOnce)
{
    QString many;
    // 256 commands are one more than the 255 a packet may hold. The digest is valid, so the packet
    // is consumed and deleted, but none of its commands runs.
    for (int i = 0; i < 256; ++i)
        many += QStringLiteral("$SAVEISP");
    fetch({{"IN.001", kAccepted + many + kEnd}});
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(sent().count("del IN.001"), 1) << sim.conversation().toStdString();
    EXPECT_TRUE(inboxMessages().isEmpty());
    EXPECT_FALSE(data.exists(QStringLiteral("isp.dat")));
    EXPECT_EQ(queuedTexts(), QStringList {RemoteConfigReception::kFailureBox});
}

TEST_F(RemoteConfigConversation, DebugLogIsSentBackCutToItsLength)
{
    QString log;
    // Each entry is six characters, "00000 " to "01999 ", 12000 in all. As no two entries are
    // alike, a cut at the wrong place shows. The last 250 characters are 41 whole entries and four
    // characters of the one before, so they begin "958 01959 ".
    for (int i = 0; i < 2000; ++i)
        log += QStringLiteral("%1 ").arg(i, 5, 10, QLatin1Char('0'));
    data.write(QStringLiteral("DebugLog.txt"), log.toLatin1());
    // The packet names its addressee by the first field here, "Fleet office". The file has to be
    // written before ReadAddressBookFile, which loads it.
    data.write(QStringLiteral("Addressbook/address.dat"), "Fleet office:Email:7:office@example.org");
    AddressBook::ReadAddressBookFile();
    ASSERT_TRUE(FileHandling::ReadIspFile());
    FileHandling::SetIniValue(QStringLiteral("[Default ISP]"), QStringLiteral("Nudol"), true);
    Module1::ApplyDefaultIspLes();

    // The cut to the newest 10000 characters is tested off the line, where
    // sending them would take 20 s.
    fetch({{"IN.001", kAccepted + "$GETDEBUGLOG#Fleet office&250" + kEnd}});
    ASSERT_FALSE(HasFatalFailure());
    const QByteArray out = sent();
    EXPECT_TRUE(out.contains("SUBJECT:Kestrova debug log\r\n" + log.right(250).toLatin1() + "\r\n"))
        << sim.conversation().toStdString();
    EXPECT_EQ(out.count("SUBJECT:Kestrova debug log"), 1);
    // The colon and space pick out the line reporting the submission; the "Processing command
    // GETDEBUGLOG..." line does not match.
    const QStringList lines = remoteLog().filter(QStringLiteral("GETDEBUGLOG: "));
    ASSERT_EQ(lines.size(), 1) << remoteLog().join('\n').toStdString();
    // Only the start is compared, since what follows "Ref:" belongs to the single submission.
    EXPECT_TRUE(lines[0].startsWith("GETDEBUGLOG: " + ResourceStrings::text(1000) + "<br>Ref:"));
    EXPECT_EQ(remoteLog().last(), RemoteConfigReception::kSuccessLine);
}

// The same packets inside EGCs, which the EGC store hands to the same
// routine. The new-file marks stand at an EGC fetched earlier, so that an
// EGC moving them shows.
class RemoteConfigEgcConversation : public RemoteConfigConversation {
protected:
    void registerSubsystem() override
    {
        // The base part comes first: it names the product and reads the ini file whose values are
        // set below.
        RemoteConfigConversation::registerSubsystem();
        SafetyHandlers::registerHandlers();
        Module1::gEgcDir = data.file(QStringLiteral("EGC"));
        QDir().mkpath(Module1::gEgcDir);
        FileHandling::SetIniValue(QStringLiteral("[LastEgcNumber]"), QStringLiteral("010"), false);
        FileHandling::SetIniValue(QStringLiteral("[LastEgcDate]"), QStringLiteral("24-01-31 14:05"), true);
    }
    // Starts and polls the EGC listing once.
    void receive(const QJsonObject& files, const QJsonObject& status = {}, const QJsonObject& more = {})
    {
        start(files, status, more);
        ASSERT_FALSE(HasFatalFailure());
        poll(QStringLiteral("ls egc.*"));
    }
    // Sorted by name, so the stored EGCs, whose names begin with digits, come before egc.idx in
    // the expected lists.
    QStringList egcFolder() const { return QDir(Module1::gEgcDir).entryList(QDir::Files, QDir::Name); }
    // Stored EGCs are named after the program's own clock and not the transceiver's: on 31 January
    // 2024 the first would be 24013101.egc.
    static QString day() { return platform::clock().now().toString(QStringLiteral("yyMMdd")); }
    static QStringList marks()
    {
        return {FileHandling::GetIniValue(QStringLiteral("[LastEgcNumber]")),
                FileHandling::GetIniValue(QStringLiteral("[LastEgcDate]"))};
    }

    testing_support::RecordingEgcViewRows rows;
    testing_support::RecordingEgcAlarm alarm;
    EgcStore::ListingInstallation listing;
};

TEST_F(RemoteConfigEgcConversation, AcceptedPacketInAnEgcRunsAndIsDeletedUnstored)
{
    receive({{"EGC.012", "Configuration follows\r\n" + kAccepted + "$SETDEFLES#&102&&363" + kEnd}});
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(sent().count("del EGC.012\r\n"), 1) << sim.conversation().toStdString();
    EXPECT_TRUE(egcFolder().isEmpty()) << egcFolder().join(' ').toStdString();
    EXPECT_TRUE(rows.calls.isEmpty());
    // The marks still name the earlier EGC, 010, although 012 was fetched: a consumed packet must
    // not count as the last EGC received.
    EXPECT_EQ(marks(), (QStringList {"010", "24-01-31 14:05"}));
    EXPECT_FALSE(Module1::gSession->ProcessingEgcs());

    const QByteArray ini = data.read(QStringLiteral("Kestrova.ini"));
    EXPECT_TRUE(ini.contains("[Default LES East]\r\n102\r\n")) << ini.toStdString();
    EXPECT_TRUE(ini.contains("[Default LES Indian]\r\n363\r\n"));
    EXPECT_EQ(queuedTexts(), QStringList {RemoteConfigReception::kSuccessBox});
    EXPECT_EQ(remoteLog().last(), RemoteConfigReception::kSuccessLine);
    EXPECT_EQ(rebuilt, 1);
}

// The transceiver drops the file at "del": the second poll finds nothing to
// fetch or delete again.
TEST_F(RemoteConfigEgcConversation, OverLimitPacketInAnEgcIsDeletedOnceAndRunsNothing)
{
    QString many;
    for (int i = 0; i < 256; ++i)
        many += QStringLiteral("$SAVEISP");
    receive({{"EGC.012", kAccepted + many + kEnd}});
    ASSERT_FALSE(HasFatalFailure());
    poll(QStringLiteral("ls egc.*"));
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(sent().count("del EGC.012"), 1) << sim.conversation().toStdString();
    // The count covers both polls, so the file was fetched once as well as deleted once.
    EXPECT_EQ(sent().count("ty EGC.012"), 1);
    EXPECT_TRUE(egcFolder().isEmpty());
    EXPECT_TRUE(rows.calls.isEmpty());
    EXPECT_FALSE(data.exists(QStringLiteral("isp.dat")));
    EXPECT_TRUE(remoteLog().filter(QStringLiteral("Processing command")).isEmpty())
        << remoteLog().join('\n').toStdString();
    EXPECT_EQ(queuedTexts(), QStringList {RemoteConfigReception::kFailureBox});
    // The callback did not run because no command was started; a packet whose commands run calls
    // it once, even if one of them fails.
    EXPECT_EQ(rebuilt, 0);
}

// Fault pinned: a text with the markers and more than 255 commands was
// deleted unstored before any password check, so anyone could erase a
// distress relay with it. Without the digest it is an ordinary EGC: stored,
// alarmed by its priority, deleted only once stored.
TEST_F(RemoteConfigEgcConversation, ForgedOverLimitPacketInADistressEgcIsStoredAndAlarmed)
{
    QString many;
    for (int i = 0; i < 256; ++i)
        many += QStringLiteral("$SAVEISP");
    const QString text = "MAYDAY RELAY\r\n$XYWGHJIP$0123456789abcdef0123456789abcdef" + many + kEnd;
    // The empty braces keep the default status. The priority travels in the transceiver's EGC log,
    // apart from the text, and is what the alarm is expected to report.
    receive({{"EGC.012", text}}, {}, {{"egcLog", QJsonObject {{"EGC.012", QJsonObject {{"priority", "3"}}}}}});
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(egcFolder(), (QStringList {day() + "01.egc", "egc.idx"}));
    EXPECT_EQ(data.read("EGC/" + day() + "01.egc"), text.toLatin1());
    EXPECT_EQ(alarm.calls, QStringList {"alarm 3"});
    EXPECT_EQ(sent().count("del EGC.012"), 1) << sim.conversation().toStdString();
    // No line about the limits appears: the password check comes first, so a text with a wrong
    // digest never reaches the count of its commands.
    EXPECT_EQ(remoteLog(), (QStringList {"Remote configuration packet found", "Error: password check failed",
                                         RemoteConfigReception::kPasswordLine}));
    EXPECT_FALSE(data.exists(QStringLiteral("isp.dat")));
}

TEST_F(RemoteConfigEgcConversation, WrongDigestInAnEgcIsStoredAsAnOrdinaryEgc)
{
    const QString text = "$XYWGHJIP$0123456789abcdef0123456789abcdef$SETDEFLES#1&&&" + kEnd;
    receive({{"EGC.012", text}});
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(egcFolder(), (QStringList {day() + "01.egc", "egc.idx"}));
    EXPECT_EQ(data.read("EGC/" + day() + "01.egc"), text.toLatin1());
    // The index entry starts with the transceiver's name for the file, while the file itself is
    // stored under the day and a number.
    EXPECT_TRUE(data.read(QStringLiteral("EGC/egc.idx")).startsWith("EGC.012:"));
    EXPECT_EQ(rows.calls.size(), 1);
    // Both marks move for a stored EGC: the number is taken from EGC.012, and the time, 09:05, is
    // not the 12:34 of the status clock.
    EXPECT_EQ(marks(), (QStringList {"012", "26-12-14 09:05"}));
    EXPECT_EQ(sent().count("del EGC.012"), 1) << sim.conversation().toStdString();
    EXPECT_EQ(remoteLog(), (QStringList {"Remote configuration packet found", "Error: password check failed",
                                         RemoteConfigReception::kPasswordLine}));
    EXPECT_EQ(queuedTexts(), QStringList {RemoteConfigReception::kPasswordBox});
    EXPECT_FALSE(data.read(QStringLiteral("Kestrova.ini")).contains("[Default LES West]\r\n1\r\n"));
}

} // namespace
