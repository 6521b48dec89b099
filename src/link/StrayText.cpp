#include "link/StrayText.h"

#include "core/Logs.h"
#include "core/MessageQueue.h"
#include "link/CInfo.h"
#include "link/CommLogSecrets.h"
#include "link/LinkState.h"
#include "link/LinkTimers.h"
#include "link/OwedRest.h"
#include "link/ReplyDispatch.h"
#include "link/ReplyEcho.h"
#include "link/ReplyWholeState.h"
#include "link/SentItems.h"
#include "link/SendNotices.h"
#include "link/TypedCopy.h"

#include <QStringView>

#include <algorithm>
#include <optional>
#include <utility>

namespace ReplyWhole {

using TypedCopies::TypedCopy;
using TypedCopies::hasListedSize;
using TypedCopies::isNoFileAnswer;
using TypedCopies::owedAfter;
using TypedCopies::typedCopy;

// Text that answers no command this run awaits, dropped.
// Past the line end at `lineEnd` as the transceiver ends an echo (CR LF, or
// CR CR LF): at most three line-end characters; `lineEnd` itself when none.
static qsizetype pastEchoLineEnd(const QString& text, qsizetype lineEnd)
{
    qsizetype after = lineEnd;
    while (after >= 0 && after < text.size() && after - lineEnd < 3
           && (text.at(after) == QLatin1Char('\r') || text.at(after) == QLatin1Char('\n')))
        ++after;
    return after;
}

static void logDropped(const QString& text)
{
    const qsizetype lineEnd = text.indexOf(QLatin1String("\r\n"));
    const QString first = (lineEnd < 0 ? text : text.left(lineEnd)).left(60);
    Module1::gErrorLog->AddLine(QStringLiteral("Reply dropped, no command awaits it (%1 characters): %2")
                                    .arg(text.size())
                                    .arg(CommLogSecrets::maskSent(first)));
}

// Where the echo of `line` that begins a late answer stands in `text`:
// where that of the line in flight is read, beginning a line (or behind
// blanks alone on it), or behind noise on the line glued to it
// (echoBehindNoiseAt); -1 when nowhere.
static qsizetype lateNoticeEchoAt(QStringView text, const QString& line)
{
    const qsizetype starting =
        ReplyEcho::firstEchoStartingLine(text, line, Qt::CaseSensitive, ReplyEcho::LineStart::OrBehindBlanks);
    for (qsizetype at = text.indexOf(line); at >= 0 && (starting < 0 || at < starting); at = text.indexOf(line, at + 1)) {
        // Glued to a line sent before a query, it is no answer: the
        // transceiver took the two as one line.
        if (echoBehindNoiseAt(text, at, line) && !ranIntoLineSentBeforeAQuery(text, at, line))
            return at;
    }
    return starting;
}

static qsizetype noticesBehindCutEcho(const QString& text);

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
// before it came) still holds them. Read when it came whole: its echo stands
// as lateNoticeEchoAt reads it, and a prompt closes it. Returns such an
// answer no prompt closed yet, from its echo on: a stop may have cut it, and
// its rest comes with the next text.
static QString readLateNotices(QStringView text)
{
    const QString line = QStringLiteral("st -l");
    for (qsizetype at = lateNoticeEchoAt(text, line); at >= 0; at = lateNoticeEchoAt(text, line)) {
        const qsizetype body = at + ReplyEcho::echoLengthAt(text, at, line);
        const qsizetype prompt = QStringView(QString(QLatin1String("\r\n")) + text.mid(body).toString())
                                     .indexOf(QLatin1String("\r\n: "));
        if (prompt < 0)
            return text.mid(at).toString();
        const QString reply = line + QLatin1String("\r\n") + text.mid(body, prompt).toString() + QLatin1String(": ");
        Module1::gInfo->CheckInfos(reply);
        Module1::gInfo->CheckErrors(reply);
        Module1::HandleCommEvent();
        text = text.mid(body + prompt);
    }
    // At the start or behind a prompt, the echo cut short and glued to what
    // is left of the first notice ("st -141: Confirmation ..."), whole
    // notices behind it.
    const auto headLostFrom = [&](qsizetype from) {
        const QString rest = text.mid(from).toString();
        const qsizetype echo = echoLostWithNoticeHead(rest, line);
        if (echo <= 0)
            return false;
        const QString reply = line + QLatin1String("\r\n") + rest.mid(echo);
        Module1::gInfo->FirstNoticeHeadLost();
        Module1::gInfo->CheckInfos(reply);
        Module1::gInfo->CheckErrors(reply);
        Module1::HandleCommEvent();
        return true;
    };
    if (headLostFrom(0))
        return {};
    for (qsizetype p = text.indexOf(QLatin1String("\r\n: ")); p >= 0; p = text.indexOf(QLatin1String("\r\n: "), p + 1)) {
        if (headLostFrom(p + 4))
            break;
        // Behind a prompt, the echo that lost characters of its own, its
        // head too ("t -l"), or its end, with its line end or without, the
        // first notice's whole head behind what came: the transceiver gives
        // its notices to no other line, so they begin its answer. Those a
        // prompt closed act; an answer no prompt closed yet waits for its
        // rest from that echo on.
        const QString rest = text.mid(p + 4).toString();
        if (const qsizetype cutAt = noticesBehindCutEcho(rest); cutAt > 0) {
            if (!rest.contains(QLatin1String("\r\n:")))
                return rest;
            readEndedNotices(QLatin1String("\r\n") + rest.mid(cutAt));
            break;
        }
    }
    return {};
}

// An answer to "st -l" at the start of `text` whose echo came cut short
// ("st" and what is left of its line end, or none of it, the first notice
// glued to what came: "st -INFO 141: "), or lost characters of its own,
// its head too ("-l" CR LF, an INFO notice on the next line: the
// transceiver gives its notices to no other line), notices behind it:
// where they begin; -1 when the text does not begin so.
static qsizetype noticesBehindCutEcho(const QString& text)
{
    if (const qsizetype shortened = shortenedEchoWithItsLineEnd(text, QStringLiteral("st -l")); shortened > 0)
        return shortened;
    // Or whole (blanks maybe behind it), its line end's CR lost: the LF
    // alone ends it.
    if (const qsizetype lf = echoEndedByLfAlone(text, 0, QStringLiteral("st -l")); lf > 0)
        return startsWithNoticeHead(QStringView(text).mid(lf + 1)) ? lf + 1 : -1;
    const qsizetype cut = ReplyEcho::cutEchoLength(text, QStringLiteral("st -l"));
    if (cut <= 0)
        return -1;
    qsizetype at = cut;
    while (at < text.size() && (text.at(at) == QLatin1Char('\r') || text.at(at) == QLatin1Char('\n')))
        ++at;
    // Whether the line end came or was lost with the end of the echo, a
    // notice's whole head right behind what came is the transceiver's.
    return startsWithNoticeHead(QStringView(text).mid(at)) ? at : -1;
}

// Where a notice begins `text` when nothing stands before it but line ends
// (blanks maybe before them): the notice begins a line; -1 otherwise.
static qsizetype noticeBehindLineEnds(const QString& text)
{
    qsizetype at = 0;
    while (at < text.size()
           && (text.at(at) == QLatin1Char(' ') || text.at(at) == QLatin1Char('\r') || text.at(at) == QLatin1Char('\n')))
        ++at;
    if (at > 0 && text.at(at - 1) == QLatin1Char(' '))
        return -1;
    return startsWithNoticeHead(QStringView(text).mid(at)) ? at : -1;
}

void sendLineUnechoed(const QString& line)
{
    constexpr qsizetype kSendsKept = 8;
    State& s = st();
    QList<State::UnechoedSend>& sends = s.unechoedSends;
    if (std::none_of(sends.cbegin(), sends.cend(), [&](const State::UnechoedSend& u) { return u.line == line; }))
        sends.append({line, s.lastLine == line ? s.lineBefore : QString(), QString()});
    if (sends.size() > kSendsKept)
        sends.removeFirst();
}

// Where the whole echo of the send line `send` stands in `text`: beginning
// a line or behind a prompt, or behind noise on the line glued to it
// (echoBehindNoiseAt) that is not what is left of the line written before
// it (that line lost its line end, and the transceiver read the two as one
// line, no send); -1 when nowhere.
static qsizetype lateSendEchoAt(QStringView text, const State::UnechoedSend& send)
{
    const QString& line = send.line;
    if (const qsizetype at = ReplyEcho::firstEchoStartingLine(text, line, Qt::CaseSensitive); at >= 0)
        return at;
    const QString core = line.trimmed();
    for (qsizetype at = text.indexOf(core); at > 0; at = text.indexOf(core, at + 1)) {
        if (echoBehindNoiseAt(text, at, line))
            return whatIsLeftOfBefore(text, at, send.lineBefore) >= 0 ? -1 : at;
    }
    return -1;
}

// The send lines given up on with no echo at all whose whole echo begins a
// line or stands behind a prompt (or noise glued to it) in `text`, followed by the prompt alone
// (no error): the transceiver took them, late.
static void readLateSendEchoes(QStringView text)
{
    QList<State::UnechoedSend>& sends = st().unechoedSends;
    for (qsizetype i = 0; i < sends.size();) {
        const QString line = sends.at(i).line;
        const qsizetype at = lateSendEchoAt(text, sends.at(i));
        const QStringView after = at < 0 ? QStringView() : text.mid(at + ReplyEcho::echoLengthAt(text, at, line));
        if (!after.startsWith(QLatin1String(": ")) && !after.startsWith(QLatin1String("> "))) {
            ++i;
            continue;
        }
        sends.removeAt(i);
        if (const QString file = ReplyEcho::transmittedFileOf(line); !file.isEmpty())
            sentItems().sendEchoedLate(file);
    }
}

// What a stop left of the late echo of a send line given up on ends `text`
// (its blanks aside), beginning a line or right behind a prompt: the rest of
// that echo is the first thing the transceiver says next, so it is held
// with the send (readCutLateSendEchoRest).
static void holdCutLateSendEcho(QStringView text)
{
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    for (State::UnechoedSend& send : st().unechoedSends) {
        send.cutHead.clear();
        const QString line = send.line.trimmed();
        const qsizetype at = ReplyEcho::cutEchoAt(text, line);
        const QStringView head = text.mid(at);
        const QStringView before = ReplyEcho::onLineBefore(text, at);
        if (head.size() > 2 && line.startsWith(head) && (before.isEmpty() || ReplyEcho::endsAtPrompt(before)))
            send.cutHead = head.toString();
    }
}

QStringList lateSendEchoCuts()
{
    QStringList held;
    for (const State::UnechoedSend& send : std::as_const(st().unechoedSends)) {
        if (!send.cutHead.isEmpty())
            held << send.line + QLatin1Char('\n') + send.cutHead;
    }
    return held;
}

void lateSendEchoCutEnds(const QStringList& heldBefore)
{
    for (State::UnechoedSend& send : st().unechoedSends) {
        if (heldBefore.contains(send.line + QLatin1Char('\n') + send.cutHead))
            send.cutHead.clear();
    }
}

// The rest of a late send echo a stop cut, at the front of `text`: joined to
// what came before the stop, the whole echo of the send line, or of it run
// into the "st -l" written right after it (its line end lost on the way),
// then the line end and the prompt alone: the transceiver took the send,
// late; run into the query, it never answered that. Bytes are lost on the
// line, never added, so nothing else reads so; an echo short of bytes tells
// nothing. Returns where that prompt ends: those bytes are the echo's and
// its answer's, no other line's ("st -l" at its end is no echo of its own).
// Any text ends the wait.
static qsizetype readCutLateSendEchoRest(const QString& text)
{
    if (text.isEmpty())
        return 0;
    QList<State::UnechoedSend>& sends = st().unechoedSends;
    qsizetype read = 0;
    for (qsizetype i = 0; i < sends.size(); ++i) {
        const QString head = std::exchange(sends[i].cutHead, QString());
        const qsizetype lineEnd = text.indexOf(QLatin1Char('\r'));
        if (head.isEmpty() || lineEnd < 0)
            continue;
        const QString rest = text.left(lineEnd);
        if (rest.contains(QLatin1String(": ")) || rest.contains(QLatin1Char('\n')))
            continue;
        QString echo = head + rest;
        while (echo.endsWith(QLatin1Char(' ')))
            echo.chop(1);
        const QString line = sends.at(i).line.trimmed();
        const bool ranOn = echo.startsWith(line) && echo.mid(line.size()) == QLatin1String("st -l")
            && std::any_of(st().linesBeforeQueries.cbegin(), st().linesBeforeQueries.cend(),
                           [&](const QString& before) { return before.trimmed() == line; });
        if (echo != line && !ranOn)
            continue;
        // Its line end as the transceiver ends an echo (CR LF, or CR CR LF).
        const qsizetype after = pastEchoLineEnd(text, lineEnd);
        if (text.at(after - 1) != QLatin1Char('\n') || !QStringView(text).mid(after).startsWith(QLatin1String(": ")))
            continue;
        const QString file = ReplyEcho::transmittedFileOf(line);
        sends.removeAt(i--);
        read = after + 2;
        if (file.isEmpty())
            continue;
        sentItems().sendEchoedLate(file);
        if (ranOn)
            SendNotices::noticeQueryRanIntoSend(file);
    }
    return read;
}

static qsizetype typedFileAt(QStringView text);

qsizetype lateSendEchoAhead(const QString& text, const QString& line)
{
    for (const State::UnechoedSend& unechoed : std::as_const(st().unechoedSends)) {
        const QString& send = unechoed.line;
        if (send == line)
            continue;
        // Noise on the line may stand glued before it.
        const qsizetype at = ReplyEcho::echoLengthAt(text, 0, send) > 0 ? 0 : lateSendEchoAt(text, unechoed);
        // Or other text the transceiver printed before it, on lines of its
        // own (the rest of an answer given up on, its restart notice), with
        // neither the echo of the line in flight nor a typed copy before
        // it: read apart with it, in the order printed.
        const auto behindOtherText = [&] {
            return at == ReplyEcho::firstEchoStartingLine(text, send, Qt::CaseSensitive)
                && ReplyEcho::firstEcho(QStringView(text).left(at), line) < 0 && typedFileAt(text) >= at;
        };
        if (at < 0 || (at > 0 && ReplyEcho::lineStartBefore(text, at) != 0 && !behindOtherText()))
            continue;
        const qsizetype echo = at + ReplyEcho::echoLengthAt(text, at, send);
        const QStringView after = QStringView(text).mid(echo);
        if (echo > at && (after.startsWith(QLatin1String(": ")) || after.startsWith(QLatin1String("> "))))
            return echo + 2;
    }
    return 0;
}

void sendEchoCut(const QString& file, const QString& line, const QString& head)
{
    st().cutSendEcho = file;
    st().cutSendEchoLine = line;
    st().cutSendEchoHead = head;
    st().cutSendEchoReopened = false;
}

void sendEchoCutReopened()
{
    if (!st().cutSendEcho.isEmpty())
        st().cutSendEchoReopened = true;
}

void sendEchoCutEnds()
{
    State& s = st();
    const QString file = std::exchange(s.cutSendEcho, QString());
    const QString head = std::exchange(s.cutSendEchoHead, QString()).trimmed();
    s.cutSendEchoLine.clear();
    // No rest came, and the port was opened again while it was owed: what
    // came of the echo does not reach the file's name whole, so no word
    // tells whether the transceiver read it and took the send. With no head
    // the send was put in doubt already.
    if (!std::exchange(s.cutSendEchoReopened, false) || file.isEmpty() || head.isEmpty()
        || ReplyEcho::transmittedFileOf(head) == file)
        return;
    sendPerhapsNotSent(file, head, QStringLiteral("and the port was opened again before the rest came."));
}

void sendPerhapsNotSent(const QString& file, const QString& head, const QString& when)
{
    sentItems().sendNotConfirmed(file);
    Module1::gErrorLog->AddLine(QStringLiteral("Message ") + file
                                + QStringLiteral(" perhaps not sent: its send line's echo was cut at \"") + head
                                + QStringLiteral("\" ") + when);
    Module1::QueueMessageBox(QStringLiteral("Error: The message '") + file
                             + QStringLiteral("' was perhaps not sent: the transceiver's answer to its send line "
                                              "was lost. It shows \"Failed\" unless the transceiver reports it "
                                              "later."));
}

// The transceiver answers a send line with its prompt alone, or with its
// refusal ("ERROR", a blank, its number, ":", a blank and its words) on one
// line and then its prompt. `answer` begins right behind the line end of
// that line's echo: where the refusal's prompt ends, else 0. Bytes are lost
// on the line, never added, so a line standing right there and closed by a
// whole prompt is what is left of the refusal when it still opens with the
// first two letters of its head ("ERROnot found"): no line the program
// writes opens so (its lines are in small letters), and nothing else the
// transceiver prints does but its own errors. A line behind what is left of
// a prompt (" ls ...": the send taken), or one that lost the head's "ER",
// tells nothing of the send.
static qsizetype refusalEnd(QStringView answer)
{
    const qsizetype close = answer.indexOf(QLatin1String("\r\n: "));
    if (close < 0 || !answer.startsWith(QLatin1String("ER")))
        return 0;
    const QStringView said = answer.left(close);
    if (said.contains(QLatin1Char('\r')) || said.contains(QLatin1Char('\n')))
        return 0;
    return close + 4;
}

qsizetype cutSendEchoRestAhead(const QString& text, const QString& line)
{
    const State& s = st();
    const qsizetype lineEnd = text.indexOf(QLatin1Char('\r'));
    if (s.cutSendEcho.isEmpty() || lineEnd <= 0)
        return 0;
    // The rest of an echo holds no prompt, notice or line end of its own,
    // and only characters of the send line, in their order: bytes are lost
    // on the line, never added.
    const QString rest = text.left(lineEnd);
    if (rest.contains(QLatin1String(": ")) || rest.contains(QLatin1Char('\n')) || noticeAt(rest, 0) >= 0)
        return 0;
    const QString echo = (s.cutSendEchoHead + rest).trimmed();
    const QString sendLine = s.cutSendEchoLine.trimmed();
    if (echo != sendLine && !isShortenedLine(echo, sendLine))
        return 0;
    // What may be the echo of the line in flight, whole or short of bytes,
    // tells nothing apart.
    const QString inFlight = line.trimmed();
    if (rest.trimmed() == inFlight || isShortenedLine(rest.trimmed(), inFlight))
        return 0;
    // Its line end as the transceiver ends an echo (CR LF, or CR CR LF).
    const qsizetype after = pastEchoLineEnd(text, lineEnd);
    if (after == lineEnd || text.at(after - 1) != QLatin1Char('\n'))
        return 0;
    const QStringView answer = QStringView(text).mid(after);
    if (answer.startsWith(QLatin1String(": ")))
        return after + 2;
    // Or the transceiver's refusal, or what is left of it, on its one line,
    // then its prompt.
    const qsizetype refusal = refusalEnd(answer);
    return refusal > 0 ? after + refusal : 0;
}

qsizetype refusedSendEchoRestBeforeEcho(const QString& text, const QString& line)
{
    // As cutSendEchoRestAhead, with the refusal's line end lost: its prompt
    // glued to its words ("ERROR 3: File not found: "), and the echo of the
    // line in flight right behind that prompt, with its line end, where the
    // transceiver echoes a line. Bytes are lost on the line, never added, so
    // the echo is that line's whatever the lost bytes held, and the refusal
    // is the send line's.
    const State& s = st();
    const qsizetype lineEnd = text.indexOf(QLatin1Char('\r'));
    if (s.cutSendEcho.isEmpty() || lineEnd <= 0)
        return 0;
    const qsizetype after = pastEchoLineEnd(text, lineEnd);
    if (after == lineEnd || text.at(after - 1) != QLatin1Char('\n'))
        return 0;
    const QStringView answer = QStringView(text).mid(after);
    const QStringView core = QStringView(line).trimmed();
    if (!answer.startsWith(QLatin1String("ERROR ")) || core.isEmpty())
        return 0;
    const qsizetype said = answer.indexOf(QLatin1Char('\r'));
    if (said < 0 || answer.left(said).contains(QLatin1Char('\n')))
        return 0;
    const qsizetype prompt = answer.left(said).lastIndexOf(QLatin1String(": ") + core.toString());
    // The refusal's own head ("ERROR 3: ") is no prompt.
    if (prompt <= answer.indexOf(QLatin1String(": ")) || ReplyEcho::echoLengthAt(answer, prompt + 2, line) <= 0)
        return 0;
    const QString rest = text.left(after) + answer.left(prompt).toString() + QLatin1String("\r\n: ");
    return cutSendEchoRestAhead(rest, line) == rest.size() ? after + prompt + 2 : 0;
}

// The rest of a send line's echo a stop cut, at the front of the next text:
// an error behind its line end, or what is left of one (refusalEnd), is the
// transceiver refusing that send line.
static void readCutSendEchoRest(const QString& text)
{
    // Nothing said yet (a line that went out meanwhile got no answer at
    // all): the rest is still the first thing the transceiver says.
    if (text.isEmpty())
        return;
    const QString file = std::exchange(st().cutSendEcho, QString());
    const QString head = std::exchange(st().cutSendEchoHead, QString());
    // Its line end as the transceiver ends an echo (CR LF, or CR CR LF).
    const qsizetype lineEnd = text.indexOf(QLatin1Char('\r'));
    const qsizetype after = pastEchoLineEnd(text, lineEnd);
    if (file.isEmpty() || lineEnd < 0)
        return;
    // The rest of an echo holds no prompt, notice or line end of its own.
    const QString rest = text.left(lineEnd);
    if (rest.contains(QLatin1String(": ")) || rest.contains(QLatin1Char('\n')))
        return;
    // The transceiver restarted in the stop: its notice is no rest of the
    // echo, and the restart, not a garbled line, tells what became of it.
    if (noticeAt(rest, 0) >= 0)
        return;
    const QStringView answer = QStringView(text).mid(after);
    if (!answer.startsWith(QLatin1String("ERROR ")) && refusalEnd(answer) == 0) {
        // Whole as far as the file's name, closed by the prompt alone: the
        // transceiver read that name and took the send, which follows its
        // notices again if the cut had left it perhaps not sent.
        if (!head.isEmpty() && ReplyEcho::transmittedFileOf(head + rest) == file
            && answer.startsWith(QLatin1String(": ")))
            sentItems().sendEchoedLate(file);
        // Whole, the echo names another file or none, and only the prompt
        // followed: the line reached the transceiver garbled, or its echo
        // lost bytes on the way back, and nothing tells which.
        if (!head.isEmpty() && ReplyEcho::transmittedFileOf(head + rest) != file
            && QStringView(text).mid(after).startsWith(QLatin1String(": "))) {
            sentItems().sendNotConfirmed(file);
            Module1::gErrorLog->AddLine(QStringLiteral("Message ") + file
                                        + QStringLiteral(" perhaps not sent: the transceiver echoed its send line as \"")
                                        + (head + rest).trimmed() + QStringLiteral("\" after a stop."));
            Module1::QueueMessageBox(QStringLiteral("Error: The message '") + file
                                     + QStringLiteral("' was perhaps not sent: its send line reached the transceiver "
                                                      "garbled. It shows \"Failed\" unless the transceiver reports it "
                                                      "later."));
        }
        return;
    }
    const bool egcOnly = QStringView(text).mid(after).startsWith(QLatin1String("ERROR 250:"));
    sentItems().transmissionFailed(file, egcOnly ? QStringLiteral("EGC only") : QStringLiteral("TX-Error"));
    Module1::gErrorLog->AddLine(QStringLiteral("Message ") + file
                                + QStringLiteral(" not sent: the transceiver refused its send line after a stop in "
                                                 "its echo."));
    Module1::QueueMessageBox(QStringLiteral("Error: The message '") + file
                             + QStringLiteral("' was not sent: the transceiver refused its send line. Please send it "
                                              "again."));
}

bool continuesNoticeAnswer(const QString& head, const QString& text)
{
    if (head.isEmpty() || text.isEmpty())
        return false;
    if (queryRanIntoHeldHead(head, text) > 0)
        return true;
    const qsizetype close = text.indexOf(QLatin1String("\r\n:"));
    QString part = close < 0 ? text : text.left(close);
    // The transceiver restarted inside the rest of the answer: what it said
    // before its restart notice still goes on with the answer, and what it
    // ended there acts. Restarted right in the stop, it said no more.
    const qsizetype n = noticeAt(part, 0);
    if (n == 0)
        return false;
    if (n > 0)
        part.truncate(n);
    return !part.contains(QLatin1String("st -l"));
}

QString readEndedNotices(const QString& text, bool echoCame)
{
    // A prompt ends every notice before it; without one, each notice ends
    // where the next begins.
    qsizetype end = text.indexOf(QLatin1String("\r\n:"));
    QString unended;
    if (end < 0) {
        end = std::max(text.lastIndexOf(QLatin1String("\r\nINFO ")), text.lastIndexOf(QLatin1String("\r\nERROR ")));
        unended = end < 0 ? text : text.mid(end);
    }
    if (end > 0) {
        // Closed by a prompt as the transceiver closes its answer; without
        // the echo, so the answer does not count as read whole.
        const QString ended = text.left(end) + QLatin1String("\r\n: ");
        if (echoCame && ended.startsWith(QLatin1String("\r\n"))) {
            // A naming notice cut inside its words still names a send.
            Module1::gInfo->NoticeAnswerCut(CInfo::NamingWordsIn(unended));
            Module1::gInfo->CheckInfos(QLatin1String("st -l") + ended);
        } else {
            Module1::gInfo->CheckInfos(ended);
        }
        Module1::gInfo->CheckErrors(ended);
        Module1::HandleCommEvent();
    }
    return unended;
}

// Where the notices of such an answer begin: at the end of its echo,
// whatever line end the transceiver gave it (a bare CR too, the first
// notice right behind it), else at its first line end; -1 when none came.
static qsizetype noticeBodyAt(const QString& head)
{
    if (const qsizetype echo = ReplyEcho::echoLengthAt(head, 0, QStringLiteral("st -l")); echo > 0)
        return echo;
    return head.indexOf(QLatin1Char('\r'));
}

// What follows the echo, a line end before it so its first notice begins a
// line as the others do.
static QString noticeBody(const QString& head, qsizetype at, qsizetype end = -1)
{
    const QString body = head.mid(at, end < 0 ? -1 : end - at);
    return body.startsWith(QLatin1Char('\r')) ? body : QLatin1String("\r\n") + body;
}

void noticeHeadLost(const QString& head)
{
    const qsizetype body = noticeBodyAt(head);
    if (body < 0)
        return;
    const bool echoCame = ReplyEcho::echoLengthAt(head, 0, QStringLiteral("st -l")) > 0;
    const QString unended = readEndedNotices(noticeBody(head, body), echoCame);
    // A delivery or its confirmation ends in its reference number's line:
    // where the transceiver ended that line, it ended the notice, whatever
    // was lost after it.
    const qsizetype lastLineEnd = unended.lastIndexOf(QLatin1String("\r\n"));
    const QString ended = unended.left(lastLineEnd);
    if ((ended.startsWith(QLatin1String("\r\nINFO 81:")) || ended.startsWith(QLatin1String("\r\nINFO 141:")))
        && ended.contains(QLatin1String("\r\nFile ")) && ended.contains(QLatin1String("\r\nReference number"))
        && ended.lastIndexOf(QLatin1String("\r\n")) < ended.indexOf(QLatin1String("Reference number")))
        readEndedNotices(ended + QLatin1String("\r\n: "));
}

void noticeHeadClosed(const QString& head)
{
    // The transceiver echoes a line only at its prompt: it closed the
    // answer, the prompt lost on the way (or all of it but its blank). A
    // notice whose line had ended there ended with it; one cut inside its
    // line did not.
    qsizetype end = head.size();
    while (end > 0 && head.at(end - 1) == QLatin1Char(' '))
        --end;
    const qsizetype body = noticeBodyAt(head);
    if (body >= 0 && QStringView(head).left(end).endsWith(QLatin1String("\r\n")))
        readEndedNotices(noticeBody(head, body, std::max(end, body)) + QLatin1String(": "),
                         ReplyEcho::echoLengthAt(head, 0, QStringLiteral("st -l")) > 0);
    else
        noticeHeadLost(head);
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

const QString* resyncEchoedAt(QStringView text, qsizetype at)
{
    for (const QString& resync : std::as_const(st().recentResyncs)) {
        if (ReplyEcho::echoLengthAt(text, at, resync) > 0)
            return &resync;
    }
    return nullptr;
}

// Where the first echo of a resync line written lately stands in `file`
// from `from` on; -1 when none does.
static qsizetype resyncEchoAfter(const QString& file, qsizetype from)
{
    qsizetype first = -1;
    for (const QString& resync : std::as_const(st().recentResyncs)) {
        const qsizetype at = ReplyEcho::firstEcho(QStringView(file).mid(from), resync);
        if (at >= 0 && (first < 0 || from + at < first))
            first = from + at;
    }
    return first;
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
    if (lineEnd < 0) {
        // A stop cut it right behind the whole echo of a fetch sent: the
        // whole copy is still to come, and its bytes, whatever words they
        // hold, are that file's.
        QStringView echoSoFar(file);
        while (echoSoFar.endsWith(QLatin1Char(' ')))
            echoSoFar.chop(1);
        if (st().sentFetches.contains(echoSoFar)) {
            owe(echoSoFar.toString(), kOwedUnknown, file);
        } else {
            // Or inside that echo: its rest, at the front of the next text,
            // tells whether it was the echo, the copy behind it that file's
            // however late (a pause or a reopened port between the two).
            for (const QString& fetch : std::as_const(st().sentFetches)) {
                if (!echoSoFar.isEmpty() && fetch.startsWith(echoSoFar)) {
                    holdCutFetchEcho(echoSoFar, fetch);
                    break;
                }
            }
        }
        return file.size();
    }
    // Blanks the transceiver put behind the echo are no part of the line
    // sent: what the copy owes, or a notice held for its whole copy, is
    // that line's.
    QString line = file.left(lineEnd);
    while (line.endsWith(QLatin1Char(' ')))
        line.chop(1);
    const qint32 listed = listedSize(line);
    // The transceiver has no such file and says so right behind the echo:
    // no file's text follows, and what it says past that error line is its
    // own (a restart that cut the error line prints the notice behind it).
    if (const qsizetype echo = ReplyEcho::echoLengthAt(file, 0, line); echo > 0 && isNoFileAnswer(file, echo))
        return TypedCopies::noFileAnswerEnd(file, echo);
    const std::optional<TypedCopy> t = typedCopy(file, line, listed);
    if (!t) {
        // No listed size to read it by (its listing line came garbled), yet
        // no file's text comes before its two header lines: a restart
        // notice standing there is the transceiver's, and what it said from
        // there on is its own.
        if (const QList<qsizetype> echo = TypedCopies::echoReadings(file, line); !echo.isEmpty()) {
            if (const TypedCopy head = TypedCopies::readTypedCopy(file, echo.first(), -1);
                noticeInHeaders(file, head, -1))
                return noticeAt(file, head.echoLength);
        }
        return file.size();
    }
    if (t->exactEnd >= 0) {
        // A whole copy, whatever came before its echo: it tells the restart
        // notices held for its fetch as one taken as the answer does.
        // One that holds the notice's words in its text is kept to compare
        // with the next fetch: dropped, a restart that cut the copy where
        // its notice made up the listed size would never act.
        const QString copy = file.left(t->exactEnd);
        const bool holdsNotice = noticeAt(copy.left(t->textStart + listed), t->echoLength) >= 0;
        tellHeldNotices(copy, line, *t, listed, holdsNotice, false);
        if (holdsNotice)
            keepStrayCopyHoldingNotice(copy, line, *t);
        return t->exactEnd;
    }
    const qsizetype n = noticeAt(file, t->echoLength);
    if (hasListedSize(file, *t, listed)) {
        // Its text, its line end, then the whole echo of the last resync
        // line (a name no message holds): the transceiver echoes a line only
        // at its prompt, so the copy ended there, the prompt lost on the way.
        if (qsizetype end = t->textStart + listed; QStringView(file).mid(end).startsWith(QLatin1String("\r\n"))
                                                   && !st().lastResync.isEmpty()) {
            while (QStringView(file).mid(end).startsWith(QLatin1String("\r\n")))
                end += 2;
            if (ReplyEcho::echoLengthAt(file, end, st().lastResync) > 0)
                return end;
        }
        // Its listed text reaches past the echo of a resync line: the copy
        // lost bytes on the way and ended before that echo, whose name no
        // file's text holds; what follows it is the transceiver's own.
        if (const qsizetype resync = resyncEchoAfter(file, t->textStart);
            resync >= 0 && resync < t->textStart + listed
            && QStringView(file).mid(t->textStart, resync - t->textStart).indexOf(kRestartNotice, 0, Qt::CaseInsensitive) < 0)
            return resync;
        // More than its size, not closed by a prompt there: a notice that
        // ends it and reaches past the listed text is the transceiver's.
        const qsizetype last = file.lastIndexOf(kRestartNotice, -1, Qt::CaseInsensitive);
        if (last >= t->textStart && last + kRestartNotice.size() > t->textStart + listed && endsAtNotice(file, last))
            return last;
        return file.size();
    }
    if (noticeInHeaders(file, *t, listed))
        return n;
    owe(line, owedAfter(file, line, listed), file);
    // The notice that ends the copy is the last one: the message's own text
    // may hold the words before it.
    if (const qsizetype last = file.lastIndexOf(kRestartNotice, -1, Qt::CaseInsensitive);
        n >= 0 && endsAtNotice(file, last)) {
        // Told apart by whether the file's rest comes; where none comes, the
        // rest may be among bytes lost on the line (a restart right before
        // the words prints the same bytes as a text ending in them whose
        // close was lost), so the whole copy fetched again tells, begun as
        // this one was: as for a copy the silence cut in an answer.
        st().pendingNotice = file.mid(last);
        const QList<qsizetype> echo = TypedCopies::echoReadings(file, line);
        st().pendingHead = echo.isEmpty() || echo.first() > last ? QString() : file.mid(echo.first(), last - echo.first());
    }
    return file.size();
}

// Where what the transceiver printed after its restart notice in `text`
// begins (behind the notice's line end and the prompt after it), when it
// printed more there than line ends and prompts; else the text's size.
static qsizetype afterRestartNotice(QStringView text)
{
    const qsizetype n = text.indexOf(kRestartNotice, 0, Qt::CaseInsensitive);
    if (n < 0)
        return text.size();
    const qsizetype lineEnd = text.indexOf(QLatin1Char('\n'), n);
    if (lineEnd < 0)
        return text.size();
    qsizetype end = lineEnd + 1;
    if (text.mid(end).startsWith(QLatin1String(": ")))
        end += 2;
    QString rest = text.mid(end).toString();
    rest.remove(QLatin1Char('\r'));
    rest.remove(QLatin1Char('\n'));
    rest.remove(QLatin1String(": "));
    return rest.trimmed().isEmpty() ? text.size() : end;
}

// `text` begins with the echo of a resync line written lately, blanks
// maybe before it.
static bool resyncEchoAtFront(const QString& text)
{
    qsizetype at = 0;
    while (at < text.size() && text.at(at) == QLatin1Char(' '))
        ++at;
    return resyncEchoedAt(text, at) != nullptr;
}

bool takeStrayText(const QString& received)
{
    st().inStep = false;
    bool restarted = false;
    // The rest of a copy cut short comes first: it is that file's text.
    QString text = takeOwedRest(joinCutFetchEcho(received));
    readCutSendEchoRest(text);
    if (const qsizetype read = readCutLateSendEchoRest(text); read > 0) {
        text.remove(0, read);
        if (text.isEmpty())
            return false;
    }
    // A fetch echoed only in part, the restart notice behind the cut: the
    // transceiver restarted before the file began.
    for (const QString& fetch : std::as_const(st().sentFetches)) {
        if (restartCutTheEcho(text, fetch))
            return true;
    }
    // Then the rest of an answer to "st -l" the silence cut: held for this
    // text while a reply is taken, else still waiting for the next text (an
    // upload's line went out meanwhile, and this text came before its echo).
    QString head = text.isEmpty() ? QString() : std::exchange(st().lateNoticeHead, QString());
    if (head.isEmpty() && !text.isEmpty())
        head = std::exchange(st().noticeHead, QString());
    while (!text.isEmpty()) {
        const qsizetype fileAt = typedFileAt(text);
        // The restart acts where the transceiver printed it: what it printed
        // after (late echoes, the notices of an answer) is read after it.
        const qsizetype restartEnd = afterRestartNotice(QStringView(text).left(fileAt));
        const QString unasked = text.left(restartEnd);
        bool taken = false;
        bool restOfHeldAnswer = false;
        if (!unasked.isEmpty()) {
            const int state = Module1::gLinkState;
            try {
                // A send line echoed behind the restart notice was taken
                // after the restart, which does not clear it; one echoed
                // before it was cleared with the others.
                const qsizetype lastNotice = unasked.lastIndexOf(kRestartNotice, -1, Qt::CaseInsensitive);
                const qsizetype echoesBefore = lastNotice < 0 ? unasked.size() : lastNotice;
                readLateSendEchoes(QStringView(unasked).left(echoesBefore));
                QString unclosed;
                // The echo of a resync written since, at the front of this
                // text, ends the answer held: the transceiver echoes a line
                // only at its prompt, so it closed that answer, the prompt
                // lost on the way, and the echo is no part of its notices.
                if (!head.isEmpty() && resyncEchoAtFront(unasked))
                    noticeHeadClosed(std::exchange(head, QString()));
                if (const qsizetype ran = queryRanIntoHeldHead(head, unasked); ran > 0) {
                    // The query ran into the line before it, a stop inside
                    // the one line the transceiver took the two for: it
                    // answered that line, never the query, whose notices are
                    // still to come. Unless another query went out since, it
                    // lost no naming notice.
                    if (std::exchange(st().noticeHeadQueries, -1) == SendNotices::queriesSent())
                        SendNotices::noticeQueryEchoedAsAnother();
                    Module1::gErrorLog->AddLine(
                        QStringLiteral("Answer to \"st -l\" ran into the line before it, after a stop: not read"));
                    restOfHeldAnswer = ran == unasked.size();
                } else if (continuesNoticeAnswer(head, unasked)) {
                    const QString answer = head + unasked;
                    // An echo that lost characters and came with its line
                    // end ("s" CR CR LF) begins no answer read as a late
                    // one: the notices behind that line end are still the
                    // transceiver's, and those it ended act. So too for the
                    // last notice of such an answer held from before, which
                    // begins at its line end.
                    qsizetype cutAt = -1;
                    if (lateNoticeEchoAt(answer, QStringLiteral("st -l")) < 0) {
                        cutAt = noticesBehindCutEcho(answer);
                        if (cutAt <= 0)
                            cutAt = noticeBehindLineEnds(answer);
                    }
                    if (cutAt > 0)
                        unclosed = readEndedNotices(QLatin1String("\r\n") + answer.mid(cutAt));
                    else
                        unclosed = readLateNotices(answer);
                    // The rest of that answer alone, up to the prompt that
                    // closed it: read, nothing of it dropped.
                    const qsizetype close =
                        answer.indexOf(QLatin1String("\r\n: "), std::max<qsizetype>(0, head.size() - 2));
                    restOfHeldAnswer = close >= 0 && close + 4 == answer.size();
                } else if (const qsizetype cutAt = noticesBehindCutEcho(unasked); cutAt > 0) {
                    // The transceiver's notices, though the echo before
                    // them lost its end: those it ended act, and the last,
                    // no prompt behind it yet, is held as below.
                    noticeHeadLost(head);
                    unclosed = readEndedNotices(QLatin1String("\r\n") + unasked.mid(cutAt));
                } else if (const qsizetype first = noticeBehindLineEnds(unasked); first >= 0) {
                    // The first thing the transceiver said is a notice: it
                    // gives its notices to no line but "st -l", so this is
                    // such an answer whose echo was lost whole on the way
                    // (what is left of its line end before the notice).
                    // Those it ended act, not as a whole answer, and the
                    // last is held as below.
                    noticeHeadLost(head);
                    unclosed = readEndedNotices(QLatin1String("\r\n") + unasked.mid(first));
                } else {
                    noticeHeadLost(head);
                    unclosed = readLateNotices(unasked);
                }
                // A notice ends where the transceiver ends it, not at a stop
                // inside its line: an answer to "st -l" that this text
                // leaves open waits for the next text, as one the silence
                // cut does; a copy typed after it ended it. One a restart
                // cut is not read, but the notices it ended before the
                // restart act, ahead of the restart as printed.
                if (const qsizetype cut = unclosed.isEmpty() ? -1 : noticeAt(unclosed, 0); cut > 0) {
                    noticeHeadLost(unclosed.left(cut));
                } else if (!unclosed.isEmpty() && cut < 0) {
                    if (unasked.size() == text.size())
                        st().noticeHead = unclosed;
                    else
                        noticeHeadLost(unclosed);
                }
                taken = ReplyDispatch::DispatchUnasked(unasked);
                restarted = restarted || (taken && noticeAt(unasked, 0) >= 0);
                readLateSendEchoes(QStringView(unasked).mid(echoesBefore));
            } catch (...) {
                // As with any reply: a parser failure never stops the pump.
            }
            // Nothing of the unasked text changes what the pump does next.
            Module1::gLinkState = state;
        }
        if (unasked.isEmpty())
            noticeHeadLost(head);
        head.clear();
        if (restartEnd < fileAt) {
            text = text.mid(restartEnd);
            continue;
        }
        if (fileAt == text.size()) {
            holdCutLateSendEcho(unasked);
            if (!taken && !restOfHeldAnswer && !unasked.startsWith(QLatin1String("\r\n")))
                logDropped(unasked);
            return restarted;
        }
        // A copy's bytes are that file's; what the transceiver said after
        // its end is read again as its own.
        const QString file = text.mid(fileAt);
        // Or a fetch echoed only in part on a line of its own behind other
        // text, the restart notice behind the cut: the transceiver
        // restarted before the file began.
        for (const QString& fetch : std::as_const(st().sentFetches)) {
            if (fileAt > 0 && restartCutTheEcho(file, fetch))
                return true;
        }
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

qsizetype cutNoticeAnswerBehindPrompts(const QString& text)
{
    for (qsizetype p = text.indexOf(QLatin1String("\r\n: ")); p >= 0; p = text.indexOf(QLatin1String("\r\n: "), p + 1)) {
        if (typedFileAt(text.left(p)) < p)
            break;
        if (noticesBehindCutEcho(text.mid(p + 4)) > 0)
            return p + 4;
    }
    return 0;
}

void takeStrayByPrompt(const QString& received)
{
    // Late answers closed by their prompts ahead of an answer to "st -l"
    // whose echo came cut short: read apart, so the notices behind that
    // echo act where they begin.
    if (const qsizetype at = cutNoticeAnswerBehindPrompts(received); at > 0) {
        takeStrayText(received.left(at));
        takeStrayText(received.mid(at));
        return;
    }
    takeStrayText(received);
}

} // namespace ReplyWhole
