// Time to mark a message read when the viewer opens it, in an inbox index of
// 10,000 and of 100,000 lines (the whole index is read, and rewritten through
// its side copy when the line changes), and to find a file's line in a
// receive log of 100 KB. Each is warmed up, repeated, and printed as
// min/median/max.
// Run by hand: build/bin/readmark_bench
#include "BenchTiming.h"
#include "messaging/InboxTransfer.h"
#include "views/MessageText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {

// The counter is padded to six digits, so 9999 gives "2612009999.in". Each line of an index gets a
// name of its own, while its IN number comes round again after 999 lines.
QString fileName(int n)
{
    return QStringLiteral("2612%1.in").arg(n, 6, 10, QLatin1Char('0'));
}

// `mark` goes into the read field of every line, "No" or "Yes", so one index is wholly unread or
// wholly read.
QByteArray inboxIndex(int lines, const char* mark)
{
    QByteArray index;
    // A line takes 71 or 72 bytes with its line end, so 80 a line holds the whole index without
    // growing the buffer.
    index.reserve(lines * 80);
    for (int i = 0; i < lines; ++i)
        index += QStringLiteral("IN.%1:102:0:0:26-12-14  09:05:  120:1234567:ROUTE01:%2:%3\r\n")
                     .arg(i % 999 + 1, 3, 10, QLatin1Char('0'))
                     .arg(QLatin1String(mark), fileName(i))
                     .toLatin1();
    return index;
}

// Whole lines are added until `bytes` is reached, so the log ends slightly above that size.
QString receiveLog(qsizetype bytes)
{
    QString log = QStringLiteral("st -r\r\n");
    for (int i = 0; log.size() < bytes; ++i)
        log += QStringLiteral("102    0 0 26-12-14  09:05       1234567    ROUTE01  IN.%1   some more columns here\r\n")
                   .arg(i % 999 + 1, 3, 10, QLatin1Char('0'));
    return log + QStringLiteral(": ");
}

void write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

// `prepare` sets up the file before each run, outside the measured time; the 3 is the number of
// warm-up runs.
void measure(const char* name, const std::function<void()>& prepare, const std::function<void()>& op, int runs)
{
    const bench::Spread s = bench::timeRuns(runs, 3, op, prepare);
    std::printf("%-52s min %8.2f ms  median %8.2f ms  max %8.2f ms\n", name, s.min, s.median, s.max);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString folder = dir.path();
    const QString index = QDir(folder).filePath(QStringLiteral("in.idx"));

    for (int lines : {10000, 100000}) {
        const QByteArray unread = inboxIndex(lines, "No");
        const QByteArray read = inboxIndex(lines, "Yes");
        const int runs = lines > 10000 ? 20 : 50;
        const QString last = fileName(lines - 1);
        std::printf("in.idx of %d lines: %lld bytes\n", lines, static_cast<long long>(unread.size()));
        // The unread index is written back before each run: once the line says "Yes", a further
        // run would time the case without a rewrite.
        measure(qPrintable(QStringLiteral("mark the last line read (%1 lines, rewrite)").arg(lines)),
                [&] { write(index, unread); },
                [&] { (void)MessageText::markRead(folder, last, MailboxMessageType::Inbox); }, runs);
        measure(qPrintable(QStringLiteral("open a message already read (%1 lines)").arg(lines)),
                [&] { write(index, read); },
                [&] { (void)MessageText::markRead(folder, last, MailboxMessageType::Inbox); }, runs);
    }

    const QString log = receiveLog(100 * 1024);
    std::printf("receive log: %lld characters\n", static_cast<long long>(log.size()));
    // At 86 characters a line the log has 1191 lines, so IN.999 stands in it once, as the 999th;
    // the lines after it start again at IN.001.
    measure("receive log line of IN.999 (100 KB log)", [] {},
            [&] { (void)InboxTransfer::findReceiveLogLine(log, QStringLiteral("IN.999")); }, 200);
    // The log's IN numbers are all digits, so IN.ABC matches none of them and the search finds
    // nothing.
    measure("receive log line of a missing file (100 KB log)", [] {},
            [&] { (void)InboxTransfer::findReceiveLogLine(log, QStringLiteral("IN.ABC")); }, 200);
    return 0;
}
