#include "platform/TerminationSignals.h"

#include <QList>
#include <QPointer>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};
constexpr int kSignalCount = int(sizeof(kSignals) / sizeof(kSignals[0]));

// The write end of the pair of the object in force; -1 when none. A handler
// may run at any moment, so this is all it reads.
volatile sig_atomic_t g_writeFd = -1;
struct sigaction g_previous[kSignalCount];

void onSignal(int signalNumber)
{
    const int savedErrno = errno;
    const int fd = g_writeFd;
    if (fd >= 0) {
        const unsigned char number = static_cast<unsigned char>(signalNumber);
        // A full socket means a request is already waiting: nothing is lost.
        [[maybe_unused]] const ssize_t written = ::write(fd, &number, 1);
    }
    errno = savedErrno;
}

} // namespace

TerminationSignals::TerminationSignals(QObject* parent)
    : QObject(parent)
{
    if (g_writeFd >= 0)
        return; // one object at a time owns the handlers
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, m_fds) != 0) {
        m_fds[0] = m_fds[1] = -1;
        return;
    }
    m_notifier = new QSocketNotifier(m_fds[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::readPending);
    g_writeFd = m_fds[1];

    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted system calls start again: the rest of the program never
    // sees EINTR because of these signals.
    action.sa_flags = SA_RESTART;
    m_active = true;
    for (int i = 0; i < kSignalCount; ++i) {
        if (::sigaction(kSignals[i], &action, &g_previous[i]) != 0)
            m_active = false;
    }
}

TerminationSignals::~TerminationSignals()
{
    if (m_fds[1] >= 0) {
        for (int i = 0; i < kSignalCount; ++i)
            ::sigaction(kSignals[i], &g_previous[i], nullptr);
        g_writeFd = -1;
    }
    delete m_notifier;
    for (int fd : m_fds) {
        if (fd >= 0)
            ::close(fd);
    }
}

void TerminationSignals::readPending()
{
    // Everything waiting is read before anyone hears of it: a receiver may
    // end the program, and this object with it.
    QList<int> arrived;
    unsigned char numbers[16];
    for (;;) {
        const ssize_t got = ::read(m_fds[0], numbers, sizeof numbers);
        if (got <= 0)
            break; // drained (EAGAIN) or the pair is gone
        for (ssize_t i = 0; i < got; ++i)
            arrived.append(int(numbers[i]));
    }
    QPointer<TerminationSignals> alive(this);
    for (const int number : arrived) {
        if (!alive)
            return;
        emit requested(number);
    }
}

} // namespace platform
