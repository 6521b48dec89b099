#include "link/LinkPump.h"

#include "link/CInfo.h"
#include "link/CommLogSecrets.h"
#include "link/CSession.h"
#include "link/LinkPort.h"
#include "link/LinkState.h"
#include "link/LinkTimers.h"
#include "core/FileHandling_DataFolders.h"
#include "core/Logs.h"
#include "core/MessageQueue.h"
#include "core/Windows.h"
#include "link/LinkView.h"
#include "link/OperatorRequests.h"
#include "link/ReplyDispatch.h"
#include "link/ReplyEcho.h"
#include "link/ReplyWhole.h"
#include "link/SentItems.h"
#include "link/TerminalView.h"
#include "link/UnsentUploads.h"
#include "link/WholeFields.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/SerialDevice.h"
#include "platform/TextCodec.h"

#include <QFile>
#include <QMap>
#include <QRegularExpression>

#include <algorithm>
#include <utility>

namespace LinkPump {
namespace {

// The transceiver needs this long after a "tr " line before its echo is read,
// and this long after the echo before the first piece of the file.
constexpr qint64 kTrEchoDelayMs = 500;
constexpr qint64 kFirstPieceDelayMs = 100;
// How long a "tr " line waits for its echo before the transceiver is given up
// as lost. Well past the silence window: a busy transceiver has been seen to
// echo an upload line 5 s late, and nothing may be written before that echo.
constexpr qint64 kUploadEchoLimitMs = 15000;
// More than this without data ends a reply and counts as a lost transceiver.
constexpr qint64 kSilenceMs = 4000;
constexpr int kPieceSize = 100;
// An upload keeps at least this much in the port's output queue (about what a
// serial driver's transmit buffer holds): at any baud the program offers the
// line never waits for the next tick, and a transceiver lost during a long
// text still stops it within one such buffer.
constexpr qint64 kFeedChars = 4096;
// The failure number written to ErrorLog.txt when the port refuses a write.
constexpr int kWriteErrorNumber = 8021;

const QString kTerminalForm = QStringLiteral("TerminalModeForm");
const QString kTransferForm = QStringLiteral("MSG_Transfer");

struct Upload {
    bool active = false;
    QString text;
    // The name and length the "tr " line announced, and the characters of
    // the text handed to the port so far.
    QString name;
    qint64 announced = -1;
    qint64 written = 0;
    bool fromMemory = false;
    int pass = 0;
    int lastPass = 0;
    int maximum = 0;
    qint64 firstPieceAt = 0;
    // firstPieceAt has been reached (the text may still wait for the queue).
    bool textDueTaken = false;
    // The port's output queue at the last look, and when it last went down.
    qint64 queued = 0;
    qint64 queueDrainedAt = 0;
};

struct State {
    QString buffer;
    bool inTick = false;
    // A receive event is wanted (idle, and after an upload): data waiting
    // while idle starts collecting.
    bool receiveArmed = false;
    // A "tr " line was just sent: nothing is read before trReadAt, and its
    // text goes out at textDueAt (both counted from when the line was sent).
    bool trCommandSent = false;
    qint64 trReadAt = 0;
    qint64 textDueAt = 0;
    // The "tr " line in flight still waits for its echo (until
    // uploadEchoGiveUpAt): nothing else is written meanwhile.
    bool uploadEchoAwaited = false;
    qint64 uploadEchoGiveUpAt = 0;
    // The plain name and the length that "tr " line announced.
    QString uploadName;
    qint64 uploadLength = -1;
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
    // The name announced in the "tr " line sent for the reply being collected.
    QString announcedName;
    // That line was a print upload, and the text it carries.
    bool printUpload = false;
    QString printText;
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
    // An upload given up before its text went out: the transceiver may still
    // wait for that many characters of the file, and would take the next
    // lines as them. They go out as blanks before anything else (freeLength
    // > 0 while due), and the file so made is deleted once the transceiver
    // answers again.
    qint64 freeLength = -1;
    QString freeName;
    // A file the transceiver echoed taking instead (the "tr " line lost
    // bytes on the way): the blanks fill it, and it is deleted as well.
    QStringList freeEchoedNames;
    bool fillerInFlight = false;
    QStringList deleteAfterFree;
    // Deletions of such files sent, and how often (one whose echo came
    // garbled may not have reached the transceiver whole).
    QMap<QString, int> fillerDeletes;
    // Uploads whose size check was asked again after a listing that did not
    // come whole.
    QStringList uploadChecksAskedAgain;
    // The upload the "ls" line in flight checks (kept from when the line went
    // out: a loss reported by the silence forgets the upload record).
    Module1::PendingUpload checkInFlight;
    // The "tr " line in flight was echoed: the transceiver waits for its
    // text, which must follow whatever becomes of the reply.
    bool uploadEchoTaken = false;
    // A restart notice acted while the "tx" line in flight waited for its
    // echo: the transceiver took the line after its restart when the echo
    // still comes, else it lost it.
    bool restartBeforeTxEcho = false;
    int debugStars = 0;
    Upload upload;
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
    State& s = st();
    Module1::gSession->setMesConnected(true);
    for (const QString& name : std::exchange(s.deleteAfterFree, QStringList()))
        Module1::QueueCommand(QStringLiteral("del ") + name, true, true);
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

// Only a plain name inside the sent-items folder may be uploaded.
bool isPlainFileName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && !name.contains(QLatin1String(".."));
}

// The second blank-separated word of the "tr " line: the name it announces.
QString announcedNameOf(const QString& trLine)
{
    const QStringList words = trLine.trimmed().split(QLatin1Char(' '));
    return words.size() >= 2 ? words.at(1) : QString();
}

// Halves to the even number, as the piece count has always been rounded.
int roundHalfEven(int numerator, int denominator)
{
    const int q = numerator / denominator;
    const int r = numerator % denominator;
    const int twice = 2 * r;
    if (twice > denominator || (twice == denominator && (q % 2) != 0))
        return q + 1;
    return q;
}

QString withoutLineEnd(QString line)
{
    while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r')))
        line.chop(1);
    return line;
}

void writeFiller();

void stepIdle()
{
    State& s = st();
    // Nothing may reach a transceiver that still waits for a file's text
    // before that text is made up.
    if (s.freeLength > 0 && LinkPort::device().isOpen()) {
        writeFiller();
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
        // A wait for an echo belongs to the line in flight only (a line lost
        // with the transceiver leaves none behind).
        s.trCommandSent = false;
        s.announcedName.clear();
        s.printUpload = false;
        s.printText.clear();
        s.restartBeforeTxEcho = false;
        s.checkInFlight = {};
        if (head.startsWith(QLatin1String("ls "))) {
            if (const Module1::PendingUpload* p = Module1::FindPendingUpload(announcedNameOf(head)))
                s.checkInFlight = *p;
        }
        if (head.startsWith(QLatin1String("tr "))) {
            // The transceiver takes an upload command with CR alone.
            head.chop(1);
            s.trCommandSent = true;
            s.trReadAt = nowMs() + kTrEchoDelayMs;
            s.textDueAt = s.trReadAt + kFirstPieceDelayMs;
            const QString name = announcedNameOf(head);
            if (isPlainFileName(name))
                s.announcedName = name;
            s.uploadEchoAwaited = true;
            s.uploadEchoGiveUpAt = nowMs() + kUploadEchoLimitMs;
            s.uploadName = s.announcedName;
            s.uploadLength = UnsentUploads::announcedLength(head);
            if (name.compare(Module1::kPrintFileName, Qt::CaseInsensitive) == 0
                && !Module1::gPrintUploadTexts.isEmpty()) {
                s.printUpload = true;
                s.printText = Module1::gPrintUploadTexts.takeFirst();
            }
        }
        Module1::gLinkState = Module1::LinkReceiving;
        writeToPort(head);
        logSent(head);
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
bool readIntoBuffer()
{
    platform::SerialDevice& dev = LinkPort::device();
    QString data;
    if (dev.isOpen())
        data = platform::fromWindows1252(dev.readAll());
    logReceived(data);
    if (data.isEmpty())
        return false;
    st().buffer += data;
    Module1::gLastRxTime = nowMs();
    return true;
}

void awaitUploadEcho();

void stepReceiving()
{
    State& s = st();
    if (s.uploadEchoAwaited) {
        awaitUploadEcho();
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
    } else if (s.fillerInFlight) {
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
    if (nowMs() - Module1::gLastRxTime > kSilenceMs) {
        // A typed file cut short that ended at a prompt: the transceiver is
        // there, only the file did not come whole.
        if (!terminalVisible() && !ReplyWhole::cutShortAtPrompt(s.buffer, collected(false)))
            reportDisconnect();
        s.endedBySilence = true;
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

void handleReply()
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
            return;
        case ReplyWhole::Taken::Done:
            Module1::gLinkState = Module1::LinkIdle;
            return;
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
        return;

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
}

// The filler's answer is the transceiver's, to no line: only the rows that
// act on text wherever it stands read it (a restart notice printed there).
void takeFillerReply()
{
    State& s = st();
    s.fillerInFlight = false;
    ReplyWhole::outOfStep();
    const QString reply = std::exchange(s.buffer, QString());
    if (WholeFields::holdsRestartNotice(reply))
        ReplyWhole::takeStray(reply);
    Module1::gLinkState = Module1::LinkIdle;
}

// The file a "tx <file> ..." line sends; empty for any other line.
QString transmittedFileOf(const QString& line)
{
    if (!line.startsWith(QLatin1String("tx "), Qt::CaseInsensitive))
        return QString();
    return announcedNameOf(line);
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

void giveUpUpload(const QString& why, qint64 length, bool reportLoss);

// The second blank-separated word of `text` (the file an echo names).
QString secondWord(const QString& text)
{
    const qsizetype end = text.indexOf(QLatin1Char('\r'));
    const QStringList words = (end < 0 ? text : text.left(end)).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return words.value(1);
}

// The transceiver refused a "tx" line that reached it garbled (its echo
// names another file, or none): the refusal is this line's, so it is this
// file's send that failed; the reply's rows could not tell which.
void settleRefusedTransmission(const QString& file, const QString& raw)
{
    if (!raw.contains(QLatin1String("ERROR"), Qt::CaseInsensitive) || secondWord(raw) == file)
        return;
    const bool egcOnly = raw.contains(QLatin1String("ERROR 250:"), Qt::CaseInsensitive);
    sentItems().transmissionFailed(file, egcOnly ? QStringLiteral("EGC only") : QStringLiteral("TX-Error"));
    Module1::gErrorLog->AddLine(QStringLiteral("Message ") + file
                                + QStringLiteral(" not sent: the transceiver refused its send line, which reached it garbled."));
    if (!raw.startsWith(QLatin1String("tx")))
        Module1::QueueMessageBox(QStringLiteral("Error: The message '") + file
                                 + QStringLiteral("' was not sent: the transceiver refused its send line. Please send it again."));
}

// The transceiver echoed a "tx" line as another line (bytes lost on the way
// in or on the way back) and said nothing else: it either sent nothing or
// sent the file while its echo lost bytes, and no word of it tells which.
// The entry leaves the entries waiting for their notices, so that it takes
// none of another's, and the operator is told.
void settleUnconfirmedTransmission(const QString& file, const QString& raw)
{
    // Its echo names the file in a "tx" line of its own: the transceiver
    // took the send (options that lost bytes aside).
    const QRegularExpression sendOfFile(QStringLiteral("(^|[\\r\\n]|: )tx ") + QRegularExpression::escape(file)
                                        + QStringLiteral("( |\\r|$)"));
    if (raw.contains(QLatin1String("ERROR"), Qt::CaseInsensitive) || !raw.contains(QLatin1Char('\r'))
        || raw.contains(sendOfFile))
        return;
    sentItems().sendNotConfirmed(file);
    const QString echo = raw.left(raw.indexOf(QLatin1Char('\r')));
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

// A deletion of a file made of filler whose echo came garbled is sent again
// (twice at most) once the transceiver answers.
void settleFillerDelete(const QString& line, const QString& raw)
{
    State& s = st();
    if (!line.startsWith(QLatin1String("del "), Qt::CaseInsensitive))
        return;
    const QString name = announcedNameOf(line);
    const auto it = s.fillerDeletes.find(name);
    if (it == s.fillerDeletes.end())
        return;
    if (ReplyEcho::echoLengthAt(raw, 0, line, Qt::CaseInsensitive) > 0 || ++it.value() > 2) {
        s.fillerDeletes.erase(it);
        return;
    }
    if (!s.deleteAfterFree.contains(name, Qt::CaseInsensitive))
        s.deleteAfterFree << name;
}

void stepReplyComplete()
{
    State& s = st();
    if (s.fillerInFlight) {
        takeFillerReply();
        return;
    }
    const QString line = s.lineInFlight;
    const QString txFile = transmittedFileOf(line);
    const QString checkedFile = s.checkInFlight.fileName;
    const qint32 checkedLength = s.checkInFlight.length;
    const int checks = UnsentUploads::uploadChecksMade();
    const QString raw = s.buffer;
    const int restarts = UnsentUploads::restartsSeen();
    const bool echoed = std::exchange(s.uploadEchoTaken, false);
    handleReply();
    if (echoed && Module1::gLinkState != Module1::LinkUploading) {
        // The transceiver took the upload line, yet no text follows (the
        // terminal window owned the reply): it must not take the next lines.
        s.buffer.clear();
        giveUpUpload(QStringLiteral("its text did not go out."), -1, false);
        return;
    }
    const bool collectOn = Module1::gLinkState == Module1::LinkReceiving;
    if (!txFile.isEmpty()) {
        const bool restartActed = UnsentUploads::restartsSeen() != restarts;
        settleTransmission(txFile, raw, line, restartActed);
        if (!collectOn)
            settleRefusedTransmission(txFile, raw);
        if (!collectOn && !restartActed)
            settleUnconfirmedTransmission(txFile, raw);
    }
    if (!checkedFile.isEmpty() && !collectOn) {
        s.checkInFlight = {};
        if (UnsentUploads::uploadChecksMade() == checks)
            checkUploadAgain(checkedFile, checkedLength);
        else
            s.uploadChecksAskedAgain.removeAll(checkedFile);
    }
    if (!collectOn)
        settleFillerDelete(line, raw);
}

QString readUploadFile(const QString& name)
{
    const QString folder = Module1::gSentItemsDir;
    if (folder.isEmpty())
        return QString();
    QFile f(platform::dataFile(folder, name));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return platform::fromWindows1252(f.readAll());
}

void progress(int value, int maximum)
{
    linkView().setTransferProgress(value, maximum);
}

// The upload was given up before its text went out: its "tr " line's echo
// never came, or came garbled, or the transceiver restarted meanwhile, or it
// was given up as lost while the line waited (`reportLoss` false: whoever
// gave it up has reported it). The send of that file is closed out, so it is
// never listed, printed or sent. The transceiver may still wait for the
// file's text (up to `length` characters, the most any echo announced) and
// take whatever is written next as that text: blanks of that length go out
// before any other line. What came meanwhile answers no line.
void giveUpUpload(const QString& why, qint64 length, bool reportLoss)
{
    State& s = st();
    s.uploadEchoAwaited = false;
    s.trCommandSent = false;
    s.textDueAt = 0;
    s.announcedName.clear();
    s.printUpload = false;
    s.printText.clear();
    const QString name = std::exchange(s.uploadName, QString());
    length = std::max(length, std::exchange(s.uploadLength, qint64(-1)));
    UnsentUploads::closeOut(name, why);
    ReplyWhole::takeStray(std::exchange(s.buffer, QString()));
    if (length > 0) {
        s.freeLength = std::max(s.freeLength, length);
        if (isPlainFileName(name))
            s.freeName = name;
    }
    if (reportLoss)
        reportDisconnect();
    Module1::gLinkState = Module1::LinkIdle;
}

// The last line of `text` is the echo of an upload line naming a file other
// than `own` ("tr <name> -b <length>", as the transceiver printed it): the
// line lost bytes on the way and the transceiver now waits for that file's
// text. Gives the name and length, or false.
bool echoOfAnotherUpload(const QString& text, const QString& own, QString& name, qint64& length)
{
    QString last;
    for (const QString& piece : text.split(QRegularExpression(QStringLiteral("[\\r\\n]")), Qt::SkipEmptyParts))
        if (!piece.trimmed().isEmpty())
            last = piece;
    static const QRegularExpression echo(QStringLiteral("^(?:[:>] )*tr (\\S+) -b (\\d{1,9}) *$"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = echo.match(last);
    if (!m.hasMatch() || m.captured(1).compare(own, Qt::CaseInsensitive) == 0 || !isPlainFileName(m.captured(1)))
        return false;
    name = m.captured(1);
    length = m.captured(2).toLongLong();
    return length > 0;
}

void giveUpUploadEcho(bool reportLoss)
{
    State& s = st();
    QString echoed;
    qint64 echoedLength = -1;
    const bool other = echoOfAnotherUpload(s.buffer, s.uploadName, echoed, echoedLength);
    giveUpUpload(QStringLiteral("the transceiver did not answer its upload."), other ? echoedLength : -1, reportLoss);
    if (other && s.freeLength > 0 && !s.freeEchoedNames.contains(echoed, Qt::CaseInsensitive))
        s.freeEchoedNames << echoed;
}

// Blanks for the text an upload given up on announced, and a line end: a
// transceiver waiting for the file takes the blanks as its text (the file
// so made is deleted once it answers), one that is not reads a line of
// blanks. Either way it ends at its prompt, ready for the next line.
void writeFiller()
{
    State& s = st();
    s.receiveArmed = true;
    s.buffer.clear();
    Module1::gLastRxTime = nowMs();
    s.echoOnlyRetries = 0;
    s.closingReplyAwaited = false;
    s.closingReply = false;
    s.endedBySilence = false;
    s.cutByReopen = false;
    s.lineInFlight.clear();
    s.trCommandSent = false;
    s.announcedName.clear();
    ReplyWhole::outOfStep();
    const QString filler = QString(qsizetype(s.freeLength), QLatin1Char(' ')) + QStringLiteral("\r\n");
    s.freeLength = -1;
    if (!s.freeName.isEmpty() && !s.deleteAfterFree.contains(s.freeName, Qt::CaseInsensitive)) {
        s.deleteAfterFree << s.freeName;
        s.fillerDeletes.insert(s.freeName, 0);
    }
    s.freeName.clear();
    for (const QString& name : std::exchange(s.freeEchoedNames, QStringList())) {
        if (!s.deleteAfterFree.contains(name, Qt::CaseInsensitive)) {
            s.deleteAfterFree << name;
            s.fillerDeletes.insert(name, 0);
        }
    }
    s.fillerInFlight = true;
    Module1::gLinkState = Module1::LinkReceiving;
    writeToPort(filler);
    logSent(filler);
}

bool startsLine(const QString& text, qsizetype at)
{
    return at == 0 || text.at(at - 1) == QLatin1Char('\r') || text.at(at - 1) == QLatin1Char('\n')
        || ReplyEcho::endsAtPrompt(QStringView(text).left(at));
}

// The upload line `line` echoed garbled at the start of a line of `text`
// (another character right after it, or a line end the link does not take
// for one): the transceiver may wait for the file all the same. Returns the
// length that echo announces (0 when it shows none), or -1 when no such echo
// stands there.
qint64 garbledEchoLength(const QString& text, const QString& line)
{
    QString core = line;
    while (core.endsWith(QLatin1Char(' ')))
        core.chop(1);
    if (core.isEmpty())
        return -1;
    for (qsizetype at = text.indexOf(core, 0, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(core, at + 1, Qt::CaseInsensitive)) {
        if (!startsLine(text, at))
            continue;
        qsizetype end = at + core.size();
        while (end < text.size() && text.at(end) == QLatin1Char(' '))
            ++end;
        // Still arriving, or an echo end taken as such.
        if (end == text.size() || text.at(end) == QLatin1Char('\r'))
            continue;
        qsizetype lineEnd = end;
        while (lineEnd < text.size() && text.at(lineEnd) != QLatin1Char('\r') && text.at(lineEnd) != QLatin1Char('\n'))
            ++lineEnd;
        const QString echoed = text.mid(at, lineEnd - at).trimmed();
        const QString last = echoed.mid(echoed.lastIndexOf(QLatin1Char(' ')) + 1);
        qsizetype digits = 0;
        while (digits < last.size() && last.at(digits).isDigit())
            ++digits;
        bool ok = false;
        const qint64 length = last.left(digits).toLongLong(&ok);
        return ok ? length : 0;
    }
    return -1;
}

// The last line of `text` so far (behind its last line end or prompt) is the
// start of the echo of `line`: the rest of it is on its way.
bool echoArriving(const QString& text, const QString& line)
{
    qsizetype from = std::max(text.lastIndexOf(QLatin1Char('\r')), text.lastIndexOf(QLatin1Char('\n'))) + 1;
    QStringView tail = QStringView(text).mid(from);
    while (tail.startsWith(QLatin1String(": ")) || tail.startsWith(QLatin1String("> ")))
        tail = tail.mid(2);
    return !tail.isEmpty() && QStringView(line).startsWith(tail, Qt::CaseInsensitive);
}

// After a "tr " line the transceiver takes every character that reaches it as
// the file's text until it has the announced length. So nothing else is
// written until the line's echo has come, however late (the silence window
// does not end this wait), and the text answers the echo; only when no echo
// has come after kUploadEchoLimitMs is the transceiver given up as lost. The
// echo counts in any letter case. It is taken at the quiet tick after it,
// with the echo as the line was sent, so its row starts the upload; text
// before it is taken apart as an answer to no line.
//
// The restart notice acts at the quiet tick that brings it. Before the echo,
// the transceiver took the line after its restart and the upload goes on;
// with no echo before or after it, or right after the echo, the restart lost
// the line or the upload: it is given up at once. So is an upload whose echo
// came garbled.
void awaitUploadEcho()
{
    State& s = st();
    if (s.trCommandSent) {
        if (nowMs() < s.trReadAt)
            return;
        s.trCommandSent = false;
    }
    if (readIntoBuffer())
        return;
    if (const qsizetype at = ReplyEcho::firstEchoStartingLine(s.buffer, s.lineInFlight, Qt::CaseInsensitive); at >= 0) {
        s.uploadEchoAwaited = false;
        const QString before = s.buffer.left(at);
        const qsizetype length = ReplyEcho::echoLengthAt(s.buffer, at, s.lineInFlight, Qt::CaseInsensitive);
        const QString after = s.buffer.mid(at + length);
        s.buffer = s.lineInFlight + QLatin1String("\r\n") + after;
        // The echo is the transceiver's word that it is there. A port opened
        // again during the wait lost nothing of it: what it lost came before.
        Module1::gSession->setMesConnected(true);
        s.cutByReopen = false;
        if (!before.isEmpty())
            ReplyWhole::takeStray(before);
        if (WholeFields::holdsRestartNotice(after)) {
            s.buffer = after;
            giveUpUpload(QStringLiteral("the transceiver restarted before it took the text."), -1, false);
            return;
        }
        s.uploadEchoTaken = true;
        Module1::gLinkState = Module1::LinkReplyComplete;
        return;
    }
    if (WholeFields::holdsRestartNotice(s.buffer) && !echoArriving(s.buffer, s.lineInFlight)) {
        giveUpUpload(QStringLiteral("the transceiver restarted before it took the upload."), -1, false);
        return;
    }
    if (const qint64 garbled = garbledEchoLength(s.buffer, s.lineInFlight); garbled >= 0) {
        giveUpUpload(QStringLiteral("the transceiver's answer to its upload came garbled."), garbled, false);
        return;
    }
    if (nowMs() >= s.uploadEchoGiveUpAt)
        giveUpUploadEcho(true);
}

void beginUpload()
{
    State& s = st();
    Upload& u = s.upload;
    s.receiveArmed = false;
    u = Upload{};
    u.active = true;
    // Only the file this pump announced in the "tr " line it sent; whatever
    // name the echo carries is not trusted.
    const QString name = s.announcedName;
    s.announcedName.clear();
    u.name = std::exchange(s.uploadName, QString());
    u.announced = std::exchange(s.uploadLength, -1);
    const bool print = s.printUpload;
    s.printUpload = false;
    if (!name.isEmpty()) {
        if (print) {
            u.text = s.printText;
            s.printText.clear();
            u.fromMemory = true;
            windows().show(QStringLiteral("WaitForm"));
        } else {
            u.text = readUploadFile(name);
        }
    }
    const int rounds = roundHalfEven(int(u.text.size()), kPieceSize);
    u.maximum = (1 + rounds) * kPieceSize;
    u.lastPass = 1 + rounds;
    if (!u.fromMemory)
        windows().show(kTransferForm);
    // The text is due 0.6 s after the "tr " line went out (0.5 s before its
    // echo is read, 0.1 s more before the text), not counted again from the
    // tick that found the echo complete.
    const qint64 now = nowMs();
    u.firstPieceAt = s.textDueAt > 0 ? std::max(now, s.textDueAt) : now + kFirstPieceDelayMs;
    s.textDueAt = 0;
    u.queueDrainedAt = u.firstPieceAt;
}

// Fewer characters went out than the "tr " line announced (the transceiver
// was lost during the upload, the file was missing or shorter): the
// transceiver takes what is written next as the rest of that file. The send
// is closed out, and blanks for the rest go out before anything else.
// True when the upload was cut.
bool closeOutCutUpload(const Upload& u)
{
    if (u.announced <= 0 || u.written >= u.announced)
        return false;
    UnsentUploads::closeOut(u.name, QStringLiteral("its text did not all reach the transceiver."));
    State& s = st();
    s.freeLength = std::max(s.freeLength, u.announced - u.written);
    if (isPlainFileName(u.name))
        s.freeName = u.name;
    return true;
}

// Characters of the text past the announced length reach the transceiver as
// command input: each line end among them is answered with a prompt of its
// own (a message file ends in a CR LF the announced length leaves out).
int promptsOwed(const Upload& u)
{
    if (u.announced < 0 || u.announced >= u.text.size())
        return 1;
    const QStringView beyond = QStringView(u.text).mid(u.announced);
    int lineEnds = 0;
    for (qsizetype i = 0; i < beyond.size(); ++i) {
        if (beyond.at(i) == QLatin1Char('\r')
            || (beyond.at(i) == QLatin1Char('\n') && (i == 0 || beyond.at(i - 1) != QLatin1Char('\r'))))
            ++lineEnds;
    }
    return 1 + lineEnds;
}

void finishUpload()
{
    State& s = st();
    Upload& u = s.upload;
    windows().hide(kTransferForm);
    const bool cut = closeOutCutUpload(u);
    s.closingPrompts = promptsOwed(u);
    u = Upload{};
    s.buffer.clear();
    if (cut) {
        // No closing reply comes before the rest of the file: the filler
        // goes next, and its answer closes the upload.
        Module1::gLinkState = Module1::LinkIdle;
        s.receiveArmed = true;
        s.lineInFlight.clear();
        return;
    }
    Module1::gLinkState = Module1::LinkReceiving;
    s.receiveArmed = true;
    s.closingReplyAwaited = true;
    // The closing reply carries no echo of its own.
    s.closingReply = true;
    s.lineInFlight.clear();
    s.endedBySilence = false;
    Module1::gLastRxTime = nowMs();
}

void abandonUpload()
{
    State& s = st();
    windows().hide(kTransferForm);
    closeOutCutUpload(s.upload);
    s.upload = Upload{};
}

// Pieces go out back to back, as many in a tick as keep the port's output
// queue kFeedChars deep, so the text leaves at the line's own pace; the
// closing reply is collected afterwards.
void stepUploading()
{
    State& s = st();
    Upload& u = s.upload;
    if (!u.active) {
        beginUpload();
        return;
    }
    if (nowMs() < u.firstPieceAt)
        return;
    u.textDueTaken = true;
    qint64 pending = pendingOutput();
    if (pending < u.queued)
        u.queueDrainedAt = nowMs();
    // A line that has stopped taking characters gets the rest at once; the
    // silence after the upload then ends the reply.
    const bool stalled = nowMs() - u.queueDrainedAt > kSilenceMs;
    for (;;) {
        if (pending >= kFeedChars && !stalled) {
            u.queued = pending;
            return;
        }
        const int i = u.pass;
        progress(i * kPieceSize, u.maximum);
        // Pieces are written unframed and never logged.
        const QString piece = u.text.mid(qsizetype(i) * kPieceSize, kPieceSize);
        if (LinkPort::device().isOpen())
            u.written += piece.size();
        writeToPort(piece);
        if (!Module1::gSession->MesConnected())
            u.lastPass = i;
        if (i >= u.lastPass) {
            finishUpload();
            return;
        }
        ++u.pass;
        pending = pendingOutput();
    }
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
        stepUploading();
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
    if (s.uploadEchoAwaited && Module1::gLinkState != Module1::LinkReceiving)
        giveUpUploadEcho(false);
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
    if (Module1::gLinkState != Module1::LinkUploading && s.upload.active)
        abandonUpload();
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
        s.announcedName.clear();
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
    const State& s = st();
    qint64 due = -1;
    if (Module1::gLinkState == Module1::LinkReceiving && s.trCommandSent)
        due = s.trReadAt;
    else if (Module1::gLinkState == Module1::LinkUploading && s.upload.active && !s.upload.textDueTaken)
        due = s.upload.firstPieceAt;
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
    return Module1::gLinkState == Module1::LinkIdle && s.receiveArmed && !s.upload.active && !s.lineGone
        && s.freeLength <= 0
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

void portOpened()
{
    ReplyWhole::outOfStep();
    // What the port discarded on opening may have been part of the reply in
    // collection: it is not whole.
    State& s = st();
    if (Module1::gLinkState == Module1::LinkReceiving || Module1::gLinkState == Module1::LinkReplyComplete)
        s.cutByReopen = true;
}

void reset()
{
    st() = State{};
    ReplyWhole::reset();
    CommLogSecrets::reset();
    Module1::gLinkState = Module1::LinkIdle;
    Module1::gLastRxTime = nowMs();
}

} // namespace LinkPump
