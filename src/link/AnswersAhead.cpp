// What stands ahead of the answer to the line in flight: late answers of
// lines given up on, noise glued to its echo, an echo that lost characters.
// The transceiver echoes a line only at its prompt, so each is told by where
// it stands.
#include "link/ReplyEcho.h"
#include "link/ReplyWhole.h"
#include "link/ReplyWholeState.h"

#include <algorithm>

namespace ReplyWhole {

// `buffer` begins with the echo of `line` that lost characters on the way
// in, at least half of the line left, on a line of its own: the
// transceiver echoes a line only at its prompt.
bool startsWithShortenedEcho(const QString& buffer, const QString& line)
{
    const qsizetype lineEnd = ReplyEcho::firstLineEnd(buffer);
    if (lineEnd < 0)
        return false;
    const QStringView left = QStringView(buffer).left(lineEnd).trimmed();
    return left.size() * 2 >= line.trimmed().size() && isShortenedLine(left, line);
}

// An echo that lost characters on the line, its line end and the prompt
// alone behind it ("tx 26121402.out ... -l 6 --v" CR LF ": "): bytes are
// lost, never added, and the transceiver prints its prompt only once it has
// answered, so it owed nothing more for that line whatever the lost
// characters were.
bool shortenedEchoClosedByItsPrompt(const QString& buffer, const QString& line)
{
    const qsizetype lineEnd = buffer.indexOf(QLatin1String("\r\n"));
    if (lineEnd <= 0 || QStringView(buffer).mid(lineEnd) != QLatin1String("\r\n: "))
        return false;
    const QStringView left = QStringView(buffer).left(lineEnd);
    return !left.contains(QLatin1Char('\r')) && !left.contains(QLatin1Char('\n'))
        && left.size() * 2 >= line.trimmed().size() && isShortenedLine(left, line);
}

// `buffer` begins with the head of the echo of `line`, at least half of the
// line, cut by the transceiver's restart notice glued to it.
bool startsWithEchoCutByRestart(const QString& buffer, const QString& line)
{
    const qsizetype n = buffer.indexOf(kRestartNotice, 0, Qt::CaseInsensitive);
    if (n <= 0)
        return false;
    const QStringView head = QStringView(buffer).left(n).trimmed();
    const QString core = line.trimmed();
    return head.size() * 2 >= core.size() && core.startsWith(head);
}

// `buffer` begins with what is left of the echo of `line`, however little
// of it (a run of characters lost inside, "del 4" of "del EGC.004"), on a
// line of its own with its line end, and ends at a prompt: behind the
// prompt that closed an answer, the transceiver prints only the echo of a
// line it read, and its prompt closes that line's answer.
static bool startsWithShortenedEchoClosedByPrompt(const QString& buffer, const QString& line)
{
    const qsizetype lineEnd = buffer.indexOf(QLatin1String("\r\n"));
    if (lineEnd <= 0 || !ReplyEcho::endsAtPrompt(buffer))
        return false;
    QStringView left = QStringView(buffer).left(lineEnd);
    if (left.endsWith(QLatin1Char('\r')))
        left.chop(1);
    return !left.contains(QLatin1Char('\r')) && !left.contains(QLatin1Char('\n'))
        && isShortenedLine(left.trimmed(), line);
}

// What stands behind the prompt that closed the rest of an answer to "st
// -l" a stop cut begins the answer to `line` in flight, though not with its
// whole echo right there: what is left of that echo, on a line of its own or
// cut by the restart notice, the whole echo whose line end lost its CR
// ("del EGC.001" LF), or its whole echo beginning a line behind lines the
// transceiver printed unasked ("NCS 344 in view" CR LF). It echoes a line
// only at its prompt, so that prompt closed the rest, and what came before
// it is the rest's, whatever came between.
bool answerOfLineInFlightBehind(const QString& buffer, const QString& line)
{
    if (startsWithShortenedEcho(buffer, line) || startsWithShortenedEchoClosedByPrompt(buffer, line)
        || startsWithEchoCutByRestart(buffer, line) || echoEndedByLfAlone(buffer, 0, line) > 0)
        return true;
    const qsizetype echo = ReplyEcho::firstEchoStartingLine(buffer, line, Qt::CaseSensitive);
    const QStringView between = QStringView(buffer).left(std::max<qsizetype>(echo, 0));
    return echo > 0 && between.endsWith(QLatin1String("\r\n")) && !between.contains(QLatin1String("\r\n:"))
        && !between.startsWith(QLatin1Char(':')) && !between.startsWith(QLatin1Char('>'));
}

// The transceiver echoes a line only at its prompt: the text up to the
// prompt that closed the query's answer goes on with the head the stop cut,
// whatever line went out meanwhile ("st " then "-l" CR LF and the notices),
// and nothing behind that prompt has begun the answer to the line in flight
// yet. Its echo lost whole with its answer's head is no reading of it: the
// rest of the query's answer, which the transceiver printed first, would be
// lost whole with it, its prompt too.
bool noticeAnswerRestAlone(const QString& head, const QString& buffer, qsizetype end)
{
    return end == buffer.size() && ReplyEcho::echoLengthAt(head + buffer, 0, QStringLiteral("st -l")) > 0;
}

namespace {

// The whole echo of the notice query `line` with its line end, a notice
// right behind it, standing behind other text on a line of the late answer
// of a line given up on ("26121402 OUT        63 26-12-14 st -l" CR "INFO
// 141: "): that answer lost its line end and prompt on the way. Bytes are
// lost on the line, never added, and the transceiver echoes a line only at
// its prompt and gives its notices to no other line, so the answer is the
// query's from that echo on. Not where the text before may hold a copy: a
// copy's bytes stay that copy's, whatever words they hold. Where the echo
// stands; -1 when none stands so.
qsizetype queryEchoBehindCutLateAnswer(const QString& buffer, const QString& line)
{
    const State& s = st();
    const QString core = line.trimmed();
    if (!isNoticeQuery(line) || s.owed > 0 || !s.pendingNotice.isEmpty()
        || ReplyEcho::isTypedFile(s.lineBefore.trimmed()))
        return -1;
    for (qsizetype at = buffer.indexOf(core, 1); at > 0; at = buffer.indexOf(core, at + 1)) {
        const qsizetype echo = ReplyEcho::echoLengthAt(buffer, at, line);
        if (echo == 0 || ReplyEcho::onLineBefore(buffer, at).trimmed().isEmpty()
            || !startsWithNoticeHead(QStringView(buffer).mid(at + echo)))
            continue;
        const QStringView before = QStringView(buffer).left(at);
        return ReplyEcho::beforeTypedFile(before).size() == before.size() ? at : -1;
    }
    return -1;
}

} // namespace

// Noise on the line glued to the echo of `line`, the last such echo in
// `buffer` (echoBehindNoiseAt), or the notice query's echo glued to the
// late answer of a line given up on. Where that echo begins; -1 when none
// stands so.
qsizetype echoBehindNoise(const QString& buffer, const QString& line)
{
    const QString core = line.trimmed();
    if (core.isEmpty())
        return -1;
    for (qsizetype at = buffer.lastIndexOf(core); at > 0; at = buffer.lastIndexOf(core, at - 1)) {
        if (echoBehindNoiseAt(buffer, at, line))
            return at;
    }
    return queryEchoBehindCutLateAnswer(buffer, line);
}

// The whole echo of the resync written right before the line in flight
// (given up on) at the start of `buffer`, behind a prompt, blanks or line
// ends alone, closed by its prompt alone: where what follows begins, else 0.
// Or the rest of that echo whose head came before the silence gave it up
// ("OJD2F84" of "ls MOJD2F84", at least half the name): no other text holds
// the tail of a name drawn after everything before it was written. Where
// the head that came is known, the rest of any length ("W" of "ls
// SU05GW1W").
qsizetype lateResyncAnswerAhead(const QString& buffer)
{
    const State& s = st();
    if (s.lastResync.isEmpty() || s.lineBefore != s.lastResync)
        return 0;
    const QString& resync = s.lastResync;
    const auto restAhead = [&](qsizetype head) -> qsizetype {
        if (!buffer.startsWith(QStringView(resync).mid(head)))
            return 0;
        const qsizetype echo = ReplyEcho::echoLengthAt(resync.left(head) + buffer, 0, resync) - head;
        return echo > 0 && QStringView(buffer).mid(echo).startsWith(QLatin1String(": ")) ? echo + 2 : 0;
    };
    // The head known to have come, the rest however short: bytes are lost
    // on the line, never added, so the two in their order are that echo.
    if (const QString& came = s.resyncEchoHeadCame; !came.isEmpty() && resync.startsWith(came)) {
        if (const qsizetype rest = restAhead(came.size()); rest > 0)
            return rest;
    }
    const qsizetype name = resync.lastIndexOf(QLatin1Char(' ')) + 1;
    for (qsizetype head = 1; name > 0 && resync.size() - head >= (resync.size() - name + 1) / 2; ++head) {
        if (const qsizetype rest = restAhead(head); rest > 0)
            return rest;
    }
    const qsizetype at = ReplyEcho::firstEcho(buffer, s.lastResync);
    if (at < 0)
        return 0;
    if (const QStringView lead = QStringView(buffer).left(at);
        !lead.trimmed().isEmpty() && !ReplyEcho::isPromptAlone(lead))
        return 0;
    const qsizetype echo = at + ReplyEcho::echoLengthAt(buffer, at, s.lastResync);
    const QStringView after = QStringView(buffer).mid(echo);
    return echo > at && after.startsWith(QLatin1String(": ")) ? echo + 2 : 0;
}

// The transceiver echoes a line only at its prompt: notices ahead of the
// query's whole echo answered a line written before it, given up on (the
// LF or blanks before them the rest of that line's echo, which a stop cut
// inside its line end). Read as the query's, its echo taken for lost up to
// that LF, they would leave the sends in doubt, as if the bytes lost had
// held naming notices.
qsizetype lateNoticesAheadOfEcho(const QString& buffer, const QString& line)
{
    qsizetype from = 0;
    while (from < buffer.size()
           && (buffer.at(from) == QLatin1Char(' ') || buffer.at(from) == QLatin1Char('\r')
               || buffer.at(from) == QLatin1Char('\n')))
        ++from;
    if (!startsWithNoticeHead(QStringView(buffer).mid(from)))
        return 0;
    const QString prompt = QStringLiteral("\r\n: ");
    const qsizetype close = buffer.indexOf(prompt, from);
    const qsizetype end = close < 0 ? -1 : close + prompt.size();
    return end > 0 && ReplyEcho::echoLengthAt(buffer, end, line) > 0 ? end : 0;
}

// Notices ahead of the query's whole echo (lateNoticesAheadOfEcho), then
// answers to "st -l" at the start of `buffer`, each begun by its echo and
// closed by its prompt, another answer's echo right behind that prompt (or
// behind the answer to the line written right before the one in flight,
// given up on too): all but the last go as late answers (takeStray), in
// their order. The first echo may have lost characters (a stop cut its head
// off, read with the answer given up on), its line end with it.
void takeLateNoticeAnswersAhead(QString& buffer, const QString& line)
{
    const QString prompt = QStringLiteral("\r\n: ");
    // Notices ahead of its whole echo (none of it the rest of a copy or of
    // a notice answer owed, whose bytes stay theirs) went with a line before.
    if (const State& s = st(); s.owed == 0 && s.pendingNotice.isEmpty() && s.lateNoticeHead.isEmpty()) {
        if (const qsizetype late = lateNoticesAheadOfEcho(buffer, line); late > 0) {
            takeStray(buffer.left(late));
            buffer.remove(0, late);
        }
    }
    const QString before = st().lineBefore.trimmed();
    const auto echoAtStart = [&buffer, &line] {
        const qsizetype whole = ReplyEcho::echoLengthAt(buffer, 0, line);
        return whole > 0 ? whole : shortenedEchoWithItsLineEnd(buffer, line);
    };
    for (qsizetype echo = echoAtStart(); echo > 0; echo = echoAtStart()) {
        // The echo's own line end may be the start of the prompt of an
        // answer that holds no notice.
        const qsizetype close = buffer.indexOf(prompt, line.trimmed().size());
        if (close < 0)
            return;
        qsizetype end = close + prompt.size();
        // The answers of the lines written between the two, given up on too,
        // each closed by its prompt: the line written right before the one
        // in flight, or a resync, whose name no received text holds.
        for (qsizetype between = end; ReplyEcho::echoLengthAt(buffer, end, line) == 0;) {
            const QString* written =
                !before.isEmpty() && !isNoticeQuery(before) && ReplyEcho::echoLengthAt(buffer, between, before) > 0
                ? &before
                : resyncEchoedAt(buffer, between);
            const qsizetype closeBetween = written ? buffer.indexOf(prompt, between + written->trimmed().size()) : -1;
            if (closeBetween < 0)
                return;
            between = closeBetween + prompt.size();
            if (ReplyEcho::echoLengthAt(buffer, between, line) > 0)
                end = between;
        }
        takeStray(buffer.left(end));
        buffer.remove(0, end);
    }
}

// Nothing the transceiver prints can be lost behind that colon but the
// blank. A typed file's text may hold a colon at the start of a line, so
// only the answer to any other line reads so.
bool closedAtPromptColon(QString& buffer, const Collected& c, qsizetype echoEnd)
{
    if (!c.endedBySilence || ReplyEcho::isTypedFile(c.line) || buffer.size() <= echoEnd
        || !buffer.endsWith(QLatin1String("\r\n:")))
        return false;
    buffer.append(QLatin1Char(' '));
    st().promptBlankLate = true;
    return true;
}

void takeLatePromptBlank(QString& buffer)
{
    State& s = st();
    if (!s.promptBlankLate || buffer.isEmpty())
        return;
    s.promptBlankLate = false;
    if (buffer.startsWith(QLatin1Char(' ')))
        buffer.remove(0, 1);
}

void noteEchoCutBySilence(const QString& buffer, const Collected& c)
{
    State& s = st();
    if (!s.cutEchoLine.isEmpty() && c.line != s.cutEchoLine && s.lineBefore != s.cutEchoLine) {
        s.cutEchoHead.clear();
        s.cutEchoLine.clear();
    }
    QStringView head(buffer);
    while (head.endsWith(QLatin1Char(' ')))
        head.chop(1);
    if (!c.endedBySilence || head.isEmpty() || head.size() >= c.line.size() || !c.line.startsWith(head))
        return;
    s.cutEchoHead = head.toString();
    s.cutEchoLine = c.line;
}

QString lateEchoOfLineBefore()
{
    const State& s = st();
    // The transceiver echoes a line whole, in order, and bytes are lost on
    // the line, never added: what comes behind the head is the echo's rest.
    if (!s.cutSendEcho.isEmpty() && !s.cutSendEchoHead.isEmpty() && s.lineBefore.startsWith(s.cutSendEchoHead))
        return s.lineBefore.mid(s.cutSendEchoHead.size());
    if (!s.cutEchoHead.isEmpty() && s.cutEchoLine == s.lineBefore)
        return s.lineBefore.mid(s.cutEchoHead.size());
    return s.lineBefore;
}

} // namespace ReplyWhole
