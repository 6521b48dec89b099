#pragma once
// The readings of the EGC log each listed EGC's line has had, kept across
// cycles for as long as the log leaves the EGC undecided (no two readings
// running give its line alike, or a damaged log does not name it). Bytes
// lost on the line damage a line differently at each reading; a line that
// is never read alike would keep its EGC on the transceiver for good, with
// no alarm. After a bounded number of readings the EGC is stored all the
// same, with the fields two readings gave alike.
#include "link/AnswerLayouts.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <map>

struct TEgcLogEntry;

class EgcLogReadings {
public:
    // Readings after which the EGC is stored with what they gave alike. The
    // log is read three times a cycle at most and a cycle comes every ten
    // seconds: the EGC is fetched within two cycles of its first line.
    static constexpr int kBound = 6;

    // One reading of the log: the EGC's entry, or none when the reading did
    // not give it (no line, or a damaged one).
    void add(const QString& name, const TEgcLogEntry* entry);
    int count(const QString& name) const;
    bool ranOut(const QString& name) const { return count(name) >= kBound; }
    // `unknown` (the EGC as stored without a log line) with every field two
    // readings gave alike in its place.
    TEgcLogEntry alike(const QString& name, const TEgcLogEntry& unknown) const;
    // The routing two readings gave alike; null when none did.
    QString routingAlike(const QString& name) const;
    // The highest priority any reading gave; -1 when none gave one.
    qint32 highestPriority(const QString& name) const;
    void forget(const QString& name) { m_byName.erase(name); }
    // Drops the EGCs the transceiver no longer lists.
    void keepListed(const QStringList& listed);

private:
    std::map<QString, AnswerLayouts::LineReadings> m_byName;
};
