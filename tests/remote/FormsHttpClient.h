#pragma once
// A plain HTTP client for the forms server's tests: connects to 127.0.0.1
// (or another address),
// writes the request in the pieces given (with a pause between them, so they
// arrive as separate reads) and collects everything until the server closes.
#include "support/SimulatorProcess.h"

#include <QHostAddress>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

namespace forms_test {

struct HttpReply {
    QByteArray bytes;
    bool closed = false; // the server closed the connection
};

inline void pause(int ms)
{
    testing_support::waitUntil([] { return false; }, ms);
}

inline HttpReply exchangeAt(const QHostAddress& address, quint16 port, const QList<QByteArray>& pieces,
                            int pauseMs = 50, int timeoutMs = 5000)
{
    HttpReply reply;
    QTcpSocket socket;
    socket.connectToHost(address, port);
    if (!testing_support::waitUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; }, timeoutMs))
        return reply;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        socket.write(pieces[i]);
        testing_support::waitUntil([&] { return socket.bytesToWrite() == 0; }, timeoutMs);
        if (i + 1 < pieces.size() && pauseMs > 0)
            pause(pauseMs);
    }
    reply.closed = testing_support::waitUntil(
        [&] {
            reply.bytes += socket.readAll();
            return socket.state() == QAbstractSocket::UnconnectedState;
        },
        timeoutMs);
    reply.bytes += socket.readAll();
    return reply;
}

inline HttpReply exchange(quint16 port, const QList<QByteArray>& pieces, int pauseMs = 50, int timeoutMs = 5000)
{
    return exchangeAt(QHostAddress::LocalHost, port, pieces, pauseMs, timeoutMs);
}

// A GET of an address as a browser asks for it ("http://[::1]:8080/x.htm").
inline HttpReply getUrl(const QUrl& url)
{
    const QByteArray authority = url.authority(QUrl::FullyEncoded).toLatin1();
    return exchangeAt(QHostAddress(url.host()), quint16(url.port(80)),
                      {"GET " + url.path(QUrl::FullyEncoded).toLatin1() + " HTTP/1.1\r\nHost: " + authority + "\r\n\r\n"});
}

// Whether this machine has the IPv6 loopback address.
inline bool hasIPv6Loopback()
{
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHostIPv6, 0);
}

// A GET with the Host header a browser sends for the server.
inline HttpReply get(quint16 port, const QByteArray& target)
{
    return exchange(port, {"GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) + "\r\n\r\n"});
}

// A port nobody listens on right now.
inline quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

} // namespace forms_test
