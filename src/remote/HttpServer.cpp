#include "remote/HttpServer.h"

#include "core/DebugLogText.h"
#include "core/Definitions.h"
#include "core/MessageQueue.h"
#include "core/UsefullRoutines_Settings.h"
#include "platform/Clock.h"
#include "remote/HttpRequestFraming.h"
#include "remote/HttpRequestGuard.h"
#include "remote/cHttpServerProcessing.h"

#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <memory>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#endif

namespace {

const QString kSection = QStringLiteral("ElectronicForms");
const QString kDefaultIp = QStringLiteral("127.0.0.1");
const QString kDefaultPort = QStringLiteral("80");
constexpr int kListeningState = 2;

void trace(const QString& line)
{
    DebugLogText::instance().addLine(line);
}

QString setting(const QString& key, const QString& defaultValue)
{
    return UsefullRoutines::GetSettingEx(Definitions::gProductName, kSection, key, defaultValue);
}

// The port setting as the listener takes it; an unusable one becomes 80 and
// is stored so.
quint16 portFromSetting()
{
    const QString text = setting(QStringLiteral("LocalPort"), kDefaultPort);
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (ok && !std::isnan(value)) {
        const double port = std::nearbyint(value);
        if (port >= 0 && port <= 65535)
            return quint16(port);
    }
    UsefullRoutines::SaveSettingEx(Definitions::gProductName, kSection, QStringLiteral("LocalPort"), kDefaultPort);
    return 80;
}

// Winsock's state numbers for the states a Qt socket reports.
int winsockState(QAbstractSocket::SocketState state)
{
    switch (state) {
    case QAbstractSocket::UnconnectedState:
        return 0;
    case QAbstractSocket::HostLookupState:
        return 4;
    case QAbstractSocket::ConnectingState:
        return 6;
    case QAbstractSocket::ConnectedState:
        return 7;
    case QAbstractSocket::BoundState:
        return 1;
    case QAbstractSocket::ListeningState:
        return 2;
    case QAbstractSocket::ClosingState:
        return 8;
    }
    return 9;
}

} // namespace

HttpServer::HttpServer(QObject* parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
    , m_idleTimeoutMs(HttpLimits::kIdleTimeoutMs)
{
    connect(m_server, &QTcpServer::newConnection, this, &HttpServer::onNewConnection);
}

HttpServer::~HttpServer()
{
    // Open connections go with the listener; none of their handlers may run
    // while they are being destroyed.
    for (QTcpSocket* socket : m_server->findChildren<QTcpSocket*>())
        socket->disconnect();
}

QString HttpServer::stateName(int state)
{
    static const char* const kNames[] = {"Closed",          "Open",          "Listening",  "Connection pending",
                                         "Resolving host",  "Host resolved", "Connecting", "Connected",
                                         "Closing",         "Error"};
    if (state < 0 || state > 9)
        return QStringLiteral("Unknown");
    return QString::fromLatin1(kNames[state]);
}

QString HttpServer::portInUseText(const QString& ip, const QString& port)
{
    return QStringLiteral("Declaration and catch reporting located in the Forms menu \r\n"
                          "is not supported as another program on this computer\r\n"
                          "has blocked access to IP address '")
        + ip + QStringLiteral("' port '") + port
        + QStringLiteral("'.\r\n"
                         "Full declaration and catch reporting funtionality is only possible\r\n"
                         "if the program blocking access is closed.");
}

QByteArray HttpServer::bodyBytes(const QString& body)
{
    // Pages are read one byte per character, so nearly every body is Latin-1
    // throughout and goes as it is.
    const bool latin1 = std::all_of(body.cbegin(), body.cend(), [](QChar c) { return c.unicode() <= 0xFF; });
    if (latin1)
        return body.toLatin1();
    QByteArray out;
    out.reserve(body.size());
    for (const char32_t c : body.toUcs4()) {
        if (c <= 0xFF)
            out += char(c);
        else
            out += "&#" + QByteArray::number(uint(c)) + ';';
    }
    return out;
}

bool HttpServer::isListening() const
{
    return m_server->isListening();
}

quint16 HttpServer::port() const
{
    return m_server->isListening() ? m_server->serverPort() : 0;
}

QHostAddress HttpServer::address() const
{
    return m_server->serverAddress();
}

HttpServer::StartResult HttpServer::start()
{
    if (m_server->isListening())
        return StartResult::AlreadyListening;
    const quint16 port = portFromSetting();
    const QString ip = setting(QStringLiteral("LocalIP"), kDefaultIp);
    const StartResult result = listenOn(QHostAddress(ip.trimmed()), port);
    if (result == StartResult::PortInUse)
        Module1::QueueMessageBox(portInUseText(ip, QString::number(port)), QStringLiteral("Error '10048'"), 3);
    return result;
}

HttpServer::StartResult HttpServer::listenOn(const QHostAddress& address, quint16 port)
{
    if (m_server->isListening())
        return StartResult::AlreadyListening;
    m_server->close();
    if (address.isNull())
        return StartResult::Failed;
    if (!m_server->listen(address, port)) {
        // A port below 1024 is refused to an ordinary user: to the operator it
        // is as blocked as one another program holds.
        const QAbstractSocket::SocketError error = m_server->serverError();
        if (error == QAbstractSocket::AddressInUseError || error == QAbstractSocket::SocketAccessError)
            return StartResult::PortInUse;
        return StartResult::Failed;
    }
    Module1::gHttpServerProcessing->setServerPort(m_server->serverPort());
    return StartResult::Listening;
}

void HttpServer::onNewConnection()
{
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        trace(QStringLiteral("Winsock connection request..."));
        trace(QStringLiteral("Winsock state: ") + stateName(m_server->isListening() ? kListeningState : 0));
        serve(socket);
        trace(QStringLiteral("Winsock connection accepted"));
    }
}

namespace {

// After its response a connection stops sending (the client reads the end of
// the body) but reads on until the client closes: closing with unread bytes
// would reset the connection and could cost the client the response.
void shutdownSending(QTcpSocket* socket)
{
    socket->flush();
#ifdef Q_OS_UNIX
    ::shutdown(int(socket->socketDescriptor()), SHUT_WR);
#else
    socket->disconnectFromHost();
#endif
}

constexpr int kLingerMs = 2000;

} // namespace

void HttpServer::serve(QTcpSocket* socket)
{
    ++m_connections;
    // What the socket's handlers share about the one request.
    struct Connection {
        HttpRequestBuffer buffer;
        qint64 openedAtMs = 0; // monotonic
        bool checked = false;  // the header block passed the refusal checks
        bool isCommand = false;
        bool answered = false; // the response is written (or on its way)
        bool sent = false;     // all of it left and sending is shut down
        bool finished = false; // the connection is closed
    };
    auto c = std::make_shared<Connection>();
    c->openedAtMs = platform::clock().monotonicMs();
    auto* idle = new QTimer(socket);
    idle->setSingleShot(true);
    idle->setInterval(m_idleTimeoutMs);
    QPointer<HttpServer> self(this);

    // Ends the connection once; the socket goes with the event loop.
    auto finish = [socket, c, self](const QString& line) {
        if (c->finished)
            return;
        c->finished = true;
        if (!line.isEmpty())
            trace(line);
        if (self)
            --self->m_connections;
        socket->disconnect();
        socket->abort();
        socket->deleteLater();
    };
    auto respond = [socket, c, idle, self](const QByteArray& bytes) {
        c->answered = true;
        idle->stop();
        socket->write(bytes);
        if (self)
            emit self->answered();
        // Out now rather than at the event loop's next pass: the response
        // is whole, and the client waits for it.
        socket->flush();
    };

    connect(idle, &QTimer::timeout, socket, [finish, c] {
        finish(c->sent ? QString() : QStringLiteral("Winsock connection idle, closed"));
    });
    connect(socket, &QTcpSocket::readyRead, socket, [=] {
        const QByteArray bytes = socket->readAll();
        if (c->answered || c->finished)
            return; // read only to be drained
        trace(QStringLiteral("Winsock data received..."));
        idle->start();
        if (platform::clock().monotonicMs() - c->openedAtMs > HttpLimits::kRequestTimeoutMs) {
            trace(QStringLiteral("Winsock request too slow, refused"));
            respond("HTTP/1.1 408 Request Timeout\r\n\r\n");
            return;
        }
        const HttpRequestBuffer::State state = c->buffer.append(bytes);
        if (state == HttpRequestBuffer::State::TooLarge) {
            trace(QStringLiteral("Winsock request too large, refused"));
            respond("HTTP/1.1 413 Payload Too Large\r\n\r\n");
            return;
        }
        // What the header block decides is decided before a body is waited
        // for: a refused request's body is never read whole.
        if (!c->checked && c->buffer.headersComplete()) {
            c->checked = true;
            c->isCommand = cHttpServerProcessing::commandOf(cHttpServerProcessing::GetRequestPath(
                               QString::fromLatin1(c->buffer.headerBlock())))
                != cHttpServerProcessing::Command::None;
            const QString refusal = self ? HttpRequestGuard::refusalReason(c->buffer, c->isCommand, self->address(),
                                                                           self->port())
                                         : QStringLiteral("Server");
            if (!refusal.isEmpty()) {
                trace(QStringLiteral("Winsock request refused: ") + refusal);
                respond(HttpRequestGuard::refusalResponse(refusal));
                return;
            }
        }
        if (state != HttpRequestBuffer::State::Complete)
            return;
        const QString request = QString::fromLatin1(c->buffer.request());
        QString body = Module1::gHttpServerProcessing->ProcessData(request);
        if (body.isEmpty())
            body = QStringLiteral("No data in file");
        trace(QStringLiteral("Winsock response sent"));
        respond(QByteArray("HTTP/1.1 200 OK\r\n\r\n") + bodyBytes(body));
    });
    connect(socket, &QTcpSocket::bytesWritten, socket, [=](qint64 written) {
        trace(QStringLiteral("Sent: %1, Remaining: %2").arg(written).arg(socket->bytesToWrite()));
        if (c->answered && !c->sent && socket->bytesToWrite() == 0) {
            c->sent = true;
            shutdownSending(socket);
            trace(QStringLiteral("Winsock send complete and connection closed"));
            idle->start(kLingerMs);
        }
    });
    connect(socket, &QTcpSocket::disconnected, socket, [finish, c] {
        finish(c->sent ? QString() : QStringLiteral("Winsock connection closed"));
    });
    connect(socket, &QTcpSocket::errorOccurred, socket, [socket, c](QAbstractSocket::SocketError error) {
        // The peer closing is the end of a connection, not an error.
        if (error == QAbstractSocket::RemoteHostClosedError || c->sent)
            return;
        trace(QStringLiteral("Winsock error %1, %2, %3, oWinsock")
                  .arg(int(error))
                  .arg(socket->errorString())
                  .arg(winsockState(socket->state())));
    });
    idle->start();
    // Bytes may have come with the connection already.
    if (socket->bytesAvailable() > 0)
        QMetaObject::invokeMethod(socket, "readyRead", Qt::QueuedConnection);
}
