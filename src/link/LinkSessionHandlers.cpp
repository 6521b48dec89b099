#include "link/LinkSessionHandlers.h"

#include "link/OtherReplies.h"
#include "link/ReplyDispatch.h"
#include "link/StatusReplies.h"
#include "link/TransceiverIdentity.h"

void LinkSessionHandlers::registerHandlers()
{
    using ReplyDispatch::setHandler;
    setHandler(4, Module1::ParseTransceiverStatus);      // echo of "st -w"
    setHandler(5, Module1::ParseLinkTestReply);          // echo of "st -m"
    setHandler(6, UsefullRoutines::ParseSignalStrength); // echo of "st -s"
    setHandler(7, cmdStatus::HandleReply);               // echo of "st -i"
    setHandler(13, MainFormReplies::ParseStVReply);      // echo of "st -v"
    setHandler(14, Module1::ParseGpsStatusReply);        // echo of "ru -g"
    setHandler(15, Module1::InsertUtcTimeReply);         // echo of "ti u"
    setHandler(18, Module1::ParsePositionReply);         // echo of "se -p"
    setHandler(19, Module1::ParseDistressModeReply);     // begins with "se -q"
    setHandler(50, UsefullRoutines::ExtractNatureOfDistress); // echo of "se -m?"
    setHandler(51, UsefullRoutines::ExtractOption112Les);     // echo of "se -m ALL_OCEANS"
}
