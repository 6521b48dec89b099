#pragma once
// A double-ended list of items over one cDynamicArray. The items occupy
// indices 0 (the head) to Count() - 1 (the tail); the array always has one
// spare empty slot after the tail. Reading from an empty list gives the empty
// value (an invalid QVariant) and leaves the list unchanged.
#include "core/cDynamicArray.h"

#include <QString>
#include <QVariant>

class cList {
public:
    qint32 Count() const { return m_array.StopIndex() - m_array.StartIndex(); }
    // Inserts at the head; every item moves one place towards the tail.
    void AddHead(const QVariant& item);
    QVariant RemoveHead();
    // Appends after the tail, so it is what RemoveTail/PeekTail give next.
    void AddTail(const QVariant& item);
    QVariant RemoveTail();
    QVariant PeekHead() const;
    QVariant PeekTail() const;
    // Index (0 = head) of the first item equal to `text`, case-sensitively;
    // -1 when none matches. Only text items can match, and an empty item
    // matches the empty text.
    qint32 Seekelement(const QString& text) const;

private:
    cDynamicArray m_array;
};
