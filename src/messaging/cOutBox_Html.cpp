#include "messaging/cOutBox.h"

QString cOutBox::LoadIndexHTML(qint16, qint16, bool)
{
    return {};
}

bool cOutBox::GetOutBoxMessage(QString&, QString&)
{
    return false;
}
