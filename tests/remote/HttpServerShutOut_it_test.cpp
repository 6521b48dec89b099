// A few clients that hold on to the forms server, each within its limits,
// must not shut the forms view out: over real connections on 127.0.0.1,
// with the program's clock advanced by hand.
#include "FormsFixture.h"
#include "FormsHttpClient.h"

#include "core/DebugLogText.h"
#include "remote/HttpAnswer.h"
#include "remote/HttpServer.h"

#include <QDir>

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

namespace {

using forms_test::FormsFixture;

constexpr qint64 kBigPage = 8 * 1024 * 1024;

class ShutOutTest : public FormsFixture {
protected:
    static constexpr int kLimitMs = 100;

    void SetUp() override
    {
        FormsFixture::SetUp();
        DebugLogText::instance().clear();
        ASSERT_EQ(server.listenOn(QHostAddress::LocalHost, 0), HttpServer::StartResult::Listening);
        port = server.port();
        server.setIdleTimeoutMs(kLimitMs);
        page(QStringLiteral("big.htm"), QByteArray(kBigPage, 'p'));
        page(QStringLiteral("index.htm"), "I");
    }
    void TearDown() override
    {
        for (const int fd : fds)
            ::close(fd);
        testing_support::waitUntil([this] { return server.connectionCount() == 0; }, 3000);
        FormsFixture::TearDown();
    }

    QByteArray host() const { return "Host: 127.0.0.1:" + QByteArray::number(port) + "\r\n"; }
    // A client that sends `bytes` and then neither sends nor reads; its
    // socket takes little of an answer on its own.
    int hold(const QByteArray& bytes)
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        const int small = 4096;
        ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(::send(fd, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL), bytes.size());
        fds.push_back(fd);
        return fd;
    }
    int askForTheBigPage() { return hold("GET /big.htm HTTP/1.1\r\n" + host() + "\r\n"); }
    static int count(const QString& line) { return int(DebugLogText::instance().text().count(line)); }
    // The client's system takes its first share of an answer over some real
    // moments (half a second on loopback); the program's clock stands still
    // meanwhile, so all of it counts as taken when the answer began.
    static void firstShareTaken() { forms_test::pause(700); }
    // The server has closed or reset the connection.
    static bool letGo(int fd)
    {
        tcp_info info {};
        socklen_t size = sizeof info;
        ::getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &size);
        return info.tcpi_state == TCP_CLOSE || info.tcpi_state == TCP_CLOSE_WAIT;
    }

    HttpServer server;
    quint16 port = 0;
    testing_support::FakeClock clock;
    std::vector<int> fds;
};

// Clients that take a large page slowly, or not at all, hold none of the
// memory that pages need: the page goes out from a file, and a small page
// asked for meanwhile is answered at once (five such clients of a 20 MiB
// page had every other page answered 503 for as long as they held on).
TEST_F(ShutOutTest, ClientsHoldingALargePageLeaveOtherPagesTheirMemory)
{
    server.setIdleTimeoutMs(100 * kLimitMs);
    // Windows of the rate so short that the server looks at what its clients
    // took every few real milliseconds.
    server.setMinTakeRate(64 * 1024, kLimitMs);
    server.setMaxHeldBytes(1024 * 1024);
    for (int i = 0; i < 3; ++i)
        askForTheBigPage();
    ASSERT_TRUE(testing_support::waitUntil([] { return count(QStringLiteral("Winsock response sent")) == 3; }, 10000));
    firstShareTaken();
    EXPECT_EQ(server.heldBytes(), 0);
    EXPECT_GE(HttpAnswer::bytesInFiles(), 3 * kBigPage);
    EXPECT_TRUE(QDir(data.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("answer")).isEmpty())
        << "the answers' files have no names";

    EXPECT_EQ(forms_test::get(port, "/index.htm").bytes, "HTTP/1.1 200 OK\r\n\r\nI");

    clock.advance(100 * kLimitMs + 1);
    EXPECT_TRUE(testing_support::waitUntil([this] { return server.connectionCount() == 0; }, 3000))
        << DebugLogText::instance().text().right(1500).toStdString();
    EXPECT_EQ(HttpAnswer::bytesInFiles(), 0) << "the files went with their connections";
}

// A client whose system takes a first share of its answer and which then
// reads nothing is let go at the idle limit, as one with a larger socket is,
// not cut off as a slow reader at the end of the first window of the rate.
TEST_F(ShutOutTest, NonReaderWithASmallSocketIsLeftToTheIdleLimit)
{
    server.setMinTakeRate(64 * 1024, kLimitMs / 4);
    askForTheBigPage();
    ASSERT_TRUE(testing_support::waitUntil([] { return count(QStringLiteral("Winsock response sent")) == 1; }, 10000));
    firstShareTaken();
    for (int window = 0; window < 3; ++window) {
        clock.advance(kLimitMs / 4);
        forms_test::pause(kLimitMs / 4);
    }
    EXPECT_EQ(server.connectionCount(), 1) << DebugLogText::instance().text().right(2000).toStdString();
    clock.advance(kLimitMs / 4 + 2);
    EXPECT_TRUE(testing_support::waitUntil([this] { return server.connectionCount() == 0; }, 2 * kLimitMs));
    const QString log = DebugLogText::instance().text();
    EXPECT_TRUE(log.contains(QStringLiteral("Winsock response not read, connection closed"))) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("read too slowly")));
}

// With every connection in use, a new client gets one: a client whose
// request is still arriving (a send's as well) goes first, the one silent
// the longest; a page being taken goes only when no request is arriving.
enum class Holder { HalfPage, HalfSend, UnreadPage };

struct RoomCase {
    const char* name;
    std::vector<Holder> holders; // in the order they came, each a moment after the one before
    int letGo;                   // the one let go for the new client
};

class RoomForANewClient : public ShutOutTest, public testing::WithParamInterface<RoomCase> {};

TEST_P(RoomForANewClient, GoesToTheRightClient)
{
    const RoomCase& c = GetParam();
    server.setIdleTimeoutMs(100 * kLimitMs);
    server.setMaxConnections(int(c.holders.size()));
    std::vector<int> held;
    int answers = 0;
    for (size_t i = 0; i < c.holders.size(); ++i) {
        switch (c.holders[i]) {
        case Holder::HalfPage:
            held.push_back(hold("GET /index.htm HTT"));
            break;
        case Holder::HalfSend:
            held.push_back(hold("POST /TXMESSAGE HTTP/1.1\r\n" + host() + "Content-Length: 40\r\n\r\nmsgaddress="));
            break;
        case Holder::UnreadPage:
            held.push_back(askForTheBigPage());
            ++answers;
            break;
        }
        ASSERT_TRUE(testing_support::waitUntil([&] {
            return count(QStringLiteral("Winsock data received...")) == int(i) + 1
                && count(QStringLiteral("Winsock response sent")) == answers;
        }, 10000));
        clock.advance(10);
    }
    ASSERT_EQ(server.connectionCount(), int(c.holders.size()));

    EXPECT_EQ(forms_test::get(port, "/REQUESTMSGSTATUS?REF=26121401.out").bytes,
              "HTTP/1.1 200 OK\r\n\r\n<HTML><BODY>Ref:26121401.out<br>Status:not found</BODY></HTML>");
    EXPECT_TRUE(testing_support::waitUntil([&] { return letGo(held[size_t(c.letGo)]); }));
    for (size_t i = 0; i < held.size(); ++i) {
        if (int(i) != c.letGo) {
            EXPECT_FALSE(letGo(held[i])) << "client " << i << " stays";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Clients, RoomForANewClient,
    testing::Values(RoomCase {"HalfSendGoesBeforeAPageBeingTaken",
                              {Holder::UnreadPage, Holder::HalfSend, Holder::UnreadPage}, 1},
                    RoomCase {"SilentLongestOfTheHalfRequests", {Holder::UnreadPage, Holder::HalfSend, Holder::HalfPage}, 1},
                    RoomCase {"HalfPageBeforeTheHalfSendThatCameLater",
                              {Holder::HalfPage, Holder::UnreadPage, Holder::HalfSend}, 0},
                    RoomCase {"EveryoneSendingHalfRequestsTheFirstGoes",
                              {Holder::HalfSend, Holder::HalfSend, Holder::HalfSend}, 0},
                    RoomCase {"NoRequestArrivingAPageBeingTakenGoes",
                              {Holder::UnreadPage, Holder::UnreadPage}, 0}),
    [](const testing::TestParamInfo<RoomCase>& row) { return std::string(row.param.name); });

} // namespace
