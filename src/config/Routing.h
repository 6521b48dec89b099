#pragma once
// The routing of received files: for five classes of files, whether the
// transceiver stores them on its disk (1), prints them locally (2) and
// remotely (4); and where its local printer is attached. Read with "set -z"
// and the interactive "ro" menu, written back with "ro <file>  <mask>" and
// "se -z PRINTER=...".
#include <QString>
#include <QStringList>

#include <array>

namespace Routing {

inline const QString kRoutingForm = QStringLiteral("RoutingForm");

struct FileClass {
    int fileNumber;
    const char* menuLabel; // 40 characters, what precedes the mask digit
    const char* caption;   // the dialog row
    const char* boxPrefix; // "<prefix>Disk", "<prefix>LocalPrinter", "<prefix>RemotePrinter"
};
constexpr int kClassCount = 5;
const std::array<FileClass, kClassCount>& fileClasses();

enum Bit { kDisk = 1, kLocalPrinter = 2, kRemotePrinter = 4 };
using Masks = std::array<int, kClassCount>;

// The mask of each class in the routing menu of a "ro" reply; 0 for a class
// (or all) the reply does not show.
Masks masksFromMenu(const QString& reply);
// "ro 10  3" ... for each class in table order.
QStringList routingCommands(const Masks& masks);

// The local printer option: attached to the PC, to the transceiver, or off.
enum class PrinterOption { None, PC, Modem, Off };
// The option a "set -z" reply shows; on product type 4 always Off.
PrinterOption printerOptionFromReply(const QString& reply, int productType);
// "se -z PRINTER=NO" / "=YES" / "=OFF"; "" for None.
QString printerCommand(PrinterOption option);
// The option buttons' object names.
QString optionButton(PrinterOption option);

} // namespace Routing

namespace Module1 {
// Connected: the busy box and "set -z" with "ro"; the replies show the
// dialog. Otherwise the dialog opens with its routing boxes empty.
void RequestRoutingSetup();
// "set -z": the local printer option of the dialog.
void ParsePrinterRoutingReply(const QString& reply);
// "ro": the fifteen boxes, the answer "0" that leaves the menu, the dialog shown.
void ParseRoutingReply(const QString& reply);
} // namespace Module1
