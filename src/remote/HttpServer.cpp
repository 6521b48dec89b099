#include "remote/HttpServer.h"

#include "core/CConfiguration.h"
#include "core/DebugLogText.h"
#include "core/Definitions.h"
#include "core/MessageQueue.h"
#include "core/UsefullRoutines_Settings.h"
#include "platform/Clock.h"
#include "platform/Descriptors.h"
#include "remote/HttpRequestFraming.h"
#include "remote/HttpRequestGuard.h"
#include "remote/cHttpServerProcessing.h"

#include <QBasicTimer>
#include <QFutureWatcher>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTimer>
#include <QTimerEvent>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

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

QHostAddress HttpServer::listenAddress(const QString& setting)
{
    const QString text = setting.trimmed();
    // "::" (and no address at all) means every address: Qt's "::" alone
    // would bind IPv6 only and refuse 127.0.0.1 and the PC's IPv4
    // addresses. Any is one socket for both (or IPv4 alone on a system
    // without IPv6).
    if (text.isEmpty())
        return QHostAddress(QHostAddress::Any);
    const QHostAddress address(text);
    if (address.isEqual(QHostAddress::AnyIPv6, QHostAddress::StrictConversion))
        return QHostAddress(QHostAddress::Any);
    return address;
}

HttpServer::HttpServer(QObject* parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
    , m_idleTimeoutMs(HttpLimits::kIdleTimeoutMs)
    , m_minTakenPerWindow(HttpLimits::kMinTakenPerWindow)
    , m_takeWindowMs(HttpLimits::kTakeWindowMs)
    , m_pageWaitMs(HttpLimits::kPageWaitMs)
{
}

HttpServer::~HttpServer()
{
    // Open connections go with the server (they are its children and close
    // their sockets); none of their handlers runs meanwhile.
    delete m_acceptor;
    m_spare.clear();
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

QByteArray HttpServer::response(QString body)
{
    if (body.isEmpty())
        body = QStringLiteral("No data in file");
    return QByteArray("HTTP/1.1 200 OK\r\n\r\n") + bodyBytes(body);
}

QByteArray HttpServer::busyResponse()
{
    return "HTTP/1.1 503 Service Unavailable\r\nRetry-After: " + QByteArray::number(HttpLimits::kRetryAfterSeconds)
        + "\r\n\r\nThe forms server is busy. Please try again in a few seconds.";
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
    const StartResult result = listenOn(listenAddress(ip), port);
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
    // The server accepts by itself (see acceptPending()); the listener's own
    // accepting stays paused.
    m_server->pauseAccepting();
    delete m_acceptor;
    m_acceptor = new QSocketNotifier(m_server->socketDescriptor(), QSocketNotifier::Read, this);
    connect(m_acceptor, &QSocketNotifier::activated, this, &HttpServer::acceptPending);
    Module1::gHttpServerProcessing->setServerPort(m_server->serverPort());
    return StartResult::Listening;
}

namespace {

// After its response a connection stops sending (the client reads the end of
// the body) but reads on until the client closes: closing with unread bytes
// would reset the connection and could cost the client the response.
constexpr int kLingerMs = 2000;
// What one pass reads at most before the event loop gets its turn again.
constexpr qsizetype kMaxReadPerPass = HttpLimits::kMaxRequestBytes + 65536;
constexpr qsizetype kFirstReadSize = 16384;
// Connections kept for reuse; more than this many finished at once go.
constexpr qsizetype kMaxSpare = 32;
constexpr int kAcceptsPerPass = 8;
constexpr qint64 kAcceptPassMs = 5;
constexpr qint64 kTimersTurnMs = 4;
// How long accepting rests when the process is out of descriptors or memory.
constexpr int kAcceptRetryMs = 250;
// Pages and responses from this size on are let go on the page threads.
constexpr qsizetype kLetGoOffThreadBytes = 1024 * 1024;
// The least the reserve of descriptors is, under any limit.
constexpr int kMinDescriptorReserve = 32;

// Gives a page or a response back to the allocator on the page threads. A
// buffer of many megabytes made on a page thread goes back to that thread's
// part of the heap, whose lock that thread may hold at the time; on a busy
// machine the window's thread would wait for it (up to half a second seen
// with 20 clients). Small ones go at once.
void letGoOffThread(QByteArray bytes)
{
    if (bytes.size() < kLetGoOffThreadBytes || !bytes.isDetached())
        return;
    cHttpServerProcessing::pageThreads()->start([held = std::move(bytes)]() mutable { held = QByteArray(); }, 1);
}

} // namespace

// One client: its socket, the request as it arrives and the response as it
// leaves. Lives on the window's thread; reused for the next client once done.
class HttpConnection final : public QObject {
public:
    explicit HttpConnection(HttpServer* server)
        : QObject(server)
        , m_server(server)
        , m_read(QSocketNotifier::Read)
        , m_write(QSocketNotifier::Write)
    {
        QObject::connect(&m_read, &QSocketNotifier::activated, this, [this] { readable(); });
        QObject::connect(&m_write, &QSocketNotifier::activated, this, [this] {
            DebugLogText::Burst burst;
            writeSome();
        });
    }
    ~HttpConnection() override
    {
        // The server may be going (its members before its children): this
        // client's count is not given back.
        m_held = 0;
        if (m_page) {
            m_page->disconnect(this);
            m_page->future().cancel();
        }
        m_read.setEnabled(false);
        m_write.setEnabled(false);
        if (m_fd >= 0)
            ::close(m_fd);
    }

    // Takes over an accepted socket (non-blocking already).
    void open(int fd)
    {
        m_fd = fd;
        m_buffer = HttpRequestBuffer();
        m_out = HttpAnswer();
        m_outSent = 0;
        if (m_in.size() > 4 * kFirstReadSize)
            m_in = QByteArray();
        m_openedAtMs = platform::clock().monotonicMs();
        m_checked = false;
        m_isCommand = false;
        m_answered = false;
        m_sent = false;
        m_peerClosed = false;
        m_parked = false;
        dropPage();
        m_read.setSocket(fd);
        m_write.setSocket(fd);
        m_read.setEnabled(true);
        waitAtMost(m_server->m_idleTimeoutMs);
    }

    // Reads what the client has sent (a request may come with its
    // connection, so this runs once at the start as well).
    void readable()
    {
        if (m_fd < 0)
            return;
        DebugLogText::Burst burst;
        qsizetype used = 0;
        bool ended = false;
        bool reset = false;
        int error = 0;
        for (;;) {
            if (m_in.size() - used < 4096)
                m_in.resize(std::max(m_in.size() * 2, kFirstReadSize));
            const qsizetype room = m_in.size() - used;
            const ssize_t n = ::recv(m_fd, m_in.data() + used, size_t(room), 0);
            if (n > 0) {
                used += n;
                // A short read took everything there was.
                if (n < room || used >= kMaxReadPerPass)
                    break;
                continue;
            }
            if (n == 0 || errno == ECONNRESET) {
                ended = true;
                reset = n != 0;
                break;
            }
            if (errno == EINTR)
                continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK)
                error = errno;
            break;
        }
        if (used > 0) {
            received(QByteArray::fromRawData(m_in.constData(), used));
            m_server->keepTimersTurn();
            if (m_fd < 0)
                return;
        }
        if (error != 0) {
            if (!m_sent)
                traceError(error);
            finish(m_sent ? QString() : QStringLiteral("Winsock connection closed"));
        } else if (ended) {
            // A response still on its way (or still being built, or waiting
            // to be) is sent to its end first: the client may have closed
            // only its sending side. A client that reset the connection is
            // gone: its page is dropped.
            if ((m_answered && !m_sent) || ((m_page || m_parked) && !reset)) {
                m_peerClosed = true;
                m_read.setEnabled(false);
                return;
            }
            finish(m_sent ? QString() : QStringLiteral("Winsock connection closed"));
        }
    }

protected:
    void timerEvent(QTimerEvent* event) override
    {
        if (event->timerId() != m_idle.timerId())
            return QObject::timerEvent(event);
        // The timer only wakes the connection; the clock tells whether the
        // limit has passed since the last sign of life.
        const qint64 now = platform::clock().monotonicMs();
        if (now < m_idleSinceMs)
            m_idleSinceMs = now; // another clock: count from now
        if (m_parked) {
            waitedForRoom(now);
            return;
        }
        if (m_answered) {
            // The client reading its answer shows as the bytes not yet
            // taken (ours and those in the system's send queue) growing
            // fewer; our own writes move bytes without its doing anything.
            // The client's own socket takes a first share of the answer
            // unread, in the moments after the answer starts: looked at
            // often, that share moves the start of the idle limit by a
            // moment only, not by a whole limit.
            const qint64 left = bytesNotTaken();
            if (left < m_leftAtCheck) {
                m_leftAtCheck = left;
                m_idleSinceMs = now;
            }
            if (m_sent && left == 0) {
                // All of it is with the client: only the linger is left.
                if (now - m_sentAtMs >= kLingerMs) {
                    DebugLogText::Burst burst;
                    finish(QString());
                    return;
                }
                m_idle.start(int(std::clamp<qint64>(kLingerMs - (now - m_sentAtMs), 1, lookStepMs())), this);
                return;
            }
            if (now < m_windowStartMs)
                m_windowStartMs = now;
            if (left > 0 && now - m_windowStartMs >= m_server->m_takeWindowMs) {
                // A window in which the client took nothing at all is the
                // idle limit's to judge. So is the first: what the client's
                // system took in it, unread, is no rate of reading (a small
                // receive buffer took less than the least rate, and a
                // client that read nothing was cut off as slow long before
                // the idle limit).
                const qint64 taken = m_leftAtWindow - left;
                const bool judged = !m_firstWindow;
                m_firstWindow = false;
                if (judged && taken > 0 && taken < std::min(m_server->m_minTakenPerWindow, m_leftAtWindow)) {
                    DebugLogText::Burst burst;
                    finish(QStringLiteral("Winsock response read too slowly, connection closed"), Close::Reset);
                    return;
                }
                m_windowStartMs = now;
                m_leftAtWindow = left;
            }
        }
        const qint64 waited = now - m_idleSinceMs;
        if (waited < m_idleLimitMs) {
            qint64 next = m_idleLimitMs - waited;
            if (m_answered)
                next = std::min(next, lookStepMs());
            m_idle.start(int(std::max<qint64>(next, 1)), this);
            return;
        }
        m_idle.stop();
        DebugLogText::Burst burst;
        if (m_answered) {
            // A client that reads nothing of its answer would hold the
            // answer's bytes here and in the system's buffers for ever: the
            // connection is reset, which lets both go at once.
            finish(QStringLiteral("Winsock response not read, connection closed"), Close::Reset);
        } else {
            finish(QStringLiteral("Winsock connection idle, closed"));
        }
    }

private:
    void received(const QByteArray& bytes)
    {
        if (m_answered || m_page || m_parked)
            return; // read only to be drained
        trace(QStringLiteral("Winsock data received..."));
        stillAlive();
        if (platform::clock().monotonicMs() - m_openedAtMs > HttpLimits::kRequestTimeoutMs) {
            trace(QStringLiteral("Winsock request too slow, refused"));
            respond(QByteArray("HTTP/1.1 408 Request Timeout\r\n\r\n"));
            return;
        }
        const HttpRequestBuffer::State state = m_buffer.append(bytes);
        if (state == HttpRequestBuffer::State::TooLarge) {
            trace(QStringLiteral("Winsock request too large, refused"));
            respond(QByteArray("HTTP/1.1 413 Payload Too Large\r\n\r\n"));
            return;
        }
        // What the header block decides is decided before a body is waited
        // for: a refused request's body is never read whole.
        if (!m_checked && m_buffer.headersComplete()) {
            m_checked = true;
            m_isCommand = cHttpServerProcessing::commandOf(cHttpServerProcessing::GetRequestPath(
                              QString::fromLatin1(m_buffer.headerBlock())))
                != cHttpServerProcessing::Command::None;
            const QString refusal =
                HttpRequestGuard::refusalReason(m_buffer, m_isCommand, m_server->address(), m_server->port());
            if (!refusal.isEmpty()) {
                trace(QStringLiteral("Winsock request refused: ") + refusal);
                respond(HttpRequestGuard::refusalResponse(refusal));
                return;
            }
        }
        if (state != HttpRequestBuffer::State::Complete)
            return;
        // While the answers that clients have not taken yet hold too much,
        // no page is built: it waits until answers have gone out or their
        // connections have been let go, for the page wait at most, and is
        // then told that the server is busy. A command (a send) is never
        // held back.
        if (!m_isCommand && m_server->m_heldBytes >= m_server->m_maxHeldBytes) {
            m_parked = true;
            m_parkedAtMs = platform::clock().monotonicMs();
            m_idle.start(m_server->m_pageWaitMs, this);
            m_server->m_parked.append(this);
            return;
        }
        build();
    }

    // A page waiting for room that has waited its limit is answered that
    // the server is busy.
    void waitedForRoom(qint64 now)
    {
        if (now < m_parkedAtMs)
            m_parkedAtMs = now;
        const qint64 waited = now - m_parkedAtMs;
        if (waited < m_server->m_pageWaitMs) {
            m_idle.start(int(std::max<qint64>(m_server->m_pageWaitMs - waited, 1)), this);
            return;
        }
        m_parked = false;
        m_server->m_parked.removeOne(this);
        DebugLogText::Burst burst;
        trace(QStringLiteral("Winsock server busy, page refused"));
        respond(HttpServer::busyResponse());
    }

    // How often a connection whose answer goes out looks at what its client
    // has taken: the idle limit then counts from a moment after the last
    // piece taken, at most a second after it.
    qint64 lookStepMs() const
    {
        return std::clamp<qint64>(std::min<qint64>(m_idleLimitMs, m_server->m_takeWindowMs) / 10, 1, 1000);
    }

public:
    // Builds the answer to the whole request that waited for room.
    void resume()
    {
        m_parked = false;
        m_idle.stop();
        DebugLogText::Burst burst;
        build();
        m_server->keepTimersTurn();
    }

    // A page client, not a command (a connection whose request has not
    // shown what it asks counts as one).
    bool isPageClient() const { return m_fd >= 0 && !m_isCommand; }
    // Its request has not come whole yet (a send's included).
    bool requestUnfinished() const { return m_fd >= 0 && !m_answered && !m_page && !m_parked; }
    // Monotonic: the last sign of life (a request's bytes, a piece of the
    // answer taken).
    qint64 lastSignOfLifeMs() const { return m_idleSinceMs; }
    // Let go so that a new client gets a connection.
    void makeRoom()
    {
        DebugLogText::Burst burst;
        finish(QStringLiteral("Winsock connection closed, room made for another client"),
               m_answered ? Close::Reset : Close::Orderly);
    }

private:
    void build()
    {
        const QString request = QString::fromLatin1(m_buffer.request());
        qint64 pageBytes = 0;
        // A large answer goes to a file of the data folder as it is made: a
        // client that takes it slowly, or not at all, holds no memory for it.
        const QString folder = Module1::gConfiguration->DataPath;
        const qint64 fileFrom = m_server->m_fileAnswersFrom;
        // Below the connections' ceiling, as a client's descriptor is.
        const int limit = platform::descriptorLimit();
        const int ceiling = limit - HttpServer::descriptorReserve(limit);
        QFuture<HttpAnswer> page = Module1::gHttpServerProcessing->ProcessRequest(
            request,
            [folder, fileFrom, ceiling](QString body) {
                return HttpAnswer::keptSmall(HttpServer::response(std::move(body)), folder, fileFrom, ceiling);
            },
            &pageBytes);
        if (page.isFinished()) {
            trace(QStringLiteral("Winsock response sent"));
            respond(page.resultCount() > 0 ? page.takeResult() : HttpServer::response(QString()));
            return;
        }
        // A page with a mailbox list, or a large one, is built on the page
        // threads; the client waits for it without an idle limit, and the
        // window serves other clients meanwhile. The page comes back as a
        // queued call.
        m_idle.stop();
        hold(pageBytes);
        m_page = new QFutureWatcher<HttpAnswer>(this);
        QFutureWatcher<HttpAnswer>* const watcher = m_page;
        QObject::connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
            watcher->deleteLater();
            if (watcher != m_page)
                return;
            m_page = nullptr;
            // Taken out, not copied: the future keeps no share of it.
            QFuture<HttpAnswer> built = watcher->future();
            HttpAnswer answer = built.resultCount() > 0 ? built.takeResult() : HttpServer::response(QString());
            hold(0);
            trace(QStringLiteral("Winsock response sent"));
            respond(std::move(answer));
        });
        watcher->setFuture(page);
    }

    // A page still being built for a client that went away is not built
    // (when it has not begun) and its result, when it comes, is let go.
    void dropPage()
    {
        if (!m_page)
            return;
        m_page->disconnect(this);
        m_page->future().cancel();
        m_page->deleteLater();
        m_page = nullptr;
        hold(0);
    }

    // The response goes out now rather than at the event loop's next pass:
    // it is whole, and the client waits for it.
    void respond(HttpAnswer answer)
    {
        m_answered = true;
        // An answer in a file holds no memory.
        hold(answer.inFile() ? 0 : answer.size());
        m_out = std::move(answer);
        m_outSent = 0;
        emit m_server->answered();
        // The answer must be taken within the idle limit as a request must
        // come: each piece the client takes starts the limit again.
        waitAtMost(m_server->m_idleTimeoutMs);
        m_leftAtCheck = m_out.size();
        writeSome();
        if (m_fd >= 0 && !m_sent)
            m_leftAtCheck = bytesNotTaken();
        m_windowStartMs = platform::clock().monotonicMs();
        m_leftAtWindow = m_leftAtCheck;
        m_firstWindow = true;
        // Looked at often from now on (see lookStepMs()).
        if (m_fd >= 0 && !m_sent)
            m_idle.start(int(lookStepMs()), this);
    }

    // Sends what the socket takes now; the rest when it can take more.
    void writeSome()
    {
        if (m_fd < 0 || !m_answered || m_sent)
            return;
        while (m_outSent < m_out.size()) {
            const ssize_t n = sendMore();
            if (n > 0) {
                m_outSent += n;
                trace(QStringLiteral("Sent: %1, Remaining: %2").arg(qint64(n)).arg(m_out.size() - m_outSent));
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n == 0 || errno == EAGAIN || errno == EWOULDBLOCK) {
                m_write.setEnabled(true);
                return;
            }
            // The client going away is the end of a connection, not an error.
            if (errno != EPIPE && errno != ECONNRESET)
                traceError(errno);
            finish(QStringLiteral("Winsock connection closed"));
            return;
        }
        m_write.setEnabled(false);
        letGoOffThread(m_out.release());
        m_outSent = 0;
        hold(0);
        m_sent = true;
        m_sentAtMs = platform::clock().monotonicMs();
        ::shutdown(m_fd, SHUT_WR);
        trace(QStringLiteral("Winsock send complete and connection closed"));
        if (m_peerClosed) {
            finish(QString());
            return;
        }
        // The client may still be taking the end of the answer from the
        // system's send queue: the connection stays while it does, and for
        // the linger after.
        m_idle.start(int(std::min<qint64>(kLingerMs, lookStepMs())), this);
    }

    // Hands the socket what it takes now of the rest of the answer, from
    // memory or from the answer's file. A file's piece goes through a buffer
    // all connections share (they run on one thread), not sendfile(), which
    // cannot be kept from raising SIGPIPE at a client gone away; what the
    // socket did not take is read again next time.
    ssize_t sendMore()
    {
        const qint64 left = m_out.size() - m_outSent;
        if (!m_out.inFile())
            return ::send(m_fd, m_out.bytes().constData() + m_outSent, size_t(left), MSG_NOSIGNAL);
        static char piece[256 * 1024];
        const ssize_t read = ::pread(m_out.fd(), piece, size_t(std::min<qint64>(left, qint64(sizeof piece))),
                                     off_t(m_outSent));
        if (read <= 0) {
            if (read == 0)
                errno = EIO; // the file is shorter than written: nothing more to send
            return -1;
        }
        return ::send(m_fd, piece, size_t(read), MSG_NOSIGNAL);
    }

    // The answer's bytes the client has not taken: those still here and
    // those in the system's send queue.
    qint64 bytesNotTaken() const
    {
        int queued = 0;
        if (m_fd < 0 || ::ioctl(m_fd, SIOCOUTQ, &queued) != 0)
            queued = 0;
        return qint64(m_out.size() - m_outSent) + queued;
    }

    void traceError(int error)
    {
        trace(QStringLiteral("Winsock error %1, %2, %3, oWinsock")
                  .arg(int(QAbstractSocket::NetworkError))
                  .arg(QString::fromLocal8Bit(std::strerror(error)))
                  .arg(winsockState(QAbstractSocket::ConnectedState)));
    }

    // What this client's page or answer takes now, counted against the
    // server's limit; when it is less than before, pages that waited for
    // room may be built.
    void hold(qint64 bytes)
    {
        const qint64 before = m_held;
        m_server->m_heldBytes += bytes - before;
        m_held = bytes;
        if (bytes < before)
            m_server->resumeParked();
    }

    // The connection ends when nothing happens on it for `limitMs` from now.
    void waitAtMost(int limitMs)
    {
        m_idleLimitMs = limitMs;
        m_idleSinceMs = platform::clock().monotonicMs();
        m_idle.start(limitMs, this);
    }
    // Something happened: the limit counts from now (the timer, once it
    // fires, sees it).
    void stillAlive() { m_idleSinceMs = platform::clock().monotonicMs(); }

    enum class Close { Orderly, Reset };

    // Ends the connection once and gives it back to the server, with none of
    // this client's bytes kept.
    void finish(const QString& line, Close how = Close::Orderly)
    {
        if (m_fd < 0)
            return;
        if (!line.isEmpty())
            trace(line);
        m_read.setEnabled(false);
        m_write.setEnabled(false);
        m_idle.stop();
        dropPage();
        if (how == Close::Reset) {
            const linger now {1, 0};
            ::setsockopt(m_fd, SOL_SOCKET, SO_LINGER, &now, sizeof now);
        }
        ::close(m_fd);
        m_fd = -1;
        letGoOffThread(m_out.release());
        m_outSent = 0;
        hold(0);
        if (m_parked)
            m_server->m_parked.removeOne(this);
        m_parked = false;
        m_buffer = HttpRequestBuffer();
        if (m_in.size() > 4 * kFirstReadSize)
            m_in = QByteArray();
        m_server->release(this);
    }

    HttpServer* m_server;
    int m_fd = -1;
    QSocketNotifier m_read;
    QSocketNotifier m_write;
    QBasicTimer m_idle;
    qint64 m_idleSinceMs = 0; // monotonic: the last sign of life
    qint64 m_leftAtCheck = 0; // bytesNotTaken() when last looked at
    qint64 m_sentAtMs = 0;    // monotonic: the whole answer went to the system
    qint64 m_windowStartMs = 0; // monotonic: the start of the present window of the take rate
    qint64 m_leftAtWindow = 0;  // bytesNotTaken() at that start
    qint64 m_parkedAtMs = 0;    // monotonic: the page began to wait for room
    int m_idleLimitMs = 0;
    HttpRequestBuffer m_buffer;
    QByteArray m_in;     // what one pass read
    HttpAnswer m_out;    // the response
    QFutureWatcher<HttpAnswer>* m_page = nullptr; // the response being built (a child)
    qsizetype m_outSent = 0;
    qint64 m_held = 0; // the page's or answer's bytes counted in the server's m_heldBytes
    qint64 m_openedAtMs = 0; // monotonic
    bool m_checked = false;  // the header block passed the refusal checks
    bool m_isCommand = false;
    bool m_answered = false;   // the response is written (or on its way)
    bool m_sent = false;       // all of it left and sending is shut down
    bool m_peerClosed = false; // the client stopped sending before the response was out
    bool m_parked = false;     // the request waits for the answers held to shrink
    bool m_firstWindow = false; // the take rate's window in which the answer began
};

int HttpServer::descriptorReserve(int limit)
{
    return std::max(kMinDescriptorReserve, limit / 4);
}

void HttpServer::acceptPending()
{
    // Clients must never take the descriptors the rest of the program needs
    // (a message arriving needs files; a window, a sound or a thread needs
    // more; and a thread started without one ends the program). The system
    // gives every new descriptor the lowest number free, so a client whose
    // descriptor comes at or above `ceiling` means that every number below
    // it is taken; it is closed at once and accepting rests. Then the
    // connections of this server, all below the ceiling, leave the program
    // at least `reserve` descriptors beyond those it holds below it, however
    // many clients come and go. Counting the open descriptors would cost a
    // pass over all of them at every client; this costs nothing. The count
    // of connections is capped as well: a raised limit would otherwise let
    // hundreds of thousands of idle clients fill memory and slow every pass
    // of the event loop.
    const int limit = platform::descriptorLimit();
    const int ceiling = limit - descriptorReserve(limit);
    // A few clients per pass: each is served at once when its request came
    // with it, and the window's other events must get their turn between. A
    // client whose page took long (a long sent-items list) is the pass's last.
    const qint64 passStartMs = platform::clock().monotonicMs();
    for (int i = 0; i < kAcceptsPerPass; ++i) {
        if (i > 0 && platform::clock().monotonicMs() - passStartMs >= kAcceptPassMs)
            break;
        // With every connection in use, one is let go for the new client:
        // clients that hold on (sending their requests slowly, or reading
        // their answers so, each within its limits) must not keep a send or
        // the forms view out. Only when every connection is a command being
        // answered do the waiting clients stay in the listener's queue until
        // one ends.
        HttpConnection* room = nullptr;
        if (m_connections >= m_maxConnections) {
            room = clientToLetGo();
            if (!room) {
                m_full = true;
                m_acceptor->setEnabled(false);
                break;
            }
        }
        const int fd = ::accept4(int(m_server->socketDescriptor()), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd >= 0 && fd >= ceiling) {
            ::close(fd);
            trace(QStringLiteral("Winsock connection refused, descriptors kept for the program"));
            restAccepting();
            break;
        }
        if (fd >= 0) {
            if (room)
                room->makeRoom();
            accept(fd);
            continue;
        }
        if (errno == EINTR || errno == ECONNABORTED || errno == EPROTO)
            continue;
        // Nothing waiting; or the process is out of descriptors or memory.
        // Then the waiting client would wake this at once again and again, so
        // accepting rests a moment and tries again: a server that stopped for
        // good would leave the forms unanswered until the program restarts.
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            restAccepting();
        break;
    }
    keepTimersTurn();
}

HttpConnection* HttpServer::clientToLetGo() const
{
    // A request still arriving is let go first, a send's as well: a request
    // comes whole with its connection, or in moments, from every client
    // that means it, and a half-sent send has been given nothing yet. Then
    // a page client; never a send or a status command whose answer is on
    // its way.
    HttpConnection* unfinished = nullptr;
    HttpConnection* page = nullptr;
    for (QObject* child : children()) {
        auto* connection = dynamic_cast<HttpConnection*>(child);
        if (!connection)
            continue;
        const auto idler = [connection](const HttpConnection* than) {
            return !than || connection->lastSignOfLifeMs() < than->lastSignOfLifeMs();
        };
        if (connection->requestUnfinished()) {
            if (idler(unfinished))
                unfinished = connection;
        } else if (connection->isPageClient() && idler(page)) {
            page = connection;
        }
    }
    return unfinished ? unfinished : page;
}

void HttpServer::restAccepting()
{
    m_acceptor->setEnabled(false);
    QTimer::singleShot(kAcceptRetryMs, m_acceptor, [this] {
        if (!m_full)
            m_acceptor->setEnabled(true);
    });
}

void HttpServer::keepTimersTurn()
{
    // The window's event loop lets its timers wait behind sockets that are
    // ready for as long as nothing is posted to it; a steady stream of
    // clients (who post nothing) would hold back the window's own timers. An
    // empty call posted now and then gives them their turn.
    if (m_turnPosted)
        return;
    const qint64 now = platform::clock().monotonicMs();
    if (now - m_turnPostedAtMs < kTimersTurnMs && now >= m_turnPostedAtMs)
        return;
    m_turnPosted = true;
    m_turnPostedAtMs = now;
    QMetaObject::invokeMethod(this, [this] { m_turnPosted = false; }, Qt::QueuedConnection);
}

void HttpServer::accept(int fd)
{
    DebugLogText::Burst burst;
    trace(QStringLiteral("Winsock connection request..."));
    trace(QStringLiteral("Winsock state: ") + stateName(m_server->isListening() ? kListeningState : 0));
    HttpConnection* connection = m_spare.isEmpty() ? new HttpConnection(this) : m_spare.takeLast();
    ++m_connections;
    connection->open(fd);
    trace(QStringLiteral("Winsock connection accepted"));
    connection->readable();
}

void HttpServer::resumeParked()
{
    // Later, from the event loop: this runs inside another connection's
    // handler, which must not meet a page built meanwhile.
    if (m_resumePosted || m_parked.isEmpty())
        return;
    m_resumePosted = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_resumePosted = false;
            // One page per pass of the event loop, as one client's is.
            if (!m_parked.isEmpty() && m_heldBytes < m_maxHeldBytes) {
                m_parked.takeFirst()->resume();
                resumeParked();
            }
        },
        Qt::QueuedConnection);
}

void HttpServer::release(HttpConnection* connection)
{
    --m_connections;
    if (m_full && m_acceptor) {
        m_full = false;
        m_acceptor->setEnabled(true);
    }
    if (m_spare.size() < kMaxSpare)
        m_spare.append(connection);
    else
        connection->deleteLater();
}
