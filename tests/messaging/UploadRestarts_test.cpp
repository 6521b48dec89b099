// Sends against a modelled transceiver that restarts, or answers an upload
// late or garbled, at a chosen point of the first message's lines. The
// restart notice acts where the transceiver printed it: what it held in
// transit becomes "MES Cleared", a message it takes after the notice keeps
// its own tracking, an upload the restart cut is closed out at once. An
// upload given up on never takes the program's later lines: the transceiver
// is freed from waiting for the file's text before anything else goes out.
#include "UploadFixture.h"

#include "core/MessageQueue.h"
#include "link/CInfo.h"
#include "link/LinkPort.h"
#include "link/LinkPump.h"
#include "link/LinkState.h"
#include "link/LinkTimers.h"
#include "messaging/MessagingHandlers.h"
#include "messaging/SentItemsStore.h"

#include <QMap>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

using testing_support::entry;
using testing_support::trLine;
using testing_support::txLine;
using testing_support::UploadTest;

namespace {

// An earlier message the transceiver holds in transit, and the three sent
// in the conversation.
const QString X = QStringLiteral("26030409.out");
const QString A = QStringLiteral("26030501.out");
const QString B = QStringLiteral("26030502.out");
const QString C = QStringLiteral("26030503.out");
const QString& kText = testing_support::kUploadText;
const QString kNotice = QStringLiteral("\r\nStarting application program.\r\n: ");

// What the transceiver does at the first message's lines.
struct Faults {
    // A restart: its notice before the line that begins so (the line is then
    // taken after it), instead of it (the line lost, the notice
    // `noticeDelayMs` later), or right after its echo (what the line asked
    // for lost).
    QString restartBefore;
    QString restartInstead;
    qint64 noticeDelayMs = 0;
    QString restartAfterEcho;
    // Inside the closing reply of the upload (the file kept whole).
    bool restartInClosingReply = false;
    // Instead of the closing reply: the text came too late, no file is kept.
    bool restartInsteadOfClosingReply = false;
    // Busy that long once the first "tr" line has come: nothing is read
    // meanwhile, the echo comes after.
    qint64 busyAfterTrMs = 0;
    // The first "tr" line's echo with a NUL before its line end, or not at
    // all; the transceiver waits for the file all the same.
    bool garbleTrEcho = false;
    bool loseTrEcho = false;
    // The first "tr" line loses its line end on the way in: the transceiver
    // holds it, unechoed, until a later line end ends it.
    bool loseTrLineEnd = false;
    // How many answers to the first message's "ls" come with a garbled
    // echo; its "tx" line reaches the transceiver garbled.
    int garbleLsAnswers = 0;
    bool garbleTxLine = false;
    // How many answers to the first message's "ls" come 4.4 s late, past
    // the silence that gives a line up; the lines read meanwhile are
    // answered after them.
    int lateLsAnswers = 0;
    // The first "tx" line loses ten characters after its "t": on the way in
    // (the transceiver echoes what it read and sends nothing), or on the way
    // back (it sends the file; only its echo lost them).
    bool shortenTxLine = false;
    bool shortenTxEcho = false;
    // The echo of the first "tx" line loses bytes among its options on the
    // way back ("-c -s 0 ..."): it still names the file, which is sent.
    bool loseTxEchoOptionBytes = false;
    // The first "tx" line is lost on the way in: no echo, no answer.
    bool loseTxLine = false;
    // Line noise glued before the echo of the first "tx" line, which is
    // taken.
    QString noiseBeforeTxEcho;
    // Busy that long once the first "tx" line has come (it is taken):
    // nothing is read meanwhile, its echo comes after.
    qint64 busyAfterTxMs = 0;
    // The line end of the first message's "ls" line is lost on the way.
    bool loseLsLineEnd = false;
    // That many characters of the first upload's text are lost on the way,
    // from its sixth on: the transceiver waits for as many more.
    int loseTextBytes = 0;
    // The first upload's closing reply ends at its prompt and a line end,
    // and the line end after the announced length gets no prompt.
    bool lineEndAfterClosingPrompt = false;
};

// The transceiver, as far as sends go: it echoes each line and ends with its
// prompt, takes an upload's announced characters after echoing its "tr"
// line, lists, sends and deletes files.
class Transceiver {
public:
    Transceiver(testing_support::FakeSerialDevice& port, testing_support::FakeClock& clock)
        : m_port(port), m_clock(clock)
    {
    }

    Faults faults;
    QMap<QString, QByteArray> files; // by name in capitals
    QStringList transmitted;         // still held, in the order taken
    QStringList lines;               // every command line read
    QMap<QString, QByteArray> taken; // each upload's file as it took it, by name in capitals
    std::optional<qint64> noticeAt;  // when the notice went out
    std::optional<qint64> backAt;    // when it read again after being busy
    qint64 lastStLAt = -1;
    QString notices; // for the next answer to "st -l", each line ending CR LF

    // Reads what the program wrote, answers what is due.
    void serve()
    {
        m_input += m_port.takeWritten();
        const qint64 now = m_clock.monotonicMs();
        if (now >= m_busyUntil) {
            if (m_busyUntil > 0 && !backAt)
                backAt = now;
            while (!m_input.isEmpty() && now >= m_busyUntil) {
                const char c = m_input.at(0);
                m_input.remove(0, 1);
                feed(c);
            }
        }
        while (!m_out.isEmpty() && m_out.first().first <= now) {
            const QString text = m_out.takeFirst().second;
            if (text == kNotice && !noticeAt)
                noticeAt = now;
            m_port.inject(text);
        }
    }

private:
    struct Upload {
        QString name;
        qint64 length = 0;
        QByteArray data;
        int lose = 0;
        int seen = 0;
    };

    void say(const QString& text, qint64 afterMs = 0)
    {
        const qint64 at = std::max(m_clock.monotonicMs() + afterMs, m_out.isEmpty() ? 0 : m_out.last().first);
        m_out.append({at, text});
    }

    void restart(qint64 afterMs = 0)
    {
        // What it held in transit is lost; so is an upload under way.
        transmitted.clear();
        m_upload.reset();
        say(kNotice, afterMs);
    }

    void feed(char c)
    {
        if (m_upload) {
            if (m_upload->lose > 0 && m_upload->seen++ >= 5) {
                --m_upload->lose;
                return;
            }
            m_upload->data += c;
            if (m_upload->data.size() == m_upload->length) {
                if (std::exchange(faults.restartInsteadOfClosingReply, false)) {
                    restart();
                    return;
                }
                const Upload done = *std::exchange(m_upload, std::nullopt);
                files.insert(done.name.toUpper(), done.data);
                taken.insert(done.name.toUpper(), done.data);
                const QString received = QStringLiteral("%1 bytes received\r\n").arg(done.length);
                if (std::exchange(faults.restartInClosingReply, false)) {
                    say(received.left(9));
                    restart();
                } else if (std::exchange(faults.lineEndAfterClosingPrompt, false)) {
                    say(received + QStringLiteral(": \r\n"));
                    m_ignore = 2;
                } else {
                    say(received + QStringLiteral(": "));
                }
            }
            return;
        }
        if (m_ignore > 0) {
            --m_ignore;
            return;
        }
        if (std::exchange(m_swallowLf, false) && c == '\n')
            return;
        if (c == '\r' || c == '\n') {
            if (faults.loseTrLineEnd && m_line.startsWith("tr ")) {
                faults.loseTrLineEnd = false;
                return;
            }
            if (faults.loseLsLineEnd && m_line.startsWith("ls ")) {
                faults.loseLsLineEnd = false;
                m_dropLf = true;
                return;
            }
            if (std::exchange(m_dropLf, false) && c == '\n')
                return;
            m_swallowLf = c == '\r';
            handle(QString::fromLatin1(std::exchange(m_line, QByteArray())));
            return;
        }
        m_line += c;
    }

    static bool begins(const QString& line, const QString& prefix)
    {
        return !prefix.isEmpty() && line.startsWith(prefix);
    }

    void handle(const QString& line)
    {
        lines << line;
        if (begins(line, faults.restartBefore)) {
            faults.restartBefore.clear();
            restart();
        }
        if (begins(line, faults.restartInstead)) {
            faults.restartInstead.clear();
            restart(faults.noticeDelayMs);
            return;
        }
        const bool lostAfterEcho = begins(line, faults.restartAfterEcho);
        if (lostAfterEcho) {
            faults.restartAfterEcho.clear();
            say(line + QStringLiteral("\r\n"));
            restart();
            return;
        }
        const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const QString command = words.value(0);
        const QString name = words.value(1);
        if (command == QLatin1String("tr")) {
            // The file follows the CR at once.
            m_swallowLf = false;
            m_upload = Upload {name, words.last().toLongLong(), {}, std::exchange(faults.loseTextBytes, 0)};
            if (faults.busyAfterTrMs > 0) {
                m_busyUntil = m_clock.monotonicMs() + std::exchange(faults.busyAfterTrMs, 0);
                m_out.append({m_busyUntil, line + QStringLiteral("\r\n")});
            } else if (std::exchange(faults.garbleTrEcho, false)) {
                say(line + QChar(0) + QStringLiteral("\r\n"));
            } else if (!std::exchange(faults.loseTrEcho, false)) {
                say(line + QStringLiteral("\r\n"));
            }
            return;
        }
        QString answer;
        QString echo = line;
        if (command == QLatin1String("tx") && std::exchange(faults.loseTxLine, false)) {
            lines.removeLast();
            return;
        }
        if (command == QLatin1String("tx") && (faults.shortenTxLine || faults.shortenTxEcho)) {
            echo = line.left(1) + line.mid(11);
            if (std::exchange(faults.shortenTxLine, false))
                lines.last() = echo;
            else if (std::exchange(faults.shortenTxEcho, false))
                transmitted << name;
        } else if (command == QLatin1String("tx") && std::exchange(faults.loseTxEchoOptionBytes, false)) {
            echo = QString(line).replace(QStringLiteral("-c 102 "), QStringLiteral("-c "));
            transmitted << name;
        } else if (command == QLatin1String("tx") && std::exchange(faults.garbleTxLine, false)) {
            echo = QString(line).replace(name, name.left(7) + name.right(2));
            lines.last() = echo;
            answer = QStringLiteral("ERROR 3: File not found\r\n");
        } else if (command == QLatin1String("ls") && files.contains(name.toUpper())) {
            if (faults.garbleLsAnswers > 0) {
                --faults.garbleLsAnswers;
                echo = line.mid(1);
            }
            answer = QStringLiteral("%1    %2 26-03-05 14:30\r\n").arg(name).arg(files.value(name.toUpper()).size(), 8);
            if (faults.lateLsAnswers > 0) {
                --faults.lateLsAnswers;
                say(echo + QStringLiteral("\r\n") + answer + QStringLiteral(": "), 4400);
                return;
            }
        } else if (command == QLatin1String("tx")) {
            echo.prepend(std::exchange(faults.noiseBeforeTxEcho, QString()));
            if (files.contains(name.toUpper()))
                transmitted << name;
            else
                answer = QStringLiteral("ERROR 12: File not found\r\n");
        } else if (command == QLatin1String("del")) {
            files.remove(name.toUpper());
        } else if (line == QLatin1String("st -l")) {
            lastStLAt = m_clock.monotonicMs();
            answer = std::exchange(notices, QString());
        }
        if (command == QLatin1String("tx") && faults.busyAfterTxMs > 0) {
            m_busyUntil = m_clock.monotonicMs() + std::exchange(faults.busyAfterTxMs, 0);
            m_out.append({m_busyUntil, echo + QStringLiteral("\r\n") + answer + QStringLiteral(": ")});
            return;
        }
        say(echo + QStringLiteral("\r\n") + answer + QStringLiteral(": "));
    }

    testing_support::FakeSerialDevice& m_port;
    testing_support::FakeClock& m_clock;
    QByteArray m_input;
    QByteArray m_line;
    bool m_swallowLf = false;
    bool m_dropLf = false;
    int m_ignore = 0;
    std::optional<Upload> m_upload;
    qint64 m_busyUntil = 0;
    QList<QPair<qint64, QString>> m_out;
};

class UploadConversationTest : public UploadTest {
protected:
    static constexpr qint64 kPollMs = 10000;

    void SetUp() override
    {
        UploadTest::SetUp();
        entries << entry(X, "102", "OUT.009", "Sending", "1");
        writeIndex(entries);
    }
    // The lines the send pipeline queues for a message, its file and its
    // "Initiated" entry.
    void queueMessage(const QString& name)
    {
        data.write(sent(name), (kText + QStringLiteral("\r\n")).toLatin1());
        queueSendLines(name);
        QStringList lines = indexLines();
        lines << entry(name, "102", "<None>", "Initiated", "1");
        writeIndex(lines);
    }

    // Ticks for `ms` with the transceiver answering and the notices asked
    // for every 10 s, as the status timer does; `each` runs after each tick.
    template <typename F>
    void converse(qint64 ms, F each)
    {
        for (qint64 t = 0; t < ms; t += kTickMs) {
            clock.advance(kTickMs);
            if (clock.monotonicMs() % kPollMs < kTickMs)
                Module1::QueueCommand(QStringLiteral("st -l"), false, false);
            LinkPump::tick();
            transceiver.serve();
            each();
        }
    }
    void converse(qint64 ms)
    {
        converse(ms, [] {});
    }

    // The transceiver's notices about the transmissions it still holds, in
    // the order it took them: handed over, then delivered.
    void reportTransmissions()
    {
        int n = 0;
        for (const QString& file : std::as_const(transceiver.transmitted)) {
            Q_UNUSED(file);
            ++n;
            notices(QStringLiteral("INFO 82: Message stored as OUT.%1 for transmission").arg(n, 3, 10, QLatin1Char('0')));
            notices(QStringLiteral("INFO 81: Delivered\r\nFile OUT.%1\r\nReference number:%2")
                        .arg(n, 3, 10, QLatin1Char('0'))
                        .arg(34566 + n));
        }
    }
    void notices(const QString& text)
    {
        Module1::gInfo->CheckInfos(QStringLiteral("st -l\r\n") + text + QStringLiteral("\r\n: "));
    }

    // Every file the transceiver was left with is a message's text: nothing
    // the program wrote after an upload line became a file, and the blanks
    // that freed it were deleted.
    void expectOnlyMessagesStored()
    {
        for (auto it = transceiver.files.cbegin(); it != transceiver.files.cend(); ++it)
            EXPECT_EQ(QString::fromLatin1(it.value()), kText) << qPrintable(it.key());
    }
    QString errorLog() const { return QString::fromLatin1(data.read(QStringLiteral("ErrorLog.txt"))); }

    SentItemsStore store;
    Seam<SentItems>::Installation storeInstalled {store};
    Transceiver transceiver {port, clock};
    QStringList entries;
};

// ---- The restart notice at each point of a send ----

struct RestartCase {
    const char* name;
    void (*fault)(Faults& f);
    // Message 1's entry at the end: its reference and status.
    const char* refA;
    const char* statusA;
};

class RestartDuringSendTest : public UploadConversationTest, public ::testing::WithParamInterface<RestartCase> {};

// Message 2 is created a second after the notice and sent after it; message
// 1 was on its way when the transceiver restarted.
TEST_P(RestartDuringSendTest, TheNoticeClearsWhatWasInTransitWhereItStands)
{
    const RestartCase& c = GetParam();
    c.fault(transceiver.faults);
    queueMessage(A);
    bool secondQueued = false;
    std::optional<qint64> closedOutAt;
    converse(40000, [&] {
        if (!secondQueued && transceiver.noticeAt && clock.monotonicMs() >= *transceiver.noticeAt + 1000) {
            secondQueued = true;
            queueMessage(B);
        }
        if (!closedOutAt && indexLines().value(1).contains(QLatin1String(";Failed;")))
            closedOutAt = clock.monotonicMs();
    });
    ASSERT_TRUE(transceiver.noticeAt);
    ASSERT_TRUE(secondQueued);
    reportTransmissions();

    const QString status(QString::fromLatin1(c.statusA));
    if (status == QLatin1String("Failed")) {
        // Closed out where the notice stood, not at the give-up 15 s on.
        ASSERT_TRUE(closedOutAt);
        EXPECT_LT(*closedOutAt - *transceiver.noticeAt, 1000);
        EXPECT_TRUE(errorLog().contains(QStringLiteral("Message %1 not sent").arg(A))) << qPrintable(errorLog());
        EXPECT_FALSE(transceiver.lines.contains(txLine(A)));
    }
    const int bRef = status == QLatin1String("ConfReq") ? 34568 : 34567;
    EXPECT_EQ(indexLines(), (QStringList {entry(X, "102", "OUT.009", "MES Cleared", "1"),
                                          entry(A, "102", QString::fromLatin1(c.refA), status, "1"),
                                          entry(B, "102", QString::number(bRef), "ConfReq", "1")}));
    expectOnlyMessagesStored();
    EXPECT_TRUE(Module1::gCommandQueue.isEmpty() || Module1::gCommandQueue == QLatin1String("st -l\r\n"))
        << qPrintable(Module1::gCommandQueue);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RestartDuringSendTest,
    ::testing::Values(
        // Fault pinned: message 1, taken after the notice, showed "MES
        // Cleared" and never took the transceiver's notices about it.
        RestartCase {"BeforeTheTrEchoMessageOneKeepsItsTracking",
                     [](Faults& f) { f.restartBefore = QStringLiteral("tr "); }, "34567", "ConfReq"},
        // Fault pinned: the notice acted only at the give-up 15 s later, and
        // cleared message 2, created and sent after the restart.
        RestartCase {"InsteadOfTheTrEchoClosesTheUploadOutAtOnce",
                     [](Faults& f) { f.restartInstead = QStringLiteral("tr "); }, "<None>", "Failed"},
        RestartCase {"ThreeSecondsIntoTheEchoWaitClosesTheUploadOutAtOnce",
                     [](Faults& f) {
                         f.restartInstead = QStringLiteral("tr ");
                         f.noticeDelayMs = 3000;
                     },
                     "<None>", "Failed"},
        RestartCase {"RightAfterTheTrEchoClosesTheUploadOut",
                     [](Faults& f) { f.restartAfterEcho = QStringLiteral("tr "); }, "<None>", "Failed"},
        // Fault pinned as the first row: the file came through, and the
        // transceiver sent it after its restart.
        RestartCase {"InsideTheClosingReplyMessageOneKeepsItsTracking",
                     [](Faults& f) { f.restartInClosingReply = true; }, "34567", "ConfReq"},
        RestartCase {"BeforeTheTxEchoMessageOneKeepsItsTracking",
                     [](Faults& f) { f.restartBefore = QStringLiteral("tx "); }, "34567", "ConfReq"},
        RestartCase {"AfterTheTxEchoMessageOneIsLost",
                     [](Faults& f) { f.restartAfterEcho = QStringLiteral("tx "); }, "<None>", "MES Cleared"},
        RestartCase {"InsteadOfTheTxEchoMessageOneIsLost",
                     [](Faults& f) { f.restartInstead = QStringLiteral("tx "); }, "<None>", "MES Cleared"},
        // Fault pinned: the echo behind the notice lost bytes on the way back
        // ("tx <file> -c -s 0 ..."): the notice was taken for one printed
        // after the line, and message 1, sent after the restart, showed "MES
        // Cleared".
        RestartCase {"BeforeATxEchoThatLostBytesWasTakenForAfterIt",
                     [](Faults& f) {
                         f.restartBefore = QStringLiteral("tx ");
                         f.loseTxEchoOptionBytes = true;
                     },
                     "34567", "ConfReq"}),
    [](const ::testing::TestParamInfo<RestartCase>& row) { return std::string(row.param.name); });

// ---- An upload given up on ----

struct GivenUpCase {
    const char* name;
    void (*fault)(Faults& f);
};

// `data` is characters of a message's file in their order, some perhaps
// missing, followed by blanks only.
bool textThenBlanks(QByteArray data)
{
    while (data.endsWith(' '))
        data.chop(1);
    const QByteArray file = (kText + QStringLiteral("\r\n")).toLatin1();
    qsizetype at = 0;
    for (const char c : std::as_const(data)) {
        at = file.indexOf(c, at);
        if (at < 0)
            return false;
        ++at;
    }
    return true;
}

class GivenUpUploadTest : public UploadConversationTest, public ::testing::WithParamInterface<GivenUpCase> {};

// Three messages; the transceiver takes the first one's "tr" line but the
// program cannot take its answer.
TEST_P(GivenUpUploadTest, TheTransceiverIsFreedBeforeAnythingElseAndTheNextSendsGo)
{
    GetParam().fault(transceiver.faults);
    queueMessage(A);
    queueMessage(B);
    queueMessage(C);
    converse(70000);
    reportTransmissions();

    EXPECT_EQ(transceiver.transmitted, (QStringList {B, C}));
    expectOnlyMessagesStored();
    EXPECT_FALSE(transceiver.files.contains(A.toUpper()));
    EXPECT_TRUE(transceiver.lines.contains(QStringLiteral("del ") + A));
    EXPECT_FALSE(transceiver.lines.contains(txLine(A)));
    EXPECT_EQ(indexLines(), (QStringList {entry(X, "102", "OUT.009", "Sending", "1"),
                                          entry(A, "102", "<None>", "Failed", "1"),
                                          entry(B, "102", "34567", "ConfReq", "1"),
                                          entry(C, "102", "34568", "ConfReq", "1")}));
    // The failed send is logged and told; the poll goes on.
    EXPECT_TRUE(errorLog().contains(QStringLiteral("Message %1 not sent").arg(A))) << qPrintable(errorLog());
    const QStringList told = queuedTexts();
    EXPECT_TRUE(std::any_of(told.cbegin(), told.cend(), [](const QString& t) {
        return t.startsWith(QStringLiteral("Error: The message '%1' was not sent: ").arg(A));
    })) << qPrintable(told.join(QLatin1Char('\n')));
    EXPECT_GT(transceiver.lastStLAt, clock.monotonicMs() - kPollMs - 2000);
    // What the transceiver took as message 1's file: its characters (some
    // perhaps lost on the way), then blanks; nothing of a later line.
    if (transceiver.taken.contains(A.toUpper())) {
        EXPECT_TRUE(textThenBlanks(transceiver.taken.value(A.toUpper())))
            << qPrintable(QString::fromLatin1(transceiver.taken.value(A.toUpper())));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GivenUpUploadTest,
    ::testing::Values(
        // Fault pinned: the transceiver, taking the upload after the give-up,
        // stored the next "tr" lines and a poll as the file; messages 2 and
        // 3 failed and no "st -l" reached it for 70 s.
        GivenUpCase {"EchoTwentySecondsLate", [](Faults& f) { f.busyAfterTrMs = 20000; }},
        // Fault pinned: the next "tr" line went into the pending upload,
        // message 3 stayed "Initiated" with nothing logged.
        GivenUpCase {"NulRightAfterTheEcho", [](Faults& f) { f.garbleTrEcho = true; }},
        GivenUpCase {"EchoLostOnTheLine", [](Faults& f) { f.loseTrEcho = true; }},
        // Fault pinned: the blanks ended the line that had lost its line
        // end, and the transceiver echoed it ("tr <file> -b 22", the blanks
        // behind) and waited for the text; the next lines went into that
        // file, message 2's "tr" line among them, and message 2 failed.
        GivenUpCase {"LineEndLostOnTheWayTheBlanksEndTheLine", [](Faults& f) { f.loseTrLineEnd = true; }},
        // Fault pinned: 4 s after the text the program wrote the empty line
        // and "ls <file>", whose "l" completed the file; the rest ran as a
        // command and the corrupt file was transmitted, "ConfReq" with a
        // reference, nothing logged or told.
        GivenUpCase {"FiveTextBytesLostOnTheWayNeverTransmitted", [](Faults& f) { f.loseTextBytes = 5; }},
        // Fault pinned: the whole "ls" line went into the transmitted file.
        GivenUpCase {"TwentyTextBytesLostOnTheWayNeverTransmitted", [](Faults& f) { f.loseTextBytes = 20; }}),
    [](const ::testing::TestParamInfo<GivenUpCase>& row) { return std::string(row.param.name); });

// ---- The listing and the send line of an upload ----

struct CheckCase {
    const char* name;
    void (*fault)(Faults& f);
    // How often "ls" of message 1 goes out; message 1's entry at the end.
    int listings;
    const char* refA;
    const char* statusA;
};

class UploadCheckTest : public UploadConversationTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(UploadCheckTest, MessageOneEndsSentOrFailedAndMessageTwoKeepsItsOwnTracking)
{
    const CheckCase& c = GetParam();
    c.fault(transceiver.faults);
    queueMessage(A);
    queueMessage(B);
    converse(40000);
    reportTransmissions();

    EXPECT_EQ(transceiver.lines.count(QStringLiteral("ls ") + A), c.listings);
    const QString status = QString::fromLatin1(c.statusA);
    const bool sent = status == QLatin1String("ConfReq");
    EXPECT_EQ(transceiver.transmitted, sent ? (QStringList {A, B}) : (QStringList {B}));
    if (!sent) {
        EXPECT_TRUE(errorLog().contains(QStringLiteral("Message %1 not sent").arg(A))) << qPrintable(errorLog());
        EXPECT_FALSE(queuedTexts().isEmpty()) << "the operator is told";
    }
    EXPECT_EQ(indexLines(), (QStringList {entry(X, "102", "OUT.009", "Sending", "1"),
                                          entry(A, "102", QString::fromLatin1(c.refA), status, "1"),
                                          entry(B, "102", sent ? "34568" : "34567", "ConfReq", "1")}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UploadCheckTest,
    ::testing::Values(
        CheckCase {"WholeListing", [](Faults&) {}, 1, "34567", "ConfReq"},
        // The transceiver answered at its prompt after the text: whatever
        // follows the prompt, the upload is whole.
        CheckCase {"LineEndAfterTheClosingPromptIsStillAnAnswer",
                   [](Faults& f) { f.lineEndAfterClosingPrompt = true; }, 1, "34567", "ConfReq"},
        // Fault pinned: the size was never checked (and a send line glued to
        // the cut listing was lost, the message "Initiated" for ever).
        CheckCase {"ListingGarbledOnceIsAskedAgain", [](Faults& f) { f.garbleLsAnswers = 1; }, 2, "34567",
                   "ConfReq"},
        // Fault pinned: the send line was glued to the listing the
        // transceiver still held; the message stayed "Initiated" for ever
        // and took message 2's notices.
        CheckCase {"ListingLineLostItsLineEndIsAskedAgain", [](Faults& f) { f.loseLsLineEnd = true; }, 2, "34567",
                   "ConfReq"},
        CheckCase {"ListingGarbledTwiceClosesTheSendOut", [](Faults& f) { f.garbleLsAnswers = 2; }, 2, "<None>",
                   "Failed"},
        // Fault pinned: the refusal was put on the file its garbled echo
        // named; message 1 stayed "Initiated" and took message 2's notices.
        CheckCase {"SendLineRefusedGarbledFailsItsOwnMessage", [](Faults& f) { f.garbleTxLine = true; }, 1,
                   "TX-Error", "Failed"}),
    [](const ::testing::TestParamInfo<CheckCase>& row) { return std::string(row.param.name); });

// Fault pinned: a loss of the transceiver reported before the sends forgot
// their uploads, so message 1's listing checked nothing and its send line
// followed the listing given up on. The refusal of that line, which reached
// the transceiver garbled, came behind the listing's late answer, whose echo
// names message 1 too: it was taken for a refusal the reply's rows had read,
// and message 1 stayed "Initiated" and took message 2's notices.
TEST_F(UploadConversationTest, SendLineRefusedGarbledBehindTheLateListingOfItsFileFailsItsOwnMessage)
{
    transceiver.faults.lateLsAnswers = 1;
    transceiver.faults.garbleTxLine = true;
    queueMessage(A);
    queueMessage(B);
    Module1::ClearPendingUploads();
    converse(40000);
    reportTransmissions();

    EXPECT_EQ(transceiver.transmitted, QStringList {B});
    EXPECT_TRUE(errorLog().contains(QStringLiteral("Message %1 not sent").arg(A))) << qPrintable(errorLog());
    EXPECT_FALSE(queuedTexts().isEmpty()) << "the operator is told";
    EXPECT_EQ(indexLines(), (QStringList {entry(X, "102", "OUT.009", "Sending", "1"),
                                          entry(A, "102", "TX-Error", "Failed", "1"),
                                          entry(B, "102", "34567", "ConfReq", "1")}));
}

// Fault pinned (conversations): a loss of the transceiver reported while the
// upload waited in the queue forgot it; the transceiver restarted before it
// kept the text, its notice standing in the upload's answer. The listing that
// named no file checked nothing and the send line went out: message 1 stayed
// "Initiated" for a file the transceiver never had.
TEST_F(UploadConversationTest, UploadForgottenByAReportedLossIsStillCheckedBeforeItsSendLine)
{
    transceiver.faults.restartInsteadOfClosingReply = true;
    queueMessage(A);
    Module1::ClearPendingUploads();
    converse(40000);

    EXPECT_TRUE(transceiver.transmitted.isEmpty());
    EXPECT_FALSE(transceiver.lines.contains(txLine(A)));
    EXPECT_TRUE(errorLog().contains(QStringLiteral("Message %1 not sent").arg(A))) << qPrintable(errorLog());
    EXPECT_FALSE(queuedTexts().isEmpty()) << "the operator is told";
    EXPECT_EQ(indexLines(), (QStringList {entry(X, "102", "OUT.009", "MES Cleared", "1"),
                                          entry(A, "102", "<None>", "Failed", "1")}));
}

// Fault pinned (conversations): a loss of the transceiver reported after the
// upload closed, its listing still queued, forgot the upload; that listing,
// its line end lost on the way, then checked nothing, was not asked again,
// and the send line went out glued to it ("ls <file>tx <file> ...") and ran
// as part of the listing (behind noise, message 1 stayed "Initiated").
TEST_F(UploadConversationTest, UploadForgottenByALossReportedBeforeItsListingIsStillChecked)
{
    transceiver.faults.loseLsLineEnd = true;
    queueMessage(A);
    bool lossReported = false;
    converse(40000, [&] {
        if (!lossReported && transceiver.taken.contains(A.toUpper())) {
            lossReported = true;
            Module1::OnMobileDisconnected();
        }
    });
    reportTransmissions();

    EXPECT_TRUE(lossReported);
    EXPECT_EQ(transceiver.lines.count(QStringLiteral("ls ") + A), 2) << "its listing was asked again";
    EXPECT_EQ(transceiver.transmitted, QStringList {A});
    EXPECT_EQ(indexLines(), (QStringList {entry(X, "102", "OUT.009", "Sending", "1"),
                                          entry(A, "102", "34567", "ConfReq", "1")}));
}

// ---- A send line whose echo came garbled, and nothing else ----

struct GarbledEchoCase {
    const char* name;
    void (*fault)(Faults& f);
    // Whether the transceiver sent message 1; its entry at the end.
    bool sentA;
    const char* refA;
    const char* statusA;
};

class GarbledSendEchoTest : public UploadConversationTest, public ::testing::WithParamInterface<GarbledEchoCase> {
protected:
    // The notices about the transmissions taken since the last report, the
    // transceiver's file numbers running on.
    void reportNewTransmissions()
    {
        for (; m_reported < transceiver.transmitted.size(); ++m_reported) {
            const int n = m_reported + 1;
            transceiver.notices +=
                QStringLiteral("INFO 82: Message stored as OUT.%1 for transmission\r\n").arg(n, 3, 10, QLatin1Char('0'))
                + QStringLiteral("INFO 81: Delivered\r\nFile OUT.%1\r\nReference number:%2\r\n")
                      .arg(n, 3, 10, QLatin1Char('0'))
                      .arg(34566 + n);
        }
    }
    qsizetype m_reported = 0;
};

// The transceiver names a message in the first answer to "st -l" after it
// took the send line. Message 1's notices come while message 2's lines still
// wait in the queue, message 2's once it went out.
TEST_P(GarbledSendEchoTest, EachMessageTakesOnlyItsOwnNotices)
{
    const GarbledEchoCase& c = GetParam();
    c.fault(transceiver.faults);
    queueMessage(A);
    bool queuedB = false;
    const auto each = [&] {
        if (!queuedB && !transceiver.transmitted.isEmpty()) {
            queueMessage(B);
            queuedB = true;
        }
        reportNewTransmissions();
    };
    converse(20000, each);
    if (!std::exchange(queuedB, true))
        queueMessage(B);
    converse(20000, each);

    EXPECT_EQ(transceiver.transmitted, c.sentA ? (QStringList {A, B}) : (QStringList {B}));
    const bool told = QString::fromLatin1(c.name) != QLatin1String("WholeEcho")
        && QString::fromLatin1(c.name) != QLatin1String("EchoBehindNoiseWasTakenForNoSend");
    EXPECT_EQ(errorLog().contains(QStringLiteral("Message %1 perhaps not sent").arg(A)), told) << qPrintable(errorLog());
    EXPECT_EQ(!queuedTexts().isEmpty(), told);
    EXPECT_EQ(indexLines(), (QStringList {entry(X, "102", "OUT.009", "Sending", "1"),
                                          entry(A, "102", QString::fromLatin1(c.refA), QString::fromLatin1(c.statusA), "1"),
                                          entry(B, "102", c.sentA ? "34568" : "34567", "ConfReq", "1")}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GarbledSendEchoTest,
    ::testing::Values(
        GarbledEchoCase {"WholeEcho", [](Faults&) {}, true, "34567", "ConfReq"},
        // Fault pinned: message 1, never sent, stayed "Initiated" and took
        // message 2's reference and delivery; message 2 stayed "Initiated".
        GarbledEchoCase {"SendLineShortenedOnTheWayInSendsNothing", [](Faults& f) { f.shortenTxLine = true; }, false,
                         "<None>", "Failed"},
        // Fault pinned: no echo came at all, and message 1 stayed
        // "Initiated" waiting for a notice, the first one of message 2's
        // taking it.
        GarbledEchoCase {"SendLineLostOnTheWayInSendsNothing", [](Faults& f) { f.loseTxLine = true; }, false,
                         "<None>", "Failed"},
        // Fault pinned: the echo came whole after the line was given up on
        // with no echo; message 1 stayed "Failed" and its notices went to
        // none.
        GarbledEchoCase {"SendLineEchoedLateTakesItsNotices", [](Faults& f) { f.busyAfterTxMs = 6000; }, true, "34567",
                         "ConfReq"},
        // The transceiver sent it: the notice no other entry can own (message
        // 2's lines are still queued) is message 1's.
        GarbledEchoCase {"EchoShortenedOnTheWayBackTheSendStillTakesItsNotices",
                         [](Faults& f) { f.shortenTxEcho = true; }, true, "34567", "ConfReq"},
        // Fault pinned: a NUL glued before the whole echo made it no send's
        // echo; message 1 showed "Failed" and its notices went to none.
        GarbledEchoCase {"EchoBehindNoiseWasTakenForNoSend", [](Faults& f) { f.noiseBeforeTxEcho = QString(QChar(0)); },
                         true, "34567", "ConfReq"}),
    [](const ::testing::TestParamInfo<GarbledEchoCase>& row) { return std::string(row.param.name); });

// A restart ends a send whose echo came garbled, whatever the transceiver
// did with it.
TEST_F(UploadConversationTest, RestartClearsASendWhoseEchoCameGarbled)
{
    transceiver.faults.shortenTxLine = true;
    queueMessage(A);
    converse(20000);
    ASSERT_EQ(indexLines().value(1), entry(A, "102", "<None>", "Failed", "1"));
    transceiver.faults.restartBefore = QStringLiteral("st -l");
    converse(12000);
    ASSERT_TRUE(transceiver.noticeAt);
    EXPECT_EQ(indexLines(), (QStringList {entry(X, "102", "OUT.009", "MES Cleared", "1"),
                                          entry(A, "102", "<None>", "MES Cleared", "1")}));
}

} // namespace
