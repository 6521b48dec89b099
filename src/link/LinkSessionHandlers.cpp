/*
 * Ties eleven reply rows to the functions that parse them; nothing is parsed here, the functions
 * are only handed over for ReplyDispatch to call later, so registration has to come before the
 * first reply.
 */
#include "link/LinkSessionHandlers.h"

#include "link/OtherReplies.h"
#include "link/ReplyDispatch.h"
#include "link/StatusReplies.h"
#include "link/TransceiverIdentity.h"

void LinkSessionHandlers::registerHandlers()
{
    using ReplyDispatch::Row;
    using ReplyDispatch::setHandler;
    setHandler(Row::StW, Module1::ParseTransceiverStatus);
    setHandler(Row::StM, Module1::ParseLinkTestReply);
    setHandler(Row::StS, UsefullRoutines::ParseSignalStrength);
    setHandler(Row::StI, cmdStatus::HandleReply);
    setHandler(Row::StV, MainFormReplies::ParseStVReply);
    setHandler(Row::RuG, Module1::ParseGpsStatusReply);
    setHandler(Row::TiU, Module1::InsertUtcTimeReply);
    setHandler(Row::SeP, Module1::ParsePositionReply);
    setHandler(Row::SeQ, Module1::ParseDistressModeReply);
    // The two SeM rows go to different parsers, so a swap would still compile yet misroute both
    // replies.
    setHandler(Row::SeMQuery, UsefullRoutines::ExtractNatureOfDistress);
    setHandler(Row::SeMAllOceans, UsefullRoutines::ExtractOption112Les);
}
