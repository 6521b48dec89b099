#pragma once
// A first-in first-out queue of items on a cList: items enter at the head and
// leave at the tail. Nothing in the program creates one yet.
#include "core/cList.h"

class cQueue {
public:
    qint32 Count() const { return m_list.Count(); }
    void Enqueue(const QVariant& item) { m_list.AddHead(item); }
    // The oldest item, removed; the empty value when the queue is empty.
    QVariant Dequeue() { return m_list.RemoveTail(); }
    QVariant Peek() const { return m_list.PeekTail(); }

private:
    cList m_list;
};
