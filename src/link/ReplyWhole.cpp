#include "link/ReplyWhole.h"

#include "core/Logs.h"
#include "link/CommLogSecrets.h"
#include "link/LinkState.h"
#include "link/ReplyDispatch.h"
#include "link/ReplyEcho.h"

namespace ReplyWhole {
namespace {

// How often in a row a line whose answer was not taken is sent again; after
// that it waits for the next poll that asks for it.
constexpr int kMaxResends = 2;

struct State {
    // The link is in step with the transceiver: every answer to the lines
    // sent so far has come and nothing else is on its way, so the next reply
    // begins with the next line's echo. Only the echo of the resync line puts
    // it in step (at start nothing is known of what the transceiver still
    // has to say); anything unexpected puts it out.
    bool inStep = false;
    // The line in flight went out on a link in step.
    bool sentInStep = false;
    // The line in flight is the resync line; the line that needs the link in
    // step waits at the head of the queue.
    bool resyncInFlight = false;
    QString waitingLine;
    // The last line whose answer was not taken, and how often in a row.
    QString refusedLine;
    int refusals = 0;
};

State& st()
{
    static State s;
    return s;
}

// A prompt on a line of its own: the transceiver is ready for the next line.
// Text such as "Upload timed out: " ends in ": " without being one.
bool endsAtPromptLine(const QString& b)
{
    return b == QLatin1String(": ") || b == QLatin1String("> ") || b.endsWith(QLatin1String("\r\n: "))
        || b.endsWith(QLatin1String("\r\n> "));
}

// The echo of the line in flight at the start of the buffer, `length`
// characters long, is written as the line was sent: every row reads an echo
// as the line and CR LF.
void takeEchoAtStart(QString& buffer, const QString& line, qsizetype length)
{
    buffer.replace(0, length, line + QLatin1String("\r\n"));
}

// Takes the first queued line equal to `line` out of the queue.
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

// A line that needs the link in step is left for the next poll that asks
// for it: the transceiver keeps what it would have answered. A deletion of
// the same typed file queued behind it goes too (a waiting report is typed,
// then deleted): what was neither stored nor printed is not deleted.
void leaveForNextPoll(const QString& line)
{
    if (!ReplyEcho::isTypedFile(line))
        return;
    const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.size() >= 2)
        removeQueuedLine(QStringLiteral("del ") + words.at(1));
}

// The answer to a line that needs the link in step was not taken (something
// else came before its echo, or nothing came): the line goes back to the
// head of the queue, so the resync goes out first and the line after it.
// A line refused kMaxResends times in a row is left for the next poll.
void refuseAnswer(QString& buffer, const QString& line)
{
    State& s = st();
    const QString what = buffer.isEmpty()
                             ? QStringLiteral("No answer to \"%1\"").arg(line)
                             : QStringLiteral("Answer to \"%1\" not taken, other text came before its echo").arg(line);
    takeStray(buffer);
    buffer.clear();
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

// The resync's echo ends whatever the transceiver still had to say before
// it; its name was drawn after everything before it was written, so no
// received text can hold it. Ended at a prompt, the link is in step.
Taken takeResyncReply(QString& buffer, const Collected& c)
{
    State& s = st();
    const qsizetype at = ReplyEcho::firstEcho(buffer, c.line);
    takeStray(at < 0 ? buffer : buffer.left(at));
    if (at < 0 && !c.endedBySilence) {
        // What came so far, up to a prompt, is all from before the echo.
        buffer.clear();
        return Taken::NotYet;
    }
    if (at >= 0 && !c.endedBySilence) {
        s.inStep = true;
    } else {
        // Unanswered, or cut off by silence (the transceiver lost): the line
        // that waited for it is not sent now, so a lost transceiver cannot
        // hold the queue for ever.
        removeQueuedLine(s.waitingLine);
        leaveForNextPoll(s.waitingLine);
    }
    s.waitingLine.clear();
    buffer.clear();
    return Taken::Done;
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

// The answer to a line with no echo to check: unsolicited text, an upload's
// closing reply, the answer to an empty line. Only a bare prompt (with line
// ends) after an empty line, or an upload's closing reply, leaves the link
// in step.
Taken takeReplyWithoutEcho(QString& buffer, const Collected& c)
{
    State& s = st();
    QString bare = buffer;
    bare.remove(QLatin1Char('\r'));
    bare.remove(QLatin1Char('\n'));
    if (!c.closingReply && bare != QLatin1String(": ") && bare != QLatin1String("> "))
        s.inStep = false;
    if (!answersLineThatNeedsStep(buffer))
        return Taken::Reply;
    takeStray(buffer);
    buffer.clear();
    return Taken::Done;
}

} // namespace

bool isComplete(const QString& buffer, bool quiet, bool closingReply)
{
    // The answer to an upload is short and ends the transfer: it is taken
    // when its prompt arrives, not a quiet tick later, so the next line
    // follows the transceiver's prompt at once.
    if (closingReply)
        return !quiet && endsAtPromptLine(buffer);
    if (!quiet || buffer.size() < 4)
        return false;
    return ReplyEcho::endsAtPrompt(buffer) || buffer.startsWith(QLatin1String("tr "));
}

bool endsAtPrompt(const QString& buffer)
{
    return ReplyEcho::endsAtPrompt(buffer);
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

void sent(const QString& line)
{
    Q_UNUSED(line);
    State& s = st();
    s.sentInStep = s.inStep;
}

bool resyncInFlight()
{
    return st().resyncInFlight;
}

// A reply the link fell behind with: the late answer to a line given up on,
// or to one sent before the program was last started, or whatever came
// before the echo of the line in flight. The rows that act on text wherever
// it stands still see it (the transceiver's restart notice), up to where a
// typed file begins in it; no command's own row does. Text that neither
// begins a line of its own (the transceiver speaking unasked) nor was taken
// by such a row answers no command this run awaits: it is dropped, with a
// line in the error log. The link is out of step from here on.
void takeStray(const QString& text)
{
    st().inStep = false;
    if (text.isEmpty())
        return;
    const QStringView unasked = ReplyEcho::beforeTypedFile(text);
    bool taken = false;
    if (!unasked.isEmpty()) {
        const int state = Module1::gLinkState;
        try {
            taken = ReplyDispatch::DispatchUnasked(unasked.toString());
        } catch (...) {
            // As with any reply: a parser failure never stops the pump.
        }
        // Nothing of the unasked text changes what the pump does next.
        Module1::gLinkState = state;
    }
    if (unasked.size() == text.size() && (taken || text.startsWith(QLatin1String("\r\n"))))
        return;
    const qsizetype lineEnd = text.indexOf(QLatin1String("\r\n"));
    const QString first = (lineEnd < 0 ? text : text.left(lineEnd)).left(60);
    Module1::gErrorLog->AddLine(QStringLiteral("Reply dropped, no command awaits it (%1 characters): %2")
                                    .arg(text.size())
                                    .arg(CommLogSecrets::maskSent(first)));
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
    if (s.resyncInFlight)
        return takeResyncReply(buffer, c);
    const QString& line = c.line;
    if (line.isEmpty())
        return takeReplyWithoutEcho(buffer, c);

    const bool needsStep = ReplyEcho::needsStep(line);
    if (const qsizetype length = ReplyEcho::echoLengthAt(buffer, 0, line);
        length > 0 && (!needsStep || s.sentInStep)) {
        takeEchoAtStart(buffer, line, length);
        if (c.endedBySilence)
            s.inStep = false;
        if (line == s.refusedLine) {
            s.refusedLine.clear();
            s.refusals = 0;
        }
        return Taken::Reply;
    }
    if (needsStep) {
        refuseAnswer(buffer, line);
        return Taken::Done;
    }
    s.inStep = false;
    const qsizetype at = ReplyEcho::echoBehindPrompt(buffer, line);
    if (at > 0) {
        const QString stray = buffer.left(at);
        buffer.remove(0, at);
        takeEchoAtStart(buffer, line, ReplyEcho::echoLengthAt(buffer, 0, line));
        takeStray(stray);
        return Taken::Reply;
    }
    if (!answersLineThatNeedsStep(buffer))
        return Taken::Reply;
    takeStray(buffer);
    buffer.clear();
    return Taken::NotYet;
}

void unsolicited()
{
    State& s = st();
    s.resyncInFlight = false;
    s.inStep = false;
}

void outOfStep()
{
    st().inStep = false;
}

bool inStep()
{
    return st().inStep;
}

void reset()
{
    st() = State{};
}

} // namespace ReplyWhole
