#include "messaging/MessagingHandlers.h"

#include "link/LinkPump.h"
#include "link/ReplyDispatch.h"
#include "messaging/MessagingHooks.h"
#include "messaging/TransmitReplies.h"

namespace MessagingHandlers {

void registerHandlers()
{
    ReplyDispatch::Hooks& d = ReplyDispatch::hooks();
    d.checkUploadedFileSize = [](const QString& reply, const QString& name, qint32 expected) {
        return Module1::CheckUploadedFileSize(reply, name, expected);
    };
    d.queueDeleteTransceiverFile = [](const QString& name) { Module1::QueueDeleteTransceiverFile(name); };
    // Replies to "tx": "ERROR 250:" first, every other "ERROR" second.
    ReplyDispatch::setHandler(ReplyDispatch::Row::Tx,
                              [](const QString& reply) { Module1::HandleTransmitEgcOnlyError(reply); });
    ReplyDispatch::setAlternateHandler(ReplyDispatch::Row::Tx,
                                       [](const QString& reply) { Module1::HandleTransmitError(reply); });
    LinkPump::hooks().sentItemsDir = [] { return MessagingHooks::sentItemsDir(); };
}

} // namespace MessagingHandlers
