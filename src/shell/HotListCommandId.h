#pragma once
// Command numbers: every command the operator can reach from the menus (and the
// Contacts button) has one, so the hot list can count it and run it again.
//   0 to 63     the entries of the Forms menu, mnuForm(0) to mnuForm(63);
//   100 to 900  the menu commands, numbered by the top-level menu they sit in
//               (100s File, 200s Edit, 300s View, 400s Messages, 500s Distress,
//               600 Position, 700s Options, 800s Help, 900 the Contacts button).
// The numbers by name are in MenuCommands.h; numbers not assigned in
// HotListCommandId.cpp are not in use.
#include <QList>
#include <QString>
#include <QtGlobal>

using HotListCommandId = qint32;

namespace HotListCommands {

inline constexpr HotListCommandId kFirstFormsEntry = 0;
inline constexpr HotListCommandId kLastFormsEntry = 63;
inline constexpr int kFormsEntryCount = 64;

// 0 to 63.
bool isFormsEntry(HotListCommandId number);
// One of the assigned menu command numbers (100 to 900).
bool isMenuCommand(HotListCommandId number);

// The object name of the menu item (or, for 900, of the button) that carries
// a menu command number; "" for a number that is not assigned.
QString itemName(HotListCommandId number);
// The command number carried by the item of that object name; -1 when the
// item has none.
HotListCommandId numberOfItem(const QString& itemName);
// Every assigned menu command number, ascending.
QList<HotListCommandId> menuCommandNumbers();

// The hot-list caption of a menu command: resource string 1000 + number,
// without the resource-string base. "" for a number that is not an assigned
// menu command (forms take their caption from the Forms menu instead).
QString menuCommandCaption(HotListCommandId number);

} // namespace HotListCommands
