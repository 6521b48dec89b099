#pragma once
// What the parts of the reply-whole unit share: what the link knows of the
// transceiver's output (in step or not, what it still owes of a copy cut
// short, which copies wait for a second fetch to compare), and the few
// readers of the restart notice and of the queue they all use. Only the
// unit's own files include this (ReplyWhole, OwedRest, Resync, StrayText);
// everyone else goes through ReplyWhole.h.
#include "link/ReplyWhole.h"
#include "link/TypedCopy.h"
#include "link/WholeFields.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace ReplyWhole {

struct State {
    // The link is in step with the transceiver: every answer to the lines
    // sent so far has come and nothing else is on its way, so the next reply
    // begins with the next line's echo. Only the echo of the resync line puts
    // it in step (at start nothing is known of what the transceiver still
    // has to say); anything unexpected puts it out.
    bool inStep = false;
    // The line in flight went out on a link in step.
    bool sentInStep = false;
    // The port was opened again while idle on a link in step (or right
    // after a line's whole answer closed by the prompt alone), and no line
    // went out since; the line in flight is the first one after that.
    bool quietReopen = false;
    bool sentAfterQuietReopen = false;
    // The last text taken was a line's answer (a send line's or any other):
    // its whole echo, closed by the prompt alone, or by the one prompt behind
    // the answer's text (the transceiver had said all it owed before that
    // line); the line in flight is the first one after it.
    bool sendAnsweredAtPrompt = false;
    // The silence ended a line's answer at its whole echo, nothing behind it
    // (its line end maybe cut): the prompt alone coming next closes that
    // answer as sendAnsweredAtPrompt tells, the port opened again between
    // or not.
    bool echoAloneCut = false;
    // The line in flight went out right after such an answer, or right
    // after the notice query's whole answer closed by its prompt.
    bool sentAfterSendAnswer = false;
    // The last text taken was the notice query's answer, its whole echo,
    // its notices and its closing prompt.
    bool noticesAnsweredAtPrompt = false;
    // The last answer taken was closed by the colon of its prompt alone, the
    // silence behind it: the blank may still come, ahead of the next answer.
    bool promptBlankLate = false;
    // The resync in flight went out right after an answer closed by its
    // prompt: the transceiver owed nothing but that resync's answer.
    bool resyncAfterPrompt = false;
    // The line in flight is the resync line; the line that needs the link in
    // step waits at the head of the queue.
    bool resyncInFlight = false;
    QString waitingLine;
    // The last resync line written.
    QString lastResync;
    // What came of that resync's echo before the silence gave it up, at
    // the end of all that came (its head, "ls SU05GW1"): the rest of the
    // echo, however short, comes late ahead of the next answer.
    QString resyncEchoHeadCame;
    // What came of the echo of a line before the silence gave it up, at the
    // end of all that came ("del IN" of "del IN.001"), and that line: the
    // rest of the echo comes late, ahead of the next line's answer.
    QString cutEchoHead;
    QString cutEchoLine;
    // The last resync lines written: no received text holds their names.
    QStringList recentResyncs;
    // The last two lines written that were not empty: the one before and
    // the last one.
    QString lineBefore;
    QString lastLine;
    // The last line whose answer was not taken, and how often in a row.
    QString refusedLine;
    int refusals = 0;
    // The last inbox and EGC listings taken whole: the sizes of the files a
    // fetch asks for.
    QString inboxListing;
    QString egcListing;
    // Each typed file whose copy the transceiver did not plainly end (it held
    // the restart notice, or it was read by one of two echo ends), as it
    // came, with the rest that came after it: taken only when a second fetch
    // gives the same bytes. Kept per file: a copy of another file fetched in
    // between says nothing of this one.
    struct SuspectCopy {
        QString line;
        QString copy;
        // The files whose "tx" line went out since the copy came: a notice
        // it held says nothing of them.
        QStringList sentAfter;
        // It came outside its answer and was dropped: it tells whose a
        // notice was where the next copy goes on otherwise, but a copy
        // agreeing with it is fetched again to compare as before.
        bool outsideAnswer = false;
        // How much of `copy` came as the transceiver closed it at its
        // listed size: what follows is rest taken for it since, whose
        // notices are held on their own.
        qsizetype closedAt = -1;
    };
    QList<SuspectCopy> suspectCopies;
    QString* suspectCopyOf(const QString& line)
    {
        for (SuspectCopy& kept : suspectCopies) {
            if (kept.line == line)
                return &kept.copy;
        }
        return nullptr;
    }
    // A typed file whose copy was cut short (by a pause, or where one of two
    // echo ends made it look whole): what the transceiver still owes of it
    // comes before the echo of any later line, and is that file's text, never
    // a notice, an echo or another line's answer. kOwedUnknown: the copy
    // stopped before its text began, so up to the next echo, or up to its
    // listed size once `owingCopy` (what came of it so far) shows where its
    // text begins.
    QString owingLine;
    qsizetype owed = 0;
    QString owingCopy;
    // What came of that copy after its echo (by its longest reading), the
    // rest taken since included, where known: a restart notice found in the
    // rest stands right behind it.
    QString owedHead;
    // That copy was cut inside its echo (`owedHead` unknown, where its text
    // begins behind that echo not told): all that came of its answer, what
    // came of the echo included, the rest taken since included.
    QString owedAnswer;
    // That copy is the one kept for its file to compare (the copy one of
    // two echo ends made whole): its rest is kept with it. The rest of any
    // other fetch's copy is that copy's alone, never the kept one's.
    bool owingKeptCopy = false;
    // That copy ended in the restart notice's words where the copy kept to
    // compare holds them, read as the message's though a restart right there
    // reads alike. Its rest coming tells: the transceiver typed on past the
    // words, so no restart was there. Owed no more without it, the sends
    // followed are marked as having had a restart read so.
    bool owedPastWordsReadAsText = false;
    // The lines sent since the copy was cut short: the transceiver echoes
    // a line only at its prompt, so text that begins with the echo of one
    // of them holds none of the rest (the copy ended where it stopped).
    QStringList sentWhileOwing;
    // The restart notice (with what followed it) that ended such a copy at
    // the silence: a message may hold the notice right before a pause. It
    // acts at the next echo, unless the file's rest comes first.
    QString pendingNotice;
    // What came of that copy after its echo up to the notice, where known:
    // the whole copy fetched again tells by it whether the notice was there.
    QString pendingHead;
    // Text the silence ended while a rest was owed, reading as the start of
    // the echo of the line then in flight (`heldEchoLine`): which of the two
    // it is, the next text tells.
    QString heldEcho;
    QString heldEchoLine;
    // What a stop left of the echo of a fetch (`cutFetchEchoLine`) glued to
    // noise on its line, too little of it to tell from noise ending in
    // those letters: the rest at the front of the next text tells.
    QString cutFetchEchoHead;
    QString cutFetchEchoLine;
    // The restart notices among the rest taken for a cut copy's, or at the
    // end of a copy the port opened again cut, one per fetch line: each is
    // the transceiver's when the next whole copy of its file does not hold
    // it at that place. Another file's cut copy holding a notice of its own
    // tells nothing of the first one's.
    struct HeldRestNotice {
        QString line;
        // The notice, with what followed it.
        QString notice;
        // How far before the copy's end (its prompt included) the notice
        // stood; -1 when the copy's length was not known.
        qsizetype fromEnd = -1;
        // What came before the notice after the copy's echo, where known:
        // the whole copy that begins so holds the notice right behind it,
        // or not.
        QString head;
        // Where `head` is not known (the copy was cut inside its echo): all
        // that came of the answer before the notice, from its echo on. Bytes
        // are lost on the line, never added, so the whole answer holds it in
        // its order where the notice was the file's words.
        QString answerHead;
        // The files whose "tx" line went out since the notice came: it says
        // nothing of them. (The pump's own list starts again at any later
        // piece of the words, and the whole copy that tells holds them.)
        QStringList sentAfter;
    };
    QList<HeldRestNotice> restNotices;
    // While a held notice acts, the files sent after it.
    QStringList heldNoticeSentAfter;
    // The answer to "st -l" the silence cut inside a notice or its echo,
    // from its echo on (after an echo that lost characters, from the notice
    // it cut on): the transceiver ends that notice, and the rest comes late,
    // before the echo of the next line; joined to it, the answer is read.
    // Kept until text comes (`lateNoticeHead` while that text is taken);
    // text that does not go on with it leaves the notices it ended to act.
    QString noticeHead;
    // When it is what is left of the line written before the query, the
    // queries written then (SendNotices::queriesSent), -1 otherwise: the
    // rest shows whether the last of them ran into that line.
    int noticeHeadQueries = -1;
    QString lateNoticeHead;
    // What is being collected came while no line was in flight.
    bool unasked = false;
    // The last fetches of typed files sent: their echo, wherever it stands
    // in text taken apart from a reply, begins that file's copy.
    QStringList sentFetches;
    // The last lines written right before "st -l": one that lost its line
    // end on the way ran into the query, and the transceiver took the two
    // as one line.
    QStringList linesBeforeQueries;
    // The last send lines not echoed at all: their late echo tells that the
    // transceiver took them. With each, the line written before it: what is
    // left of that line glued before the late echo made the two one line.
    struct UnechoedSend {
        QString line;
        QString lineBefore;
        // What came of its late echo before a stop cut it, while the rest
        // may still come.
        QString cutHead;
    };
    QList<UnechoedSend> unechoedSends;
    // The send whose echo a stop cut, while the rest of that echo may come.
    QString cutSendEcho;
    // What came of that echo before the stop, when it read as the line's start.
    QString cutSendEchoHead;
    // The send line itself.
    QString cutSendEchoLine;
    // The port was opened again while that rest was owed.
    bool cutSendEchoReopened = false;
    // The last typed file that ended at the silence short of its listed
    // size, as it came: the same bytes again end at their prompt.
    QString shortLine;
    QString shortCopy;
    // The last copies taken as their file, one per fetch line, as they came
    // (`raw`, read as `copy` of its `listed` size): a listed file stays as
    // it was, so a restart notice held for a cut copy of it fetched again is
    // told by the copy already taken, as by a whole one that comes later.
    struct TakenCopy {
        QString line;
        QString raw;
        TypedCopies::TypedCopy copy;
        qint32 listed = -1;
        bool holdsNotice = false;
    };
    QList<TakenCopy> takenCopies;
};

State& st();

using WholeFields::kRestartNotice;
inline constexpr qsizetype kOwedUnknown = TypedCopies::kTextNotBegun;

// A prompt on a line of its own: the transceiver is ready for the next line.
// Text such as "Upload timed out: " ends in ": " without being one.
bool endsAtPromptLine(const QString& b);

// Where the restart notice stands in `text` from `from` on; -1 when nowhere.
qsizetype noticeAt(const QString& text, qsizetype from);

// The rows that act on text wherever it stands read `text` (the restart
// notice the transceiver printed); nothing of it changes what the pump does
// next. True when one of them took it.
bool dispatchUnasked(const QString& text);

// The text ends with the notice found at `n`, its line end and prompt (or
// without them).
bool endsAtNotice(const QString& text, qsizetype n);

// What of a typed copy `head` (from the first header line on) stands behind
// its two header lines, found by their line ends: bytes lost inside a header
// line move none of it. Empty when both line ends did not come.
QStringView textBehindHeaderLines(QStringView head);

// The restart notice stands in the typed file's header lines (before its
// text begins, or its text has not begun): it is the transceiver's, no
// sender's.
// Where a line end that lost its CR or LF on a header line may begin the
// text, it does not when the text read so runs past its `listed` size.
bool noticeInHeaders(const QString& buffer, const TypedCopies::TypedCopy& t, qint32 listed);

// `buffer` begins with the echo of `line` cut short and the restart notice
// right behind the cut: the transceiver restarted while echoing it, and the
// notice (no file's text) acts. True when it did.
bool restartCutTheEcho(const QString& buffer, const QString& line);

// The echo of `line` at `at` in `text` has noise on the line glued before
// it: other text with no line end of its own (no copy, no answer ends so)
// from the start of `text` or right behind a prompt.
bool echoBehindNoiseAt(QStringView text, qsizetype at, const QString& line);
// Holds the restart notice `notice` (with what followed it) found in a copy
// of the fetch `line` until the next whole copy of that file tells whether
// it was the transceiver's (`fromEnd`, `head`: see State::HeldRestNotice);
// it takes the place of one held for the same fetch line.
// Meanwhile the order of the naming notices tells nothing of the sends still
// waiting for theirs: the restart may have cleared them. Where the copy kept
// to compare from an earlier fetch of that file already tells, the notice
// acts at once instead, and true is returned.
// `answerHead`: see State::HeldRestNotice.
bool holdRestNotice(const QString& line, const QString& notice, qsizetype fromEnd, const QString& head = QString(),
                    const QString& answerHead = QString());

// Keeps `copy` as the copy of the fetch `line` the next fetch of it is
// compared with, in place of one kept for it before; `sentAfter`: the sends
// already made after that copy came; `closedAt`: where the transceiver
// closed it, when rest taken since follows (else its whole size).
void keepSuspectCopy(const QString& line, const QString& copy, const QStringList& sentAfter = {},
                     bool outsideAnswer = false, qsizetype closedAt = -1);
// The copy kept for the fetch `line`, taken out, if one is kept.
std::optional<State::SuspectCopy> takeSuspectCopy(const QString& line);

// Takes the first queued line equal to `line` out of the queue.
void removeQueuedLine(const QString& line);

// A line that needs the link in step is left for the next poll that asks
// for it: the transceiver keeps what it would have answered. A deletion of
// the same typed file queued behind it goes too (a waiting report is typed,
// then deleted): what was neither stored nor printed is not deleted.
void leaveForNextPoll(const QString& line);

// The answer to `line` that a cut leaves unread goes, the link out of step:
// refused where the line needs the step, else only logged with `why`.
void dropCutAnswer(QString& buffer, const QString& line, const QString& why);
// The length of the echo of `line` at the start of `text` when it lost its
// line end (something else follows it on its line); else 0.
qsizetype echoWithoutLineEnd(const QString& text, const QString& line);
// `text` is a prompt alone (": " or the upload's "> "), line ends around it.
bool isBarePrompt(const QString& text);

// The notice found in `text` at `at` acts, with what the transceiver said
// after it.
void noticeActs(const QString& text, qsizetype at);

// The echo of the line in flight at the start of the buffer, `length`
// characters long, is written as the line was sent.
void takeEchoAtStart(QString& buffer, const QString& line, qsizetype length);
// The answer to `line` is refused (`what` says why), and the line asked
// again after the resync where it needs the link in step.
void refuseAnswer(const QString& line, const QString& what);
// What came after a whole reply: the transceiver speaking unasked.
void takeRunOn(const QString& rest);
// A reply to `line` was taken: it is refused no longer.
void clearRefusal(const QString& line);

// The answer to a fetch of a listed file (TypedFileAnswer.cpp): the copy
// `t` reads, taken only when the transceiver ended it at its `listed` size.
Taken takeTypedFile(QString& buffer, const Collected& c, const TypedCopies::TypedCopy& t, qint32 listed);
// The whole copy `raw` of the fetch `line`, wherever it came, tells the
// restart notices held for that fetch whether they were the transceiver's
// (`holdsNotice`: it holds the notice's words itself; `agreed`: an earlier
// fetch's copy kept to compare is the same).
void tellHeldNotices(const QString& raw, const QString& line, const TypedCopies::TypedCopy& t, qint32 listed,
                     bool holdsNotice, bool agreed);
// The copy `raw` of the fetch `line` (read as `t`, its `listed` text closed
// by the transceiver; `holdsNotice`: the restart notice's words stand in it)
// was taken as the file (TakenCopies.cpp).
void rememberTakenCopy(const QString& raw, const QString& line, const TypedCopies::TypedCopy& t, qint32 listed,
                       bool holdsNotice);
// The restart notices held for the fetch `line` are told by the copy of its
// file already taken, where that copy begins as each cut one did.
void takenCopyTellsHeldNotices(const QString& line);
// The whole copy `raw` of the fetch `line` (read as `t`) came outside its
// answer (late, or behind other text) and holds the restart notice's words
// in its text: kept to compare with the next fetch of the file, as a copy
// taken as the answer is.
void keepStrayCopyHoldingNotice(const QString& raw, const QString& line, const TypedCopies::TypedCopy& t);

// The restart notice at the end of a typed copy (CopyNotices.cpp).
// The copy of `line` fetched again to compare holds the notice's words at
// `n` as the one before did, with the same bytes before them and, where a
// line end came behind them, a line end behind them too: they may be the
// message's own.
bool suspectCopyHoldsNoticeAt(const QString& buffer, const QString& line, qsizetype n);
// The notice at `n` ended a copy cut short: held until the whole copy
// fetched again tells whether it was the transceiver's. True when held.
bool noticeEndsCutCopy(const QString& buffer, const QString& line, qsizetype n);
// Where the copy begins behind a fetch echo that lost characters; -1 when
// the answer does not read so. `echoAt`, when given: where what is left of
// the echo begins, behind any noise glued before it.
qsizetype copyBehindShortenedEcho(const QString& buffer, const QString& line, qsizetype* echoAt = nullptr);
// Such a copy ends at the restart notice, which then acts or is held.
bool noticeEndsCopyBehindShortenedEcho(const QString& buffer, const QString& line);
// The restart notice stands where the first header line of the copy behind
// the echo ending at `echoEnd` would, and ends the answer: it acts and the
// copy is asked again. True when read so.
bool restartBeforeTheCopyBegan(QString& buffer, const QString& line, qsizetype echoEnd);

// The answers to the notice query whose echo did not come as sent
// (NoticeQueryEchoes.cpp).
bool isNoticeQuery(const QString& line);
// Its echo at `at` glued to the line written before it, the prompt alone
// (or "File not found") after it: the transceiver took the two as one line.
bool ranIntoLineBefore(const QString& buffer, qsizetype at, const QString& line);
// The echo of the notice query written last, cut by a stop inside its line
// and held (`lateNoticeHead`), goes on in `buffer` on that line, and the two
// read as the query's echo glued to the line written before it, the prompt
// alone after it ("st" then " st -l" CR CR LF ": "): what came before the
// stop was what is left of that line, as when the two come whole
// (ranIntoLineBefore). The transceiver never answered the query, so no
// naming notice was lost with it. True when `buffer` was taken so.
bool takeHeldEchoRanIntoLineBefore(QString& buffer);
// The answer to the notice query `line` the silence ended: the silence cut
// it inside its echo or right after it (echoCutBySilence), or before it began
// (holdLineBeforeCutByAStop). Held for its rest as noticeHead; true when it
// was.
bool holdEchoCutBySilence(QString& buffer, const QString& line);
// The answer to the notice query `line` the silence ended (the port opened
// again meanwhile: `reopened`) holds only what is left of the line written
// before it, from its start, the query's echo not begun: the stop is inside
// that line, and its rest tells whether the query ran into it
// (queryRanIntoHeldHead). Bytes are never added, so a rest that goes on with
// that very line lost nothing of it to a reopen. Holds it as the query's
// answer cut; true when it did.
bool holdLineBeforeCutByAStop(QString& buffer, const QString& line, bool reopened);
// `head`, held when the silence cut the answer to "st -l", is what is left
// of a line written right before a query, on one line; `text` goes on with
// that line, the query's echo glued to it and the prompt alone behind (or
// "File not found"): the stop was inside the one line the transceiver took
// the two for, whatever the link wrote meanwhile (a resync after the port
// opened again), and it never answered the query. Where that prompt ends in
// `text`; -1 when the two do not read so.
qsizetype queryRanIntoHeldHead(const QString& head, QStringView text);
// The resync line written lately whose echo stands at `at` in `text`; null
// when none does. A resync's name is drawn at random after all before it
// was written: no received text holds its echo by chance.
const QString* resyncEchoedAt(QStringView text, qsizetype at);
// Its echo at `at` glued to a fetch written before it, or to the line
// before it glued in turn to such a fetch: the transceiver took them as
// that fetch.
bool ranIntoFetchBefore(const QString& buffer, qsizetype at);
// What stands on its line before `at` (behind a prompt, if one) is the
// start of `before`, which lost its end on the way: where it begins; -1
// when it is not.
qsizetype whatIsLeftOfBefore(QStringView text, qsizetype at, const QString& before);
// The echo of the notice query `line` at `at` in late text stands glued to
// what is left of a line written right before a query (linesBeforeQueries),
// the prompt right behind it (or "File not found" before it): the
// transceiver took the two as one line, and never answered the query.
bool ranIntoLineSentBeforeAQuery(QStringView text, qsizetype at, const QString& line);
// `text` is `line` that lost characters on the way, in their order.
bool isShortenedLine(QStringView text, QStringView line);

// `buffer` begins with the echo of `line` that lost characters on the way
// in, at least half of the line left, on a line of its own.
bool startsWithShortenedEcho(const QString& buffer, const QString& line);
// `buffer` begins with the head of the echo of `line` (at least half of it)
// that the transceiver's restart notice cut.
bool startsWithEchoCutByRestart(const QString& buffer, const QString& line);
// `buffer` is what is left of the echo of `line` (at least half of it) on
// a line of its own, the prompt alone behind it: the whole answer.
bool shortenedEchoClosedByItsPrompt(const QString& buffer, const QString& line);
// What stands behind the prompt closing the rest of an answer to "st -l"
// begins the answer to `line` without its whole echo right there: what is
// left of that echo, the whole echo ended by its LF alone, or the whole
// echo behind lines printed unasked.
bool answerOfLineInFlightBehind(const QString& buffer, const QString& line);
// The rest of an answer to "st -l" a stop cut (`head` held), closed by its
// prompt at `end` with nothing behind it, the query's whole echo in the two
// joined: the answer to the line in flight is still to come.
bool noticeAnswerRestAlone(const QString& head, const QString& buffer, qsizetype end);
// Where the last echo of `line` in `buffer` with noise glued before it
// begins, or the notice query's echo glued behind the late answer of a line
// given up on that lost its end; -1 when none stands so.
qsizetype echoBehindNoise(const QString& buffer, const QString& line);
// Notes what came of the answer to `c.line` the silence ended inside its
// echo, and forgets it once neither the line in flight nor the one written
// before it is that line.
void noteEchoCutBySilence(const QString& buffer, const Collected& c);
// The late echo of the line written before the one in flight as it comes
// behind what came of it before it was given up (a send's echo a stop cut,
// or any line's echo the silence cut): its rest alone.
QString lateEchoOfLineBefore();
// The late echo of the resync given up on right before the line in flight
// (whole, or its rest), closed by its prompt, at the start of `buffer`:
// where what follows begins, else 0.
qsizetype lateResyncAnswerAhead(const QString& buffer);
// Notices at the start of `buffer` (behind what is left of the line end of
// an echo before them), closed by their prompt, the whole echo of the
// notice query `line` right behind it: where that echo begins, else 0.
qsizetype lateNoticesAheadOfEcho(const QString& buffer, const QString& line);
// Late whole answers to "st -l" ahead of the one in flight go as late
// answers, in their order, and so do notices ahead of its whole echo.
void takeLateNoticeAnswersAhead(QString& buffer, const QString& line);
// Where the notices begin behind an echo that lost characters; -1 when the
// answer does not read so.
qsizetype noticesAfterShortenedEcho(const QString& buffer, const QString& line);
// Where the notices begin behind a first notice that lost its head; -1 when
// the answer does not read so.
qsizetype noticesBehindALostHead(const QString& buffer, const QString& line);
// The length of an echo that lost characters of its own, with its line end,
// an INFO notice after it; else 0.
qsizetype shortenedEchoWithItsLineEnd(const QString& buffer, const QString& line);
// The length of the notice query's echo, cut short or short of its line
// end, a notice's head glued behind it; else 0.
qsizetype echoGluedToNoticeHead(const QString& buffer, const QString& line);
// Where such an echo begins behind lines the transceiver printed before it,
// each ended by its CR LF; else 0.
qsizetype shortenedEchoBehindLinesOfItsOwn(const QString& buffer, const QString& line);
// What came of an echo that lost its line end with the head of the notice
// after it; else 0.
qsizetype echoLostWithNoticeHead(const QString& buffer, const QString& line);
// Takes noise glued before the whole echo that lost its line end with the
// head of the notice after it apart from the answer, if any stands so.
void takeNoiseBeforeEchoThatLostItsLineEnd(QString& buffer, const QString& line);
// Where the LF left of an echo lost with the CR of its line end (all of it
// but its head, or all), a notice behind it, the answer closed by its
// prompt, ends; else 0.
qsizetype echoLostUpToItsLf(const QString& buffer, const QString& line);
// `text` from `at` on is the whole echo of `line` alone on its line (blanks
// around it), its line end a LF alone, its CR lost on the way: where that
// LF stands, else -1.
qsizetype echoEndedByLfAlone(QStringView text, qsizetype at, const QString& line);
// `text` begins with the head of one of the transceiver's notices.
bool startsWithNoticeHead(QStringView text);
// Where the line ends (CRs and LFs) that begin `text` at `at` end.
qsizetype pastLineEnds(QStringView text, qsizetype at = 0);
// `text` is an answer to "st -l" whose echo was lost whole, with its line
// end or all but that line end, a notice first, closed by its prompt.
bool beginsAnswerWhoseEchoWasLost(QStringView text);
// The echo lost whole with the head of the first notice, on a link that owed
// nothing before, the answer closed by its prompt.
bool echoLostWholeWithNoticeHead(const QString& buffer, const QString& line);
// The late answer of the line written right before "st -l" (given up on),
// its whole echo closed by its prompt alone, begins `buffer` (up to
// `lateAnswer`, its prompt behind), the query's answer behind it with its
// echo lost whole: the line in flight counts as sent in step. True when so.
bool inStepBehindLateAnswer(const QString& buffer, qsizetype lateAnswer, const QString& line);
// An answer to "st -l" that reads as the query's from its start, closed by
// its prompt, all of it read before the port was opened again: the reopen
// lost nothing of it.
bool noticeAnswerClosedBeforeReopen(const QString& buffer, const QString& line);
// Where the silence cut the answer inside its echo or right after it; -1
// when it did not.
qsizetype echoCutBySilence(const QString& buffer, const QString& line);
// Reads the notices behind an echo cut short; false when the answer does not
// read so.
bool takeNoticesAfterCutEcho(QString& buffer, const Collected& c);
// The answer to the line in flight, ended by the silence, closed by the
// colon of its prompt on a line of its own: the blank added as if it had
// come (it may come late, ahead of the next answer). True when so.
bool closedAtPromptColon(QString& buffer, const Collected& c, qsizetype echoEnd);
// The blank of the last prompt, late, at the start of the next answer: it
// is that prompt's, and taken off.
void takeLatePromptBlank(QString& buffer);

} // namespace ReplyWhole
