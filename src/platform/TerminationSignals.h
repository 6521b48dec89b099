#pragma once
// The signals that end a desktop program: SIGTERM (shutdown, `kill`), SIGHUP
// (the terminal or a session without session management going away) and
// SIGINT (Ctrl+C in the terminal that started it).
//
// Left to their default action they end the process on the spot: no settings
// written, the running marker left behind, and the next start reports an
// unclean exit. While an object of this class lives, each of them is turned
// into requested() on the event loop instead, and the program closes the way
// the end of the desktop session closes it.
//
// The handler itself only writes the signal's number to a socket pair (one
// async-signal-safe call); a socket notifier on the other end brings it into
// the event loop. Nothing else runs inside the handler, but for the last
// resort: a second signal (whoever sent the first is still waiting) gives the
// close kLastResortSeconds more, then the signal's default action ends the
// process even when the event loop never got to the request.
#include <QObject>

class QSocketNotifier;

namespace platform {

class TerminationSignals : public QObject {
    Q_OBJECT
public:
    // What a second signal leaves the orderly close before the process ends
    // without it.
    static constexpr unsigned kLastResortSeconds = 3;

    explicit TerminationSignals(QObject* parent = nullptr);
    // Puts back the handlers that were in force before.
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // False when the socket pair or a handler could not be set up (the
    // signals then keep their default action).
    bool isActive() const { return m_active; }

signals:
    // One of the signals arrived (its number). Raised once per signal, on the
    // thread that created the object, outside the signal handler.
    void requested(int signalNumber);

private:
    void readPending();

    int m_fds[2] = {-1, -1};
    QSocketNotifier* m_notifier = nullptr;
    bool m_active = false;
};

} // namespace platform
