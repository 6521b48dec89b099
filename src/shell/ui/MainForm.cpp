#include "shell/ui/MainForm.h"

#include "core/FileHandling.h"
#include "core/UsefullRoutines.h"
#include "core/ui/BusyBoxes.h"
#include "core/ui/PleaseWait.h"
#include "core/ui/TrayIcon.h"
#include "core/ui/WaitForm.h"
#include "link/CInfo.h"
#include "link/CSession.h"
#include "link/LinkPump.h"
#include "link/LinkState.h"
#include "link/LinkTimers.h"
#include "link/ReplyDispatch.h"
#include "link/SessionHooks.h"
#include "platform/ui/TrayIconService.h"
#include "shell/HotListCommandId.h"
#include "shell/MenuCommands.h"
#include "shell/ui/FormKeyFilter.h"
#include "shell/ui/HotListPopup.h"
#include "shell/ui/MainFormHandler.h"
#include "shell/ui/MainMenu.h"
#include "shell/ui/cMainForm.h"

#include <QAction>
#include <QMenuBar>

namespace {

QPointer<MainForm> g_instance;

QHash<QString, MainForm::WindowGetter>& windowRegistry()
{
    static QHash<QString, MainForm::WindowGetter> registry {
        {QStringLiteral("WaitForm"),
         [](bool load) -> QWidget* {
             return (load || WaitForm::isLoaded()) ? WaitForm::form() : nullptr;
         }},
        {QStringLiteral("PleaseWait"),
         [](bool load) -> QWidget* {
             return (load || PleaseWait::isLoaded()) ? PleaseWait::form() : nullptr;
         }},
    };
    return registry;
}

QWidget* registeredWindow(const QString& name, bool load)
{
    const auto it = windowRegistry().constFind(name);
    return it == windowRegistry().constEnd() || !it.value() ? nullptr : it.value()(load);
}

} // namespace

MainForm::MainForm(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Dravelund Kestrova "));
    g_instance = this;

    m_menu = MainMenu::build(menuBar(), &m_commands);
    m_hotList.MenuInterface(std::make_shared<cMainForm>(m_menu));
    m_hotListPopup = new HotListPopup(&m_hotList, &m_commands, this, this);

    // The form-wide keys reach the subsystems through keyActions(), which
    // they fill as they are built; the hot-list key is the window's own.
    FormKeys::Actions keys;
    keys.composerHotKeys = [this](int keyCode, int shift) {
        if (m_keyActions.composerHotKeys)
            m_keyActions.composerHotKeys(keyCode, shift);
    };
    keys.sendButtonClick = [this] {
        if (m_keyActions.sendButtonClick)
            m_keyActions.sendButtonClick();
    };
    keys.handleFunctionKey = [this](int keyCode, int modifiers) {
        if (m_keyActions.handleFunctionKey)
            m_keyActions.handleFunctionKey(keyCode, modifiers);
    };
    keys.iniValue = [this](const QString& key) {
        return m_keyActions.iniValue ? m_keyActions.iniValue(key) : FileHandling::GetIniValue(key);
    };
    keys.pushInHarbourButton = [this] {
        if (m_keyActions.pushInHarbourButton)
            m_keyActions.pushInHarbourButton();
    };
    keys.armHotListTimer = [this] { m_hotListPopup->armHotListTimer(); };
    new FormKeyFilter(this, keys);

    createControls();
    createTimers();
    registerCommands();
    connectLinkHooks();
}

MainForm::~MainForm()
{
    disconnectLinkHooks();
    if (platform::TrayIcon* icon = platform::trayIcon())
        icon->onActivated = nullptr;
}

MainForm* MainForm::instance()
{
    return g_instance;
}

void MainForm::registerWindow(const QString& name, WindowGetter getter)
{
    if (getter)
        windowRegistry().insert(name, std::move(getter));
    else
        windowRegistry().remove(name);
}

void MainForm::runCommandOfItem(const QString& itemName)
{
    const HotListCommandId number = HotListCommands::numberOfItem(itemName);
    if (number >= 0)
        m_commands.runCommand(number);
}

void MainForm::registerCommands()
{
    // The view switches and compact mode are the window's own commands.
    m_commands.setHandler(MenuCommand::kViewEditor, [this] { EditorButton_Click(); });
    m_commands.setHandler(MenuCommand::kViewInbox, [this] { InboxButton_Click(); });
    m_commands.setHandler(MenuCommand::kViewSentItems, [this] { OutboxButton_Click(); });
    m_commands.setHandler(MenuCommand::kViewEgc, [this] { EGCButton_Click(); });
    m_commands.setHandler(MenuCommand::kViewInfoLog, [this] { mnuInfoLog_Click(); });
    m_commands.setHandler(MenuCommand::kCompactMode, [this] {
        SetCompactMode(!compactMode(), true);
        m_hotList.add(MenuCommand::kCompactMode);
    });
    m_menu->setItemHandler(QStringLiteral("OnMenu"), [this] { SetDebugMode(true); });
    m_menu->setItemHandler(QStringLiteral("OffMenu"), [this] { SetDebugMode(false); });
    registerMenuCommands();
    registerDeveloperMenus();
}

// ---- The link's window hooks ------------------------------------------------

void MainForm::connectLinkHooks()
{
    LinkPump::Hooks& pump = LinkPump::hooks();
    pump.showDebugLabels = [this](const QString& label4, const QString& label10) {
        SetDebugLabel(QStringLiteral("Label4"), label4);
        SetDebugLabel(QStringLiteral("Label10"), label10);
    };

    LinkTimers::Hooks& timers = LinkTimers::hooks();
    timers.setDebugLabel = [this](const QString& label, const QString& text) { SetDebugLabel(label, text); };
    timers.updateMenu = [this](bool connected) { UpdateMenu(connected); };
    timers.showDisconnectedStatus = [this] { ShowDisconnectedStatus(); };
    timers.removeTrayIcons = [] { UsefullRoutines::RemoveTrayIcon(); };

    LinkSession::Hooks& session = LinkSession::hooks();
    session.setMobileStatusField = [this](const QString& caption) { SetMobileStatusField(caption); };
    session.setMobileStatusFieldAlarm = [this](bool alarm) { SetMobileStatusFieldAlarm(alarm); };
    session.showInfoBanner = [this](const QString& text) { ShowInfoBanner(text); };
    session.setMenuVisible = [this](const QString& menu, bool visible) { setMenuItemVisible(menu, visible); };
    session.setMenuEnabled = [this](const QString& menu, bool enabled) { setMenuItemEnabled(menu, enabled); };
    session.setMenuChecked = [this](const QString& menu, bool checked) {
        if (QAction* item = m_menu->action(menu))
            item->setChecked(checked);
    };
    session.insertToEditor = [this](const QString& text) { InsertToEditor(text); };

    NoticeHooks::Hooks& notices = NoticeHooks::hooks();
    notices.showInfoBanner = [this](const QString& caption) { ShowInfoBanner(caption); };
    notices.hideInfoBanner = [this] { HideInfoBanner(); };
    notices.setMobileStatusAlarm = [this](bool alarm) { SetMobileStatusFieldAlarm(alarm); };
    notices.showSentItems = [this] { OutboxButton_Click(); };

    ReplyDispatch::Hooks& dispatch = ReplyDispatch::hooks();
    dispatch.isVisible = [](const QString& form) {
        QWidget* w = registeredWindow(form, false);
        return w && w->isVisible();
    };
    dispatch.show = [](const QString& form) {
        if (QWidget* w = registeredWindow(form, true))
            w->show();
    };
    dispatch.hide = [](const QString& form) {
        if (QWidget* w = registeredWindow(form, false))
            w->hide();
    };
    dispatch.setCaption = [](const QString& form, const QString& caption) {
        if (QWidget* w = registeredWindow(form, true))
            w->setWindowTitle(caption);
    };
    dispatch.showSentItems = [this] { OutboxButton_Click(); };

    BusyBoxes::mesConnected = [] { return Module1::gSession->MesConnected(); };
    // Closing the working box by hand while the program waits for transfers
    // before it exits cancels the exit.
    PleaseWait::onClosedByHand = [] { Module1::gClosingDown = false; };
    UsefullRoutines::setStatusBarWriter([this](const QString& text) { SetStatusText(text); });

    if (platform::TrayIcon* icon = platform::trayIcon())
        icon->onActivated = [this] { TrayIcon_Activated(); };
}

void MainForm::disconnectLinkHooks()
{
    LinkPump::Hooks& pump = LinkPump::hooks();
    pump.showDebugLabels = nullptr;

    LinkTimers::Hooks& timers = LinkTimers::hooks();
    timers.setDebugLabel = nullptr;
    timers.updateMenu = nullptr;
    timers.showDisconnectedStatus = nullptr;
    timers.removeTrayIcons = nullptr;

    LinkSession::Hooks& session = LinkSession::hooks();
    session.setMobileStatusField = nullptr;
    session.setMobileStatusFieldAlarm = nullptr;
    session.showInfoBanner = nullptr;
    session.setMenuVisible = nullptr;
    session.setMenuEnabled = nullptr;
    session.setMenuChecked = nullptr;
    session.insertToEditor = nullptr;

    NoticeHooks::Hooks& notices = NoticeHooks::hooks();
    notices.showInfoBanner = nullptr;
    notices.hideInfoBanner = nullptr;
    notices.setMobileStatusAlarm = nullptr;
    notices.showSentItems = nullptr;

    ReplyDispatch::Hooks& dispatch = ReplyDispatch::hooks();
    dispatch.isVisible = nullptr;
    dispatch.show = nullptr;
    dispatch.hide = nullptr;
    dispatch.setCaption = nullptr;
    dispatch.showSentItems = nullptr;

    BusyBoxes::mesConnected = nullptr;
    PleaseWait::onClosedByHand = nullptr;
    UsefullRoutines::setStatusBarWriter(nullptr);
}
