// Time to fill the main window's inbox, sent-items and EGC grids from their
// index files of 10,000 and 100,000 lines (read, rows made, sorted, model
// reset, column widths), and the sent-items grid's refill after one notice
// changed an entry of a 10,000-line index while the grid is shown. The grids
// are the real ones of the main window, offscreen. Each is warmed up,
// repeated, and printed as min/median/max. The goal for 10,000 lines is
// 200 ms or less.
// Run by hand: build/bin/views_bench
#include "BenchTiming.h"
#include "core/CConfiguration.h"
#include "core/Definitions.h"
#include "core/FileHandling.h"
#include "core/FileHandling_DataFolders.h"
#include "messaging/cOutBox.h"
#include "platform/RegistryStore.h"
#include "shell/ProgramState.h"
#include "shell/ui/MainForm.h"
#include "views/ui/MailboxGridModels.h"
#include "views/ui/MailboxViews.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

QByteArray inboxIndex(int lines)
{
    QByteArray b;
    for (int i = 0; i < lines; ++i)
        b += "IN." + QByteArray::number(i % 999 + 1) + ":102:" + QByteArray::number(i % 4) + ":0:26-" + QByteArray::number(10 + i % 3)
            + "-14 09:" + QByteArray::number(10 + i % 50) + ":1234 :1234567:ROUTE01:" + (i % 3 ? "Yes" : "No") + ":"
            + QByteArray::number(26000000 + i) + ".in\r\n";
    return b;
}

QByteArray sentIndex(int lines)
{
    QByteArray b;
    for (int i = 0; i < lines; ++i)
        b += QByteArray::number(26000000 + i) + ".out;someone" + QByteArray::number(i)
            + "@example.com;102;E-Mail 7 Bit;26-03-05;14:30; 1234;" + QByteArray::number(5000 + i)
            + ";Delivered;0;0;0;0;05;03;14;30;Someone " + QByteArray::number(i) + ";;;Subject\r\n";
    return b;
}

QByteArray egcIndex(int lines)
{
    QByteArray b;
    for (int i = 0; i < lines; ++i)
        b += "EGC." + QByteArray::number(i % 999 + 1) + ":112:31:" + QByteArray::number(i % 4)
            + ":0:24-01-31 14:05:1520:345:+M:No:" + QByteArray::number(24000000 + i) + ".egc\r\n";
    return b;
}

void measure(const char* name, const std::function<void()>& op, int runs)
{
    const bench::Spread s = bench::timeRuns(runs, 1, op);
    std::printf("%-44s min %8.1f ms  median %8.1f ms  max %8.1f ms\n", name, s.min, s.median, s.max);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    platform::MemoryRegistryStore registry;
    platform::setRegistry(&registry);
    Definitions::gProductName = QStringLiteral("Kestrova");
    Module1::ResetProgramState();
    Module1::gConfiguration->DataPath = dir.path();
    FileHandling::ReadIniFile();
    for (const char* f : {"Inbox", "Sent items", "Egc"})
        QDir(dir.path()).mkpath(QString::fromLatin1(f));
    Module1::gInboxDir = dir.filePath(QStringLiteral("Inbox"));
    Module1::gSentItemsDir = dir.filePath(QStringLiteral("Sent items"));
    Module1::gEgcDir = dir.filePath(QStringLiteral("Egc"));
    MainForm::setBrowserFactory([](QWidget* parent) { return new QWidget(parent); });
    {
        MainForm form;
        form.SetDefaultWindowSize();
        form.show();
        MailboxViews* views = MailboxViews::attach(&form);
        for (int lines : {10000, 100000}) {
            const int runs = lines > 10000 ? 5 : 20;
            writeFile(Module1::gInboxDir + QStringLiteral("/IN.IDX"), inboxIndex(lines));
            writeFile(Module1::gSentItemsDir + QStringLiteral("/OUT.IDX"), sentIndex(lines));
            writeFile(Module1::gEgcDir + QStringLiteral("/egc.idx"), egcIndex(lines));
            const QByteArray n = QByteArray::number(lines);
            measure(("inbox fill, " + n + " lines").constData(), [&] { form.InboxButton_Click(); }, runs);
            measure(("sent-items fill, " + n + " lines").constData(), [&] { form.OutboxButton_Click(); }, runs);
            measure(("EGC fill, " + n + " lines").constData(), [&] { form.EGCButton_Click(); }, runs);
            if (views->model(MailboxRows::Grid::Inbox)->rowCount() != lines
                || views->model(MailboxRows::Grid::Egc)->rowCount() != lines)
                std::printf("  (rows missing!)\n");
        }
        writeFile(Module1::gSentItemsDir + QStringLiteral("/OUT.IDX"), sentIndex(10000));
        form.OutboxButton_Click();
        int status = 0;
        measure("sent-items refill after one notice, 10,000", [&] {
            Module1::gOutBox->Confirmed(QStringLiteral("102"), QStringLiteral("9000"), QString(),
                                        ++status % 2 ? QStringLiteral("Conf.OK") : QStringLiteral("Delivered"));
        }, 20);
    }
    Module1::ResetProgramState();
    platform::setRegistry(nullptr);
    return 0;
}
