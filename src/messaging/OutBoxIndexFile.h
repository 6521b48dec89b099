#pragma once
// Shared by the two files of the sent-items index and by them only:
// cOutBox.cpp (the index's changes and look-ups) and SentItemsStartup.cpp
// (start-up's search and mark). Where the index is, how it is read, how a
// change is applied to what was read, and how a failure is told.
#include "messaging/OutBoxMatching.h"
#include "messaging/cOutBox.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>

#include <deque>
#include <utility>
#include <vector>

struct stat;

namespace OutBox::detail {

inline const QString kIndexName = QStringLiteral("OUT.IDX");

// The sent-items folder ("" when none is set).
QString folder();
// The sent-items grid filled again after the index changed.
void refreshGrid();
// A file error told under `procedure`: in a box at once, or through the
// deferred message queue while a DeferredReports lives.
void reportFileError(const QString& procedure, int number, const QString& path);
// One more read, or rewrite, of the index (see indexAccess()).
void countRead();
void countRewrite();

// Takes a complete OUT.BAK back as OUT.IDX when the index is missing.
void restoreIndex(const QString& dir);

FileIdentity identity(const struct stat& st);
FileIdentity identityOf(const QString& path);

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
int readFileStart(int fd, qint64 size, std::vector<char>& memory, const QString& path);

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

// The index to change or count: false when it is missing (no entry to
// change) or cannot be read, which is told under `procedure`.
bool readIndexToUse(const QString& dir, const QString& procedure, IndexRead& in);

// One change of the index: the lines `matches` accepts (only the first one
// unless `updateAll`) get the new reference (when not empty) and status.
struct Change {
    QString newReference;
    QString newStatus;
    bool updateAll = true;
    OutBoxMatching::Matcher matches;
};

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
Applied applied(const QByteArray& bytes, const Change& change);

} // namespace OutBox::detail
