#pragma once
// The EGC network IDs (ENIDs) stored in the transceiver, as the last reply to
// "st -g" listed them, and the commands that switch them on and off.
#include "core/SharedObject.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

struct EnidRecord {
    qint32 ENID = 0;
    QString Name;      // the information provider, trimmed
    quint8 Enabled = 0; // 1 enabled, 0 disabled
};

class cENID {
public:
    // The last reply held at least one ENID.
    bool m_IsLoaded = false;
    qint16 m_CountEnids = 0;

    // Reads the ENID lines below the line "EGC Network ID list": per line the
    // provider and the number, each between STX and ETX, and "disabled"
    // after the number for a disabled ID. A line missing a delimiter is
    // written to the error log and skipped; a number that is not a number
    // adds nothing.
    void SaveData(const QString& reply);
    QList<EnidRecord> GetEnids() const { return m_records; }
    // A reply of the shape SaveData reads (for trying the window by hand).
    static QString LoadTestData();

    // "st -g e<ENID>" or "st -g d<ENID>" for each record whose box in
    // `checked` (one per record, in order) differs from its state.
    QStringList changeCommands(const QList<bool>& checked) const;

private:
    QList<EnidRecord> m_records;
};

namespace Module1 {
extern SharedObject<cENID> gENID;

// While connected: shows the busy box and queues "st -g"; the reply's
// dispatch shows "ENIDForm".
void RequestEnid();
// The reply to "st -g": read into gENID. A window left open from before is
// unloaded, so the dispatch shows the new list.
void ParseEnidReply(const QString& reply);
} // namespace Module1

namespace Enids {
inline const QString kEnidForm = QStringLiteral("ENIDForm");
}
