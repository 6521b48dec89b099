#include "link/LinkState.h"

#include "core/CConfiguration.h"
#include "core/Windows.h"
#include "link/CSession.h"
#include "link/LinkView.h"
#include "platform/Files.h"
#include "platform/TextCodec.h"

#include <QFile>
#include <QRegularExpression>

namespace {
const QString kCrLf = QStringLiteral("\r\n");
}

namespace Module1 {

QString gCommandQueue;
bool gCommandQueueBusy = false;
bool gClosingDown = false;

int gLinkState = LinkIdle;
qint64 gLastRxTime = 0;
bool gTerminalModeActive = false;
bool gDebugMode = false;
bool gCommLogging = false;

bool gShowTransceiverStatus = false;
bool gShowGpsStatus = false;
bool gPositionInfoRequested = false;
bool gLatestDistressRequested = false;
int gSetPcTimeMode = 0;
int gPosReportKind = 0;
bool gLesServicesRequested = false;

QStringList gPrintUploadTexts;
QList<PendingUpload> gPendingUploads;

void QueueDeleteTransceiverFile(const QString& fileName)
{
    // The name goes on a command line: one plain name, nothing that starts an
    // option or another line and no wildcard that would take other files along.
    static const QRegularExpression oneWord(QStringLiteral("^[A-Za-z0-9._]+$"));
    if (!oneWord.match(fileName).hasMatch())
        return;
    QueueCommand(QStringLiteral("del ") + fileName, true, false);
}

bool QueueCommand(const QString& commandLine, bool allowDuplicate, bool putFirst)
{
    if (!UsefullRoutines::IsCommandAllowedWhileClosing(commandLine))
        return false;
    // A substring test over the whole queue, not a comparison of lines: a
    // pending "se -g 1 ..." also refuses a plain "se -g". An empty queue
    // contains nothing, not even the empty line.
    if (!allowDuplicate && !gCommandQueue.isEmpty() && gCommandQueue.contains(commandLine, Qt::CaseSensitive))
        return false;

    bool added = false;
    // Nothing yields while the flag is held, so a writer never finds it set
    // for long; there is nothing to wait for on a single thread.
    if (putFirst) {
        gCommandQueueBusy = true;
        // The empty line in front leaves any prompt the transceiver may be
        // sitting in before the line itself is sent.
        gCommandQueue = kCrLf + commandLine + kCrLf + gCommandQueue;
        gCommandQueueBusy = false;
        added = true;
    } else if (!commandLine.isEmpty()) {
        gCommandQueueBusy = true;
        gCommandQueue += commandLine + kCrLf;
        gCommandQueueBusy = false;
        added = true;
    }

    if (added)
        linkView().wakeLinkPump();
    const QString statusForm = QStringLiteral("TransceiverStatusForm");
    if (added && commandLine == QLatin1String("st -w") && windows().isVisible(statusForm))
        windows().setCaption(statusForm, QStringLiteral("Transceiver Status updating..."));
    return added;
}

bool IsCommandQueued(const QString& text)
{
    return !gCommandQueue.isEmpty() && gCommandQueue.contains(text, Qt::CaseInsensitive);
}

void AddPendingUpload(const QString& fileName, qint32 length)
{
    if (fileName.isEmpty())
        return;
    gPendingUploads.append(PendingUpload{fileName, length});
}

bool IsTransferPending()
{
    return !gPendingUploads.isEmpty();
}

const PendingUpload* FindPendingUpload(const QString& fileName)
{
    for (const PendingUpload& p : gPendingUploads) {
        if (p.fileName == fileName)
            return &p;
    }
    return nullptr;
}

void RemovePendingUpload(const QString& fileName)
{
    for (qsizetype i = 0; i < gPendingUploads.size(); ++i) {
        if (gPendingUploads.at(i).fileName == fileName) {
            gPendingUploads.removeAt(i);
            return;
        }
    }
}

bool ClearPendingUploads()
{
    const bool any = !gPendingUploads.isEmpty();
    gPendingUploads.clear();
    return any;
}

void AppendToLogFile(const QString& text, const QString& fileName, bool withLineEnd)
{
    const QString folder = gConfiguration->DataPath;
    if (folder.isEmpty())
        return; // no data folder yet: nowhere to log, and nothing to report
    const QString path = platform::dataFile(folder, fileName);
    platform::ensureOwnerOnlyFile(path);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    QByteArray bytes = platform::toWindows1252(text);
    if (withLineEnd)
        bytes += "\r\n";
    f.write(bytes);
    f.close();
}

} // namespace Module1

namespace UsefullRoutines {

bool IsCommandAllowedWhileClosing(const QString& commandLine)
{
    if (!Module1::gClosingDown)
        return true;
    CSession* s = Module1::gSession.get();
    auto has = [&](const char* what) { return commandLine.contains(QLatin1String(what), Qt::CaseInsensitive); };
    if (s->ProcessingEgcs() && (has("ty EGC.") || has("st -e") || has("del egc.")))
        return true;
    if (s->ProcessingMsgs() && (has("ty in.") || has("st -r") || has("del in.")))
        return true;
    return false;
}

} // namespace UsefullRoutines
