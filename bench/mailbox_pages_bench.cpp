// Time to build the forms server's inbox and sent-items list pages from
// indexes of 10,000 and 100,000 lines: the page of a tag without numbers
// (the 1024 newest), and the whole index sorted by size. Each is warmed up,
// repeated, and printed as min/median/max with the page's size.
// Run by hand: build/bin/mailbox_pages_bench
#include "BenchTiming.h"
#include "core/FileHandling_DataFolders.h"
#include "messaging/CInbox.h"
#include "messaging/cOutBox.h"
#include "shell/ProgramState.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {

// File names of a day counter each, spread over many days and written in
// no particular order, as a long-kept index grows.
QString fileName(int i, const char* extension)
{
    const int day = (i * 7919) % 36500;
    return QStringLiteral("%1%2.%3")
        .arg(260000 + day % 1231, 6, 10, QLatin1Char('0'))
        .arg(i % 99 + 1, 2, 10, QLatin1Char('0'))
        .arg(QLatin1String(extension));
}

void writeIndexes(const QString& inbox, const QString& sent, int lines)
{
    QByteArray in;
    QByteArray out;
    for (int i = 0; i < lines; ++i) {
        in += QStringLiteral("IN.%1:102:0:0:26-12-14 09:%2: %3:1234567:ROUTE01:%4:%5\r\n")
                  .arg(i % 999 + 1, 3, 10, QLatin1Char('0'))
                  .arg(i % 60, 2, 10, QLatin1Char('0'))
                  .arg((i * 37) % 5000)
                  .arg(i % 3 ? QStringLiteral("Yes") : QStringLiteral("No"))
                  .arg(fileName(i, "in"))
                  .toLatin1();
        out += QStringLiteral("%1;office@example.org;112;E-Mail 7 Bit;26-12-14;09:05; %2;%3;Delivered;1;0;0;0;14;12;"
                              "09;05;Office <ops>;;;Noon report %4\r\n")
                   .arg(fileName(i, "out"))
                   .arg((i * 37) % 5000)
                   .arg(1000000 + i)
                   .arg(i)
                   .toLatin1();
    }
    QFile f(inbox + QStringLiteral("/IN.IDX"));
    f.open(QIODevice::WriteOnly);
    f.write(in);
    f.close();
    QFile g(sent + QStringLiteral("/OUT.IDX"));
    g.open(QIODevice::WriteOnly);
    g.write(out);
}

void measure(const char* name, const std::function<qsizetype()>& op, int runs)
{
    qsizetype size = 0;
    const bench::Spread s = bench::timeRuns(runs, 2, [&] { size = op(); });
    std::printf("%-46s min %8.1f ms  median %8.1f ms  max %8.1f ms  page %lld chars\n", name, s.min, s.median, s.max,
                static_cast<long long>(size));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    Module1::ResetProgramState();
    Module1::gInboxDir = dir.path() + QStringLiteral("/Inbox");
    Module1::gSentItemsDir = dir.path() + QStringLiteral("/Sent items");
    QDir().mkpath(Module1::gInboxDir);
    QDir().mkpath(Module1::gSentItemsDir);

    for (const int lines : {10000, 100000}) {
        writeIndexes(Module1::gInboxDir, Module1::gSentItemsDir, lines);
        const int runs = lines > 10000 ? 10 : 30;
        std::printf("index of %d lines\n", lines);
        measure("  inbox, no numbers (1024 newest)",
                [] { return Module1::gInbox->LoadIndexHTML(1024, 0, false, false).size(); }, runs);
        measure("  inbox, all rows by size, unread only",
                [] { return Module1::gInbox->LoadIndexHTML(32767, 5, true, true).size(); }, runs);
        measure("  sent items, no numbers (1024 newest)",
                [] { return Module1::gOutBox->LoadIndexHTML(1024, 0, false).size(); }, runs);
        measure("  sent items, all rows by status",
                [] { return Module1::gOutBox->LoadIndexHTML(32767, 8, false).size(); }, runs);
    }
    Module1::ResetProgramState();
    return 0;
}
