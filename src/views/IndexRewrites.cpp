#include "views/IndexRewrites.h"

#include "core/ErrorHandling.h"
#include "platform/Files.h"

#include <QFile>
#include <QFileInfo>
#include <QSemaphore>
#include <QThreadPool>

#include <cerrno>

// What a pool thread gets: copies of all it reads, and room for its result.
struct IndexRewrites::Batch {
    QString index;
    QString work;
    QList<MailboxIndex::Edit> edits;

    platform::FileStamp stamp; // the index as it was read
    QList<int> changed;
    bool written = false; // the work copy holds the new index
    int error = 0;
    QString errorFile;

    QSemaphore finished; // released once the thread is done with the batch
    bool handled = false; // its end seen to on the owner's thread
};

IndexRewrites::IndexRewrites(QThreadPool* threads, QObject* parent)
    : QObject(parent)
    , m_threads(threads)
{
}

IndexRewrites::~IndexRewrites()
{
    finishAll();
}

void IndexRewrites::submit(const MailboxIndex::Files& files, const MailboxIndex::Edit& edit, QObject* context,
                           Done done)
{
    const QString index = platform::dataFile(files.folder, files.indexName);
    FileQueue& q = m_files[index];
    q.files = files;
    q.waiting.append(Job {edit, context, std::move(done)});
    if (!q.batch)
        startNext(index);
}

bool IndexRewrites::busy(const QString& indexPath) const
{
    return m_files.count(indexPath) > 0;
}

void IndexRewrites::whenIdle(const QString& indexPath, QObject* context, std::function<void()> then)
{
    const auto it = m_files.find(indexPath);
    if (it == m_files.end()) {
        then();
        return;
    }
    it->second.idle.append(Waiter {context, std::move(then)});
}

void IndexRewrites::finishAll()
{
    for (;;) {
        std::shared_ptr<Batch> batch;
        for (const auto& [index, q] : m_files) {
            if (q.batch) {
                batch = q.batch;
                break;
            }
        }
        if (!batch)
            return;
        batch->finished.acquire();
        batch->finished.release();
        ended(batch);
    }
}

// On a pool thread: the index read, the edits made, the work copy written
// and flushed to disk. Nothing here touches the index itself.
void IndexRewrites::run(Batch& b)
{
    QByteArray bytes;
    int err = 0;
    if (!platform::readWholeFile(b.index, &bytes, &err, &b.stamp)) {
        // A missing index has no lines to change.
        if (err != ENOENT) {
            b.error = ErrorHandling::fileErrorNumberFromErrno(err, b.index);
            b.errorFile = b.index;
        }
        b.changed = QList<int>(b.edits.size(), 0);
        return;
    }
    const MailboxIndex::Edited edited = MailboxIndex::applyEdits(std::move(bytes), b.edits);
    b.changed = edited.changed;
    if (edited.total == 0)
        return;
    QString why;
    if (!platform::writeSideCopy(b.index, edited.pieces, b.work, &why)) {
        b.error = platform::isDiskFullError(why) ? ErrorHandling::ErrDiskFull
                                                 : ErrorHandling::fileErrorNumber(QFileDevice::WriteError, b.index);
        b.errorFile = b.index;
        return;
    }
    b.written = true;
}

void IndexRewrites::startNext(const QString& index)
{
    const auto it = m_files.find(index);
    if (it == m_files.end() || it->second.batch)
        return;
    FileQueue& q = it->second;
    if (!q.waiting.isEmpty()) {
        // Every change asked for so far goes into one pass over the index.
        q.running = std::exchange(q.waiting, {});
        launch(q);
        return;
    }
    const QList<Waiter> idle = std::move(q.idle);
    m_files.erase(it);
    for (const Waiter& w : idle)
        if (w.context)
            w.then();
}

void IndexRewrites::launch(FileQueue& q)
{
    auto batch = std::make_shared<Batch>();
    batch->index = platform::dataFile(q.files.folder, q.files.indexName);
    batch->work = platform::ownFile(q.files.folder, q.files.workCopyName);
    for (const Job& job : std::as_const(q.running))
        batch->edits.append(job.edit);
    // A rename cut short by a crash is finished here, on the thread that
    // owns the side copy.
    if (!QFileInfo::exists(batch->index))
        platform::restoreFromSideCopy(batch->index, platform::ownFile(q.files.folder, q.files.sideCopyName));
    q.batch = batch;
    m_threads->start([this, batch] {
        run(*batch);
        // Posted before the batch is let go: the owner's end waits for
        // `finished` and so outlives this call; the posted call dies with it.
        QMetaObject::invokeMethod(this, [this, batch] { ended(batch); }, Qt::QueuedConnection);
        batch->finished.release();
    });
}

void IndexRewrites::ended(const std::shared_ptr<Batch>& batch)
{
    if (std::exchange(batch->handled, true))
        return;
    const auto it = m_files.find(batch->index);
    if (it == m_files.end() || it->second.batch != batch)
        return;
    FileQueue& q = it->second;
    if (!batch->error && batch->written) {
        // Nothing else writes the index off this thread: checked here, it
        // stays as checked until the rename.
        if (platform::fileStamp(batch->index) != batch->stamp) {
            launch(q);
            return;
        }
        if (!platform::renameOver(batch->work, batch->index)) {
            QFile::remove(batch->work);
            batch->error = ErrorHandling::fileErrorNumber(QFileDevice::WriteError, batch->index);
            batch->errorFile = batch->index;
        }
    }
    const QList<Job> jobs = std::exchange(q.running, {});
    q.batch.reset();
    for (qsizetype i = 0; i < jobs.size(); ++i) {
        MailboxIndex::Outcome outcome;
        outcome.linesChanged = batch->error ? 0 : batch->changed.value(i);
        outcome.error = batch->error;
        outcome.errorFile = batch->errorFile;
        if (jobs[i].context && jobs[i].done)
            jobs[i].done(outcome);
    }
    startNext(batch->index);
}
