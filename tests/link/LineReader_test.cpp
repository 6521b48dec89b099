// The grammar of the transceiver's stream and the machine that reads it:
// each notion read whole and as a real line brings it (a byte replaced, a
// run lost, noise before it), and the stream read whatever pieces it came in.
#include "link/LineGrammar.h"
#include "link/LineReader.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using Event = LineReader::Event;

struct EndingRow {
    const char* name;
    const char* line;
    const char* expected;
    qsizetype at; // -1: not read as it
};

class GrammarEnding : public ::testing::TestWithParam<EndingRow> {};

TEST_P(GrammarEnding, ReadsTheTextThatEndsTheLine)
{
    const EndingRow& row = GetParam();
    const QString line = QString::fromLatin1(row.line);
    const QString expected = QString::fromLatin1(row.expected);
    EXPECT_EQ(expected == LineGrammar::kRestartNotice ? LineGrammar::restartNoticeAt(line)
                                                      : LineGrammar::endingAt(line, expected),
              row.at);
}

const EndingRow kEndings[] = {
    {"RestartWhole", "Starting application program.", "Starting application program.", 0},
    {"RestartByteReplaced", "Starting appli\x15" "ation program.", "Starting application program.", 0},
    {"RestartRunLost", "Starting appln program.", "Starting application program.", 0},
    // More than a quarter of it lost: too little left to tell it by.
    {"RestartMostOfItLost", "Startination program.", "Starting application program.", -1},
    {"RestartBehindACutLine", "#1239-11 NAVAREA I 123Starting application program.", "Starting application program.",
     22},
    {"RestartTooLittleLeft", "Starting app", "Starting application program.", -1},
    // Text run on behind the notice's last word: the sender's words.
    {"RestartWordsWithTextBehind", "Starting application program.123x", "Starting application program.", -1},
    {"OtherTextIsNot", "INFO 141: Confirmation from LES 102 positive", "Starting application program.", -1},
    {"EchoWithNoiseBefore", "\xff" "st -l", "st -l", 1},
    {"EchoTrailingBlanks", "ty IN.001 -b -k  ", "ty IN.001 -b -k", 0},
    {"EchoShortOneByte", "st -", "st -l", 0},
    {"EchoOfAnotherLine", "ls in.*", "st -l", -1},
};
INSTANTIATE_TEST_SUITE_P(Rows, GrammarEnding, ::testing::ValuesIn(kEndings),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(LineGrammar, TheNearestOfTwoEchoesWinsAndATieIsNoOnes)
{
    const QStringList owed {QStringLiteral("ty IN.001 -b -k"), QStringLiteral("ty IN.002 -b -k")};
    EXPECT_EQ(LineGrammar::echoAmong(u"ty IN.002 -b -k", owed), 1);
    EXPECT_EQ(LineGrammar::echoAmong(u"ty IN.00 -b -k", owed), -1);
    EXPECT_EQ(LineGrammar::echoAmong(u"ls egc.*", owed), -1);
}

TEST(LineGrammar, NoticeHeads)
{
    const auto whole = LineGrammar::noticeHead(u"INFO 141: Confirmation");
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->number, 141);
    EXPECT_FALSE(whole->error);
    EXPECT_EQ(whole->textAt, 10);
    const auto damaged = LineGrammar::noticeHead(u"IN5O 82: Message stored");
    ASSERT_TRUE(damaged);
    EXPECT_EQ(damaged->number, 82);
    EXPECT_TRUE(LineGrammar::noticeHead(u"ERROR 3: File not found")->error);
    EXPECT_FALSE(LineGrammar::noticeHead(u"File OUT.003"));
    EXPECT_FALSE(LineGrammar::noticeHead(u"INFO x: y"));
}

// Feeds `text` in the pieces given by `cuts` (offsets), as stops split it.
void feedInPieces(LineReader& r, const QString& text, const std::vector<qsizetype>& cuts)
{
    qsizetype at = 0;
    for (const qsizetype cut : cuts) {
        r.received(text.mid(at, cut - at));
        at = cut;
    }
    r.received(text.mid(at));
}

int countOf(const std::vector<Event>& events, Event::Kind kind)
{
    return int(std::count_if(events.begin(), events.end(), [&](const Event& e) { return e.kind == kind; }));
}

TEST(LineReader, AnAnswerRunsFromItsEchoToItsPrompt)
{
    LineReader r;
    r.sent(QStringLiteral("st -l"));
    feedInPieces(r, QStringLiteral("st -l\r\nINFO 82: Message stored as OUT.003 for transmission\r\n: "), {3, 20});
    const auto events = r.takeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, Event::Answer);
    EXPECT_EQ(events[0].line, QStringLiteral("st -l"));
    EXPECT_EQ(events[0].text, QStringLiteral("INFO 82: Message stored as OUT.003 for transmission\r\n"));
    EXPECT_EQ(r.state(), LineReader::State::InStep);
}

// Whatever the stops did to the notice, it is read once, whole, and cuts
// the answer it fell into.
TEST(LineReader, ARestartNoticeSplitAnywhereIsReadOnce)
{
    const QString stream = QStringLiteral("st -r\r\nStarting application program.\r\n: ");
    for (qsizetype a = 1; a < stream.size(); ++a) {
        for (qsizetype b = a; b < stream.size(); b += 7) {
            LineReader r;
            r.sent(QStringLiteral("st -r"));
            feedInPieces(r, stream, {a, b});
            EXPECT_EQ(r.restarts(), 1) << a << ' ' << b;
            EXPECT_EQ(r.state(), LineReader::State::InStep) << a << ' ' << b;
        }
    }
}

// A restart notice read once, whatever came between its pieces.
struct RestartRow {
    const char* name;
    const char* sent;
    const char* before;
    enum Between { Nothing, Silence, Reopen } between;
    const char* after;
    LineReader::State state; // at the end
};

class RestartRead : public ::testing::TestWithParam<RestartRow> {};

TEST_P(RestartRead, Once)
{
    const RestartRow& row = GetParam();
    LineReader r;
    r.sent(QString::fromLatin1(row.sent));
    r.received(QString::fromLatin1(row.before));
    if (row.between == RestartRow::Silence)
        r.silence();
    else if (row.between == RestartRow::Reopen)
        r.reopened();
    r.received(QString::fromLatin1(row.after));
    EXPECT_EQ(r.restarts(), 1);
    EXPECT_EQ(r.takeRestarts().size(), 1u);
    EXPECT_EQ(r.state(), row.state);
}

const RestartRow kRestarts[] = {
    // A second restart cut the first one's notice: nothing was read between
    // them, so they act as one.
    {"CutByTheNextRestart", "ls 8QX68VD6", "lStarting application progStarting application program.\r\n: ",
     RestartRow::Nothing, "", LineReader::State::InStep},
    {"AcrossTheSilenceThatGaveTheLineUp", "del IN.003", "del IN.003\r\nStar", RestartRow::Silence,
     "ting application program.\r\n: ", LineReader::State::InStep},
    {"SplitByAReopenedPort", "ls egc.*", "ls egc.*\r\nEGC      001        77 26-12-14Starting application ",
     RestartRow::Reopen, "program.\r\n", LineReader::State::Restarting},
};
INSTANTIATE_TEST_SUITE_P(Rows, RestartRead, ::testing::ValuesIn(kRestarts),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(LineReader, TheNoticesWordsInsideACopyAreTheSendersWhenTheCopyComesWhole)
{
    const QString text = QStringLiteral("Starting application program.\r\nls egc.*");
    LineReader r;
    r.sent(QStringLiteral("ty IN.001 -b -k"), text.size());
    feedInPieces(r,
                 QStringLiteral("ty IN.001 -b -k\r\nMessage IN.001 from LES 102\r\nReceived 26-12-14  09:01\r\n") + text
                     + QStringLiteral("\r\n: "),
                 {40, 80});
    const auto events = r.takeEvents();
    EXPECT_EQ(r.restarts(), 0);
    EXPECT_EQ(r.heldRestarts(), 0);
    ASSERT_EQ(countOf(events, Event::Answer), 1);
    EXPECT_TRUE(events.back().text.endsWith(text));
    EXPECT_FALSE(events.back().copyCut);
}

// A copy whose text holds the notice's words, its bytes after its echo
// brought as a real line brings them: the text is the literal still, and no
// restart is read.
struct CopyRow {
    const char* name;
    const char* fetch;
    const char* text;
    // What came before the text and after it; the reads split at '|'.
    const char* before;
    const char* after;
};

class CopyReadWhole : public ::testing::TestWithParam<CopyRow> {};

TEST_P(CopyReadWhole, TheNoticesWordsInsideAreTheSenders)
{
    const CopyRow& row = GetParam();
    const QString text = QString::fromLatin1(row.text);
    LineReader r;
    r.sent(QString::fromLatin1(row.fetch), text.size());
    for (const QString& piece : QString::fromLatin1(row.before).split(QLatin1Char('|')))
        r.received(piece);
    r.received(text + QString::fromLatin1(row.after));
    EXPECT_EQ(r.restarts(), 0);
    EXPECT_EQ(r.heldRestarts(), 0);
    EXPECT_EQ(r.state(), LineReader::State::InStep);
}

const CopyRow kCopies[] = {
    // The two lines behind a fetch's echo are its header however the line
    // brought them.
    {"DamagedHeaderLines", "ty EGC.003 -b -k", "#1041-11 Starting application program.\r\n: x",
     "ty EGC.003 -b -k\r\nEGC EGC.003 fromLES112\r\nRec\x15ived 26-12-14 10:03\r\n", "\r\n: "},
    // The echo lost, or run into the header line: the header names the copy.
    {"EchoLostItsEnd", "ty IN.001 -b -k", "#1224-2 Starting application program.\r\n: \r\nETA 1400 LT",
     "ty IN.001\rMessage IN.001 from LES 102\r\nReceived 26-12-14  09:01\r\n", "\r\n: "},
    {"EchoLostWhole", "ty IN.001 -b -k", "#1224-2 Starting application program.\r\n: \r\nETA 1400 LT",
     "\x15\r\nMessage IN.001 from LES 102\r\nReceived 26-12-14  09:01\r\n", "\r\n: "},
    {"EchoRanIntoADamagedHeader", "ty IN.001 -b -k", "#1224-2 Starting application program.\r\n: \r\nETA 1400 LT",
     "ty IN.001 -b -k  N.001 from LES 102\r\nReceived 26-12-14  09:01\r\n", "\r\n: "},
    {"EchoRanIntoTheHeader", "ty IN.001 -b -k", "#1224-2 Starting application program.\r\n: \r\nETA 1400 LT",
     "ty IN.001 -b -kMessage IN.001 from LES 102\r\nReceived 26-12-14  09:01\r\n", "\r\n: "},
    // Two header lines run into one are the whole header.
    {"HeaderLinesRanIntoOne", "ty IN.001 -b -k", "#1224-2 Starting application program.\r\n: \r\nETA 1400 LT",
     "ty IN.001 -b -k\rMessage IN.001 from LES ived 26-12-14  09:01\r\n", "\r\n: "},
    // A header line that lost its line end ran into the text.
    {"HeaderRanIntoTheText", "ty IN.001 -b -k", "#1224-2 Starting application program.\r\n: \r\nETA 1400 LT",
     "ty IN.001 -b -k\r\nMessage IN.001 from LES 102\r\nReceived 26-12-14  09:01", "\r\n: "},
    // An echo ending CR CR LF split between two reads is one line end, not
    // an empty header line that would move the literal a line on.
    {"EchoEndSplitAcrossReads", "ty IN.001 -b -k", "#2550-1 Regardsst -r\r\nStarting application program.\r\n: ",
     "ty IN.001 -b -k\r\r|\nMessage IN.001 from LES 102\r\nReceived 26-12-14  09:01\r\n", "\r\n: "},
};
INSTANTIATE_TEST_SUITE_P(Rows, CopyReadWhole, ::testing::ValuesIn(kCopies),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(LineReader, ARefusedFetchIsAnAnswerToItsPrompt)
{
    LineReader r;
    r.sent(QStringLiteral("ty IN.004 -b -k"), 50);
    r.received(QStringLiteral("ty IN.004 -b -k\r\nERROR 3: File not found\r\n: "));
    const auto events = r.takeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].text, QStringLiteral("ERROR 3: File not found\r\n"));
    EXPECT_EQ(r.state(), LineReader::State::InStep);
}

TEST(LineReader, ACopyCutByARestartHoldsTheNoticeForTheCopyFetchedAgain)
{
    LineReader r;
    r.sent(QStringLiteral("ty EGC.003 -b -k"), 72);
    r.received(QStringLiteral("ty EGC.003 -b -k\r\nEGC EGC.003 from LES 112\r\nReceived 26-12-14 10:03\r\n"
                              "#1239-11 NAVAREA I 123Starting application program.\r\n: "));
    r.silence();
    EXPECT_EQ(r.state(), LineReader::State::CopyOwed);
    // The resync line's echo: no text can hold its name, so it ends the wait
    // for the rest.
    r.sent(QStringLiteral("ls Y0TAOZCZ"), -1, true);
    r.received(QStringLiteral("ls Y0TAOZCZ\r\n: "));
    EXPECT_EQ(r.restarts(), 0);
    EXPECT_EQ(r.heldRestarts(), 1);
    EXPECT_EQ(r.state(), LineReader::State::InStep);
    r.takeRestarts();
    // A send went out meanwhile: the transceiver took it after the restart.
    r.sent(QStringLiteral("tx 26121405.out -c 102 -s 0 -t 0 -l 6 -n -v"));
    r.received(QStringLiteral("tx 26121405.out -c 102 -s 0 -t 0 -l 6 -n -v\r\n: "));
    // The copy fetched again, whole: other text where the notice stood.
    const QString text = QStringLiteral("#1239-11 NAVAREA I 123Pilot ordered 0630 Buoy adrift 55N 012E ETA 1400 LT x");
    r.sent(QStringLiteral("ty EGC.003 -b -k"), text.size());
    r.received(QStringLiteral("ty EGC.003 -b -k\r\nEGC EGC.003 from LES 112\r\nReceived 26-12-14 10:03\r\n") + text
               + QStringLiteral("\r\n: "));
    EXPECT_EQ(r.restarts(), 1);
    const auto restarts = r.takeRestarts();
    ASSERT_EQ(restarts.size(), 1u);
    EXPECT_EQ(restarts[0].sentAfter, QStringList {QStringLiteral("26121405.out")});
}

// Two restarts cut the copy: the kept copy ends in both notices, the second
// cut by nothing or cut itself; the whole copy has text where the first
// stood.
TEST(LineReader, ACopyCutByTwoRestartsShowsTheFirstWhereItCut)
{
    const QString text = QStringLiteral("#95129 Buoy adrift 55N 012E Pilot ordered 0630 ETA 1400 LT Regards");
    const QString fetch = QStringLiteral("ty IN.002 -b -k");
    const QString head = QStringLiteral("ty IN.002 -b -k\r\nMessage IN.002 from LES 102\r\nReceived 26-12-14  09:02\r\n");
    for (const QString& tail : {QStringLiteral("Starting application program.\r\nStarting application program.\r\n: "),
                                QStringLiteral("Starting application program.\r\n: Starting applicati")}) {
        LineReader r;
        r.sent(fetch, text.size());
        r.received(head + text.left(20) + tail);
        r.silence();
        r.sent(QStringLiteral("ls Y0TAOZCZ"), -1, true);
        r.received(QStringLiteral("ls Y0TAOZCZ\r\n: "));
        r.sent(fetch, text.size());
        r.received(head + text + QStringLiteral("\r\n: "));
        EXPECT_EQ(r.takeRestarts().size(), 1u) << tail.toStdString();
    }
}

// The copy fetched again holds the words where the cut one had them: they
// are the sender's.
TEST(LineReader, TheCopyFetchedAgainWithTheWordsThereShowsNoRestart)
{
    const QString text = QStringLiteral("Cargo\r\nStarting application program.\r\n: Pilot");
    const QString fetch = QStringLiteral("ty IN.004 -b -k");
    const QString head = QStringLiteral("ty IN.004 -b -k\r\nMessage IN.004 from LES 102\r\nReceived 26-12-14  09:04\r\n");
    LineReader r;
    r.sent(fetch, text.size());
    r.received(head + text.left(38));
    r.silence();
    r.sent(QStringLiteral("ls Y0TAOZCZ"), -1, true);
    r.received(QStringLiteral("ls Y0TAOZCZ\r\n: "));
    r.sent(fetch, text.size());
    r.received(head + text + QStringLiteral("\r\n: "));
    EXPECT_EQ(r.restarts(), 0);
    EXPECT_TRUE(r.takeRestarts().empty());
}

// The resync line's echo ends a copy's owed rest even when it comes in
// pieces: its first bytes are not taken for the rest.
TEST(LineReader, AResyncEchoInPiecesEndsTheOwedRest)
{
    const QString text = QStringLiteral("#4646 Buoy adrift 55N 012E Pilot ordered 0630 ETA 1400 LT Regards");
    const QString fetch = QStringLiteral("ty EGC.005 -b -k");
    const QString head = QStringLiteral("ty EGC.005 -b -k\r\nEGC EGC.005 from LES 112\r\nReceived 26-12-14 10:05\r\n");
    LineReader r;
    r.sent(fetch, text.size());
    r.received(head + text.left(4) + QStringLiteral("Starting application program.\r\n: "));
    r.silence();
    r.sent(QStringLiteral("ls 32LI9KGT"), -1, true);
    r.received(QStringLiteral("ls 32LI"));
    r.received(QStringLiteral("9KGT\r\n: "));
    EXPECT_EQ(r.state(), LineReader::State::InStep);
    r.sent(fetch, text.size());
    r.received(head + text + QStringLiteral("\r\n: "));
    EXPECT_EQ(r.takeRestarts().size(), 1u);
}

// A copy cut in its header owes a rest of no known length; a notice ending a
// line before the header's time stood where no text of the copy can.
TEST(LineReader, ANoticeInTheRestOfACutHeaderIsARestart)
{
    LineReader r;
    r.sent(QStringLiteral("ty IN.006 -b -k"), 40);
    r.received(QStringLiteral("ty IN.006 -b -k\r\nMessage IN.006 from LES 102"));
    r.silence();
    r.received(QStringLiteral("Starting application program.\r\n: "));
    r.sent(QStringLiteral("ls Y0TAOZCZ"), -1, true);
    r.received(QStringLiteral("ls Y0TAOZCZ\r\n: "));
    EXPECT_EQ(r.restarts(), 1);
    EXPECT_EQ(r.heldRestarts(), 0);
    EXPECT_EQ(r.takeRestarts().size(), 1u);
}

// A pause inside a copy whose text holds the notice's words: the rest that
// comes after the silence is still the copy's text, never a restart.
TEST(LineReader, TheRestOfACopyAfterAPauseIsNeverARestart)
{
    const QString text = QStringLiteral("Cargo\r\nStarting application program.\r\nPilot ordered 0630");
    LineReader r;
    r.sent(QStringLiteral("ty IN.002 -b -k"), text.size());
    r.received(QStringLiteral("ty IN.002 -b -k\r\nMessage IN.002 from LES 102\r\nReceived 26-12-14  09:01\r\n")
               + text.left(7));
    r.silence();
    r.sent(QStringLiteral("st -l"));
    r.received(text.mid(7) + QStringLiteral("\r\n: "));
    r.received(QStringLiteral("st -l\r\n: "));
    EXPECT_EQ(r.restarts(), 0);
    EXPECT_EQ(r.state(), LineReader::State::InStep);
}

TEST(LineReader, TextBeforeAnEchoIsUnsolicitedAndTheAnswerStillTheLines)
{
    LineReader r;
    r.sent(QStringLiteral("ls in.*"));
    r.received(QStringLiteral("\x15#ls in.*\r\nDirectory of IN.*\r\n0 file(s), 0 bytes\r\n: "));
    const auto events = r.takeEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, Event::Unsolicited);
    EXPECT_EQ(events[1].kind, Event::Answer);
    EXPECT_EQ(events[1].text, QStringLiteral("Directory of IN.*\r\n0 file(s), 0 bytes\r\n"));
}

// Robustness: any bytes in any pieces end in a state, never a hang or a
// crash, and a port opened again always leaves it out of step.
TEST(LineReader, AnyBytesInAnyPieces)
{
    std::mt19937 rng(77);
    const QString alphabet = QStringLiteral("ty IN.001-bk\r\n: Starting application program.\x15");
    for (int round = 0; round < 500; ++round) {
        LineReader r;
        for (int step = 0; step < 30; ++step) {
            switch (rng() % 5) {
            case 0:
                r.sent(QStringLiteral("ty IN.001 -b -k"), qsizetype(rng() % 40));
                break;
            case 1:
                r.silence();
                break;
            default: {
                QString piece;
                for (int i = int(rng() % 20); i > 0; --i)
                    piece += alphabet[qsizetype(rng() % alphabet.size())];
                r.received(piece);
            }
            }
        }
        r.reopened();
        EXPECT_EQ(r.state(), LineReader::State::OutOfStep);
    }
}

// Bytes that never bring a line end, or a copy's rest awaited for ever,
// are let go: nothing the reader keeps grows without end.
TEST(LineReader, NothingGrowsWithoutEnd)
{
    LineReader r;
    r.sent(QStringLiteral("ty IN.001 -b -k"));
    r.received(QStringLiteral("ty IN.001 -b -k\r\nMessage IN.001 from LES 102"));
    r.silence();
    ASSERT_EQ(r.state(), LineReader::State::CopyOwed);
    for (int i = 0; i < 200; ++i)
        r.received(QString(1000, QLatin1Char('x')));
    EXPECT_NE(r.state(), LineReader::State::CopyOwed);
    for (int i = 0; i < 200; ++i)
        r.received(QString(1000, QLatin1Char('y')));
    r.received(QStringLiteral("\r\n"));
    EXPECT_LE(r.events().size(), LineReader::kKeptEvents);
}

} // namespace
