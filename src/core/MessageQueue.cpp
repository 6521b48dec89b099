#include "core/MessageQueue.h"

namespace Module1 {

SharedObject<cErrorQueue> gErrorQueue;

void QueueMessageBox(const QString& text, const QString& title, int style)
{
    Q_UNUSED(title);
    Q_UNUSED(style);
    // A text already waiting is shown once; once its box is taken from the
    // queue the same text may be queued again.
    if (gErrorQueue->Seekelement(text) == -1)
        gErrorQueue->Enqueue(text);
}

} // namespace Module1
