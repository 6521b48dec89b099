#pragma once
// A growable array of items indexed from 0 to an upper bound. A new array has
// one slot holding the empty value (an invalid QVariant). Reads outside the
// array give the empty value and writes below 0 or deletions outside it are
// ignored, so no operation ever fails.
#include <QList>
#include <QVariant>

class cDynamicArray {
public:
    // The item at `index`; the empty value outside 0..StopIndex().
    QVariant Data(qint32 index) const;
    // Stores the item; a write past the end first grows the array to end at
    // `index`, filling the new slots with the empty value. Below 0: ignored.
    void SetData(qint32 index, const QVariant& item);
    // A copy of the whole array.
    QList<QVariant> DataArray() const { return m_items; }
    qint16 StartIndex() const { return 0; }
    // The upper bound (the number of slots less one).
    qint32 StopIndex() const { return static_cast<qint32>(m_items.size()) - 1; }
    // Removes the slot at `index`; the items above move down by one. Outside
    // 0..StopIndex(): ignored. The array keeps at least one slot: deleting the
    // only slot leaves it holding the empty value.
    void Delete(qint32 index);

private:
    QList<QVariant> m_items {QVariant()};
};
