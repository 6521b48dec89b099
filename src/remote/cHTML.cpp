/*
 * Passes the index table straight to cOutBox and returns its text unaltered, with no escaping
 * added.
 */
#include "remote/cHTML.h"

#include "messaging/cOutBox.h"

QString cHTML::BuildOutBoxTable(const MailboxPages::IndexTable& table)
{
    return cOutBox::BuildIndexTable(table);
}
