#pragma once
// Start-up's search for the sent items an earlier run left unsent, and their
// "PC Cleared" mark (cOutBox::StartFindUnsentOfLastRun and the members after
// it, in SentItemsStartup.cpp): the two halves of the mark, built off the
// window's thread and put in place on it.
#include <QByteArray>
#include <QSet>
#include <QString>
#include <QtGlobal>

namespace OutBox {

// The two halves of the start-up's "PC Cleared" mark (see
// cOutBox::MarkUnsentOfLastRunPcCleared).
//
// The index file as a copy was made from it: this program's appends change
// its size and its rewrites put another file (inode) in its place; another
// program writing it in place changes its size or modification time.
struct FileIdentity {
    bool exists = false;
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedSec = 0;
    qint64 modifiedNsec = 0;
    uint mode = 0;
    bool sameFile(const FileIdentity& o) const { return exists && o.exists && device == o.device && inode == o.inode; }
    bool operator==(const FileIdentity& o) const
    {
        return sameFile(o) && size == o.size && modifiedSec == o.modifiedSec && modifiedNsec == o.modifiedNsec;
    }
};

// The index with the entries of `files` that are still unsent marked, as
// built off the window's thread: it touches nothing but the two files named
// and shares nothing with the rest of the program.
struct MarkCopy {
    QString index;
    QString copy;
    FileIdentity read; // OUT.IDX as it was read
    int count = 0;        // the entries marked
    bool changed = false; // the copy is written and flushed, ready to rename
    bool missing = false;
    int error = 0; // a file error number
    QString errorPath;
};
MarkCopy buildPcClearedCopy(const QString& index, const QString& copy, const QSet<QByteArray>& files);

// On the window's thread: the copy is renamed over the index when OUT.IDX is
// still the file it was built from, or that file with lines appended since
// (which the copy gets first). Any other change meanwhile (a rewrite by a
// notice or a view) leaves the index as it is and drops the copy: the mark is
// to be built again from the index as it is now. Failures are reported.
enum class Landing { Done, IndexChanged };
Landing putPcClearedCopyInPlace(const MarkCopy& copy);

} // namespace OutBox
