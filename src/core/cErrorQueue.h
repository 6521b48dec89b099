#pragma once
// The queue of deferred message-box texts: a text enters at the head and
// leaves at the tail, so Dequeue gives the oldest waiting text.
#include "core/cList.h"

#include <QString>
#include <QVariant>

class cErrorQueue {
public:
    qint32 Count() const { return m_list.Count(); }
    // Adds the item so that it is taken after every waiting one. No duplicate
    // test (Module1::QueueMessageBox makes that).
    void Enqueue(const QVariant& item) { m_list.AddHead(item); }
    // Adds the item so that it is taken next.
    void EnqueueUrgent(const QVariant& item) { m_list.AddTail(item); }
    // The oldest item, removed; the empty value when the queue is empty.
    QVariant Dequeue() { return m_list.RemoveTail(); }
    QVariant Peek() const { return m_list.PeekTail(); }
    // The list index (0 = the newest) of a waiting text equal to `text`, or -1.
    qint32 Seekelement(const QString& text) const { return m_list.Seekelement(text); }

private:
    cList m_list;
};
