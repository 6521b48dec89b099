#pragma once
// A station ready to send for others: logged into AOR-E (default LES 102,
// e-mail through the provider's LES 112), the built-in providers with
// "Station 12" as the default, a sent-items folder and the address book
// given.
#include "support/TempDataFolder.h"

#include "core/CConfiguration.h"
#include "core/Definitions.h"
#include "core/FileHandling.h"
#include "core/FileHandling_DataFolders.h"
#include "link/CSession.h"
#include "link/LinkState.h"
#include "messaging/AddressBook.h"
#include "messaging/IspTable.h"

#include <QDir>

#include <gtest/gtest.h>

namespace testing_support {

inline void setUpSending(const TempDataFolder& data, const QByteArray& addressBook)
{
    Definitions::initVocabularies();
    QDir(data.path()).mkpath(QStringLiteral("Sent items"));
    Module1::gSentItemsDir = data.file(QStringLiteral("Sent items"));
    QDir(data.path()).mkpath(QStringLiteral("Addressbook"));
    FileHandling::SetIniValue(QStringLiteral("[addressbook]"), data.file(QStringLiteral("Addressbook")), false);
    data.write(QStringLiteral("Addressbook/address.dat"), addressBook);
    AddressBook::ReadAddressBookFile();
    ASSERT_TRUE(FileHandling::ReadIspFile());
    FileHandling::SetIniValue(QStringLiteral("[Default ISP]"), QStringLiteral("Station 12"), false);
    Module1::gConfiguration->SetDefaultLes(1, QStringLiteral("102"));
    Module1::gConfiguration->SetDefaultISPLes(1, QStringLiteral("112"));
    Module1::gConfiguration->SetLastOcean(1);
    Module1::gSession->setCurrentOcean(1);
    Module1::gSession->setMesConnected(true);
}

} // namespace testing_support
