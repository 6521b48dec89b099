// What happens to a received text that holds a packet: consumed only when
// authenticated (or beyond the limits, or already carried out), otherwise an
// ordinary message or EGC; the RemoteLog.txt lines, the box and the Forms
// menu; and the store of packets already carried out.
#include "remote/RemoteConfigReception.h"

#include "config/ProgramSettings.h"
#include "link/CSession.h"
#include "remote/RemotePassword.h"
#include "remote/ReplayStore.h"

#include "RemoteConfigFixture.h"

#include <QFileInfo>
#include <QTimeZone>

#include <gtest/gtest.h>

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

TEST_F(ReceptionTest, PacketBeyondTheLimitsIsConsumedWithoutRunning)
{
    QString many;
    for (int i = 0; i < 256; ++i)
        many += QStringLiteral("$SAVEISP");
    // Whether or not its digest is right, from a message or an EGC.
    EXPECT_TRUE(offer(packet(digestFor(kGpsNow), many, isp), Source::Egc));
    EXPECT_TRUE(offer(packet(QString(32, QLatin1Char('w')), QStringLiteral("$X#1&2&3&4&5&6&7")), Source::Message));
    const QStringList log = remoteLog();
    ASSERT_EQ(log.size(), 4);
    EXPECT_TRUE(log[1].startsWith(QLatin1String("Error: packet exceeds the limits")));
    EXPECT_EQ(queuedTexts(), QStringList {RemoteConfigReception::kFailureBox});
    EXPECT_FALSE(data.exists(QStringLiteral("isp.dat")));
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

TEST_F(ReceptionTest, DamagedReplayStoreLinesAreSkipped)
{
    data.write(ReplayStore::kFileName, "garbage\r\n;\r\n" + QByteArray(64, 'a') + ";not a time\r\n");
    ReplayStore store(data.path());
    EXPECT_FALSE(store.seen(QByteArray(64, 'a'), kGpsNow));
    EXPECT_TRUE(offer(accepted));
}

} // namespace
