#include "reporting/ReportingRequests.h"

#include "core/Windows.h"
#include "link/CSession.h"
#include "link/LinkState.h"
#include "link/LinkView.h"
#include "link/OperatorRequests.h"
#include "reporting/ReportingPrograms.h"

namespace Module1 {

int gDnidListTarget = 0;

namespace {

const QString kWaitForm = QStringLiteral("WaitForm");

void showWaitForm(const QString& caption)
{
    windows().setCaption(kWaitForm, caption);
    windows().show(kWaitForm);
}

// Without a connection the window opens at once, offering no command that
// would need the transceiver.
void showOffline(Reporting::Flavour flavour)
{
    for (Reporting::Program& program : Reporting::panel(flavour).programs)
        program.setButtons(false, false, false, false);
    windows().refresh(Reporting::formName(flavour));
    windows().show(Reporting::formName(flavour));
}

} // namespace

void RequestPUSettings()
{
    if (gSession->MesConnected()) {
        gPosReportKind = 2;
        showWaitForm(QStringLiteral("Getting PU Settings..."));
        OperatorRequests::ask(QStringLiteral("pg -d"), false, QStringLiteral("the PU settings"));
        QueueCommand(QStringLiteral("se -z posformat=pu"), true, false);
    } else {
        showOffline(Reporting::Flavour::PU);
    }
}

void RequestADSSettings()
{
    if (gSession->MesConnected()) {
        gPosReportKind = 1;
        showWaitForm(QStringLiteral("Getting ADS Settings..."));
        QueueCommand(QStringLiteral("se -z POSFORMAT=ADS"), true, false);
        // The blank makes it the query of the current settings.
        OperatorRequests::ask(QStringLiteral("se -z "), false, QStringLiteral("the ADS settings"));
    } else {
        showOffline(Reporting::Flavour::ADS);
    }
}

// "se -z ". Demands "POSFORMAT=ADS" (this letter case) anywhere for the ADS
// format; every other answer means the PU format.
void ParsePosFormatReply(const QString& reply)
{
    if (reply.contains(QStringLiteral("POSFORMAT=ADS"))) {
        // The busy box stays up for the programs' reply.
        OperatorRequests::ask(QStringLiteral("pg -d"), false, QStringLiteral("the ADS settings"));
        return;
    }
    gPosReportKind = 2;
    linkView().setMenuVisible(QStringLiteral("DNIDADSPositionReporting"), false);
    windows().hideIfVisible(kWaitForm);
    windows().show(QStringLiteral("MsgAdsNotSupportedForm"));
}

void RequestDnids()
{
    if (gSession->MesConnected()) {
        gDnidListTarget = 0;
        showWaitForm(QStringLiteral("Getting DNIDs..."));
        OperatorRequests::ask(QStringLiteral("st -d"), false, QStringLiteral("the DNID list"));
    } else {
        windows().show(QStringLiteral("DNIDForm"));
    }
}

} // namespace Module1
