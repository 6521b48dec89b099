#include "reporting/cDnid.h"

#include "core/Logs.h"
#include "core/Windows.h"
#include "link/LinkState.h"
#include "link/WholeFields.h"
#include "reporting/ProgramSetup.h"
#include "reporting/ReportingRequests.h"

#include <limits>

namespace Module1 {
SharedObject<cDnid> gDnid;
}

namespace DnidList {

qint64 numericValue(const QString& text)
{
    qint64 value = 0;
    for (const QChar c : text) {
        if (c == QLatin1Char(' '))
            continue;
        if (!c.isDigit() || c.unicode() > 127)
            break;
        value = value * 10 + (c.unicode() - '0');
        if (value > std::numeric_limits<qint32>::max())
            return std::numeric_limits<qint32>::max();
    }
    return value;
}

namespace {

// Columns `from` to `to`, 1-based and inclusive.
QString columns(const QString& row, int from, int to)
{
    return row.mid(from - 1, to - from + 1);
}

quint8 byteOf(qint64 value)
{
    return quint8(qMin<qint64>(value, 255));
}

} // namespace

DnidRecord parseRow(const QString& row)
{
    DnidRecord r;
    r.Provider = columns(row, 1, 27).trimmed();
    r.Enabled = byteOf(numericValue(columns(row, 28, 29)));
    r.LES = qint16(qMin<qint64>(numericValue(columns(row, 31, 33)), 999));
    r.DNID = qint32(numericValue(columns(row, 36, 41).trimmed()));
    r.Member = qint32(numericValue(columns(row, 43, 45)));
    r.SubAdr = byteOf(numericValue(columns(row, 49, 49)));
    r.Channel = byteOf(numericValue(columns(row, 55, 55)));
    r.Random = byteOf(numericValue(columns(row, 58, 58)));
    return r;
}

QString blockOf(const QString& reply)
{
    const qsizetype name = reply.indexOf(QStringLiteral("Name"), 0, Qt::CaseInsensitive);
    if (name < 0)
        return QString();
    const QString end = QStringLiteral("DNID(s) stored");
    const qsizetype stored = reply.indexOf(end, name, Qt::CaseInsensitive);
    if (stored < 0)
        return QString();
    return reply.mid(name, stored - name + end.size());
}

QStringList toggleCommands(const QList<DnidRecord>& records, const QList<bool>& ticked)
{
    QStringList lines;
    for (int i = 0; i < records.size() && i < ticked.size(); ++i) {
        const DnidRecord& r = records[i];
        if (ticked[i] == r.isEnabled())
            continue;
        lines << (ticked[i] ? QStringLiteral("st -d E") : QStringLiteral("st -d D"))
                     + QStringLiteral("%1,%2,%3,%4").arg(r.LES).arg(r.DNID).arg(r.Member).arg(r.SubAdr);
    }
    return lines;
}

QString rowText(const QString& provider, int enabled, int les, qint64 dnid, int member, int subAdr, int channel,
                int random)
{
    return provider.leftJustified(27, QLatin1Char(' '), true) + QStringLiteral("%1").arg(enabled, 2, 10, QLatin1Char('0'))
           + QLatin1Char(' ') + QStringLiteral("%1").arg(les, 3, 10, QLatin1Char('0')) + QStringLiteral("  ")
           + QString::number(dnid).leftJustified(6, QLatin1Char(' '), true) + QLatin1Char(' ')
           + QStringLiteral("%1").arg(member, 3, 10, QLatin1Char('0')) + QStringLiteral("   ") + QString::number(subAdr % 10)
           + QStringLiteral("     ") + QString::number(channel % 10) + QStringLiteral("  ") + QString::number(random % 10);
}

} // namespace DnidList

void cDnid::SaveData(const QString& block)
{
    m_dnids.clear();
    const QString crLf = QStringLiteral("\r\n");
    const qsizetype header = block.indexOf(QStringLiteral("Rd\r\n"), 0, Qt::CaseInsensitive);
    if (header >= 0) {
        // Rows of exactly 58 characters up to the closing "DNID(s) stored",
        // which has no line end in the block. A line of another length
        // (garbled, cut short) is left out with a line in the error log: the
        // rows after it are still the operator's DNIDs.
        qsizetype start = header + 4;
        for (qsizetype end = block.indexOf(crLf, start); end >= 0; end = block.indexOf(crLf, start)) {
            const QString line = block.mid(start, end - start);
            start = end + crLf.size();
            if (line.size() == 58)
                m_dnids.append(DnidList::parseRow(line));
            else if (!line.trimmed().isEmpty())
                Module1::gErrorLog->AddLine(QStringLiteral("Line of the DNID list that cannot be read, skipped: ") + line);
        }
    }
    m_CountDnids = qint32(m_dnids.size());
    m_IsLoaded = m_CountDnids > 0;
}

QString cDnid::LoadTestData()
{
    const QString crLf = QStringLiteral("\r\n");
    return QStringLiteral("st -d") + crLf + crLf
           + QStringLiteral("Name                       En LES  DNID   Mem  Sub   Ch Rd") + crLf
           + DnidList::rowText(QStringLiteral("Fleet & Cargo Reports"), 1, 102, 10234, 1, 1, 1, 0) + crLf
           + DnidList::rowText(QStringLiteral("Coastal Watch"), 0, 304, 20077, 12, 0, 2, 1) + crLf
           + QStringLiteral("2 DNID(s) stored") + crLf + QStringLiteral(": ");
}

namespace Module1 {

// "st -d". Demands the block from "Name" to "DNID(s) stored", a heading
// ending in "Rd" and CR LF, each DNID as a row of exactly 58 characters in
// its fixed columns ended by CR LF, and the prompt ending the reply (a cut
// list would drop the DNIDs behind the cut). Open: the heading's words
// before "Rd", the words before "DNID(s) stored", the lines around the
// block. A line of another length is no row of the transceiver's (lost
// bytes, two rows run together) and is skipped, not taken.
void ParseDnidListReply(const QString& reply)
{
    // A list cut short (a restart, a pause) would drop the DNIDs behind the
    // cut or keep a row cut in two: the lists stay as they were, and the
    // busy box that waited for them goes.
    if (!WholeFields::isWhole(reply)) {
        gErrorLog->AddLine(QStringLiteral("DNID list cut short, not taken"));
        windows().hideIfVisible(QStringLiteral("WaitForm"));
        return;
    }
    const QString block = DnidList::blockOf(reply);
    AppendToLogFile(block, QStringLiteral("ErrorLog.txt"), true);
    if (gDnidListTarget == 2) {
        FillADSProgramDnidLists(block);
        return;
    }
    if (gDnidListTarget == 1) {
        FillPUProgramDnidLists(block);
        return;
    }
    if (gDnidListTarget != 0)
        return;
    gDnid->SaveData(block);
    windows().hideIfVisible(QStringLiteral("WaitForm"));
    // A window already open shows this list, not the one it loaded with.
    windows().refresh(QStringLiteral("DNIDForm"));
    windows().show(QStringLiteral("DNIDForm"));
}

} // namespace Module1
