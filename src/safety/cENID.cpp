/*
 * Turns the transceiver's ENID list into records held in the shared gENID, and turns ticked boxes
 * back into commands that switch single IDs on or off. RequestEnid queues the query, and
 * ParseEnidReply hands the answer to SaveData, which replaces the records. changeCommands compares
 * the boxes with those records by position, so the boxes must follow the order of the last list
 * read.
 */
#include "safety/cENID.h"

#include "core/Logs.h"
#include "core/Windows.h"
#include "link/CSession.h"
#include "link/LinkState.h"

#include <QRegularExpression>

namespace {
const QString kCrLf = QStringLiteral("\r\n");
const QChar kStx(2);
const QChar kEtx(3);

void logMissing(const char* what)
{
    Module1::gErrorLog->AddLine(QStringLiteral("ENID.SaveData: %1 missing in line").arg(QLatin1String(what)));
}
} // namespace

SharedObject<cENID> Module1::gENID;

void cENID::SaveData(const QString& reply)
{
    // Emptied before the heading is looked for, so a reply without it leaves no records from an
    // earlier list.
    m_records.clear();
    m_CountEnids = 0;
    m_IsLoaded = false;
    const QString header = kCrLf + QStringLiteral("EGC Network ID list") + kCrLf;
    const qsizetype at = reply.indexOf(header, 0, Qt::CaseInsensitive);
    if (at < 0)
        return;
    static const QRegularExpression number(QStringLiteral("^[+-]?[0-9]{1,10}$"));
    qsizetype pos = at + header.size();
    for (;;) {
        const qsizetype end = reply.indexOf(kCrLf, pos);
        // A last line without CR LF, such as the prompt, is not read.
        if (end < 0)
            break;
        const QString line = reply.mid(pos, end - pos);
        pos = end + kCrLf.size();
        const qsizetype stx1 = line.indexOf(kStx);
        // Column titles and the closing count carry no STX, so they are passed over without a log
        // entry.
        if (stx1 < 0)
            continue;
        const qsizetype etx1 = line.indexOf(kEtx, stx1);
        if (etx1 < 0) {
            logMissing("<ETX>");
            continue;
        }
        // Each search starts at the delimiter found before it, which keeps the four in order and
        // both lengths below from going negative.
        const qsizetype stx2 = line.indexOf(kStx, etx1);
        if (stx2 < 0) {
            logMissing("<STX>");
            continue;
        }
        const qsizetype etx2 = line.indexOf(kEtx, stx2);
        if (etx2 < 0) {
            logMissing("<ETX>");
            continue;
        }
        const QString id = line.mid(stx2 + 1, etx2 - stx2 - 1).trimmed();
        bool fits = false;
        const qint32 value = id.toInt(&fits);
        // The pattern limits the form, the conversion the range: 3000000000 has ten digits and
        // matches, but exceeds a qint32 and is skipped.
        if (!number.match(id).hasMatch() || !fits)
            continue;
        EnidRecord record;
        record.ENID = value;
        record.Name = line.mid(stx1 + 1, etx1 - stx1 - 1).trimmed();
        // Only what follows the number: a provider may be called "disabled".
        record.Enabled = line.mid(etx2).contains(QStringLiteral("disabled"), Qt::CaseInsensitive) ? 0 : 1;
        m_records.append(record);
        ++m_CountEnids;
    }
    m_IsLoaded = m_CountEnids > 0;
}

// SaveData reads two records from this text: 12345 enabled and 23456 disabled.
QString cENID::LoadTestData()
{
    const QString stx(kStx);
    const QString etx(kEtx);
    return QStringLiteral("st -g") + kCrLf + kCrLf + QStringLiteral("EGC Network ID list") + kCrLf
           + QStringLiteral("Provider                                  ENID") + kCrLf + stx
           + QStringLiteral("Met Office Northern") + etx + QStringLiteral("                 ") + stx
           + QStringLiteral("12345") + etx + kCrLf + stx + QStringLiteral("Pilots & Harbours") + etx
           + QStringLiteral("                   ") + stx + QStringLiteral("23456") + etx
           + QStringLiteral("   disabled") + kCrLf + QStringLiteral("2 ENIDs") + kCrLf + QStringLiteral(": ");
}

QStringList cENID::changeCommands(const QList<bool>& checked) const
{
    QStringList lines;
    if (!m_IsLoaded)
        return lines;
    // Stops at the shorter list, so a record without a box keeps its state.
    for (qsizetype i = 0; i < m_records.size() && i < checked.size(); ++i) {
        const bool enabled = m_records.at(i).Enabled == 1;
        if (checked.at(i) == enabled)
            continue;
        // With 12345 enabled and its box cleared, this gives "st -g d12345".
        lines << (checked.at(i) ? QStringLiteral("st -g e") : QStringLiteral("st -g d"))
                     + QString::number(m_records.at(i).ENID);
    }
    return lines;
}

namespace Module1 {

void RequestEnid()
{
    if (!gSession->MesConnected())
        return;
    windows().show(QStringLiteral("WaitForm"));
    QueueCommand(QStringLiteral("st -g"), true, false);
}

void ParseEnidReply(const QString& reply)
{
    gENID->SaveData(reply);
    windows().close(Enids::kEnidForm);
}

} // namespace Module1
