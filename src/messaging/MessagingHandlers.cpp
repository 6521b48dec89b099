#include "messaging/MessagingHandlers.h"

#include "link/ReplyDispatch.h"
#include "messaging/TransmitReplies.h"

namespace MessagingHandlers {

namespace {
// The dispatch row of replies to "tx": its handler takes "ERROR 250:", its
// alternate every other "ERROR".
constexpr int kTransmitReplyRow = 52;
} // namespace

void registerHandlers()
{
    ReplyDispatch::setHandler(kTransmitReplyRow, [](const QString& reply) { Module1::HandleTransmitEgcOnlyError(reply); });
    ReplyDispatch::setAlternateHandler(kTransmitReplyRow,
                                       [](const QString& reply) { Module1::HandleTransmitError(reply); });
}

} // namespace MessagingHandlers
