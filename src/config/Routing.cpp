/*
 * Translates between the transceiver's routing texts and the routing dialog. A request queues two
 * commands; the reply to the first sets the printer option, and the reply to the second fills the
 * boxes, leaves the transceiver's menu and shows the dialog. The parsing and command functions
 * work on plain values, while the Module1 functions touch the session, the command queue and the
 * windows. Masks carry no file number, so every loop relies on the order of the one class table.
 */
#include "config/Routing.h"

#include "config/LesLists.h"
#include "core/Windows.h"
#include "link/CSession.h"
#include "link/LinkState.h"

namespace Routing {

// The position in this table is also the index into Masks. The blanks in a menu label count, since
// the mask digit is looked for directly behind the label's last character.
const std::array<FileClass, kClassCount>& fileClasses()
{
    static const std::array<FileClass, kClassCount> classes {{
        {10, "10 : RX  Store & forward              : ",
         "Mail..................................................:", "Mail"},
        {30, "30 : EGC System                       : ", "EGC System Messages.................:", "System"},
        {31, "31 : EGC FleetNET                     : ", "EGC FleetNET Messages.............:", "FleetNET"},
        {32, "32 : EGC SafetyNET Routine+Safety     : ", "EGC SafetyNET Safety..................:", "Safety"},
        {33, "33 : EGC SafetyNET Urgent+Distress    : ", "EGC SafetyNET Urgent+Distress.:", "Distress"},
    }};
    return classes;
}

// "ro". Demands the menu's heading "Configuration of message file output",
// its closing "Enter filenumber >", and each file class's label of 40
// characters with the mask digit right behind it; the order of the classes
// and other lines of the menu are open.
Masks masksFromMenu(const QString& reply)
{
    // Starts with all masks 0, which is what the early returns hand back when the heading or the
    // prompt is missing.
    Masks masks {};
    const qsizetype start = reply.indexOf(QStringLiteral("Configuration of message file output"));
    if (start < 0)
        return masks;
    // The search begins at the heading, so a prompt left over from earlier output is not taken for
    // the end of this menu.
    const qsizetype prompt = reply.indexOf(QStringLiteral("Enter filenumber >"), start, Qt::CaseInsensitive);
    if (prompt < 0)
        return masks;
    const QString menu = reply.mid(start, prompt - start);
    // Leaves the cut-out menu in shared state as a side effect; a reply without both marks does
    // not change it.
    Module1::gReplyText = menu;
    for (int i = 0; i < kClassCount; ++i) {
        const QString label = QString::fromLatin1(fileClasses()[size_t(i)].menuLabel);
        const qsizetype at = menu.indexOf(label, 0, Qt::CaseInsensitive);
        // A label that ends the text has no character behind it; the second test keeps the at()
        // below in range.
        if (at < 0 || at + label.size() >= menu.size())
            continue;
        const QChar digit = menu.at(at + label.size());
        // "5" gives 5, disk (1) plus remote printer (4). A blank or a letter gives 0, the same as
        // a class that is not shown.
        masks[size_t(i)] = (digit >= u'0' && digit <= u'9') ? digit.unicode() - '0' : 0;
    }
    return masks;
}

QStringList routingCommands(const Masks& masks)
{
    QStringList lines;
    for (int i = 0; i < kClassCount; ++i)
        lines << QStringLiteral("ro %1  %2").arg(fileClasses()[size_t(i)].fileNumber).arg(masks[size_t(i)]);
    return lines;
}

// "set -z". Demands "PRINTER=NO" or "PRINTER=OFF" (any letter case) anywhere
// in the settings; their order, other settings and blanks are open.
PrinterOption printerOptionFromReply(const QString& reply, int productType)
{
    // This product type is Off whatever the reply says.
    if (productType == 4)
        return PrinterOption::Off;
    // Modem is the fallback, so a reply that has neither text, such as one with "PRINTER=YES",
    // gives Modem. If both texts occur, Off wins because it is tested last.
    PrinterOption option = PrinterOption::Modem;
    if (reply.contains(QLatin1String("PRINTER=NO"), Qt::CaseInsensitive))
        option = PrinterOption::PC;
    if (reply.contains(QLatin1String("PRINTER=OFF"), Qt::CaseInsensitive))
        option = PrinterOption::Off;
    return option;
}

QString printerCommand(PrinterOption option)
{
    switch (option) {
    case PrinterOption::PC:
        return QStringLiteral("se -z PRINTER=NO");
    case PrinterOption::Modem:
        return QStringLiteral("se -z PRINTER=YES");
    case PrinterOption::Off:
        return QStringLiteral("se -z PRINTER=OFF");
    case PrinterOption::None:
        break;
    }
    // Reached for None: the empty text means there is no command to send.
    return {};
}

QString optionButton(PrinterOption option)
{
    switch (option) {
    case PrinterOption::PC:
        return QStringLiteral("OptionPC");
    case PrinterOption::Modem:
        return QStringLiteral("OptionModem");
    case PrinterOption::Off:
        return QStringLiteral("OptionOFF");
    case PrinterOption::None:
        break;
    }
    return {};
}

} // namespace Routing

void Module1::RequestRoutingSetup()
{
    if (gSession->MesConnected()) {
        windows().setCaption(QStringLiteral("WaitForm"), QStringLiteral("Getting Routing Setup..."));
        windows().show(QStringLiteral("WaitForm"));
        // Both commands go out as one queue entry, with the printer settings asked for before the
        // menu. The wait box stays up until ParseRoutingReply hides it.
        QueueCommand(QStringLiteral("set -z\r\nro"), true, false);
    } else {
        windows().show(Routing::kRoutingForm);
    }
}

void Module1::ParsePrinterRoutingReply(const QString& reply)
{
    Windows& w = windows();
    const bool productType4 = gSession->ProductType() == 4;
    // On product type 4 these two buttons are disabled, which matches the Off that
    // printerOptionFromReply returns for it.
    w.setControlEnabled(Routing::kRoutingForm, QStringLiteral("OptionPC"), !productType4);
    w.setControlEnabled(Routing::kRoutingForm, QStringLiteral("OptionModem"), !productType4);
    const Routing::PrinterOption option = Routing::printerOptionFromReply(reply, gSession->ProductType());
    w.setControlChecked(Routing::kRoutingForm, Routing::optionButton(option), true);
}

void Module1::ParseRoutingReply(const QString& reply)
{
    Windows& w = windows();
    const Routing::Masks masks = Routing::masksFromMenu(reply);
    for (int i = 0; i < Routing::kClassCount; ++i) {
        const QString prefix = QString::fromLatin1(Routing::fileClasses()[size_t(i)].boxPrefix);
        // Each box tests one bit of the class mask: mask 3 sets Disk (1) and LocalPrinter (2) and
        // clears RemotePrinter (4).
        w.setControlChecked(Routing::kRoutingForm, prefix + QStringLiteral("Disk"), masks[size_t(i)] & Routing::kDisk);
        w.setControlChecked(Routing::kRoutingForm, prefix + QStringLiteral("LocalPrinter"),
                            masks[size_t(i)] & Routing::kLocalPrinter);
        w.setControlChecked(Routing::kRoutingForm, prefix + QStringLiteral("RemotePrinter"),
                            masks[size_t(i)] & Routing::kRemotePrinter);
    }
    // The transceiver waits in its menu: the answer goes before anything
    // else queued, recognised menu or not.
    Module1::PutPromptAnswerFirst(QStringLiteral("0"));
    // An unrecognised menu also gets here: its masks are all 0, so the dialog opens with the boxes
    // cleared and the wait box does not stay behind.
    w.hideIfVisible(QStringLiteral("WaitForm"));
    w.show(Routing::kRoutingForm);
}
