#pragma once
// Runs build/bin/transceiver-sim for one test: starts it with a scenario,
// waits for its "PTY <device>" line and exposes the device and the recorded
// conversation. The process is killed when the object goes; every wait is
// bounded, so a broken simulator fails the test instead of hanging it.
#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

namespace testing_support {

class SimulatorProcess {
public:
    // Longest wait for the simulator to start or to stop.
    static constexpr int kStartTimeoutMs = 10000;
    static constexpr int kStopTimeoutMs = 3000;

    SimulatorProcess() = default;
    ~SimulatorProcess();
    SimulatorProcess(const SimulatorProcess&) = delete;
    SimulatorProcess& operator=(const SimulatorProcess&) = delete;

    // The simulator executable: $KESTROVA_BINARY_DIR/bin/transceiver-sim, or
    // next to the test executable when the variable is not set.
    static QString executable();

    // Starts the simulator with the JSON scenario (none: the defaults) and
    // extra arguments. False, with error(), when it does not come up.
    bool start(const QByteArray& scenarioJson = QByteArray(), const QStringList& arguments = QStringList());
    // Kills the process (idempotent).
    void stop();
    bool isRunning() const { return m_process.state() != QProcess::NotRunning; }

    // The first line the simulator printed, and the device named in it.
    QString ptyLine() const { return m_ptyLine; }
    QString ptyPath() const { return m_ptyPath; }
    QString error() const { return m_error; }

    // The recorded conversation as written so far (see the simulator's README).
    QString conversation() const;
    // The byte streams of the conversation, escapes decoded.
    QByteArray sentByProgram() const { return stream('<'); }
    QByteArray sentBySimulator() const { return stream('>'); }
    // The recorded lines of one direction ('<', '>' or '#'), escapes decoded.
    QList<QByteArray> pieces(char direction) const;

private:
    QByteArray stream(char direction) const;

    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_ptyLine;
    QString m_ptyPath;
    QString m_error;
};

// Processes events until `done` holds or `timeoutMs` has passed; for waiting
// on real input and output with the simulator. Returns `done()`.
bool waitUntil(const std::function<bool()>& done, int timeoutMs = 3000);

} // namespace testing_support
