/*
 * Connects reporting to the rest of the program: replies are routed by row to their parsers, and
 * lock codes to the requests that start them. registerHandlers has to run before replies or lock
 * actions can reach this code. resetState puts back the data those parsers and requests work on,
 * without touching the registrations.
 */
#include "reporting/ReportingHandlers.h"

#include "link/ReplyDispatch.h"
#include "reporting/MessageReporting.h"
#include "reporting/ReportingPrograms.h"
#include "reporting/ReportingRequests.h"
#include "reporting/cDnid.h"

namespace ReportingHandlers {

void registerHandlers(const PlugLockAction& plugLockAction)
{
    using ReplyDispatch::Row;
    ReplyDispatch::setHandler(Row::StD, [](const QString& reply) { Module1::ParseDnidListReply(reply); });
    ReplyDispatch::setHandler(Row::SeZBlank, [](const QString& reply) { Module1::ParsePosFormatReply(reply); });
    // The four rows share one parser, which finds the program number in the echoed "pg -d <n>"
    // itself.
    for (Row row : {Row::PgD0, Row::PgD1, Row::PgD2, Row::PgD3})
        ReplyDispatch::setHandler(row, [](const QString& reply) { Module1::ParseProgramStatusReply(reply); });
    ReplyDispatch::setHandler(Row::PgD, [](const QString& reply) { Module1::ParseADSProgramsReply(reply); });
    // PU and ADS settings are both asked for with "pg -d", so this row needs a second parser.
    ReplyDispatch::setAlternateHandler(Row::PgD, [](const QString& reply) { Module1::ParsePUProgramsReply(reply); });
    ReplyDispatch::setHandler(Row::Rs, [](const QString& reply) { Module1::ParseMessageReportingReply(reply); });
    // An empty function may be passed to register the reply handlers alone; calling it would
    // throw.
    if (!plugLockAction)
        return;
    plugLockAction(2, [] { Module1::RequestDnids(); });
    plugLockAction(6, [] { Module1::RequestMessageReportingSetup(); });
    plugLockAction(7, [] { Module1::RequestPUSettings(); });
    plugLockAction(8, [] { Module1::RequestADSSettings(); });
}

void resetState()
{
    Module1::gDnidListTarget = 0;
    Module1::gDnid.reset();
    Reporting::resetPanel(Reporting::Flavour::PU);
    Reporting::resetPanel(Reporting::Flavour::ADS);
}

} // namespace ReportingHandlers
