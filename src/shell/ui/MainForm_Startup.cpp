// The start-up sequence of the program, run once before the window shows.
//
// Each step is a named entry of a table (StartupSequence): a step that fails
// is reported through the deferred boxes and only the steps that need what it
// provides are skipped, so one broken file never leaves the program running
// without its folders, its port or its first queries. The disclaimer does not
// block: the sequence stops there and goes on from the window's answer.
#include "shell/ui/MainForm.h"

#include "shell/WindowServices.h"

#include "config/ModLes_AvailableLes.h"
#include "config/ui/LesForms.h"
#include "safety/EgcSetup.h"
#include "safety/cENID.h"
#include "safety/ui/SafetyForms.h"
#include "shell/ConfigLock.h"
#include "config/ui/AntennaAndVesselData.h"
#include "config/ui/ConfigWindows.h"
#include "core/CConfiguration.h"
#include "core/Definitions.h"
#include "core/Definitions_Version.h"
#include "core/ErrorHandling.h"
#include "core/FileHandling.h"
#include "core/FileHandling_DataFolders.h"
#include "core/MessageQueue.h"
#include "core/UsefullRoutines.h"
#include "core/UsefullRoutines_OldInstallation.h"
#include "core/UsefullRoutines_Settings.h"
#include "core/ui/TrayIcon.h"
#include "link/CSession.h"
#include "link/Comm.h"
#include "link/LinkPort.h"
#include "link/LinkPump.h"
#include "link/LinkSessionHandlers.h"
#include "link/LinkState.h"
#include "link/LinkTimers.h"
#include "link/StatusReplies.h"
#include "link/TerminalMode.h"
#include "link/TransceiverIdentity.h"
#include "link/cInfoLog.h"
#include "link/ui/TerminalModeForm.h"
#include "messaging/AddressBook.h"
#include "messaging/IspTable.h"
#include "messaging/DefaultIsp.h"
#include "messaging/MessagingHandlers.h"
#include "safety/ui/AlarmWindows.h"
#include "views/ui/InboxNoticeWindows.h"
#include "views/ui/MessageForm.h"
#include "messaging/ui/AddressBookWindows.h"
#include "messaging/ui/EMailServicesForm.h"
#include "shell/ui/UnloadAllForms.h"
#include "shell/ui/VerifyConfigPasswordForm.h"
#include "messaging/cOutBox.h"
#include "platform/Files.h"
#include "platform/InstanceLock.h"
#include "platform/MessageBoxes.h"
#include "platform/SerialDevice.h"
#include "platform/SystemInfo.h"
#include "reporting/ui/ReportingWindows.h"
#include "shell/ui/ElectronicFormsWindow.h"
#include "remote/ui/RemoteConfigWindows.h"
#include "shell/Disclaimer.h"
#include "shell/MenuCommands.h"
#include "views/ui/Composer.h"
#include "views/ui/DefineSignatureForm.h"
#include "views/ui/EditorCommands.h"
#include "views/ui/FunctionKeyForm.h"
#include "views/ui/SendingForm.h"
#include "views/ui/VerifyTransmitPasswordForm.h"
#include "views/ui/MailboxViews.h"
#include "views/ui/ViewsHandlers.h"

#include <QPointer>
#include "shell/HotListCommandId.h"
#include "shell/ui/ASISForm.h"
#include "shell/ui/MainMenu.h"
#include "shell/ui/frmSplash.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QTimer>

#include <optional>

namespace {

MainForm::EndProcess g_endProcess;
QString g_lockPath;
std::unique_ptr<platform::InstanceLock> g_instanceLock;
std::unique_ptr<platform::DataFolderLock> g_dataFolderLock;
std::function<StartupSteps::DataPathPlaces()> g_dataPathPlaces;
std::optional<QStringList> g_arguments;

using Flow = StartupSequence::Flow;

// A step that runs and goes on.
StartupSequence::Step step(const char* name, std::function<void()> body, QStringList needs = {},
                           QStringList provides = {})
{
    return {QString::fromLatin1(name), std::move(needs), std::move(provides), [body = std::move(body)] {
                body();
                return Flow::Next;
            }};
}

const QString kDataFolder = QStringLiteral("data folder");
const QString kHotList = QStringLiteral("hot list");
const QString kFolderKeys = QStringLiteral("folder keys");
const QString kFolders = QStringLiteral("working folders");
const QString kPort = QStringLiteral("serial port");

// True when another instance of this user, or any instance on this data
// folder, holds its lock. The locks are kept until the process ends; a window
// of the same process started again (tests) keeps the locks it already has.
bool anotherInstanceRuns()
{
    if (!g_instanceLock) {
        const QString path = g_lockPath.isEmpty() ? platform::InstanceLock::defaultPath() : g_lockPath;
        auto lock = std::make_unique<platform::InstanceLock>(path);
        if (!lock->tryLock())
            return true;
        g_instanceLock = std::move(lock);
    }
    const QString folder = Module1::gConfiguration->DataPath;
    if (g_dataFolderLock && g_dataFolderLock->folder() == folder)
        return false;
    g_dataFolderLock.reset();
    auto folderLock = std::make_unique<platform::DataFolderLock>(folder);
    // A folder that cannot hold the lock file is left to the per-user lock;
    // the program reports what it cannot write there itself.
    const platform::DataFolderLock::Result result = folderLock->tryLock();
    if (result == platform::DataFolderLock::Result::InUse)
        return true;
    if (result == platform::DataFolderLock::Result::Locked)
        g_dataFolderLock = std::move(folderLock);
    return false;
}

QStringList programArguments()
{
    if (g_arguments)
        return *g_arguments;
    return QCoreApplication::arguments().mid(1);
}

} // namespace

// ---- Seams --------------------------------------------------------------------

void MainForm::setEndProcess(EndProcess endProcess)
{
    g_endProcess = std::move(endProcess);
}

void MainForm::endProcess(int code)
{
    if (g_endProcess) {
        g_endProcess(code);
        return;
    }
    // exit() ends every loop running now (the main loop and any box's), but
    // a loop that starts later forgets it: the main loop, when start-up
    // ended the process before it ran. The queued exit ends that one too.
    QCoreApplication::exit(code);
    QTimer::singleShot(0, qApp, [code] { QCoreApplication::exit(code); });
}

void MainForm::setInstanceLockPath(const QString& path)
{
    if (path != g_lockPath) {
        g_instanceLock.reset();
        g_dataFolderLock.reset();
    }
    g_lockPath = path;
}

void MainForm::setDataPathPlaces(std::function<StartupSteps::DataPathPlaces()> places)
{
    g_dataPathPlaces = std::move(places);
}

void MainForm::setArguments(const QStringList& arguments)
{
    g_arguments = arguments;
}

// ---- The sequence -------------------------------------------------------------

QString MainForm::GetDataPath()
{
    return StartupSteps::resolveDataPath(g_dataPathPlaces ? g_dataPathPlaces()
                                                          : StartupSteps::defaultDataPathPlaces());
}

void MainForm::Form_Load()
{
    if (m_startup)
        return;
    if (!SplashTimer) {
        SplashTimer = new QTimer(this);
        SplashTimer->setObjectName(QStringLiteral("SplashTimer"));
        SplashTimer->setSingleShot(true);
        SplashTimer->setInterval(1000);
        connect(SplashTimer, &QTimer::timeout, this, [] {
            if (frmSplash::isLoaded() && frmSplash::form()->isVisible())
                frmSplash::form()->hide();
        });
    }
    m_menu->setItemHandler(QStringLiteral("ExitMenu"), [this] { ExitMenu_Click(); });
    hookSessionEnd();
    m_startup = std::make_unique<StartupSequence>();
    m_startup->onFailure = [this](const QString& name, const StepFailure& failure) {
        reportStartupFailure(name, failure);
    };
    m_startup->onFinished = [this] {
        if (!m_unloaded)
            show();
    };
    buildStartupSteps(*m_startup);
    m_startup->run();
    // Told to end while a step's box was open: the unload waited for the step.
    if (m_endRequested)
        endSession();
}

void MainForm::clearUnsentOfLastRun()
{
    if (!m_unsentOfLastRun)
        return;
    m_unsentOfLastRun = false;
    // Inside the link's tick: a failure waits in the deferred queue. The
    // index is rewritten off the window's thread and put in place when done.
    OutBox::DeferredReports deferred;
    Module1::gOutBox->MarkUnsentOfLastRunPcCleared();
}

void MainForm::reportStartupFailure(const QString& /*step*/, const StepFailure& failure)
{
    Module1::QueueMessageBox(StartupSteps::loadErrorText(failure), StartupSteps::loadErrorTitle(failure), 3);
}

void MainForm::continueAfterDisclaimer(int outcome)
{
    // Refused: the close path has ended the process (or is ending it).
    if (outcome == int(ASISForm::Outcome::Refused) || m_unloaded)
        return;
    // Accepted after the process was told to end: no window opens.
    if (m_endRequested) {
        endSession();
        return;
    }
    show();
    if (m_startup)
        m_startup->resume();
    if (m_endRequested)
        endSession();
}

void MainForm::wireSubsystems()
{
    // The reply parsers, in this order: the session's, the send pipeline's.
    // The sent items follow the notices through the SentItems the window
    // installed.
    LinkSessionHandlers::registerHandlers();
    MessagingHandlers::registerHandlers();
    InboxNoticeWindows::wire(this);
    LesWindows::wire(this);
    SafetyWindows::wire(this);
    ConfigLock::setAction(ConfigEgcSetup, [] { Module1::RequestEgcSetup(); });
    ConfigLock::setAction(ConfigEnid, [] { Module1::RequestEnid(); });
    AntennaAndVesselData::wire(ConfigLock::setAction);
    ConfigWindows::wire(this, ConfigLock::setAction);
    ReportingWindows::wire(ConfigLock::setAction);
    ElectronicFormsWindow::wire(this);
    // A packet that ran may have stored a forms page: the Forms menu is built again.
    RemoteConfigWindows::wire(this, [] { Seam<ElectronicForms>::get().rebuildFormsMenu(); });

    FileHandling::setDefaultIspFileWriter([] {
        FileHandling::ReadDefaultIspData();
        return FileHandling::WriteIspFile();
    });
    registerWindow(QStringLiteral("ASISForm"),
                   [](bool load) -> QWidget* { return (load || ASISForm::isLoaded()) ? ASISForm::form() : nullptr; });
    registerWindow(QStringLiteral("TerminalModeForm"),
                   [](bool load) -> QWidget* { return TerminalModeForm::window(load); });
    // The address book's and the providers' windows, the configuration
    // password dialog; after the password the provider editor opens with its
    // list read from the file.
    AddressBookWindows::registerWindows();
    for (const auto& [name, unload] : AddressBookWindows::unloaders())
        Module1::setUnloader(name, unload);
    VerifyConfigPasswordForm::registerWindow();
    Module1::setUnloader(ConfigLock::kVerifyDialog, [] { VerifyConfigPasswordForm::unload(); });
    ConfigLock::action(ConfigEMailServices).afterPassword = [] { EMailServicesForm::LoadIspList(); };
    TerminalModeForm::installView(this);

    // The composer, the Send command (400, also the Send button and
    // Ctrl+Enter) and the send dialogs; the printing of report files.
    ViewsHandlers::registerHandlers();
    if (!findChild<Composer*>()) {
        QPointer<Composer> composer =
            Composer::attach(this, [this](int number) { m_commands.runCommand(HotListCommandId(number)); });
        m_commands.setHandler(MenuCommand::kSendMessage, [this, composer] {
            if (composer)
                composer->SendMessage_Click();
            m_hotList.add(MenuCommand::kSendMessage);
        });
    }
    // The composer answers View > "Distress Message Editor" (and the button
    // that triggers it) itself; the item needs a handler only so the menu
    // knows it can act. The distress editor counts nothing in the hot list.
    if (findChild<Composer*>())
        m_menu->setItemHandler(QStringLiteral("mnuViewDistressEditor"), [] {});
    MailboxViews::attach(this);
    for (const EditorCommands::Command& c : EditorCommands::commands(this))
        m_commands.setHandler(c.number, [this, n = c.number, run = c.run] { if (run()) m_hotList.add(n); });
    registerWindow(QStringLiteral("SendingForm"), [](bool load) -> QWidget* { return SendingForm::form(load); });
    registerWindow(QStringLiteral("VerifyTransmitPasswordForm"),
                   [](bool load) -> QWidget* { return VerifyTransmitPasswordForm::form(load); });
    Module1::setUnloader(QStringLiteral("SendingForm"), [] { SendingForm::unload(); });
    Module1::setUnloader(QStringLiteral("VerifyTransmitPasswordForm"), [] { VerifyTransmitPasswordForm::unload(); });
    Module1::setUnloader(QStringLiteral("DefineSignatureForm"), [] { DefineSignatureForm::unload(); });
    Module1::setUnloader(QStringLiteral("FunctionKeyForm"), [] { FunctionKeyForm::unload(); });
    for (const auto& [name, unload] : AlarmWindows::unloaders())
        Module1::setUnloader(name, unload);
    // The message viewer and the new-message notice.
    MessageViewerWindows::wire(this);
    for (const auto& [name, unload] : MessageViewerWindows::unloaders())
        Module1::setUnloader(name, unload);

    // The serial line's events reach the window's communication handler.
    LinkPort::device().onEvent = [this](int event) { MSComm1_OnComm(event); };
    // The windows and reply parsers are there now: the commands that need
    // them can be offered.
    m_menu->refreshAvailability();
}

void MainForm::buildStartupSteps(StartupSequence& s)
{
    s.add(step("version", [] { Definitions::SetVersionFromResource(); }));
    s.add(step(
        "data folder", [] { Module1::gConfiguration->DataPath = GetDataPath(); }, {}, {kDataFolder}));
    s.add({QStringLiteral("single instance"), {}, {}, [this] {
               if (!anotherInstanceRuns())
                   return Flow::Next;
               // Shown at once: no queue or timer exists yet, and the
               // running instance is left alone.
               m_anotherInstance = true;
               platform::msgBox(QStringLiteral("Kestrova instance already running."), platform::MbOkOnly,
                                QStringLiteral("Info"));
               endProcess(0);
               return Flow::Stop;
           }});
    s.add(step("settings", [] { FileHandling::ReadIniFile(); }, {kDataFolder}));
    s.add({QStringLiteral("disclaimer"), {}, {}, [this] {
               if (!Disclaimer::acceptanceNeeded())
                   return Flow::Next;
               ASISForm* form = ASISForm::form();
               form->LoadText();
               hide();
               form->onFinished = [this](ASISForm::Outcome outcome) { continueAfterDisclaimer(int(outcome)); };
               form->unloadMainWindow = [this] { return requestUnload(); };
               form->showDisclaimer();
               return Flow::Suspend;
           }});
    s.add(step("wiring", [this] { wireSubsystems(); }));
    s.add(step("timers", [this] { EnableTimers(); }));
    s.add(step("splash", [] {
        frmSplash* splash = frmSplash::form();
        splash->showSplash();
        splash->repaint();
    }));
    s.add(step(
        "hot list",
        [this] {
            m_hotList.FilePath(UsefullRoutines::AddBackslash(Module1::gConfiguration->DataPath) + cHotList::kFileName);
        },
        {kDataFolder}, {kHotList}));
    s.add(step("queues", [] {
        // Texts queued by the steps before (a settings file that could not be
        // read) stay in the queue.
        Module1::gErrorQueue.get();
        Module1::gInfoLog.get();
        cmdStatus::gPcAdvicePending = true;
        UsefullRoutines::SetResourceBase(0);
    }));
    s.add(step(
        "marker",
        [this] {
            const StartupSteps::MarkerOutcome outcome =
                StartupSteps::takeStartupMarker(Module1::gConfiguration->DataPath);
            m_markerTaken = true;
            if (outcome == StartupSteps::MarkerOutcome::UncleanExit)
                Module1::QueueMessageBox(StartupSteps::kUncleanExitText, QStringLiteral("Info"), 0);
        },
        {kDataFolder}));
    s.add(step("closing down", [] { Module1::gClosingDown = false; }));
    s.add(step("window hook", [this] { SubclassWindow(); }));
    s.add(step("providers", [this] {
        const bool read = FileHandling::ReadIspFile();
        Module1::ApplyDefaultIspLes();
        Module1::ApplyDefaultIspAddressFields();
        if (!read)
            throw StepFailure {ErrorHandling::ErrPathFileAccess,
                               ErrorHandling::errorDescription(ErrorHandling::ErrPathFileAccess)};
    }));
    s.add(step("placement", [this] { RestoreFormPosition(Definitions::gProductName, this); }));
    s.add(step("view", [this] { MessageLogShown = EditorView; }));
    s.add(step("identity", [] { Module1::ResetKnownMobileIdentity(); }));
    s.add(step("forms menu", [this] {
        if (!Seam<ElectronicForms>::isInstalled())
            return;
        Seam<ElectronicForms>::get().rebuildFormsMenu();
        // The menu lists each form it found as a shown and enabled entry.
        int forms = 0;
        for (int i = 0; i < HotListCommands::kFormsEntryCount; ++i)
            if (const QAction* entry = m_menu->formEntry(i); entry && entry->isVisible() && entry->isEnabled())
                ++forms;
        if (forms > 0)
            Seam<ElectronicForms>::get().startServer();
    }));
    s.add(step("disconnected", [] { Module1::OnMobileDisconnected(); }));
    s.add(step("hot list load", [this] { m_hotList.Load(); }, {kHotList}));
    s.add(step("tray icon", [] { Module1::gTrayIconShown = false; }));
    s.add(step("conditions", [this] { CheckStartUpConditions(); }));
    // The take-over reads the settings file again itself when it converted
    // the one in use.
    s.add(step("take-over", [] { UsefullRoutines::ImportOldInstallation(); }));
    s.add(step("command queue", [] { Module1::gCommandQueue.clear(); }));
    s.add(step("caption", [this] { setWindowTitle(QStringLiteral("Dravelund Kestrova ")); }));
    s.add(step("link idle", [] {
        Module1::gLinkState = Module1::LinkIdle;
        LinkPump::reset();
    }));
    s.add(step("distress button", [this] { UpdateDistressEditorButton(); }));
    s.add(step("initial values", [] {
        Module1::gTerminalModeActive = false;
        Module1::gSetPcTimeMode = 0;
    }));
    s.add(step("vocabularies", [] { Definitions::initVocabularies(); }));
    s.add(step("grid widths", [] { FileHandling::migrateGridWidthFile(); }, {kDataFolder}));
    s.add(step("function keys", [this] {
        Seam<MailboxServices>::get().updateFunctionKeyMenu();
    }));
    s.add(step("in-harbour button", [this] {
        placeStatusFrames(FileHandling::GetIniValue(QStringLiteral("[InHarbourButton]")) == QLatin1String("1"));
    }));
    s.add(step(
        "communication log",
        [] {
            const QString log = platform::dataFile(Module1::gConfiguration->DataPath, QStringLiteral("CommLog.txt"));
            if (QFile::exists(log))
                QFile::remove(log);
        },
        {kDataFolder}));
    s.add(step("logging", [this] {
        const bool on = StartupSteps::commLoggingWanted(FileHandling::GetIniValue(QStringLiteral("[Logging]")),
                                                        programArguments());
        if (QAction* item = m_menu->action(QStringLiteral("mnuLogging")))
            item->setChecked(on);
        Module1::gCommLogging = on;
    }));
    s.add(step(
        "folder keys", [] { FileHandling::readFolderKeys(); }, {}, {kFolderKeys}));
    s.add(step("forms folder", [this] {
        Module1::gElectronicFormsAvailable = FileHandling::CheckDirExists(StartupSteps::electronicFormsFolder());
        if (QAction* forms = m_menu->action(QStringLiteral("mnuForms"))) {
            forms->setEnabled(Module1::gElectronicFormsAvailable);
            forms->setVisible(Module1::gElectronicFormsAvailable);
        }
    }));
    s.add(step(
        "data files", [] { FileHandling::CheckDataFilesAndFolders(); }, {kDataFolder, kFolderKeys}, {kFolders}));
    // The search for the sent items an earlier run left unsent begins as
    // soon as their folder is known and goes on off the window's thread
    // while the steps up to the port's opening run; it reads the index only
    // as it stands now, before this run can send anything.
    s.add(step(
        "unsent search", [] { Module1::gOutBox->StartFindUnsentOfLastRun(); }, {kFolders}));
    s.add(step("event timer", [this] { EventTimer->start(); }));
    s.add(step("PC clock", [] { StartupSteps::applyPcTimeSetting(); }));
    s.add(step("address book", [] { AddressBook::ReadAddressBookFile(); }, {kFolders}));
    s.add(step("preferred ocean", [this] {
        const QString item =
            StartupSteps::preferredOceanItem(FileHandling::GetIniValue(QStringLiteral("[Preferred Ocean]")));
        if (QAction* action = m_menu->action(item))
            action->setChecked(true);
    }));
    s.add(step("default LES", [] {
        const char* keys[] = {"[Default LES West]", "[Default LES East]", "[Default LES Pacific]",
                              "[Default LES Indian]"};
        for (OceanRegion ocean = 0; ocean < Definitions::kOceanCount; ++ocean)
            Module1::gConfiguration->SetDefaultLes(ocean, FileHandling::GetIniValue(QString::fromLatin1(keys[ocean])));
    }));
    s.add(step("LES lists", [] { ModLes::LoadAvailableLESs(); }, {kDataFolder}));
    s.add(step(
        "serial port",
        [] {
            const quint8 port = Comm::GetComPortSetting();
            const QString settings = Comm::GetComSettings();
            Comm::OpenComPort(port, settings);
            FileHandling::SetIniValue(QStringLiteral("[COM port]"), QString::number(port), false);
            FileHandling::SetIniValue(QStringLiteral("[COM Settings]"), settings, false);
        },
        {}, {kPort}));
    s.add(step(
        "unsent sent items",
        [this] {
            // The search begun above is only collected here, and not waited
            // for when a large index still keeps it busy: the mark then
            // starts once its result is in. The rewrite that marks them
            // starts once the first command is on the line and runs off the
            // window's thread, so a large index never holds back the first
            // query nor the window. Every other change of the index through
            // the sent items waits for that mark.
            const int found = Module1::gOutBox->FindUnsentOfLastRun(false);
            m_unsentOfLastRun = found != 0;
            // When there are any, the port is closed to drop what the
            // transceiver may still hold of those sends; when that is not
            // known yet, all the same: nothing of this run has been sent on
            // it. It is opened again at once: left closed, the first queries
            // below would wait ten seconds for the reconnection and could be
            // lost on the way.
            platform::SerialDevice& device = LinkPort::device();
            if (m_unsentOfLastRun && device.isOpen()) {
                device.close();
                Comm::OpenComPort(Comm::GetComPortSetting(), Comm::GetComSettings());
            }
        },
        {kFolders, kPort}));
    s.add(step("first queries", [] { StartupSteps::queueStartupQueries(); }));
    s.add(step("status poll", [] {
        if (Module1::gSession->MesConnected())
            Module1::QueueStatusPoll();
    }));
    s.add(step("compact mode", [this] {
        SetCompactMode(FileHandling::GetIniValue(QStringLiteral("[Compact Mode]")) == QLatin1String("1"), true);
        const platform::SystemInfo& screen = platform::systemInfo();
        if (screen.screenHeightPx() < 600) {
            SetCompactMode(true, true);
            if (QAction* item = m_menu->action(QStringLiteral("mnuCompactMode")))
                item->setEnabled(false);
        }
    }));
    // The splash stays up one more second while the program already runs.
    s.add(step("splash end", [this] {
        if (frmSplash::isLoaded() && frmSplash::form()->isVisible())
            SplashTimer->start();
    }));
}

// ---- Environment checks and placement -------------------------------------------

void MainForm::CheckStartUpConditions()
{
    const OSVERSIONINFOEX version = UsefullRoutines::GetOsVersionInfo();
    Module1::gOsMajorVersion = quint16(version.dwMajorVersion);
    Module1::gOsSuiteMask = version.wSuiteMask;
    const platform::SystemInfo& screen = platform::systemInfo();
    const QStringList warnings = StartupSteps::startUpConditionWarnings(
        version, screen.screenWidthPx(), screen.screenHeightPx(), UsefullRoutines::GetColorDepth());
    for (const QString& text : warnings)
        Module1::QueueMessageBox(text, QStringLiteral("Info"), 0);
}

void MainForm::RestoreFormPosition(const QString& appName, QWidget* window)
{
    if (!window)
        return;
    if (window == this)
        m_placementRestored = true;
    const QString section = window->objectName();
    auto setting = [&](const char* key, const QString& fallback) {
        return UsefullRoutines::GetSettingEx(appName, section, QString::fromLatin1(key), fallback).trimmed();
    };
    auto number = [](const QString& text, int* value) {
        bool ok = false;
        const double v = text.toDouble(&ok);
        if (!ok || v < -2147483648.0 || v > 2147483647.0)
            return false;
        *value = int(v);
        return true;
    };
    int height = 0;
    if (number(setting("Height", QStringLiteral("-1")), &height) && height == -1) {
        SetDefaultWindowSize();
        return;
    }
    const Qt::WindowStates noted = window->windowState();
    if (noted & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
        window->setWindowState(Qt::WindowNoState);

    const QRect frame = window->frameGeometry();
    const QSize frameExtra = frame.size() - window->geometry().size();
    int left = 0;
    int top = 0;
    int width = 0;
    int notedState = (noted & Qt::WindowMinimized) ? 1 : (noted & Qt::WindowMaximized) ? 2 : 0;
    int state = 0;
    const bool ok = number(setting("Left", QString::number(twipsX(frame.x()))), &left)
                    && number(setting("Top", QString::number(twipsY(frame.y()))), &top)
                    && number(setting("Width", QString::number(twipsX(frame.width()))), &width)
                    && number(setting("Height", QString::number(twipsY(frame.height()))), &height)
                    && number(setting("WindowState", QString::number(notedState)), &state);
    if (!ok || width <= 0 || height <= 0 || state < 0 || state > 2) {
        SetDefaultWindowSize();
        return;
    }
    window->move(pxX(left), pxY(top));
    window->resize(qMax(1, pxX(width) - frameExtra.width()), qMax(1, pxY(height) - frameExtra.height()));
    window->setWindowState(state == 1 ? Qt::WindowMinimized : state == 2 ? Qt::WindowMaximized : Qt::WindowNoState);
}
