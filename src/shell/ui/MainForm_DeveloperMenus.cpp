// The developer Debug and Test menus: simulations through the transceiver's
// debug commands, canned notices and delayed tests. None of these commands is
// counted in the hot list.
#include "shell/ui/MainForm.h"

#include "shell/WindowServices.h"

#include "core/ui/DebugLog.h"
#include "core/ui/Screensaver.h"
#include "link/LinkState.h"
#include "link/ui/CommandForm.h"
#include "link/ui/SimInfoForm.h"
#include "shell/DeveloperNotices.h"
#include "shell/MenuCommands.h"
#include "shell/ui/MainMenu.h"

#include <QAction>
#include <QStringList>
#include <QTimer>

namespace {

// Items whose whole command is one line put at the front of the queue (the
// transceiver's debug commands that simulate an event).
struct QueuedFirstItem {
    const char* item;
    const char* line;
};
constexpr QueuedFirstItem kQueuedFirst[] = {
    {"mnuChangeToQ726L", "cfg -t 1"},
    {"mnuChangeToQ726M", "cfg -t 2"},
    {"mnuChangeToQ726D", "cfg -t 5"},
    {"mnuChangeToQ726SSA", "cfg -t 4"},
    {"mnuRxEGCRoutine", "db egc sim 200"},
    {"mnuRxEGCSafety", "db egc sim 400"},
    {"mnuRxEGCUrgency", "db egc sim 4"},
    {"mnuRxEGCDistress", "db egc sim 100"},
    {"mnuSimInMsgQ726", "db msghdl rx 2"},
    {"mnuSimInDistMsgQ726", "db msghdl rx 10"},
};

const QString kDistressEgcLine = QStringLiteral("db egc sim 100");

// The user reports the transceiver raises around a distress alert.
const QStringList kDistressInfoLines {
    QStringLiteral("db usrrep 20 1"),  QStringLiteral("db usrrep 21 1"),  QStringLiteral("db usrrep 22 1"),
    QStringLiteral("db usrrep 160 1"), QStringLiteral("db usrrep 161 1"), QStringLiteral("db usrrep 162 1"),
    QStringLiteral("db usrrep 552 1"), QStringLiteral("db usrrep 553 1"), QStringLiteral("db usrrep 733 1"),
    QStringLiteral("db usrrep 803 1"),
};

constexpr int kScreenSaverKeepAwayMs = 65000;

constexpr qint16 kTestDistressTestMode = 2;
constexpr qint16 kTestInfo111 = 3;
constexpr qint16 kTestDistressEgc = 4;

const QString kItemSendInfo = QStringLiteral("mnuTestSendInfo65secs");
const QString kItemDistressTestMode = QStringLiteral("mnuTestDistressTestMode");
const QString kItemDistressEgc = QStringLiteral("mnuTestDistressEGCs65secs");

void queueFirst(const QString& line)
{
    Module1::QueueCommand(line, false, true);
}

bool isChecked(const MainMenu* menu, const QString& itemName)
{
    const QAction* item = menu ? menu->action(itemName) : nullptr;
    return item && item->isChecked();
}

void setChecked(const MainMenu* menu, const QString& itemName, bool checked)
{
    if (QAction* item = menu ? menu->action(itemName) : nullptr)
        item->setChecked(checked);
}

} // namespace

void MainForm::registerDeveloperMenus()
{
    for (const QueuedFirstItem& entry : kQueuedFirst) {
        const QString line = QString::fromLatin1(entry.line);
        m_menu->setItemHandler(QString::fromLatin1(entry.item), [line] { queueFirst(line); });
    }

    // Appended once as one block: the pump sends it a line at a time, after
    // whatever is already waiting, and a second choice adds it again.
    m_menu->setItemHandler(QStringLiteral("mnuSimDistressInfos"), [] {
        Module1::QueueCommand(kDistressInfoLines.join(QStringLiteral("\r\n")), true, false);
    });

    const int noticeCount = static_cast<int>(DeveloperNotices::cannedNotices().size());
    for (int i = 0; i < noticeCount; ++i)
        m_menu->setItemHandler(QStringLiteral("mnuSimInfo(%1)").arg(i), [i] { DeveloperNotices::runCannedNotice(i); });

    m_menu->setItemHandler(QStringLiteral("mnuLogWindow"), [] {
        DebugLog* log = DebugLog::form();
        log->show();
        log->raise();
        log->activateWindow();
    });
    m_menu->setItemHandler(QStringLiteral("mnuSendCommand"), [this] { CommandForm::Show(this); });
    m_menu->setItemHandler(QStringLiteral("mnuGetInfoQ726"), [this] {
        // Modal over the main window, yet without an event loop of its own:
        // the link's timers keep running while it is open.
        auto* form = new SimInfoForm(this);
        form->setAttribute(Qt::WA_DeleteOnClose);
        form->open();
    });

    m_menu->setItemHandler(QStringLiteral("mnuRepairEgcLog"), [this] {
        Seam<MailboxServices>::get().repairEgcLog();
    });
    m_menu->setItemHandler(QStringLiteral("mnuTestRxError"), [this] {
        Seam<MailboxServices>::get().showTestRxErrorForm();
    });

    m_menu->setItemHandler(QStringLiteral("mnuStartScreenSaver"), [] { Screensaver::StartScreenSaver(); });
    m_menu->setItemHandler(QStringLiteral("mnuStopScreenSaver"), [this] {
        const QString name = QStringLiteral("mnuStopScreenSaver");
        if (isChecked(m_menu, name)) {
            ScreensaverTimer->stop();
            setChecked(m_menu, name, false);
        } else {
            ScreensaverTimer->setInterval(kScreenSaverKeepAwayMs);
            ScreensaverTimer->start();
            setChecked(m_menu, name, true);
        }
    });

    m_menu->setItemHandler(kItemSendInfo, [this] { ChooseDelayedTest(kTestInfo111, kItemSendInfo); });
    m_menu->setItemHandler(kItemDistressTestMode,
                           [this] { ChooseDelayedTest(kTestDistressTestMode, kItemDistressTestMode); });
    m_menu->setItemHandler(kItemDistressEgc, [this] { ChooseDelayedTest(kTestDistressEgc, kItemDistressEgc); });
}

void MainForm::ChooseDelayedTest(qint16 action, const QString& itemName)
{
    if (isChecked(m_menu, itemName)) {
        gTestAction = 0;
        TestTimer->stop();
        setChecked(m_menu, itemName, false);
        return;
    }
    gTestAction = action;
    // The test runs 65 seconds after the timer was started; a test chosen
    // while another waits takes that one's place and its remaining time.
    if (!TestTimer->isActive())
        TestTimer->start();
    setChecked(m_menu, itemName, true);
}

void MainForm::TestTimer_Timer()
{
    switch (gTestAction) {
    case kTestDistressTestMode:
        m_commands.runCommand(MenuCommand::kDistressTestMode);
        setChecked(m_menu, kItemDistressTestMode, false);
        break;
    case kTestInfo111:
        DeveloperNotices::runCannedNotice(DeveloperNotices::kInfo111);
        setChecked(m_menu, kItemSendInfo, false);
        break;
    case kTestDistressEgc:
        queueFirst(kDistressEgcLine);
        setChecked(m_menu, kItemDistressEgc, false);
        break;
    default:
        break;
    }
    gTestAction = 0;
    TestTimer->stop();
}

bool MainForm::simulateEgcRxError() const
{
    return isChecked(m_menu, QStringLiteral("mnuSimEgcRxError"));
}

bool MainForm::simulateMsgRxError() const
{
    return isChecked(m_menu, QStringLiteral("mnuSimMsgRxError"));
}
