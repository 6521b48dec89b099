#include "link/ReplyDispatch.h"

#include "link/WholeFields.h"

#include "core/MessageQueue.h"
#include "core/Windows.h"
#include "link/CSession.h"
#include "link/LinkState.h"
#include "link/LinkServices.h"
#include "link/LinkTimers.h"
#include "link/LinkView.h"
#include "link/OperatorRequests.h"
#include "link/SentItems.h"
#include "link/UnsentUploads.h"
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
void runGuarded(Row row, const Handler& h, const QString& reply)
{
    if (!h)
        return;
    try {
        h(reply);
    } catch (const std::exception& e) {
        Module1::AppendToLogFile(platform::clock().now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))
                                     + QStringLiteral(" Reply parser of row %1 failed: %2")
                                           .arg(rowNumber(row))
                                           .arg(QString::fromLocal8Bit(e.what())),
                                 QStringLiteral("ErrorLog.txt"), true);
    } catch (...) {
        Module1::AppendToLogFile(platform::clock().now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))
                                     + QStringLiteral(" Reply parser of row %1 failed.").arg(rowNumber(row)),
                                 QStringLiteral("ErrorLog.txt"), true);
    }
}

Slot& slotOf(Row row)
{
    return rowSlots()[rowNumber(row)];
}

void run(Row row, const QString& reply)
{
    const Handler h = slotOf(row).primary; // a copy: a handler may replace itself
    runGuarded(row, h, reply);
}

void runAlternate(Row row, const QString& reply)
{
    const Handler h = slotOf(row).alternate;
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
        UnsentUploads::uploadChecked();
        run(Row::LsUpload, reply);
        if (!sentItems().uploadedSizeMatches(reply, name, expected)) {
            // The file on the transceiver is not the message: it is never
            // sent, and goes.
            UnsentUploads::closeOut(name, QStringLiteral("the transceiver did not get all of its text."));
            Module1::QueueDeleteTransceiverFile(name);
        } else {
            Module1::RemovePendingUpload(name);
        }
        return;
    }
}

// The rows that act on text wherever it stands in a reply, and so also on
// text the link took apart from one. True when the row's test held.

// Only the answer to a LES-services request, never received text.
bool lesServicesRow(const QString& text)
{
    if (!containsText(text, QStringLiteral("at Frequency")) || carriesReceivedText(text)
        || !Module1::gLesServicesRequested)
        return false;
    run(Row::AtFrequency, text);
    Module1::gLesServicesRequested = false;
    return true;
}

bool g_readerActsOnRestarts = false;

// The transceiver has restarted.
bool restartRow(const QString& text)
{
    if (g_readerActsOnRestarts)
        return false;
    if (!containsText(text, WholeFields::kRestartNotice) || carriesReceivedText(text))
        return false;
    run(Row::StartingApplicationProgram, text);
    UnsentUploads::transceiverRestarted();
    return true;
}

} // namespace

void setHandler(Row row, Handler handler)
{
    slotOf(row).primary = std::move(handler);
}

void setAlternateHandler(Row row, Handler handler)
{
    slotOf(row).alternate = std::move(handler);
}

void clearHandlers()
{
    for (Slot& s : rowSlots())
        s = Slot{};
}

bool hasHandler(Row row)
{
    return slotOf(row).primary || slotOf(row).alternate;
}

void Dispatch(const QString& reply)
{
    CSession* session = Module1::gSession.get();
    const QString waitForm = QStringLiteral("WaitForm");
    Windows& w = windows();

    OperatorRequests::replyRead(reply);

    if (beginsWith(reply, QStringLiteral("fx ")))
        run(Row::Fx, reply);
    // The transceiver has printed the uploaded text
    if (echoOf(reply, QStringLiteral("print kestprnt.txt -d"))) {
        run(Row::PrintKestprnt, reply);
        w.hide(waitForm);
    }
    if (echoOf(reply, QStringLiteral("st -a"))) {
        if (Module1::gLatestDistressRequested)
            run(Row::StA, reply);
        Module1::gLatestDistressRequested = false;
    }
    if (echoOf(reply, QStringLiteral("st -w")))
        run(Row::StW, reply);
    if (echoOf(reply, QStringLiteral("st -m")))
        run(Row::StM, reply);
    if (echoOf(reply, QStringLiteral("st -s")))
        run(Row::StS, reply);
    if (echoOf(reply, QStringLiteral("st -i")))
        run(Row::StI, reply);
    if (echoOf(reply, QStringLiteral("st -n")))
        run(Row::StN, reply);
    // An echo alone goes on being collected
    if (echoOf(reply, QStringLiteral("st -d"))) {
        if (reply.size() > 7)
            run(Row::StD, reply);
        else
            Module1::gLinkState = Module1::LinkReceiving;
    }
    if (echoOf(reply, QStringLiteral("st -g"))) {
        run(Row::StG, reply);
        w.hide(waitForm);
        w.show(QStringLiteral("ENIDForm"));
    }
    if (echoOf(reply, QStringLiteral("status -n")))
        run(Row::StatusN, reply);
    lesServicesRow(reply);
    if (echoOf(reply, QStringLiteral("st -v")))
        run(Row::StV, reply);
    if (echoOf(reply, QStringLiteral("ru -g"))) {
        const QString gps = QStringLiteral("GPSStatusForm");
        if (w.isVisible(gps))
            w.setCaption(gps, QStringLiteral("GPS Status Updating..."));
        run(Row::RuG, reply);
        if (Module1::gShowGpsStatus) {
            w.hideIfVisible(waitForm);
            w.show(gps);
            Module1::gShowGpsStatus = false;
        }
    }
    if (echoOf(reply, QStringLiteral("ti u")))
        run(Row::TiU, reply);
    if (echoOf(reply, QStringLiteral("ti l")) && reply.left(8) == QStringLiteral("ti l\r\n\r\n")
        && Module1::gSetPcTimeMode == 2)
        run(Row::TiL, reply);
    if (echoOf(reply, QStringLiteral("se -g"))) {
        run(Row::SeG, reply);
        if (session->AddDistressAlertToOutbox()) {
            session->setAddDistressAlertToOutbox(false);
            sentItems().addDistressAlert(quint8(session->DistressAlertStatus()));
            linkView().showSentItems();
        }
    }
    if (echoOf(reply, QStringLiteral("se -p"))) {
        run(Row::SeP, reply);
        if (Module1::gPositionInfoRequested) {
            const QString pos = QStringLiteral("PositionForm");
            if (!w.isVisible(pos)) {
                w.hideIfVisible(waitForm);
                w.show(pos);
            }
            w.refresh(pos);
        }
    }
    if (beginsWith(reply, QStringLiteral("se -q")))
        run(Row::SeQ, reply);
    if (echoOf(reply, QStringLiteral("se -e")))
        run(Row::SeE, reply);
    if (echoOf(reply, QStringLiteral("se")))
        run(Row::Se, reply);
    if (echoOf(reply, QStringLiteral("se -x")))
        run(Row::SeX, reply);
    if (echoOf(reply, QStringLiteral("se -sn")))
        run(Row::SeSn, reply);
    if (echoOf(reply, QStringLiteral("se -z")))
        run(Row::SeZ, reply);
    if (echoOf(reply, QStringLiteral("set -z")))
        run(Row::SetZ, reply);
    if (echoOf(reply, QStringLiteral("se -z ")))
        run(Row::SeZBlank, reply);
    // A position was set
    if (beginsWith(reply, QStringLiteral("se -p "))) {
        run(Row::SePWithValues, reply);
        w.hideIfVisible(QStringLiteral("PleaseWait"));
    }
    // The handler shows the error box when a line begins with "ERROR"
    if (beginsWith(reply, QStringLiteral("se -g "))) {
        w.hideIfVisible(waitForm);
        run(Row::SeGWithValues, reply);
    }
    if (beginsWith(reply, QStringLiteral("se -f ")))
        run(Row::SeF, reply);
    if (echoOf(reply, QStringLiteral("ro")))
        run(Row::Ro, reply);
    // The transceiver waits for the announced file
    if (beginsWith(reply, QStringLiteral("tr "))) {
        run(Row::Tr, reply);
        Module1::gLinkState = Module1::LinkUploading;
    }
    // Opens an EGC transfer unless one runs
    if (echoOf(reply, QStringLiteral("ls egc.*")) && !session->ProcessingEgcs()) {
        session->setProcessingEgcs(true);
        LinkTimers::StartEgcWatchdog();
        run(Row::LsEgc, reply);
        if (egcListing().takeListing(reply)) {
            Module1::QueueCommand(QStringLiteral("st -e"), true, false);
        } else {
            session->setProcessingEgcs(false);
            LinkTimers::StopEgcWatchdog();
        }
    }
    if (echoOf(reply, QStringLiteral("st -e")))
        run(Row::StE, reply);
    if (beginsWith(reply, QStringLiteral("ty EGC.")))
        run(Row::TyEgc, reply);
    // The transfer ends with the reply to its last queued deletion
    if (lowerBeginsWith(reply, QStringLiteral("del egc."))) {
        run(Row::DelEgc, reply);
        if (!Module1::IsCommandQueued(QStringLiteral("del egc."))) {
            session->setProcessingEgcs(false);
            LinkTimers::StopEgcWatchdog();
        }
    }
    // Opens an inbox transfer unless one runs
    if (echoOf(reply, QStringLiteral("ls in.*")) && !session->ProcessingMsgs()) {
        session->setProcessingMsgs(true);
        LinkTimers::StartMessageWatchdog();
        run(Row::LsIn, reply);
        // Without a parser to fetch what the listing names, nothing will end
        // the transfer; left open it would hold back every later listing and
        // the exit for the watchdog's minute.
        if (!hasHandler(Row::LsIn)) {
            session->setProcessingMsgs(false);
            LinkTimers::StopMessageWatchdog();
        }
    }
    if (echoOf(reply, QStringLiteral("st -r")))
        run(Row::StR, reply);
    if (beginsWith(reply, QStringLiteral("ty IN.")))
        run(Row::TyIn, reply);
    if (lowerBeginsWith(reply, QStringLiteral("del in."))) {
        run(Row::DelIn, reply);
        if (!Module1::IsCommandQueued(QStringLiteral("del in."))) {
            session->setProcessingMsgs(false);
            LinkTimers::StopMessageWatchdog();
        }
    }
    checkUpload(reply);
    if (beginsWith(reply, QStringLiteral("type ")))
        run(Row::Type, reply);
    if (echoOf(reply, QStringLiteral("pg -d 0")))
        run(Row::PgD0, reply);
    if (echoOf(reply, QStringLiteral("pg -d 1")))
        run(Row::PgD1, reply);
    if (echoOf(reply, QStringLiteral("pg -d 2")))
        run(Row::PgD2, reply);
    if (echoOf(reply, QStringLiteral("pg -d 3")))
        run(Row::PgD3, reply);
    // ADS or PU programs by the kind asked for; an echo alone goes on
    // being collected
    if (echoOf(reply, QStringLiteral("pg -d"))) {
        if (reply.size() > 7) {
            if (Module1::gPosReportKind == 1)
                run(Row::PgD, reply);
            else if (Module1::gPosReportKind == 2)
                runAlternate(Row::PgD, reply);
        } else {
            Module1::gLinkState = Module1::LinkReceiving;
        }
    }
    if (echoOf(reply, QStringLiteral("rs")))
        run(Row::Rs, reply);
    if (echoOf(reply, QStringLiteral("stat -n")))
        run(Row::StatN, reply);
    restartRow(reply);
    if (echoOf(reply, QStringLiteral("se -m?")))
        run(Row::SeMQuery, reply);
    if (echoOf(reply, QStringLiteral("se -m ALL_OCEANS")))
        run(Row::SeMAllOceans, reply);
    if (beginsWith(reply, QStringLiteral("tx"))) {
        if (containsText(reply, QStringLiteral("ERROR 250:")))
            run(Row::Tx, reply);
        else if (containsText(reply, QStringLiteral("ERROR")))
            runAlternate(Row::Tx, reply);
    }
}

void setReaderActsOnRestarts(bool on)
{
    g_readerActsOnRestarts = on;
}

bool readerActsOnRestarts()
{
    return g_readerActsOnRestarts;
}

void ActOnRestart(const QString& notice, const QStringList& sentAfter)
{
    run(Row::StartingApplicationProgram, notice);
    UnsentUploads::transceiverRestarted(sentAfter);
}

bool DispatchUnasked(const QString& text)
{
    const bool lesServices = lesServicesRow(text);
    const bool restart = restartRow(text);
    return lesServices || restart;
}

} // namespace ReplyDispatch
