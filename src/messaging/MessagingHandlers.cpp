#include "messaging/MessagingHandlers.h"

#include "link/ReplyDispatch.h"
#include "messaging/TransmitReplies.h"

namespace MessagingHandlers {

void registerHandlers()
{
    // Replies to "tx": "ERROR 250:" first, every other "ERROR" second.
    ReplyDispatch::setHandler(ReplyDispatch::Row::Tx,
                              [](const QString& reply) { Module1::HandleTransmitEgcOnlyError(reply); });
    ReplyDispatch::setAlternateHandler(ReplyDispatch::Row::Tx,
                                       [](const QString& reply) { Module1::HandleTransmitError(reply); });
}

} // namespace MessagingHandlers
