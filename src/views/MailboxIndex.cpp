#include "views/MailboxIndex.h"

#include "core/ErrorHandling.h"
#include "messaging/FetchedFiles.h"
#include "platform/Files.h"
#include "platform/TextCodec.h"
#include "views/MailboxRows.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <functional>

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

// Rewrites the index line by line: `change` returns false to drop a line, or
// edits it in place. Lines keep their order and end in CR LF.
void rewrite(const Files& files, Outcome& out, const std::function<bool(QString& line)>& change)
{
    const QString index = platform::dataFile(files.folder, files.indexName);
    const QString side = platform::ownFile(files.folder, files.sideCopyName);
    if (!QFileInfo::exists(index))
        platform::restoreFromSideCopy(index, side);
    if (!QFileInfo::exists(index))
        return;
    QByteArray bytes;
    int err = 0;
    if (!platform::readWholeFile(index, &bytes, &err)) {
        out.error = ErrorHandling::fileErrorNumberFromErrno(err, index);
        out.errorFile = index;
        return;
    }
    QStringList lines = platform::fromWindows1252(bytes).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    QString text;
    int changed = 0;
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QString before = line;
        if (!change(line)) {
            ++changed;
            continue;
        }
        if (line != before)
            ++changed;
        text += line + QStringLiteral("\r\n");
    }
    if (changed == 0)
        return;
    if (const int error = FetchedFiles::replaceIndex(index, platform::toWindows1252(text), side)) {
        out.error = error;
        out.errorFile = index;
        return;
    }
    out.linesChanged = changed;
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

Outcome deleteEntry(const Files& files, const QString& name, Match match)
{
    Outcome out;
    const QString path = messageFile(files, name);
    if (!path.isEmpty()) {
        out.fileExisted = true;
        QFile f(path);
        if (!f.remove()) {
            out.error = ErrorHandling::fileErrorNumber(f);
            out.errorFile = path;
            return out;
        }
    }
    rewrite(files, out, [&](QString& line) {
        if (match == Match::LineEndsWithName)
            return !lineEndsWith(line, name);
        return line.isEmpty() || !firstFieldIs(line, name);
    });
    return out;
}

Outcome markUnread(const Files& files, const QString& name, int readField)
{
    Outcome out;
    if (messageFile(files, name).isEmpty())
        return out;
    out.fileExisted = true;
    rewrite(files, out, [&](QString& line) {
        if (lineEndsWith(line, name))
            line = withReadMark(line, readField, QStringLiteral("No"));
        return true;
    });
    return out;
}

} // namespace MailboxIndex
