#include "messaging/MessagingHandlers.h"

#include "link/LinkPump.h"
#include "link/ReplyDispatch.h"
#include "messaging/MessagingHooks.h"
#include "messaging/TransmitReplies.h"

namespace MessagingHandlers {

namespace {
// The dispatch row of replies to "tx": its handler takes "ERROR 250:", its
// alternate every other "ERROR".
constexpr int kTransmitReplyRow = 52;
} // namespace

void registerHandlers()
{
    ReplyDispatch::Hooks& d = ReplyDispatch::hooks();
    d.checkUploadedFileSize = [](const QString& reply, const QString& name, qint32 expected) {
        return Module1::CheckUploadedFileSize(reply, name, expected);
    };
    d.queueDeleteTransceiverFile = [](const QString& name) { Module1::QueueDeleteTransceiverFile(name); };
    ReplyDispatch::setHandler(kTransmitReplyRow, [](const QString& reply) { Module1::HandleTransmitEgcOnlyError(reply); });
    ReplyDispatch::setAlternateHandler(kTransmitReplyRow,
                                       [](const QString& reply) { Module1::HandleTransmitError(reply); });
    LinkPump::hooks().sentItemsDir = [] { return MessagingHooks::sentItemsDir(); };
}

} // namespace MessagingHandlers
