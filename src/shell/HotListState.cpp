#include "shell/HotListState.h"

#include <initializer_list>

namespace HotListState {
namespace {

// The transceiver commands: offered only while the transceiver is connected.
constexpr std::initializer_list<HotListCommandId> kNeedConnection = {
    200, 203, 204, 400, 501, 600, 700, 701, 702, 703, 704, 705, 713, 714, 715,
    717, 718, 719, 722, 723, 724, 728, 729, 731, 732, 733, 734, 735, 736,
};

} // namespace

void EnableHotListItems(cHotList& list, const Conditions& conditions)
{
    for (const HotListCommandId number : kNeedConnection)
        list.Enable(number, conditions.connected);
    // The distress functions do not exist on SOLAS type 1 at all.
    const bool distress = conditions.connected && conditions.solasType != 1;
    list.Enable(500, distress);
    list.Enable(502, distress);
    // The port settings can only change while the port is not in use.
    list.Enable(737, !conditions.connected);
    list.Enable(305, conditions.screenFitsCompactMode);
}

QList<PopupEntry> popupEntries(const QList<HotListItem>& items)
{
    QList<PopupEntry> entries;
    for (const HotListItem& item : items) {
        if (item.Enabled)
            entries.append(PopupEntry {item.MenuId + 1, item.Name});
    }
    return entries;
}

} // namespace HotListState
