// Conversations of the whole link on the fake serial line: the transceiver's
// notices turning into the next lines sent, the queue while closing down, the
// connected state after unanswered notice queries and port errors, an upload
// on a line slower than the pump, and how many ticks lie between a prompt and
// the next line.
#include "LinkFixture.h"

#include "link/CInfo.h"
#include "link/LinkSessionHandlers.h"
#include "link/LinkTimers.h"
#include "link/cInfoLog.h"
#include "platform/TextCodec.h"

#include <QDir>
#include <QTimeZone>

#include <vector>

namespace {

using link_testing::LinkTest;
using testing_support::isResyncLine;
using testing_support::resyncsNamed;

// The link with its own notices and supervision.
class ConversationTest : public LinkTest {
protected:

    // Ticks until the pump writes something, at most `limit` ticks.
    QString nextWritten(int limit = 200)
    {
        for (int i = 0; i < limit; ++i) {
            step();
            const QString out = written();
            if (!out.isEmpty())
                return out;
        }
        return QString();
    }
    // Answers `line` as the transceiver does: its echo, `answer`, the prompt.
    void answer(const QString& line, const QString& text = QString())
    {
        port.inject(line + QStringLiteral("\r\n") + text + (text.isEmpty() ? QString() : QStringLiteral("\r\n"))
                    + QStringLiteral(": "));
    }
    // Plays the transceiver for every line the pump sends until it is idle:
    // each line is answered with its echo and the prompt. Returns the lines
    // in the order they were written (resync lines as "ls <resync>").
    QStringList answerEverything(int limit = 20)
    {
        QStringList lines;
        for (int i = 0; i < limit; ++i) {
            const QString out = nextWritten(20);
            if (out.isEmpty())
                break;
            lines << resyncsNamed(out);
            answer(out.chopped(2));
        }
        return lines;
    }
};

// ---- The notices in the reply to "st -l" turn into the next lines sent ----

struct NoticeActionCase {
    const char* name;
    const char* queuedBehind; // lines already waiting behind "st -l"
    int solasType;
    int productType;
    const char* notices;
    std::vector<const char*> sentNext;
};

class NoticeActionTest : public ConversationTest, public ::testing::WithParamInterface<NoticeActionCase> {};

TEST_P(NoticeActionTest, SendsWhatTheNoticesAskFor)
{
    const NoticeActionCase& c = GetParam();
    Module1::gSession->setSolasType(c.solasType);
    Module1::gSession->setProductType(c.productType);
    Module1::gCommandQueue = QStringLiteral("st -l\r\n") + QString::fromLatin1(c.queuedBehind);
    ASSERT_EQ(nextWritten(), QStringLiteral("st -l\r\n"));
    answer(QStringLiteral("st -l"), QString::fromLatin1(c.notices));

    QStringList expected;
    for (const char* line : c.sentNext)
        expected << QString::fromLatin1(line);
    EXPECT_EQ(answerEverything(), expected);
    EXPECT_EQ(disconnects(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NoticeActionTest,
    ::testing::Values(
        NoticeActionCase{"LoginAsksForTheStatus", "", 3, 1, "INFO 30: Logged in to LES 102", {"st -w\r\n"}},
        NoticeActionCase{"StatusAlreadyWaitingIsNotAskedTwice", "st -w\r\n", 3, 1, "INFO 60: Login acknowledged",
                         {"st -w\r\n"}},
        // INFO 30 looks for "st -w" as written, INFO 220 in any letter case.
        NoticeActionCase{"OtherLetterCaseDoesNotCountForInfo30", "ST -W\r\n", 3, 1, "INFO 30: Logged in",
                         {"ST -W\r\n", "st -w\r\n"}},
        NoticeActionCase{"OtherLetterCaseCountsForInfo220", "ST -W\r\n", 3, 1, "INFO 220: Scanning",
                         {"ST -W\r\n"}},
        NoticeActionCase{"DistressGeneratorOfTheQ726Family", "", 3, 4, "INFO 119: Distress settings changed",
                         {"se -g\r\n", "se -m ALL_OCEANS\r\n"}},
        NoticeActionCase{"NoDistressFunctionAsksForNothing", "", 1, 4, "INFO 119: Distress settings changed", {}},
        NoticeActionCase{"AcknowledgedAlertReadsTheGenerator", "", 2, 1, "INFO 21: Distress alert acknowledged",
                         {"se -g\r\n"}},
        NoticeActionCase{"WaitingReportIsPrintedThenDeleted", "", 3, 1, "ERROR 253: Report REPORT.007 is waiting",
                         {"ls <resync>\r\n", "type REPORT.007\r\n", "del REPORT.007\r\n"}},
        NoticeActionCase{"SeveralNoticesActInOrder", "", 3, 4,
                         "INFO 500: Test mode ended\r\nINFO 82: File OUT.012 handed over\r\nINFO 119: Changed",
                         {"st -w\r\n", "se -g\r\n", "se -m ALL_OCEANS\r\n"}},
        NoticeActionCase{"NoticeWithoutActionSendsNothing", "", 3, 1, "INFO 111: Update position", {}}),
    [](const ::testing::TestParamInfo<NoticeActionCase>& row) { return std::string(row.param.name); });

TEST_F(ConversationTest, NoticesAreLoggedOnceEachAndTheQueryConnects)
{
    Module1::gCommandQueue = QStringLiteral("st -l\r\n");
    ASSERT_EQ(nextWritten(), QStringLiteral("st -l\r\n"));
    answer(QStringLiteral("st -l"), QStringLiteral("INFO 111: Update position\r\nERROR 325: Antenna fault"));
    EXPECT_TRUE(answerEverything().isEmpty());
    EXPECT_TRUE(Module1::gSession->MesConnected());
    const QList<InfoLogEntry> log = Module1::gInfoLog->ReadInfoLog();
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log.at(0).Number, 325); // newest first
    EXPECT_EQ(log.at(1).Number, 111);
}

// ---- Closing down: only the running transfer's lines still go out ----

TEST_F(ConversationTest, ClosingDownSendsOnlyTheRunningTransfersLinesUntilItEnds)
{
    Module1::gSession->setMesConnected(true);
    Module1::gSession->setProcessingMsgs(true);
    LinkTimers::StartMessageWatchdog();
    Module1::gCommandQueue = QStringLiteral("del in.1\r\ndel in.2\r\n");
    Module1::gClosingDown = true;

    // The 10-second timer and a menu find the queue closed.
    LinkTimers::Timer2_Timer();
    EXPECT_FALSE(Module1::QueueCommand(QStringLiteral("st -w"), false, false));
    EXPECT_TRUE(Module1::QueueCommand(QStringLiteral("ty IN.3 -b"), false, false));
    EXPECT_EQ(Module1::gCommandQueue, QStringLiteral("del in.1\r\ndel in.2\r\nty IN.3 -b\r\n"));

    EXPECT_EQ(nextWritten(), QStringLiteral("del in.1\r\n"));
    answer(QStringLiteral("del in.1"));
    EXPECT_EQ(nextWritten(), QStringLiteral("del in.2\r\n"));
    EXPECT_TRUE(Module1::gSession->ProcessingMsgs()) << "a deletion is still queued";
    answer(QStringLiteral("del in.2"));
    // The fetch goes out once the link is back in step.
    ASSERT_TRUE(answerResync(nextWritten()));
    EXPECT_EQ(nextWritten(), QStringLiteral("ty IN.3 -b\r\n"));
    // The reply to the last queued deletion ended the transfer.
    EXPECT_FALSE(Module1::gSession->ProcessingMsgs());
    EXPECT_FALSE(LinkTimers::IsMessageWatchdogRunning());

    // From now on nothing gets in, not even the transfer's own lines.
    EXPECT_FALSE(Module1::QueueCommand(QStringLiteral("ty IN.4 -b"), true, false));
    answer(QStringLiteral("ty IN.3 -b"), QStringLiteral("text"));
    EXPECT_TRUE(answerEverything().isEmpty());
    EXPECT_EQ(Module1::gLinkState, Module1::LinkIdle);
}

// ---- Only a reply that ends at a prompt marks the transceiver connected ----

struct ConnectedCase {
    const char* name;
    bool connectedBefore;
    bool writeFails;
    const char* answer; // sent after the line, then nothing more
    int disconnects;
};

class ConnectedStateTest : public ConversationTest, public ::testing::WithParamInterface<ConnectedCase> {};

TEST_P(ConnectedStateTest, NoticeQueryWithoutPromptLeavesTheLinkDisconnected)
{
    const ConnectedCase& c = GetParam();
    Module1::gSession->setMesConnected(c.connectedBefore);
    port.writeFails = c.writeFails;
    Module1::gCommandQueue = QStringLiteral("st -l\r\n");
    step();
    if (!c.connectedBefore) {
        EXPECT_FALSE(Module1::gSession->MesConnected()) << "a port error is no answer";
    }
    if (*c.answer)
        port.inject(QString::fromLatin1(c.answer));
    // A notice line left unended is waited for longer than the silence.
    ASSERT_TRUE(runUntilIdle(300));
    EXPECT_FALSE(Module1::gSession->MesConnected());
    EXPECT_EQ(disconnects(), c.disconnects);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConnectedStateTest,
    ::testing::Values(ConnectedCase{"Unanswered", true, false, "", 1},
                      // The reply to "st -l" runs the comm-event check even
                      // when it ended by silence.
                      ConnectedCase{"EchoOnly", true, false, "st -l\r\n", 1},
                      ConnectedCase{"EchoAndNoticeWithoutPrompt", true, false, "st -l\r\nINFO 111: Update", 1},
                      ConnectedCase{"PortErrorWhileDisconnected", false, true, "", 1},
                      ConnectedCase{"PortErrorAfterTheLinkWasLost", true, true, "", 1}),
    [](const ::testing::TestParamInfo<ConnectedCase>& row) { return std::string(row.param.name); });

// ---- A lost link does not forget the GPS clock ----

// A status reply with the transceiver's clock at `clock`.
QString statusReply(const QString& clock)
{
    return QStringLiteral("HARDWARE\r\nAntenna            : OK\r\nSOFTWARE\r\nSystem Clock ") + clock
           + QStringLiteral("\r\nPROTOCOL\r\nTDM origin         : 144\r\nBulletin board errors : 0 of 100");
}

// Fault pinned: a cut reply ended in silence, the lost link emptied the
// session, and with it the GPS time the status reply had given a moment
// before; every remote-configuration packet of the next fetch was refused
// for "no valid UTC time".
TEST_F(ConversationTest, ACutReplyKeepsTheGpsClockAndItRunsOn)
{
    LinkSessionHandlers::registerHandlers();
    Module1::gSession->setMesConnected(true);
    Module1::gCommandQueue = QStringLiteral("st -w\r\n");
    ASSERT_EQ(nextWritten(), QStringLiteral("st -w\r\n"));
    answer(QStringLiteral("st -w"), statusReply(QStringLiteral("2024-03-15  10:42:07")));
    ASSERT_TRUE(runUntilIdle(200));
    const qint64 readAt = clock.monotonicMs();
    ASSERT_EQ(Module1::gSession->KnownGpsUtc(), QDateTime(QDate(2024, 3, 15), QTime(10, 42), QTimeZone::utc()));

    // The listing is cut off: the echo and a line, then nothing.
    ASSERT_TRUE(sendInStep(QStringLiteral("ls egc.*\r\n")));
    port.inject(QStringLiteral("ls egc.*\r\nEGC 1 12"));
    ASSERT_TRUE(runUntilIdle(200));
    // The cut listing is asked for again (behind a resync); the lost
    // transceiver answers nothing more.
    ASSERT_GE(disconnects(), 1);
    EXPECT_TRUE(isResyncLine(written()));
    EXPECT_TRUE(Module1::gSession->strGPSTime().isEmpty()) << "the session's texts are emptied as before";
    EXPECT_EQ(Module1::gSession->KnownGpsUtc(), QDateTime(QDate(2024, 3, 15), QTime(10, 42), QTimeZone::utc())
                                                     .addMSecs(clock.monotonicMs() - readAt));

    // A status reply that says the clock is unknown is believed.
    Module1::gSession->setMesConnected(true);
    Module1::gCommandQueue = QStringLiteral("st -w\r\n");
    ASSERT_EQ(nextWritten(), QStringLiteral("st -w\r\n"));
    answer(QStringLiteral("st -w"), statusReply(QStringLiteral("----------  --:--:--")));
    ASSERT_TRUE(runUntilIdle(200));
    EXPECT_FALSE(Module1::gSession->KnownGpsUtc().isValid());
}

// ---- An upload on a line slower than the pump ----

// The fake line at a real baud rate on the fake clock: what is written goes
// out at 10 bits per character, after what is still on its way. A driver that
// does not tell what it holds (a pseudo-terminal) tells its baud instead.
class PacedSerialDevice : public testing_support::FakeSerialDevice {
public:
    PacedSerialDevice(const testing_support::FakeClock& clock, int baud, bool driverTells = true)
        : m_clock(clock)
        , m_baud(baud)
        , m_driverTells(driverTells)
    {
    }
    bool write(const QByteArray& bytes) override
    {
        if (!FakeSerialDevice::write(bytes))
            return false;
        m_lineFreeAtMs = std::max(m_lineFreeAtMs, m_clock.monotonicMs()) + lineMs(bytes.size());
        return true;
    }
    qint64 bytesToWrite() override
    {
        const qint64 leftMs = m_lineFreeAtMs - m_clock.monotonicMs();
        return m_driverTells && leftMs > 0 ? (leftMs * m_baud + 9999) / 10000 : 0;
    }
    qint32 baudRate() const override { return m_driverTells ? 0 : m_baud; }
    qint64 lineMs(qint64 characters) const { return characters * 10 * 1000 / m_baud; }
    qint64 lineFreeAtMs() const { return m_lineFreeAtMs; }

private:
    const testing_support::FakeClock& m_clock;
    int m_baud;
    bool m_driverTells;
    qint64 m_lineFreeAtMs = 0;
};

struct SlowLineCase {
    const char* name;
    int baud;
    int length;
    bool driverTells;
};

class SlowLineUploadTest : public LinkTest, public ::testing::WithParamInterface<SlowLineCase> {
protected:
    QString nextWrittenOn(testing_support::FakeSerialDevice& line)
    {
        for (int i = 0; i < 200; ++i) {
            step();
            const QByteArray out = line.takeWritten();
            if (!out.isEmpty())
                return QString::fromLatin1(out);
        }
        return QString();
    }
};

// Fault pinned: the pump writes a piece every tick, faster than a 4800 or
// 9600 baud line carries it. The silence limit used to start with the last
// piece, so a long message still on its way counted as a lost transceiver:
// a false "lost connection" box, and the upload's size check forgotten.
TEST_P(SlowLineUploadTest, SilenceCountsFromWhenTheTextHasLeftTheLine)
{
    const SlowLineCase& c = GetParam();
    PacedSerialDevice line(clock, c.baud, c.driverTells);
    line.open(1, QStringLiteral("%1,n,8,1").arg(c.baud));
    LinkPort::setDevice(&line);

    const QString name = QStringLiteral("26121401.out");
    QDir().mkpath(data.path() + QStringLiteral("/Sent items"));
    data.write(QStringLiteral("Sent items/") + name, QByteArray(c.length, 'm'));
    Module1::gSession->setMesConnected(true);
    const QString tr = QStringLiteral("tr %1 -b %2").arg(name).arg(c.length);
    Module1::QueueCommand(tr + QStringLiteral("\r\n"), true, false);
    Module1::AddPendingUpload(name, c.length);

    step();
    ASSERT_EQ(QString::fromLatin1(line.takeWritten()), tr + QStringLiteral("\r"));
    line.inject(tr + QStringLiteral("\r\n"));
    runUpload(500);
    ASSERT_EQ(line.takeWritten(), QByteArray(c.length, 'm'));
    ASSERT_GT(line.lineFreeAtMs() - clock.monotonicMs(), 4000) << "the line must still be busy past the limit";

    // The transceiver answers a moment after the last character reached it.
    while (clock.monotonicMs() < line.lineFreeAtMs() + 300)
        step();
    EXPECT_EQ(disconnects(), 0);
    line.inject(QStringLiteral("\r\n%1 bytes received\r\n: ").arg(c.length));
    steps(3);
    EXPECT_EQ(disconnects(), 0);
    EXPECT_TRUE(Module1::IsTransferPending()) << "the size check is still to come";
    // Then the empty line that answers the transceiver's prompt.
    EXPECT_EQ(nextWrittenOn(line), QStringLiteral("\r\n"));
    LinkPort::setDevice(&port);
}

// A line whose output has stopped moving (a stalled adapter) is silent: the
// pending characters do not hold the silence limit off for ever.
TEST_F(LinkTest, OutputThatStopsDrainingStillEndsBySilence)
{
    struct StalledLine : testing_support::FakeSerialDevice {
        qint64 bytesToWrite() override { return 500; }
    } line;
    line.open(1, QStringLiteral("4800,n,8,1"));
    LinkPort::setDevice(&line);
    Module1::gCommandQueue = QStringLiteral("st -w\r\n");
    step();
    const qint64 sentAt = clock.monotonicMs();
    int guard = 0;
    while (Module1::gLinkState == Module1::LinkReceiving && guard++ < 200)
        step();
    EXPECT_EQ(disconnects(), 1);
    EXPECT_LE(clock.monotonicMs() - sentAt, 4600);
    LinkPort::setDevice(&port);
}

// The text leaves at the line's pace: from the first piece to the last the
// port's output queue never runs dry, so the line never waits for a tick.
TEST_P(SlowLineUploadTest, PiecesKeepTheLineBusyUntilTheTextIsOut)
{
    const SlowLineCase& c = GetParam();
    PacedSerialDevice line(clock, c.baud, c.driverTells);
    line.open(1, QStringLiteral("%1,n,8,1").arg(c.baud));
    LinkPort::setDevice(&line);

    const QString name = QStringLiteral("26121401.out");
    QByteArray text;
    for (int i = 0; i < c.length; ++i)
        text += char('a' + i % 26);
    QDir().mkpath(data.path() + QStringLiteral("/Sent items"));
    data.write(QStringLiteral("Sent items/") + name, text);
    Module1::gSession->setMesConnected(true);
    const QString tr = QStringLiteral("tr %1 -b %2").arg(name).arg(c.length);
    Module1::QueueCommand(tr + QStringLiteral("\r\n"), true, false);

    step();
    ASSERT_EQ(QString::fromLatin1(line.takeWritten()), tr + QStringLiteral("\r"));
    line.inject(tr + QStringLiteral("\r\n"));
    stepUntilUploading();
    ASSERT_EQ(Module1::gLinkState, Module1::LinkUploading);
    QByteArray sent;
    while (sent.isEmpty() && Module1::gLinkState == Module1::LinkUploading) {
        step();
        sent += line.takeWritten();
    }
    const qint64 firstPieceAt = clock.monotonicMs();
    int ticks = 0;
    while (Module1::gLinkState == Module1::LinkUploading && ticks++ < 500) {
        ASSERT_GT(line.lineFreeAtMs(), clock.monotonicMs() + kTickMs)
            << "the line would run dry before the next tick, " << sent.size() << " characters in";
        step();
        sent += line.takeWritten();
    }
    EXPECT_EQ(sent, text);
    // Written no sooner than the line takes it, bar the queue's depth.
    EXPECT_GE(clock.monotonicMs() - firstPieceAt, line.lineMs(c.length - 4096 - 2 * 100) - kTickMs);
}

// Fault guarded: the upload waits while the port's queue is full; a line that
// has stopped draining must not hold it there for ever.
TEST_F(LinkTest, UploadOnALineThatStopsDrainingStillEnds)
{
    struct StalledLine : testing_support::FakeSerialDevice {
        qint64 bytesToWrite() override { return written.size() > 20 ? 5000 : 0; }
    } line;
    line.open(1, QStringLiteral("4800,n,8,1"));
    LinkPort::setDevice(&line);
    const QString name = QStringLiteral("26121401.out");
    QDir().mkpath(data.path() + QStringLiteral("/Sent items"));
    data.write(QStringLiteral("Sent items/") + name, QByteArray(1000, 's'));
    Module1::gSession->setMesConnected(true);
    const QString tr = QStringLiteral("tr %1 -b 1000").arg(name);
    Module1::gCommandQueue = tr + QStringLiteral("\r\n");
    step();
    line.inject(tr + QStringLiteral("\r\n"));
    stepUntilUploading();
    ASSERT_EQ(Module1::gLinkState, Module1::LinkUploading);
    int guard = 0;
    while (Module1::gLinkState != Module1::LinkIdle && guard++ < 400)
        step();
    EXPECT_EQ(Module1::gLinkState, Module1::LinkIdle);
    EXPECT_TRUE(line.written.endsWith(QByteArray(1000, 's')));
    // No answer after the text: the upload is given up, and the blanks that
    // would free a transceiver still taking it go unanswered as well.
    while (disconnects() == 0 && guard++ < 400)
        step();
    EXPECT_TRUE(line.written.endsWith(QByteArray(1000, ' ') + "\r\n"));
    EXPECT_EQ(disconnects(), 1);
    LinkPort::setDevice(&port);
}

INSTANTIATE_TEST_SUITE_P(Cases, SlowLineUploadTest,
                         ::testing::Values(SlowLineCase{"LongMessageAt4800", 4800, 4000, true},
                                           SlowLineCase{"VeryLongMessageAt9600", 9600, 12000, true},
                                           // The pump reckons the line's pace from its baud.
                                           SlowLineCase{"LongMessageOnAPseudoTerminal", 9600, 4000, false},
                                           SlowLineCase{"VeryLongMessageOnAPseudoTerminal", 4800, 12000, false}),
                         [](const ::testing::TestParamInfo<SlowLineCase>& row) { return std::string(row.param.name); });

// ---- Timing on the fake clock: a prompt to the next line in two ticks ----

struct RoundTripCase {
    const char* name;
    std::vector<const char*> pieces; // the reply to "st -s", one piece before each tick
};

class RoundTripTest : public ConversationTest, public ::testing::WithParamInterface<RoundTripCase> {};

// The tick that reads the prompt is followed by one quiet tick; that tick
// ends the reply, hands it to the dispatch and sends the next line.
TEST_P(RoundTripTest, NextLineLeavesInTheQuietTickAfterThePrompt)
{
    QStringList replies;
    ReplyDispatch::setHandler(ReplyDispatch::Row::StS, [&](const QString& reply) { replies << reply; });
    Module1::gCommandQueue = QStringLiteral("st -s\r\nst -w\r\n");
    step();
    ASSERT_EQ(written(), QStringLiteral("st -s\r\n"));

    QString whole;
    for (const char* piece : GetParam().pieces) {
        port.inject(QString::fromLatin1(piece));
        whole += QString::fromLatin1(piece);
        step();
        ASSERT_EQ(written(), QString()) << "nothing goes out in a tick that read data";
        ASSERT_TRUE(replies.isEmpty());
    }
    step();
    EXPECT_EQ(replies, QStringList{whole});
    EXPECT_EQ(written(), QStringLiteral("st -w\r\n"));
    EXPECT_EQ(Module1::gLinkState, Module1::LinkReceiving);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RoundTripTest,
    ::testing::Values(RoundTripCase{"ColonPrompt", {"st -s\r\nSignal 3\r\n: "}},
                      RoundTripCase{"AnglePrompt", {"st -s\r\nSignal 3\r\n> "}},
                      RoundTripCase{"BlankAnglePrompt", {"st -s\r\nSignal 3\r\n >"}},
                      RoundTripCase{"ReplyInThreePieces", {"st -s\r\nSig", "nal 3\r", "\n: "}},
                      // Fault guarded: a ": " inside a reply still arriving is
                      // no prompt; the tick after it reads more.
                      RoundTripCase{"ColonInsideAReplyStillArriving", {"st -s\r\nSignal: ", "3\r\n: "}}),
    [](const ::testing::TestParamInfo<RoundTripCase>& row) { return std::string(row.param.name); });

// An upload as the send pipeline queues it: the "tr" line, the empty line that
// answers the closing prompt, then the listing. Only the transceiver's own
// waits and the quiet tick after the echo lie between the lines.
// Fault guarded: the text waited 0.1 s more from the quiet tick, and the
// closing prompt waited for a quiet tick of its own.
TEST_F(ConversationTest, UploadGoesOnAtEachQuietTickAndAfterTheTransceiversWaits)
{
    const QString name = QStringLiteral("26121401.out");
    const QByteArray text(250, 't');
    QDir().mkpath(data.path() + QStringLiteral("/Sent items"));
    data.write(QStringLiteral("Sent items/") + name, text);
    Module1::gSession->setMesConnected(true);
    const QString tr = QStringLiteral("tr %1 -b 250").arg(name);
    Module1::QueueCommand(tr + QStringLiteral("\r\n"), true, false);
    Module1::QueueCommand(QStringLiteral("ls ") + name, true, false);

    step();
    const qint64 trAt = clock.monotonicMs();
    ASSERT_EQ(written(), tr + QStringLiteral("\r"));
    port.inject(tr + QStringLiteral("\r\n"));

    // The echo is read at the first tick 0.5 s after the line (540 ms); the
    // quiet tick after it (600 ms) starts the upload. Its text is due 0.6 s
    // after the "tr" line, so it is due at once: the main window ticks again
    // without waiting for the next 60 ms, and the whole text goes out at 600.
    while (Module1::gLinkState != Module1::LinkUploading && clock.monotonicMs() - trAt < 2000) {
        step();
        ASSERT_EQ(port.takeWritten(), QByteArray());
    }
    EXPECT_EQ(clock.monotonicMs() - trAt, 600);
    EXPECT_TRUE(visible.contains(QStringLiteral("MSG_Transfer")));
    EXPECT_EQ(LinkPump::msUntilDue(), 0);
    LinkPump::tick();
    EXPECT_EQ(port.takeWritten(), text);
    EXPECT_EQ(Module1::gLinkState, Module1::LinkReceiving);
    EXPECT_FALSE(visible.contains(QStringLiteral("MSG_Transfer")));

    // The closing prompt ends the transfer as it is read: the empty line
    // follows in the same tick, not a quiet tick later.
    port.inject(QStringLiteral("250 bytes received\r\n: "));
    step();
    EXPECT_EQ(written(), QStringLiteral("\r\n"));
    // Its prompt, then the listing the same way.
    port.inject(QStringLiteral("\r\n: "));
    step();
    EXPECT_EQ(written(), QString());
    step();
    EXPECT_EQ(written(), QStringLiteral("ls ") + name + QStringLiteral("\r\n"));
}

} // namespace
