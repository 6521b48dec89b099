/*
 * Connects the link's notices and the send pipeline to the sent-items index by filling the hook
 * tables they call through. The lambdas read Module1::gOutBox when they run, not when they are
 * registered, so it has to be set before the first notice or send. Those that change or search the
 * index for a notice hold a DeferredReports during the call.
 */
#include "messaging/OutBoxHandlers.h"

#include "link/CInfo.h"
#include "link/ReplyDispatch.h"
#include "messaging/CTransmission.h"
#include "messaging/MessagingHooks.h"
#include "messaging/cOutBox.h"

namespace OutBoxHandlers {

// The format only selects the recipients and is not stored in the entry; the destination does
// both.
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

void registerHandlers()
{
    // Everything below runs inside the link's reply handling: the index's own
    // failure reports wait in the deferred queue.
    NoticeHooks::Hooks& n = NoticeHooks::hooks();
    n.updateOutBox = [](const QString& les, const QString& reference, const QString& status,
                        const QString& newReference, const QString& newStatus, bool updateAll) {
        // Lives until the lambda has returned, so a file error during the update is queued;
        // without it a box would open in the middle of the reply.
        OutBox::DeferredReports deferred;
        return Module1::gOutBox->UpdateOutBox(les, reference, status, newReference, newStatus, updateAll);
    };
    n.addDistressAlert = [](quint8 status) {
        OutBox::DeferredReports deferred;
        Module1::gOutBox->AddDistressAlert(status);
    };
    n.getIndexValue = [](int referenceField, const QString& referenceValue, int wantedField) {
        QString value = QStringLiteral("not found");
        // Checked before the casts below, which would wrap: field 256 would become 0 and search
        // the file names instead.
        if (referenceField < 0 || referenceField > 255 || wantedField < 0 || wantedField > 255)
            return value;
        OutBox::DeferredReports deferred;
        Module1::gOutBox->GetIndexValue(quint8(referenceField), referenceValue, quint8(wantedField), value);
        return value;
    };

    // The transceiver has restarted.
    ReplyDispatch::setHandler(ReplyDispatch::Row::StartingApplicationProgram, [](const QString&) {
        OutBox::DeferredReports deferred;
        Module1::MarkOutboxMesCleared();
    });
    // Leads to the same index call as the notice hook above, but the status arrives as an int:
    // only 0 to 255 pass the cast unchanged.
    ReplyDispatch::hooks().addDistressAlert = [](int status) {
        OutBox::DeferredReports deferred;
        Module1::gOutBox->AddDistressAlert(quint8(status));
    };

    MessagingHooks::Hooks& m = MessagingHooks::hooks();
    // Holds no DeferredReports of its own, so whether a failure report waits depends on the
    // caller.
    m.appendToOutBox = [](const CTransmission& t, quint8 destination, quint8 format, const QString& toAlias,
                          const QString& ccAlias, const QString& bccAlias) {
        return Module1::gOutBox->AppendMessageLine(messageEntry(t, destination, format, toAlias, ccAlias, bccAlias));
    };
    m.updateOutBoxFile = [](const QString& fileName, const QString& newReference, const QString& newStatus,
                            bool updateAll) {
        OutBox::DeferredReports deferred;
        return Module1::gOutBox->UpdateOutBoxFile(fileName, newReference, newStatus, updateAll);
    };
}

} // namespace OutBoxHandlers
