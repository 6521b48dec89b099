#include "safety/SafetyHandlers.h"

#include "link/LinkState.h"
#include "link/ReplyDispatch.h"
#include "link/WholeFields.h"
#include "safety/CEGC.h"
#include "safety/DistressGenerator.h"
#include "safety/EgcSetup.h"
#include "safety/LandMobileDistress.h"
#include "safety/LatestDistress.h"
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
    ReplyDispatch::setHandler(Row::StA, [](const QString& reply) { CmdLatestDistress::HandleReply(reply); });
    ReplyDispatch::setHandler(Row::StN, [](const QString& reply) { Module1::ParseDistressLesListReply(reply); });
    ReplyDispatch::setHandler(Row::SeG, [](const QString& reply) { DistressGenerator::HandleGeneratorReply(reply); });
    ReplyDispatch::setHandler(Row::SeGWithValues,
                              [](const QString& reply) { DistressGenerator::HandleSetReply(reply); });

    // The EGC store. The listing reaches it through EgcListing; the end of
    // the cycle at the last deletion is the dispatch's own.
    ReplyDispatch::setHandler(Row::StE, [](const QString& reply) {
        CEGC& egc = *Module1::gEGC;
        CEGC::ReplyScope scope(egc);
        if (egc.UpdateEgcLog()) {
            QString copy = reply;
            egc.DecodeEgcLog(copy);
            egc.RepairEgcLog();
        } else if (!Module1::IsCommandQueued(QStringLiteral("del EGC."))) {
            egc.HandleEGCLog(reply);
        } else if (WholeFields::isWhole(reply)) {
            // The fetches of this cycle are still going out: this log starts
            // none, but the lines stored without log data that it names are
            // completed (and alarm) now rather than at some later cycle.
            QString copy = reply;
            egc.DecodeEgcLog(copy);
            egc.RepairEgcLog();
        }
    });
    ReplyDispatch::setHandler(Row::TyEgc, [](const QString& reply) {
        CEGC& egc = *Module1::gEGC;
        CEGC::ReplyScope scope(egc);
        QString text = reply;
        egc.Transfer(text);
    });
}

} // namespace SafetyHandlers
