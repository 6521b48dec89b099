#include "messaging/MessagingHandlers.h"

#include "link/CSession.h"
#include "link/LinkTimers.h"
#include "link/ReplyDispatch.h"
#include "messaging/InboxTransfer.h"
#include "messaging/TransmitReplies.h"

namespace MessagingHandlers {

void registerHandlers()
{
    // Replies to "tx": "ERROR 250:" first, every other "ERROR" second.
    ReplyDispatch::setHandler(ReplyDispatch::Row::Tx,
                              [](const QString& reply) { Module1::HandleTransmitEgcOnlyError(reply); });
    ReplyDispatch::setAlternateHandler(ReplyDispatch::Row::Tx,
                                       [](const QString& reply) { Module1::HandleTransmitError(reply); });

    // The inbox transfer. Every reply of a running transfer restarts its
    // watchdog: a long chain of fetches is not cut off a minute after the
    // listing.
    using ReplyDispatch::Row;
    ReplyDispatch::setHandler(Row::LsIn, [](const QString& reply) { Module1::OnInboxListReply(reply); });
    ReplyDispatch::setHandler(Row::StR, [](const QString& reply) {
        if (!Module1::gSession->ProcessingMsgs())
            return;
        LinkTimers::StartMessageWatchdog();
        Module1::OnReceiveLogReply(reply);
    });
    ReplyDispatch::setHandler(Row::TyIn, [](const QString& reply) {
        if (Module1::gSession->ProcessingMsgs())
            LinkTimers::StartMessageWatchdog();
        Module1::Transfer_IN_To_PC(reply);
    });
    ReplyDispatch::setHandler(Row::DelIn, [](const QString&) {
        if (Module1::gSession->ProcessingMsgs())
            LinkTimers::StartMessageWatchdog();
    });
}

} // namespace MessagingHandlers
