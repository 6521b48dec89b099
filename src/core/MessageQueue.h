#pragma once
// Deferred message boxes: code outside a user action queues its text; the main
// window's message-box timer shows the waiting texts one at a time.
#include "core/SharedObject.h"
#include "core/cErrorQueue.h"

#include <QString>

namespace Module1 {
// The program's one queue of deferred texts; created on first use, released
// (dropping what still waits) when the main window unloads.
extern SharedObject<cErrorQueue> gErrorQueue;

// Queues `text` unless the same text is already waiting. Title and style are
// accepted for every caller but every deferred box shows "Kestrova Info" / OK.
void QueueMessageBox(const QString& text, const QString& title = QString(), int style = 0);
}
