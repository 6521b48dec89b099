#include "shell/HotListCommandId.h"

#include "core/UsefullRoutines.h"

#include <algorithm>
#include <iterator>

namespace HotListCommands {
namespace {

struct Assigned {
    HotListCommandId number;
    const char* item;
};

// Sorted by number.
constexpr Assigned kAssigned[] = {
    {100, "LoadFileMenu"},
    {101, "MergeFileMenu"},
    {102, "SaveEditorMenu"},
    {103, "MnuClearEditor"},
    {104, "PrintEditorMenu"},
    {200, "InsertPosition"},
    {201, "mnuInsertSpeedCourse"},
    {202, "InsertSignature"},
    {203, "insertmobilenumber"},
    {204, "Insertutcdatetime"},
    {205, "InsertLocalDateTime"},
    {206, "mnuInsertVesselName"},
    {207, "mnuInsertVesselData"},
    {208, "mnuVesselData"},
    {209, "DefineSignature"},
    {300, "mnuViewEditor"},
    {301, "InboxMenu"},
    {302, "SentItemsMenu"},
    {303, "EgcMenu"},
    {304, "mnuInfoLog"},
    {305, "mnuCompactMode"},
    {400, "SendMessage"},
    {401, "mnuFunctionKeySetup"},
    {402, "mnuF1"},
    {403, "mnuF2"},
    {404, "mnuF3"},
    {405, "mnuF4"},
    {406, "mnuF5"},
    {407, "mnuF6"},
    {408, "mnuF7"},
    {409, "mnuF8"},
    {500, "DistressGeneratorMenu"},
    {501, "mnuLatestDistress"},
    {502, "DistressTestModeMenu"},
    {503, "mnuTestSound"},
    {600, "PositionInfoMenu"},
    {700, "LoginEastMenu"},
    {701, "LoginPacificMenu"},
    {702, "LoginIndianMenu"},
    {703, "LoginWestMenu"},
    {704, "LogoutMenu"},
    {705, "ScanMenu"},
    {706, "SetDefaultLESMenu"},
    {707, "SetDefaultISPMenu"},
    {708, "PreferredEastMenu"},
    {709, "PreferredPacificMenu"},
    {710, "PreferredIndianMenu"},
    {711, "PreferredWestMenu"},
    {712, "PreferredNoneMenu"},
    {713, "TransceiverStatusMenu"},
    {714, "GPSStatusMenu"},
    {715, "LinktestMenu"},
    {716, "mnuSettings"},
    {717, "ConfigEGCMenu"},
    {718, "RoutingMenu"},
    {719, "DNID"},
    {720, "DNIDADSPositionReporting"},
    {721, "Message"},
    {722, "DNIDMenu"},
    {723, "ENIDMenu"},
    {724, "LMAlertSetting"},
    {725, "TransmitPasswordMenu"},
    {726, "ConfigPasswordMenu"},
    {727, "mnuRemoteConfigPassword"},
    {728, "TerminalModeMenu"},
    {729, "LESMenu"},
    {730, "EMailServicesMenu"},
    {731, "mobileNoMenu"},
    {732, "ZRQ701ABFMenu"},
    {733, "ZRQ702LMenu"},
    {734, "ZRQ705ABMenu"},
    {735, "ZRQ705LMMenu"},
    {736, "SetLocalTime"},
    {737, "CommSettings"},
    {800, "aboutquorinmenu"},
    {801, "SystemInfoMenu"},
    {802, "mnuLogging"},
    {900, "AddrbookButton"},
};

const Assigned* find(HotListCommandId number)
{
    const auto* end = std::end(kAssigned);
    const auto* it = std::lower_bound(std::begin(kAssigned), end, number,
                                      [](const Assigned& a, HotListCommandId n) { return a.number < n; });
    return (it != end && it->number == number) ? it : nullptr;
}

} // namespace

bool isFormsEntry(HotListCommandId number)
{
    return number >= kFirstFormsEntry && number <= kLastFormsEntry;
}

bool isMenuCommand(HotListCommandId number)
{
    return find(number) != nullptr;
}

QString itemName(HotListCommandId number)
{
    const Assigned* a = find(number);
    return a ? QString::fromLatin1(a->item) : QString();
}

HotListCommandId numberOfItem(const QString& item)
{
    for (const Assigned& a : kAssigned) {
        if (item == QLatin1String(a.item))
            return a.number;
    }
    return -1;
}

QList<HotListCommandId> menuCommandNumbers()
{
    QList<HotListCommandId> numbers;
    for (const Assigned& a : kAssigned)
        numbers.append(a.number);
    return numbers;
}

QString menuCommandCaption(HotListCommandId number)
{
    // Only assigned numbers: the resource table also holds texts at 1000 to
    // 1022 (send results) that must never turn up as a hot-list caption.
    if (!isMenuCommand(number))
        return QString();
    return UsefullRoutines::LoadResStringOffset(number);
}

} // namespace HotListCommands
