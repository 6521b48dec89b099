/*
 * Bounds-checks each access to one list that never becomes empty, so StopIndex() stays at 0 or
 * above.
 */
#include "core/cDynamicArray.h"

QVariant cDynamicArray::Data(qint32 index) const
{
    if (index < 0 || index > StopIndex())
        return {};
    return m_items.at(index);
}

void cDynamicArray::SetData(qint32 index, const QVariant& item)
{
    if (index < 0)
        return;
    if (index > StopIndex())
        m_items.resize(qsizetype(index) + 1);
    m_items[index] = item;
}

void cDynamicArray::Delete(qint32 index)
{
    if (index < 0 || index > StopIndex())
        return;
    // Clearing instead of removing keeps the one slot that callers may rely on.
    if (m_items.size() == 1) {
        m_items[0] = QVariant();
        return;
    }
    m_items.removeAt(index);
}
