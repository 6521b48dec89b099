// Joins the pump and the dispatch to the supervision and notice code of the
// link. Kept apart so that tests of the pump can plug recording hooks instead.
#include "link/CInfo.h"
#include "link/LinkPump.h"
#include "link/LinkTimers.h"
#include "link/ReplyDispatch.h"

namespace LinkPump {

void connectSupervision()
{
    Hooks& h = hooks();
    h.onMobileDisconnected = [] { Module1::OnMobileDisconnected(); };
    h.handleCommEvent = [] { Module1::HandleCommEvent(); };
    h.checkNotices = [](const QString& reply) {
        Module1::gInfo->CheckInfos(reply);
        Module1::gInfo->CheckErrors(reply);
    };
    ReplyDispatch::Hooks& d = ReplyDispatch::hooks();
    d.startEgcTimer = [] { LinkTimers::StartEgcWatchdog(); };
    d.stopEgcTimer = [] { LinkTimers::StopEgcWatchdog(); };
    d.startMessageTimer = [] { LinkTimers::StartMessageWatchdog(); };
    d.stopMessageTimer = [] { LinkTimers::StopMessageWatchdog(); };
}

} // namespace LinkPump
