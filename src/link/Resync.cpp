#include "link/Resync.h"

#include "link/OwedRest.h"
#include "link/ReplyEcho.h"
#include "link/ReplyText.h"
#include "link/ReplyWholeState.h"
#include "link/SendNotices.h"
#include "link/StrayText.h"
#include "link/TypedCopy.h"

#include <QStringView>

#include <algorithm>

namespace ReplyWhole {

namespace {

// Where in `onLine` a typed file's line the transceiver echoes begins: at
// the start of its line, behind a prompt, or (`startsText`) behind noise
// glued to it at the start of the text; -1 when it holds none.
qsizetype typedFileLineAt(QStringView onLine, bool startsText)
{
    for (qsizetype from = 0; from < onLine.size(); ++from) {
        if ((from == 0 || startsText || ReplyEcho::endsAtPrompt(onLine.left(from)))
            && ReplyEcho::isTypedFile(onLine.mid(from)))
            return from;
    }
    return -1;
}

bool typedFileLine(QStringView onLine, bool startsText)
{
    return typedFileLineAt(onLine, startsText) >= 0;
}

// The resync's echo at `at`, `length` characters long, ran on from a typed
// file's line that lost its line end on the way out ("ty EGC.002
// -bls <resync>"): the transceiver took both as that line and typed the
// file. What follows is the file's text, never the transceiver's own words;
// unless the transceiver refused the line (no such file): then it typed
// nothing, and what follows is its own.
bool echoEndsTypedFileLine(const QString& buffer, qsizetype at, qsizetype length)
{
    if (TypedCopies::isNoFileAnswer(buffer, at + length))
        return false;
    const qsizetype lineStart = ReplyEcho::lineStartBefore(buffer, at);
    return typedFileLine(QStringView(buffer).mid(lineStart, at - lineStart), lineStart == 0);
}

// The file typed under the resync's echo at `at` (echoEndsTypedFileLine),
// cut short: the transceiver still owes the rest, read by its listed size
// against the line it echoed (the typed line and the resync as one).
void oweRestOfCopyUnderEcho(const QString& buffer, qsizetype at, qsizetype length)
{
    const qsizetype lineStart = ReplyEcho::lineStartBefore(buffer, at);
    const qsizetype from =
        typedFileLineAt(QStringView(buffer).mid(lineStart, at - lineStart), lineStart == 0);
    if (from < 0)
        return;
    qsizetype echoEnd = at + length;
    while (echoEnd > at && (buffer.at(echoEnd - 1) == QLatin1Char('\r') || buffer.at(echoEnd - 1) == QLatin1Char('\n')))
        --echoEnd;
    const QString copy = buffer.mid(lineStart + from);
    const QString line = buffer.mid(lineStart + from, echoEnd - lineStart - from);
    const qint32 listed = listedSize(line);
    owe(line, listed < 0 ? kOwedUnknown : TypedCopies::owedAfter(copy, line, listed), copy);
}

// The silence cut the echo of the resync `line` at the end of `text`, the
// head of it there reaching into its name (drawn after everything before
// it was written, so no received text holds it) and glued to a typed
// file's line that lost its line end on the way out ("ty EGC.006 -bls BF8"
// of "ls BF8072I1"): the transceiver took the two as that fetch. The rest
// of the echo and the copy behind it, however late they come, are that
// file's bytes, read by its listed size against the line it echoed.
// Only where the joined line names a listed file: the resync glued inside
// the fetch's name ("ty EGC.00ls G" of "ty EGC.002") made a name no file
// has, which the transceiver refuses, typing nothing; and whether a cut
// name was lost on the way out or only from the echo, the bytes cannot
// tell, so nothing is owed on a guess.
void oweCopyUnderCutEcho(const QString& text, const QString& line)
{
    const qsizetype lineStart = ReplyEcho::lineStartBefore(text, text.size());
    const QStringView onLine = QStringView(text).mid(lineStart);
    const qsizetype name = line.lastIndexOf(QLatin1Char(' ')) + 1;
    for (qsizetype kept = line.size(); name > 0 && kept > name; --kept) {
        if (!onLine.endsWith(QStringView(line).left(kept)))
            continue;
        const QStringView before = onLine.chopped(kept);
        const qsizetype from = typedFileLineAt(before, lineStart == 0);
        if (from < 0)
            return;
        const QString taken = before.mid(from).toString() + line;
        if (listedSize(taken) >= 0)
            owe(taken, kOwedUnknown, onLine.mid(from).toString());
        return;
    }
}

// The resync's echo at `at` ran on from "st -l" that lost its line end on
// the way out ("st -lls <resync>", or "st -ls <resync>" with the characters
// before the line end lost too), and the transceiver said nothing after it
// but its prompt: it took both as one line and never answered the notice
// query.
bool noticeQueryRanIntoEcho(const QString& buffer, qsizetype at, const QString& after)
{
    if (!ReplyEcho::isPromptAlone(after))
        return false;
    const QStringView onLine = ReplyEcho::onLineBefore(buffer, at);
    const QLatin1String query("st -l");
    for (qsizetype kept = query.size(); kept > 0; --kept) {
        if (!onLine.endsWith(query.left(kept)))
            continue;
        const QStringView before = onLine.chopped(kept);
        if (before.isEmpty() || ReplyEcho::endsAtPrompt(before))
            return true;
    }
    return false;
}

// Where the resync's echo begins in `text`, cut short by the transceiver's
// restart notice right behind it (line ends aside), when it ran on from a
// typed file's line that lost its line end on the way out ("ty IN.003 ls
// JUZY9"); -1 when no such echo stands there. The file's text comes only
// behind the whole echo and its header lines, so that notice is the
// transceiver's own.
qsizetype typedFileLineCutByRestart(const QString& text, const QString& line)
{
    qsizetype end = text.indexOf(kRestartNotice, 0, Qt::CaseInsensitive);
    while (end > 0 && (text.at(end - 1) == QLatin1Char('\r') || text.at(end - 1) == QLatin1Char('\n')))
        --end;
    if (end <= 0)
        return -1;
    const qsizetype lineStart = ReplyEcho::lineStartBefore(text, end);
    const QStringView onLine = QStringView(text).mid(lineStart, end - lineStart);
    // The longest part of the resync line glued to the line before it.
    for (qsizetype from = 1; from < onLine.size(); ++from) {
        const QStringView part = onLine.mid(from);
        if (part.size() < line.size() && QStringView(line).startsWith(part))
            return typedFileLine(onLine.left(from), lineStart == 0) ? lineStart + from : -1;
    }
    return -1;
}

// `text` ends with what is left of the resync's echo that lost characters
// on the way (its head, or some inside its name), at least half its name
// in order and its last character kept, at the start of a line, with its
// line end (CR LF, or one of the odd ends the transceiver may give an echo:
// CR CR LF, a lone CR, blanks before it) and the prompt alone after it: no
// received text holds that much of the name, drawn after everything before
// it was written. An echo short of the name's end cannot tell a line read
// whole from one cut before its end, so it is not taken for one.
bool endsAtCutResyncEcho(const QString& text, const QString& line)
{
    const QLatin1String prompt(": ");
    if (!text.endsWith(prompt))
        return false;
    qsizetype end = text.size() - prompt.size();
    if (end > 0 && text.at(end - 1) == QLatin1Char('\n'))
        --end;
    else if (end == 0 || text.at(end - 1) != QLatin1Char('\r'))
        return false;
    while (end > 0 && text.at(end - 1) == QLatin1Char('\r'))
        --end;
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    const qsizetype start = ReplyEcho::lineStartBefore(text, end);
    const QStringView left = QStringView(text).mid(start, end - start);
    const qsizetype name = line.lastIndexOf(QLatin1Char(' ')) + 1;
    if (name <= 0 || !isShortenedLine(left, line) || !left.endsWith(line.back()))
        return false;
    // The characters of the name kept, read in order as isShortenedLine
    // does (the name holds none of the command's characters).
    qsizetype at = 0;
    qsizetype kept = 0;
    for (qsizetype i = 0; i < line.size() && at < left.size(); ++i) {
        if (left.at(at) != line.at(i))
            continue;
        ++at;
        kept += i >= name ? 1 : 0;
    }
    return kept >= (line.size() - name) / 2;
}

// `text` ends with the resync's whole echo that lost its line end, the
// prompt glued to it ("ls 47VB3SHH: "), the echo at the start of a line or
// right behind a prompt: the name was drawn after everything before it was
// written, and the transceiver echoes a line only at its prompt, so it read
// the line and is at its prompt again.
bool endsAtResyncEchoGluedToPrompt(const QString& text, const QString& line)
{
    const QLatin1String prompt(": ");
    if (!text.endsWith(prompt))
        return false;
    QStringView left = QStringView(text).chopped(prompt.size());
    while (left.endsWith(QLatin1Char(' ')))
        left.chop(1);
    const QStringView core = QStringView(line).trimmed();
    if (core.isEmpty() || !left.endsWith(core))
        return false;
    const qsizetype at = left.size() - core.size();
    return ReplyEcho::lineStartBefore(text, at) == at || ReplyEcho::endsAtPrompt(QStringView(text).left(at));
}

// The copy `after` of the file typed under the resync's echo, the typed
// file's line (`onLine`, what stands on the echo's line before it) having
// lost its line end on the way out, ends in the restart notice: in the
// file's text it is held until the whole copy fetched again tells whether
// it was the transceiver's; past the listed text it acts.
void noticeEndsFileTypedUnderEcho(QStringView onLine, const QString& after)
{
    const qsizetype typed = onLine.indexOf(QLatin1String("ty "), 0, Qt::CaseInsensitive);
    const qsizetype last = after.lastIndexOf(kRestartNotice, -1, Qt::CaseInsensitive);
    if (typed < 0 || last < 0 || !endsAtNotice(after, last))
        return;
    // Read as if the fetch's echo had come whole; the notice, when held,
    // waits for the fetch of the same file.
    const QString fetch = onLine.mid(typed).trimmed().toString();
    const QString copy = fetch + LinkText::kCrLf + after;
    noticeEndsCutCopy(copy, fetch, last + fetch.size() + LinkText::kCrLf.size());
}

// The head of the resync's echo ending all that came, at the start of it or
// of a line, or behind a prompt (the transceiver echoes a line only at its
// prompt): the silence cut the echo there. Empty when none ends it so.
QString resyncEchoHeadAtEnd(const QString& buffer, const QString& line)
{
    for (qsizetype k = line.size() - 1; k > 0; --k) {
        if (!buffer.endsWith(QStringView(line).left(k)))
            continue;
        const QStringView lead = QStringView(buffer).left(buffer.size() - k);
        if (lead.isEmpty() || lead.endsWith(QLatin1Char('\n')) || lead.endsWith(QLatin1String(": ")))
            return line.left(k);
    }
    return QString();
}

} // namespace

Taken takeResyncReply(QString& buffer, const Collected& c)
{
    State& s = st();
    s.resyncEchoHeadCame.clear();
    const qsizetype at = ReplyEcho::firstEcho(buffer, c.line);
    const QString before = takeOwedRest(joinCutFetchEcho(at < 0 ? buffer : buffer.left(at)));
    const qsizetype cutAt = at < 0 ? typedFileLineCutByRestart(before, c.line) : -1;
    bool restartedBefore = takeStrayText(cutAt < 0 ? before : before.left(cutAt));
    if (cutAt >= 0)
        restartedBefore = restartCutTheEcho(before.mid(cutAt), c.line) || restartedBefore;
    if (at < 0 && !c.endedBySilence && !restartedBefore
        && (endsAtCutResyncEcho(buffer, c.line) || endsAtResyncEchoGluedToPrompt(buffer, c.line))) {
        // The echo lost its head (or its line end) on the way, the prompt
        // alone behind what is left of it: the transceiver read the line and
        // is at its prompt, so the link is in step.
        s.inStep = true;
        s.waitingLine.clear();
        buffer.clear();
        return Taken::Done;
    }
    if (at < 0 && !c.endedBySilence) {
        // What came so far, up to a prompt, is all from before the echo.
        // A restart notice that acted among it (not a copy's text) cut the
        // echo: the transceiver lost the line and will never echo it;
        // another resync goes out.
        const bool lost = restartedBefore;
        buffer.clear();
        if (!lost)
            return Taken::NotYet;
        s.waitingLine.clear();
        return Taken::Done;
    }
    bool restarted = false;
    if (at >= 0) {
        owedRestEnds();
        // What the transceiver says after the echo is its own: a restart
        // notice there acts, with its prompt or without (then the silence
        // ended the reply).
        const qsizetype echoLength = ReplyEcho::echoLengthAt(buffer, at, c.line);
        const QString after = buffer.mid(at + echoLength);
        if (noticeQueryRanIntoEcho(buffer, at, after))
            SendNotices::noticeQueryRanOn();
        if (echoEndsTypedFileLine(buffer, at, echoLength)) {
            // The file's text: no row reads it, and the link is not known
            // to be in step. A restart notice in its header lines is the
            // transceiver's own, and acts; one that ends the file's text is
            // read by where it stands in the copy, as behind the fetch's
            // own echo.
            if (const qsizetype n = noticeAt(after, 0);
                n >= 0 && noticeInHeaders(after, TypedCopies::readTypedCopy(after, 0, -1), -1))
                dispatchUnasked(after.mid(n));
            else if (n >= 0)
                noticeEndsFileTypedUnderEcho(ReplyEcho::onLineBefore(buffer, at), after);
            else
                oweRestOfCopyUnderEcho(buffer, at, echoLength);
            s.waitingLine.clear();
            s.inStep = false;
            buffer.clear();
            return Taken::Done;
        }
        restarted = noticeAt(after, 0) >= 0;
        dispatchUnasked(after);
    }
    if (at >= 0 && !c.endedBySilence) {
        // A transceiver that has just restarted is in step once its prompt
        // has followed the notice; before that another resync goes out.
        s.inStep = !restarted || endsAtPromptLine(buffer);
    } else {
        // Unanswered, or cut off by silence (the transceiver lost): the line
        // that waited for it is not sent now, so a lost transceiver cannot
        // hold the queue for ever.
        if (at < 0) {
            oweCopyUnderCutEcho(buffer, c.line);
            s.resyncEchoHeadCame = resyncEchoHeadAtEnd(buffer, c.line);
        }
        removeQueuedLine(s.waitingLine);
        leaveForNextPoll(s.waitingLine);
    }
    s.waitingLine.clear();
    buffer.clear();
    return Taken::Done;
}

bool typedFileUnderResyncEchoShort(const QString& buffer, const QString& line)
{
    const qsizetype at = ReplyEcho::firstEcho(buffer, line);
    if (at < 0)
        return false;
    const qsizetype echoLength = ReplyEcho::echoLengthAt(buffer, at, line);
    if (!echoEndsTypedFileLine(buffer, at, echoLength))
        return false;
    const QStringView onLine = ReplyEcho::onLineBefore(buffer, at);
    const qsizetype typed = onLine.indexOf(QLatin1String("ty "), 0, Qt::CaseInsensitive);
    const qint32 listed = typed < 0 ? -1 : listedSize(onLine.mid(typed).toString());
    const QString file = buffer.mid(at + echoLength);
    return listed >= 0 && !TypedCopies::hasListedSize(file, TypedCopies::readTypedCopy(file, 0, listed), listed);
}

bool resyncAnswered(const QString& buffer, const QString& line)
{
    const qsizetype at = ReplyEcho::firstEcho(buffer, line);
    if (at < 0)
        return false;
    const qsizetype echoLength = ReplyEcho::echoLengthAt(buffer, at, line);
    // A file typed under the echo may hold prompts in its text: only the
    // prompt that ends what came so far can be the transceiver's own.
    if (echoEndsTypedFileLine(buffer, at, echoLength))
        return ReplyEcho::endsAtPrompt(buffer);
    const QStringView after = QStringView(buffer).mid(at + echoLength);
    return after.startsWith(QLatin1String(": ")) || after.startsWith(QLatin1String("> "))
        || after.contains(QLatin1String("\r\n: ")) || after.contains(QLatin1String("\r\n> "));
}

QString lineToSend(const QString& head, bool terminal)
{
    State& s = st();
    s.resyncInFlight = false;
    if (head.isEmpty() || s.inStep || terminal || !ReplyEcho::needsStep(head))
        return head;
    // Its answer would not be taken: the resync goes first, the line waits
    // at the head of the queue.
    s.waitingLine = head;
    s.resyncInFlight = true;
    return ReplyEcho::resyncLine();
}

bool resyncInFlight()
{
    return st().resyncInFlight;
}

} // namespace ReplyWhole
