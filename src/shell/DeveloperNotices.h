#pragma once
// The canned notice replies of the Test menu ("Simulate in Kestrova"): whole
// replies to "st -l" as the transceiver frames them (echo line, notice lines,
// the prompt line, joined by CR LF), handed straight to the notice interpreter
// without the link. They let the notice handling be tried without a
// transceiver that can be made to raise each notice.
#include <QList>
#include <QString>

namespace DeveloperNotices {

// Which passes of the notice interpreter a reply goes through.
enum class Operation {
    Infos,          // CInfo::CheckInfos
    Errors,         // CInfo::CheckErrors
    InfosAndErrors, // CheckInfos, then CheckErrors with the same text
};

struct CannedNotice {
    QString caption; // the menu item's caption
    Operation operation;
    QString reply;
};

// The notices in menu order: entry i belongs to the item "mnuSimInfo(i)".
const QList<CannedNotice>& cannedNotices();

// Index of the notice "Info 111: Update position" (the delayed "Send info"
// test runs it).
inline constexpr int kInfo111 = 3;

// Hands the reply of entry `index` to Module1::gInfo as its operation says;
// an index outside the table does nothing and gives false.
bool runCannedNotice(int index);

} // namespace DeveloperNotices
