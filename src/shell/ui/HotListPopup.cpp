#include "shell/ui/HotListPopup.h"

#include "shell/HotListState.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QTimer>
#include <QWidget>

HotListPopup::HotListPopup(cHotList* list, CommandDispatcher* dispatcher, QWidget* owner, QObject* parent)
    : QObject(parent)
    , m_list(list)
    , m_dispatcher(dispatcher)
    , m_owner(owner)
    , m_timer(new QTimer(this))
{
    m_timer->setObjectName(QStringLiteral("HotListTimer"));
    m_timer->setInterval(kTimerIntervalMs);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &HotListPopup::HotListTimer_Timer);
}

void HotListPopup::armHotListTimer()
{
    m_timer->start();
}

void HotListPopup::HotListTimer_Timer()
{
    m_timer->stop();
    if (m_popup || !m_list)
        return;
    // Built from a copy: the command that runs counts its use in the list.
    const auto entries = HotListState::popupEntries(m_list->GetItems());
    if (entries.isEmpty())
        return;
    QWidget* owner = m_owner ? m_owner.data() : nullptr;
    if (!owner) {
        const auto windows = QApplication::topLevelWidgets();
        for (QWidget* w : windows) {
            if (w->isWindow() && !qobject_cast<QMenu*>(w)) {
                owner = w;
                break;
            }
        }
    }
    if (!owner)
        return;

    auto* popup = new QMenu(owner);
    popup->setObjectName(QStringLiteral("HotListPopup"));
    for (const auto& entry : entries) {
        QAction* item = popup->addAction(entry.text);
        item->setData(entry.itemId);
    }
    connect(popup, &QMenu::triggered, this, [this](QAction* item) { onChosen(item->data().toInt()); });
    // Hiding comes before the chosen item's signal, so the menu goes only
    // once control is back in the event loop.
    connect(popup, &QMenu::aboutToHide, popup, &QObject::deleteLater);
    m_popup = popup;
    popup->popup(QCursor::pos());
}

void HotListPopup::onChosen(int itemId)
{
    const HotListCommandId number = HotListState::chosenCommand(itemId);
    // Numbers outside the forms and the menu commands do nothing.
    if (m_dispatcher)
        m_dispatcher->runCommand(number);
}
