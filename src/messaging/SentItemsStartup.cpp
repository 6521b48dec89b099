// Start-up's search for the sent items an earlier run left unsent, and their
// "PC Cleared" mark: the search and the copy of the mark run off the window's
// thread, the copy is put in place on it.
#include "messaging/SentItemsStartup.h"

#include "core/ErrorHandling.h"
#include "messaging/OutBoxIndexFile.h"
#include "messaging/OutBoxMatching.h"
#include "messaging/cOutBox.h"
#include "platform/Files.h"

#include <QByteArrayView>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace OutBox {

using namespace detail;
using OutBoxMatching::Fields;
using OutBoxMatching::Matcher;

namespace {

// The copy the start-up's mark is built in off the window's thread. Not
// OUT.BAK: a rewrite on the window's thread (a notice, a delete in the view)
// may write that one meanwhile. It only ever replaces OUT.IDX by a rename
// once it is complete, so it is never needed to restore the index; one left
// by a crash is written over by the next mark.
const QString kMarkCopyName = QStringLiteral("OUT.TMP");

// Every line the mark changes is an unsent entry of the last run, found by
// its message file: an entry sent in this run is never marked.
Matcher unsentOf(const QSet<QByteArray>& files)
{
    Matcher m = OutBoxMatching::entries(QString(), OutBoxLines::kNoReference, OutBoxLines::kInitiated);
    m.test = [unsent = m.test, files](const Fields& f) {
        return unsent(f) && files.contains(f[OutBoxLines::FileNameField].toByteArray());
    };
    return m;
}

bool writeCopy(const QString& path, const std::vector<QByteArrayView>& pieces, uint mode)
{
    QFile out(path);
    bool ok = out.open(QIODevice::WriteOnly | QIODevice::Truncate);
    for (const QByteArrayView piece : pieces)
        ok = ok && out.write(piece.data(), piece.size()) == piece.size();
    ok = ok && out.flush() && ::fsync(out.handle()) == 0;
    if (ok)
        ::fchmod(out.handle(), mode);
    return ok;
}

} // namespace

MarkCopy buildPcClearedCopy(const QString& index, const QString& copy, const QSet<QByteArray>& files)
{
    const Matcher unsent = unsentOf(files);
    MarkCopy r;
    r.index = index;
    r.copy = copy;
    QFile f(index);
    if (!f.open(QIODevice::ReadOnly)) {
        if (!QFileInfo::exists(index)) {
            r.missing = true;
        } else {
            r.error = ErrorHandling::fileErrorNumber(f);
            r.errorPath = index;
        }
        return r;
    }
    struct stat st {};
    if (::fstat(f.handle(), &st) != 0) {
        r.error = ErrorHandling::ErrDeviceIo;
        r.errorPath = index;
        return r;
    }
    r.read = identity(st);
    // Off the window's thread and once a start: memory of its own.
    std::vector<char> memory;
    r.error = readFileStart(f.handle(), r.read.size, memory, index);
    if (r.error != 0) {
        r.errorPath = index;
        return r;
    }
    const QByteArray bytes = QByteArray::fromRawData(memory.data(), qsizetype(r.read.size));
    const Applied a = applied(bytes, Change {QString(), QStringLiteral("PC Cleared"), true, unsent});
    r.count = a.count;
    if (!a.changed)
        return r;
    if (!writeCopy(copy, a.pieces, r.read.mode)) {
        const int number = ErrorHandling::fileErrorNumber(QFileDevice::WriteError, copy);
        r.error = number == ErrorHandling::ErrDiskFull ? number : int(ErrorHandling::ErrPathFileAccess);
        r.errorPath = copy;
        QFile::remove(copy);
        return r;
    }
    r.changed = true;
    return r;
}

Landing putPcClearedCopyInPlace(const MarkCopy& c)
{
    const QString procedure = QStringLiteral("MarkOutboxPcCleared");
    if (c.missing)
        return Landing::Done;
    if (c.error != 0) {
        reportFileError(procedure, c.error, c.errorPath);
        return Landing::Done;
    }
    if (!c.changed)
        return Landing::Done;
    const FileIdentity now = identityOf(c.index);
    if (!(now == c.read)) {
        if (!now.sameFile(c.read) || now.size < c.read.size) {
            QFile::remove(c.copy);
            return Landing::IndexChanged;
        }
        // Lines appended meanwhile (a message sent): the copy gets them too.
        QFile in(c.index);
        QFile out(c.copy);
        QByteArray tail;
        bool ok = in.open(QIODevice::ReadOnly) && in.seek(c.read.size);
        if (ok) {
            tail = in.readAll();
            ok = in.error() == QFileDevice::NoError;
        }
        ok = ok && out.open(QIODevice::WriteOnly | QIODevice::Append) && out.write(tail) == tail.size()
            && out.flush() && ::fsync(out.handle()) == 0;
        out.close();
        // Another line may have come between the stat and the read: only a
        // copy that ends where the index ends now is the index plus the mark.
        if (!ok || identityOf(c.index).size != c.read.size + tail.size()) {
            QFile::remove(c.copy);
            return Landing::IndexChanged;
        }
    }
    if (!platform::renameOver(c.copy, c.index)) {
        const int number = ErrorHandling::fileErrorNumberFromErrno(errno, c.copy);
        QFile::remove(c.copy);
        reportFileError(procedure, number, c.copy);
        return Landing::Done;
    }
    countRewrite();
    refreshGrid();
    return Landing::Done;
}

} // namespace OutBox

using namespace OutBox;
using namespace OutBox::detail;

// A start-up mark on its way: the worker that builds the copy, and the copy
// it built (the worker writes it before it ends; the window's thread reads it
// after joining).
struct cOutBox::Mark {
    QSet<QByteArray> files;
    std::thread worker;
    MarkCopy built;
};

// The start-up's search for the unsent entries of the last run, on its way
// off the window's thread. The worker fills in the result before it sets
// `done`; the window's thread reads it only after joining.
struct cOutBox::Search {
    std::thread worker;
    std::atomic<bool> done {false};
    qint64 size = 0; // OUT.IDX's length when the search began: all it reads
    QString path;
    QSet<QByteArray> files;
    int count = 0;
    int error = 0;
    // What it read the index into: kept afterwards for the window's reads.
    std::vector<char> memory;
    // Window's thread only.
    bool taken = false;
    bool markWanted = false;
};

namespace {

// Below this an index is searched in a few milliseconds: start-up waits for
// such a search rather than go on without its answer.
constexpr qint64 kSearchWaitedBelow = 8 * 1024 * 1024;

// The message files of the lines that read ";<None>;Initiated;"; how many.
int collectUnsent(const QByteArray& bytes, QSet<QByteArray>& files)
{
    const std::vector<OutBoxMatching::Line> unsent = OutBoxMatching::matchedLines(
        bytes, OutBoxMatching::entries(QString(), OutBoxLines::kNoReference, OutBoxLines::kInitiated), true);
    Fields fields;
    for (const OutBoxMatching::Line& l : unsent) {
        OutBoxMatching::splitFields(QByteArrayView(bytes).sliced(l.start, l.end - l.start), fields);
        files.insert(fields[OutBoxLines::FileNameField].toByteArray());
    }
    return int(unsent.size());
}

} // namespace

cOutBox::~cOutBox()
{
    // Released with a mark still on its way (the unload lands it first): the
    // copy is dropped, and the entries, still unsent in the index, are found
    // again by the next start.
    if (m_search && m_search->worker.joinable())
        m_search->worker.join();
    if (m_mark) {
        if (m_mark->worker.joinable())
            m_mark->worker.join();
        if (m_mark->built.changed)
            QFile::remove(m_mark->built.copy);
    }
}

void cOutBox::StartFindUnsentOfLastRun()
{
    FinishPcClearedMark();
    m_search.reset();
    m_unsentOfLastRun.clear();
    const QString dir = folder();
    if (dir.isEmpty())
        return;
    restoreIndex(dir);
    const QString path = platform::dataFile(dir, kIndexName);
    // Opened here, so that the worker reads this file even when a rewrite
    // puts another one in its place meanwhile, and only up to its present
    // end: what this run appends later is not the last run's. A missing or
    // unreadable index is left to FindUnsentOfLastRun(), which reports it.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return;
    }
    countRead();
    m_search = std::make_shared<Search>();
    Search* search = m_search.get();
    search->size = qint64(st.st_size);
    search->path = path;
    std::weak_ptr<Search> alive = m_search;
    search->worker = std::thread([this, search, alive, fd] {
        {
            search->error = readFileStart(fd, search->size, search->memory, search->path);
            ::close(fd);
            if (search->error == 0)
                search->count = collectUnsent(QByteArray::fromRawData(search->memory.data(), qsizetype(search->size)),
                                              search->files);
        }
        search->done = true;
        if (QCoreApplication* app = QCoreApplication::instance()) {
            QMetaObject::invokeMethod(
                app,
                [this, alive] {
                    if (const std::shared_ptr<Search> s = alive.lock(); s && s == m_search)
                        takeSearch();
                },
                Qt::QueuedConnection);
        }
    });
}

void cOutBox::takeSearch()
{
    if (!m_search || m_search->taken)
        return;
    Search& search = *m_search;
    if (search.worker.joinable())
        search.worker.join();
    search.taken = true;
    // Memory the whole index was read into: the first notice of the run
    // then reads into memory already in use.
    if (search.memory.size() > m_indexMemory.size())
        m_indexMemory.swap(search.memory);
    search.memory = {};
    if (search.error != 0) {
        DeferredReports deferred;
        reportFileError(QStringLiteral("UpdateOutBox"), search.error, search.path);
        search.count = 0;
        search.files.clear();
    }
    m_unsentOfLastRun = std::exchange(search.files, {});
    if (search.markWanted) {
        m_search.reset();
        MarkUnsentOfLastRunPcCleared();
    }
}

int cOutBox::FindUnsentOfLastRun(bool wait)
{
    if (m_search) {
        if (!wait && !m_search->taken && !m_search->done && m_search->size >= kSearchWaitedBelow)
            return kUnsentNotKnownYet;
        const std::shared_ptr<Search> search = m_search;
        takeSearch();
        m_search.reset();
        return search->count;
    }
    FinishPcClearedMark();
    m_unsentOfLastRun.clear();
    const QString dir = folder();
    if (dir.isEmpty())
        return 0;
    IndexRead in(m_indexMemory);
    return readIndexToUse(dir, QStringLiteral("UpdateOutBox"), in) ? collectUnsent(in.bytes, m_unsentOfLastRun) : 0;
}

void cOutBox::MarkUnsentOfLastRunPcCleared()
{
    if (m_search) {
        // Still searching: the mark starts when the result comes in.
        if (!m_search->taken) {
            m_search->markWanted = true;
            return;
        }
        m_search.reset();
    }
    FinishPcClearedMark();
    if (m_unsentOfLastRun.isEmpty())
        return;
    m_mark = std::make_shared<Mark>();
    m_mark->files = std::exchange(m_unsentOfLastRun, {});
    startMark();
}

bool cOutBox::PcClearedMarkPending() const
{
    return m_mark != nullptr || (m_search && m_search->markWanted);
}

void cOutBox::FinishPcClearedMark()
{
    // A search still on its way is waited for first; a mark asked for
    // meanwhile then starts.
    takeSearch();
    if (m_mark)
        landMark(true);
}

void cOutBox::startMark()
{
    const QString dir = folder();
    if (dir.isEmpty()) {
        m_mark.reset();
        return;
    }
    restoreIndex(dir);
    Mark* mark = m_mark.get();
    const QString index = platform::dataFile(dir, kIndexName);
    const QString copy = platform::ownFile(dir, kMarkCopyName);
    std::weak_ptr<Mark> alive = m_mark;
    mark->worker = std::thread([this, mark, alive, index, copy, files = mark->files] {
        mark->built = buildPcClearedCopy(index, copy, files);
        // Back on the window's thread; nothing when the mark was landed
        // meanwhile or this object is gone.
        if (QCoreApplication* app = QCoreApplication::instance()) {
            QMetaObject::invokeMethod(
                app,
                [this, alive] {
                    if (const std::shared_ptr<Mark> m = alive.lock(); m && m == m_mark)
                        landMark(false);
                },
                Qt::QueuedConnection);
        }
    });
}

void cOutBox::landMark(bool waitForChanges)
{
    // Its failures, like the link's, go through the deferred queue: it lands
    // from the event loop, where no modal box may open unasked.
    DeferredReports deferred;
    Mark& mark = *m_mark;
    if (mark.worker.joinable())
        mark.worker.join();
    countRead();
    if (putPcClearedCopyInPlace(mark.built) == Landing::Done) {
        m_mark.reset();
        return;
    }
    // OUT.IDX was rewritten meanwhile: the mark is built again from it.
    if (!waitForChanges) {
        startMark();
        return;
    }
    const QString dir = folder();
    if (dir.isEmpty()) {
        m_mark.reset();
        return;
    }
    // On this thread nothing else changes the index between the build and
    // the rename.
    countRead();
    putPcClearedCopyInPlace(
        buildPcClearedCopy(platform::dataFile(dir, kIndexName), platform::ownFile(dir, kMarkCopyName), mark.files));
    m_mark.reset();
}
