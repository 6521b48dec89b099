/*
 * Turns the layout's flat list of entries into menus and actions on the bar, then links those
 * actions to the code that carries them out. Entries are added in list order, and a listener on
 * the dispatcher has an item's enabled state worked out again when its number is reported. A
 * chosen item goes to the dispatcher if it has a number, otherwise to the handler stored under its
 * name. For a command, the wish of the menu-state rules and the presence of a handler are kept
 * apart and joined only in updateAvailability().
 */
#include "shell/ui/MainMenu.h"

#include "shell/FormKeys.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

using MenuBarLayout::Check;
using MenuBarLayout::Entry;
using MenuBarLayout::Kind;

MainMenu::MainMenu(QMenuBar* bar, CommandDispatcher* dispatcher)
    : QObject(bar)
    , m_bar(bar)
    , m_dispatcher(dispatcher)
{
}

MainMenu* MainMenu::build(QMenuBar* bar, CommandDispatcher* dispatcher)
{
    auto* self = new MainMenu(bar, dispatcher);
    self->setObjectName(QStringLiteral("MainMenu"));
    for (const Entry& entry : MenuBarLayout::entries())
        self->addEntry(entry);
    if (dispatcher) {
        // The listener is never taken off the dispatcher, so it may be called after the bar has
        // deleted this object; the QPointer is null by then and the call does nothing.
        QPointer<MainMenu> guard(self);
        dispatcher->addListener([guard](HotListCommandId number) {
            if (!guard)
                return;
            if (QAction* item = guard->commandAction(number))
                guard->updateAvailability(item);
        });
    }
    return self;
}

void MainMenu::addEntry(const Entry& entry)
{
    QMenu* parentMenu = entry.parent.isEmpty() ? nullptr : m_menus.value(entry.parent);
    if (!entry.parent.isEmpty() && !parentMenu)
        return; // the layout lists every menu before its entries

    // Only a sub-menu may have an empty parent: separators and commands are added through
    // parentMenu, which is null at the top level.
    if (entry.kind == Kind::Separator) {
        parentMenu->addSeparator();
        return;
    }

    QAction* item = nullptr;
    if (entry.kind == Kind::SubMenu) {
        QMenu* menu = parentMenu ? parentMenu->addMenu(entry.text) : m_bar->addMenu(entry.text);
        menu->setObjectName(entry.name);
        item = menu->menuAction();
        m_menus.insert(entry.name, menu);
    } else {
        item = parentMenu->addAction(entry.text);
        if (!entry.shortcut.isEmpty())
            item->setShortcut(QKeySequence(entry.shortcut, QKeySequence::PortableText));
        if (entry.check != Check::None) {
            item->setCheckable(true);
            item->setChecked(entry.checked);
        }
        // triggered() comes from a choice, not from setChecked(), so neither the first mark above
        // nor the one put back in onTriggered() runs a command.
        connect(item, &QAction::triggered, this, [this, item](bool checked) { onTriggered(item, checked); });
    }
    item->setObjectName(entry.name);
    item->setVisible(entry.visible);
    item->setEnabled(entry.enabled);
    m_actions.insert(entry.name, item);
    m_entries.insert(item, entry);
    // Must come after the object name and both inserts, because the handler lookup reads all
    // three.
    if (entry.kind == Kind::Command)
        updateAvailability(item);
}

QAction* MainMenu::action(const QString& name) const
{
    return m_actions.value(name);
}

QMenu* MainMenu::menu(const QString& name) const
{
    return m_menus.value(name);
}

QAction* MainMenu::formEntry(int index) const
{
    if (!HotListCommands::isFormsEntry(index))
        return nullptr;
    return action(MenuBarLayout::formEntryName(index));
}

QAction* MainMenu::commandAction(HotListCommandId number) const
{
    if (HotListCommands::isFormsEntry(number))
        return formEntry(number);
    const QString name = HotListCommands::itemName(number);
    return name.isEmpty() ? nullptr : action(name);
}

HotListCommandId MainMenu::commandNumber(const QAction* item) const
{
    if (!item)
        return -1;
    // A Forms entry's number is its index, found by comparing pointers; other items are looked up
    // by object name.
    for (int i = 0; i < HotListCommands::kFormsEntryCount; ++i) {
        if (formEntry(i) == item)
            return i;
    }
    return HotListCommands::numberOfItem(item->objectName());
}

bool MainMenu::setItemHandler(const QString& name, std::function<void()> handler)
{
    QAction* item = action(name);
    if (!item || m_entries.value(item).kind != Kind::Command || commandNumber(item) >= 0)
        return false;
    if (handler)
        m_itemHandlers.insert(name, std::move(handler));
    else
        m_itemHandlers.remove(name);
    updateAvailability(item);
    return true;
}

bool MainMenu::hasHandler(const QAction* item) const
{
    const Entry entry = m_entries.value(item);
    if (entry.check == Check::Toggle)
        return true; // flipping the mark is the whole command
    const HotListCommandId number = commandNumber(item);
    if (HotListCommands::isFormsEntry(number))
        return true; // the Forms entries are listed and enabled with their forms
    if (number >= 0)
        return m_dispatcher && m_dispatcher->hasHandler(number);
    return m_itemHandlers.contains(entry.name);
}

void MainMenu::updateAvailability(QAction* item)
{
    // Without a stored wish the layout's own flag counts. An item with enabled = true and no
    // handler is disabled, and setting a handler enables it; after a wish of false it stays
    // disabled even with one.
    const Entry entry = m_entries.value(item);
    // Availability only ever holds an item back; the menu-state rules decide
    // the rest once the handler is there.
    item->setEnabled(m_wanted.value(item, entry.enabled) && hasHandler(item));
}

void MainMenu::setItemEnabled(QAction* item, bool enabled)
{
    if (!item)
        return;
    if (!m_entries.contains(item) || m_entries.value(item).kind != Kind::Command) {
        item->setEnabled(enabled); // a sub-menu follows the rules alone
        return;
    }
    m_wanted.insert(item, enabled);
    updateAvailability(item);
}

void MainMenu::refreshAvailability()
{
    for (auto it = m_entries.constBegin(); it != m_entries.constEnd(); ++it) {
        // The Forms entries are the forms subsystem's: it lists and enables
        // them itself, and putting back their first state would undo that.
        if (it.value().kind == Kind::Command && it.value().parent != MenuBarLayout::kFormsMenu)
            updateAvailability(const_cast<QAction*>(it.key()));
    }
}

void MainMenu::onTriggered(QAction* item, bool checked)
{
    const Entry entry = m_entries.value(item);
    // Qt has already flipped the mark: choosing an unmarked item arrives with checked = true, and
    // false is set again before the command runs.
    if (entry.check == Check::Handler)
        item->setChecked(!checked); // put back: the command decides the mark
    const HotListCommandId number = commandNumber(item);
    if (number >= 0) {
        if (m_dispatcher)
            m_dispatcher->runCommand(number);
        return;
    }
    const auto it = m_itemHandlers.constFind(entry.name);
    if (it != m_itemHandlers.constEnd()) {
        // Runs a copy, since the handler may replace or remove its own entry in m_itemHandlers
        // while it is running.
        const auto handler = it.value();
        handler();
    }
}

bool MainMenu::openLastForm(const QString& lastFormValue)
{
    const auto index = FormKeys::lastFormIndex(lastFormValue);
    if (!index)
        return false;
    QAction* entry = formEntry(*index);
    // Only the entry's visibility is tested here, not whether it is enabled, because the command
    // is run directly and not through the action.
    if (!entry || !entry->isVisible() || !m_dispatcher)
        return false;
    return m_dispatcher->runCommand(*index);
}
