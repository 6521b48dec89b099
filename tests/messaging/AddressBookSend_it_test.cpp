// A contact made on the address card and a provider chosen in "Set Default
// ISP" reach the transceiver: the landed send pipeline uploads the message
// and sends it with exactly these "tr" and "tx" lines.
#include "core/FileHandling_DataFolders.h"
#include "link/LinkFixture.h"
#include "messaging/AddressBook.h"
#include "messaging/CTransmission.h"
#include "messaging/IspTable.h"
#include "messaging/MessagingHandlers.h"
#include "messaging/ui/AddressCard.h"
#include "messaging/ui/DefaultISPForm.h"
#include "support/Fakes.h"
#include "support/Widgets.h"
#include "support/SimulatorLinkTest.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using testsupport::child;

namespace {

class AddressBookSendTest : public testing_support::SimulatorLinkTest {
protected:
    void registerSubsystem() override
    {
        FileHandling::ReadIniFile();
        Module1::gSentItemsDir = data.file(QStringLiteral("Sent items"));
        QDir().mkpath(Module1::gSentItemsDir);
        QDir().mkpath(data.file(QStringLiteral("Addressbook")));
        FileHandling::SetIniValue(QStringLiteral("[addressbook]"), data.file(QStringLiteral("Addressbook")), false);
        MessagingHandlers::registerHandlers();
    }
    void unloadSubsystem() override
    {
        AddressCard::unload();
        DefaultISPForm::unload();
        testsupport::runDeferredDeletes();
    }

    testing_support::ScopedMemoryRegistry registry;
    testing_support::ScriptedMessageBoxes boxes;
};

TEST_F(AddressBookSendTest, ContactFromTheCardThroughTheChosenProvider)
{
    startSimulator(R"({"persona": "q726c"})");
    Module1::QueueCommand(QStringLiteral("st -w"), false, false);
    ASSERT_TRUE(runUntilIdle()) << sim.conversation().toStdString();
    ASSERT_TRUE(Module1::gSession->MesConnected());
    ASSERT_EQ(Module1::gSession->CurrentOcean(), 3) << "logged into the Indian Ocean";

    // The contact, made on the card as the operator makes it.
    AddressCard* card = AddressCard::ShowNew();
    child<QLineEdit>(card, "NameTextField")->setText(QStringLiteral("Fleet office"));
    child<QLineEdit>(card, "NumberTextField")->setText(QStringLiteral("office@example.org"));
    child<QPushButton>(card, "OKButton")->click();
    ASSERT_EQ(data.read(QStringLiteral("Addressbook/address.dat")), "Fleet office:Email:7:office@example.org\r\n");

    // The provider, chosen among those with a LES in the region.
    DefaultISPForm* dialog = DefaultISPForm::form(true);
    dialog->show();
    auto* combo = child<QComboBox>(dialog, "ISPComboBox");
    combo->setCurrentIndex(combo->findText(QStringLiteral("Nudol")));
    child<QPushButton>(dialog, "OKButton")->click();
    ASSERT_EQ(Module1::gConfiguration->DefaultISPLes(3), QStringLiteral("317"));

    const qsizetype before = sim.sentByProgram().size();
    CTransmission transmission;
    QString text = QStringLiteral("Arriving at 0600.");
    QString fileName;
    ASSERT_EQ(transmission.SendMessageToAddressBookEntry(QStringLiteral("Fleet office"), QStringLiteral("ETA"), text,
                                                         fileName),
              1000)
        << boxes.texts().join('|').toStdString();
    ASSERT_TRUE(runUntilIdle()) << sim.conversation().toStdString();
    const QByteArray sent = sim.sentByProgram().mid(before);
    // The message goes through the chosen provider's LES (317 in the Indian
    // Ocean) to its service address (28), headed for the contact's address.
    const QByteArray name = fileName.toLatin1();
    // The text goes out to its announced length; the file's own closing CR LF
    // stays behind, and the empty line follows.
    EXPECT_EQ(sent, "tr " + name + " -b 53\rTO:office@example.org\r\nSUBJECT:ETA\r\nArriving at 0600.\r\n"
                    "ls " + name + "\r\ntx " + name + " -c 317 -s 0 -t 6 -l 0 -e 28 -n -v\r\n")
        << sim.conversation().toStdString();
}

} // namespace
