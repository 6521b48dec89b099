#pragma once
// The message viewer's work on files, without its window: the stored text
// unwrapped and wrapped, the read mark in the inbox and EGC indexes, saving
// the text where the operator asks, and the texts of its boxes.
#include "views/MailboxViewer.h"

#include <QByteArray>
#include <QFileDevice>
#include <QString>

namespace MailboxIndex {
class BeforeReplace;
}

namespace MessageText {

// Lines of the wrapped text end before this column.
inline constexpr int kWrapColumn = 71;

// The stored text with every line break made CR LF.
QString unwrapped(const QString& fileContent);
// Reads the stored message at `path` (any case of its name) into `text`.
// 0 when read, else the classic file error number.
int readText(const QString& path, QString* text);
// The unwrapped text wrapped at kWrapColumn.
QString wrapped(const QString& unwrappedText);

// "in", "out" or "egc": the index is "<base>.idx" and its side copy
// "<base>.bak" in the message's folder.
QString indexBaseName(MailboxMessageType type);

// The field of an index line that holds its read mark, the file name
// following it: 9 for the inbox, 10 for the EGC log; -1 for a sent item,
// whose index has none.
int readMarkField(MailboxMessageType type);

// One index line with its read mark made "Yes" when the line ends with
// `fileName` (capitals counting) and its mark reads "No" in any case; any
// other line comes back unchanged. A sent item's line never changes.
QString markedLine(const QString& line, const QString& fileName, MailboxMessageType type);

struct ReadMark {
    enum class Outcome {
        Unchanged, // no line changed (or a sent item): the index was not written
        Marked,    // the index was replaced with the marked lines
        DiskFull,  // no room for the side copy: the index stays as it was
        Failed,    // reading the index or writing its side copy failed
    };
    Outcome outcome = Outcome::Unchanged;
    int errorNumber = 0; // the classic file error number for Failed
    QString errorFile;   // the file it was on (the index)
};

// Marks every line of `fileName` read in the index of `type` in `folder`
// (the index name matched without regard to case). The index is rewritten
// only when a line changed, and then through its side copy, which replaces it
// in one step: a failure leaves the old index whole.
// The index is replaced only while it is still the file read (MailboxIndex);
// `between` runs between the read and the replacement, for tests.
ReadMark markRead(const QString& folder, const QString& fileName, MailboxMessageType type,
                  MailboxIndex::BeforeReplace* between = nullptr);

// Writes `bytes` beside `path` and renames the copy over it, so a failed
// write never leaves a truncated file where a good one was. `noRoom` when the
// volume had too little space to begin with (nothing written); otherwise on
// failure the file's error and its text.
struct Written {
    bool saved = false;
    bool noRoom = false;
    QFileDevice::FileError error = QFileDevice::NoError;
    QString description;
};
Written writeReplacing(const QString& path, const QByteArray& bytes);

// Writes exactly `text` (Windows-1252, no line end added) to `path`,
// replacing it. 0 when saved, else the classic error number (61: disk full);
// `description` then says why.
int saveText(const QString& path, const QString& text, QString* description = nullptr);

// The boxes' texts.
QString missingFileText(const QString& path);
QString loadErrorText(int number, const QString& description, const QString& path);
// The same for a read mark that could not be written: it names the index,
// whatever the error.
QString readMarkErrorText(int number, const QString& description, const QString& index);
QString saveDiskFullText();
QString saveErrorText(int number, const QString& description, const QString& path);

} // namespace MessageText
