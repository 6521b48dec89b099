// What happens to a received text that holds a packet: consumed only when
// authenticated (or beyond the limits, or already carried out), otherwise an
// ordinary message or EGC; the RemoteLog.txt lines, the box and the Forms
// menu; and the store of packets already carried out.
#include "remote/RemoteConfigReception.h"

#include "config/ProgramSettings.h"
#include "link/CSession.h"
#include "messaging/IspTable.h"
#include "remote/RemotePassword.h"
#include "remote/ReplayStore.h"

#include "RemoteConfigFixture.h"

#include <QDir>
#include <QThread>
#include <QFileInfo>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using remote_test::digestFor;
using remote_test::packet;
using Source = RemoteConfigPackets::Source;

const QDateTime kGpsNow(QDate(2024, 1, 31), QTime(13, 40), QTimeZone::utc());

class ReceptionTest : public remote_test::RemoteConfigTest {
protected:
    void SetUp() override
    {
        RemoteConfigTest::SetUp();
        ASSERT_EQ(RemotePassword::change(QString(), QStringLiteral("secret"), QStringLiteral("secret")),
                  RemotePassword::kSuccessText);
        setGps(QStringLiteral("2024-01-31"), QStringLiteral("13:40"));
    }
    static void setGps(const QString& date, const QString& time)
    {
        Module1::gSession->setStrGPSDate(date);
        Module1::gSession->setStrGPSTime(time);
    }
    bool offer(const QString& text, Source source = Source::Message)
    {
        return reception.consume(text, QStringLiteral("IN.001"), source);
    }
    const QString isp = QStringLiteral("VERSION 109\r\n");
    const QString accepted = packet(digestFor(kGpsNow), QStringLiteral("$SAVEISP"), isp);
    int rebuilt = 0;
    RemoteConfigReception reception {[this] { ++rebuilt; }};
};

TEST_F(ReceptionTest, AuthenticatedPacketRunsAndIsConsumed)
{
    EXPECT_TRUE(offer(QStringLiteral("Header line\r\n") + accepted));
    EXPECT_EQ(remoteLog(), (QStringList {"Remote configuration packet found", "Password check OK",
                                         "Remote Configuration packet successfully decoded",
                                         "Processing command SAVEISP...", "SAVEISP:Creating file 'isp.dat'",
                                         "Command SAVEISP completed sucessfully",
                                         "Remote configuration completed successfully"}));
    EXPECT_EQ(queuedTexts(), QStringList {RemoteConfigReception::kSuccessBox});
    EXPECT_EQ(data.read(QStringLiteral("isp.dat")), isp.toLatin1());
    EXPECT_EQ(rebuilt, 1);
}

TEST_F(ReceptionTest, PreviousHoursDigestIsAcceptedToo)
{
    EXPECT_TRUE(offer(packet(digestFor(kGpsNow.addSecs(-3600)), QString())));
    EXPECT_EQ(queuedTexts(), QStringList {RemoteConfigReception::kSuccessBox});
}

TEST_F(ReceptionTest, AFailedCommandIsReportedAndTheTextStillConsumed)
{
    EXPECT_TRUE(offer(packet(digestFor(kGpsNow), QStringLiteral("$SETDEFISP#Nudol"))));
    EXPECT_EQ(remoteLog().mid(3), (QStringList {"Processing command SETDEFISP...",
                                                "SETDEFISP:Error processing command. File 'isp.dat' not found",
                                                "Command SETDEFISP failed", "Error: Remote configuration failed"}));
    EXPECT_EQ(queuedTexts(), QStringList {RemoteConfigReception::kFailureBox});
    EXPECT_EQ(rebuilt, 1);
}

struct RefusalCase {
    const char* name;
    std::function<void()> arrange;
    QString digest;
    QStringList lines; // between "found" and the password-failure line
};
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class Refused : public ReceptionTest, public testing::WithParamInterface<RefusalCase> {};

TEST_P(Refused, TheTextStaysAnOrdinaryMessage)
{
    const RefusalCase& c = GetParam();
    if (c.arrange)
        c.arrange();
    EXPECT_FALSE(offer(packet(c.digest, QStringLiteral("$SAVEISP"), isp)));
    const QStringList expected = QStringList {"Remote configuration packet found"} + c.lines
                                 + QStringList {"Error: password check failed", RemoteConfigReception::kPasswordLine};
    EXPECT_EQ(remoteLog(), expected);
    EXPECT_EQ(queuedTexts(), QStringList {RemoteConfigReception::kPasswordBox});
    EXPECT_FALSE(data.exists(QStringLiteral("isp.dat")));
    EXPECT_FALSE(data.exists(ReplayStore::kFileName));
}

INSTANTIATE_TEST_SUITE_P(
    Digests, Refused,
    testing::Values(
        RefusalCase {"WrongDigest", nullptr, digestFor(kGpsNow).toLower(), {}},
        RefusalCase {"TwoHoursOld", nullptr, digestFor(kGpsNow.addSecs(-7200)), {}},
        RefusalCase {"NoPasswordStored",
                     [] { RemotePassword::change(QStringLiteral("secret"), QString(), QString()); },
                     digestFor(kGpsNow), {"Error: No password set"}},
        RefusalCase {"NoGpsDate", [] { Module1::gSession->setStrGPSDate(QString()); }, digestFor(kGpsNow),
                     {"Error: no valid UTC time"}},
        RefusalCase {"UnreadableGpsTime", [] { Module1::gSession->setStrGPSTime(QStringLiteral("--:--")); },
                     digestFor(kGpsNow), {"Error: no valid UTC time"}},
        RefusalCase {"NoFixDate", [] { Module1::gSession->setStrGPSDate(QStringLiteral("1980-01-01")); },
                     digestFor(kGpsNow), {"Error: no valid UTC time"}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(ReceptionTest, NotAllowedIsAnOrdinaryTextWithNothingLogged)
{
    for (const char* value : {"0", "no"}) {
        ProgramSettings::store(ProgramSettings::kAllowRemoteConfig, QString::fromLatin1(value));
        EXPECT_FALSE(offer(accepted)) << value;
    }
    EXPECT_FALSE(data.exists(QStringLiteral("RemoteLog.txt")));
    EXPECT_TRUE(queuedTexts().isEmpty());
    EXPECT_FALSE(data.exists(QStringLiteral("isp.dat")));
    EXPECT_EQ(rebuilt, 0);
}

TEST_F(ReceptionTest, TextWithoutPacketIsNotLookedAt)
{
    EXPECT_FALSE(offer(QStringLiteral("$XYWGHJIP$ mentioned in passing, $PIJHGWYX$ too")));
    EXPECT_FALSE(data.exists(QStringLiteral("RemoteLog.txt")));
}

// Only the password's holder can have a packet refused for its size (and so
// deleted); anyone else's text that looks like one stays an ordinary message
// or EGC, to be stored and alarmed like any other.
struct OverLimitCase {
    const char* name;
    bool authenticated;
    bool manyCommands; // else too many parameters
    Source source;
};
void PrintTo(const OverLimitCase& c, std::ostream* os) { *os << c.name; }

class OverLimitReception : public ReceptionTest, public testing::WithParamInterface<OverLimitCase> {};

TEST_P(OverLimitReception, OnlyAnAuthenticatedPacketIsConsumedAndNothingRuns)
{
    const OverLimitCase& c = GetParam();
    QString body = QStringLiteral("$SAVEISP$X#1&2&3&4&5&6&7");
    if (c.manyCommands) {
        body.clear();
        for (int i = 0; i < 256; ++i)
            body += QStringLiteral("$SAVEISP");
    }
    const QString digest = c.authenticated ? digestFor(kGpsNow) : QString(32, QLatin1Char('w'));
    EXPECT_EQ(offer(packet(digest, body, isp), c.source), c.authenticated);
    const QStringList log = remoteLog();
    ASSERT_EQ(log.size(), 3) << log.join('\n').toStdString();
    if (c.authenticated) {
        EXPECT_EQ(log[1], QStringLiteral("Password check OK"));
        EXPECT_TRUE(log[2].startsWith(QLatin1String("Error: packet exceeds the limits")));
        EXPECT_EQ(queuedTexts(), QStringList {RemoteConfigReception::kFailureBox});
    } else {
        EXPECT_EQ(log.mid(1), (QStringList {"Error: password check failed", RemoteConfigReception::kPasswordLine}));
        EXPECT_EQ(queuedTexts(), QStringList {RemoteConfigReception::kPasswordBox});
    }
    EXPECT_FALSE(data.exists(QStringLiteral("isp.dat")));
    EXPECT_FALSE(data.exists(ReplayStore::kFileName));
}

INSTANTIATE_TEST_SUITE_P(
    Limits, OverLimitReception,
    testing::Values(OverLimitCase {"AuthenticatedManyCommandsInAnEgc", true, true, Source::Egc},
                    OverLimitCase {"AuthenticatedManyParametersInAMessage", true, false, Source::Message},
                    // Fault: both were deleted unstored before any password
                    // check, a distress relay among them.
                    OverLimitCase {"ForgedManyCommandsInAnEgc", false, true, Source::Egc},
                    OverLimitCase {"ForgedManyParametersInAMessage", false, false, Source::Message}),
    [](const auto& p) { return std::string(p.param.name); });

// Fault: a lost link (after a cut or dropped reply) emptied the session and
// with it the GPS time; the packets of the next fetch were refused.
TEST_F(ReceptionTest, ALostLinkDoesNotForgetTheGpsTime)
{
    Module1::gSession->Reset();
    EXPECT_TRUE(offer(accepted));
    EXPECT_EQ(queuedTexts(), QStringList {RemoteConfigReception::kSuccessBox});
    EXPECT_EQ(data.read(QStringLiteral("isp.dat")), isp.toLatin1());
}

TEST_F(ReceptionTest, APacketRunsOnce)
{
    ASSERT_TRUE(offer(accepted));
    data.write(QStringLiteral("isp.dat"), "changed since");
    (void)queuedTexts();
    EXPECT_TRUE(offer(accepted, Source::Egc));
    EXPECT_EQ(remoteLog().mid(7), (QStringList {"Remote configuration packet found", "Password check OK",
                                                "Remote Configuration packet successfully decoded",
                                                "Error: packet already processed"}));
    EXPECT_EQ(queuedTexts(), QStringList {RemoteConfigReception::kFailureBox});
    EXPECT_EQ(data.read(QStringLiteral("isp.dat")), QByteArray("changed since"));
    // The same commands with another digest (the next hour) are a new packet.
    setGps(QStringLiteral("2024-01-31"), QStringLiteral("14:05"));
    EXPECT_TRUE(offer(packet(digestFor(kGpsNow.addSecs(3600)), QStringLiteral("$SAVEISP"), isp)));
    EXPECT_EQ(data.read(QStringLiteral("isp.dat")), isp.toLatin1());
}

TEST_F(ReceptionTest, ThePasswordIsInNoLog)
{
    data.write(QStringLiteral("DebugLog.txt"), "");
    offer(accepted);
    offer(packet(QStringLiteral("x"), QString()));
    EXPECT_FALSE(data.read(QStringLiteral("RemoteLog.txt")).contains("secret"));
    EXPECT_FALSE(data.read(QStringLiteral("DebugLog.txt")).contains("secret"));
}

// ---- All or nothing across a crash ---------------------------------------------

// The program killed after the packet was noted and before its commands had
// written anything: a fresh reception over the same files. Fault: the packet
// counted as processed before its commands ran, so this fetch was refused as
// "already processed" and deleted, and the change was lost.
TEST_F(ReceptionTest, APacketCutShortByAKillRunsWhenFetchedAgain)
{
    const QByteArray id = ReplayStore::identity(accepted);
    {
        ReplayStore atTheKill(data.path());
        ASSERT_TRUE(atTheKill.begin(id, kGpsNow.addSecs(-60)));
        ASSERT_FALSE(atTheKill.seen(id, kGpsNow)) << "begun is not carried out";
    }
    RemoteConfigReception fresh;
    EXPECT_TRUE(fresh.consume(accepted, QStringLiteral("IN.001"), Source::Message));
    EXPECT_EQ(data.read(QStringLiteral("isp.dat")), isp.toLatin1());
    EXPECT_TRUE(remoteLog().contains(RemoteConfigReception::kResumeLine));
    EXPECT_EQ(remoteLog().last(), RemoteConfigReception::kSuccessLine);
    EXPECT_EQ(queuedTexts(), QStringList {RemoteConfigReception::kSuccessBox});

    // Carried out now: a further fetch is a replay.
    ReplayStore after(data.path());
    EXPECT_TRUE(after.seen(id, kGpsNow));
    EXPECT_FALSE(after.begun(id, kGpsNow));
    data.write(QStringLiteral("isp.dat"), "changed since");
    EXPECT_TRUE(offer(accepted));
    EXPECT_EQ(remoteLog().last(), RemoteConfigReception::kReplayLine);
    EXPECT_EQ(data.read(QStringLiteral("isp.dat")), QByteArray("changed since"));
}

// A real kill: a child process carries the packet out until its first
// command is about to write (the provider table's side copy is a pipe nobody
// reads, so the write waits there for ever) and is killed with SIGKILL; a
// fresh reception then works over the files the kill left.
TEST_F(ReceptionTest, AKillBeforeTheFirstChangeLeavesThePacketToRunAgain)
{
    const QByteArray side = QFile::encodeName(FileHandling::ispSideCopyPath());
    ASSERT_EQ(::mkfifo(side.constData(), 0600), 0) << std::strerror(errno);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0) << std::strerror(errno);
    if (child == 0) {
        reception.consume(accepted, QStringLiteral("IN.001"), Source::Message);
        ::_exit(0);
    }
    // Wait (bounded) until the child is at the write, then kill it there.
    bool atTheWrite = false;
    for (int i = 0; i < 2000 && !atTheWrite; ++i) {
        atTheWrite = remoteLog().contains(QStringLiteral("SAVEISP:Creating file 'isp.dat'"));
        if (!atTheWrite)
            QThread::msleep(5);
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(atTheWrite) << remoteLog().join('\n').toStdString();
    ASSERT_TRUE(WIFSIGNALED(status));
    ::unlink(side.constData());
    ASSERT_FALSE(data.exists(QStringLiteral("isp.dat")));

    RemoteConfigReception fresh;
    EXPECT_TRUE(fresh.consume(accepted, QStringLiteral("IN.001"), Source::Message));
    EXPECT_EQ(data.read(QStringLiteral("isp.dat")), isp.toLatin1());
    EXPECT_FALSE(remoteLog().contains(RemoteConfigReception::kReplayLine)) << remoteLog().join('\n').toStdString();
    EXPECT_EQ(remoteLog().last(), RemoteConfigReception::kSuccessLine);
}

// Every command has written its file by the time the packet counts as
// carried out, and the file holds one line for it.
TEST_F(ReceptionTest, APacketIsRecordedCarriedOutOnceItsFilesAreWritten)
{
    ASSERT_TRUE(offer(accepted));
    EXPECT_EQ(data.read(QStringLiteral("isp.dat")), isp.toLatin1());
    const QByteArray replays = data.read(ReplayStore::kFileName);
    EXPECT_EQ(replays.count('\n'), 1) << replays.toStdString();
    EXPECT_FALSE(replays.contains("begun")) << replays.toStdString();
    EXPECT_FALSE(remoteLog().contains(RemoteConfigReception::kResumeLine));
}

// A packet that cannot be noted runs nothing, and is not consumed either: it
// stays an ordinary message, so nothing of it is lost.
TEST_F(ReceptionTest, APacketThatCannotBeNotedRunsNothingAndStaysAMessage)
{
    // A folder in the store's place: it can be neither read nor replaced.
    ASSERT_TRUE(QDir(data.path()).mkpath(ReplayStore::kFileName));
    EXPECT_FALSE(offer(accepted));
    EXPECT_FALSE(data.exists(QStringLiteral("isp.dat")));
    EXPECT_EQ(remoteLog().last(), RemoteConfigReception::kFailureLine);
    EXPECT_EQ(queuedTexts(), QStringList {RemoteConfigReception::kFailureBox});
}

// ---- The store of packets carried out ----------------------------------------------

TEST_F(ReceptionTest, ReplayStoreKeepsEachPacketForTwoHoursOwnerOnly)
{
    ReplayStore store(data.path());
    const QByteArray id = ReplayStore::identity(QStringLiteral("junk before ") + accepted);
    EXPECT_EQ(id, ReplayStore::identity(accepted));
    EXPECT_NE(id, ReplayStore::identity(accepted + QLatin1Char(' ')));
    ASSERT_TRUE(store.record(id, kGpsNow));
    EXPECT_TRUE(store.seen(id, kGpsNow.addSecs(2 * 3600 - 1)));
    EXPECT_FALSE(store.seen(id, kGpsNow.addSecs(2 * 3600)));
    EXPECT_EQ(QFileInfo(store.path()).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup
                                                       | QFile::WriteOther),
              QFile::Permissions());

    // A later record drops what has expired.
    ASSERT_TRUE(store.record(ReplayStore::identity(QStringLiteral("other")), kGpsNow.addSecs(3 * 3600)));
    EXPECT_EQ(data.read(ReplayStore::kFileName).count('\n'), 1);
    EXPECT_FALSE(data.exists(ReplayStore::kFileName + QStringLiteral(".tmp")));
}

TEST_F(ReceptionTest, ReplayStoreTellsBegunFromCarriedOut)
{
    const QByteArray id(64, 'b');
    // A line as stores before the begun mark wrote it: carried out.
    data.write(ReplayStore::kFileName, id + ";2024-01-31T13:30:00\r\n");
    ReplayStore store(data.path());
    EXPECT_TRUE(store.seen(id, kGpsNow));
    EXPECT_FALSE(store.begun(id, kGpsNow));

    const QByteArray other(64, 'c');
    ASSERT_TRUE(store.begin(other, kGpsNow));
    EXPECT_TRUE(store.begun(other, kGpsNow));
    EXPECT_FALSE(store.seen(other, kGpsNow));
    EXPECT_TRUE(data.read(ReplayStore::kFileName).contains(other + ";2024-01-31T13:40:00;begun\r\n"));
    // Carried out in place of the begun line; a begun line lasts as long.
    ASSERT_TRUE(store.record(other, kGpsNow));
    EXPECT_TRUE(store.seen(other, kGpsNow));
    EXPECT_FALSE(store.begun(other, kGpsNow));
    EXPECT_EQ(data.read(ReplayStore::kFileName).count('\n'), 2);
    ASSERT_TRUE(store.begin(id, kGpsNow));
    EXPECT_FALSE(store.begun(id, kGpsNow.addSecs(2 * 3600)));
}

TEST_F(ReceptionTest, DamagedReplayStoreLinesAreSkipped)
{
    data.write(ReplayStore::kFileName, "garbage\r\n;\r\n" + QByteArray(64, 'a') + ";not a time\r\n");
    ReplayStore store(data.path());
    EXPECT_FALSE(store.seen(QByteArray(64, 'a'), kGpsNow));
    EXPECT_TRUE(offer(accepted));
}

} // namespace
