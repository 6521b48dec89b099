/*
 * Keeps items in order over the array, with the spare last slot making Count() equal StopIndex().
 * Every insertion and removal must preserve that slot.
 */
#include "core/cList.h"

#include <QMetaType>

void cList::AddHead(const QVariant& item)
{
    // Runs from the top down so no item is overwritten before it is copied; the spare slot moves
    // up too.
    for (qint32 i = m_array.StopIndex(); i >= 0; --i)
        m_array.SetData(i + 1, m_array.Data(i));
    m_array.SetData(0, item);
}

QVariant cList::RemoveHead()
{
    if (Count() == 0)
        return {};
    QVariant item = m_array.Data(0);
    m_array.Delete(0);
    return item;
}

void cList::AddTail(const QVariant& item)
{
    const qint32 spare = m_array.StopIndex();
    // The item fills the spare slot, then a new spare is added.
    m_array.SetData(spare, item);
    m_array.SetData(spare + 1, QVariant());
}

QVariant cList::RemoveTail()
{
    if (Count() == 0)
        return {};
    // The last slot is the spare, so the tail lies one below it.
    const qint32 tail = m_array.StopIndex() - 1;
    QVariant item = m_array.Data(tail);
    m_array.Delete(tail);
    return item;
}

QVariant cList::PeekHead() const
{
    return Count() > 0 ? m_array.Data(0) : QVariant();
}

QVariant cList::PeekTail() const
{
    return Count() > 0 ? m_array.Data(m_array.StopIndex() - 1) : QVariant();
}

qint32 cList::Seekelement(const QString& text) const
{
    const qint32 count = Count();
    for (qint32 i = 0; i < count; ++i) {
        const QVariant item = m_array.Data(i);
        // The type test stops a number 5 from matching "5".
        const bool matches = item.isValid()
            ? item.typeId() == QMetaType::QString && item.toString() == text
            : text.isEmpty();
        if (matches)
            return i;
    }
    return -1;
}
