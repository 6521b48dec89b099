#include "LinkFixture.h"

#include "link/CInfo.h"
#include "link/LinkSessionHandlers.h"
#include "link/LinkTimers.h"
#include "link/cInfoLog.h"

#include <QDir>

#include <random>

namespace {

using link_testing::LinkTest;
using testing_support::isResyncLine;
using testing_support::resyncsNamed;

// Every command the dispatch knows, so generated replies hit every row.
const char* const kEchoes[] = {
    "fx 1", "print kestprnt.txt -d", "st -a", "st -w", "st -m", "st -s", "st -i", "st -n", "st -d", "st -g",
    "status -n", "st -v", "ru -g", "ti u", "ti l", "se -g", "se -p", "se -q", "se -e", "se", "se -x", "se -sn",
    "se -z", "set -z", "se -z ", "se -p 1", "se -g 1", "se -f 1", "ro", "tr 26121401.out -b 250", "ls egc.*",
    "st -e", "ty EGC.1", "del egc.1", "ls in.*", "st -r", "ty IN.1", "del in.1", "ls 26121401.out", "type R",
    "pg -d 0", "pg -d", "rs", "stat -n", "se -m?", "se -m ALL_OCEANS", "tx 1", "st -l"};
const char* const kFragments[] = {
    "\r\n", ": ", "> ", " >", "\r", "\n", "\x02", "\x03", "INFO 80: failed", "ERROR 250: EGC only", "ERROR",
    "Starting application program.", "at Frequency", "Name DNID(s) stored", "tr ", "ls ", "\xe9\xff\x80",
    "POSFORMAT=ADS", "TZ=UTC+01", "   ", "12345678", "\r\nINFO 30: Logged in", "\r\nINFO 119: Changed",
    "\r\nERROR 253: Report REPORT.007", "\r\nINFO 552: Busy", "HARDWARE\r\n", "TDM origin         : 312 of 100",
    "Position : \x02" "55 40 12 N 012 05 30 E\x03", "Test Summary: OK",
    // Echoes a sender may write into a message: behind a prompt, with a
    // trailing blank, ending in a bare CR or CR CR LF.
    "Note: ty IN.1\r\n", "Minutes: ty EGC.1 \r\nFrom LES 102\r\n", "ty IN.1\r", "> st -e\r\r\n",
    "ls AB12CD34\r\n"};

// The sent items answer an upload's size check by the listing's length.
class SizeCheckBySize : public testing_support::RecordingSentItems {
public:
    bool uploadedSizeMatches(const QString& reply, const QString&, qint32) override { return reply.size() % 3 != 0; }
};

class LinkRobustnessTest : public LinkTest {
protected:
    void SetUp() override
    {
        LinkTest::SetUp();
        QDir().mkpath(data.path() + QStringLiteral("/Sent items"));
        data.write(QStringLiteral("Sent items/26121401.out"), QByteArray(250, 'x'));
        // Parsers that answer prompts and queue follow-ups, as the real ones do.
        ReplyDispatch::setHandler(ReplyDispatch::Row::StatusN, [](const QString&) { Module1::gCommandQueue.prepend(QStringLiteral("\r\n")); });
        ReplyDispatch::setHandler(ReplyDispatch::Row::LsIn, [](const QString&) { Module1::QueueCommand(QStringLiteral("st -r"), false, true); });
        ReplyDispatch::setHandler(ReplyDispatch::Row::StR, [](const QString&) { Module1::QueueCommand(QStringLiteral("del in.1"), true, false); });
        egcs.take = [](const QString& r) { return r.size() % 2 == 0; };
    }

    // The reply in pieces of 1 to 20 characters, 0 to 2 ticks apart.
    void injectInPieces(const QString& reply, std::mt19937& rng)
    {
        int at = 0;
        while (at < reply.size()) {
            const int len = 1 + int(rng() % 20);
            port.inject(reply.mid(at, len));
            at += len;
            steps(int(rng() % 3));
        }
    }

    QString generateReply(std::mt19937& rng)
    {
        std::uniform_int_distribution<int> pick(0, 99);
        QString reply;
        // The echo alone, which some rows take as "more to come".
        if (pick(rng) < 5)
            return QString::fromLatin1((rng() % 2) ? "st -d\r\n" : "pg -d\r\n");
        if (pick(rng) < 80)
            reply = QString::fromLatin1(kEchoes[rng() % std::size(kEchoes)]) + QStringLiteral("\r\n");
        const int parts = int(rng() % 6);
        for (int i = 0; i < parts; ++i) {
            if (pick(rng) < 70) {
                reply += QString::fromLatin1(kFragments[rng() % std::size(kFragments)]);
            } else {
                const int n = int(rng() % 40);
                for (int k = 0; k < n; ++k)
                    reply += QChar(ushort(rng() % 256));
            }
        }
        // Mutations: cut short, drop or flip a character, double a piece.
        const int m = pick(rng);
        if (m < 15 && !reply.isEmpty())
            reply.truncate(int(rng() % reply.size()));
        else if (m < 30 && !reply.isEmpty())
            reply.remove(int(rng() % reply.size()), 1);
        else if (m < 45 && !reply.isEmpty())
            reply[int(rng() % reply.size())] = QChar(ushort(rng() % 256));
        else if (m < 55)
            reply += reply.left(int(rng() % (reply.size() + 1)));
        if (pick(rng) < 70)
            reply += QStringLiteral("\r\n: ");
        return reply;
    }

    testing_support::FakeEgcListing egcs;
    SizeCheckBySize sent;
};

TEST_F(LinkRobustnessTest, GeneratedRepliesAlwaysBringThePumpBackToIdle)
{
    std::mt19937 rng(20261214);
    Module1::gSession->setMesConnected(true);
    for (int round = 0; round < 600; ++round) {
        SCOPED_TRACE(round);
        const int kind = int(rng() % 10);
        if (kind < 6) {
            const QString command = QString::fromLatin1(kEchoes[rng() % std::size(kEchoes)]);
            if (command.startsWith(QLatin1String("tr ")))
                Module1::AddPendingUpload(QStringLiteral("26121401.out"), 250);
            Module1::QueueCommand(command, true, (rng() % 4) == 0);
        }
        Module1::gPosReportKind = int(rng() % 3);
        Module1::gLesServicesRequested = (rng() % 2) == 0;
        if ((rng() % 8) == 0)
            Module1::gPrintUploadTexts.append(QString(int(rng() % 300), QLatin1Char('p')));

        // The answer arrives in random pieces over random ticks; some rounds
        // get no answer at all. A resync line is answered now and then,
        // behind other text, so the lines that wait for it go out too.
        step();
        const QString out = written();
        if (kind != 9) {
            QString reply = generateReply(rng);
            if (isResyncLine(out) && rng() % 2)
                reply += out + QStringLiteral(": ");
            injectInPieces(reply, rng);
        }
        ASSERT_TRUE(runUntilIdle(1000)) << "pump stuck in state " << Module1::gLinkState;
        port.takeWritten();
    }
}

// The same traffic with the program's own parsers as well: every reply may
// queue follow-ups, mark the link lost or write the info log.
TEST_F(LinkRobustnessTest, GeneratedRepliesThroughTheRealParsersAndNotices)
{
    LinkSessionHandlers::registerHandlers();
    std::mt19937 rng(20261215);
    for (int round = 0; round < 400; ++round) {
        SCOPED_TRACE(round);
        if (rng() % 4 != 0)
            Module1::gSession->setMesConnected(true);
        const int kind = int(rng() % 10);
        if (kind < 7)
            Module1::QueueCommand(QString::fromLatin1(kEchoes[rng() % std::size(kEchoes)]), true, (rng() % 4) == 0);
        step();
        if (kind != 9) {
            // Every third reply carries the notices of "st -l".
            const QString reply = (rng() % 3 == 0 ? QStringLiteral("st -l\r\n") : QString()) + generateReply(rng);
            injectInPieces(reply, rng);
        }
        // Follow-ups the notices queued go unanswered: each ends by silence.
        ASSERT_TRUE(runUntilIdle(4000)) << "pump stuck in state " << Module1::gLinkState;
        ASSERT_LE(Module1::gSession->MobileType(), 5);
        ASSERT_LE(Module1::gSession->ProductModel(), 11);
        ASSERT_LE(Module1::gSession->CurrentOcean(), 4);
        port.takeWritten();
        while (Module1::gErrorQueue->Count() > 0)
            Module1::gErrorQueue->Dequeue();
    }
    EXPECT_LE(Module1::gInfoLog->ReadInfoLog().size(), cInfoLog::kMaxLines);
}

TEST_F(LinkRobustnessTest, DispatchSurvivesArbitraryText)
{
    std::mt19937 rng(4242);
    for (int round = 0; round < 5000; ++round) {
        QString reply = generateReply(rng);
        Module1::gLinkState = Module1::LinkIdle;
        ReplyDispatch::Dispatch(reply);
        EXPECT_TRUE(Module1::gLinkState == Module1::LinkIdle || Module1::gLinkState == Module1::LinkReceiving
                    || Module1::gLinkState == Module1::LinkUploading);
    }
    Module1::gLinkState = Module1::LinkIdle;
}

} // namespace
