/*
 * Reads stored messages, marks them read in their index, saves text where the operator asks and
 * builds the message boxes' texts. Bytes are decoded from Windows-1252 on the way in and encoded
 * to it on the way out, with the work between done on QString. markRead hands its line editing to
 * MailboxIndex::rewriteIndex, which decides when the index is replaced, while saveText goes
 * through writeReplacing. Failures come back as numbers or outcomes, which the text functions at
 * the end turn into wording.
 */
#include "views/MessageText.h"

#include "core/ErrorHandling.h"
#include "core/UsefullRoutines.h"
#include "platform/Files.h"
#include "platform/TextCodec.h"
#include "views/MailboxIndex.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>
#include <QStringList>

namespace MessageText {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
// An index's lines as the reader of a text file sees them: CR LF, CR or LF
// ends a line, and a last line end makes no empty line after it.
QStringList indexLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines << text.mid(start, i - start);
            // CR LF is one line end: without this step "a\r\nb" would give an empty line between
            // "a" and "b". Two line ends in a row do give an empty line, so blank lines survive a
            // rewrite.
            if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
        ++i;
    }
    if (start < n)
        lines << text.mid(start);
    return lines;
}

} // namespace

QString unwrapped(const QString& fileContent)
{
    return UsefullRoutines::NormalizeNewlines(fileContent);
}

int readText(const QString& path, QString* text)
{
    // The resolved path is also the one the error number is worked out for. On failure `text` is
    // left as the caller had it.
    const QString resolved = platform::resolveCaseInsensitive(path);
    QByteArray bytes;
    int err = 0;
    if (!platform::readWholeFile(resolved, &bytes, &err))
        return ErrorHandling::fileErrorNumberFromErrno(err, resolved);
    *text = platform::fromWindows1252(bytes);
    return 0;
}

QString wrapped(const QString& unwrappedText)
{
    return UsefullRoutines::WordWrap(unwrappedText, kWrapColumn);
}

QString indexBaseName(MailboxMessageType type)
{
    switch (type) {
    case MailboxMessageType::Inbox:
        return QStringLiteral("in");
    case MailboxMessageType::SentItem:
        return QStringLiteral("out");
    case MailboxMessageType::Egc:
        return QStringLiteral("egc");
    }
    // Reached only for a value outside the enum, such as a number cast to the type.
    return QString();
}

int readMarkField(MailboxMessageType type)
{
    switch (type) {
    case MailboxMessageType::Inbox: return 9;
    case MailboxMessageType::Egc: return 10;
    case MailboxMessageType::SentItem: break;
    }
    return -1;
}

QString markedLine(const QString& line, const QString& fileName, MailboxMessageType type)
{
    // The same change as a read mark made off the window's thread.
    return MailboxIndex::withReadMarkYes(line, fileName, readMarkField(type));
}

ReadMark markRead(const QString& folder, const QString& fileName, MailboxMessageType type,
                  MailboxIndex::BeforeReplace* between)
{
    ReadMark result;
    // A sent item has no read mark: its index is left alone.
    if (type != MailboxMessageType::Inbox && type != MailboxMessageType::Egc)
        return result;
    const QString base = indexBaseName(type);
    const MailboxIndex::Files files {folder, base + QStringLiteral(".idx"), base + QStringLiteral(".bak")};
    // Every line is written back with CR LF, whatever ended it before.
    auto mark = [&](QByteArray bytes) {
        // Starts from nothing on each call and works only on the bytes passed in, so running it
        // again on a newer index carries over no lines or counts from an earlier try.
        MailboxIndex::Edited edited;
        QStringList lines = indexLines(platform::fromWindows1252(bytes));
        for (QString& line : lines) {
            const QString marked = markedLine(line, fileName, type);
            // A line already reading "Yes" comes back equal and is not counted, so marking the
            // same message twice leaves the total at 0 the second time.
            if (marked != line) {
                line = marked;
                ++edited.total;
            }
        }
        if (edited.total == 0)
            return edited;
        QString text;
        // Windows-1252 has one byte for each character, so the byte count is close to the text
        // length; the 16 leaves some room for "No" growing to "Yes". The string still grows if
        // more is needed.
        text.reserve(bytes.size() + 16);
        for (const QString& line : lines)
            text += line + kCrLf;
        edited.made.push_back(platform::toWindows1252(text));
        edited.pieces.emplace_back(edited.made.back());
        return edited;
    };
    // The index is replaced only while it is still the file read: a line
    // another program appended meanwhile, or a file it renamed over the
    // index, is marked on the index as it then stands instead of lost.
    const MailboxIndex::Rewritten done = MailboxIndex::rewriteIndex(files, mark, between);
    switch (done.result) {
    case MailboxIndex::Rewritten::Result::Replaced:
        result.outcome = ReadMark::Outcome::Marked;
        return result;
    case MailboxIndex::Rewritten::Result::NothingToChange:
        return result;
    case MailboxIndex::Rewritten::Result::DiskFull:
        result.outcome = ReadMark::Outcome::DiskFull;
        return result;
    // These three share the Failed outcome; the number and file passed on tell the caller what
    // happened.
    case MailboxIndex::Rewritten::Result::IndexMissing:
    case MailboxIndex::Rewritten::Result::Failed:
    case MailboxIndex::Rewritten::Result::ChangedEveryTime: // the message stays unread
        break;
    }
    result.outcome = ReadMark::Outcome::Failed;
    result.errorNumber = done.error;
    result.errorFile = done.errorFile;
    return result;
}

Written writeReplacing(const QString& path, const QByteArray& bytes)
{
    Written written;
    const QStorageInfo volume(QFileInfo(path).absolutePath());
    // A negative bytesAvailable means the free space is not known; the write is then tried and
    // left to fail by itself. Exactly enough space passes: 500 bytes free for 500 bytes is not
    // noRoom.
    if (volume.isValid() && volume.bytesAvailable() >= 0 && volume.bytesAvailable() < bytes.size()) {
        written.noRoom = true;
        return written;
    }
    QSaveFile file(path);
    // The order matters: commit puts the new file in place of the old one, and a failed open or a
    // short write stops the chain before it, leaving the old file as it was.
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit()) {
        written.saved = true;
        return written;
    }
    // The error and its text are copied before cancelWriting, which sets an error of its own on an
    // open file and would hide the real cause.
    written.error = file.error();
    written.description = file.errorString();
    file.cancelWriting();
    return written;
}

int saveText(const QString& path, const QString& text, QString* description)
{
    const Written written = writeReplacing(path, platform::toWindows1252(text));
    if (written.saved)
        return 0;
    // Found before any write, so there is no file error to describe and `description` stays
    // untouched.
    if (written.noRoom)
        return ErrorHandling::ErrDiskFull;
    if (description)
        *description = written.description;
    // A disk that fills up during the write shows up as a ResourceError, which has other causes as
    // well, so the error's text decides whether it counts as disk full.
    return written.error == QFileDevice::ResourceError && platform::isDiskFullError(written.description)
        ? int(ErrorHandling::ErrDiskFull)
        : ErrorHandling::fileErrorNumber(written.error, path);
}

QString missingFileText(const QString& path)
{
    return QStringLiteral("'") + path + QStringLiteral("' Does not exist!") + kCrLf
           + QStringLiteral("The file might have been manually deleted by operator.");
}

QString loadErrorText(int number, const QString& description, const QString& path)
{
    return ErrorHandling::procedureErrorText(QStringLiteral("MessageForm.LoadText"), number, description, path,
                                             kCrLf + QStringLiteral("Due to this error, Kestrova could not open the message."));
}

QString readMarkErrorText(int number, const QString& description, const QString& index)
{
    // The "File:" line is added only when GetFileErrorText has no text for this number, so that
    // the index is named in that case too.
    const QString named = ErrorHandling::GetFileErrorText(number, index).isEmpty()
        ? QStringLiteral("File: '") + index + QStringLiteral("'.") + kCrLf
        : QString();
    return ErrorHandling::procedureErrorText(QStringLiteral("MessageForm.LoadText"), number, description, index,
                                             named + kCrLf
                                                 + QStringLiteral("Due to this error, Kestrova could not open the message."));
}

QString saveDiskFullText()
{
    return QStringLiteral("(MessageForm.SaveButton) Error: Not enough disk space.") + kCrLf
           + QStringLiteral("Due to this error, the message can not be saved.");
}

QString saveErrorText(int number, const QString& description, const QString& path)
{
    // The description is filled in last, so a "%1" inside it is shown as it stands and not taken
    // for a place to fill.
    return QStringLiteral("Error '%1': %2.").arg(number).arg(description) + kCrLf
           + ErrorHandling::GetFileErrorText(number, path);
}

} // namespace MessageText
