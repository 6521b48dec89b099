#pragma once
// The master side of a pseudo-terminal: the program under test opens the
// slave device as its serial port.
#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QString>

class QSocketNotifier;
class QTimer;

namespace sim {

class Pty : public QObject {
    Q_OBJECT
public:
    explicit Pty(QObject* parent = nullptr);
    ~Pty() override;
    // Opens the pair; false and *error on failure.
    bool open(QString* error);
    // The slave device, e.g. /dev/pts/7.
    QString slavePath() const { return m_slavePath; }
    // Queues bytes for the program; they leave as fast as the line takes them.
    void send(const QByteArray& bytes);
    // Paced, both directions move at the speed set on the pseudo-terminal
    // (the program sets it when it opens the port), 10 bits a character, as
    // on a real serial line; otherwise bytes pass as fast as the kernel takes
    // them. Call before open().
    void setPaced(bool paced) { m_paced = paced; }
    // The speed set on the pseudo-terminal in bits per second (0 if unknown).
    int baud() const;

signals:
    void received(const QByteArray& bytes);

private:
    void readMaster();
    void flushOutput();
    void pace();

    int m_master = -1;
    // Our own handle on the slave: while it is open, the program may close and
    // reopen its port without the master seeing a hang-up.
    int m_slaveKeepAlive = -1;
    QString m_slavePath;
    QByteArray m_output;
    QSocketNotifier* m_readNotifier = nullptr;
    QSocketNotifier* m_writeNotifier = nullptr;

    // Paced line: characters each direction may still move, earned by the
    // time since the last pass; an idle direction earns nothing.
    bool m_paced = false;
    QTimer* m_paceTimer = nullptr;
    QElapsedTimer m_paceClock;
    qint64 m_lastPaceNs = 0;
    double m_inCredit = 0.0;
    bool m_inIdle = true; // the last read found less than the line could carry
    double m_outCredit = 0.0;
};

} // namespace sim
