#pragma once
// What the files of MailboxViews share of its inner parts: a grid with its
// index files and its fill under way. Only those files include it.
#include "core/FileHandling_DataFolders.h"
#include "views/MailboxIndex.h"
#include "views/ui/MailboxViews.h"

#include <QFutureWatcher>
#include <QSet>
#include <QtConcurrent/QtConcurrentRun>

#include <optional>
#include <utility>

// The views as fillView() and `filled` number them.
constexpr int kInboxView = 1;
constexpr int kSentItemsView = 2;
constexpr int kEgcView = 3;
constexpr int kInfoLogView = 4;

inline int viewOf(MailboxRows::Grid grid)
{
    switch (grid) {
    case MailboxRows::Grid::Inbox: return kInboxView;
    case MailboxRows::Grid::SentItems: return kSentItemsView;
    case MailboxRows::Grid::Egc: break;
    }
    return kEgcView;
}

// A grid's fill being read off the window's thread. Each fill takes the next
// generation, and only the newest one's rows are put in: a fill superseded or
// dropped while its read runs leaves no trace. The read owns copies of all it
// needs, so the views may close while it runs; its result is then let go
// when it ends.
struct MailboxViews::PendingFill {
    quint64 generation = 0;
    QFutureWatcherBase* watcher = nullptr; // the read under way (a child of the views)
    bool reload = false;                   // as fill() was asked
    bool keepSelection = false;            // as fill() was asked
    std::optional<int> selectAfter;        // the row to select once the rows are in
    // Not read yet: a change of the index is being made off the window's
    // thread, and the rows are read once it is on disk.
    bool awaitingRewrite = false;

    bool active() const { return watcher != nullptr || awaitingRewrite; }
    void drop()
    {
        ++generation;
        awaitingRewrite = false;
        // A read not begun yet is never run.
        if (watcher)
            watcher->cancel();
        delete watcher;
        watcher = nullptr;
        selectAfter.reset();
    }
    // Runs `read` on the thread pool and hands its result to `install` on
    // the owner's thread, unless another fill came first.
    template<typename Snapshot, typename Read, typename Install>
    void start(QObject* owner, Read read, Install install)
    {
        drop();
        auto* w = new QFutureWatcher<Snapshot>(owner);
        watcher = w;
        const quint64 mine = generation;
        QObject::connect(w, &QFutureWatcherBase::finished, owner, [this, w, mine, install] {
            w->deleteLater();
            if (mine != generation)
                return;
            watcher = nullptr;
            install(w->future().takeResult());
        });
        w->setFuture(QtConcurrent::run(MailboxViews::fillThreads(), std::move(read)));
    }
};

// The rows the operator had selected, by file name, kept over a refill
// they did not ask for.
struct MailboxViews::KeptSelection {
    QString current;           // the current row's name, case-folded
    int currentRow = -1;       // and its place
    QSet<QString> names;       // the selected rows' names, case-folded
};

struct MailboxViews::Pane {
    MailboxRows::Grid grid;
    MailboxMessageType type;
    QString indexName;    // as the fill reads it (any case on disk)
    QString sideCopyName; // the side copy of its rewrites
    QString workCopyName; // that of its rewrites made off the window's thread
    QTableView* table = nullptr;
    MailboxGridModel* model = nullptr;
    QMenu* popup = nullptr;
    // The widths last applied, in twips and in pixels: a column the operator
    // left alone is written back as it was read, so the setting never drifts
    // through rounding.
    QList<int> appliedTwips {};
    QList<int> appliedPixels {};
    PendingFill pending {};

    QString folder() const
    {
        switch (grid) {
        case MailboxRows::Grid::Inbox: return Module1::gInboxDir;
        case MailboxRows::Grid::SentItems: return Module1::gSentItemsDir;
        case MailboxRows::Grid::Egc: return Module1::gEgcDir;
        }
        return {};
    }
    MailboxIndex::Files files() const { return {folder(), indexName, sideCopyName, workCopyName}; }
    int rows() const;
    int currentRow() const;
};
