#pragma once
// The main window's menu bar as data: every menu, item and separator in
// order, with its object name, text ('&' marks the access key, "&&" shows one
// ampersand), shortcut and state as the window is first built. The widgets are
// made from it by MainMenu (shell/ui); the command numbers come from
// HotListCommandId.
#include <QList>
#include <QString>

namespace MenuBarLayout {

enum class Kind {
    Command,   // a menu item
    SubMenu,   // a menu holding the entries whose parent it is
    Separator, // a line; separators have no object name
};

// How an item's check mark changes.
enum class Check {
    None,    // no check mark
    Handler, // the item's command sets it (a choice does not flip it by itself)
    Toggle,  // a choice flips it, and that is all the item does
};

struct Entry {
    QString parent; // object name of the menu holding it; "" for the menu bar
    QString name;
    QString text;
    QString shortcut; // portable text such as "Ctrl+P"; "" for none
    Kind kind = Kind::Command;
    Check check = Check::None;
    bool checked = false;
    bool visible = true;
    bool enabled = true;
};

// Object names of the menus on the menu bar, left to right.
inline const QString kFileMenu = QStringLiteral("mnuFile");
inline const QString kEditMenu = QStringLiteral("mnuEdit");
inline const QString kViewMenu = QStringLiteral("mnuView");
inline const QString kMessagesMenu = QStringLiteral("mnuMessages");
inline const QString kDistressMenu = QStringLiteral("DistressMenu");
inline const QString kPositionMenu = QStringLiteral("mnuPosition");
inline const QString kOptionsMenu = QStringLiteral("mnuOptions");
inline const QString kFormsMenu = QStringLiteral("mnuForms");
inline const QString kHelpMenu = QStringLiteral("mnuHelp");
inline const QString kDebugMenu = QStringLiteral("mnuDebug");
inline const QString kTestMenu = QStringLiteral("mnuTest");

// "mnuForm(0)" to "mnuForm(63)": the Forms entries, one per electronic form.
QString formEntryName(int index);
// Text of an unused Forms entry.
inline const QString kEmptyFormText = QStringLiteral("Empty");

// The whole menu bar, each menu's entries in their order and every menu
// listed before its entries.
const QList<Entry>& entries();

} // namespace MenuBarLayout
