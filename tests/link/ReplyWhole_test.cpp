// When a reply is whole and whose it is, as the transceiver's bytes show it:
// a typed file against its listed size, the restart notice wherever the
// transceiver prints it (and where a message's text holds it), a reply cut
// by a restart, by silence or by the port opened again, an echo ending in a
// bare CR, text that arrives while no line with an echo is in flight, and a
// copy behind other text before its echo or late.
#include "CountingSentItems.h"
#include "LinkFixture.h"

#include "link/Comm.h"
#include "link/ReplyEcho.h"
#include "link/ReplyWholeState.h"
#include "link/SendNotices.h"

#include <QDir>
#include <QRegularExpression>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace {

using link_testing::LinkTest;
using testing_support::isResyncLine;
using testing_support::resyncsNamed;
using Row = ReplyDispatch::Row;
using RowsRun = QList<QPair<Row, QString>>;

const QString kNotice = QStringLiteral("Starting application program.");
const QString kFetch = QStringLiteral("ty IN.001 -b -k\r\n");
const QString kHeaders = QStringLiteral("Message IN.001 from LES 102\r\nReceived 26-12-14  09:05\r\n");
// The message as the transceiver lists and types it: 44 characters.
const QString kText = QStringLiteral("ETA Thursday 1600 UTC, pilot ordered\r\nMaster");
const QString kWhole = kFetch + kHeaders + kText + QStringLiteral("\r\n: ");

// "ls in.*" answered with IN.001 at `size` characters.
QString inboxListing(int size)
{
    return QStringLiteral("ls in.*\r\nIN       001     %1  26-12-14 09:05\r\n: ").arg(size, 5);
}

class ReplyWholeTest : public LinkTest {
protected:
    void SetUp() override
    {
        LinkTest::SetUp();
        for (const Row row : {Row::TyIn, Row::StartingApplicationProgram, Row::StR, Row::StW, Row::SeP})
            ReplyDispatch::setHandler(row, [this, row](const QString& reply) { rowsRun << qMakePair(row, reply); });
    }
    // The fetch in flight left unanswered: steps until the resync line the
    // silence brings goes out (asking for the fetch again while idle), and
    // returns it.
    QString resyncAfterUnansweredFetch()
    {
        QString resync;
        for (int i = 0; i < 400 && !isResyncLine(resync); ++i) {
            step();
            resync = written();
            if (resync.isEmpty() && Module1::gLinkState == Module1::LinkIdle && Module1::gCommandQueue.isEmpty())
                Module1::gCommandQueue = kFetch;
        }
        return resync;
    }
    // The queue holds `line` alone and it goes out; true when only it was
    // written.
    bool writesAlone(const QString& line)
    {
        Module1::gCommandQueue = line;
        step();
        return written() == line;
    }
    // The send line `tx` written and echoed whole, the prompt behind it.
    void sendEchoedWhole(const QString& tx)
    {
        ASSERT_TRUE(writesAlone(tx));
        port.inject(tx + QStringLiteral(": "));
        ASSERT_TRUE(runUntilIdle(20));
    }
    static inline const QString kNoticeQuery = QStringLiteral("st -l\r\n");

    // The inbox listing taken, with IN.001 at `size` characters.
    void list(int size)
    {
        ASSERT_TRUE(sendInStep(QStringLiteral("ls in.*\r\n")));
        port.inject(inboxListing(size));
        ASSERT_TRUE(runUntilIdle(20));
        Module1::gSession->setProcessingMsgs(false);
    }
    // Plays the transceiver until the link rests: the resync with its echo
    // and the prompt, `line` with the next of `answers`. Returns everything
    // written, resync lines as "ls <resync>".
    QString playTransceiver(const QString& line, QStringList answers, QString transcript = QString())
    {
        for (int i = 0; i < 600; ++i) {
            const QString out = written();
            transcript += resyncsNamed(out);
            if (isResyncLine(out))
                answerResync(out);
            else if (out == line && !answers.isEmpty())
                port.inject(answers.takeFirst());
            if (out.isEmpty() && Module1::gLinkState == Module1::LinkIdle && Module1::gCommandQueue.isEmpty()
                && port.bytesAvailable() == 0)
                break;
            step();
        }
        return transcript;
    }
    QByteArray errorLog() { return data.read(QStringLiteral("ErrorLog.txt")); }
    // The restart row with `restart`, then the message row with `stored`;
    // an empty text: that row did not run.
    static RowsRun restartThenStored(const QString& restart, const QString& stored)
    {
        RowsRun rows;
        if (!restart.isEmpty())
            rows << qMakePair(Row::StartingApplicationProgram, restart);
        if (!stored.isEmpty())
            rows << qMakePair(Row::TyIn, stored);
        return rows;
    }

    RowsRun rowsRun;
};

// ---- A typed file against its listed size ----------------------------------------

struct TypedFileCase {
    const char* name;
    int listedSize;
    // What arrives after the fetch, `pauseTicks` ticks after each piece.
    QStringList pieces;
    int pauseTicks;
    // How the transceiver answers each fetch of the file after the first.
    QStringList refetches;
    // What the restart row reads, "" for nothing.
    QString restart;
    // What the message row reads, "" for nothing.
    QString stored;
    // The lines written from the first fetch on.
    QString transcript;
    int disconnects;
    // A send went out before the first fetch and another after the copy was
    // taken, and a whole answer to "st -l" named only one: whether the
    // older one is in doubt (no naming notice is its own by the order).
    // Not set: no send went out.
    std::optional<bool> sendBeforeInDoubt = std::nullopt;
};

void PrintTo(const TypedFileCase& c, std::ostream* os)
{
    *os << c.name;
}

class TypedFileTest : public ReplyWholeTest, public ::testing::WithParamInterface<TypedFileCase> {};

TEST_P(TypedFileTest, IsTakenOnlyWholeAndTheNoticeActsOnlyWhereTheTransceiverPrintedIt)
{
    const TypedFileCase& c = GetParam();
    list(c.listedSize);
    rowsRun.clear();
    const QString before = QStringLiteral("26121400.out");
    const QString after = QStringLiteral("26121401.out");
    if (c.sendBeforeInDoubt)
        SendNotices::lineSent(QStringLiteral("tx ") + before + QStringLiteral(" -c 102 -s 0 -t 0 -l 6 -n -v"));
    ASSERT_TRUE(sendInStep(kFetch));
    for (const QString& piece : c.pieces) {
        port.inject(piece);
        steps(c.pauseTicks);
    }
    const QString transcript = playTransceiver(kFetch, c.refetches, kFetch);

    EXPECT_EQ(rowsRun, restartThenStored(c.restart, c.stored));
    EXPECT_EQ(transcript, c.transcript);
    EXPECT_EQ(disconnects(), c.disconnects);
    if (c.sendBeforeInDoubt) {
        SendNotices::lineSent(QStringLiteral("tx ") + after + QStringLiteral(" -c 102 -s 0 -t 0 -l 6 -n -v"));
        SendNotices::lineSent(QStringLiteral("st -l"));
        SendNotices::answerNamesOnly(1);
        EXPECT_EQ(SendNotices::uncertain().contains(before), *c.sendBeforeInDoubt);
        EXPECT_FALSE(SendNotices::uncertain().contains(after));
    }
}

const QString kAgain = kFetch + QStringLiteral("ls <resync>\r\n") + kFetch;
// A message whose own text holds a prompt and the restart notice.
const QString kTextWithNotice = QStringLiteral("Note\r\n: ") + kNotice + QStringLiteral("\r\n: and more");
const QString kWholeWithNotice = kFetch + kHeaders + kTextWithNotice + QStringLiteral("\r\n: ");
// The restart cut the file where its missing bytes would have been: the copy
// has the listed size.
const QString kCutCopyOfListedSize =
    kFetch + kHeaders + kText.left(kText.size() - kNotice.size()) + kNotice + QStringLiteral("\r\n: ");
// An echo ending CR CR LF: read as a bare CR, the first header line is empty
// and the text starts a line early ("Received ..."). This text holds a
// prompt where that reading reaches the listed size.
const QString kFetchCrCrLf = QStringLiteral("ty IN.001 -b -k\r\r\n");
const QString kTextWithPrompt = QStringLiteral("Position report follows\r\n: ") + QString(22, QLatin1Char('Y'));
const QString kWholeWithPrompt = kFetchCrCrLf + kHeaders + kTextWithPrompt + QStringLiteral("\r\n: ");
const QString kUpToThePrompt = kFetchCrCrLf + kHeaders + QStringLiteral("Position report follows\r\n: ");
// A message whose text holds the restart notice's words inside a line.
const QString kTextWithNoticeWords =
    QStringLiteral("#15 ") + kNotice + QStringLiteral("x\r\n> NAVAREA I 123 Pilot ordered 0630");
const QString kWholeWithNoticeWords = kFetch + kHeaders + kTextWithNoticeWords + QStringLiteral("\r\n: ");
// A message whose text ends in the restart notice and a prompt.
const QString kTextEndingInNoticeAndPrompt = QStringLiteral("Pilot ordered 0630") + kNotice + QStringLiteral("\r\n: ");
const QString kWholeEndingInNotice = kFetch + kHeaders + kTextEndingInNoticeAndPrompt + QStringLiteral("\r\n: ");
// A message that holds the notice's words, then as many characters more.
const QString kTextWordsThenTail =
    QStringLiteral("#13 ") + kNotice + QStringLiteral("\r\n: x") + QString(kNotice.size(), QLatin1Char('Y'));
const QString kWholeWordsThenTail = kFetch + kHeaders + kTextWordsThenTail + QStringLiteral("\r\n: ");
// A message whose text ends in the notice's words, a line before them.
const QString kTextLineThenNotice = QStringLiteral("#11 Buoy adrift 55N 012E, pilot ordered 0630\r\n") + kNotice;
const QString kWholeLineThenNotice = kFetch + kHeaders + kTextLineThenNotice + QStringLiteral("\r\n: ");
// A message whose text, after a prompt, holds the restart notice.
// A message whose text holds the restart notice, its line end and a prompt,
// then a few characters more.
const QString kTextNoticeThenShortLine = QStringLiteral("#12 ") + kNotice + QStringLiteral("\r\n: Cargox");
const QString kWholeNoticeThenShortLine = kFetch + kHeaders + kTextNoticeThenShortLine + QStringLiteral("\r\n: ");
const QString kTextNoticeAfterPause =
    QStringLiteral("Dear operator\r\n: ") + kNotice + QStringLiteral("\r\n: please call the office");
// A message whose text ends in a prompt on a line of its own, then the
// restart notice's words.
const QString kTextPromptThenNotice = QStringLiteral("#7 Pilot ordered 0630\r\n> \r\n: ") + kNotice;
const QString kWholePromptThenNotice = kFetch + kHeaders + kTextPromptThenNotice + QStringLiteral("\r\n: ");
// A message whose text holds the restart notice, its line end and a prompt,
// then 20 characters: as many as the "Received" header line and two more.
const QString kTextNoticeThenTail = QStringLiteral("#16 ") + kNotice + QStringLiteral("\r\n: Pilot ordered 0630 Y");
const QString kWholeNoticeThenTail = kFetchCrCrLf + kHeaders + kTextNoticeThenTail + QStringLiteral("\r\n: ");

INSTANTIATE_TEST_SUITE_P(
    Cases, TypedFileTest,
    ::testing::Values(
        TypedFileCase {"WholeFileInOnePiece", int(kText.size()), {kWhole}, 3, {}, "", kWhole, kFetch, 0},
        // Fault pinned: the notice in the same read right after the file was
        // lost, and the items in transit stayed "Sending".
        TypedFileCase {"NoticeRightAfterTheFileInTheSameRead",
                       int(kText.size()),
                       {kWhole + kNotice + QStringLiteral("\r\n: ")},
                       3,
                       {},
                       kNotice + QStringLiteral("\r\n: "),
                       kWhole,
                       kFetch,
                       0},
        // Fault pinned: the reply was taken as ended at the prompt in the
        // text, and the notice in the rest cleared every item in transit.
        TypedFileCase {"PauseAtAPromptInsideTheTextBeforeANoticeInIt",
                       int(kTextWithNotice.size()),
                       {kWholeWithNotice.left(kFetch.size() + kHeaders.size() + 8),
                        kWholeWithNotice.mid(kFetch.size() + kHeaders.size() + 8)},
                       10,
                       {kWholeWithNotice},
                       "",
                       kWholeWithNotice,
                       kAgain,
                       0},
        // The transceiver restarted while typing: the notice it printed acts,
        // the cut copy is not stored, and the file is fetched again.
        TypedFileCase {"RestartCutsTheFileShort",
                       int(kText.size()),
                       {kFetch + kHeaders + QStringLiteral("ETA Th\r\n") + kNotice + QStringLiteral("\r\n: ")},
                       3,
                       {kWhole},
                       kNotice + QStringLiteral("\r\n: "),
                       kWhole,
                       kAgain,
                       0},
        TypedFileCase {"RestartCutsTheHeaders",
                       int(kText.size()),
                       {kFetch + kHeaders.left(34) + kNotice + QStringLiteral("\r\n: ")},
                       3,
                       {kWhole},
                       kNotice + QStringLiteral("\r\n: "),
                       kWhole,
                       kAgain,
                       0},
        // Fault pinned: the copy cut by a restart held the notice's words
        // of its own text first; only that first one was looked at, so the
        // transceiver's notice at its end was not acted on once silence
        // followed, and the messages in transit kept their state.
        TypedFileCase {"RestartAfterTheMessagesOwnNoticeWordsActs",
                       int(kTextWithNoticeWords.size()),
                       {kFetch + kHeaders + QStringLiteral("#15 ") + kNotice + QStringLiteral("x\r\n>") + kNotice
                        + QStringLiteral("\r\n: ")},
                       100,
                       {kWholeWithNoticeWords, kWholeWithNoticeWords},
                       kNotice + QStringLiteral("\r\n: "),
                       kWholeWithNoticeWords,
                       kAgain + QStringLiteral("ls <resync>\r\n") + kFetch,
                       0},
        // Fault pinned: the cut copy had the listed size and was stored in
        // place of the message, which was then deleted.
        TypedFileCase {"RestartCopyOfTheListedSize",
                       int(kText.size()),
                       {kCutCopyOfListedSize},
                       3,
                       {kWhole},
                       kNotice + QStringLiteral("\r\n: "),
                       kWhole,
                       kAgain,
                       0},
        TypedFileCase {"CopyThatHoldsTheNoticeTwiceTheSameIsStored",
                       int(kTextWithNotice.size()),
                       {kWholeWithNotice},
                       3,
                       {kWholeWithNotice},
                       "",
                       kWholeWithNotice,
                       kAgain,
                       0},
        // Fault pinned: a bare-CR echo before an empty first line was read as
        // one ending CR CR LF, and the text started a line late. Either end
        // of such an echo is a guess, so the copy is taken when a second
        // fetch gives the same bytes.
        TypedFileCase {"BareCrEchoBeforeAnEmptyFirstLine",
                       4,
                       {QStringLiteral("ty IN.001 -b -k\r\r\nReceived 26-12-14  09:05\r\nText\r\n: ")},
                       3,
                       {QStringLiteral("ty IN.001 -b -k\r\r\nReceived 26-12-14  09:05\r\nText\r\n: ")},
                       "",
                       QStringLiteral("ty IN.001 -b -k\r\n\r\nReceived 26-12-14  09:05\r\nText\r\n: "),
                       kAgain,
                       0},
        TypedFileCase {"CrCrLfEchoStillReadAsOneOnceASecondFetchAgrees",
                       int(kText.size()),
                       {QStringLiteral("ty IN.001 -b -k\r\r\n") + kHeaders + kText + QStringLiteral("\r\n: ")},
                       3,
                       {QStringLiteral("ty IN.001 -b -k\r\r\n") + kHeaders + kText + QStringLiteral("\r\n: ")},
                       "",
                       kWhole,
                       kAgain,
                       0},
        // Fault pinned: read by the bare-CR end of its echo, the copy cut
        // at a pause after the prompt in the text had the listed size; it
        // was stored in place of the message and the rest was dropped.
        TypedFileCase {"CrCrLfEchoReadAsABareCrGaveTheListedSizeAtAPause",
                       int(kTextWithPrompt.size()),
                       {kUpToThePrompt, kWholeWithPrompt.mid(kUpToThePrompt.size())},
                       3,
                       {kWholeWithPrompt},
                       "",
                       kFetch + kHeaders + kTextWithPrompt + QStringLiteral("\r\n: "),
                       kAgain,
                       0},
        // Fault pinned: the rest of a copy that a 6 s pause cut short came
        // as text of its own, and the notice in it cleared every item in
        // transit.
        TypedFileCase {"RestOfACopyCutByALongPauseIsNoNotice",
                       int(kTextNoticeAfterPause.size()),
                       {kFetch + kHeaders + QStringLiteral("Dear operator\r\n: "),
                        kNotice + QStringLiteral("\r\n: please call the office\r\n: ")},
                       100,
                       {},
                       "",
                       kFetch + kHeaders + QStringLiteral("Dear operator\r\n: "),
                       kFetch,
                       0},
        // Fault pinned: the notice and prompt in a message's text, right
        // before a long pause, were taken for a restart that cut the copy
        // short, and cleared every item in transit; the rest of the text
        // that came after the pause says they were the message's.
        TypedFileCase {"NoticeRightBeforeALongPauseInTheTextIsNoRestart",
                       int(kTextNoticeAfterPause.size()),
                       {kFetch + kHeaders + QStringLiteral("Dear operator\r\n: ") + kNotice + QStringLiteral("\r\n: "),
                        QStringLiteral("please call the office\r\n: ")},
                       100,
                       {},
                       "",
                       "",
                       kFetch + QStringLiteral("ls <resync>\r\n"),
                       1},
        // Fault pinned: a copy read by one of two ends of its echo, fetched
        // again to compare, came cut by a restart whose notice made up the
        // listed size: the notice was only kept to compare with a third
        // copy, and was lost when another file's copy took its place.
        TypedFileCase {"RestartCopyOfTheListedSizeAfterACopyReadByTwoEchoEndsActsAtOnce",
                       int(kText.size()),
                       {kFetchCrCrLf + kHeaders + kText + QStringLiteral("\r\n: ")},
                       3,
                       {kFetchCrCrLf + kHeaders + kText.left(kText.size() - kNotice.size()) + kNotice
                        + QStringLiteral("\r\n: ")},
                       kNotice + QStringLiteral("\r\n: "),
                       "",
                       kAgain + QStringLiteral("ls <resync>\r\n") + kFetch,
                       1},
        // Bytes lost from the text, the restart's notice right after it
        // made up the listed size: the notice past the listed text is the
        // transceiver's and acts at once, not only once a second fetch
        // differs (a second fetch cut as well left it unheard).
        TypedFileCase {"NoticePastTheListedSizeOfACopyThatLostBytes",
                       int(kText.size()),
                       {kFetch + kHeaders + kText.mid(10) + QStringLiteral("\r\n: "), kNotice + QStringLiteral("\r\n: ")},
                       3,
                       {kWhole},
                       kNotice + QStringLiteral("\r\n: "),
                       kWhole,
                       kAgain,
                       0},
        // Fault pinned: the echo lost its line feed ("\r\r"), the copy
        // was read from a line early at the listed size, stored wrong and
        // the file deleted. Such a copy is fetched again; the clean one is
        // taken.
        TypedFileCase {"EchoThatLostItsLineFeedIsFetchedAgain",
                       int(kText.size()),
                       {QStringLiteral("ty IN.001 -b -k\r\r") + kHeaders + kText + QStringLiteral("\r\n: ")},
                       3,
                       {kWhole},
                       "",
                       kWhole,
                       kAgain,
                       0},
        // Fault pinned: a copy fetched again to compare, as it held the
        // notice's words, was cut by a restart whose notice made up the
        // listed size exactly and closed it; the next copy agreed with it up
        // to that notice and went on otherwise, yet held the words elsewhere,
        // so the restart never acted. The restart acts at the cut copy, and
        // the next copy, agreeing with the first, is stored.
        TypedFileCase {"RestartCopyOfTheListedSizeAfterTheMessagesOwnNoticeWordsActs",
                       int(kTextWordsThenTail.size()),
                       {kWholeWordsThenTail},
                       3,
                       {kFetch + kHeaders + kTextWordsThenTail.left(kTextWordsThenTail.size() - kNotice.size()) + kNotice
                            + QStringLiteral("\r\n: "),
                        kWholeWordsThenTail},
                       kNotice + QStringLiteral("\r\n: "),
                       kWholeWordsThenTail,
                       kAgain + QStringLiteral("ls <resync>\r\n") + kFetch,
                       0},
        // Fault pinned: a copy cut by a restart, a second restart's notice
        // right behind the first making up the listed size; the next copy,
        // the same up to the first notice and going on otherwise, held the
        // words at its end, and neither restart acted.
        TypedFileCase {"TwoRestartsMakingUpTheListedSizeBeforeTheMessagesOwnNoticeWordsAct",
                       int(kTextLineThenNotice.size()),
                       {kFetch + kHeaders + kTextLineThenNotice.left(kTextLineThenNotice.size() - 2 * kNotice.size() - 4)
                        + kNotice + QStringLiteral("\r\n: ") + kNotice + QStringLiteral("\r\n: ")},
                       3,
                       {kWholeLineThenNotice, kWholeLineThenNotice},
                       kNotice + QStringLiteral("\r\n: ") + kNotice + QStringLiteral("\r\n: "),
                       kWholeLineThenNotice,
                       kAgain + QStringLiteral("ls <resync>\r\n") + kFetch,
                       0},
        TypedFileCase {"MessageWithoutAFinalLineEnd",
                       6,
                       {kFetch + kHeaders + QStringLiteral("Master\r\n: ")},
                       3,
                       {},
                       "",
                       kFetch + kHeaders + QStringLiteral("Master\r\n: "),
                       kFetch,
                       0},
        // Fault pinned: a text that ends in the restart notice and a prompt
        // came whole, only the line feed and prompt closing it were lost;
        // no rest came after the silence, so its words were taken for a
        // restart that cut the copy and cleared every item in transit. The
        // whole copy fetched again holds them at that place.
        TypedFileCase {"TextEndingInTheNoticeWhoseCloseWasLostTakenForARestart",
                       int(kTextEndingInNoticeAndPrompt.size()),
                       {kFetch + kHeaders + kTextEndingInNoticeAndPrompt + QStringLiteral("\r")},
                       100,
                       {kWholeEndingInNotice, kWholeEndingInNotice},
                       "",
                       kWholeEndingInNotice,
                       kAgain + QStringLiteral("ls <resync>\r\n") + kFetch,
                       1},
        // Fault pinned: the same for a text that ends in the notice's
        // words at its listed size, its closing line end short of its CR
        // ("\n: "): taken for a restart that cut the copy, it cleared every
        // item in transit. The whole copy fetched again holds the words at
        // that place.
        TypedFileCase {"TextEndingInTheNoticeWordsWhoseCloseLostItsCrTakenForARestart",
                       int(kTextEndingInNoticeAndPrompt.size() - 4),
                       {kFetch + kHeaders + kTextEndingInNoticeAndPrompt.chopped(4) + QStringLiteral("\n: ")},
                       100,
                       {kWholeEndingInNotice.left(kWholeEndingInNotice.size() - 8) + QStringLiteral("\r\n: "),
                        kWholeEndingInNotice.left(kWholeEndingInNotice.size() - 8) + QStringLiteral("\r\n: ")},
                       "",
                       kWholeEndingInNotice.left(kWholeEndingInNotice.size() - 8) + QStringLiteral("\r\n: "),
                       kAgain + QStringLiteral("ls <resync>\r\n") + kFetch,
                       0},
        // Fault pinned: the same with the closing line end lost whole, the
        // prompt glued to the notice's words (": "): taken for a restart
        // that cut the copy, it cleared every item in transit.
        TypedFileCase {"TextEndingInTheNoticeWordsWhoseCloseLostItsLineEndTakenForARestart",
                       int(kTextEndingInNoticeAndPrompt.size() - 4),
                       {kFetch + kHeaders + kTextEndingInNoticeAndPrompt.chopped(4) + QStringLiteral(": ")},
                       100,
                       {kWholeEndingInNotice.left(kWholeEndingInNotice.size() - 8) + QStringLiteral("\r\n: "),
                        kWholeEndingInNotice.left(kWholeEndingInNotice.size() - 8) + QStringLiteral("\r\n: ")},
                       "",
                       kWholeEndingInNotice.left(kWholeEndingInNotice.size() - 8) + QStringLiteral("\r\n: "),
                       kAgain + QStringLiteral("ls <resync>\r\n") + kFetch,
                       0},
        // Fault pinned: the same for a text that ends in the notice's
        // words at its listed size, its closing line end whole and the
        // prompt behind it lost: no rest came, so the words were taken for
        // a restart that cut the copy and cleared every item in transit.
        // The whole copy fetched again holds the words at that place.
        TypedFileCase {"TextEndingInTheNoticeWordsWhosePromptWasLostTakenForARestart",
                       int(kTextEndingInNoticeAndPrompt.size() - 4),
                       {kFetch + kHeaders + kTextEndingInNoticeAndPrompt.chopped(4) + QStringLiteral("\r\n")},
                       100,
                       {kWholeEndingInNotice.left(kWholeEndingInNotice.size() - 8) + QStringLiteral("\r\n: "),
                        kWholeEndingInNotice.left(kWholeEndingInNotice.size() - 8) + QStringLiteral("\r\n: ")},
                       "",
                       kWholeEndingInNotice.left(kWholeEndingInNotice.size() - 8) + QStringLiteral("\r\n: "),
                       kAgain + QStringLiteral("ls <resync>\r\n") + kFetch,
                       1},
        // The restart's notice, with no prompt, made up the listed size:
        // its line end stands past the listed text, so it is the
        // transceiver's and acts when no rest comes, whatever end the echo
        // of the next fetch has.
        TypedFileCase {"RestartNoticeMakingUpTheListedSizeWithoutAPromptActs",
                       int(kText.size()),
                       {kCutCopyOfListedSize.chopped(2)},
                       100,
                       {kFetchCrCrLf + kHeaders + kText + QStringLiteral("\r\n: "),
                        kFetchCrCrLf + kHeaders + kText + QStringLiteral("\r\n: ")},
                       kNotice + QStringLiteral("\r\n"),
                       kWhole,
                       kAgain + QStringLiteral("ls <resync>\r\n") + kFetch,
                       1},
        // Fault pinned: a text that ends in the notice's words and a prompt
        // lost that prompt ("\r\n\r\n: "), the transceiver's prompt closing
        // the copy short of its size: taken for a restart that cut the copy,
        // it cleared a delivered message. A restart's notice has one line
        // end before its prompt; the copy is short only: its row checks the
        // size and fetches it again.
        TypedFileCase {"TextEndingInTheNoticeWordsWhosePromptWasLostBeforeTheCloseTakenForARestart",
                       int(kTextEndingInNoticeAndPrompt.size()),
                       {kFetch + kHeaders + kTextEndingInNoticeAndPrompt.chopped(2) + QStringLiteral("\r\n: ")},
                       3,
                       {},
                       "",
                       kFetch + kHeaders + kTextEndingInNoticeAndPrompt.chopped(2) + QStringLiteral("\r\n: "),
                       kFetch,
                       0},
        // Fault pinned: the listing line lost bytes from the file's size
        // ("61" read "1"); the whole copy of a text ending in the notice's
        // words ran past that size before them and was taken for a restart,
        // which cleared a delivered message. No restart cuts a copy past
        // the file's text: the copy is fetched again to compare, as one
        // holding the words, and taken when the next agrees.
        TypedFileCase {"ListedSizeMisreadShortCopyEndingInTheNoticeWordsTakenForARestart",
                       1,
                       {kFetch + kHeaders + QStringLiteral("Cargo\r\n") + kNotice + QStringLiteral("\r\n: ")},
                       3,
                       {kFetch + kHeaders + QStringLiteral("Cargo\r\n") + kNotice + QStringLiteral("\r\n: ")},
                       "",
                       kFetch + kHeaders + QStringLiteral("Cargo\r\n") + kNotice + QStringLiteral("\r\n: "),
                       kAgain,
                       0},
        // Fault pinned: a text ending in the notice's words lost two bytes
        // inside it on the line, so its closing line end and prompt ran
        // past the listed size: taken at once for a restart, it cleared
        // every item in transit. What came before the words can have come
        // of the whole copy fetched again only up to its words: they are
        // the message's.
        TypedFileCase {"TextThatLostBytesBeforeItsOwnClosingNoticeWordsIsNoRestart",
                       int(kTextLineThenNotice.size()),
                       {kFetch + kHeaders + QString(kTextLineThenNotice).remove(5, 2) + QStringLiteral("\r\n: ")},
                       100,
                       {kWholeLineThenNotice, kWholeLineThenNotice},
                       "",
                       kWholeLineThenNotice,
                       kAgain + QStringLiteral("ls <resync>\r\n") + kFetch,
                       0},
        // A restart cut the same copy before the line end ahead of those
        // words, a byte lost before it: what came can have come of the whole
        // copy short of the words' place, and the restart acts.
        TypedFileCase {"RestartBeforeTheLineEndAheadOfTheTextsOwnClosingWordsActs",
                       int(kTextLineThenNotice.size()),
                       {kFetch + kHeaders + kTextLineThenNotice.left(kTextLineThenNotice.size() - kNotice.size() - 1).remove(5, 1)
                        + kNotice + QStringLiteral("\r\n: ")},
                       100,
                       {kWholeLineThenNotice, kWholeLineThenNotice},
                       kNotice + QStringLiteral("\r\n: "),
                       kWholeLineThenNotice,
                       kAgain + QStringLiteral("ls <resync>\r\n") + kFetch,
                       0},
        // Two restarts, the first cutting the copy inside its text: the
        // words of the first reach past the listed text, so the text before
        // the second's is no misread size, and the restart acts.
        TypedFileCase {"TwoRestartsTheFirstCuttingTheTextAct",
                       int(kText.size()),
                       {kFetch + kHeaders + kText.left(kText.size() - 5) + kNotice + QStringLiteral("\r\n") + kNotice
                        + QStringLiteral("\r\n: ")},
                       3,
                       {kWhole},
                       kNotice + QStringLiteral("\r\n: "),
                       kWhole,
                       kAgain,
                       0},
        // Fault pinned: a text that ends in the notice's words at its listed
        // size, its closing line end and prompt both lost: no rest came, so
        // the words were taken for a restart that cut the copy and a
        // delivered message showed "MES Cleared". The whole copy fetched
        // again holds the words at that place.
        TypedFileCase {"TextEndingInTheNoticeWordsWhoseLineEndAndPromptWereLostTakenForARestart",
                       int(kTextEndingInNoticeAndPrompt.size() - 4),
                       {kFetch + kHeaders + kTextEndingInNoticeAndPrompt.chopped(4)},
                       100,
                       {kWholeEndingInNotice.left(kWholeEndingInNotice.size() - 8) + QStringLiteral("\r\n: "),
                        kWholeEndingInNotice.left(kWholeEndingInNotice.size() - 8) + QStringLiteral("\r\n: ")},
                       "",
                       kWholeEndingInNotice.left(kWholeEndingInNotice.size() - 8) + QStringLiteral("\r\n: "),
                       kAgain + QStringLiteral("ls <resync>\r\n") + kFetch,
                       1},
        // Fault pinned: a text that ends in the notice, its line end and a
        // prompt, which lost that prompt with the line end and prompt closing
        // it: no rest came, so the words were taken for a restart that cut
        // the copy and a delivered message showed "MES Cleared". The copy's
        // notice had no prompt behind it, so bytes were lost there and the
        // silence tells nothing; the whole copy fetched again holds the
        // words at that place.
        TypedFileCase {"TextEndingInTheNoticeAndAPromptWhosePromptAndCloseWereLostTakenForARestart",
                       int(kTextEndingInNoticeAndPrompt.size()),
                       {kFetch + kHeaders + kTextEndingInNoticeAndPrompt.chopped(2)},
                       100,
                       {kWholeEndingInNotice, kWholeEndingInNotice},
                       "",
                       kWholeEndingInNotice,
                       kAgain + QStringLiteral("ls <resync>\r\n") + kFetch,
                       1},
        // A restart that cut the copy inside its text, its prompt lost: the
        // whole copy fetched again lacks the notice there, so it acts.
        TypedFileCase {"RestartInsideTheTextWhosePromptWasLostActsOnceTheWholeCopyLacksIt",
                       int(kText.size()),
                       {kFetch + kHeaders + kText.left(5) + kNotice + QStringLiteral("\r\n")},
                       100,
                       {kWhole, kWhole},
                       kNotice + QStringLiteral("\r\n"),
                       kWhole,
                       kAgain,
                       1},
        // Fault pinned: a text that ends in the notice, its line end and a
        // prompt, which lost its line end and prompt with the line end
        // closing it ("...program.: "): no rest came, so the words were
        // taken for a restart that cut the copy and a delivered message
        // showed "MES Cleared". A restart prints its line end before its
        // prompt, so bytes were lost there and the silence tells nothing;
        // the whole copy fetched again holds the words at that place.
        TypedFileCase {"TextEndingInTheNoticeAndAPromptWhoseLineEndsWereLostBeforeTheCloseTakenForARestart",
                       int(kTextEndingInNoticeAndPrompt.size()),
                       {kFetch + kHeaders + kTextEndingInNoticeAndPrompt.chopped(4) + QStringLiteral(": ")},
                       100,
                       {kWholeEndingInNotice, kWholeEndingInNotice},
                       "",
                       kWholeEndingInNotice,
                       kAgain + QStringLiteral("ls <resync>\r\n") + kFetch,
                       0},
        // A restart that cut the copy inside its text, the line end before
        // its prompt lost: the whole copy fetched again lacks the notice
        // there, so it acts.
        TypedFileCase {"RestartInsideTheTextWhoseLineEndWasLostActsOnceTheWholeCopyLacksIt",
                       int(kText.size()),
                       {kFetch + kHeaders + kText.left(5) + kNotice + QStringLiteral(": ")},
                       100,
                       {kWhole, kWhole},
                       kNotice + QStringLiteral(": "),
                       kWhole,
                       kAgain,
                       0},
        // Fault pinned: a text ending in a prompt and the notice's words, a
        // restart cutting it inside those words and a second restart cutting
        // the first's notice ("Starting application program" glued to the
        // notice). The first notice's head reaches past the listed text, yet
        // the cut notice was read as text: the copy was kept to compare, no
        // whole copy ever agreed with it, each took its words for a restart
        // and the message was never stored. The restart acts; the whole
        // copies that follow agree.
        TypedFileCase {"NoticeCutByASecondRestartReadAsTextSoNoCopyOfTheFileWasEverTaken",
                       int(kTextPromptThenNotice.size()),
                       {kFetch + kHeaders + kTextPromptThenNotice.chopped(7) + kNotice.chopped(1) + kNotice
                        + QStringLiteral("\r\n: ")},
                       3,
                       {kWholePromptThenNotice, kWholePromptThenNotice},
                       kNotice + QStringLiteral("\r\n: "),
                       kWholePromptThenNotice,
                       kAgain + QStringLiteral("ls <resync>\r\n") + kFetch,
                       0},
        // Fault pinned: a text holding the notice, its line end and a prompt
        // lost the characters after them on the line; the copy ended at the
        // transceiver's prompt short of its size and no rest came, so the
        // words were taken for a restart that cut the copy and a delivered
        // message showed "MES Cleared". Bytes lost on the line leave no rest
        // to come as a restart does: the whole copy fetched again tells.
        TypedFileCase {"TextHoldingTheNoticeWhoseRestWasLostOnTheLineTakenForARestart",
                       int(kTextNoticeThenShortLine.size()),
                       {kFetch + kHeaders + kTextNoticeThenShortLine.chopped(6)},
                       100,
                       {kWholeNoticeThenShortLine, kWholeNoticeThenShortLine},
                       "",
                       kWholeNoticeThenShortLine,
                       kAgain + QStringLiteral("ls <resync>\r\n") + kFetch,
                       0},
        // Fault pinned: a copy holding the notice's words inside a line, more
        // than its listed size (its listing line lost bytes), was fetched
        // again to compare; the next copy lost bytes inside those words and
        // so lacked them, and the words were taken for a restart and the
        // messages in transit marked "MES Cleared". That copy goes on with
        // the text the earlier one had behind the words: a restart stops
        // the file there, so the words were the message's; the earlier copy
        // is kept to compare and the next whole copy agrees with it.
        TypedFileCase {"CopyFetchedAgainThatLostBytesInsideTheNoticeWordsTakenForARestart",
                       5,
                       {kWholeWithNoticeWords},
                       3,
                       {[] {
                           QString lost = kWholeWithNoticeWords;
                           return lost.remove(lost.indexOf(kNotice) + 10, 8);
                       }(),
                        kWholeWithNoticeWords},
                       "",
                       kWholeWithNoticeWords,
                       kAgain + QStringLiteral("ls <resync>\r\n") + kFetch,
                       0},
        // Fault pinned: a whole copy holding the notice, its line end and a
        // prompt was fetched again to compare; the next copy lost two
        // characters inside the words ("...progr."), which made it whole
        // when its echo is read as ending in a bare CR (the "Received" line
        // then counts as text). Taken for a copy without the notice, it let
        // the earlier copy's words act as a restart and a delivered message
        // showed "MES Cleared". The words still stood there, short of bytes:
        // the copy tells nothing, and the next whole copy agrees.
        TypedFileCase {"CopyThatLostBytesInsideTheNoticeWordsTakenForOneWithoutTheNoticeClearedItems",
                       int(kTextNoticeThenTail.size()),
                       {kWholeNoticeThenTail},
                       3,
                       {kFetchCrCrLf + kHeaders + QString(kTextNoticeThenTail).replace(kNotice, kNotice.chopped(3) + QStringLiteral("."))
                            + QStringLiteral("\r\n: "),
                        kWholeNoticeThenTail},
                       "",
                       kFetch + kHeaders + kTextNoticeThenTail + QStringLiteral("\r\n: "),
                       kAgain + QStringLiteral("ls <resync>\r\n") + kFetch,
                       0},
        // Fault pinned: a restart cut a copy inside a text that holds the
        // notice, its line end and a prompt, after the copy lost bytes
        // ("#1rt" of "#12 Start"): counted from the copy's end, its notice
        // stood where the whole copy fetched again holds the message's
        // words, so they were taken for the message's and a message in
        // transit stayed "ConfReq". The whole copy does not hold what came
        // before the notice, in its order, with the words behind it: the
        // notice was the transceiver's.
        TypedFileCase {"RestartNoticeAtTheMessagesWordsCountedFromTheEndOfACopyThatLostBytesWasMissed",
                       int(kTextNoticeThenShortLine.size()),
                       {kFetch + kHeaders + QStringLiteral("#1rt") + kNotice + QStringLiteral("\r\n: ")},
                       100,
                       {kWholeNoticeThenShortLine, kWholeNoticeThenShortLine},
                       kNotice + QStringLiteral("\r\n: "),
                       kWholeNoticeThenShortLine,
                       kAgain + QStringLiteral("ls <resync>\r\n") + kFetch,
                       0},
        // Fault pinned: the echo lost its end and line end with the head of
        // the first header line ("ty IN.001essage ..."), and a restart cut
        // the copy's text ("#1" and the notice); the whole copy fetched again
        // (its echo ending CR CR LF, so read by two ends) begins with the
        // same text and holds other text where the notice stood, yet the
        // header line that lost bytes made the two begin otherwise: the
        // notice was dropped, and messages in transit stayed "ConfReq".
        TypedFileCase {"RestartAfterAnEchoThatLostTheHeadOfItsHeaderLineDroppedWhenTheWholeCopyCame",
                       int(kTextNoticeThenShortLine.size()),
                       {QStringLiteral("ty IN.001") + kHeaders.mid(1) + QStringLiteral("#1") + kNotice
                        + QStringLiteral("\r\n: ")},
                       3,
                       {kFetchCrCrLf + kHeaders + kTextNoticeThenShortLine + QStringLiteral("\r\n: "),
                        kFetchCrCrLf + kHeaders + kTextNoticeThenShortLine + QStringLiteral("\r\n: ")},
                       kNotice + QStringLiteral("\r\n: "),
                       kWholeNoticeThenShortLine,
                       kAgain + QStringLiteral("ls <resync>\r\n") + kFetch,
                       0},
        // The same, the whole copy holding the words right where the notice
        // stood: they were the message's.
        TypedFileCase {"NoticeWordsAfterAnEchoThatLostTheHeadOfItsHeaderLineAreTheMessagesWhereTheWholeCopyHoldsThem",
                       int(kTextNoticeThenShortLine.size()),
                       {QStringLiteral("ty IN.001") + kHeaders.mid(1) + QStringLiteral("#12 ") + kNotice
                        + QStringLiteral("\r\n: ")},
                       3,
                       {kFetchCrCrLf + kHeaders + kTextNoticeThenShortLine + QStringLiteral("\r\n: "),
                        kFetchCrCrLf + kHeaders + kTextNoticeThenShortLine + QStringLiteral("\r\n: ")},
                       "",
                       kWholeNoticeThenShortLine,
                       kAgain + QStringLiteral("ls <resync>\r\n") + kFetch,
                       0},
        // Fault pinned: the transceiver refused the fetch ("File not found",
        // behind an echo ending in a bare CR) and restarted before that
        // line's end, its notice glued to the refusal: the whole was read as
        // the refusal, the notice never acted and a message in transit
        // stayed "Sending".
        TypedFileCase {"RestartNoticeGluedToARefusalActs",
                       int(kText.size()),
                       {kFetch.chopped(1) + QStringLiteral("File not found"), kNotice + QStringLiteral("\r\n: ")},
                       3,
                       {kFetch + QStringLiteral("File not found\r\n: ")},
                       kNotice + QStringLiteral("\r\n: "),
                       kFetch + QStringLiteral("File not found\r\n: "),
                       kAgain,
                       0},
        // Fault pinned: a whole copy holding the notice's words was fetched
        // again to compare; the next copy, the same up to a restart's notice
        // where the first holds other text ("No" and the notice, then
        // silence), left that notice held for a whole copy, and the next one
        // lost a byte inside the words. No whole copy came after, and a
        // message in transit stayed "ConfReq". The whole copy that came
        // before tells as one after would: the restart acts.
        TypedFileCase {"RestartWhereTheCopyKeptToCompareHoldsOtherTextActs",
                       int(kTextWithNotice.size()),
                       {kWholeWithNotice},
                       3,
                       {kFetch + kHeaders + QStringLiteral("No") + kNotice + QStringLiteral("\r\n: "),
                        QString(kWholeWithNotice).remove(kFetch.size() + kHeaders.size() + 9, 1)},
                       kNotice + QStringLiteral("\r\n: "),
                       QString(kWholeWithNotice).remove(kFetch.size() + kHeaders.size() + 9, 1),
                       kAgain + QStringLiteral("ls <resync>\r\n") + kFetch,
                       0},
        // Fault pinned: a whole copy holding the notice's words inside a line
        // was kept to compare; a restart cut the copy fetched again right
        // before those words, its notice standing where the kept copy holds
        // them, with the same bytes before. Read as the message's words,
        // though the kept copy runs on into other text where the notice's
        // line end and prompt came, the notice never acted and a message in
        // transit stayed "Sending". Conversation row 5466807
        TypedFileCase {"RestartRightBeforeWordsTheKeptCopyRunsOnFromActs",
                       int(kTextWithNoticeWords.size()),
                       {kWholeWithNoticeWords},
                       3,
                       {kFetch + kHeaders + QStringLiteral("#15 ") + kNotice + QStringLiteral("\r\n: "),
                        kWholeWithNoticeWords, kWholeWithNoticeWords},
                       kNotice + QStringLiteral("\r\n: "),
                       kWholeWithNoticeWords,
                       kAgain + QStringLiteral("ls <resync>\r\n") + kFetch,
                       0},
        // Fault pinned: a copy of a text holding the notice's words lost the
        // line end and prompt behind them ("\r\n: "), and a restart cut it
        // a few characters on, its notice making up the listed size and
        // closing it; the whole copy fetched again holds the words where the
        // first one's own stand, yet not behind what came before the
        // restart's, so neither notice acted and messages in transit stayed
        // "ConfReq". Bytes are lost on the line, never added: the restart's
        // notice acts, and the next whole copy agrees.
        TypedFileCase {"RestartMakingUpTheListedSizeBehindBytesLostAfterTheMessagesOwnWordsActs",
                       int(kTextWordsThenTail.size()),
                       {kFetch + kHeaders + QStringLiteral("#13 ") + kNotice + QStringLiteral("xYYYY") + kNotice
                        + QStringLiteral("\r\n: ")},
                       3,
                       {kWholeWordsThenTail, kWholeWordsThenTail},
                       kNotice + QStringLiteral("\r\n: "),
                       kWholeWordsThenTail,
                       kAgain + QStringLiteral("ls <resync>\r\n") + kFetch,
                       0},
        // Fault pinned: a text ending in the notice's words, closed by its
        // line end and prompt, reads byte for byte as a copy a restart cut
        // right before the words; two fetches agreed and the send made
        // before was left as if no restart could have been there. A whole
        // answer naming one of it and a later send gave it the later one's
        // name, reference and delivery by the order.
        TypedFileCase {"WholeCopiesEndingInTheWordsLeaveTheSendBeforeInDoubtWhenAnAnswerNamesFewer",
                       int(kTextLineThenNotice.size()),
                       {kWholeLineThenNotice},
                       3,
                       {kWholeLineThenNotice},
                       "",
                       kWholeLineThenNotice,
                       kAgain,
                       0,
                       true},
        // The words run on into other text inside a line: a restart there
        // would have stopped the file, and the send before keeps its place.
        TypedFileCase {"WholeCopiesHoldingTheWordsInsideALineLeaveTheSendBeforeAsItWas",
                       int(kTextWithNoticeWords.size()),
                       {kWholeWithNoticeWords},
                       3,
                       {kWholeWithNoticeWords},
                       "",
                       kWholeWithNoticeWords,
                       kAgain,
                       0,
                       false}),
    [](const ::testing::TestParamInfo<TypedFileCase>& row) { return std::string(row.param.name); });

// Fault pinned: a message's text ends in the restart notice and a prompt;
// its first copy, holding the notice, was fetched again to compare, and the
// second lost its last bytes, ending at the notice where the first held it.
// Taken for a restart that cut the copy, it cleared every item in transit.
// A restart never prints its notice twice at the same place of a file: the
// second copy is short only, and the third, agreeing with the first, is
// taken.
TEST_F(ReplyWholeTest, CopyFetchedAgainEndingAtTheNoticeWhereTheFirstHeldItIsNoRestart)
{
    const QString text = QStringLiteral("Note\r\n> ") + kNotice + QStringLiteral("\r\n: ");
    const QString whole = kFetch + kHeaders + text + QStringLiteral("\r\n: ");
    // The last two characters of the text and the line end of the prompt lost.
    const QString lostItsEnd = kFetch + kHeaders + text;
    list(int(text.size()));
    rowsRun.clear();
    ASSERT_TRUE(sendInStep(kFetch));
    port.inject(whole);
    const QString transcript = playTransceiver(kFetch, {lostItsEnd}, kFetch);
    EXPECT_EQ(rowsRun, (RowsRun {qMakePair(Row::TyIn, lostItsEnd)})) << errorLog().toStdString();
    EXPECT_EQ(transcript, kAgain);
    // A restart cutting the copy there reads alike: the operator hears that
    // the words were read as the message's.
    EXPECT_TRUE(errorLog().contains("ends in the restart notice's words where the copy before holds them"))
        << errorLog().toStdString();
    // The row finds the copy short of its size and fetches it again.
    Module1::gCommandQueue = kFetch;
    playTransceiver(kFetch, {whole});
    EXPECT_EQ(rowsRun, (RowsRun {qMakePair(Row::TyIn, lostItsEnd), qMakePair(Row::TyIn, whole)}));
}

// A copy fetched again to compare, cut by a pause right behind the
// message's own notice words and prompt where the copy kept holds them, is
// read as the message's words. Its rest coming late tells they were: the
// transceiver typed on past them, which a restart there ends. Without it a
// restart right there reads alike, and an answer to "st -l" naming fewer
// sends than were asked for puts the send made before the fetch in doubt.
struct CutAtTheWordsCase {
    const char* name;
    // The message as listed and typed whole.
    QString text;
    // The copy fetched again is cut after this many characters of its text.
    qsizetype cutAt;
    // Its rest comes late, before the echo of any other line.
    bool restComes;
    // The send made before is in doubt once that answer names none.
    bool inDoubt;
};

void PrintTo(const CutAtTheWordsCase& c, std::ostream* os)
{
    *os << c.name;
}

class CutAtTheWordsTest : public ReplyWholeTest, public ::testing::WithParamInterface<CutAtTheWordsCase> {};

TEST_P(CutAtTheWordsTest, RestComingLateTellsTheWordsWereTheMessages)
{
    const CutAtTheWordsCase& c = GetParam();
    SendNotices::lineSent(QStringLiteral("tx 26121400.out -c 102 -s 0 -t 0 -l 6 -n -v"));
    const QString whole = kFetch + kHeaders + c.text + QStringLiteral("\r\n: ");
    list(int(c.text.size()));
    ASSERT_TRUE(sendInStep(kFetch));
    port.inject(whole);
    steps(3);
    Module1::gCommandQueue.clear();
    ASSERT_TRUE(sendInStep(kFetch));
    port.inject(kFetch + kHeaders + c.text.left(c.cutAt));
    steps(80);
    if (c.restComes) {
        port.inject(c.text.mid(c.cutAt) + QStringLiteral("\r\n: "));
        steps(3);
    }
    Module1::gCommandQueue = kFetch;
    playTransceiver(kFetch, {whole, whole});
    ASSERT_EQ(rowsRun.count(qMakePair(Row::TyIn, whole)), 1) << errorLog().toStdString();
    const QString query = QStringLiteral("st -l\r\n");
    Module1::gCommandQueue = query;
    playTransceiver(query, {query + QStringLiteral(": ")});
    EXPECT_EQ(SendNotices::uncertain().contains(QStringLiteral("26121400.out")), c.inDoubt)
        << errorLog().toStdString();
}

// A message whose text holds the notice's words, their line end and a
// prompt, and further on the words again with more of the text behind them.
const QString kTextWordsTwiceThenMore = QStringLiteral("#1304 ") + kNotice + QStringLiteral("\r\n: NAVAREA I 123")
    + kNotice + QStringLiteral("\r\n: \r\n: ty IN.002 -b -k\r\n");

INSTANTIATE_TEST_SUITE_P(
    Cases, CutAtTheWordsTest,
    ::testing::Values(
        // Fault pinned: the rest of the copy cut at the words came late, yet
        // the words stayed read as where a restart may have stood; the send
        // made before was put in doubt by an answer naming fewer sends, and
        // its naming notice went to none. Conversation row 3090975
        CutAtTheWordsCase {"RestCameLate", kTextNoticeThenShortLine,
                           kTextNoticeThenShortLine.indexOf(QStringLiteral("Cargox")), true, false},
        // Fault pinned: the late rest held the words again with more of the
        // text behind them, and the whole copy is the cut one with its rest
        // byte for byte; the words in the rest were still read as where a
        // restart may have stood. Conversation row 3090975
        CutAtTheWordsCase {"RestCameLateHoldingTheWordsAgainWithMoreBehind", kTextWordsTwiceThenMore,
                           kTextWordsTwiceThenMore.indexOf(QStringLiteral("NAVAREA")), true, false},
        CutAtTheWordsCase {"NoRestCame", kTextNoticeThenShortLine,
                           kTextNoticeThenShortLine.indexOf(QStringLiteral("Cargox")), false, true}),
    [](const ::testing::TestParamInfo<CutAtTheWordsCase>& row) { return std::string(row.param.name); });

// The silence cut a fetch inside its echo; the rest of the message, its
// text holding the notice's words, came before the resync's echo.
struct CutInEchoCase {
    const char* name;
    // What came of the echo before the silence.
    QString echo;
    // Noise on the line glued before the echo.
    QString noise = QString();
    // The fetch got nothing within its silence and was given up on: the
    // echo came while the resync waited, which the silence gave up on too.
    bool lateBehindResync = false;
    // The line end the transceiver gave the echo.
    QString echoLineEnd = QStringLiteral("\r\n");
    // What came of the echo reads whole (it ends in a bare CR).
    bool echoReadWhole = false;
    // A fetch of another file went out before, its line beginning as the
    // echo that came does.
    QString fetchedBefore = QString();
};

void PrintTo(const CutInEchoCase& c, std::ostream* os)
{
    *os << c.name;
}

class CutInEchoTest : public ReplyWholeTest, public ::testing::WithParamInterface<CutInEchoCase> {};

TEST_P(CutInEchoTest, RestOfTheFetchIsNoNotice)
{
    const CutInEchoCase& c = GetParam();
    const QString typed = kFetch.chopped(2) + c.echoLineEnd + kWholeWithNotice.mid(kFetch.size());
    // Blanks the echo came with before its line end are its own.
    const QString whole = typed.startsWith(c.echo) ? typed : c.echo + typed.mid(c.echo.trimmed().size());
    list(int(kTextWithNotice.size()));
    rowsRun.clear();
    if (!c.fetchedBefore.isEmpty())
        ReplyWhole::sent(c.fetchedBefore);
    ASSERT_TRUE(sendInStep(kFetch));
    if (!c.lateBehindResync)
        port.inject(c.noise + c.echo);
    steps(80);
    // An echo read whole by the bare CR that ends it leaves the fetch's
    // answer taken: the resync goes out before the next line.
    if (c.echoReadWhole) {
        Module1::gCommandQueue = kFetch;
        step();
    }
    const QString resync = written();
    ASSERT_TRUE(isResyncLine(resync));
    if (c.lateBehindResync) {
        port.inject(c.noise + c.echo);
        steps(80);
    }
    port.inject(whole.mid(c.echo.size()) + resync + QStringLiteral(": "));
    // Given up on, the fetch is asked at the next poll.
    if (c.lateBehindResync)
        Module1::gCommandQueue = kFetch;
    const QString transcript = playTransceiver(kFetch, {kWholeWithNotice, kWholeWithNotice});
    RowsRun expected;
    // Read whole by its bare CR, the echo went to the file's row as a copy
    // short of its size, which reads it again.
    if (c.echoReadWhole)
        expected << qMakePair(Row::TyIn, kFetch + QStringLiteral("\r"));
    expected << qMakePair(Row::TyIn, kWholeWithNotice);
    EXPECT_EQ(rowsRun, expected) << errorLog().toStdString();
    const QString again = c.lateBehindResync ? QStringLiteral("ls <resync>\r\n") + kFetch : kFetch;
    EXPECT_EQ(transcript, again + QStringLiteral("ls <resync>\r\n") + kFetch);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CutInEchoTest,
    ::testing::Values(
        // Fault pinned: the rest came as text of its own, and the notice in
        // it cleared every item in transit.
        CutInEchoCase {"FirstCharacterOfTheEcho", QStringLiteral("t")},
        // Fault pinned: the same with the whole echo and the blanks the
        // transceiver puts before its line end: read as no echo cut, the
        // rest's notice cleared every item in transit.
        CutInEchoCase {"WholeEchoWithItsBlanksBeforeItsLineEnd", kFetch.chopped(2) + QStringLiteral("  ")},
        // Fault pinned: the same with noise glued before the echo: read as
        // no fetch cut, the rest came as text of its own and its notice
        // cleared a delivered and a never-transmitted message.
        CutInEchoCase {"EchoBehindNoiseGluedBeforeIt", kFetch.left(14), QStringLiteral("~")},
        // Fault pinned: the fetch was given up on, its whole echo came
        // alone while the resync waited; the rest came as text of its own
        // and its notice cleared a delivered message.
        CutInEchoCase {"LateWholeEchoAloneWhileTheResyncWaitedRestReadAsTheTransceiversOwn", kFetch.chopped(2),
                       QString(), true},
        // Fault pinned: the echo ended in CR CR LF and the silence cut it
        // after the second CR: the rest was held as beginning with that CR
        // and LF, so the whole copy (its echo ended by CR LF) did not begin
        // as it did, and the words the message holds acted as a restart,
        // clearing a delivered message.
        CutInEchoCase {"EchoCutInsideItsCrCrLfLineEndRestHeldWithPartOfIt", kFetch.chopped(2) + QStringLiteral("\r\r"),
                       QString(), false, QStringLiteral("\r\r\n"), true},
        // Fault pinned: the echo cut after its command word, at the start of
        // a line behind a line the transceiver printed of its own: taken for
        // that line's noise, no copy was owed, the rest came before the
        // resync's echo as text of its own and its notice cleared a
        // delivered message.
        CutInEchoCase {"CommandWordOfTheEchoBeginningALineBehindALineOfItsOwn", QStringLiteral("ty"),
                       QStringLiteral("NCS 344 in view\r\n")},
        // Fault pinned: the echo cut after its first character, glued to
        // noise on its line (too little of it to tell from noise): the rest
        // of the echo, late, was not joined to it, the copy behind it came
        // as text of its own and its notice cleared a delivered message.
        CutInEchoCase {"FirstCharacterOfTheEchoGluedToNoiseRestJoinedToIt", QStringLiteral("t"), QStringLiteral("~")},
        // Fault pinned: the fetch was given up on, the head of its echo
        // came alone while the resync waited ("ty IN.0"), the rest later:
        // the head was dropped, the rest came as text of its own and its
        // notice cleared a delivered message.
        CutInEchoCase {"LateHeadOfTheEchoAloneWhileTheResyncWaitedRestJoinedToIt", QStringLiteral("ty IN.0"), QString(),
                       true},
        // Fault pinned: the same, the head also beginning the line of a
        // fetch of another file sent before ("ty IN.002 -b -k"): held as
        // that fetch's, the rest did not join it, and the notice in the
        // copy cleared a delivered message.
        CutInEchoCase {"LateHeadOfTheEchoBeginningTwoFetchesRestTellsWhich", QStringLiteral("ty IN.0"), QString(), true,
                       QStringLiteral("\r\n"), false, QStringLiteral("ty IN.002 -b -k")}),
    [](const ::testing::TestParamInfo<CutInEchoCase>& row) { return std::string(row.param.name); });

// Fault pinned: the listing line lost bytes inside its size column, so the
// listed size read short of the text; a pause cut the fetch inside its echo
// and the resync went out. The rest came with the copy, its text holding
// the notice's words past that short count, then the resync's echo: read by
// the count, the copy ended inside a line of its text and the notice behind
// acted as the transceiver's, clearing a delivered message. No copy ends
// inside a line: it ended at the prompt before the resync's echo, given up
// on before the rest came.
TEST_F(ReplyWholeTest, RestOfAFetchCutInsideItsEchoRunsPastAGarbledShortSizeUpToTheResyncEcho)
{
    list(3);
    rowsRun.clear();
    ASSERT_TRUE(sendInStep(kFetch));
    port.inject(kFetch.left(2));
    steps(80);
    const QString resync = written();
    ASSERT_TRUE(isResyncLine(resync));
    // The resync is given up on too: the rest comes late, its echo behind.
    steps(200);
    port.inject(kWholeWithNotice.mid(2) + resync + QStringLiteral(": "));
    steps(80);
    for (const auto& [row, text] : std::as_const(rowsRun))
        EXPECT_NE(row, Row::StartingApplicationProgram) << text.toStdString();
}

// Fault pinned: a pause cut a fetch inside its echo and the resync went out;
// the rest came with the copy, its text holding the notice's words, and the
// transceiver restarted while typing it (its resync lost with the restart).
// The notice ending what came was never acted on, though the whole copy
// fetched again holds other text at that place: the message in transit
// stayed "Sending".
TEST_F(ReplyWholeTest, RestartCuttingTheRestOfAFetchCutInsideItsEchoActs)
{
    const QString text = QStringLiteral("#1 ") + kNotice + QStringLiteral("Pilot ordered 0630\r\r\nst -r\r\nETA 1400 LT");
    const QString whole = kFetch + kHeaders + text + QStringLiteral("\r\n: ");
    list(int(text.size()));
    rowsRun.clear();
    ASSERT_TRUE(sendInStep(kFetch));
    port.inject(kFetch.left(14));
    steps(80);
    ASSERT_TRUE(isResyncLine(written()));
    const qsizetype cutAt = text.indexOf(QLatin1String("Pilot or")) + 8;
    steps(40);
    port.inject(kFetch.mid(14) + kHeaders + text.left(cutAt));
    steps(2);
    port.inject(kNotice + QStringLiteral("\r\n: "));
    // The resync was lost with the restart: the link gives it up.
    steps(200);
    Module1::gCommandQueue = kFetch;
    playTransceiver(kFetch, {whole, whole});
    EXPECT_EQ(rowsRun.count(qMakePair(Row::StartingApplicationProgram, kNotice + QStringLiteral("\r\n: "))), 1)
        << errorLog().toStdString();
    EXPECT_EQ(rowsRun.count(qMakePair(Row::TyIn, whole)), 1) << errorLog().toStdString();
}

// The transceiver restarted right after a copy a pause cut short: its
// notice comes where the copy's rest is owed, and could be the file's text.
// The next whole copy holds no notice: the notice was the transceiver's,
// and acts then.
TEST_F(ReplyWholeTest, RestartRightAfterAPausedCopyActsOnceTheWholeCopyShowsNoNotice)
{
    list(int(kText.size()));
    rowsRun.clear();
    ASSERT_TRUE(sendInStep(kFetch));
    const QString cut = kFetch + kHeaders + kText.left(6);
    port.inject(cut);
    steps(80);
    port.inject(kNotice + QStringLiteral("\r\n: "));
    steps(3);
    EXPECT_EQ(rowsRun, (RowsRun {qMakePair(Row::TyIn, cut)}));
    Module1::gCommandQueue = kFetch;
    playTransceiver(kFetch, {kWhole});
    EXPECT_EQ(rowsRun, (RowsRun {qMakePair(Row::TyIn, cut),
                                 qMakePair(Row::StartingApplicationProgram, kNotice + QStringLiteral("\r\n: ")),
                                 qMakePair(Row::TyIn, kWhole)}));
}

// Fault pinned: the echo of a fetch lost bytes on the way into the first
// header line ("ty IN.001 -bN.001 from LES 102"), so the copy was read as
// owing a rest; the resync's echo lost its CR, and the restart notice that came
// after it was held as that rest under the garbled echo's words, a line
// never sent again: the whole copy fetched again never told it, and the
// message in transit stayed "ConfReq".
TEST_F(ReplyWholeTest, RestartHeldAfterACopyWhoseEchoLostBytesActsOnceTheWholeCopyShowsNoNotice)
{
    const QString text = QStringLiteral("ETA Thursday 1600 UTC, pilot ordered 0630, berth 4, Master");
    const QString whole = kFetch + kHeaders + text + QStringLiteral("\r\n: ");
    list(int(text.size()));
    rowsRun.clear();
    ASSERT_TRUE(sendInStep(kFetch));
    port.inject(kFetch.left(12) + whole.mid(kFetch.size() + 9));
    steps(80);
    const QString resync = written();
    ASSERT_TRUE(isResyncLine(resync));
    port.inject(resync.chopped(2) + QStringLiteral("\n: "));
    steps(80);
    port.inject(kNotice + QStringLiteral("\r\n"));
    steps(80);
    Module1::gCommandQueue = kFetch;
    playTransceiver(kFetch, {whole});
    EXPECT_EQ(rowsRun.count(qMakePair(Row::StartingApplicationProgram, kNotice + QStringLiteral("\r\n"))), 1)
        << errorLog().toStdString();
    EXPECT_EQ(rowsRun.count(qMakePair(Row::TyIn, whole)), 1) << errorLog().toStdString();
}

// A send made while the restart notice waited for the whole copy: the
// notice, once it acts, was printed before the transceiver took the send.
struct HeldNoticeCase {
    const char* name;
    // The message as listed and typed whole; the restart cut its copy after
    // its first six characters.
    QString text;
    // How often the file is fetched again: a copy holding the notice's
    // words is stored once a second one agrees.
    int fetchesAgain;
    // The restart as the sent items were told it.
    QString restarted;
    // The fetch's echo ends CR CR LF: its copy may be read by either end.
    bool crCrLfEcho = false;
    // Before the file is fetched again, a copy of another file is cut
    // short by a pause inside its text and its rest is the notice's words:
    // that one is held too, for its own file to tell.
    bool otherFileCutMeanwhile = false;
    // Before the whole copy comes, the file is fetched again and a pause
    // cuts that copy after this many characters of its text (right behind
    // the message's own notice words and prompt, or further on); its rest
    // comes late. 0: not fetched so.
    qsizetype cutAgainAt = 0;
    // The whole copy's prompt lost its space on the line ("\r\n:").
    bool promptSpaceLost = false;
    // That copy fetched again lost bytes inside its header lines on the way.
    bool cutAgainLostHeaderBytes = false;
    // A first restart's notice stands glued to the cut text, with its line
    // end and no prompt, before the one that ends the copy.
    bool firstNoticeGlued = false;
    // The first whole copy comes behind an echo ending CR CR LF (read by
    // either end), the next ones behind CR LF.
    bool firstWholeBehindCrCrLf = false;
    // The first whole copy comes with noise glued before its echo ("#+"),
    // and the copy fetched after it lost bytes inside its text.
    bool noiseBeforeWholeEcho = false;
    // The first copy was not cut: it came closed by its prompt, only the LF
    // of its second header line and the first six characters of its text
    // lost on the way; the notice came alone after it, with its line end.
    bool firstCopyLostBytesInstead = false;
    // The restart cut the first copy where its notice, line end and prompt
    // make up the listed size and close it (the restart cut it that many
    // characters before the text's end): it reads whole, and is kept to
    // compare.
    bool firstCopyMadeUpByTheNotice = false;
    // The first copy came whole, the message's text ending in the notice's
    // words; the copy fetched again was cut by a pause after `cutAgainAt`
    // characters of its text, and two restarts followed before the silence
    // ended it, the first notice closed by its prompt, the second by its line
    // end alone: they make up the listed size, the second standing where the
    // whole copy holds the message's words.
    bool restartsMakeUpTheCopyFetchedAgain = false;
    // A pause cut the first copy inside its echo ("ty IN.001 "), and two
    // restarts followed, the first notice cut short by the second
    // ("Starting application" and the notice with its line end and prompt),
    // come as the copy's rest.
    bool firstCutInsideItsEcho = false;
    // A pause cut the first copy right behind the first character of its
    // echo; its rest came late, the copy closed by its prompt with four bytes
    // lost in the text behind the message's own notice words, line end,
    // prompt and next line, the late echoes of the link's lines behind it.
    // `restarted` empty: no restart acts.
    bool firstCutInsideItsEchoRestLostBytes = false;
};

// A message whose text holds the restart notice's words, their line end and
// a prompt, then as many characters as the words: a restart right there
// leaves a copy of its listed size.
const QString kTextWordsPromptThenMore =
    QStringLiteral("#1302 x") + kNotice + QStringLiteral("\r\n: x\r\n> Pilot ordered 0630\r\n: YY");

void PrintTo(const HeldNoticeCase& c, std::ostream* os)
{
    *os << c.name;
}

class HeldRestartNoticeTest : public ReplyWholeTest, public ::testing::WithParamInterface<HeldNoticeCase> {};

TEST_P(HeldRestartNoticeTest, SparesASendMadeAfterItsNoticeAndLeavesTheOrderInDoubt)
{
    const HeldNoticeCase& c = GetParam();
    testing_support::RecordingSentItems sent;
    const QString earlier = QStringLiteral("tx 26121400.out -c 102 -s 0 -t 0 -l 6 -n -v");
    SendNotices::lineSent(earlier);
    const QString otherFetch = QStringLiteral("ty IN.002 -b -k\r\n");
    const QString otherText = QStringLiteral("Pilot boards at 0600 LT, berth 4 confirmed\r\nAgent");
    if (c.otherFileCutMeanwhile) {
        ASSERT_TRUE(sendInStep(QStringLiteral("ls in.*\r\n")));
        port.inject(QStringLiteral("ls in.*\r\nIN       001     %1  26-12-14 09:05\r\n"
                                   "IN       002     %2  26-12-14 09:10\r\n: ")
                        .arg(c.text.size(), 5)
                        .arg(otherText.size(), 5));
        ASSERT_TRUE(runUntilIdle(20));
        Module1::gSession->setProcessingMsgs(false);
    } else {
        list(int(c.text.size()));
    }
    ASSERT_TRUE(sendInStep(kFetch));
    const QString echo = c.crCrLfEcho ? kFetch.chopped(2) + QStringLiteral("\r\r\n") : kFetch;
    if (c.firstNoticeGlued) {
        port.inject(echo + kHeaders + c.text.left(6) + kNotice + QStringLiteral("\r\n"));
        steps(18);
        port.inject(kNotice + QStringLiteral("\r\n: "));
        steps(80);
    } else if (c.firstCopyMadeUpByTheNotice) {
        port.inject(echo + kHeaders + c.text.left(c.text.size() - kNotice.size()) + kNotice + QStringLiteral("\r\n: "));
        steps(3);
    } else if (c.restartsMakeUpTheCopyFetchedAgain) {
        port.inject(echo + kHeaders + c.text + QStringLiteral("\r\n: "));
        steps(3);
    } else if (c.firstCutInsideItsEcho) {
        port.inject(echo.left(10));
        steps(80);
        port.inject(kNotice.left(20) + kNotice + QStringLiteral("\r\n: "));
        steps(3);
    } else if (c.firstCutInsideItsEchoRestLostBytes) {
        port.inject(echo.left(1));
        steps(80);
        QString since = written();
        steps(80);
        since += written();
        const qsizetype behindLine = c.text.indexOf(QStringLiteral("\r\n"), c.text.indexOf(kNotice) + kNotice.size() + 2);
        // Behind the copy's prompt come the late echoes of what the link
        // wrote in the silence.
        port.inject(echo.mid(1) + kHeaders + QString(c.text).remove(behindLine + 2, 4) + QStringLiteral("\r\n: ")
                    + since.replace(QStringLiteral("\r\n"), QStringLiteral("\r\n: ")));
        steps(3);
    } else if (c.firstCopyLostBytesInstead) {
        port.inject(echo + kHeaders.chopped(1) + c.text.mid(6) + QStringLiteral("\r\n: "));
        steps(28);
        port.inject(kNotice + QStringLiteral("\r\n"));
        steps(83);
    } else {
        port.inject(echo + kHeaders + c.text.left(6));
        steps(80);
        port.inject(kNotice + QStringLiteral("\r\n: "));
        steps(3);
    }
    // The send before the notice may have been cleared by it: no naming
    // notice is its own by the order alone.
    if (!c.firstCopyMadeUpByTheNotice && !c.restartsMakeUpTheCopyFetchedAgain) {
        EXPECT_TRUE(SendNotices::uncertain().contains(QStringLiteral("26121400.out")));
    }
    const QString send = QStringLiteral("tx 26121401.out -c 102 -s 0 -t 0 -l 6 -n -v\r\n");
    Module1::gCommandQueue = send;
    playTransceiver(send, {send + QStringLiteral(": ")});
    ASSERT_TRUE(sent.calls.filter(QStringLiteral("restarted|")).isEmpty()) << qPrintable(sent.calls.join(' '));
    if (c.otherFileCutMeanwhile) {
        Module1::gCommandQueue.clear();
        ASSERT_TRUE(sendInStep(otherFetch));
        port.inject(otherFetch + QStringLiteral("Message IN.002 from LES 102\r\nReceived 26-12-14  09:10\r\n")
                    + otherText.left(6));
        steps(80);
        port.inject(kNotice + QStringLiteral("\r\n: "));
        steps(3);
        ASSERT_TRUE(sent.calls.filter(QStringLiteral("restarted|")).isEmpty()) << qPrintable(sent.calls.join(' '));
    }
    if (c.cutAgainAt > 0) {
        Module1::gCommandQueue.clear();
        ASSERT_TRUE(sendInStep(kFetch));
        const QString headers = c.cutAgainLostHeaderBytes ? QString(kHeaders).remove(30, 8) : kHeaders;
        if (c.restartsMakeUpTheCopyFetchedAgain) {
            port.inject(echo + headers + c.text.left(c.cutAgainAt));
            steps(3);
            port.inject(kNotice + QStringLiteral("\r\n: ") + kNotice + QStringLiteral("\r\n"));
            steps(80);
        } else {
            port.inject(echo + headers + c.text.left(c.cutAgainAt));
            steps(80);
            port.inject(c.text.mid(c.cutAgainAt) + QStringLiteral("\r\n: "));
            steps(3);
        }
        ASSERT_TRUE(sent.calls.filter(QStringLiteral("restarted|")).isEmpty()) << qPrintable(sent.calls.join(' '));
    }
    const QString whole = echo + kHeaders + c.text + QStringLiteral("\r\n: ");
    QStringList answers(c.fetchesAgain, whole);
    if (c.promptSpaceLost)
        answers.first().chop(1);
    if (c.firstWholeBehindCrCrLf)
        answers.first() = kFetch.chopped(2) + QStringLiteral("\r\r\n") + kHeaders + c.text + QStringLiteral("\r\n: ");
    QString stored = kFetch + kHeaders + c.text + QStringLiteral("\r\n: ");
    if (c.noiseBeforeWholeEcho) {
        answers.first().prepend(QStringLiteral("#+"));
        answers.last().remove(echo.size() + kHeaders.size() + 10, 5);
        stored.remove(kFetch.size() + kHeaders.size() + 10, 5);
    }
    Module1::gCommandQueue = kFetch;
    playTransceiver(kFetch, answers);
    if (c.restarted.isEmpty()) {
        EXPECT_TRUE(sent.calls.filter(QStringLiteral("restarted|")).isEmpty()) << qPrintable(sent.calls.join(' '));
        EXPECT_EQ(rowsRun.count(qMakePair(Row::TyIn, stored)), 1);
        return;
    }
    EXPECT_EQ(sent.calls.filter(QStringLiteral("restarted|")), QStringList {c.restarted});
    const QString noticeAsItCame = kNotice
        + (c.firstCopyLostBytesInstead || c.restartsMakeUpTheCopyFetchedAgain ? QStringLiteral("\r\n")
                                                                                : QStringLiteral("\r\n: "));
    EXPECT_EQ(rowsRun.count(qMakePair(Row::StartingApplicationProgram, noticeAsItCame)), 1);
    // The rows read the echo as the line sent.
    EXPECT_EQ(rowsRun.count(qMakePair(Row::TyIn, stored)), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HeldRestartNoticeTest,
    ::testing::Values(
        // Fault pinned: a message handed to the transceiver while the notice
        // waited for the whole copy was marked "MES Cleared" when the notice
        // acted, though the transceiver printed it before it took the
        // message's send line.
        HeldNoticeCase {"WholeCopyWithoutTheWords", kText, 1,
                        QStringLiteral("restarted|26121401.out|after 26121401.out")},
        // Fault pinned: the whole copy holds the notice's words at another
        // place; reading them, the pump forgot the sends made since the
        // notice, and the restart cleared them.
        HeldNoticeCase {"WholeCopyHoldingTheWordsElsewhere", QStringLiteral("ETA 1400 LT") + kNotice, 2,
                        QStringLiteral("restarted||after 26121401.out")},
        // Fault pinned: the whole copy holds the notice's words at that very
        // place, but running on into other text where the notice came with
        // its line end; read as the message's own words, the notice never
        // acted and the items in transit stayed "Sending".
        HeldNoticeCase {"WholeCopyHoldingTheWordsThereRunningOnWithoutTheLineEnd",
                        kText.left(6) + kNotice + QStringLiteral("ETA 1400 LT"), 2,
                        QStringLiteral("restarted||after 26121401.out")},
        // Fault pinned: the echo ended CR CR LF, so the copies could be read
        // by either end of it; the notice that came as the rest of the copy
        // was held with nothing of what came before it, so the whole copy
        // could not tell, and the items in transit stayed "Sending".
        HeldNoticeCase {"WholeCopyHoldingTheWordsElsewhereBehindAnEchoEndingCrCrLf",
                        QStringLiteral("ETA 1400 LT") + kNotice, 2, QStringLiteral("restarted||after 26121401.out"),
                        true},
        // Fault pinned: the pump held one notice only; another file's copy
        // cut with a notice of its own took its place before this file's
        // whole copy came, so the transceiver's restart never acted and the
        // items in transit stayed "Sending".
        HeldNoticeCase {"AnotherFilesCutCopyHoldsANoticeBeforeTheWholeCopyComes", kText, 1,
                        QStringLiteral("restarted||after 26121401.out"), false, true},
        // Fault pinned: the file fetched again ran on past the place of the
        // held notice with other text and was cut by a pause behind the
        // message's own notice words; the notice held for that copy took the
        // place of the first one, which the whole copy then never told of,
        // and a message in transit stayed "ConfReq".
        HeldNoticeCase {"CopyFetchedAgainCutBehindTheMessagesWordsDroppedTheNoticeHeldBefore",
                        QStringLiteral("#1177 ETA 1400 LT") + kNotice + QStringLiteral("\r\n: YY"), 2,
                        QStringLiteral("restarted||after 26121401.out"), false, false,
                        QStringLiteral("#1177 ETA 1400 LT").size() + kNotice.size() + 4},
        // Fault pinned: the whole copy's prompt lost its space on the line;
        // read as a copy short of its listed size, it was taken without
        // telling the held notice, and the items in transit stayed "ConfReq".
        HeldNoticeCase {"WholeCopyWhosePromptLostItsSpaceLeftTheNoticeHeld", kText, 1,
                        QStringLiteral("restarted|26121401.out|after 26121401.out"), false, false, 0, true},
        // Fault pinned: as above, the copy fetched again losing bytes inside
        // its header lines ("R26-12-14"): what came before its notice no
        // longer began as the first cut copy's did, so its notice took the
        // first one's place, and a message in transit stayed "Sending".
        HeldNoticeCase {"CopyFetchedAgainWithHeaderBytesLostDroppedTheNoticeHeldBefore",
                        QStringLiteral("#1177 ETA 1400 LT") + kNotice + QStringLiteral("\r\n: YY"), 2,
                        QStringLiteral("restarted||after 26121401.out"), false, false,
                        QStringLiteral("#1177 ETA 1400 LT").size() + kNotice.size() + 4, false, true},
        // Fault pinned: two restarts cut the copy, the first notice glued to
        // its text; the whole copy fetched again, read by either end of its
        // echo (CR CR LF) and begun otherwise than the cut one, could not
        // tell the held notice and dropped it, so the copy fetched once more
        // had nothing to tell and a message in transit stayed "ConfReq".
        HeldNoticeCase {"WholeCopyReadByTwoEchoEndsDroppedTheNoticeItCouldNotTell",
                        QStringLiteral("#1177 \r\r\n") + kNotice
                            + QStringLiteral("\r\n: ETA 1400 LT, berth 4, pilot."),
                        2,
                        QStringLiteral("restarted||after 26121401.out"), false, false, 0, false, false, true, true},
        // Fault pinned: the whole copy came with noise glued before its
        // echo; refused, its bytes were read as that file's copy but told
        // nothing of the held notice, the copy fetched after it lost bytes
        // and could not tell either, and a message in transit stayed
        // "ConfReq".
        HeldNoticeCase {"WholeCopyBehindNoiseBeforeItsEchoLeftTheNoticeHeld", kText, 2,
                        QStringLiteral("restarted|26121401.out|after 26121401.out"), false, false, 0, false, false,
                        false, false, true},
        // Fault pinned: the first copy came closed by its prompt but short of
        // bytes lost from its second header line's LF into its text, which
        // holds the notice's words; the transceiver's notice came alone
        // after it. The copy fetched again, cut by a pause right before the
        // message's own words, had its notice take the first one's place,
        // and the whole copy (its echo read by two ends) told nothing of the
        // first: a message in transit stayed "ConfReq".
        HeldNoticeCase {"WholeButDamagedCopyThenTheNoticeLostToTheNextCutCopy",
                        QStringLiteral("#1291 NAVAREA I 123 Buoy adrift 55N 012E\r\n> ") + kNotice
                            + QStringLiteral("\r\n: YYYYYYYYYYYY"),
                        2,
                        QStringLiteral("restarted||after 26121401.out"), true, false,
                        QStringLiteral("#1291 NAVAREA I 123 Buoy adrift 55N 012E\r\n> ").size(), false, false, false,
                        false, false, true},
        // Fault pinned: the first copy, read whole by its listed size with
        // the transceiver's notice making it up, was kept to compare; the
        // copy fetched again was cut by a pause and its late rest was added
        // to the kept copy, so the whole copy no longer met it and the
        // restart never acted: the send before it took the next send's
        // reference. Conversation row 2616665
        HeldNoticeCase {"RestOfACopyFetchedAgainCutByAPauseIsNoRestOfTheCopyKept", kTextWordsPromptThenMore, 2,
                        QStringLiteral("restarted||after 26121401.out"), false, false,
                        kTextWordsPromptThenMore.indexOf(QStringLiteral("> P")) + 4, false, false, false, false,
                        false, false, true},
        // Fault pinned: the message's text ends in the notice's words, and
        // its whole copy was kept to compare; the copy fetched again was cut
        // by a pause after "#1402 ", and two restarts' notices made up its
        // listed size, the second where the kept copy holds the words. Read
        // as the message's words, though what came before them is not the
        // kept copy's, neither restart acted, the whole copy fetched again
        // was taken, and a message in transit stayed "ConfReq".
        // Conversation row 5228396
        HeldNoticeCase {"RestartsMakingUpACopyFetchedAgainWhereTheKeptCopyEndsInTheWords",
                        QStringLiteral("#1402 : ETA 1400 LTRegardsNAVAREA I 123") + kNotice, 1,
                        QStringLiteral("restarted|"), false, false, 6, false, false, false, false, false, false,
                        false, true},
        // Fault pinned: the first copy was cut inside its echo, so the
        // notice that came as its rest was held with nothing of where the
        // copy's text began; the whole copy, holding the message's own words
        // but no "Starting application" before them, read it as the
        // message's, and a message in transit stayed "ConfReq".
        // Conversation row 5454598
        HeldNoticeCase {.name = "RestartsAfterACopyCutInsideItsEchoWhereTheWholeCopyHoldsTheWords",
                        .text = QStringLiteral("#1545 ") + kNotice + QStringLiteral("\r\n: NAVAREA I 123Regards"),
                        .fetchesAgain = 2,
                        .restarted = QStringLiteral("restarted||after 26121401.out"),
                        .firstCutInsideItsEcho = true},
        // Fault pinned: the first copy was cut inside its echo and its rest
        // came late, the message's own notice words with its text typed on
        // behind them, four bytes of it lost on the way; counted from the
        // copy's end, the words fell short of where the whole copy holds
        // them, so the held notice acted and two messages in transit became
        // "MES Cleared" with no restart. Conversation row 5803909
        HeldNoticeCase {.name = "WordsOfACopyCutInsideItsEchoWithBytesLostInTheTextBehindThem",
                        .text = QStringLiteral("#1608 ") + kNotice
                            + QStringLiteral("\r\n: ty IN.002 -b -k\r\nPilot ordered 0630\r\n> Regards"),
                        .fetchesAgain = 2,
                        .restarted = QString(),
                        .firstCutInsideItsEchoRestLostBytes = true}),
    [](const ::testing::TestParamInfo<HeldNoticeCase>& row) { return std::string(row.param.name); });

// Fault pinned: a copy of its listed size ending in the restart notice was
// kept to compare, and the file was fetched again only after a message was
// handed to the transceiver; the whole copy told that the notice was the
// transceiver's, and the restart marked that message "MES Cleared" though
// the transceiver printed the notice before it took the send line.
TEST_F(ReplyWholeTest, CopyKeptWithTheNoticeSparesASendMadeBeforeTheWholeCopyCame)
{
    testing_support::RecordingSentItems sent;
    list(int(kText.size()));
    ASSERT_TRUE(sendInStep(kFetch));
    port.inject(kCutCopyOfListedSize);
    steps(3);
    ASSERT_TRUE(sent.calls.filter(QStringLiteral("restarted|")).isEmpty()) << qPrintable(sent.calls.join(' '));
    const QString send = QStringLiteral("tx 26121401.out -c 102 -s 0 -t 0 -l 6 -n -v\r\n");
    Module1::gCommandQueue = send;
    playTransceiver(send, {send + QStringLiteral(": ")});
    ASSERT_TRUE(sent.calls.filter(QStringLiteral("restarted|")).isEmpty()) << qPrintable(sent.calls.join(' '));
    Module1::gCommandQueue = kFetch;
    playTransceiver(kFetch, {kWhole});
    EXPECT_EQ(sent.calls.filter(QStringLiteral("restarted|")),
              QStringList {QStringLiteral("restarted|26121401.out|after 26121401.out")});
    EXPECT_EQ(rowsRun.count(qMakePair(Row::TyIn, kWhole)), 1);
}

// Fault pinned: the rest of a copy a pause cut short held the restart
// notice's words, which the whole copy fetched again holds at that place:
// the message's text, yet the send before stayed in doubt, and its naming
// notice went to none.
TEST_F(ReplyWholeTest, NoticeWordsTheWholeCopyHoldsAtThatPlaceLeaveNoSendInDoubt)
{
    testing_support::RecordingSentItems sent;
    const QString earlier = QStringLiteral("tx 26121400.out -c 102 -s 0 -t 0 -l 6 -n -v");
    SendNotices::lineSent(earlier);
    const QString text = QStringLiteral("Buoy adrift ") + kNotice + QStringLiteral(" Regards");
    list(int(text.size()));
    ASSERT_TRUE(sendInStep(kFetch));
    port.inject(kFetch + kHeaders + text.left(6));
    steps(80);
    port.inject(text.mid(6) + QStringLiteral("\r\n: "));
    steps(3);
    ASSERT_TRUE(SendNotices::uncertain().contains(QStringLiteral("26121400.out")));
    Module1::gCommandQueue = kFetch;
    playTransceiver(kFetch, {kFetch + kHeaders + text + QStringLiteral("\r\n: ")});
    EXPECT_FALSE(SendNotices::uncertain().contains(QStringLiteral("26121400.out")));
    EXPECT_TRUE(sent.calls.filter(QStringLiteral("restarted|")).isEmpty()) << qPrintable(sent.calls.join(' '));
}

// A copy a pause cut right behind the restart notice's words and a prompt
// inside its listed text, the port then opened again before any rest came:
// the rest may be among the bytes lost, so only the whole copy fetched again
// tells whose the notice was.
struct NoticeBeforeReopenCase {
    const char* name;
    QString text;
    // What came of the copy before the pause, from the echo on.
    QString came;
    // What the restart row reads, "" for nothing.
    QString restart;
    // The lines written after the reopen, resync lines as "ls <resync>".
    QString transcript;
};

void PrintTo(const NoticeBeforeReopenCase& c, std::ostream* os)
{
    *os << c.name;
}

class NoticeBeforeReopenTest : public ReplyWholeTest, public ::testing::WithParamInterface<NoticeBeforeReopenCase> {};

TEST_P(NoticeBeforeReopenTest, ActsOnlyWhereTheWholeCopyLacksIt)
{
    const NoticeBeforeReopenCase& c = GetParam();
    testing_support::RecordingSentItems sent;
    SendNotices::lineSent(QStringLiteral("tx 26121402.out -c 102 -s 0 -t 0 -l 6 -n -v"));
    const QString whole = kFetch + kHeaders + c.text + QStringLiteral("\r\n: ");
    list(int(c.text.size()));
    rowsRun.clear();
    ASSERT_TRUE(sendInStep(kFetch));
    port.inject(c.came);
    steps(80);
    const QString resync = written();
    ASSERT_TRUE(isResyncLine(resync));
    ASSERT_TRUE(Comm::OpenComPort(1, QStringLiteral("4800,n,8,1")));
    answerResync(resync);
    const QString transcript = playTransceiver(kFetch, {whole, whole});
    EXPECT_EQ(transcript, c.transcript);
    EXPECT_EQ(rowsRun, restartThenStored(c.restart, whole)) << errorLog().toStdString();
    EXPECT_EQ(sent.calls.filter(QStringLiteral("restarted|")).isEmpty(), c.restart.isEmpty())
        << qPrintable(sent.calls.join(' '));
}

// Fault pinned: the port was opened again while a copy behind an echo
// ending CR CR LF came, the restart notice right behind its header lines;
// held with nothing of the copy before it, the notice waited for the whole
// copy, which, readable by either end of that echo, could not tell, and
// the items in transit stayed "Sending".
TEST_F(ReplyWholeTest, RestartNoticeInACopyAReopenCutBehindACrCrLfEchoActsWhereTheWholeCopyLacksIt)
{
    testing_support::RecordingSentItems sent;
    const QString echo = kFetch.chopped(2) + QStringLiteral("\r\r\n");
    const QString whole = echo + kHeaders + kText + QStringLiteral("\r\n: ");
    list(int(kText.size()));
    rowsRun.clear();
    ASSERT_TRUE(sendInStep(kFetch));
    port.inject(echo + kHeaders + kNotice + QStringLiteral("\r\n: "));
    step();
    ASSERT_TRUE(Comm::OpenComPort(1, QStringLiteral("4800,n,8,1")));
    playTransceiver(kFetch, {whole, whole});
    EXPECT_EQ(rowsRun, restartThenStored(kNotice + QStringLiteral("\r\n: "), kFetch + kHeaders + kText + QStringLiteral("\r\n: ")))
        << errorLog().toStdString();
    EXPECT_EQ(sent.calls.filter(QStringLiteral("restarted|")).size(), 1) << qPrintable(sent.calls.join(' '));
}

const QString kTextNoticeThenMore = QStringLiteral("x\r\n> ") + kNotice + QStringLiteral("\r\n: RegardsRegards");

INSTANTIATE_TEST_SUITE_P(
    Cases, NoticeBeforeReopenTest,
    ::testing::Values(
        // Fault pinned: the notice acted at the next echo after the reopen,
        // as if no rest coming told it was the transceiver's, and cleared
        // the message in transit.
        NoticeBeforeReopenCase {"MessagesNoticeWordsBeforeAPauseAndAReopenClearNothing", kTextNoticeThenMore,
                                kFetch + kHeaders + kTextNoticeThenMore.left(kTextNoticeThenMore.indexOf(kNotice)
                                                                             + kNotice.size() + 4),
                                "", kAgain},
        NoticeBeforeReopenCase {"RestartNoticeBeforeAPauseAndAReopenTheWholeCopyLacksActs", kText,
                                kFetch + kHeaders + kText.left(5) + kNotice + QStringLiteral("\r\n: "),
                                kNotice + QStringLiteral("\r\n: "), kFetch},
        // Fault pinned: the same behind noise, its echo ending in a blank
        // (no prompt behind the notice); the copy was held as the line with
        // that blank, which no fetch sent, so the whole copy never told and
        // the items in transit stayed "Sending".
        NoticeBeforeReopenCase {"RestartNoticeInACopyBehindNoiseAndAnEchoEndingInABlankNeverActed", kText,
                                QStringLiteral("\x7f#") + kFetch.chopped(2) + QStringLiteral(" \r\n") + kHeaders
                                    + kText.left(5) + kNotice + QStringLiteral("\r\n"),
                                kNotice + QStringLiteral("\r\n"), kFetch}),
    [](const ::testing::TestParamInfo<NoticeBeforeReopenCase>& row) { return std::string(row.param.name); });

// Fault pinned: the transceiver restarted while typing the rest of a copy a
// pause cut short; its notice reached past what the file still owed, was
// taken as the file's text and never acted.
TEST_F(ReplyWholeTest, RestartCuttingTheRestOfAPausedCopyActs)
{
    list(int(kText.size()));
    rowsRun.clear();
    ASSERT_TRUE(sendInStep(kFetch));
    const QString cut = kFetch + kHeaders + kText.left(6);
    port.inject(cut);
    steps(80);
    port.inject(kText.mid(6, 30) + kNotice + QStringLiteral("\r\n: "));
    steps(3);
    EXPECT_EQ(rowsRun, (RowsRun {qMakePair(Row::TyIn, cut),
                                 qMakePair(Row::StartingApplicationProgram, kNotice + QStringLiteral("\r\n: "))}));
}

// Fault pinned: the transceiver restarted right after the CR ending a line
// of the text, and its notice ended one short of the listed size, its line
// end running past it. Taken for the message's own words before a pause, it
// waited for the file's rest, the first characters of a garbled echo were
// taken for that rest, and the notice never acted: the message in transit
// stayed "Sending". No rest comes; a text that lost its LF there reads alike,
// so the whole copy fetched again, lacking the words there, tells.
TEST_F(ReplyWholeTest, RestartWhoseLineEndRunsPastTheListedTextActsOnceTheWholeCopyLacksIt)
{
    // The second line is as long as the notice.
    const QString text = QStringLiteral("Pilot ordered 0630\r\nBerth 4 at 1600, tugs ordered");
    const QString whole = kFetch + kHeaders + text + QStringLiteral("\r\n: ");
    list(int(text.size()));
    rowsRun.clear();
    ASSERT_TRUE(sendInStep(kFetch));
    port.inject(kFetch + kHeaders + text.left(text.indexOf(QLatin1Char('\n'))) + kNotice + QStringLiteral("\r\n: "));
    steps(80);
    EXPECT_TRUE(rowsRun.isEmpty()) << "a text that lost its LF there reads alike";
    const RowsRun restart {qMakePair(Row::StartingApplicationProgram, kNotice + QStringLiteral("\r\n: "))};
    const QString transcript = playTransceiver(kFetch, {whole});
    EXPECT_EQ(rowsRun, restart + RowsRun {qMakePair(Row::TyIn, whole)});
    EXPECT_EQ(transcript, QStringLiteral("ls <resync>\r\n") + kFetch);
}

// Fault pinned: the transceiver restarted while typing a copy, its notice
// and prompt ending it at the silence; the resync's echo that followed was
// cut by a pause after its first character, that character was taken for
// the file's rest, and the notice never acted. No rest came, which bytes
// lost on the line read alike: the whole copy fetched again, lacking the
// notice there, tells it was the transceiver's.
TEST_F(ReplyWholeTest, RestartEndingACopyActsThoughAPauseCutTheNextEcho)
{
    list(int(kText.size()));
    rowsRun.clear();
    ASSERT_TRUE(sendInStep(kFetch));
    port.inject(kFetch + kHeaders + kText.left(6) + kNotice + QStringLiteral("\r\n: "));
    QString resync;
    for (int i = 0; i < 200 && !isResyncLine(resync); ++i) {
        step();
        resync = written();
    }
    ASSERT_TRUE(isResyncLine(resync)) << resync.toStdString();
    port.inject(resync.left(1));
    steps(80);
    port.inject(resync.mid(1) + QStringLiteral(": "));
    steps(3);
    // The next poll asks for the file again.
    Module1::gCommandQueue = kFetch;
    playTransceiver(kFetch, {kWhole});
    EXPECT_EQ(rowsRun, (RowsRun {qMakePair(Row::StartingApplicationProgram, kNotice + QStringLiteral("\r\n: ")),
                                 qMakePair(Row::TyIn, kWhole)}))
        << errorLog().toStdString();
}

// A message whose first line is longer than the notice, the notice's words
// with a line end standing as far from its end as that line reaches.
const QString kTextFirstLineThenNoticeWords =
    QStringLiteral("Pilot ordered, ETA Thursday 1600 UTC\r\nRegards ") + kNotice + QStringLiteral("\r\nEnd");

// A message whose text holds the notice's words twice, the first ended by
// its line end alone.
const QString kTextHoldingTheWordsTwice =
    QStringLiteral("#19 ") + kNotice + QStringLiteral("\r\n") + kNotice + QStringLiteral("\r\n:   \r\n: please call");

// A message whose text quotes the restart notice on a line of its own,
// then a prompt.
const QString kTextQuotingTheNotice = QStringLiteral("#13 \r\n> ") + kNotice + QStringLiteral("\r\n: ");

// A message whose text opens with the restart notice, its line end and a
// prompt.
const QString kTextOpeningWithTheNotice = kNotice + QStringLiteral("\r\n: please call the office");
// A copy cut right behind its header lines, which lost the echo's line end
// and "Message " on the way.
const QString kHeaderLinesLostEchoEnd =
    QStringLiteral("ty IN.001 -b -k\rIN.001 from LES 102\r\nReceived 26-12-14  09:05\r\n");

// The transceiver restarted while typing a copy, its notice and prompt
// ending it at the silence; the resync went unanswered but for a bare
// prompt, taken for the file's rest. The whole copy fetched again, without
// the notice's words where the cut one had them, tells that the notice was
// the transceiver's.
struct BarePromptRestCase {
    const char* name;
    // The fetch's echo as the transceiver ends it.
    QString echo;
    // The message; the copy the restart cut ends where its notice stands.
    QString text;
    qsizetype cutAt;
    // How often the restart row runs.
    int restarts;
    // The notice came alone after the silence had ended the cut copy.
    bool noticeAfterTheSilence = false;
    // What came of the copy before the silence (or before the notice), where
    // not its echo, header lines and the text up to `cutAt`.
    QString came = QString();
    // How the transceiver answers the fetches after the cut one, where not
    // with the whole copy each time.
    QStringList refetches = {};
    // What came after the silence, where not the notice alone.
    QString afterSilence = QString();
};

void PrintTo(const BarePromptRestCase& c, std::ostream* os)
{
    *os << c.name;
}

class BarePromptRestTest : public ReplyWholeTest, public ::testing::WithParamInterface<BarePromptRestCase> {};

TEST_P(BarePromptRestTest, RestartEndingTheCopyActsOnceTheWholeCopyTells)
{
    const BarePromptRestCase& c = GetParam();
    const QString whole = c.echo + kHeaders + c.text + QStringLiteral("\r\n: ");
    list(int(c.text.size()));
    rowsRun.clear();
    ASSERT_TRUE(sendInStep(kFetch));
    const QString notice = kNotice + QStringLiteral("\r\n: ");
    if (c.noticeAfterTheSilence) {
        // The copy cut short goes to its row, which reads it again.
        port.inject(c.came.isEmpty() ? c.echo + kHeaders + c.text.left(c.cutAt) : c.came);
        steps(100);
        port.inject(c.afterSilence.isEmpty() ? notice : c.afterSilence);
        steps(80);
    } else {
        port.inject((c.came.isEmpty() ? c.echo + kHeaders + c.text.left(c.cutAt) : c.came) + notice);
        QString resync;
        for (int i = 0; i < 200 && !isResyncLine(resync); ++i) {
            step();
            resync = written();
        }
        ASSERT_TRUE(isResyncLine(resync)) << resync.toStdString();
        port.inject(QStringLiteral("\r\r\n: "));
        steps(80);
    }
    // The next poll asks for the file again.
    Module1::gCommandQueue = kFetch;
    playTransceiver(kFetch, c.refetches.isEmpty() ? QStringList {whole, whole, whole} : c.refetches);
    EXPECT_EQ(rowsRun.count(qMakePair(Row::StartingApplicationProgram, notice)), c.restarts)
        << errorLog().toStdString();
    if (c.restarts == 0) {
        EXPECT_FALSE(std::any_of(rowsRun.cbegin(), rowsRun.cend(),
                                 [](const auto& run) { return run.first == Row::StartingApplicationProgram; }))
            << errorLog().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BarePromptRestTest,
    ::testing::Values(
        // Fault pinned: the copy went on, so the notice was forgotten as the
        // message's words, and the items in transit kept their state.
        BarePromptRestCase {"NoticeForgottenAsTheMessagesWords", kFetch, kText, 6, 1},
        // Fault pinned: where the copy's text begins was in doubt by the two
        // ends of its echo, so the whole copy never told, and the notice was
        // dropped.
        BarePromptRestCase {"EchoReadByTwoEndsNeverTold", kFetchCrCrLf, kText, 6, 1},
        // The whole copy holds the words where the cut one ended: they are
        // the message's, and nothing restarted.
        BarePromptRestCase {"MessagesOwnWordsClearNothing", kFetchCrCrLf, kTextNoticeAfterPause, 17, 0},
        // Fault pinned: the notice came alone after the silence ended the
        // copy and was taken for its rest; what came of the copy before it
        // was not kept, so the whole copy, its echo read by two ends, never
        // told and the notice was dropped.
        BarePromptRestCase {"NoticeAloneAfterTheSilenceEchoReadByTwoEndsNeverTold", kFetchCrCrLf, kText, 6, 1, true},
        BarePromptRestCase {"NoticeAloneAfterTheSilenceMessagesOwnWordsClearNothing", kFetchCrCrLf,
                            kTextNoticeAfterPause, 17, 0, true},
        // Fault pinned: the copy came whole but its header lines lost
        // bytes with the line end between them, so its first text line was
        // read as the second header line and the copy seemed to owe as much
        // as that line; the notice, alone after the silence, was taken for
        // that rest. The whole copy holds the message's own words where the
        // misread count put the notice, so they were ruled the message's
        // and the restart never acted, though what came before the notice
        // was longer than the whole copy holds before that place.
        BarePromptRestCase {"HeaderLinesLostBytesNoticeAloneAfterTheSilenceTakenForTheRest", kFetch,
                            kTextFirstLineThenNoticeWords, 0, 1, true,
                            kFetch + QStringLiteral("Message IN.001 from LES 26-12-14  09:05\r\n")
                                + kTextFirstLineThenNoticeWords + QStringLiteral("\r\n: ")},
        // Fault pinned: the first whole copy fetched again ended its echo
        // CR CR LF and lost bytes in its header lines, so it began otherwise
        // than the cut copy; the notice was dropped with it and the next
        // copy, read by one end, had nothing left to tell of. Its text lines
        // up with the cut copy's, and tells.
        BarePromptRestCase {"CopyReadByTwoEchoEndsThatCannotTellDroppedTheNotice", kFetch, kText, 6, 1, false,
                            QString(),
                            {kFetchCrCrLf + QStringLiteral("Message IN.001 from LES 102\r\nRec26-12-14  09:05\r\n")
                                 + kText + QStringLiteral("\r\n: "),
                             kWhole, kWhole}},
        // Fault pinned: the cut copy lost bytes from its echo's LF into its
        // first header line ("\rN.001 from LES 102"), so the whole copy,
        // its echo read by two ends, began otherwise than the cut one and
        // never told; the notice was dropped and a delivered message kept
        // "ConfReq". Its text begins as the cut copy's did.
        BarePromptRestCase {"HeaderLineLostBytesEchoReadByTwoEndsNeverTold", kFetchCrCrLf, kText, 6, 1, false,
                            QStringLiteral("ty IN.001 -b -k\r\rN.001 from LES 102\r\nReceived 26-12-14  09:05\r\n")
                                + kText.left(6)},
        BarePromptRestCase {"HeaderLineLostBytesMessagesOwnWordsClearNothing", kFetchCrCrLf, kTextNoticeAfterPause, 17,
                            0, false,
                            QStringLiteral("ty IN.001 -b -k\r\rN.001 from LES 102\r\nReceived 26-12-14  09:05\r\n")
                                + kTextNoticeAfterPause.left(17)},
        // Fault pinned: the cut copy lost the LF ending its header lines with
        // the head of its text, so neither its head nor its text lined up
        // with the whole copy's, its echo read by two ends; the notice was
        // dropped though two whole copies agreed and held no such words, and
        // a message in transit stayed "Sending".
        BarePromptRestCase {"HeaderLineEndLostWithTextHeadTwoAgreeingCopiesNeverTold", kFetchCrCrLf, kText, 6, 1,
                            false, kFetchCrCrLf + kHeaders.chopped(1) + kText.mid(2, 4)},
        BarePromptRestCase {"HeaderLineEndLostWithTextHeadMessagesOwnWordsClearNothing", kFetchCrCrLf,
                            kTextNoticeAfterPause, 17, 0, false,
                            kFetchCrCrLf + kHeaders.chopped(1) + kTextNoticeAfterPause.mid(2, 15)},
        // Fault pinned: the copy came whole by the shorter reading of its
        // echo, its header lines having lost "\nReceived" with their line
        // end, and by the longer one owed its text; the notice, alone after
        // the silence, was taken for that rest without what came of the copy
        // before it, so two agreeing whole copies holding the words elsewhere
        // never told it, and a message in transit stayed "ConfReq".
        BarePromptRestCase {"HeaderLineEndLostNoticeAloneAfterTheSilenceTwoAgreeingCopiesNeverTold", kFetchCrCrLf,
                            kTextNoticeThenTail, 0, 1, true,
                            kFetchCrCrLf + QStringLiteral("Message IN.001 from LES 102\r 26-12-14  09:05\r\n")
                                + kTextNoticeThenTail + QStringLiteral("\r\n: ")},
        // Fault pinned: two restarts cut the copy of a message that holds
        // the words elsewhere, the first notice ended by its line end alone,
        // the second by its prompt; only the last was held, with the first
        // inside what came before it, and the whole copy, its echo read by
        // two ends, began otherwise, so it never told: the notice was dropped
        // and a delivered message kept "ConfReq".
        BarePromptRestCase {"TwoRestartsTextHoldingTheWordsElsewhereEchoReadByTwoEndsNeverTold", kFetchCrCrLf,
                            kTextHoldingTheWordsTwice, 2, 1, false,
                            kFetchCrCrLf + kHeaders + kTextHoldingTheWordsTwice.left(2) + kNotice
                                + QStringLiteral("\r\n")},
        // The whole copy holds both notices where the cut one did: they are
        // the message's, and nothing restarted.
        BarePromptRestCase {"TwoNoticesTheMessagesOwnWordsClearNothing", kFetchCrCrLf, kTextHoldingTheWordsTwice,
                            kTextHoldingTheWordsTwice.indexOf(QLatin1Char('\n')) + 1, 0, false,
                            kFetchCrCrLf + kHeaders
                                + kTextHoldingTheWordsTwice.left(kTextHoldingTheWordsTwice.indexOf(QLatin1Char('\n')) + 1)},
        // Fault pinned: the silence split the echo's CR CR LF end, its LF
        // coming with the late rest of the copy; what came before the
        // message's own notice words was held with that line end, which the
        // whole copy, behind an echo ended CR LF, lacks; the words were
        // taken for the transceiver's and a delivered message was marked
        // "MES Cleared".
        BarePromptRestCase {"EchoEndSplitByThePauseMessagesOwnWordsClearNothing", kFetch, kTextQuotingTheNotice, 0, 0,
                            true, kFetchCrCrLf.chopped(1), {},
                            QStringLiteral("\n") + kHeaders + kTextQuotingTheNotice + QStringLiteral("\r\n: ")},
        // Fault pinned: the restart cut the copy right behind its header
        // lines, which had lost the echo's line end and "Message "; with no
        // text in the cut copy, the whole copy, its echo read by two ends,
        // never told though its text does not open with the words: the
        // notice was dropped and a message in transit stayed "Initiated".
        BarePromptRestCase {"HeaderLinesLostBytesCutAtTheirEndEchoReadByTwoEndsNeverTold", kFetchCrCrLf,
                            kTextNoticeThenShortLine, 0, 1, false, kHeaderLinesLostEchoEnd},
        BarePromptRestCase {"HeaderLinesLostBytesCutAtTheirEndMessagesOwnWordsClearNothing", kFetchCrCrLf,
                            kTextOpeningWithTheNotice, 0, 0, false, kHeaderLinesLostEchoEnd}),
    [](const ::testing::TestParamInfo<BarePromptRestCase>& row) { return std::string(row.param.name); });

// Fault pinned: glued to the cut "Received" line, the restart notice's line
// end was read as that line's, so the notice seemed to stand in the text and
// waited at the silence for the file's rest; the resync line lost all but
// its line end, the prompt that answered it was taken for that rest, and
// the notice never acted: the messages in transit kept their state.
TEST_F(ReplyWholeTest, RestartGluedToACutHeaderLineActsAtOnce)
{
    list(int(kText.size()));
    rowsRun.clear();
    ASSERT_TRUE(sendInStep(kFetch));
    port.inject(kFetch + kHeaders.left(32) + kNotice + QStringLiteral("\r\n: "));
    QString resync;
    for (int i = 0; i < 200 && !isResyncLine(resync); ++i) {
        step();
        resync = written();
    }
    ASSERT_TRUE(isResyncLine(resync)) << resync.toStdString();
    port.inject(QStringLiteral("\r\n: "));
    steps(3);
    EXPECT_EQ(rowsRun, (RowsRun {qMakePair(Row::StartingApplicationProgram, kNotice + QStringLiteral("\r\n: "))}))
        << errorLog().toStdString();
}

// Fault pinned: the restart cut the "Received" line after its CR and a
// second restart followed the first notice's prompt. Read as a line end that
// lost its LF, the CR began the text, so both notices seemed to be the
// message's and waited for its rest; yet read so the text runs past its
// listed size without the transceiver closing it. The resync's echo, short
// of characters, filled the rest exactly, and the restart never acted.
TEST_F(ReplyWholeTest, TwoRestartsBehindTheCrOfACutHeaderLineActAtOnce)
{
    list(int(kText.size()));
    rowsRun.clear();
    ASSERT_TRUE(sendInStep(kFetch));
    const QString notice = kNotice + QStringLiteral("\r\n: ");
    port.inject(kFetch + kHeaders.left(kHeaders.size() - 1) + notice + notice);
    QString resync;
    for (int i = 0; i < 200 && !isResyncLine(resync); ++i) {
        step();
        resync = written();
    }
    ASSERT_TRUE(isResyncLine(resync)) << resync.toStdString();
    // What the copy would still owe: its text, a line end and the prompt.
    port.inject(QStringLiteral("lXXXXXXXX\r\n: "));
    steps(3);
    EXPECT_EQ(rowsRun, (RowsRun {qMakePair(Row::StartingApplicationProgram, notice)})) << errorLog().toStdString();
}

// A restart cut the copy and held its notice back past the silence, so the
// copy seemed short and its rest owed; the notice, coming alone, stands where
// the transceiver's own words stand. Or the notice ended a copy no listed
// size reads, before the silence, and no rest came before the next echo.
struct NoticeAfterSilenceCase {
    const char* name;
    // What came of the copy before the silence.
    QString cut;
    // The notice coming alone after the silence; "": none comes, the
    // resync is answered and the file typed whole when fetched again.
    QString after = kNotice + QStringLiteral("\r\n: ");
    // The notice as the restart row reads it.
    QString read = kNotice + QStringLiteral("\r\n: ");
    // The listing gave the file's size (else its line came garbled).
    bool listed = true;
    // How often the restart row reads it: the message's own words, its
    // rest coming after the silence, are no restart.
    qsizetype acts = 1;
    // The message listed and typed, where not kText.
    QString text = kText;
    // The file was taken before (two copies agreed), and is fetched again.
    bool takenBefore = false;
};

void PrintTo(const NoticeAfterSilenceCase& c, std::ostream* os)
{
    *os << c.name;
}

class NoticeAfterSilenceTest : public ReplyWholeTest, public ::testing::WithParamInterface<NoticeAfterSilenceCase> {};

TEST_P(NoticeAfterSilenceTest, RestartActs)
{
    const NoticeAfterSilenceCase& c = GetParam();
    if (c.listed)
        list(int(c.text.size()));
    if (c.takenBefore) {
        const QString whole = kFetch + kHeaders + c.text + QStringLiteral("\r\n: ");
        Module1::gCommandQueue = kFetch;
        playTransceiver(kFetch, {whole, whole});
        ASSERT_TRUE(rowsRun.contains(qMakePair(Row::TyIn, whole)));
    }
    rowsRun.clear();
    ASSERT_TRUE(sendInStep(kFetch));
    port.inject(c.cut);
    steps(80);
    if (c.after.isEmpty()) {
        playTransceiver(kFetch, {kWhole});
    } else {
        port.inject(c.after);
        steps(3);
    }
    EXPECT_EQ(rowsRun.count(qMakePair(Row::StartingApplicationProgram, c.read)), c.acts) << errorLog().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NoticeAfterSilenceTest,
    ::testing::Values(
        // Fault pinned: cut in the first header line, the notice was taken
        // for the copy's rest (it would stand in the header lines) and the
        // restart never acted.
        NoticeAfterSilenceCase {"CutInTheHeaderLinesTakenForTheRest", kFetch + kHeaders.left(3)},
        // Fault pinned: cut in the echo, the same.
        NoticeAfterSilenceCase {"CutInTheEchoTakenForTheRest", kFetch.left(6)},
        // Fault pinned: the file's listing line came garbled, so no size
        // read the copy; the restart cut it and printed its notice with no
        // prompt, the silence ended the answer, and the notice was dropped
        // with it: no rest came, yet the restart never acted.
        NoticeAfterSilenceCase {"UnlistedCopyEndingInTheNoticeDroppedWithIt",
                                kFetch + kHeaders + kText.left(10) + kNotice + QStringLiteral("\r\n"), "",
                                kNotice + QStringLiteral("\r\n"), false},
        NoticeAfterSilenceCase {"UnlistedCopyHoldingTheNoticeWordsBeforeAPauseClearsNothing",
                                kFetch + kHeaders + QStringLiteral("Pilot at 0600\r\n") + kNotice
                                    + QStringLiteral("\r\n"),
                                QStringLiteral("Master\r\n: "), kNotice + QStringLiteral("\r\n"), false, 0},
        // Fault pinned: the file, taken before, fetched again (its "del"
        // lost) and cut inside its own notice words, just as long a rest owed
        // as the notice: the notice, with no prompt, was taken for the rest
        // and held for a whole copy that never came (the file is deleted, not
        // fetched again), and the restart never acted. The copy taken tells.
        NoticeAfterSilenceCase {"NoticeMakingUpTheRestOfAFileTakenBeforeToldByIt",
                                kFetch + kHeaders + QStringLiteral("ETA ") + kNotice.left(18),
                                kNotice + QStringLiteral("\r\n"), kNotice + QStringLiteral("\r\n"), true, 1,
                                QStringLiteral("ETA ") + kNotice + QStringLiteral("Pilot ordered 0630"), true},
        // The file taken before holds the words right where the cut copy
        // ended: they are its rest, and nothing restarted.
        NoticeAfterSilenceCase {"RestOfAFileTakenBeforeHoldingTheWordsThereClearsNothing",
                                kFetch + kHeaders + QStringLiteral("ETA ") + kNotice.left(18),
                                kNotice + QStringLiteral("\r\n: "), kNotice + QStringLiteral("\r\n: "), true, 0,
                                QStringLiteral("ETA ") + kNotice.left(18) + kNotice, true}),
    [](const ::testing::TestParamInfo<NoticeAfterSilenceCase>& row) { return std::string(row.param.name); });

// The same, but the message held the notice before the pause and its rest
// began with the resync's first character: the rest is the file's, and the
// notice its text.
TEST_F(ReplyWholeTest, RestOfAPausedCopyLikeTheStartOfTheNextEchoKeepsItsNoticeText)
{
    const QString text = QStringLiteral("Note\r\n: ") + kNotice + QStringLiteral("\r\n: later");
    list(int(text.size()));
    rowsRun.clear();
    ASSERT_TRUE(sendInStep(kFetch));
    port.inject(kFetch + kHeaders + text.chopped(5));
    QString resync;
    for (int i = 0; i < 200 && !isResyncLine(resync); ++i) {
        step();
        resync = written();
    }
    ASSERT_TRUE(isResyncLine(resync)) << resync.toStdString();
    port.inject(text.right(5).left(1));
    steps(80);
    port.inject(text.right(4) + QStringLiteral("\r\n: "));
    steps(80);
    EXPECT_FALSE(rowsRun.contains(qMakePair(Row::StartingApplicationProgram, kNotice + QStringLiteral("\r\n: "))))
        << errorLog().toStdString();
}

// A copy that came damaged, cut by the port opened again (bytes were lost)
// or behind an echo of the fetch that lost characters: it is fetched again,
// and a restart notice at the end of what came is read by where it stands in
// the copy: the transceiver's only if the whole copy does not hold it at
// that place.
enum class CopyDamage { PortOpenedAgain, EchoLostCharacters };

struct DamagedCopyCase {
    const char* name;
    CopyDamage damage;
    // The message as listed and typed whole.
    QString text;
    // PortOpenedAgain: what came before the port was opened again, and
    // after. EchoLostCharacters: what came behind the shortened echo.
    QString came;
    QString afterReopen;
    // What the restart row reads, "" for nothing.
    QString restart;
    // How often the file is fetched again: a copy that holds the notice is
    // stored once a second one agrees.
    int fetchesAgain = 1;
    // EchoLostCharacters: what is left of the fetch's echo.
    const char* shortenedEcho = "ty I-k";
    // EchoLostCharacters: how what is left of the echo ends.
    const char* echoEnd = "\r\n";
    // The fetch's echo in the whole copies, as the transceiver ends it.
    QString wholeEcho = kFetch;
};

void PrintTo(const DamagedCopyCase& c, std::ostream* os)
{
    *os << c.name;
}

class DamagedCopyTest : public ReplyWholeTest, public ::testing::WithParamInterface<DamagedCopyCase> {};

TEST_P(DamagedCopyTest, IsFetchedAgainAndTheNoticeActsOnlyWhereTheTransceiverPrintedIt)
{
    const DamagedCopyCase& c = GetParam();
    const QString whole = c.wholeEcho + kHeaders + c.text + QStringLiteral("\r\n: ");
    list(int(c.text.size()));
    rowsRun.clear();
    ASSERT_TRUE(sendInStep(kFetch));
    if (c.damage == CopyDamage::PortOpenedAgain) {
        port.inject(c.came);
        step();
        ASSERT_TRUE(Comm::OpenComPort(1, QStringLiteral("4800,n,8,1")));
        port.inject(c.afterReopen);
        steps(3);
    } else {
        port.inject(QString::fromLatin1(c.shortenedEcho) + QString::fromLatin1(c.echoEnd) + c.came);
    }
    QString again = kFetch;
    for (int i = 0; i < c.fetchesAgain; ++i)
        again += QStringLiteral("ls <resync>\r\n") + kFetch;
    const QString transcript = playTransceiver(kFetch, QStringList(c.fetchesAgain, whole), kFetch);
    EXPECT_EQ(rowsRun, restartThenStored(c.restart, kFetch + kHeaders + c.text + QStringLiteral("\r\n: ")));
    EXPECT_EQ(transcript, again);
}

// A message whose text ends in the restart notice's words.
const QString kTextEndingInNotice = QStringLiteral("ETA 1400\r\nRegards") + kNotice;

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedCopyTest,
    ::testing::Values(
        // Fault pinned: a reply that lost bytes when the port was opened
        // again was still taken, and stored shifted.
        DamagedCopyCase {"FileCutByThePortOpenedAgainIsFetchedAgain", CopyDamage::PortOpenedAgain, kText,
                         kWhole.left(30), kWhole.mid(34), ""},
        // Fault pinned: the message's own words at the end of what came
        // acted at the echo of the resync, before the whole copy was
        // fetched, and cleared every message in transit.
        DamagedCopyCase {"ReopenedMessageEndingInTheNoticeWordsClearsNothing", CopyDamage::PortOpenedAgain,
                         kTextEndingInNotice, kFetch + kHeaders + kTextEndingInNotice + QStringLiteral("\r\n"), "",
                         "", 2},
        DamagedCopyCase {"ReopenedRestartNoticeTheWholeCopyLacksActs", CopyDamage::PortOpenedAgain, kText,
                         kFetch + kHeaders + kText.left(10) + kNotice + QStringLiteral("\r\n"), "",
                         kNotice + QStringLiteral("\r\n")},
        // Fault pinned: what came before the notice was not kept, so the
        // whole copies, their echo read by two ends, never told whose the
        // notice was, and the items in transit kept their state.
        DamagedCopyCase {"ReopenedRestartNoticeTheWholeCopiesReadByTwoEchoEndsLackAct", CopyDamage::PortOpenedAgain,
                         kText, kFetchCrCrLf + kHeaders + kText.left(10) + kNotice + QStringLiteral("\r\n: "), "",
                         kNotice + QStringLiteral("\r\n: "), 2, "ty I-k", "\r\n", kFetchCrCrLf},
        DamagedCopyCase {"ReopenedMessageEndingInTheNoticeWordsReadByTwoEchoEndsClearsNothing",
                         CopyDamage::PortOpenedAgain, kTextEndingInNotice,
                         kFetchCrCrLf + kHeaders + kTextEndingInNotice + QStringLiteral("\r\n"), "", "", 2, "ty I-k",
                         "\r\n", kFetchCrCrLf},
        DamagedCopyCase {"ReopenedRestartNoticeInTheHeaderLinesActs", CopyDamage::PortOpenedAgain, kText,
                         kFetch + kHeaders.left(30) + kNotice + QStringLiteral("\r\n"), "",
                         kNotice + QStringLiteral("\r\n")},
        // Fault pinned: the shortened echo named no listed file, so the
        // whole answer was dropped as a copy of unknown length, the notice
        // with it, and the items in transit kept their state.
        DamagedCopyCase {"ShortenedEchoRestartNoticeTheWholeCopyLacksActs", CopyDamage::EchoLostCharacters, kText,
                         kHeaders + kText.left(10) + kNotice + QStringLiteral("\r\n: "), "",
                         kNotice + QStringLiteral("\r\n: ")},
        DamagedCopyCase {"ShortenedEchoRestartNoticeInTheHeaderLinesActs", CopyDamage::EchoLostCharacters, kText,
                         kHeaders.left(32) + kNotice + QStringLiteral("\r\n: "), "",
                         kNotice + QStringLiteral("\r\n: ")},
        DamagedCopyCase {"ShortenedEchoMessageEndingInTheNoticeWordsClearsNothing", CopyDamage::EchoLostCharacters,
                         kTextEndingInNotice, kHeaders + kTextEndingInNotice + QStringLiteral("\r\n: "), "", "", 2},
        // Fault pinned: the echo lost the blank behind "ty" and the
        // notice's words stood inside the text, not at its end; the whole
        // answer was read as text of no copy and the message's words
        // cleared every message in transit.
        DamagedCopyCase {"ShortenedEchoThatLostItsBlankMessageWithTheNoticeWordsInsideClearsNothing",
                         CopyDamage::EchoLostCharacters, kTextNoticeAfterPause,
                         kHeaders + kTextNoticeAfterPause + QStringLiteral("\r\n: "), "", "", 2, "tyIN.001 -b -k"},
        // Fault pinned: the echo lost its end up to the LF; the restart
        // notice behind the whole copy's prompt was missed and the message
        // in transit stayed "Sending".
        DamagedCopyCase {"ShortenedEchoEndedByABareLfRestartBehindTheCopysPromptActs", CopyDamage::EchoLostCharacters,
                         kText, kHeaders + kText + QStringLiteral("\r\n: ") + kNotice + QStringLiteral("\r\n: "), "",
                         kNotice + QStringLiteral("\r\n: "), 1, "ty IN.0", "\n"},
        // Fault pinned: the echo came whole but lost its line end, glued to
        // the first header line; the answer was read as text of no copy and
        // the notice's words in the message cleared every message in
        // transit.
        DamagedCopyCase {"WholeEchoThatLostItsLineEndMessageWithTheNoticeWordsInsideClearsNothing",
                         CopyDamage::EchoLostCharacters, kTextWordsThenTail,
                         kHeaders + kTextWordsThenTail + QStringLiteral("\r\n: "), "", "", 2, "ty IN.001 -b -k", ""},
        // Fault pinned: noise glued before what was left of the echo, ended
        // by its CR alone: the answer was refused and read whole as text of
        // no copy, and the notice's words in the message cleared every
        // message in transit.
        DamagedCopyCase {"ShortenedEchoBehindNoiseMessageWithTheNoticeWordsInsideClearsNothing",
                         CopyDamage::EchoLostCharacters, kTextWithNoticeWords,
                         kHeaders + kTextWithNoticeWords + QStringLiteral("\r\n: "), "", "", 2, "#+ty IN.001 -",
                         "\r"},
        // Fault pinned: the echo lost characters on the way ("ty IN.k "),
        // a restart cut the copy's text and the port was opened again
        // before its prompt: the answer was dropped as text no line awaits,
        // the notice with it, and a message in transit kept "ConfReq".
        DamagedCopyCase {"ReopenedCopyBehindAShortenedEchoRestartNoticeTheWholeCopyLacksWasDropped",
                         CopyDamage::PortOpenedAgain, kText,
                         QStringLiteral("ty IN.k \r\n") + kHeaders + kText.left(10) + kNotice + QStringLiteral("\r\n"),
                         "", kNotice + QStringLiteral("\r\n")},
        DamagedCopyCase {"ReopenedCopyBehindAShortenedEchoEndingInTheMessagesNoticeWordsClearsNothing",
                         CopyDamage::PortOpenedAgain, kTextEndingInNotice,
                         QStringLiteral("ty IN.k \r\n") + kHeaders + kTextEndingInNotice + QStringLiteral("\r\n"), "",
                         "", 2}),
    [](const ::testing::TestParamInfo<DamagedCopyCase>& row) { return std::string(row.param.name); });

// Fault pinned: a copy whose text holds the notice's words lost bytes on the
// line and ended at its prompt short of its size; the port was opened again
// and the transceiver's restart notice came before the silence. Only the
// first notice in what came was looked at, the message's own words, so the
// transceiver's was never acted on and the messages in transit kept their
// state.
TEST_F(ReplyWholeTest, RestartAfterAReopenBehindTheMessagesOwnNoticeWordsActs)
{
    list(int(kTextWithNoticeWords.size()));
    rowsRun.clear();
    ASSERT_TRUE(sendInStep(kFetch));
    QString shortened = kWholeWithNoticeWords;
    shortened.remove(shortened.indexOf(QStringLiteral("NAVAREA")), 8);
    port.inject(shortened);
    steps(3);
    ASSERT_TRUE(Comm::OpenComPort(1, QStringLiteral("4800,n,8,1")));
    port.inject(kNotice + QStringLiteral("\r\n"));
    const QString transcript = playTransceiver(kFetch, {kWholeWithNoticeWords, kWholeWithNoticeWords}, kFetch);
    EXPECT_EQ(rowsRun, restartThenStored(kNotice + QStringLiteral("\r\n"), kWholeWithNoticeWords));
    EXPECT_EQ(transcript, kAgain + QStringLiteral("ls <resync>\r\n") + kFetch);
}

// Fault pinned: a restart cut a copy right behind its header lines, the
// message's text ending in the notice's words; the copy fetched again came
// whole, of its listed size, as the port was opened again. Held again for
// that copy, the notice took the place of the one held before, though the
// copy told of that one: it holds other text right behind the header lines.
// The next whole copy holds the words where the second was held, so the
// transceiver's notice never acted and a message in transit kept "ConfReq".
TEST_F(ReplyWholeTest, RestartNoticeHeldFromACutCopyActsWhereTheWholeCopyAReopenCutLacksIt)
{
    testing_support::RecordingSentItems sent;
    const QString text = QStringLiteral("#12 ") + kNotice;
    const QString whole = kFetch + kHeaders + text + QStringLiteral("\r\n: ");
    list(int(text.size()));
    rowsRun.clear();
    ASSERT_TRUE(sendInStep(kFetch));
    port.inject(kFetch + kHeaders + kNotice + QStringLiteral("\r\n: "));
    bool reopened = false;
    for (int i = 0; i < 400 && !reopened; ++i) {
        step();
        const QString out = written();
        if (isResyncLine(out)) {
            answerResync(out);
        } else if (out == kFetch) {
            port.inject(whole);
            ASSERT_TRUE(Comm::OpenComPort(1, QStringLiteral("4800,n,8,1")));
            reopened = true;
        }
    }
    ASSERT_TRUE(reopened);
    playTransceiver(kFetch, {whole});
    // At the next poll.
    Module1::gCommandQueue = kFetch;
    playTransceiver(kFetch, {whole});
    EXPECT_EQ(rowsRun, restartThenStored(kNotice + QStringLiteral("\r\n: "), whole)) << errorLog().toStdString();
    EXPECT_EQ(sent.calls.filter(QStringLiteral("restarted|")).size(), 1) << qPrintable(sent.calls.join(' '));
}

// Fault pinned: an echo ending CR CR LF may be read as one ending in a bare
// CR before an empty line, which moves the text's start back by a header
// line. By that reading a copy the port opened again cut at a prompt inside
// the text had its listed size; the next copy, which lost a byte of its text,
// read the same way with the text's rest after that prompt, and the two were
// taken to agree: the cut copy was stored and the message deleted.
TEST_F(ReplyWholeTest, CopyCutAtAPromptInsideItsTextAgreesWithNoCopyThatGoesOn)
{
    const QString fetchEcho = QStringLiteral("ty IN.001 -b -k\r\r\n");
    const QString head = QStringLiteral("Pilot ordered");
    // The second header line and the head are the listed size.
    const QString text = head + QStringLiteral("\r\n: ") + QString(22, QLatin1Char('Y'));
    ASSERT_EQ(text.size(), QStringLiteral("Received 26-12-14  09:05\r\n").size() + head.size());
    const QString whole = fetchEcho + kHeaders + text + QStringLiteral("\r\n: ");
    QString lostByte = whole;
    lostByte.remove(whole.size() - 10, 1);
    list(int(text.size()));
    rowsRun.clear();
    ASSERT_TRUE(sendInStep(kFetch));
    port.inject(fetchEcho + kHeaders + head + QStringLiteral("\r\n: "));
    // The transceiver pauses there; the rest of that copy is lost with the
    // port, opened again, and the next poll fetches the file again.
    steps(80);
    ASSERT_TRUE(isResyncLine(written()));
    ASSERT_TRUE(Comm::OpenComPort(1, QStringLiteral("4800,n,8,1")));
    steps(3);
    ASSERT_TRUE(sendInStep(kFetch));
    port.inject(lostByte);
    // The whole copy agrees with none before it: left for the next poll,
    // whose copy agrees with it.
    EXPECT_EQ(playTransceiver(kFetch, {whole}), QStringLiteral("ls <resync>\r\n") + kFetch);
    EXPECT_EQ(rowsRun, RowsRun());
    ASSERT_TRUE(sendInStep(kFetch));
    port.inject(whole);
    playTransceiver(kFetch, {});
    EXPECT_EQ(rowsRun, restartThenStored(QString(), kFetch + kHeaders + text + QStringLiteral("\r\n: ")))
        << errorLog().toStdString();
}

// A copy that held the restart notice waits for its file's next fetch to
// tell whose the notice was; another file's copy fetched in between, itself
// holding the notice's words, is compared with its own next copy.
struct CopiesOfTwoFilesCase {
    const char* name;
    // IN.001's text, and what came of it at the first fetch.
    QString text;
    QString firstCopy;
    // IN.002's text, typed whole at each of its fetches.
    QString otherText;
    // What the restart row reads, "" for nothing.
    QString restart;
    // The lines written from the first fetch of IN.001 on.
    QString transcript;
};

void PrintTo(const CopiesOfTwoFilesCase& c, std::ostream* os)
{
    *os << c.name;
}

class CopiesOfTwoFilesTest : public ReplyWholeTest, public ::testing::WithParamInterface<CopiesOfTwoFilesCase> {};

const QString kOtherFetch = QStringLiteral("ty IN.002 -b -k\r\n");
const QString kOtherHeaders = QStringLiteral("Message IN.002 from LES 102\r\nReceived 26-12-14  09:06\r\n");

TEST_P(CopiesOfTwoFilesTest, EachFilesNextCopyTellsWhoseItsNoticeWas)
{
    const CopiesOfTwoFilesCase& c = GetParam();
    const QString whole = kFetch + kHeaders + c.text + QStringLiteral("\r\n: ");
    const QString otherWhole = kOtherFetch + kOtherHeaders + c.otherText + QStringLiteral("\r\n: ");
    ASSERT_TRUE(sendInStep(QStringLiteral("ls in.*\r\n")));
    port.inject(QStringLiteral("ls in.*\r\nIN       001     %1  26-12-14 09:05\r\nIN       002     %2  26-12-14 09:06\r\n: ")
                    .arg(c.text.size(), 5)
                    .arg(c.otherText.size(), 5));
    ASSERT_TRUE(runUntilIdle(20));
    Module1::gSession->setProcessingMsgs(false);
    rowsRun.clear();
    ASSERT_TRUE(sendInStep(kFetch));
    port.inject(c.firstCopy);
    steps(3);
    // IN.001 is asked again; the other file's fetch goes out first.
    ASSERT_TRUE(Module1::gCommandQueue.startsWith(kFetch));
    Module1::gCommandQueue.prepend(kOtherFetch);
    QStringList answers = {whole, whole};
    QStringList otherAnswers = {otherWhole, otherWhole};
    QString transcript = kFetch;
    for (int i = 0; i < 600; ++i) {
        const QString out = written();
        transcript += resyncsNamed(out);
        if (isResyncLine(out))
            answerResync(out);
        else if (out == kFetch && !answers.isEmpty())
            port.inject(answers.takeFirst());
        else if (out == kOtherFetch && !otherAnswers.isEmpty())
            port.inject(otherAnswers.takeFirst());
        if (out.isEmpty() && Module1::gLinkState == Module1::LinkIdle && Module1::gCommandQueue.isEmpty()
            && port.bytesAvailable() == 0)
            break;
        step();
    }

    RowsRun expected {qMakePair(Row::TyIn, otherWhole)};
    if (!c.restart.isEmpty())
        expected << qMakePair(Row::StartingApplicationProgram, c.restart);
    expected << qMakePair(Row::TyIn, whole);
    EXPECT_EQ(rowsRun, expected);
    EXPECT_EQ(transcript, c.transcript);
}

// A message of IN.002 whose own text holds a prompt and the restart notice.
const QString kOtherTextWithNotice = QStringLiteral("Note\r\n: ") + kNotice + QStringLiteral("\r\n: or less");
// IN.001 fetched, then IN.002 after the resync, and IN.001 again.
const QString kOtherFetchedInBetween = kFetch + QStringLiteral("ls <resync>\r\n") + kOtherFetch + kFetch;
// The same, IN.002's copy holding the notice fetched again to compare.
const QString kOtherFetchedTwiceInBetween =
    kFetch + QStringLiteral("ls <resync>\r\n") + kOtherFetch + QStringLiteral("ls <resync>\r\n") + kOtherFetch + kFetch;

INSTANTIATE_TEST_SUITE_P(
    Cases, CopiesOfTwoFilesTest,
    ::testing::Values(
        CopiesOfTwoFilesCase {"RestartActsWhenAnotherFilesWholeCopyCameInBetween", kText, kCutCopyOfListedSize,
                              QStringLiteral("Pilot ordered 0630"), kNotice + QStringLiteral("\r\n: "),
                              kOtherFetchedInBetween},
        // Fault pinned: only the last copy that held the notice was kept to
        // compare; another file's copy holding the words, fetched before the
        // first file again, took its place, the first file's whole copy was
        // then stored without telling, and its restart never acted: a
        // delivered message in transit kept "ConfReq".
        CopiesOfTwoFilesCase {"RestartWasLostWhenAnotherFilesCopyHoldingTheWordsCameInBetween", kText,
                              kCutCopyOfListedSize, kOtherTextWithNotice, kNotice + QStringLiteral("\r\n: "),
                              kOtherFetchedTwiceInBetween},
        CopiesOfTwoFilesCase {"MessageEndingInTheWordsClearsNothingWhenAnotherFilesCopyHoldingThemCameInBetween",
                              kTextEndingInNotice, kFetch + kHeaders + kTextEndingInNotice + QStringLiteral("\r\n: "),
                              kOtherTextWithNotice, "", kOtherFetchedTwiceInBetween}),
    [](const ::testing::TestParamInfo<CopiesOfTwoFilesCase>& row) { return std::string(row.param.name); });

// ---- The restart notice in other replies ------------------------------------------

struct CutListingCase {
    const char* name;
    QString firstAnswer;
    QString restart; // what the restart row reads
};

void PrintTo(const CutListingCase& c, std::ostream* os)
{
    *os << c.name;
}

class CutLogTest : public ReplyWholeTest, public ::testing::WithParamInterface<CutListingCase> {};

const QString kLogLine = QStringLiteral("102    0 0 26-12-14  09:05       34567      0        IN.001");
const QString kLog = QStringLiteral("st -r\r\n") + kLogLine + QStringLiteral("\r\n: ");

// Fault pinned: a receive log cut by the restart was taken, and the message
// missing from it was held until the listing changed.
TEST_P(CutLogTest, IsReadAgainBeforeItsRowActsAndTheNoticeActs)
{
    const CutListingCase& c = GetParam();
    const QString line = QStringLiteral("st -r\r\n");
    ASSERT_TRUE(sendInStep(line));
    port.inject(c.firstAnswer);
    const QString transcript = playTransceiver(line, {kLog}, line);
    EXPECT_EQ(rowsRun, (RowsRun {qMakePair(Row::StartingApplicationProgram, c.restart), qMakePair(Row::StR, kLog)}));
    EXPECT_EQ(transcript, line + QStringLiteral("ls <resync>\r\n") + line);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CutLogTest,
    ::testing::Values(
        CutListingCase {"NoticeCutsALogLine",
                        QStringLiteral("st -r\r\n") + kLogLine.left(20) + kNotice + QStringLiteral("\r\n: "),
                        kNotice + QStringLiteral("\r\n: ")},
        CutListingCase {"NoticeOnALineOfItsOwnBeforeThePrompt",
                        QStringLiteral("st -r\r\n") + kLogLine.left(20) + QStringLiteral("\r\n") + kNotice
                            + QStringLiteral("\r\n: "),
                        QStringLiteral("\r\n") + kNotice + QStringLiteral("\r\n: ")}),
    [](const ::testing::TestParamInfo<CutListingCase>& row) { return std::string(row.param.name); });

TEST_F(ReplyWholeTest, NoticeAfterAWholeReplyActsAndTheReplyIsRead)
{
    const QString reply = QStringLiteral("st -w\r\nSignal strength    : 4\r\n: ");
    Module1::gCommandQueue = QStringLiteral("st -w\r\n");
    step();
    port.inject(reply + kNotice + QStringLiteral("\r\n: "));
    ASSERT_TRUE(runUntilIdle(20));
    EXPECT_EQ(rowsRun, (RowsRun {qMakePair(Row::StartingApplicationProgram, kNotice + QStringLiteral("\r\n: ")),
                                 qMakePair(Row::StW, reply)}));
}

// Fault pinned: the notice right after the resync's answer was dropped with it.
TEST_F(ReplyWholeTest, NoticeRightAfterTheResyncsAnswerActs)
{
    Module1::gCommandQueue = kFetch;
    step();
    const QString resync = written();
    ASSERT_TRUE(isResyncLine(resync));
    port.inject(resync + QStringLiteral(": ") + kNotice + QStringLiteral("\r\n: "));
    steps(3);
    EXPECT_EQ(rowsRun, (RowsRun {qMakePair(Row::StartingApplicationProgram, QStringLiteral(": ") + kNotice
                                                                              + QStringLiteral("\r\n: "))}));
    EXPECT_EQ(written(), kFetch);
}

// What came of the resync's echo ("ls <name>" CR LF) before its prompt.
struct ResyncEchoCase {
    const char* name;
    QString (*cameOf)(const QString& echo);
};

void PrintTo(const ResyncEchoCase& c, std::ostream* os)
{
    *os << c.name;
}

class ResyncEchoTest : public ReplyWholeTest, public ::testing::WithParamInterface<ResyncEchoCase> {};

// Fault pinned: the resync's echo lost bytes on the way, the transceiver
// read the line and stood at its prompt, yet the link stayed out of step,
// the line waiting was not sent, and the next notice query's answer, its
// echo lost whole, was dropped unread.
TEST_P(ResyncEchoTest, PutsTheLinkInStep)
{
    Module1::gCommandQueue = kFetch;
    step();
    const QString resync = written();
    ASSERT_TRUE(isResyncLine(resync));
    port.inject(GetParam().cameOf(resync) + QStringLiteral(": "));
    steps(3);
    EXPECT_TRUE(ReplyWhole::inStep());
    EXPECT_EQ(written(), kFetch);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ResyncEchoTest,
    ::testing::Values(
        // "57S4Y" CR LF ": "
        ResyncEchoCase {"LostItsHead", [](const QString& echo) { return echo.mid(6); }},
        // "ls 57S4Y: ": a delivered message's confirmation right behind
        // the next "st -l", its echo lost whole, was dropped and the
        // message kept "ConfReq".
        ResyncEchoCase {"LostItsLineEndKeepingTheLinkOutOfStepDroppedAConfirmation",
                        [](const QString& echo) { return echo.chopped(2); }},
        // "ls MYNM1" CR CR LF ": ": the next "st -l", its echo lost whole,
        // was answered by a delivered message's confirmation, dropped out of
        // step; the message kept "ConfReq".
        ResyncEchoCase {"LostCharactersInsideItsNameWithAnOddLineEnd",
                        [](const QString& echo) { return echo.left(5) + echo.mid(8).chopped(2) + "\r\r\n"; }},
        // "ls MYNM1" CR LF ": "
        ResyncEchoCase {"LostCharactersInsideItsName",
                        [](const QString& echo) { return echo.left(5) + echo.mid(8); }},
        // "9TNM1" CR CR LF ": "
        ResyncEchoCase {"LostItsHeadWithAnOddLineEnd",
                        [](const QString& echo) { return echo.mid(6).chopped(2) + "\r\r\n"; }}),
    [](const ::testing::TestParamInfo<ResyncEchoCase>& row) { return std::string(row.param.name); });

// Fault pinned: "ls 8ZQI8J" CR LF ": " answering "ls 8ZQI8JYE", right behind
// a restart, put the link in step; the restart went unmarked and a message
// sent before it took the next message's reference. An echo short of its
// name's end cannot tell the line read whole from one cut, so the link waits.
TEST_F(ReplyWholeTest, ResyncEchoThatLostItsNamesEndLeavesTheLinkOutOfStep)
{
    Module1::gCommandQueue = kFetch;
    step();
    const QString resync = written();
    ASSERT_TRUE(isResyncLine(resync));
    // The name is drawn at random: what is left must not happen to end with
    // its last character, or it could be the whole name read with a loss
    // inside it.
    QString left = resync.left(resync.size() - 4);
    while (left.back() == resync.at(resync.size() - 3))
        left.chop(1);
    port.inject(left + QStringLiteral("\r\n: "));
    steps(3);
    EXPECT_FALSE(ReplyWhole::inStep());
}

// ---- The restart notice cutting an echo ------------------------------------------

struct CutEchoCase {
    const char* name;
    QString cutEcho; // what came of the fetch's echo, with its line end
    // The listing gave the file's size (else its line came garbled).
    bool listed = true;
};

void PrintTo(const CutEchoCase& c, std::ostream* os)
{
    *os << c.name;
}

class CutEchoTest : public ReplyWholeTest, public ::testing::WithParamInterface<CutEchoCase> {};

// Fault pinned: the cut echo was read as a typed file beginning, so the
// notice after it was dropped with it ("Reply dropped ... ty IN.") and the
// items in transit stayed "Sending".
TEST_P(CutEchoTest, NoticeActsAndTheFileIsFetchedAgain)
{
    if (GetParam().listed)
        list(int(kText.size()));
    rowsRun.clear();
    ASSERT_TRUE(sendInStep(kFetch));
    port.inject(GetParam().cutEcho + kNotice + QStringLiteral("\r\n: "));
    const QString transcript = playTransceiver(kFetch, {kWhole}, kFetch);
    EXPECT_EQ(rowsRun, (RowsRun {qMakePair(Row::StartingApplicationProgram, kNotice + QStringLiteral("\r\n: ")),
                                 qMakePair(Row::TyIn, kWhole)}));
    EXPECT_EQ(transcript, kAgain);
    EXPECT_FALSE(errorLog().contains("Reply dropped")) << errorLog().toStdString();
    EXPECT_EQ(disconnects(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CutEchoTest,
    ::testing::Values(CutEchoCase {"AfterTyIn", QStringLiteral("ty IN.\r\n")},
                      CutEchoCase {"AfterTheFileName", QStringLiteral("ty IN.001\r\n")},
                      CutEchoCase {"BeforeTheLastOptionEndingInABareCr", QStringLiteral("ty IN.001 -b\r")},
                      // The notice printed at once where the echo stopped.
                      CutEchoCase {"NoticeRightBehindTheCut", QStringLiteral("ty IN")},
                      // Fault pinned: a second restart cut the first notice
                      // after its head ("Sta"); the whole notice behind it
                      // was not read and the items in transit stayed
                      // "Sending".
                      CutEchoCase {"NoticeBehindTheHeadOfOneASecondRestartCut", QStringLiteral("ty IN.001 -bSta")},
                      // Fault pinned: the line lost characters on the way
                      // out, and the notice glued to what was left of its
                      // echo was not read: the items in transit stayed
                      // "Initiated".
                      CutEchoCase {"NoticeGluedToAnEchoThatLostCharacters", QStringLiteral("ty IN.0-k")},
                      // Fault pinned: bytes lost took the echo's end, its
                      // line end and the head of the first header line, the
                      // restart cutting that line; the notice, on the echo's
                      // own line, was dropped and the items in transit stayed
                      // "Sending".
                      CutEchoCase {"NoticeInAFirstHeaderLineRunIntoAnEchoThatLostItsEnd",
                                   QStringLiteral("ty IN.001 -b sage IN.001 f")},
                      // Fault pinned: the same, the restart cutting the text;
                      // the copy behind that echo was read as no copy, and
                      // the notice in its text was dropped unread instead of
                      // waiting for the whole copy to tell.
                      CutEchoCase {"NoticeInTheTextBehindAFirstHeaderLineRunIntoAnEchoThatLostItsEnd",
                                   QStringLiteral("ty IN.001 -bage IN.001 from LES 102\r\n") + kHeaders.mid(29)
                                       + kText.left(6)},
                      // Fault pinned: the line lost characters on the way
                      // in, the transceiver echoed what it read and
                      // restarted before the echo's line end; the notice
                      // glued to it was dropped with the refused answer and
                      // a message in transit kept "ConfReq".
                      CutEchoCase {"NoticeGluedToTheWholeEchoOfALineThatLostCharacters", QStringLiteral("ty IN01 -b -k")},
                      CutEchoCase {"NoticeGluedToThePartOfAnEchoThatLostCharacters", QStringLiteral("ty IN01 -b")},
                      // Fault pinned: a line end of noise came before the
                      // echo the restart cut; the notice glued to it was
                      // dropped with the refused answer and a message in
                      // transit kept "ConfReq".
                      CutEchoCase {"NoticeGluedToACutEchoBehindALineEndOfNoise", QStringLiteral("\r\nty IN.")},
                      CutEchoCase {"NoticeBehindTheCrCrOfAnEchoWhoseLineFeedNeverCame",
                                   QStringLiteral("ty IN.001 -b -k\r\r")},
                      // Fault pinned: the file's listing line came garbled
                      // (no listed size); the restart cut the echo after the
                      // CR CR of its end, and the notice where the first
                      // header line stands was read as the copy by the
                      // message row: a message in transit stayed "Sending".
                      CutEchoCase {"NoticeBehindTheCrCrOfAnUnlistedFilesEcho", QStringLiteral("ty IN.001 -b -k\r\r"),
                                   false}),
    [](const ::testing::TestParamInfo<CutEchoCase>& row) { return std::string(row.param.name); });

// Fault pinned: a stop past the silence between the whole echo and the
// restart notice glued to it (the resync went out meanwhile, and the
// restarting transceiver lost it). The notice, read as the rest of the copy
// the silence cut, waited for the whole copy; that copy holds the notice's
// words in its own text, so the notice never acted and a message in transit
// kept "ConfReq".
TEST_F(ReplyWholeTest, NoticeGluedToTheWholeEchoAfterAStopPastTheSilenceActs)
{
    const QString whole = kFetch + kHeaders + kTextNoticeThenMore + QStringLiteral("\r\n: ");
    list(int(kTextNoticeThenMore.size()));
    rowsRun.clear();
    ASSERT_TRUE(sendInStep(kFetch));
    port.inject(kFetch.chopped(2));
    QString transcript = kFetch;
    for (int i = 0; i < 80; ++i) {
        step();
        transcript += resyncsNamed(written());
    }
    port.inject(kNotice + QStringLiteral("\r\n: "));
    // A copy that holds the notice's words is stored once a second agrees.
    transcript = playTransceiver(kFetch, {whole, whole}, transcript);
    EXPECT_EQ(rowsRun, restartThenStored(kNotice + QStringLiteral("\r\n: "), whole)) << errorLog().toStdString();
    EXPECT_EQ(transcript, kFetch + QStringLiteral("ls <resync>\r\nls <resync>\r\n") + kAgain);
}

// A fetch line that lost a character on the way out, echoed so and answered
// that no such file exists, the answer cut by the restart notice.
struct NoFileCutCase {
    const char* name;
    QString echo;      // the echo of the line the transceiver got
    QString errorPart; // what came of its answer before the notice
    // When not 0, the echo stopped after that many characters for longer
    // than the silence (the resync went out meanwhile) and its rest came
    // late with the answer.
    qsizetype stopAfter = 0;
};

void PrintTo(const NoFileCutCase& c, std::ostream* os)
{
    *os << c.name;
}

class NoFileCutTest : public ReplyWholeTest, public ::testing::WithParamInterface<NoFileCutCase> {};

// Fault pinned: the garbled echo was read as the start of a typed file of
// unknown size, so the notice behind the error was taken for that file's
// text and dropped; the items in transit stayed "ConfReq".
TEST_P(NoFileCutTest, NoticeActsAndTheFileIsFetchedAgain)
{
    const NoFileCutCase& c = GetParam();
    list(int(kText.size()));
    rowsRun.clear();
    ASSERT_TRUE(sendInStep(kFetch));
    QString transcript = kFetch;
    QString answer = c.echo + c.errorPart + kNotice + QStringLiteral("\r\n: ");
    if (c.stopAfter > 0) {
        port.inject(answer.left(c.stopAfter));
        for (int i = 0; i < 80; ++i) {
            step();
            transcript += resyncsNamed(written());
        }
        answer = answer.mid(c.stopAfter);
    }
    port.inject(answer);
    transcript = playTransceiver(kFetch, {kWhole}, transcript);
    const QString notice = c.stopAfter > 0 ? kNotice + QStringLiteral("\r\n: ") : c.errorPart + kNotice + QStringLiteral("\r\n: ");
    EXPECT_EQ(rowsRun, restartThenStored(notice, kWhole)) << errorLog().toStdString();
    // A stop past the silence has the port opened again, and resyncs.
    if (c.stopAfter == 0) {
        EXPECT_EQ(transcript, kAgain);
        EXPECT_EQ(disconnects(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NoFileCutTest,
    ::testing::Values(NoFileCutCase {"ErrorCutShort", QStringLiteral("ty IN.01 -b -k  \r\n"),
                                     QStringLiteral("ERROR 3: File not fo")},
                      NoFileCutCase {"ErrorCutShortBehindAnEchoEndingInABareCr", QStringLiteral("ty IN.01 -b -k\r"),
                                     QStringLiteral("ERROR 3: Fi")},
                      NoFileCutCase {"ErrorCutRightAtItsStart", QStringLiteral("ty IN001 -b -k\r\n"),
                                     QStringLiteral("ERROR")},
                      // Fault pinned: a stop cut the echo inside the name;
                      // its rest, the whole refusal and the notice glued to
                      // the head of its prompt came after the resync went
                      // out. All of it was read as the rest of a copy of
                      // unknown size and the notice waited for a copy that
                      // never was: messages in transit stayed "Initiated".
                      NoFileCutCase {"WholeRefusalBehindAnEchoAStopCut", QStringLiteral("ty IN001 -b -k\r"),
                                     QStringLiteral("File not found\r\n:"), 5}),
    [](const ::testing::TestParamInfo<NoFileCutCase>& row) { return std::string(row.param.name); });

// Fault pinned: the notice cut the resync's echo and acted, but the link
// then waited for that echo, took the transceiver for lost at the silence and
// left the fetch for the next poll. The transceiver lost the line with its
// restart: another resync goes out at once.
TEST_F(ReplyWholeTest, NoticeCuttingTheResyncsEchoActsAndAnotherResyncGoesOut)
{
    list(int(kText.size()));
    rowsRun.clear();
    LinkPump::portOpened();
    Module1::gCommandQueue = kFetch;
    step();
    const QString resync = written();
    ASSERT_TRUE(isResyncLine(resync));
    const QString cut = resync.left(6) + QStringLiteral("\r\n") + kNotice + QStringLiteral("\r\n: ");
    port.inject(cut);
    const QString transcript = playTransceiver(kFetch, {kWhole});
    EXPECT_EQ(rowsRun, (RowsRun {qMakePair(Row::StartingApplicationProgram, cut), qMakePair(Row::TyIn, kWhole)}));
    EXPECT_EQ(transcript, QStringLiteral("ls <resync>\r\n") + kFetch);
    EXPECT_EQ(disconnects(), 0);
}

// Fault pinned: the earlier fetch lost its line end on the way out and ran
// into the resync line; the transceiver typed the file under that garbled
// echo, and the restart notice in the message's text was acted on.
TEST_F(ReplyWholeTest, NoticeInAFileTypedUnderTheResyncsGarbledEchoIsText)
{
    list(int(kTextWithNotice.size()));
    rowsRun.clear();
    LinkPump::portOpened();
    Module1::gCommandQueue = kFetch;
    step();
    const QString resync = written();
    ASSERT_TRUE(isResyncLine(resync));
    port.inject(QStringLiteral("ty IN.001 -b") + resync.left(resync.size() - 1) + kHeaders + kTextWithNotice
                + QStringLiteral("\r\n: "));
    const QString transcript = playTransceiver(kFetch, {kWholeWithNotice, kWholeWithNotice});
    EXPECT_EQ(rowsRun, (RowsRun {qMakePair(Row::TyIn, kWholeWithNotice)}));
    EXPECT_EQ(transcript, QStringLiteral("ls <resync>\r\n") + kAgain);
}

// Fault pinned: the same with noise glued before the garbled echo; the
// message's text was taken for the transceiver's, and its notice words
// cleared what was in transit.
TEST_F(ReplyWholeTest, NoticeInAFileTypedUnderTheResyncsGarbledEchoBehindNoiseIsText)
{
    list(int(kTextWithNotice.size()));
    rowsRun.clear();
    LinkPump::portOpened();
    Module1::gCommandQueue = kFetch;
    step();
    const QString resync = written();
    ASSERT_TRUE(isResyncLine(resync));
    port.inject(QStringLiteral("\x7fty IN.001 -b") + resync.left(resync.size() - 1) + kHeaders + kTextWithNotice
                + QStringLiteral("\r\n: "));
    const QString transcript = playTransceiver(kFetch, {kWholeWithNotice, kWholeWithNotice});
    EXPECT_EQ(rowsRun, (RowsRun {qMakePair(Row::TyIn, kWholeWithNotice)}));
    EXPECT_EQ(transcript, QStringLiteral("ls <resync>\r\n") + kAgain);
}

// Fault pinned: a file typed under the resync's garbled echo, its text
// holding a line that begins like a prompt ("> "), stopped there; the
// resync was taken as answered, and the rest of the file, the restart
// notice's words in it, came as the transceiver's own text and cleared what
// was in transit. The text is short of its listed size at the stop.
TEST_F(ReplyWholeTest, PromptInAFileTypedUnderTheResyncsGarbledEchoBeforeAStopEndsNothing)
{
    const QString head = QStringLiteral("Note\r\n> ");
    const QString tail = QStringLiteral("Buoy adrift\r\n") + kNotice + QStringLiteral(" Regards");
    const QString whole = kFetch + kHeaders + head + tail + QStringLiteral("\r\n: ");
    list(int((head + tail).size()));
    rowsRun.clear();
    LinkPump::portOpened();
    Module1::gCommandQueue = kFetch;
    step();
    const QString resync = written();
    ASSERT_TRUE(isResyncLine(resync));
    port.inject(QStringLiteral("ty IN.001 -b") + resync + kHeaders + head);
    steps(5);
    port.inject(tail + QStringLiteral("\r\n: "));
    const QString transcript = playTransceiver(kFetch, {whole, whole});
    EXPECT_EQ(rowsRun, (RowsRun {qMakePair(Row::TyIn, whole)}));
    EXPECT_EQ(transcript, QStringLiteral("ls <resync>\r\n") + kAgain);
}

// Fault pinned: a file typed under the resync's garbled echo stopped inside
// its header lines for longer than the silence; its rest, the restart
// notice's words in its text, came behind the next resync and was read as
// the transceiver's own text: a delivered message showed "MES Cleared".
TEST_F(ReplyWholeTest, RestOfAFileTypedUnderTheResyncsGarbledEchoAfterALongStopIsText)
{
    list(int(kTextWithNotice.size()));
    rowsRun.clear();
    LinkPump::portOpened();
    Module1::gCommandQueue = kFetch;
    step();
    const QString resync = written();
    ASSERT_TRUE(isResyncLine(resync));
    const QString copy = QStringLiteral("ty IN.001 -b") + resync + kHeaders + kTextWithNotice + QStringLiteral("\r\n: ");
    const qsizetype stop = copy.indexOf(QLatin1String(" from"));
    port.inject(copy.left(stop));
    steps(80);
    const QString next = written();
    ASSERT_TRUE(isResyncLine(next));
    port.inject(copy.mid(stop) + next + QStringLiteral(": "));
    const QString transcript = playTransceiver(kFetch, {kWholeWithNotice, kWholeWithNotice});
    EXPECT_EQ(rowsRun, (RowsRun {qMakePair(Row::TyIn, kWholeWithNotice)})) << errorLog().toStdString();
    EXPECT_EQ(transcript, kAgain);
}

// The same file short of its listed size (bytes lost on the line), closed
// by the transceiver's prompt: waited for until the silence, the
// transceiver is there, not lost.
TEST_F(ReplyWholeTest, ShortFileTypedUnderTheResyncsGarbledEchoEndsAtTheSilenceWithNoDisconnect)
{
    list(int(kText.size()));
    rowsRun.clear();
    LinkPump::portOpened();
    Module1::gCommandQueue = kFetch;
    step();
    const QString resync = written();
    ASSERT_TRUE(isResyncLine(resync));
    port.inject(QStringLiteral("ty IN.001 -b") + resync + kHeaders + kText.mid(3) + QStringLiteral("\r\n: "));
    const QString transcript = playTransceiver(kFetch, {kWhole});
    EXPECT_EQ(rowsRun, (RowsRun {qMakePair(Row::TyIn, kWhole)}));
    EXPECT_EQ(transcript, QStringLiteral("ls <resync>\r\n") + kFetch);
    EXPECT_EQ(disconnects(), 0);
}

// Fault pinned: the earlier fetch lost its line end and ran into the resync
// line; the transceiver refused that line (no such file), its answer cut by
// a stop, and restarted. Its notice, behind the refusal, was taken for the
// text of a file typed under the garbled echo and cleared nothing.
TEST_F(ReplyWholeTest, RestartNoticeBehindTheRefusalOfAFetchThatRanIntoTheResyncActs)
{
    list(int(kText.size()));
    rowsRun.clear();
    LinkPump::portOpened();
    Module1::gCommandQueue = kFetch;
    step();
    const QString resync = written();
    ASSERT_TRUE(isResyncLine(resync));
    const QString restart = QStringLiteral("ERROR 3: ") + kNotice + QStringLiteral("\r\n: ");
    port.inject(QStringLiteral("ty IN.") + resync + restart);
    const QString transcript = playTransceiver(kFetch, {kWhole});
    EXPECT_EQ(rowsRun, restartThenStored(restart, kWhole)) << errorLog().toStdString();
    // The prompt behind the notice: the transceiver is ready, the fetch goes.
    EXPECT_EQ(transcript, kFetch);
}

// A fetch that lost its line end ran into the resync line and the
// transceiver typed the file under that garbled echo: what follows the echo,
// the copy fetched again (twice, where it holds the notice's words), and how
// many restarts act.
struct GarbledEchoFileCase {
    const char* name;
    int listedSize;
    QString typed;
    QString whole;
    int restarts;
};

void PrintTo(const GarbledEchoFileCase& c, std::ostream* os)
{
    *os << c.name;
}

class GarbledEchoFileTest : public ReplyWholeTest, public ::testing::WithParamInterface<GarbledEchoFileCase> {};

TEST_P(GarbledEchoFileTest, OnlyTheTransceiversNoticeActs)
{
    const GarbledEchoFileCase& c = GetParam();
    list(c.listedSize);
    rowsRun.clear();
    LinkPump::portOpened();
    Module1::gCommandQueue = kFetch;
    step();
    const QString resync = written();
    ASSERT_TRUE(isResyncLine(resync));
    port.inject(QStringLiteral("ty IN.001 -b") + resync.left(resync.size() - 1) + c.typed);
    playTransceiver(kFetch, {c.whole, c.whole});
    int restarts = 0;
    for (const auto& row : std::as_const(rowsRun))
        restarts += row.first == Row::StartingApplicationProgram ? 1 : 0;
    EXPECT_EQ(restarts, c.restarts) << errorLog().toStdString();
    EXPECT_EQ(rowsRun.count(qMakePair(Row::TyIn, c.whole)), 1) << errorLog().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GarbledEchoFileTest,
    ::testing::Values(
        // Fault pinned: the transceiver restarted inside the file's header
        // lines; the notice was taken for the file's text, and the messages
        // in transit kept their state.
        GarbledEchoFileCase {"RestartInTheHeadersOfAFileTypedUnderTheResyncsGarbledEchoActs", int(kText.size()),
                             kHeaders.left(10) + kNotice + QStringLiteral("\r\n"), kWhole, 1},
        // Fault pinned: a text ending in the notice's words and a prompt came
        // whole, and the transceiver restarted inside the line end closing
        // it: the notice past the listed text was taken for the file's text,
        // and a message in transit stayed "Sending".
        GarbledEchoFileCase {"RestartPastTheListedTextOfAFileTypedUnderTheResyncsGarbledEchoWasMissed",
                             int(kTextEndingInNoticeAndPrompt.size()),
                             kHeaders + kTextEndingInNoticeAndPrompt + QStringLiteral("\r") + kNotice
                                 + QStringLiteral("\r\n: "),
                             kWholeEndingInNotice, 1},
        // The same text closed by the transceiver: its words are the
        // message's.
        GarbledEchoFileCase {"NoticeWordsEndingTheListedTextOfAFileTypedUnderTheResyncsGarbledEchoAreNoRestart",
                             int(kTextEndingInNoticeAndPrompt.size()),
                             kHeaders + kTextEndingInNoticeAndPrompt + QStringLiteral("\r\n: "),
                             kWholeEndingInNotice, 0}),
    [](const ::testing::TestParamInfo<GarbledEchoFileCase>& row) { return std::string(row.param.name); });

// Fault pinned: the notice without its prompt right after the resync's
// answer waited for the silence and was dropped with the reply, the
// transceiver taken for lost and the fetch left for the next poll.
TEST_F(ReplyWholeTest, NoticeWithoutItsPromptRightAfterTheResyncsAnswerActs)
{
    list(int(kText.size()));
    rowsRun.clear();
    LinkPump::portOpened();
    Module1::gCommandQueue = kFetch;
    step();
    const QString resync = written();
    ASSERT_TRUE(isResyncLine(resync));
    port.inject(resync + QStringLiteral(": ") + kNotice + QStringLiteral("\r\n"));
    const QString transcript = playTransceiver(kFetch, {kWhole});
    EXPECT_EQ(rowsRun, (RowsRun {qMakePair(Row::StartingApplicationProgram, QStringLiteral(": ") + kNotice
                                                                              + QStringLiteral("\r\n")),
                                 qMakePair(Row::TyIn, kWhole)}));
    // Without the prompt after the notice, one more resync first.
    EXPECT_EQ(transcript, QStringLiteral("ls <resync>\r\n") + kFetch);
    EXPECT_EQ(disconnects(), 0);
}

// Fault pinned: a reply the notice cut, with no prompt after the notice,
// waited 4 s for the silence: a message created meanwhile was cleared with
// the items in transit, and the transceiver was taken for lost.
TEST_F(ReplyWholeTest, NoticeWithoutItsPromptEndingAReplyActsAtOnce)
{
    Module1::gCommandQueue = QStringLiteral("st -w\r\n");
    step();
    ASSERT_EQ(written(), QStringLiteral("st -w\r\n"));
    port.inject(QStringLiteral("st -w\r\nSignal str") + kNotice + QStringLiteral("\r\n"));
    steps(3);
    EXPECT_EQ(rowsRun, (RowsRun {qMakePair(Row::StartingApplicationProgram, kNotice + QStringLiteral("\r\n"))}));
    EXPECT_EQ(Module1::gLinkState, Module1::LinkIdle);
    ASSERT_TRUE(runUntilIdle(200));
    EXPECT_EQ(rowsRun.size(), 1);
    EXPECT_EQ(disconnects(), 0);
}

// Fault pinned: the blank of the last prompt came late, in front of the echo
// of "st -l" (which ended in a bare CR), and the notices were not read.
TEST_F(ReplyWholeTest, LateBlankOfTheLastPromptBeforeAnEchoIsSetAside)
{
    Module1::gCommandQueue = QStringLiteral("st -w\r\n");
    step();
    ASSERT_EQ(written(), QStringLiteral("st -w\r\n"));
    port.inject(QStringLiteral(" st -w\rSignal strength    : 4\r\n: "));
    ASSERT_TRUE(runUntilIdle(20));
    EXPECT_EQ(rowsRun, (RowsRun {qMakePair(Row::StW, QStringLiteral("st -w\r\nSignal strength    : 4\r\n: "))}));
}

// ---- Replies cut by silence ------------------------------------------------------

TEST_F(ReplyWholeTest, ReplyCutBySilenceReachesNoRow)
{
    Module1::gCommandQueue = QStringLiteral("st -w\r\n");
    step();
    port.inject(QStringLiteral("st -w\r\nSignal strength"));
    ASSERT_TRUE(runUntilIdle(200));
    EXPECT_TRUE(rowsRun.isEmpty());
    EXPECT_EQ(disconnects(), 1);
    EXPECT_TRUE(errorLog().contains("Answer to \"st -w\" cut short by silence: not read")) << errorLog().toStdString();
}

// The transceiver gives each notice once, in its answer to "st -l".
// Fault pinned: an answer to "st -l" that came after the line was given up
// on, or behind the rest of another reply once the port was opened again,
// was dropped whole, and its notices were lost.
TEST_F(ReplyWholeTest, LateAnswerToTheNoticeQueryStillGivesItsNotices)
{
    ASSERT_TRUE(writesAlone(kNoticeQuery));
    ASSERT_TRUE(runUntilIdle(200));
    EXPECT_TRUE(view.infoRows.isEmpty());
    port.inject(QStringLiteral("st -l\r\nINFO 82: Sent\r\n: "));
    ASSERT_TRUE(runUntilIdle(20));
    EXPECT_EQ(view.infoRows, QStringList{QStringLiteral("1|82|Sent")});

    ASSERT_TRUE(writesAlone(kNoticeQuery));
    ASSERT_TRUE(Comm::OpenComPort(1, QStringLiteral("4800,n,8,1")));
    port.inject(QStringLiteral(" -v\r\n: st -l\r\nINFO 81: Delivered\r\n: "));
    ASSERT_TRUE(runUntilIdle(20));
    EXPECT_EQ(view.infoRows, (QStringList{QStringLiteral("1|82|Sent"), QStringLiteral("1|81|Delivered")}));
}

// An answer to "st -l" that did not come whole: the notices in it that the
// transceiver ended (by its prompt, or by the next notice) act, and so does
// one a stop cut once its rest comes; a notice never ended acts on nothing.
struct NoticeAnswerCase {
    const char* name;
    // What the transceiver says to "st -l", in pieces `pauseTicks` apart (a
    // pause past the silence gives the answer up: the resync goes out for
    // the listing queued behind, and is answered after the last piece).
    QStringList pieces;
    int pauseTicks;
    QStringList infoRows;
    // The link was in step when "st -l" went out (a listing taken before).
    bool sentInStep = false;
    // A second "st -l" waits behind the first, in flight when the rest of
    // the first answer comes.
    bool askedAgain = false;
    // The port was opened again, the link idle, before "st -l" went out.
    bool portOpenedBefore = false;
    // The port was opened again once the first piece was read.
    bool portOpenedAfterFirstPiece = false;
    // The characters of the first resync line the transceiver read, and
    // echoed with its prompt; -1: the whole line.
    qsizetype firstResyncRead = -1;
    // With askedAgain: a line written between the two, given up on too.
    // "%1", "%2", ... in the pieces stand for the resync lines written so
    // far and given up on (answered there, not again).
    const char* between = "";
    // A resync went out before "st -l" and was given up on (the port opened
    // again); "%R" in the pieces stands for its line.
    bool resyncGivenUpBefore = false;
    // With resyncGivenUpBefore: a notice query's whole answer, closed by its
    // prompt, came right before that resync went out.
    bool noticesAnsweredBeforeResync = false;
    // The character at this index of the first resync line was lost on the
    // way: the transceiver echoed the rest with its line end, then
    // restarted.
    qsizetype firstResyncLostAt = -1;
    // With resyncGivenUpBefore: instead of the port opened again, only this
    // many characters of that resync's echo came before the silence gave it
    // up; "%T" in the pieces stands for the rest of its line.
    qsizetype resyncHeadCame = -1;
    // The transceiver echoed this many characters of the first resync
    // line, then restarted (its notice glued to them).
    qsizetype firstResyncCutByRestartAfter = -1;
    // The line queued behind "st -l" instead of the listing (no resync goes
    // out before it); the pieces answer it.
    const char* next = nullptr;
    // On a link out of step, a notice query's whole answer closed by its
    // prompt came right before "st -l" went out.
    bool noticesAnsweredBefore = false;
    // A line sent in step before "st -l", given up on by the silence after
    // the first character of its echo came.
    const char* cutBefore = nullptr;
};

void PrintTo(const NoticeAnswerCase& c, std::ostream* os)
{
    *os << c.name;
}

class NoticeAnswerTest : public ReplyWholeTest, public ::testing::WithParamInterface<NoticeAnswerCase> {};

TEST_P(NoticeAnswerTest, NoticesTheTransceiverEndedAct)
{
    const NoticeAnswerCase& c = GetParam();
    if (c.sentInStep)
        list(int(kText.size()));
    if (c.portOpenedBefore) {
        ASSERT_TRUE(Comm::OpenComPort(1, QStringLiteral("4800,n,8,1")));
    }
    const QString listing = QStringLiteral("ls in.*\r\n");
    QString resyncBefore;
    if (c.resyncGivenUpBefore) {
        if (c.noticesAnsweredBeforeResync) {
            Module1::gCommandQueue = QStringLiteral("st -l\r\n");
            step();
            ASSERT_EQ(written(), QStringLiteral("st -l\r\n"));
            port.inject(QStringLiteral("st -l\r\nINFO 82: Message stored as OUT.001 for transmission\r\n: "));
            ASSERT_TRUE(runUntilIdle(200));
        }
        Module1::gCommandQueue = listing;
        step();
        resyncBefore = written();
        ASSERT_TRUE(isResyncLine(resyncBefore));
        if (c.resyncHeadCame >= 0)
            port.inject(resyncBefore.left(c.resyncHeadCame));
        else
            ASSERT_TRUE(Comm::OpenComPort(1, QStringLiteral("4800,n,8,1")));
        ASSERT_TRUE(runUntilIdle(200));
        ASSERT_EQ(written(), QString());
    }
    if (c.cutBefore) {
        ASSERT_TRUE(sendInStep(QString::fromLatin1(c.cutBefore)));
        port.inject(QString::fromLatin1(c.cutBefore).left(1));
        ASSERT_TRUE(runUntilIdle(200));
        ASSERT_EQ(written(), QString());
    }
    if (c.noticesAnsweredBefore) {
        Module1::gCommandQueue = QStringLiteral("st -l\r\n");
        step();
        ASSERT_EQ(written(), QStringLiteral("st -l\r\n"));
        port.inject(QStringLiteral("st -l\r\nINFO 82: Message stored as OUT.001 for transmission\r\n: "));
        ASSERT_TRUE(runUntilIdle(200));
    }
    Module1::gCommandQueue = QStringLiteral("st -l\r\n")
        + (c.askedAgain ? QLatin1String(c.between) + QStringLiteral("st -l\r\n") : QString())
        + (c.next ? QString::fromLatin1(c.next) : listing);
    step();
    ASSERT_EQ(written(), QStringLiteral("st -l\r\n"));
    QStringList resyncs;
    const auto play = [&](const QString& out) {
        if (isResyncLine(out))
            resyncs << out;
        else if (out == listing)
            port.inject(listing + QStringLiteral(": "));
    };
    const QString resyncRest = resyncBefore.mid(std::max<qsizetype>(c.resyncHeadCame, 0));
    for (QString piece : c.pieces) {
        piece.replace(QStringLiteral("%R"), resyncBefore).replace(QStringLiteral("%T"), resyncRest);
        for (qsizetype i = resyncs.size(); i > 0; --i) {
            const QString mark = QStringLiteral("%") + QString::number(i);
            if (piece.contains(mark)) {
                piece.replace(mark, resyncs.at(i - 1).chopped(2));
                resyncs[i - 1].clear();
            }
        }
        port.inject(piece);
        for (int i = 0; i < c.pauseTicks; ++i) {
            step();
            play(written());
            if (i == 0
                && piece
                       == QString(c.pieces.first())
                              .replace(QStringLiteral("%R"), resyncBefore)
                              .replace(QStringLiteral("%T"), resyncRest)
                && c.portOpenedAfterFirstPiece) {
                ASSERT_TRUE(Comm::OpenComPort(1, QStringLiteral("4800,n,8,1")));
            }
        }
    }
    bool firstResync = true;
    for (int i = 0; i < 300 && !(Module1::gLinkState == Module1::LinkIdle && Module1::gCommandQueue.isEmpty()
                                 && port.bytesAvailable() == 0 && resyncs.isEmpty());
         ++i) {
        for (const QString& resync : std::exchange(resyncs, {})) {
            if (resync.isEmpty())
                continue;
            const bool firstCut = std::exchange(firstResync, false);
            if (firstCut && c.firstResyncLostAt >= 0)
                port.inject(QString(resync).remove(c.firstResyncLostAt, 1) + kNotice + QStringLiteral("\r\n"));
            else if (firstCut && c.firstResyncCutByRestartAfter >= 0)
                port.inject(resync.left(c.firstResyncCutByRestartAfter) + kNotice + QStringLiteral("\r\n"));
            else if (c.firstResyncRead >= 0)
                port.inject(resync.left(c.firstResyncRead) + QStringLiteral("\r\n: "));
            else
                answerResync(resync);
        }
        step();
        play(written());
    }
    EXPECT_EQ(view.infoRows, c.infoRows) << errorLog().toStdString();
}

const QString kDelivered = QStringLiteral("INFO 81: Delivered\r\nFile OUT.001\r\nReference number:34001");
const QString kDeliveredRow = QStringLiteral("1|81|Delivered\r\nFile OUT.001\r\nReference number:34001");
const QString kConfirmed =
    QStringLiteral("INFO 141: Confirmation from LES 102 positive\r\nFile OUT.002\r\nReference number:34002");
const QString kConfirmedRow =
    QStringLiteral("1|141|Confirmation from LES 102 positive\r\nFile OUT.002\r\nReference number:34002");
const QString kNamingFirst = QStringLiteral("INFO 82: Message stored as OUT.001 for transmission");
const QString kNamingFirstRow = QStringLiteral("1|82|Message stored as OUT.001 for transmission");

// Fault pinned: a fetch cut inside its echo by a pause left its copy owed;
// the resync's whole echo came next, a pause before its line end, and was
// taken for the file's rest. The copy stayed owed, and the late prompts
// with the answer to "st -l" behind them were eaten as its rest too: the
// confirmation never acted.
TEST_F(ReplyWholeTest, WholeResyncEchoBeforeAPauseTakenForACutCopysRestAteTheNotices)
{
    list(int(kText.size()));
    ASSERT_TRUE(sendInStep(kFetch));
    port.inject(kFetch.left(1));
    QString resync;
    for (int i = 0; i < 200 && !isResyncLine(resync); ++i) {
        step();
        resync = written();
    }
    ASSERT_TRUE(isResyncLine(resync)) << resync.toStdString();
    port.inject(resync.chopped(2));
    steps(80);
    Module1::gCommandQueue = QStringLiteral("st -l\r\n");
    QString out;
    for (int i = 0; i < 200 && out != QStringLiteral("st -l\r\n"); ++i) {
        step();
        out = written();
    }
    ASSERT_EQ(out, QStringLiteral("st -l\r\n"));
    port.inject(QStringLiteral("\r\n: st -l\r\n") + kConfirmed + QStringLiteral("\r\n: "));
    steps(80);
    EXPECT_EQ(view.infoRows, QStringList {kConfirmedRow}) << errorLog().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NoticeAnswerTest,
    ::testing::Values(
        NoticeAnswerCase {"WholeAnswer", {QStringLiteral("st -l\r\n") + kDelivered + QStringLiteral("\r\n: ")}, 10,
                          {kDeliveredRow}},
        // Fault pinned: a first notice whose head lost "FO" ("IN 81: ") and a
        // stop right behind its colon and blank: read as the prompt, the
        // answer was taken as whole, and its rest, before the resync's echo,
        // was dropped with the confirmation in it.
        NoticeAnswerCase {"StopBehindANoticeHeadThatLostBytesReadAsThePromptLostTheNoticesAfter",
                          {QStringLiteral("st -l\r\nIN 81: "),
                           kDelivered.mid(9) + QStringLiteral("\r\n") + kConfirmed + QStringLiteral("\r\n: ")},
                          100,
                          {QStringLiteral("1|0|Unknown Info(s)"), kConfirmedRow}},
        // Fault pinned: the same with the echo lost whole and the head's
        // word too, its blank left (" 81: "): read as the prompt of an
        // answer with no echo, its rest, before the resync's echo, was
        // dropped with the confirmation in it.
        NoticeAnswerCase {"StopBehindANoticeHeadThatLostItsWordWithTheEchoReadAsThePromptLostTheNoticesAfter",
                          {kDelivered.mid(4, 5),
                           kDelivered.mid(9) + QStringLiteral("\r\n") + kConfirmed + QStringLiteral("\r\n: ")},
                          10,
                          {kConfirmedRow}},
        // Fault pinned: bytes lost at the end of the answer (its last notice
        // and prompt cut), so the silence ended it and the delivery before,
        // ended by the next notice, was dropped with it.
        NoticeAnswerCase {"NoticeEndedByTheNextOneInAnAnswerTheSilenceEnded",
                          {QStringLiteral("st -l\r\n") + kDelivered + QStringLiteral("\r\nINFO 141: Confirmation from LE")},
                          100,
                          {kDeliveredRow}},
        // Fault pinned: the last prompt lost its blank; the answer, ended by
        // the silence, was dropped with its notice.
        NoticeAnswerCase {"NoticeBeforeAPromptThatLostItsBlank",
                          {QStringLiteral("st -l\r\n") + kDelivered + QStringLiteral("\r\n:")},
                          100,
                          {kDeliveredRow}},
        // Fault pinned: noise glued to the echo; the answer was taken with
        // the noise in front and read as nobody's.
        NoticeAnswerCase {"NoiseGluedBeforeTheEcho",
                          {QStringLiteral("\x7f#st -l\r\n") + kDelivered + QStringLiteral("\r\n: ")}, 10,
                          {kDeliveredRow}},
        // Fault pinned as well: the same behind the prompt that ended the
        // late text before it.
        NoticeAnswerCase {"NoiseGluedBeforeTheEchoBehindAPrompt",
                          {QStringLiteral("\r\n: \x7f#st -l\r\n") + kDelivered + QStringLiteral("\r\n: ")}, 10,
                          {kDeliveredRow}},
        // Fault pinned: the late rest of another line's echo came first, its
        // prompt cut to the blank ("\r " for "\r\n: "); the answer was taken
        // with that text in front and read as nobody's.
        NoticeAnswerCase {"EchoBehindLateTextAndWhatIsLeftOfItsPrompt",
                          {QStringLiteral("-l 6 -n -v\r st -l\r\n") + kDelivered + QStringLiteral("\r\n: ")}, 10,
                          {kDeliveredRow}},
        // Fault pinned as well: the echo alone at the start of its line,
        // the late text's prompt lost whole.
        NoticeAnswerCase {"EchoAtTheStartOfALineBehindLateText",
                          {QStringLiteral("-l 6 -n -v\r\nst -l\r\n") + kDelivered + QStringLiteral("\r\n: ")}, 10,
                          {kDeliveredRow}},
        // Fault pinned: the echo lost its end with the notice glued to what
        // was left of it ("st -INFO 81: ").
        NoticeAnswerCase {"NoticeGluedToAnEchoThatLostItsEnd",
                          {QStringLiteral("st -") + kDelivered + QStringLiteral("\r\n: ")}, 10,
                          {kDeliveredRow}},
        // Fault pinned: the echo lost only its line end, the notice glued
        // to the whole echo ("st -lINFO 81: "); the answer was refused and
        // its notice unread.
        NoticeAnswerCase {"NoticeGluedToAWholeEchoThatLostItsLineEnd",
                          {QStringLiteral("st -l") + kDelivered + QStringLiteral("\r\n: ")}, 10,
                          {kDeliveredRow}},
        // Fault pinned: the echo lost its line end and the first notice its
        // head ("st -l81: "); the answer was refused and the whole notices
        // after it were lost with it. The notice that lost its head is told
        // as unreadable, as behind an echo cut short.
        NoticeAnswerCase {"EchoGluedToAFirstNoticeThatLostItsHeadLostTheNoticesAfter",
                          {QStringLiteral("st -l") + kDelivered.mid(5) + QStringLiteral("\r\n") + kConfirmed
                           + QStringLiteral("\r\n: ")},
                          10,
                          {QStringLiteral("1|0|Unknown Info(s)"), kConfirmedRow}},
        // Fault pinned: the same behind an echo cut short ("st -81: ") on a
        // link out of step: the answer was refused and the confirmation
        // after it lost with it. The notice that lost its head is told as
        // unreadable.
        NoticeAnswerCase {"CutEchoGluedToAFirstNoticeThatLostItsHeadLostTheNoticesAfter",
                          {QStringLiteral("st -") + kDelivered.mid(5) + QStringLiteral("\r\n") + kConfirmed
                           + QStringLiteral("\r\n: ")},
                          10,
                          {QStringLiteral("1|0|Unknown Info(s)"), kConfirmedRow}},
        // Fault pinned: the echo's CR CR LF lost its LF ("st -l" CR CR
        // "INFO 141: "); the echo was read as ended by the first CR and the
        // notice behind the second began no line, and was lost.
        NoticeAnswerCase {"NoticeAfterAnEchoWhoseCrCrLfLostItsLfIsLost",
                          {QStringLiteral("st -l\r\r") + kConfirmed + QStringLiteral("\r\n: ")}, 10,
                          {kConfirmedRow}},
        // Fault pinned: the echo lost the CR of its line end, its LF left
        // before the notice ("st -l" LF "INFO 81: "); the notice, read
        // behind that LF, was no notice beginning a line, and was lost.
        NoticeAnswerCase {"NoticeAfterAnEchoWhoseLineEndLostItsCrIsLost",
                          {QStringLiteral("st -l\n") + kDelivered + QStringLiteral("\r\n: ")}, 10,
                          {kDeliveredRow}},
        // Fault pinned: the echo lost its line end and the head of the
        // first notice with it ("st -l82: Message stored as ..."); the
        // answer was dropped unread, the whole notices after it too.
        NoticeAnswerCase {"NoticesAfterOneThatLostItsHeadWithTheEchosLineEnd",
                          {QStringLiteral("st -l82: Message stored as OUT.003 for transmission\r\n") + kDelivered
                           + QStringLiteral("\r\n: ")},
                          10, {QStringLiteral("1|0|Unknown Info(s)"), kDeliveredRow}},
        // Fault pinned: the same with the echo cut short as well ("st:
        // Message stored as ..."): the answer was dropped unread.
        NoticeAnswerCase {"NoticesAfterOneThatLostItsHeadWithTheEndOfTheEcho",
                          {QStringLiteral("st: Message stored as OUT.003 for transmission\r\n") + kDelivered
                           + QStringLiteral("\r\n: ")},
                          10, {QStringLiteral("1|0|Unknown Info(s)"), kDeliveredRow}},
        // Fault pinned: the same with a first notice of three lines
        // ("sFO 141: ..." up to its reference): its next line is no notice,
        // and the answer was dropped unread with the whole notice after it.
        NoticeAnswerCase {"NoticesAfterAThreeLineOneThatLostItsHeadWithTheEndOfTheEcho",
                          {QStringLiteral("s") + kDelivered.mid(2) + QStringLiteral("\r\n") + kConfirmed
                           + QStringLiteral("\r\n: ")},
                          10, {QStringLiteral("1|0|Unknown Info(s)"), kConfirmedRow}},
        // Fault pinned: a character lost inside the echo ("st l"); the
        // answer was taken as nobody's, its notice unread.
        NoticeAnswerCase {"NoticeAfterAnEchoThatLostACharacter",
                          {QStringLiteral("st l\r\r\n") + kDelivered + QStringLiteral("\r\n: ")}, 10,
                          {kDeliveredRow}},
        // Fault pinned: noise glued before an echo that lost characters
        // ("~st"); the answer was taken as nobody's, its notice unread.
        NoticeAnswerCase {"NoticeAfterNoiseGluedToAnEchoThatLostCharacters",
                          {QStringLiteral("~st\r\n") + kDelivered + QStringLiteral("\r\n: ")}, 10,
                          {kDeliveredRow}},
        // Fault pinned: the same with one character of the echo left behind
        // the noise, its line end a CR alone ("\xffl" CR); the confirmation
        // was dropped unread, and a restart later cleared the message.
        NoticeAnswerCase {"NoticeAfterNoiseGluedToOneCharacterLeftOfTheEchoWasDropped",
                          {QStringLiteral("\u00ffl\r") + kConfirmed + QStringLiteral("\r\n: ")}, 10,
                          {kConfirmedRow}},
        // Fault pinned: every character of the echo lost, only its line end
        // (a CR alone) left before the notice; the answer was taken as
        // nobody's, its notice unread.
        NoticeAnswerCase {"NoticeBehindAnEchoLostWholeButItsLineEnd",
                          {QStringLiteral("\r") + kDelivered + QStringLiteral("\r\n: ")}, 10,
                          {kDeliveredRow}},
        // Fault pinned: the prompt after the last notice lost, the notice's
        // last line whole; the echo of the next line told the answer had
        // ended, and the notice was dropped as one never ended.
        NoticeAnswerCase {"LastNoticeWhosePromptWasLostEndedByTheNextEcho",
                          {QStringLiteral("st -l\r\n") + kDelivered + QStringLiteral("\r\n")}, 100,
                          {kDeliveredRow}},
        // Fault pinned: only the prompt's colon lost, its blank left behind
        // the line end; the notice was dropped as one never ended.
        NoticeAnswerCase {"LastNoticeWhosePromptLostItsColonEndedByTheNextEcho",
                          {QStringLiteral("st -l\r\n") + kDelivered + QStringLiteral("\r\n ")}, 100,
                          {kDeliveredRow}},
        // Its line cut by the same loss, the notice did not end.
        NoticeAnswerCase {"NoticeCutInItsLastLineIsNotEndedByTheNextEcho",
                          {QStringLiteral("st -l\r\n") + kDelivered.chopped(1)}, 100,
                          {}},
        // Fault pinned: a stop of 6 s inside the notice's "File" line gave the
        // answer up; its rest, before the resync's echo, was dropped.
        NoticeAnswerCase {"StopInsideANoticePastTheSilence",
                          {QStringLiteral("st -l\r\n") + kDelivered.left(24),
                           kDelivered.mid(24) + QStringLiteral("\r\n: ")},
                          100,
                          {kDeliveredRow}},
        // Fault pinned: the stop outlasted the first resync too; the rest,
        // before the second one's echo, was dropped.
        NoticeAnswerCase {"StopInsideANoticeOutlastingAResync",
                          {QStringLiteral("st -l\r\n") + kDelivered.left(24),
                           kDelivered.mid(24) + QStringLiteral("\r\n: ")},
                          160,
                          {kDeliveredRow}},
        // Fault pinned: the answer stood behind the prompt of late text; cut
        // by the stop, it was still taken as whole, its notice unread.
        NoticeAnswerCase {"StopInsideANoticeOfAnAnswerBehindLateText",
                          {QStringLiteral(" -v\r\n: st -l\r\n") + kDelivered.left(24),
                           kDelivered.mid(24) + QStringLiteral("\r\n: ")},
                          100,
                          {kDeliveredRow}},
        // Fault pinned: a stop of 6 s inside the echo ("st"); the rest of the
        // answer came before the resync's echo and was dropped.
        NoticeAnswerCase {"StopInsideTheEchoPastTheSilence",
                          {QStringLiteral("st"), QStringLiteral(" -l\r\n") + kDelivered + QStringLiteral("\r\n: ")},
                          100,
                          {kDeliveredRow}},
        // Fault pinned: a stop of 6 s between the echo's blanks and its
        // line end; the rest of the answer came before the resync's echo
        // and was dropped.
        NoticeAnswerCase {"StopBetweenTheEchoAndItsLineEndPastTheSilence",
                          {QStringLiteral("st -l  "), QStringLiteral("\r\n") + kDelivered + QStringLiteral("\r\n: ")},
                          100,
                          {kDeliveredRow}},
        // Fault pinned: two stops past the silence inside one notice, the
        // second inside its reference number; the middle piece, not closed
        // by a prompt, was dropped and the notice lost.
        NoticeAnswerCase {"TwoStopsInsideANoticeLoseIt",
                          {QStringLiteral("st -l\r\n") + kDelivered.left(24), kDelivered.mid(24).chopped(1),
                           kDelivered.right(1) + QStringLiteral("\r\n: ")},
                          100,
                          {kDeliveredRow}},
        // Fault pinned: a line the transceiver printed before the echo; the
        // answer was taken with that line in front and its notices unread.
        NoticeAnswerCase {"LineOfItsOwnBeforeTheEchoLosesTheNotices",
                          {QStringLiteral("NCS 344 in view\r\nst -l\r\n") + kDelivered + QStringLiteral("\r\n: ")},
                          10,
                          {kDeliveredRow}},
        // The same answer cut by a stop inside its notice: read once its
        // rest comes.
        NoticeAnswerCase {"StopInsideANoticeBehindALineOfItsOwn",
                          {QStringLiteral("NCS 344 in view\r\nst -l\r\n") + kDelivered.left(24),
                           kDelivered.mid(24) + QStringLiteral("\r\n: ")},
                          100,
                          {kDeliveredRow}},
        // Fault pinned: the answer came late behind other text that ended
        // at a prompt whose blank came in the next read, before the echo;
        // the echo stood behind no prompt there and the notice was lost.
        NoticeAnswerCase {"LateAnswerBehindAPromptWhoseBlankCameInTheNextRead",
                          {QString(), QStringLiteral(" -v\r\n:"),
                           QStringLiteral(" st -l\r\n") + kDelivered + QStringLiteral("\r\n: ")},
                          100,
                          {kDeliveredRow}},
        // Fault pinned: the answer came late, past the silence, with noise
        // glued before its echo: read as nobody's, its notice was lost.
        NoticeAnswerCase {"LateAnswerWithNoiseGluedBeforeItsEcho",
                          {QString(), QStringLiteral("\x7f#st -l\r\n") + kDelivered + QStringLiteral("\r\n: ")},
                          100,
                          {kDeliveredRow}},
        // Fault pinned: the answer came late, its echo ended by a bare CR
        // and a stop cut its last notice; the notice right behind the echo,
        // ended by the next one, was not read (it begins no CR LF line).
        NoticeAnswerCase {"LateCutAnswerWhoseEchoEndsInABareCrLostItsFirstNotice",
                          {QString(), QStringLiteral("st -l\r") + kDelivered + QStringLiteral("\r\n") + kConfirmed.left(24)},
                          100,
                          {kDeliveredRow}},
        // Fault pinned: the answer came late behind other text whose prompt
        // lost its blank (":st -l"); the echo stood behind no prompt there
        // and the notice was lost.
        NoticeAnswerCase {"LateAnswerBehindAPromptThatLostItsBlank",
                          {QStringLiteral("KJ7T\r\r\n:st -l  \r\n") + kDelivered + QStringLiteral("\r\n: ")}, 10,
                          {kDeliveredRow}},
        // The transceiver restarted in the stop instead: the notice it cut
        // is lost, nothing of it acts.
        NoticeAnswerCase {"RestartInsteadOfTheRestOfACutNotice",
                          {QStringLiteral("st -l\r\n") + kDelivered.left(24), kNotice + QStringLiteral("\r\n: ")},
                          100,
                          {}},
        // Fault pinned: the echo was lost whole on a link in step, and a
        // stop cut the notice after it; the notice was read as nobody's and
        // its rest, before the resync's echo, dropped.
        NoticeAnswerCase {"EchoLostWholeAndAStopInsideTheNoticeLostTheNotice",
                          {kDelivered.left(24), kDelivered.mid(24) + QStringLiteral("\r\n: ")},
                          100,
                          {kDeliveredRow},
                          true},
        NoticeAnswerCase {"EchoLostWholeOnALinkInStep",
                          {kDelivered + QStringLiteral("\r\n: ")},
                          10,
                          {kDeliveredRow},
                          true},
        // Fault pinned: the echo lost whole on a link in step with the head
        // of the first notice ("NFO 81: "); the answer was refused and the
        // whole notices after it were lost with it. The one that lost its
        // head is told as unreadable, as behind an echo that came.
        NoticeAnswerCase {"EchoAndTheHeadOfTheFirstNoticeLostLostTheNoticesAfter",
                          {kDelivered.mid(1) + QStringLiteral("\r\n") + kConfirmed + QStringLiteral("\r\n: ")},
                          10,
                          {QStringLiteral("1|0|Unknown Info(s)"), kConfirmedRow},
                          true},
        // Fault pinned: a stop right after the echo, inside its line end, as
        // it ended it or behind noise glued to it: the notices that came
        // after the stop, before the resync's echo, were dropped.
        NoticeAnswerCase {"StopInsideTheEchosLineEndLostTheNotice",
                          {QStringLiteral("st -l\r"), QStringLiteral("\n") + kDelivered + QStringLiteral("\r\n: ")},
                          100,
                          {kDeliveredRow}},
        // Fault pinned: the same behind late text the transceiver closed
        // with its prompt (the rest of a send line's echo): the notices were
        // dropped.
        NoticeAnswerCase {"StopInsideTheEchosLineEndBehindLateTextLostTheNotice",
                          {QStringLiteral(" -v  \r\n: st -l  \r"), QStringLiteral("\n") + kDelivered + QStringLiteral("\r\n: ")},
                          100,
                          {kDeliveredRow}},
        // Fault pinned: the answer stood behind the late echo and answer of
        // an upload's line ("tr ..."), a stop inside its last notice; taken
        // whole at once for the "tr" it began with, its notice was read
        // unended and its rest dropped.
        NoticeAnswerCase {"StopInsideANoticeBehindALateUploadAnswerWasTakenWhole",
                          {QStringLiteral("tr 26121403.out -b 65\r\r\n65 bytes received\r\n: \r\r\n: st -l\r\r\n")
                               + kConfirmed.chopped(1),
                           kConfirmed.right(1) + QStringLiteral("\r\n: ")},
                          100,
                          {kConfirmedRow}},
        NoticeAnswerCase {"StopAfterAWholeEchoLostTheNotice",
                          {QStringLiteral("st -l\r\n"), kDelivered + QStringLiteral("\r\n: ")},
                          100,
                          {kDeliveredRow}},
        NoticeAnswerCase {"StopAfterAnEchoBehindNoiseLostTheNotice",
                          {QStringLiteral("~st -l"), QStringLiteral("\r\n") + kDelivered + QStringLiteral("\r\n: ")},
                          100,
                          {kDeliveredRow}},
        // Fault pinned: the echo lost all but its first character and came
        // with its line end ("s" CR CR LF), a stop right behind it: the
        // confirmation that came after the stop, before the resync's echo,
        // was dropped.
        NoticeAnswerCase {"StopAfterAShortenedEchoWithItsLineEndLostTheNotice",
                          {QStringLiteral("s\r\r\n"), kConfirmed + QStringLiteral("\r\n: ")},
                          100,
                          {kConfirmedRow}},
        // Fault pinned: the echo was lost whole, with its line end, and a
        // pause gave the query up; the confirmation that came after it,
        // before the resync's echo, was dropped.
        NoticeAnswerCase {"PauseAfterAnEchoLostWholeLostTheNotice",
                          {QString(), kConfirmed + QStringLiteral("\r\n: ")},
                          100,
                          {kConfirmedRow}},
        // Fault pinned: the same echo lost whole but for its line end (CR
        // LF, or CR CR LF at an odd echo end) before the first notice: the
        // confirmation, before the resync's echo, was dropped.
        NoticeAnswerCase {"PauseAfterAnEchoLostButForItsLineEndLostTheNotice",
                          {QString(), QStringLiteral("\r\n") + kConfirmed + QStringLiteral("\r\n: ")},
                          100,
                          {kConfirmedRow}},
        NoticeAnswerCase {"PauseAfterAnEchoLostButForItsOddLineEndLostTheNotice",
                          {QString(), QStringLiteral("\r\r\n") + kConfirmed + QStringLiteral("\r\n: ")},
                          100,
                          {kConfirmedRow}},
        // Fault pinned: the echo lost its end with its line end ("st -"
        // glued to the first notice), and a pause before any of it came gave
        // the query up; the notices, whole behind it, came before the
        // resync's echo and were dropped.
        NoticeAnswerCase {"PauseBeforeAnEchoThatLostItsEndWithItsLineEndLostTheNotices",
                          {QString(), QStringLiteral("st -") + kConfirmed + QStringLiteral("\r\n") + kDelivered
                                          + QStringLiteral("\r\n: ")},
                          100,
                          {kConfirmedRow, kDeliveredRow}},
        // The same with the first notice's head lost too ("st -141: "): it
        // is told as unreadable, and the notice behind it acts.
        NoticeAnswerCase {"PauseBeforeAnEchoThatLostItsEndWithTheFirstNoticesHeadLostTheNotices",
                          {QString(), QStringLiteral("st -") + kConfirmed.mid(5) + QStringLiteral("\r\n") + kDelivered
                                          + QStringLiteral("\r\n: ")},
                          100,
                          {QStringLiteral("1|0|Unknown Info(s)"), kDeliveredRow}},
        // Fault pinned: the echo lost its head, its line end whole ("t -l"
        // CR LF), a pause before any of it came gave the query up, and the
        // answer came behind the prompts of late answers, before the
        // resync's echo: the confirmation was dropped.
        NoticeAnswerCase {"PauseBeforeAnEchoThatLostItsHeadBehindPromptsLostTheNotice",
                          {QString(), QStringLiteral("\r\n: \r\r\n: t -l\r\n") + kConfirmed + QStringLiteral("\r\n: ")},
                          100,
                          {kConfirmedRow}},
        NoticeAnswerCase {"PauseBeforeAnEchoThatLostItsHeadBehindALateUploadAnswerLostTheNotice",
                          {QString(), QStringLiteral("tr 26121403.out -b 65\r\n65 bytes received\r\n: \r\n: -l\r\n")
                                          + kConfirmed + QStringLiteral("\r\n: ")},
                          100,
                          {kConfirmedRow}},
        // The same answer cut by a stop inside its notice: the notice ends
        // where the transceiver ends it, in the rest that comes next.
        NoticeAnswerCase {"PauseBeforeAnEchoThatLostItsHeadBehindPromptsThenAStopInsideTheNotice",
                          {QString(), QStringLiteral("\r\n: t -l\r\n") + kConfirmed.chopped(1),
                           kConfirmed.right(1) + QStringLiteral("\r\n: ")},
                          100,
                          {kConfirmedRow}},
        // Fault pinned: a stop right before the line end of a notice, the
        // notice query asked again meanwhile; the rest of the first answer
        // was read as the second's, its echo taken for lost but for its line
        // end, and the notice the stop cut was lost.
        NoticeAnswerCase {"RestOfAnAnswerReadAsTheNextNoticeQuerysWithItsEchoLost",
                          {QStringLiteral("st -l\r\n") + kDelivered,
                           QStringLiteral("\r\n") + kConfirmed + QStringLiteral("\r\n: st -l\r\n: ")},
                          100,
                          {kDeliveredRow, kConfirmedRow},
                          false,
                          true},
        // Fault pinned: the answer came late, the notice query asked again
        // meanwhile, and the second answer came right behind the first; the
        // first was read as the second's and the second, its notices whole,
        // was dropped.
        NoticeAnswerCase {"SecondAnswerRightBehindALateOneWasDropped",
                          {QString(), QStringLiteral("st -l\r") + kDelivered + QStringLiteral("\r\n: st -l\r") + kConfirmed
                                          + QStringLiteral("\r\n: ")},
                          100,
                          {kDeliveredRow, kConfirmedRow},
                          false,
                          true},
        // A notice cut inside its line, and the next echo came: its rest was
        // lost, and it acts on nothing.
        NoticeAnswerCase {"NoticeCutInsideItsLineBeforeTheNextEchoActsOnNothing",
                          {QStringLiteral("st -l\r\n") + kDelivered.left(24)},
                          100,
                          {}},
        // Out of step, what comes first may be the late text of a message:
        // a notice with no echo before it acts on nothing.
        NoticeAnswerCase {"NoEchoOnALinkOutOfStepActsOnNothing",
                          {kDelivered + QStringLiteral("\r\n: ")},
                          10,
                          {}},
        // Fault pinned: the port opened again while the link was idle and in
        // step took it out of step, though the transceiver owed nothing; the
        // answer to the next "st -l", its echo lost whole, was read by no
        // row and its confirmation lost.
        NoticeAnswerCase {"EchoLostWholeAfterThePortOpenedAgainWhileIdleLostTheNotice",
                          {kConfirmed + QStringLiteral("\r\n: ")},
                          10,
                          {kConfirmedRow},
                          true,
                          false,
                          true},
        // Fault pinned: the resync written before "st -l" was given up on
        // (the port opened again), its whole late echo and prompt came
        // first, then the answer whose echo was lost whole with noise glued
        // before it: read as text out of step, the confirmation was lost.
        NoticeAnswerCase {"EchoLostWholeBehindTheLateAnswerOfAResyncGivenUpOnLostTheNotice",
                          {QStringLiteral(": %R: NCS 344 in v\r\n") + kConfirmed + QStringLiteral("\r\n: ")},
                          10,
                          {QStringLiteral("1|0|Unknown Info(s)"), kConfirmedRow},
                          false,
                          false,
                          false,
                          false,
                          -1,
                          "",
                          true},
        // Fault pinned: the resync written right after a notice query's
        // whole answer, closed by its prompt, was given up on (the port
        // opened again) and its answer lost; the next answer to "st -l", its
        // echo lost whole, was read as text out of step and its confirmation
        // lost: the transceiver owed nothing but the resync's answer, which
        // holds no notice.
        NoticeAnswerCase {"EchoLostWholeAfterAResyncGivenUpOnAtThePromptLostTheNotice",
                          {kConfirmed + QStringLiteral("\r\n: ")},
                          10,
                          {kNamingFirstRow, kConfirmedRow},
                          false,
                          false,
                          false,
                          false,
                          -1,
                          "",
                          true,
                          true},
        // Given up on with nothing known of what the transceiver owed before
        // it, the resync leaves the notice that begins the next answer no
        // one's.
        NoticeAnswerCase {"EchoLostWholeAfterAResyncGivenUpOnOutOfStepActsOnNothing",
                          {kConfirmed + QStringLiteral("\r\n: ")},
                          10,
                          {},
                          false,
                          false,
                          false,
                          false,
                          -1,
                          "",
                          true},
        NoticeAnswerCase {"NoEchoAfterThePortOpenedAgainOutOfStepActsOnNothing",
                          {kConfirmed + QStringLiteral("\r\n: ")},
                          10,
                          {},
                          false,
                          false,
                          true},
        // Fault pinned: the transceiver restarted right behind a whole
        // confirmation (no prompt, or a stop inside the notice before, or
        // the next notice's head before the restart notice); the
        // confirmation was taken for cut, and the restart cleared the
        // confirmed message.
        NoticeAnswerCase {"ConfirmationEndedBeforeARestartWithNoPromptWasTakenForCut",
                          {QStringLiteral("st -l\r\n") + kConfirmed + QStringLiteral("\r\n") + kNotice
                           + QStringLiteral("\r\n")},
                          10,
                          {kConfirmedRow}},
        NoticeAnswerCase {"ConfirmationAStopCutAndARestartEndedWasTakenForCut",
                          {QStringLiteral("st -l\r\n") + kConfirmed.left(46),
                           kConfirmed.mid(46) + QStringLiteral("\r\n") + kNotice + QStringLiteral("\r\n: ")},
                          100,
                          {kConfirmedRow}},
        NoticeAnswerCase {"ConfirmationBeforeTheNextNoticesHeadAndARestartWasTakenForCut",
                          {QStringLiteral("st -l\r\n") + kConfirmed + QStringLiteral("\r\nIN") + kNotice
                           + QStringLiteral("\r\n: ")},
                          10,
                          {kConfirmedRow}},
        // Cut inside its reference line by the restart, it acts on nothing.
        NoticeAnswerCase {"ConfirmationCutInsideItsReferenceByARestartActsOnNothing",
                          {QStringLiteral("st -l\r\n") + kConfirmed.chopped(2) + kNotice + QStringLiteral("\r\n: ")},
                          10,
                          {QStringLiteral("1|0|Unknown Info(s)")}},
        // Fault pinned: the answer came late, past the silence, its echo
        // lost its head ("-l" CR LF): read as nobody's, its confirmation
        // was lost (and a later restart cleared the confirmed message).
        NoticeAnswerCase {"LateAnswerWhoseEchoLostItsHeadLostTheNotice",
                          {QString(), QStringLiteral("-l\r\n") + kConfirmed + QStringLiteral("\r\n: ")},
                          100,
                          {kConfirmedRow}},
        // Fault pinned: the same with its prompt's colon lost as well
        // ("-l" CR LF, the confirmation, CR LF and the blank): the last
        // notice, ended by its line end with no prompt yet, was dropped
        // instead of held for what comes next; with the port opened again
        // behind it too, and with a whole notice before it.
        NoticeAnswerCase {"LateAnswerWhoseEchoLostItsHeadAndItsPromptItsColonLostTheNotice",
                          {QString(), QStringLiteral("-l\r\n") + kConfirmed + QStringLiteral("\r\n ")},
                          100,
                          {kConfirmedRow}},
        NoticeAnswerCase {"LateAnswerWhoseEchoLostItsHeadAndItsPromptItsColonThePortOpenedAgainLostTheNotice",
                          {QString(), QStringLiteral("-l\r\n") + kConfirmed + QStringLiteral("\r\n ")},
                          100,
                          {kConfirmedRow},
                          false,
                          false,
                          false,
                          true},
        NoticeAnswerCase {"LateAnswerWhoseEchoLostItsHeadAndItsPromptItsColonLostTheLastNotice",
                          {QString(), QStringLiteral("-l\r\n") + kDelivered + QStringLiteral("\r\n") + kConfirmed
                                          + QStringLiteral("\r\n ")},
                          100,
                          {kDeliveredRow, kConfirmedRow}},
        // Fault pinned as well: a stop inside that last notice, its rest and
        // prompt in the next text; the notice was dropped at the stop.
        NoticeAnswerCase {"LateAnswerWhoseEchoLostItsHeadCutInsideItsLastNoticeLostIt",
                          {QString(), QStringLiteral("-l\r\n") + kConfirmed.left(50),
                           kConfirmed.mid(50) + QStringLiteral("\r\n: ")},
                          100,
                          {kConfirmedRow}},
        // Fault pinned: a late answer whose prompt lost its colon, held for
        // its rest, was joined to the echo of the resync written next, which
        // the transceiver prints only at its prompt: the confirmation took
        // that echo into its reference.
        NoticeAnswerCase {"LateAnswerWhosePromptLostItsColonTookTheResyncsEchoIntoItsReference",
                          {QString(), QStringLiteral("st -l\r\n") + kConfirmed + QStringLiteral("\r\n ")},
                          100,
                          {kConfirmedRow}},
        // Fault pinned: the port was opened again inside the answer's last
        // notice, its rest lost with the bytes on their way; the next text,
        // the echo of a resync line that lost characters on the way in, was
        // read as that rest and the answer as whole: the delivery took that
        // echo for its reference, and the naming notice, counted as all the
        // answer named, went past the older send to the newer one.
        NoticeAnswerCase {"NoticeAReopenCutTookTheNextTextForItsRest",
                          {QStringLiteral("st -l\r\n") + kNamingFirst + QStringLiteral("\r\n") + kDelivered.left(40)},
                          100,
                          {kNamingFirstRow},
                          false,
                          false,
                          false,
                          true,
                          6},
        // Fault pinned: the echo lost its last character with the CR of
        // its line end ("st -" LF): the notice behind that LF, on a line of
        // its own, was read as one that lost its head, and the confirmation
        // in it was lost.
        NoticeAnswerCase {"NoticeBehindAShortenedEchoEndedByItsLfAloneWasReadAsHeadless",
                          {QStringLiteral("st -\n") + kConfirmed.left(60),
                           kConfirmed.mid(60) + QStringLiteral("\r\n") + kDelivered + QStringLiteral("\r\n: ")},
                          1,
                          {kConfirmedRow, kDeliveredRow}},
        // Fault pinned: the answer came late, a delete and the notice query
        // asked again meanwhile, and the three answers came together; the
        // first was read as the last's, and the last, its confirmation
        // whole, was dropped behind the delete's.
        NoticeAnswerCase {"SecondAnswerBehindALateOneAndALineBetweenWasDropped",
                          {QString(), QString(),
                           QStringLiteral("st -l\r") + kDelivered + QStringLiteral("\r\n: del IN.003\r\r\n: st -l\r")
                               + kConfirmed + QStringLiteral("\r\n: ")},
                          70,
                          {kDeliveredRow, kConfirmedRow},
                          false,
                          true,
                          false,
                          false,
                          -1,
                          "del IN.003\r\n"},
        // Fault pinned: the same with two resyncs between, each given up
        // on: the first answer was read as the last's, and the last's
        // confirmation, behind the resyncs' answers, never acted.
        NoticeAnswerCase {"SecondAnswerBehindALateOneAndTwoResyncsBetweenWasDropped",
                          {QString(), QString(), QString(),
                           QStringLiteral("st -l\r") + kDelivered + QStringLiteral("\r\n: %1\r\r\n: %2\r\r\n: st -l\r")
                               + kConfirmed + QStringLiteral("\r\n: ")},
                          70,
                          {kDeliveredRow, kConfirmedRow},
                          false,
                          true,
                          false,
                          false,
                          -1,
                          "ls in.*\r\nls egc.*\r\n"},
        // Fault pinned: the echo lost all but its head up to the CR of its
        // line end, its LF left before the notice ("s" LF "INFO 141: ");
        // read as a notice that lost its head, the whole confirmation was
        // told unreadable and lost.
        NoticeAnswerCase {"NoticeAfterAnEchoLostUpToItsLfReadAsOneThatLostItsHead",
                          {QStringLiteral("s\n") + kConfirmed + QStringLiteral("\r\n") + kDelivered
                           + QStringLiteral("\r\n: ")},
                          10, {kConfirmedRow, kDeliveredRow}},
        // Fault pinned: the echo lost whole with the head of the first
        // notice ("FO 81: ") on a link out of step: taken for no answer, the
        // whole notices after it were dropped unread.
        NoticeAnswerCase {"EchoAndTheHeadOfTheFirstNoticeLostOutOfStepLostTheNoticesAfter",
                          {kDelivered.mid(2) + QStringLiteral("\r\n") + kConfirmed + QStringLiteral("\r\n: ")},
                          10,
                          {kConfirmedRow}},
        // Fault pinned: a stop right behind the whole echo that began the
        // line after one the transceiver printed unasked: not held for its
        // notices, the confirmation after the stop was dropped.
        NoticeAnswerCase {"StopBehindAWholeEchoAfterAnUnaskedLineLostTheNotice",
                          {QStringLiteral("NCS 344 in view\r\nst -l"),
                           QStringLiteral("\r\r\n") + kConfirmed + QStringLiteral("\r\n: ")},
                          100,
                          {kConfirmedRow}},
        // Fault pinned: late answers of lines given up on, closed by their
        // prompts, then the echo cut short ("st" CR) with the notice glued
        // behind it; the port opened again before the answer was taken, and
        // the whole text was dropped with the confirmation in it.
        NoticeAnswerCase {"NoticeBehindACutEchoAndLateAnswersDroppedWhenThePortOpenedAgain",
                          {QStringLiteral("RIGTW\r\r\n: ls S6CN8NBC\r\r\n: st\r") + kConfirmed
                           + QStringLiteral("\r\n: ")},
                          10,
                          {kConfirmedRow},
                          false,
                          false,
                          false,
                          true},
        // Fault pinned: the answer came late behind other text closed by a
        // prompt, its echo cut short and glued to the first notice's number
        // ("st -141: ..."): read as nobody's, the whole notice after it was
        // lost.
        NoticeAnswerCase {"LateAnswerWhoseCutEchoIsGluedToANoticeNumberLostTheNoticesAfter",
                          {QString(), QStringLiteral(" -v  \r\n: st -") + kConfirmed.mid(5) + QStringLiteral("\r\n")
                                          + kDelivered + QStringLiteral("\r\n: ")},
                          100,
                          {QStringLiteral("1|0|Unknown Info(s)"), kDeliveredRow}},
        // Fault pinned: on a link in step, the echo lost its head ("t -l"
        // CR), a whole notice behind it: read as the echo lost whole with the
        // first notice's head, that notice was told unreadable and the
        // delivered message stayed "ConfReq".
        NoticeAnswerCase {"WhatIsLeftOfTheEchoOnALinkInStepWasReadAsALostNoticeHead",
                          {QStringLiteral("t -l\r") + kDelivered + QStringLiteral("\r\n") + kConfirmed
                           + QStringLiteral("\r\n: ")},
                          10,
                          {kDeliveredRow, kConfirmedRow},
                          true},
        // Fault pinned: the prompt behind the confirmation's reference line
        // lost, the echo of the resync that lost a character came next, the
        // restart notice right behind it: taken for the rest of the answer,
        // cut by the restart, the confirmation was dropped unread and the
        // restart cleared the confirmed message.
        NoticeAnswerCase {.name = "ConfirmationBeforeALostPromptDroppedWhenARestartFollowedAResyncEchoThatLostACharacter",
                          .pieces = {QStringLiteral("st -l\r") + kConfirmed + QStringLiteral("\r\n")},
                          .pauseTicks = 100,
                          .infoRows = {kConfirmedRow},
                          .firstResyncLostAt = 4},
        // Fault pinned: the echo lost characters and ended in a CR alone
        // ("sl" CR), as this transceiver ends every echo, the confirmation
        // right behind it: what was left of the echo was taken for an echo
        // glued to what was left of a notice's head, the confirmation told
        // as unreadable, and a restart later cleared the confirmed message.
        NoticeAnswerCase {"ConfirmationBehindAnEchoThatLostCharactersEndingInACrAloneTakenForANoticeThatLostItsHead",
                          {QStringLiteral("sl\r") + kConfirmed + QStringLiteral("\r\n") + kDelivered
                           + QStringLiteral("\r\n: ")},
                          10,
                          {kConfirmedRow, kDeliveredRow}},
        // Fault pinned: on a link in step, the transceiver's unasked line
        // came before the echo, and the bytes lost took its end and the
        // whole echo but the echo's line end, a CR alone ("NCS 344 in v" CR):
        // no notice behind a CR LF, the answer was dropped and the
        // confirmation with it; a restart later cleared the message.
        NoticeAnswerCase {"ConfirmationBehindAnUnaskedLineAndAnEchoLostWholeButItsLoneCrWasDropped",
                          {QStringLiteral("NCS 344 in v\r") + kConfirmed + QStringLiteral("\r\n: ")},
                          10,
                          {kConfirmedRow},
                          true},
        // Fault pinned: a line the transceiver printed before an echo that
        // lost its head ("NCS 344 in view" CR LF " -l" CR LF); the answer was
        // taken as nobody's, the delivery and the confirmation unread.
        NoticeAnswerCase {"LineOfItsOwnBeforeAnEchoThatLostItsHeadLosesTheNotices",
                          {QStringLiteral("NCS 344 in view\r\n -l\r\n") + kDelivered + QStringLiteral("\r\n") + kConfirmed
                           + QStringLiteral("\r\n: ")},
                          10,
                          {kDeliveredRow, kConfirmedRow}},
        // Fault pinned: the same on a link in step; the line and the echo
        // were taken for a notice that lost its head, told as unreadable.
        NoticeAnswerCase {"LineOfItsOwnBeforeAnEchoThatLostItsHeadInStepTakenForALostNoticeHead",
                          {QStringLiteral("NCS 344 in view\r\n -l\r\n") + kDelivered + QStringLiteral("\r\n") + kConfirmed
                           + QStringLiteral("\r\n: ")},
                          10,
                          {kDeliveredRow, kConfirmedRow}, true},
        // Fault pinned: the silence gave up the resync written before "st
        // -l" after its echo's head ("ls M"); the echo's rest and prompt
        // came first, then the answer whose echo was lost up to its LF: read
        // as text out of step, the confirmation was lost and the delivered
        // message stayed "ConfReq".
        // Fault pinned: out of step (a resync given up on), "st -l" went out
        // right after the whole answer of the one before, closed by its
        // prompt; its echo was lost whole: read as text out of step, the
        // confirmation was lost and the delivered message was cleared at the
        // next restart.
        NoticeAnswerCase {.name = "EchoLostWholeRightAfterANoticeAnswerClosedByItsPromptLostTheNotice",
                          .pieces = {kConfirmed.left(36), kConfirmed.mid(36) + QStringLiteral("\r\n: ")},
                          .pauseTicks = 10,
                          .infoRows = {kNamingFirstRow, kConfirmedRow},
                          .noticesAnsweredBefore = true},
        NoticeAnswerCase {.name = "EchoLostUpToItsLfBehindTheRestOfAResyncEchoTheSilenceCutLostTheNotice",
                          .pieces = {QStringLiteral("%T: \n") + kConfirmed + QStringLiteral("\r\n: ")},
                          .pauseTicks = 10,
                          .infoRows = {kConfirmedRow},
                          .resyncGivenUpBefore = true,
                          .resyncHeadCame = 4},
        // Fault pinned: the resync written before "st -l" was given up on
        // (the port opened again); the rest of its late echo, closed by its
        // prompt, came first, then the echo of "st -l" that lost its head
        // behind that prompt (": l" CR LF): the answer was taken as
        // nobody's, the confirmation unread and the confirmed message later
        // cleared by a restart.
        NoticeAnswerCase {.name = "EchoThatLostItsHeadBehindTheLatePromptOfAResyncGivenUpOnLostTheNotices",
                          .pieces = {QStringLiteral("%T: l\r\n") + kConfirmed + QStringLiteral("\r\n") + kDelivered
                                     + QStringLiteral("\r\n: ")},
                          .pauseTicks = 10,
                          .infoRows = {kConfirmedRow, kDeliveredRow},
                          .resyncGivenUpBefore = true,
                          .resyncHeadCame = 2},
        // Fault pinned: the silence gave up the resync before "st -l" with
        // one character of its echo still to come; that rest ("W" CR LF ": ")
        // came first, then noise and the LF of the query's echo lost whole
        // ("\xff" CR LF "INFO 141: "): the rest, too short to tell by
        // itself, was not read with the head that came, the answer was read
        // out of step and the confirmation never acted. (What stands before
        // that CR LF may be the rest of a notice lost with the echo: told.)
        NoticeAnswerCase {.name = "NoticeBehindOneCharacterLeftOfAResyncEchoTheSilenceCutLostTheNotice",
                          .pieces = {QStringLiteral("%T: \xff\r\n") + kConfirmed + QStringLiteral("\r\n: ")},
                          .pauseTicks = 10,
                          .infoRows = {QStringLiteral("1|0|Unknown Info(s)"), kConfirmedRow},
                          .resyncGivenUpBefore = true,
                          .resyncHeadCame = 10},
        // Fault pinned: an answer the silence ended behind a notice the next
        // one ended, the resync after it cut by a restart ("l" and the
        // notice): the ended delivery was dropped and the restart cleared
        // the delivered message.
        NoticeAnswerCase {.name = "NoticeEndedByTheNextOneBeforeAResyncEchoARestartCutWasDropped",
                          .pieces = {QStringLiteral("st -l\r\n") + kDelivered + QStringLiteral("\r\n") + kConfirmed
                                     + QStringLiteral("\r ")},
                          .pauseTicks = 100,
                          .infoRows = {kDeliveredRow},
                          .firstResyncCutByRestartAfter = 1},
        // Fault pinned: late answers closed by their prompts (a late empty
        // line's, a late delete's), then the echo of "st -l" that lost all
        // but its head and its line end's CR ("s" LF): the answer was
        // dispatched as nobody's, the confirmation unread, and a restart
        // later cleared the confirmed message.
        NoticeAnswerCase {.name = "EchoCutToItsHeadAndLfBehindLateAnswersLostTheNotices",
                          .pieces = {QStringLiteral("\r\n: del OUT.009\r\n: s\n") + kConfirmed
                                     + QStringLiteral("\r\n") + kDelivered + QStringLiteral("\r\n: ")},
                          .pauseTicks = 10,
                          .infoRows = {kConfirmedRow, kDeliveredRow}},
        // Fault pinned: a whole notice, then the next one's head that lost
        // "NFO " with its blank ("I141: ") and a stop right behind it: read
        // as the prompt, the answer was taken as whole with the notice
        // before it dropped, and a restart later cleared the delivered
        // message.
        NoticeAnswerCase {.name = "StopBehindANoticeHeadThatLostItsWordAndBlankReadAsThePromptLostTheNotices",
                          .pieces = {QStringLiteral("st -l\r\n") + kDelivered + QStringLiteral("\r\nI141: "),
                                     kConfirmed.mid(10) + QStringLiteral("\r\n: ")},
                          .pauseTicks = 100,
                          .infoRows = {kDeliveredRow, QStringLiteral("1|0|Unknown Info(s)")}},
        // Fault pinned: the first answer's echo cut by a stop after its head
        // ("s"), the query asked again, then the rest of that echo with its
        // CR alone and the answer closed by its prompt, the second answer
        // right behind it: the two were read as one, and the confirmation
        // glued to the second echo was never read.
        NoticeAnswerCase {.name = "SecondAnswerBehindALateOneWhoseEchoAStopCutLostItsConfirmation",
                          .pieces = {QStringLiteral("s"), QStringLiteral("t -l\r") + kDelivered
                                                               + QStringLiteral("\r\n: st -l\r") + kConfirmed
                                                               + QStringLiteral("\r\n: ")},
                          .pauseTicks = 100,
                          .infoRows = {kDeliveredRow, kConfirmedRow},
                          .askedAgain = true},
        // Fault pinned: a stop inside the confirmation's "File" line gave
        // the answer up; its rest, closed by its prompt, came before the
        // echo of the next line, which lost bytes on the way ("del IN.0"):
        // taken as that line's, the rest was dropped with the confirmation,
        // and a restart later cleared the delivered message.
        NoticeAnswerCase {.name = "RestOfACutNoticeBeforeAnEchoThatLostBytesWasDropped",
                          .pieces = {QStringLiteral("st -l\r") + kConfirmed.left(52),
                                     kConfirmed.mid(52) + QStringLiteral("\r\n: del IN.0\rFile not found\r\n: ")},
                          .pauseTicks = 100,
                          .infoRows = {kConfirmedRow},
                          .next = "del IN.001\r\n"},
        // Fault pinned: a stop right behind a delivery's first line gave
        // the answer up; its rest, a naming notice in it, closed by its
        // prompt, came before the echo of the next line that lost its CR
        // ("del EGC.001" LF): the rest was dropped, the send named never
        // went "Sending", and a restart later cleared the delivered message.
        NoticeAnswerCase {.name = "RestOfACutNoticeBeforeAnEchoThatLostItsCrWasDropped",
                          .pieces = {QStringLiteral("st -l\r\n") + kDelivered.left(20),
                                     kDelivered.mid(20) + QStringLiteral("\r\n") + kNamingFirst
                                         + QStringLiteral("\r\n: del EGC.001\n: ")},
                          .pauseTicks = 100,
                          .infoRows = {kDeliveredRow, kNamingFirstRow},
                          .next = "del EGC.001\r\n"},
        // Fault pinned: a stop right behind the CR ending a confirmation's
        // first line gave the answer up; its rest, closed by its prompt,
        // then a line the transceiver printed of its own, came before the
        // echo of the next line: the rest was not joined to its head, and
        // the confirmed message stayed "ConfReq".
        NoticeAnswerCase {.name = "RestOfACutNoticeBeforeALineOfItsOwnAndTheNextEchoLostTheNotice",
                          .pieces = {QStringLiteral("st -l\r\n") + kDelivered + QStringLiteral("\r\n") + kConfirmed.left(45),
                                     kConfirmed.mid(45) + QStringLiteral("\r\n: NCS 344 in view\r\ndel IN.001\r\n: ")},
                          .pauseTicks = 100,
                          .infoRows = {kDeliveredRow, kConfirmedRow},
                          .next = "del IN.001\r\n"},
        // Fault pinned: the whole answer came, its echo ended by its LF
        // alone (the CR lost, "st -l " LF), and the port was opened again
        // before it was taken: read as text of its own, the notices behind
        // that echo were not the transceiver's, and a confirmed message
        // stayed "ConfReq".
        NoticeAnswerCase {.name = "WholeAnswerBehindAnEchoEndedByItsLfAloneCutByAReopenLostTheNotice",
                          .pieces = {QStringLiteral("st -l \n") + kConfirmed + QStringLiteral("\r\n: ")},
                          .pauseTicks = 10,
                          .infoRows = {kConfirmedRow},
                          .sentInStep = true,
                          .portOpenedAfterFirstPiece = true},
        // Fault pinned: a line the transceiver printed before the echo, the
        // echo's line end a LF alone ("st -l" LF): the answer was dropped,
        // the confirmation unread, and the delivered message kept "ConfReq".
        NoticeAnswerCase {.name = "LineOfItsOwnBeforeAnEchoThatLostItsCrLostTheNotices",
                          .pieces = {QStringLiteral("NCS 344 in view\r\nst -l\n") + kConfirmed + QStringLiteral("\r\n")
                                         + kNamingFirst + QStringLiteral("\r\n:"),
                                     QStringLiteral(" ")},
                          .pauseTicks = 10,
                          .infoRows = {kConfirmedRow, kNamingFirstRow}},
        // Fault pinned: the echo lost its end, the confirmation's head
        // glued to what was left of it ("st -INFO 141: "), and a stop right
        // behind that head: read as the prompt, the answer was taken as whole
        // and dropped, its rest unread, and the confirmed message stayed
        // "ConfReq".
        NoticeAnswerCase {.name = "StopBehindANoticeHeadGluedToACutEchoReadAsThePromptLostTheNotice",
                          .pieces = {QStringLiteral("st -INFO 141: "), kConfirmed.mid(10) + QStringLiteral("\r\n: ")},
                          .pauseTicks = 2,
                          .infoRows = {kConfirmedRow}},
        // Fault pinned: a line end the transceiver printed before the echo,
        // the whole echo behind it glued to the first notice ("st -lINFO
        // 141: ") as it lost its line end: that line end was taken for the
        // echo's, the answer dropped, and the confirmed and delivered
        // messages stayed "ConfReq".
        NoticeAnswerCase {.name = "LineEndBeforeAWholeEchoThatLostItsOwnLostTheNoticesGluedToIt",
                          .pieces = {QStringLiteral("\r\nst -l") + kConfirmed + QStringLiteral("\r\n") + kDelivered
                                     + QStringLiteral("\r\n: ")},
                          .pauseTicks = 10,
                          .infoRows = {kConfirmedRow, kDeliveredRow},
                          .portOpenedBefore = true},
        // The same glued to the whole echo that lost its line end.
        NoticeAnswerCase {.name = "StopBehindANoticeHeadGluedToAWholeEchoReadAsThePromptLostTheNotice",
                          .pieces = {QStringLiteral("st -lINFO 141: "), kConfirmed.mid(10) + QStringLiteral("\r\n: ")},
                          .pauseTicks = 2,
                          .infoRows = {kConfirmedRow}},
        // Fault pinned: the whole answer came late, its echo ended by a CR
        // alone ("st -l" CR), after the silence gave it up and the next
        // line went out (left unanswered): taken as that line's reply, its
        // notices were never read, and delivered messages stayed "ConfReq".
        NoticeAnswerCase {.name = "LateAnswerWhoseEchoEndedByACrAloneTakenAsTheNextLinesLostItsNotices",
                          .pieces = {QString(), QStringLiteral("st -l\r") + kDelivered + QStringLiteral("\r\n")
                                                    + kConfirmed + QStringLiteral("\r\n: \r\r\n: ")},
                          .pauseTicks = 100,
                          .infoRows = {kDeliveredRow, kConfirmedRow},
                          .next = "del EGC.002\r\n"},
        // Fault pinned: noise glued before what is left of the echo, the
        // confirmation glued behind it ("~stINFO 141: "): refused as other
        // text before the echo, the confirmation was never read and the
        // confirmed message stayed "ConfReq".
        NoticeAnswerCase {.name = "NoticeGluedToACutEchoBehindNoiseLostTheNotice",
                          .pieces = {QStringLiteral("~st") + kConfirmed.left(78),
                                     kConfirmed.mid(78) + QStringLiteral("\r\n:"), QStringLiteral(" ")},
                          .pauseTicks = 1,
                          .infoRows = {kConfirmedRow},
                          .sentInStep = true},
        // The same behind the whole echo that lost its line end
        // ("~st -lINFO 141: ").
        NoticeAnswerCase {.name = "NoticeGluedToAWholeEchoBehindNoiseLostTheNotice",
                          .pieces = {QStringLiteral("~st -l") + kConfirmed + QStringLiteral("\r\n: ")},
                          .pauseTicks = 10,
                          .infoRows = {kConfirmedRow}},
        // Fault pinned: noise before what is left of the echo, the
        // confirmation glued behind it ("~stINFO 141: "), on a link in step
        // with the next notice on a line of its own: all before that notice
        // was read as the rest of a notice that lost its head with the echo
        // ("Unknown Info(s)"), and the confirmed message stayed "ConfReq".
        NoticeAnswerCase {.name = "NoticeGluedToACutEchoBehindNoiseOnALinkInStepReadAsALostHeadLostTheNotice",
                          .pieces = {QStringLiteral("~st") + kConfirmed.left(62),
                                     kConfirmed.mid(62) + QStringLiteral("\r\n") + kNamingFirst + QStringLiteral("\r\n: ")},
                          .pauseTicks = 1,
                          .infoRows = {kConfirmedRow, kNamingFirstRow},
                          .sentInStep = true},
        // Fault pinned: noise before the one character left of the echo, the
        // confirmation glued behind it ("\x7fsINFO 141: "): refused as other
        // text, the confirmation never acted, and a restart later cleared the
        // delivered message.
        NoticeAnswerCase {.name = "NoticeGluedToOneCharacterOfTheEchoBehindNoiseLostTheNotice",
                          .pieces = {QStringLiteral("\x7fs") + kConfirmed + QStringLiteral("\r\n: ")},
                          .pauseTicks = 10,
                          .infoRows = {kConfirmedRow},
                          .sentInStep = true},
        // The same on a link out of step, a delivery behind "~l".
        NoticeAnswerCase {.name = "NoticeGluedToOneCharacterOfTheEchoBehindNoiseOutOfStepLostTheNotice",
                          .pieces = {QStringLiteral("~l") + kDelivered + QStringLiteral("\r\n: ")},
                          .pauseTicks = 10,
                          .infoRows = {kDeliveredRow}},
        // Fault pinned: noise before the echo, the echo and the CR of its
        // line end lost behind it ("\xff" LF "INFO 141: "), on a link in
        // step: refused as other text, the confirmation never acted and a
        // restart later cleared the delivered message.
        NoticeAnswerCase {.name = "NoticeBehindNoiseAndTheLfOfAnEchoLostWholeLostTheNotice",
                          .pieces = {QStringLiteral("\xff\n") + kConfirmed + QStringLiteral("\r\n: ")},
                          .pauseTicks = 10,
                          .infoRows = {kConfirmedRow},
                          .sentInStep = true},
        // Fault pinned: a stop behind the confirmation's first line gave the
        // answer up; its rest, closed by its prompt, came before the echo of
        // the next line that the transceiver's restart cut ("del EGC.002 "
        // glued to its notice): taken as that line's, the rest was dropped
        // with the confirmation, and the restart cleared the delivered
        // message.
        NoticeAnswerCase {.name = "RestOfACutNoticeBeforeAnEchoCutByARestartWasDropped",
                          .pieces = {QStringLiteral("st -l  \r\n") + kConfirmed.left(46),
                                     kConfirmed.mid(46) + QStringLiteral("\r\n: del EGC.002 ") + kNotice
                                         + QStringLiteral("\r\n: ")},
                          .pauseTicks = 100,
                          .infoRows = {kConfirmedRow},
                          .next = "del EGC.002\r\n"},
        // Fault pinned: the echo lost its line end and the first notice the
        // "I" of its head ("st -lNFO 141: "), and a stop inside that notice's
        // first line gave the answer up: its rest, whole notices behind it,
        // came before the resync's echo and was dropped as nobody's, and a
        // delivered message stayed "ConfReq".
        NoticeAnswerCase {.name = "StopInsideAFirstNoticeThatLostItsHeadWithTheEchosLineEndLostTheNoticesAfter",
                          .pieces = {QStringLiteral("st -l") + kConfirmed.left(27).mid(1),
                                     kConfirmed.mid(27) + QStringLiteral("\r\n") + kDelivered + QStringLiteral("\r\n: ")},
                          .pauseTicks = 100,
                          .infoRows = {QStringLiteral("1|0|Unknown Info(s)"), kDeliveredRow}},
        // Fault pinned: the echo of the line before, given up on after its
        // head came ("d"), went on late with its rest ("el"), the query's
        // whole echo glued to it, which lost its line end with the head of
        // the first notice ("elst -l 81: "): the answer was not read, the
        // confirmation behind never acted, and a restart later cleared the
        // delivered message.
        NoticeAnswerCase {.name = "RestOfTheLineBeforesEchoAheadOfAnEchoThatLostItsLineEndWithANoticeHeadLostTheNotices",
                          .pieces = {QStringLiteral("elst -l") + kDelivered.mid(4) + QStringLiteral("\r\n") + kConfirmed
                                     + QStringLiteral("\r\n: ")},
                          .pauseTicks = 10,
                          .infoRows = {QStringLiteral("1|0|Unknown Info(s)"), kConfirmedRow},
                          .cutBefore = "del IN.004\r\n"},
        // The same with a stop inside that first notice: the notices the
        // transceiver ended behind it act when its rest comes.
        NoticeAnswerCase {.name = "RestOfTheLineBeforesEchoAheadOfAnEchoThatLostItsLineEndAndAStopInsideANoticeThatLostItsHead",
                          .pieces = {QStringLiteral("elst -l") + kConfirmed.left(27).mid(1),
                                     kConfirmed.mid(27) + QStringLiteral("\r\n") + kDelivered + QStringLiteral("\r\n: ")},
                          .pauseTicks = 100,
                          .infoRows = {QStringLiteral("1|0|Unknown Info(s)"), kDeliveredRow},
                          .cutBefore = "del IN.004\r\n"},
        // Fault pinned: a stop inside the echo ("st ") gave the answer up;
        // its rest, closed by its prompt, came alone, the next line's echo
        // late behind it: taken for that line's answer, the confirmation
        // and the naming notice never acted.
        NoticeAnswerCase {.name = "RestOfAnEchoAStopCutClosedByItsPromptAloneTakenForTheNextLinesAnswer",
                          .pieces = {QStringLiteral("st "),
                                     QStringLiteral("-l\r\n") + kConfirmed + QStringLiteral("\r\n") + kNamingFirst
                                         + QStringLiteral("\r\n: "),
                                     QStringLiteral("del IN.001\r\n: ")},
                          .pauseTicks = 70,
                          .infoRows = {kConfirmedRow, kNamingFirstRow},
                          .next = "del IN.001\r\n"},
        // Fault pinned: a stop inside the confirmation's reference line
        // gave the answer up; its rest, closed by its prompt, came before
        // what is left of the next line's echo, a run lost inside it that
        // left less than half ("del 4" of "del EGC.004"), closed by its own
        // prompt: the rest was taken with it as that line's answer, and the
        // confirmed message stayed "ConfReq".
        NoticeAnswerCase {.name = "RestOfACutNoticeBeforeAnEchoThatLostMostOfItsCharactersWasDropped",
                          .pieces = {QStringLiteral("st -l\r\n") + kConfirmed.left(62),
                                     kConfirmed.mid(62) + QStringLiteral("\r\n: del 4\r\n: ")},
                          .pauseTicks = 100,
                          .infoRows = {kConfirmedRow},
                          .next = "del EGC.004\r\n"},
        // Fault pinned: a listing given up on after the head of its echo
        // came ("l"); its rest came late, the answer's end lost (the time,
        // line end and prompt), the query's whole echo glued behind the date
        // on the file's row, its line end a CR alone or CR LF: the text was
        // taken for the query's answer with the late rest in front, the
        // confirmation behind the echo never acted, and a restart later
        // cleared the delivered message.
        NoticeAnswerCase {.name = "QueryEchoGluedBehindALateListingThatLostItsEndLostTheNotice",
                          .pieces = {QStringLiteral("s 26121402.out\r\n26121402 OUT        63 26-12-14 st -l\r")
                                     + kConfirmed + QStringLiteral("\r\n: ")},
                          .pauseTicks = 10,
                          .infoRows = {kConfirmedRow},
                          .cutBefore = "ls 26121402.out\r\n"},
        NoticeAnswerCase {.name = "QueryEchoWithItsCrLfGluedBehindALateListingThatLostItsEndLostTheNotice",
                          .pieces = {QStringLiteral("s 26121402.out\r\n26121402 OUT        63 26-12-14 st -l\r\n")
                                     + kConfirmed + QStringLiteral("\r\n: ")},
                          .pauseTicks = 10,
                          .infoRows = {kConfirmedRow},
                          .cutBefore = "ls 26121402.out\r\n"},
        // Fault pinned: on a link in step, noise glued before the notice
        // whose echo was lost whole with its line end ("#INFO 141: "): refused
        // as other text, the confirmation never acted, and a restart later
        // cleared the delivered message.
        NoticeAnswerCase {.name = "NoticeGluedToNoiseBehindAnEchoLostWholeLostTheNotice",
                          .pieces = {QStringLiteral("#") + kConfirmed + QStringLiteral("\r\n: ")},
                          .pauseTicks = 10,
                          .infoRows = {kConfirmedRow},
                          .sentInStep = true}),
    [](const ::testing::TestParamInfo<NoticeAnswerCase>& row) { return std::string(row.param.name); });

// The transceiver restarted inside the last notice of its answer to "st
// -l", whatever came of the echo: the notices it ended act, then its
// restart notice, once.
struct RestartInNoticeAnswerCase {
    const char* name;
    QString echo;
};

void PrintTo(const RestartInNoticeAnswerCase& c, std::ostream* os)
{
    *os << c.name;
}

class RestartInNoticeAnswerTest : public ReplyWholeTest,
                                  public ::testing::WithParamInterface<RestartInNoticeAnswerCase> {};

TEST_P(RestartInNoticeAnswerTest, EndedNoticesAndTheRestartAct)
{
    ASSERT_TRUE(writesAlone(kNoticeQuery));
    port.inject(GetParam().echo + kConfirmed + QStringLiteral("\r\n") + kDelivered.chopped(3) + kNotice
                + QStringLiteral("\r\n"));
    ASSERT_TRUE(runUntilIdle(100));
    EXPECT_EQ(view.infoRows.value(0), kConfirmedRow) << errorLog().toStdString();
    QStringList restarts;
    for (const auto& [row, text] : std::as_const(rowsRun)) {
        if (row == Row::StartingApplicationProgram)
            restarts << text;
    }
    ASSERT_EQ(restarts.size(), 1) << errorLog().toStdString();
    EXPECT_TRUE(restarts.constFirst().endsWith(kNotice + QStringLiteral("\r\n")));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RestartInNoticeAnswerTest,
    ::testing::Values(RestartInNoticeAnswerCase {"BehindAWholeEcho", QStringLiteral("st -l\r\n")},
                      // Fault pinned: the echo lost the CR of its line end;
                      // the notices it ended were read, and the restart
                      // notice was dropped with the cut one, so the items in
                      // transit stayed "Sending".
                      RestartInNoticeAnswerCase {"BehindAnEchoWhoseLineEndLostItsCrWasDropped", QStringLiteral("st -l\n")},
                      RestartInNoticeAnswerCase {"BehindAnEchoCutShort", QStringLiteral("st -\r\n")},
                      // Fault pinned: a line the transceiver printed
                      // before the whole echo; the answer, read as a late
                      // one, had no prompt to close it, and the
                      // confirmation it ended was dropped unread while the
                      // restart cleared the confirmed message.
                      RestartInNoticeAnswerCase {"BehindALineOfItsOwnTheEndedConfirmationWasDropped",
                                                 QStringLiteral("NCS 344 in view\r\nst -l\r\n")}),
    [](const ::testing::TestParamInfo<RestartInNoticeAnswerCase>& row) { return std::string(row.param.name); });

// An answer to "st -l" whose echo did not come as sent, its naming notice
// cut by the transceiver's restart, the notice glued to it.
struct RestartInNoticesCase {
    const char* name;
    QString echo; // what came of the echo, with its line end
};

void PrintTo(const RestartInNoticesCase& c, std::ostream* os)
{
    *os << c.name;
}

class RestartInNoticesTest : public ReplyWholeTest, public ::testing::WithParamInterface<RestartInNoticesCase> {};

// Fault pinned: the notices the transceiver ended were read, but its restart
// notice among them never acted, and a message in transit kept "Initiated"
// instead of "MES Cleared".
TEST_P(RestartInNoticesTest, RestartActs)
{
    ASSERT_TRUE(writesAlone(kNoticeQuery));
    const QString restart = kNotice + QStringLiteral("\r\n: ");
    port.inject(GetParam().echo + QStringLiteral("INFO 82: Message stored as OUT.002 for transmissio") + restart);
    ASSERT_TRUE(runUntilIdle(20));
    ASSERT_EQ(rowsRun.size(), 1) << errorLog().toStdString();
    EXPECT_EQ(rowsRun.first().first, Row::StartingApplicationProgram);
    EXPECT_TRUE(rowsRun.first().second.endsWith(restart));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RestartInNoticesTest,
    ::testing::Values(
        // The blank of the last prompt came late, before the echo.
        RestartInNoticesCase {"EchoBehindTheLateBlankOfThePromptBefore", QStringLiteral(" st -l \r\n")},
        RestartInNoticesCase {"EchoThatLostACharacter", QStringLiteral("st l\r\n")},
        RestartInNoticesCase {"NoiseGluedToAnEchoThatLostCharacters", QStringLiteral("~st\r\n")},
        RestartInNoticesCase {"EchoThatLostCharactersAndTheCrOfItsLineEnd", QStringLiteral("s\n")}),
    [](const ::testing::TestParamInfo<RestartInNoticesCase>& row) { return std::string(row.param.name); });

// Fault pinned: the prompt behind a confirmation's ended reference line was
// lost; the next text, what was left of an echo when the port was opened
// again, neither closed the answer nor went on with it, and the confirmation
// was dropped unread: a later restart cleared the confirmed message.
TEST_F(ReplyWholeTest, ConfirmationWhoseReferenceLineEndedBeforeALostPromptIsRead)
{
    ASSERT_TRUE(sendInStep(QStringLiteral("st -l\r\n")));
    port.inject(QStringLiteral("st -l\r\n") + kConfirmed + QStringLiteral("\r\n"));
    steps(80);
    Module1::gCommandQueue += QStringLiteral("st -l\r\n");
    step();
    port.inject(QStringLiteral("st "));
    step();
    ASSERT_TRUE(Comm::OpenComPort(1, QStringLiteral("4800,n,8,1")));
    for (int i = 0; i < 200; ++i) {
        if (const QString out = written(); isResyncLine(out))
            answerResync(out);
        step();
    }
    EXPECT_EQ(view.infoRows, QStringList {kConfirmedRow}) << errorLog().toStdString();
}

// Fault pinned: the silence cut the answer to "st -l" between the CR and
// the LF that end its last notice, and the rest ("\n: ") came with no line
// in flight: it was read as a bare prompt, and the confirmation the
// transceiver had ended was dropped.
TEST_F(ReplyWholeTest, NoticeCutByASilenceInsideItsLineEndActsWhenThePromptComes)
{
    ASSERT_TRUE(writesAlone(kNoticeQuery));
    port.inject(QStringLiteral("st -l\r\n") + kConfirmed + QStringLiteral("\r"));
    for (int i = 0; i < 100; ++i)
        step();
    ASSERT_TRUE(view.infoRows.isEmpty());
    port.inject(QStringLiteral("\n: "));
    ASSERT_TRUE(runUntilIdle(120));
    EXPECT_EQ(view.infoRows, QStringList {kConfirmedRow}) << errorLog().toStdString();
    // The prompt closed the answer: nothing of it was dropped.
    EXPECT_FALSE(errorLog().contains("Reply dropped")) << errorLog().toStdString();
}

// Fault pinned: the prompt closing the answer lost its colon ("\r\n "); the
// answer, ended by the silence, was held for a rest that never came (the
// next echo, that lost its line end, did not close it) and its
// confirmation was lost.
TEST_F(ReplyWholeTest, NoticeBeforeAPromptThatLostItsColonActs)
{
    ASSERT_TRUE(writesAlone(kNoticeQuery));
    port.inject(QStringLiteral("st -l\r\n") + kConfirmed + QStringLiteral("\r\n "));
    ASSERT_TRUE(runUntilIdle(120));
    EXPECT_EQ(view.infoRows, QStringList {kConfirmedRow}) << errorLog().toStdString();
}

// Fault pinned: the prompt closing the answer to "st -l" lost its blank
// alone ("\r\n:") and the silence ended it: read as an answer cut short, its
// naming notice told only that it names at least one send, so after a send
// whose line came back garbled and a send surely taken, neither took it and
// the delivered message stayed "Initiated". The colon on a line of its own
// closed the answer: nothing but its blank can be lost behind it.
TEST_F(ReplyWholeTest, NoticeAnswerWhosePromptLostItsBlankAloneIsReadWhole)
{
    testing_support::CountingSentItems sent;
    const QString tx = QStringLiteral(" -c 102 -s 0 -t 0 -l 6 -n -v");
    SendNotices::lineSent(QStringLiteral("tx 26121402.out") + tx);
    SendNotices::lineSent(QStringLiteral("tx 26121403.out") + tx);
    ASSERT_TRUE(writesAlone(kNoticeQuery));
    port.inject(QStringLiteral("st -l\r\nINFO 82: Message stored as OUT.002 for transmission\r\n:"));
    ASSERT_TRUE(runUntilIdle(120));
    EXPECT_EQ(sent.calls.filter(QStringLiteral("handedOver|")), QStringList {"handedOver|OUT.002|ahead 1"});
    EXPECT_FALSE(errorLog().contains("Reply dropped")) << errorLog().toStdString();
}

// Fault pinned: a copy that lost bytes on the way ended at its prompt short
// of its listed size, and its rest was owed; the late answer to "st -l",
// sent after it, came before the resync's echo and was taken for that rest:
// the confirmation in it was lost.
TEST_F(ReplyWholeTest, LateAnswerToALineSentAfterACopyCutShortIsNoRestOfIt)
{
    list(int(kText.size()));
    rowsRun.clear();
    ASSERT_TRUE(sendInStep(kFetch));
    const QString shortCopy = kFetch + kHeaders + kText.mid(12) + QStringLiteral("\r\n: ");
    port.inject(shortCopy);
    steps(80);
    ASSERT_EQ(rowsRun, (RowsRun {qMakePair(Row::TyIn, shortCopy)}));
    Module1::gCommandQueue = QStringLiteral("st -l\r\nls in.*\r\n");
    steps(2);
    ASSERT_EQ(written(), QStringLiteral("st -l\r\n"));
    QString resync;
    for (int i = 0; i < 100 && resync.isEmpty(); ++i) {
        step();
        if (const QString out = written(); isResyncLine(out))
            resync = out;
    }
    ASSERT_FALSE(resync.isEmpty());
    port.inject(QStringLiteral("st -l\r") + kConfirmed + QStringLiteral("\r\n: ") + resync + QStringLiteral(": "));
    playTransceiver(QStringLiteral("ls in.*\r\n"), {QStringLiteral("ls in.*\r\n: ")});
    EXPECT_EQ(view.infoRows, QStringList {kConfirmedRow}) << errorLog().toStdString();
}

// Fault pinned: a copy that lost bytes ended short of its listed size and
// its rest was owed; a delete sent next lost its end on the way, and "st
// -l" ran into it ("del IN.0st -l", answered "File not found"). What was
// left of the delete was taken for the copy's rest, and the two lines taken
// as one were read as a whole answer to "st -l" naming none of the sends.
TEST_F(ReplyWholeTest, LineRunIntoTheNoticeQueryAfterACopyCutShortIsNoRestOfIt)
{
    list(int(kText.size()));
    rowsRun.clear();
    ASSERT_TRUE(sendInStep(kFetch));
    port.inject(kFetch + kHeaders + kText.mid(12) + QStringLiteral("\r\n: "));
    steps(80);
    SendNotices::lineSent(QStringLiteral("tx 26121403.out -c 102"));
    ASSERT_TRUE(writesAlone(QStringLiteral("del IN.001\r\n")));
    ASSERT_TRUE(runUntilIdle(200)); // the transceiver waits for the line's end
    ASSERT_TRUE(writesAlone(kNoticeQuery));
    port.inject(QStringLiteral("del IN.0st -l\r\nFile not found\r\n: "));
    ASSERT_TRUE(runUntilIdle(200));
    EXPECT_TRUE(SendNotices::answeredWhole().isEmpty()) << errorLog().toStdString();
    EXPECT_TRUE(SendNotices::askedOnce().isEmpty()) << "the query was never answered";
}

// Fault pinned: a fetch lost characters inside its name on the way out and
// was given up on; its echo, ended by a bare CR, the transceiver's refusal
// and the answer to the "st -l" sent next came late together. The refusal
// was taken for a notice answer whose echo was lost, closed by the fetch's
// prompt, and the confirmation behind the query's own echo never acted.
// Conversation row 5858343
TEST_F(ReplyWholeTest, RefusalOfAFetchGivenUpOnIsNoNoticeAnswer)
{
    list(int(kText.size()));
    ASSERT_TRUE(sendInStep(kFetch));
    // The resyncs written meanwhile, given up on too, answered in order.
    QString late = QStringLiteral("ty IN.-b -k\rERROR 3: File not found\r\n: ");
    for (int i = 0; i < 1000 && !(Module1::gLinkState == Module1::LinkIdle && Module1::gCommandQueue.isEmpty()); ++i) {
        step();
        if (const QString out = written(); isResyncLine(out))
            late += out + QStringLiteral(": ");
    }
    ASSERT_TRUE(writesAlone(kNoticeQuery));
    port.inject(late + QStringLiteral("st -l \r\n") + kConfirmed + QStringLiteral("\r\n: "));
    ASSERT_TRUE(runUntilIdle(200));
    EXPECT_EQ(view.infoRows, QStringList {kConfirmedRow}) << errorLog().toStdString();
}

// Fault pinned: a copy lost bytes in its header lines (a line end among
// them) and a pause cut it; its rest, counted from the header lines as read,
// ran past the copy's prompt into the answer to "st -l" sent meanwhile, and
// the confirmation in it was lost.
TEST_F(ReplyWholeTest, AnswerBehindTheRestOfACopyWhoseHeadersLostBytesIsNoRestOfIt)
{
    list(int(kText.size()));
    rowsRun.clear();
    ASSERT_TRUE(sendInStep(kFetch));
    QString headers = kHeaders;
    headers.remove(headers.indexOf(QLatin1String("S 102")), 10);
    port.inject(kFetch + headers + kText.left(6));
    steps(80);
    Module1::gCommandQueue = QStringLiteral("st -l\r\n");
    steps(2);
    ASSERT_EQ(written(), QStringLiteral("st -l\r\n"));
    port.inject(kText.mid(6) + QStringLiteral("\r\n: st -l \r\n") + kConfirmed + QStringLiteral("\r\n: "));
    steps(3);
    EXPECT_EQ(view.infoRows, QStringList {kConfirmedRow}) << errorLog().toStdString();
}

// A copy whose header lines lost bytes, a line end among them, ended whole
// at its prompt, but by its header lines as read it still owed text; or a
// pause cut it and its rest lost bytes, so that by its listed size it ran
// on past its prompt. The answer to the "st -l" sent next, whatever stands
// before its echo on its line, is no rest of it.
struct AnswerAfterMiscountedCopyCase {
    const char* name;
    QString beforeEcho;
    // What came of the copy behind its echo before a pause cut it; empty:
    // it came whole, its header lines short.
    QString beforePause = QString();
    // What came of the query's echo with its line end; empty: all of it.
    QString echo = QString();
    // The copy's rest, come alone after the pause, before the query went
    // out; empty: none came.
    QString restBeforeQuery = QString();
};

void PrintTo(const AnswerAfterMiscountedCopyCase& c, std::ostream* os)
{
    *os << c.name;
}

class AnswerAfterMiscountedCopyTest : public ReplyWholeTest,
                                      public ::testing::WithParamInterface<AnswerAfterMiscountedCopyCase> {};

TEST_P(AnswerAfterMiscountedCopyTest, NoticesAct)
{
    const AnswerAfterMiscountedCopyCase& c = GetParam();
    list(int(kText.size()));
    ASSERT_TRUE(sendInStep(kFetch));
    QString headers = kHeaders;
    headers.remove(headers.indexOf(QLatin1String("S 102")), 9);
    port.inject(kFetch + (c.beforePause.isEmpty() ? headers + kText + QStringLiteral("\r\n: ") : c.beforePause));
    steps(80);
    if (!c.restBeforeQuery.isEmpty()) {
        port.inject(c.restBeforeQuery);
        steps(80);
    }
    ASSERT_TRUE(writesAlone(kNoticeQuery));
    port.inject(c.beforeEcho + (c.echo.isEmpty() ? kNoticeQuery : c.echo) + kConfirmed.left(36));
    step();
    port.inject(kConfirmed.mid(36) + QStringLiteral("\r\n: "));
    playTransceiver(kFetch, {kWhole});
    EXPECT_EQ(view.infoRows, QStringList {kConfirmedRow}) << errorLog().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AnswerAfterMiscountedCopyTest,
    ::testing::Values(AnswerAfterMiscountedCopyCase {"EchoAtTheStart", QString()},
                      // Fault pinned: the noise and the echo were taken for
                      // the copy's rest, and the confirmation behind them
                      // was dropped: the confirmed message kept "ConfReq".
                      AnswerAfterMiscountedCopyCase {"NoiseGluedBeforeTheEchoWasTakenForTheRest", QString(QChar(0))},
                      AnswerAfterMiscountedCopyCase {"TwoNoiseCharactersGluedBeforeTheEchoWereTakenForTheRest",
                                                     QStringLiteral("\u00ff\u00fe")},
                      // Fault pinned: a line end the transceiver printed
                      // ahead of the echo, on a line of its own (CR LF "st
                      // -l"), was taken with the echo and the confirmation's
                      // head for the copy's rest, and the rest of the answer
                      // read as no notice: the confirmed message kept
                      // "ConfReq".
                      AnswerAfterMiscountedCopyCase {"LineEndAheadOfTheEchoWasTakenForTheRest",
                                                     QStringLiteral("\r\n")},
                      // Fault pinned: the rest lost its last characters and
                      // the line end before its prompt, so its listed size
                      // ran through the prompt and the echo up to the first
                      // notice. The head of that notice ("INFO") was taken
                      // for the copy's closing line end and prompt, and the
                      // answer, its echo in the count, was dropped unread:
                      // the confirmed message kept "ConfReq".
                      AnswerAfterMiscountedCopyCase {"RestThatLostItsEndRanUpToTheFirstNotice",
                                                     kHeaders.right(4) + kText.chopped(9) + QStringLiteral(": "),
                                                     kHeaders.chopped(4)},
                      // Fault pinned: the copy lost its last characters and
                      // the line end before its prompt, the prompt alone
                      // came, and the query's echo lost a character on the
                      // way back ("st -" CR LF "INFO 141: "): what is left
                      // of the echo and the notice's head were taken for the
                      // copy's rest, the notice read headless and dropped:
                      // the confirmed message kept "ConfReq". Conversation
                      // row 5354380
                      AnswerAfterMiscountedCopyCase {"ShortenedEchoOfTheQueryWasTakenForTheRest", QString(),
                                                     kHeaders + kText.chopped(10) + QStringLiteral(": "),
                                                     QStringLiteral("st -\r\n")},
                      // Fault pinned: a pause cut the copy inside its first
                      // header line, whose rest lost "02" CR; the query's
                      // echo lost all but its head and its line end, the
                      // confirmation glued behind it ("stINFO 141: "): what
                      // is left of the echo and the notice's head were taken
                      // for the copy's rest, the confirmation dropped, and
                      // the confirmed message kept "ConfReq". Conversation
                      // row 5802142
                      AnswerAfterMiscountedCopyCase {"EchoCutShortGluedToTheNoticeWasTakenForTheRest", QString(),
                                                     kHeaders.left(19), QStringLiteral("st"),
                                                     QStringLiteral(" LES 1\nReceived 26-12-14  09:05\r\n") + kText
                                                         + QStringLiteral("\r\n: ")}),
    [](const ::testing::TestParamInfo<AnswerAfterMiscountedCopyCase>& row) { return std::string(row.param.name); });

// Fault pinned: the line before "st -l" lost its line end on the way out
// (its end too); the transceiver echoed the two as one line ("ls
// <name>st -l") and answered with its prompt alone. That was read as a
// whole answer naming none of the sends, and their naming notices, in the
// next answer, were taken for no send's.
struct RanIntoCase {
    const char* name;
    // How much of the line before its echo shows, -1 for all of it.
    int shown;
    // A notice query before, whole but for its line end, ran in between
    // (sent again after the port was opened again).
    bool queryBefore = false;
    // The transceiver's answer to the run-on line, before its prompt.
    QString answer = {};
    // Noise on the line glued before the echo of the two.
    QString noise = {};
    // How much of the notice query before shows, -1 for all of it.
    int queryBeforeShown = -1;
    // A stop longer than the silence limit after that many characters of
    // what the transceiver printed, -1 for none.
    int stopAfter = -1;
    // In that stop, the reply still collected, the link opens the port
    // again, then writes a resync: the rest comes before its echo.
    bool reopenInStop = false;
    // Characters of the line before's echo lost on the way back right
    // behind its first four ("ls X").
    int lostInside = 0;
};

void PrintTo(const RanIntoCase& c, std::ostream* os)
{
    *os << c.name;
}

class NoticeQueryRanInto : public ReplyWholeTest, public ::testing::WithParamInterface<RanIntoCase> {};

TEST_P(NoticeQueryRanInto, IsNotAnAnswer)
{
    SendNotices::lineSent(QStringLiteral("tx 26121403.out -c 102"));
    Module1::gCommandQueue = QStringLiteral("ls in.*\r\n");
    step();
    const QString resync = written();
    ASSERT_TRUE(isResyncLine(resync)) << resync.toStdString();
    ASSERT_TRUE(runUntilIdle(200)); // the transceiver waits for the line's end
    ASSERT_TRUE(writesAlone(kNoticeQuery));
    if (GetParam().queryBefore) {
        ASSERT_TRUE(Comm::OpenComPort(1, QStringLiteral("4800,n,8,1")));
        ASSERT_TRUE(runUntilIdle(200));
        ASSERT_TRUE(writesAlone(kNoticeQuery));
    }
    const RanIntoCase& c = GetParam();
    const QString printed = c.noise + resync.chopped(2).left(c.shown).remove(4, c.lostInside)
                            + (c.queryBefore ? QStringLiteral("st -l").left(c.queryBeforeShown) : QString())
                            + QStringLiteral("st -l\r\n") + c.answer + QStringLiteral(": ");
    QString resyncAfter;
    if (c.stopAfter >= 0 && c.reopenInStop) {
        port.inject(printed.left(c.stopAfter));
        steps(2);
        ASSERT_EQ(Module1::gLinkState, Module1::LinkReceiving);
        ASSERT_EQ(port.bytesAvailable(), 0);
        ASSERT_TRUE(Comm::OpenComPort(1, QStringLiteral("4800,n,8,1")));
        ASSERT_TRUE(runUntilIdle(200));
        Module1::gCommandQueue = QStringLiteral("ls in.*\r\n");
        step();
        resyncAfter = written();
        ASSERT_TRUE(isResyncLine(resyncAfter)) << resyncAfter.toStdString();
    } else if (c.stopAfter >= 0) {
        port.inject(printed.left(c.stopAfter));
        ASSERT_TRUE(runUntilIdle(200));
        ASSERT_TRUE(written().isEmpty());
    }
    port.inject(printed.mid(std::max(c.stopAfter, 0)) + (resyncAfter.isEmpty() ? QString() : resyncAfter + QStringLiteral(": ")));
    ASSERT_TRUE(runUntilIdle(200));
    EXPECT_TRUE(SendNotices::answeredWhole().isEmpty()) << errorLog().toStdString();
    EXPECT_TRUE(SendNotices::askedOnce().isEmpty()) << "the query was never answered";
    EXPECT_TRUE(SendNotices::uncertain().isEmpty()) << "no naming notice was lost";
    EXPECT_TRUE(errorLog().contains("ran into the line before it")) << errorLog().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, NoticeQueryRanInto,
                         ::testing::Values(RanIntoCase {"LineBeforeLostItsLineEnd", -1},
                                           // Fault pinned: the line before lost its last characters too.
                                           RanIntoCase {"LineBeforeLostItsEndWithIt", 6},
                                           // Fault pinned: the transceiver answered the two as a
                                           // line naming a file it does not hold.
                                           RanIntoCase {"AnsweredAsALineNamingNoFileItHoldsReadAsAWholeAnswer", -1, false,
                                                        QStringLiteral("File not found\r\n")},
                                           // ... and the line before lost its last characters too
                                           // ("del IN.00st -l").
                                           RanIntoCase {"LostItsEndWithItAnsweredFileNotFoundReadAsAWholeAnswer", 6, false,
                                                        QStringLiteral("File not found\r\n")},
                                           // ... that lost a byte of its own on the way in.
                                           RanIntoCase {"AnsweredFileNotFoundThatLostAByteReadAsAWholeAnswer", 6, false,
                                                        QStringLiteral("File not foun\r\n")},
                                           // Fault pinned: ... that lost all but its first and last
                                           // characters ("Fd"), read as a whole answer naming none.
                                           RanIntoCase {"AnsweredFileNotFoundThatLostAllButItsEndsReadAsAWholeAnswer", 6,
                                                        false, QStringLiteral("Fd\r\n")},
                                           // Fault pinned: ... that lost its head, its last word
                                           // whole (" found"), read as a whole answer naming none:
                                           // the send was passed over and its naming notice, in
                                           // the next answer, went to none.
                                           RanIntoCase {"AnsweredFileNotFoundThatLostItsHeadReadAsAWholeAnswer", 6,
                                                        false, QStringLiteral(" found\r\n")},
                                           // Fault pinned: the resync lost its end, and a notice
                                           // query that lost its line end ran into it and into the
                                           // next ("ls <na>st -lst -l"): read as a whole empty
                                           // answer, the sends were set aside.
                                           RanIntoCase {"ResyncAndAQueryBeforeThatLostTheirEndsAreNoAnswer", 6, true},
                                           // Fault pinned: noise glued before the echo of the two
                                           // ("\xff\xfels <name>st -l") was read with the line
                                           // before as nobody's text, the query's answer as whole
                                           // and naming none: the send was taken for one never
                                           // taken, and its naming notice went to none.
                                           RanIntoCase {"LineBeforeBehindNoiseGluedBeforeIt", -1, false, {},
                                                        QStringLiteral("\u00ff\u00fe")},
                                           RanIntoCase {"LineBeforeThatLostItsEndBehindNoise", 6, false, {},
                                                        QStringLiteral("~")},
                                           // The resync lost whole and the query before lost its
                                           // end with its line end ("st st -l").
                                           RanIntoCase {"QueryBeforeThatLostItsEnd", 0, true, {}, {}, 3},
                                           // Fault pinned: a stop right behind what is left of it
                                           // ("st", then " st -l" CR LF ": "): held as the head of
                                           // the query's echo, the rest was read as a whole answer
                                           // naming none, and the sends were set aside.
                                           RanIntoCase {"QueryBeforeThatLostItsEndCutByAStop", 0, true, {}, {}, 3, 2},
                                           // ... or a stop inside the query's echo ("st st -").
                                           RanIntoCase {"QueryBeforeThatLostItsEndCutByAStopInTheEcho", 0, true, {}, {}, 3, 7},
                                           // Fault pinned: a stop inside what is left of the line
                                           // before, the query's echo not begun ("ls KQ", then
                                           // "<me>st -l" CR LF ": "): that head was dropped and the
                                           // rest read as a late answer naming none.
                                           RanIntoCase {"LineBeforeThatLostItsEndCutByAStop", 9, false, {}, {}, -1, 5},
                                           // Fault pinned: ... the port opened again in the stop and
                                           // the rest came before the echo of a resync: the send was
                                           // taken for one never taken, and its naming notice went to
                                           // none.
                                           RanIntoCase {"LineBeforeThatLostItsEndCutByAStopAndAReopen", 9, false, {}, {}, -1,
                                                        5, true},
                                           // Fault pinned: the echo of the two lost characters
                                           // inside the line before on the way back ("ls
                                           // 99DNAst -l" of "ls 92P09DNA" and "st -l"): read as
                                           // a whole answer behind noise, naming none, the sends
                                           // were passed over and their naming notices, in the
                                           // next answer, went to none.
                                           RanIntoCase {"LineBeforeThatLostCharactersInsideItsEcho", -1, false, {}, {}, -1,
                                                        -1, false, 3},
                                           // ... the line before's end lost with its line end.
                                           RanIntoCase {"LineBeforeThatLostItsEndAndCharactersInside", 9, false, {}, {}, -1,
                                                        -1, false, 2}),
                         [](const ::testing::TestParamInfo<RanIntoCase>& row) { return std::string(row.param.name); });

// A send line lost its line end on the way out and "st -l" ran into it; a
// stop cut the echo of the two ("tx ... -vst"), and its rest came late,
// before the resync's echo. Answered with the prompt alone, the transceiver
// took the two as one line. Notices behind the echo tell that only its line
// end and prompt were lost on the way back: they act.
struct RunIntoSendLineCase {
    const char* name;
    // What came after the stop, before the resync's echo.
    QString rest;
    QStringList infoRows;
    QStringList answeredWhole;
    // The line written before "st -l" that lost its end (with its line
    // end); empty: a second send line. When given, the stop came before
    // any of the echo: all of it is in `rest`.
    QString lineBefore = {};
};

void PrintTo(const RunIntoSendLineCase& c, std::ostream* os)
{
    *os << c.name;
}

class RunIntoSendLineTest : public ReplyWholeTest, public ::testing::WithParamInterface<RunIntoSendLineCase> {};

TEST_P(RunIntoSendLineTest, CutEchoOfTheQueryGluedToItIsReadByItsRest)
{
    const RunIntoSendLineCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(sendEchoedWhole(QStringLiteral("tx 26121403.out -c 102 -s 0 -t 0 -l 6 -n -v\r\n")));
    const QString before =
        c.lineBefore.isEmpty() ? QStringLiteral("tx 26121404.out -c 102 -s 0 -t 0 -l 6 -n -v\r\n") : c.lineBefore;
    ASSERT_TRUE(writesAlone(before));
    ASSERT_TRUE(runUntilIdle(200)); // the transceiver waits for the line's end
    Module1::gCommandQueue = QStringLiteral("st -l\r\nls in.*\r\n");
    step();
    ASSERT_EQ(written(), QStringLiteral("st -l\r\n"));
    if (c.lineBefore.isEmpty())
        port.inject(before.chopped(2) + QStringLiteral("st"));
    bool resyncAnswered = false;
    for (int i = 0; i < 200 && !resyncAnswered; ++i) {
        step();
        if (const QString out = written(); isResyncLine(out)) {
            port.inject(c.rest + out + QStringLiteral(": "));
            resyncAnswered = true;
        }
    }
    ASSERT_TRUE(resyncAnswered);
    playTransceiver(QStringLiteral("ls in.*\r\n"), {QStringLiteral("ls in.*\r\n: ")});
    EXPECT_EQ(view.infoRows, c.infoRows) << errorLog().toStdString();
    EXPECT_EQ(SendNotices::answeredWhole(), c.answeredWhole) << errorLog().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RunIntoSendLineTest,
    ::testing::Values(
        // Fault pinned: read as a late answer that named neither send, so
        // the naming notices of the next answer went to none and a delivery
        // to the wrong message.
        RunIntoSendLineCase {"PromptAloneWasReadAsAnAnswerNamingNoSend", QStringLiteral(" -l\r\n: "), {}, {}},
        RunIntoSendLineCase {"NoticesBehindAct", QStringLiteral(" -l\r\n") + kDelivered + QStringLiteral("\r\n: "),
                             {kDeliveredRow},
                             {QStringLiteral("26121403.out"), QStringLiteral("26121404.out")}},
        // Fault pinned: a delete that lost its end ran into the query, the
        // whole echo came late, and the transceiver answered the two as a
        // line naming no file it holds ("del EGst -l", "File not found"):
        // read as a late answer that named no send, the naming notice in
        // the next answer went to none and a delivered message stayed
        // "Initiated".
        RunIntoSendLineCase {"AnsweredFileNotFoundWasReadAsAnAnswerNamingNoSend",
                             QStringLiteral("del EGst -l\r\nFile not found\r\n: "),
                             {},
                             {},
                             QStringLiteral("del EGC.002\r\n")},
        // Fault pinned: the send line lost its end (" -v" and its line end)
        // on the way out and the echo of the two lost characters inside the
        // send's name on the way back ("tx 26out -c 102 -s 0 -t 0 -l 6
        // -nst -l"): read as a late answer that named neither send, the
        // naming notices of the next answer went to none, and a restart
        // cleared a delivered message.
        RunIntoSendLineCase {"EchoThatLostCharactersInsideTheSendLineWasReadAsAnAnswerNamingNoSend",
                             QStringLiteral("tx 26out -c 102 -s 0 -t 0 -l 6 -nst -l\r\n: "),
                             {},
                             {},
                             QStringLiteral("tx 26121404.out -c 102 -s 0 -t 0 -l 6 -n -v\r\n")}),
    [](const ::testing::TestParamInfo<RunIntoSendLineCase>& row) { return std::string(row.param.name); });

// Fault pinned: a fetch lost its end (" -k" and its line end) and was
// given up on unanswered; "st -l" went out next, and the transceiver took
// the two as one line ("ty IN.001 -b st -l") and typed the file, its text
// ending in the notice's words. The copy was read as the notice query's
// answer behind noise, and the words cleared every item in transit.
struct RanIntoFetchCase {
    const char* name;
    // The line sent after the fetch, with its line end.
    QString next;
    // The resync written after the fetch went unanswered lost its line end
    // too: the three run together on one line.
    bool resyncRanIn = false;
    // Not 0: the resync, whole, ran into what is left of the fetch
    // ("ty IN.001 -b " "ls <resync>" CR LF); this many characters of that
    // one line's echo came while the resync waited, a pause cut it there,
    // and the rest, the copy and `next`'s answer came once `next` was
    // written.
    qsizetype headWhileTheResyncWaited = 0;
};

void PrintTo(const RanIntoFetchCase& c, std::ostream* os)
{
    *os << c.name;
}

class CopyTypedForAFetchALineRanInto : public ReplyWholeTest,
                                       public ::testing::WithParamInterface<RanIntoFetchCase> {};

TEST_P(CopyTypedForAFetchALineRanInto, IsNoAnswerOfItsOwn)
{
    const QString next = GetParam().next;
    const QString text = QStringLiteral("Pilot ordered 0630\r\n") + kNotice;
    list(int(text.size()));
    rowsRun.clear();
    // Unanswered as often as the link asks again, the fetch waits for the
    // next poll; the line after it goes out next.
    Module1::gCommandQueue += kFetch + next;
    int fetches = 0;
    QString out;
    QString ranIn;
    for (int i = 0; i < 600 && out != next; ++i) {
        step();
        out = written();
        if (isResyncLine(out) && (GetParam().resyncRanIn || GetParam().headWhileTheResyncWaited > 0)
            && ranIn.isEmpty()) {
            ranIn = out.chopped(2);
            if (GetParam().headWhileTheResyncWaited > 0)
                port.inject(kFetch.left(GetParam().headWhileTheResyncWaited));
        } else if (isResyncLine(out))
            answerResync(out);
        fetches += out == kFetch ? 1 : 0;
    }
    ASSERT_EQ(out, next);
    // Left unanswered, the resync does not ask for the fetch again.
    const qsizetype head = GetParam().headWhileTheResyncWaited;
    ASSERT_EQ(fetches, GetParam().resyncRanIn || head > 0 ? 1 : 3);
    ASSERT_EQ(ranIn.isEmpty(), !GetParam().resyncRanIn && head == 0);
    if (head > 0)
        port.inject(kFetch.mid(head, 13 - head) + ranIn + QStringLiteral("\r\n") + kHeaders + text
                    + QStringLiteral("\r\n: ") + next + QStringLiteral(": "));
    else
        port.inject(kFetch.left(13) + ranIn + next + kHeaders + text + QStringLiteral("\r\n: "));
    ASSERT_TRUE(runUntilIdle(200));
    EXPECT_TRUE(std::none_of(rowsRun.cbegin(), rowsRun.cend(),
                             [](const auto& row) { return row.first == Row::StartingApplicationProgram; }))
        << errorLog().toStdString();
    EXPECT_TRUE(SendNotices::answeredWhole().isEmpty()) << errorLog().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CopyTypedForAFetchALineRanInto,
    ::testing::Values(RanIntoFetchCase {"NoticeQuery", QStringLiteral("st -l\r\n")},
                      // Fault pinned: the same with a line that needs no
                      // link in step ("ty IN.001 -bdel EGC.003"): the copy was
                      // read as that line's answer behind noise, and the
                      // notice's words in it cleared the items in transit.
                      RanIntoFetchCase {"LineNeedingNoStep", QStringLiteral("del EGC.003\r\n")},
                      // Fault pinned: the fetch and the resync after it both
                      // lost their line ends ("ty IN.001 -b " "ls <resync>"
                      // "st -l"): the copy was read as the query's answer
                      // behind noise, and its words cleared a delivered message.
                      RanIntoFetchCase {"ResyncThenNoticeQuery", QStringLiteral("st -l\r\n"), true},
                      // Fault pinned: the resync ended the fetch's line ("ty
                      // IN.001 -b ls <resync>"), its echo cut after "ty
                      // IN.001": the head, held, did not join a rest that is
                      // no echo of the fetch as written, and the words in
                      // the copy behind cleared a delivered message.
                      RanIntoFetchCase {"ResyncEndingTheFetchsLineEchoCutInItsHead", QStringLiteral("st -l\r\n"),
                                        false, 9}),
    [](const ::testing::TestParamInfo<RanIntoFetchCase>& row) { return std::string(row.param.name); });

// Fault pinned: a stop inside the notice outlasted the silence and the
// resync after it, and an upload's line went out next; the notice's rest
// came before that line's echo, behind it the resync's late echo, and was
// dropped.
TEST_F(ReplyWholeTest, RestOfACutNoticeBeforeTheEchoOfAnUploadActs)
{
    QDir().mkpath(data.path() + QStringLiteral("/Sent items"));
    data.write(QStringLiteral("Sent items/26121401.out"), QByteArray("abc"));
    Module1::gSession->setMesConnected(true);
    Module1::gCommandQueue = QStringLiteral("st -l\r\nls in.*\r\n");
    step();
    ASSERT_EQ(written(), QStringLiteral("st -l\r\n"));
    port.inject(QStringLiteral("st -l\r\n") + kDelivered.left(24));
    QString resync;
    for (int i = 0; i < 200 && resync.isEmpty(); ++i) {
        step();
        if (const QString out = written(); isResyncLine(out))
            resync = out;
    }
    ASSERT_FALSE(resync.isEmpty());
    ASSERT_TRUE(runUntilIdle(200)); // the resync unanswered
    const QString upload = QStringLiteral("tr 26121401.out -b 3");
    Module1::QueueCommand(upload, true, false);
    step();
    ASSERT_EQ(written(), upload + QStringLiteral("\r"));
    port.inject(kDelivered.mid(24) + QStringLiteral("\r\n: ") + resync + QStringLiteral(": ") + upload
                + QStringLiteral("\r\n"));
    runUpload();
    EXPECT_EQ(port.takeWritten(), QByteArray("abc"));
    port.inject(QStringLiteral("3 bytes received\r\n: "));
    runUntilIdle(50);
    EXPECT_EQ(view.infoRows, QStringList {kDeliveredRow}) << errorLog().toStdString();
}

// The answer to "st -l" ended by the silence, its prompt lost, and the
// resync unanswered; an upload's line went out next and its echo came
// first. The echo closes that answer (the transceiver echoes only at its
// prompt): a notice whose line had ended acts, one cut inside its line does
// not, and the upload's own answer is no part of either.
struct HeldBeforeUploadCase {
    const char* name;
    qsizetype chopped; // characters of the delivery notice's end lost
    bool acts;
};

class UploadEchoAfterHeldNotices : public ReplyWholeTest, public ::testing::WithParamInterface<HeldBeforeUploadCase> {};

TEST_P(UploadEchoAfterHeldNotices, ClosesTheAnswer)
{
    QDir().mkpath(data.path() + QStringLiteral("/Sent items"));
    data.write(QStringLiteral("Sent items/26121401.out"), QByteArray("abc"));
    Module1::gSession->setMesConnected(true);
    Module1::gCommandQueue = QStringLiteral("st -l\r\nls in.*\r\n");
    step();
    ASSERT_EQ(written(), QStringLiteral("st -l\r\n"));
    const QString lineEnded = kDelivered + QStringLiteral("\r\n");
    port.inject(QStringLiteral("st -l\r\n") + lineEnded.chopped(GetParam().chopped));
    QString resync;
    for (int i = 0; i < 200 && resync.isEmpty(); ++i) {
        step();
        if (const QString out = written(); isResyncLine(out))
            resync = out;
    }
    ASSERT_FALSE(resync.isEmpty());
    ASSERT_TRUE(runUntilIdle(200)); // the resync unanswered
    const QString upload = QStringLiteral("tr 26121401.out -b 3");
    Module1::QueueCommand(upload, true, false);
    step();
    ASSERT_EQ(written(), upload + QStringLiteral("\r"));
    port.inject(upload + QStringLiteral("\r\n"));
    runUpload();
    EXPECT_EQ(port.takeWritten(), QByteArray("abc"));
    port.inject(QStringLiteral("3 bytes received\r\n: "));
    runUntilIdle(50);
    EXPECT_EQ(view.infoRows, GetParam().acts ? QStringList {kDeliveredRow} : QStringList {}) << errorLog().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, UploadEchoAfterHeldNotices,
                         ::testing::Values(HeldBeforeUploadCase {"NoticeLineEnded", 0, true},
                                           // The upload's "3 bytes received" must not end its reference.
                                           HeldBeforeUploadCase {"CutInsideTheReference", 4, false}),
                         [](const ::testing::TestParamInfo<HeldBeforeUploadCase>& row) {
                             return std::string(row.param.name);
                         });

// More cut copies waiting to tell whose their restart notice was than are
// kept: the oldest is let go unchecked, and the error log says so.
TEST_F(ReplyWholeTest, HeldRestartNoticeLetGoUncheckedIsLogged)
{
    for (int i = 1; i <= 9; ++i)
        ReplyWhole::holdRestNotice(QStringLiteral("ty IN.00%1 -b -k").arg(i), kNotice + QStringLiteral("\r\n: "), -1);
    EXPECT_TRUE(errorLog().contains("(ty IN.001 -b -k) not checked")) << errorLog().toStdString();
    EXPECT_FALSE(errorLog().contains("IN.002")) << errorLog().toStdString();
}

// Fault pinned: a copy cut when the port was opened again left its rest
// owed; the resync's echo was cut by a stop after its first characters and
// the port opened again meanwhile. Those characters were taken for the
// copy's rest, and the answer to "st -l" behind the rest of that echo was
// eaten as more of it, with its notice.
TEST_F(ReplyWholeTest, NoticeBehindAResyncEchoCutByAStopAndAReopenIsRead)
{
    list(int(kText.size()));
    ASSERT_TRUE(sendInStep(kFetch));
    port.inject(kFetch + kHeaders + kText.left(2));
    step();
    ASSERT_TRUE(Comm::OpenComPort(1, QStringLiteral("4800,n,8,1")));
    QString resync;
    for (int i = 0; i < 200 && !isResyncLine(resync); ++i) {
        step();
        resync = written();
    }
    ASSERT_TRUE(isResyncLine(resync)) << resync.toStdString();
    port.inject(resync.left(5));
    steps(3);
    ASSERT_TRUE(Comm::OpenComPort(1, QStringLiteral("4800,n,8,1")));
    ASSERT_TRUE(runUntilIdle(200));
    ASSERT_TRUE(writesAlone(kNoticeQuery));
    port.inject(resync.mid(5) + QStringLiteral(": st -l\r\n") + kDelivered + QStringLiteral("\r\n: "));
    ASSERT_TRUE(runUntilIdle(20));
    EXPECT_EQ(view.infoRows, QStringList {kDeliveredRow}) << errorLog().toStdString();
}

// Fault pinned: a stop cut the answer to "st -l" between the CR and the LF
// of its confirmation's last line; the rest of that line end and the prompt
// came before the next line's echo, and the port was opened again behind
// them. The rest was dropped with the bytes the reopen lost, and the
// confirmation with it: the message stayed "ConfReq".
TEST_F(ReplyWholeTest, NoticeRestClosedByItsPromptBeforeAReopenIsRead)
{
    const QString next = QStringLiteral("del EGC.002\r\n");
    Module1::gCommandQueue = kNoticeQuery + next;
    step();
    ASSERT_EQ(written(), kNoticeQuery);
    port.inject(kNoticeQuery + kConfirmed + QStringLiteral("\r"));
    QString out;
    for (int i = 0; i < 200 && out.isEmpty(); ++i) {
        step();
        out = written();
    }
    ASSERT_EQ(out, next);
    port.inject(QStringLiteral("\n: ") + next.left(1));
    steps(3);
    ASSERT_TRUE(Comm::OpenComPort(1, QStringLiteral("4800,n,8,1")));
    port.inject(next.mid(1) + QStringLiteral(": "));
    ASSERT_TRUE(runUntilIdle(200));
    EXPECT_EQ(view.infoRows, QStringList {kConfirmedRow}) << errorLog().toStdString();
}

// A copy that came late, before the echo of "st -l", whose text holds that
// echo on a line of its own and a notice after it: the copy's text, never
// the transceiver's notices.
TEST_F(ReplyWholeTest, NoticeQuerysAnswerInTheTextOfALateCopyIsText)
{
    const QString text = QStringLiteral("Note\r\nst -l\r\n") + kDelivered;
    list(int(text.size()));
    ASSERT_TRUE(sendInStep(kFetch));
    // The copy does not come: the fetch is given up, and so is the resync
    // after it.
    steps(300);
    port.takeWritten();
    Module1::gCommandQueue += QStringLiteral("st -l\r\n");
    QString out;
    for (int i = 0; i < 20 && out != QLatin1String("st -l\r\n"); ++i) {
        step();
        out = written();
    }
    ASSERT_EQ(out, QStringLiteral("st -l\r\n"));
    port.inject(kFetch + kHeaders + text + QStringLiteral("\r\n: "));
    steps(20);
    port.inject(QStringLiteral("st -l\r\n: "));
    steps(20);
    EXPECT_TRUE(view.infoRows.isEmpty()) << view.infoRows.join(QLatin1Char('|')).toStdString();
}

// Fault pinned: a copy came late, and the answer to "st -l" behind it with
// its echo cut short ("st" and a lone LF); the notices were taken for text
// answering nothing and dropped.
TEST_F(ReplyWholeTest, NoticesBehindALateCopyAndACutEchoOfTheQueryAreRead)
{
    list(int(kText.size()));
    ASSERT_TRUE(sendInStep(kFetch));
    steps(300);
    port.takeWritten();
    Module1::gCommandQueue += QStringLiteral("st -l\r\n");
    QString out;
    for (int i = 0; i < 20 && out != QLatin1String("st -l\r\n"); ++i) {
        step();
        out = written();
    }
    ASSERT_EQ(out, QStringLiteral("st -l\r\n"));
    port.inject(kFetch + kHeaders + kText + QStringLiteral("\r\n: st\n") + kDelivered + QStringLiteral("\r\n: "));
    steps(20);
    EXPECT_EQ(view.infoRows, QStringList {kDeliveredRow});
}

// A copy comes late, the late echo of the resync written after its fetch
// behind it, then the whole answer to "st -l".
struct LateCopyResyncCase {
    const char* name;
    // What came of the copy's text and what stands between it and the
    // resync's echo.
    QString text;
    QString close;
    // What came of the fetch's echo before a pause, the fetch given up on
    // then: the late text goes on from there, not from a whole echo and
    // the header lines.
    QString head = QString();
};

class LateCopyResyncTest : public ReplyWholeTest, public ::testing::WithParamInterface<LateCopyResyncCase> {};

TEST_P(LateCopyResyncTest, NoticesBehindTheResyncEchoAreRead)
{
    const LateCopyResyncCase& c = GetParam();
    list(int(kText.size()));
    ASSERT_TRUE(sendInStep(kFetch));
    port.inject(c.head);
    // The copy does not come: the fetch is given up, and so is the resync
    // after it.
    QString resync;
    for (int i = 0; i < 300; ++i) {
        step();
        if (const QString out = written(); isResyncLine(out))
            resync = out;
    }
    ASSERT_FALSE(resync.isEmpty());
    Module1::gCommandQueue += QStringLiteral("st -l\r\n");
    QString out;
    for (int i = 0; i < 20 && out != QLatin1String("st -l\r\n"); ++i) {
        step();
        out = written();
    }
    ASSERT_EQ(out, QStringLiteral("st -l\r\n"));
    // Given up on too before anything comes.
    steps(100);
    ASSERT_EQ(written(), QString());
    port.inject((c.head.isEmpty() ? kFetch + kHeaders : QString()) + c.text + c.close + resync
                + QStringLiteral(": st -l\r\n") + kDelivered + QStringLiteral("\r\n: "));
    steps(20);
    EXPECT_EQ(view.infoRows, QStringList {kDeliveredRow}) << errorLog().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LateCopyResyncTest,
    ::testing::Values(
        // Fault pinned: the copy's prompt was lost, the resync's echo right
        // behind its line end: the copy was read up to the end of the text,
        // and the notices were dropped with it.
        LateCopyResyncCase {"CopyThatLostItsPromptDroppedTheNotices", kText, QStringLiteral("\r\n")},
        // Fault pinned: the copy lost bytes inside its text, so its listed
        // size reached into the resync's echo behind its prompt: read up to
        // the end of the text, the notices were dropped with it and a
        // restart later cleared the confirmed message.
        LateCopyResyncCase {"CopyThatLostBytesReachingIntoTheEchoDroppedTheNotices", kText.left(10) + kText.mid(17),
                            QStringLiteral("\r\n: ")},
        // Fault pinned: the fetch lost characters on the way out ("t -k"
        // reached the transceiver) and a pause cut its echo after "t"; the
        // rest of that echo came late, answered by the prompt alone, the
        // resync's echo behind it. Read as a copy of unknown size, the rest
        // ran on over the resync's echo, a name no file's text holds, and
        // the notices behind it were dropped with it: a restart later
        // cleared the confirmed message. Conversation row 4951800
        LateCopyResyncCase {"EchoOfAGarbledFetchCutByAPauseSwallowedTheResyncEchoAndTheNotices", QStringLiteral(" -k"),
                            QStringLiteral("\r\n: "), QStringLiteral("t")}),
    [](const ::testing::TestParamInfo<LateCopyResyncCase>& row) { return std::string(row.param.name); });

// Fault pinned: the fetch's echo came whole without its line end after the
// fetch was given up, and the resync written since ran into it on its line
// ("ty IN.001 -b -k" "ls <resync>"): the transceiver took the two as one line
// and typed the copy behind it. Read as a rest of unknown size, the copy
// swallowed the answer to the next "st -l" behind its prompt, notices and all.
TEST_F(ReplyWholeTest, NoticesBehindACopyTypedForAFetchTheResyncRanIntoAreRead)
{
    list(int(kText.size()));
    ASSERT_TRUE(sendInStep(kFetch));
    QString resync;
    for (int i = 0; i < 300 && resync.isEmpty(); ++i) {
        step();
        if (const QString out = written(); isResyncLine(out))
            resync = out;
    }
    ASSERT_FALSE(resync.isEmpty());
    port.inject(kFetch.chopped(2));
    steps(100);
    Module1::gCommandQueue += QStringLiteral("st -l\r\n");
    QString out;
    for (int i = 0; i < 20 && out != QLatin1String("st -l\r\n"); ++i) {
        step();
        out = written();
    }
    ASSERT_EQ(out, QStringLiteral("st -l\r\n"));
    port.inject(resync + kHeaders + kText + QStringLiteral("\r\n: st -l\r\n") + kDelivered + QStringLiteral("\r\n: "));
    steps(20);
    EXPECT_EQ(view.infoRows, QStringList {kDeliveredRow}) << errorLog().toStdString();
}

// Fault pinned: a fetch cut inside its headers by a pause was given up on;
// the rest of the copy came in front of the answer to the next "st -l",
// after its own prompt, and the notices in that answer were lost with it.
TEST_F(ReplyWholeTest, NoticesBehindTheRestOfACopyCutInItsHeadersAreRead)
{
    list(int(kText.size()));
    ASSERT_TRUE(sendInStep(kFetch));
    port.inject(kFetch + kHeaders.left(34));
    steps(100);
    Module1::gCommandQueue += QStringLiteral("st -l\r\n");
    QString out;
    for (int i = 0; i < 100 && !out.endsWith(QStringLiteral("st -l\r\n")); ++i) {
        const QString w = written();
        if (!answerResync(w))
            out += w;
        step();
    }
    ASSERT_TRUE(out.endsWith(QStringLiteral("st -l\r\n"))) << out.toStdString();
    port.inject(kHeaders.mid(34) + kText + QStringLiteral("\r\n: st -l\r\nINFO 81: Delivered\r\n: "));
    playTransceiver(kFetch, {kWhole});
    EXPECT_EQ(view.infoRows, QStringList{QStringLiteral("1|81|Delivered")}) << errorLog().toStdString();
}

// Fault pinned: bytes lost in a copy's header lines ran them into one, so
// its echo's CR CR LF read two ways, and by one the copy still owed its
// text; a stop cut the resync's echo after "ls", and its rest, the next
// line's echo and the notices in that line's answer were all taken for the
// copy's text: a delivery was never read.
TEST_F(ReplyWholeTest, ResyncEchoCutByAStopEndsTheRestOfACopyAndTheNoticesBehindItAreRead)
{
    list(int(kText.size()));
    ASSERT_TRUE(sendInStep(kFetch));
    port.inject(QStringLiteral("ty IN.001 -b -k\r\r\nMessage IN.001 from Lceived 26-12-14  09:05\r\n") + kText
                + QStringLiteral("\r\n: "));
    QString resync;
    for (int i = 0; i < 20 && !isResyncLine(resync); ++i) {
        step();
        resync = written();
    }
    ASSERT_TRUE(isResyncLine(resync)) << resync.toStdString();
    port.inject(resync.left(2));
    Module1::gCommandQueue += QStringLiteral("st -l\r\n");
    QString out;
    for (int i = 0; i < 100 && !out.endsWith(QStringLiteral("st -l\r\n")); ++i) {
        out += written();
        step();
    }
    ASSERT_TRUE(out.endsWith(QStringLiteral("st -l\r\n"))) << out.toStdString();
    port.inject(resync.mid(2).chopped(2) + QStringLiteral("\r\r\n: st -l\r\nINFO 81: Delivered\r\n: "));
    playTransceiver(kFetch, {kWhole});
    EXPECT_EQ(view.infoRows, QStringList{QStringLiteral("1|81|Delivered")}) << errorLog().toStdString();
}

// Fault pinned: a fetch line lost its line end, so the transceiver echoed it
// only when the resync's line followed; the restart cut that echo, and its
// notice, behind the cut echo of another line, was taken for the fetch's
// text and cleared nothing.
TEST_F(ReplyWholeTest, RestartCuttingTheLateEchoOfAFetchThatLostItsLineEndActs)
{
    list(int(kText.size()));
    ASSERT_TRUE(sendInStep(kFetch));
    steps(100);
    rowsRun.clear();
    Module1::gCommandQueue += QStringLiteral("st -w\r\n");
    QString out;
    for (int i = 0; i < 10 && !isResyncLine(out); ++i) {
        step();
        out = written();
    }
    ASSERT_TRUE(isResyncLine(out)) << out.toStdString();
    port.inject(QStringLiteral("ty IN.001 -b -") + kNotice + QStringLiteral("\r\n: "));
    steps(5);
    EXPECT_TRUE(rowsRun.contains(qMakePair(Row::StartingApplicationProgram, kNotice + QStringLiteral("\r\n: "))))
        << errorLog().toStdString();
}

// ---- A copy that did not begin the answer, or came late -------------------------

// The restart notice as the transceiver prints it behind a prompt.
const QString kRestart = QStringLiteral("\r\n") + kNotice + QStringLiteral("\r\n: ");

struct StrayCopyCase {
    const char* name;
    int listedSize;
    // Ticks of silence after the fetch before anything comes (past the
    // silence the resync is out, and the transceiver answers it only after
    // what it still had to say).
    int lateTicks;
    // What arrives then, `pauseTicks` ticks after each piece.
    QStringList pieces;
    int pauseTicks;
    // Whether the transceiver answers a resync that went out before the
    // pieces (a restart loses it).
    bool resyncAnswered;
    QStringList refetches;
    QString restart;
    QString stored;
    QString transcript;
    // The file's row asks for it again once the link rests (a copy
    // dropped stored nothing).
    bool askedAgain = false;
};

void PrintTo(const StrayCopyCase& c, std::ostream* os)
{
    *os << c.name;
}

class StrayCopyTest : public ReplyWholeTest, public ::testing::WithParamInterface<StrayCopyCase> {};

// A copy's bytes stay that copy's whatever came before its echo and however
// late it came; the transceiver's own notice acts wherever it stands.
TEST_P(StrayCopyTest, CopysTextIsNoNoticeAndTheTransceiversNoticeActs)
{
    const StrayCopyCase& c = GetParam();
    list(c.listedSize);
    rowsRun.clear();
    ASSERT_TRUE(sendInStep(kFetch));
    QString transcript = kFetch;
    // Resync lines the transceiver reads once it has said what it was
    // saying.
    QStringList resyncs;
    auto run = [&](int ticks, bool answered) {
        for (int i = 0; i < ticks; ++i) {
            step();
            const QString out = written();
            if (isResyncLine(out) && answered)
                resyncs << out;
            transcript += resyncsNamed(out);
        }
    };
    run(c.lateTicks, c.resyncAnswered);
    for (const QString& piece : c.pieces) {
        port.inject(piece);
        run(c.pauseTicks, true);
    }
    for (const QString& resync : resyncs)
        answerResync(resync);
    if (c.askedAgain) {
        transcript = playTransceiver(kFetch, {}, transcript);
        Module1::gCommandQueue = kFetch;
    }
    transcript = playTransceiver(kFetch, c.refetches, transcript);

    EXPECT_EQ(rowsRun, restartThenStored(c.restart, c.stored));
    EXPECT_EQ(transcript, c.transcript);
}

const QString kNoise = QStringLiteral("\x7f#");
const QString kNoticeLine = QStringLiteral("INFO 82: x\r\n: ");
// The text of kWholeWithNotice up to the prompt in it, and the rest.
const qsizetype kUpToTextsPrompt = kFetch.size() + kHeaders.size() + 8;

// The "Received" line lost characters and the CR of its line end on the
// way; the message's first line holds the notice's words, and noise came
// before the echo, so the copy is read apart from any answer. Its lone line
// feed ended the header there: the words stand in the text, and no restart
// acts.
TEST_F(ReplyWholeTest, MessagesNoticeWordsBehindAHeaderLineThatLostItsCrAreNoRestart)
{
    const QString text = QStringLiteral("#8 ") + kNotice + QStringLiteral("\r\n: Buoy adrift 55N 012E\r\n: ");
    const QString whole = kFetch + kHeaders + text + QStringLiteral("\r\n: ");
    list(int(text.size()));
    rowsRun.clear();
    ASSERT_TRUE(sendInStep(kFetch));
    port.inject(kNoise + kFetch + QStringLiteral("Message IN.001 from LES 102\r\nReceived 26-\n") + text
                + QStringLiteral("\r\n: "));
    playTransceiver(kFetch, {whole, whole});
    for (const auto& row : std::as_const(rowsRun))
        EXPECT_NE(row.first, Row::StartingApplicationProgram) << row.second.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StrayCopyTest,
    ::testing::Values(
        // Fault pinned: the answer was refused for the noise before its echo,
        // and the notice in the message's text cleared every item in transit.
        StrayCopyCase {"NoiseBeforeTheEchoOfACopyWhoseTextHoldsTheNotice",
                       int(kTextWithNotice.size()),
                       0,
                       {kNoise + kWholeWithNotice},
                       10,
                       true,
                       {kWholeWithNotice, kWholeWithNotice},
                       "",
                       kWholeWithNotice,
                       kAgain + QStringLiteral("ls <resync>\r\n") + kFetch},
        // Fault pinned as well: the rest came 6 s later, before the resync's
        // echo, and its notice acted. It is the copy's text; the resync went
        // unanswered meanwhile, so the fetch waits for the next poll.
        StrayCopyCase {"NoiseBeforeTheEchoAndALongPauseBeforeTheNoticeInTheText",
                       int(kTextWithNotice.size()),
                       0,
                       {kNoise + kWholeWithNotice.left(kUpToTextsPrompt), kWholeWithNotice.mid(kUpToTextsPrompt)},
                       100,
                       true,
                       {},
                       "",
                       "",
                       kFetch + QStringLiteral("ls <resync>\r\n")},
        // Fault pinned as well: the copy came 6 s late, behind the noise.
        StrayCopyCase {"NoiseBeforeTheEchoOfACopyAnswered6sLate",
                       int(kTextWithNotice.size()),
                       100,
                       {kNoise + kWholeWithNotice},
                       10,
                       true,
                       {kWholeWithNotice, kWholeWithNotice},
                       "",
                       kWholeWithNotice,
                       kAgain + QStringLiteral("ls <resync>\r\n") + kFetch},
        // The transceiver restarted while typing a copy refused for the
        // noise before it: its notice acts once the resync's echo shows the
        // rest of the copy is not coming.
        StrayCopyCase {"NoiseBeforeTheEchoOfACopyARestartCut",
                       int(kText.size()),
                       0,
                       {kNoise + kFetch + kHeaders + QStringLiteral("ETA Th") + kRestart},
                       10,
                       true,
                       {kWhole},
                       kNotice + QStringLiteral("\r\n: "),
                       kWhole,
                       kAgain},
        // Fault pinned: the same with a blank behind the echo; the copy was
        // read as another line's (the echo's blank taken into it), so its
        // whole copy never told whose the notice was, and the items in
        // transit stayed "Sending".
        StrayCopyCase {"NoiseBeforeTheEchoEndingInABlankOfACopyARestartCut",
                       int(kText.size()),
                       0,
                       {kNoise + kFetch.chopped(2) + QStringLiteral(" \r\n") + kHeaders + QStringLiteral("ETA Th") + kRestart},
                       10,
                       true,
                       {kWhole},
                       kNotice + QStringLiteral("\r\n: "),
                       kWhole,
                       kAgain},
        // Fault pinned: a notice line right before the echo dropped the
        // whole answer with the restart notice after the copy, and the items
        // in transit stayed "Sending".
        StrayCopyCase {"NoticeLineBeforeTheEchoAndARestartAfterTheCopy",
                       int(kText.size()),
                       0,
                       {kNoticeLine + kWhole + kRestart},
                       10,
                       true,
                       {kWhole},
                       kRestart,
                       kWhole,
                       kAgain},
        // Fault pinned: the transceiver restarted right after typing a copy
        // 6 s late (losing the resync line): the notice was dropped with the
        // copy.
        StrayCopyCase {"RestartRightAfterACopyAnswered6sLate",
                       int(kText.size()),
                       100,
                       {kWhole + kRestart},
                       10,
                       false,
                       {kWhole},
                       kRestart,
                       kWhole,
                       kFetch + QStringLiteral("ls <resync>\r\nls <resync>\r\n") + kFetch},
        // Fault pinned: the restart cut the copy behind the notice's words
        // in its text and its notice came glued to what was left: only the
        // message's words were looked at, they end no copy, so the notice
        // was dropped with the copy and a message in transit kept "ConfReq".
        StrayCopyCase {"NoiseBeforeTheEchoRestartCutTheCopyBehindTheNoticeWordsInItsText",
                       int(kTextWithNoticeWords.size()),
                       0,
                       {kNoise + kFetch + kHeaders + kTextWithNoticeWords.left(34) + kNotice + QStringLiteral("\r\n: ")},
                       10,
                       true,
                       {kWholeWithNoticeWords, kWholeWithNoticeWords},
                       kNotice + QStringLiteral("\r\n: "),
                       kWholeWithNoticeWords,
                       kAgain + QStringLiteral("ls <resync>\r\n") + kFetch},
        // Fault pinned: a whole line of other text before the fetch's echo,
        // the echo cut by a restart and the notice glued to it (no prompt
        // after it): only an echo at the start of the text was looked at,
        // the notice was dropped with the cut echo and the messages in
        // transit stayed "Sending".
        StrayCopyCase {"StrayLineBeforeTheFetchsEchoARestartCutGluedNoticeActs",
                       int(kText.size()),
                       0,
                       {QStringLiteral("NCS 344 in view\r\nty IN"), kNotice + QStringLiteral("\r\n")},
                       1,
                       false,
                       {kWhole},
                       kNotice + QStringLiteral("\r\n"),
                       kWhole,
                       kAgain},
        // Fault pinned: the fetch's listing line came garbled (no listed
        // size), its answer came late, the restart cutting the echo's line
        // end and its notice glued there: with no size to read a copy by,
        // the notice was dropped with the echo as the file's, and a message
        // in transit kept "ConfReq". No text comes before the header lines.
        StrayCopyCase {"RestartGluedToTheLateEchoOfAFetchWithNoListedSizeWasDroppedAsItsText",
                       -1,
                       80,
                       {kFetch.chopped(1), kNotice + QStringLiteral("\r\n: ")},
                       1,
                       false,
                       {kWhole},
                       kNotice + QStringLiteral("\r\n: "),
                       kWhole,
                       kFetch + QStringLiteral("ls <resync>\r\nls <resync>\r\n") + kFetch},
        // Fault pinned: a copy answered 6 s late (the resync lost in the
        // restart) was cut inside its text where the notice's words and
        // line end made up the listed size and the prompt behind closed it:
        // read whole outside the answer and dropped without being kept,
        // the next fetch's copy, which goes on otherwise there, had nothing
        // to tell, and a message in transit kept "ConfReq".
        StrayCopyCase {"RestartMakingUpTheListedSizeOfACopyAnswered6sLate",
                       int(kText.size()),
                       100,
                       {kCutCopyOfListedSize},
                       10,
                       false,
                       {kWhole},
                       kNotice + QStringLiteral("\r\n: "),
                       kWhole,
                       kFetch + QStringLiteral("ls <resync>\r\nls <resync>\r\n") + kFetch,
                       true},
        // Fault pinned: a copy answered 6 s late, its text ending in the
        // notice, its line end and a prompt, came whole up to its listed
        // size, only the line end and prompt closing it lost; the resync's
        // echo behind it showed no rest coming, and its words were taken
        // for a restart that cut the copy (a delivered message went "MES
        // Cleared"). A restart right before the words prints the same
        // bytes: the whole copy fetched again holds them at that place.
        StrayCopyCase {"TextEndingInTheNoticeAnswered6sLateWhoseCloseWasLostTakenForARestart",
                       int(kTextEndingInNoticeAndPrompt.size()),
                       100,
                       {kFetch + kHeaders + kTextEndingInNoticeAndPrompt},
                       10,
                       true,
                       {kWholeEndingInNotice, kWholeEndingInNotice},
                       "",
                       kWholeEndingInNotice,
                       kAgain + QStringLiteral("ls <resync>\r\n") + kFetch},
        // Fault pinned as well: the same for a text that ends in the
        // notice's words at its listed size, its closing line end whole and
        // the prompt behind it lost, as a restart's notice without a prompt
        // reads.
        StrayCopyCase {"TextEndingInTheNoticeWordsAnswered6sLateWhosePromptWasLostTakenForARestart",
                       int(kTextEndingInNoticeAndPrompt.size() - 4),
                       100,
                       {kFetch + kHeaders + kTextEndingInNoticeAndPrompt.chopped(4) + QStringLiteral("\r\n")},
                       10,
                       true,
                       {kWholeEndingInNotice.left(kWholeEndingInNotice.size() - 8) + QStringLiteral("\r\n: "),
                        kWholeEndingInNotice.left(kWholeEndingInNotice.size() - 8) + QStringLiteral("\r\n: ")},
                       "",
                       kWholeEndingInNotice.left(kWholeEndingInNotice.size() - 8) + QStringLiteral("\r\n: "),
                       kAgain + QStringLiteral("ls <resync>\r\n") + kFetch},
        // A restart right before where its notice, line end and prompt make
        // up the listed size prints the bytes of the first of these: held
        // as well, the notice acts once the whole copy fetched again goes on
        // otherwise there.
        StrayCopyCase {"RestartWhoseNoticeMakesUpTheListedSizeOfACopyAnswered6sLate",
                       int(kText.size()),
                       100,
                       {kFetch + kHeaders + kText.left(kText.size() - kNotice.size() - 4) + kNotice
                        + QStringLiteral("\r\n: ")},
                       10,
                       true,
                       {kWhole},
                       kNotice + QStringLiteral("\r\n: "),
                       kWhole,
                       kAgain}),
    [](const ::testing::TestParamInfo<StrayCopyCase>& row) { return std::string(row.param.name); });

// Fault pinned: a fetch's echo lost its line end, so its copy, short of its
// listed size at its prompt, was refused and left the rest owed; the
// transceiver then restarted while echoing the resync, and its notice, in
// reach of what was owed but past the owed text, was taken for the file's.
TEST_F(ReplyWholeTest, RestartCuttingTheResyncAfterACopyWithAGarbledEchoActs)
{
    list(int(kText.size()));
    rowsRun.clear();
    ASSERT_TRUE(sendInStep(kFetch));
    port.inject(kFetch.chopped(2) + QStringLiteral("  ") + kHeaders.mid(4) + kText + QStringLiteral("\r\n: "));
    QString resync;
    for (int i = 0; i < 10 && resync.isEmpty(); ++i) {
        step();
        resync = written();
    }
    ASSERT_TRUE(isResyncLine(resync));
    port.inject(resync.left(7) + kNotice + QStringLiteral("\r\n: "));
    steps(5);
    EXPECT_EQ(rowsRun, (RowsRun {qMakePair(Row::StartingApplicationProgram, kNotice + QStringLiteral("\r\n: "))}));
}

// ---- The restart notice glued to a whole echo ------------------------------------

struct GluedNoticeCase {
    const char* name;
    QString listing; // the listing line and its answer
    QString fetch;   // the fetch line with its line end
    Row row;         // the fetch's own row
};

void PrintTo(const GluedNoticeCase& c, std::ostream* os)
{
    *os << c.name;
}

class GluedNoticeTest : public ReplyWholeTest, public ::testing::WithParamInterface<GluedNoticeCase> {};

// Fault pinned: the transceiver restarted right after echoing a fetch whole,
// before its line end: the notice glued to the echo was dropped with it.
TEST_P(GluedNoticeTest, NoticeGluedToAWholeEchoActs)
{
    const GluedNoticeCase& c = GetParam();
    ReplyDispatch::setHandler(c.row, [this, &c](const QString& reply) { rowsRun << qMakePair(c.row, reply); });
    const QString listingLine = c.listing.left(c.listing.indexOf(QLatin1Char('\r')) + 2);
    ASSERT_TRUE(sendInStep(listingLine));
    port.inject(c.listing);
    ASSERT_TRUE(runUntilIdle(20));
    Module1::gSession->setProcessingMsgs(false);
    Module1::gSession->setProcessingEgcs(false);
    rowsRun.clear();
    Module1::gCommandQueue.clear();
    ASSERT_TRUE(sendInStep(c.fetch));
    port.inject(c.fetch.chopped(2) + kNotice + QStringLiteral("\r\n: "));
    steps(5);
    EXPECT_EQ(rowsRun, (RowsRun {qMakePair(Row::StartingApplicationProgram, kNotice + QStringLiteral("\r\n: "))}));
    EXPECT_FALSE(errorLog().contains("Reply dropped")) << errorLog().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GluedNoticeTest,
    ::testing::Values(GluedNoticeCase {"InboxFetch", inboxListing(int(kText.size())), kFetch, Row::TyIn},
                      GluedNoticeCase {"EgcFetch",
                                       QStringLiteral("ls egc.*\r\nEGC 001 120 26-12-14 09:05\r\n: "),
                                       QStringLiteral("ty EGC.001 -b -k\r\n"), Row::TyEgc}),
    [](const ::testing::TestParamInfo<GluedNoticeCase>& row) { return std::string(row.param.name); });

// ---- Text while no line with an echo is in flight --------------------------------------

// Fault pinned: a message's text arriving while the poll's empty line was in
// flight was read as the answer to "se -p", and the shown position changed.
TEST_F(ReplyWholeTest, TextAnsweringTheEmptyLineReachesNoCommandsRow)
{
    Module1::gCommandQueue = QStringLiteral("\r\n");
    step();
    ASSERT_EQ(written(), QStringLiteral("\r\n"));
    port.inject(QStringLiteral("se -p\r\nPosition : 1,1.1S , 1,1.1W\r\n: "));
    ASSERT_TRUE(runUntilIdle(20));
    EXPECT_TRUE(rowsRun.isEmpty());
    // The restart notice in such text still acts.
    port.inject(QStringLiteral("se -p\r\nPosition : 1,1.1S\r\n") + kNotice + QStringLiteral("\r\n: "));
    ASSERT_TRUE(runUntilIdle(20));
    ASSERT_EQ(rowsRun.size(), 1);
    EXPECT_EQ(rowsRun.at(0).first, Row::StartingApplicationProgram);
}

// Fault pinned: the echo of the poll's empty line with trailing blanks took
// the link out of step, so every fetch after it cost a resync.
TEST_F(ReplyWholeTest, EmptyLinesEchoWithBlanksLeavesTheLinkInStep)
{
    list(int(kText.size()));
    Module1::gCommandQueue = QStringLiteral("\r\n");
    step();
    ASSERT_EQ(written(), QStringLiteral("\r\n"));
    port.inject(QStringLiteral("  \r\n: "));
    ASSERT_TRUE(runUntilIdle(20));
    Module1::gCommandQueue = kFetch;
    step();
    EXPECT_EQ(written(), kFetch);
}

// An answer to "st -l" whose echo came with its line end, a notice after
// it, is whole: the send it passed is answered, not put in doubt at the
// next query.
struct WholeNoticeAnswerCase {
    const char* name;
    QString answer;
    // The send line went out on a link in step.
    bool inStep = false;
    // The port was opened again, the link idle, right after the send line's
    // whole answer.
    bool portOpenedAfterSend = false;
    // What answered a second send line written after the first, the silence
    // behind it ("" : none written).
    QString laterSendAnswer = {};
};

void PrintTo(const WholeNoticeAnswerCase& c, std::ostream* os)
{
    *os << c.name;
}

class WholeNoticeAnswerTest : public ReplyWholeTest, public ::testing::WithParamInterface<WholeNoticeAnswerCase> {};

TEST_P(WholeNoticeAnswerTest, IsReadWhole)
{
    const QString tx = QStringLiteral("tx 26121402.out -c 102 -s 0 -t 0 -l 6 -n -v\r\n");
    if (GetParam().inStep) {
        ASSERT_TRUE(sendInStep(QStringLiteral("ls in.*\r\n")));
        port.inject(QStringLiteral("ls in.*\r\n: "));
        ASSERT_TRUE(runUntilIdle(20));
    }
    ASSERT_NO_FATAL_FAILURE(sendEchoedWhole(tx));
    if (GetParam().portOpenedAfterSend) {
        ASSERT_TRUE(Comm::OpenComPort(1, QStringLiteral("4800,n,8,1")));
    }
    QStringList sent {QStringLiteral("26121402.out")};
    if (const QString later = GetParam().laterSendAnswer; !later.isEmpty()) {
        ASSERT_TRUE(writesAlone(QStringLiteral("tx 26121403.out -c 102 -s 0 -t 0 -l 6 -n -v\r\n")));
        port.inject(later);
        ASSERT_TRUE(runUntilIdle(200));
        sent << QStringLiteral("26121403.out");
    }
    ASSERT_TRUE(writesAlone(kNoticeQuery));
    port.inject(GetParam().answer);
    ASSERT_TRUE(runUntilIdle(20));
    ASSERT_TRUE(writesAlone(kNoticeQuery));
    EXPECT_EQ(SendNotices::uncertain(), QStringList {});
    EXPECT_EQ(SendNotices::answeredWhole(), sent);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WholeNoticeAnswerTest,
    ::testing::Values(
        // Fault pinned: the echo lost a character on its own line ("s -l"
        // CR LF); the answer was not counted as read.
        WholeNoticeAnswerCase {"BehindAnEchoThatLostACharacter",
                               QStringLiteral("s -l\r\nINFO 111: Update position\r\n: ")},
        // Fault pinned: the whole echo behind the last prompt's blank, come
        // late, was read as an echo cut short: the answer was not counted as
        // read and its naming notices went to no send.
        WholeNoticeAnswerCase {"BehindTheLastPromptsLateBlankWasTakenForACutEcho",
                               QStringLiteral(" st -l\r\nINFO 82: Message stored as OUT.001 for "
                                              "transmission\r\n: ")},
        // Fault pinned: the same behind an echo ended by blanks before its
        // whole line end ("st -l  " CR LF), the blank the rest of the prompt
        // that closed the answer to a later send line (its echo lost, "  "
        // CR LF ":"), cut by a stop: read as an echo lost up to its LF with
        // notices before it, the older send was put in doubt and the naming
        // notice, surely its, went to none.
        WholeNoticeAnswerCase {.name = "BehindTheLateBlankOfAPromptAnEchoEndedByBlanksPutTheOlderSendInDoubt",
                               .answer = QStringLiteral(" st -l  \r\nINFO 82: Message stored as OUT.001 for "
                                                        "transmission\r\n: "),
                               .laterSendAnswer = QStringLiteral("  \r\n:")},
        // Fault pinned: the echo lost whole with the CR of its line end, its
        // LF left before the first notice: the answer was read as one whose
        // echo was cut short, and its naming notices went to no send.
        WholeNoticeAnswerCase {"BehindAnEchoLostWithItsCrWasTakenForACutEcho",
                               QStringLiteral("\nINFO 82: Message stored as OUT.001 for transmission\r\n: ")},
        // Fault pinned: the whole echo lost its line end with the head of a
        // first notice of more lines, its colon too ("st -l   Confirmation
        // ..."): the notices after it were read as no answer, the naming
        // notice in it told nothing of the sends it names, and the send was
        // put in doubt though that naming notice, the answer's last, is its.
        WholeNoticeAnswerCase {"BehindAWholeEchoThatLostItsLineEndWithTheHeadOfANoticeOfMoreLines",
                               QStringLiteral("st -l   Confirmation from LES 102 positive\r\nFile "
                                              "OUT.001\r\nReference number:34001\r\nINFO 82: Message stored "
                                              "as OUT.002 for transmission\r\n: ")},
        // Fault pinned: the echo lost whole with the head of the first
        // notice ("NFO 82: "), on a link in step: read as an answer not
        // whole, every send was put in doubt, and the naming notice after
        // it, the newest send's, went to none.
        WholeNoticeAnswerCase {"BehindAnEchoLostWholeWithTheFirstNoticesHeadPutTheNewestSendInDoubt",
                               QStringLiteral("NFO 82: Message stored as OUT.001 for transmission\r\n"
                                              "INFO 82: Message stored as OUT.002 for transmission\r\n: "),
                               true},
        // Fault pinned: the same out of step, the port opened again while
        // idle right after the send line's whole echo closed by its prompt
        // alone: the transceiver owed nothing, yet the answer was read as
        // notices out of step whose count tells nothing, and both sends were
        // put in doubt; their naming notices went to none and a restart
        // cleared a delivered message.
        WholeNoticeAnswerCase {.name = "BehindAnEchoLostWholeWithTheFirstNoticesHeadAfterAQuietReopenPutTheNewestSendInDoubt",
                               .answer = QStringLiteral("NFO 82: Message stored as OUT.001 for transmission\r\n"
                                                        "INFO 82: Message stored as OUT.002 for transmission\r\n: "),
                               .portOpenedAfterSend = true}),
    [](const ::testing::TestParamInfo<WholeNoticeAnswerCase>& row) { return std::string(row.param.name); });

// Fault pinned: the first send's "st -l" went unanswered, and the answer to
// the next named both sends, the second naming notice having lost its head
// into the delivery before it ("...34001" CR LF "Iessage stored as OUT.002
// ..."). Its words still show a send named: the answer names more sends
// than were asked once, so the first was not in doubt; it was set aside,
// and its naming notice and delivery went to no message.
TEST_F(ReplyWholeTest, NamingNoticeThatLostItsHeadStillCountsAmongTheSendsTheAnswerNames)
{
    // The sends in doubt when the naming notice acts.
    struct DoubtAtHandOver : testing_support::RecordingSentItems {
        void handedOver(const QString& f) override
        {
            RecordingSentItems::handedOver(f);
            inDoubt << SendNotices::uncertain();
        }
        QList<QStringList> inDoubt;
    } sent;
    ASSERT_NO_FATAL_FAILURE(sendEchoedWhole(QStringLiteral("tx 26121401.out -c 102 -s 0 -t 0 -l 6 -n -v\r\n")));
    Module1::gCommandQueue = kNoticeQuery;
    playTransceiver(kNoticeQuery, {});
    ASSERT_NO_FATAL_FAILURE(sendEchoedWhole(QStringLiteral("tx 26121402.out -c 102 -s 0 -t 0 -l 6 -n -v\r\n")));
    ASSERT_TRUE(writesAlone(kNoticeQuery));
    ASSERT_EQ(SendNotices::uncertain(), QStringList {QStringLiteral("26121401.out")});
    port.inject(QStringLiteral("st -l\r\nINFO 82: Message stored as OUT.001 for transmission\r\n") + kDelivered
                + QStringLiteral("\r\nIessage stored as OUT.002 for transmission\r\n: "));
    ASSERT_TRUE(runUntilIdle(20));
    EXPECT_EQ(sent.inDoubt, QList<QStringList> {QStringList {}});
}

// The answer to "st -l" lost its echo whole with its line end, its first
// notice at the very start, on a link out of step: right behind a send
// line's whole echo closed by the prompt alone, the transceiver had said all
// it owed before (it echoes a line only at its prompt), so the notices are
// its own; with other text between, they may be a late message's text.
struct EchoLostWholeAfterASendCase {
    const char* name;
    QString between; // what came after the send's prompt, before "st -l" went out
    bool acts;
    // An empty line written after the send's prompt, and what answered it.
    QString emptyLineAnswer = {};
    // Another line written instead of the empty one.
    QString lineBetween = QStringLiteral("\r\n");
    // What came right before the answer to "st -l".
    QString aheadOfAnswer = {};
    // What came of the line between's answer after the silence gave it up
    // (the port opened again first when portOpenedBeforeRest).
    QString restOfAnswerBetween = {};
    bool portOpenedBeforeRest = false;
    // Set: IN.001 listed at this size first, and the line between (a fetch)
    // sent on a link in step.
    int listedSize = 0;
    // An empty line written after the line between's answer, answered by
    // its prompt alone.
    bool emptyLineAfter = false;
    // What came of the send line's echo instead of the whole of it, its
    // line end and the prompt behind.
    QString sendEchoLeft = {};
};

void PrintTo(const EchoLostWholeAfterASendCase& c, std::ostream* os)
{
    *os << c.name;
}

class EchoLostWholeAfterASendTest : public ReplyWholeTest,
                                    public ::testing::WithParamInterface<EchoLostWholeAfterASendCase> {};

TEST_P(EchoLostWholeAfterASendTest, NoticesActOnlyRightBehindTheSendsPrompt)
{
    const EchoLostWholeAfterASendCase& c = GetParam();
    if (c.listedSize > 0) {
        ASSERT_NO_FATAL_FAILURE(list(c.listedSize));
    }
    const QString send = QStringLiteral("tx 26121402.out -c 102 -s 0 -t 0 -l 6 -n -v\r\n");
    if (c.sendEchoLeft.isEmpty()) {
        ASSERT_NO_FATAL_FAILURE(sendEchoedWhole(send));
    } else {
        ASSERT_TRUE(writesAlone(send));
        port.inject(c.sendEchoLeft + QStringLiteral("\r\n: "));
        ASSERT_TRUE(runUntilIdle(20));
    }
    if (!c.between.isEmpty()) {
        port.inject(c.between);
        ASSERT_TRUE(runUntilIdle(20));
    }
    if (!c.emptyLineAnswer.isEmpty()) {
        ASSERT_TRUE(c.listedSize > 0 ? sendInStep(c.lineBetween) : writesAlone(c.lineBetween));
        port.inject(c.emptyLineAnswer);
        ASSERT_TRUE(runUntilIdle(200));
    }
    if (!c.restOfAnswerBetween.isEmpty()) {
        if (c.portOpenedBeforeRest) {
            ASSERT_TRUE(Comm::OpenComPort(1, QStringLiteral("4800,n,8,1")));
        }
        port.inject(c.restOfAnswerBetween);
        ASSERT_TRUE(runUntilIdle(200));
    }
    if (c.emptyLineAfter) {
        ASSERT_TRUE(writesAlone(QStringLiteral("\r\n")));
        port.inject(QStringLiteral("\r\n: "));
        ASSERT_TRUE(runUntilIdle(20));
    }
    ASSERT_TRUE(writesAlone(kNoticeQuery));
    port.inject(c.aheadOfAnswer + kConfirmed + QStringLiteral("\r\n: "));
    ASSERT_TRUE(runUntilIdle(20));
    EXPECT_EQ(view.infoRows, c.acts ? QStringList {kConfirmedRow} : QStringList {}) << errorLog().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EchoLostWholeAfterASendTest,
    ::testing::Values(
        // Fault pinned: the answer was dropped as a reply no command awaits,
        // and the delivered message never saw its confirmation.
        EchoLostWholeAfterASendCase {"RightBehindTheSendsPromptWasDropped", QString(), true},
        EchoLostWholeAfterASendCase {"LateTextBetweenActsOnNothing", QStringLiteral("Pilot ordered 0630\r\n: "),
                                     false},
        // Fault pinned: the send line's echo lost characters on the line
        // ("... -l 6 --v" CR LF ": "), closed by its prompt alone all the
        // same: the transceiver owed nothing, yet the answer was dropped as
        // one whose echo came cut short, its naming notices went to none and
        // a delivered message stayed "Initiated".
        EchoLostWholeAfterASendCase {.name = "BehindASendsEchoThatLostCharactersClosedByItsPromptActs",
                                     .between = QString(),
                                     .acts = true,
                                     .sendEchoLeft = QStringLiteral("tx 26121402.out -c 102 -s 0 -t 0 -l 6 --v")},
        EchoLostWholeAfterASendCase {.name = "BehindASendsEchoThatLostCharactersThenLateTextActsOnNothing",
                                     .between = QStringLiteral("Pilot ordered 0630\r\n: "),
                                     .acts = false,
                                     .sendEchoLeft = QStringLiteral("tx 26121402.out -c 102 -s 0 -t 0 -l 6 --v")},
        // Fault pinned: an empty line answered by its prompt alone between
        // the send's answer and the query, as the program writes to find
        // the prompt, made the answer text no command awaits, and the
        // confirmation was never read.
        EchoLostWholeAfterASendCase {"EmptyLineAnsweredByItsPromptBetweenActs", QString(), true,
                                     QStringLiteral("\r\n: ")},
        EchoLostWholeAfterASendCase {"EmptyLineAnsweredWithTextActsOnNothing", QString(), false,
                                     QStringLiteral("Pilot ordered 0630\r\n: ")},
        // Fault pinned: a line between answered with its whole echo and the
        // colon of its prompt alone, the silence behind it (the blank lost,
        // or late, ahead of the query's answer whose echo was lost whole):
        // the answer was dropped as cut, the link taken out of step, and the
        // confirmation never acted.
        EchoLostWholeAfterASendCase {"LineBetweenClosedByItsPromptsColonAloneActs", QString(), true,
                                     QStringLiteral("del EGC.001\r\r\n:"), QStringLiteral("del EGC.001\r\n")},
        EchoLostWholeAfterASendCase {"LineBetweenClosedByItsPromptsColonItsBlankLateActs", QString(), true,
                                     QStringLiteral("del EGC.001\r\r\n:"), QStringLiteral("del EGC.001\r\n"),
                                     QStringLiteral(" ")},
        // Fault pinned: a line between whose whole echo the silence cut
        // inside its line end ("del EGC.001" CR), the port opened again, and
        // the rest of its line end with the prompt alone came late (LF ": "):
        // that prompt closed its answer, yet the query's answer whose echo
        // was lost whole was taken with no echo, read by no row, and the
        // confirmation never acted.
        EchoLostWholeAfterASendCase {.name = "LineBetweenWhoseEchoTheSilenceCutClosedByALatePromptActs",
                                     .between = QString(),
                                     .acts = true,
                                     .emptyLineAnswer = QStringLiteral("del EGC.001\r"),
                                     .lineBetween = QStringLiteral("del EGC.001\r\n"),
                                     .restOfAnswerBetween = QStringLiteral("\n: "),
                                     .portOpenedBeforeRest = true},
        EchoLostWholeAfterASendCase {.name = "LineBetweenWhoseEchoTheSilenceCutThenLateTextActsOnNothing",
                                     .between = QString(),
                                     .acts = false,
                                     .emptyLineAnswer = QStringLiteral("del EGC.001\r"),
                                     .lineBetween = QStringLiteral("del EGC.001\r\n"),
                                     .restOfAnswerBetween = QStringLiteral("\nPilot ordered 0630\r\n: "),
                                     .portOpenedBeforeRest = true},
        // Fault pinned: a fetch between whose copy a stop cut inside its
        // first header line ("ty IN.001 -b -k" CR LF "Message"), the rest
        // coming later with no line written since, read by the listed size
        // up to the prompt that closes the copy: that prompt closed the last
        // answer the transceiver owed, yet the query's answer whose echo was
        // lost whole was taken with no echo, read by no row, and the
        // confirmation never acted.
        EchoLostWholeAfterASendCase {.name = "FetchBetweenWhoseCopyAStopCutThenItsRestClosedByItsPromptActs",
                                     .between = QString(),
                                     .acts = true,
                                     .emptyLineAnswer = QStringLiteral("ty IN.001 -b -k\r\nMessage"),
                                     .lineBetween = kFetch,
                                     .restOfAnswerBetween = kHeaders.mid(7) + kText + QStringLiteral("\r\n: "),
                                     .listedSize = int(kText.size())},
        EchoLostWholeAfterASendCase {.name = "FetchBetweenWhoseCopyAStopCutThenItsRestAndLateTextActsOnNothing",
                                     .between = QString(),
                                     .acts = false,
                                     .emptyLineAnswer = QStringLiteral("ty IN.001 -b -k\r\nMessage"),
                                     .lineBetween = kFetch,
                                     .restOfAnswerBetween = kHeaders.mid(7) + kText
                                         + QStringLiteral("\r\n: Pilot ordered 0630\r\n: "),
                                     .listedSize = int(kText.size())},
        // Fault pinned: a line between answered whole, its echo, the
        // transceiver's refusal and its prompt ("File not found" CR LF ": "),
        // then an empty line answered by its prompt alone: the transceiver
        // owed nothing, yet the query's answer whose echo was lost whole was
        // taken with no echo and the confirmation never acted.
        EchoLostWholeAfterASendCase {.name = "LineBetweenAnsweredWholeWithARefusalThenAnEmptyLineActs",
                                     .between = QString(),
                                     .acts = true,
                                     .emptyLineAnswer = QStringLiteral("del 26121402.out\r\r\nFile not found\r\n: "),
                                     .lineBetween = QStringLiteral("del 26121402.out\r\n"),
                                     .emptyLineAfter = true},
        EchoLostWholeAfterASendCase {.name = "LineBetweenAnsweredWholeWithARefusalActs",
                                     .between = QString(),
                                     .acts = true,
                                     .emptyLineAnswer = QStringLiteral("del 26121402.out\r\nFile not found\r\n: "),
                                     .lineBetween = QStringLiteral("del 26121402.out\r\n")},
        // Text closed by a prompt of its own ahead of the refusal may be a
        // late message's, printed before the line was read.
        EchoLostWholeAfterASendCase {
            .name = "LineBetweenAnsweredWithTextClosedByAPromptOfItsOwnActsOnNothing",
            .between = QString(),
            .acts = false,
            .emptyLineAnswer = QStringLiteral("del 26121402.out\r\nPilot ordered 0630\r\n: \r\nFile not found\r\n: "),
            .lineBetween = QStringLiteral("del 26121402.out\r\n")}),
    [](const ::testing::TestParamInfo<EchoLostWholeAfterASendCase>& row) { return std::string(row.param.name); });

// The answer to "st -l" lost its echo whole together with the head of its
// first notice ("O 81: Delivered" ...), the whole notices behind it, on a
// link out of step: right behind a line's whole echo closed by the prompt
// alone (a send line's or any other), the transceiver owed nothing before,
// so the answer is its own and whole from there on; the naming notice in it
// names the send.
struct EchoAndNoticeHeadLostCase {
    const char* name;
    QString lineBetween; // written after the send and answered with its echo and prompt alone
    QString lateText;    // came after that, before "st -l" went out
    bool readWhole;
    // The line between was given up on unanswered; its echo and prompt came
    // late, right ahead of the answer to "st -l".
    bool answeredLate = false;
    // Of that late echo, the characters that came before the line was given
    // up on; the rest came with the prompt.
    qsizetype echoHeadCame = 0;
};

void PrintTo(const EchoAndNoticeHeadLostCase& c, std::ostream* os)
{
    *os << c.name;
}

class EchoAndNoticeHeadLostTest : public ReplyWholeTest,
                                  public ::testing::WithParamInterface<EchoAndNoticeHeadLostCase> {};

TEST_P(EchoAndNoticeHeadLostTest, IsReadWholeOnlyWhereTheTransceiverOwedNothing)
{
    const EchoAndNoticeHeadLostCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(sendEchoedWhole(QStringLiteral("tx 26121402.out -c 102 -s 0 -t 0 -l 6 -n -v\r\n")));
    if (!c.lineBetween.isEmpty()) {
        ASSERT_TRUE(writesAlone(c.lineBetween));
        if (!c.answeredLate)
            port.inject(c.lineBetween + QStringLiteral(": "));
        else if (c.echoHeadCame > 0)
            port.inject(c.lineBetween.left(c.echoHeadCame));
        ASSERT_TRUE(runUntilIdle(c.answeredLate ? 200 : 20));
    }
    if (!c.lateText.isEmpty()) {
        port.inject(c.lateText);
        ASSERT_TRUE(runUntilIdle(20));
    }
    ASSERT_TRUE(writesAlone(kNoticeQuery));
    // A send line between is named in the same answer, after the first.
    const QString sendBetween = ReplyEcho::transmittedFileOf(c.lineBetween);
    const QString naming = QStringLiteral("INFO 82: Message stored as OUT.00%1 for transmission\r\n");
    port.inject((c.answeredLate ? c.lineBetween.mid(c.echoHeadCame) + QStringLiteral(": ") : QString())
                + QStringLiteral("O 81: Delivered\r\nFile OUT.009\r\nReference number:34009\r\n") + naming.arg(1)
                + (sendBetween.isEmpty() ? QString() : naming.arg(2)) + QStringLiteral(": "));
    ASSERT_TRUE(runUntilIdle(20));
    ASSERT_TRUE(writesAlone(kNoticeQuery));
    QStringList sent {QStringLiteral("26121402.out")};
    if (!sendBetween.isEmpty())
        sent << sendBetween;
    EXPECT_EQ(SendNotices::answeredWhole(), c.readWhole ? sent : QStringList {}) << errorLog().toStdString();
    EXPECT_EQ(SendNotices::uncertain(), c.readWhole ? QStringList {} : sent);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EchoAndNoticeHeadLostTest,
    ::testing::Values(
        // Fault pinned: the answer was dropped as a reply no command awaits;
        // the send lost its naming notice, and a restart later cleared it
        // though it was delivered.
        EchoAndNoticeHeadLostCase {"RightBehindTheSendsPromptWasDropped", QString(), QString(), true},
        EchoAndNoticeHeadLostCase {"RightBehindAnotherLinesPromptWasDropped", QStringLiteral("del IN.001\r\n"),
                                   QString(), true},
        EchoAndNoticeHeadLostCase {"BehindLateTextIsNotTheAnswer", QString(),
                                   QStringLiteral("Pilot ordered 0630\r\n: "), false},
        // Fault pinned: behind the late echo and prompt of a line given up
        // on, the answer was dropped; the send lost its naming notice and a
        // restart later cleared it though it was delivered.
        EchoAndNoticeHeadLostCase {"BehindTheLateAnswerOfALineGivenUpOnWasDropped",
                                   QStringLiteral("del EGC.001\r\n"), QString(), true, true},
        // Fault pinned: the same behind the late echo of a send line given
        // up on: read apart as the send taken, the answer behind it was
        // read out of step, its naming notices went to none, and both
        // delivered messages stayed "Initiated".
        EchoAndNoticeHeadLostCase {"BehindTheLateEchoOfASendLineGivenUpOnWentToNone",
                                   QStringLiteral("tx 26121403.out -c 102 -s 0 -t 0 -l 6 -n -v\r\n"), QString(),
                                   true, true},
        // Fault pinned: the same behind the rest of a line's echo the
        // silence cut ("del EG", then "C.001" CR LF ": "): that rest was no
        // echo of the line before, the answer behind it was read out of step
        // and a delivered message kept "ConfReq".
        EchoAndNoticeHeadLostCase {"BehindTheRestOfALinesEchoTheSilenceCutWasDropped",
                                   QStringLiteral("del EGC.001\r\n"), QString(), true, true, 6}),
    [](const ::testing::TestParamInfo<EchoAndNoticeHeadLostCase>& row) { return std::string(row.param.name); });

// The answer to "st -l" came up to the prompt that closes it, the port then
// opened again before the link had taken it: the port discards only what it
// has not handed over yet, which came after that prompt. The answer lost
// nothing to the reopen, and its naming notices name the sends in order as
// in any answer.
struct AnswerBeforeReopenCase {
    const char* name;
    QString answer;
    QStringList handedOver; // as CountingSentItems notes them
    QStringList uncertain;
};

void PrintTo(const AnswerBeforeReopenCase& c, std::ostream* os)
{
    *os << c.name;
}

class AnswerBeforeReopenTest : public ReplyWholeTest, public ::testing::WithParamInterface<AnswerBeforeReopenCase> {};

TEST_P(AnswerBeforeReopenTest, IsReadAsTheQuerysAnswer)
{
    const AnswerBeforeReopenCase& c = GetParam();
    testing_support::CountingSentItems sent;
    ASSERT_NO_FATAL_FAILURE(sendEchoedWhole(QStringLiteral("tx 26121401.out -c 102 -s 0 -t 0 -l 6 -n -v\r\n")));
    ASSERT_NO_FATAL_FAILURE(sendEchoedWhole(QStringLiteral("tx 26121402.out -c 102 -s 0 -t 0 -l 6 -n -v\r\n")));
    ASSERT_TRUE(writesAlone(kNoticeQuery));
    port.inject(c.answer);
    step();
    ASSERT_TRUE(Comm::OpenComPort(1, QStringLiteral("4800,n,8,1")));
    steps(3);
    EXPECT_EQ(sent.calls.filter(QStringLiteral("handedOver|")), c.handedOver) << errorLog().toStdString();
    EXPECT_EQ(SendNotices::uncertain(), c.uncertain);
}

const QString kNamingBoth = QStringLiteral("82: Message stored as OUT.001 for transmission\r\n"
                                           "INFO 82: Message stored as OUT.002 for transmission\r\n"
                                           "INFO 81: Delivered\r\nFile OUT.002\r\nReference number:34002\r\n: ");

INSTANTIATE_TEST_SUITE_P(
    Cases, AnswerBeforeReopenTest,
    ::testing::Values(
        // Fault pinned: the echo lost whole with the head of the first
        // naming notice, the answer was read as text the reopen cut: its
        // naming notices went to none, and both delivered messages stayed
        // "Initiated". The notice after the headless one is the newest
        // send's; the older send may have lost its own.
        AnswerBeforeReopenCase {"EchoLostWithTheFirstNoticesHeadNamesTheNewestSend",
                                QStringLiteral(" ") + kNamingBoth, {"handedOver|OUT.002|ahead 1"},
                                {"26121401.out"}},
        AnswerBeforeReopenCase {"WholeEchoNamesBothSends", QStringLiteral("st -l\r\nINFO ") + kNamingBoth,
                                {"handedOver|OUT.001|ahead 2", "handedOver|OUT.002|ahead 1"},
                                {}},
        AnswerBeforeReopenCase {"EchoLostUpToItsLfNamesTheNewestSends", QStringLiteral("\nINFO ") + kNamingBoth,
                                {"handedOver|OUT.001|ahead 2", "handedOver|OUT.002|ahead 1"},
                                {}}),
    [](const ::testing::TestParamInfo<AnswerBeforeReopenCase>& row) { return std::string(row.param.name); });

// Fault pinned: the late answer of a line given up on ("del IN.001" and its
// prompt) came ahead of the notice query's echo, which lost its line end with
// the head of the first notice ("st -2: Message stored as OUT.001 ..."): the
// whole was read as notices behind a lost head with no count of the naming
// notices, so every send was put in doubt and a restart later cleared a
// delivered one. Read apart, the naming notice after the unreadable one is
// the newest send's.
TEST_F(ReplyWholeTest, LateAnswerAheadOfAnEchoThatLostTheFirstNoticesHeadLeftEverySendInDoubt)
{
    ASSERT_NO_FATAL_FAILURE(sendEchoedWhole(QStringLiteral("tx 26121401.out -c 102 -s 0 -t 0 -l 6 -n -v\r\n")));
    ASSERT_NO_FATAL_FAILURE(sendEchoedWhole(QStringLiteral("tx 26121402.out -c 102 -s 0 -t 0 -l 6 -n -v\r\n")));
    ASSERT_TRUE(writesAlone(QStringLiteral("del IN.001\r\n")));
    ASSERT_TRUE(runUntilIdle(200));
    ASSERT_TRUE(writesAlone(kNoticeQuery));
    port.inject(QStringLiteral("del IN.001\r\n: st -2: Message stored as OUT.001 for transmission\r\n"
                               "INFO 82: Message stored as OUT.002 for transmission\r\n: "));
    ASSERT_TRUE(runUntilIdle(20));
    EXPECT_EQ(SendNotices::answeredWhole(), QStringList {QStringLiteral("26121402.out")}) << errorLog().toStdString();
    EXPECT_EQ(SendNotices::uncertain(), QStringList {QStringLiteral("26121401.out")});
}

// Fault pinned: late answers came with no echo of the line in flight, the
// answer to "st -l" among them behind a prompt: taken as that line's reply,
// the confirmation in it never acted, and a restart later cleared the
// confirmed message.
TEST_F(ReplyWholeTest, NoticeAnswerAmongLateAnswersWithNoEchoOfTheLineInFlightWasTakenAsItsReply)
{
    ASSERT_TRUE(writesAlone(QStringLiteral("del IN.001\r\n")));
    port.inject(QString(QChar(0)) + QStringLiteral("\r\n: ls 26121402.out\r\n26121402 OUT        65 26-12-14 09:00\r\n: st -l\r\n")
                + kConfirmed + QStringLiteral("\r\n: "));
    ASSERT_TRUE(runUntilIdle(20));
    EXPECT_EQ(view.infoRows, QStringList {kConfirmedRow}) << errorLog().toStdString();
}

// Fault pinned: "st -l" given up on, its answer came late with no line in
// flight, behind a late answer closed by its prompt, its echo short of
// characters ("stl"): the whole was dropped as text no command awaits, the
// confirmation in it never acted, and a restart later cleared the
// confirmed message.
TEST_F(ReplyWholeTest, LateNoticeAnswerEchoedShortenedBehindALateAnswerWasDropped)
{
    ASSERT_NO_FATAL_FAILURE(sendEchoedWhole(QStringLiteral("tx 26121402.out -c 102 -s 0 -t 0 -l 6 -n -v\r\n")));
    ASSERT_TRUE(writesAlone(kNoticeQuery));
    ASSERT_TRUE(runUntilIdle(200));
    port.inject(QStringLiteral("4 10:02\r\n1 file(s), 58 bytes\r\n: stl\r\n") + kConfirmed + QStringLiteral("\r\n: "));
    ASSERT_TRUE(runUntilIdle(20));
    EXPECT_EQ(view.infoRows, QStringList {kConfirmedRow}) << errorLog().toStdString();
}

// Fault pinned: the late answer to "st -l" (given up on) at the very start
// of what came, then the late answer of the line after it, with no echo of
// the line in flight: taken as that line's reply, the confirmation in it
// never acted, and a delivered message stayed "ConfReq".
TEST_F(ReplyWholeTest, LateNoticeAnswerAtTheStartOfLateAnswersWithNoEchoOfTheLineInFlightWasTakenAsItsReply)
{
    ASSERT_TRUE(writesAlone(kNoticeQuery));
    ASSERT_TRUE(runUntilIdle(200));
    ASSERT_TRUE(writesAlone(QStringLiteral("del IN.001\r\n")));
    ASSERT_TRUE(runUntilIdle(200));
    ASSERT_TRUE(writesAlone(QStringLiteral("del IN.002\r\n")));
    port.inject(QStringLiteral("st -l\r\r\n") + kConfirmed + QStringLiteral("\r\n: del IN.001  \r\n: "));
    ASSERT_TRUE(runUntilIdle(20));
    EXPECT_EQ(view.infoRows, QStringList {kConfirmedRow}) << errorLog().toStdString();
}

// The line reached the transceiver garbled ("stl") and was answered as
// another line, with its prompt alone: no answer to the notice query came,
// and no naming notice was lost with it.
TEST_F(ReplyWholeTest, NoticeQueryEchoedGarbledWithThePromptAloneIsNoAnswer)
{
    const QString tx = QStringLiteral("tx 26121402.out -c 102 -s 0 -t 0 -l 6 -n -v\r\n");
    ASSERT_NO_FATAL_FAILURE(sendEchoedWhole(tx));
    ASSERT_TRUE(writesAlone(kNoticeQuery));
    port.inject(QStringLiteral("stl\r\n: "));
    ASSERT_TRUE(runUntilIdle(20));
    EXPECT_EQ(SendNotices::answeredWhole(), QStringList {});
    EXPECT_EQ(SendNotices::askedOnce(), QStringList {});
    EXPECT_EQ(SendNotices::uncertain(), QStringList {});
    EXPECT_EQ(view.infoRows, QStringList {}) << errorLog().toStdString();
}

// ---- The notice query run into the resync line or an upload line ------------------

// "st -l" lost its line end and was echoed only when the next line went out
// (the resync line, or an upload's line when nothing needed the link in
// step), glued to its echo: the transceiver took the two as one line. Only
// when it said nothing after that line but its prompt is no naming notice
// lost with it.
enum class RunInto { Resync, Upload };

struct RunOnQueryCase {
    const char* name;
    // What the transceiver says after the echo of "st -l" run into the
    // next line's.
    QString afterEchoes;
    // The send is in doubt at the next "st -l".
    bool inDoubt;
    // What came of "st -l" before the next line's echo.
    QString queryLeft = QStringLiteral("st -l");
    RunInto into = RunInto::Resync;
    // Ticks the link listens, writing nothing, between the silence after
    // "st -l" and the upload line.
    int idleTicks = 0;
};

void PrintTo(const RunOnQueryCase& c, std::ostream* os)
{
    *os << c.name;
}

class RunOnQueryTest : public ReplyWholeTest, public ::testing::WithParamInterface<RunOnQueryCase> {};

TEST_P(RunOnQueryTest, LeavesTheSendInDoubtOnlyIfTheTransceiverSaidMore)
{
    const RunOnQueryCase& c = GetParam();
    const QString tx = QStringLiteral("tx 26121402.out -c 102 -s 0 -t 0 -l 6 -n -v\r\n");
    ASSERT_NO_FATAL_FAILURE(sendEchoedWhole(tx));
    if (c.into == RunInto::Upload) {
        QDir().mkpath(data.path() + QStringLiteral("/Sent items"));
        data.write(QStringLiteral("Sent items/26121403.out"), QByteArray("abc"));
        ASSERT_TRUE(writesAlone(kNoticeQuery));
        const QString upload = QStringLiteral("tr 26121403.out -b 3");
        if (c.idleTicks > 0) {
            ASSERT_TRUE(runUntilIdle(200)); // the silence gives the query up
            steps(c.idleTicks);
            ASSERT_EQ(written(), QString());
        }
        // Queued while the query waits, it goes out as the silence ends it.
        Module1::QueueCommand(upload, true, false);
        QString out;
        for (int i = 0; i < 200 && out.isEmpty(); ++i) {
            step();
            out = written();
        }
        ASSERT_EQ(out, upload + QStringLiteral("\r"));
        port.inject(c.queryLeft + upload + c.afterEchoes);
        // Given up, the upload's blanks go out, and the file they would have
        // made is deleted: the transceiver echoes each line with its prompt.
        for (int i = 0; i < 400; ++i) {
            step();
            if (const QString line = written(); !line.isEmpty())
                port.inject(line + QStringLiteral(": "));
        }
        ASSERT_TRUE(runUntilIdle(20));
        ASSERT_TRUE(writesAlone(kNoticeQuery));
        EXPECT_EQ(SendNotices::uncertain(), c.inDoubt ? QStringList {QStringLiteral("26121402.out")} : QStringList {});
        EXPECT_EQ(SendNotices::askedOnce(), c.inDoubt ? QStringList {} : QStringList {QStringLiteral("26121402.out")});
        return;
    }
    Module1::gCommandQueue = QStringLiteral("st -l\r\nls in.*\r\n");
    step();
    ASSERT_EQ(written(), QStringLiteral("st -l\r\n"));
    bool resyncAnswered = false;
    for (int i = 0; i < 200 && !resyncAnswered; ++i) {
        step();
        if (const QString out = written(); isResyncLine(out)) {
            port.inject(c.queryLeft + out + c.afterEchoes);
            resyncAnswered = true;
        }
    }
    ASSERT_TRUE(resyncAnswered);
    playTransceiver(QStringLiteral("ls in.*\r\n"), {QStringLiteral("ls in.*\r\n: ")});
    ASSERT_TRUE(writesAlone(kNoticeQuery));
    EXPECT_EQ(SendNotices::uncertain(), c.inDoubt ? QStringList {QStringLiteral("26121402.out")} : QStringList {});
    EXPECT_EQ(SendNotices::askedOnce(), c.inDoubt ? QStringList {} : QStringList {QStringLiteral("26121402.out")});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RunOnQueryTest,
    ::testing::Values(
        // Fault pinned: the notice query counted as asked and unanswered;
        // the send was in doubt, and the naming notice and delivery read
        // next went to no message.
        RunOnQueryCase {"PromptAloneLosesNoNamingNotice", QStringLiteral(": "), false},
        RunOnQueryCase {"MoreThanThePromptLeavesTheSendInDoubt", QStringLiteral("INFO 82: Message st\r\n: "), true},
        // Fault pinned: the query lost its last character with its line end
        // ("st -ls <resync>"); it was counted as asked and unanswered.
        RunOnQueryCase {"QueryThatLostCharactersBeforeItsLineEndLosesNoNamingNotice", QStringLiteral(": "), false,
                        QStringLiteral("st -")},
        // Fault pinned: the query lost its last character with its line end
        // and ran into an upload's line ("st -tr <file> -b <length>"), which
        // the transceiver answered with its prompt; the upload given up, the
        // query still counted as asked and unanswered, and the naming notice
        // read next went to no message.
        RunOnQueryCase {"QueryRunIntoAnUploadLineLosesNoNamingNotice", QStringLiteral("\r\n: "), false,
                        QStringLiteral("st -"), RunInto::Upload},
        // Fault pinned: the ticks the link only listened between the query
        // and the upload line counted as lines written after the query.
        RunOnQueryCase {"QueryRunIntoAnUploadLineAfterQuietTicksLosesNoNamingNotice", QStringLiteral("\r\n: "),
                        false, QStringLiteral("st -"), RunInto::Upload, 100},
        RunOnQueryCase {"MoreThanThePromptBehindTheUploadEchoLeavesTheSendInDoubt",
                        QStringLiteral("\r\nINFO 82: Message st\r\n: "), true, QStringLiteral("st -"),
                        RunInto::Upload}),
    [](const ::testing::TestParamInfo<RunOnQueryCase>& row) { return std::string(row.param.name); });

// Fault pinned: "st -l" lost its line end and ran into the next "st -l"
// (sent after the port was opened again); the transceiver echoed the two as
// one line with its prompt alone. Only the second counted as unanswered, the
// send stayed in doubt, and its naming notice read next went to no message.
TEST_F(ReplyWholeTest, NoticeQueryRunIntoTheNextNoticeQueryLosesNoNamingNotice)
{
    const QString tx = QStringLiteral("tx 26121402.out -c 102 -s 0 -t 0 -l 6 -n -v\r\n");
    ASSERT_NO_FATAL_FAILURE(sendEchoedWhole(tx));
    ASSERT_TRUE(writesAlone(kNoticeQuery));
    ASSERT_TRUE(Comm::OpenComPort(1, QStringLiteral("4800,n,8,1")));
    ASSERT_TRUE(runUntilIdle(200));
    ASSERT_TRUE(writesAlone(kNoticeQuery));
    port.inject(QStringLiteral("st -lst -l\r\n: "));
    ASSERT_TRUE(runUntilIdle(200));
    ASSERT_TRUE(writesAlone(kNoticeQuery));
    EXPECT_EQ(SendNotices::uncertain(), QStringList {});
    EXPECT_EQ(SendNotices::askedOnce(), QStringList {QStringLiteral("26121402.out")});
}

// Fault pinned: the whole echo of "st -l" lost only the CR of its line end
// ("st -l" LF "INFO 82: ..."); the naming notices behind it were read as no
// answer to the query, their count unknown, and a send whose taking was not
// known left both sends in doubt, named by none.
TEST_F(ReplyWholeTest, NamingNoticesBehindAWholeEchoThatLostItsCrAnswerTheQuery)
{
    list(int(kText.size()));
    ASSERT_NO_FATAL_FAILURE(sendEchoedWhole(QStringLiteral("tx 26121401.out -c 102 -s 0 -t 0 -l 6 -n -v\r\n")));
    ASSERT_NO_FATAL_FAILURE(sendEchoedWhole(QStringLiteral("tx 26121402.out -c 102 -s 0 -t 0 -l 6 -n -v\r\n")));
    Module1::gCommandQueue = QStringLiteral("st -l\r\n");
    playTransceiver(QStringLiteral("st -l\r\n"),
                    {QStringLiteral("st -l\nINFO 82: Message stored as OUT.001 for transmission\r\n"
                                    "INFO 82: Message stored as OUT.002 for transmission\r\n: ")});
    ASSERT_TRUE(writesAlone(kNoticeQuery));
    EXPECT_EQ(SendNotices::uncertain(), QStringList {});
    EXPECT_EQ(SendNotices::askedOnce(), QStringList {});
    EXPECT_EQ(SendNotices::answeredWhole(), (QStringList {QStringLiteral("26121401.out"), QStringLiteral("26121402.out")}));
}

// Fault pinned: the echo of "st -l" cut short with the head of the first
// notice and its colon ("st - Delivered" CR LF "File OUT.001" ...); the
// naming notices after it were read as no answer, their count unknown, and
// the notice that lost its head left every send in doubt, named by none.
TEST_F(ReplyWholeTest, NamingNoticesAfterACutEchoAndANoticeThatLostItsColonAnswerTheQuery)
{
    list(int(kText.size()));
    ASSERT_NO_FATAL_FAILURE(sendEchoedWhole(QStringLiteral("tx 26121402.out -c 102 -s 0 -t 0 -l 6 -n -v\r\n")));
    ASSERT_NO_FATAL_FAILURE(sendEchoedWhole(QStringLiteral("tx 26121403.out -c 102 -s 0 -t 0 -l 6 -n -v\r\n")));
    Module1::gCommandQueue = QStringLiteral("st -l\r\n");
    playTransceiver(QStringLiteral("st -l\r\n"),
                    {QStringLiteral("st - Delivered\r\nFile OUT.001\r\nReference number:34001\r\n"
                                    "INFO 82: Message stored as OUT.002 for transmission\r\n"
                                    "INFO 82: Message stored as OUT.003 for transmission\r\n: ")});
    ASSERT_TRUE(writesAlone(kNoticeQuery));
    EXPECT_EQ(SendNotices::uncertain(), QStringList {});
    EXPECT_EQ(SendNotices::answeredWhole(), (QStringList {QStringLiteral("26121402.out"), QStringLiteral("26121403.out")}));
}

// The notice query on a link in step answered with the prompt alone behind
// an echo that did not come as sent: the transceiver took another line, or
// had no notice to give, and no naming notice was lost with it.
struct ShortenedQueryCase {
    const char* name;
    // The whole answer, what was left of the echo and the prompt.
    QString answer;
    // The query was not answered: the send is still to be named by the
    // next answer.
    bool unanswered = true;
};

void PrintTo(const ShortenedQueryCase& c, std::ostream* os)
{
    *os << c.name;
}

class ShortenedQueryTest : public ReplyWholeTest, public ::testing::WithParamInterface<ShortenedQueryCase> {};

TEST_P(ShortenedQueryTest, AnsweredWithThePromptAloneLosesNoNamingNotice)
{
    const ShortenedQueryCase& c = GetParam();
    list(int(kText.size()));
    const QString tx = QStringLiteral("tx 26121402.out -c 102 -s 0 -t 0 -l 6 -n -v\r\n");
    ASSERT_NO_FATAL_FAILURE(sendEchoedWhole(tx));
    Module1::gCommandQueue = QStringLiteral("st -l\r\n");
    playTransceiver(QStringLiteral("st -l\r\n"), {c.answer});
    ASSERT_TRUE(writesAlone(kNoticeQuery));
    const QStringList send {QStringLiteral("26121402.out")};
    EXPECT_EQ(SendNotices::uncertain(), QStringList {});
    EXPECT_EQ(SendNotices::askedOnce(), c.unanswered ? send : QStringList {});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShortenedQueryTest,
    ::testing::Values(
        // Fault pinned: the query counted as asked and lost, the send was in
        // doubt, and the naming notice read next went to no message.
        ShortenedQueryCase {"CharactersLost", QStringLiteral("s-l\r\n: ")},
        // Fault pinned: the same with an empty echo ended CR CR LF (the
        // transceiver got an empty line): the sends were in doubt, and the
        // naming notices read next went to none.
        ShortenedQueryCase {"EmptyEchoEndedCrCrLfLosesNoNamingNotice", QStringLiteral("\r\r\n: ")},
        // Fault pinned: the same when every character of the query was lost
        // and its line end alone came back, the empty line's answer.
        ShortenedQueryCase {"EveryCharacterLostLeftTheSendInDoubt", QStringLiteral("\r\n: ")},
        // Fault pinned: the same with noise glued before what was left.
        ShortenedQueryCase {"NoiseBeforeWhatWasLeftLeftTheSendInDoubt", QStringLiteral("~stl\r\n: ")},
        // The whole echo behind noise answered by the prompt alone is a
        // whole answer naming no send, not what is left of another line.
        ShortenedQueryCase {"WholeEchoBehindNoiseIsNoShortenedOne", QStringLiteral("~st -l\r\n: "), false}),
    [](const ::testing::TestParamInfo<ShortenedQueryCase>& row) { return std::string(row.param.name); });

// ---- A send line echoed late ---------------------------------------------------

// A send line given up on with no echo at all: its whole echo coming later,
// before the echo of the next line, is the transceiver's word that it took
// the send, unless it refused it.
struct LateSendEchoCase {
    const char* name;
    // What the transceiver says after the late echo of the send line.
    QString afterEcho;
    bool taken;
    // The late echo and what follows it came alone, the next line's echo
    // after a stop.
    bool nextEchoApart = false;
    // Noise on the line glued before the late echo.
    QString noiseBefore = QString();
    // The line written before the send line, answered whole unless
    // `beforeAnswer` says otherwise.
    QString lineBefore = QString();
    QString beforeAnswer = QString();
    // What came while the send line was in flight, before it was given up.
    QString whileInFlight = QString();
    // What came of the late echo before the port was opened again; the rest
    // (`afterEcho`) comes after, alone.
    QString beforeReopen = QString();
};

void PrintTo(const LateSendEchoCase& c, std::ostream* os)
{
    *os << c.name;
}

class LateSendEchoTest : public ReplyWholeTest, public ::testing::WithParamInterface<LateSendEchoCase> {};

TEST_P(LateSendEchoTest, TellsTheSendWasTakenOnlyWhenAnsweredByThePromptAlone)
{
    const LateSendEchoCase& c = GetParam();
    testing_support::RecordingSentItems sent;
    const QString tx = QStringLiteral("tx 26121405.out -c 102 -s 0 -t 0 -l 6 -n -v\r\n");
    if (!c.lineBefore.isEmpty()) {
        ASSERT_TRUE(writesAlone(c.lineBefore));
        port.inject(c.beforeAnswer.isEmpty() ? c.lineBefore + QStringLiteral(": ") : c.beforeAnswer);
        ASSERT_TRUE(runUntilIdle(200));
    }
    Module1::gCommandQueue = tx;
    step();
    ASSERT_EQ(written(), tx);
    if (!c.whileInFlight.isEmpty())
        port.inject(c.whileInFlight);
    ASSERT_TRUE(runUntilIdle(200));
    ASSERT_TRUE(writesAlone(kNoticeQuery));
    if (!c.beforeReopen.isEmpty()) {
        port.inject(c.beforeReopen);
        step();
        ASSERT_TRUE(Comm::OpenComPort(1, QStringLiteral("4800,n,8,1")));
        // The silence ends the cut answer; the rest comes before the echo
        // of the line written next.
        steps(80);
        port.inject(c.afterEcho);
        ASSERT_TRUE(runUntilIdle(20));
        // The notice query ran into the send line: its "st -l" at the end
        // of the echo is no answer of its own.
        EXPECT_FALSE(SendNotices::answeredWhole().contains(QStringLiteral("26121405.out")));
    } else if (c.nextEchoApart) {
        port.inject(c.noiseBefore + tx + c.afterEcho);
        for (int i = 0; i < 3; ++i)
            step();
        port.inject(QStringLiteral("st -l\r\n: "));
    } else {
        port.inject(c.noiseBefore + tx + c.afterEcho + QStringLiteral("st -l\r\n: "));
    }
    ASSERT_TRUE(runUntilIdle(20));
    EXPECT_EQ(sent.calls.filter(QStringLiteral("sendEchoedLate|")),
              c.taken ? QStringList {QStringLiteral("sendEchoedLate|26121405.out")} : QStringList {});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LateSendEchoTest,
    ::testing::Values(
        // Fault pinned: the late echo was dropped as text no command awaits;
        // the message stayed "Failed" and its notices went to none.
        LateSendEchoCase {"PromptAloneTellsTheSendWasTaken", QStringLiteral(": "), true},
        LateSendEchoCase {"RefusalIsNoTaking", QStringLiteral("ERROR 12: File not found\r\n: "), false},
        // Fault pinned: the late echo and its prompt came alone, before the
        // next line's echo: taken for that line's answer, it was read by no
        // row, and the message stayed "Failed" though the transceiver sent it.
        LateSendEchoCase {"AloneBeforeTheNextLinesEchoWasTakenForItsAnswer", QStringLiteral(": "), true, true},
        // Fault pinned: noise on the line glued before the late echo hid it;
        // the message stayed "Failed" though the transceiver sent it, and
        // its naming notice and delivery went to none.
        LateSendEchoCase {"NoiseGluedBeforeTheLateEchoHidIt", QStringLiteral(": "), true, false, QStringLiteral("#+")},
        LateSendEchoCase {"RefusalBehindNoiseIsNoTaking", QStringLiteral("ERROR 12: File not found\r\n: "), false,
                          false, QStringLiteral("#+")},
        // Fault pinned: the line written before lost its line end and ran
        // into the send line ("ls 26121405.outtx 26121405.out ..."), the
        // transceiver reading the two as one line: taken for the send behind
        // noise, a message never transmitted showed "Initiated".
        LateSendEchoCase {"LineBeforeRunIntoItWasTakenForNoiseAndTheSendTaken", QStringLiteral(": "), false, false,
                          QStringLiteral(": ls 26121405.out"), QStringLiteral("ls 26121405.out\r\n")},
        // Fault pinned: the rest of the line before's echo, which the silence
        // cut ("ls 26121405.o"), came with that line's answer while the send
        // line was in flight: read as the send's echo garbled ("ut"), the late
        // whole echo no longer told the send was taken, and a delivered
        // message showed "Failed".
        LateSendEchoCase {"RestOfTheLineBeforesCutEchoWasTakenForTheSendsGarbledEcho", QStringLiteral(": "), true,
                          false, QString(), QStringLiteral("ls 26121405.out\r\n"), QStringLiteral("ls 26121405.o"),
                          QStringLiteral("ut  \r\n26121405 OUT       129 26-12-14 09:00\r\n: ")},
        // Fault pinned: the send line lost its line end and ran into the
        // "st -l" behind it; the late echo of the two as one line was cut by
        // a stop and the port opened again. Its head and its rest were
        // dropped apart, the rest's "st -l  " CR LF ": " read as a whole
        // answer naming no send: the message stayed "Failed" and the next
        // sends took its reference and delivery.
        LateSendEchoCase {"EchoRunIntoTheQueryCutByAReopenWasReadApart", QStringLiteral(" 6 -n -vst -l  \r\n: "),
                          true, false, QString(), QString(), QString(), QString(),
                          QStringLiteral("tx 26121405.out -c 102 -s 0 -t 0 -l")},
        LateSendEchoCase {"RestOfAnotherLineAfterAReopenTellsNothing", QStringLiteral(" 6 -n  \r\n: "), false, false,
                          QString(), QString(), QString(), QString(), QStringLiteral("tx 26121405.out -c 102 -s 0 -t 0 -l")}),
    [](const ::testing::TestParamInfo<LateSendEchoCase>& row) { return std::string(row.param.name); });

// The late echo of a send line and the restart notice in the same text act
// in the order the transceiver printed them: a send echoed behind the notice
// was taken after the restart, which ended nothing of it.
struct LateSendEchoAndRestartCase {
    const char* name;
    bool noticeFirst;
    QStringList calls;
    // The two came alone, the next line's echo after a stop.
    bool nextEchoApart = false;
};

void PrintTo(const LateSendEchoAndRestartCase& c, std::ostream* os)
{
    *os << c.name;
}

class LateSendEchoAndRestartTest : public ReplyWholeTest,
                                   public ::testing::WithParamInterface<LateSendEchoAndRestartCase> {};

TEST_P(LateSendEchoAndRestartTest, ActInTheOrderPrinted)
{
    const LateSendEchoAndRestartCase& c = GetParam();
    testing_support::RecordingSentItems sent;
    const QString tx = QStringLiteral("tx 26121405.out -c 102 -s 0 -t 0 -l 6 -n -v\r\n");
    Module1::gCommandQueue = tx;
    step();
    ASSERT_EQ(written(), tx);
    ASSERT_TRUE(runUntilIdle(200));
    ASSERT_TRUE(writesAlone(kNoticeQuery));
    const QString restart = kNotice + QStringLiteral("\r\n: ");
    const QString echo = tx + QStringLiteral(": ");
    const QString both = c.noticeFirst ? restart + echo : echo + restart;
    if (c.nextEchoApart) {
        port.inject(both);
        for (int i = 0; i < 3; ++i)
            step();
        port.inject(QStringLiteral("st -l\r\n: "));
    } else {
        port.inject(both + QStringLiteral("st -l\r\n: "));
    }
    ASSERT_TRUE(runUntilIdle(20));
    EXPECT_EQ(sent.calls.filter(QRegularExpression(QStringLiteral("^(restarted|sendEchoedLate)\\|"))), c.calls);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LateSendEchoAndRestartTest,
    ::testing::Values(
        // Fault pinned: the late echo behind the notice made the message
        // "Initiated" first, and the restart then cleared it, though the
        // transceiver took its send afterwards and delivered it.
        LateSendEchoAndRestartCase {"EchoBehindTheNoticeActsAfterTheRestart", true,
                                    {QStringLiteral("restarted|"), QStringLiteral("sendEchoedLate|26121405.out")}},
        LateSendEchoAndRestartCase {"EchoBeforeTheNoticeActsBeforeTheRestart", false,
                                    {QStringLiteral("sendEchoedLate|26121405.out"), QStringLiteral("restarted|")}},
        // Fault pinned: the two came alone, before the next line's echo:
        // taken for that line's answer, the restart acted and the late echo
        // behind it was read by no row, so the message stayed cleared
        // though the transceiver took its send afterwards and delivered it.
        LateSendEchoAndRestartCase {"EchoBehindTheNoticeBeforeTheNextLinesEchoWasTakenForItsAnswer", true,
                                    {QStringLiteral("restarted|"), QStringLiteral("sendEchoedLate|26121405.out")},
                                    true}),
    [](const ::testing::TestParamInfo<LateSendEchoAndRestartCase>& row) { return std::string(row.param.name); });

// Fault pinned: the restart notice, the late echo of a send line and the
// late answer to "st -l" naming that send came together before the next
// line's echo. The answer's naming notice acted before the restart, went to
// an older send the restart then cleared, and that one showed the new
// send's reference.
TEST_F(ReplyWholeTest, RestartBeforeALateNoticeAnswerActsBeforeItsNotices)
{
    testing_support::RecordingSentItems sent;
    const QString tx = QStringLiteral("tx 26121405.out -c 102 -s 0 -t 0 -l 6 -n -v\r\n");
    Module1::gCommandQueue = tx;
    step();
    ASSERT_EQ(written(), tx);
    ASSERT_TRUE(runUntilIdle(200));
    ASSERT_TRUE(writesAlone(kNoticeQuery));
    // The answer does not come: a resync goes out before the next line.
    Module1::gCommandQueue = QStringLiteral("ls in.*\r\n");
    QString resync;
    for (int i = 0; i < 200 && resync.isEmpty(); ++i) {
        step();
        resync = written();
    }
    ASSERT_TRUE(isResyncLine(resync)) << resync.toStdString();
    port.inject(kNotice + QStringLiteral("\r\n: ") + tx + QStringLiteral(": st -l\r")
                + QStringLiteral("INFO 82: Message stored as OUT.003 for transmission\r\n: ") + resync
                + QStringLiteral(": "));
    playTransceiver(QStringLiteral("ls in.*\r\n"), {QStringLiteral("ls in.*\r\n: ")});
    EXPECT_EQ(sent.calls.filter(QRegularExpression(QStringLiteral("^(restarted|sendEchoedLate|handedOver)\\|"))),
              (QStringList {QStringLiteral("restarted|"), QStringLiteral("sendEchoedLate|26121405.out"),
                            QStringLiteral("handedOver|OUT.003")}));
}

// A send line whose echo a stop cut after its start: the rest of that echo
// comes first in the next text, and an error behind it is the transceiver
// refusing the send, however the echo lost bytes.
struct CutSendEchoCase {
    const char* name;
    // What the transceiver says after the stop, before the echo of "st -l".
    QString afterStop;
    QStringList calls;
    // What came of the echo before the stop.
    QString beforeStop = QStringLiteral("tx ");
    // A notice query went out during the stop and got nothing at all (the
    // port opened again meanwhile): the rest comes before the next answer.
    bool queryUnanswered = false;
    // The transceiver restarted in the stop: its notice acts, once.
    bool restarted = false;
    // Its answer to "st -l", and the files its naming notices hand over.
    QString queryAnswer = QStringLiteral("st -l\r\n: ");
    QStringList handedOver = {};
    // The next line went out during the stop behind a resync, which got
    // nothing at all before the port opened again: the rest comes before
    // that resync's echo.
    bool resyncUnanswered = false;
    // The rest came alone, closed by its prompt, the query's echo only
    // after a while.
    bool queryEchoLate = false;
    // A send line went out before this one, answered by its prompt alone.
    bool sendAnsweredBefore = false;
    // The port was opened again right behind what came of the echo, in
    // place of the stop: the rest may be among the bytes discarded. A send
    // left perhaps not sent so follows its notices again once a whole rest
    // closed by its prompt comes (sendEchoedLate is checked too).
    bool reopenedInEcho = false;
};

void PrintTo(const CutSendEchoCase& c, std::ostream* os)
{
    *os << c.name;
}

class CutSendEchoTest : public ReplyWholeTest, public ::testing::WithParamInterface<CutSendEchoCase> {};

// Records the sends left perhaps not sent too.
struct CutSendEchoSentItems : testing_support::RecordingSentItems {
    void sendNotConfirmed(const QString& f) override { calls << QStringLiteral("sendNotConfirmed|") + f; }
};

TEST_P(CutSendEchoTest, RefusalBehindTheRestFailsTheSend)
{
    const CutSendEchoCase& c = GetParam();
    CutSendEchoSentItems sent;
    QString afterStop = c.afterStop;
    if (c.sendAnsweredBefore) {
        ASSERT_NO_FATAL_FAILURE(sendEchoedWhole(QStringLiteral("tx 26121404.out -c 102 -s 0 -t 0 -l 6 -n -v\r\n")));
    }
    const QString tx = QStringLiteral("tx 26121405.out -c 102 -s 0 -t 0 -l 6 -n -v\r\n");
    Module1::gCommandQueue = tx;
    step();
    ASSERT_EQ(written(), tx);
    port.inject(c.beforeStop);
    if (c.reopenedInEcho) {
        for (int i = 0; i < 20 && LinkPump::replyBuffer().isEmpty(); ++i)
            step();
        ASSERT_EQ(LinkPump::replyBuffer(), c.beforeStop);
        LinkPump::portOpened();
    }
    ASSERT_TRUE(runUntilIdle(200));
    if (c.queryUnanswered) {
        LinkPump::portOpened();
        ASSERT_TRUE(writesAlone(kNoticeQuery));
        ASSERT_TRUE(runUntilIdle(200));
    }
    if (c.resyncUnanswered) {
        Module1::gCommandQueue = QStringLiteral("ls in.*\r\n");
        QString resync;
        for (int i = 0; i < 200 && resync.isEmpty(); ++i) {
            step();
            resync = written();
        }
        ASSERT_TRUE(isResyncLine(resync)) << resync.toStdString();
        ASSERT_TRUE(runUntilIdle(200));
        LinkPump::portOpened();
        port.inject(std::exchange(afterStop, QString()) + resync + QStringLiteral(": "));
        ASSERT_TRUE(runUntilIdle(20));
    }
    ASSERT_TRUE(writesAlone(kNoticeQuery));
    if (c.queryEchoLate) {
        port.inject(std::exchange(afterStop, QString()));
        for (int i = 0; i < 3; ++i)
            step();
    }
    port.inject(afterStop + c.queryAnswer);
    ASSERT_TRUE(runUntilIdle(20));
    const QRegularExpression settling(c.reopenedInEcho
                                          ? QStringLiteral("^(transmissionFailed|sendNotConfirmed|sendEchoedLate)\\|")
                                          : QStringLiteral("^(transmissionFailed|sendNotConfirmed)\\|"));
    EXPECT_EQ(sent.calls.filter(settling), c.calls) << errorLog().toStdString();
    EXPECT_EQ(sent.calls.filter(QStringLiteral("restarted|")).size(), c.restarted ? 1 : 0) << errorLog().toStdString();
    QStringList handedOver;
    for (const QString& call : sent.calls.filter(QStringLiteral("handedOver|")))
        handedOver << call.section(QLatin1Char('|'), 1);
    EXPECT_EQ(handedOver, c.handedOver) << errorLog().toStdString();
    // A whole answer came after every send, and no query went unanswered:
    // none is left in doubt.
    if (!c.queryUnanswered) {
        EXPECT_EQ(SendNotices::uncertain(), QStringList {}) << errorLog().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CutSendEchoTest,
    ::testing::Values(
        // Fault pinned: the send line lost bytes on the way in, its echo
        // stopped after "tx " and the refusal came behind the rest; the
        // message, never sent, stayed "Initiated".
        CutSendEchoCase {"RefusalBehindAGarbledRestFailsTheSend",
                         QStringLiteral("26121ut -c 102 -s 0 -t 0 -l 6 -n -v\r\nERROR 3: File not found\r\n: "),
                         {QStringLiteral("transmissionFailed|26121405.out|TX-Error")}},
        // Fault pinned: the echo came garbled ("tx 26c ") before the stop,
        // its rest ended CR CR LF and the refusal followed; the message,
        // never sent, kept its place among those waiting for notices.
        CutSendEchoCase {"RefusalBehindTheCrCrLfOfAGarbledEchosRestFailsTheSend",
                         QStringLiteral("102 -s 0 -t 0 -l 6 -n -v\r\r\nERROR 3: File not found\r\n: "),
                         {QStringLiteral("sendNotConfirmed|26121405.out"),
                          QStringLiteral("transmissionFailed|26121405.out|TX-Error")},
                         QStringLiteral("tx 26c ")},
        CutSendEchoCase {"PromptBehindTheRestIsNoRefusal",
                         QStringLiteral("26121405.out -c 102 -s 0 -t 0 -l 6 -n -v\r\n: "), {}},
        // Fault pinned: the send line lost bytes on the way in and a stop
        // cut its echo after "t"; the garbled rest ("x1405.out ...") came
        // closed by the prompt alone, and the message, never sent, stayed
        // "Initiated" instead of "Failed" with the operator told.
        CutSendEchoCase {"GarbledRestClosedByThePromptLeftTheSendInitiated",
                         QStringLiteral("x1405.out -c 102 -s 0 -t 0 -l 6 -n -v  \r\n: "),
                         {QStringLiteral("sendNotConfirmed|26121405.out")}, QStringLiteral("t")},
        // Fault pinned: a notice query went out during the stop, the port
        // opened again, and nothing at all came before the silence ended
        // it; that empty answer ended the wait for the echo's rest, and the
        // refusal behind it, coming next, was dropped: the message, never
        // sent, stayed "Initiated".
        CutSendEchoCase {"RefusalAfterAnUnansweredQueryDuringTheStopFailsTheSend",
                         QStringLiteral("us 0 -t 0 -l 6 -n -v  \r\nERROR 3: File not found\r\n: "),
                         {QStringLiteral("transmissionFailed|26121405.out|TX-Error")}, QStringLiteral("tx 26121405.o"),
                         true},
        // Fault pinned: the transceiver restarted in the stop; its notice
        // and prompt were read as the garbled rest of the echo, and the
        // send was shown "Failed" with the operator told it reached the
        // transceiver garbled.
        CutSendEchoCase {"RestartNoticeAfterTheStopIsNoGarbledRest",
                         kNotice + QStringLiteral("\r\n: "), {}, QStringLiteral("t"), false, true},
        // Fault pinned: the rest of the echo came closed by its prompt,
        // glued to the answer to "st -l" whose echo lost its line end with
        // the head of the first notice ("st -FO 82: ..."); the answer was
        // dropped with the whole naming notice behind it, and the message
        // delivered stayed "Initiated".
        CutSendEchoCase {"NamingBehindTheRestAndAnEchoThatLostTheNoticesHeadWasDropped",
                         QStringLiteral("26121405.out -c 102 -s 0 -t 0 -l 6 -n -v\r\n: "),
                         {},
                         QStringLiteral("tx "),
                         false,
                         false,
                         QStringLiteral("st -FO 82: Message stored as OUT.002 for transmission\r\n"
                                        "INFO 82: Message stored as OUT.003 for transmission\r\n: "),
                         {QStringLiteral("OUT.003")}},
        // Fault pinned: the next line went out during the stop behind a
        // resync, which got nothing at all before the port opened again;
        // that empty answer ended the wait for the echo's rest, and the
        // refusal behind the garbled rest, coming next, was dropped: the
        // message, never sent, stayed "Initiated".
        CutSendEchoCase {"RefusalAfterAnUnansweredResyncDuringTheStopFailsTheSend",
                         QStringLiteral("261 -c 102 -s 0 -t 0 -l 6 -n -v\r\nERROR 3: File not found\r\n: "),
                         {QStringLiteral("transmissionFailed|26121405.out|TX-Error")},
                         QStringLiteral("tx "),
                         false,
                         false,
                         QStringLiteral("st -l\r\n: "),
                         {},
                         true},
        // Fault pinned: the stop cut the echo after the file's name ("tx
        // 26121405.out -"); its rest came closed by its prompt, then the
        // answer to "st -l" whose echo was lost whole with its line end,
        // its notices whole: taken for the query's own answer with no echo,
        // the notices were dropped unread, a confirmation among them, and a
        // restart later cleared the delivered message.
        CutSendEchoCase {"NoticesBehindTheRestOfAnEchoNamingTheFileAndAQueryEchoLostWholeWereDropped",
                         QStringLiteral("c 102 -s 0 -t 0 -l 6 -n -v\r\n: "),
                         {},
                         QStringLiteral("tx 26121405.out -"),
                         false,
                         false,
                         QStringLiteral("INFO 141: Confirmation from LES 102 positive\r\nFile OUT.002\r\n"
                                        "Reference number:34002\r\n"
                                        "INFO 82: Message stored as OUT.003 for transmission\r\n: "),
                         {QStringLiteral("OUT.003")}},
        // Fault pinned: the send line lost its "." on the way in, a stop cut
        // its echo after "t", and the rest came with the refusal and its
        // prompt alone, the query's echo only later: taken for the query's
        // answer with no echo, the refusal was read by no row, and the
        // message, never sent, stayed "Initiated".
        CutSendEchoCase {"RefusalBehindTheRestBeforeTheQuerysLateEchoFailsTheSend",
                         QStringLiteral("x 26121405out -c 102 -s 0 -t 0 -l 6 -n -v\r\nERROR 3: File not found\r\n: "),
                         {QStringLiteral("transmissionFailed|26121405.out|TX-Error")},
                         QStringLiteral("t"),
                         false,
                         false,
                         QStringLiteral("st -l\r\n: "),
                         {},
                         false,
                         true},
        // The same rest closed by the prompt alone: garbled, the send is
        // perhaps not sent.
        CutSendEchoCase {"GarbledRestClosedByThePromptBeforeTheQuerysLateEchoLeavesTheSendUnconfirmed",
                         QStringLiteral("x1405.out -c 102 -s 0 -t 0 -l 6 -n -v  \r\n: "),
                         {QStringLiteral("sendNotConfirmed|26121405.out")},
                         QStringLiteral("t"),
                         false,
                         false,
                         QStringLiteral("st -l\r\n: "),
                         {},
                         false,
                         true},
        // A whole rest closed by the prompt alone: the send was taken.
        CutSendEchoCase {"RestClosedByThePromptBeforeTheQuerysLateEchoIsNoRefusal",
                         QStringLiteral("26121405.out -c 102 -s 0 -t 0 -l 6 -n -v\r\n: "),
                         {},
                         QStringLiteral("tx "),
                         false,
                         false,
                         QStringLiteral("st -l\r\n: "),
                         {},
                         false,
                         true},
        // Fault pinned: the send line lost its file's name on the way in
        // and a stop cut its echo inside the line end ("  " CR); the LF and
        // the refusal came ahead of the whole echo of "st -l": read as the
        // query's answer, its echo taken for lost up to that LF, the
        // sends were put in doubt, and the naming notice behind went to
        // none, a delivered message staying "Initiated".
        CutSendEchoCase {"RefusalAheadOfTheQuerysWholeEchoWasTakenForItsAnswer",
                         QStringLiteral("\nERROR 3: File not found\r\n: "),
                         {QStringLiteral("sendNotConfirmed|26121405.out")},
                         QStringLiteral("tx 26 -c 102 -s 0 -t 0 -l 6 -n -v  \r"),
                         false,
                         false,
                         QStringLiteral("st -l  \r\nINFO 82: Message stored as OUT.001 for transmission\r\n: "),
                         {QStringLiteral("OUT.001")},
                         false,
                         false,
                         true},
        // A prompt that lost its blank, the query's echo glued to it, is no
        // refusal: the send was taken.
        CutSendEchoCase {"PromptThatLostItsBlankGluedToTheQuerysEchoIsNoRefusal",
                         QStringLiteral("26121405.out -c 102 -s 0 -t 0 -l 6 -n -v\r\n:"),
                         {},
                         QStringLiteral("tx "),
                         true,
                         false,
                         QStringLiteral("st -l\r\n: ")},
        // Fault pinned: the stop cut the echo inside its options ("... -l
        // 6 "); its rest came closed by its prompt, then the answer to "st
        // -l" whose echo was lost but for its line end: no row read it, the
        // notices were dropped, a confirmation among them, and the
        // delivered message stayed "ConfReq".
        CutSendEchoCase {"NoticesBehindTheRestAndAQueryEchoLostButItsLineEndWereDropped",
                         QStringLiteral("-n -v\r\n: "),
                         {},
                         QStringLiteral("tx 26121405.out -c 102 -s 0 -t 0 -l 6 "),
                         false,
                         false,
                         QStringLiteral("\r\nINFO 141: Confirmation from LES 102 positive\r\nFile OUT.002\r\n"
                                        "Reference number:34002\r\n"
                                        "INFO 82: Message stored as OUT.003 for transmission\r\n: "),
                         {QStringLiteral("OUT.003")}},
        // Fault pinned: the send line lost bytes on the way in, a stop cut
        // its echo after "tx " and a notice query went out before the port
        // opened again; the garbled rest came with the refusal, which lost
        // "R 3: File " ("ERROnot found"), the query's answer behind: read by
        // no row, the refusal was dropped and the message, never sent,
        // stayed "Initiated".
        CutSendEchoCase {"RefusalThatLostBytesBehindTheRestAfterAReopenFailsTheSend",
                         QStringLiteral("2612out -c 102 -s 0 -t 0 -l 6 -n -v\r\r\nERROnot found\r\n: "),
                         {QStringLiteral("transmissionFailed|26121405.out|TX-Error")},
                         QStringLiteral("tx "),
                         true,
                         false,
                         QStringLiteral("st -l\r\r\nINFO 141: Confirmation from LES 102 positive\r\nFile OUT.002\r\n"
                                        "Reference number:34002\r\n: ")},
        // Fault pinned: the refusal behind the garbled rest lost its line
        // end, its prompt glued to its words ("found: ") and the query's
        // echo right behind it: the query's echo stood inside no line of
        // its own, the answer was read as late text, its notices never
        // acted and a confirmed message was cleared at the next restart.
        CutSendEchoCase {"RefusalThatLostItsLineEndBeforeTheQuerysEchoFailsTheSendAndTheNoticesAct",
                         QStringLiteral("26121405.outs 0 -t 0 -l 6 -n -v\r\nERROR 3: File not found: "),
                         {QStringLiteral("transmissionFailed|26121405.out|TX-Error")},
                         QStringLiteral("tx "),
                         false,
                         false,
                         QStringLiteral("st -l\r\nINFO 82: Message stored as OUT.003 for transmission\r\n: "),
                         {QStringLiteral("OUT.003")}},
        // The same refusal behind the rest, the query's echo only later.
        CutSendEchoCase {"RefusalThatLostBytesBehindTheRestBeforeTheQuerysLateEchoFailsTheSend",
                         QStringLiteral("2612out -c 102 -s 0 -t 0 -l 6 -n -v\r\r\nERRO 3: File not found\r\n: "),
                         {QStringLiteral("transmissionFailed|26121405.out|TX-Error")},
                         QStringLiteral("tx "),
                         false,
                         false,
                         QStringLiteral("st -l\r\n: "),
                         {},
                         false,
                         true},
        // The prompt behind the whole rest lost its ":" and the echo of a
        // line written in the stop came glued to its blank: the send was
        // taken, and a line that does not open as the refusal does is none.
        CutSendEchoCase {"EchoBehindWhatIsLeftOfThePromptIsNoRefusal",
                         QStringLiteral(" -v\r\n ls 0EV7EB0J\r\n: "),
                         {},
                         QStringLiteral("tx 26121405.out -c 102 -s 0 -t 0 -l 6 -n"),
                         true},
        // Behind the rest, a line closed by its prompt that is not the
        // refusal's ("Invalid upload length") tells nothing of the send.
        CutSendEchoCase {"AnotherAnswerBehindTheRestIsNoRefusal",
                         QStringLiteral("c 102 -s 0 -t 0 -l 6 -n -v\r\nInvalid upload length\r\n: "),
                         {},
                         QStringLiteral("tx 26121405.out -"),
                         true},
        // Fault pinned: the send line lost "t " on the way in and the port
        // was opened again right behind "tx 26121405." of its echo, the
        // rest and the refusal discarded; a whole answer to "st -l" named
        // no send, and the message, never sent, stayed "Initiated".
        CutSendEchoCase {"EchoCutByAReopenBeforeTheNameLeavesTheSendUnconfirmed",
                         QString(),
                         {QStringLiteral("sendNotConfirmed|26121405.out")},
                         QStringLiteral("tx 26121405."),
                         false,
                         false,
                         QStringLiteral("st -l\r\n: "),
                         {},
                         false,
                         false,
                         false,
                         true},
        // The rest still came after the reopen, whole and closed by its
        // prompt: the send was taken and follows its notices again.
        CutSendEchoCase {"WholeRestAfterTheReopenFollowsTheSendAgain",
                         QStringLiteral("out -c 102 -s 0 -t 0 -l 6 -n -v\r\n: "),
                         {QStringLiteral("sendNotConfirmed|26121405.out"), QStringLiteral("sendEchoedLate|26121405.out")},
                         QStringLiteral("tx 26121405."),
                         false,
                         false,
                         QStringLiteral("st -l\r\nINFO 82: Message stored as OUT.001 for transmission\r\n: "),
                         {QStringLiteral("OUT.001")},
                         false,
                         false,
                         false,
                         true},
        // Or with the refusal behind it: the send failed.
        CutSendEchoCase {"RefusalBehindTheRestAfterTheReopenFailsTheSend",
                         QStringLiteral("ou-c 102 -s 0 -t 0 -l 6 -n -v\r\nERROR 3: File not found\r\n: "),
                         {QStringLiteral("sendNotConfirmed|26121405.out"),
                          QStringLiteral("transmissionFailed|26121405.out|TX-Error")},
                         QStringLiteral("tx 26121405."),
                         false,
                         false,
                         QStringLiteral("st -l\r\n: "),
                         {},
                         false,
                         false,
                         false,
                         true},
        // Fault pinned: the send line lost bytes inside on the way in, a
        // stop cut its echo after "tx 26", and the port was opened again
        // in the stop (a notice query unanswered): the rest and the refusal
        // were discarded, the next text came without them, and the message,
        // never sent, stayed "Initiated".
        CutSendEchoCase {"EchoCutByAStopThenAReopenBeforeTheNameLeavesTheSendUnconfirmed",
                         QString(),
                         {QStringLiteral("sendNotConfirmed|26121405.out")},
                         QStringLiteral("tx 26"),
                         true},
        // The same with the file's name whole before the stop: the
        // transceiver took the send, whatever its lost rest held.
        CutSendEchoCase {"EchoCutByAStopThenAReopenPastTheNameLeavesTheSendTaken",
                         QString(),
                         {},
                         QStringLiteral("tx 26121405.out -c"),
                         true}),
    [](const ::testing::TestParamInfo<CutSendEchoCase>& row) { return std::string(row.param.name); });

} // namespace

// A fetch that lost its line end on the way out, unanswered; the resync
// line ran into it and the transceiver restarted while echoing the two as
// one line. `between`: what stands between the cut echo and the notice.
struct RunOnEchoCutCase {
    const char* name;
    qsizetype kept; // how much of the resync line was echoed
    QString between;
    // The resync line's next character is the notice's first ("ls 47VB3"
    // of "ls 47VB3SHH"): the names are drawn so that it is, or is not.
    bool nextIsNoticeHead = false;
};

void PrintTo(const RunOnEchoCutCase& c, std::ostream* os)
{
    *os << c.name;
}

class RunOnEchoCutTest : public ReplyWholeTest, public ::testing::WithParamInterface<RunOnEchoCutCase> {};

// Fault pinned: the cut echo was read as a typed file beginning, the notice
// dropped with it as that file's text ("Reply dropped"), and a message in
// transit kept "Initiated" instead of "MES Cleared".
TEST_P(RunOnEchoCutTest, NoticeActsAndTheFileIsFetchedAgain)
{
    const RunOnEchoCutCase& c = GetParam();
    list(int(kText.size()));
    rowsRun.clear();
    ASSERT_TRUE(sendInStep(kFetch));
    struct NamesBack {
        ~NamesBack() { ReplyEcho::seedResyncNames(std::nullopt); }
    } namesBack;
    QString drawn;
    for (quint32 seed = 1;; ++seed) {
        ReplyEcho::seedResyncNames(seed);
        drawn = ReplyEcho::resyncLine();
        if ((drawn.at(c.kept) == kNotice.at(0)) == c.nextIsNoticeHead) {
            ReplyEcho::seedResyncNames(seed);
            break;
        }
    }
    const QString resync = resyncAfterUnansweredFetch();
    ASSERT_TRUE(isResyncLine(resync)) << resync.toStdString();
    ASSERT_EQ(resync, drawn + QStringLiteral("\r\n"));
    const QString notice = kNotice + QStringLiteral("\r\n: ");
    port.inject(QStringLiteral("ty IN.001 ") + resync.left(c.kept) + c.between + notice);
    const QString transcript = playTransceiver(kFetch, {kWhole});
    EXPECT_EQ(rowsRun, restartThenStored(notice, kWhole)) << errorLog().toStdString();
    EXPECT_EQ(transcript, QStringLiteral("ls <resync>\r\n") + kFetch);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RunOnEchoCutTest,
    ::testing::Values(RunOnEchoCutCase {"NoticeGluedToTheCut", 8, QString()},
                      RunOnEchoCutCase {"NoticeGluedRightBehindItsFirstCharacter", 1, QString()},
                      RunOnEchoCutCase {"NoticeBehindALineEndAtTheCut", 6, QStringLiteral("\r\n")},
                      // Fault pinned: the resync line went on with the
                      // notice's first character; the cut echo was read one
                      // character longer, the notice without its head never
                      // acted, and the test failed for one name in 36.
                      RunOnEchoCutCase {"NoticeGluedWhereTheLineGoesOnWithTheNoticesFirstCharacter", 8, QString(), true}),
    [](const ::testing::TestParamInfo<RunOnEchoCutCase>& row) { return std::string(row.param.name); });

// A fetch that lost its line end on the way out, unanswered; the resync
// line ran into it, the transceiver typed the file under their joint echo
// and the copy ended in the restart notice inside the file's listed text.
struct RunOnEchoNoticeInTextCase {
    const char* name;
    QString text; // the file's whole text
    QString came; // what came of the text before the notice
    QString restart; // what the restart row reads, "" for nothing
    // How much of the resync's echo came before a stop longer than the
    // silence limit, the rest and the copy late, before the next resync's
    // echo; -1: no stop.
    int stopAfter = -1;
    // The fetch lost the end of its name too ("ty IN.00ls BF8"): the
    // transceiver refused the name it read, and behind the rest of the echo
    // came its refusal and its own notice, no copy.
    bool nameCut = false;
};

void PrintTo(const RunOnEchoNoticeInTextCase& c, std::ostream* os)
{
    *os << c.name;
}

class RunOnEchoNoticeInTextTest : public ReplyWholeTest,
                                  public ::testing::WithParamInterface<RunOnEchoNoticeInTextCase> {};

TEST_P(RunOnEchoNoticeInTextTest, ActsOnlyWhereTheWholeCopyLacksIt)
{
    const RunOnEchoNoticeInTextCase& c = GetParam();
    list(int(c.text.size()));
    rowsRun.clear();
    ASSERT_TRUE(sendInStep(kFetch));
    const QString resync = resyncAfterUnansweredFetch();
    ASSERT_TRUE(isResyncLine(resync)) << resync.toStdString();
    const QString notice = kNotice + QStringLiteral("\r\n: ");
    const QString echoed = (c.nameCut ? QStringLiteral("ty IN.00") : QStringLiteral("ty IN.001 -b -")) + resync;
    QString restart = c.restart;
    const QString behind = c.nameCut ? QStringLiteral("File not found\r\n: ") + notice : kHeaders + c.came + notice;
    if (c.stopAfter < 0) {
        port.inject(echoed + behind);
    } else {
        const qsizetype head = echoed.size() - resync.size() + c.stopAfter;
        port.inject(echoed.left(head));
        const QString next = resyncAfterUnansweredFetch();
        ASSERT_TRUE(isResyncLine(next)) << next.toStdString();
        port.inject(echoed.mid(head) + behind);
        // The late words are the transceiver's alone, read as they came.
        if (c.nameCut)
            restart = echoed.mid(head) + behind;
        answerResync(next);
    }
    const QString whole = kFetch + kHeaders + c.text + QStringLiteral("\r\n: ");
    // A whole copy holding the words is taken when the next one agrees.
    playTransceiver(kFetch, {whole, whole});
    EXPECT_EQ(rowsRun, restartThenStored(restart, whole)) << errorLog().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RunOnEchoNoticeInTextTest,
    ::testing::Values(
        // Fault pinned: the notice was dropped with the file's text under
        // the garbled echo, and the whole copy fetched again, which lacks
        // it, had nothing to tell: a message in transit kept "Initiated"
        // instead of "MES Cleared".
        RunOnEchoNoticeInTextCase {"RestartTheWholeCopyLacksWasDroppedWithTheText", kText, kText.left(10),
                                   kNotice + QStringLiteral("\r\n: ")},
        RunOnEchoNoticeInTextCase {"WordsTheWholeCopyHoldsThereAreTheMessages",
                                   QStringLiteral("Buoy adrift\r\n") + kNotice + QStringLiteral("\r\n: Y"),
                                   QStringLiteral("Buoy adrift\r\n"), QString()},
        // Fault pinned: a stop cut the joint echo inside the resync's name
        // ("ty IN.001 -b -ls BF8"); the rest of it and the copy came late,
        // ahead of the next resync's echo, and were read as the
        // transceiver's own words: the notice the message's text holds
        // cleared a delivered message.
        RunOnEchoNoticeInTextCase {"WordsBehindAnEchoAStopCutInTheNameAreTheMessages",
                                   QStringLiteral("Buoy adrift\r\n") + kNotice + QStringLiteral("\r\n: Y"),
                                   QStringLiteral("Buoy adrift\r\n"), QString(), 6},
        RunOnEchoNoticeInTextCase {"RestartBehindAnEchoAStopCutInTheNameActsWhereTheWholeCopyLacksIt", kText,
                                   kText.left(10), kNotice + QStringLiteral("\r\n: "), 6},
        // Fault pinned: the resync ran into the fetch's cut name ("ty
        // IN.00ls BF8"), a name the transceiver refused; a copy was owed
        // anyway and swallowed its own words behind the late refusal.
        RunOnEchoNoticeInTextCase {"RestartBehindARefusalOfANameTheResyncRanIntoActs", kText, QString(),
                                   kNotice + QStringLiteral("\r\n: "), 6, true}),
    [](const ::testing::TestParamInfo<RunOnEchoNoticeInTextCase>& row) { return std::string(row.param.name); });
