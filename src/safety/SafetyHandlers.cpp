#include "safety/SafetyHandlers.h"

#include "link/ReplyDispatch.h"
#include "safety/EgcSetup.h"
#include "safety/cENID.h"

namespace SafetyHandlers {

void registerHandlers()
{
    using ReplyDispatch::Row;
    ReplyDispatch::setHandler(Row::Fx, [](const QString& reply) { Module1::ParseFixedPositionsReply(reply); });
    ReplyDispatch::setHandler(Row::SeE, [](const QString& reply) { EGCHandling::HandleEgcOnlyReply(reply); });
    ReplyDispatch::setHandler(Row::Se, [](const QString& reply) { Module1::ParseEgcSetupReply(reply); });
    ReplyDispatch::setHandler(Row::SeX, [](const QString& reply) { Module1::ParseCoastalAreasReply(reply); });
    ReplyDispatch::setHandler(Row::SeSn, [](const QString& reply) { Module1::ParseSpareNavareasReply(reply); });
    ReplyDispatch::setHandler(Row::StG, [](const QString& reply) { Module1::ParseEnidReply(reply); });
}

} // namespace SafetyHandlers
