// Conversations of the whole program side of the link (pump, reply dispatch,
// inbox, EGC and upload chains) with a modelled transceiver, on the fake
// serial line and the fake clock. A seeded random choice puts the few events
// that broke hand-written cases again and again at random points: the
// transceiver restarting, a pause longer than the silence limit, the port
// reopened, bytes lost on the line, odd echo ends, a late "tr" echo, messages
// arriving and messages queued to send; and, rarer, drawn from a generator
// of their own so that a seed without them keeps its conversation, other
// text before an echo, an answer that starts late and a line the transceiver
// never answers. KESTROVA_LINE_FAULTS adds the other faults of a real line
// (LineFaults.h: bytes replaced, several runs lost, noise, short stops, bytes
// of an upload missed), from a generator of their own again; unset, nothing
// of them is drawn. After each conversation a few properties must hold
// whatever happened:
//  - every stored copy is the transceiver's file byte for byte, or a copy of
//    it as it reached the program whole, its text at the file's size with
//    bytes the line changed inside it: no byte tells that one from the file;
//  - no "del" goes out before a true copy (in that sense) is stored;
//  - no file is stored twice;
//  - each sent item ends in a state the transceiver's truth allows
//    (kSentItemCases: "MES Cleared" only when a restart found it in transit
//    or the program cannot know, never a delivery for a message never
//    transmitted) and shows no reference but its own, or its own as the
//    last notice about it that reached the program brought it, characters
//    replaced in place (no later notice told it otherwise);
//  - no message is transmitted twice;
//  - the transceiver transmits only files uploaded as the operator meant
//    them (the text given to the send), and keeps no file made of the
//    program's later lines;
//  - no EGC stays "Unk" once a whole log named it, and every urgent or
//    distress EGC stored raised its alarm once, and no other did;
//  - every stored message's index line holds its own priority, time and
//    reference as the receive log printed them (in whichever of its layouts),
//    or the log fields of its own line as it reached the program damaged
//    alike in two readings of the log; and each urgent or distress message
//    raised its alarm once, before it was stored, and no other did;
//  - a bounded number of lines per poll, and the conversation ends with
//    everything fetched and the link idle (no hang).
// A failing seed is printed with the end of its transcript; it goes into
// kOnceFailed below so that it stays a row. KESTROVA_TRANSCRIPT_CHARS=n
// prints more of the transcript, KESTROVA_DEBUG_POLL=1 adds the session's
// transfer flags at each poll and each change of a sent item's status.
#include "LineFaults.h"
#include "LinkFixture.h"
#include "ReadingComparison.h"

#include "core/Definitions.h"
#include "core/FileHandling.h"
#include "core/FileHandling_DataFolders.h"
#include "link/Comm.h"
#include "link/LinkSessionHandlers.h"
#include "link/ReplyDispatch.h"
#include "link/ReplyEcho.h"
#include "messaging/CTransmission.h"
#include "messaging/IspTable.h"
#include "messaging/MessagingHandlers.h"
#include "messaging/SentItemsStore.h"
#include "safety/CEGC.h"
#include "safety/SafetyHandlers.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <deque>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <vector>

namespace {

using link_testing::LinkTest;

const QByteArray kCrLf("\r\n");
const QByteArray kPrompt(": ");
const QByteArray kNotice("Starting application program.");

// Longer than the link's silence limit (4 s).
constexpr qint64 kLongPauseMinMs = 4500;
constexpr qint64 kLongPauseMaxMs = 7000;
constexpr qint64 kPollMs = 10000;
// Stands in what the program wrote for the bytes lost there.
constexpr char kGap = '\x01';
// The transceiver gives an upload up 10 s after the last byte it had.
constexpr qint64 kUploadTimeoutMs = 10000;
// The events happen in the first part; the rest lets every chain finish.
constexpr qint64 kEventfulMs = 120000;
constexpr qint64 kSettleMs = 200000;
// More lines than this in one poll's 10 s is a runaway loop.
constexpr int kMaxLinesPerPoll = 60;

// What went over the line and what happened, for the failure message.
class Transcript {
public:
    explicit Transcript(const testing_support::FakeClock& clock)
        : m_clock(clock)
    {
    }
    void add(const char* what, const QByteArray& bytes)
    {
        QByteArray shown;
        for (const char c : bytes) {
            if (c == '\r')
                shown += "\\r";
            else if (c == '\n')
                shown += "\\n";
            else if (uchar(c) < 32 || uchar(c) > 126)
                shown += "\\x" + QByteArray::number(uchar(c), 16);
            else
                shown += c;
        }
        m_text += QByteArray::number(m_clock.monotonicMs()) + ' ' + what + ' ' + shown + '\n';
    }
    void note(const QByteArray& text) { add("#", text); }
    // The end of the transcript; KESTROVA_TRANSCRIPT_CHARS asks for more.
    std::string tail() const
    {
        bool ok = false;
        const int wanted = qEnvironmentVariableIntValue("KESTROVA_TRANSCRIPT_CHARS", &ok);
        return m_text.right(ok ? wanted : 4000).toStdString();
    }

private:
    const testing_support::FakeClock& m_clock;
    QByteArray m_text;
};

struct Piece {
    Piece(qint64 due, const QByteArray& b, bool isNotice = false)
        : dueMs(due)
        , bytes(b)
        , notice(isNotice)
    {
    }
    qint64 dueMs;
    QByteArray bytes;
    bool notice; // a restart notice: never lost
    // Set on an answer's last piece: the sent items whose notices it carries,
    // the "Unk" EGCs a whole log names.
    QStringList carried;
    QStringList unkNamed;
    // The send whose "tx" echo this piece carries (some of it).
    QString txEcho;
    // The reading of the receive log ("st -r" answer) it carries, or -1.
    int logReading = -1;
    // With the line's other faults on: a part of a restart notice stops split,
    // the whole notice and whether a part goes before this one; the stretches
    // of the ledger that end in it (offset in it, entry).
    QByteArray wholeNotice;
    bool noticeRest = false;
    std::vector<std::pair<qsizetype, size_t>> ledgerEnding;
};

// A notice about one sent item and where its bytes stand in an answer.
struct CarriedNotice {
    QString name; // the program's file name, upper case
    qsizetype from = 0;
    qsizetype to = 0;
    // It names its send behind a send line the program cannot know taken,
    // which was not: had that one been taken, its name would come first.
    bool namedBehindUntaken = false;
    // Each notice in it and what the sent item shows of it: the file name a
    // naming notice gives, the reference number of a delivery or a
    // confirmation (for the line's other faults).
    struct Shown {
        qsizetype from, to, fieldFrom, fieldTo;
    };
    std::vector<Shown> shown = {};
};

// A received message or EGC on the transceiver.
struct Received {
    QByteArray text;
    int priority = 0;
    QString reference;
    QString minute;   // "09:05"
    bool inLog = true; // the EGC log names it already
};

// One message the program queued to send, as the transceiver saw it.
struct Outgoing {
    QString name; // "26121401.out"
    // What the operator meant to send: the address line, a blank line and
    // the subject line the send was given, then its text.
    QByteArray meant;
    bool uploadStarted = false;
    bool txAccepted = false;
    bool finished = false;  // delivered, and confirmed when asked
    bool confirm = false;   // its "tx" line asked for a confirmation
    int transmissions = 0;
    QStringList references; // "OUT.nnn" and the reference number it was given
    bool noticeLost = false;   // bytes of a notice about it were lost (or changed) on the line
    // A copy that lost bytes went on with text of its own that reads as the
    // restart notice while it was under way: the program cannot tell that
    // from a restart that cut the copy.
    bool restartForgeable = false;
    bool sendGarbled = false;  // its "tx" line lost bytes on the way
    bool mustClear = false;    // in transit at a restart
    // In transit at a restart that cut a copy where the copy's own text
    // holds the restart notice: what came reads as that text, and nothing
    // tells the genuine notice from it.
    bool restartReadAsText = false;
    // At a restart its upload or "tx" line was under way and not taken yet;
    // a later transmission ends that doubt.
    bool mayClear = false;
    // Finished, but a notice that would have told so was lost before a
    // restart: the program may still have had it in transit.
    bool lostBeforeRestart = false;
    // A notice query went unanswered while it waited to be named, and a
    // later "tx" line got no whole echo before its name came: to the
    // program the query's answer may have named it and been lost, and the
    // name that came may be the later send's. It cannot tell whose it is;
    // nor where send lines it cannot know taken went out before and after
    // this one's, some taken and some not (its name fits either place); nor
    // where one not taken went out before it and the answer naming it lost
    // its close (how many it named no longer tells).
    bool namingInDoubt = false;
};

// The transceiver: reads what the program writes, answers each line with its
// echo, its answer and the prompt, as the simulator does, and is told by the
// test where to go wrong.
class ModelTransceiver {
public:
    ModelTransceiver(testing_support::FakeClock& clock, testing_support::FakeSerialDevice& port, std::mt19937& rng,
                     unsigned seed, Transcript& transcript, line_faults::Kinds lineFaults = {})
        : m_clock(clock)
        , m_port(port)
        , m_rng(rng)
        , m_extra(seed * 7919 + 1)
        , m_wire(lineFaults, seed)
        , m_log(transcript)
    {
    }

    // ---- The test's side ----

    // How often the rare events of the second generator happen: in about
    // one conversation of three each, a few times in it.
    void drawRareOdds()
    {
        odds.strayBeforeEcho = chanceExtra(0.3) ? 0.01 * pickExtra(1, 3) : 0;
        odds.lateAnswer = chanceExtra(0.3) ? 0.01 * pickExtra(1, 3) : 0;
        odds.unanswered = chanceExtra(0.3) ? 0.01 * pickExtra(1, 2) : 0;
    }

    // The line's other faults (KESTROVA_LINE_FAULTS), from their own generator.
    line_faults::Line& wire() { return m_wire; }

    // Bytes due by now go onto the line.
    void deliver()
    {
        const qint64 now = m_clock.monotonicMs();
        if (m_upload && now >= m_upload->deadlineMs) {
            const Upload lost = std::move(*m_upload);
            m_upload.reset();
            m_log.note("upload of " + lost.name.toLatin1() + " given up");
            answerBody("Upload timed out: " + QByteArray::number(lost.data.size()) + " of "
                           + QByteArray::number(lost.length) + " bytes received" + kCrLf + kPrompt,
                       kAllEvents);
        }
        while (!m_out.empty() && m_out.front().dueMs <= now) {
            Piece p = std::move(m_out.front());
            m_out.pop_front();
            for (const QString& n : std::as_const(p.unkNamed))
                unkNamedByWholeLog.insert(n);
            if (p.bytes.isEmpty())
                continue;
            m_port.inject(p.bytes);
            m_injected.push_back({p.logReading, p.bytes.size(), !p.wholeNotice.isEmpty(), p.ledgerEnding});
            if (p.logReading >= 0)
                m_logReadings[size_t(p.logReading)].arrived += p.bytes;
            for (const auto& [offset, entry] : p.ledgerEnding)
                m_ledger.reached(entry);
            m_log.add("<", p.bytes);
        }
    }
    // The test emptied the port unread: the last `count` bytes that went
    // onto the line never reached the program.
    void unread(qsizetype count)
    {
        while (count > 0 && !m_injected.empty()) {
            Injected& last = m_injected.back();
            qsizetype& size = last.size;
            const qsizetype n = std::min(count, size);
            if (last.logReading >= 0)
                m_logReadings[size_t(last.logReading)].arrived.chop(n);
            for (const auto& [offset, entry] : last.ledgerEnding)
                if (offset >= size - n)
                    m_ledger.unread(entry);
            size -= n;
            count -= n;
            if (size == 0)
                m_injected.pop_back();
        }
    }
    // The test put bytes onto the line itself.
    void injectedByTest(qsizetype count) { m_injected.push_back({-1, count, false, {}}); }
    // Whether the last `count` bytes that went onto the line hold a part of
    // a restart notice stops split (KESTROVA_LINE_FAULTS).
    bool unreadHoldsPartOfANotice(qsizetype count) const
    {
        for (auto it = m_injected.rbegin(); count > 0 && it != m_injected.rend(); ++it) {
            if (it->noticePart)
                return true;
            count -= it->size;
        }
        return false;
    }
    bool outputPending() const { return !m_out.empty(); }
    bool uploadPending() const { return m_upload.has_value(); }

    void read(const QByteArray& written)
    {
        if (written.isEmpty())
            return;
        m_log.add(">", written);
        if (written.startsWith("tx "))
            m_sendLines.push_back({QString::fromLatin1(written.split(' ').value(1)).toUpper()});
        QByteArray bytes = written;
        if (!m_upload && bytes.size() > 2 && chance(odds.loseWritten)) {
            const int at = pick(0, int(bytes.size()) - 1);
            const int count = pick(1, std::min(12, int(bytes.size()) - at));
            m_log.note("lost " + QByteArray::number(count) + " written bytes at " + QByteArray::number(at));
            // A notice query lost whole with its line end: never read, so
            // never answered, as one left unanswered.
            if (const qsizetype query = bytes.indexOf("st -l\r\n"); query >= at && query + 7 <= at + count)
                noticeQueryUnanswered();
            // A "tx" line that lost bytes: whatever its echo shows, the
            // program cannot know whether the transceiver took it.
            if (const qsizetype tx = bytes.indexOf("tx "); tx >= 0 && tx < at + count && bytes.indexOf('\n', tx) >= at) {
                ++m_sendsInDoubt;
                if (!m_sendLines.empty())
                    m_sendLines.back().doubtful = true;
            }
            // Where they were, for the line that lost them.
            bytes.replace(at, count, QByteArray(1, kGap));
        }
        for (qsizetype i = 0; i < bytes.size();) {
            if (m_clock.monotonicMs() < m_restartingUntil) {
                ++i; // a restarting transceiver reads nothing
                continue;
            }
            if (bytes[i] == kGap) {
                m_lineDamaged = !m_upload;
                ++i;
                continue;
            }
            if (m_upload) {
                // A byte of the text the transceiver missed (KESTROVA_LINE_FAULTS).
                if (m_upload->misses.missesNext(m_upload->data.size())) {
                    m_log.note("missed byte \"" + bytes.mid(i++, 1) + "\" of the upload of " + m_upload->name.toLatin1());
                    continue;
                }
                const qsizetype take = m_upload->misses.takenBefore(
                    m_upload->data.size(), qMin<qsizetype>(m_upload->length - m_upload->data.size(), bytes.size() - i));
                const qsizetype gap = bytes.indexOf(kGap, i);
                const qsizetype upTo = gap >= 0 && gap < i + take ? gap - i : take;
                m_upload->data += bytes.mid(i, upTo);
                m_upload->deadlineMs = m_clock.monotonicMs() + kUploadTimeoutMs;
                i += upTo;
                if (m_upload->data.size() == m_upload->length)
                    finishUpload();
                continue;
            }
            const char c = bytes[i++];
            if (m_swallowLf) {
                m_swallowLf = false;
                if (c == '\n')
                    continue;
            }
            if (c == '\r' || c == '\n') {
                const QByteArray line = std::exchange(m_line, QByteArray());
                m_swallowLf = c == '\r';
                lineComplete(line);
                continue;
            }
            m_line += c;
        }
    }

    void addInFile(const QByteArray& text, int priority)
    {
        const QString name = QStringLiteral("IN.%1").arg(++m_inNumber, 3, 10, QLatin1Char('0'));
        Received r;
        r.text = text;
        r.priority = priority;
        r.reference = QString::number(7000000 + m_inNumber * 13);
        r.minute = QStringLiteral("09:%1").arg(m_inNumber % 60, 2, 10, QLatin1Char('0'));
        m_files[name] = text;
        m_received[name] = r;
        m_log.note("arrives " + name.toLatin1() + " priority " + QByteArray::number(priority));
    }
    void addEgcFile(const QByteArray& text, int priority, bool logLater)
    {
        const QString name = QStringLiteral("EGC.%1").arg(++m_egcNumber, 3, 10, QLatin1Char('0'));
        Received r;
        r.text = text;
        r.priority = priority;
        r.reference = QString::number(300 + m_egcNumber);
        r.minute = QStringLiteral("10:%1").arg(m_egcNumber % 60, 2, 10, QLatin1Char('0'));
        r.inLog = !logLater;
        m_files[name] = text;
        m_received[name] = r;
        m_egcLogOrder.push_back(name);
        m_log.note("arrives " + name.toLatin1() + " priority " + QByteArray::number(priority)
                   + (logLater ? " (logged later)" : ""));
    }
    void addOutgoing(const QString& name, const QByteArray& meant)
    {
        Outgoing o;
        o.name = name;
        o.meant = meant;
        m_outgoing[name.toUpper()] = o;
    }

    // The transceiver restarts now: what it was still saying is cut (a part
    // of it may have gone out), it forgets the upload it was taking and its
    // transmissions; its files stay. Its notice follows.
    void restartNow(bool withPrompt)
    {
        const qint64 now = m_clock.monotonicMs();
        touchAll(true);
        bool cutAtItsOwnNotice = false;
        if (!m_out.empty()) {
            QByteArray rest;
            for (const Piece& p : m_out)
                if (!p.notice)
                    rest += p.bytes;
            Piece first = std::move(m_out.front());
            m_out.clear();
            const qsizetype cut = pick(0, int(first.bytes.size()));
            first.bytes.truncate(cut);
            std::erase_if(first.ledgerEnding, [&](const auto& e) { return e.first >= cut; });
            // Cut inside, or right before, the notice's words in the text on
            // its way: as with a restart inside an answer, those words and
            // the notice read alike.
            const qsizetype own = rest.indexOf(kNotice, std::max<qsizetype>(0, cut - kNotice.size() + 1));
            cutAtItsOwnNotice = !first.notice && own >= 0 && own <= cut;
            first.dueMs = now;
            m_out.push_back(first);
        }
        restartEffects(now);
        if (cutAtItsOwnNotice) {
            for (auto& [n, o] : m_outgoing)
                if (o.mustClear && !o.finished)
                    o.restartReadAsText = true;
        }
        sendNotice(now + pick(0, 200), kNotice + kCrLf + (withPrompt ? kPrompt : QByteArray()));
    }
    // A restart notice goes out at `due`: until all of it is out the
    // transceiver reads nothing. Stops may split it (KESTROVA_LINE_FAULTS).
    void sendNotice(qint64 due, const QByteArray& notice)
    {
        const std::vector<line_faults::Stop> stops = m_wire.noticeStops(notice.size());
        for (size_t i = 0, at = 0; i <= stops.size(); ++i) {
            const qsizetype end = i < stops.size() ? stops[i].before : notice.size();
            m_out.push_back(Piece {due, notice.mid(qsizetype(at), end - qsizetype(at)), true});
            m_out.back().wholeNotice = stops.empty() ? QByteArray() : notice;
            m_out.back().noticeRest = at > 0;
            if (i < stops.size()) {
                m_log.note("stop of " + QByteArray::number(stops[i].ms) + " ms inside the restart notice");
                due += stops[i].ms;
            }
            at = size_t(end);
        }
        m_restartingUntil = m_out.back().dueMs;
    }

    // The port is opened again: what was on its way is lost, but for a
    // restart notice (true then).
    bool dropInFlight()
    {
        touchAll(true);
        if (!m_out.empty()) {
            for (const Piece& p : m_out) {
                if (p.notice) {
                    // A restart's notice still comes: move it to now. One a
                    // stop split comes whole, some of it perhaps again.
                    Piece keep = p;
                    if (!keep.wholeNotice.isEmpty())
                        keep.bytes = keep.wholeNotice;
                    m_out.clear();
                    keep.dueMs = m_clock.monotonicMs() + 100;
                    m_out.push_back(keep);
                    return true;
                }
            }
            m_log.note("in flight lost: " + QByteArray::number(m_out.size()) + " pieces");
            // A "tx" echo that never came whole: the program cannot tell
            // whether the transceiver took the line.
            for (const Piece& p : m_out)
                if (!p.txEcho.isEmpty())
                    sendInDoubt(p.txEcho);
            m_out.clear();
        }
        return false;
    }
    // The program closed and opened the port itself while the transceiver
    // still had something to say: the program cannot tell whether any of it
    // came while the port was closed, so the notices on their way may count
    // as lost.
    void portReopenedByProgram()
    {
        if (m_out.empty())
            return;
        m_log.note("port reopened by the program");
        touchAll(true);
    }
    // Everything still to say waits `ms` more.
    void holdOutput(qint64 ms)
    {
        // The rest of a restart notice stops split, some of it out already,
        // goes on as it was: stops inside a notice are short ones.
        auto held = m_out.begin();
        while (held != m_out.end() && held->noticeRest)
            ++held;
        for (auto p = held; p != m_out.end(); ++p) {
            p->dueMs += ms;
            // A restart's notice held back is a restart still under way:
            // the transceiver reads nothing until it has printed it.
            if (p->notice)
                m_restartingUntil = std::max(m_restartingUntil, p->dueMs);
        }
        // A stop loses nothing: the notices still come whole.
        touchAll(false);
    }

    // The chance of each event in each answer (0 while the test settles).
    struct Odds {
        double restart = 0, pause = 0, lose = 0, loseWritten = 0, oddEcho = 0, lateEcho = 0, veryLateEcho = 0;
        // Drawn from their own generator (see m_extra): other text before an
        // echo, an answer to a line other than "tr" that starts late, a line
        // the transceiver never took (no echo, no answer).
        double strayBeforeEcho = 0, lateAnswer = 0, unanswered = 0;
    } odds;
    // A transceiver that ends every echo its own way, settled or not.
    QByteArray fixedEchoEnd;
    // How its receive log lays out what the columns leave open (0-2).
    int logLayout = 0;
    // How this transceiver lays out its EGC listing and log beyond the
    // columns it is bound to (egcListing, egcLog): 0 plain, 1 wide, 2 titled.
    int egcLayout = 0;

    // ---- What the properties look at ----
    std::map<QString, QByteArray> m_files;       // on the transceiver now
    std::map<QString, Received> m_received;       // every IN and EGC file ever
    std::map<QString, Outgoing> m_outgoing;       // by upper-case name
    std::set<QString> unkNamedByWholeLog;          // "Unk" when a whole log named it
    std::set<QString> strayUploads;                // files not as the program meant them
    QStringList violations;
    int linesThisPoll = 0;
    int maxLinesPerPoll = 0;
    int restarts = 0;

    // Data folders of the program, for the checks at "del" and "st -e".
    QString inboxDir;
    QString egcDir;
    QString sentDir;

private:
    struct Upload {
        QString name;
        qsizetype length;
        QByteArray data;
        qint64 deadlineMs; // given up 10 s after its echo or its last byte
        line_faults::Misses misses = {};
    };
    struct Transmission {
        QString file;  // "OUT.001"
        QString name;  // the program's name, upper case
        QString reference;
        bool confirm = false;
        int stage = 0; // 0 accepted, 1 taken over, 2 delivered
        // m_sendsInDoubt when a notice query first went unanswered while
        // this one waited for its name (-1: none did).
        int sendsInDoubtAtQuery = -1;
        // m_sendsInDoubt when a copy whose text ends in the restart notice's
        // words first went out while this one waited for its name (-1: none
        // did).
        int sendsInDoubtAtCopy = -1;
    };
    // "tx" lines the program cannot know were taken (no whole echo, or left
    // unanswered), counted as they happen.
    int m_sendsInDoubt = 0;
    void sendInDoubt(const QString& name)
    {
        ++m_sendsInDoubt;
        if (m_outgoing.count(name))
            m_outgoing[name].sendGarbled = true;
        if (SendLine* send = sendLineOf(name))
            send->doubtful = true;
    }
    // The "tx" lines written since the last answer to "st -l" (or restart),
    // in order: those the transceiver took are named in the next answer.
    struct SendLine {
        QString name;
        bool doubtful = false; // the program cannot know whether it was taken
        bool taken = false;
    };
    std::vector<SendLine> m_sendLines;
    SendLine* sendLineOf(const QString& name)
    {
        for (auto it = m_sendLines.rbegin(); it != m_sendLines.rend(); ++it)
            if (it->name == name)
                return &*it;
        return nullptr;
    }
    // Sends whose taking the program cannot know went out both before and
    // after the one of `name`, and some of them were taken, some not: the
    // naming notices the answer holds fit the sends taken either way, and
    // this one's name stands at a different place in each.
    bool namedAmongSendsInDoubt(const QString& name) const
    {
        const auto at = std::find_if(m_sendLines.cbegin(), m_sendLines.cend(),
                                     [&](const SendLine& l) { return l.name == name && l.taken; });
        if (at == m_sendLines.cend())
            return false;
        const auto doubtful = [](const SendLine& l) { return l.doubtful; };
        return std::any_of(m_sendLines.cbegin(), at, doubtful) && std::any_of(at + 1, m_sendLines.cend(), doubtful)
            && std::any_of(m_sendLines.cbegin(), m_sendLines.cend(),
                           [](const SendLine& l) { return l.doubtful && l.taken; })
            && std::any_of(m_sendLines.cbegin(), m_sendLines.cend(),
                           [](const SendLine& l) { return l.doubtful && !l.taken; });
    }

    // A send line the program cannot know taken, and not taken, went out
    // before the one of `name` since the last answer: taken, it would have
    // been named first, and this one's notice would follow it.
    bool namedBehindUntaken(const QString& name) const
    {
        const auto at = std::find_if(m_sendLines.cbegin(), m_sendLines.cend(),
                                     [&](const SendLine& l) { return l.name == name && l.taken; });
        return at != m_sendLines.cend()
            && std::any_of(m_sendLines.cbegin(), at, [](const SendLine& l) { return l.doubtful && !l.taken; });
    }

    // The transceiver never answers a notice query: a send still waiting
    // for its name may have been named in an answer lost on the way, to the
    // program.
    void noticeQueryUnanswered()
    {
        for (Transmission& t : m_queue)
            if (t.stage == 0 && t.sendsInDoubtAtQuery < 0)
                t.sendsInDoubtAtQuery = m_sendsInDoubt;
    }

    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_rng); }
    bool chance(double p) { return p > 0 && std::uniform_real_distribution<double>(0, 1)(m_rng) < p; }
    // The rare events added later draw from their own generator: where none
    // happens, the main one draws as before and a seed keeps the
    // conversation it had.
    int pickExtra(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_extra); }
    bool chanceExtra(double p) { return p > 0 && std::uniform_real_distribution<double>(0, 1)(m_extra) < p; }

    // Now and then other text before an echo: line noise, or a stray line.
    QByteArray strayText()
    {
        if (!chanceExtra(odds.strayBeforeEcho))
            return {};
        static const QByteArray texts[] = {QByteArray(1, '\0'), "\xff\xfe", "~", "#+", "\x7f", "\r\n", "NCS 344 in view" + kCrLf};
        const QByteArray t = texts[pickExtra(0, 6)];
        m_log.note("other text before the echo");
        return t;
    }
    void violation(const QString& text)
    {
        violations << QStringLiteral("at %1 ms: %2").arg(m_clock.monotonicMs()).arg(text);
        m_log.note("VIOLATION " + text.toLatin1());
    }

    // What is still on its way is no longer sure to arrive whole; `lost`
    // when its bytes may be lost (not only held back).
    void touchAll(bool lost)
    {
        for (auto p = m_out.begin(); p != m_out.end(); ++p) {
            // A restart notice still on its way behind the lost notice reaches
            // the program first: to it, the notice was lost before a restart.
            const bool restartBehind = std::any_of(p + 1, m_out.end(), [](const Piece& q) { return q.notice; });
            for (const QString& name : std::as_const(p->carried))
                if (lost && m_outgoing.count(name)) {
                    Outgoing& o = m_outgoing[name];
                    o.noticeLost = true;
                    if (restartBehind && o.finished)
                        o.lostBeforeRestart = true;
                }
            p->unkNamed.clear();
        }
    }

    void restartEffects(qint64 now)
    {
        ++restarts;
        m_log.note("RESTART");
        if (m_upload)
            m_log.note("upload of " + m_upload->name.toLatin1() + " forgotten");
        m_upload.reset();
        m_line.clear();
        m_swallowLf = false;
        for (auto& [name, o] : m_outgoing) {
            if (o.txAccepted && !o.finished)
                o.mustClear = true;
            else if (o.uploadStarted && !o.finished)
                o.mayClear = true;
            else if (o.finished && (o.noticeLost || o.sendGarbled || o.namingInDoubt))
                o.lostBeforeRestart = true;
        }
        m_queue.clear();
        m_sendLines.clear();
        touchAll(true);
        Q_UNUSED(now);
    }

    void lineComplete(const QByteArray& bytes)
    {
        const QString line = QString::fromLatin1(bytes);
        m_thisLineDamaged = std::exchange(m_lineDamaged, false);
        ++linesThisPoll;
        maxLinesPerPoll = std::max(maxLinesPerPoll, linesThisPoll);
        if (chanceExtra(odds.unanswered)) {
            m_log.note("line left unanswered");
            m_swallowLf = false;
            if (line.startsWith(QLatin1String("tx "))) {
                ++m_sendsInDoubt;
                if (SendLine* send = sendLineOf(line.split(QLatin1Char(' ')).value(1).toUpper()))
                    send->doubtful = true;
            }
            if (line.trimmed() == QLatin1String("st -l"))
                noticeQueryUnanswered();
            return;
        }
        if (line.startsWith(QLatin1String("tr "))) {
            m_swallowLf = false;
            startUpload(line);
            return;
        }
        handle(line);
    }

    QByteArray echoEnd()
    {
        if (!fixedEchoEnd.isEmpty())
            return fixedEchoEnd;
        if (!chance(odds.oddEcho))
            return kCrLf;
        static const QByteArray ends[] = {"\r", "\r\r\n", "  \r\n", " \r\n"};
        return ends[pick(0, 3)];
    }

    void startUpload(const QString& line)
    {
        const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        bool ok = false;
        const qint64 length = words.size() >= 3 ? words.last().toLongLong(&ok) : -1;
        if (!ok || length <= 0) {
            answer(line, "Invalid upload length" + kCrLf, kNoEvents);
            return;
        }
        const QString name = words[1].toUpper();
        if (m_outgoing.count(name))
            m_outgoing[name].uploadStarted = true;
        qint64 delay = pick(20, 300);
        if (chance(odds.veryLateEcho))
            delay = pick(15500, 20000);
        else if (chance(odds.lateEcho))
            delay = pick(1000, 7000);
        if (delay > 1000)
            m_log.note("echo of the tr line " + QByteArray::number(delay) + " ms late");
        schedule(strayText() + bytes(line) + echoEnd(), delay);
        m_upload = Upload {name, length, {}, m_out.back().dueMs + kUploadTimeoutMs};
        m_upload->misses = m_wire.uploadMisses(length);
    }

    void finishUpload()
    {
        Upload done = std::move(*m_upload);
        m_upload.reset();
        m_files[done.name] = done.data;
        m_log.note("stored " + done.name.toLatin1());
        if (!uploadedAsMeant(done.name, done.data)) {
            m_log.note(done.name.toLatin1() + " is not the message");
            strayUploads.insert(done.name);
        }
        // The answer is an answer like any other: it may be cut.
        answerBody(QByteArray::number(done.data.size()) + " bytes received" + kCrLf + kPrompt, kAllEvents);
    }

    static QByteArray bytes(const QString& text) { return text.toLatin1(); }

    enum Events { kNoEvents, kAllEvents };

    // The echo, the body and the prompt, with this answer's events.
    void answer(const QString& line, const QByteArray& body, Events events, bool prompt = true)
    {
        QByteArray whole = bytes(line) + echoEnd() + body;
        if (prompt) {
            if (!whole.endsWith(kCrLf))
                whole += kCrLf;
            whole += kPrompt;
        }
        answerBody(whole, events);
    }

    // Sends `whole`, perhaps cut by a restart, paused or with bytes lost;
    // true when it went out untouched. `carried` and `unkNamed` go with its
    // last piece.
    bool answerBody(QByteArray whole, Events events, const std::vector<CarriedNotice>& carried = {},
                    const QStringList& unkNamed = {}, qsizetype echoLength = 0, qint64 lateMs = 0)
    {
        bool touched = false;
        std::optional<qsizetype> restartAt;
        qsizetype pauseAt = -1;
        qint64 pauseMs = 0;
        qsizetype lostAt = -1;
        qsizetype lostCount = 0;
        if (events == kAllEvents) {
            if (chance(odds.restart)) {
                // Often inside the echo, where a cut is easiest to misread.
                restartAt = chance(0.3) ? pick(0, int(echoLength)) : pick(0, int(whole.size()));
                touched = true;
            }
            if (chance(odds.lose) && whole.size() > 2) {
                const int at = pick(0, int(whole.size()) - 1);
                const int count = pick(1, std::min(12, int(whole.size()) - at));
                m_log.note("lost " + QByteArray::number(count) + " bytes at " + QByteArray::number(at));
                whole.remove(at, count);
                lostAt = at;
                lostCount = count;
                touched = true;
                for (const CarriedNotice& c : carried)
                    if (at < c.to && at + count > c.from && m_outgoing.count(c.name))
                        m_outgoing[c.name].noticeLost = true;
                if (!carried.empty() && at <= carried.back().to && at + count > carried.back().to - 2)
                    closeOfNoticesDamaged(carried);
                // The echo of a "tx" line that lost bytes: the program cannot
                // tell whether it was this line's.
                if (at < echoLength && !m_answeringTx.isEmpty())
                    sendInDoubt(m_answeringTx);
                // A copy that lost bytes and runs on into its own notice
                // words reads as a restart; so does one whose loss ends its
                // own notice words at a line end ("program.x" CR LF lost its
                // "x"): a restart right before the words prints the same
                // bytes.
                const qsizetype wordsBefore = whole.lastIndexOf(kNotice, at);
                const bool wordsEndAtLoss = wordsBefore >= 0 && wordsBefore + kNotice.size() == at
                    && at < whole.size() && (whole.at(at) == '\r' || whole.at(at) == '\n');
                if (whole.indexOf(kNotice, at > 0 ? at - 1 : 0) >= 0 || wordsEndAtLoss)
                    copyMayReadAsRestart();
            }
            if (chance(odds.pause)) {
                pauseAt = pick(0, int(whole.size()));
                // Often right behind a prompt-like text inside the answer,
                // the last one (a file's text ends near the answer's end).
                const qsizetype colon = chance(0.5) ? whole.lastIndexOf(": ", whole.size() - 3)
                                                    : whole.indexOf(": ", pick(0, int(whole.size())));
                if (colon >= 0 && colon + 2 < whole.size() && chance(0.6))
                    pauseAt = colon + 2;
                pauseMs = pick(int(kLongPauseMinMs), int(kLongPauseMaxMs));
                m_log.note("pause of " + QByteArray::number(pauseMs) + " ms at " + QByteArray::number(pauseAt));
                touched = true;
            }
        }
        // The line's other faults (KESTROVA_LINE_FAULTS): off, nothing here
        // changes or draws. On, the notices, the echo's end, a restart's cut
        // and a pause move to where their bytes come.
        std::vector<CarriedNotice> notices = carried;
        qsizetype echoEnd = echoLength;
        LineDamage line;
        if (m_wire.on() && events == kAllEvents) {
            line = carryOnTheLine(whole, notices, echoEnd, lostAt, lostCount);
            if (restartAt)
                restartAt = line.carried.arrivedAt(line_faults::afterLoss(*restartAt, lostAt, lostCount));
            if (pauseAt >= 0)
                pauseAt = line.carried.arrivedAt(pauseAt);
            whole = line.carried.bytes;
            touched = touched || line.changed;
        }
        // Whether the restart cut the answer inside, or right before, the
        // restart notice's words in its own text.
        bool cutAtItsOwnNotice = false;
        if (restartAt) {
            const qsizetype cut = std::min(*restartAt, whole.size());
            const qsizetype own = whole.indexOf(kNotice, std::max<qsizetype>(0, cut - kNotice.size() + 1));
            cutAtItsOwnNotice = own >= 0 && own <= cut;
            whole.truncate(cut);
            for (const CarriedNotice& c : notices)
                if (*restartAt < c.to && m_outgoing.count(c.name))
                    m_outgoing[c.name].noticeLost = true;
        }
        // In pieces, as a serial line brings them.
        qint64 delay = pick(10, 150) + lateMs;
        qsizetype at = 0;
        size_t stop = 0;
        size_t entry = 0;
        const std::vector<line_faults::Stop>& stops = line.carried.stops;
        while (at < whole.size()) {
            qsizetype size = pick(1, 120);
            if (pauseAt > at && pauseAt < at + size)
                size = pauseAt - at;
            if (stop < stops.size() && stops[stop].before > at && stops[stop].before < at + size)
                size = stops[stop].before - at;
            schedule(whole.mid(at, size), delay);
            if (at < echoEnd)
                m_out.back().txEcho = m_answeringTx;
            m_out.back().logReading = m_answeringLog;
            for (; entry < line.ledgerAt.size() && line.ledgerAt[entry].first < at + size; ++entry)
                m_out.back().ledgerEnding.push_back({line.ledgerAt[entry].first - at, line.ledgerAt[entry].second});
            at += size;
            delay += pick(0, 90);
            if (at == pauseAt)
                delay += pauseMs;
            if (stop < stops.size() && at == stops[stop].before) {
                m_log.note("stop of " + QByteArray::number(stops[stop].ms) + " ms after " + QByteArray::number(at)
                           + " bytes");
                delay += stops[stop].ms;
                ++stop;
            }
        }
        // The marker goes with every answer that carries notices (a restart
        // or a reopened port may still lose what is on its way), the names
        // of a whole log only with one nothing touched.
        if (!touched || !carried.empty()) {
            schedule(QByteArray(), 0);
            for (const CarriedNotice& c : carried)
                m_out.back().carried << c.name;
            if (!touched)
                m_out.back().unkNamed = unkNamed;
        }
        if (m_wire.on() && events == kAllEvents) {
            qint64 afterMs = 0;
            const QByteArray noise = m_wire.noiseAfter(&afterMs);
            if (!noise.isEmpty()) {
                m_log.note("noise " + QByteArray::number(afterMs) + " ms after the answer");
                schedule(noise, delay + afterMs);
            }
        }
        if (restartAt) {
            m_log.note("restart after " + QByteArray::number(*restartAt) + " bytes of the answer");
            const qint64 when = m_clock.monotonicMs() + delay;
            restartEffects(when);
            if (cutAtItsOwnNotice) {
                for (auto& [n, o] : m_outgoing)
                    if (o.mustClear && !o.finished)
                        o.restartReadAsText = true;
            }
            const bool withPrompt = !chance(0.2);
            // The notice goes out behind what a stop still holds back: until
            // it is out the transceiver reads nothing.
            const qint64 due = when + pick(0, 100);
            const qint64 behind = m_out.empty() ? due : std::max(due, m_out.back().dueMs);
            sendNotice(behind, kNotice + kCrLf + (withPrompt ? kPrompt : QByteArray()));
        }
        return !touched;
    }

    // Lost from the last notice's line end up to the colon of the closing
    // prompt (or changed there): every notice may have come whole, but to the
    // program the answer may have held more naming notices, lost with its
    // close, so it no longer tells how many it names. A send named behind a
    // send line it cannot know taken may then be named either by the notice
    // that came (that line not taken) or by one lost there (taken, and named
    // first).
    void closeOfNoticesDamaged(const std::vector<CarriedNotice>& notices)
    {
        for (const CarriedNotice& c : notices)
            if (c.namedBehindUntaken && m_outgoing.count(c.name)) {
                m_outgoing[c.name].namingInDoubt = true;
                m_log.note("naming of " + c.name.toLatin1() + " in doubt");
            }
    }
    // A copy damaged on its way that runs on into its own notice words reads
    // as a restart: whatever a restart could clear (in transit, or finished
    // with a notice about it lost), this one may clear too.
    void copyMayReadAsRestart()
    {
        for (auto& [n, o] : m_outgoing)
            if ((o.uploadStarted && !o.finished) || (o.finished && (o.noticeLost || o.sendGarbled)))
                o.restartForgeable = true;
    }

    // What the line's other faults did to one answer.
    struct LineDamage {
        line_faults::Carried carried;
        bool changed = false; // a byte of the answer, not only noise around it
        // Where each stretch it added to the ledger ends, by position.
        std::vector<std::pair<qsizetype, size_t>> ledgerAt;
    };

    // The answer `whole` (after the one lost run, `lostCount` bytes at
    // `lostAt`) through the line's other faults, and what each change does
    // to what the program can know, as a lost run does. `notices` and
    // `echoEnd` move to where their bytes come.
    LineDamage carryOnTheLine(const QByteArray& whole, std::vector<CarriedNotice>& notices, qsizetype& echoEnd,
                              qsizetype lostAt, qsizetype lostCount)
    {
        LineDamage d;
        d.carried = m_wire.carry(whole, odds.lose);
        const line_faults::Carried& c = d.carried;
        const auto run = [&](qsizetype p) { return line_faults::afterLoss(p, lostAt, lostCount); };
        const auto came = [&](qsizetype from, qsizetype to) { return c.came({run(from), run(to)}); };
        // Noise before the first byte or after the last comes between
        // answers: it changes none.
        d.changed = c.came({0, whole.size()}).changes > 0;
        for (const CarriedNotice& n : notices)
            if (came(n.from, n.to).changes > 0 && m_outgoing.count(n.name))
                m_outgoing[n.name].noticeLost = true;
        if (!notices.empty() && came(notices.back().to - 2, notices.back().to + 1).changes > 0)
            closeOfNoticesDamaged(notices);
        if (came(0, echoEnd).changes > 0 && !m_answeringTx.isEmpty())
            sendInDoubt(m_answeringTx);
        for (const line_faults::Change& ch : c.changes) {
            if (!ch.inside(0, whole.size()))
                continue;
            m_log.note(line_faults::describe(ch));
            // Words that the change damaged, made or runs into (another copy
            // holding them whole then reads as one a restart cut there), or
            // that end right at a line end it brought.
            const qsizetype a = c.arrivedAt(ch.at);
            const qsizetype words =
                std::max(whole.indexOf(kNotice, std::max<qsizetype>(0, ch.at - kNotice.size() + 1)),
                         c.bytes.indexOf(kNotice, std::max<qsizetype>(0, a - kNotice.size() + 1)));
            const bool wordsEndHere = a >= kNotice.size() && a < c.bytes.size()
                && c.bytes.mid(a - kNotice.size(), kNotice.size()) == kNotice
                && (c.bytes.at(a) == '\r' || c.bytes.at(a) == '\n');
            if (words >= 0 || wordsEndHere)
                copyMayReadAsRestart();
        }
        // A copy of a received file whose text came at its size with bytes
        // changed inside it (a replacement, or noise where bytes were lost):
        // no byte tells it from the file, whatever the line did around it.
        // It counts once the whole answer reached the program.
        if (!m_answeringCopy.isEmpty()) {
            const QByteArray& file = m_received.at(m_answeringCopy).text;
            const qsizetype textFrom = echoEnd + m_copyTextInBody;
            const QByteArray text = came(textFrom, textFrom + file.size()).bytes;
            if (text.size() == file.size() && text != file) {
                m_log.note("copy of " + m_answeringCopy.toLatin1() + " changed in place");
                d.ledgerAt.push_back({c.bytes.size() - 1, m_ledger.add("copy " + m_answeringCopy, text, true)});
            }
        }
        // What each notice shows of its sent item: whole, or with bytes of
        // it replaced and nothing else of the notice changed; read where the
        // notice ends.
        for (const CarriedNotice& n : notices)
            for (const CarriedNotice::Shown& f : n.shown) {
                const line_faults::StretchCame notice = came(f.from, f.to);
                const line_faults::StretchCame field = came(f.fieldFrom, f.fieldTo);
                const bool hitByRun = lostAt >= 0 && lostAt < f.to && lostAt + lostCount > f.from;
                if (hitByRun || notice.changes > field.changes || !field.replacedOnly)
                    continue;
                if (field.changes > 0)
                    m_log.note("what a notice shows of " + n.name.toLatin1() + " comes as \"" + field.bytes + "\"");
                d.ledgerAt.push_back({notice.to - 1, m_ledger.add("shown " + n.name, field.bytes, field.changes > 0)});
            }
        std::sort(d.ledgerAt.begin(), d.ledgerAt.end());
        for (CarriedNotice& n : notices) {
            n.from = c.arrivedAt(run(n.from));
            n.to = c.arrivedAt(run(n.to));
        }
        echoEnd = c.arrivedAt(run(echoEnd));
        return d;
    }


    void schedule(const QByteArray& piece, qint64 delay)
    {
        const qint64 last = m_out.empty() ? 0 : m_out.back().dueMs;
        m_out.push_back(Piece {std::max(last, m_clock.monotonicMs() + delay), piece});
    }

    // "IN       001         23 26-12-14 09:05": the name, a blank mark column
    // and the size in the columns the transceiver keeps for them; one blank
    // before the date, which is the transceiver's to lay out.
    QByteArray listingLine(const QString& name, qsizetype size, const QString& minute) const
    {
        QString shown = name;
        const qsizetype dot = shown.lastIndexOf(QLatin1Char('.'));
        shown = shown.left(dot).leftJustified(9, QLatin1Char(' ')) + shown.mid(dot + 1).leftJustified(3, QLatin1Char(' '));
        return bytes(shown) + "     " + QByteArray::number(size).rightJustified(5, ' ') + " " + "26-12-14 "
               + bytes(minute) + kCrLf;
    }

    QByteArray listing(const QString& pattern) const
    {
        QByteArray b;
        const QString p = pattern.toUpper();
        if (p == QLatin1String("EGC.*"))
            return egcListing();
        for (const auto& [name, text] : m_files) {
            const bool match = p.endsWith(QLatin1Char('*')) ? name.startsWith(p.chopped(1)) : name == p;
            if (!match)
                continue;
            const auto r = m_received.find(name);
            b += listingLine(name, text.size(), r == m_received.end() ? QStringLiteral("09:00") : r->second.minute);
        }
        return b;
    }

    // What the log's fixed columns leave open, laid out one of three ways:
    // the name last in column 54; text in columns 4-7 and the name in 28-33
    // (the reference's first column blank); a tab before the name and a
    // field after it.
    QByteArray receiveLog() const
    {
        QByteArray b;
        for (const auto& [name, text] : m_files) {
            if (!name.startsWith(QLatin1String("IN.")))
                continue;
            const Received& r = m_received.at(name);
            const QByteArray head = "102" + QByteArray(logLayout == 1 ? " RX " : "    ") + QByteArray::number(r.priority)
                                    + " 0 " + bytes(QStringLiteral("26-12-14  ") + r.minute);
            const QByteArray reference = bytes(r.reference.leftJustified(7));
            if (logLayout == 1)
                b += head + " " + bytes(name) + " " + reference.left(6) + "    ROUTE01" + kCrLf;
            else if (logLayout == 2)
                b += head + "       " + reference + "    ROUTE01\t" + bytes(name) + "  " + QByteArray::number(text.size())
                     + kCrLf;
            else
                b += head + "       " + reference + "    ROUTE01  " + bytes(name) + kCrLf;
        }
        return b;
    }

    // "ls egc.*": the five columns the transceiver is bound to ("EGC", number,
    // size, date, time) in the layout of this transceiver: plain as the
    // simulator prints them; wide with "egc" and the seconds; or between a
    // title and a total.
    QByteArray egcListing() const
    {
        QByteArray b;
        int files = 0;
        qsizetype total = 0;
        for (const auto& [name, text] : m_files) {
            if (!name.startsWith(QLatin1String("EGC.")))
                continue;
            const auto r = m_received.find(name);
            const QString minute = r == m_received.end() ? QStringLiteral("09:00") : r->second.minute;
            const QByteArray number = bytes(name.mid(4));
            ++files;
            total += text.size();
            if (egcLayout == 1)
                b += "  egc   " + number + "  " + QByteArray::number(text.size()).rightJustified(9, ' ')
                     + "   26-12-14   " + bytes(minute) + ":" + QByteArray::number(10 + files % 50) + kCrLf;
            else if (egcLayout == 2)
                b += "EGC " + number + " " + QByteArray::number(text.size()) + " 26-12-14 " + bytes(minute) + kCrLf;
            else
                b += listingLine(name, text.size(), minute);
        }
        if (egcLayout == 2)
            b = "Directory of EGC.*" + kCrLf + b + QByteArray::number(files) + " file(s), " + QByteArray::number(total)
                + " bytes" + kCrLf;
        return b;
    }

    // The EGC log keeps every EGC received, stored on or deleted: twelve
    // columns a line, in this transceiver's layout (plain; wide, the routing
    // far from the name; or with a title, headings, blanks after the name
    // and a total).
    QByteArray egcLog(QStringList* named) const
    {
        QByteArray b = kCrLf;
        if (egcLayout == 2)
            b += "EGC log" + kCrLf + "LES Svc Pri Bit Date     Time  Size  Ref   -   - Routing File" + kCrLf;
        for (const QString& name : m_egcLogOrder) {
            const Received& r = m_received.at(name);
            if (!r.inLog)
                continue;
            *named << name;
            const QString size = QString::number(r.text.size());
            if (egcLayout == 1)
                b += "  "
                     + bytes(QStringList {QStringLiteral("112"), QStringLiteral("31"), QString::number(r.priority),
                                          QStringLiteral("7"), QStringLiteral("26-12-14"), r.minute,
                                          size.rightJustified(7), r.reference.rightJustified(6), QStringLiteral("0"),
                                          QStringLiteral("0"), QStringLiteral("+M").leftJustified(12) + "  " + name}
                                 .join(QStringLiteral("   ")))
                     + kCrLf;
            else if (egcLayout == 2)
                b += bytes(QStringList {QStringLiteral("112"), QStringLiteral("31"), QString::number(r.priority),
                                        QStringLiteral("7"), QStringLiteral("26-12-14"), r.minute, size, r.reference,
                                        QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("+M"), name}
                               .join(QLatin1Char(' ')))
                     + "   " + kCrLf;
            else
                b += bytes(QStringList {QStringLiteral("112"), QStringLiteral("31"), QString::number(r.priority),
                                        QStringLiteral("7"), QStringLiteral("26-12-14"), r.minute,
                                        size.rightJustified(5), r.reference.rightJustified(5), QStringLiteral("0"),
                                        QStringLiteral("0"), QStringLiteral("+M  "), name}
                               .join(QLatin1Char(' ')))
                     + kCrLf;
        }
        if (egcLayout == 2)
            b += QByteArray::number(named->size()) + " EGC(s) logged" + kCrLf;
        return b;
    }

    QByteArray typed(const QString& name) const
    {
        const auto it = m_files.find(name);
        const bool received = name.startsWith(QLatin1String("IN."));
        if (it == m_files.end())
            return received ? "ERROR 3: File not found" + kCrLf : "File not found" + kCrLf;
        const auto r = m_received.find(name);
        if (r == m_received.end())
            return it->second;
        if (name.startsWith(QLatin1String("EGC.")))
            return "EGC " + bytes(name) + " from LES 112" + kCrLf + "Received 26-12-14 " + bytes(r->second.minute)
                   + kCrLf + it->second + kCrLf;
        return "Message " + bytes(name) + " from LES 102" + kCrLf + "Received 26-12-14  " + bytes(r->second.minute)
               + kCrLf + it->second + kCrLf;
    }

    // The notices of the transmissions, as each poll of "st -l" brings them,
    // and where each transmission's notices stand in them.
    QByteArray notices()
    {
        QByteArray b;
        m_noticesInFlight.clear();
        for (auto it = m_queue.begin(); it != m_queue.end();) {
            Transmission& t = *it;
            m_noticesInFlight.push_back(CarriedNotice {t.name, b.size(), 0});
            const QByteArray file = bytes(t.file);
            const QByteArray reference = bytes(t.reference);
            const auto ended = qScopeGuard([&] {
                CarriedNotice& carried = m_noticesInFlight.back();
                carried.to = b.size();
                // What each of its notices shows of the sent item: the name,
                // then the reference number.
                for (qsizetype at = carried.from; at < carried.to;) {
                    const qsizetype next = b.indexOf("INFO ", at + 1);
                    const qsizetype end = next >= 0 ? next : carried.to;
                    const QByteArray field = b.mid(at, 8) == "INFO 82:" ? file : reference;
                    const qsizetype fieldAt = b.lastIndexOf(field, end);
                    carried.shown.push_back({at, end, fieldAt, fieldAt + field.size()});
                    at = end;
                }
            });
            bool done = false;
            if (t.stage == 0) {
                if (((t.sendsInDoubtAtQuery >= 0 && m_sendsInDoubt > t.sendsInDoubtAtQuery)
                     || (t.sendsInDoubtAtCopy >= 0 && m_sendsInDoubt > t.sendsInDoubtAtCopy)
                     || namedAmongSendsInDoubt(t.name))
                    && m_outgoing.count(t.name)) {
                    m_outgoing[t.name].namingInDoubt = true;
                    m_log.note("naming of " + t.name.toLatin1() + " in doubt");
                }
                m_noticesInFlight.back().namedBehindUntaken = namedBehindUntaken(t.name);
                b += "INFO 82: Message stored as " + bytes(t.file) + " for transmission" + kCrLf;
                t.stage = 1;
                if (chance(0.5)) {
                    ++it;
                    continue;
                }
            }
            if (t.stage == 1) {
                b += "INFO 81: Delivered" + kCrLf + "File " + bytes(t.file) + kCrLf + "Reference number:"
                     + bytes(t.reference) + kCrLf;
                t.stage = 2;
                done = !t.confirm;
            } else if (t.stage == 2) {
                b += "INFO 141: Confirmation from LES 102 positive" + kCrLf + "File " + bytes(t.file) + kCrLf
                     + "Reference number:" + bytes(t.reference) + kCrLf;
                done = true;
            }
            if (done) {
                if (m_outgoing.count(t.name))
                    m_outgoing[t.name].finished = true;
                it = m_queue.erase(it);
            } else {
                ++it;
            }
        }
        m_sendLines.clear();
        return b;
    }

    void handle(const QString& line)
    {
        const QString command = line.trimmed();
        const QStringList words = command.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const QString first = words.value(0);
        const QString name = words.value(1).toUpper();
        if (command == QLatin1String("st -l")) {
            const QByteArray body = notices();
            answerBodyOf(line, body, m_noticesInFlight);
            return;
        }
        if (command == QLatin1String("st -r")) {
            const QByteArray log = receiveLog();
            LogReading reading;
            for (const auto& [n, text] : m_files)
                if (n.startsWith(QLatin1String("IN.")))
                    reading.printed[n] = linesNaming(log, n).value(0);
            m_logReadings.push_back(std::move(reading));
            m_answeringLog = int(m_logReadings.size()) - 1;
            answerBodyOf(line, log);
            m_answeringLog = -1;
            return;
        }
        if (command == QLatin1String("st -e")) {
            QStringList named;
            const QByteArray body = egcLog(&named);
            const QSet<QString> unk = unkNow();
            QStringList unkNamed;
            for (const QString& n : std::as_const(named))
                if (unk.contains(n))
                    unkNamed << n;
            answerBodyOf(line, body, {}, unkNamed);
            // An EGC logged later is in the next log.
            for (auto& [n, r] : m_received)
                r.inLog = true;
            return;
        }
        if (first == QLatin1String("ls") && words.size() >= 2) {
            answerBodyOf(line, listing(words[1]));
            return;
        }
        if ((first == QLatin1String("ty") || first == QLatin1String("type")) && words.size() >= 2) {
            const QByteArray copy = typed(name);
            if (m_received.count(name) && m_files.count(name)) {
                m_answeringCopy = name;
                m_copyTextInBody = copy.size() - m_files.at(name).size() - kCrLf.size();
            }
            answerBodyOf(line, copy);
            m_answeringCopy.clear();
            // A received text ending in the restart notice's words, its line
            // end and prompt behind them, prints what a restart cutting the
            // copy right before the words prints: to the program a send
            // waiting for its name may have been cleared there, and a name
            // that comes after a later send line it cannot know taken may be
            // that line's.
            if (m_received.count(name) && m_files.count(name) && m_files.at(name).endsWith(kNotice)) {
                for (Transmission& t : m_queue)
                    if (t.stage == 0 && t.sendsInDoubtAtCopy < 0)
                        t.sendsInDoubtAtCopy = m_sendsInDoubt;
            }
            return;
        }
        if (first == QLatin1String("del") && words.size() >= 2) {
            if (m_files.count(name)) {
                checkTrueCopy(name);
                m_files.erase(name);
                answerBodyOf(line, QByteArray());
            } else {
                answerBodyOf(line, "File not found" + kCrLf);
            }
            return;
        }
        if (first == QLatin1String("tx") && words.size() >= 2) {
            const auto file = m_files.find(name);
            if (file == m_files.end()) {
                answerBodyOf(line, "ERROR 3: File not found" + kCrLf);
                return;
            }
            checkUploadedAsMeant(name, file->second);
            Transmission t;
            t.file = QStringLiteral("OUT.%1").arg(++m_outNumber, 3, 10, QLatin1Char('0'));
            t.name = name;
            t.reference = QString::number(34000 + m_outNumber);
            t.confirm = words.contains(QStringLiteral("-v"));
            m_queue.push_back(t);
            // No message goes out twice, under its own name or another.
            if (++m_transmittedTexts[file->second] > 1)
                violation(QStringLiteral("\"tx %1\" transmits a text transmitted before").arg(name));
            if (m_outgoing.count(name)) {
                Outgoing& o = m_outgoing[name];
                o.txAccepted = true;
                o.mayClear = false;
                o.confirm = t.confirm;
                o.references << t.file << t.reference;
                if (++o.transmissions > 1)
                    violation(QStringLiteral("%1 transmitted %2 times").arg(name).arg(o.transmissions));
                // Options lost on the way: what the transceiver will report
                // is not what the program asked for.
                if (m_thisLineDamaged)
                    sendInDoubt(name);
            }
            if (SendLine* send = sendLineOf(name))
                send->taken = true;
            m_log.note("transmits " + name.toLatin1() + " as " + t.file.toLatin1());
            m_answeringTx = name;
            answerBodyOf(line, QByteArray());
            m_answeringTx.clear();
            return;
        }
        // Anything else is taken without comment.
        answerBodyOf(line, QByteArray());
    }

    bool answerBodyOf(const QString& line, const QByteArray& body, std::vector<CarriedNotice> carried = {},
                      const QStringList& unkNamed = {})
    {
        const QByteArray stray = strayText();
        QByteArray whole = stray + bytes(line) + echoEnd();
        const qsizetype echoLength = whole.size();
        for (CarriedNotice& c : carried) {
            c.from += echoLength;
            c.to += echoLength;
            for (CarriedNotice::Shown& f : c.shown)
                for (qsizetype* p : {&f.from, &f.to, &f.fieldFrom, &f.fieldTo})
                    *p += echoLength;
        }
        whole += body;
        if (!whole.endsWith(kCrLf))
            whole += kCrLf;
        whole += kPrompt;
        // Now and then the transceiver takes its time before it answers at
        // all, past the link's silence limit or not.
        qint64 lateMs = 0;
        if (chanceExtra(odds.lateAnswer)) {
            lateMs = pickExtra(1000, 7000);
            m_log.note("answer " + QByteArray::number(lateMs) + " ms late");
        }
        return answerBody(whole, kAllEvents, carried, unkNamed, echoLength, lateMs);
    }

    // The whole lines (ended by CR LF) of `text` that name `name`.
    static QList<QByteArray> linesNaming(const QByteArray& text, const QString& name)
    {
        QList<QByteArray> lines;
        const QByteArray wanted = bytes(name).toUpper();
        for (qsizetype start = 0, end = 0; (end = text.indexOf(kCrLf, start)) >= 0; start = end + 2) {
            const QByteArray line = text.mid(start, end - start);
            if (line.toUpper().contains(wanted))
                lines << line;
        }
        return lines;
    }

    static QList<QByteArray> indexLines(const QString& path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QList<QByteArray> lines;
        for (const QByteArray& l : f.readAll().split('\n')) {
            const QByteArray t = l.trimmed();
            if (!t.isEmpty())
                lines << t;
        }
        return lines;
    }
    static QByteArray fileBytes(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

public:
    // The stored copies of a transceiver file: (index line, stored bytes).
    QList<QPair<QByteArray, QByteArray>> storedCopies(const QString& name) const
    {
        const bool egc = name.startsWith(QLatin1String("EGC."));
        const QString dir = egc ? egcDir : inboxDir;
        QList<QPair<QByteArray, QByteArray>> copies;
        for (const QByteArray& line : indexLines(dir + (egc ? QStringLiteral("/egc.idx") : QStringLiteral("/in.idx")))) {
            const QList<QByteArray> f = line.split(':');
            if (f.value(0) == name.toLatin1())
                copies << qMakePair(line, fileBytes(dir + QLatin1Char('/') + QString::fromLatin1(f.last())));
        }
        return copies;
    }
    // The reference as the receive log's columns 34-40 hold it.
    QByteArray loggedReference(const QString& reference) const
    {
        const QByteArray r = bytes(reference.leftJustified(7));
        return logLayout == 1 ? " " + r.left(6) : r;
    }
    // The lines naming `name` that reached the program alike in two or more
    // readings of the receive log, each damaged on the way (not as the
    // transceiver printed it).
    std::set<QByteArray> receiveLogLinesDamagedAlike(const QString& name) const
    {
        std::map<QByteArray, int> readings;
        for (const LogReading& r : m_logReadings) {
            const auto printed = r.printed.find(name);
            std::set<QByteArray> damaged;
            for (const QByteArray& line : linesNaming(r.arrived, name))
                if (printed == r.printed.end() || line != printed->second)
                    damaged.insert(line);
            for (const QByteArray& line : damaged)
                ++readings[line];
        }
        std::set<QByteArray> alike;
        for (const auto& [line, count] : readings)
            if (count >= 2)
                alike.insert(line);
        return alike;
    }
    // A copy of `name` that reached the program whole, its text at the
    // file's size with bytes changed in place by the line: no byte tells it
    // from the file.
    bool copyAsItCame(const QString& name, const QByteArray& stored) const
    {
        return m_ledger.cameChangedLast("copy " + name, stored);
    }
    // A reference number a notice about the sent item `name` brought with
    // digits replaced in place, where no later notice about it brought the
    // reference whole.
    bool referenceAsItCame(const QString& name, const QString& shown) const
    {
        return m_ledger.cameChangedLast("shown " + name, shown.toLatin1());
    }
    QSet<QString> unkNow() const
    {
        QSet<QString> names;
        for (const QByteArray& line : indexLines(egcDir + QStringLiteral("/egc.idx"))) {
            const QList<QByteArray> f = line.split(':');
            if (f.value(1) == "Unk")
                names << QString::fromLatin1(f.value(0));
        }
        return names;
    }

private:
    void checkTrueCopy(const QString& name)
    {
        if (!m_received.count(name))
            return;
        bool found = false;
        for (const auto& copy : storedCopies(name))
            found = found || copy.second == m_received.at(name).text || copyAsItCame(name, copy.second);
        if (!found)
            violation(QStringLiteral("\"del %1\" before a true copy was stored").arg(name));
    }
    // Compared with what the operator meant, not with the program's own file.
    bool uploadedAsMeant(const QString& name, const QByteArray& uploaded) const
    {
        const auto o = m_outgoing.find(name);
        return o != m_outgoing.end() && uploaded == o->second.meant;
    }
    void checkUploadedAsMeant(const QString& name, const QByteArray& uploaded)
    {
        if (!uploadedAsMeant(name, uploaded))
            violation(QStringLiteral("\"tx %1\" of a file that is not the message: \"%2\"")
                          .arg(name, QString::fromLatin1(uploaded.left(80))));
    }

    testing_support::FakeClock& m_clock;
    testing_support::FakeSerialDevice& m_port;
    std::mt19937& m_rng;
    std::mt19937 m_extra;
    // The line's other faults, from a generator of their own: off, it draws
    // nothing and every conversation is the one it was without them.
    line_faults::Line m_wire;
    Transcript& m_log;

    std::deque<Piece> m_out;
    // Each answer to "st -r": the line it printed for each message, and the
    // bytes of it that reached the program (what losses, cuts and an
    // emptied port left of it).
    struct LogReading {
        std::map<QString, QByteArray> printed;
        QByteArray arrived;
    };
    std::vector<LogReading> m_logReadings;
    int m_answeringLog = -1; // the reading whose answer is being scheduled
    // What went onto the line, piece by piece.
    struct Injected {
        int logReading = -1;
        qsizetype size = 0;
        bool noticePart = false;
        std::vector<std::pair<qsizetype, size_t>> ledgerEnding;
    };
    std::vector<Injected> m_injected;
    // With the line's other faults on: the copies whose text came changed in
    // place ("copy IN.001"), and what each notice shows of its sent item
    // ("shown NAME"), whole or changed in place.
    line_faults::Ledger m_ledger;
    // The received file a "ty" answer being sent is a copy of, and where its
    // text starts in the answer's body.
    QString m_answeringCopy;
    qsizetype m_copyTextInBody = 0;
    QByteArray m_line;
    bool m_swallowLf = false;
    bool m_lineDamaged = false;     // the line being read lost bytes
    bool m_thisLineDamaged = false; // the line being answered lost bytes
    std::optional<Upload> m_upload;
    qint64 m_restartingUntil = 0;
    std::vector<Transmission> m_queue;
    std::map<QByteArray, int> m_transmittedTexts;
    QString m_answeringTx; // the file of the "tx" line being answered
    std::vector<CarriedNotice> m_noticesInFlight;
    QStringList m_egcLogOrder;
    int m_inNumber = 0;
    int m_egcNumber = 0;
    int m_outNumber = 0;
};

// The EGC alarm: each raise, and into the transcript.
class NotingEgcAlarm : public EgcAlarm {
public:
    Transcript* transcript = nullptr;
    QList<int> raised;
    void raise(qint16 priority) override
    {
        raised << priority;
        if (transcript)
            transcript->note("program raises the EGC alarm " + QByteArray::number(priority));
    }

private:
    Seam<EgcAlarm>::Installation m_installed {*this};
};

struct SeedRow {
    unsigned seed;
    const char* name;
};

void PrintTo(const SeedRow& row, std::ostream* os)
{
    *os << row.name << " (seed " << row.seed << ")";
}

class RandomConversationTest : public LinkTest, public ::testing::WithParamInterface<SeedRow> {
protected:
    void SetUp() override
    {
        Definitions::gProductName = QStringLiteral("Kestrova");
        LinkTest::SetUp();
        // Each conversation rewrites its indexes dozens of times, each
        // rewrite synced to disk: on a memory file system, where there is
        // one, a few hundred conversations take seconds rather than a minute.
        if (QDir(QStringLiteral("/dev/shm")).exists())
            m_memory.emplace(QStringLiteral("/dev/shm/kestrova-conversation-XXXXXX"));
        root = m_memory && m_memory->isValid() ? m_memory->path() : data.path();
        Module1::gConfiguration->DataPath = root;
        Definitions::initVocabularies();
        FileHandling::ReadIniFile();
        for (const char* folder : {"Inbox", "EGC", "Sent items"})
            QDir().mkpath(root + QLatin1Char('/') + QLatin1String(folder));
        Module1::gInboxDir = root + QStringLiteral("/Inbox");
        Module1::gEgcDir = root + QStringLiteral("/EGC");
        Module1::gSentItemsDir = root + QStringLiteral("/Sent items");
        ASSERT_TRUE(FileHandling::ReadIspFile());
        Module1::gConfiguration->SetDefaultLes(1, QStringLiteral("102"));
        Module1::gConfiguration->SetLastOcean(1);
        Module1::gSession->setCurrentOcean(1);
        LinkSessionHandlers::registerHandlers();
        MessagingHandlers::registerHandlers();
        SafetyHandlers::registerHandlers();
        port.onEvent = [](int event) { LinkPump::OnComm(event); };
        Module1::gSession->setMesConnected(true);
        ReplyDispatch::setHandler(ReplyDispatch::Row::StartingApplicationProgram,
                                  [this](const QString&) { ++restartsActed; });
    }
    void TearDown() override
    {
        port.onEvent = nullptr;
        LinkTest::TearDown();
    }

    std::optional<QTemporaryDir> m_memory;
    QString root;
    int restartsActed = 0;
    testing_support::ScopedMemoryRegistry registry;
    testing_support::ScriptedMessageBoxes boxes;
    testing_support::RecordingReceivedMessageNotices notices;
    testing_support::RecordingEgcViewRows egcRows;
    NotingEgcAlarm egcAlarm;
    EgcStore::ListingInstallation egcListing;
    SentItemsStore sentItemsStore;
    Seam<SentItems>::Installation sentItemsInstalled {sentItemsStore};
};

// Texts that hold what the link might take for the transceiver speaking.
QByteArray randomText(std::mt19937& rng, const QByteArray& tag, bool forUpload)
{
    static const QByteArray plain[] = {"Pilot ordered 0630", "ETA 1400 LT", "Cargo", "NAVAREA I 123",
                                       "Buoy adrift 55N 012E", "x", "Regards"};
    static const QByteArray tricky[] = {"\r\n: ", "\r\n", ": ", "\r\r\n", "st -r\r\n", "ty IN.002 -b -k\r\n",
                                        "ls egc.*\r\n", "\r\n> ", "  "};
    static const QByteArray noticeLike[] = {"Starting application program.\r\n: ", "Starting application program."};
    QByteArray t = tag;
    const int parts = std::uniform_int_distribution<int>(1, 6)(rng);
    for (int i = 0; i < parts; ++i) {
        const int kind = std::uniform_int_distribution<int>(0, 9)(rng);
        if (kind < 5)
            t += plain[std::uniform_int_distribution<int>(0, 6)(rng)];
        else if (kind < 9 || forUpload)
            t += tricky[std::uniform_int_distribution<int>(0, 8)(rng)];
        else
            t += noticeLike[std::uniform_int_distribution<int>(0, 1)(rng)];
    }
    // A prompt a little before the end: a copy cut right behind it is
    // nearly as long as the file, or, with a header line more or less read,
    // just as long.
    if (std::uniform_int_distribution<int>(0, 3)(rng) == 0) {
        const int tail = std::uniform_int_distribution<int>(0, 1)(rng) == 0
            ? std::uniform_int_distribution<int>(1, 4)(rng)
            : std::uniform_int_distribution<int>(20, 32)(rng);
        t += "\r\n: " + QByteArray(tail, 'Y');
    }
    return t;
}

// A sent item as the sent-items index shows it.
struct SentEntry {
    QString reference; // "<None>", "OUT.001" or a reference number
    QString status;
    bool operator!=(const SentEntry& o) const { return reference != o.reference || status != o.status; }
};

// Each sent item by its upper-case name, from the sent-items index.
std::map<QString, SentEntry> sentEntries(const QString& root)
{
    std::map<QString, SentEntry> entries;
    QFile index(root + QStringLiteral("/Sent items/OUT.IDX"));
    if (index.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : index.readAll().split('\n')) {
            const QList<QByteArray> f = line.trimmed().split(';');
            if (f.size() > 8)
                entries[QString::fromLatin1(f[0]).toUpper()] =
                    SentEntry {QString::fromLatin1(f[7]).trimmed(), QString::fromLatin1(f[8])};
        }
    }
    return entries;
}

// What a sent item may show at the end. It shows what the transceiver said
// of it; only where the words that would tell were lost on the line (bytes
// of its notice lost or changed, an answer cut by a restart or a reopened
// port) can the program not know, and then the states on the item's way are
// allowed too.
// The first row that fits the transceiver's truth gives the states, each
// later row that fits adds its own. ("Conf.OK" stands for "Delivered" where
// the "tx" line asked for no confirmation.) A notice that came whole, however
// late, stopped or behind other text, tells: no row allows for it.
enum class SentTruth {
    NeverTransmitted,          // no "tx" of it was taken
    NeverTransmittedAtRestart, // ... and a restart came while its upload or "tx" line was under way
    ClearedInTransit,          // transmitted, and a restart ended it before it was delivered
    Delivered,                 // delivered, and confirmed as its "tx" line asked
    DeliveredNoticeLost,       // ... and bytes of a notice about it were lost (or changed) on the line
    DeliveredSendGarbled,      // ... and its "tx" line, or the echo of it, lost bytes
    DeliveredLostThenRestart,  // ... a notice lost, then a restart while the program may have had it in transit
    DeliveredNamingInDoubt,    // ... and the program cannot tell whether the name that came was its own
    RestartForgeable,          // a copy that lost bytes ran on into its own text that reads as the restart notice
    RestartReadAsText,         // in transit at a restart that cut a copy where its own text holds the notice
};
struct SentItemCase {
    SentTruth truth;
    const char* name;
    const char* allowed; // "|"-separated states
};
const SentItemCase kSentItemCases[] = {
    {SentTruth::NeverTransmitted, "never transmitted", "Failed"},
    {SentTruth::NeverTransmittedAtRestart, "under way at a restart", "MES Cleared"},
    {SentTruth::ClearedInTransit, "in transit at a restart", "MES Cleared"},
    {SentTruth::Delivered, "delivered", "Conf.OK"},
    {SentTruth::DeliveredNoticeLost, "a notice lost", "Initiated|Sending|ConfReq"},
    {SentTruth::DeliveredSendGarbled, "its tx line or echo garbled", "Initiated|Sending|ConfReq|Failed"},
    {SentTruth::DeliveredLostThenRestart, "a notice lost, then a restart", "MES Cleared"},
    {SentTruth::DeliveredNamingInDoubt, "its naming in doubt", "Initiated"},
    {SentTruth::RestartForgeable, "a damaged copy reads as a restart", "MES Cleared"},
    {SentTruth::RestartReadAsText, "a restart reads as a copy's own text", "Initiated|Sending|ConfReq"},
};

// The states a sent item may end in, and the cases that gave them.
QStringList allowedSentStates(const Outgoing& o, QStringList* cases)
{
    std::vector<SentTruth> fits;
    if (!o.txAccepted) {
        fits.push_back(SentTruth::NeverTransmitted);
        if (o.mayClear)
            fits.push_back(SentTruth::NeverTransmittedAtRestart);
    } else if (o.mustClear) {
        fits.push_back(SentTruth::ClearedInTransit);
    } else {
        fits.push_back(SentTruth::Delivered);
        if (o.noticeLost)
            fits.push_back(SentTruth::DeliveredNoticeLost);
        if (o.sendGarbled)
            fits.push_back(SentTruth::DeliveredSendGarbled);
        if (o.lostBeforeRestart)
            fits.push_back(SentTruth::DeliveredLostThenRestart);
        if (o.namingInDoubt)
            fits.push_back(SentTruth::DeliveredNamingInDoubt);
    }
    if (o.restartForgeable)
        fits.push_back(SentTruth::RestartForgeable);
    if (o.restartReadAsText)
        fits.push_back(SentTruth::RestartReadAsText);
    QStringList states;
    for (const SentItemCase& c : kSentItemCases) {
        if (std::find(fits.begin(), fits.end(), c.truth) == fits.end())
            continue;
        *cases << QString::fromLatin1(c.name);
        for (const QString& st : QString::fromLatin1(c.allowed).split(QLatin1Char('|')))
            states << (st == QLatin1String("Conf.OK") && !o.confirm ? QStringLiteral("Delivered") : st);
    }
    return states;
}

// Whether the fields of a stored message's index line (split at ":") that
// come from the receive log are those `line` holds in its columns (counted
// from 1): priority, presentation, date and hour, minute, reference and
// routing, a ":" in them stored as a blank.
bool indexedFromLogLine(const QList<QByteArray>& f, const QByteArray& line)
{
    const auto column = [&](int first, int width) {
        return line.mid(first - 1, width).leftJustified(width, ' ').replace(':', ' ');
    };
    return f.size() == 11 && f[2] == column(8, 1) && f[3] == column(10, 1) && f[4] == column(12, 12)
        && f[5] == column(25, 2) && f[7] == column(34, 7) && f[8] == column(45, 7);
}

// Seeds whose fault is known and not mended yet: reported as skipped, with
// the fault, so the run stays green and the seed is not forgotten.
// KESTROVA_RUN_STILL_OPEN=1 runs them.
struct OpenRow {
    unsigned seed;
    const char* name;
    const char* fault;
};
// Known and not mended yet, named for what the operator would see. A
// vector, so that the table may stand empty.
// None at present: every seed a sweep found failing is mended.
const std::vector<OpenRow> kStillOpen = {};

// The seeds of the rows found before the model had its rare events (other
// text before an echo, late answers, unanswered lines): they keep the
// conversation each row was named for, so the rare events stay off for them.
const unsigned kFoundBeforeRareEvents[] = {
    2460, 1520, 1541, 1010, 1066, 1186, 1098, 1142, 2004, 1003, 1085, 4198, 4014, 4145, 4172, 2028, 3242, 1208, 1641,
    2088, 2322, 2861, 3793, 4004, 4226, 2144, 1284, 1711, 2565, 3237, 4175, 24701, 16422, 1235, 40567, 70392, 1550, 1841,
};

bool foundBeforeRareEvents(unsigned seed)
{
    return std::find(std::begin(kFoundBeforeRareEvents), std::end(kFoundBeforeRareEvents), seed)
        != std::end(kFoundBeforeRareEvents);
}

const OpenRow* stillOpen(unsigned seed)
{
    for (const OpenRow& row : kStillOpen)
        if (row.seed == seed)
            return &row;
    return nullptr;
}

TEST_P(RandomConversationTest, PropertiesHoldWhateverHappens)
{
    const unsigned seed = GetParam().seed;
    if (const OpenRow* open = stillOpen(seed); open && !qEnvironmentVariableIsSet("KESTROVA_RUN_STILL_OPEN"))
        GTEST_SKIP() << "seed " << seed << ", fault not mended yet: " << open->fault;
    // The line's other faults, as KESTROVA_LINE_FAULTS names them. A row
    // stands for a conversation without them: it is skipped while they are on.
    const line_faults::KindsRead lineFaults = line_faults::kindsFromEnvironment();
    ASSERT_TRUE(lineFaults.unknown.isEmpty())
        << "KESTROVA_LINE_FAULTS: no kind " << lineFaults.unknown.join(QStringLiteral(", ")).toStdString()
        << " (replace, runs, noise, stops, upload, all)";
    if (lineFaults.kinds.any()
        && std::string(::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name()).rfind("New/", 0) != 0)
        GTEST_SKIP() << "a row stands for a conversation without the faults KESTROVA_LINE_FAULTS switches on";
    std::mt19937 rng(seed);
    // The resync names from the seed too: a name's letters can meet lost
    // bytes or a copy's text, and a row must replay the same bytes each run.
    ReplyEcho::seedResyncNames(seed);
    struct NamesBack {
        ~NamesBack() { ReplyEcho::seedResyncNames(std::nullopt); }
    } namesBack;
    Transcript transcript(clock);
    egcAlarm.transcript = &transcript;
    ModelTransceiver tr(clock, port, rng, seed, transcript, lineFaults.kinds);
    tr.inboxDir = Module1::gInboxDir;
    tr.egcDir = Module1::gEgcDir;
    tr.sentDir = Module1::gSentItemsDir;
    // One EGC layout per seed, taken from the seed rather than drawn: a seed
    // of the plain layout has the conversation it had before layouts came.
    tr.egcLayout = int(seed / 3 % 3);
    transcript.note("EGC layout " + QByteArray::number(tr.egcLayout));
    const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
    const auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; };

    // How eventful this conversation is.
    tr.odds.restart = 0.01 * pick(0, 4);
    tr.odds.pause = 0.01 * pick(0, 4);
    tr.odds.lose = 0.01 * pick(0, 6);
    tr.odds.oddEcho = 0.1 * pick(0, 5);
    tr.odds.loseWritten = 0.01 * pick(0, 3);
    if (chance(0.2)) {
        static const QByteArray ends[] = {"\r", "\r\r\n", "  \r\n"};
        tr.fixedEchoEnd = ends[pick(0, 2)];
    }
    // Taken from the seed, not drawn, so that every seed keeps its conversation.
    tr.logLayout = int(seed % 3);
    tr.odds.lateEcho = 0.1 * pick(0, 3);
    tr.odds.veryLateEcho = 0.05 * pick(0, 1);
    if (!foundBeforeRareEvents(seed))
        tr.drawRareOdds();
    const QByteArray odds = QStringLiteral("odds: restart %1 pause %2 lose %3/%4 odd echo %5 late echo %6/%7 fixed echo end \"%8\" log layout %9"
                                           " stray text %10 late answer %11 unanswered %12")
                        .arg(tr.odds.restart)
                        .arg(tr.odds.pause)
                        .arg(tr.odds.lose)
                        .arg(tr.odds.loseWritten)
                        .arg(tr.odds.oddEcho)
                        .arg(tr.odds.lateEcho)
                        .arg(tr.odds.veryLateEcho)
                        .arg(QString::fromLatin1(tr.fixedEchoEnd).replace(QLatin1Char('\r'), QLatin1String("\\r")).replace(QLatin1Char('\n'), QLatin1String("\\n")))
                        .arg(tr.logLayout)
                        .arg(tr.odds.strayBeforeEcho)
                        .arg(tr.odds.lateAnswer)
                        .arg(tr.odds.unanswered)
                        .toLatin1();
    transcript.note(odds);
    QByteArray lineOdds;
    if (tr.wire().on()) {
        tr.wire().drawOdds();
        lineOdds = tr.wire().describe();
        transcript.note(lineOdds);
    }
    const int meanGapMs = pick(3000, 15000);
    const auto nextGap = [&] { return qint64(pick(200, 2 * meanGapMs)); };

    // KESTROVA_DEBUG_POLL: the session's flags at each poll and every
    // change of a sent item's status in the transcript.
    const bool debug = qEnvironmentVariableIsSet("KESTROVA_DEBUG_POLL");
    std::map<QString, SentEntry> shownStatus;
    qint64 nextPoll = 0;
    qint64 nextEvent = nextGap();
    int sends = 0;
    int tags = 0;
    bool settling = false;
    int opensSeen = port.openCount;
    const qint64 end = kEventfulMs + kSettleMs;
    while (clock.monotonicMs() < end) {
        const qint64 now = clock.monotonicMs();
        if (!settling && now >= kEventfulMs) {
            settling = true;
            tr.odds = {};
            tr.wire().quiet();
            transcript.note("settling");
        }
        if (now >= nextPoll) {
            nextPoll = now + kPollMs;
            if (tr.linesThisPoll > kMaxLinesPerPoll)
                break;
            tr.linesThisPoll = 0;
            if (debug)
                transcript.note(QStringLiteral("poll: connected %1 msgs %2 egcs %3 watchdogs %4 %5")
                                    .arg(Module1::gSession->MesConnected())
                                    .arg(Module1::gSession->ProcessingMsgs())
                                    .arg(Module1::gSession->ProcessingEgcs())
                                    .arg(LinkTimers::IsMessageWatchdogRunning())
                                    .arg(LinkTimers::IsEgcWatchdogRunning())
                                    .toLatin1());

            // The 10-second poll: notices, then the listings the chains start from.
            Module1::QueueCommand(QStringLiteral("st -l"), false, false);
            if (Module1::gSession->MesConnected()) {
                if (!Module1::gSession->ProcessingMsgs())
                    Module1::QueueCommand(QStringLiteral("ls in.*"), false, false);
                if (!Module1::gSession->ProcessingEgcs())
                    Module1::QueueCommand(QStringLiteral("ls egc.*"), false, false);
            } else {
                Comm::OpenComPort(1, QStringLiteral("4800,n,8,1"));
            }
        }
        if (!settling && now >= nextEvent) {
            nextEvent = now + nextGap();
            const QByteArray tag = "#" + QByteArray::number(seed) + "-" + QByteArray::number(++tags) + " ";
            switch (pick(0, 9)) {
            case 0:
            case 1:
                tr.addInFile(randomText(rng, tag, false), chance(0.2) ? 3 : pick(0, 2));
                break;
            case 2:
            case 3:
                tr.addEgcFile(randomText(rng, tag, false), chance(0.3) ? 3 : pick(0, 2), chance(0.3));
                break;
            case 4:
            case 5: {
                if (sends >= 6)
                    break;
                CTransmission send;
                const QByteArray meantText = randomText(rng, tag, true);
                QString text = QString::fromLatin1(meantText);
                QString fileName;
                const qint16 code =
                    send.SendMessageToAddress(QStringLiteral("12123456"), 1, 0, QStringLiteral("ETA"), text, fileName);
                transcript.note("send " + fileName.toLatin1() + " gives " + QByteArray::number(code));
                if (code == 1000) {
                    // The telex header holds the address (ended by "+"), a
                    // blank line and the subject line; then the text as given.
                    tr.addOutgoing(fileName, "12123456+" + kCrLf + kCrLf + "Subject: ETA" + kCrLf + meantText);
                    ++sends;
                }
                break;
            }
            case 6:
                if (tr.odds.restart > 0)
                    tr.restartNow(!chance(0.2));
                break;
            case 7:
                if (tr.odds.pause > 0) {
                    const qint64 ms = pick(int(kLongPauseMinMs), int(kLongPauseMaxMs));
                    transcript.note("pause of " + QByteArray::number(ms) + " ms");
                    tr.holdOutput(ms);
                }
                break;
            case 8:
                if (tr.odds.lose > 0) {
                    transcript.note("port reopened");
                    const QByteArray discarded = port.readAll();
                    const bool noticePartUnread = tr.unreadHoldsPartOfANotice(discarded.size());
                    tr.unread(discarded.size());
                    const bool noticeComes = tr.dropInFlight();
                    Comm::OpenComPort(1, QStringLiteral("4800,n,8,1"));
                    // The model loses no restart notice (the program could
                    // not know of the restart otherwise): one the port held
                    // unread when it was opened again comes again after it,
                    // as does one a stop split, unless its rest still comes.
                    if (discarded.contains(kNotice) || (noticePartUnread && !noticeComes)) {
                        port.inject(kNotice + kCrLf + kPrompt);
                        tr.injectedByTest((kNotice + kCrLf + kPrompt).size());
                    }
                    opensSeen = port.openCount;
                }
                break;
            default:
                break;
            }
        }

        clock.advance(kTickMs);
        tr.deliver();
        LinkPump::tick();
        for (int again = 0; again < 3 && (LinkPump::msUntilDue() == 0 || LinkPump::tickDueNow()); ++again)
            LinkPump::tick();
        tr.read(port.takeWritten());
        LinkTimers::CheckWatchdogs();
        if (port.openCount != opensSeen) {
            opensSeen = port.openCount;
            tr.portReopenedByProgram();
        }
        if (debug) {
            // Every change of a sent item's status, as it happens.
            std::map<QString, SentEntry> current = sentEntries(root);
            for (const auto& [name, s] : current)
                if (!shownStatus.count(name) || shownStatus.at(name) != s)
                    transcript.note("program: " + name.toLatin1() + " " + s.status.toLatin1() + " "
                                    + s.reference.toLatin1());
            shownStatus = std::move(current);
        }
        // Nothing to do for a while: the main window lets its tick rest.
        if (settling && LinkPump::isQuiet() && !tr.outputPending() && port.bytesAvailable() == 0
            && !tr.uploadPending())
            clock.advance(std::max<qint64>(0, nextPoll - clock.monotonicMs() - kTickMs));
    }

    std::ostringstream why;
    const auto fail = [&](const QString& text) { why << "  " << text.toStdString() << "\n"; };
    for (const QString& v : std::as_const(tr.violations))
        fail(v);
    if (tr.maxLinesPerPoll > kMaxLinesPerPoll)
        fail(QStringLiteral("%1 lines written in one poll").arg(tr.maxLinesPerPoll));

    // Every stored copy is the transceiver's file; none is stored twice.
    int distress = 0;
    int urgent = 0;
    int inDistress = 0;
    int inUrgent = 0;
    for (const auto& [name, r] : tr.m_received) {
        const auto copies = tr.storedCopies(name);
        for (const auto& copy : copies) {
            if (copy.second != r.text && !tr.copyAsItCame(name, copy.second))
                fail(QStringLiteral("%1 stored as \"%2\", the transceiver's file is \"%3\"")
                         .arg(name, QString::fromLatin1(copy.second.left(120)), QString::fromLatin1(r.text.left(120))));
        }
        if (copies.size() > 1)
            fail(QStringLiteral("%1 stored %2 times").arg(name).arg(copies.size()));
        if (copies.isEmpty())
            fail(QStringLiteral("%1 never stored").arg(name));
        if (name.startsWith(QLatin1String("EGC.")) && !copies.isEmpty()) {
            distress += r.priority == 3;
            urgent += r.priority == 2;
        }
        // A message's index line holds its own log fields, as the
        // transceiver printed them in its columns, never another file's; or
        // those of a line of its own that lost bytes and reached the program
        // alike in two readings of the log: two readings that agree are what
        // the program goes by, and where the loss kept every column's shape
        // no byte tells it.
        if (name.startsWith(QLatin1String("IN.")) && !copies.isEmpty()) {
            inDistress += r.priority == 3;
            inUrgent += r.priority == 2;
            const QByteArray reference = tr.loggedReference(r.reference);
            const std::set<QByteArray> damagedAlike = tr.receiveLogLinesDamagedAlike(name);
            for (const auto& copy : copies) {
                const QList<QByteArray> f = copy.first.split(':');
                const bool fromDamagedAlike = std::any_of(damagedAlike.cbegin(), damagedAlike.cend(),
                                                          [&](const QByteArray& l) { return indexedFromLogLine(f, l); });
                if ((f.value(2) != QByteArray::number(r.priority) || f.value(5) != r.minute.right(2).toLatin1()
                     || f.value(7) != reference)
                    && !fromDamagedAlike)
                    fail(QStringLiteral("%1 indexed as \"%2\": priority %3, minute %4, reference \"%5\" were logged")
                             .arg(name, QString::fromLatin1(copy.first))
                             .arg(r.priority)
                             .arg(r.minute.right(2), QString::fromLatin1(reference)));
            }
        }
    }
    // Each urgent or distress message stored had its own alarm before it:
    // the alarm sounds once text and priority are known, the row comes with
    // the store (later, when a first copy could not be stored), so alarms
    // and rows are paired by priority in their order. The notices do not
    // name the file of an alarm; this is as near as they tell.
    {
        std::map<QString, int> waiting; // alarms not yet paired, by kind
        int row = 0;
        for (const QString& call : std::as_const(notices.calls)) {
            if (call.startsWith(QLatin1String("alarm "))) {
                ++waiting[call];
            } else if (call.startsWith(QLatin1String("row ")) && row < notices.rows.size()) {
                const QString file = notices.rows.at(row++).transceiverFile.toUpper();
                const auto r = tr.m_received.find(file);
                const int priority = r == tr.m_received.end() ? -1 : r->second.priority;
                if (priority != 2 && priority != 3)
                    continue;
                const QString wanted = priority == 3 ? QStringLiteral("alarm distress") : QStringLiteral("alarm urgent");
                if (waiting[wanted] == 0)
                    fail(QStringLiteral("%1 (priority %2) stored with no \"%3\" before it").arg(file).arg(priority).arg(wanted));
                else
                    --waiting[wanted];
            }
        }
        for (const auto& [kind, count] : waiting)
            if (count > 0)
                fail(QStringLiteral("%1 \"%2\" with no message of that priority stored after it").arg(count).arg(kind));
    }
    // Each urgent or distress message raised its alarm once, and no other did.
    if (notices.calls.count(QStringLiteral("alarm distress")) != inDistress
        || notices.calls.count(QStringLiteral("alarm urgent")) != inUrgent)
        fail(QStringLiteral("%1 distress and %2 urgent messages stored, %3 distress and %4 urgency alarms")
                 .arg(inDistress)
                 .arg(inUrgent)
                 .arg(notices.calls.count(QStringLiteral("alarm distress")))
                 .arg(notices.calls.count(QStringLiteral("alarm urgent"))));
    // No EGC stays "Unk" once a whole log named it; each urgent or distress
    // EGC stored raised its alarm once, and no other did.
    const QSet<QString> unk = tr.unkNow();
    for (const QString& name : tr.unkNamedByWholeLog)
        if (unk.contains(name))
            fail(QStringLiteral("%1 still \"Unk\" after a whole log named it").arg(name));
    if (egcAlarm.raised.count(3) != distress)
        fail(QStringLiteral("%1 distress EGCs stored, %2 distress alarms").arg(distress).arg(egcAlarm.raised.count(3)));
    if (egcAlarm.raised.count(2) != urgent)
        fail(QStringLiteral("%1 urgent EGCs stored, %2 urgency alarms").arg(urgent).arg(egcAlarm.raised.count(2)));

    // Each sent item ends in a state its truth allows (kSentItemCases) and
    // shows no reference but its own: "MES Cleared" only for what a restart
    // found in transit, a delivery only for what was delivered.
    const std::map<QString, SentEntry> entries = sentEntries(root);
    std::map<QString, QString> ownerOf; // every reference the transceiver gave, and to whom
    for (const auto& [name, o] : tr.m_outgoing)
        for (const QString& r : o.references)
            ownerOf[r.toUpper()] = name;
    for (const auto& [name, o] : tr.m_outgoing) {
        const auto e = entries.find(name);
        if (e == entries.end()) {
            fail(QStringLiteral("%1 has no sent item").arg(name));
            continue;
        }
        QStringList cases;
        const QStringList allowed = allowedSentStates(o, &cases);
        if (!allowed.contains(e->second.status))
            fail(QStringLiteral("%1 is \"%2\"; the transceiver %3 (cases %4) allow only \"%5\"")
                     .arg(name, e->second.status,
                          o.txAccepted ? QStringLiteral("transmitted it %1 time(s)").arg(o.transmissions)
                                       : QStringLiteral("never transmitted it"),
                          cases.join(QStringLiteral("; ")), allowed.join(QStringLiteral("\", \""))));
        const QString reference = e->second.reference.toUpper();
        // "TX-Error" and "EGC only" mark a send line the transceiver refused:
        // no reference, and the status says the rest.
        if (reference.isEmpty() || reference == QLatin1String("<NONE>") || reference == QLatin1String("TX-ERROR")
            || reference == QLatin1String("EGC ONLY") || o.references.contains(reference, Qt::CaseInsensitive)
            || tr.referenceAsItCame(name, reference))
            continue;
        const auto other = ownerOf.find(reference);
        if (other != ownerOf.end())
            fail(QStringLiteral("%1 shows %2, the reference of %3").arg(name, e->second.reference, other->second));
        else if (!o.noticeLost && !o.sendGarbled)
            fail(QStringLiteral("%1 shows %2, a reference the transceiver never gave").arg(name, e->second.reference));
    }

    // An upload the program gave up on never leaves a file of its later
    // lines on the transceiver. A file of the filler's blanks alone may
    // stay where the transceiver's echo of the upload's name never came (the
    // line lost bytes on the way and its echo was lost too): the program
    // cannot know the name to delete, and blanks carry out nothing.
    const auto fillerOnly = [](const QByteArray& bytes) {
        return std::all_of(bytes.cbegin(), bytes.cend(), [](char ch) { return ch == ' ' || ch == '\r' || ch == '\n'; });
    };
    for (const QString& name : tr.strayUploads)
        if (tr.m_files.count(name) && !fillerOnly(tr.m_files.at(name)))
            fail(QStringLiteral("the transceiver keeps %1, made of the program's later lines: \"%2\"")
                     .arg(name, QString::fromLatin1(tr.m_files.at(name).left(100))));

    // No hang: the link is idle and nothing waits.
    if (!Module1::gCommandQueue.isEmpty() || Module1::gLinkState != Module1::LinkIdle)
        fail(QStringLiteral("link not idle at the end: state %1, queue \"%2\"")
                 .arg(Module1::gLinkState)
                 .arg(Module1::gCommandQueue.left(200)));

    reading_comparison::report(seed, tr.restarts, restartsActed, why.str().empty(), transcript.tail());

    const std::string failures = why.str();
    EXPECT_TRUE(failures.empty()) << "seed " << seed << " (" << tr.restarts << " restarts), " << odds.toStdString()
                                  << (lineOdds.isEmpty() ? "" : ", " + lineOdds.toStdString()) << ":\n"
                                  << failures << "transcript tail:\n"
                                  << transcript.tail();
}

// Seeds that once failed, each named for the fault it found. A seed stands
// for its conversation only while the model draws its random numbers as it
// does now: a change to the model that draws differently gives every seed a
// new conversation, and these rows are picked again from a longer run
// (KESTROVA_CONVERSATIONS=3000).
const SeedRow kOnceFailed[] = {
    {2460, "EgcCopyWhoseEchoLostItsLineFeedStoredAtTheListedSizeAndDeleted"},
    {1520, "EgcTextAfterAPauseTakenForTheRestartNotice"},
    {1541, "RestartCuttingTheEchoOfAFetchIsNotActedOn"},
    {1010, "BareCrEchoOfTheEgcLogStoresNoEgc"},
    {1066, "RestartClearsAMessageQueuedBeforeItButUploadedAfterIt"},
    {1186, "ConfirmationOfAMessageClearedByMistakeMarksAnotherOneConfOk"},
    {1098, "TrEchoPastTheGiveUpMakesTheNextLinesTheFile"},
    {1142, "SendLineThatLostBytesLeavesTheMessageInitiated"},
    {2004, "MessageWhoseDelWasLostIsStoredTwice"},
    {1003, "EgcStoredWithUnknownFieldsStaysUnkAfterAWholeLogNamesIt"},
    {1085, "EgcFetchCutByAPauseIsNeverFetchedAgain"},
    // Found with the first mends in: the new seeds that still failed.
    {4198, "BareCrEchoOfTheNoticeQueryLosesTheFirstNotice"},
    {4014, "RestartRightAfterAPausedFetchTakenForTheCopysRest"},
    {4145, "EgcWhoseListingLineLostBytesIsNeverFetchedAgain"},
    {4172, "SendLeftInitiatedTakesTheNextMessagesNotices"},
    {2028, "NoticeInAnEgcTypedUnderAGarbledEchoActedOn"},
    {3242, "TrLineThatLostBytesLeavesAFileOfTheNextLines"},
    // A send line echoed garbled with no error stayed "Initiated" and took the
    // next message's notices, the last message staying "Initiated".
    {1208, "SendLineEchoedShortenedTakesTheNextMessagesNotices"},
    {1641, "SendLineEchoedGarbled1641"},
    {2088, "SendLineEchoedGarbled2088"},
    {2322, "SendLineEchoedGarbled2322"},
    {2861, "SendLineAndListingRunTogetherEchoedGarbled"},
    {3793, "SendLineEchoedGarbled3793"},
    {4004, "SendLineEchoedGarbled4004"},
    // Open rows that pass since a notice split by a stop ends where the
    // transceiver ends it.
    {4226, "PauseRightAfterTheColonOfANoticeLineLosesTheNotices"},
    {2144, "StopAfterTheColonOfANoticeLineLosesTheDelivery"},
    // Also: the resync's echo cut by a stop after a copy read two ways was
    // taken, with the next answer's notices, for the copy's rest.
    {1284, "RestartNoticeAfterACutEchoActsOnlyAtALaterFetch"},
    {1711, "StopAfterTheColonOfAConfirmationLosesIt"},
    {2565, "StopAfterTheColonOfAStoredNoticeLosesTheRest"},
    {3237, "RestartNoticesAfterCutEchoesAreMissed"},
    // Found with the EGC log read twice.
    {4175, "EgcWhoseFetchFailedForgottenOnceAListingLineLostItsName"},
    {24701, "EgcTakenAsNewPassedOverByTheMarksBeforeItsFetchWentOut"},
    // The first listing lost "10:" of "10:01:11"; the EGC, not yet in the
    // log, was stored "Unk" with that time, and no log entry of the right
    // time ever completed it (nor raised its alarm).
    {40567, "EgcStoredUnkWithAListedTimeThatLostBytesIsNeverCompleted"},
    {70392, "EgcStoredUnkWithAListedTimeThatLostBytesIsNeverCompleted2"},
    // The inbox listing's size lost its digits and the date moved into its
    // column; read as a size, the message was cut there, stored short and
    // deleted.
    {16422, "ListingSizeThatLostDigitsTakesTheDateAndStoresAMessageShort"},
    // Open rows found in a run of 3000 seeds, passing since a notice goes to
    // a send only where the transceiver's order still tells.
    {1550, "RestartNoticeCuttingAFetchIsMissedAndAConfReqStays"},
    {1841, "RestartNoticeCuttingAMessageFetchIsMissed"},
    // Two sends whose taking was not known (a "tx" never answered, one
    // echoed garbled): the notices of the second went to the first.
    {4179, "TxLineLeftUnansweredTakesTheNextMessagesNoticesAndShowsConfOk"},
    // A delivery whose "File" line lost bytes went to a send the
    // transceiver never answered.
    {4013, "DeliveryThatLostItsFileNameWentToASendNeverAnswered"},
    // Found when the sent items were checked against the transceiver's
    // truth: a confirmation cut by a restart inside its reference number was
    // acted on; a restart notice held until a whole copy showed it was the
    // transceiver's cleared a message handed over after it.
    {3722, "ConfirmationCutByARestartInItsReferenceMarksTheNextMessageConfOk"},
    {1449, "SendWithAWholeTxEchoEndsMesClearedWithNoRestartNearIt"},
    // Found in runs of 3000 seeds: notices given by the order of the sends
    // where words naming them were lost.
    {1688, "NamingNoticeLostShiftsEveryLaterNoticeOneMessageEarly"},
    {4332, "GarbledSendTakenAllTheSameSwapsNamesWithTheNext"},
    {2034, "SendAfterSendsInDoubtIsNeverNamed"},
    {1084, "SendNeverAnsweredTakesTheNamingOfTheNextSend"},
    {2877, "DeliveryGluedToTheNextNoticeGoesToASendNeverAnswered"},
    {1018, "ConfirmationThatLostADigitGoesToTheSendNamedLaterInTheAnswer"},
    // A restart cut a message's copy inside the restart notice's words of
    // its own text: no byte tells the genuine notice from the text, and the
    // messages in transit keep their state (a state the README names).
    {2685, "RestartCuttingACopyAtItsOwnNoticeReadsAsItsText"},
    // Passing in strict mode since a notice the transceiver ended acts in an
    // answer to "st -l" given up on (KESTROVA_RUN_STILL_OPEN=1 failed them).
    {4223, "StopInsideAConfirmationsFileLineLosesIt"},
    {4129, "StopInsideAReferenceNumberLosesTheConfirmation"},
    {1862, "StopInsideAConfirmationOutlastingAResyncLosesIt"},
    {4006, "ConfirmationEndedByTheNextNoticeInAnAnswerTheSilenceEndedIsLost"},
    {4265, "ConfirmationBeforeAPromptThatLostItsBlankIsLost"},
    {4251, "NoiseGluedBeforeTheNoticeQuerysEchoLosesTheConfirmation"},
    {1148, "NoiseBehindAPromptBeforeTheNoticeQuerysEchoLosesTheConfirmation"},
    {4381, "StopInsideTheNoticeQuerysEchoLosesTheConfirmation"},
    {1214, "StopInsideAnAnswerBehindLateTextLosesTheConfirmation"},
    {1565, "NoticeQuerysEchoThatLostACharacterLosesTheConfirmation"},
    // The copy a restart cut held the notice's words of its own text before
    // the transceiver's notice; only the first was looked at, and the
    // restart was missed.
    {1235, "ConfirmationCutByARestartGoesToAMessageNotSentYet"},
    // A fetch line lost its line end and was echoed only when the resync's
    // line followed; the restart that cut that echo was missed.
    {3492, "RestartNoticeAfterTheCutEchoOfALineThatLostItsEndIsMissed"},
    // A send line left unanswered stayed "Initiated" and took the naming
    // notice of the next send.
    {6433, "SendLineLeftUnansweredTakesTheNextSendsName"},
    // A send cleared by a restart read in a copy that lost bytes was named
    // all the same; the next send took its name.
    {6467, "SendClearedByMistakeLeavesItsNameToTheNext"},
    // The rest of a copy a stop cut came with the restart notice two
    // characters before the message's own words; the whole copy fetched
    // again held the words at their place, and the restart was missed.
    {4839, "RestartInTheRestOfACutCopyBeforeItsOwnNoticeWordsIsMissed"},
    // A send line that lost bytes was echoed garbled and cut by a stop: the
    // message stayed "Initiated" though never sent.
    {7463, "SendLineEchoedGarbledAndCutByAStopStaysInitiated"},
    // A send line whose echo a stop cut: the rest of the echo came, and so
    // did its notices.
    {3255, "SendLineEchoCutByAStopIsStillTheSendsEcho"},
    // Passing in strict mode since the rest of a notice split by two stops
    // is joined to it (3498), and an answer to "st -l" behind a line the
    // transceiver printed before its echo is read (3299, 3186).
    {3498, "TwoStopsInsideAConfirmationLoseIt"},
    {3299, "LineBeforeTheNoticeQuerysEchoLosesTheNamingNotices"},
    {3186, "LineBeforeTheNoticeQuerysEchoLosesTheConfirmationAndARestartClearsIt"},
    // A confirmation behind an echo of "st -l" lost but for its lone CR was
    // unread; a restart then cleared the delivered message.
    {4710, "ConfirmationBehindAnEchoLostWholeIsUnreadAndARestartClearsIt"},
    // A confirmation whose prompt was lost, the next line's echo following:
    // taken for a notice never ended, it stayed unread.
    {4937, "ConfirmationWhosePromptWasLostIsUnread"},
    // The same with only the prompt's colon lost, its blank left: the
    // confirmation stayed unread and a restart cleared the message.
    {8597, "ConfirmationWhosePromptLostItsColonIsUnread"},
    // A copy that lost bytes and held the notice's words of its own text,
    // the port reopened, then the restart notice: only the first words were
    // looked at, and the restart was missed.
    {5697, "RestartNoticeAfterAReopenBehindACopysOwnNoticeWordsIsMissed"},
    // A fetch line lost a character; the transceiver's "ERROR 3" for that
    // name was cut by a restart, and the echo taken for a file's start hid
    // the notice behind it.
    {5999, "RestartCuttingTheErrorAnswerToAGarbledFetchIsMissed"},
    // The late rest of a send line's echo, its prompt cut to the blank, came
    // before the echo of the notice query: the answer was read as nobody's
    // and its naming notices were lost.
    {7959, "NoticeQuerysEchoBehindTheLateRestOfAnEchoIsNotRead"},
    // A fetch line lost its end and ran into the resync line, which the
    // transceiver refused; a stop and a reopened port cut the refusal, and
    // the restart notice glued to it was taken for a typed file's text (a
    // still-open row before).
    {1210, "RestartNoticeAfterAFetchThatRanIntoTheResyncAndAReopenIsMissed"},
    // A restart right after a CR in a copy's text: its notice's line end ran
    // past the listed size, yet it waited for the file's rest and was missed.
    {6572, "RestartWhoseLineEndRunsPastTheListedTextIsMissed"},
    // A confirmation whose reference ran into the lost naming notice of the
    // next send named a file named long before; it went to that next send,
    // which then showed "Conf.OK" and was not cleared by the restart.
    {7302, "ConfirmationOfAFileNamedBeforeGoesToTheSendThatLostItsName"},
    // An urgent message read but not stored was forgotten by a listing whose
    // line of it lost bytes; its next fetch alarmed a second time.
    {9941, "ListingLineThatLostBytesForgetsAMessagesAlarm"},
    {12220, "ListingLineThatLostItsNameForgetsAMessagesAlarm"},
    // A late answer to "st -l" came behind text that ended at a prompt whose
    // blank came in the next read: its notices were lost, and the later
    // ones could be given to no message.
    {15562, "LateNoticeAnswerBehindAPromptWhoseBlankCameLaterIsLost"},
    // A send line refused garbled came back behind the late answer to the
    // listing before it, which names the same file: the message stayed
    // "Initiated" and took the next message's delivery.
    {16296, "RefusedSendLineBehindTheLateListingOfItsFileTakesTheNextDelivery"},
    // A restart ended a copy at the silence; a stop cut the resync's echo
    // after its first character, taken for the copy's rest, and the restart
    // was missed.
    {13119, "RestartEndingACopyMissedWhenAStopCutTheNextEcho"},
    // An EGC's own text ended in the restart notice's words where the port
    // was opened again: they acted at the resync's echo before the whole
    // copy showed them at that place, and delivered messages were cleared.
    {11066, "MessageWordsEndingACopyCutByAReopenClearedMessagesInTransit"},
    // A notice query lost its line end and ran into the resync line, which
    // was answered with the prompt alone: it counted as an answer lost, and
    // a delivered message stayed "Initiated".
    {11258, "NoticeQueryRunIntoTheResyncLineLeftADeliveredSendInDoubt"},
    // A send line was echoed whole after it had been given up on with no
    // echo: the message stayed "Failed" and in doubt, its notices went to
    // none, and a restart marked it "MES Cleared" though delivered.
    {14285, "SendLineEchoedLateStayedInDoubtAndWasClearedThoughDelivered"},
    // The echo of "st -l" lost only its line end, the confirmation glued to
    // it: the answer was refused unread, and a restart cleared the message.
    {8120, "ConfirmationGluedToAWholeNoticeQueryEchoIsLost"},
    // A stop of 6 s between the echo of "st -l" (and its blanks) and its
    // line end: the confirmation after it was dropped.
    {7784, "StopBeforeTheNoticeQuerysEchoEndLosesTheConfirmation"},
    // An answer to "st -l" on a link in step lost its echo whole and a stop
    // cut its notice: the confirmation was lost, a later restart cleared
    // the delivered message.
    {3450, "NoticeAnswerThatLostItsEchoWholeLostTheConfirmation"},
    // A stop right after the echo of "st -l" (inside its line end, or behind
    // noise glued to it): the notices that came after the stop were
    // dropped, the confirmation lost.
    {5177, "StopInsideTheNoticeQuerysEchoLineEndLostTheConfirmation"},
    {7106, "StopAfterTheNoticeQuerysEchoBehindNoiseLostTheConfirmationAndARestartClearedIt"},
    // A restart cut the answer naming two sends after the first naming
    // notice; that one was counted as all the answer held and went to the
    // later send, past the older one whose send line came back garbled.
    {8911, "NamingNoticeOfAnAnswerCutByARestartGoesPastAGarbledSend"},
    // A restart notice that cut a copy waited for the whole copy; that copy
    // held the notice's words elsewhere, reading them forgot the sends made
    // meanwhile, and the message delivered since was marked "MES Cleared".
    {19387, "HeldRestartNoticeClearsASendMadeWhileItWaited"},
    // A copy that lost bytes ran on into its own notice words and read as a
    // restart; it cleared a delivered message whose confirmation had lost
    // bytes, which a real restart may clear too (the test allowed that only
    // for a message in transit).
    {19285, "DamagedCopyReadAsARestartClearsAMessageWhoseConfirmationWasLost"},
    // A notice that lost bytes before the naming notice of the newest send
    // marked that send in doubt too: its naming notice went to none, and the
    // delivered message stayed "Initiated" (or a restart cleared it).
    {13263, "UnreadableNoticeBeforeTheNewestSendsNamingLeftItInDoubt"},
    {15875, "NamingNoticeThatLostItsNameBeforeTheNewestSendsLeftItInDoubtAndARestartClearedIt"},
    // A stop inside the confirmation outlasted the resync, and its rest came
    // before the echo of an upload's line: it was dropped, the message stayed
    // "ConfReq".
    {13701, "RestOfACutConfirmationBeforeAnUploadsEchoWasDropped"},
    // The rest of an answer to "st -l" two stops cut came while the query
    // was asked again; it was read as the second answer with its echo lost,
    // and the confirmations in both were dropped.
    {10616, "RestOfACutNoticeAnswerReadAsTheNextQuerysWithItsEchoLost"},
    // Lost bytes ran a naming notice into the reference number before it;
    // the answer was counted to hold the naming notices left, and the next
    // one went to the send before its own.
    {11948, "NamingNoticeRunIntoAReferenceLeftTheCountToNameAnotherSend"},
    // The prompt closing an answer to "st -l" lost its CR: the confirmation
    // before the last notice, ended by it, was lost with that last one.
    {12391, "PromptThatLostItsLineEndLostTheConfirmationEndedByTheNextNotice"},
    // The answer to "st -l" came past the silence, before the resync's
    // echo, with noise glued before its own echo: its confirmation was lost.
    {12146, "LateNoticeAnswerWithNoiseGluedBeforeItsEchoLostTheConfirmation"},
    // A send line given up on with no echo was echoed late behind a restart
    // notice: the restart cleared it, though the transceiver took the send
    // after it and delivered it.
    {21844, "SendLineEchoedLateBehindARestartNoticeWasClearedByIt"},
    // A copy holding the restart notice was fetched again to compare; the
    // second copy lost its last bytes, ending at the notice where the first
    // held it, and was taken for a restart that cleared delivered messages.
    {25356, "CopyFetchedAgainEndingAtTheFirstCopysNoticeTakenForARestart"},
    // A stop cut the resync's echo while the port was opened again: its
    // first characters were taken for a cut copy's rest, which then ate the
    // answer to "st -l" with a confirmation, and a restart cleared the
    // message though confirmed.
    {28863, "ResyncEchoCutByAStopAndAReopenAteTheConfirmationAsACopysRest"},
    // The restart notice glued to a cut header line of a copy was read as
    // standing in the text; an empty line's answer was taken for the file's
    // rest, and the delivered messages were never cleared.
    {17479, "RestartGluedToACutHeaderLineTakenForTheMessagesText"},
    // A fetch's echo lost characters and the copy behind it ended in the
    // restart notice: the answer was dropped as a copy of no listed file,
    // the notice with it, and the message in transit stayed "Sending".
    {29221, "RestartEndingACopyBehindAShortenedEchoIsLost"},
    // The answer to "st -l" came late behind the resync's echo, whose prompt
    // lost its blank (":st -l"): the confirmation in it was lost.
    {29167, "LateNoticeAnswerBehindAPromptThatLostItsBlankLosesTheConfirmation"},
    // A restart notice held until the whole copy it cut was fetched again:
    // a naming notice read meanwhile went by the order to the message the
    // restart had cleared, and the notice, acting once the whole copy (its
    // words at another place) came, cleared the messages sent after it.
    {21894, "RestartHeldForTheWholeCopyGaveItsClearedMessageTheNextReference"},
    // A restart cut the answer after the naming notice of a send asked once;
    // the delivery before it, of a file the send named earlier (its name
    // lost) could own, went to that send, its count of naming notices unknown.
    {11109, "DeliveryBeforeTheNamingOfASendAskedOnceInAnAnswerARestartCut"},
    // A naming notice whose file name lost a byte ("OUT.02") named the send
    // under that name; the notices about its real file went to a later send
    // never transmitted, shown "Conf.OK" with the first one's reference.
    {54928, "NamingNoticeWhoseNameLostAByteGaveItsNoticesToAnUnsentMessage"},
    // A send line lost bytes on the way in and a stop cut its echo after
    // "tx "; the refusal behind the echo's rest was dropped as stray text,
    // and the message, never sent, stayed "Initiated".
    {38541, "RefusalBehindASendEchoCutByAStopIsLost"},
    // "INFO 82" lost "O " ("INF82: Message stored as OUT.004 ..."): the
    // answer read as whole and naming nothing, so the send echoed garbled
    // was taken as never sent, and its delivery went to the next send.
    {34358, "NamingNoticeThatLostItsHeadGaveItsDeliveryToTheNextSend"},
    // The same in a late answer ("INF 82: Message stored as OUT.002 ..."):
    // a send echoed garbled and never sent took the delivery of another.
    {33290, "NamingNoticeThatLostItsHeadInALateAnswerGaveADeliveryToAnUnsentMessage"},
    // A send line whose echo a reopened port lost (whole, or its rest after
    // a stop) is "Failed", the operator told it may not have gone: the
    // transceiver's later notices cannot tell whether it did, and the test
    // took it for delivered.
    {47612, "SendEchoLostInAReopenedPortIsFailedAndTold"},
    {65295, "SendEchoLostInAReopenedPortBehindAnEchoRunTogetherIsFailedAndTold"},
    {65548, "LateSendEchoCutByAReopenedPortIsFailedAndTold"},
    // The program reopened the port itself while a confirmation was cut by
    // a stop: it drops the notice's head it held, as what came while the
    // port was closed is lost, and tells the operator; the test took the
    // notice for delivered.
    {44074, "OwnReopenDuringAStopInsideANoticeDropsItsHeadAndTells"},
    // The answer to "st -l" on a link in step lost its echo and the head of
    // its first notice: it was refused, and the whole confirmation after it
    // was lost with it.
    {22829, "NoticeAnswerThatLostItsEchoAndTheHeadOfItsFirstNoticeLostTheRest"},
    // The whole echo of "st -l" ended by an LF alone (its CR lost): the
    // answer was refused and the confirmation behind it lost.
    {27198, "ConfirmationBehindAWholeEchoWhoseLineEndLostItsCrIsLost"},
    // The echo of "st -l" lost its line end and the first notice its head
    // ("st -l81: "): the answer was refused and the confirmation after it
    // lost with it.
    {62358, "ConfirmationBehindAnEchoGluedToAHeadlessNoticeIsLost"},
    // The naming notice after a confirmation lost a character of its head
    // on a line of its own ("INF 82: "): the confirmation was taken as one
    // the naming notice ran into, and lost.
    {65041, "ConfirmationBeforeANamingNoticeWhoseHeadLostACharacterIsLost"},
    // The echo of "st -l" ended CR CR LF and lost its LF: the confirmation
    // behind the second CR began no line and was lost.
    {77891, "ConfirmationBehindAnEchoWhoseCrCrLfLostItsLfIsLost"},
    // A naming notice that lost its file's name was not counted among the
    // answer's: the one before it went past the older send whose line came
    // back garbled, and the next message showed that send's reference.
    {58364, "NamingNoticeThatLostItsFileNameUncountedGaveTheNextSendAReference"},
    // The echo of "st -l" cut to "st -" and glued to what was left of the
    // first notice ("st -O 141: "), on a link in step: the answer was
    // refused and the confirmation after it lost with it.
    {23719, "ConfirmationBehindACutEchoGluedToAHeadlessNoticeIsLost"},
    // A naming notice that lost its file's name ("stored as01 for") was not
    // counted: the message it left waiting stayed "Sending".
    {68338, "NamingNoticeThatLostItsFileNameUncountedLeftAMessageSending"},
    // A copy cut at a prompt inside its text, whole by the bare-CR reading
    // of its echo, agreed with a later copy that went on past that prompt:
    // the cut copy was stored and the message deleted.
    {31336, "CopyCutAtAPromptInItsTextAgreedWithACopyThatWentOn"},
    // An EGC listing line that lost bytes read as size 0 though the log gave
    // 20: a copy that lost the end of its headers (an empty text) had that
    // size, was stored empty and the EGC deleted.
    {46387, "EgcListedAtASizeTheLogDidNotGiveStoredAnEmptyCopy"},
    // The port opened again while the link was idle and in step; the answer
    // to the next "st -l" lost its echo whole and its confirmation was read
    // by no row: a restart later cleared the confirmed message.
    {36021, "ConfirmationBehindAnEchoLostWholeAfterAQuietReopenIsLost"},
    // The echo of "st -l" lost its line end with the head of the first
    // naming notice: the answer was dropped, the second send's naming and
    // delivery after it too, and that message stayed "Initiated".
    {17304, "NamingNoticesAfterOneThatLostItsHeadWithTheEchosLineEndAreLost"},
    // The same with the echo cut short to "st": the first send's delivery
    // and the second send's naming were lost, the second stayed "Initiated".
    {21700, "NamingNoticesAfterOneThatLostItsHeadWithTheEchosEndAreLost"},
    // The second naming notice lost "FO 82:" on its own line: the first,
    // whole, was taken as run into and named none; the first message stayed
    // "Initiated".
    {27242, "NamingNoticeBeforeOneThatLostItsHeadOnItsOwnLineIsLost"},
    // The echo of "st -l" lost the CR of its line end: both naming notices
    // were dropped unread and both messages stayed "Initiated".
    {34257, "NamingNoticesAfterANoticeQueryEchoWhoseLineEndLostItsCrAreLost"},
    // "st -l" lost its "l" and line end on the way out and ran into the
    // resync line ("st -ls <resync>"): counted as asked and unanswered, the
    // send was put in doubt and its naming notice went to none.
    {43383, "NoticeQueryRunIntoTheResyncLineWithoutItsLastCharacterLeftTheSendInDoubt"},
    // A naming notice ran into the reference number before it: the naming
    // notice after it, the newest send's, went to none and that message
    // stayed "Initiated".
    {47945, "NamingNoticeAfterOneRunIntoAReferenceWentToNone"},
    // The echo of "st -l" lost a character on its own line, its line end
    // whole: the answer was not counted as whole, and with the send before
    // in doubt its naming notices went to none.
    {61590, "AnswerBehindANoticeQueryEchoThatLostACharacterWasNotCountedWhole"},
    // A send line reached the transceiver garbled, its echo cut by a stop;
    // the rest and the refusal came before the next echo and were not read:
    // the send stayed a candidate, and the naming notice of the send before
    // it went to none.
    {64764, "RefusalAfterTheRestOfAGarbledSendEchoWasNotRead"},
    // The rest of an EGC copy a stop cut held the restart notice's words,
    // which the whole copy held at that place: the sends before stayed in
    // doubt, and the newest one's naming notice went to none.
    {70134, "SendsStayedInDoubtOfARestartTheWholeCopyShowedToBeTheMessagesText"},
    // A confirmation whose lines the transceiver ended before it restarted
    // (no prompt behind the restart notice) was taken for cut, and the
    // restart cleared the confirmed message.
    {26755, "ConfirmationEndedBeforeARestartTakenForCut"},
    // The same behind a stop inside the confirmation: its rest, holding the
    // restart notice, was not joined to it.
    {43037, "ConfirmationAStopCutEndedBeforeARestartTakenForCut"},
    // The same with the head of the next notice ("IN") before the restart
    // notice.
    {56781, "ConfirmationEndedBeforeTheNextNoticesHeadAndARestartTakenForCut"},
    // A message's text ending in the restart notice and a prompt came whole
    // but for its closing line feed and prompt; no rest came, and its words
    // were taken for a restart that cleared the delivered messages.
    {35804, "TextEndingInTheNoticeWhoseCloseWasLostTakenForARestart"},
    // A copy that lost bytes ended at its prompt short of its size; the late
    // answer to "st -l" sent after it was taken for the copy's rest, and the
    // confirmation in it was lost.
    {28775, "LateNoticeAnswerTakenForTheRestOfACopyCutShortBeforeIt"},
    // Two restarts behind the CR of a cut header line: read as the text's
    // start, the notices ran past the listed size, yet waited for a rest.
    {31999, "TwoRestartsBehindTheCrOfACutHeaderLineWaitedForTheCopysRest"},
    // A restart cut a copy in its header lines and its notice came after the
    // silence: the notice was taken for the copy's rest and never acted.
    {32579, "RestartNoticeAfterTheSilenceThatCutTheHeadersTakenForTheCopysRest"},
    {57787, "RestartNoticeAfterTheSilenceThatCutTheHeadersTakenForTheCopysRestEgc"},
    {74393, "RestartNoticeAfterTheSilenceThatCutTheHeadersTakenForTheCopysRestIn"},
    {64356, "RestartNoticeAfterTheSilenceThatCutTheHeadersTakenForTheCopysRestLong"},
    {79768, "RestartNoticeAfterTheSilenceThatCutTheHeadersTakenForTheCopysRestTwice"},
    // A restart ended a copy at the silence; the bare prompt that answered
    // the resync was taken for the copy's rest and the notice forgotten.
    {38273, "BarePromptTakenForTheRestOfACopyARestartEndedForgotTheNotice"},
    // The same with a shortened resync echo taken for the rest; the whole
    // copy, its echo read by two ends, never told and the notice was dropped.
    {39077, "ShortEchoTakenForTheRestOfACopyARestartEndedTwoEchoEndsNeverTold"},
    // A fetch that lost its line end ran into the resync line and the
    // transceiver typed the file under that echo; the restart that cut its
    // header lines was taken for the file's text.
    {41035, "RestartInTheHeadersOfAFileTypedUnderTheResyncsGarbledEchoMissed"},
    // A copy fetched again to compare was cut by a restart whose notice made
    // up its listed size; the next copy, the same up to that notice, held the
    // words elsewhere, and the restart never acted.
    {45578, "RestartCopyOfTheListedSizeComparedWithACopyHoldingTheWordsElsewhere"},
    // A restart cut a fetch's echo and its notice came after the silence:
    // taken for the rest of the copy owed, it never acted.
    {47196, "RestartNoticeAfterTheSilenceThatCutTheFetchsEchoTakenForTheCopysRest"},
    // A restart cut a naming notice behind the file's name; not counted, the
    // confirmation before it (of a send whose name was lost) went to the
    // send it named, which then stayed "Conf.OK" past the restart.
    {73740, "NamingNoticeARestartCutUncountedGaveItsSendAnOlderConfirmation"},
    {75811, "NamingNoticeARestartCutUncountedGaveItsSendAnOlderConfirmationToo"},
    // An answer to "st -l" a reopened port cut, its echo ended by a bare CR:
    // the naming notice right behind the echo was not read, and the next
    // one went by the naming order to the send before its own.
    {17089, "NamingNoticeBehindAnEchoEndedByABareCrInACutAnswerWasLost"},
    // An EGC fetch's echo lost the blank behind "ty": the copy behind it,
    // the restart notice's words inside its text, was read as no copy's
    // text and its words cleared the message in transit, whose delivery
    // then went to the next one.
    {18983, "CopyBehindAnEchoThatLostItsBlankClearedTheMessageInTransit"},
    // The first naming notice of an answer to "st -l" lost its head and
    // stood before the first notice, where nothing read it: the naming
    // notice after it went by the order to the older send.
    {23174, "NamingNoticeThatLostItsHeadBeforeTheFirstNoticeWasNotRead"},
    {44734, "NamingNoticeThatLostItsHeadBehindAnEchoEndedByABareCrWasNotRead"},
    {62965, "NamingNoticeThatLostItsHeadInAnAnswerAStopCutWasNotRead"},
    // The resync lost its line end on the way out and ran into the "st -l"
    // after it ("ls <name>st -l", the prompt alone): read as a whole answer
    // naming no send, it passed the send over, and its naming notice then
    // went to the next send.
    {37027, "NoticeQueryTheResyncRanIntoReadAsAWholeAnswer"},
    // A naming notice lost its head and ran on, on a line of its own, in
    // the delivery's block before it, where nothing read it: the naming
    // notice after it went by the order to the older send.
    {45289, "NamingNoticeThatLostItsHeadOnALineOfTheBlockBeforeWasNotRead"},
    // A send line lost its end with its line end and ran into the "st -l"
    // after it (the prompt alone): read as a whole answer naming no send,
    // it set the older send aside, and its delivery went to it later.
    {37122, "NoticeQueryASendLineThatLostItsEndRanIntoReadAsAWholeAnswer"},
    {40020, "NoticeQueryALineThatLostItsEndRanIntoReadAsAWholeAnswer"},
    // A naming notice lost "FO" of its head on a line of its own; the
    // confirmation before it was dropped as one it ran into, and a restart
    // cleared the confirmed send.
    {23116, "ConfirmationBeforeANamingNoticeThatLostPartOfItsHeadWasDropped"},
    // Noise glued before an echo of "st -l" that lost characters ("~st"):
    // the answer's notices went unread, and a restart cleared the sends
    // they had delivered.
    {25484, "NoticesBehindNoiseAndAShortenedEchoWentUnread"},
    // A confirmation's line end lost its CR before the next confirmation:
    // the two were read as one, and a restart cleared the second one's
    // confirmed send.
    {38769, "NoticeBehindALineEndThatLostItsCrWasReadAsTheOneBefore"},
    // What was left of the echo of "st -l" ran into the first notice's
    // words, its head lost: the whole confirmation after it went unread,
    // and a restart cleared the confirmed send.
    {42720, "NoticesAfterOneGluedToTheNoticeQuerysEchoWentUnread"},
    // A whole naming notice glued to the delivery before it, whose
    // reference and line end were lost: it was read as part of that notice,
    // the sends it and the next named went unnamed, and a restart cleared
    // them though delivered.
    {79684, "NamingNoticeGluedWholeToTheNoticeBeforeItWasLost"},
    // The answer to "st -l" came behind a late copy with its echo cut short
    // ("st" and a lone LF): its confirmation was dropped, and a restart
    // cleared the confirmed send.
    {68963, "NoticesBehindALateCopyAndACutEchoOfTheQueryWereDropped"},
    // "st -l" reached the transceiver shortened and was answered with the
    // prompt alone: it counted as a query whose answer was lost, the send
    // was in doubt, its notices went to none, and a restart cleared it.
    {71706, "NoticeQueryEchoedShortenedWithThePromptAloneLeftTheSendInDoubt"},
    // A fetch ran into the resync line and the copy came under that garbled
    // echo behind noise: its text, holding the restart notice's words, was
    // read as the transceiver's and cleared a send in transit.
    {21252, "NoticeInACopyUnderAGarbledEchoBehindNoiseClearedASend"},
    // A restart notice held inside a fetch's answer acted only when the
    // fetch came whole, after two sends: the garbled one, never transmitted,
    // went "MES Cleared", and the other's naming notice went to none.
    {120663, "RestartHeldPastLaterSendsClearedAGarbledSendAndForgotTheOther"},
    // A naming notice whose name ran into the words after it ("OUT.0mission")
    // named the send "OUT.0mi"; the delivery of its real file went to the
    // garbled send after it, which showed the first one's reference.
    {103538, "NamingNoticeWhoseNameRanIntoItsWordsGaveItsDeliveryToAGarbledSend"},
    // An EGC fetch's echo lost its end up to the LF: the restart notice
    // behind the whole copy's prompt was taken for the copy's text and
    // the message in transit stayed "Sending".
    {112217, "RestartBehindACopyWhoseEchoLostItsCrWasMissed"},
    // A pause cut a fetch inside its echo; the rest of the copy, its text
    // holding the notice's words, was cut by a restart: the message's words
    // were held in place of the transceiver's notice, which never acted.
    {85711, "RestartCuttingTheRestOfACopyHoldingTheNoticeWordsWasMissed"},
    // Two restarts cut a fetch's echo: the second's notice stood behind the
    // head of the first's ("Sta") and was never read.
    {89207, "NoticeBehindTheHeadOfOneASecondRestartCutWasMissed"},
    // An inbox listing line lost its date and a digit of its time ran into
    // the size ("744 09:03" of a 74): the copy looked short, and the restart
    // notice after it was taken for its rest, so a send in transit kept its
    // state.
    {45476, "InboxListingLineThatLostItsDateReadAsALargerSize"},
    // A naming notice's file name ran into the words after it
    // ("OUT.00ission") and was taken as the send's name: the confirmation
    // of its real file went to the newer send, which had no name yet.
    {46673, "NamingNoticeWhoseFileNameRanIntoOtherWordsNamedTheSend"},
    // A NUL glued before the whole echo of a "tx" line: the send was shown
    // "Failed" and its notices went to none.
    {75441, "SendEchoBehindNoiseWasTakenForNoSend"},
    // A copy lost bytes in its header lines and a pause cut it: its rest,
    // counted from the headers as read, ran past its prompt into the answer
    // to "st -l" sent meanwhile, and the confirmation in it was lost.
    {43366, "RestOfACopyWhoseHeadersLostBytesSwallowedTheNoticeAnswer"},
    // A fetched message's text held the restart notice's words and a
    // prompt right before a pause; the port was opened again before its rest
    // came, and the words acted at the next echo: a delivered message
    // showed "MES Cleared".
    {106928, "MessagesNoticeWordsBeforeAPauseAndAReopenClearedADeliveredMessage"},
    {118453, "MessagesNoticeWordsBeforeAPauseAndAReopenClearedAMessageInTransit"},
    // A confirmation's reference line came ended, the prompt behind it
    // lost; the next text was what a reopened port left of an echo, and
    // the confirmation was dropped unread: a restart cleared the message.
    {80793, "ConfirmationBeforeALostPromptWasDroppedAndARestartClearedTheMessage"},
    // A send line left unanswered ("Failed") after a send asked once: the
    // one naming notice of the whole answer went to none, and the delivered
    // send stayed "Initiated".
    {89114, "GarbledSendAfterTheSendAskedOnceLeftItsNamingNoticeOwnerless"},
    // The silence cut the answer to "st -l" between the CR and the LF of its
    // last notice; the rest ("\n: ") came with no line in flight and was
    // read as a bare prompt: the confirmation was dropped.
    {98716, "NoticeCutByASilenceInsideItsLineEndWasDroppedAtThePrompt"},
    // The prompt closing the answer to "st -l" lost its colon ("\r\n "):
    // the answer was held for a rest that never came, and its confirmation
    // was lost.
    {122245, "NoticeBeforeAPromptThatLostItsColonWasLost"},
    // "st -l" lost its line end and ran into the next "st -l"; echoed as one
    // line with the prompt alone, only one counted as unanswered: the send
    // stayed in doubt and its naming notice went to none.
    {93336, "NoticeQueryRunIntoTheNextNoticeQueryLeftTheSendInDoubt"},
    // A restart's notice came alone after the silence had cut a copy whose
    // echo ends CR CR LF; taken for the copy's rest, it was dropped as the
    // whole copy never told: the delivered message stayed "ConfReq".
    {90015, "NoticeAloneAfterTheSilenceTakenForACrCrLfCopysRestWasDropped"},
    // A copy read by two echo ends, fetched again, came cut by a restart
    // whose notice made up the listed size; kept only to compare, the notice
    // was lost when another file's copy took its place: "ConfReq" stayed.
    {146554, "RestartCopyOfTheListedSizeAfterACopyReadByTwoEchoEndsWasKeptOnlyToCompare"},
    // A restart cut a copy, the port was opened again before the silence:
    // the notice held for the whole copy to tell was dropped as the copies,
    // their echo read by two ends, never told: "ConfReq" stayed.
    {151184, "RestartNoticeEndingACopyTheReopenCutNeverToldByCrCrLfCopies"},
    // A fetch lost characters on the way out; the restart notice glued to
    // what was left of its echo was not read: the message in transit
    // stayed "Initiated".
    {136525, "RestartNoticeGluedToAFetchEchoThatLostCharactersWasNotRead"},
    // The echo of "st -l" cut short lost its line end and the first notice
    // its head ("st -141: "), out of step: the answer was refused and the
    // confirmation after it lost; a restart then cleared the message.
    {157395, "ConfirmationBehindACutEchoGluedToAHeadlessNoticeOutOfStepIsLost"},
    // "st -l" lost every character on its way and was answered as the empty
    // line ("\r\n: "): it counted as an answer lost, the send was in doubt,
    // and it and the next send stayed "Initiated" though delivered.
    {188580, "NoticeQueryEchoedAsAnEmptyLineLeftTheSendInDoubt"},
    // A stop held back the blank of the prompt before "st -l"; the whole
    // answer behind that blank was read as one whose echo was cut short,
    // and its naming notices went to no send.
    {166442, "NoticeAnswerBehindTheLastPromptsLateBlankWasTakenForACutEcho"},
    // The echo of "st -l" lost with the CR of its line end: the answer, its
    // notices whole behind the LF, was read as not whole, and the naming
    // notices went to none of a garbled send and the send after it.
    {171457, "NoticeAnswerBehindAnEchoLostWithItsCrNamedNoSend"},
    // "st -l" reached the transceiver garbled ("stl"), its echo behind
    // noise and answered with the prompt alone: it counted as an answer
    // lost, and a delivered send stayed "Initiated".
    {196708, "NoticeQueryEchoedShortenedBehindNoiseLeftTheSendInDoubt"},
    // A whole naming notice glued to the one before it, which lost the end
    // of its last line and its line end, was read as run into it: neither
    // was read, and the delivered send it named stayed "Initiated".
    {154598, "WholeNamingNoticeGluedToTheOneBeforeWasNotRead"},
    // A late answer to "st -l" read as the answer of the one asked again,
    // the second answer right behind it dropped with its confirmation.
    {138697, "SecondNoticeAnswerRightBehindALateOneWasDropped"},
    // A confirmation glued to the reference before it, that line's end
    // lost ("number:3INFO 141: "), was read as run into and acted on none.
    {230452, "ConfirmationGluedToAReferenceThatLostItsLineEndWasLost"},
    // A stop inside the line end of the echo of "st -l", the echo behind the
    // prompt closing the rest of a send line's echo: the notices that came
    // after the stop were dropped.
    {203834, "StopInsideTheNoticeQuerysEchoBehindLateTextLostTheNotices"},
    // "st -l" ran into a send line that lost its line end, a stop cutting
    // their echo; answered with the prompt alone, it was read as a late
    // answer naming neither send, and a delivery went to the wrong message.
    {206499, "NoticeQueryRunIntoASendLineReadAsAnAnswerNamingNoSend"},
    // The answer to "st -l" behind an upload line's late echo and answer,
    // a stop inside its confirmation: taken whole at once for the "tr" it
    // began with, the confirmation was read unended and its rest dropped.
    {234894, "AnswerBehindALateUploadEchoTakenWholeLostItsConfirmation"},
    // A late answer to "st -l" whose echo lost its head ("-l" CR LF) was
    // dropped unread: its confirmation was lost and a restart cleared the
    // confirmed message.
    {112520, "LateNoticeAnswerWhoseEchoLostItsHeadLostTheConfirmation"},
    // A pause cut a fetch right after its whole echo's blanks, before its
    // line end; the rest of the copy came as text of its own, and the
    // notice's words in the EGC's text cleared every item in transit.
    {213855, "FetchCutAfterItsEchosBlanksLetTheCopysNoticeWordsClearItems"},
    // A fetch lost its end on the way and was given up on; "st -l" ran into
    // it ("ty EGC.002 -b st -l") and the transceiver typed the file: the
    // copy was read as the notices' answer, its notice words clearing items.
    {185136, "CopyTypedForAFetchTheNoticeQueryRanIntoClearedItems"},
    // An "st -l" answered by the prompt alone put the sends before it in
    // doubt; the next answer named more sends than went out since, so that
    // query was never answered, but its naming notices went to none and a
    // restart cleared a confirmed message.
    {87547, "AnswerNamingMoreSendsThanSinceTheUnansweredQueryLeftThemUnnamed"},
    // The echo of "st -l" lost its CR and a restart cut the answer's last
    // notice: the ended notices were read, the restart notice dropped with
    // the cut one, and a message in transit stayed "Sending".
    {149754, "RestartCuttingANoticeAnswerWhoseEchoLostItsCrWasDropped"},
    // A restart cut a copy behind noise whose echo ended in a blank, the
    // port then opened again: the notice was held for the line with that
    // blank, no fetch's, and a message in transit stayed "Sending".
    {210915, "RestartInACopyBehindNoiseAndAnEchoEndingInABlankNeverActed"},
    // A restart cut a paused copy right where the file's own text holds the
    // notice's words running on into more text; its notice, with its line
    // end, was taken for those words, and messages in transit stayed
    // "Sending".
    {218615, "RestartWhereTheCopyHoldsTheWordsWithoutTheLineEndNeverActed"},
    // A fetch's echo lost its end and line end with the head of the first
    // header line, and a restart cut that line: the notice on the echo's own
    // line was dropped, and a message in transit stayed "Sending".
    {165892, "RestartInAFirstHeaderLineRunIntoACutEchoWasDropped"},
    // A copy behind an echo ending CR CR LF was cut by a pause, and a
    // restart's notice came as its rest: held with nothing of the copy
    // before it, the whole copy (read by either echo end) could not tell,
    // and a message in transit stayed "Sending".
    {160779, "RestartAsTheRestOfACopyBehindACrCrLfEchoNeverActed"},
    // A fetch lost its line end and ran into the resync line; the restart
    // cut their joint echo and its notice, glued to the cut, was dropped as
    // the text of a typed copy: a message in transit kept "Initiated".
    {202966, "RestartCuttingAResyncEchoRunOnFromAFetchWasDroppedAsItsCopy"},
    // The echo of "st -l" stood behind the late blank of the prompt before
    // and was read as shortened; the restart notice glued to the naming
    // notice it cut never acted: a message in transit kept "Initiated".
    {167872, "RestartInNoticesBehindAnEchoReadAsShortenedNeverActed"},
    // The same behind an echo of "st -l" that lost characters and the CR of
    // its line end ("s\n").
    {198552, "RestartInNoticesBehindAnEchoThatLostCharactersNeverActed"},
    // The same with the restart right behind the head of the naming notice
    // ("INFO 82: "), the echo behind the late blank of the prompt before.
    {212952, "RestartBehindANoticeHeadBehindAnEchoReadAsShortenedNeverActed"},
    // A fetch lost characters on the way in; the transceiver echoed what it
    // read and restarted before the echo's line end: the notice glued to
    // that echo was dropped and a message in transit kept "ConfReq".
    {119205, "RestartGluedToAFetchEchoThatLostCharactersWasDropped"},
    // A send taken and a send left unanswered went out with no "st -l"
    // between them, the next query answered with the prompt alone: the one
    // naming notice of the whole answer after, the taken send's for the
    // count, went to none and the delivered send stayed "Initiated".
    {83715, "GarbledSendInTheTakenSendsStretchKeptItsNamingNoticeFromIt"},
    // As above with the garbled send first: named, it would have had the
    // taken send named behind it, and the answer named one.
    {88939, "GarbledSendBeforeATakenSendKeptTheOnlyNamingNoticeFromIt"},
    // "st -l" reached the transceiver as an empty line, answered with the
    // prompt alone behind its CR CR LF: counted as asked and lost, the sends
    // were in doubt and their naming notices went to none ("Initiated").
    {156802, "NoticeQueryAnsweredAsAnEmptyLineLeftTheSendsInDoubt"},
    // A delivery whose "File" line lost bytes ("File OUT.0") read its line
    // end as part of the name; seeming whole, it went to a send in doubt.
    {221256, "DeliveryWhoseFileNameLostBytesWentToASendInDoubt"},
    {109539, "AnswerNamingASendFromBeforeTheUnansweredQueryLeftItUnnamed"},
    // The echo of "st -l" cut to "s" ran into a confirmation that lost its
    // head ("sFO 141: ..."); the answer was dropped with the whole
    // confirmation after it, and a restart cleared the confirmed message.
    {110559, "CutEchoRunIntoAThreeLineNoticeLostTheConfirmationAfter"},
    // An EGC's text ended in the notice's words at its listed size; its
    // closing line end lost its CR ("\n: "), and the words were taken for a
    // restart that cut the copy: delivered messages showed "MES Cleared".
    {151192, "TextEndingInTheNoticeWordsWhoseCloseLostItsCrClearedItems"},
    // The port was opened again while a copy behind an echo ending CR CR LF
    // came, a restart notice right behind its header lines: held with
    // nothing of the copy before it, the whole copy could not tell, and a
    // message in transit stayed "ConfReq".
    {203837, "RestartInACopyAReopenCutBehindACrCrLfEchoNeverActed"},
    // Three sends went out together, the next query answered with the
    // prompt alone; the whole answer after began with a naming notice that
    // lost its head, and the two naming notices behind it went to none.
    {211956, "NamingNoticesBehindAnUnreadableOneOfSendsThatWentOutTogetherWentToNone"},
    // A naming notice lost its end with its line end, the next naming
    // notice glued whole behind it: both were read as one that ran into the
    // other, and the delivered sends stayed "Initiated".
    {187306, "WholeNamingNoticeGluedBehindOneThatLostItsEndWasNotRead"},
    // The model dropped a restart notice the port held unread when it was
    // opened again, though it loses no notice elsewhere: the program never
    // heard of the restart.
    {135221, "ModelLostARestartNoticeTheReopenedPortHeldUnread"},
    // The model's own restart cut a copy at its own notice words but filed
    // the sends in transit as surely cleared: the program cannot tell.
    {185744, "ModelRestartCutAtACopysOwnNoticeWordsFiledAsSurelyCleared"},
    // A restart notice held for a cut copy was overwritten by another
    // file's cut copy holding a notice of its own before the first file's
    // whole copy came: the restart never acted and a message stayed "ConfReq".
    {188379, "HeldRestartNoticeOverwrittenByAnotherFilesCutCopyNeverActed"},
    // A damaged EGC copy cleared a send in transit; the answer named its
    // file for no send waiting (rightly), then the delivery of that file
    // went to the next send, echoed garbled, which showed its reference.
    {163169, "DeliveryOfAFileNamedForNoSendWaitingWentToTheGarbledSend"},
    // A copy behind a whole fetch echo that lost its line end, its text
    // holding the restart notice's words, was read as no copy and cleared a
    // send in transit; its file was named while the next send was still to
    // go, and the delivery of that file went to the next send, echoed
    // garbled.
    {161953, "NoticeWordsInACopyBehindAWholeEchoThatLostItsLineEndClearedASend"},
    // A distress EGC read but not stored was taken as gone when its listing
    // line lost its CR before the prompt: its alarm sounded a second time.
    {310836, "EgcListingLineThatLostItsCrForgotTheAlarmRaisedTwice"},
    // An upload forgotten by a reported loss while queued was never checked:
    // the transceiver restarted before keeping its text, and its send line
    // went out for no file, the message left "Initiated".
    {289900, "UploadForgottenByAReportedLossSentUncheckedLeftInitiated"},
    // A notice head that lost bytes ("IN 141: ") and a stop behind it read
    // as the prompt: the confirmations in the rest were dropped, and the
    // delivered messages were cleared at the next restart.
    {266027, "NoticeHeadThatLostBytesReadAsThePromptDroppedConfirmations"},
    // The echo of "st -l" came shortened with its line end ("s" CR CR LF)
    // and a stop right behind it: the confirmation that came after the
    // stop, before the resync's echo, was dropped and the message stayed
    // "ConfReq".
    {289354, "ConfirmationAfterAStopBehindAShortenedNoticeQueryEchoWasDropped"},
    // A send line's echo came 5 s late, alone with its prompt, while the
    // next line waited for its echo: taken for that line's answer, it never
    // told the send was taken, and the delivered message stayed "Failed".
    {277382, "LateSendEchoAloneBeforeTheNextLinesEchoWasTakenForItsAnswer"},
    // On a link out of step, the echo of "st -l" right behind a send line's
    // whole echo and prompt was lost whole with its line end: the answer,
    // beginning at its first notice, was dropped as a reply no command
    // awaits, and a delivered message never saw its confirmation.
    {312736, "NoticesBehindAnEchoLostWholeRightAfterASendsPromptWereDropped"},
    // The port was opened again inside a notice of the answer to "st -l";
    // the next text, a resync echo that lost characters, was read as the
    // notice's rest and the answer as whole: its naming notice went to the
    // newer of two sends, and each showed the other's reference.
    {318112, "NoticeAnswerAReopenCutTookTheNextTextForItsRest"},
    // A naming notice's line end lost its LF with the head of the next
    // naming notice; read as one notice, it was counted as all the answer
    // named and went to the newer of two sends, each then showing the
    // other's reference.
    {301913, "NamingNoticeThatLostItsHeadWithTheLfBeforeWasReadAsPartOfTheOneBefore"},
    // A stop past the silence between a fetch's whole echo and the restart
    // notice glued to it: the notice, read as the rest of the cut copy,
    // waited for the whole copy, which held the notice's words in its own
    // text, and never acted; a message in transit kept "ConfReq".
    {276110, "RestartGluedToAWholeFetchEchoAfterAStopWaitedForACopyHoldingItsWords"},
    // An EGC's text ended in the notice's words at its listed size; the
    // prompt after its closing line end was lost, and the words were taken
    // for a restart that cut the copy: a delivered message showed "MES Cleared".
    {352275, "TextEndingInTheNoticeWordsWhosePromptWasLostClearedItems"},
    // The answer naming a send was lost; the next answer opened with a
    // confirmation of its file, before the naming of a send asked once and
    // one echoed garbled: it went to none and the first send stayed "Initiated".
    {358471, "ConfirmationBeforeTheNamingOfAGarbledSendAskedOnceWentToNone"},
    // A naming notice lost "INFO 82" whole and stood as ": Message stored
    // as ..." behind a line end: read as the prompt, it went uncounted, the
    // one naming notice left went to the newer of two sends, and each showed
    // the other's reference.
    {367545, "NamingNoticeThatLostItsHeadWholeWasReadAsThePrompt"},
    // A send line's echo came 5 s late with noise glued before it: not read
    // as the late echo, the send stayed "Failed", and its naming notice and
    // delivery went to none though the transceiver sent it.
    {381299, "LateSendEchoBehindNoiseWasNotReadAsTheSendTaken"},
    // "del IN.001" lost its end and "st -l" ran into it; the transceiver
    // answered the two as one line ("File not found"), read as a whole
    // answer naming none of the sends: the next answer's naming notices went
    // to the wrong send and one showed another's reference.
    {401495, "NoticeQueryRanIntoALineAnsweredFileNotFoundReadAsAWholeAnswer"},
    {456998, "NoticeQueryRanIntoADeleteAnsweredFileNotFoundReadAsAWholeAnswer"},
    // A restart notice, a late send echo and the late answer to "st -l" came
    // before a resync's echo: the answer's naming notice acted before the
    // restart and went to an older send the restart then cleared, which
    // showed the new send's reference.
    {448247, "NamingNoticeBehindALateRestartActedBeforeItOnAnOlderSend"},
    // A stop cut a confirmation between the CR and LF of its last line; the
    // rest and the prompt came before the next echo, then the port was
    // opened again: the rest was dropped with the reopen's loss and the
    // delivered message stayed "ConfReq".
    {426437, "NoticeRestBeforeAReopenWasDroppedWithTheReopensLoss"},
    // The echo of "st -l" lost "l" and the CR of its line end ("st -" LF):
    // the confirmation behind that LF was read as a notice that lost its
    // head, and a later restart cleared the confirmed message.
    {399373, "ConfirmationBehindAShortenedNoticeQueryEchoEndedByItsLfAloneWasLost"},
    // "del IN.001" lost its end and "st -l" ran into it; the transceiver
    // answered the two with "File not found", read as a whole answer naming
    // no send: the next answer's naming and delivery of the send went to
    // none and a restart cleared the delivered message.
    {411373, "NoticeQueryRunIntoADeleteAnsweredFileNotFoundReadAsAWholeAnswer"},
    // A late answer to "st -l", the answer to a delete given up on, then
    // the answer of "st -l" asked again, all together: the first was read
    // as the last's, and the last, its confirmation whole, was dropped; a
    // restart then cleared the confirmed message.
    {411748, "NoticeAnswerBehindALateOneAndTheAnswerOfALineBetweenWasDropped"},
    // The model lost a confirmation at a reopen that stood ahead of a
    // restart notice, and did not count it as lost before that restart: a
    // delivered message the restart cleared was flagged.
    {328865, "ModelConfirmationLostAheadOfARestartNotCountedLostBeforeIt"},
    // An EGC copy came whole but lost the line end between its header
    // lines, so it seemed to owe its first text line; the restart notice
    // after the silence was taken for that rest, and the whole copy, holding
    // the notice's words where the misread count put them, ruled it the
    // message's: a message in transit stayed "Initiated".
    {244037, "RestartTakenForTheRestOfACopyWhoseHeaderLinesLostBytes"},
    // "del" lost its line end and "st -l" ran into it, answered "File not
    // foun" (a byte lost): read as a whole answer naming none, it set the
    // send aside and its naming notice went to none; a restart later cleared
    // it delivered.
    {413093, "NoticeQueryRanIntoADeleteAnsweredFileNotFoundThatLostAByte"},
    // A send line's echo came late behind a restart notice, before the
    // notice query's echo: taken for that query's answer, the restart acted
    // and the late echo went unread; the delivered send stayed cleared.
    {419123, "LateSendEchoBehindARestartBeforeTheQuerysEchoWasUnread"},
    // The notice query's echo lost all but "s" up to its CR, its LF left
    // before a whole confirmation: read as a notice that lost its head, the
    // confirmation was lost, and a restart cleared the delivered send.
    {430406, "NoticeAfterAnEchoLostUpToItsLfReadAsOneThatLostItsHead"},
    // The notice query's echo lost whole with the head of the first notice
    // ("FO 141: ") on a link out of step: the whole confirmation after it
    // was dropped unread, and a restart cleared the delivered send.
    {466817, "EchoAndTheHeadOfTheFirstNoticeLostOutOfStepLostTheNoticesAfter"},
    // "del" lost its line end and "st -l" ran into it; the error the two as
    // one line got was read as a whole answer, so the send was passed over.
    {407878, "NoticeQueryRanIntoAFailedLineWasReadAsItsAnswer"},
    // An answer to "st -l" cut at its prompt (blank lost, then a reopened
    // port), echo whole, was read as no answer: its two naming notices told
    // nothing, and a garbled send and the one after it both stayed unnamed.
    {420952, "AnswerCutAtItsPromptToldNotThatItNamesAtLeastItsNamingNotices"},
    // The whole echo of "st -l" lost its line end with the head of a notice
    // of more lines, colon too: the answer was read as no answer, so its two
    // naming notices went to none and two delivered sends stayed "Initiated".
    {460443, "WholeEchoThatLostTheHeadOfANoticeOfMoreLinesLeftItsNamingNoticesToNone"},
    // "del" lost its end ("del EGC.0st -l", echo ended by a bare CR) and
    // "File not found" answered the two: read as a whole answer, the send
    // was passed over (the cause of row 407878).
    {455473, "NoticeQueryRanIntoAShortenedFailedLineWasReadAsItsAnswer"},
    // A copy whose text ends in the notice's words and a prompt lost that
    // prompt ("\r\n\r\n: "): taken for a restart, it cleared a delivered send.
    {399235, "NoticeWordsWithALineEndMoreThanTheNoticeHasTakenForARestart"},
    // A pause cut a fetch's echo with noise glued before it; the copy's rest
    // came before the resync's echo and its notice words cleared two sends.
    {341848, "RestOfAFetchCutInItsEchoBehindNoiseTakenForTheTransceiversText"},
    // A fetch lost its end and "del" ran into it ("ty EGC.005 -bdel
    // EGC.003"): the copy typed was read as the del's answer, and the
    // notice's words in its text cleared two sends.
    {369860, "CopyTypedForAFetchADelRanIntoReadAsTheDelsAnswer"},
    // The resync lost its end on the way out and two notice queries ran
    // into it ("ls <na>st -lst -l"): the prompt behind was read as a whole
    // empty answer, the sends were set aside and stayed "Initiated".
    {340372, "TwoNoticeQueriesThatRanIntoTheResyncReadAsAWholeAnswer"},
    // A "del" line lost its end on the way out and the notice query ran into
    // it ("del EGC.st -l"): the transceiver's "File not found" was read as a
    // whole answer naming none, and the send stayed "Initiated".
    {419300, "NoticeQueryRunIntoADeleteCutAtItsDotAnsweredFileNotFound"},
    // The same with a "del" that lost its line end alone ("del EGC.005st -l").
    {396348, "NoticeQueryRunIntoADeleteThatLostItsLineEndReadAsAWholeAnswer"},
    // The echo of "st -l" was lost whole on a link in step with the head of
    // the first naming notice ("NFO 82: "): every send was put in doubt, and
    // the whole naming notice after it, the newest send's, went to none.
    {339448, "NamingNoticeBehindAnEchoLostWholeWithTheFirstNoticesHeadWentToNone"},
    // A restart cut a copy where the copy fetched before held the notice's
    // words: no byte tells it, so a send the transceiver took but had not yet
    // named keeps "Initiated"; the test allowed only the states after naming.
    {375579, "RestartReadAsTextBeforeASendWasNamedKeptInitiated"},
    // On a link out of step, the answer to "st -l" right behind a line's
    // whole echo and prompt lost its echo and the head of its first notice:
    // dropped whole, the naming notices in it went to none, and a restart
    // later cleared a delivered message.
    {319926, "AnswerThatLostItsEchoAndFirstNoticeHeadWasDroppedWhole"},
    // The line before a send line lost its line end and ran into it; the
    // late echo of the two as one line was read as the send's echo behind
    // noise, and a message never transmitted showed "Initiated".
    {409688, "LineBeforeRunIntoALateSendEchoWasReadAsTheSendTaken"},
    // The rest of a listing's echo that a stop cut came with its answer while
    // the next line, a send line, was in flight: read as the send's echo
    // garbled, its late whole echo no longer told the send was taken, and a
    // delivered message showed "Failed".
    {429991, "RestOfTheLineBeforesCutEchoWasTakenForTheSendsGarbledEcho"},
    // Two sends out together, the first echoed garbled; the answer naming
    // them counted one naming notice, the second having lost bytes: the
    // count gave the first one's name to the second, and the two showed
    // each other's references.
    {491750, "NamingCountWithAnUnreadNoticeAfterItSwappedTwoSendsReferences"},
    // A line end of noise came before a fetch's echo that a restart cut
    // ("\r\nty IN." and the notice): dropped as a copy's text, the notice
    // never acted and a message in transit kept "ConfReq".
    {496991, "RestartGluedToACutEchoBehindALineEndOfNoiseWasDropped"},
    // Noise glued before a fetch's echo that lost characters: the copy was
    // read as text of no copy, and the restart notice's words in the message
    // cleared a message in transit, which then showed "MES Cleared" though
    // delivered.
    {498252, "CopyBehindNoiseAndAShortenedEchoTakenForTheTransceiversText"},
    // A listing line lost the digit of an EGC's size ("61" read "1"): its
    // whole copy, ending in the notice's words, ran past that size and was
    // taken for a restart, which cleared a delivered message.
    {547718, "CopyPastAMisreadListedSizeEndingInTheNoticeWordsTakenForARestart"},
    // A send echo behind the restart notice that lost bytes among its
    // options: the notice was taken for one printed after the send, which
    // the transceiver took after its restart and delivered ("MES Cleared").
    {628808, "RestartBeforeASendEchoThatLostBytesClearedTheSend"},
    // The answer to "st -l" lost the blank of its prompt alone ("\r\n:"):
    // read as cut, its naming notice went to neither a garbled send nor the
    // send taken after it, and the delivered message stayed "Initiated".
    {579857, "NoticeAnswerWhosePromptLostItsBlankReadAsCutNamedNoSend"},
    // The late answer of a line given up on came ahead of the notice query's
    // echo that lost its line end with the first notice's head: every send
    // was put in doubt, and a restart cleared a delivered one.
    {581644, "LateAnswerAheadOfAnEchoThatLostTheFirstNoticesHeadLeftEverySendInDoubt"},
    // Noise glued to the one character left of the notice query's echo
    // ("\xffl" CR): the confirmation behind it was dropped unread, and a
    // restart cleared the confirmed message.
    {619029, "NoticesBehindNoiseAndOneCharacterOfTheEchoDropped"},
    // A restart cut a copy behind noise past the notice's words in its text,
    // its notice glued to what was left: only the message's words were looked
    // at, the notice was dropped with the copy and a message in transit kept
    // "ConfReq".
    {593556, "RestartGluedToACopyBehindNoiseAfterTheNoticeWordsInItsTextDropped"},
    // A naming notice that lost its head into the delivery before it was not
    // counted among the sends the answer named: the send whose query went
    // unanswered stayed in doubt and a delivered message kept "Initiated".
    {571664, "NamingNoticeThatLostItsHeadNotCountedLeftAnUnansweredSendInDoubt"},
    // A delete that lost its end, "st -l" run into it, after a copy cut
    // short: what was left of the delete was taken for the copy's rest and
    // the two lines' "File not found" for a whole answer naming no send, so
    // the delivered message's naming notice later went to none.
    {596032, "LineRunIntoTheNoticeQueryTakenForACopysRestReadAsAWholeAnswer"},
    // The whole echo of "st -l" lost only its CR: its naming notices were
    // read as no answer, a garbled send left both in doubt, and a delivered
    // send stayed "Initiated".
    {613140, "NamingNoticesBehindAnEchoThatLostItsCrReadAsNoAnswer"},
    // The echo of "st -l" cut short with the first notice's head and colon
    // ("st - Delivered"): the naming notices after it were read as no
    // answer, every send put in doubt, and delivered sends stayed
    // "Initiated".
    {606055, "NamingNoticesAfterACutEchoAndAHeadlessNoticeReadAsNoAnswer"},
    // The resync written before "st -l" was given up on (the port opened
    // again); its late echo came first, then the answer whose echo was lost
    // whole: read out of step, the confirmation was lost.
    {608380, "EchoLostWholeBehindTheLateAnswerOfAResyncGivenUpOnLostTheNotice"},
    // The resync's echo lost its head ("57S4Y" CR LF ": "): the link stayed
    // out of step, and the next answer to "st -l", its echo lost whole, was
    // dropped with its confirmation.
    {577699, "ResyncEchoThatLostItsHeadLeftTheLinkOutOfStepAndTheNoticeUnread"},
    // A pause right behind the whole echo of "st -l" that began the line
    // after a line printed unasked: not held for its notices, the
    // confirmation after the pause was dropped and a restart cleared it.
    {669247, "PauseBehindANoticeQueryEchoAfterAnUnaskedLineLostTheConfirmation"},
    // A message's text ended in the notice's words at its listed size; its
    // closing line end and prompt were both lost, and the words were taken
    // for a restart that cut the copy: a delivered message showed "MES Cleared".
    {662604, "TextEndingInTheNoticeWordsWhoseLineEndAndPromptWereLostClearedItems"},
    // The model: a restart inside an answer held back by a stop read (and
    // transmitted) the next "tx" before its own notice had gone out.
    {662605, "ModelRestartNoticeBehindAStopLetTheTransceiverReadBeforeItWasOut"},
    // Late resync answers, then "st" CR and two confirmations, read whole;
    // the port opened again before the answer was taken: the notices glued
    // behind the cut echo were dropped with the text ahead of them.
    {659182, "ConfirmationsBehindLateResyncAnswersDroppedWhenThePortWasOpenedAgain"},
    // A late answer to "st -l" behind other text closed by a prompt, its
    // echo cut short and glued to the first notice's number ("st -141:
    // ..."): its naming and delivery notices were dropped unread and a
    // restart later cleared the delivered send.
    {642747, "LateAnswerWithCutEchoGluedToANoticeNumberDroppedUnread"},
    // On a link in step, the notice query's echo lost its head ("t -l" CR)
    // before a whole confirmation: read as a notice that lost its head, it
    // was told unreadable and the delivered message stayed "ConfReq".
    {784164, "EchoThatLostItsHeadOnALinkInStepReadAsALostNoticeHeadLeftConfReq"},
    // Noise glued before the "st -l" echo after a miscounted copy: taken for the copy's rest with the confirmation.
    {756885, "NoiseBeforeTheNoticeQueryEchoAfterAMiscountedCopyTakenForItsRest"},
    // A copy cut by a restart, its notice making up the listed size, waited
    // for its next fetch; another file's copy holding the words came first
    // and took its place: the restart never acted, a delivered message kept
    // "ConfReq".
    {743796, "RestartInACopyLostWhenAnotherFilesCopyHoldingTheWordsCameInBetween"},
    // A send line lost bytes on the way in and a stop cut its echo after
    // "t"; the garbled rest came closed by the prompt after the program had
    // opened the port again: the message, never sent, stayed "Initiated".
    {794765, "GarbledRestOfASendEchoCutByAStopLeftTheSendInitiated"},
    // The prompt behind a confirmation's reference line lost, the next text
    // the resync's echo that lost a character and a restart behind it: the
    // confirmation was dropped as part of an answer the restart cut, and the
    // confirmed message was cleared.
    {733945, "ConfirmationBeforeALostPromptDroppedWhenARestartFollowedAShortenedResyncEcho"},
    // The echo of "st -l" lost characters and ended in a CR alone ("sl" CR)
    // with the confirmation behind it: taken for a notice that lost its
    // head, the confirmation was unread and a restart cleared the message.
    {742734, "ConfirmationBehindAShortenedEchoEndingInACrAloneTakenForALostNoticeHead"},
    // An EGC typed under the resync's garbled echo, its text holding a "> "
    // line before a stop: the resync was taken as answered there, and the
    // rest, the notice's words in it, cleared a delivered send.
    {749273, "PromptInAnEgcTypedUnderTheResyncsGarbledEchoEndedItBeforeItsNoticeWords"},
    // A copy cut by a restart, a second restart's notice right behind the
    // first making up its listed size; the next copies held the words only
    // at the file's end, and neither restart cleared the message in transit.
    {752139, "TwoRestartNoticesMakingUpACutCopysListedSizeNeverActed"},
    // A fetch's echo lost bytes into the first header line; the restart
    // notice that came as the copy's owed rest was held under the garbled
    // echo, a line never fetched again, and never acted.
    {759344, "RestartHeldAsTheRestOfACopyWhoseEchoLostBytesNeverActed"},
    // An EGC's text ended in the notice, its line end and a prompt; that
    // prompt was lost with the close, and with no rest coming the words were
    // taken for a restart: a delivered message showed "MES Cleared".
    {743911, "TextEndingInTheNoticeAndAPromptWhosePromptAndCloseWereLostClearedItems"},
    // A resync written right after a notice query's whole answer was given
    // up on (the port opened again); the next answer to "st -l" lost its
    // echo whole and its confirmation was read as text out of step: a
    // restart later cleared the confirmed message.
    {789244, "ConfirmationBehindAnEchoLostWholeAfterAResyncGivenUpAtThePromptWasLost"},
    // An inbox text held the notice with more lines behind it; the bytes
    // after the notice were lost up to the closing prompt ("program.: "),
    // and with no rest coming the words were taken for a restart: a
    // delivered message showed "MES Cleared".
    {813044, "NoticeWordsWhoseLineEndWasLostBeforeTheClosingPromptClearedItems"},
    // A restart cut a copy inside the notice's words of its text and a
    // second restart cut the first's notice: that cut notice was read as
    // text, every whole copy after took its own words for a restart, and an
    // urgent message was never stored.
    {842518, "NoticeCutByASecondRestartReadAsTextSoTheMessageWasNeverStored"},
    // A stray line came before a fetch's echo, a restart cut the echo and
    // its notice came glued to it: dropped with the cut echo, three
    // messages in transit kept "Sending"/"Initiated".
    {809426, "RestartGluedToACutFetchEchoBehindAStrayLineNeverActed"},
    // A late copy whose prompt was lost, the late resync echo and the whole
    // answer to "st -l" behind it: all read as the copy and dropped; a
    // restart later cleared the confirmed message.
    {841564, "ConfirmationBehindALateCopyThatLostItsPromptDroppedWithTheCopy"},
    // A stop cut a garbled send line's echo; a notice query on the port
    // opened again got nothing before the silence, which ended the wait for
    // the echo's rest: the refusal behind it was dropped and the message,
    // never sent, stayed "Initiated".
    {868861, "RefusalBehindASendEchoRestAfterAnUnansweredQueryWasLost"},
    // Bytes lost took the end of an unasked line before the echo of "st -l"
    // and the whole echo but its CR alone: the confirmation behind was
    // dropped, and a stranger's text read as a restart cleared the message.
    {839587, "ConfirmationBehindAnUnaskedLineAndAnEchoLostWholeButItsLoneCrWasDropped"},
    // A line the transceiver printed before an echo of "st -l" that lost its
    // head; the answer was taken as nobody's and a delivered, confirmed
    // message kept "ConfReq".
    {808336, "ConfirmationBehindALineOfItsOwnAndAnEchoThatLostItsHeadWasLost"},
    // A message's text held the restart notice, its line end and a prompt;
    // the characters after them were lost on the line and no rest came: the
    // words were taken for a restart and a delivered message showed "MES
    // Cleared".
    {848234, "TextHoldingTheNoticeWhoseRestWasLostOnTheLineTakenForARestart"},
    // The resync's echo lost its line end, the prompt glued to it: the link
    // stayed out of step, and the confirmation behind the next "st -l",
    // its echo lost whole, was dropped; the message kept "ConfReq".
    {906066, "ResyncEchoThatLostItsLineEndLeftTheLinkOutOfStepAndTheConfirmationUnread"},
    // The answer to "st -l" lost its echo whole with the head of its first
    // notice behind the late echo and prompt of a line given up on; it was
    // dropped and a restart later cleared the delivered message.
    {917244, "NoticesBehindALateAnswerAndAnEchoLostWholeWithANoticeHeadWereDropped"},
    // The silence gave up a resync after its echo's head; the echo's rest
    // came ahead of the answer to "st -l" whose echo was lost up to its LF:
    // read out of step, the confirmation was lost and a delivered message
    // kept "ConfReq".
    {929052, "EchoLostUpToItsLfBehindTheRestOfAResyncEchoTheSilenceCutLostTheNotice"},
    // A copy ending in the notice at its listed size was kept to compare; the
    // whole copy came only after more sends, and the restart cleared a
    // message sent after it, whose delivery another message then took.
    {913774, "CopyKeptWithTheNoticeClearedASendMadeAfterIt"},
    // An EGC text holding the notice's words inside a line, its listed
    // size misread, was fetched again to compare; the next copy lost bytes
    // inside the words, and they were taken for a restart: a never
    // transmitted message showed "MES Cleared".
    {951268, "CopyFetchedAgainThatLostBytesInsideTheNoticeWordsTakenForARestart"},
    // Two sends went out, a restart notice in a copy was held in doubt, a
    // third send; the answer naming all three had one naming notice it could
    // not read: the first went to none and a delivered message stayed
    // "Initiated".
    {896620, "NamingOfSendsAHeldRestartWouldClearTogetherWentToNone"},
    // The echo of "st -l" lost its head behind the prompt closing the late
    // rest of a resync given up on: the confirmation was unread and a restart
    // cleared the confirmed message.
    {935058, "ConfirmationBehindAnEchoThatLostItsHeadBehindALatePromptWasLost"},
    // An inbox text held the notice, its line end and a prompt; fetched again
    // to compare, the copy lost two bytes inside the words and read whole
    // by the other end of its echo, so it was taken for a copy without the
    // notice: the earlier copy's words acted and a delivered message
    // showed "MES Cleared".
    {954018, "CopyThatLostBytesInsideTheNoticeWordsTakenForOneWithoutTheNoticeClearedItems"},
    // A notice query went unanswered and the next send line got no echo
    // before the naming notice came: the name fits either send, and the
    // program set the first aside; the test wanted it "Conf.OK".
    {815607, "NamingNoticeAfterAnUnansweredQueryAndASendNeverEchoedFitsEither"},
    // After a "del" answered by its prompt alone and an empty line answered
    // so too, the echo of "st -l" was lost whole: its confirmation was taken
    // for text no command awaits, and a delivered message kept "ConfReq".
    {1106585, "NoticesBehindAnEchoLostWholeAfterAnEmptyLinesPromptWereDropped"},
    // A fetch lost bytes and ran into the resync line; the restart notice
    // that ended the file typed under their echo was dropped with its text,
    // and a message in transit kept "Initiated".
    {1001330, "RestartEndingAFileTypedUnderTheResyncsGarbledEchoDropped"},
    // A line the transceiver printed before the whole echo of "st -l", the
    // transceiver restarting behind the confirmation instead of its prompt:
    // the confirmation was dropped unread and the restart cleared the
    // confirmed message.
    {1005071, "ConfirmationBehindALineOfItsOwnEndedByARestartNotAPromptWasDropped"},
    // A restart cut an inbox copy whose first header line lost bytes; the
    // whole copy, its echo read by two ends, began otherwise and never told:
    // the notice was dropped and a delivered message kept "ConfReq".
    {973700, "CutCopyHeaderLostBytesWholeCopyReadByTwoEchoEndsNeverToldTheRestart"},
    // The same with the bytes lost from the whole copy's header line: a
    // message in transit kept "Sending".
    {1035808, "WholeCopyHeaderLostBytesReadByTwoEchoEndsNeverToldTheRestart"},
    // A stop cut a copy right behind its own restart notice words, held in
    // doubt; the naming notice of the send before it went to none, and when
    // the copy fetched again showed the words were the message's, the
    // delivered message still stayed "Initiated".
    {959664, "NamingHeldForARestartThatWasTheMessagesWordsNeverActed"},
    // The silence cut an answer to "st -l" inside its last notice; the next
    // text was a resync's echo head and a restart: the confirmation the next
    // notice had ended was dropped and the restart cleared the confirmed
    // message.
    {1096124, "ConfirmationEndedBeforeARestartCutTheHeldNoticeAnswerWasDropped"},
    // The notice query was lost whole on its way in, and the next send line
    // lost a byte and was echoed but not taken: the naming notice that came
    // fits either send, and the program set the first aside.
    {1106078, "NamingNoticeAfterAQueryLostOnItsWayInAndAGarbledSendFitsEither"},
    // A restart cut an EGC copy after it lost bytes, where counted from the
    // copy's end its notice met the message's own words in the whole copy:
    // taken for the message's, and a message in transit stayed "ConfReq".
    {1093993, "RestartNoticeAtTheMessagesWordsCountedFromTheEndOfACopyThatLostBytesWasMissed"},
    // A fetch that lost its line end ran into the resync line; the file typed
    // under that echo came whole, its text ending in the notice's words, and
    // the transceiver restarted inside the line end closing it: the notice
    // past the listed text was taken for the file's, and a message in
    // transit stayed "Sending".
    {1053950, "RestartPastTheListedTextOfAFileTypedUnderTheResyncsGarbledEchoWasMissed"},
    // A fetch's echo lost its end with the head of the first header line and
    // a restart cut the copy's text; the whole copy fetched again began with
    // the same text and lacked the notice there, but its header line did not
    // match the damaged one and its echo read by two ends: the notice was
    // dropped, and two messages in transit stayed "ConfReq".
    {1109775, "RestartAfterAnEchoThatLostTheHeadOfItsHeaderLineDroppedWhenTheWholeCopyCame"},
    // A fetch given up on echoed whole alone while the resync waited; the
    // rest of the copy, its text ending in the notice's words, was read as
    // the transceiver's own and two delivered messages showed "MES Cleared".
    {1074147, "LateFetchEchoAloneThenItsRestReadAsTheTransceiversOwnClearedItems"},
    // A fetch ran into the resync line and its file, typed under that
    // garbled echo, stopped in its header lines past the silence; the rest,
    // its text ending in the notice's words, was read as the transceiver's
    // own and a delivered message showed "MES Cleared".
    {1046007, "RestOfAFileTypedUnderTheResyncsGarbledEchoAfterALongStopClearedItems"},
    // A fetch's echo cut inside by the port opened again, its rest lost; a
    // restart right behind the next resync's first bytes must still clear
    // what was in transit (no copy is owed for an echo cut short).
    {1074463, "RestartAfterAFetchEchoCutByAReopenStillClearsItems"},
    // The late echo of an upload given up on came after the port was opened
    // again, ahead of the notice query's answer: read as that answer, it
    // started an upload, the answer was taken for its closing reply and two
    // confirmations were lost; a restart then cleared the confirmed messages.
    {1156012, "LateUploadEchoAheadOfTheNoticeAnswerStartedAnUploadAndSwallowedItsNotices"},
    // "del EGC.001" lost its end and "st -l" ran into it; the transceiver's
    // "File not found" to the two lost all but "F" and "d": read as a whole
    // answer naming none, the send was passed over, its naming notice went to
    // none and a restart cleared the delivered message.
    {1159491, "NoticeQueryRanIntoALineAnsweredFileNotFoundCutToItsEndsReadAsAWholeAnswer"},
    // Late answers closed by their prompts came after the port was opened
    // again, then the echo of "st -l" cut to "s" LF with the confirmation
    // behind it: the answer was dispatched as nobody's, the confirmation
    // unread, and a restart cleared the confirmed message.
    {1184735, "ConfirmationBehindAnEchoCutToItsHeadAndLfBehindLateAnswersWasDropped"},
    // A restart cut an inbox copy; the copy fetched again ran on past that
    // place and was cut by a pause behind the message's own notice words:
    // its notice, held, took the first one's place, and a message in
    // transit stayed "ConfReq".
    {1177828, "RestartNoticeHeldForACutCopyReplacedByTheMessagesWordsInTheNextCutCopy"},
    // A restart cut a copy right behind its header lines; the copy fetched
    // again came whole as the port was opened again, and the notice held
    // for it took the place of the first, which that copy told was the
    // transceiver's: a message in transit stayed "ConfReq".
    {1196849, "RestartNoticeHeldFromACutCopyReplacedByTheWholeCopyAReopenCutWasMissed"},
    // A fetch's echo lost characters ("ty EGC.k "), a restart cut the copy's
    // text and the port was opened again before its prompt: the notice was
    // dropped with the answer, and a message in transit stayed "ConfReq".
    {1197719, "RestartCuttingACopyBehindAShortenedEchoDroppedWhenThePortWasOpenedAgain"},
    // A restart cut a copy inside its text; the copy fetched again came
    // whole but its prompt lost its space, and read as short of its listed
    // size it was taken without telling the held notice: two messages in
    // transit stayed "ConfReq".
    {1221579, "RestartNoticeHeldUntoldWhenTheWholeCopysPromptLostItsSpace"},
    // An EGC's text ended in the notice's words at its listed size; its
    // closing line end was lost whole ("program.: "), and the words were
    // taken for a restart that cut the copy: delivered messages showed
    // "MES Cleared".
    {1225217, "TextEndingInTheNoticeWordsWhoseCloseLostItsLineEndClearedItems"},
    // A whole confirmation, then the next one's head that lost "NFO " with
    // its blank ("I141: ") and a stop behind it: read as the prompt, the
    // confirmation was dropped and a restart cleared the confirmed message.
    {1233698, "ConfirmationBeforeANoticeHeadThatLostItsWordAndBlankReadAsThePromptWasDropped"},
    // A restart cut an inbox copy; the copy fetched again lost bytes in its
    // header lines and ended in the message's own notice words: its notice,
    // held, took the first one's place, and a message in transit stayed
    // "Sending".
    {1203443, "RestartNoticeHeldForACutCopyReplacedByTheNextCopyThatLostHeaderBytes"},
    // The rest of a send echo a stop cut came closed by its prompt, glued to
    // the answer to "st -l" whose echo lost its line end with the head of the
    // first naming notice: the answer was dropped, the whole naming notice
    // behind it unread, and the delivered message stayed "Initiated".
    {1255975, "NamingBehindACutSendEchosRestAndANoticeQueryEchoThatLostTheNoticesHeadWasDropped"},
    // A loss reported after an upload closed, its listing still queued,
    // forgot the upload: the listing, its line end lost, checked nothing and
    // the send line went out glued to it behind noise; the message, never
    // transmitted, stayed "Initiated".
    {1236789, "UploadForgottenByALossBeforeItsListingSentUncheckedGluedToTheListing"},
    // A restart cut an inbox copy that had lost the LF ending its header
    // lines with the head of its text; echoes ended CR CR LF, so the whole
    // copies lined up with it neither way: its notice was dropped though two
    // agreed and held no such words, and a message in transit stayed
    // "Sending".
    {1291356, "RestartNoticeOfACopyThatLostItsHeaderLineEndDroppedThoughTwoWholeCopiesAgreed"},
    // Two restarts cut an EGC copy whose text holds the notice's words
    // elsewhere; only the second notice was held, and the whole copy, its
    // echo ending CR CR LF, never told of it: a delivered message stayed
    // "ConfReq".
    {1392912, "SecondOfTwoRestartsCuttingACopyHeldAndNeverToldByACopyReadByTwoEchoEnds"},
    // Late answers came with no echo of the line in flight ("del"), the
    // answer to "st -l" among them behind a prompt: taken as that line's
    // reply, the confirmation in it never acted, and a restart cleared the
    // confirmed message.
    {1363996, "ConfirmationAmongLateAnswersWithNoEchoOfTheLineInFlightWasTakenAsItsReply"},
    // An EGC's listing line came garbled (no listed size); the late answer
    // to its fetch was the echo a restart cut inside its line end, the notice
    // glued there: dropped with the echo as the file's text, so a delivered
    // message in transit kept "ConfReq".
    {1348358, "RestartGluedToTheLateEchoOfAFetchWithNoListedSizeWasDroppedAsItsText"},
    // Two restarts cut a copy, the first notice glued to its text; the whole
    // copy fetched again, read by either end of its echo, could not tell the
    // held notice and dropped it: a delivered, unconfirmed message stayed
    // "ConfReq".
    {1283959, "RestartNoticeHeldForACutCopyDroppedByAWholeCopyReadByTwoEchoEnds"},
    // A late copy that lost bytes in its text reached by its listed size into
    // the resync echo behind it: read to the end of the text, the answer to
    // "st -l" behind it was dropped with its confirmation, and a restart
    // later cleared the confirmed message.
    {1432578, "ConfirmationDroppedWithALateCopyThatLostBytesReachingIntoAResyncEcho"},
    // A restart cut a copy inside its text; the whole copy fetched again
    // came with noise glued before its echo and, refused, told nothing of
    // the held notice: a message in transit stayed "ConfReq".
    {1373192, "RestartNoticeHeldUntoldWhenTheWholeCopyCameBehindNoiseBeforeItsEcho"},
    // The restart notice came alone after an inbox copy closed by its prompt
    // but short of bytes lost from its header's LF into its text (which held
    // the notice's words); the copy fetched again, cut before those words,
    // had its notice take the first one's place, and a message in transit
    // stayed "ConfReq".
    {1291571, "RestartNoticeAfterADamagedWholeCopyReplacedByTheNextCutCopysWords"},
    // A stop cut the echo of "st -l" after its head; asked again, the rest of
    // the first answer came with the second right behind it, read as one:
    // the confirmation glued to the second echo was lost ("ConfReq").
    {1454184, "ConfirmationLostInASecondNoticeAnswerBehindALateOneWhoseEchoAStopCut"},
    // A stop inside a confirmation's "File" line gave "st -l" up; its rest
    // came before the echo of "del IN.001" that lost bytes ("del IN.0") and
    // was dropped as that line's, and a restart cleared the confirmed message.
    {1513390, "ConfirmationRestBeforeAnEchoThatLostBytesDroppedAsThatLinesAnswer"},
    // A whole answer to "st -l" whose echo lost its CR ("st -l " LF), taken
    // after the port was opened again: its confirmation was read as no
    // notice, and the confirmed message stayed "ConfReq".
    {1464442, "ConfirmationBehindAnEchoEndedByItsLfAloneLostWhenAReopenCutTheAnswer"},
    // The answer to "st -l" after one left unanswered, cut by silence inside
    // its last naming notice: that notice went uncounted, the older send
    // stayed in doubt and its delivery left it "Initiated".
    {1506719, "CutNamingNoticeUncountedLeftTheOlderSendInDoubtInitiated"},
    // A line of its own before the echo of "st -l" whose line end lost its
    // CR ("st -l" LF): the answer was dropped with the confirmation in it,
    // and the delivered message kept "ConfReq".
    {1490163, "ConfirmationDroppedBehindALineOfItsOwnBeforeAnEchoThatLostItsCr"},
    // The echo of "st -l" lost its end, the confirmation's head glued to
    // what was left ("st -INFO 141: ") with a stop behind it: read as the
    // prompt, the answer was dropped and a delivered message stayed "ConfReq".
    {1577767, "StopBehindAConfirmationHeadGluedToACutNoticeQueryEchoReadAsThePrompt"},
    // "st -l" given up on, its answer came late behind a late listing's
    // end and a resync's answer, its echo short of characters ("stl"):
    // dropped whole as text no command awaits, the confirmation never acted
    // and a restart cleared the confirmed message.
    {1595355, "LateNoticeAnswerEchoedShortenedBehindLateAnswersWasDropped"},
    // The last naming notice of an answer lost its number ("INFO: Message
    // stored as OUT.003 ...") and was not counted: the first naming notice
    // could not tell a send whose line came back garbled from the next, a
    // delivered message stayed "Initiated" and a restart cleared it.
    {1571417, "NamingNoticeThatLostItsNumberNotCountedSoADeliveredMessageWasCleared"},
    // An EGC listing line lost bytes in its size column (69 read as 9); a
    // fetch cut after "ty" came late, after its resyncs, its text holding
    // the notice's words past that short count: read by the count, the
    // words acted as a restart and a delivered message was "MES Cleared".
    {1586529, "CopyRestReadByAGarbledShortSizeItsNoticeWordsTakenForARestart"},
    // The late answer to "st -l" first in what came, the late answer of the
    // next line behind it, no echo of the line in flight: taken as that
    // line's reply, the confirmation was dropped and a message stayed "ConfReq".
    {1641572, "LateNoticeAnswerFirstAmongLateAnswersTakenAsTheReplyOfTheLineInFlight"},
    // The answer to "st -l" came late, its echo ended by a CR alone, with
    // the next line (left unanswered) in flight: taken as that line's reply,
    // its confirmations were never read and delivered messages kept "ConfReq".
    {1659776, "LateNoticeAnswerWhoseEchoEndedByACrAloneTakenAsTheNextLinesReply"},
    // A resync's whole echo, a pause before its line end, was taken for the
    // rest of a copy cut in its echo: the copy stayed owed, the late answer
    // to "st -l" was eaten as its rest, and a delivered message kept "ConfReq".
    {1602703, "WholeResyncEchoBeforeAPauseTakenForACutCopysRestAteTheConfirmation"},
    // Noise glued before what was left of the echo of "st -l", the
    // confirmation glued behind it ("~stINFO 141: "): refused as other text,
    // its notice was never read and a delivered message stayed "ConfReq".
    {1609790, "ConfirmationGluedToACutNoticeQueryEchoBehindNoiseNeverRead"},
    // A restart notice glued to the refusal of a fetch ("File not found"):
    // read as the refusal, it never acted and a message in transit stayed
    // "Sending".
    {1696653, "RestartNoticeGluedToAFetchRefusalNeverActed"},
    // The first naming notice lost "INFO 82" with the LF of the echo's line
    // end (": Message stored as ..."): read as a prompt, it was passed over
    // and the naming notice after it went to the older send.
    {1706358, "HeadlessNamingBehindTheEchoTakenForAPromptGaveTheNextNamingToTheOlderSend"},
    // The rest of a confirmation a pause cut came before the echo of the next
    // line that a restart cut: dropped as that line's, the restart cleared
    // the delivered message.
    {1756229, "RestOfACutConfirmationBeforeAnEchoCutByARestartDropped"},
    // An EGC's text ending in the restart notice's words lost two bytes on
    // the line: taken at once for a restart, it cleared a message in
    // transit, whose delivery then went to a send never transmitted.
    {1715028, "EgcTextThatLostBytesEndingInTheNoticeWordsTakenForARestart"},
    // A stop cut a send line's echo after "tx "; the resync that went out
    // in the stop got nothing at all, and that empty answer ended the wait
    // for the echo's rest: the refusal behind it was dropped, "Initiated".
    {1829407, "UnansweredResyncInTheStopOfASendEchoDroppedTheRefusalBehindItsRest"},
    // An inbox copy whose header lines lost "\nReceived" came whole by one
    // end of its echo (CR CR LF) and owed its text by the other; a restart
    // notice alone after the silence was held as that rest with nothing of
    // the copy before it, and the agreeing whole copies never told it: a
    // message in transit stayed "ConfReq".
    {1830124, "RestartTakenForTheRestOfACopyReadByTwoEchoEndsHeldWithoutItsHeadNeverTold"},
    // The rest of an EGC copy a pause cut lost its end and line end, so its
    // listed size ran up to the confirmation in the answer to "st -l": its
    // "INFO" taken for the copy's prompt, it was never read ("ConfReq").
    {1814390, "RestOfACopyThatLostItsEndRanUpToTheConfirmationAndAteItsHead"},
    // The echo of "st -l" lost its line end with the first notice's "I"
    // ("st -lNFO 141: "), a pause inside that notice: its rest, a whole
    // confirmation behind it, was dropped as nobody's, and that stayed "ConfReq".
    {1940278, "RestOfAHeadlessFirstNoticeAPauseCutDroppedWithTheConfirmationBehindIt"},
    // A stop cut a send's echo after its file name; the rest came closed by
    // its prompt, then the answer to "st -l" whose echo was lost whole: the
    // confirmation was dropped and a restart cleared the delivered message.
    {1920585, "NoticesBehindTheRestOfACutSendEchoAndAQueryEchoLostWholeDropped"},
    // A pause split a fetch's echo end between its CRs and its LF; the LF came
    // with the late rest, held as the copy's before the message's own notice
    // words, so the whole copy lacked it and a delivered message was cleared.
    {1920272, "EchoEndSplitByAPauseHeldAsTheCopysOwnMadeTheMessagesWordsARestart"},
    // An EGC whose listing line lost bytes was fetched with no size to read
    // its copy by; a restart cut the copy, its notice with no prompt: dropped
    // with the copy, it never acted and a message in transit stayed "Sending".
    {1969327, "RestartEndingAnUnlistedCopyDroppedWithIt"},
    // A pause cut a fetch's echo inside its CR CR LF line end; the rest was
    // held as beginning with that CR LF, so the whole copy did not begin as
    // it did and the message's own notice words cleared a delivered message.
    {1980596, "RestOfAnEchoCutInsideItsCrCrLfHeldWithItsLineEndNoticeWordsTakenForARestart"},
    // A notice query's echo was lost whole and its answer came after a long
    // pause, ahead of the resync's echo: the confirmation it held, read as
    // stray text with no echo, never acted and the message stayed "ConfReq".
    {2011964, "NoticeAnswerWithEchoLostWholeBeforeResync"},
    // An EGC whose listing line lost bytes was fetched with no size to read
    // its copy by; a restart cut the echo after its CR CR, and the notice where
    // the first header line stands was read as the copy: "Sending" stayed.
    {2022957, "RestartBehindTheCrCrOfAnUnlistedFetchsEchoReadAsItsCopy"},
    // Out of step after a resync given up on, "st -l" went out right after
    // the whole answer of the one before, closed by its prompt; its echo lost
    // whole, the confirmation was dropped and a restart cleared the message.
    {2032970, "QueryEchoLostWholeRightAfterAWholeNoticeAnswerDroppedTheConfirmation"},
    // The resync's echo lost characters inside its name and ended in CR CR LF
    // ("ls MYNM1" CR CR LF ": "): the link stayed out of step, and the next
    // answer to "st -l", its echo lost whole, was dropped with its confirmation.
    {2083647, "ResyncEchoThatLostCharactersInsideItsNameLeftTheNoticeUnread"},
    // A notice query's echo was lost but for its line end and its answer came
    // after a long pause, ahead of the resync's echo: starting with that CR
    // LF, the confirmation was dropped as stray text and "ConfReq" stayed.
    {2097068, "NoticeAnswerWithEchoLostButForItsLineEndBeforeResync"},
    // A stop cut a garbled send line's echo after "t"; its rest and the
    // refusal came alone, closed by the prompt, the query's echo later: taken
    // for the query's answer with no echo, the refusal was lost, "Initiated".
    {2140426, "RefusalBehindACutSendEchosRestBeforeTheQuerysLateEchoTakenForItsAnswer"},
    // A notice query's echo lost its "l" with its line end ("st -" glued to
    // the first notice) and its answer came after a long pause, ahead of the
    // resync's echo: three confirmations were dropped and stayed "ConfReq".
    {2221153, "NoticeAnswerGluedToACutEchoBeforeResyncDroppedTheConfirmations"},
    // A fetch lost its end and the resync ran into it; a pause cut their echo
    // inside the resync's name, and the rest with the copy, come late, was
    // read as the transceiver's: the EGC's notice words cleared a delivery.
    {2212448, "CopyBehindAResyncEchoAStopCutInItsNameReadAsTheTransceiversWords"},
    // A pause cut the echo of "del" after its head; its rest came glued to the
    // query's echo, which lost its line end with the first notice's head
    // ("elst -l 81: "): unread, the confirmation never acted ("MES Cleared").
    {2163077, "RestOfACutEchoAheadOfAQueryEchoThatLostItsLineEndWithANoticeHead"},
    // A notice query's echo lost its "s" ("t -l" CR LF) and its answer came
    // after a long pause, behind a late upload answer's prompts and ahead of
    // the resync's echo: the confirmation was dropped and a restart cleared it.
    {2244236, "NoticeAnswerBehindPromptsWithAnEchoThatLostItsHeadBeforeResync"},
    // A delete lost its end and "st -l" ran into it; after a pause the echo
    // and "File not found" came ahead of the resync's echo, read as a late
    // answer naming no send: the next naming notice went to none, "Initiated".
    {2276139, "QueryRunIntoADeleteAnsweredFileNotFoundLateReadAsAnAnswerNamingNoSend"},
    // A pause cut a garbled send line's echo inside its line end; the LF and
    // the refusal came ahead of the whole echo of "st -l", were read as its
    // answer, and the naming notice went to none: "Initiated" stayed.
    {2191276, "RefusalAheadOfTheQuerysWholeEchoTakenForItsAnswer"},
    // An older send's delivery lost bytes inside its reference line ("Rence
    // number:"); read as a notice that may have named a send, it put the next
    // send in doubt, its naming went to none and a restart cleared it.
    {2397398, "DeliveryThatLostBytesInsideItsReferenceLinePutTheNextSendInDoubt"},
    // A naming notice lost bytes inside its head and words ("INFO 8" and
    // "2tored as OUT.003 ..."): not counted, the older send stayed in doubt,
    // its naming notice went to none and a restart cleared it: "MES Cleared".
    {2394397, "NamingNoticeThatLostTheHeadOfItsWordsNotCounted"},
    // A restart cut an inbox copy right behind its header lines, which had
    // lost the echo's line end and "Message "; the whole copies, echoes read
    // by two ends, never told its notice: a message in transit, "Initiated".
    {2344456, "RestartRightBehindHeaderLinesThatLostBytesNeverToldByTheWholeCopy"},
    // A notice query's echo was lost whole with the first notice's word, a
    // stop behind what was left (" 141: "): read as the prompt, the rest came
    // before the resync's echo, dropped, and a restart cleared a delivery.
    {2458293, "NoticeHeadThatLostItsWordWithTheEchoReadAsThePrompt"},
    // A copy cut by a pause behind words reading as the restart notice held
    // it in doubt; an older send's confirmation ahead of the naming notices
    // went to none and put the send in doubt: its naming too, "Initiated".
    {2464588, "NoticeBeforeTheNamingOfASendInDoubtForAHeldRestartPutItInDoubt"},
    // A restart cut a copy at its own notice words where the copy before held
    // them, read as the message's; the one naming notice of the next whole
    // answer went by the order to the send the restart cleared.
    {2528695, "SendBeforeARestartReadAsTextTookTheNextSendsNaming"},
    // A restart cut a copy whose text holds the restart words; the copy was
    // kept to compare, but the late rest of the next fetch of that file, a
    // pause cut, was added to it: the whole copy no longer lined up, the
    // restart went unmarked and a message sent before it took the next one's
    // reference.
    {2616665, "RestOfACopyFetchedAgainAddedToTheCopyKeptHidARestart"},
    // A fetch lost its name's end and the resync ran into it ("ty EGC.00ls
    // G"); a pause cut the echo and a copy was owed for a name refused: the
    // late refusal and the confirmation behind it were swallowed as the copy.
    {2561595, "RefusedNameTheResyncRanIntoOwedACopyThatSwallowedAConfirmation"},
    // A line between the rest of a cut send echo and its prompt was read as
    // a refusal that lost bytes, though the transceiver had taken the send:
    // a message in transit at a restart showed "Failed".
    {2222872, "LineBehindACutSendEchosRestTakenForARefusal"},
    {2226425, "LineBehindACutSendEchosRestTakenForARefusalAmongLateAnswers"},
    // A whole answer's last naming notice lost "2: Message" ("INFO 8 stored
    // as OUT.005 ..."): not counted, the answer named one send too few, and
    // its naming notices went to none: a delivered message was cleared.
    {2580353, "NamingNoticeThatLostItsHeadsEndUncountedInAWholeAnswer"},
    // The resync lost its line end and "st -l" ran into it, noise glued
    // before the two ("\xff\xfels <name>st -l"): read as a whole answer naming
    // no send, a message sent was taken for refused, "Initiated".
    {2673824, "NoticeQueryThatRanIntoTheResyncBehindNoiseReadAsAWholeAnswer"},
    // A stop cut a send echo inside its options; its rest, closed by its
    // prompt, came before the answer to "st -l" whose echo was lost but for
    // its line end: no row read it, and a confirmation in it was lost.
    {2588604, "ConfirmationBehindACutSendEchosRestAndAQueryEchoLostButItsLineEndMissed"},
    // A stop cut a garbled send line's echo after "tx "; its rest came after
    // a reopen with the refusal, which lost "R 3: File " ("ERROnot found"),
    // and the query's answer: read by nobody, "Initiated" stayed.
    {2265295, "RefusalThatLostBytesBehindACutSendEchosRestReadByNobody"},
    // "st -l" lost its last character with its line end and ran into an
    // upload's line ("st -tr <file> -b 74"), answered with the prompt alone:
    // still counted unanswered, it left a delivered message "Initiated".
    {2636451, "NoticeQueryRunIntoAnUploadLineCountedUnanswered"},
    // Noise before what was left of the echo of "st -l", the confirmation
    // glued behind it ("\0stINFO 141: "), on a link in step: read as the rest
    // of a notice that lost its head, it never acted and stayed "ConfReq".
    {2698821, "ConfirmationGluedToACutEchoBehindNoiseReadAsALostNoticeHead"},
    // A pause cut a fetch's echo after "ty", at the start of a line behind
    // "NCS 344 in view": no copy was owed, its rest came before the resync's
    // echo as text of its own and its notice words cleared a delivered send.
    {2753401, "FetchEchoCutAfterItsCommandWordBehindALineOfItsOwnOwedNoCopy"},
    // A stop right behind a confirmation's first line gave "st -l" up; its
    // rest and prompt, then a line printed unasked, came before the next
    // echo: the rest was never joined to its head, the message "ConfReq".
    {2754574, "RestOfACutNoticeAheadOfALineOfItsOwnAndTheNextEchoNeverJoined"},
    // Other text, a line end, before the echo of "st -l" that lost its own
    // line end, the first confirmation glued to it ("st -lINFO 141: "): the
    // answer was dropped and a delivered message stayed "ConfReq".
    {2697072, "LineEndBeforeAnEchoGluedToItsFirstNoticeLostTheConfirmations"},
    // A stop behind a delivery's first line gave "st -l" up; its rest, two
    // naming notices in it, came before the next echo that lost its CR
    // ("del EGC.001" LF): dropped, a restart cleared the delivered sends.
    {2772162, "RestOfACutNoticeAheadOfAnEchoThatLostItsCrDropped"},
    // A copy answered late, its resync lost in the restart that cut its text
    // where the notice made up the listed size: dropped unkept, the next copy
    // never told the notice was the transceiver's; a message stayed "ConfReq".
    {2775740, "LateCopyARestartCutToItsListedSizeDroppedUnkept"},
    // A pause behind the colon of the prompt that closed "del EGC.001": the
    // answer was dropped as cut, and the confirmation behind the late blank
    // ("st -l" echo lost whole) never acted; the message stayed "ConfReq".
    {2917751, "AnswerClosedByItsPromptsColonAloneTakenOutOfStep"},
    // A send line given up on with no echo ran into "st -l"; the late echo
    // of the two, cut by a stop and a reopen, was dropped in two pieces, its
    // rest read as an answer naming no send: the next sends took its names.
    {2865567, "LateSendEchoRunIntoTheQueryCutByAReopenGaveItsNamesToTheNextSends"},
    // Blanks ended an upload line that lost its line end ("tr <file> -b 8",
    // the blanks behind); the transceiver took the next "st -l" into that
    // file, a naming notice went to none, a delivered message "Initiated".
    {2958705, "BlanksEndedAnUploadLineThatLostItsLineEndAndItTookTheNoticeQuery"},
    // A stop cut the echo of a fetch that lost its dot on the way out; its
    // rest, "File not found" and the restart notice came late, read as the
    // copy's rest: the notice never acted, sends in transit "Initiated".
    {2951866, "RefusalOfAFetchAStopCutReadAsTheRestOfItsCopy"},
    // "st -l" lost its end and ran into the next one ("st st -l"), a stop
    // behind "st": the rest and its prompt alone were read as a whole answer
    // naming none, and both sends were set aside, left "Initiated".
    {2947096, "QueryRunIntoTheQueryBeforeCutByAStopReadAsAWholeAnswer"},
    // A delivery that lost "livered" CR LF "F" ("INFO 81: Deile OUT.002") was
    // read as naming no file: every unnamed send could own it, all were put
    // in doubt, and the naming notices after it went to none ("Initiated").
    {3059753, "DeliveryWhoseFileLineLostItsHeadPutEveryUnnamedSendInDoubt"},
    // A copy fetched again was cut by a pause right behind the message's own
    // restart words where the copy kept holds them, and read so; its rest
    // came late, the words again in it with more text behind them. Both
    // stayed read as where a restart may have stood: an answer naming one
    // send (the next send's line was echoed as nothing) put the send before
    // in doubt, its naming notice went to none and it stayed "Initiated".
    {3090975, "DeliveredMessageLeftInitiatedWhenALateRestWasKeptApart"},
    // A naming notice lost the "I" of its head on a line of its own ("NFO
    // 82: ... OUT.002 ..."): read as none, the naming notice after it went to
    // none and a delivered message stayed "Initiated".
    {3008469, "NamingNoticeWhoseHeadLostACharacterReadAsNone"},
    // A copy that lost bytes owed a rest by its listed size; the transceiver
    // printed a line end ahead of the next echo (CR LF "st -l"), and the two
    // and the confirmation's head were taken for the rest: "ConfReq".
    {3227589, "LineEndAheadOfTheEchoTakenForTheRestOfACopyThatLostBytes"},
    // Garbled sends before and after a send surely taken: the first two
    // naming notices, fitting either, went to none yet put every send in
    // doubt, so the last, surely the newest's, went to none ("Initiated").
    {3105939, "NamingNoticesFittingEitherGarbledSendPutEverySendInDoubt"},
    // A pause cut a fetch's echo after its "t", glued to noise ("\xff\xfe"):
    // the rest of the echo, late, was never joined to it, the copy behind
    // it came as text of its own and its notice words cleared a sent item.
    {3220764, "FetchEchoCutAfterItsFirstCharacterBehindNoiseRestNeverJoined"},
    // "st -l" ran into a delete that lost its end ("del EGC.st -l"), whose
    // "File not found" lost its head with the echo's line end (" found"): read
    // as a whole answer naming none, the send's naming notice went to none.
    {3305041, "QueryRunIntoADeleteAnsweredFoundAloneReadAsAWholeAnswer"},
    // A stop inside the echo of "st -l" ("st ") gave it up; its rest and
    // prompt came alone, the next line's echo late: read as that line's
    // answer, the confirmation and naming notices in it never acted.
    {3239528, "RestOfAQueryEchoAStopCutTakenForTheNextLinesAnswer"},
    // A file taken before, fetched again and cut inside its own notice words
    // by a restart whose notice made up the rest owed: held for a whole copy
    // that never came (the file was deleted), two messages kept their states.
    {3319243, "RestartMakingUpTheRestOfAFileTakenBeforeNeverTold"},
    // A restart cut a copy fetched again to compare where the copy kept
    // holds other text; held for a whole copy that never came (the next lost
    // a byte, the file was deleted), it never acted: a message "ConfReq".
    {3333936, "RestartWhereTheCopyKeptHoldsOtherTextHeldForAWholeCopyThatNeverCame"},
    // A resync lost its end and "st -l" ran into it; a stop cut the echo at
    // "ls KQ", the port opened again, the rest came before the next resync:
    // read as a late answer naming none, a delivered send was "MES Cleared".
    {3257973, "QueryRunIntoAResyncCutByAStopAndAReopenReadAsALateAnswer"},
    // A copy fetched again lost its last byte, right behind its own restart
    // words ("program.x" CR LF): it reads exactly as a restart right before
    // the words, so a message in transit may be cleared.
    {3503789, "CopyThatLostTheByteBehindItsOwnNoticeWordsReadsAsARestart"},
    // A naming notice lost the middle of its words ("INFO 82: Message
    // stUT.004 for transmission"): not counted, the one before it, of a send
    // a restart read in a copy had cleared, gave the next send its reference.
    {3600917, "NamingNoticeThatLostTheMiddleOfItsWordsWasNotCounted"},
    // A fetch's echo lost its line end and the resync ran into it on its
    // line; the copy behind, read as a rest of unknown size, swallowed the
    // next "st -l" answer: a confirmation was lost, a message "ConfReq".
    {3567553, "CopyForAFetchTheResyncRanIntoSwallowedTheNoticeAnswer"},
    // A send's echo cut by a stop, its refusal's line end lost ("found: "),
    // the query's echo glued behind that prompt: read as late text, the
    // confirmation never acted and a restart cleared the message.
    {3594520, "RefusalThatLostItsLineEndBeforeTheQuerysEchoHidTheNotices"},
    // An EGC's text ends in the notice's words, line end and prompt; its
    // copy came 6 s late, whole up to its listed size, its close lost: the
    // resync's echo behind it was taken to tell a restart, a message cleared.
    {3702430, "LateCopyEndingInItsOwnNoticeWhoseCloseWasLostReadAsARestart"},
    // A late answer to "st -l", the answers of two resyncs given up on, then
    // the answer of "st -l" asked again, all together: the first was read as
    // the last's, and the last's confirmation never acted ("ConfReq").
    {3799912, "NoticeAnswerBehindALateOneAndTwoResyncAnswersWasDropped"},
    // The last naming notice lost its words' end with its CR ("for trans" LF
    // ": "): no prompt ended it, it was not counted, and the naming notices
    // before it went to none past a garbled send: a delivery "Initiated".
    {3810280, "NamingNoticeBeforeAPromptThatLostItsCrWasNotCounted"},
    // A send line lost its end and "st -l" ran into it; the echo of the two
    // lost characters inside the name ("tx 26out ... -nst -l"): read as a
    // whole answer naming none, a restart cleared a delivered message.
    {3795421, "QueryRunIntoASendWhoseEchoLostCharactersInsideReadAsAnAnswer"},
    // A "st -l" answer lost its echo with the head of its first naming notice
    // and came whole to its prompt, the port opened again before the link
    // took it: read as cut, its naming went to none, a message "Initiated".
    {3772299, "NoticeAnswerReadToItsPromptBeforeAReopenTakenAsCut"},
    // The port opened again, idle, right after a send's whole answer; the
    // next "st -l" lost its echo with the first notice's "I": read out of
    // step, no naming notice went to a send, and a restart cleared both.
    {3807514, "NoticesBehindAnEchoLostWholeAfterAReopenRightAfterAWholeAnswerReadOutOfStep"},
    // The whole echo of "st -l" ended by blanks ("  " CR LF) came behind the
    // late blank of a prompt a stop cut: read as lost up to its LF, the older
    // send was put in doubt, its naming went to none, a restart cleared it.
    {3910893, "WholeQueryEchoBehindALatePromptBlankReadAsLostUpToItsLf"},
    // A copy's rest ran into the next "st -l" echo, the copy's end lost; what
    // was left ("-l" CR LF, the confirmation, its prompt's colon lost) came
    // as late text: the unended last notice was dropped, "ConfReq".
    {3898315, "LastNoticeBehindAQueryEchoThatLostItsHeadDroppedUnended"},
    // A delivery's file name lost its last digits and its line end ("File
    // OUT.0" and "Reference number:34004"): read as the name "OUT.0Re", the
    // delivery went to the send never named, shown with another's reference.
    {4114711, "DeliveryWhoseFileNameRanIntoItsReferenceLineWentToASendNeverNamed"},
    // A fetch and the resync after it both lost their line ends and "st -l"
    // ran into them ("ty EGC.003 -ls <resync>st -l"): the copy typed for the
    // fetch, ending in its own notice words, was read as the query's answer.
    {4061227, "CopyForAFetchAResyncAndTheQueryRanIntoReadAsTheQuerysAnswer"},
    // A fetch given up on; the head of its echo came alone ("ty EGC.0"), the
    // rest after a reopened port: the head was dropped, the copy came as
    // text of its own and its notice words cleared a delivered message.
    {4244998, "LateFetchEchoHeadAloneDroppedCopyReadAsTheTransceiversOwn"},
    // A copy of a message holding the restart words lost "\r\n: xE" behind
    // them, then a restart's notice made up its listed size: the whole copy
    // fetched again, holding the words elsewhere only, left it unacted.
    {4288846, "RestartMakingUpACopysSizeAfterItsOwnWordsLeftUnacted"},
    // A garbled send line, not taken, then a send surely taken; the answer
    // naming one lost its closing prompt: the name fits either (the second's
    // notice may be lost there), the program set both aside; the test wanted
    // "Conf.OK".
    {4467089, "NamingAheadOfALostPromptBehindAGarbledSendFitsEither"},
    // The rest of a confirmation a stop cut, closed by its prompt, ahead of
    // what is left of the next line's echo ("del 4" of "del EGC.004"): taken
    // with it as that line's answer, the message stayed "ConfReq".
    {4369277, "RestOfACutConfirmationAheadOfAnEchoThatLostMostOfItsCharacters"},
    // A restart cut a copy right before the words that end its text, its
    // notice making up the rest: two agreeing fetches left the send before
    // it unquestioned, and it took the next send's name and reference.
    {4494610, "CopyEndingInTheWordsLeftTheSendBeforeARestartThereUnquestioned"},
    // A listing given up on came late, its end and prompt lost, the query's
    // echo glued behind the date on its row ("26-12-14 st -l" CR): the
    // confirmation behind never acted and a restart cleared the message.
    {4521799, "QueryEchoGluedBehindALateListingThatLostItsEndLostTheConfirmation"},
    // Noise before the one character left of the echo of "st -l", the
    // confirmation glued behind it ("\x7fsINFO 141: "): refused as other
    // text, it never acted, and a restart cleared the delivered message.
    {4572302, "ConfirmationGluedToOneCharacterOfTheEchoBehindNoiseNeverRead"},
    // A send line lost "t " on the way in and the port was opened again
    // behind "tx 26121402." of its echo: the refusal was discarded, and the
    // message, never sent, stayed "Initiated" instead of perhaps not sent.
    {4652477, "SendEchoCutByAReopenBeforeTheNameLeftInitiated"},
    // A copy ending in the words marked the send in flight; the answer then
    // told of OUT.004, named before the copy, so no restart came there, yet
    // naming one of two sends it put the first in doubt: it stayed "Initiated".
    {4672416, "NoticeOfAFileNamedBeforeACopyEndingInTheWordsLeftTheSendInDoubt"},
    // A listing's whole echo cut by the silence inside its line end, its
    // prompt alone late after a reopen; the next "st -l" lost its echo
    // whole: read out of step, the confirmation never acted ("ConfReq").
    {4766060, "LatePromptClosingACutEchoLeftTheNextQueryOutOfStep"},
    // A fetch lost "y IN.002 -b" on the way in, a pause cut its echo after
    // "t"; the rest " -k" came late with the prompt, the resyncs' echoes and
    // the query's answer: all read as the copy's rest, the confirmation too.
    {4951800, "GarbledFetchEchoRestRanOverTheResyncEchoesAndTheConfirmation"},
    // A pause cut a copy inside its first header line and its rest came
    // alone, closed by its prompt; the next "st -l" lost its echo whole:
    // read out of step, the confirmation never acted ("ConfReq").
    {5071163, "CopyRestClosedByItsPromptLeftTheNextQueryOutOfStep"},
    // "del" answered whole with "File not found" and its prompt, then an
    // empty line; the next "st -l" lost its echo whole: read out of step,
    // the confirmation never acted and a restart cleared the message.
    {4990635, "RefusalClosedByItsPromptLeftTheNextQueryOutOfStep"},
    // A fetch lost "-k" CR LF on the way in and the resync ended its line
    // ("ty EGC.002 -b ls <resync>"); a pause cut the echo after "ty EGC.002":
    // the rest joined no echo, and the copy's own words cleared a message.
    {5150894, "FetchHeadRanIntoTheResyncEchoCutRestNotJoined"},
    // A copy fetched again, cut by a pause, was made up to its listed size by
    // two restarts' notices, the last where the kept copy ends in the words:
    // read as the message's words, no restart acted ("ConfReq").
    {5228396, "RestartsMakingUpACopyWhereTheKeptCopyEndsInTheWordsNeverActed"},
    // Copies ending in the restart words went out while a send waited for
    // its name, then a send line went unanswered: the name that came fits
    // either send, and the test allowed the first only "Conf.OK".
    {5314134, "CopyEndingInTheWordsThenAnUnansweredSendLeavesTheNamingInDoubt"},
    // A send line lost bytes inside its file name on the way in, a pause cut
    // its echo at "tx 26" and the port was opened again in the pause: the
    // rest and the refusal lost, the message never sent stayed "Initiated".
    {5335470, "SendEchoCutThenAReopenBeforeTheNameLeftTheSendInitiated"},
    // A copy lost its last bytes, its prompt alone came; the next "st -l"
    // echo lost its "l" ("st -" CR LF "INFO 141: "): taken for the copy's
    // rest, the confirmation never acted ("ConfReq").
    {5354380, "ShortenedQueryEchoTakenForTheRestOfACopyThatLostItsEnd"},
    // A restart cut a copy fetched again right before words of its own that
    // the kept copy runs on from into other text: its notice, line end and
    // prompt behind the words, was read as them; a message kept "Sending".
    {5466807, "RestartRightBeforeWordsTheKeptCopyRunsOnFromReadAsText"},
    // Both readings of the receive log lost one blank before the reference
    // and agreed on a line with reference and routing a column left: no byte
    // tells it, so the index may hold what the two readings alike gave.
    {5401203, "IndexAsTwoReceiveLogReadingsDamagedAlikeGaveIt"},
    // A pause cut a fetch inside its echo ("ty IN.002 "), then two restarts
    // ("Starting application" and the notice): held with no copy head, the
    // notice was read as the message's own words, left "ConfReq".
    {5454598, "RestartsAfterAFetchCutInsideItsEchoReadAsTheMessagesWords"},
    // On a link in step, noise before the echo of "st -l", the echo lost
    // whole with its line end ("#INFO 141: "): refused as other text, the
    // confirmation never acted, and a restart cleared the delivered message.
    {5634642, "ConfirmationGluedToNoiseBehindAnEchoLostWholeNeverRead"},
    // Noise before the "st -l" echo, the echo and its CR lost behind it
    // ("\xff" LF "INFO 141: "), on a link in step: refused as other text,
    // the confirmation never acted and a restart cleared it ("MES Cleared").
    {5652688, "NoticeBehindNoiseAndTheLfOfAQueryEchoLostWholeRefused"},
    // A send line given up on, its echo and prompt late right ahead of the
    // next "st -l" answer, whose echo was lost with "INFO 1": read out of
    // step, both naming notices went to none ("Initiated").
    {5612917, "LateSendEchoLeftTheNextQueryOutOfStep"},
    // A copy ending in the restart notice's words was read as the message's,
    // both sends before it, and the whole answer after named one of them: no
    // restart came there, yet both were put in doubt ("Initiated").
    {5683247, "AnswerNamingASendFromBeforeACopyEndingInTheWordsPutItInDoubt"},
    // A silence gave up a resync one character short of its echo ("W" CR LF
    // ": " late, ahead of the "st -l" answer): too short to read as that
    // echo's rest, the answer was read out of step and a restart cleared it.
    {5741945, "OneCharacterLeftOfAResyncEchoLeftTheQueryOutOfStep"},
    // A copy cut by a pause, its header lines short of a CR, still owed by
    // its count; the next "st -l" echo lost all but "st" and its line end
    // ("stINFO 141: "): taken for the copy's rest, left "ConfReq".
    {5802142, "QueryEchoCutShortGluedToANoticeTakenForACopysRest"},
    // A fetch cut inside its echo, its rest late: the message's own words
    // with its text behind them, four bytes of that text lost; counted from
    // the end, the words fell short, and no restart cleared two messages.
    {5803909, "WordsOfACopyCutInsideItsEchoMisplacedByBytesLostBehindThem"},
    // A pause gave up "del IN.001" after "del IN"; the rest ".001  " CR LF
    // ": " came late ahead of the "st -l" answer, whose echo lost its line
    // end and "INFO 14": no echo of the line before, out of step ("ConfReq").
    {5856171, "RestOfALineEchoTheSilenceCutLeftTheQueryOutOfStep"},
    // A fetch given up on came late with its refusal ("ty IN.-b -k" CR
    // "ERROR 3: File not found"), read as a notice answer closed by its
    // prompt: the "st -l" answer behind it went unread, left "ConfReq".
    {5858343, "LateRefusalOfAFetchTakenForANoticeAnswer"},
    // A send's echo lost characters ("-l 6 --v" CR LF ": "), closed by its
    // prompt all the same; the next "st -l" answer, its echo lost whole, was
    // dropped as cut short and its naming notices went to none ("Initiated").
    {5827524, "SendEchoThatLostCharactersLeftTheQueryAnswerUnread"},
    // A second listing asked at once (the first had a new entry) lost the
    // line end between two entries: the line read as IN.001's alone, and
    // IN.002, an urgent message whose copy was to be read again, was taken
    // as gone and its alarm sounded a second time.
    {69603, "TwoEntriesRunIntoOneListingLineForgotTheAlarmOfTheSecond"},
};


// A few hundred new seeds at each run (4000 on); KESTROVA_CONVERSATIONS=n
// runs n seeds from 1000 on instead, when looking for new rows.
std::vector<SeedRow> newSeeds()
{
    bool ok = false;
    const int wanted = qEnvironmentVariableIntValue("KESTROVA_CONVERSATIONS", &ok);
    const unsigned count = ok && wanted > 0 ? unsigned(wanted) : 400;
    const unsigned first = ok ? 1000 : 4000;
    static std::vector<std::string> names;
    names.clear();
    for (unsigned s = first; s < first + count; ++s)
        names.push_back("Seed" + std::to_string(s));
    std::vector<SeedRow> rows;
    for (unsigned s = first; s < first + count; ++s)
        if (!stillOpen(s))
            rows.push_back({s, names[s - first].c_str()});
    return rows;
}

std::vector<SeedRow> openSeeds()
{
    std::vector<SeedRow> rows;
    for (const OpenRow& row : kStillOpen)
        rows.push_back({row.seed, row.name});
    return rows;
}

INSTANTIATE_TEST_SUITE_P(OnceFailed, RandomConversationTest, ::testing::ValuesIn(kOnceFailed),
                         [](const auto& row) { return std::string(row.param.name); });
INSTANTIATE_TEST_SUITE_P(New, RandomConversationTest, ::testing::ValuesIn(newSeeds()),
                         [](const auto& row) { return std::string(row.param.name); });
INSTANTIATE_TEST_SUITE_P(StillOpen, RandomConversationTest, ::testing::ValuesIn(openSeeds()),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
