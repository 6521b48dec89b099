// Which menu items and hot-list entries the transceiver's state allows.
#include "shell/ui/MainForm.h"

#include "shell/WindowServices.h"

#include "config/AntennaVoltage.h"
#include "core/Definitions.h"
#include "core/UsefullRoutines_Settings.h"
#include "link/CSession.h"
#include "platform/SystemInfo.h"
#include "shell/HotListCommandId.h"
#include "shell/HotListState.h"
#include "shell/MenuBarLayout.h"
#include "shell/MenuCommands.h"
#include "shell/ui/MainMenu.h"

#include <QAction>
#include <QMenu>

namespace {

// Compact mode can be chosen on a screen of at least 800 x 600 pixels.
bool screenFitsCompactMode()
{
    const platform::SystemInfo& screen = platform::systemInfo();
    return screen.screenWidthPx() >= 800 && screen.screenHeightPx() >= 600;
}

} // namespace

void MainForm::setMenuItemEnabled(const QString& name, bool enabled)
{
    // A command that cannot act yet (no handler, or without the window or reply
    // parser it needs) stays unavailable.
    m_menu->setItemEnabled(m_menu->action(name), enabled);
}

void MainForm::setMenuItemVisible(const QString& name, bool visible)
{
    if (QAction* item = m_menu->action(name))
        item->setVisible(visible);
}

void MainForm::UpdateMenu(bool connected)
{
    const CSession& session = *Module1::gSession;
    for (const char* name : {"InsertPosition", "insertmobilenumber", "Insertutcdatetime"})
        setMenuItemEnabled(QString::fromLatin1(name), connected);
    UpdateMnuInsertVesselName();
    for (const char* name : {"SendMessage", "DistressGeneratorMenu", "mnuLatestDistress"})
        setMenuItemEnabled(QString::fromLatin1(name), connected);
    // The transceiver without a distress function never shows these.
    for (const char* name : {"DistressTestModeMenu", "DistressGeneratorMenu"})
        setMenuItemVisible(QString::fromLatin1(name), session.SolasType() != 1 && connected);
    setMenuItemEnabled(QStringLiteral("PositionInfoMenu"), connected);
    if (QAction* item = m_menu->action(QStringLiteral("PositionInfoMenu")))
        item->setChecked(false);
    for (const char* name : {"LoginMenu", "LogoutMenu", "ScanMenu", "SetPreferredOceanMenu", "TransceiverStatusMenu",
                             "GPSStatusMenu", "LinktestMenu", "ConfigEGCMenu", "RoutingMenu", "PositionReportMenu",
                             "DNIDMenu", "ENIDMenu", "LMAlertSetting", "TerminalModeMenu", "LESMenu", "mobileNoMenu"})
        setMenuItemEnabled(QString::fromLatin1(name), connected);
    // A transceiver that refused "se -f" keeps the Antenna menu hidden.
    if (session.ProductType() == 4 || Module1::gAntennaVoltageNotSupported) {
        setMenuItemVisible(QStringLiteral("AntennaMenu"), false);
    } else {
        setMenuItemVisible(QStringLiteral("AntennaMenu"), true);
        setMenuItemEnabled(QStringLiteral("AntennaMenu"), connected);
    }
    setMenuItemEnabled(QStringLiteral("SetLocalTime"), connected);
    setMenuItemEnabled(QStringLiteral("CommSettings"), !connected);
    setMenuItemVisible(MenuBarLayout::kDebugMenu, false);
    setMenuItemVisible(MenuBarLayout::kTestMenu, false);
    setMenuItemEnabled(QStringLiteral("mnuCompactMode"), screenFitsCompactMode());
    // The forms subsystem knows whether its folder exists and rebuilds the
    // Forms menu only then.
    Seam<ElectronicForms>::get().rebuildFormsMenu();
    m_menu->refreshAvailability();
    EnableHotListItems(connected);
    UpdateDistressEditorButton();
}

void MainForm::EnableHotListItems(bool connected)
{
    HotListState::Conditions conditions;
    conditions.connected = connected;
    conditions.solasType = Module1::gSession->SolasType();
    conditions.screenFitsCompactMode = screenFitsCompactMode();
    HotListState::EnableHotListItems(m_hotList, conditions);
    // A command that cannot act is offered in the hot list no more than in
    // the menus.
    for (const HotListItem& item : m_hotList.GetItems()) {
        if (HotListCommands::isMenuCommand(item.MenuId) && !m_commands.hasHandler(item.MenuId))
            m_hotList.Enable(item.MenuId, false);
    }
}

void MainForm::UpdateMnuInsertVesselName()
{
    const bool named = !UsefullRoutines::GetSettingEx(Definitions::gProductName, QStringLiteral("Settings"),
                                                      QStringLiteral("VesselName"), QString())
                            .isEmpty();
    setMenuItemEnabled(QStringLiteral("mnuInsertVesselName"), named);
    m_hotList.Enable(MenuCommand::kInsertVesselName, named);
}
