#include "link/ReplyWhole.h"

#include "core/Logs.h"
#include "link/CInfo.h"
#include "link/LinkState.h"
#include "link/OwedRest.h"
#include "link/ReplyDispatch.h"
#include "link/ReplyEcho.h"
#include "link/ReplyText.h"
#include "link/ReplyWholeState.h"
#include "link/Resync.h"
#include "link/SendNotices.h"
#include "link/StrayText.h"
#include "link/TypedCopy.h"

#include <QList>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStringList>

#include <algorithm>
#include <optional>
#include <utility>

namespace ReplyWhole {

using TypedCopies::TypedCopy;

State& st()
{
    static State s;
    return s;
}

bool endsAtPromptLine(const QString& b)
{
    return b == QLatin1String(": ") || b == QLatin1String("> ") || b.endsWith(QLatin1String("\r\n: "))
        || b.endsWith(QLatin1String("\r\n> "));
}

qsizetype noticeAt(const QString& text, qsizetype from)
{
    return text.indexOf(kRestartNotice, from, Qt::CaseInsensitive);
}

bool dispatchUnasked(const QString& text)
{
    if (text.isEmpty())
        return false;
    const int state = Module1::gLinkState;
    bool taken = false;
    try {
        taken = ReplyDispatch::DispatchUnasked(text);
    } catch (...) {
        // As with any reply: a parser failure never stops the pump.
    }
    Module1::gLinkState = state;
    return taken;
}

bool echoBehindNoiseAt(QStringView text, qsizetype at, const QString& line)
{
    if (at <= 0 || ReplyEcho::echoLengthAt(text, at, line) == 0)
        return false;
    const qsizetype lineStart = ReplyEcho::lineStartBefore(text, at);
    const QStringView before = text.mid(lineStart, at - lineStart);
    return lineStart == 0 || before.startsWith(QLatin1String(": ")) || before.startsWith(QLatin1String("> "));
}

void removeQueuedLine(const QString& line)
{
    const QString queued = line + QLatin1String("\r\n");
    QString& queue = Module1::gCommandQueue;
    for (qsizetype at = queue.indexOf(queued, 0, Qt::CaseInsensitive); at >= 0;
         at = queue.indexOf(queued, at + 1, Qt::CaseInsensitive)) {
        if (at == 0 || queue.at(at - 1) == QLatin1Char('\n')) {
            Module1::gCommandQueueBusy = true;
            queue.remove(at, queued.size());
            Module1::gCommandQueueBusy = false;
            return;
        }
    }
}

void leaveForNextPoll(const QString& line)
{
    if (!ReplyEcho::isTypedFile(line))
        return;
    const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.size() >= 2)
        removeQueuedLine(QStringLiteral("del ") + words.at(1));
}

namespace {

// How often in a row a line whose answer was not taken is sent again; after
// that it waits for the next poll that asks for it.
constexpr int kMaxResends = 2;

using TypedCopies::egcSize;
using TypedCopies::hasListedSize;
using TypedCopies::inboxSize;
using TypedCopies::isListedFetch;
using TypedCopies::isNoFileAnswer;
using TypedCopies::typedCopy;

const QString kCrLf = QStringLiteral("\r\n");

} // namespace

// The notice found in `text` at `at` acts, with what the transceiver said
// after it.
void noticeActs(const QString& text, qsizetype at)
{
    dispatchUnasked(text.mid(at));
}

// The echo of the line in flight at the start of the buffer, `length`
// characters long, is written as the line was sent: every row reads an echo
// as the line and CR LF.
void takeEchoAtStart(QString& buffer, const QString& line, qsizetype length)
{
    buffer.replace(0, length, line + QLatin1String("\r\n"));
}

// The answer to a line that needs the link in step was not taken (`what`:
// something else came before its echo, nothing came, or it came cut short):
// the line goes back to the head of the queue, so the resync goes out first
// and the line after it. A line refused kMaxResends times in a row is left
// for the next poll.
void refuseAnswer(const QString& line, const QString& what)
{
    State& s = st();
    s.inStep = false;
    if (line == s.refusedLine) {
        ++s.refusals;
    } else {
        s.refusedLine = line;
        s.refusals = 1;
    }
    const bool again = s.refusals <= kMaxResends;
    Module1::gErrorLog->AddLine(what
                                + (again ? QStringLiteral(": asked again once the link is back in step")
                                         : QStringLiteral(": left for the next poll")));
    if (!again) {
        s.refusedLine.clear();
        s.refusals = 0;
        leaveForNextPoll(line);
        return;
    }
    Module1::gCommandQueueBusy = true;
    Module1::gCommandQueue.prepend(line + QLatin1String("\r\n"));
    Module1::gCommandQueueBusy = false;
}

// Something else came before the echo of the line, or nothing came: what
// came is stray text.
static void refuseAnswer(QString& buffer, const QString& line)
{
    const QString what = buffer.isEmpty()
                             ? QStringLiteral("No answer to \"%1\"").arg(line)
                             : QStringLiteral("Answer to \"%1\" not taken, other text came before its echo").arg(line);
    takeStray(buffer);
    buffer.clear();
    refuseAnswer(line, what);
}

// The answer began with its echo but did not come whole: no row reads it.
// A line that needs the link in step is asked again; any other waits for
// whoever asks for it next.
void dropCutAnswer(QString& buffer, const QString& line, const QString& why)
{
    st().inStep = false;
    buffer.clear();
    const QString what = QStringLiteral("Answer to \"%1\" %2").arg(line, why);
    if (ReplyEcho::needsStep(line))
        refuseAnswer(line, what);
    else
        Module1::gErrorLog->AddLine(what + QStringLiteral(": not read"));
}

// What came after a whole reply: the transceiver speaking unasked.
void takeRunOn(const QString& rest)
{
    if (!rest.isEmpty())
        takeStray(rest);
}

void clearRefusal(const QString& line)
{
    State& s = st();
    if (line == s.refusedLine) {
        s.refusedLine.clear();
        s.refusals = 0;
    }
}

namespace {

// A listing whole and taken: the sizes of the files the fetches after it
// ask for.
void noteListing(const QString& line, const QString& reply)
{
    State& s = st();
    const QString command = line.trimmed();
    if (command.compare(QLatin1String("ls in.*"), Qt::CaseInsensitive) == 0)
        s.inboxListing = reply;
    else if (command.compare(QLatin1String("ls egc.*"), Qt::CaseInsensitive) == 0)
        s.egcListing = reply;
}

// The text ends with the restart notice and a line end.
bool endsAtRestartNotice(const QString& text)
{
    QStringView t(text);
    if (!t.endsWith(QLatin1Char('\r')) && !t.endsWith(QLatin1Char('\n')))
        return false;
    while (t.endsWith(QLatin1Char('\r')) || t.endsWith(QLatin1Char('\n')))
        t.chop(1);
    return t.endsWith(kRestartNotice, Qt::CaseInsensitive);
}

// The text begins as the answer to a line whose answer decides what is
// stored (a typed file, a listing or log of the transfers): only that line,
// sent on a link in step, may have it; no other line in flight and no
// unsolicited text does.
bool answersLineThatNeedsStep(const QString& text)
{
    const qsizetype cr = text.indexOf(QLatin1Char('\r'));
    return ReplyEcho::needsStep(QStringView(text).left(cr < 0 ? text.size() : cr));
}

// The whole echo of `line` on a line of its own behind other text, its
// line end a LF alone (its CR lost on the way) with a notice right behind
// it ("NCS 344 in view" CR LF "st -l" LF "INFO 141: "): where that LF
// stands, else 0.
qsizetype echoLfBehindLineOfItsOwn(const QString& text, const QString& line)
{
    for (qsizetype at = text.indexOf(QLatin1Char('\n')) + 1; at > 0; at = text.indexOf(QLatin1Char('\n'), at) + 1) {
        if (const qsizetype lf = echoEndedByLfAlone(text, at, line);
            lf > 0 && startsWithNoticeHead(QStringView(text).mid(lf + 1)))
            return lf;
    }
    return 0;
}

} // namespace

// The whole echo of `line` at the start of `text` (with any blanks) and no
// line end after it, other text following at once: its length, else 0.
qsizetype echoWithoutLineEnd(const QString& text, const QString& line)
{
    QStringView core(line);
    while (core.endsWith(QLatin1Char(' ')))
        core.chop(1);
    if (core.isEmpty() || !text.startsWith(core))
        return 0;
    qsizetype end = core.size();
    while (end < text.size() && text.at(end) == QLatin1Char(' '))
        ++end;
    return end < text.size() && text.at(end) != QLatin1Char('\r') && text.at(end) != QLatin1Char('\n') ? end : 0;
}

// Only a prompt, with line ends and blanks: what the transceiver answers an
// empty line.
bool isBarePrompt(const QString& text)
{
    return ReplyEcho::isPromptAlone(text, true);
}

namespace {

// The answer to a line with no echo to check: unsolicited text, an upload's
// closing reply, the answer to an empty line. Only a bare prompt (with line
// ends, and the blanks an echo of the empty line may carry) after an empty
// line, or an upload's closing reply, leaves the link in step. Text that
// came with no line in flight answers no command: only the rows that act on
// text wherever it stands read it. `restClosed` as takeOwedRestAlone tells.
Taken takeReplyWithoutEcho(QString& buffer, const Collected& c, bool& restClosed)
{
    State& s = st();
    if (c.closingReply) {
        if (!answersLineThatNeedsStep(buffer))
            return Taken::Reply;
    } else if (!s.lateNoticeHead.isEmpty() && isBarePrompt(buffer)) {
        // The rest of an answer to "st -l" the silence cut inside the line
        // end of its last notice: the prompt closes that answer, and the
        // notices it ended act.
        s.inStep = false;
        takeStray(buffer);
        buffer.clear();
        return Taken::Done;
    } else {
        if (isBarePrompt(buffer) && !s.unasked) {
            // The empty line's own answer: what the transceiver still owed
            // of a copy cut short came before it, or is not coming.
            owedRestEnds();
        } else {
            // The rest of a copy cut short, however it ends, is that file's
            // text.
            buffer = takeOwedRestAlone(buffer, restClosed);
        }
        if (buffer.isEmpty() || isBarePrompt(buffer)) {
            if (buffer.isEmpty())
                s.inStep = false;
            buffer.clear();
            return Taken::Done;
        }
        s.inStep = false;
    }
    // Late answers closed by their prompts ahead of the notices' answer
    // whose echo lost characters ("stl"): read apart, so its notices act.
    takeStrayByPrompt(buffer);
    buffer.clear();
    return Taken::Done;
}

// The answer to a line other than a typed file, its echo at the start as
// sent. The restart notice in it acts; a reply the notice cut (it did not
// end at a prompt before it) is not read, and neither is one that silence
// cut (more than its echo alone, and no prompt).
Taken takeAnswer(QString& buffer, const Collected& c)
{
    State& s = st();
    const QString& line = c.line;
    const qsizetype echoEnd = line.size() + 2;
    // The notices' reply is a list of the transceiver's own lines, each read
    // by itself: a restart among them cuts none, and its notice is read there.
    const bool noticeList = isNoticeQuery(line);
    if (!ReplyEcho::isTypedFile(line) && !noticeList) {
        if (qsizetype n = noticeAt(buffer, echoEnd); n >= 0) {
            if (n >= echoEnd + 2 && QStringView(buffer).mid(n - 2, 2) == kCrLf)
                n -= 2;
            noticeActs(buffer, n);
            if (!ReplyEcho::endsAtPrompt(QStringView(buffer).left(n))) {
                dropCutAnswer(buffer, line, QStringLiteral("cut short by a restart of the transceiver"));
                return Taken::Done;
            }
            buffer.truncate(n);
        }
    }
    // Closed by the colon of its prompt on a line of its own, only the blank
    // behind it missing, the answer is whole: the transceiver closed it there.
    const bool closedAtColon = closedAtPromptColon(buffer, c, echoEnd);
    if (c.endedBySilence && buffer.size() > echoEnd && !ReplyEcho::endsAtPrompt(buffer)) {
        // A notice query's answer is read whole once its rest comes; the
        // notices the transceiver ended act even if it does not.
        if (noticeList) {
            if (buffer.indexOf(QLatin1String("\r\n:"), line.size()) >= 0)
                readEndedNotices(buffer.mid(line.size()), true);
            else if (buffer.endsWith(QLatin1String("\r\n ")))
                // The closing prompt lost its colon: its blank is left.
                readEndedNotices(buffer.mid(line.size()).chopped(1) + QLatin1String(": "), true);
            else
                s.noticeHead = buffer;
        }
        dropCutAnswer(buffer, line, QStringLiteral("cut short by silence"));
        return Taken::Done;
    }
    if (c.endedBySilence && !closedAtColon)
        s.inStep = false;
    s.sendAnsweredAtPrompt = QStringView(buffer).mid(echoEnd) == QLatin1String(": ")
        || (!c.endedBySilence && ReplyEcho::wholeAnswerClosedByItsPrompt(buffer, line));
    s.echoAloneCut = c.endedBySilence && buffer.size() == echoEnd;
    s.noticesAnsweredAtPrompt = noticeList && (!c.endedBySilence || closedAtColon) && ReplyEcho::endsAtPrompt(buffer);
    clearRefusal(line);
    noteListing(line, buffer);
    return Taken::Reply;
}

} // namespace

bool isComplete(const QString& buffer, bool quiet, const Collected& c)
{
    // The answer to an upload is short and ends the transfer: it is taken
    // when its prompt arrives, not a quiet tick later, so the next line
    // follows the transceiver's prompt at once.
    if (!quiet)
        return c.closingReply && endsAtPromptLine(buffer);
    if (buffer.size() < 4)
        return false;
    // The echo of an upload's line: the transceiver now waits for the text.
    // Late behind another line, it ends nothing.
    if (buffer.startsWith(QLatin1String("tr ")) && c.line.startsWith(QLatin1String("tr ")))
        return true;
    if (st().resyncInFlight && typedFileUnderResyncEchoShort(buffer, c.line))
        return false;
    if (st().resyncInFlight && resyncAnswered(buffer, c.line))
        return true;
    const qint32 listed = listedSize(c.line);
    const std::optional<TypedCopy> t = typedCopy(buffer, c.line, listed);
    // The restart notice ends what the transceiver was saying, with its
    // prompt or without: it acts now, not at the silence. In a typed file
    // only when it cut the header lines: the text may hold it before a
    // pause.
    if (endsAtRestartNotice(buffer) && (!ReplyEcho::isTypedFile(c.line) || (t && noticeInHeaders(buffer, *t, listed))))
        return true;
    if (!ReplyEcho::endsAtPrompt(buffer))
        return false;
    if (!t || isNoFileAnswer(buffer, t->echoLength) || hasListedSize(buffer, *t, listed) || noticeInHeaders(buffer, *t, listed))
        return true;
    const State& s = st();
    return c.line == s.shortLine && buffer == s.shortCopy;
}

bool endsAtPrompt(const QString& buffer)
{
    return ReplyEcho::endsAtPrompt(buffer);
}

bool cutShortAtPrompt(const QString& buffer, const Collected& c)
{
    if (st().resyncInFlight && typedFileUnderResyncEchoShort(buffer, c.line))
        return ReplyEcho::endsAtPrompt(buffer);
    const qint32 listed = listedSize(c.line);
    const std::optional<TypedCopy> t = typedCopy(buffer, c.line, listed);
    return t && !isNoFileAnswer(buffer, t->echoLength) && !hasListedSize(buffer, *t, listed)
        && ReplyEcho::endsAtPrompt(buffer);
}

qint32 listedSize(const QString& line)
{
    QString kind;
    QString number;
    if (!isListedFetch(line, &kind, &number))
        return -1;
    const State& s = st();
    return kind == QLatin1String("IN") ? inboxSize(s.inboxListing, number) : egcSize(s.egcListing, number);
}

void sent(const QString& line)
{
    State& s = st();
    s.sentInStep = s.inStep;
    if (!line.isEmpty())
        s.resyncAfterPrompt = s.resyncInFlight && (s.sendAnsweredAtPrompt || s.noticesAnsweredAtPrompt);
    if (s.resyncInFlight && !line.isEmpty()) {
        constexpr qsizetype kResyncsKept = 8;
        s.lastResync = line;
        s.recentResyncs.append(line);
        if (s.recentResyncs.size() > kResyncsKept)
            s.recentResyncs.removeFirst();
    }
    if (!line.isEmpty()) {
        s.sentAfterQuietReopen = std::exchange(s.quietReopen, false);
        // The notice query's whole answer closed by its prompt tells as
        // much: the transceiver printed it at its prompt and closed it there.
        s.sentAfterSendAnswer = std::exchange(s.sendAnsweredAtPrompt, false) || s.noticesAnsweredAtPrompt;
    }
    s.unasked = false;
    if (s.owed > 0 && !line.isEmpty() && !s.sentWhileOwing.contains(line)) {
        constexpr qsizetype kLinesKept = 8;
        s.sentWhileOwing.append(line);
        if (s.sentWhileOwing.size() > kLinesKept)
            s.sentWhileOwing.removeFirst();
    }
    // Empty lines (idle ticks write none) are left out: an echo of two
    // lines run together shows the words of both and nothing between.
    if (!line.isEmpty())
        s.lineBefore = std::exchange(s.lastLine, line);
    if (isNoticeQuery(line) && !s.lineBefore.isEmpty() && !isNoticeQuery(s.lineBefore)
        && !s.linesBeforeQueries.contains(s.lineBefore)) {
        constexpr qsizetype kLinesKept = 8;
        s.linesBeforeQueries.append(s.lineBefore);
        if (s.linesBeforeQueries.size() > kLinesKept)
            s.linesBeforeQueries.removeFirst();
    }
    if (const QString file = s.restNotices.isEmpty() && s.suspectCopies.isEmpty()
                                 ? QString()
                                 : ReplyEcho::transmittedFileOf(line);
        !file.isEmpty()) {
        const auto noteSend = [&file](QStringList& sentAfter) {
            if (sentAfter.contains(file, Qt::CaseInsensitive))
                return;
            // Only the latest sends matter: a notice held that long is rare.
            constexpr qsizetype kSendsKept = 100;
            sentAfter.append(file);
            if (sentAfter.size() > kSendsKept)
                sentAfter.removeFirst();
        };
        for (State::HeldRestNotice& held : s.restNotices)
            noteSend(held.sentAfter);
        for (State::SuspectCopy& kept : s.suspectCopies)
            noteSend(kept.sentAfter);
    }
    if (ReplyEcho::isTypedFile(line) && !s.sentFetches.contains(line)) {
        constexpr qsizetype kFetchesKept = 8;
        s.sentFetches.append(line);
        if (s.sentFetches.size() > kFetchesKept)
            s.sentFetches.removeFirst();
    }
}

// Puts the link back in step with the transceiver: the buffer keeps the
// reply to the line in flight, which begins with that line's echo (the
// transceiver echoes every line). A line whose answer decides what is stored
// takes only a reply that begins with its echo on a link that was in step
// when it was sent; anything else is refused and the line asked again after
// the resync. For other lines, what arrived before an echo that stands right
// behind a prompt is taken apart from it (takeStray), and so is the answer
// to a line that needs the link in step that is not the line in flight.
Taken take(QString& buffer, const Collected& c)
{
    State& s = st();
    const bool answeredAtPrompt = std::exchange(s.sendAnsweredAtPrompt, false);
    const bool echoAloneBefore = std::exchange(s.echoAloneCut, false);
    noteEchoCutBySilence(buffer, c);
    s.noticesAnsweredAtPrompt = false;
    takeLatePromptBlank(buffer);
    buffer = joinHeldEcho(buffer);
    // The rest of an answer to "st -l" the silence cut comes before
    // anything else: only the next text may hold it.
    s.lateNoticeHead = std::exchange(s.noticeHead, QString());
    if (c.line.isEmpty() && !buffer.isEmpty() && takeHeldEchoRanIntoLineBefore(buffer))
        return Taken::Done;
    if (!s.lateNoticeHead.isEmpty() && !buffer.isEmpty()) {
        if (!c.line.isEmpty()
            && (ReplyEcho::echoLengthAt(buffer, 0, c.line) > 0 || startsWithShortenedEcho(buffer, c.line)))
            noticeHeadClosed(std::exchange(s.lateNoticeHead, QString()));
        else if (!continuesNoticeAnswer(s.lateNoticeHead, buffer))
            noticeHeadLost(std::exchange(s.lateNoticeHead, QString()));
    }
    // What goes on with that answer, up to the prompt that closes it, is its
    // rest: read with it as a late answer, never as the answer of the notice
    // query in flight (whose echo the rest's line end would seem to be), nor
    // left in front of what is left of the echo of the line in flight that
    // lost bytes on the way or was cut by the transceiver's restart, or of
    // its whole echo behind lines printed unasked (no echo right behind the
    // prompt tells where the rest ends), nor taken for the answer of the line
    // in flight when nothing came behind it yet.
    if (!s.lateNoticeHead.isEmpty()) {
        qsizetype end = -1;
        if (const qsizetype close = buffer.indexOf(QLatin1String("\r\n:")); close >= 0) {
            end = close + 3;
            if (end < buffer.size() && buffer.at(end) == QLatin1Char(' '))
                ++end;
            if (!isNoticeQuery(c.line) && !answerOfLineInFlightBehind(buffer.mid(end), c.line)
                && !noticeAnswerRestAlone(s.lateNoticeHead, buffer, end))
                end = -1;
        }
        if (end >= 0) {
            takeStray(buffer.left(end));
            buffer.remove(0, end);
            if (buffer.isEmpty() && !c.endedBySilence)
                return Taken::NotYet;
        }
    }
    // An answer to "st -l" closed by its prompt with the echo of another
    // right behind it: the late answer to a query given up on, then the
    // answer of the one in flight. Each is read by itself, in the order
    // printed: the first as a late answer, the last as the line's own.
    if (isNoticeQuery(c.line))
        takeLateNoticeAnswersAhead(buffer, c.line);
    const auto forgetHead = qScopeGuard([nothingCame = buffer.isEmpty()] {
        State& after = st();
        if (nothingCame && after.noticeHead.isEmpty())
            after.noticeHead = after.lateNoticeHead;
        else
            noticeHeadLost(after.lateNoticeHead);
        after.lateNoticeHead.clear();
    });
    // The resync's answer is read by its echo alone, wherever it stands: the
    // port opened again meanwhile changes nothing of what its next text
    // tells of text held so.
    if (c.endedBySilence && (!c.cutByReopen || s.resyncInFlight) && holdCutEcho(buffer, c.line))
        buffer.clear();
    if (s.resyncInFlight)
        return takeResyncReply(buffer, c);
    const QString& line = c.line;
    if (line.isEmpty()) {
        // Text with no line in flight: not all the transceiver says next
        // answers the next line.
        if (!buffer.isEmpty())
            s.quietReopen = false;
        // An empty line answered by its prompt alone right after a line's
        // whole answer, or that prompt late behind a line's whole echo the
        // silence cut ("ls egc.*" CR, LF ": "): the transceiver echoes a line
        // only at its prompt, so it still owes nothing. Nor after the rest
        // of a copy a stop cut, up to the prompt that closed the copy.
        const bool stillAnswered = (echoAloneBefore || (answeredAtPrompt && !s.unasked)) && !c.closingReply
            && isBarePrompt(buffer);
        bool restClosed = false;
        const Taken taken = takeReplyWithoutEcho(buffer, c, restClosed);
        s.sendAnsweredAtPrompt = stillAnswered || restClosed;
        return taken;
    }

    const bool needsStep = ReplyEcho::needsStep(line);
    if (c.cutByReopen && (c.endedBySilence || !noticeAnswerClosedBeforeReopen(buffer, line))) {
        // Bytes were lost when the port was opened again: no row reads it,
        // but the transceiver's own notice still counts. A typed file's
        // text goes on after the reopen, and a notice at the end of what
        // came of it may be the message's. Its rest may be among the bytes
        // lost, so no rest coming tells nothing: the whole copy fetched
        // again does, holding the words at that place or not (a notice in
        // the header lines, or past the listed text, is the transceiver's
        // at once). A notice cut before is not joined to what is left: its
        // rest may be what was lost. But a rest that came whole before the
        // reopen, up to the prompt closing the answer, lost nothing: it is
        // read with the answer.
        if (!s.lateNoticeHead.isEmpty()) {
            const QString answer = s.lateNoticeHead + buffer;
            const qsizetype headSize = s.lateNoticeHead.size();
            if (const qsizetype close = answer.indexOf(QLatin1String("\r\n:"), std::max<qsizetype>(0, headSize - 2));
                close >= 0) {
                qsizetype end = close + 3;
                if (end < answer.size() && answer.at(end) == QLatin1Char(' '))
                    ++end;
                if (end > headSize) {
                    takeStray(buffer.left(end - headSize));
                    buffer.remove(0, end - headSize);
                }
            }
        }
        noticeHeadLost(std::exchange(s.lateNoticeHead, QString()));
        // Behind an echo that lost characters on the way (what is left of
        // it on its own line) the copy stands as behind a whole one: read
        // as if the echo had come whole.
        QString copy;
        if (ReplyEcho::echoLengthAt(buffer, 0, line) > 0)
            copy = buffer;
        else if (const qsizetype from = copyBehindShortenedEcho(buffer, line); from >= 0)
            copy = line + kCrLf + buffer.mid(from);
        if (ReplyEcho::isTypedFile(line) && s.sentInStep && !copy.isEmpty()) {
            // The notice that ends what came is the last one: the message's
            // own text may hold the words before it.
            if (const qsizetype n = copy.lastIndexOf(kRestartNotice, -1, Qt::CaseInsensitive);
                n >= line.size() && endsAtNotice(copy, n))
                noticeEndsCutCopy(copy, line, n);
            owe(line, kOwedUnknown, copy);
            dropCutAnswer(buffer, line, QStringLiteral("cut when the port was opened again"));
            return Taken::Done;
        }
        if (isNoticeQuery(line) && c.endedBySilence && holdLineBeforeCutByAStop(buffer, line, true))
            return Taken::Done;
        takeStrayByPrompt(buffer);
        // An answer to "st -l" the reopen cut inside a notice: its rest may
        // be among the bytes lost, so the next text is not joined to it;
        // the notices it ended act.
        noticeHeadLost(std::exchange(s.noticeHead, QString()));
        dropCutAnswer(buffer, line, QStringLiteral("cut when the port was opened again"));
        return Taken::Done;
    }
    if (s.owed > 0 || !s.pendingNotice.isEmpty()) {
        if (ReplyEcho::echoLengthAt(buffer, 0, line) > 0) {
            owedRestEnds();
        } else {
            const bool owing = s.owed > 0;
            const QStringList sentSince = s.sentWhileOwing;
            buffer = takeOwedRest(buffer);
            if (buffer.isEmpty() && !c.endedBySilence)
                return Taken::NotYet;
            // The copy's rest ended here, and the notice query was the only
            // line sent since: the transceiver owed nothing more but the
            // query's answer, so a notice right behind the rest is that
            // answer, its echo lost on the way (with whatever else the lost
            // bytes held: notices before the first that came too).
            if (owing && s.owed == 0 && isNoticeQuery(line) && sentSince == QStringList {line}
                && startsWithNoticeHead(buffer)) {
                Module1::gInfo->NoticesBeforeFirstMayBeLost();
                takeEchoAtStart(buffer, line, 0);
                return takeAnswer(buffer, c);
            }
        }
    }
    // The late echo of a send line given up on, closed by its prompt, came
    // before the echo of the line in flight: read apart (the send was
    // taken), the answer to the line in flight still to come behind it,
    // in step when it was the line written right before.
    if (const qsizetype late = lateSendEchoAhead(buffer, line); late > 0) {
        const bool lineBefore = ReplyEcho::echoLengthAt(buffer, 0, s.lineBefore) + 2 == late;
        inStepBehindLateAnswer(buffer, lineBefore ? late - 2 : 0, line);
        takeStray(buffer.left(late));
        buffer.remove(0, late);
        if (buffer.isEmpty() && !c.endedBySilence)
            return Taken::NotYet;
    }
    // The rest of a send line's echo a stop cut, and its answer closed by its
    // prompt, with nothing behind: the transceiver has not begun to answer
    // the line in flight. Read apart (a refusal there fails the send), the
    // answer to the line in flight is still to come.
    // Its refusal's line end lost, the echo of the line in flight behind it.
    if (const qsizetype rest = refusedSendEchoRestBeforeEcho(buffer, line); rest > 0) {
        takeStray(buffer.left(rest));
        buffer.remove(0, rest);
    }
    if (const qsizetype rest = cutSendEchoRestAhead(buffer, line); rest > 0 && rest == buffer.size()) {
        takeStray(buffer);
        buffer.clear();
        return c.endedBySilence ? Taken::Done : Taken::NotYet;
    }
    // The whole echo of the resync written right before the notice query,
    // given up on, closed by its prompt alone: its name was drawn after
    // everything before it was written, so the transceiver owed nothing but
    // the query's answer after it. Read apart, the answer behind it is read
    // as one sent on a link in step.
    if (const qsizetype late = isNoticeQuery(line) ? lateResyncAnswerAhead(buffer) : 0; late > 0) {
        takeStray(buffer.left(late));
        buffer.remove(0, late);
        s.sentInStep = true;
        if (buffer.isEmpty() && !c.endedBySilence)
            return Taken::NotYet;
    }
    if (isNoticeQuery(line) && c.endedBySilence && holdEchoCutBySilence(buffer, line))
        return Taken::Done;
    if (const qsizetype length = ReplyEcho::echoLengthAt(buffer, 0, line);
        length > 0 && (!needsStep || s.sentInStep)) {
        const qint32 listed = listedSize(line);
        if (const std::optional<TypedCopy> t = typedCopy(buffer, line, listed))
            return takeTypedFile(buffer, c, *t, listed);
        // A copy with no listed size to read it by (its listing line came
        // garbled), ended by the silence in the restart notice: the last one
        // (the message's own text may hold the words before it). The notice
        // acts at the next echo unless the file's rest comes, and the copy
        // is asked again.
        if (const qsizetype n = buffer.lastIndexOf(kRestartNotice, -1, Qt::CaseInsensitive);
            c.endedBySilence && ReplyEcho::isTypedFile(line) && n >= length && endsAtNotice(buffer, n)) {
            noticeEndsCutCopy(buffer, line, n);
            owe(line, kOwedUnknown, buffer);
            dropCutAnswer(buffer, line, QStringLiteral("cut short by silence"));
            return Taken::Done;
        }
        // Or the restart came before the copy's first header line.
        if (restartBeforeTheCopyBegan(buffer, line, length))
            return Taken::Done;
        // The notices' echo ended CR CR LF and lost its LF: the second CR
        // is no line of the notices'.
        const QStringView after = QStringView(buffer).mid(length);
        const bool lostLf = isNoticeQuery(line) && after.startsWith(QLatin1Char('\r')) && !after.startsWith(kCrLf);
        takeEchoAtStart(buffer, line, length + (lostLf ? 1 : 0));
        return takeAnswer(buffer, c);
    }
    if (const qsizetype echo = shortenedEchoWithItsLineEnd(buffer, line); echo > 0) {
        takeEchoAtStart(buffer, line, echo);
        return takeAnswer(buffer, c);
    }
    // Before a notice that lost its head: what is left of the echo with
    // the LF of its line end before a notice is no head of one.
    if (const qsizetype lf = echoLostUpToItsLf(buffer, line); lf > 0) {
        Module1::gInfo->NoticesBeforeFirstMayBeLost();
        takeEchoAtStart(buffer, line, lf);
        return takeAnswer(buffer, c);
    }
    // The late answer of the line written before (given up on), its whole
    // echo closed by its prompt, ahead of the query's echo that lost its
    // line end with the head of the first notice: read apart, in the order
    // printed, and the notices behind it as the query's answer. An echo a
    // stop or the silence cut comes late as its rest alone.
    const QString lateEcho = lateEchoOfLineBefore();
    if (const qsizetype late = ReplyEcho::echoLengthAt(buffer, 0, lateEcho); isNoticeQuery(line) && late > 0
        && QStringView(buffer).mid(late).startsWith(QLatin1String(": "))
        && echoLostWithNoticeHead(buffer.mid(late + 2), line) > 0) {
        takeStray(buffer.left(late + 2));
        buffer.remove(0, late + 2);
    }
    // The same late answer (or the rest of a send's echo a stop cut) ahead
    // of the query's echo lost whole, but for its line end or with it (the
    // head of the first notice maybe too): read apart, the answer behind it
    // in step.
    qsizetype lateAnswer = ReplyEcho::echoLengthAt(buffer, 0, s.lineBefore);
    if (lateAnswer <= 0 && lateEcho != s.lineBefore)
        lateAnswer = ReplyEcho::echoLengthAt(buffer, 0, lateEcho);
    if (inStepBehindLateAnswer(buffer, lateAnswer, line)) {
        takeStray(buffer.left(lateAnswer + 2));
        buffer.remove(0, lateAnswer + 2);
    }
    takeNoiseBeforeEchoThatLostItsLineEnd(buffer, line);
    if (const qsizetype echo = echoLostWithNoticeHead(buffer, line); echo > 0) {
        Module1::gInfo->FirstNoticeHeadLost();
        takeEchoAtStart(buffer, line, echo);
        return takeAnswer(buffer, c);
    }
    if (const qsizetype own = shortenedEchoBehindLinesOfItsOwn(buffer, line); own > 0) {
        takeStray(buffer.left(own));
        buffer.remove(0, own);
        takeEchoAtStart(buffer, line, shortenedEchoWithItsLineEnd(buffer, line));
        return takeAnswer(buffer, c);
    }
    if (echoLostWholeWithNoticeHead(buffer, line)) {
        Module1::gInfo->FirstNoticeHeadLost();
        Module1::gInfo->NoticesBeforeFirstMayBeLost();
        takeEchoAtStart(buffer, line, 0);
        return takeAnswer(buffer, c);
    }
    if (isNoticeQuery(line) && takeNoticesAfterCutEcho(buffer, c))
        return Taken::Done;
    if (needsStep) {
        if (s.sentInStep && restartCutTheEcho(buffer, line)) {
            dropCutAnswer(buffer, line, QStringLiteral("cut short by a restart of the transceiver"));
            return Taken::Done;
        }
        if (s.sentInStep && noticeEndsCopyBehindShortenedEcho(buffer, line)) {
            dropCutAnswer(buffer, line, QStringLiteral("came with its echo cut short"));
            return Taken::Done;
        }
        // Else the copy's bytes stay that copy's, restart notice words in
        // its text too: refused, it is read by its listed size as a copy
        // behind the whole echo would be. Only where its first header line
        // names the file: the transceiver may have taken what is left of
        // the line as another command, and typed no copy.
        // Noise glued before what is left of the echo stays stray text.
        qsizetype echoAt = 0;
        if (const qsizetype copyStart = s.sentInStep ? copyBehindShortenedEcho(buffer, line, &echoAt) : -1;
            copyStart >= 0) {
            const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            const qsizetype headerEnd = buffer.indexOf(kCrLf, copyStart);
            const QStringView header = QStringView(buffer).mid(copyStart, headerEnd - copyStart);
            if (words.size() > 1 && headerEnd > 0 && header.contains(words.at(1), Qt::CaseInsensitive))
                buffer.replace(echoAt, copyStart - echoAt, line + kCrLf);
        }
        // The silence cut a typed file inside its echo (its blanks before
        // the line end too): what the transceiver still had to type of it
        // is that file's text.
        QStringView echoSoFar(buffer);
        while (echoSoFar.endsWith(QLatin1Char(' ')))
            echoSoFar.chop(1);
        // Noise may stand before the echo ("~ty EGC.003 -b -"), or a line
        // of the transceiver's own: what is left of the echo behind it is
        // the fetch's all the same, the copy's rest still to come.
        const qsizetype echoFrom = ReplyEcho::cutEchoAt(echoSoFar, line);
        echoSoFar = echoSoFar.mid(echoFrom);
        const bool cutInEcho =
            c.endedBySilence && ReplyEcho::isTypedFile(line) && !echoSoFar.isEmpty() && line.startsWith(echoSoFar);
        const QString copySoFar = buffer.mid(echoFrom);
        // Taken before the answer is refused: refusing it rewrites the
        // buffer the view looks into.
        const QString echoText = echoSoFar.toString();
        refuseAnswer(buffer, line);
        if (cutInEcho)
            owe(line, kOwedUnknown, copySoFar);
        else if (c.endedBySilence && ReplyEcho::isTypedFile(line))
            holdCutFetchEcho(echoText, line);
        return Taken::Done;
    }
    s.inStep = false;
    qsizetype at = ReplyEcho::echoBehindPrompt(buffer, line);
    if (at <= 0) {
        // Only blanks and line ends before the echo: what is left of the
        // last prompt (its blank came late).
        qsizetype lead = 0;
        while (lead < buffer.size()
               && (buffer.at(lead) == QLatin1Char(' ') || buffer.at(lead) == QLatin1Char('\r')
                   || buffer.at(lead) == QLatin1Char('\n')))
            ++lead;
        if (lead > 0 && ReplyEcho::echoLengthAt(buffer, lead, line) > 0)
            at = lead;
    }
    if (at <= 0)
        at = echoBehindNoise(buffer, line);
    if (at > 0 && isNoticeQuery(line) && ranIntoLineBefore(buffer, at, line)) {
        // The transceiver took the two as one line and answered that with
        // its prompt alone or "File not found": it never answered the notice
        // query.
        // When that line was the notice query too, neither was answered.
        SendNotices::noticeQueryRanOn(0, isNoticeQuery(st().lineBefore.trimmed()) ? 2 : 1);
        dropCutAnswer(buffer, line, QStringLiteral("ran into the line before it"));
        return Taken::Done;
    }
    if (at > 0 && ranIntoFetchBefore(buffer, at)) {
        // What the transceiver typed for it is that file's copy: its bytes
        // are read as a copy outside its answer is (by its listed size),
        // never as this line's answer (the notices', or a restart notice's
        // words in the copy's text acting).
        if (isNoticeQuery(line))
            SendNotices::noticeQueryRanOn(0, 1);
        takeStray(buffer);
        dropCutAnswer(buffer, line, QStringLiteral("ran into the line before it"));
        return Taken::Done;
    }
    if (at > 0) {
        const QString stray = buffer.left(at);
        buffer.remove(0, at);
        takeEchoAtStart(buffer, line, ReplyEcho::echoLengthAt(buffer, 0, line));
        takeStray(stray);
        owedRestEnds();
        // Read as any answer from its echo on: cut by the silence, it is not
        // whole.
        return takeAnswer(buffer, c);
    }
    // The notices' answer behind other text that ended a line of its own (a
    // line the transceiver printed unasked, late text): its notices act
    // where the transceiver printed them, read as a late answer's are, and
    // a copy typed in that text stays the copy's. Its echo's line end may
    // have lost its CR ("st -l" LF): the LF right before a notice ends it,
    // as at the start of an answer.
    if (const qsizetype lf = isNoticeQuery(line) ? echoLfBehindLineOfItsOwn(buffer, line) : 0; lf > 0)
        buffer.insert(lf, QLatin1Char('\r'));
    if (isNoticeQuery(line) && ReplyEcho::firstEchoStartingLine(buffer, line, Qt::CaseSensitive, ReplyEcho::LineStart::OrBehindBlanks) > 0) {
        takeStray(buffer);
        buffer.clear();
        return Taken::Done;
    }
    // The notices' answer behind late answers closed by their prompts, its
    // echo cut short ("s" LF, the rest of the echo and its CR lost): the
    // notices the transceiver ended there act, the answer not whole.
    if (isNoticeQuery(line) && cutNoticeAnswerBehindPrompts(buffer) > 0) {
        takeStrayByPrompt(buffer);
        dropCutAnswer(buffer, line, QStringLiteral("came with its echo cut short"));
        return Taken::Done;
    }
    // The echo of an upload line while another line is in flight: the late
    // answer of an upload given up on (its text went out as blanks), with
    // whatever the transceiver said after it. It starts no upload, and the
    // answer of the line in flight is still to come behind it.
    if (buffer.startsWith(QLatin1String("tr ")) && !line.startsWith(QLatin1String("tr "))) {
        takeStray(buffer);
        buffer.clear();
        return c.endedBySilence ? Taken::Done : Taken::NotYet;
    }
    // Late answers with no echo of the line in flight, an answer to "st -l"
    // among them behind a prompt or a line end, or at the start (however
    // its echo ended: "st -l" CR alone too): read as late answers are, so
    // the notices in it act; none of it answers this line.
    if (const qsizetype late = ReplyEcho::firstEchoStartingLine(buffer, QStringLiteral("st -l"), Qt::CaseSensitive);
        late > 0 || (late == 0 && !isNoticeQuery(line))) {
        takeStray(buffer);
        buffer.clear();
        return Taken::Done;
    }
    if (!answersLineThatNeedsStep(buffer)) {
        // What is left of its echo, closed by the prompt alone: nothing owed.
        s.sendAnsweredAtPrompt = shortenedEchoClosedByItsPrompt(buffer, line);
        return Taken::Reply;
    }
    takeStray(buffer);
    buffer.clear();
    return Taken::NotYet;
}

void unsolicited()
{
    State& s = st();
    s.unasked = true;
    s.promptBlankLate = false;
    s.resyncInFlight = false;
    s.inStep = false;
    s.quietReopen = false;
}

void outOfStep()
{
    st().inStep = false;
    st().quietReopen = false;
}

void portOpened(bool idle)
{
    State& s = st();
    // A resync given up on that went out at the transceiver's prompt leaves
    // it owing nothing but that resync's answer, which holds no notice. So
    // does a line's whole answer closed by the prompt alone, the link idle
    // since: the transceiver echoes a line only at its prompt, so it had
    // said all it owed before that echo, and nothing after the prompt.
    const bool answeredAtPrompt = s.sendAnsweredAtPrompt || s.noticesAnsweredAtPrompt;
    s.quietReopen = (idle && (s.inStep || answeredAtPrompt)) || (s.resyncInFlight && s.resyncAfterPrompt);
    s.sendAnsweredAtPrompt = false;
    s.noticesAnsweredAtPrompt = false;
    s.inStep = false;
    // A notice that ended a copy at the silence waits for the file's rest to
    // tell whose it is; that rest may be among the bytes the port lost, so no
    // rest coming tells nothing: the whole copy fetched again does.
    if (!s.pendingNotice.isEmpty() && !s.owingLine.isEmpty()) {
        const QString notice = std::exchange(s.pendingNotice, QString());
        holdRestNotice(s.owingLine, notice, s.owed == kOwedUnknown ? -1 : s.owed + notice.size(),
                       std::exchange(s.pendingHead, QString()));
    }
}

bool inStep()
{
    return st().inStep;
}

void reset()
{
    st() = State{};
}

// The echo cut short may be that of the line sent ("ty IN." CR LF and the
// notice, or "ty EGC" and the notice, or the whole echo with the notice
// glued to it), or of a fetch that lost its line end and was echoed only
// when the next line went out.
bool mayBeLineBefore(QStringView text)
{
    const QString before = st().lineBefore.trimmed();
    const QStringView t = text.trimmed();
    return before.isEmpty() || t == before || isShortenedLine(t, before);
}

bool endsLineBefore(QStringView text)
{
    const QString before = st().lineBefore.trimmed();
    const QStringView t = text.trimmed();
    return t.size() >= 2 && t.size() < before.size() && QStringView(before).endsWith(t);
}

} // namespace ReplyWhole
