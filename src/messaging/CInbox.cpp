#include "messaging/CInbox.h"

namespace Module1 {
SharedObject<CInbox> gInbox;
} // namespace Module1

QString CInbox::LoadIndexHTML(qint16, qint16, bool, bool)
{
    return {};
}

bool CInbox::GetInBoxMessage(QString&, QString&)
{
    return false;
}
