/*
 * Plays the transceiver's end of a byte dialogue. Incoming bytes are gathered into command lines,
 * or into a file while an upload is open. A line is answered by the question dialogue, by a canned
 * reply of the scenario or by a built-in body, in that order. Answers are cut into pieces with
 * delays and leave through one queue, so output keeps its order. The scenario held in m_scenario
 * is live state: uploads, deletions and settings change it, and later answers are built from it.
 * Many bodies have a plain and a spread layout, chosen by spread().
 */
#include "Transceiver.h"

#include <QMap>
#include <QRegularExpression>

#include <algorithm>
#include <vector>

#include <utility>

namespace sim {
namespace {
// These stand before the other constants on purpose: kIllegal further down is built from kCrLf at
// start-up, and objects of one source file are initialised in the order of their definition.
const QByteArray kCrLf("\r\n");
const QByteArray kPrompt(": ");
constexpr char kStx = '\x02';
constexpr char kEtx = '\x03';

// Field labels of the status block: the label in 19 columns, then ": ".
QByteArray field(const char* label, const QString& value)
{
    // leftJustified pads but doesn't cut, so a label longer than 19 characters would push its
    // colon to the right. "Synchronization" has 15 characters and gets 4 blanks.
    return QByteArray(label).leftJustified(19, ' ') + ": " + toLine(value) + kCrLf;
}
} // namespace

// Builds one directory line: name in 12 columns, a blank, the mark, three blanks, the size
// right-justified in 5, two blanks and the time stamp. Name and size are padded, not cut, so a
// longer name or a size above 99999 moves what follows to the right.
QByteArray listingLine(const QString& name, qint64 size, bool marked, const QDateTime& stamp, bool timeFirst)
{
    QString shown = name.toUpper();
    const int dot = shown.lastIndexOf(QLatin1Char('.'));
    // A name that fits eight characters plus three of extension is shown without its dot, in
    // columns of 9 and 3: "in.001" becomes "IN", seven blanks and "001". Other names are shown
    // whole, dot included.
    if (dot >= 0 && dot <= 8 && shown.size() - dot - 1 <= 3)
        shown = shown.left(dot).leftJustified(9, QLatin1Char(' ')) + shown.mid(dot + 1).leftJustified(3, QLatin1Char(' '));
    else
        shown = shown.leftJustified(12, QLatin1Char(' '));
    QByteArray line = toLine(shown);
    line += ' ';
    line += marked ? '#' : ' ';
    line += "   ";
    line += QByteArray::number(size).rightJustified(5, ' ');
    line += "  ";
    // Both orders are 14 characters long, so swapping date and time leaves the line's length as it
    // was.
    line += toLine(stamp.toString(timeFirst ? QStringLiteral("hh:mm yy-MM-dd") : QStringLiteral("yy-MM-dd hh:mm")));
    return line + kCrLf;
}

Transceiver::Transceiver(Scenario scenario, QObject* parent)
    : QObject(parent)
    , m_scenario(std::move(scenario))
{
    // Single shot, but started again for each chunk of an unfinished upload, so the limit measures
    // silence on the line and not the length of the whole transfer.
    m_uploadTimer.setSingleShot(true);
    connect(&m_uploadTimer, &QTimer::timeout, this, &Transceiver::abandonUpload);
    m_outTimer.setSingleShot(true);
    // Runs when the delay of the front piece is over. m_waiting has to be cleared first, or the
    // pump() at the end would send nothing more and the queue would stand still.
    connect(&m_outTimer, &QTimer::timeout, this, [this] {
        m_waiting = false;
        if (!m_out.empty()) {
            // The bytes are copied and the piece is popped before the signal. A slot that answers
            // by calling receive() at once may enter pump() again, and would otherwise find this
            // piece still at the front and send it a second time.
            const QByteArray bytes = m_out.front().bytes;
            m_out.pop_front();
            emit output(bytes);
        }
        pump();
    });
}

void Transceiver::start()
{
    // Schedules the texts that come by time. Entries tied to a command are sent by followUps()
    // instead.
    for (int i = 0; i < m_scenario.unsolicited.size(); ++i) {
        const Unsolicited& u = m_scenario.unsolicited[i];
        // A negative time means the entry has no timer.
        if (u.afterMs < 0)
            continue;
        // The lambda holds the index, not the reference, and looks the entry up again when it
        // fires. With `this` as context object the call is dropped if the transceiver is destroyed
        // first.
        QTimer::singleShot(u.afterMs, this, [this, i] {
            Unsolicited& due = m_scenario.unsolicited[i];
            due.done = true;
            emit note(QStringLiteral("unsolicited text"));
            enqueue(0, due.text);
        });
    }
}

// Takes bytes in chunks of whatever size. Line text, upload and line-end state live in members, so
// a command or a file may be spread over several calls, and one call may hold the end of a file
// and the next command.
void Transceiver::receive(const QByteArray& bytes)
{
    qsizetype i = 0;
    while (i < bytes.size()) {
        // While an upload is open its bytes are counted, not looked at, so CR, LF and control
        // bytes in a file are harmless to the line reader.
        if (m_upload) {
            // Takes no more than the announced length still lacks. With 10 bytes announced, 6
            // stored and 9 arriving, 4 complete the file and the other 5 are read as command text,
            // since finishUpload() has closed the upload by the next round of the loop.
            const qint64 take = qMin<qint64>(m_upload->length - m_upload->data.size(), bytes.size() - i);
            m_upload->data += bytes.mid(i, take);
            i += take;
            if (m_upload->data.size() == m_upload->length)
                finishUpload();
            else
                m_uploadTimer.start(m_scenario.uploadTimeoutMs);
            continue;
        }
        const char c = bytes[i++];
        // CR LF counts as one line end, even when the LF arrives in a later call. A lone LF ends a
        // line too.
        if (m_swallowLf) {
            m_swallowLf = false;
            if (c == '\n')
                continue;
        }
        if (c == '\r' || c == '\n') {
            // The buffer is emptied before the line is handled, so the next line starts clean
            // whatever the handling sets off.
            const QByteArray line = std::exchange(m_line, QByteArray());
            // Has to be set before lineComplete(), which clears it again for an upload line: there
            // an LF right after the CR is already the first byte of the file.
            m_swallowLf = c == '\r';
            lineComplete(line);
            continue;
        }
        m_line += c;
    }
}

// Parts upload lines from the rest. The test is for "tr" in lower case with a blank behind it, at
// the very start of the line.
void Transceiver::lineComplete(const QByteArray& bytes)
{
    const QString line = QString::fromLatin1(bytes);
    if (line.startsWith(QLatin1String("tr "))) {
        // The file follows the CR at once; nothing of it is a line end.
        m_swallowLf = false;
        if (startUpload(line))
            return;
    }
    handle(line);
}

// Finds the answer to one complete line and queues it. The first source that feels responsible
// ends the search, so the order of the blocks decides who wins.
void Transceiver::handle(const QString& line)
{
    // An open question takes the line whatever it says, even if a canned reply or a command would
    // match it.
    if (m_question > 0 || line.trimmed() == QLatin1String("se -m ?")) {
        askNextQuestion(line);
        return;
    }
    // The first matching reply with uses left wins, in the scenario's order. A `times` of 0 or
    // less sets no limit. With `times` 2 the reply serves two lines, and the third goes on to a
    // later reply or to the built-in answer.
    for (CannedReply& r : m_scenario.replies) {
        if (!r.matches(line) || (r.times > 0 && r.used >= r.times))
            continue;
        ++r.used;
        // A silent reply uses up one of its times but gives no echo, body or prompt. builtinBody()
        // isn't called, so the command changes no setting, and no unsolicited text follows it.
        if (r.silent) {
            emit note(QStringLiteral("silent to \"%1\"").arg(line));
            return;
        }
        // Only builtinBody() raises this flag, so it must be lowered before each answer; left over
        // from an earlier command it would suppress the prompt of this one.
        m_ownPrompt = false;
        // A reply without a body borrows the built-in one, with its effects on the state, and
        // changes just the echo, prompt and timing. A reply with a body of its own keeps the
        // command from taking effect.
        const QByteArray body = r.body ? *r.body : builtinBody(line);
        answer(line, body, r.echo, r.prompt && !m_ownPrompt, r.delayMs, r.pieces, r.gapMs, r.lateEcho,
               r.interruption);
        // After answer(), so that the texts queue up behind the prompt.
        followUps(line);
        return;
    }
    m_ownPrompt = false;
    const QByteArray body = builtinBody(line);
    answer(line, body, true, !m_ownPrompt, 0, 1, 0);
    followUps(line);
}

// Handles an upload line completely, whether accepted or refused, and returns true in both cases
// so that lineComplete() doesn't pass it on to handle().
bool Transceiver::startUpload(const QString& line)
{
    const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    bool ok = false;
    // The second word is the name and the last one the length, so at least three words are needed.
    // Fewer give -1, and text that isn't a number leaves `ok` false; both are refused, and what
    // comes next is read as command lines.
    const qint64 length = words.size() >= 3 ? words.last().toLongLong(&ok) : -1;
    if (!ok || length < 0 || length > kMaxUpload) {
        emit note(QStringLiteral("refused upload line \"%1\"").arg(line));
        answer(line, "Invalid upload length" + kCrLf, true, true, 0, 1, 0);
        return true;
    }
    // Echo only: the program waits for it to go quiet, then sends the file.
    // A transceiver still busy echoes late; what arrives meanwhile waits in
    // its input and is read as the file all the same.
    int echoDelayMs = 0;
    // Only late-echo replies count here, and only their delay is used; body, pieces and gaps have
    // no part in an upload. The use is counted as in handle().
    for (CannedReply& r : m_scenario.replies) {
        if (!r.lateEcho || !r.matches(line) || (r.times > 0 && r.used >= r.times))
            continue;
        ++r.used;
        echoDelayMs = r.delayMs;
        emit note(QStringLiteral("echo of \"%1\" held back %2 ms").arg(line).arg(echoDelayMs));
        break;
    }
    enqueue(echoDelayMs, toLine(line) + kCrLf);
    // The name is stored in upper case because the file commands look it up that way. From here on
    // receive() sends the bytes to the file.
    m_upload = Upload{words[1].toUpper(), length, {}};
    emit note(QStringLiteral("upload of %1, %2 bytes announced").arg(m_upload->name).arg(length));
    // An empty file has no last byte to trigger finishUpload() in receive(), so it is completed
    // here. Otherwise the limit starts now, also when the echo is still held back, so a long echo
    // delay uses up part of it.
    if (length == 0)
        finishUpload();
    else
        m_uploadTimer.start(m_scenario.uploadTimeoutMs);
    return true;
}

// Closes the upload, stores the file and confirms it with a prompt. Called from receive() with the
// last byte, or from startUpload() when nothing is to come.
void Transceiver::finishUpload()
{
    m_uploadTimer.stop();
    // The upload is taken out of m_upload before anything is sent, so whatever arrives in response
    // to the confirmation is read as a command line.
    const Upload done = std::move(*m_upload);
    m_upload.reset();
    m_scenario.files.insert(done.name, done.data);
    // The mark belonged to the former file of this name; the new one is listed without "#".
    m_scenario.markedFiles.remove(done.name);
    emit note(QStringLiteral("stored %1, %2 bytes").arg(done.name).arg(done.data.size()));
    enqueue(0, toLine(QStringLiteral("%1 bytes received").arg(done.data.size())) + kCrLf + kPrompt);
}

// Runs when the line has been quiet for too long. The bytes received so far are dropped, not
// stored, and line reading resumes, so a rest of the file that comes later is taken for commands.
void Transceiver::abandonUpload()
{
    if (!m_upload)
        return;
    const Upload lost = std::move(*m_upload);
    m_upload.reset();
    emit note(QStringLiteral("upload of %1 abandoned after %2 of %3 bytes")
                  .arg(lost.name)
                  .arg(lost.data.size())
                  .arg(lost.length));
    enqueue(0, toLine(QStringLiteral("Upload timed out: %1 of %2 bytes received").arg(lost.data.size()).arg(lost.length))
                   + kCrLf + kPrompt);
}

namespace {

// An interruption's point in the answer: the offset given, else right after
// the first occurrence of the text; -1 when there is none.
qsizetype pointIn(const QByteArray& answer, qsizetype at, const QByteArray& after)
{
    // An offset is returned unchecked and may lie behind the end of the answer. answer() limits a
    // restart point to the length, and a pause point that falls in no piece causes no pause.
    if (at >= 0)
        return at;
    if (after.isEmpty())
        return -1;
    // The point is behind the text found: "cd" in "abcdef" is found at 2 and gives 4.
    const qsizetype found = answer.indexOf(after);
    return found < 0 ? -1 : found + after.size();
}

} // namespace

// Turns a body into timed pieces and queues them: add echo and prompt, find the interruption
// points, cut for a restart, move a late echo, split, then put in the pause. The later steps rely
// on this order, because each works on the bytes the one before has left.
void Transceiver::answer(const QString& line, const QByteArray& body, bool echo, bool prompt, int delayMs,
                         int pieces, int gapMs, bool lateEcho, const Interruption& cut)
{
    // Echo and body are kept apart because the echo normally goes out at once while delayMs holds
    // back only the body.
    QByteArray head = echo ? toLine(line) + kCrLf : QByteArray();
    QByteArray rest = body;
    if (prompt) {
        // The prompt has to start a line. After an echo with an empty body the line end is already
        // there; without echo and body one is added, giving CR LF and then ": ".
        if (!(head + rest).endsWith(kCrLf))
            rest += kCrLf;
        rest += kPrompt;
    }
    // Both points count in the answer as it would have gone out whole.
    const QByteArray whole = head + rest;
    const qsizetype restartAt = cut.restarts() ? pointIn(whole, cut.restartAt, cut.restartAfter) : -1;
    const qsizetype pauseAt = cut.pauses() ? pointIn(whole, cut.pauseAt, cut.pauseAfter) : -1;
    if (cut.restarts() && restartAt < 0)
        emit note(QStringLiteral("no restart point in the answer to \"%1\"").arg(line));
    if (cut.pauses() && pauseAt < 0)
        emit note(QStringLiteral("no pause point in the answer to \"%1\"").arg(line));
    // Cuts the answer at the restart point, which counts from the start of the echo. A point
    // behind the end keeps the whole answer and still brings the restart.
    if (restartAt >= 0) {
        // The transceiver restarts there: the rest of the answer never comes.
        const qsizetype kept = qMin(restartAt, whole.size());
        // The cut falls in the echo or in the rest. For "st -w" the echo is 7 bytes: a point at 4
        // leaves "st -" and no body, a point at 20 keeps the echo and 13 bytes of the rest.
        if (kept <= head.size()) {
            head.truncate(kept);
            rest.clear();
        } else {
            rest.truncate(kept - head.size());
        }
        emit note(QStringLiteral("restart after %1 of %2 bytes of the answer to \"%3\"")
                      .arg(kept)
                      .arg(whole.size())
                      .arg(line));
    }
    // A late echo becomes the start of the rest, so the delay and the splitting apply to it as
    // well. The head is then empty and enqueue() drops its piece. The byte order stays the same,
    // which the pause search below depends on.
    if (lateEcho)
        rest = std::exchange(head, QByteArray()) + rest;

    std::vector<Piece> out;
    out.push_back(Piece{0, head});
    // At least one piece, and no more than there are bytes. An empty rest still makes one empty
    // piece, so that delayMs is kept as a wait.
    const int count = int(qMin<qsizetype>(qMax(1, pieces), qMax<qsizetype>(1, rest.size())));
    // Rounded up so that the pieces cover all bytes: 10 bytes in 4 pieces make 3, 3, 3 and 1. For
    // some lengths the last piece is empty, as with 5 bytes in 4 pieces: 2, 2, 1 and 0.
    const qsizetype size = (rest.size() + count - 1) / count;
    for (int i = 0; i < count; ++i)
        out.push_back(Piece{i == 0 ? delayMs : gapMs, rest.mid(i * size, size)});
    // Follows the kept bytes without a wait of its own and is a separate piece, added after the
    // splitting.
    if (restartAt >= 0)
        out.push_back(Piece{0, kRestartNotice});
    if (pauseAt > 0) {
        // The piece holding the point is split there; the bytes from the
        // point on wait.
        qsizetype start = 0;
        // Walks the pieces with a running offset. With an echo of 7 bytes and pieces of 10, a
        // pause at 12 falls in the piece from 7 to 17, which is split into 5 and 5; the second
        // half gets the pause as its delay.
        for (auto it = out.begin(); it != out.end(); ++it) {
            const qsizetype end = start + it->bytes.size();
            if (pauseAt < end && pauseAt >= start) {
                // When the point is the start of a piece nothing needs splitting, and the pause is
                // added to the delay the piece already has.
                if (pauseAt == start) {
                    it->delayMs += cut.pauseMs;
                } else {
                    // The tail must be copied before the next line cuts it off.
                    Piece second{cut.pauseMs, it->bytes.mid(pauseAt - start)};
                    it->bytes.truncate(pauseAt - start);
                    // Inserting may invalidate `it`, so the iterator isn't used again and the loop
                    // is left below.
                    out.insert(it + 1, second);
                }
                emit note(QStringLiteral("pause of %1 ms after %2 bytes of the answer to \"%3\"")
                              .arg(cut.pauseMs)
                              .arg(pauseAt)
                              .arg(line));
                break;
            }
            start = end;
        }
    }
    for (const Piece& p : out)
        enqueue(p.delayMs, p.bytes);
}

// Queues the texts that wait for this command. The line must be equal to afterCommand to the
// letter, blanks included, and each entry is sent here at most once.
void Transceiver::followUps(const QString& line)
{
    for (Unsolicited& u : m_scenario.unsolicited) {
        if (!u.done && !u.afterCommand.isEmpty() && u.afterCommand == line) {
            u.done = true;
            enqueue(0, u.text);
        }
    }
}

// The way into the output queue for echoes, answers and unsolicited texts alike. An empty piece
// with a delay is kept, since it works as a pure wait for what follows.
void Transceiver::enqueue(int delayMs, const QByteArray& bytes)
{
    if (bytes.isEmpty() && delayMs == 0)
        return;
    m_out.push_back(Piece{delayMs, bytes});
    pump();
}

// Sends from the front until a piece has to wait. A waiting piece holds back all behind it, and
// its delay starts when it reaches the front, not when it was queued: pieces with delays of 0, 200
// and 50 ms leave at about 0, 200 and 250 ms.
void Transceiver::pump()
{
    while (!m_waiting && !m_out.empty()) {
        if (m_out.front().delayMs > 0) {
            // The piece stays in the queue while the timer runs; the timer's handler takes it out.
            // The flag keeps another enqueue() from starting the timer afresh and stretching the
            // wait.
            m_waiting = true;
            m_outTimer.start(m_out.front().delayMs);
            return;
        }
        const QByteArray bytes = m_out.front().bytes;
        m_out.pop_front();
        if (!bytes.isEmpty())
            emit output(bytes);
    }
}

QDateTime Transceiver::clock() const
{
    // A clock given by the scenario is a fixed moment and doesn't advance between commands.
    // Without one the PC's time in UTC is used.
    return m_scenario.status.clock.value_or(QDateTime::currentDateTimeUtc());
}

QDateTime Transceiver::sendingClock() const
{
    // A send-later time is the operator's local time; the simulator runs on
    // the operator's PC.
    return m_scenario.status.clock.value_or(QDateTime::currentDateTime());
}

// Tries the handlers in turn; the first that knows the line gives the body and carries out the
// command's effect. An empty body means the command was taken without comment, and handle() still
// adds echo and prompt.
QByteArray Transceiver::builtinBody(const QString& line)
{
    // Setup is stateful: while its LES listing is open it reads a bare number as a LES choice, so
    // it sees the line before the others. The prompt flag goes through a member because only the
    // body is returned.
    if (const std::optional<Setup::Answer> setup = m_scenario.setup.answer(line, m_scenario.status.tdmOrigin)) {
        m_ownPrompt = setup->ownPrompt;
        return setup->body;
    }
    if (const std::optional<QByteArray> reporting = m_scenario.reporting.answer(line))
        return *reporting;
    // After the reporting programs, whose "se -z POSFORMAT=..." and "se -z "
    // are their own.
    if (const std::optional<Configuration::Answer> config = m_scenario.setup.configuration.answer(line, clock())) {
        if (!config->note.isEmpty())
            emit note(config->note);
        m_ownPrompt = config->ownPrompt;
        return config->body;
    }
    // Copied before each use, so the answer follows what the persona says now.
    m_scenario.messageReporting.supported = m_scenario.persona.messageReporting;
    if (const std::optional<QByteArray> rs = m_scenario.messageReporting.answer(line))
        return *rs;
    // From here on blanks at the ends don't matter. Comparisons with `command` still need single
    // blanks inside, while those with `words` accept several. words.value() gives an empty string
    // beyond the end, so short and empty lines need no check of their own.
    const QString command = line.trimmed();
    const QStringList words = command.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (command == QLatin1String("st -i"))
        return identityBody();
    if (command == QLatin1String("st -v"))
        return bannerBody();
    if (command == QLatin1String("st -w"))
        return statusBody();
    if (command == QLatin1String("st -s"))
        return signalBody();
    if (command == QLatin1String("st -l"))
        return noticesBody() + m_scenario.delivery.poll(sendingClock());
    if (command == QLatin1String("st -m"))
        return spread() ? "Link test" + kCrLf + "No test results available." + kCrLf
                        : "No test results available" + kCrLf;
    // Must stand before the general three-word form below, which would take ALL_OCEANS for a list
    // of settings and refuse it.
    if (command == QLatin1String("se -m ALL_OCEANS"))
        return alertLesBody();
    // Written without a blank this is a query. "se -m ?" with the blank starts the question
    // dialogue and is caught in handle().
    if (command == QLatin1String("se -m?"))
        return landMobileBody();
    if (words.value(0) == QLatin1String("se") && words.value(1) == QLatin1String("-m") && words.size() == 3)
        return setAlertSettings(words[2]);
    if (command == QLatin1String("se -g"))
        return generatorBody();
    // mid(6) skips "se -g " and keeps the rest as typed, so blanks within the values survive;
    // words[2] would end at the first one.
    if (words.value(0) == QLatin1String("se") && words.value(1) == QLatin1String("-g") && words.size() >= 3)
        return setGenerator(command.mid(6));
    if (command == QLatin1String("st -n"))
        return lesListBody();
    if (command == QLatin1String("st -a"))
        return latestDistressBody();
    if (command == QLatin1String("se -p"))
        return positionBody();
    if (words.value(0) == QLatin1String("se") && words.value(1) == QLatin1String("-p") && words.size() == 3)
        return setPosition(words[2]);
    if (command == QLatin1String("ru -g"))
        return gpsBody();
    if (command == QLatin1String("ti u"))
        return kCrLf + toLine(clock().toString(QStringLiteral("yy-MM-dd  hh:mm:ss"))) + (spread() ? " UTC" : "")
               + kCrLf;
    // Gets the whole command, not just the value, so that the method can also refuse malformed
    // forms of it.
    if (words.value(0) == QLatin1String("se") && words.value(1) == QLatin1String("-q"))
        return distressModeBody(command);
    if (command == QLatin1String("st -r"))
        return receiveLogBody();
    if (command == QLatin1String("st -e"))
        return egcLogBody();
    if (words.value(0) == QLatin1String("ls") && words.size() >= 2)
        return listingBody(words[1]);
    if ((words.value(0) == QLatin1String("ty") || words.value(0) == QLatin1String("type")) && words.size() >= 2)
        return typeBody(words[1]);
    if (words.value(0) == QLatin1String("del") && words.size() >= 2)
        return deleteBody(words[1]);
    if (words.value(0) == QLatin1String("se") && words.value(1) == QLatin1String("-u") && words.size() == 3) {
        // The new identity shows in the next status replies.
        m_scenario.status.mobileNumber = words[2];
        emit note(QStringLiteral("mobile number set to %1").arg(words[2]));
        return QByteArray();
    }
    if (words.value(0) == QLatin1String("print") && words.size() >= 2)
        return printBody(words[1]);
    if (words.value(0) == QLatin1String("tx") && words.size() >= 2) {
        // Taken without comment and queued; the notices tell the rest.
        emit note(m_scenario.delivery.accept(command, sendingClock()));
        return QByteArray();
    }
    // Anything else is taken without comment, as the transceiver does with
    // settings and with a transmission it accepts.
    return QByteArray();
}

// Both layouts carry the same three values, and the number set by "se -u" shows up here.
QByteArray Transceiver::identityBody() const
{
    // The program knows the model by the keywords of the type text, wherever
    // they stand; no other word here may hold one.
    if (spread())
        return "Inmarsat-C mobile earth station" + kCrLf + "Model: " + toLine(m_scenario.persona.typeText)
               + ", rev. B" + kCrLf + "Mobile number: " + toLine(m_scenario.status.mobileNumber) + kCrLf
               + "Board number: " + toLine(m_scenario.status.serialNumber) + kCrLf;
    return "Terminal type   : " + toLine(m_scenario.persona.typeText) + kCrLf
           + "Mobile number   : " + toLine(m_scenario.status.mobileNumber) + kCrLf
           + "Board number    : " + toLine(m_scenario.status.serialNumber) + kCrLf;
}

QByteArray Transceiver::bannerBody() const
{
    // The persona decides how the software is named, in either layout; the spread one only adds an
    // empty line and words around it.
    if (spread()) {
        const QByteArray software = m_scenario.persona.q720ab ? "Inmarsat-C Software" : "Transceiver firmware";
        return kCrLf + software + ", version " + toLine(m_scenario.status.version) + " (boot 0.9)" + kCrLf;
    }
    if (m_scenario.persona.q720ab)
        return "Inmarsat-C Software version " + toLine(m_scenario.status.version) + kCrLf;
    return "Transceiver firmware version " + toLine(m_scenario.status.version) + kCrLf;
}

// The block is framed by STX and ETX. Values come from the scenario's status, so changes made by
// commands show in the next reading.
QByteArray Transceiver::statusBody() const
{
    if (spread())
        return spreadStatusBody();
    const StatusValues& st = m_scenario.status;
    const QDateTime now = clock();
    QByteArray b;
    b += kStx;
    b += "HARDWARE STATUS" + kCrLf;
    b += field("Antenna", QStringLiteral("OK"));
    b += field("Synchronization", st.synchronized ? QStringLiteral("yes") : QStringLiteral("no"));
    // The signal digit closes the fourth line of the block.
    b += field("Signal strength", QString::number(st.signal));
    // Without a fix the date and time are replaced by dashes of the same width, 10 and 5
    // characters, so that the offsets in the line hold in both cases.
    if (st.gpsFix)
        b += "System Clock " + toLine(now.toString(QStringLiteral("yyyy-MM-dd"))) + "  "
             + toLine(now.toString(QStringLiteral("hh:mm"))) + " UTC" + kCrLf;
    else
        b += "System Clock ----------  --:-- UTC" + kCrLf;
    b += "Software Version " + toLine(st.version) + kCrLf;
    b += field("Logged in", st.loggedIn ? QStringLiteral("yes") : QStringLiteral("no"));
    b += field("Current channel", st.channel);
    // The protocol line stands right above the TDM origin line.
    b += field("Current protocol", st.protocol);
    b += field("TDM origin", st.tdmOrigin);
    b += "Mobile no       :  " + toLine(st.mobileNumber) + kCrLf;
    b += "serial no       :  " + toLine(st.serialNumber) + kCrLf;
    b += "Preferred ocean :  " + toLine(st.preferredOcean) + kCrLf;
    b += field("Bulletin boards", QStringLiteral("100 of 100"));
    b += kEtx;
    return b + kCrLf;
}

// The fixed parts of the block where the program looks for them (the four
// first lines with the signal digit ending the fourth, the labels with their
// blanks, the date and time at their offsets behind "System Clock ", four
// characters of version, the protocol line right above the TDM origin line);
// the rest in other columns and order, with blanks and words behind values.
QByteArray Transceiver::spreadStatusBody() const
{
    const StatusValues& st = m_scenario.status;
    const QDateTime now = clock();
    QByteArray b;
    b += kStx;
    b += "HARDWARE STATUS REPORT" + kCrLf;
    b += "Antenna: OK (12.1 V)" + kCrLf;
    b += field("Synchronization", st.synchronized ? QStringLiteral("yes   ") : QStringLiteral("no    "));
    b += "Signal level, 0 to 5 ..... " + QByteArray::number(st.signal) + kCrLf;
    b += "Supply voltage        24.2 V" + kCrLf;
    b += "Preferred ocean :  " + toLine(st.preferredOcean) + kCrLf;
    b += "Mobile no       :  " + toLine(st.mobileNumber) + "  " + kCrLf;
    b += "serial no       :  " + toLine(st.serialNumber) + kCrLf;
    if (st.gpsFix)
        b += "System Clock " + toLine(now.toString(QStringLiteral("yyyy-MM-dd"))) + "  "
             + toLine(now.toString(QStringLiteral("hh:mm"))) + " (GPS)" + kCrLf;
    else
        b += "System Clock ----------  --:-- (no fix)" + kCrLf;
    b += "Transceiver software Version " + toLine(st.version) + " build 7" + kCrLf;
    b += field("Logged in", st.loggedIn ? QStringLiteral("yes") : QStringLiteral("no"));
    b += field("Current channel", st.channel + QStringLiteral("   "));
    b += field("Current protocol", st.protocol + QStringLiteral("      "));
    b += field("TDM origin", st.tdmOrigin + QStringLiteral("  (origin)"));
    // No line end here: ETX follows the last value directly, where the plain block has it at the
    // start of a line.
    b += "Bulletin board errors: 2 of 100";
    b += kEtx;
    return b + kCrLf;
}

QByteArray Transceiver::signalBody() const
{
    // The control characters are wrapped in a QByteArray because adding a char to a string literal
    // would be pointer arithmetic, not joining.
    if (spread())
        return "Signal level (0-5): " + QByteArray(1, kStx) + QByteArray::number(m_scenario.status.signal)
               + QByteArray(1, kEtx) + " of 5" + kCrLf;
    return "Signal strength : " + QByteArray(1, kStx) + QByteArray::number(m_scenario.status.signal)
           + QByteArray(1, kEtx) + kCrLf;
}

QByteArray Transceiver::positionBody() const
{
    const StatusValues& st = m_scenario.status;
    QByteArray b;
    if (spread()) {
        // Speed and course first, the course without leading zeros but
        // blank-padded, other units, more behind the fix time.
        bool numeric = false;
        const int course = st.course.toInt(&numeric);
        // Going through a number drops the zeros: "045" becomes 45 and then " 45". A course that
        // isn't a number is shown as it stands.
        const QString courseText = numeric ? QString::number(course).rightJustified(3, QLatin1Char(' ')) : st.course;
        b += "GPS position report" + kCrLf;
        b += "Speed    : " + QByteArray(1, kStx) + toLine(st.speed) + kEtx + kCrLf;
        b += "Course   : " + QByteArray(1, kStx) + toLine(courseText) + kEtx + " degrees true" + kCrLf;
        b += "Position : " + QByteArray(1, kStx) + toLine(st.position) + kEtx + " at "
             + toLine(clock().toString(QStringLiteral("hh:mm:ss"))) + " UTC, 7 satellites" + kCrLf;
        b += "Fix      : " + QByteArray(1, kStx) + (st.positionValid ? "Valid" : "Not Valid") + kEtx + kCrLf;
        return b;
    }
    b += "Position : " + QByteArray(1, kStx) + toLine(st.position) + kEtx + " at "
         + toLine(clock().toString(QStringLiteral("hh:mm:ss"))) + " UTC" + kCrLf;
    b += "Course   : " + QByteArray(1, kStx) + toLine(st.course) + kEtx + " deg" + kCrLf;
    b += "Speed    : " + QByteArray(1, kStx) + toLine(st.speed) + kEtx + " knots" + kCrLf;
    // The position above is printed either way; only this field tells whether it is valid.
    b += "Status   : " + QByteArray(1, kStx) + (st.positionValid ? "Valid" : "Not Valid") + kEtx + kCrLf;
    return b;
}

QByteArray Transceiver::setPosition(const QString& fields)
{
    // Degrees, minutes, hundredths and hemisphere of latitude and longitude,
    // course, speed; the next "se -p" reports them, whatever the GPS status.
    const QStringList f = fields.split(QLatin1Char(','));
    // Splitting keeps empty fields, so all nine commas are needed even where values are left out.
    if (f.size() != 10)
        return "Illegal argument" + kCrLf;
    const auto or0 = [](const QString& v) { return v.isEmpty() ? QStringLiteral("0") : v; };
    StatusValues& st = m_scenario.status;
    // Joins the fields with blanks in the order given, with 0, N and E for empty ones:
    // "55,40,00,N,12,30,00,E,090,10" makes the position "55 40 00 N 12 30 00 E", course 090 and
    // speed 10. A position set here also appears in "ru -g".
    st.position = QStringList{or0(f[0]), or0(f[1]), or0(f[2]), f[3].isEmpty() ? QStringLiteral("N") : f[3],
                              or0(f[4]), or0(f[5]), or0(f[6]), f[7].isEmpty() ? QStringLiteral("E") : f[7]}
                      .join(QLatin1Char(' '));
    st.course = or0(f[8]);
    st.speed = or0(f[9]);
    emit note(QStringLiteral("position set to %1").arg(st.position));
    return QByteArray();
}

QByteArray Transceiver::gpsBody() const
{
    const StatusValues& st = m_scenario.status;
    if (spread())
        return "Receiver self test" + kCrLf + "Satellites in view: 8" + kCrLf + "GPS Test Summary: "
               + toLine(st.gpsStatus) + ", 8 satellites used" + kCrLf + "Position: " + toLine(st.position) + kCrLf
               + "Speed " + toLine(st.speed) + " mph" + kCrLf;
    return "GPS Test Summary: " + toLine(st.gpsStatus) + kCrLf + "Satellites in view : 8" + kCrLf
           + "Position           : " + toLine(st.position) + kCrLf + "Speed              : "
           + toLine(st.speed) + " mph" + kCrLf;
}

// Joins the waiting notices and gives each a line end if it lacks one.
QByteArray Transceiver::noticesBody()
{
    QByteArray b;
    for (const QByteArray& notice : m_scenario.notices)
        b += notice.endsWith(kCrLf) ? notice : notice + kCrLf;
    // Reading consumes the notices unless the scenario repeats them, so this may run only once per
    // command; a second call would come back empty.
    if (!m_scenario.repeatNotices)
        m_scenario.notices.clear();
    return b;
}

QByteArray Transceiver::distressModeBody(const QString& command)
{
    // A model without the test mode refuses the query as well as both settings.
    if (!m_scenario.persona.distressTestMode)
        return spread() ? "ERROR 100: Command NOT implemented on this model" + kCrLf
                        : "ERROR: Command NOT implemented" + kCrLf;
    // The mode is kept between commands. Setting it answers with the new state, in the same words
    // as the plain query "se -q".
    if (command == QLatin1String("se -q 1"))
        m_inDistressTestMode = true;
    else if (command == QLatin1String("se -q 0"))
        m_inDistressTestMode = false;
    else if (command != QLatin1String("se -q"))
        return "Illegal argument" + kCrLf;
    const QByteArray state =
        m_inDistressTestMode ? "Distress functionality disabled" : "Distress functionality enabled";
    return spread() ? "Distress test mode: " + state + "." + kCrLf : state + kCrLf;
}

QByteArray Transceiver::alertLesBody() const
{
    // Land-mobile and aero terminals report their alert LES per ocean region
    // in their own layout; maritime ones as STX/ETX fields.
    const QStringList& les = m_scenario.distress.alertLes;
    QByteArray b;
    const QString& type = m_scenario.persona.typeText;
    // Indexed by the ocean number, like the list of LES ids, so the order of the two must match.
    static const char* const regions[] = {" (AOR-W)", " (AOR-E)", " (POR)", " (IOR)"};
    // The spread layout: other heading words, the region's name behind its
    // value or between its label and the STX.
    const bool other = spread();
    // This layout closes the value with ETX but has no STX before it. In both layouts a list with
    // fewer than four entries still gives four lines, since value() fills in empty text.
    if (type.contains(QLatin1String("Landmobile"), Qt::CaseInsensitive) || type.contains(QLatin1String("(Aero)"))) {
        b += other ? "Land Mobile alert settings, all regions" + kCrLf : "Land Mobile alert settings" + kCrLf;
        for (int ocean = 0; ocean < 4; ++ocean)
            b += "ocean " + QByteArray::number(ocean) + " - LES: " + toLine(les.value(ocean)) + kEtx
                 + (other ? QByteArray(regions[ocean]) : QByteArray()) + kCrLf;
    } else {
        b += other ? "Alert LES per ocean region:" + kCrLf : "Alert LES per ocean region" + kCrLf;
        // The region names are padded to 9 columns, as " (POR)" is shorter than " (AOR-W)", so
        // that the colons stay in line.
        for (int ocean = 0; ocean < 4; ++ocean)
            b += "ocean " + QByteArray::number(ocean) + (other ? QByteArray(regions[ocean]).leftJustified(9) : "")
                 + " : " + kStx + toLine(les.value(ocean)) + kEtx + kCrLf;
    }
    return b;
}

namespace {

// The natures of distress by code, as the generator names them.
const char* maritimeNature(const QString& code)
{
    static const QMap<QString, const char*> words {
        {QStringLiteral("U"), "Unspecified"},       {QStringLiteral("E"), "Explosion"},
        {QStringLiteral("F"), "Flooding"},          {QStringLiteral("C"), "Collision"},
        {QStringLiteral("G"), "Grounding"},         {QStringLiteral("L"), "Listing"},
        {QStringLiteral("S"), "Sinking"},           {QStringLiteral("D"), "Disabled and adrift"},
        {QStringLiteral("A"), "Abandoning ship"},   {QStringLiteral("R"), "Require assistance"},
        {QStringLiteral("P"), "Piracy"},
    };
    // An unknown code gives a null pointer, and the setters below use that as their check before
    // they store a code.
    return words.value(code, nullptr);
}

// One to three digits: "5" and "101" pass, empty text and "1001" don't.
bool isLesId(const QString& text)
{
    // "0" and "000" leave the choice to the transceiver.
    static const QRegularExpression id(QStringLiteral("^[0-9]{1,3}$"));
    return id.match(text).hasMatch();
}

// A generator label in 18 columns, ":" and a blank.
QByteArray generatorLine(const char* label, const QString& value)
{
    // The longest labels, "Current LES/NCS Id" and "Nature of Distress", fill the 18 columns
    // exactly.
    return QByteArray(label).leftJustified(18, ' ') + ": " + toLine(value) + kCrLf;
}

const QByteArray kIllegal = "ERROR 210: Illegal argument" + kCrLf;

} // namespace

QByteArray Transceiver::landMobileBody() const
{
    const DistressValues& d = m_scenario.distress;
    if (spread())
        return "Land mobile distress generator" + kCrLf + "Land Station number      : " + QByteArray(1, kStx)
               + toLine(d.landStation) + kEtx + " (LES)" + kCrLf + "Nature of distress, Maritime : "
               + QByteArray(1, kStx) + maritimeNature(d.nature) + kEtx + kCrLf;
    return "Land Station number      : " + QByteArray(1, kStx) + toLine(d.landStation) + kEtx + kCrLf
           + "Nature of distress, Maritime : " + QByteArray(1, kStx) + maritimeNature(d.nature) + kEtx + kCrLf;
}

// The number of values tells the two forms apart: four LES ids, one per ocean, as in
// "104,204,304,4", or a LES id, the letter n and a nature code, as in "104,n,F". Values are
// checked before anything is stored, so a refused command leaves the settings alone.
QByteArray Transceiver::setAlertSettings(const QString& values)
{
    DistressValues& d = m_scenario.distress;
    const QStringList parts = values.split(QLatin1Char(','));
    if (parts.size() == 4 && std::all_of(parts.begin(), parts.end(), isLesId)) {
        d.alertLes = parts;
        return QByteArray();
    }
    if (parts.size() == 3 && isLesId(parts[0]) && parts[1] == QLatin1String("n") && maritimeNature(parts[2])) {
        d.landStation = parts[0];
        d.nature = parts[2];
        return QByteArray();
    }
    return kIllegal;
}

// Runs the dialogue of three questions, one step per line. m_question is the number of questions
// asked: the command finds 0 and gets the first, three more lines bring the answers, and the last
// of them finds 3 and is evaluated. Echo and prompt are made here, as handle() doesn't call
// answer() for these lines.
void Transceiver::askNextQuestion(const QString& line)
{
    static const char* const questions[] = {
        "Land Station number (000 for automatic) : ",
        "Press Enter to keep the ocean region : ",
        "Nature of distress (U,E,F,C,G,L,S,D,A,R) : ",
    };
    QByteArray out = toLine(line) + kCrLf;
    // With m_question at 0 the line is the command itself, not an answer.
    if (m_question > 0)
        m_answers << line.trimmed();
    if (m_question < 3) {
        // No line end or prompt after the question, so the echo of the reply continues on the same
        // line.
        out += questions[m_question++];
        enqueue(0, out);
        return;
    }
    // Question counter and answers are cleared before the check, so the dialogue is over whether
    // the answers are accepted or refused.
    m_question = 0;
    const QStringList answers = std::exchange(m_answers, QStringList());
    DistressValues& d = m_scenario.distress;
    // The ocean region can only be kept, so its answer must be empty. P is refused here, as the
    // question doesn't offer it, though setAlertSettings() accepts it.
    if (isLesId(answers.value(0)) && answers.value(1).isEmpty() && maritimeNature(answers.value(2))
        && answers.value(2) != QLatin1String("P")) {
        d.landStation = answers.value(0);
        d.nature = answers.value(2);
        out += "Distress generator updated" + kCrLf;
    } else {
        out += kIllegal;
    }
    enqueue(0, out + kPrompt);
}

QByteArray Transceiver::generatorBody() const
{
    const DistressValues& d = m_scenario.distress;
    // An error text in the scenario takes the place of the whole report.
    if (!d.generatorError.isEmpty())
        return toLine(d.generatorError) + kCrLf;
    // Transceivers of the older software name the LES line without "Current".
    QByteArray b = kCrLf + "Parameters for Distress" + kCrLf;
    // With no LES set, the second of the ids is shown: a TDM origin starting with 1 and no list in
    // the scenario gives "102".
    const QString les = d.les.isEmpty() ? lesIds().value(1) : d.les;
    b += m_scenario.persona.q720ab ? generatorLine("LES/NCS Id", les) : generatorLine("Current LES/NCS Id", les);
    b += generatorLine("Nature of Distress", d.nature);
    b += generatorLine("Position", d.position);
    b += generatorLine("Time of Position", d.time);
    b += generatorLine("Course", d.course + QStringLiteral(" deg/true"));
    b += generatorLine("Speed", d.speed + QStringLiteral(" knots"));
    return b;
}

QByteArray Transceiver::setGenerator(const QString& values)
{
    const QStringList v = values.split(QLatin1Char(','));
    // The size is tested first, which makes the access to v[1] and to the fields up to v[13] below
    // valid. Nothing is stored before both tests have passed.
    if (v.size() != 14 || !maritimeNature(v[1]))
        return kIllegal;
    DistressValues& d = m_scenario.distress;
    // "401" and "0" leave the choice of LES to the transceiver.
    if (v[0] != QLatin1String("401") && v[0] != QLatin1String("0"))
        d.les = v[0];
    d.nature = v[1];
    // v[3] is the degrees of latitude. With this value the position, course and speed are copied
    // from the status and the time from the clock; the position, time, course and speed fields of
    // the command are ignored.
    if (v[3] == QLatin1String("127")) {
        // Always the latest GPS position.
        const StatusValues& st = m_scenario.status;
        d.position = st.position;
        d.time = clock().toString(QStringLiteral("hh:mm"));
        d.course = st.course;
        d.speed = st.speed;
    } else {
        // The command names the hemisphere before its numbers, the report after them:
        // "N,55,40,00,E,12,30,00" in v[2] to v[9] becomes "55 40 00 N 12 30 00 E", the form the
        // status uses too.
        d.position = QStringList {v[3], v[4], v[5], v[2], v[7], v[8], v[9], v[6]}.join(QLatin1Char(' '));
        d.time = v[10] + QLatin1Char(':') + v[11];
        d.course = v[12];
        d.speed = v[13];
    }
    return QByteArray();
}

// The scenario's list, split at blanks, or else four ids made up for the current ocean region.
QStringList Transceiver::lesIds() const
{
    const QString list = m_scenario.distress.lesList;
    if (!list.isEmpty())
        return list.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // The region is the first digit of the TDM origin, held within 0 to 3; text that isn't a
    // number counts as 0. "312" gives 301, 302, 304 and 305, and region 0 gives 001, 002, 004 and
    // 005 through the padding.
    const int region = qBound(0, m_scenario.status.tdmOrigin.left(1).toInt(), 3);
    QStringList ids;
    for (int station : {1, 2, 4, 5})
        ids << QString::number(region * 100 + station).rightJustified(3, QLatin1Char('0'));
    return ids;
}

QByteArray Transceiver::lesListBody() const
{
    // A list given by the scenario is printed with its own spacing; only the derived ids are
    // joined here.
    QString list = m_scenario.distress.lesList;
    if (list.isEmpty())
        list = lesIds().join(QLatin1Char(' '));
    // The transceiver then waits for an id; an empty line leaves it.
    return "Choose a LES id from this list" + QByteArray(1, kStx) + " " + kCrLf + toLine(list) + kEtx + kCrLf
           + "LES id";
}

QByteArray Transceiver::latestDistressBody() const
{
    const DistressValues& d = m_scenario.distress;
    if (spread())
        return "Distress alarm state" + kCrLf + "Latest Distress      :" + QByteArray(1, kStx) + toLine(d.latestAlert)
               + kEtx + " (last alert)" + kCrLf + "Latest Distress test :" + QByteArray(1, kStx)
               + toLine(d.latestTest) + kEtx + kCrLf;
    return "Latest Distress      :" + QByteArray(1, kStx) + toLine(d.latestAlert) + kEtx + kCrLf
           + "Latest Distress test :" + QByteArray(1, kStx) + toLine(d.latestTest) + kEtx + kCrLf;
}

QByteArray Transceiver::listingBody(const QString& pattern) const
{
    // The wildcard has to match the whole name, so "IN.*" doesn't find a name that merely contains
    // "IN." further on. Case is ignored since the stored names are in upper case.
    const QRegularExpression match(QRegularExpression::wildcardToRegularExpression(pattern),
                                   QRegularExpression::CaseInsensitiveOption);
    QByteArray b;
    int egcFiles = 0;
    qint64 egcBytes = 0;
    for (auto it = m_scenario.files.begin(); it != m_scenario.files.end(); ++it) {
        if (!match.match(it.key()).hasMatch())
            continue;
        // The scenario may list a size that differs from the stored bytes; without an entry the
        // real size is shown.
        const int size = m_scenario.listedSizes.value(it.key(), int(it.value().size()));
        const bool marked = m_scenario.markedFiles.contains(it.key());
        // An EGC file carries the time it was received, not the clock's.
        QDateTime stamp = clock();
        if (it.key().startsWith(QLatin1String("EGC."))) {
            const EgcRecord r = m_scenario.egcLog.value(it.key());
            // The log holds a two-digit year, so "24-05-17" and "08:30" are read as "2024-05-17
            // 08:30". A file without a log record gives an invalid stamp, which prints as empty
            // text.
            stamp = QDateTime::fromString(QStringLiteral("20") + r.date + QLatin1Char(' ') + r.time,
                                          QStringLiteral("yyyy-MM-dd hh:mm"));
            // Counted in all layouts, but printed only in the titled one and only when the pattern
            // itself starts with "egc"; EGC files found by "*" get no title or total. The sum is
            // of the listed sizes.
            ++egcFiles;
            egcBytes += size;
            // A marked file keeps the plain line, because the other layouts have no column for the
            // mark.
            if (!marked && m_scenario.egcLayout != EgcLayout::Plain) {
                b += egcListingLine(it.key(), size, stamp);
                continue;
            }
        }
        b += listingLine(it.key(), size, marked, stamp,
                         it.key().startsWith(QLatin1String("IN.")) && m_scenario.receiveLogLayout == QLatin1String("nameTouching"));
    }
    // A title and a total around the EGC files.
    if (m_scenario.egcLayout == EgcLayout::Titled && pattern.startsWith(QLatin1String("egc"), Qt::CaseInsensitive))
        b = "Directory of " + toLine(pattern.toUpper()) + " "
            + toLine(clock().toString(QStringLiteral("yy-MM-dd hh:mm:ss"))) + kCrLf + b + QByteArray::number(egcFiles)
            + " file(s), "
            + QByteArray::number(egcBytes) + " bytes" + kCrLf;
    return b;
}

// An EGC file's listing line in the layouts other than the plain one: the
// same five columns, "EGC", number, size, date and time.
QByteArray Transceiver::egcListingLine(const QString& name, qint64 size, const QDateTime& stamp) const
{
    // The number is what follows the first dot: "EGC.12" gives "12".
    const QByteArray number = toLine(name.mid(name.indexOf(QLatin1Char('.')) + 1));
    // The stamp was read without seconds, so they show as 00 here.
    if (m_scenario.egcLayout == EgcLayout::Wide)
        return "  egc   " + number + "  " + QByteArray::number(size).rightJustified(9, ' ') + "   "
               + toLine(stamp.toString(QStringLiteral("yyyy-MM-dd   hh:mm:ss"))) + kCrLf;
    return "EGC " + number + " " + QByteArray::number(size) + " "
           + toLine(stamp.toString(QStringLiteral("yy-MM-dd hh:mm"))) + kCrLf;
}

// Gives a stored file's text. EGC and IN files get header lines built from their records, others
// come as stored. A missing file is reported in different words for IN names than for the rest.
QByteArray Transceiver::typeBody(const QString& name) const
{
    const QString upper = name.toUpper();
    const bool received = upper.startsWith(QLatin1String("IN."));
    const auto it = m_scenario.files.constFind(upper);
    if (it == m_scenario.files.constEnd())
        return received ? "ERROR 3: File not found" + kCrLf : "File not found" + kCrLf;
    if (upper.startsWith(QLatin1String("EGC."))) {
        // Two header lines, the text, and its own line end before the prompt.
        const EgcRecord r = m_scenario.egcLog.value(upper);
        // The plain layout leaves the switch and is built by the return below it.
        switch (m_scenario.egcLayout) {
        case EgcLayout::Plain:
            break;
        case EgcLayout::Wide:
            return "egc " + toLine(upper) + "   LES " + toLine(r.les) + "   service " + toLine(r.service) + kCrLf
                   + "Received " + toLine(r.date) + " " + toLine(r.time) + ":00 UTC" + kCrLf + it.value() + kCrLf;
        case EgcLayout::Titled:
            return "EGC message " + toLine(upper) + kCrLf + "LES " + toLine(r.les) + ", received " + toLine(r.date)
                   + " at " + toLine(r.time) + kCrLf + it.value() + kCrLf;
        }
        return "EGC " + toLine(upper) + " from LES " + toLine(r.les) + kCrLf + "Received " + toLine(r.date) + " "
               + toLine(r.time) + kCrLf + it.value() + kCrLf;
    }
    // No line end is added here; answer() puts one before the prompt if the text lacks it.
    if (!received)
        return it.value();
    // A received message comes with two header lines; the text is followed
    // by its own line end before the prompt.
    const ReceivedFile r = m_scenario.receivedFiles.value(upper);
    return "Message " + toLine(upper) + " from LES " + toLine(r.les) + kCrLf + "Received " + toLine(r.time) + kCrLf
           + it.value() + kCrLf;
}

// One line per stored IN file: LES in columns 1-3, priority 8, presentation
// 10, date and time 12-26, reference 34-40, routing 45-51; the name and the
// other columns where the scenario's layout puts them.
QByteArray Transceiver::receiveLogBody() const
{
    const QString layout = m_scenario.receiveLogLayout;
    // Counted per reading, not per line, so the lines of one log share the same number.
    ++m_logReadings;
    QByteArray b;
    for (auto it = m_scenario.files.begin(); it != m_scenario.files.end(); ++it) {
        if (!it.key().startsWith(QLatin1String("IN.")))
            continue;
        const ReceivedFile r = m_scenario.receivedFiles.value(it.key());
        // Makes exactly columns 1 to 26 when priority and presentation are given: 3 for the LES, 4
        // between, the two letters with a blank after each, and 15 for the time. LES and time are
        // cut as well as padded, so a long value can't shift the columns behind it.
        const QString head = r.les.leftJustified(3, QLatin1Char(' '), true)
                             + (layout == QLatin1String("nameAfterTime") ? QStringLiteral(" RX ") : QStringLiteral("    "))
                             + r.priority.left(1) + QLatin1Char(' ') + r.presentation.left(1) + QLatin1Char(' ')
                             + r.time.leftJustified(15, QLatin1Char(' '), true);
        // Cut and padded to 7, like the routing, for the same reason.
        const QString reference = r.reference.leftJustified(7, QLatin1Char(' '), true);
        const QString routing = r.routing.leftJustified(7, QLatin1Char(' '), true);
        QString line;
        if (layout == QLatin1String("nameAfterTime")) {
            // The name in the blanks before the reference: the reference's
            // first column stays blank, so it keeps only six characters.
            line = head + QLatin1Char(' ') + it.key() + QLatin1Char(' ') + reference.left(6) + QStringLiteral("    ")
                   + routing;
            // Trailing blanks are removed in this layout, so a line with empty routing ends
            // earlier.
            while (line.endsWith(QLatin1Char(' ')))
                line.chop(1);
        } else if (layout == QLatin1String("nameTouching")) {
            // The name right against the reference, a tab in the blanks
            // before the routing, and a counter after it that moves with
            // every reading.
            line = head + QLatin1Char(' ') + it.key() + reference + QStringLiteral("\t   ") + routing
                   + QStringLiteral("  #") + QString::number(m_logReadings);
        } else if (layout == QLatin1String("nameAfterTab")) {
            line = head + QString(7, QLatin1Char(' ')) + reference + QStringLiteral("    ") + routing + QLatin1Char('\t')
                   + it.key() + QStringLiteral("  ") + QString::number(it.value().size());
        } else {
            // The default for any other layout name: 7 blanks fill columns 27 to 33, the reference
            // takes 34 to 40, 4 blanks follow and the routing starts at 45. The other layouts fill
            // the same gaps with the name or a tab, which works out for names of six characters
            // such as "IN.001".
            line = head + QString(7, QLatin1Char(' ')) + reference + QStringLiteral("    ") + routing
                   + QStringLiteral("  ") + it.key();
        }
        b += toLine(line) + kCrLf;
    }
    return b;
}

// An empty line after the echo, then one line of twelve blank-separated
// columns per stored EGC file: LES, service, priority, presentation, date,
// time, size, reference, two further numbers, routing, file name. The
// layouts other than the plain one differ in the blanks and add lines of
// their own (a title, column headings, a total).
QByteArray Transceiver::egcLogBody() const
{
    const EgcLayout layout = m_scenario.egcLayout;
    QByteArray b = kCrLf;
    if (layout == EgcLayout::Titled)
        b += "EGC log" + kCrLf + "LES Svc Pri Bit Date     Time  Size  Ref   -   - Routing File" + kCrLf;
    int logged = 0;
    for (auto it = m_scenario.files.begin(); it != m_scenario.files.end(); ++it) {
        if (!it.key().startsWith(QLatin1String("EGC.")))
            continue;
        const EgcRecord r = m_scenario.egcLog.value(it.key());
        // Such a file is still shown by "ls" and can be typed; it is only left out of the log and
        // its total.
        if (!r.inLog)
            continue;
        ++logged;
        // The log gives the real length, not the listed size that "ls" may show instead.
        const QString size = QString::number(it.value().size());
        if (layout == EgcLayout::Wide) {
            // Wide columns, and the routing padded far from the name.
            const QString line = QStringLiteral("  ")
                                 + QStringList {r.les,  r.service.rightJustified(2, QLatin1Char(' ')),
                                                r.priority, r.bits, r.date, r.time,
                                                size.rightJustified(7, QLatin1Char(' ')),
                                                r.reference.rightJustified(6, QLatin1Char(' ')),
                                                QStringLiteral("0"), QStringLiteral("0"),
                                                r.routing.leftJustified(12, QLatin1Char(' ')) + QStringLiteral("  ")
                                                    + it.key()}
                                       .join(QStringLiteral("   "));
            b += toLine(line) + kCrLf;
            continue;
        }
        if (layout == EgcLayout::Titled) {
            // Single blanks, and blanks after the name.
            b += toLine(QStringList {r.les, r.service, r.priority, r.bits, r.date, r.time, size, r.reference,
                                     QStringLiteral("0"), QStringLiteral("0"), r.routing, it.key()}
                            .join(QLatin1Char(' ')))
                 + "   " + kCrLf;
            continue;
        }
        // Padding keeps the usual values aligned, but longer ones widen the line. There are twelve
        // columns only as long as the values are neither empty nor contain blanks themselves.
        const QString line = QStringList {r.les.rightJustified(3, QLatin1Char(' ')),
                                          r.service.rightJustified(2, QLatin1Char(' ')),
                                          r.priority,
                                          r.bits,
                                          r.date,
                                          r.time,
                                          QString::number(it.value().size()).rightJustified(5, QLatin1Char(' ')),
                                          r.reference.rightJustified(5, QLatin1Char(' ')),
                                          QStringLiteral("0"),
                                          QStringLiteral("0"),
                                          r.routing.leftJustified(4, QLatin1Char(' ')),
                                          it.key()}
                                 .join(QLatin1Char(' '));
        b += toLine(line) + kCrLf;
    }
    if (layout == EgcLayout::Titled)
        b += QByteArray::number(logged) + " EGC(s) logged" + kCrLf;
    return b;
}

QByteArray Transceiver::printBody(const QString& name)
{
    const auto file = m_scenario.files.constFind(name.toUpper());
    if (file == m_scenario.files.constEnd())
        return "File not found" + kCrLf;
    // The printed text goes out as a note and not to the line. Name and text are passed in one
    // arg() call, so a "%1" or "%2" inside them isn't taken for a placeholder.
    emit note(QStringLiteral("printed %1: %2").arg(name.toUpper(), QString::fromLatin1(file.value())));
    return QByteArray();
}

QByteArray Transceiver::deleteBody(const QString& name)
{
    // remove() tells how many entries went, so deleting and checking that the file existed are one
    // step.
    if (m_scenario.files.remove(name.toUpper()) == 0)
        return "File not found" + kCrLf;
    // Without this a later file of the same name could be listed as marked. The log records stay,
    // but since the logs go through the stored files, the deleted one no longer appears there.
    m_scenario.markedFiles.remove(name.toUpper());
    emit note(QStringLiteral("deleted %1").arg(name.toUpper()));
    return QByteArray();
}

} // namespace sim
