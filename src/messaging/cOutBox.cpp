#include "messaging/cOutBox.h"

#include "core/CConfiguration.h"
#include "core/Definitions.h"
#include "core/ErrorHandling.h"
#include "core/MessageQueue.h"
#include "link/CSession.h"
#include "messaging/DatedFiles.h"
#include "messaging/OutBoxMatching.h"
#include "core/FileHandling_DataFolders.h"
#include "link/LinkView.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/TextCodec.h"

#include <QByteArrayView>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Module1 {
SharedObject<cOutBox> gOutBox;
} // namespace Module1

namespace OutBox {

namespace {
int g_deferredDepth = 0;
IndexAccess g_access;
} // namespace

IndexAccess indexAccess()
{
    return g_access;
}

void resetIndexAccess()
{
    g_access = IndexAccess();
}

DeferredReports::DeferredReports()
{
    ++g_deferredDepth;
}

DeferredReports::~DeferredReports()
{
    --g_deferredDepth;
}

namespace {

const QString kIndexName = QStringLiteral("OUT.IDX");
const QString kSideCopyName = QStringLiteral("OUT.BAK");
// The copy the start-up's mark is built in off the window's thread. Not
// OUT.BAK: a rewrite on the window's thread (a notice, a delete in the view)
// may write that one meanwhile. It only ever replaces OUT.IDX by a rename
// once it is complete, so it is never needed to restore the index; one left
// by a crash is written over by the next mark.
const QString kMarkCopyName = QStringLiteral("OUT.TMP");
const QString kNotFound = QStringLiteral("not found");

QString folder()
{
    return Module1::gSentItemsDir;
}

void refreshGrid()
{
    linkView().reloadSentItems();
}

void reportFileError(const QString& procedure, int number, const QString& path)
{
    const QString description = ErrorHandling::errorDescription(number);
    if (g_deferredDepth > 0)
        ErrorHandling::QueueProcedureError(procedure, number, description, path);
    else
        ErrorHandling::ShowProcedureError(procedure, number, description, path);
}

// A side copy is complete when it is empty or its last line has its line end:
// the rewrite writes whole lines only.
bool sideCopyComplete(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = f.size();
    if (size == 0)
        return true;
    if (size < 2 || !f.seek(size - 2))
        return false;
    return f.read(2) == QByteArray("\r\n");
}

// Takes a complete OUT.BAK back as OUT.IDX when the index is missing.
void restoreIndex(const QString& dir)
{
    const QString index = platform::dataFile(dir, kIndexName);
    if (QFileInfo::exists(index))
        return;
    const QString side = platform::ownFile(dir, kSideCopyName);
    if (QFileInfo::exists(side) && sideCopyComplete(side))
        platform::restoreFromSideCopy(index, side);
}

FileIdentity identity(const struct stat& st)
{
    FileIdentity id;
    id.exists = true;
    id.device = quint64(st.st_dev);
    id.inode = quint64(st.st_ino);
    id.size = qint64(st.st_size);
    id.modifiedSec = qint64(st.st_mtim.tv_sec);
    id.modifiedNsec = qint64(st.st_mtim.tv_nsec);
    id.mode = uint(st.st_mode & 07777);
    return id;
}

FileIdentity identityOf(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return identity(st);
}

// Reads the first `size` bytes of the open file `fd` into `memory`, which is
// grown as needed and never shrunk: memory kept from one read to the next is
// filled again, where fresh memory from the system would cost several times
// the whole change (a notice at 100,000 lines spent 42 ms filling it). It is
// grown with room to spare, so that the lines this run appends fit in what was
// taken already. The index is read, never mapped: another program may cut it
// short at any time, and a mapped page past its new end would end the
// program. Returns 0, or the error number of a read that failed or found the
// file shorter than `size` (cut short meanwhile), so that such a read fails
// as any unreadable index.
int readFileStart(int fd, qint64 size, std::vector<char>& memory, const QString& path)
{
    try {
        if (memory.capacity() < std::size_t(size))
            memory.reserve(std::size_t(size + size / 8 + (qint64(1) << 16)));
        if (memory.size() < std::size_t(size))
            memory.resize(std::size_t(size));
    } catch (const std::exception&) {
        // No memory for the buffer: this read fails, the program goes on.
        return ErrorHandling::fileErrorNumberFromErrno(ENOMEM, path);
    }
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, memory.data() + done, std::size_t(std::min<qint64>(size - done, qint64(1) << 30)),
                                  off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return ErrorHandling::fileErrorNumberFromErrno(errno, path);
        if (n == 0)
            return ErrorHandling::ErrDeviceIo;
        done += n;
    }
    return 0;
}

// The index as read: missing (no entries), unreadable, or its bytes. They are
// read into the memory `kept` (cOutBox's, kept from one read to the next),
// which this holds while it lives and then gives back; a read made meanwhile
// (none is expected) gets memory of its own.
struct IndexRead {
    explicit IndexRead(std::vector<char>& keptMemory)
        : kept(keptMemory)
        , memory(std::exchange(keptMemory, {}))
    {
    }
    ~IndexRead()
    {
        if (memory.size() >= kept.size())
            kept.swap(memory);
    }
    IndexRead(const IndexRead&) = delete;
    IndexRead& operator=(const IndexRead&) = delete;

    void read(const QString& dir);

    QString path;
    // Open while the bytes are used: a rewrite has the kernel copy their
    // unchanged spans from it.
    QFile file;
    FileIdentity seen; // when opened: all that is read is its size then
    QByteArray bytes;  // in `memory`
    bool missing = false;
    int error = 0;

private:
    std::vector<char>& kept;
    std::vector<char> memory;
};

void IndexRead::read(const QString& dir)
{
    restoreIndex(dir);
    path = platform::dataFile(dir, kIndexName);
    if (!QFileInfo::exists(path)) {
        missing = true;
        return;
    }
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        error = ErrorHandling::fileErrorNumber(file);
        return;
    }
    ++g_access.reads;
    struct stat st {};
    if (::fstat(file.handle(), &st) != 0) {
        error = ErrorHandling::fileErrorNumberFromErrno(errno, path);
        return;
    }
    seen = identity(st);
    error = readFileStart(file.handle(), seen.size, memory, path);
    if (error == 0)
        bytes = QByteArray::fromRawData(memory.data(), qsizetype(seen.size));
}

// Whether the index read is still the file at its path and unchanged since it
// was opened (its size and modification time; another program cutting it
// short or writing it in place changes them). Only then are the spans the
// kernel copies from it the bytes the change was made on, and only then does
// the new index replace the one it was made from.
bool stillAsRead(const IndexRead& in)
{
    struct stat st {};
    return ::fstat(in.file.handle(), &st) == 0 && identity(st) == in.seen && identityOf(in.path).sameFile(in.seen);
}

// The index to change or count: false when it is missing (no entry to
// change) or cannot be read, which is told under `procedure`.
bool readIndexToUse(const QString& dir, const QString& procedure, IndexRead& in)
{
    in.read(dir);
    if (in.missing)
        return false;
    if (in.error != 0) {
        reportFileError(procedure, in.error, in.path);
        return false;
    }
    return true;
}

using OutBoxMatching::Criterion;
using OutBoxMatching::Fields;
using OutBoxMatching::LetterCase;
using OutBoxMatching::Matcher;

// One change of the index: the lines `matches` accepts (only the first one
// unless `updateAll`) get the new reference (when not empty) and status.
struct Change {
    QString newReference;
    QString newStatus;
    bool updateAll = true;
    Matcher matches;
};

// True when every line of `bytes` ends in CR LF and none is empty: the form
// the rewrite writes, so unchanged spans can be copied as they stand.
bool canonicalLines(QByteArrayView bytes)
{
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    if (p == end)
        return true;
    if (end - p < 3 || end[-2] != '\r' || end[-1] != '\n' || *p == '\r' || *p == '\n')
        return false;
    // Every CR starts a CR LF that no line end follows at once (an empty
    // line), and every LF ends one.
    for (const char* c = p; (c = static_cast<const char*>(std::memchr(c, '\r', std::size_t(end - c))));) {
        if (c + 1 == end || c[1] != '\n' || (c + 2 < end && (c[2] == '\r' || c[2] == '\n')))
            return false;
        c += 2;
    }
    for (const char* c = p; (c = static_cast<const char*>(std::memchr(c, '\n', std::size_t(end - c))));) {
        if (c == p || c[-1] != '\r')
            return false;
        ++c;
    }
    return true;
}

// A matching line as the change leaves it.
QByteArray changedLine(QByteArrayView line, const QByteArray& newReference, const QByteArray& newStatus,
                       bool setReference)
{
    Fields fields;
    OutBoxMatching::splitFields(line, fields);
    if (setReference)
        fields[OutBoxLines::ReferenceField] = QByteArrayView(newReference);
    fields[OutBoxLines::StatusField] = QByteArrayView(newStatus);
    QByteArray out;
    out.reserve(line.size() + newReference.size() + newStatus.size());
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            out += ';';
        out.append(fields[i].data(), fields[i].size());
    }
    return out;
}

// The result of a change: `count` lines matched; `pieces`, written one after
// the other, are the new index, and `changed` says whether it differs from
// what was read (when nothing matched, nothing is built). The pieces point
// into the bytes read and into `lines`.
struct Applied {
    int count = 0;
    bool changed = false;
    std::vector<QByteArrayView> pieces;
    std::deque<QByteArray> lines;
};

// The index with `change` applied to the bytes read. Only the lines holding
// the matcher's needles are split, and nothing is built when none matches.
// When the index is in the written form already, the new index is the
// unchanged spans between the changed lines, as they stand; otherwise every
// line is written anew with CR LF, empty lines dropped.
Applied applied(const QByteArray& bytes, const Change& change)
{
    Applied r;
    std::vector<OutBoxMatching::Line> matched = OutBoxMatching::matchedLines(bytes, change.matches, change.updateAll);
    r.count = int(matched.size());
    if (r.count == 0)
        return r;
    const QByteArray newReference = platform::toWindows1252(OutBoxLines::fieldText(change.newReference));
    const QByteArray newStatus = platform::toWindows1252(OutBoxLines::fieldText(change.newStatus));
    const bool setReference = !change.newReference.isEmpty();
    const QByteArrayView all(bytes);
    // The matched lines that change. When none does (a count, a status set
    // again) nothing else of the index is looked at: the start-up's count
    // reads only the lines the search found.
    struct Changed {
        const OutBoxMatching::Line* line;
        QByteArray now;
    };
    std::vector<Changed> changes;
    for (const OutBoxMatching::Line& m : matched) {
        const QByteArrayView line = all.sliced(m.start, m.end - m.start);
        QByteArray now = changedLine(line, newReference, newStatus, setReference);
        if (QByteArrayView(now) != line)
            changes.push_back({&m, std::move(now)});
    }
    if (changes.empty())
        return r;
    r.changed = true;
    if (canonicalLines(bytes)) {
        qsizetype at = 0;
        for (Changed& c : changes) {
            r.pieces.push_back(all.sliced(at, c.line->start - at));
            r.lines.push_back(std::move(c.now));
            r.pieces.push_back(QByteArrayView(r.lines.back()));
            at = c.line->end;
        }
        r.pieces.push_back(all.sliced(at));
        return r;
    }
    // Every line anew: the changed ones as changed.
    QByteArray& out = r.lines.emplace_back();
    out.reserve(bytes.size() + 64);
    auto next = changes.begin();
    OutBoxMatching::forEachLine(all, [&](QByteArrayView line) {
        if (next != changes.end() && line.data() == all.data() + next->line->start) {
            out += next->now;
            ++next;
        } else {
            out.append(line.data(), line.size());
        }
        out += "\r\n";
        return true;
    });
    r.pieces.push_back(QByteArrayView(out));
    return r;
}

// Field `wanted` (blanks removed) of the first entry of at least 8 fields
// whose field `keyField`, blanks removed, equals `key`; "not found" without one.
QString lookUp(const QByteArray& bytes, int keyField, const Criterion& key, int wanted)
{
    const std::vector<OutBoxMatching::Line> found =
        OutBoxMatching::matchedLines(bytes, OutBoxMatching::keyField(keyField, key), false);
    if (found.empty())
        return kNotFound;
    Fields fields;
    OutBoxMatching::splitFields(QByteArrayView(bytes).sliced(found[0].start, found[0].end - found[0].start), fields);
    if (std::size_t(wanted) >= fields.size())
        return kNotFound;
    return platform::fromWindows1252(OutBoxMatching::trimBlanks(fields[std::size_t(wanted)]).toByteArray());
}

// Reads the index once and applies the first of the changes that `plan`
// gives (from what was read) that matches any entry; the index is rewritten
// at most once. Returns the number of entries that change matched.
int rewriteIndex(cOutBox& box, std::vector<char>& memory, const QString& procedure,
                 const std::function<QList<Change>(const QByteArray&)>& plan)
{
    // The start-up's mark first: no change may be made to an index whose
    // entries of the last run still read as unsent.
    box.FinishPcClearedMark();
    const QString dir = folder();
    if (dir.isEmpty())
        return 0;
    IndexRead in(memory);
    if (!readIndexToUse(dir, procedure, in))
        return 0;
    Applied result;
    for (const Change& change : plan(in.bytes)) {
        result = applied(in.bytes, change);
        if (result.count > 0)
            break;
    }
    const int count = result.count;
    if (count == 0)
        return 0;
    // A change that leaves every byte as it was (counting, or a status set
    // again) needs no rewrite.
    if (result.changed) {
        const QString side = platform::ownFile(dir, kSideCopyName);
        ++g_access.rewrites;
        // A full disk, else the side copy could not be written or renamed
        // (no access, a folder in its place).
        auto sideCopyFailed = [&] {
            const int number = ErrorHandling::fileErrorNumber(QFileDevice::WriteError, side);
            reportFileError(procedure,
                            number == ErrorHandling::ErrDiskFull ? number : int(ErrorHandling::ErrPathFileAccess),
                            side);
            return count;
        };
        // The unchanged spans are copied from the index by the kernel.
        const platform::PieceSource source {in.file.handle(), in.bytes.constData(), in.bytes.size()};
        if (!platform::writeSideCopy(in.path, result.pieces, side, nullptr, source))
            return sideCopyFailed();
        if (!stillAsRead(in)) {
            // Another program changed the index meanwhile: the copy may hold
            // some of its bytes beside the ones read, and the change is not
            // made, as on an index that cannot be read.
            QFile::remove(side);
            reportFileError(procedure, ErrorHandling::ErrDeviceIo, in.path);
            return 0;
        }
        if (!platform::renameOver(side, in.path)) {
            QFile::remove(side);
            return sideCopyFailed();
        }
        refreshGrid();
    }
    return count;
}

int rewriteIndex(cOutBox& box, std::vector<char>& memory, const QString& procedure, const Change& change)
{
    return rewriteIndex(box, memory, procedure, [&](const QByteArray&) { return QList<Change> {change}; });
}

// The oldest entry not handed to the transceiver yet.
Change oldestUnsent(const QString& les, const QString& newReference, const QString& newStatus)
{
    return Change {newReference, newStatus, false,
                   OutBoxMatching::entries(les, OutBoxLines::kNoReference, OutBoxLines::kInitiated)};
}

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
    ++g_access.rewrites;
    refreshGrid();
    return Landing::Done;
}

QString indexPath()
{
    const QString dir = folder();
    return dir.isEmpty() ? QString() : platform::dataFile(dir, kIndexName);
}

QString sideCopyPath()
{
    const QString dir = folder();
    return dir.isEmpty() ? QString() : platform::ownFile(dir, kSideCopyName);
}

} // namespace OutBox

using namespace OutBox;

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

cOutBox::cOutBox() = default;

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
    ++g_access.reads;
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
    ++g_access.reads;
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
    ++g_access.reads;
    putPcClearedCopyInPlace(
        buildPcClearedCopy(platform::dataFile(dir, kIndexName), platform::ownFile(dir, kMarkCopyName), mark.files));
    m_mark.reset();
}

int cOutBox::UpdateOutBox(const QString& strLesNo, const QString& strRefNo, const QString& strStatus,
                          const QString& strNewRefNo, const QString& strNewStatus, bool bUpdateAll)
{
    return rewriteIndex(*this, m_indexMemory, QStringLiteral("UpdateOutBox"),
                        Change {strNewRefNo, strNewStatus, bUpdateAll, OutBoxMatching::entries(strLesNo, strRefNo, strStatus)});
}

int cOutBox::UpdateOutBoxFile(const QString& strFileName, const QString& strNewRefNo, const QString& strNewStatus,
                              bool bUpdateAll)
{
    return rewriteIndex(*this, m_indexMemory, QStringLiteral("UpdateOutBoxFile"),
                        Change {strNewRefNo, strNewStatus, bUpdateAll, OutBoxMatching::messageFile(strFileName)});
}

int cOutBox::MarkMesCleared()
{
    // One pass does what three passes by status would: a line has one status.
    return rewriteIndex(*this, m_indexMemory, QStringLiteral("MarkOutboxMesCleared"),
                        Change {QString(), QStringLiteral("MES Cleared"), true,
                                OutBoxMatching::statuses({QStringLiteral("Initiated"), QStringLiteral("Sending"),
                                                          QStringLiteral("ConfReq")})});
}

int cOutBox::CountUnsentEntries()
{
    return UpdateOutBox(QString(), OutBoxLines::kNoReference, OutBoxLines::kInitiated, OutBoxLines::kNoReference,
                        OutBoxLines::kInitiated, true);
}

int cOutBox::MarkUnsentEntriesPcCleared()
{
    return UpdateOutBox(QString(), OutBoxLines::kNoReference, OutBoxLines::kInitiated, OutBoxLines::kNoReference,
                        QStringLiteral("PC Cleared"), true);
}

bool cOutBox::SaveMessage(const QString& strMsg, const QString& DiskFileName)
{
    const QString dir = folder();
    // Only a bare name: the file must land in the sent-items folder.
    if (dir.isEmpty() || DiskFileName.isEmpty() || DiskFileName.contains(QLatin1Char('/'))
        || DiskFileName.contains(QLatin1Char('\\')) || DiskFileName == QLatin1String("..")) {
        ErrorHandling::QueueProcedureError(QStringLiteral("Outbox.SaveMessage"), ErrorHandling::ErrBadFileName,
                                           ErrorHandling::errorDescription(ErrorHandling::ErrBadFileName));
        return false;
    }
    const QString path = platform::ownFile(dir, DiskFileName);
    QFile f(path);
    const QByteArray bytes = platform::toWindows1252(strMsg);
    bool ok = f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    ok = ok && f.write(bytes) == bytes.size() && f.flush();
    if (ok)
        return true;
    const int number = ErrorHandling::fileErrorNumber(f);
    f.close();
    // A half-written message file is worth nothing; its name stays free.
    QFile::remove(path);
    if (number == ErrorHandling::ErrDiskFull) {
        Module1::QueueMessageBox(ErrorHandling::diskFullText(QStringLiteral("OutBox.SaveMessage"),
                                                             QStringLiteral("Due to this error, ")
                                                                 + Definitions::gProductName
                                                                 + QStringLiteral(" can not save the message.")),
                                 QStringLiteral("Error"));
    } else {
        ErrorHandling::QueueProcedureError(QStringLiteral("Outbox.SaveMessage"), number,
                                           ErrorHandling::errorDescription(number));
    }
    return false;
}

qint16 cOutBox::AddDistressAlert(quint8 Status)
{
    const QDateTime now = platform::clock().now();
    const QString dir = folder();
    if (dir.isEmpty())
        return 0;
    const QString name = Module1::NewDatedFileName(dir, QStringLiteral("out"));
    if (name.isEmpty())
        return 0;
    const int les = Module1::gConfiguration->GetDistressGenLes(Module1::gSession->CurrentOcean());
    if (!SaveMessage(QStringLiteral("Distress Alert"), name))
        return 0;
    const bool appended = AppendDistressAlertIdx(name, les, now, Status);
    if (linkView().sentItemsShown())
        linkView().showSentItems();
    return appended ? -1 : 0;
}

bool cOutBox::AppendDistressAlertIdx(const QString& fileName, int les, const QDateTime& now, quint8 status)
{
    const QString dir = folder();
    if (dir.isEmpty())
        return false;
    restoreIndex(dir);
    return Module1::AppendLineToFile(platform::dataFile(dir, kIndexName),
                                     OutBoxLines::joinFields(OutBoxLines::distressFields(fileName, les, status, now)));
}

bool cOutBox::AppendMessageLine(const OutBoxLines::MessageEntry& entry)
{
    const QString dir = folder();
    if (dir.isEmpty())
        return false;
    restoreIndex(dir);
    const QString line = OutBoxLines::joinFields(OutBoxLines::messageFields(entry, platform::clock().now()));
    if (!Module1::AppendLineToFile(platform::dataFile(dir, kIndexName), line))
        return false;
    refreshGrid();
    return true;
}

quint8 cOutBox::GetIndexValue(quint8 RefIndex, const QString& RefNo, quint8 Index, QString& strData)
{
    const QString dir = folder();
    if (dir.isEmpty())
        return 0;
    // A missing or unreadable index has no entry to give; the caller's next
    // change of the index reports an unreadable one.
    IndexRead in(m_indexMemory);
    in.read(dir);
    strData = lookUp(in.bytes, RefIndex, Criterion(RefNo), Index);
    return 0;
}

int cOutBox::DistressAlertResult(bool acknowledged)
{
    const Matcher alertSending = OutBoxMatching::entries(QString(), QStringLiteral("-"), QStringLiteral("Sending"));
    return rewriteIndex(*this, m_indexMemory, QStringLiteral("UpdateOutBox"),
                        acknowledged ? Change {QString(), QStringLiteral("Conf.Ok"), true, alertSending}
                                     : Change {QString(), QStringLiteral("Failed"), false, alertSending});
}

int cOutBox::TransferFailed(const QString& transceiverFile)
{
    const QString failed = QStringLiteral("Failed");
    return rewriteIndex(*this, m_indexMemory, QStringLiteral("UpdateOutBox"), [&](const QByteArray&) {
        return QList<Change> {
            {transceiverFile, failed, true,
             OutBoxMatching::entries(QString(), transceiverFile, QStringLiteral("Sending"), LetterCase::Ignored)},
            oldestUnsent(QString(), transceiverFile, failed)};
    });
}

int cOutBox::Delivered(const QString& transceiverFile, const QString& reference)
{
    return rewriteIndex(*this, m_indexMemory, QStringLiteral("UpdateOutBox"), [&](const QByteArray& index) {
        // A delivery confirmation asked for when the message was sent (field 9
        // of the entry the transceiver names) waits for one.
        const bool confirmationAsked =
            lookUp(index, OutBoxLines::ReferenceField, Criterion(transceiverFile, LetterCase::Ignored),
                   OutBoxLines::ConfirmationField)
            == QLatin1String("1");
        const QString status = confirmationAsked ? QStringLiteral("ConfReq") : QStringLiteral("Delivered");
        return QList<Change> {
            {reference, status, true,
             OutBoxMatching::entries(QString(), transceiverFile, QStringLiteral("Sending"), LetterCase::Ignored)},
            oldestUnsent(QString(), reference, status)};
    });
}

int cOutBox::HandedOver(const QString& transceiverFile)
{
    return rewriteIndex(*this, m_indexMemory, QStringLiteral("UpdateOutBox"), oldestUnsent(QString(), transceiverFile, QStringLiteral("Sending")));
}

int cOutBox::Confirmed(const QString& les, const QString& reference, const QString& transceiverFile,
                       const QString& status)
{
    return rewriteIndex(*this, m_indexMemory, QStringLiteral("UpdateOutBox"), [&](const QByteArray&) {
        return QList<Change> {{reference, status, true, OutBoxMatching::entries(les, reference, QString())},
                              {reference, status, true,
                               OutBoxMatching::entries(les, transceiverFile, QString(), LetterCase::Ignored)},
                              oldestUnsent(les, reference, status)};
    });
}

namespace Module1 {

void MarkOutboxMesCleared()
{
    gOutBox->MarkMesCleared();
}

int MarkOutboxPcCleared()
{
    return gOutBox->MarkUnsentEntriesPcCleared();
}

} // namespace Module1
