#pragma once
// The changes the mailbox views make to an index and its folder: deleting an
// entry with its message file, and marking an entry unread. The index is read
// whole and written whole through its side copy, which replaces it only once
// complete, so a failure leaves the index as it was. The side copy replaces
// the index only while the index is still the file that was read: another
// program may append a line to it or rename another file over it meanwhile,
// and the change is then made again on the index as it now stands (refused,
// the index left alone, when it keeps changing). A message file is
// deleted only once its index lines are gone, and only when its name from the
// index is a plain name in the folder; its index lines go all the same.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <deque>
#include <functional>
#include <vector>

namespace MailboxIndex {

// Which index lines belong to a message file.
enum class Match {
    LineEndsWithName,   // inbox and EGC: the line ends with the name (no case)
    FirstFieldIsName,   // sent items: field 0 (split at ';') is the name (no case)
};

struct Files {
    QString folder;
    QString indexName;    // "IN.IDX", "OUT.IDX", "egc.idx" (any case on disk)
    QString sideCopyName; // "in.bak", "OUT.BAK", "egc.bak"
    // The side copy of a rewrite made off the window's thread ("in.new",
    // "OUT.NEW", "egc.new"): the window's thread may write the side copy
    // above at any moment (a fetched message's index line), and two writers
    // of one side copy would mix their bytes. It is never taken back at
    // start-up: a crash may leave it half written, and the index it was to
    // replace is whole beside it.
    QString workCopyName {};
};

struct Outcome {
    bool fileExisted = false; // the message file was there (and is gone now)
    int linesChanged = 0;     // index lines removed or rewritten
    int error = 0;            // a file error number (ErrorHandling), 0 when none
    QString errorFile;        // the file the error was on
    // The change was refused because another program kept changing the
    // index while it was made (error is then set, the index left alone).
    bool changedMeanwhile = false;
};

// What runs between the read of the index and its replacement: nothing in
// the program, another program's writes in tests.
class BeforeReplace {
public:
    virtual ~BeforeReplace() = default;
    // `attempt` counts from 0: the change made again after the index
    // changed is attempt 1, and so on.
    virtual void run(int attempt) = 0;
};

// How often a change is made again on an index that changed under it.
inline constexpr int kRewriteAttempts = 3;

// Removes every index line of `name`, then deletes its message file (when it
// exists and the name is plain). When the index cannot be rewritten, the file
// stays with its lines. An error with lines changed is the file alone that
// could not go. An empty name matches no line.
Outcome deleteEntry(const Files& files, const QString& name, Match match, BeforeReplace* between = nullptr);

// The message file's part of deleteEntry, for once its lines are gone: the
// file `name` deleted when it exists and the name is plain; an error when it
// could not be deleted.
Outcome deleteMessageFile(const Files& files, const QString& name);
// Whether the message file `name` exists (markUnread changes nothing else).
bool hasMessageFile(const Files& files, const QString& name);

// An index line (fields split at ':') with its read mark, field `readField`,
// made `mark`: fields 0 to readField - 1, the mark and field readField + 1
// (the file name), joined by ':'; later fields are dropped.
QString withReadMark(const QString& line, int readField, const QString& mark);

// The line with its read mark, field `readField`, made "Yes" (withReadMark)
// when the line ends with `name` (capitals counting) and its mark reads "No"
// in any case; any other line comes back unchanged.
QString withReadMarkYes(const QString& line, const QString& name, int readField);

// When the message file `name` exists: every index line that ends with the
// name gets the read mark "No" (withReadMark). Nothing changes when the file
// is missing.
Outcome markUnread(const Files& files, const QString& name, int readField, BeforeReplace* between = nullptr);

// One change of an index's lines, as the views make it.
struct Edit {
    enum class Kind { Delete, MarkUnread, MarkRead };
    Kind kind = Kind::Delete;
    QString name;
    Match match = Match::LineEndsWithName; // Delete
    int readField = -1;                    // MarkUnread, MarkRead
};

// An index's bytes with edits made, line by line in the order given: each
// line goes through every edit as if they had been made one after the other.
// The new contents are `pieces`, spans of the old bytes and of the lines
// made (kept alive here); `changed` counts the lines each edit removed or
// rewrote.
struct Edited {
    QByteArray source;
    std::deque<QByteArray> made;
    std::vector<QByteArrayView> pieces;
    QList<int> changed;
    int total = 0;
};
Edited applyEdits(QByteArray bytes, const QList<Edit>& edits);

// The result of one change of an index made through its side copy.
struct Rewritten {
    enum class Result {
        Replaced,         // the side copy replaced the index
        NothingToChange,  // the edit changed no line: the index was not written
        IndexMissing,     // the index was renamed away after a first attempt
        Failed,           // reading the index, writing the side copy or the rename failed
        DiskFull,         // no room for the side copy
        ChangedEveryTime, // another program changed the index under every attempt
    };
    Result result = Result::NothingToChange;
    int linesChanged = 0; // the edit's `total` once replaced
    // A file error number (ErrorHandling) for every result but Replaced and
    // NothingToChange, with the file it names (the index).
    int error = 0;
    QString errorFile;
};

// Makes a change of an index: the new contents from the bytes read, or
// `total` 0 when no line changes.
using EditBytes = std::function<Edited(QByteArray bytes)>;

// Reads the index `files.indexName` whole, makes `edit` on its bytes, writes
// the side copy `files.sideCopyName` and replaces the index with it, only
// while the index is still the file read (the same file, size and times): a
// line another program appended meanwhile, or a file renamed over the index,
// would otherwise be lost with the old contents. The change is then made
// again on the index as it now stands, up to kRewriteAttempts times, and the
// side copy of a refused attempt removed. `between` runs after the side copy
// is written, before the check. A failure leaves the index as it was.
Rewritten rewriteIndex(const Files& files, const EditBytes& edit, BeforeReplace* between);

} // namespace MailboxIndex
