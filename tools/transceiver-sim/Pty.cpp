#include "Pty.h"

#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace sim {

Pty::Pty(QObject* parent)
    : QObject(parent)
{
}

Pty::~Pty()
{
    delete m_readNotifier;
    delete m_writeNotifier;
    if (m_slaveKeepAlive >= 0)
        ::close(m_slaveKeepAlive);
    if (m_master >= 0)
        ::close(m_master);
}

bool Pty::open(QString* error)
{
    auto failed = [&](const char* step) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(QLatin1String(step), QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    };
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (m_master < 0)
        return failed("posix_openpt");
    if (::grantpt(m_master) != 0)
        return failed("grantpt");
    if (::unlockpt(m_master) != 0)
        return failed("unlockpt");
    const char* name = ::ptsname(m_master);
    if (!name)
        return failed("ptsname");
    m_slavePath = QString::fromLocal8Bit(name);

    m_slaveKeepAlive = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (m_slaveKeepAlive < 0)
        return failed("open slave");
    // Raw: every byte passes unchanged both ways, no echo by the line
    // discipline, no CR/LF translation. The transceiver does its own echo.
    termios raw{};
    if (::tcgetattr(m_slaveKeepAlive, &raw) != 0)
        return failed("tcgetattr");
    ::cfmakeraw(&raw);
    if (::tcsetattr(m_slaveKeepAlive, TCSANOW, &raw) != 0)
        return failed("tcsetattr");

    const int flags = ::fcntl(m_master, F_GETFL);
    if (flags < 0 || ::fcntl(m_master, F_SETFL, flags | O_NONBLOCK) != 0)
        return failed("fcntl");

    m_readNotifier = new QSocketNotifier(m_master, QSocketNotifier::Read, this);
    connect(m_readNotifier, &QSocketNotifier::activated, this, &Pty::readMaster);
    m_writeNotifier = new QSocketNotifier(m_master, QSocketNotifier::Write, this);
    m_writeNotifier->setEnabled(false);
    connect(m_writeNotifier, &QSocketNotifier::activated, this, &Pty::flushOutput);
    return true;
}

void Pty::send(const QByteArray& bytes)
{
    m_output += bytes;
    flushOutput();
}

void Pty::readMaster()
{
    char buffer[4096];
    QByteArray got;
    for (;;) {
        const ssize_t n = ::read(m_master, buffer, sizeof buffer);
        if (n > 0) {
            got.append(buffer, n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        break; // EAGAIN: all read. EIO cannot happen while we hold the slave.
    }
    if (!got.isEmpty())
        emit received(got);
}

void Pty::flushOutput()
{
    while (!m_output.isEmpty()) {
        const ssize_t n = ::write(m_master, m_output.constData(), m_output.size());
        if (n > 0) {
            m_output.remove(0, n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        break; // the line is full: go on when it can take more
    }
    if (m_writeNotifier)
        m_writeNotifier->setEnabled(!m_output.isEmpty());
}

} // namespace sim
