// The forms server over real connections on 127.0.0.1: framing and close,
// the trace, refusals, limits, the port rules and a client that misbehaves.
#include "FormsFixture.h"
#include "FormsHttpClient.h"

#include "core/DebugLogText.h"
#include "core/MessageQueue.h"
#include "link/LinkState.h"
#include "remote/HttpRequestFraming.h"
#include "remote/HttpServer.h"
#include "platform/Descriptors.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkInterface>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <arpa/inet.h>
#include <cerrno>
#include <limits>
#include <memory>
#include <netinet/in.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

namespace {

using forms_test::exchange;
using forms_test::FormsFixture;
using forms_test::HttpReply;

class ServerTest : public FormsFixture {
protected:
    void SetUp() override
    {
        FormsFixture::SetUp();
        DebugLogText::instance().clear();
        ASSERT_EQ(server.listenOn(QHostAddress::LocalHost, 0), HttpServer::StartResult::Listening);
        port = server.port();
    }
    void TearDown() override
    {
        testing_support::waitUntil([this] { return server.connectionCount() == 0; }, 3000);
        FormsFixture::TearDown();
    }
    QByteArray host() const { return "Host: 127.0.0.1:" + QByteArray::number(port) + "\r\n"; }
    static QStringList queuedTexts()
    {
        QStringList texts;
        while (Module1::gErrorQueue->Count() > 0)
            texts << Module1::gErrorQueue->Dequeue().toString();
        return texts;
    }

    HttpServer server;
    quint16 port = 0;
};

TEST_F(ServerTest, OneResponseWithoutHeadersThenClose)
{
    page(QStringLiteral("index.htm"), "<p>Hello</p>");
    const HttpReply reply = forms_test::get(port, "/");
    EXPECT_EQ(reply.bytes, "HTTP/1.1 200 OK\r\n\r\n<p>Hello</p>");
    EXPECT_TRUE(reply.closed);
    EXPECT_TRUE(testing_support::waitUntil([this] { return server.connectionCount() == 0; }));
}

TEST_F(ServerTest, EmptyBodyIsNoDataInFile)
{
    page(QStringLiteral("index.htm"), "");
    EXPECT_EQ(forms_test::get(port, "/").bytes, "HTTP/1.1 200 OK\r\n\r\nNo data in file");
}

TEST_F(ServerTest, EveryStepLeavesItsWinsockLine)
{
    page(QStringLiteral("index.htm"), "x");
    ASSERT_TRUE(forms_test::get(port, "/index.htm").closed);
    testing_support::waitUntil([this] { return server.connectionCount() == 0; });
    QStringList lines;
    for (const QString& line : DebugLogText::instance().text().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        lines << line.mid(21); // after "yyyy-mm-dd hh:nn:ss" and two blanks
    EXPECT_EQ(lines, (QStringList {QStringLiteral("Winsock connection request..."),
                                   QStringLiteral("Winsock state: Listening"),
                                   QStringLiteral("Winsock connection accepted"),
                                   QStringLiteral("Winsock data received..."), QStringLiteral("/index.htm"),
                                   QStringLiteral("Winsock response sent"),
                                   QStringLiteral("Sent: %1, Remaining: 0").arg(qstrlen("HTTP/1.1 200 OK\r\n\r\nx")),
                                   QStringLiteral("Winsock send complete and connection closed")}));
}

TEST_F(ServerTest, ClientClosingFirstIsTraced)
{
    {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port);
        ASSERT_TRUE(socket.waitForConnected(3000));
        testing_support::waitUntil([this] { return server.connectionCount() == 1; });
    }
    EXPECT_TRUE(testing_support::waitUntil([this] { return server.connectionCount() == 0; }));
    EXPECT_TRUE(DebugLogText::instance().text().contains(QStringLiteral("  Winsock connection closed\r\n")));
}

TEST_F(ServerTest, RequestInPiecesIsAnsweredOnce)
{
    page(QStringLiteral("catch.htm"), "CATCH");
    const HttpReply reply = exchange(port, {"GET /catch.h", "tm HTTP/1.1\r\n" + host() + "\r", "\n"});
    EXPECT_EQ(reply.bytes, "HTTP/1.1 200 OK\r\n\r\nCATCH");
}

TEST_F(ServerTest, TwoClientsInQuickSuccession)
{
    page(QStringLiteral("index.htm"), "I");
    QTcpSocket a;
    QTcpSocket b;
    for (QTcpSocket* s : {&a, &b}) {
        s->connectToHost(QHostAddress::LocalHost, port);
        ASSERT_TRUE(s->waitForConnected(3000));
        s->write("GET / HTTP/1.1\r\n\r\n");
    }
    QByteArray ra;
    QByteArray rb;
    ASSERT_TRUE(testing_support::waitUntil([&] {
        ra += a.readAll();
        rb += b.readAll();
        return a.state() == QAbstractSocket::UnconnectedState && b.state() == QAbstractSocket::UnconnectedState;
    }));
    EXPECT_EQ(ra, "HTTP/1.1 200 OK\r\n\r\nI");
    EXPECT_EQ(rb, "HTTP/1.1 200 OK\r\n\r\nI");
    EXPECT_TRUE(testing_support::waitUntil([this] { return server.connectionCount() == 0; }));
}

// More clients at once than the server accepts in one pass, twice over: the
// second wave is served by the connections the first one left, each reading
// its own request from the start.
TEST_F(ServerTest, ManyClientsAtOnceAreEachServedTheirOwnPage)
{
    constexpr int kClients = 30;
    for (int i = 0; i < kClients; ++i)
        page(QStringLiteral("p%1.htm").arg(i), "PAGE " + QByteArray::number(i));
    for (int wave = 0; wave < 2; ++wave) {
        std::vector<std::unique_ptr<QTcpSocket>> sockets;
        for (int i = 0; i < kClients; ++i) {
            sockets.push_back(std::make_unique<QTcpSocket>());
            sockets.back()->connectToHost(QHostAddress::LocalHost, port);
            ASSERT_TRUE(sockets.back()->waitForConnected(3000));
            // Half of them in two pieces, so that a connection reused with
            // the first piece of another request still in it would show.
            const QByteArray request = "GET /p" + QByteArray::number(i) + ".htm HTTP/1.1\r\n" + host() + "\r\n";
            sockets.back()->write(i % 2 ? request.left(7) : request);
            sockets.back()->flush();
        }
        for (int i = 1; i < kClients; i += 2) {
            const QByteArray request = "GET /p" + QByteArray::number(i) + ".htm HTTP/1.1\r\n" + host() + "\r\n";
            sockets[size_t(i)]->write(request.mid(7));
            sockets[size_t(i)]->flush();
        }
        std::vector<QByteArray> replies(kClients);
        ASSERT_TRUE(testing_support::waitUntil([&] {
            bool all = true;
            for (int i = 0; i < kClients; ++i) {
                replies[size_t(i)] += sockets[size_t(i)]->readAll();
                all = all && sockets[size_t(i)]->state() == QAbstractSocket::UnconnectedState;
            }
            return all;
        }, 10000));
        for (int i = 0; i < kClients; ++i)
            EXPECT_EQ(replies[size_t(i)], "HTTP/1.1 200 OK\r\n\r\nPAGE " + QByteArray::number(i)) << "wave " << wave;
        EXPECT_TRUE(testing_support::waitUntil([this] { return server.connectionCount() == 0; }));
    }
}

// A client that came while the program had no descriptor left is served once
// one is free again: the server does not stop accepting for good.
TEST_F(ServerTest, ClientWaitingWhileDescriptorsRanOutIsServedAfterwards)
{
    page(QStringLiteral("index.htm"), "INDEX");
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(socket.waitForConnected(3000));
    socket.write("GET /index.htm HTTP/1.1\r\n" + host() + "\r\n");
    socket.flush();
    // Every descriptor taken: the server's accepting fails meanwhile.
    std::vector<int> taken;
    for (int fd = ::dup(0); fd >= 0; fd = ::dup(0))
        taken.push_back(fd);
    ASSERT_EQ(errno, EMFILE);
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_EQ(server.connectionCount(), 0);
    for (int fd : taken)
        ::close(fd);
    QByteArray reply;
    EXPECT_TRUE(testing_support::waitUntil([&] {
        reply += socket.readAll();
        return socket.state() == QAbstractSocket::UnconnectedState || reply.endsWith("INDEX");
    }, 5000));
    EXPECT_EQ(reply, "HTTP/1.1 200 OK\r\n\r\nINDEX");
}

// Clients held open by another process, as a local program flooding the
// port would hold them: their descriptors are not this process's.
class HeldClients {
public:
    HeldClients(quint16 port, int count)
    {
        if (::pipe(m_end) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            // Only system calls from here on: the parent has threads.
            ::close(m_end[1]);
            rlimit limit {};
            ::getrlimit(RLIMIT_NOFILE, &limit);
            limit.rlim_cur = limit.rlim_max;
            ::setrlimit(RLIMIT_NOFILE, &limit);
            sockaddr_in to {};
            to.sin_family = AF_INET;
            to.sin_port = htons(port);
            to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            for (int i = 0; i < count; ++i) {
                const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
                if (fd >= 0)
                    ::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to);
            }
            char c;
            while (::read(m_end[0], &c, 1) < 0 && errno == EINTR) {
            }
            ::_exit(0);
        }
        ::close(m_end[0]);
    }
    ~HeldClients() { letGo(); }
    bool started() const { return m_pid > 0; }
    // The clients' process ends, and every connection with it.
    void letGo()
    {
        if (m_pid <= 0)
            return;
        ::close(m_end[1]);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

private:
    int m_end[2] = {-1, -1};
    pid_t m_pid = -1;
};

// Puts the soft limit on open files back as it was.
class LoweredLimit {
public:
    explicit LoweredLimit(rlim_t soft)
    {
        ::getrlimit(RLIMIT_NOFILE, &m_saved);
        rlimit lowered = m_saved;
        lowered.rlim_cur = soft;
        m_ok = ::setrlimit(RLIMIT_NOFILE, &lowered) == 0;
    }
    ~LoweredLimit() { ::setrlimit(RLIMIT_NOFILE, &m_saved); }
    bool ok() const { return m_ok; }

private:
    rlimit m_saved {};
    bool m_ok = false;
};

// Far more clients than descriptors: the server stops taking them while the
// program still has its reserve, and serves again once they are gone.
TEST_F(ServerTest, FloodOfClientsLeavesTheProgramItsReserveOfDescriptors)
{
    page(QStringLiteral("index.htm"), "INDEX");
    server.setIdleTimeoutMs(60000);
    int inUse = 0;
    for (int fd = 0; fd < platform::descriptorLimit(); ++fd)
        inUse += ::fcntl(fd, F_GETFD) >= 0 ? 1 : 0;
    // Room for about seventy clients above the reserve.
    LoweredLimit limit(rlim_t(inUse + 100));
    ASSERT_TRUE(limit.ok());
    const int reserve = HttpServer::descriptorReserve(platform::descriptorLimit());

    HeldClients clients(port, 150);
    ASSERT_TRUE(clients.started());
    const QString refused = QStringLiteral("Winsock connection refused, descriptors kept for the program");
    EXPECT_TRUE(testing_support::waitUntil(
        [&] { return DebugLogText::instance().text().contains(refused) || !platform::descriptorsFree(reserve / 2); },
        15000));
    EXPECT_TRUE(DebugLogText::instance().text().contains(refused))
        << "in use " << inUse << ", limit " << platform::descriptorLimit() << ", connections " << server.connectionCount();
    EXPECT_TRUE(platform::descriptorsFree(reserve / 2));
    EXPECT_GT(server.connectionCount(), 0);

    clients.letGo();
    EXPECT_TRUE(testing_support::waitUntil([this] { return server.connectionCount() == 0; }, 10000));
    EXPECT_EQ(forms_test::get(port, "/index.htm").bytes, "HTTP/1.1 200 OK\r\n\r\nINDEX");
}

// A connection left with half a request behind it serves the next client's
// request alone.
TEST_F(ServerTest, AbandonedRequestLeavesNothingForTheNextClient)
{
    page(QStringLiteral("index.htm"), "INDEX");
    {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port);
        ASSERT_TRUE(socket.waitForConnected(3000));
        socket.write("GET /catch.h");
        ASSERT_TRUE(testing_support::waitUntil([] {
            return DebugLogText::instance().text().contains(QStringLiteral("Winsock data received..."));
        }));
    }
    ASSERT_TRUE(testing_support::waitUntil([this] { return server.connectionCount() == 0; }));
    EXPECT_EQ(forms_test::get(port, "/index.htm").bytes, "HTTP/1.1 200 OK\r\n\r\nINDEX");
}

// A page larger than the socket takes at once leaves in several writes and
// arrives whole, also to a client that stopped sending right after its
// request; the trace counts every piece.
class LargePage : public ServerTest, public testing::WithParamInterface<bool> {};

TEST_P(LargePage, ArrivesWholeInSeveralWrites)
{
    const bool clientStopsSending = GetParam();
    QByteArray big(8 * 1024 * 1024, 'p');
    for (qsizetype i = 0; i < big.size(); i += 1000)
        big[i] = char('a' + (i / 1000) % 26);
    page(QStringLiteral("big.htm"), big);

    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    const QByteArray request = "GET /big.htm HTTP/1.1\r\n" + host() + "\r\n";
    ASSERT_TRUE(testing_support::waitUntil(
        [&] { return ::send(fd, request.constData(), size_t(request.size()), MSG_NOSIGNAL) == request.size(); }));
    if (clientStopsSending) {
        ASSERT_EQ(::shutdown(fd, SHUT_WR), 0);
    }
    QByteArray reply;
    bool ended = false;
    EXPECT_TRUE(testing_support::waitUntil([&] {
        char buffer[65536];
        for (ssize_t n; (n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT)) != 0;) {
            if (n < 0)
                return false;
            reply.append(buffer, n);
        }
        ended = true;
        return true;
    }, 20000));
    ::close(fd);
    EXPECT_TRUE(ended);
    EXPECT_TRUE(reply == "HTTP/1.1 200 OK\r\n\r\n" + big) << reply.size() << " bytes";

    ASSERT_TRUE(testing_support::waitUntil([this] { return server.connectionCount() == 0; }));
    qint64 sent = 0;
    QStringList pieces;
    for (const QString& line : DebugLogText::instance().text().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        if (line.mid(21).startsWith(QStringLiteral("Sent: "))) {
            pieces << line.mid(21);
            sent += line.mid(27).section(QLatin1Char(','), 0, 0).toLongLong();
        }
    }
    EXPECT_GT(pieces.size(), 1);
    EXPECT_EQ(sent, 19 + big.size());
    EXPECT_TRUE(pieces.last().endsWith(QStringLiteral(", Remaining: 0"))) << pieces.last().toStdString();
    EXPECT_TRUE(DebugLogText::instance().text().contains(QStringLiteral("Winsock send complete and connection closed")));
}

INSTANTIATE_TEST_SUITE_P(Clients, LargePage, testing::Bool(), [](const testing::TestParamInfo<bool>& row) {
    return std::string(row.param ? "StopsSendingAfterItsRequest" : "KeepsItsSendingSideOpen");
});

TEST_F(ServerTest, TagsFilledWithTheListeningPort)
{
    page(QStringLiteral("report.htm"), "<title>Catch report</title>Pos: <%=REQUESTPOSITION%> Port: <%=REQUESTSERVERPORT%>");
    EXPECT_EQ(forms_test::get(port, "/report.htm").bytes,
              "HTTP/1.1 200 OK\r\n\r\n<title>Catch report</title>Pos: No position available Port: "
                  + QByteArray::number(port));
}

TEST_F(ServerTest, NotFoundParentStepAndLinkOverTheWire)
{
    data.write(QStringLiteral("secret.htm"), "SECRET");
    ASSERT_TRUE(QFile::link(data.file(QStringLiteral("secret.htm")), formsFolder() + QStringLiteral("/link.htm")));
    for (const QByteArray& target : {QByteArray("/missing.htm"), QByteArray("/../secret.htm"), QByteArray("/link.htm")}) {
        const HttpReply reply = forms_test::get(port, target);
        EXPECT_EQ(reply.bytes, "HTTP/1.1 200 OK\r\n\r\n404: File " + formsFolder().toUtf8() + target + " not found")
            << target.constData();
    }
}

TEST_F(ServerTest, CharactersBeyondLatin1GoAsEntities)
{
    FileHandling::SetIniValue(QStringLiteral("[Signature]"), QStringLiteral("Kaptajn \u00c6 \u20ac"), false);
    page(QStringLiteral("index.htm"), "<%=REQUESTSIGNATURE%>");
    EXPECT_EQ(forms_test::get(port, "/").bytes, "HTTP/1.1 200 OK\r\n\r\nKaptajn \xc6 &#8364;");
}

// ---- refusals --------------------------------------------------------------

struct RefusalCase {
    const char* name;
    const char* request; // "{host}" stands for the listener's host:port
    bool refused;
    const char* response = "HTTP/1.1 403 Forbidden\r\n\r\nRequest refused."; // when refused
};

class Refusals : public ServerTest, public testing::WithParamInterface<RefusalCase> {};

TEST_P(Refusals, ForeignHostOrCrossSiteCommandGetsForbidden)
{
    QByteArray request(GetParam().request);
    request.replace("{host}", "127.0.0.1:" + QByteArray::number(port));
    page(QStringLiteral("index.htm"), "I");
    const HttpReply reply = exchange(port, {request});
    if (GetParam().refused) {
        EXPECT_EQ(reply.bytes, GetParam().response);
        EXPECT_TRUE(DebugLogText::instance().text().contains(QStringLiteral("Winsock request refused: ")));
    } else {
        EXPECT_TRUE(reply.bytes.startsWith("HTTP/1.1 200 OK\r\n\r\n")) << reply.bytes.constData();
    }
    EXPECT_TRUE(Module1::gCommandQueue.isEmpty()) << "nothing reaches the transceiver";
}

INSTANTIATE_TEST_SUITE_P(
    Requests, Refusals,
    testing::Values(
        RefusalCase {"PageForRebindingHost", "GET / HTTP/1.1\r\nHost: rebind.example\r\n\r\n", true},
        RefusalCase {"SendFromOtherOrigin",
                     "POST /TXMESSAGE HTTP/1.1\r\nHost: {host}\r\nOrigin: http://evil.example\r\n"
                     "Content-Length: 30\r\n\r\nmsgaddress=a%40b.c&msgtext=xyz",
                     true},
        RefusalCase {"SendWithOtherReferer",
                     "GET /TXMESSAGE?msgaddress=a%40b.c HTTP/1.1\r\nHost: {host}\r\nReferer: http://evil.example/\r\n\r\n",
                     true},
        RefusalCase {"StatusCrossSite",
                     "GET /REQUESTMSGSTATUS?REF=26121401.out HTTP/1.1\r\nHost: {host}\r\nSec-Fetch-Site: cross-site\r\n\r\n",
                     true},
        RefusalCase {"SendFromOwnPage",
                     "POST /TXMESSAGE HTTP/1.1\r\nHost: {host}\r\nOrigin: http://{host}\r\nSec-Fetch-Site: same-origin\r\n"
                     "Content-Length: 11\r\n\r\nmsgtext=xyz",
                     false},
        RefusalCase {"ScriptWithoutBrowserHeaders", "GET /REQUESTMSGSTATUS?REF=26121401.out HTTP/1.1\r\n\r\n", false},
        RefusalCase {"SecondOriginOtherSiteWasServed",
                     "POST /TXMESSAGE HTTP/1.1\r\nHost: {host}\r\nOrigin: http://{host}\r\nOrigin: http://evil.example\r\n"
                     "Content-Length: 30\r\n\r\nmsgaddress=a%40b.c&msgtext=xyz",
                     true},
        // Answered at once, not after the idle limit.
        RefusalCase {"BareLfWasNeverAnswered", "GET / HTTP/1.1\nHost: {host}\n\n", true,
                     "HTTP/1.1 400 Bad Request\r\n\r\n"},
        RefusalCase {"SecondHostHeaderWasNeverChecked",
                     "POST /TXMESSAGE HTTP/1.1\r\nHost: {host}\r\nHost: rebind.example\r\n"
                     "Content-Length: 30\r\n\r\nmsgaddress=a%40b.c&msgtext=xyz",
                     true, "HTTP/1.1 400 Bad Request\r\n\r\n"}),
    [](const testing::TestParamInfo<RefusalCase>& row) { return std::string(row.param.name); });

// A listener on every address (LocalIP 0.0.0.0) serves a Host that names
// this machine by any of its addresses; a name is still refused. "{own}"
// stands for an address of one of this machine's network interfaces.
struct WildcardCase {
    const char* name;
    const char* host;
    bool served;
};

class WildcardBind : public FormsFixture, public testing::WithParamInterface<WildcardCase> {};

TEST_P(WildcardBind, ServesThisMachinesOwnAddresses)
{
    QByteArray host(GetParam().host);
    if (host.contains("{own}")) {
        QByteArray own;
        for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
            if (!address.isLoopback() && address.protocol() == QAbstractSocket::IPv4Protocol) {
                own = address.toString().toLatin1();
                break;
            }
        }
        if (own.isEmpty())
            GTEST_SKIP() << "this machine has no network interface address";
        host.replace("{own}", own);
    }
    HttpServer server;
    ASSERT_EQ(server.listenOn(QHostAddress::AnyIPv4, 0), HttpServer::StartResult::Listening);
    host.replace("{port}", QByteArray::number(server.port()));
    page(QStringLiteral("index.htm"), "I");
    const HttpReply reply = exchange(server.port(), {"GET / HTTP/1.1\r\nHost: " + host + "\r\n\r\n"});
    EXPECT_EQ(reply.bytes, GetParam().served ? QByteArray("HTTP/1.1 200 OK\r\n\r\nI")
                                             : QByteArray("HTTP/1.1 403 Forbidden\r\n\r\nRequest refused."));
    EXPECT_TRUE(testing_support::waitUntil([&] { return server.connectionCount() == 0; }));
}

INSTANTIATE_TEST_SUITE_P(Hosts, WildcardBind,
                         testing::Values(WildcardCase {"LoopbackWasRefused", "127.0.0.1:{port}", true},
                                         WildcardCase {"InterfaceAddressWasRefused", "{own}:{port}", true},
                                         WildcardCase {"Localhost", "localhost:{port}", true},
                                         WildcardCase {"Name", "rebind.example:{port}", false}),
                         [](const testing::TestParamInfo<WildcardCase>& row) { return std::string(row.param.name); });

// "::" and an empty "LocalIP" listen on every address, IPv4 and IPv6 alike,
// and serve a Host naming the address the client came by.
struct DualStackCase {
    const char* name;
    const char* localIp;
    const char* client; // the address the client connects to
};

class DualStack : public FormsFixture, public testing::WithParamInterface<DualStackCase> {};

TEST_P(DualStack, EveryAddressListensOnIPv4AndIPv6)
{
    const QHostAddress client(QString::fromLatin1(GetParam().client));
    if (client.protocol() == QAbstractSocket::IPv6Protocol && !forms_test::hasIPv6Loopback())
        GTEST_SKIP() << "this machine has no IPv6 loopback address";
    setting(QStringLiteral("ElectronicForms"), QStringLiteral("LocalIP"), QString::fromLatin1(GetParam().localIp));
    setting(QStringLiteral("ElectronicForms"), QStringLiteral("LocalPort"), QStringLiteral("0"));
    HttpServer server;
    ASSERT_EQ(server.start(), HttpServer::StartResult::Listening);
    page(QStringLiteral("index.htm"), "I");
    const QByteArray host = (client.protocol() == QAbstractSocket::IPv6Protocol ? "[" + client.toString().toLatin1() + "]"
                                                                                 : client.toString().toLatin1())
        + ":" + QByteArray::number(server.port());
    const HttpReply reply = forms_test::exchangeAt(client, server.port(), {"GET / HTTP/1.1\r\nHost: " + host + "\r\n\r\n"});
    EXPECT_EQ(reply.bytes, "HTTP/1.1 200 OK\r\n\r\nI");
    EXPECT_TRUE(testing_support::waitUntil([&] { return server.connectionCount() == 0; }));
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, DualStack,
    testing::Values(DualStackCase {"ColonsIPv4ClientWasRefused", "::", "127.0.0.1"},
                    DualStackCase {"ColonsIPv6Client", "::", "::1"},
                    DualStackCase {"EmptyIPv4ClientWasNotListening", "", "127.0.0.1"},
                    DualStackCase {"BlankIPv6ClientWasNotListening", " ", "::1"}),
    [](const testing::TestParamInfo<DualStackCase>& row) { return std::string(row.param.name); });

// ---- limits ------------------------------------------------------------------

TEST_F(ServerTest, AnnouncedBodyOverOneMebibyteIsRefusedAtOnce)
{
    const HttpReply reply = exchange(port, {"POST /TXMESSAGE HTTP/1.1\r\n" + host() + "Content-Length: 1048577\r\n\r\n"});
    EXPECT_EQ(reply.bytes, "HTTP/1.1 413 Payload Too Large\r\n\r\n");
    EXPECT_TRUE(reply.closed);
}

// A length the server cannot hold or cannot read, or a body framing it does
// not read, is answered at once, before any body, and what the client sends
// after it is never taken as a request: the connection is closed.
struct LengthRefusalCase {
    const char* name;
    // Header lines after Host; some end the block themselves and bring a
    // chunked body. An empty line and a request for the index page follow.
    const char* lengthLines;
    const char* response;
};

class LengthRefusals : public ServerTest, public testing::WithParamInterface<LengthRefusalCase> {};

TEST_P(LengthRefusals, AreAnsweredBeforeAnyBody)
{
    page(QStringLiteral("index.htm"), "I");
    const HttpReply reply = exchange(port, {"POST /TXMESSAGE HTTP/1.1\r\n" + host() + GetParam().lengthLines
                                            + "\r\nGET / HTTP/1.1\r\n\r\n"});
    EXPECT_EQ(reply.bytes, GetParam().response);
    EXPECT_TRUE(reply.closed);
    EXPECT_TRUE(Module1::gCommandQueue.isEmpty()) << "nothing reaches the transceiver";
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, LengthRefusals,
    testing::Values(
        LengthRefusalCase {"LargestSignedWasServedTheIndexPage", "Content-Length: 9223372036854775807\r\n",
                           "HTTP/1.1 413 Payload Too Large\r\n\r\n"},
        LengthRefusalCase {"NearTheLargestWasServedTheIndexPage", "Content-Length: 9223372036854775770\r\n",
                           "HTTP/1.1 413 Payload Too Large\r\n\r\n"},
        LengthRefusalCase {"PlusSign", "Content-Length: +5\r\n", "HTTP/1.1 400 Bad Request\r\n\r\n"},
        LengthRefusalCase {"Negative", "Content-Length: -5\r\n", "HTTP/1.1 400 Bad Request\r\n\r\n"},
        LengthRefusalCase {"TwoThatDiffer", "Content-Length: 5\r\nContent-Length: 30\r\n",
                           "HTTP/1.1 400 Bad Request\r\n\r\n"},
        // The chunks that follow would have been read as the next request,
        // or (with a length beside them) as the form.
        LengthRefusalCase {"ChunkedWasServedEmpty",
                           "Transfer-Encoding: chunked\r\n\r\n1e\r\nmsgaddress=a%40b.c&msgtext=xyz\r\n0\r\n",
                           "HTTP/1.1 501 Not Implemented\r\n\r\n"},
        LengthRefusalCase {"GzipChunked", "Transfer-Encoding: gzip, chunked\r\n",
                           "HTTP/1.1 501 Not Implemented\r\n\r\n"},
        LengthRefusalCase {"ChunkedBesideALengthWasReadAsTheForm",
                           "Content-Length: 30\r\nTransfer-Encoding: chunked\r\n\r\n"
                           "1e\r\nmsgaddress=a%40b.c&msgtext=xyz\r\n0\r\n",
                           "HTTP/1.1 400 Bad Request\r\n\r\n"},
        LengthRefusalCase {"BlankBeforeColonWasTakenAsTheLength", "Content-Length : 5\r\n",
                           "HTTP/1.1 400 Bad Request\r\n\r\n"},
        LengthRefusalCase {"VerticalTabBeforeColonWasTakenAsTheLength", "Content-Length\v: 5\r\n",
                           "HTTP/1.1 400 Bad Request\r\n\r\n"}),
    [](const testing::TestParamInfo<LengthRefusalCase>& row) { return std::string(row.param.name); });

// A refusal the header block decides is sent at once: the body a cross-site
// page announces is never waited for, let alone read whole.
TEST_F(ServerTest, CrossSiteSendIsRefusedBeforeItsBodyComes)
{
    const HttpReply reply = exchange(port, {"POST /TXMESSAGE HTTP/1.1\r\n" + host() + "Origin: http://evil.example\r\n"
                                            "Content-Length: 1000000\r\n\r\nmsgaddress=a%40b.c"});
    EXPECT_EQ(reply.bytes, "HTTP/1.1 403 Forbidden\r\n\r\nRequest refused.");
    EXPECT_TRUE(reply.closed);
    EXPECT_TRUE(Module1::gCommandQueue.isEmpty());
}

// Bytes that keep coming never let the idle limit fire; the whole request
// has a limit of its own, counted from the connection's start.
TEST_F(ServerTest, RequestStillArrivingAfterTheTotalLimitIsRefused)
{
    testing_support::FakeClock clock;
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(socket.waitForConnected(3000));
    ASSERT_TRUE(testing_support::waitUntil([this] { return server.connectionCount() == 1; }));
    QByteArray reply;
    auto received = [] { return DebugLogText::instance().text().count(QStringLiteral("Winsock data received...")); };
    auto send = [&](const QByteArray& piece) {
        const qsizetype before = received();
        socket.write(piece);
        EXPECT_TRUE(testing_support::waitUntil([&] { return received() > before; }, 3000));
        reply += socket.readAll();
    };
    send("GET / HTTP/1.1\r\nX: ");
    for (int i = 0; i < 5; ++i) {
        clock.advance(HttpLimits::kRequestTimeoutMs / 5 - 1);
        send("a");
        EXPECT_EQ(reply, QByteArray()) << "within the limit after " << i + 1 << " pieces";
    }
    clock.advance(10);
    send("b");
    EXPECT_TRUE(testing_support::waitUntil([&] {
        reply += socket.readAll();
        return socket.state() == QAbstractSocket::UnconnectedState;
    }, 3000));
    EXPECT_EQ(reply, "HTTP/1.1 408 Request Timeout\r\n\r\n");
}

TEST_F(ServerTest, EndlessHeaderBlockIsRefused)
{
    const HttpReply reply = exchange(port, {"GET / HTTP/1.1\r\nX: " + QByteArray(HttpLimits::kMaxRequestBytes, 'a')});
    EXPECT_EQ(reply.bytes, "HTTP/1.1 413 Payload Too Large\r\n\r\n");
    EXPECT_TRUE(reply.closed);
}

TEST_F(ServerTest, BodyJustUnderTheLimitIsServed)
{
    const QByteArray head = "POST /x.htm HTTP/1.1\r\n" + host() + "Content-Length: ";
    const qint64 body = HttpLimits::kMaxRequestBytes - head.size() - 7 - 4; // a 7-digit length
    const QByteArray request = head + QByteArray::number(body) + "\r\n\r\n" + QByteArray(body, 'b');
    ASSERT_EQ(request.size(), HttpLimits::kMaxRequestBytes);
    const HttpReply reply = exchange(port, {request}, 0, 10000);
    EXPECT_TRUE(reply.bytes.startsWith("HTTP/1.1 200 OK\r\n\r\n404: File ")) << reply.bytes.left(80).constData();
}

TEST_F(ServerTest, SilentConnectionIsClosedWhenIdle)
{
    server.setIdleTimeoutMs(300);
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(socket.waitForConnected(3000));
    socket.write("GET / HTT");
    EXPECT_TRUE(testing_support::waitUntil([&] { return socket.state() == QAbstractSocket::UnconnectedState; }, 3000));
    EXPECT_EQ(socket.readAll(), QByteArray());
    EXPECT_TRUE(testing_support::waitUntil([this] { return server.connectionCount() == 0; }));
}

// A client that asks for a large page and reads it only as the test says.
class UnreadAnswer : public ServerTest {
protected:
    static constexpr int kLimitMs = 100;
    void SetUp() override
    {
        ServerTest::SetUp();
        server.setIdleTimeoutMs(kLimitMs);
        page(QStringLiteral("big.htm"), QByteArray(8 * 1024 * 1024, 'p'));
    }
    // `smallSocket`: the client's socket takes little, so most of the page
    // waits on the server's side.
    void ask(bool smallSocket)
    {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        ASSERT_GE(fd, 0);
        const int small = 4096;
        if (smallSocket)
            ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        const QByteArray request = "GET /big.htm HTTP/1.1\r\n" + host() + "\r\n";
        ASSERT_EQ(::send(fd, request.constData(), size_t(request.size()), MSG_NOSIGNAL), request.size());
        ASSERT_TRUE(testing_support::waitUntil([this] { return server.heldBytes() > 0; }));
    }
    // Waits until the page is built and its answer has begun to go out.
    void answerBegun()
    {
        ASSERT_TRUE(testing_support::waitUntil(
            [] { return DebugLogText::instance().text().contains(QStringLiteral("Winsock response sent")); }, 10000));
    }
    void TearDown() override
    {
        if (fd >= 0)
            ::close(fd);
        ServerTest::TearDown();
    }
    // What the client's socket holds now, at most `most` bytes; -1 once the
    // server has ended the connection (closed or reset) and nothing is left.
    qint64 take(qint64 most)
    {
        qint64 got = 0;
        char buffer[65536];
        while (got < most) {
            const ssize_t n = ::recv(fd, buffer, size_t(std::min<qint64>(most - got, qint64(sizeof buffer))), MSG_DONTWAIT);
            if (n > 0) {
                got += n;
                continue;
            }
            if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
                return got > 0 ? got : -1;
            break;
        }
        return got;
    }

    testing_support::FakeClock clock;
    int fd = -1;
};

TEST_F(UnreadAnswer, IsClosedAndLetGoAfterTheIdleLimitWasKeptForEver)
{
    ask(true);
    // However long the wait in real time, the limit counts on the program's clock.
    forms_test::pause(3 * kLimitMs);
    EXPECT_EQ(server.connectionCount(), 1);
    // The client's socket may take a last piece while the server looks: a
    // few limits at most.
    for (int i = 0; i < 4 && server.connectionCount() > 0; ++i) {
        clock.advance(kLimitMs);
        testing_support::waitUntil([this] { return server.connectionCount() == 0; }, 3 * kLimitMs);
    }
    EXPECT_EQ(server.connectionCount(), 0);
    EXPECT_EQ(server.heldBytes(), 0);
    EXPECT_TRUE(DebugLogText::instance().text().contains(QStringLiteral("Winsock response not read, connection closed")));
    EXPECT_TRUE(testing_support::waitUntil([this] { return take(1 << 20) < 0; }));
}

// The limit is on taking nothing: a client that takes its page piece by
// piece, each within the limit, gets all of it however long that takes.
TEST_F(UnreadAnswer, SlowReaderGetsTheWholePage)
{
    ask(false);
    const qint64 whole = qstrlen("HTTP/1.1 200 OK\r\n\r\n") + 8 * 1024 * 1024;
    qint64 got = 0;
    for (int step = 0; step < 400 && got < whole; ++step) {
        const qint64 piece = take(1 << 20);
        if (piece < 0)
            break;
        got += piece;
        clock.advance(kLimitMs / 2);
        forms_test::pause(kLimitMs / 4);
    }
    EXPECT_EQ(got, whole);
    EXPECT_FALSE(DebugLogText::instance().text().contains(QStringLiteral("Winsock response not read")))
        << DebugLogText::instance().text().right(3000).toStdString();
}

// The client's socket takes a first share of a large answer unread, just
// after the answer starts: that share must not count as the client reading
// and put off the idle limit by a whole limit (a client reading nothing of a
// page of some megabytes was let go after twice the limit).
TEST_F(UnreadAnswer, NothingTakenIsLetGoAtTheIdleLimitNotTwiceIt)
{
    // Windows of the take rate in which nothing is taken leave the client to
    // the idle limit: it is not cut off as slow before that.
    server.setMinTakeRate(64 * 1024, kLimitMs / 4);
    ask(false);
    answerBegun();
    forms_test::pause(kLimitMs / 2);
    clock.advance(kLimitMs - 2);
    forms_test::pause(kLimitMs / 3);
    EXPECT_EQ(server.connectionCount(), 1) << "still within the limit";
    clock.advance(4);
    EXPECT_TRUE(testing_support::waitUntil([this] { return server.connectionCount() == 0; }, 2 * kLimitMs));
    EXPECT_EQ(server.heldBytes(), 0);
    EXPECT_TRUE(DebugLogText::instance().text().contains(QStringLiteral("Winsock response not read, connection closed")));
}

// A client that takes a piece of its answer within every idle limit, but
// less than the least rate, is let go; one that takes it faster is not (see
// SlowReaderGetsTheWholePage).
TEST_F(UnreadAnswer, ReaderSlowerThanTheLeastRateIsLetGo)
{
    server.setMinTakeRate(64 * 1024, kLimitMs);
    ask(true);
    answerBegun();
    bool ended = false;
    for (int step = 0; step < 12 && !ended; ++step) {
        ended = take(4096) < 0;
        clock.advance(kLimitMs / 4);
        forms_test::pause(kLimitMs / 5);
    }
    EXPECT_TRUE(testing_support::waitUntil([this] { return server.connectionCount() == 0; }, 2 * kLimitMs));
    EXPECT_EQ(server.heldBytes(), 0);
    const QString log = DebugLogText::instance().text();
    EXPECT_TRUE(log.contains(QStringLiteral("Winsock response read too slowly, connection closed"))) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("Winsock response not read"))) << "it never went a whole idle limit without";
}

// A page that cannot get room within its wait is told so (503 with a
// Retry-After) instead of waiting for as long as the answers held stay.
TEST_F(UnreadAnswer, PageWaitingTooLongForRoomIsAnsweredBusy)
{
    server.setIdleTimeoutMs(100 * kLimitMs);
    server.setMaxHeldBytes(1024 * 1024);
    server.setFileAnswersFrom(std::numeric_limits<qint64>::max()); // the big answer held in memory
    server.setPageWaitMs(2 * kLimitMs);
    ask(true);
    answerBegun();
    page(QStringLiteral("index.htm"), "I");
    QTcpSocket waiting;
    waiting.connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(waiting.waitForConnected(3000));
    waiting.write("GET /index.htm HTTP/1.1\r\n" + host() + "\r\n");
    ASSERT_TRUE(testing_support::waitUntil([&] {
        return DebugLogText::instance().text().count(QStringLiteral("Winsock data received...")) == 2;
    }));
    clock.advance(2 * kLimitMs - 1);
    forms_test::pause(kLimitMs / 2);
    EXPECT_EQ(waiting.bytesAvailable(), 0) << "still within its wait";
    clock.advance(2);
    QByteArray reply;
    EXPECT_TRUE(testing_support::waitUntil([&] {
        reply += waiting.readAll();
        return waiting.state() == QAbstractSocket::UnconnectedState;
    }));
    EXPECT_EQ(reply, "HTTP/1.1 503 Service Unavailable\r\nRetry-After: 10\r\n\r\n"
                     "The forms server is busy. Please try again in a few seconds.");
    EXPECT_TRUE(testing_support::waitUntil([this] { return server.connectionCount() == 1; }))
        << "the unread answer is still within its limits";
}

// With every connection in use by page clients that hold on, a new client
// (a send, a status) is served: the page client idle the longest goes.
TEST_F(ServerTest, FullServerLetsTheIdlestPageClientGoForANewOne)
{
    testing_support::FakeClock clock;
    server.setMaxConnections(3);
    std::vector<std::unique_ptr<QTcpSocket>> holding;
    for (int i = 0; i < 3; ++i) {
        holding.push_back(std::make_unique<QTcpSocket>());
        holding.back()->connectToHost(QHostAddress::LocalHost, port);
        ASSERT_TRUE(holding.back()->waitForConnected(3000));
        holding.back()->write("GET /index.htm HTT");
        ASSERT_TRUE(testing_support::waitUntil([&] {
            return DebugLogText::instance().text().count(QStringLiteral("Winsock data received...")) == i + 1;
        }));
        clock.advance(10);
    }
    ASSERT_EQ(server.connectionCount(), 3);
    EXPECT_EQ(forms_test::get(port, "/REQUESTMSGSTATUS?REF=26121401.out").bytes,
              "HTTP/1.1 200 OK\r\n\r\n<HTML><BODY>Ref:26121401.out<br>Status:not found</BODY></HTML>");
    EXPECT_TRUE(testing_support::waitUntil(
        [&] { return holding[0]->state() == QAbstractSocket::UnconnectedState; }))
        << "the first to come, idle the longest, made room";
    EXPECT_EQ(holding[1]->state(), QAbstractSocket::ConnectedState);
    EXPECT_EQ(holding[2]->state(), QAbstractSocket::ConnectedState);
    EXPECT_TRUE(DebugLogText::instance().text().contains(
        QStringLiteral("Winsock connection closed, room made for another client")));
}

// While the answers nobody takes hold more than the limit, a page asked for
// waits, and is built once they are gone; a command is answered at once.
// (`GetParam()`: the waiting client shuts its sending side after its request.)
class HeldAnswers : public UnreadAnswer, public testing::WithParamInterface<bool> {};

TEST_P(HeldAnswers, PagesWaitWhileTooMuchIsHeld)
{
    server.setMaxHeldBytes(1024 * 1024);
    server.setFileAnswersFrom(std::numeric_limits<qint64>::max()); // the big answer held in memory
    ask(true);
    page(QStringLiteral("index.htm"), "I");
    QTcpSocket waiting;
    waiting.connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(waiting.waitForConnected(3000));
    waiting.write("GET /index.htm HTTP/1.1\r\n" + host() + "\r\n");
    ASSERT_TRUE(testing_support::waitUntil([&] { return waiting.bytesToWrite() == 0; }));
    if (GetParam()) {
        ASSERT_EQ(::shutdown(int(waiting.socketDescriptor()), SHUT_WR), 0);
    }
    ASSERT_TRUE(testing_support::waitUntil([&] {
        return DebugLogText::instance().text().count(QStringLiteral("Winsock data received...")) == 2;
    }));
    EXPECT_EQ(forms_test::get(port, "/REQUESTMSGSTATUS").bytes.left(19), "HTTP/1.1 200 OK\r\n\r\n");
    forms_test::pause(50);
    EXPECT_EQ(waiting.bytesAvailable(), 0) << "no page built while the big one is held";

    // A loaded machine may take several idle periods to let the big answer
    // go; only a failing run waits out the whole bound.
    for (int i = 0; i < 50 && server.heldBytes() > 0; ++i) {
        clock.advance(kLimitMs);
        testing_support::waitUntil([this] { return server.heldBytes() == 0; }, 3 * kLimitMs);
    }
    ASSERT_EQ(server.heldBytes(), 0);
    QByteArray reply;
    EXPECT_TRUE(testing_support::waitUntil(
        [&] {
            reply += waiting.readAll();
            return waiting.state() == QAbstractSocket::UnconnectedState;
        },
        10000));
    EXPECT_EQ(reply, "HTTP/1.1 200 OK\r\n\r\nI");
}

INSTANTIATE_TEST_SUITE_P(Clients, HeldAnswers, testing::Bool(), [](const testing::TestParamInfo<bool>& row) {
    return std::string(row.param ? "StoppedSendingWasDroppedUnanswered" : "KeepsSending");
});

// ---- start and the port setting -------------------------------------------------

TEST_F(FormsFixture, StartingTwiceKeepsTheListener)
{
    setting(QStringLiteral("ElectronicForms"), QStringLiteral("LocalPort"), QStringLiteral("0"));
    HttpServer server;
    ASSERT_EQ(server.start(), HttpServer::StartResult::Listening);
    const quint16 port = server.port();
    EXPECT_NE(port, 0) << "port 0 binds a port of the system's choice";
    EXPECT_EQ(server.address(), QHostAddress(QHostAddress::LocalHost));
    EXPECT_EQ(server.start(), HttpServer::StartResult::AlreadyListening);
    EXPECT_EQ(server.port(), port);
    EXPECT_EQ(Module1::gHttpServerProcessing->serverPort(), port);
}

TEST_F(FormsFixture, PortInUseIsReportedWithIpAndPort)
{
    QTcpServer other;
    ASSERT_TRUE(other.listen(QHostAddress::LocalHost, 0));
    const QString port = QString::number(other.serverPort());
    setting(QStringLiteral("ElectronicForms"), QStringLiteral("LocalPort"), port);
    HttpServer server;
    EXPECT_EQ(server.start(), HttpServer::StartResult::PortInUse);
    EXPECT_FALSE(server.isListening());
    ASSERT_EQ(Module1::gErrorQueue->Count(), 1);
    EXPECT_EQ(Module1::gErrorQueue->Dequeue().toString(),
              QStringLiteral("Declaration and catch reporting located in the Forms menu \r\n"
                             "is not supported as another program on this computer\r\n"
                             "has blocked access to IP address '127.0.0.1' port '")
                  + port
                  + QStringLiteral("'.\r\nFull declaration and catch reporting funtionality is only possible\r\n"
                                   "if the program blocking access is closed."));
}

TEST_F(FormsFixture, PrivilegedPortIsReportedAsBlocked)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may bind any port";
    setting(QStringLiteral("ElectronicForms"), QStringLiteral("LocalPort"), QStringLiteral("1"));
    HttpServer server;
    EXPECT_EQ(server.start(), HttpServer::StartResult::PortInUse);
    ASSERT_EQ(Module1::gErrorQueue->Count(), 1);
    EXPECT_TRUE(Module1::gErrorQueue->Dequeue().toString().contains(QStringLiteral("IP address '127.0.0.1' port '1'.")));
}

struct PortCase {
    const char* name;
    const char* setting; // nullptr: none stored
    const char* storedAfter;
};

class PortSetting : public FormsFixture, public testing::WithParamInterface<PortCase> {};

TEST_P(PortSetting, UnusableValuesBecomeEighty)
{
    if (GetParam().setting)
        setting(QStringLiteral("ElectronicForms"), QStringLiteral("LocalPort"), QString::fromLatin1(GetParam().setting));
    HttpServer server;
    const HttpServer::StartResult result = server.start();
    // Port 80 is for root only on most systems: then the box names it.
    if (result == HttpServer::StartResult::Listening) {
        EXPECT_EQ(server.port(), 80);
    } else {
        ASSERT_EQ(result, HttpServer::StartResult::PortInUse);
        EXPECT_TRUE(Module1::gErrorQueue->Dequeue().toString().contains(QStringLiteral("port '80'.")));
    }
    EXPECT_EQ(registry.store.value(QStringLiteral("ElectronicForms"), QStringLiteral("LocalPort"), QStringLiteral("-")),
              QString::fromLatin1(GetParam().storedAfter));
}

INSTANTIATE_TEST_SUITE_P(Values, PortSetting,
                         testing::Values(PortCase {"Missing", nullptr, "-"}, PortCase {"TooLarge", "70000", "80"},
                                         PortCase {"Negative", "-1", "80"}, PortCase {"NotANumber", "abc", "80"}),
                         [](const testing::TestParamInfo<PortCase>& row) { return std::string(row.param.name); });

TEST_F(FormsFixture, AddressThatIsNotAnIpDoesNotListen)
{
    setting(QStringLiteral("ElectronicForms"), QStringLiteral("LocalIP"), QStringLiteral("not an address"));
    setting(QStringLiteral("ElectronicForms"), QStringLiteral("LocalPort"), QStringLiteral("0"));
    HttpServer server;
    EXPECT_EQ(server.start(), HttpServer::StartResult::Failed);
    EXPECT_EQ(Module1::gErrorQueue->Count(), 0);
}

// ---- curl --------------------------------------------------------------------

TEST_F(ServerTest, CurlReadsPagesAndSendsWhileDisconnectedGetsNotConnected)
{
    const QString curl = QStandardPaths::findExecutable(QStringLiteral("curl"));
    if (curl.isEmpty())
        GTEST_SKIP() << "curl is not installed";
    page(QStringLiteral("index.htm"), "Forms");
    auto run = [&](const QStringList& args) {
        QProcess p;
        p.start(curl, args);
        testing_support::waitUntil([&] { return p.state() == QProcess::NotRunning; }, 10000);
        return p.readAllStandardOutput();
    };
    const QString base = QStringLiteral("http://127.0.0.1:%1").arg(port);
    EXPECT_EQ(run({QStringLiteral("-s"), base + QStringLiteral("/")}), "Forms");
    EXPECT_EQ(run({QStringLiteral("-s"), QStringLiteral("--data"), QStringLiteral("msgaddress=ops%40example.org&msgtext=cod"),
                   base + QStringLiteral("/TXMESSAGE")}),
              "<HTML><BODY>Error 1003: The transceiver is not connected. Please establish connection with transceiver "
              "before proceeding.</BODY></HTML>");
}

// ---- robustness -----------------------------------------------------------------

QByteArray mutate(QByteArray bytes, QRandomGenerator& random)
{
    const int edits = 1 + int(random.bounded(4));
    for (int i = 0; i < edits; ++i) {
        const qsizetype at = bytes.isEmpty() ? 0 : qsizetype(random.bounded(quint32(bytes.size())));
        switch (random.bounded(4)) {
        case 0:
            if (!bytes.isEmpty())
                bytes[at] = char(random.bounded(256));
            break;
        case 1:
            bytes.insert(at, char(random.bounded(256)));
            break;
        case 2:
            bytes.remove(at, 1 + qsizetype(random.bounded(8)));
            break;
        default:
            bytes.insert(at, QByteArray(int(random.bounded(40)), "%&=?/<.\r\n"[random.bounded(9)]));
            break;
        }
    }
    return bytes;
}

// ---- pages with a mailbox list ------------------------------------------------

class ListPageTest : public ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        QDir(data.path()).mkpath(QStringLiteral("Sent items"));
        Module1::gSentItemsDir = data.file(QStringLiteral("Sent items"));
        data.write(QStringLiteral("Sent items/OUT.IDX"),
                   "00010101.out;someone0@example.com;102;E-Mail 7 Bit;26-03-05;14:30; 1234;40000;Delivered;0;0;0;0;"
                   "05;03;14;30;Someone 0;;;Subject of message 0\r\n");
        page(QStringLiteral("list.htm"), "<h1>Sent</h1><%=REQUESTOUTBOX%>");
        page(QStringLiteral("index.htm"), "I");
    }
    QByteArray listRequest() const { return "GET /list.htm HTTP/1.1\r\n" + host() + "\r\n"; }
    QByteArray listResponse() const
    {
        return "HTTP/1.1 200 OK\r\n\r\n"
            + HttpServer::bodyBytes(Module1::gHttpServerProcessing->ProcessData(QString::fromLatin1(listRequest())));
    }
    // A client that sent its request and reads what comes back.
    std::unique_ptr<QTcpSocket> ask(const QByteArray& request) const
    {
        auto socket = std::make_unique<QTcpSocket>();
        socket->connectToHost(QHostAddress::LocalHost, port);
        EXPECT_TRUE(socket->waitForConnected(3000));
        socket->write(request);
        testing_support::waitUntil([&] { return socket->bytesToWrite() == 0; });
        return socket;
    }
    static int openDescriptors() { return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size()); }
};

// While two list pages wait to be built, another client is served, and
// each waiting client then gets its own page.
TEST_F(ListPageTest, PagesBeingBuiltLetOtherClientsBeServed)
{
    forms_test::PageThreadsHeld held;
    const auto first = ask(listRequest());
    ASSERT_TRUE(testing_support::waitUntil([this] { return server.connectionCount() == 1; }));
    const auto second = ask(listRequest());
    ASSERT_TRUE(testing_support::waitUntil([this] { return server.connectionCount() == 2; }));

    EXPECT_EQ(forms_test::get(port, "/").bytes, "HTTP/1.1 200 OK\r\n\r\nI");
    EXPECT_EQ(first->bytesAvailable(), 0);
    EXPECT_EQ(first->state(), QAbstractSocket::ConnectedState);

    held.release();
    QByteArray a;
    QByteArray b;
    ASSERT_TRUE(testing_support::waitUntil([&] {
        a += first->readAll();
        b += second->readAll();
        return first->state() == QAbstractSocket::UnconnectedState
            && second->state() == QAbstractSocket::UnconnectedState;
    }));
    EXPECT_TRUE(a.contains("ID=00010101.out>")) << a.constData();
    EXPECT_EQ(a, listResponse());
    EXPECT_EQ(b, listResponse());
}

// A client that resets its connection while its page waits is let go at once
// and its page never built; one that closes is answered into the void when
// its page is done. Neither leaves a connection or a descriptor behind.
TEST_F(ListPageTest, ClientGoneWhileItsPageIsBuiltLeavesNothingBehind)
{
    const int before = openDescriptors();
    forms_test::PageThreadsHeld held;
    {
        const auto resetting = ask(listRequest());
        const auto closing = ask(listRequest());
        ASSERT_TRUE(testing_support::waitUntil([this] { return server.connectionCount() == 2; }));
        // No lingering: the close resets the connection.
        const linger now {1, 0};
        ASSERT_EQ(::setsockopt(int(resetting->socketDescriptor()), SOL_SOCKET, SO_LINGER, &now, sizeof now), 0);
        resetting->abort();
        closing->close();
    }
    // A reset is noticed at once; the closed one may only have shut its
    // sending side, so it waits for its page.
    ASSERT_TRUE(testing_support::waitUntil([this] { return server.connectionCount() == 1; }));
    held.release();
    cHttpServerProcessing::pageThreads()->waitForDone();
    EXPECT_TRUE(testing_support::waitUntil([this] { return server.connectionCount() == 0; }));
    EXPECT_TRUE(testing_support::waitUntil([&] { return openDescriptors() <= before; })) << openDescriptors();
    EXPECT_EQ(forms_test::get(port, "/").bytes, "HTTP/1.1 200 OK\r\n\r\nI");
}

// A large page is read and filled on the page threads: while they are busy,
// a small page is served and the large one waits; it then comes as the
// window's thread would have filled it.
TEST_F(ListPageTest, LargePageWasFilledOnTheWindowsThread)
{
    QByteArray text;
    while (text.size() < 400 * 1024)
        text += "<p>catch <%=REQUESTPOSITION%> of <%=requestshipname%> on <%=REQUESTSERVERPORT%></p>\r\n";
    page(QStringLiteral("big.htm"), text);
    setting(QStringLiteral("Settings"), QStringLiteral("VesselName"), QStringLiteral("Aurora & Co"));
    const QByteArray request = "GET /big.htm HTTP/1.1\r\n" + host() + "\r\n";
    const QByteArray expected =
        HttpServer::response(Module1::gHttpServerProcessing->ProcessData(QString::fromLatin1(request)));
    ASSERT_TRUE(expected.contains("catch No position available of Aurora &amp; Co on " + QByteArray::number(port)));

    forms_test::PageThreadsHeld held;
    const auto big = ask(request);
    ASSERT_TRUE(testing_support::waitUntil([] {
        return DebugLogText::instance().text().contains(QStringLiteral("/big.htm"));
    }));
    EXPECT_EQ(forms_test::get(port, "/").bytes, "HTTP/1.1 200 OK\r\n\r\nI");
    EXPECT_EQ(big->bytesAvailable(), 0);
    held.release();
    QByteArray reply;
    ASSERT_TRUE(testing_support::waitUntil([&] {
        reply += big->readAll();
        return big->state() == QAbstractSocket::UnconnectedState;
    }));
    EXPECT_TRUE(reply == expected) << reply.size() << " bytes, " << expected.size() << " expected";
}

TEST_F(ServerTest, GeneratedAndMutatedRequestsNeitherCrashNorHang)
{
    // Cut requests end at the idle limit: keep it short so the run stays short.
    server.setIdleTimeoutMs(40);
    page(QStringLiteral("index.htm"), "<%=REQUESTOUTBOX 3 1 1%><%=REQUESTINBOX 2 1%><%=REQUESTPOSITION%>");
    const QList<QByteArray> seeds = {
        "GET / HTTP/1.1\r\n" + host() + "\r\n",
        "POST /TXMESSAGE HTTP/1.1\r\n" + host() + "Content-Length: 38\r\n\r\nmsgaddress=a%40b.c&msgformat=8-bit&x=1",
        "GET /REQUESTTXMSG?ID=26121401.out HTTP/1.1\r\n\r\n",
        "GET /REQUESTRXMSG?ID=2612141.in&ID=x HTTP/1.1\r\n\r\n",
        "GET /REQUESTMSGSTATUS?REF=26121401.out HTTP/1.1\r\nOrigin: http://127.0.0.1\r\n\r\n",
        "GET /sub/../index.htm?%zz HTTP/1.1\r\nContent-Length: 99999999999999999999\r\n\r\n",
    };
    QRandomGenerator random(20261214);
    for (int i = 0; i < 300; ++i) {
        const QByteArray request = i % 10 == 0 ? QByteArray::number(random.generate64(), 36).repeated(int(random.bounded(50)))
                                               : mutate(seeds[i % seeds.size()], random);
        // Also every request handed to the processing directly, framing aside.
        Module1::gHttpServerProcessing->ProcessData(QString::fromLatin1(request));
        const qsizetype cut = request.isEmpty() ? 0 : qsizetype(random.bounded(quint32(request.size())));
        const HttpReply reply = exchange(port, {request.left(cut), request.mid(cut)}, 0, 2000);
        ASSERT_TRUE(reply.closed) << "request " << i << " hangs: " << request.toPercentEncoding().constData();
    }
    page(QStringLiteral("index.htm"), "still here");
    EXPECT_EQ(forms_test::get(port, "/").bytes, "HTTP/1.1 200 OK\r\n\r\nstill here");
    EXPECT_TRUE(Module1::gCommandQueue.isEmpty());
}

} // namespace

namespace {

TEST_F(FormsFixture, ServerGoesWhileConnectionsAreOpen)
{
    QTcpSocket client;
    {
        HttpServer server;
        ASSERT_EQ(server.listenOn(QHostAddress::LocalHost, 0), HttpServer::StartResult::Listening);
        client.connectToHost(QHostAddress::LocalHost, server.port());
        ASSERT_TRUE(client.waitForConnected(3000));
        client.write("GET / HT");
        ASSERT_TRUE(testing_support::waitUntil([&] { return server.connectionCount() == 1; }));
    }
    EXPECT_TRUE(testing_support::waitUntil([&] { return client.state() == QAbstractSocket::UnconnectedState; }));
}

} // namespace
