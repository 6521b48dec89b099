#include "link/UploadConversation.h"

#include "core/FileHandling_DataFolders.h"
#include "core/MessageQueue.h"
#include "core/Windows.h"
#include "link/CSession.h"
#include "link/LinkPort.h"
#include "link/LinkPump.h"
#include "link/LinkPumpLine.h"
#include "link/LinkState.h"
#include "link/LinkView.h"
#include "link/ReplyEcho.h"
#include "link/ReplyWhole.h"
#include "link/SendNotices.h"
#include "link/UnsentUploads.h"
#include "link/WholeFields.h"
#include "platform/Files.h"
#include "platform/SerialDevice.h"
#include "platform/TextCodec.h"

#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <utility>

namespace UploadConversation {
namespace {

using LinkPumpLine::kSilenceMs;
using LinkPumpLine::nowMs;
using LinkPumpLine::pendingOutput;
using LinkPumpLine::readIntoBuffer;
using LinkPumpLine::reportDisconnect;

// The transceiver needs this long after a "tr " line before its echo is read,
// and this long after the echo before the first piece of the file.
constexpr qint64 kTrEchoDelayMs = 500;
constexpr qint64 kFirstPieceDelayMs = 100;
// How long a "tr " line waits for its echo before the transceiver is given up
// as lost. Well past the silence window: a busy transceiver has been seen to
// echo an upload line 5 s late, and nothing may be written before that echo.
constexpr qint64 kUploadEchoLimitMs = 15000;
constexpr int kPieceSize = 100;
// An upload keeps at least this much in the port's output queue (about what a
// serial driver's transmit buffer holds): at any baud the program offers the
// line never waits for the next tick, and a transceiver lost during a long
// text still stops it within one such buffer.
constexpr qint64 kFeedChars = 4096;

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
    // The "tr " line in flight was echoed: the transceiver waits for its
    // text, which must follow whatever becomes of the reply.
    bool uploadEchoTaken = false;
    // The name announced in the "tr " line sent for the reply being collected.
    QString announcedName;
    // That line was a print upload, and the text it carries.
    bool printUpload = false;
    QString printText;
    // The file the upload whose closing reply is awaited announced, and its
    // length: given up on when the transceiver does not answer at its prompt
    // after the text.
    QString closingName;
    qint64 closingLength = -1;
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
    Upload upload;
};

State& st()
{
    static State s;
    return s;
}

// Only a plain name inside the sent-items folder may be uploaded.
bool isPlainFileName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && !name.contains(QLatin1String(".."));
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
    ReplyWhole::takeStray(std::exchange(LinkPumpLine::buffer(), QString()));
    if (length > 0) {
        s.freeLength = std::max(s.freeLength, length);
        if (isPlainFileName(name))
            s.freeName = name;
    }
    if (reportLoss)
        reportDisconnect();
    Module1::gLinkState = Module1::LinkIdle;
}

// The transceiver did not answer at its prompt after an upload's last
// character: characters of the text may have been lost on the way, and then
// it still waits for as many, taking whatever is written next (the empty
// line, the size check) as the rest of the file. Nothing else goes out: the
// upload is given up as one whose echo never came, the blanks of its
// announced length free the transceiver, and the file they complete is
// deleted. Whether the transceiver is there its answer to the blanks tells.
void giveUpUnansweredUpload()
{
    State& s = st();
    s.uploadName = std::exchange(s.closingName, QString());
    s.uploadLength = std::exchange(s.closingLength, qint64(-1));
    giveUpUpload(QStringLiteral("the transceiver did not answer after its text."), -1, false);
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

// The echo of the upload line `line` stands in `text` glued behind what is
// left of "st -l" on its line ("st -tr <file> -b <length>"), its prompt
// alone after it: the notice query lost its end with its line end on the
// way out, and the transceiver took the two as one line and answered that
// with its prompt. It never answered the notice query.
bool noticeQueryRanIntoUpload(const QString& text, const QString& line)
{
    const QString core = line.trimmed();
    if (core.isEmpty())
        return false;
    const QLatin1String query("st -l");
    for (qsizetype at = text.indexOf(core, 0, Qt::CaseInsensitive); at > 0;
         at = text.indexOf(core, at + 1, Qt::CaseInsensitive)) {
        if (!ReplyEcho::isPromptAlone(QStringView(text).mid(at + core.size())))
            continue;
        const QStringView onLine = ReplyEcho::onLineBefore(text, at);
        for (qsizetype from = 0; from < onLine.size(); ++from) {
            if ((from == 0 || ReplyEcho::endsAtPrompt(onLine.left(from))) && query.startsWith(onLine.mid(from)))
                return true;
        }
    }
    return false;
}

void giveUpUploadEcho(bool reportLoss)
{
    State& s = st();
    // No naming notice was lost with that query: the sends it asked about
    // are asked once only by the next.
    if (noticeQueryRanIntoUpload(LinkPumpLine::buffer(), LinkPump::lineInFlight()))
        SendNotices::noticeQueryRanOn();
    QString echoed;
    qint64 echoedLength = -1;
    const bool other = echoOfAnotherUpload(LinkPumpLine::buffer(), s.uploadName, echoed, echoedLength);
    giveUpUpload(QStringLiteral("the transceiver did not answer its upload."), other ? echoedLength : -1, reportLoss);
    if (other && s.freeLength > 0 && !s.freeEchoedNames.contains(echoed, Qt::CaseInsensitive))
        s.freeEchoedNames << echoed;
}

// Blanks for the text an upload given up on announced, and a line end: a
// transceiver waiting for the file takes the blanks as its text (the file
// so made is deleted once it answers), one that is not reads a line of
// blanks. Either way it ends at its prompt, ready for the next line.
void writeBlanks()
{
    State& s = st();
    LinkPumpLine::collectAnswerToNoLine();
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
    LinkPumpLine::write(filler);
    LinkPumpLine::logSent(filler);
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
    QString& buffer = LinkPumpLine::buffer();
    const QString line = LinkPump::lineInFlight();
    if (const qsizetype at = ReplyEcho::firstEchoStartingLine(buffer, line, Qt::CaseInsensitive); at >= 0) {
        s.uploadEchoAwaited = false;
        const QString before = buffer.left(at);
        const qsizetype length = ReplyEcho::echoLengthAt(buffer, at, line, Qt::CaseInsensitive);
        const QString after = buffer.mid(at + length);
        buffer = line + QLatin1String("\r\n") + after;
        // The echo is the transceiver's word that it is there. A port opened
        // again during the wait lost nothing of it: what it lost came before.
        Module1::gSession->setMesConnected(true);
        LinkPumpLine::echoCameWhole();
        if (!before.isEmpty())
            ReplyWhole::takeStray(before);
        if (WholeFields::holdsRestartNotice(after)) {
            buffer = after;
            giveUpUpload(QStringLiteral("the transceiver restarted before it took the text."), -1, false);
            return;
        }
        s.uploadEchoTaken = true;
        Module1::gLinkState = Module1::LinkReplyComplete;
        return;
    }
    if (WholeFields::holdsRestartNotice(buffer) && !echoArriving(buffer, line)) {
        giveUpUpload(QStringLiteral("the transceiver restarted before it took the upload."), -1, false);
        return;
    }
    if (const qint64 garbled = garbledEchoLength(buffer, line); garbled >= 0) {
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
    LinkPumpLine::holdReceive();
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
    // Nothing past the announced length goes out with the text (a message
    // file ends in a CR LF the length leaves out): a transceiver that missed
    // bytes of the text would take what follows to complete its count, and a
    // corrupted file would be answered "bytes received" and listed at its
    // size. So the count ends with the text's last byte, or not at all, and
    // an upload short of it is given up.
    if (u.announced >= 0 && u.announced < u.text.size())
        u.text.truncate(u.announced);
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
    const int prompts = promptsOwed(u);
    const QString name = u.name;
    const qint64 announced = u.announced;
    u = Upload{};
    if (cut) {
        // No closing reply comes before the rest of the file: the filler
        // goes next, and its answer closes the upload.
        LinkPumpLine::idle();
        return;
    }
    s.closingName = name;
    s.closingLength = announced;
    LinkPumpLine::collectClosingReply(prompts);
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
void sendText()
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
        LinkPumpLine::write(piece);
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


} // namespace

QString lineGoesOut(const QString& head)
{
    State& s = st();
    // A wait for an echo belongs to the line in flight only (a line lost
    // with the transceiver leaves none behind).
    s.trCommandSent = false;
    s.announcedName.clear();
    s.printUpload = false;
    s.printText.clear();
    if (!head.startsWith(QLatin1String("tr ")))
        return head;
    // The transceiver takes an upload command with CR alone.
    const QString line = head.left(head.size() - 1);
    s.trCommandSent = true;
    s.trReadAt = nowMs() + kTrEchoDelayMs;
    s.textDueAt = s.trReadAt + kFirstPieceDelayMs;
    const QString name = LinkPumpLine::fileNamedBy(line);
    if (isPlainFileName(name))
        s.announcedName = name;
    s.uploadEchoAwaited = true;
    s.uploadEchoGiveUpAt = nowMs() + kUploadEchoLimitMs;
    s.uploadName = s.announcedName;
    s.uploadLength = UnsentUploads::announcedLength(line);
    // A loss of the transceiver reported while the upload waited in the
    // queue forgot it; its size check is still owed before its send line
    // goes, or a file the transceiver never kept whole would be sent.
    if (!s.announcedName.isEmpty() && s.uploadLength >= 0 && !Module1::FindPendingUpload(s.announcedName)
        && Module1::IsCommandQueued(QStringLiteral("ls ") + s.announcedName))
        Module1::AddPendingUpload(s.announcedName, qint32(s.uploadLength));
    if (name.compare(Module1::kPrintFileName, Qt::CaseInsensitive) == 0 && !Module1::gPrintUploadTexts.isEmpty()) {
        s.printUpload = true;
        s.printText = Module1::gPrintUploadTexts.takeFirst();
    }
    return line;
}

bool awaitingEcho()
{
    return st().uploadEchoAwaited;
}

void awaitEcho()
{
    awaitUploadEcho();
}

bool takeEchoTaken()
{
    return std::exchange(st().uploadEchoTaken, false);
}

void textNotGoingOut()
{
    LinkPumpLine::buffer().clear();
    giveUpUpload(QStringLiteral("its text did not go out."), -1, false);
}

void lostWhileAwaitingEcho()
{
    if (st().uploadEchoAwaited && Module1::gLinkState != Module1::LinkReceiving)
        giveUpUploadEcho(false);
}

void lostWhileSendingText()
{
    if (Module1::gLinkState != Module1::LinkUploading && st().upload.active)
        abandonUpload();
}

void stepUploading()
{
    sendText();
}

void unansweredAfterText()
{
    giveUpUnansweredUpload();
}

bool fillerDue()
{
    return st().freeLength > 0 && LinkPort::device().isOpen();
}

void writeFiller()
{
    writeBlanks();
}

bool fillerInFlight()
{
    return st().fillerInFlight;
}

// The filler's answer is the transceiver's, to no line: only the rows that
// act on text wherever it stands read it (a restart notice printed there).
void takeFillerReply()
{
    State& s = st();
    s.fillerInFlight = false;
    ReplyWhole::outOfStep();
    const QString reply = std::exchange(LinkPumpLine::buffer(), QString());
    if (WholeFields::holdsRestartNotice(reply))
        ReplyWhole::takeStray(reply);
    // The reply ends at the echo of an upload line, its line end and no
    // prompt ("tr <name> -b 8", the blanks behind): that line lost its line
    // end (perhaps more) on the way in and the blanks ended it. The
    // transceiver now waits for as many characters as it read there and
    // would take the next lines as them: blanks of that length go first.
    QString name;
    qint64 length = -1;
    if (echoOfAnotherUpload(reply, QString(), name, length)) {
        s.freeLength = length;
        s.freeEchoedNames << name;
    }
    Module1::gLinkState = Module1::LinkIdle;
}

void transceiverAnswered()
{
    for (const QString& name : std::exchange(st().deleteAfterFree, QStringList()))
        Module1::QueueCommand(QStringLiteral("del ") + name, true, true);
}

void settleFillerDelete(const QString& line, const QString& raw)
{
    State& s = st();
    if (!line.startsWith(QLatin1String("del "), Qt::CaseInsensitive))
        return;
    const QString name = LinkPumpLine::fileNamedBy(line);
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

qint64 dueAt(int linkState)
{
    const State& s = st();
    if (linkState == Module1::LinkReceiving && s.trCommandSent)
        return s.trReadAt;
    if (linkState == Module1::LinkUploading && s.upload.active && !s.upload.textDueTaken)
        return s.upload.firstPieceAt;
    return -1;
}

bool idle()
{
    const State& s = st();
    return !s.upload.active && s.freeLength <= 0;
}

void nothingInFlight()
{
    st().announcedName.clear();
}

void reset()
{
    st() = State{};
}

} // namespace UploadConversation
