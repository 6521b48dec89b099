#include "link/OwedRest.h"

#include "core/Logs.h"
#include "link/ReplyEcho.h"
#include "link/ReplyWholeState.h"
#include "link/SendNotices.h"
#include "link/TypedCopy.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace ReplyWhole {

using TypedCopies::charactersAfterCopy;

namespace {
const QString kPromptEnd = QStringLiteral("\r\n: ");
} // namespace

void owe(const QString& line, qsizetype owed, const QString& copySoFar)
{
    State& s = st();
    if (std::exchange(s.owedPastWordsReadAsText, false))
        SendNotices::restartReadAsText();
    s.owingLine = owed > 0 ? line : QString();
    s.owed = std::max<qsizetype>(owed, 0);
    s.owingCopy = owed == kOwedUnknown ? copySoFar : QString();
    const QList<qsizetype> readings = owed > 0 ? TypedCopies::echoReadings(copySoFar, line) : QList<qsizetype>();
    s.owedHead = readings.isEmpty() ? QString() : copySoFar.mid(readings.first());
    // Cut inside its echo (what came is the line's head, blanks and all),
    // the copy has no head yet: all that comes of the answer is kept
    // instead, for the whole answer fetched again to tell a notice in it.
    QStringView echoSoFar(copySoFar);
    while (echoSoFar.endsWith(QLatin1Char(' ')))
        echoSoFar.chop(1);
    const bool cutInEcho =
        owed == kOwedUnknown && readings.isEmpty() && !echoSoFar.isEmpty() && line.startsWith(echoSoFar);
    s.owedAnswer = cutInEcho ? copySoFar : QString();
    s.owingKeptCopy = false;
    s.sentWhileOwing.clear();
    // A copy owed from here on is what the transceiver says next: an echo's
    // head held apart from it would take that copy's rest for its own.
    if (owed > 0) {
        s.cutFetchEchoHead.clear();
        s.cutFetchEchoLine.clear();
    }
}

void owedRestEnds()
{
    State& s = st();
    // A notice that ended a copy inside its listed text, the file's rest not
    // come: the rest may be among bytes lost on the line, so no rest coming
    // tells nothing. The whole copy fetched again does.
    if (!s.pendingNotice.isEmpty() && !s.pendingHead.isEmpty() && !s.owingLine.isEmpty()) {
        const QString notice = std::exchange(s.pendingNotice, QString());
        holdRestNotice(s.owingLine, notice, s.owed == kOwedUnknown ? -1 : s.owed + notice.size(),
                       std::exchange(s.pendingHead, QString()));
    }
    if (!s.pendingNotice.isEmpty())
        dispatchUnasked(std::exchange(s.pendingNotice, QString()));
    owe(QString(), 0);
}

// The listed text of the copy `joined` ends inside a line of what came
// (neither a line end nor the copy's end there), not inside a restart
// notice (the transceiver restarted typing the file).
static bool countEndsInsideLine(const QString& joined, const QString& line, qint32 listed)
{
    const std::optional<TypedCopies::TypedCopy> t = TypedCopies::typedCopy(joined, line, listed);
    if (!t || t->exactEnd >= 0 || t->textStart < 0)
        return false;
    const qsizetype end = t->textStart + listed;
    if (end >= joined.size() || joined.at(end) == QLatin1Char('\r') || joined.at(end) == QLatin1Char('\n'))
        return false;
    const qsizetype notice =
        joined.lastIndexOf(kRestartNotice, std::max<qsizetype>(0, end - 1), Qt::CaseInsensitive);
    return notice < 0 || notice + kRestartNotice.size() <= end;
}

// `joined`, a copy cut short before its text began with what came since,
// begins with the echo of the fetch `line` (whole, or short of characters
// lost on the way out or in) and, behind its line end, the transceiver's
// refusal: it had no such file and typed none, whatever the pause hid.
// Bytes are lost, never added, so no copy of the file holds that line.
// Where the refusal's line ends; -1 when `joined` is not so.
static qsizetype refusalEndBehindEcho(const QString& joined, const QString& line)
{
    qsizetype echoEnd = 0;
    while (echoEnd < joined.size() && joined.at(echoEnd) != QLatin1Char('\r') && joined.at(echoEnd) != QLatin1Char('\n'))
        ++echoEnd;
    if (echoEnd == joined.size())
        return -1;
    const QStringView echo = QStringView(joined).left(echoEnd).trimmed();
    if (echo != line && !isShortenedLine(echo, line))
        return -1;
    qsizetype answer = echoEnd;
    while (answer < joined.size() && (joined.at(answer) == QLatin1Char('\r') || joined.at(answer) == QLatin1Char('\n')))
        ++answer;
    if (!TypedCopies::isNoFileAnswer(joined, answer))
        return -1;
    const qsizetype end = joined.indexOf(QLatin1String("\r\n"), answer);
    return end < 0 ? -1 : end + 2;
}

QString takeOwedRest(const QString& text)
{
    State& s = st();
    if (s.owed <= 0 || text.isEmpty())
        return text;
    // The echo of a line sent since: the transceiver had ended the copy.
    // So too behind noise glued before it on the first line: the
    // transceiver ends a copy with its line end and prompt, so text with no
    // line end right before the echo is no part of the copy.
    // So too behind line ends alone (CR LF "st -l"): the echo begins a line
    // of its own, where the transceiver echoes a line; whether those line
    // ends are its own or all that came of the copy's end and close, the
    // copy ended before the echo.
    const qsizetype firstEnd = ReplyEcho::firstLineEnd(text);
    qsizetype lineEndsAhead = 0;
    while (lineEndsAhead < text.size()
           && (text.at(lineEndsAhead) == QLatin1Char('\r') || text.at(lineEndsAhead) == QLatin1Char('\n')))
        ++lineEndsAhead;
    for (const QString& later : std::as_const(s.sentWhileOwing)) {
        bool echoed = ReplyEcho::echoLengthAt(text, lineEndsAhead, later) > 0;
        // So too what is left of the notice query's echo, short of bytes
        // lost on the way back, on a line of its own with a notice on the
        // next ("st -" CR LF "INFO 141: ") or with the notice's head glued
        // behind it ("stINFO 141: "): the transceiver gives its notices to
        // no other line, so it was answering the query.
        if (!echoed && isNoticeQuery(later))
            echoed = shortenedEchoWithItsLineEnd(text.mid(lineEndsAhead), later) > 0
                || echoGluedToNoticeHead(text.mid(lineEndsAhead), later) > 0;
        for (qsizetype at = 1; !echoed && at < firstEnd; ++at)
            echoed = echoBehindNoiseAt(text, at, later);
        if (echoed) {
            owedRestEnds();
            return text;
        }
    }
    // What is left of a line sent since, which lost its end on the way,
    // glued to the echo of one sent after it ("del EGC.st -l"): the
    // transceiver took the two as one line, so it had ended the copy.
    for (qsizetype i = 0; i + 1 < s.sentWhileOwing.size(); ++i) {
        const QString& later = s.sentWhileOwing.at(i);
        for (qsizetype j = i + 1; j < s.sentWhileOwing.size(); ++j) {
            for (qsizetype at = 1; at < text.size() && at < later.trimmed().size(); ++at) {
                if (ReplyEcho::echoLengthAt(text, at, s.sentWhileOwing.at(j)) > 0
                    && whatIsLeftOfBefore(text, at, later) == 0) {
                    owedRestEnds();
                    return text;
                }
            }
        }
    }
    qsizetype n = std::min(s.owed, text.size());
    const QString line = s.owingLine;
    // The count ends inside a line of the text, where the transceiver
    // closes no copy: the listed size came garbled (or the copy lost its
    // close), so the count alone does not end the copy.
    bool countInsideLine = false;
    // What is owed ends in the copy's closing line end and prompt (not
    // before a notice that ended the copy in its echo or header lines).
    bool owedEndsAtClose = true;
    // The fetch was refused: what it owed ends with the refusal's line and
    // the prompt behind it, and what follows is the transceiver's own (a
    // restart notice there acts).
    if (s.owed == kOwedUnknown && !s.owingCopy.isEmpty()) {
        const qsizetype copyCame = s.owingCopy.size();
        if (const qsizetype end = refusalEndBehindEcho(s.owingCopy + text, line); end > copyCame) {
            s.owingCopy.clear();
            s.owed = end - copyCame + 2;
            n = std::min(s.owed, text.size());
        }
    }
    if (s.owed == kOwedUnknown && !s.owingCopy.isEmpty()) {
        const qint32 listed = listedSize(line);
        const QString joined = s.owingCopy + text;
        // A restart notice that stands in the copy's echo or header lines
        // once the rest is joined to it, or glued to the whole echo before
        // its line end, is the transceiver's: the copy ends before it.
        if (const qsizetype at = noticeAt(text, 0); at >= 0 && noticeAt(s.owingCopy, 0) < 0) {
            QStringView echoSoFar = QStringView(joined).left(s.owingCopy.size() + at);
            while (echoSoFar.endsWith(QLatin1Char('\r')) || echoSoFar.endsWith(QLatin1Char('\n')))
                echoSoFar.chop(1);
            const bool inEcho = (echoSoFar.size() < line.size() && QStringView(line).startsWith(echoSoFar))
                || echoWithoutLineEnd(joined, line) == s.owingCopy.size() + at;
            if (const std::optional<TypedCopies::TypedCopy> t = TypedCopies::typedCopy(joined, line, listed);
                inEcho || (t && noticeInHeaders(joined, *t, listed))) {
                s.owingCopy.clear();
                s.owed = at;
                n = at;
                owedEndsAtClose = false;
            }
        }
    }
    if (s.owed == kOwedUnknown && !s.owingCopy.isEmpty()) {
        const qint32 listed = listedSize(line);
        const QString joined = s.owingCopy + text;
        qsizetype after = listed >= 0 ? charactersAfterCopy(joined, line, listed) : kOwedUnknown;
        // The whole echo came without its line end, and what the program
        // wrote after it is glued to it on that line ("ty EGC.001 -b -k"
        // "ls IY7S6V5B"): bytes are never added, so the transceiver took the
        // two as one line, and a copy behind that line's end is the fetch's,
        // read by its listed size. What follows the copy's close is the
        // transceiver's answer to what came next.
        if (after == kOwedUnknown && listed >= 0 && s.owingCopy == line) {
            if (const qsizetype end = ReplyEcho::firstLineEnd(text); end > 0)
                after = charactersAfterCopy(s.owingCopy + text.mid(end), line, listed);
        }
        if (after == kOwedUnknown) {
            s.owingCopy = joined;
        } else {
            countInsideLine = countEndsInsideLine(joined, line, listed);
            // The copy's end is known now: what follows it is not the file's.
            s.owingCopy.clear();
            s.owed = std::max<qsizetype>(text.size() + after, 0);
            n = std::min(s.owed, text.size());
        }
    }
    // The count ends inside the transceiver's words, not at its line end
    // and prompt: the copy lost bytes where the count was read from (its
    // header lines). The echo of a line sent since, behind a prompt within
    // the count, is the transceiver's: the copy ended at that prompt. So
    // too behind a count that ends inside a line: no copy's text holds it.
    if (s.owed != kOwedUnknown && s.owed <= text.size() && !QStringView(text).left(s.owed).endsWith(kPromptEnd)) {
        const qsizetype searched = countInsideLine ? text.size() : s.owed;
        for (qsizetype at = text.indexOf(kPromptEnd); at >= 0 && at + kPromptEnd.size() < searched;
             at = text.indexOf(kPromptEnd, at + 1)) {
            const qsizetype echoAt = at + kPromptEnd.size();
            if (std::any_of(s.sentWhileOwing.cbegin(), s.sentWhileOwing.cend(),
                            [&](const QString& later) { return ReplyEcho::echoLengthAt(text, echoAt, later) > 0; })) {
                s.owingCopy.clear();
                s.owed = echoAt;
                n = echoAt;
                break;
            }
        }
    }
    // The echo of a resync line sent since within what is owed, however
    // much that is (its count unknown too): no file's text holds a name
    // drawn after the fetch went out, so the copy ended before that echo
    // and what follows is the transceiver's own. Taken for the copy's text,
    // a whole answer to "st -l" behind it was never read.
    for (const QString& later : std::as_const(s.sentWhileOwing)) {
        if (!s.recentResyncs.contains(later))
            continue;
        if (const qsizetype at = ReplyEcho::firstEcho(text, later); at > 0 && at < n) {
            s.owingCopy.clear();
            s.owed = at;
            n = at;
        }
    }
    // Bytes are lost on the line, never added: where the count puts the
    // transceiver's line end and prompt that close the copy, only what of
    // them came there is the copy's. Other characters there are the
    // transceiver's next words, the close lost on the way ("INFO 141: "
    // right behind the copy's last line end), not the file's.
    if (owedEndsAtClose && s.owed != kOwedUnknown && s.owed <= text.size()) {
        const qsizetype closeOwed = std::min(kPromptEnd.size(), s.owed);
        qsizetype end = s.owed - closeOwed;
        for (const QChar c : QStringView(kPromptEnd).right(closeOwed)) {
            if (end < text.size() && text.at(end) == c)
                ++end;
        }
        s.owed = end;
        n = end;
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
    // The file's text came past the words the copy ended in: they were the
    // message's.
    if (n > 0)
        s.owedPastWordsReadAsText = false;
    if (s.owed == 0) {
        s.owingLine.clear();
        if (std::exchange(s.owedPastWordsReadAsText, false))
            SendNotices::restartReadAsText();
    }
    // Bytes stay the copy they came with: a later fetch of the same file
    // cut short owes its own rest, and the kept copy stays as it came.
    if (QString* kept = s.suspectCopyOf(line); kept && s.owingKeptCopy)
        *kept += text.left(n);
    // The copy went on after the notice that ended it: the notice was the
    // message's text, or the transceiver's and what came another answer's;
    // the whole copy fetched again tells, as for a notice in the rest. The
    // last notice is the one a restart may have printed: the message's own
    // text may hold the words before it.
    const QString pending = std::exchange(s.pendingNotice, QString());
    const QString pendingHead = std::exchange(s.pendingHead, QString());
    if (const qsizetype at = text.left(n).lastIndexOf(kRestartNotice, -1, Qt::CaseInsensitive); at >= 0) {
        // The whole copy that begins as this one did tells by its bytes
        // whether the notice stood there, whatever end its echo is read by.
        holdRestNotice(line, text.mid(at, n - at), s.owed == kOwedUnknown ? -1 : s.owed + n - at,
                       s.owedHead.isEmpty() ? QString() : s.owedHead + text.left(at),
                       s.owedAnswer.isEmpty() ? QString() : s.owedAnswer + text.left(at));
    } else if (!pending.isEmpty() && n > 0) {
        holdRestNotice(line, pending, s.owed == kOwedUnknown ? -1 : s.owed + n + pending.size(), pendingHead);
    }
    if (!s.owedHead.isEmpty())
        s.owedHead += text.left(n);
    if (!s.owedAnswer.isEmpty())
        s.owedAnswer += text.left(n);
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

QString takeOwedRestAlone(const QString& text, bool& closed)
{
    const bool alone = st().owed > 0 && st().sentWhileOwing.isEmpty() && st().unasked;
    const QString after = takeOwedRest(text);
    closed = alone && st().owed == 0 && after.isEmpty() && text.endsWith(kPromptEnd);
    return after;
}

bool holdCutEcho(const QString& text, const QString& line)
{
    State& s = st();
    if (s.owed <= 0 || (s.owed != kOwedUnknown && text.size() > s.owed) || text.isEmpty()
        || text.size() > line.size() || !line.startsWith(text))
        return false;
    s.heldEcho = text;
    s.heldEchoLine = line;
    return true;
}

QString joinHeldEcho(const QString& text)
{
    State& s = st();
    if (s.heldEcho.isEmpty() || text.isEmpty())
        return text;
    const QString held = std::exchange(s.heldEcho, QString());
    const QString line = std::exchange(s.heldEchoLine, QString());
    if (ReplyEcho::echoLengthAt(held + text, 0, line) > 0) {
        // The transceiver echoed that line: the copy it owed ended before it.
        owedRestEnds();
    } else {
        // The file's rest, all of it owed; the text after it is read as it
        // would have been without the stop.
        takeOwedRest(held);
    }
    return text;
}

void holdCutFetchEcho(QStringView text, const QString& line)
{
    State& s = st();
    s.cutFetchEchoHead.clear();
    s.cutFetchEchoLine.clear();
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    for (qsizetype from = 0; from < text.size(); ++from) {
        if (line.startsWith(text.mid(from))) {
            s.cutFetchEchoHead = text.mid(from).toString();
            s.cutFetchEchoLine = line;
            return;
        }
    }
}

// `joined` begins with what is left of the fetch `line`, which lost its
// end on the way out, and the whole echo of a resync written after it
// ("ty EGC.002 -b " "ls <resync>" CR LF): bytes are lost on the line, never
// added, and the resync's name was drawn after the fetch was written, so
// the transceiver took the two as one line, that fetch. Only where that
// line names a listed file: a name cut by the resync is one no file has.
static bool fetchRanIntoResync(const QString& joined, const QString& line)
{
    const qsizetype lineEnd = ReplyEcho::firstLineEnd(joined);
    for (qsizetype at = 1; at < lineEnd && line.startsWith(QStringView(joined).left(at)); ++at) {
        const QString* resync = resyncEchoedAt(joined, at);
        if (resync != nullptr && listedSize(joined.left(at) + *resync) >= 0)
            return true;
    }
    return false;
}

QString joinCutFetchEcho(const QString& text)
{
    State& s = st();
    if (text.isEmpty() || s.cutFetchEchoHead.isEmpty())
        return text;
    const QString head = std::exchange(s.cutFetchEchoHead, QString());
    const QString line = std::exchange(s.cutFetchEchoLine, QString());
    // Bytes are lost on the line, never added: the echo joined whole is
    // that fetch's, so the copy behind it is that file's. What was held may
    // begin the echo of more than one fetch sent ("ty EGC.0"): the rest
    // tells which.
    const QString joined = head + text;
    if (ReplyEcho::echoLengthAt(joined, 0, line) > 0 || fetchRanIntoResync(joined, line))
        return joined;
    for (const QString& fetch : std::as_const(s.sentFetches)) {
        if (fetch.startsWith(head)
            && (ReplyEcho::echoLengthAt(joined, 0, fetch) > 0 || fetchRanIntoResync(joined, fetch)))
            return joined;
    }
    return text;
}

QString cutFetchEchoHeld()
{
    const State& s = st();
    return s.cutFetchEchoHead.isEmpty() ? QString() : s.cutFetchEchoLine + QLatin1Char('\n') + s.cutFetchEchoHead;
}

void cutFetchEchoEnds(const QString& heldBefore)
{
    if (!heldBefore.isEmpty() && heldBefore == cutFetchEchoHeld()) {
        st().cutFetchEchoHead.clear();
        st().cutFetchEchoLine.clear();
    }
}

} // namespace ReplyWhole
