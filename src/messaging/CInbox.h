#pragma once
// The inbox as the forms server shows it: the list page of the inbox index
// and one received message as a page.
#include "core/SharedObject.h"

#include <QString>

class CInbox {
public:
    // The inbox list as an HTML fragment: at most `Items` entries, sorted by
    // column `SortBy`, unread ones only when `bUnreadOnly`.
    QString LoadIndexHTML(qint16 Items, qint16 SortBy, bool SortOrderAscending, bool bUnreadOnly);
    // `strFileName`, a file name of the inbox folder, becomes its full path;
    // `strMessage` receives the message page. False when it cannot be read.
    bool GetInBoxMessage(QString& strFileName, QString& strMessage);
};

namespace Module1 {
extern SharedObject<CInbox> gInbox;
} // namespace Module1
