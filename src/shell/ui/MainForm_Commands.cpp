// The menu commands of the transceiver, configuration, LES, password, settings
// and help menus, and the configuration lock in front of the configuration
// dialogs.
//
// Every numbered command records its use in the hot list, whatever else it
// did (also when it refused for want of a connection or only asked for the
// password); setting the local time is the one exception. Dialogs are shown
// without waiting for them; a command that needs the transceiver's answer
// first shows the busy box and leaves the rest to the reply side.
#include "shell/ui/MainForm.h"

#include "core/FileHandling.h"
#include "core/ui/WaitForm.h"
#include "link/CSession.h"
#include "link/LinkState.h"
#include "link/OperatorRequests.h"
#include "link/ReplyDispatch.h"
#include "link/StatusReplies.h"
#include "core/Windows.h"
#include "link/LinkServices.h"
#include "link/LinkView.h"
#include "link/TerminalMode.h"
#include "link/ui/CommSettingsForm.h"
#include "safety/LandMobileDistress.h"
#include "shell/ConfigLock.h"
#include "shell/MenuCommands.h"
#include "shell/MenuLesLists.h"
#include "shell/PreferredOcean.h"
#include "shell/ui/AboutQuorin.h"
#include "shell/ui/MainMenu.h"
#include "shell/ui/SystemSummaryBox.h"

#include <QAction>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

bool connected()
{
    return Module1::gSession->MesConnected();
}

// Shows the busy box; a null caption leaves the caption of the last request.
void showWaitForm(const QString& caption = QString())
{
    WaitForm* box = WaitForm::form();
    if (!caption.isNull())
        box->setWindowTitle(caption);
    box->show();
}

// A window of another subsystem, shown without waiting when it is
// registered; nothing happens while it is not.
void showWindow(const QString& name)
{
    windows().show(name);
}

// The lists of the alert LES of the four ocean regions in Option112Form.
const QStringList kRegionCombos {QStringLiteral("AORWCombo"), QStringLiteral("AORECombo"), QStringLiteral("PORCombo"),
                                 QStringLiteral("IORCombo")};

// Land-mobile transceivers (mobile types 1 and 4) have a distress generator
// the program reads and sets; the others only get the notice window.
bool landMobileDistressGenerator()
{
    const qint16 type = Module1::gSession->MobileType();
    return type == 1 || type == 4;
}

// A DNID programming window opens set to start immediately, the start time
// unused. Done before the configuration lock, so the window is ready whichever
// way the password goes.
void prepareDnidProgramForm(const QString& form)
{
    windows().setControlChecked(form, QStringLiteral("StartCheck"), true);
    windows().setControlEnabled(form, QStringLiteral("StartHour"), false);
    windows().setControlEnabled(form, QStringLiteral("StartMinute"), false);
}

} // namespace

void MainForm::registerMenuCommands()
{
    // Terminal mode is the shell's own guarded action; without a password the
    // busy box stands until the terminal window comes up.
    ConfigLock::Action& terminal = ConfigLock::action(ConfigTerminalMode);
    terminal.direct = [] {
        showWaitForm();
        Module1::EnterTerminalMode();
    };
    terminal.afterPassword = [] { Module1::EnterTerminalMode(); };
    // Without a password the provider window is shown as it is; the messaging
    // subsystem plugs in its list loader for after the password.
    ConfigLock::Action& mail = ConfigLock::action(ConfigEMailServices);
    if (!mail.direct)
        mail.direct = [] { showWindow(QStringLiteral("EMailServicesForm")); };

    // The hot list counts a command here, once it has run, whatever it did.
    const auto on = [this](HotListCommandId number, void (MainForm::*handler)()) {
        m_commands.setHandler(number, [this, number, handler] {
            (this->*handler)();
            m_hotList.add(number);
        });
    };
    on(MenuCommand::kVesselData, &MainForm::mnuVesselData_Click);
    on(MenuCommand::kDistressGenerator, &MainForm::DistressGeneratorMenu_Click);
    on(MenuCommand::kLatestDistress, &MainForm::mnuLatestDistress_Click);
    on(MenuCommand::kDistressTestMode, &MainForm::DistressTestModeMenu_Click);
    on(MenuCommand::kTestSound, &MainForm::mnuTestSound_Click);
    on(MenuCommand::kPositionInfo, &MainForm::PositionInfoMenu_Click);
    on(MenuCommand::kLoginEast, &MainForm::LoginEastMenu_Click);
    on(MenuCommand::kLoginPacific, &MainForm::LoginPacificMenu_Click);
    on(MenuCommand::kLoginIndian, &MainForm::LoginIndianMenu_Click);
    on(MenuCommand::kLoginWest, &MainForm::LoginWestMenu_Click);
    on(MenuCommand::kLogout, &MainForm::LogoutMenu_Click);
    on(MenuCommand::kScan, &MainForm::ScanMenu_Click);
    on(MenuCommand::kSetDefaultLes, &MainForm::SetDefaultLESMenu_Click);
    on(MenuCommand::kSetDefaultIsp, &MainForm::SetDefaultISPMenu_Click);
    on(MenuCommand::kPreferredEast, &MainForm::PreferredEastMenu_Click);
    on(MenuCommand::kPreferredPacific, &MainForm::PreferredPacificMenu_Click);
    on(MenuCommand::kPreferredIndian, &MainForm::PreferredIndianMenu_Click);
    on(MenuCommand::kPreferredWest, &MainForm::PreferredWestMenu_Click);
    on(MenuCommand::kPreferredNone, &MainForm::PreferredNoneMenu_Click);
    on(MenuCommand::kTransceiverStatus, &MainForm::TransceiverStatusMenu_Click);
    on(MenuCommand::kGpsStatus, &MainForm::GPSStatusMenu_Click);
    on(MenuCommand::kLinkTest, &MainForm::LinktestMenu_Click);
    on(MenuCommand::kSettings, &MainForm::mnuSettings_Click);
    on(MenuCommand::kEgcSetup, &MainForm::ConfigEGCMenu_Click);
    on(MenuCommand::kRouting, &MainForm::RoutingMenu_Click);
    on(MenuCommand::kPuSettings, &MainForm::DNID_Click);
    on(MenuCommand::kAdsSettings, &MainForm::DNIDADSPositionReporting_Click);
    on(MenuCommand::kMessageReporting, &MainForm::Message_Click);
    on(MenuCommand::kDnids, &MainForm::DNIDMenu_Click);
    on(MenuCommand::kEnid, &MainForm::ENIDMenu_Click);
    on(MenuCommand::kLandMobileAlertSetting, &MainForm::LMAlertSetting_Click);
    on(MenuCommand::kTransmitPassword, &MainForm::TransmitPasswordMenu_Click);
    on(MenuCommand::kConfigPassword, &MainForm::ConfigPasswordMenu_Click);
    on(MenuCommand::kRemoteConfigPassword, &MainForm::mnuRemoteConfigPassword_Click);
    on(MenuCommand::kTerminalMode, &MainForm::TerminalModeMenu_Click);
    on(MenuCommand::kLesConfig, &MainForm::LESMenu_Click);
    on(MenuCommand::kEMailServices, &MainForm::EMailServicesMenu_Click);
    on(MenuCommand::kMobileNumber, &MainForm::mobileNoMenu_Click);
    on(MenuCommand::kAntennaQ701AB, &MainForm::ZRQ701ABFMenu_Click);
    on(MenuCommand::kAntennaQ702L, &MainForm::ZRQ702LMenu_Click);
    on(MenuCommand::kAntennaQ705AB, &MainForm::ZRQ705ABMenu_Click);
    on(MenuCommand::kAntennaQ705LM, &MainForm::ZRQ705LMMenu_Click);
    // Setting the local time counts only a query that can be answered now.
    m_commands.setHandler(MenuCommand::kSetLocalTime, [this] { SetLocalTime_Click(); });
    on(MenuCommand::kCommSettings, &MainForm::CommSettings_Click);
    on(MenuCommand::kAbout, &MainForm::aboutquorinmenu_Click);
    on(MenuCommand::kSystemInfo, &MainForm::SystemInfoMenu_Click);
    on(MenuCommand::kLogging, &MainForm::mnuLogging_Click);
    m_commands.setHandler(MenuCommand::kContacts, [this] {
        ShowAddressPicker(QStringLiteral("TO"));
        m_hotList.add(MenuCommand::kContacts);
    });
    registerCommandConditions();
}

// A command that shows another subsystem's window, or waits behind a busy box
// for a reply that only a parser closes, can act only once that window or
// parser is there; until then its item is disabled instead of doing nothing
// or leaving the busy box up for good.
void MainForm::registerCommandConditions()
{
    using ReplyDispatch::Row;
    using namespace MenuCommand;
    const auto window = [](const char* name) {
        return [form = QString::fromLatin1(name)] { return windows().isRegistered(form); };
    };
    const auto reply = [](Row row, const char* name) {
        return [row, form = QString::fromLatin1(name)] {
            return ReplyDispatch::hasHandler(row) && windows().isRegistered(form);
        };
    };
    const auto guarded = [](ConfigPasswordActionCode code) { return [code] { return ConfigLock::CanRun(code); }; };

    const QList<QPair<HotListCommandId, std::function<bool()>>> conditions {
        {kVesselData, window("VesselDataForm")},
        {kSettings, window("SettingsForm")},
        {kSetDefaultIsp, window("DefaultISPForm")},
        {kSetDefaultLes, window("DefaultLESForm")},
        {kTestSound, window("TestSoundForm")},
        {kTransmitPassword, window("TransmitPasswordForm")},
        {kConfigPassword, window("ConfigPasswordForm")},
        {kRemoteConfigPassword, window("RemotePasswordForm")},
        {kLesConfig, window("LESConfigForm")},
        {kTransceiverStatus, reply(Row::StW, "TransceiverStatusForm")},
        {kGpsStatus, reply(Row::RuG, "GPSStatusForm")},
        {kLinkTest, reply(Row::StM, "LinkTestForm")},
        {kPositionInfo, reply(Row::SeP, "PositionForm")},
        {kLatestDistress, reply(Row::StA, "LatestDistressForm")},
        {kLandMobileAlertSetting, reply(Row::SeMQuery, "Option112Form")},
        {kSetLocalTime, reply(Row::SeZ, "SetLocalTimeForm")},
        // Land-mobile transceivers read the generator and show its window;
        // the others show the notice window.
        {kDistressGenerator,
         [landMobile = reply(Row::StN, "DistressGeneratorLMForm"), notice = window("DistressInfoForm")] {
             return landMobileDistressGenerator() ? landMobile() : notice();
         }},
        {kEgcSetup, guarded(ConfigEgcSetup)},
        {kRouting, guarded(ConfigRouting)},
        {kPuSettings, guarded(ConfigPuSettings)},
        {kAdsSettings, guarded(ConfigAdsSettings)},
        {kMessageReporting, guarded(ConfigMessageReporting)},
        {kDnids, guarded(ConfigDnids)},
        {kEnid, guarded(ConfigEnid)},
        {kTerminalMode, guarded(ConfigTerminalMode)},
        {kMobileNumber, guarded(ConfigMobileNumber)},
        {kAntennaQ701AB, guarded(ConfigAntennaQ701AB)},
        {kAntennaQ702L, guarded(ConfigAntennaQ702L)},
        {kAntennaQ705AB, guarded(ConfigAntennaQ705AB)},
        {kAntennaQ705LM, guarded(ConfigAntennaQ705LM)},
        {kEMailServices,
         [canRun = guarded(ConfigEMailServices), providers = window("EMailServicesForm")] {
             return canRun() && providers();
         }},
    };
    for (const auto& [number, canAct] : conditions)
        m_commands.setCondition(number, canAct);
}

// ---- Login, logout, scan ------------------------------------------------------

// Each login goes to the front of the queue: the newest choice is the one the
// transceiver acts on first.
void MainForm::LoginEastMenu_Click()
{
    if (connected())
        Module1::QueueCommand(QStringLiteral("li 144"), true, true);
}

void MainForm::LoginPacificMenu_Click()
{
    if (connected())
        Module1::QueueCommand(QStringLiteral("li 244"), true, true);
}

void MainForm::LoginIndianMenu_Click()
{
    if (connected())
        Module1::QueueCommand(QStringLiteral("li 344"), true, true);
}

void MainForm::LoginWestMenu_Click()
{
    if (connected())
        Module1::QueueCommand(QStringLiteral("li 44"), true, true);
}

void MainForm::LogoutMenu_Click()
{
    if (connected())
        Module1::QueueCommand(QStringLiteral("lo"), true, true);
}

void MainForm::ScanMenu_Click()
{
    Module1::QueueCommand(QStringLiteral("nc -s"), true, true);
}

// ---- Preferred ocean region ------------------------------------------------------

void MainForm::UncheckPreferredOceanMenus(bool value)
{
    for (const PreferredOcean::Region& region : PreferredOcean::regions()) {
        if (QAction* item = m_menu->action(QString::fromLatin1(region.item)))
            item->setChecked(value);
    }
}

namespace {

// The choice is stored at once: the settings file is the only place start-up
// finds it again.
void choosePreferredRegion(MainForm* form, const PreferredOcean::Region& region)
{
    if (connected()) {
        Module1::QueueCommand(QStringLiteral("se -o ") + QLatin1String(region.letter), true, false);
        form->UncheckPreferredOceanMenus(false);
        if (QAction* item = form->mainMenu()->action(QString::fromLatin1(region.item)))
            item->setChecked(true);
        FileHandling::SetIniValue(QStringLiteral("[Preferred Ocean]"), QString::fromLatin1(region.word), true);
    }
}

} // namespace

void MainForm::PreferredEastMenu_Click()
{
    choosePreferredRegion(this, PreferredOcean::regions()[0]);
}

void MainForm::PreferredPacificMenu_Click()
{
    choosePreferredRegion(this, PreferredOcean::regions()[1]);
}

void MainForm::PreferredIndianMenu_Click()
{
    choosePreferredRegion(this, PreferredOcean::regions()[2]);
}

void MainForm::PreferredWestMenu_Click()
{
    choosePreferredRegion(this, PreferredOcean::regions()[3]);
}

void MainForm::PreferredNoneMenu_Click()
{
    choosePreferredRegion(this, PreferredOcean::regions()[4]);
}

// ---- Status queries ----------------------------------------------------------------

void MainForm::TransceiverStatusMenu_Click()
{
    if (connected()) {
        Module1::gShowTransceiverStatus = true;
        showWaitForm(QStringLiteral("Getting Transceiver Status..."));
        Module1::QueueCommand(QStringLiteral("st -w"), true, true);
        // The window starts over with the block this query brings: the text
        // the status polls gathered goes with what the control shows, or the
        // next reply would put every earlier block back.
        StatusReplies::clearTransceiverStatusText();
        windows().setControlText(QStringLiteral("TransceiverStatusForm"), QStringLiteral("StatusOutput"), QString());
    } else {
        // What the last successful query left in it.
        showWindow(QStringLiteral("TransceiverStatusForm"));
    }
}

void MainForm::GPSStatusMenu_Click()
{
    if (connected()) {
        showWaitForm(QStringLiteral("Getting GPS Status..."));
        Module1::QueueCommand(QStringLiteral("ru -g"), false, true);
        Module1::gShowGpsStatus = true;
    } else {
        showWindow(QStringLiteral("GPSStatusForm"));
    }
}

void MainForm::LinktestMenu_Click()
{
    if (connected()) {
        OperatorRequests::ask(QStringLiteral("st -m"), true, QStringLiteral("the link test result"));
        showWaitForm(QStringLiteral("Getting Link Test result..."));
    } else {
        showWindow(QStringLiteral("LinkTestForm"));
    }
}

// No connection test: the busy box hides itself while the link is down, and
// the query waits in the queue for the link to come back.
void MainForm::PositionInfoMenu_Click()
{
    Module1::gPositionInfoRequested = true;
    showWaitForm();
    Module1::QueueCommand(QStringLiteral("se -p"), false, false);
}

// ---- Distress menu ---------------------------------------------------------------

void MainForm::DistressGeneratorMenu_Click()
{
    if (landMobileDistressGenerator()) {
        // The dialog comes up once the transceiver has answered.
        windows().setControlItems(QStringLiteral("DistressGeneratorLMForm"), QStringLiteral("DistressNatureCombo"),
                                  MenuLesLists::distressNatures());
        LandMobileDistress::readGenerator();
    } else {
        const QString form = QStringLiteral("DistressInfoForm");
        windows().setControlText(form, QStringLiteral("Label1"),
                                 QStringLiteral("This does not send a Distress Alert, it only prepares the Alert.")
                                     + kCrLf
                                     + QStringLiteral("Use the dedicated Distress Alert buttons to send a Distress Alert."));
        windows().show(form);
    }
}

void MainForm::mnuLatestDistress_Click()
{
    Module1::gLatestDistressRequested = true;
    OperatorRequests::ask(QStringLiteral("st -a"), true, QStringLiteral("the latest distress info"), false,
                          &Module1::gLatestDistressRequested);
    showWaitForm();
}

// The reply sets the check mark; the command only asks for the other state.
void MainForm::DistressTestModeMenu_Click()
{
    if (connected()) {
        const QAction* item = m_menu->action(QStringLiteral("DistressTestModeMenu"));
        const bool ticked = item && item->isChecked();
        OperatorRequests::ask(ticked ? QStringLiteral("se -q 0") : QStringLiteral("se -q 1"), true,
                              QStringLiteral("the distress test mode"));
        showWaitForm();
    }
}

void MainForm::mnuTestSound_Click()
{
    showWindow(QStringLiteral("TestSoundForm"));
}

// ---- Configuration lock ----------------------------------------------------------

void MainForm::ConfigEGCMenu_Click()
{
    ConfigLock::Guard(ConfigEgcSetup);
}

void MainForm::RoutingMenu_Click()
{
    ConfigLock::Guard(ConfigRouting);
}

void MainForm::DNID_Click()
{
    prepareDnidProgramForm(QStringLiteral("DNIDPUProgramForm"));
    ConfigLock::Guard(ConfigPuSettings);
}

void MainForm::DNIDADSPositionReporting_Click()
{
    prepareDnidProgramForm(QStringLiteral("DNIDADSProgramForm"));
    ConfigLock::Guard(ConfigAdsSettings);
}

void MainForm::Message_Click()
{
    ConfigLock::Guard(ConfigMessageReporting);
}

void MainForm::DNIDMenu_Click()
{
    ConfigLock::Guard(ConfigDnids);
}

void MainForm::ENIDMenu_Click()
{
    ConfigLock::Guard(ConfigEnid);
}

void MainForm::TerminalModeMenu_Click()
{
    ConfigLock::Guard(ConfigTerminalMode);
}

void MainForm::EMailServicesMenu_Click()
{
    ConfigLock::Guard(ConfigEMailServices);
}

void MainForm::mobileNoMenu_Click()
{
    ConfigLock::Guard(ConfigMobileNumber);
}

void MainForm::ZRQ701ABFMenu_Click()
{
    ConfigLock::Guard(ConfigAntennaQ701AB);
}

void MainForm::ZRQ702LMenu_Click()
{
    ConfigLock::Guard(ConfigAntennaQ702L);
}

void MainForm::ZRQ705ABMenu_Click()
{
    ConfigLock::Guard(ConfigAntennaQ705AB);
}

void MainForm::ZRQ705LMMenu_Click()
{
    ConfigLock::Guard(ConfigAntennaQ705LM);
}

// ---- LES, alert settings, local time ------------------------------------------------

void MainForm::LMAlertSetting_Click()
{
    if (connected()) {
        // Not shown here: it comes up once the transceiver has answered.
        const QString form = QStringLiteral("Option112Form");
        windows().setControlItems(form, QStringLiteral("DistressNatureCombo"), MenuLesLists::distressNatures());
        const QList<QStringList> rows = MenuLesLists::alertLesRowsOfAllRegions();
        for (int region = 0; region < rows.size() && region < kRegionCombos.size(); ++region)
            windows().setControlItems(form, kRegionCombos[region], rows[region]);
        // Only this product answers with the alert LES of every region.
        LandMobileDistress::readAlertSettings(Module1::gSession->ProductType() == 4);
    }
}

void MainForm::LESMenu_Click()
{
    const QString form = QStringLiteral("LESConfigForm");
    const QList<QStringList> rows = MenuLesLists::availableLesRowsOfAllRegions();
    for (int region = 0; region < rows.size(); ++region) {
        windows().setControlItems(form, controlName("LesList", region), rows[region]);
        windows().setControlEnabled(form, controlName("EditButton", region), false);
    }
    windows().show(form);
}

void MainForm::SetDefaultLESMenu_Click()
{
    const QList<QStringList> rows = MenuLesLists::availableLesRowsOfAllRegions();
    QStringList texts;
    for (const QString& key : MenuLesLists::defaultLesKeys())
        texts.append(MenuLesLists::lesDisplayName(FileHandling::GetIniValue(key)));
    FileHandling::WriteIniFile();
    const QString form = QStringLiteral("DefaultLESForm");
    for (int region = 0; region < rows.size(); ++region) {
        windows().setControlItems(form, controlName("LesList", region), rows[region]);
        if (region < texts.size())
            windows().setControlText(form, controlName("LesList", region), texts[region]);
    }
    windows().show(form);
}

// The query stays queued while the transceiver is away; only a query that can
// be answered now gets the busy box and counts as used.
void MainForm::SetLocalTime_Click()
{
    const QString line = QStringLiteral("se -z");
    if (!connected()) {
        Module1::QueueCommand(line, true, false);
        return;
    }
    if (!OperatorRequests::ask(line, false, QStringLiteral("the local time setting")))
        return;
    showWaitForm(QStringLiteral("Getting UTC setting from Modem..."));
    m_hotList.add(MenuCommand::kSetLocalTime);
}

// ---- Dialogs without a lock ----------------------------------------------------------

void MainForm::mnuVesselData_Click()
{
    showWindow(QStringLiteral("VesselDataForm"));
}

void MainForm::SetDefaultISPMenu_Click()
{
    showWindow(QStringLiteral("DefaultISPForm"));
}

void MainForm::mnuSettings_Click()
{
    showWindow(QStringLiteral("SettingsForm"));
}

void MainForm::TransmitPasswordMenu_Click()
{
    showWindow(QStringLiteral("TransmitPasswordForm"));
}

void MainForm::ConfigPasswordMenu_Click()
{
    showWindow(QStringLiteral("ConfigPasswordForm"));
}

void MainForm::mnuRemoteConfigPassword_Click()
{
    showWindow(QStringLiteral("RemotePasswordForm"));
}

void MainForm::CommSettings_Click()
{
    CommSettingsForm::Show(this);
}

// ---- Help menu -----------------------------------------------------------------------

void MainForm::aboutquorinmenu_Click()
{
    AboutQuorin::showBox(this);
}

// The system information window of the configuration dialogs when there is
// one, else the summary of this computer. No outside program is ever started
// from here: its path would come from settings anyone can edit.
void MainForm::SystemInfoMenu_Click()
{
    const QString name = QStringLiteral("SystemInfoForm");
    showWindow(name);
    if (!windows().isVisible(name)) {
        auto* box = findChild<SystemSummaryBox*>(QStringLiteral("SystemSummaryBox"), Qt::FindDirectChildrenOnly);
        if (box)
            box->refresh();
        else
            box = new SystemSummaryBox(this);
        box->show();
        box->raise();
    }
}

// While logging is on the link pump copies the serial traffic to CommLog.txt;
// the choice is stored at once so the next start continues it.
void MainForm::mnuLogging_Click()
{
    QAction* item = m_menu->action(QStringLiteral("mnuLogging"));
    const bool logging = item ? !item->isChecked() : !Module1::gCommLogging;
    if (item)
        item->setChecked(logging);
    Module1::gCommLogging = logging;
    FileHandling::SetIniValue(QStringLiteral("[Logging]"), logging ? QStringLiteral("Yes") : QStringLiteral("No"), true);
}
