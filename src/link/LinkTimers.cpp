#include "link/LinkTimers.h"

#include "core/Definitions.h"
#include "core/FileHandling.h"
#include "core/FileHandling_DataFolders.h"
#include "core/Windows.h"
#include "core/MessageQueue.h"
#include "core/UsefullRoutines.h"
#include "core/UsefullRoutines_Settings.h"
#include "link/Comm.h"
#include "link/CSession.h"
#include "link/LinkPort.h"
#include "link/LinkState.h"
#include "link/LinkView.h"
#include "link/TerminalMode.h"
#include "link/StatusReplies.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/SerialDevice.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

#include <optional>

namespace Module1 {
bool gLowDiskWarningShown = false;
bool gMenuUpdateBusy = false;
} // namespace Module1

namespace LinkTimers {
namespace {

std::optional<qint64> g_messageDeadline;
std::optional<qint64> g_egcDeadline;
int g_lastCommEvent = 0;
int g_timer2Stars = 0;
int g_gpsStars = 0;

const QString kErrorLog = QStringLiteral("ErrorLog.txt");
const QString kRebootAdvice = QStringLiteral(" If this error continues, you may need to reboot the computer.");

bool terminalWindowVisible()
{
    return windows().isVisible(QStringLiteral("TerminalModeForm"));
}

// "<prefix>" with one more star per tick, starting again after five.
QString heartbeat(const QString& prefix, int& stars)
{
    stars = (stars + 1) % 6;
    return prefix + QString(stars, QLatin1Char('*'));
}

void setDebugLabel(const QString& label, const QString& text)
{
    linkView().setDebugLabel(label, text);
}

qint64 monotonicNow()
{
    return platform::clock().monotonicMs();
}

// The name of the file system that holds `path` (its mount point), as the
// drive of the warning.
QString driveName(const QString& path)
{
    QFileInfo info(platform::normalizeSeparators(path));
    QDir dir(info.absoluteFilePath());
    while (!dir.exists() && !dir.isRoot()) {
        if (!dir.cdUp())
            break;
    }
    return QStorageInfo(dir).rootPath();
}

// The leading number of a setting text, as the settings were always read.
double leadingNumber(const QString& text)
{
    const QString t = text.trimmed();
    qsizetype end = 0;
    while (end < t.size() && (t[end].isDigit() || (end == 0 && (t[end] == QLatin1Char('-') || t[end] == QLatin1Char('+')))
                              || t[end] == QLatin1Char('.')))
        ++end;
    bool ok = false;
    const double value = t.left(end).toDouble(&ok);
    return ok ? value : 0.0;
}

void reopenPort()
{
    Comm::OpenComPort(Comm::GetComPortSetting(), Comm::GetComSettings());
}

void queueAtEnd(const QString& line)
{
    Module1::QueueCommand(line, true, false);
}

void clearLastEgcSeen()
{
    // The new transceiver's EGC files count as unseen; written with the next save.
    FileHandling::SetIniValue(QStringLiteral("[LastEgcNumber]"), QString(), false);
    FileHandling::SetIniValue(QStringLiteral("[LastEgcDate]"), QString(), false);
}

void onIdentityChanged()
{
    CSession& s = *Module1::gSession;
    if (!Module1::gMenuUpdateBusy) {
        Module1::gMenuUpdateBusy = true;
        linkView().updateMenu(s.MesConnected());
        Module1::gMenuUpdateBusy = false;
    }
    MobileIdentity& known = Module1::gKnownMobileIdentity;
    known.MobileNumber = s.MobileNumber();
    known.MobileType = s.MobileType();
    known.PCBNumber = s.PCBNumber();
    known.ProductModel = s.ProductModel();
    known.ProductType = s.ProductType();
    known.SwVerStr = s.SwVerStr();
    clearLastEgcSeen();
    // Transceivers with a distress function: read the generator's settings.
    if (s.SolasType() > 0 && s.SolasType() != 1) {
        if (s.ProductModel() != 1 && s.ProductModel() != 6)
            queueAtEnd(QStringLiteral("se -g"));
        if (s.ProductType() == 4)
            queueAtEnd(QStringLiteral("se -m ALL_OCEANS"));
    }
}

void showPendingDistressModeForm()
{
    const QString form = kDistressModeForm;
    const bool visible = windows().isVisible(form);
    if (Module1::gShowDistressModeForm) {
        if (!visible)
            windows().showThen(form, [] { Module1::gShowDistressModeForm = false; });
    } else if (visible) {
        windows().close(form);
    }
}

void checkFreeSpace()
{
    const QString egcDir = Module1::gEgcDir;
    if (egcDir.isEmpty())
        return; // no EGC folder known to this program yet
    const qint64 freeKB = UsefullRoutines::GetFreeDiskSpaceKB(egcDir);
    if (freeKB < 0) {
        Module1::QueueMessageBox(
            QStringLiteral("EGC Directory invalid. Please set EGC Directory in 'Options->Routing'"),
            QStringLiteral("Info"));
        return;
    }
    const QString section = QStringLiteral("General");
    const QString key = QStringLiteral("LowDiskSpaceLimit");
    double limit = leadingNumber(
        UsefullRoutines::GetSettingEx(Definitions::gProductName, section, key, QStringLiteral("500")));
    if (limit < 10) {
        UsefullRoutines::SaveSettingEx(Definitions::gProductName, section, key, QStringLiteral("500"));
        limit = 500;
    }
    if (static_cast<double>(freeKB) >= limit || Module1::gLowDiskWarningShown)
        return;
    const QString drive = driveName(egcDir);
    const QStringList lines {
        QStringLiteral("Warning, Low disk space (") + QString::number(freeKB) + QStringLiteral(" kBytes) on drive '")
            + drive + QStringLiteral("'."),
        QStringLiteral("In case more disk space is not retrieved, "),
        QStringLiteral("attempts to receive new messages could fail and Kestrova"),
        QStringLiteral("could start behaving abnormally."),
        QString(),
        QStringLiteral("Please do one or more of the following things."),
        QStringLiteral("* Use another drive or partition to save EGC's and messages"),
        QStringLiteral("* Use Windows Disk Clean Up (Windows 98, 2000, XP)"),
        QStringLiteral("* Empty the Windows Recycle Bin."),
        QStringLiteral("* Manually delete unused files on drive '") + drive + QStringLiteral("'."),
        QStringLiteral("* Manually delete Commlog.txt, Errorlog.txt and Remotelog.txt from drive '") + drive
            + QStringLiteral("'."),
        QStringLiteral("* Manually delete unused EGC's or messages from Kestrova."),
    };
    Module1::QueueMessageBox(lines.join(QLatin1String("\r\n")), QStringLiteral("Info"));
    Module1::gLowDiskWarningShown = true;
}

// "Adjust PC time ?" while the setting says ask. The PC clock would be set
// from the transceiver's GPS time, so the question waits until a status
// reply has brought one. It never comes up under or over another modal box
// (the start-up notices, the disclaimer): a key meant for that one would
// answer it.
bool pcTimeQuestionDue()
{
    if (Module1::gSetPcTimeMode != 0)
        return false;
    if (!Module1::gSession->MesConnected() || Module1::gSession->strGPSTime().isEmpty())
        return false;
    return !windows().isVisible(QStringLiteral("ASISForm")) && !windows().modalShown();
}

} // namespace

void reset()
{
    g_messageDeadline.reset();
    g_egcDeadline.reset();
    g_lastCommEvent = 0;
    g_timer2Stars = 0;
    g_gpsStars = 0;
    Module1::gLowDiskWarningShown = false;
    Module1::gMenuUpdateBusy = false;
}

void StartMessageWatchdog()
{
    g_messageDeadline = monotonicNow() + kWatchdogMs;
}

void StopMessageWatchdog()
{
    g_messageDeadline.reset();
}

bool IsMessageWatchdogRunning()
{
    return g_messageDeadline.has_value();
}

void StartEgcWatchdog()
{
    g_egcDeadline = monotonicNow() + kWatchdogMs;
}

void StopEgcWatchdog()
{
    g_egcDeadline.reset();
}

bool IsEgcWatchdogRunning()
{
    return g_egcDeadline.has_value();
}

void CheckWatchdogs()
{
    const qint64 now = monotonicNow();
    if (g_messageDeadline && now >= *g_messageDeadline)
        MessageTimer_Timer();
    if (g_egcDeadline && now >= *g_egcDeadline)
        EGCTimer_Timer();
}

// A transfer is taken as ended 60 s after it was opened, however far it got;
// the next status poll may open a new one.
void MessageTimer_Timer()
{
    Module1::gSession->setProcessingMsgs(false);
    StopMessageWatchdog();
}

void EGCTimer_Timer()
{
    Module1::gSession->setProcessingEgcs(false);
    StopEgcWatchdog();
}

void Timer2_Timer()
{
    if (Module1::gDebugMode)
        setDebugLabel(QStringLiteral("Label11"), heartbeat(QStringLiteral("T2: "), g_timer2Stars));
    Module1::QueueCommand(QStringLiteral("st -l"), false, false);
    if (Module1::gSession->MesConnected() && !terminalWindowVisible())
        Module1::QueueStatusPoll();
    else
        reopenPort(); // a lost transceiver is looked for again every 10 s
}

void Timer_60S_Timer()
{
    if (Module1::gSession->MesConnected() && !terminalWindowVisible()) {
        if (Module1::gDebugMode)
            setDebugLabel(QStringLiteral("Label13"), heartbeat(QStringLiteral("GPS: "), g_gpsStars));
        if (!Module1::IsCommandQueued(QStringLiteral("se -p"))) {
            queueAtEnd(QStringLiteral("se -p"));
            // The pump keeps this background query's answer out of the terminal window.
            TerminalMode::SetWindowTag(TerminalMode::kCheckGpsTag);
        }
    }
    checkFreeSpace();
}

void EventTimer_Timer()
{
    if (Module1::gSession->IdentityChanged(Module1::gKnownMobileIdentity))
        onIdentityChanged();
    if (pcTimeQuestionDue())
        windows().show(QStringLiteral("SetTimeForm"));
    showPendingDistressModeForm();
    CheckWatchdogs();
}

void NoteCommEvent(int event)
{
    g_lastCommEvent = event;
}

int LastCommEvent()
{
    return g_lastCommEvent;
}

} // namespace LinkTimers

namespace Module1 {

namespace {

// `keepLastReadings`: the mobile number and position the transceiver last
// reported stay shown.
void goDisconnected(bool keepLastReadings)
{
    LinkView& view = linkView();
    if (keepLastReadings)
        gSession->ResetKeepingLastReadings();
    else
        gSession->Reset();
    view.updateMenu(false);
    gTransceiverSerialNo.clear();
    view.resetPrinterSetup();
    view.showDisconnectedStatus();
    gShowDistressModeForm = false;
    gMenuUpdateBusy = false;
    if (windows().isVisible(LinkTimers::kDistressModeForm)) {
        gSession->setInDistressTestMode(false);
        windows().click(LinkTimers::kDistressModeForm, QStringLiteral("CancelButton"));
    }
    // An upload whose size check still waits in the queue keeps its record:
    // the check is owed before its send line goes, or a file the transceiver
    // never kept whole would be sent.
    QList<PendingUpload> checksOwed;
    for (const PendingUpload& p : gPendingUploads) {
        if (IsCommandQueued(QStringLiteral("ls ") + p.fileName))
            checksOwed << p;
    }
    const bool forgotten = ClearPendingUploads();
    for (const PendingUpload& p : checksOwed)
        AddPendingUpload(p.fileName, p.length);
    if (forgotten)
        QueueMessageBox(QStringLiteral("The PC has lost connection to the mobile. "
                                       "Due to this the message might not have been sent."),
                        QStringLiteral("Info"));
    gLinkState = LinkIdle;
}

} // namespace

bool HandleCommEvent()
{
    // An event is acted on once: a later port error or notice reply must not
    // replay an old loss of carrier.
    const int event = LinkTimers::g_lastCommEvent;
    LinkTimers::g_lastCommEvent = 0;
    if (!gSession->MesConnected())
        return true;
    auto logError = [](const QString& text) { AppendToLogFile(text, LinkTimers::kErrorLog, true); };
    switch (event) {
    case 1002:
        logError(QStringLiteral("CTS Timeout.") + LinkTimers::kRebootAdvice);
        break;
    case 1003:
        logError(QStringLiteral("DSR Timeout.") + LinkTimers::kRebootAdvice);
        break;
    case platform::CommEventFrame:
        logError(QStringLiteral("Framing Error.") + LinkTimers::kRebootAdvice);
        break;
    case platform::CommEventOverrun:
        logError(QStringLiteral("Data Lost.") + LinkTimers::kRebootAdvice);
        break;
    case 1007:
        logError(QStringLiteral("CD (RLSD) Timeout.") + LinkTimers::kRebootAdvice);
        break;
    case platform::CommEventRxOver:
        logError(QStringLiteral("Receive buffer overflow.") + LinkTimers::kRebootAdvice);
        break;
    case platform::CommEventRxParity:
        logError(QStringLiteral("Parity Error.") + LinkTimers::kRebootAdvice);
        break;
    case platform::CommEvSend:
        logError(QStringLiteral("Transmit buffer Threshold event!."));
        break;
    case platform::CommEvDsr:
        logError(QStringLiteral("Change in the DSR line.") + LinkTimers::kRebootAdvice);
        break;
    case platform::CommEvCd:
        if (LinkPort::device().carrierDetect())
            QueueStatusPoll();
        else
            goDisconnected(false);
        break;
    default:
        break;
    }
    // Only a reply that ends at a prompt marks the transceiver connected.
    return true;
}

// The first loss after the transceiver answered may be no more than a pause
// (a busy transceiver, a pause inside a reply): the link counts as lost, but
// the mobile number and the position it last reported stay shown while the
// link recovers. A loss while the link is already lost (the transceiver did
// not come back) clears them, as a lost carrier does at once.
void OnMobileDisconnected()
{
    goDisconnected(gSession->MesConnected());
}

void ClosePortAndTrayIcons()
{
    platform::SerialDevice& port = LinkPort::device();
    if (port.isOpen())
        port.close();
    gSession->setMesConnected(false);
    linkView().removeTrayIcons();
}

bool IsTransferIdle()
{
    return !gSession->ProcessingEgcs() && !gSession->ProcessingMsgs();
}

} // namespace Module1
