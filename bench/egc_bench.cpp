// Time per operation of the EGC store on an index of 10,000 and of 100,000
// lines: storing one fetched EGC (its file, the index append and the view's
// top row), and the clean-up step that finds the oldest routine EGC and
// deletes it (one rewrite of the index). Each is repeated and printed as
// min/median/max.
// Run by hand: build/bin/egc_bench
#include "BenchTiming.h"
#include "core/CConfiguration.h"
#include "core/FileHandling.h"
#include "core/FileHandling_DataFolders.h"
#include "link/CSession.h"
#include "link/LinkState.h"
#include "platform/RegistryStore.h"
#include "safety/CEGC.h"
#include "shell/ProgramState.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {

void measure(const char* name, int lines, const std::function<void()>& op, int runs)
{
    const bench::Spread s = bench::timeRuns(runs, 0, op);
    std::printf("%-34s %7d lines  min %10.1f us  median %10.1f us  max %10.1f us\n", name, lines, s.min * 1000,
                s.median * 1000, s.max * 1000);
}

// An index of `lines` read routine EGCs, oldest first, without their files.
void writeIndex(const QString& dir, int lines)
{
    QByteArray b;
    b.reserve(qsizetype(lines) * 70);
    for (int i = 0; i < lines; ++i) {
        const int day = i / 1440;
        b += QStringLiteral("EGC.%1:112:31:0:7:%2-%3-%4 %5:%6:1520:345:+M:Yes:old%7.egc\r\n")
                 .arg(i % 999 + 1, 3, 10, QLatin1Char('0'))
                 .arg(10 + day / 336, 2, 10, QLatin1Char('0'))
                 .arg(day / 28 % 12 + 1, 2, 10, QLatin1Char('0'))
                 .arg(day % 28 + 1, 2, 10, QLatin1Char('0'))
                 .arg(i / 60 % 24, 2, 10, QLatin1Char('0'))
                 .arg(i % 60, 2, 10, QLatin1Char('0'))
                 .arg(i)
                 .toLatin1();
    }
    QFile f(dir + QStringLiteral("/egc.idx"));
    if (f.open(QIODevice::WriteOnly))
        f.write(b);
}

void run(int lines)
{
    QTemporaryDir tmp;
    Module1::ResetProgramState();
    Module1::gConfiguration->DataPath = tmp.path();
    FileHandling::ReadIniFile();
    Module1::gEgcDir = tmp.path() + QStringLiteral("/EGC");
    QDir().mkpath(Module1::gEgcDir);
    writeIndex(Module1::gEgcDir, lines);
    CEGC& egc = *Module1::gEGC;

    const QString text = QStringLiteral("NAVAREA I 123\r\nBuoy adrift in position 55 40 N 012 05 E.");
    QString listing = QStringLiteral("ls egc.*\r\nEGC 012 %1 24-01-31 14:05\r\n: ").arg(text.size());
    QString log = QStringLiteral("st -e\r\n\r\n112 31 1 7 24-01-31 14:05 %1 345 0 0 +M EGC.012\r\n: ").arg(text.size());
    egc.DecodeEGCs(listing);
    egc.DecodeEgcLog(log);
    measure("store one EGC", lines,
            [&] {
                QString reply = QStringLiteral("ty EGC.012 -b -k\r\nEGC EGC.012\r\nReceived\r\n") + text
                                + QStringLiteral("\r\n: ");
                egc.Transfer(reply);
                Module1::gCommandQueue.clear();
            },
            50);
    measure("FindOldestEGC + DeleteEGC", lines,
            [&] {
                const QString oldest = egc.FindOldestEGC(0, false);
                egc.DeleteEGC(oldest);
            },
            lines >= 100000 ? 10 : 30);
    Module1::ResetProgramState();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    platform::MemoryRegistryStore registry;
    platform::setRegistry(&registry);
    run(10000);
    run(100000);
    platform::setRegistry(nullptr);
    return 0;
}
