// Time per operation of the sent-items store on large folders and indexes: a
// status change (a full read and atomic rewrite), a change that matches
// nothing (a full read only), the transceiver's notices that change one entry
// (INFO 82 hands the oldest unsent entry over; INFO 80 and 81 name the
// transceiver file in either case), the restart's and the start-up's bulk
// changes, a lookup of the newest entry, the append of a transmission's line
// and the choice of a new message name. Each runs with 0, 10,000 and 100,000
// message files beside an index of 1 (the "empty" index), 10,000, 100,000 and
// 1,000,000 lines, is warmed up, repeated, and printed as min/median/max with
// its ratio to a bare read, rewrite, fsync and rename of the same index file
// in the same run (the floor any whole-file rewrite that keeps the crash
// guarantees can reach when it reads the file into memory). A second floor,
// the same rewrite written from the file mapped into memory, shows what is
// left when the read copies nothing. Not covered: the sent-items view's own
// refill after a change (it is filled only while shown), and a cold page
// cache (every run reads an index the previous run wrote).
// The index lines are made by the program's own line writer (OutBoxLines),
// and every measured run is checked afterwards (the count it returned, the
// newest line as it must then stand); a run that did not do its work stops
// the bench before any time is printed. The start-up's mark is timed twice:
// the window's thread's part (finding the entries, starting the rewrite) and
// up to the rename.
// Run by hand: build/bin/outbox_bench [--quick] [--files N] [--lines N,N,...]
// (--files and --lines pick one folder size and the index sizes to run).
#include "BenchTiming.h"
#include "SentItemsIndex.h"
#include "core/Definitions.h"
#include "core/FileHandling_DataFolders.h"
#include "messaging/DatedFiles.h"
#include "messaging/OutBoxLines.h"
#include "messaging/cOutBox.h"
#include "platform/TextCodec.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// A line as the program writes it: the fields of a sent message through
// OutBoxLines (the same writer AppendMessageLine uses), then the reference
// and status the transceiver's notices gave it, as a change of the index
// puts them. Message files are named as NewDatedFileName names them: the
// day (one day per hundred messages, from 2000-01-01) and a counter.
QByteArray line(int i, const QString& reference, const QString& status)
{
    const QDateTime sent(QDate(2000, 1, 1).addDays(i / 100), QTime(8, 0).addSecs(60 * (i % 100)));
    const OutBoxLines::MessageEntry e = bench::sentEntry(
        i, sent.date().toString(QStringLiteral("yyMMdd")) + QStringLiteral("%1.out").arg(i % 100 + 1, 2, 10, QLatin1Char('0')));
    QStringList fields = OutBoxLines::messageFields(e, sent);
    fields[OutBoxLines::ReferenceField] = reference;
    fields[OutBoxLines::StatusField] = status;
    return platform::toWindows1252(OutBoxLines::joinFields(fields)) + "\r\n";
}

QString fileOf(int i)
{
    const QByteArray l = line(i, QString(), QString());
    return QString::fromLatin1(l.left(l.indexOf(';')));
}

// The index: delivered entries, the newest one "Sending" as OUT.123. The
// first line is checked against the shape the program writes (21 fields).
void writeIndex(const QString& path, int lines)
{
    QByteArray bytes;
    bytes.reserve(qsizetype(lines) * 160);
    for (int i = 0; i < lines - 1; ++i)
        bytes += line(i, QString::number(40000 + i), QStringLiteral("Delivered"));
    // The newest entry is the one the transceiver's notices are about.
    bytes += line(lines - 1, QStringLiteral("OUT.123"), QStringLiteral("Sending"));
    if (bytes.left(bytes.indexOf('\r')).count(';') != OutBoxLines::kFieldCount - 1) {
        std::fprintf(stderr, "index lines are not the program's shape\n");
        std::exit(1);
    }
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
}

// The newest line of the index as it stands (the last one).
QByteArray newestLine(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    f.seek(std::max<qint64>(0, f.size() - 400));
    QByteArray tail = f.readAll();
    tail.chop(2);
    return tail.mid(tail.lastIndexOf('\n') + 1);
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

// The second floor: the index mapped, written whole to a side copy, fsync,
// rename.
void bareMappedRewrite(const QString& dir)
{
    const QByteArray index = QFile::encodeName(dir + QStringLiteral("/OUT.IDX"));
    const QByteArray side = QFile::encodeName(dir + QStringLiteral("/OUT.BAK"));
    QFile in(QString::fromLocal8Bit(index));
    in.open(QIODevice::ReadOnly);
    const qint64 size = in.size();
    const uchar* bytes = in.map(0, size);
    const int fd = ::open(side.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    qint64 done = 0;
    while (bytes && done < size) {
        const ssize_t n = ::write(fd, bytes + done, std::size_t(size - done));
        if (n <= 0)
            break;
        done += n;
    }
    ::fsync(fd);
    ::close(fd);
    in.close();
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
    bool quick = false;
    QList<int> fileCounts {0, 10000, 100000};
    QList<int> lineCounts {1, 10000, 100000, 1000000};
    for (int a = 1; a < argc; ++a) {
        if (std::strcmp(argv[a], "--quick") == 0) {
            quick = true;
        } else if (std::strcmp(argv[a], "--files") == 0 && a + 1 < argc) {
            fileCounts = {std::atoi(argv[++a])};
        } else if (std::strcmp(argv[a], "--lines") == 0 && a + 1 < argc) {
            lineCounts.clear();
            for (const QByteArray& n : QByteArray(argv[++a]).split(','))
                lineCounts << n.toInt();
        }
    }
    Definitions::initVocabularies();
    QTemporaryDir dir;
    Module1::gSentItemsDir = dir.path();
    const QString index = dir.path() + QStringLiteral("/OUT.IDX");
    cOutBox& box = *Module1::gOutBox;

    std::printf("%-32s %7s %8s  %9s %9s %9s     %s\n", "operation", "files", "lines", "min", "median", "max",
                "ratio");
    int filesSoFar = 0;
    for (const int files : fileCounts) {
        fillFolder(dir.path(), filesSoFar, files);
        filesSoFar = files;
        for (const int lines : lineCounts) {
            if (quick && lines > 100000)
                continue;
            // Big cases get fewer repeats so a run stays within minutes.
            const int repeats = lines >= 1000000 ? 3 : lines >= 100000 ? 9 : 21;
            writeIndex(index, lines);
            // The newest entry, which the notices below are about, and a
            // change that puts it back as it was before each measured one.
            const QString newest = fileOf(lines - 1);
            auto setNewest = [&](const char* reference, const char* status) {
                return [&box, newest, reference, status] {
                    box.UpdateOutBoxFile(newest, QString::fromLatin1(reference), QString::fromLatin1(status), true);
                };
            };
            const Stats bare = measure(repeats, [&](int) { bareRewrite(dir.path()); });
            print("bare read-rewrite-fsync-rename", files, lines, bare, bare.median);
            print("bare mapped-rewrite-fsync-rename", files, lines,
                  measure(repeats, [&](int) { bareMappedRewrite(dir.path()); }), bare.median);
            // Each operation's work is checked after every run (outside the
            // time): the count it returned and the newest line as it must
            // stand, reference and status. A run that did nothing stops the
            // bench before a time is printed.
            auto ratioed = [&](const char* what, const std::function<int()>& op, const char* prepared[2],
                               int expectedCount, const char* reference, const char* status) {
                const QByteArray expected = line(lines - 1, QString::fromLatin1(reference), QString::fromLatin1(status));
                bool ran = false;
                int count = 0;
                auto check = [&] {
                    if (!ran)
                        return;
                    box.FinishPcClearedMark();
                    const QByteArray now = newestLine(index) + "\r\n";
                    if (count != expectedCount || now != expected) {
                        std::fprintf(stderr, "%s: %d entries, newest line \"%s\"\n", what, count, now.constData());
                        std::exit(1);
                    }
                };
                const Stats s = bench::timeRuns(repeats, 1, [&] { count = op(); ran = true; }, [&] {
                    check();
                    if (prepared)
                        setNewest(prepared[0], prepared[1])();
                });
                check();
                print(what, files, lines, s, bare.median);
            };
            const char* sending[2] = {"OUT.123", "Sending"};
            const char* unsent[2] = {"<None>", "Initiated"};
            ratioed("UpdateOutBox (change, rewrite)", [&] {
                return box.UpdateOutBox(QString(), QStringLiteral("OUT.123"), QStringLiteral("Sending"), QString(),
                                        QStringLiteral("Failed"), true);
            }, sending, 1, "OUT.123", "Failed");
            ratioed("UpdateOutBox (no match, read)", [&] {
                return box.UpdateOutBox(QString(), QStringLiteral("<None>"), QStringLiteral("Initiated"),
                                        QStringLiteral("OUT.9"), QStringLiteral("Sending"), false);
            }, sending, 0, "OUT.123", "Sending");
            ratioed("HandedOver (INFO 82)", [&] { return box.HandedOver(QStringLiteral("OUT.123")); }, unsent, 1,
                    "OUT.123", "Sending");
            ratioed("TransferFailed (INFO 80, case)", [&] { return box.TransferFailed(QStringLiteral("out.123")); },
                    sending, 1, "out.123", "Failed");
            ratioed("Delivered (INFO 81, case)",
                    [&] { return box.Delivered(QStringLiteral("out.123"), QStringLiteral("4711")); }, sending, 1,
                    "4711", "Delivered");
            ratioed("MarkMesCleared (restart)", [&] { return box.MarkMesCleared(); }, sending, 1, "OUT.123",
                    "MES Cleared");
            ratioed("CountUnsentEntries (start-up)", [&] { return box.CountUnsentEntries(); }, unsent, 1, "<None>",
                    "Initiated");
            ratioed("FindUnsentOfLastRun (start-up)", [&] { return box.FindUnsentOfLastRun(); }, unsent, 1, "<None>",
                    "Initiated");
            ratioed("MarkUnsentEntriesPcCleared", [&] { return box.MarkUnsentEntriesPcCleared(); }, unsent, 1,
                    "<None>", "PC Cleared");
            // The start-up's mark: the window's thread's part (finding the
            // entries, starting the rewrite) and the whole of it.
            ratioed("start-up mark, window's part", [&] {
                const int found = box.FindUnsentOfLastRun();
                box.MarkUnsentOfLastRunPcCleared();
                return found;
            }, unsent, 1, "<None>", "PC Cleared");
            ratioed("start-up mark, to the rename", [&] {
                const int found = box.FindUnsentOfLastRun();
                box.MarkUnsentOfLastRunPcCleared();
                box.FinishPcClearedMark();
                return found;
            }, unsent, 1, "<None>", "PC Cleared");
            setNewest("OUT.123", "Sending")();
            if (lines >= 1000000)
                continue;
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
