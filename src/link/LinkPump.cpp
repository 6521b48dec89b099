#include "link/LinkPump.h"

#include "link/CInfo.h"
#include "link/CommLogSecrets.h"
#include "link/CSession.h"
#include "link/LinkPort.h"
#include "link/LinkPumpLine.h"
#include "link/LinkState.h"
#include "link/LinkTimers.h"
#include "core/FileHandling_DataFolders.h"
#include "core/Logs.h"
#include "core/MessageQueue.h"
#include "core/Windows.h"
#include "link/LineReader.h"
#include "link/LinkView.h"
#include "link/OperatorRequests.h"
#include "link/OwedRest.h"
#include "link/ReplyDispatch.h"
#include "link/ReplyEcho.h"
#include "link/ReplyWhole.h"
#include "link/SendNotices.h"
#include "link/SentItems.h"
#include "link/TerminalView.h"
#include "link/UnsentUploads.h"
#include "link/UploadConversation.h"
#include "link/WholeFields.h"
#include "platform/Clock.h"
#include "platform/SerialDevice.h"
#include "platform/TextCodec.h"

#include <QRegularExpression>

#include <algorithm>
#include <utility>

namespace LinkPump {
namespace {

using LinkPumpLine::kSilenceMs;
// A notice line the transceiver has begun is its to end: a stop inside it
// longer than the silence above does not end the reply, up to this long
// (past the longest stops seen inside a reply); after that the transceiver is
// lost and the reply cut.
constexpr qint64 kUnfinishedNoticeMs = 15000;
// The failure number written to ErrorLog.txt when the port refuses a write.
constexpr int kWriteErrorNumber = 8021;

const QString kTerminalForm = QStringLiteral("TerminalModeForm");

struct State {
    QString buffer;
    bool inTick = false;
    // A receive event is wanted (idle, and after an upload): data waiting
    // while idle starts collecting.
    bool receiveArmed = false;
    // An upload has gone out and its closing reply is awaited: that reply is
    // complete as soon as it ends at the last of the prompts it owes, each on
    // a line of its own.
    bool closingReplyAwaited = false;
    int closingPrompts = 1;
    // The port closed itself on a line error; acted on outside the device's
    // own call.
    bool lineGone = false;
    // The line whose reply is being collected, without its line end; empty
    // for unsolicited text, an empty line and an upload's closing reply.
    QString lineInFlight;
    // What the port still had to send at the last receive tick.
    qint64 pendingOutput = 0;
    // When what was written will have left the line, reckoned from its baud.
    qint64 lineFreeAt = 0;
    // Echo-only replies re-collected for the line in flight.
    int echoOnlyRetries = 0;
    // The loss of the transceiver was reported for the line in flight.
    bool disconnectReported = false;
    // The reply being collected was ended by silence, not at a prompt.
    bool endedBySilence = false;
    // The reply being collected closes an upload (it carries no echo).
    bool closingReply = false;
    // The port was opened again while the reply was being collected.
    bool cutByReopen = false;
    // Uploads whose size check was asked again after a listing that did not
    // come whole.
    QStringList uploadChecksAskedAgain;
    // The upload the "ls" line in flight checks (kept from when the line went
    // out: a loss reported by the silence forgets the upload record).
    Module1::PendingUpload checkInFlight;
    // A restart notice acted while the "tx" line in flight waited for its
    // echo: the transceiver took the line after its restart when the echo
    // still comes, else it lost it.
    bool restartBeforeTxEcho = false;
    // The files whose "tx" line went out after the last restart notice (or
    // piece of one) came over the line: a notice the link acts on later, once
    // it knows the notice was the transceiver's, was printed before their
    // lines reached the transceiver and says nothing of them.
    QStringList sentAfterLastNotice;
    // The last characters read, so that a word split between two reads is
    // still seen.
    QString lastRead;
    int debugStars = 0;
    // The stream read by the grammar and its table, beside the reading
    // above: only its restarts act, and only where the reader is asked to
    // say when the transceiver restarted; the conversation tests compare.
    LineReader reader;
};

State& st()
{
    static State s;
    return s;
}

qint64 nowMs()
{
    return platform::clock().monotonicMs();
}

bool terminalVisible()
{
    return windows().isVisible(kTerminalForm);
}

void reportDisconnect()
{
    State& s = st();
    if (s.disconnectReported)
        return;
    s.disconnectReported = true;
    Module1::OnMobileDisconnected();
}

// The transceiver answered at its prompt: it is there, and the files made of
// an upload's filler can go.
void linkBack()
{
    Module1::gSession->setMesConnected(true);
    UploadConversation::transceiverAnswered();
}

void portError(int number, const QString& description)
{
    Module1::HandleCommEvent();
    Module1::AppendToLogFile(platform::clock().now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))
                                 + QStringLiteral(" Error ") + QString::number(number) + QStringLiteral(": ")
                                 + description,
                             QStringLiteral("ErrorLog.txt"), true);
}

// 10 bits a character: start bit, 8 data bits, stop bit.
constexpr qint64 kBitsPerCharacter = 10;

void writeToPort(const QString& text)
{
    platform::SerialDevice& dev = LinkPort::device();
    if (!dev.isOpen() || text.isEmpty())
        return;
    const QByteArray bytes = platform::toWindows1252(text);
    if (!dev.write(bytes)) {
        const QString why = dev.errorText();
        portError(kWriteErrorNumber, why.isEmpty() ? QStringLiteral("Error writing to the serial port") : why);
        return;
    }
    if (const qint64 baud = dev.baudRate(); baud > 0) {
        State& s = st();
        s.lineFreeAt = std::max(s.lineFreeAt, nowMs()) + bytes.size() * kBitsPerCharacter * 1000 / baud;
    }
}

// Characters written but not yet on their way to the transceiver: what the
// port says it holds, or what the line cannot have carried yet at its baud,
// whichever is more (a pseudo-terminal's driver does not tell).
qint64 pendingOutput()
{
    platform::SerialDevice& dev = LinkPort::device();
    if (!dev.isOpen())
        return 0;
    qint64 pending = dev.bytesToWrite();
    const qint64 baud = dev.baudRate();
    const qint64 leftMs = st().lineFreeAt - nowMs();
    if (baud > 0 && leftMs > 0)
        pending = std::max(pending, leftMs * baud / (kBitsPerCharacter * 1000));
    return pending;
}

// The communication log, its secrets masked; with logging off nothing is
// scanned or held on the link's tick.
void logSent(const QString& text)
{
    if (Module1::gCommLogging && !text.isEmpty())
        Module1::AppendToLogFile(CommLogSecrets::maskSent(text), QStringLiteral("CommLog.txt"), false);
}

void logReceived(const QString& text)
{
    if (!Module1::gCommLogging) {
        CommLogSecrets::reset();
        return;
    }
    const QString masked = CommLogSecrets::maskReceived(text);
    if (!masked.isEmpty())
        Module1::AppendToLogFile(masked, QStringLiteral("CommLog.txt"), false);
}

// The second blank-separated word of a line: the file a "tr", "ls", "tx" or
// "del" line names.
QString announcedNameOf(const QString& line)
{
    const QStringList words = line.trimmed().split(QLatin1Char(' '));
    return words.size() >= 2 ? words.at(1) : QString();
}

using ReplyEcho::transmittedFileOf;

QString withoutLineEnd(QString line)
{
    while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r')))
        line.chop(1);
    return line;
}

// The restarts the line reader read: acted on where the reader says when the
// transceiver restarted; else only let go.
void actOnReaderRestarts()
{
    for (const LineReader::Restart& r : st().reader.takeRestarts())
        if (ReplyDispatch::readerActsOnRestarts())
            ReplyDispatch::ActOnRestart(r.notice, r.sentAfter);
}

void stepIdle()
{
    State& s = st();
    actOnReaderRestarts();
    // Nothing may reach a transceiver that still waits for a file's text
    // before that text is made up.
    if (UploadConversation::fillerDue()) {
        UploadConversation::writeFiller();
        return;
    }
    s.receiveArmed = true;
    s.buffer.clear();
    Module1::gLastRxTime = nowMs();
    s.echoOnlyRetries = 0;
    s.disconnectReported = false;
    s.closingReplyAwaited = false;
    s.closingReply = false;
    s.endedBySilence = false;
    s.cutByReopen = false;

    QString& queue = Module1::gCommandQueue;
    const qsizetype lf = queue.indexOf(QLatin1Char('\n'));
    QString head = lf < 0 ? QString() : queue.left(lf + 1);
    const QString line = ReplyWhole::lineToSend(withoutLineEnd(head), terminalVisible());
    if (ReplyWhole::resyncInFlight()) {
        head = line + QStringLiteral("\r\n");
    } else {
        Module1::gCommandQueueBusy = true;
        queue.remove(0, head.size());
        Module1::gCommandQueueBusy = false;
    }

    s.lineInFlight = withoutLineEnd(head);
    ReplyWhole::sent(s.lineInFlight);
    // The turn of the line before is over: a request the operator waits for
    // that it did not answer whole is asked again.
    OperatorRequests::lineSent(s.lineInFlight);

    if (!head.isEmpty()) {
        // Only a line written counts among those after a notice query: a
        // tick that only listens writes none.
        SendNotices::lineSent(s.lineInFlight);
        s.restartBeforeTxEcho = false;
        if (const QString txFile = transmittedFileOf(s.lineInFlight);
            !txFile.isEmpty() && !s.sentAfterLastNotice.contains(txFile, Qt::CaseInsensitive)) {
            // Only the latest sends matter: a notice held that long is rare.
            if (s.sentAfterLastNotice.size() >= 100)
                s.sentAfterLastNotice.removeFirst();
            s.sentAfterLastNotice << txFile;
        }
        s.checkInFlight = {};
        if (head.startsWith(QLatin1String("ls "))) {
            if (const Module1::PendingUpload* p = Module1::FindPendingUpload(announcedNameOf(head)))
                s.checkInFlight = *p;
        }
        head = UploadConversation::lineGoesOut(head);
        Module1::gLinkState = Module1::LinkReceiving;
        writeToPort(head);
        logSent(head);
        s.reader.sent(s.lineInFlight, ReplyWhole::listedSize(s.lineInFlight), ReplyWhole::resyncInFlight());
    } else if (Module1::gTerminalModeActive) {
        windows().hide(QStringLiteral("WaitForm"));
        windows().show(kTerminalForm);
        if (terminalVisible())
            terminalView().focus();
    }
}

// What the reply being collected is, for ReplyWhole.
ReplyWhole::Collected collected(bool closingReplyAwaited)
{
    const State& s = st();
    return {s.lineInFlight, s.endedBySilence, closingReplyAwaited || s.closingReply, s.cutByReopen};
}

// A prompt line in `text` for each: ": " or "> " at its start or after a CR LF.
int promptLines(const QString& text)
{
    int n = text.startsWith(QLatin1String(": ")) || text.startsWith(QLatin1String("> ")) ? 1 : 0;
    for (const char* prompt : {"\r\n: ", "\r\n> "})
        n += int(text.count(QString::fromLatin1(prompt)));
    return n;
}

// Reads what the port has into the reply being collected; true when
// something came (the silence starts again).
// Any piece of the restart notice read ("Starting", "program": a notice cut
// anywhere leaves one of them whole) may be the notice the link acts on now
// or later: every send before it may be the one it speaks of.
void noteRestartNoticePieces(const QString& data)
{
    State& s = st();
    const QString seen = s.lastRead + data;
    if (seen.contains(QLatin1String("Starting"), Qt::CaseInsensitive)
        || seen.contains(QLatin1String("program"), Qt::CaseInsensitive))
        s.sentAfterLastNotice.clear();
    s.lastRead = seen.right(7);
}

bool readIntoBuffer()
{
    platform::SerialDevice& dev = LinkPort::device();
    QString data;
    if (dev.isOpen())
        data = platform::fromWindows1252(dev.readAll());
    logReceived(data);
    if (data.isEmpty())
        return false;
    noteRestartNoticePieces(data);
    st().reader.received(data);
    st().buffer += data;
    Module1::gLastRxTime = nowMs();
    return true;
}

void stepReceiving()
{
    State& s = st();
    if (UploadConversation::awaitingEcho()) {
        UploadConversation::awaitEcho();
        return;
    }

    if (readIntoBuffer()) {
        // The answer to an upload is short and ends the transfer: it is taken
        // when its last owed prompt arrives (one per line end sent past the
        // announced length), not a quiet tick later, so the next line follows
        // the transceiver's prompt at once.
        if (s.closingReplyAwaited && ReplyWhole::isComplete(s.buffer, false, collected(true))
            && promptLines(s.buffer) >= s.closingPrompts) {
            s.closingReplyAwaited = false;
            Module1::gLinkState = Module1::LinkReplyComplete;
            linkBack();
        }
    } else if (UploadConversation::fillerInFlight()) {
        // Whatever the filler met (the end of the file it completed, or a
        // line of blanks), the transceiver ends it at its prompt.
        if (s.buffer.size() >= 2 && ReplyWhole::endsAtPrompt(s.buffer)) {
            Module1::gLinkState = Module1::LinkReplyComplete;
            linkBack();
        }
    } else if (ReplyWhole::isComplete(s.buffer, true, collected(false))) {
        if (ReplyWhole::endsAtPrompt(s.buffer))
            linkBack();
        Module1::gLinkState = Module1::LinkReplyComplete;
    }

    // The transceiver cannot answer what has not reached it yet. An upload is
    // handed to the port faster than a 4800 or 9600 baud line carries it; its
    // silence begins when the last character has left the port. Only output
    // that moves counts: a line that has stopped draining is silent.
    const qint64 pending = pendingOutput();
    if (pending > 0 && pending != s.pendingOutput)
        Module1::gLastRxTime = nowMs();
    s.pendingOutput = pending;

    // Measured on the monotonic clock, so midnight or a clock change between
    // the last data and now makes no difference.
    const qint64 quietMs = nowMs() - Module1::gLastRxTime;
    if (quietMs > kSilenceMs && (quietMs > kUnfinishedNoticeMs || !ReplyEcho::endsInUnfinishedNotice(s.buffer))) {
        // Whatever follows its prompt, the transceiver answered after the
        // text's last character.
        if (s.closingReply && !ReplyWhole::endsAtPrompt(s.buffer) && promptLines(s.buffer) == 0) {
            s.closingReplyAwaited = false;
            s.closingReply = false;
            UploadConversation::unansweredAfterText();
            return;
        }
        // A typed file cut short that ended at a prompt: the transceiver is
        // there, only the file did not come whole.
        if (!terminalVisible() && !ReplyWhole::cutShortAtPrompt(s.buffer, collected(false)))
            reportDisconnect();
        s.endedBySilence = true;
        s.reader.silence();
        Module1::gLinkState = Module1::LinkReplyComplete;
    }
}

QString terminalText(const QString& buffer)
{
    const qsizetype crlf = buffer.indexOf(QLatin1String("\r\n"));
    QString t = crlf < 0 ? QString() : buffer.mid(crlf + 2);
    t.remove(QChar(2));
    t.remove(QChar(3));
    QString out;
    out.reserve(t.size());
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t.at(i) == QLatin1Char('\n') && (i == 0 || t.at(i - 1) != QLatin1Char('\r')))
            continue;
        out += t.at(i);
    }
    return out;
}

// Returns the reply read: by the rows, or by the operator in the terminal
// window; empty when none was.
QString handleReply()
{
    State& s = st();
    const bool terminal = terminalVisible();
    if (terminal) {
        terminalView().appendReply(terminalText(s.buffer));
        // The operator may have typed anything.
        ReplyWhole::outOfStep();
    } else {
        switch (ReplyWhole::take(s.buffer, collected(false))) {
        case ReplyWhole::Taken::Reply:
            break;
        case ReplyWhole::Taken::NotYet:
            // The answer to the line in flight is still to come: collecting
            // goes on, with a fresh silence window.
            Module1::gLinkState = Module1::LinkReceiving;
            Module1::gLastRxTime = nowMs();
            s.endedBySilence = false;
            return QString();
        case ReplyWhole::Taken::Done:
            Module1::gLinkState = Module1::LinkIdle;
            return QString();
        }
    }

    // The notices ride on the reply to "st -l"; they are read even while the
    // terminal window owns the link.
    if (s.buffer.left(7) == QLatin1String("st -l\r\n")) {
        Module1::gInfo->CheckInfos(s.buffer);
        Module1::gInfo->CheckErrors(s.buffer);
        Module1::HandleCommEvent();
    }

    Module1::gLinkState = Module1::LinkIdle;
    if (terminal)
        return s.buffer;

    const QString reply = s.buffer;
    try {
        ReplyDispatch::Dispatch(reply);
    } catch (...) {
        // A parser failure must never leave the pump stuck in processing.
        Module1::gLinkState = Module1::LinkIdle;
    }

    switch (Module1::gLinkState) {
    case Module1::LinkReceiving:
        // Only the echo so far. Collect once more, with a fresh silence
        // window; a second echo alone means the answer is not coming.
        if (s.echoOnlyRetries == 0) {
            ++s.echoOnlyRetries;
            Module1::gLastRxTime = nowMs();
            s.endedBySilence = false;
        } else {
            Module1::gLinkState = Module1::LinkIdle;
            reportDisconnect();
        }
        break;
    case Module1::LinkUploading:
    case Module1::LinkIdle:
        break;
    default:
        Module1::gLinkState = Module1::LinkIdle;
        break;
    }
    return reply;
}

// The echo of a "tx" line naming `file` in a line of its own (its options
// may have lost bytes on the way back): it stands at the start of a line or
// behind a prompt.
QRegularExpression sendEchoOf(const QString& file)
{
    return QRegularExpression(QStringLiteral("(^|[\\r\\n]|: )tx ") + QRegularExpression::escape(file)
                              + QStringLiteral("( |\\r|$)"));
}

// Where the transceiver's restart notice stands in the reply to a "tx" line
// tells whether it restarted before it took the line (the echo follows the
// notice: the transmission is its own, tracked as any other) or after (or it
// lost the line with the restart: no echo at all): then the transmission is
// lost with the rest it held in transit.
void settleTransmission(const QString& file, const QString& raw, const QString& line, bool restartActed)
{
    State& s = st();
    const qsizetype echoAt = ReplyEcho::firstEchoStartingLine(raw, line, Qt::CaseSensitive);
    const bool collectOn = Module1::gLinkState == Module1::LinkReceiving;
    if (restartActed) {
        const qsizetype noticeAt = raw.indexOf(WholeFields::kRestartNotice, 0, Qt::CaseInsensitive);
        if (echoAt >= 0 && noticeAt >= 0 && noticeAt < echoAt) {
            s.restartBeforeTxEcho = false;
            return;
        }
        // Its echo behind the notice lost bytes but still names the file:
        // the transceiver read the line after it restarted.
        if (echoAt < 0 && noticeAt >= 0 && raw.indexOf(sendEchoOf(file), noticeAt) >= 0) {
            s.restartBeforeTxEcho = false;
            return;
        }
        if (echoAt < 0 && collectOn) {
            // Its echo may still come.
            s.restartBeforeTxEcho = true;
            return;
        }
        s.restartBeforeTxEcho = false;
        sentItems().clearedByRestart(file);
        return;
    }
    if (!s.restartBeforeTxEcho || collectOn)
        return;
    s.restartBeforeTxEcho = false;
    if (echoAt < 0)
        sentItems().clearedByRestart(file);
}

// The second blank-separated word of `text` (the file an echo names).
QString secondWord(const QString& text)
{
    const qsizetype end = text.indexOf(QLatin1Char('\r'));
    const QStringList words = (end < 0 ? text : text.left(end)).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return words.value(1);
}

// The transceiver refused a "tx" line that reached it garbled (its echo
// names another file, or none): the refusal is this line's, so it is this
// file's send that failed; the reply's rows could not tell which. They
// take the refusal only from a reply read (`read`) that begins with the
// echo of a send line, and put it on the file that echo names: a reply that
// begins otherwise (the late answer to the listing before, which names this
// file too) tells them nothing.
void settleRefusedTransmission(const QString& file, const QString& raw, const QString& read)
{
    const bool sendEchoFirst = read.startsWith(QLatin1String("tx"));
    if (!raw.contains(QLatin1String("ERROR"), Qt::CaseInsensitive) || (sendEchoFirst && secondWord(read) == file))
        return;
    const bool egcOnly = raw.contains(QLatin1String("ERROR 250:"), Qt::CaseInsensitive);
    sentItems().transmissionFailed(file, egcOnly ? QStringLiteral("EGC only") : QStringLiteral("TX-Error"));
    Module1::gErrorLog->AddLine(QStringLiteral("Message ") + file
                                + QStringLiteral(" not sent: the transceiver refused its send line, which reached it garbled."));
    if (!sendEchoFirst)
        Module1::QueueMessageBox(QStringLiteral("Error: The message '") + file
                                 + QStringLiteral("' was not sent: the transceiver refused its send line. Please send it again."));
}

// The transceiver echoed a "tx" line as another line (bytes lost on the way
// in or on the way back), or not at all, and said nothing else: it either sent nothing or
// sent the file while its echo lost bytes, and no word of it tells which.
// The entry leaves the entries waiting for their notices, so that it takes
// none of another's, and the operator is told.
void settleUnconfirmedTransmission(const QString& file, const QString& line, const QString& raw, bool cutByReopen)
{
    // Its echo names the file in a "tx" line of its own: the transceiver
    // took the send (options that lost bytes aside). Cut by the silence
    // before its line end, the rest of that echo is still the first thing
    // the transceiver says next.
    if (raw.contains(QLatin1String("ERROR"), Qt::CaseInsensitive))
        return;
    if (raw.contains(sendEchoOf(file))) {
        if (!raw.contains(QLatin1Char('\r')) && raw.trimmed().size() < line.size() && line.startsWith(raw.trimmed()))
            ReplyWhole::sendEchoCut(file, line, raw);
        return;
    }
    // Or behind noise glued before it on its first line: other text that is
    // no part of the line sent before (that line running into it would make
    // the two one line, no send).
    const QRegularExpression sendOnFirstLine(QStringLiteral("^([^\\r\\n]*?)tx ") + QRegularExpression::escape(file)
                                             + QStringLiteral("( |\\r|$)"));
    if (const QRegularExpressionMatch m = sendOnFirstLine.match(raw); m.hasMatch() && !ReplyWhole::mayBeLineBefore(m.capturedView(1)))
        return;
    // Its first line the end of the line sent before it, whose echo the
    // silence cut: that is the rest of that echo (with that line's answer),
    // and the send line's own echo has not come.
    const qsizetype firstLineEnd = raw.indexOf(QLatin1Char('\r'));
    const bool restOfLineBefore = firstLineEnd > 0 && ReplyWhole::endsLineBefore(QStringView(raw).left(firstLineEnd));
    // The start of its echo and no line end: the rest of it may still come.
    const QString echoSoFar = restOfLineBefore ? QString() : raw.trimmed();
    if (!raw.contains(QLatin1Char('\r')) && !echoSoFar.isEmpty() && line.startsWith(echoSoFar)) {
        ReplyWhole::sendEchoCut(file, line, raw);
        if (!cutByReopen)
            return;
        // The port was opened again behind it: the rest, and the refusal or
        // prompt behind it, may be among the bytes discarded, and what came
        // does not reach the file's name whole, so no word tells whether
        // the transceiver read that name and took the send. A rest that
        // still comes tells (a refusal fails it, a whole echo closed by its
        // prompt follows it again).
        ReplyWhole::sendPerhapsNotSent(file, echoSoFar, QStringLiteral("when the port was opened again."));
        return;
    }
    sentItems().sendNotConfirmed(file);
    if (echoSoFar.isEmpty()) {
        // No echo at all: the line was lost on the way in, or its echo on
        // the way back, or it is late.
        ReplyWhole::sendLineUnechoed(line);
        Module1::gErrorLog->AddLine(QStringLiteral("Message ") + file
                                    + QStringLiteral(" perhaps not sent: the transceiver did not echo its send line."));
        Module1::QueueMessageBox(QStringLiteral("Error: The message '") + file
                                 + QStringLiteral("' was perhaps not sent: the transceiver did not answer its send "
                                                  "line. It shows \"Failed\" unless the transceiver reports it later."));
        return;
    }
    // Garbled and cut by the silence: the rest of its echo, and the
    // transceiver's refusal behind it, may still come.
    if (!raw.contains(QLatin1Char('\r')))
        ReplyWhole::sendEchoCut(file, line);
    const QString echo = raw.contains(QLatin1Char('\r')) ? raw.left(raw.indexOf(QLatin1Char('\r'))) : echoSoFar;
    Module1::gErrorLog->AddLine(QStringLiteral("Message ") + file
                                + QStringLiteral(" perhaps not sent: the transceiver echoed its send line as \"") + echo
                                + QStringLiteral("\"."));
    Module1::QueueMessageBox(QStringLiteral("Error: The message '") + file
                             + QStringLiteral("' was perhaps not sent: its send line reached the transceiver garbled. "
                                              "It shows \"Failed\" unless the transceiver reports it later."));
}

// The listing that checks an upload did not come whole, so the check was
// not made: it is asked once more (an empty line first ends whatever line
// the transceiver may hold part of); a second such listing closes the send
// out, and the file goes from the transceiver.
void checkUploadAgain(const QString& file, qint32 length)
{
    State& s = st();
    // A loss of the transceiver reported meanwhile forgot the upload; its
    // check is still owed before its send line goes.
    if (!Module1::FindPendingUpload(file))
        Module1::AddPendingUpload(file, length);
    if (!s.uploadChecksAskedAgain.contains(file)) {
        s.uploadChecksAskedAgain << file;
        Module1::QueueCommand(QStringLiteral("ls ") + file, true, true);
        return;
    }
    s.uploadChecksAskedAgain.removeAll(file);
    UnsentUploads::closeOut(file, QStringLiteral("the transceiver did not list it whole."));
    Module1::QueueDeleteTransceiverFile(file);
}

void stepReplyComplete()
{
    State& s = st();
    if (UploadConversation::fillerInFlight()) {
        UploadConversation::takeFillerReply();
        return;
    }
    const QString line = s.lineInFlight;
    const QString txFile = transmittedFileOf(line);
    const QString checkedFile = s.checkInFlight.fileName;
    const qint32 checkedLength = s.checkInFlight.length;
    const int checks = UnsentUploads::uploadChecksMade();
    const QString raw = s.buffer;
    const bool cutByReopen = s.cutByReopen;
    const int restarts = UnsentUploads::restartsSeen();
    const bool echoed = UploadConversation::takeEchoTaken();
    const QStringList lateEchoCuts = ReplyWhole::lateSendEchoCuts();
    const QString fetchEchoCut = ReplyWhole::cutFetchEchoHeld();
    const QString read = handleReply();
    actOnReaderRestarts();
    // What came before this reply's echo was read with it: the rest of a
    // send or fetch echo a stop cut comes no more. A reply of nothing at all
    // (the silence ended it) is the transceiver saying nothing yet: the rest
    // is still the first thing it says.
    if (!raw.isEmpty()) {
        ReplyWhole::sendEchoCutEnds();
        ReplyWhole::lateSendEchoCutEnds(lateEchoCuts);
        ReplyWhole::cutFetchEchoEnds(fetchEchoCut);
    }
    if (echoed && Module1::gLinkState != Module1::LinkUploading) {
        // The transceiver took the upload line, yet no text follows (the
        // terminal window owned the reply): it must not take the next lines.
        UploadConversation::textNotGoingOut();
        return;
    }
    const bool collectOn = Module1::gLinkState == Module1::LinkReceiving;
    if (!txFile.isEmpty()) {
        const bool restartActed = UnsentUploads::restartsSeen() != restarts;
        settleTransmission(txFile, raw, line, restartActed);
        if (!collectOn)
            settleRefusedTransmission(txFile, raw, read);
        if (!collectOn && !restartActed)
            settleUnconfirmedTransmission(txFile, line, raw, cutByReopen);
    }
    if (!checkedFile.isEmpty() && !collectOn) {
        s.checkInFlight = {};
        if (UnsentUploads::uploadChecksMade() == checks)
            checkUploadAgain(checkedFile, checkedLength);
        else
            s.uploadChecksAskedAgain.removeAll(checkedFile);
    }
    if (!collectOn)
        UploadConversation::settleFillerDelete(line, raw);
}

// The port closed itself on a line error (the device gone, the other end of
// the line closed). No answer can come back and nothing written reaches the
// transceiver: it is lost now, not after a poll and the silence that follows,
// so no send meanwhile is taken as going out.
void takeLineLoss()
{
    State& s = st();
    if (!s.lineGone)
        return;
    s.lineGone = false;
    // Whatever the transceiver was saying when the line went may still come
    // once it is back: the link no longer knows what is on its way.
    ReplyWhole::outOfStep();
    if (LinkPort::device().isOpen() || !Module1::gSession->MesConnected())
        return;
    s.disconnectReported = false;
    reportDisconnect();
}

// One state step; returns the state it left the pump in.
int runStep()
{
    State& s = st();
    // Data waiting while idle is a reply of its own (unsolicited text); it
    // raises the receive event the serial control would have raised.
    if (Module1::gLinkState == Module1::LinkIdle && s.receiveArmed) {
        platform::SerialDevice& dev = LinkPort::device();
        if (dev.isOpen() && dev.bytesAvailable() > 0)
            OnComm(platform::CommEvReceive);
    }

    switch (Module1::gLinkState) {
    case Module1::LinkIdle:
        stepIdle();
        break;
    case Module1::LinkReceiving:
        stepReceiving();
        break;
    case Module1::LinkReplyComplete:
        stepReplyComplete();
        break;
    case Module1::LinkUploading:
        UploadConversation::stepUploading();
        break;
    default:
        Module1::gLinkState = Module1::LinkIdle;
        break;
    }
    return Module1::gLinkState;
}

// What may follow in the same tick. A reply found complete (at its quiet
// tick, or by silence) is processed at once, and what processing leads to
// starts at once: the next queued line goes out, or the upload begins its
// 0.1 s wait. Everything else waits for the next tick: data that has just
// arrived needs its quiet tick, a sent line its answer, an echo alone more
// data.
bool continuesInSameTick(int from, int to)
{
    if (from == Module1::LinkReceiving)
        return to == Module1::LinkReplyComplete;
    if (from == Module1::LinkReplyComplete)
        return to == Module1::LinkIdle || to == Module1::LinkUploading;
    return false;
}

void updateDebugLabels()
{
    State& s = st();
    if (!Module1::gDebugMode)
        return;
    s.debugStars = s.debugStars >= 5 ? 1 : s.debugStars + 1;
    linkView().setDebugLabel(QStringLiteral("Label4"), Module1::gCommandQueue);
    linkView().setDebugLabel(QStringLiteral("Label10"), QStringLiteral("T1: ") + QString(s.debugStars, QLatin1Char('*')));
}

} // namespace

void tick()
{
    State& s = st();
    if (s.inTick)
        return;
    s.inTick = true;
    takeLineLoss();
    // The transceiver was given up as lost from outside (a loss of carrier,
    // the line gone) while a "tr " line waited for its echo.
    UploadConversation::lostWhileAwaitingEcho();
    updateDebugLabels();

    // At most reply complete -> processing -> idle or upload in one tick.
    int from = Module1::gLinkState;
    for (int guard = 0; guard < 3; ++guard) {
        const int to = runStep();
        if (!continuesInSameTick(from, to))
            break;
        from = to;
    }
    // A loss the port reported while this tick wrote to it.
    takeLineLoss();
    // An upload abandoned from outside (the transceiver lost between two
    // pieces) ends here: its window goes and the printed text is dropped.
    UploadConversation::lostWhileSendingText();
    s.inTick = false;
}

void OnComm(int event)
{
    State& s = st();
    if (event == platform::CommEventPortGone) {
        s.lineGone = true;
        if (!s.inTick)
            takeLineLoss();
        return;
    }
    // Receive events are wanted only while idle or waiting for the first data
    // of a reply; a complete reply is processed first and an upload finishes.
    if (event != platform::CommEvReceive || !s.receiveArmed)
        return;
    if (Module1::gLinkState == Module1::LinkIdle) {
        // Unsolicited text is a reply of its own. With no line in flight it
        // answers none: the link no longer knows what is still to come.
        s.buffer.clear();
        UploadConversation::nothingInFlight();
        s.lineInFlight.clear();
        s.closingReply = false;
        s.endedBySilence = false;
        s.cutByReopen = false;
        ReplyWhole::unsolicited();
    } else if (Module1::gLinkState != Module1::LinkReceiving) {
        return;
    }
    Module1::gLinkState = Module1::LinkReceiving;
    s.receiveArmed = false;
}

qint64 msUntilDue()
{
    const qint64 due = UploadConversation::dueAt(Module1::gLinkState);
    if (due <= 0)
        return -1;
    // A wait already over is due now: its step is not held back to the next
    // regular tick.
    const qint64 now = nowMs();
    return due > now ? due - now : 0;
}

bool tickDueNow()
{
    const State& s = st();
    return s.closingReplyAwaited && Module1::gLinkState == Module1::LinkReceiving && LinkPort::device().isOpen()
        && LinkPort::device().bytesAvailable() > 0;
}

bool isQuiet()
{
    const State& s = st();
    return Module1::gLinkState == Module1::LinkIdle && s.receiveArmed && UploadConversation::idle() && !s.lineGone
        && Module1::gCommandQueue.isEmpty() && !Module1::gTerminalModeActive && !Module1::gDebugMode
        // Data waiting unannounced (a device that raised no event for it).
        && LinkPort::device().bytesAvailable() == 0;
}

QString replyBuffer()
{
    return st().buffer;
}

QString lineInFlight()
{
    return st().lineInFlight;
}

QStringList sentAfterLastNotice()
{
    return st().sentAfterLastNotice;
}

void portOpened()
{
    ReplyWhole::portOpened(Module1::gLinkState == Module1::LinkIdle);
    ReplyWhole::sendEchoCutReopened();
    // What the port discarded on opening may have been part of the reply in
    // collection: it is not whole.
    State& s = st();
    if (Module1::gLinkState == Module1::LinkReceiving || Module1::gLinkState == Module1::LinkReplyComplete)
        s.cutByReopen = true;
    s.reader.reopened();
}

const LineReader& reader()
{
    return st().reader;
}

void reset()
{
    st() = State{};
    ReplyDispatch::setReaderActsOnRestarts(qgetenv("KESTROVA_READER_ACTS") == "restarts");
    UploadConversation::reset();
    ReplyWhole::reset();
    SendNotices::reset();
    CommLogSecrets::reset();
    Module1::gLinkState = Module1::LinkIdle;
    Module1::gLastRxTime = nowMs();
}

} // namespace LinkPump

namespace LinkPumpLine {

qint64 nowMs()
{
    return LinkPump::nowMs();
}

QString& buffer()
{
    return LinkPump::st().buffer;
}

bool readIntoBuffer()
{
    return LinkPump::readIntoBuffer();
}

void write(const QString& text)
{
    LinkPump::writeToPort(text);
}

void logSent(const QString& text)
{
    LinkPump::logSent(text);
}

qint64 pendingOutput()
{
    return LinkPump::pendingOutput();
}

void reportDisconnect()
{
    LinkPump::reportDisconnect();
}

QString fileNamedBy(const QString& line)
{
    return LinkPump::announcedNameOf(line);
}

void echoCameWhole()
{
    LinkPump::st().cutByReopen = false;
}

void holdReceive()
{
    LinkPump::st().receiveArmed = false;
}

void collectClosingReply(int prompts)
{
    LinkPump::State& s = LinkPump::st();
    s.buffer.clear();
    Module1::gLinkState = Module1::LinkReceiving;
    s.receiveArmed = true;
    s.closingReplyAwaited = true;
    s.closingPrompts = prompts;
    // The closing reply carries no echo of its own.
    s.closingReply = true;
    s.lineInFlight.clear();
    s.endedBySilence = false;
    Module1::gLastRxTime = nowMs();
}

void idle()
{
    LinkPump::State& s = LinkPump::st();
    s.buffer.clear();
    Module1::gLinkState = Module1::LinkIdle;
    s.receiveArmed = true;
    s.lineInFlight.clear();
}

void collectAnswerToNoLine()
{
    LinkPump::State& s = LinkPump::st();
    s.receiveArmed = true;
    s.buffer.clear();
    Module1::gLastRxTime = nowMs();
    s.echoOnlyRetries = 0;
    s.closingReplyAwaited = false;
    s.closingReply = false;
    s.endedBySilence = false;
    s.cutByReopen = false;
    s.lineInFlight.clear();
    Module1::gLinkState = Module1::LinkReceiving;
}

} // namespace LinkPumpLine
