#pragma once
// The DNIDs stored in the transceiver, as the reply to "st -d" lists them:
// a block from "Name" through "DNID(s) stored", a header line ending in "Rd",
// then one row of exactly 58 characters per DNID.
#include "core/SharedObject.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// One stored DNID. DNID and member are held in 32 bits: the reply's columns
// are six and three digits wide, more than the transceiver's own ranges, and
// a row beyond them is still kept and shown.
struct DnidRecord {
    QString Provider;
    qint16 LES = 0;
    qint32 DNID = 0;
    qint32 Member = 0;
    quint8 SubAdr = 0;
    quint8 Channel = 0;
    quint8 Random = 0;
    quint8 Enabled = 0; // 1 enabled; any other value disabled

    bool isEnabled() const { return Enabled == 1; }
    bool operator==(const DnidRecord&) const = default;
};

class cDnid {
public:
    bool m_IsLoaded = false;
    qint32 m_CountDnids = 0;

    // Replaces the list with the rows of a DNID block (empty when it has none).
    void SaveData(const QString& block);
    QList<DnidRecord> GetDnids() const { return m_dnids; }
    // A canned reply for trying the window without a transceiver.
    static QString LoadTestData();

private:
    QList<DnidRecord> m_dnids;
};

namespace Module1 {
extern SharedObject<cDnid> gDnid;
// The reply to "st -d": the block goes to ErrorLog.txt and then to the
// window gDnidListTarget names. A reply the transceiver did not finish
// changes no list (one line in ErrorLog.txt says so).
void ParseDnidListReply(const QString& reply);
} // namespace Module1

namespace DnidList {
// The DNID block of a reply, or "" when "Name" or "DNID(s) stored" after it
// is missing.
QString blockOf(const QString& reply);
// One row by its columns; a shorter text reads as blanks where it ends.
DnidRecord parseRow(const QString& row);
// The numeric value of a column: blanks ignored, the leading digits read;
// no digits give 0. Capped at the 32-bit range.
qint64 numericValue(const QString& text);
// The lines that switch the rows whose box differs from the state read:
// "st -d E<les>,<dnid>,<member>,<subadr>" for a ticked box, "st -d D..." for
// a cleared one, in row order.
QStringList toggleCommands(const QList<DnidRecord>& records, const QList<bool>& ticked);
// A row of 58 characters in the transceiver's columns (the canned reply and
// the simulator's listing are written this way).
QString rowText(const QString& provider, int enabled, int les, qint64 dnid, int member, int subAdr, int channel,
                int random);
} // namespace DnidList
