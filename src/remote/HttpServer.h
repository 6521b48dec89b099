#pragma once
// The forms server's sockets: one listener on ElectronicForms "LocalIP" and
// "LocalPort", and one connection per client that reads one request (however
// many reads it arrives in), answers it once and closes. Every socket event
// leaves a "Winsock ..." line in the debug log.
//
// A connection is a plain socket watched by the window's event loop, not a
// QTcpSocket: pages are small and asked for one per connection, and the
// socket object's own set-up, buffering and deferred deletion cost more than
// the page. Finished connections are kept and reused for the next client.
// A page with a mailbox list, whose index may hold a million lines, and a
// large page are built off the window's thread
// (cHttpServerProcessing::ProcessRequest): its connection waits for it while
// the window serves everything else. A large answer goes out from a file
// of its own (HttpAnswer), so that a client taking it slowly holds no
// memory. Every wait has its limit: an answer the client takes nothing of
// for the idle limit, or takes too slowly, ends its connection; while the
// pages being built and the answers held in memory hold too much, further
// pages wait, and one that waits too long is answered 503; and with every
// connection in use a client whose request is still arriving, or else the
// page client idle the longest, makes room for a new one, so a send always
// gets through.
#include <QHostAddress>
#include <QObject>
#include <QString>

#include <QList>

class QSocketNotifier;
class QTcpServer;
class HttpConnection;

class HttpServer : public QObject {
    Q_OBJECT
public:
    enum class StartResult { Listening, AlreadyListening, PortInUse, Failed };

    explicit HttpServer(QObject* parent = nullptr);
    ~HttpServer() override;

    // Starts listening unless the listener already does, with the address and
    // port of the settings; a port setting that is not a number from 0 to
    // 65535 becomes "80" (stored back). A port that is taken, or one the
    // program may not use, is reported through the deferred message queue.
    StartResult start();
    // Listens on that address and port (the settings left alone, nothing
    // reported); for tools and tests that pick their own port.
    StartResult listenOn(const QHostAddress& address, quint16 port);

    bool isListening() const;
    // The port actually listened on (the setting's, or the one the system
    // chose for "0"); 0 while not listening.
    quint16 port() const;
    QHostAddress address() const;
    // How long a connection may stay silent (HttpLimits::kIdleTimeoutMs
    // unless a test needs it shorter).
    void setIdleTimeoutMs(int ms) { m_idleTimeoutMs = ms; }
    // An answer's client must take `bytes` of it (or the rest) in every
    // `windowMs` (HttpLimits::kMinTakenPerWindow and kTakeWindowMs unless a
    // test needs them otherwise).
    void setMinTakeRate(qint64 bytes, int windowMs)
    {
        m_minTakenPerWindow = bytes;
        m_takeWindowMs = windowMs;
    }
    // How long a page waits for room before it is answered 503
    // (HttpLimits::kPageWaitMs unless a test needs it shorter).
    void setPageWaitMs(int ms) { m_pageWaitMs = ms; }
    // The most connections open at once (kMaxConnections unless a test needs
    // fewer).
    void setMaxConnections(int count) { m_maxConnections = count; }
    // Connections open right now.
    int connectionCount() const { return m_connections; }
    // The bytes of pages being built and of answers in memory not yet taken
    // by their clients.
    qint64 heldBytes() const { return m_heldBytes; }
    // Answers from this size on go out from a file (kFileAnswerBytes unless
    // a test needs them kept in memory).
    void setFileAnswersFrom(qint64 bytes) { m_fileAnswersFrom = bytes; }
    static constexpr qint64 kFileAnswerBytes = 256 * 1024;
    // From this many held bytes on (kMaxHeldBytes unless a test needs it
    // lower) a page asked for is built only once pages or answers have gone.
    void setMaxHeldBytes(qint64 bytes) { m_maxHeldBytes = bytes; }
    static constexpr qint64 kMaxHeldBytes = 64 * 1024 * 1024;

    // The descriptors the server leaves to the rest of the program under a
    // limit of `limit` open files, and the most connections it keeps open
    // at once (see acceptPending()).
    static int descriptorReserve(int limit);
    static constexpr int kMaxConnections = 512;
    // The answer to a page that waited too long for room.
    static QByteArray busyResponse();

    // The address the listener binds for a "LocalIP" setting: "::" and an
    // empty setting listen on every IPv6 and IPv4 address alike; a null
    // address when the text is none.
    static QHostAddress listenAddress(const QString& setting);
    // The name of a socket state in the debug log.
    static QString stateName(int state);
    // The text of the port-in-use box.
    static QString portInUseText(const QString& ip, const QString& port);
    // A response body as bytes: Latin-1, other characters as numeric entities.
    static QByteArray bodyBytes(const QString& body);
    // The whole response with that body ("No data in file" for none).
    static QByteArray response(QString body);

signals:
    // A connection answered its request (or was refused) and is closing.
    void answered();

private:
    friend class HttpConnection;
    // Accepts the clients waiting, a few at a time.
    void acceptPending();
    // A client accepted (its non-blocking socket).
    void accept(int fd);
    // Posts an empty call now and then, so that the window's timers are not
    // held back by a steady stream of clients.
    void keepTimersTurn();
    // Builds the pages that waited while too much was held, as far as the
    // limit lets it.
    void resumeParked();
    // With every connection in use, the one let go for a new client: the
    // request still arriving that has shown no sign of life for the longest,
    // else such a page client; none when all are commands being answered.
    HttpConnection* clientToLetGo() const;
    // A connection is done; it waits for the next client.
    void release(HttpConnection* connection);
    // Accepting rests a moment (out of descriptors or memory, or the
    // reserve reached), then tries again.
    void restAccepting();

    QTcpServer* m_server;
    QSocketNotifier* m_acceptor = nullptr;
    // Finished connections, ready for reuse.
    QList<HttpConnection*> m_spare;
    int m_connections = 0;
    // Accepting waits for a connection to end (kMaxConnections are open).
    bool m_full = false;
    int m_idleTimeoutMs;
    qint64 m_minTakenPerWindow;
    int m_takeWindowMs;
    int m_pageWaitMs;
    int m_maxConnections = kMaxConnections;
    qint64 m_heldBytes = 0;
    qint64 m_maxHeldBytes = kMaxHeldBytes;
    qint64 m_fileAnswersFrom = kFileAnswerBytes;
    // Connections whose page waits for the held bytes to shrink, oldest first.
    QList<HttpConnection*> m_parked;
    bool m_resumePosted = false;
    bool m_turnPosted = false;
    qint64 m_turnPostedAtMs = 0;
};
