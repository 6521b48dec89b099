#include "link/ReplyWhole.h"

#include "link/WholeFields.h"

#include "core/Logs.h"
#include "link/CInfo.h"
#include "link/CommLogSecrets.h"
#include "link/LinkState.h"
#include "link/LinkTimers.h"
#include "link/ReplyDispatch.h"
#include "link/ReplyEcho.h"
#include "link/ReplyText.h"
#include "link/TypedCopy.h"

#include <QList>
#include <QStringList>

#include <algorithm>
#include <optional>
#include <utility>

namespace ReplyWhole {

bool takeStrayText(const QString& received);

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
    // The last inbox and EGC listings taken whole: the sizes of the files a
    // fetch asks for.
    QString inboxListing;
    QString egcListing;
    // A typed file whose copy the transceiver did not plainly end (it held
    // the restart notice, or it was read by one of two echo ends), as it
    // came, with the rest that came after it: taken only when a second fetch
    // gives the same bytes.
    QString suspectLine;
    QString suspectCopy;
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
    // The restart notice (with what followed it) that ended such a copy at
    // the silence: a message may hold the notice right before a pause. It
    // acts at the next echo, unless the file's rest comes first.
    QString pendingNotice;
    // A restart notice among the rest taken for a cut copy's: the
    // transceiver's when the next whole copy of that file does not hold it.
    QString restNoticeLine;
    QString restNotice;
    // What is being collected came while no line was in flight.
    bool unasked = false;
    // The last fetches of typed files sent: their echo, wherever it stands
    // in text taken apart from a reply, begins that file's copy.
    QStringList sentFetches;
    // The last typed file that ended at the silence short of its listed
    // size, as it came: the same bytes again end at their prompt.
    QString shortLine;
    QString shortCopy;
};

State& st()
{
    static State s;
    return s;
}

using TypedCopies::TypedCopy;
using TypedCopies::charactersAfterCopy;
using TypedCopies::echoReadings;
using TypedCopies::egcSize;
using TypedCopies::hasListedSize;
using TypedCopies::inboxSize;
using TypedCopies::isListedFetch;
using TypedCopies::isNoFileAnswer;
using TypedCopies::owedAfter;
using TypedCopies::readTypedCopy;
using TypedCopies::typedCopy;
constexpr qsizetype kOwedUnknown = TypedCopies::kTextNotBegun;

// A prompt on a line of its own: the transceiver is ready for the next line.
// Text such as "Upload timed out: " ends in ": " without being one.
bool endsAtPromptLine(const QString& b)
{
    return b == QLatin1String(": ") || b == QLatin1String("> ") || b.endsWith(QLatin1String("\r\n: "))
        || b.endsWith(QLatin1String("\r\n> "));
}

using WholeFields::kRestartNotice;
const QString kCrLf = QStringLiteral("\r\n");

// Where the restart notice stands in `text` from `from` on; -1 when nowhere.
qsizetype noticeAt(const QString& text, qsizetype from)
{
    return text.indexOf(kRestartNotice, from, Qt::CaseInsensitive);
}

// The rows that act on text wherever it stands read `text` (the restart
// notice the transceiver printed); nothing of it changes what the pump does
// next. True when one of them took it.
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

// The notice found in `text` at `at` acts, with what the transceiver said
// after it.
void noticeActs(const QString& text, qsizetype at)
{
    dispatchUnasked(text.mid(at));
}

// The text ends with the notice found at `n`, its line end and prompt (or
// without them).
bool endsAtNotice(const QString& text, qsizetype n)
{
    QString after = text.mid(n + kRestartNotice.size());
    after.remove(QLatin1Char('\r'));
    after.remove(QLatin1Char('\n'));
    return after.isEmpty() || after == QLatin1String(": ");
}

// `copySoFar`: what came of a copy that stopped before its text began, from
// its echo on; once its header lines have come, its listed size tells where
// it ends.
void owe(const QString& line, qsizetype owed, const QString& copySoFar = QString())
{
    State& s = st();
    s.owingLine = owed > 0 ? line : QString();
    s.owed = std::max<qsizetype>(owed, 0);
    s.owingCopy = owed == kOwedUnknown ? copySoFar : QString();
}

// The transceiver has echoed a later line: what it still owed of a copy cut
// short came before that echo, or is not coming.
void owedRestEnds()
{
    State& s = st();
    if (!s.pendingNotice.isEmpty())
        dispatchUnasked(std::exchange(s.pendingNotice, QString()));
    owe(QString(), 0);
}

// Takes from the front of `text` what the transceiver still owed of a typed
// file cut short: that file's text, which no row reads; a copy kept for a
// second fetch to compare keeps it too. Returns what follows it.
QString takeOwedRest(const QString& text)
{
    State& s = st();
    if (s.owed <= 0 || text.isEmpty())
        return text;
    qsizetype n = std::min(s.owed, text.size());
    const QString line = s.owingLine;
    if (s.owed == kOwedUnknown && !s.owingCopy.isEmpty()) {
        const qint32 listed = listedSize(line);
        const QString joined = s.owingCopy + text;
        const qsizetype after = listed >= 0 ? charactersAfterCopy(joined, line, listed) : kOwedUnknown;
        if (after == kOwedUnknown) {
            s.owingCopy = joined;
        } else {
            // The copy's end is known now: what follows it is not the file's.
            s.owingCopy.clear();
            s.owed = std::max<qsizetype>(text.size() + after, 0);
            n = std::min(s.owed, text.size());
        }
    }
    // A restart notice that reaches past the text still owed (what is owed
    // ends in the transceiver's line end and prompt) did not come from the
    // file: the transceiver restarted while typing the rest, and the notice
    // is its own.
    const qsizetype noticeLength = kRestartNotice.size();
    const qsizetype textOwed = s.owed == kOwedUnknown ? n : std::max<qsizetype>(0, s.owed - 4);
    if (const qsizetype at = text.indexOf(kRestartNotice, std::max<qsizetype>(0, textOwed - noticeLength + 1),
                                          Qt::CaseInsensitive);
        at >= 0 && at < n) {
        n = at;
        s.owed = n;
    }
    if (s.owed != kOwedUnknown)
        s.owed -= n;
    if (s.owed == 0)
        s.owingLine.clear();
    if (s.suspectLine == line)
        s.suspectCopy += text.left(n);
    // The copy went on after the notice that ended it: the notice was the
    // message's text.
    s.pendingNotice.clear();
    if (const qsizetype at = noticeAt(text.left(n), 0); at >= 0) {
        s.restNoticeLine = line;
        s.restNotice = text.mid(at, n - at);
    }
    if (s.shortLine == line) {
        // More came: the silence did not end the file.
        s.shortLine.clear();
        s.shortCopy.clear();
    }
    Module1::gErrorLog->AddLine(QStringLiteral("Rest of the copy of \"%1\" after it was cut short (%2 characters): "
                                               "not read")
                                    .arg(line)
                                    .arg(n));
    return text.mid(n);
}

// The restart notice stands in the typed file's header lines (its text has
// not begun): it is the transceiver's, no sender's.
bool noticeInHeaders(const QString& buffer, const TypedCopy& t)
{
    return t.textStart < 0 && noticeAt(buffer, t.echoLength) >= 0;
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
void refuseAnswer(QString& buffer, const QString& line)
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

// The resync's echo ends whatever the transceiver still had to say before
// it; its name was drawn after everything before it was written, so no
// received text can hold it. Ended at a prompt, the link is in step.
// The resync's echo at `at` ran on from a typed file's line that lost its
// line end on the way out ("ty EGC.002 -bls <resync>"): the transceiver took
// both as that line and typed the file. What follows is the file's text,
// never the transceiver's own words.
bool echoEndsTypedFileLine(const QString& buffer, qsizetype at)
{
    const qsizetype lineStart =
        std::max(buffer.lastIndexOf(QLatin1Char('\r'), at - 1), buffer.lastIndexOf(QLatin1Char('\n'), at - 1)) + 1;
    const QStringView onLine = QStringView(buffer).mid(lineStart, at - lineStart);
    for (qsizetype from = 0; from < onLine.size(); ++from) {
        if ((from == 0 || ReplyEcho::endsAtPrompt(onLine.left(from))) && ReplyEcho::isTypedFile(onLine.mid(from)))
            return true;
    }
    return false;
}

Taken takeResyncReply(QString& buffer, const Collected& c)
{
    State& s = st();
    const qsizetype at = ReplyEcho::firstEcho(buffer, c.line);
    const QString before = takeOwedRest(at < 0 ? buffer : buffer.left(at));
    const bool restartedBefore = takeStrayText(before);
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
        const QString after = buffer.mid(at + ReplyEcho::echoLengthAt(buffer, at, c.line));
        if (echoEndsTypedFileLine(buffer, at)) {
            // The file's text: no row reads it, and the link is not known
            // to be in step.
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
        removeQueuedLine(s.waitingLine);
        leaveForNextPoll(s.waitingLine);
    }
    s.waitingLine.clear();
    buffer.clear();
    return Taken::Done;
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

// The resync's own answer (its echo, the listing and the prompt after it)
// has come, and the transceiver said more after it without a prompt: the
// reply is complete, the more is the transceiver's own.
bool resyncAnswered(const QString& buffer, const QString& line)
{
    const qsizetype at = ReplyEcho::firstEcho(buffer, line);
    if (at < 0)
        return false;
    const QStringView after = QStringView(buffer).mid(at + ReplyEcho::echoLengthAt(buffer, at, line));
    return after.startsWith(QLatin1String(": ")) || after.startsWith(QLatin1String("> "))
        || after.contains(QLatin1String("\r\n: ")) || after.contains(QLatin1String("\r\n> "));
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

// The reply to a line sent on a link in step begins with what the
// transceiver said to it. When that is the line's echo cut short and the
// restart notice right behind the cut ("ty IN." CR LF and the notice, or
// "ty EGC" and the notice, or the whole echo with the notice glued to it),
// the transceiver restarted while echoing it: the
// notice is its own and no file's text, and acts. True when it did.
bool restartCutTheEcho(const QString& buffer, const QString& line)
{
    qsizetype cut = ReplyEcho::cutEchoLength(buffer, line);
    if (cut == 0)
        cut = echoWithoutLineEnd(buffer, line);
    if (cut == 0)
        return false;
    const QString after = buffer.mid(cut);
    // Lost bytes make an echo look cut as well, the header lines following:
    // only the notice right behind the cut (and its line ends) is taken.
    qsizetype at = 0;
    while (at < after.size() && (after.at(at) == QLatin1Char('\r') || after.at(at) == QLatin1Char('\n')))
        ++at;
    if (!QStringView(after).mid(at).startsWith(kRestartNotice, Qt::CaseInsensitive))
        return false;
    qsizetype end = ReplyEcho::firstEchoStartingLine(after, line, Qt::CaseSensitive);
    if (end < 0)
        end = after.size();
    const QString own = after.left(end);
    if (noticeAt(own, 0) < 0)
        return false;
    dispatchUnasked(own);
    return true;
}

// Only a prompt, with line ends and blanks: what the transceiver answers an
// empty line.
bool isBarePrompt(const QString& text)
{
    QString bare = text;
    bare.remove(QLatin1Char('\r'));
    bare.remove(QLatin1Char('\n'));
    bare = bare.trimmed();
    return bare == QLatin1String(":") || bare == QLatin1String(">");
}

// The answer to a line with no echo to check: unsolicited text, an upload's
// closing reply, the answer to an empty line. Only a bare prompt (with line
// ends, and the blanks an echo of the empty line may carry) after an empty
// line, or an upload's closing reply, leaves the link in step. Text that
// came with no line in flight answers no command: only the rows that act on
// text wherever it stands read it.
Taken takeReplyWithoutEcho(QString& buffer, const Collected& c)
{
    State& s = st();
    if (c.closingReply) {
        if (!answersLineThatNeedsStep(buffer))
            return Taken::Reply;
    } else {
        if (isBarePrompt(buffer) && !s.unasked) {
            // The empty line's own answer: what the transceiver still owed
            // of a copy cut short came before it, or is not coming.
            owedRestEnds();
        } else {
            // The rest of a copy cut short, however it ends, is that file's
            // text.
            buffer = takeOwedRest(buffer);
        }
        if (buffer.isEmpty() || isBarePrompt(buffer)) {
            if (buffer.isEmpty())
                s.inStep = false;
            buffer.clear();
            return Taken::Done;
        }
        s.inStep = false;
    }
    takeStray(buffer);
    buffer.clear();
    return Taken::Done;
}

// The answer to a fetch of a listed file, beginning with its echo on a link
// in step (`t` is how it reads). It is the file only when the transceiver
// ended it: its listed size came and its prompt followed, read by the one
// end its echo can have. Cut short by the transceiver restarting (it ends in
// the notice), it is asked again and the notice acts; short of its size
// otherwise (the silence ended it), its row's size check reads it again.
// The transceiver's line end and prompt close the text; anything after them
// is the transceiver speaking unasked. A copy that holds the restart notice,
// or that only one of two readings of its echo's end makes whole, is taken
// only when a second fetch gives the same bytes (with whatever rest came
// after the first): a restart never prints its notice twice at the same
// place of a file, a sender's text does, and a pause does not cut two copies
// where the second ends at the same prompt with the same rest. A copy cut
// short leaves the transceiver owing the rest, which no row reads.
Taken takeTypedFile(QString& buffer, const Collected& c, const TypedCopy& t, qint32 listed)
{
    State& s = st();
    const QString& line = c.line;
    if (isNoFileAnswer(buffer, t.echoLength)) {
        // The file went with the restart whose notice the copy held.
        if (s.suspectLine == line) {
            if (const qsizetype n = noticeAt(s.suspectCopy, 0); n >= 0)
                noticeActs(s.suspectCopy, n);
            s.suspectLine.clear();
            s.suspectCopy.clear();
        }
        takeEchoAtStart(buffer, line, t.echoLength);
        clearRefusal(line);
        return Taken::Reply;
    }
    if (!hasListedSize(buffer, t, listed)) {
        const qsizetype n = noticeAt(buffer, t.echoLength);
        if (n >= 0 && endsAtNotice(buffer, n)) {
            if (c.endedBySilence && !noticeInHeaders(buffer, t)) {
                // A restart, or a message that holds the notice before a
                // pause: told apart by whether the file's rest comes.
                owe(line, owedAfter(buffer, line, listed));
                s.pendingNotice = buffer.mid(n);
            } else {
                noticeActs(buffer, n);
            }
            dropCutAnswer(buffer, line, QStringLiteral("cut short by a restart of the transceiver"));
            return Taken::Done;
        }
        // Ended by the silence short of its listed size: the file's row
        // checks the size and reads it again (a transceiver may list a size
        // its file does not have). The same copy again is not waited for.
        // What the transceiver still had to type of it comes later.
        s.shortLine = line;
        s.shortCopy = buffer;
        owe(line, owedAfter(buffer, line, listed));
        takeEchoAtStart(buffer, line, t.echoLength);
        s.inStep = false;
        return Taken::Reply;
    }
    if (t.exactEnd < 0) {
        // More than the listed size came, and not closed by the prompt
        // there (bytes lost, or the transceiver spoke into it): a restart
        // notice that ends the copy and reaches past the listed text is the
        // transceiver's own.
        if (const qsizetype n = buffer.lastIndexOf(kRestartNotice, -1, Qt::CaseInsensitive);
            n >= t.textStart && n + kRestartNotice.size() > t.textStart + listed && endsAtNotice(buffer, n)) {
            noticeActs(buffer, n);
            dropCutAnswer(buffer, line, QStringLiteral("cut short by a restart of the transceiver"));
            return Taken::Done;
        }
    }
    const QString raw = buffer;
    const QList<qsizetype> readings = echoReadings(buffer, line);
    // An echo that ends in a bare CR with another CR alone after it lost a
    // line feed on the way: where its text begins is as much in doubt.
    const QStringView afterEcho = QStringView(buffer).mid(readings.first());
    const bool twoReadings = readings.size() > 1
        || (afterEcho.startsWith(QLatin1Char('\r')) && !afterEcho.startsWith(QLatin1String("\r\n"))
            && !QStringView(buffer).left(readings.first()).endsWith(QLatin1String("\r\n")));
    // Compared as what follows the echo (read by its longest end): the
    // transceiver may end its echo otherwise at each fetch.
    QString copy = buffer.mid(readings.first());
    QString rest;
    if (t.exactEnd >= 0) {
        copy = buffer.mid(readings.first(), t.exactEnd - readings.first());
        rest = buffer.mid(t.exactEnd);
        buffer = buffer.left(t.textStart + listed) + QStringLiteral("\r\n: ");
    }
    takeEchoAtStart(buffer, line, t.echoLength);
    const bool holdsNotice = noticeAt(buffer, line.size() + 2) >= 0;
    if (s.restNoticeLine == line) {
        // A whole copy without the notice: the one taken with the rest of
        // the copy before was the transceiver's, which restarted then.
        const QString notice = std::exchange(s.restNotice, QString());
        s.restNoticeLine.clear();
        if (t.exactEnd >= 0 && !holdsNotice && !twoReadings)
            dispatchUnasked(notice);
    }
    if (s.suspectLine == line) {
        const QString earlier = s.suspectCopy;
        s.suspectLine.clear();
        s.suspectCopy.clear();
        if (earlier == copy) {
            clearRefusal(line);
            takeRunOn(rest);
            return Taken::Reply;
        }
        // Another copy without the notice: the earlier one's was the
        // transceiver's.
        if (const qsizetype n = noticeAt(earlier, 0); n >= 0 && !holdsNotice)
            noticeActs(earlier, n);
    }
    if (holdsNotice || twoReadings) {
        s.suspectLine = line;
        s.suspectCopy = copy;
        buffer.clear();
        // By the other reading the copy may stop short of its end: what
        // follows is kept with it.
        if (twoReadings)
            owe(line, owedAfter(raw.left(t.exactEnd >= 0 ? t.exactEnd : raw.size()), line, listed));
        takeRunOn(rest);
        refuseAnswer(line, holdsNotice
                               ? QStringLiteral("Copy of \"%1\" holds the restart notice, fetched again to compare").arg(line)
                               : QStringLiteral("Copy of \"%1\" read by one of two ends of its echo, fetched again to compare")
                                     .arg(line));
        return Taken::Done;
    }
    if (c.endedBySilence)
        s.inStep = false;
    clearRefusal(line);
    takeRunOn(rest);
    return Taken::Reply;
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
    const bool noticeList = line.trimmed().compare(QLatin1String("st -l"), Qt::CaseInsensitive) == 0;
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
    if (c.endedBySilence && buffer.size() > echoEnd && !ReplyEcho::endsAtPrompt(buffer)) {
        dropCutAnswer(buffer, line, QStringLiteral("cut short by silence"));
        return Taken::Done;
    }
    if (c.endedBySilence)
        s.inStep = false;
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
    if (buffer.startsWith(QLatin1String("tr ")))
        return true;
    if (st().resyncInFlight && resyncAnswered(buffer, c.line))
        return true;
    const qint32 listed = listedSize(c.line);
    const std::optional<TypedCopy> t = typedCopy(buffer, c.line, listed);
    // The restart notice ends what the transceiver was saying, with its
    // prompt or without: it acts now, not at the silence. In a typed file
    // only when it cut the header lines: the text may hold it before a
    // pause.
    if (endsAtRestartNotice(buffer) && (!ReplyEcho::isTypedFile(c.line) || (t && noticeInHeaders(buffer, *t))))
        return true;
    if (!ReplyEcho::endsAtPrompt(buffer))
        return false;
    if (!t || isNoFileAnswer(buffer, t->echoLength) || hasListedSize(buffer, *t, listed) || noticeInHeaders(buffer, *t))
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
    State& s = st();
    s.sentInStep = s.inStep;
    s.unasked = false;
    if (ReplyEcho::isTypedFile(line) && !s.sentFetches.contains(line)) {
        constexpr qsizetype kFetchesKept = 8;
        s.sentFetches.append(line);
        if (s.sentFetches.size() > kFetchesKept)
            s.sentFetches.removeFirst();
    }
}

bool resyncInFlight()
{
    return st().resyncInFlight;
}

// Text that answers no command this run awaits, dropped.
static void logDropped(const QString& text)
{
    const qsizetype lineEnd = text.indexOf(QLatin1String("\r\n"));
    const QString first = (lineEnd < 0 ? text : text.left(lineEnd)).left(60);
    Module1::gErrorLog->AddLine(QStringLiteral("Reply dropped, no command awaits it (%1 characters): %2")
                                    .arg(text.size())
                                    .arg(CommLogSecrets::maskSent(first)));
}

// A reply the link fell behind with: the late answer to a line given up on,
// or to one sent before the program was last started, or whatever came
// before the echo of the line in flight. The rows that act on text wherever
// it stands still see it (the transceiver's restart notice), except a typed
// file's copy in it: from its echo (wherever the echo of a fetch sent stands,
// noise before it or not) to its end by its listed size; what the
// transceiver said after that end is its own again. No command's own row
// reads any of it. Text that neither
// begins a line of its own (the transceiver speaking unasked) nor was taken
// by such a row answers no command this run awaits: it is dropped, with a
// line in the error log. What the transceiver still owed of a copy cut
// short comes first and is that file's text: no row reads it. The link is
// out of step from here on.
// The transceiver gives each notice once, in its answer to "st -l": an
// answer that came late (its line given up on, or the port opened again
// before it came) still holds them. Read when it came whole: its echo begins
// a line or stands behind a prompt, and a prompt closes it.
static void readLateNotices(QStringView text)
{
    const QString line = QStringLiteral("st -l");
    for (qsizetype at = ReplyEcho::firstEchoStartingLine(text, line, Qt::CaseSensitive); at >= 0;
         at = ReplyEcho::firstEchoStartingLine(text, line, Qt::CaseSensitive)) {
        const qsizetype body = at + ReplyEcho::echoLengthAt(text, at, line);
        const qsizetype prompt = QStringView(QString(QLatin1String("\r\n")) + text.mid(body).toString())
                                     .indexOf(QLatin1String("\r\n: "));
        if (prompt < 0)
            return;
        const QString reply = line + QLatin1String("\r\n") + text.mid(body, prompt).toString() + QLatin1String(": ");
        Module1::gInfo->CheckInfos(reply);
        Module1::gInfo->CheckErrors(reply);
        Module1::HandleCommEvent();
        text = text.mid(body + prompt);
    }
}

// Where a typed file begins in text taken apart from a reply: where its
// echo starts a line or stands behind a prompt, or wherever the echo of a
// fetch this run sent stands (noise on the line may come right before it).
static qsizetype typedFileAt(QStringView text)
{
    qsizetype at = ReplyEcho::beforeTypedFile(text).size();
    for (const QString& line : st().sentFetches) {
        if (const qsizetype echo = ReplyEcho::firstEcho(text.left(at), line); echo >= 0)
            at = echo;
    }
    return at;
}

// A typed file at the start of `file`, outside the answer it was taken
// for (late, or behind other text). Its bytes are that file's, never the
// transceiver's own words: read by its listed size, returns where what the
// transceiver said after it begins; the file's length when that is unknown.
// A copy short of its listed size leaves the transceiver owing the rest; a
// restart notice that ends it is the transceiver's when that rest does not
// come, as with a copy the silence cut.
static qsizetype strayCopyEnd(const QString& file)
{
    const qsizetype lineEnd = file.indexOf(QLatin1Char('\r'));
    if (lineEnd < 0)
        return file.size();
    const QString line = file.left(lineEnd);
    const qint32 listed = listedSize(line);
    const std::optional<TypedCopy> t = typedCopy(file, line, listed);
    if (!t || isNoFileAnswer(file, t->echoLength))
        return file.size();
    if (t->exactEnd >= 0)
        return t->exactEnd;
    const qsizetype n = noticeAt(file, t->echoLength);
    if (hasListedSize(file, *t, listed)) {
        // More than its size, not closed by a prompt there: a notice that
        // ends it and reaches past the listed text is the transceiver's.
        const qsizetype last = file.lastIndexOf(kRestartNotice, -1, Qt::CaseInsensitive);
        if (last >= t->textStart && last + kRestartNotice.size() > t->textStart + listed && endsAtNotice(file, last))
            return last;
        return file.size();
    }
    if (noticeInHeaders(file, *t))
        return n;
    owe(line, owedAfter(file, line, listed), file);
    if (n >= 0 && endsAtNotice(file, n))
        st().pendingNotice = file.mid(n);
    return file.size();
}

// Takes text apart from a reply as takeStray does. True when the restart
// notice acted in it.
bool takeStrayText(const QString& received)
{
    st().inStep = false;
    bool restarted = false;
    // The rest of a copy cut short comes first: it is that file's text.
    QString text = takeOwedRest(received);
    while (!text.isEmpty()) {
        const qsizetype fileAt = typedFileAt(text);
        const QString unasked = text.left(fileAt);
        bool taken = false;
        if (!unasked.isEmpty()) {
            const int state = Module1::gLinkState;
            try {
                readLateNotices(unasked);
                taken = ReplyDispatch::DispatchUnasked(unasked);
                restarted = restarted || (taken && noticeAt(unasked, 0) >= 0);
            } catch (...) {
                // As with any reply: a parser failure never stops the pump.
            }
            // Nothing of the unasked text changes what the pump does next.
            Module1::gLinkState = state;
        }
        if (fileAt == text.size()) {
            if (!taken && !unasked.startsWith(QLatin1String("\r\n")))
                logDropped(unasked);
            return restarted;
        }
        // A copy's bytes are that file's; what the transceiver said after
        // its end is read again as its own.
        const QString file = text.mid(fileAt);
        const qsizetype end = strayCopyEnd(file);
        logDropped(text.left(fileAt + end));
        text = file.mid(end);
    }
    return restarted;
}

void takeStray(const QString& received)
{
    takeStrayText(received);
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
    if (c.cutByReopen) {
        // Bytes were lost when the port was opened again: no row reads it,
        // but the transceiver's own notice still counts. A typed file's
        // text goes on after the reopen, and a notice at the end of what
        // came of it may be the message's: told apart as when the silence
        // cuts a copy.
        if (ReplyEcho::isTypedFile(line) && s.sentInStep && ReplyEcho::echoLengthAt(buffer, 0, line) > 0) {
            if (const qsizetype n = noticeAt(buffer, line.size()); n >= 0 && endsAtNotice(buffer, n))
                s.pendingNotice = buffer.mid(n);
            owe(line, kOwedUnknown);
            dropCutAnswer(buffer, line, QStringLiteral("cut when the port was opened again"));
            return Taken::Done;
        }
        takeStray(buffer);
        dropCutAnswer(buffer, line, QStringLiteral("cut when the port was opened again"));
        return Taken::Done;
    }
    if (s.owed > 0 || !s.pendingNotice.isEmpty()) {
        if (ReplyEcho::echoLengthAt(buffer, 0, line) > 0) {
            owedRestEnds();
        } else {
            buffer = takeOwedRest(buffer);
            if (buffer.isEmpty() && !c.endedBySilence)
                return Taken::NotYet;
        }
    }
    if (const qsizetype length = ReplyEcho::echoLengthAt(buffer, 0, line);
        length > 0 && (!needsStep || s.sentInStep)) {
        const qint32 listed = listedSize(line);
        if (const std::optional<TypedCopy> t = typedCopy(buffer, line, listed))
            return takeTypedFile(buffer, c, *t, listed);
        takeEchoAtStart(buffer, line, length);
        return takeAnswer(buffer, c);
    }
    if (needsStep) {
        if (s.sentInStep && restartCutTheEcho(buffer, line)) {
            dropCutAnswer(buffer, line, QStringLiteral("cut short by a restart of the transceiver"));
            return Taken::Done;
        }
        // The silence cut a typed file inside its echo: what the transceiver
        // still had to type of it is that file's text.
        const bool cutInEcho =
            c.endedBySilence && ReplyEcho::isTypedFile(line) && !buffer.isEmpty() && line.startsWith(buffer);
        const QString copySoFar = buffer;
        refuseAnswer(buffer, line);
        if (cutInEcho)
            owe(line, kOwedUnknown, copySoFar);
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
    if (at > 0) {
        const QString stray = buffer.left(at);
        buffer.remove(0, at);
        takeEchoAtStart(buffer, line, ReplyEcho::echoLengthAt(buffer, 0, line));
        takeStray(stray);
        owedRestEnds();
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
    s.unasked = true;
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
