// Requests per second of the forms server on one page with fill-in tags,
// one client after another and with several clients at once, against
// `python3 -m http.server` serving the same file in the same run. Prints both
// and their ratio.
// Run by hand: build/bin/forms_server_bench [--seconds N] [--clients N]
#include "core/CConfiguration.h"
#include "remote/HttpServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <arpa/inet.h>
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

// One request on a new connection, read until the server closes; true when
// a 200 response came.
bool fetch(quint16 port, const QByteArray& request)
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
        if (head.size() < 12)
            head.append(buffer, qsizetype(n));
    }
    ::close(fd);
    return ok && head.startsWith("HTTP/1.") && head.mid(9, 3) == "200";
}

struct Result {
    double perSecond = 0;
    long failures = 0;
};

// `clients` threads fetching for `seconds`; the main thread runs the event
// loop meanwhile (the forms server lives there).
Result measure(quint16 port, int clients, double seconds)
{
    const QByteArray request = "GET /report.htm HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) + "\r\n\r\n";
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
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (stop.load() && running.load() == 0)
            loop.quit();
    });
    check.start(10);
    loop.exec();
    for (std::thread& t : threads)
        t.join();
    return {double(done.load()) * 1000.0 / double(clock.elapsed()), failed.load()};
}

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
    QCoreApplication app(argc, argv);
    double seconds = 3;
    int clients = 8;
    const QStringList args = app.arguments();
    for (qsizetype i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--seconds"))
            seconds = args[i + 1].toDouble();
        else if (args[i] == QLatin1String("--clients"))
            clients = args[i + 1].toInt();
    }

    Module1::gConfiguration->DataPath = home.path();
    QDir().mkpath(home.path() + QStringLiteral("/html"));
    QFile page(home.path() + QStringLiteral("/html/report.htm"));
    page.open(QIODevice::WriteOnly);
    page.write(kPage);
    page.close();

    HttpServer server;
    if (server.listenOn(QHostAddress::LocalHost, 0) != HttpServer::StartResult::Listening) {
        std::fprintf(stderr, "forms server did not listen\n");
        return 1;
    }

    const quint16 pyPort = freePort();
    QProcess python;
    python.setStandardOutputFile(QProcess::nullDevice());
    python.setStandardErrorFile(QProcess::nullDevice());
    python.start(QStringLiteral("python3"), {QStringLiteral("-m"), QStringLiteral("http.server"), QString::number(pyPort),
                                             QStringLiteral("--bind"), QStringLiteral("127.0.0.1"),
                                             QStringLiteral("--directory"), home.path() + QStringLiteral("/html")});
    QElapsedTimer wait;
    wait.start();
    const QByteArray probe = "GET /report.htm HTTP/1.0\r\n\r\n";
    while (!fetch(pyPort, probe) && wait.elapsed() < 10000)
        QThread::msleep(100);

    std::printf("forms_server_bench: GET of a %lld-byte page with 12 fill-in tags, %g s per run\n",
                static_cast<long long>(kPage.size()), seconds);
    std::printf("%-12s %14s %14s %8s\n", "clients", "forms req/s", "python req/s", "ratio");
    for (const int n : {1, clients}) {
        const Result ours = measure(server.port(), n, seconds);
        const Result theirs = measure(pyPort, n, seconds);
        std::printf("%-12s %14.0f %14.0f %8.2f%s\n", n == 1 ? "1 (serial)" : qPrintable(QString::number(n)),
                    ours.perSecond, theirs.perSecond, theirs.perSecond > 0 ? ours.perSecond / theirs.perSecond : 0.0,
                    ours.failures || theirs.failures ? "  (failures)" : "");
        std::fflush(stdout);
    }
    python.terminate();
    python.waitForFinished(3000);
    return 0;
}
