#include "Pty.h"

#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace sim {
namespace {

constexpr int kBitsPerCharacter = 10;

int baudOf(speed_t speed)
{
    switch (speed) {
    case B300: return 300;
    case B600: return 600;
    case B1200: return 1200;
    case B2400: return 2400;
    case B4800: return 4800;
    case B9600: return 9600;
    case B19200: return 19200;
    case B38400: return 38400;
    case B57600: return 57600;
    case B115200: return 115200;
    case B230400: return 230400;
    default: return 0;
    }
}

} // namespace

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

    if (m_paced) {
        // Polled every millisecond: a character at 115200 baud takes 87 us,
        // at 9600 about 1 ms, so the pace is right to a character or two.
        m_paceTimer = new QTimer(this);
        m_paceTimer->setTimerType(Qt::PreciseTimer);
        m_paceTimer->setInterval(1);
        connect(m_paceTimer, &QTimer::timeout, this, &Pty::pace);
        m_paceClock.start();
        m_paceTimer->start();
        return true;
    }
    m_readNotifier = new QSocketNotifier(m_master, QSocketNotifier::Read, this);
    connect(m_readNotifier, &QSocketNotifier::activated, this, &Pty::readMaster);
    m_writeNotifier = new QSocketNotifier(m_master, QSocketNotifier::Write, this);
    m_writeNotifier->setEnabled(false);
    connect(m_writeNotifier, &QSocketNotifier::activated, this, &Pty::flushOutput);
    return true;
}

int Pty::baud() const
{
    termios t{};
    if (m_slaveKeepAlive < 0 || ::tcgetattr(m_slaveKeepAlive, &t) != 0)
        return 0;
    return baudOf(::cfgetospeed(&t));
}

void Pty::send(const QByteArray& bytes)
{
    m_output += bytes;
    if (!m_paced)
        flushOutput();
}

void Pty::pace()
{
    const qint64 now = m_paceClock.nsecsElapsed();
    const double seconds = double(now - m_lastPaceNs) / 1e9;
    m_lastPaceNs = now;
    const int speed = baud();
    // An unknown speed is no line at all: nothing moves until one is set.
    const double perSecond = double(speed) / kBitsPerCharacter;
    // A direction that was idle at the last pass carried nothing meanwhile:
    // a late pass (the process kept waiting) gives it no more than a
    // character of time, or what came in that gap would move faster than
    // the line.
    const double carried = seconds * perSecond;
    m_inCredit = m_inIdle ? std::min(m_inCredit + carried, 1.0) : m_inCredit + carried;
    m_outCredit = m_output.isEmpty() ? 0.0 : m_outCredit + carried;

    // From the program: read no more than the line has carried; the rest
    // waits in the kernel, as it would in the port's output queue.
    if (m_inCredit >= 1.0) {
        char buffer[4096];
        const qsizetype want = qsizetype(std::min<double>(m_inCredit, sizeof buffer));
        ssize_t n;
        do {
            n = ::read(m_master, buffer, size_t(want));
        } while (n < 0 && errno == EINTR);
        m_inIdle = n < want;
        if (n > 0) {
            m_inCredit -= double(n);
            emit received(QByteArray(buffer, qsizetype(n)));
        } else {
            m_inCredit = 0.0; // nothing on the line
        }
    }

    // To the program: what the line has carried since the last pass; what
    // was queued in this pass starts on a character's time.
    if (m_output.isEmpty()) {
        m_outCredit = 0.0;
    } else if (m_outCredit == 0.0) {
        m_outCredit = std::min(carried, 1.0);
    }
    if (!m_output.isEmpty() && m_outCredit >= 1.0) {
        const qsizetype want = qsizetype(std::min<double>(m_outCredit, double(m_output.size())));
        ssize_t n;
        do {
            n = ::write(m_master, m_output.constData(), size_t(want));
        } while (n < 0 && errno == EINTR);
        if (n > 0) {
            m_output.remove(0, qsizetype(n));
            m_outCredit -= double(n);
        } else {
            m_outCredit = std::min(m_outCredit, 1.0); // the program is not reading
        }
    }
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
