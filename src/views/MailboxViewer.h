#pragma once
// Where the mailbox views and the message viewer meet: a view opens a stored
// message in the viewer, and the viewer's Next and Prev buttons step through
// the view it came from. The viewer installs MessageViewer and the mailbox
// views install MailboxSteps (core/Seam.h); uninstalled, nothing opens and
// nothing steps.
#include "core/Seam.h"

#include <QString>

// The kind of a stored message, as the viewer and the views number it.
enum class MailboxMessageType { Inbox = 1, SentItem = 2, Egc = 3 };

class MessageViewer {
public:
    virtual ~MessageViewer() = default;
    // Shows `fileName` of the folder `folder` with its Next and Prev buttons
    // enabled as `hasNext` and `hasPrev` say, and marks it read in its index.
    // True when it was not shown (no file, or a failure already reported).
    virtual bool loadText(const QString& folder, const QString& fileName, bool hasNext, bool hasPrev,
                          MailboxMessageType type)
    {
        Q_UNUSED(folder);
        Q_UNUSED(fileName);
        Q_UNUSED(hasNext);
        Q_UNUSED(hasPrev);
        Q_UNUSED(type);
        return true;
    }
};

class MailboxSteps {
public:
    virtual ~MailboxSteps() = default;
    // The viewer's "Next" and "Prev" for the view of `type`: select the
    // neighbouring row and open it.
    virtual void next(MailboxMessageType type) { Q_UNUSED(type); }
    virtual void prev(MailboxMessageType type) { Q_UNUSED(type); }
};

inline MessageViewer& messageViewer()
{
    return Seam<MessageViewer>::get();
}

inline MailboxSteps& mailboxSteps()
{
    return Seam<MailboxSteps>::get();
}
