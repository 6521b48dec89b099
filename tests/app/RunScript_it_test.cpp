// `scripts/run --simulator`, past its build: the transceiver simulator on a
// pseudo-terminal and a stand-in for the program, run by the script's own
// function in a process group of its own as a terminal runs a command. Each
// case checks the script's status, that its temporary folder (with the
// simulator's log) is gone and that nothing it started is left running. The
// stand-in records what it was given and the signals that reached it, and
// ends as the program ends on them: in an orderly close, status 0.
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <unistd.h>

#include "support/SimulatorProcess.h"

namespace {

using testing_support::SimulatorProcess;
using testing_support::waitUntil;

// Hang guards only: a script that takes longer has failed.
constexpr int kLimitMs = 15000;

// Records its COM port and arguments, then ends with $STAND_IN_EXIT, or
// waits for a signal and ends with 0 on it.
constexpr char kStandIn[] = R"(#!/usr/bin/env bash
printf '%s\n' "${KESTROVA_COM1:-}" "$@" >"$STAND_IN_DIR/arguments"
[ -z "${STAND_IN_EXIT:-}" ] || exit "$STAND_IN_EXIT"
sleep 60 &
waiting=$!
for s in TERM HUP INT; do
  trap "echo $s >>\"\$STAND_IN_DIR/signals\"; kill \$waiting; exit 0" $s
done
echo $$ >"$STAND_IN_DIR/ready"
wait $waiting
)";

enum class SignalTo { None, Group, Script };

struct RunCase {
    const char* name;
    QStringList arguments;   // after run_program
    int standInExit = -1;    // the stand-in's own end; -1: it waits for a signal
    int signalNumber = 0;
    SignalTo to = SignalTo::None;
    int status = 0;          // the script's
    QByteArray printed {};   // a line of what it printed (stdout and stderr)
};

void PrintTo(const RunCase& c, std::ostream* os)
{
    *os << c.name;
}

// The process ids whose process group is `group`.
QList<pid_t> processesOfGroup(pid_t group)
{
    QList<pid_t> found;
    QDirIterator it(QStringLiteral("/proc"), QDir::Dirs | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        bool number = false;
        const pid_t pid = it.fileName().toInt(&number);
        if (!number)
            continue;
        QFile stat(it.filePath() + QStringLiteral("/stat"));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // pid (comm) state ppid pgrp ...: the name may hold blanks and brackets.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 2 && fields[2].toInt() == group && fields[0] != "Z")
            found.append(pid);
    }
    return found;
}

class RunScript : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString source = qEnvironmentVariable("KESTROVA_TEST_SOURCE_DIR");
        m_script = source + QStringLiteral("/scripts/run");
        ASSERT_TRUE(QFileInfo::exists(m_script)) << "no script at '" << m_script.toStdString()
                                                 << "' (KESTROVA_TEST_SOURCE_DIR names the source tree)";
        ASSERT_TRUE(QFileInfo::exists(SimulatorProcess::executable()));
        ASSERT_TRUE(m_dir.isValid());
        // A build folder of the stand-in and the real simulator, and the data
        // folder named already, so the script writes nothing beside them.
        ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("build/bin")));
        ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("tmp")));
        ASSERT_TRUE(QFile::link(SimulatorProcess::executable(), path("build/bin/transceiver-sim")));
        QFile standIn(path("build/bin/kestrova"));
        ASSERT_TRUE(standIn.open(QIODevice::WriteOnly));
        standIn.write(kStandIn);
        standIn.close();
        standIn.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile dataPath(path("build/bin/DataPath.txt"));
        ASSERT_TRUE(dataPath.open(QIODevice::WriteOnly));
        dataPath.write(QFile::encodeName(path("data")) + "\r\n");
    }

    void TearDown() override
    {
        if (m_run.state() != QProcess::NotRunning) {
            ::kill(-pid_t(m_run.processId()), SIGKILL);
            m_run.waitForFinished(kLimitMs);
        }
        if (const pid_t standIn = standInPid(); standIn > 0)
            ::kill(-standIn, SIGKILL);
    }

    QString path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }
    QByteArray read(const char* name) const
    {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    pid_t standInPid() const { return pid_t(read("ready").trimmed().toInt()); }

    void start(const RunCase& c)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TMPDIR"), path("tmp"));
        env.insert(QStringLiteral("STAND_IN_DIR"), m_dir.path());
        if (c.standInExit >= 0)
            env.insert(QStringLiteral("STAND_IN_EXIT"), QString::number(c.standInExit));
        m_run.setProcessEnvironment(env);
        m_run.setProcessChannelMode(QProcess::MergedChannels);
        // A group of its own, as a shell gives the command it runs.
        m_run.setChildProcessModifier([] { ::setpgid(0, 0); });
        m_run.start(QStringLiteral("bash"),
                    QStringList {QStringLiteral("-c"),
                                 QStringLiteral("source \"$1\"; BUILD_DIR=\"$2\"; run_program \"${@:3}\""),
                                 QStringLiteral("bash"), m_script, path("build")}
                        + c.arguments);
        ASSERT_TRUE(m_run.waitForStarted(kLimitMs));
    }

    QTemporaryDir m_dir;
    QString m_script;
    QProcess m_run;
};

class RunScriptEnds : public RunScript, public ::testing::WithParamInterface<RunCase> {};

TEST_P(RunScriptEnds, Cleanly)
{
    const RunCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(start(c));
    const pid_t script = pid_t(m_run.processId());
    if (c.to != SignalTo::None) {
        ASSERT_TRUE(waitUntil([this] { return standInPid() > 0; }, kLimitMs)) << m_run.readAll().constData();
        ASSERT_EQ(::kill(c.to == SignalTo::Group ? -script : script, c.signalNumber), 0);
    }
    ASSERT_TRUE(m_run.waitForFinished(kLimitMs)) << "the script did not end";
    const QByteArray printed = m_run.readAll();
    EXPECT_EQ(m_run.exitStatus(), QProcess::NormalExit) << printed.constData();
    EXPECT_EQ(m_run.exitCode(), c.status) << printed.constData();
    if (!c.printed.isEmpty()) {
        EXPECT_TRUE(printed.contains(c.printed)) << printed.constData();
    }

    EXPECT_EQ(QDir(path("tmp")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList())
        << "a temporary folder stayed";
    EXPECT_EQ(processesOfGroup(script), QList<pid_t>()) << "the simulator or another process stayed";
    if (c.signalNumber != 0) {
        // Once: a second signal would cut the program's close short.
        const char* name = c.signalNumber == SIGTERM ? "TERM" : c.signalNumber == SIGHUP ? "HUP" : "INT";
        EXPECT_EQ(read("signals"), QByteArray(name) + '\n');
        EXPECT_EQ(processesOfGroup(standInPid()), QList<pid_t>());
    }
}

// The stand-in runs against the simulator's pseudo-terminal, with the
// options after "--".
TEST_F(RunScript, ProgramGetsThePortAndItsOptionsAndItsStatusIsTheScripts)
{
    RunCase c {"", {"--simulator", "--quiet", "--", "-log", "two words"}, 3};
    ASSERT_NO_FATAL_FAILURE(start(c));
    ASSERT_TRUE(m_run.waitForFinished(kLimitMs)) << m_run.readAll().constData();
    EXPECT_EQ(m_run.exitCode(), 3);
    const QList<QByteArray> got = read("arguments").split('\n');
    ASSERT_EQ(got.size(), 4);
    EXPECT_TRUE(got[0].startsWith("/dev/pts/")) << got[0].constData();
    EXPECT_TRUE(m_run.readAll().contains("Simulator on " + got[0] + " "));
    EXPECT_EQ(got[1], "-log");
    EXPECT_EQ(got[2], "two words");
    EXPECT_EQ(QDir(path("tmp")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RunScriptEnds,
    ::testing::Values(
        // Before the mend these two ended with 1 and left the folder.
        RunCase {"SimulatorHelpPrintsItEndsWithZeroLeavesNoFolder", {"--simulator", "--help"}, -1, 0,
                 SignalTo::None, 0, "Simulated transceiver on a pseudo-terminal."},
        RunCase {"ListPersonasPrintsThemEndsWithZeroLeavesNoFolder", {"--simulator", "--list-personas"}, -1, 0,
                 SignalTo::None, 0, "solas-maritime"},
        RunCase {"WrongSimulatorOptionShownWithItsStatus", {"--simulator", "--no-such-option"}, -1, 0,
                 SignalTo::None, 1, "Unknown option 'no-such-option'"},
        RunCase {"ProgramEndingByItselfEndsTheScriptWithZero", {"--simulator"}, 0, 0, SignalTo::None, 0},
        // Before the mend TERM and HUP to the group ended the script with 1
        // and left the folder.
        RunCase {"TermToTheGroup", {"--simulator"}, -1, SIGTERM, SignalTo::Group, 0},
        RunCase {"HupToTheGroup", {"--simulator"}, -1, SIGHUP, SignalTo::Group, 0},
        RunCase {"IntToTheGroup", {"--simulator"}, -1, SIGINT, SignalTo::Group, 0},
        RunCase {"TermToTheScriptAlone", {"--simulator"}, -1, SIGTERM, SignalTo::Script, 0},
        RunCase {"HupToTheScriptAlone", {"--simulator"}, -1, SIGHUP, SignalTo::Script, 0}),
    [](const ::testing::TestParamInfo<RunCase>& row) { return std::string(row.param.name); });

} // namespace
