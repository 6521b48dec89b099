#pragma once
// F12 and the hot-list popup: the key arms HotListTimer (100 ms, one shot);
// when it fires, the enabled hot-list entries are offered in a popup menu at
// the mouse pointer, most used first, and the chosen one runs through the
// command dispatcher exactly as its menu item would (the handler counts the
// use). The popup does not block: the event loop, and with it the link, keeps
// running while it is open.
#include "shell/CommandDispatcher.h"
#include "shell/cHotList.h"

#include <QObject>
#include <QMenu>
#include <QPointer>

class QTimer;
class QWidget;

class HotListPopup : public QObject {
    Q_OBJECT
public:
    static constexpr int kTimerIntervalMs = 100;

    // `owner` is the main window: the popup belongs to it. The list and the
    // dispatcher belong to the main window as well and must outlive this.
    HotListPopup(cHotList* list, CommandDispatcher* dispatcher, QWidget* owner, QObject* parent = nullptr);

    // HotListTimer: stopped except between an F12 press and its popup.
    QTimer* HotListTimer() const { return m_timer; }
    // F12.
    void armHotListTimer();
    // The timer's event: shows the popup (nothing when the list offers no
    // entry, when a popup is already open or when there is no window to own
    // it) and stops the timer.
    void HotListTimer_Timer();

    // The open popup, nullptr when none is open. Its actions carry the item
    // id (command number + 1) in data().
    QMenu* currentPopup() const { return m_popup; }

private:
    void onChosen(int itemId);

    cHotList* m_list;
    CommandDispatcher* m_dispatcher;
    QPointer<QWidget> m_owner;
    QTimer* m_timer;
    QPointer<QMenu> m_popup;
};
