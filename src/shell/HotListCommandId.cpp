/*
 * Translates between command numbers, the object names of menu items and hot-list captions. One
 * constant table, kAssigned, is behind every menu-command lookup: searches by number go through
 * find, a binary search that relies on the table's order, while the search by name walks the rows.
 * Forms entries are not in the table; they are recognised by their number range alone. Nothing
 * here changes at run time, so the functions can be called in any order.
 */
#include "shell/HotListCommandId.h"

#include "core/UsefullRoutines.h"
#include "shell/MenuCommands.h"

#include <algorithm>
#include <iterator>

namespace HotListCommands {
namespace {

// One row ties a number to an item. A command without a row is unknown to all lookups here, even
// if MenuCommands.h names its number.
struct Assigned {
    HotListCommandId number;
    // Must match the object name exactly, including upper and lower case. For menu items that is
    // the name given in MenuBarLayout.cpp; "AddrbookButton" is the button and has no entry there.
    const char* item;
};

// Sorted by number.
constexpr Assigned kAssigned[] = {
    {MenuCommand::kLoadFile, "LoadFileMenu"},
    {MenuCommand::kMergeFile, "MergeFileMenu"},
    {MenuCommand::kSaveEditor, "SaveEditorMenu"},
    {MenuCommand::kClearEditor, "MnuClearEditor"},
    {MenuCommand::kPrintEditor, "PrintEditorMenu"},
    {MenuCommand::kInsertPosition, "InsertPosition"},
    {MenuCommand::kInsertSpeedCourse, "mnuInsertSpeedCourse"},
    {MenuCommand::kInsertSignature, "InsertSignature"},
    {MenuCommand::kInsertMobileNumber, "insertmobilenumber"},
    {MenuCommand::kInsertUtcDateTime, "Insertutcdatetime"},
    {MenuCommand::kInsertLocalDateTime, "InsertLocalDateTime"},
    {MenuCommand::kInsertVesselName, "mnuInsertVesselName"},
    {MenuCommand::kInsertVesselData, "mnuInsertVesselData"},
    {MenuCommand::kVesselData, "mnuVesselData"},
    {MenuCommand::kDefineSignature, "DefineSignature"},
    {MenuCommand::kViewEditor, "mnuViewEditor"},
    {MenuCommand::kViewInbox, "InboxMenu"},
    {MenuCommand::kViewSentItems, "SentItemsMenu"},
    {MenuCommand::kViewEgc, "EgcMenu"},
    {MenuCommand::kViewInfoLog, "mnuInfoLog"},
    {MenuCommand::kCompactMode, "mnuCompactMode"},
    {MenuCommand::kSendMessage, "SendMessage"},
    {MenuCommand::kFunctionKeySetup, "mnuFunctionKeySetup"},
    {MenuCommand::kFunctionKey1, "mnuF1"},
    {MenuCommand::kFunctionKey2, "mnuF2"},
    {MenuCommand::kFunctionKey3, "mnuF3"},
    {MenuCommand::kFunctionKey4, "mnuF4"},
    {MenuCommand::kFunctionKey5, "mnuF5"},
    {MenuCommand::kFunctionKey6, "mnuF6"},
    {MenuCommand::kFunctionKey7, "mnuF7"},
    {MenuCommand::kFunctionKey8, "mnuF8"},
    {MenuCommand::kDistressGenerator, "DistressGeneratorMenu"},
    {MenuCommand::kLatestDistress, "mnuLatestDistress"},
    {MenuCommand::kDistressTestMode, "DistressTestModeMenu"},
    {MenuCommand::kTestSound, "mnuTestSound"},
    {MenuCommand::kPositionInfo, "PositionInfoMenu"},
    {MenuCommand::kLoginEast, "LoginEastMenu"},
    {MenuCommand::kLoginPacific, "LoginPacificMenu"},
    {MenuCommand::kLoginIndian, "LoginIndianMenu"},
    {MenuCommand::kLoginWest, "LoginWestMenu"},
    {MenuCommand::kLogout, "LogoutMenu"},
    {MenuCommand::kScan, "ScanMenu"},
    {MenuCommand::kSetDefaultLes, "SetDefaultLESMenu"},
    {MenuCommand::kSetDefaultIsp, "SetDefaultISPMenu"},
    {MenuCommand::kPreferredEast, "PreferredEastMenu"},
    {MenuCommand::kPreferredPacific, "PreferredPacificMenu"},
    {MenuCommand::kPreferredIndian, "PreferredIndianMenu"},
    {MenuCommand::kPreferredWest, "PreferredWestMenu"},
    {MenuCommand::kPreferredNone, "PreferredNoneMenu"},
    {MenuCommand::kTransceiverStatus, "TransceiverStatusMenu"},
    {MenuCommand::kGpsStatus, "GPSStatusMenu"},
    {MenuCommand::kLinkTest, "LinktestMenu"},
    {MenuCommand::kSettings, "mnuSettings"},
    {MenuCommand::kEgcSetup, "ConfigEGCMenu"},
    {MenuCommand::kRouting, "RoutingMenu"},
    {MenuCommand::kPuSettings, "DNID"},
    {MenuCommand::kAdsSettings, "DNIDADSPositionReporting"},
    {MenuCommand::kMessageReporting, "Message"},
    {MenuCommand::kDnids, "DNIDMenu"},
    {MenuCommand::kEnid, "ENIDMenu"},
    {MenuCommand::kLandMobileAlertSetting, "LMAlertSetting"},
    {MenuCommand::kTransmitPassword, "TransmitPasswordMenu"},
    {MenuCommand::kConfigPassword, "ConfigPasswordMenu"},
    {MenuCommand::kRemoteConfigPassword, "mnuRemoteConfigPassword"},
    {MenuCommand::kTerminalMode, "TerminalModeMenu"},
    {MenuCommand::kLesConfig, "LESMenu"},
    {MenuCommand::kEMailServices, "EMailServicesMenu"},
    {MenuCommand::kMobileNumber, "mobileNoMenu"},
    {MenuCommand::kAntennaQ701AB, "ZRQ701ABFMenu"},
    {MenuCommand::kAntennaQ702L, "ZRQ702LMenu"},
    {MenuCommand::kAntennaQ705AB, "ZRQ705ABMenu"},
    {MenuCommand::kAntennaQ705LM, "ZRQ705LMMenu"},
    {MenuCommand::kSetLocalTime, "SetLocalTime"},
    {MenuCommand::kCommSettings, "CommSettings"},
    {MenuCommand::kAbout, "aboutquorinmenu"},
    {MenuCommand::kSystemInfo, "SystemInfoMenu"},
    {MenuCommand::kLogging, "mnuLogging"},
    {MenuCommand::kContacts, "AddrbookButton"},
};
// A row added in the wrong place stops the build instead of making find miss numbers. Only the
// order is checked: two rows with the same number would compile, and find would return the first
// of them.
static_assert(std::is_sorted(std::begin(kAssigned), std::end(kAssigned),
                             [](const Assigned& a, const Assigned& b) { return a.number < b.number; }));

// Returns a pointer into the constant table, valid for the whole run, or nullptr for an unassigned
// number.
const Assigned* find(HotListCommandId number)
{
    const auto* end = std::end(kAssigned);
    const auto* it = std::lower_bound(std::begin(kAssigned), end, number,
                                      [](const Assigned& a, HotListCommandId n) { return a.number < n; });
    // lower_bound gives the first row whose number is not smaller, which need not be a match. For
    // 64 it stops at the first row, whose number is larger, so the equality test rejects it; for a
    // number above the last row it returns end, which must be ruled out before it is dereferenced.
    return (it != end && it->number == number) ? it : nullptr;
}

} // namespace

bool isFormsEntry(HotListCommandId number)
{
    // Both ends are included: 0 and 63 pass, 64 does not. The -1 that numberOfItem returns for an
    // unknown name fails here and in isMenuCommand.
    return number >= kFirstFormsEntry && number <= kLastFormsEntry;
}

bool isMenuCommand(HotListCommandId number)
{
    return find(number) != nullptr;
}

QString itemName(HotListCommandId number)
{
    const Assigned* a = find(number);
    // An unassigned number gives a null QString, which compares equal to "".
    return a ? QString::fromLatin1(a->item) : QString();
}

HotListCommandId numberOfItem(const QString& item)
{
    // The table is sorted by number, not by name, so this has to be a linear search. The
    // comparison is case-sensitive: "InsertMobileNumber" does not find "insertmobilenumber".
    for (const Assigned& a : kAssigned) {
        if (item == QLatin1String(a.item))
            return a.number;
    }
    // -1 rather than 0, because 0 is the first Forms entry.
    return -1;
}

QList<HotListCommandId> menuCommandNumbers()
{
    // Ascending order comes straight from the table; no sorting is done. Each call builds a new
    // list that the caller may change.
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
    // For example, 305 (compact mode) has a row and reads resource string 1305. Number 5 has none
    // and was turned away above, although string 1005 lies among the send results.
    return UsefullRoutines::LoadResStringOffset(number);
}

} // namespace HotListCommands
