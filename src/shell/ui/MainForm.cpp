#include "shell/ui/MainForm.h"

#include "core/FileHandling.h"
#include "core/ShellView.h"
#include "core/ui/WindowRegistry.h"
#include "link/LinkView.h"
#include "link/SentItems.h"
#include "link/ui/TerminalModeForm.h"
#include "messaging/ComposerAddressRows.h"
#include "messaging/SentItemsStore.h"
#include "shell/WindowServices.h"
#include "core/UsefullRoutines.h"
#include "core/ui/TrayIcon.h"
#include "link/CSession.h"
#include "link/LinkState.h"
#include "platform/ui/TrayIconService.h"
#include "shell/HotListCommandId.h"
#include "shell/MenuCommands.h"
#include "shell/ui/FormKeyFilter.h"
#include "shell/ui/HotListPopup.h"
#include "shell/ui/MainFormConfigServices.h"
#include "shell/ui/MainFormHandler.h"
#include "shell/ui/MainMenu.h"
#include "shell/ui/cMainForm.h"
#include "views/PrintLayout.h"
#include "views/ui/CommonDialogs.h"
#include "views/ui/Composer.h"

#include <QAction>
#include <QLineEdit>
#include <QMenuBar>
#include <QTimer>

namespace {

QPointer<MainForm> g_instance;

} // namespace

// What the link, the stores and core's routines ask of this window, installed
// for the window's lifetime together with the window registry and the
// sent-items store.
struct MainForm::Seams {
    class Link : public LinkView {
    public:
        explicit Link(MainForm& f)
            : m_f(f)
        {
        }
        void setMobileStatusField(const QString& caption) override { m_f.SetMobileStatusField(caption); }
        void setMobileStatusAlarm(bool alarm) override { m_f.SetMobileStatusFieldAlarm(alarm); }
        void showDisconnectedStatus() override { m_f.ShowDisconnectedStatus(); }
        void showInfoBanner(const QString& text) override { m_f.ShowInfoBanner(text); }
        void hideInfoBanner() override { m_f.HideInfoBanner(); }
        void setMenuVisible(const QString& menu, bool visible) override { m_f.setMenuItemVisible(menu, visible); }
        void setMenuEnabled(const QString& menu, bool enabled) override { m_f.setMenuItemEnabled(menu, enabled); }
        void setMenuChecked(const QString& menu, bool checked) override
        {
            if (QAction* item = m_f.m_menu->action(menu))
                item->setChecked(checked);
        }
        bool isMenuChecked(const QString& menu) const override
        {
            const QAction* item = m_f.m_menu->action(menu);
            return item && item->isChecked();
        }
        void updateMenu(bool connected) override { m_f.UpdateMenu(connected); }
        void setDebugLabel(const QString& label, const QString& text) override { m_f.SetDebugLabel(label, text); }
        void insertToEditor(const QString& text) override { m_f.InsertToEditor(text); }
        void showComposer() override { m_f.EditorButton_Click(); }
        void showSentItems() override { m_f.OutboxButton_Click(); }
        bool sentItemsShown() const override { return m_f.MessageLogShown == SentItemsView; }
        void reloadSentItems() override { Seam<MailboxServices>::get().reloadSentItems(); }
        void addInfoLogRow(const QDateTime& time, quint8 kind, qint16 number, const QString& text) override
        {
            m_f.AddMessageGridInfoEntry(time, kind, number, text);
        }
        void wakeLinkPump() override { m_f.wakeLinkTick(); }
        void setPollTimerRunning(bool running) override
        {
            if (running)
                m_f.Timer2->start();
            else
                m_f.Timer2->stop();
        }
        void removeTrayIcons() override { UsefullRoutines::RemoveTrayIcon(); }
        void resetPrinterSetup() override { Module1::gPrinterSetupSent = false; }
        void printFetchedFile(const QString& text) override { Module1::Print_Fetched_File(text); }
        void vesselDataChanged() override { m_f.UpdateMnuInsertVesselName(); }

    private:
        MainForm& m_f;
    };

    class Rows : public ComposerAddressRows {
    public:
        explicit Rows(MainForm& f)
            : m_f(f)
        {
        }
        QString rowText(Row row) const override { return field(row)->text(); }
        void setRowText(Row row, const QString& text) override { field(row)->setText(text); }
        void changeToEditor() override { m_f.ChangeToEditor(); }
        void layOut() override { m_f.MainFormSetUp(); }

    private:
        QLineEdit* field(Row row) const
        {
            return row == Cc ? m_f.m_ccField : row == Bcc ? m_f.m_bccField : m_f.m_toField;
        }
        MainForm& m_f;
    };

    class Shell : public ShellView {
    public:
        explicit Shell(MainForm& f)
            : m_f(f)
        {
        }
        void setStatusBarText(const QString& text) override { m_f.SetStatusText(text); }
        bool transceiverConnected() const override { return Module1::gSession->MesConnected(); }
        // Closing the working box by hand while the program waits for
        // transfers before it exits cancels the exit.
        void workingBoxClosedByHand() override { Module1::gClosingDown = false; }
        void busyBoxShown() override { m_f.updateProgressTimer(); }

    private:
        MainForm& m_f;
    };

    explicit Seams(MainForm& f)
        : link(f)
        , rows(f)
        , shell(f)
        , config(f)
    {
    }

    Link link;
    Rows rows;
    Shell shell;
    SentItemsStore sentItems;
    Seam<LinkView>::Installation linkInstalled {link};
    Seam<ShellView>::Installation shellInstalled {shell};
    Seam<Windows>::Installation windowsInstalled {WindowRegistry::instance()};
    Seam<SentItems>::Installation sentItemsInstalled {sentItems};
    Seam<ComposerAddressRows>::Installation rowsInstalled {rows};
    MainFormConfigServices config;
    Seam<ConfigServices>::Installation configInstalled {config};
};

MainForm::MainForm(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Dravelund Kestrova "));
    const QPointer<MainForm> previous = g_instance;
    g_instance = this;

    m_menu = MainMenu::build(menuBar(), &m_commands);
    m_hotList.MenuInterface(std::make_shared<cMainForm>(m_menu));
    m_hotListPopup = new HotListPopup(&m_hotList, &m_commands, this, this);

    // The form-wide keys reach the composer's subsystem through ComposerKeys,
    // which it installs once built; the hot-list key is the window's own.
    FormKeys::Actions keys;
    keys.composerHotKeys = [](int keyCode, int shift) { Seam<ComposerKeys>::get().composerHotKey(keyCode, shift); };
    keys.sendButtonClick = [] { Seam<ComposerKeys>::get().sendButtonClick(); };
    keys.handleFunctionKey = [](int keyCode, int modifiers) {
        Seam<ComposerKeys>::get().functionKey(keyCode, modifiers);
    };
    keys.iniValue = [](const QString& key) { return Seam<ComposerKeys>::get().iniValue(key); };
    keys.pushInHarbourButton = [] { Seam<ComposerKeys>::get().pushInHarbourButton(); };
    keys.armHotListTimer = [this] { m_hotListPopup->armHotListTimer(); };
    new FormKeyFilter(this, keys);

    createControls();
    createTimers();
    registerCommands();
    try {
        m_seams = std::make_unique<Seams>(*this);
    } catch (...) {
        // A second main window is refused; the first stays the instance.
        g_instance = previous;
        throw;
    }
    if (platform::TrayIcon* icon = platform::trayIcon())
        icon->onActivated = [this] { TrayIcon_Activated(); };
}

MainForm::~MainForm()
{
    // The composer watches controls of this window and places a button of
    // its own among them: it goes first, while they all still stand, and
    // takes its event filters with it. Left to the QObject clean-up it would
    // go after the widgets, which send it events as they are destroyed.
    qDeleteAll(findChildren<Composer*>(Qt::FindDirectChildrenOnly));
    TerminalModeForm::removeView();
    m_seams.reset();
    if (platform::TrayIcon* icon = platform::trayIcon())
        icon->onActivated = nullptr;
}

MainForm* MainForm::instance()
{
    return g_instance;
}

void MainForm::registerWindow(const QString& name, WindowGetter getter)
{
    WindowRegistry::instance().add(name, std::move(getter));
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
