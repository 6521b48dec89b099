#include "LinkFixture.h"

#include "link/Comm.h"
#include "platform/TextCodec.h"

#include <QDir>

namespace {

using link_testing::LinkTest;
using testing_support::isResyncLine;
using testing_support::resyncsNamed;

class LinkPumpTest : public LinkTest {
protected:
    // Records every reply that reaches `row`.
    void watchRow(ReplyDispatch::Row row)
    {
        ReplyDispatch::setHandler(row, [this, row](const QString& reply) { rowsRun << qMakePair(row, reply); });
    }
    void writeSentItem(const QString& name, const QByteArray& bytes)
    {
        QDir().mkpath(data.path() + QStringLiteral("/Sent items"));
        data.write(QStringLiteral("Sent items/") + name, bytes);
    }
    QList<QPair<ReplyDispatch::Row, QString>> rowsRun;
    testing_support::RecordingTerminalView terminal;
    QStringList& terminalText = terminal.replies;
};

TEST_F(LinkPumpTest, SendsOneLineAtATimeInQueueOrder)
{
    Module1::QueueCommand(QStringLiteral("st -w"), false, false);
    Module1::QueueCommand(QStringLiteral("st -s"), false, false);
    EXPECT_FALSE(Module1::QueueCommand(QStringLiteral("st -w"), false, false));
    Module1::QueueCommand(QStringLiteral("st -w"), true, false);
    Module1::QueueCommand(QStringLiteral("ro"), false, true);

    const QStringList expected{QStringLiteral("\r\n"), QStringLiteral("ro\r\n"), QStringLiteral("st -w\r\n"),
                               QStringLiteral("st -s\r\n"), QStringLiteral("st -w\r\n")};
    for (const QString& line : expected) {
        SCOPED_TRACE(line.toStdString());
        step();
        ASSERT_EQ(written(), line);
        port.inject(line + QStringLiteral("OK\r\n: "));
        // Read: nothing else goes out meanwhile. The quiet tick after it
        // processes the reply and sends the next line.
        step();
        ASSERT_EQ(written(), QString());
    }
    step();
    EXPECT_EQ(written(), QString());
    EXPECT_EQ(Module1::gLinkState, Module1::LinkIdle);
    EXPECT_TRUE(Module1::gSession->MesConnected());
}

TEST_F(LinkPumpTest, ReplySplitAtAnyByteIsCollectedWhole)
{
    watchRow(ReplyDispatch::Row::StS);
    const QString reply = QStringLiteral("st -s\r\nSignal: 3\r\n> ");
    for (int k = 1; k < reply.size(); ++k) {
        SCOPED_TRACE(k);
        rowsRun.clear();
        Module1::gCommandQueue = QStringLiteral("st -s\r\n");
        step();
        ASSERT_EQ(written(), QStringLiteral("st -s\r\n"));
        port.inject(reply.left(k));
        step();
        port.inject(reply.mid(k));
        steps(3);
        ASSERT_EQ(rowsRun.size(), 1);
        EXPECT_EQ(rowsRun.at(0).second, reply);
        EXPECT_EQ(Module1::gLinkState, Module1::LinkIdle);
    }
}

TEST_F(LinkPumpTest, PauseAfterColonInMidTextEndsTheReplyThere)
{
    watchRow(ReplyDispatch::Row::StS);
    Module1::gCommandQueue = QStringLiteral("st -s\r\n");
    step();
    port.inject(QStringLiteral("st -s\r\nSignal: "));
    steps(3);
    ASSERT_EQ(rowsRun.size(), 1);
    EXPECT_EQ(rowsRun.at(0).second, QStringLiteral("st -s\r\nSignal: "));

    // The rest arrives while idle: a reply of its own, without echo.
    port.inject(QStringLiteral("3\r\n> "));
    step();
    EXPECT_EQ(Module1::gLinkState, Module1::LinkReceiving);
    EXPECT_EQ(LinkPump::replyBuffer(), QStringLiteral("3\r\n> "));
    step();
    EXPECT_EQ(Module1::gLinkState, Module1::LinkIdle);
    EXPECT_EQ(rowsRun.size(), 1);
    EXPECT_EQ(disconnects(), 0);
}

TEST_F(LinkPumpTest, UnsolicitedTextWhileIdleReachesTheContentRows)
{
    watchRow(ReplyDispatch::Row::StartingApplicationProgram);
    step();
    port.inject(QStringLiteral("\r\nStarting application program.\r\n: "));
    steps(3);
    ASSERT_EQ(rowsRun.size(), 1);
    EXPECT_EQ(rowsRun.at(0).second, QStringLiteral("\r\nStarting application program.\r\n: "));
    EXPECT_EQ(written(), QString());
}

struct SilenceCase {
    const char* name;
    const char* answer; // what the transceiver sends after the line, then nothing
    QTime wallStart;
};

class SilenceTest : public LinkPumpTest, public ::testing::WithParamInterface<SilenceCase> {};

TEST_P(SilenceTest, EndsTheReplyAfterFourSecondsAndReportsTheLoss)
{
    const SilenceCase& c = GetParam();
    watchRow(ReplyDispatch::Row::StW);
    clock.setNow(QDateTime(QDate(2026, 12, 14), c.wallStart));
    Module1::gCommandQueue = QStringLiteral("st -w\r\n");
    step();
    qint64 lastData = clock.monotonicMs();
    if (*c.answer) {
        port.inject(QString::fromLatin1(c.answer));
        step();
        lastData = clock.monotonicMs();
    }
    int guard = 0;
    while (Module1::gLinkState == Module1::LinkReceiving && guard++ < 200)
        step();
    const qint64 elapsed = clock.monotonicMs() - lastData;
    // The tick that finds the silence also processes what was collected.
    EXPECT_EQ(Module1::gLinkState, Module1::LinkIdle);
    EXPECT_GE(elapsed, 3500);
    EXPECT_LE(elapsed, 4600);
    EXPECT_EQ(disconnects(), 1);
    // Its echo alone is read (the rows that wait for more collect on); a
    // reply cut short after it is not.
    QList<QPair<ReplyDispatch::Row, QString>> expected;
    if (QString::fromLatin1(c.answer) == QLatin1String("st -w\r\n"))
        expected << qMakePair(ReplyDispatch::Row::StW, QString::fromLatin1(c.answer));
    EXPECT_EQ(rowsRun, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SilenceTest,
    ::testing::Values(SilenceCase{"NoAnswer", "", QTime(12, 0)},
                      // Too short to count as ending at a prompt.
                      SilenceCase{"ThreeCharacterReplyWithPrompt", "a: ", QTime(12, 0)},
                      // Fault pinned: the cut reply was read as whole.
                      SilenceCase{"EchoWithoutPrompt", "st -w\r\nStatus", QTime(12, 0)},
                      SilenceCase{"LastDataJustBeforeMidnight", "st -w\r\n", QTime(23, 59, 58)}),
    [](const ::testing::TestParamInfo<SilenceCase>& row) { return std::string(row.param.name); });

TEST_F(LinkPumpTest, UploadsAnnouncedFileInPiecesAfterTheTransceiversDelays)
{
    QString text;
    for (int i = 0; i < 250; ++i)
        text += QChar(i == 7 ? QChar(0xE9) : QChar('a' + i % 26));
    writeSentItem(QStringLiteral("26121401.out"), platform::toWindows1252(text));
    Module1::gSession->setMesConnected(true);
    Module1::QueueCommand(QStringLiteral("tr 26121401.out -b 250\r\n"), true, false);

    step();
    const qint64 sentAt = clock.monotonicMs();
    EXPECT_EQ(written(), QStringLiteral("tr 26121401.out -b 250\r")); // CR alone
    port.inject(QStringLiteral("tr 26121401.out -b 250\r\n"));
    while (clock.monotonicMs() + kTickMs < sentAt + 500) {
        step();
        ASSERT_GT(port.bytesAvailable(), 0) << "echo read too early";
    }
    step();
    EXPECT_EQ(port.bytesAvailable(), 0);
    EXPECT_LE(clock.monotonicMs() - sentAt, 560);

    // Quiet: an upload echo needs no prompt. The same tick dispatches it
    // and starts the upload; the first piece waits until 0.6 s after the "tr"
    // line (0.5 s before the echo, 0.1 s more).
    step();
    EXPECT_EQ(Module1::gLinkState, Module1::LinkUploading);
    EXPECT_TRUE(visible.contains(QStringLiteral("MSG_Transfer")));
    EXPECT_EQ(written(), QString());
    const qint64 dueIn = LinkPump::msUntilDue();
    EXPECT_EQ(clock.monotonicMs() + dueIn, sentAt + 600);
    if (dueIn > 0) {
        clock.advance(dueIn - 1);
        LinkPump::tick();
        EXPECT_EQ(written(), QString()) << "text before its 0.6 s";
    }

    // The pieces back to back; pass 3 writes nothing and ends the upload.
    const QByteArray bytes = platform::toWindows1252(text);
    clock.advance(dueIn > 0 ? 1 : 0);
    LinkPump::tick();
    EXPECT_EQ(port.takeWritten(), bytes);
    EXPECT_EQ(Module1::gLinkState, Module1::LinkReceiving);
    EXPECT_FALSE(visible.contains(QStringLiteral("MSG_Transfer")));
    const QList<QPair<int, int>> expectedProgress{{0, 300}, {100, 300}, {200, 300}, {300, 300}};
    EXPECT_EQ(progress, expectedProgress);

    // The closing reply, then the empty line the upload command left behind.
    port.inject(QStringLiteral("\r\nFile received\r\n: "));
    steps(2);
    EXPECT_EQ(written(), QStringLiteral("\r\n"));
}

TEST_F(LinkPumpTest, UploadFromMemoryUsesTheTextAndClearsIt)
{
    Module1::gPrintUploadTexts = QStringList {QStringLiteral("PRINT ME")};
    Module1::QueueCommand(QStringLiteral("tr kestprnt.txt -b 8"), true, false);
    step();
    written();
    port.inject(QStringLiteral("tr kestprnt.txt -b 8\r\n"));
    runUpload();
    EXPECT_EQ(written(), QStringLiteral("PRINT ME"));
    EXPECT_TRUE(Module1::gPrintUploadTexts.isEmpty());
    EXPECT_TRUE(windowLog.contains(QStringLiteral("show WaitForm")));
    EXPECT_FALSE(windowLog.contains(QStringLiteral("show MSG_Transfer")));
}

// Each print line carries its own text: two prints of equal length queued
// before the first upload each upload theirs, and a message's upload in
// between sends its file, leaving the print texts alone.
TEST_F(LinkPumpTest, EachPrintLineUploadsItsOwnTextAndAMessageNeverTakesOne)
{
    writeSentItem(QStringLiteral("26121401.out"), QByteArray("MESSAGE"));
    Module1::gPrintUploadTexts = QStringList {QStringLiteral("FIRST"), QStringLiteral("OTHER")};
    Module1::QueueCommand(QStringLiteral("tr 26121401.out -b 7"), true, false);
    Module1::QueueCommand(QStringLiteral("tr kestprnt.txt -b 5"), true, false);
    Module1::QueueCommand(QStringLiteral("tr kestprnt.txt -b 5"), true, false);
    const QStringList expected {QStringLiteral("MESSAGE"), QStringLiteral("FIRST"), QStringLiteral("OTHER")};
    for (const QString& upload : expected) {
        SCOPED_TRACE(upload.toStdString());
        step();
        const QString line = written();
        port.inject(line + QStringLiteral("\n"));
        runUpload();
        EXPECT_EQ(written(), upload);
        port.inject(QStringLiteral("\r\n: "));
        steps(4);
    }
    EXPECT_TRUE(Module1::gPrintUploadTexts.isEmpty());
}

struct UploadNameCase {
    const char* name;
    const char* sentLine;
    const char* echo;
    const char* expectedUpload;
};

class UploadNameTest : public LinkPumpTest, public ::testing::WithParamInterface<UploadNameCase> {};

TEST_P(UploadNameTest, UploadsOnlyThePlainNameItAnnounced)
{
    const UploadNameCase& c = GetParam();
    writeSentItem(QStringLiteral("26121401.out"), "AAAAA");
    writeSentItem(QStringLiteral("26121402.out"), "BBBBB");
    data.write(QStringLiteral("secret.txt"), "SECRET");
    Module1::QueueCommand(QString::fromLatin1(c.sentLine), true, false);
    step();
    written();
    port.inject(QString::fromLatin1(c.echo));
    stepUntilUploading();
    if (QByteArrayView(c.sentLine).startsWith("tr "))
        ASSERT_EQ(Module1::gLinkState, Module1::LinkUploading);
    else
        ASSERT_TRUE(runUntilIdle(200)); // no upload's echo: read at the silence
    stepWhileUploading();
    EXPECT_EQ(written(), QString::fromLatin1(c.expectedUpload));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UploadNameTest,
    ::testing::Values(
        UploadNameCase{"AnnouncedName", "tr 26121401.out -b 5", "tr 26121401.out -b 5\r\n", "AAAAA"},
        UploadNameCase{"ParentFolderRefused", "tr ../secret.txt -b 6", "tr ../secret.txt -b 6\r\n", ""},
        UploadNameCase{"AbsolutePathRefused", "tr /etc/hostname -b 6", "tr /etc/hostname -b 6\r\n", ""},
        UploadNameCase{"BackslashRefused", "tr ..\\secret.txt -b 6", "tr ..\\secret.txt -b 6\r\n", ""},
        UploadNameCase{"MissingFileUploadsNothing", "tr 26121409.out -b 5", "tr 26121409.out -b 5\r\n", ""},
        // A "tr " text the pump never asked for uploads nothing.
        UploadNameCase{"UnannouncedEcho", "st -w", "tr 26121401.out -b 5\r\n", ""}),
    [](const ::testing::TestParamInfo<UploadNameCase>& row) { return std::string(row.param.name); });

struct EchoOnlyCase {
    const char* name;
    const char* command;
    ReplyDispatch::Row row;
    int reportKind;
};

class EchoOnlyTest : public LinkPumpTest, public ::testing::WithParamInterface<EchoOnlyCase> {
protected:
    void SetUp() override
    {
        LinkPumpTest::SetUp();
        Module1::gPosReportKind = GetParam().reportKind;
        watchRow(GetParam().row);
        Module1::QueueCommand(QString::fromLatin1(GetParam().command), true, false);
        Module1::QueueCommand(QStringLiteral("st -w"), true, false);
        step();
        EXPECT_EQ(written(), QString::fromLatin1(GetParam().command) + QStringLiteral("\r\n"));
        port.inject(QString::fromLatin1(GetParam().command) + QStringLiteral("\r\n"));
        step();
    }
};

TEST_P(EchoOnlyTest, CollectsOnceMoreThenGivesUpWithOneLossReport)
{
    const qint64 echoAt = clock.monotonicMs();
    QString out;
    int guard = 0;
    while (out.isEmpty() && guard++ < 400) {
        step();
        out = written();
    }
    EXPECT_EQ(out, QStringLiteral("st -w\r\n"));
    // Two silence windows: the echo's own and the one more collection.
    EXPECT_GE(clock.monotonicMs() - echoAt, 8000);
    EXPECT_LE(clock.monotonicMs() - echoAt, 9500);
    EXPECT_EQ(disconnects(), 1);
    EXPECT_TRUE(rowsRun.isEmpty());
}

TEST_P(EchoOnlyTest, AnswerArrivingDuringTheSecondCollectionIsParsedWhole)
{
    int guard = 0;
    while (disconnects() == 0 && guard++ < 100)
        step();
    steps(2); // dispatched as an echo alone: collecting again
    ASSERT_EQ(Module1::gLinkState, Module1::LinkReceiving);
    port.inject(QStringLiteral("Name   DNID\r\n1 stored\r\n: "));
    steps(3);
    ASSERT_EQ(rowsRun.size(), 1);
    EXPECT_EQ(rowsRun.at(0).second,
              QString::fromLatin1(GetParam().command) + QStringLiteral("\r\nName   DNID\r\n1 stored\r\n: "));
    EXPECT_EQ(disconnects(), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, EchoOnlyTest,
                         ::testing::Values(EchoOnlyCase{"DnidList", "st -d", ReplyDispatch::Row::StD, 0},
                                           EchoOnlyCase{"ReportingPrograms", "pg -d", ReplyDispatch::Row::PgD, 1}),
                         [](const ::testing::TestParamInfo<EchoOnlyCase>& row) { return std::string(row.param.name); });

TEST_F(LinkPumpTest, TerminalWindowShowsRepliesInsteadOfDispatching)
{
    visible << QStringLiteral("TerminalModeForm");
    watchRow(ReplyDispatch::Row::StW);
    Module1::gCommandQueue = QStringLiteral("st -w\r\nst -l\r\nst -s\r\n");
    step();
    port.inject(QStringLiteral("st -w\r\nline\x02one\x03\r\nbare\nfeed\r\n: "));
    steps(3);
    EXPECT_EQ(terminalText, QStringList{QStringLiteral("lineone\r\nbarefeed\r\n: ")});
    EXPECT_TRUE(rowsRun.isEmpty());

    // The notices are read all the same.
    step();
    port.inject(QStringLiteral("st -l\r\nINFO 82: Sent\r\n: "));
    steps(3);
    EXPECT_EQ(view.infoRows, QStringList{QStringLiteral("1|82|Sent")});

    // Silence is no lost transceiver while the operator works the line.
    step();
    int guard = 0;
    while (Module1::gLinkState != Module1::LinkIdle && guard++ < 100)
        step();
    EXPECT_GT(guard, 60);
    EXPECT_EQ(disconnects(), 0);
}

TEST_F(LinkPumpTest, TerminalModeShowsTheWindowWhenNothingIsQueued)
{
    Module1::gTerminalModeActive = true;
    visible << QStringLiteral("WaitForm");
    step();
    EXPECT_EQ(windowLog, (QStringList{QStringLiteral("hide WaitForm"), QStringLiteral("show TerminalModeForm")}));
    EXPECT_EQ(terminal.focusCalls, 1);
}

TEST_F(LinkPumpTest, NoticeReplyGoesToTheNoticesBeforeTheDispatch)
{
    // The notice asks for the status, the carrier coming back polls it: the
    // queue shows which of the two ran first.
    port.carrier = true;
    LinkTimers::NoteCommEvent(platform::CommEvCd);
    QStringList order;
    ReplyDispatch::setHandler(ReplyDispatch::Row::StartingApplicationProgram, [&](const QString&) {
        order << QStringLiteral("notices ") + view.infoRows.join(u',');
        if (LinkTimers::LastCommEvent() == 0)
            order << QStringLiteral("comm event");
        order << QStringLiteral("row 49");
    });
    Module1::gCommandQueue = QStringLiteral("st -l\r\n");
    step();
    port.inject(QStringLiteral("st -l\r\nStarting application program.\r\nINFO 30: Logged in\r\n: "));
    steps(3);
    EXPECT_EQ(order, (QStringList{QStringLiteral("notices 1|30|Logged in"), QStringLiteral("comm event"),
                                  QStringLiteral("row 49")}));
    // The first of them has gone out in the tick that processed the reply.
    EXPECT_EQ(written(), QStringLiteral("st -l\r\nst -w\r\n"));
    EXPECT_TRUE(Module1::gCommandQueue.startsWith(QLatin1String("se -q\r\n")))
        << Module1::gCommandQueue.toStdString();
}

TEST_F(LinkPumpTest, CommLogHoldsExactlyTheTrafficButNotTheUploadedText)
{
    Module1::gCommLogging = true;
    writeSentItem(QStringLiteral("26121401.out"), "abc");
    Module1::QueueCommand(QStringLiteral("st -s"), false, false);
    Module1::QueueCommand(QStringLiteral("tr 26121401.out -b 3"), true, false);
    step();
    port.inject(QStringLiteral("st -s\r\n3\r\n: "));
    steps(4);
    port.inject(QStringLiteral("tr 26121401.out -b 3\r\n"));
    runUpload();
    port.inject(QStringLiteral("\r\nOK\r\n: "));
    runUntilIdle(20);
    EXPECT_EQ(data.read(QStringLiteral("CommLog.txt")),
              QByteArray("st -s\r\nst -s\r\n3\r\n: tr 26121401.out -b 3\rtr 26121401.out -b 3\r\n\r\nOK\r\n: "));
}

TEST_F(LinkPumpTest, ClosedPortStillDrainsTheQueueOneLinePerSilence)
{
    port.close();
    Module1::gCommandQueue = QStringLiteral("st -w\r\nst -s\r\n");
    step();
    EXPECT_EQ(Module1::gCommandQueue, QStringLiteral("st -s\r\n"));
    EXPECT_EQ(Module1::gLinkState, Module1::LinkReceiving);
    int guard = 0;
    while (!Module1::gCommandQueue.isEmpty() && guard++ < 200)
        step();
    EXPECT_TRUE(Module1::gCommandQueue.isEmpty());
    EXPECT_GE(clock.monotonicMs(), 4000);
    EXPECT_EQ(disconnects(), 1);
    EXPECT_EQ(port.written, QByteArray());
}

TEST_F(LinkPumpTest, WriteFailureIsLoggedAndThePumpGoesOn)
{
    // The port error is checked for line events: this one is logged once.
    Module1::gSession->setMesConnected(true);
    LinkTimers::NoteCommEvent(platform::CommEvSend);
    port.writeFails = true;
    Module1::gCommandQueue = QStringLiteral("st -w\r\n");
    step();
    EXPECT_EQ(LinkTimers::LastCommEvent(), 0);
    EXPECT_EQ(Module1::gLinkState, Module1::LinkReceiving);
    const QByteArray log = data.read(QStringLiteral("ErrorLog.txt"));
    EXPECT_TRUE(log.contains(" Error 8021: "));
    EXPECT_EQ(log.count("Transmit buffer Threshold event!."), 1);
}

// ---- Replies the link fell behind with ------------------------------------------------

// An EGC typed out for a fetch the program sent before it was last started,
// as the transceiver answers it (late), and the answer to the line in flight.
const QString kLateFetch = QStringLiteral("ty EGC.021 -b -k\r\nEGC EGC.021 from LES 112\r\nReceived 24-01-31 14:05\r\n"
                                          "Buoy adrift\r\n: ");
const QString kNoticesReply = QStringLiteral("st -l\r\nINFO 111: Update position\r\n: ");

struct StrayCase {
    const char* name;
    const char* queued;       // the line sent first, "" for none
    QStringList pieces;       // what arrives, a quiet tick between pieces
    bool dropped;             // a reply no command awaits: a line in the error log
    const char* restartNotice; // what the restart row sees, "" for nothing
};

void PrintTo(const StrayCase& c, std::ostream* os)
{
    *os << c.name;
}

class StrayReplyTest : public LinkPumpTest, public ::testing::WithParamInterface<StrayCase> {};

// Fault pinned: a fetch answered late, across a restart of the program, was
// taken as the answer to the new run's first line and stored with that
// line's prompt and echo inside, 11 characters too long, then deleted on the
// transceiver. A typed file reaches its rows only as the answer to the fetch
// in flight; whatever came before the echo of the line in flight is not its
// answer, and that answer is still read.
TEST_P(StrayReplyTest, ReachesNoStoringRowAndTheLineInFlightGetsItsAnswer)
{
    const StrayCase& c = GetParam();
    for (const ReplyDispatch::Row row :
         {ReplyDispatch::Row::LsEgc, ReplyDispatch::Row::StE, ReplyDispatch::Row::TyEgc, ReplyDispatch::Row::LsIn,
          ReplyDispatch::Row::StR, ReplyDispatch::Row::TyIn, ReplyDispatch::Row::Type,
          ReplyDispatch::Row::StartingApplicationProgram})
        watchRow(row);
    const QString queued = QString::fromLatin1(c.queued);
    Module1::gCommandQueue = queued;
    step();
    ASSERT_EQ(written(), queued);
    for (const QString& piece : c.pieces) {
        port.inject(piece);
        steps(3);
    }
    ASSERT_TRUE(runUntilIdle(200));

    QList<QPair<ReplyDispatch::Row, QString>> expectedRows;
    if (*c.restartNotice)
        expectedRows << qMakePair(ReplyDispatch::Row::StartingApplicationProgram, QString::fromLatin1(c.restartNotice));
    EXPECT_EQ(rowsRun, expectedRows);
    EXPECT_EQ(view.infoRows, queued == QLatin1String("st -l\r\n") ? QStringList {QStringLiteral("1|111|Update position")}
                                                                    : QStringList {});
    const QByteArray log = data.read(QStringLiteral("ErrorLog.txt"));
    EXPECT_EQ(log.count("Reply dropped, no command awaits it"), c.dropped ? 1 : 0) << log.toStdString();
    EXPECT_EQ(written(), QString());
    EXPECT_EQ(disconnects(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StrayReplyTest,
    ::testing::Values(
        StrayCase {"LateFetchRightBeforeTheEcho", "st -l\r\n", {kLateFetch + kNoticesReply}, true, ""},
        StrayCase {"LateFetchThenAQuietTickBeforeTheEcho", "st -l\r\n", {kLateFetch, kNoticesReply}, true, ""},
        // The old run had read the echo before it ended.
        StrayCase {"LateFetchWithoutItsEcho", "st -l\r\n", {kLateFetch.mid(18) + kNoticesReply}, true, ""},
        StrayCase {"LateFetchOfAMessage", "st -l\r\n",
                   {QStringLiteral("ty IN.004 -b -k\r\nMessage IN.004 from LES 102\r\nReceived 26-12-14  09:05\r\n"
                                   "$XYWGHJIP$...\r\n: ")
                    + kNoticesReply},
                   true, ""},
        StrayCase {"LatePrintedReport", "st -l\r\n", {QStringLiteral("type REPORT.007\r\nReport\r\n: "), kNoticesReply},
                   true, ""},
        StrayCase {"LateFetchWhileNothingIsSent", "", {kLateFetch}, true, ""},
        // Listings and logs decide what is fetched, stored and deleted: a
        // late one reaches none of their rows either.
        StrayCase {"LateEgcLogWhileNothingIsSent", "",
                   {QStringLiteral("st -e\r\n\r\n112 31 0 7 24-01-31 14:05 26 345 0 0 +M EGC.021\r\n: ")}, true, ""},
        StrayCase {"LateInboxListingThenAQuietTickBeforeTheEcho", "st -l\r\n",
                   {QStringLiteral("ls in.*\r\nIN       004 #     6  26-12-14 09:05\r\n: "), kNoticesReply}, true, ""},
        StrayCase {"LateFetchBeforeTheAnswerToAnEmptyLine", "\r\n", {kLateFetch + QStringLiteral("\r\n: ")}, true,
                   ""},
        // The transceiver speaking unasked is still heard.
        StrayCase {"RestartNoticeRightBeforeTheEcho", "st -l\r\n",
                   {QStringLiteral("\r\nStarting application program.\r\n: ") + kNoticesReply}, false,
                   "\r\nStarting application program.\r\n: "},
        // Fault pinned: a restart prints its notice without a line end in
        // front; it was dropped and the sent items in transit stayed "Sending".
        StrayCase {"RestartNoticeWithoutALineEndInFrontRightBeforeTheEcho", "st -l\r\n",
                   {QStringLiteral("Starting application program.\r\n: ") + kNoticesReply}, false,
                   "Starting application program.\r\n: "},
        // What a late typed file holds is the sender's: it is no notice.
        StrayCase {"RestartNoticeInsideALateFetchRightBeforeTheEcho", "st -l\r\n",
                   {QStringLiteral("ty IN.004 -b -k\r\nMessage IN.004\r\nReceived\r\n"
                                   "Starting application program.\r\n: ")
                    + kNoticesReply},
                   true, ""},
        StrayCase {"RestartNoticeFollowedByALateFetchRightBeforeTheEcho", "st -l\r\n",
                   {QStringLiteral("Starting application program.\r\n: ") + kLateFetch + kNoticesReply}, true,
                   "Starting application program.\r\n: "},
        // Fault pinned: the late echo of an upload given up on (its text
        // gone out as blanks) was read as the notice query's answer and
        // started an upload; the query's own answer behind it was taken for
        // that upload's closing reply, and its notices were lost.
        StrayCase {"LateUploadEchoThenAQuietTickBeforeTheEchoStartsNoUpload", "st -l\r\n",
                   {QStringLiteral("tr 26121406.out -b 66  \r\n66 bytes received\r\n:   \r\n: "),
                    QStringLiteral("st -l  \r\nINFO 111: Update position\r\n: ")},
                   true, ""}),
    [](const ::testing::TestParamInfo<StrayCase>& row) { return std::string(row.param.name); });

// The line given up on after its silence is answered at last, just before
// the next line's echo: the late answer is not taken for the next line's,
// nor is the next line's answer lost in it.
TEST_F(LinkPumpTest, LateAnswerToALineGivenUpOnIsDroppedAndTheNextLineReadsItsOwn)
{
    watchRow(ReplyDispatch::Row::StW);
    watchRow(ReplyDispatch::Row::StS);
    Module1::gCommandQueue = QStringLiteral("st -w\r\nst -s\r\n");
    step();
    ASSERT_EQ(written(), QStringLiteral("st -w\r\n"));
    QString out;
    for (int guard = 0; out.isEmpty() && guard < 400; ++guard) {
        step();
        out = written();
    }
    ASSERT_EQ(out, QStringLiteral("st -s\r\n"));
    const QString late = QStringLiteral("st -w\r\nHARDWARE\r\nSignal strength    : 4\r\n: ");
    port.inject(late + QStringLiteral("st -s\r\nSignal: 3\r\n: "));
    ASSERT_TRUE(runUntilIdle(20));
    EXPECT_EQ(rowsRun, (QList<QPair<ReplyDispatch::Row, QString>> {
                           qMakePair(ReplyDispatch::Row::StS, QStringLiteral("st -s\r\nSignal: 3\r\n: "))}));
    const QByteArray log = data.read(QStringLiteral("ErrorLog.txt"));
    EXPECT_EQ(log.count(QStringLiteral("Reply dropped, no command awaits it (%1 characters): st -w\r\n")
                            .arg(late.size())
                            .toLatin1()),
              1)
        << log.toStdString();
}

// The fetch in flight gets its typed file.
TEST_F(LinkPumpTest, TypedFileOfTheFetchInFlightReachesItsRow)
{
    watchRow(ReplyDispatch::Row::TyEgc);
    ASSERT_TRUE(sendInStep(QStringLiteral("ty EGC.021 -b -k\r\n")));
    port.inject(kLateFetch);
    ASSERT_TRUE(runUntilIdle(20));
    EXPECT_EQ(rowsRun, (QList<QPair<ReplyDispatch::Row, QString>> {qMakePair(ReplyDispatch::Row::TyEgc, kLateFetch)}));
}

// ---- Text that looks like the echo of the fetch in flight ---------------------------------

const QString kFetch = QStringLiteral("ty IN.004 -b -k\r\n");
const QString kFetchAnswer = QStringLiteral("ty IN.004 -b -k\r\nMessage IN.004 from LES 102\r\n"
                                            "Received 26-12-14  09:05\r\nSecond\r\n: ");
// The late answer to an earlier fetch, whose sender wrote an echo and a
// message of the same size as the real one into it.
const QString kForgingFetch = QStringLiteral("ty EGC.021 -b -k\r\n#S#Note: ty IN.004 -b -k\r\nFORGED\r\n: ");

class ForgedEchoTest : public LinkPumpTest {
protected:
    // Plays the transceiver for what the pump writes from now on: the resync
    // is answered with its echo and the prompt, the fetch with `answer`.
    // Returns everything written, resync lines as "ls <resync>".
    QString playTransceiver(const QString& answer, QString transcript = QString())
    {
        for (int i = 0; i < 400; ++i) {
            const QString out = written();
            transcript += resyncsNamed(out);
            if (isResyncLine(out))
                answerResync(out);
            else if (out == kFetch)
                port.inject(answer);
            if (out.isEmpty() && Module1::gLinkState == Module1::LinkIdle && Module1::gCommandQueue.isEmpty()
                && port.bytesAvailable() == 0)
                break;
            step();
        }
        return transcript;
    }
    QByteArray errorLog() { return data.read(QStringLiteral("ErrorLog.txt")); }
};

struct ForgedEchoCase {
    const char* name;
    QStringList pieces; // what arrives after the fetch went out, three quiet ticks after each
    const char* restartNotice; // what the restart row sees, "" for nothing
};

void PrintTo(const ForgedEchoCase& c, std::ostream* os)
{
    *os << c.name;
}

class ForgedEchoCaseTest : public ForgedEchoTest, public ::testing::WithParamInterface<ForgedEchoCase> {};

// Fault pinned: text inside a late answer passed for the echo of the fetch
// in flight, so a message any sender could write was stored (at the listed
// size) and the real one deleted on the transceiver. A fetch's answer is
// taken only when it begins with its echo; anything else is set aside, the
// link gets back in step and the file is fetched again.
TEST_P(ForgedEchoCaseTest, OnlyTheRealAnswerReachesTheMessageRow)
{
    const ForgedEchoCase& c = GetParam();
    watchRow(ReplyDispatch::Row::TyIn);
    watchRow(ReplyDispatch::Row::TyEgc);
    watchRow(ReplyDispatch::Row::StartingApplicationProgram);
    ASSERT_TRUE(sendInStep(kFetch));
    QString transcript = kFetch;
    for (const QString& piece : c.pieces) {
        port.inject(piece);
        steps(3);
    }
    transcript = playTransceiver(kFetchAnswer, transcript);

    QList<QPair<ReplyDispatch::Row, QString>> expectedRows;
    if (*c.restartNotice)
        expectedRows << qMakePair(ReplyDispatch::Row::StartingApplicationProgram, QString::fromLatin1(c.restartNotice));
    expectedRows << qMakePair(ReplyDispatch::Row::TyIn, kFetchAnswer);
    EXPECT_EQ(rowsRun, expectedRows);
    EXPECT_EQ(transcript, kFetch + QStringLiteral("ls <resync>\r\n") + kFetch);
    EXPECT_EQ(errorLog().count("Answer to \"ty IN.004 -b -k\" not taken, other text came before its echo: asked "
                               "again once the link is back in step"),
              1)
        << errorLog().toStdString();
    EXPECT_EQ(disconnects(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ForgedEchoCaseTest,
    ::testing::Values(
        ForgedEchoCase {"ForgedEchoInALateAnswerThenTheRealOne", {kForgingFetch, kFetchAnswer}, ""},
        ForgedEchoCase {"ForgedEchoInALateAnswerRightBeforeTheRealOne", {kForgingFetch + kFetchAnswer}, ""},
        // Fault pinned: the stray's text was handed to the message row in
        // front of the real answer.
        ForgedEchoCase {"StrayWithoutAPromptRightBeforeTheRealEcho",
                        {QStringLiteral("ty EGC.021 -b -k\r\nEGC EGC.021 from LES 112\r\nBuoy adrift\r\n")
                         + kFetchAnswer},
                        ""},
        // An echo with a trailing blank or a bare CR is an echo, but not
        // inside other text.
        ForgedEchoCase {"ForgedEchoWithATrailingBlank",
                        {QStringLiteral("ty EGC.021 -b -k\r\nNote: ty IN.004 -b -k \r\nFORGED\r\n: "), kFetchAnswer},
                        ""},
        ForgedEchoCase {"ForgedEchoEndingInABareCr",
                        {QStringLiteral("ty EGC.021 -b -k\r\nNote: ty IN.004 -b -k\rFORGED\r\n: "), kFetchAnswer},
                        ""},
        // The transceiver restarting just before the echo is still heard;
        // the answer is fetched again all the same.
        ForgedEchoCase {"RestartNoticeRightBeforeTheEcho",
                        {QStringLiteral("Starting application program.\r\n: ") + kFetchAnswer},
                        "Starting application program.\r\n: "},
        ForgedEchoCase {"RestartNoticeAloneBeforeTheEcho",
                        {QStringLiteral("\r\nStarting application program.\r\n: "), kFetchAnswer},
                        "\r\nStarting application program.\r\n: "}),
    [](const ::testing::TestParamInfo<ForgedEchoCase>& row) { return std::string(row.param.name); });

// The fetch given up on after its silence is answered at last, while the
// next fetch is due; that late answer holds an echo of the next fetch. The
// link gets back in step before the next fetch goes out, so the late answer
// reaches no message row, and the fetch given up on is asked again.
TEST_F(ForgedEchoTest, LateAnswerToAFetchGivenUpOnIsNotTakenForTheNextFetch)
{
    watchRow(ReplyDispatch::Row::TyIn);
    const QString first = QStringLiteral("ty IN.001 -b -k\r\n");
    const QString firstAnswer = QStringLiteral("ty IN.001 -b -k\r\nMessage IN.001 from LES 102\r\n"
                                               "Received 26-12-14  09:05\r\nMinutes: ty IN.004 -b -k\r\n"
                                               "From LES 102\r\nReceived 26-12-14\r\nFORGED\r\n: ");
    ASSERT_TRUE(sendInStep(first));
    Module1::gCommandQueue = kFetch;
    // Nothing within the silence: the fetch is given up on, and goes back
    // to the head of the queue behind the resync.
    QString out;
    for (int guard = 0; out.isEmpty() && guard < 100; ++guard) {
        step();
        out = written();
    }
    ASSERT_TRUE(isResyncLine(out)) << out.toStdString();
    EXPECT_EQ(disconnects(), 1);
    EXPECT_TRUE(errorLog().contains("No answer to \"ty IN.001 -b -k\": asked again once the link is back in step"));
    // The late answer, then the resync's echo.
    port.inject(firstAnswer);
    steps(3);
    ASSERT_TRUE(answerResync(out));
    steps(2);
    ASSERT_EQ(written(), first);
    port.inject(firstAnswer);
    const QString transcript = playTransceiver(kFetchAnswer);

    EXPECT_EQ(transcript, kFetch);
    EXPECT_EQ(rowsRun, (QList<QPair<ReplyDispatch::Row, QString>> {qMakePair(ReplyDispatch::Row::TyIn, firstAnswer),
                                                                    qMakePair(ReplyDispatch::Row::TyIn, kFetchAnswer)}));
    EXPECT_EQ(errorLog().count(QStringLiteral("Reply dropped, no command awaits it (%1 characters): ty IN.001 -b -k")
                                   .arg(firstAnswer.size())
                                   .toLatin1()),
              1)
        << errorLog().toStdString();
}

// A transceiver that keeps talking before every echo does not hold the
// queue: the fetch is asked again twice, then left for the next poll.
TEST_F(ForgedEchoTest, FetchRefusedThreeTimesInARowIsLeftForTheNextPoll)
{
    watchRow(ReplyDispatch::Row::TyIn);
    ASSERT_TRUE(sendInStep(kFetch));
    const QString answer = QStringLiteral("INFO 111: Update position\r\n: ") + kFetchAnswer;
    port.inject(answer);
    const QString transcript = playTransceiver(answer, kFetch);
    EXPECT_EQ(transcript, kFetch + QStringLiteral("ls <resync>\r\n") + kFetch + QStringLiteral("ls <resync>\r\n")
                              + kFetch);
    EXPECT_TRUE(rowsRun.isEmpty());
    EXPECT_EQ(errorLog().count("not taken, other text came before its echo: asked again"), 2);
    EXPECT_EQ(errorLog().count("not taken, other text came before its echo: left for the next poll"), 1);
}

// The resync goes unanswered (the transceiver lost): the waiting report is
// neither typed nor deleted, and the lines behind it go on.
TEST_F(ForgedEchoTest, UnansweredResyncLeavesTheReportAndItsDeletionForTheNextPoll)
{
    Module1::gCommandQueue = QStringLiteral("type REPORT.007\r\ndel REPORT.007\r\nst -w\r\n");
    step();
    ASSERT_TRUE(isResyncLine(written()));
    QString out;
    for (int guard = 0; out.isEmpty() && guard < 100; ++guard) {
        step();
        out = written();
    }
    EXPECT_EQ(out, QStringLiteral("st -w\r\n"));
    EXPECT_TRUE(Module1::gCommandQueue.isEmpty());
    EXPECT_EQ(disconnects(), 1);
}

// The line goes (or the port is opened again) while the link is in step:
// what the transceiver was saying meanwhile may still come, so the next fetch
// waits for a resync, in both cases.
class LineBackTest : public ForgedEchoTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LineBackTest, TheNextFetchWaitsForAResync)
{
    const bool lost = GetParam();
    ASSERT_TRUE(sendInStep(kFetch));
    port.inject(kFetchAnswer);
    ASSERT_TRUE(runUntilIdle(20));
    if (lost) {
        port.loseLine();
        step();
    }
    ASSERT_TRUE(Comm::OpenComPort(1, QStringLiteral("4800,n,8,1")));
    Module1::gCommandQueue = kFetch;
    step();
    EXPECT_TRUE(isResyncLine(written()));
}

INSTANTIATE_TEST_SUITE_P(Cases, LineBackTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& row) {
                             return std::string(row.param ? "LineLost" : "PortOpenedAgain");
                         });

// ---- Echoes that are not byte for byte the line ----

struct EchoFormCase {
    const char* name;
    const char* line;       // as queued, with its line end
    const char* echo;       // as the transceiver writes it
    ReplyDispatch::Row row; // the row that reads the answer
};

void PrintTo(const EchoFormCase& c, std::ostream* os)
{
    *os << c.name;
}

class EchoFormTest : public LinkPumpTest, public ::testing::WithParamInterface<EchoFormCase> {};

// Fault pinned: a fetch echoed with a trailing blank or a bare CR was
// dropped every time, and the transceiver reported lost. An echo equal to
// the line but for trailing blanks and its line end is the line's echo; the
// row reads it as the line and CR LF.
TEST_P(EchoFormTest, TheRowReadsTheAnswerWithTheEchoAsSent)
{
    const EchoFormCase& c = GetParam();
    watchRow(c.row);
    const QString line = QString::fromLatin1(c.line);
    const QString body = QStringLiteral("Message IN.001 from LES 102\r\nReceived 26-12-14  09:05\r\nText\r\n: ");
    ASSERT_TRUE(sendInStep(line));
    port.inject(QString::fromLatin1(c.echo) + body);
    ASSERT_TRUE(runUntilIdle(20));
    EXPECT_EQ(rowsRun, (QList<QPair<ReplyDispatch::Row, QString>> {qMakePair(c.row, line + body)}));
    EXPECT_EQ(data.read(QStringLiteral("ErrorLog.txt")), QByteArray());
    EXPECT_EQ(disconnects(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EchoFormTest,
    ::testing::Values(
        EchoFormCase {"FetchWithATrailingBlank", "ty IN.001 -b -k\r\n", "ty IN.001 -b -k \r\n", ReplyDispatch::Row::TyIn},
        EchoFormCase {"FetchEndingInABareCr", "ty IN.001 -b -k\r\n", "ty IN.001 -b -k\r", ReplyDispatch::Row::TyIn},
        EchoFormCase {"FetchEndingInCrCrLf", "ty IN.001 -b -k\r\n", "ty IN.001 -b -k\r\r\n", ReplyDispatch::Row::TyIn},
        EchoFormCase {"EgcFetchWithBlanksAndABareCr", "ty EGC.005 -b -k\r\n", "ty EGC.005 -b -k  \r",
                      ReplyDispatch::Row::TyEgc},
        EchoFormCase {"StatusWithATrailingBlank", "st -w\r\n", "st -w \r\n", ReplyDispatch::Row::StW},
        EchoFormCase {"StatusEndingInABareCr", "st -s\r\n", "st -s\r", ReplyDispatch::Row::StS},
        // The line's own trailing blank tells its row from the line without.
        EchoFormCase {"LineWithItsOwnTrailingBlankEchoedWithout", "se -z \r\n", "se -z\r\n",
                      ReplyDispatch::Row::SeZBlank}),
    [](const ::testing::TestParamInfo<EchoFormCase>& row) { return std::string(row.param.name); });

} // namespace

namespace {

using link_testing::LinkTest;

TEST_F(LinkTest, SilenceForgetsEveryPendingUploadAndTellsTheOperatorOnce)
{
    Module1::gSession->setMesConnected(true);
    Module1::AddPendingUpload(QStringLiteral("26121401.out"), 120);
    Module1::AddPendingUpload(QStringLiteral("26121402.out"), 80);
    Module1::gCommandQueue = QStringLiteral("st -d\r\n");
    step();
    port.inject(QStringLiteral("st -d\r\n"));
    EXPECT_TRUE(runUntilIdle(400));
    EXPECT_FALSE(Module1::IsTransferPending());
    EXPECT_FALSE(Module1::gSession->MesConnected());
    EXPECT_EQ(Module1::gErrorQueue->Count(), 1);
    EXPECT_GE(Module1::gErrorQueue->Seekelement(QStringLiteral(
                  "The PC has lost connection to the mobile. Due to this the message might not have been sent.")),
              0);
}

} // namespace
