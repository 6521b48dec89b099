#include "link/UnsentUploads.h"

#include "core/Logs.h"
#include "core/MessageQueue.h"
#include "link/LinkPump.h"
#include "link/LinkState.h"
#include "link/ReplyWhole.h"
#include "link/SendNotices.h"
#include "link/SentItems.h"

#include <QStringList>

namespace UnsentUploads {
namespace {

// Takes out of the queue the first line of each of the commands that act on
// `fileName` once it is on the transceiver: its size check, its send line and
// its print line. Other lines, and later lines naming the same file (a send
// of it queued again), stay.
void removeQueuedLinesOf(const QString& fileName)
{
    QStringList left {QStringLiteral("ls"), QStringLiteral("tx"), QStringLiteral("print")};
    QString& queue = Module1::gCommandQueue;
    QString kept;
    qsizetype from = 0;
    while (from < queue.size()) {
        const qsizetype lf = queue.indexOf(QLatin1Char('\n'), from);
        const qsizetype end = lf < 0 ? queue.size() : lf + 1;
        const QString line = queue.mid(from, end - from);
        from = end;
        const QStringList words = line.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.size() >= 2 && words.at(1).compare(fileName, Qt::CaseInsensitive) == 0) {
            const qsizetype command = left.indexOf(words.at(0).toLower());
            if (command >= 0) {
                left.removeAt(command);
                continue;
            }
        }
        kept += line;
    }
    Module1::gCommandQueueBusy = true;
    queue = kept;
    Module1::gCommandQueueBusy = false;
}

int g_restarts = 0;
int g_checks = 0;

// The file a "tr" or "tx" line, or the "ls" of an upload, acts on; empty for
// any other line.
QString sentFileOf(const QString& line)
{
    const QStringList words = line.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.size() < 2)
        return QString();
    const QString command = words.at(0).toLower();
    if (command == QLatin1String("ls"))
        return Module1::FindPendingUpload(words.at(1)) ? words.at(1) : QString();
    if (command != QLatin1String("tr") && command != QLatin1String("tx"))
        return QString();
    return words.at(1);
}

} // namespace

QStringList stillToSend()
{
    QStringList files;
    auto add = [&files](const QString& line) {
        const QString file = sentFileOf(line);
        if (!file.isEmpty() && !files.contains(file, Qt::CaseInsensitive))
            files << file;
    };
    add(LinkPump::lineInFlight());
    for (const QString& line : Module1::gCommandQueue.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        add(line);
    return files;
}

void transceiverRestarted(const QStringList& sentAfter)
{
    ++g_restarts;
    QStringList after = ReplyWhole::sentAfterHeldNoticeActing();
    for (const QString& file : sentAfter)
        if (!after.contains(file, Qt::CaseInsensitive))
            after << file;
    SendNotices::transceiverRestarted(after);
    // A notice acted on after later sends went out (the link first had to
    // tell it from a message's text) was printed before their lines came.
    QStringList kept = stillToSend();
    for (const QString& file : LinkPump::sentAfterLastNotice()) {
        if (!kept.contains(file, Qt::CaseInsensitive))
            kept << file;
    }
    sentItems().restarted(kept, after);
}

int restartsSeen()
{
    return g_restarts;
}

void uploadChecked()
{
    ++g_checks;
}

int uploadChecksMade()
{
    return g_checks;
}

void closeOut(const QString& fileName, const QString& why)
{
    if (fileName.isEmpty()) {
        Module1::gErrorLog->AddLine(QStringLiteral("Upload not taken by the transceiver: ") + why);
        return;
    }
    removeQueuedLinesOf(fileName);
    Module1::RemovePendingUpload(fileName);
    if (fileName.compare(Module1::kPrintFileName, Qt::CaseInsensitive) == 0) {
        Module1::gErrorLog->AddLine(QStringLiteral("Print not sent to the transceiver: ") + why);
        Module1::QueueMessageBox(QStringLiteral("Error: The text was not printed on the transceiver: ") + why
                                 + QStringLiteral(" Please print it again."));
        return;
    }
    // The entry keeps its reference "<None>": the transceiver never named it.
    sentItems().transmissionFailed(fileName, QString());
    Module1::gErrorLog->AddLine(QStringLiteral("Message ") + fileName + QStringLiteral(" not sent: ") + why);
    Module1::QueueMessageBox(QStringLiteral("Error: The message '") + fileName + QStringLiteral("' was not sent: ")
                             + why + QStringLiteral(" Please send it again."));
}

qint64 announcedLength(QStringView trLine)
{
    const QList<QStringView> words = trLine.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // "tr <name> -b <length>", the length also written against the option.
    if (words.size() < 3)
        return -1;
    QStringView last = words.last();
    if (words.size() == 3) {
        if (!last.startsWith(QLatin1String("-b")))
            return -1;
        last = last.mid(2);
    } else if (words.at(words.size() - 2) != QLatin1String("-b")) {
        return -1;
    }
    bool ok = false;
    const qint64 length = last.toLongLong(&ok);
    return ok && length >= 0 ? length : -1;
}

} // namespace UnsentUploads
