// Time per operation of the sent-items store on large folders and indexes: a
// status change (a full read and atomic rewrite), a change that matches
// nothing (a full read only), a lookup of the newest entry, the append of a
// transmission's line and the choice of a new message name. Each runs with 0,
// 10,000 and 100,000 message files beside the index, is warmed up, repeated,
// and printed as min/median/max with its ratio to a bare read, rewrite, fsync
// and rename of the same index file in the same run (the floor any whole-file
// rewrite that keeps the crash guarantees can reach).
// Run by hand: build/bin/outbox_bench [--quick]
#include "BenchTiming.h"
#include "core/Definitions.h"
#include "core/FileHandling_DataFolders.h"
#include "messaging/DatedFiles.h"
#include "messaging/cOutBox.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <unistd.h>

namespace {

QByteArray line(int i, const QByteArray& reference, const QByteArray& status)
{
    return QByteArray::number(260305000 + i) + ".out;someone" + QByteArray::number(i)
        + "@example.com;102;E-Mail 7 Bit;26-03-05;14:30; 1234;" + reference + ";" + status
        + ";0;0;0;0;05;03;14;30;Someone " + QByteArray::number(i) + ";;;Subject of message " + QByteArray::number(i)
        + "\r\n";
}

void writeIndex(const QString& path, int lines)
{
    QByteArray bytes;
    bytes.reserve(qsizetype(lines) * 130);
    for (int i = 0; i < lines - 1; ++i)
        bytes += line(i, QByteArray::number(40000 + i), "Delivered");
    // The newest entry is the one the transceiver's notices are about.
    bytes += line(lines, "OUT.123", "Sending");
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
}

// Message files of earlier days, as a busy station's folder holds them.
void fillFolder(const QString& dir, int from, int to)
{
    for (int i = from; i < to; ++i) {
        const QByteArray name = QFile::encodeName(dir + QStringLiteral("/2501%1.out").arg(i, 6, 10, QLatin1Char('0')));
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0)
            ::close(fd);
    }
}

// The floor: read the index, write it whole to a side copy, fsync, rename.
void bareRewrite(const QString& dir)
{
    const QByteArray index = QFile::encodeName(dir + QStringLiteral("/OUT.IDX"));
    const QByteArray side = QFile::encodeName(dir + QStringLiteral("/OUT.BAK"));
    QFile in(QString::fromLocal8Bit(index));
    in.open(QIODevice::ReadOnly);
    const QByteArray bytes = in.readAll();
    in.close();
    const int fd = ::open(side.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, std::size_t(bytes.size() - done));
        if (n <= 0)
            break;
        done += n;
    }
    ::fsync(fd);
    ::close(fd);
    std::rename(side.constData(), index.constData());
}

using Stats = bench::Spread;

// `op(0)` warms up (caches, allocator, first touch); then op(1) .. op(repeats).
Stats measure(int repeats, const std::function<void(int)>& op)
{
    int i = 0;
    return bench::timeRuns(repeats, 1, [&] { op(i++); });
}

void print(const char* what, int files, int lines, const Stats& s, double bareMedian)
{
    std::printf("%-32s %7d %8d  %9.3f %9.3f %9.3f ms  %7.2f x bare\n", what, files, lines, s.min, s.median, s.max,
                bareMedian > 0 ? s.median / bareMedian : 0.0);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
    Definitions::initVocabularies();
    QTemporaryDir dir;
    Module1::gSentItemsDir = dir.path();
    const QString index = dir.path() + QStringLiteral("/OUT.IDX");
    cOutBox& box = *Module1::gOutBox;

    std::printf("%-32s %7s %8s  %9s %9s %9s     %s\n", "operation", "files", "lines", "min", "median", "max",
                "ratio");
    int filesSoFar = 0;
    for (const int files : {0, 10000, 100000}) {
        fillFolder(dir.path(), filesSoFar, files);
        filesSoFar = files;
        for (const int lines : {10000, 100000, 1000000}) {
            if (quick && lines > 100000)
                continue;
            // Big cases get fewer repeats so a run stays within minutes; the
            // million-line index is measured for the rewrite only.
            const int repeats = lines >= 1000000 ? 3 : lines >= 100000 ? 9 : 21;
            writeIndex(index, lines);
            const Stats bare = measure(repeats, [&](int) { bareRewrite(dir.path()); });
            print("bare read-rewrite-fsync-rename", files, lines, bare, bare.median);
            print("UpdateOutBox (change, rewrite)", files, lines, measure(repeats, [&](int i) {
                      // Back and forth, so every call changes the entry and rewrites.
                      if (i % 2 == 0)
                          box.UpdateOutBox(QString(), QStringLiteral("OUT.123"), QStringLiteral("Sending"), QString(),
                                           QStringLiteral("Failed"), true);
                      else
                          box.UpdateOutBox(QString(), QStringLiteral("OUT.123"), QStringLiteral("Failed"), QString(),
                                           QStringLiteral("Sending"), true);
                  }),
                  bare.median);
            if (lines >= 1000000)
                continue;
            print("UpdateOutBox (no match, read)", files, lines, measure(repeats, [&](int) {
                      box.UpdateOutBox(QString(), QStringLiteral("<None>"), QStringLiteral("Initiated"),
                                       QStringLiteral("OUT.9"), QStringLiteral("Sending"), false);
                  }),
                  bare.median);
            print("GetIndexValue (newest entry)", files, lines, measure(repeats, [&](int) {
                      QString value;
                      box.GetIndexValue(7, QStringLiteral("OUT.123"), 9, value);
                  }),
                  bare.median);
            print("NewDatedFileName", files, lines, measure(repeats, [&](int) {
                      Module1::NewDatedFileName(dir.path(), QStringLiteral("out"));
                  }),
                  bare.median);
            OutBoxLines::MessageEntry e;
            e.destination = 0;
            e.to = QStringLiteral("someone@example.com");
            e.les = QStringLiteral("102");
            e.size = 1234;
            e.toAlias = QStringLiteral("Someone");
            e.subject = QStringLiteral("Subject");
            int appended = 0;
            print("AppendMessageLine", files, lines, measure(repeats, [&](int) {
                      e.fileName = QStringLiteral("%1.out").arg(270101000 + appended++);
                      box.AppendMessageLine(e);
                  }),
                  bare.median);
        }
    }
    Module1::gOutBox.reset();
    return 0;
}
