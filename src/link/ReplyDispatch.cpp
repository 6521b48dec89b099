#include "link/ReplyDispatch.h"

#include "core/MessageQueue.h"
#include "core/Windows.h"
#include "link/CSession.h"
#include "link/LinkState.h"
#include "link/LinkServices.h"
#include "link/LinkTimers.h"
#include "link/LinkView.h"
#include "link/SentItems.h"
#include "platform/Clock.h"

#include <array>
#include <exception>

namespace ReplyDispatch {
namespace {

struct Slot {
    Handler primary;
    Handler alternate;
};

std::array<Slot, kRowCount + 1>& rowSlots()
{
    static std::array<Slot, kRowCount + 1> s;
    return s;
}

const QString kCrLf = QStringLiteral("\r\n");

// A parser that fails must not stop the rows after it nor leave the pump in
// its processing state; the failure is kept in the error log.
void runGuarded(int row, const Handler& h, const QString& reply)
{
    if (!h)
        return;
    try {
        h(reply);
    } catch (const std::exception& e) {
        Module1::AppendToLogFile(platform::clock().now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))
                                     + QStringLiteral(" Reply parser of row %1 failed: %2")
                                           .arg(row)
                                           .arg(QString::fromLocal8Bit(e.what())),
                                 QStringLiteral("ErrorLog.txt"), true);
    } catch (...) {
        Module1::AppendToLogFile(platform::clock().now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))
                                     + QStringLiteral(" Reply parser of row %1 failed.").arg(row),
                                 QStringLiteral("ErrorLog.txt"), true);
    }
}

void run(int row, const QString& reply)
{
    const Handler h = rowSlots()[row].primary; // a copy: a handler may replace itself
    runGuarded(row, h, reply);
}

void runAlternate(int row, const QString& reply)
{
    const Handler h = rowSlots()[row].alternate;
    runGuarded(row, h, reply);
}

// The four forms of test. The first three compare exactly, letter case
// included; "contains" ignores case.
bool echoOf(const QString& reply, const QString& x)
{
    return reply.size() >= x.size() + 2 && reply.startsWith(x) && reply.mid(x.size(), 2) == kCrLf;
}

bool beginsWith(const QString& reply, const QString& x)
{
    return reply.startsWith(x, Qt::CaseSensitive);
}

bool lowerBeginsWith(const QString& reply, const QString& x)
{
    return reply.toLower().startsWith(x, Qt::CaseSensitive);
}

bool containsText(const QString& reply, const QString& x)
{
    return reply.contains(x, Qt::CaseInsensitive);
}

// Fetched messages, EGCs and printed files carry whatever text their sender
// wrote. A phrase in that text is not the transceiver speaking, so the
// content rows never act on such replies.
bool carriesReceivedText(const QString& reply)
{
    return reply.startsWith(QLatin1String("ty IN."), Qt::CaseInsensitive)
        || reply.startsWith(QLatin1String("ty EGC."), Qt::CaseInsensitive)
        || reply.startsWith(QLatin1String("type "), Qt::CaseInsensitive);
}

// The "ls <name>" reply of an upload: checked against the entry of its own
// name, whichever upload that is.
void checkUpload(const QString& reply)
{
    for (const Module1::PendingUpload& p : Module1::gPendingUploads) {
        if (!reply.startsWith(QStringLiteral("ls ") + p.fileName + kCrLf))
            continue;
        const QString name = p.fileName;
        const qint32 expected = p.length;
        run(40, reply);
        if (!sentItems().uploadedSizeMatches(reply, name, expected)) {
            Module1::QueueMessageBox(QStringLiteral("Error: The message '") + name
                                     + QStringLiteral("' was possibly sent with errors."));
            Module1::QueueDeleteTransceiverFile(name);
        }
        Module1::RemovePendingUpload(name);
        return;
    }
}

} // namespace

void setHandler(int row, Handler handler)
{
    if (row >= 1 && row <= kRowCount)
        rowSlots()[row].primary = std::move(handler);
}

void setAlternateHandler(int row, Handler handler)
{
    if (row >= 1 && row <= kRowCount)
        rowSlots()[row].alternate = std::move(handler);
}

void clearHandlers()
{
    for (Slot& s : rowSlots())
        s = Slot{};
}

bool hasHandler(int row)
{
    return row >= 1 && row <= kRowCount && (rowSlots()[row].primary || rowSlots()[row].alternate);
}

void Dispatch(const QString& reply)
{
    CSession* session = Module1::gSession.get();
    const QString waitForm = QStringLiteral("WaitForm");
    Windows& w = windows();

    // 1
    if (beginsWith(reply, QStringLiteral("fx ")))
        run(1, reply);
    // 2: the transceiver has printed the uploaded text
    if (echoOf(reply, QStringLiteral("print kestprnt.txt -d"))) {
        run(2, reply);
        w.hide(waitForm);
    }
    // 3
    if (echoOf(reply, QStringLiteral("st -a"))) {
        if (Module1::gLatestDistressRequested)
            run(3, reply);
        Module1::gLatestDistressRequested = false;
    }
    // 4 .. 8
    if (echoOf(reply, QStringLiteral("st -w")))
        run(4, reply);
    if (echoOf(reply, QStringLiteral("st -m")))
        run(5, reply);
    if (echoOf(reply, QStringLiteral("st -s")))
        run(6, reply);
    if (echoOf(reply, QStringLiteral("st -i")))
        run(7, reply);
    if (echoOf(reply, QStringLiteral("st -n")))
        run(8, reply);
    // 9: an echo alone goes on being collected
    if (echoOf(reply, QStringLiteral("st -d"))) {
        if (reply.size() > 7)
            run(9, reply);
        else
            Module1::gLinkState = Module1::LinkReceiving;
    }
    // 10
    if (echoOf(reply, QStringLiteral("st -g"))) {
        run(10, reply);
        w.hide(waitForm);
        w.show(QStringLiteral("ENIDForm"));
    }
    // 11
    if (echoOf(reply, QStringLiteral("status -n")))
        run(11, reply);
    // 12: only the answer to a LES-services request, never received text
    if (containsText(reply, QStringLiteral("at Frequency")) && !carriesReceivedText(reply)
        && Module1::gLesServicesRequested) {
        run(12, reply);
        Module1::gLesServicesRequested = false;
    }
    // 13
    if (echoOf(reply, QStringLiteral("st -v")))
        run(13, reply);
    // 14
    if (echoOf(reply, QStringLiteral("ru -g"))) {
        const QString gps = QStringLiteral("GPSStatusForm");
        if (w.isVisible(gps))
            w.setCaption(gps, QStringLiteral("GPS Status Updating..."));
        run(14, reply);
        if (Module1::gShowGpsStatus) {
            w.hideIfVisible(waitForm);
            w.show(gps);
            Module1::gShowGpsStatus = false;
        }
    }
    // 15
    if (echoOf(reply, QStringLiteral("ti u")))
        run(15, reply);
    // 16
    if (echoOf(reply, QStringLiteral("ti l")) && reply.left(8) == QStringLiteral("ti l\r\n\r\n")
        && Module1::gSetPcTimeMode == 2)
        run(16, reply);
    // 17
    if (echoOf(reply, QStringLiteral("se -g"))) {
        run(17, reply);
        if (session->AddDistressAlertToOutbox()) {
            session->setAddDistressAlertToOutbox(false);
            sentItems().addDistressAlert(quint8(session->DistressAlertStatus()));
            linkView().showSentItems();
        }
    }
    // 18
    if (echoOf(reply, QStringLiteral("se -p"))) {
        run(18, reply);
        if (Module1::gPositionInfoRequested) {
            const QString pos = QStringLiteral("PositionForm");
            if (!w.isVisible(pos)) {
                w.hideIfVisible(waitForm);
                w.show(pos);
            }
            w.refresh(pos);
        }
    }
    // 19 .. 26
    if (beginsWith(reply, QStringLiteral("se -q")))
        run(19, reply);
    if (echoOf(reply, QStringLiteral("se -e")))
        run(20, reply);
    if (echoOf(reply, QStringLiteral("se")))
        run(21, reply);
    if (echoOf(reply, QStringLiteral("se -x")))
        run(22, reply);
    if (echoOf(reply, QStringLiteral("se -sn")))
        run(23, reply);
    if (echoOf(reply, QStringLiteral("se -z")))
        run(24, reply);
    if (echoOf(reply, QStringLiteral("set -z")))
        run(25, reply);
    if (echoOf(reply, QStringLiteral("se -z ")))
        run(26, reply);
    // 27: a position was set
    if (beginsWith(reply, QStringLiteral("se -p "))) {
        run(27, reply);
        w.hideIfVisible(QStringLiteral("PleaseWait"));
    }
    // 28: the handler shows the error box when a line begins with "ERROR"
    if (beginsWith(reply, QStringLiteral("se -g "))) {
        w.hideIfVisible(waitForm);
        run(28, reply);
    }
    // 29, 30
    if (beginsWith(reply, QStringLiteral("se -f ")))
        run(29, reply);
    if (echoOf(reply, QStringLiteral("ro")))
        run(30, reply);
    // 31: the transceiver waits for the announced file
    if (beginsWith(reply, QStringLiteral("tr "))) {
        run(31, reply);
        Module1::gLinkState = Module1::LinkUploading;
    }
    // 32: opens an EGC transfer unless one runs
    if (echoOf(reply, QStringLiteral("ls egc.*")) && !session->ProcessingEgcs()) {
        session->setProcessingEgcs(true);
        LinkTimers::StartEgcWatchdog();
        run(32, reply);
        if (egcListing().takeListing(reply)) {
            Module1::QueueCommand(QStringLiteral("st -e"), true, false);
        } else {
            session->setProcessingEgcs(false);
            LinkTimers::StopEgcWatchdog();
        }
    }
    // 33, 34
    if (echoOf(reply, QStringLiteral("st -e")))
        run(33, reply);
    if (beginsWith(reply, QStringLiteral("ty EGC.")))
        run(34, reply);
    // 35: the transfer ends with the reply to its last queued deletion
    if (lowerBeginsWith(reply, QStringLiteral("del egc."))) {
        run(35, reply);
        if (!Module1::IsCommandQueued(QStringLiteral("del egc."))) {
            session->setProcessingEgcs(false);
            LinkTimers::StopEgcWatchdog();
        }
    }
    // 36: opens an inbox transfer unless one runs
    if (echoOf(reply, QStringLiteral("ls in.*")) && !session->ProcessingMsgs()) {
        session->setProcessingMsgs(true);
        LinkTimers::StartMessageWatchdog();
        run(36, reply);
        // Without a parser to fetch what the listing names, nothing will end
        // the transfer; left open it would hold back every later listing and
        // the exit for the watchdog's minute.
        if (!hasHandler(36)) {
            session->setProcessingMsgs(false);
            LinkTimers::StopMessageWatchdog();
        }
    }
    // 37, 38
    if (echoOf(reply, QStringLiteral("st -r")))
        run(37, reply);
    if (beginsWith(reply, QStringLiteral("ty IN.")))
        run(38, reply);
    // 39
    if (lowerBeginsWith(reply, QStringLiteral("del in."))) {
        run(39, reply);
        if (!Module1::IsCommandQueued(QStringLiteral("del in."))) {
            session->setProcessingMsgs(false);
            LinkTimers::StopMessageWatchdog();
        }
    }
    // 40
    checkUpload(reply);
    // 41 .. 45
    if (beginsWith(reply, QStringLiteral("type ")))
        run(41, reply);
    if (echoOf(reply, QStringLiteral("pg -d 0")))
        run(42, reply);
    if (echoOf(reply, QStringLiteral("pg -d 1")))
        run(43, reply);
    if (echoOf(reply, QStringLiteral("pg -d 2")))
        run(44, reply);
    if (echoOf(reply, QStringLiteral("pg -d 3")))
        run(45, reply);
    // 46: ADS or PU programs by the kind asked for; an echo alone goes on
    // being collected
    if (echoOf(reply, QStringLiteral("pg -d"))) {
        if (reply.size() > 7) {
            if (Module1::gPosReportKind == 1)
                run(46, reply);
            else if (Module1::gPosReportKind == 2)
                runAlternate(46, reply);
        } else {
            Module1::gLinkState = Module1::LinkReceiving;
        }
    }
    // 47, 48
    if (echoOf(reply, QStringLiteral("rs")))
        run(47, reply);
    if (echoOf(reply, QStringLiteral("stat -n")))
        run(48, reply);
    // 49: the transceiver has restarted
    if (containsText(reply, QStringLiteral("Starting application program.")) && !carriesReceivedText(reply)) {
        run(49, reply);
        sentItems().markAllMesCleared();
    }
    // 50, 51
    if (echoOf(reply, QStringLiteral("se -m?")))
        run(50, reply);
    if (echoOf(reply, QStringLiteral("se -m ALL_OCEANS")))
        run(51, reply);
    // 52
    if (beginsWith(reply, QStringLiteral("tx"))) {
        if (containsText(reply, QStringLiteral("ERROR 250:")))
            run(52, reply);
        else if (containsText(reply, QStringLiteral("ERROR")))
            runAlternate(52, reply);
    }
}

} // namespace ReplyDispatch
