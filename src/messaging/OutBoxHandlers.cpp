#include "messaging/OutBoxHandlers.h"

#include "messaging/CTransmission.h"

namespace OutBoxHandlers {

OutBoxLines::MessageEntry messageEntry(const CTransmission& t, quint8 destination, quint8 format,
                                       const QString& toAlias, const QString& ccAlias, const QString& bccAlias)
{
    OutBoxLines::MessageEntry e;
    e.fileName = t.OutFileName;
    e.destination = destination;
    e.presentation = t.Presentation;
    e.to = t.Message.GetRecipientList(destination, format, RecipientTo);
    e.cc = t.Message.GetRecipientList(destination, format, RecipientCc);
    e.bcc = t.Message.GetRecipientList(destination, format, RecipientBcc);
    e.destinationExtension = t.DestinationExtension;
    e.les = t.LESUsed;
    e.size = int(t.Message.TextField().size());
    e.requestConfirmation = t.RequestConfirmation;
    e.printMessage = t.PrintMessage;
    e.sendLater = t.SendLater;
    e.transmissionDate = t.TransmissionDate;
    e.transmissionTime = t.TransmissionTime;
    e.toAlias = toAlias;
    e.ccAlias = ccAlias;
    e.bccAlias = bccAlias;
    e.subject = t.Message.Subject();
    return e;
}

} // namespace OutBoxHandlers
