#include "views/MailboxIndex.h"

#include "core/ErrorHandling.h"
#include "core/UsefullRoutines.h"
#include "platform/Files.h"
#include "platform/TextCodec.h"
#include "views/MailboxRows.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <cstring>

#include <optional>

namespace MailboxIndex {

namespace {

bool lineEndsWith(const QString& line, const QString& name)
{
    return !name.isEmpty() && line.endsWith(name, Qt::CaseInsensitive);
}

bool firstFieldIs(const QString& line, const QString& name)
{
    return line.section(QLatin1Char(';'), 0, 0).compare(name, Qt::CaseInsensitive) == 0;
}

// The message file of `name` in the folder, when the name may be used there.
QString messageFile(const Files& files, const QString& name)
{
    if (!MailboxRows::isPlainFileName(name))
        return QString();
    const QString path = platform::dataFile(files.folder, name);
    return QFileInfo(path).isFile() ? path : QString();
}

// Whether `bytes` may be `name` with other capitals. Each byte of the index
// is one character, so only as many bytes as the name has characters can
// match; letters beyond ASCII are left to the exact comparison.
bool mayBeName(QByteArrayView bytes, const QString& name)
{
    if (bytes.size() != name.size())
        return false;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const uchar b = uchar(bytes[i]);
        const char16_t c = name[i].unicode();
        if (b >= 0x80 || c >= 0x80)
            continue;
        auto lower = [](char16_t x) { return x >= u'A' && x <= u'Z' ? char16_t(x + 32) : x; };
        if (lower(b) != lower(c))
            return false;
    }
    return true;
}

// A line as the index holds it: its bytes without the line end.
QString lineText(QByteArrayView line)
{
    return platform::fromWindows1252(QByteArray::fromRawData(line.data(), line.size()));
}

// Whether `edit` need look at a line, from its bytes.
bool isCandidate(const Edit& edit, QByteArrayView line)
{
    const QString& name = edit.name;
    if (edit.kind == Edit::Kind::Delete && edit.match == Match::FirstFieldIsName) {
        const qsizetype semicolon = line.indexOf(';');
        return mayBeName(semicolon < 0 ? line : line.first(semicolon), name);
    }
    return line.size() >= name.size() && mayBeName(line.last(name.size()), name);
}

// Makes `edit` on the line: false to drop it, else the line edited in place.
bool makeEdit(const Edit& edit, QString& line)
{
    if (edit.kind == Edit::Kind::MarkRead) {
        line = withReadMarkYes(line, edit.name, edit.readField);
        return true;
    }
    if (edit.kind == Edit::Kind::MarkUnread) {
        if (lineEndsWith(line, edit.name))
            line = withReadMark(line, edit.readField, QStringLiteral("No"));
        return true;
    }
    if (edit.match == Match::LineEndsWithName)
        return !lineEndsWith(line, edit.name);
    return line.isEmpty() || !firstFieldIs(line, edit.name);
}

// Rewrites the index with the edit made (rewriteIndex); a missing index whose
// side copy is there (a rename that did not finish) gets the side copy back
// first. An index that goes for good between two attempts has nothing left
// to change.
void rewrite(const Files& files, Outcome& out, const Edit& edit, BeforeReplace* between)
{
    const QString index = platform::dataFile(files.folder, files.indexName);
    if (!QFileInfo::exists(index))
        platform::restoreFromSideCopy(index, platform::ownFile(files.folder, files.sideCopyName));
    if (!QFileInfo::exists(index))
        return;
    const Rewritten done = rewriteIndex(
        files, [&edit](QByteArray bytes) { return applyEdits(std::move(bytes), {edit}); }, between);
    switch (done.result) {
    case Rewritten::Result::Replaced:
        out.linesChanged = done.linesChanged;
        return;
    case Rewritten::Result::NothingToChange:
    case Rewritten::Result::IndexMissing: // renamed away for good: nothing to change
        return;
    case Rewritten::Result::ChangedEveryTime:
        // Left as the other program leaves it.
        out.changedMeanwhile = true;
        break;
    case Rewritten::Result::Failed:
    case Rewritten::Result::DiskFull:
        break;
    }
    out.error = done.error;
    out.errorFile = done.errorFile;
}

} // namespace

QString withReadMark(const QString& line, int readField, const QString& mark)
{
    const QStringList f = line.split(QLatin1Char(':'));
    QStringList kept;
    for (int i = 0; i < readField; ++i)
        kept << f.value(i);
    kept << mark << f.value(readField + 1);
    return kept.join(QLatin1Char(':'));
}

QString withReadMarkYes(const QString& line, const QString& name, int readField)
{
    if (name.isEmpty() || readField < 0 || !line.endsWith(name))
        return line;
    if (UsefullRoutines::GetField(line, readField + 1, QStringLiteral(":")).toUpper() != QLatin1String("NO"))
        return line;
    return withReadMark(line, readField, QStringLiteral("Yes"));
}

// Lines keep their order and end in CR LF; the lines no edit touches keep
// their bytes and runs of them are written straight from the bytes read, so
// an index of a million lines is rewritten in about the time of its copy.
Edited applyEdits(QByteArray bytes, const QList<Edit>& edits)
{
    Edited out;
    out.source = std::move(bytes);
    out.changed = QList<int>(edits.size(), 0);
    const char* const begin = out.source.constData();
    const char* const end = begin + out.source.size();
    // Runs of untouched lines that already end in CR LF are kept whole.
    const char* run = begin;
    auto endRunAt = [&](const char* to) {
        if (to > run)
            out.pieces.emplace_back(run, to - run);
    };
    for (const char* at = begin; at < end;) {
        const char* lf = static_cast<const char*>(std::memchr(at, '\n', size_t(end - at)));
        const char* next = lf ? lf + 1 : end;
        QByteArrayView line(at, (lf ? lf : end) - at);
        const char* const lineStart = at;
        at = next;
        const bool crLf = line.endsWith('\r') && lf;
        if (line.endsWith('\r'))
            line.chop(1);
        // Decoded once an edit may touch it; from then on every later edit
        // looks at the line as the earlier ones left it.
        std::optional<QString> text;
        bool keep = true;
        bool edited = false;
        for (qsizetype i = 0; i < edits.size() && keep; ++i) {
            if (!text && !isCandidate(edits[i], line))
                continue;
            if (!text)
                text = lineText(line);
            const QString before = *text;
            keep = makeEdit(edits[i], *text);
            if (!keep || *text != before) {
                ++out.changed[i];
                edited = true;
            }
        }
        if (!edited && crLf)
            continue; // stays in the run
        endRunAt(lineStart);
        run = next;
        if (!keep)
            continue;
        if (edited) {
            out.made.push_back(platform::toWindows1252(*text) + "\r\n");
            out.pieces.emplace_back(out.made.back());
        } else {
            // A line without its CR LF gets one.
            out.pieces.emplace_back(line);
            out.pieces.emplace_back("\r\n", 2);
        }
    }
    endRunAt(end);
    for (int c : out.changed)
        out.total += c;
    return out;
}

Rewritten rewriteIndex(const Files& files, const EditBytes& edit, BeforeReplace* between)
{
    const QString index = platform::dataFile(files.folder, files.indexName);
    const QString side = platform::ownFile(files.folder, files.sideCopyName);
    Rewritten out;
    auto fail = [&](Rewritten::Result result, int error) {
        out.result = result;
        out.error = error;
        out.errorFile = index;
        return out;
    };
    for (int attempt = 0; attempt < kRewriteAttempts; ++attempt) {
        QByteArray bytes;
        int err = 0;
        platform::FileStamp read;
        if (!platform::readWholeFile(index, &bytes, &err, &read)) {
            const bool gone = attempt > 0 && err == ENOENT;
            return fail(gone ? Rewritten::Result::IndexMissing : Rewritten::Result::Failed,
                        ErrorHandling::fileErrorNumberFromErrno(err, index));
        }
        const Edited edited = edit(std::move(bytes));
        if (edited.total == 0)
            return out;
        QString why;
        if (!platform::writeSideCopy(index, edited.pieces, side, &why)) {
            if (platform::isDiskFullError(why))
                return fail(Rewritten::Result::DiskFull, ErrorHandling::ErrDiskFull);
            return fail(Rewritten::Result::Failed, ErrorHandling::fileErrorNumber(QFileDevice::WriteError, index));
        }
        if (between)
            between->run(attempt);
        // Nothing in the program writes the index between here and the
        // rename: they run on this thread.
        if (platform::fileStamp(index) != read) {
            QFile::remove(side);
            continue;
        }
        if (!platform::renameOver(side, index)) {
            const int renameErr = errno;
            QFile::remove(side);
            return fail(Rewritten::Result::Failed, ErrorHandling::fileErrorNumberFromErrno(renameErr, index));
        }
        out.result = Rewritten::Result::Replaced;
        out.linesChanged = edited.total;
        return out;
    }
    return fail(Rewritten::Result::ChangedEveryTime, ErrorHandling::ErrDeviceIo);
}

Outcome deleteMessageFile(const Files& files, const QString& name)
{
    Outcome out;
    const QString path = messageFile(files, name);
    if (!path.isEmpty()) {
        out.fileExisted = true;
        QFile f(path);
        if (!f.remove()) {
            out.error = ErrorHandling::fileErrorNumber(f);
            out.errorFile = path;
        }
    }
    return out;
}

bool hasMessageFile(const Files& files, const QString& name)
{
    return !messageFile(files, name).isEmpty();
}

Outcome deleteEntry(const Files& files, const QString& name, Match match, BeforeReplace* between)
{
    // The lines first, the file once the index without them is in place: a
    // rewrite that fails or is cut short leaves the entry whole, never a line
    // without its message.
    Outcome out;
    rewrite(files, out, Edit {Edit::Kind::Delete, name, match}, between);
    if (out.error)
        return out;
    const Outcome removed = deleteMessageFile(files, name);
    out.fileExisted = removed.fileExisted;
    out.error = removed.error;
    out.errorFile = removed.errorFile;
    return out;
}

Outcome markUnread(const Files& files, const QString& name, int readField, BeforeReplace* between)
{
    Outcome out;
    if (messageFile(files, name).isEmpty())
        return out;
    out.fileExisted = true;
    rewrite(files, out, Edit {Edit::Kind::MarkUnread, name, Match::LineEndsWithName, readField}, between);
    return out;
}

} // namespace MailboxIndex
