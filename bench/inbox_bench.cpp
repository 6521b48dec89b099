// Time to find a file's line in a receive log of about 100 KB (the
// transceiver keeps a long history), for the first line, the last line and a
// file that is not there, and to look a file up in a listing of 999 entries.
// Each is warmed up, repeated, and printed as min/median/max.
// Run by hand: build/bin/inbox_bench
#include "BenchTiming.h"
#include "messaging/InboxTransfer.h"

#include <QCoreApplication>

#include <cstdio>
#include <functional>

namespace {

QString receiveLog(int lines)
{
    QString log = QStringLiteral("st -r\r\n");
    for (int i = 0; i < lines; ++i)
        log += QStringLiteral("102    0 0 26-12-14  09:05       1234567    ROUTE01  IN.%1   some more columns here\r\n")
                   .arg(i % 999 + 1, 3, 10, QLatin1Char('0'));
    return log + QStringLiteral(": ");
}

QString listing()
{
    QString l = QStringLiteral("ls in.*\r\n");
    for (int n = 1; n <= 999; ++n)
        l += QStringLiteral("IN       %1       120  26-12-14 09:05\r\n").arg(n, 3, 10, QLatin1Char('0'));
    return l + QStringLiteral(": ");
}

void measure(const char* name, const std::function<void()>& op, int runs = 200)
{
    const bench::Spread s = bench::timeRuns(runs, 10, op);
    std::printf("%-40s min %9.1f us  median %9.1f us  max %9.1f us\n", name, s.min * 1000, s.median * 1000,
                s.max * 1000);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString log = receiveLog(1170);
    std::printf("receive log: %lld characters\n", static_cast<long long>(log.size()));
    measure("log line of IN.001 (every ~999th line)",
            [&] { (void)InboxTransfer::findReceiveLogLine(log, QStringLiteral("IN.001")); });
    measure("log line of IN.999", [&] { (void)InboxTransfer::findReceiveLogLine(log, QStringLiteral("IN.999")); });
    measure("log line of a missing file",
            [&] { (void)InboxTransfer::findReceiveLogLine(log, QStringLiteral("IN.ABC")); });
    const QString l = listing();
    measure("listing entry 999 of 999", [&] { (void)InboxTransfer::findListingEntry(l, QStringLiteral("999")); });
    return 0;
}
