#pragma once
// What the inbox transfer needs from the windows: the alarm for urgent and
// distress messages (raised when the message is read, before it is stored),
// and, once a message has been stored, the new-message icon and the inbox
// view's new row. Installed by the windows; uninstalled, the transfer stores
// and indexes without telling anyone.
#include "core/Seam.h"

#include <QString>

// One stored message as the inbox view shows it.
struct InboxRow {
    QString messageFile;      // "yymmddNN.in"
    QString transceiverFile;  // "IN.<nnn>"
    QString les;
    QString priority;         // "0" routine .. "3" distress
    QString presentation;
    QString dateTime;         // the 15 characters of the receive log
    QString size;
    QString reference;
    QString routing;
};

class ReceivedMessageNotices {
public:
    virtual ~ReceivedMessageNotices() = default;
    // Priority "2" (urgent) or "3" (distress).
    virtual void raiseAlarm(bool distress) { Q_UNUSED(distress); }
    virtual void showNewMessageIcon() {}
    virtual void addInboxRow(const InboxRow& row) { Q_UNUSED(row); }
};

inline ReceivedMessageNotices& receivedMessageNotices()
{
    return Seam<ReceivedMessageNotices>::get();
}
