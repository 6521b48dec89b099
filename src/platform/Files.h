#pragma once
// File-system helpers every data file goes through.
#include <QByteArray>
#include <QByteArrayView>
#include <QSet>
#include <QString>

#include <vector>

namespace platform {

// Finds an existing file or folder whose name matches `path` without regard to
// letter case, component by component below the first folder that exists as
// spelled. Stored names differ in case ("egc.idx", "EGC.IDX"), so every case
// variant must reach the same file. When nothing matches, the path is returned
// as given (with '\' turned into '/'), which is the canonical spelling for a
// new file.
QString resolveCaseInsensitive(const QString& path);

// Joins a folder and a name and resolves the result as above.
QString dataFile(const QString& folder, const QString& name);

// The path of a file whose name the program chooses itself (a side copy such
// as "OUT.BAK", a new message file): the folder, which may come from the
// settings, is found without regard to letter case, the name is taken exactly
// as given. Such files are always written in this one spelling, so no listing
// of the folder is needed to find them.
QString ownFile(const QString& folder, const QString& name);

// The names of the files (not folders) in `folder`, in lower case, from one
// read of the folder; for callers that test many names against it. With a
// `prefix` (ASCII letters compared without case), only names that start
// with it.
QSet<QString> lowerCaseFileNames(const QString& folder, const QString& prefix = QString());

// Stored paths may use '\' or '/'.
QString normalizeSeparators(const QString& path);

// Replaces `target` with `contents` as a whole: writes the side copy
// `sideCopy` (a full path) completely, flushes it to disk, then renames it over
// the target. A crash or a full disk leaves either the old or the new file,
// never a truncated one. On failure the target is untouched, the side copy is
// removed and `error` (when given) says why.
bool replaceFileAtomically(const QString& target, const QByteArray& contents,
                           const QString& sideCopy, QString* error = nullptr);
// The same with the new contents given as pieces written one after the other,
// so a large file changed in a few places is written from the spans it keeps
// without first being copied whole.
//
// `source` may name where the pieces come from: an open file and its whole
// contents at `bytes` (read or mapped from its start). A piece lying within
// those bytes is then copied from the file by the kernel rather than written
// from memory, which for the unchanged spans of a large index is about twice
// as fast; where the file system cannot, it is written as any other piece.
struct PieceSource {
    int fd = -1;
    const char* bytes = nullptr;
    qint64 size = 0;
};
bool replaceFileAtomically(const QString& target, const std::vector<QByteArrayView>& pieces,
                           const QString& sideCopy, QString* error = nullptr, const PieceSource& source = {});

// Renames `from` over `to` (false with errno set when it fails). Replacing a
// file frees its pages in memory once its last reference goes, which for an
// index of a hundred megabytes keeps the kernel busy for tens of milliseconds
// inside the rename: a large file being replaced is held open over the rename
// and let go on a short-lived thread of its own, so the caller (often the
// window's thread) does not wait for that.
bool renameOver(const QString& from, const QString& to);

// Whether an error text of the file functions (Qt's wording or the C
// library's) tells of a full disk or an exhausted quota.
bool isDiskFullError(const QString& errorText);

// The first half of replaceFileAtomically: the side copy written whole,
// flushed to disk and given the permissions of `target`, not yet renamed. A
// rewrite made off the window's thread writes its side copy there and leaves
// the rename (renameOver, which takes no time) to the thread that owns the
// file.
bool writeSideCopy(const QString& target, const std::vector<QByteArrayView>& pieces, const QString& sideCopy,
                   QString* error = nullptr, const PieceSource& source = {});

// What tells one state of a file from the next without reading it: every
// writer either replaces the file (another inode) or appends to it (another
// size and modification time).
struct FileStamp {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = -1; // -1: no such file
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;
    bool operator==(const FileStamp&) const = default;
};
FileStamp fileStamp(const QString& path);

// Start-up repair: when `target` is missing and its side copy exists (a rename
// that did not finish), the side copy becomes the target. Returns true when a
// file was restored.
bool restoreFromSideCopy(const QString& target, const QString& sideCopy);

// Reads a whole file. On failure `err` holds the errno of the step that failed,
// so callers can turn it into the program's own file error numbers.
bool readWholeFile(const QString& path, QByteArray* bytes, int* err);
// The same, with the stamp of the file as it was opened.
bool readWholeFile(const QString& path, QByteArray* bytes, int* err, FileStamp* stamp);

// Creates a file readable and writable by its owner only when it does not
// exist yet; used for logs and the registry store.
void ensureOwnerOnlyFile(const QString& path);

} // namespace platform
