#pragma once
// Which hot-list entries the popup offers in the current transceiver state,
// and how the popup's items map to command numbers.
#include "shell/cHotList.h"

namespace HotListState {

struct Conditions {
    bool connected = false;
    // The session's SOLAS type; 1 is the transceiver without a distress
    // function.
    int solasType = 0;
    // The screen is at least 800 x 600 pixels (compact mode can be switched).
    bool screenFitsCompactMode = true;
};

// Sets the Enabled flag of the entries that depend on the state: the
// transceiver commands follow the connection, 500 and 502 also the SOLAS type,
// COM settings (737) the opposite of the connection, compact mode (305) the
// screen size. Every other entry is left as it is (206, the vessel name, has
// its own rule). Entries not in the list stay absent.
void EnableHotListItems(cHotList& list, const Conditions& conditions);

// One text item of the popup. Item ids are command number + 1, because the
// popup's "nothing chosen" is 0 and form 0 is a real command.
struct PopupEntry {
    int itemId = 0;
    QString text;

    friend bool operator==(const PopupEntry&, const PopupEntry&) = default;
};

// The enabled entries in list order; disabled ones are left out (they keep
// their place and count in the list).
QList<PopupEntry> popupEntries(const QList<HotListItem>& items);

// The command number chosen in the popup: the item id - 1 (-1 when nothing
// was chosen).
inline HotListCommandId chosenCommand(int itemId)
{
    return itemId - 1;
}

} // namespace HotListState
