/*
 * Carries out the program buttons of the PU and ADS windows. The action looks up the program in
 * the shared panel, checks whether it is local or remote, and queues a "pg" command for the
 * transceiver. Afterwards PU mostly asks for its settings again, while ADS changes the panel
 * itself and redraws the window. Delete, start, stop and status do nothing without a connection.
 */
#include "reporting/ReportingActions.h"

#include "core/Definitions.h"
#include "core/Windows.h"
#include "link/CSession.h"
#include "link/LinkState.h"
#include "link/OperatorRequests.h"
#include "platform/MessageBoxes.h"
#include "reporting/ReportingRequests.h"

namespace ReportingActions {
namespace {

using Reporting::Flavour;

bool connected()
{
    return Module1::gSession->MesConnected();
}

// The bound keeps the index within 0 to 3, so 0 lands on program 1 and 9 on program 4. The result
// refers to the panel itself, so changes to it last.
Reporting::Program& programOf(Flavour flavour, int program)
{
    return Reporting::panel(flavour).programs[qBound(1, program, 4) - 1];
}

// "<command><n><suffix>" with the transceiver's number n = program - 1.
void queue(const char* command, int program, const char* suffix = "")
{
    // Start for program 2 becomes "pg -i 1,P".
    Module1::QueueCommand(QLatin1String(command) + QString::number(program - 1) + QLatin1String(suffix), true, false);
}

void refusal(const char* what)
{
    platform::msgBox(QStringLiteral("You are not allowed to %1 a Remote Program!").arg(QLatin1String(what)),
                     platform::MbOkOnly, Definitions::gProductName);
}

void redraw(Flavour flavour)
{
    windows().refresh(Reporting::formName(flavour));
}

} // namespace

void deleteProgram(Flavour flavour, int program)
{
    if (!connected())
        return;
    Reporting::Program& p = programOf(flavour, program);
    // Remote programs are turned away before the question is asked.
    if (p.isRemote()) {
        const QString title =
            (flavour == Flavour::ADS && program == 1) ? QStringLiteral("ADS Error") : Definitions::gProductName;
        platform::msgBox(QStringLiteral("You are not allowed to DELETE a Remote Program!"), platform::MbOkOnly, title);
        return;
    }
    const int answer = platform::msgBox(QStringLiteral("Do you want to delete Program %1?").arg(program),
                                        platform::MbOkCancel, QStringLiteral("Delete Confimation"));
    // A program that is not local still gets the question, but OK then sends nothing.
    if (answer != platform::MbResultOk || !p.isLocal())
        return;
    queue("pg -c ", program);
    if (flavour == Flavour::PU) {
        Module1::RequestPUSettings();
        return;
    }
    // ADS is not read again after a delete, so the panel is set by hand to what a closed program
    // shows: no entries, no status, and New as the one button.
    p.entries.fill(Reporting::Entry());
    p.type = QStringLiteral("Type: Closed");
    p.status.clear();
    p.setButtons(false, false, false, true);
    redraw(flavour);
}

void newProgram(Flavour flavour)
{
    // Set before the request goes out, so it is in place when the DNID list arrives: 1 for PU, 2
    // for ADS.
    Module1::gDnidListTarget = flavour == Flavour::PU ? 1 : 2;
    windows().setCaption(QStringLiteral("WaitForm"), QStringLiteral("Getting DNIDs..."));
    windows().show(QStringLiteral("WaitForm"));
    OperatorRequests::ask(QStringLiteral("st -d"), false, QStringLiteral("the DNID list"));
}

// Start and Stop change a label only for a command that was queued: no label
// claims a state the transceiver was not asked for.
void startProgram(Flavour flavour, int program)
{
    if (!connected())
        return;
    Reporting::Program& p = programOf(flavour, program);
    // Remembered once, so the command, the new request and the labels below rest on the same
    // answer.
    const bool queued = p.isLocal();
    if (queued)
        queue("pg -i ", program, ",P");
    if (p.isRemote())
        refusal("START");
    if (flavour == Flavour::PU) {
        // Programs 2 to 4 ask for the settings even when nothing was queued; program 1 does so
        // after a queued command.
        if (queued || program != 1)
            Module1::RequestPUSettings();
        return;
    }
    if (queued) {
        p.status = QStringLiteral("Status: Started");
        p.startShown = false;
        p.stopShown = true;
        redraw(flavour);
    }
}

void stopProgram(Flavour flavour, int program)
{
    if (!connected())
        return;
    Reporting::Program& p = programOf(flavour, program);
    const bool queued = p.isLocal();
    if (queued)
        queue("pg -s ", program);
    if (p.isRemote())
        refusal("STOP");
    // PU programs 1 to 3 leave here; program 4 goes on to the label change below.
    if (flavour == Flavour::PU && program != 4) {
        if (queued || program != 1)
            Module1::RequestPUSettings();
        return;
    }
    // The ADS window, and PU Program 4, set the labels themselves.
    if (queued) {
        p.status = QStringLiteral("Status: Stopped");
        p.startShown = true;
        p.stopShown = false;
        redraw(flavour);
    }
}

void programStatus(Flavour, int program)
{
    if (!connected())
        return;
    queue("pg -d ", program);
    windows().setCaption(QStringLiteral("WaitForm"), QStringLiteral("Getting Program Status..."));
    windows().show(QStringLiteral("WaitForm"));
}

void close(Flavour flavour)
{
    // Clears what the window shows; no command goes to the transceiver.
    Reporting::resetPanel(flavour);
}

} // namespace ReportingActions
