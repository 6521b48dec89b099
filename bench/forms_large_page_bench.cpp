// Clients that ask the forms server for a large page and read none of it:
// the longest the window's thread stood still while their pages were built
// and sent, how much the server held for them, and whether they were let go
// at the idle limit.
//
// The server runs as in the program: a QApplication with a shown window and
// a 60 ms timer standing in for the main window's pump. The page is a form
// of --page-mb MiB with a fill-in tag every --tag-every bytes (0: none) and
// a sent-items list tag at its end (the list of --outbox-lines lines). The
// clients connect at once, each asks for the page and never reads. A 1 ms
// timer on the window's thread records the longest gap between its ticks
// from the first request until every page is built (answered) and until the
// clients are let go (--idle-ms, the idle limit, shortened for the run).
//
// Run by hand (never by ctest):
//   build/bin/forms_large_page_bench [--clients N] [--page-mb N] [--tag-every N] [--idle-ms N] [--outbox-lines N]
#include "SentItemsIndex.h"
#include "core/CConfiguration.h"
#include "core/FileHandling_DataFolders.h"
#include "platform/Memory.h"
#include "remote/HttpServer.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <arpa/inet.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <cstdio>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

// The process's resident memory in MiB.
double residentMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // As the program starts.
    platform::returnLargeBlocksAtOnce();
    QApplication app(argc, argv);
    int clients = 20;
    int pageMiB = 10;
    int tagEvery = 1000;
    int idleMs = 3000;
    int outboxLines = 100000;
    const QStringList args = app.arguments();
    for (qsizetype i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--clients"))
            clients = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--page-mb"))
            pageMiB = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--tag-every"))
            tagEvery = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--idle-ms"))
            idleMs = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--outbox-lines"))
            outboxLines = args[i + 1].toInt();
    }

    Module1::gConfiguration->DataPath = home.path();
    const QString html = home.path() + QStringLiteral("/html");
    QDir().mkpath(html);
    bench::SentAtClock sentAt;
    platform::setClock(&sentAt);
    Module1::gSentItemsDir = home.path() + QStringLiteral("/Sent items");
    QDir().mkpath(Module1::gSentItemsDir);
    bench::writeSentIndex(Module1::gSentItemsDir, outboxLines);
    {
        QByteArray text;
        const qsizetype size = qsizetype(pageMiB) * 1024 * 1024;
        text.reserve(size + 64);
        text += "<html><body><p>Position <%=REQUESTPOSITION%></p>";
        while (text.size() < size) {
            text += "<p>";
            text += QByteArray(std::max(1, tagEvery > 0 ? tagEvery - 40 : 4000), 'x');
            if (tagEvery > 0)
                text += "<%=REQUESTSHIPNAME%> <%=REQUESTSPEED%>";
            text += "</p>\n";
        }
        text += "<%=REQUESTOUTBOX%></body></html>\n";
        QFile page(html + QStringLiteral("/big.htm"));
        page.open(QIODevice::WriteOnly);
        page.write(text);
        std::printf("forms_large_page_bench: %d clients, page of %lld bytes, a tag every %d bytes, "
                    "sent-items list of %d lines, idle limit %d ms\n",
                    clients, static_cast<long long>(text.size()), tagEvery, outboxLines, idleMs);
    }

    QWidget window;
    window.resize(400, 300);
    window.show();
    QTimer pump;
    pump.start(60);

    HttpServer server;
    server.setIdleTimeoutMs(idleMs);
    if (server.listenOn(QHostAddress::LocalHost, 0) != HttpServer::StartResult::Listening) {
        std::fprintf(stderr, "forms server did not listen\n");
        return 1;
    }
    int answered = 0;
    QObject::connect(&server, &HttpServer::answered, [&] { ++answered; });
    const double rssBefore = residentMiB();

    const QByteArray request =
        "GET /big.htm HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(server.port()) + "\r\n\r\n";
    std::vector<int> fds;
    for (int c = 0; c < clients; ++c) {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr {};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(server.port());
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0
            || ::send(fd, request.constData(), size_t(request.size()), MSG_NOSIGNAL) != request.size()) {
            std::fprintf(stderr, "client %d could not ask\n", c);
            return 1;
        }
        fds.push_back(fd);
    }

    QElapsedTimer clock;
    clock.start();
    qint64 last = clock.nsecsElapsed();
    qint64 longest = 0;
    double builtMs = -1;
    // Memory is read on a thread of its own: reading it takes the lock that
    // every allocation of a large buffer takes, and would stall the window's
    // thread in the bench where the program never reads it.
    std::atomic<bool> done {false};
    std::atomic<double> mostRss {0};
    std::thread sampler([&] {
        while (!done.load()) {
            mostRss = std::max(mostRss.load(), residentMiB());
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    QEventLoop loop;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
        if (builtMs < 0 && answered >= clients)
            builtMs = double(now) / 1e6;
        if (server.connectionCount() == 0 || (builtMs >= 0 && double(clock.elapsed()) > builtMs + 3.0 * idleMs)
            || clock.elapsed() > 120000)
            loop.quit();
    });
    tick.start(1);
    loop.exec();
    done = true;
    sampler.join();
    std::printf("every page built after %.0f ms; every client let go after %.0f ms (%d still open)\n", builtMs,
                double(clock.elapsed()), server.connectionCount());
    std::printf("window stall (longest gap of a 1 ms timer): %.1f ms\n", double(longest) / 1e6);
    std::printf("resident memory %.1f MiB before, %.1f MiB at most, %.1f MiB after\n", rssBefore,
                mostRss.load(), residentMiB());
    for (const int fd : fds)
        ::close(fd);
    platform::setClock(nullptr);
    return 0;
}
