#include "shell/HotListState.h"

#include "shell/MenuCommands.h"

#include <initializer_list>

namespace HotListState {
namespace {

using namespace MenuCommand;

// The transceiver commands: offered only while the transceiver is connected.
constexpr std::initializer_list<HotListCommandId> kNeedConnection = {
    kInsertPosition, kInsertMobileNumber, kInsertUtcDateTime, kSendMessage, kLatestDistress, kPositionInfo,
    kLoginEast, kLoginPacific, kLoginIndian, kLoginWest, kLogout, kScan, kTransceiverStatus, kGpsStatus,
    kLinkTest, kEgcSetup, kRouting, kPuSettings, kDnids, kEnid, kLandMobileAlertSetting, kTerminalMode,
    kLesConfig, kMobileNumber, kAntennaQ701AB, kAntennaQ702L, kAntennaQ705AB, kAntennaQ705LM, kSetLocalTime,
};

} // namespace

void EnableHotListItems(cHotList& list, const Conditions& conditions)
{
    for (const HotListCommandId number : kNeedConnection)
        list.Enable(number, conditions.connected);
    // The distress functions do not exist on SOLAS type 1 at all.
    const bool distress = conditions.connected && conditions.solasType != 1;
    list.Enable(MenuCommand::kDistressGenerator, distress);
    list.Enable(MenuCommand::kDistressTestMode, distress);
    // The port settings can only change while the port is not in use.
    list.Enable(MenuCommand::kCommSettings, !conditions.connected);
    list.Enable(MenuCommand::kCompactMode, conditions.screenFitsCompactMode);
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
