// How fast the link moves commands and uploads on a real line: the link pump
// on the real clock, the serial adapter (QtSerialDevice) and the transceiver
// simulator on a pseudo-terminal.
//
//   build/bin/link_bench
//
// 1. Commands per second at 115200 baud, with the pump on the main window's
//    60 ms timer and with the pump ticked as fast as the loop goes, set
//    against what the line could carry (10 bits per character) and against
//    the four timer ticks a command needs at least (send, read, a quiet tick,
//    processing).
// 2. Uploads at 9600 baud: from the "tr" line leaving to the transceiver's
//    closing reply, set against the text's own time on the line.
//
// A pseudo-terminal does not pace bytes at the baud rate, so the figures are
// the program's own pace; on a real line the slower of the two wins.
//
// Runs well under a minute, stops by itself and kills the simulator.
#include "core/CConfiguration.h"
#include "core/FileHandling_DataFolders.h"
#include "link/LinkView.h"
#include "link/SentItems.h"
#include "link/CSession.h"
#include "link/LinkPort.h"
#include "link/LinkPump.h"
#include "link/LinkState.h"
#include "link/LinkTimers.h"
#include "link/ReplyDispatch.h"
#include "platform/QtSerialDevice.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

// The whole run is cut off here whatever happens.
constexpr int kHardLimitMs = 55000;
constexpr int kTimerTickMs = 60;
constexpr int kBitsPerCharacter = 10;

const QByteArray kPrompt("\r\n: ");

QProcess* g_simulator = nullptr;

void stopSimulator()
{
    if (!g_simulator)
        return;
    if (g_simulator->state() != QProcess::NotRunning) {
        g_simulator->kill();
        g_simulator->waitForFinished(3000);
    }
}

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "link_bench: %s\n", what);
    stopSimulator();
    std::exit(1);
}

// Processes events until `done` holds or `timeoutMs` has passed.
bool waitFor(const std::function<bool()>& done, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    QTimer wake;
    wake.start(5);
    while (!done()) {
        if (deadline.hasExpired())
            return done();
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

bool pumpIdle()
{
    return Module1::gCommandQueue.isEmpty() && Module1::gLinkState == Module1::LinkIdle;
}

// Starts the simulator and returns its pseudo-terminal.
QString startSimulator(QProcess& sim, const QString& folder)
{
    const QString exe = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("transceiver-sim"));
    sim.setProcessChannelMode(QProcess::SeparateChannels);
    // Its stdin stays open as a pipe: it ends with this process, however that ends.
    sim.start(exe, {QStringLiteral("--quiet"), QStringLiteral("--exit-with-stdin"), QStringLiteral("--record"),
                    QDir(folder).filePath(QStringLiteral("conversation.txt"))});
    if (!sim.waitForStarted(5000))
        fail("the simulator did not start (build the transceiver-sim target)");
    QDeadlineTimer deadline(10000);
    while (!sim.canReadLine()) {
        if (deadline.hasExpired() || sim.state() == QProcess::NotRunning)
            fail("no PTY line from the simulator");
        sim.waitForReadyRead(100);
    }
    const QString line = QString::fromLocal8Bit(sim.readLine()).trimmed();
    if (!line.startsWith(QLatin1String("PTY ")))
        fail("unexpected first line from the simulator");
    return line.mid(4);
}

// What the replies told us while a run went.
struct Tally {
    int replies = 0;
    int whole = 0;      // echo first, prompt last
    qint64 received = 0; // characters of the replies
};
Tally g_tally;

void countReply(const QString& command, const QString& reply)
{
    ++g_tally.replies;
    g_tally.received += reply.size();
    if (reply.startsWith(command + QStringLiteral("\r\n")) && reply.endsWith(QString::fromLatin1(kPrompt)))
        ++g_tally.whole;
}

// The status queries the 10-second poll sends, in its order.
const char* const kCommands[] = {"st -v", "st -i", "st -s", "st -w"};
constexpr int kCommandCount = int(sizeof kCommands / sizeof kCommands[0]);

void plugCounters()
{
    ReplyDispatch::clearHandlers();
    ReplyDispatch::setHandler(ReplyDispatch::Row::StV, [](const QString& r) { countReply(QStringLiteral("st -v"), r); });
    ReplyDispatch::setHandler(ReplyDispatch::Row::StI, [](const QString& r) { countReply(QStringLiteral("st -i"), r); });
    ReplyDispatch::setHandler(ReplyDispatch::Row::StS, [](const QString& r) { countReply(QStringLiteral("st -s"), r); });
    ReplyDispatch::setHandler(ReplyDispatch::Row::StW, [](const QString& r) { countReply(QStringLiteral("st -w"), r); });
}

// The listing after each upload, kept for the size check.
class ListingRecorder : public SentItems {
public:
    QString* listing = nullptr;
    bool uploadedSizeMatches(const QString& reply, const QString&, qint32) override
    {
        if (listing)
            *listing = reply;
        return true;
    }
};
ListingRecorder g_listings;

// Counts how often the transceiver was taken as lost.
class LossCounter : public LinkView {
public:
    int losses = 0;
    void showDisconnectedStatus() override { ++losses; }
};

struct CommandRun {
    int commands = 0;
    qint64 sentChars = 0;
    qint64 elapsedMs = 0;
    Tally tally;
};

// Queues `count` status queries and lets `drive` run the pump until they are
// all answered.
CommandRun runCommands(int count, const std::function<bool(int timeoutMs)>& drive, int timeoutMs)
{
    CommandRun run;
    g_tally = Tally{};
    for (int i = 0; i < count; ++i) {
        const QString c = QString::fromLatin1(kCommands[i % kCommandCount]);
        Module1::QueueCommand(c, true, false);
        run.sentChars += c.size() + 2;
    }
    QElapsedTimer t;
    t.start();
    if (!drive(timeoutMs))
        std::fprintf(stderr, "link_bench: run cut off after %d ms\n", timeoutMs);
    run.elapsedMs = t.elapsed();
    run.tally = g_tally;
    run.commands = g_tally.replies;
    return run;
}

void printCommandRun(const char* how, const CommandRun& r, int baud)
{
    const double seconds = double(r.elapsedMs) / 1000.0;
    const double perSecond = seconds > 0 ? double(r.commands) / seconds : 0.0;
    const double charsPerCommand = r.commands ? double(r.sentChars + r.tally.received) / r.commands : 0.0;
    // Both directions share nothing on a full-duplex line, but a command
    // waits for its reply: the line time of one exchange is the sum.
    const double lineBound = charsPerCommand > 0 ? double(baud) / kBitsPerCharacter / charsPerCommand : 0.0;
    const double tickBound = 1000.0 / (4 * kTimerTickMs);
    std::printf("  %-22s %4d commands in %6.2f s = %7.2f commands/s (%d/%d replies whole)\n", how, r.commands, seconds,
                perSecond, r.tally.whole, r.tally.replies);
    std::printf("  %-22s %7.1f characters per exchange; line bound %7.2f commands/s; ratio to the line %5.3f, "
                "to the 4-tick bound %5.3f\n",
                "", charsPerCommand, lineBound, lineBound > 0 ? perSecond / lineBound : 0.0, perSecond / tickBound);
}

// One upload of `length` characters: from the "tr" line to the closing reply.
struct UploadRun {
    int length = 0;
    qint64 elapsedMs = 0;
    QString listing;
    bool ok = false;
};

UploadRun runUpload(int length, const QString& sentItems, QTimer& timer1)
{
    UploadRun run;
    run.length = length;
    const QString name = QStringLiteral("BEN%1.TXT").arg(length, 5, 10, QLatin1Char('0'));
    QByteArray text;
    for (int i = 0; text.size() < length; ++i)
        text += "Line " + QByteArray::number(i) + " of the benchmark message\r\n";
    text.truncate(length);
    QFile f(QDir(sentItems).filePath(name));
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
        fail("cannot write the upload file");
    f.close();

    g_listings.listing = &run.listing;
    // The send pipeline's "tr" line carries its own line end: the empty line
    // behind it answers the transceiver's prompt after the upload.
    Module1::QueueCommand(QStringLiteral("tr %1 -b %2\r\n").arg(name).arg(length), true, false);
    Module1::AddPendingUpload(name, length);

    timer1.start();
    QElapsedTimer t;
    bool sent = false;
    bool uploading = false;
    const bool done = waitFor(
        [&] {
            if (!sent && Module1::gLinkState == Module1::LinkReceiving) {
                sent = true;
                t.start();
            }
            if (Module1::gLinkState == Module1::LinkUploading)
                uploading = true;
            // The closing reply has been processed when the pump is idle again.
            if (uploading && Module1::gLinkState == Module1::LinkIdle && !run.elapsedMs)
                run.elapsedMs = t.elapsed();
            return uploading && run.elapsedMs > 0;
        },
        15000);
    if (!done)
        fail("upload did not finish");
    Module1::QueueCommand(QStringLiteral("ls %1").arg(name), true, false);
    if (!waitFor([&] { return !run.listing.isEmpty() && pumpIdle(); }, 10000))
        fail("no listing after the upload");
    timer1.stop();
    // The size stands 16 characters behind the name in the listing line.
    const qsizetype at = run.listing.indexOf(name.left(8), run.listing.indexOf(QStringLiteral("\r\n")));
    run.ok = at > 0 && run.listing.mid(at + 16, 8).trimmed() == QString::number(length);
    return run;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    if (!folder.isValid())
        fail("no temporary folder");
    Module1::gConfiguration->DataPath = folder.path();
    const QString sentItems = folder.filePath(QStringLiteral("Sent items"));
    QDir().mkpath(sentItems);

    QProcess sim;
    g_simulator = &sim;
    QTimer::singleShot(kHardLimitMs, [] { fail("time limit reached"); });
    const QString pty = startSimulator(sim, folder.path());
    qputenv("KESTROVA_COM1", pty.toLocal8Bit());

    platform::QtSerialDevice device;
    LinkPort::setDevice(&device);
    device.onEvent = [](int event) { LinkPump::OnComm(event); };
    LossCounter lossCounter;
    const Seam<LinkView>::Installation viewInstalled(lossCounter);
    const Seam<SentItems>::Installation listingsInstalled(g_listings);
    Module1::gSentItemsDir = sentItems;
    LinkPump::reset();
    plugCounters();

    QTimer timer1;
    timer1.setInterval(kTimerTickMs);
    QObject::connect(&timer1, &QTimer::timeout, [] { LinkPump::tick(); });

    std::printf("link_bench: link pump, serial adapter and transceiver-sim on %s\n", qPrintable(pty));

    // ---- Commands at 115200 baud ----
    constexpr int kBaud = 115200;
    if (device.open(1, QStringLiteral("115200,n,8,1")) != platform::SerialOk)
        fail("cannot open the pseudo-terminal");
    std::printf("\nCommands per second at %d baud (status queries st -v, st -i, st -s, st -w in turn):\n", kBaud);

    const CommandRun onTimer = runCommands(
        40,
        [&timer1](int timeoutMs) {
            timer1.start();
            const bool done = waitFor([] { return pumpIdle() && g_tally.replies >= 40; }, timeoutMs);
            timer1.stop();
            return done;
        },
        15000);
    printCommandRun("pump on 60 ms timer", onTimer, kBaud);

    const CommandRun tight = runCommands(
        400,
        [](int timeoutMs) {
            QDeadlineTimer deadline(timeoutMs);
            while (!(pumpIdle() && g_tally.replies >= 400)) {
                if (deadline.hasExpired())
                    return false;
                LinkPump::tick();
                QCoreApplication::processEvents(QEventLoop::AllEvents);
            }
            return true;
        },
        12000);
    printCommandRun("pump ticked in a loop", tight, kBaud);
    // Settle: whatever a cut-short reply left behind is read and dropped.
    timer1.start();
    waitFor([] { return false; }, 300);
    timer1.stop();

    // ---- Uploads at 9600 baud ----
    device.close();
    if (device.open(1, QStringLiteral("9600,n,8,1")) != platform::SerialOk)
        fail("cannot reopen the pseudo-terminal at 9600 baud");
    // An upload goes on only while the transceiver counts as connected; the
    // first reply that ends at a prompt makes it so.
    Module1::QueueCommand(QStringLiteral("st -v"), true, false);
    timer1.start();
    if (!waitFor([] { return pumpIdle() && Module1::gSession->MesConnected(); }, 5000))
        fail("the transceiver did not answer at 9600 baud");
    timer1.stop();

    std::printf("\nUploads at 9600 baud, pump on the 60 ms timer (line time: text characters x %d bits / 9600):\n",
                kBitsPerCharacter);
    for (int length : {250, 1000, 4000}) {
        const UploadRun u = runUpload(length, sentItems, timer1);
        const double lineMs = double(length) * kBitsPerCharacter * 1000.0 / 9600.0;
        std::printf("  %5d characters: %6lld ms, line time %6.0f ms, ratio %5.2f, stored size %s\n", u.length,
                    static_cast<long long>(u.elapsedMs), lineMs, double(u.elapsedMs) / lineMs,
                    u.ok ? "checked" : "WRONG");
    }

    std::printf("\nTransceiver counted as lost %d time(s) during the run.\n", lossCounter.losses);

    device.onEvent = nullptr;
    device.close();
    LinkPort::setDevice(nullptr);
    stopSimulator();
    return 0;
}
