// The real program, told to end by a signal as a shutdown, a logout or `kill`
// tells it: it closes as the end of the desktop session closes it, with the
// settings written and the running marker put back, so the next start does not
// report an unclean exit. Each case runs a copy of the program on a data
// folder, configuration home and runtime folder of its own, offscreen, past
// the disclaimer as an operator who has accepted it, with no serial port.
#include "shell/StartupSteps.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

#include "support/SimulatorProcess.h"

namespace {

using testing_support::waitUntil;

// Hang guards only: a start or an end that takes longer has failed.
constexpr int kStartLimitMs = 30000;
constexpr int kEndLimitMs = 10000;

QString programPath()
{
    const QByteArray binaryDir = qgetenv("KESTROVA_BINARY_DIR");
    if (!binaryDir.isEmpty())
        return QString::fromLocal8Bit(binaryDir) + QStringLiteral("/bin/kestrova");
    return QCoreApplication::applicationDirPath() + QStringLiteral("/kestrova");
}

// One program copy for all cases ("DataPath.txt" beside it names each case's
// data folder); a hard link where the file system allows it.
class ProgramCopy {
public:
    static ProgramCopy& instance()
    {
        static ProgramCopy copy;
        return copy;
    }
    bool ok() const { return m_ok; }
    QString folder() const { return m_dir.path(); }
    QString program() const { return m_dir.filePath(QStringLiteral("kestrova")); }

private:
    ProgramCopy()
    {
        const QString source = programPath();
        if (!m_dir.isValid() || !QFileInfo::exists(source))
            return;
        m_ok = ::link(QFile::encodeName(source).constData(), QFile::encodeName(program()).constData()) == 0
            || QFile::copy(source, program());
    }
    QTemporaryDir m_dir;
    bool m_ok = false;
};

class ProgramEndsOnSignal : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ProgramCopy::instance().ok()) << "no program at " << programPath().toStdString();
        ASSERT_TRUE(m_home.isValid());
        for (const char* folder : {"data", "config", "runtime"})
            ASSERT_TRUE(QDir(m_home.path()).mkdir(QString::fromLatin1(folder)));
        QFile::setPermissions(path("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile dataPath(ProgramCopy::instance().folder() + QStringLiteral("/DataPath.txt"));
        ASSERT_TRUE(dataPath.open(QIODevice::WriteOnly | QIODevice::Truncate));
        dataPath.write(QFile::encodeName(path("data")));
        dataPath.close();

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), path("config"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), path("runtime"));
        // No serial port: every COM port names a device that does not exist.
        for (int n = 1; n <= 16; ++n)
            env.insert(QStringLiteral("KESTROVA_COM%1").arg(n), path("no-such-port"));
        m_program.setProcessEnvironment(env);
        m_program.setProgram(ProgramCopy::instance().program());
        m_program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_program.setStandardOutputFile(QProcess::nullDevice());

        // The first start stops at the disclaimer and ends there; the
        // settings file it wrote is then accepted as an operator accepts it.
        m_program.setArguments({QStringLiteral("--screenshot"), path("first.png")});
        m_program.start();
        ASSERT_TRUE(m_program.waitForFinished(kStartLimitMs));
        m_program.setArguments({});
        QFile ini(dataFile(QStringLiteral("Kestrova.ini")));
        ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
        QByteArray settings = ini.readAll();
        ini.close();
        const QByteArray key = "[AS IS Accepted?]\r\n";
        const qsizetype at = settings.indexOf(key);
        ASSERT_GE(at, 0);
        ASSERT_TRUE(settings.mid(at + key.size()).startsWith("NO"));
        settings.replace(at + key.size(), 2, "YES");
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(settings);
        ini.close();
    }

    void TearDown() override
    {
        if (m_program.state() != QProcess::NotRunning) {
            m_program.kill();
            m_program.waitForFinished(kEndLimitMs);
        }
    }

    QString path(const char* name) const { return m_home.filePath(QString::fromLatin1(name)); }
    QString dataFile(const QString& name) const { return path("data") + QLatin1Char('/') + name; }
    bool running() const { return QFileInfo::exists(dataFile(StartupSteps::runningMarkerName())); }

    // Starts the program and waits until it has taken its running marker.
    void startProgram()
    {
        m_program.start();
        ASSERT_TRUE(m_program.waitForStarted(kStartLimitMs));
        ASSERT_TRUE(waitUntil([this] { return running(); }, kStartLimitMs)) << "the program did not start";
    }

    // The program catches the three signals (its handlers are in place, so a
    // signal sent now reaches its event loop rather than killing it).
    bool catchesTheSignals() const
    {
        QFile status(QStringLiteral("/proc/%1/status").arg(m_program.processId()));
        if (!status.open(QIODevice::ReadOnly))
            return false;
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (!line.startsWith("SigCgt:"))
                continue;
            bool ok = false;
            const qulonglong caught = line.mid(7).trimmed().toULongLong(&ok, 16);
            const auto bit = [](int number) { return 1ULL << (number - 1); };
            return ok && (caught & bit(SIGTERM)) && (caught & bit(SIGHUP)) && (caught & bit(SIGINT));
        }
        return false;
    }

    // Starts the program and waits until it catches the signals; start-up is
    // then under way (its first box may be open) or done.
    void startCatching()
    {
        m_program.start();
        ASSERT_TRUE(m_program.waitForStarted(kStartLimitMs));
        ASSERT_TRUE(waitUntil([this] { return catchesTheSignals(); }, kStartLimitMs)) << "no handlers";
    }

    void endsCleanlyOn(int signalNumber)
    {
        ASSERT_EQ(::kill(pid_t(m_program.processId()), signalNumber), 0);
        ASSERT_TRUE(m_program.waitForFinished(kEndLimitMs)) << "the program did not end";
        EXPECT_EQ(m_program.exitStatus(), QProcess::NormalExit) << "ended by the signal itself";
        EXPECT_EQ(m_program.exitCode(), 0);
    }

    QTemporaryDir m_home;
    QProcess m_program;
};

TEST_P(ProgramEndsOnSignal, ClosesAsTheSessionEndDoes)
{
    const int signalNumber = GetParam();
    ASSERT_NO_FATAL_FAILURE(startProgram());
    const QDateTime started = QFileInfo(dataFile(QStringLiteral("Kestrova.ini"))).lastModified();

    ASSERT_EQ(::kill(pid_t(m_program.processId()), signalNumber), 0);
    ASSERT_TRUE(m_program.waitForFinished(kEndLimitMs)) << "the program did not end";
    EXPECT_EQ(m_program.exitStatus(), QProcess::NormalExit) << "ended by the signal itself";
    EXPECT_EQ(m_program.exitCode(), 0);

    EXPECT_FALSE(running()) << "the running marker was left behind";
    EXPECT_TRUE(QFileInfo::exists(dataFile(StartupSteps::restingMarkerName())));
    EXPECT_GE(QFileInfo(dataFile(QStringLiteral("Kestrova.ini"))).lastModified(), started);
    // What the next start finds: no unclean exit to report.
    EXPECT_EQ(StartupSteps::takeStartupMarker(path("data")), StartupSteps::MarkerOutcome::Renamed);
}

INSTANTIATE_TEST_SUITE_P(Signals, ProgramEndsOnSignal, ::testing::Values(SIGTERM, SIGHUP, SIGINT),
                         [](const ::testing::TestParamInfo<int>& row) {
                             return std::string(row.param == SIGTERM  ? "SIGTERM"
                                                : row.param == SIGHUP ? "SIGHUP"
                                                                      : "SIGINT");
                         });

// A settings file of noise: start-up shows its error box and waits in the
// box's event loop, where the signal arrives (or is already waiting when the
// box opens). Before the mend the box closed, the disclaimer opened and the
// program ran on, deaf to every later signal.
TEST_P(ProgramEndsOnSignal, FromTheSettingsErrorBoxAtStartUp)
{
    QByteArray noise(4096, '\0');
    QRandomGenerator noiseSource(4096);
    for (char& c : noise)
        c = char(noiseSource.bounded(256));
    QFile ini(dataFile(QStringLiteral("Kestrova.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write(noise);
    ini.close();

    ASSERT_NO_FATAL_FAILURE(startCatching());
    ASSERT_NO_FATAL_FAILURE(endsCleanlyOn(GetParam()));

    // Start-up went no further than the box: no marker taken, the file as it was.
    EXPECT_FALSE(running());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_EQ(ini.readAll(), noise);
}

// A first start waits at the disclaimer: the signal ends it from there, and
// the acceptance stays unwritten.
TEST_P(ProgramEndsOnSignal, WhileTheDisclaimerWaits)
{
    ASSERT_TRUE(QFile::remove(dataFile(QStringLiteral("Kestrova.ini"))));
    ASSERT_NO_FATAL_FAILURE(startCatching());
    // Written by the step before the disclaimer.
    ASSERT_TRUE(waitUntil([this] { return QFileInfo::exists(dataFile(QStringLiteral("Kestrova.ini"))); },
                          kStartLimitMs));
    ASSERT_NO_FATAL_FAILURE(endsCleanlyOn(GetParam()));

    EXPECT_FALSE(running());
    QFile ini(dataFile(QStringLiteral("Kestrova.ini")));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_TRUE(ini.readAll().contains("[AS IS Accepted?]\r\nNO\r\n"));
}

// The fixture sees the fault it guards against: a program that cannot close
// (killed outright) leaves the marker that makes the next start complain.
TEST_F(ProgramEndsOnSignal, KilledOutrightStillCountsAsUnclean)
{
    ASSERT_NO_FATAL_FAILURE(startProgram());
    m_program.kill();
    ASSERT_TRUE(m_program.waitForFinished(kEndLimitMs));
    EXPECT_TRUE(running());
    EXPECT_EQ(StartupSteps::takeStartupMarker(path("data")), StartupSteps::MarkerOutcome::UncleanExit);
}

} // namespace
