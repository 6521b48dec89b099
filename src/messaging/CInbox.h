#pragma once
// The inbox as the forms server shows it: the list page of the inbox index
// and one received message as a page.
#include "core/SharedObject.h"
#include "messaging/MailboxPages.h"

#include <QString>

class CInbox {
public:
    // The inbox list as an HTML fragment: at most `Items` entries (the newest
    // by file name), sorted by column `SortBy` (1 modem file name, 2 LES,
    // 3 language, 4 date, 5 size, 6 reference, 7 routing, otherwise the file
    // name), unread ones only when `bUnreadOnly`. Every field is escaped and
    // every link's ID percent-encoded.
    QString LoadIndexHTML(qint16 Items, qint16 SortBy, bool SortOrderAscending, bool bUnreadOnly);
    // The same list in two steps, so that a long index is read off the
    // window's thread: the index opened now (created when missing), and the
    // list of it built from what it held then, on any thread.
    static MailboxPages::IndexSnapshot indexSnapshot();
    // The index of that folder (the mailbox's folder as read on the window's
    // thread), opened on any thread.
    static MailboxPages::IndexSnapshot indexSnapshot(const QString& folder);
    static QString indexHtml(const MailboxPages::IndexSnapshot& index, qint16 Items, qint16 SortBy,
                             bool SortOrderAscending, bool bUnreadOnly);
    // `strFileName`, a file name of the inbox folder, becomes its full path;
    // `strMessage` receives the message page, or the "Does not exist!" text
    // for a missing file and for a name that is not a plain file name of the
    // folder. False when the file was not read.
    bool GetInBoxMessage(QString& strFileName, QString& strMessage);

private:
    static QString BuildIndexTable(const MailboxPages::IndexTable& table);
};

namespace Module1 {
extern SharedObject<CInbox> gInbox;
} // namespace Module1
