#include "reporting/ReportingPrograms.h"

#include "core/MessageQueue.h"
#include "core/Windows.h"
#include "link/CSession.h"
#include "link/OperatorRequests.h"
#include "platform/MessageBoxes.h"

#include <QStringList>

namespace Reporting {
namespace {

Panel g_pu;
Panel g_ads;

bool has(const QString& line, const char* key)
{
    return line.contains(QLatin1String(key), Qt::CaseInsensitive);
}

// The lines of a text cut at CR, with every CR and LF removed.
QStringList linesOf(const QString& text)
{
    QStringList lines = text.split(QLatin1Char('\r'));
    for (QString& line : lines)
        line.remove(QLatin1Char('\n'));
    return lines;
}

} // namespace

QString formName(Flavour flavour)
{
    return flavour == Flavour::PU ? QStringLiteral("PUReportingForm") : QStringLiteral("ADSReportingForm");
}

void Program::setButtons(bool start, bool stop, bool del, bool neu)
{
    startShown = start;
    stopShown = stop;
    deleteShown = del;
    newShown = neu;
}

void Panel::clearEntries()
{
    for (Program& p : programs)
        p.entries.fill(Entry());
}

Panel& panel(Flavour flavour)
{
    return flavour == Flavour::PU ? g_pu : g_ads;
}

void resetPanel(Flavour flavour)
{
    panel(flavour) = Panel();
}

void applyProgramLine(Program& program, const QString& line, Flavour flavour)
{
    const bool pu = flavour == Flavour::PU;
    // Type: a later key wins; the flavour keys keep the base word.
    QString type;
    if (has(line, "closed"))
        type = QStringLiteral("Type: Closed");
    if (has(line, "local"))
        type = QStringLiteral("Type: Local ");
    if (has(line, "remote"))
        type = QStringLiteral("Type: Remote");
    if (has(line, pu ? "PU" : "ADS"))
        type = (pu ? QStringLiteral("Type: PU-") : QStringLiteral("Type: ADS-")) + type.right(6);
    if (has(line, "CN"))
        type = QStringLiteral("Type: ADS-") + type.right(6);

    // Status: "none" beats stopped, stopped beats started.
    QString status;
    const QString started = QStringLiteral("Status: Started");
    const QString stopped = QStringLiteral("Status: Stopped");
    const QString none = QStringLiteral("Status: None");
    if (has(line, pu ? "PU[i" : "ADS[i"))
        status = started;
    if (has(line, "CN[i"))
        status = started;
    if (has(line, pu ? "PU[s" : "ADS[s"))
        status = stopped;
    if (has(line, "CN[s"))
        status = stopped;
    if (has(line, "none"))
        status = none;
    if (pu && has(line, "PU[-"))
        status = none;

    // Buttons: the last rule that applies decides; none keeps them as they were.
    if (status == started)
        program.setButtons(false, true, true, false);
    if (status == stopped)
        program.setButtons(true, false, true, false);
    if (status == none)
        program.setButtons(false, false, true, false);
    if (type == QStringLiteral("Type: Closed"))
        program.setButtons(false, false, false, true);
    if (type.contains(QStringLiteral("Remote")))
        program.setButtons(false, false, false, false);
    program.type = type;
    program.status = status;

    // Entries from column 22, the line's last character left off.
    if (line.size() <= 22)
        return;
    const QStringList fields = line.mid(21, line.size() - 22).split(QLatin1Char(' '));
    for (int f = 0; f < 4 && f < fields.size(); ++f) {
        const QStringList parts = fields[f].split(QLatin1Char(','));
        QString les = parts.value(0);
        Module1::PadLeft(les, 3, QStringLiteral("0"));
        int ocean = -1;
        switch (les.at(0).toLatin1()) {
        case '0':
            ocean = les == QStringLiteral("000") ? -1 : 0;
            break;
        case '1':
            ocean = 1;
            break;
        case '2':
            ocean = 2;
            break;
        case '3':
            ocean = 3;
            break;
        default:
            break;
        }
        if (ocean >= 0)
            program.entries[ocean] = Entry {les, parts.value(1), parts.value(2)};
    }
}

// "pg -d". Demands "Connection" (this letter case) opening the heading, the
// four program lines right below it, cut at CR, each with its keys somewhere
// in it and its entries from column 22 to its last character but one,
// separated by single blanks. Open: the heading's other words, what columns
// 1 to 21 hold besides the keys.
bool applyProgramsReply(Panel& target, const QString& reply, Flavour flavour)
{
    target.clearEntries();
    const qsizetype header = reply.indexOf(QStringLiteral("Connection"));
    if (header < 0)
        return false;
    const QStringList lines = linesOf(reply.mid(header, reply.size() - 1 - header));
    for (int k = 0; k < 4; ++k)
        applyProgramLine(target.programs[k], lines.value(k + 1), flavour);
    return true;
}

} // namespace Reporting

namespace Module1 {

QString PadLeft(QString& text, int length, const QString& fill)
{
    if (fill.isEmpty())
        return text;
    while (text.size() < length)
        text.prepend(fill);
    return text;
}

namespace {

void featureNotSupported()
{
    QueueMessageBox(QStringLiteral("Feature not supported"), QStringLiteral("Error"), platform::MbOkOnly);
}

void showPrograms(Reporting::Flavour flavour)
{
    windows().hideIfVisible(QStringLiteral("WaitForm"));
    windows().refresh(Reporting::formName(flavour));
    windows().show(Reporting::formName(flavour));
}

} // namespace

void ParsePUProgramsReply(const QString& reply)
{
    using Reporting::Flavour;
    if (reply.contains(QStringLiteral("ERROR 120"), Qt::CaseInsensitive)) {
        featureNotSupported();
        windows().hideIfVisible(QStringLiteral("WaitForm"));
        return;
    }
    if (!Reporting::applyProgramsReply(Reporting::panel(Flavour::PU), reply, Flavour::PU)) {
        windows().refresh(Reporting::formName(Flavour::PU));
        OperatorRequests::answeredWithNothing(QStringLiteral("pg -d"), QStringLiteral("the PU settings"));
        return;
    }
    showPrograms(Flavour::PU);
}

void ParseADSProgramsReply(const QString& reply)
{
    using Reporting::Flavour;
    // With the header the reply is read whatever else it holds.
    if (Reporting::applyProgramsReply(Reporting::panel(Flavour::ADS), reply, Flavour::ADS)) {
        showPrograms(Flavour::ADS);
        return;
    }
    windows().refresh(Reporting::formName(Flavour::ADS));
    if (reply.contains(QStringLiteral("ERROR 120"), Qt::CaseInsensitive)) {
        featureNotSupported();
        windows().hideIfVisible(QStringLiteral("WaitForm"));
        return;
    }
    OperatorRequests::answeredWithNothing(QStringLiteral("pg -d"), QStringLiteral("the ADS settings"));
}

void ParseProgramStatusReply(const QString& reply)
{
    const QString form = QStringLiteral("ProgramStatusForm");
    for (int n = 0; n < 4; ++n) {
        if (reply.contains(QStringLiteral("pg -d ") + QString::number(n), Qt::CaseInsensitive))
            windows().setCaption(form, QStringLiteral("Program %1 Status").arg(n + 1));
    }
    const qsizetype echo = reply.indexOf(QStringLiteral("pg -d"), 0, Qt::CaseInsensitive);
    // 15 or fewer characters from the "p" to the end: nothing to show.
    if (echo < 0 || reply.size() - (echo + 1) < 15)
        return;
    gReplyText = reply.mid(echo + 11, reply.size() - echo - 15);
    windows().setControlText(form, QStringLiteral("Status"), gReplyText);
    windows().hideIfVisible(QStringLiteral("WaitForm"));
    windows().show(form);
}

} // namespace Module1
