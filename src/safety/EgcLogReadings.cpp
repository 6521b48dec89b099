/*
 * Collects repeated readings of an EGC's log line under its name and merges them column by column.
 * add() turns each entry into twelve texts, and the queries then ask the stored readings which
 * columns agree. keepListed() discards names that have left the listing, so a reused file number
 * does not inherit old readings.
 */
#include "safety/EgcLogReadings.h"

#include "safety/CEGC.h"

#include <algorithm>

namespace {

// An entry's twelve columns, in the log's order, as text.
enum Column { Les, Service, Priority, Bits, Date, Time, Size, RefNo, Extra1, Extra2, Routing, Name, ColumnCount };

QStringList columnsOf(const TEgcLogEntry* e)
{
    if (!e) {
        QStringList none;
        for (int i = 0; i < ColumnCount; ++i)
            none << QString();
        return none;
    }
    // The order must follow Column, because the readers below pick fields by that index.
    return {QString::number(e->Les),    QString::number(e->Service), QString::number(e->Priority),
            QString::number(e->Bits),   e->Date,                     e->Time,
            QString::number(e->Size),   QString::number(e->RefNo),   QString::number(e->Extra1),
            QString::number(e->Extra2), e->Routing,                  e->FileName};
}

// Text that is no number, such as a null column, leaves the field as it was.
void takeNumber(const QStringList& columns, Column c, qint32* field)
{
    bool ok = false;
    const qint32 v = columns[c].toInt(&ok);
    if (ok)
        *field = v;
}

} // namespace

void EgcLogReadings::add(const QString& name, const TEgcLogEntry* entry)
{
    m_byName[name].add(columnsOf(entry), entry != nullptr);
}

int EgcLogReadings::count(const QString& name) const
{
    // Looked up with find, so asking about an unread name adds no empty record.
    const auto it = m_byName.find(name);
    return it == m_byName.end() ? 0 : it->second.count();
}

TEgcLogEntry EgcLogReadings::alike(const QString& name, const TEgcLogEntry& unknown) const
{
    // Starting from `unknown` gives undecided columns their fallback: if two readings agree on
    // size 512 but none on priority, the result has size 512 and the priority of `unknown`. The
    // file name is never replaced.
    TEgcLogEntry e = unknown;
    const auto it = m_byName.find(name);
    if (it == m_byName.end())
        return e;
    const QStringList f = it->second.fieldsAlike(ColumnCount);
    for (const auto& [column, field] : {std::pair {Les, &e.Les}, std::pair {Service, &e.Service},
                                        std::pair {Priority, &e.Priority}, std::pair {Bits, &e.Bits},
                                        std::pair {Size, &e.Size}, std::pair {RefNo, &e.RefNo},
                                        std::pair {Extra1, &e.Extra1}, std::pair {Extra2, &e.Extra2}})
        takeNumber(f, column, field);
    // Tested for null, not empty, since null marks a column without agreement.
    if (!f[Date].isNull())
        e.Date = f[Date];
    if (!f[Time].isNull())
        e.Time = f[Time];
    if (!f[Routing].isNull())
        e.Routing = f[Routing];
    return e;
}

QString EgcLogReadings::routingAlike(const QString& name) const
{
    const auto it = m_byName.find(name);
    return it == m_byName.end() ? QString() : it->second.fieldsAlike(ColumnCount).at(Routing);
}

qint32 EgcLogReadings::highestPriority(const QString& name) const
{
    qint32 highest = -1;
    const auto it = m_byName.find(name);
    if (it == m_byName.end())
        return highest;
    // One reading is enough here, unlike in alike(): priorities 0, 3 and 2 give 3.
    for (const QString& p : it->second.valuesOf(Priority))
        highest = std::max(highest, p.toInt());
    return highest;
}

void EgcLogReadings::keepListed(const QStringList& listed)
{
    std::erase_if(m_byName, [&](const auto& kv) { return !listed.contains(kv.first); });
}
