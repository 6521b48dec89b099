#pragma once
// The master side of a pseudo-terminal: the program under test opens the
// slave device as its serial port.
#include <QByteArray>
#include <QObject>
#include <QString>

class QSocketNotifier;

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

signals:
    void received(const QByteArray& bytes);

private:
    void readMaster();
    void flushOutput();

    int m_master = -1;
    // Our own handle on the slave: while it is open, the program may close and
    // reopen its port without the master seeing a hang-up.
    int m_slaveKeepAlive = -1;
    QString m_slavePath;
    QByteArray m_output;
    QSocketNotifier* m_readNotifier = nullptr;
    QSocketNotifier* m_writeNotifier = nullptr;
};

} // namespace sim
