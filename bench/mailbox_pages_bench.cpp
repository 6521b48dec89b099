// Time to build the forms server's inbox and sent-items list pages from
// indexes of 10,000, 100,000 and 1,000,000 lines: the page of a tag without
// numbers (the 1024 newest), and the whole index sorted by size or status.
// Each is warmed up, repeated, and printed as min/median/max with the rows
// the page lists (checked before any time is printed), beside a bare read of
// the same file. The sent-items index is the program's own (SentItemsIndex.h,
// its first lines proven equal to what the program writes). The build runs
// off the window's thread in the program; what stays on it (the index opened)
// is timed too.
// Run by hand: build/bin/mailbox_pages_bench [max lines]
#include "BenchTiming.h"
#include "SentItemsIndex.h"
#include "messaging/MailboxPages.h"
#include "platform/Files.h"
#include "core/FileHandling_DataFolders.h"
#include "messaging/CInbox.h"
#include "messaging/cOutBox.h"
#include "shell/ProgramState.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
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
    for (int i = 0; i < lines; ++i) {
        in += QStringLiteral("IN.%1:102:0:0:26-12-14 09:%2: %3:1234567:ROUTE01:%4:%5\r\n")
                  .arg(i % 999 + 1, 3, 10, QLatin1Char('0'))
                  .arg(i % 60, 2, 10, QLatin1Char('0'))
                  .arg((i * 37) % 5000)
                  .arg(i % 3 ? QStringLiteral("Yes") : QStringLiteral("No"))
                  .arg(fileName(i, "in"))
                  .toLatin1();
    }
    QFile f(inbox + QStringLiteral("/IN.IDX"));
    f.open(QIODevice::WriteOnly);
    f.write(in);
    f.close();
    bench::writeSentIndex(sent, lines);
}

// The rows of a list page: one link each.
qsizetype rowsOf(const QString& page)
{
    return page.count(QStringLiteral("MSG?ID="));
}

// Times `op`, a list page; refuses to print a time for a page without the
// rows it must list.
bool measure(const char* name, const std::function<QString()>& op, qsizetype rows, int runs)
{
    const QString page = op();
    if (rowsOf(page) != rows) {
        std::printf("%-46s FAILED: %lld rows listed, %lld expected\n", name, static_cast<long long>(rowsOf(page)),
                    static_cast<long long>(rows));
        return false;
    }
    qsizetype size = 0;
    const bench::Spread s = bench::timeRuns(runs, 1, [&] { size = op().size(); });
    std::printf("%-46s min %8.1f ms  median %8.1f ms  max %8.1f ms  %lld rows, %lld chars\n", name, s.min, s.median,
                s.max, static_cast<long long>(rows), static_cast<long long>(size));
    return true;
}

void reference(const char* name, const QString& file, int runs)
{
    const bench::Spread s = bench::timeRuns(runs, 1, [&] {
        QByteArray bytes;
        int err = 0;
        platform::readWholeFile(file, &bytes, &err);
    });
    std::printf("%-46s min %8.1f ms  median %8.1f ms  max %8.1f ms\n", name, s.min, s.median, s.max);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int maxLines = argc > 1 ? std::atoi(argv[1]) : 1000000;
    QTemporaryDir dir;
    Module1::ResetProgramState();
    bench::SentAtClock clock;
    platform::setClock(&clock);
    Module1::gInboxDir = dir.path() + QStringLiteral("/Inbox");
    Module1::gSentItemsDir = dir.path() + QStringLiteral("/Sent items");
    QDir().mkpath(Module1::gInboxDir);
    QDir().mkpath(Module1::gSentItemsDir);
    if (!bench::provenEqual()) {
        std::printf("the bench's OUT.IDX lines differ from the program's: no figures\n");
        return 1;
    }
    std::printf("OUT.IDX lines as the program writes them, e.g. %s\n", bench::sentLine(0, clock.now()).constData());

    bool ok = true;
    for (const int lines : {10000, 100000, 1000000}) {
        if (lines > maxLines)
            break;
        writeIndexes(Module1::gInboxDir, Module1::gSentItemsDir, lines);
        const int runs = lines >= 1000000 ? 5 : lines > 10000 ? 10 : 30;
        const qsizetype unread = (lines + 2) / 3;
        std::printf("index of %d lines\n", lines);
        reference("  bare read of IN.IDX", Module1::gInboxDir + QStringLiteral("/IN.IDX"), runs);
        ok = measure("  inbox, no numbers (1024 newest)",
                     [] { return Module1::gInbox->LoadIndexHTML(1024, 0, false, false); }, std::min(lines, 1024), runs)
            && ok;
        ok = measure("  inbox, all rows by size, unread only",
                     [] { return Module1::gInbox->LoadIndexHTML(32767, 5, true, true); },
                     std::min<qsizetype>(unread, 32767), runs)
            && ok;
        reference("  bare read of OUT.IDX", Module1::gSentItemsDir + QStringLiteral("/OUT.IDX"), runs);
        ok = measure("  sent items, no numbers (1024 newest)",
                     [] { return Module1::gOutBox->LoadIndexHTML(1024, 0, false); }, std::min(lines, 1024), runs)
            && ok;
        ok = measure("  sent items, all rows by status",
                     [] { return Module1::gOutBox->LoadIndexHTML(32767, 8, false); }, std::min(lines, 32767), runs)
            && ok;
        const bench::Spread opened = bench::timeRuns(runs, 1, [] { cOutBox::indexSnapshot(); });
        std::printf("%-46s min %8.3f ms  median %8.3f ms  max %8.3f ms\n", "  sent items, window's thread (index opened)",
                    opened.min, opened.median, opened.max);
    }
    platform::setClock(nullptr);
    Module1::ResetProgramState();
    return ok ? 0 : 1;
}
