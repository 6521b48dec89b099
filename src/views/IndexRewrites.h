#pragma once
// The views' index changes (a delete, a mark unread, the viewer's read mark)
// made off the window's thread, for an index too large to rewrite within a
// repaint. One queue per index file: its changes are made one batch after the
// other, each batch on the index as the one before left it, so a second change
// asked for meanwhile is neither lost nor made on a stale copy.
//
// Every other writer of the index (the link storing a fetched message or an
// EGC, the viewer's read mark of a small index, the sent-items store) runs on
// the window's thread and goes on writing as it does. A batch is read and
// written to its own side copy on a pool thread; the last step, on the window's
// thread, is to check that the index is still the file the batch read and only
// then to rename the side copy over it. When it changed meanwhile (a line was
// stored), the batch is made again on the index as it now stands, so the stored
// line stays.
#include "platform/Files.h"
#include "views/MailboxIndex.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>

class QThreadPool;

class IndexRewrites : public QObject {
    Q_OBJECT
public:
    using Done = std::function<void(const MailboxIndex::Outcome&)>;

    explicit IndexRewrites(QThreadPool* threads, QObject* parent = nullptr);
    // Ends every change still queued or under way (finishAll).
    ~IndexRewrites() override;

    // Queues `edit` of the index named by `files`; `done` runs on this
    // object's thread once the change is on disk or has failed (the index
    // then whole as it was), with the lines it changed and any error. It is
    // not run when `context` is gone.
    void submit(const MailboxIndex::Files& files, const MailboxIndex::Edit& edit, QObject* context, Done done);
    // Whether a change of the index (a full path) is queued or under way.
    bool busy(const QString& indexPath) const;
    // Whether any change is queued or under way.
    bool busy() const { return !m_files.empty(); }
    // Runs `then` once no change of the index is queued or under way (at
    // once when none is), unless `context` is gone by then.
    void whenIdle(const QString& indexPath, QObject* context, std::function<void()> then);
    // Makes every queued change and waits for those under way, on this
    // thread: for the end of the window.
    void finishAll();

private:
    struct Batch;
    struct Job {
        MailboxIndex::Edit edit;
        QPointer<QObject> context;
        Done done;
    };
    struct Waiter {
        QPointer<QObject> context;
        std::function<void()> then;
    };
    struct FileQueue {
        MailboxIndex::Files files;
        QList<Job> waiting;
        QList<Job> running;
        std::shared_ptr<Batch> batch;
        QList<Waiter> idle;
    };
    static void run(Batch& batch);
    void startNext(const QString& index);
    void launch(FileQueue& q);
    void ended(const std::shared_ptr<Batch>& batch);

    QThreadPool* m_threads;
    std::map<QString, FileQueue> m_files;
};
