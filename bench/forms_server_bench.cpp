// Requests per second of the forms server against nginx serving the same
// page, in the same run, and the longest the window's thread stood still
// meanwhile.
//
// The server runs as in the program: inside a QApplication (the GUI event
// dispatcher) with a shown window and a 60 ms timer standing in for the main
// window's pump. nginx gets the same page file (its fill-in tags left as they
// are), one worker process, no access log, and answers on a new connection
// per request like the forms server. Each case is warmed up, then measured in
// several runs taken in turns (forms, nginx, forms, ...), and printed as
// min / median / max requests per second; the ratio is of the medians.
//
// The stall is the longest gap between two ticks of a 1 ms timer on the
// window's thread while the clients run: for the plain page and for a page
// holding the sent-items list of an index of --outbox-lines lines, written
// as the program writes it (SentItemsIndex.h); the list page's rows are
// counted before any time is printed, and a bare read of the index stands
// beside its figures.
//
// Not covered: sends (POST /TXMESSAGE, which reach the transceiver), the
// received-messages list, keep-alive (the server answers one request per
// connection), clients on other machines, the program's other work (the link
// busy with the transceiver, views open).
//
// Run by hand (never by ctest):
//   build/bin/forms_server_bench [--seconds N] [--runs N] [--clients N] [--outbox-lines N]
#include "SentItemsIndex.h"
#include "core/CConfiguration.h"
#include "core/FileHandling_DataFolders.h"
#include "platform/Files.h"
#include "remote/HttpServer.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <arpa/inet.h>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

const QByteArray kPage = R"(<html><head><title>Catch report</title></head><body>
<p>Vessel: <%=REQUESTSHIPNAME%>, mobile <%=REQUESTMOBILENO%></p>
<p>Position: <%=REQUESTPOSITION%>, speed <%=REQUESTSPEED%>, course <%=REQUESTCOURSE%></p>
<p>UTC <%=REQUESTUTCTIME%>, local <%=REQUESTLOCALTIME%></p>
<form method="post" action="http://<%=REQUESTSERVERIP%>:<%=REQUESTSERVERPORT%>/TXMESSAGE">
<input name="species" value="cod"><input name="weight" value="1200"><textarea name="msgtext"></textarea>
<input type="submit"></form><pre><%=REQUESTSIGNATURE%></pre>
)" + QByteArray(4000, 'x') + "\n</body></html>\n";

const QByteArray kListPage = "<html><body><h1>Sent items</h1><%=REQUESTOUTBOX%></body></html>\n";

// One request on a new connection, read until the server closes; true when
// a 200 response came. `whole`, when given, receives all of the response.
bool fetch(quint16 port, const QByteArray& request, QByteArray* whole = nullptr)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    sockaddr_in addr {};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    if (ok)
        ok = ::send(fd, request.constData(), size_t(request.size()), MSG_NOSIGNAL) == request.size();
    char buffer[16384];
    QByteArray head;
    for (ssize_t n; ok && (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0;) {
        if (head.size() < 12 || whole)
            head.append(buffer, qsizetype(n));
    }
    ::close(fd);
    if (whole)
        *whole = head;
    return ok && head.startsWith("HTTP/1.") && head.mid(9, 3) == "200";
}

struct Result {
    double perSecond = 0;
    long failures = 0;
    double stallMs = 0; // longest gap between ticks of the window's thread
};

// `clients` threads fetching `path` for `seconds`; the window's thread runs
// its event loop meanwhile (the forms server lives there) and a 5 ms timer
// records the longest gap between its ticks.
Result measure(quint16 port, const QByteArray& path, int clients, double seconds)
{
    const QByteArray request = "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) + "\r\n\r\n";
    std::atomic<long> done {0};
    std::atomic<long> failed {0};
    std::atomic<bool> stop {false};
    std::atomic<int> running {clients};
    std::vector<std::thread> threads;
    QElapsedTimer clock;
    clock.start();
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&] {
            while (!stop.load()) {
                if (fetch(port, request))
                    ++done;
                else
                    ++failed;
            }
            --running;
        });
    }
    QEventLoop loop;
    QTimer::singleShot(int(seconds * 1000), &loop, [&] { stop = true; });
    // The clients finish their last request, which the server still answers.
    QTimer tick;
    qint64 last = clock.nsecsElapsed();
    qint64 longest = 0;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
        if (stop.load() && running.load() == 0)
            loop.quit();
    });
    tick.start(1);
    loop.exec();
    for (std::thread& t : threads)
        t.join();
    return {double(done.load()) * 1000.0 / double(clock.elapsed()), failed.load(), double(longest) / 1e6};
}

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

struct Spread {
    double min = 0;
    double median = 0;
    double max = 0;
};

Spread spread(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return {values.front(), values[values.size() / 2], values.back()};
}

QString triple(const Spread& s, const char* format)
{
    return QString::asprintf(format, s.min) + QLatin1Char('/') + QString::asprintf(format, s.median)
        + QLatin1Char('/') + QString::asprintf(format, s.max);
}

// Starts nginx on `port` serving `root`; false when there is none.
bool startNginx(QProcess& nginx, const QString& work, const QString& root, quint16 port)
{
    QString binary = QStandardPaths::findExecutable(QStringLiteral("nginx"));
    if (binary.isEmpty())
        binary = QStandardPaths::findExecutable(QStringLiteral("nginx"), {QStringLiteral("/usr/sbin")});
    if (binary.isEmpty())
        return false;
    QDir().mkpath(work + QStringLiteral("/logs"));
    QFile conf(work + QStringLiteral("/nginx.conf"));
    conf.open(QIODevice::WriteOnly);
    // Run as root, nginx's worker would become "nobody", who may not read
    // the private temporary folder.
    if (::geteuid() == 0)
        conf.write("user root;\n");
    conf.write(QStringLiteral("worker_processes 1;\ndaemon off;\nerror_log %1/logs/error.log;\npid %1/nginx.pid;\n"
                              "events { worker_connections 1024; }\n"
                              "http {\n access_log off;\n keepalive_timeout 0;\n"
                              " client_body_temp_path %1/body; proxy_temp_path %1/proxy;\n"
                              " fastcgi_temp_path %1/fastcgi; uwsgi_temp_path %1/uwsgi; scgi_temp_path %1/scgi;\n"
                              " server { listen 127.0.0.1:%2; root %3; }\n}\n")
                   .arg(work)
                   .arg(port)
                   .arg(root)
                   .toUtf8());
    conf.close();
    nginx.setStandardOutputFile(QProcess::nullDevice());
    nginx.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    nginx.start(binary, {QStringLiteral("-p"), work, QStringLiteral("-c"), conf.fileName()});
    if (!nginx.waitForStarted(5000))
        return false;
    QElapsedTimer wait;
    wait.start();
    while (!fetch(port, "GET /report.htm HTTP/1.0\r\n\r\n")) {
        if (wait.elapsed() > 10000 || nginx.state() != QProcess::Running) {
            QFile log(work + QStringLiteral("/logs/error.log"));
            if (log.open(QIODevice::ReadOnly))
                std::fprintf(stderr, "%s", log.readAll().constData());
            return false;
        }
        QThread::msleep(50);
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    double seconds = 1;
    int runs = 5;
    int clients = 16;
    int outboxLines = 100000;
    const QStringList args = app.arguments();
    for (qsizetype i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--seconds"))
            seconds = args[i + 1].toDouble();
        else if (args[i] == QLatin1String("--runs"))
            runs = std::max(1, args[i + 1].toInt());
        else if (args[i] == QLatin1String("--clients"))
            clients = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--outbox-lines"))
            outboxLines = args[i + 1].toInt();
    }

    Module1::gConfiguration->DataPath = home.path();
    const QString html = home.path() + QStringLiteral("/html");
    QDir().mkpath(html);
    for (const auto& [name, bytes] : {std::pair {"report.htm", kPage}, std::pair {"list.htm", kListPage}}) {
        QFile page(html + QLatin1Char('/') + QLatin1String(name));
        page.open(QIODevice::WriteOnly);
        page.write(bytes);
    }
    bench::SentAtClock sentAt;
    platform::setClock(&sentAt);
    if (!bench::provenEqual()) {
        std::fprintf(stderr, "the bench's OUT.IDX lines differ from the program's: no figures\n");
        return 1;
    }
    Module1::gSentItemsDir = home.path() + QStringLiteral("/Sent items");
    QDir().mkpath(Module1::gSentItemsDir);
    bench::writeSentIndex(Module1::gSentItemsDir, outboxLines);

    // The program's setting: a shown window, and the pump's 60 ms timer.
    QWidget window;
    window.resize(400, 300);
    window.show();
    QTimer pump;
    pump.start(60);

    HttpServer server;
    if (server.listenOn(QHostAddress::LocalHost, 0) != HttpServer::StartResult::Listening) {
        std::fprintf(stderr, "forms server did not listen\n");
        return 1;
    }
    const quint16 nginxPort = freePort();
    QProcess nginx;
    const bool haveNginx = startNginx(nginx, home.path() + QStringLiteral("/nginx"), html, nginxPort);
    if (!haveNginx)
        std::fprintf(stderr, "nginx is not installed or did not start: no reference (apt-get install nginx-light)\n");

    std::printf("forms_server_bench: GET of a %lld-byte page with 12 fill-in tags; %d runs of %g s after a warm-up;\n"
                "req/s as min/median/max; nginx: same file, 1 worker, no access log, one request per connection\n",
                static_cast<long long>(kPage.size()), runs, seconds);
    std::printf("%-8s %24s %24s %12s %26s\n", "clients", "forms req/s", "nginx req/s", "ratio (med)",
                "window stall ms (forms)");
    for (const int n : {1, clients}) {
        measure(server.port(), "/report.htm", n, seconds / 2);
        if (haveNginx)
            measure(nginxPort, "/report.htm", n, seconds / 2);
        std::vector<double> ours;
        std::vector<double> theirs;
        std::vector<double> stalls;
        long failures = 0;
        for (int r = 0; r < runs; ++r) {
            const Result a = measure(server.port(), "/report.htm", n, seconds);
            ours.push_back(a.perSecond);
            stalls.push_back(a.stallMs);
            failures += a.failures;
            if (haveNginx) {
                const Result b = measure(nginxPort, "/report.htm", n, seconds);
                theirs.push_back(b.perSecond);
                failures += b.failures;
            }
        }
        const Spread o = spread(ours);
        const Spread t = haveNginx ? spread(theirs) : Spread {};
        std::printf("%-8d %24s %24s %12.2f %26s%s\n", n, qPrintable(triple(o, "%.0f")),
                    haveNginx ? qPrintable(triple(t, "%.0f")) : "-", t.median > 0 ? o.median / t.median : 0.0,
                    qPrintable(triple(spread(stalls), "%.1f")), failures ? "  (failures)" : "");
        std::fflush(stdout);
    }

    // The sent-items list page: how long the window stands still for it.
    // First the page itself: the rows it must list, or no figures.
    {
        QByteArray response;
        const qsizetype expected = std::min(outboxLines, 1024);
        bool served = false;
        QThread* client = QThread::create([&] {
            served = fetch(server.port(), "GET /list.htm HTTP/1.1\r\n\r\n", &response);
        });
        QEventLoop waiting;
        QObject::connect(client, &QThread::finished, &waiting, &QEventLoop::quit);
        client->start();
        waiting.exec();
        client->wait();
        delete client;
        const qsizetype rows = bench::listedRows(response);
        std::printf("sent-items list page: %lld rows listed (%lld expected), %lld bytes, first %s\n",
                    static_cast<long long>(rows), static_cast<long long>(expected),
                    static_cast<long long>(response.size()),
                    response.mid(response.indexOf("ID=") + 3, 12).constData());
        if (!served || rows != expected) {
            std::printf("the list page is not what it must be: no figures\n");
            return 1;
        }
    }
    std::vector<double> bareReads;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer t;
        t.start();
        QByteArray bytes;
        int err = 0;
        platform::readWholeFile(Module1::gSentItemsDir + QStringLiteral("/OUT.IDX"), &bytes, &err);
        bareReads.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::vector<double> stalls;
    std::vector<double> rates;
    measure(server.port(), "/list.htm", 1, seconds / 2);
    for (int r = 0; r < runs; ++r) {
        const Result a = measure(server.port(), "/list.htm", 1, seconds);
        stalls.push_back(a.stallMs);
        rates.push_back(a.perSecond);
    }
    std::printf("sent-items list page (%d-line OUT.IDX, newest 1024 shown), 1 client: %s req/s, window stall %s ms;"
                " bare read of the index %s ms\n",
                outboxLines, qPrintable(triple(spread(rates), "%.1f")), qPrintable(triple(spread(stalls), "%.1f")),
                qPrintable(triple(spread(bareReads), "%.1f")));
    platform::setClock(nullptr);
    if (haveNginx) {
        nginx.terminate();
        nginx.waitForFinished(3000);
    }
    return 0;
}
