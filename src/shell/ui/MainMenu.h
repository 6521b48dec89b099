#pragma once
// The main window's menu bar, built from MenuBarLayout. Every menu and item
// carries its layout name as object name (a sub-menu's QMenu and its menu
// action both do), so the window and the tests find them by name.
//
// Choosing an item runs its command through the CommandDispatcher (numbered
// items, the Forms entries) or through the handler set for its name (the
// others). A numbered item stays disabled while no handler is plugged in for
// its number, and an unnumbered one while its name has none, so a part of the
// program that is not there yet is visibly unavailable; plugging a handler in
// enables the item. Register the handlers before the first menu-state update.
//
// Check marks: an item whose command owns its check mark (compact mode,
// logging, the preferred ocean region, ...) is not flipped by the choice
// itself; the handler sets it. Plain toggles flip and do nothing else.
#include "shell/CommandDispatcher.h"
#include "shell/MenuBarLayout.h"

#include <QHash>
#include <QObject>
#include <QPointer>

#include <functional>

class QAction;
class QMenu;
class QMenuBar;

class MainMenu : public QObject {
    Q_OBJECT
public:
    // Fills `bar` with every menu and returns the object that knows them; it
    // is a child of the bar. `dispatcher` must outlive the bar's items being
    // chosen (the main window owns both).
    static MainMenu* build(QMenuBar* bar, CommandDispatcher* dispatcher);

    // The item (or a sub-menu's menu action) of that object name; nullptr for
    // an unknown name.
    QAction* action(const QString& name) const;
    // The menu of that object name, top-level or sub-menu.
    QMenu* menu(const QString& name) const;
    // mnuForm(index); its data() holds the form's file name (the entry's tag).
    QAction* formEntry(int index) const;
    // The item carrying a command number (Forms entries included); nullptr
    // when no menu item has it (900 is the Contacts button).
    QAction* commandAction(HotListCommandId number) const;
    // The command number of an item; -1 when it has none.
    HotListCommandId commandNumber(const QAction* item) const;

    // Handler of an item without a command number (ExitMenu, the developer
    // items); an empty function removes it. False for an unknown name or a
    // numbered item (those go through the dispatcher).
    bool setItemHandler(const QString& name, std::function<void()> handler);

    // The menu-state rules' wish for an item: it is enabled when they want it
    // and its command can act (its handler is there, with what it needs).
    void setItemEnabled(QAction* item, bool enabled);
    // Applies the rules' last wish again to every item, after windows or reply
    // parsers came or went.
    void refreshAvailability();

    // The Forms button: reopens the form named by "[LastForm]" when its entry
    // is visible. Returns whether a form was opened.
    bool openLastForm(const QString& lastFormValue);

private:
    MainMenu(QMenuBar* bar, CommandDispatcher* dispatcher);
    void addEntry(const MenuBarLayout::Entry& entry);
    void onTriggered(QAction* item, bool checked);
    void updateAvailability(QAction* item);
    QHash<const QAction*, bool> m_wanted;
    bool hasHandler(const QAction* item) const;

    QMenuBar* m_bar;
    CommandDispatcher* m_dispatcher;
    QHash<QString, QAction*> m_actions;
    QHash<QString, QMenu*> m_menus;
    QHash<const QAction*, MenuBarLayout::Entry> m_entries;
    QHash<QString, std::function<void()>> m_itemHandlers;
};
