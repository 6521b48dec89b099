// How long the main window is frozen when the operator opens one of its four
// views: the inbox, sent-items and EGC grids from index files and the info
// log from InfoLog.txt, of 10,000, 100,000 and 1,000,000 lines. Two measures
// of the click as the operator sees it, from the button's handler until the
// grid has its new rows (read, sorted, put in) and has painted them: that
// whole time ("shown"), and the longest the window's event loop was away
// meanwhile ("stall": the largest gap between beats of a 1 ms timer on the
// window's thread, the handler itself included), which is what freezes the
// window; a large file is read off the window's thread, so the two differ.
// Beside each, in the same run and the same window size, the reference: a
// bare QTableView over a plain model whose rows are already made in memory,
// reset and painted the same way (what any view of that many rows costs Qt),
// and a bare read of the same file. Also the sent-items grid's refill after
// one notice changed an entry of a 10,000-line index while the grid is shown.
// Each case is warmed up once, repeated, and printed as min/median/max of the
// wall clock, with the median of the window thread's processor time beside
// it (on a loaded machine the wall clock also counts the time other programs
// had the processor). The files differ in size for the same line count: a
// sent-items line is the longest (about 125 bytes, an inbox line 70).
// Then, at the largest size, a delete in each view, a mark unread in the
// inbox and the EGC view, and the viewer's opening of an unread message in
// both (its read mark), from the popup entry or the opening until the index
// is replaced on disk, with the window's longest stall meanwhile, beside a
// bare read and replace of the same file (its stall is its whole time: it
// runs on the window's thread).
//
// Goals: 10,000 lines within 200 ms, 100,000 within 1 s, and no view freezes
// the window for more than 1 s at 1,000,000 lines; no delete, mark unread
// or opening stalls it for more than 200 ms at 1,000,000 lines.
//
// Not covered: a cold file cache (the files were just written), scrolling
// through the grid (each newly shown row is made then), rows arriving while a
// view is open or being read, a real X server or GPU (the offscreen platform
// paints to memory), and a machine busy with other work unless it is run on
// one (run it under `taskset -c 0,1` for a 2-core machine).
// Run by hand: build/bin/views_bench [largest line count, default 1000000] [only this view: inbox, sent, EGC, info]
// (the changes: only those whose name starts with it, "inbox", "sent", "EGC";
// "changes" for the changes alone)
#include "BenchTiming.h"
#include "core/CConfiguration.h"
#include "core/Definitions.h"
#include "core/FileHandling.h"
#include "core/FileHandling_DataFolders.h"
#include "messaging/FetchedFiles.h"
#include "messaging/cOutBox.h"
#include "platform/MessageBoxes.h"
#include "platform/RegistryStore.h"
#include "shell/ProgramState.h"
#include "shell/ui/MainForm.h"
#include "views/IndexRewrites.h"
#include "views/MailboxIndex.h"
#include "views/ui/MailboxGridModels.h"
#include "views/ui/MailboxViews.h"
#include "views/ui/MessageForm.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QAction>
#include <QFile>
#include <QMenu>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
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

// Newest first, one entry every 37 seconds: many days, thousands of hours.
QByteArray infoLog(int lines)
{
    const QDateTime newest(QDate(2026, 12, 14), QTime(9, 0));
    QByteArray b;
    for (int i = 0; i < lines; ++i)
        b += newest.addSecs(-37LL * i).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toLatin1() + '\x02'
            + QByteArray::number(1 + i % 2) + '\x02' + QByteArray::number(i % 600) + '\x02'
            + (i % 7 ? "Message to LES 102 delivered, reference " + QByteArray::number(i) : QByteArray("SEARCH&RESCUE alert"))
            + "\r\n";
    return b;
}

// The reference grid's model: every cell's text made before the measure.
class PlainModel : public QAbstractTableModel {
public:
    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(m_rows.size());
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : m_columns;
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        return m_rows[size_t(index.row())].value(index.column());
    }
    void fill(std::vector<QStringList> rows, int columns)
    {
        beginResetModel();
        m_rows = std::move(rows);
        m_columns = columns;
        endResetModel();
    }

private:
    std::vector<QStringList> m_rows;
    int m_columns = 0;
};

std::vector<double> g_stalls;

// Runs `op` and then the event loop until the rows are in (`filled`, called
// by the views' signal or by `op` itself) and `view` has painted once after
// that; notes in g_stalls the longest gap between two beats of a 1 ms timer
// on this thread meanwhile.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget* view)
        : m_view(view)
    {
        view->installEventFilter(this);
        m_beat.setTimerType(Qt::PreciseTimer);
        m_beat.setInterval(1);
        connect(&m_beat, &QTimer::timeout, this, [this] { beat(); });
    }
    void filled()
    {
        m_filled = true;
        m_painted = false;
        m_view->update();
    }
    void runUntilPainted(const std::function<void()>& op)
    {
        m_filled = false;
        m_painted = false;
        m_longest = 0;
        m_clock.start();
        m_last = 0;
        m_beat.start();
        op();
        m_view->update();
        while (!(m_filled && m_painted) && m_clock.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        beat();
        m_beat.stop();
        g_stalls.push_back(m_longest);
        if (!(m_filled && m_painted))
            std::printf("  (no rows shown within 30 s!)\n");
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_view && event->type() == QEvent::Paint && m_filled)
            m_painted = true;
        return false;
    }

private:
    void beat()
    {
        const double now = double(m_clock.nsecsElapsed()) / 1e6;
        m_longest = std::max(m_longest, now - m_last);
        m_last = now;
    }
    QWidget* m_view;
    QTimer m_beat;
    QElapsedTimer m_clock;
    double m_last = 0;
    double m_longest = 0;
    bool m_filled = false;
    bool m_painted = false;
};

// The GUI thread's processor time, for a machine busy with other work: there
// the wall-clock figures grow with the load, this one hardly.
double threadCpuMs()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

std::vector<double> g_cpu;

// `op` with its processor time noted.
std::function<void()> noted(std::function<void()> op)
{
    return [op = std::move(op)] {
        const double start = threadCpuMs();
        op();
        g_cpu.push_back(threadCpuMs() - start);
    };
}

// Runs `op` and then the event loop until `done`; notes in g_stalls the
// longest gap between two beats of a 1 ms timer on this thread meanwhile.
void runBeating(const std::function<void()>& op, const std::function<bool()>& done)
{
    QElapsedTimer clock;
    double last = 0;
    double longest = 0;
    auto beat = [&] {
        const double now = double(clock.nsecsElapsed()) / 1e6;
        longest = std::max(longest, now - last);
        last = now;
    };
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(1);
    QObject::connect(&timer, &QTimer::timeout, beat);
    clock.start();
    timer.start();
    op();
    while (!done() && clock.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    beat();
    g_stalls.push_back(longest);
}

// Yes to every box (the delete's question).
class YesBoxes : public platform::MessageBoxPresenter {
public:
    int show(const QString&, int, const QString&) override { return platform::MbResultYes; }
};

void print(const char* name, const bench::Spread& s)
{
    std::sort(g_cpu.begin(), g_cpu.end());
    const double cpu = g_cpu.empty() ? 0 : g_cpu[g_cpu.size() / 2];
    g_cpu.clear();
    std::printf("%-46s min %9.1f ms  median %9.1f ms  max %9.1f ms  (cpu median %8.1f ms)\n", name, s.min, s.median,
                s.max, cpu);
    // The stalls of the measured runs (the warm-up's came first).
    if (g_stalls.size() > 1) {
        std::vector<double> stalls(g_stalls.begin() + 1, g_stalls.end());
        std::sort(stalls.begin(), stalls.end());
        std::printf("%-46s min %9.1f ms  median %9.1f ms  max %9.1f ms\n", "  longest stall of the window meanwhile",
                    stalls.front(), stalls[stalls.size() / 2], stalls.back());
    }
    g_stalls.clear();
}

// As many rows as the grid has: its first thousand, over and over (shared
// copies, so a million rows take little memory; the bare view paints only
// the first screen of them either way).
std::vector<QStringList> referenceRows(int count, const std::function<QStringList(int)>& row)
{
    std::vector<QStringList> first;
    for (int r = 0; r < std::min(count, 1000); ++r)
        first.push_back(row(r));
    std::vector<QStringList> rows;
    rows.reserve(size_t(count));
    for (int r = 0; r < count; ++r)
        rows.push_back(first[size_t(r % 1000)]);
    return rows;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int largest = argc > 1 ? QByteArray(argv[1]).toInt() : 1000000;
    const QByteArray only = argc > 2 ? QByteArray(argv[2]) : QByteArray();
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
    std::printf("Each case: the click with its first paint; beside it the bare view and the bare read.\n");
    {
        MainForm form;
        form.SetDefaultWindowSize();
        form.show();
        MailboxViews* views = MailboxViews::attach(&form);
        QTableView* grids[] = {form.findChild<QTableView*>(QStringLiteral("InboxMSGrid")),
                               form.findChild<QTableView*>(QStringLiteral("OutboxMSGrid")),
                               form.findChild<QTableView*>(QStringLiteral("EGCMSGrid")),
                               form.findChild<QTableView*>(QStringLiteral("MessageGrid"))};
        QTableView bare;
        bare.resize(grids[0]->size());
        PlainModel plain;
        bare.setModel(&plain);
        bare.show();
        PaintWatch bareWatch(bare.viewport());

        for (int lines : {10000, 100000, 1000000}) {
            if (lines > largest)
                break;
            if (!only.isEmpty() && lines < largest)
                continue;
            const int runs = lines >= 1000000 ? 3 : lines > 10000 ? 5 : 15;
            const QString files[] = {Module1::gInboxDir + QStringLiteral("/IN.IDX"),
                                     Module1::gSentItemsDir + QStringLiteral("/OUT.IDX"),
                                     Module1::gEgcDir + QStringLiteral("/egc.idx"),
                                     dir.filePath(QStringLiteral("InfoLog.txt"))};
            writeFile(files[0], inboxIndex(lines));
            writeFile(files[1], sentIndex(lines));
            writeFile(files[2], egcIndex(lines));
            writeFile(files[3], infoLog(lines));
            const QByteArray n = QByteArray::number(lines);
            struct View {
                const char* name;
                std::function<void()> click;
            };
            const View list[] = {{"inbox", [&] { form.InboxButton_Click(); }},
                                 {"sent items", [&] { form.OutboxButton_Click(); }},
                                 {"EGC", [&] { form.EGCButton_Click(); }},
                                 {"info log", [&] { form.mnuInfoLog_Click(); }}};
            for (int v = 0; v < 4; ++v) {
                if (!only.isEmpty() && !QByteArray(list[v].name).startsWith(only))
                    continue;
                PaintWatch watch(grids[v]->viewport());
                QObject::connect(views, &MailboxViews::filled, &watch, [&watch, v](int view) {
                    if (view == v + 1)
                        watch.filled();
                });
                print((QByteArray(list[v].name) + " click until shown, " + n + " lines").constData(),
                      bench::timeRuns(runs, 1, noted([&] { watch.runUntilPainted(list[v].click); })));
                // The same rows, made beforehand, in a bare view.
                std::vector<QStringList> rows;
                int columns = 0;
                if (v < 3) {
                    const MailboxGridModel& m = *views->model(MailboxRows::Grid(v));
                    rows = referenceRows(m.rowCount(), [&m](int r) { return m.row(r).cells; });
                    columns = m.columnCount();
                } else {
                    const QList<InfoLogRows::Row> all = views->infoLogModel()->rows();
                    rows = referenceRows(int(all.size()), [&all](int r) {
                        return QStringList {all[r].date, all[r].type, all[r].number, all[r].text};
                    });
                    columns = InfoLogRows::ColumnCount;
                }
                if (int(rows.size()) != lines)
                    std::printf("  (%d rows of %d!)\n", int(rows.size()), lines);
                print("  reference: bare view reset + paint",
                      bench::timeRuns(runs, 1, noted([&] { bareWatch.runUntilPainted([&] {
                                          plain.fill(rows, columns);
                                          bareWatch.filled();
                                      }); }),
                                      [&] { plain.fill({}, 0); }));
                print("  reference: bare read of the file",
                      bench::timeRuns(runs, 1, noted([&] { readFile(files[v]); })));
            }
            plain.fill({}, 0);
        }
        writeFile(Module1::gSentItemsDir + QStringLiteral("/OUT.IDX"), sentIndex(10000));
        form.OutboxButton_Click();
        int status = 0;
        PaintWatch watch(grids[1]->viewport());
        QObject::connect(views, &MailboxViews::filled, &watch, [&watch](int view) {
            if (view == 2)
                watch.filled();
        });
        print("sent-items refill after one notice, 10,000", bench::timeRuns(15, 1, noted([&] {
                  watch.runUntilPainted([&] {
                      Module1::gOutBox->Confirmed(QStringLiteral("102"), QStringLiteral("9000"), QString(),
                                                  ++status % 2 ? QStringLiteral("Conf.OK") : QStringLiteral("Delivered"));
                  });
              })));
    }
    {
        // A delete and a mark unread in each view, at the largest size: from
        // the popup entry until the index is replaced on disk (and, for the
        // inbox's mark unread, its rows read again and put in), with the
        // window's longest stall meanwhile; beside it the bare read of the
        // same file and its replacement through a side copy, flushed to the
        // disk and renamed, as every index change is made. Each run starts
        // from the file as written, its view filled and the row selected,
        // and is checked to have changed the line.
        YesBoxes yes;
        platform::setMessageBoxes(&yes);
        MainForm form;
        form.SetDefaultWindowSize();
        form.show();
        MailboxViews* views = MailboxViews::attach(&form);
        const QByteArray n = QByteArray::number(largest);
        const int middle = largest / 2 + (largest / 2 % 3 == 0 ? 1 : 0); // a read inbox line
        struct Change {
            const char* name;
            MailboxRows::Grid grid;
            const char* table;
            const char* popup;
            const char* entry;
            QString folder;
            QString indexName;
            QString sideCopy;
            QString message;
            std::function<QByteArray()> index;
            bool unread;
            bool open = false; // the viewer opens the message and marks it read
        };
        const QString inName = QStringLiteral("%1.in").arg(26000000 + middle);
        const QString outName = QStringLiteral("%1.out").arg(26000000 + middle);
        const QString egcName = QStringLiteral("%1.egc").arg(24000000 + middle);
        // The EGC line to mark unread has been read.
        auto marked = [](QByteArray b, const QString& name, const QByteArray& from, const QByteArray& to) {
            const QByteArray line = ":" + from + ":" + name.toLatin1() + "\r\n";
            const qsizetype at = b.indexOf(line);
            if (at >= 0)
                b.replace(at, line.size(), ":" + to + ":" + name.toLatin1() + "\r\n");
            return b;
        };
        auto egcWithRead = [&] { return marked(egcIndex(largest), egcName, "No", "Yes"); };
        // The inbox line the viewer marks read is unread.
        auto inboxWithUnread = [&] { return marked(inboxIndex(largest), inName, "Yes", "No"); };
        const Change changes[] = {
            {"inbox delete", MailboxRows::Grid::Inbox, "InboxMSGrid", "InboxPopup", "InboxDeleteMessage",
             Module1::gInboxDir, QStringLiteral("IN.IDX"), QStringLiteral("in.bak"), inName, [&] { return inboxIndex(largest); }, false},
            {"inbox mark unread", MailboxRows::Grid::Inbox, "InboxMSGrid", "InboxPopup", "InboxMarkUnread",
             Module1::gInboxDir, QStringLiteral("IN.IDX"), QStringLiteral("in.bak"), inName, [&] { return inboxIndex(largest); }, true},
            {"sent items delete", MailboxRows::Grid::SentItems, "OutboxMSGrid", "SentItemsPopup", "SentItemsDeleteMessage",
             Module1::gSentItemsDir, QStringLiteral("OUT.IDX"), QStringLiteral("OUT.BAK"), outName, [&] { return sentIndex(largest); }, false},
            {"EGC delete", MailboxRows::Grid::Egc, "EGCMSGrid", "EGCPopup", "EGCDelete", Module1::gEgcDir,
             QStringLiteral("egc.idx"), QStringLiteral("egc.bak"), egcName, egcWithRead, false},
            {"EGC mark unread", MailboxRows::Grid::Egc, "EGCMSGrid", "EGCPopup", "EGCMarkUnread", Module1::gEgcDir,
             QStringLiteral("egc.idx"), QStringLiteral("egc.bak"), egcName, egcWithRead, true},
            {"inbox open", MailboxRows::Grid::Inbox, "InboxMSGrid", "InboxPopup", "InboxMarkUnread",
             Module1::gInboxDir, QStringLiteral("IN.IDX"), QStringLiteral("in.bak"), inName, inboxWithUnread, false, true},
            {"EGC open", MailboxRows::Grid::Egc, "EGCMSGrid", "EGCPopup", "EGCMarkUnread", Module1::gEgcDir,
             QStringLiteral("egc.idx"), QStringLiteral("egc.bak"), egcName, [&] { return egcIndex(largest); }, false, true},
        };
        auto settled = [&] {
            return !views->rewrites().busy() && !views->fillPending(1)
                && !views->fillPending(2) && !views->fillPending(3);
        };
        auto chosen = [&](const Change& c) {
            return only.isEmpty() || only == "changes" || QByteArray(c.name).startsWith(only);
        };
        for (const Change& c : changes) {
            if (!chosen(c))
                continue;
            const QString index = c.folder + QLatin1Char('/') + c.indexName;
            const QByteArray bytes = c.index();
            QTableView* table = form.findChild<QTableView*>(QString::fromLatin1(c.table));
            QAction* entry = form.findChild<QMenu*>(QString::fromLatin1(c.popup))->findChild<QAction*>(QString::fromLatin1(c.entry));
            int notDone = 0;
            auto prepare = [&] {
                writeFile(index, bytes);
                writeFile(c.folder + QLatin1Char('/') + c.message, "text");
                views->fillView(int(c.grid) + 1);
                while (!settled())
                    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
                const QList<int> rows = views->model(c.grid)->rowsOf(c.message);
                if (!rows.isEmpty())
                    table->selectionModel()->setCurrentIndex(views->model(c.grid)->index(rows.first(), 0),
                                                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            };
            auto check = [&] {
                const QByteArray after = readFile(index);
                const bool done = c.open     ? after.size() == bytes.size() + 1
                                  : c.unread ? after.size() == bytes.size() - 1
                                             : after.size() < bytes.size();
                if (!done)
                    ++notDone;
            };
            for (const bool before : {false, true}) {
                // As before: every rewrite on the window's thread.
                const qint64 from = MailboxViews::backgroundFillFrom();
                if (before)
                    MailboxViews::setBackgroundFillFrom(std::numeric_limits<qint64>::max());
                print((QByteArray(before ? "  as before, on the window's thread" : c.name)
                       + (before ? QByteArray() : ", " + n + " lines, until on disk"))
                          .constData(),
                      bench::timeRuns(3, 1, noted([&] {
                                          runBeating([&] {
                                              if (!c.open) {
                                                  entry->trigger();
                                                  return;
                                              }
                                              MessageForm::form(true)->LoadText(
                                                  c.folder, c.message, false, false,
                                                  int(c.grid == MailboxRows::Grid::Inbox ? MailboxMessageType::Inbox
                                                                                         : MailboxMessageType::Egc));
                                          }, settled);
                                          check();
                                      }),
                                      prepare));
                MailboxViews::setBackgroundFillFrom(from);
                if (notDone)
                    std::printf("  (%d runs did not change the index!)\n", std::exchange(notDone, 0));
            }
        }
        for (const Change& c : changes) {
            if (c.unread || c.open || !chosen(c))
                continue;
            const QString index = c.folder + QLatin1Char('/') + c.indexName;
            const QByteArray bytes = c.index();
            print(("  reference: bare read and replace, " + QByteArray(c.name).split(' ').first() + " index").constData(),
                  bench::timeRuns(3, 1, noted([&] {
                                      runBeating([&] {
                                          FetchedFiles::replaceIndex(index, readFile(index),
                                                                     c.folder + QLatin1Char('/') + c.sideCopy);
                                      }, [] { return true; });
                                  }),
                                  [&] { writeFile(index, bytes); }));
        }
        platform::setMessageBoxes(nullptr);
    }
    Module1::ResetProgramState();
    platform::setRegistry(nullptr);
    return 0;
}
