/*
 * Runs the simulator as a child process and turns its recording back into bytes. start() writes
 * the scenario into the temporary folder, launches the program and reads the device path from its
 * first output line. The simulator records into a file in the same folder, which conversation()
 * reads afresh on each call; pieces() picks one direction and decodes it, and stream() joins the
 * pieces. waitUntil() keeps the test's event loop running meanwhile.
 */
#include "support/SimulatorProcess.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTimer>

namespace testing_support {
namespace {

// Turns the recording's escapes into bytes: the four characters \x1b become the single byte 27. An
// unknown escape yields the character after the backslash, so a doubled backslash gives one; a
// backslash at the very end is kept.
QByteArray unescape(const QByteArray& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\\' || i + 1 >= text.size()) {
            out += c;
            continue;
        }
        const char e = text[++i];
        if (e == 'r')
            out += '\r';
        else if (e == 'n')
            out += '\n';
        else if (e == 'x' && i + 2 < text.size()) {
            // i stands on the "x"; both digits must exist, or the "x" is taken literally.
            out += char(text.mid(i + 1, 2).toInt(nullptr, 16));
            i += 2;
        } else
            out += e;
    }
    return out;
}

} // namespace

// done() may be called many times, and handlers and timers run in between, so what they use must
// outlive the wait.
bool waitUntil(const std::function<bool()>& done, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    // Wakes the event loop now and then, so the condition is looked at again
    // even when nothing else happens.
    QTimer tick;
    tick.start(10);
    while (!done()) {
        // One last look at the condition; with a timeout of 0 no events are processed at all.
        if (deadline.hasExpired())
            return done();
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

SimulatorProcess::~SimulatorProcess()
{
    // Runs before the members go, so the process ends while its recording folder still exists.
    stop();
}

QString SimulatorProcess::executable()
{
    const QString binaryDir = qEnvironmentVariable("KESTROVA_BINARY_DIR");
    if (!binaryDir.isEmpty())
        return QDir(binaryDir).filePath(QStringLiteral("bin/transceiver-sim"));
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("transceiver-sim"));
}

bool SimulatorProcess::start(const QByteArray& scenarioJson, const QStringList& arguments)
{
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return false;
    }
    QStringList args{QStringLiteral("--quiet"), QStringLiteral("--exit-with-stdin"), QStringLiteral("--record"),
                     m_dir.filePath(QStringLiteral("conversation.txt"))};
    if (!scenarioJson.isEmpty()) {
        QFile scenario(m_dir.filePath(QStringLiteral("scenario.json")));
        if (!scenario.open(QIODevice::WriteOnly) || scenario.write(scenarioJson) != scenarioJson.size()) {
            m_error = QStringLiteral("cannot write the scenario");
            return false;
        }
        // Closing flushes the text to disk before the simulator opens it.
        scenario.close();
        args << QStringLiteral("--scenario") << scenario.fileName();
    }
    args << arguments;

    // stdin stays open as a pipe: the simulator ends when it closes, also
    // when this process dies without running its destructors.
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.start(executable(), args);
    if (!m_process.waitForStarted(kStartTimeoutMs)) {
        m_error = QStringLiteral("%1 did not start: %2").arg(executable(), m_process.errorString());
        return false;
    }
    // A fresh limit: starting and printing the line may each take 10 seconds.
    QDeadlineTimer deadline(kStartTimeoutMs);
    while (!m_process.canReadLine()) {
        // A complete line already received wins over an exit, since canReadLine() is tested first.
        if (deadline.hasExpired() || m_process.state() == QProcess::NotRunning) {
            m_error = QStringLiteral("no PTY line from the simulator: %1")
                          .arg(QString::fromLocal8Bit(m_process.readAllStandardError()));
            // The error output is read above, before the process is killed.
            stop();
            return false;
        }
        m_process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
    }
    m_ptyLine = QString::fromLocal8Bit(m_process.readLine()).trimmed();
    // "PTY /dev/pts/5" yields "/dev/pts/5"; a path that is not absolute or contains a space is
    // refused.
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("^PTY (/\\S+)$")).match(m_ptyLine);
    if (!match.hasMatch()) {
        m_error = QStringLiteral("unexpected first line \"%1\"").arg(m_ptyLine);
        stop();
        return false;
    }
    m_ptyPath = match.captured(1);
    return true;
}

void SimulatorProcess::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.kill();
    m_process.waitForFinished(kStopTimeoutMs);
}

QString SimulatorProcess::conversation() const
{
    QFile file(m_dir.filePath(QStringLiteral("conversation.txt")));
    // An unreadable file looks the same as an empty conversation.
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

QList<QByteArray> SimulatorProcess::pieces(char direction) const
{
    QList<QByteArray> out;
    const QByteArray text = conversation().toUtf8();
    // Splitting comes before decoding, so a line feed written as \n does not break its line.
    for (const QByteArray& line : text.split('\n')) {
        if (line.size() >= 2 && line[0] == direction && line[1] == ' ')
            out << unescape(line.mid(2));
    }
    return out;
}

QByteArray SimulatorProcess::stream(char direction) const
{
    QByteArray out;
    for (const QByteArray& piece : pieces(direction))
        out += piece;
    return out;
}

} // namespace testing_support
