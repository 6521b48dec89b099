// The answers to the notice query ("st -l") whose echo did not come as sent:
// shortened, glued to the line before or to its first notice, cut by the
// silence. Where the transceiver's notices stand decides what they are.
#include "link/ReplyWhole.h"

#include "link/ReplyEcho.h"
#include "link/ReplyText.h"
#include "link/ReplyWholeState.h"
#include "link/SendNotices.h"
#include "link/StrayText.h"

#include <algorithm>
#include <utility>

namespace ReplyWhole {

using LinkText::kCrLf;

bool isNoticeQuery(const QString& line)
{
    return line.trimmed().compare(QLatin1String("st -l"), Qt::CaseInsensitive) == 0;
}

// The transceiver's word that the line names no file it holds, then its
// prompt: its answer to a line naming a file ("del IN.00st -l"), never to the
// notice query, whose answer holds notices alone. Bytes of it may have been
// lost on the line ("File not foun"): what is left is still that word, one
// run of it missing, as long as most of it came, or its first and last
// characters did ("Fd"): the run lost lies inside the word, no notice's; or
// its last word came whole ("found": the run lost took its head, and the
// echo's line end with it): no notice ends in that word.
static bool namesNoFileHeld(QStringView text)
{
    QString said = text.toString();
    said.remove(QLatin1Char('\r'));
    said.remove(QLatin1Char('\n'));
    said = said.trimmed();
    if (!said.endsWith(QLatin1Char(':')))
        return false;
    said = said.chopped(1).trimmed();
    static const QString kNoFile = QStringLiteral("File not found");
    if (said.isEmpty() || said.size() > kNoFile.size())
        return false;
    qsizetype head = 0;
    while (head < said.size() && said.at(head) == kNoFile.at(head))
        ++head;
    const bool bothEnds = head > 0 && head < said.size();
    static const QLatin1String kLastWord("found");
    const bool lastWordWhole = head == 0 && said.size() >= kLastWord.size();
    return (bothEnds || lastWordWhole || said.size() >= kNoFile.size() / 2 + 1)
        && kNoFile.endsWith(QStringView(said).mid(head));
}

// What stands before `at` on the first line of `buffer` (behind a prompt,
// if one begins it) is the line written before the last one from its first
// character on, at least its command word and the first character after its
// blank, behind noise on the line glued before it ("\xff\xfels <resync>"):
// noise in front makes that echo no other line's, and the echo of the
// notice query right behind it, with no prompt between, is of one line.
static bool lineBeforeBehindNoise(QStringView buffer, qsizetype at)
{
    const QString before = st().lineBefore.trimmed();
    const qsizetype blank = before.indexOf(QLatin1Char(' '));
    const qsizetype least = blank > 0 ? std::min(blank + 2, before.size()) : before.size();
    if (least == 0 || ReplyEcho::lineStartBefore(buffer, at) != 0)
        return false;
    QStringView onLine = buffer.left(at);
    if (onLine.startsWith(QLatin1String(": ")) || onLine.startsWith(QLatin1String("> ")))
        onLine = onLine.mid(2);
    for (qsizetype from = 1; onLine.size() - from >= least; ++from) {
        if (before.startsWith(onLine.mid(from)))
            return true;
    }
    return false;
}

// What stands before `at` on the line of `text` (from its start or behind a
// prompt) is `before`, a line written right before a notice query, that
// lost a run of characters inside: its head whole up to the character after
// its first blank, then more of it in order, its end lost or not ("tx 26out
// -c 102 -s 0 -t 0 -l 6 -n" of "tx 26121402.out -c 102 -s 0 -t 0 -l 6 -n
// -v"). The transceiver ends the echo of a line with its line end and then
// gives its prompt: with neither between, the echo of the query glued
// behind it on that line is of one line with it, that line's end lost on
// the way out and the run inside on the way back.
static bool lineBeforeLostInside(QStringView text, qsizetype at, const QString& before)
{
    const QString sent = before.trimmed();
    const qsizetype blank = sent.indexOf(QLatin1Char(' '));
    if (blank <= 0 || blank + 2 > sent.size())
        return false;
    const QStringView onLine = ReplyEcho::onLineBefore(text, at);
    for (qsizetype from = 0; from < onLine.size(); ++from) {
        if (from > 0 && !ReplyEcho::endsAtPrompt(onLine.left(from)))
            continue;
        const QStringView left = onLine.mid(from);
        qsizetype kept = 0;
        while (kept < left.size() && kept < sent.size() && left.at(kept) == sent.at(kept))
            ++kept;
        // The rest stands further on in the line: a run was lost before it.
        if (kept >= blank + 2 && kept < left.size() && QStringView(sent).indexOf(left.mid(kept), kept + 1) > kept)
            return true;
    }
    return false;
}

// The echo of `line` at `at` stands glued to the echo of the line written
// before it, alone on its line (or behind a prompt), and only the prompt
// follows, or the transceiver's answer to the two as one line: the line
// before lost its line end on the way out ("ls <resync>st -l"), or its end
// with it ("tx <file> -c 10st -l", "del IN.00st -l"). That line may be a
// notice query whole but for its line end, itself glued to what is left of
// the line written before it ("ls <resync>st -lst -l"): the transceiver took
// the three as one line.
bool ranIntoLineBefore(const QString& buffer, qsizetype at, const QString& line)
{
    const QStringView after = QStringView(buffer).mid(at + ReplyEcho::echoLengthAt(buffer, at, line));
    if (!ReplyEcho::isPromptAlone(after) && !namesNoFileHeld(after))
        return false;
    if (whatIsLeftOfBefore(buffer, at, st().lineBefore) >= 0 || lineBeforeBehindNoise(buffer, at)
        || lineBeforeLostInside(buffer, at, st().lineBefore))
        return true;
    const QString before = st().lineBefore.trimmed();
    if (!isNoticeQuery(before) || !ReplyEcho::onLineBefore(buffer, at).endsWith(before))
        return false;
    const qsizetype beforeAt = at - before.size();
    return std::any_of(st().linesBeforeQueries.cbegin(), st().linesBeforeQueries.cend(),
                       [&](const QString& earlier) { return whatIsLeftOfBefore(buffer, beforeAt, earlier) >= 0; });
}

bool holdEchoCutBySilence(QString& buffer, const QString& line)
{
    State& s = st();
    qsizetype from = echoCutBySilence(buffer, line);
    if (from < 0)
        return holdLineBeforeCutByAStop(buffer, line, false);
    // Glued to what is left of the line before, which lost its line end on
    // the way, the echo may be the transceiver taking the two as one line:
    // the rest tells, and that text stays with it.
    const qsizetype left = from > 0 ? whatIsLeftOfBefore(buffer, from, s.lineBefore) : -1;
    if (left >= 0)
        from = left;
    if (from > 0)
        takeStray(buffer.left(from));
    s.noticeHead = buffer.mid(from);
    s.noticeHeadQueries = left >= 0 ? SendNotices::queriesSent() : -1;
    dropCutAnswer(buffer, line, QStringLiteral("cut short by silence"));
    return true;
}

bool holdLineBeforeCutByAStop(QString& buffer, const QString& line, bool reopened)
{
    State& s = st();
    // What is left of a send line's late echo is held with that send
    // (holdCutLateSendEcho), whose rest tells it taken or run into the query.
    if (!ReplyEcho::transmittedFileOf(s.lineBefore).isEmpty())
        return false;
    const qsizetype left = whatIsLeftOfBefore(buffer, buffer.size(), s.lineBefore);
    if (left < 0)
        return false;
    if (left > 0 && reopened)
        takeStrayByPrompt(buffer.left(left));
    else if (left > 0)
        takeStray(buffer.left(left));
    noticeHeadLost(std::exchange(s.noticeHead, buffer.mid(left)));
    s.noticeHeadQueries = SendNotices::queriesSent();
    dropCutAnswer(buffer, line,
                  reopened ? QStringLiteral("cut when the port was opened again") : QStringLiteral("cut short by silence"));
    return true;
}

qsizetype queryRanIntoHeldHead(const QString& head, QStringView text)
{
    if (head.isEmpty() || head.contains(QLatin1Char('\r')) || head.contains(QLatin1Char('\n')))
        return -1;
    const QString echo = QStringLiteral("st -l");
    const QString joined = head + text.toString();
    const qsizetype lineEnd = ReplyEcho::firstLineEnd(joined);
    for (qsizetype at = joined.indexOf(echo, 1); at > 0 && (lineEnd < 0 || at < lineEnd);
         at = joined.indexOf(echo, at + 1)) {
        if (!ranIntoLineSentBeforeAQuery(joined, at, echo))
            continue;
        const qsizetype close = joined.indexOf(QLatin1String("\r\n:"), at);
        if (close < 0)
            return -1;
        qsizetype end = close + 3;
        if (end < joined.size() && joined.at(end) == QLatin1Char(' '))
            ++end;
        return end - head.size();
    }
    return -1;
}

bool takeHeldEchoRanIntoLineBefore(QString& buffer)
{
    State& s = st();
    const QString head = s.lateNoticeHead;
    const QString line = s.lastLine;
    if (head.isEmpty() || head.contains(QLatin1Char('\r')) || head.contains(QLatin1Char('\n')) || !isNoticeQuery(line))
        return false;
    // The stop came inside the line: what follows it goes on with that line.
    const QString joined = head + buffer;
    const QString echo = line.trimmed();
    for (qsizetype at = joined.indexOf(echo, 1); at > 0; at = joined.indexOf(echo, at + 1)) {
        if (!ranIntoLineBefore(joined, at, line))
            continue;
        SendNotices::noticeQueryRanOn(0, isNoticeQuery(s.lineBefore.trimmed()) ? 2 : 1);
        s.lateNoticeHead.clear();
        dropCutAnswer(buffer, line, QStringLiteral("ran into the line before it"));
        return true;
    }
    return false;
}

// The same where the line before is a fetch of a typed file ("ty IN.001 -b
// st -l"), whatever follows: the transceiver took the two as that fetch,
// and what it says next is that fetch's answer. Or where what is left of
// the line before stands glued behind what is left of a fetch written
// earlier ("ty EGC.003 -" "ls <resync>" "st -l"): each lost its end on the
// way out, and bytes are never added, so the transceiver took the three as
// that fetch, and typed its copy.
bool ranIntoFetchBefore(const QString& buffer, qsizetype at)
{
    const State& s = st();
    if (ReplyEcho::isTypedFile(s.lineBefore.trimmed()) && whatIsLeftOfBefore(buffer, at, s.lineBefore) >= 0)
        return true;
    const QString before = s.lineBefore.trimmed();
    const QStringView onLine = ReplyEcho::onLineBefore(buffer, at);
    for (qsizetype split = 1; split < onLine.size() && !before.isEmpty(); ++split) {
        if (!before.startsWith(onLine.mid(split)))
            continue;
        const qsizetype fetchEnd = at - onLine.size() + split;
        if (std::any_of(s.sentFetches.cbegin(), s.sentFetches.cend(),
                        [&](const QString& fetch) { return whatIsLeftOfBefore(buffer, fetchEnd, fetch) >= 0; }))
            return true;
    }
    return false;
}

qsizetype whatIsLeftOfBefore(QStringView text, qsizetype at, const QString& before)
{
    const QString sent = before.trimmed();
    if (sent.isEmpty())
        return -1;
    const QStringView onLine = ReplyEcho::onLineBefore(text, at);
    for (qsizetype from = 0; from < onLine.size(); ++from) {
        if ((from == 0 || ReplyEcho::endsAtPrompt(onLine.left(from))) && sent.startsWith(onLine.mid(from)))
            return at - onLine.size() + from;
    }
    return -1;
}

bool ranIntoLineSentBeforeAQuery(QStringView text, qsizetype at, const QString& line)
{
    const QStringView after = text.mid(at + ReplyEcho::echoLengthAt(text, at, line));
    // Its prompt alone, or its word that the line names no file it holds
    // ("del EGst -l" CR LF "File not found"): the answer to the two as one
    // line, up to its prompt, whatever came after that.
    const qsizetype prompt = after.indexOf(QLatin1Char(':'));
    if (!after.startsWith(QLatin1String(": ")) && !after.startsWith(QLatin1String("> "))
        && (prompt < 0 || !namesNoFileHeld(after.left(prompt + 1))))
        return false;
    for (const QString& before : std::as_const(st().linesBeforeQueries)) {
        if (whatIsLeftOfBefore(text, at, before) >= 0 || lineBeforeLostInside(text, at, before))
            return true;
    }
    return false;
}

// `text` is `line` that lost characters on the way: what is left of it,
// in its order.
bool isShortenedLine(QStringView text, QStringView line)
{
    if (text.isEmpty() || text.size() >= line.size())
        return false;
    qsizetype at = 0;
    for (const QChar ch : line) {
        if (at < text.size() && text.at(at) == ch)
            ++at;
    }
    return at == text.size();
}

// What is left of `line` behind noise glued before it on the echo's line
// ("~st"): at least two of its characters, in order. Behind noise the whole
// echo is the answer's own, not what is left of it.
static bool shortenedBehindNoise(QStringView left, QStringView line)
{
    if (left.endsWith(line.trimmed()))
        return false;
    for (qsizetype from = 1; from + 2 <= left.size(); ++from) {
        if (isShortenedLine(left.mid(from), line))
            return true;
    }
    return false;
}

// One character of `line` left behind one of noise ("~l"): enough where a
// notice heads the answer behind it, as the transceiver gives its notices
// to no other line.
static bool oneLeftBehindNoise(QStringView left, QStringView line)
{
    return left.size() == 2 && isShortenedLine(left.mid(1), line);
}

// The transceiver owed nothing before this answer: the link was in step
// (or the port opened again while idle took it out of step), or the line
// before had its whole echo closed by its prompt alone or was a notice
// query answered whole and closed by its prompt. It echoes a line only at
// its prompt, so nothing of an earlier line's answer can come in this one.
static bool owedNothingBeforeAnswer()
{
    const State& s = st();
    return s.sentInStep || s.sentAfterQuietReopen || s.sentAfterSendAnswer;
}

// Noise alone on the echo's line ("#", "\xff\xfe"): no letter or digit, so
// no text, echo or notice the transceiver printed is left in it, and no
// prompt's colon or angle.
static bool noiseAlone(QStringView text)
{
    return !text.isEmpty() && std::none_of(text.begin(), text.end(), [](QChar ch) {
        return (ch.unicode() < 0x80 && ch.isLetterOrNumber()) || ch == QLatin1Char(':') || ch == QLatin1Char('>');
    });
}

// Where the notices begin in an answer to "st -l" whose echo lost
// characters: glued to what is left of it ("st -INFO 141: ") or to the
// whole echo that lost only its line end ("st -lINFO 141: "), or on the
// line after it ("st l" CR LF, the whole echo behind a line end that lost
// a character, or the line end alone when every character of the echo was
// lost), or at the start where the echo was lost with its
// line end; -1 when the answer does not read so.
qsizetype noticesAfterShortenedEcho(const QString& buffer, const QString& line)
{
    const auto noticeFrom = [&](qsizetype at) -> qsizetype {
        while (at < buffer.size() && (buffer.at(at) == QLatin1Char('\r') || buffer.at(at) == QLatin1Char('\n')))
            ++at;
        const QStringView notice = QStringView(buffer).mid(at);
        return notice.startsWith(QLatin1String("INFO ")) || notice.startsWith(QLatin1String("ERROR ")) ? at : -1;
    };
    // The echo lost whole on a link in step (or on one the port opened
    // again while idle took out of step, or right after a line's whole echo
    // closed by its prompt alone or a notice query's whole answer closed by
    // its prompt: the transceiver echoes a line only at its prompt): the
    // transceiver owed nothing before this answer, so the notices that
    // begin it are its own.
    const bool owedNothing = owedNothingBeforeAnswer();
    if (owedNothing && noticeFrom(0) >= 0)
        return noticeFrom(0);
    if (const qsizetype cut = ReplyEcho::cutEchoLength(buffer, line); cut > 0 && noticeFrom(cut) >= 0)
        return noticeFrom(cut);
    if (const qsizetype whole = echoWithoutLineEnd(buffer, line); whole > 0 && noticeFrom(whole) >= 0)
        return whole;
    const qsizetype lineEnd = ReplyEcho::firstLineEnd(buffer);
    // Noise on the line glued before what is left of the echo (or before
    // the whole echo that lost its line end), the first notice glued behind
    // it ("~stINFO 141: ", or one character of the echo left, "~sINFO 141: ",
    // or none of it on a link that owed nothing, "#INFO 141: "): the
    // transceiver gives its notices to no other line. Line ends ahead of
    // that line (noise of their own, CR LF "st -lINFO 141: ") end no line of
    // the answer: the echo's line is the first one that holds a character.
    qsizetype lead = 0;
    while (lead < buffer.size() && (buffer.at(lead) == QLatin1Char('\r') || buffer.at(lead) == QLatin1Char('\n')))
        ++lead;
    const qsizetype echoLineEnd = ReplyEcho::firstLineEnd(QStringView(buffer).mid(lead));
    for (const QLatin1String head : {QLatin1String("INFO "), QLatin1String("ERROR ")}) {
        const qsizetype glued = buffer.indexOf(head);
        const QStringView before = QStringView(buffer).left(std::max<qsizetype>(glued, 0));
        const QStringView core = QStringView(line).trimmed();
        if (glued > lead && (echoLineEnd < 0 || glued < lead + echoLineEnd)
            && (shortenedBehindNoise(before, line) || oneLeftBehindNoise(before.mid(lead), line)
                || (owedNothing && noiseAlone(before.mid(lead)))
                || (before.size() > core.size() && before.endsWith(core))))
            return glued;
    }
    if (lineEnd < 0)
        return -1;
    const QStringView left = QStringView(buffer).left(lineEnd).trimmed();
    // The whole echo with its line end behind blanks (the last prompt's
    // blank came late) heads a whole answer, read as such.
    if (left == QStringView(line).trimmed() && ReplyEcho::echoLengthAt(buffer, buffer.indexOf(left), line) > 0)
        return -1;
    if (left.isEmpty() || left == QStringView(line).trimmed() || isShortenedLine(left, line))
        return noticeFrom(lineEnd);
    // Noise on the line glued before what is left of the echo, as before a
    // whole one, or before one character of it where a notice begins the
    // next line.
    if (oneLeftBehindNoise(left, line))
        return noticeFrom(lineEnd);
    return shortenedBehindNoise(left, line) ? noticeFrom(lineEnd) : -1;
}

// Where the notices the transceiver began on a line of their own start in
// an answer to "st -l" whose first notice lost its head ("NFO 141: ..." or
// only its last lines), glued to the whole echo that lost its line end
// ("st -l81: ") or to what is left of it, cut short ("st -141: "), or, on a
// link in step, with the echo lost whole too (the transceiver owed nothing
// before this answer), or so out of step where the answer begins with what
// is left of that notice's head ("FO 141: "): what stands before them is
// what is left of that notice. -1 when the answer does not read so.
// `text` begins with what is left of a notice whose head was lost: the end
// of "INFO " or none of it, then its number and colon ("FO 141: ").
static bool beginsAsNoticeTail(QStringView text)
{
    qsizetype digit = 0;
    while (digit < text.size() && !text.at(digit).isDigit())
        ++digit;
    if (digit == text.size() || !QStringView(u"INFO ").endsWith(text.left(digit)))
        return false;
    qsizetype end = digit;
    while (end < text.size() && text.at(end).isDigit())
        ++end;
    return text.mid(end).startsWith(QLatin1String(": "));
}

// What came of the echo of `line` at the start of `buffer` with no line end
// behind it: the whole echo short of its line end, or the echo cut short
// (not at a line end of its own). 0 when neither.
static qsizetype echoShortOfItsLineEnd(const QString& buffer, const QString& line)
{
    if (const qsizetype whole = echoWithoutLineEnd(buffer, line); whole > 0)
        return whole;
    const qsizetype cut = ReplyEcho::cutEchoLength(buffer, line);
    return cut > 0 && buffer.at(cut - 1) != QLatin1Char('\r') && buffer.at(cut - 1) != QLatin1Char('\n') ? cut : 0;
}

qsizetype noticesBehindALostHead(const QString& buffer, const QString& line)
{
    qsizetype echo = echoShortOfItsLineEnd(buffer, line);
    // Out of step, the echo lost whole: only where what begins the text is
    // what is left of a notice's head is it the transceiver's answer.
    if (echo == 0 && !st().sentInStep && !beginsAsNoticeTail(buffer))
        return -1;
    const qsizetype info = buffer.indexOf(QLatin1String("\r\nINFO "), echo);
    const qsizetype error = buffer.indexOf(QLatin1String("\r\nERROR "), echo);
    qsizetype at = info < 0 || (error >= 0 && error < info) ? error : info;
    // The first line end a CR alone, a notice right behind it: the echo's
    // own line end, as some transceivers end every echo (a notice ends in
    // CR LF), what stands before it what is left of the line.
    if (const qsizetype cr = buffer.indexOf(QLatin1Char('\r'), echo);
        cr > echo && (at < 0 || cr < at) && !buffer.left(cr).contains(QLatin1Char('\n'))
        && (QStringView(buffer).mid(cr + 1).startsWith(QLatin1String("INFO "))
            || QStringView(buffer).mid(cr + 1).startsWith(QLatin1String("ERROR "))))
        at = cr + 1;
    if (at <= echo)
        return -1;
    const QStringView head = QStringView(buffer).mid(echo, at - echo);
    if (head.contains(QLatin1String("\r\n:")) || head.contains(line))
        return -1;
    return at;
}

// The silence cut an answer to "st -l" inside its first notice, which lost
// its head with the echo's line end ("st -lNFO 141: Confirmation from"), or
// with the end of the echo cut short ("st -141: "), before any other notice
// or the prompt came: the transceiver ends that notice, and the rest comes
// late, before the echo of the next line. What came of the echo, else 0.
static qsizetype cutInsideANoticeThatLostItsHead(const QString& buffer, const QString& line)
{
    qsizetype echo = echoShortOfItsLineEnd(buffer, line);
    if (echo <= 0 || !beginsAsNoticeTail(QStringView(buffer).mid(echo)))
        return 0;
    const QStringView rest = QStringView(buffer).mid(echo);
    return rest.contains(QLatin1String("\r\n:")) || rest.contains(line) ? 0 : echo;
}

// The echo of "st -l" lost characters of its own and came with its line end
// ("s -l" CR LF, or CR alone), an INFO notice on the next line: the transceiver read the
// notice query (it gives its notices to no other line), and what was lost
// stood on the echo's line, so the answer after it is whole. The echo's
// length with its line end, else 0. Without a notice, the line may have
// reached the transceiver garbled and been answered as another line.
qsizetype shortenedEchoWithItsLineEnd(const QString& buffer, const QString& line)
{
    if (!isNoticeQuery(line))
        return 0;
    // Its line end may be a CR alone, as some transceivers end every echo.
    const qsizetype cr = buffer.indexOf(QLatin1Char('\r'));
    if (cr > 0 && !QStringView(buffer).mid(cr).startsWith(kCrLf)
        && QStringView(buffer).mid(cr + 1).startsWith(QLatin1String("INFO "))
        && !buffer.left(cr).contains(QLatin1Char('\n')))
        return isShortenedLine(QStringView(buffer).left(cr).trimmed(), line) ? cr + 1 : 0;
    const qsizetype lineEnd = buffer.indexOf(kCrLf);
    if (lineEnd < 0 || !QStringView(buffer).mid(lineEnd + 2).startsWith(QLatin1String("INFO ")))
        return 0;
    QString first = buffer.left(lineEnd);
    first.remove(QLatin1Char('\r'));
    return isShortenedLine(QStringView(first).trimmed(), line) ? lineEnd + 2 : 0;
}

// The echo of "st -l" cut short ("st") or whole short of its line end
// ("st -l"), a notice's whole head glued behind it ("stINFO 141: "): the
// transceiver gives its notices to no other line, so it was answering the
// query there. The echo's length, else 0.
qsizetype echoGluedToNoticeHead(const QString& buffer, const QString& line)
{
    if (!isNoticeQuery(line))
        return 0;
    const qsizetype echo = echoShortOfItsLineEnd(buffer, line);
    if (echo <= 0)
        return 0;
    for (const QLatin1String head : {QLatin1String("INFO "), QLatin1String("ERROR ")}) {
        const QStringView from = QStringView(buffer).mid(echo);
        if (!from.startsWith(head))
            continue;
        qsizetype end = head.size();
        while (end < from.size() && from.at(end).isDigit())
            ++end;
        if (end > head.size() && from.mid(end).startsWith(QLatin1String(": ")))
            return echo;
    }
    return 0;
}

// The same echo behind a line the transceiver printed before it ("NCS 344 in
// view" CR LF " -l" CR LF "INFO 81: "): it gives its notices to no other
// line, so they are its answer to the query wherever that echo stands.
qsizetype shortenedEchoBehindLinesOfItsOwn(const QString& buffer, const QString& line)
{
    for (qsizetype end = buffer.indexOf(kCrLf); end >= 0; end = buffer.indexOf(kCrLf, end + 2)) {
        if (shortenedEchoWithItsLineEnd(buffer.mid(end + 2), line) > 0)
            return end + 2;
    }
    return 0;
}

// The echo of "st -l", whole or cut short, lost its line end together with
// the head of the notice after it ("st -l82: Message stored as ...", "st:
// Message stored as ...", "sFO 141: Confirmation ..."), the next notice on a
// line of its own (behind the last lines of the one cut, where it has
// more), the answer closed by its prompt: the answer is the transceiver's,
// what stands before that notice a notice that cannot be read. What came of
// the echo, else 0.
qsizetype echoLostWithNoticeHead(const QString& buffer, const QString& line)
{
    if (!ReplyEcho::endsAtPrompt(buffer))
        return 0;
    const auto noticeStartsAt = [&](qsizetype at) {
        const QStringView from = QStringView(buffer).mid(at);
        return from.startsWith(QLatin1String("INFO ")) || from.startsWith(QLatin1String("ERROR "));
    };
    if (!isNoticeQuery(line))
        return 0;
    const qsizetype echo = echoShortOfItsLineEnd(buffer, line);
    if (echo <= 0 || noticeStartsAt(echo))
        return 0;
    const qsizetype lineEnd = buffer.indexOf(kCrLf, echo);
    if (lineEnd < 0)
        return 0;
    // Behind an echo cut short, what is left of a notice of more lines
    // holds its number's colon on its first line (behind the whole echo it
    // may have lost it with its head); no prompt or echo stands before the
    // next notice.
    qsizetype next = lineEnd;
    while (next >= 0 && !noticeStartsAt(next + 2))
        next = buffer.indexOf(kCrLf, next + 2);
    if (next < 0)
        return 0;
    if (next > lineEnd) {
        const QStringView head = QStringView(buffer).mid(echo, next - echo);
        const bool wholeEcho = echo == echoWithoutLineEnd(buffer, line);
        // Or its colon lost too, its "File" line left whole behind it.
        if ((!wholeEcho && !head.left(lineEnd - echo).contains(QLatin1String(": "))
             && !head.mid(lineEnd - echo).startsWith(QLatin1String("\r\nFile OUT.")))
            || head.contains(QLatin1String("\r\n:")) || head.contains(line))
            return 0;
    }
    // Only characters of the echo lost ("st l"): no notice lost its head.
    QString first = buffer.left(lineEnd);
    first.remove(QLatin1Char('\r'));
    return isShortenedLine(QStringView(first).trimmed(), line) ? 0 : echo;
}

// Noise glued before the whole echo of "st -l" on its line (the rest of a
// cut echo of the line before, "elst -l 81: "), the echo's line end lost
// with the head of the first notice behind it: the transceiver gives its
// notices to no other line, so the answer is the query's from that echo
// on, and the noise is read apart, as before a whole echo with its line
// end.
void takeNoiseBeforeEchoThatLostItsLineEnd(QString& buffer, const QString& line)
{
    const QString core = line.trimmed();
    if (!isNoticeQuery(line) || core.isEmpty())
        return;
    const qsizetype lineEnd = ReplyEcho::firstLineEnd(buffer);
    for (qsizetype at = buffer.indexOf(core, 1); at > 0 && (lineEnd < 0 || at < lineEnd);
         at = buffer.indexOf(core, at + 1)) {
        const qsizetype echo = echoWithoutLineEnd(buffer.mid(at), line);
        if (echo > 0 && beginsAsNoticeTail(QStringView(buffer).mid(at + echo))) {
            takeStray(buffer.left(at));
            buffer.remove(0, at);
            return;
        }
    }
}

qsizetype echoEndedByLfAlone(QStringView text, qsizetype at, const QString& line)
{
    const qsizetype lf = text.indexOf(QLatin1Char('\n'), at);
    if (lf <= at)
        return -1;
    const QStringView echo = text.mid(at, lf - at);
    return !echo.contains(QLatin1Char('\r')) && echo.trimmed() == QStringView(line).trimmed() ? lf : -1;
}

bool startsWithNoticeHead(QStringView text)
{
    return text.startsWith(QLatin1String("INFO ")) || text.startsWith(QLatin1String("ERROR "));
}

bool beginsAnswerWhoseEchoWasLost(QStringView text)
{
    // Every character of the echo may be lost and its line end (CR LF, CR
    // CR LF, CR alone, blanks before it) left, or the line end too; a
    // notice begins a line, never behind a blank.
    qsizetype at = 0;
    while (at < text.size()
           && (text.at(at) == QLatin1Char(' ') || text.at(at) == QLatin1Char('\r') || text.at(at) == QLatin1Char('\n')))
        ++at;
    if (at > 0 && text.at(at - 1) == QLatin1Char(' '))
        return false;
    return startsWithNoticeHead(text.mid(at)) && ReplyEcho::endsAtPrompt(text);
}

// Text on the echo's line before its LF that holds no character of the echo
// the other readings take ("\xff" of noise, the echo and the CR of its line
// end lost behind it), on a link that owed nothing before this answer (the
// transceiver echoes a line only at its prompt): the transceiver printed it
// before the echo, noise on the line or a line of its own, or it is what is
// left of a notice whose head was lost with the echo (one naming no file
// and showing no number: the bytes lost may have held notices before the
// first that came, which the reading tells). Either way the notice
// beginning the next line is the query's answer: the transceiver gives its
// notices to no other line.
static bool strayBeforeEchoLostUpToItsLf(const QString& buffer, qsizetype lf, const QString& line)
{
    if (!owedNothingBeforeAnswer())
        return false;
    const QStringView before = QStringView(buffer).left(lf);
    return !before.contains(QLatin1Char('\r')) && !before.contains(QLatin1Char(':'))
        && !before.contains(QLatin1String("OUT."), Qt::CaseInsensitive) && !startsWithNoticeHead(before)
        && !before.contains(QStringView(line).trimmed()) && noticesAfterShortenedEcho(buffer, line) < 0;
}

// The echo of "st -l" lost whole with the CR of its line end (or all of it
// but its head, "s", or only that CR, the echo whole, or all of it behind
// text printed before it on its line), its LF left before a notice, the
// answer closed by its prompt: the notices behind it are the transceiver's
// answer to the query, whole from there on (the bytes lost ran up to that
// CR, and may have held notices before them). Where the LF ends, else 0. A
// whole echo with its CR before that LF (blanks before it, the late blank
// of the last prompt) lost nothing there: its line end came whole, as
// behind any whole echo.
qsizetype echoLostUpToItsLf(const QString& buffer, const QString& line)
{
    if (!isNoticeQuery(line) || !st().lateNoticeHead.isEmpty() || !ReplyEcho::endsAtPrompt(buffer))
        return 0;
    const qsizetype lf = buffer.indexOf(QLatin1Char('\n'));
    if (lf < 0
        || (lf > 0 && ReplyEcho::cutEchoLength(buffer, line) != lf
            && (QStringView(buffer).left(lf).trimmed() != QStringView(line).trimmed()
                || buffer.at(lf - 1) == QLatin1Char('\r'))
            && !strayBeforeEchoLostUpToItsLf(buffer, lf, line)))
        return 0;
    const QStringView after = QStringView(buffer).mid(lf + 1);
    return after.startsWith(QLatin1String("INFO ")) || after.startsWith(QLatin1String("ERROR ")) ? lf + 1 : 0;
}

// The echo of "st -l" lost whole, its line end and the head of the first
// notice with it ("O 81: Delivered" CR LF ...), the next notice on a line of
// its own and the answer closed by its prompt, on a link that owed nothing
// before this answer (the transceiver echoes a line only at its prompt):
// the answer is the transceiver's, whole from there on, what stands before
// that notice a notice that cannot be read (the bytes lost may have held
// whole notices before it too).
bool echoLostWholeWithNoticeHead(const QString& buffer, const QString& line)
{
    if (!isNoticeQuery(line) || !owedNothingBeforeAnswer()
        || !ReplyEcho::endsAtPrompt(buffer) || buffer.startsWith(QLatin1String("INFO "))
        || buffer.startsWith(QLatin1String("ERROR ")) || echoWithoutLineEnd(buffer, line) > 0
        || ReplyEcho::cutEchoLength(buffer, line) > 0)
        return false;
    const qsizetype info = buffer.indexOf(QLatin1String("\r\nINFO "));
    const qsizetype error = buffer.indexOf(QLatin1String("\r\nERROR "));
    const qsizetype at = info < 0 || (error >= 0 && error < info) ? error : info;
    if (at <= 0)
        return false;
    // A notice head glued behind what is left of the echo, noise before it
    // ("~stINFO 141: "), begins a notice the transceiver printed whole: it
    // is no rest of one whose head was lost, and acts where it stands.
    if (const qsizetype glued = noticesAfterShortenedEcho(buffer, line); glued >= 0 && glued < at)
        return false;
    const QStringView head = QStringView(buffer).left(at);
    return !head.contains(QLatin1String("\r\n:")) && !head.contains(line);
}

// The late answer of the line written right before "st -l" (given up on),
// its whole echo up to `lateAnswer`, closed by its prompt alone: once it
// came, the transceiver owed nothing but the query's answer (it echoes a
// line only at its prompt and answers in the order it read), so what
// follows is read as an answer sent on a link in step, behind a send line's
// late echo as behind any other line's.
bool inStepBehindLateAnswer(const QString& buffer, qsizetype lateAnswer, const QString& line)
{
    State& s = st();
    if (!isNoticeQuery(line) || lateAnswer <= 0 || s.sentInStep
        || !QStringView(buffer).mid(lateAnswer).startsWith(QLatin1String(": ")))
        return false;
    s.sentInStep = true;
    const QString after = buffer.mid(lateAnswer + 2);
    s.sentInStep = echoLostWholeWithNoticeHead(after, line) || beginsAnswerWhoseEchoWasLost(after);
    return s.sentInStep;
}

// The port discarded on opening only what it had not handed over yet: bytes
// that came after all the link had read. An answer to "st -l" read up to
// the prompt that closes it, beginning as the query's answer does (its echo
// whole, or lost on the line with the head of the first notice, or up to
// the LF of its line end), came whole as far as the reopen goes: what the
// port discarded stood behind that prompt. Its naming notices are the
// query's, in the order the transceiver named its sends; read as text cut
// by the reopen, they went to none and delivered sends stayed "Initiated".
bool noticeAnswerClosedBeforeReopen(const QString& buffer, const QString& line)
{
    const State& s = st();
    if (!isNoticeQuery(line) || !s.lateNoticeHead.isEmpty() || !s.noticeHead.isEmpty() || s.owed != 0
        || !s.pendingNotice.isEmpty() || !ReplyEcho::endsAtPrompt(buffer))
        return false;
    return ReplyEcho::echoLengthAt(buffer, 0, line) > 0 || echoLostWholeWithNoticeHead(buffer, line)
        || echoLostUpToItsLf(buffer, line) > 0;
}

// The silence cut the answer to "st -l" inside its echo or right after it
// (its blanks or a part of its line end may have come; noise with no line
// end of its own may stand before it, or late text the transceiver closed
// with its prompt, or a line of its own it printed unasked before the whole
// echo): the notices are still to come, before the next line's
// echo. Where what came of the echo starts; -1 when the buffer does not end
// so.
qsizetype echoCutBySilence(const QString& buffer, const QString& line)
{
    qsizetype end = buffer.size();
    while (end > 0
           && (buffer.at(end - 1) == QLatin1Char(' ') || buffer.at(end - 1) == QLatin1Char('\r')
               || buffer.at(end - 1) == QLatin1Char('\n')))
        --end;
    const QStringView echo = QStringView(buffer).left(end);
    const qsizetype lineEnd = std::max(echo.lastIndexOf(QLatin1Char('\r')), echo.lastIndexOf(QLatin1Char('\n')));
    for (qsizetype from = lineEnd + 1; from < end; ++from) {
        // Behind a line the transceiver printed unasked, the whole echo
        // begins the next line: it echoes only there or behind its prompt.
        const bool wholeOnItsLine = from == lineEnd + 1 && echo.mid(from) == line;
        if (lineEnd >= 0 && !wholeOnItsLine && !ReplyEcho::endsAtPrompt(echo.left(from)))
            continue;
        if (line.startsWith(echo.mid(from)))
            return from;
    }
    return -1;
}

// The answer to "st -l" whose echo did not come whole (one the silence cut
// inside or right after its echo is kept for its rest: echoCutBySilence).
// With its echo shortened by characters lost on the line, the notices after
// it are the
// transceiver's: those it ended act, though the answer is not whole. True
// when it was taken so.
bool takeNoticesAfterCutEcho(QString& buffer, const Collected& c)
{
    const QString& line = c.line;
    qsizetype at = noticesAfterShortenedEcho(buffer, line);
    if (at < 0) {
        at = noticesBehindALostHead(buffer, line);
        if (const qsizetype echo = at < 0 && c.endedBySilence ? cutInsideANoticeThatLostItsHead(buffer, line) : 0;
            echo > 0) {
            // Held as the answer behind its echo, the line end it lost
            // written as one cut inside a notice behind a whole echo is:
            // joined to its rest, the notice that lost its head is told as
            // unreadable, and the notices the transceiver ended behind it
            // act, wherever that rest comes.
            st().noticeHead = line + kCrLf + buffer.mid(echo);
            dropCutAnswer(buffer, line, QStringLiteral("cut short by silence"));
            return true;
        }
        if (at < 0) {
            // The query echoed shortened and answered with the prompt alone
            // ("s-l" CR LF ": ", or CR LF ": " when every character of it
            // was lost, noise maybe glued before it): whether the
            // transceiver took it or another line, no naming notice was lost
            // with it.
            const qsizetype lineEnd = ReplyEcho::firstLineEnd(buffer);
            const QStringView left = QStringView(buffer).left(std::max<qsizetype>(lineEnd, 0)).trimmed();
            if (lineEnd >= 0
                && (left.isEmpty() || isShortenedLine(left, line) || shortenedBehindNoise(left, line))
                && isBarePrompt(buffer.mid(lineEnd)))
                SendNotices::noticeQueryEchoedAsAnother();
            return false;
        }
        // The notice that lost its head may have named a send.
        SendNotices::noticeUnreadable();
    }
    const QString unended = readEndedNotices(kCrLf + buffer.mid(at));
    // The transceiver's restart notice among them acts where it stands, as
    // in an answer behind a whole echo: the notice it cut is not read.
    if (const qsizetype n = noticeAt(buffer, at); n >= 0)
        noticeActs(buffer, n);
    else if (c.endedBySilence && !unended.isEmpty())
        st().noticeHead = line + unended;
    dropCutAnswer(buffer, line, QStringLiteral("came with its echo cut short"));
    return true;
}

} // namespace ReplyWhole
