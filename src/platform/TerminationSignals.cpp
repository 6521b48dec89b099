#include "platform/TerminationSignals.h"

#include <QList>
#include <QPointer>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};
constexpr int kSignalCount = int(sizeof(kSignals) / sizeof(kSignals[0]));

// The write end of the pair of the object in force; -1 when none. A handler
// may run at any moment, so this and the two below are all it touches.
volatile sig_atomic_t g_writeFd = -1;
// 1 once a signal arrived while the object was in force.
volatile sig_atomic_t g_arrived = 0;
// The signal the last resort ends the process with; 0 while it is not armed.
volatile sig_atomic_t g_lastResortSignal = 0;
struct sigaction g_previous[kSignalCount];
struct sigaction g_previousAlarm;

// The orderly close that the first signal asked for has not ended the
// process within the time a later signal gave it: the later signal's own
// default action ends it now, as if it had never been caught.
void onLastResort(int)
{
    const int number = g_lastResortSignal;
    if (number == 0)
        return;
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    ::sigaction(number, &byDefault, nullptr);
    sigset_t blocked;
    sigemptyset(&blocked);
    sigaddset(&blocked, number);
    ::pthread_sigmask(SIG_UNBLOCK, &blocked, nullptr);
    ::raise(number);
    ::_exit(128 + number); // only if the signal could not be delivered here
}

void onSignal(int signalNumber)
{
    const int savedErrno = errno;
    const int fd = g_writeFd;
    if (fd >= 0) {
        const unsigned char number = static_cast<unsigned char>(signalNumber);
        // A full socket means a request is already waiting: nothing is lost.
        [[maybe_unused]] const ssize_t written = ::write(fd, &number, 1);
    }
    // A signal after the first: whoever sends it is still waiting, so the
    // close is stuck (a box that will not close, a blocked call, an event
    // loop that never gets to it). It gets a few seconds more, once: later
    // signals do not push the end back.
    const bool later = g_arrived > 0;
    g_arrived = 1;
    if (later && g_lastResortSignal == 0) {
        g_lastResortSignal = signalNumber;
        struct sigaction action {};
        action.sa_handler = onLastResort;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGALRM, &action, &g_previousAlarm);
        ::alarm(TerminationSignals::kLastResortSeconds);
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

    g_arrived = 0;
    g_lastResortSignal = 0;
    struct sigaction action {};
    action.sa_handler = onSignal;
    // One handler at a time: a second signal during the first one's handler
    // waits for it, so the count of arrivals stays whole.
    sigemptyset(&action.sa_mask);
    for (const int number : kSignals)
        sigaddset(&action.sa_mask, number);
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
        // The close ended in time (or this object goes for another reason):
        // the last resort is off.
        if (g_lastResortSignal != 0) {
            ::alarm(0);
            ::sigaction(SIGALRM, &g_previousAlarm, nullptr);
            g_lastResortSignal = 0;
        }
        g_arrived = 0;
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
